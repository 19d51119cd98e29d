// Prompts answered from a script and recorded, installed for the life of the object.
#pragma once

#include "framework/Prompts.h"

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

struct RecordedMessage {
    std::string text;
    std::string caption;
    UINT type;
};

// A file dialog as the program set it up.
struct RecordedFileDialog {
    bool open;
    std::string filter;       // parts joined with '|'
    std::string fileName;     // the proposed name
    std::string defaultExtension;
    std::string initialFolder;
    DWORD flags;
    std::string currentDirectory;  // the process's, when the dialog came up
};

class ScriptedPrompts : public CPrompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    std::vector<RecordedMessage> messages;
    std::deque<int> answers;  // message box answers in order; IDOK once they run out

    std::vector<std::string> opened;  // documents given to the shell's open

    std::vector<RecordedFileDialog> fileDialogs;
    // File dialog answers in order: the full path chosen, or "" to cancel; cancel once
    // they run out. A chosen name without extension gets the default one, as the
    // system's dialog gives it.
    std::deque<std::string> fileAnswers;

    // The folder pickers shown, "title|folder it opened on", and their answers in order:
    // the folder chosen, or "" to cancel; cancel once they run out.
    std::vector<std::string> folderDialogs;
    std::deque<std::string> folderAnswers;

    int MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) override;
    BOOL FileDialog(OPENFILENAMEA& ofn, bool bOpen) override;
    BOOL ChooseFolder(HWND hOwner, const char* pszTitle, CString& strFolder) override;
    HINSTANCE ShellOpen(HWND hOwner, const char* pszFile) override;

private:
    CPrompts* m_pPrevious;
};

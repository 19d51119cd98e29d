// Prompts answered from a script and recorded, installed for the life of the object.
#pragma once

#include "framework/Prompts.h"

#include <deque>
#include <string>
#include <vector>

struct RecordedMessage {
    std::string text;
    std::string caption;
    UINT type;
};

class ScriptedPrompts : public CPrompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    std::vector<RecordedMessage> messages;
    std::deque<int> answers;  // message box answers in order; IDOK once they run out

    std::vector<std::string> opened;  // documents given to the shell's open

    int MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) override;
    BOOL FileDialog(OPENFILENAMEA& ofn, bool bOpen) override;
    HINSTANCE ShellOpen(HWND hOwner, const char* pszFile) override;

private:
    CPrompts* m_pPrevious;
};

/*
 * Stands in for the program's prompts: a request is recorded, then answered from the front of a
 * queue the test has filled. An empty queue gives OK for a message box and cancel for a file or
 * folder dialog.
 */
#include "tests/support/ScriptedPrompts.h"

#include <cstring>

// SetPrompts hands back the prompts it replaces, and the destructor restores them, so nested
// objects must go in reverse order.
ScriptedPrompts::ScriptedPrompts() : m_pPrevious(SetPrompts(this)) {}

ScriptedPrompts::~ScriptedPrompts() { SetPrompts(m_pPrevious); }

int ScriptedPrompts::MessageBox(HWND, const char* pszText, const char* pszCaption, UINT nType) {
    messages.push_back({pszText ? pszText : "", pszCaption ? pszCaption : "", nType});
    if (answers.empty())
        return IDOK;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

BOOL ScriptedPrompts::FileDialog(OPENFILENAMEA& ofn, bool bOpen) {
    RecordedFileDialog d{bOpen, "", ofn.lpstrFile ? ofn.lpstrFile : "", ofn.lpstrDefExt ? ofn.lpstrDefExt : "",
                         ofn.lpstrInitialDir ? ofn.lpstrInitialDir : "", ofn.Flags, ""};
    // The filter is a run of null-terminated strings closed by an empty one: "Text\0*.txt\0" is
    // recorded as Text|*.txt.
    for (const char* p = ofn.lpstrFilter; p && *p; p += std::strlen(p) + 1) {
        if (!d.filter.empty())
            d.filter += '|';
        d.filter += p;
    }
    char current[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof current, current);
    d.currentDirectory = current;
    fileDialogs.push_back(d);
    if (fileAnswers.empty() || fileAnswers.front().empty()) {
        // A scripted "" is used up by its cancel.
        if (!fileAnswers.empty())
            fileAnswers.pop_front();
        return FALSE;
    }
    std::string path = fileAnswers.front();
    fileAnswers.pop_front();
    // Without a backslash npos + 1 wraps to 0, the whole string. Dots in folders do not count:
    // C:\a.b\report still gets the extension.
    const size_t name = path.find_last_of('\\') + 1;
    if (ofn.lpstrDefExt && path.find('.', name) == std::string::npos) {
        path += '.';
        path += ofn.lpstrDefExt;
    }
    ::lstrcpynA(ofn.lpstrFile, path.c_str(), static_cast<int>(ofn.nMaxFile));
    return TRUE;
}

BOOL ScriptedPrompts::ChooseFolder(HWND, const char* pszTitle, CString& strFolder) {
    folderDialogs.push_back(std::string(pszTitle) + "|" + strFolder.str());
    std::string answer;
    if (!folderAnswers.empty()) {
        answer = folderAnswers.front();
        folderAnswers.pop_front();
    }
    // On cancel strFolder keeps its value.
    if (answer.empty())
        return FALSE;
    strFolder = answer.c_str();
    return TRUE;
}

HINSTANCE ScriptedPrompts::ShellOpen(HWND, const char* pszFile) {
    opened.emplace_back(pszFile);
    // ShellExecute reports success with values above 32.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

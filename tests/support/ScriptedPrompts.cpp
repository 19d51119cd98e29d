#include "support/ScriptedPrompts.h"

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

BOOL ScriptedPrompts::FileDialog(OPENFILENAMEA&, bool) { return FALSE; }

HINSTANCE ScriptedPrompts::ShellOpen(HWND, const char* pszFile) {
    opened.emplace_back(pszFile);
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

/*
 * Refuses one text by hooking window creation on this thread and putting its own procedure in
 * front of each new combo box's. The original procedure travels with the window as a property, but
 * the text and the answer come from the one active object, so only one may live at a time. Boxes
 * that outlive it pass every message on.
 */
#include "tests/support/ComboAddFailure.h"

namespace {
ComboAddFailure* g_pActive = nullptr;
const char kOriginalProc[] = "ComboAddFailure.OriginalProc";
}  // namespace

ComboAddFailure::ComboAddFailure(std::string text, LRESULT result)
    : m_text(std::move(text)), m_result(result),
      m_hook(::SetWindowsHookExA(WH_CBT, &OnCbt, nullptr, ::GetCurrentThreadId())) {
    g_pActive = this;
}

ComboAddFailure::~ComboAddFailure() {
    ::UnhookWindowsHookEx(m_hook);
    g_pActive = nullptr;
}

LRESULT CALLBACK ComboAddFailure::OnCbt(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_CREATEWND) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        char cls[32] = "";
        ::GetClassNameA(hWnd, cls, sizeof cls);
        if (::lstrcmpiA(cls, "ComboBox") == 0) {
            // An ANSI procedure sees the text as SendMessageA passed it.
            LONG_PTR original = ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboProc));
            ::SetPropA(hWnd, kOriginalProc, reinterpret_cast<HANDLE>(original));
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK ComboAddFailure::ComboProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto original = reinterpret_cast<WNDPROC>(::GetPropA(hWnd, kOriginalProc));
    if (message == CB_ADDSTRING && g_pActive && lParam && g_pActive->m_text == reinterpret_cast<const char*>(lParam)) {
        ++g_pActive->m_refused;
        return g_pActive->m_result;
    }
    // Restores the window at its last message. The original procedure was fetched above, before
    // the property goes, so it can still handle this message.
    if (message == WM_NCDESTROY) {
        ::RemovePropA(hWnd, kOriginalProc);
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    }
    return ::CallWindowProcA(original, hWnd, message, wParam, lParam);
}

// Makes CB_ADDSTRING fail for one text in every combo box this thread creates while the
// object lives, answering as a combo box that cannot take the entry would (CB_ERR or
// CB_ERRSPACE). A CBT hook subclasses each combo box as it is created, so the failure
// reaches code that fills the box in a dialog's WM_INITDIALOG.
#pragma once

#include <windows.h>

#include <string>

class ComboAddFailure {
public:
    ComboAddFailure(std::string text, LRESULT result);
    ~ComboAddFailure();
    ComboAddFailure(const ComboAddFailure&) = delete;
    ComboAddFailure& operator=(const ComboAddFailure&) = delete;

    // How many adds were refused.
    int refused() const { return m_refused; }

private:
    static LRESULT CALLBACK OnCbt(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ComboProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::string m_text;
    LRESULT m_result;
    int m_refused = 0;
    HHOOK m_hook;
};

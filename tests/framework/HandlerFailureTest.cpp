// A handler that throws: the dialog procedure tells the user what failed and the dialog
// goes on answering its commands.
#include "framework/CDialog.h"
#include "framework/CWinApp.h"
#include "framework/ComSupport.h"
#include "res/resource.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

namespace {
// The About box's template; its OK button runs the next failure queued, or ends the
// dialog when none is left.
class FailingDialog : public CDialog {
public:
    FailingDialog() : CDialog(IDD_ABOUTBOX) {}

    std::deque<std::function<void()>> failures;
    int nCompleted = 0;

protected:
    void OnOkClicked() {
        if (failures.empty()) {
            ++nCompleted;
            EndDialog(IDOK);
            return;
        }
        const auto fail = std::move(failures.front());
        failures.pop_front();
        fail();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FailingDialog, CDialog)
    ON_BN_CLICKED(IDOK, &FailingDialog::OnOkClicked)
END_MESSAGE_MAP()

// A COM error carrying the error information a server sets.
_com_error ComErrorDescribed(HRESULT hr, const wchar_t* pszDescription) {
    ICreateErrorInfo* pCreate = nullptr;
    IErrorInfo* pInfo = nullptr;
    if (SUCCEEDED(::CreateErrorInfo(&pCreate))) {
        pCreate->SetDescription(const_cast<LPOLESTR>(pszDescription));
        pCreate->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&pInfo));
        pCreate->Release();
    }
    return _com_error(hr, pInfo);
}

struct Failure {
    const char* name;
    std::function<void()> raise;
    const char* message;
};

const Failure kFailures[] = {
    {"std::exception", [] { throw std::runtime_error("the report folder is missing"); },
     "An unexpected error occurred: the report folder is missing"},
    {"COM error with a description", [] { throw ComErrorDescribed(E_FAIL, L"No session file is open."); },
     "An unexpected error occurred: No session file is open."},
    {"COM error without one", [] { throw _com_error(E_POINTER); },
     "An unexpected error occurred: error 0x80004003"},
    {"anything else", [] { throw 42; }, "An unexpected error occurred."},
};
}  // namespace

TEST(HandlerFailure, EachFailureIsShownAndTheModalDialogAnswersTheNextCommand) {
    ScriptedPrompts prompts;
    FailingDialog dlg;
    for (const Failure& f : kFailures)
        dlg.failures.push_back(f.raise);
    WhenDialogShows([&](HWND hDlg) {
        for (size_t i = 0; i < std::size(kFailures); ++i) {
            PressButton(hDlg, IDOK);
            EXPECT_TRUE(::IsWindowVisible(hDlg)) << "after the " << kFailures[i].name;
        }
        PressButton(hDlg, IDOK);  // nothing left to fail: the command does its job
    }, "About");

    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(DialogActionRan());
    EXPECT_EQ(dlg.nCompleted, 1);
    ASSERT_EQ(prompts.messages.size(), std::size(kFailures));
    for (size_t i = 0; i < std::size(kFailures); ++i) {
        SCOPED_TRACE(kFailures[i].name);
        EXPECT_EQ(prompts.messages[i].text, kFailures[i].message);
        EXPECT_EQ(prompts.messages[i].caption, AfxGetAppName());
        EXPECT_EQ(prompts.messages[i].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
}

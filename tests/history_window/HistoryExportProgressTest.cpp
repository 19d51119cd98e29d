// The history's exports written in a progress window that counts the sessions and takes
// Cancel: held as they open the card's file, cancelled there, a file being replaced stays
// as it was and no temporary is left; a batch of reports says how many it saved before
// the Cancel, each of them whole; the window is usable again afterwards.
#include "res/resource.h"
#include "tests/history_window/HistoryFixture.h"
#include "tests/support/DialogDriver.h"

#include <map>
#include <regex>

namespace {

class HistoryExportProgressTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        OpenHistory(held.Opener());
        cardPath = history->Table().files.back();
    }
    void TearDown() override {
        held.LetGo();
        HistoryTest::TearDown();
    }
    // Presses the export's button, the export held the nth time from now it opens the
    // card's file; there, once the progress window has counted some sessions, checks
    // the export folder with atHold and presses Cancel.
    void PressAndCancel(int nButton, const char* pszCaption, int nthOpening,
                        const std::function<void()>& atHold = [] {}) {
        held.HoldAt(cardPath, nthOpening);
        progressTexts.clear();
        CancelWhenHeld(pszCaption, atHold);
        prompts.messages.clear();
        PressButton(history->m_hWnd, nButton);
        EXPECT_TRUE(DialogActionRan()) << "no progress window " << pszCaption;
    }
    // In the progress window that shows when the export is held (one that ends before is
    // passed by, its messages handled), notes the text, calls atHold and presses Cancel.
    void CancelWhenHeld(const char* pszCaption, std::function<void()> atHold) {
        WhenDialogShows(
            [this, pszCaption, atHold](HWND hDlg) {
                HANDLE hReached = held.Reached();
                DWORD nWait;
                while ((nWait = ::MsgWaitForMultipleObjects(1, &hReached, FALSE, 30000, QS_ALLINPUT)) == WAIT_OBJECT_0 + 1) {
                    MSG msg;
                    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                        ::DispatchMessageA(&msg);
                    if (!::IsWindowVisible(hDlg)) {
                        CancelWhenHeld(pszCaption, atHold);
                        return;
                    }
                }
                ASSERT_EQ(nWait, WAIT_OBJECT_0) << "the export never opened the card's file";
                HWND hText = ::GetDlgItem(hDlg, IDC_ARCHIVE_TEXT);
                EXPECT_TRUE(HandleMessagesUntil([hText] {
                    return std::regex_match(WindowText(hText), std::regex("Exporting the sessions\x85 [1-9][0-9]* of [0-9]+"));
                })) << WindowText(hText);
                progressTexts.push_back(WindowText(hText));
                EXPECT_EQ(WindowText(::GetDlgItem(hDlg, IDCANCEL)), "&Cancel");
                atHold();
                PressButton(hDlg, IDCANCEL);
                held.LetGo();
            },
            pszCaption);
    }

    HeldOpening held;
    std::string cardPath;
    std::vector<std::string> progressTexts;
};

TEST_F(HistoryExportProgressTest, ACancelledSpreadsheetLeavesTheFileThereAsItWasAndNoTemporary) {
    struct Case {
        int nButton;
        const char* pszCaption;
        const char* pszFile;
    };
    for (const Case& c : {Case{IDC_HISTORY_SUMMARY, "Summary (CSV)", "History.csv"},
                          Case{IDC_HISTORY_PHASES, "Phase statistics (CSV)", "Phases.csv"}}) {
        SCOPED_TRACE(c.pszFile);
        ::CreateDirectoryA(exportDir.c_str(), nullptr);
        const std::map<std::string, std::string> before = {{c.pszFile, "the clinic's own copy\r\n"}};
        FILE* f = std::fopen((exportDir + "\\" + c.pszFile).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(before.begin()->second.c_str(), f);
        std::fclose(f);

        prompts.answers = {IDYES};  // replace it
        // The rows are made file by file: held as the card's file opens, the archive's rows made.
        PressAndCancel(c.nButton, c.pszCaption, 1, [&] {
            EXPECT_EQ(FileBytesIn(exportDir).size(), 2u) << "the new file being written beside the old one";
        });
        EXPECT_EQ(Messages(), (std::vector<std::string>{"This file exists. Do you want to overwrite it?",
                                                        "The export was cancelled; no file was changed."}));
        EXPECT_EQ(FileBytesIn(exportDir), before);

        // Usable again: the same export, not cancelled, replaces the file.
        prompts.answers = {IDYES};
        prompts.messages.clear();
        PressButton(history->m_hWnd, c.nButton);
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[1].text, Saved(1));
        const std::map<std::string, std::string> after = FileBytesIn(exportDir);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_NE(after.at(c.pszFile), before.at(c.pszFile));
        ::DeleteFileA((exportDir + "\\" + c.pszFile).c_str());
    }
}

TEST_F(HistoryExportProgressTest, ACancelledBatchOfReportsSaysHowManyItSavedEachWhole) {
    PressButton(history->m_hWnd, IDC_HISTORY_REPORTS);
    const std::map<std::string, std::string> whole = FileBytesIn(exportDir);
    ASSERT_EQ(whole.size(), kOwnSessions);
    for (const auto& file : whole)
        ASSERT_TRUE(::DeleteFileA((exportDir + "\\" + file.first).c_str()));

    // Which sessions have a report is read first (the card's file opened to be checked, then
    // read), then the reports are written file by file: held at the card's file the fourth
    // time, the archive's reports written.
    PressAndCancel(IDC_HISTORY_REPORTS, "All session reports", 4);
    const std::map<std::string, std::string> saved = FileBytesIn(exportDir);
    ASSERT_FALSE(saved.empty());
    EXPECT_LT(saved.size(), kOwnSessions);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The export was cancelled.\n" + Saved(saved.size())});
    for (const auto& file : saved) {
        ASSERT_TRUE(whole.count(file.first)) << file.first << " is not a report";
        EXPECT_EQ(file.second, whole.at(file.first)) << file.first;
    }
    EXPECT_EQ(progressTexts, std::vector<std::string>{"Exporting the sessions\x85 " + std::to_string(saved.size()) +
                                                      " of " + std::to_string(kOwnSessions)});

    // Cancelled while which sessions have a report is read: nothing written.
    for (const auto& file : saved)
        ASSERT_TRUE(::DeleteFileA((exportDir + "\\" + file.first).c_str()));
    PressAndCancel(IDC_HISTORY_REPORTS, "All session reports", 2);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The export was cancelled; no file was changed."});
    EXPECT_TRUE(FileBytesIn(exportDir).empty());
}

}  // namespace

// msftool's report of each session of the demo card against the utility's own Export of
// it: the main window in this process over the real session store shows the session, and
// ExportReport writes it with no entry typed, in English and through language modules.
#include "report/ReportLayout.h"
#include "res/resource.h"
#include "sessionstore/msf/SessionFile.h"
#include "sessionstore/msf/Win32Text.h"
#include "tests/msftool/MsftoolRunner.h"
#include "tests/support/BuiltFiles.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ShellTest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

bool IsThisDevicesSession(const msf::Session& s) {
    const msf::Property* device = s.Find(msf::PROP_DEVICE_TYPE, 0);
    return device && device->type == msf::ValueType::Int && device->intValue == 7;
}

class ReportMatchesExport : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const Outcome build = Msftool({"build", TestProgramFolder() + "card.json", card});
        ASSERT_EQ(build.exitCode, 0u) << build.err;
        std::string error;
        sessions.emplace(msf::SessionFile::Open(msf::OpenBlockFile(card, msf::Access::Read, &error)));
    }
    void TearDown() override {
        ResetLanguageState();
        ShellTest::TearDown();
    }

    Outcome Msftool(const std::vector<std::string>& args) {
        const std::string number = std::to_string(++runs);
        return RunMsftool(args, folder.Path("stdout" + number), folder.Path("stderr" + number));
    }

    // What the Export command writes for the shown session with the dialog's entries empty.
    std::string Exported(CCFUtilityDlg& dlg, int format) {
        const std::string path = folder.Path("export" + std::to_string(format));
        dlg.m_strRptClientName = "";
        dlg.m_strRptNotes = "";
        dlg.m_strRptClinicInfo = "";
        dlg.m_strRptSessionDescription = "";
        dlg.m_strRptFilePath = path.c_str();
        dlg.m_bRptOpenFile = FALSE;
        dlg.m_nRptFormat = format;
        dlg.ExportReport();
        return ReadAll(path);
    }

    ScratchFolder folder;
    const std::string card = folder.Path("demo.msf");
    std::optional<msf::SessionFile> sessions;
    int runs = 0;
};

TEST_F(ReportMatchesExport, EverySessionInEveryFormatAndLanguage) {
    struct Language {
        int index;
        bool byModule;  // English is msftool's own; the others come from --texts
    };
    constexpr Language kLanguages[] = {{0, false}, {1, true}, {5, true}};
    constexpr std::pair<int, const char*> kFormats[] = {
        {report::RF_TEXT, "txt"}, {report::RF_CSV, "csv"}, {report::RF_HTML, "html"}};
    for (const Language& language : kLanguages) {
        SCOPED_TRACE("language " + std::to_string(language.index));
        ResetLanguageState();
        ClearProfile();
        InstalledLanguages installed{language.index};
        ChooseInterfaceLanguage();
        MainWindow window;
        ASSERT_TRUE(g_pSessionMgr) << "the session store is not registered";
        prompts.fileAnswers = {card};
        window.dlg.OnFindButton();
        ASSERT_TRUE(window.dlg.m_bFileOpen);
        int reported = 0;
        for (std::size_t n = 1; n <= sessions->SessionCount(); ++n) {
            SCOPED_TRACE("session " + std::to_string(n));
            window.dlg.ShowSessionDetails(static_cast<int>(n));
            const bool exportable = window.Enabled(IDC_EXPORT_BUTTON) && IsThisDevicesSession(sessions->session(n - 1));
            for (const auto& [format, name] : kFormats) {
                std::vector<std::string> args = {"report", card, std::to_string(n), "--format", name};
                if (language.byModule)
                    args.insert(args.end(), {"--texts", BuiltModulePath(language.index)});
                const Outcome run = Msftool(args);
                if (!exportable) {
                    EXPECT_EQ(run.exitCode, 3u) << run.out;
                    EXPECT_TRUE(run.out.empty());
                    EXPECT_NE(run.err.find("has no report"), std::string::npos) << run.err;
                    continue;
                }
                EXPECT_EQ(run.exitCode, 0u) << run.err;
                EXPECT_EQ(run.out, Exported(window.dlg, format)) << name;
                ++reported;
            }
        }
        // The demo card's own script and open sessions, each in three formats.
        EXPECT_EQ(reported, 17 * 3);
        g_pSessionMgr.Release();
    }
}

}  // namespace

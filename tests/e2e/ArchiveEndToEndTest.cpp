// The archive on the real CFUtility.exe: Delete All archives the card before emptying
// it, and the archive file then opens with FIND like any card, with the same sessions and
// the same details, and is never emptied.
#include "res/resource.h"
#include "tests/e2e/UtilityTest.h"
#include "tests/support/BuiltFiles.h"

#include <fstream>
#include <string>
#include <vector>

using namespace windriver;

namespace {
// What the window shows of each session in turn: its row, title, script and channels.
std::vector<Rows> EverySessionShown(HWND hMain) {
    // Selects the rows one after another and gathers what the window then shows, so that two calls
    // can be compared as a whole: once for the card and once for its archive.
    std::vector<Rows> shown;
    const Rows rows = ListRows(hMain, IDC_SESSION_LIST, 8);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        EXPECT_TRUE(RemoteListView(::GetDlgItem(hMain, IDC_SESSION_LIST)).Select(i));
        const std::string title = "Session #" + std::to_string(i + 1) + ":";
        // The details are read only after the title has changed to this session, or those of the
        // row before could be taken. The colon is part of the prefix so that "Session #1:" does
        // not match session 10.
        EXPECT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_TITLE).rfind(title, 0) == 0; }));
        shown.push_back({rows[static_cast<size_t>(i)], {ItemText(hMain, IDC_SESSION_TITLE)}});
        // A hidden list adds a "(hidden)" row, which keeps it distinct from a shown list without
        // rows.
        for (int nList : {IDC_SCRIPT_LIST, IDC_CHANNEL_A_LIST, IDC_CHANNEL_B_LIST})
            for (const auto& row : IsItemShown(hMain, nList) ? ListRows(hMain, nList, 6) : Rows{{"(hidden)"}})
                shown.back().push_back(row);
    }
    return shown;
}

TEST_F(EndToEndTest, DeleteAllArchivesTheCardAndTheArchiveOpensWithTheSameSessions) {
    HWND hMain = StartOnTheClinicCard();
    ASSERT_TRUE(hMain) << "the utility did not come up with the clinic card's sessions";
    // Taken while the card still has its sessions; the opened archive is compared with it further
    // down.
    const std::vector<Rows> onCard = EverySessionShown(hMain);

    const std::string deleteCaption = ModuleString(0, IDS_DELETE_ALL);
    PressButton(hMain, IDC_DELETE_ALL_BUTTON);
    EXPECT_EQ(ModuleString(0, IDS_DELETE_CONFIRM), AnswerMessage(deleteCaption, pid(), IDYES));
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "0"; }));
    // Emptying must leave a valid card file and not just one that shows no sessions.
    EXPECT_EQ(0, Msftool("verify", {"E:\\Clinic.msf"}));

    WIN32_FIND_DATAA found;
    const std::string archiveFolder = m_app.path() + "\\archive\\";
    HANDLE hFind = ::FindFirstFileA((archiveFolder + "*.msf").c_str(), &found);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE) << "no archive file";
    // The name is saved before the next search call, which reuses the same found structure.
    const std::string archive = archiveFolder + found.cFileName;
    EXPECT_FALSE(::FindNextFileA(hFind, &found)) << "a second archive file";
    ::FindClose(hFind);
    EXPECT_NE(::GetFileAttributesA(archive.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(0, Msftool("verify", {archive}));

    PressButton(hMain, IDC_FIND_BUTTON);
    HWND hOpen = WaitForShownWindow("Open", pid());
    ASSERT_TRUE(hOpen) << "the open dialog did not come";
    ChooseInFileDialog(hOpen, archive);
    // The window showed 0 sessions after the deletion, so a count of 3 can only come from the
    // newly opened archive.
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "3"; }));
    EXPECT_EQ(archive, ItemText(hMain, IDC_FILE_NAME));
    EXPECT_EQ(onCard, EverySessionShown(hMain));

    // The archive is refused before any question, and archiving it again adds nothing.
    PressButton(hMain, IDC_DELETE_ALL_BUTTON);
    // The refusal has to be the first box to appear; a confirmation question before it would fail
    // the comparison.
    EXPECT_EQ(ModuleString(0, IDS_ARCHIVE_REFUSED), AnswerMessage(deleteCaption, pid(), IDOK));
    ::PostMessageA(hMain, WM_SYSCOMMAND, IDM_ARCHIVE_CARD, 0);
    EXPECT_EQ("All 3 sessions on this card were already archived.",
              AnswerMessage(ModuleString(0, IDS_ARCHIVE_CARD), pid(), IDOK));
    // Neither the refused deletion nor the repeated archiving may have changed the open file: it
    // still shows three sessions and still verifies.
    EXPECT_EQ(ItemText(hMain, IDC_SESSION_COUNT), "3");
    EXPECT_EQ(0, Msftool("verify", {archive}));

    AskToClose(hMain);
    EXPECT_TRUE(m_utility->WaitForExit(10000));
}
// Two sessions of one device, serial and start (its clock was reset between them), the
// first archived already: Delete All archives the second too before the card is emptied.
TEST_F(EndToEndTest, DeleteAllArchivesASessionThatOnlySharesItsDeviceSerialAndStart) {
    const std::string first = R"({"device_type": 7, "serial": "OX-9", "start": "2026-02-02 09:00:00", "duration_s": 30.0,)"
                              R"( "channel_mask": 1, "client_id": 5, "initials": "AB", "session_type": 2, "phase_count": 0,)"
                              R"( "open_session_graph": 1, "stat_records": [[1.4, 32.9, 7.5, 7.1]]})";
    std::string second = first;
    // Replaces the 14 characters of "client_id": 5, quotes included, so the two sessions differ in
    // the client number alone and agree in device type, serial and start.
    second.replace(second.find("\"client_id\": 5"), 14, "\"client_id\": 6");
    const std::string archiveFolder = m_app.path() + "\\archive";
    // Wraps the session texts in a card description for msftool, with the same capacity and
    // creation time each time, so the two builds differ only in their sessions.
    const auto card = [](const std::vector<std::string>& sessions) {
        std::string json = R"({"capacity_blocks": 20000, "created": "2026-01-05 08:30:00", "sessions": [)";
        for (std::size_t i = 0; i < sessions.size(); ++i)
            json += (i ? ", " : "") + sessions[i];
        return json + "]}";
    };
    const std::string description = m_app.path() + "\\card.json";
    // The temporary stream is closed at the end of the statement, so the description is completely
    // written before msftool reads it.
    std::ofstream(description) << card({first});
    ASSERT_EQ(0, Msftool("build", {description, "E:\\Reset.msf"}));
    // Archives the card while it holds only the first session, then the same card file is built
    // again with both. When the utility opens it, one session has an archive file and the other
    // has none.
    ASSERT_EQ(0, Msftool("archive", {"E:\\Reset.msf", archiveFolder}));
    std::ofstream(description) << card({first, second});
    ASSERT_EQ(0, Msftool("build", {description, "E:\\Reset.msf"}));

    // Set before the start so that the utility's messages match the texts read from module 0
    // below.
    SetUtilityLanguageIndex(0);
    HWND hMain = StartUtility();
    ASSERT_TRUE(hMain);
    PressButton(hMain, IDC_OPEN_BUTTON);
    // Two sessions show that the rebuilt card was opened, with both present before the deletion.
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "2"; }));
    PressButton(hMain, IDC_DELETE_ALL_BUTTON);
    EXPECT_EQ(ModuleString(0, IDS_DELETE_CONFIRM), AnswerMessage(ModuleString(0, IDS_DELETE_ALL), pid(), IDYES));
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "0"; }));

    std::vector<std::string> archives;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((archiveFolder + "\\*.msf").c_str(), &found);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
    // FindFirstFileA has already delivered the first name, so it is stored before the next one is
    // asked for.
    do
        archives.push_back(archiveFolder + "\\" + found.cFileName);
    while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    // One file comes from the msftool call above and one from Delete All. If sessions were told
    // apart by device, serial and start alone, the second would pass for archived and only one
    // file would be here, with that session lost from the emptied card.
    EXPECT_EQ(archives.size(), 2u) << "the second session has an archive file of its own";
    for (const std::string& archive : archives)
        EXPECT_EQ(0, Msftool("verify", {archive})) << archive;
    AskToClose(hMain);
    EXPECT_TRUE(m_utility->WaitForExit(10000));
}
}  // namespace

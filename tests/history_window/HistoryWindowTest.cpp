// The session history window: opened from both menus, the union of the archive's and the
// card's sessions once and newest first, the filters, the sort, the chart of one client and
// its selection, what it says of files it cannot read, and its system menu's forgetting of
// client names.
#include "archive/ArchiveFolder.h"
#include "history/HistoryView.h"
#include "res/resource.h"
#include "sessions/SessionFileRecords.h"
#include "sessionstore/msf/Folder.h"
#include "shell/SessionListColumns.h"
#include "tests/history_window/HistoryFixture.h"
#include "tests/support/ArchiveFixture.h"

#include <oleauto.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {
using history::HistoryColumn;

// One constant serves two checks: ShowFromMenu passes it to WhenDialogShows as the caption of the
// window to act on, and the menu test expects the same text on the system menu's item. If the two
// texts ever differ in the program, this has to become two constants.
constexpr char kCaption[] = "Session history";

// A demo session's client as the history names it, and its start's day "YYYY-MM-DD".
std::string ClientCell(const std::vector<std::string>& listRow) {
    // Initials, a space and the ID, as in "AB 05". A remembered name is not part of it; tests that
    // expect one append " (name)" themselves.
    return listRow[COL_INITIALS] + " " + listRow[COL_CLIENT_ID];
}
std::string StartDay(const msf::Session& session) {
    SYSTEMTIME time{};
    ::VariantTimeToSystemTime(*details::SessionFileValues(session).StartDate(), &time);
    char day[16];
    // Year first and zero-padded, so that comparing two of these texts as strings compares the
    // days: "2026-01-14" < "2026-02-01". The filter test relies on this for its bounds.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", time.wYear, time.wMonth, time.wDay);
    return day;
}

// The profile under a key as it is stored: each section's entries and their values, a
// number as its digits.
using Profile = std::map<std::string, std::map<std::string, std::string>>;
// Reads the registry itself rather than asking the application for its settings, so two snapshots
// can be compared whole. A key that cannot be opened gives an empty profile. Only the sections
// directly under the key are read, not values of the key itself.
Profile StoredProfile(const std::string& key) {
    Profile profile;
    UniqueRegKey hProfile;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, hProfile.Put()) != ERROR_SUCCESS)
        return profile;
    char section[256];
    // The call replaces n with the length of the name it wrote, so n is set back to the buffer's
    // size before each next call; otherwise a longer name after a short one would not fit and
    // would end the loop early.
    for (DWORD i = 0, n = sizeof section;
         ::RegEnumKeyExA(hProfile.Get(), i, section, &n, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, n = sizeof section) {
        // Made before any value is read, so a section without entries still appears in the
        // profile. A section that was emptied but not removed therefore shows up as a difference.
        std::map<std::string, std::string>& entries = profile[section];
        UniqueRegKey hSection;
        EXPECT_EQ(::RegOpenKeyExA(hProfile.Get(), section, 0, KEY_READ, hSection.Put()), ERROR_SUCCESS) << section;
        char entry[256];
        BYTE data[1024];
        DWORD type = 0;
        // Both sizes are given and returned through the same variables, like n above, and are
        // restored for each value.
        for (DWORD j = 0, nEntry = sizeof entry, nData = sizeof data;
             ::RegEnumValueA(hSection.Get(), j, entry, &nEntry, nullptr, &type, data, &nData) == ERROR_SUCCESS;
             ++j, nEntry = sizeof entry, nData = sizeof data) {
            DWORD number = 0;
            // At most four bytes are copied, so a text's data does not overrun the number, and
            // shorter data leaves the remaining bytes zero. The number is used only for a
            // REG_DWORD.
            std::memcpy(&number, data, std::min<DWORD>(nData, sizeof number));
            const char* text = reinterpret_cast<const char*>(data);
            // The stored size of a text counts its terminating null, which is dropped: 9 bytes
            // become 8 characters. Empty data is handled apart because nData is unsigned and 0 - 1
            // would wrap to a huge length.
            entries[entry] = type == REG_DWORD ? std::to_string(number) : std::string(text, nData ? nData - 1 : 0);
        }
    }
    return profile;
}

// Adds two ways of working to the base fixture: ShowFromMenu goes through the main window's menus
// and closes what opened, while the other helpers act on the window held in history, so they need
// OpenHistory to have been called first.
class HistoryWindowTest : public HistoryTest {
protected:
    // What the window showed when a menu opened it: its sessions' count text, its owner and
    // whether the main window was disabled under it.
    struct Shown {
        std::string count;
        bool ownedByMain = false, mainDisabled = false;
    };
    // The window is modal, so open() returns only once it is closed. The checks are therefore
    // registered beforehand and run from inside open(), filling the result through the captured
    // reference.
    Shown ShowFromMenu(const std::function<void()>& open) {
        Shown shown;
        HWND hMain = window->dlg.m_hWnd;
        WhenDialogShows(
            [&](HWND hDlg) {
                // Comes before the count is taken, as the text is only final when the sessions
                // have been read.
                EXPECT_TRUE(WaitForReading(hDlg));
                shown.count = WindowText(::GetDlgItem(hDlg, IDC_HISTORY_COUNT));
                shown.ownedByMain = ::GetWindow(hDlg, GW_OWNER) == hMain;
                // Has to be looked at while the window is up, since the main window is enabled
                // again when it closes.
                shown.mainDisabled = !::IsWindowEnabled(hMain);
                // Ends the modal window; without it open() would not return.
                PressButton(hDlg, IDCANCEL);
            },
            kCaption);
        open();
        // Tells a menu command that opened no window from one that opened it with wrong contents;
        // in the first case the result still has its default values.
        EXPECT_TRUE(DialogActionRan());
        return shown;
    }
    // Clicks a column's heading with the mouse.
    void ClickHeading(HistoryColumn column) {
        // The enumerators' values are used as the header's item indexes here, and as cell indexes
        // in Column(), so their order must match that of the list's columns.
        HWND hHeader = history->m_lcSessions.GetHeaderCtrl();
        RECT rc;
        ::SendMessageA(hHeader, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rc));
        // The middle of the heading, away from the dividers at its edges, where a press would
        // start resizing a column instead of sorting. The rectangle is in the header's client
        // coordinates, which the mouse messages use too, so nothing is converted.
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ::SendMessageA(hHeader, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(hHeader, WM_LBUTTONUP, 0, at);
    }
    // 0 when the heading has no arrow, otherwise HDF_SORTUP or HDF_SORTDOWN.
    int SortArrow(HistoryColumn column) {
        HDITEMA item{};
        item.mask = HDI_FORMAT;
        ::SendMessageA(history->m_lcSessions.GetHeaderCtrl(), HDM_GETITEMA, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&item));
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    }
    // The cells' texts from the top row down, so the result shows both what is listed and in which
    // order.
    std::vector<std::string> Column(HistoryColumn column) {
        std::vector<std::string> cells;
        for (const auto& row : ListCells())
            cells.push_back(row[static_cast<std::size_t>(column)]);
        return cells;
    }
};

// The counts tell which sources were read: 17 sessions with the card's file open and 11 from the
// archive alone, so 6 of them are only on the card.
TEST_F(HistoryWindowTest, BothMenusOpenItOverTheMainWindowWithOrWithoutAFile) {
    HMENU hMenu = ::GetSystemMenu(window->dlg.m_hWnd, FALSE);
    // Positions count from 0, so this is the third item from the end: in a menu of 12 items it is
    // 9, with the archive folder's at 10 and the recovery's at 11.
    const int nLast = ::GetMenuItemCount(hMenu) - 3;  // the archive folder's item and the recovery's follow
    EXPECT_EQ(::GetMenuItemID(hMenu, nLast), static_cast<UINT>(IDM_HISTORY));
    EXPECT_EQ(::GetMenuItemID(hMenu, nLast + 1), static_cast<UINT>(IDM_ARCHIVE_FOLDER));
    EXPECT_EQ(::GetMenuItemID(hMenu, nLast - 1), static_cast<UINT>(IDM_ARCHIVE_CARD));
    char text[64] = "";
    ::GetMenuStringA(hMenu, IDM_HISTORY, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, kCaption);

    const Shown fromSystemMenu = ShowFromMenu([&] { window->dlg.SendMessage(WM_SYSCOMMAND, IDM_HISTORY); });
    EXPECT_EQ(fromSystemMenu.count, "17 sessions listed");
    EXPECT_TRUE(fromSystemMenu.ownedByMain);
    EXPECT_TRUE(fromSystemMenu.mainDisabled);

    // The session list's menu: archiving, then the history; from the mouse and the keyboard.
    RECT rc;
    ::GetWindowRect(window->dlg.m_lcSessions, &rc);
    // WM_CONTEXTMENU carries screen coordinates, which GetWindowRect gives; the first point lies a
    // little inside the list. An lParam of -1 is what Windows sends when the menu is asked for
    // from the keyboard.
    for (const LPARAM at : {MAKELPARAM(rc.left + 20, rc.top + 30), LPARAM{-1}}) {
        SCOPED_TRACE(at);
        // Arranged before the message is sent, because a popup menu runs its own loop and the
        // SendMessage below does not return until an item has been picked.
        PickMenuItemSoon(window->dlg.m_hWnd, 2);
        EXPECT_EQ(ShowFromMenu([&] {
                      window->dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window->dlg.m_lcSessions.m_hWnd), at);
                  }).count,
                  "17 sessions listed");
    }

    // Without a file the item stays enabled and the window shows the archive alone.
    window->dlg.CloseSessionFile();
    // Windows sends this before it shows a menu, and it gives the window the chance to update its
    // items. It is sent by hand so that the state checked next is the one a user would meet.
    window->dlg.SendMessage(WM_INITMENU, reinterpret_cast<WPARAM>(hMenu));
    // An item that does not exist fails here too: GetMenuState then returns all bits set,
    // MF_GRAYED among them.
    EXPECT_EQ(::GetMenuState(hMenu, IDM_HISTORY, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(ShowFromMenu([&] { window->dlg.SendMessage(WM_SYSCOMMAND, IDM_HISTORY); }).count, "11 sessions listed");

    // Another language renames the item.
    InstalledLanguages installed{0, 5};
    ASSERT_TRUE(LoadLangLibrary(g_strLangModule[5]));
    // Writes the texts again from the module just loaded; the menu item is then read through the
    // same menu handle as before.
    window->dlg.SetLocalizedTexts();
    ::GetMenuStringA(hMenu, IDM_HISTORY, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Sitzungsverlauf");
    // The language is state of the whole process, so it is put back for the tests that run after
    // this one.
    ResetLanguageState();
}

// Expected rows are built from the main window's own list (DemoListRow) in the order
// DemoNewestFirst gives, so the two lists are held to the same wording of dates, durations and the
// other shared cells.
TEST_F(HistoryWindowTest, ListsEverySessionOnceNewestFirstWithTheListsCellsAndTheClientsName) {
    // A name remembered for one client; another's remembered name is its initials, which is none.
    const std::vector<std::string> first = DemoListRow(0);
    const std::vector<std::string> second = DemoListRow(1);
    // With one client for both rows the second write below would replace the first name, and the
    // test would prove nothing.
    ASSERT_NE(ClientCell(first), ClientCell(second));
    // A name is stored with the client's ID as the section and the initials as the entry, so
    // clients who share an ID but not their initials keep separate names.
    AfxGetApp()->WriteProfileString(first[COL_CLIENT_ID].c_str(), first[COL_INITIALS].c_str(), "Anna Marsh");
    AfxGetApp()->WriteProfileString(second[COL_CLIENT_ID].c_str(), second[COL_INITIALS].c_str(), second[COL_INITIALS].c_str());
    OpenHistory();

    const std::vector<std::vector<std::string>> rows = ListCells();
    const std::vector<std::size_t> order = DemoNewestFirst();
    // Stops the test on a wrong count, as the loop uses each row's number as an index into order.
    ASSERT_EQ(rows.size(), kOwnSessions);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const std::vector<std::string> expected = DemoListRow(order[r]);
        std::string client = ClientCell(expected);
        // Compared by client and not by row number, because the same client can have further
        // sessions and each of them must show the name.
        if (ClientCell(expected) == ClientCell(first))
            client += " (Anna Marsh)";
        // Cells 6 to 11 are taken from the row itself, so only the first six are compared with the
        // main list. The whole row is still compared at once, which also requires exactly twelve
        // cells.
        EXPECT_EQ(rows[r], (std::vector<std::string>{expected[COL_DATE], expected[COL_DURATION], client, expected[COL_TYPE],
                                                    expected[COL_SCRIPT], expected[COL_SERIAL], rows[r][6], rows[r][7],
                                                    rows[r][8], rows[r][9], rows[r][10], rows[r][11]}));
    }
    EXPECT_EQ(Text(IDC_HISTORY_COUNT), "17 sessions listed");
    SYSTEMTIME unused;
    // GDT_NONE means the date control holds no date, so the window opens without a bound on either
    // side.
    EXPECT_EQ(history->m_dtFrom.GetTime(unused), static_cast<DWORD>(GDT_NONE));
    EXPECT_EQ(history->m_dtTo.GetTime(unused), static_cast<DWORD>(GDT_NONE));
    // IsWindowVisible is also false when a parent is hidden, so the note's own WS_VISIBLE style is
    // looked at as well.
    EXPECT_FALSE(::IsWindowVisible(history->m_stNote) || (::GetWindowLongA(history->m_stNote, GWL_STYLE) & WS_VISIBLE));
    // The client filter's entries: all, then each client once.
    const std::vector<std::string> entries = ComboEntries(history->m_hWnd, IDC_HISTORY_CLIENT);
    EXPECT_EQ(entries.front(), "All clients");
    // A set drops duplicates, so equal sizes mean that no client is entered twice.
    EXPECT_EQ(std::set<std::string>(entries.begin() + 1, entries.end()).size(), entries.size() - 1);
    EXPECT_NE(std::find(entries.begin(), entries.end(), ClientCell(first) + " (Anna Marsh)"), entries.end());
    // The entry must match without any brackets, which shows that a name equal to the initials is
    // not treated as a name.
    EXPECT_NE(std::find(entries.begin(), entries.end(), ClientCell(second)), entries.end());
}

// The expected rows are worked out here from the demo sessions with a filter of the test's own,
// then compared with the list, the count text and the summary button.
TEST_F(HistoryWindowTest, TheClientAndTheDatesChooseTheSessionsListedAndTheirCount) {
    OpenHistory();
    const std::string client = ClientCell(DemoListRow(0));
    const struct {
        const char* client;  // null: all clients
        const char* from;
        const char* to;
    } cases[] = {
        {client.c_str(), nullptr, nullptr},
        {nullptr, "2026-02-01", nullptr},
        {nullptr, nullptr, "2026-02-01"},
        {nullptr, "2026-01-14", "2026-01-14"},
        {client.c_str(), "2026-02-01", "2026-06-30"},
        {nullptr, "2027-01-01", nullptr},
        {nullptr, nullptr, nullptr},
    };
    // The same window serves every case, so each one sets all three filters, including those it
    // leaves open; otherwise a bound of the case before would still apply. The last case shows
    // that clearing them brings everything back.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.client ? c.client : "all") + " " + (c.from ? c.from : "-") + " " + (c.to ? c.to : "-"));
        PickClient(c.client ? c.client : "All clients");
        PickDay(IDC_HISTORY_FROM, c.from);
        PickDay(IDC_HISTORY_TO, c.to);
        std::vector<std::string> expected;
        for (std::size_t i : DemoNewestFirst()) {
            const std::string day = StartDay(DemoSession(i));
            // Both bounds are inclusive and only the day counts: from and to "2026-01-14" keeps a
            // session of that day whatever its time.
            if ((!c.client || ClientCell(DemoListRow(i)) == c.client) && (!c.from || day >= c.from) && (!c.to || day <= c.to))
                expected.push_back(DemoListRow(i)[COL_DATE]);
        }
        EXPECT_EQ(Column(HistoryColumn::Date), expected);
        // Only exactly one session takes the singular; an empty list reads "0 sessions listed".
        EXPECT_EQ(Text(IDC_HISTORY_COUNT), expected.size() == 1 ? std::string("1 session listed")
                                                                 : std::to_string(expected.size()) + " sessions listed");
        EXPECT_EQ(::IsWindowEnabled(history->m_btnSummary) != FALSE, !expected.empty());
    }
}

// The clicks go to the real header control, and the result is read back from the cells and the
// arrows, not from the window's sort state.
TEST_F(HistoryWindowTest, AHeadingSortsByItsColumnAndAgainReverses) {
    OpenHistory();
    EXPECT_EQ(SortArrow(HistoryColumn::Date), HDF_SORTDOWN);
    const std::vector<std::string> newestFirst = Column(HistoryColumn::Date);
    // ascending is the order expected after the click. A newly chosen column starts ascending, the
    // date too, although the window opens with it descending; a second click on the same column
    // reverses it. The last two clicks thus end in the opening order.
    const struct {
        HistoryColumn column;
        bool ascending;
    } clicks[] = {
        {HistoryColumn::Duration, true}, {HistoryColumn::Duration, false}, {HistoryColumn::Client, true},
        {HistoryColumn::Date, true},     {HistoryColumn::Date, false},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(static_cast<int>(click.column));
        ClickHeading(click.column);
        std::vector<std::string> cells = Column(click.column);
        ASSERT_EQ(cells.size(), kOwnSessions);
        if (click.column == HistoryColumn::Date) {
            // The date column is checked against the opening order or its exact mirror, not with
            // is_sorted, since dates as written need not sort as texts.
            EXPECT_EQ(cells, click.ascending ? std::vector<std::string>(newestFirst.rbegin(), newestFirst.rend()) : newestFirst);
        } else {
            // Durations as the list writes them, and these clients, sort as their texts do.
            EXPECT_TRUE(click.ascending ? std::is_sorted(cells.begin(), cells.end())
                                        : std::is_sorted(cells.rbegin(), cells.rend()));
        }
        // Goes through all columns, so an arrow left on the column sorted before is found as well.
        for (std::size_t c = 0; c < history::kHistoryColumns; ++c) {
            const auto column = static_cast<HistoryColumn>(c);
            EXPECT_EQ(SortArrow(column), column != click.column ? 0 : click.ascending ? HDF_SORTUP : HDF_SORTDOWN);
        }
    }
    EXPECT_EQ(Column(HistoryColumn::Date), newestFirst);
}

// Listed() gives, for each row of the list, an index into Table().rows, and the chart's Selected()
// is such an index, not a row number. The comparisons below translate from one to the other.
TEST_F(HistoryWindowTest, TheListsSelectionAndTheChartsFollowEachOtherAndTheChartIsOfOneClient) {
    OpenHistory();
    ASSERT_EQ(history->Listed().size(), kOwnSessions);
    // A row in the middle, the first and the last: with 17 sessions the last index is 16, which
    // the count checked above makes valid.
    for (int item : {3, 0, 16}) {
        history->m_lcSessions.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_EQ(history->m_chart.Selected(), history->Listed()[static_cast<std::size_t>(item)]);
    }
    // Item -1 applies the change to all rows, so this clears the selection.
    history->m_lcSessions.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(history->m_chart.Selected(), std::nullopt);

    // With all clients the chart draws no session, so that no line joins two clients': it
    // asks for a client, and its keys select nothing.
    const chart::ChartInput all = HistoryChart(history->Table(), history->Listed(), std::nullopt);
    EXPECT_TRUE(all.series.empty());
    EXPECT_EQ(all.noSessions, "Choose a client to see the progress chart.");
    history->m_chart.SendMessage(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(history->m_chart.Selected(), std::nullopt);
    EXPECT_EQ(history->m_lcSessions.GetNextItem(-1, LVNI_SELECTED), -1);

    // One client's: only its sessions. From none Right takes the oldest session, the list's
    // last row, and the list shows it; again, the next by date.
    PickClient(ClientCell(DemoListRow(0)).c_str());
    // Any listed row would do, as the filter has left only this client's; the value is the client
    // as the table refers to it, which HistoryChart takes.
    const std::uint32_t client = history->Table().rows[history->Listed()[0]].client;
    const chart::ChartInput one = HistoryChart(history->Table(), history->Listed(), client);
    // Without a series the loops below would check nothing and pass.
    ASSERT_FALSE(one.series.empty());
    for (const chart::Series& series : one.series)
        for (const chart::Point& point : series.points)
            EXPECT_EQ(history->Table().rows[point.id].client, client);
    const int last = static_cast<int>(history->Listed().size()) - 1;
    // Two rows are stepped through from the end, and at least one newer session must remain for
    // the date filter further down.
    ASSERT_GE(last, 2);
    HWND hList = history->m_lcSessions;
    // The list is newest first, so a step forward in time is a step up: with 5 sessions Right
    // selects row 4, then row 3.
    for (const int item : {last, last - 1}) {
        SCOPED_TRACE(item);
        history->m_chart.SendMessage(WM_KEYDOWN, VK_RIGHT);
        EXPECT_EQ(history->m_lcSessions.GetNextItem(-1, LVNI_SELECTED), item);
        EXPECT_EQ(history->m_chart.Selected(), history->Listed()[static_cast<std::size_t>(item)]);
        const int top = static_cast<int>(::SendMessageA(hList, LVM_GETTOPINDEX, 0, 0));
        const int shown = static_cast<int>(::SendMessageA(hList, LVM_GETCOUNTPERPAGE, 0, 0));
        // The row must also have been scrolled into view: with top row 2 and 8 rows per page, rows
        // 2 to 9 pass.
        EXPECT_TRUE(item >= top && item < top + shown) << top << " " << shown;
    }
    // A filter that leaves the selected session out clears both; one that keeps it keeps it.
    const std::uint32_t selected = *history->m_chart.Selected();
    SYSTEMTIME after{};
    // A date value counts days, with the time as its fraction, so floor plus 1 is the following
    // midnight: 100.6 becomes 101. As a From date this just leaves out the selected session.
    ASSERT_TRUE(::VariantTimeToSystemTime(std::floor(history->Table().rows[selected].start) + 1, &after));
    // The newest session must start on a later day than the selected one, or the filter would
    // leave no row for the Left key to take.
    ASSERT_GE(std::floor(history->Table().rows[history->Listed()[0]].start),
              std::floor(history->Table().rows[selected].start) + 1);
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", after.wYear, after.wMonth, after.wDay);
    PickDay(IDC_HISTORY_FROM, day);
    EXPECT_EQ(history->m_lcSessions.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_EQ(history->m_chart.Selected(), std::nullopt);
    history->m_chart.SendMessage(WM_KEYDOWN, VK_LEFT);  // from none: the newest, the first row
    EXPECT_EQ(history->m_lcSessions.GetNextItem(-1, LVNI_SELECTED), 0);
    PickDay(IDC_HISTORY_FROM, nullptr);
    // Clearing the From date only adds older sessions, which go below, so the selected session
    // stays in row 0.
    EXPECT_EQ(history->m_lcSessions.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(history->m_chart.Selected(), history->Listed()[0]);
    EXPECT_NE(history->Listed()[0], selected);
}

// Covers two openings: one with files in the archive that are no sessions, and one with neither an
// archive nor an open file.
TEST_F(HistoryWindowTest, UnreadableFilesAreNotedAndAnEmptyHistoryListsNothing) {
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before the window reads the folder.
    std::ofstream(msf::JoinPath(archive, "0-broken.msf")) << "not a session file";
    std::ofstream(msf::JoinPath(archive, "notes.txt")) << "not an archive file at all";
    OpenHistory();
    EXPECT_EQ(history->m_lcSessions.GetItemCount(), static_cast<int>(kOwnSessions));
    EXPECT_TRUE(::GetWindowLongA(history->m_stNote, GWL_STYLE) & WS_VISIBLE);
    // The count of 1 also shows that notes.txt, which has another extension, is passed over and
    // not reported.
    EXPECT_EQ(Text(IDC_HISTORY_NOTE), "1 file could not be read whole; what could not be read is not listed: " +
                                          msf::JoinPath(archive, "0-broken.msf") + ": the file is shorter than a session file's header");
    // The first window is destroyed before the folder is removed, and the next OpenHistory starts
    // afresh.
    history.reset();

    // No archive, no file.
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed removal would show in the checks
    // below.
    std::filesystem::remove_all(archive, ignored);
    window->dlg.CloseSessionFile();
    OpenHistory();
    EXPECT_EQ(history->m_lcSessions.GetItemCount(), 0);
    EXPECT_EQ(Text(IDC_HISTORY_COUNT), "0 sessions listed");
    EXPECT_FALSE(::GetWindowLongA(history->m_stNote, GWL_STYLE) & WS_VISIBLE);
    for (const CButton* button : {&history->m_btnSummary, &history->m_btnPhases, &history->m_btnProgress, &history->m_btnReports})
        EXPECT_FALSE(::IsWindowEnabled(*button));
}

// Opens the window on three folders in turn: the fixture's archive, one not yet made and one on a
// server that does not answer. The last two must list the same rows and differ in the note.
TEST_F(HistoryWindowTest, ShowsTheArchiveFolderItReadsAndNotesOneThatCannotBeReached) {
    OpenHistory();
    EXPECT_EQ(Text(IDC_HISTORY_FOLDER), "Archive folder: " + archive);
    // With this style a path too long for the control is drawn with its middle cut out, while the
    // window's text stays whole, so the test above can compare all of it.
    EXPECT_TRUE(::GetWindowLongA(history->m_stFolder, GWL_STYLE) & SS_PATHELLIPSIS);
    history.reset();

    // A folder that is only not made yet is no fault: the open card alone is listed.
    SetArchiveFolder(folder.Path("not yet").c_str());
    OpenHistory();
    EXPECT_FALSE(::GetWindowLongA(history->m_stNote, GWL_STYLE) & WS_VISIBLE);
    // Kept to compare with the unreachable share, where the card must be listed just the same.
    const std::vector<std::vector<std::string>> cardAlone = ListCells();
    EXPECT_FALSE(cardAlone.empty());
    history.reset();

    // A share that is gone: the open card is listed, and the note names the folder.
    const std::string gone = "\\\\NO-SUCH-SERVER\\orvexa\\archive";
    SetArchiveFolder(gone.c_str());
    OpenHistory();
    EXPECT_EQ(Text(IDC_HISTORY_FOLDER), "Archive folder: " + gone);
    EXPECT_EQ(ListCells(), cardAlone);
    EXPECT_TRUE(::GetWindowLongA(history->m_stNote, GWL_STYLE) & WS_VISIBLE);
    // rfind from position 0 matches only at the start, so this is a "begins with" check. The
    // reason that follows the folder's name is left out of the comparison.
    EXPECT_EQ(Text(IDC_HISTORY_NOTE).rfind("The archive could not be read, so only the open card is listed: " + gone + ": ", 0),
              0u)
        << Text(IDC_HISTORY_NOTE);
}

TEST_F(HistoryWindowTest, ItsArchiveFolderButtonMovesTheArchiveAndReadsItFromThere) {
    OpenHistory();
    const std::vector<std::vector<std::string>> before = ListCells();
    const std::string moved = folder.Path("moved");
    // The answers are laid down before the button is pressed, as the prompts come up while
    // PressButton is still running.
    prompts.answers = {IDYES};
    prompts.folderAnswers = {moved};
    // \x85 is the ellipsis in the Windows Western code page, in which the English texts are read
    // back.
    EXPECT_EQ(Text(IDC_HISTORY_FOLDER_BUTTON), "&Archive folder\x85");
    PressButton(history->m_hWnd, IDC_HISTORY_FOLDER_BUTTON);
    // The folder's change makes the window read again, so the list is compared only after that has
    // ended.
    ASSERT_TRUE(WaitForReading(history->m_hWnd));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text.rfind("The archive is now in this folder:\n" + moved, 0), 0u) << prompts.messages[1].text;
    EXPECT_EQ(Text(IDC_HISTORY_FOLDER), "Archive folder: " + moved);
    EXPECT_EQ(ListCells(), before);
    EXPECT_EQ(history->Table().unreadable, std::vector<std::string>{});
    // Both folders are looked at after the move, so the old one must still hold its files: they
    // are copied, not taken away.
    EXPECT_EQ(ArchiveFilesIn(moved), ArchiveFilesIn(archive));
}

// Works with two snapshots of the stored settings: before, with everything in place, and kept, the
// same without the clients' sections. After No the registry must equal the first, after Yes the
// second.
TEST_F(HistoryWindowTest, ItsSystemMenuForgetsTheClientNamesAndNoOtherSettingOnceAnsweredYes) {
    // Names typed in the export dialog: clients of two initials, the ID and the initials that
    // could not be read, a negative ID and a client of the history; beside them the
    // program's own settings and sections that only look like a client's.
    const std::vector<std::string> first = DemoListRow(0);
    CWinApp* app = AfxGetApp();
    // Six names in five sections, as "07" holds two. The question must therefore say 6, where a
    // count of sections would give 5.
    const struct {
        const char* section;
        const char* entry;
        const char* value;
    } names[] = {
        {"07", "JD", "Jane Doe"}, {"07", "KL", "Kim Lee"}, {"123", "AB", "Al Brook"}, {"??", "??", "Unread"},
        {"-5", "XY", "Xavier Young"}, {first[COL_CLIENT_ID].c_str(), first[COL_INITIALS].c_str(), "Anna Marsh"},
    };
    for (const auto& name : names)
        app->WriteProfileString(name.section, name.entry, name.value);
    app->WriteProfileString("Export", "ClinicInfo", "Clinic of the Bay\r\nRoom 4");
    app->WriteProfileInt("Export", "ExportFormatIndex", 1);
    app->WriteProfileInt("Language", "LanguageIndex", 0);
    // Near misses: "7a" starts with a digit but is no number, and "Clinic" has an entry that looks
    // like initials. Both must survive.
    app->WriteProfileString("7a", "JD", "not a client's");
    app->WriteProfileString("Clinic", "AB", "nor this");
    const Profile before = StoredProfile(ProfileKey());
    Profile kept = before;
    // "07" comes up twice; erasing it again does nothing.
    for (const auto& name : names)
        kept.erase(name.section);
    // Guards the comparison below: a setting that the fixture or the program stores besides these
    // would show here first.
    ASSERT_EQ(kept.size(), 5u);  // Export, Language, Archive (its folder), 7a, Clinic
    ASSERT_EQ(kept.count("Archive"), 1u);

    OpenHistory();
    const std::string named = ClientCell(first) + " (Anna Marsh)";
    PickClient(named.c_str());
    const int nChosen = history->m_cbClient.GetCurSel();
    // Entry 0 is "All clients", so a greater index shows that a client is really chosen.
    ASSERT_GT(nChosen, 0);
    HMENU hMenu = ::GetSystemMenu(history->m_hWnd, FALSE);
    const int nLast = ::GetMenuItemCount(hMenu) - 1;
    EXPECT_EQ(::GetMenuItemID(hMenu, nLast), static_cast<UINT>(IDM_FORGET_CLIENT_NAMES));
    EXPECT_TRUE(::GetMenuState(hMenu, static_cast<UINT>(nLast - 1), MF_BYPOSITION) & MF_SEPARATOR);
    char text[64] = "";
    ::GetMenuStringA(hMenu, IDM_FORGET_CLIENT_NAMES, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Forget client names\x85");

    // The question counts the names, not the clients; No, its default, keeps them all.
    const std::string question =
        "6 client names will be forgotten: the names typed in the Export window are removed from this computer's "
        "settings for this Windows user.\n\nSessions, the archive and exported reports are not changed.\n\n"
        "Do you want to forget them?";
    prompts.answers = {IDNO};
    history->SendMessage(WM_SYSCOMMAND, IDM_FORGET_CLIENT_NAMES);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, question);
    EXPECT_EQ(prompts.messages[0].caption, "Forget client names");
    // MB_DEFBUTTON2 makes No the default, so pressing Enter by habit forgets nothing.
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(StoredProfile(ProfileKey()), before);
    EXPECT_EQ(history->m_cbClient.GetLBText(nChosen).str(), named);

    // Yes: the client sections go, nothing else; the client chosen is shown by its initials.
    prompts.answers = {IDYES};
    history->SendMessage(WM_SYSCOMMAND, IDM_FORGET_CLIENT_NAMES);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, question);
    // The snapshot records empty sections too, so the clients' sections must be removed
    // themselves, not just their entries.
    EXPECT_EQ(StoredProfile(ProfileKey()), kept);
    // The entry's text is replaced while its place and the selection stay, so the filter still
    // holds and the rows below are this client's alone.
    EXPECT_EQ(history->m_cbClient.GetCurSel(), nChosen);
    EXPECT_EQ(history->m_cbClient.GetLBText(nChosen).str(), ClientCell(first));
    const std::vector<std::string> clients = Column(HistoryColumn::Client);
    ASSERT_FALSE(clients.empty());
    EXPECT_EQ(std::set<std::string>(clients.begin(), clients.end()), std::set<std::string>{ClientCell(first)});

    // With none left it says so and changes nothing; one name is counted in the singular.
    history->SendMessage(WM_SYSCOMMAND, IDM_FORGET_CLIENT_NAMES);
    ASSERT_EQ(prompts.messages.size(), 3u);
    // With nothing to forget there is no question, only a message with an OK button, so no answer
    // is laid down for it.
    EXPECT_EQ(prompts.messages[2].text, "No client names are remembered on this computer for this Windows user.");
    EXPECT_EQ(prompts.messages[2].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(StoredProfile(ProfileKey()), kept);
    // One name is put back to reach the singular wording; answering No leaves it stored.
    app->WriteProfileString("07", "JD", "Jane Doe");
    prompts.answers = {IDNO};
    history->SendMessage(WM_SYSCOMMAND, IDM_FORGET_CLIENT_NAMES);
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[3].text,
              "1 client name will be forgotten: the name typed in the Export window is removed from this computer's "
              "settings for this Windows user.\n\nSessions, the archive and exported reports are not changed.\n\n"
              "Do you want to forget it?");
}

// Measures the controls in screen coordinates before and after one resize. SWP_NOMOVE keeps the
// window's top left corner in place, so any difference comes from the layout alone.
TEST_F(HistoryWindowTest, GrowsFromItsLeastSizeMovingItsControls) {
    OpenHistory();
    RECT window0, list0, chart0, button0;
    ::GetWindowRect(history->m_hWnd, &window0);
    ::GetWindowRect(history->m_lcSessions, &list0);
    ::GetWindowRect(history->m_chart, &chart0);
    ::GetWindowRect(history->m_btnReports, &button0);
    const int w = window0.right - window0.left, h = window0.bottom - window0.top;
    ::SetWindowPos(history->m_hWnd, nullptr, 0, 0, w + 200, h + 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT list1, chart1, button1;
    ::GetWindowRect(history->m_lcSessions, &list1);
    ::GetWindowRect(history->m_chart, &chart1);
    ::GetWindowRect(history->m_btnReports, &button1);
    // The list takes all 200 of the added width, while the added height of 100 is shared: 50 for
    // the list and 50 for the chart. The button keeps to the lower right corner and moves by the
    // full 200 and 100.
    EXPECT_EQ(list1.right - list1.left, list0.right - list0.left + 200);
    EXPECT_EQ(list1.bottom - list1.top, list0.bottom - list0.top + 50);
    EXPECT_EQ(chart1.bottom - chart1.top, chart0.bottom - chart0.top + 50);
    EXPECT_EQ(button1.left - button0.left, 200);
    EXPECT_EQ(button1.top - button0.top, 100);
    // Never smaller than it opened.
    MINMAXINFO limits{};
    // Sent directly to ask for the limits Windows would apply while the user drags the border; w
    // and h are still the size at opening, not the enlarged one.
    history->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, w);
    EXPECT_EQ(limits.ptMinTrackSize.y, h);
}
}  // namespace

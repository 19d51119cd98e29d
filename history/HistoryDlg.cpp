#include "history/HistoryDlg.h"

#include "archive/ArchiveFolder.h"
#include "archive/ArchiveFolderCommand.h"
#include "history/CopiedRows.h"
#include "history/HistoryExports.h"
#include "history/HistoryView.h"
#include "history/RememberedClientNames.h"
#include "history/SessionReportCommand.h"
#include "report/ExportDlg.h"
#include "res/resource.h"
#include "sessions/SessionTexts.h"
#include "sessionstore/msf/Win32Text.h"
#include "shell/AnsiText.h"
#include "shell/ClipboardText.h"
#include "shell/CommandMenu.h"
#include "shell/Language.h"
#include "shell/RememberedPlacement.h"
#include "shell/SafeFormat.h"

#include <oleauto.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
using history::HistoryColumn;
using history::kHistoryColumns;

// How a control follows the window's growth, in halves of it: its left, right, top and
// bottom edges move by 0, half or all of the width's (the height's) change. The filters'
// row keeps its place.
const struct {
    int id;
    int left, right, top, bottom;
} kLayout[] = {
    {IDC_HISTORY_LIST, 0, 2, 0, 1},    {IDC_HISTORY_CHART, 0, 2, 1, 2},   {IDC_HISTORY_COUNT, 0, 2, 2, 2},
    {IDC_HISTORY_NOTE, 0, 2, 2, 2},    {IDC_HISTORY_SUMMARY, 2, 2, 2, 2}, {IDC_HISTORY_PHASES, 2, 2, 2, 2},
    {IDC_HISTORY_PROGRESS, 2, 2, 2, 2},
    {IDC_HISTORY_REPORTS, 2, 2, 2, 2}, {IDC_HISTORY_FOLDER, 0, 2, 2, 2},   {IDC_HISTORY_FOLDER_BUTTON, 2, 2, 2, 2},
    {IDC_HISTORY_READING, 0, 2, 2, 2}, {IDC_HISTORY_STOP_READING, 2, 2, 2, 2},
};

// The rows measured for the columns' widths: enough to see the texts' lengths, few
// enough that a history of 100,000 sessions opens at once.
constexpr std::uint32_t kMeasuredRows = 200;
// What a report list leaves around a cell's text.
constexpr int kCellMargin = 14;

// The profile's section of the window's size and place.
constexpr const char* kPlacementSection = "HistoryWindow";

// No item selected or focused: only the items that are are changed, where -1 would visit
// every item of the list (Wine's list view does).
void ClearSelection(CListCtrl& list) {
    for (int nItem = list.GetNextItem(-1, LVNI_SELECTED); nItem >= 0; nItem = list.GetNextItem(nItem, LVNI_SELECTED))
        list.SetItemState(nItem, 0, LVIS_SELECTED);
    if (const int nItem = list.GetNextItem(-1, LVNI_FOCUSED); nItem >= 0)
        list.SetItemState(nItem, 0, LVIS_FOCUSED);
}

// Where the list's menu opens from the keyboard (screen coordinates): under the focused
// selected row's first cell, or at the list's corner; inside the list either way.
POINT KeyboardMenuPoint(const CListCtrl& list) {
    RECT rc{};
    rc.left = LVIR_BOUNDS;
    const int nItem = list.GetNextItem(-1, LVNI_FOCUSED | LVNI_SELECTED);
    if (nItem < 0 || !list.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc)))
        rc = {0, 0, 0, 0};
    RECT client{};
    list.GetClientRect(&client);
    POINT pt{std::clamp(rc.left + 8, client.left, client.right), std::clamp(rc.bottom, client.top, client.bottom)};
    ::ClientToScreen(list, &pt);
    return pt;
}

// The whole day of a picker's date as an OLE date; nothing when unchecked.
std::optional<double> PickedDay(const CDateTimeCtrl& picker) {
    SYSTEMTIME time{};
    if (picker.GetTime(time) != GDT_VALID)
        return std::nullopt;
    time.wHour = time.wMinute = time.wSecond = time.wMilliseconds = 0;
    double date = 0;
    if (!::SystemTimeToVariantTime(&time, &date))
        return std::nullopt;
    return std::floor(date);
}

// Shows the day of an OLE date in a picker, left unchecked: where a bound would start.
void ProposeDay(CDateTimeCtrl& picker, double date) {
    SYSTEMTIME time{};
    if (::VariantTimeToSystemTime(std::floor(date), &time))
        picker.SetTime(&time);
    picker.SetTime(nullptr);
}
}  // namespace

BEGIN_MESSAGE_MAP(CHistoryDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_CBN_SELCHANGE(IDC_HISTORY_CLIENT, &CHistoryDlg::OnFilterChanged)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_HISTORY_FROM, &CHistoryDlg::OnRangeChanged)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_HISTORY_TO, &CHistoryDlg::OnRangeChanged)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_HISTORY_LIST, &CHistoryDlg::OnGetDispInfo)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_HISTORY_LIST, &CHistoryDlg::OnColumnClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_HISTORY_LIST, &CHistoryDlg::OnItemChanged)
    ON_CONTROL(CHN_SELCHANGE, IDC_HISTORY_CHART, &CHistoryDlg::OnChartSelChange)
    ON_NOTIFY(NM_DBLCLK, IDC_HISTORY_LIST, &CHistoryDlg::OnListDoubleClick)
    ON_NOTIFY(LVN_KEYDOWN, IDC_HISTORY_LIST, &CHistoryDlg::OnListKeyDown)
    ON_MESSAGE(WM_CONTEXTMENU, &CHistoryDlg::OnContextMenu)
    ON_BN_CLICKED(IDC_HISTORY_SUMMARY, &CHistoryDlg::OnSummary)
    ON_BN_CLICKED(IDC_HISTORY_PHASES, &CHistoryDlg::OnPhaseStatistics)
    ON_BN_CLICKED(IDC_HISTORY_PROGRESS, &CHistoryDlg::OnProgressReport)
    ON_BN_CLICKED(IDC_HISTORY_REPORTS, &CHistoryDlg::OnSessionReports)
    ON_BN_CLICKED(IDC_HISTORY_FOLDER_BUTTON, &CHistoryDlg::OnArchiveFolder)
    ON_BN_CLICKED(IDC_HISTORY_STOP_READING, &CHistoryDlg::OnStopReading)
    ON_MESSAGE(WM_HISTORY_READ_PROGRESS, &CHistoryDlg::OnReadProgress)
    ON_MESSAGE(WM_HISTORY_READ_END, &CHistoryDlg::OnReadEnd)
    ON_MESSAGE(WM_SIZE, &CHistoryDlg::OnSize)
    ON_MESSAGE(WM_GETMINMAXINFO, &CHistoryDlg::OnGetMinMaxInfo)
    ON_MESSAGE(WM_DESTROY, &CHistoryDlg::OnDestroy)
END_MESSAGE_MAP()

CHistoryDlg::CHistoryDlg(HistorySources sources, CWnd* pParent, msf::FileOpener open)
    : CDialog(IDD_HISTORY, pParent), m_sources(std::move(sources)), m_open(std::move(open)) {
    // The template names the chart's class, which must be known before the dialog is made.
    static const bool bRegistered = RegisterProgressChartClass(AfxGetResourceHandle());
    (void)bRegistered;
}

void CHistoryDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HISTORY_CLIENT_LABEL, m_stClientLabel);
    DDX_Control(pDX, IDC_HISTORY_CLIENT, m_cbClient);
    DDX_Control(pDX, IDC_HISTORY_FROM_LABEL, m_stFromLabel);
    DDX_Control(pDX, IDC_HISTORY_FROM, m_dtFrom);
    DDX_Control(pDX, IDC_HISTORY_TO_LABEL, m_stToLabel);
    DDX_Control(pDX, IDC_HISTORY_TO, m_dtTo);
    DDX_Control(pDX, IDC_HISTORY_LIST, m_lcSessions);
    DDX_Control(pDX, IDC_HISTORY_CHART, m_chart);
    DDX_Control(pDX, IDC_HISTORY_COUNT, m_stCount);
    DDX_Control(pDX, IDC_HISTORY_NOTE, m_stNote);
    DDX_Control(pDX, IDC_HISTORY_SUMMARY, m_btnSummary);
    DDX_Control(pDX, IDC_HISTORY_PHASES, m_btnPhases);
    DDX_Control(pDX, IDC_HISTORY_PROGRESS, m_btnProgress);
    DDX_Control(pDX, IDC_HISTORY_REPORTS, m_btnReports);
    DDX_Control(pDX, IDC_HISTORY_FOLDER, m_stFolder);
    DDX_Control(pDX, IDC_HISTORY_FOLDER_BUTTON, m_btnFolder);
    DDX_Control(pDX, IDC_HISTORY_READING, m_stReading);
    DDX_Control(pDX, IDC_HISTORY_STOP_READING, m_btnStopReading);
}

BOOL CHistoryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    m_minTrack = {rc.right - rc.left, rc.bottom - rc.top};
    GetClientRect(&rc);
    m_initialClient = {rc.right - rc.left, rc.bottom - rc.top};
    for (const auto& control : kLayout) {
        RECT& at = m_initialRects.emplace_back();
        ::GetWindowRect(GetDlgItem(control.id), &at);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&at), 2);
    }

    if (HMENU hSysMenu = GetSystemMenu(FALSE)) {
        ::AppendMenuA(hSysMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(hSysMenu, MF_STRING, IDM_FORGET_CLIENT_NAMES, LoadLangString(IDS_FORGET_NAMES_ITEM));
    }
    RestoreWindowPlacement(m_hWnd, kPlacementSection, {m_minTrack.x, m_minTrack.y});
    SetTexts();
    m_lcSessions.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    SetColumns();
    ReadSources();
    return TRUE;
}

void CHistoryDlg::ReadSources() {
    m_table = {};
    RefillClients();
    ProposeDates();
    Relist();
    m_stFolder.SetWindowText(FormatChecked(LoadLangString(IDS_HISTORY_ARCHIVE_FOLDER), "s",
                                           static_cast<const char*>(m_sources.strFolder)));
    OnReadProgress(0, static_cast<LPARAM>(m_sources.files.size()));
    ShowReading(true);
    m_reading.Start(m_hWnd, m_sources.files, m_sources.archiveFiles, m_open);
}

void CHistoryDlg::ShowReading(bool bReading) {
    // The buttons would act on a part of the history, the filters list a part of it.
    for (CWnd* pControl : {static_cast<CWnd*>(&m_cbClient), static_cast<CWnd*>(&m_dtFrom), static_cast<CWnd*>(&m_dtTo),
                           static_cast<CWnd*>(&m_btnFolder)})
        pControl->EnableWindow(bReading ? FALSE : TRUE);
    if (bReading) {
        for (CButton* pButton : {&m_btnSummary, &m_btnPhases, &m_btnProgress, &m_btnReports})
            pButton->EnableWindow(FALSE);
        m_stNote.ShowWindow(SW_HIDE);
    } else if (::GetFocus() == m_btnStopReading.m_hWnd || !::GetFocus()) {
        // The focus leaves the button that hides, for the list, as the dialog moves it.
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_lcSessions.m_hWnd), TRUE);
    }
    m_btnStopReading.EnableWindow(bReading ? TRUE : FALSE);
    m_stReading.ShowWindow(bReading ? SW_SHOW : SW_HIDE);
    m_btnStopReading.ShowWindow(bReading ? SW_SHOW : SW_HIDE);
}

void CHistoryDlg::ShowNote() {
    // Each file named with its reason; the control cuts what does not fit with an ellipsis.
    CString strNote;
    if (m_table.cancelled)
        strNote = LoadLangString(IDS_HISTORY_READ_CANCELLED);
    if (!m_sources.strFolderError.IsEmpty()) {
        strNote += (strNote.IsEmpty() ? "" : " ") + FormatChecked(LoadLangString(IDS_HISTORY_FOLDER_UNREADABLE), "s",
                                                                  static_cast<const char*>(m_sources.strFolderError));
    } else if (!m_table.unreadable.empty()) {
        strNote += (strNote.IsEmpty() ? "" : " ") +
                   LoadLangCount(IDS_HISTORY_UNREADABLE_ONE, IDS_HISTORY_UNREADABLE_MANY, m_table.unreadable.size());
        for (std::size_t i = 0; i < m_table.unreadable.size(); ++i)
            strNote += (i ? "; " : " ") + CString(AnsiFileText(m_table.unreadable[i]).c_str());
    }
    m_stNote.SetWindowText(strNote);
    m_stNote.ShowWindow(strNote.IsEmpty() ? SW_HIDE : SW_SHOW);
}

void CHistoryDlg::OnStopReading() {
    m_reading.Cancel();
    // The reading ends at its next session; until then there is nothing more to stop.
    m_btnStopReading.EnableWindow(FALSE);
}

LRESULT CHistoryDlg::OnReadProgress(WPARAM wParam, LPARAM lParam) {
    m_stReading.SetWindowText(FormatChecked(LoadLangString(IDS_HISTORY_READING), "dd", static_cast<int>(wParam),
                                            static_cast<int>(lParam)));
    return 0;
}

LRESULT CHistoryDlg::OnReadEnd(WPARAM, LPARAM) {
    std::optional<history::HistoryTable> table;
    try {
        table = m_reading.Finish();
    } catch (...) {
        ShowReading(false);  // the window stays usable, empty, under the failure's message
        throw;
    }
    if (!table)
        return 0;  // a reading stopped since, or one read again after it
    m_table = std::move(*table);
    ReadClientNames();
    ShowNote();
    RefillClients();
    FitColumns();
    ProposeDates();
    Relist();
    ShowReading(false);
    return 0;
}

void CHistoryDlg::OnCancel() {
    m_reading.Stop();
    CDialog::OnCancel();
}

void CHistoryDlg::ReadClientNames() {
    for (history::Client& client : m_table.clients) {
        // The export dialog proposes the initials when it knows no name: that is none.
        const CString name = RememberedClientName(client.id.c_str(), client.initials.c_str());
        client.name = name == client.initials.c_str() ? std::string() : name.str();
    }
}

void CHistoryDlg::SetTexts() {
    SetWindowText(LoadLangString(IDS_HISTORY));
    m_stClientLabel.SetWindowText(LoadLangString(IDS_HISTORY_CLIENT_LABEL));
    m_stFromLabel.SetWindowText(LoadLangString(IDS_HISTORY_FROM_LABEL));
    m_stToLabel.SetWindowText(LoadLangString(IDS_HISTORY_TO_LABEL));
    m_btnSummary.SetWindowText(LoadLangString(IDS_HISTORY_SUMMARY_BUTTON));
    m_btnPhases.SetWindowText(LoadLangString(IDS_EXPORT_PHASES));
    m_btnProgress.SetWindowText(LoadLangString(IDS_HISTORY_PROGRESS_BUTTON));
    m_btnReports.SetWindowText(LoadLangString(IDS_HISTORY_REPORTS_BUTTON));
    m_btnFolder.SetWindowText(LoadLangString(IDS_HISTORY_FOLDER_BUTTON));
    m_btnStopReading.SetWindowText(LoadLangString(IDS_HISTORY_STOP_READING));
}

// "All clients", then each client's cell in the table's order of clients.
void CHistoryDlg::FillClients() {
    m_cbClient.AddString(LoadLangString(IDS_ALL_CLIENTS));
    for (const history::Client& client : m_table.clients)
        m_cbClient.AddString(history::ClientCell(client).c_str());
    m_cbClient.SetCurSel(0);
}

void CHistoryDlg::RefillClients() {
    const int nClient = m_cbClient.GetCurSel();
    m_cbClient.ResetContent();
    FillClients();
    m_cbClient.SetCurSel(nClient >= 0 && nClient < m_cbClient.GetCount() ? nClient : 0);
}

// The columns as wide as their headings, until the rows are read.
void CHistoryDlg::SetColumns() {
    const std::vector<std::string> headings = HistoryHeadings();
    for (std::size_t c = 0; c < kHistoryColumns; ++c) {
        const auto column = static_cast<HistoryColumn>(c);
        const bool bText = column == HistoryColumn::Client || column == HistoryColumn::Type || column == HistoryColumn::Script;
        m_lcSessions.InsertColumn(static_cast<int>(c), headings[c].c_str(), bText ? LVCFMT_LEFT : LVCFMT_RIGHT,
                                  m_lcSessions.GetStringWidth(headings[c].c_str()) + kCellMargin);
    }
}

void CHistoryDlg::FitColumns() {
    const std::vector<std::string> headings = HistoryHeadings();
    const std::uint32_t nMeasured = std::min<std::uint32_t>(static_cast<std::uint32_t>(m_table.rows.size()), kMeasuredRows);
    for (std::size_t c = 0; c < kHistoryColumns; ++c) {
        const auto column = static_cast<HistoryColumn>(c);
        int nWidth = m_lcSessions.GetStringWidth(headings[c].c_str());
        for (std::uint32_t r = 0; r < nMeasured; ++r)
            nWidth = std::max(nWidth, m_lcSessions.GetStringWidth(history::CellText(m_table, m_table.rows[r], column).c_str()));
        if (column == HistoryColumn::Client)
            for (int i = 1; i < m_cbClient.GetCount(); ++i)
                nWidth = std::max(nWidth, m_lcSessions.GetStringWidth(m_cbClient.GetLBText(i)));
        m_lcSessions.SetColumnWidth(static_cast<int>(c), nWidth + kCellMargin);
    }
}

// The pickers start unchecked (no bound) at the first and the last session's day.
void CHistoryDlg::ProposeDates() {
    std::optional<double> first, last;
    for (const history::HistoryRow& row : m_table.rows) {
        if (std::isnan(row.start))
            continue;
        first = std::min(first.value_or(row.start), row.start);
        last = std::max(last.value_or(row.start), row.start);
    }
    if (first) {
        ProposeDay(m_dtFrom, *first);
        ProposeDay(m_dtTo, *last);
    } else {
        m_dtFrom.SetTime(nullptr);
        m_dtTo.SetTime(nullptr);
    }
}

history::HistoryFilter CHistoryDlg::Filter() const {
    history::HistoryFilter filter;
    const int nClient = m_cbClient.GetCurSel();
    if (nClient > 0)
        filter.client = static_cast<std::uint32_t>(nClient - 1);
    filter.firstDay = PickedDay(m_dtFrom);
    filter.lastDay = PickedDay(m_dtTo);
    return filter;
}

void CHistoryDlg::Relist() {
    const std::optional<std::uint32_t> selected = SelectedRow();
    m_bSettingSelection = true;
    const history::HistoryFilter filter = Filter();
    m_listed = history::FilterRows(m_table, filter);
    history::SortRows(m_table, m_listed, m_sortColumn, m_bAscending);
    ClearSelection(m_lcSessions);
    m_lcSessions.SetItemCountEx(static_cast<int>(m_listed.size()));
    m_stCount.SetWindowText(LoadLangCount(IDS_HISTORY_COUNT_ONE, IDS_HISTORY_COUNT_MANY, m_listed.size()));
    // The chart's points go before the new ones are made: two charts of a large history
    // would not fit the memory of one.
    m_chart.SetData({});
    m_chart.SetData(HistoryChart(m_table, m_listed, filter.client));
    const BOOL bAny = m_listed.empty() ? FALSE : TRUE;
    m_btnSummary.EnableWindow(bAny);
    m_btnPhases.EnableWindow(bAny);
    m_btnProgress.EnableWindow(bAny);
    m_btnReports.EnableWindow(bAny);
    ShowListed(selected);
}

// The same rows in another order: the chart, which shows them by date, stays as it is.
void CHistoryDlg::Resort() {
    const std::optional<std::uint32_t> selected = SelectedRow();
    m_bSettingSelection = true;
    history::SortRows(m_table, m_listed, m_sortColumn, m_bAscending);
    ClearSelection(m_lcSessions);
    ShowListed(selected);
}

void CHistoryDlg::ShowListed(std::optional<std::uint32_t> selected) {
    ShowSortArrow();
    SelectRow(selected);
    m_bSettingSelection = false;
    ::InvalidateRect(m_lcSessions, nullptr, TRUE);
}

void CHistoryDlg::ShowSortArrow() {
    HWND hHeader = m_lcSessions.GetHeaderCtrl();
    for (std::size_t c = 0; c < kHistoryColumns; ++c) {
        HDITEMA item{};
        item.mask = HDI_FORMAT;
        ::SendMessageA(hHeader, HDM_GETITEMA, c, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (static_cast<HistoryColumn>(c) == m_sortColumn)
            item.fmt |= m_bAscending ? HDF_SORTUP : HDF_SORTDOWN;
        ::SendMessageA(hHeader, HDM_SETITEMA, c, reinterpret_cast<LPARAM>(&item));
    }
}

std::optional<std::uint32_t> CHistoryDlg::SelectedRow() const {
    int nItem = m_lcSessions.GetNextItem(-1, LVNI_FOCUSED);
    if (nItem < 0 || !(m_lcSessions.GetItemState(nItem, LVIS_SELECTED) & LVIS_SELECTED))
        nItem = m_lcSessions.GetNextItem(-1, LVNI_SELECTED);
    if (nItem < 0 || static_cast<std::size_t>(nItem) >= m_listed.size())
        return std::nullopt;
    return m_listed[static_cast<std::size_t>(nItem)];
}

std::vector<std::uint32_t> CHistoryDlg::SelectedRows() const {
    std::vector<std::uint32_t> rows;
    for (int nItem = m_lcSessions.GetNextItem(-1, LVNI_SELECTED);
         nItem >= 0 && static_cast<std::size_t>(nItem) < m_listed.size();
         nItem = m_lcSessions.GetNextItem(nItem, LVNI_SELECTED))
        rows.push_back(m_listed[static_cast<std::size_t>(nItem)]);
    return rows;
}

// Selects the row's item (none when it is not listed) and shows it; the chart follows.
void CHistoryDlg::SelectRow(std::optional<std::uint32_t> row) {
    const auto found = row ? std::find(m_listed.begin(), m_listed.end(), *row) : m_listed.end();
    ClearSelection(m_lcSessions);
    if (found == m_listed.end()) {
        m_chart.Select(std::nullopt);
        return;
    }
    const int nItem = static_cast<int>(found - m_listed.begin());
    m_lcSessions.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_lcSessions.EnsureVisible(nItem, FALSE);
    m_chart.Select(*row);
}

void CHistoryDlg::OnFilterChanged() { Relist(); }

void CHistoryDlg::OnRangeChanged(NMHDR*, LRESULT* pResult) {
    Relist();
    *pResult = 0;
}

void CHistoryDlg::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* pInfo = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    LVITEMA& item = pInfo->item;
    *pResult = 0;
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= m_listed.size() ||
        item.iSubItem < 0 || static_cast<std::size_t>(item.iSubItem) >= kHistoryColumns || item.cchTextMax <= 0)
        return;
    const std::string text = history::CellText(m_table, m_table.rows[m_listed[static_cast<std::size_t>(item.iItem)]],
                                               static_cast<HistoryColumn>(item.iSubItem));
    ::lstrcpynA(item.pszText, text.c_str(), item.cchTextMax);
}

// A heading sorts by its column; the same one again reverses the order.
void CHistoryDlg::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto column = static_cast<HistoryColumn>(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    m_bAscending = column == m_sortColumn ? !m_bAscending : true;
    m_sortColumn = column;
    Resort();
    *pResult = 0;
}

void CHistoryDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pChange = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    *pResult = 0;
    if (m_bSettingSelection || !(pChange->uChanged & LVIF_STATE) || !((pChange->uNewState ^ pChange->uOldState) & LVIS_SELECTED))
        return;
    m_chart.Select(SelectedRow());
}

void CHistoryDlg::OnChartSelChange() {
    m_bSettingSelection = true;
    SelectRow(m_chart.Selected());
    m_bSettingSelection = false;
}

// A double-click on a row exports its report; elsewhere it does nothing.
void CHistoryDlg::OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const int nItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    *pResult = 0;
    if (nItem >= 0 && static_cast<std::size_t>(nItem) < m_listed.size())
        ExportSessionReport(*this, m_table, m_listed[static_cast<std::size_t>(nItem)]);
}

void CHistoryDlg::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    if (reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey == 'C' && ::GetKeyState(VK_CONTROL) < 0)
        OnCopy();
}

LRESULT CHistoryDlg::OnContextMenu(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(wParam) != m_lcSessions.m_hWnd)
        return Default();
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1)
        pt = KeyboardMenuPoint(m_lcSessions);
    const bool bSelected = SelectedRow().has_value();
    const CString strExport = LoadLangString(IDS_HISTORY_EXPORT_REPORT_ITEM), strCopy = LoadLangString(IDS_HISTORY_COPY_ITEM);
    // In bold: what a double-click does.
    const UINT nCommand = TrackCommandMenu(
        m_hWnd, pt, {{IDM_HISTORY_EXPORT_REPORT, strExport, bSelected}, {IDM_HISTORY_COPY, strCopy, bSelected}},
        IDM_HISTORY_EXPORT_REPORT);
    if (nCommand == IDM_HISTORY_EXPORT_REPORT)
        OnExportReport();
    else if (nCommand == IDM_HISTORY_COPY)
        OnCopy();
    return 0;
}

void CHistoryDlg::OnExportReport() {
    if (const std::optional<std::uint32_t> row = SelectedRow())
        ExportSessionReport(*this, m_table, *row);
}

void CHistoryDlg::OnCopy() {
    const std::vector<std::uint32_t> rows = SelectedRows();
    if (rows.empty())
        return;
    const DWORD nError = CopyTextToClipboard(m_hWnd, history::TabSeparatedRows(m_table, rows, HistoryHeadings()));
    if (nError != ERROR_SUCCESS)
        MessageBox(FormatChecked(LoadLangString(IDS_HISTORY_COPY_FAILED), "s", msf::SystemMessage(nError).c_str()),
                   LoadLangString(IDS_HISTORY), MB_OK | MB_ICONERROR);
}

HistoryListing CHistoryDlg::Listing() const {
    return {m_table, m_listed, Filter(), m_open};
}

void CHistoryDlg::OnSummary() { ExportSummary(*this, Listing()); }
void CHistoryDlg::OnPhaseStatistics() { ExportPhaseStatistics(*this, Listing()); }

void CHistoryDlg::OnProgressReport() { ExportProgressReport(*this, Listing()); }

void CHistoryDlg::OnSessionReports() { ExportSessionReports(*this, Listing()); }

void CHistoryDlg::OnArchiveFolder() {
    if (!ChangeArchiveFolder(*this))
        return;
    // The open card, when the history reads one besides the archive, is read again with the
    // new folder's files; the client chosen stays chosen.
    const bool bOpenFile = m_sources.files.size() > m_sources.archiveFiles;
    m_sources = HistoryFiles(bOpenFile ? AnsiText(m_sources.files.back()) : CString());
    ReadSources();
}

void CHistoryDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_FORGET_CLIENT_NAMES)
        OnForgetClientNames();
    else
        CDialog::OnSysCommand(nID, lParam);
}

void CHistoryDlg::OnForgetClientNames() {
    const CString strCaption = LoadLangString(IDS_FORGET_NAMES_TITLE);
    const std::size_t nNames = CountRememberedClientNames();
    if (nNames == 0) {
        MessageBox(LoadLangString(IDS_NO_CLIENT_NAMES), strCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (MessageBox(LoadLangCount(IDS_FORGET_NAMES_ONE, IDS_FORGET_NAMES_MANY, nNames), strCaption,
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    const LONG rc = ForgetRememberedClientNames();
    // What the profile still holds is shown, should a name have stayed.
    ReadClientNames();
    RefillClients();
    Relist();
    if (rc != ERROR_SUCCESS)
        MessageBox(FormatChecked(LoadLangString(IDS_FORGET_NAMES_FAILED), "s",
                                 msf::SystemMessage(static_cast<DWORD>(rc)).c_str()),
                   strCaption, MB_OK | MB_ICONERROR);
}

LRESULT CHistoryDlg::OnSize(WPARAM wParam, LPARAM lParam) {
    if (wParam == SIZE_MINIMIZED || m_initialRects.empty())
        return 0;
    const int dx = LOWORD(lParam) - m_initialClient.cx;
    const int dy = HIWORD(lParam) - m_initialClient.cy;
    HDWP hdwp = ::BeginDeferWindowPos(static_cast<int>(m_initialRects.size()));
    for (std::size_t i = 0; i < m_initialRects.size() && hdwp; ++i) {
        const RECT& at = m_initialRects[i];
        const auto& rule = kLayout[i];
        const int left = at.left + dx * rule.left / 2, right = at.right + dx * rule.right / 2;
        const int top = at.top + dy * rule.top / 2, bottom = at.bottom + dy * rule.bottom / 2;
        hdwp = ::DeferWindowPos(hdwp, GetDlgItem(rule.id), nullptr, left, top, right - left,
                                bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

LRESULT CHistoryDlg::OnDestroy(WPARAM, LPARAM) {
    SaveWindowPlacement(m_hWnd, kPlacementSection);
    return 0;
}

// Never smaller than the template's size, which every language's texts fit.
LRESULT CHistoryDlg::OnGetMinMaxInfo(WPARAM, LPARAM lParam) {
    if (m_minTrack.x > 0)
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = m_minTrack;
    return 0;
}

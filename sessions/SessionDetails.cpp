// The details view of the selected session: its title, script settings, the statistics of
// each recorded channel, and the report fragments built from the same reads. The reads
// fill plain records (DetailTables.h), from which the rows and fragments are built.
#include "report/ReportLayout.h"
#include "report/ReportTexts.h"
#include "res/resource.h"
#include "sessions/DetailReads.h"
#include "sessions/DetailTables.h"
#include "sessions/RedrawOff.h"
#include "sessions/SessionTextIds.h"
#include "sessions/SessionTexts.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"
#include "shell/SessionListColumns.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {
using details::CHANNEL_A;
using details::CHANNEL_B;
using details::CHANNELS;
using details::ChannelsShown;
using details::DetailTables;

// The selected session's values as the store answers them; a read it refuses is no value,
// which ends what the core's reads are reading (details::ReadPhases, ReadOpenSession).
class StoreValues : public details::SessionValues {
public:
    std::optional<std::int32_t> Int(std::int32_t id, std::int32_t index) const override {
        try {
            return static_cast<std::int32_t>(g_pSessionMgr->GetIntValue(id, index));
        } catch (const _com_error&) {
            return std::nullopt;
        }
    }
    std::optional<float> Real(std::int32_t id, std::int32_t index) const override {
        try {
            return g_pSessionMgr->GetRealValue(id, index);
        } catch (const _com_error&) {
            return std::nullopt;
        }
    }
    std::size_t PropertyCount() const override {
        try {
            return g_pSessionMgr->GetSessionInfo().PropertyCount;
        } catch (const _com_error&) {
            return 0;
        }
    }
};

}  // namespace

details::DetailTexts LoadDetailTexts(const report::ReportTexts& reportTexts) {
    return core_texts::DetailTextsOf(LangText, reportTexts);
}

namespace {

// ---- The view --------------------------------------------------------------------------

// Nothing of the details shown, the export button greyed.
void HideDetails(CCFUtilityDlg& dlg) {
    dlg.m_stScriptLabel.ShowWindow(SW_HIDE);
    dlg.m_lcScript.ShowWindow(SW_HIDE);
    dlg.m_stSessionTitle.ShowWindow(SW_HIDE);
    dlg.m_lcChannelA.ShowWindow(SW_HIDE);
    dlg.m_lcChannelB.ShowWindow(SW_HIDE);
    dlg.m_btnExport.EnableWindow(FALSE);
    dlg.m_stChannelALabel.ShowWindow(SW_HIDE);
    dlg.m_stChannelBLabel.ShowWindow(SW_HIDE);
    dlg.m_stInstructions.ShowWindow(SW_HIDE);
}

std::array<CListCtrl*, CHANNELS> ChannelLists(CCFUtilityDlg& dlg) { return {&dlg.m_lcChannelA, &dlg.m_lcChannelB}; }

// The title, and the session list's cells of the session's row that the report takes.
void ShowTitleAndTakeRow(CCFUtilityDlg& dlg, int nSession, const report::ReportTexts& texts) {
    const int row = nSession - 1;
    const CListCtrl& list = dlg.m_lcSessions;
    const CString strScriptCell = list.GetItemText(row, COL_SCRIPT);
    dlg.m_stSessionTitle.ShowWindow(SW_SHOW);
    dlg.m_stSessionTitle.SetWindowText(FormatChecked(LoadLangString(IDS_SESSION_TITLE), "ds", nSession,
                                                     static_cast<const char*>(strScriptCell)));
    dlg.m_strRptDescription = report::DescriptionLine(texts, list.GetItemText(row, COL_TYPE).str(), strScriptCell.str());
    dlg.m_strRptDateTime = list.GetItemText(row, COL_DATE);
    dlg.m_strRptDuration = list.GetItemText(row, COL_DURATION);
    dlg.m_strRptInitials = list.GetItemText(row, COL_INITIALS);
    dlg.m_strRptClientId = list.GetItemText(row, COL_CLIENT_ID);
    dlg.m_strRptSessionNumber = list.GetItemText(row, COL_NUMBER);
}

// The script list and label, the lists and labels of the recorded channels, the instructions.
void ShowDetailControls(CCFUtilityDlg& dlg, const ChannelsShown& channels) {
    dlg.m_stScriptLabel.ShowWindow(SW_SHOW);
    dlg.m_lcScript.ShowWindow(SW_SHOW);
    const auto lists = ChannelLists(dlg);
    for (std::size_t ch = 0; ch < CHANNELS; ++ch) {
        if (channels[ch])
            lists[ch]->ShowWindow(SW_SHOW);
    }
    CStatic* labels[CHANNELS] = {&dlg.m_stChannelALabel, &dlg.m_stChannelBLabel};
    for (std::size_t ch = 0; ch < CHANNELS; ++ch) {
        if (channels[ch])
            labels[ch]->ShowWindow(SW_SHOW);
    }
    dlg.m_stInstructions.ShowWindow(SW_SHOW);
}

// The list's client width as it is without a vertical scroll bar: its window width less
// its borders. The rows of the session shown before are still in the list, and with
// drawing off the list keeps their scroll bar after they go.
int WidthWithoutScrollBar(const CListCtrl& list) {
    RECT rcWindow, rcBorders{};
    ::GetWindowRect(list, &rcWindow);
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(list, GWL_STYLE)) & ~(WS_VSCROLL | WS_HSCROLL);
    ::AdjustWindowRectEx(&rcBorders, style, FALSE, static_cast<DWORD>(::GetWindowLongA(list, GWL_EXSTYLE)));
    return (rcWindow.right - rcWindow.left) - (rcBorders.right - rcBorders.left);
}

// Empties the list and gives it nColumns columns: the number column, then the headings
// (the first with its suffix) in their formats and widths.
void SetupList(CListCtrl& list, int nOldColumns, const UINT* pHeadings, const int* pFormats, const std::int32_t* pWidths,
               int nColumns, const char* pszFirstSuffix) {
    list.DeleteAllItems();
    for (int c = nOldColumns - 1; c >= 0; --c)
        list.DeleteColumn(c);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, "", LVCFMT_CENTER, pWidths[0]);
    for (int c = 1; c < nColumns; ++c) {
        CString heading = LoadLangString(pHeadings[c - 1]);
        if (c == 1)
            heading += pszFirstSuffix;
        list.InsertColumn(c, heading, pFormats[c - 1], pWidths[c]);
    }
}

// The script list's columns, and the recorded channels' (an open session's without S.Dev).
void SetupDetailLists(CCFUtilityDlg& dlg, const ChannelsShown& channels, bool bScriptSession) {
    const int w = SessionListSharedWidth(WidthWithoutScrollBar(dlg.m_lcScript));
    static constexpr UINT kScriptHeadings[] = {IDS_ACTIVITY, IDS_NB_OF_SETS, IDS_PHASE_DURATION};
    static constexpr int kScriptFormats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_CENTER};
    SetupList(dlg.m_lcScript, SCRIPT_LIST_COLUMNS, kScriptHeadings, kScriptFormats, ScriptListColumnWidths(w).data(),
              SCRIPT_LIST_COLUMNS, "");
    static constexpr UINT kChannelHeadings[] = {IDS_ACTIVITY, IDS_MIN, IDS_MAX, IDS_MEAN, IDS_SDEV};
    static constexpr int kChannelFormats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER};
    const auto channelWidths = ChannelListColumnWidths(w);
    const auto lists = ChannelLists(dlg);
    for (std::size_t ch : {CHANNEL_B, CHANNEL_A}) {
        if (channels[ch])
            SetupList(*lists[ch], CHANNEL_LIST_COLUMNS, kChannelHeadings, kChannelFormats, channelWidths.data(),
                      bScriptSession ? CHANNEL_LIST_COLUMNS : CHANNEL_LIST_COLUMNS - 1, " (uV)");
    }
}

void AppendRows(CListCtrl& list, const std::vector<details::Row>& rows) {
    for (const details::Row& cells : rows) {
        const int row = list.InsertItem(list.GetItemCount(), cells[0].c_str());
        for (std::size_t col = 1; col < cells.size(); ++col)
            list.SetItemText(row, static_cast<int>(col), cells[col].c_str());
    }
}

// The rows into the lists, the fragments into the window's report texts.
void ShowTables(CCFUtilityDlg& dlg, const DetailTables& tables) {
    AppendRows(dlg.m_lcScript, tables.script);
    const auto lists = ChannelLists(dlg);
    for (std::size_t ch = 0; ch < CHANNELS; ++ch)
        AppendRows(*lists[ch], tables.channels[ch]);
    using details::LayoutIndex;
    using report::Layout;
    CString* sequence[] = {&dlg.m_strRptSequenceText, &dlg.m_strRptSequenceCsv, &dlg.m_strRptSequenceHtml};
    CString* channel[CHANNELS][3] = {{&dlg.m_strRptChannelAText, &dlg.m_strRptChannelACsv, &dlg.m_strRptChannelAHtml},
                                     {&dlg.m_strRptChannelBText, &dlg.m_strRptChannelBCsv, &dlg.m_strRptChannelBHtml}};
    for (Layout layout : {Layout::Text, Layout::Csv, Layout::Html}) {
        const std::size_t l = LayoutIndex(layout);
        *sequence[l] = tables.sequence[l];
        for (std::size_t ch = 0; ch < CHANNELS; ++ch)
            *channel[ch][l] = tables.channelFragments[ch][l];
    }
}

// An open session (no phases): the script list and label hidden again, the statistics read.
DetailTables OpenSessionDetails(CCFUtilityDlg& dlg, const ChannelsShown& channels,
                                const details::DetailTexts& texts) {
    dlg.m_lcScript.ShowWindow(SW_HIDE);
    dlg.m_stScriptLabel.ShowWindow(SW_HIDE);
    return details::OpenSessionTables(details::ReadOpenSession(StoreValues(), channels), channels, texts);
}
}  // namespace

void CCFUtilityDlg::ShowSessionDetails(int nSession) {
    HideDetails(*this);
    if (nSession <= 0)
        return;

    const int row = nSession - 1;
    long nMask = 0;
    try {
        g_pSessionMgr->SelectSession(row);
        nMask = g_pSessionMgr->GetChannelMask();
        if (row >= g_pSessionMgr->GetSessionCount())
            return;
        g_pSessionMgr->SelectSession(row);
    } catch (const _com_error&) {
        return;
    }
    const ChannelsShown channels = {(nMask & 1) != 0, (nMask & 2) != 0};

    const report::ReportTexts texts = report::LoadReportTexts();
    ShowTitleAndTakeRow(*this, nSession, texts);

    long nPhases = 0;
    try {
        if (g_pSessionMgr->GetIntValue(SMP_SESSION_TYPE, 0) != SESSION_EMG_BIOFEEDBACK)
            return;
        nPhases = g_pSessionMgr->GetIntValue(SMP_PHASE_COUNT, 0);
    } catch (const _com_error&) {
        return;
    }
    const bool bScriptSession = nPhases != 0;

    ShowDetailControls(*this, channels);
    // The shown lists take their rows with drawing off: a shown list view repaints on
    // every change. The script list is hidden again for an open session.
    std::optional<RedrawOff> redrawOff[1 + CHANNELS];
    if (bScriptSession)
        redrawOff[0].emplace(m_lcScript);
    const auto lists = ChannelLists(*this);
    for (std::size_t ch = 0; ch < CHANNELS; ++ch) {
        if (channels[ch])
            redrawOff[1 + ch].emplace(*lists[ch]);
    }
    SetupDetailLists(*this, channels, bScriptSession);

    const details::DetailTexts detailTexts = LoadDetailTexts(texts);
    const DetailTables tables = bScriptSession
                                    ? details::ScriptSessionTables(
                                          details::ReadPhases(StoreValues(), static_cast<std::int32_t>(nPhases), channels),
                                          channels, detailTexts)
                                    : OpenSessionDetails(*this, channels, detailTexts);
    ShowTables(*this, tables);
    m_btnExport.EnableWindow(TRUE);
}

// The details view of the selected session: its title, script settings, the statistics of
// each recorded channel, and the report fragments built from the same reads.
#include "report/ReportLayout.h"
#include "res/resource.h"
#include "sessions/DetailFormats.h"
#include "sessions/RedrawOff.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"
#include "shell/SessionListColumns.h"

#include <array>
#include <optional>

namespace {
using report::Layout;
constexpr Layout kLayouts[] = {Layout::Text, Layout::Csv, Layout::Html};

enum { CHANNEL_A = 0, CHANNEL_B = 1, CHANNELS = 2 };
const CString kOneSet("1");  // the sets of a phase done once
// More phases than any script has: the bound when the store gives no property count, and
// the most phases read whatever count it gives.
constexpr long kMaxPhases = 1000;

UINT PhaseName(long nKind) {
    switch (nKind) {
    case PHASE_PRE_BASELINE: return IDS_PRE_BASELINE;
    case PHASE_FAST_FLICKS: return IDS_FAST_FLICKS;
    case PHASE_WORK_REST: return IDS_WORK_REST;
    case PHASE_ENDURANCE: return IDS_ENDURANCE;
    case PHASE_POST_BASELINE: return IDS_POST_BASELINE;
    default: return 0;
    }
}

// The four statistic texts of one record: min, max, mean, standard deviation.
using Record = std::array<CString, 4>;

// The three layouts of one fragment, as members of the window.
struct Fragments {
    CString& text;
    CString& csv;
    CString& html;
    CString& operator[](Layout layout) { return layout == Layout::Text ? text : layout == Layout::Csv ? csv : html; }
    void Clear() { text.Empty(), csv.Empty(), html.Empty(); }
};

// Reads the statistics record at the cursor, each value formatted as it arrives; the
// cursor moves once the whole record is read.
void ReadRecord(Record& record, long& nCursor, int nValues, bool bOneDecimalMin = false) {
    static constexpr long kStats[] = {SMP_STAT_MIN, SMP_STAT_MAX, SMP_STAT_MEAN, SMP_STAT_SDEV};
    for (int k = 0; k < nValues; ++k) {
        const float v = g_pSessionMgr->GetRealValue(kStats[k], nCursor);
        record[static_cast<size_t>(k)] = k == 0 && bOneDecimalMin ? FormatStatisticOneDecimal(v) : FormatStatistic(v);
    }
    ++nCursor;
}

// The most phases the selected session can hold: each phase has at least its kind
// property, so no more than the session's properties, and never more than kMaxPhases.
long PhaseBound() {
    ULONG nProperties = 0;
    try {
        nProperties = g_pSessionMgr->GetSessionInfo().PropertyCount;
    } catch (const _com_error&) {
    }
    return nProperties != 0 && nProperties < kMaxPhases ? static_cast<long>(nProperties) : kMaxPhases;
}

// One phase of the script: every text starts as the placeholder of a failed read and
// every statistic as 0.0.
struct Phase {
    explicit Phase(const CString& strError) : name(strError), sets(strError), duration(strError) {
        for (auto& channelRecords : records)
            for (Record& r : channelRecords)
                r.fill("0.0");
    }
    long nKind = 0;
    CString name, sets, duration;
    Record records[CHANNELS][2];  // a work/rest phase's work and rest records, else the first only
};

// Reads phase i at the cursors of the period durations (d) and of the statistics records (j).
void ReadPhase(Phase& phase, long i, long& d, long& j, const bool (&bChannel)[CHANNELS]) {
    try {
        phase.nKind = g_pSessionMgr->GetIntValue(SMP_PHASE_KIND, i);
        if (UINT nName = PhaseName(phase.nKind))
            phase.name = LoadLangString(nName);
        if (phase.nKind == PHASE_WORK_REST) {
            const long nWork = g_pSessionMgr->GetIntValue(SMP_PERIOD_DURATION, d);
            phase.duration = FormatWorkRest(nWork, g_pSessionMgr->GetIntValue(SMP_PERIOD_DURATION, d + 1));
            phase.sets.Format("%d", static_cast<int>(g_pSessionMgr->GetIntValue(SMP_PHASE_SETS, i)));
            for (int ch = 0; ch < CHANNELS; ++ch) {
                if (bChannel[ch]) {
                    ReadRecord(phase.records[ch][0], j, 4);
                    ReadRecord(phase.records[ch][1], j, 4);
                }
            }
            d += 2;
        } else if (PhaseName(phase.nKind)) {
            phase.duration = FormatPeriod(g_pSessionMgr->GetIntValue(SMP_PERIOD_DURATION, d));
            if (phase.nKind == PHASE_FAST_FLICKS)
                phase.sets.Format("%d", static_cast<int>(g_pSessionMgr->GetIntValue(SMP_PHASE_SETS, i)));
            else
                phase.sets = kOneSet;
            d += 1;
            for (int ch = 0; ch < CHANNELS; ++ch) {
                if (bChannel[ch])
                    ReadRecord(phase.records[ch][0], j, 4);
            }
        }
    } catch (const _com_error&) {
        // The phase keeps what was read; the cursors stay where they reached.
    }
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

void SetupList(CListCtrl& list, int nOldColumns, const UINT* pHeadings, const int* pFormats, const int* pShares,
               int nDivisor, int nColumns, int w, const char* pszFirstSuffix) {
    list.DeleteAllItems();
    for (int c = nOldColumns - 1; c >= 0; --c)
        list.DeleteColumn(c);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, "", LVCFMT_CENTER, 20);
    for (int c = 1; c < nColumns; ++c) {
        CString heading = LoadLangString(pHeadings[c - 1]);
        if (c == 1)
            heading += pszFirstSuffix;
        list.InsertColumn(c, heading, pFormats[c - 1], w * pShares[c - 1] / nDivisor);
    }
}

void AppendRow(CListCtrl& list, const CString& item, std::initializer_list<CString> cells) {
    const int row = list.InsertItem(list.GetItemCount(), item);
    int col = 1;
    for (const CString& cell : cells)
        list.SetItemText(row, col++, cell);
}
}  // namespace

void CCFUtilityDlg::ShowSessionDetails(int nSession) {
    m_stScriptLabel.ShowWindow(SW_HIDE);
    m_lcScript.ShowWindow(SW_HIDE);
    m_stSessionTitle.ShowWindow(SW_HIDE);
    m_lcChannelA.ShowWindow(SW_HIDE);
    m_lcChannelB.ShowWindow(SW_HIDE);
    m_btnExport.EnableWindow(FALSE);
    m_stChannelALabel.ShowWindow(SW_HIDE);
    m_stChannelBLabel.ShowWindow(SW_HIDE);
    m_stInstructions.ShowWindow(SW_HIDE);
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
    const bool bChannel[CHANNELS] = {(nMask & 1) != 0, (nMask & 2) != 0};

    const CString strScriptCell = m_lcSessions.GetItemText(row, 6);
    m_stSessionTitle.ShowWindow(SW_SHOW);
    m_stSessionTitle.SetWindowText(FormatChecked(LoadLangString(IDS_SESSION_TITLE), "ds", nSession,
                                                 static_cast<const char*>(strScriptCell)));
    const report::ReportTexts texts = report::LoadReportTexts();
    m_strRptDescription = report::DescriptionLine(texts, m_lcSessions.GetItemText(row, 5), strScriptCell);
    m_strRptDateTime = m_lcSessions.GetItemText(row, 1);
    m_strRptDuration = m_lcSessions.GetItemText(row, 2);
    m_strRptInitials = m_lcSessions.GetItemText(row, 3);
    m_strRptClientId = m_lcSessions.GetItemText(row, 4);
    m_strRptSessionNumber = m_lcSessions.GetItemText(row, 0);

    long nPhases = 0;
    try {
        if (g_pSessionMgr->GetIntValue(SMP_SESSION_TYPE, 0) != 2)
            return;
        nPhases = g_pSessionMgr->GetIntValue(SMP_PHASE_COUNT, 0);
    } catch (const _com_error&) {
        return;
    }

    Fragments sequence{m_strRptSequenceText, m_strRptSequenceCsv, m_strRptSequenceHtml};
    sequence.Clear();
    if (nPhases != 0) {
        for (Layout layout : kLayouts)
            sequence[layout] = report::SequenceHeading(layout, texts);
    }

    m_stScriptLabel.ShowWindow(SW_SHOW);
    m_lcScript.ShowWindow(SW_SHOW);
    CListCtrl* lists[CHANNELS] = {&m_lcChannelA, &m_lcChannelB};
    CStatic* labels[CHANNELS] = {&m_stChannelALabel, &m_stChannelBLabel};
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (bChannel[ch])
            lists[ch]->ShowWindow(SW_SHOW);
    }
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (bChannel[ch])
            labels[ch]->ShowWindow(SW_SHOW);
    }
    m_stInstructions.ShowWindow(SW_SHOW);
    // The shown lists take their rows with drawing off: a shown list view repaints on
    // every change. The script list is hidden again below for an open session.
    std::optional<RedrawOff> redrawOff[1 + CHANNELS];
    if (nPhases != 0)
        redrawOff[0].emplace(m_lcScript);
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (bChannel[ch])
            redrawOff[1 + ch].emplace(*lists[ch]);
    }

    const int w = SessionListSharedWidth(WidthWithoutScrollBar(m_lcScript));
    static constexpr UINT kScriptHeadings[] = {IDS_ACTIVITY, IDS_NB_OF_SETS, IDS_PHASE_DURATION};
    static constexpr int kScriptFormats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_CENTER};
    static constexpr int kScriptShares[] = {120, 80, 80};
    SetupList(m_lcScript, 4, kScriptHeadings, kScriptFormats, kScriptShares, 280, 4, w, "");
    static constexpr UINT kChannelHeadings[] = {IDS_ACTIVITY, IDS_MIN, IDS_MAX, IDS_MEAN, IDS_SDEV};
    static constexpr int kChannelFormats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER};
    static constexpr int kChannelShares[] = {110, 44, 44, 44, 46};
    for (int ch : {CHANNEL_B, CHANNEL_A}) {
        if (bChannel[ch])
            SetupList(*lists[ch], 6, kChannelHeadings, kChannelFormats, kChannelShares, 288, nPhases != 0 ? 6 : 5, w, " (uV)");
    }

    Fragments channel[CHANNELS] = {{m_strRptChannelAText, m_strRptChannelACsv, m_strRptChannelAHtml},
                                   {m_strRptChannelBText, m_strRptChannelBCsv, m_strRptChannelBHtml}};
    const CString captions[CHANNELS] = {texts.channelA, texts.channelB};
    for (int ch = 0; ch < CHANNELS; ++ch) {
        for (Layout layout : kLayouts)
            channel[ch][layout] = report::ChannelHeader(layout, texts, captions[ch], nPhases != 0);
    }

    if (nPhases != 0) {
        const CString strError = LoadLangString(IDS_ERROR);
        const CString strPreBaseline = LoadLangString(IDS_PRE_BASELINE);
        const CString strPostBaseline = LoadLangString(IDS_POST_BASELINE);
        // A count beyond what the record can hold is damage: one unreadable phase stands for
        // the script, and nothing more is read.
        const bool bCountDamaged = nPhases < 0 || nPhases > PhaseBound();
        const long nRows = bCountDamaged ? 1 : nPhases;
        long d = 0, j = 0;  // cursors of the period durations and of the statistics records
        for (long i = 0; i < nRows; ++i) {
            Phase phase(strError);
            if (!bCountDamaged)
                ReadPhase(phase, i, d, j, bChannel);
            const CString& name = phase.name;

            CString number;
            number.Format("%d", static_cast<int>(i + 1));
            AppendRow(m_lcScript, number, {name, phase.sets, phase.duration});
            for (Layout layout : kLayouts)
                sequence[layout] += report::PhaseLine(layout, static_cast<int>(i + 1), name, phase.sets, phase.duration);

            for (int ch = 0; ch < CHANNELS; ++ch) {
                if (!bChannel[ch])
                    continue;
                if (phase.nKind == PHASE_WORK_REST) {
                    const CString labelsWR[2] = {texts.work, texts.rest};
                    for (int k = 0; k < 2; ++k) {
                        const Record& r = phase.records[ch][k];
                        AppendRow(*lists[ch], number, {labelsWR[k], r[0], r[1], r[2], r[3]});
                        for (Layout layout : kLayouts)
                            channel[ch][layout] += report::WorkRestRow(layout, labelsWR[k], r[0], r[1], r[2], r[3]);
                    }
                } else if (name == strPreBaseline || name == strPostBaseline) {
                    AppendRow(*lists[ch], number, {name, "--", "--", "--", "--"});
                } else {
                    const Record& r = phase.records[ch][0];
                    AppendRow(*lists[ch], number, {name, r[0], r[1], r[2], r[3]});
                    for (Layout layout : kLayouts)
                        channel[ch][layout] += report::StatisticsRow(layout, name, r[0], r[1], r[2], r[3]);
                }
            }
        }
    } else {
        m_lcScript.ShowWindow(SW_HIDE);
        m_stScriptLabel.ShowWindow(SW_HIDE);
        Record records[CHANNELS];
        try {
            long j = 0;
            if (bChannel[CHANNEL_A])
                ReadRecord(records[CHANNEL_A], j, 3, true);
            if (bChannel[CHANNEL_B])
                ReadRecord(records[CHANNEL_B], j, 3);
        } catch (const _com_error&) {
            // The rows show what was read and empty texts for the rest.
        }
        const CString strOpenSession = LoadLangString(IDS_OPEN_SESSION);
        for (int ch = 0; ch < CHANNELS; ++ch) {
            if (!bChannel[ch])
                continue;
            const Record& r = records[ch];
            AppendRow(*lists[ch], "", {strOpenSession, r[0], r[1], r[2]});
            for (Layout layout : kLayouts)
                channel[ch][layout] += report::OpenSessionRow(layout, r[0], r[1], r[2]);
        }
    }
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (!bChannel[ch])
            channel[ch].Clear();
    }
    m_btnExport.EnableWindow(TRUE);
}

// The session list of the main window: one row per session of the open file, the count
// of this device's sessions beside it, and the selection that picks the details shown.
#include "sessions/ListFormats.h"
#include "sessions/RedrawOff.h"
#include "sessions/SessionTextIds.h"
#include "sessions/SessionTexts.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"
#include "shell/SessionListColumns.h"

#include <array>
#include <cstring>

namespace {
enum OtherDevice : long { DEVICE_KESTRIN = 5, DEVICE_KESTRIN5_OR_VARLOW = 6, DEVICE_KESTRIN5 = 9 };

constexpr const char kKestrin[] = "Kestrin Orvexa";
constexpr const char kKestrin5[] = "Kestrin5 Orvexa";
constexpr const char kVarlow[] = "Varlow Orvexa";

// The texts of one row, each starting as its column's placeholder.
struct RowTexts {
    std::array<CString, SESSION_LIST_COLUMNS> cells{CString(), kDatePlaceholder,   kDurationPlaceholder,
                                                    kInitialsPlaceholder, kClientIdPlaceholder, kTypePlaceholder,
                                                    kScriptPlaceholder, kSerialPlaceholder};
    CString& operator[](SessionListColumn c) { return cells[static_cast<size_t>(c)]; }
};

}  // namespace

SessionListTexts LoadListTexts() { return core_texts::ListTextsOf(LangText); }

namespace {

enum class Outcome {
    Own,     // a session of this device: counted
    Other,   // another device's session
    Broken,  // a read that every later cell depends on failed: no serial is read
};

// Client initials and ID of this device's session; each keeps its placeholder when its
// read fails.
void ReadClient(RowTexts& row) {
    try {
        row[COL_CLIENT_ID] = FormatClientId(g_pSessionMgr->GetIntValue(SMP_CLIENT_ID, 0));
    } catch (const _com_error&) {
    }
    try {
        row[COL_INITIALS] = g_pSessionMgr->GetTextValue(SMP_CLIENT_INITIALS, 0);
    } catch (const _com_error&) {
    }
}

// Type and script of this device's session. Both columns are set once the session type
// and the phase count are known; a later failure leaves the type as it stands.
void ReadTypeAndScript(RowTexts& row, const SessionListTexts& texts) {
    try {
        const long nType = g_pSessionMgr->GetIntValue(SMP_SESSION_TYPE, 0);
        const long nPhases = g_pSessionMgr->GetIntValue(SMP_PHASE_COUNT, 0);
        row[COL_TYPE] = SessionTypeCell(nType, texts);
        if (nType == SESSION_EMG_BIOFEEDBACK) {
            row[COL_SCRIPT] = nPhases != 0 ? CString(g_pSessionMgr->GetTextValue(SMP_SCRIPT_NAME, 0))
                                           : CString(OpenSessionScriptCell(
                                                 g_pSessionMgr->GetIntValue(SMP_OPEN_SESSION_GRAPH, 0), texts));
        } else {
            row[COL_SCRIPT] = texts.typeNotSupported;
        }
    } catch (const _com_error&) {
        row[COL_SCRIPT] = texts.typeNotSupported;
    }
}

// The name of another device. Device type 6 covers two devices, told apart by the serial
// number; one that cannot be read counts as the second kind's.
CString OtherDeviceName(long nDevice) {
    switch (nDevice) {
    case DEVICE_KESTRIN: return kKestrin;
    case DEVICE_KESTRIN5: return kKestrin5;
    case DEVICE_KESTRIN5_OR_VARLOW: {
        CString strSerial("DAxxxx");
        try {
            strSerial = g_pSessionMgr->GetDeviceSerial();
        } catch (const _com_error&) {
        }
        return std::strncmp(strSerial, "CB", 2) == 0 ? kKestrin5 : kVarlow;
    }
    default: return kUnknownKind;
    }
}

// Selects session nIndex and reads columns COL_DATE to COL_SCRIPT of its row.
Outcome ReadSession(long nIndex, RowTexts& row, const SessionListTexts& texts) {
    long nDevice = 0;
    try {
        g_pSessionMgr->SelectSession(nIndex);
        row[COL_DATE] = FormatSessionDate(g_pSessionMgr->GetSessionDate());
        row[COL_DURATION] = FormatSessionDuration(g_pSessionMgr->GetSessionDuration());
        nDevice = g_pSessionMgr->GetDeviceType();
    } catch (const _com_error&) {
        return Outcome::Broken;
    }
    if (nDevice != DEVICE_TYPE_ORVEXA) {
        row[COL_TYPE] = OtherDeviceName(nDevice);
        row[COL_SCRIPT] = texts.typeNotSupported;
        return Outcome::Other;
    }
    ReadClient(row);
    ReadTypeAndScript(row, texts);
    return Outcome::Own;
}

}  // namespace

// Appends a row for every session of the open file, then shows the memory gauge, the
// number of this device's sessions and the details of the first session. A failing read
// leaves its placeholder in the row; only a failing session count is passed on.
void CCFUtilityDlg::FillSessionList() {
    if (!m_bFileOpen)
        return;
    const long nSessions = g_pSessionMgr->GetSessionCount();
    const SessionListTexts texts = LoadListTexts();
    int nOwn = 0;
    {
        RedrawOff redrawOff(m_lcSessions);
        for (long i = 0; i < nSessions; ++i) {
            RowTexts row;
            row[COL_NUMBER].Format("%ld", i + 1);
            const Outcome outcome = ReadSession(i, row, texts);
            // Rows are appended, never inserted: the list view finds the end without a search.
            const int nRow = m_lcSessions.InsertItem(m_lcSessions.GetItemCount(), row[COL_NUMBER]);
            for (int c = COL_DATE; c < COL_SERIAL; ++c)
                m_lcSessions.SetItemText(nRow, c, row.cells[static_cast<size_t>(c)]);
            if (outcome != Outcome::Broken) {
                try {
                    row[COL_SERIAL] = g_pSessionMgr->GetDeviceSerial();
                } catch (const _com_error&) {
                }
            }
            m_lcSessions.SetItemText(nRow, COL_SERIAL, row[COL_SERIAL]);
            if (outcome == Outcome::Own)
                ++nOwn;
        }
    }
    UpdateMemoryGauge();
    CString strCount;
    strCount.Format("%d", nOwn);
    m_stSessionCount.SetWindowText(strCount);
    ShowSessionDetails(nSessions > 0 ? 1 : 0);
}

// Click and item-change notifications of the list: the details follow the selected row,
// or are cleared when none is selected.
void CCFUtilityDlg::OnSessionListChanged(NMHDR*, LRESULT* pResult) {
    const int nSelected = m_lcSessions.GetNextItem(-1, LVNI_SELECTED);
    ShowSessionDetails(nSelected + 1);
    *pResult = 0;
}

// The memory gauge of the main window: the bar and the text line with the share of the
// session file in use and the recording time left.
#include "res/resource.h"
#include "sessions/MemoryGauge.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

namespace {
UINT TextId(MemoryText text) {
    switch (text) {
    case MemoryText::HoursFine: return IDS_MEMORY_HOURS_FINE;
    case MemoryText::Minutes: return IDS_MEMORY_MINUTES;
    case MemoryText::Hours: return IDS_MEMORY_HOURS;
    case MemoryText::None: break;
    }
    return 0;
}
}  // namespace

void CCFUtilityDlg::UpdateMemoryGauge() {
    MemoryUse use;
    try {
        const FileInfoRecord file = g_pSessionMgr->GetFileInfo();
        const long nSessions = g_pSessionMgr->GetSessionCount();
        g_pSessionMgr->SelectSession(nSessions - 1);
        const SessionInfoRecord last = g_pSessionMgr->GetSessionInfo();
        use = ComputeMemoryUse(file.CapacityBlocks, last.EndBlock);
    } catch (const _com_error&) {
        use = MemoryUse{};
    }
    // The format comes from the language module, so it is checked against the values.
    const CString strText = use.bValid ? FormatChecked(LoadLangString(TextId(use.text)), "ff",
                                                       static_cast<double>(use.fPercentUsed), use.dTimeLeft)
                                       : CString();
    m_pcMemoryBar.SetPos(use.nBarPos);
    m_stMemoryText.SetWindowText(strText);
}

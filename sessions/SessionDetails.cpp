// The details view of the selected session.
#include "shell/CFUtilityDlg.h"

// Hides the details area; number 0 stands for no session.
void CCFUtilityDlg::ShowSessionDetails(int /*nSession*/) {
    m_stScriptLabel.ShowWindow(SW_HIDE);
    m_lcScript.ShowWindow(SW_HIDE);
    m_stSessionTitle.ShowWindow(SW_HIDE);
    m_lcChannelA.ShowWindow(SW_HIDE);
    m_lcChannelB.ShowWindow(SW_HIDE);
    m_btnExport.EnableWindow(FALSE);
    m_stChannelALabel.ShowWindow(SW_HIDE);
    m_stChannelBLabel.ShowWindow(SW_HIDE);
    m_stInstructions.ShowWindow(SW_HIDE);
}

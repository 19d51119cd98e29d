// The session list of the main window.
#include "shell/CFUtilityDlg.h"

void CCFUtilityDlg::OnSessionListChanged(NMHDR*, LRESULT* pResult) { *pResult = 0; }

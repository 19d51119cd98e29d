// Opening, finding and closing the session file.
#include "shell/CFUtilityDlg.h"

void CCFUtilityDlg::OnOpenButton() {}

void CCFUtilityDlg::OnFindButton() {}

void CCFUtilityDlg::CloseSessionFile() {}

void CCFUtilityDlg::ResetSessionList() {}

// Deleting all sessions of the open file.
#include "shell/CFUtilityDlg.h"

void CCFUtilityDlg::OnDeleteAllButton() {}

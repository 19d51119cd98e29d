// The session file commands of the main window: open, find, create, delete all.
#include "shell/CFUtilityDlg.h"

void CCFUtilityDlg::OnOpenButton() {}

void CCFUtilityDlg::OnFindButton() {}

void CCFUtilityDlg::OnCreateButton() {}

void CCFUtilityDlg::OnDeleteAllButton() {}

// Creating the session file on an empty card.
#include "shell/CFUtilityDlg.h"

void CCFUtilityDlg::OnCreateButton() {}

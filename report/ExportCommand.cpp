// The Export command of the main window.
#include "shell/CFUtilityDlg.h"

void CCFUtilityDlg::OnExport() {}

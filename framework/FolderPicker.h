// The system's folder picker (the common item dialog choosing a folder of the file
// system).
#pragma once

#include "framework/CString.h"

#include <windows.h>

// Shows the picker titled pszTitle, opening on strFolder; TRUE with strFolder the folder
// chosen, FALSE when it was closed or could not be shown.
BOOL ShowFolderPicker(HWND hOwner, const char* pszTitle, CString& strFolder);

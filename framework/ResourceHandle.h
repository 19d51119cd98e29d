// The module whose resources the framework loads: dialogs, strings, icons. On its own so
// that CString's LoadString needs no application object.
#pragma once

#include <windows.h>

// The module set last, or the executable's when none is.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hResource);

// A folder the system knows by id (the user's Documents, Program Files), wherever the
// system keeps it on this computer.
#pragma once

#include "framework/CString.h"

#include <shlobj.h>

// The folder's path; empty when the system cannot tell it.
CString KnownFolderPath(REFKNOWNFOLDERID id);

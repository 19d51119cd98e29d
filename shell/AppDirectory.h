// The application directory, where the program keeps its export folder: the folder it is
// started in (portable use, a shortcut's "Start in"), unless that folder lies in the
// system's program files, as an installed program's folder does, or cannot hold the export
// folder. Then it is "Tenvora Orvexa" in the user's Documents, so that every user of the
// computer has a folder of their own that they can write.
#pragma once

#include "framework/CString.h"

// The folder made in the user's Documents.
inline constexpr const char* DOCUMENTS_APP_FOLDER = "Tenvora Orvexa";

// The application directory for a start in strStartFolder. The Documents folder and its
// "export" are made when missing; when they cannot be, the start folder is kept.
CString ApplicationDirectory(const CString& strStartFolder);

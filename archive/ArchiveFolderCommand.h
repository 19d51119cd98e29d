// The Archive folder command, from the main window's system menu and the session history:
// where the archive is, and moving it to another folder the user chooses.
#pragma once

#include "framework/framework.h"

// Shows the archive folder and, when the user asks to move it, copies every archive file
// into the folder chosen, each checked, and only then makes it the archive folder. True
// when the archive folder changed.
bool ChangeArchiveFolder(CWnd& owner);

/*
 * Reads the working directory when constructed and sets it again when destroyed, around one scope.
 */
#include "shell/CurrentDirectoryKeeper.h"

#include "shell/CFUtilityApp.h"

#include <windows.h>

CurrentDirectoryKeeper::CurrentDirectoryKeeper() : m_strSaved(CurrentDirectory().str()) {}

CurrentDirectoryKeeper::~CurrentDirectoryKeeper() {
    if (!m_strSaved.empty())
        ::SetCurrentDirectoryA(m_strSaved.c_str());
}

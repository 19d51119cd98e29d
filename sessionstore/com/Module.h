// The DLL's module state: its handle and the counts that decide whether it may unload.
#pragma once

#include <windows.h>

namespace sessionstore {

// The DLL's own module, set when it is loaded.
HMODULE ModuleHandle();

// Live objects (session managers and class factory references) and LockServer locks.
void AddModuleReference();
void ReleaseModuleReference();
bool ModuleInUse();

}  // namespace sessionstore

// The count of live objects and locks that keeps the DLL loaded. Apart from the entry
// points, so that the session manager also links into the tests that drive it in-process.
#include "sessionstore/com/Module.h"

namespace sessionstore {
namespace {

LONG g_references = 0;

}  // namespace

void AddModuleReference() { ::InterlockedIncrement(&g_references); }

void ReleaseModuleReference() { ::InterlockedDecrement(&g_references); }

bool ModuleInUse() { return ::InterlockedCompareExchange(&g_references, 0, 0) != 0; }

}  // namespace sessionstore

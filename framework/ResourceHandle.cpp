/*
 * Keeps one module handle for the whole program's resource lookups.
 */
#include "framework/ResourceHandle.h"

namespace {
HINSTANCE g_hResource = nullptr;
}  // namespace

HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : ::GetModuleHandleA(nullptr); }

// Passing null brings back the executable's module.
void AfxSetResourceHandle(HINSTANCE hResource) { g_hResource = hResource; }

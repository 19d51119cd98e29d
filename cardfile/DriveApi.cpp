/*
 * Keeps the current drive calls behind one pointer; the real ones are reported as null, which
 * restores them when passed back.
 */
#include "cardfile/DriveApi.h"

namespace {
CDriveApi g_realDrives;
CDriveApi* g_pDrives = &g_realDrives;
}  // namespace

CDriveApi& Drives() { return *g_pDrives; }

CDriveApi* SetDrives(CDriveApi* pDrives) {
    CDriveApi* previous = g_pDrives;
    g_pDrives = pDrives ? pDrives : &g_realDrives;
    return previous == &g_realDrives ? nullptr : previous;
}

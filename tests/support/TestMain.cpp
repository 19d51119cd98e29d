// Entry point of every test program: the common controls that the program's own
// entry point sets up, then GoogleTest.
#include "shell/CFUtilityApp.h"

#include <commctrl.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    // The profile of a test program lives under its own name, away from the utility's.
    theApp.SetRegistryKey("Quillmark Ltd");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

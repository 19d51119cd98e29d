// The main window over the fake store with a scratch folder for its application folder,
// holding the demo card's file and set as the archive folder's place: the archive's
// commands write into its "archive" folder.
#pragma once

#include "archive/ArchiveFolder.h"
#include "archive/ArchiveRun.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/CardFileTest.h"

#include <string>

class DemoCardFolderTest : public CardFileTest {
protected:
    void SetUp() override {
        CardFileTest::SetUp();
        savedAppDir = g_strAppDir;
        g_strAppDir = scratch.path().c_str();
        SetArchiveFolder(archive.c_str());
        sessions = BuildCard(card, DemoCardDescription());
    }
    void TearDown() override {
        SetArchiveFileOps(nullptr);
        g_strAppDir = savedAppDir;
        CardFileTest::TearDown();
    }

    ScratchFolder scratch;
    const std::string card = scratch.Path("Flash.msf");
    const std::string archive = scratch.Path("archive");
    std::size_t sessions = 0;
    CString savedAppDir;
};

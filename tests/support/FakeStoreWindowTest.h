// The main window in English over the fake session store: where the tests of the
// window's commands and views start.
#pragma once

#include "tests/support/FakeSessionMgr.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ShellTest.h"

#include <memory>

class FakeStoreWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ChooseInterfaceLanguage();
        window = std::make_unique<MainWindow>();
        store.Install();
    }
    void TearDown() override {
        window.reset();
        ShellTest::TearDown();
    }

    CCFUtilityDlg& dlg() { return window->dlg; }

    InstalledLanguages languages{0};
    std::unique_ptr<MainWindow> window;
    FakeSessionMgr store;
};

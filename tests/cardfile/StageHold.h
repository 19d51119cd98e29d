// Archive file operations that hold a run where a test says, so that Cancel or another
// writer comes at that very moment.
#pragma once

#include "sessionstore/msf/Archive.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// File operations that hold the run where it reads the archive folder until released.
class HeldFiles : public msf::ArchiveFiles {
public:
    HeldFiles() : released(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~HeldFiles() override { ::CloseHandle(released); }
    std::optional<std::vector<std::string>> ListFiles(const std::string& folder, std::string* pError) override {
        ::WaitForSingleObject(released, 20000);
        return msf::ArchiveFiles::ListFiles(folder, pError);
    }
    HANDLE released;
};

// File operations that stop the run at the first operation a test names, tell the test it
// is there, and go on once released: so that Cancel comes at that very stage.
class StageHold : public msf::ArchiveFiles {
public:
    using Stage = std::function<bool(const char* op, const std::string& path, msf::Access access)>;
    explicit StageHold(Stage stage)
        : reached(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), released(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          m_stage(std::move(stage)) {}
    ~StageHold() override {
        ::CloseHandle(reached);
        ::CloseHandle(released);
    }
    std::unique_ptr<msf::BlockFile> Open(const std::string& path, msf::Access access, std::string* pError) override {
        Hold("open", path, access);
        return msf::ArchiveFiles::Open(path, access, pError);
    }
    std::optional<std::vector<std::string>> ListFiles(const std::string& folder, std::string* pError) override {
        Hold("list", folder, msf::Access::Read);
        return msf::ArchiveFiles::ListFiles(folder, pError);
    }
    bool RenameDurably(const std::string& from, const std::string& to, std::string* pError) override {
        Hold("rename", from, msf::Access::ReadWrite);
        return msf::ArchiveFiles::RenameDurably(from, to, pError);
    }
    // Presses Cancel in the next progress window of this caption once the run is held,
    // then lets the run go on.
    void CancelWhenHeld(const char* pszCaption) {
        WhenDialogShows(
            [this](HWND hDlg) {
                EXPECT_EQ(::WaitForSingleObject(reached, 20000), WAIT_OBJECT_0) << "the run never came where it is held";
                PressButton(hDlg, IDCANCEL);
                ::SetEvent(released);
            },
            pszCaption);
    }
    HANDLE reached;
    HANDLE released;

private:
    void Hold(const char* op, const std::string& path, msf::Access access) {
        if (m_held || !m_stage(op, path, access))
            return;
        m_held = true;
        ::SetEvent(reached);
        ::WaitForSingleObject(released, 20000);
    }
    Stage m_stage;
    bool m_held = false;
};

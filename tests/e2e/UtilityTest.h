// What the end-to-end tests share: the real CFUtility.exe started from an application
// folder of its own on cards made with msftool, and the helpers that read and drive it.
// E: of the test prefix is a removable drive whose card is a folder, F: a small one
// (scripts/test).
#pragma once

#include "tests/driver/RemoteWindows.h"
#include "tests/driver/UtilityProcess.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using Rows = std::vector<std::vector<std::string>>;

constexpr char kLanguageDialogCaption[] = "Quillmark Ltd";
constexpr int kFileDialogNameEdit = 0x480;   // edt1 of the common file dialog
constexpr int kFileDialogNameCombo = 0x47C;  // cmb13, where the dialog has one

std::string ReadWholeFile(const std::string& path);
// A text of a built language module, as the utility shows it in that language.
std::string ModuleString(int nLanguage, UINT nId);
std::string Quoted(const std::string& text);
// Runs msftool with a command and its file arguments; its exit code.
int Msftool(const char* command, std::initializer_list<std::string> files);

Rows ListRows(const windriver::RemoteListView& list, int nColumns);
Rows ListRows(HWND hDlg, int nId, int nColumns);
// A shown window of the process with this caption that holds the control nId: the export
// dialog and the export's message box share their caption.
HWND WaitForWindowWith(const char* caption, DWORD pid, int nId);
bool WaitUntilGone(HWND hWnd);
// Types a path into a shown common file dialog and presses its OK button.
void ChooseInFileDialog(HWND hDialog, const std::string& path);
// Answers the message box of this caption that comes next; its text.
std::string AnswerMessage(const std::string& caption, DWORD pid, int nAnswer);

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the utility, from its application folder or another, and waits for its main
    // window.
    HWND StartUtility();
    HWND StartUtility(const AppFolder& folder);
    // Makes E:\\Clinic.msf from card_clinic.json, starts the utility in English and opens
    // the card's file as the scan finds it; the main window once its three sessions are
    // listed, null when they did not come.
    HWND StartOnTheClinicCard();
    DWORD pid() const { return m_utility->pid(); }

    AppFolder m_app;
    std::unique_ptr<UtilityProcess> m_utility;
};

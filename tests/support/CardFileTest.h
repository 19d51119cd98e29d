// The main window over the fake session store, with a table of drives.
#pragma once

#include "res/resource.h"
#include "tests/support/FakeDrives.h"
#include "tests/support/FakeStoreWindowTest.h"

#include <string>
#include <vector>

class CardFileTest : public FakeStoreWindowTest {
protected:
    std::string Text(int nID) { return WindowText(window->Control(nID)); }
    std::vector<FakeCall> CallsTo(int slot) {
        std::vector<FakeCall> found;
        for (const FakeCall& c : store.calls)
            if (c.slot == slot)
                found.push_back(c);
        return found;
    }
    // What the user sees of the main window: the visibility and text of every control
    // that the session file commands change, and the session list's rows.
    std::vector<std::string> View() {
        std::vector<std::string> view;
        for (int id : {IDC_OPEN_BUTTON, IDC_CREATE_BUTTON, IDC_FILE_NAME, IDC_FIND_PROMPT, IDC_FIND_BUTTON,
                       IDC_SESSION_COUNT_LABEL, IDC_SESSION_COUNT, IDC_SESSION_LIST, IDC_MEMORY_TEXT,
                       IDC_DELETE_ALL_BUTTON, IDC_EXPORT_BUTTON, IDC_PICTURE, IDC_WELCOME_TEXT}) {
            std::string entry = window->Shown(id) ? "shown " : "hidden ";
            entry += Text(id);
            view.push_back(entry);
        }
        for (const auto& row : Rows())
            for (const std::string& cell : row)
                view.push_back(cell);
        return view;
    }
    std::vector<std::vector<std::string>> Rows() {
        CListCtrl& list = dlg().m_lcSessions;
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < 8; ++c)
                rows.back().push_back(list.GetItemText(r, c).str());
        }
        return rows;
    }

    FakeDrives fakeDrives;
};

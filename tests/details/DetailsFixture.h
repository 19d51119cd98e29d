// The details view's tests start here: the main window with one session row as the list
// would show it, and a fake store answering for the selected session.
#pragma once

#include "res/resource.h"
#include "tests/support/FakeStoreWindowTest.h"

#include <string>
#include <vector>

using Table = std::vector<std::vector<std::string>>;

// Tests fill the fake store through the helpers, call ShowSessionDetails on the dialog, and then
// look at the lists, the report strings or the recorded calls. A property that was not filled in
// counts as a failed read, which is how the tests break a phase or a record off.
class DetailsTest : public FakeStoreWindowTest {
protected:
    // The base class must be set up first, since the dialog and the store used here come from it.
    // The count of 1 matches the single row, so session 2 is already past the end.
    void SetUp() override {
        FakeStoreWindowTest::SetUp();
        store.Answer(SLOT_GET_SESSION_COUNT, 1);
        AddRow({"1", "2026 Mar 02 09:15:00", "00:20:05", "JD", "07", "EMG Biofeedback", "Pelvic floor A", "OX-1"});
    }
    // The first cell creates the row and the others are set on the index that InsertItem returns,
    // so at least one cell is required.
    void AddRow(std::vector<const char*> cells) {
        CListCtrl& list = dlg().m_lcSessions;
        const int row = list.InsertItem(list.GetItemCount(), cells[0]);
        for (size_t c = 1; c < cells.size(); ++c)
            list.SetItemText(row, static_cast<int>(c), cells[c]);
    }
    // Integers and reals share one map keyed by property and index, with integers held as doubles.
    // Setting the same key again replaces the earlier value.
    void Int(long prop, long index, long value) { store.properties[{prop, index}] = {S_OK, static_cast<double>(value)}; }
    void Real(long prop, long index, double value) { store.properties[{prop, index}] = {S_OK, value}; }
    void Record(long index, double mn, double mx, double mean, double sdev) {
        Real(SMP_STAT_MIN, index, mn), Real(SMP_STAT_MAX, index, mx), Real(SMP_STAT_MEAN, index, mean);
        Real(SMP_STAT_SDEV, index, sdev);
    }
    // An EMG biofeedback session on the given channels.
    void Session(long mask, long phases) {
        // Bit 0 of the mask is channel A and bit 1 channel B, so 1 means A alone and 3 both.
        store.Answer(SLOT_GET_CHANNEL_MASK, mask);
        Int(SMP_SESSION_TYPE, 0, 2);
        Int(SMP_PHASE_COUNT, 0, phases);
    }
    // Pre-baseline 60 s, Work/Rest 3 x 10 s / 20 s, Post-baseline 45 s.
    void BaselineWorkRestScript(long mask) {
        Session(mask, 3);
        // Kinds and sets are indexed by phase, but periods by a running count over the script:
        // Work/Rest takes periods 1 and 2, so the post-baseline's period is at 3.
        Int(SMP_PHASE_KIND, 0, 1), Int(SMP_PHASE_KIND, 1, 3), Int(SMP_PHASE_SETS, 1, 3), Int(SMP_PHASE_KIND, 2, 5);
        Int(SMP_PERIOD_DURATION, 0, 60000), Int(SMP_PERIOD_DURATION, 1, 10000), Int(SMP_PERIOD_DURATION, 2, 20000);
        Int(SMP_PERIOD_DURATION, 3, 45999);
        // Eight records cover both channels: two for each baseline and four for Work/Rest. Every
        // value grows with the index, so a row reveals its record: a minimum of 5.0 can only be
        // record 4.
        for (long j = 0; j < 8; ++j)
            Record(j, 1.0 + j, 20.0 + j, 10.0 + j, 2.0 + j);
    }

    std::vector<std::vector<std::string>> Rows(CListCtrl& list, int columns) {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < columns; ++c)
                rows.back().push_back(list.GetItemText(r, c).str());
        }
        return rows;
    }
    int Columns(CListCtrl& list) {
        int n = 0;
        CString heading;
        int format = 0, width = 0;
        // The list is asked for one column after another until the call fails; the count reached
        // is the number of columns.
        while (list.GetColumn(n, heading, format, width))
            ++n;
        return n;
    }
    std::vector<int> ColumnWidths(CListCtrl& list) {
        std::vector<int> widths;
        CString heading;
        int format = 0, width = 0;
        while (list.GetColumn(static_cast<int>(widths.size()), heading, format, width))
            widths.push_back(width);
        return widths;
    }
    // The statistics records read, in order.
    std::vector<long> RecordsRead(long prop) {
        std::vector<long> indexes;
        // Looks at all calls since the store's list was last cleared. In a read call, a is the
        // property and b the index, and the order of the calls is kept.
        for (const FakeCall& c : store.calls)
            if (c.slot == SLOT_GET_REAL_VALUE && c.a == prop)
                indexes.push_back(c.b);
        return indexes;
    }
    std::vector<long> DurationsRead() {
        std::vector<long> indexes;
        for (const FakeCall& c : store.calls)
            if (c.slot == SLOT_GET_INT_VALUE && c.a == SMP_PERIOD_DURATION)
                indexes.push_back(c.b);
        return indexes;
    }
    bool Shown(int id) { return window->Shown(id); }
    bool NothingShown() {
        for (int id : {IDC_SCRIPT_LABEL, IDC_SCRIPT_LIST, IDC_SESSION_TITLE, IDC_CHANNEL_A_LIST, IDC_CHANNEL_B_LIST,
                       IDC_CHANNEL_A_LABEL, IDC_CHANNEL_B_LABEL, IDC_INSTRUCTIONS_TEXT})
            if (Shown(id))
                return false;
        // With nothing shown there is nothing to export, so the button must be disabled as well.
        return !window->Enabled(IDC_EXPORT_BUTTON);
    }
};

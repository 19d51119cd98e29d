// The session history: every session of the archive and of the open card in one list,
// filtered by client and dates, sorted by any column, with the progress chart of the
// sessions listed and their exports. Resizable and maximizable, its size and place
// remembered; modal over the main window; it reads the files on a thread of its own,
// showing its progress, after it appears. Its system menu forgets the client names the
// export dialog remembers; its list's menu (and a double-click) exports a session's report,
// and copies the selected rows (also Ctrl+C).
#pragma once

#include "framework/framework.h"
#include "history/ChartWnd.h"
#include "history/HistoryExports.h"
#include "history/HistoryReading.h"
#include "history/HistoryTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The files the history reads (UTF-8 paths): the archive folder's (*.msf) sorted by name,
// then the open file ("" for none) unless it lies in the archive folder.
struct HistorySources {
    std::vector<std::string> files;
    std::size_t archiveFiles = 0;  // how many of files, the first, are the archive's
    CString strFolder;             // the archive folder
    // Why the archive folder could not be read, "FOLDER: reason"; empty when it was, or
    // when it is not made yet.
    CString strFolderError;
};
HistorySources HistoryFiles(const CString& strOpenFile);

class CHistoryDlg : public CDialog {
public:
    // Reads the session files, with open, on a thread of its own from its opening on.
    explicit CHistoryDlg(HistorySources sources, CWnd* pParent = nullptr, msf::FileOpener open = msf::OpenBlockFile);

    // Whether the files are still being read: the list shows nothing yet, the filters and
    // the buttons but the reading's Cancel are disabled.
    bool IsReading() const { return m_reading.IsReading(); }

    const history::HistoryTable& Table() const { return m_table; }
    // The rows listed, as indexes into Table().rows, in the list's order.
    const std::vector<std::uint32_t>& Listed() const { return m_listed; }

    CStatic m_stClientLabel;
    CComboBox m_cbClient;
    CStatic m_stFromLabel;
    CDateTimeCtrl m_dtFrom;
    CStatic m_stToLabel;
    CDateTimeCtrl m_dtTo;
    CListCtrl m_lcSessions;
    CProgressChart m_chart;
    CStatic m_stCount;
    CStatic m_stNote;
    CButton m_btnSummary;
    CButton m_btnPhases;
    CButton m_btnProgress;
    CButton m_btnReports;
    CStatic m_stFolder;
    CButton m_btnFolder;
    CStatic m_stReading;
    CButton m_btnStopReading;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Esc and the close box: a reading going on is stopped first.
    void OnCancel() override;

private:
    void SetTexts();
    // Starts reading the sources: the table empties, the reading's progress shows.
    void ReadSources();
    // The reading's controls shown, the others enabled, as it goes on or not.
    void ShowReading(bool bReading);
    // Shows what could not be read, and whether the reading was cancelled.
    void ShowNote();
    // The name the export dialog remembers for each client of the table.
    void ReadClientNames();
    void FillClients();
    // Fills the client filter again, the entry chosen staying chosen where there still is one.
    void RefillClients();
    void SetColumns();
    // Each column as wide as its heading or the widest of the first rows' cells and every
    // client's cell.
    void FitColumns();
    void ProposeDates();
    history::HistoryFilter Filter() const;
    // What the exports take: the rows listed and the filter.
    HistoryListing Listing() const;
    // Lists the rows the filter takes in, in the sort's order, keeping the selected session.
    void Relist();
    // Sorts the rows listed again, keeping the selected session.
    void Resort();
    // The list shows the rows listed again, the session selected before still selected;
    // ends what Relist and Resort begin.
    void ShowListed(std::optional<std::uint32_t> selected);
    void ShowSortArrow();
    void SelectRow(std::optional<std::uint32_t> row);
    // The focused row when it is selected, else the first selected; the chart shows it.
    std::optional<std::uint32_t> SelectedRow() const;
    // The selected rows in the list's order.
    std::vector<std::uint32_t> SelectedRows() const;

    void OnFilterChanged();
    void OnRangeChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnChartSelChange();
    void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    // The list's menu, from the mouse or from the keyboard (at the selected row).
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    void OnExportReport();
    // The selected rows on the clipboard, with the headings, as tab-separated text.
    void OnCopy();
    void OnSummary();
    void OnPhaseStatistics();
    void OnProgressReport();
    void OnSessionReports();
    // Moves the archive to another folder, then reads the history from there.
    void OnArchiveFolder();
    void OnSysCommand(UINT nID, LPARAM lParam);
    // Forgets the remembered client names once the user agrees; the clients are then shown
    // by their initials.
    void OnForgetClientNames();
    void OnStopReading();
    LRESULT OnReadProgress(WPARAM wParam, LPARAM lParam);
    // The table read (whole or in part) goes into the window.
    LRESULT OnReadEnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    // Remembers the window's size and place for its next opening.
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);

    HistorySources m_sources;
    msf::FileOpener m_open;
    history::HistoryTable m_table;
    std::vector<std::uint32_t> m_listed;
    history::HistoryColumn m_sortColumn = history::HistoryColumn::Date;
    bool m_bAscending = false;  // the table's own order: the newest first
    bool m_bSettingSelection = false;  // the window sets the list's selection (and the chart's)

    // The window's first size, its least, and where each control that follows its size
    // was in it (in the order of the layout's rules).
    POINT m_minTrack{};
    SIZE m_initialClient{};
    std::vector<RECT> m_initialRects;

    // Last, so that its thread is stopped before the rest goes.
    CHistoryReading m_reading;

    DECLARE_MESSAGE_MAP()
};

/*
 * Implements the control calls that need a structure or a text buffer around their message.
 * Inserting and setting fill a zeroed structure whose mask tells the control which fields to read.
 * Reading text goes through a local buffer that is trimmed to the length the control reports
 * before it becomes a CString.
 */
#include "framework/Controls.h"

CString CComboBox::GetLBText(int nIndex) const {
    int n = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
    // CB_ERR is negative and means there is no such item.
    if (n < 0)
        return CString();
    // CB_GETLBTEXT writes the terminator too and takes no buffer size, so the extra byte is
    // required.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return CString(std::move(text));
}

int CListCtrl::InsertColumn(int nCol, const char* pszHeading, int nFormat, int nWidth) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    column.fmt = nFormat;
    column.cx = nWidth;
    column.pszText = const_cast<char*>(pszHeading);
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&column)));
}

bool CListCtrl::GetColumn(int nCol, CString& heading, int& nFormat, int& nWidth) const {
    char text[260] = "";
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    column.pszText = text;
    // A heading longer than 259 characters is cut to fit.
    column.cchTextMax = sizeof text;
    if (!SendMessage(LVM_GETCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&column)))
        return false;
    heading = text;
    nFormat = column.fmt;
    nWidth = column.cx;
    return true;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEMA item{};
    // This message reads only state and stateMask, so mask stays zero. Bits outside nMask keep
    // their value: state 0 with mask LVIS_SELECTED deselects.
    item.stateMask = nMask;
    item.state = nState;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::InsertItem(int nItem, const char* pszText) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<char*>(pszText);
    // The result is the row's actual index, which can differ from nItem in a sorted list, or -1 on
    // failure. Use it for the SetItemText calls that follow.
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const char* pszText) {
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<char*>(pszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // The list view copies at most the buffer's size; grow until the text fits.
    std::string text(256, '\0');
    for (;;) {
        LVITEMA item{};
        item.iSubItem = nSubItem;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        int n = static_cast<int>(SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
        // A count of size - 1 may mean the text was cut. For 300 characters the first pass returns
        // 255, which is not below 255; the buffer becomes 512 and the next pass returns 300.
        if (n < static_cast<int>(text.size()) - 1) {
            text.resize(static_cast<size_t>(n));
            return CString(std::move(text));
        }
        text.resize(text.size() * 2);
    }
}

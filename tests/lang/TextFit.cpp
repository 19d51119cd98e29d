#include "tests/lang/TextFit.h"

#include "tests/lang/ModuleStrings.h"

#include <commctrl.h>

#include <algorithm>

namespace {
int ClientWidth(HWND hWnd) {
    RECT rc{};
    ::GetClientRect(hWnd, &rc);
    return rc.right - rc.left;
}

std::string ClassName(HWND hWnd) {
    char name[64] = "";
    ::GetClassNameA(hWnd, name, sizeof name);
    return name;
}

// The room of a static or a button for one line. A static draws in its client area. A
// push button draws inside its raised frame and inside the one-pixel outline of the
// default button, which any push button takes with the focus. A check box draws its
// text after the box (13 pixels at 96 dpi), a gap of half a digit and a pixel.
int ControlRoom(HWND hControl, HDC hdc) {
    const int nClient = ClientWidth(hControl);
    if (::lstrcmpiA(ClassName(hControl).c_str(), "Button") != 0)
        return nClient;
    const LONG nType = ::GetWindowLongA(hControl, GWL_STYLE) & BS_TYPEMASK;
    if (nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON)
        return nClient - 2 * (::GetSystemMetrics(SM_CXEDGE) + 1);
    INT nDigit = 0;
    ::GetCharWidth32A(hdc, '0', '0', &nDigit);
    return nClient - ::MulDiv(13, ::GetDeviceCaps(hdc, LOGPIXELSX), 96) - nDigit / 2 - 1;
}

// The text a static or a button draws: a button, and a static without SS_NOPREFIX, draw a
// mnemonic's '&' as the underline of the next character, and "&&" as one '&'.
std::string DrawnText(HWND hControl, const std::string& text) {
    const bool bButton = ::lstrcmpiA(ClassName(hControl).c_str(), "Button") == 0;
    if (!bButton && (::GetWindowLongA(hControl, GWL_STYLE) & SS_NOPREFIX))
        return text;
    std::string drawn;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        drawn += text[i];
    }
    return drawn;
}

std::string ListText(HWND hList, int nItem, int nSubItem) {
    char text[512] = "";
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The heading of a column, or nothing when there is no such column.
bool ColumnHeading(HWND hList, int nColumn, std::string& heading) {
    char text[512] = "";
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    if (!::SendMessageA(hList, LVM_GETCOLUMNA, static_cast<WPARAM>(nColumn), reinterpret_cast<LPARAM>(&column)))
        return false;
    heading = text;
    return true;
}

struct ListMargins {
    int cell;
    int heading;
};

// How much wider than a text the list makes a column it sizes to show that text whole
// (LVSCW_AUTOSIZE for a cell, LVSCW_AUTOSIZE_USEHEADER for a heading), asked of a hidden
// list of the same font and styles. The probe column is not the last one, which
// LVSCW_AUTOSIZE_USEHEADER would stretch to the list's edge.
ListMargins MarginsOf(HWND hList, const TextFit& fit) {
    HWND hProbe = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 600, 100, ::GetParent(hList),
                                    nullptr, nullptr, nullptr);
    ::SendMessageA(hProbe, WM_SETFONT, static_cast<WPARAM>(::SendMessageA(hList, WM_GETFONT, 0, 0)), FALSE);
    ::SendMessageA(hProbe, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ::SendMessageA(hList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    const std::string cell = "Probe text", heading = "A somewhat longer probe heading";
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>(c == 1 ? heading.c_str() : "");
        column.cx = 50;
        ::SendMessageA(hProbe, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    auto width = [&] { return static_cast<int>(::SendMessageA(hProbe, LVM_GETCOLUMNWIDTH, 1, 0)); };
    ListMargins margins{};
    ::SendMessageA(hProbe, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    margins.heading = width() - fit.Width(heading);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("");
    ::SendMessageA(hProbe, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<char*>(cell.c_str());
    ::SendMessageA(hProbe, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    ::SendMessageA(hProbe, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    margins.cell = width() - fit.Width(cell);
    ::DestroyWindow(hProbe);
    return margins;
}
}  // namespace

TextFit::TextFit(HWND hDlg)
    : m_hDlg(hDlg), m_hdc(::CreateCompatibleDC(nullptr)),
      m_hPreviousFont(::SelectObject(m_hdc, reinterpret_cast<HGDIOBJ>(::SendMessageA(hDlg, WM_GETFONT, 0, 0)))) {}

TextFit::~TextFit() {
    ::SelectObject(m_hdc, m_hPreviousFont);
    ::DeleteDC(m_hdc);
}

std::string TextFit::FaceName() const {
    char face[LF_FACESIZE] = "";
    ::GetTextFaceA(m_hdc, sizeof face, face);
    return face;
}

int TextFit::Width(const std::string& text) const {
    SIZE size{};
    ::GetTextExtentPoint32A(m_hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void TextFit::CheckControl(int nID, const char* pszName) {
    HWND hControl = ::GetDlgItem(m_hDlg, nID);
    char text[1024] = "";
    ::GetWindowTextA(hControl, text, sizeof text);
    Check(pszName, DrawnText(hControl, text), ControlRoom(hControl, m_hdc));
}

void TextFit::CheckWrapped(int nID, const char* pszName) {
    HWND hControl = ::GetDlgItem(m_hDlg, nID);
    char text[1024] = "";
    ::GetWindowTextA(hControl, text, sizeof text);
    RECT client{};
    ::GetClientRect(hControl, &client);
    // A left-aligned static draws with DT_WORDBREAK | DT_EXPANDTABS, DT_NOPREFIX with
    // SS_NOPREFIX, one line every tmHeight pixels, and clips what falls below its client
    // area. Measuring gives the height of the lines and, when a word is wider than the
    // static, a width beyond its own.
    UINT nFormat = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS;
    if (::GetWindowLongA(hControl, GWL_STYLE) & SS_NOPREFIX)
        nFormat |= DT_NOPREFIX;
    RECT rc = client;
    ::DrawTextA(m_hdc, text, -1, &rc, nFormat);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(m_hdc, &tm);
    const int nRoomLines = client.bottom / tm.tmHeight;
    const int nLines = (rc.bottom + tm.tmHeight - 1) / tm.tmHeight;
    const std::string what = std::string(pszName) + ": \"" + AnsiToUtf8(text) + "\" ";
    if (nLines > nRoomLines)
        AddMisfit(what + "takes " + std::to_string(nLines) + " lines of " + std::to_string(nRoomLines));
    if (rc.right > client.right)
        AddMisfit(what + "has a word wider than its " + std::to_string(client.right) + " px");
}

void TextFit::CheckComboEntries(int nID, const char* pszName) {
    HWND hCombo = ::GetDlgItem(m_hDlg, nID);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ::GetComboBoxInfo(hCombo, &info);
    // The selected entry is drawn two pixels into the field and clipped a pixel before
    // its end, where the highlight stops.
    const int nRoom = info.rcItem.right - info.rcItem.left - 3;
    const int nCount = static_cast<int>(::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char text[512] = "";
        ::SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        Check(pszName, text, nRoom);
    }
}

void TextFit::CheckList(int nID, const char* pszName, const std::vector<std::string>& texts) {
    HWND hList = ::GetDlgItem(m_hDlg, nID);
    const ListMargins margins = MarginsOf(hList, *this);
    const int nRows = static_cast<int>(::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0));
    std::string heading;
    for (int c = 1; ColumnHeading(hList, c, heading); ++c) {
        const int nWidth = static_cast<int>(::SendMessageA(hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
        const std::string where = std::string(pszName) + " column " + std::to_string(c);
        Check(where + " heading", heading, nWidth - margins.heading);
        for (int r = 0; r < nRows; ++r) {
            const std::string cell = ListText(hList, r, c);
            if (std::find(texts.begin(), texts.end(), cell) != texts.end())
                Check(where, cell, nWidth - margins.cell);
        }
    }
}

void TextFit::Check(const std::string& where, const std::string& text, int nRoom) {
    const int nWidth = Width(text);
    if (nWidth <= nRoom)
        return;
    AddMisfit(where + ": \"" + AnsiToUtf8(text) + "\" takes " + std::to_string(nWidth) + " px of " +
              std::to_string(nRoom));
}

void TextFit::AddMisfit(const std::string& line) {
    if (std::find(m_misfits.begin(), m_misfits.end(), line) == m_misfits.end())  // a cell repeated in rows
        m_misfits.push_back(line);
}

namespace {
// A DC of the screen with the system's menu font selected, for as long as it lives.
class MenuFontDC {
public:
    MenuFontDC() {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        m_hFont = ::CreateFontIndirectA(&metrics.lfMenuFont);
        m_hdc = ::CreateCompatibleDC(nullptr);
        m_hPrevious = ::SelectObject(m_hdc, m_hFont);
    }
    ~MenuFontDC() {
        ::SelectObject(m_hdc, m_hPrevious);
        ::DeleteDC(m_hdc);
        ::DeleteObject(m_hFont);
    }
    MenuFontDC(const MenuFontDC&) = delete;
    MenuFontDC& operator=(const MenuFontDC&) = delete;
    HDC hdc() const { return m_hdc; }

private:
    HFONT m_hFont;
    HDC m_hdc;
    HGDIOBJ m_hPrevious;
};
}  // namespace

int MenuTextWidth(const std::string& text) {
    MenuFontDC dc;
    RECT rc{};
    ::DrawTextA(dc.hdc(), text.c_str(), -1, &rc, DT_CALCRECT | DT_SINGLELINE);
    return rc.right - rc.left;
}

std::string MenuFontFace() {
    MenuFontDC dc;
    char face[LF_FACESIZE] = "";
    ::GetTextFaceA(dc.hdc(), sizeof face, face);
    return face;
}

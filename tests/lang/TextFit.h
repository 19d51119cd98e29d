// Whether texts fit the controls that show them, measured as Windows lays them out: in
// the dialog's own font (WM_GETFONT), against the room each kind of control leaves for
// one line of text, or for the lines of a static that wraps its text; and menu items in
// the system's menu font.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TextFit {
public:
    // Measures in the font of the dialog hDlg, selected into a DC of the screen.
    explicit TextFit(HWND hDlg);
    ~TextFit();
    TextFit(const TextFit&) = delete;
    TextFit& operator=(const TextFit&) = delete;

    // The face the system gave the dialog's font.
    std::string FaceName() const;
    int Width(const std::string& text) const;

    // The text a static or a button of the dialog shows now, its mnemonic's '&' left out,
    // against its room.
    void CheckControl(int nID, const char* pszName);
    // The text a static of the dialog shows now, broken into lines at its width as the
    // static breaks it, against the whole lines its height holds.
    void CheckWrapped(int nID, const char* pszName);
    // Every entry of a drop-down list against its selection field.
    void CheckComboEntries(int nID, const char* pszName);
    // Every heading of a report list, and every cell showing one of texts, against the
    // column's width less the margins the list keeps around a text. Column 0 holds row
    // numbers only and is left out.
    void CheckList(int nID, const char* pszName, const std::vector<std::string>& texts);

    // One line for each text that is cut: where it is, the text, its width and its room.
    const std::vector<std::string>& misfits() const { return m_misfits; }

private:
    void Check(const std::string& where, const std::string& text, int nRoom);
    void AddMisfit(const std::string& line);

    HWND m_hDlg;
    HDC m_hdc;
    HGDIOBJ m_hPreviousFont;
    std::vector<std::string> m_misfits;
};

// The width of a menu item's text in the system's menu font ('&' marks a mnemonic).
int MenuTextWidth(const std::string& text);
// The face the system gave its menu font.
std::string MenuFontFace();

// The progress chart's window: its state (the chart, the layout for its size, the
// selection) lives in an object of its own from WM_NCCREATE to WM_NCDESTROY; it is laid
// out again on WM_SIZE at the DPI of its screen and painted through a memory bitmap, so
// that a resize does not flicker. The chart without its selection is kept as painted
// until its data or size change: a repaint, or a new selection, only copies it.
#include "history/ChartWnd.h"

#include "framework/UniqueHandle.h"

#include <windowsx.h>

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

// The chart's own messages, which CProgressChart's members send.
constexpr UINT CHM_SETDATA = WM_USER + 1;      // lParam: the chart::ChartInput*, moved from
constexpr UINT CHM_SELECT = WM_USER + 2;       // wParam: whether an id is given, lParam: the id
constexpr UINT CHM_GETSELECTED = WM_USER + 3;  // gives the id, or -1 for none

std::optional<std::uint32_t> SelectedId(LRESULT answer) {
    return answer < 0 ? std::nullopt : std::optional<std::uint32_t>(static_cast<std::uint32_t>(answer));
}

struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};
using UniqueGdiObject = UniqueHandle<GdiObjectTraits>;

struct DcTraits {
    using Handle = HDC;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::DeleteDC(h); }
};
using UniqueMemoryDc = UniqueHandle<DcTraits>;

// An object selected into a DC until the end of the scope.
class SelectedObject {
public:
    SelectedObject(HDC hdc, HGDIOBJ object) : m_hdc(hdc), m_old(::SelectObject(hdc, object)) {}
    ~SelectedObject() { ::SelectObject(m_hdc, m_old); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_old;
};

struct ChartState {
    chart::ChartInput input;
    chart::ChartLayout layout{};
    int dpi = 96;
    std::optional<std::uint32_t> selected;
    // Each session shown once, in date order: where Left and Right move the selection.
    // Made at the first of them after a layout, as most charts are never moved through.
    std::vector<std::pair<double, std::uint32_t>> sessions;
    UniqueGdiObject font;
    int fontHeight = 0;
    // The chart painted, but for the selection and the focus; none until the first paint
    // after a layout.
    UniqueGdiObject picture;
};

ChartState* StateOf(HWND hWnd) { return reinterpret_cast<ChartState*>(::GetWindowLongPtrA(hWnd, 0)); }

COLORREF ColourRef(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The parent's font (the dialog's), fontHeight pixels high; the GUI font for a parent
// without one.
HFONT ChartFont(HWND hWnd, ChartState& state, int fontHeight) {
    if (state.font && state.fontHeight == fontHeight)
        return static_cast<HFONT>(state.font.Get());
    HGDIOBJ parentFont = reinterpret_cast<HGDIOBJ>(::SendMessageA(::GetParent(hWnd), WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    if (!parentFont || ::GetObjectA(parentFont, sizeof lf, &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfHeight = -fontHeight;
    lf.lfWidth = 0;
    state.font.Reset(::CreateFontIndirectA(&lf));
    state.fontHeight = fontHeight;
    return static_cast<HFONT>(state.font.Get());
}

void Layout(HWND hWnd, ChartState& state) {
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    HDC hdc = ::GetDC(hWnd);
    state.dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
    auto textWidth = [&](std::string_view text, int fontHeight) {
        SelectedObject font(hdc, ChartFont(hWnd, state, fontHeight));
        SIZE size{};
        ::GetTextExtentPoint32A(hdc, text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    state.layout = chart::LayoutChart(state.input, rc.right, rc.bottom, state.dpi, textWidth);
    ::ReleaseDC(hWnd, hdc);
    state.sessions = {};
    state.picture.Reset();
}

// Of every shown series' every shown point, which the layout may have left out.
void MakeSessions(ChartState& state) {
    for (const chart::LegendEntry& shown : state.layout.legend)
        for (const chart::Point& point : state.input.series[shown.series].points)
            if (chart::IsShownPoint(point))
                state.sessions.emplace_back(point.date, point.id);
    std::sort(state.sessions.begin(), state.sessions.end());
    state.sessions.erase(std::unique(state.sessions.begin(), state.sessions.end()), state.sessions.end());
}

// A series' pen: solid, dashed or dotted by its measure, as the report's SVG draws it.
UniqueGdiObject SeriesPen(const chart::Series& series, int width) {
    const LOGBRUSH brush{BS_SOLID, ColourRef(chart::SeriesColour(series.channel, series.measure)), 0};
    const DWORD dashed[] = {static_cast<DWORD>(4 * width), static_cast<DWORD>(2 * width)};
    const DWORD dotted[] = {static_cast<DWORD>(width), static_cast<DWORD>(width)};
    const DWORD* pattern = series.measure == chart::Measure::WorkMax ? dashed : dotted;
    const DWORD style = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_ROUND |
                        (series.measure == chart::Measure::WorkMean ? PS_SOLID : PS_USERSTYLE);
    return UniqueGdiObject(::ExtCreatePen(style, static_cast<DWORD>(width), &brush,
                                          series.measure == chart::Measure::WorkMean ? 0 : 2,
                                          series.measure == chart::Measure::WorkMean ? nullptr : pattern));
}

void Line(HDC hdc, int x1, int y1, int x2, int y2) {
    ::MoveToEx(hdc, x1, y1, nullptr);
    ::LineTo(hdc, x2, y2);
}

void Disc(HDC hdc, int x, int y, int r) { ::Ellipse(hdc, x - r, y - r, x + r + 1, y + r + 1); }

void PaintAxes(HDC hdc, const chart::ChartLayout& layout, const chart::ChartInput& input) {
    const chart::Rect& plot = layout.plot;
    {
        UniqueGdiObject grid(::CreatePen(PS_SOLID, 1, RGB(0xD9, 0xD9, 0xD9)));
        SelectedObject pen(hdc, grid.Get());
        for (const chart::Tick& tick : layout.valueTicks)
            Line(hdc, plot.left, tick.position, plot.right, tick.position);
        for (const chart::Tick& tick : layout.dateTicks)
            Line(hdc, tick.position, plot.top, tick.position, plot.bottom);
    }
    SelectedObject pen(hdc, ::GetStockObject(BLACK_PEN));
    Line(hdc, plot.left, plot.top, plot.left, plot.bottom);
    Line(hdc, plot.left, plot.bottom, plot.right + 1, plot.bottom);
    for (const chart::Tick& tick : layout.valueTicks) {
        Line(hdc, plot.left - layout.tickLength, tick.position, plot.left, tick.position);
        ::TextOutA(hdc, tick.labelBox.left, tick.labelBox.top, tick.label.data(), static_cast<int>(tick.label.size()));
    }
    for (const chart::Tick& tick : layout.dateTicks) {
        Line(hdc, tick.position, plot.bottom, tick.position, plot.bottom + layout.tickLength);
        ::TextOutA(hdc, tick.labelBox.left, tick.labelBox.top, tick.label.data(), static_cast<int>(tick.label.size()));
    }
    ::TextOutA(hdc, layout.caption.left, layout.caption.top, input.valueAxis.data(), static_cast<int>(input.valueAxis.size()));
}

// The line of a series of many points, in the series' colour, as wide as its pen but in
// lines of one pixel, moved side by side and up and down: its pixel columns are bands
// where its dashes would not show, and a line of one pixel draws many times quicker than
// a wide one.
void PaintDenseLine(HDC hdc, const std::vector<POINT>& line, COLORREF colour, int width) {
    UniqueGdiObject thin(::CreatePen(PS_SOLID, 1, colour));
    SelectedObject pen(hdc, thin.Get());
    std::vector<POINT> moved(line.size());
    auto draw = [&](int dx, int dy) {
        for (std::size_t i = 0; i < line.size(); ++i)
            moved[i] = {line[i].x + dx, line[i].y + dy};
        ::Polyline(hdc, moved.data(), static_cast<int>(moved.size()));
    };
    const int from = -(width / 2), to = width - 1 - width / 2;
    for (int across = from; across <= to; ++across)
        draw(across, 0);
    for (int down = from; down <= to; ++down)
        if (down != 0)
            draw(0, down);
}

void PaintSeries(HDC hdc, const chart::ChartLayout& layout, const chart::ChartInput& input) {
    const std::vector<chart::PlacedPoint>& points = layout.points;
    for (std::size_t first = 0; first < points.size();) {
        const chart::Series& series = input.series[points[first].series];
        std::size_t end = first;
        while (end < points.size() && points[end].series == points[first].series)
            ++end;
        std::vector<POINT> line;
        for (const chart::LinePoint& point : chart::SeriesLine(layout, first, end))
            line.push_back({point.x, point.y});
        const COLORREF colour = ColourRef(chart::SeriesColour(series.channel, series.measure));
        if (!layout.markers) {
            PaintDenseLine(hdc, line, colour, layout.lineWidth);
        } else {
            UniqueGdiObject seriesPen = SeriesPen(series, layout.lineWidth);
            SelectedObject pen(hdc, seriesPen.Get());
            ::Polyline(hdc, line.data(), static_cast<int>(line.size()));
        }
        if (layout.markers) {
            UniqueGdiObject fill(::CreateSolidBrush(colour));
            SelectedObject brush(hdc, fill.Get());
            SelectedObject pen(hdc, ::GetStockObject(NULL_PEN));
            for (std::size_t i = first; i < end; ++i)
                Disc(hdc, points[i].x, points[i].y, layout.markerRadius);
        }
        first = end;
    }
}

// The selected session's points: a larger marker in a ring, in each series' colour; found
// in the series, as the layout may have left them out.
void PaintSelection(HDC hdc, const chart::ChartLayout& layout, const chart::ChartInput& input,
                    std::optional<std::uint32_t> selected) {
    if (!selected)
        return;
    for (const chart::LegendEntry& shown : layout.legend) {
        const chart::Series& series = input.series[shown.series];
        const auto found = std::find_if(series.points.begin(), series.points.end(), [&](const chart::Point& p) {
            return p.id == *selected && chart::IsShownPoint(p);
        });
        if (found == series.points.end())
            continue;
        const chart::PlacedPoint point = chart::PlacePoint(layout, input, static_cast<std::uint32_t>(shown.series),
                                                           static_cast<std::uint32_t>(found - series.points.begin()));
        const COLORREF colour = ColourRef(chart::SeriesColour(series.channel, series.measure));
        UniqueGdiObject fill(::CreateSolidBrush(colour));
        UniqueGdiObject ring(::CreatePen(PS_SOLID, layout.lineWidth, colour));
        {
            SelectedObject brush(hdc, fill.Get());
            SelectedObject pen(hdc, ::GetStockObject(NULL_PEN));
            Disc(hdc, point.x, point.y, layout.markerRadius + 1);
        }
        SelectedObject ringPen(hdc, ring.Get());
        SelectedObject hollow(hdc, ::GetStockObject(NULL_BRUSH));
        Disc(hdc, point.x, point.y, 2 * layout.markerRadius + layout.lineWidth);
    }
}

void PaintLegend(HDC hdc, const chart::ChartLayout& layout, const chart::ChartInput& input) {
    for (const chart::LegendEntry& entry : layout.legend) {
        const chart::Series& series = input.series[entry.series];
        UniqueGdiObject seriesPen = SeriesPen(series, layout.lineWidth);
        {
            SelectedObject pen(hdc, seriesPen.Get());
            const int middle = (entry.swatch.top + entry.swatch.bottom) / 2;
            Line(hdc, entry.swatch.left, middle, entry.swatch.right, middle);
        }
        ::TextOutA(hdc, entry.textX, entry.textY, series.label.data(), static_cast<int>(series.label.size()));
    }
}

// The chart but for its selection and focus.
void PaintPicture(HWND hWnd, HDC hdc, ChartState& state, const RECT& rc) {
    ::FillRect(hdc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    SelectedObject font(hdc, ChartFont(hWnd, state, state.layout.fontHeight));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, RGB(0, 0, 0));
    const chart::ChartLayout& layout = state.layout;
    if (layout.points.empty()) {
        RECT plot{layout.plot.left, layout.plot.top, layout.plot.right, layout.plot.bottom};
        ::DrawTextA(hdc, state.input.noSessions.data(), static_cast<int>(state.input.noSessions.size()), &plot,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else {
        PaintAxes(hdc, layout, state.input);
        PaintSeries(hdc, layout, state.input);
        PaintLegend(hdc, layout, state.input);
    }
}

// Copies the picture kept into hdc, painting it first when there is none; false when
// there is no memory for it.
bool CopyPicture(HWND hWnd, HDC hdc, ChartState& state, const RECT& rc) {
    UniqueMemoryDc memory(::CreateCompatibleDC(hdc));
    if (!memory)
        return false;
    if (!state.picture) {
        state.picture.Reset(::CreateCompatibleBitmap(hdc, std::max(1L, rc.right), std::max(1L, rc.bottom)));
        if (!state.picture)
            return false;
        SelectedObject target(memory.Get(), state.picture.Get());
        PaintPicture(hWnd, memory.Get(), state, rc);
    }
    SelectedObject source(memory.Get(), state.picture.Get());
    return ::BitBlt(hdc, 0, 0, rc.right, rc.bottom, memory.Get(), 0, 0, SRCCOPY) != FALSE;
}

void Paint(HWND hWnd, HDC hdc, ChartState& state) {
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    if (!CopyPicture(hWnd, hdc, state, rc))
        PaintPicture(hWnd, hdc, state, rc);
    PaintSelection(hdc, state.layout, state.input, state.selected);
    if (::GetFocus() == hWnd)
        ::DrawFocusRect(hdc, &rc);
}

void PaintBuffered(HWND hWnd, ChartState& state) {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    UniqueMemoryDc memory(::CreateCompatibleDC(hdc));
    UniqueGdiObject bitmap(::CreateCompatibleBitmap(hdc, std::max(1L, rc.right), std::max(1L, rc.bottom)));
    if (memory && bitmap) {
        SelectedObject target(memory.Get(), bitmap.Get());
        Paint(hWnd, memory.Get(), state);
        ::BitBlt(hdc, 0, 0, rc.right, rc.bottom, memory.Get(), 0, 0, SRCCOPY);
    } else {
        Paint(hWnd, hdc, state);  // no memory for the bitmap: it may flicker, but it shows
    }
    ::EndPaint(hWnd, &ps);
}

void SelectAndNotify(HWND hWnd, ChartState& state, std::uint32_t id) {
    state.selected = id;
    ::InvalidateRect(hWnd, nullptr, FALSE);
    ::SendMessageA(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hWnd), CHN_SELCHANGE),
                   reinterpret_cast<LPARAM>(hWnd));
}

// Left and Right: the previous or next session in date order; from no selection, the
// last or the first.
void MoveSelection(HWND hWnd, ChartState& state, bool forward) {
    if (state.sessions.empty())
        MakeSessions(state);
    const auto& sessions = state.sessions;
    if (sessions.empty())
        return;
    const auto current = std::find_if(sessions.begin(), sessions.end(),
                                      [&](const auto& session) { return state.selected && session.second == *state.selected; });
    if (current == sessions.end()) {
        SelectAndNotify(hWnd, state, forward ? sessions.front().second : sessions.back().second);
        return;
    }
    if (forward ? current + 1 == sessions.end() : current == sessions.begin())
        return;  // at the end already
    SelectAndNotify(hWnd, state, (forward ? current + 1 : current - 1)->second);
}

LRESULT OnMessage(HWND hWnd, ChartState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        Layout(hWnd, state);
        return 0;
    case WM_ERASEBKGND: return 1;  // painted whole, through the memory bitmap
    case WM_PAINT:
        PaintBuffered(hWnd, state);
        return 0;
    case WM_PRINTCLIENT:
        Paint(hWnd, reinterpret_cast<HDC>(wParam), state);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        ::SetFocus(hWnd);
        if (const std::optional<std::uint32_t> id = chart::PointAt(state.layout, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), state.dpi))
            SelectAndNotify(hWnd, state, *id);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT) {
            MoveSelection(hWnd, state, wParam == VK_RIGHT);
            return 0;
        }
        break;
    case CHM_SETDATA:
        state.input = std::move(*reinterpret_cast<chart::ChartInput*>(lParam));
        Layout(hWnd, state);
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case CHM_SELECT:
        state.selected = wParam ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(lParam)) : std::nullopt;
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case CHM_GETSELECTED: return state.selected ? static_cast<LRESULT>(*state.selected) : -1;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT CALLBACK ChartWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        ChartState* state = new (std::nothrow) ChartState;
        if (!state)
            return FALSE;  // the window is not created
        ::SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(state));
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
    ChartState* state = StateOf(hWnd);
    if (!state)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hWnd, 0, 0);
        delete state;
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
    // An exception must not unwind through the system's window code: a chart that could
    // not be copied or laid out shows nothing instead.
    try {
        return OnMessage(hWnd, *state, message, wParam, lParam);
    } catch (...) {
        state->input = chart::ChartInput();
        state->layout = chart::ChartLayout();
        state->sessions.clear();
        state->picture.Reset();
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    }
}

}  // namespace

bool RegisterProgressChartClass(HINSTANCE hInstance) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ChartWndProc;
    wc.cbWndExtra = sizeof(ChartState*);
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kProgressChartClass;
    return ::RegisterClassExA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void CProgressChart::SetData(chart::ChartInput input) { SendMessage(CHM_SETDATA, 0, reinterpret_cast<LPARAM>(&input)); }

void CProgressChart::Select(std::optional<std::uint32_t> id) { SendMessage(CHM_SELECT, id.has_value(), id.value_or(0)); }

std::optional<std::uint32_t> CProgressChart::Selected() const { return SelectedId(SendMessage(CHM_GETSELECTED)); }

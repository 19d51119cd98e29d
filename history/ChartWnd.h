// The progress chart as a window: a child window class of its own, named in dialog
// templates, that lays the chart out for its size and the screen's DPI and paints it
// with GDI; a click on a point selects its session and tells the parent.
#pragma once

#include "framework/CWnd.h"
#include "history/ProgressChart.h"

#include <cstdint>
#include <optional>

// The class name a dialog template's CONTROL gives for the chart.
inline constexpr const char* kProgressChartClass = "CfuProgressChart";
// The notification the parent gets as WM_COMMAND (this code, the control's id) when a
// point was clicked, or Left or Right selected the previous or next session by date;
// Selected() then tells its id. Select() tells nobody.
inline constexpr UINT CHN_SELCHANGE = 1;

// Registers the class; once before the first dialog that holds a chart is created.
bool RegisterProgressChartClass(HINSTANCE hInstance);

class CProgressChart : public CWnd {
public:
    // The chart's content; redraws.
    void SetData(chart::ChartInput input);
    // Marks the points of the session of this id (or none); redraws.
    void Select(std::optional<std::uint32_t> id);
    std::optional<std::uint32_t> Selected() const;
};

// PlotWindow.h - what the plot window does, without widgets: its geometry
// at creation and before a paint (resize handle, scale click areas),
// duplicating a plot, moving a tab with the renumbering of plot numbers
// held elsewhere, the caption and tab hint, the keys and what a double
// click opens. The window reports its live facts and clicks here and acts
// on the answers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/style/DrawingGeometry.h"
#include "plots/model/PlotList.h"

namespace kyv {

struct FormatInfoRec;
struct PlotExportJob;

// What the layers above the plots lend them.
struct PlotWindowHooks {
  // Refreshes the lines of the shown plot that follow their tables
  // (argument: whether the plot must be redrawn in any case).
  std::function<void(bool)> CheckHotWire;
  // After plots moved: `new_number[m]` is the new number of what showed
  // plot m, 0 where nothing changes (the Diagram window's plot buttons).
  std::function<void(std::span<const std::int32_t> new_number)> PlotsMoved;
  // Plot `n` is gone: what showed it goes, higher numbers move down.
  std::function<void(std::int32_t n)> PlotDeleted;
  // Writes the shown plot as a $ExportPlot line asks: the window's
  // CopyToClip, or kyv-cli's headless writer. Unset: nothing is written.
  std::function<void(const PlotExportJob& job)> ExportShownPlot;
  // The writer only warns that it cannot write pictures (kyv-cli built
  // without Qt).
  bool ExportOnlyWarns = false;
  // Repaints the shown plot at once and marks each hot line's point of
  // `run` over it (UpdateAnimate). Unset while no plot window is shown.
  std::function<void(std::int32_t run)> ShowRunMarks;
};
PlotWindowHooks& PlotHooks();

// The look of a new plot from the plot preferences: scale labels, frame,
// ticks and grid; background and tab in the platform's button colour.
void SetNewPlotLook(PlotWInfoRec& w, const FormatInfoRec& f);

// The client size of a new plot window.
struct PlotClientSize {
  std::int32_t Width = 0;   // [px]
  std::int32_t Height = 0;  // [px]
};

// The window's working copy at creation: the rectangle from the plot
// preferences (no tab row), the look of a new plot with no tool bar, and
// the click areas. The client area fits the plot with a margin, within the
// screen from the client's left and top edges.
PlotClientSize PlotFormCreate(PlotFormRec& form, const FormatInfoRec& f,
                              std::int32_t screen_width,
                              std::int32_t screen_height,
                              std::int32_t client_left,
                              std::int32_t client_top);

// Places the resize handle (5 px about the lower right corner) and the
// four scales' click areas from the working copy's rectangle.
void MakeResizeRect(PlotFormRec& form);

enum class PlotPaintPlan {
  Close,    // no tab or no line: the window closes
  Nothing,  // the first line is still being made
  View3D,   // the 3-D view shows the plot
  Draw,     // DisplayPlot draws the shown plot
};

// Before a paint: the rectangle from the clip rectangle (a polar plot
// square), the handle 10 px about the corner, and the shown plot stored
// so that drawing its record shows what the window holds.
PlotPaintPlan PreparePlotPaint(PlotFormRec& form);

// "Plot Window " with the current plot's number when `s` is empty.
std::string PlotWindowCaption(const PlotFormRec& form, const std::string& s);

// Copies plot `source` (0-based) as a new last plot and tab with its own
// texts, objects and data; its axes no longer scale themselves. A copy is
// captioned " (copy)" and recorded as DuplicatePlot while recording, a
// zoomed one " (zoom)". Null with error 75 when memory runs out.
MultiplePlotRec* MakeDuplicate(PlotFormRec& form, std::int32_t source,
                               bool isZoom);

// Moves the plot and tab at `from` to `to` (0-based) and shows it there;
// the shown plot is stored first, and plot numbers everywhere follow.
// Nothing for indices outside the tabs or equal ones.
void MovePlotTab(PlotFormRec& form, std::int32_t from, std::int32_t to);

// Gives every record its position as number and lets holders of plot
// numbers follow.
void RenumberPlots(PlotFormRec& form);

// Deletes tab `tab` (0-based) as the tab dialog does: the plot goes,
// holders of plot numbers follow, the tab that followed shows (the new
// last one past the end). False when no tab is left.
bool DeletePlotFromTab(PlotFormRec& form, std::int32_t tab);

// Whether a line after the first uses the upper X (right Y) scale.
bool X2ScaleExists(const MultiplePlotRec& plot);
bool Y2ScaleExists(const MultiplePlotRec& plot);

// Whether a line of `plot` is a 3-D line drawn as points.
bool Has3DPoints(const MultiplePlotRec& plot);

// The hint of tab `tab`: the trimmed description, else "Y vs X" of the
// first 2-D line; empty when there is none.
std::string PlotTabHint(const PlotFormRec& form, std::int32_t tab);

// Every plot takes the window's tool bar and outer size (a resize with
// Ctrl held).
void ApplyWindowSizeToAllPlots(PlotFormRec& form, bool tool_bar,
                               std::int32_t tool_bar_left,
                               std::int32_t tool_bar_top,
                               std::int32_t width, std::int32_t height);

// Keeps the animation panel (width x height) inside the client area and
// writes the place back into the shown settings.
void ClampAnimatePanel(PlotFormRec& form, std::int32_t client_width,
                       std::int32_t client_height, std::int32_t panel_width,
                       std::int32_t panel_height);

enum class PlotDblClick {
  ToggleToolBar,
  ModifyAxis,  // with PlotDblClickResult::AxisNo
  ModifyPlot,
  EditText,    // with PlotDblClickResult::Index
  ObjectMenu,  // with PlotDblClickResult::Index
};

struct PlotDblClickResult {
  PlotDblClick Action = PlotDblClick::ToggleToolBar;
  std::int32_t AxisNo = 0;
  std::int32_t Index = -1;
};

// What a double click at `pt` opens on the shown plot.
PlotDblClickResult PlotDoubleClick(PlotFormRec& form, Point32 pt);

}  // namespace kyv

// PlotKeys.h - keys pressed on the plot window: arrows move the selected
// texts and objects (one undo step for a run of presses), shift the top or
// right axis with Ctrl, or step through the tabs; Escape stops.
#pragma once

#include <cstdint>

namespace kyv {

struct PlotFormRec;

enum class PlotKey { Escape, Left, Right, Up, Down, Delete, Other };

struct PlotKeyState {
  bool Ctrl = false;
  bool View3D = false;  // the 3-D view is shown
  std::int64_t NowMs = 0;  // [ms] tick count of the press
};

enum class PlotKeyAction {
  None,
  Stopped,       // Escape
  TabChanged,    // another tab shows
  AxisShifted,   // the top or right axis moved
  ItemsMoved,    // selected texts or objects moved
  Cut,           // the Cut command
  ZoomCamera,    // the 3-D view's focal length changes
};

// One key press on the plot window.
PlotKeyAction PlotKeyDown(PlotFormRec& form, PlotKey key,
                          const PlotKeyState& state);
// A key release: the next arrow step counts from it.
void PlotKeyUp(PlotFormRec& form, std::int64_t now_ms);

}  // namespace kyv

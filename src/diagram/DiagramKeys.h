// DiagramKeys.h - what a double click in a Diagram window opens, and the
// keys that edit its selection: arrows nudge it, Delete removes it. The
// keys held, the step and the times come in; the view opens the dialogs
// and does the removal.
#pragma once

#include <cstdint>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramHitTest.h"

namespace kyv {

enum class DoubleClickOpens : std::uint8_t {
  Nothing,        // run mode
  GroupDialog,    // group
  TextDialog,     // text
  LineDialog,     // object
  ShapeDialog,    // object: rectangle, ellipse, picture, rich text
  PolyLineDialog, // object
  PlotPicture,    // object: a picture of a plot window
  HotAreaDialog,  // hot_area
  SelectedTexts,  // the text item dialog on FirstSelectedText
  ChildMenu,      // a child window's small menu
  WindowSize,     // the main window's size dialog
};

struct DoubleClickTarget {
  DoubleClickOpens opens = DoubleClickOpens::Nothing;
  DiagramObjectRec* group = nullptr;
  DiagramTextRec* text = nullptr;
  DiagramObjectRec* object = nullptr;
  std::int32_t hot_area = 0;  // 1-based
};

// The double click at `p` (document pixels) of the window in development
// mode. A text item double-clicked becomes SelectedText; an object hit
// becomes selected.
DoubleClickTarget DoubleClickAt(DiagramSelection& sel, Point32 p,
                                bool ctrl_shift, bool run_mode);

enum class DiagramKey : std::uint8_t { Left, Up, Right, Down, Delete, Alt, Other };

struct DiagramKeyPress {
  DiagramKey key = DiagramKey::Other;
  bool ctrl = false;
  bool shift = false;
  bool run_mode = false;
  bool printing = false;
  bool rich_text_focus = false;  // a rich-text object's control has the focus
  std::int32_t step = 1;         // [px], DiagramNudgeStep
  Point32 cursor;                // the mouse, document pixels
  std::uint32_t now_ms = 0;
};

struct DiagramKeyOutcome {
  bool handled = false;           // else left to the platform
  bool repaint = false;
  bool delete_selection = false;  // the view removes it as Clear does
  bool show_hot_areas = false;
  bool show_cursor_xy = false;
};

// The hot area the last arrow with Ctrl and Shift moved, and when.
struct DiagramKeyState {
  std::int32_t LastHA = 0;
  std::uint32_t LastKeyDown = 0;
  bool ShowHotAreas = false;
};

// An arrow with Ctrl and Shift repeated within this keeps its hot area.
inline constexpr std::uint32_t kHotAreaKeyRepeatMs = 100;

DiagramKeyOutcome DiagramKeyDown(DiagramSelection& sel, DiagramKeyState& state,
                                 const DiagramKeyPress& press);

// Moves the window's selected controls, text items and unlocked objects
// by (dx, dy); with `objects` false the objects stay. True when anything
// moved.
bool NudgeSelection(std::int32_t window_no, std::int32_t dx, std::int32_t dy,
                    bool objects);

}  // namespace kyv

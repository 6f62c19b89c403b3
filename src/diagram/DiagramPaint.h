// DiagramPaint.h - one painting of a Diagram window recorded through a
// plot canvas: the order in which the kinds of items are drawn, their
// run-mode visibility, places and colours, the selection and hot-area
// frames, the grid, and the extent the painting finds.
#pragma once

#include <cstdint>
#include <functional>

#include "core/style/Colours.h"
#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

class PlotCanvas;

// Where a control is drawn (document coordinates) and in which colours.
struct ControlLook {
  Rect32 Place;
  std::int32_t Color = 0;      // 0x00BBGGRR
  std::int32_t FontColor = 0;  // 0x00BBGGRR
};

// What draws each kind; an empty painter draws nothing.
struct DiagramPainters {
  std::function<void(PlotCanvas&, DiagramObjectRec&)> Object;
  std::function<void(PlotCanvas&, DiagramTextRec&)> Text;
  std::function<void(PlotCanvas&, TPlotButton&, const ControlLook&)> Button;
  std::function<void(PlotCanvas&, TmyCheckBox&, const ControlLook&)> CheckBox;
  std::function<void(PlotCanvas&, TmyRadioGroup&, const ControlLook&)>
      RadioGroup;
};

struct DiagramPaintRequest {
  std::int32_t window_no = 0;
  std::int32_t client_width = 0;   // [px]
  std::int32_t client_height = 0;  // [px]
  std::int32_t status_bar_height = 0;
  bool show_hot_areas = false;  // Ctrl and Shift held
  bool printing = false;
  bool to_clipboard = false;
  const DiagramPainters* painters = nullptr;  // none: every one empty
};

// Paints window `request.window_no` in document coordinates (the view
// shifts by its scroll position). Updates the window's extent and, when
// its far edges moved, its scroll ranges.
void FormPaint(PlotCanvas& canvas, const DiagramPaintRequest& request);

// A hot area's rectangle: its variables apply in both modes whenever they
// name a main-block variable.
Rect32 HotAreaPlace(const HotAreaRec& a);

// The frame colours of a selected text item: green in a group, else red.
inline constexpr RGBColour kGroupSelectionColour{0, 128, 0};
inline constexpr RGBColour kSelectionColour{255, 0, 0};
inline constexpr RGBColour kHotAreaFrameColour{255, 0, 0};

}  // namespace kyv

// DiagramZoom.h - a Diagram window scaled as a whole: every item of the
// window multiplied by one factor and moved so that the drawing starts at
// the origin, or only its background and extent with Ctrl held; the factor
// of fit to window from the drawing's extent and the client area.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Real.h"

namespace kyv {

struct ZoomRequest {
  std::int32_t window_no = 0;
  Real factor = 1.0L;  // 1 is 100 %; negative: fit to window
  std::int32_t client_width = 0;
  std::int32_t client_height = 0;
  bool ctrl = false;  // only the background picture and the extent
};

// Scales the window (ZoomWindow) and marks the document changed; the
// factor used, or none when fit to window meets an empty extent (only the
// scroll positions are reset then).
std::optional<Real> ZoomWindow(const ZoomRequest& request);

// The factor fit to window uses: the window's extent within the client
// area less 15 pixels each way; none when the extent is empty.
std::optional<Real> FitToWindowFactor(std::int32_t window_no,
                                      std::int32_t client_width,
                                      std::int32_t client_height);

// The Change Window Size dialog without its widgets: its items in order
// ("50%", "75%", "125%", "150%", "200%", "Fit to Window", "Enter Value"),
// opening on fit to window, the spin edit 10 to 1000 from 100.
enum class ZoomChoice : std::uint8_t {
  Half, ThreeQuarters, FiveQuarters, ThreeHalves, Double, Fit, Entered
};
struct ZoomDialogModel {
  ZoomChoice choice = ZoomChoice::Fit;
  std::int32_t spin = 100;
  // Entering the spin edit selects "Enter Value".
  void SpinEntered() { choice = ZoomChoice::Entered; }
  // OK: the percentage, -100 for fit to window.
  std::int32_t ScaleFactor() const;
};

// Text items and the fonts of check boxes and radio groups become no
// smaller than this [pt].
inline constexpr std::int32_t kZoomSmallestFont = 6;

}  // namespace kyv

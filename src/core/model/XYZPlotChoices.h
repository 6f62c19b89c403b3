// XYZPlotChoices.h - the X-Y-Z plot set-up's remembered choices, kept for
// the whole run of the program in the settings part of the shared area.
#pragma once

#include <cstdint>

namespace kyv {

struct XYZPlotChoices {
  // Position of the resolution track bar, 0..101; 15 gives a grid of 57
  // intervals each way.
  std::int32_t ContourResolution = 15;
  // Gridding: 0 radial basis function, 1 bi-quadratic polynomial.
  std::int32_t ContourMethod = 0;
  // Position of the smoothing track bar, 0..5 (Sigma = position / 50).
  std::int32_t ContourSmoothing = 1;
  // The kind of the last plot: at most one is set; none is isometric
  // lines.
  bool ContourBanded = false;
  bool Contour3DSurface = false;
  bool Contour3DPoints = false;
  bool ContourLabels = false;   // "Label contours" / "Include legend"
  bool Contour2DTable = false;  // "2-D table data"
  // Table kind of the last X-Y-Z plot, 0 none; its tab and the X, Y and Z
  // list items (-1: none remembered).
  std::int32_t ContourTableKind = 0;
  std::int32_t ContourXIndex = -1;
  std::int32_t ContourYIndex = -1;
  std::int32_t ContourZIndex = -1;
  std::int32_t ContourTableID = 0;
};

}  // namespace kyv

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
};

}  // namespace kyv

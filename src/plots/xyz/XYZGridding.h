// XYZGridding.h - scattered X-Y-Z samples turned into a regular grid of Z
// (and of colour for a 3-D surface) over the plot's axis rectangle, by one
// global radial-basis interpolant (multiquadric sqrt(r^2 + Sigma), no
// polynomial part; R. L. Hardy, J. Geophys. Res. 76 (1971) 1905,
// doi:10.1029/JB076i008p01905) or by a weighted least-squares quadratic
// around every node (weight 1 / (1 + squared normalised distance)).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "platform/Real.h"

namespace kyv {

class Services;

inline constexpr std::int32_t kResolutionPositions = 101;  // track bar max
inline constexpr std::int32_t kSmoothingPositions = 5;

// Grid intervals along x (and y) of resolution position 0..101:
// position * 50 div 101 + 50, so 50 to 100.
std::int32_t NGridXOfPosition(std::int32_t position);
// The radial basis' smoothing constant of position 0..5: position / 50.
Real SigmaOfPosition(std::int32_t position);

// The samples and the set-up of one gridding.
struct GridInput {
  std::span<const Real> X, Y, Z;  // the samples, all of one length
  std::span<const Real> Colour;   // empty when no colour variable was chosen
  // The axis limits typed in the set-up: the rectangle gridded.
  Real XMin = 0.0L, XMax = 1.0L, YMin = 0.0L, YMax = 1.0L;
  // The ranges proposed for Z and the colour variable; without a colour
  // variable the colour range is Z's (ColourRange).
  Real ZMin = 0.0L, ZMax = 1.0L, ColourMin = 0.0L, ColourMax = 1.0L;
  std::int32_t NGridX = 50;  // intervals each way, 1..100
  Real Sigma = 0.02L;        // radial basis only
  bool WithColour = false;   // a 3-D surface: grid the colour too
  // The colour limits in force: the colour variable's, else Z's.
  std::pair<Real, Real> ColourRange() const;
};

// Node (i, j), 0 <= i, j <= NX, lies at u = i / NX, v = j / NX of the unit
// square, at x = XMin + u (XMax - XMin), y likewise.
struct XYZGrid {
  std::int32_t NX = 0;         // intervals along x and along y
  std::vector<Real> Z;         // (NX + 1)^2 values, Z(i, j) at i (NX + 1) + j
  std::vector<Real> Colour;    // the same shape, 0..1; empty unless asked
  Real ZAt(std::int32_t i, std::int32_t j) const;
  Real ColourAt(std::int32_t i, std::int32_t j) const;
  bool Empty() const { return Z.empty(); }
};

// Told the progress in percent (0..100); answers true when the user asked
// to stop.
using GridProgress = std::function<bool(std::int32_t percent)>;
// Progress onto the services' progress display and stop request (the
// display is opened and closed by the caller).
GridProgress ServicesGridProgress(Services& services);

enum class GridStatus {
  kDone,
  kFailed,   // error set: 384, 453 or 75
  kStopped,  // the progress callback asked to stop
};

// One interpolant through every sample (samples of equal x and y merged
// into one of their mean Z and colour first). Error 384 when Sigma is 0
// and every sample lies at one point; 75 when memory runs out or more
// than 32,767 samples remain. Anything but kDone leaves `grid` empty.
[[nodiscard]] GridStatus GridByRadialBasis(const GridInput& in, XYZGrid& grid,
                                           const GridProgress& progress = {});

// At each node, the quadratic c1 + c2 x + c3 y + c4 x^2 + c5 y^2 + c6 x y
// fitted to the nearest max(NGridX * 3 div 2, 25) samples inside the
// rectangle (border included). Error 453 when fewer than six samples are
// inside or a fit of Z or colour is singular. Anything but kDone leaves
// `grid` empty.
[[nodiscard]] GridStatus GridByLocalBiquadratic(
    const GridInput& in, XYZGrid& grid, const GridProgress& progress = {});

}  // namespace kyv

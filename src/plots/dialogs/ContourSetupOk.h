// ContourSetupOk.h - what OK of the X-Y-Z set-up shares with its callers
// and benches: the samples read from a table and thinned to the grid, the
// level limit of a plot kind, the recorded NEWCONTOURPLOT statement, and
// what OK needs of the desktop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Real.h"
#include "plots/xyz/XYZGridding.h"

namespace kyv {

class ScreenFontMetrics;
class TContourSetup;

// The samples of one OK: X, Y, Z and, for a 3-D surface, the colour
// variable (empty otherwise), all of one length.
struct XYZSamples {
  std::vector<Real> X, Y, Z, C;
  std::size_t size() const { return X.size(); }
  void clear() { X.clear(), Y.clear(), Z.clear(), C.clear(); }
};

// Where column (or row) k of a 2-D block's first .. last lies on an axis
// of limits min .. max: the block is spread evenly over the axis, by
// decades on a logarithmic one, whatever its titles say.
Real SpreadOverAxis(Real min, Real max, bool log, std::int32_t k,
                    std::int32_t first, std::int32_t last);

// The axis rectangle samples are thinned over.
struct ThinLimits {
  Real XMin = 0.0L, XMax = 1.0L, YMin = 0.0L, YMax = 1.0L;
};

// The thinning's cells each way: the grid, at most 100.
inline constexpr std::int32_t kMaxThinCells = 100;
// Fewer samples than this make no X-Y-Z plot.
inline constexpr std::size_t kMinContourSamples = 20;

// Keeps at most one sample per cell of a t x t grid over `limits` (t =
// ngrid, at most 100), in cell order (X cells outer, Y cells inner), when
// there are at least t * t - 6 samples; fewer are left as they are.
// Samples outside the limits are dropped; one on the upper X or Y limit
// counts to the last cell. Returns the samples kept.
std::size_t ThinXYZSamples(XYZSamples& s, std::int32_t ngrid,
                           const ThinLimits& limits);

// At most this many contour levels for isometric lines and for colour
// bands or a gradient plot; 3-D plots have no limit (0).
inline constexpr std::int32_t kMaxIsometricLevels = 50;
inline constexpr std::int32_t kMaxBandLevels = 250;

// The recorded statement is cut to this many characters.
inline constexpr std::size_t kContourMacroChars = 255;

// The NEWCONTOURPLOT statement for the set-up's OK with its line template
// filled: table `table_name`, axis names, plot kind, legend, resolution,
// and the typed limits of X, Y and Z in that order.
std::string ContourMacroStatement(const TContourSetup& m,
                                  std::string_view table_name);

// The fields OK can refuse; the view focuses the one named.
enum class ContourField : std::uint8_t {
  None,
  SpinFirst,
  SpinLast,
  FirstRow2D,
  LastRow2D,
  FirstCol2D,
  LastCol2D,
  MinXV,
  MaxXV,
  MinYV,
  MaxYV,
  MinZV,
  MaxZV,
  IntervalVZ,
};

// What OK needs of the desktop: the screen font's character width and
// height (axis texts) and the progress panel's view of the gridding (told
// the percent done; true asks to stop). Headless callers give no
// progress.
struct ContourOkContext {
  const ScreenFontMetrics& screen;
  GridProgress progress;
};

}  // namespace kyv

// ContourSetupSamples.cpp - the samples of an X-Y-Z plot thinned to one
// per grid cell, and the NEWCONTOURPLOT statement OK records.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/math/GuardedMath.h"
#include "platform/FixedText.h"
#include "plots/dialogs/ContourSetup.h"
#include "plots/dialogs/ContourSetupOk.h"

namespace kyv {

Real SpreadOverAxis(Real min, Real max, bool log, std::int32_t k,
                    std::int32_t first, std::int32_t last) {
  const Real f = static_cast<Real>(k - first) / static_cast<Real>(last - first);
  if (!log) return min + (max - min) * f;
  const Real lo = std::log10(min);
  return PowerReal(10.0L, lo + (std::log10(max) - lo) * f);
}

// Samples fewer than the grid's cells less this are not thinned.
static constexpr std::int64_t kThinSlack = 6;

namespace {

// The cell (0 .. t - 1) along one axis of limits min .. max, -1 outside.
// The upper limit itself belongs to the last cell: dropping it lost a
// whole column and row of a thinned 2-D block.
struct ThinAxis {
  Real min, max, per_unit;
  std::int32_t t;
  ThinAxis(Real lo, Real hi, std::int32_t cells)
      : min(lo), max(hi), per_unit(hi > lo ? cells / (hi - lo) : 0), t(cells) {}
  std::int32_t Cell(Real v) const {
    if (!(max > min) || !(v >= min) || !(v <= max)) return -1;
    const auto i = static_cast<std::int64_t>((v - min) * per_unit);
    return static_cast<std::int32_t>(std::min<std::int64_t>(i, t - 1));
  }
};

}  // namespace

std::size_t ThinXYZSamples(XYZSamples& s, std::int32_t ngrid,
                           const ThinLimits& limits) {
  const std::int32_t t = std::clamp(ngrid, 1, kMaxThinCells);
  const std::size_t n = s.size();
  if (static_cast<std::int64_t>(n) < std::int64_t{t} * t - kThinSlack)
    return n;
  const ThinAxis x(limits.XMin, limits.XMax, t), y(limits.YMin, limits.YMax, t);
  // cell (i, j) at i t + j holds its sample + 1, 0 while empty.
  std::vector<std::size_t> cells(static_cast<std::size_t>(t) * t, 0);
  std::size_t used = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::int32_t i = x.Cell(s.X[k]);
    const std::int32_t j = y.Cell(s.Y[k]);
    if (i < 0 || j < 0) continue;
    std::size_t& cell = cells[static_cast<std::size_t>(i) * t + j];
    if (cell != 0) continue;
    cell = k + 1;
    ++used;
  }
  XYZSamples kept;
  const bool colour = s.C.size() == n;
  for (std::vector<Real>* v : {&kept.X, &kept.Y, &kept.Z}) v->reserve(used);
  if (colour) kept.C.reserve(used);
  for (const std::size_t cell : cells) {
    if (cell == 0) continue;
    const std::size_t k = cell - 1;
    kept.X.push_back(s.X[k]);
    kept.Y.push_back(s.Y[k]);
    kept.Z.push_back(s.Z[k]);
    if (colour) kept.C.push_back(s.C[k]);
  }
  s = std::move(kept);
  return s.size();
}

std::string ContourMacroStatement(const TContourSetup& m,
                                  std::string_view table_name) {
  const PlotInfoRec& line = m.aPlotInfo;
  std::string s = "NEWCONTOURPLOT  TABLE='";
  s.append(table_name).append("'  X=").append(line.AxisName[1]);
  s.append("  Y=").append(line.AxisName[2]);
  s.append("  Z=").append(line.ContourVarAxisName).append("  TYPE=");
  if (m.BandsB.Checked) {
    s.append("ColorBands");
  } else if (m.GradientRB.Checked) {
    s.append("Gradient");
  } else if (m.LinesB.Checked) {
    s.append("Isometric");
  }
  s.append(m.LegendBox.Checked ? "  LEGEND=YES" : "  LEGEND=NO");
  s.append("  RESOLUTION=").append(std::to_string(m.ResolutionInd.Value));
  struct Field {
    const char* name;
    const std::array<bool, 5>& changed;
  };
  const Field fields[] = {{"MIN", m.MinChanged}, {"MAX", m.MaxChanged},
                          {"INT", m.IntChanged}};
  const char axes[] = {'X', 'Y', 'Z'};
  for (std::size_t a = 1; a <= 3; ++a) {
    const SetupEdit* edits[3] = {&m.MinZV, &m.MaxZV, &m.IntervalVZ};
    if (a <= 2) {
      const SetupAxisControls& c = a == 1 ? m.XAxis : m.YAxis;
      edits[0] = &c.MinV;
      edits[1] = &c.MaxV;
      edits[2] = &c.Interval;
    }
    for (std::size_t f = 0; f < 3; ++f) {
      if (!fields[f].changed[a]) continue;
      s.append("  ").append(1, axes[a - 1]).append(fields[f].name);
      s.append(1, '=').append(edits[f]->Text);
    }
  }
  return CutText(s, kContourMacroChars);
}

}  // namespace kyv

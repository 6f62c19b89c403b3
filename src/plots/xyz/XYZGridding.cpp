// XYZGridding.cpp - the radial-basis and local bi-quadratic gridding.
// The radial basis solves its dense system in 64-bit reals by Crout's LU;
// the local fits solve 6 x 6 normal equations by Gauss-Jordan.
#include "plots/xyz/XYZGridding.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <new>

#include "core/errors/Messages.h"
#include "core/math/DenseSolve.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "platform/Services.h"
#include "plots/model/PlotMaths.h"

namespace kyv {

static constexpr std::int32_t kMaxGridIntervals = 100;
static constexpr std::int32_t kMinGridIntervals = 50;
static constexpr std::int32_t kMinNearSamples = 25;
// The radial basis' matrix holds 8 N^2 bytes: 8.6 GB at this many.
static constexpr std::size_t kMaxRadialSamples = 32767;
// Progress in percent where each stage of the radial basis begins.
static constexpr std::int32_t kLUStart = 20;
static constexpr std::int32_t kLUSpan = 70;
static constexpr std::int32_t kSubstituteAt = 90;
static constexpr std::int32_t kGridStart = 95;
static constexpr std::int32_t kGridSpan = 5;

std::int32_t NGridXOfPosition(std::int32_t position) {
  position = std::clamp(position, 0, kResolutionPositions);
  return position * kMinGridIntervals / kResolutionPositions +
         kMinGridIntervals;
}

Real SigmaOfPosition(std::int32_t position) {
  return static_cast<Real>(std::clamp(position, 0, kSmoothingPositions)) /
         50.0L;
}

std::pair<Real, Real> GridInput::ColourRange() const {
  if (Colour.empty()) return {ZMin, ZMax};
  return {ColourMin, ColourMax};
}

Real XYZGrid::ZAt(std::int32_t i, std::int32_t j) const {
  return Z[static_cast<std::size_t>(i * (NX + 1) + j)];
}

Real XYZGrid::ColourAt(std::int32_t i, std::int32_t j) const {
  return Colour[static_cast<std::size_t>(i * (NX + 1) + j)];
}

GridProgress ServicesGridProgress(Services& services) {
  return [&services](std::int32_t percent) {
    services.UpdateProgress(percent / 100.0, "");
    return services.StopRequested();
  };
}

static bool Told(const GridProgress& progress, std::int32_t percent) {
  return progress && progress(percent);
}

static Real Square(Real v) { return v * v; }

namespace {

// Samples in the unit square of the axis rectangle, with their Z and the
// colour source's values (the colour variable, else Z).
struct UnitSamples {
  std::vector<Real> u, v, z, c;
  std::size_t Size() const { return u.size(); }
};

// The colour range; a value is scaled to 0..1 by it when it has a spread.
struct ColourScale {
  Real lo = 0.0L, hi = 0.0L;
  bool Spread() const { return hi > lo; }
  Real Of(Real c) const { return (c - lo) / (hi - lo); }
};

// The nearest samples of one node and their distance measures
// 1 + squared distance.
// A sample's weight divisor (squared distance + 1) and its number.
struct NearSample {
  Real d;
  std::int32_t index;
  bool operator<(const NearSample& o) const {
    return d < o.d || (d == o.d && index < o.index);
  }
};

struct NearSet {
  std::vector<NearSample> all;  // every kept sample, in selection order
  std::size_t count = 0;        // how many of the nearest are used
};

}  // namespace

static void PrepareGrid(const GridInput& in, XYZGrid& grid) {
  assert(in.NGridX >= 1 && in.NGridX <= kMaxGridIntervals &&
         "the resolution is set from the track bar");
  const auto nodes = static_cast<std::size_t>((in.NGridX + 1) * (in.NGridX + 1));
  grid.NX = in.NGridX;
  grid.Z.assign(nodes, 0.0L);
  grid.Colour.assign(in.WithColour ? nodes : 0, 0.0L);
}

static void CheckSampleCounts(const GridInput& in) {
  assert(in.Y.size() == in.X.size() && in.Z.size() == in.X.size() &&
         (in.Colour.empty() || in.Colour.size() == in.X.size()) &&
         "one value of each variable per sample");
  (void)in;
}

using GridMethod = GridStatus (*)(const GridInput&, XYZGrid&,
                                  const GridProgress&);

// Runs `method`; memory running out is error 75, and a grid that was not
// finished is dropped whole.
static GridStatus RunGridding(GridMethod method, const GridInput& in,
                              XYZGrid& grid, const GridProgress& progress) {
  CheckSampleCounts(in);
  GridStatus status = GridStatus::kFailed;
  try {
    status = method(in, grid, progress);
  } catch (const std::bad_alloc&) {
    SetError(kErrNotEnoughMemory);
  }
  if (status != GridStatus::kDone) grid = XYZGrid{};
  return status;
}

// ------------------------------------------------------------ radial basis

// Samples of equal x and y become one of their mean Z and colour: two
// equal rows would make the system singular.
static UnitSamples MergedUnitSamples(const GridInput& in) {
  const double wx = static_cast<double>(in.XMax - in.XMin);
  const double wy = static_cast<double>(in.YMax - in.YMin);
  const std::span<const Real> colour = in.Colour.empty() ? in.Z : in.Colour;
  UnitSamples s;
  std::vector<Real> count;
  std::map<std::pair<Real, Real>, std::size_t> seen;
  for (std::size_t p = 0; p < in.X.size(); ++p) {
    const bool finite = std::isfinite(in.X[p]) && std::isfinite(in.Y[p]);
    if (finite) {
      const auto [it, fresh] = seen.try_emplace({in.X[p], in.Y[p]}, s.Size());
      if (!fresh) {
        s.z[it->second] += in.Z[p];
        s.c[it->second] += colour[p];
        count[it->second] += 1;
        continue;
      }
    }
    s.u.push_back((in.X[p] - in.XMin) / wx);
    s.v.push_back((in.Y[p] - in.YMin) / wy);
    s.z.push_back(in.Z[p]);
    s.c.push_back(colour[p]);
    count.push_back(1);
  }
  for (std::size_t k = 0; k < s.Size(); ++k) {
    s.z[k] /= count[k];
    s.c[k] /= count[k];
  }
  return s;
}

// A[i][j] = sqrt(r_ij^2 + Sigma), r^2 rounded to 64 bits.
static DenseMatrix<double> RadialBasisMatrix(const UnitSamples& s,
                                             Real sigma) {
  const std::size_t n = s.Size();
  const double sig = static_cast<double>(sigma);
  DenseMatrix<double> a(n, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i; j < n; ++j) {
      const auto r2 = static_cast<double>(Square(s.u[i] - s.u[j]) +
                                          Square(s.v[i] - s.v[j]));
      a[i][j] = a[j][i] = std::sqrt(r2 + sig);
    }
  return a;
}

static Real EvaluateRbf(const UnitSamples& s, const std::vector<double>& w,
                        Real sigma, Real u, Real v) {
  Real sum = 0.0L;
  for (std::size_t k = 0; k < s.Size(); ++k)
    sum += w[k] *
           std::sqrt(Square(s.u[k] - u) + Square(s.v[k] - v) + sigma);
  return sum;
}

static GridStatus RadialBasis(const GridInput& in, XYZGrid& grid,
                              const GridProgress& progress) {
  const UnitSamples s = MergedUnitSamples(in);
  if (s.Size() == 0) {  // a system without rows
    SetError(kErrSingularity);
    return GridStatus::kFailed;
  }
  if (s.Size() > kMaxRadialSamples) {
    SetError(kErrNotEnoughMemory);
    return GridStatus::kFailed;
  }
  DenseMatrix<double> a = RadialBasisMatrix(s, in.Sigma);
  std::vector<double> wz(s.z.begin(), s.z.end());
  std::vector<double> wc;
  if (in.WithColour) {
    const auto [lo, hi] = in.ColourRange();
    const ColourScale scale{lo, hi};
    for (const Real c : s.c) wc.push_back(scale.Spread() ? scale.Of(c) : 0.5);
  }
  std::vector<std::size_t> perm;
  const LUProgress lu_progress = [&progress](double fraction) {
    return Told(progress, kLUStart + PlotRound(kLUSpan * fraction));
  };
  switch (LUDecompose(a, perm, ZeroPivotRule::kReplace, lu_progress)) {
    case LUStatus::kDone:
      break;
    case LUStatus::kFailed:
      return GridStatus::kFailed;
    case LUStatus::kStopped:
      return GridStatus::kStopped;
  }
  if (Told(progress, kSubstituteAt)) return GridStatus::kStopped;
  LUBackSubstitute<double>(a, perm, wz);
  if (in.WithColour) LUBackSubstitute<double>(a, perm, wc);
  PrepareGrid(in, grid);
  const Real nx = in.NGridX;
  for (std::int32_t i = 0; i <= in.NGridX; ++i) {
    if (Told(progress, kGridStart + PlotRound(kGridSpan * i / nx)))
      return GridStatus::kStopped;
    for (std::int32_t j = 0; j <= in.NGridX; ++j) {
      const auto node = static_cast<std::size_t>(i * (in.NGridX + 1) + j);
      grid.Z[node] = EvaluateRbf(s, wz, in.Sigma, i / nx, j / nx);
      if (in.WithColour)
        grid.Colour[node] = EvaluateRbf(s, wc, in.Sigma, i / nx, j / nx);
    }
  }
  return GridStatus::kDone;
}

GridStatus GridByRadialBasis(const GridInput& in, XYZGrid& grid,
                             const GridProgress& progress) {
  return RunGridding(RadialBasis, in, grid, progress);
}

// ------------------------------------------------------- local bi-quadratic

// The samples inside the axis rectangle, border included.
static UnitSamples KeptUnitSamples(const GridInput& in) {
  const double wx = static_cast<double>(in.XMax - in.XMin);
  const double wy = static_cast<double>(in.YMax - in.YMin);
  const std::span<const Real> colour = in.Colour.empty() ? in.Z : in.Colour;
  const auto [lo, hi] = in.ColourRange();
  const ColourScale scale{lo, hi};
  UnitSamples s;
  for (std::size_t p = 0; p < in.X.size(); ++p) {
    const Real u = (in.X[p] - in.XMin) / wx;
    const Real v = (in.Y[p] - in.YMin) / wy;
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) continue;
    s.u.push_back(u);
    s.v.push_back(v);
    s.z.push_back(in.Z[p]);
    // Without a spread the colour values stay as they are.
    s.c.push_back(scale.Spread() ? scale.Of(colour[p]) : colour[p]);
  }
  return s;
}

// The `count` nearest samples first, nearest first. Only those are sorted:
// a full sort per node made the fit of thousands of samples slow. Equal
// distances go by sample number, so the choice does not depend on the sort.
static void FindNearest(const UnitSamples& s, Real u, Real v, NearSet& near) {
  for (std::size_t k = 0; k < s.Size(); ++k)
    near.all[k] = {Square(u - s.u[k]) + Square(v - s.v[k]) + 1.0L,
                   static_cast<std::int32_t>(k)};
  const auto first = near.all.begin();
  const auto used = first + static_cast<std::ptrdiff_t>(near.count);
  if (used != near.all.end()) std::nth_element(first, used - 1, near.all.end());
  std::sort(first, used);
}

// Terms 1, x, y, x^2, y^2, x y.
static Vector6 QuadraticTerms(Real x, Real y) {
  return {1.0L, x, y, x * x, y * y, x * y};
}

// Weighted least squares of `value` over the near set; the coefficients,
// or false with error 453 when the normal equations are singular.
static bool FitBiquadratic(const UnitSamples& s, const std::vector<Real>& value,
                           const NearSet& near, Vector6& coef) {
  Matrix6 a{};
  coef = Vector6{};
  for (std::size_t k = 0; k < near.count; ++k) {
    const auto p = static_cast<std::size_t>(near.all[k].index);
    const Real d = near.all[k].d;
    const Vector6 t = QuadraticTerms(s.u[p], s.v[p]);
    for (std::size_t q = 0; q < kSolve6; ++q) {
      for (std::size_t r = 0; r < kSolve6; ++r) a[q][r] += t[q] * t[r] / d;
      coef[q] += value[p] * t[q] / d;
    }
  }
  if (GaussJordanSolve6(a, coef)) return true;
  SetError(kErrPlotSingularity);
  return false;
}

static Real EvaluateBiquadratic(const Vector6& c, Real u, Real v) {
  const Vector6 t = QuadraticTerms(u, v);
  Real z = 0.0L;
  for (std::size_t q = 0; q < kSolve6; ++q) z += c[q] * t[q];
  return z;
}

static GridStatus LocalBiquadratic(const GridInput& in, XYZGrid& grid,
                                   const GridProgress& progress) {
  const UnitSamples s = KeptUnitSamples(in);
  if (s.Size() < kSolve6) {
    SetError(kErrPlotSingularity);
    return GridStatus::kFailed;
  }
  NearSet near;
  near.all.resize(s.Size());
  near.count = std::min<std::size_t>(
      s.Size(), std::max(in.NGridX * 3 / 2, kMinNearSamples));
  PrepareGrid(in, grid);
  const Real nx = in.NGridX;
  Vector6 coef{};
  for (std::int32_t i = 0; i <= in.NGridX; ++i) {
    if (Told(progress, PlotRound(100 * i / nx))) return GridStatus::kStopped;
    for (std::int32_t j = 0; j <= in.NGridX; ++j) {
      const Real u = i / nx, v = j / nx;
      const auto node = static_cast<std::size_t>(i * (in.NGridX + 1) + j);
      FindNearest(s, u, v, near);
      if (!FitBiquadratic(s, s.z, near, coef)) return GridStatus::kFailed;
      grid.Z[node] = EvaluateBiquadratic(coef, u, v);
      if (!in.WithColour) continue;
      if (!FitBiquadratic(s, s.c, near, coef)) return GridStatus::kFailed;
      grid.Colour[node] = EvaluateBiquadratic(coef, u, v);
    }
  }
  return GridStatus::kDone;
}

GridStatus GridByLocalBiquadratic(const GridInput& in, XYZGrid& grid,
                                  const GridProgress& progress) {
  return RunGridding(LocalBiquadratic, in, grid, progress);
}

}  // namespace kyv

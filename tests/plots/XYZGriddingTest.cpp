// XYZGriddingTest.cpp - the gridding of scattered X-Y-Z samples: the
// resolution and smoothing positions, the radial basis through samples on
// grid nodes, the local fits against exact quadratics (which weighted
// least squares reproduce whatever the weights), the singular cases and a
// stop during the decomposition.
#include "plots/xyz/XYZGridding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// Interpolants and fits are exact in theory; 1e-9 relative leaves room
// for the 64-bit solve of the radial basis on a few hundred samples.
constexpr Real kRelTol = 1e-9L;

::testing::AssertionResult NearRel(Real got, Real want) {
  if (std::fabs(got - want) <= kRelTol * std::fabs(want))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(got) << " vs " << static_cast<double>(want);
}

// Samples with their own storage, handed out as a GridInput.
struct Samples {
  std::vector<Real> x, y, z, c;
  void Add(Real xs, Real ys, Real zs, Real cs = 0) {
    x.push_back(xs);
    y.push_back(ys);
    z.push_back(zs);
    c.push_back(cs);
  }
  GridInput Input(Real xmin, Real xmax, Real ymin, Real ymax,
                  std::int32_t ngrid, bool with_colour_variable) const {
    GridInput in;
    in.X = x;
    in.Y = y;
    in.Z = z;
    if (with_colour_variable) in.Colour = c;
    in.XMin = xmin;
    in.XMax = xmax;
    in.YMin = ymin;
    in.YMax = ymax;
    in.NGridX = ngrid;
    return in;
  }
};

// A fixed linear congruential sequence in [0, 1) (Numerical Recipes'
// quick generator), so scattered samples are the same on every run.
class Scatter {
 public:
  Real Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<Real>(state_) / 4294967296.0L;
  }

 private:
  std::uint32_t state_ = 12345u;
};

class XYZGridding : public CoreTest {};

TEST_F(XYZGridding, ResolutionAndSmoothingPositions) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> grid = {
      {0, 50}, {15, 57}, {50, 74}, {100, 99}, {101, 100}};
  for (const auto& [position, n] : grid)
    EXPECT_EQ(NGridXOfPosition(position), n) << position;
  const std::vector<std::pair<std::int32_t, Real>> sigma = {
      {0, 0.0L}, {1, 0.02L}, {3, 0.06L}, {5, 0.1L}};
  for (const auto& [position, s] : sigma)
    EXPECT_EQ(SigmaOfPosition(position), s) << position;
}

// z and colour at samples on every fifth node of a 50-interval grid over
// x 2..12, y -1..4: both must come back at those nodes.
TEST_F(XYZGridding, RadialBasisReturnsSamplesAtTheirNodes) {
  const auto z_of = [](Real x, Real y) { return 50 + x * y - y * y; };
  const auto c_of = [](Real x, Real y) { return 40 + x + 2 * y; };
  Samples s;
  for (int i = 0; i <= 50; i += 5)
    for (int j = 0; j <= 50; j += 5) {
      const Real x = 2 + 10.0L * i / 50, y = -1 + 5.0L * j / 50;
      s.Add(x, y, z_of(x, y), c_of(x, y));
    }
  for (const Real sigma : {0.0L, 0.02L, 0.1L}) {
    SCOPED_TRACE(static_cast<double>(sigma));
    GridInput in = s.Input(2, 12, -1, 4, 50, true);
    in.Sigma = sigma;
    in.WithColour = true;
    in.ColourMin = 30;
    in.ColourMax = 70;
    XYZGrid grid;
    ASSERT_EQ(GridByRadialBasis(in, grid), GridStatus::kDone);
    ASSERT_EQ(grid.NX, 50);
    for (int i = 0; i <= 50; i += 5)
      for (int j = 0; j <= 50; j += 5) {
        const Real x = 2 + 10.0L * i / 50, y = -1 + 5.0L * j / 50;
        EXPECT_TRUE(NearRel(grid.ZAt(i, j), z_of(x, y))) << i << " " << j;
        EXPECT_TRUE(NearRel(grid.ColourAt(i, j), (c_of(x, y) - 30) / 40))
            << i << " " << j;
      }
    EXPECT_FALSE(HasError());
  }
}

TEST_F(XYZGridding, RadialBasisColourWithoutSpreadIsHalf) {
  Samples s;
  for (int i = 0; i <= 50; i += 10)
    for (int j = 0; j <= 50; j += 10) s.Add(i / 50.0L, j / 50.0L, i + j, 7);
  GridInput in = s.Input(0, 1, 0, 1, 50, true);
  in.WithColour = true;
  in.ColourMin = in.ColourMax = 7;
  XYZGrid grid;
  ASSERT_EQ(GridByRadialBasis(in, grid), GridStatus::kDone);
  for (int i = 0; i <= 50; i += 10)
    for (int j = 0; j <= 50; j += 10)
      EXPECT_TRUE(NearRel(grid.ColourAt(i, j), 0.5L)) << i << " " << j;
}

TEST_F(XYZGridding, RadialBasisWithoutColourVariableTakesZRange) {
  Samples s;
  for (int i = 0; i <= 50; i += 10)
    for (int j = 0; j <= 50; j += 10) s.Add(i, j, 5 + i, 999);
  GridInput in = s.Input(0, 50, 0, 50, 50, /*with_colour_variable=*/false);
  in.WithColour = true;
  in.ZMin = 5;
  in.ZMax = 55;
  XYZGrid grid;
  ASSERT_EQ(GridByRadialBasis(in, grid), GridStatus::kDone);
  EXPECT_TRUE(NearRel(grid.ColourAt(20, 30), 20.0L / 50));
  EXPECT_TRUE(NearRel(grid.ColourAt(50, 0), 1.0L));
}

// Two samples at one point used to give two equal rows and weights near
// 1e20; they are now one sample of their mean.
TEST_F(XYZGridding, RadialBasisMergesSamplesAtOnePoint) {
  Samples s;
  for (int i = 0; i <= 50; i += 10)
    for (int j = 0; j <= 50; j += 10) s.Add(i, j, 10 + i);
  s.Add(20, 30, 40);  // beside (20, 30, 30): mean 35
  s.Add(20, 30, 35);  // a third at the same point: mean (30+40+35)/3 = 35
  GridInput in = s.Input(0, 50, 0, 50, 50, false);
  XYZGrid grid;
  ASSERT_EQ(GridByRadialBasis(in, grid), GridStatus::kDone);
  EXPECT_TRUE(NearRel(grid.ZAt(20, 30), 35.0L));
  EXPECT_TRUE(NearRel(grid.ZAt(40, 10), 50.0L));
  EXPECT_FALSE(HasError());
}

TEST_F(XYZGridding, RadialBasisSingularCases) {
  struct Case {
    const char* name;
    Samples s;
    Real sigma;
    GridStatus status;
    int error;
  };
  Samples one;
  one.Add(1, 1, 5);
  Samples two_at_one_point;
  two_at_one_point.Add(1, 1, 5);
  two_at_one_point.Add(1, 1, 7);
  const std::vector<Case> cases = {
      {"one sample, Sigma 0", one, 0, GridStatus::kFailed, kErrSingularity},
      {"one sample, Sigma 0.02", one, 0.02L, GridStatus::kDone, 0},
      {"two at one point, Sigma 0", two_at_one_point, 0, GridStatus::kFailed,
       kErrSingularity},
      {"no samples", Samples{}, 0.02L, GridStatus::kFailed, kErrSingularity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    GridInput in = c.s.Input(0, 2, 0, 2, 50, false);
    in.Sigma = c.sigma;
    XYZGrid grid;
    EXPECT_EQ(GridByRadialBasis(in, grid), c.status);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(grid.Empty(), c.status != GridStatus::kDone);
  }
}

// A stop asked for while the system is decomposed: no grid, no error.
class StopDuringDecomposition : public ScriptedServices {
 public:
  void UpdateProgress(double fraction, const std::string& text) override {
    ScriptedServices::UpdateProgress(fraction, text);
    if (fraction > 0.3 && fraction < 0.9) stop_requested = true;
  }
};

TEST_F(XYZGridding, StopDuringDecompositionLeavesNoGrid) {
  StopDuringDecomposition services;
  Samples s;
  Scatter r;
  for (int k = 0; k < 60; ++k) s.Add(r.Next(), r.Next(), r.Next());
  const GridInput in = s.Input(0, 1, 0, 1, 50, false);
  XYZGrid grid;
  grid.Z.assign(4, 1);  // whatever it held goes
  EXPECT_EQ(GridByRadialBasis(in, grid, ServicesGridProgress(services)),
            GridStatus::kStopped);
  EXPECT_TRUE(grid.Empty());
  EXPECT_FALSE(HasError());
  EXPECT_LT(services.progress_fraction, 0.9);
}

// z = 1 + 2x - y + 0.5x^2 + 3y^2 - xy, and a colour quadratic.
Real Quadratic(Real x, Real y) {
  return 1 + 2 * x - y + 0.5L * x * x + 3 * y * y - x * y;
}
Real ColourQuadratic(Real x, Real y) { return 20 + x * x - 2 * x * y + y; }

TEST_F(XYZGridding, LocalFitsReproduceAQuadraticAtEveryNode) {
  // 40 samples: every fit uses all of them; 200: the nearest 75 or 150.
  struct Case {
    const char* name;
    int samples;
    std::int32_t ngrid;
  };
  const std::vector<Case> cases = {
      {"40 samples", 40, 50}, {"200 samples", 200, 50}, {"200 at 100", 200, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Samples s;
    Scatter r;
    for (int k = 0; k < c.samples; ++k) {
      const Real x = -1 + 4 * r.Next(), y = 2 * r.Next();
      s.Add(x, y, Quadratic(x, y), ColourQuadratic(x, y));
    }
    GridInput in = s.Input(-1, 3, 0, 2, c.ngrid, true);
    in.WithColour = true;
    in.ColourMin = 10;
    in.ColourMax = 40;
    XYZGrid grid;
    ASSERT_EQ(GridByLocalBiquadratic(in, grid), GridStatus::kDone);
    for (std::int32_t i = 0; i <= c.ngrid; ++i)
      for (std::int32_t j = 0; j <= c.ngrid; ++j) {
        const Real x = -1 + 4.0L * i / c.ngrid, y = 2.0L * j / c.ngrid;
        ASSERT_TRUE(NearRel(grid.ZAt(i, j), Quadratic(x, y))) << i << " " << j;
        ASSERT_TRUE(NearRel(grid.ColourAt(i, j),
                            (ColourQuadratic(x, y) - 10) / 30))
            << i << " " << j;
      }
  }
}

// Six samples on the border fix one quadratic; one just outside with a
// value far off must not take part.
TEST_F(XYZGridding, LocalFitsKeepBorderSamplesAndDropOutsideOnes) {
  Samples s;
  for (const auto& [x, y] : std::vector<std::pair<Real, Real>>{
           {0, 0}, {2, 0}, {0, 4}, {2, 4}, {1, 0}, {0, 2}})
    s.Add(x, y, Quadratic(x, y));
  s.Add(2.5L, 2, 1000);
  s.Add(1, -0.01L, -1000);
  const GridInput in = s.Input(0, 2, 0, 4, 50, false);
  XYZGrid grid;
  ASSERT_EQ(GridByLocalBiquadratic(in, grid), GridStatus::kDone);
  for (std::int32_t i = 0; i <= 50; i += 7)
    for (std::int32_t j = 0; j <= 50; j += 7)
      EXPECT_TRUE(NearRel(grid.ZAt(i, j), Quadratic(2.0L * i / 50, 4.0L * j / 50)))
          << i << " " << j;
}

TEST_F(XYZGridding, LocalFitsThatCannotBeMadeGive453AndNoGrid) {
  Samples five;
  for (int k = 0; k < 5; ++k) five.Add(k, k * k % 3, k);
  struct Case {
    const char* name;
    const Samples* s;
    Real xmin, xmax;
  };
  const std::vector<Case> cases = {
      {"five samples", &five, 0, 4},
      {"limits that miss every sample", &five, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    const GridInput in = c.s->Input(c.xmin, c.xmax, 0, 3, 50, false);
    XYZGrid grid;
    EXPECT_EQ(GridByLocalBiquadratic(in, grid), GridStatus::kFailed);
    EXPECT_EQ(ErrorNumber(), kErrPlotSingularity);
    EXPECT_TRUE(grid.Empty());
  }
}

TEST_F(XYZGridding, LocalFitsStopWhenAsked) {
  Samples s;
  Scatter r;
  for (int k = 0; k < 40; ++k) s.Add(r.Next(), r.Next(), r.Next());
  std::vector<std::int32_t> told;
  const GridProgress stop_at_half = [&told](std::int32_t percent) {
    told.push_back(percent);
    return percent >= 50;
  };
  XYZGrid grid;
  EXPECT_EQ(GridByLocalBiquadratic(s.Input(0, 1, 0, 1, 50, false), grid,
                                   stop_at_half),
            GridStatus::kStopped);
  EXPECT_TRUE(grid.Empty());
  EXPECT_EQ(told.front(), 0);
  EXPECT_EQ(told.back(), 50);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

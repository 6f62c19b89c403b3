// PlotIntegralTest.cpp - the integral of a plot line over its points.
// Simpson's rules are exact for cubics and the trapezoid for straight
// lines, so each row's answer is the exact integral of its function.
#include "plots/model/PlotIntegral.h"

#include <gtest/gtest.h>

#include <vector>

#include "CoreFixture.h"
#include "PlotDrawing.h"
#include "core/model/VariableRec.h"
#include "plots/model/PlotRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

class PlotIntegralTest : public CoreTest {};

std::vector<Real> Cubes(const std::vector<Real>& x) {
  std::vector<Real> y;
  for (const Real v : x) y.push_back(v * v * v);
  return y;
}

TEST_F(PlotIntegralTest, ExactForTheRulesOrder) {
  struct Case {
    const char* name;
    std::vector<Real> x, y;
    const char* want;
  };
  const std::vector<Case> cases = {
      {"trapezoid of a line", {0, 1}, {0, 2}, "1"},
      {"Simpson 1/3: x^2 over 0..2 = 8/3", {0, 1, 2}, {0, 1, 4}, "2.667"},
      {"3/8 rule: x^3 over 0..3 = 81/4", {0, 1, 2, 3}, Cubes({0, 1, 2, 3}),
       "20.25"},
      {"two Simpson pieces: x^3 over 0..4", {0, 1, 2, 3, 4},
       Cubes({0, 1, 2, 3, 4}), "64"},
      {"step change: x^3 over 0..6 = 324", {0, 1, 2, 4, 6},
       Cubes({0, 1, 2, 4, 6}), "324"},
      {"one point", {3}, {7}, "0"},
      {"no points", {}, {}, "0"},
      {"a point without value", {0, 1, 2}, {0, kNoValue, 4}, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotInfoRec line;
    SetPoints(line, c.x, c.y);
    EXPECT_EQ(Integral(line), c.want);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

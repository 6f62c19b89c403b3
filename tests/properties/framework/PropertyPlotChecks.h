// PropertyPlotChecks.h - what the tests of the real-fluid engines' plot
// data share: a relative comparison, the two unit systems, the check of a
// code without data, the chart coordinates of a line code and a cubic
// through the points of a line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

inline ::testing::AssertionResult PlotNear(Real actual, Real expected,
                                           Real rel) {
  if (std::fabs(actual - expected) <= rel * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(actual) << " vs "
         << static_cast<double>(expected) << ", relative "
         << static_cast<double>((actual - expected) / expected);
}

// One of the two unit systems every plot test runs in.
struct PlotUnits {
  const char* name;
  bool english;
};
inline constexpr PlotUnits kPlotUnits[] = {{"SI", false}, {"English", true}};

// K, kPa and kJ, or R, psia and Btu, on a mass basis.
inline void UsePlotUnits(const PlotUnits& u) {
  UnitInfoRec& info = G().UnitInfo;
  info.Units = u.english ? Eng : SI;
  info.TUnits = KR;
  info.PUnits = kP;
  info.EUnits = kJoule;
  info.Specific = Mass;
}

// Plots of a code `o` has no data for leaves every argument as it was.
inline void ExpectPlotsChangeNothing(PropertyObject& o, std::int32_t code) {
  SCOPED_TRACE(code);
  std::int32_t NCode = 3;
  std::int32_t N = 7;
  InfoArray Info{};
  Info.fill(-5.0L);
  XYArrayPtr X = std::make_unique<XYArray>(2, 1.0L);
  XYArrayPtr Y;
  const XYArray* before = X.get();
  o.Plots(code, NCode, Info, N, X, Y);
  EXPECT_EQ(NCode, 3);
  EXPECT_EQ(N, 7);
  EXPECT_EQ(Info[3], -5.0L);
  EXPECT_EQ(X.get(), before);
  EXPECT_EQ(Y, nullptr);
}

// The input codes of a point's X and Y on the chart of a line code (both
// engines number T, P, h, s, v alike).
struct PlotChart {
  std::int32_t x_kind;
  std::int32_t y_kind;
};
inline PlotChart ChartOfCode(std::int32_t code) {
  switch (code / 10) {
    case 1:
    case 8:
      return {kInS, kInT};
    case 2:
    case 9:
      return {kInV, kInT};
    case 3:
      return {kInV, kInP};
    case 4:
      return {kInH, kInP};
    case 6:
      return {kInS, kInH};
    default:
      return {kInH, kInT};
  }
}

// X at `at` of the points from..to-1 of a line, by the cubic in (key, X),
// or in (key, ln X), through the four points around it.
inline Real CubicAt(const XYArray& key, const XYArray& X, std::int32_t from,
                    std::int32_t to, Real at, bool logarithmic) {
  std::int32_t i = from + 1;
  const bool rising = key[from + 1] > key[from];
  while (i < to - 2 && (rising ? key[i] < at : key[i] > at)) ++i;
  const std::int32_t first = std::max(from, std::min(i - 2, to - 4));
  Real sum = 0.0L;
  for (std::int32_t a = first; a < first + 4; ++a) {
    Real w = 1.0L;
    for (std::int32_t b = first; b < first + 4; ++b)
      if (b != a) w *= (at - key[b]) / (key[a] - key[b]);
    sum += w * (logarithmic ? std::log(X[a]) : X[a]);
  }
  return logarithmic ? std::exp(sum) : sum;
}

}  // namespace kyv

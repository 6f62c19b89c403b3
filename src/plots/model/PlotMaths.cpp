// PlotMaths.cpp - nice axis scales, the plots' logarithm and power, and
// the roundings of pixel positions.
#include "plots/model/PlotMaths.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kyv {

static std::int32_t HeldInt32(float v) {
  if (std::isnan(v)) return 0;
  constexpr float kLo = -2147483648.0f;
  constexpr float kHi = 2147483520.0f;  // the largest float below 2^31
  return static_cast<std::int32_t>(std::clamp(v, kLo, kHi));
}

// Divisor of the plots' logarithm: ln 10 to 8 digits, kept as the stored
// plots' axes were computed with it.
static constexpr Real kPlotLn10 = 2.3025851L;
// Stands for a value at or below 0 on a logarithmic axis.
static constexpr Real kLogFloor = 1e-9L;
// A range this flat relative to Hi is taken as a single value.
static constexpr Real kPlotMathsFlatRange = 5e-6L;
// Slack that lets a mantissa a hair above a nice factor take that factor,
// and a centring a hair above a whole step stay on it.
static constexpr Real kNiceSlack = 0.0001L;

static void TrivialScale(Real Lo, Real Hi, Real& NewMin, Real& Step,
                         Real& NewMax, bool& Trivial) {
  NewMin = Lo;
  NewMax = Hi;
  Step = (Hi - Lo) / 5.0L;
  Trivial = true;
}

}  // namespace kyv

void kyv::NiceAxisScale(int N, Real Lo, Real Hi, Real& NewMin, Real& Step,
                        Real& NewMax, bool& Trivial) {
  const bool finite = std::isfinite(Lo) && std::isfinite(Hi) &&
                      std::isfinite((Hi - Lo) / (N > 1 ? N - 1 : 1));
  if (Lo > Hi || N <= 1 || !finite) {
    TrivialScale(Lo, Hi, NewMin, Step, NewMax, Trivial);
    return;
  }
  Trivial = false;
  const Real a = Hi == 0.0L ? 1.0L : std::fabs(Hi);
  if ((Hi - Lo) / a <= kPlotMathsFlatRange) {
    if (Hi < 0.0L) Hi = 0.0L;
    if (Hi == 0.0L) Hi = 1.0L;
    if (Hi > 0.0L) Lo = 0.0L;
  }
  const Real s = (Hi - Lo) / static_cast<Real>(N - 1);
  // A step that underflowed to 0 would never reach a mantissa.
  if (!(s > 0.0L)) {
    TrivialScale(Lo, Hi, NewMin, Step, NewMax, Trivial);
    return;
  }
  Real m = s;
  while (m < 1.0L) m *= 10.0L;
  while (m >= 10.0L) m /= 10.0L;
  static constexpr std::array<Real, 4> kFactors{1.0L, 2.0L, 5.0L, 10.0L};
  Real f = 10.0L;
  for (const Real factor : kFactors) {
    if (factor >= m - kNiceSlack) {
      f = factor;
      break;
    }
  }
  Step = s * f / m;
  const Real u = static_cast<Real>(N - 1) * Step;
  const Real v = ((Lo + Hi - u) / Step + 1.0L) * 0.5L;
  Real k = std::trunc(static_cast<float>(v - kNiceSlack));
  if (v < 0.0L) k -= 1.0L;
  NewMin = k * Step;
  if (Lo >= 0.0L && Hi <= u) NewMin = 0.0L;
  NewMax = NewMin + u;
  if (Hi <= 0.0L && u >= -Lo) {
    NewMin = -u;
    NewMax = 0.0L;
  }
}

kyv::Real kyv::Log10Safe(Real x) {
  if (!(x > 0.0L)) x = kLogFloor;
  return std::log(x) / kPlotLn10;
}

kyv::Real kyv::PositivePower(Real exponent, Real base) {
  if (!(base > 0.0L)) return 0.0L;
  return std::exp(exponent * std::log(base));
}

std::int32_t kyv::PlotRound(Real v) {
  return HeldInt32(std::nearbyint(static_cast<float>(v)));
}

std::int32_t kyv::PlotTrunc(Real v) {
  return HeldInt32(std::trunc(static_cast<float>(v)));
}

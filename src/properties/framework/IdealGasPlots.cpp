// IdealGasPlots.cpp - the plot data of an ideal gas: default lists of the
// constant values of chart lines, and the 48 points of one line of
// constant pressure, volume, entropy or temperature. Every value handed
// in or out is in the user's units.
#include "properties/framework/IdealGas.h"

#include <cmath>

#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

static constexpr std::int32_t kPlotPoints = 48;

// Codes of the request: chart times ten plus the data asked for.
static constexpr std::int32_t kCodeMolarMass = 1;

// Default pressures of the isobar list [kPa].
static constexpr std::array<Real, 4> kIsobarsKPa = {100, 200, 500, 1000};

// x rounded to `digits` decimals, halves to even.
static Real RoundTo(Real x, int digits) {
  const Real scale = digits == 1 ? 10.0L : 100.0L;
  return std::nearbyint(x * scale) / scale;
}

static Real UserValue(std::int32_t kind, Real si) {
  FromSIUnits(kind, si);
  return si;
}

// The lowest and highest pressure of default lines in the user's units.
static void PressureRange(Real& low, Real& high) {
  const UnitInfoRec& u = PropertyUnitsInForce();
  low = 5.0L, high = 1000.0L;
  if (u.Units == Eng) low = 1.0L, high = 100.0L;
  if (u.PUnits == baratm) low = 0.05L, high = 5.0L;
  if (u.PUnits == Pa) low = 5.0L, high = 1.0e6L;
  if (u.PUnits == MPa) low = 0.005L, high = 1.0L;
}

// Pressure i (0-based) of kPlotPoints between the default limits, evenly
// spaced in ln P or in P.
static Real PressurePoint(std::int32_t i, bool logarithmic) {
  Real low = 0, high = 0;
  PressureRange(low, high);
  const Real f = static_cast<Real>(i) / (kPlotPoints - 1);
  if (logarithmic)
    return std::exp(std::log(low) + f * (std::log(high) - std::log(low)));
  return low + f * (high - low);
}

// A failing point does not stop its line.
static void ForgetPointError() {
  ClearError();
  G().NextHelpContext = 0;
}

static XYArrayPtr NewPoints() {
  return std::make_unique<XYArray>(kPlotPoints, 0.0L);
}

}  // namespace kyv

using kyv::IdealG;
using kyv::Real;

void IdealG::PlotIsobar(std::int32_t Code, Real P, std::int32_t& N, XYArray& x,
                        XYArray& y) {
  N = kPlotPoints;
  for (std::int32_t i = 0; i < kPlotPoints; ++i) {
    const Real T = UserValue(kInT, TLow + i * (THigh - TLow) / 47);
    NIndVar = 2;
    VarType = {kInT, kInP, 0};
    x[i] = Code == 23 ? Volume({T, P, 0}) : Entropy({T, P, 0});
    y[i] = T;
    if (Code != 63) continue;
    NIndVar = 1;
    y[i] = Enthalpy({T, 0, 0});
  }
}

void IdealG::PlotIsochoreList(std::int32_t& NCode, InfoArray& Info) {
  NCode = 6;
  NIndVar = 2;
  VarType = {kInT, kInP, 0};
  const Real vlow =
      Volume({UserValue(kInT, TLow), UserValue(kInP, 1000.0L), 0});
  const Real vhigh = Volume({UserValue(kInT, THigh), UserValue(kInP, 5.0L), 0});
  Info[1] = vlow;
  Info[6] = vhigh;
  for (int i = 2; i <= 5; ++i)
    Info[i] = std::exp(std::log(vlow) +
                       (std::log(vhigh) - std::log(vlow)) * (i - 1) / 5);
}

void IdealG::PlotIsentropeListTV(std::int32_t& NCode, InfoArray& Info) {
  NCode = 6;
  NIndVar = 2;
  VarType = {kInT, kInV, 0};
  const Real s1 = Entropy({UserValue(kInT, TLow), UserValue(kInV, 1000.0L), 0});
  const Real s2 = Entropy({UserValue(kInT, THigh), UserValue(kInV, 0.001L), 0});
  const Real first = RoundTo(s1 + 0.5L * (s2 - s1) / 6, 1);
  Real step = RoundTo((s2 - first) / 6, 1);
  if (step == 0) step = RoundTo(s2 - first, 2);
  Info[1] = first;
  for (int i = 2; i <= 6; ++i) Info[i] = Info[i - 1] + step;
}

void IdealG::PlotIsentropeListP(std::int32_t& NCode, InfoArray& Info) {
  NCode = 6;
  NIndVar = 2;
  VarType = {kInT, kInP, 0};
  const Real s1 = Entropy({UserValue(kInT, TLow), UserValue(kInP, 500.0L), 0});
  Real s2 = Entropy({UserValue(kInT, THigh), UserValue(kInP, 1000.0L), 0});
  if (s2 < s1)
    s2 = Entropy({UserValue(kInT, THigh), UserValue(kInP, 50.0L), 0});
  Info[1] = RoundTo(s1 + 1.5L * (s2 - s1) / 6, 1);
  Real step = RoundTo((s2 - s1) / 6, 1);
  if (step == 0) step = s2 - s1;
  for (int i = 2; i <= 6; ++i) Info[i] = Info[i - 1] + step;
}

// Lines 16 (constant v, x = s) and 26 (constant s, x = v), T falling from
// THigh to TLow.
void IdealG::PlotFalling(std::int32_t Code, Real value, std::int32_t& N,
                         XYArray& x, XYArray& y) {
  N = kPlotPoints;
  NIndVar = 2;
  VarType = {Code == 16 ? kInV : kInS, kInT, 0};
  for (std::int32_t i = 0; i < kPlotPoints; ++i) {
    ForgetPointError();
    const Real T = UserValue(kInT, THigh + i * (TLow - THigh) / 47);
    x[i] = Code == 16 ? Entropy({value, T, 0}) : Volume({value, T, 0});
    y[i] = T;
  }
}

void IdealG::PlotIsotherm(std::int32_t Code, Real T, std::int32_t& N,
                          XYArray& x, XYArray& y) {
  N = kPlotPoints;
  for (std::int32_t i = 0; i < kPlotPoints; ++i) {
    ForgetPointError();
    const Real P = PressurePoint(i, /*logarithmic=*/Code == 33);
    if (Code == 33) {
      NIndVar = 2;
      VarType = {kInT, kInP, 0};
      x[i] = Volume({T, P, 0});
    } else {
      NIndVar = 1;
      VarType = {kInT, kInP, 0};
      x[i] = Enthalpy({T, 0, 0});
    }
    y[i] = P;
  }
}

// Lines 36 (x = v, P evenly spaced) and 46 (x = h, ln P evenly spaced) of
// constant s; only the points within TLow..THigh are kept.
void IdealG::PlotIsentropeP(std::int32_t Code, Real s, std::int32_t& N,
                            XYArray& x, XYArray& y) {
  N = 0;
  NIndVar = 2;
  VarType = {kInS, kInP, 0};
  for (std::int32_t i = 0; i < kPlotPoints; ++i) {
    ForgetPointError();
    const Real P = PressurePoint(i, /*logarithmic=*/Code == 46);
    const Real xv = Code == 36 ? Volume({s, P, 0}) : Enthalpy({s, P, 0});
    Real T = Temperature({s, P, 0});
    ToSIUnits(kInT, T);
    if (HasError() || T < TLow || T > THigh) continue;
    x[N] = xv;
    y[N] = P;
    ++N;
  }
}

void IdealG::Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
                   std::int32_t& N, XYArrayPtr& theXData,
                   XYArrayPtr& theYData) {
  Checking = false;
  // A chart's values are in the user's units.
  const PropertyConversion converted(true);
  switch (Code) {
    case kCodeMolarMass:
      NCode = 4;
      Info[1] = MW;
      Info[2] = Info[3] = Info[4] = 0.0L;
      return;
    case 10:
    case 20:
    case 60:
      NCode = 4;
      for (int i = 0; i < 4; ++i) Info[i + 1] = UserValue(kInP, kIsobarsKPa[i]);
      theXData.reset();
      theYData.reset();
      return;
    case 11:
    case 12:
    case 21:
    case 22:
    case 31:
    case 32:
    case 41:
    case 42:
    case 61:
    case 62:
      N = 0;
      theXData.reset();
      theYData.reset();
      return;
    case 15:
      PlotIsochoreList(NCode, Info);
      return;
    case 25:
      PlotIsentropeListTV(NCode, Info);
      return;
    case 30:
    case 40:
      NCode = 6;
      for (int k = 0; k <= 5; ++k)
        Info[k + 1] = UserValue(kInT, TLow + k * (THigh - TLow) / 5);
      theXData.reset();
      theYData.reset();
      return;
    case 35:
    case 45:
      PlotIsentropeListP(NCode, Info);
      return;
    default:
      break;
  }
  const bool line = Code == 13 || Code == 23 || Code == 63 || Code == 16 ||
                    Code == 26 || Code == 33 || Code == 43 || Code == 36 ||
                    Code == 46;
  if (!line) return;
  XYArrayPtr x = NewPoints();
  XYArrayPtr y = NewPoints();
  const Real value = Info[NCode];
  if (Code == 13 || Code == 23 || Code == 63)
    PlotIsobar(Code, value, N, *x, *y);
  else if (Code == 16 || Code == 26)
    PlotFalling(Code, value, N, *x, *y);
  else if (Code == 33 || Code == 43)
    PlotIsotherm(Code, value, N, *x, *y);
  else
    PlotIsentropeP(Code, value, N, *x, *y);
  theXData = std::move(x);
  theYData = std::move(y);
}

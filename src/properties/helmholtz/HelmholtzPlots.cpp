// HelmholtzPlots.cpp - the property-plot data of every Helmholtz fluid:
// the constants, default values of the families of lines, and the points
// of the saturation dome, isobars, isotherms and lines of constant
// quality, entropy, volume and enthalpy on the T-s, T-v, P-v, P-h, h-s and
// T-h charts. Every point is a state solved by doCalc; the grids are
// formed in SI and converted into the user's units at each solve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyPlotPoints.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {

namespace {

constexpr Real kBelowCritical = 1E-6L;    // [K] or [kPa] short of Tc, Pc
constexpr Real kSameEnthalpy = 1E-6L;     // [kJ/kg]
constexpr Real kPsat10Below = 10.0L;      // [kPa] below Pc, code 33

bool IsSpecific(std::int32_t kind) { return kind >= kInH && kind <= kInV; }

// x rounded to `digits` decimals, halves to even.
Real RoundDecimals(Real x, int digits) {
  const Real scale = std::pow(10.0L, static_cast<Real>(digits));
  return std::nearbyint(x * scale) / scale;
}

// One plot request on a fluid: the flag and Checking set for its solves,
// both restored on return, and the points of the line of `Code` being
// built.
class HelmholtzPlot {
 public:
  HelmholtzPlot(GenEOS& fluid, std::int32_t Code)
      : f_(fluid),
        axes_(PlotAxesOf(Code)),
        checking_(fluid.Checking),
        conversion_(true) {
    f_.doingPropertyPlot = true;
    f_.Checking = false;
    Tlow = f_.TPlotLow;
    Thigh = f_.TPLotHigh;
    Tc = f_.TCC;
    Pc = f_.PCC;
    PsL = f_.PSat(Tlow, 0.0L);
  }
  ~HelmholtzPlot() {
    f_.doingPropertyPlot = false;
    if (!keep_checking_off_) f_.Checking = checking_;
    // The plot's states carry no phase text: none may answer a later call.
    HelmholtzRecords().StateCacheKey.Usable = false;
  }
  HelmholtzPlot(const HelmholtzPlot&) = delete;
  HelmholtzPlot& operator=(const HelmholtzPlot&) = delete;

  void KeepCheckingOff() { keep_checking_off_ = true; }

  // An SI value (mass basis) in the user's units and basis.
  Real User(std::int32_t kind, Real si) const {
    FromSIUnits(kind, si);
    if (IsSpecific(kind) && Molar()) si *= f_.MW;
    return si;
  }
  // A value in the user's units in SI on a mass basis.
  Real SI(std::int32_t kind, Real user) const {
    if (IsSpecific(kind) && Molar()) user /= f_.MW;
    ToSIUnits(kind, user);
    return user;
  }
  // Slot `kind` of the last state, in SI.
  Real Got(std::int32_t kind) const {
    return kind == kInX ? HelmholtzRecords().StateCache[kInX]
                        : SI(kind, HelmholtzRecords().StateCache[kind]);
  }

  // The state of two SI inputs; false when the solve failed or the user
  // stopped (error 58 then stays pending).
  bool Solve(std::int32_t in1, Real a, std::int32_t in2, Real b) {
    if (!points_.NextPoint()) return false;
    f_.doCalc(2, kInU, in1, in2, User(in1, a), User(in2, b));
    return !HasError();
  }
  // The state's point on the line.
  void Keep() {
    points_.Point(HelmholtzRecords().StateCache[axes_.x_slot],
                  HelmholtzRecords().StateCache[axes_.y_slot]);
  }
  // Solves and keeps the point when it solved.
  bool Add(std::int32_t in1, Real a, std::int32_t in2, Real b) {
    if (!Solve(in1, a, in2, b)) return false;
    Keep();
    return true;
  }
  // Hands the points over in arrays of `room` entries.
  void Deliver(std::size_t room, std::int32_t& N, XYArrayPtr& theXData,
               XYArrayPtr& theYData) {
    points_.Deliver(room, N, theXData, theYData);
  }

  GenEOS& fluid() { return f_; }

  // lin(a): Tlow + (a/30)(Tc - Tlow) [K].
  Real Lin(Real a) const { return Tlow + a / 30.0L * (Tc - Tlow); }
  // plog(a): PsL to Pc evenly in ln P [kPa].
  Real PLog(Real a) const { return LogBetween(PsL, Pc, a / 30.0L); }

  Real Tlow = 0.0L;   // [K]
  Real Thigh = 0.0L;  // [K]
  Real Tc = 0.0L;     // [K]
  Real Pc = 0.0L;     // [kPa]
  Real PsL = 0.0L;    // [kPa] PSat(Tlow)

 private:
  static bool Molar() { return PropertyUnitsInForce().Specific == kyv::Molar; }

  GenEOS& f_;
  PlotAxes axes_;
  bool checking_;
  PropertyConversion conversion_;
  bool keep_checking_off_ = false;
  PlotPoints points_;
};

// ------------------------------------------------------------ defaults

// Six values from s1 by the rounded step (s6 - s1)/6, s1 rounded alike.
void RoundedSteps(Real s1, Real s6, InfoArray& Info) {
  int digits = 1;
  Real step = RoundDecimals((s6 - s1) / 6.0L, digits);
  while (step == 0.0L && digits < 4)
    step = RoundDecimals((s6 - s1) / 6.0L, ++digits);
  Info[1] = RoundDecimals(s1, digits);
  for (int k = 2; k <= 6; ++k) Info[k] = Info[k - 1] + step;
}

// Slot `kind` (user's units) of the state of two SI inputs; -999 after a
// failed solve.
Real UserValueOf(HelmholtzPlot& p, std::int32_t kind, std::int32_t in1,
                 Real a, std::int32_t in2, Real b) {
  if (!p.Solve(in1, a, in2, b)) return kNoProperty;
  return HelmholtzRecords().StateCache[kind];
}

bool IsDefaultCode(std::int32_t Code) {
  return IsPlotCodeOf({10, 20, 70, 30, 40, 60, 15, 88, 25, 35, 45}, Code);
}

bool Defaults(HelmholtzPlot& p, std::int32_t Code, std::int32_t& NCode,
              InfoArray& Info) {
  GenEOS& f = p.fluid();
  switch (Code) {
    case 10:
    case 20:
    case 70:
      NCode = 4;
      for (int k = 1; k <= 4; ++k)
        Info[k] = p.User(
            kInP, f.PSat(p.Tc - (p.Tc - p.Tlow) * (k - 0.5L) / 4.0L, 0.0L));
      return true;
    case 30:
    case 40:
      NCode = 6;
      for (int k = 1; k <= 6; ++k)
        Info[k] = p.User(kInT, LogBetween(p.Tlow, p.Thigh, k / 6.0L));
      return true;
    case 60: {
      // The family's lower end is the saturation pressure at Tlow, where
      // the quality lines of the chart end too.
      NCode = 6;
      const Real top = 0.9L * p.Pc;
      for (int k = 1; k <= 5; ++k)
        Info[k] = p.User(kInP, LogBetween(top, p.PsL, (k - 1) / 5.0L));
      Info[6] = p.User(kInP, p.PsL);
      return true;
    }
    case 15: {
      NCode = 6;
      Info[1] = UserValueOf(p, kInV, kInT, p.Tlow, kInX, 0.0L);
      Info[6] = UserValueOf(p, kInV, kInT, p.Tlow, kInX, 1.0L);
      // Each step starts from entry 1 as the step before left it.
      for (int k = 1; k <= 5; ++k)
        Info[k] = LogBetween(Info[1], Info[6], k / 6.0L);
      return true;
    }
    case 88: {
      NCode = 6;
      const Real dT = p.Tc - p.Tlow;
      const Real ha =
          UserValueOf(p, kInH, kInT, p.Tlow + 0.2L * dT, kInX, 0.0L);
      const Real hb =
          UserValueOf(p, kInH, kInT, p.Tlow + 0.8L * dT, kInX, 1.0L);
      for (int k = 1; k <= 6; ++k) Info[k] = ha + k / 5.0L * (hb - ha);
      return true;
    }
    case 25:
    case 35:
    case 45: {
      NCode = 6;
      const Real P0 = std::max(0.35L * p.Pc, p.PsL);
      const Real s1 = UserValueOf(p, kInS, kInP, P0, kInX, 0.1L);
      const Real s6 = UserValueOf(p, kInS, kInT,
                                  std::min(1.2L * p.Tc, p.Thigh), kInP, P0);
      RoundedSteps(s1, s6, Info);
      return true;
    }
    default:
      return false;
  }
}

// ------------------------------------------------------------ the dome

// A side of the dome solved by `in` (T or P): the liquid over the 30
// points grid(0..29), then the 6 near_top(-5..0) up to the crest; the
// vapour from the crest's liquid down near_top(1..5), then grid(29..0).
template <class Grid, class NearTop>
void DomeSide(HelmholtzPlot& p, std::int32_t in, bool vapour, Grid grid,
              NearTop near_top) {
  if (!vapour) {
    for (int k = 1; k <= 30; ++k) p.Add(in, grid(k - 1), kInX, 0.0L);
    for (int k = 31; k <= 36; ++k) p.Add(in, near_top(k - 36), kInX, 0.0L);
    return;
  }
  for (int k = 1; k <= 6; ++k)
    p.Add(in, near_top(k - 1), kInX, k == 1 ? 0.0L : 1.0L);
  for (int k = 1; k <= 30; ++k) p.Add(in, grid(30 - k), kInX, 1.0L);
}

// The saturated liquid (x = 0) and vapour (x = 1) by temperature.
void TemperatureDome(HelmholtzPlot& p, std::int32_t Code) {
  const Real Tc = p.Tc;
  const Real top = Tc - kBelowCritical;
  switch (Code) {
    case 11:
    case 61: {
      const Real Tm = (p.Tlow + Tc) / 2.0L;
      Real Tl = 0.0L;
      for (int k = 1; k <= 30; ++k) {
        Tl = Code == 11 ? p.Lin(k - 1) : Tm + k / 35.0L * (Tc - Tm);
        p.Add(kInT, Tl, kInX, 0.0L);
      }
      for (Real f : {0.5L, 0.75L, 0.9L, 0.98L})
        p.Add(kInT, Tl + (Tc - Tl) * f, kInX, 0.0L);
      p.Add(kInT, top, kInX, 0.0L);
      return;
    }
    case 12:
    case 62:
      p.Add(kInT, top, kInX, 0.0L);
      for (Real f : {0.998L, 0.99L})
        p.Add(kInT, p.Tlow + f * (Tc - p.Tlow), kInX, 1.0L);
      for (int k = 4; k <= 34; ++k) p.Add(kInT, p.Lin(33 - k), kInX, 1.0L);
      return;
    default:
      break;
  }
  const Real Tl = p.Lin(29);
  const auto near_top = [&](int j) {
    return Tc - j * j / 36.0L * (Tc - Tl) - kBelowCritical;
  };
  DomeSide(p, kInT, Code % 10 == 2, [&](int a) { return p.Lin(a); },
           near_top);
}

// The saturated liquid and vapour by pressure (P-v, P-h).
void PressureDome(HelmholtzPlot& p, bool vapour) {
  const Real Pl = p.PLog(29);
  const auto near_top = [&](int j) {
    return p.Pc - kBelowCritical - (p.Pc - Pl) * j * j / 25.0L;
  };
  DomeSide(p, kInP, vapour, [&](int a) { return p.PLog(a); }, near_top);
}

// ------------------------------------------------------------ isobars

// X of the saturated liquid at T0, the start of a supercritical isobar.
Real LiquidStart(HelmholtzPlot& p, std::int32_t x_kind, Real T0) {
  p.Solve(kInT, T0, kInX, 0.0L);
  return p.Got(x_kind);
}

// A subcritical isobar of `n` points: the saturated liquid and vapour at
// P, then X of kind `x_kind` in even steps from the vapour to Thigh.
void SubcriticalIsobar(HelmholtzPlot& p, std::int32_t x_kind, Real P, int n) {
  p.Add(kInP, P, kInX, 0.0L);
  p.Add(kInP, P, kInX, 1.0L);
  const Real xg = p.Got(x_kind);
  p.Solve(kInT, p.Thigh, kInP, P);
  const Real xh = p.Got(x_kind);
  const Real steps = static_cast<Real>(n - 2);
  for (int k = 3; k <= n; ++k)
    p.Add(x_kind, xg + (xh - xg) * (k - 2) / steps, kInP, P);
}

// Isobars in entropy on T-s (13), T-h (73) and h-s (63), 20 points.
void EntropyIsobar(HelmholtzPlot& p, std::int32_t Code, Real P) {
  if (P <= p.Pc && Code != 63) return SubcriticalIsobar(p, kInS, P, 20);
  Real s0 = 0.0L;
  if (P <= p.Pc) {
    if (!p.Solve(kInP, P, kInX, 0.4L)) return;
    s0 = p.Got(kInS);
  } else {
    Real T0 = p.Thigh - 0.05L * (p.Thigh - p.Tlow);
    if (T0 > p.Tc) T0 = p.Tc - 0.35L * (p.Tc - p.Tlow);
    s0 = LiquidStart(p, kInS, T0);
  }
  p.Solve(kInT, p.Thigh, kInP, P);
  const Real sh = p.Got(kInS);
  for (int k = 1; k <= 20; ++k)
    p.Add(kInS, sh + (k - 1) / 19.0L * (s0 - sh) * 1.001L, kInP, P);
}

// Isobars in volume on T-v (23), 30 points.
void VolumeIsobar(HelmholtzPlot& p, Real P) {
  if (P <= p.Pc) return SubcriticalIsobar(p, kInV, P, 30);
  const Real v0 = LiquidStart(p, kInV, p.Tc - 0.05L * (p.Tc - p.Tlow));
  p.Solve(kInT, p.Thigh, kInP, P);
  const Real vh = p.Got(kInV);
  for (int k = 1; k <= 30; ++k)
    p.Add(kInV, vh + (k - 1) / 29.0L * (v0 - vh) * 1.001L, kInP, P);
}

// ------------------------------------------------------------ isotherms

// P of the saturated state (x) at T [kPa].
Real SaturationPressure(HelmholtzPlot& p, Real T, Real x) {
  p.Solve(kInT, T, kInX, x);
  return p.Got(kInP);
}

// The isotherm on P-v (33), 76 points.
void VolumeIsotherm(HelmholtzPlot& p, Real T) {
  GenEOS& f = p.fluid();
  if (T > p.Tc) {
    const Real vmin = p.Solve(kInT, T, kInP, f.PCorrMax)
                          ? p.Got(kInV)
                          : (p.Solve(kInP, p.Pc - kPsat10Below, kInX, 1.0L),
                             p.Got(kInV));
    p.Solve(kInP, p.PsL, kInX, 1.0L);
    const Real vmax = p.Got(kInV);
    for (int k = 1; k <= 76; ++k)
      p.Add(kInT, T, kInV, LogBetween(vmax, vmin, (76 - k) / 75.0L));
    return;
  }
  const Real Ps = SaturationPressure(p, T, 0.0L);
  Real Pm = f.PCorrMax;
  if (!p.Solve(kInT, T, kInP, Pm))
    Pm = 10.0L * p.Pc > f.PCorrMax ? f.PCorrMax / 10.0L : 10.0L * p.Pc;
  for (int k = 1; k <= 16; ++k)
    p.Add(kInT, T, kInP, LogBetween(Pm, Ps, (k - 1) / 16.0L));
  p.Add(kInT, T, kInX, 0.0L);
  p.Add(kInT, T, kInX, 1.0L);
  p.Solve(kInP, p.PsL, kInX, 1.0L);
  const Real vL = p.Got(kInV);
  p.Solve(kInT, T, kInV, vL);
  const Real Pe = p.Got(kInP);
  for (int k = 19; k <= 76; ++k) {
    const Real f19 = k == 19 ? 0.3L : static_cast<Real>(k - 19);
    p.Add(kInT, T, kInP, LogBetween(Ps, Pe, f19 / 57.0L));
  }
}

// The isotherm on P-h (43), 46 points (48 above Tc). A temperature
// outside the equation's range is only a warning.
void EnthalpyIsotherm(HelmholtzPlot& p, Real T) {
  GenEOS& f = p.fluid();
  ClearError();
  f.CheckRange(kInT, T);
  if (HasError()) return;
  const Real Pm = std::min(10.0L * p.Pc, f.PCorrMax);
  if (T > p.Tc) {
    for (int k = 1; k <= 48; ++k)
      p.Add(kInT, T, kInP, LogBetween(Pm, p.PsL, k / 48.0L));
    return;
  }
  const Real Ps = SaturationPressure(p, T, 0.0L);
  const Real Pd = f.isBlend ? SaturationPressure(p, T, 1.0L) : Ps;
  for (int k = 1; k <= 16; ++k)
    p.Add(kInT, T, kInP, LogBetween(Pm, Ps, (k - 1) / 16.0L));
  p.Add(kInT, T, kInX, 0.0L);
  p.Add(kInT, T, kInX, 1.0L);
  constexpr int j = 18;
  constexpr Real R = 46 - j - 1;
  for (int k = j + 1; k <= 46; ++k) {
    const Real fk = k == j + 1 ? 0.3L : static_cast<Real>(k - j - 1);
    p.Add(kInT, T, kInP, LogBetween(Pd, p.PsL, fk / R));
  }
}

// ------------------------------------------------------------ other lines

void QualityLine(HelmholtzPlot& p, std::int32_t Code, Real x) {
  for (int k = 0; k <= 30; ++k) {
    if (Code == 14 || Code == 24) {
      p.Add(kInT, p.Thigh + (p.Tlow - p.Thigh) * k / 30.0L, kInX, x);
      continue;
    }
    const Real top = Code == 34 || Code == 44
                         ? p.PsL + 0.9L * (p.Pc - p.PsL)
                         : 0.9L * p.Pc;
    p.Add(kInP, LogBetween(top, p.PsL, k / 30.0L), kInX, x);
  }
}

void EntropyLine(HelmholtzPlot& p, std::int32_t Code, Real s) {
  GenEOS& f = p.fluid();
  for (int k = 0; k <= 30; ++k) {
    if (Code == 99) {
      p.Add(kInT, 2.0L * p.Tc + (p.Tlow - 2.0L * p.Tc) * k / 30.0L, kInS, s);
      continue;
    }
    if (Code == 26 || Code == 76) {
      if (p.Solve(kInT, p.Thigh - (p.Thigh - p.Tlow) * k / 30.0L, kInS, s) &&
          p.Got(kInP) <= f.PCorrMax)
        p.Keep();
      continue;
    }
    const Real P = LogBetween(10.0L * p.Pc, p.PsL, k / 30.0L);
    if (p.Solve(kInP, P, kInS, s) && p.Got(kInT) <= p.Thigh) p.Keep();
  }
}

// The line of constant volume on T-s (16).
void VolumeLine(HelmholtzPlot& p, Real v) {
  const Real xs = v >= p.fluid().VCC ? 1.0L : 0.0L;
  Real Ts = p.Thigh;
  int n = 36;
  if (p.Solve(kInX, xs, kInV, v)) {
    Ts = p.Got(kInT);
    n = 18;
    for (int k = 1; k <= 18; ++k) {
      if (k == 18) {
        p.Add(kInX, 1.0L, kInV, v);
        continue;
      }
      const Real T = p.Thigh + (k - 1) / 17.0L * (Ts - p.Thigh);
      if (T >= p.Tlow) p.Add(kInT, T, kInV, v);
    }
  }
  for (int k = 1; k <= n; ++k) {
    const Real T = Ts + static_cast<Real>(k) / n * (p.Tlow - Ts);
    if (T >= p.Tlow) p.Add(kInT, T, kInV, v);
  }
}

// The lines of constant enthalpy on T-s (89) and T-v (90): only points of
// that enthalpy, liquid or wet or superheated, right of the liquid at
// Tlow.
void EnthalpyLine(HelmholtzPlot& p, std::int32_t x_kind, Real h) {
  p.Solve(kInT, p.Tlow, kInX, 0.0L);
  const Real Xmin = p.Got(x_kind);
  const Real Tm = (p.Tc + p.Thigh) / 2.0L;
  for (int k = 0; k <= 30; ++k) {
    if (!p.Solve(kInT, Tm - (Tm - p.Tlow) * k / 30.0L, kInH, h)) continue;
    if (p.Got(kInX) < 0.0L || p.Got(x_kind) <= Xmin) continue;
    if (std::fabs(p.Got(kInH) - h) > kSameEnthalpy) continue;
    p.Keep();
  }
}

// ------------------------------------------------------------ dispatch

// clang-format off
constexpr PlotLineCode kLines[] = {
    {11, 0, 35},    {12, 0, 34},    {13, kInP, 20}, {14, kInX, 31},
    {16, kInV, 36},
    {21, 0, 36},    {22, 0, 36},    {23, kInP, 30}, {24, kInX, 31},
    {26, kInS, 31},
    {31, 0, 36},    {32, 0, 36},    {33, kInT, 76}, {34, kInX, 31},
    {36, kInS, 31},
    {41, 0, 36},    {42, 0, 36},    {43, kInT, 48}, {44, kInX, 31},
    {46, kInS, 31},
    {61, 0, 35},    {62, 0, 34},    {63, kInP, 20}, {64, kInX, 31},
    {71, 0, 36},    {72, 0, 36},    {73, kInP, 20}, {74, kInX, 31},
    {76, kInS, 31},
    {89, kInH, 31}, {90, kInH, 31}, {99, kInS, 31},
};
// clang-format on

void BuildLine(HelmholtzPlot& p, std::int32_t Code, Real value) {
  switch (Code) {
    case 11: case 12: case 21: case 22:
    case 61: case 62: case 71: case 72:
      return TemperatureDome(p, Code);
    case 31: case 32: case 41: case 42:
      return PressureDome(p, Code % 10 == 2);
    case 13: case 63: case 73:
      return EntropyIsobar(p, Code, value);
    case 23:
      return VolumeIsobar(p, value);
    case 33:
      return VolumeIsotherm(p, value);
    case 43:
      return EnthalpyIsotherm(p, value);
    case 14: case 24: case 34: case 44: case 64: case 74:
      return QualityLine(p, Code, value);
    case 16:
      return VolumeLine(p, value);
    case 89:
      return EnthalpyLine(p, kInS, value);
    case 90:
      return EnthalpyLine(p, kInV, value);
    default:
      return EntropyLine(p, Code, value);
  }
}

}  // namespace

}  // namespace kyv

void kyv::GenEOS::Plots(std::int32_t Code, std::int32_t& NCode,
                        InfoArray& Info, std::int32_t& N,
                        XYArrayPtr& theXData, XYArrayPtr& theYData) {
  if (Code == 1) {
    HelmholtzPlot p(*this, Code);
    NCode = 4;
    Info[1] = 18.0L;
    Info[2] = p.User(kInT, TCC);
    Info[3] = p.User(kInP, PCC);
    Info[4] = p.User(kInV, VCC);
    return;
  }
  const PlotLineCode* line = FindPlotLine(kLines, Code);
  if (!line) {
    if (!IsDefaultCode(Code)) return;
    HelmholtzPlot p(*this, Code);
    Defaults(p, Code, NCode, Info);
    theXData.reset();
    theYData.reset();
    return;
  }
  if (line->value_kind != 0 && (NCode < 1 || NCode > 10)) return;
  HelmholtzPlot p(*this, Code);
  if (Code % 10 == 1 || Code == 16) p.KeepCheckingOff();
  const Real value =
      line->value_kind == 0 ? 0.0L : p.SI(line->value_kind, Info[NCode]);
  BuildLine(p, Code, value);
  p.Deliver(line->room, N, theXData, theYData);
}

// MartinHouPlots.cpp - the property-plot data of the Martin-Hou
// refrigerants: the constants, default values of the families of lines,
// and the points of the dome, isobars, isotherms and lines of constant
// quality, entropy, volume and enthalpy on the T-s, T-v, P-v, P-h and h-s
// charts. The grids are formed in English units (R, psia) and every state
// is found by MHStateCalc in the user's units.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyPlotPoints.h"
#include "properties/martinhou/MartinHouKernels.h"
#include "properties/martinhou/MartinHouRefrigerant.h"
#include "properties/martinhou/MartinHouStateCalc.h"

namespace kyv {

namespace {

constexpr Real kNotGiven = -999.0L;
constexpr Real kDefaultTlow = 420.0L;    // [R]
constexpr Real kAtmosphere = 14.7L;      // [psia]
// A point that will not solve is tried this many times, each lower.
constexpr int kPointRetries = 100;
constexpr Real kRetryStepT = 1.0L;  // user's temperature unit
constexpr Real kRetryStepP = 5.0L;  // user's pressure unit

bool Given(Real limit) { return std::fabs(limit - kNotGiven) > 1.0L; }

Real MartinHouPlotsSlot(std::int32_t kind) {
  return MartinHouRecords().MHStateCache[static_cast<std::size_t>(kind)];
}

// One plot request of a refrigerant: its limits in English units and the
// points of the line of `Code` being built.
class MartinHouPlot {
 public:
  MartinHouPlot(MartinHouRefrigerant& r, std::int32_t Code)
      : r_(r), axes_(PlotAxesOf(Code)) {
    const QQArray& qq = MartinHouRecords().MHCoef;
    Tc = qq[kQTc];
    Pc = qq[kQPc];
    vc = qq[kQvc];
    Tlow = Given(r.TPlotMin) ? r.TPlotMin : std::min(kDefaultTlow, 0.65L * Tc);
    Plow = r.PPlotMin > 0.0L ? r.PPlotMin
                             : std::min(MHPSat(Tlow), kAtmosphere);
  }

  // An English value in the user's units, and back.
  Real User(std::int32_t kind, Real english) const {
    FromEnglishUnits(kind, english, r_.MW);
    return english;
  }
  Real English(std::int32_t kind, Real user) const {
    ToEnglishUnits(kind, user, r_.MW);
    return user;
  }
  // Slot `kind` of the last state in English units.
  Real Got(std::int32_t kind) const {
    return kind == kMHCodeX ? MartinHouPlotsSlot(kind)
                            : English(kind, MartinHouPlotsSlot(kind));
  }

  // The state of two inputs given in the user's units; false when it
  // failed or the user stopped (error 58 then stays pending).
  bool SolveUser(std::int32_t in1, Real a, std::int32_t in2, Real b) {
    if (!points.NextPoint()) return false;
    G().NextHelpContext = 0;
    MHStateCalcArgs args;
    args.SubstanceNo = r_.SubstanceNo;
    args.isBlend = r_.isBlend;
    args.MW = r_.MW;
    args.PMax = r_.PPlotMax;
    args.Asked = in1 != kMHCodeU && in2 != kMHCodeU ? kMHCodeU : kMHCodeH;
    args.Code1 = in1;
    args.Code2 = in2;
    args.Value1 = a;
    args.Value2 = b;
    MHStateCalc(args);
    return !HasError();
  }
  // The same with English inputs.
  bool Solve(std::int32_t in1, Real a, std::int32_t in2, Real b) {
    return SolveUser(in1, User(in1, a), in2, User(in2, b));
  }
  bool Add(std::int32_t in1, Real a, std::int32_t in2, Real b) {
    if (!Solve(in1, a, in2, b)) return false;
    Keep();
    return true;
  }
  void Keep() {
    points.Point(MartinHouPlotsSlot(axes_.x_slot),
                 MartinHouPlotsSlot(axes_.y_slot));
  }
  void Point(Real x, Real y) { points.Point(x, y); }

  // The saturated state (x) at T [R], lowered a step at a time in the
  // user's unit while it does not solve, within bounds: a point not found
  // is left out.
  bool PointAtT(Real x, Real T) {
    return PointAt(kMHCodeT, kRetryStepT, x, T);
  }
  // The same at P [psia], Y the pressure.
  bool PointAtP(Real x, Real P) {
    return PointAt(kMHCodeP, kRetryStepP, x, P);
  }

  MartinHouRefrigerant& fluid() { return r_; }

  // lin(a) and plog(a) over w steps.
  Real Lin(Real a, Real w) const { return Tlow + a / w * (Tc - Tlow); }
  Real PLog(Real a, Real w) const {
    if (a == w) return 0.998L * Pc;
    return LogBetween(Plow, Pc, a / w);
  }

  Real Tc = 0.0L;    // [R]
  Real Pc = 0.0L;    // [psia]
  Real vc = 0.0L;    // [ft3/lb]
  Real Tlow = 0.0L;  // [R]
  Real Plow = 0.0L;  // [psia]
  PlotPoints points;

 private:
  bool PointAt(std::int32_t code, Real step, Real x, Real english) {
    Real value = User(code, english);
    for (int i = 0; i <= kPointRetries && !points.Stopped(); ++i) {
      if (SolveUser(code, value, kMHCodeX, x)) {
        Keep();
        return true;
      }
      value -= step;
      if (English(code, value) <= 0.0L) break;
    }
    return false;
  }

  MartinHouRefrigerant& r_;
  PlotAxes axes_;
};

// ------------------------------------------------------------ defaults

// Slot `kind` (user's units) of a state of English inputs.
Real UserValueOf(MartinHouPlot& p, std::int32_t kind, std::int32_t in1,
                 Real a, std::int32_t in2, Real b) {
  if (!p.Solve(in1, a, in2, b)) return kNoProperty;
  return MartinHouPlotsSlot(kind);
}

// Entries 2..n evenly from the rounded entry 1 towards entry n, the step
// rounded to a tenth, or a hundredth when that is 0; halves to even.
void RoundedSteps(std::int32_t n, InfoArray& Info) {
  Info[1] = std::nearbyint(Info[1] * 10.0L) / 10.0L;
  const Real raw = (Info[n] - Info[1]) / n;
  Real step = std::nearbyint(raw * 10.0L) / 10.0L;
  if (step == 0.0L) step = std::nearbyint(raw * 100.0L) / 100.0L;
  for (std::int32_t k = 2; k <= n; ++k) Info[k] = Info[k - 1] + step;
}

void EntropyDefaults45(MartinHouPlot& p, InfoArray& Info) {
  Real P[6] = {};
  for (int k = 1; k <= 5; ++k) {
    P[k] = LogBetween(p.Pc, p.Plow, (k - 0.5L) / 5.0L);
    Info[k] = UserValueOf(p, kMHCodeS, kMHCodeP, P[k], kMHCodeX, 1.0L);
  }
  p.Solve(kMHCodeP, P[1], kMHCodeX, 1.0L);
  const Real h1 = p.Got(kMHCodeH);
  p.Solve(kMHCodeP, P[5], kMHCodeX, 1.0L);
  const Real h5 = p.Got(kMHCodeH);
  if (h1 <= h5) return;
  for (int k = 2; k <= 5; ++k)
    Info[k] = UserValueOf(p, kMHCodeS, kMHCodeP, P[k], kMHCodeH,
                          h1 + (h1 - h5) * (k - 1) / 5.0L);
}

bool Defaults(MartinHouPlot& p, std::int32_t Code, std::int32_t& NCode,
              InfoArray& Info) {
  switch (Code) {
    case 10:
    case 20:
      NCode = 4;
      for (int k = 1; k <= 4; ++k)
        Info[k] =
            p.User(kMHCodeP, MHPSat(p.Tc - (p.Tc - p.Tlow) * k / 4.0L));
      return true;
    case 30:
    case 40:
      // The caller's entries are fractions of the span in ln P.
      NCode = 4;
      for (int k = 1; k <= 4; ++k) {
        const Real P = LogBetween(p.Pc, p.Plow, Info[k]);
        Info[k] = p.User(kMHCodeT,
                         std::fabs(P - p.Pc) <= 1.0L ? p.Tc : MHTSat(P));
      }
      ClearError();
      return true;
    case 60: {
      // The family ends where the h-s chart's quality lines end.
      NCode = 6;
      const Real top = 0.9L * p.Pc;
      const Real low = std::min(1.0L, MHPSat(p.Tlow));
      for (int k = 1; k <= 5; ++k)
        Info[k] = p.User(kMHCodeP, LogBetween(top, low, (k - 1) / 5.0L));
      Info[6] = p.User(kMHCodeP, low);
      return true;
    }
    case 15:
      NCode = 6;
      p.fluid().Checking = false;
      Info[1] = UserValueOf(p, kMHCodeV, kMHCodeT, p.Tlow, kMHCodeX, 0.01L);
      Info[6] = UserValueOf(p, kMHCodeV, kMHCodeT, p.Tlow, kMHCodeX, 1.0L);
      // Each step starts from entry 1 as the step before left it.
      for (int k = 1; k <= 5; ++k)
        Info[k] = LogBetween(Info[1], Info[6], k / 6.0L);
      return true;
    case 88: {
      NCode = 6;
      const Real dT = p.Tc - p.Tlow;
      Info[1] = UserValueOf(p, kMHCodeH, kMHCodeT, p.Tlow + 0.2L * dT,
                            kMHCodeX, 0.01L);
      Info[6] = UserValueOf(p, kMHCodeH, kMHCodeT, p.Tlow + 0.8L * dT,
                            kMHCodeX, 1.0L);
      for (int k = 2; k <= 5; ++k)
        Info[k] = Info[1] + (k - 1) / 5.0L * (Info[6] - Info[1]);
      return true;
    }
    case 25:
      NCode = 4;
      Info[1] =
          UserValueOf(p, kMHCodeS, kMHCodeP, 0.5L * p.Pc, kMHCodeX, 0.9L);
      Info[4] = UserValueOf(p, kMHCodeS, kMHCodeT, p.Tc, kMHCodeP, 0.5L * p.Pc);
      RoundedSteps(NCode, Info);
      return true;
    case 35: {
      NCode = 4;
      Info[1] = UserValueOf(p, kMHCodeS, kMHCodeP, 0.9L * p.Pc, kMHCodeX, 1.0L);
      p.Solve(kMHCodeP, p.Plow, kMHCodeX, 1.0L);
      const Real vg = p.Got(kMHCodeV);
      Info[4] =
          UserValueOf(p, kMHCodeS, kMHCodeP, p.Plow, kMHCodeV, 1.2L * vg);
      RoundedSteps(NCode, Info);
      return true;
    }
    case 45:
      NCode = 5;
      EntropyDefaults45(p, Info);
      RoundedSteps(NCode, Info);
      return true;
    default:
      return false;
  }
}

// ------------------------------------------------------------ the dome

// The critical point's (X, Y) on the T-v or P-v chart.
void CriticalPoint(MartinHouPlot& p, std::int32_t y_kind) {
  p.Point(p.User(kMHCodeV, p.vc),
          y_kind == kMHCodeT ? p.User(kMHCodeT, p.Tc) : p.User(kMHCodeP, p.Pc));
}

void TemperatureLiquid(MartinHouPlot& p, std::int32_t Code) {
  const Real Tm = (p.Tlow + p.Tc) / 2.0L;
  for (int k = 1; k <= 32; ++k)
    p.PointAtT(0.0L, Code == 61 ? Tm + k / 35.0L * (p.Tc - Tm)
                                : p.Lin(k - 1, 32));
  if (Code == 21) {
    p.PointAtT(0.0L, 0.99L * p.Tc);
    return CriticalPoint(p, kMHCodeT);
  }
  for (Real f : {0.96L, 0.98L})
    p.PointAtT(0.0L, p.Tlow + f * (p.Tc - p.Tlow));
  p.PointAtT(0.0L, p.Tc - (p.fluid().isBlend ? 1.001L : 0.001L));
}

// The vapour line on T-s (12) and h-s (62).
void EntropyVapour(MartinHouPlot& p, std::int32_t Code) {
  const Real top = p.Tc - (p.fluid().isBlend ? 1.0001L : 0.0001L);
  if (p.PointAtT(0.0L, top)) {
    const Real T1 = p.Got(kMHCodeT);
    if (Code == 62) {
      p.PointAtT(1.0L, T1);
      p.PointAtT(1.0L, T1 - 0.001L);
    } else if (p.Solve(kMHCodeT, p.Lin(31, 32), kMHCodeX, 1.0L)) {
      const Real T2 = p.Got(kMHCodeT);
      p.PointAtT(1.0L, T1 + 0.25L * (T2 - T1));
      p.PointAtT(1.0L, T1 + 0.5L * (T2 - T1));
    }
  }
  for (int k = 1; k <= 32; ++k) p.PointAtT(1.0L, p.Lin(32 - k, 32));
}

// The vapour line on T-v (22).
void VolumeVapour(MartinHouPlot& p) {
  CriticalPoint(p, kMHCodeT);
  if (p.Solve(kMHCodeT, p.Lin(31, 32), kMHCodeX, 1.0L)) {
    const Real v = (p.Got(kMHCodeV) + p.vc) / 2.0L;
    if (p.Solve(kMHCodeV, v, kMHCodeX, 1.0L))
      p.Point(MartinHouPlotsSlot(kMHCodeV),
              p.User(kMHCodeT, std::min(p.Got(kMHCodeT), p.Tc)));
  }
  for (int k = 1; k <= 32; ++k) p.PointAtT(1.0L, p.Lin(32 - k, 32));
}

// The liquid line on P-v (31) and P-h (41).
void PressureLiquid(MartinHouPlot& p, std::int32_t Code, InfoArray& Info) {
  for (int k = 1; k <= 32; ++k) p.PointAtP(0.0L, p.PLog(k - 1, 32));
  p.PointAtP(0.0L, 0.985L * p.Pc);
  if (Code == 31) return CriticalPoint(p, kMHCodeP);
  if (p.PointAtP(1.0L, 0.995L * p.Pc)) Info[10] = p.points.LastX();
}

// An interpolated point of the P-v or P-h vapour line towards X, between
// P1 = Pc and P2 [psia].
void InterpolatedVapour(MartinHouPlot& p, bool volume, Real X, Real P1,
                        Real P2) {
  if (volume) {
    if (!p.Solve(kMHCodeV, X, kMHCodeX, 1.0L)) return;
    p.Point(MartinHouPlotsSlot(kMHCodeV),
            p.User(kMHCodeP, std::min(p.Got(kMHCodeP), p.Pc)));
    return;
  }
  for (Real P = 0.9999L * p.Pc; P > P2; P -= 0.1L * (P1 - P2)) {
    if (!p.Solve(kMHCodeP, P, kMHCodeX, 1.0L)) return;
    if (p.Got(kMHCodeH) > X) return p.Keep();
  }
}

// The vapour line on P-v (32) and P-h (42).
void PressureVapour(MartinHouPlot& p, std::int32_t Code, const InfoArray& Info) {
  const bool volume = Code == 32;
  const std::int32_t x_kind = volume ? kMHCodeV : kMHCodeH;
  if (volume)
    CriticalPoint(p, kMHCodeP);
  else
    p.Point(Info[10], p.User(kMHCodeP, p.Pc));
  const Real X1 = volume ? p.vc : p.English(kMHCodeH, Info[10]);
  const Real P2 = p.PLog(31, 32);
  if (!p.PointAtP(1.0L, P2)) return;
  const Real X2 = p.Got(x_kind);
  for (int l = 1; l <= 2; ++l)
    InterpolatedVapour(p, volume, X1 - (X1 - X2) * l / 3.0L, p.Pc, P2);
  for (int k = 1; k <= 32; ++k) p.PointAtP(1.0L, p.PLog(32 - k, 32));
}

// ------------------------------------------------------------ isobars

void EntropyIsobar(MartinHouPlot& p, std::int32_t Code, Real P) {
  const Real dT = p.Tc - p.Tlow;
  if (P <= p.Pc && Code == 13) {
    p.Add(kMHCodeP, P, kMHCodeX, 0.0L);
    p.Add(kMHCodeP, P, kMHCodeX, 1.0L);
    const Real sg = p.Got(kMHCodeS);
    p.Solve(kMHCodeP, 0.9L * p.Pc, kMHCodeT, p.Tc + 0.3L * dT);
    Real sh = p.Got(kMHCodeS);
    p.Solve(kMHCodeT, p.Tlow, kMHCodeX, 1.0L);
    sh = std::max(sh, p.Got(kMHCodeS));
    for (int k = 3; k <= 32; ++k)
      p.Add(kMHCodeS, sg + (sh - sg) * (k - 2) / 30.0L, kMHCodeP, P);
    return;
  }
  const bool below = P <= p.Pc;
  if (below)
    p.Solve(kMHCodeP, P, kMHCodeX, 0.4L);
  else
    p.Solve(kMHCodeT, p.Tc - 0.0001L, kMHCodeX, 1.0L);
  const Real s0 = p.Got(kMHCodeS);
  p.Solve(kMHCodeT, p.Tlow, kMHCodeX, below ? 0.4L : 1.0L);
  Real W = p.Got(kMHCodeS);
  if (p.Solve(kMHCodeT, p.Tc + 0.25L * dT, kMHCodeP, P))
    W = std::max(W, p.Got(kMHCodeS));
  for (int k = 1; k <= 32; ++k)
    p.Add(kMHCodeS, W + (k - 1) / 32.0L * (s0 - W), kMHCodeP, P);
}

void VolumeIsobar(MartinHouPlot& p, Real P) {
  const Real Th = p.Tc + 0.25L * (p.Tc - p.Tlow);
  if (P <= p.Pc) {
    p.Add(kMHCodeP, P, kMHCodeX, 0.0L);
    p.Add(kMHCodeP, P, kMHCodeX, 1.0L);
    const Real Tg = p.Got(kMHCodeT);
    for (int k = 3; k <= 32; ++k)
      p.Add(kMHCodeT, Tg + (Th - Tg) * (k - 2) / 30.0L, kMHCodeP, P);
    return;
  }
  for (int k = 1; k <= 32; ++k)
    p.Add(kMHCodeT, p.Tc + 5.0L + (32 - k) / 31.0L * (Th - p.Tc), kMHCodeP, P);
}

// ------------------------------------------------------------ isotherms

// The isotherm on P-v (33) or P-h (43), 40 points.
void Isotherm(MartinHouPlot& p, std::int32_t Code, Real T) {
  if (T > p.Tc) {
    MartinHouPlot scratch(p.fluid(), Code);
    const std::int32_t x_kind = Code == 33 ? kMHCodeV : kMHCodeH;
    scratch.PointAtP(1.0L, p.Pc - 1.0L);
    const Real u = scratch.Got(x_kind);
    scratch.PointAtP(1.0L, p.Plow);
    const Real W = scratch.Got(x_kind);
    for (int k = 1; k <= 40; ++k) {
      if (Code == 43)
        p.Add(kMHCodeT, T, kMHCodeP,
              LogBetween(p.Plow, p.Pc, 1.2L * (40 - k) / 39.0L));
      else
        p.Add(kMHCodeT, T, kMHCodeV, LogBetween(W, u, (40 - k) / 39.0L));
    }
    return;
  }
  MartinHouRefrigerant& r = p.fluid();
  Real Ps = MHPSat(T);
  const Real Pm = r.PPlotMax > 0.0L ? r.PPlotMax : 2.5L * p.Pc;
  for (int k = 1; k <= 16; ++k)
    p.Add(kMHCodeT, T, kMHCodeP, LogBetween(Pm, Ps, (k - 1) / 16.0L));
  p.Add(kMHCodeT, T, kMHCodeX, 0.0L);
  if (p.Add(kMHCodeT, T, kMHCodeX, 1.0L) && r.isBlend) Ps = p.Got(kMHCodeP);
  for (int k = 19; k <= 40; ++k) {
    const Real f = k == 19 ? 0.3L : static_cast<Real>(k - 19);
    p.Add(kMHCodeT, T, kMHCodeP, LogBetween(Ps, p.Plow, f / 21.0L));
  }
}

// ------------------------------------------------------------ other lines

void QualityLine(MartinHouPlot& p, std::int32_t Code, Real x) {
  if (Code == 14 || Code == 24) {
    for (int k = 0; k <= 32; ++k)
      p.Add(kMHCodeT, 0.95L * p.Tc + (p.Tlow - 0.95L * p.Tc) * k / 32.0L,
            kMHCodeX, x);
    return;
  }
  if (Code == 64) {
    const Real Pm = std::min(1.0L, MHPSat(p.Tlow));
    for (int k = 0; k <= 32; ++k)
      p.Add(kMHCodeP, LogBetween(0.9L * p.Pc, Pm, k / 32.0L), kMHCodeX, x);
    return;
  }
  const Real Pt = p.Plow + 0.9L * (p.Pc - p.Plow);
  for (int k = 0; k <= 41; ++k)
    p.Add(kMHCodeP, LogBetween(Pt, p.Plow, k / 41.0L), kMHCodeX, x);
}

void EntropyLine(MartinHouPlot& p, Real s) {
  const MartinHouRefrigerant& r = p.fluid();
  const Real Pm = r.PPlotMax > 0.0L ? r.PPlotMax : 2.5L * p.Pc;
  for (int k = 0; k <= 41; ++k)
    p.Add(kMHCodeP, LogBetween(Pm, p.Plow, k / 41.0L), kMHCodeS, s);
}

void VolumeLine(MartinHouPlot& p, Real v) {
  const MartinHouRefrigerant& r = p.fluid();
  const Real Tm = Given(r.TPlotMax) ? r.TPlotMax : 1.25L * p.Tc;
  if (!p.Solve(kMHCodeX, 1.0L, kMHCodeV, v)) {
    for (int k = 1; k <= 32; ++k)
      p.Add(kMHCodeT, 1.25L * p.Tc + k / 32.0L * (p.Tlow - 1.25L * p.Tc),
            kMHCodeV, v);
    return;
  }
  const Real Ts = p.Got(kMHCodeT);
  for (int k = 1; k <= 16; ++k)
    p.Add(kMHCodeT, Tm + (k - 1) / 15.0L * (Ts - Tm), kMHCodeV, v);
  for (int k = 1; k <= 16; ++k)
    p.Add(kMHCodeT, Ts + k / 16.0L * (p.Tlow - Ts), kMHCodeV, v);
}

// Only two-phase points of the enthalpy h.
void EnthalpyLine(MartinHouPlot& p, Real h) {
  for (int k = 0; k <= 30; ++k) {
    if (!p.Solve(kMHCodeT, p.Tc - (p.Tc - p.Tlow) * k / 30.0L, kMHCodeH, h))
      continue;
    const Real x = p.Got(kMHCodeX);
    if (x >= 0.0L && x <= 1.0L) p.Keep();
  }
}

// ------------------------------------------------------------ dispatch

// The chart axes are the shared ones: the engine numbers T, P, h, s, v
// as the property operations do.
static_assert(kMHCodeT == kInT && kMHCodeP == kInP && kMHCodeH == kInH &&
              kMHCodeS == kInS && kMHCodeV == kInV);

// clang-format off
constexpr PlotLineCode kLines[] = {
    {11, 0, 35},        {12, 0, 35},        {13, kMHCodeP, 32},
    {14, kMHCodeX, 33}, {16, kMHCodeV, 32},
    {21, 0, 34},        {22, 0, 34},        {23, kMHCodeP, 32},
    {24, kMHCodeX, 33}, {26, kMHCodeS, 42},
    {31, 0, 34},        {32, 0, 36},        {33, kMHCodeT, 40},
    {34, kMHCodeX, 42}, {36, kMHCodeS, 42},
    {41, 0, 34},        {42, 0, 36},        {43, kMHCodeT, 40},
    {44, kMHCodeX, 42}, {46, kMHCodeS, 42},
    {61, 0, 35},        {62, 0, 35},        {63, kMHCodeP, 32},
    {64, kMHCodeX, 33}, {89, kMHCodeH, 31},
};
// clang-format on

bool IsDefaultCode(std::int32_t Code) {
  return IsPlotCodeOf({10, 20, 30, 40, 60, 15, 88, 25, 35, 45}, Code);
}

void BuildLine(MartinHouPlot& p, std::int32_t Code, Real value,
               InfoArray& Info) {
  switch (Code) {
    case 11: case 21: case 61:
      return TemperatureLiquid(p, Code);
    case 12: case 62:
      return EntropyVapour(p, Code);
    case 22:
      return VolumeVapour(p);
    case 31: case 41:
      return PressureLiquid(p, Code, Info);
    case 32: case 42:
      return PressureVapour(p, Code, Info);
    case 13: case 63:
      return EntropyIsobar(p, Code, value);
    case 23:
      return VolumeIsobar(p, value);
    case 33: case 43:
      return Isotherm(p, Code, value);
    case 14: case 24: case 34: case 44: case 64:
      return QualityLine(p, Code, value);
    case 16:
      return VolumeLine(p, value);
    case 89:
      return EnthalpyLine(p, value);
    default:
      return EntropyLine(p, value);
  }
}

}  // namespace

}  // namespace kyv

void kyv::MartinHouRefrigerant::Plots(std::int32_t Code, std::int32_t& NCode,
                                      InfoArray& Info, std::int32_t& N,
                                      XYArrayPtr& theXData,
                                      XYArrayPtr& theYData) {
  const PlotLineCode* line = FindPlotLine(kLines, Code);
  if (Code != 1 && !line && !IsDefaultCode(Code)) return;
  LoadFluid();
  if (PropDataPtr == nullptr) return;
  if (Code == 1) {
    MartinHouPlot p(*this, Code);
    const Real R = MartinHouRecords().MHCoef[kQR];
    NCode = 4;
    Info[1] = MW;
    Info[2] = p.User(kMHCodeT, p.Tc);
    Info[3] = p.User(kMHCodeP, p.Pc);
    Info[4] = p.Pc * p.vc / (R * p.Tc);
  } else if (!line) {
    MartinHouPlot p(*this, Code);
    Defaults(p, Code, NCode, Info);
    theXData.reset();
    theYData.reset();
  } else if (line->value_kind == 0 || (NCode >= 1 && NCode <= 10)) {
    MartinHouPlot p(*this, Code);
    if (Code == 16) Checking = false;
    const Real value = line->value_kind == 0
                           ? 0.0L
                           : p.English(line->value_kind, Info[NCode]);
    BuildLine(p, Code, value, Info);
    p.points.Deliver(line->room, N, theXData, theYData);
  }
  if (ErrorNumber() < 0) {
    ClearError();
    G().NextHelpContext = 0;
  }
}

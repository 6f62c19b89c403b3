// SteamPlots.cpp - property-plot data of water substance. Every point is
// the state of two inputs found by CalcSteamState; grids are formed in SI
// and converted to the user's units one value at a time.
#include "properties/steam/SteamPlots.h"

#include <cmath>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/StopPoll.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyPlotPoints.h"
#include "properties/steam/SteamCore.h"
#include "properties/steam/SteamDerived.h"
#include "properties/steam/SteamRecs.h"
#include "properties/steam/SteamState.h"

namespace kyv {

static constexpr Real kTt = 273.16L;                     // [K]
static constexpr Real kTc = 647.134L;                    // [K]
static constexpr Real kPc = 22064.0L;                    // [kPa]
static constexpr Real kVc = 0.0031059L;                  // [m^3/kg]
static constexpr Real kTmax = kTc + 0.8L * (kTc - kTt);  // [K]
static constexpr Real kT95 = kTt + 0.95L * (kTc - kTt);  // [K]
static constexpr Real kPlow = 0.62L;                     // [kPa]
static constexpr Real kSc = 4.4298L;                     // [kJ/(kg K)]
static constexpr Real kHc = 2100.0L;                     // [kJ/kg]
static constexpr Real kPHigh = 81500.0L;                 // [kPa]
static constexpr Real kWaterMolarMassInfo = 18.0L;       // as listed

static bool SteamPlotsMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}
static Real SteamPlotsSlot(std::int32_t i) { return SteamRecords().State[i]; }

// An SI value of `kind` in the user's units; specific values per kmol on
// a molar basis.
static Real User(std::int32_t kind, Real si) {
  if (SteamPlotsMolarBasis() && kind >= kInH && kind <= kInV)
    si *= kWaterMolarMass;
  FromSIUnits(kind, si);
  return si;
}

// The user's value of `kind` in SI.
static Real InSI(std::int32_t kind, Real user) {
  ToSIUnits(kind, user);
  return user;
}

// exp(ln a + (ln b - ln a) k / n).
static Real Geometric(Real a, Real b, Real k, Real n) {
  return std::exp(std::log(a) + (std::log(b) - std::log(a)) * k / n);
}

// Rounded to the nearest tenth, halves to even.
static Real NearestTenth(Real x) { return std::nearbyint(x * 10.0L) / 10.0L; }

namespace {
// One line being built: its points and which slots give X and Y.
class Line {
 public:
  Line(PropertyObject& o, bool ice, std::int32_t x_slot, std::int32_t y_slot)
      : o_(o), ice_(ice), x_slot_(x_slot), y_slot_(y_slot) {}

  // Clears the error of the previous point and polls for a stop; false
  // when the user stops.
  bool NextPoint() {
    ClearError();
    CheckUserAbort();
    return !HasError();
  }
  // The state of two inputs in the user's units; false when it failed.
  bool State(std::int32_t code1, Real x1, std::int32_t code2, Real x2) {
    const std::int32_t asked = code1 != kInU && code2 != kInU ? kInU : kInH;
    CalcSteamState(o_.Checking, ice_, 2, asked, code1, code2, x1, x2);
    return !HasError();
  }
  // Adds the state's point; with `keep_failed` also after a failure.
  void Add(bool ok, bool keep_failed = true) {
    if (ok || keep_failed)
      Point(SteamPlotsSlot(x_slot_), SteamPlotsSlot(y_slot_));
  }
  // The state and its point; kept only when it succeeded.
  void AddIfGood(std::int32_t code1, Real x1, std::int32_t code2, Real x2) {
    if (!NextPoint()) return;
    Add(State(code1, x1, code2, x2), false);
  }
  // The state and its point, kept whatever the outcome.
  void AddAny(std::int32_t code1, Real x1, std::int32_t code2, Real x2) {
    NextPoint();
    Add(State(code1, x1, code2, x2));
  }
  void Point(Real x, Real y) { points_.Point(x, y); }
  // Hands the points to the caller, two spare entries after them; no
  // error remains from the line.
  void Deliver(std::int32_t& N, XYArrayPtr& theXData, XYArrayPtr& theYData) {
    ClearError();
    points_.Deliver(points_.Count() + 2, N, theXData, theYData);
  }

 private:
  PropertyObject& o_;
  bool ice_;
  std::int32_t x_slot_;
  std::int32_t y_slot_;
  PlotPoints points_;
};
}  // namespace

// ------------------------------------------------------------ defaults

// Info[1..n] from `first` by a step of (last - first)/n, both rounded to
// the nearest tenth.
static void TenthsFrom(Real first, Real last, std::int32_t n, InfoArray& Info) {
  Info[1] = NearestTenth(first);
  const Real step = NearestTenth((last - first) / n);
  for (std::int32_t i = 2; i <= n; ++i) Info[i] = Info[i - 1] + step;
}

static bool Defaults(PropertyObject& o, bool ice, std::int32_t Code,
                     std::int32_t& NCode, InfoArray& Info) {
  switch (Code) {
    case 1:
      NCode = 4;
      Info[1] = kWaterMolarMassInfo;
      Info[2] = User(kInT, kTc);
      Info[3] = User(kInP, kPc);
      Info[4] = User(kInV, kVc);
      return true;
    case 10:
    case 20:
      NCode = 4;
      for (std::int32_t i = 1; i <= 4; ++i)
        Info[i] = User(
            kInP, 1000.0L * SteamPsatEstimate(kTc - Info[i] * (kTc - kTt)));
      return true;
    case 30:
    case 40:
      NCode = 5;
      for (std::int32_t i = 1; i <= 5; ++i)
        Info[i] = User(kInT, Geometric(300.0L, 900.0L, i, 5));
      return true;
    case 60:
      NCode = 4;
      Info[1] = User(kInP, 19857.6L);
      Info[2] = User(kInP, Geometric(19857.6L, 1.0L, 1, 3));
      Info[3] = User(kInP, Geometric(19857.6L, 1.0L, 2, 3));
      Info[4] = User(kInP, 1.0L);
      return true;
    case 15: {
      NCode = 6;
      const Real T = User(kInT, kTt);
      CalcSteamState(false, ice, 2, kInU, kInT, kInX, T, 0.0L);
      const Real vf = SteamPlotsSlot(kInV);
      CalcSteamState(false, ice, 2, kInU, kInT, kInX, T, 1.0L);
      const Real vg = SteamPlotsSlot(kInV);
      for (std::int32_t i = 1; i <= 5; ++i)
        Info[i] = vf * std::pow(vg / vf, i / 6.0L);
      Info[6] = vg;
      o.VarType[0] = kInT;
      o.VarType[1] = kInP;
      return true;
    }
    case 25:
      NCode = 4;
      TenthsFrom(User(kInS, 5.0L), User(kInS, 6.5L), NCode, Info);
      return true;
    case 35:
      NCode = 4;
      TenthsFrom(User(kInS, 5.0L), User(kInS, 9.5L), NCode, Info);
      return true;
    case 45: {
      NCode = 6;
      Real first = 0.0L;
      Real last = 0.0L;
      for (std::int32_t i = 1; i <= NCode; ++i) {
        const Real P = User(kInP, Geometric(kPc, kPlow, i - 0.5L, 6));
        CalcSteamState(false, ice, 2, kInU, kInP, kInX, P, 1.0L);
        if (i == 1) first = SteamPlotsSlot(kInS);
        last = SteamPlotsSlot(kInS);
      }
      ClearError();
      TenthsFrom(first, last, NCode, Info);
      return true;
    }
    default:
      return false;
  }
}

// ------------------------------------------------------------ lines

// Saturated liquid (vapour when `vapour`) on T-s (y T) or h-s (y h).
static void EntropySaturationLine(Line& line, std::int32_t Code) {
  const bool hs = Code / 10 == 6;
  const bool vapour = Code % 10 == 2;
  const Real x = vapour ? 1.0L : 0.0L;
  const Real crit_y = hs ? User(kInH, kHc) : User(kInT, kTc);
  const auto by_entropy = [&](Real ds) {
    line.AddAny(kInS, User(kInS, kSc + ds), kInX, x);
  };
  if (!vapour) {
    for (std::int32_t i = 1; i <= 14; ++i) {
      const Real T = hs ? (kTc + kTt) / 2 + i * (kTc - kTt) / 28
                        : kTt + (i - 1) * (kTc - kTt) / 14;
      line.AddAny(kInT, User(kInT, T), kInX, x);
    }
    for (Real ds : {-0.45L, -0.30L, -0.15L}) by_entropy(ds);
    line.Point(User(kInS, kSc), crit_y);
    return;
  }
  line.Point(User(kInS, kSc), crit_y);
  for (Real ds : {0.2L, 0.4L, 0.6L}) by_entropy(ds);
  for (std::int32_t i = 1; i <= 10; ++i)
    line.AddAny(kInT, User(kInT, kTt + (10 - i) * (kTc - kTt) / 10), kInX, x);
}

static void VolumeSaturationLine(Line& line, bool vapour) {
  const Real x = vapour ? 1.0L : 0.0L;
  const auto at = [&](Real T) { line.AddAny(kInT, User(kInT, T), kInX, x); };
  if (!vapour) {
    for (std::int32_t i = 1; i <= 10; ++i) at(kTt + (i - 1) * (kTc - kTt) / 10);
    for (Real dT : {12.0L, 3.0L, 0.0L}) at(kTc - dT);
    return;
  }
  for (Real dT : {0.0L, 3.0L, 12.0L}) at(kTc - dT);
  for (std::int32_t i = 1; i <= 10; ++i) at(kTt + (10 - i) * (kTc - kTt) / 10);
}

static void PressureSaturationLine(Line& line, bool vapour) {
  const Real x = vapour ? 1.0L : 0.0L;
  const auto at = [&](Real P) { line.AddAny(kInP, User(kInP, P), kInX, x); };
  const auto near_critical = [](std::int32_t k) {
    return kPc - 600.0L * static_cast<Real>(k * k);
  };
  if (!vapour) {
    for (std::int32_t k = 0; k <= 19; ++k) at(Geometric(kPlow, kPc, k, 20));
    for (std::int32_t i = 1; i <= 4; ++i) at(near_critical(4 - i));
    return;
  }
  for (std::int32_t i = 1; i <= 4; ++i) at(near_critical(i - 1));
  for (std::int32_t k = 19; k >= 0; --k) at(Geometric(kPlow, kPc, k, 20));
}

// An isobar on T-s (13), h-s (63) or T-v (23).
static void Isobar(Line& line, std::int32_t Code, Real P) {
  const std::int32_t x_code = Code == 23 ? kInV : kInS;
  const std::int32_t n = Code == 23 ? 12 : 22;
  const Real T_max = User(kInT, kTmax);
  if (InSI(kInP, P) <= kPc && Code != 63) {
    line.AddAny(kInP, P, kInX, 0.0L);
    line.AddAny(kInP, P, kInX, 1.0L);
    const Real Xg = SteamPlotsSlot(x_code);
    line.NextPoint();
    line.State(kInT, T_max, kInP, P);
    const Real Xmax = SteamPlotsSlot(x_code);
    for (std::int32_t i = 3; i <= n; ++i)
      line.AddAny(kInP, P, x_code, Xg + (Xmax - Xg) * (i - 2) / (n - 2));
    return;
  }
  line.NextPoint();
  if (Code == 63 && InSI(kInP, P) <= kPc)
    line.State(kInP, P, kInX, 0.4L);
  else
    line.State(kInT, User(kInT, kT95), kInX, 0.0L);
  const Real Xstart = SteamPlotsSlot(x_code);
  line.NextPoint();
  line.State(kInT, T_max, kInP, P);
  const Real Xend = SteamPlotsSlot(x_code);
  for (std::int32_t i = 1; i <= n; ++i)
    line.AddIfGood(kInP, P, x_code,
                   Xend + (Xstart - Xend) * (i - 1) / (n - 1) * 1.001L);
}

// An isotherm on P-v (33) or P-h (43).
static void Isotherm(Line& line, std::int32_t Code, Real T) {
  const std::int32_t n = Code == 33 ? 47 : 27;
  const Real P_low = User(kInP, kPlow);
  if (InSI(kInT, T) <= kTc) {
    line.NextPoint();
    line.State(kInT, T, kInX, 0.0L);
    const Real Psat = SteamPlotsSlot(kInP);
    const Real P_high = User(kInP, kPHigh);
    for (std::int32_t k = 0; k <= 15; ++k)
      line.AddAny(kInT, T, kInP, Geometric(P_high, Psat, k, 16));
    line.AddAny(kInT, T, kInX, 0.0L);
    line.AddAny(kInT, T, kInX, 1.0L);
    for (std::int32_t i = 19; i <= n; ++i) {
      const Real k = i == 19 ? 0.3L : static_cast<Real>(i - 19);
      line.AddAny(kInT, T, kInP, Geometric(Psat, P_low, k, n - 19));
    }
    return;
  }
  if (Code == 33) {
    line.NextPoint();
    line.State(kInP, User(kInP, kPc - 10.0L), kInX, 1.0L);
    const Real Xstart = SteamPlotsSlot(kInV);
    line.NextPoint();
    line.State(kInP, P_low, kInX, 1.0L);
    const Real Xend = SteamPlotsSlot(kInV);
    for (std::int32_t i = 1; i <= n; ++i)
      line.AddIfGood(kInT, T, kInV, Geometric(Xend, Xstart, n - i, n - 1));
    return;
  }
  const Real P_top = User(kInP, 32416.0L);
  for (std::int32_t i = 1; i <= n; ++i)
    line.AddIfGood(kInT, T, kInP, Geometric(P_top, P_low, i, n));
}

// A line of constant quality x, by temperature (14, 24) or pressure (34,
// 44, 64).
static void QualityLine(Line& line, std::int32_t Code, Real x) {
  if (Code == 14 || Code == 24) {
    for (std::int32_t i = 0; i <= 21; ++i)
      line.AddIfGood(kInT, User(kInT, kT95 - i * (kT95 - kTt) / 21), kInX, x);
    return;
  }
  const Real top = Code == 64 ? 19857.6L : kPlow + 0.9L * (kPc - kPlow);
  const Real bottom = Code == 64 ? 1.0L : kPlow;
  for (std::int32_t i = 0; i <= 21; ++i)
    line.AddIfGood(kInP, User(kInP, Geometric(top, bottom, i, 21)), kInX, x);
}

// A line of constant volume v on T-s.
static void VolumeLine(Line& line, Real v) {
  line.NextPoint();
  if (!line.State(kInV, v, kInX, 1.0L)) return;
  const Real Tg = InSI(kInT, SteamPlotsSlot(kInT));
  for (std::int32_t i = 0; i <= 11; ++i)
    line.AddIfGood(kInT, User(kInT, kTmax - i * (kTmax - Tg) / 11), kInV, v);
  for (std::int32_t i = 1; i <= 12; ++i)
    line.AddIfGood(kInT, User(kInT, Tg - i * (Tg - kTt) / 12), kInV, v);
}

// A line of constant entropy s on T-v (26), P-v (36) or P-h (46).
static void EntropyLine(Line& line, std::int32_t Code, Real s) {
  if (Code == 26) {
    for (std::int32_t i = 0; i <= 21; ++i)
      line.AddIfGood(kInT, User(kInT, 920.0L - i * (920.0L - 300.0L) / 21),
                     kInS, s);
    return;
  }
  for (std::int32_t i = 0; i <= 21; ++i)
    line.AddIfGood(kInP, User(kInP, Geometric(kPHigh, kPlow, i, 21)), kInS, s);
}

static void BuildLine(Line& line, std::int32_t Code, Real value) {
  switch (Code % 10) {
    case 1:
    case 2:
      if (Code / 10 == 1 || Code / 10 == 6)
        EntropySaturationLine(line, Code);
      else if (Code / 10 == 2)
        VolumeSaturationLine(line, Code % 10 == 2);
      else
        PressureSaturationLine(line, Code % 10 == 2);
      return;
    case 3:
      if (Code == 33 || Code == 43)
        Isotherm(line, Code, value);
      else
        Isobar(line, Code, value);
      return;
    case 4:
      QualityLine(line, Code, value);
      return;
    default:
      if (Code == 16)
        VolumeLine(line, value);
      else
        EntropyLine(line, Code, value);
      return;
  }
}

}  // namespace kyv

void kyv::SteamPlots(PropertyObject& o, bool ice, std::int32_t Code,
                     std::int32_t& NCode, InfoArray& Info, std::int32_t& N,
                     XYArrayPtr& theXData, XYArrayPtr& theYData) {
  // A chart's values are in the user's units.
  const PropertyConversion converted(true);
  if (Defaults(o, ice, Code, NCode, Info)) {
    if (Code != 1 && Code != 15) {
      theXData.reset();
      theYData.reset();
    }
    return;
  }
  if (!IsPlotCodeOf({11, 12, 13, 14, 16, 21, 22, 23, 24, 26, 31, 32, 33, 34,
                     36, 41, 42, 43, 44, 46, 61, 62, 63, 64},
                    Code))
    return;
  const PlotAxes axes = PlotAxesOf(Code);
  const bool clears_checking = Code % 10 == 1 || Code == 16;
  if (clears_checking) o.Checking = false;
  const Real value = NCode >= 1 && NCode <= 10 ? Info[NCode] : 0.0L;
  Line line(o, ice, axes.x_slot, axes.y_slot);
  ClearError();
  CheckUserAbort();
  if (!HasError()) BuildLine(line, Code, value);
  line.Deliver(N, theXData, theYData);
}

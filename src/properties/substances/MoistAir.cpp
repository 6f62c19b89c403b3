// MoistAir.cpp - the moist-air property object and the relations that
// resolve its state and iterate for a temperature or humidity.
#include "properties/substances/MoistAir.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/math/SecantStep.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/framework/IdealGasClasses.h"
#include "properties/substances/MoistAirRelations.h"

namespace kyv {

// Unit kinds handed to ToSI and FromSI for a temperature, a pressure and a specific volume.
static constexpr std::int32_t kKindT = 1;
static constexpr std::int32_t kKindP = 2;
static constexpr std::int32_t kKindV = 6;

static constexpr Real kIcePoint = 273.15L;  // [K]
static constexpr Real kStartT = 298.0L;     // [K] of the iterations
// Returned together with a pending error. The value is beyond the range of a 64-bit double, so
// Real must be a wider type.
static constexpr Real kFailed = 9.99e3998L;
// Moles of dry air per mole of water in a unit mass: M_air / M_water.
static constexpr Real kMolarMoisture = 1.6077687385L;
static constexpr int kMaxIterations = 26;
// An absolute tolerance in the user's units. TGivenV and HumRatGivenV apply it to a volume,
// TGivenWetBulb to a difference of wet-bulb temperatures.
static constexpr Real kVolumeTolerance = 1e-4L;
static constexpr Real kEnthalpyTolerance = 1e-6L;

// ToSIUnits changes its argument in place. Taking x by value here leaves the caller's number alone
// and lets the conversion stand inside an expression.
static Real ToSI(std::int32_t kind, Real x) {
  ToSIUnits(kind, x);
  return x;
}
static Real FromSI(std::int32_t kind, Real x) {
  FromSIUnits(kind, x);
  return x;
}
// A difference of `dK` kelvin in the user's temperature unit.
static Real TemperatureStep(Real dK) {
  // Subtracting two converted temperatures cancels the offset of the scale, which converting dK
  // alone would add. For 5 K in Fahrenheit: 89.33 - 80.33 = 9.
  return FromSI(kKindT, 300.0L + dK) - FromSI(kKindT, 300.0L);
}

static bool MoistAirMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}
static bool EnglishUnits() { return PropertyUnitsInForce().Units == Eng; }
static bool SIWithKJ() {
  return PropertyUnitsInForce().Units == SI &&
         PropertyUnitsInForce().EUnits == kJoule;
}

// Partial pressure of the vapour of air with humidity ratio `W` at `P`.
static Real VapourPressure(Real P, Real W) {
  // This is W = ratio * p_w / (P - p_w) solved for p_w. When W equals the ratio, half of P is
  // vapour. For W >= 0 and a positive P the result stays below P, and it comes out in the unit of
  // P.
  return P * W / (W + kWaterAirMassRatio);
}

// Restores an object's input codes on every path out of a scope.
class CodesGuard {
 public:
  // Keeps a reference to the object and copies of its codes, so an operation may overwrite VarType
  // and NIndVar, call other operations that read them, and return early from anywhere. The guard
  // must not outlive the object.
  explicit CodesGuard(PropertyObject& o)
      : o_(o), codes_(o.VarType), n_(o.NIndVar) {}
  ~CodesGuard() {
    o_.VarType = codes_;
    o_.NIndVar = n_;
  }
  CodesGuard(const CodesGuard&) = delete;
  CodesGuard& operator=(const CodesGuard&) = delete;

 private:
  PropertyObject& o_;
  VarTypeArray codes_;
  std::int32_t n_;
};

// The inputs of one psychrometric operation, in the user's units, with
// their positions (0..2).
struct Inputs {
  // A flag means that the value is known, not only that it was typed: the operations set T, W or R
  // once they have worked out t, w or r, and later branches then treat it like an input.
  bool T = false, P = false, h = false, v = false, B = false, D = false,
       W = false, R = false;
  Real t = 0.0L, p = 0.0L, hv = 0.0L, vv = 0.0L, b = 0.0L, d = 0.0L,
       w = 0.0L, r = 0.0L;
  // Zero-based, and -1 while the input has not been seen. TGivenV and TGivenWetBulb count
  // positions from 1, hence the + 1 where they are called.
  int posT = -1, posV = -1, posB = -1, posR = -1, posH = -1;
  // A pressure among the inputs switches the conversion on until the
  // operation that read them returns.
  std::optional<PropertyConversion> converted;
};

// Sets one bit per input code, so a code must lie in 0..31. Codes({1, 2, 14}) gives 2 + 4 + 16384
// = 16390.
static std::uint32_t Codes(std::initializer_list<std::int32_t> codes) {
  std::uint32_t mask = 0;
  for (std::int32_t c : codes) mask |= 1u << c;
  return mask;
}

// Reads the three inputs: a count other than 3 or a code neither in
// `accepted` nor in `ignored` (nor above 14 when `ignore_above`) gives
// `own_error`; W < 0 error 135, phi outside 0..1 error 128. False when an
// error is pending afterwards or the object is checking.
static bool ReadInputs(const PropertyObject& o, const PropInfoItems& Value,
                       std::uint32_t accepted, std::uint32_t ignored,
                       bool ignore_above, int own_error, Inputs& in) {
  if (o.NIndVar != 3) {
    SetError(own_error);
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    const std::int32_t c = o.VarType[i];
    const Real x = Value[i];
    // Tested before any shift by c, because shifting by a negative or too large count is
    // undefined.
    const bool known = c >= 0 && c <= 14;
    if (known && (accepted >> c & 1u)) {
      switch (c) {
        case kInT: in.T = true; in.t = x; in.posT = i; break;
        case kInP:
          in.P = true;
          in.p = x;
          // The conversion object lives in `in`, which belongs to the calling operation. It
          // therefore stays on while that operation computes and converts its result, and ends
          // when `in` goes out of scope.
          if (!in.converted) in.converted.emplace(true);
          break;
        case kInH: in.h = true; in.hv = x; in.posH = i; break;
        case kInV: in.v = true; in.vv = x; in.posV = i; break;
        case kInWetBulb: in.B = true; in.b = x; in.posB = i; break;
        case kInDewPoint: in.D = true; in.d = x; break;
        case kInHumRat:
          in.W = true;
          in.w = x;
          if (x < 0.0L) SetError(kErrNegativeHumidity);
          break;
        case kInRelHum:
          in.R = true;
          in.r = x;
          in.posR = i;
          // The small margin above 1 admits a saturated phi that rounding has pushed slightly
          // over. Reading goes on after the error, and the final HasError test turns it into a
          // refusal.
          if (x < 0.0L || x > 1.0000001L) SetError(kErrRelHumRange);
          break;
        default: break;
      }
    } else if ((known && (ignored >> c & 1u)) || (!known && ignore_above)) {
      continue;
    } else {
      SetError(own_error);
      return false;
    }
  }
  return !HasError() && !o.Checking;
}

// Publishes an iteration's own bracket to the shared record when it ends.
// The residual of the temperature-from-wet-bulb search runs the wet-bulb
// iteration, which resets and refills the shared record; stepping on that
// record sent the outer secant to wet-bulb points and residuals.
namespace {
class BracketPublisher {
 public:
  // Holds only a reference, so the bracket must outlive the publisher. In Iterate the bracket is
  // declared first and is thus destroyed last.
  explicit BracketPublisher(const MoistAirBracket& br) : br_(br) {
    MoistAirBracketRec() = MoistAirBracket{};
  }
  // A nested iteration publishes when it ends and the outer one publishes later, so after Iterate
  // returns the record holds the bracket of that very call. TGivenWetBulb relies on this.
  ~BracketPublisher() { MoistAirBracketRec() = br_; }

 private:
  const MoistAirBracket& br_;
};
}  // namespace

// A secant iteration on r(x) = 0 from x0 and x1 with its own bracket:
// stops when |r| < `tol`, after the 26th iteration or on an error. With
// `retry` an error of r is cleared and r is tried again half way back.
// `limit` adjusts each next point. Converged is judged by the tolerance.
struct IterationOutcome {
  Real x = 0.0L;        // last point evaluated
  Real r = 0.0L;        // its residual
  Real best_x = 0.0L;   // point of the smallest |r|
  bool converged = false;
};

template <class Residual, class Limit>
static IterationOutcome Iterate(Real x0, Real f0, Real x1, Real tol,
                                bool retry, Residual residual, Limit limit) {
  MoistAirBracket br;
  BracketPublisher publisher(br);
  IterationOutcome out;
  // The caller has already evaluated x0, so the loop starts at x1 and uses (x0, f0) as the older
  // secant point.
  Real X = x1, XOld = x0, FOld = f0;
  bool bisecting = false;
  Real best = 1e99L;
  for (int it = 1; it <= kMaxIterations; ++it) {
    Real F = residual(X);
    // One second chance per iteration: if the old point is 25 and 35 fails, 30 is tried. When that
    // fails too, the error stays pending and the loop ends below.
    if (retry && HasError()) {
      ClearError();
      X = (XOld + X) / 2.0L;
      F = residual(X);
    }
    // Recorded before the step, because X then moves on to a point that has not been evaluated.
    // After the last iteration out.x still matches out.r.
    out.x = X;
    out.r = F;
    // A failed evaluation reports a residual of 0 that it never had.
    if (!HasError() && std::fabs(F) < best) {
      best = std::fabs(F);
      out.best_x = X;
    }
    if (HasError()) return out;
    if (std::fabs(F) < tol) {
      out.converged = true;
      return out;
    }
    SecantStep(it, X, F, XOld, FOld, br.XPos, br.FPos, br.XNeg, br.FNeg,
               bisecting);
    X = limit(it, X);
  }
  return out;
}

}  // namespace kyv

using kyv::PSYCH;
using kyv::PropInfoItems;
using kyv::Real;

// State and bracket sit in one area reached through MoistAirRecords, so they outlast a single
// call. Density, for example, reads the W that Volume left there, and each new resolution
// overwrites it.
kyv::MoistAirState& kyv::MoistAirStateRec() { return MoistAirRecords().State; }
kyv::MoistAirBracket& kyv::MoistAirBracketRec() {
  return MoistAirRecords().Bracket;
}
void kyv::ResetMoistAirState() { MoistAirRecords() = MoistAirArea{}; }

PSYCH::PSYCH() : IdealG(NoSetup{}) {
  DipoleV = kNoProperty;
  DELTAH_Fusion = kNoProperty;
  ek = kNoProperty;
  sigma = kNoProperty;
  HelpContext = 262;
  MW = kDryAirMolarMass;
  // R starts as a molar gas constant and is divided by the molar mass of dry air unless the basis
  // is molar. Units and basis are read once, at construction, so an object keeps the R of the
  // units in force at that moment.
  R = EnglishUnits() ? 1.9858L : 8.31441L;
  if (!MoistAirMolarBasis()) R /= MW;
  PropDataHndl = nullptr;
  TLow = 0.0L;
  THigh = 0.0L;
}

Real PSYCH::isIdealGas() { return 1.0L; }

// No humidity reaches this method, so it cannot give a value for the actual mixture. It raises a
// message and still returns a fixed number.
Real PSYCH::MolarMass() {
  SetError(kMsgMoistAirMolarMass);
  return 28.967L;
}

Real PSYCH::Pressure(const PropInfoItems&) {
  SetError(kErrNotImplementedFor, "Pressure", "AIRH2O");
  return -1.0L;
}

Real PSYCH::SoundSpeed(const PropInfoItems&) {
  SetError(kErrNotImplementedFor, "SoundSpeed", "AIRH2O");
  return kNoProperty;
}

Real PSYCH::VolExpCoef(const PropInfoItems&) {
  SetError(kErrNotImplementedFor, "VolExpCoef", "AIRH2O");
  return kNoProperty;
}

// Fills the shared state from the inputs and derives what is missing in a fixed order: W from the
// dew point, T from W and phi, W from the wet bulb, T from h. It succeeds when T, P and one of W
// or phi are known. `converted` belongs to the caller, so the unit conversion remains on after the
// return, while the caller computes its result.
void PSYCH::ResolveMoistAirState(
    const PropInfoItems& Value, const char* caller,
    std::optional<PropertyConversion>& converted) {
  MoistAirState& s = MoistAirStateRec();
  if (NIndVar != 3) SetError(kErrFreeText);
  // Only the flags are cleared. Values and positions from an earlier call stay in the record, so a
  // field may be read only after its flag has been tested. Positions here count from 1, unlike
  // those in Inputs.
  s.HasT = s.HasP = s.HasH = s.HasW = s.HasPhi = s.HasB = s.HasD = false;
  Real h = 0.0L, B = -1.0L, D = -1.0L;
  // Keeps the loop inside the three input slots even when the count is wrong.
  const std::int32_t n = NIndVar < 0 ? 0 : (NIndVar > 3 ? 3 : NIndVar);
  for (std::int32_t i = 0; i < n; ++i) {
    const Real x = Value[i];
    switch (VarType[i]) {
      case kInT: s.T = x; s.HasT = true; s.PosT = i + 1; break;
      case kInP:
        s.P = x;
        s.HasP = true;
        s.PosP = i + 1;
        if (!converted) converted.emplace(true);
        break;
      case kInH: h = x; s.HasH = true; break;
      case kInWetBulb: B = x; s.HasB = true; s.PosB = i + 1; break;
      case kInDewPoint: D = x; s.HasD = true; break;
      case kInHumRat:
        s.W = x;
        s.HasW = true;
        s.PosW = i + 1;
        if (x < 0.0L) SetError(kErrNegativeHumidity);
        break;
      case kInRelHum:
        s.Phi = x;
        s.HasPhi = true;
        s.PosPhi = i + 1;
        if (x < 0.0L || x > 1.0000001L) SetError(kErrRelHumRange);
        break;
      case kInS: case kInX: case kInC: case kInK: case 10:
        SetError(kErrFreeText);
        break;
      default: break;
    }
  }
  // A value out of range is the user's error; nothing below may hide it.
  if (IsError(kErrNegativeHumidity) || IsError(kErrRelHumRange)) return;
  // Must come before the next step: with D, phi and P given, the W found here is what makes T
  // computable from W and phi.
  if (s.HasD && s.HasP) {
    s.W = SatHumRat(D, s.P);
    s.HasW = true;
  }
  if (s.HasPhi && s.HasW && s.HasP) {
    s.T = TempFromWAndRelHum(s.W, s.Phi, s.P);
    if (HasError()) return;
    s.HasT = true;
  }
  if (s.HasT && s.HasP && s.HasB) {
    s.W = WetBulbHumRat(s.P, B, s.T);
    s.HasW = true;
  }
  if (s.HasH && s.HasP && (s.HasW || s.HasPhi)) {
    // The secant loop below stops at the first pending error, so it has to start with none.
    ClearError();
    // Secant search for the T whose enthalpy is h, started at 298 K and 303 K. EnthalpyAtT(T)
    // reads P and the moisture from the shared state, which is why they must be stored before this
    // point.
    Real T0 = FromSI(kKindT, kStartT);
    Real T1 = T0 + TemperatureStep(5.0L);
    Real f0 = h - EnthalpyAtT(T0);
    Real f1 = h - EnthalpyAtT(T1);
    bool converged = std::fabs(f1) < kEnthalpyTolerance;
    for (int it = 0; it < 101 && !converged && !HasError(); ++it) {
      // Equal residuals would divide by zero in the next line. Leaving the loop keeps `converged`
      // false, and that ends in an error.
      if (f0 == f1) break;
      // Example: residuals 10 at 25 and 5 at 30 give 30 - 5 * 5 / (5 - 10) = 35.
      const Real T = T1 - f1 * (T1 - T0) / (f1 - f0);
      T0 = T1;
      f0 = f1;
      T1 = T;
      f1 = h - EnthalpyAtT(T1);
      converged = std::fabs(f1) < kEnthalpyTolerance;
    }
    s.T = T1;
    if (converged && !HasError())
      s.HasT = true;
    else
      SetError(kErrFreeText);
  }
  if (!(s.HasT && s.HasP && (s.HasW || s.HasPhi)))
    SetError(kErrMoistStateInputs, caller);
}

// Swaps in its own codes for the call and restores them on return, so it can be used in the middle
// of an operation with other inputs. The order of the codes must match the order of the values
// passed to Enthalpy.
Real PSYCH::EnthalpyAtT(Real T, Real P, Real moisture, bool is_phi) {
  CodesGuard guard(*this);
  NIndVar = 3;
  VarType = {kInT, kInP, is_phi ? kInRelHum : kInHumRat};
  return Enthalpy({T, P, moisture});
}

// Phi takes precedence when the state has both phi and W. P and the chosen moisture must already
// be in the shared state.
Real PSYCH::EnthalpyAtT(Real T) {
  const MoistAirState& s = MoistAirStateRec();
  return s.HasPhi ? EnthalpyAtT(T, s.P, s.Phi, true)
                  : EnthalpyAtT(T, s.P, s.W, false);
}

// Puts T into the slot of v and searches for the T at which Volume returns v, the other two inputs
// being held. v is passed separately because its slot in the copy is overwritten. Each trial runs
// Volume and so refills the shared state.
Real PSYCH::TGivenV(std::int32_t v_pos, bool has_phi,
                    const PropInfoItems& Value, Real start, Real v) {
  CodesGuard guard(*this);
  VarType[v_pos - 1] = kInT;
  PropInfoItems in = Value;
  auto residual = [&](Real T) {
    in[v_pos - 1] = T;
    return Volume(in) - v;
  };
  const Real T0 = start;
  Real f0 = residual(T0);
  // Iterate tests for errors right after its own first evaluation and would take one left from the
  // starting point for a failure there.
  if (HasError()) ClearError();
  const IterationOutcome o =
      Iterate(T0, f0, T0 - TemperatureStep(1.0L), kVolumeTolerance, true,
              residual, [](int, Real x) { return x; });
  if (!o.converged) {
    SetError(kErrFunctionNoConvergence, "Temperature");
    return kFailed;
  }
  // With W held, the search can end at a temperature where the air would be more than saturated.
  // Such a root is rejected. When phi was the input, its range has been checked already.
  if (!has_phi) {
    in[v_pos - 1] = o.x;
    const Real phi = RelHum(in);
    if (phi > 1.0L || phi < 0.0L) {
      SetError(kErrFunctionNoConvergence, "Temperature");
      return kFailed;
    }
    MoistAirStateRec().Phi = phi;
  }
  return o.x;
}

// Searches over phi instead of W, starting from 0.5 and 0.49, and caps a step above 1 at 0.9999.
// AbsHum then turns the phi found into W. It reads the same P, T and phi codes, so the guard must
// still be alive, and without a v among them it does not come back here.
Real PSYCH::HumRatGivenV(Real v, Real T, Real P) {
  CodesGuard guard(*this);
  NIndVar = 3;
  VarType = {kInP, kInT, kInRelHum};
  auto residual = [&](Real phi) { return Volume({P, T, phi}) - v; };
  const Real f0 = residual(0.5L);
  if (HasError()) ClearError();
  const IterationOutcome o =
      Iterate(0.5L, f0, 0.49L, kVolumeTolerance, true, residual,
              [](int, Real phi) { return phi > 1.0L ? 0.9999L : phi; });
  if (!o.converged || o.x < 0.0L || o.x > 1.0L) {
    SetError(kErrFunctionNoConvergence, "The humidity ratio");
    return kFailed;
  }
  return AbsHum({P, T, o.x});
}

// Works like TGivenV, with T in the slot of the wet bulb. Each residual runs a complete wet-bulb
// iteration, so two iterations are nested.
Real PSYCH::TGivenWetBulb(std::int32_t b_pos, const PropInfoItems& Value,
                          Real start, Real B) {
  // WetBulb computes nothing while the object is checking, so there would be no residual to
  // iterate on.
  if (Checking) return start;
  CodesGuard guard(*this);
  VarType[b_pos - 1] = kInT;
  PropInfoItems in = Value;
  auto residual = [&](Real T) {
    in[b_pos - 1] = T;
    return WetBulb(in) - B;
  };
  const Real T0 = start;
  Real f0 = residual(T0);
  if (HasError()) ClearError();
  const IterationOutcome o = Iterate(
      T0, f0, T0 - TemperatureStep(1.0L), kVolumeTolerance, true, residual,
      [B](int, Real T) { return T < B ? B + 1e-6L : T; });
  if (o.converged) return o.x;
  // Without convergence, a bracket narrower than one user degree is still good enough, and its
  // zero is interpolated. With +0.3 at 20 and -0.2 at 19.5 the result is 20 - 0.3 * 0.5 / 0.5 =
  // 19.7. A residual of zero is taken as a side that has no point yet.
  const MoistAirBracket& br = MoistAirBracketRec();
  if (br.FPos != 0.0L && br.FNeg != 0.0L &&
      std::fabs(br.XPos - br.XNeg) < 1.0L) {
    ClearError();
    return br.XPos - br.FPos * (br.XPos - br.XNeg) / (br.FPos - br.FNeg);
  }
  SetError(kErrFunctionNoConvergence, "Temperature");
  return kFailed;
}

Real PSYCH::SaturatedEnthalpyAt(Real B, const WetBulbBalance& balance,
                                Real& W_s) {
  Real p_ws = 0.0L;
  SatVapour(B, p_ws);
  if (HasError()) {
    W_s = 0.0L;
    return -99.0L;
  }
  // Needs p_ws below P, or the humidity ratio turns negative or infinite. WetBulbResidual lowers B
  // beforehand to keep it so.
  W_s = kWaterAirMassRatio * p_ws / (balance.P - p_ws);
  return EnthalpyAtT(B, balance.P, 1.0L, true);
}

// Balance of adiabatic saturation: the enthalpy of the air plus that of the water taken up, minus
// the enthalpy of saturated air at B. B is a reference because a value too hot for the pressure is
// lowered. In WetBulb the first call passes B0 itself, so the search then starts from the lowered
// value, while the later calls pass a copy.
Real PSYCH::WetBulbResidual(Real& B, const WetBulbBalance& balance) {
  Real B_K = ToSI(kKindT, B);
  const Real P_kpa = ToSI(kKindP, balance.P);
  // A negative Phi means that it is not known. Saturation is then assumed, the strictest case for
  // the pressure test below.
  const Real phi = balance.Phi < 0.0L ? 1.0L : balance.Phi;
  Real p_ws = SatPressure(B_K);
  if (P_kpa <= phi * p_ws) {
    while (p_ws > P_kpa && !HasError()) {
      B_K -= 10.0L;
      p_ws = SatPressure(B_K);
    }
    B = FromSI(kKindT, B_K);
  }
  Real W_s = 0.0L;
  const Real h_s = SaturatedEnthalpyAt(B, balance, W_s);
  // The 0 is not a root. Callers have to test HasError before they look at the residual.
  if (HasError()) return 0.0L;
  // On a molar basis the mass ratio W becomes moles of water per mole of dry air: 0.01 turns into
  // about 0.0161.
  const Real f = MoistAirMolarBasis() ? kMolarMoisture : 1.0L;
  return balance.h - (h_s + f * (balance.W - W_s) * WaterEnthalpy(B));
}

// The residual jumps where the wetted surface turns from water to ice, and
// the secant stalls on the jump. It falls as B rises on either side, so the
// side holding the root is known from its sign just above the ice point;
// there a bracket is widened in 10 K steps and closed by regula falsi.
bool PSYCH::WetBulbOnOneSide(const WetBulbBalance& balance, Real& B) {
  const auto r = [&](Real x) { return WetBulbResidual(x, balance); };
  const Real step = TemperatureStep(10.0L);
  const Real above_ice = FromSI(kKindT, kIcePoint + 1e-9L);
  const Real r_above = r(above_ice);
  if (HasError()) return false;
  // Moves x by `by` until r(x) has the sign of `by`'s opposite: r falls as
  // B rises, so upwards until r <= 0, downwards until r >= 0.
  const auto widen = [&](Real& x, Real& rx, Real by) {
    // At most ten steps of 10 K, so the root must lie within about 100 K of the ice point.
    // Otherwise the search reports failure.
    for (int i = 0; i < 10 && rx * by > 0.0L; ++i) {
      x += by;
      rx = r(x);
      if (HasError()) return false;
    }
    return rx * by <= 0.0L;
  };
  Real hi = above_ice, r_hi = r_above;  // r(hi) <= 0
  Real lo = above_ice, r_lo = r_above;  // r(lo) >= 0
  if (r_above >= 0.0L) {
    if (!widen(hi, r_hi, step)) return false;
  } else {
    // A negative residual just above the ice point puts the root on the ice side. The upper end is
    // evaluated again at the ice point itself, so that the bracket does not span the jump.
    hi = FromSI(kKindT, kIcePoint);
    r_hi = r(hi);
    if (HasError()) return false;
    lo = hi;
    r_lo = r_hi;
    if (!widen(lo, r_lo, -step)) return false;
  }
  // Illinois variant: halve the weight of an end kept twice in a row.
  int kept = 0;
  for (int it = 0; it < 200; ++it) {
    // The zero of the straight line through both ends. With residual 4 at 0 and -6 at 10, x = (0 -
    // 40) / (-10) = 4.
    const Real x = (lo * r_hi - hi * r_lo) / (r_hi - r_lo);
    const Real f = r(x);
    if (HasError()) return false;
    if (std::fabs(f) < kEnthalpyTolerance || hi - lo < 1e-12L * std::fabs(x)) {
      B = x;
      return true;
    }
    if (f > 0.0L) {
      lo = x;
      r_lo = f;
      // `kept` is 1 after lo moved and -1 after hi moved, so here hi has stayed put twice. Halving
      // its residual pulls the next x towards it: with residual 2 at 4 and -6 at 10 the next x is
      // 5.5, with -3 instead it is 6.4.
      if (kept == 1) r_hi /= 2.0L;
      kept = 1;
    } else {
      hi = x;
      r_hi = f;
      if (kept == -1) r_lo /= 2.0L;
      kept = -1;
    }
  }
  return false;
}

// TLow and THigh are in kelvin and the result is in the user's scale. From 273.15 to 313.15, step
// 9 of 18 gives 293.15 K.
Real PSYCH::ChartTemperature(std::int32_t i, std::int32_t n) const {
  return FromSI(kKindT, TLow + (THigh - TLow) * static_cast<Real>(i) /
                                   static_cast<Real>(n));
}

Real PSYCH::AbsHum(const PropInfoItems& Value) {
  Inputs in;
  if (!ReadInputs(*this, Value, Codes({1, 2, 3, 6, 11, 12, 14}),
                  Codes({0, 4}), true, kErrAbsHumInputs, in))
    return -1.0L;
  // Setting T sends P, v and phi into the P, T and v branch two lines on, so W comes from
  // HumRatGivenV and not from the phi branch further down.
  if (in.P && in.v && in.R && !in.T) {
    in.t = TGivenV(in.posV + 1, true, Value, FromSI(kKindT, kStartT), in.vv);
    if (HasError()) return -99.0L;
    in.T = true;
  }
  if (in.D && in.P) return SatHumRat(in.d, in.p);
  if (in.P && in.T && in.v) return HumRatGivenV(in.vv, in.t, in.p);
  // Temperature gets the same three inputs. With T known, h continues in the enthalpy branch and
  // the wet bulb in the phi branch, which stands before the wet-bulb one.
  if ((in.B && in.P && in.R) || (in.h && in.P && in.R)) {
    in.t = Temperature(Value);
    in.T = true;
  }
  if (in.h && in.T && in.P) {
    Real p_ws = 0.0L;
    const Real h_g = SatVapour(in.t, p_ws);
    Real h_a = DryAirEnthalpy(in.t);
    Real f = 1.0L;
    if (MoistAirMolarBasis()) {
      h_a *= MW;
      f = kMolarMoisture;
    }
    // The enthalpy relation h = h_a + W * h_g of Enthalpy solved for W. On a mass basis h = 50,
    // h_a = 20 and h_g = 2500 give 0.012.
    return (in.hv - h_a) / (h_g * f);
  }
  if (in.T && in.P && in.R) {
    Real p_ws = 0.0L;
    SatVapour(in.t, p_ws);
    // Saturated input: a shade below, so that the dew point stays finite.
    const Real phi = in.r > 0.999L ? 0.999L : in.r;
    const Real p_w = phi * p_ws;
    if (p_w < in.p) return kWaterAirMassRatio * p_w / (in.p - p_w);
    SetError(kErrVapourAbovePressure);
    return -1.0L;
  }
  if (in.T && in.P && in.B) return WetBulbHumRat(in.p, in.b, in.t);
  SetError(kErrAbsHumInputs);
  return -99.0L;
}

Real PSYCH::RelHum(const PropInfoItems& Value) {
  // Asking for phi with phi as an input gets its own error here, before ReadInputs would report
  // the general one.
  for (int i = 0; i < 3 && i < NIndVar; ++i)
    if (VarType[i] == kInRelHum) {
      SetError(kErrInputIsOutput);
      return -99.0L;
    }
  Inputs in;
  if (!ReadInputs(*this, Value, Codes({1, 2, 3, 6, 11, 12, 13}),
                  Codes({0, 4}), true, kErrRelHumInputs, in))
    return -99.0L;
  if (in.D && in.P) {
    in.w = SatHumRat(in.d, in.p);
    in.W = true;
  }
  if (in.P && in.T && in.v) {
    // Only W is taken from AbsHum. The P, T and W branch at the end then turns it into phi.
    in.w = AbsHum(Value);
    if (HasError()) return -99.0L;
    in.W = true;
  }
  if (in.P && in.v && (in.W || in.h) && !in.T) {
    in.t = TGivenV(in.posV + 1, false, Value, FromSI(kKindT, kStartT),
                   in.vv);
    if (HasError()) return -99.0L;
    in.T = true;
  }
  if (in.h && in.T && in.P) {
    Real p_ws = 0.0L;
    const Real h_g = SatVapour(in.t, p_ws);
    Real h_a = DryAirEnthalpy(in.t);
    Real f = 1.0L;
    if (MoistAirMolarBasis()) {
      h_a *= MW;
      f = kMolarMoisture;
    }
    const Real W = (in.hv - h_a) / (h_g * f);
    const Real p_w = VapourPressure(in.p, W);
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(in.p > p_w)) {
      SetError(kErrVapourAbovePressure);
      return -99.0L;
    }
    return p_w / p_ws;
  }
  if ((in.h && in.P && in.W) || (in.B && in.P && in.W)) {
    in.t = Temperature(Value);
    in.T = true;
  }
  if (in.T && in.P && in.B) {
    in.w = WetBulbHumRat(in.p, in.b, in.t);
    in.W = true;
  }
  if (in.T && in.P && in.W) {
    Real p_ws = 0.0L;
    SatVapour(in.t, p_ws);
    if (HasError()) return kNoProperty;
    const Real p_w = VapourPressure(in.p, in.w);
    if (!(in.p > p_w)) {
      SetError(kErrVapourAbovePressure);
      return -99.0L;
    }
    if (p_w < 0.0L) {
      SetError(kErrNegativeHumidity);
      return -99.0L;
    }
    // A value above 1 is returned as it is. TGivenV depends on that to recognise a supersaturated
    // root.
    return p_w / p_ws;
  }
  SetError(kErrRelHumInputs);
  return -99.0L;
}

Real PSYCH::DewPoint(const PropInfoItems& Value) {
  Inputs in;
  if (!ReadInputs(*this, Value, Codes({1, 2, 6, 11, 13, 14}), Codes({0, 4}),
                  true, kErrDewPointInputs, in))
    return -99.0L;
  if (in.P && in.v && (in.W || in.R)) {
    in.t = TGivenV(in.posV + 1, in.R, Value, FromSI(kKindT, kStartT), in.vv);
    if (HasError()) return -99.0L;
    in.T = true;
  }
  if (in.T && in.P && in.B) {
    in.w = WetBulbHumRat(in.p, in.b, in.t);
    in.W = true;
  }
  if (!in.T && in.R && in.W && in.P) {
    in.t = TempFromWAndRelHum(in.w, in.r, in.p);
    if (HasError()) return -99.0L;
    in.T = true;
  }
  if (in.T && in.P && (in.W || in.R)) {
    const Real T_K = ToSI(kKindT, in.t);
    const Real p_ws = FromSI(kKindP, SatPressure(T_K));
    // Once W is known it decides the vapour pressure, and phi serves only when there is no W. Both
    // are in the user's pressure unit here.
    const Real p_w = in.W ? VapourPressure(in.p, in.w) : in.r * p_ws;
    if (p_w < in.p) {
      Real D = SatTemperature(T_K - 5.0L, ToSI(kKindP, p_w));
      // Moist air cannot have a dew point above its own temperature, so a small excess or a
      // supersaturated W ends at T.
      if (D > T_K) D = T_K;
      return FromSI(kKindT, D);
    }
    SetError(kErrVapourAbovePressure);
    return -99.0L;
  }
  SetError(kErrDewPointInputs);
  return -99.0L;
}

Real PSYCH::WetBulb(const PropInfoItems& Value) {
  // The codes are rewritten below for the nested calls, hence the guard.
  CodesGuard guard(*this);
  const PropertyConversion converted(true);
  Inputs in;
  if (!ReadInputs(*this, Value, Codes({1, 2, 3, 12, 13, 14}), 0, false,
                  kErrWetBulbInputs, in))
    return -99.0L;
  PropInfoItems values = Value;
  if (in.D && in.P) {
    in.w = SatHumRat(in.d, in.p);
    in.W = true;
  }
  // T serves only to find W and is then dropped. The given h can thus go straight into the balance
  // in the branch for inputs without T.
  if (in.T && in.P && in.h) {
    in.w = AbsHum(values);
    in.W = true;
    VarType[in.posT] = kInHumRat;
    values[in.posT] = in.w;
    in.T = false;
  }
  if (in.R && in.W && in.P) {
    in.t = TempFromWAndRelHum(in.w, in.r, in.p);
    if (HasError()) return -99.0L;
    in.T = true;
  }
  if (!((in.T || in.h) && in.P && (in.W || in.R))) {
    SetError(kErrWetBulbInputs);
    return kNoProperty;
  }
  WetBulbBalance balance;
  balance.P = in.p;
  Real B0 = 0.0L;
  if (in.T) {
    const Real p_ws = SatPressure(ToSI(kKindT, in.t));
    const Real P_kpa = ToSI(kKindP, in.p);
    balance.h = Enthalpy(values);
    if (in.R && !in.W) {
      // Checked before AbsHum is called: a vapour pressure above P describes no gas mixture.
      if (P_kpa < in.r * p_ws) {
        SetError(kErrVapourAbovePressure);
        return -99.0L;
      }
      in.w = AbsHum(values);
      in.W = true;
    } else {
      in.r = ToSI(kKindP, VapourPressure(in.p, in.w)) / p_ws;
      in.R = true;
    }
    // The wet bulb is at most T, so the search starts 1 K below it. Without T it starts at 298 K.
    B0 = in.t - TemperatureStep(1.0L);
  } else {
    if (!in.W) {
      in.w = AbsHum(values);
      in.W = true;
    }
    balance.h = in.hv;
    B0 = FromSI(kKindT, kStartT);
  }
  balance.W = in.w;
  balance.Phi = in.R ? in.r : -1.0L;
  // May lower B0, so it has to run before B0 is used as the start and as the centre of the limit
  // below.
  const Real r0 = WetBulbResidual(B0, balance);
  const Real ten = TemperatureStep(10.0L);
  const IterationOutcome o = Iterate(
      B0, r0, B0 - TemperatureStep(1.0L), kEnthalpyTolerance, false,
      [&](Real B) { return WetBulbResidual(B, balance); },
      [&](int it, Real B) {
        // Only the first secant step is limited, to 10 K on either side of B0, since two close
        // starting points can throw it far off.
        if (it != 1) return B;
        if (B > B0 + ten) return B0 + ten;
        if (B < B0 - ten) return B0 - ten;
        return B;
      });
  if (!o.converged) {
    // Near the ice point the secant may stall on the jump of the residual. The best point, not the
    // last one, decides whether the one-sided search is tried, and it also serves as the answer if
    // that search fails.
    if (std::fabs(ToSI(kKindT, o.best_x) - kIcePoint) < 1.0L) {
      ClearError();
      Real B = o.best_x;
      if (!WetBulbOnOneSide(balance, B)) {
        ClearError();
        B = o.best_x;
      }
      return in.T && B > in.t ? in.t : B;
    }
    SetError(kErrWetBulbNoConvergence);
    return kNoProperty;
  }
  return in.T && o.x > in.t ? in.t : o.x;
}

// Reduces each accepted set of inputs to T, P and W or phi, then adds the enthalpy of dry air and
// W times that of the vapour. The numbers returned on an error look like ordinary enthalpies, so
// callers must test HasError.
Real PSYCH::Enthalpy(const PropInfoItems& Value) {
  Inputs in;
  if (!ReadInputs(*this, Value, Codes({1, 2, 6, 11, 12, 13, 14}), 0, false,
                  kErrMoistEnthalpyInputs, in))
    return 1.0L;
  if (in.D && in.P) {
    in.w = SatHumRat(in.d, in.p);
    in.W = true;
  }
  if (in.P && in.v && (in.W || in.R)) {
    in.t = Temperature(Value);
    if (HasError()) return 99.0L;
    in.T = true;
  }
  if (in.T && in.P && in.B) {
    in.w = WetBulbHumRat(in.p, in.b, in.t);
    in.W = true;
  }
  if (in.R && in.W && in.P && !in.T) {
    in.t = TempFromWAndRelHum(in.w, in.r, in.p);
    if (HasError()) return 1.0L;
    in.T = true;
  }
  if (!HasError() && in.T && in.P && (in.W || in.R)) {
    Real p_ws = 0.0L;
    const Real h_g = SatVapour(in.t, p_ws);
    if (in.R) {
      const Real p_w = in.r * p_ws;
      if (!(in.p > p_w)) {
        SetError(kErrVapourAbovePressure);
        return 1.0L;
      }
      // Phi takes precedence: a W known from the inputs is replaced by the one that follows from
      // phi at this T.
      in.w = kWaterAirMassRatio * p_w / (in.p - p_w);
    }
    Real h_a = DryAirEnthalpy(in.t);
    Real f = 1.0L;
    if (MoistAirMolarBasis()) {
      h_a *= MW;
      f = kMolarMoisture;
    }
    return in.w * h_g * f + h_a;
  }
  SetError(kErrMoistEnthalpyInputs);
  return 1.0L;
}

Real PSYCH::TemperatureFromH(Real h, Real P, Real moisture, bool is_phi) {
  auto residual = [&](Real T) {
    return EnthalpyAtT(T, P, moisture, is_phi) - h;
  };
  const Real five = TemperatureStep(5.0L);
  Real T0 = FromSI(kKindT, kStartT);
  Real f0 = residual(T0);
  // Raises the start in 5 K steps, at most ten, until its enthalpy reaches h. The root then lies
  // below T0, in the direction of the second starting point 1 K lower.
  for (int i = 0; i < 10 && f0 < 0.0L; ++i) {
    T0 += five;
    f0 = residual(T0);
  }
  const IterationOutcome o =
      Iterate(T0, f0, T0 - TemperatureStep(1.0L), kEnthalpyTolerance, false,
              residual, [](int, Real T) { return T; });
  if (!o.converged) {
    // The search can get stuck at the ice point. A last point within 0.01 K of it is accepted as
    // the answer.
    if (std::fabs(ToSI(kKindT, o.x) - kIcePoint) < 0.01L) {
      ClearError();
      return o.x;
    }
    SetError(kErrFunctionNoConvergence, "Temperature");
    return kNoProperty;
  }
  return o.x;
}

// Only picks the solver that fits the inputs, each of which needs P. A dew point is not accepted
// here. Operations that take one turn it into W themselves.
Real PSYCH::Temperature(const PropInfoItems& Value) {
  const PropertyConversion converted(true);
  Inputs in;
  if (!ReadInputs(*this, Value, Codes({2, 3, 6, 11, 13, 14}), 0, false,
                  kErrMoistTemperatureInputs, in))
    return -99.0L;
  if (in.R && in.W && in.P) return TempFromWAndRelHum(in.w, in.r, in.p);
  if (in.B && (in.W || in.R) && in.P)
    return TGivenWetBulb(in.posB + 1, Value, in.b + TemperatureStep(5.0L),
                         in.b);
  if (in.v && (in.W || in.R) && in.P)
    return TGivenV(in.posV + 1, in.R, Value, FromSI(kKindT, kStartT), in.vv);
  if (in.h && in.P && (in.W || in.R))
    return TemperatureFromH(in.hv, in.p, in.R ? in.r : in.w, in.R);
  SetError(kErrMoistTemperatureInputs);
  return -99.0L;
}

Real PSYCH::IntEnergy(const PropInfoItems& Value) {
  Inputs in;
  if (!ReadInputs(*this, Value, Codes({1, 2, 3, 13, 14}), Codes({0, 4, 6}),
                  true, kErrMoistIntEnergyInputs, in))
    return -99.0L;
  if (!(in.P && (in.W || in.R) && (in.T || in.h))) {
    SetError(kErrMoistIntEnergyInputs);
    return kNoProperty;
  }
  // Whichever of h and T is missing is worked out, as the formula at the end needs both.
  if (in.T) {
    in.hv = Enthalpy(Value);
  } else {
    in.t = Temperature(Value);
  }
  if (in.R) in.w = AbsHum(Value);
  const Real p_w = VapourPressure(in.p, in.w);
  if (!(in.p > p_w)) {
    SetError(kErrVapourAbovePressure);
    return kNoProperty;
  }
  Real T_abs = ToSI(kKindT, in.t);
  // ToSI returns kelvin, while the English gas constant is per degree Rankine.
  if (EnglishUnits()) T_abs *= 1.8L;
  Real gas_R = R;
  if (PropertyUnitsInForce().Units == SI &&
      PropertyUnitsInForce().EUnits == Joule)
    gas_R *= 1000.0L;
  // u = h - P * v. The dry air alone obeys (P - p_w) * v = R * T, so P * v = P / (P - p_w) * R *
  // T. With P = 100 and p_w = 2 the factor is 1.0204.
  return in.hv - in.p / (in.p - p_w) * gas_R * T_abs;
}

Real PSYCH::Volume(const PropInfoItems& Value) {
  if (Checking) return 1.0L;
  std::optional<PropertyConversion> converted;
  ResolveMoistAirState(Value, "Volume or density", converted);
  MoistAirState& s = MoistAirStateRec();
  Real p_w = 0.0L;
  if (s.HasW) {
    p_w = VapourPressure(s.P, s.W);
  } else {
    Real p_ws = 0.0L;
    SatVapour(s.T, p_ws);
    p_w = s.Phi * p_ws;
    // Also stores W in the shared state when phi was the input, because Density reads it from
    // there.
    s.W = kWaterAirMassRatio * p_w / (s.P - p_w);
  }
  if (p_w < s.P) {
    // Volume per kilogram of dry air from the ideal-gas law, the bracket adding the share of the
    // vapour. At 298.15 K, 101.325 kPa and W = 0.01 it gives about 0.858.
    Real v = 0.287042L * ToSI(kKindT, s.T) * (1.0L + 1.607858L * s.W) /
             ToSI(kKindP, s.P);
    if (MoistAirMolarBasis()) v *= MW;
    return FromSI(kKindV, v);
  }
  SetError(kErrVapourAbovePressure);
  return -99.0L;
}

Real PSYCH::Density(const PropInfoItems& Value) {
  // Must run first, since it leaves the W of this state in the shared record. The mass per unit of
  // dry air is 1 + W, so W = 0.01 and v = 0.858 give 1.01 / 0.858 = 1.177.
  const Real v = Volume(Value);
  return (1.0L + MoistAirStateRec().W) / v;
}

Real PSYCH::Entropy(const PropInfoItems& Value) {
  std::optional<PropertyConversion> converted;
  ResolveMoistAirState(Value, "Entropy", converted);
  if (HasError() || Checking) return -99.0L;
  if (MoistAirStateRec().HasPhi) {
    const Real W = AbsHum(Value);
    MoistAirStateRec().W = W;
  }
  // A copy, so the calls that follow cannot change the state being worked on.
  const MoistAirState s = MoistAirStateRec();
  const Real p_w = VapourPressure(s.P, s.W);
  if (!(p_w < s.P)) {
    SetError(kErrVapourAbovePressure);
    return kNoProperty;
  }
  // With practically no vapour its entropy is skipped, since it grows without bound as the
  // pressure goes to zero while its weight W vanishes.
  const Real s_v = p_w <= 1e-20L ? 0.0L : VapourEntropy(p_w, s.T);
  Real s_a = 0.0L;
  {
    Air air;
    const PropertyConversion air_converted(true);
    air.Checking = false;
    air.NIndVar = 2;
    air.VarType = {kInT, kInP, 0};
    // The dry air is evaluated at its partial pressure P - p_w, not at P, with codes set on an
    // object of its own.
    s_a = air.Entropy({s.T, s.P - p_w, 0.0L});
  }
  return s.W * s_v + s_a;
}

// cp or cv by a central difference in T, the other inputs held: phi and B
// become the state's W, and h (when T was not given) becomes T.
Real PSYCH::DerivedByT(const PropInfoItems& Value, bool cv) {
  std::optional<PropertyConversion> converted;
  ResolveMoistAirState(Value, "SpecHeat", converted);
  if (HasError() || Checking) return kNoProperty;
  CodesGuard guard(*this);
  PropInfoItems in = Value;
  MoistAirState& state = MoistAirStateRec();
  // T goes where it was given, else in place of h, else in place of phi
  // (T then came from W and phi).
  std::int32_t t_pos = -1;
  for (std::int32_t i = 0; i < 3; ++i)
    if (VarType[i] == kInT) t_pos = i;
  for (std::int32_t i = 0; i < 3 && t_pos < 0; ++i)
    if (VarType[i] == kInH) t_pos = i;
  if (state.HasPhi) {
    const Real W = AbsHum(Value);
    state.W = W;
    // Neither T nor h was given, so W already has a slot of its own and the slot of phi is free
    // for T. Otherwise the slot of phi takes W, because holding phi while T moves would change the
    // amount of water.
    if (t_pos < 0) {
      t_pos = state.PosPhi - 1;
    } else {
      in[state.PosPhi - 1] = W;
      VarType[state.PosPhi - 1] = kInHumRat;
    }
  }
  const MoistAirState s = state;
  if (s.HasB) {
    in[s.PosB - 1] = s.W;
    VarType[s.PosB - 1] = kInHumRat;
  }
  if (t_pos < 0) return kNoProperty;
  VarType[t_pos] = kInT;
  // The step is in user degrees and goes both ways, so the enthalpy difference is divided by 0.2
  // and the one of internal energy by 2.
  const Real dT = cv ? 1.0L : 0.1L;
  in[t_pos] = s.T + dT;
  const Real high = cv ? IntEnergy(in) : Enthalpy(in);
  in[t_pos] = s.T - dT;
  const Real low = cv ? IntEnergy(in) : Enthalpy(in);
  return (high - low) / (2.0L * dT);
}

Real PSYCH::SpecHeat(const PropInfoItems& Value) {
  return DerivedByT(Value, false);
}

Real PSYCH::CVF(const PropInfoItems& Value) { return DerivedByT(Value, true); }

Real PSYCH::MixtureTransport(const PropInfoItems& Value, bool viscosity) {
  std::optional<PropertyConversion> converted;
  ResolveMoistAirState(Value, viscosity ? "Viscosity" : "Conductivity",
                       converted);
  const Real on_error = viscosity ? -99.0L : -1.0L;
  if (HasError() || Checking) return on_error;
  if (MoistAirStateRec().HasPhi) {
    const Real W = AbsHum(Value);
    MoistAirStateRec().W = W;
  }
  const MoistAirState s = MoistAirStateRec();
  // Share of the vapour in the mixture: W = 0.01 gives 0.0099. A trace is set to zero, and the
  // formulas below then return the dry-air value unchanged.
  const Real x_w = s.W <= 1e-6L ? 0.0L : s.W / (1.0L + s.W);
  const Real x_a = 1.0L - x_w;
  const Real p_w = VapourPressure(s.P, s.W);
  if (!(p_w < s.P)) {
    SetError(kErrVapourAbovePressure);
    return kNoProperty;
  }
  // Evaluates one pure gas at the temperature of the mixture. Taking the base class by reference
  // lets the same steps serve both water vapour and air.
  auto of_gas = [&](IdealG& gas) {
    const PropertyConversion gas_converted(true);
    gas.Checking = false;
    gas.NIndVar = 1;
    gas.VarType = {kInT, 0, 0};
    const PropInfoItems at_T{s.T, 0.0L, 0.0L};
    return viscosity ? gas.Viscosity(at_T) : gas.Conductivity(at_T);
  };
  Real water = 0.0L;
  if (p_w > 1e-6L) {
    H2O h2o;
    water = of_gas(h2o);
  }
  Air air;
  const Real dry = of_gas(air);
  // Each gas is weighted by its share over a sum in which the other gas counts with an interaction
  // factor. The shares add up to 1, so neither denominator can vanish.
  if (viscosity)
    return x_a * dry / (x_a + 0.839L * x_w) +
           x_w * water / (x_w + 0.7438L * x_a);
  return x_a * dry / (x_a + 0.8153L * x_w) +
         x_w * water / (x_w + 0.7257L * x_a);
}

Real PSYCH::Viscosity(const PropInfoItems& Value) {
  return MixtureTransport(Value, true);
}

Real PSYCH::Conductivity(const PropInfoItems& Value) {
  return MixtureTransport(Value, false);
}

Real PSYCH::Prandtl(const PropInfoItems& Value) {
  if (Checking || HasError()) return kNoProperty;
  Real cp = SpecHeat(Value);
  if (HasError()) return kNoProperty;
  const Real mu = Viscosity(Value);
  if (HasError()) return kNoProperty;
  Real k = Conductivity(Value);
  if (HasError()) return kNoProperty;
  // Viscosity and conductivity do not follow the kJ setting, while cp does. k is scaled so that
  // the units cancel.
  if (SIWithKJ()) k /= 1000.0L;
  if (MoistAirMolarBasis()) cp /= MW;
  return cp * mu / k;
}

Real PSYCH::ThermalDiffusivity(const PropInfoItems& Value) {
  if (Checking || HasError()) return kNoProperty;
  const Real cp = SpecHeat(Value);
  if (HasError()) return kNoProperty;
  Real k = Conductivity(Value);
  if (HasError()) return kNoProperty;
  const Real v = Volume(Value);
  if (HasError()) return kNoProperty;
  if (SIWithKJ()) k /= 1000.0L;
  return k / (cp / v);
}

Real PSYCH::KinematicViscosity(const PropInfoItems& Value) {
  if (Checking || HasError()) return kNoProperty;
  const Real alpha = ThermalDiffusivity(Value);
  if (HasError()) return kNoProperty;
  const Real pr = Prandtl(Value);
  if (HasError()) return kNoProperty;
  // (k * v / cp) * (cp * mu / k) = mu * v, the viscosity divided by the density.
  return alpha * pr;
}

void PSYCH::PlotWetBulbLine(Real B, Real P, Real T_top, std::int32_t& N,
                            XYArray& x, XYArray& y) {
  CodesGuard guard(*this);
  NIndVar = 3;
  VarType = {kInT, kInRelHum, kInP};
  x.push_back(B);
  // The line begins at saturation, where dry bulb and wet bulb are both B. Without this point
  // there is no line and N is 0.
  y.push_back(AbsHum({B, 1.0L, P}));
  if (HasError()) {
    N = 0;
    return;
  }
  VarType = {kInRelHum, kInWetBulb, kInP};
  // Phi runs from 1.0 down to 0.0 in steps of 0.1, which with the first point makes at most 12
  // points. The codes were changed just before to match the order phi, B, P.
  for (int k = 10; k >= 0 && x.size() < 12; --k) {
    const PropInfoItems in{static_cast<Real>(k) / 10.0L, B, P};
    const Real T = Temperature(in);
    const Real W = HasError() ? kFailed : AbsHum(in);
    if (HasError()) break;
    x.push_back(T);
    y.push_back(W);
    // Tested after the point has been stored, so the line reaches past the top temperature instead
    // of ending short of it.
    if (T > T_top) break;
  }
  N = static_cast<std::int32_t>(x.size());
}

void PSYCH::PlotVolumeLine(Real v, Real P, std::int32_t& N, XYArray& x,
                           XYArray& y) {
  CodesGuard guard(*this);
  NIndVar = 3;
  VarType = {kInRelHum, kInV, kInP};
  // Up to 11 points from phi = 1 to phi = 0, ended early by the first state that cannot be solved.
  for (int k = 10; k >= 0 && x.size() < 12; --k) {
    const PropInfoItems in{static_cast<Real>(k) / 10.0L, v, P};
    const Real T = Temperature(in);
    if (HasError()) break;
    const Real W = AbsHum(in);
    if (HasError()) break;
    x.push_back(T);
    y.push_back(W);
  }
  N = static_cast<std::int32_t>(x.size());
}

// Code selects the task: 1 checks the typed range, 50 fills in defaults, and 51, 52, 53 and 56
// each compute one curve into newly allocated arrays. Info[8] and Info[9] hold the temperature
// range and Info[10] the pressure. For 53 and 56 NCode is read as the index of the wet bulb or
// volume in Info.
void PSYCH::Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
                  std::int32_t& N, XYArrayPtr& theXData,
                  XYArrayPtr& theYData) {
  Checking = false;
  // A chart's values are in the user's units.
  const PropertyConversion converted(true);
  switch (Code) {
    case 1: {
      const Real T_top = ToSI(kKindT, Info[9]);
      // At the top temperature the saturation pressure must not exceed the pressure of the chart,
      // or saturated air could not exist there.
      NCode = SatPressure(T_top) > ToSI(kKindP, Info[10]) ? -1 : 2;
      break;
    }
    case 50: {
      const bool english = EnglishUnits();
      TLow = english ? 272.0L : 273.15L;
      THigh = english ? 310.92777L : 313.15L;
      NIndVar = 3;
      VarType = {kInT, kInRelHum, kInP};
      for (int i = 0; i < 6; ++i) {
        // Six round temperatures, 40 to 90 F or 10 to 35 C, first written in kelvin: 40 F is
        // 499.67 / 1.8 = 277.59 K.
        const Real K = english ? (40.0L + 10.0L * i + 459.67L) / 1.8L
                               : kIcePoint + 10.0L + 5.0L * i;
        Info[1 + i] = FromSI(kKindT, K);
      }
      Info[7] = FromSI(kKindT, 100.0L);
      Info[8] = FromSI(kKindT, TLow);
      Info[9] = FromSI(kKindT, THigh);
      Info[10] = FromSI(kKindP, 101.3L);
      NCode = 6;
      break;
    }
    case 51:
    case 52: {
      theXData = std::make_unique<XYArray>();
      theYData = std::make_unique<XYArray>();
      // The chart's range is the one typed, when the caller gives one;
      // a fresh object has no codes from the defaults query either.
      if (Info[9] > Info[8]) {
        TLow = ToSI(kKindT, Info[8]);
        THigh = ToSI(kKindT, Info[9]);
      }
      CodesGuard guard(*this);
      NIndVar = 3;
      VarType = {kInT, kInRelHum, kInP};
      // Code 51 draws the saturation line, code 52 the line of the phi given in Info[1]. Both use
      // 19 evenly spaced temperatures and stop at the first error.
      const Real phi = Code == 51 ? 1.0L : Info[1];
      for (std::int32_t i = 0; i <= 18; ++i) {
        const Real T = ChartTemperature(i, 18);
        const Real W = AbsHum({T, phi, Info[10]});
        if (HasError()) break;
        theXData->push_back(T);
        theYData->push_back(W);
      }
      N = static_cast<std::int32_t>(theXData->size());
      break;
    }
    case 53:
      theXData = std::make_unique<XYArray>();
      theYData = std::make_unique<XYArray>();
      PlotWetBulbLine(Info[NCode], Info[10], Info[9] + 10.0L, N,
                      *theXData, *theYData);
      // The line ends where the states give out; that is no error.
      ClearError();
      break;
    case 56:
      theXData = std::make_unique<XYArray>();
      theYData = std::make_unique<XYArray>();
      PlotVolumeLine(Info[NCode], Info[10], N, *theXData, *theYData);
      ClearError();
      break;
    default:
      break;
  }
}

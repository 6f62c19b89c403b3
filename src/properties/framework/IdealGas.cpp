// IdealGas.cpp - the ideal-gas property operations and the integrals of
// air. Inputs are converted to SI by their codes, the state is solved in
// SI on the object's basis (per kg or per kmol) and the result converted
// back once.
//
// Air: heat capacity of Lemmon, Jacobsen, Penoncello and Friend, "Thermo-
// dynamic properties of air and mixtures of nitrogen, argon and oxygen from
// 60 to 2000 K at pressures to 2000 MPa", J. Phys. Chem. Ref. Data 29
// (2000) 331, doi:10.1063/1.1285884, below 2000 K; a fitted form above.
#include "properties/framework/IdealGas.h"

#include <cmath>
#include <functional>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/catalog/TemperatureScales.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"

namespace kyv {

// Help contexts of the messages raised here.
static constexpr std::int32_t kHelpPropertyCall = 129;
static constexpr std::int32_t kHelpSpecHeat = 139;
static constexpr std::int32_t kHelpCv = 365;
static constexpr std::int32_t kHelpPrandtl = 326;
static constexpr std::int32_t kHelpSoundSpeed = 367;
static constexpr std::int32_t kHelpViscosity = 144;
static constexpr std::int32_t kHelpConductivity = 130;

// The universal gas constant of the correlations [kJ/kmol-K].
static constexpr Real kRu = 8.31434L;
// English factors of the gas constant and of the Lennard-Jones constants.
static constexpr Real kKJPerKgKPerBtuPerLbR = 4.18689L;
static constexpr Real kFeetPerMetre = 1.0L / 0.3048L;
static constexpr Real kThousand = 1000.0L;

// Secant iterations: at most this many passes; the step and residual
// tests are the established ones.
static constexpr int kMaxSecantPasses = 25;
// Used only when SolveSecant is called with step_test; the solver for h uses it, while those for
// u, P-s and s-v stop on the residual instead.
static constexpr Real kTemperatureStepTol = 1e-7L;  // [K] |T_n+1 - T_n|
static constexpr Real kResidualTol = 1e-10L;        // |residual|
// The second point is 1% above the first. A start of exactly 0 would make both points equal, and
// the secant would have no slope to work with.
static constexpr Real kSecondPointFactor = 1.01L;
// Estimates of T(P, s) below this [K] restart from the next, above the
// third from the fourth.
static constexpr Real kLowestEstimate = 10.0L;
static constexpr Real kLowRestart = 100.0L;
// An estimate of 6000 K is thus replaced by 10000 K, not by 5000 K. The next secant step is then
// drawn through that point and the one before it.
static constexpr Real kHighestEstimate = 5000.0L;
static constexpr Real kHighRestart = 10000.0L;

// Below this temperature [K] the integrals give |T| * 0.001.
static constexpr Real kIntegralFloor = 10.0L;
// Air's ranges [K].
static constexpr Real kAirLowWarn = 100.0L;
static constexpr Real kAirHighWarn = 3500.0L;
// The switch differs by property: h changes form at 2000 K and s at 300 K. Each integral adds its
// own constant so that its two forms meet at its switch.
static constexpr Real kAirEnthalpySwitch = 2000.0L;
static constexpr Real kAirEntropySwitch = 300.0L;
// Two kelvins above the enthalpy switch, so that the central difference taken from here on (T -
// 0.1 and T + 0.1) has both points on the same form of h.
static constexpr Real kAirSpecHeatSwitch = 2002.0L;

// Lemmon et al. (2000), ideal-gas cp of air:
// cp/R = N1 + N2 T + N3 T^2 + N4 T^3 + N5 T^-1.5 + N6 u^2 e^u/(e^u - 1)^2
//      + N7 v^2 e^v/(e^v - 1)^2 + (2/3) N8 w^2 e^-w/((2/3) e^-w + 1)^2,
// u = N9/T, v = N10/T, w = N11/T.
static constexpr Real kAirCpN1 = 3.490888032L;
static constexpr Real kAirCpN2 = 2.395525583E-6L;
static constexpr Real kAirCpN3 = 7.172111248E-9L;
static constexpr Real kAirCpN4 = -3.115413101E-13L;
static constexpr Real kAirCpN5 = 0.223806688L;
static constexpr Real kAirCpN6 = 0.791309509L;
static constexpr Real kAirCpN7 = 0.212236768L;
static constexpr Real kAirCpN8 = 0.197938904L;
static constexpr Real kAirCpN9 = 3364.011L;
static constexpr Real kAirCpN10 = 2242.45L;
static constexpr Real kAirCpN11 = 11580.4L;

// Air above 2000 K [kJ/kg]: h = -1.8101E7/(2 T^2) + 853030/T
// - 236360/sqrt(T) - 6447.8 ln T + 300.72 sqrt(T) - 0.13861 T
// + 3.4807E-5 T^2, and s the integral of its cp / T.
static Real AirHighEnthalpy(Real T) {
  const Real r = std::sqrt(T);
  return -1.8101E7L / (2 * T * T) + 853030.0L / T - 236360.0L / r -
         6447.8L * std::log(T) + 300.72L * r - 0.13861L * T +
         3.4807E-5L * T * T;
}

// Each term is that of dh/dT divided by T and integrated: 3.4807E-5 T^2 in h gives 6.9614E-5 T in
// cp, and so 6.9614E-5 T here. The integration constant is left out because s0 absorbs it.
static Real AirHighEntropy(Real T) {
  const Real r = std::sqrt(T);
  return -1.8101E7L / (3 * T * T * T) + 853030.0L / (2 * T * T) -
         118180.0L / (1.5L * T * r) + 6447.8L / T - 300.72L / r -
         0.13861L * std::log(T) + 6.9614E-5L * T;
}

// The integral of cp/R dT of Lemmon's form.
static Real LemmonH(Real T) {
  // The ratios are dimensionless and fall as T rises; at 2000 K, u is about 1.68. T must be above
  // zero, which the callers' floor of 10 K ensures.
  const Real u = kAirCpN9 / T, v = kAirCpN10 / T, w = kAirCpN11 / T;
  return kAirCpN1 * T + kAirCpN2 * T * T / 2 + kAirCpN3 * T * T * T / 3 +
         kAirCpN4 * T * T * T * T / 4 - 2 * kAirCpN5 / std::sqrt(T) +
         kAirCpN6 * kAirCpN9 / std::expm1(u) +
         kAirCpN7 * kAirCpN10 / std::expm1(v) -
         kAirCpN8 * kAirCpN11 / (2.0L / 3.0L * std::exp(-w) + 1);
}

// The integral of cp/(R T) dT of Lemmon's form.
static Real LemmonS(Real T) {
  const Real u = kAirCpN9 / T, v = kAirCpN10 / T, w = kAirCpN11 / T;
  // Integral over T of the u and v terms of cp/R divided by T. expm1 keeps e^x - 1 accurate when x
  // is small, that is at high temperature.
  const auto einstein = [](Real x) {
    return x * std::exp(x) / std::expm1(x) - std::log(std::expm1(x));
  };
  // The N8 term below is written with 2 e^-w + 3, three times the denominator of the cp form. This
  // shifts the result by a constant N8 ln 3, which cancels because IntCpDTdt uses only differences
  // of LemmonS.
  const Real ew = std::exp(-w);
  return kAirCpN1 * std::log(T) + kAirCpN2 * T + kAirCpN3 * T * T / 2 +
         kAirCpN4 * T * T * T / 3 -
         2.0L / 3.0L * kAirCpN5 * std::pow(T, -1.5L) + kAirCpN6 * einstein(u) +
         kAirCpN7 * einstein(v) +
         kAirCpN8 * (std::log(2 * ew + 3) + 2 * w * ew / (2 * ew + 3));
}

// The correlation itself, not an integral: multiplying by R on the object's basis gives cp per kg
// or per kmol directly, without a difference of enthalpies.
static Real LemmonCpOverR(Real T) {
  const Real u = kAirCpN9 / T, v = kAirCpN10 / T, w = kAirCpN11 / T;
  const auto planck = [](Real x) {
    const Real d = std::expm1(x);
    return x * x * std::exp(x) / (d * d);
  };
  const Real ew = std::exp(-w);
  const Real g = 2.0L / 3.0L * ew + 1;
  return kAirCpN1 + kAirCpN2 * T + kAirCpN3 * T * T + kAirCpN4 * T * T * T +
         kAirCpN5 * std::pow(T, -1.5L) + kAirCpN6 * planck(u) +
         kAirCpN7 * planck(v) + 2.0L / 3.0L * kAirCpN8 * w * w * ew / (g * g);
}

// Secant iteration on f from x0 and 1.01 x0. `step_test` stops on the
// step, else on the residual; `clamp` restarts estimates that leave
// 10..5000 K. Stops early on an error; the pass limit returns the last
// estimate without an error.
// An iteration that stalls or runs out of passes keeps its last estimate
// only when that estimate meets the target (relative to 1 + |target|): an
// enthalpy below the gas's lowest, say, has no temperature, and returning
// the last estimate would report a failure as an answer.
static constexpr Real kAcceptedResidual = 1e-6L;

static Real SolveSecant(const std::function<Real(Real)>& f, Real x0,
                        bool step_test, bool clamp, Real target) {
  Real x_prev = x0;
  // This evaluation and one per pass are all the loop needs, because each pass hands its value on
  // as f_prev.
  Real f_prev = f(x_prev);
  Real x = kSecondPointFactor * x0;
  for (int pass = 0; pass < kMaxSecantPasses && !HasError(); ++pass) {
    const Real fx = f(x);
    if (!step_test && std::fabs(fx) < kResidualTol) return x;
    // Equal values would make the divisor of the next line zero. Leaving the loop, rather than
    // returning, sends the estimate through the residual check at the end.
    if (fx == f_prev) break;
    Real next = x - fx * (x - x_prev) / (fx - f_prev);
    if (clamp && next < kLowestEstimate) next = kLowRestart;
    if (clamp && next > kHighestEstimate) next = kHighRestart;
    x_prev = x;
    f_prev = fx;
    // Measured after the clamp, so a restarted estimate counts as converged only if it lies within
    // the tolerance of the current one.
    const bool converged = std::fabs(next - x) < kTemperatureStepTol;
    x = next;
    if (step_test && converged) return x;
  }
  // Reached by a stall, by the pass limit or after an error. For a target of 300 the residual may
  // be at most 3.01E-4. The test is written as a negated <= so that a NaN, which fails every
  // comparison, raises the error too.
  if (!HasError() &&
      !(std::fabs(f(x)) <= kAcceptedResidual * (1.0L + std::fabs(target))))
    SetError(kErrFailedToConverge, "The Temperature");
  return x;
}

// The gas holds its warnings while this lives; the user's warnings
// preference is not touched.
class TrialStates {
 public:
  // The earlier setting is remembered, not assumed to be false, so a holder created inside another
  // does not release the outer one's hold when it ends.
  explicit TrialStates(IdealG& gas)
      : gas_(gas), outer_(gas.warnings_held_) {
    gas.warnings_held_ = true;
  }
  ~TrialStates() { gas_.warnings_held_ = outer_; }
  // A copy would restore the flag a second time, possibly after another holder had set it.
  TrialStates(const TrialStates&) = delete;
  TrialStates& operator=(const TrialStates&) = delete;

 private:
  IdealG& gas_;
  bool outer_;
};

namespace {
// The inputs of one call in SI, on the object's basis.
struct GasInputs {
  PropInfoItems value{};
  VarTypeArray code{};
  std::int32_t count = 0;
};
}  // namespace

// Works on copies: the caller's values stay in the user's units, so they can still be passed on to
// other property methods, which convert them again themselves.
static GasInputs ToSI(const PropertyObject& object,
                      const PropInfoItems& Value) {
  GasInputs in;
  in.count = object.NIndVar;
  in.code = object.VarType;
  in.value = Value;
  for (std::int32_t i = 0; i < in.count && i < 3; ++i)
    ToSIUnits(in.code[i], in.value[i]);
  return in;
}

// While checking, or after an error, the values returned are placeholders; they are handed back as
// they are, not scaled.
static bool MayConvert(const PropertyObject& object) {
  return !object.Checking && !HasError();
}

static Real ConvertedResult(const PropertyObject& object, std::int32_t kind,
                            Real x) {
  if (MayConvert(object)) FromSIUnits(kind, x);
  return x;
}

// The help context is written after SetError so that this value is the one that stands when the
// call returns.
static void RaiseWithHelp(int number, std::string_view arg, std::int32_t help) {
  SetError(number, arg);
  G().NextHelpContext = help;
}

static bool IsEnglish() { return PropertyUnitsInForce().Units == Eng; }
static bool SIWithJoule() {
  return !IsEnglish() && PropertyUnitsInForce().EUnits == Joule;
}

// The temperature-like input (T, h or u) and P, s, v of a two-input call,
// read by Pressure, Entropy and Volume.
struct IdealG::PairInputs {
  // has_T also covers h and u, since either alone fixes the temperature of an ideal gas; ReadPair
  // turns them into T.
  bool has_T = false, has_P = false, has_s = false, has_v = false;
  Real T = 0, P = 0, s = 0, v = 0;
};

// The temperature of a state given by two of P, s, v [SI]; error 107 when
// the pair is not two of them.
namespace {
// Two of P, s and v, as the inputs of h or u gave them.
struct PSVPair {
  Real P = 0, s = 0, v = 0;
  bool has_P = false, has_s = false, has_v = false;
};
}  // namespace

// Gathers the two inputs of h or u that are not T; `refused` is the code
// of the property asked for, `too_many_a/b` the codes that make the pair
// too many. False after an error.
static bool GatherPair(const GasInputs& in, std::int32_t refused,
                       std::int32_t too_many_a, std::int32_t too_many_b,
                       PSVPair& p) {
  // Inputs are taken in order and the first one that is not allowed decides which error is raised.
  for (std::int32_t i = 0; i < in.count; ++i) {
    const std::int32_t code = in.code[i];
    // T, h and u each fix the other two for an ideal gas. With one of them already given, a second
    // input is too many: Enthalpy therefore passes T and u here, and IntEnergy passes T and h.
    if (code == too_many_a || code == too_many_b) {
      SetError(kErrIdealGasTooManyInputs);
      return false;
    }
    if (code == refused) {
      SetError(kErrOutputIsInput);
      return false;
    }
    if (code == kInX) {
      SetError(kErrQualityIdealGas);
      return false;
    }
    if (code == kInP) p.has_P = true, p.P = in.value[i];
    if (code == kInS) p.has_s = true, p.s = in.value[i];
    if (code == kInV) p.has_v = true, p.v = in.value[i];
  }
  // The flags add up as 0 or 1 each. P with s gives 2 and passes; P given twice sets one flag,
  // gives 1 and is refused.
  if (p.has_P + p.has_s + p.has_v != 2) {
    SetError(kErrInsufficientInputs);
    return false;
  }
  return true;
}

// Puts back NIndVar and VarType when it ends.
namespace {
class InputsGuard {
 public:
  explicit InputsGuard(PropertyObject& o)
      : o_(o), n_(o.NIndVar), codes_(o.VarType) {}
  // Runs on every way out of the scope, so the caller finds its own input list again even when a
  // property call in between has failed.
  ~InputsGuard() {
    o_.NIndVar = n_;
    o_.VarType = codes_;
  }
  InputsGuard(const InputsGuard&) = delete;
  InputsGuard& operator=(const InputsGuard&) = delete;

 private:
  PropertyObject& o_;
  std::int32_t n_;
  VarTypeArray codes_;
};
}  // namespace

// Warning 137 for a temperature outside lo..hi of a transport correlation.
static void WarnTransportRange(const PropertyObject& gas, Real T, Real lo,
                               Real hi, std::string_view what,
                               std::string_view name) {
  // Both ends of the range are allowed; a T equal to lo or hi gives no warning.
  if (T >= lo && T <= hi) return;
  const Globals& g = G();
  if (gas.Checking || HasError(g) || !WarningsAsked()) return;
  const DecForm form{DecStyle::Auto, 3};
  const std::string text = MessageWithArgs(
      kMsgTemperatureRange,
      FormatValue(form, lo) + " < T [K] < " + FormatValue(form, hi),
      FormatValue(form, T) + " K",
      std::string(" for ") + std::string(what) + " of " + std::string(name));
  // The text holds the temperature, so only a repeat at the same printed T is dropped; another
  // temperature outside the range gives a line of its own.
  for (const std::string& w : g.WarningList)
    if (w == text) return;
  AddWarning(text);
}

// The call of a substance constant has no inputs for the evaluator to
// convert: constants are given in the user's units whatever the conversion
// says.
static Real ConstantToUser(std::int32_t kind, Real x) {
  FromSIUnits(kind, x, PropertyUnitsInForce());
  return x;
}

}  // namespace kyv

using kyv::Air;
using kyv::IdealG;
using kyv::PropInfoItems;
using kyv::Real;

// ------------------------------------------------------------ set-up

kyv::IdealG::IdealG() {
  // The base object is air from the first built-in record. The constants below are per kmol, as
  // SetupRefs expects when it puts them on the basis in force.
  RefNo = kFirstBuiltInGasRecord;
  PropDataHndl = GetIdealGasData(RefNo);
  TLow = 273.15L;
  THigh = 3000.0L;
  R = kRu;
  TRef = 300.0L;
  PRef = 101.325L;
  MW = 28.9669L;
  hRef = 8702.525767L;
  sRef = 165.157677L;
  CpAvg = 29.0L;
  // Must follow the assignments above, which it scales and uses. Virtual calls made from a base
  // constructor stay in the base class, so the integrals run here are those of air whatever class
  // is being built.
  SetupRefs();
  DipoleV = 0.0L;
  DELTAH_Fusion = kNoProperty;
  ek = 103.3L;
  sigma = 3.6L;
  HHV = kNoProperty;
  LHV = kNoProperty;
}

// Read from the units in force at each call, whereas R, CpAvg, hRef and sRef are scaled once by
// SetupRefs. The basis must therefore stay the same between the set-up of an object and its use.
bool IdealG::MassBasis() { return PropertyUnitsInForce().Specific == Mass; }

void IdealG::SetupRefs() {
  // The division is done in place, so the members must hold molar values on entry; a second call
  // without setting them anew would divide twice. For air per kg: R = 8.31434/28.9669 = 0.28703,
  // hRef = 300.43 and sRef = 5.7016.
  if (MassBasis()) {
    R /= MW;
    CpAvg /= MW;
    hRef /= MW;
    sRef /= MW;
  }
  const bool checking = Checking;
  Checking = false;
  {
    // The reference integrals take and give the internal basis; the
    // conversion of a call that makes the object stays as it was.
    const PropertyConversion internal(false);
    // IntCpdt adds h0 to its result, so h0 must be zero while the raw integral at TRef is taken.
    // Afterwards IntCpdt(TRef) gives exactly hRef.
    h0 = 0.0L;
    h0 = hRef - IntCpdt(TRef);
    // Same scheme for s: IntCpDTdt(TRef) then gives sRef, the entropy at TRef and PRef. The effect
    // of pressure is added in EntropyTP.
    s0 = 0.0L;
    s0 = sRef - IntCpDTdt(TRef);
  }
  Checking = checking;
  // Leaves the object described as a call with T and P; a property call with other inputs has to
  // set both members first.
  NIndVar = 2;
  VarType = {kInT, kInP, 0};
}

void IdealG::WarnOutOfRange(std::string_view gas,
                            std::string_view range) const {
  const Globals& g = G();
  // Silent while checking, during trial states, after an error or when the user wants no warnings.
  // The solvers rely on the second test to hide the temperatures they merely pass through.
  if (Checking || warnings_held_ || HasError(g) || !WarningsAsked())
    return;
  std::string text(gas);
  text += GetMessageText(kMsgCorrelationRange);
  text += range;
  // The solver evaluates an equation many times: one line per text.
  for (const std::string& w : g.WarningList)
    if (w == text) return;
  AddWarning(text);
}

// The fits for air are in kJ/kg, so they need R per kg even when the object works per kmol and its
// own R is molar.
Real IdealG::GasConstantPerKg() const { return MassBasis() ? R : R / MW; }

// Turns the inputs into at most T, P, s and v, and accepts exactly two of them. Pressure, Entropy
// and Volume then need to treat only the pairs without their own output.
bool IdealG::ReadPair(const PropInfoItems& Value, std::int32_t output,
                      PairInputs& p) {
  const GasInputs in = ToSI(*this, Value);
  for (std::int32_t i = 0; i < in.count; ++i) {
    const std::int32_t code = in.code[i];
    const Real x = in.value[i];
    if (code == output) {
      SetError(kErrOutputIsInput);
      return false;
    }
    switch (code) {
      case kInT:
        p.has_T = true, p.T = x;
        break;
      case kInH:
        p.has_T = true;
        // No solution is sought while checking: p.T stays 0 and only the flag counts, which is
        // enough to judge whether the inputs fit.
        if (!Checking) p.T = TemperatureFromH(x);
        break;
      case kInU:
        p.has_T = true;
        if (!Checking) p.T = TemperatureFromU(x);
        break;
      case kInP:
        p.has_P = true, p.P = x;
        break;
      case kInS:
        p.has_s = true, p.s = x;
        break;
      case kInV:
        p.has_v = true, p.v = x;
        break;
      case kInX:
        SetError(kErrQualityIdealGas);
        return false;
      default:
        break;
    }
  }
  // A solver called in the loop may have failed; its error must not be replaced by one about the
  // number of inputs.
  if (HasError()) return false;
  // The output is refused above, so two flags are set exactly when the
  // other two of T, P, s and v were given.
  if (p.has_T + p.has_P + p.has_s + p.has_v != 2) {
    SetError(kErrInsufficientInputs);
    return false;
  }
  return true;
}

// ------------------------------------------------------------ air

Real IdealG::IntCpdt(Real T) {
  // A finite value for the trial temperatures of a solver, negative ones included, where the
  // logarithms and roots would fail: T = -50 gives 0.05. h0 is not added.
  if (T < kIntegralFloor) return std::fabs(T) * 0.001L;
  const Real Rm = GasConstantPerKg();
  // Below the switch the integral starts at 2000 K and adds the upper form's value there. At T =
  // 2000 the Lemmon difference is zero, so h has no jump that would disturb a solver or a
  // difference for cp.
  Real h = T > kAirEnthalpySwitch
               ? AirHighEnthalpy(T)
               : Rm * (LemmonH(T) - LemmonH(kAirEnthalpySwitch)) +
                     AirHighEnthalpy(kAirEnthalpySwitch);
  if (HasError()) return -99.0L;
  // Both forms give kJ/kg; this brings h to the object's basis before h0, which is already on that
  // basis, is added.
  if (!MassBasis()) h *= MW;
  const Globals& g = G();
  // The enthalpy warning also needs an equation that asks for warnings; the one in IntCpDTdt has
  // no such condition.
  if ((T < kAirLowWarn || T > kAirHighWarn) && g.WarningEqn != nullptr &&
      g.WarningEqn->DoWarning) {
    const DecForm form{DecStyle::Auto, 3};
    WarnOutOfRange("Air", "100<T<3500 K.  A temperature of " +
                              FormatValue(form, T) + " was encountered.");
  }
  return h + h0;
}

Real IdealG::IntCpDTdt(Real T) {
  if (T < kIntegralFloor) return std::fabs(T) * 0.001L;
  const Real Rm = GasConstantPerKg();
  // Joined at 300 K in the same way as h at 2000 K: at the switch the difference of LemmonS is
  // zero and both branches agree.
  Real s = T > kAirEntropySwitch
               ? AirHighEntropy(T)
               : AirHighEntropy(kAirEntropySwitch) +
                     Rm * (LemmonS(T) - LemmonS(kAirEntropySwitch));
  if (!MassBasis()) s *= MW;
  if (T < kAirLowWarn || T > kAirHighWarn) WarnOutOfRange("Air", "100<T<3500");
  return s + s0;
}

Real Air::SpecHeat(const PropInfoItems& Value) {
  if (!TemperatureOnly("ideal gas SpecHeat", kHelpSpecHeat)) return kNoProperty;
  Real T = Value[0];
  ToSIUnits(kInT, T);
  // Tested after the conversion, so the limit is absolute zero: -10 C arrives as 263.15 K and is
  // accepted.
  if (T < 0) {
    SetError(kErrNegativeTemperature);
    return kNoProperty;
  }
  // The closed form is used as far as Lemmon's correlation carries h; above it cp is the slope of
  // the fitted enthalpy over 0.2 K.
  const Real cp =
      T >= kAirSpecHeatSwitch ? CpByDifference(T, 0.1L) : R * LemmonCpOverR(T);
  return SpecHeatToUser(cp);
}

// ------------------------------------------------------------ solvers

Real IdealG::TemperatureFromH(Real h) {
  // Start from a constant heat capacity through the reference point. For air per kg, h = 400 gives
  // (400 - 300.43)/1.0011 + 300, about 399.5 K, close enough for a few secant steps.
  const Real T0 = (h - hRef) / CpAvg + TRef;
  return SolveSecant([&](Real T) { return IntCpdt(T) - h; }, T0,
                     /*step_test=*/true, /*clamp=*/false, h);
}

Real IdealG::TemperatureFromU(Real u) {
  Real T = 0.0L;
  {
    // The inner block ends the hold on warnings before the final IntCpdt call, which would
    // otherwise be silent as well.
    const TrialStates trials(*this);
    // The reference energy is hRef - R TRef and the slope is cv = CpAvg - R. For air per kg, u =
    // 300 starts at (300 - 214.32)/0.7141 + 300, about 420 K.
    const Real T0 = (u - (hRef - R * TRef)) / (CpAvg - R) + TRef;
    T = SolveSecant([&](Real x) { return IntCpdt(x) - (R * x + u); }, T0,
                    /*step_test=*/false, /*clamp=*/false, u);
  }
  IntCpdt(T);  // the warnings of the final state, once
  return T;
}

// The integral gives s at PRef and the logarithm takes it to P [kPa]. Doubling the pressure of air
// from 101.325 to 202.65 lowers s by 0.28703 ln 2 = 0.199 kJ/kg-K.
Real IdealG::EntropyTP(Real T, Real P) {
  return IntCpDTdt(T) - R * SafeLn(P / PRef);
}

Real IdealG::TemperatureFromPS(Real P, Real s) {
  // Only a negative pressure is refused here; zero goes on to SafeLn.
  if (P < 0) {
    SetError(kErrLogDomain);
    return TRef;
  }
  Real T = 0.0L;
  {
    const TrialStates trials(*this);
    // EntropyTP solved for T with a constant CpAvg. For air with s = sRef and P = 10 PRef the
    // start is 300 exp(0.28703 ln 10 / 1.0011), about 580 K.
    const Real T0 = TRef * std::exp((R * SafeLn(P / PRef) + s - sRef) / CpAvg);
    T = SolveSecant([&](Real x) { return s - EntropyTP(x, P); }, T0,
                    /*step_test=*/false, /*clamp=*/true, s);
  }
  IntCpDTdt(T);
  return T;
}

// Expects exactly two of the three, as GatherPair ensures. That is why has_s is not passed: when P
// and v are not both there, s must be one of the pair.
Real IdealG::TemperatureOfPSV(Real P, Real s, Real v, bool has_P,
                              bool has_v) {
  if (has_P && has_v) return P * v / R;
  if (has_P) return TemperatureFromPS(P, s);
  return TemperatureFromSV(s, v);
}

Real IdealG::TemperatureFromSV(Real s, Real v) {
  Real T = 0.0L;
  {
    const TrialStates trials(*this);
    // As for P and s, but at given volume: cv replaces cp, and the reference volume is R
    // TRef/PRef, 0.8498 m3/kg for air.
    const Real T0 =
        TRef *
        std::exp((s - sRef - R * SafeLn(v / (R * TRef / PRef))) / (CpAvg - R));
    // The pressure is replaced by R x/v, so it follows each trial temperature and T is the only
    // unknown.
    T = SolveSecant([&](Real x) { return s - EntropyTP(x, R * x / v); }, T0,
                    /*step_test=*/false, /*clamp=*/false, s);
  }
  IntCpDTdt(T);
  return T;
}

// ------------------------------------------------------------ state

Real IdealG::Temperature(const PropInfoItems& Value) {
  const GasInputs in = ToSI(*this, Value);
  // The value returned while checking, when the inputs are examined but no state is solved.
  Real T = TRef;
  // One input is enough only if it is h or u, which depend on T alone. P, s or v alone each raise
  // an error that names the input.
  if (in.count == 1) {
    const Real x = in.value[0];
    switch (in.code[0]) {
      case kInT:
        SetError(kErrOutputIsInput);
        return TRef;
      case kInP:
        SetError(kErrIdealGasTOneInput, "pressure");
        return TRef;
      case kInS:
        SetError(kErrIdealGasTOneInput, "entropy");
        return TRef;
      case kInV:
        SetError(kErrIdealGasTOneInput, "volume");
        return TRef;
      case kInX:
        SetError(kErrQualityIdealGas);
        return TRef;
      case kInH:
        if (!Checking) T = TemperatureFromH(x);
        break;
      case kInU:
        if (!Checking) T = TemperatureFromU(x);
        break;
      default:
        SetError(kErrInsufficientInputs);
        return TRef;
    }
  } else {
    Real P = 0, s = 0, v = 0;
    bool has_P = false, has_s = false, has_v = false;
    for (std::int32_t i = 0; i < in.count; ++i) {
      switch (in.code[i]) {
        case kInT:
          RaiseWithHelp(kErrOutputIsInput, {}, kHelpPropertyCall);
          return TRef;
        case kInH:
        case kInU:
          RaiseWithHelp(kErrIdealGasTooManyInputs, {}, kHelpPropertyCall);
          return TRef;
        case kInX:
          SetError(kErrQualityIdealGas);
          return TRef;
        case kInP:
          has_P = true, P = in.value[i];
          break;
        case kInS:
          has_s = true, s = in.value[i];
          break;
        case kInV:
          has_v = true, v = in.value[i];
          break;
        default:
          break;
      }
    }
    if (has_P + has_s + has_v != 2) {
      SetError(kErrInsufficientInputs);
      return TRef;
    }
    if (!Checking) {
      if (has_P && has_v) T = P * v / R;
      if (has_P && has_s) T = TemperatureFromPS(P, s);
      if (has_s && has_v) T = TemperatureFromSV(s, v);
    }
  }
  if (Checking || HasError()) return T;
  // The direct path P v/R does not pass through a solver's check, so an infinite or NaN result is
  // caught here.
  if (!std::isfinite(T)) {
    SetError(kErrFailedToConverge, "The Temperature");
    return T;
  }
  return ConvertedResult(*this, kInT, T);
}

Real IdealG::Pressure(const PropInfoItems& Value) {
  constexpr Real kPlaceholder = 100.0L;
  if (NIndVar != 2) {
    RaiseWithHelp(kErrTwoInputsNeeded, {}, kHelpPropertyCall);
    return kPlaceholder;
  }
  PairInputs p;
  // ReadPair comes first so that wrong inputs are reported during checking too; only the
  // calculation is skipped.
  if (!ReadPair(Value, kInP, p) || Checking) return kPlaceholder;
  Real P = kPlaceholder;
  // EntropyTP solved for P. When s equals the integral at T the exponent is zero and P = PRef.
  if (p.has_T && p.has_s) P = PRef * std::exp((IntCpDTdt(p.T) - p.s) / R);
  if (p.has_T && p.has_v) P = R * p.T / p.v;
  if (p.has_s && p.has_v) P = TemperatureFromSV(p.s, p.v) * R / p.v;
  return ConvertedResult(*this, kInP, P);
}

Real IdealG::Enthalpy(const PropInfoItems& Value) {
  const GasInputs in = ToSI(*this, Value);
  Real T = TRef;
  if (in.count == 1) {
    switch (in.code[0]) {
      case kInT:
        T = in.value[0];
        // T has been converted by ToSI, so this is the absolute scale. The hRef returned with an
        // error is a placeholder and is not converted.
        if (T < 0) {
          SetError(kErrNegativeTemperature);
          return hRef;
        }
        break;
      case kInP:
        SetError(kErrEnthalpyFromP);
        return hRef;
      case kInH:
        SetError(kErrOutputIsInput);
        return hRef;
      case kInU:
        if (!Checking) T = TemperatureFromU(in.value[0]);
        break;
      case kInS:
        SetError(kErrEnthalpyFromS);
        return hRef;
      case kInV:
        SetError(kErrEnthalpyFromV);
        return hRef;
      case kInX:
        SetError(kErrQualityIdealGas);
        return hRef;
      default:
        SetError(kErrInsufficientInputs);
        return hRef;
    }
  } else if (in.count == 2) {
    PSVPair p;
    if (!GatherPair(in, kInH, kInT, kInU, p)) return hRef;
    // GatherPair has left exactly two of P, s and v, which fix T; h then follows from T alone, as
    // for a single input.
    if (!Checking) T = TemperatureOfPSV(p.P, p.s, p.v, p.has_P, p.has_v);
  } else {
    SetError(kErrIdealGasTooManyInputs);
    return hRef;
  }
  if (Checking || HasError()) return hRef;
  return ConvertedResult(*this, kInH, IntCpdt(T));
}

Real IdealG::IntEnergy(const PropInfoItems& Value) {
  constexpr Real kPlaceholder = 100.0L;
  const GasInputs in = ToSI(*this, Value);
  Real T = TRef;
  if (in.count == 1) {
    switch (in.code[0]) {
      case kInT:
        T = in.value[0];
        if (T < 0) {
          SetError(kErrNegativeTemperature);
          return kPlaceholder;
        }
        break;
      case kInH:
        if (!Checking) T = TemperatureFromH(in.value[0]);
        break;
      case kInP:
        SetError(kErrIntEnergyFromOne, "pressure");
        return kPlaceholder;
      case kInS:
        SetError(kErrIntEnergyFromOne, "entropy");
        return kPlaceholder;
      case kInV:
        SetError(kErrIntEnergyFromOne, "volume");
        return kPlaceholder;
      case kInU:
        SetError(kErrOutputIsInput);
        return kPlaceholder;
      case kInX:
        SetError(kErrQualityIdealGas);
        return kPlaceholder;
      default:
        SetError(kErrInsufficientInputs);
        return kPlaceholder;
    }
  } else if (in.count == 2) {
    PSVPair p;
    if (!GatherPair(in, kInU, kInT, kInH, p)) return kPlaceholder;
    if (!Checking) T = TemperatureOfPSV(p.P, p.s, p.v, p.has_P, p.has_v);
  } else {
    SetError(kErrIdealGasTooManyInputs);
    return kPlaceholder;
  }
  if (Checking || HasError()) return kPlaceholder;
  // u = h - P v, with P v = R T for an ideal gas; R and h are on the same basis.
  return ConvertedResult(*this, kInU, IntCpdt(T) - R * T);
}

Real IdealG::Entropy(const PropInfoItems& Value) {
  if (NIndVar > 2) {
    SetError(kErrIdealGasTooManyInputs);
    return sRef;
  }
  if (NIndVar < 2) {
    SetError(kErrInsufficientInputs);
    return sRef;
  }
  PairInputs p;
  if (!ReadPair(Value, kInS, p) || Checking) return sRef;
  // EntropyTP needs T and P. T with v gets its P here, P with v gets its T on the next line, and T
  // with P goes through unchanged.
  if (p.has_T && p.has_v) p.P = R * p.T / p.v;
  if (p.has_P && p.has_v) p.T = p.P * p.v / R;
  return ConvertedResult(*this, kInS, EntropyTP(p.T, p.P));
}

Real IdealG::Volume(const PropInfoItems& Value) {
  constexpr Real kPlaceholder = 1.0L;
  if (NIndVar != 2) {
    RaiseWithHelp(kErrTwoInputsNeeded, {}, kHelpPropertyCall);
    return kPlaceholder;
  }
  PairInputs p;
  if (!ReadPair(Value, kInV, p) || Checking) return kPlaceholder;
  // As in Pressure. Each pair is completed to T and P, from which the gas law gives the volume.
  if (p.has_T && p.has_s) p.P = PRef * std::exp((IntCpDTdt(p.T) - p.s) / R);
  if (p.has_P && p.has_s) p.T = TemperatureFromPS(p.P, p.s);
  return ConvertedResult(*this, kInV, R * p.T / p.P);
}

Real IdealG::Quality(const PropInfoItems&) {
  SetError(kErrQualityIdealGas);
  return 1.0L;
}

// ------------------------------------------------------------ cp family

bool IdealG::TemperatureOnly(const char* what, std::int32_t help) {
  if (NIndVar == 1 && VarType[0] == kInT) return true;
  RaiseWithHelp(kErrTemperatureOnly, what, help);
  return false;
}

// h0 cancels in the difference, so the reference state has no influence. With T = 300 and dT = 2
// this is (h(302) - h(298))/4.
Real IdealG::CpByDifference(Real T, Real dT) {
  return (IntCpdt(T + dT) - IntCpdt(T - dT)) / (2 * dT);
}

Real IdealG::SpecHeatToUser(Real cp) {
  if (!PropertyUnitsConverted()) return cp;
  FromSIUnits(8, cp);
  if (SIWithJoule()) cp *= kThousand;
  return cp;
}

Real IdealG::SpecHeat(const PropInfoItems& Value) {
  if (!TemperatureOnly("ideal gas SpecHeat", kHelpSpecHeat)) return kNoProperty;
  Real T = Value[0];
  ToSIUnits(kInT, T);
  if (T < 0) {
    SetError(kErrNegativeTemperature);
    return kNoProperty;
  }
  return SpecHeatToUser(CpByDifference(T, 2.0L));
}

Real IdealG::CVF(const PropInfoItems& Value) {
  if (!TemperatureOnly("Cv (ideal gas)", kHelpCv)) return kNoProperty;
  // Taken from the universal constant and brought to the units of SpecHeat's result, since the two
  // are subtracted. For air per kg this is 0.28703 in kJ, 287.03 in J and 0.06855 in English
  // units.
  Real Rg = MassBasis() ? kRu / MW : kRu;
  if (PropertyUnitsConverted()) {
    if (IsEnglish()) Rg /= kKJPerKgKPerBtuPerLbR;
    if (SIWithJoule()) Rg *= kThousand;
  }
  return SpecHeat(Value) - Rg;
}

Real IdealG::IsentropicExponent(const PropInfoItems& Value) {
  if (!TemperatureOnly("ideal gas IsentropicIndex", 0)) return kNoProperty;
  Real Rg = MassBasis() ? kRu / MW : kRu;
  FromSIUnits(5, Rg);
  const Real cp = SpecHeat(Value);
  // The units cancel, provided cp and Rg carry the same ones. For cp = 1.005 and Rg = 0.287 the
  // result is 1.005/0.718 = 1.40.
  return cp / (cp - Rg);
}

Real IdealG::SoundSpeed(const PropInfoItems& Value) {
  if (!TemperatureOnly("ideal gas SoundSpeed", kHelpSoundSpeed))
    return kNoProperty;
  Real T = Value[0];
  ToSIUnits(kInT, T);
  const Real k = IsentropicExponent(Value);
  // Needs R in J/kg-K whatever the basis, hence the factor 1000 and the division by MW. For air at
  // 300 K with k = 1.4: sqrt(287.03 * 300 * 1.4) = 347 m/s.
  Real c = std::sqrt(kRu * kThousand / MW * T * k);
  if (MayConvert(*this)) FromSIUnits(18, c);
  return c;
}

Real IdealG::Prandtl(const PropInfoItems& Value) {
  if (!TemperatureOnly("ideal gas Prandtl", kHelpPrandtl)) return kNoProperty;
  if (PropDataHndl == nullptr) return Unavailable("Prandtl number");
  Real cp = SpecHeat(Value);
  const Real mu = Viscosity(Value);
  Real k = Conductivity(Value);
  // With energies in kJ, cp is in kJ while k is based on W; without this the Prandtl number would
  // be 1000 times too small.
  if (!IsEnglish() && PropertyUnitsInForce().EUnits == kJoule) k /= kThousand;
  // Viscosity and conductivity hold no moles, so cp must be per kg for the units to cancel.
  if (!MassBasis()) cp /= MW;
  return cp * mu / k;
}

// ------------------------------------------------------------ transport

Real IdealG::Transport(const std::array<Real, 8>& c, bool viscosity, Real T) {
  // The number of the correlation form is stored as a Real in the first coefficient; rounding
  // makes the comparisons below exact.
  const Real form = std::nearbyint(c[0]);
  // Reduced temperature for the forms that need it; zero when the record has no critical
  // temperature, to avoid a division by zero.
  const Real Tr = PropDataHndl->Tc > 0 ? T / PropDataHndl->Tc : 0.0L;
  if (form == kFormPolynomial) {
    const int terms = viscosity ? 6 : 7;
    Real sum = 0.0L;
    // Horner's scheme from the highest coefficient down: c1 + c2 T + c3 T^2 and so on, to T^5 for
    // viscosity and T^6 for conductivity.
    for (int i = terms; i >= 1; --i) sum = sum * T + c[i];
    return sum;
  }
  if (form == kFormPower)
    return c[1] * std::pow(T, c[2]) / (1 + c[3] / T + c[4] / (T * T));
  if (form == kFormKinetic && viscosity) {
    const Real d = c[1] + c[2] / T + c[3] / (T * T) + c[4] / (T * T * T) +
                   c[5] / (T * T * T * T);
    return 1e-6L * std::sqrt(T) / d;
  }
  if (form == kFormReduced && viscosity) {
    const Real r = std::sqrt(Tr);
    return c[1] / (Tr * r) + c[2] / Tr + c[3] / r + c[4] + c[5] * r + c[6] * Tr;
  }
  if (form == kFormReduced) {
    const Real r = std::sqrt(Tr);
    return c[1] / Tr + c[2] / r + c[3] + c[4] * r + c[5] * Tr + c[6] * Tr * r +
           c[7] * Tr * Tr;
  }
  if (form == kFormSqrtSeries && viscosity) {
    const Real x = SafeSqrt(T);
    if (HasError()) return -99.0L;
    Real sum = 0.0L;
    for (int i = 6; i >= 1; --i) sum = sum * x + c[i];
    return sum;
  }
  // Reached by an unknown form, and also by the kinetic and square-root forms when conductivity is
  // asked for, since these are defined here for viscosity only.
  return kNoProperty;
}

Real IdealG::Viscosity(const PropInfoItems& Value) {
  if (!TemperatureOnly("ideal gas viscosity", kHelpViscosity)) return 1.0L;
  if (PropDataHndl == nullptr) return Unavailable("Viscosity");
  Real T = Value[0];
  ToSIUnits(kInT, T);
  // The record's limits are compared with T in K, so T is converted before both the correlation
  // and the range check.
  const AirPropDataRec& d = *PropDataHndl;
  Real mu = Transport(d.V1, /*viscosity=*/true, T);
  WarnTransportRange(*this, T, d.VTL, d.VTH, "Viscosity", d.GasName);
  if (MayConvert(*this)) FromSIUnits(9, mu);
  return mu;
}

Real IdealG::Conductivity(const PropInfoItems& Value) {
  if (!TemperatureOnly("ideal gas Conductivity", kHelpConductivity))
    return 1.0L;
  if (PropDataHndl == nullptr) return Unavailable("Thermal conductivity");
  Real T = Value[0];
  ToSIUnits(kInT, T);
  const AirPropDataRec& d = *PropDataHndl;
  Real k = Transport(d.C1, /*viscosity=*/false, T);
  WarnTransportRange(*this, T, d.CTL, d.CTH, "Conductivity", d.GasName);
  if (MayConvert(*this)) FromSIUnits(10, k);
  return k;
}

bool IdealG::DensityStateOf(const PropInfoItems& Value, const char* what,
                            Real& T, Real& rho) {
  const GasInputs in = ToSI(*this, Value);
  // has_T is set by T, h or u, t_given by T itself. The difference matters with s: h or u with s
  // is a valid state here, T with s is refused.
  bool has_T = false, t_given = false, has_P = false, has_v = false;
  bool has_s = false;
  Real P = 0, v = 0, s = 0;
  for (std::int32_t i = 0; i < in.count; ++i) {
    const Real x = in.value[i];
    switch (in.code[i]) {
      case kInT:
        has_T = t_given = true, T = x;
        break;
      case kInH:
        has_T = true, T = Checking ? TRef : TemperatureFromH(x);
        break;
      case kInU:
        has_T = true, T = Checking ? TRef : TemperatureFromU(x);
        break;
      case kInP:
        has_P = true, P = x;
        break;
      case kInV:
        has_v = true, v = x;
        break;
      case kInS:
        has_s = true, s = x;
        break;
      case kInX:
        SetError(kErrQualityIdealGas);
        return false;
      default:
        break;
    }
  }
  if (has_s && t_given) {
    SetError(kErrOutputIsInput);
    return false;
  }
  if (has_s && has_T && !has_P && !Checking) {
    // h or u with s: the pressure of that state.
    P = PRef * std::exp((IntCpDTdt(T) - s) / R);
    has_P = true;
  } else if (has_s && has_P) {
    T = Checking ? TRef : TemperatureFromPS(P, s);
    has_T = true;
  } else if (has_s && has_v) {
    T = Checking ? TRef : TemperatureFromSV(s, v);
    has_T = true;
  } else if (has_s && has_T) {
    // Reached only while checking, with h or u and s: the flag is set without a pressure so that
    // the input test below passes.
    has_P = true;
  }
  if (!has_T || (!has_P && !has_v)) {
    SetError(kErrNeedTAndP, what);
    return false;
  }
  // Density on the object's basis, per kg or per kmol. A given v is used directly, otherwise the
  // gas law gives it.
  rho = has_v ? 1 / v : P / (R * T);
  return !HasError();
}

Real IdealG::DerivedTransport(const PropInfoItems& Value, bool diffusivity) {
  const char* what = diffusivity ? "ThermalDiffusivity" : "KinematicViscosity";
  if (PropDataHndl == nullptr) return Unavailable(what);
  if (NIndVar != 2) {
    RaiseWithHelp(kErrTwoInputsNeeded, what, 0);
    return kNoProperty;
  }
  Real T = 0.0L, rho = 0.0L;
  if (!DensityStateOf(Value, what, T, rho) || Checking) return kNoProperty;
  const bool convert = PropertyUnitsConverted();
  // The property methods called below expect T in the user's units and convert it themselves, so
  // the SI state is taken back first.
  if (convert) {
    FromSIUnits(kInT, T);
    FromSIUnits(15, rho);
  }
  // Must be created before the next two lines: it saves the caller's two inputs, which are
  // replaced by a call with T alone because Conductivity, SpecHeat and Viscosity accept nothing
  // else.
  InputsGuard keep(*this);
  NIndVar = 1;
  VarType = {kInT, 0, 0};
  const PropInfoItems at_T{T, 0.0L, 0.0L};
  if (diffusivity) {
    const Real k = Conductivity(at_T);
    Real cp = SpecHeat(at_T);
    if (convert && !IsEnglish() && PropertyUnitsInForce().EUnits == kJoule)
      cp *= kThousand;
    // No molar mass is needed: rho and cp are on the same basis, so kmol or kg cancels.
    return k / (rho * cp);
  }
  const Real mu = Viscosity(at_T);
  // Viscosity is based on mass, so a molar density is first made kg-based: 0.04 kmol/m3 of air
  // becomes 1.16 kg/m3.
  if (!MassBasis()) rho *= MW;
  return mu / rho;
}

Real IdealG::ThermalDiffusivity(const PropInfoItems& Value) {
  return DerivedTransport(Value, /*diffusivity=*/true);
}

Real IdealG::KinematicViscosity(const PropInfoItems& Value) {
  return DerivedTransport(Value, /*diffusivity=*/false);
}

// ------------------------------------------------------------ constants

Real IdealG::MolarMass() { return MW; }

Real IdealG::Tcrit() {
  // A critical temperature below 0.001 K is how a record says that it has none; Pcrit and vcrit
  // test their own fields in the same way.
  if (PropDataHndl == nullptr || PropDataHndl->Tc < 0.001L) {
    SetError(kErrNotAvailable, "Critical");
    return kNoProperty;
  }
  return ConstantToUser(kInT, PropDataHndl->Tc);
}

Real IdealG::Pcrit() {
  if (PropDataHndl == nullptr || PropDataHndl->Pc < 0.001L) {
    SetError(kErrNotAvailable, "Critical");
    return kNoProperty;
  }
  return ConstantToUser(kInP, PropDataHndl->Pc);
}

Real IdealG::vcrit() {
  if (PropDataHndl == nullptr || PropDataHndl->vc < 1e-9L) {
    SetError(kErrNotAvailable, "Critical");
    return kNoProperty;
  }
  Real v = ConstantToUser(kInV, PropDataHndl->vc);
  // The record's volume is per kg, so a molar basis multiplies by MW, the opposite of the energies
  // below, which are stored per kmol and divided.
  if (!MassBasis()) v *= MW;
  return v;
}

Real IdealG::Ttriple() {
  if (PropDataHndl == nullptr || PropDataHndl->Tc < 0.001L) {
    SetError(kErrNotAvailable, "Triple point");
    return kNoProperty;
  }
  return ConstantToUser(kInT, PropDataHndl->Tf);
}

Real IdealG::aCentricFactor() {
  // Values down to -0.5 are accepted, since some gases have a slightly negative acentric factor;
  // anything lower marks a missing one.
  if (PropDataHndl != nullptr && PropDataHndl->omega >= -0.5L)
    return PropDataHndl->omega;
  SetError(kErrNotAvailable, "Acentric factor");
  return kNoProperty;
}

Real IdealG::diPoleF() {
  // Zero is a real value, that of a molecule without a dipole such as the air set up above; only a
  // negative one means no data.
  if (DipoleV >= 0) return DipoleV;
  SetError(kErrPropertyData, "Dipole");
  return 0.0L;
}

Real IdealG::LJ_ek() {
  if (ek < 0) return UnavailableQuiet("Lennard Jones potentials");
  // An energy divided by Boltzmann's constant, hence a temperature: a difference scale factor is
  // enough, with no offset.
  return IsEnglish() ? ek * kRankinePerKelvin : ek;
}

Real IdealG::LJ_sigma() {
  if (sigma < 0) return UnavailableQuiet("Lennard Jones potentials");
  // sigma is held in angstroms: 3.6 becomes 3.6E-10 m, or 1.18E-9 ft.
  const Real metres = sigma * 1e-10L;
  return IsEnglish() ? metres * kFeetPerMetre : metres;
}

Real IdealG::enthalpyoffusion() {
  if (DELTAH_Fusion <= 0) return UnavailableQuiet("Enthalpy_Fusion");
  Real h = ConstantToUser(kInH, DELTAH_Fusion);
  if (MassBasis()) h /= MW;
  return h;
}

// hRef was put on the object's basis by SetupRefs, so it is not divided by MW here as the heating
// values are.
Real IdealG::Enthalpy_formation() { return ConstantToUser(kInH, hRef); }

Real IdealG::HigherHeatingValue() {
  // Without a value of its own the gas leaves the answer to the base class.
  if (HHV == kNoProperty) return PropertyObject::HigherHeatingValue();
  Real h = ConstantToUser(kInH, HHV);
  if (MassBasis()) h /= MW;
  return h;
}

Real IdealG::LowerHeatingValue() {
  if (LHV == kNoProperty) return PropertyObject::LowerHeatingValue();
  Real h = ConstantToUser(kInH, LHV);
  if (MassBasis()) h /= MW;
  return h;
}

// ------------------------------------------------------------ others

Real IdealG::Fugacity(const PropInfoItems& Value) {
  // The fugacity of an ideal gas is its pressure. A given P is returned untouched, already in the
  // user's units; without one, Pressure finds it from the other two inputs.
  if (NIndVar >= 1 && VarType[0] == kInP) return Value[0];
  if (NIndVar == 1) {
    SetError(kErrInsufficientInputs);
    return kNoProperty;
  }
  if (NIndVar >= 2 && VarType[1] == kInP) return Value[1];
  return Pressure(Value);
}

Real IdealG::VolExpCoef(const PropInfoItems& Value) {
  if (Checking || HasError()) return kNoProperty;
  Real T = Value[0];
  if (NIndVar != 1 || VarType[0] != kInT) {
    // The result is in the user's temperature units, like Value[0], so the lines below treat both
    // cases alike.
    T = Temperature(Value);
    if (HasError()) return kNoProperty;
  }
  const UnitInfoRec& u = PropertyUnitsInForce();
  // The coefficient is 1/T on an absolute scale. K and R need no offset; for the others it is
  // added first: 20 C gives 1/293.15 = 0.00341 per degree.
  if (u.TUnits == KR) return 1 / T;
  return IsEnglish() ? 1 / (T + 459.67L) : 1 / (T + 273.15L);
}

Real IdealG::Compressibility(const PropInfoItems&) { return 1.0L; }

Real IdealG::Phase(const PropInfoItems&) {
  // The text is kept in the string table, and the Real returned stands for it.
  return StoreStringValue("ideal gas");
}

Real IdealG::SurfaceTension(const PropInfoItems&) {
  G().NextHelpContext = HelpContext;
  SetError(kErrNotForIdealGas, "Surface tension");
  return kNoProperty;
}

// NH3H2O.cpp - the ammonia-water property object and its calls of the
// external procedure.
#include "properties/substances/NH3H2O.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ProgramTablesArea.h"
#include "core/settings/IncompressibleFolders.h"
#include "external/ExternalInvoke.h"
#include "platform/FixedText.h"
#include "properties/substances/AmmoniaWaterRecs.h"

namespace kyv {

namespace {

// Turns the three inputs of an ammonia-water call into a three-digit code and values in the
// procedure's units, passes them to an external procedure and converts its eight outputs to the
// user's units. ReadInputs fills the shared AmmoniaWaterArea record, CallProcedure reads it and
// fills Raw and Results, and StateProperty or LiquidState then takes out what the caller wants, so
// the steps must run in that order. The record is shared, so its contents belong to the latest
// call. Failures go through the global error state, which has to be tested after each step.
constexpr const char* kName = "NH3H2O";
constexpr std::int32_t kHelpInputIsOutput = 129;
constexpr std::size_t kResults = 8;
// Put into each output before the call. A mass fraction still at this value afterwards fails the 0
// to 1 test in ConvertResults.
constexpr double kOutputPreset = -999.0;

// Indices of the flags and results; a flag's digit in the code is its
// index plus one.
enum Index : std::int32_t { iT, iP, iX, iH, iS, iU, iV, iQ };

// Conversion kinds of T, P, x, h, s, u, v, q (0: none).
constexpr std::array<std::int32_t, kResults> kKinds{1, 2, 0, 3, 5, 4, 6, 0};

// The digits stand for the inputs in rising order, T = 1 to q = 8, so 238 is P, x and q.
// ReadInputs builds its code in the same order, so one entry covers every order of the arguments.
constexpr std::array<std::int32_t, 15> kAllowedCodes{
    123, 128, 137, 138, 148, 158, 168, 178,
    234, 235, 238, 248, 258, 268, 278};

constexpr const char* kIllegalInputs = "Illegal inputs specified for NH3H2O";
constexpr const char* kMassFractionRange =
    "Mass fraction (x) must be between 0 and 1";
constexpr const char* kBadCombination =
    "Ammonia-water properties cannot be determined with this combination "
    "of input parameters.  See the online help.";
constexpr const char* kCalculatedMassFraction =
    "The calculated mass fraction is not between 0 and 1.  The specified "
    "state may not exist. Check the inputs";

AmmoniaWaterArea& Area() { return AmmoniaWaterRecords(); }

// Error 100 with `text`, unless an error is pending.
void FreeTextError(const std::string& text) {
  // Keeps the first error. ReadInputs goes on after a bad input, and the checks that fail as a
  // consequence must not hide the cause.
  if (HasError()) return;
  SetError(kErrFreeText);
  ErrorState().ErrorText = text;
}

// The flag index of input code `code`; -1 for a code the object refuses.
std::int32_t FlagOf(std::int32_t code) {
  switch (code) {
    case kInT: return iT;
    case kInP: return iP;
    case kInAmmoniaX: return iX;
    case kInH: return iH;
    case kInS: return iS;
    case kInU: return iU;
    case kInV: return iV;
    case kInX: return iQ;
    default: return -1;
  }
}

// Looks the stored number up at each call instead of holding a pointer. Null when no number is
// stored or the lookup finds nothing.
ExternalProcedureRec* Procedure() {
  const std::int32_t number = Area().ProcedureNumber;
  return number > 0 ? FindExternalProcedure(number) : nullptr;
}

// The procedure's outputs as results in the user's units; false (with the
// error set) when the mass fraction is not one.
bool ConvertResults(const std::vector<double>& raw) {
  AmmoniaWaterArea& a = Area();
  for (std::size_t i = 0; i < kResults; ++i) {
    Real v = i < raw.size() ? static_cast<Real>(raw[i]) : kNoProperty;
    // Raw keeps the value before any conversion (K, bar), because the liquid correlations are
    // written for those units.
    a.Raw[i] = v;
    if (i == iP) v *= 100.0L;  // bar to kPa
    // NaN would pass this test, which is why CallProcedure rejects non-finite outputs first. On
    // failure T and P are already overwritten, while Results from x onwards still hold earlier
    // values.
    if (i == iX && (v < 0.0L || v > 1.0L)) {
      FreeTextError(kCalculatedMassFraction);
      return false;
    }
    if (kKinds[i] != 0) FromSIUnits(kKinds[i], v);
    a.Results[i] = v;
  }
  return true;
}

void ReleaseLists(ExternalProcedureRec& p) {
  p.CachedInputs.clear();
  p.CachedOutputs.clear();
  p.HasCachedOutputs = false;
}

}  // namespace

void ResetAmmoniaWaterState() {
  // The number is found in the constructor, so it must outlive the reset; with 0 in its place
  // Procedure returns null and the next call ends in an error.
  const std::int32_t number = Area().ProcedureNumber;
  Area() = AmmoniaWaterArea{};
  Area().ProcedureNumber = number;
}

NH3H2O::NH3H2O() {
  DipoleV = -999.0L;
  ek = -999.0L;
  sigma = -999.0L;
  MW = -999.0L;
  DELTAH_Fusion = -999.0L;
  HelpContext = 0;
  AmmoniaWaterArea& a = Area();
  // Zero means not found. The search compares names in upper case and takes the first match.
  a.ProcedureNumber = 0;
  for (const ExternalProcedureRec& p : ProgramTables().External.Procedures) {
    if (UpperAscii(p.Name) == kName) {
      a.ProcedureNumber = p.RoutineNumber;
      break;
    }
  }
  if (a.ProcedureNumber == 0) SetError(kErrExternalProcNotFound, kName);
  IncompressibleSubstances().UsesSystemLibrary = true;
}

void NH3H2O::ReadInputs(const PropInfoItems& Value) {
  ErrorState().ErrorText = kIllegalInputs;
  if (NIndVar != 3) FreeTextError(kIllegalInputs);
  AmmoniaWaterArea& a = Area();
  a.Given.fill(false);
  std::array<std::int32_t, kResults> position{};
  // Clamped so that a wrong count, already reported above, cannot read past the three inputs.
  const std::int32_t n = NIndVar < 0 ? 0 : (NIndVar > 3 ? 3 : NIndVar);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t flag = FlagOf(VarType[static_cast<std::size_t>(i)]);
    if (flag < 0) {
      FreeTextError(kIllegalInputs);
      continue;
    }
    // The same input given twice sets one flag. T, T and P then give the code 120, which is not in
    // the list and is refused below.
    a.Given[static_cast<std::size_t>(flag)] = true;
    position[static_cast<std::size_t>(flag)] = i;
  }
  constexpr std::array<std::int32_t, 3> kPlace{100, 10, 1};
  a.Code = 0;
  a.Inputs.fill(0.0L);
  std::size_t k = 0;
  for (std::size_t flag = 0; flag < kResults && k < 3; ++flag) {
    if (!a.Given[flag]) continue;
    Real v = Value[static_cast<std::size_t>(position[flag])];
    if (flag == iX && (v < 0.0L || v > 1.0L)) FreeTextError(kMassFractionRange);
    if (flag == iQ && (v < 0.0L || v > 1.0L) && !HasError())
      SetError(kErrQualityRange);
    if (kKinds[flag] != 0) ToSIUnits(kKinds[flag], v);
    if (flag == iP) v /= 100.0L;  // kPa to bar
    // Only T and P can lead.
    if (k == 0 && flag >= iX) FreeTextError(kIllegalInputs);
    // Flags are visited in rising order, so the call's order does not matter. For x = 0.5, P =
    // 1000 kPa and T = 300 K the code grows 100, 120, 123 and Inputs becomes 300, 10 (bar), 0.5.
    a.Code += (static_cast<std::int32_t>(flag) + 1) * kPlace[k];
    a.Inputs[k] = v;
    ++k;
  }
  bool allowed = false;
  for (std::int32_t c : kAllowedCodes) allowed = allowed || c == a.Code;
  if (!allowed) FreeTextError(kBadCombination);
}

void NH3H2O::CallProcedure() {
  ExternalProcedureRec* p = Procedure();
  if (p == nullptr) {
    SetError(kErrExternalProcNotFound, kName);
    return;
  }
  AmmoniaWaterArea& a = Area();
  const std::vector<double> inputs{
      static_cast<double>(a.Code), static_cast<double>(a.Inputs[0]),
      static_cast<double>(a.Inputs[1]), static_cast<double>(a.Inputs[2])};
  // The comparison is exact and made in the procedure's units. The code is part of the key because
  // the same three numbers describe another state under another code.
  if (p->HasCachedOutputs && p->CachedInputs == inputs) {
    // The same call again: its outputs, converted for the units now.
    p->CachedInputs.clear();
    (void)ConvertResults(p->CachedOutputs);
    return;
  }
  // Dropped before the call, so a failing return below leaves no outputs of an earlier state to be
  // reused.
  ReleaseLists(*p);
  std::vector<double> outputs(kResults, kOutputPreset);
  const ExternalCallResult r = CallListProcedure(*p, "", 1, inputs, outputs);
  // One NaN or infinity rejects the whole set, since neither the range test nor the unit
  // conversions would stop it.
  bool finite = true;
  for (double v : outputs) finite = finite && std::isfinite(v);
  if (r.raised || !finite) {
    FreeTextError(MessageWithArgs(kMsgExternalUnresolvable, p->Name) +
                  GetMessageText(kMsgExternalCheckInputs));
    return;
  }
  // A text with a mode of 0 or more is an error. With a negative mode it becomes a warning and the
  // outputs are still used.
  if (!r.text.empty() && r.mode >= 0) {
    FreeTextError(r.text);
    return;
  }
  if (!r.text.empty()) AddWarning(r.text);
  p->CachedInputs = inputs;
  if (!ConvertResults(outputs)) {
    // Nothing of a failed call is reused.
    ReleaseLists(*p);
    return;
  }
  p->CachedOutputs = outputs;
  p->HasCachedOutputs = true;
  p->LastInputCount = 3;
  p->LastOutputCount = static_cast<std::int32_t>(kResults);
  p->CachedString = 0;
}

Real NH3H2O::StateProperty(std::int32_t index, const PropInfoItems& Value) {
  // The inputs and results are the user's, also while the compiler checks
  // the call.
  const PropertyConversion converted(true);
  // Runs during checking too, so a bad combination is reported then; the external procedure is not
  // called until the real evaluation.
  ReadInputs(Value);
  if (HasError() || Checking) return kNoProperty;
  // The requested property is refused when it is also one of the three inputs.
  if (Area().Given[static_cast<std::size_t>(index)]) {
    G().NextHelpContext = kHelpInputIsOutput;
    SetError(kErrInputIsOutput);
    return kNoProperty;
  }
  CallProcedure();
  if (HasError()) return kNoProperty;
  return Area().Results[static_cast<std::size_t>(index)];
}

bool NH3H2O::LiquidState(const PropInfoItems& Value, Real q_min, Real q_max,
                         const char* text) {
  const PropertyConversion converted(true);
  ReadInputs(Value);
  // While checking, this returns false with no error set, and the callers answer kNoProperty.
  if (HasError() || Checking) return false;
  CallProcedure();
  if (HasError()) return false;
  const Real q = Area().Results[iQ];
  // Both limits are allowed. Viscosity and Conductivity pass minus infinity to 0, so saturated
  // liquid at q = 0 is accepted; SurfaceTension accepts 0 to 1.
  if (q > q_max || q < q_min) {
    FreeTextError(text);
    return false;
  }
  return true;
}

Real NH3H2O::isIdealGas() { return -3.0L; }

Real NH3H2O::MolarMass() {
  SetError(kErrNotImplementedFor, "MolarMass", kName);
  return kNoProperty;
}

Real NH3H2O::Temperature(const PropInfoItems& Value) {
  return StateProperty(iT, Value);
}
Real NH3H2O::Pressure(const PropInfoItems& Value) {
  return StateProperty(iP, Value);
}
Real NH3H2O::MassFraction(const PropInfoItems& Value) {
  return StateProperty(iX, Value);
}
Real NH3H2O::Enthalpy(const PropInfoItems& Value) {
  return StateProperty(iH, Value);
}
Real NH3H2O::Entropy(const PropInfoItems& Value) {
  return StateProperty(iS, Value);
}
Real NH3H2O::IntEnergy(const PropInfoItems& Value) {
  return StateProperty(iU, Value);
}
Real NH3H2O::Volume(const PropInfoItems& Value) {
  return StateProperty(iV, Value);
}
Real NH3H2O::Quality(const PropInfoItems& Value) {
  return StateProperty(iQ, Value);
}

Real NH3H2O::SpecHeat(const PropInfoItems&) {
  SetError(kErrNotImplementedFor, "SpecHeat (Cp)", kName);
  return kNoProperty;
}
Real NH3H2O::CVF(const PropInfoItems&) {
  SetError(kErrNotImplementedFor, "Cv", kName);
  return kNoProperty;
}
Real NH3H2O::Prandtl(const PropInfoItems&) {
  SetError(kErrNotImplementedFor, "Prandtl", kName);
  return kNoProperty;
}
Real NH3H2O::SoundSpeed(const PropInfoItems&) {
  SetError(kErrNotImplementedFor, "SoundSpeed", kName);
  return kNoProperty;
}
Real NH3H2O::VolExpCoef(const PropInfoItems&) {
  SetError(kErrNotImplementedFor, "VolExpCoef", kName);
  return kNoProperty;
}

void NH3H2O::Plots(std::int32_t, std::int32_t&, InfoArray&, std::int32_t&,
                   XYArrayPtr&, XYArrayPtr&) {
  SetError(kErrFreeText);
  ErrorState().ErrorText =
      "Automatic property plotting capability is not implemented for NH3H2O";
}

// The correlations read the procedure's own outputs (K, mass fraction),
// never results already in the user's units, and give the user's units
// whatever the call found.
Real NH3H2O::Viscosity(const PropInfoItems& Value) {
  if (!LiquidState(Value, -kInfinity, 0.0L,
                   "Viscosity is only valid for liquid solutions of "
                   "ammonia-water"))
    return kNoProperty;
  const Real T = Area().Raw[iT];
  const Real x = Area().Raw[iX];
  // mu1 is the ammonia part, weighted by x below, and mu2 the water part, weighted by 1 - x.
  const Real mu1 = std::exp(4.38139836L - 0.111831204L * T +
                            3.31620134e-4L * T * T - 3.56426164e-7L * T * T * T);
  const Real mu2 = (0.00586041077L - 10.947753L / T + 7598.30168L / (T * T) -
                    2307007.92L / (T * T * T) +
                    263433525.0L / (T * T * T * T)) *
                   1.306L / 1.327L;
  // The mixing term is zero at x = 0 and x = 1, so the pure components give back mu2 and mu1
  // exactly.
  const Real delta =
      6.38L * PowerReal(1.0L - x, 1.125L * x) *
      (1.0L - std::exp(-0.585L * x * PowerReal(1.0L - x, 0.18L))) *
      std::log(std::sqrt(1e6L * mu1) * std::sqrt(1e6L * mu2)) *
      (0.534L - 0.815L * T / 647.096L);
  Real mu = std::exp(x * std::log(mu1) + (1.0L - x) * std::log(mu2) + delta);
  // The conversion switched on in LiquidState ended when it returned, so the units are passed
  // explicitly here.
  FromSIUnits(9, mu, PropertyUnitsInForce());
  return mu;
}

Real NH3H2O::Conductivity(const PropInfoItems& Value) {
  if (!LiquidState(Value, -kInfinity, 0.0L,
                   "Conductivity is only valid for liquid solutions of "
                   "ammonia-water"))
    return kNoProperty;
  const Real T = Area().Raw[iT];
  const Real x = Area().Raw[iX];
  // The numbering is the reverse of Viscosity: k1 belongs to water (weight 1 - x) and k2 to
  // ammonia (weight x).
  const Real k1 = -0.603190389L + 0.00699110291L * T - 1.10868194e-5L * T * T +
                  4.17368993e-9L * T * T * T;
  const Real k2 = 1.42691775L - 0.0034034464L * T + 8.5772819e-7L * T * T;
  const Real c = 36.73195L - 0.10779L * T;
  // The last term lowers the weighted mean and vanishes for the pure components. At 300 K and x =
  // 0.5 the mean is 0.546, the term 0.138 and the result 0.408 before conversion.
  Real k = x * k2 + (1.0L - x) * k1 - c * x * (1.0L - x) * (k1 - k2);
  FromSIUnits(10, k, PropertyUnitsInForce());
  return k;
}

Real NH3H2O::SurfaceTension(const PropInfoItems& Value) {
  if (!LiquidState(Value, 0.0L, 1.0L,
                   "SurfaceTension is only valid for saturated solutions."))
    return kNoProperty;
  const Real T = Area().Raw[iT];
  const Real x = Area().Raw[iX];
  // Critical temperature of the mixture: 647.14 K at x = 0, falling to about 405.4 K at x = 1.
  const Real tc = 647.14L - 199.822371L * x + 109.035522L * x * x -
                  239.626217L * x * x * x + 88.689691L * x * x * x * x;
  const Real tau = T / tc;
  const Real sigma_a = 0.1028L * PowerReal(1.0L - tau, 1.211L) -
                       0.09453L * PowerReal(1.0L - tau, 5.585L);
  // The water part is taken at the same reduced temperature tau as the ammonia part, not at T
  // itself.
  const Real tw = 647.096L * tau;
  const Real aw = (0.999686L - tw / 647.27L) / 0.999686L;
  const Real sigma_w = 0.2358L * PowerReal(aw, 1.256L) * (1.0L - 0.625L * aw);
  // f is zero at x = 0 and x = 1, so the correction acts on mixtures and leaves the pure values
  // alone.
  const Real f = 1.442L * (1.0L - x) * (1.0L - std::exp(-2.5L * x * x * x * x)) +
                 1.106L * x * (1.0L - std::exp(-2.5L * PowerReal(1.0L - x, 6.0L)));
  Real s = x * sigma_a + (1.0L - x) * sigma_w - (sigma_w - sigma_a) * f;
  FromSIUnits(16, s, PropertyUnitsInForce());
  return s;
}

}  // namespace kyv

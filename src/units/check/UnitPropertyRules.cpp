// UnitPropertyRules.cpp - the unit rules of property-function calls (tokens
// 209 to 223): each call site is matched with its property object, its
// arguments are held against the unit texts of their input kinds, and the
// result takes the unit text of the property in the check's unit system.
#include "units/check/UnitCallRulesImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/lookup/LookupFiles.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/PropertyObject.h"
#include "core/model/SettingsArea.h"
#include "core/model/Tokens.h"
#include "units/UnitExpression.h"
#include "units/UnitStringAlgebra.h"

namespace kyv {

// A property argument's factor within this of the expected one passes.
constexpr Real kPropertyFactorTolerance = 1e-5L;
// The same kind number is passed to PropUnitsText for temperature results. As an input kind it
// switches the argument check from comparing factors to comparing unit texts.
constexpr std::int32_t kTemperatureKind = 1;
// Kind left unchecked while the equation has not been evaluated yet.
constexpr std::int32_t kUncheckedBeforeUseKind = 8;
// Kept as an unsigned char because plain char may be signed; a signed 0xB0 would be negative and
// never equal 176.
constexpr unsigned char kUnitPropertyRulesDegreeSign = 176;

namespace {
// What a call leaves as its result.
struct PropertyResult {
  const char* text = nullptr;  // nullptr: the term keeps its text
  // An empty string means the result is dimensionless; it is still parsed, so the term gets fresh
  // exponents and a fresh factor.
  std::string units;
  // Copied to the result term by BuildResult. Quality, humidity ratio and relative humidity set
  // it; the other results leave it false.
  bool neutral = false;
  bool sets_scale = false;  // a temperature: sets the scale markers
  bool known = true;        // false: the term is only re-parsed
};
}  // namespace

// A sub-code without a rule: the term is only re-parsed.
static PropertyResult Unknown() {
  // Returned for sub-codes and tokens that have no case. Text and units stay unset here and must
  // not be copied to the term, which is why BuildResult tests known before anything else.
  PropertyResult r;
  r.known = false;
  return r;
}

// Looks up the unit text of a property kind in the given unit system. A null text is allowed and
// keeps the term's own text.
static PropertyResult Kind(const UnitInfoRec& u, const char* text,
                           std::int32_t kind) {
  return {text, PropUnitsText(kind, u)};
}

static PropertyResult Fixed(const char* text, std::string units,
                            bool neutral = false) {
  return {text, std::move(units), neutral};
}

// Eng is the one system tested for, so any other value of Units takes the si text.
static PropertyResult ByUnitSystem(const UnitInfoRec& u, const char* text,
                                   const char* si, const char* english) {
  return {text, u.Units == Eng ? english : si};
}

// The energy unit matters outside Eng only: molar with kJ gives "kJ/kmol-K", while Eng and molar
// gives "Btu/lbmol-R" whatever EUnits holds.
static std::string SpecificHeatUnits(const UnitInfoRec& u) {
  const bool molar = u.Specific == Molar;
  if (u.Units == Eng) return molar ? "Btu/lbmol-R" : "Btu/lbm-R";
  return std::string(u.EUnits == kJoule ? "kJ" : "J") +
         (molar ? "/kmol-K" : "/kg-K");
}

// baratm stands for two units: it gives "atm" under Eng and "bar" otherwise. Under Eng any other
// pressure setting gives "psia", and outside Eng an unlisted one falls back to "kPa".
static std::string FugacityUnits(const UnitInfoRec& u) {
  if (u.Units == Eng) return u.PUnits == baratm ? "atm" : "psia";
  switch (u.PUnits) {
    case baratm:
      return "bar";
    case Pa:
      return "Pa";
    case MPa:
      return "MPa";
    default:
      return "kPa";
  }
}

// Sub-codes 1 and 8 share one name and one unit text, and 9 differs in name alone. The names are
// shown in argument messages as well as stored in the result term, so changing one changes both.
static PropertyResult StateFunctionResult(const UnitInfoRec& u,
                                          std::int32_t sub) {
  switch (sub) {
    case 1:
    case 8:
      return Fixed("SpecHeat", SpecificHeatUnits(u));
    case 9:
      return Fixed("Cv", SpecificHeatUnits(u));
    case 2:
      return ByUnitSystem(u, "Viscosity", "kg/m-s", "lb_m/ft-hr");
    case 3:
      return ByUnitSystem(u, "Conductivity", "W/m-K", "Btu/hr-ft-R");
    case 4:
      return ByUnitSystem(u, "Prandtl", "", "-");
    case 5:
      return ByUnitSystem(u, "SoundSpeed", "m/s", "ft/s");
    case 6:
      return ByUnitSystem(u, "SurfaceTension", "N/m", "lbf/ft");
    case 7:
      return ByUnitSystem(u, "VolExpCoef", "1/K", "1/R");
    case 10:
      return Fixed("Fugacity", FugacityUnits(u));
    case 11:
      return Fixed("Phase$", "");
    case 12:
      return Fixed("CompressibilityFactor", "");
    case 13:
      return Fixed("IsentropicExponent", "");
    case 14:
      return ByUnitSystem(u, "ThermalDiffusivity", "m^2/s", "ft^2/hr");
    case 15:
      return ByUnitSystem(u, "KinematicViscosity", "m^2/s", "ft^2/hr");
    default:
      return Unknown();
  }
}

// These constants are reached with the sub-code's own slot as the result. For 14 to 17 the null
// text leaves that slot's text in place, and only its units are replaced.
static PropertyResult SubstanceConstantResult(const UnitInfoRec& u,
                                              std::int32_t sub) {
  switch (sub) {
    case 1:
      return ByUnitSystem(u, "MolarMass", "kg/kmol", "lbm/lbmol");
    case 2:
      return Kind(u, "T_Crit", 1);
    case 3:
      return Kind(u, "P_Crit", 2);
    case 4:
      return Kind(u, "V_Crit", 6);
    case 5:
      return Fixed("isIdeal", "");
    case 6:
      return Fixed("acentricfactor", "-");
    case 7:
    case 13:
      return Kind(u, "T_triple", 1);
    case 8:
      return Fixed("dipole", "Debye");
    case 9:
      return Kind(u, "enthalpy_fusion", 3);
    case 10:
      return ByUnitSystem(u, "ek_LJ", "K", "R");
    case 11:
      return ByUnitSystem(u, "sigma_LJ", "m", "ft");
    case 12:
      return Fixed("FluidType$", "-");
    case 14:
      return Kind(u, nullptr, 1);
    case 15:
    case 16:
    case 17:
      return Kind(u, nullptr, 3);
    default:
      return Unknown();
  }
}

static PropertyResult SolidLiquidResult(const UnitInfoRec& u,
                                        std::int32_t sub) {
  switch (sub) {
    case 1: {
      PropertyResult r = Kind(u, "FreezingPt", 1);
      // A freezing point is a temperature on a scale, so it takes part in the check for mixed
      // relative and absolute scales. The other results of this function are not marked.
      r.sets_scale = true;
      return r;
    }
    case 2:
      return Kind(u, "ElectricalResistivity", 21);
    case 3:
      return Kind(u, "LinearExpCoef", 22);
    case 4:
      return Fixed("TotalThermalExp", "");
    case 5:
      return Kind(u, "YoungsModulus", 23);
    case 6:
      return Fixed("PoissonsRatio", "");
    case 7:
      return Kind(u, "UltimateStress", 24);
    case 8:
      return Kind(u, "YieldStress", 24);
    case 9:
      return Fixed("Emissivity", "");
    case 10:
      return Kind(u, "Enthalpy_vaporization", 3);
    case 11:
      return ByUnitSystem(u, "MolarMass_soln", "kg/kmol", "lbm/lbmol");
    case 12:
      return Kind(u, "IntK", 25);
    case 13:
      return Fixed("MassFraction", "");
    default:
      return Unknown();
  }
}

// Maps a token, and its sub-code where it has one, to name, units and flags without touching the
// check's state. It can therefore run before the arguments are checked, which need the name for
// their messages.
static PropertyResult ResultOf(const UnitInfoRec& u, std::int32_t token,
                               std::int32_t sub) {
  switch (token) {
    case kTokTemperature: {
      PropertyResult r = Kind(u, "Temperature", 1);
      r.sets_scale = true;
      return r;
    }
    case kTokPressure:
      return Kind(u, "Pressure", 2);
    case kTokEnthalpy:
      return Kind(u, "Enthalpy", 3);
    case kTokIntEnergy:
      return Kind(u, "IntEnergy", 3);
    case kTokEntropy:
      return Kind(u, "Entropy", 5);
    case kTokVolume:
      // Density and specific volume share a token, and the sub-code picks the unit kind: 15 for
      // density, 6 for volume.
      return sub == kSubDensity ? Kind(u, "Density", 15) : Kind(u, "Volume", 6);
    case kTokQuality:
      return Fixed("Quality", "", /*neutral=*/true);
    case kTokStateFunction:
      return StateFunctionResult(u, sub);
    case kTokSubstanceConstant:
      return SubstanceConstantResult(u, sub);
    case kTokSaturation:
      return sub == kSubPSat ? Kind(u, "P_sat", 2) : Kind(u, "T_sat", 1);
    case kTokWetBulb:
      return Kind(u, "WetBulb", 1);
    case kTokDewPoint:
      return Kind(u, "DewPt", 1);
    case kTokHumRat:
      return Fixed("HumRat", "-", /*neutral=*/true);
    case kTokRelHum:
      return Fixed("RelHum", "-", /*neutral=*/true);
    case kTokSolidLiquidBrine:
      return SolidLiquidResult(u, sub);
    default:
      return Unknown();
  }
}

// Tokens whose sub-code lies below the inputs.
static bool HasSubCode(std::int32_t token) {
  return token == kTokVolume || token == kTokStateFunction ||
         token == kTokSaturation || token == kTokSolidLiquidBrine;
}

// The object after the last one matched when it belongs to this token,
// else the first unmatched one that does; it is marked as matched.
static PropertyObjectRec* MatchPropertyObject(UnitCheckState& s,
                                              std::int32_t token) {
  // Matching by position first pairs calls with objects in order; the scan from the start covers a
  // call that is out of step. Example: with NextPropertyObject 1 and a different token in slot 1,
  // an unmatched object of the right token in slot 0 is still found.
  if (!s.Equation) return nullptr;
  auto& objects = s.Equation->PropFuncs;
  std::size_t found = objects.size();
  const std::size_t next = s.NextPropertyObject;
  if (next < objects.size() && objects[next]->CodeCharNo == token) {
    found = next;
  } else {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->CodeCharNo != token) continue;
      found = i;
      break;
    }
  }
  if (found == objects.size()) return nullptr;
  // Negating the code is the matched mark: the tests above look for the positive token, so two
  // calls of the same function get two different objects. The mark is written into the equation's
  // own record and outlasts this call.
  objects[found]->CodeCharNo = -token;
  s.NextPropertyObject = found + 1;
  return objects[found].get();
}

// Removes at most one sign, and only at the front, so a text with the sign inside a compound unit
// is unchanged.
static void StripDegreeSign(std::string& text) {
  if (!text.empty() &&
      static_cast<unsigned char>(text.front()) == kUnitPropertyRulesDegreeSign)
    text.erase(0, 1);
}

// C and F are the relative scales. Any other non-empty text goes to the absolute marker by its
// first character, so "K" gives "K". CheckEquationScales later reports an equation in which both
// markers are filled, unless a temperature conversion was seen.
static void SetScaleMarkers(UnitCheckState& s, const std::string& units) {
  if (units.empty()) return;
  if (units == "C" || units == "F") {
    s.RelativeScaleSeen = units;
    return;
  }
  s.AbsoluteScaleSeen = units.substr(0, 1);
}

// Overwrites the term on top of the stack, so SP must already stand on the slot that is to hold
// the result. Units must be assigned before ParseTermUnits, which derives the exponents and factor
// from them.
static void BuildResult(UnitCheckState& s, const PropertyResult& r,
                        bool keep_value) {
  UnitCheckTerm& result = s.Top();
  if (!r.known) {
    ParseTermUnits(result);
    return;
  }
  if (r.text) result.Text = r.text;
  result.Units = r.units;
  // The slot may hold a sub-code or an input value left from the call. It is reset to 1 so that it
  // is not taken for the function's value; substance constants ask to keep theirs.
  if (!keep_value) result.Value = 1.0L;
  result.Neutral = r.neutral;
  ParseTermUnits(result);
  // Comes after the argument check, which clears both markers at a temperature input; set earlier,
  // the marker of the result would be lost.
  if (r.sets_scale) SetScaleMarkers(s, r.units);
}

// "a Pressure", "an Entropy".
static std::string WithArticle(std::string_view noun) {
  // Goes by the first letter, not the sound. An empty noun gets "a ", since front() must not be
  // called on an empty view.
  const bool vowel =
      !noun.empty() &&
      std::string_view("AEIOUaeiou").find(noun.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(noun);
}

// Empty unit texts are shown through DimIfEmpty, so the message never has a blank where units
// belong.
void PropertyArgumentError(const UnitCheckState& s, std::string_view function,
                           std::string_view input, std::string_view expected,
                           std::string_view actual) {
  SetUnitMessage(kMsgPropertyArgumentUnits, s.HelpContext, function,
                 WithArticle(input), DimIfEmpty(expected), DimIfEmpty(actual));
}

// Expects the fluid designator on top with the inputs below it, and walks from the last input to
// the first. Without an error SP ends on the first input's slot, or on the designator's when there
// are no inputs. Example: n = 2 and SP = 5 checks slots 4 and 3 and leaves SP at 3. After an error
// SP is not meaningful and the caller must not go on.
void CheckPropertyArguments(UnitCheckState& s, std::string_view function,
                            const PropertyObjectRec& object) {
  const std::int32_t n = std::clamp(object.NIndVar, 0, 3);
  --s.SP;
  for (std::int32_t i = 1; i <= n && s.SP >= 1; ++i) {
    // Inputs are popped in reverse, so the index runs backwards: for n = 2, i = 1 reads VarType[1]
    // and i = 2 reads VarType[0].
    const std::int32_t kind = object.VarType[static_cast<std::size_t>(n - i)];
    UnitCheckTerm& arg = s.Top();
    // SP moves down before any test, so that the continue below still consumes the argument. The
    // reference taken above keeps pointing at its slot.
    --s.SP;
    if (kind == kUncheckedBeforeUseKind && s.Equation &&
        s.Equation->CountUse == 0)
      continue;
    std::string expected = PropUnitsText(kind, s.UnitCheckInfo);
    const std::string input = GetPropertyInputName(kind);
    if (kind == kTemperatureKind) {
      // The sign is taken off both the expected text and the argument's, because temperatures are
      // compared as text below.
      StripDegreeSign(expected);
      // A temperature handed to a property function is judged here against the expected scale.
      // Scales noted so far are dropped, so that an input in C beside a K elsewhere does not count
      // as mixing scales.
      s.RelativeScaleSeen.clear();
      s.AbsoluteScaleSeen.clear();
    }
    StripDegreeSign(arg.Units);
    UnitDims expected_dims{};
    const Real expected_factor = ParseUnitExpression(expected, expected_dims);
    // An expected text that cannot be parsed leaves its error set. Stopping at once keeps that
    // error from being replaced by a unit mismatch.
    if (HasError()) break;
    // Exponents come first because a factor ratio means nothing between different dimensions.
    if (!UnitDimsAgree(expected_dims, arg.Dims)) {
      PropertyArgumentError(s, function, input, expected, arg.Units);
    } else if (kind == kTemperatureKind) {
      // A factor cannot tell temperature scales apart: a degree of C and of K have the same size.
      // The texts must match instead, so C against an expected K is reported.
      if (RemoveDimFactors(arg.Units) != expected)
        PropertyArgumentError(s, function, input, expected, arg.Units);
    } else if (std::fabs(arg.Factor / expected_factor - 1.0L) >
               kPropertyFactorTolerance) {
      PropertyArgumentError(s, function, input, expected, arg.Units);
    }
    if (HasError()) break;
  }
  // Undoes one step of the walk, so that SP stands on a slot of the call again and not on the one
  // below it.
  ++s.SP;
}

// The stack holds, from below, a sub-code for some tokens, the inputs, then the fluid designator
// on top. The whole group is replaced by one result term. A call without a matching object, or
// with too few terms, ends the check of the equation.
UnitRuleOutcome ApplyPropertyUnitRule(UnitCheckState& s, std::int32_t token) {
  PropertyObjectRec* object = MatchPropertyObject(s, token);
  if (!object) return UnitRuleOutcome::EndCheck;
  if (token == kTokSubstanceConstant) {
    // The sub-code below the fluid: constants take no inputs.
    if (s.SP < 2) return UnitRuleOutcome::EndCheck;
    // Drops the fluid, so that the sub-code's slot becomes the top, is read as the constant's
    // number and then takes the result.
    --s.SP;
    const std::int32_t sub = RoundedTermValue(s.Top());
    BuildResult(s, ResultOf(s.UnitCheckInfo, token, sub), /*keep_value=*/true);
    return UnitRuleOutcome::Continue;
  }
  const std::int32_t n = std::clamp(object->NIndVar, 0, 3);
  const bool has_sub = HasSubCode(token);
  // Fluid designator, inputs and the sub-code below them.
  if (s.SP < n + 1 + (has_sub ? 1 : 0)) return UnitRuleOutcome::EndCheck;
  // Read before CheckPropertyArguments moves SP. Example: n = 2 and SP = 5 finds the sub-code in
  // slot 2, with inputs in 3 and 4.
  const std::int32_t sub = has_sub ? RoundedTermValue(s.At(s.SP - n - 1)) : 0;
  const PropertyResult result = ResultOf(s.UnitCheckInfo, token, sub);
  CheckPropertyArguments(s, result.text ? result.text : "", *object);
  // SP and the result are left unfinished here; the error already set is the outcome of the call.
  if (HasError()) return UnitRuleOutcome::Continue;
  // Moves from the first input down to the sub-code, so the result takes the lowest slot of the
  // group and no leftover term stays under it.
  if (has_sub) --s.SP;
  BuildResult(s, result, /*keep_value=*/false);
  return UnitRuleOutcome::Continue;
}

}  // namespace kyv

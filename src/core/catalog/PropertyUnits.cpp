// PropertyUnits.cpp - unit conversion of property arguments and results by
// kind, and the unit texts of kinds and unit systems.
#include "core/catalog/PropertyUnits.h"

#include <cstdlib>

#include "core/catalog/TemperatureScales.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/OwnedState.h"
#include "core/model/SettingsArea.h"

namespace kyv {

// Factors to the internal basis. ft = 0.3048 m and lb_m = 0.45359237 kg are
// exact; Btu_IT = 1055.05585262 J, lb_f = 4.4482216152605 N. Several
// factors are the program's rounded values and are kept as they are.
static constexpr Real kKPaPerAtm = 101.325L;             // exact
static constexpr Real kKPaPerPsi = 6.894758L;            // 6.894757293...
static constexpr Real kKPaPerBar = 100.0L;               // exact
static constexpr Real kThousand = 1000.0L;               // Pa, J, MPa prefixes
static constexpr Real kKJPerKgPerBtuPerLb = 2.326L;      // exact for Btu_IT
static constexpr Real kKJPerKgKPerBtuPerLbR = 4.18689L;  // IT value 4.1868
// 1 kg/m^3 = 0.0624279606 lb_m/ft^3, used for 1 ft^3/lb_m in m^3/kg too.
static constexpr Real kLbPerFt3PerKgPerM3 = 0.06242797L;
static constexpr Real kLbfPerFtPerNPerM = 0.06852176L;    // 0.0685217659
static constexpr Real kLbPerFtHrPerKgPerMS = 2419.1L;     // 2419.0883
static constexpr Real kBtuPerHrFtRPerWPerMK = 0.577789L;  // 0.57778932
static constexpr Real kMetrePerFoot = 0.3048L;            // exact
static constexpr Real kPsiPerGPa = 145037.725L;           // 145037.738
static constexpr Real kKsiPerMPa = 0.145038L;             // 0.1450377
static constexpr Real kBtuPerHrFtPerWPerM = 1.040021L;    // 1.0400208
// ft^2 * hr in m^2 * s.
static constexpr Real kM2SPerFt2Hr = kMetrePerFoot * kMetrePerFoot * 3600.0L;

// Factors of the English basis (per user unit) that the English-basis
// engines expect. They differ from the factors above in the last digits
// (0.145084 psia per kPa against 0.1450377) and must not be aligned.
static constexpr Real kPsiaPerKPa = 0.145084L;
static constexpr Real kPsiaPerBar = 14.5084L;
static constexpr Real kPsiaPerPa = 0.000145084L;
static constexpr Real kPsiaPerMPa = 145.084L;
static constexpr Real kPsiaPerAtm = 14.697L;
static constexpr Real kBtuPerLbPerKJPerKg = 0.42992L;
static constexpr Real kBtuPerLbRPerKJPerKgK = 0.238846L;
static constexpr Real kFt3PerLbPerM3PerKg = 16.01846L;
static constexpr Real kEnglishViscosityFactor = 2419.1L;
static constexpr Real kEnglishConductivityFactor = 0.5778L;

// How a value of one kind reaches the basis: basis = user * factor, or
// user / factor when `divide` is set; the way back is the inverse.
namespace {
struct BasisScale {
  Real factor = 1.0L;
  bool divide = false;
  bool result_only = false;  // ToSIUnits leaves the value alone
};
}  // namespace

static bool IsEnglish(const UnitInfoRec& u) { return u.Units == Eng; }

static void ScaleToBasis(const BasisScale& s, Real& v) {
  if (s.divide)
    v /= s.factor;
  else
    v *= s.factor;
}

static void ScaleFromBasis(const BasisScale& s, Real& v) {
  if (s.divide)
    v *= s.factor;
  else
    v /= s.factor;
}

static BasisScale PressureScale(const UnitInfoRec& u) {
  if (IsEnglish(u)) return {u.PUnits == baratm ? kKPaPerAtm : kKPaPerPsi};
  switch (u.PUnits) {
    case baratm:
      return {kKPaPerBar};
    case Pa:
      return {kThousand, /*divide=*/true};
    case MPa:
      return {kThousand};
    default:
      return {};
  }
}

// The scale of every kind but the temperatures.
static BasisScale SIScale(std::int32_t kind, const UnitInfoRec& u) {
  const bool eng = IsEnglish(u);
  const BasisScale joule = !eng && u.EUnits == Joule
                               ? BasisScale{kThousand, /*divide=*/true}
                               : BasisScale{};
  const BasisScale none{};
  switch (kind) {
    case 2:
      return PressureScale(u);
    case 3:
    case 4:
      return eng ? BasisScale{kKJPerKgPerBtuPerLb} : joule;
    case 5:
      return eng ? BasisScale{kKJPerKgKPerBtuPerLbR} : joule;
    case 6:
      return eng ? BasisScale{kLbPerFt3PerKgPerM3} : none;
    case 8:  // SI callers apply the joule factor themselves
      return {eng ? kKJPerKgKPerBtuPerLbR : 1.0L, false, true};
    case 9:
      return {eng ? kLbPerFtHrPerKgPerMS : 1.0L, true, true};
    case 10:
      return {eng ? kBtuPerHrFtRPerWPerMK : 1.0L, true, true};
    case 15:
      return eng ? BasisScale{kLbPerFt3PerKgPerM3, true} : none;
    case 16:
      return eng ? BasisScale{kLbfPerFtPerNPerM, true} : none;
    case 18:
    case 21:  // ohm-ft to ohm-m
      return eng ? BasisScale{kMetrePerFoot} : none;
    case 22:
      return eng ? BasisScale{kRankinePerKelvin} : none;
    case 23:
      return eng ? BasisScale{kPsiPerGPa, true} : none;
    case 24:
      return eng ? BasisScale{kKsiPerMPa, true} : none;
    case 25:
      return {eng ? kBtuPerHrFtPerWPerM : 1.0L, true, true};
    case 26:
      return eng ? BasisScale{kM2SPerFt2Hr, true} : none;
    default:
      return none;
  }
}

static bool IsTemperatureKind(std::int32_t kind) {
  return kind == 1 || kind == 11 || kind == 12;
}

static void TemperatureToKelvin(const UnitInfoRec& u, Real& v) {
  const bool absolute = u.TUnits == KR;
  if (IsEnglish(u)) {
    v = absolute ? v / kRankinePerKelvin
                 : (v + kRankineAtZeroF) / kRankinePerKelvin;
    return;
  }
  if (!absolute) v += kKelvinAtZeroC;
}

static void TemperatureFromKelvin(const UnitInfoRec& u, Real& v) {
  const bool absolute = u.TUnits == KR;
  if (IsEnglish(u)) {
    v = absolute ? v * kRankinePerKelvin
                 : v * kRankinePerKelvin - kRankineAtZeroF;
    return;
  }
  if (!absolute) v -= kKelvinAtZeroC;
}

// psia per unit of the user's pressure. English Pa and MPa have no factor
// of their own; like ToSIUnits they are read as psia.
static Real PsiaPerUserPressure(const UnitInfoRec& u) {
  if (IsEnglish(u)) return u.PUnits == baratm ? kPsiaPerAtm : 1.0L;
  switch (u.PUnits) {
    case baratm:
      return kPsiaPerBar;
    case Pa:
      return kPsiaPerPa;
    case MPa:
      return kPsiaPerMPa;
    default:
      return kPsiaPerKPa;
  }
}

// A specific value of the user's system to the English mass basis: molar
// values divided by the molar mass, SI values times `si_factor` (English
// per kJ-based unit) and, when `per_joule`, per joule. The next routine
// undoes it.
static void SpecificToEnglish(const UnitInfoRec& u, Real& v, Real molar_mass,
                              Real si_factor, bool per_joule) {
  if (u.Specific == Molar) v /= molar_mass;
  if (IsEnglish(u)) return;
  v *= si_factor;
  if (per_joule && u.EUnits == Joule) v /= kThousand;
}

static void SpecificFromEnglish(const UnitInfoRec& u, Real& v, Real molar_mass,
                                Real si_factor, bool per_joule) {
  if (u.Specific == Molar) v *= molar_mass;
  if (IsEnglish(u)) return;
  v /= si_factor;
  if (per_joule && u.EUnits == Joule) v *= kThousand;
}

// Kind 1: absolute temperature in R.
static void TemperatureToRankine(const UnitInfoRec& u, Real& v) {
  const bool absolute = u.TUnits == KR;
  if (IsEnglish(u)) {
    if (!absolute) v += kRankineAtZeroF;
  } else {
    v = absolute ? v * kRankinePerKelvin
                 : v * kRankinePerKelvin + kFahrenheitAtZeroC + kRankineAtZeroF;
  }
  if (v < 0.0L) SetError(kErrNegativeTemperature);
}

// Kind -1: relative temperature in F.
static void TemperatureToFahrenheit(const UnitInfoRec& u, Real& v) {
  const bool eng = IsEnglish(u);
  const Real scale = eng ? 1.0L : kRankinePerKelvin;
  Real offset = eng ? 0.0L : kFahrenheitAtZeroC;
  if (u.TUnits == KR) offset = -kRankineAtZeroF;
  v = v * scale + offset;
  if (v < -kRankineAtZeroF) SetError(kErrNegativeTemperature);
}

static void TemperatureFromRankine(const UnitInfoRec& u, Real& v) {
  const bool absolute = u.TUnits == KR;
  if (IsEnglish(u)) {
    if (!absolute) v -= kRankineAtZeroF;
    return;
  }
  v = absolute ? v / kRankinePerKelvin : v / kRankinePerKelvin - kKelvinAtZeroC;
}

static void TemperatureFromFahrenheit(const UnitInfoRec& u, Real& v) {
  const bool absolute = u.TUnits == KR;
  if (IsEnglish(u)) {
    if (absolute) v += kRankineAtZeroF;
    return;
  }
  v = (v - kFahrenheitAtZeroC) / kRankinePerKelvin;
  if (absolute) v += kKelvinAtZeroC;
}

// |Kind| without overflow at the most negative integer.
static std::int64_t KindMagnitude(std::int32_t kind) {
  return std::llabs(static_cast<std::int64_t>(kind));
}

// Kinds 9 and 10: a positive kind converts an English result for an English
// user, a negative kind an SI result for an SI user.
static void TransportFromEnglish(const UnitInfoRec& u, std::int32_t kind,
                                 Real& v, Real factor) {
  if (kind > 0 && IsEnglish(u)) v *= factor;
  if (kind < 0 && !IsEnglish(u)) v /= factor;
}

static std::string PressureText(const UnitInfoRec& u) {
  if (IsEnglish(u)) return u.PUnits == kP ? "psia" : "atm";
  switch (u.PUnits) {
    case kP:
      return "kPa";
    case baratm:
      return "bar";
    case Pa:
      return "Pa";
    case MPa:
      return "MPa";
    default:
      return "";
  }
}

// Mass or molar text of a per-amount unit, English then SI.
static std::string PerAmount(const UnitInfoRec& u, const char* eng_mass,
                             const char* eng_molar, const char* si_mass,
                             const char* si_molar) {
  const bool molar = u.Specific == Molar;
  if (IsEnglish(u)) return molar ? eng_molar : eng_mass;
  return molar ? si_molar : si_mass;
}

// English or SI text.
static std::string ByUnits(const UnitInfoRec& u, const char* eng,
                           const char* si) {
  return IsEnglish(u) ? eng : si;
}

static std::string EnergyPrefix(const UnitInfoRec& u) {
  return u.EUnits == Joule ? "J" : "kJ";
}

static std::string SystemPressurePiece(const UnitInfoRec& u) {
  switch (u.PUnits) {
    case kP:
      return IsEnglish(u) ? "psia " : "kPa ";
    case baratm:
      return IsEnglish(u) ? "atm " : "bar ";
    case Pa:
      return "Pa ";
    case MPa:
      return "MPa ";
    default:
      return "";
  }
}

// The settings the property calls of this thread were given; null: the
// document's.
static thread_local const UnitInfoRec* t_call_units = nullptr;
// Whether property calls convert now: the framework's own record, made
// anew with the shared area.
struct PropertyConversionRec {
  bool convert = false;
};

static bool& Converting() {
  return OwnedState<PropertyConversionRec>().convert;
}

}  // namespace kyv

const kyv::UnitInfoRec& kyv::PropertyUnitsInForce() {
  return t_call_units != nullptr ? *t_call_units : SettingsState().UnitInfo;
}

bool kyv::PropertyUnitsConverted() { return Converting(); }

void kyv::SetPropertyConversion(bool convert) { Converting() = convert; }

kyv::PropertyConversion::PropertyConversion(bool convert)
    : outer_(Converting()) {
  Converting() = convert;
}

kyv::PropertyConversion::~PropertyConversion() { Converting() = outer_; }

kyv::PropertyCallUnits::PropertyCallUnits(const UnitInfoRec& units,
                                          bool convert)
    : outer_(t_call_units), conversion_(convert) {
  t_call_units = &units;
}

kyv::PropertyCallUnits::~PropertyCallUnits() { t_call_units = outer_; }

void kyv::ToSIUnits(std::int32_t Kind, Real& Value) {
  if (!Converting()) return;
  const UnitInfoRec& u = PropertyUnitsInForce();
  if (IsTemperatureKind(Kind)) {
    TemperatureToKelvin(u, Value);
    return;
  }
  const BasisScale s = SIScale(Kind, u);
  if (s.result_only) return;
  ScaleToBasis(s, Value);
}

void kyv::FromSIUnits(std::int32_t Kind, Real& Value) {
  if (!Converting()) return;
  FromSIUnits(Kind, Value, PropertyUnitsInForce());
}

void kyv::FromSIUnits(std::int32_t Kind, Real& Value, const UnitInfoRec& u) {
  if (IsTemperatureKind(Kind)) {
    TemperatureFromKelvin(u, Value);
    return;
  }
  ScaleFromBasis(SIScale(Kind, u), Value);
}

void kyv::ToEnglishUnits(std::int32_t Kind, Real& Value, Real MolarMassArg) {
  const UnitInfoRec& u = PropertyUnitsInForce();
  switch (KindMagnitude(Kind)) {
    case 1:
      if (Kind > 0)
        TemperatureToRankine(u, Value);
      else
        TemperatureToFahrenheit(u, Value);
      return;
    case 2:
      Value *= PsiaPerUserPressure(u);
      if (Value < 0.0L) SetError(kErrNegativePressure);
      return;
    case 3:
    case 4:
      SpecificToEnglish(u, Value, MolarMassArg, kBtuPerLbPerKJPerKg, true);
      return;
    case 5:
      SpecificToEnglish(u, Value, MolarMassArg, kBtuPerLbRPerKJPerKgK, true);
      return;
    case 6:
      SpecificToEnglish(u, Value, MolarMassArg, kFt3PerLbPerM3PerKg, false);
      return;
    case 18:
      if (!IsEnglish(u)) Value /= kMetrePerFoot;
      return;
    default:
      return;
  }
}

void kyv::FromEnglishUnits(std::int32_t Kind, Real& Value, Real MolarMassArg) {
  const UnitInfoRec& u = PropertyUnitsInForce();
  switch (KindMagnitude(Kind)) {
    case 1:
      if (Kind > 0)
        TemperatureFromRankine(u, Value);
      else
        TemperatureFromFahrenheit(u, Value);
      return;
    case 2:
      Value /= PsiaPerUserPressure(u);
      return;
    case 3:
    case 4:
      SpecificFromEnglish(u, Value, MolarMassArg, kBtuPerLbPerKJPerKg, true);
      return;
    case 5:
      SpecificFromEnglish(u, Value, MolarMassArg, kBtuPerLbRPerKJPerKgK, true);
      return;
    case 6:
      SpecificFromEnglish(u, Value, MolarMassArg, kFt3PerLbPerM3PerKg, false);
      return;
    case 9:
      TransportFromEnglish(u, Kind, Value, kEnglishViscosityFactor);
      return;
    case 10:
      TransportFromEnglish(u, Kind, Value, kEnglishConductivityFactor);
      return;
    case 18:
      if (!IsEnglish(u)) Value *= kMetrePerFoot;
      return;
    default:
      return;
  }
}

std::string kyv::PropUnitsText(std::int32_t Kind) {
  return PropUnitsText(Kind, PropertyUnitsInForce());
}

std::string kyv::PropUnitsText(std::int32_t Kind, const UnitInfoRec& u) {
  const bool absolute = u.TUnits == KR;
  switch (Kind) {
    case 1:
    case 11:
    case 12:
      return IsEnglish(u) ? (absolute ? "R" : "F") : (absolute ? "K" : "C");
    case 2:
      return PressureText(u);
    case 3:
    case 4:
      if (IsEnglish(u)) return PerAmount(u, "Btu/lb_m", "Btu/lbmol", "", "");
      return EnergyPrefix(u) + PerAmount(u, "", "", "/kg", "/kmol");
    case 5:
      if (IsEnglish(u))
        return PerAmount(u, "Btu/lb_m-R", "Btu/lbmol-R", "", "");
      return EnergyPrefix(u) + PerAmount(u, "", "", "/kg-K", "/kmol-K");
    case 6:
      return PerAmount(u, "ft^3/lb_m", "ft^3/lbmol", "m^3/kg", "m^3/kmol");
    case 7:
    case 13:
    case 14:
    case 103:
      return "-";
    case 9:
      return ByUnits(u, "lb_m/ft-hr", "kg/m-s");
    case 10:
      return ByUnits(u, "Btu/hr-ft-R", "W/m-K");
    case 15:
      return PerAmount(u, "lb_m/ft^3", "lbmol/ft^3", "kg/m^3", "kmol/m^3");
    case 16:
      return ByUnits(u, "lb_f/ft", "N/m");
    case 17:
      return ByUnits(u, "lb_m/lbmol", "kg/kmol");
    case 18:
      return ByUnits(u, "ft/s", "m/s");
    case 19:
      return u.Trig == Radians ? "radians" : "degrees";
    case 21:
      return ByUnits(u, "ohm-ft", "ohm-m");
    case 22:
      return ByUnits(u, "1/R", "1/K");
    case 23:
      return ByUnits(u, "psia", "GPa");
    case 24:
      return ByUnits(u, "ksi", "MPa");
    case 25:
      return ByUnits(u, "Btu/hr-ft", "W/m");
    case 102:
      return "%";
    default:
      return "";
  }
}

std::string kyv::UnitSystemText(const UnitInfoRec& Info) {
  const bool eng = IsEnglish(Info);
  const bool absolute = Info.TUnits == KR;
  std::string text = eng ? "Eng " : "SI ";
  text += eng ? (absolute ? "R " : "F ") : (absolute ? "K " : "C ");
  text += SystemPressurePiece(Info);
  if (!eng) text += Info.EUnits == Joule ? "J " : "kJ ";
  text += Info.Specific == Molar ? "molar " : "mass ";
  text += Info.Trig == Radians ? "rad" : "deg";
  return text;
}

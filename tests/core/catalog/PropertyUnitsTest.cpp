// PropertyUnitsTest.cpp - conversion of property values between the user's
// unit system, the SI basis and the English basis, and the unit texts.
#include "core/catalog/PropertyUnits.h"

#include "CoreFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

using PropertyUnitsTest = CoreTest;

// A conversion is at most three roundings plus the rounding of the decimal
// factors and of the expected literal: a handful of ulps of the largest
// magnitude involved.
constexpr Real kConversionTol = 16 * std::numeric_limits<Real>::epsilon();
// Temperature offsets (up to 459.67) cancel, so their ulps count too.
constexpr Real kTemperatureOffsetScale = 500.0L;

// The sign is dropped because the English-basis functions also take negative kinds: -1 is the
// relative temperature, and its results pass through the same offsets as kind 1. Kinds 11 and 12
// are temperatures for the SI pair and for the unit texts.
bool IsTemperatureKind(int kind) {
  const int k = std::abs(kind);
  return k == 1 || k == 11 || k == 12;
}

// The allowance grows with the larger of the two values, so callers pass both sides of a
// conversion. When both are zero and the kind is no temperature it is exactly zero: 0 psia must
// come back as 0, while 0 K still gets 16 epsilons of 500.
Real Tolerance(int kind, Real a, Real b) {
  Real magnitude = std::max(std::fabs(a), std::fabs(b));
  if (IsTemperatureKind(kind))
    magnitude = std::max(magnitude, kTemperatureOffsetScale);
  return kConversionTol * magnitude;
}

// Kinds that the unit tables mention, plus neighbours that convert nothing.
std::vector<int> AllKinds() {
  std::vector<int> kinds;
  // Both ends are included, which gives 34 kinds here and 36 with the two added below. The
  // negative ones matter because only the English pair gives them a meaning.
  for (int k = -3; k <= 30; ++k) kinds.push_back(k);
  kinds.push_back(102);
  kinds.push_back(103);
  return kinds;
}

// Kinds that FromSIUnits may scale but ToSIUnits leaves alone. A round trip would apply their
// factor once and not undo it, so SIRoundTripRestoresTheValue skips them. The list has to agree
// with the rows of kSICases that set result_only.
bool IsResultOnlyKind(int kind) {
  return kind == 8 || kind == 9 || kind == 10 || kind == 25;
}

// Every unit system the settings can hold.
std::vector<UnitInfoRec> AllUnitSystems() {
  std::vector<UnitInfoRec> systems;
  // The loops form the full cross product, 2 x 2 x 4 x 2 x 2 = 64 systems, including English with
  // Pa or MPa, which the conversions read as psia. Trig is not varied.
  for (std::uint8_t units : {SI, Eng})
    for (std::uint8_t t : {CF, KR})
      for (std::uint8_t p : {kP, baratm, Pa, MPa})
        for (std::uint8_t e : {Joule, kJoule})
          for (std::uint8_t s : {Mass, Molar}) {
            UnitInfoRec u;
            u.Units = units;
            u.TUnits = t;
            u.PUnits = p;
            u.EUnits = e;
            u.Specific = s;
            systems.push_back(u);
          }
  return systems;
}

// Labels a failure inside the nested loops, where neither the system nor the kind would otherwise
// be known. The text leaves out the energy unit for English systems, so two of them that differ
// only in EUnits get the same label.
std::string Describe(const UnitInfoRec& u, int kind) {
  return UnitSystemText(u) + " kind " + std::to_string(kind);
}

// One value in the user's system and the same value in the SI basis.
// Result-only kinds convert from the basis only; ToSIUnits must leave them.
struct SICase {
  const char* name;
  UnitInfoRec units;
  int kind;
  // Input of ToSIUnits and expected result of FromSIUnits; basis plays the opposite parts, so one
  // row tests both directions.
  Real user;
  Real basis;
  bool result_only;
};

// Factors: ft = 0.3048 m and lb_m = 0.45359237 kg exactly; T[F] = 1.8 T[C]
// + 32, T[R] = 1.8 T[K]; 1 atm = 101.325 kPa; 1 Btu_IT/lb_m = 2.326 kJ/kg
// exactly. The others are the program's documented rounded factors: psi
// 6.894758 kPa, Btu/lb_m-R 4.18689 kJ/kg-K, lb_m/ft^3 0.06242797 per kg/m^3,
// lb_f/ft 0.06852176 per N/m, lb_m/ft-hr 2419.1 per kg/m-s, Btu/hr-ft-R
// 0.577789 per W/m-K, psi 145037.725 per GPa, ksi 0.145038 per MPa,
// Btu/hr-ft 1.040021 per W/m.
const SICase kSICases[] = {
    {"SI Celsius", {.Units = SI, .TUnits = CF}, 1, 25.0L, 298.15L, false},
    {"SI Kelvin stays", {.Units = SI, .TUnits = KR}, 1, 300.0L, 300.0L, false},
    {"SI Celsius kind 11",
     {.Units = SI, .TUnits = CF},
     11,
     100.0L,
     373.15L,
     false},
    {"Fahrenheit boiling kind 12",
     {.Units = Eng, .TUnits = CF},
     12,
     212.0L,
     373.15L,
     false},
    {"Fahrenheit freezing",
     {.Units = Eng, .TUnits = CF},
     1,
     32.0L,
     273.15L,
     false},
    {"minus 40 F is minus 40 C",
     {.Units = Eng, .TUnits = CF},
     1,
     -40.0L,
     233.15L,
     false},
    {"Rankine", {.Units = Eng, .TUnits = KR}, 1, 491.67L, 273.15L, false},
    {"SI kPa stays", {.Units = SI, .PUnits = kP}, 2, 100.0L, 100.0L, false},
    {"SI bar", {.Units = SI, .PUnits = baratm}, 2, 1.5L, 150.0L, false},
    {"SI Pa", {.Units = SI, .PUnits = Pa}, 2, 101325.0L, 101.325L, false},
    {"SI MPa", {.Units = SI, .PUnits = MPa}, 2, 2.5L, 2500.0L, false},
    {"English psia", {.Units = Eng, .PUnits = kP}, 2, 2.0L, 13.789516L, false},
    {"English atm", {.Units = Eng, .PUnits = baratm}, 2, 2.0L, 202.65L, false},
    {"English Pa is read as psia",
     {.Units = Eng, .PUnits = Pa},
     2,
     1.0L,
     6.894758L,
     false},
    {"English MPa is read as psia",
     {.Units = Eng, .PUnits = MPa},
     2,
     1.0L,
     6.894758L,
     false},
    {"SI kJ/kg stays",
     {.Units = SI, .EUnits = kJoule},
     3,
     100.0L,
     100.0L,
     false},
    {"SI J/kg", {.Units = SI, .EUnits = Joule}, 3, 2500.0L, 2.5L, false},
    {"English Btu/lb_m kind 4", {.Units = Eng}, 4, 10.0L, 23.26L, false},
    {"English molar energy, same factor",
     {.Units = Eng, .Specific = Molar},
     3,
     10.0L,
     23.26L,
     false},
    {"SI J/kg-K", {.Units = SI, .EUnits = Joule}, 5, 1500.0L, 1.5L, false},
    {"SI kJ/kg-K stays", {.Units = SI, .EUnits = kJoule}, 5, 1.5L, 1.5L, false},
    {"English Btu/lb_m-R", {.Units = Eng}, 5, 2.0L, 8.37378L, false},
    {"English ft^3/lb_m", {.Units = Eng}, 6, 1.0L, 0.06242797L, false},
    {"English specific heat", {.Units = Eng}, 8, 1.0L, 4.18689L, true},
    {"SI specific heat left to the caller",
     {.Units = SI, .EUnits = Joule},
     8,
     4.18689L,
     4.18689L,
     true},
    {"English viscosity", {.Units = Eng}, 9, 2.4191L, 0.001L, true},
    {"SI viscosity stays", {.Units = SI}, 9, 0.001L, 0.001L, true},
    {"English conductivity", {.Units = Eng}, 10, 0.577789L, 1.0L, true},
    {"English density", {.Units = Eng}, 15, 62.42797L, 1000.0L, false},
    {"English surface tension", {.Units = Eng}, 16, 0.06852176L, 1.0L, false},
    {"English velocity", {.Units = Eng}, 18, 10.0L, 3.048L, false},
    {"English resistivity", {.Units = Eng}, 21, 1.0L, 0.3048L, false},
    // 1 / 0.3048 = 3.280839895013123359580...
    {"English resistivity of 1 ohm-m",
     {.Units = Eng},
     21,
     3.28083989501312335958L,
     1.0L,
     false},
    {"English expansion coefficient", {.Units = Eng}, 22, 1.0L, 1.8L, false},
    {"English modulus of elasticity",
     {.Units = Eng},
     23,
     145037.725L,
     1.0L,
     false},
    {"English stress", {.Units = Eng}, 24, 14.5038L, 100.0L, false},
    {"English conductivity integral",
     {.Units = Eng},
     25,
     1.040021L,
     1.0L,
     true},
    // 0.3048^2 * 3600 = 334.450944 exactly.
    {"English kind 26", {.Units = Eng}, 26, 334.450944L, 1.0L, false},
};

// The two directions are tested separately, each starting from a literal of the table, so an error
// in one cannot be cancelled by the same error in the other. For "SI bar", 1.5 has to become 150
// and, on its own, 150 has to become 1.5.
TEST_F(PropertyUnitsTest, ConvertsEachKindToAndFromTheSIBasis) {
  // Without this both functions would hand every value back unchanged, as
  // NothingConvertsWhileConversionIsOff shows.
  SetPropertyConversion(true);
  for (const SICase& c : kSICases) {
    SCOPED_TRACE(c.name);
    // The functions take no unit argument. Outside a PropertyCallUnits scope the units in force
    // are G().UnitInfo itself, so this has to be set before the calls.
    G().UnitInfo = c.units;
    Real to_basis = c.user;
    ToSIUnits(c.kind, to_basis);
    if (c.result_only) {
      // Compared exactly, because the value must not be touched at all. For "English viscosity"
      // 2.4191 stays 2.4191 on the way in, while the way out turns 0.001 into 0.001 * 2419.1 =
      // 2.4191.
      EXPECT_EQ(to_basis, c.user);
    } else {
      EXPECT_NEAR(to_basis, c.basis, Tolerance(c.kind, c.user, c.basis));
    }
    Real to_user = c.basis;
    FromSIUnits(c.kind, to_user);
    EXPECT_NEAR(to_user, c.user, Tolerance(c.kind, c.user, c.basis));
  }
}

TEST_F(PropertyUnitsTest, SIConvertsOnlyTemperatureCelsiusPressureAndJoule) {
  // Kelvin, kPa and kJ are the basis itself: nothing of any kind changes.
  SetPropertyConversion(true);
  // Each field that selects a factor or an offset is set to the basis choice, so a change in the
  // value can only mean that a conversion ran where none belongs.
  G().UnitInfo = {.Units = SI, .TUnits = KR, .PUnits = kP, .EUnits = kJoule};
  for (int kind : AllKinds()) {
    SCOPED_TRACE(kind);
    Real v = 123.456L;
    ToSIUnits(kind, v);
    // Exact equality is intended: an identity must not even multiply and divide back, since that
    // could move the last bit.
    EXPECT_EQ(v, 123.456L);
    FromSIUnits(kind, v);
    EXPECT_EQ(v, 123.456L);
  }
}

TEST_F(PropertyUnitsTest, KindsWithoutAFactorConvertNothing) {
  SetPropertyConversion(true);
  // The SI pair takes the sign literally, so -1 and -2 convert nothing here, whereas the English
  // pair reads them as relative temperature and as pressure. A kind that gains a factor has to
  // leave this list and get a row in kSICases.
  const int kinds[] = {-2, -1, 0, 7, 13, 14, 17, 19, 20, 27, 100, 102, 103};
  for (const UnitInfoRec& u : AllUnitSystems()) {
    G().UnitInfo = u;
    for (int kind : kinds) {
      SCOPED_TRACE(Describe(u, kind));
      // The value is not zero, so a stray factor would show as well as a stray offset, and -7.25
      // has an exact binary form.
      Real v = -7.25L;
      ToSIUnits(kind, v);
      EXPECT_EQ(v, -7.25L);
      FromSIUnits(kind, v);
      EXPECT_EQ(v, -7.25L);
    }
  }
}

// The switch has to win over both the unit system and the kind, so the loop includes pairs that do
// convert when it is on, such as kind 1 with Celsius or kind 2 with bar.
TEST_F(PropertyUnitsTest, NothingConvertsWhileConversionIsOff) {
  SetPropertyConversion(false);
  for (const UnitInfoRec& u : AllUnitSystems()) {
    G().UnitInfo = u;
    for (int kind : AllKinds()) {
      SCOPED_TRACE(Describe(u, kind));
      Real v = 55.5L;
      ToSIUnits(kind, v);
      EXPECT_EQ(v, 55.5L);
      FromSIUnits(kind, v);
      EXPECT_EQ(v, 55.5L);
    }
  }
}

// Complements the table test by breadth: 64 systems, 32 kinds and 3 values. It shows only that the
// two directions are inverse to each other; a wrong factor used both ways would cancel out here,
// so the factors themselves rest on kSICases.
TEST_F(PropertyUnitsTest, SIRoundTripRestoresTheValue) {
  SetPropertyConversion(true);
  for (const UnitInfoRec& u : AllUnitSystems()) {
    G().UnitInfo = u;
    for (int kind : AllKinds()) {
      // English viscosity, for example, would come back 2419.1 times too large.
      if (IsResultOnlyKind(kind)) continue;
      // A negative value, one below 1 and one above 1000. Values that are physically impossible,
      // such as a negative pressure, will do here because only the arithmetic is compared.
      for (Real v : {-40.5L, 0.37L, 1234.5L}) {
        SCOPED_TRACE(Describe(u, kind) + " value " + std::to_string(v));
        Real w = v;
        ToSIUnits(kind, w);
        FromSIUnits(kind, w);
        EXPECT_NEAR(w, v, Tolerance(kind, v, v));
      }
    }
  }
}

// One value in the user's system and the same value in the English basis.
// `to_english` / `from_english` false: that direction leaves the value.
struct EnglishCase {
  const char* name;
  UnitInfoRec units;
  int kind;
  // Needed only by rows with Specific = Molar, where energies, entropies and volumes are per mole:
  // 1800 kJ/kmol / 18 = 100 kJ/kg, times 0.42992 gives 42.992 Btu/lb_m. The other rows pass 0, so
  // a division by it in a mass system would show at once.
  Real molar_mass;
  Real user;
  Real english;
  bool to_english;
  bool from_english;
};

// T[R] = 1.8 T[K], T[F] = T[R] - 459.67 = 1.8 T[C] + 32. The English-basis
// factors are the program's documented ones: psia per kPa 0.145084, per atm
// 14.697; Btu/lb_m per kJ/kg 0.42992; Btu/lb_m-R per kJ/kg-K 0.238846;
// ft^3/lb_m per m^3/kg 16.01846; viscosity 2419.1; conductivity 0.5778.
const EnglishCase kEnglishCases[] = {
    {"SI Celsius to Rankine",
     {.Units = SI, .TUnits = CF},
     1,
     0,
     100.0L,
     671.67L,
     true,
     true},
    {"SI Kelvin to Rankine",
     {.Units = SI, .TUnits = KR},
     1,
     0,
     300.0L,
     540.0L,
     true,
     true},
    {"Fahrenheit to Rankine",
     {.Units = Eng, .TUnits = CF},
     1,
     0,
     32.0L,
     491.67L,
     true,
     true},
    {"Rankine stays",
     {.Units = Eng, .TUnits = KR},
     1,
     0,
     500.0L,
     500.0L,
     true,
     true},
    {"relative: Celsius to Fahrenheit",
     {.Units = SI, .TUnits = CF},
     -1,
     0,
     100.0L,
     212.0L,
     true,
     true},
    {"relative: Kelvin to Fahrenheit",
     {.Units = SI, .TUnits = KR},
     -1,
     0,
     373.15L,
     212.0L,
     true,
     true},
    {"relative: Fahrenheit stays",
     {.Units = Eng, .TUnits = CF},
     -1,
     0,
     50.0L,
     50.0L,
     true,
     true},
    {"relative: Rankine to Fahrenheit",
     {.Units = Eng, .TUnits = KR},
     -1,
     0,
     500.0L,
     40.33L,
     true,
     true},
    {"kPa to psia",
     {.Units = SI, .PUnits = kP},
     2,
     0,
     100.0L,
     14.5084L,
     true,
     true},
    {"negative kind uses its size",
     {.Units = SI, .PUnits = kP},
     -2,
     0,
     100.0L,
     14.5084L,
     true,
     true},
    {"bar to psia",
     {.Units = SI, .PUnits = baratm},
     2,
     0,
     1.0L,
     14.5084L,
     true,
     true},
    {"Pa to psia",
     {.Units = SI, .PUnits = Pa},
     2,
     0,
     100000.0L,
     14.5084L,
     true,
     true},
    {"MPa to psia",
     {.Units = SI, .PUnits = MPa},
     2,
     0,
     0.1L,
     14.5084L,
     true,
     true},
    {"atm to psia",
     {.Units = Eng, .PUnits = baratm},
     2,
     0,
     1.0L,
     14.697L,
     true,
     true},
    {"psia stays",
     {.Units = Eng, .PUnits = kP},
     2,
     0,
     14.7L,
     14.7L,
     true,
     true},
    {"English Pa is read as psia",
     {.Units = Eng, .PUnits = Pa},
     2,
     0,
     3.0L,
     3.0L,
     true,
     true},
    {"kJ/kg to Btu/lb_m",
     {.Units = SI, .EUnits = kJoule},
     3,
     0,
     100.0L,
     42.992L,
     true,
     true},
    {"J/kg to Btu/lb_m",
     {.Units = SI, .EUnits = Joule},
     3,
     0,
     100000.0L,
     42.992L,
     true,
     true},
    {"kJ/kmol to Btu/lb_m",
     {.Units = SI, .Specific = Molar, .EUnits = kJoule},
     3,
     18.0L,
     1800.0L,
     42.992L,
     true,
     true},
    {"kind 4 as kind 3",
     {.Units = SI, .EUnits = kJoule},
     4,
     0,
     10.0L,
     4.2992L,
     true,
     true},
    {"English mass energy stays", {.Units = Eng}, 3, 0, 5.0L, 5.0L, true, true},
    {"Btu/lbmol to Btu/lb_m",
     {.Units = Eng, .Specific = Molar},
     3,
     2.0L,
     100.0L,
     50.0L,
     true,
     true},
    {"kJ/kg-K to Btu/lb_m-R",
     {.Units = SI, .EUnits = kJoule},
     5,
     0,
     10.0L,
     2.38846L,
     true,
     true},
    {"J/kmol-K to Btu/lb_m-R",
     {.Units = SI, .Specific = Molar, .EUnits = Joule},
     5,
     4.0L,
     40000.0L,
     2.38846L,
     true,
     true},
    {"Btu/lbmol-R to Btu/lb_m-R",
     {.Units = Eng, .Specific = Molar},
     5,
     4.0L,
     8.0L,
     2.0L,
     true,
     true},
    {"m^3/kg to ft^3/lb_m", {.Units = SI}, 6, 0, 1.0L, 16.01846L, true, true},
    {"m^3/kmol to ft^3/lb_m",
     {.Units = SI, .Specific = Molar},
     6,
     2.0L,
     2.0L,
     16.01846L,
     true,
     true},
    {"ft^3/lbmol to ft^3/lb_m",
     {.Units = Eng, .Specific = Molar},
     6,
     2.0L,
     10.0L,
     5.0L,
     true,
     true},
    {"m/s to ft/s", {.Units = SI}, 18, 0, 3.048L, 10.0L, true, true},
    {"English ft/s stays", {.Units = Eng}, 18, 0, 10.0L, 10.0L, true, true},
    {"English viscosity result",
     {.Units = Eng},
     9,
     0,
     2419.1L,
     1.0L,
     false,
     true},
    {"positive viscosity kind for SI user",
     {.Units = SI},
     9,
     0,
     1.0L,
     1.0L,
     false,
     false},
    {"negative viscosity kind for SI user",
     {.Units = SI},
     -9,
     0,
     1.0L,
     2419.1L,
     false,
     true},
    {"negative viscosity kind for English user",
     {.Units = Eng},
     -9,
     0,
     1.0L,
     1.0L,
     false,
     false},
    {"English conductivity result",
     {.Units = Eng},
     10,
     0,
     0.5778L,
     1.0L,
     false,
     true},
    {"negative conductivity kind for SI user",
     {.Units = SI},
     -10,
     0,
     1.0L,
     0.5778L,
     false,
     true},
};

// Kinds 9 and 10 use the sign to tell which basis the incoming result is in. With kind 9 the value
// is in SI units and is scaled for an English user, 1 to 2419.1; with -9 it is in English units
// and is scaled for an SI user, 2419.1 to 1. Where the user already has the basis concerned the
// value stays, and ToEnglishUnits leaves these kinds alone in either case.
TEST_F(PropertyUnitsTest, ConvertsEachKindToAndFromTheEnglishBasis) {
  for (const EnglishCase& c : kEnglishCases) {
    SCOPED_TRACE(c.name);
    G().UnitInfo = c.units;
    // Cleared for each row so that the check at the end of the loop speaks for this row alone.
    G().ErrorNo = 0;
    Real to_english = c.user;
    ToEnglishUnits(c.kind, to_english, c.molar_mass);
    // One tolerance serves both directions and follows the larger side. In "Pa to psia" it is
    // scaled by 100000 even when the result compared is 14.5084, so a row with very unequal sides
    // tests the small one less sharply.
    const Real tol = Tolerance(c.kind, c.user, c.english);
    if (c.to_english) {
      EXPECT_NEAR(to_english, c.english, tol);
    } else {
      EXPECT_EQ(to_english, c.user);
    }
    // Starts from the table's literal and not from the result above, so each direction is judged
    // by itself.
    Real to_user = c.english;
    FromEnglishUnits(c.kind, to_user, c.molar_mass);
    if (c.from_english) {
      EXPECT_NEAR(to_user, c.user, tol);
    } else {
      EXPECT_EQ(to_user, c.english);
    }
    // The rows hold only possible temperatures and pressures, so neither direction may report an
    // error. Values that must fail belong in ImpossibleEnglishValuesSetTheirError.
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

// What a property call, or a plot outside one, leaves behind: the scopes
// put back the conversion they found, whatever the engines switched inside.
enum class Switch { None, On, Off };
// Picks the guard that the test builds: Conversion makes a PropertyConversion, which sets only the
// switch, and CallUnits makes a PropertyCallUnits, which also puts another unit record in force.
enum class Scope { Conversion, CallUnits };
struct ScopeCase {
  const char* name;
  // State of the switch before the scope opens, and therefore the state required again after it
  // closes.
  bool outer;
  Scope scope;
  // Passed to the guard's constructor and expected to be in force at once, whatever outer was.
  bool given;
  // A SetPropertyConversion call made while the guard is alive; None makes no such call.
  Switch inside;
  bool converts_inside;  // after the engine's switch
};
// Except in the row where a call keeps what it finds, the state at the end of the scope is the
// opposite of outer, so a guard that failed to restore would be noticed. In the last row outer is
// on, the switch goes off inside, and it has to be on again afterwards.
constexpr ScopeCase kScopeCases[] = {
    {"conversion on over off", false, Scope::Conversion, true, Switch::None,
     true},
    {"conversion off over on", true, Scope::Conversion, false, Switch::None,
     false},
    {"an engine switches on inside", false, Scope::Conversion, false,
     Switch::On, true},
    {"an engine switches off inside", true, Scope::Conversion, true,
     Switch::Off, false},
    {"a call keeps the conversion it finds", true, Scope::CallUnits, true,
     Switch::None, true},
    {"a call's inputs switch it on", false, Scope::CallUnits, false,
     Switch::On, true},
    {"a call made off by an engine", true, Scope::CallUnits, true,
     Switch::Off, false},
};

// 25 C is 298.15 K; unchanged while nothing converts.
Real CelsiusInBasis() {
  // Tests the switch by its effect on a value instead of by reading the flag back. It gives 298.15
  // only if the units in force are SI with Celsius.
  Real t = 25.0L;
  ToSIUnits(1, t);
  return t;
}

TEST_F(PropertyUnitsTest, ScopesPutBackTheConversionTheyFound) {
  G().UnitInfo = {.Units = SI, .TUnits = CF, .PUnits = kP};
  // Has to outlive the guards built in the loop, because a PropertyCallUnits scope makes this very
  // object the one in force. Its fields differ from those of G().UnitInfo above, so the two
  // records cannot be mistaken for each other.
  const UnitInfoRec call_units{.Units = Eng, .TUnits = KR, .PUnits = baratm};
  for (const ScopeCase& c : kScopeCases) {
    SCOPED_TRACE(c.name);
    SetPropertyConversion(c.outer);
    {
      // The optionals let a row build one guard or the other at run time and still have it
      // destroyed at the closing brace, before the checks that follow the block.
      std::optional<PropertyConversion> conversion;
      std::optional<PropertyCallUnits> units;
      if (c.scope == Scope::Conversion) {
        conversion.emplace(c.given);
      } else {
        units.emplace(call_units, c.given);
        // Addresses are compared, not contents: a copy with equal fields would fail.
        EXPECT_EQ(&PropertyUnitsInForce(), &call_units);
      }
      EXPECT_EQ(PropertyUnitsConverted(), c.given);
      if (c.inside != Switch::None)
        SetPropertyConversion(c.inside == Switch::On);
      EXPECT_EQ(PropertyUnitsConverted(), c.converts_inside);
      // Left out for call scopes, where the units in force are English with Rankine and 25 would
      // not mean 25 C.
      if (c.scope == Scope::Conversion) {
        EXPECT_NEAR(CelsiusInBasis(), c.converts_inside ? 298.15L : 25.0L,
                    1E-12L);
      }
    }
    EXPECT_EQ(PropertyUnitsConverted(), c.outer);
    // Holds after both sorts of guard: one never replaced the record and the other has to put it
    // back.
    EXPECT_EQ(&PropertyUnitsInForce(), &G().UnitInfo);
  }
  // The last row starts with the switch on and so ends with it on; this leaves it off behind the
  // test.
  SetPropertyConversion(false);
}

// The switch goes off, on (call), off (probe), on (set inside), on (probe closed), off (set
// inside), on (plot). The throw then destroys plot, which restores off, and after it call, which
// restores the off from before the block.
TEST_F(PropertyUnitsTest, NestedScopesUnwindInOrderAlsoOnAThrow) {
  SetPropertyConversion(false);
  const UnitInfoRec units{.Units = SI, .TUnits = KR, .PUnits = kP};
  try {
    const PropertyCallUnits call(units, true);
    {
      const PropertyConversion probe(false);
      SetPropertyConversion(true);
      EXPECT_TRUE(PropertyUnitsConverted());
    }
    EXPECT_TRUE(PropertyUnitsConverted());
    // Turned off by hand so that plot finds another state than the one it sets, and has something
    // to put back.
    SetPropertyConversion(false);
    const PropertyConversion plot(true);
    // Both guards are destroyed in reverse order before the handler is entered, so the checks
    // after the catch already see the unwound state.
    throw 1;
  } catch (int) {
  }
  EXPECT_FALSE(PropertyUnitsConverted());
  EXPECT_EQ(&PropertyUnitsInForce(), &G().UnitInfo);
  // Outside every scope an engine's switch holds, as a later call finds it.
  SetPropertyConversion(true);
  EXPECT_TRUE(PropertyUnitsConverted());
  SetPropertyConversion(false);
}

// The English pair depends on the unit system alone. With the switch off, 100 kPa still becomes
// 100 * 0.145084 = 14.5084 psia and goes back again.
TEST_F(PropertyUnitsTest, EnglishConversionIgnoresTheConversionSwitch) {
  SetPropertyConversion(false);
  G().UnitInfo = {.Units = SI, .PUnits = kP};
  Real p = 100.0L;
  ToEnglishUnits(2, p, 0.0L);
  EXPECT_NEAR(p, 14.5084L, Tolerance(2, p, 100.0L));
  FromEnglishUnits(2, p, 0.0L);
  EXPECT_NEAR(p, 100.0L, Tolerance(2, p, 100.0L));
}

TEST_F(PropertyUnitsTest, EnglishBasisLeavesOtherKinds) {
  // Several of these convert in the SI pair, for instance 11 and 12 as temperatures and 15, 16 and
  // 21 by English factors, but the English pair passes them through.
  const int kinds[] = {0, 7, 8, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 100};
  for (const UnitInfoRec& u : AllUnitSystems()) {
    G().UnitInfo = u;
    for (int kind : kinds) {
      SCOPED_TRACE(Describe(u, kind));
      Real v = 3.75L;
      // A real molar mass is given so that a stray multiplication or division by it in a molar
      // system would change the value.
      ToEnglishUnits(kind, v, 28.97L);
      EXPECT_EQ(v, 3.75L);
      // The kind is negated to show that the sign gives these kinds no meaning either.
      FromEnglishUnits(-kind, v, 28.97L);
      EXPECT_EQ(v, 3.75L);
    }
  }
}

TEST_F(PropertyUnitsTest, EnglishRoundTripRestoresTheValue) {
  constexpr Real kAirMolarMass = 28.97L;  // [kg/kmol]
  for (const UnitInfoRec& u : AllUnitSystems()) {
    G().UnitInfo = u;
    for (int kind = -18; kind <= 18; ++kind) {
      // These two convert in one direction only, so there is no round trip to make.
      if (std::abs(kind) == 9 || std::abs(kind) == 10) continue;
      // All values are positive, since a negative absolute temperature or pressure would set
      // ErrorNo and fail the check below for a reason other than the arithmetic.
      for (Real v : {0.37L, 77.5L, 1234.5L}) {
        SCOPED_TRACE(Describe(u, kind) + " value " + std::to_string(v));
        G().ErrorNo = 0;
        Real w = v;
        ToEnglishUnits(kind, w, kAirMolarMass);
        FromEnglishUnits(kind, w, kAirMolarMass);
        EXPECT_NEAR(w, v, Tolerance(kind, v, v));
        EXPECT_EQ(G().ErrorNo, 0);
      }
    }
  }
}

struct ImpossibleCase {
  const char* name;
  UnitInfoRec units;
  int kind;
  Real value;
  // The value is converted even when it is refused, neither clamped nor left in the user's unit:
  // -300 C gives 1.8 * -300 + 491.67 = -48.33 R together with the error.
  Real converted;
  // Zero marks a value that has to be accepted; the rows at exactly 0 K, 0 psia and -459.67 F put
  // the limit itself on the allowed side.
  int error;
};

// Kind 1 is judged in Rankine against 0 and kind -1 in Fahrenheit against -459.67. So -1 K as a
// relative temperature gives -1.8 - 459.67 = -461.47 F and is refused.
TEST_F(PropertyUnitsTest, ImpossibleEnglishValuesSetTheirError) {
  const ImpossibleCase cases[] = {
      {"-300 C is below absolute zero",
       {.Units = SI, .TUnits = CF},
       1,
       -300.0L,
       -48.33L,
       kErrNegativeTemperature},
      {"-1 R",
       {.Units = Eng, .TUnits = KR},
       1,
       -1.0L,
       -1.0L,
       kErrNegativeTemperature},
      {"0 K is allowed", {.Units = SI, .TUnits = KR}, 1, 0.0L, 0.0L, 0},
      {"relative -459.67 F is allowed",
       {.Units = Eng, .TUnits = CF},
       -1,
       -459.67L,
       -459.67L,
       0},
      {"relative -274 C",
       {.Units = SI, .TUnits = CF},
       -1,
       -274.0L,
       -461.2L,
       kErrNegativeTemperature},
      {"relative -1 K",
       {.Units = SI, .TUnits = KR},
       -1,
       -1.0L,
       -461.47L,
       kErrNegativeTemperature},
      {"negative kPa",
       {.Units = SI, .PUnits = kP},
       2,
       -1.0L,
       -0.145084L,
       kErrNegativePressure},
      {"zero psia is allowed", {.Units = Eng, .PUnits = kP}, 2, 0.0L, 0.0L, 0},
  };
  for (const ImpossibleCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().UnitInfo = c.units;
    G().ErrorNo = 0;
    // Filled with a marker so that the empty strings expected below prove that setting the error
    // cleared the old arguments.
    G().MessageArgs.fill("stale");
    Real v = c.value;
    ToEnglishUnits(c.kind, v, 0.0L);
    EXPECT_NEAR(v, c.converted, Tolerance(c.kind, v, c.converted));
    EXPECT_EQ(G().ErrorNo, c.error);
    // Nothing is asked of the message arguments when no error is set, so the marker may still be
    // there.
    if (c.error == 0) continue;
    for (const std::string& arg : G().MessageArgs) EXPECT_EQ(arg, "");
  }
}

// Only the error number is checked, not the converted values. The same signs that ToEnglishUnits
// refuses, a negative absolute temperature and a negative pressure, must pass silently on the way
// back. The body does not clear ErrorNo and so counts on starting from 0.
TEST_F(PropertyUnitsTest, FromEnglishNeverFails) {
  G().UnitInfo = {.Units = SI, .TUnits = KR, .PUnits = kP};
  Real t = -10.0L;
  FromEnglishUnits(1, t, 0.0L);
  Real p = -10.0L;
  FromEnglishUnits(2, p, 0.0L);
  EXPECT_EQ(G().ErrorNo, 0);
}

struct TextCase {
  const char* name;
  UnitInfoRec units;
  int kind;
  // The whole expected text; "" stands for a kind without a unit text, which is not the same as
  // the "-" of a dimensionless one.
  const char* text;
};

// A factor and a text are independent of each other: kinds 8 and 26 convert for English users but
// have no text, and kind 17 has a text but no factor. Negative kinds get no text, although the
// English pair accepts -1.
TEST_F(PropertyUnitsTest, NamesTheUnitOfEachKind) {
  // These shared records leave out the fields that do not matter to their rows; without Specific
  // the texts come out per mass, as in "kJ/kg".
  const UnitInfoRec si_kj{.Units = SI, .EUnits = kJoule};
  const UnitInfoRec si_j_molar{.Units = SI, .Specific = Molar, .EUnits = Joule};
  const UnitInfoRec eng{.Units = Eng};
  const UnitInfoRec eng_molar{.Units = Eng, .Specific = Molar};
  const TextCase cases[] = {
      {"Celsius", {.Units = SI, .TUnits = CF}, 1, "C"},
      {"Kelvin", {.Units = SI, .TUnits = KR}, 11, "K"},
      {"Fahrenheit", {.Units = Eng, .TUnits = CF}, 12, "F"},
      {"Rankine", {.Units = Eng, .TUnits = KR}, 1, "R"},
      {"kPa", {.Units = SI, .PUnits = kP}, 2, "kPa"},
      {"bar", {.Units = SI, .PUnits = baratm}, 2, "bar"},
      {"Pa", {.Units = SI, .PUnits = Pa}, 2, "Pa"},
      {"MPa", {.Units = SI, .PUnits = MPa}, 2, "MPa"},
      {"psia", {.Units = Eng, .PUnits = kP}, 2, "psia"},
      {"atm", {.Units = Eng, .PUnits = baratm}, 2, "atm"},
      {"English MPa shows atm", {.Units = Eng, .PUnits = MPa}, 2, "atm"},
      {"kJ/kg", si_kj, 3, "kJ/kg"},
      {"J/kmol", si_j_molar, 4, "J/kmol"},
      {"Btu/lb_m", eng, 3, "Btu/lb_m"},
      {"Btu/lbmol", eng_molar, 4, "Btu/lbmol"},
      {"kJ/kg-K", si_kj, 5, "kJ/kg-K"},
      {"J/kg-K", {.Units = SI, .EUnits = Joule}, 5, "J/kg-K"},
      {"J/kmol-K", si_j_molar, 5, "J/kmol-K"},
      {"Btu/lb_m-R", eng, 5, "Btu/lb_m-R"},
      {"Btu/lbmol-R", eng_molar, 5, "Btu/lbmol-R"},
      {"m^3/kg", si_kj, 6, "m^3/kg"},
      {"m^3/kmol", si_j_molar, 6, "m^3/kmol"},
      {"ft^3/lb_m", eng, 6, "ft^3/lb_m"},
      {"ft^3/lbmol", eng_molar, 6, "ft^3/lbmol"},
      {"dimensionless 7", eng, 7, "-"},
      {"dimensionless 13", si_kj, 13, "-"},
      {"dimensionless 14", eng, 14, "-"},
      {"dimensionless 103", si_kj, 103, "-"},
      {"kg/m-s", si_kj, 9, "kg/m-s"},
      {"lb_m/ft-hr", eng, 9, "lb_m/ft-hr"},
      {"W/m-K", si_kj, 10, "W/m-K"},
      {"Btu/hr-ft-R", eng, 10, "Btu/hr-ft-R"},
      {"kg/m^3", si_kj, 15, "kg/m^3"},
      {"kmol/m^3", si_j_molar, 15, "kmol/m^3"},
      {"lb_m/ft^3", eng, 15, "lb_m/ft^3"},
      {"lbmol/ft^3", eng_molar, 15, "lbmol/ft^3"},
      {"N/m", si_kj, 16, "N/m"},
      {"lb_f/ft", eng, 16, "lb_f/ft"},
      {"kg/kmol", si_kj, 17, "kg/kmol"},
      {"lb_m/lbmol", eng, 17, "lb_m/lbmol"},
      {"m/s", si_kj, 18, "m/s"},
      {"ft/s", eng, 18, "ft/s"},
      {"degrees", {.Units = Eng, .Trig = Degrees}, 19, "degrees"},
      {"radians", {.Units = SI, .Trig = Radians}, 19, "radians"},
      {"ohm-m", si_kj, 21, "ohm-m"},
      {"ohm-ft", eng, 21, "ohm-ft"},
      {"1/K", si_kj, 22, "1/K"},
      {"1/R", eng, 22, "1/R"},
      {"GPa", si_kj, 23, "GPa"},
      {"psia for modulus", eng, 23, "psia"},
      {"MPa for stress", si_kj, 24, "MPa"},
      {"ksi", eng, 24, "ksi"},
      {"W/m", si_kj, 25, "W/m"},
      {"Btu/hr-ft", eng, 25, "Btu/hr-ft"},
      {"percent", eng, 102, "%"},
      {"kind 0 has none", si_kj, 0, ""},
      {"specific heat has none", eng, 8, ""},
      {"kind 20 has none", si_kj, 20, ""},
      {"kind 26 has none", eng, 26, ""},
      {"negative kind has none", si_kj, -1, ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().UnitInfo = c.units;
    EXPECT_EQ(PropUnitsText(c.kind), c.text);
  }
}

// The parts come in a fixed order: system, temperature, pressure, energy for SI only, mass or
// molar, angle. UnitSystemText gets the record as an argument, so G().UnitInfo is not set here.
TEST_F(PropertyUnitsTest, DescribesAWholeUnitSystem) {
  struct SystemCase {
    const char* name;
    UnitInfoRec units;
    const char* text;
  };
  // Short rows also pin the defaults of the record: with only Units and PUnits given, "Eng F atm
  // mass deg" requires CF, Mass and Degrees for the fields left out.
  const SystemCase cases[] = {
      {"SI default",
       {.Units = SI,
        .Specific = Mass,
        .TUnits = CF,
        .PUnits = kP,
        .Trig = Degrees,
        .EUnits = kJoule},
       "SI C kPa kJ mass deg"},
      {"English default",
       {.Units = Eng,
        .Specific = Mass,
        .TUnits = CF,
        .PUnits = kP,
        .Trig = Degrees,
        .EUnits = kJoule},
       "Eng F psia mass deg"},
      {"English shows no energy unit",
       {.Units = Eng, .TUnits = CF, .PUnits = kP, .EUnits = Joule},
       "Eng F psia mass deg"},
      {"English MPa",
       {.Units = Eng,
        .Specific = Molar,
        .TUnits = KR,
        .PUnits = MPa,
        .Trig = Radians},
       "Eng R MPa molar rad"},
      {"English atm", {.Units = Eng, .PUnits = baratm}, "Eng F atm mass deg"},
      {"English Pa", {.Units = Eng, .PUnits = Pa}, "Eng F Pa mass deg"},
      {"SI joule",
       {.Units = SI,
        .Specific = Molar,
        .TUnits = KR,
        .PUnits = Pa,
        .Trig = Radians,
        .EUnits = Joule},
       "SI K Pa J molar rad"},
      {"SI bar",
       {.Units = SI, .PUnits = baratm, .EUnits = kJoule},
       "SI C bar kJ mass deg"},
      {"SI MPa",
       {.Units = SI, .PUnits = MPa, .EUnits = Joule},
       "SI C MPa J mass deg"},
  };
  for (const SystemCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnitSystemText(c.units), c.text);
  }
}

}  // namespace
}  // namespace kyv

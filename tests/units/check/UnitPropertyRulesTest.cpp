// UnitPropertyRulesTest.cpp - the unit rules of property-function calls:
// the result's units in each unit system, the arguments held against their
// input kinds, and the matching of call sites with property objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "CallRuleFixture.h"
#include "core/model/PropertyObject.h"
#include "core/model/SettingsArea.h"
#include "core/model/Tokens.h"

namespace kyv {
namespace KYV_TEST_UID {

// Factors of the shipped units table have 20 digits; a quotient of a few
// of them stays within a few roundings of Real.
constexpr Real kFactorTolerance = 16 * std::numeric_limits<Real>::epsilon();
// Exact by definition: Btu_IT/lbm = 2326 J/kg, Btu_IT/lbm-R = 4186.8
// J/kg-K (NIST SP 811, Appendix B); psi = lbf/in^2 from the exact pound,
// standard gravity and inch.
constexpr Real kBtuPerLbm = 2326.0L;
constexpr Real kBtuPerLbmR = 4186.8L;
constexpr Real kPsi = 0.45359237L * 9.80665L / (0.0254L * 0.0254L);

class UnitPropertyRules : public CallRuleTest {
 protected:
  // A property object of `token` with the input codes given, as the
  // compiler adds it to the equation.
  PropertyObjectRec& AddObject(std::int32_t token, VarTypeArray kinds,
                               std::int32_t n) {
    auto o = std::make_unique<PropertyObjectRec>();
    o->CodeCharNo = token;
    o->NIndVar = n;
    o->VarType = kinds;
    eqn().PropFuncs.push_back(std::move(o));
    return *eqn().PropFuncs.back();
  }

  void PushDesignator() { PushConstant(0.0L, "0"); }
};

// The pressure unit of a unit system, as a document's user would type it.
std::string PressureName(std::uint8_t system, std::uint8_t pressure) {
  if (system == Eng) return pressure == baratm ? "atm" : "psia";
  switch (pressure) {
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

struct ResultCase {
  const char* name;
  std::uint8_t system;
  std::uint8_t specific;
  std::uint8_t energy;
  std::uint8_t pressure;
  std::int32_t token;
  std::int32_t sub;  // 0: the token has none
  const char* units;
  Real factor;  // in base units (mol for amounts)
};

TEST_F(UnitPropertyRules, ResultUnitsFollowTheUnitSystem) {
  // kmol is 1000 mol, so kJ/kmol-K has the factor 1.
  const ResultCase cases[] = {
      {"Enthalpy SI kJ mass", SI, Mass, kJoule, kP, kTokEnthalpy, 0, "kJ/kg",
       1000.0L},
      {"Enthalpy English mass", Eng, Mass, kJoule, kP, kTokEnthalpy, 0,
       "Btu/lb_m", kBtuPerLbm},
      {"SpecHeat SI kJ mass", SI, Mass, kJoule, kP, kTokStateFunction, 1,
       "kJ/kg-K", 1000.0L},
      {"SpecHeat SI kJ molar", SI, Molar, kJoule, kP, kTokStateFunction, 1,
       "kJ/kmol-K", 1.0L},
      {"SpecHeat SI J mass", SI, Mass, Joule, kP, kTokStateFunction, 1,
       "J/kg-K", 1.0L},
      {"SpecHeat English", Eng, Mass, kJoule, kP, kTokStateFunction, 1,
       "Btu/lbm-R", kBtuPerLbmR},
      {"Pressure in kPa", SI, Mass, kJoule, kP, kTokPressure, 0, "kPa",
       1000.0L},
      {"Pressure in MPa", SI, Mass, kJoule, MPa, kTokPressure, 0, "MPa", 1e6L},
      {"Pressure in bar", SI, Mass, kJoule, baratm, kTokPressure, 0, "bar",
       1e5L},
      {"Pressure English", Eng, Mass, kJoule, kP, kTokPressure, 0, "psia",
       kPsi},
      {"Fugacity English atm", Eng, Mass, kJoule, baratm, kTokStateFunction, 10,
       "atm", 101325.0L},
      {"Viscosity SI", SI, Mass, kJoule, kP, kTokStateFunction, 2, "kg/m-s",
       1.0L},
      {"Density SI molar", SI, Molar, kJoule, kP, kTokVolume, kSubDensity,
       "kmol/m^3", 1000.0L},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    eqn().PropFuncs.clear();
    info().Units = c.system;
    info().Specific = c.specific;
    info().EUnits = c.energy;
    info().PUnits = c.pressure;
    info().TUnits = KR;
    AddObject(c.token, {1, 2, 0}, 2);
    if (c.sub != 0) PushConstant(c.sub, std::to_string(c.sub));
    Push("T", c.system == Eng ? "R" : "K", 300.0L);
    Push("P", PressureName(c.system, c.pressure), 100.0L);
    PushDesignator();
    ASSERT_EQ(Apply(c.token), UnitRuleOutcome::Continue);
    ASSERT_EQ(G().ErrorNo, 0) << G().ErrorText;
    EXPECT_EQ(s().SP, 1);
    EXPECT_EQ(s().Top().Units, c.units);
    EXPECT_TRUE(RelativelyNear(s().Top().Factor, c.factor, kFactorTolerance));
    EXPECT_EQ(s().Top().Value, 1.0L);
  }
}

TEST_F(UnitPropertyRules, ArgumentsAreHeldAgainstTheirInputKinds) {
  struct ArgumentCase {
    const char* name;
    const char* t_units;
    const char* p_units;
    const char* text;  // "" passes
  };
  // The document works in C and kPa.
  const ArgumentCase cases[] = {
      {"C and kPa", "C", "kPa", ""},
      {"K where C is expected",  // same factor and exponents, other scale
       "K", "kPa",
       "Enthalpy expects a temperature input with units of [C] but the "
       "units are [K]."},
      {"Pa where kPa is expected", "C", "Pa",
       "Enthalpy expects a pressure input with units of [kPa] but the units "
       "are [Pa]."},
      {"a length for the pressure", "C", "m",
       "Enthalpy expects a pressure input with units of [kPa] but the units "
       "are [m]."},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    eqn().PropFuncs.clear();
    info().Units = SI;
    info().TUnits = CF;
    info().PUnits = kP;
    s().HelpContext = 5;
    s().RelativeScaleSeen = "F";
    AddObject(kTokEnthalpy, {1, 2, 0}, 2);
    Push("T", c.t_units, 25.0L);
    Push("P", c.p_units, 101.3L);
    PushDesignator();
    Apply(kTokEnthalpy);
    EXPECT_EQ(G().ErrorNo, *c.text ? 100 : 0);
    EXPECT_EQ(ErrorText(), c.text);
    if (*c.text) {
      EXPECT_EQ(G().NextHelpContext, 5);
    }
    // A temperature input, checked last, clears the scale markers.
    if (!*c.text) {
      EXPECT_TRUE(s().RelativeScaleSeen.empty());
    }
  }
}

// An input whose name begins with a vowel takes "an".
TEST_F(UnitPropertyRules, ArgumentMessageTakesTheRightArticle) {
  info().Units = SI;
  info().TUnits = CF;
  info().PUnits = kP;
  AddObject(kTokEnthalpy, {2, 5, 0}, 2);
  Push("P", "kPa", 101.3L);
  Push("s", "m", 1.0L);
  PushDesignator();
  Apply(kTokEnthalpy);
  EXPECT_EQ(ErrorText().rfind("Enthalpy expects an Entropy input", 0), 0u)
      << ErrorText();
}

TEST_F(UnitPropertyRules, CheckUsesItsOwnUnitSystemAndPutsTheProgramsBack) {
  const UnitInfoRec program = SettingsState().UnitInfo;
  info().Units = Eng;
  AddObject(kTokPressure, {1, 6, 0}, 2);
  Push("T", "F", 70.0L);
  Push("v", "ft^3/lb_m", 13.0L);
  PushDesignator();
  Apply(kTokPressure);
  EXPECT_EQ(G().ErrorNo, 0) << G().ErrorText;
  EXPECT_EQ(s().Top().Units, "psia");
  EXPECT_EQ(SettingsState().UnitInfo, program);
}

TEST_F(UnitPropertyRules, EachCallSiteTakesItsOwnObject) {
  // Two Temperature calls with different inputs: h then T,P.
  AddObject(kTokTemperature, {3, 2, 0}, 2);
  AddObject(kTokTemperature, {2, 5, 0}, 2);
  info().Units = SI;
  info().EUnits = kJoule;
  info().PUnits = kP;
  info().TUnits = KR;
  Push("h", "kJ/kg", 100.0L);
  Push("P", "kPa", 100.0L);
  PushDesignator();
  Apply(kTokTemperature);
  ASSERT_EQ(G().ErrorNo, 0) << G().ErrorText;
  Push("P", "kPa", 100.0L);
  Push("s", "kJ/kg-K", 1.0L);
  PushDesignator();
  Apply(kTokTemperature);
  ASSERT_EQ(G().ErrorNo, 0) << G().ErrorText;
  EXPECT_EQ(s().SP, 2);
  EXPECT_LT(eqn().PropFuncs[0]->CodeCharNo, 0);
  EXPECT_LT(eqn().PropFuncs[1]->CodeCharNo, 0);
  // Temperature results set the scale markers.
  EXPECT_EQ(s().Top().Units, "K");
  EXPECT_EQ(s().AbsoluteScaleSeen, "K");
}

TEST_F(UnitPropertyRules, SubstanceConstantsKeepTheirValue) {
  info().Units = SI;
  AddObject(kTokSubstanceConstant, {0, 0, 0}, 0);
  PushConstant(1.0L, "1");  // MolarMass
  PushDesignator();
  ASSERT_EQ(Apply(kTokSubstanceConstant), UnitRuleOutcome::Continue);
  EXPECT_EQ(s().SP, 1);
  EXPECT_EQ(s().Top().Units, "kg/kmol");
  EXPECT_EQ(s().Top().Text, "MolarMass");
  EXPECT_EQ(s().Top().Value, 1.0L);
}

}  // namespace
}  // namespace kyv

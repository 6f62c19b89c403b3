// PropPlotUnitsTest.cpp - the property plots' unit labels with their
// digits in every unit setting, and the rounding of proposed values.
#include "plots/propplot/PropPlotUnits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CoreFixture.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks three helpers of the property plots with tables of cases. RoundPlotValue and
// DialogUnitLabel get what they need here through their arguments and run as plain tests. SUnits
// takes just a code and finds the unit settings in G().UnitInfo, so its test uses a fixture and
// writes those settings before the call. The volume labels that SUnits gives for code 6 are the
// same texts that DialogUnitLabel is then shown to turn into plain writing.
TEST(RoundPlotValue, CutsToShortDecimalsAndFivesAboveTwenty) {
  struct Case {
    Real x;
    Real expected;
  };
  // Small values are cut, not rounded: 5.678 gives 5.67. Above twenty the step is five: 20.5 goes
  // up to 25, yet 25.05 falls back to 25, so a slight excess does not reach the next step.
  const Case cases[] = {{0.8345L, 0.83L},  {5.678L, 5.67L}, {123.4L, 125.0L},
                        {120.0L, 120.0L},  {20.0L, 20.0L},  {20.5L, 25.0L},
                        {25.05L, 25.0L},   {-123.4L, -125.0L}, {0.0L, 0.0L},
                        {0.04567L, 0.045L}};
  // The results are short decimals, not exact in binary.
  constexpr Real kTol = 1e-15L;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    // EXPECT_NEAR works in double, hence the casts. From 8 upwards neighbouring doubles lie
    // farther apart than kTol, so results such as 25 and 125 must match exactly.
    EXPECT_NEAR(static_cast<double>(RoundPlotValue(2, c.x)),
                static_cast<double>(c.expected), static_cast<double>(kTol));
  }
}

class SUnitsTest : public CoreTest {};

TEST_F(SUnitsTest, LabelsAndDigitsOfEveryUnitSetting) {
  struct Case {
    const char* name;
    UnitSystem units;
    SpecificBasis basis;
    TemperatureUnits t;
    PressureUnits p;
    EnergyUnits e;
    // The sign matters for volume: 6 gives the label with plot codes, -6 the plain one. For
    // temperature, -1 gives the same label as 1.
    std::int32_t code;
    const char* label;
    std::int32_t digits;
  };
  // The degree sign is split from its letter because F and C are hex digits and would otherwise be
  // read as part of the \xB0 escape.
  const Case cases[] = {
      {"R", Eng, Mass, KR, kP, kJoule, 1, " [R]", 0},
      {"F", Eng, Mass, CF, kP, kJoule, 1, " [\xB0" "F]", 0},
      {"K", SI, Mass, KR, kP, kJoule, 1, " [K]", 0},
      {"C", SI, Mass, CF, kP, kJoule, 1, " [\xB0" "C]", 0},
      {"negative T", SI, Mass, KR, kP, kJoule, -1, " [K]", 0},
      {"psia", Eng, Mass, KR, kP, kJoule, 2, " [psia]", 1},
      {"atm", Eng, Mass, KR, baratm, kJoule, 2, " [atm]", 2},
      {"atm for any later unit", Eng, Mass, KR, MPa, kJoule, 2, " [atm]", 2},
      {"kPa", SI, Mass, KR, kP, kJoule, 2, " [kPa]", 0},
      {"bar", SI, Mass, KR, baratm, kJoule, 2, " [bar]", 2},
      {"Pa", SI, Mass, KR, Pa, kJoule, 2, " [Pa]", 0},
      {"MPa", SI, Mass, KR, MPa, kJoule, 2, " [MPa]", 3},
      {"h Eng molar", Eng, Molar, KR, kP, kJoule, 3, " [Btu/lbmol]", 0},
      {"h Eng mass", Eng, Mass, KR, kP, kJoule, 3, " [Btu/lbm]", 0},
      {"h kJ molar", SI, Molar, KR, kP, kJoule, 3, " [kJ/kmol]", 0},
      {"h J mass", SI, Mass, KR, kP, Joule, 3, " [J/kg]", 0},
      {"s Eng molar", Eng, Molar, KR, kP, kJoule, 5, " [Btu/lbmol-R]", 3},
      {"s Eng mass", Eng, Mass, KR, kP, kJoule, 5, " [Btu/lbm-R]", 3},
      {"s kJ mass", SI, Mass, KR, kP, kJoule, 5, " [kJ/kg-K]", 3},
      {"s J molar", SI, Molar, KR, kP, Joule, 5, " [J/kmol-K]", 0},
      {"v Eng molar", Eng, Molar, KR, kP, kJoule, 6, " [ft\\u3\\/lbmol]", 3},
      {"v Eng mass", Eng, Mass, KR, kP, kJoule, 6, " [ft\\u3\\/lb\\dm\\]", 3},
      {"v SI molar", SI, Molar, KR, kP, kJoule, 6, " [m\\u3\\/kmol]", 3},
      {"v SI mass", SI, Mass, KR, kP, kJoule, 6, " [m\\u3\\/kg]", 3},
      {"plain v Eng molar", Eng, Molar, KR, kP, kJoule, -6, " [ft3/lbmol]", 3},
      {"plain v Eng mass", Eng, Mass, KR, kP, kJoule, -6, " [ft3/lbm]", 3},
      {"plain v SI molar", SI, Molar, KR, kP, kJoule, -6, " [m3/kmol]", 3},
      {"plain v SI mass", SI, Mass, KR, kP, kJoule, -6, " [m3/kg]", 3},
      {"quality", SI, Mass, KR, kP, kJoule, 7, "", kKeepDigits},
      {"humidity ratio", Eng, Mass, KR, kP, kJoule, 13, "", 4},
      {"relative humidity", SI, Mass, KR, kP, kJoule, 14, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are shared state, so each case writes all five fields and inherits nothing from
    // the case before it.
    UnitInfoRec& u = G().UnitInfo;
    u.Units = c.units;
    u.Specific = c.basis;
    u.TUnits = c.t;
    u.PUnits = c.p;
    u.EUnits = c.e;
    const PropPlotUnit unit = SUnits(c.code);
    EXPECT_EQ(unit.Label, c.label);
    EXPECT_EQ(unit.Digits, c.digits);
  }
}

TEST(DialogUnitLabel, WritesTheVolumeCodesPlainly) {
  EXPECT_EQ(DialogUnitLabel(" [m\\u3\\/kg]"), " [m^3/kg]");
  EXPECT_EQ(DialogUnitLabel(" [ft\\u3\\/lb\\dm\\]"), " [ft^3/lbm]");
  EXPECT_EQ(DialogUnitLabel(" [kPa]"), " [kPa]");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

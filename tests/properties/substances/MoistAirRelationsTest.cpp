// MoistAirRelationsTest.cpp - the psychrometric relations against the
// IAPWS reference values of data/MoistAirSaturation.csv, the reference
// states of the enthalpies, the identities of saturated air, and where the
// relations turn to a steam object.
#include "properties/substances/MoistAirRelations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CsvRows.h"
#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/steam/SteamNBS.h"
#include "properties/steam/SteamState.h"

namespace kyv {
namespace KYV_TEST_UID {

struct SaturationRow {
  Real T = 0;        // [K]
  Real p_ws = 0;     // [kPa]
  Real h_g = -1;     // [kJ/kg], -1 where the file gives none
};

std::vector<SaturationRow> SaturationRows() {
  std::vector<SaturationRow> rows;
  for (const auto& f : CsvRows(KYV_TEST_DATA_DIR "/MoistAirSaturation.csv")) {
    SaturationRow r;
    r.T = std::stold(f.at(0));
    r.p_ws = std::stold(f.at(1));
    if (f.size() > 2 && !f[2].empty()) r.h_g = std::stold(f[2]);
    rows.push_back(r);
  }
  return rows;
}

int steam_objects_made = 0;

std::unique_ptr<PropertyObjectRec> CountedSteam() {
  ++steam_objects_made;
  return std::make_unique<SteamNBS>();
}

class MoistAirRelationsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    SetPropertyConversion(true);
  }
  void TearDown() override {
    SetPropertyConversion(false);
    PropertyTest::TearDown();
  }

  static bool HasWarningText(const std::string& part) {
    for (const std::string& w : G().WarningList)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(MoistAirRelationsTest, SaturationPressureMeetsIapws) {
  const std::vector<SaturationRow> rows = SaturationRows();
  ASSERT_EQ(rows.size(), 20u);
  for (const SaturationRow& r : rows) {
    SCOPED_TRACE(static_cast<double>(r.T));
    // The correlations hold IAPWS-95 to 0.1 % over water and the
    // sublimation line to 0.5 % over ice.
    const Real tolerance = r.T >= 273.16L ? 0.001L : 0.005L;
    EXPECT_NEAR(SatPressure(r.T), r.p_ws, tolerance * r.p_ws);
    EXPECT_NEAR(SatTemperature(300.0L, r.p_ws), r.T, 0.05L);
    EXPECT_FALSE(HasError());
  }
}

TEST_F(MoistAirRelationsTest, VapourEnthalpyMeetsIapws) {
  for (const SaturationRow& r : SaturationRows()) {
    if (r.h_g < 0) continue;
    SCOPED_TRACE(static_cast<double>(r.T));
    Real p_ws = 0;
    // The vapour enthalpy is that of the ideal gas, which the file gives
    // at 0.01 kPa. The references differ by 0.04 kJ/kg (liquid at 0 C or
    // at the triple point).
    EXPECT_NEAR(SatVapour(r.T, p_ws), r.h_g, 1.0L);
    EXPECT_NEAR(p_ws, SatPressure(r.T), 1e-12L);
  }
}

TEST_F(MoistAirRelationsTest, WaterFormulaFromTheIcePoint) {
  // At 0 C the water formula gives 0.611213 kPa and the ice formula
  // 0.611154 kPa (Hyland and Wexler 1983); 273.15 K takes the water one.
  EXPECT_NEAR(SatPressure(273.15L), 0.611213L, 0.00002L);
  EXPECT_LT(SatPressure(273.14L), SatPressure(273.15L));
}

TEST_F(MoistAirRelationsTest, DryAirEnthalpyIsZeroAtTheReference) {
  struct Case {
    UnitSystem units;
    TemperatureUnits t_units;
    Real T;  // 0 C or 0 F in that scale
  } const cases[] = {
      {SI, CF, 0.0L}, {SI, KR, 273.15L}, {Eng, CF, 0.0L}, {Eng, KR, 459.67L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.units) * 10 + c.t_units);
    G().UnitInfo.Units = c.units;
    G().UnitInfo.TUnits = c.t_units;
    EXPECT_NEAR(DryAirEnthalpy(c.T), 0.0L, 1e-6L);
  }
}

TEST_F(MoistAirRelationsTest, DryAirEnthalpyFollowsItsHeatCapacity) {
  // The ideal-gas cp of dry air from 0 to 25 C is 1.004 kJ/kg-K, and
  // from 0 to 100 F 0.240 Btu/lb-F (air tables, e.g. Cengel, Table A-2).
  EXPECT_NEAR(DryAirEnthalpy(298.15L), 1.004L * 25.0L, 0.02L);
  G().UnitInfo.EUnits = Joule;
  EXPECT_NEAR(DryAirEnthalpy(298.15L), 1004.0L * 25.0L, 20.0L);
  G().UnitInfo.Units = Eng;
  G().UnitInfo.TUnits = CF;
  EXPECT_NEAR(DryAirEnthalpy(100.0L), 0.240L * 100.0L, 0.05L);
}

TEST_F(MoistAirRelationsTest, WaterEnthalpyAroundTheIcePoint) {
  // Ice at the ice point lies the heat of fusion, 333.38 kJ/kg, below
  // liquid water; liquid gains 4.18689213 kJ/kg per kelvin.
  EXPECT_NEAR(WaterEnthalpy(273.15L), -333.38L, 1e-9L);
  EXPECT_NEAR(WaterEnthalpy(273.16L), 0.0418689213L, 1e-9L);
  G().UnitInfo.Specific = Molar;
  EXPECT_NEAR(WaterEnthalpy(273.15L), -333.38L * kWaterMolarMass, 1e-6L);
}

TEST_F(MoistAirRelationsTest, SteamOnlyOutsideTheCorrelations) {
  RegisterPropertyClass(26, CountedSteam);
  struct Case {
    Real T;             // [K]
    int steam_objects;  // created for one water enthalpy
  } const cases[] = {
      {233.15L, 0}, {273.15L, 0}, {300.0L, 0}, {373.0L, 0}, {380.0L, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.T));
    steam_objects_made = 0;
    WaterEnthalpy(c.T);
    EXPECT_EQ(steam_objects_made, c.steam_objects);
    EXPECT_FALSE(HasError());
  }
  // At 380 K steam answers, so the correlation's warning stays away; the
  // saturated liquid there holds 448.09 kJ/kg (IAPWS-95).
  EXPECT_NEAR(WaterEnthalpy(380.0L), 448.09L, 1.0L);
  EXPECT_FALSE(HasWarningText("accurate for temperatures up to"));
}

TEST_F(MoistAirRelationsTest, WarnsBelowTheValidatedRange) {
  Real p_ws = 0;
  SatVapour(190.0L, p_ws);
  EXPECT_TRUE(G().WarningList.empty());
  SatVapour(185.0L, p_ws);
  EXPECT_TRUE(HasWarningText("requested is 185"));
}

TEST_F(MoistAirRelationsTest, VapourEntropyMeetsIapws) {
  // IAPWS-95 through python3-iapws 1.5.2: IAPWS95(T, P).s.
  struct Case {
    Real T, p_w, s;  // [K], [kPa], [kJ/kg-K]
  } const cases[] = {{300.0L, 1.0L, 9.10367940L},
                     {320.0L, 5.0L, 8.47893986L},
                     {350.0L, 20.0L, 8.00290804L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.T));
    EXPECT_NEAR(VapourEntropy(c.p_w, c.T), c.s, 0.003L);
    EXPECT_FALSE(HasError());
  }
}

TEST_F(MoistAirRelationsTest, SaturatedAirIdentities) {
  struct Case {
    Real T, P, phi;  // [K], [kPa], [-]
  } const cases[] = {{263.15L, 101.325L, 1.0L},
                     {293.15L, 101.325L, 0.5L},
                     {313.15L, 80.0L, 0.1L},
                     {333.15L, 120.0L, 0.9L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.T));
    const Real p_ws = SatPressure(c.T);
    const Real W_s = SatHumRat(c.T, c.P);
    // W = 0.62198 p_w / (P - p_w) with p_w = phi p_ws.
    EXPECT_NEAR(W_s, 0.62198L * p_ws / (c.P - p_ws), 1e-12L);
    // With its wet bulb equal to its dry bulb air is saturated.
    EXPECT_NEAR(WetBulbHumRat(c.P, c.T, c.T), W_s, 1e-12L);
    const Real p_w = c.phi * p_ws;
    const Real W = 0.62198L * p_w / (c.P - p_w);
    EXPECT_NEAR(TempFromWAndRelHum(W, c.phi, c.P), c.T, 1e-3L);
    EXPECT_FALSE(HasError());
  }
}

TEST_F(MoistAirRelationsTest, WetBulbBelowDryBulbMeansDrierAir) {
  // Air at 30 C with a 20 C wet bulb at 101.325 kPa holds 0.0105 kg/kg
  // by ASHRAE's wet-bulb equation, W = ((2501 - 2.326 B) W_s* - 1.006
  // (T - B)) / (2501 + 1.86 T - 4.186 B) with W_s* = 0.014696.
  const Real W = WetBulbHumRat(101.325L, 293.15L, 303.15L);
  EXPECT_NEAR(W, 0.0105L, 0.0002L);
}

TEST_F(MoistAirRelationsTest, SatTemperatureWithoutSlopeFails) {
  // Far above the critical point the water formula underflows to 0, so
  // the first two residuals are equal: no secant step, error 210 and a
  // finite result.
  const Real T = SatTemperature(1e6L, 100.0L);
  EXPECT_TRUE(IsError(210));
  EXPECT_TRUE(std::isfinite(T));
}

TEST_F(MoistAirRelationsTest, SatTemperatureSwingingAtTheIcePoint) {
  // The ice formula at 273.15 K lies a shade below the water formula
  // there; a pressure between the two has no root, and the secant swings
  // across the switch until its points are the same to 0.01 K.
  const Real p_ice = SatPressure(273.15L - 1e-9L);
  const Real p_water = SatPressure(273.15L);
  ASSERT_NE(p_ice, p_water);
  const Real T = SatTemperature(280.0L, (p_ice + p_water) / 2.0L);
  EXPECT_FALSE(HasError());
  EXPECT_NEAR(T, 273.15L, 0.01L);
}

}  // namespace
}  // namespace kyv

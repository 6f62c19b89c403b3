// MoistAirTest.cpp - the moist-air property object: its values against
// the IAPWS humid-air reference states of data/MoistAirStates.csv, round
// trips through every input combination in each unit system, its errors,
// and the chart data.
#include "properties/substances/MoistAir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/PropertyUnits.h"
#include "CsvRows.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/substances/MoistAirRelations.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kAirH2O = 2;
using Op = Real (PropertyObject::*)(const PropInfoItems&);

struct ReferenceState {
  Real T, P, phi, W, h, v, D, cp, mu, k;
};

std::vector<ReferenceState> ReferenceStates() {
  std::vector<ReferenceState> rows;
  for (const auto& f : CsvRows(KYV_TEST_DATA_DIR "/MoistAirStates.csv")) {
    Real v[10];
    for (int i = 0; i < 10; ++i) v[i] = std::stold(f.at(i));
    rows.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                    v[9]});
  }
  return rows;
}

class MoistAirTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    MakeAir();
  }

  void MakeAir() {
    std::unique_ptr<PropertyObject> o = CreatePropertyObject(kAirH2O);
    ASSERT_NE(o, nullptr);
    air_.reset(dynamic_cast<PSYCH*>(o.release()));
    ASSERT_NE(air_, nullptr);
  }

  Real Of(Op op, std::initializer_list<std::int32_t> codes,
          std::initializer_list<Real> values) {
    return Call(*air_, op, codes, values);
  }

  std::unique_ptr<PSYCH> air_;
};

TEST_F(MoistAirTest, MeetsIapwsHumidAir) {
  const std::vector<ReferenceState> rows = ReferenceStates();
  ASSERT_EQ(rows.size(), 63u);
  for (const ReferenceState& r : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "T " << static_cast<double>(r.T) << " P "
                 << static_cast<double>(r.P) << " phi "
                 << static_cast<double>(r.phi));
    auto at = [&](Op op) {
      return Of(op, {kInT, kInP, kInRelHum}, {r.T, r.P, r.phi});
    };
    // A saturated input is taken as 99.9 %.
    const Real W_expected = r.phi == 1.0L
                                ? 0.62198L * 0.999L * r.W /
                                      (0.62198L + r.W * (1.0L - 0.999L))
                                : r.W;
    EXPECT_NEAR(at(&PropertyObject::AbsHum), W_expected, 0.005L * r.W);
    EXPECT_NEAR(at(&PropertyObject::Volume), r.v, 0.002L * r.v);
    EXPECT_NEAR(at(&PropertyObject::DewPoint), r.D, 0.05L);
    // Both sides take W without an enhancement factor, per kg of dry air,
    // from dry air and liquid water at 0 C. What is left is the vapour's
    // enthalpy: ours is the ideal gas's; the reference's vapour at its
    // partial pressure lies below that by its real-gas departure, at
    // saturation 2.9 kJ/kg at 50 C and 4.1 kJ/kg at 60 C (steam-table h_g
    // 2591.3 and 2608.8 kJ/kg against our 2594.2 and 2612.9). Times
    // W that reaches 0.8 kJ/kg for saturated air at 60 C and 80 kPa.
    const Real h_tol = r.W < 0.1L ? 0.3L : 0.3L + 4.1L * r.W;
    EXPECT_NEAR(at(&PropertyObject::Enthalpy), r.h, h_tol);
    // That departure also raises the reference's cp, by up to 1.5 % above
    // W = 0.1.
    if (r.W < 0.1L) {
      EXPECT_NEAR(at(&PropertyObject::SpecHeat), r.cp, 0.01L * r.cp);
    }
    // At saturation the reference's vapour falls on the liquid side; from
    // 50 C the mixing rule leaves Wilke's by up to 5 % in viscosity.
    if (r.phi < 1.0L && r.T < 320.0L) {
      EXPECT_NEAR(at(&PropertyObject::Viscosity), r.mu, 0.03L * r.mu);
      EXPECT_NEAR(at(&PropertyObject::Conductivity), r.k, 0.03L * r.k);
    }
    EXPECT_FALSE(HasError()) << ErrorNumber();
    ClearError();
  }
}

struct UnitCase {
  const char* name;
  std::uint8_t units, t_units, p_units, e_units, basis;
};

// Every accepted input combination gives back the state it came from.
TEST_F(MoistAirTest, RoundTripsInEveryUnitSystem) {
  const UnitCase units[] = {
      {"SI K kPa kJ", SI, KR, kP, kJoule, Mass},
      {"SI C kPa J", SI, CF, kP, Joule, Mass},
      {"SI K kPa kJ molar", SI, KR, kP, kJoule, Molar},
      {"English F psia", Eng, CF, kP, Joule, Mass},
      {"English R psia molar", Eng, KR, kP, Joule, Molar}};
  struct State {
    Real T_K, P_kpa, phi;
  } const states[] = {
      {293.15L, 101.325L, 0.5L}, {308.15L, 90.0L, 0.3L},
      {278.15L, 110.0L, 0.8L}, {323.15L, 101.325L, 0.2L}};
  for (const UnitCase& u : units) {
    UnitInfoRec& info = G().UnitInfo;
    info.Units = u.units;
    info.TUnits = u.t_units;
    info.PUnits = u.p_units;
    info.EUnits = u.e_units;
    info.Specific = u.basis;
    MakeAir();
    for (const State& st : states) {
      SCOPED_TRACE(::testing::Message()
                   << u.name << ", T " << static_cast<double>(st.T_K)
                   << " K, phi " << static_cast<double>(st.phi));
      SetPropertyConversion(true);
      Real T = st.T_K, P = st.P_kpa;
      FromSIUnits(1, T);
      FromSIUnits(2, P);
      const Real phi = st.phi;
      const Real kelvin = T - [&] {
        Real t = st.T_K - 1.0L;
        FromSIUnits(1, t);
        return t;
      }();  // one kelvin in the user's unit
      auto tpr = [&](Op op) {
        return Of(op, {kInT, kInP, kInRelHum}, {T, P, phi});
      };
      const Real h = tpr(&PropertyObject::Enthalpy);
      const Real v = tpr(&PropertyObject::Volume);
      const Real W = tpr(&PropertyObject::AbsHum);
      const Real B = tpr(&PropertyObject::WetBulb);
      const Real D = tpr(&PropertyObject::DewPoint);
      ASSERT_FALSE(HasError()) << ErrorNumber();
      EXPECT_LT(D, B);
      EXPECT_LT(B, T);
      // Temperature from each combination.
      struct Back {
        Op op;
        std::int32_t c1, c2, c3;
        Real x1, x2, x3, expected, tol;
        const char* what;
      } const backs[] = {
          {&PropertyObject::Temperature, kInH, kInP, kInRelHum, h, P, phi, T,
           1e-4L * kelvin, "T(h,P,R)"},
          {&PropertyObject::Temperature, kInH, kInP, kInHumRat, h, P, W, T,
           0.01L * kelvin, "T(h,P,W)"},
          {&PropertyObject::Temperature, kInV, kInP, kInRelHum, v, P, phi, T,
           0.05L * kelvin, "T(v,P,R)"},
          {&PropertyObject::Temperature, kInV, kInP, kInHumRat, v, P, W, T,
           0.05L * kelvin, "T(v,P,W)"},
          {&PropertyObject::Temperature, kInWetBulb, kInP, kInHumRat, B, P,
           W, T, 0.05L * kelvin, "T(B,P,W)"},
          {&PropertyObject::Temperature, kInWetBulb, kInP, kInRelHum, B, P,
           phi, T, 0.05L * kelvin, "T(B,P,R)"},
          {&PropertyObject::AbsHum, kInT, kInP, kInWetBulb, T, P, B, W,
           2e-4L * W, "W(T,P,B)"},
          {&PropertyObject::AbsHum, kInT, kInP, kInDewPoint, T, P, D, W,
           2e-3L * W, "W(T,P,D)"},
          {&PropertyObject::AbsHum, kInT, kInP, kInH, T, P, h, W, 1e-6L * W,
           "W(T,P,h)"},
          {&PropertyObject::AbsHum, kInT, kInP, kInV, T, P, v, W, 0.01L * W,
           "W(T,P,v)"},
          {&PropertyObject::AbsHum, kInH, kInP, kInRelHum, h, P, phi, W,
           1e-4L * W, "W(h,P,R)"},
          {&PropertyObject::RelHum, kInT, kInP, kInHumRat, T, P, W, phi,
           1e-6L, "R(T,P,W)"},
          {&PropertyObject::RelHum, kInT, kInP, kInWetBulb, T, P, B, phi,
           1e-3L, "R(T,P,B)"},
          {&PropertyObject::RelHum, kInT, kInP, kInDewPoint, T, P, D, phi,
           2e-3L, "R(T,P,D)"},
          {&PropertyObject::RelHum, kInT, kInP, kInH, T, P, h, phi, 1e-5L,
           "R(T,P,h)"},
          {&PropertyObject::RelHum, kInH, kInP, kInHumRat, h, P, W, phi,
           1e-4L, "R(h,P,W)"},
          {&PropertyObject::WetBulb, kInT, kInP, kInHumRat, T, P, W, B,
           1e-3L * kelvin, "B(T,P,W)"},
          {&PropertyObject::WetBulb, kInH, kInP, kInHumRat, h, P, W, B,
           0.01L * kelvin, "B(h,P,W)"},
          {&PropertyObject::DewPoint, kInT, kInP, kInHumRat, T, P, W, D,
           1e-3L * kelvin, "D(T,P,W)"},
          {&PropertyObject::Enthalpy, kInT, kInP, kInWetBulb, T, P, B, h,
           1e-3L * std::fabs(h) + 1e-3L, "h(T,P,B)"},
          {&PropertyObject::Enthalpy, kInV, kInP, kInHumRat, v, P, W, h,
           1e-3L * std::fabs(h) + 0.05L, "h(v,P,W)"},
      };
      for (const Back& b : backs) {
        SCOPED_TRACE(b.what);
        const Real got = Of(b.op, {b.c1, b.c2, b.c3}, {b.x1, b.x2, b.x3});
        EXPECT_NEAR(got, b.expected, b.tol);
        EXPECT_FALSE(HasError()) << ErrorNumber();
        ClearError();
      }
    }
  }
}

TEST_F(MoistAirTest, ErrorsOfEachOperation) {
  const Real T = 303.15L, P = 101.325L;
  struct Case {
    const char* what;
    Op op;
    std::vector<std::int32_t> codes;
    std::vector<Real> values;
    int error;
    Real result;  // NaN: any
  } const cases[] = {
      // Two inputs only: each operation's own error.
      {"AbsHum, two inputs", &PropertyObject::AbsHum, {kInT, kInP}, {T, P},
       123, -1.0L},
      {"RelHum, two inputs", &PropertyObject::RelHum, {kInT, kInP}, {T, P},
       124, -99.0L},
      {"DewPoint, two inputs", &PropertyObject::DewPoint, {kInT, kInP},
       {T, P}, 125, -99.0L},
      {"WetBulb, two inputs", &PropertyObject::WetBulb, {kInT, kInP}, {T, P},
       126, -99.0L},
      {"Enthalpy, two inputs", &PropertyObject::Enthalpy, {kInT, kInP},
       {T, P}, 127, 1.0L},
      {"Temperature, two inputs", &PropertyObject::Temperature,
       {kInH, kInP}, {50.0L, P}, 129, -99.0L},
      {"IntEnergy, two inputs", &PropertyObject::IntEnergy, {kInT, kInP},
       {T, P}, 131, -99.0L},
      // The resolution-based ones.
      {"Entropy, two inputs", &PropertyObject::Entropy, {kInT, kInP},
       {T, P}, 133, -99.0L},
      {"Viscosity, two inputs", &PropertyObject::Viscosity, {kInT, kInP},
       {T, P}, 133, -99.0L},
      {"Conductivity, two inputs", &PropertyObject::Conductivity,
       {kInT, kInP}, {T, P}, 133, -1.0L},
      {"SpecHeat, two inputs", &PropertyObject::SpecHeat, {kInT, kInP},
       {T, P}, 133, -999.0L},
      {"CVF, two inputs", &PropertyObject::CVF, {kInT, kInP}, {T, P}, 133,
       -999.0L},
      {"Volume, two inputs", &PropertyObject::Volume, {kInT, kInP}, {T, P},
       133, NAN},
      {"RelHum given R", &PropertyObject::RelHum, {kInT, kInP, kInRelHum},
       {T, P, 0.5L}, 203, -99.0L},
      {"Pressure", &PropertyObject::Pressure, {kInT, kInH, kInRelHum},
       {T, 50.0L, 0.5L}, 134, -1.0L},
      {"SoundSpeed", &PropertyObject::SoundSpeed, {kInT, kInP, kInRelHum},
       {T, P, 0.5L}, 134, -999.0L},
      {"phi 1.5", &PropertyObject::Enthalpy, {kInT, kInP, kInRelHum},
       {T, P, 1.5L}, 128, 1.0L},
      {"W below 0", &PropertyObject::Enthalpy, {kInT, kInP, kInHumRat},
       {T, P, -0.01L}, 135, 1.0L},
      // At 80 C the vapour of saturated air exceeds 40 kPa.
      {"p_w above P", &PropertyObject::Enthalpy, {kInT, kInP, kInRelHum},
       {353.15L, 40.0L, 1.0L}, 132, 1.0L},
      // h given and phi out of range: the range error stays, no value.
      {"h with phi 1.5", &PropertyObject::Volume, {kInH, kInP, kInRelHum},
       {50.0L, P, 1.5L}, 128, NAN},
      {"h with W below 0", &PropertyObject::Entropy, {kInH, kInP, kInHumRat},
       {50.0L, P, -0.01L}, 135, -99.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    air_->NIndVar = static_cast<std::int32_t>(c.codes.size());
    air_->VarType = {};
    PropInfoItems v{};
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      air_->VarType[i] = c.codes[i];
      v[i] = c.values[i];
    }
    SetPropertyConversion(true);
    const Real r = ((*air_).*(c.op))(v);
    EXPECT_TRUE(IsError(c.error)) << ErrorNumber();
    if (!std::isnan(c.result)) {
      EXPECT_EQ(r, c.result);
    }
    ClearError();
  }
}

TEST_F(MoistAirTest, FixedAnswers) {
  EXPECT_EQ(air_->MolarMass(), 28.967L);
  EXPECT_TRUE(IsError(337));
  ClearError();
  EXPECT_EQ(air_->isIdealGas(), 1.0L);
  // 8.31441 kJ/kmol-K over 28.9669 kg/kmol, the gas constant of dry air,
  // enters the internal energy: u = h - P/(P - p_w) R T, here with W = 0.
  const Real u =
      Of(&PropertyObject::IntEnergy, {kInT, kInP, kInHumRat},
         {300.0L, 100.0L, 0.0L});
  const Real h = Of(&PropertyObject::Enthalpy, {kInT, kInP, kInHumRat},
                    {300.0L, 100.0L, 0.0L});
  EXPECT_NEAR(h - u, 8.31441L / 28.9669L * 300.0L, 1e-9L);
  EXPECT_FALSE(HasError());
}

TEST_F(MoistAirTest, PsychrometricEdges) {
  const Real T = 303.15L, P = 101.325L;
  // Saturated air is taken as 99.9 %.
  const Real W1 = Of(&PropertyObject::AbsHum, {kInT, kInP, kInRelHum},
                     {T, P, 1.0L});
  const Real p_ws = SatPressure(T);
  EXPECT_NEAR(W1, 0.62198L * 0.999L * p_ws / (P - 0.999L * p_ws), 1e-12L);
  EXPECT_LT(W1, SatHumRat(T, P));
  // The wet bulb never exceeds the dry bulb, even of saturated air.
  const Real B = Of(&PropertyObject::WetBulb, {kInT, kInP, kInRelHum},
                    {T, P, 1.0L});
  EXPECT_LE(B, T);
  EXPECT_NEAR(B, T, 0.01L);
  // Dry air: s is that of air alone at T and P.
  const Real s = Of(&PropertyObject::Entropy, {kInT, kInP, kInRelHum},
                    {T, P, 0.0L});
  Air dry;
  SetPropertyConversion(true);
  dry.NIndVar = 2;
  dry.VarType = {kInT, kInP, 0};
  EXPECT_NEAR(s, dry.Entropy({T, P, 0.0L}), 1e-12L);
  EXPECT_FALSE(HasError());
  // Below 190 K the warning names the temperature.
  Of(&PropertyObject::Enthalpy, {kInT, kInP, kInHumRat},
     {185.0L, P, 0.0L});
  bool warned = false;
  for (const std::string& w : G().WarningList)
    warned = warned || w.find("requested is 185") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(MoistAirTest, InputCodesRestoredOnEveryPath) {
  struct Case {
    const char* what;
    Op op;
    VarTypeArray codes;
    PropInfoItems values;
  } const cases[] = {
      {"wet bulb", &PropertyObject::WetBulb, {kInT, kInP, kInH},
       {303.15L, 101.325L, 50.0L}},
      {"wet bulb failing", &PropertyObject::WetBulb,
       {kInT, kInP, kInRelHum}, {353.15L, 40.0L, 1.0L}},
      {"cp from phi", &PropertyObject::SpecHeat,
       {kInT, kInP, kInRelHum}, {303.15L, 101.325L, 0.5L}},
      {"cv from h", &PropertyObject::CVF, {kInH, kInP, kInRelHum},
       {50.0L, 101.325L, 0.5L}},
      {"T from v failing", &PropertyObject::Temperature,
       {kInV, kInP, kInHumRat}, {-5.0L, 101.325L, 0.01L}},
      {"T from B", &PropertyObject::Temperature,
       {kInWetBulb, kInP, kInRelHum}, {293.15L, 101.325L, 0.5L}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    air_->NIndVar = 3;
    air_->VarType = c.codes;
    SetPropertyConversion(true);
    ((*air_).*(c.op))(c.values);
    EXPECT_EQ(air_->VarType, c.codes);
    EXPECT_EQ(air_->NIndVar, 3);
    ClearError();
  }
}

TEST_F(MoistAirTest, ChartData) {
  struct Case {
    std::uint8_t units, t_units;
    Real first_line, t_high;  // in the user's temperature unit
  } const cases[] = {{SI, KR, 283.15L, 313.15L},
                     {SI, CF, 10.0L, 40.0L},
                     {Eng, CF, 40.0L, 100.0L},
                     {Eng, KR, 499.67L, 559.67L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.units * 2 + c.t_units));
    G().UnitInfo.Units = c.units;
    G().UnitInfo.TUnits = c.t_units;
    MakeAir();
    InfoArray info{};
    std::int32_t ncode = 0, n = 0;
    XYArrayPtr x, y;
    air_->Plots(50, ncode, info, n, x, y);
    EXPECT_EQ(ncode, 6);
    EXPECT_NEAR(info[1], c.first_line, 1e-3L);
    EXPECT_NEAR(info[9], c.t_high, 1e-3L);
    EXPECT_EQ(air_->VarType, (VarTypeArray{kInT, kInRelHum, kInP}));
    air_->Plots(1, ncode, info, n, x, y);
    EXPECT_EQ(ncode, 2);
  }
  UseKelvinKJ();
  MakeAir();
  InfoArray info{};
  std::int32_t ncode = 0, n = 0;
  XYArrayPtr x, y;
  air_->Plots(50, ncode, info, n, x, y);
  air_->Plots(51, ncode, info, n, x, y);
  ASSERT_EQ(n, 19);
  ASSERT_TRUE(x && y);
  EXPECT_NEAR((*x)[0], 273.15L, 1e-9L);
  EXPECT_NEAR((*x)[18], 313.15L, 1e-9L);
  // Saturated air at 40 C and 101.3 kPa holds about 0.049 kg/kg.
  EXPECT_NEAR((*y)[18], 0.049L, 0.001L);
  // The wet-bulb line through 20 C.
  info[ncode] = 293.15L;
  air_->Plots(53, ncode, info, n, x, y);
  ASSERT_GT(n, 1);
  EXPECT_LE(n, 12);
  EXPECT_NEAR((*x)[0], 293.15L, 1e-9L);
  for (std::int32_t i = 1; i < n; ++i) EXPECT_GE((*x)[i], (*x)[i - 1] - 1e-6L);
  EXPECT_FALSE(HasError());
  // A chart pressure below the saturation pressure at its top: refused.
  info[10] = 5.0L;
  air_->Plots(1, ncode, info, n, x, y);
  EXPECT_EQ(ncode, -1);
}

// Near 0 C the balance jumps where the wetted surface freezes, and the
// secant stalls on the jump. Reference: the same balance solved by brentq
// in python3 with IAPWS saturation and sublimation pressures, ideal-gas
// enthalpies (1.006, 1.86, 2501 kJ/kg) and ice at -333.4 + 2.1 t kJ/kg.
TEST_F(MoistAirTest, WetBulbOnIceBelowTheJump) {
  const struct {
    Real T, P, phi, B;
  } cases[] = {
      {280.15L, 80.0L, 0.2L, 272.156L},
      {276.15L, 101.325L, 0.3L, 271.124L},
      {300.0L, 101.325L, 0.5L, 292.560L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.T << " K, " << c.P << " kPa");
    const Real B = Of(&PropertyObject::WetBulb, {kInT, kInP, kInRelHum},
                      {c.T, c.P, c.phi});
    EXPECT_FALSE(HasError());
    EXPECT_NEAR(B, c.B, 0.03L);
    ClearError();
  }
}

// The wet-bulb balance starts below the saturation temperature of P:
// p_ws(320 K) = 10.5 kPa and p_ws(310 K) = 6.2 kPa exceed 5 kPa, while
// p_ws(300 K) = 3.5 kPa does not.
TEST_F(MoistAirTest, WetBulbStartLoweredInTenKelvinSteps) {
  WetBulbBalance balance;
  balance.P = 5.0L;
  balance.W = 0.01L;
  balance.h = 50.0L;
  Real B = 320.0L;
  air_->WetBulbResidual(B, balance);
  EXPECT_EQ(B, 300.0L);
  B = 290.0L;
  air_->WetBulbResidual(B, balance);
  EXPECT_EQ(B, 290.0L);
}

}  // namespace
}  // namespace kyv

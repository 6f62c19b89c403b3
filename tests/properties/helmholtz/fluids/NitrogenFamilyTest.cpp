// NitrogenFamilyTest.cpp - nitrogen, argon and oxygen: the vapour pressure
// at the normal boiling points, the refined saturated densities, and the
// family's viscosity and conductivity (which air shares): the correlation's
// check values, the critical enhancement in the dilute gas, at a saturated
// vapour and in other unit systems, the two-phase refusal, and the call's
// codes after a failing auxiliary state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FluidChecks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/Air.h"
#include "properties/helmholtz/fluids/NitrogenFamily.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kNitrogenNo = 28;
constexpr std::int32_t kOxygenNo = 31;
constexpr std::int32_t kArgonNo = 59;
constexpr std::int32_t kAirNo = 74;
// 1 W/m-K in Btu/h-ft-R (1 Btu/h-ft-F = 1.730735 W/m-K).
constexpr Real kWattsPerBtuFtHrR = 1.730735L;

using Op = Real (PropertyObject::*)(const PropInfoItems&);

class NitrogenFamilyTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

  static std::unique_ptr<PropertyObject> Make(std::int32_t no) {
    auto o = CreatePropertyObject(no);
    EXPECT_NE(o, nullptr);
    return o;
  }

  static Nitrogen& AsFamily(PropertyObject& o) {
    return dynamic_cast<Nitrogen&>(o);
  }
};

// The normal boiling points of the reference equations: nitrogen 77.355 K
// (Span et al. 2000), argon 87.302 K (Tegeler et al. 1999), oxygen
// 90.188 K (Schmidt and Wagner 1985), all at 101.325 kPa.
TEST_F(NitrogenFamilyTest, VapourPressureAtTheNormalBoilingPoints) {
  struct Case {
    const char* name;
    std::int32_t no;
    Real T;
  };
  const Case cases[] = {{"nitrogen", kNitrogenNo, 77.355L},
                        {"argon", kArgonNo, 87.302L},
                        {"oxygen", kOxygenNo, 90.188L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Make(c.no);
    EXPECT_NEAR(dynamic_cast<GenEOS&>(*o).PSat(c.T, 0.0L), 101.325L, 0.01L);
  }
}

// The refined densities give the ancillary pressure through the equation
// of state, to the refinement's tolerance (0.1 %).
TEST_F(NitrogenFamilyTest, RefinedDensitiesGiveTheVapourPressure) {
  Nitrogen n2;
  Argon ar;
  struct Case {
    const char* name;
    GenEOS& f;
    bool liquid;
  };
  const Case cases[] = {{"nitrogen liquid", n2, true},
                        {"nitrogen vapour", n2, false},
                        {"argon vapour", ar, false}};
  for (const Case& c : cases) {
    for (Real tr : {0.6L, 0.8L, 0.95L}) {
      const Real T = tr * c.f.TCC;
      SCOPED_TRACE(::testing::Message() << c.name << " T " << (double)T);
      const Real rho = c.liquid ? c.f.rho_f(T) : c.f.rho_g(T);
      const Real delta = rho * c.f.VCC;
      const Real p = rho * c.f.R / c.f.MW * T *
                     (1.0L + delta * c.f.dPhi_res_delta(c.f.TCC / T, delta));
      const Real ps = c.f.PSat(T, c.liquid ? 0.0L : 1.0L);
      EXPECT_NEAR(p, ps, 0.001L * ps);
    }
  }
}

struct TransportRow {
  std::string fluid;
  Real T = 0, rho = 0;  // [K], [mol/dm3]
  Real eta = 0;         // [micro Pa s]
  Real lambda = 0;      // [mW/m-K]
};

std::vector<TransportRow> TransportRows() {
  std::vector<TransportRow> rows;
  for (const auto& f :
       fluid_checks::CsvRows("NitrogenFamilyTransport.csv", "fluid,")) {
    if (f.size() != 5) continue;
    rows.push_back({f[0], fluid_checks::Number(f[1]),
                    fluid_checks::Number(f[2]), fluid_checks::Number(f[3]),
                    fluid_checks::Number(f[4])});
  }
  return rows;
}

std::int32_t SubstanceOf(const std::string& fluid) {
  if (fluid == "Nitrogen") return kNitrogenNo;
  if (fluid == "Argon") return kArgonNo;
  if (fluid == "Oxygen") return kOxygenNo;
  return kAirNo;
}

// Lemmon and Jacobsen's check values (the first six states of each fluid
// in the file), computed outside from the outside files' coefficients.
// Viscosity: the same closed form; the molar masses differ by up to 3e-6
// (nitrogen 28.0134 against the correlation's 28.01348). Conductivity:
// our enhancement takes (drho/dP)_T as a one-sided difference over 0.01 %
// of the volume, the reference analytically, and oxygen's ideal-gas part
// (in cp and cv) is Schmidt and Wagner's, the file's another fit; near the
// critical point that differs by up to 0.5 %, elsewhere by 3e-5.
TEST_F(NitrogenFamilyTest, CorrelationCheckValues) {
  const std::vector<TransportRow> rows = TransportRows();
  ASSERT_EQ(rows.size(), 25u);
  for (const TransportRow& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.fluid << " " << (double)r.T
                                      << " K " << (double)r.rho);
    auto o = Make(SubstanceOf(r.fluid));
    Nitrogen& f = AsFamily(*o);
    if (r.rho == 0.0L) {
      EXPECT_NEAR(f.DiluteViscosity(r.T), r.eta, 3E-6L * r.eta);
      EXPECT_NEAR(f.DiluteConductivity(r.T), r.lambda, 3E-6L * r.lambda);
      continue;
    }
    const Real v = 1.0L / (r.rho * f.MW);  // [m3/kg]
    const Real eta =
        Call(*o, &PropertyObject::Viscosity, {kInT, kInV}, {r.T, v});
    const Real lambda =
        Call(*o, &PropertyObject::Conductivity, {kInT, kInV}, {r.T, v});
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(eta * 1E6L, r.eta, 3E-6L * r.eta);
    const bool near_critical = std::fabs(r.T / f.TCC - 1.0L) < 0.01L;
    EXPECT_NEAR(lambda * 1E3L, r.lambda,
                (near_critical ? 5E-3L : 3E-5L) * r.lambda);
  }
}

// At 300 K and 0.1 MPa: about 17.9 micro Pa s and 26 mW/m-K, and the
// critical enhancement is negligible (below 1e-4 of the conductivity).
TEST_F(NitrogenFamilyTest, NitrogenDiluteGas) {
  Nitrogen n2;
  const Real eta =
      Call(n2, &PropertyObject::Viscosity, {kInT, kInP}, {300.0L, 100.0L});
  const Real lambda =
      Call(n2, &PropertyObject::Conductivity, {kInT, kInP}, {300.0L, 100.0L});
  ASSERT_FALSE(HasError());
  EXPECT_NEAR(eta * 1E6L, 17.9L, 0.05L);
  EXPECT_NEAR(lambda * 1E3L, 26.0L, 0.1L);
  const Real rho = 1.0L / Call(n2, &PropertyObject::Volume, {kInT, kInP},
                               {300.0L, 100.0L}) / n2.MW;
  const Real background =
      n2.DiluteConductivity(300.0L) + n2.ResidualConductivity(300.0L, rho);
  EXPECT_LT(std::fabs(lambda * 1E3L - background), 1E-4L * background);
}

// Near the critical point the enhancement is large; the same state gives
// the same conductivity in SI (mass or molar) and in English units.
TEST_F(NitrogenFamilyTest, ConductivityIsTheSameInEveryUnitSystem) {
  Nitrogen n2;
  const Real T = 130.0L;   // [K]
  const Real P = 4000.0L;  // [kPa]
  const Real si =
      Call(n2, &PropertyObject::Conductivity, {kInT, kInP}, {T, P});
  ASSERT_FALSE(HasError());
  const Real background =
      n2.DiluteConductivity(T) +
      n2.ResidualConductivity(
          T, 1.0L / Call(n2, &PropertyObject::Volume, {kInT, kInP}, {T, P}) /
                 n2.MW);
  EXPECT_GT(si * 1E3L, 1.2L * background);  // the enhancement counts
  UseKelvinKJ(Molar);
  const Real molar =
      Call(n2, &PropertyObject::Conductivity, {kInT, kInP}, {T, P});
  EXPECT_NEAR(molar, si, 1E-9L * si);
  G().UnitInfo.Units = Eng;
  G().UnitInfo.Specific = Mass;
  G().UnitInfo.TUnits = CF;
  G().UnitInfo.PUnits = kP;  // psia in English units
  const Real english = Call(n2, &PropertyObject::Conductivity, {kInT, kInP},
                            {T * 1.8L - 459.67L, P / 6.894757293168L});
  ASSERT_FALSE(HasError());
  EXPECT_NEAR(english * kWattsPerBtuFtHrR, si, 1E-6L * si);
}

// On the dew line a smaller volume is two-phase, and the saturated
// state's pressure is the ancillary's: the compressibility is taken just
// beyond the line, so that a saturated state has the conductivity of the
// single-phase state next to it, enhancement included (it is over 1 % of
// the conductivity of every saturated vapour at 0.9 TCC).
TEST_F(NitrogenFamilyTest, SaturatedStatesHaveTheirNeighboursConductivity) {
  for (std::int32_t no : {kNitrogenNo, kArgonNo, kOxygenNo, kAirNo}) {
    for (Real x : {1.0L, 0.0L}) {
      SCOPED_TRACE(::testing::Message() << no << " x " << (double)x);
      ClearError();
      auto o = Make(no);
      Nitrogen& f = AsFamily(*o);
      const Real T = 0.9L * f.TCC;
      const Real saturated =
          Call(*o, &PropertyObject::Conductivity, {kInT, kInX}, {T, x});
      EXPECT_FALSE(HasError());
      EXPECT_TRUE(std::isfinite(saturated));
      EXPECT_EQ(o->VarType[0], kInT);
      EXPECT_EQ(o->VarType[1], kInX);
      const Real v =
          Call(*o, &PropertyObject::Volume, {kInT, kInX}, {T, x});
      const Real beyond = x == 1.0L ? 1.00001L : 0.99999L;
      const Real neighbour = Call(*o, &PropertyObject::Conductivity,
                                  {kInT, kInV}, {T, beyond * v});
      EXPECT_FALSE(HasError());
      EXPECT_NEAR(saturated, neighbour, 1E-3L * neighbour);
      if (x == 0.0L) continue;
      const Real rho = 1.0L / v / f.MW;
      const Real background =
          f.DiluteConductivity(T) + f.ResidualConductivity(T, rho);
      EXPECT_GT(saturated * 1E3L - background, 0.01L * background);
    }
  }
}

TEST_F(NitrogenFamilyTest, TwoPhaseStateIsRefused) {
  const Op ops[] = {&PropertyObject::Viscosity, &PropertyObject::Conductivity};
  const char* names[] = {"Viscosity", "Conductivity"};
  Oxygen o2;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    ClearError();
    EXPECT_EQ(Call(o2, ops[i], {kInT, kInX}, {120.0L, 0.5L}), kNoProperty);
    EXPECT_TRUE(IsError(kErrTwoPhaseState));
    EXPECT_EQ(ErrorState().MessageArgs[0], names[i]);
    EXPECT_EQ(ErrorState().MessageArgs[1], "0.5");
  }
}

// An auxiliary state that fails (here the reference temperature moved to
// 100 K, where the state's density is two-phase) leaves its error, and
// the object's codes and the warnings switch as the call had them.
TEST_F(NitrogenFamilyTest, FailingAuxiliaryStateRestoresTheCall) {
  Nitrogen n2;
  n2.Tref = 100.0L;
  G().SuppressWarnings = false;
  const Real v = 1.0L / (5.0L * n2.MW);  // 5 mol/dm3
  const Real lambda =
      Call(n2, &PropertyObject::Conductivity, {kInT, kInV}, {300.0L, v});
  EXPECT_EQ(lambda, kNoProperty);
  EXPECT_TRUE(IsError(kErrTwoPhaseState));
  EXPECT_EQ(ErrorState().MessageArgs[0], "Conductivity");
  EXPECT_EQ(n2.NIndVar, 2);
  EXPECT_EQ(n2.VarType[0], kInT);
  EXPECT_EQ(n2.VarType[1], kInV);
  EXPECT_FALSE(G().SuppressWarnings);
  // The next call of the object is the call it asks for.
  ClearError();
  const Real eta =
      Call(n2, &PropertyObject::Viscosity, {kInT, kInP}, {300.0L, 100.0L});
  EXPECT_NEAR(eta * 1E6L, 17.9L, 0.05L);
  EXPECT_FALSE(HasError());
}

TEST_F(NitrogenFamilyTest, CheckingModeComputesNothing) {
  Argon ar;
  ar.Checking = true;
  EXPECT_EQ(Call(ar, &PropertyObject::Conductivity, {kInT, kInP},
                 {300.0L, 100.0L}),
            kNoProperty);
  EXPECT_EQ(Call(ar, &PropertyObject::Viscosity, {kInT, kInP},
                 {300.0L, 100.0L}),
            kNoProperty);
  EXPECT_FALSE(HasError());
}

}  // namespace
}  // namespace kyv

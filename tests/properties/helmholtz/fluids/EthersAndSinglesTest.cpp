// EthersAndSinglesTest.cpp - R143m, dimethyl ether, dimethyl carbonate,
// R161 and SES36 beyond the checks every fluid passes (FluidChecksTest):
// their ancillaries at and around TCC, R143m's ideal part at its reference
// point, the surface tension's terms, the constants and transport data
// they lack, their generic transport, and dimethyl ether's enthalpy
// against an independent evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "FluidChecks.h"
#include "core/catalog/PropertyUnits.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/EthersAndSingles.h"

namespace kyv {
namespace KYV_TEST_UID {

class EthersAndSinglesTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
  static std::unique_ptr<PropertyObject> Make(std::int32_t substance_no) {
    auto o = CreatePropertyObject(substance_no);
    EXPECT_NE(o, nullptr) << substance_no;
    return o;
  }
  using Op = Real (PropertyObject::*)(const PropInfoItems&);
};

constexpr std::int32_t kR143m = 130;
constexpr std::int32_t kDimethylEther = 126;
constexpr std::int32_t kDimethylCarbonate = 135;
constexpr std::int32_t kR161 = 136;
constexpr std::int32_t kSES36 = 156;

// At TCC every vapour pressure is PCC: by the guard of dimethyl carbonate,
// R161 and SES36, for dimethyl ether because theta = 0 is below its floor
// of 1e-6, for R143m because every term vanishes. The unrefined densities
// meet at 1/VCC, SES36's liquid at its fixed 538 kg/m3.
TEST_F(EthersAndSinglesTest, AncillariesAtTheCriticalTemperature) {
  const struct {
    std::int32_t substance_no;
    Real rho_f_tcc;  // [kg/m3]; 0: 1/VCC
  } cases[] = {{kR143m, 0.0L}, {kDimethylEther, 0.0L},
               {kDimethylCarbonate, 0.0L}, {kR161, 0.0L}, {kSES36, 538.0L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.substance_no);
    auto o = Make(c.substance_no);
    ASSERT_NE(o, nullptr);
    auto& f = dynamic_cast<GenEOS&>(*o);
    EXPECT_EQ(f.PSat(f.TCC, 0.0L), f.PCC);
    EXPECT_EQ(f.PSat(f.TCC, 1.0L), f.PCC);
    EXPECT_LT(f.PSat(0.99L * f.TCC, 0.0L), f.PCC);
    const Real rho_c = 1.0L / f.VCC;
    const Real rho_f = c.rho_f_tcc > 0.0L ? c.rho_f_tcc : rho_c;
    EXPECT_NEAR(f.rho_f(f.TCC), rho_f, 1E-15L * rho_f);
    EXPECT_NEAR(f.rho_g(f.TCC), rho_c, 1E-15L * rho_c);
    EXPECT_FALSE(HasError());
  }
}

// Above TCC dimethyl ether holds T/TCC at 0.999999: theta = 1e-6 is not
// below its floor, so its sum gives a hair below PCC, -7.11e-6 relative.
TEST_F(EthersAndSinglesTest, DimethylEtherJustAboveTheCriticalPoint) {
  DimethylEther f;
  const Real theta = 1E-6L, Tr = 1.0L - theta;
  const Real sum = -7.112782L * theta + 1.971239L * std::pow(theta, 1.5L) -
                   2.276083L * std::pow(theta, 2.5L) -
                   2.215774L * std::pow(theta, 5.0L);
  const Real expected = f.PCC * std::exp(sum / Tr);
  for (Real T : {f.TCC + 1E-3L, f.TCC + 20.0L, 600.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real p = f.PSat(T, 0.0L);
    EXPECT_LT(p, f.PCC);
    EXPECT_NEAR(p, expected, 1E-12L * f.PCC);
  }
}

// R143m has no guard: above TCC the real powers of the negative theta are
// 0, the theta and theta^5 terms stay and raise the ancillary above PCC,
// where the frame holds PSat.
TEST_F(EthersAndSinglesTest, R143mVapourPressureAboveTheCriticalPoint) {
  R143m f;
  for (Real T : {390.0L, 420.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real Tr = T / f.TCC, theta = 1.0L - Tr;
    const Real expected =
        f.PCC * std::exp((-7.44314L * theta - 4.094L * std::pow(theta, 5)) / Tr);
    EXPECT_GT(expected, 1.1L * f.PCC);
    EXPECT_NEAR(f.VapourPressureAncillary(T), expected, 1E-15L * expected);
    EXPECT_EQ(f.PSat(T, 0.0L), f.PCC);
  }
  EXPECT_FALSE(HasError());
}

// At TCC SES36's vapour density is 1/VCC exactly (theta^0 is 0 at a base
// of 0); just below, theta^0 is 1 and the value tends to
// exp(-0.155721)/VCC, about 0.8558/VCC.
TEST_F(EthersAndSinglesTest, SES36VapourDensityNearTheCriticalPoint) {
  SES36 f;
  const Real rho_c = 1.0L / f.VCC;
  EXPECT_EQ(f.rho_g(f.TCC), rho_c);
  const Real limit = std::exp(-0.155721L) * rho_c;
  EXPECT_NEAR(limit / rho_c, 0.8558L, 1E-4L);
  for (Real theta : {1E-6L, 1E-9L, 1E-12L}) {
    SCOPED_TRACE(static_cast<double>(theta));
    // The next term, theta^0.635276, decides how close it comes.
    EXPECT_NEAR(f.rho_g((1.0L - theta) * f.TCC), limit,
                10.0L * std::pow(theta, 0.635276L) * rho_c);
  }
  // 538 kg/m3, not 1/VCC = 517.58 kg/m3, below TCC too.
  EXPECT_NEAR(rho_c, 517.58L, 1E-12L);
  EXPECT_FALSE(HasError());
}

// I and S vanish at T0: Phi_id(T0, delta0) = h0/(R T0) - s0/R - 1 with
// delta0 = P0 VCC MW/(R T0).
TEST_F(EthersAndSinglesTest, R143mIdealPartAtItsReferencePoint) {
  R143m f;
  const Real T0 = 273.15L, P0 = 256.64L;
  const Real delta0 = P0 * f.VCC * f.MW / (f.R * T0);
  EXPECT_NEAR(f.Phi_id(f.TCC / T0, delta0),
              40617.6L / (f.R * T0) - 174.758L / f.R - 1.0L, 1E-15L);
}

// Dimethyl carbonate's three terms of sigma = sum c_k (1 - T/TCC)^x_k.
TEST_F(EthersAndSinglesTest, DimethylCarbonateSurfaceTension) {
  auto o = Make(kDimethylCarbonate);
  ASSERT_NE(o, nullptr);
  for (Real T : {300.0L, 450.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real theta = 1.0L - T / 557.0L;
    const Real expected = 0.0377616L * std::pow(theta, 1.25L) +
                          0.1472082L * std::pow(theta, 2.25L) -
                          0.1491519L * std::pow(theta, 3.25L);
    EXPECT_NEAR(Call(*o, &PropertyObject::SurfaceTension, {kInT}, {T}),
                expected, 1E-15L);
    EXPECT_FALSE(HasError());
  }
}

// Dipole moment, enthalpy of fusion and Lennard-Jones constants of -999
// are error 215 naming the constant; dimethyl ether has all four.
TEST_F(EthersAndSinglesTest, MissingConstantsAreError215) {
  const struct {
    const char* name;
    Real (PropertyObject::*op)();
    const char* arg;
  } ops[] = {{"dipole", &PropertyObject::diPoleF, "Dipole"},
             {"fusion", &PropertyObject::enthalpyoffusion, "Enthalpy_Fusion"},
             {"eps/k", &PropertyObject::LJ_ek, "Lennard Jones potentials"},
             {"sigma", &PropertyObject::LJ_sigma, "Lennard Jones potentials"}};
  SetPropertyConversion(true);
  for (std::int32_t no : {kR143m, kDimethylCarbonate, kR161, kSES36}) {
    auto o = Make(no);
    ASSERT_NE(o, nullptr);
    for (const auto& op : ops) {
      SCOPED_TRACE(::testing::Message() << no << " " << op.name);
      ClearError();
      EXPECT_EQ(((*o).*op.op)(), kNoProperty);
      EXPECT_TRUE(IsError(kErrPropertyData));
      EXPECT_EQ(ErrorState().MessageArgs[0], op.arg);
    }
  }
  ClearError();
  auto dme = Make(kDimethylEther);
  ASSERT_NE(dme, nullptr);
  EXPECT_EQ(dme->diPoleF(), 1.3L);
  EXPECT_NEAR(dme->enthalpyoffusion(), 4937.0L / 46.06844L, 1E-12L);
  EXPECT_EQ(dme->LJ_ek(), 395.0L);
  EXPECT_NEAR(dme->LJ_sigma(), 4.307E-10L, 1E-24L);
  EXPECT_FALSE(HasError());
  SetPropertyConversion(false);
}

// SES36 has no transport data: 215 for every single-phase state, 214
// first for a two-phase one.
// No correlation of its own: the corresponding-states estimate, which
// ChungTransportTest checks; a two-phase state is still refused.
TEST_F(EthersAndSinglesTest, SES36TakesTheTransportEstimate) {
  const struct {
    const char* name;
    Op op;
  } ops[] = {{"Viscosity", &PropertyObject::Viscosity},
             {"Conductivity", &PropertyObject::Conductivity}};
  const Real states[][2] = {{300.0L, 100.0L}, {300.0L, 5000.0L},
                            {600.0L, 1000.0L}};
  auto o = Make(kSES36);
  ASSERT_NE(o, nullptr);
  for (const auto& op : ops) {
    SCOPED_TRACE(op.name);
    for (const auto& s : states) {
      SCOPED_TRACE(static_cast<double>(s[0]));
      ClearError();
      EXPECT_GT(Call(*o, op.op, {kInT, kInP}, {s[0], s[1]}), 0.0L);
      EXPECT_FALSE(HasError()) << ErrorNumber();
    }
    ClearError();
    EXPECT_EQ(Call(*o, op.op, {kInT, kInX}, {350.0L, 0.5L}), kNoProperty);
    EXPECT_TRUE(IsError(kErrTwoPhaseState));
    EXPECT_EQ(ErrorState().MessageArgs[0], op.name);
  }
  ClearError();
}

// The generic records of the other four give a liquid's and a vapour's
// values of the right size (a record's coefficient in the wrong place
// would not).
TEST_F(EthersAndSinglesTest, GenericTransportOfTheOtherFour) {
  const struct {
    std::int32_t substance_no;
    Real T_liquid, T_vapour;  // [K], the vapour at 100 kPa
  } cases[] = {{kR143m, 280.0L, 350.0L}, {kDimethylEther, 280.0L, 350.0L},
               {kDimethylCarbonate, 300.0L, 500.0L}, {kR161, 280.0L, 350.0L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.substance_no);
    auto o = Make(c.substance_no);
    ASSERT_NE(o, nullptr);
    const Real mu_l =
        Call(*o, &PropertyObject::Viscosity, {kInT, kInX}, {c.T_liquid, 0.0L});
    const Real k_l = Call(*o, &PropertyObject::Conductivity, {kInT, kInX},
                          {c.T_liquid, 0.0L});
    const Real mu_v = Call(*o, &PropertyObject::Viscosity, {kInT, kInP},
                           {c.T_vapour, 100.0L});
    const Real k_v = Call(*o, &PropertyObject::Conductivity, {kInT, kInP},
                          {c.T_vapour, 100.0L});
    EXPECT_FALSE(HasError());
    EXPECT_GT(mu_l, 5E-5L);
    EXPECT_LT(mu_l, 2E-3L);
    EXPECT_GT(k_l, 0.05L);
    EXPECT_LT(k_l, 0.25L);
    EXPECT_GT(mu_v, 5E-6L);
    EXPECT_LT(mu_v, 2.5E-5L);
    EXPECT_GT(k_v, 0.005L);
    EXPECT_LT(k_v, 0.04L);
  }
}

// Dimethyl ether's h(T, P), and SES36's h and s from its vapour at 300 K
// and 10 kPa, against the published equations in 30 digits
// (EthersCalls.csv): dimethyl ether's are the values tests/cli's document
// prints.
TEST_F(EthersAndSinglesTest, PropertyCallsMatchTheOutsideEquations) {
  int rows = 0;
  for (const auto& f : fluid_checks::CsvRows("EthersCalls.csv", "fluid,")) {
    ASSERT_EQ(f.size(), 5u);
    SCOPED_TRACE(f[0] + " " + f[1] + " " + f[2] + " K, " + f[3] + " kPa");
    const bool ses36 = f[0] == "SES36";
    auto o = Make(ses36 ? kSES36 : kDimethylEther);
    ASSERT_NE(o, nullptr);
    const Op op =
        f[1] == "ds" ? &PropertyObject::Entropy : &PropertyObject::Enthalpy;
    const Real T = fluid_checks::Number(f[2]), P = fluid_checks::Number(f[3]);
    Real got = Call(*o, op, {kInT, kInP}, {T, P});
    if (ses36) got -= Call(*o, op, {kInT, kInP}, {300.0L, 10.0L});
    const Real expected = fluid_checks::Number(f[4]);
    EXPECT_NEAR(got, expected, 1E-9L * (1.0L + std::fabs(expected)));
    EXPECT_FALSE(HasError());
    ++rows;
  }
  EXPECT_EQ(rows, 9);
}

}  // namespace
}  // namespace kyv

// ChungTransportTest.cpp - the corresponding-states estimate of viscosity
// and conductivity: its forms against an outside evaluation at chosen
// constants, and the fluids without a correlation of their own taking it
// (they raised error 215) against the estimate with their published
// equations' constants (tools/chung-transport-references.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FluidChecks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/ChungTransport.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/martinhou/MartinHouClasses.h"

namespace kyv {
namespace KYV_TEST_UID {

// The same closed forms in 80-bit arithmetic and in 30 digits: a few
// hundred roundings of 5e-20 each, far inside this.
constexpr Real kFormTol = 1E-13L;
// Our fluid classes' Tc, Vc and acentric factor (from their own vapour
// pressure) differ from the published equations' by up to 1.5 %; in a
// dense liquid, where the estimate goes as (1 - rho Vc / 6)^-3, that
// moves it by up to 17 % (D5, R227ea).
constexpr Real kFluidTol = 0.2L;

TEST(ChungTransport, AgreesWithAnOutsideEvaluation) {
  int rows = 0;
  for (const auto& f : fluid_checks::CsvRows("ChungTransport.csv", "fluid,")) {
    if (f.size() != 12 || f[0] != "alone") continue;
    ++rows;
    ChungConstants c;
    c.Tc = fluid_checks::Number(f[1]);
    c.Vc = fluid_checks::Number(f[2]);
    c.M = fluid_checks::Number(f[3]);
    c.omega = fluid_checks::Number(f[4]);
    c.mu = fluid_checks::Number(f[5]);
    c.kappa = fluid_checks::Number(f[6]);
    const Real T = fluid_checks::Number(f[7]);
    const Real rho = fluid_checks::Number(f[8]);
    const Real cv0_R = fluid_checks::Number(f[9]);
    const Real eta = fluid_checks::Number(f[10]);
    const Real lambda = fluid_checks::Number(f[11]);
    SCOPED_TRACE(::testing::Message() << "Tc " << (double)c.Tc << " T "
                                      << (double)T << " rho " << (double)rho);
    EXPECT_NEAR(ChungViscosity(c, T, rho), eta, kFormTol * eta);
    EXPECT_NEAR(ChungConductivity(c, T, rho, cv0_R), lambda, kFormTol * lambda);
  }
  EXPECT_EQ(rows, 4);
}

class ChungFluidsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    RegisterMartinHouClasses();
    UseKelvinKJ();
    G().FormatInfo.ShowWarnings = true;
  }

  static std::unique_ptr<PropertyObject> Make(const std::string& name) {
    return fluid_checks::MakeNamed(name);
  }
};

// D5, MDM, MD4M, SES36, R227ea and R1243zf had no viscosity or
// conductivity, deuterium no viscosity, hydrogen sulfide no liquid
// conductivity, and the Martin-Hou records of R13, R22, R134a, ammonia
// and R1234yf none at all: error 215 for a state in range. At a liquid
// (a Martin-Hou fluid's saturated liquid), a vapour and a supercritical
// (T, v) each takes the estimate, the dense liquid with warning 140 (the
// estimate is poorest there), the others without one.
TEST_F(ChungFluidsTest, FluidsWithoutACorrelationTakeTheEstimate) {
  int rows = 0;
  for (const auto& f : fluid_checks::CsvRows("ChungTransport.csv", "fluid,")) {
    if (f.size() != 6) continue;
    ++rows;
    const bool saturated = f[2] == "saturated-liquid";
    const bool liquid = saturated || f[2] == "liquid";
    const Real T = fluid_checks::Number(f[3]);
    const Real rho = fluid_checks::Number(f[4]);
    const Real expected = fluid_checks::Number(f[5]);
    SCOPED_TRACE(::testing::Message()
                 << f[0] << " " << f[1] << " " << f[2] << " " << (double)T
                 << " K " << (double)rho << " kg/m3");
    auto o = Make(f[0]);
    ClearError();
    G().WarningList.clear();
    const auto op = f[1] == "eta" ? &PropertyObject::Viscosity
                                  : &PropertyObject::Conductivity;
    const Real value = saturated ? Call(*o, op, {kInT, kInX}, {T, 0.0L})
                                 : Call(*o, op, {kInT, kInV}, {T, 1.0L / rho});
    if (HasError()) {
      ADD_FAILURE() << "error " << ErrorNumber();
      continue;
    }
    EXPECT_NEAR(value, expected, kFluidTol * expected);
    if (!liquid) {
      for (const std::string& w : G().WarningList) ADD_FAILURE() << w;
      continue;
    }
    ASSERT_EQ(G().WarningList.size(), 1u);
    EXPECT_EQ(G().WarningList.front(),
              "Pressure is out of range.  The allowable range is reduced "
              "density < 1.5.");
  }
  EXPECT_EQ(rows, 67);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

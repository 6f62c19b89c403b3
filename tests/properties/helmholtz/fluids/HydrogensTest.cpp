// HydrogensTest.cpp - the three hydrogen isomers beyond the checks every
// fluid passes (FluidChecksTest): the ancillaries at and above the
// critical temperature, parahydrogen's own viscosity, and orthohydrogen's
// missing transport and surface-tension data.
#include <gtest/gtest.h>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/Hydrogens.h"

namespace kyv {
namespace KYV_TEST_UID {

class HydrogensTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
};

TEST_F(HydrogensTest, VapourPressureIsCriticalFromTheCriticalTemperatureOn) {
  Hydrogen normal;
  ParaHydrogen para;
  OrthoHydrogen ortho;
  for (GenEOS* f : {static_cast<GenEOS*>(&normal), static_cast<GenEOS*>(&para),
                    static_cast<GenEOS*>(&ortho)}) {
    SCOPED_TRACE(f->ID);
    for (Real tr : {1.0L, 1.0001L, 1.5L, 10.0L})
      EXPECT_EQ(f->PSat(tr * f->TCC, 0.0L), f->PCC);
    EXPECT_LT(f->PSat(0.99L * f->TCC, 0.0L), f->PCC);
  }
}

// Normal hydrogen's polynomials do not meet at rho_c; orthohydrogen's
// liquid one does.
TEST_F(HydrogensTest, UnrefinedAncillariesAtTheCriticalTemperature) {
  Hydrogen normal;
  EXPECT_NEAR(normal.rho_f(normal.TCC), 0.973225562L / normal.VCC, 1E-12L);
  EXPECT_NEAR(normal.rho_g(normal.TCC), 1.02510517L / normal.VCC, 1E-12L);
  OrthoHydrogen ortho;
  EXPECT_NEAR(ortho.rho_f(ortho.TCC), 1.0L / ortho.VCC, 1E-12L);
}

// Saturated liquid parahydrogen at 20 K: about 13.3 uPa s (McCarty,
// Hord and Roder, NBS Monograph 168 (1981)); two-phase refused; nothing
// and no error while checking.
TEST_F(HydrogensTest, ParaHydrogenViscosity) {
  ParaHydrogen f;
  ClearError();
  const Real eta =
      Call(f, &PropertyObject::Viscosity, {kInT, kInX}, {20.0L, 0.0L});
  EXPECT_NEAR(eta, 13.3E-6L, 0.05L * 13.3E-6L);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(Call(f, &PropertyObject::Viscosity, {kInT, kInX}, {20.0L, 0.5L}),
            kNoProperty);
  EXPECT_TRUE(IsError(kErrTwoPhaseState));
  ClearError();
  f.Checking = true;
  EXPECT_EQ(Call(f, &PropertyObject::Viscosity, {kInT, kInX}, {20.0L, 0.0L}),
            kNoProperty);
  EXPECT_FALSE(HasError());
  f.Checking = false;
}

TEST_F(HydrogensTest, OrthoHydrogenHasNoViscosityEvenWhenChecking) {
  OrthoHydrogen f;
  for (bool checking : {false, true}) {
    SCOPED_TRACE(checking);
    ClearError();
    f.Checking = checking;
    EXPECT_EQ(
        Call(f, &PropertyObject::Viscosity, {kInT, kInP}, {300.0L, 100.0L}),
        kNoProperty);
    EXPECT_TRUE(IsError(kErrFreeText));
    EXPECT_EQ(ErrorState().ErrorText,
              "Viscosity information for orthoHydrogen are not available.");
  }
  f.Checking = false;
}

// No conductivity correlation of its own: the corresponding-states
// estimate, within 20 % of the 0.18 W/m-K that normal hydrogen's published
// correlation (Assael et al., J. Phys. Chem. Ref. Data 40 (2011) 033101)
// gives at 300 K and 100 kPa; no surface tension.
TEST_F(HydrogensTest, OrthoHydrogenEstimatesConductivityHasNoSurfaceTension) {
  OrthoHydrogen f;
  ClearError();
  const Real lambda =
      Call(f, &PropertyObject::Conductivity, {kInT, kInP}, {300.0L, 100.0L});
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_NEAR(lambda, 0.18L, 0.2L * 0.18L);
  ClearError();
  EXPECT_EQ(Call(f, &PropertyObject::SurfaceTension, {kInT}, {20.0L}),
            kNoProperty);
  EXPECT_TRUE(IsError(kErrPropertyData));
  EXPECT_EQ(ErrorState().MessageArgs[0], "Surface tension");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

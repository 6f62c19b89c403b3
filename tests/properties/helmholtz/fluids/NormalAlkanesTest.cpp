// NormalAlkanesTest.cpp - n-heptane and n-octane, the short-form fluids:
// the constants a fresh object holds, the ancillaries at and below the
// critical point, the normal-boiling-point reference, and where n-octane
// differs from n-heptane.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/NormalAlkanes.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kHeptaneNo = 84;
constexpr std::uint8_t kNBP = 1;
// Enthalpy of fusion of n-heptane, 14.03 kJ/mol (CRC Handbook of Chemistry
// and Physics).
constexpr Real kHeptaneFusion = 14030.0L;  // [kJ/kmol]

using NormalAlkanesTest = PropertyTest;

TEST_F(NormalAlkanesTest, FreshHeptaneCopiesItsLimits) {
  UseKelvinKJ();
  n_heptane f;
  EXPECT_EQ(f.Tf, 182.55L);
  EXPECT_EQ(f.TCorrMin, f.Tf);
  EXPECT_EQ(f.TSurTenMin, f.Tf);
  EXPECT_EQ(f.TCC, 540.13L);
  EXPECT_EQ(f.TSurTenMax, f.TCC);
  EXPECT_EQ(f.ConCoef[8], f.TCC);
  EXPECT_EQ(f.VCC, 1.0L / (100.202L * 2.315323L));
  EXPECT_EQ(f.ID, 84);
  EXPECT_EQ(f.DELTAH_Fusion, kHeptaneFusion);
  SetPropertyConversion(true);
  EXPECT_NEAR(f.enthalpyoffusion(), kHeptaneFusion / 100.202L, 1E-12L);
  SetPropertyConversion(false);
  EXPECT_FALSE(HasError());
}

TEST_F(NormalAlkanesTest, HeptaneAncillariesAroundTheCriticalPoint) {
  n_heptane f;
  EXPECT_EQ(f.PSat(f.TCC, 0.0L), f.PCC);
  EXPECT_EQ(f.PSat(f.TCC, 1.0L), f.PCC);
  const Real rho_c = 1.0L / f.VCC;
  EXPECT_NEAR(f.LiquidDensityAncillary(f.TCC), rho_c, 1E-12L * rho_c);
  EXPECT_NEAR(f.VapourDensityAncillary(f.TCC), rho_c, 1E-12L * rho_c);
  for (Real T : {200.0L, 300.0L, 450.0L, 530.0L, 540.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    EXPECT_GT(f.LiquidDensityAncillary(T), rho_c);
    EXPECT_LT(f.VapourDensityAncillary(T), rho_c);
    EXPECT_EQ(f.PSat(T, 0.0L), f.PSat(T, 1.0L));
    EXPECT_LT(f.PSat(T, 0.0L), f.PCC);
  }
}

// The NBP choice makes saturated liquid at 101.325 kPa h = 0 and s = 0;
// the default leaves the entry's offsets at zero.
TEST_F(NormalAlkanesTest, HeptaneNormalBoilingPointReference) {
  UseKelvinKJ();
  {
    n_heptane f;
    EXPECT_EQ(G().SubstanceTable[kHeptaneNo].HOffset, 0.0L);
    EXPECT_EQ(G().SubstanceTable[kHeptaneNo].SOffset, 0.0L);
  }
  G().SubstanceTable[kHeptaneNo].RefChoice = kNBP;
  n_heptane f;
  f.SubstanceNo = kHeptaneNo;
  ASSERT_FALSE(HasError());
  EXPECT_NE(G().SubstanceTable[kHeptaneNo].HOffset, 0.0L);
  EXPECT_NEAR(Call(f, &PropertyObject::Enthalpy, {kInP, kInX}, {101.325L, 0.0L}),
              0.0L, 1E-9L);
  EXPECT_NEAR(Call(f, &PropertyObject::Entropy, {kInP, kInX}, {101.325L, 0.0L}),
              0.0L, 1E-9L);
  EXPECT_FALSE(HasError());
}

// Counts the calls of the vapour-pressure ancillary.
class CountingOctane : public n_octane {
 public:
  int calls = 0;

 protected:
  Real VapourPressure(Real T, Real Q) override {
    ++calls;
    return n_octane::VapourPressure(T, Q);
  }
};

TEST_F(NormalAlkanesTest, OctaneDiffersFromHeptane) {
  CountingOctane f;
  EXPECT_EQ(f.PSat(600.0L, 0.0L), 2497.0L);
  EXPECT_EQ(f.PSat(f.TCC, 1.0L), 2497.0L);
  EXPECT_EQ(f.TSurTenMax, 568.8L);
  EXPECT_LT(f.TSurTenMax, f.TCC);
  f.calls = 0;
  EXPECT_EQ(f.rho_g(400.0L), f.VapourDensityAncillary(400.0L));
  EXPECT_EQ(f.calls, 0);
  const Real refined = f.rho_f(400.0L);
  EXPECT_GT(f.calls, 0);
  EXPECT_NE(refined, f.LiquidDensityAncillary(400.0L));
  EXPECT_NEAR(refined, f.LiquidDensityAncillary(400.0L),
              0.01L * refined);
}

}  // namespace
}  // namespace kyv

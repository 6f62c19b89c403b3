// MethaneEthaneTest.cpp - methane and ethane: the vapour pressures at the
// normal boiling points, methane's density ancillaries above the critical
// temperature.
#include "properties/helmholtz/fluids/MethaneEthane.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

using MethaneEthaneTest = PropertyTest;

// The normal boiling points: methane 111.667 K (Setzmann and Wagner 1991),
// ethane 184.57 K (Buecker and Wagner 2006), where the ancillaries give
// 101.32 and 101.33 kPa.
TEST_F(MethaneEthaneTest, VapourPressureAtTheNormalBoilingPoint) {
  Methane methane;
  Ethane ethane;
  EXPECT_NEAR(methane.PSat(111.667L, 0.0L), 101.32L, 0.005L);
  EXPECT_NEAR(ethane.PSat(184.57L, 0.0L), 101.33L, 0.005L);
  EXPECT_FALSE(HasError());
}

TEST_F(MethaneEthaneTest, MethaneDensitiesAboveTheCriticalTemperature) {
  Methane f;
  for (Real T : {f.TCC, 200.0L, 400.0L}) {
    EXPECT_NEAR(f.rho_f(T), 162.66L, 0.005L);
    EXPECT_NEAR(f.rho_g(T), 162.66L, 0.005L);
  }
  // Below it the ends part, unrefined.
  EXPECT_GT(f.rho_f(150.0L), 300.0L);
  EXPECT_LT(f.rho_g(150.0L), 100.0L);
}

}  // namespace
}  // namespace kyv

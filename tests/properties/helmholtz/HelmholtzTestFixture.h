// HelmholtzTestFixture.h - the property fixture with a water object on the
// Helmholtz engine as the factory would hand it out.
#pragma once

#include <gtest/gtest.h>

#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/SteamIAPWS.h"
#include "properties/steam/WaterReferenceTable.h"

namespace kyv {

// Water's entry in the substance table.
inline constexpr std::int32_t kSteamIAPWSNo = 56;

class HelmholtzTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    water_.SubstanceNo = kSteamIAPWSNo;
    water_.HelpContext = G().SubstanceTable[kSteamIAPWSNo].HelpContext;
  }

  stm_IAPWS water_;
};

}  // namespace kyv

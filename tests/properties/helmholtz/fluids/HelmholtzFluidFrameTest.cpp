// HelmholtzFluidFrameTest.cpp - the frame of the Helmholtz fluid classes:
// the vapour pressure of a pure fluid held at the critical pressure, the
// registry of substance numbers and IDs with the factory.
#include "properties/helmholtz/fluids/HelmholtzFluid.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/HelmholtzFluidRegistry.h"

namespace kyv {
namespace KYV_TEST_UID {

// A fluid whose vapour-pressure ancillary rises far above PCC near the
// critical point, as some published ancillaries do.
class RisingAncillary : public HelmholtzFluid<GenEOST1> {
 public:
  RisingAncillary() : HelmholtzFluid(nullptr, nullptr) {
    TCC = 500.0L;
    PCC = 4000.0L;
  }

 protected:
  Real VapourPressure(Real T, Real) override {
    return PCC * std::exp(40.0L * (T / TCC - 0.98L));
  }
};

TEST(HelmholtzFluidFrameTest, PureFluidVapourPressureStopsAtPCC) {
  RisingAncillary f;
  EXPECT_EQ(f.PSat(499.0L, 0.0L), f.PCC);
  EXPECT_EQ(f.PSat(600.0L, 1.0L), f.PCC);
  const Real below = 4000.0L * std::exp(40.0L * (400.0L / 500.0L - 0.98L));
  EXPECT_EQ(f.PSat(400.0L, 0.0L), below);
  f.isBlend = true;  // bubble and dew pressures of a blend are its own
  EXPECT_GT(f.PSat(499.0L, 0.0L), f.PCC);
}

TEST(HelmholtzFluidFrameTest, WithoutTablesTheEngineDefaultsAnswer) {
  RisingAncillary f;
  EXPECT_EQ(f.phi_res(1.0L, 1.0L), kNotSupplied);
  EXPECT_EQ(f.Phi_id(1.0L, 1.0L), kNotSupplied);
}

using HelmholtzFluidRegistryTest = PropertyTest;

TEST_F(HelmholtzFluidRegistryTest, EveryEntryMakesItsClassWithItsID) {
  for (const HelmholtzFluidEntry& entry : HelmholtzFluidEntries()) {
    SCOPED_TRACE(entry.substance_no);
    ClearError();
    auto object = CreatePropertyObject(entry.substance_no);
    ASSERT_NE(object, nullptr);
    auto* fluid = dynamic_cast<GenEOS*>(object.get());
    ASSERT_NE(fluid, nullptr);
    EXPECT_EQ(fluid->ID, entry.id);
    EXPECT_EQ(object->SubstanceNo, entry.substance_no);
    EXPECT_FALSE(HasError());
  }
}

TEST_F(HelmholtzFluidRegistryTest, UnbuiltFluidKeepsItsError) {
  constexpr std::int32_t kR423A = 95;
  EXPECT_EQ(CreatePropertyObject(kR423A), nullptr);
  EXPECT_TRUE(IsError(kErrSubstanceNotYet));
}

}  // namespace
}  // namespace kyv

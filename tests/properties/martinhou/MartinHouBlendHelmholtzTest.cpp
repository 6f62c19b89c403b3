// MartinHouBlendHelmholtzTest.cpp - the Martin-Hou blend R404A_MH against
// the Helmholtz class of the same blend (Lemmon 2003): bubble and dew
// pressures at 273.15 K within 0.5 %.
#include <gtest/gtest.h>

#include <memory>

#include "MartinHouCalcFixture.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {
namespace KYV_TEST_UID {

class MartinHouBlendHelmholtzTest : public MartinHouCalcTest {
 protected:
  void SetUp() override {
    MartinHouCalcTest::SetUp();
    SetUpPropertyClasses();
  }
};

TEST_F(MartinHouBlendHelmholtzTest, BubbleAndDewAtTheIcePoint) {
  constexpr std::int32_t kHelmholtzR404A = 144;
  Load(kMHR404A);
  UseKelvinKJ();
  auto object = CreatePropertyObject(kHelmholtzR404A);
  ASSERT_NE(object, nullptr);
  auto& blend = dynamic_cast<GenEOS&>(*object);
  const Real T0 = 273.15L;
  Calc(kMHCodeT, T0, kMHCodeX, 0.0L);
  ASSERT_FALSE(HasError());
  const Real bubble = Slot(kMHCodeP);
  Calc(kMHCodeT, T0, kMHCodeX, 1.0L);
  ASSERT_FALSE(HasError());
  const Real dew = Slot(kMHCodeP);
  EXPECT_NEAR(bubble, blend.PBub(T0), 0.005L * bubble);
  EXPECT_NEAR(dew, blend.PDew(T0), 0.005L * dew);
  EXPECT_GT(bubble, dew);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// WindowClicksTest.cpp - a press within 100 ms of a window's activation
// selects nothing, also across the tick count's wrap.
#include "core/dialogs/WindowClicks.h"

#include "CoreFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kyv {
namespace KYV_TEST_UID {

using WindowClicksTest = CoreTest;

TEST_F(WindowClicksTest, ClickWithin100msOfActivationDoesNotCount) {
  clock().SetTicks(5000);
  const std::uint32_t activated = clock().TickCount();
  clock().AdvanceMs(99);
  EXPECT_FALSE(ClickCountsAfterActivation(activated));
  clock().AdvanceMs(1);
  EXPECT_TRUE(ClickCountsAfterActivation(activated));
  clock().SetTicks(0xFFFFFFF0U);  // the tick count wraps
  const std::uint32_t late = clock().TickCount();
  clock().AdvanceMs(150);
  EXPECT_TRUE(ClickCountsAfterActivation(late));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

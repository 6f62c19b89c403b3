// StopPollTest.cpp - the stop poll: how often it looks, and how a stop
// request becomes error 58.
#include "core/errors/StopPoll.h"

#include "CoreFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kyv {
namespace KYV_TEST_UID {

class StopPollTest : public CoreTest {};

TEST_F(StopPollTest, LooksAtMostEvery250Ms) {
  struct PollCase {
    const char* name;
    std::uint32_t last_poll;
    std::uint32_t now;
    bool looks;
  };
  const PollCase cases[] = {
      {"249 ms later", 100000, 100249, false},
      {"250 ms later", 100000, 100250, true},
      {"an hour later", 100000, 3700000, true},
      // 0xFFFFFF00 + 300 wraps to 44.
      {"300 ms across the wrap", 0xFFFFFF00u, 44, true},
      // 0xFFFFFFC0 + 100 wraps to 36.
      {"100 ms across the wrap", 0xFFFFFFC0u, 36, false},
      {"clock 100 ms behind the last poll", 100100, 100000, false},
  };
  for (const PollCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    G().UserStop = false;
    G().LastAbortPoll = c.last_poll;
    clock().SetTicks(c.now);
    services().stop_requested = true;
    CheckUserAbort();
    EXPECT_EQ(G().ErrorNo, c.looks ? kErrUserStop : 0);
    EXPECT_EQ(G().UserStop, c.looks);
    // A poll that does not look leaves the request pending.
    EXPECT_EQ(services().stop_requested, !c.looks);
    EXPECT_EQ(G().LastAbortPoll, c.looks ? c.now : c.last_poll);
  }
}

TEST_F(StopPollTest, CallWithinTheIntervalLeavesASetUserStopAlone) {
  CheckUserAbort();
  ASSERT_EQ(G().ErrorNo, 0);
  G().UserStop = true;
  clock().AdvanceMs(100);
  CheckUserAbort();
  EXPECT_EQ(G().ErrorNo, 0);
  clock().AdvanceMs(150);
  CheckUserAbort();
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
}

TEST_F(StopPollTest, EscapeBecomesError58AtTheNextPollAndIsConsumed) {
  EquationRec equation;
  G().CurrentBlock->LastEqnHndl = &equation;
  CheckUserAbort();
  clock().AdvanceMs(10);
  services().stop_requested = true;  // Escape, just after a poll
  CheckUserAbort();
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_FALSE(G().UserStop);
  clock().AdvanceMs(240);
  CheckUserAbort();
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_TRUE(G().UserStop);
  EXPECT_FALSE(services().stop_requested);
  // The sweep in progress ends: the block's equation chain is cut.
  EXPECT_EQ(G().CurrentBlock->LastEqnHndl, nullptr);
  EXPECT_TRUE(services().boxes.empty());  // never shown
}

TEST_F(StopPollTest, PollWithoutRequestRaisesNothing) {
  clock().SetTicks(5000);
  CheckUserAbort();
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_FALSE(G().UserStop);
  EXPECT_EQ(G().LastAbortPoll, 5000u);
}

}  // namespace
}  // namespace kyv

// ExternalUnitRulesTest.cpp - the unit check asks a loaded external
// function for its units and holds the call's arguments against them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "units/check/CallRuleFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

std::vector<int> g_modes;

// PIPE(L, D) declares "m;m" in and "Pa" out.
double Pipe(char* text, int size, int* mode, const KyvValueNode*) {
  g_modes.push_back(*mode);
  const char* answer = *mode == KYV_MODE_INPUT_UNITS    ? "m;m"
                       : *mode == KYV_MODE_OUTPUT_UNITS ? "Pa"
                                                        : "";
  std::snprintf(text, static_cast<std::size_t>(size), "%s", answer);
  return 1.0;
}

class ExternalUnitRules : public CallRuleTest {
 protected:
  void SetUp() override {
    CallRuleTest::SetUp();
    g_modes.clear();
    ExternalFunctionRec f;
    f.Name = "PIPE";
    f.UCName = "PIPE";
    f.RoutineNumber = 4;
    f.Entry = Pipe;
    G().External.Functions.push_back(std::move(f));
  }

  // The operands of PIPE(L, D) as the walk pushes them: number, text,
  // inputs, count + 1.
  void PushCall(const char* d_units) {
    PushConstant(4.0L, "4");
    PushConstant(0.0L, "0");
    Push("L", "m", 10.0L);
    Push("D", d_units, 0.1L);
    PushConstant(3.0L, "3");
  }
};

TEST_F(ExternalUnitRules, FunctionIsAskedForItsUnitsAndItsInputsHeld) {
  Push("x", "Pa", 1.0L);
  PushCall("ft");
  EXPECT_EQ(Apply(kTokExternalFunction), UnitRuleOutcome::Continue);
  EXPECT_EQ(g_modes, (std::vector<int>{-2, -3}));
  EXPECT_EQ(ErrorText(),
            "The units of input 2 in external routine PIPE [m] and the units "
            "provided to this routine [ft] differ by a factor of 0.3048.");
}

TEST_F(ExternalUnitRules, ResultTakesTheDeclaredOutputUnits) {
  PushCall("m");
  EXPECT_EQ(Apply(kTokExternalFunction), UnitRuleOutcome::Continue);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(s().SP, 1);
  EXPECT_EQ(s().Top().Units, "Pa");
  EXPECT_EQ(s().Top().Text, "PIPE");
}

}  // namespace
}  // namespace kyv

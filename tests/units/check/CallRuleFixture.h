// CallRuleFixture.h - shared set-up of the tests of the unit check's call
// rules: the shipped units table, a fresh check state on an equation of its
// own in the production default unit system, and helpers that push terms as
// the walk would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../UnitsFixture.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "units/UnitsTable.h"
#include "units/check/UnitCheck.h"
#include "platform/SourceData.h"

namespace kyv {

class CallRuleTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    LoadUnitsFile(SourceDataFolder());
    ASSERT_EQ(G().ErrorNo, 0);
    NewCheck();
  }

  // A fresh state in the unit system a new document starts with.
  void NewCheck() {
    state_ = UnitCheckState{};
    state_.Equation = &eqn_;
    state_.Block = G().MainBlock;  // an equation of the main program
    state_.UnitCheckInfo = G().UnitInfo;
    G().ErrorNo = 0;
    G().ErrorText.clear();
    G().NextHelpContext = 0;
  }

  UnitCheckState& s() { return state_; }
  EquationRec& eqn() { return eqn_; }
  UnitInfoRec& info() { return state_.UnitCheckInfo; }

  // A variable or result term with units.
  UnitCheckTerm& Push(const std::string& text, const std::string& units,
                      Real value = 2.5L) {
    UnitCheckTerm& t = state_.Stack[static_cast<std::size_t>(++state_.SP)];
    t = UnitCheckTerm{};
    t.Text = text;
    t.Units = units;
    t.Value = value;
    ParseTermUnits(t);
    EXPECT_EQ(G().ErrorNo, 0) << units;
    return t;
  }

  // A numeric constant without units, as the walk pushes it.
  UnitCheckTerm& PushConstant(Real value, const std::string& text) {
    UnitCheckTerm& t = Push(text, "", value);
    t.Neutral = true;
    return t;
  }

  // A unit text argument of CONVERT or CONVERTTEMP: the compiler codes it
  // as 216006 + its string number.
  UnitCheckTerm& PushUnitCode(const std::string& unit) {
    const std::int32_t n = StoreStringValue(unit);
    return PushConstant(static_cast<Real>(kUnitTextCode + n), unit);
  }

  UnitRuleOutcome Apply(std::int32_t token) {
    return ApplyCallUnitRule(state_, token);
  }

  static std::string ErrorText() { return G().ErrorText; }

 private:
  EquationRec eqn_;
  UnitCheckState state_;
};

}  // namespace kyv

// UnitRoutineRulesTest.cpp - the unit rules of SubProgram calls and of
// external routines: one parameter rule with the messages of each kind of
// routine, the call of a SubProgram with its inputs and outputs, and the
// lists of units an external routine declares (given here by a stand-in,
// as no library can yet be asked).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "CallRuleFixture.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "units/check/UnitCallRulesImpl.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs the unit rules for SubProgram calls and external routines, and judges each by the error
// number, the message text and the slots left on the check's stack. SetUp puts a SubProgram block
// into the global block list and stores its index in the equation, which is how a call token finds
// the block. Some tests call a rule directly with parsed units; others push the slots of a call in
// order and let the rule read them. Cases that share a test start with NewCheck.
class UnitRoutineRules : public CallRuleTest {
 protected:
  void SetUp() override {
    CallRuleTest::SetUp();
    auto block = std::make_unique<BlockRec>();
    InitBlockRec(*block, /*is_main=*/false, G().UnitInfo);
    block->Name = "Pump";
    // The plain pointer is taken before the move, which leaves block null. The list owns the
    // record from then on; block_ only refers to it.
    block_ = block.get();
    G().BlockList.push_back(std::move(block));
    // Computed after the push, so that the zero-based index is that of the block just added,
    // whatever number of blocks stood before it.
    eqn().CallBlockNo = static_cast<std::int32_t>(G().BlockList.size()) - 1;
  }

  // Adds a variable to the SubProgram; returns its number.
  std::int32_t AddVariable(const std::string& name, const std::string& units) {
    auto v = std::make_unique<VariableRec>();
    v->Name = name;
    v->Units = units;
    block_->Variable.push_back(std::move(v));
    // NVars is kept equal to the list's size. The number returned is therefore one-based: the
    // first variable of an empty list is number 1, at index 0.
    block_->NVars = static_cast<std::int32_t>(block_->Variable.size());
    return block_->NVars;
  }

  // Gives a direct rule call the same three things a parsed term has: text, factor and dimensions.
  // The text must be in the term before ParseTermUnits runs, since that call reads it there and
  // writes the other two.
  static ParameterUnits Units(const std::string& text) {
    UnitCheckTerm t;
    t.Units = text;
    ParseTermUnits(t);
    return {text, t.Factor, t.Dims};
  }

  BlockRec* block_ = nullptr;
};

struct ParameterCase {
  const char* name;
  const char* declared;
  const char* provided;
  // 0 means no error. Several different messages share number 100, so the text has to be compared
  // as well.
  std::int32_t error;
  const char* text;  // "" passes
};

// When only the size differs, the message gives provided over declared: J/kg against kJ/kg is
// 1/1000 = 0.001. Temperature scales that differ get error 465 instead of a factor.
TEST_F(UnitRoutineRules, SubProgramParameters) {
  const ParameterCase cases[] = {
      {"same units", "kJ/kg", "kJ/kg", 0, ""},
      {"J/kg for kJ/kg", "kJ/kg", "J/kg", 100,
       "The units of parameter h in SubProgram Pump [kJ/kg] and the units "
       "provided to this SubProgram [J/kg] differ by a factor of 0.001."},
      {"K for C", "C", "K", 465,
       "Pump expects a temperature input with units of [C] but the units "
       "are [K]."},
      {"time for a length", "m", "s", 100,
       "The units of h in SubProgram Pump are m but the units provided in "
       "the calling program are s."},
      {"no declared units", "", "m", 100,
       "Units are not specified for parameter h in SubProgram Pump but the "
       "units provided in the calling program are m"},
  };
  for (const ParameterCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    // Each case adds one more variable named h to the same block, so the rule must be given the
    // number returned here; the name would not tell them apart.
    const std::int32_t h = AddVariable("h", c.declared);
    CheckSubProgramParameter(s(), *block_, h, Units(c.declared),
                             Units(c.provided));
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(ErrorText(), c.text);
  }
}

// The same rule without a block: the parameter is known only by the label and routine name passed
// in. Units missing on either side are an error, with a different text for each side. For ft
// against m the factor is 0.3048.
TEST_F(UnitRoutineRules, ExternalRoutineArguments) {
  const ParameterCase cases[] = {
      {"same units", "m", "m", 0, ""},
      {"ft for m", "m", "ft", 100,
       "The units of input 1 in external routine PIPE [m] and the units "
       "provided to this routine [ft] differ by a factor of 0.3048."},
      {"F for R, one letter", "R", "F", 485,
       "The units of input 1 in external routine PIPE are R but the units "
       "provided in the calling program are F."},
      {"time for a length", "m", "s", 100,
       "The units of input 1 in external routine PIPE are m but the units "
       "provided in the calling program are s."},
      {"none provided", "m", "", 100,
       "The units of input 1 in external routine PIPE are m but units are "
       "not provided in the calling program."},
      {"none declared", "", "m", 100,
       "Units are not specified for parameter input 1 in external routine "
       "PIPE but the units provided in the calling program are m"},
  };
  for (const ParameterCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    CheckRoutineArgument(s(), "input 1", "PIPE", Units(c.declared),
                         Units(c.provided));
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(ErrorText(), c.text);
  }
}

TEST_F(UnitRoutineRules, SubProgramCallComparesInputsAndOutput) {
  const std::int32_t p = AddVariable("P", "kPa");
  const std::int32_t name = AddVariable("F$", "");
  // back() is F$ only at this point; once W is added it would mark W instead.
  block_->Variable.back()->isStringVar = true;
  const std::int32_t w = AddVariable("W", "kW");
  block_->NIns = 2;
  block_->NOuts = 1;
  // The arrays are indexed from 0 but hold one-based variable numbers, so output 1 of the call is
  // found at VarNoOuts[0].
  block_->VarNoIns[0] = p;
  block_->VarNoIns[1] = name;
  block_->VarNoOuts[0] = w;
  struct CallCase {
    const char* name;
    const char* out_units;
    const char* p_units;
    const char* text;
  };
  const CallCase cases[] = {
      {"all agree", "kW", "kPa", ""},
      {"output in W", "W", "kPa",
       "The units of parameter W in SubProgram Pump [kW] and the units "
       "provided to this SubProgram [W] differ by a factor of 0.001."},
      {"input in m", "kW", "m",
       "The units of P in SubProgram Pump are kPa but the units provided in "
       "the calling program are m."},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    // The slots go from the bottom up: the variable that receives the output, the inputs in the
    // order of VarNoIns, and the output's number on top. Here Wdot is compared with W, and P1 with
    // P.
    Push("Wdot", c.out_units, 5.0L);
    Push("P1", c.p_units, 100.0L);
    PushConstant(3.0L, "3");  // a string number: not compared
    PushConstant(1.0L, "1");  // output 1
    // The check ends here whether the units agree or not, so the outcome does not tell the cases
    // apart; the message does.
    EXPECT_EQ(Apply(kTokSubprogramOutput), UnitRuleOutcome::EndCheck);
    EXPECT_EQ(ErrorText(), c.text);
    EXPECT_TRUE(block_->inUse);
  }
}

TEST_F(UnitRoutineRules, ExternalFunctionDeclaredUnits) {
  // PIPE(L, D) declares "m;m" in and "Pa" out: semicolons read as commas.
  Push("x", "Pa", 1.0L);
  Push("L", "m", 10.0L);
  Push("D", "ft", 0.1L);
  Push("result", "", 1.0L);
  // The arguments after the name are the number of inputs and the slot of the first one: x fills
  // slot 1, so L is in slot 2 and D in slot 3. The result is true although D fails, because it
  // says that units were declared, not that they agree.
  ASSERT_TRUE(CheckExternalFunctionUnits(s(), "PIPE", 2, 2, {"m;m", "Pa"}));
  EXPECT_EQ(ErrorText(),
            "The units of input 2 in external routine PIPE [m] and the units "
            "provided to this routine [ft] differ by a factor of 0.3048.");

  NewCheck();
  Push("L", "m", 10.0L);
  Push("D", "m", 0.1L);
  Push("result", "", 1.0L);
  ASSERT_TRUE(CheckExternalFunctionUnits(s(), "PIPE", 2, 1, {"m;m", "Pa"}));
  EXPECT_EQ(G().ErrorNo, 0);
  // With all inputs in agreement, the result slot, pushed without units, takes the declared output
  // units and the routine's name as its text.
  EXPECT_EQ(s().Top().Units, "Pa");
  EXPECT_EQ(s().Top().Text, "PIPE");
  EXPECT_TRUE(s().ConvertTempSeen);

  // A function that declares nothing leaves the result slot alone.
  NewCheck();
  Push("result", "s", 1.0L);
  // False tells the caller that the routine declared no units. The slot keeps its "s" and
  // ConvertTempSeen stays unset, unlike in the call above.
  EXPECT_FALSE(CheckExternalFunctionUnits(s(), "PIPE", 0, 1, {"", ""}));
  EXPECT_EQ(s().Top().Units, "s");
  EXPECT_FALSE(s().ConvertTempSeen);
}

TEST_F(UnitRoutineRules, ExternalProcedureOutput) {
  // CALL HX(T1 : Q): slot 1 receives output 2, declared W.
  Push("Q", "kW", 1.0L);
  Push("pad", "", 1.0L);
  Push("T1", "K", 300.0L);
  // The comma separates the outputs, so output 2 of "kg/s,W" is W. Q is in kW, which gives the
  // factor 1000/1 = 1000.
  ASSERT_TRUE(CheckExternalProcedureUnits(s(), "HX", 1, 2, {"K", "kg/s,W"}));
  EXPECT_EQ(ErrorText(),
            "The units of output 2 in external routine HX [W] and the units "
            "provided to this routine [kW] differ by a factor of 1000.");
  EXPECT_FALSE(s().ConvertTempSeen);
}

// With no declared units to compare, both tokens end the check and raise no error.
TEST_F(UnitRoutineRules, ExternalCallsWithoutDeclaredUnitsEndTheCheck) {
  PushConstant(1.0L, "1");
  EXPECT_EQ(Apply(kTokExternalFunction), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(Apply(kTokExternalProcOutput), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(G().ErrorNo, 0);
}

}  // namespace
}  // namespace kyv

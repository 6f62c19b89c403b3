// VariableTableTest.cpp - the variable hash, creation of variables with
// their defaults, look-up, and the name routines.
#include "core/document/VariableTable.h"

#include "CoreFixture.h"
#include "core/document/Blocks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "platform/CompilerQuirks.h"

#include <gtest/gtest.h>

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Exercises the current block's variable table from three sides: where a name hashes to, what a
// new variable starts with, and how look-ups and the name routines treat spelling. Tests hold
// variables by number: Add creates one and returns NVars, the number of the newest, and var turns
// a number back into its record. Both helpers read G().CurrentBlock at the moment of the call, so
// after a test switches blocks they work on the new block, and numbers taken earlier belong to the
// old one.
class VariableTableTest : public CoreTest {
 protected:
  BlockRec& block() { return *G().CurrentBlock; }
  // Variable numbers start at 1 and the container at 0, hence the shift; number 0 means "no
  // variable" and must not be passed here.
  VariableRec& var(std::int32_t n) { return *block().Variable[n - 1]; }
  std::int32_t Add(const std::string& name) {
    AddVariable(name);
    return block().NVars;
  }
};

TEST_F(VariableTableTest, HashGivesTheWorkedSlots) {
  struct SlotCase {
    const char* key;
    std::int32_t slot;
  };
  // A: 1024*65 - 32*31 + 16*199 + 33 = 68785; AB: 67169; X[3]: the "]"
  // makes "[" the end character, 93509. Slot = h mod 16000 + 1.
  const SlotCase cases[] = {{"A", 4786}, {"AB", 3170}, {"X[3]", 13510}};
  // Nothing has been added in this test, so each result is the name's home slot without probing.
  // For "A", 68785 mod 16000 is 4785, and adding 1 gives 4786.
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(FindVarHashSlot(c.key), c.slot);
  }
}

TEST_F(VariableTableTest, CollidingNamesBothFoundAfterOneIsRemoved) {
  // QAX and ABX share h = 89729 (16*1 - 16 = 0 difference): slot 9730.
  ASSERT_EQ(FindVarHashSlot("ABX"), 9730);
  const std::int32_t qax = Add("QAX");
  const std::int32_t abx = Add("abx");
  EXPECT_EQ(block().VarNameHashHndl[9730], qax);
  const std::int32_t abx_slot = FindVarHashSlot("ABX");
  EXPECT_NE(abx_slot, 9730);
  EXPECT_EQ(block().VarNameHashHndl[abx_slot], abx);
  // The mark -1 is not the same as an empty slot: a search must go on past it, or ABX, which was
  // pushed to a later slot by the collision, would no longer be found.
  block().VarNameHashHndl[9730] = -1;  // as the purge of QAX leaves it
  EXPECT_EQ(GetVarNo("ABX"), abx);
  // The record of QAX is still in the block; only its hash entry is gone, which shows that look-up
  // goes through the hash alone.
  EXPECT_EQ(GetVarNo("QAX"), 0);
  // The rebuild enters the names again from the records and drops the removed marks, so QAX gets
  // its home slot back.
  RebuildVarNameHash(block());
  EXPECT_EQ(block().VarNameHashHndl[9730], qax);
  EXPECT_EQ(GetVarNo("Abx"), abx);
}

TEST_F(VariableTableTest, ProbeEndsWhenEverySlotIsRemoved) {
  // With no empty slot anywhere, a probe has nothing to stop at and must end by itself after going
  // round the table.
  block().VarNameHashHndl.assign(kVarHashSlots + 1, -1);
  EXPECT_EQ(FindVarHashSlot("A"), 4786);  // the first removed slot serves
  EXPECT_EQ(GetVarNo("A"), 0);
  const std::int32_t a = Add("A");
  EXPECT_EQ(GetVarNo("a"), a);
}

TEST_F(VariableTableTest, LongNamesAreFoundUnderTheirFirst30Characters) {
  const std::string name = "Temperature_of_the_inlet_water_stream";
  const std::int32_t n = Add(name);
  EXPECT_EQ(var(n).Name, name.substr(0, 30));
  EXPECT_EQ(var(n).UCName, "TEMPERATURE_OF_THE_INLET_WATER");
  // The cut falls right after "water", so this name and the one added differ only beyond character
  // 30 and count as the same variable, whatever the case.
  EXPECT_EQ(GetVarNo("temperature_of_the_inlet_water_XYZ"), n);
  EXPECT_GT(static_cast<std::int32_t>(G().KeyVarComments.size()), n);
}

// The entry is picked by the first letter, A being 0 and Z 25; names starting with an underscore,
// a digit or @ use entry 0. NoShow is not kept as a style: "beta" gets Auto with its 2 digits, and
// Show becomes 0.
TEST_F(VariableTableTest, NewVariablesTakeTheirLetterDefaults) {
  auto& defaults = G().DefaultVarInfo;
  defaults[0] = {2.5L, -3.0L, 40.0L, {DecStyle::FixedDecimal, 3}, "m"};
  defaults[1] = {7.0L, 1.0L, 9.0L, {DecStyle::NoShow, 2}, "kg"};
  defaults[25] = {11.0L, 0.0L, 99.0L, {DecStyle::SigFigs, 5}, "K"};
  struct DefaultCase {
    const char* name;
    Real guess;
    std::string units;
    DecForm form;
    std::int32_t show;
  };
  const DefaultCase cases[] = {
      {"alpha", 2.5L, "m", {DecStyle::FixedDecimal, 3}, 1},
      {"_x", 2.5L, "m", {DecStyle::FixedDecimal, 3}, 1},
      {"9a", 2.5L, "m", {DecStyle::FixedDecimal, 3}, 1},
      {"@at", 2.5L, "m", {DecStyle::FixedDecimal, 3}, 1},
      {"beta", 7.0L, "kg", {DecStyle::Auto, 2}, 0},
      {"z", 11.0L, "K", {DecStyle::SigFigs, 5}, 1},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t n = Add(c.name);
    EXPECT_EQ(var(n).Guess, c.guess);
    EXPECT_EQ(var(n).Units, c.units);
    EXPECT_EQ(var(n).DisplayF, c.form);
    EXPECT_EQ(var(n).Show, c.show);
    EXPECT_EQ(var(n).Value, kNoValue);
    EXPECT_EQ(var(n).HoldValue, kNoValue);
    EXPECT_EQ(var(n).UncertaintyPos, -32760);
    EXPECT_EQ(var(n).VariableRecExtended[2], kNotSet);
  }
}

TEST_F(VariableTableTest, StringVariables) {
  // Entry 18 belongs to S. A string variable takes only the units from it here; its guess, value
  // and format are fixed.
  G().DefaultVarInfo[18].Units = "m";
  const std::int32_t s = Add("s$");
  EXPECT_TRUE(var(s).isStringVar);
  EXPECT_EQ(var(s).Value, 1.0L);
  EXPECT_EQ(var(s).Guess, 1.0L);
  EXPECT_EQ(var(s).DisplayF, (DecForm{DecStyle::StrVar, 0}));
  EXPECT_EQ(var(s).Units, "m");
  EXPECT_EQ(StringVarText("s$", 0, false), "s$");  // no value yet
  EXPECT_TRUE(var(Add("N$[2]")).isStringVar);

  // The value of a string variable is the number StoreStringValue returns for the text, kept as a
  // Real.
  var(s).Value = static_cast<Real>(StoreStringValue("Water\\sub\\"));
  EXPECT_EQ(StringVarText(" s$ ", 0, false), "Water\\sub\\");
  // The third argument asks for the text without its backslash section, so "\sub\" goes.
  EXPECT_EQ(StringVarText("s$", 0, true), "Water");
  EXPECT_EQ(StringVarText("  X  ", 0, false), "X");
  EXPECT_EQ(StringVarText("-", 0, false), "");
}

TEST_F(VariableTableTest, ArrayElementsInheritUnitsAndTemplateLinks) {
  const std::int32_t x1 = Add("X[1]");
  // Set before the other elements of X exist, so that those added later find units to take over.
  var(x1).Units = "kg";
  const std::int32_t y3 = Add("Y[3]");
  const std::int32_t yi = Add("Y[i]");
  const std::int32_t c = Add("C");
  const std::int32_t xi = Add("X[i]");
  var(xi).GuessVarNo = yi;  // template guess: Y[i]
  var(xi).UpperVarNo = c;   // template bound: a plain variable
  // The new element copies the links of X[i] with its own index put in: Y[i] becomes Y[3], while
  // the plain variable C is linked as it is.
  const std::int32_t x3 = Add("x[3]");
  EXPECT_EQ(var(x3).Units, "kg");
  EXPECT_FALSE(var(x3).AutoSetUnits);
  EXPECT_EQ(var(x3).GuessVarNo, y3);
  EXPECT_EQ(var(x3).UpperVarNo, c);
  EXPECT_EQ(var(x3).LowerVarNo, 0);
  const std::int32_t x4 = Add("X[4]");  // no Y[4]: the link is 0
  EXPECT_EQ(var(x4).GuessVarNo, 0);
}

TEST_F(VariableTableTest, SingleStatementModeNamesSymbolicElementsByTemplate) {
  G().SingleStatementMode = true;
  // The first symbolic element is renamed to the template T[i]; once that name is taken, the next
  // keeps its own. Numeric indexes and string arrays are left alone.
  EXPECT_EQ(var(Add("T[k]")).Name, "T[i]");
  EXPECT_EQ(var(Add("T[k]")).Name, "T[k]");  // T[i] exists now
  EXPECT_EQ(var(Add("T[2]")).Name, "T[2]");
  EXPECT_EQ(var(Add("S$[k]")).Name, "S$[k]");
  G().SingleStatementMode = false;
  EXPECT_EQ(var(Add("U[k]")).Name, "U[k]");
}

TEST_F(VariableTableTest, SubBlockVariableTakesTheMainBlockSettings) {
  const std::int32_t m = Add("P");
  var(m).Guess = 100.0L;
  var(m).Lower = 1.0L;
  var(m).Upper = 500.0L;
  var(m).Units = "kPa";
  BlockRec* sub = FindOrCreateModuleBlock("Pump");
  // From here Add and var work on the Pump block; "p" matches the main block's "P" because case
  // does not count.
  G().CurrentBlock = sub;
  const std::int32_t p = Add("p");
  EXPECT_EQ(var(p).Guess, 100.0L);
  EXPECT_EQ(var(p).Lower, 1.0L);
  EXPECT_EQ(var(p).Upper, 500.0L);
  EXPECT_EQ(var(p).Units, "kPa");
}

TEST_F(VariableTableTest, VariableNamedLikeItsModuleIsError253) {
  BlockRec* sub = FindOrCreateModuleBlock("Pump");
  G().CurrentBlock = sub;
  EXPECT_EQ(GetVarNo("PUMP"), 0);
  EXPECT_EQ(G().ErrorNo, 253);
  EXPECT_EQ(G().MessageArgs[0], "Module Pump");
  EXPECT_EQ(G().MessageArgs[1], "Pump");
  sub->isSubProgram = true;
  G().ErrorNo = 0;
  GetVarNo("pump");
  EXPECT_EQ(G().MessageArgs[0], "Subprogram Pump");
}

TEST_F(VariableTableTest, TableFullIsError70AndLeavesTheTable) {
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 1; i <= kMaxVariables; ++i) AddVariable("V" + std::to_string(i));
  KYV_GCC12_STRING_WARNINGS_ON
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(block().NVars, 12000);
  // The refused variable must leave NVars and the hash as they were, so the oldest and newest
  // names are still found below.
  AddVariable("W");
  EXPECT_EQ(G().ErrorNo, 70);
  EXPECT_EQ(G().MessageArgs[0], "12000");
  EXPECT_EQ(G().NextHelpContext, 628);
  EXPECT_EQ(block().NVars, 12000);
  EXPECT_EQ(GetVarNo("W"), 0);
  EXPECT_EQ(GetVarNo("V12000"), 12000);
  EXPECT_EQ(GetVarNo("v1"), 1);
}

TEST_F(VariableTableTest, StripBackslashAndBraces) {
  struct StripCase {
    const char* name;
    const char* expected;
  };
  const StripCase cases[] = {
      {"T\\degree\\_1", "T_1"},
      {"T{comment}x", "Tx"},
      {"a\\b\\c\\d\\e", "ac\\d\\e"},  // only the first section goes
      {"a\\open", "a\\open"},         // no closing backslash
      {"\\x\\{y}z", "z"},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripBackslashAndBraces(c.name), c.expected);
  }
}

TEST_F(VariableTableTest, ConvertListSeparatorsBetweenConventions) {
  struct ConvertCase {
    const char* name;
    char current;
    char written;
    const char* text;
    const char* expected;
  };
  // In the first row the point becomes a comma, the comma a semicolon and the semicolon a colon.
  // Replacing one separator after another would go wrong, since the new comma in "1,5" would then
  // turn into a semicolon.
  const ConvertCase cases[] = {
      {"point to comma", ',', '.', "f(1.5,2);g", "f(1,5;2):g"},
      {"comma to point", '.', ',', "f(1,5;2):g", "f(1.5,2);g"},
      {"same convention untouched", '.', '.', " a;b ", " a;b "},
      {"point outside a number stays", ',', '.', "x.y,1.5E3", "x.y;1,5E3"},
      {"comma outside a number stays", '.', ',', "a,b;2,5", "a,b,2.5"},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().DecimalSeparator = c.current;
    std::string text = c.text;
    // Works in place, from the convention given as argument to the one in G().DecimalSeparator.
    ConvertListSeparators(text, c.written);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace kyv

// MacroSharedTest.cpp - the routines the statement handlers share, case by
// case.
#include <gtest/gtest.h>

#include <string>

#include "MacroFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/style/ColourNames.h"
#include "macros/MacroShared.h"
#include "plots/model/PlotList.h"

namespace kyv {
namespace KYV_TEST_UID {

// Calls the shared helpers directly instead of through a statement's handler. Play is used only to
// set up macro variables that the helpers then look up.
class MacroShared : public MacroTest {};

// The 5 is the length of SOLVE. The end of the text, a blank, "{" and "//" end a keyword; a
// letter, a digit or a single slash does not.
TEST_F(MacroShared, KeywordEnds) {
  for (const char* text : {"SOLVE", "SOLVE 1", "SOLVE{x}", "SOLVE//x"})
    EXPECT_TRUE(IsKeywordEnd(text, 5)) << text;
  for (const char* text : {"SOLVETABLE", "SOLVE1", "SOLVE/x"})
    EXPECT_FALSE(IsKeywordEnd(text, 5)) << text;
}

// Quotes are stripped and a set string variable gives its value. An unset one such as G$ comes
// back as its own name.
TEST_F(MacroShared, StringArguments) {
  Play({"F$='C:\\A.TXT'"});
  EXPECT_EQ(ResolveStringArg("'abc'"), "abc");
  EXPECT_EQ(ResolveStringArg("F$"), "C:\\A.TXT");
  EXPECT_EQ(ResolveStringArg("G$"), "G$");
  EXPECT_EQ(ResolveStringArg(""), "");
  EXPECT_EQ(ResolveStringArgA("'a b'"), "a b");
  (void)ResolveStringArgA("it's");
  EXPECT_TRUE(IsError(kErrUnmatchedQuotes));
}

// Variables are rounded to whole numbers, halves to even: 2.5 gives 2 and 3.5 gives 4. Literals
// keep their fraction, and "1:30" is 1 + 30/60 = 1.5.
TEST_F(MacroShared, NumberArguments) {
  Play({"X=2.5", "H=3.5"});
  struct Case {
    const char* text;
    Real want;
  };
  const Case cases[] = {
      {"2.5", 2.5L},  {" 2.5 ", 2.5L},    {"X", 2.0L},  // halves to even
      {"H", 4.0L},    {"-2.5", -2.5L},    {"-1", -1.0L},
      {"NONE", kNotSet}, {"", kNotSet},   {"2.5x", kNotSet},
      {"1:30", 1.5L},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveNumberArg(c.text), c.want) << c.text;
}

// Numbers outside the list are named Black, and text that is no colour gives 0.
TEST_F(MacroShared, Colours) {
  EXPECT_EQ(GetColorName(15), "ltGray");
  EXPECT_EQ(GetColorName(17), "Black");
  EXPECT_EQ(GetColorName(-1), "Black");
  EXPECT_EQ(GetColorNumber("navy"), 12);
  EXPECT_EQ(GetColorNumber("5"), 5);
  EXPECT_EQ(GetColorNumber("PINK"), 0);
  EXPECT_EQ(GetColorNumber("5x"), 0);
}

// Tabs count from 1 and names match in any case. Here 0 means the current tab, while a quoted name
// not found also gives 0. A plain number is not checked against the two tabs, and other text gives
// -1.
TEST_F(MacroShared, PlotTabs) {
  PlotFormRec& form = PlotFormState();
  form.PlotTabs = {"Plot 1", "Plot 2"};
  form.CurrentPlot = 2;
  Play({"P$='PLOT 1'"});
  EXPECT_EQ(GetPlotTabNumber("'plot 2'"), 2);
  EXPECT_EQ(GetPlotTabNumber("'nope'"), 0);
  EXPECT_EQ(GetPlotTabNumber("0"), 2);
  EXPECT_EQ(GetPlotTabNumber("7"), 7);
  EXPECT_EQ(GetPlotTabNumber("1x"), -1);
  EXPECT_EQ(GetPlotTabNumber("name"), -1);
  EXPECT_EQ(GetPlotTabNumber("P$"), 1);
}

TEST_F(MacroShared, AssignedMarksCleared) {
  Play({"X=1"});
  ASSERT_TRUE(Assigned("X"));
  ClearMacroAssignedMarks();
  EXPECT_FALSE(Assigned("X"));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// CompileSummaryTest.cpp - the compile summary sentences in English and
// French, the count of free variables, and the equations that count.
#include "core/document/CompileSummary.h"

#include "CoreFixture.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/document/Blocks.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "platform/CompilerQuirks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Checks the sentences that GetCompileSummary builds and the FreeVariables count it leaves in the
// shared globals. A test settles the language and the marker file, fills a block through
// MainProgram or SubBlock, sets the remaining globals and only then calls Summary, since that one
// call reads them together. The free count is the variables less the equations and less whatever
// is set elsewhere, and its sign normally picks the closing verdict. Rows of a table share one
// fixture object, so Fresh must clear the globals, language and marker before the next row is set
// up.
class CompileSummaryTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
    // The folder lasts for the whole test, so a marker left by an earlier row would still be there
    // for a later one. Removing a file that does not exist is not an error.
    std::filesystem::remove(dir_.path() / "KYV.FRA");
    UseLanguage("C");
  }

  // A fresh shared area and English, for the next row of a table.
  void Fresh() { SetUp(); }

  // LC_ALL takes precedence over LANG and the other LC_ variables, so the machine's own language
  // cannot leak in. The old ScopedEnv is destroyed before the new one is built, so two settings
  // never overlap.
  void UseLanguage(const char* locale) {
    language_.reset();
    language_.emplace("LC_ALL", locale);
  }
  // The temporary stream closes at the end of the statement, so the empty file is already on disk
  // when this returns.
  void MarkFrenchInstalled() { std::ofstream(dir_.path() / "KYV.FRA") << ""; }

  // `count` equations at the head of `block`'s chain.
  static void AddEquations(BlockRec& block, int count) {
    for (int i = 0; i < count; ++i) {
      EquationRec* e = NewEquationRec();
      // A fatal assertion returns from this helper only, not from the calling test, and it needs a
      // function that returns void.
      ASSERT_NE(e, nullptr);
      e->PEqn = "(x)=(1)";
      e->NextEqn = block.FirstEqnHndl;
      // Only the head handle is kept up to date; LastEqnHndl is not touched, so code that appends
      // at the tail cannot rely on a block filled here.
      block.FirstEqnHndl = e;
    }
  }

  // A main program of `vars` referenced variables (the first `imported` of
  // them set by $IMPORT) and `eqns` equations.
  static BlockRec& MainProgram(int vars, int eqns, int imported = 0) {
    BlockRec& main = *G().MainBlock;
    for (int n = 1; n <= vars; ++n) {
      KYV_GCC12_STRING_WARNINGS_OFF
      AddVariable("V" + std::to_string(n));
      KYV_GCC12_STRING_WARNINGS_ON
      main.Variable[n - 1]->InUse = n <= imported ? -5 : n;
      main.AlphaVar[n] = n;
    }
    main.NAlphaVar = vars;
    AddEquations(main, eqns);
    return main;
  }

  // Fills in counts only, with no variable records behind them. The summary reports the variables
  // less the inputs, so 5 variables with 2 inputs read as "3 variables". No outputs are given,
  // which is what the "does not have any outputs" rows depend on. Each call makes a new block, so
  // one test can use several.
  static BlockRec& SubBlock(const char* name, bool subprogram, int vars,
                            int inputs, int eqns) {
    BlockRec& block = *NewBlockRec();
    block.Name = name;
    block.isSubProgram = subprogram;
    block.NAlphaVar = vars;
    block.NIns = inputs;
    AddEquations(block, eqns);
    return block;
  }

  // The start tick lies above the largest signed 32-bit value, 2,147,483,647, so ticks handled as
  // signed numbers would turn negative. It still leaves about 294 million ms before the unsigned
  // value wraps.
  static void CompileTookMs(std::uint32_t ms) {
    G().CompileStartTick = 4'000'000'000u;
    G().CompileEndTick = 4'000'000'000u + ms;
  }

  static std::string Summary(const BlockRec& block, int parametric = 0,
                             bool compile_only = false) {
    // Starting from a non-empty string shows that the call replaces the text instead of appending
    // to it.
    std::string summary = "sentinel";
    GetCompileSummary(block, parametric, compile_only, summary);
    return summary;
  }

 private:
  TempDir dir_;
  std::optional<ScopedEnv> language_;
};

// One main program per row.
struct MainCase {
  const char* name;
  int vars;
  int eqns;
  int integral;    // variables used for integration
  int imported;    // set by $IMPORT
  int diagram;     // set by Diagram inputs (English count)
  int parametric;  // set by the Parametric table
  bool complex;
  bool compile_only;
  bool min_max;
  std::uint32_t ms;
  const char* summary;
  // The variables less the equations and less the four counts set elsewhere. "every clause" gives
  // 9 - 3 - 2 - 1 - 2 - 1 = 0, and a negative result means too many equations.
  int free_variables;
};

TEST_F(CompileSummaryTest, EnglishMainProgramSentences) {
  // The time is cut to tenths, not rounded: 99 ms reads 0.0 and 1234 ms reads 1.2. With
  // compile_only a free variable is accepted, so 3 variables and 2 equations still end in "No
  // syntax errors". In min_max rows the text stops after the counts, trailing spaces included, up
  // to 80 degrees of freedom; at 81 the limit message replaces the whole sentence.
  const MainCase cases[] = {
      {"one equation, one variable", 1, 1, 0, 0, 0, 0, false, false, false, 40,
       "There is one equation and one variable.  No syntax errors were "
       "detected.  Compilation time: 0.0 sec",
       0},
      {"two set in the Diagram", 8, 5, 0, 0, 2, 0, false, false, false, 0,
       "There are 5 equations and 8 variables with 2 set in the Diagram.  The "
       "problem is underspecified and cannot be solved.",
       1},
      {"an integral variable", 5, 5, 1, 0, 0, 0, false, false, false, 0,
       "There are 5 equations and 5 variables with 1 variable used for "
       "integration.  The problem is overspecified and cannot be solved.",
       -1},
      {"every clause", 9, 3, 2, 1, 2, 1, false, false, false, 1234,
       "There are 3 equations and 9 variables with 2 variables used for "
       "integration and 1 set with $IMPORT and 2 set in the Diagram and 1 "
       "set in the Parametric table.  No syntax errors were detected.  "
       "Compilation time: 1.2 sec",
       0},
      {"complex mode", 2, 2, 0, 0, 0, 0, true, false, false, 12345,
       "There are 2 equations and 2 variables in complex number mode.  No "
       "syntax errors were detected.  Compilation time: 12.3 sec",
       0},
      {"compile only", 3, 2, 0, 0, 0, 0, false, true, false, 99,
       "There are 2 equations and 3 variables.  No syntax errors were "
       "detected.  Compilation time: 0.0 sec",
       1},
      {"optimisation, three degrees of freedom", 5, 2, 0, 0, 0, 0, false, false,
       true, 0, "There are 2 equations and 5 variables.  ", 3},
      {"optimisation, eleven degrees of freedom", 13, 2, 0, 0, 0, 0, false,
       false, true, 0, "There are 2 equations and 13 variables.  ", 11},
      {"optimisation, eighty degrees of freedom", 82, 2, 0, 0, 0, 0, false,
       false, true, 0, "There are 2 equations and 82 variables.  ", 80},
      {"optimisation, 81 degrees of freedom", 83, 2, 0, 0, 0, 0, false, false,
       true, 0,
       "The number of degrees of freedom is 81.  The maximum degrees of "
       "freedom is 80.",
       81},
      {"no equation", 1, 0, 0, 0, 0, 0, false, false, false, 0,
       "There is one equation and one variable.  The problem is "
       "underspecified and cannot be solved.",
       1},
  };
  for (const MainCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    BlockRec& main = MainProgram(c.vars, c.eqns, c.imported);
    // These settings must follow Fresh, which would otherwise wipe them along with the block.
    main.NEqnIntegralVars = c.integral;
    main.doComplex = c.complex;
    G().DiagramInputCount = c.diagram;
    G().MinMaxMode = c.min_max;
    CompileTookMs(c.ms);
    EXPECT_EQ(Summary(main, c.parametric, c.compile_only), c.summary);
    // Must come after Summary, because that call is what works out the count for this row.
    EXPECT_EQ(G().FreeVariables, c.free_variables);
  }
}

TEST_F(CompileSummaryTest, CompileTimeUsesTheDecimalSeparator) {
  BlockRec& main = MainProgram(2, 2);
  // The separator is a setting of its own: the language is still English here, yet 1234 ms must
  // read "1,2".
  G().DecimalSeparator = ',';
  CompileTookMs(1234);
  EXPECT_EQ(Summary(main),
            "There are 2 equations and 2 variables.  No syntax errors were "
            "detected.  Compilation time: 1,2 sec");
}

TEST_F(CompileSummaryTest, EnglishSubprogramAndModuleVerdicts) {
  struct BlockCase {
    const char* name;
    bool subprogram;
    int vars;
    int inputs;
    int eqns;
    const char* summary;
    int free_variables;
  };
  // Inputs are taken off first, so 5 variables, 2 inputs and 2 equations leave 5 - 2 - 2 = 1 free.
  // When the count balances at 0, a block without outputs gets the missing equations message in
  // place of the success ending.
  const BlockCase cases[] = {
      {"module underspecified", false, 5, 2, 2,
       "There are 2 equations and 3 variables.  Module Pump is "
       "underspecified and cannot be solved.",
       1},
      {"subprogram underspecified", true, 5, 2, 2,
       "There are 2 equations and 3 variables.  Subprogram Pump is "
       "underspecified and cannot be solved.",
       1},
      {"subprogram overspecified is called a module", true, 3, 1, 3,
       "There are 3 equations and 2 variables.  Module Pump is "
       "overspecified and cannot be solved.",
       -1},
      {"subprogram without outputs", true, 3, 1, 2,
       "There are 2 equations and 2 variables.  Subprogram Pump is missing "
       "one or more equations since it currently does not have any outputs.",
       0},
      {"module without outputs", false, 3, 1, 2,
       "There are 2 equations and 2 variables.  Module Pump is missing one "
       "or more equations since it currently does not have any outputs.",
       0},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const BlockRec& block =
        SubBlock("Pump", c.subprogram, c.vars, c.inputs, c.eqns);
    EXPECT_EQ(Summary(block), c.summary);
    EXPECT_EQ(G().FreeVariables, c.free_variables);
  }
}

TEST_F(CompileSummaryTest, FrenchSentences) {
  struct FrenchCase {
    const char* name;
    int vars;
    int eqns;
    int integral;
    int imported;
    int diagram_items;  // input items of the shown Diagram window
    int parametric;
    // The literals are split between \xE9 and a following e because a hex escape swallows all the
    // hex digits after it. "\xE9quations" needs no split, as q is not a hex digit.
    const char* summary;
    int free_variables;
  };
  // Windows-1252: E8 e grave, E9 e acute. Messages 61 to 64 stay English.
  const FrenchCase cases[] = {
      {"one equation, one variable", 1, 1, 0, 0, 0, 0,
       "There is one equation and une variable.  No syntax errors were "
       "detected.  Temps de compilation: 0.0 sec",
       0},
      {"two set in the Diagram", 8, 5, 0, 0, 2, 0,
       "Il y a 5 \xE9quations et 8 variables avec 2 fix\xE9"
       "e(s) dans le diagramme.  Le probl\xE8me  is underspecified and "
       "cannot be solved.",
       1},
      {"integral, Diagram and table", 10, 4, 2, 0, 1, 1,
       "Il y a 4 \xE9quations et 10 variables avec 2 variables utilis\xE9"
       "es pour cette integration et 1 fix\xE9"
       "e(s) dans le diagramme et 1 fix\xE9"
       "e(s) dans la table param\xE9trique.  Le probl\xE8me  is "
       "underspecified and cannot be solved.",
       2},
      {"the joiner stays after the Diagram", 6, 4, 0, 0, 1, 1,
       "Il y a 4 \xE9quations et 6 variables avec 1 fix\xE9"
       "e(s) dans le diagramme avec 1 fix\xE9"
       "e(s) dans la table param\xE9trique.  No syntax errors were "
       "detected.  Temps de compilation: 0.0 sec",
       0},
      {"imported counted but not named", 4, 3, 0, 1, 0, 0,
       "Il y a 3 \xE9quations et 4 variables.  No syntax errors were "
       "detected.  Temps de compilation: 0.0 sec",
       0},
      {"one integral variable", 3, 3, 1, 0, 0, 0,
       "Il y a 3 \xE9quations et 3 variables avec 1 variable utilis\xE9"
       "e pour cette integration.  Le probl\xE8me  is overspecified and "
       "cannot be solved.",
       -1},
  };
  for (const FrenchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // Language and marker must be set after Fresh, which goes back to the C locale and deletes the
    // marker.
    UseLanguage("fr_FR.UTF-8");
    MarkFrenchInstalled();
    BlockRec& main = MainProgram(c.vars, c.eqns, c.imported);
    main.NEqnIntegralVars = c.integral;
    G().DiagramWindowShown = true;
    G().DiagramInputItems = c.diagram_items;
    G().DiagramInputCount = 7;  // the English count plays no part
    CompileTookMs(40);
    EXPECT_EQ(Summary(main, c.parametric), c.summary);
    // Imported variables still reduce this count although the French sentence leaves them out: 4
    // variables, 3 equations and 1 imported give 0.
    EXPECT_EQ(G().FreeVariables, c.free_variables);
  }
}

TEST_F(CompileSummaryTest, FrenchBlocksAreModules) {
  UseLanguage("fr_CA");
  MarkFrenchInstalled();
  const BlockRec& under = SubBlock("Pump", true, 5, 2, 2);
  EXPECT_EQ(Summary(under),
            "Il y a 2 \xE9quations et 3 variables.  Le module Pump is "
            "underspecified and cannot be solved.");
  const BlockRec& over = SubBlock("Fan", true, 3, 1, 3);
  EXPECT_EQ(Summary(over),
            "Il y a 3 \xE9quations et 2 variables.  Le module Fan is "
            "overspecified and cannot be solved.");
  CompileTookMs(250);
  // A balanced block without outputs gets the ordinary success ending in French, where the English
  // text reports missing equations. The time is set just before this block because the two
  // verdicts above print none; 250 ms is cut to 0.2.
  const BlockRec& exact = SubBlock("Duct", false, 3, 1, 2);
  EXPECT_EQ(Summary(exact),
            "Il y a 2 \xE9quations et 2 variables.  No syntax errors were "
            "detected.  Temps de compilation: 0.2 sec");
}

TEST_F(CompileSummaryTest, FrenchNeedsBothTheLanguageAndTheMarkerFile) {
  struct ChoiceCase {
    const char* name;
    const char* locale;
    bool marker;
    bool french;
  };
  const ChoiceCase cases[] = {
      {"French with marker", "fr_FR.UTF-8", true, true},
      {"French without marker", "fr_FR.UTF-8", false, false},
      {"English with marker", "en_GB.UTF-8", true, false},
      {"C locale with marker", "C", true, false},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    UseLanguage(c.locale);
    if (c.marker) MarkFrenchInstalled();
    const BlockRec& main = MainProgram(2, 2);
    // The prefix is enough to tell the languages apart, since the English sentence for the same
    // counts begins "There are 2 equations".
    EXPECT_EQ(Summary(main).starts_with("Il y a 2 \xE9quations et 2 "),
              c.french);
  }
}

TEST_F(CompileSummaryTest, DiagramItemsCountOnlyWhileTheWindowIsShown) {
  UseLanguage("fr_FR");
  MarkFrenchInstalled();
  BlockRec& main = MainProgram(4, 3);
  G().DiagramInputItems = 1;
  // With the window hidden the one input item is ignored, so 4 - 3 leaves 1 free variable. Were it
  // counted, the result would be 0 and the verdict would change.
  G().DiagramWindowShown = false;
  EXPECT_EQ(Summary(main),
            "Il y a 3 \xE9quations et 4 variables.  Le probl\xE8me  is "
            "underspecified and cannot be solved.");
  EXPECT_EQ(G().FreeVariables, 1);
}

TEST(CountEquations, HiddenDiagramEquationsCountOnlyWithAnAtSign) {
  // This test does not use the fixture, so it clears the shared globals itself, before and after.
  ResetGlobals();
  BlockRec& main = *G().MainBlock;
  const char* texts[] = {"(x)=(1)", "(@y)=(2)", "(z)=(3)", ""};
  const bool diagram[] = {false, true, true, true};
  // Runs backwards because each equation is put at the head, which leaves the chain in the order
  // of the arrays.
  for (int i = 3; i >= 0; --i) {
    EquationRec* e = NewEquationRec();
    ASSERT_NE(e, nullptr);
    e->PEqn = texts[i];
    e->isDiagramEqn = diagram[i];
    e->NextEqn = main.FirstEqnHndl;
    main.FirstEqnHndl = e;
  }
  G().CurrentEqn = main.FirstEqnHndl;
  // The plain equation and the Diagram equation holding "@" count; the Diagram equation without
  // one and the empty one do not. The count also leaves CurrentEqn null, even though it pointed at
  // the chain before.
  EXPECT_EQ(CountEquations(main), 2);
  EXPECT_EQ(G().CurrentEqn, nullptr);
  ResetGlobals();
}

}  // namespace
}  // namespace kyv

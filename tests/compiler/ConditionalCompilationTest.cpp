// ConditionalCompilationTest.cpp - $IF, $IFNOT, $ELSE and $ENDIF: the
// condition words, AND and OR without precedence, nested sections, and the
// errors of sections that do not match.
#include "compiler/ConditionalCompilation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DirectiveFixture.h"
#include "compiler/Compilation.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Conditions whose value the unit system decides, with SI in force.
constexpr const char* kTrue = "UNITSYSTEM('SI')";
constexpr const char* kFalse = "UNITSYSTEM('ENG')";

// Runs each condition with SI in force, so kTrue and kFalse keep the values their names promise.
// Tests either call EvaluateIfExpression on a bare condition or compile a whole text through Solve
// and look at which equations took part.
class ConditionalTest : public DirectiveTest {
 protected:
  void SetUp() override {
    DirectiveTest::SetUp();
    // Must follow the base set-up, which builds a new shared area. For the same reason a test that
    // calls FreshDirectiveDocument and depends on the units sets SI again itself.
    G().UnitInfo.Units = SI;
  }

  // Which of x = 1 (section true) or x = 2 (else section) was compiled.
  Real Chosen(const std::string& directive) {
    // The directive may bring earlier lines with it, such as "A$ = 'ABC'\n$IF A$='abc'", because
    // it is simply put in front of the two sections.
    Solve(directive + "\nx = 1\n$ELSE\nx = 2\n$ENDIF\n");
    // A failed compile is recorded without leaving the function, which still has to return a
    // number. If x does not exist, Value gives its sentinel, so the caller's comparison fails as
    // well.
    EXPECT_TRUE(G().CalcDone) << directive << " " << Boxes();
    return Value("x");
  }

  // Sets up one parametric table in both places that describe it, the form and the table list,
  // with the same ID 1 and the same name. Call it once per fresh document: a second call replaces
  // the form but appends another table with ID 1 to the list.
  static void MakeParametricTable(const std::string& name) {
    auto form = std::make_unique<TableFormRec>();
    form->TN = kParametricKind;
    form->MultipleTableID() = 1;
    form->TableName() = name;
    TableForms()[kParametricKind] = std::move(form);
    auto table = std::make_unique<MultipleTableRec>();
    table->ID = 1;
    table->Name = name;
    G().TableLists[kParametricKind].push_back(std::move(table));
  }
};

// Each condition word against the state it reads.
TEST_F(ConditionalTest, ConditionWordsReadTheirState) {
  // A plain function pointer is enough for `arrange` because the lambdas capture nothing; they
  // change state only through the globals and the static helper.
  struct Case {
    const char* name;
    void (*arrange)();
    const char* condition;
    bool expected;
  };
  const Case cases[] = {
      {"parametric outside a run", [] {}, "IF PARAMETRIC", false},
      {"parametric in a run",
       [] {
         MakeParametricTable("Table 1");
         G().TableRunNo = 2;
       },
       "IF PARAMETRIC", true},
      {"parametric while a table is set up",
       [] { CompilationState().TableSetupCompile = true; }, "IF PARAMETRIC",
       true},
      {"named table of the run",
       [] {
         MakeParametricTable("Table 1");
         G().TableRunNo = 1;
       },
       "IF PARAMETRIC='TABLE 1'", true},
      {"another table's name",
       [] {
         MakeParametricTable("Table 1");
         G().TableRunNo = 1;
       },
       "IF PARAMETRIC='TABLE 2'", false},
      {"min/max", [] { G().MinMaxMode = true; }, "IF MIN/MAX", true},
      {"min/max in a table run",
       [] {
         // MINMAX and MIN/MAXTABLE split the same mode by the run number: with MinMaxMode on and
         // TableRunNo 1 the first is false and the second true, while outside a run MIN/MAX is
         // true.
         G().MinMaxMode = true;
         G().TableRunNo = 1;
       },
       "IF MINMAX", false},
      {"min/max table in a run",
       [] {
         G().MinMaxMode = true;
         G().TableRunNo = 1;
       },
       "IF MIN/MAXTABLE", true},
      {"uncertainty", [] { G().UncertaintyMode = true; }, "IF UNCERTAINTY",
       true},
      {"uncertainty table outside runs", [] { G().UncertaintyMode = true; },
       "IF UNCERTAINTYTABLE", false},
      {"macro", [] { G().MacroRunning = MacroRunKind::FromFile; }, "IF MACRO",
       true},
      {"no macro", [] {}, "IF MACRO", false},
      {"diagram window shown", [] { G().DiagramWindowShown = true; },
       "IF DIAGRAMWINDOW", true},
      {"integral table", [] { G().MainBlock->IntegralTableS = "T"; },
       "IF INTEGRALTABLE", true},
      {"SI and kPa",
       [] {
         G().UnitInfo.Units = SI;
         G().UnitInfo.PUnits = kP;
       },
       "IF UNITSYSTEM('SI') AND UNITSYSTEM('KPA')", true},
      {"kPa is not psia",
       [] {
         // PUnits is kP here too, yet KPA is expected to be false: the pressure word depends on
         // the unit system as well as on the pressure field.
         G().UnitInfo.Units = Eng;
         G().UnitInfo.PUnits = kP;
       },
       "IF UNITSYSTEM(KPA)", false},
      {"psia", [] { G().UnitInfo.Units = Eng; }, "IF UNITSYSTEM(PSIA)", true},
      {"a longer word counts by two letters",
       [] { G().UnitInfo.Specific = Molar; }, "IF UNITSYSTEM('MOLAR')", true},
      {"one-letter code", [] { G().UnitInfo.TUnits = KR; },
       "IF UNITSYSTEM('K')", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the new area drops what the previous row arranged, SI is then the
    // starting point, and `arrange` comes last so that a row can replace it with Eng.
    FreshDirectiveDocument();
    G().UnitInfo.Units = SI;
    c.arrange();
    EXPECT_EQ(EvaluateIfExpression(c.condition), c.expected);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

// TABLERUN#<3 holds in runs 1 and 2 and makes every run compile again;
// TABLERUN#=2 seen in run 3 can never hold again and does not.
TEST_F(ConditionalTest, TableRunNumberTests) {
  struct Case {
    const char* condition;
    std::int32_t run;
    bool expected;
    // Whether the evaluation must set UsesTableRun. It is separate from the result: TABLERUN#=2 is
    // false in both run 1 and run 3, but only run 1 sets the flag, since run 2 is still to come.
    bool uses_run;
  };
  const Case cases[] = {
      {"IF TABLERUN#<3", 1, true, true},  {"IF TABLERUN#<3", 2, true, true},
      {"IF TABLERUN#<3", 3, false, true}, {"IF TABLERUN#=2", 2, true, true},
      {"IF TABLERUN#=2", 1, false, true}, {"IF TABLERUN#=2", 3, false, false},
      {"IF TABLERUN#>1", 2, true, true},  {"IF TABLERUN#<=2", 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.condition) + " run " + std::to_string(c.run));
    FreshDirectiveDocument();
    G().TableRunNo = c.run;
    EXPECT_EQ(EvaluateIfExpression(c.condition), c.expected);
    EXPECT_EQ(G().UsesTableRun, c.uses_run);
  }
}

// The text is split at its first operator: A AND B OR C is A and (B or
// C), where AND binding tighter would give (A and B) or C.
TEST_F(ConditionalTest, AndOrHaveNoPrecedence) {
  struct Case {
    std::string condition;
    bool expected;
  };
  // Held as std::string so that "IF " + t concatenates; two character pointers cannot be added.
  const std::string t = kTrue;
  const std::string f = kFalse;
  // With F and T for the two values, the first row is F AND (F OR T) = F, where the usual
  // precedence gives (F AND F) OR T = T. The second is T OR (F AND F) = T, where plain
  // left-to-right evaluation gives (T OR F) AND F = F. Together they rule out both other readings.
  const Case cases[] = {
      {"IF " + f + " AND " + f + " OR " + t, false},
      {"IF " + t + " OR " + f + " AND " + f, true},
      {"IF " + f + " OR " + t + " AND " + t, true},
      // Parentheses count where they enclose a whole part.
      {"IF " + t + " AND (" + f + " OR " + t + ")", true},
      {"IF " + f + " AND (" + t + " OR " + t + ")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    FreshDirectiveDocument();
    G().UnitInfo.Units = SI;
    EXPECT_EQ(EvaluateIfExpression(c.condition), c.expected);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(ConditionalTest, IfElseEndIfChooseTheEquation) {
  struct Case {
    // The complete directive line with its "$", unlike the conditions given straight to
    // EvaluateIfExpression.
    const char* directive;
    Real x;
  };
  const Case cases[] = {
      {"$IF UNITSYSTEM('SI')", 1.0L},
      {"$IF UNITSYSTEM('ENG')", 2.0L},
      {"$IFNOT UNITSYSTEM('SI')", 2.0L},
      {"$if UnitSystem('si') and UnitSystem('deg')", 1.0L},
      {"$IF (UNITSYSTEM('ENG') OR UNITSYSTEM('SI'))", 1.0L},
      {"$IF ((UNITSYSTEM('SI')))", 1.0L},
      {"$IFNOT MACRO", 1.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directive);
    FreshDirectiveDocument();
    G().UnitInfo.Units = SI;
    // Needed by the row that asks for 'deg' along with 'si'.
    G().UnitInfo.Trig = Degrees;
    EXPECT_EQ(Chosen(c.directive), c.x);
    // After the last $ENDIF no section may remain open and compiling must be switched on again,
    // whichever branch was chosen.
    EXPECT_TRUE(CompilationState().IfStack.empty());
    EXPECT_TRUE(CompilationState().IfActive);
  }
}

// The else section of the outer $IF is compiled exactly when A is false,
// whatever B is.
TEST_F(ConditionalTest, NestedSections) {
  for (const bool a : {true, false}) {
    for (const bool b : {true, false}) {
      SCOPED_TRACE(std::string("A ") + (a ? "true" : "false") + ", B " +
                   (b ? "true" : "false"));
      FreshDirectiveDocument();
      G().UnitInfo.Units = SI;
      // With A false the inner $ELSE must not switch compiling on. If it did, y = 2 would be
      // compiled next to y = 4 from the outer else section.
      Solve(std::string("$IF ") + (a ? kTrue : kFalse) + "\n$IF " +
            (b ? kTrue : kFalse) + "\ny = 1\n$ELSE\ny = 2\n$ENDIF\nx = 1\n" +
            "$ELSE\nx = 3\ny = 4\n$ENDIF\n");
      ASSERT_TRUE(G().CalcDone) << Boxes();
      EXPECT_EQ(Value("x"), a ? 1.0L : 3.0L);
      EXPECT_EQ(Value("y"), a ? (b ? 1.0L : 2.0L) : 4.0L);
    }
  }
}

// Each $ELSE flips the section instead of being refused: true, then false, then true again. So x =
// 1 and y = 5 are compiled and x = 2 is skipped.
TEST_F(ConditionalTest, SecondElseInvertsAgain) {
  Solve(std::string("$IF ") + kTrue +
        "\nx = 1\n$ELSE\nx = 2\n$ELSE\ny = 5\n$ENDIF\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(Value("x"), 1.0L);
  EXPECT_EQ(Value("y"), 5.0L);
}

// Letter case is ignored: the whole condition is upper case.
TEST_F(ConditionalTest, StringVariablesAndConstants) {
  EXPECT_EQ(Chosen("A$ = 'ABC'\n$IF A$='abc'"), 1.0L);
  FreshDirectiveDocument();
  // Also covers blanks around "=", and shows that a differing string selects the else section.
  EXPECT_EQ(Chosen("A$ = 'ABC'\n$IF A$ = 'abd'"), 2.0L);
  FreshDirectiveDocument();
  EXPECT_EQ(Chosen("$CONSTANT Fluid#$ 'Water'\n$IF Fluid#$='WATER'"), 1.0L);
  FreshDirectiveDocument();
  // An array element can be the left side of the comparison, just like a simple string variable.
  EXPECT_EQ(Chosen("N$[2] = 'two'\n$IF N$[2]='TWO'"), 1.0L);
}

TEST_F(ConditionalTest, ErrorsOfSections) {
  // A null `arg` leaves the message text unchecked and a `line` of 0 leaves the line number
  // unchecked; other line numbers count from 1.
  struct Case {
    const char* text;
    int error;
    const char* arg;
    std::int32_t line;
  };
  const Case cases[] = {
      {"x = 1\n$ENDIF", kErrNoMatchingIf, "$ENDIF", 2},
      {"x = 1\n$ELSE", kErrNoMatchingIf, "$ELSE", 2},
      {"$IF UNITSYSTEM('SI')\nx = 1", kErrMissingEndIf,
       "Missing $ENDIF for the $IF UNITSYSTEM('SI') directive.", 0},
      {"$IF FOO\nx = 1\n$ENDIF", kErrUnrecognizedIf,
       "Unrecognized $IF directive: $IF FOO", 1},
      {"$IF TABLERUN# 3\nx = 1\n$ENDIF", kErrUnrecognizedIf, nullptr, 1},
      {"$IF UNITSYSTEM('XY')\nx = 1\n$ENDIF", kErrUnrecognizedIf, nullptr, 1},
      {"$IF UNITSYSTEM 'SI'\nx = 1\n$ENDIF", kErrUnrecognizedIf, nullptr, 1},
      {"x = 1\n$IF B$='X'\ny = 1\n$ENDIF", kErrIfStringVariable, nullptr, 2},
      {"A$='a'\n$IF A$ 'a'\ny = 1\n$ENDIF", kErrDirectiveFormat, nullptr, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshDirectiveDocument();
    G().UnitInfo.Units = SI;
    Solve(c.text);
    EXPECT_FALSE(G().CalcDone);
    EXPECT_EQ(G().LastErrorReport.Number, c.error) << Boxes();
    if (c.line > 0) {
      EXPECT_EQ(G().LastErrorReport.LineNo, c.line);
    }
    if (c.arg) {
      // Looks for a part of the report, so `arg` may be just the directive word or the whole
      // message sentence.
      EXPECT_NE(G().LastErrorReport.Text.find(c.arg), std::string::npos)
          << G().LastErrorReport.Text;
    }
  }
}

TEST_F(ConditionalTest, OuterParenthesesAreStripped) {
  struct Case {
    const char* text;
    const char* stripped;
  };
  // In "(A) AND (B)" the first and last characters are parentheses but not a pair; removing them
  // would leave "A) AND (B". Blanks are trimmed both outside and inside a removed pair.
  const Case cases[] = {
      {"((A))", "A"},
      {" ( A OR B ) ", "A OR B"},
      {"(A) AND (B)", "(A) AND (B)"},
      {"(A", "(A"},
      {"((((((A))))))", "(A)"},  // at most five pairs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh copy, because the text is stripped in place.
    std::string text = c.text;
    StripOuterParentheses(text);
    EXPECT_EQ(text, c.stripped);
  }
}

}  // namespace
}  // namespace kyv

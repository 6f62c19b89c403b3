// CalculatorTest.cpp - the calculator's lines on a compiled main program:
// "?" lines and their formats, digit groups and "%", array indices by
// variable, definitions and the refusals of equation variables, commands,
// the messages of bad lines, and what closing removes.
#include "app/Calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/Services.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr char kEquations[] = "x=2\ny=3\ni=2.6\na[3]=7\n";

class CalculatorTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Compile(kEquations);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    equation_vars_ = G().MainBlock->NVars;
    equations_ = G().MainBlock->NEqns;
    calc_.Activate();
  }
  static void Compile(const char* text) {
    SetEquations(text);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  }
  static VariableRec* Var(const char* name) {
    G().CurrentBlock = G().MainBlock;
    return VariableAt(*G().MainBlock, GetVarNo(name));
  }
  // The texts of the boxes shown since the last call.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& b : services().boxes) texts.push_back(b.text);
    services().boxes.clear();
    return texts;
  }
  CalculatorOutcome Run(const std::string& line, std::int32_t line_no = 1) {
    return calc_.Evaluate(line, line_no);
  }

  Calculator calc_;
  std::int32_t equation_vars_ = 0;
  std::int32_t equations_ = 0;
};

TEST_F(CalculatorTest, QueryLinesShowTheirValue) {
  struct Case {
    const char* name;
    const char* line;
    const char* shown;
  };
  const Case cases[] = {
      {"sum, six decimals", "?2+3", "5.000000"},
      {"equation variables", "?(x+y)/2", "2.500000"},
      {"built-in function", "?max(x,y)*1000", "3000.000000"},
      {"largest with six decimals", "?1e6", "1000000.000000"},
      {"smallest with six decimals", "?1e-6", "0.000001"},
      {"index by a variable, rounded", "?a[i]", "7.000000"},
      {"no blanks needed", "?  x * y", "6.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculatorOutcome out = Run(c.line);
    EXPECT_EQ(out.Action, CalculatorAction::Show);
    EXPECT_EQ(out.Result, c.shown);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(HasError());
  }
  EXPECT_EQ(G().StandAloneEqn, nullptr);  // each line's record is freed
  EXPECT_EQ(G().MainBlock->NEqns, equations_);
}

// Outside 1e-6 .. 1e6 the default format (Auto, AutoSigDigits significant
// digits) shows the value instead of six fixed decimals.
TEST_F(CalculatorTest, TinyAndHugeValuesTakeTheDefaultFormat) {
  G().AutoSigDigits = 4;
  const CalculatorOutcome huge = Run("?1e7");
  EXPECT_EQ(huge.Action, CalculatorAction::Show);
  EXPECT_EQ(huge.Result, "1.000E+07");
  const CalculatorOutcome zero = Run("?0");
  EXPECT_EQ(zero.Action, CalculatorAction::Show);
  EXPECT_EQ(zero.Result, "0");
}

TEST_F(CalculatorTest, DigitGroupsAndTheLastResult) {
  G().FormatInfo.DoThousandsSeparator = true;
  // On the first line "%" is not a result.
  EXPECT_EQ(Run("?%*2", /*line_no=*/0).Action, CalculatorAction::None);
  const std::vector<std::string> first_line = Boxes();
  ASSERT_EQ(first_line.size(), 1u);
  EXPECT_TRUE(first_line[0].ends_with("The illegal character is %."))
      << first_line[0];
  struct Case {
    const char* name;
    char shown_groups;  // ThousandSeparator
    const char* sum;
    const char* doubled;
  };
  // Typed numbers group by "," with a decimal point in every locale; the
  // C locale groups shown values by a blank.
  const Case cases[] = {
      {"shown with commas", ',', "1,001.000000", "2,002.000000"},
      {"shown with blanks", ' ', "1 001.000000", "2 002.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().ThousandSeparator = c.shown_groups;
    EXPECT_EQ(Run("?1,000+1").Result, c.sum);
    EXPECT_EQ(calc_.LastResult, "1001.000000");
    EXPECT_EQ(Run("?max(1,2)").Result, "2.000000");  // the comma separates
    calc_.LastResult = "1001.000000";
    EXPECT_EQ(Run("?%*2").Result, c.doubled);
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(CalculatorTest, DefinitionsMakeScratchVariables) {
  EXPECT_EQ(Run("z=x+y").Action, CalculatorAction::None);
  ASSERT_NE(Var("z"), nullptr);
  EXPECT_EQ(Var("z")->Value, 5.0L);
  EXPECT_EQ(Var("z")->InUse, kCalculatorInUse);
  EXPECT_EQ(Run("?z*2").Result, "10.000000");
  // Defined again: allowed.
  Run("z=1");
  EXPECT_EQ(Var("z")->Value, 1.0L);
  EXPECT_TRUE(Boxes().empty());
  // An equation variable keeps its value.
  Run("x=1");
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "x is an existing KYV variable and its value cannot "
                         "be redefined."});
  EXPECT_EQ(Var("x")->Value, 2.0L);
  EXPECT_EQ(Run("?x").Result, "2.000000");
}

TEST_F(CalculatorTest, BadLinesAreNamedInAMessage) {
  const std::string long_line = "?" + std::string(254, '1');
  const std::string not_valid = " is not a valid input in the Calculator window";
  struct Case {
    const char* name;
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {"unknown name", "?q+1", "q has not been defined."},
      {"undefined right side", "w=q", "q has not been defined."},
      {"a word", "foo", "FOO" + not_valid},
      // Mended: the value once went to the variable numbered like the 3.
      {"constant on the left", "3=x", "3=X" + not_valid},
      // Mended: a long line was cut and the rest evaluated. The argument
      // holds at most 120 characters.
      {"255 characters", long_line, long_line.substr(0, 120) + not_valid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.line).Action, CalculatorAction::None);
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
    EXPECT_EQ(Var("x")->Value, 2.0L);
    EXPECT_FALSE(HasError());
  }
  EXPECT_EQ(Var("a[3]")->Value, 7.0L);
}

// The Windows faces and sizes of the preferences, as the editor shows them.
TEST(CalculatorFonts, FacesAndSizesByPreference) {
  const char* const faces[] = {
      "Liberation Sans",  "Liberation Sans",  "Liberation Serif",
      "Liberation Mono",  "Liberation Sans",  "Liberation Serif",
      "Liberation Serif", "Liberation Sans",
  };
  for (std::int32_t n = 0; n < 8; ++n)
    EXPECT_EQ(CalculatorFontName(n), faces[n]) << n;
  EXPECT_EQ(CalculatorFontName(8), "");
  EXPECT_EQ(CalculatorFontName(-1), "");
  const std::int32_t sizes[] = {10, 8, 10, 12, 14, 18, 24};
  for (std::int32_t n = 0; n < 7; ++n)
    EXPECT_EQ(CalculatorFontSize(n), sizes[n]) << n;
  EXPECT_EQ(CalculatorFontSize(7), 0);
  EXPECT_EQ(CalculatorFontSize(-1), 0);
}

TEST_F(CalculatorTest, CommandWordsInAnyCase) {
  struct Case {
    const char* line;
    CalculatorAction action;
  };
  const Case cases[] = {
      {"clear", CalculatorAction::Clear}, {"Clear", CalculatorAction::Clear},
      {"EXIT", CalculatorAction::Exit},   {"exit", CalculatorAction::Exit},
      {"solve", CalculatorAction::Solve}, {"", CalculatorAction::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(c.line).Action, c.action);
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(CalculatorTest, ClosingRemovesOnlyTheCalculatorsVariables) {
  Run("z=x+y");
  Run("?q");  // q is made, then refused
  Boxes();
  EXPECT_EQ(G().MainBlock->NVars, equation_vars_ + 2);
  calc_.Close();
  EXPECT_EQ(G().MainBlock->NVars, equation_vars_);
  EXPECT_EQ(Var("z"), nullptr);
  EXPECT_EQ(Var("q"), nullptr);
  ASSERT_NE(Var("y"), nullptr);
  EXPECT_EQ(Var("y")->Value, 3.0L);

  // A compile while the window is open: the variables at the end are the
  // equations' own now and stay.
  calc_.Activate();
  Run("z=1");
  Compile("p=1\nr=p+1\n");
  ASSERT_FALSE(HasError());
  const std::int32_t compiled = G().MainBlock->NVars;
  ASSERT_GT(compiled, equation_vars_);
  calc_.Close();
  EXPECT_EQ(G().MainBlock->NVars, compiled);
  EXPECT_NE(Var("p"), nullptr);
  EXPECT_NE(Var("r"), nullptr);

  // Fewer variables than at the opening (a document reset meanwhile): the
  // count is never raised past the records.
  calc_.HoldNVars = compiled + 5;
  calc_.Close();
  EXPECT_EQ(G().MainBlock->NVars, compiled);
  EXPECT_EQ(G().MainBlock->Variable.size(), static_cast<std::size_t>(compiled));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

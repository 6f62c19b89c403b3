// DebugReportTest.cpp - the Debug window's pages: the texts of each mode
// on their lines and what a click on a line leads to.
#include "results/DebugReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "core/document/Disposal.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "units/check/UnitCheckAll.h"
#include "varinfo/VarInfoModel.h"

namespace kyv {
namespace KYV_TEST_UID {

// The texts of window line `line`, joined in column order.
std::string LineText(const DebugPage& page, std::int32_t line) {
  std::string text;
  for (const DebugText& t : page.texts)
    if (t.line == line) text += t.text;
  return text;
}

// The text at `column` of `line`; empty when none.
std::string TextAt(const DebugPage& page, std::int32_t line,
                   std::int32_t column) {
  for (const DebugText& t : page.texts)
    if (t.line == line && t.column == column) return t.text;
  return {};
}

// The line whose text starts with `start`; -1 when none.
std::int32_t LineStarting(const DebugPage& page, const std::string& start) {
  for (std::int32_t line = 0; line < page.lines; ++line)
    if (LineText(page, line).starts_with(start)) return line;
  return -1;
}

// The texts of the lines that carry a click, in page order.
std::vector<std::string> ClickedLines(const DebugPage& page) {
  std::vector<std::string> lines;
  for (const DebugClick& c : page.clicks)
    lines.push_back(LineText(page, c.line));
  return lines;
}

class DebugPageTest : public ProgramTest {
 protected:
  void Solve(const std::string& text) {
    SetEquations(text);
    (void)RunSolveCommand(CalcWindowsRec{});
  }
};

// u and v are solved one after the other; w, x and y share two equations.
// The partition is set by hand so that block 3 has no equation and the
// last two equations form block 4.
constexpr const char* kFiveForFour =
    "u + sin(u) = 2\nv + u*v = 3\nw + x = v\nw - y = u\n";

void PlaceInBlocks(BlockRec& block, const std::vector<std::int32_t>& blocks) {
  std::size_t i = 0;
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    e->Block = blocks.at(i++);
  block.Blocks = 4;
}

TEST_F(DebugPageTest, UnderSpecifiedMainProgramNamesTheBlockAndListsVars) {
  struct Case {
    const char* name;
    bool offers_solve;  // off during a table run
  };
  for (const Case c : {Case{"solve offered", true}, Case{"table run", false}}) {
    SCOPED_TRACE(c.name);
    Solve(kFiveForFour);
    BlockRec& main = *G().MainBlock;
    PlaceInBlocks(main, {1, 2, 4, 4});
    const DebugPage page = BuildDebugModePage(main, c.offers_solve);
    EXPECT_EQ(page.caption, "Debug");
    EXPECT_EQ(page.bad_block, 3);
    EXPECT_EQ(LineText(page, 0),
              "Your problem definition  is missing one equation that likely "
              "involves one or more of the variables listed below.");
    const std::int32_t sentence =
        LineStarting(page, "The problem seems to occur after block 2");
    EXPECT_EQ(sentence >= 0, c.offers_solve);
    EXPECT_EQ(page.solve.shown, c.offers_solve);
    if (c.offers_solve) {
      EXPECT_EQ(page.solve.line, sentence);
      EXPECT_EQ(page.solve.after, "to solve through block 2.");
    }
    // The listed variables with the block of their equations, then the
    // variables used once; each click jumps to the variable's equation.
    const std::int32_t heading = LineStarting(page, " Variable ");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(LineText(page, heading), " Variable  Block ");
    EXPECT_EQ(LineText(page, heading + 1), "w4");
    EXPECT_EQ(LineText(page, heading + 2), "x4");
    EXPECT_EQ(LineText(page, heading + 3), "y4");
    const DebugClick* y = page.ClickAt(heading + 3);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->kind, DebugClickKind::JumpToLine);
    EXPECT_EQ(y->target_line, 4);
    EXPECT_EQ(y->name, "y");
    EXPECT_EQ(ClickedLines(page),
              (std::vector<std::string>{"w4", "x4", "y4", "x", "y"}));
    const std::int32_t once = page.clicks[3].line;
    EXPECT_EQ(page.ClickAt(once)->target_line, 3);
    EXPECT_TRUE(page.flow_link.shown);
    EXPECT_EQ(page.ClickAt(0), nullptr);
  }
}

TEST_F(DebugPageTest, SubprogramWithAVariableTooManyIsNamedWithoutSolve) {
  Solve(
      "SUBPROGRAM Sq(a : b, d)\n"
      "  b = 2*a\n"
      "END\n"
      "CALL Sq(2 : z, w)\n");
  BlockRec* sub = nullptr;
  for (const auto& b : G().BlockList)
    if (b && b.get() != G().MainBlock && b->Name == "Sq") sub = b.get();
  ASSERT_NE(sub, nullptr);
  const DebugPage page = BuildDebugModePage(*sub, /*offers_solve=*/true);
  EXPECT_EQ(LineText(page, 0),
            "Subprogram Sq is missing one equation that likely involves one "
            "or more of the variables listed below.");
  // The unused output d is the variable listed.
  EXPECT_EQ(LineText(page, 1), "The problem seems to occur after block " +
                                   std::to_string(page.bad_block - 1) +
                                   " in Subprogram Sq.");
  EXPECT_GE(LineStarting(page, "d"), 0);
  EXPECT_FALSE(page.solve.shown);
}

TEST_F(DebugPageTest, RedundantEquationsAreListedAndJumpToTheirLine) {
  Solve("x + y = 3\nx + y = 3\nx - y = 1\n");
  const DebugPage page = BuildDebugModePage(*G().MainBlock, true);
  EXPECT_EQ(LineText(page, 0),
            "Your problem definition contains 1 too many equations.  The "
            "redundant equation(s) may appear in the list");
  EXPECT_FALSE(page.solve.shown);
  ASSERT_FALSE(page.clicks.empty());
  const DebugClick& second = page.clicks.front();
  EXPECT_EQ(LineText(page, second.line), "x+y=3");  // as stored
  EXPECT_EQ(second.kind, DebugClickKind::JumpToLine);
  EXPECT_EQ(second.target_line, 2);
  EXPECT_TRUE(second.name.empty());
}

TEST_F(DebugPageTest, TracebackListsTheCallsNewestFirst) {
  // ln of a negative number, two routine calls below the main program.
  Solve(
      "FUNCTION g(a)\n"
      "  g = ln(a)\n"
      "END\n"
      "FUNCTION f(b)\n"
      "  f = g(b - 5)\n"
      "END\n"
      "x = f(2)\n");
  ASSERT_EQ(G().CallTraceList.size(), 3u);
  const DebugPage page = BuildTraceBackPage();
  EXPECT_EQ(page.caption, "Traceback Information");
  EXPECT_EQ(LineText(page, 1), "RoutineCall No.Equation");
  // Routine, call number and equation of each call, newest first; the
  // main program has no call number.
  EXPECT_EQ(TextAt(page, 2, 1), "g");
  EXPECT_EQ(TextAt(page, 2, 40), "g=ln(a)");
  EXPECT_EQ(TextAt(page, 3, 1), "f");
  EXPECT_EQ(TextAt(page, 3, 40), "f=g(b-5)");
  EXPECT_FALSE(TextAt(page, 3, 30).empty());
  EXPECT_EQ(TextAt(page, 4, 1), "Main Program");
  EXPECT_EQ(TextAt(page, 4, 30), "");
  EXPECT_EQ(TextAt(page, 4, 40), "x = f(2)");
  // A click on g's line goes to the line that holds its equation.
  const DebugClick* g = page.ClickAt(2);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->target_line, 2);
  ASSERT_NE(page.ClickAt(3), nullptr);
  EXPECT_EQ(page.ClickAt(3)->target_line, 5);
}

VariableRec& MainVariable(const std::string& name) {
  BlockRec& main = *G().MainBlock;
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    VariableRec* v = VariableAt(main, n);
    if (v && v->Name == name) return *v;
  }
  ADD_FAILURE() << "no variable " << name;
  return *VariableAt(main, 1);
}

TEST_F(DebugPageTest, ConstrainedPageListsLimitsAndUnsolvedEquations) {
  Solve(
      "SUBPROGRAM Sq(a : b)\n"
      "  b = 2*a\n"
      "END\n"
      "CALL Sq(2 : z)\n"
      "x = 7\n"
      "y = 3\n");
  ASSERT_TRUE(G().CalcDone);
  // x sits on its lower limit, y strictly between its limits.
  VariableRec& x = MainVariable("x");
  x.Lower = x.Value;
  VariableRec& y = MainVariable("y");
  y.Lower = 1.0L;
  y.Upper = 5.0L;
  BlockRec* sub = nullptr;
  for (const auto& b : G().BlockList)
    if (b && b->Name == "Sq") sub = b.get();
  ASSERT_NE(sub, nullptr);
  ASSERT_NE(sub->FirstEqnHndl, nullptr);
  sub->FirstEqnHndl->RelRes = 10 * G().StopCriteria.ResidTol;

  const DebugPage page = BuildConstrainedPage();
  EXPECT_EQ(page.caption, "Constrained Variable Information");
  const std::int32_t titles = LineStarting(page, "Variable");
  ASSERT_GE(titles, 0);
  EXPECT_EQ(LineText(page, titles - 1), "CONSTRAINED VARIABLES");
  std::vector<std::string> variables;
  std::vector<std::string> equations;
  for (const DebugClick& c : page.clicks) {
    if (c.kind == DebugClickKind::VariableInfo) variables.push_back(c.name);
    if (c.kind == DebugClickKind::EquationMenu)
      equations.push_back(LineText(page, c.line));
  }
  EXPECT_EQ(variables, (std::vector<std::string>{"x"}));
  EXPECT_EQ(TextAt(page, titles + 1, 21), "7");
  EXPECT_EQ(equations, (std::vector<std::string>{"Sq: b=2*a"}));
}

// Limits that leave no solution: the solver holds x on its lower limit 0,
// where the page lists it, whether x is found alone (x + y = 1 once
// y = 2) or with y in one block (x + y = 1, x - y = -3 want x = -1).
TEST_F(DebugPageTest, VariableHeldOnALimitIsListed) {
  const char* const kTexts[] = {
      "x + y = 1\ny = 2\n$VARINFO x LOWER=0\n",
      "x + y = 1\nx - y = -3\n$VARINFO x LOWER=0\n",
  };
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    Solve(text);
    const DebugPage page = BuildConstrainedPage();
    std::vector<std::string> variables;
    for (const DebugClick& c : page.clicks)
      if (c.kind == DebugClickKind::VariableInfo) variables.push_back(c.name);
    EXPECT_EQ(variables, (std::vector<std::string>{"x"}));
  }
}

// Set Variable Units of "v = L1 + t": the dialog's list holds just its
// three variables, in units mode, while the block's own list and the
// current block are left as they were.
TEST_F(DebugPageTest, SetVariableUnitsListsTheEquationsVariablesWhileOpen) {
  Solve("L1 = 2 [m]\nt = 4 [s]\nv = L1 + t\n");
  BlockRec& main = *G().MainBlock;
  EquationRec* eqn = nullptr;
  for (EquationRec* e = main.FirstEqnHndl; e; e = e->NextEqn)
    if (e->LineNo == 3) eqn = e;
  ASSERT_NE(eqn, nullptr);
  const auto names = [&](const std::vector<std::int32_t>& numbers) {
    std::vector<std::string> out;
    for (const std::int32_t n : numbers) out.push_back(VariableAt(main, n)->Name);
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::int32_t> variables = EquationVariables(main, *eqn);
  EXPECT_EQ(names(variables), (std::vector<std::string>{"L1", "t", "v"}));
  EXPECT_FALSE(HasModuleVariable(main, variables));

  const std::vector<std::int32_t> alpha = main.AlphaVar;
  const std::int32_t n_alpha = main.NAlphaVar;
  BlockRec* current = G().CurrentBlock;
  G().CurrentBlock = nullptr;
  {
    VarInfoModel dialog;
    dialog.Open({}, VarInfoUnitsRequest{&main, variables});
    EXPECT_TRUE(dialog.UnitsMode());
    EXPECT_EQ(dialog.StartColumn(), kVarInfoUnits);
    std::vector<std::string> listed;
    for (std::int32_t r = 0; r < dialog.Entries(); ++r)
      listed.push_back(dialog.RowVariable(r)->Name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"L1", "t", "v"}));
    EXPECT_EQ(main.AlphaVar, alpha);
    EXPECT_EQ(main.NAlphaVar, n_alpha);
    dialog.Close();
  }
  EXPECT_EQ(main.AlphaVar, alpha);
  EXPECT_EQ(main.NAlphaVar, n_alpha);
  EXPECT_EQ(G().CurrentBlock, nullptr);
  G().CurrentBlock = current;
}

TEST(RestoreConditions, TurnsCodedComparisonsBackIntoOperators) {
  struct Case {
    const char* name;
    std::string coded;
    const char* restored;
  };
  const std::string c = "\xC7";
  const Case cases[] = {
      {"1 >=", "((" + c + "1x,1))=1", "(x>=1)"},
      {"2 <=", "((" + c + "2x,1))=1", "(x<=1)"},
      {"3 >", "((" + c + "3x,1))=1", "(x>1)"},
      {"4 <", "((" + c + "4x,1))=1", "(x<1)"},
      {"5 <>", "((" + c + "5x,1))=1", "(x<>1)"},
      {"6 =", "((" + c + "6x,1))=1", "(x=1)"},
      {"7 and", "((" + c + "7p,q))=1", "(p and q)"},
      {"8 or", "((" + c + "8p,q))=1", "(p or q)"},
      {"other code", "((" + c + "9p,q))=1", "(p q)"},
      {"separator inside a call stays", "((" + c + "3max(a,b),c))=1",
       "(max(a,b)>c)"},
      {"nothing coded is not cut", "((y=2))", "(y=2)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(RestoreConditions(k.coded), k.restored);
  }
}

class CheckUnitsPageTest : public CoreTest {
 protected:
  EquationRec* Eqn(const std::string& text, std::int32_t line) {
    EquationRec* e = NewEquationRec();
    e->PEqn = text;
    e->LineNo = line;
    return e;
  }
};

TEST_F(CheckUnitsPageTest, ShowLocalDecidesWhichProblemsAreListed) {
  UnitCheckReport report;
  report.Problems.push_back(
      {2, "", "Function f", 1, "in f", Eqn("f = a + b", 2), 1});
  report.Problems.push_back({5, "", "", 1, "plain", Eqn("x = y + z", 5), 0});
  report.Problems.push_back(
      {6, "", "", 1, "module", Eqn("@2\\p = 1 + q", 6), 0});
  report.Problems.push_back(
      {9, "", "Subprogram S", 1, "in S", Eqn("s = t + 1", 9), 0});
  struct Case {
    const char* name;
    bool show_local;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"local off", false, {"x = y + z", "s = t + 1"}},
      {"local on",
       true,
       {"f = a + b", "x = y + z", "@2\\p = 1 + q", "s = t + 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DebugPage page = BuildCheckUnitsPage(report, c.show_local);
    EXPECT_EQ(ClickedLines(page), c.lines);
    const std::int32_t heading = LineStarting(page, "Subprogram S");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(LineText(page, heading + 1), "s = t + 1");
    EXPECT_EQ(LineText(page, heading + 2), "in S");
    EXPECT_EQ(LineText(page, page.lines - 1),
              "Click the left or right mouse button on an equation to access "
              "options.");
  }
  const DebugPage none = BuildCheckUnitsPage(UnitCheckReport{}, false);
  EXPECT_TRUE(none.clicks.empty());
  EXPECT_EQ(LineText(none, none.lines - 1), "No unit problems were detected.");
}

TEST_F(CheckUnitsPageTest, DisableUnitCheckingListsTheText) {
  EquationRec* e = Eqn("~x = y + z", 3);
  e->DoCheckUnits = true;
  DisableUnitChecking(*e);
  EXPECT_FALSE(e->DoCheckUnits);
  EXPECT_EQ(G().UncheckedEquationList, (std::vector<std::string>{"x = y + z"}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

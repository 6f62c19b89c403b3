// FlowTreeTest.cpp - the Computational Flow tree after a solve: its groups
// and their states, the origin codes and texts of the variable grid, the
// grid's cells and sorting, the unit-check toggle and Find.
#include "results/FlowTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "app/DocumentCommands.h"
#include "compiler/CompileDriver.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "results/DebugReport.h"
#include "tables/TableForm.h"
#include "varinfo/VarInfoModel.h"

namespace kyv {
namespace KYV_TEST_UID {

// zz a constant, c solved alone, a and b together; block 1's equations use
// all four.
constexpr char kOrigins[] = "zz = 2\nc = zz*3\na + b = c + zz\na - b^3 = 1\n";

// Fixture for tests that compile and solve a small program and then read its flow tree. The
// helpers go through G().MainBlock on each call, so after another Solve they look at the program
// that is current then. A pointer taken before that is fetched again, as GroupStates does with its
// first equation.
class FlowTreeTest : public ProgramTest {
 protected:
  void Solve(const std::string& text) {
    SetEquations(text);
    (void)RunSolveCommand(CalcWindowsRec{});
    // An ASSERT leaves just the function it stands in, so a failed solve is recorded with its
    // text, but the test that called Solve still runs on.
    ASSERT_FALSE(HasError(ErrorState())) << text;
  }

  static BlockRec& Main() { return *G().MainBlock; }

  // Variables are numbered from 1, so 0 is free to mean that the name was not found; the failure
  // is recorded as well. The default block is evaluated at each call and not once, which keeps it
  // in step with a new Solve. Pass a block to look inside a subprogram.
  static std::int32_t VarNo(const std::string& name,
                            const BlockRec& block = *G().MainBlock) {
    for (std::int32_t k = 1; k <= block.NVars; ++k)
      if (VariableAt(block, k)->Name == name) return k;
    ADD_FAILURE() << "no variable " << name;
    return 0;
  }
  static VariableRec& Var(const std::string& name) {
    return *VariableAt(Main(), VarNo(name));
  }

  // Returns a reference into `tree`, so the tree has to be a named object that outlives it; the
  // tests keep theirs in a local for that reason. An unknown name records a failure and gives the
  // first block, so that the test can go on to its other checks.
  static const FlowBlockNode& Root(const FlowTree& tree,
                                   const std::string& name) {
    for (const FlowBlockNode& b : tree.Blocks)
      if (b.Text == name) return b;
    ADD_FAILURE() << "no block node " << name;
    return tree.Blocks.front();
  }
  static const FlowBlockNode& MainRoot(const FlowTree& tree) {
    return Root(tree, "Main");
  }

  // Keeps the order of the tree, so comparing the result checks which groups exist, their order
  // and that there are no further ones.
  static std::vector<std::string> GroupTexts(const FlowBlockNode& b) {
    std::vector<std::string> out;
    for (const auto& g : b.Groups) out.push_back(g->Text);
    return out;
  }
};

// Every equation of the main block appears once in the tree.
TEST_F(FlowTreeTest, AllSingleUnknownsShowOnlyTheirGroups) {
  Solve("a = 3\nb = a + 2\nc = b*b - a\n");
  const FlowTree tree = BuildFlowTree();
  ASSERT_EQ(tree.Blocks.size(), 1u);
  const FlowBlockNode& main = MainRoot(tree);
  // a = 3 is the constant; b and c each have one unknown once the values before them are known. No
  // two equations need solving together, so no numbered block may appear.
  EXPECT_EQ(GroupTexts(main),
            (std::vector<std::string>{"Constants", "Single Unknown Equations"}));
  EXPECT_EQ(main.Groups[0]->Eqns.size(), 1u);
  EXPECT_EQ(main.Groups[1]->Eqns.size(), 2u);
  EXPECT_EQ(main.Groups[1]->Eqns[0].text, "b=a+2");
  EXPECT_EQ(main.Groups[1]->Eqns[1].text, "c=b*b-a");
  // The constant was fixed by the compile, without a counted call.
  EXPECT_EQ(main.Groups[0]->Eqns[0].equation->CountUse, 0);
  for (const auto& g : main.Groups) EXPECT_EQ(g->State, FlowState::Satisfied);
  EXPECT_EQ(OriginText(Var("a").IFBlock), "Const");
  EXPECT_EQ(OriginText(Var("c").IFBlock), "Single");

  // The right side of b holds no variable, yet it calls a function, so b counts as a single
  // unknown and not as a constant. With no other candidate the Constants group is left out rather
  // than shown empty.
  Solve("b = 7 + sin(1)\nc = b/2\n");
  const FlowTree no_constants = BuildFlowTree();
  EXPECT_EQ(GroupTexts(MainRoot(no_constants)),
            std::vector<std::string>{"Single Unknown Equations"});

  // A module's input constant ("@<block>\..." behind the "~" its call
  // gives it) is not a constant of the main program.
  Solve("MODULE M(a: b)\n  b = 2*a\nEND\nCALL M(3: q)\n");
  const FlowTree module = BuildFlowTree();
  EXPECT_EQ(GroupTexts(MainRoot(module)),
            std::vector<std::string>{"Single Unknown Equations"});
}

TEST_F(FlowTreeTest, SimultaneousBlocksAreNumberedWithTheirLargestCalls) {
  Solve("x + y = 3\nx - y^3 = 1 + z\nz = 0.5\n");
  const FlowTree tree = BuildFlowTree();
  const FlowBlockNode& main = MainRoot(tree);
  // Group 0 holds the constant z = 0.5, group 1 the block that solves x and y together.
  ASSERT_EQ(main.Groups.size(), 2u);
  const FlowGroupRec& block = *main.Groups[1];
  EXPECT_EQ(block.ID, 1);
  // The number in the block's title is the largest CountUse among its equations. It is worked out
  // here from the records because the number of iterations is up to the solver; the check that it
  // exceeds 1 makes sure the block was really iterated.
  std::int32_t calls = 0;
  for (const FlowEqnEntry& e : block.Eqns)
    calls = std::max(calls, e.equation->CountUse);
  EXPECT_GT(calls, 1);
  EXPECT_EQ(block.Text, "Block 1 (" + std::to_string(calls) + ")");
  EXPECT_EQ(block.Eqns.size(), 2u);
  EXPECT_EQ(block.Vars.size(), 3u);  // x, y and z, each once
  EXPECT_EQ(block.State, FlowState::Satisfied);
  EXPECT_EQ(OriginText(Var("y").IFBlock), "1");
}

TEST_F(FlowTreeTest, GroupStates) {
  Solve("x + y = 3\nx - y^3 = 1\n");
  EquationRec* first = Main().FirstEqnHndl;
  struct Case {
    const char* name;
    std::function<void()> change;
    FlowState expected;
  };
  const Real tol = G().StopCriteria.ResidTol;
  // The lambdas capture `first` by reference, so they act on the pointer as it stands when the
  // case runs. In the last case the second equation leaves block 1, so one equation stands against
  // the two variables x and y solved there, and the counts differ.
  const std::vector<Case> cases = {
      {"solved", [] {}, FlowState::Satisfied},
      {"residual outside tolerance",
       [&] {
         first->RelRes = 10 * tol;
         first->Res = tol;
       },
       FlowState::OutsideTolerance},
      {"relative residual only: within",
       [&] {
         // The relative residual is the same 10 * tol as in the case before, but the absolute one
         // drops from tol to tol / 2000. That is enough to make the group satisfied: a large
         // relative residual does not count against an equation whose absolute residual is tiny.
         first->RelRes = 10 * tol;
         first->Res = tol / 2000;
       },
       FlowState::Satisfied},
      {"never evaluated", [&] { first->CountUse = 0; },
       FlowState::NeverEvaluated},
      {"a variable solved elsewhere",
       [&] { Main().Blocks = 1; first->NextEqn->Block = -1; },
       FlowState::CountMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Solve("x + y = 3\nx - y^3 = 1\n");
    // The Solve above compiled the program anew, so the pointer is read again before the change is
    // made; solving per case also keeps one case's edits out of the next.
    first = Main().FirstEqnHndl;
    c.change();
    const FlowTree tree = BuildFlowTree();
    const FlowBlockNode& main = MainRoot(tree);
    ASSERT_FALSE(main.Groups.empty());
    EXPECT_EQ(main.Groups.back()->State, c.expected);
  }
}

TEST_F(FlowTreeTest, EmptyBlockGetsTheMessageAndTrailingEmptyGroupsGo) {
  Solve("x + y = 3\nx - y^3 = 1\nu + v = 1\nu - v^3 = 2\n");
  ASSERT_EQ(Main().Blocks, 2);
  // Block 1's equations lose their text: listed by none.
  for (EquationRec* e = Main().FirstEqnHndl; e; e = e->NextEqn)
    if (e->Block == 1) e->PEqn.clear();
  FlowTree tree = BuildFlowTree();
  const FlowBlockNode& main = MainRoot(tree);
  ASSERT_EQ(main.Groups.size(), 2u);
  EXPECT_EQ(main.Groups[0]->Message, kNoEquationsLine);
  // The wording is compared as well as the constant, so an accidental edit of the constant's text
  // makes the test fail.
  EXPECT_EQ(main.Groups[0]->Message,
            "no equations.  There is likely an error in the problem "
            "formulation.");
  // Its variables are still solved in it: the count differs.
  EXPECT_EQ(main.Groups[0]->State, FlowState::CountMismatch);
  EXPECT_EQ(main.Groups[1]->State, FlowState::Satisfied);

  for (EquationRec* e = Main().FirstEqnHndl; e; e = e->NextEqn)
    if (e->Block == 2) e->PEqn.clear();
  // The assignment replaces the tree's contents, so `main` from above must not be used after it;
  // the next check looks the root up again.
  tree = BuildFlowTree();
  // Block 1 was kept while block 2 followed it, since dropping it would have left a gap before a
  // filled group. Now both are empty, so both are trailing and both go.
  EXPECT_TRUE(MainRoot(tree).Groups.empty());
}

TEST_F(FlowTreeTest, DoLastNamesTheLastBlock) {
  Solve("x + y = 3\nx - y^3 = 1\n$DOLAST\nu + v = x\nu - v^3 = 2\n$ENDDOLAST\n");
  ASSERT_TRUE(G().DoLastPresent);
  const FlowTree tree = BuildFlowTree();
  const FlowBlockNode& main = MainRoot(tree);
  ASSERT_FALSE(main.Groups.empty());
  // rfind with position 0 can match just at the start, so this is a prefix test. It stops at the
  // bracket because the call count after it depends on the solver.
  EXPECT_EQ(main.Groups.back()->Text.rfind("DoLast (", 0), 0u)
      << main.Groups.back()->Text;
  EXPECT_EQ(main.Groups.front()->Text.rfind("Block 1 (", 0), 0u);
}

// Each origin text, with the record that gives it.
TEST_F(FlowTreeTest, OriginTexts) {
  struct Case {
    const char* name;
    const char* equations;
    // Runs after the case's Solve and before the tree is built, so the VarNo and Var lookups
    // inside it refer to that case's program and the build sees the records it sets.
    std::function<void()> setup;
    const char* variable;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"single", "a = 3\nb = a + 2\n", [] {}, "b", "Single"},
      {"constant", "a = 3\nb = a + 2\n", [] {}, "a", "Const"},
      {"numbered block", "x + y = 3\nx - y^3 = 1\n", [] {}, "x", "1"},
      {"macro", "a = 3\nb = a + 2\n",
       [] { G().MacroVarList = {VarNo("b")}; }, "b", "Macro"},
      {"min/max independent", "a = 3\nb = a + 2\n",
       [] {
         G().MinMaxState.Running = true;
         G().MinMaxState.IndependentVarNos = {VarNo("a")};
       },
       "a", "MinMax"},
      {"imported", "a = 3\nb = a + 2\n", [] { Var("b").InUse = -5; }, "b",
       "Import"},
      {"integral", "a = 3\nb = a + 2\n",
       [] {
         // IntegralInfo is filled from index 1, in line with the count of 1 set above. Without
         // these records a would read "Const", as the constant case shows, so the integral has
         // precedence over the group that solved the variable.
         Main().NEqnIntegralVars = 1;
         Main().IntegralInfo[1].VarNo = VarNo("a");
         Var("a").InUse = -3;
       },
       "a", "Integral"},
      {"table input at the current run, solved in block 2",
       "a + b = 3\na - b^3 = 1\nx + y = a\nx - y^3 = b\n",
       [] {
         // The pieces have to agree: the form's table ID 1 picks the table with ID 1, its link
         // names x, and TableConst marks the second run as an input, which is the current run set
         // by TableRunNo = 2. The result is "Table" even though a block of equations also solves
         // x.
         auto form = std::make_unique<TableFormRec>();
         form->TN = kParametricKind;
         form->MultipleTableID() = 1;
         TableForms()[kParametricKind] = std::move(form);
         auto table = std::make_unique<MultipleTableRec>();
         table->ID = 1;
         table->NR = 2;
         auto link = std::make_unique<TDataLink>();
         link->Column = 1;
         link->VarNo = VarNo("x");
         link->TableConst = {false, true, false};
         table->Links.push_back(std::move(link));
         G().TableLists[kParametricKind].push_back(std::move(table));
         G().TableRunNo = 2;
       },
       "x", "Table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Solve(c.equations);
    // The tree itself is not needed here. Building it also writes the origin code into IFBlock of
    // the variables, which the next line reads.
    c.setup();
    (void)BuildFlowTree();
    EXPECT_EQ(OriginText(Var(c.variable).IFBlock), c.expected);
    // These records are global and hold variable numbers, which could match an unrelated variable
    // in the next case's program, so each case puts them back.
    G().MacroVarList.clear();
    G().MinMaxState = {};
    G().TableRunNo = 0;
    TableForms()[kParametricKind].reset();
    G().TableLists[kParametricKind].clear();
  }
  EXPECT_EQ(OriginText(kOriginDiagram), "Diagram");
  EXPECT_EQ(OriginText(kOriginVarInfo), "VarInfo");
  EXPECT_EQ(OriginText(kOriginCommon), "Common");
  EXPECT_EQ(OriginText(kOriginInput), "Input");
}

TEST_F(FlowTreeTest, SubprogramInputsAndCommons) {
  Solve(
      "SUBPROGRAM Half(p, r : q)\n  q = p/2 + r\nEND\n"
      "CALL Half(5, 1 : w)\n");
  BlockRec* sub = nullptr;
  for (const auto& b : G().BlockList)
    if (b && b.get() != G().MainBlock && b->inUse) sub = b.get();
  ASSERT_NE(sub, nullptr);
  // Turns r from an input into a common variable by hand: its number goes into the common list,
  // its input slot is zeroed and the input count falls from 2 to 1. That leaves p as the one
  // input, so the two origins can be told apart in a single subprogram.
  sub->CommonVarList = {VarNo("r", *sub)};
  sub->VarNoIns[1] = 0;  // r no longer an input
  sub->NIns = 1;
  sub->CanShowResiduals = true;
  const FlowTree tree = BuildFlowTree();
  ASSERT_EQ(tree.Blocks.size(), 2u);
  EXPECT_EQ(tree.Blocks.back().Block, G().MainBlock);  // the main block last
  EXPECT_EQ(OriginText(VariableAt(*sub, VarNo("p", *sub))->IFBlock), "Input");
  EXPECT_EQ(OriginText(VariableAt(*sub, VarNo("r", *sub))->IFBlock), "Common");
}

// Inputs of the Diagram window, and its equations, form the first group.
TEST_F(FlowTreeTest, DiagramInputsAndEquations) {
  Solve("a = 3\nb = a + 2\nc = 4\n");
  for (EquationRec* e = Main().FirstEqnHndl; e; e = e->NextEqn)
    if (e->PEqn == "c=4") e->isDiagramEqn = true;
  FlowTreeOptions options;
  // Pairs the text of an input with the number of the variable it sets. The control characters
  // around T are gone in the listed text, which reads T=350.
  options.diagram_inputs = {{"\x01T\x02=350", VarNo("a")}};
  const FlowTree tree = BuildFlowTree(options);
  const FlowGroupRec& diagram = *MainRoot(tree).Groups.front();
  EXPECT_EQ(diagram.Text, "Diagram Window");
  EXPECT_EQ(diagram.ID, kDiagramGroupID);
  ASSERT_EQ(diagram.Eqns.size(), 2u);
  EXPECT_EQ(diagram.Eqns[0].text, "T=350");
  // An input typed in the diagram has no equation record, so code that walks the entries has to
  // test this pointer before using it.
  EXPECT_EQ(diagram.Eqns[0].equation, nullptr);
  EXPECT_EQ(diagram.Eqns[1].text, "c=4");
  EXPECT_EQ(OriginText(Var("a").IFBlock), "Diagram");
  EXPECT_EQ(OriginText(Var("c").IFBlock), "Diagram");
  EXPECT_EQ(diagram.Vars.size(), 2u);
  // Constants is still there because a = 3 was not marked as a diagram equation, although a itself
  // now has the diagram as its origin.
  EXPECT_EQ(GroupTexts(MainRoot(tree)),
            (std::vector<std::string>{"Diagram Window", "Constants",
                                      "Single Unknown Equations"}));
}

TEST_F(FlowTreeTest, BoundEquationShowsItsBound) {
  SetEquations("x^2 = 16\ny = -3\n");
  // Compiles without solving, so that x exists for the dialog to edit before the first solve. The
  // guess y+1 is an expression and not a number, so the later solve treats it as an equation: with
  // y = -3 it gives -2.
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError());
  VarInfoModel m;
  m.Open({});
  for (std::int32_t r = 0; r < m.Entries(); ++r)
    if (m.Cell(r, kVarInfoName, false).Text == "x")
      m.SetEditText(r, kVarInfoGuess, "y+1");
  ASSERT_FALSE(m.Ok(false, false, 700, 400).Refused);
  m.Close();
  (void)RunSolveCommand(CalcWindowsRec{});
  ASSERT_FALSE(HasError());
  const FlowTree tree = BuildFlowTree();
  const VariableRec* bound = nullptr;
  bool listed = false;
  for (const auto& g : MainRoot(tree).Groups)
    for (const FlowEqnEntry& e : g->Eqns)
      if (e.equation && e.equation->isVarInfoEqn) {
        listed = true;
        EXPECT_EQ(e.text.rfind("Guess", 0), 0u) << e.text;
      }
  EXPECT_TRUE(listed);
  // Looked up by origin code because the variable that carries the bound has a coded name, such as
  // "@1_x" for the guess of x; VarFlowName turns it into the readable form.
  for (std::int32_t k = 1; k <= Main().NVars; ++k)
    if (VariableAt(Main(), k)->IFBlock == kOriginVarInfo)
      bound = VariableAt(Main(), k);
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(VarFlowName(*bound).rfind("Guess", 0), 0u) << bound->Name;
}

TEST_F(FlowTreeTest, GridTexts) {
  // No value and not-a-number share the stars. Magnitudes too small to show become zero with a
  // blank in the sign's place, even when the value was negative.
  struct ResidualCase {
    const char* name;
    Real x;
    const char* expected;
  };
  // 1.2345678E-3 rounds to 1.2346E-03 at 4 digits.
  const std::vector<ResidualCase> residuals = {
      {"no value", kNoValue, "*****"},
      {"not a number", std::numeric_limits<Real>::quiet_NaN(), "*****"},
      {"tiny", 1e-1200L, " 0.000E+00"},
      {"tiny negative", -1e-1000L, " 0.000E+00"},
      {"positive", 1.2345678e-3L, " 1.2346E-03"},
      {"negative", -2.5e7L, "-2.5000E+07"},
  };
  for (const ResidualCase& c : residuals) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatResidual(c.x), c.expected);
  }
  EXPECT_EQ(FlowCallsText(1000000), ">>");
  // 999999 already shows the overflow mark, so 999998 is the largest count shown in digits. A
  // negative count shows as 0.
  EXPECT_EQ(FlowCallsText(999999), ">>");
  EXPECT_EQ(FlowCallsText(999998), "999998");
  EXPECT_EQ(FlowCallsText(-4), "0");

  VariableRec v;
  v.DisplayF = {DecStyle::FixedDecimal, 10};
  v.Value = 123456789.0L;  // "123456789.0000000000": 20 characters
  // The first 14 characters are kept and ">" marks the cut, 15 in total, so a shortened value
  // can't be mistaken for the full one.
  EXPECT_EQ(FlowValueText(v), "123456789.0000>");
  v.DisplayF = {DecStyle::FixedDecimal, 3};
  v.Value = 2.5L;
  EXPECT_EQ(FlowValueText(v), "2.500");

  EquationRec e;
  e.DoCheckUnits = true;
  e.UnitsOK = 0;
  EXPECT_EQ(FlowUnitsText(e), "OK ");
  e.UnitsOK = 7;
  EXPECT_EQ(FlowUnitsText(e), " ? ");
  e.DoCheckUnits = false;
  // UnitsOK is still 7 here: a check that is switched off outranks its last result.
  EXPECT_EQ(FlowUnitsText(e), " X ");
}

TEST_F(FlowTreeTest, ModuleAndBoundNames) {
  Solve("a = 3\n");
  struct Case {
    const char* name;
    std::int32_t origin;
    const char* flow_name;
    const char* grid_name;
  };
  // The number after "@" selects a block: 0 is the main block, named Top below, and 77 matches no
  // block, so the name in front of the backslash stays empty. The last case is where the two
  // functions differ: the grid drops the part up to the dot, the flow name keeps it.
  const std::vector<Case> cases = {
      {"x", kOriginSingle, "x", "x"},
      {"@1_x", kOriginVarInfo, "Guess_x", "Guess_x"},
      {"@3_x", kOriginVarInfo, "Upper_x", "Upper_x"},
      {"@0\\2.t", kOriginInput, "Top\\2.t", "Top\\2.t"},
      {"@77\\2.t", kOriginInput, "\\2.t", "\\2.t"},
      {"@x.y", kOriginInput, "@x.y", "y"},
  };
  Main().Name = "Top";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VariableRec v;
    v.Name = c.name;
    v.IFBlock = c.origin;
    EXPECT_EQ(VarFlowName(v), c.flow_name);
    EXPECT_EQ(GridVarName(v), c.grid_name);
  }
}

// A variable used twice in one equation: once in the equation's list, the
// group's, and the Variable Information dialog's.
TEST_F(FlowTreeTest, VariableUsedTwiceIsListedOnce) {
  Solve("a = 3\nb = a*a + a\n");
  FlowWindowModel m;
  m.Activate();
  FlowGroupRec* single = MainRoot(m.Tree()).Groups.back().get();
  EXPECT_EQ(single->Vars.size(), 2u);
  m.SelectEquation(single, 0, /*click=*/true);
  ASSERT_NE(m.SelEquation(), nullptr);
  ASSERT_EQ(m.GridVars().size(), 2u);
  EXPECT_EQ(m.Cell(0, FlowColumn::Variable), "b");
  EXPECT_EQ(m.Cell(1, FlowColumn::Variable), "a");
  EXPECT_EQ(m.Cell(0, FlowColumn::Block), "Single");
  // b is solved in the selected group; a is used there but comes from Constants.
  EXPECT_TRUE(m.IsCurrentOrigin(0));
  EXPECT_FALSE(m.IsCurrentOrigin(1));

  // A copy, so that the comparison after Close would reveal a change the dialog made to the
  // block's own list.
  const std::vector<std::int32_t> held = Main().AlphaVar;
  {
    VarInfoModel info;
    info.Open({}, VarInfoUnitsRequest{&Main(),
                                      VariableNumbers(Main(), m.GridVars())});
    std::vector<std::string> names;
    for (std::int32_t r = 0; r < info.Entries(); ++r)
      names.push_back(info.Cell(r, kVarInfoName, false).Text);
    info.Close();
    // The order is that of the grid, b before a, and not alphabetical.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));
  }
  EXPECT_EQ(Main().AlphaVar, held);
}

// Three clicks on "Block": ascending, descending, natural order; equal
// keys keep the list order.
TEST_F(FlowTreeTest, HeaderClicksSort) {
  Solve(kOrigins);
  FlowWindowModel m;
  m.Activate();
  m.SelectGroup(MainRoot(m.Tree()).Groups.back().get());
  ASSERT_EQ(m.SelGroupNode()->ID, 1);
  const auto column = [&](FlowColumn c) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < m.GridVars().size(); ++r)
      out.push_back(m.Cell(r, c));
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(column(FlowColumn::Variable), (Names{"a", "b", "c", "zz"}));
  EXPECT_EQ(column(FlowColumn::Block), (Names{"1", "1", "Single", "Const"}));
  m.HeaderClick(FlowColumn::Block);
  EXPECT_EQ(m.FlowSortMode(), 1);
  // The sort goes by origin code and not by the text shown: as texts, "1" would come before
  // "Const" and "Single", but here the constant zz leads, then the single unknown c, then block 1.
  // a and b share a key and stay in list order.
  EXPECT_EQ(column(FlowColumn::Variable), (Names{"zz", "c", "a", "b"}));
  m.HeaderClick(FlowColumn::Block);
  // Simply reversing the ascending list would give b, a, c, zz. Having a before b shows that ties
  // keep their order in this direction too.
  EXPECT_EQ(column(FlowColumn::Variable), (Names{"a", "b", "c", "zz"}));
  EXPECT_EQ(column(FlowColumn::Block), (Names{"1", "1", "Single", "Const"}));
  m.HeaderClick(FlowColumn::Block);
  EXPECT_EQ(m.FlowSortMode(), 0);
  m.HeaderClick(FlowColumn::Block);  // natural order first, so it shows
  m.HeaderClick(FlowColumn::Block);
  m.HeaderClick(FlowColumn::Block);
  EXPECT_EQ(column(FlowColumn::Variable), (Names{"a", "b", "c", "zz"}));
  m.HeaderClick(FlowColumn::Variable);  // another column: ascending
  EXPECT_EQ(m.FlowSortMode(), 1);
  EXPECT_EQ(column(FlowColumn::Variable), (Names{"a", "b", "c", "zz"}));
  m.HeaderClick(FlowColumn::Variable);
  EXPECT_EQ(column(FlowColumn::Variable), (Names{"zz", "c", "b", "a"}));
  m.HeaderClick(FlowColumn::Value);  // does not sort
  EXPECT_EQ(column(FlowColumn::Variable), (Names{"zz", "c", "b", "a"}));
}

// Sorting the equation's list leaves the group's alone, and the natural
// order comes back from the equation.
TEST_F(FlowTreeTest, EquationListSortsApart) {
  Solve(kOrigins);
  FlowWindowModel m;
  m.Activate();
  FlowGroupRec* block = MainRoot(m.Tree()).Groups.back().get();
  m.SelectEquation(block, 0, /*click=*/true);  // a+b=c+zz
  m.HeaderClick(FlowColumn::Variable);
  m.HeaderClick(FlowColumn::Variable);
  EXPECT_EQ(m.Cell(0, FlowColumn::Variable), "zz");
  // Read from the group directly, because the grid shows the selected equation's list at this
  // point.
  EXPECT_EQ(block->Vars.front()->Name, "a");
  m.HeaderClick(FlowColumn::Variable);
  EXPECT_EQ(m.Cell(0, FlowColumn::Variable), "a");
}

TEST_F(FlowTreeTest, OriginGroupNames) {
  Solve(kOrigins);
  FlowWindowModel m;
  m.Activate();
  m.SelectGroup(MainRoot(m.Tree()).Groups.back().get());
  EXPECT_EQ(m.OriginGroupName(Var("a")), "Block 1");
  EXPECT_EQ(m.OriginGroupName(Var("c")), "Single Unknown Equations");
  EXPECT_EQ(m.OriginGroupName(Var("zz")), "Constants");
  // Changes the code alone; the equation of c still sits in its old group. The name therefore
  // follows the variable's origin code. MinMax has a name of its own without a group, while a
  // macro origin gives an empty one.
  Var("c").IFBlock = kOriginMinMax;
  EXPECT_EQ(m.OriginGroupName(Var("c")), "MinMax");
  Var("c").IFBlock = kOriginMacro;
  EXPECT_EQ(m.OriginGroupName(Var("c")), "");
}

// The unit-check toggle lasts through save, reopen and Solve.
TEST_F(FlowTreeTest, UnitCheckToggleIsKeptWithTheDocument) {
  Solve("a = 3 [m]\nb = a + 2 [m]\n");
  EquationRec* eqn = nullptr;
  for (EquationRec* e = Main().FirstEqnHndl; e; e = e->NextEqn)
    if (e->PEqn.find("b") != std::string::npos) eqn = e;
  ASSERT_NE(eqn, nullptr);
  ASSERT_TRUE(eqn->DoCheckUnits);
  FlowWindowModel::ToggleUnitChecking(*eqn);
  EXPECT_FALSE(eqn->DoCheckUnits);
  // Copied as text because the document is read back and solved again below; the equation is then
  // found by its text and not through `eqn`.
  const std::string text = eqn->PEqn;
  const std::filesystem::path file = temp_.path() / "flow.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  ASSERT_TRUE(ReadaFile(file.string()));
  (void)RunSolveCommand(CalcWindowsRec{});
  ASSERT_FALSE(HasError());
  bool found = false;
  for (EquationRec* e = Main().FirstEqnHndl; e; e = e->NextEqn)
    if (e->PEqn == text) {
      found = true;
      EXPECT_FALSE(e->DoCheckUnits);
    }
  EXPECT_TRUE(found);
  FlowWindowModel::ToggleUnitChecking(*Main().FirstEqnHndl->NextEqn);
}

// Find goes from group to group from LastFindNodeIndex, starts over, and
// sounds without a match.
TEST_F(FlowTreeTest, FindVisitsGroupsInTurn) {
  Solve("a + b = 3\na - b^3 = 1\nc = a + 1\n");
  // The finished-calculation sound is the beep (choice 1).
  G().FormatInfo.Sounds[kSoundCompleted - 1] = 1;
  FlowWindowModel m;
  m.Activate();
  int found = 0;
  m.OnFound = [&] { ++found; };
  // Find and SetSelStart are called through the ReplaceTarget interface, while the selection and
  // the found row are read from the model.
  ReplaceTarget& target = m;
  const FlowBlockNode& main = MainRoot(m.Tree());
  ASSERT_EQ(main.Groups.size(), 2u);  // blocks 1 and 2 both use a

  // The capital A finds a: with options 0 the case of letters is ignored.
  ASSERT_TRUE(target.Find("A", 0));
  EXPECT_EQ(m.SelGroupNode(), main.Groups[0].get());
  EXPECT_EQ(m.GridVars()[static_cast<std::size_t>(m.FoundRow)]->Name, "a");
  // Points one past the node just found, so repeating the search moves on instead of finding the
  // same group again.
  EXPECT_EQ(m.LastFindNodeIndex, m.NodeIndexOf(*main.Groups[0]) + 1);
  ASSERT_TRUE(target.Find("a", 0));
  EXPECT_EQ(m.SelGroupNode(), main.Groups[1].get());
  EXPECT_EQ(found, 2);
  // From the last node the search starts over at the top.
  ASSERT_TRUE(target.Find("a", 0));
  EXPECT_EQ(m.SelGroupNode(), main.Groups[0].get());
  EXPECT_EQ(services().beeps, 0);

  // b is in the first group only: the search from the second finds
  // nothing, sounds, and the next one starts at the top.
  target.SetSelStart(0);  // "Top of file"
  EXPECT_EQ(m.LastFindNodeIndex, 1);
  ASSERT_TRUE(target.Find("b", 0));
  // The search runs from the second group to the end and does not wrap within the call, unlike the
  // third search for a, which began past the last node. The failure resets the start index to 1
  // and the found row to -1, so the next search covers the whole tree.
  EXPECT_FALSE(target.Find("b", 0));
  EXPECT_EQ(m.LastFindNodeIndex, 1);
  EXPECT_EQ(services().beeps, 1);
  EXPECT_EQ(m.FoundRow, -1);
  ASSERT_TRUE(target.Find("B", 0));
  EXPECT_EQ(m.SelGroupNode(), main.Groups[0].get());
  EXPECT_FALSE(target.Find("q", 0));
  // The match for B had moved the index on; a search without a match brings it back to 1.
  EXPECT_EQ(m.LastFindNodeIndex, 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

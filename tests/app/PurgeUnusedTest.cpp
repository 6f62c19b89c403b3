// PurgeUnusedTest.cpp - Purge Unused Variables on one document whose
// equations lost some variables: what stays (guess sources, table columns,
// plot texts, key-variable comments), the question's count sentence, the
// renumbering of every stored reference, and No changing nothing.
#include "app/PurgeUnused.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Services.h"
#include "plots/model/PlotList.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Subprograms come first; Never is defined but no statement calls it.
constexpr char kBefore[] =
    "SUBPROGRAM Never(c : d)\n d = c\nEND\n"
    "SUBPROGRAM Twice(a : b)\n b = 2*a\n tmp = 1\nEND\n"
    "x = y + 1\ny = 2\nCALL Twice(y : z)\n"
    "gsrc = 5\ncolv = 7\nkv = 3\ntxt = 4\ndead1 = 1\ndead2 = 2\n";
// The same with every line that used gsrc ... dead2 and tmp deleted.
constexpr char kAfter[] =
    "SUBPROGRAM Never(c : d)\n d = c\nEND\n"
    "SUBPROGRAM Twice(a : b)\n b = 2*a\nEND\n"
    "x = y + 1\ny = 2\nCALL Twice(y : z)\n";

class PurgeUnusedTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetEquations(kBefore);
    Compile();
    BlockRec& main = *G().MainBlock;
    // x guesses from gsrc; colv is a table column; kv carries a key
    // comment; a plot text shows txt.
    main.Variable[No("x") - 1]->GuessVarNo = No("gsrc");
    G().ParametricColumnVars = {No("colv"), No("y")};
    G().TableNR[kParametricKind] = 2;
    G().TableNC[kParametricKind] = 2;
    CreateTableWindow(kParametricKind);
    main.Variable[No("kv") - 1]->isKeyVarComment = true;
    G().KeyVarComments.at(No("kv")) = "the key";
    MultiplePlotRec* plot = AppendNewPlot(PlotFormState());
    ASSERT_NE(plot, nullptr);
    plot->PlotTextList.push_back(std::make_unique<PlotTextRec>());
    plot->PlotTextList.back()->VarNo = No("txt");
    SetEquations(kAfter);
    Compile();
    ASSERT_FALSE(HasError()) << ErrorNumber();
  }
  static void Compile() {
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  }
  static std::int32_t No(const char* name) {
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }
  static std::string NameOf(std::int32_t n) {
    const VariableRec* v = VariableAt(*G().MainBlock, n);
    return v ? v->Name : "(none)";
  }
  // Every stored reference, by the name of the variable it names.
  static std::map<std::string, std::string> References() {
    Globals& g = G();
    const BlockRec& main = *g.MainBlock;
    const MultipleTableRec& t = *CurrentTableOf(*TableForms()[kParametricKind]);
    return {
        {"guess of x", NameOf(main.Variable[No("x") - 1]->GuessVarNo)},
        {"column 1", NameOf(t.Links[0]->VarNo)},
        {"column 2", NameOf(t.Links[1]->VarNo)},
        {"column list 1", NameOf(g.ParametricColumnVars[0])},
        {"plot text",
         NameOf(PlotFormState().PlotList[0]->PlotTextList[0]->VarNo)},
        {"key comment", g.KeyVarComments.at(No("kv"))},
    };
  }
};

TEST_F(PurgeUnusedTest, AnalysisKeepsEveryReferencedVariable) {
  std::int32_t subprograms = -1;
  // dead1, dead2 of the main block and tmp of Twice.
  EXPECT_EQ(CountUnusedVariables(subprograms), 3);
  EXPECT_EQ(subprograms, 1);
  for (const char* kept : {"gsrc", "colv", "txt"}) {
    SCOPED_TRACE(kept);
    EXPECT_EQ(G().MainBlock->Variable[No(kept) - 1]->Extra, kReferencedMark);
  }
}

TEST_F(PurgeUnusedTest, YesDeletesAndEveryReferenceNamesTheSameVariable) {
  const auto before = References();
  const std::int32_t vars_before = G().MainBlock->NVars;
  services().answers = {kResultYes};
  G().DocumentSaved = true;
  ASSERT_TRUE(PurgeUnusedClick());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "This program has allocated memory for " +
                std::to_string(vars_before) +
                " variables with a maximum allocation of 12000 variables.  "
                "There are 3 unused variables and 1 unused Subprogram.  This "
                "command will delete unused variables and the memory they "
                "require.  Continue?");
  EXPECT_EQ(References(), before);
  EXPECT_EQ(G().MainBlock->NVars, vars_before - 2);
  EXPECT_EQ(No("dead1"), 0);
  EXPECT_EQ(No("dead2"), 0);
  EXPECT_FALSE(G().DocumentSaved);
  EXPECT_FALSE(HasError());
}

TEST_F(PurgeUnusedTest, NoChangesNothing) {
  const auto before = References();
  const std::int32_t vars_before = G().MainBlock->NVars;
  const std::size_t blocks_before = G().BlockList.size();
  services().answers = {kResultNo};
  EXPECT_FALSE(PurgeUnusedClick());
  EXPECT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(G().MainBlock->NVars, vars_before);
  EXPECT_EQ(G().BlockList.size(), blocks_before);
  EXPECT_NE(No("dead1"), 0);
  EXPECT_EQ(References(), before);
}

// The renumbering itself: the never-called subprogram leaves the block
// list, the in-use one loses tmp, and the name hashes find the rest.
TEST_F(PurgeUnusedTest, RenumberingCompactsBlocksAndDropsUnusedOnes) {
  std::int32_t subprograms = 0;
  ASSERT_EQ(CountUnusedVariables(subprograms), 3);
  const std::int32_t dead1 = No("dead1");
  const std::vector<std::int32_t> renumber = PurgeUnusedVariables();
  EXPECT_EQ(renumber[static_cast<std::size_t>(dead1)], 0);
  std::vector<std::string> names;
  for (const auto& block : G().BlockList) names.push_back(block->Name);
  EXPECT_EQ(names, (std::vector<std::string>{G().MainBlock->Name, "Twice"}));
  BlockRec& twice = *G().BlockList[1];
  EXPECT_EQ(twice.Tag, 1);  // a block made later cannot take its tag
  G().CurrentBlock = &twice;
  EXPECT_EQ(GetVarNo("tmp"), 0);
  EXPECT_EQ(twice.NVars, 2);
  for (std::int32_t n = 1; n <= G().MainBlock->NVars; ++n) {
    const std::string name = NameOf(n);
    SCOPED_TRACE(name);
    EXPECT_EQ(No(name.c_str()), n);
  }
}

// An axis limit bound to a variable keeps it and follows its new number,
// in the plot's record and in the window's copy of the shown plot; a
// negative text number names an integral's line and stays.
TEST_F(PurgeUnusedTest, BoundAxisLimitKeepsItsVariable) {
  PlotFormRec& form = PlotFormState();
  MultiplePlotRec& plot = *form.PlotList[0];
  const std::int32_t dead2 = No("dead2");
  plot.PlotWInfo.MinMaxVarNo[5] = dead2;
  plot.PlotTextList[0]->VarNo = -2;
  form.TabIndex = 0;
  PlotTabControlChange(PlotFormState());
  ASSERT_EQ(form.Shown.PlotWInfo.MinMaxVarNo[5], dead2);
  services().answers = {kResultYes};
  ASSERT_TRUE(PurgeUnusedClick());
  const std::int32_t now = No("dead2");
  ASSERT_NE(now, 0);
  EXPECT_LT(now, dead2);  // dead1 before it went
  EXPECT_EQ(No("dead1"), 0);
  EXPECT_EQ(plot.PlotWInfo.MinMaxVarNo[5], now);
  EXPECT_EQ(form.Shown.PlotWInfo.MinMaxVarNo[5], now);
  EXPECT_EQ(plot.PlotTextList[0]->VarNo, -2);
}

class PurgeTwoSubprogramsTest : public ProgramTest {};

// Two never-called subprograms: the count and the plural.
TEST_F(PurgeTwoSubprogramsTest, QuestionCountsBothWithPlural) {
  SetEquations(
      "SUBPROGRAM One(c : d)\n d = c\nEND\n"
      "SUBPROGRAM Two(e : f)\n f = e\nEND\n"
      "x = 3\n");
  services().answers = {kResultNo};
  EXPECT_FALSE(PurgeUnusedClick());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find(
                "There are 0 unused variables and 2 unused Subprograms."),
            std::string::npos)
      << services().boxes[0].text;
}

// With nothing unused the command says so and changes nothing.
TEST_F(PurgeTwoSubprogramsTest, NothingUnusedShows406) {
  SetEquations("x = 3\ny = x\n");
  G().DocumentSaved = true;
  EXPECT_FALSE(PurgeUnusedClick());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "This program has allocated memory for 0 variables with a maximum "
            "allocation of 12000 variables. There are no unused variables.");
  EXPECT_EQ(G().MainBlock->NVars, 2);
  EXPECT_TRUE(G().DocumentSaved);
}

// Exactly one unused variable is asked about and deleted like several.
TEST_F(PurgeTwoSubprogramsTest, OneUnusedVariableIsAskedAndDeleted) {
  SetEquations("a = 1\nb = 2\n");
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  SetEquations("b = 2\n");
  services().answers = {kResultYes};
  EXPECT_TRUE(PurgeUnusedClick());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("There are 1 unused variables."),
            std::string::npos);
  EXPECT_EQ(G().MainBlock->NVars, 1);
  EXPECT_EQ(G().MainBlock->Variable[0]->Name, "b");
}

// A block at its limit: the check's error 70 is not shown, and the purge
// frees the room.
TEST_F(PurgeTwoSubprogramsTest, ErrorSeventyIsSilentDuringTheChecks) {
  G().CurrentBlock = G().MainBlock;
  for (int i = 1; i < kMaxVariables; ++i)
    AddVariable("old" + std::to_string(i));
  SetEquations("a = 1\nb = 2\n");
  services().answers = {kResultYes};
  EXPECT_TRUE(PurgeUnusedClick());
  for (const auto& box : services().boxes)
    EXPECT_EQ(box.text.find("Purge Unused"), std::string::npos) << box.text;
  ASSERT_FALSE(services().boxes.empty());
  EXPECT_NE(services().boxes[0].text.find("Continue?"), std::string::npos);
  EXPECT_EQ(G().MainBlock->NVars, 2);
  EXPECT_FALSE(HasError());
}

}  // namespace
}  // namespace kyv

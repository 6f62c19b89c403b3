// SolveTableDiagramInputTest.cpp - the Solve Table dialog's "Use input from
// Diagram": ticked, every run takes the Diagram window's input; clear,
// the runs lack it; a calculate button's table run always takes it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "analysis/SolveTableDlgModel.h"
#include "analysis/SolveTableFixture.h"
#include "app/CalcButtonCommand.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramRunInputs.h"

namespace kyv {
namespace KYV_TEST_UID {

class SolveTableDiagramInputTest : public SolveTableTest {
 protected:
  // y = 2*x + k over runs k = 1..3, x given by an input field holding 3.
  TableFormRec& TableWithInput() {
    TableFormRec& form = MakeTable("y = 2*x + k\n", {"k", "y"}, 3);
    EnterColumn(form, 1, {1.0L, 2.0L, 3.0L});
    G().DiagramWindowShown = true;
    DiagramFormRec& diagram = DiagramFormState();
    diagram.Main.ToolBar.Visible = false;
    auto input = std::make_unique<DiagramTextRec>();
    input->TextType = DiagTextType::inputvar;
    input->VarNo = GetVarNo("x");
    diagram.TextList.push_back(std::move(input));
    // Typed into the field in run mode.
    DiagramEditorState& editor = DiagramEditorOf(0);
    editor.SelectedText = diagram.TextList.back().get();
    LoadShow(editor, /*run_mode=*/true);
    EXPECT_TRUE(UnloadHide(editor, "3", EditorMetrics{}));
    return form;
  }
  static std::vector<Real> Column(const TableFormRec& form) {
    return {Cell(form, 2, 1), Cell(form, 2, 2), Cell(form, 2, 3)};
  }
};

TEST_F(SolveTableDiagramInputTest, TickedBoxGivesEveryRunTheInput) {
  struct Case {
    bool use;
    std::vector<Real> y;  // 2*3 + k by hand; empty cells when x is missing
  };
  const Case cases[] = {{true, {7.0L, 8.0L, 9.0L}},
                        {false, {kNoValue, kNoValue, kNoValue}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    TableFormRec& form = TableWithInput();
    SolveTableChoices choices;
    choices.Tabs = {0};
    choices.First.SpinText = "1";
    choices.Last.SpinText = "3";
    choices.Options.UseDiagramInput = c.use;
    services().answers.assign(4, kResultNo);
    (void)SolveTableOk(choices);
    EXPECT_EQ(Column(form), c.y);
    EXPECT_EQ(G().DocumentWindows.UseDiagramW, c.use);
  }
}

TEST_F(SolveTableDiagramInputTest, ButtonTableRunTakesTheInput) {
  TableFormRec& form = TableWithInput();
  struct Host final : CalcButtonHost {
    void Solve() override {}
    void SolveTable() override {}
    void MinMax() override {}
    void MinMaxTable() override {}
    void UncertaintyPropagation() override {}
    void UncertaintyPropagationTable() override {}
    bool CommitTableEdit() override { return true; }
    void CloseFormattedEquations() override {}
    void AfterTableRun() override {}
    void RunAfterCalcMacro() override {}
    void RememberActiveWindow() override {}
    bool ResidualsActive() const override { return false; }
    void RestoreActiveWindow() override {}
  } host;
  EXPECT_TRUE(RunSingleTable(/*optimise=*/false, host));
  EXPECT_EQ(Column(form), (std::vector<Real>{7.0L, 8.0L, 9.0L}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

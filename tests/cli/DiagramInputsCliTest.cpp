// DiagramInputsCliTest.cpp - kyv-cli --diagram-inputs on a document saved
// by the program's own writer: the input field and the ticked check box
// take part, --flow lists them, the picture shows the output; without the
// option the same document has more variables than equations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CliDocumentFixture.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramControlDialogs.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramTextDialog.h"
#include "entry/EngineEntry.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class DiagramInputsCliTest : public ProgramTest {
 protected:
  // y = 2*x with an input field of x holding 3, a ticked check box giving
  // z = 5, and an output of y with its name.
  fs::path InputDocument() {
    SetEquations("y = 2*x\n");
    (void)Compile(CalcRequest{});
    const std::int32_t x = GetVarNo(*G().MainBlock, "x");
    const std::int32_t y = GetVarNo(*G().MainBlock, "y");
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
    VariableAt(*G().MainBlock, x)->Guess = 3.0L;
    VariableAt(*G().MainBlock, x)->Value = 3.0L;
    DiagramFormRec& form = DiagramFormState();
    form.Main.ToolBar.Visible = false;
    auto input = std::make_unique<DiagramTextRec>();
    input->TextType = DiagTextType::inputvar;
    input->VarNo = x;
    input->theText = "3";
    input->theRect = RectToSmallRect({40, 40, kUnsizedItem, kUnsizedItem});
    form.TextList.push_back(std::move(input));
    auto output = std::make_unique<DiagramTextRec>();
    output->TextType = DiagTextType::outputvar;
    output->VarNo = y;
    output->ShowVar = true;
    output->theRect = RectToSmallRect({40, 100, kUnsizedItem, kUnsizedItem});
    form.TextList.push_back(std::move(output));
    auto box = std::make_unique<TmyCheckBox>();
    box->Caption = "with z";
    box->DoWhenChecked = {"z=5"};
    box->Checked = true;
    box->Bounds = {40, 160, 80, 20, true};
    form.CheckButtonList.push_back(std::move(box));
    const fs::path file = temp_.path() / "inputs.KYV";
    EXPECT_TRUE(SaveCheckedDocument(file.string(), false));
    return file;
  }
  TempDir work_;
  TempDir out_;
};

TEST_F(DiagramInputsCliTest, InputsTakePartOnlyWithTheOption) {
  const fs::path file = InputDocument();
  const CliResult with =
      RunKyvCli({"--diagram-inputs", "--flow", file.string()}, work_.path());
  ASSERT_EQ(with.status, kSolved) << with.err;
  const auto values = SolutionValues(with.out);
  // y = 2 * 3 by hand; z as the check box says.
  ASSERT_TRUE(values.contains("y")) << with.out;
  EXPECT_EQ(values.at("y"), 6.0);
  ASSERT_TRUE(values.contains("z")) << with.out;
  EXPECT_EQ(values.at("z"), 5.0);
  const std::size_t group = with.out.find("Diagram Window");
  ASSERT_NE(group, std::string::npos) << with.out;
  EXPECT_NE(with.out.find("x=3", group), std::string::npos) << with.out;

  const CliResult without = RunKyvCli({file.string()}, work_.path());
  EXPECT_EQ(without.status, kFailed) << without.out;
  EXPECT_NE(without.err.find("The problem is underspecified"), std::string::npos)
      << without.err;
}

// The chosen radio button's statement decides x: saved with "x=2" chosen
// x is 2 (y = 4), chosen in the dialog's model again as "x=1" and saved, 1.
TEST_F(DiagramInputsCliTest, SavedRadioChoiceDecidesTheInput) {
  SetEquations("y = 2*x\n");
  (void)Compile(CalcRequest{});
  DiagramFormRec& form = DiagramFormState();
  form.Main.ToolBar.Visible = false;
  RadioDlgModel dialog(nullptr);
  dialog.SetButtonCount(2);
  dialog.ShowButton(0);
  dialog.Memo() = "x=1";
  dialog.ShowButton(1);
  dialog.Memo() = "x=2";
  auto group = std::make_unique<TmyRadioGroup>();
  ASSERT_EQ(dialog.Ok(*group), ControlDlgField::None);
  form.RadioGroupList.push_back(std::move(group));
  TmyRadioGroup& g = *form.RadioGroupList.back();
  const fs::path file = temp_.path() / "radio.KYV";
  struct Case {
    std::int32_t chosen;
    double x;
  };
  for (const Case c : {Case{1, 2.0}, Case{0, 1.0}}) {
    SCOPED_TRACE(c.chosen);
    (void)ChooseRadioButton(g, c.chosen);
    ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
    const CliResult r =
        RunKyvCli({"--diagram-inputs", file.string()}, work_.path());
    ASSERT_EQ(r.status, kSolved) << r.err;
    const auto values = SolutionValues(r.out);
    ASSERT_TRUE(values.contains("x")) << r.out;
    EXPECT_EQ(values.at("x"), c.x);
    EXPECT_EQ(values.at("y"), 2 * c.x);
  }
}

TEST_F(DiagramInputsCliTest, PictureShowsTheOutputOfTheInputs) {
#ifndef KYV_CLI_PLOTS
  GTEST_SKIP() << "kyv-cli was built without Qt: it cannot draw pictures";
#endif
  const fs::path file = InputDocument();
  const CliResult r = RunKyvCli(
      {"--diagram-inputs", "--export-diagram=" + out_.path().string(),
       file.string()},
      work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(FileBytes(out_.path() / "diagram.svg").find(">y = 6<"),
            std::string::npos);
}

// An input of x and an output of y made through the text item dialog's
// rules, 3 typed into the input: kyv-cli solves y = 2 * 3 = 6 (by hand)
// and draws the output with it.
TEST_F(DiagramInputsCliTest, ItemsMadeInTheTextDialogSolve) {
  SetEquations("y = 2*x\n");
  (void)Compile(CalcRequest{});
  DiagramFormState().Main.ToolBar.Visible = false;
  DiagramSelection sel;
  struct Item {
    DiagTextType kind;
    const char* var;
    const char* top;
  };
  const Item items[] = {{DiagTextType::inputvar, "x", "40"},
                        {DiagTextType::outputvar, "y", "100"}};
  for (const Item& it : items) {
    SCOPED_TRACE(it.var);
    DiagTextDlgModel dlg(nullptr, 0, sel);
    dlg.SetKind(it.kind);
    std::int32_t entry = -1;
    for (std::size_t i = 0; i < dlg.List().size(); ++i)
      if (dlg.List()[i].Name == it.var) entry = static_cast<std::int32_t>(i);
    ASSERT_GE(entry, 0);
    dlg.SelectEntry(entry);
    dlg.Fields().Top = it.top;
    ASSERT_EQ(dlg.Ok(), DiagTextField::None);
  }
  DiagramTextRec& input = *DiagramFormState().TextList[0];
  // As the run-mode editor leaves a typed 3.
  input.theText = "3";
  VariableAt(*G().MainBlock, input.VarNo)->Guess = 3.0L;
  VariableAt(*G().MainBlock, input.VarNo)->Value = 3.0L;
  const fs::path file = temp_.path() / "dialog.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r = RunKyvCli({"--diagram-inputs", file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const auto values = SolutionValues(r.out);
  ASSERT_TRUE(values.contains("y")) << r.out;
  EXPECT_EQ(values.at("y"), 6.0);
#ifdef KYV_CLI_PLOTS
  const CliResult picture = RunKyvCli(
      {"--diagram-inputs", "--export-diagram=" + out_.path().string(),
       file.string()},
      work_.path());
  ASSERT_EQ(picture.status, kSolved) << picture.err;
  EXPECT_NE(FileBytes(out_.path() / "diagram.svg").find(">y = 6<"),
            std::string::npos);
#endif
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

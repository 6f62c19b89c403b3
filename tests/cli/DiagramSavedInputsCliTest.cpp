// DiagramSavedInputsCliTest.cpp - saved inputs end to end: a document with
// an input, a radio group and the save and load buttons, its inputs saved,
// changed and loaded back, solving as before, and the document saved
// after the load solving to the same values under kyv-cli.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CliDocumentFixture.h"
#include "FakeButtonHost.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramButtons.h"
#include "diagram/DiagramForm.h"
#include "entry/EngineEntry.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class DiagramSavedInputsCliTest : public ProgramTest {
 protected:
  static VariableRec& V(const char* name) {
    return *VariableAt(*G().MainBlock, GetVarNo(*G().MainBlock, name));
  }
  static DiagramTextRec& Input() { return *DiagramFormState().TextList[0]; }
  static TmyRadioGroup& Group() { return *DiagramFormState().RadioGroupList[0]; }
  // y = a*x with x an input and a chosen by a radio group (1 or 10).
  void BuildDocument() {
    SetEquations("y = a*x\n");
    (void)Compile(CalcRequest{});
    DiagramFormRec& form = DiagramFormState();
    form.Main.ToolBar.Visible = false;
    auto input = std::make_unique<DiagramTextRec>();
    input->TextType = DiagTextType::inputvar;
    input->VarNo = GetVarNo(*G().MainBlock, "x");
    input->theRect = RectToSmallRect({40, 40, kUnsizedItem, kUnsizedItem});
    form.TextList.push_back(std::move(input));
    auto group = std::make_unique<TmyRadioGroup>();
    group->Caption = "a";
    group->Items = {{"one", {"a = 1"}}, {"ten", {"a = 10"}}};
    group->Bounds = {40, 80, 100, 60, true};
    form.RadioGroupList.push_back(std::move(group));
    for (const TButtonType t : {TButtonType::SaveBButton, TButtonType::LoadBButton}) {
      auto b = std::make_unique<TPlotButton>();
      b->ButtonType = t;
      b->Caption = t == TButtonType::SaveBButton ? "Save" : "Load";
      b->Bounds = {200, t == TButtonType::SaveBButton ? 40 : 80, 80, 25, true};
      form.ButtonList.push_back(std::move(b));
    }
    G().DiagramWindowShown = true;
  }
  // The diagram's inputs as a commit leaves them.
  static void Type(Real x, std::int32_t choice) {
    V("x").Value = x;
    V("x").Guess = x;
    Input().Value = x;
    Group().ItemIndex = choice;
  }
  static Real SolveY() {
    CalcRequest request;
    request.use_diagram_inputs = true;
    const CalcOutcome outcome = Solve(request);
    EXPECT_TRUE(outcome.solved) << outcome.error;
    return V("y").Value;
  }
  TempDir work_;
};

TEST_F(DiagramSavedInputsCliTest, LoadedInputsSolveAsBeforeAndUnderKyvCli) {
  BuildDocument();
  Type(3, 1);
  EXPECT_EQ(SolveY(), 30.0L);  // 10 * 3 by hand
  FakeButtonHost host;
  const fs::path saved = work_.path() / "run1.VAR";
  services().chosen_files = {saved};
  ReleaseButton(*DiagramFormState().ButtonList[0], host);
  ASSERT_TRUE(fs::exists(saved));

  Type(5, 0);
  EXPECT_EQ(SolveY(), 5.0L);
  services().chosen_files = {saved};
  ReleaseButton(*DiagramFormState().ButtonList[1], host);
  EXPECT_EQ(Input().Value, 3.0L);
  EXPECT_EQ(Group().ItemIndex, 1);
  EXPECT_EQ(SolveY(), 30.0L);
  EXPECT_EQ(DiagramFormState().ButtonList[0]->LinkButtonFileName, saved.string());

  const fs::path file = temp_.path() / "loaded.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r = RunKyvCli({"--diagram-inputs", file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const auto values = SolutionValues(r.out);
  ASSERT_TRUE(values.contains("y")) << r.out;
  EXPECT_EQ(values.at("y"), 30.0);
  EXPECT_EQ(values.at("a"), 10.0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

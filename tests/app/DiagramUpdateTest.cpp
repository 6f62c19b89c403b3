// DiagramUpdateTest.cpp - the compile that follows a change of a Diagram
// control acting on a change: its statements take effect, a compile error
// shows no box and is cleared, the Equations editor keeps its view, and
// it is refused during a calculation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramUpdateTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().DiagramWindowShown = true;
  }
  static void CheckBox(std::vector<std::string> checked, bool acts) {
    auto c = std::make_unique<TmyCheckBox>();
    c->DoWhenChecked = std::move(checked);
    c->Checked = true;
    c->ExecuteonChange = acts;
    DiagramFormState().CheckButtonList.push_back(std::move(c));
  }
  static Real ValueOf(const char* name) {
    const std::int32_t n = GetVarNo(*G().MainBlock, name);
    return n > 0 ? VariableAt(*G().MainBlock, n)->Value : kNoValue;
  }
};

TEST_F(DiagramUpdateTest, ControlThatActsOnAChangeTakesEffect) {
  SetEquations("w = 1\n");
  CheckBox({"z = 5"}, /*acts=*/true);
  CheckBox({"v = 7"}, /*acts=*/false);
  ASSERT_TRUE(DiagramUpdate());
  EXPECT_EQ(ValueOf("z"), 5.0L);
  EXPECT_EQ(GetVarNo(*G().MainBlock, "v"), 0);  // left out of an update
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(DiagramUpdateTest, CompileErrorShowsNoBoxAndIsCleared) {
  SetEquations("w = 1\n");
  CheckBox({"z = (5"}, /*acts=*/true);
  ASSERT_TRUE(DiagramUpdate());
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_EQ(G().ErrorNo, 0);
}

// The update's compile error neither selects its line nor brings a
// window forward: the Equations editor keeps its view. (A compile of its
// own selects the line.)
TEST_F(DiagramUpdateTest, EditorKeepsItsView) {
  SetEquations("w = 1\nq = (2\n");
  CheckBox({"z = 5"}, /*acts=*/true);
  std::vector<EditorEffect>& effects = WindowLinks().EditorEffects;
  effects.clear();
  ASSERT_TRUE(DiagramUpdate());
  for (const EditorEffect& e : effects)
    EXPECT_EQ(e.Kind, EditorEffectKind::Colour);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(DiagramUpdateTest, RefusedDuringACalculation) {
  SetEquations("w = 1\n");
  CheckBox({"z = 5"}, /*acts=*/true);
  G().CalcBusy = true;
  EXPECT_FALSE(DiagramUpdate());
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_EQ(GetVarNo(*G().MainBlock, "z"), 0);
  G().CalcBusy = false;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

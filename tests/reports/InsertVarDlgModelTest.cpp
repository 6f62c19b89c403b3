// InsertVarDlgModelTest.cpp - the Insert Variable dialog without its
// widgets: the kinds of the three boxes, the refused combinations with
// their sound, the alphabetical list and what it leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"
#include "platform/FixedText.h"
#include "reports/ReportDialogModels.h"

namespace kyv {
namespace KYV_TEST_UID {

class InsertVarDlgModelTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().FormatInfo.Sounds[kSoundUnexpected - 1] = 1;  // a beep
  }
  int Beeps() {
    clock().AdvanceMs(2000);
    return services().beeps;
  }
  // Variables added out of order, with the alphabetical index rebuilt as
  // the compiler leaves it.
  static void AddVariables(const std::vector<std::string>& names) {
    BlockRec& main = *G().MainBlock;
    for (const std::string& n : names) AddVariable(main, n);
    std::vector<std::int32_t> order;
    for (std::int32_t i = 1; i <= main.NVars; ++i) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
      return UpperAscii(VariableAt(main, a)->Name) <
             UpperAscii(VariableAt(main, b)->Name);
    });
    main.AlphaVar.assign(1, 0);
    main.AlphaVar.insert(main.AlphaVar.end(), order.begin(), order.end());
    main.NAlphaVar = main.NVars;
    for (std::int32_t i = 1; i <= main.NVars; ++i) VariableAt(main, i)->InUse = 1;
  }
};

TEST_F(InsertVarDlgModelTest, BoxesGiveTheKind) {
  AddVariables({"T"});
  struct Case {
    bool value, name, units;
    int kind;  // 0: refused
  };
  const Case cases[] = {
      {true, false, false, 1}, {true, false, true, 2}, {true, true, true, 3},
      {false, false, true, 4}, {false, true, false, 5}, {true, true, false, 6},
      {false, false, false, 0}, {false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << c.name << c.units);
    InsertVarDlgModel m;
    m.FillVarList();
    m.Value = c.value;
    m.Name = c.name;
    m.Units = c.units;
    const int beeps = Beeps();
    EXPECT_EQ(m.Ok(), c.kind != 0);
    EXPECT_EQ(m.InsertType, c.kind);
    EXPECT_EQ(Beeps() - beeps, c.kind == 0 ? 1 : 0);
    if (c.kind != 0) {
      EXPECT_EQ(m.VarNo, 1);
    }
  }
}

TEST_F(InsertVarDlgModelTest, ListIsAlphabeticalWithoutHiddenNames) {
  AddVariables({"zeta", "T_in", "@tmp", "a[1]", "a[2]", "Beta", "old"});
  VariableAt(*G().MainBlock, GetVarNo(*G().MainBlock, "old"))->InUse = -9;
  InsertVarDlgModel m;
  m.FillVarList();
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"A[1]", "A[2]", "BETA",
                                                 "T_IN", "ZETA"}));
  EXPECT_EQ(m.Selected, 0);
  m.HideArrays = true;
  m.FillVarList();
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"BETA", "T_IN", "ZETA"}));
  m.Selected = 1;
  ASSERT_TRUE(m.Ok());
  EXPECT_EQ(m.VarNo, GetVarNo(*G().MainBlock, "T_in"));
  EXPECT_EQ(m.InsertType, 3);
  EXPECT_EQ(RichTextMarker(m.InsertType, m.VarNo), "#3T_in ");
}

// With no variable there is no line to take: OK is off and refuses.
TEST_F(InsertVarDlgModelTest, EmptyListDisablesOk) {
  InsertVarDlgModel m;
  m.FillVarList();
  EXPECT_TRUE(m.Lines().empty());
  EXPECT_FALSE(m.OkEnabled());
  const int beeps = Beeps();
  EXPECT_FALSE(m.Ok());
  EXPECT_EQ(Beeps() - beeps, 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

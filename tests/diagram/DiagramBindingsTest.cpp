// DiagramBindingsTest.cpp - run-mode bindings of the Diagram window's
// items: which variable numbers and values keep the stored values, and
// the hide test of each kind alone and in a group.
#include "diagram/DiagramBindings.h"

#include <gtest/gtest.h>

#include <memory>

#include "ProgramFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "platform/Real.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramBindingsTest : public ProgramTest {
 protected:
  // A new main-block variable holding `value`.
  static std::int32_t Var(const char* name, Real value) {
    AddVariable(*G().MainBlock, name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableAt(*G().MainBlock, n)->Value = value;
    return n;
  }
};

// Numbers naming no variable and variables without a value keep the
// stored place; no value is left as the blank-input marker.
TEST_F(DiagramBindingsTest, IneffectiveBindingsKeepStoredValues) {
  const std::int32_t blank = Var("blank", kInputNotSet);
  const std::int32_t none = Var("none", kNoValue);
  const std::int32_t set = Var("set", 41.5L);
  struct Case {
    const char* name;
    std::int32_t var_no;
    std::int32_t expected;
    Real left_in_variable;
  };
  const std::int32_t beyond = G().MainBlock->NVars + 1;
  const Case cases[] = {
      {"zero", 0, 7, 0.0L},
      {"negative", -1, 7, 0.0L},
      {"beyond NVars", beyond, 7, 0.0L},
      {"blank marker", blank, 7, kInputNotSet},
      {"no value", none, 7, kInputNotSet},
      {"set: halves to even", set, 42, 41.5L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoundInt(c.var_no, 7), c.expected);
    if (c.var_no >= 1 && c.var_no < beyond) {
      EXPECT_EQ(VariableAt(*G().MainBlock, c.var_no)->Value,
                c.left_in_variable);
    }
  }
}

TEST_F(DiagramBindingsTest, EachKindHasItsOwnHideTest) {
  struct Case {
    const char* name;
    Real value;
    bool object_hidden;
    bool text_hidden;
    bool button_hidden;
    bool control_hidden;
  };
  // One hide variable, set per case.
  const Case cases[] = {
      {"0.6 rounds to 1", 0.6L, true, true, true, true},
      {"1.4 rounds to 1", 1.4L, true, true, true, true},
      {"1.5 rounds to 2", 1.5L, false, true, true, true},
      {"2", 2.0L, false, true, true, true},
      {"0.0001", 0.0001L, false, true, false, false},
      {"0.0005", 0.0005L, false, true, false, false},
      {"0.002", 0.002L, false, true, true, false},
      {"0", 0.0L, false, false, false, false},
  };
  const std::int32_t h = Var("h", 0.0L);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VariableAt(*G().MainBlock, h)->Value = c.value;
    DiagramObjectRec o;
    o.HideVarNo = h;
    DiagramTextRec t;
    t.HideVarNo = h;
    TPlotButton b;
    b.HideVarNo = h;
    TmyCheckBox box;
    box.HideVarNo = h;
    TmyRadioGroup radio;
    radio.HideVarNo = h;
    EXPECT_EQ(ObjectHidden(o, /*run_mode=*/true), c.object_hidden);
    EXPECT_EQ(TextItemHidden(t, true), c.text_hidden);
    EXPECT_EQ(ButtonHidden(b, true), c.button_hidden);
    EXPECT_EQ(CheckBoxHidden(box, true), c.control_hidden);
    EXPECT_EQ(box.Hidden, c.control_hidden);
    EXPECT_EQ(RadioGroupHidden(radio, true), c.control_hidden);
    // Development mode ignores every binding and flag.
    o.Hide = t.Hidden = b.Hidden = box.Hidden = radio.Hidden = true;
    EXPECT_FALSE(ObjectHidden(o, false));
    EXPECT_FALSE(TextItemHidden(t, false));
    EXPECT_FALSE(ButtonHidden(b, false));
    EXPECT_FALSE(CheckBoxHidden(box, false));
    EXPECT_FALSE(RadioGroupHidden(radio, false));
  }
}

TEST_F(DiagramBindingsTest, GroupDecidesForItsMembers) {
  const std::int32_t group_hide = Var("g_hide", 1.0L);
  const std::int32_t own_show = Var("own", 0.0L);
  DiagramObjectRec group;
  group.ObjectType = PlotObjecttype::PGroup;
  group.HideVarNo = group_hide;
  DiagramObjectRec o;
  o.InGroup = &group;
  o.HideVarNo = own_show;
  DiagramTextRec t;
  t.inGroup = &group;
  t.HideVarNo = own_show;
  TPlotButton b;
  b.inGroup = &group;
  b.HideVarNo = own_show;
  TmyCheckBox box;
  box.inGroup = &group;
  box.HideVarNo = own_show;
  TmyRadioGroup radio;
  radio.inGroup = &group;
  EXPECT_TRUE(ObjectHidden(o, true));
  EXPECT_TRUE(TextItemHidden(t, true));
  EXPECT_TRUE(ButtonHidden(b, true));
  EXPECT_TRUE(CheckBoxHidden(box, true));
  EXPECT_TRUE(RadioGroupHidden(radio, true));

  // The group shows its members; a check box hidden by its own flag stays
  // hidden, one hidden only by its own variable does not.
  VariableAt(*G().MainBlock, group_hide)->Value = 0.0L;
  box.Hidden = true;
  EXPECT_TRUE(CheckBoxHidden(box, true));
  box.Hidden = false;
  VariableAt(*G().MainBlock, own_show)->Value = 1.0L;
  EXPECT_FALSE(CheckBoxHidden(box, true));
  EXPECT_FALSE(ObjectHidden(o, true));
  EXPECT_FALSE(ButtonHidden(b, true));
  // Without a bound group variable the group's flag decides.
  group.HideVarNo = 0;
  group.Hide = true;
  EXPECT_TRUE(ObjectHidden(o, true));
  EXPECT_TRUE(TextItemHidden(t, true));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// DiagramHotAreasTest.cpp - hot areas without widgets: the dialog's box
// rule and OK, the way up from a child of a child, deleting a hot area
// with the renumbering of the windows after it and of the links to them.
#include "diagram/DiagramHotAreas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramHotAreasTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  // A hot area lying on window `in`, its window numbered by its place.
  static HotAreaRec& Area(const char* name, std::int32_t in,
                          TRect r = {10, 20, 110, 70}) {
    auto a = std::make_unique<HotAreaRec>();
    a->Name = name;
    a->Enabled = true;
    a->theRect = r;
    a->inWindowNo = in;
    a->theForm = std::make_unique<DiagramWindowRec>();
    a->theForm->DiagramWindowNo =
        static_cast<std::int32_t>(Form().HotAreaList.size()) + 1;
    a->theForm->InWindowNo = in;
    a->theForm->Caption = name;
    Form().HotAreaList.push_back(std::move(a));
    return *Form().HotAreaList.back();
  }
  static HotAreaDlgFields Fields(const char* left, const char* top,
                                 const char* width, const char* height) {
    HotAreaDlgFields f = HotAreaDlgActivate(1);
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    return f;
  }
};

TEST_F(DiagramHotAreasTest, DialogShowsTheRecord) {
  Area("pump", 0);
  Area("valve", 1);
  const HotAreaDlgFields f = HotAreaDlgActivate(2);
  EXPECT_EQ(f.Name, "valve");
  EXPECT_EQ(f.Left, "10");
  EXPECT_EQ(f.Width, "100");
  EXPECT_EQ(f.Height, "50");
  EXPECT_EQ(f.NavigationCaption, "Show navigation buttons");
  ASSERT_EQ(f.AccessedFrom.size(), 2U);
  EXPECT_EQ(f.AccessedFrom[0].first, "Main Diagram Window");
  EXPECT_EQ(f.AccessedFrom[1].first, "pump");
  EXPECT_EQ(f.AccessedFromWindow, 1);
}

// Each box a whole number or a variable; a refused box names itself in
// 437, keeps the boxes before it and changes nothing after.
TEST_F(DiagramHotAreasTest, BoxRule) {
  struct Case {
    const char* name;
    const char* left;
    const char* width;
    std::int32_t bad;  // -1 none
    const char* message;
    TRect rect;
  };
  const Case cases[] = {
      {"width 50", "10", "50", -1, nullptr, {10, 20, 60, 70}},
      {"left -5", "-5", "50", 0, "Illegal input for Left.", {10, 20, 110, 70}},
      // The left taken before stays; the right edge is as it was.
      {"width a+b", "30", "a+b", 2, "Illegal input for Width.",
       {30, 20, 110, 70}},
      {"width empty", "30", " ", 2, "Illegal input for Width.",
       {30, 20, 110, 70}},
      {"a comma", "1,200", "50", 0, "Illegal input for Left.",
       {10, 20, 110, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().HotAreaList.clear();
    services().boxes.clear();
    Area("pump", 0);
    const std::int32_t bad =
        HotAreaDlgOk(1, Fields(c.left, "20", c.width, "50"), {1400, 900});
    EXPECT_EQ(bad, c.bad);
    if (c.message) {
      ASSERT_EQ(services().boxes.size(), 1U);
      EXPECT_EQ(services().boxes[0].text, c.message);
    } else {
      EXPECT_TRUE(services().boxes.empty());
    }
    EXPECT_EQ(Form().HotAreaList[0]->theRect, c.rect);
  }
}

// A new name in a box adds the variable with the side it stands for,
// held to 0 .. screen width - 10.
TEST_F(DiagramHotAreasTest, NewVariableTakesTheCurrentSide) {
  struct Case {
    const char* name;
    TRect rect;
    Real value;
  };
  const Case cases[] = {{"xpos", {10, 20, 110, 70}, 10.0L},
                        {"xneg", {-30, 20, 110, 70}, 0.0L},
                        {"xfar", {1395, 20, 1400, 70}, 1390.0L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().HotAreaList.clear();
    Area("pump", 0, c.rect);
    ASSERT_EQ(HotAreaDlgOk(1, Fields(c.name, "20", "50", "50"), {1400, 900}),
              -1);
    const std::int32_t n = GetVarNo(*G().MainBlock, c.name);
    ASSERT_GT(n, 0);
    EXPECT_EQ(Form().HotAreaList[0]->VarNo[1], n);
    EXPECT_EQ(VariableAt(*G().MainBlock, n)->Value, c.value);
  }
}

// The navigation check box: home comes back on screen when it was put
// off it; up a level only where there is a level above.
TEST_F(DiagramHotAreasTest, NavigationBoxShowsAndHidesTheButtons) {
  struct Case {
    const char* what;
    std::int32_t in;
    bool checked;
    std::int32_t left, top;  // of the home button before
    bool home, up;
    std::int32_t home_left, home_top;
  };
  const Case cases[] = {
      {"main's child, shown", 0, true, 30, 40, true, false, 30, 40},
      {"child of a child, shown", 1, true, 30, 40, true, true, 30, 40},
      {"off screen, brought back", 1, true, -8, -3, true, true, 10, 20},
      {"hidden", 1, false, -8, -3, false, false, -8, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form().HotAreaList.clear();
    Area("pump", 0);
    DiagramWindowRec& w = *Area("valve", c.in).theForm;
    w.GotoDBtn.Left = c.left;
    w.GotoDBtn.Top = c.top;
    w.GotoDBtn.Visible = !c.checked;
    w.UpaLevelBtn.Visible = !c.checked;
    HotAreaDlgNavigationClick(2, c.checked);
    EXPECT_EQ(w.GotoDBtn.Visible, c.home);
    EXPECT_EQ(w.UpaLevelBtn.Visible, c.up);
    EXPECT_EQ(w.GotoDBtn.Left, c.home_left);
    EXPECT_EQ(w.GotoDBtn.Top, c.home_top);
  }
}

TEST_F(DiagramHotAreasTest, OkRenamesTheWindowAndMovesItsParent) {
  Area("pump", 0);
  Area("valve", 0);
  HotAreaDlgFields f = HotAreaDlgActivate(2);
  f.Name = "gate";
  f.AccessedFromWindow = 1;
  ASSERT_EQ(HotAreaDlgOk(2, f, {}), -1);
  const HotAreaRec& a = *Form().HotAreaList[1];
  EXPECT_EQ(a.theForm->Caption, "gate");
  EXPECT_EQ(a.inWindowNo, 1);
  EXPECT_EQ(a.theForm->InWindowNo, 1);
}

// Main -> pump (1) -> valve (2): up from valve returns to pump, up from
// pump to the main window.
TEST_F(DiagramHotAreasTest, UpALevelReturnsToTheWindowItWasOpenedFrom) {
  Area("pump", 0);
  Area("valve", 0);
  OpenChildWindow(1, 0);
  OpenChildWindow(2, 1);
  EXPECT_EQ(UpaLevelTarget(2), 1);
  EXPECT_EQ(UpaLevelTarget(1), 0);
  EXPECT_EQ(Form().HotAreaList[1]->theForm->InWindowNo, 1);
}

// Three hot areas; deleting the first drops its window's items, and the
// windows 2 and 3 become 1 and 2 with everything on them.
TEST_F(DiagramHotAreasTest, DeletingRenumbersTheWindowsAfter) {
  Area("a", 0);
  Area("b", 0);
  Area("c", 2);  // lies on b's window
  DiagramFormRec& form = Form();
  for (std::int32_t w = 1; w <= 3; ++w) {
    auto t = std::make_unique<DiagramTextRec>();
    t->WindowNo = w;
    t->theText = "on " + std::to_string(w);
    form.TextList.push_back(std::move(t));
    auto o = std::make_unique<DiagramObjectRec>();
    o->WindowNo = w;
    form.ObjectList.Objects.push_back(std::move(o));
    auto c = std::make_unique<TmyCheckBox>();
    c->WindowNo = w;
    form.CheckButtonList.push_back(std::move(c));
    auto g = std::make_unique<TmyRadioGroup>();
    g->WindowNo = w;
    form.RadioGroupList.push_back(std::move(g));
    auto b = std::make_unique<TPlotButton>();
    b->WindowNo = w;
    form.ButtonList.push_back(std::move(b));
  }
  // Links to child windows: to c from the main window, and a's own link.
  const auto link = [&form](std::int32_t on, const char* target) {
    auto b = std::make_unique<TPlotButton>();
    b->ButtonType = TButtonType::LinkBButton;
    b->LinkButtonNo = 4;
    b->WindowNo = on;
    b->LinkButtonFileName = target;
    form.ButtonList.push_back(std::move(b));
    return form.ButtonList.back().get();
  };
  TPlotButton* to_c = link(0, "3");
  (void)link(1, "2");
  DeleteHotAreaAndRelink(1);
  ASSERT_EQ(form.HotAreaList.size(), 2U);
  EXPECT_EQ(form.HotAreaList[0]->Name, "b");
  EXPECT_EQ(form.HotAreaList[0]->theForm->DiagramWindowNo, 1);
  EXPECT_EQ(form.HotAreaList[1]->theForm->DiagramWindowNo, 2);
  EXPECT_EQ(form.HotAreaList[1]->inWindowNo, 1);  // c still lies on b's
  ASSERT_EQ(form.TextList.size(), 2U);
  EXPECT_EQ(form.TextList[0]->theText, "on 2");
  EXPECT_EQ(form.TextList[0]->WindowNo, 1);
  EXPECT_EQ(form.TextList[1]->WindowNo, 2);
  ASSERT_EQ(form.ObjectList.Objects.size(), 2U);
  EXPECT_EQ(form.ObjectList.Objects[1]->WindowNo, 2);
  ASSERT_EQ(form.CheckButtonList.size(), 2U);
  EXPECT_EQ(form.CheckButtonList[0]->WindowNo, 1);
  ASSERT_EQ(form.RadioGroupList.size(), 2U);
  EXPECT_EQ(form.RadioGroupList[1]->WindowNo, 2);
  // a's own buttons, its link among them, went with its window.
  ASSERT_EQ(form.ButtonList.size(), 3U);
  EXPECT_EQ(form.ButtonList[0]->WindowNo, 1);
  EXPECT_EQ(form.ButtonList[1]->WindowNo, 2);
  EXPECT_EQ(form.ButtonList[2].get(), to_c);
  EXPECT_EQ(to_c->LinkButtonFileName, "2");
}

TEST_F(DiagramHotAreasTest, DeletingTakesTheHotAreasOnItsWindow) {
  Area("a", 0);
  Area("b", 1);  // on a's window
  Area("c", 2);  // on b's
  Area("d", 0);
  DeleteHotArea(1);
  ASSERT_EQ(Form().HotAreaList.size(), 1U);
  EXPECT_EQ(Form().HotAreaList[0]->Name, "d");
  EXPECT_EQ(Form().HotAreaList[0]->theForm->DiagramWindowNo, 1);
}

TEST_F(DiagramHotAreasTest, ClearingAChildKeepsItsControls) {
  Area("a", 0);
  auto t = std::make_unique<DiagramTextRec>();
  t->WindowNo = 1;
  Form().TextList.push_back(std::move(t));
  auto c = std::make_unique<TmyCheckBox>();
  c->WindowNo = 1;
  Form().CheckButtonList.push_back(std::move(c));
  ClearHotAreaWindow(1);
  EXPECT_TRUE(Form().TextList.empty());
  EXPECT_EQ(Form().CheckButtonList.size(), 1U);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

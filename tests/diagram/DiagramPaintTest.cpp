// DiagramPaintTest.cpp - one painting of a Diagram window recorded on a
// plot canvas: the order of the kinds, the grid drawn last, frames, the
// buttons' states, run-mode places that never reach the records, and a
// document's bad numbers drawn without harm.
#include "diagram/DiagramPaint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramWindow.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs FormPaint with recording painters in place of the real ones. What the painters are called
// for goes into the vectors below, while the background, frames and grid are still drawn on the
// canvas and returned by Paint.
class DiagramPaintTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The lambdas capture the fixture, which also owns the painters, so the two live equally long.
    painters_.Object = [this](PlotCanvas&, DiagramObjectRec&) {
      order_.push_back("object");
    };
    painters_.Text = [this](PlotCanvas&, DiagramTextRec&) {
      order_.push_back("text");
    };
    painters_.Button = [this](PlotCanvas&, TPlotButton&,
                              const ControlLook& look) {
      order_.push_back("button");
      // Keeps the place computed for this painting, which can differ from the button's stored
      // bounds in run mode.
      places_.push_back(look.Place);
    };
    painters_.CheckBox = [this](PlotCanvas&, TmyCheckBox&, const ControlLook&) {
      order_.push_back("check box");
    };
    painters_.RadioGroup = [this](PlotCanvas&, TmyRadioGroup&,
                                  const ControlLook& look) {
      order_.push_back("radio group");
      colours_.push_back(look.Color);
    };
  }
  static DiagramFormRec& Form() { return DiagramFormState(); }
  static std::int32_t Var(const char* name, Real value) {
    AddVariable(*G().MainBlock, name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableAt(*G().MainBlock, n)->Value = value;
    return n;
  }
  // One of each kind in window 0 (the objects and texts in reverse order
  // of painting, to show that the list order is not the kind order).
  static void AddOneOfEach() {
    // The test of the order relies on this being the reverse of the painting order. No window
    // number is set, so the records keep their default.
    Form().RadioGroupList.push_back(std::make_unique<TmyRadioGroup>());
    Form().CheckButtonList.push_back(std::make_unique<TmyCheckBox>());
    Form().ButtonList.push_back(std::make_unique<TPlotButton>());
    Form().TextList.push_back(std::make_unique<DiagramTextRec>());
    Form().ObjectList.Objects.push_back(std::make_unique<DiagramObjectRec>());
    auto area = std::make_unique<HotAreaRec>();
    area->theForm = std::make_unique<DiagramWindowRec>();
    area->theRect = {10, 10, 50, 40};
    Form().HotAreaList.push_back(std::move(area));
  }
  // Works on a copy of the request, because the painters have to be filled in. The recording
  // vectors are not cleared here; a test that paints several times and compares them must clear
  // them itself.
  std::vector<DisplayItem> Paint(const DiagramPaintRequest& base) {
    DiagramPaintRequest r = base;
    r.painters = &painters_;
    PlotCanvas canvas(metrics_);
    FormPaint(canvas, r);
    return canvas.TakeItems();
  }
  static DiagramPaintRequest Window(std::int32_t width, std::int32_t height) {
    DiagramPaintRequest r;
    r.client_width = width;
    r.client_height = height;
    // This height comes back in the expected scroll range of the run-mode test.
    r.status_bar_height = 19;
    return r;
  }

  FixedWidthPlotTextMetrics metrics_;
  DiagramPainters painters_;
  std::vector<std::string> order_;
  std::vector<Rect32> places_;
  std::vector<std::int32_t> colours_;
};

// Picks out grid lines: frames and the background are polygons or polylines with more points.
static bool IsLine(const DisplayItem& i) {
  return i.Kind == DisplayItemKind::Polyline && i.Points.size() == 2;
}

TEST_F(DiagramPaintTest, KindsInOrderWithHotAreaFramesAndTheGridLast) {
  AddOneOfEach();
  // A visible tool bar means development mode in these tests and a hidden one run mode. The grid
  // needs both development mode and DrawGrid.
  Form().Main.ToolBar.Visible = true;
  Form().Main.DrawGrid = true;
  // Entry 1 is the step between vertical lines and entry 2 the step between horizontal ones.
  Form().Main.DiagramGridSpacing[1] = 20;
  Form().Main.DiagramGridSpacing[2] = 25;
  DiagramPaintRequest r = Window(100, 50);
  r.show_hot_areas = true;
  const std::vector<DisplayItem> items = Paint(r);
  EXPECT_EQ(order_, (std::vector<std::string>{"object", "text", "button",
                                              "check box", "radio group"}));
  // The white background first, then the hot area's red frame, then the
  // grid: vertical lines at 20 .. 100, horizontal ones at 25 and 50.
  ASSERT_FALSE(items.empty());
  const auto first_shape = std::ranges::find_if(
      items, [](const auto& i) { return i.Kind == DisplayItemKind::Polygon; });
  ASSERT_NE(first_shape, items.end());
  // The first polygon is the background; its last point is the bottom left corner of the 100 x 50
  // window.
  EXPECT_EQ(first_shape->Points.back(), (Point32{0, 50}));
  // Searching after the background finds the hot area's frame, whose third point is the corner
  // (50, 40) of its rectangle.
  const auto frame = std::find_if(
      first_shape + 1, items.end(),
      [](const auto& i) { return i.Kind == DisplayItemKind::Polygon; });
  ASSERT_NE(frame, items.end());
  EXPECT_EQ(frame->Points[2], (Point32{50, 40}));
  std::vector<std::int32_t> vertical;
  std::vector<std::int32_t> horizontal;
  // Starting behind the frame proves the order as well as the positions: a grid line drawn earlier
  // would be missing from the lists. Lines on the far edges, 100 and 50, are included.
  for (auto i = frame + 1; i != items.end(); ++i) {
    if (!IsLine(*i)) continue;
    if (i->Points[0].X == i->Points[1].X) vertical.push_back(i->Points[0].X);
    if (i->Points[0].Y == i->Points[1].Y) horizontal.push_back(i->Points[0].Y);
  }
  EXPECT_EQ(vertical, (std::vector<std::int32_t>{20, 40, 60, 80, 100}));
  EXPECT_EQ(horizontal, (std::vector<std::int32_t>{25, 50}));
  // Without Ctrl and Shift there is no frame; in run mode no grid.
  Form().Main.ToolBar.Visible = false;
  // DrawGrid is still set, so it is run mode alone that removes the grid. The one polygon left is
  // the background.
  const std::vector<DisplayItem> run = Paint(Window(100, 50));
  EXPECT_EQ(std::ranges::count_if(run, IsLine), 0);
  EXPECT_EQ(std::ranges::count_if(run,
                                  [](const auto& i) {
                                    return i.Kind == DisplayItemKind::Polygon;
                                  }),
            1);
}

TEST_F(DiagramPaintTest, SelectedTextFramedRedOrGreenInAGroup) {
  DiagramObjectRec group;
  group.ObjectType = PlotObjecttype::PGroup;
  // Adds one text without a group and one inside it. The cast gives both list elements the same
  // pointer type, which a bare nullptr would not allow.
  for (DiagramObjectRec* g :
       {static_cast<DiagramObjectRec*>(nullptr), &group}) {
    Form().TextList.push_back(std::make_unique<DiagramTextRec>());
    Form().TextList.back()->Selected = true;
    Form().TextList.back()->inGroup = g;
    Form().TextList.back()->theRect = {5, 5, 60, 20};
  }
  Form().Main.ToolBar.Visible = true;
  std::vector<RGBColour> pens;
  for (const DisplayItem& i : Paint(Window(200, 100)))
    if (i.Kind == DisplayItemKind::Pen) pens.push_back(i.Colour);
  // Background (white, no outline), then the two frames.
  ASSERT_EQ(pens.size(), 3u);
  EXPECT_EQ(pens[1], kSelectionColour);
  EXPECT_EQ(pens[2], kGroupSelectionColour);
}

// A selected check box or radio group frames itself in development mode
// only: red alone, green in a group, 2 pixels wide.
TEST_F(DiagramPaintTest, SelectedControlFramedRedOrGreenInAGroup) {
  // The group is a local record that the controls point to, and it outlives all the cases.
  DiagramObjectRec group;
  group.ObjectType = PlotObjecttype::PGroup;
  struct Case {
    const char* what;
    bool radio;
    DiagramObjectRec* in_group;
    bool run_mode;
    bool framed;
    RGBColour colour;
  };
  const Case cases[] = {
      {"check box", false, nullptr, false, true, kSelectionColour},
      {"check box in a group", false, &group, false, true, kGroupSelectionColour},
      {"radio group", true, nullptr, false, true, kSelectionColour},
      {"radio group in run mode", true, nullptr, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both lists are emptied so that each case paints exactly one control and cannot pick up the
    // frame of the previous one.
    Form().CheckButtonList.clear();
    Form().RadioGroupList.clear();
    DiagramControlRec* control = nullptr;
    if (c.radio) {
      Form().RadioGroupList.push_back(std::make_unique<TmyRadioGroup>());
      Form().RadioGroupList.back()->Selected = true;
      control = Form().RadioGroupList.back().get();
    } else {
      Form().CheckButtonList.push_back(std::make_unique<TmyCheckBox>());
      Form().CheckButtonList.back()->Selected = true;
      control = Form().CheckButtonList.back().get();
    }
    // The stored place and the current bounds agree. With left 10, top 20, width 50 and height 30
    // the frame runs from 10 + 1 = 11 to 10 + 50 - 1 = 59 across and from 22 to 20 + 30 - 2 = 48
    // down.
    control->HoldLeft = control->Bounds.Left = 10;
    control->HoldTop = control->Bounds.Top = 20;
    control->Bounds.Width = 50;
    control->Bounds.Height = 30;
    control->inGroup = c.in_group;
    Form().Main.ToolBar.Visible = !c.run_mode;
    std::vector<DisplayItem> frames;
    std::optional<DisplayItem> pen;
    for (const DisplayItem& i : Paint(Window(200, 100))) {
      // The last pen seen is the one in force, so a polyline counts as a frame when that pen is 2
      // wide.
      if (i.Kind == DisplayItemKind::Pen) pen = i;
      if (i.Kind == DisplayItemKind::Polyline && pen && pen->PenWidth == 2)
        frames.push_back(i);
    }
    if (!c.framed) {
      EXPECT_TRUE(frames.empty());
      continue;
    }
    ASSERT_EQ(frames.size(), 1u);
    // After the loop this is the last pen of the whole painting. The check therefore holds as long
    // as nothing drawn after the frame sets another pen.
    EXPECT_EQ(pen->Colour, c.colour);
    // Through (1, 2), (w - 1, 2), (w - 1, h - 2), (1, h - 2) of the control.
    EXPECT_EQ(frames[0].Points,
              (std::vector<Point32>{{11, 22}, {59, 22}, {59, 48}, {11, 48},
                                    {11, 22}}));
  }
}

// In run mode the button needs both current results and at least one input variable on the form;
// missing either disables it. In development mode it is enabled regardless.
TEST_F(DiagramPaintTest, SaveButtonActsInRunModeOnlyWithCurrentInputs) {
  Form().ButtonList.push_back(std::make_unique<TPlotButton>());
  TPlotButton& save = *Form().ButtonList.back();
  save.ButtonType = TButtonType::SaveBButton;
  struct Case {
    const char* name;
    bool run_mode;
    bool current;
    bool input;
    bool enabled;
  };
  const Case cases[] = {
      {"development", false, false, false, true},
      {"run, not current", true, false, true, false},
      {"run, no input", true, true, false, false},
      {"run, current with input", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().Main.ToolBar.Visible = !c.run_mode;
    SetResultsCurrent(c.current, StatusReason::StatusRestored);
    // The texts are rebuilt for each case, so an input from an earlier one cannot enable the
    // button.
    Form().TextList.clear();
    if (c.input) {
      Form().TextList.push_back(std::make_unique<DiagramTextRec>());
      Form().TextList.back()->TextType = DiagTextType::inputvar;
      Form().TextList.back()->WindowNo = 3;  // shown in no window
    }
    // Starts from the opposite of the expected state, so the check passes only if painting really
    // sets it.
    save.Enabled = !c.enabled;
    Paint(Window(100, 100));
    EXPECT_EQ(save.Enabled, c.enabled);
  }
}

// Binds a button's left edge and a radio group's colour, paints in run mode, and checks that the
// painters see the bound values while the records keep the stored ones.
TEST_F(DiagramPaintTest, RunModePlacesNeverReachTheRecords) {
  const std::int32_t left = Var("b_left", 123.5L);
  const std::int32_t colour = Var("rg_colour", 255.0L);
  Form().ButtonList.push_back(std::make_unique<TPlotButton>());
  TPlotButton& b = *Form().ButtonList.back();
  b.HoldLeft = 10;
  b.HoldTop = 20;
  // Bounds hold left, top, width and height. The bound left of 123.5 rounds to 124, so the painted
  // place runs to 124 + 75 = 199, and from 20 to 20 + 25 = 45 down.
  b.Bounds = {10, 20, 75, 25, true};
  b.VarNo[1] = left;
  Form().RadioGroupList.push_back(std::make_unique<TmyRadioGroup>());
  TmyRadioGroup& g = *Form().RadioGroupList.back();
  g.FillColorVarNo = colour;
  g.NativeColor = 0x00C0C0C0;
  Form().Main.ToolBar.Visible = false;
  Paint(Window(300, 200));
  ASSERT_EQ(places_.size(), 1u);
  EXPECT_EQ(places_[0], (Rect32{124, 20, 199, 45}));
  EXPECT_EQ(colours_, (std::vector<std::int32_t>{255}));
  EXPECT_EQ(b.HoldLeft, 10);
  EXPECT_EQ(g.NativeColor, 0x00C0C0C0);
  EXPECT_EQ(g.Color, kControlFaceColour);
  // The extent is the stored rectangle.
  EXPECT_EQ(Form().Main.MinMax.Right, 85);
  // Built from the stored right edge 10 + 75 = 85, not the painted 199, and from the bottom 45
  // plus the status bar's 19 and a margin of 4.
  EXPECT_EQ(Form().Main.ScrollRange, (PlotPoint{85, 45 + 19 + 4}));
}

TEST_F(DiagramPaintTest, BadNumbersFromADocumentStillPaint) {
  // A number past the end of the variable table, which a binding must treat as no variable at all.
  const std::int32_t beyond = G().MainBlock->NVars + 5;
  AddOneOfEach();
  for (auto& t : Form().TextList) {
    t->WindowNo = 7;  // beyond the one hot area
  }
  // An invalid hide variable does not hide the object: "object" is still expected in the order
  // below.
  Form().ObjectList.Objects[0]->HideVarNo = beyond;
  // Slot 0 is left at 0; the bindings start at slot 1, the left edge.
  Form().ButtonList[0]->VarNo = {0, beyond, beyond, beyond, beyond};
  Form().ButtonList[0]->HoldLeft = 33;
  Form().HotAreaList[0]->VarNo = {0, beyond, -3, beyond, beyond};
  Form().Main.DrawGrid = true;
  Form().Main.ToolBar.Visible = true;
  // A step of 0 would never advance and a negative one would move away from the far edge, so
  // neither may draw a single line. The text is missing from the expected order because its window
  // does not exist.
  for (const std::int32_t spacing : {0, -5}) {
    SCOPED_TRACE(spacing);
    Form().Main.DiagramGridSpacing[1] = spacing;
    Form().Main.DiagramGridSpacing[2] = spacing;
    order_.clear();
    DiagramPaintRequest r = Window(100, 100);
    r.show_hot_areas = true;
    const std::vector<DisplayItem> items = Paint(r);
    EXPECT_EQ(std::ranges::count_if(items, IsLine), 0);
    EXPECT_EQ(order_, (std::vector<std::string>{"object", "button", "check box",
                                                "radio group"}));
  }
  // Bindings are looked up in run mode only, so the invalid left variable is exercised here. The
  // button falls back to its stored left of 33.
  Form().Main.ToolBar.Visible = false;
  // The two paintings above recorded places too; they are dropped so that the count covers the
  // run-mode one alone.
  places_.clear();
  Paint(Window(100, 100));
  ASSERT_EQ(places_.size(), 1u);
  EXPECT_EQ(places_[0].Left, 33);
  EXPECT_EQ(Form().ButtonList[0]->VarNo[1], beyond);
}

// A document's bad numbers survive painting in both modes and a save: the
// stored values come back as they were.
TEST_F(DiagramPaintTest, SaveAfterPaintingKeepsBadStoredValues) {
  SetEquations("x = 2\n");
  // Far beyond the variables of the single equation above, so the number is invalid both when
  // painting and after reading.
  const std::int32_t beyond = 77;
  AddOneOfEach();
  Form().TextList[0]->TextType = DiagTextType::outputvar;
  Form().TextList[0]->VarNo = beyond;
  Form().TextList[0]->WindowNo = 5;
  Form().ButtonList[0]->VarNo = {0, beyond, beyond, 0, 0};
  Form().ButtonList[0]->HoldLeft = Form().ButtonList[0]->Bounds.Left = 33;
  Form().Main.DrawGrid = true;
  Form().Main.DiagramGridSpacing[1] = 0;
  Form().Main.DiagramGridSpacing[2] = -5;
  // Both modes paint before the save, because a fallback value written into a record by either
  // would end up in the file.
  for (const bool tool_bar : {true, false}) {
    Form().Main.ToolBar.Visible = tool_bar;
    Paint(Window(120, 80));
  }
  const std::string file = (temp_.path() / "bad.KYV").string();
  ASSERT_TRUE(SaveCheckedDocument(file, false));
  // The document is emptied, and checked to be so, before reading: the values compared below can
  // then come only from the file.
  NewDocument();
  ASSERT_TRUE(Form().TextList.empty());
  ASSERT_TRUE(ReadaFile(file));
  ASSERT_EQ(Form().TextList.size(), 1u);
  EXPECT_EQ(Form().TextList[0]->VarNo, beyond);
  EXPECT_EQ(Form().TextList[0]->WindowNo, 5);
  ASSERT_EQ(Form().ButtonList.size(), 1u);
  EXPECT_EQ(Form().ButtonList[0]->VarNo[1], beyond);
  EXPECT_EQ(Form().ButtonList[0]->HoldLeft, 33);
  EXPECT_EQ(Form().Main.DiagramGridSpacing[1], 0);
  EXPECT_EQ(Form().Main.DiagramGridSpacing[2], -5);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

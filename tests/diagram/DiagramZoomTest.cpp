// DiagramZoomTest.cpp - a Diagram window scaled as a whole: fit to window,
// plain factors, Ctrl for the background and extent only, an empty extent.
#include "diagram/DiagramZoom.h"

#include <gtest/gtest.h>

#include <memory>

#include "ProgramFixture.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramGrid.h"

namespace kyv {
namespace KYV_TEST_UID {

// Scales a small diagram through ZoomWindow and reads the result back from the records it changed.
// The helpers put objects and texts into the shared diagram form state and hand back references,
// so a test fills in fields, zooms and checks places and sizes on the spot. Because that state is
// shared, a loop over cases has to reset it before building the next drawing. Further tests cover
// the dialog model that turns a choice into a percentage, and the grid settings of the main
// window.
class DiagramZoomTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  static DiagramObjectRec& Add(PlotObjecttype kind, SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = r;
    Form().ObjectList.Objects.push_back(std::move(o));
    return *Form().ObjectList.Objects.back();
  }
  static DiagramTextRec& Text(SmallRect r, std::int32_t size) {
    auto t = std::make_unique<DiagramTextRec>();
    t->theRect = r;
    t->SizeNo = size;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
};

TEST_F(DiagramZoomTest, FitToWindowMovesTheDrawingToTheOrigin) {
  // Extent -50..450 by 0..300 in a 515 x 400 client area: the factors
  // (515 - 15) / 500 = 1 and (400 - 15) / 300 = 1.28, the smaller 1; the
  // extent's left -50 then moves everything 50 right.
  DiagramWindowRec& w = Form().Main;
  w.MinMax = {-50, 0, 450, 300};
  w.Scroll = {30, 40};
  DiagramObjectRec& box = Add(PlotObjecttype::PBox, {-50, 0, 100, 80});
  DiagramObjectRec& poly = Add(PlotObjecttype::PPolyLine, {0, 10, 450, 300});
  poly.Pts = {{0, 10}, {450, 300}};
  poly.NPts = 2;
  DiagramTextRec& t = Text({20, 30, 120, 50}, 12);
  // The factor -1 asks for fit to window, so the value returned is the one worked out from the 515
  // x 400 client area and not the one passed in.
  const auto f = ZoomWindow({0, -1.0L, 515, 400, false});
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(*f, 1.0L);
  EXPECT_EQ(box.theRect, (SmallRect{0, 0, 150, 80}));
  EXPECT_EQ(poly.Pts[0].X, 50);
  EXPECT_EQ(poly.Pts[1].X, 500);
  EXPECT_EQ(t.theRect, (SmallRect{70, 30, 9999, 9999})) << "measured again";
  EXPECT_EQ(t.SizeNo, 12);
  EXPECT_EQ(w.Scroll, (PlotPoint{0, 0}));
}

TEST_F(DiagramZoomTest, FactorsScalePlacesSizesAndFonts) {
  struct Case {
    const char* name;
    Real factor;
    bool ctrl;
    SmallRect box;          // the rectangle after
    std::int32_t text_size;
    std::int32_t arrow;     // a line's arrow size, 1 to 10
    std::int32_t button_left;
    std::int32_t check_left;
    std::int32_t check_font;
    std::int32_t picture_x_ext;
  };
  // Extent's left and top (30, 20) become (60, 40) at 2 and (15, 10) at
  // 0.5. A box (40, 30)-(100, 70): at 2 (80 - 60, 60 - 40)-(200 - 60,
  // 140 - 40); at 0.5 (20 - 15, 15 - 10)-(50 - 15, 35 - 10). A text of 10
  // gives 20, or 5 held at 6; an arrow of 8 gives 16 held at 10, or 4. A
  // button at 10 gives 20 - 60 held at 0, or 5 - 15 held at 0; a check box
  // at 100 gives 140 or 35, its font 9 gives 18 or 4.5 -> 4 (half to
  // even) held at 6.
  const Case cases[] = {
      {"twice", 2.0L, false, {20, 20, 140, 100}, 20, 10, 0, 140, 18, 400},
      {"half", 0.5L, false, {5, 5, 35, 25}, 6, 4, 0, 35, 6, 100},
      {"Ctrl: background and extent only", 2.0L, true, {40, 30, 100, 70}, 10,
       8, 10, 100, 9, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset the objects and buttons of the row before would still be in the lists and
    // be scaled too. References into the form state are taken only after it.
    ResetGlobals();
    DiagramWindowRec& w = Form().Main;
    w.MinMax = {30, 20, 300, 200};
    w.OldPicture = OldDiagramPicture{};
    w.OldPicture->XExt = 200;
    DiagramObjectRec& box = Add(PlotObjecttype::PBox, {40, 30, 100, 70});
    DiagramObjectRec& line = Add(PlotObjecttype::PLine, {40, 30, 100, 70});
    line.Curvature = 8;
    DiagramTextRec& t = Text({40, 30, 9999, 9999}, 10);
    auto button = std::make_unique<TPlotButton>();
    button->Bounds = {10, 30, 50, 20, true};
    TPlotButton& b = *button;
    Form().ButtonList.push_back(std::move(button));
    auto check = std::make_unique<TmyCheckBox>();
    check->Bounds = {100, 30, 60, 20, true};
    check->FontSize = 9;
    TmyCheckBox& cb = *check;
    Form().CheckButtonList.push_back(std::move(check));
    ASSERT_EQ(ZoomWindow({0, c.factor, 800, 600, c.ctrl}), c.factor);
    EXPECT_EQ(box.theRect, c.box);
    EXPECT_EQ(t.SizeNo, c.text_size);
    EXPECT_EQ(line.Curvature, c.arrow);
    EXPECT_EQ(b.Bounds.Left, c.button_left);
    // With Ctrl the button stays at 10 and HoldLeft stays 0; when the buttons are scaled, HoldLeft
    // has to agree with the new left.
    EXPECT_EQ(b.HoldLeft, c.ctrl ? 0 : c.button_left);
    EXPECT_EQ(cb.Bounds.Left, c.check_left);
    EXPECT_EQ(cb.FontSize, c.check_font);
    EXPECT_EQ(w.OldPicture->XExt, c.picture_x_ext);
    // The extent is scaled but not moved to the origin, also with Ctrl: 30 gives 60 at 2 and 15 at
    // 0.5.
    EXPECT_EQ(w.MinMax.Left, static_cast<std::int32_t>(30 * c.factor));
  }
}

TEST_F(DiagramZoomTest, FitWithAnEmptyExtentOnlyScrollsHome) {
  DiagramWindowRec& w = Form().Main;
  // Left equals right, so the width is 0 and no factor can be worked out from it, though the
  // height is 200. The zoom answers with no value and leaves objects and extent alone, yet still
  // sets the scroll position back to 0, 0.
  w.MinMax = {100, 100, 100, 300};
  w.Scroll = {5, 6};
  DiagramObjectRec& box = Add(PlotObjecttype::PBox, {100, 100, 140, 300});
  EXPECT_FALSE(ZoomWindow({0, -1.0L, 500, 400, false}).has_value());
  EXPECT_EQ(box.theRect, (SmallRect{100, 100, 140, 300}));
  EXPECT_EQ(w.MinMax.Left, 100);
  EXPECT_EQ(w.Scroll, (PlotPoint{0, 0}));
}

TEST(ZoomDialogModelTest, ScaleFactorByTheChosenItem) {
  ZoomDialogModel fresh;
  EXPECT_EQ(fresh.ScaleFactor(), -100) << "opens on fit to window";
  struct Case {
    ZoomChoice choice;
    std::int32_t spin;
    std::int32_t percent;
  };
  // The spin value stays at 300 in the fixed choices to show that it is ignored there. An entered
  // value is held between 10 and 1000: 5 gives 10 and 5000 gives 1000.
  const Case cases[] = {{ZoomChoice::Half, 300, 50},
                        {ZoomChoice::ThreeQuarters, 300, 75},
                        {ZoomChoice::FiveQuarters, 300, 125},
                        {ZoomChoice::ThreeHalves, 300, 150},
                        {ZoomChoice::Double, 300, 200},
                        {ZoomChoice::Entered, 300, 300},
                        {ZoomChoice::Entered, 5, 10},
                        {ZoomChoice::Entered, 5000, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spin * 10 + static_cast<int>(c.choice));
    ZoomDialogModel m;
    m.choice = c.choice;
    m.spin = c.spin;
    EXPECT_EQ(m.ScaleFactor(), c.percent);
  }
  ZoomDialogModel typed;
  typed.spin = 80;
  // Moves the choice to the entered value; without this call the fresh model would still answer
  // -100 for fit to window.
  typed.SpinEntered();
  EXPECT_EQ(typed.ScaleFactor(), 80);
}

TEST_F(DiagramZoomTest, GridDialogStartsAt24And24InAqua) {
  DiagramWindowRec& w = Form().Main;
  EXPECT_TRUE(SetDrawGrid(w, true));
  EXPECT_EQ(GridDialogStart(w), (GridSettings{24, 24, 9}));
  struct Case {
    GridSettings typed;
    GridSettings kept;
  };
  // Spacings below 1 are raised to 1, so 0 and -5 both become 1. A colour of 15 is kept, but 16
  // goes to 0 and not to 15.
  const Case cases[] = {{{30, 12, 2}, {30, 12, 2}},
                        {{0, -5, 15}, {1, 1, 15}},
                        {{10, 10, 16}, {10, 10, 0}}};
  for (const Case& c : cases) {
    ApplyGridSettings(w, c.typed);
    EXPECT_EQ(GridDialogStart(w), c.kept) << "set values open again";
  }
  EXPECT_FALSE(SetDrawGrid(w, false));
  EXPECT_FALSE(w.DrawGrid);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

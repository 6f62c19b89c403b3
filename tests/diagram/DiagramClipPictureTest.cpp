// DiagramClipPictureTest.cpp - the pictures of Copy: the selection moved
// to the origin of its extent, and the whole window with or without its
// texts.
#include "diagram/DiagramClipPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramWindow.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds the two kinds of copied picture with painters that write down rectangles instead of
// drawing. What a test compares is the list of places in drawing order together with the picture's
// width and height. The painters are handed in by the test and also widen the extent of the window
// an item belongs to. They append to one shared list, so a test that makes several pictures must
// empty it in between.
class DiagramClipPictureTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Each painter notes what it drew where and, as the real ones do,
    // widens the window's extent.
    painters_.Object = [this](PlotCanvas&, DiagramObjectRec& o) {
      drawn_.push_back("object " + Place(o.theRect));
      // The first point is added to the entry just pushed, so a polyline whose rectangle moved
      // without its points would show up in the text.
      if (!o.Pts.empty())
        drawn_.back() += " from " + std::to_string(o.Pts[0].X) + "," +
                         std::to_string(o.Pts[0].Y);
      SetMinMaxRect(DiagramWindowOf(o.WindowNo), SmallRectToRect(o.theRect), false);
    };
    // Both painters capture the fixture itself, so they may be called only while it lives.
    painters_.Text = [this](PlotCanvas&, DiagramTextRec& t) {
      drawn_.push_back("text " + Place(t.theRect));
      SetMinMaxRect(DiagramWindowOf(t.WindowNo), SmallRectToRect(t.theRect), false);
    };
  }
  static std::string Place(const SmallRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
           std::to_string(r.Right) + "," + std::to_string(r.Bottom);
  }
  static std::unique_ptr<DiagramObjectRec> Object(PlotObjecttype kind, SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = r;
    o->Selected = true;
    return o;
  }
  static std::unique_ptr<DiagramTextRec> Text(SmallRect r, std::int32_t window_no = 0) {
    auto t = std::make_unique<DiagramTextRec>();
    t->theText = "t";
    t->theRect = r;
    t->WindowNo = window_no;
    return t;
  }
  FixedWidthPlotTextMetrics metrics_;
  DiagramPainters painters_;
  std::vector<std::string> drawn_;
};

// Each drawn item is shifted by the extent's left and top, here 100 and 40: the box at
// 100,50,150,90 lands at 0,10,50,50 and the text at 110,40,170,56 lands at 10,0,70,16. Texts come
// after objects.
TEST_F(DiagramClipPictureTest, SelectionStartsAtItsExtent) {
  DiagramClipItems clip;
  clip.Objects.push_back(Object(PlotObjecttype::PBox, {100, 50, 150, 90}));
  auto poly = Object(PlotObjecttype::PPolyLine, {120, 70, 200, 160});
  poly->Pts = {{120, 70}, {200, 160}};
  poly->NPts = 2;
  clip.Objects.push_back(std::move(poly));
  clip.Objects.push_back(Object(PlotObjecttype::PGroup, {0, 0, 900, 900}));
  clip.Items.push_back(Text({110, 40, 170, 56}));
  // Extent: left min(100, 120, 110) = 100, top min(50, 70, 40) = 40,
  // right 200, bottom 160; a group draws nothing and adds no extent.
  clip.Objects.back()->theRect = {100, 40, 100, 40};
  const DiagramPicture p = SelectionPicture(clip, painters_, metrics_);
  // The size is the extent's own, with no margin added: 200 - 100 wide and 160 - 40 high.
  EXPECT_EQ(p.Width, 100);
  EXPECT_EQ(p.Height, 120);
  EXPECT_EQ(drawn_, (std::vector<std::string>{"object 0,10,50,50",
                                              "object 20,30,100,120 from 20,30",
                                              "text 10,0,70,16"}));
  // The copies on the clipboard keep their places.
  EXPECT_EQ(clip.Objects[0]->theRect, (SmallRect{100, 50, 150, 90}));
  EXPECT_EQ(clip.Objects[1]->Pts[0], (PlotPoint{120, 70}));

  DiagramClipItems buttons_only;
  // A button adds nothing to the extent, so a selection of buttons alone gives a picture of width
  // 0.
  buttons_only.Buttons.emplace_back();
  EXPECT_EQ(SelectionPicture(buttons_only, painters_, metrics_).Width, 0);
}

TEST_F(DiagramClipPictureTest, WholeWindowWithoutTextsWhileCtrlIsHeld) {
  DiagramFormRec& form = DiagramFormState();
  auto line = Object(PlotObjecttype::PLine, {10, 10, 60, 40});
  // Left unselected to show that the whole window is drawn whatever the selection.
  line->Selected = false;
  form.ObjectList.Objects.push_back(std::move(line));
  form.TextList.push_back(Text({30, 70, 90, 86}));
  // Were this text counted, the width would be 400 + 20 = 420 instead of 110.
  form.TextList.push_back(Text({300, 300, 400, 320}, 2));  // another window's
  struct Case {
    bool ctrl;
    std::vector<std::string> drawn;
    std::int32_t width, height;  // the far edges + 20
  };
  const Case cases[] = {
      {false, {"object 10,10,60,40", "text 30,70,90,86"}, 110, 106},
      {true, {"object 10,10,60,40"}, 80, 60},
  };
  // The run without texts comes second on purpose of the check: painters only widen the extent, so
  // 60 + 20 = 80 and 40 + 20 = 60 come out only if the first picture's wider extent is not carried
  // over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ctrl);
    drawn_.clear();
    const DiagramPicture p =
        WholeWindowPicture(0, {400, 300}, painters_, c.ctrl, metrics_);
    EXPECT_EQ(drawn_, c.drawn);
    EXPECT_EQ(p.Width, c.width);
    EXPECT_EQ(p.Height, c.height);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

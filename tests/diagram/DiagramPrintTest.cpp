// DiagramPrintTest.cpp - a Diagram window laid out on the print job's
// page: the scale and centring of small and large blocks, the lines a
// block takes and the page it ends, a button's caption beside its glyph,
// and run-mode places of objects and check boxes. Expected values are
// worked by hand from the letter page at 600 dpi (5100 x 6600 pixels,
// half-inch margins): s = 600 / 96 = 6.25.
#include "diagram/DiagramPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "RecordingPrintFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "plots/output/PlotPrint.h"

namespace kyv {
namespace KYV_TEST_UID {

DiagramPage Letter() {
  DiagramPage p;
  p.Dpi = 600;
  p.PageWidth = 5100;
  p.PageHeight = 6600;
  p.LeftMargin = 300;
  p.RightMargin = 300;
  p.LineHeight = 62;
  p.LinesPerPage = 100;
  return p;
}

TEST(DiagramPrintPlaceTest, ScaleFitAndCentring) {
  struct Case {
    const char* what;
    Rect32 extent;
    Real scale;
    int x0;
    Point32 corner;  // page point of the extent's bottom right, top 200
  };
  const Case cases[] = {
      // 400 * 6.25 = 2500 wide: (5100 - 2500) / 2 = 1300 from the left.
      {"small prints at 600/96", {0, 0, 400, 300}, 6.25L, 1300, {3800, 2075}},
      // 1440 * 6.25 / 4500 = 2: halved, it spans the margins exactly.
      {"wide shrinks to the margins", {0, 0, 1440, 100}, 3.125L, 300,
       {4800, 512}},
      // 1176 * 6.25 / (6600 - 720) = 1.25: s = 5, 5880 high.
      {"tall shrinks to the page less 1.2 in", {0, 0, 200, 1176}, 5.0L, 2050,
       {3050, 6080}},
      // 401 * 6.25 = 2506.25 rounds to 2506; m = 40 * 6.25 = 250.
      {"top below the origin", {0, 40, 401, 300}, 6.25L, 1297, {3803, 1825}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DiagramPrintPlace p = PlaceDiagramOnPage(c.extent, {}, Letter(), 200);
    EXPECT_EQ(p.DrawScale, c.scale);
    EXPECT_EQ(p.X0, c.x0);
    EXPECT_EQ(p.PagePoint({c.extent.Right, c.extent.Bottom}), c.corner);
    // The block's top left is at the block's top, centred across.
    const Point32 tl = p.PagePoint({c.extent.Left, c.extent.Top});
    EXPECT_EQ(tl.Y, 200);
    EXPECT_LE(std::abs((tl.X - 0) - (5100 - c.corner.X)), 1);
  }
  // Lines: round(300 * 6.25) = 1875 div 62 = 30, and 3 more.
  const DiagramPrintPlace small =
      PlaceDiagramOnPage({0, 0, 400, 300}, {}, Letter(), 200);
  EXPECT_EQ(DiagramPrintLines(small, 62), 33);
}

class DiagramPrintTest : public RecordingPrintTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  static std::int32_t Var(const char* name, Real value) {
    AddVariable(*G().MainBlock, name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableAt(*G().MainBlock, n)->Value = value;
    return n;
  }
  static DiagramObjectRec& AddRectangle(SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    o->theRect = r;
    Form().ObjectList.Objects.push_back(std::move(o));
    return *Form().ObjectList.Objects.back();
  }
  std::vector<DisplayItem> Draw(const DiagramPrintPlace& place,
                                DiagramPrintOptions options = {}) {
    return DrawDiagramForPrint(metrics_, 0, place, options);
  }

  FixedWidthPlotTextMetrics metrics_;
};

TEST_F(DiagramPrintTest, AButtonCaptionIsCentredRightOfItsGlyph) {
  auto b = std::make_unique<TPlotButton>();
  b->HoldLeft = 10;
  b->HoldTop = 10;
  b->Bounds = {10, 10, 100, 30, true};
  b->Caption = "Go";
  b->GlyphBytes = {1, 2, 3};
  Form().ButtonList.push_back(std::move(b));
  Form().Main.ToolBar.Visible = true;  // development mode
  const DiagramPrintPlace place =
      PlaceDiagramOnPage({0, 0, 110, 40}, {}, Letter(), 200);
  // 110 * 6.25 = 687.5 rounds to the even 688: x0 = (5100 - 688) / 2.
  ASSERT_EQ(place.X0, 2206);
  DiagramPrintOptions options;
  options.glyph_size = [](const TPlotButton&) { return Point32{20, 20}; };
  const std::vector<DisplayItem> items = Draw(place, options);
  const auto caption = std::ranges::find_if(
      items, [](const DisplayItem& i) { return i.Text == "Go"; });
  ASSERT_NE(caption, items.end());
  // l = 62 + 2206, t = 62 + 200, w = 625, h = round(187.5) = 188, glyph
  // g = 125; font 81 px: caption 2 * 40 = 80 wide, 81 + 20 = 101 high.
  // x = l + g + (w - g - 80) div 2, y = t + (h - 101) div 2.
  EXPECT_EQ(caption->Box.Left, 2268 + 125 + 210);
  EXPECT_EQ(caption->Box.Top, 262 + 43);
  EXPECT_EQ(caption->FontPx, 81);
  const auto glyph = std::ranges::find_if(items, [](const DisplayItem& i) {
    return i.Kind == DisplayItemKind::Picture;
  });
  ASSERT_NE(glyph, items.end());
  EXPECT_EQ(glyph->Box, (Rect32{2268, 262, 2268 + 125, 262 + 125}));
  const auto face = std::ranges::find_if(items, [](const DisplayItem& i) {
    return i.Kind == DisplayItemKind::RoundRect;
  });
  ASSERT_NE(face, items.end());
  EXPECT_EQ(face->Box, (Rect32{2268, 262, 2268 + 625, 262 + 188}));
  EXPECT_EQ(face->Corner, (Point32{31, 31}));  // round(31.25)
}

TEST_F(DiagramPrintTest, RunModePrintsObjectsAndCheckBoxesAtTheirVariables) {
  const std::int32_t x = Var("x", 50);
  const std::int32_t y = Var("y", 20);
  DiagramObjectRec& o = AddRectangle({0, 0, 40, 30});
  o.VarNo[1] = x;
  o.VarNo[2] = y;
  auto box = std::make_unique<TmyCheckBox>();
  box->Bounds = {0, 0, 60, 20, true};
  box->VarNo[1] = y;
  box->VarNo[2] = x;
  Form().CheckButtonList.push_back(std::move(box));
  // Run mode: the tool bar is hidden.
  Form().Main.ToolBar.Visible = false;
  const Rect32 extent = MeasureDiagramForPrint(0, metrics_);
  // Measured at the check box's variable place (20, 50) to (80, 70).
  EXPECT_EQ(extent, (Rect32{0, 0, 80, 70}));
  const DiagramPrintPlace place = PlaceDiagramOnPage(extent, {}, Letter(), 100);
  const std::vector<DisplayItem> items = Draw(place);
  // The rectangle from (50, 20): (312 + x0, 125 + 100); 40 x 30 more.
  const Point32 at = place.PagePoint({50, 20});
  EXPECT_EQ(at, (Point32{312 + place.X0, 225}));
  const auto rect = std::ranges::find_if(items, [&](const DisplayItem& i) {
    return i.Kind == DisplayItemKind::RoundRect;
  });
  ASSERT_NE(rect, items.end());
  EXPECT_EQ(rect->Box, (Rect32{at.X, at.Y, at.X + 250, at.Y + 187}));
  // The check box's mark is stretched from its variable place (20, 50).
  const Point32 mark = place.PagePoint({20, 50});
  const bool mark_found = std::ranges::any_of(items, [&](const DisplayItem& i) {
    return i.Kind == DisplayItemKind::Polygon && !i.Points.empty() &&
           i.Points[0].X == mark.X && i.Points[0].Y >= mark.Y;
  });
  EXPECT_TRUE(mark_found);
  // The records keep their own places.
  EXPECT_EQ(o.theRect.Left, 0);
  EXPECT_EQ(o.theRect.Right, 40);
}

class CountingPainter : public PlotPagePainter {
 public:
  void Paint(std::span<const DisplayItem> items) override {
    painted += static_cast<int>(items.size());
  }
  int painted = 0;
};

TEST_F(DiagramPrintTest, ATallBlockEndsThePageOnlyWhenOthersFollow) {
  struct Case {
    const char* what;
    SmallRect rect;
    bool just_printing;
    bool new_page;
  };
  const Case cases[] = {
      {"short block moves the line below it", {0, 0, 100, 100}, false, false},
      {"tall block followed by others ends the page", {0, 0, 100, 3000},
       false, true},
      {"tall block printed alone keeps the line", {0, 0, 100, 3000}, true,
       false},
  };
  // Lines of round(1.2 * (100 + 2)) = 122 pixels, 6600 / 122 = 54 a page:
  // a block shrunk to 6600 - 720 = 5880 pixels takes 5880 div 122 + 3 = 51
  // lines, more than 54 - 8.
  device_.Metrics = {100, 2, 25};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form().ObjectList.Objects.clear();
    AddRectangle(c.rect);
    CountingPainter painter;
    DiagramPrintResult result;
    int line_before = 0;
    int line_after = 0;
    int page_after = 0;
    PrintJob().Printing = true;
    ASSERT_TRUE(RunPrintJob("t", 1, [&] {
      line_before = PrintJob().PrintLine;
      result = PrintDiagramWindow(PrintJob(), 0, c.just_printing, metrics_,
                                  painter, {});
      line_after = PrintJob().PrintLine;
      page_after = PrintJob().PageNumber;
    }));
    PrintJob().Printing = false;
    EXPECT_GT(painter.painted, 0);
    EXPECT_EQ(result.NewPage, c.new_page);
    EXPECT_EQ(PrintJob().LinesPerPage, 54);
    if (c.new_page) {
      EXPECT_EQ(result.Lines, 51);
      EXPECT_EQ(page_after, 2);
    } else if (c.just_printing) {
      // One line down, the block over the rest of the page.
      EXPECT_EQ(result.Lines, 51);
      EXPECT_EQ(line_after, line_before + 1);
      EXPECT_EQ(page_after, 1);
    } else {
      // 100 * 6.25 = 625 div 122 = 5, and 3.
      EXPECT_EQ(result.Lines, 8);
      EXPECT_EQ(line_after, line_before + 1 + 8);
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// PlotPictureTest.cpp - plot pictures without a device: the scale of each
// PlotCopyRes code, the picture's size from the window's part it shows,
// what a copy puts on the clipboard, the records given back byte for byte
// after every picture and print, and a plot printed on the recording
// device: the part printed, the scale's limit, the description's lines.
#include "plots/output/PlotPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "PlotDrawing.h"
#include "RecordingPrintFixture.h"
#include "core/model/Globals.h"
#include "files/PlotRecords.h"
#include "plots/model/PlotList.h"
#include "plots/output/PlotPrint.h"
#include "plots/output/PlotThumbnails.h"

namespace kyv {
namespace KYV_TEST_UID {

// A plot with a curve, a text, a box beyond the frame and a polyline.
MultiplePlotRec PictureFixture() {
  MultiplePlotRec plot = TestPlot(100, 50, 600, 450);
  SetPoints(AddLine(plot, 0, 10, 0, 100), {0, 5, 10}, {0, 25, 100});
  auto text = std::make_unique<PlotTextRec>();
  text->theText = text->theText80 = "T_in";
  text->theRect = {300, 60, kUnmeasuredExtent, kUnmeasuredExtent};
  text->SizeNo = 12;
  plot.PlotTextList.push_back(std::move(text));
  auto box = std::make_unique<PlotObjectRec>();
  box->ObjectType = PlotObjecttype::PBox;
  box->LineNo = 1;
  box->theRect = {650, 5, 700, 60};
  plot.PlotObjectList.push_back(std::move(box));
  auto poly = std::make_unique<PlotObjectRec>();
  poly->ObjectType = PlotObjecttype::PPolyLine;
  poly->LineNo = 1;
  poly->Pts.assign(kPolyLinePoints, {});
  poly->Pts[0] = {150, 100};
  poly->Pts[1] = {200, 300};
  poly->Pts[2] = {250, 120};
  poly->NPts = 3;
  poly->theRect = {150, 100, 250, 300};
  plot.PlotObjectList.push_back(std::move(poly));
  return plot;
}

// Every record of the plot as the document codec writes it.
std::vector<std::uint8_t> Encoded(const MultiplePlotRec& plot) {
  std::vector<std::uint8_t> out = EncodePlotWInfoRec(plot.PlotWInfo);
  const auto add = [&out](const std::vector<std::uint8_t>& b) {
    out.insert(out.end(), b.begin(), b.end());
  };
  for (const std::int32_t v : {plot.H0, plot.HMax, plot.V0, plot.VMax})
    add({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
  for (const auto& l : plot.PlotInfoList) add(EncodePlotInfoRec(*l));
  for (const auto& t : plot.PlotTextList) add(EncodePlotTextRec(*t));
  for (const auto& o : plot.PlotObjectList) {
    add(EncodePlotObjectRec(*o));
    add(EncodePolyLinePoints(o->Pts));
  }
  return out;
}

// The plot as the screen leaves it: texts measured, lines settled.
void DrawOnScreen(MultiplePlotRec& plot) {
  const FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  PlotDrawWindow window;
  (void)DisplayPlot(plot, canvas, out, window);
}

TEST(PlotPicture, ScaleOfEachCodeAt96Ppi) {
  struct Case {
    int code;
    Real svg;
    Real png;
  };
  // 600, 300 and 1200 dots per inch over a 96 ppi screen.
  const Case cases[] = {{0, 6.25L, 3.125L}, {1, 1.0L, 1.0L},
                        {2, 3.125L, 3.125L}, {3, 6.25L, 6.25L},
                        {4, 12.5L, 12.5L},  {7, 6.25L, 3.125L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(PlotPictureScale(c.code, 96, PlotPictureKind::Vector), c.svg);
    EXPECT_EQ(PlotPictureScale(c.code, 96, PlotPictureKind::Pixels), c.png);
  }
  EXPECT_EQ(PlotPictureScale(2, 120, PlotPictureKind::Pixels), 2.5L);
}

TEST(PlotPicture, SizeIsExtentTimesScale) {
  const FixedWidthPlotTextMetrics metrics;
  const FormatInfoRec format;
  // The frame (100, 50)-(600, 450) with 25 or 40 pixels around it for its
  // scales, widened to the box at (650, 5)-(700, 60).
  struct Case {
    PlotPictureKind kind;
    Rect32 extent;
  };
  const Case cases[] = {{PlotPictureKind::Vector, {75, 5, 700, 475}},
                        {PlotPictureKind::Pixels, {60, 5, 700, 490}}};
  for (const Case& c : cases) {
    for (const int code : {0, 1, 2, 3, 4, 7}) {
      SCOPED_TRACE(code);
      MultiplePlotRec plot = PictureFixture();
      PlotPictureRequest request;
      request.Kind = c.kind;
      request.Scale = PlotPictureScale(code, 96, c.kind);
      const DrawnPlotPicture p = DrawPlotPicture(plot, metrics, format, request);
      // All that is drawn, with a little room, may widen it further.
      EXPECT_LE(p.Extent.Left, c.extent.Left);
      EXPECT_LE(p.Extent.Top, c.extent.Top);
      EXPECT_GE(p.Extent.Right, c.extent.Right);
      EXPECT_GE(p.Extent.Bottom, c.extent.Bottom);
      EXPECT_LE(p.Extent.Right, c.extent.Right + 4);
      const Real w = p.Extent.Right - p.Extent.Left;
      const Real h = p.Extent.Bottom - p.Extent.Top;
      EXPECT_EQ(p.Width, std::nearbyint(w * request.Scale));
      EXPECT_EQ(p.Height, std::nearbyint(h * request.Scale));
      // Drawn from the picture's corner: nothing left of or above it.
      for (const DisplayItem& item : p.Items)
        for (const Point32& pt : item.Points) {
          EXPECT_GE(pt.X, -1);
          EXPECT_GE(pt.Y, -1);
        }
    }
  }
  // A width in pixels keeps the aspect.
  MultiplePlotRec plot = PictureFixture();
  PlotPictureRequest request;
  request.Kind = PlotPictureKind::Pixels;
  request.Width = 1300;
  const DrawnPlotPicture p = DrawPlotPicture(plot, metrics, format, request);
  EXPECT_EQ(p.Width, 1300);
  const Real s = 1300.0L / (p.Extent.Right - p.Extent.Left);
  EXPECT_EQ(p.Height, std::nearbyint((p.Extent.Bottom - p.Extent.Top) * s));
}

TEST(PlotPicture, RecordsEncodeAsBeforeAfterEveryPicture) {
  const FixedWidthPlotTextMetrics metrics;
  const FormatInfoRec format;
  MultiplePlotRec plot = PictureFixture();
  plot.PlotTextList.front()->Selected = true;
  DrawOnScreen(plot);
  const std::vector<std::uint8_t> before = Encoded(plot);
  for (const PlotPictureKind kind :
       {PlotPictureKind::Vector, PlotPictureKind::Pixels}) {
    for (const std::int32_t width : {0, 3000}) {
      PlotPictureRequest request;
      request.Kind = kind;
      request.Scale = PlotPictureScale(4, 96, kind);
      request.Width = width;
      (void)DrawPlotPicture(plot, metrics, format, request);
      EXPECT_EQ(Encoded(plot), before);
    }
  }
}

TEST(PlotPicture, CopyPlans) {
  struct Case {
    const char* name;
    bool tool_bar;
    int selected;
    bool diagram;
    bool is3d;
    int doBitmapPlotCopy;
    bool items, svg, png;
  };
  const Case cases[] = {
      {"metafile only", false, 0, false, false, 0, false, true, false},
      {"bitmap only", false, 0, false, false, 1, false, false, true},
      {"both", false, 0, false, false, 2, false, true, true},
      {"3-D gives the bitmap alone", false, 0, false, true, 0, false, false,
       true},
      {"selected items", true, 2, false, false, 2, true, false, false},
      {"items with the tool bar hidden", false, 1, false, false, 2, false,
       false, false},
      {"diagram takes the picture", true, 1, true, false, 1, false, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlotCopyPlan p = PlanPlotCopy(c.tool_bar, c.selected, c.diagram,
                                        c.is3d, c.doBitmapPlotCopy);
    EXPECT_EQ(p.Items, c.items);
    EXPECT_EQ(p.Svg, c.svg);
    EXPECT_EQ(p.Png, c.png);
  }
}

TEST(PlotPicture, CommentCarriesNoFolder) {
  EXPECT_EQ(PlotPictureComment("9.944", "/home/someone/work/pump.KYV",
                               "2026-12-17T10:00:00"),
            "KYV|V9.944|pump.KYV|2026-12-17T10:00:00|");
  EXPECT_EQ(PlotPictureComment("9.944", "C:\\plots\\fan.kyv", "d"),
            "KYV|V9.944|fan.kyv|d|");
}

class PlotPrintTest : public RecordingPrintTest {
 protected:
  void SetUp() override {
    RecordingPrintTest::SetUp();
    PrintJob().Printing = true;
    ASSERT_TRUE(BeginPrintJob("plot", 1));
  }
  void TearDown() override {
    EndPrintJob(false);
    RecordingPrintTest::TearDown();
  }

  // Texts the job printed on its pages.
  std::vector<std::string> Printed() const {
    std::vector<std::string> texts;
    for (const RecordedPage& page : device_.Pages)
      for (const RecordedText& t : page.Texts) texts.push_back(t.Text);
    return texts;
  }

  FixedWidthPlotTextMetrics metrics_;
  JobPlotPainter painter_;
};

TEST_F(PlotPrintTest, PartWidenedByTextsOnTheScreenScaleLimited) {
  MultiplePlotRec plot = PictureFixture();
  // One text right of and below the frame within a 1000 x 800 screen, one
  // beyond its width.
  auto near = std::make_unique<PlotTextRec>(*plot.PlotTextList.front());
  near->theRect = {610, 470, kUnmeasuredExtent, kUnmeasuredExtent};
  auto far = std::make_unique<PlotTextRec>(*plot.PlotTextList.front());
  far->theRect = {1100, 100, kUnmeasuredExtent, kUnmeasuredExtent};
  plot.PlotTextList.push_back(std::move(near));
  plot.PlotTextList.push_back(std::move(far));
  plot.PlotObjectList.clear();
  DrawOnScreen(plot);
  const SmallRect measured = plot.PlotTextList[1]->theRect;
  ASSERT_GT(measured.Right, 600);
  ASSERT_GT(measured.Bottom, 450);
  const std::vector<std::uint8_t> before = Encoded(plot);
  PlotFormRec& form = PlotFormState();
  form.XDotsInInch = 96;
  const PlotPrintResult r = PrintPlot(plot, form, PrintJob(), metrics_,
                                      painter_, FormatInfoRec{}, 1000, 800);
  EXPECT_EQ(r.PlotMinMax, (Rect32{100, 50, measured.Right, measured.Bottom}));
  // The page's 4200 pixels between the margins over the part's width
  // would be more than the limit of 0.95 x 600 / 96.
  EXPECT_EQ(r.Scale, 0.95L * 600.0L / 96.0L);
  EXPECT_EQ(Encoded(plot), before);
  const std::vector<std::string> texts = Printed();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "100"), texts.end());
}

TEST_F(PlotPrintTest, LongDescriptionOnAtMostThreeLines) {
  MultiplePlotRec plot = PictureFixture();
  std::string description;
  for (int i = 0; description.size() < 200; ++i)
    description += "word" + std::to_string(i) + (i % 3 == 0 ? "+" : " ");
  description.resize(200);
  plot.PlotWInfo.Description = description;
  plot.PlotWInfo.PrintDescription = true;
  // 40 pixels a character: 8000 pixels, wider than the 5100 of the page.
  constexpr int kCharWidth = 40;
  device_.Metrics.AveCharWidth = kCharWidth;
  PlotFormRec& form = PlotFormState();
  const PlotPrintResult r = PrintPlot(plot, form, PrintJob(), metrics_,
                                      painter_, FormatInfoRec{}, 1920, 1080);
  ASSERT_GE(r.DescriptionLines.size(), 2u);
  ASSERT_LE(r.DescriptionLines.size(), 3u);
  std::string joined;
  for (const std::string& line : r.DescriptionLines) {
    // Within the page less three margins.
    EXPECT_LE(static_cast<int>(line.size()) * kCharWidth,
              5100 - 3 * kRecordedMargin);
    joined += line;
  }
  EXPECT_EQ(joined, description);
  const std::vector<std::string> texts = Printed();
  EXPECT_NE(std::find(texts.begin(), texts.end(), r.DescriptionLines[0]),
            texts.end());
  // The picture starts below the description and a blank line.
  EXPECT_GE(r.Top, static_cast<int>(r.DescriptionLines.size() + 1) *
                       kRecordedLine);
}

TEST(PlotThumbnails, GridColumnsAndRows) {
  // Cells of 250 pixels at a pitch of 252.
  EXPECT_EQ(ThumbnailColumns(800, 250, 1), 1);
  EXPECT_EQ(ThumbnailRows(1, 1), 1);
  EXPECT_EQ(ThumbnailColumns(800, 250, 7), 3);
  EXPECT_EQ(ThumbnailRows(7, 3), 3);
  EXPECT_EQ(ThumbnailColumns(100, 250, 7), 1);
}

TEST(PlotThumbnails, PlacementInACell) {
  struct Case {
    const char* name;
    int w, h;
    int decode_w, decode_h;
    bool resample;
    int width, height;
  };
  const Case cases[] = {
      {"640 x 480 decoded whole", 640, 480, 640, 480, true, 248, 186},
      {"2000 x 1600 at a quarter", 2000, 1600, 500, 400, true, 248, 198},
      {"small one unscaled", 100, 60, 100, 60, false, 100, 60},
      {"tall one", 300, 900, 300, 900, true, 82, 248},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ThumbnailPlacement p = PlaceThumbnail(c.w, c.h, 248, 248);
    EXPECT_EQ(p.DecodeWidth, c.decode_w);
    EXPECT_EQ(p.DecodeHeight, c.decode_h);
    EXPECT_EQ(p.Resample, c.resample);
    EXPECT_EQ(p.Width, c.width);
    EXPECT_EQ(p.Height, c.height);
    EXPECT_EQ(p.Left, (248 - c.width) / 2);
    EXPECT_EQ(p.Top, (248 - c.height) / 2);
  }
  EXPECT_EQ(ThumbnailReduction(4000, 4000, 248, 248), 8);
  EXPECT_EQ(ThumbnailReduction(600, 600, 248, 248), 2);
}

TEST(PlotThumbnails, BilinearResampling) {
  // Source columns 0 and 1 of 40 and 200 in every channel and row.
  PixelBuffer b;
  b.Width = 2;
  b.Height = 2;
  b.Bytes = {40, 40, 40, 200, 200, 200, 40, 40, 40, 200, 200, 200};
  ResampleBitmap(b, 4, 4);
  ASSERT_EQ(b.Width, 4);
  ASSERT_EQ(b.Height, 4);
  // Column x reads x / 4 of the way: 40, 80, 120, and column 3
  // 0.25 x 40 + 0.75 x 200 = 160.
  const int want[] = {40, 80, 120, 160};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(b.Pixel(x, y)[k], want[x]) << x << "," << y;

  // One pixel wide: its column in every destination column.
  PixelBuffer narrow;
  narrow.Width = 1;
  narrow.Height = 2;
  narrow.Bytes = {10, 20, 30, 110, 120, 130};
  ResampleBitmap(narrow, 3, 2);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(narrow.Pixel(x, 0)[0], 10);
    EXPECT_EQ(narrow.Pixel(x, 0)[2], 30);
  }
  // Row 1 at 1 / ys = 1 / 2 of the way from row 0 to row 1.
  EXPECT_EQ(narrow.Pixel(1, 1)[0], 60);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

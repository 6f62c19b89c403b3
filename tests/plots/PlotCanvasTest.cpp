// PlotCanvasTest.cpp - the recording canvas: pen, brush and raster
// operation recorded once and only before the drawing that uses them,
// strokes that go on from where the last ended joined into one, and a
// list taken away leaving a canvas that records its state anew.
#include "plots/render/PlotCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr RGBColour kRed{255, 0, 0};
constexpr RGBColour kGreen{0, 128, 0};

std::vector<DisplayItemKind> Kinds(const std::vector<DisplayItem>& items) {
  std::vector<DisplayItemKind> kinds;
  for (const DisplayItem& item : items) kinds.push_back(item.Kind);
  return kinds;
}

using K = DisplayItemKind;

TEST(PlotCanvas, StateIsRecordedBeforeTheDrawingThatUsesIt) {
  FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  // Changes nothing draws with leave no item.
  canvas.SetPen({kGreen, 3, DisplayPenStyle::Dash});
  canvas.SetPen({kRed, 2, DisplayPenStyle::Solid});
  EXPECT_TRUE(canvas.Items().empty());

  canvas.Ellipse({0, 0, 10, 10});
  // A stroke needs no brush: a new one waits for the next filled shape.
  canvas.SetBrush({kGreen, DisplayBrushStyle::Cross});
  canvas.MoveTo({0, 0});
  canvas.LineTo({5, 5});
  canvas.SetMaskMode(true);
  const std::array<Point32, 3> triangle{{{0, 0}, {4, 0}, {0, 4}}};
  canvas.Polygon(triangle);
  EXPECT_EQ(Kinds(canvas.Items()),
            (std::vector<K>{K::Pen, K::Brush, K::Ellipse, K::Polyline,
                            K::Brush, K::RasterOp, K::Polygon}));
  const auto& items = canvas.Items();
  EXPECT_EQ(items[0].Colour, kRed);
  EXPECT_EQ(items[0].PenWidth, 2);
  EXPECT_EQ(items[4].BrushStyle, DisplayBrushStyle::Cross);
  EXPECT_TRUE(items[5].Mask);

  // A taken list leaves a canvas that records its state again.
  const std::vector<DisplayItem> taken = canvas.TakeItems();
  EXPECT_EQ(taken.size(), 7u);
  canvas.Ellipse({0, 0, 4, 4});
  EXPECT_EQ(Kinds(canvas.Items()),
            (std::vector<K>{K::Pen, K::Brush, K::RasterOp, K::Ellipse}));
}

TEST(PlotCanvas, StrokesThatGoOnJoin) {
  FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  canvas.MoveTo({0, 0});
  canvas.LineTo({3, 0});
  canvas.LineTo({3, 3});
  canvas.LineTo({3, 3});  // nowhere: nothing painted
  canvas.MoveTo({3, 3});
  canvas.LineTo({6, 3});
  canvas.MoveTo({10, 10});  // a gap starts a new stroke
  canvas.LineTo({12, 10});
  canvas.SetPen({kRed, 1, DisplayPenStyle::Solid});  // so does a new pen
  canvas.LineTo({14, 10});
  const auto& items = canvas.Items();
  ASSERT_EQ(Kinds(items), (std::vector<K>{K::Pen, K::Brush, K::Polyline,
                                          K::Polyline, K::Pen, K::Polyline}));
  EXPECT_EQ(items[2].Points,
            (std::vector<Point32>{{0, 0}, {3, 0}, {3, 3}, {6, 3}}));
  EXPECT_EQ(items[3].Points, (std::vector<Point32>{{10, 10}, {12, 10}}));
  EXPECT_EQ(items[5].Points, (std::vector<Point32>{{12, 10}, {14, 10}}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

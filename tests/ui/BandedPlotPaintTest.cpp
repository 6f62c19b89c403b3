// BandedPlotPaintTest.cpp - colour bands painted into an image: the
// triangles of neighbouring cells and bands leave no seam, so every pixel
// inside the frame holds a band's colour, never the white behind them or
// a blend of two bands.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

#include "FixedWidthPlotTextMetrics.h"
#include "plots/model/PlotRecs.h"
#include "plots/model/XYZRecords.h"
#include "plots/render/ContourPlot.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/ui/PlotPainter.h"

namespace kyv {
namespace KYV_TEST_UID {

// z = x + 0.37 y on 20 x 20 cells over 0..10 x 0..10, levels 0 to 14 by
// 1: every band boundary crosses the cells' diagonals at a slant.
MultiplePlotRec SlantedBands() {
  MultiplePlotRec plot;
  plot.H0 = 40;
  plot.VMax = 20;
  plot.HMax = 340;
  plot.V0 = 260;
  plot.PlotWInfo.PlotClipRect = RectToSmallRect({40, 20, 340, 260});
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotNo = 1;
  line->XScale = 1;
  line->YScale = 1;
  line->PlotType = PlotTypeInd::BandedPlot;
  line->MinV = {0, 0, 0};
  line->MaxV = {0, 10, 10};
  line->LineNo = 1;
  constexpr int kCells = 20;
  line->NPts = (kCells + 1) * (kCells + 1) + kBandFirstZ;
  line->XYData[1].assign(static_cast<std::size_t>(line->NPts), 0.0L);
  line->XYData[2].assign(static_cast<std::size_t>(line->NPts), 0.0L);
  const auto set = [&line](XYZArray a, std::int64_t e, Real v) {
    *XYZEntryPtr(*line, a, e) = v;
  };
  set(XYZArray::X, kBandCellsX, kCells);
  set(XYZArray::X, kBandLastX, 10);
  set(XYZArray::Y, kBandCellsY, kCells);
  set(XYZArray::Y, kBandLastY, 10);
  for (int i = 0; i <= kCells; ++i)
    for (int j = 0; j <= kCells; ++j)
      set(XYZArray::X, BandNodeEntry(i, j, kCells),
          10.0L * i / kCells + 0.37L * 10.0L * j / kCells);
  set(XYZArray::Y, kBandHighLevel, 14);
  set(XYZArray::Y, kBandLevelStep, 1);
  set(XYZArray::Y, kBandColourScheme, 1);
  set(XYZArray::Y, kBandArrows, -5);
  plot.PlotInfoList.push_back(std::move(line));
  return plot;
}

TEST(BandedPlotPaint, BandsLeaveNoSeam) {
  MultiplePlotRec plot = SlantedBands();
  const FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  PlotDrawWindow window;
  (void)DisplayPlot(plot, canvas, out, window);
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PlotPainter(painter, true).Replay(canvas.Items());
  painter.end();
  std::set<std::tuple<int, int, int>> bands;
  for (int b = 0; b <= 15; ++b) {
    const RGBColour c = BandColour(b, 14, 1, out);
    bands.insert({c.Red, c.Green, c.Blue});
  }
  int others = 0;
  // Inside the frame's lines.
  for (int y = 22; y < 258; ++y) {
    for (int x = 42; x < 338; ++x) {
      const QRgb p = image.pixel(x, y);
      if (!bands.count({qRed(p), qGreen(p), qBlue(p)})) ++others;
    }
  }
  EXPECT_EQ(others, 0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

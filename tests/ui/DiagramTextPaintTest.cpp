// DiagramTextPaintTest.cpp - an input item of the Diagram window drawn
// into an image in Qt: its value field is framed 3 pixels outside the
// value, in black.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "diagram/DiagramTextItem.h"
#include "plots/render/PlotCanvas.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {
namespace KYV_TEST_UID {

using DiagramTextPaintTest = ProgramTest;

static bool Dark(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 100;
}

TEST_F(DiagramTextPaintTest, InputShowsItsValueFrame) {
  QImage image(240, 90, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QtPlotTextMetrics metrics(&image);
  PlotCanvas canvas(metrics);
  DiagramTextRec input;
  input.TextType = DiagTextType::inputvar;
  input.theText = "42";
  input.SizeNo = 14;
  input.theRect = RectToSmallRect({60, 30, kUnsizedItem, kUnsizedItem});
  const TextItemDrawn drawn = DrawTextItem(canvas, DiagramTextTarget{}, input);
  ASSERT_TRUE(drawn.drawn);
  {
    QPainter painter(&image);
    PlotPainter(painter, /*raster_target=*/true).Replay(canvas.Items());
  }
  const int w = metrics.TextWidth("42", 0, 14, 0);
  const int h = metrics.TextHeight("Hg", 0, 14, 0);
  ASSERT_GT(w, 5);
  // The field (60, 30) .. (60 + w, 30 + h) grown by 3 on every side.
  const int left = 57;
  const int top = 27;
  const int right = 60 + w + 3;
  const int bottom = 30 + h + 3;
  const int mid_y = (top + bottom) / 2;
  const int mid_x = (left + right) / 2;
  const auto dark_near = [&image](int x, int y, bool across) {
    for (int d = -1; d <= 1; ++d)
      if (Dark(image, across ? x + d : x, across ? y : y + d)) return true;
    return false;
  };
  EXPECT_TRUE(dark_near(left, mid_y, true));
  EXPECT_TRUE(dark_near(right, mid_y, true));
  EXPECT_TRUE(dark_near(mid_x, top, false));
  EXPECT_TRUE(dark_near(mid_x, bottom, false));
  // White outside the frame and between it and the value.
  EXPECT_FALSE(Dark(image, left - 4, mid_y));
  EXPECT_FALSE(Dark(image, right + 4, mid_y));
  EXPECT_FALSE(Dark(image, 59, top + 2));
  // The value itself is drawn inside.
  int ink = 0;
  for (int y = 31; y < 30 + h; ++y)
    for (int x = 61; x < 60 + w; ++x) ink += Dark(image, x, y) ? 1 : 0;
  EXPECT_GT(ink, 5);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// FormattedCanvasTest.cpp - typeset equations through the shared painter:
// every kind of display item drawn into an image, the Qt measurements of
// the typeset face, and compiled equations typeset and painted whole (set
// KYV_TYPESET_PNG to a file name to keep the picture).
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/ui/DisplayPainter.h"
#include "typeset/FormattedDrawing.h"
#include "typeset/FormattedLayout.h"
#include "typeset/ui/QtTypesetMetrics.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks typeset output by its pixels: display items go through PaintDisplayItems onto a white
// image, and the tests ask where ink or blue turns up. One test paints hand-made items and another
// only compares text measurements. The fixture compiles equation text, typesets it statement by
// statement and paints the collected items as one picture. It works on the state behind G(), so
// the text must be compiled before anything is typeset.
constexpr QRgb kWhitePixel = 0xFFFFFFFF;

// Any pixel that is not pure white counts, faint antialiased edges included. A rectangle wholly
// outside the image gives false.
bool InkIn(const QImage& image, const QRect& r) {
  const QRect c = r.intersected(image.rect());
  for (int y = c.top(); y <= c.bottom(); ++y)
    for (int x = c.left(); x <= c.right(); ++x)
      if (image.pixel(x, y) != kWhitePixel) return true;
  return false;
}

bool BlueIn(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c(image.pixel(x, y));
      // Wants nearly solid blue: a pixel half blended with white, about (127, 127, 255), fails on
      // red and green.
      if (c.blue() > 150 && c.red() < 100 && c.green() < 100) return true;
    }
  return false;
}

QImage Paint(const std::vector<DisplayItem>& items, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintDisplayItems(painter, items, QtTextMetrics(1, 0, 96));
  // The painter has to finish with the image before it is returned.
  painter.end();
  return image;
}

TEST(FormattedCanvas, PaintsEveryKindOfItem) {
  struct Case {
    const char* name;
    DisplayItemKind kind;
    Rect32 box;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"typeset text", DisplayItemKind::Text, {10, 10, 60, 30}, "Hg"},
      {"line", DisplayItemKind::Line, {70, 20, 110, 20}, ""},
      {"frame", DisplayItemKind::Frame, {120, 10, 150, 30}, ""},
      {"fill", DisplayItemKind::Fill, {160, 10, 190, 30}, ""},
      {"dot", DisplayItemKind::Dot, {210, 20, 3, 0}, ""},
      {"left half ellipse", DisplayItemKind::LeftHalfEllipse,
       {10, 50, 30, 90}, ""},
      {"right half ellipse", DisplayItemKind::RightHalfEllipse,
       {60, 50, 80, 90}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayItem item;
    item.Kind = c.kind;
    item.Box = c.box;
    item.Text = c.text;
    item.FontPx = c.text.empty() ? 0 : 16;
    const QImage image = Paint({item}, 240, 100);
    // A dot is placed by its centre: 205 to 215 by 15 to 25 surrounds (210, 20). Other boxes are
    // two inclusive corners grown by one pixel, so the line gives 69 to 111 by 19 to 21.
    const QRect where = c.kind == DisplayItemKind::Dot
                            ? QRect(205, 15, 11, 11)
                            : QRect(QPoint(c.box.Left, c.box.Top),
                                    QPoint(c.box.Right, c.box.Bottom))
                                  .normalized()
                                  .adjusted(-1, -1, 1, 1);
    EXPECT_TRUE(InkIn(image, where));
    // Nothing lands outside the item's own place.
    QImage outside = image;
    // Painting detaches this copy from the shared pixels, so image keeps its ink. The line, for
    // one, is wiped from x = 67 to 113.
    QPainter wipe(&outside);
    wipe.fillRect(where.adjusted(-2, -2, 2, 2), Qt::white);
    wipe.end();
    EXPECT_FALSE(InkIn(outside, outside.rect()));
  }
  // Halves: the left one inks its left side only, the right one its right.
  DisplayItem left;
  left.Kind = DisplayItemKind::LeftHalfEllipse;
  left.Box = {100, 10, 140, 90};
  const QImage l = Paint({left}, 240, 100);
  EXPECT_TRUE(InkIn(l, QRect(100, 10, 10, 80)));
  // The box's middle is x = 120. The strips start a few pixels away from it, so an outline ending
  // near the middle fails neither half.
  EXPECT_FALSE(InkIn(l, QRect(125, 10, 16, 80)));
  left.Kind = DisplayItemKind::RightHalfEllipse;
  const QImage r = Paint({left}, 240, 100);
  EXPECT_FALSE(InkIn(r, QRect(100, 10, 16, 80)));
  EXPECT_TRUE(InkIn(r, QRect(130, 10, 11, 80)));
}

TEST(FormattedCanvas, TypesetFaceMeasuresAsItDraws) {
  const QtTypesetMetrics metrics;
  // Larger sizes are wider and higher; the smallest and largest sizes
  // bound what is asked.
  EXPECT_GT(metrics.TextWidth("Hg", 20, kItemStylePlain),
            metrics.TextWidth("Hg", 10, kItemStylePlain));
  EXPECT_GT(metrics.TextHeight(20, kItemStylePlain),
            metrics.TextHeight(10, kItemStylePlain));
  // Holds only if a size below the smallest is measured as the smallest.
  EXPECT_EQ(metrics.TextHeight(2, kItemStylePlain),
            metrics.TextHeight(kSmallestFontSize, kItemStylePlain));
  EXPECT_EQ(metrics.TextWidth("", 13, kItemStylePlain), 0);
  // Symbol bytes are measured as the Greek letters they show.
  EXPECT_GT(metrics.TextWidth("p", 16, kItemStyleGreek), 0);
}

class FormattedPictureTest : public ProgramTest {
 protected:
  // The first `wanted` shown statements of `text`, typeset one below the
  // other and painted `width` wide; `shown` counts them.
  QImage PaintStatements(const std::string& text, int wanted, int width,
                         int& shown) {
    G().FormatInfo.ShowSubscripts = true;
    SetEquations(text);
    G().LastErrorReport.Text.clear();
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    // A fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_FALSE(HasError()) << ErrorNumber();
    EXPECT_EQ(G().LastErrorReport.Text, "");
    G().CurrentBlock = G().MainBlock;
    const QtTypesetMetrics metrics;
    FormattedTypesetter ts(metrics);
    ts.SetupFonts(14, 7);
    std::vector<DisplayItem> items;
    FormattedDrawing draw(metrics, items);
    // Copied after SetupFonts, so that the drawing uses the sizes of the layout.
    draw.FontSize = ts.FontSize;
    draw.FontHeight = ts.FontHeight;
    int top = 20;
    shown = 0;
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e && shown < wanted;
         e = e->NextEqn) {
      SItemChain c = ts.doFormatEqn(e, 0, 0);
      EXPECT_FALSE(HasError()) << ErrorNumber() << " " << e->PEqn;
      // A statement without a chain takes no room and does not count towards wanted.
      if (!c) continue;
      ++shown;
      // A negative Box.Top reaches above the origin. With top = 20, Top = -12 and Bottom = 8,
      // above is 12, the origin goes to 32, and the next statement starts at 20 + 12 + 8 + 24 =
      // 64.
      const int above = -std::min(0, c->Box.Top);
      int parens = 0;
      draw.DrawFormattedEqn(c.get(), 10, nullptr, parens, top + above);
      top += above + c->Box.Bottom + 24;
    }
    // The gap after the last statement becomes the bottom margin.
    return Paint(items, width, top);
  }
};

TEST_F(FormattedPictureTest, CompiledEquationsPaintWhole) {
  int shown = 0;
  const QImage image = PaintStatements(
      "y = a/b/c\n"
      "z_1 = (a/b + c)^2 - x_dot*DELTAT\n"
      "w = 2.5E7 * g# + T_1_2 + pi\n"
      "v = sqrt(a^2 + b^2) + abs(c - d)\n"
      "u = ((a/b + c)*d + e)*f\n",
      5, 700, shown);
  EXPECT_EQ(shown, 5);
  EXPECT_TRUE(BlueIn(image));  // the units of g#
  if (const char* keep = std::getenv("KYV_TYPESET_PNG")) image.save(keep);
}

TEST_F(FormattedPictureTest, CallsPaintWhole) {
  int shown = 0;
  // The eight assignments at the end are compiled with the calls, but the loop stops once five
  // statements are shown.
  const QImage image = PaintStatements(
      "h = Enthalpy(Water, T=300, P=100) + Density(Water, T=300, P=100)\n"
      "g = GAMMA_(x) + CHI_SQUARE(x, k) + sin(x)^2\n"
      "y = CONVERT(kJ, J) * MIN(a, b, c)\n"
      "s = SUM(v[i]^2, i=1, 3) + PRODUCT(v[i], i=1, 3)\n"
      "w = INTEGRAL(2*t, t, 0, 1) + IF(a, b, c, a, b)\n"
      "x = 2\nk = 3\na = 1\nb = 2\nc = 3\nv[1] = 4\nv[2] = 5\nv[3] = 6\n",
      5, 900, shown);
  EXPECT_EQ(shown, 5);
  EXPECT_TRUE(InkIn(image, image.rect()));
  // Has its own variable, so both tests' pictures can be kept side by side.
  if (const char* keep = std::getenv("KYV_TYPESET_CALLS_PNG")) image.save(keep);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

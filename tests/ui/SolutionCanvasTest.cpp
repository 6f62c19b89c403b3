// SolutionCanvasTest.cpp - the Solution window's painting: display lists
// drawn into images (fills, frames, inversion, text at the top of its
// line, the clip), the fonts measured for the layout, a solved document
// painted whole, and the clipboard data with its picture.
#include "solution/ui/SolutionPicture.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "core/model/Globals.h"
#include "solution/SolutionText.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the Solution window's painting by reading pixels back from images. Hand-made display
// items go through Paint, and single points or whole bands of rows are compared with the white
// ground. The document tests instead solve real equations in LayOut, which also records the last
// line and the line height that the picture's height is worked out from. The PNG and SVG are then
// made from that same display with the same metrics, so the items' positions hold for the picture
// too.
constexpr QRgb kWhite = 0xFFFFFFFF;
// QRgb is laid out as AARRGGBB, and pixel() reports alpha FF for a Format_RGB32 image, so both
// constants need the FF to compare equal.
constexpr QRgb kBlackPixel = 0xFF000000;
constexpr RGBColour kTeal{0, 128, 128};
constexpr RGBColour kOrange{255, 128, 0};
constexpr RGBColour kBlack{0, 0, 0};
constexpr int kImageWidth = 200;
constexpr int kImageHeight = 120;

// Screen font 1 (the picture's) at the default size, on a 96 ppi screen.
QtTextMetrics TestMetrics() { return QtTextMetrics(1, 0, 96); }

// What the four numbers mean depends on the kind: corners for Fill, Frame and Invert, the two end
// points for Line, and for Dot the centre followed by the radius, so {150, 50, 3, 0} is a dot of
// radius 3 at (150, 50).
DisplayItem Box(DisplayItemKind kind, Rect32 box, RGBColour colour) {
  DisplayItem item;
  item.Kind = kind;
  item.Box = box;
  item.Colour = colour;
  return item;
}

// The box has no extent; x and y give the left end and the top of the line, not the baseline.
DisplayItem Text(int x, int y, std::string text, int slot = kSlotNormal) {
  DisplayItem item;
  item.Kind = DisplayItemKind::Text;
  item.Box = {x, y, x, y};
  item.Text = std::move(text);
  item.Slot = slot;
  item.Colour = kBlack;
  return item;
}

// The default null rectangle stands for no clip, so the whole list is painted. The painter is
// ended before the image is returned, as an image should not be handed on while a painter is still
// active on it.
QImage Paint(const SolutionDisplay& d, const QRect& clip = QRect()) {
  QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintDisplayItems(painter, d.Items, TestMetrics(), clip);
  painter.end();
  return image;
}

// Whether some pixel of rows [top, bottom) is not white.
bool InkInRows(const QImage& image, int top, int bottom) {
  // The band is cut to the image, so rows 100 to 130 of a 120-row image are read as 100 to 119,
  // and a band wholly outside counts as having no ink.
  for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhite) return true;
  return false;
}

TEST(SolutionCanvas, BoxesLandWhereTheListPutsThem) {
  SolutionDisplay d;
  // The items are painted in list order, and the orange pair depends on it: Invert works on the
  // pixels already there, turning (255, 128, 0) into (0, 127, 255). Over bare white the same item
  // gives black.
  d.Items = {
      Box(DisplayItemKind::Fill, {10, 10, 30, 20}, kTeal),
      // A filled entry, then selected: the inversion of its colour.
      Box(DisplayItemKind::Fill, {40, 10, 60, 20}, kOrange),
      Box(DisplayItemKind::Invert, {40, 10, 60, 20}, kBlack),
      Box(DisplayItemKind::Invert, {70, 10, 90, 20}, kBlack),
      Box(DisplayItemKind::Frame, {100, 10, 120, 20}, kTeal),
      Box(DisplayItemKind::Line, {10, 40, 60, 40}, kOrange),
      Box(DisplayItemKind::Dot, {150, 50, 3, 0}, kTeal),
  };
  const QImage image = Paint(d);
  // The points sit on both sides of each edge. The box {10, 10, 30, 20} covers columns 10 to 29
  // and rows 10 to 19, so (29, 19) is filled while (30, 15) and (20, 20) stay white. The line from
  // 10 to 60 likewise stops at 59.
  struct Probe {
    const char* name;
    int x, y;
    QRgb expected;
  };
  // Rectangles hold their left and top edges, not their right and bottom.
  const Probe probes[] = {
      {"fill inside", 20, 15, qRgb(0, 128, 128)},
      {"fill left top corner", 10, 10, qRgb(0, 128, 128)},
      {"fill last column", 29, 19, qRgb(0, 128, 128)},
      {"fill right edge left out", 30, 15, kWhite},
      {"fill bottom edge left out", 20, 20, kWhite},
      {"inverted orange", 50, 15, qRgb(0, 127, 255)},
      {"inverted white", 80, 15, kBlackPixel},
      {"inversion right edge left out", 90, 15, kWhite},
      {"frame left side", 100, 15, qRgb(0, 128, 128)},
      {"frame right side", 119, 15, qRgb(0, 128, 128)},
      {"frame bottom side", 110, 19, qRgb(0, 128, 128)},
      {"frame inside empty", 110, 15, kWhite},
      {"frame right edge left out", 120, 15, kWhite},
      {"line", 30, 40, qRgb(255, 128, 0)},
      {"line end point left out", 60, 40, kWhite},
      {"dot centre", 150, 50, qRgb(0, 128, 128)},
      {"dot within radius", 152, 50, qRgb(0, 128, 128)},
      {"outside the dot", 155, 50, kWhite},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(image.pixel(p.x, p.y), p.expected)
        << std::hex << image.pixel(p.x, p.y);
  }
}

TEST(SolutionCanvas, TextHangsFromTheTopOfItsLine) {
  const QtTextMetrics metrics = TestMetrics();
  constexpr int kTop = 40;
  struct TextCase {
    const char* name;
    const char* text;
    int slot;
  };
  const TextCase cases[] = {
      {"normal", "Hg = 12.5 [kPa]", kSlotNormal},
      {"bold", "Unit Settings: SI C kPa kJ", kSlotBold},
      {"small", "Hg2", kSlotSmall},
      {"Symbol", "abW", kSlotSymbol},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    SolutionDisplay d;
    d.Items = {Text(5, kTop, c.text, c.slot)};
    const QImage image = Paint(d);
    // Three bands pin the text down. Ink above kTop would mean that y was taken for the baseline,
    // no ink in the upper half of the line that the text hangs too low, and ink below a full line
    // height that it runs into the next line. The small slot is held to the same line height as
    // the others.
    EXPECT_FALSE(InkInRows(image, 0, kTop));
    EXPECT_TRUE(InkInRows(image, kTop, kTop + metrics.LineHeight() / 2));
    EXPECT_FALSE(InkInRows(image, kTop + metrics.LineHeight(), kImageHeight));
  }
}

TEST(SolutionCanvas, ClipLeavesOutItemsAwayFromIt) {
  SolutionDisplay d;
  d.Items = {
      Box(DisplayItemKind::Fill, {10, 10, 30, 20}, kTeal),
      Box(DisplayItemKind::Fill, {10, 80, 30, 90}, kTeal),
      Text(40, 80, "far below"),
  };
  // The clip covers rows 0 to 29. The first fill lies inside it and must still appear; the other
  // two items start at row 80.
  const QImage image = Paint(d, QRect(0, 0, kImageWidth, 30));
  EXPECT_EQ(image.pixel(20, 15), qRgb(0, 128, 128));
  EXPECT_FALSE(InkInRows(image, 30, kImageHeight));
}

TEST(SolutionCanvas, FontsMeasureTheirSlots) {
  const QtTextMetrics metrics = TestMetrics();
  const int one = metrics.TextWidth("x", kSlotNormal);
  const int three = metrics.TextWidth("xxx", kSlotNormal);
  EXPECT_GT(one, 0);
  // Twice rather than three times one character, which leaves room for rounding in the measured
  // widths.
  EXPECT_GT(three, 2 * one);
  EXPECT_EQ(metrics.TextWidth("", kSlotNormal), 0);
  for (const char* text : {"Pressure = 101.3", "WWW", "iii"}) {
    SCOPED_TRACE(text);
    // Bold may be as wide as normal, since some faces keep the same advance for both, but small
    // text has to be strictly narrower.
    EXPECT_GE(metrics.TextWidth(text, kSlotBold),
              metrics.TextWidth(text, kSlotNormal));
    EXPECT_LT(metrics.TextWidth(text, kSlotSmall),
              metrics.TextWidth(text, kSlotNormal));
  }
  // The line holds the characters with room to spare.
  EXPECT_GT(metrics.LineHeight(), metrics.Font(kSlotNormal).pixelSize());
  EXPECT_GT(metrics.CharWidth(), 0);
  // 8 points against 24 points (size numbers 1 and 6).
  const QtTextMetrics small(1, 1, 96);
  // The point sizes stand at 3 to 1; asking for more than 2 to 1 allows for the rounding to whole
  // pixels.
  const QtTextMetrics large(1, 6, 96);
  EXPECT_GT(large.LineHeight(), 2 * small.LineHeight());
  EXPECT_GT(large.CharWidth(), 2 * small.CharWidth());
}

// The slot decides how a byte is read. In the Symbol slots "a" becomes alpha and "W" capital
// omega, while in the other slots bytes are taken as Windows-1252, so "a" stays "a" and B1 becomes
// the plus-minus sign. Digits come out the same either way.
TEST(SolutionCanvas, SlotTextMapsSymbolLettersAndCp1252) {
  struct SlotCase {
    const char* name;
    std::string text;
    int slot;
    QString expected;
  };
  const SlotCase cases[] = {
      {"plus-minus of 1252", "\xB1", kSlotNormal, QStringLiteral(u"\u00B1")},
      {"middle dot of units", "kg\xB7m", kSlotNormal,
       QStringLiteral(u"kg\u00B7m")},
      {"Greek letters", "abW", kSlotSymbol,
       QStringLiteral(u"\u03B1\u03B2\u03A9")},
      {"small Symbol", "m", kSlotSmallSymbol, QStringLiteral(u"\u03BC")},
      {"bold Symbol", "G", kSlotBoldSymbol, QStringLiteral(u"\u0393")},
      {"angle sign", "\xD0", kSlotSymbol, QStringLiteral(u"\u2220")},
      {"digits stay", "2", kSlotSymbol, QStringLiteral(u"2")},
      {"letters outside Symbol slots", "a", kSlotItalic, QStringLiteral(u"a")},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QtTextMetrics::SlotText(c.text, c.slot), c.expected);
  }
}

// Typeset equations draw bold Greek (GAMMA, CHI_SQUARE) in a bold face, and
// plain Greek plain.
TEST(SolutionCanvas, TypesetFontIsBoldForBoldSlots) {
  struct FontCase {
    int slot;
    bool bold;
  };
  const FontCase cases[] = {{kSlotNormal, false},
                            {kSlotBold, true},
                            {kSlotSymbol, false},
                            {kSlotBoldSymbol, true}};
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(TypesetFont(16, c.slot, false).bold(), c.bold);
  }
}

TEST(SolutionCanvas, PictureSizeAndFont) {
  // (last line + 1) x line height + 4, at most the client height.
  EXPECT_EQ(SolutionPictureHeight(9, 19, 500), 194);
  // (99 + 1) x 19 + 4 = 1904 is cut to the client height of 500. A last line of -1 means no lines
  // at all and leaves just the 4 pixels.
  EXPECT_EQ(SolutionPictureHeight(99, 19, 500), 500);
  EXPECT_EQ(SolutionPictureHeight(-1, 19, 500), 4);
  // Font number 0 is replaced by 1 for the picture; the other number tried passes through
  // unchanged.
  EXPECT_EQ(PictureFontNo(0), 1);
  EXPECT_EQ(PictureFontNo(3), 3);
}

// Keeps the metrics and line height that a layout and its picture must share. LayOut has to run
// first, because line_height_ is 0 until then and the picture's height would come out wrong.
class SolutionCanvasDocumentTest : public ProgramTest {
 protected:
  // Solves `equations` and lays out the Main tab for the clipboard.
  SolutionDisplay LayOut(const std::string& equations, int& last_line) {
    SetEquations(equations);
    (void)RunSolveCommand(CalcWindowsRec{});
    PlainLineCounter lines;
    SolutionLayout layout(metrics_, lines);
    SolutionLayoutInputs in;
    // The layout takes its width in characters. The integer division rounds down, so with
    // characters 7 pixels wide 500 / 7 gives 71, or 497 pixels, and the columns stay within the
    // picture.
    in.Width = kWidth / metrics_.CharWidth();
    const SolutionDisplay d = layout.DisplaySolution(in);
    // Read after DisplaySolution, since the layout moves this counter on as it places lines.
    last_line = lines.Line();
    line_height_ = layout.LineHeight();
    return d;
  }

  static constexpr int kWidth = 500;
  static constexpr int kClipTopMargin = 5;
  // The same font, size and resolution as TestMetrics, but with the clip flag set, because these
  // tests lay out the copy and not the screen.
  QtTextMetrics metrics_ = [] {
    QtTextMetrics m(1, 0, 96);
    m.SetToClip(true);
    return m;
  }();
  int line_height_ = 0;
};

TEST_F(SolutionCanvasDocumentTest, SolvedDocumentFitsThePicture) {
  int last_line = 0;
  const SolutionDisplay d = LayOut(
      "Pressure = 101.325 [kPa]\nT_1 = 25 [C]\nalpha = 2 * Pressure\n"
      "x = alpha / T_1\nOmega_total = x + 1\n",
      last_line);
  ASSERT_TRUE(d.Drawn);
  // The limit of 2000 is far above what a few short equations need, so the height follows from the
  // line count and is not cut.
  const int height = SolutionPictureHeight(last_line, line_height_, 2000);
  // The copy's line 0 lies 5 pixels down.
  EXPECT_EQ(d.SolnTopMargin, kClipTopMargin);
  int texts = 0;
  for (const DisplayItem& item : d.Items) {
    SCOPED_TRACE(item.Text);
    EXPECT_GE(item.Box.Left, 0);
    EXPECT_GE(item.Box.Top, 0);
    // A Dot keeps its radius in Right, so the larger of Left and Right is taken: for {150, 50, 3,
    // 0} that is 150, not 3.
    if (item.Kind != DisplayItemKind::Text) {
      EXPECT_LE(std::max(item.Box.Left, item.Box.Right), kWidth);
      continue;
    }
    ++texts;
    // The right end and the bottom of a text are worked out from the font of its slot, not taken
    // from its box.
    const QFontMetrics& fm = metrics_.Metrics(item.Slot);
    EXPECT_LE(item.Box.Left + metrics_.TextWidth(item.Text, item.Slot), kWidth);
    EXPECT_LE(item.Box.Top + fm.ascent() + fm.descent(), height);
  }
  EXPECT_GE(texts, 5 * 3);  // name, value and units of each variable

  const QByteArray png = SolutionPicturePng(d, metrics_, kWidth, height);
  QImage image;
  ASSERT_TRUE(image.loadFromData(png, "PNG"));
  EXPECT_EQ(image.size(), QSize(kWidth, height));
  // Ink on every line of the layout, on a white ground.
  EXPECT_EQ(image.pixel(kWidth - 1, height - 1), kWhite);
  for (const DisplayItem& item : d.Items) {
    if (item.Kind != DisplayItemKind::Text) continue;
    SCOPED_TRACE(item.Text);
    // The check goes by line, not by item: InkInRows looks across the full width, so texts on the
    // same line share their ink.
    EXPECT_TRUE(InkInRows(image, item.Box.Top, item.Box.Top + line_height_));
  }
}

TEST_F(SolutionCanvasDocumentTest, ClipboardCarriesTextAndPicture) {
  int last_line = 0;
  const SolutionDisplay d =
      LayOut("Flowrate = 2.5 [kg/s]\nHead = Flowrate * 4\n", last_line);
  const int height = SolutionPictureHeight(last_line, line_height_, 2000);
  const QByteArray png = SolutionPicturePng(d, metrics_, kWidth, height);
  const QByteArray svg = SolutionPictureSvg(d, metrics_, kWidth, height);
  // The copy text with an uncertainty's sign, as the "Uncertainty Results"
  // tab writes it.
  const std::string text = SolutionCopyText() +
                           "Head=10\xB1"
                           "0.5 [kg/s]\r\n";

  // The plus-minus byte above ends its own literal because a hex escape takes in as many hex
  // digits as follow; written together, "\xB10" would be read as one number. The data object turns
  // the byte into U+00B1, as checked below.
  const std::unique_ptr<QMimeData> data = SolutionMimeData(text, png, svg);
  EXPECT_TRUE(data->hasText());
  EXPECT_TRUE(data->hasFormat("image/png"));
  EXPECT_TRUE(data->hasFormat("image/svg+xml"));
  const QString plain = data->text();
  EXPECT_TRUE(plain.startsWith(QStringLiteral("Variables in Main\r\n")));
  EXPECT_TRUE(plain.contains(QStringLiteral("Flowrate=2.5 [kg/s]\r\n")));
  EXPECT_TRUE(plain.contains(QStringLiteral(u"Head=10\u00B10.5")));

  QImage image;
  EXPECT_TRUE(image.loadFromData(data->data("image/png"), "PNG"));

  // The SVG is well-formed, described as the Solution window, and holds
  // the variable's name as text.
  QXmlStreamReader xml(data->data("image/svg+xml"));
  QString all_text, description;
  // atEnd() is also true after a parse error, so the loop ends on malformed input too, and
  // hasError() afterwards tells the two apart. readElementText() reads on to the closing tag of
  // desc, which keeps the description out of all_text.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("desc"))
      description = xml.readElementText();
    else if (xml.isCharacters())
      all_text += xml.text();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(description, QStringLiteral("Solution window"));
  EXPECT_TRUE(all_text.contains(QStringLiteral("Flowrate")))
      << all_text.toStdString();

  // The copy made with Ctrl carries the same text, decoded the same way, but offers no picture
  // format.
  const std::unique_ptr<QMimeData> ctrl = SolutionTextMimeData(text);
  EXPECT_EQ(ctrl->text(), plain);
  EXPECT_FALSE(ctrl->hasImage());
  EXPECT_FALSE(ctrl->hasFormat("image/png"));
  EXPECT_FALSE(ctrl->hasFormat("image/svg+xml"));
}

TEST_F(SolutionCanvasDocumentTest, FontsFollowTheSolutionFontSetting) {
  // A reference into the program's settings, so each assignment below acts on the next metrics
  // built and not on those already made.
  FormatInfoRec& f = G().FormatInfo;
  f.SFontNo = 0;
  f.SFontSizeNo = 1;  // 8 points
  const QtTextMetrics small = QtTextMetrics::ForSolutionFont();
  f.SFontSizeNo = 6;  // 24 points
  const QtTextMetrics large = QtTextMetrics::ForSolutionFont();
  // Made while the size number is still 6, which is why its line height is compared with that of
  // the large font.
  const QtTextMetrics picture = QtTextMetrics::ForPicture();
  EXPECT_GT(large.LineHeight(), 2 * small.LineHeight());
  EXPECT_FALSE(large.ToClip());
  EXPECT_TRUE(picture.ToClip());
  EXPECT_EQ(picture.LineHeight(), large.LineHeight());
  // The setting itself is left as it was.
  EXPECT_EQ(f.SFontNo, 0);
}

TEST(SolutionCanvas, NoPictureOfNoSize) {
  const SolutionDisplay d;
  const QtTextMetrics metrics = TestMetrics();
  // One side of zero is enough for no picture, and negative sizes are treated alike; both writers
  // then return an empty array.
  for (const QSize size : {QSize(0, 10), QSize(10, 0), QSize(-5, -5)}) {
    SCOPED_TRACE(size.width());
    EXPECT_TRUE(
        SolutionPicturePng(d, metrics, size.width(), size.height()).isEmpty());
    EXPECT_TRUE(
        SolutionPictureSvg(d, metrics, size.width(), size.height()).isEmpty());
  }
  // A copy without a picture offers the text alone.
  const std::unique_ptr<QMimeData> data = SolutionMimeData("x=1\r\n", {}, {});
  EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
}

}  // namespace
}  // namespace kyv

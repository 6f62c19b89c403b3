// PlotPainterTest.cpp - a plot's display list replayed with QPainter: one
// fixed list of every kind of item but text, made by the plot primitives,
// drawn into an image that must match the reviewed picture
// tests/plots/data/primitives.png, and into an SVG file that must hold a
// path per stroked item in the item's colour; plot text measured in Qt.
#include "plots/ui/PlotPainter.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "core/text/ui/SymbolText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPictures.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/ui/PlotSvg.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// Replays may differ by rounding of blended pixels, never by more.
constexpr int kChannelTolerance = 1;
// Font numbers and style bits as documents store them (FontNumbers.h, whose
// names clash with the editor's in this suite's batches).
constexpr int kSymbolFont = 8;
constexpr int kBoldStyle = 1;

// An 8 x 8 picture in four coloured quarters, as PNG bytes.
std::vector<std::uint8_t> QuarterPicture() {
  QImage image(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      image.setPixel(x, y, x < 4 ? (y < 4 ? 0xFFFF0000 : 0xFF00FF00)
                                 : (y < 4 ? 0xFF0000FF : 0xFFFFFF00));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

void StyledLine(PlotCanvas& canvas, const PlotOutputContext& out, int style,
                Point32 from, Point32 to) {
  SetLineStyle(canvas, out, style, style);
  if (canvas.Pen().Style == DisplayPenStyle::Solid) {
    canvas.MoveTo(from);
    canvas.LineTo(to);
    return;
  }
  DottedLineState state;
  DrawDottedLine(canvas, out, from, to, state);
}

void ArrowHead(PlotCanvas& canvas, ArrowHeadType type, Point32 from,
               Point32 tip) {
  const ArrowHeadShape head = ArrowHeadGeometry(from, tip, 3, 1.0L);
  const RGBColour colour = canvas.Pen().Colour;
  canvas.MoveTo(from);
  canvas.LineTo(tip);
  canvas.SetBrush({type == ArrowHeadType::Open ? RGBColour{255, 255, 255}
                                               : colour,
                   DisplayBrushStyle::Solid});
  switch (type) {
    case ArrowHeadType::Filled:
    case ArrowHeadType::Open: {
      const std::array<Point32, 3> p{head.Tip, head.A, head.B};
      canvas.Polygon(p);
      return;
    }
    case ArrowHeadType::Simple:
      canvas.Ellipse({head.Tip.X - head.Half, head.Tip.Y - head.Half,
                      head.Tip.X + head.Half, head.Tip.Y + head.Half});
      return;
    case ArrowHeadType::Stick: {
      const std::array<Point32, 4> p{head.Tip, head.A, head.M, head.B};
      canvas.Polygon(p);
      return;
    }
    case ArrowHeadType::none: return;
  }
}

// Symbols 0-21 and 99, line styles 1-8 at scales 1 and 2, six hatches,
// four arrow heads, a rounded rectangle, a Bezier curve, a picture, a mask
// and a clip ellipse.
std::vector<DisplayItem> PrimitivesList() {
  FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  for (int i = 0; i <= 22; ++i) {
    const int symbol = i == 22 ? kPlotSymbolMarker : i;
    const int x = 12 + 16 * i;
    DrawPlotSymbol(canvas, out, x, 20, symbol, 1 + i % 15, 10, 0,
                   {x - 6, 14, x + 6, 26}, 0);
  }
  for (int style = 1; style <= 8; ++style) {
    const int y = 45 + 10 * style;
    out.PlotScale = 1.0L;
    StyledLine(canvas, out, style, {10, y}, {190, y});
    out.PlotScale = 2.0L;
    StyledLine(canvas, out, style, {210, y}, {390, y + 8});
  }
  out.PlotScale = 1.0L;
  PenNormal(canvas);
  const DisplayBrushStyle hatches[] = {
      DisplayBrushStyle::Horizontal, DisplayBrushStyle::Vertical,
      DisplayBrushStyle::FDiagonal,  DisplayBrushStyle::BDiagonal,
      DisplayBrushStyle::Cross,      DisplayBrushStyle::DiagCross};
  for (int i = 0; i < 6; ++i) {
    const int x = 10 + 40 * i;
    canvas.SetBrush({ColorNoToColor(i + 1), hatches[i]});
    const std::array<Point32, 4> box{
        {{x, 145}, {x + 32, 145}, {x + 32, 185}, {x, 185}}};
    canvas.Polygon(box);
  }
  // A yellow mask over two hatches keeps only their red and green parts.
  canvas.SetMaskMode(true);
  canvas.SetPen({RGBColour{255, 255, 0}, 1, DisplayPenStyle::Solid});
  canvas.SetBrush({RGBColour{255, 255, 0}, DisplayBrushStyle::Solid});
  const std::array<Point32, 4> mask{
      {{30, 160}, {110, 160}, {110, 175}, {30, 175}}};
  canvas.Polygon(mask);
  PenNormal(canvas);
  const ArrowHeadType heads[] = {ArrowHeadType::Filled, ArrowHeadType::Open,
                                 ArrowHeadType::Simple, ArrowHeadType::Stick};
  for (int i = 0; i < 4; ++i) {
    canvas.SetPen({ColorNoToColor(12 - i), 1, DisplayPenStyle::Solid});
    ArrowHead(canvas, heads[i], {10 + 40 * i, 245}, {40 + 40 * i, 205});
  }
  canvas.SetPen({ColorNoToColor(13), 2, DisplayPenStyle::Solid});
  canvas.SetBrush({ColorNoToColor(14), DisplayBrushStyle::Solid});
  canvas.RoundRect({170, 200, 240, 245}, {16, 12});
  const std::array<Point32, 4> bezier{
      {{10, 290}, {60, 250}, {110, 300}, {160, 260}}};
  canvas.PolyBezier(bezier);
  const auto picture = QuarterPicture();
  canvas.DrawPicture({180, 255, 212, 287}, picture);
  canvas.ClipToEllipse({260, 140, 390, 290});
  canvas.SetPen({ColorNoToColor(2), 3, DisplayPenStyle::Solid});
  canvas.SetBrush({ColorNoToColor(1), DisplayBrushStyle::DiagCross});
  const std::array<Point32, 4> clipped{
      {{240, 130}, {395, 130}, {395, 295}, {240, 295}}};
  canvas.Polygon(clipped);
  for (int x = 250; x < 400; x += 20) {
    canvas.MoveTo({x, 140});
    canvas.LineTo({x + 60, 290});
  }
  canvas.ClipOff();
  canvas.SetPen({RGBColour{0, 0, 0}, 0, DisplayPenStyle::Solid});
  canvas.MoveTo({0, 299});
  canvas.LineTo({399, 299});
  return canvas.TakeItems();
}

QImage Replayed(const std::vector<DisplayItem>& items) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PlotPainter(painter, /*raster_target=*/true).Replay(items);
  painter.end();
  return image;
}

int ChannelDifference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

TEST(PlotPainter, ReplayMatchesTheReviewedPicture) {
  const std::vector<DisplayItem> items = PrimitivesList();
  const QImage image = Replayed(items);
  const QString golden_path =
      QStringLiteral(KYV_PLOT_TEST_DATA_DIR "/primitives.png");
  const QString actual_path =
      QDir::temp().filePath(QStringLiteral("kyv-primitives-actual.png"));
  const QImage golden =
      QImage(golden_path).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(golden.isNull())
      << "no " << golden_path.toStdString() << "; this replay is in "
      << (image.save(actual_path), actual_path.toStdString());
  ASSERT_EQ(golden.size(), image.size());
  int worst = 0;
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int d = ChannelDifference(golden.pixel(x, y), image.pixel(x, y));
      worst = std::max(worst, d);
      if (d > kChannelTolerance) ++differing;
    }
  }
  if (differing > 0) image.save(actual_path);
  EXPECT_EQ(differing, 0) << "worst channel difference " << worst
                          << "; this replay is in "
                          << actual_path.toStdString();
}

// Symbols of every shape, size and colour, repeated across the image, half
// outside its edges and under a clip rectangle: a picture painted on
// pixels copies each repeated symbol, one painted for a file draws every
// outline. Both must give the same pixels, also when the painter is moved
// by whole pixels as a scrolled window moves it.
TEST(PlotPainter, RepeatedSymbolsMatchTheirDrawnOutlines) {
  const FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  int n = 0;
  for (int symbol = 1; symbol <= 15; ++symbol) {
    for (const int size : {3, 6, 11}) {
      for (int k = 0; k < 6; ++k, ++n) {
        if (k == 3) canvas.ClipToRect({60, 40, 330, 250});
        const std::int32_t x = -4 + (n * 37) % (kWidth + 8);
        const std::int32_t y = -4 + (n * 53) % (kHeight + 8);
        DrawPlotSymbol(canvas, out, x, y, symbol, 1 + symbol % 7, size, 0,
                       {}, 0);
      }
      canvas.ClipOff();
    }
  }
  const std::vector<DisplayItem> items = canvas.TakeItems();
  for (const QPoint shift : {QPoint(0, 0), QPoint(7, -3)}) {
    QImage copied(kWidth, kHeight, QImage::Format_RGB32);
    QImage drawn(kWidth, kHeight, QImage::Format_RGB32);
    for (QImage* image : {&copied, &drawn}) {
      image->fill(Qt::white);
      QPainter painter(image);
      painter.translate(shift);
      PlotPainter(painter, /*raster_target=*/image == &copied).Replay(items);
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (copied.pixel(x, y) != drawn.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "shift " << shift.x() << "," << shift.y();
  }
}

bool IsStroked(DisplayItemKind kind) {
  switch (kind) {
    case DisplayItemKind::Polyline:
    case DisplayItemKind::Polygon:
    case DisplayItemKind::Ellipse:
    case DisplayItemKind::RoundRect:
    case DisplayItemKind::Bezier:
      return true;
    default:
      return false;
  }
}

// The stroke of every drawn path of `svg` in order: a path's own or its
// nearest group's; paths that only define a clip or a pattern are not
// drawn. False when the text is not well-formed XML.
bool DrawnPathStrokes(const QByteArray& svg, std::vector<QString>& found) {
  std::vector<QString> strokes{QStringLiteral("none")};
  int in_definitions = 0;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto attrs = xml.attributes();
      const QString stroke = attrs.hasAttribute(QStringLiteral("stroke"))
                                 ? attrs.value(QStringLiteral("stroke")).toString()
                                 : strokes.back();
      strokes.push_back(stroke);
      const auto name = xml.name();
      if (name == QStringLiteral("clipPath") || name == QStringLiteral("defs"))
        ++in_definitions;
      if (name == QStringLiteral("path") && in_definitions == 0)
        found.push_back(stroke);
    } else if (xml.isEndElement()) {
      strokes.pop_back();
      const auto name = xml.name();
      if (name == QStringLiteral("clipPath") || name == QStringLiteral("defs"))
        --in_definitions;
    }
  }
  return !xml.hasError();
}

TEST(PlotPainter, SvgHoldsAPathPerStrokedItemInItsColour) {
  const std::vector<DisplayItem> items = PrimitivesList();
  std::vector<QString> expected;
  QString pen = QStringLiteral("#000000");
  for (const DisplayItem& item : items) {
    if (item.Kind == DisplayItemKind::Pen)
      pen = QColor(item.Colour.Red, item.Colour.Green, item.Colour.Blue)
                .name();
    if (IsStroked(item.Kind)) expected.push_back(pen);
  }
  ASSERT_GT(expected.size(), 100u);

  QByteArray svg;
  QBuffer buffer(&svg);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(kWidth, kHeight));
  generator.setViewBox(QRect(0, 0, kWidth, kHeight));
  QPainter painter(&generator);
  PlotPainter(painter, /*raster_target=*/false).Replay(items);
  painter.end();
  // kyv-cli's own writer, which skips the painter.
  const std::string direct = PlotSvgDocument(items, kWidth, kHeight, "");

  for (const QByteArray& text :
       {svg, QByteArray(direct.data(), static_cast<qsizetype>(direct.size()))}) {
    SCOPED_TRACE(text.left(120).toStdString());
    std::vector<QString> found;
    ASSERT_TRUE(DrawnPathStrokes(text, found));
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_EQ(found[i].toLower(), expected[i]) << "path " << i;
  }
}

// The SVG text kyv-cli writes, drawn by a full SVG renderer (rsvg-convert:
// Qt's own reads neither clip paths nor patterns), looks like the
// painter's drawing of the same list on a file (masks copied): the mean
// colour of every 10 x 10 block within a few levels, which edges drawn
// with or without smoothing and hatch phases keep, while a lost fill,
// clip, picture or text or a shifted shape does not.
TEST(PlotPainter, SvgDocumentDrawsWhatThePainterDraws) {
  const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  if (rsvg.isEmpty()) GTEST_SKIP() << "no rsvg-convert (librsvg2-bin)";
  std::vector<DisplayItem> items = PrimitivesList();
  QImage painted(kWidth, kHeight, QImage::Format_RGB32);
  const QtPlotTextMetrics metrics(&painted);
  PlotCanvas canvas(metrics);
  canvas.SetFont({0, 16, kBoldStyle, 0, RGBColour{0, 0, 160}});
  canvas.TextOut({250, 60}, "T & <x>", true);
  canvas.SetFont({0, 14, 0, 900, RGBColour{160, 0, 0}});
  canvas.TextOut({380, 200}, "Rising", false);
  canvas.SetFont({0, 10, 0, 0, RGBColour{}});
  const std::vector<std::uint8_t> cut(8, 0x89);
  canvas.DrawPicture({300, 250, 390, 290}, cut, kPicturePlaceholderLabel);
  for (const DisplayItem& item : canvas.Items()) items.push_back(item);

  const std::string svg =
      PlotSvgDocument(items, kWidth, kHeight, "Primitives & <more>", &painted);
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  QString title;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement &&
        xml.name() == QStringLiteral("title"))
      title = xml.readElementText();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(title, QStringLiteral("Primitives & <more>"));

  painted.fill(Qt::white);
  QPainter painter(&painted);
  PlotPainter(painter, /*raster_target=*/false).Replay(items);
  painter.end();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString svg_file = dir.filePath(QStringLiteral("plot.svg"));
  const QString png_file = dir.filePath(QStringLiteral("plot.png"));
  QFile file(svg_file);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(svg.data(), static_cast<qint64>(svg.size()));
  file.close();
  QProcess convert;
  convert.start(rsvg, {QStringLiteral("-b"), QStringLiteral("white"),
                       QStringLiteral("-o"), png_file, svg_file});
  ASSERT_TRUE(convert.waitForFinished(60000));
  ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
  const QImage rendered =
      QImage(png_file).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(rendered.size(), painted.size());

  constexpr int kBlock = 10;
  int worst = 0;
  QPoint worst_at;
  for (int by = 0; by < kHeight; by += kBlock) {
    for (int bx = 0; bx < kWidth; bx += kBlock) {
      int sums[2][3] = {};
      for (int y = by; y < by + kBlock; ++y) {
        for (int x = bx; x < bx + kBlock; ++x) {
          int k = 0;
          for (const QImage* image : {&std::as_const(painted), &rendered}) {
            const QRgb p = image->pixel(x, y);
            sums[k][0] += qRed(p);
            sums[k][1] += qGreen(p);
            sums[k][2] += qBlue(p);
            ++k;
          }
        }
      }
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(sums[0][c] - sums[1][c]) / (kBlock * kBlock);
        if (d > worst) {
          worst = d;
          worst_at = QPoint(bx, by);
        }
      }
    }
  }
  EXPECT_LE(worst, 40) << "block at " << worst_at.x() << "," << worst_at.y();
  if (worst > 40) {
    painted.save(QDir::temp().filePath(QStringLiteral("kyv-svg-painted.png")));
    rendered.save(QDir::temp().filePath(QStringLiteral("kyv-svg-rendered.png")));
  }
}

TEST(PlotPainter, PictureBytesOfNoKnownFormatDrawNothing) {
  FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  const std::vector<std::uint8_t> junk{0x01, 0x00, 0x00, 0x00, 0x6C, 0xFF};
  canvas.DrawPicture({10, 10, 50, 50}, junk);
  canvas.DrawPicture({60, 10, 60, 10}, {});
  QImage image(100, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PlotPainter(painter, true).Replay(canvas.Items());
  painter.end();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}

// Pictures the engine passes on with a label: PNG and SVG decode; bytes
// that do not (a cut PNG) leave the grey placeholder box, never nothing.
TEST(PlotPainter, PicturesDecodeOrLeaveThePlaceholder) {
  const std::vector<std::uint8_t> png = QuarterPicture();
  const std::string svg_text =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
      "<rect width=\"8\" height=\"8\" fill=\"#0000ff\"/></svg>";
  const std::vector<std::uint8_t> svg(svg_text.begin(), svg_text.end());
  const std::vector<std::uint8_t> cut(png.begin(), png.begin() + 40);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    QRgb at_middle;  // the pixel (30, 30) of a 40 x 40 box
  };
  const Case cases[] = {
      {"png", png, 0xFFFFFF00},  // the bottom right quarter: yellow
      {"svg", svg, 0xFF0000FF},
      {"cut png", cut, qRgb(kPicturePlaceholderFill.Red,
                            kPicturePlaceholderFill.Green,
                            kPicturePlaceholderFill.Blue)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedWidthPlotTextMetrics metrics;
    PlotCanvas canvas(metrics);
    canvas.SetFont({0, 8, 0, 0, RGBColour{}});
    canvas.DrawPicture({0, 0, 40, 40}, c.bytes, kPicturePlaceholderLabel);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlotPainter(painter, true).Replay(canvas.Items());
    painter.end();
    EXPECT_EQ(image.pixel(30, 30), c.at_middle);
  }
}

// A turned item is drawn plain into an image, mirrored and turned as
// pixels and centred on its box; the key leaves a colour out; a file maps
// the drawing instead. The quarters: red top left, blue top right, green
// bottom left, yellow bottom right.
TEST(PlotPainter, TurnedItemsAreTurnedAndMirroredPixels) {
  constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00,
                 kYellow = 0xFFFFFF00, kBlack = 0xFF000000,
                 kWhite = 0xFFFFFFFF;
  FixedWidthPlotTextMetrics metrics;
  PlotCanvas quarters(metrics);
  quarters.DrawPicture({0, 0, 8, 8}, QuarterPicture());
  // A red left half of a 16 x 8 image; the right half stays white.
  PlotCanvas half(metrics);
  half.SetPen({RGBColour{255, 0, 0}, 1, DisplayPenStyle::None});
  half.SetBrush({RGBColour{255, 0, 0}, DisplayBrushStyle::Solid});
  const std::array<Point32, 4> left{
      {{0, 0}, {8, 0}, {8, 8}, {0, 8}}};
  half.Polygon(left);
  struct Probe {
    int x, y;
    QRgb colour;
  };
  struct Case {
    const char* name;
    const PlotCanvas& drawing;
    Rect32 box;
    TurnedLook look;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"plain", quarters, {10, 10, 18, 18}, {},
       {{11, 11, kRed}, {16, 11, kBlue}, {11, 16, kGreen}}},
      {"left to right", quarters, {10, 10, 18, 18}, {0, true, false},
       {{11, 11, kBlue}, {16, 11, kRed}}},
      {"top to bottom", quarters, {10, 10, 18, 18}, {0, false, true},
       {{11, 11, kGreen}, {11, 16, kRed}}},
      {"both: a half turn", quarters, {10, 10, 18, 18}, {0, true, true},
       {{11, 11, kYellow}, {16, 16, kRed}}},
      {"90 anticlockwise", quarters, {10, 10, 18, 18}, {900},
       {{11, 11, kBlue}, {16, 11, kYellow}, {11, 16, kRed}}},
      {"180", quarters, {10, 10, 18, 18}, {1800},
       {{11, 11, kYellow}, {16, 11, kGreen}}},
      // 16 x 8 at (20, 20) turned 90: 8 x 16 at (24, 16), the left half
      // now the bottom half.
      {"quarter turn swaps width and height", half, {20, 20, 36, 28}, {900},
       {{22, 24, kBlack}, {27, 17, kWhite}, {27, 30, kRed}, {33, 24, kBlack}}},
      {"white left out", half, {20, 20, 36, 28}, {0, false, false, TurnedKey::White},
       {{22, 24, kRed}, {32, 24, kBlack}}},
      {"bottom-left colour left out", half, {20, 20, 36, 28},
       {0, false, false, TurnedKey::BottomLeft},
       {{22, 24, kBlack}, {32, 24, kWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotCanvas canvas(metrics);
    canvas.DrawTurned(c.box, c.look, c.drawing.Items(), {});
    QImage image(48, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    PlotPainter(painter, true).Replay(canvas.Items());
    painter.end();
    for (const Probe& p : c.probes)
      EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  // An SVG file maps the drawing: the half turn as a matrix of -1s about
  // the box's centre (14, 14).
  PlotCanvas canvas(metrics);
  canvas.DrawTurned({10, 10, 18, 18}, {0, true, true}, half.Items(), {});
  const std::string svg = PlotSvgDocument(canvas.Items(), 48, 40, "t", nullptr, {});
  EXPECT_NE(svg.find("matrix(-1,0,0,-1,18,18)"), std::string::npos) << svg;
}

// The plot painter draws Symbol-font bytes as the windows do: the face's
// letters and signs as their Unicode characters, any other byte as
// Windows-1252 reads it (0x80 is the euro sign there, U+20AC).
TEST(PlotPainter, SymbolFontTextIsTheWindowsText) {
  struct SymbolCase {
    const char* name;
    const char* bytes;
    char32_t unicode;
  };
  const SymbolCase cases[] = {
      {"alpha", "a", 0x03B1},      {"Delta", "D", 0x0394},
      {"infinity", "\xA5", 0x221E}, {"digit", "7", U'7'},
      {"euro in 1252", "\x80", 0x20AC},
  };
  for (const SymbolCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString want = QString::fromUcs4(&c.unicode, 1);
    EXPECT_EQ(PlotQText(c.bytes, kSymbolFont), want);
    EXPECT_EQ(SymbolFontText(c.bytes), want);
  }
}

TEST(PlotPainter, TextMeasuredAndDrawnInThePlotFont) {
  QImage image(200, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QtPlotTextMetrics metrics(&image);
  const int narrow = metrics.TextWidth("iiii", 0, 20, 0);
  const int wide = metrics.TextWidth("WWWW", 0, 20, 0);
  EXPECT_GT(wide, 2 * narrow);
  EXPECT_GT(metrics.TextWidth("WWWW", 0, 40, 0), wide);
  EXPECT_GE(metrics.TextHeight("W", 0, 20, 0), 20);
  // Font 8 draws the Symbol font's "a" as alpha.
  EXPECT_EQ(PlotQText("a", kSymbolFont), QString(QChar(0x03B1)));

  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  canvas.SetFont(MakeTextFont(out, 0, 20, TextOrientation::Horizontal, 0, 2,
                              kBoldStyle));
  OutTextxyP(canvas, out, 10, 10, "KYV", /*isOpaque=*/false);
  QPainter painter(&image);
  PlotPainter(painter, true).Replay(canvas.Items());
  painter.end();
  // Red ink lies inside the measured box and nowhere else.
  const int w = TextWidthP(canvas, "KYV");
  const int h = TextHeightP(canvas, "KYV");
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) < 200 || qGreen(p) > 100) continue;
      ++red;
      EXPECT_TRUE(x >= 10 && x < 10 + w + 2 && y >= 10 && y < 10 + h)
          << x << "," << y;
    }
  }
  EXPECT_GT(red, 20);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

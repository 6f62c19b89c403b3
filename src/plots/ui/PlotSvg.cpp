// PlotSvg.cpp - writing a plot's display list as SVG text.
#include "plots/ui/PlotSvg.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include "plots/render/PlotPictures.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "reports/ui/ReportTextFormats.h"

namespace kyv {
namespace {

// Control points of a quarter circle drawn as one cubic curve.
constexpr double kQuarterArc = 0.5522847498;
// A 96 ppi pixel in millimetres, about 0.265. Finish falls back on it when the page gives no scale
// of its own: 960 pixels come out as 254 mm.
constexpr double kMillimetresPerPixel = 25.4 / 96.0;

// Numbers are written as short as they go, since a plot holds a great many. Whole values below 1e9
// go out as integers; others get three decimals with trailing zeros cut, so 2.50 becomes 2.5 and
// 0.0004 becomes 0. std::to_chars ignores the locale, so the decimal sign stays a point, as SVG
// needs.
void AppendNumber(std::string& out, double v) {
  char buffer[32];
  // The 1e9 bound keeps the cast to a 64-bit integer in range. Negative zero also takes this way
  // and loses its sign.
  if (std::abs(v) < 1e9 && v == std::floor(v)) {
    const auto r = std::to_chars(buffer, buffer + sizeof buffer,
                                 static_cast<std::int64_t>(v));
    out.append(buffer, r.ptr);
    return;
  }
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v,
                         std::chars_format::fixed, 3);
  // The zeros go first, then a point left bare: 7.0001 is written 7.000, cut to 7. and then to 7.
  // The fixed format always has its point here, so the zeros of a large whole number such as
  // 2000000000 are not eaten.
  char* end = r.ptr;
  while (end > buffer && end[-1] == '0') --end;
  if (end > buffer && end[-1] == '.') --end;
  out.append(buffer, end);
}

void AppendPoint(std::string& out, double x, double y) {
  AppendNumber(out, x);
  out += ',';
  AppendNumber(out, y);
}

void AppendColour(std::string& out, RGBColour c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '#';
  // Each byte gives two digits, high half first: 200 is 12 and 8, written c8.
  for (const std::uint8_t v : {c.Red, c.Green, c.Blue}) {
    out += kHex[v >> 4];
    out += kHex[v & 15];
  }
}

// Text as XML character data: markup escaped, characters XML does not
// allow left out.
void AppendEscaped(std::string& out, std::string_view utf8) {
  for (const char ch : utf8) {
    // The unsigned copy matters for UTF-8: bytes from 0x80 up would be negative in a signed char
    // and fail the 0x20 test below, which would drop accented letters and symbols.
    const auto u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // Quotes are escaped because font family names pass through here into attribute values.
      case '"': out += "&quot;"; break;
      default:
        // Of the bytes below 0x20 just the tab passes, so line breaks are dropped too.
        if (u >= 0x20 || ch == '\t') out += ch;
        break;
    }
  }
}

// The box of an ellipse or rounded rectangle: right and bottom lie just
// outside it, as the painter draws it.
struct PlotSvgInnerBox {
  // Width and height are one less than the box's: Left 10 and Right 21 give x 10 and w 10, so the
  // outline ends on 20, the last pixel inside.
  double x, y, w, h;
  explicit PlotSvgInnerBox(const Rect32& r)
      : x(r.Left), y(r.Top), w(r.Right - r.Left - 1), h(r.Bottom - r.Top - 1) {}
};

// Four cubic curves, starting at the rightmost point and running through bottom, left and top,
// which is clockwise on screen because y grows downwards. A box from 0,0 to 21,21 gives centre
// 10,10 and radii 10; the first curve leaves 20,10 with control points 20,15.523 and 15.523,20 and
// ends at 10,20.
void AppendEllipsePath(std::string& out, const Rect32& box) {
  const PlotSvgInnerBox b(box);
  const double rx = b.w / 2, ry = b.h / 2;
  const double cx = b.x + rx, cy = b.y + ry;
  const double kx = kQuarterArc * rx, ky = kQuarterArc * ry;
  out += 'M';
  AppendPoint(out, cx + rx, cy);
  // Each row holds two control points and the end point; the start is the end of the row before.
  const double arcs[4][6] = {
      {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry},
      {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy},
      {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry},
      {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}};
  for (const auto& a : arcs) {
    out += " C";
    AppendPoint(out, a[0], a[1]);
    out += ' ';
    AppendPoint(out, a[2], a[3]);
    out += ' ';
    AppendPoint(out, a[4], a[5]);
  }
  out += " Z";
}

// Clockwise from the top edge, with a line and an arc for each side and corner. The corner gives
// the full width and height of the rounding ellipse, hence the halving.
void AppendRoundRectPath(std::string& out, const Rect32& box, Point32 corner) {
  const PlotSvgInnerBox b(box);
  // Limited to half the side so that opposite corners cannot overlap: a corner of 20 on a width of
  // 12 gives a radius of 6, not 10.
  const double rx = std::min(corner.X / 2.0, b.w / 2);
  const double ry = std::min(corner.Y / 2.0, b.h / 2);
  const auto arc = [&](double x, double y) {
    out += " A";
    AppendPoint(out, rx, ry);
    // No axis rotation, the smaller arc, and the sweep that is clockwise on screen. The other
    // sweep would bend the corners inwards.
    out += " 0 0 1 ";
    AppendPoint(out, x, y);
  };
  out += 'M';
  AppendPoint(out, b.x + rx, b.y);
  out += " L";
  AppendPoint(out, b.x + b.w - rx, b.y);
  arc(b.x + b.w, b.y + ry);
  out += " L";
  AppendPoint(out, b.x + b.w, b.y + b.h - ry);
  arc(b.x + b.w - rx, b.y + b.h);
  out += " L";
  AppendPoint(out, b.x + rx, b.y + b.h);
  arc(b.x, b.y + b.h - ry);
  out += " L";
  AppendPoint(out, b.x, b.y + ry);
  arc(b.x + rx, b.y);
  out += " Z";
}

// The first point is read without a check, so callers must pass at least one. A closed path gets
// its last side from Z and the first point is not repeated.
void AppendPointsPath(std::string& out, const std::vector<Point32>& points,
                      bool closed) {
  out += 'M';
  AppendPoint(out, points[0].X, points[0].Y);
  for (std::size_t i = 1; i < points.size(); ++i) {
    out += " L";
    AppendPoint(out, points[i].X, points[i].Y);
  }
  if (closed) out += " Z";
}

void AppendBezierPath(std::string& out, const std::vector<Point32>& points) {
  out += 'M';
  AppendPoint(out, points[0].X, points[0].Y);
  // The first point is the start, then each three points make one curve that begins where the last
  // one ended. Points that do not fill a group of three are left out: 7 points give two curves, 6
  // points give one.
  for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
    out += " C";
    for (std::size_t k = 0; k < 3; ++k) {
      if (k > 0) out += ' ';
      AppendPoint(out, points[i + k].X, points[i + k].Y);
    }
  }
}

// The hatch lines of a patterned brush in one 8 x 8 tile.
std::string_view HatchPath(DisplayBrushStyle style) {
  // Lines at 4.5 with a stroke of 1 cover exactly the pixel row or column from 4 to 5 and so stay
  // sharp. The diagonals run from corner to corner, so they continue into the neighbouring tiles.
  switch (style) {
    case DisplayBrushStyle::Horizontal: return "M0,4.5 H8";
    case DisplayBrushStyle::Vertical: return "M4.5,0 V8";
    case DisplayBrushStyle::FDiagonal: return "M0,0 L8,8";
    case DisplayBrushStyle::BDiagonal: return "M8,0 L0,8";
    case DisplayBrushStyle::Cross: return "M0,4.5 H8 M4.5,0 V8";
    case DisplayBrushStyle::DiagCross: return "M0,0 L8,8 M8,0 L0,8";
    default: return {};
  }
}

// Turns display items, taken in order, into SVG elements. Pen, brush and clip items mostly change
// state; a shape then asks ShapeGroup for a group with matching attributes, and a run of equal
// shapes shares one. Whatever else writes an element or a definition must call CloseGroup first,
// or it would land inside that group and inherit its attributes. Finish comes last and once, as it
// gives the text away.
class SvgWriter {
 public:
  SvgWriter(QPaintDevice* device, std::size_t items) : device_(device) {
    // An estimate that spares repeated growth: 100,000 items reserve about 7.2 MB at once.
    out_.reserve(512 + items * 72);
  }

  // The page size goes out in millimetres and the viewBox in pixels, so item coordinates need no
  // scaling. At the default scale a 960 x 720 page is 254mm by 190.5mm with a viewBox of 0 0 960
  // 720. A view offset moves the viewBox, not the items.
  std::string Finish(int width, int height, const std::string& title,
                     const PlotSvgPage& page) {
    CloseGroup();
    std::string head;
    head.reserve(512);
    head += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    head += "<svg width=\"";
    // Zero or a negative scale means that none was given.
    const double mm = page.MillimetresPerPixel > 0 ? page.MillimetresPerPixel
                                                   : kMillimetresPerPixel;
    AppendNumber(head, width * mm);
    head += "mm\" height=\"";
    AppendNumber(head, height * mm);
    head += "mm\" viewBox=\"";
    AppendNumber(head, page.ViewLeft);
    head += ' ';
    AppendNumber(head, page.ViewTop);
    head += ' ';
    AppendNumber(head, width);
    head += ' ';
    AppendNumber(head, height);
    head +=
        "\" xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\">\n";
    head += "<title>";
    AppendEscaped(head, title);
    head += "</title>\n";
    if (!page.Description.empty()) {
      head += "<desc>";
      AppendEscaped(head, page.Description);
      head += "</desc>\n";
    }
    // The body is already complete, so it is shifted once to make room for the header.
    out_.insert(0, head);
    out_ += "</svg>\n";
    // The move is spelled out because out_ is a member and would otherwise be copied whole. The
    // writer must not be used afterwards.
    return std::move(out_);
  }

  void Draw(const DisplayItem& item);

 private:
  // Calling it with no group open writes nothing, so callers need not test first. An open group
  // always has at least its fill in open_, which is why an empty string can mean none.
  void CloseGroup() {
    if (!open_.empty()) out_ += "</g>\n";
    open_.clear();
  }
  // Opens a group drawing shapes with the current pen and, when `filled`,
  // brush, unless the open group already does.
  void ShapeGroup(bool filled);
  std::string FillAttribute(bool filled);
  std::string ClipAttribute() const {
    std::string attribute;
    if (clip_.empty()) return attribute;
    attribute.append(" clip-path=\"url(#").append(clip_).append(")\"");
    return attribute;
  }
  // A path in the shape group of the current state, its outline written
  // by `outline`.
  template <class Outline>
  void Shape(bool filled, Outline&& outline) {
    // Must run before the path tag is begun, because it may write a closing tag, a pattern
    // definition and a new group.
    ShapeGroup(filled);
    out_ += "<path d=\"";
    outline(out_);
    out_ += "\"/>\n";
  }
  void DefineClip(const Rect32& box, bool ellipse);
  void DrawText(const DisplayItem& item);
  void DrawPicture(const DisplayItem& item);
  void DrawTurned(const DisplayItem& item);
  void DrawRichText(const DisplayItem& item);
  // A group of its own placed at `x`, `y` and turned by `angle_tenths`
  // counter-clockwise.
  void OpenPlacedGroup(double x, double y, int angle_tenths);

  // Handed on to the text measuring and never deleted here; it may be null.
  QPaintDevice* device_;
  // The document's body; Finish puts the header in front of it.
  std::string out_;
  std::string open_;  // the attributes of the open group; empty when none
  // The pen and brush the next shapes are drawn with.
  struct DrawingState {
    // These defaults, a black solid pen one pixel wide and a solid white brush, hold until the
    // first Pen or Brush item. The placeholder in DrawPicture fills the members by position, so
    // their order matters.
    RGBColour PenColour{0, 0, 0};
    int PenWidth = 1;
    DisplayPenStyle PenStyle = DisplayPenStyle::Solid;
    RGBColour BrushColour{255, 255, 255};
    DisplayBrushStyle BrushStyle = DisplayBrushStyle::Solid;
  };
  // Set by Pen and Brush items; DrawTurned and DrawPicture change it for a while and put it back.
  DrawingState state_;
  // The id of the clip in force, such as c3; empty when drawing is not clipped.
  std::string clip_;
  // Shared by patterns and clips and raised before use, so the numbers start at 1 and no id occurs
  // twice.
  int next_id_ = 0;
  // Kept for the whole document, so each style and colour is defined once and later shapes refer
  // to it.
  std::vector<std::pair<std::string, std::string>> patterns_;  // key, id
};

// Besides returning the attribute, the first use of a hatch style and colour writes its pattern to
// the document and closes the open group. Callers must therefore call this before they write their
// own element.
std::string SvgWriter::FillAttribute(bool filled) {
  std::string fill = " fill=\"";
  if (!filled || state_.BrushStyle == DisplayBrushStyle::Hollow) {
    fill += "none\"";
    return fill;
  }
  if (state_.BrushStyle == DisplayBrushStyle::Solid) {
    AppendColour(fill, state_.BrushColour);
    fill += '"';
    return fill;
  }
  // The key is the style's byte followed by the colour, for example that byte and #ff0000, so the
  // same hatch in another colour becomes a pattern of its own.
  std::string key(1, static_cast<char>(state_.BrushStyle));
  AppendColour(key, state_.BrushColour);
  auto found = std::find_if(patterns_.begin(), patterns_.end(),
                            [&](const auto& p) { return p.first == key; });
  if (found == patterns_.end()) {
    // A pattern inherits from the elements around it, not from the shape that uses it. Inside a
    // group with a dashed pen its lines would be dashed too, since only fill, stroke and width are
    // set below.
    CloseGroup();
    std::string id(1, 'p');
    id += std::to_string(++next_id_);
    out_.append("<defs><pattern id=\"").append(id).append(
        "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\">"
        "<path fill=\"none\" stroke=\"");
    AppendColour(out_, state_.BrushColour);
    out_ += "\" stroke-width=\"1\" d=\"";
    out_ += HatchPath(state_.BrushStyle);
    out_ += "\"/></pattern></defs>\n";
    patterns_.emplace_back(key, id);
    // The new entry may have moved the vector's storage, so the iterator is taken afresh.
    found = patterns_.end() - 1;
  }
  fill.append("url(#").append(found->second).append(")\"");
  return fill;
}

// Builds the complete attribute text for the current pen, brush and clip and compares it with that
// of the open group. If they are equal nothing is written and the next path joins the group;
// otherwise the old group is closed and a new one opened.
void SvgWriter::ShapeGroup(bool filled) {
  std::string attrs = FillAttribute(filled);
  if (state_.PenStyle == DisplayPenStyle::None) {
    attrs += " stroke=\"none\"";
  } else {
    // A pen of width 0 still draws a line one pixel wide.
    const int w = std::max(1, state_.PenWidth);
    attrs += " stroke=\"";
    AppendColour(attrs, state_.PenColour);
    attrs += "\" stroke-width=\"";
    AppendNumber(attrs, w);
    attrs += '"';
    // The lengths are multiples of the pen width, so the pattern grows with the line: a dash of
    // 4,2 at width 3 is written 12,6.
    const auto dashes = [&](std::initializer_list<int> lengths) {
      attrs += " stroke-dasharray=\"";
      bool first = true;
      for (const int n : lengths) {
        if (!first) attrs += ',';
        first = false;
        AppendNumber(attrs, n * w);
      }
      attrs += '"';
    };
    switch (state_.PenStyle) {
      case DisplayPenStyle::Dash: dashes({4, 2}); break;
      case DisplayPenStyle::Dot: dashes({1, 2}); break;
      case DisplayPenStyle::DashDot: dashes({4, 2, 1, 2}); break;
      default: break;
    }
    // With a miter limit of 2, corners sharper than 60 degrees are cut off flat instead of running
    // out into long spikes.
    attrs +=
        " stroke-linecap=\"butt\" stroke-linejoin=\"miter\" "
        "stroke-miterlimit=\"2\"";
  }
  // Even-odd leaves areas covered twice unfilled, such as the middle of a five-pointed star drawn
  // in one stroke.
  attrs += " fill-rule=\"evenodd\"";
  // The clip is part of the compared text, so a change of clip also starts a new group.
  attrs += ClipAttribute();
  if (attrs == open_) return;
  CloseGroup();
  out_ += "<g";
  out_ += attrs;
  out_ += ">\n";
  open_ = std::move(attrs);
}

// Writes the clip's shape under a new id and makes it the current clip. It replaces the clip
// before it rather than narrowing it, and shapes pick it up through ClipAttribute. The ellipse
// uses the inner box, while the rectangle runs to the full Right and Bottom.
void SvgWriter::DefineClip(const Rect32& box, bool ellipse) {
  CloseGroup();
  clip_.assign(1, 'c');
  clip_ += std::to_string(++next_id_);
  out_.append("<defs><clipPath id=\"").append(clip_).append("\"><path d=\"");
  if (ellipse) {
    AppendEllipsePath(out_, box);
  } else {
    const std::vector<Point32> corners{{box.Left, box.Top},
                                       {box.Right, box.Top},
                                       {box.Right, box.Bottom},
                                       {box.Left, box.Bottom}};
    AppendPointsPath(out_, corners, true);
  }
  out_ += "\"/></clipPath></defs>\n";
}

// The caller closes the shape group first and writes the closing tag itself, as open_ does not
// know of this group.
void SvgWriter::OpenPlacedGroup(double x, double y, int angle_tenths) {
  // Negated because a positive angle turns clockwise in SVG, where y points down. An angle of 900
  // gives cosine 0 and sine -1, so the matrix begins 0,-1,1,0 and text runs upwards.
  const double radians = -angle_tenths / 10.0 * std::numbers::pi / 180.0;
  double c = std::cos(radians), s = std::sin(radians);
  // For whole turns the exact values are set, free of the rounding error in pi.
  if (angle_tenths % 3600 == 0) c = 1, s = 0;
  out_ += "<g transform=\"matrix(";
  for (const double v : {c, s, -s, c}) {
    // Rounding leaves values such as 6e-17 where 0 is meant; a negative one would be written as
    // -0.
    AppendNumber(out_, std::abs(v) < 1e-12 ? 0.0 : v);
    out_ += ',';
  }
  AppendPoint(out_, x, y);
  out_ += ")\"";
  out_ += ClipAttribute();
  out_ += ">";
}

// A file keeps lines sharp: the outline when there is one, else the
// drawing itself mapped by the turn and the mirrors about the centre.
void SvgWriter::DrawTurned(const DisplayItem& item) {
  // An item with an outline is drawn as a polygon with the current pen and brush, and its Sub
  // items are not used.
  if (!item.Points.empty()) {
    Shape(true, [&](std::string& out) {
      AppendPointsPath(out, item.Points, true);
    });
    return;
  }
  const double w = item.Box.Right - item.Box.Left;
  const double h = item.Box.Bottom - item.Box.Top;
  if (w <= 0 || h <= 0) return;
  CloseGroup();
  const double radians = -item.Angle / 10.0 * std::numbers::pi / 180.0;
  double c = std::cos(radians), s = std::sin(radians);
  if (item.Angle % 3600 == 0) c = 1, s = 0;
  const double fx = item.FlipX ? -1.0 : 1.0;
  const double fy = item.FlipY ? -1.0 : 1.0;
  // The mirrors act first and then the turn: FlipX negates the first column, FlipY the second.
  const double m[4] = {c * fx, s * fx, -s * fy, c * fy};
  const double cx = item.Box.Left + w / 2.0;
  const double cy = item.Box.Top + h / 2.0;
  out_ += "<g transform=\"matrix(";
  for (const double v : m) {
    AppendNumber(out_, std::abs(v) < 1e-12 ? 0.0 : v);
    out_ += ',';
  }
  // The shift that puts the middle of the drawing, w/2,h/2 in its own coordinates, on the middle
  // of the box. A box from 100,50 to 140,70 turned by 900 has its centre at 120,60 and gets the
  // shift 110,80; the point 20,10 then lands on 120,60.
  AppendPoint(out_, cx - (m[0] * w + m[2] * h) / 2.0,
              cy - (m[1] * w + m[3] * h) / 2.0);
  out_ += ")\"";
  out_ += ClipAttribute();
  out_ += ">\n";
  // The Sub items start with the current pen and brush but may change them, so both are put back
  // afterwards for the items that follow.
  const DrawingState held = state_;
  const std::string held_clip = clip_;
  // The clip already sits on the enclosing group. Repeated inside, its box would be read in turned
  // coordinates.
  clip_.clear();
  for (const DisplayItem& sub : item.Sub) Draw(sub);
  // The last shape group of the Sub items must end before the tag of the enclosing group is
  // written.
  CloseGroup();
  out_ += "</g>\n";
  state_ = held;
  clip_ = held_clip;
}

// The box's top left is the text's top left and the point it turns about. The text gets its own
// placed group, so its coordinates start from zero there.
void SvgWriter::DrawText(const DisplayItem& item) {
  CloseGroup();
  const QFont font = PlotQFont(item.FontNo, item.FontPx, item.FontStyle);
  const QString text = PlotQText(item.Text, item.FontNo);
  const QFontMetricsF fm(font, device_);
  // An opaque text first gets a white area as wide as its advance and as high as its line, placed
  // and turned the same way. It must come first, or it would cover the text.
  if (item.Opaque) {
    OpenPlacedGroup(item.Box.Left, item.Box.Top, item.Angle);
    out_ += "<path fill=\"#ffffff\" stroke=\"none\" d=\"M0,0 H";
    AppendNumber(out_, fm.horizontalAdvance(text));
    out_ += " V";
    AppendNumber(out_, fm.height());
    out_ += " H0 Z\"/></g>\n";
  }
  OpenPlacedGroup(item.Box.Left, item.Box.Top, item.Angle);
  out_ += "<text fill=\"";
  AppendColour(out_, item.Colour);
  out_ += "\" stroke=\"none\" xml:space=\"preserve\" x=\"0\" y=\"";
  // SVG places text by its baseline, so it is moved down by the ascent to keep its top at the
  // box's top.
  AppendNumber(out_, fm.ascent());
  out_ += "\" font-family=\"";
  // The family actually found on this system, which may differ from the one asked for, and so the
  // one the measuring used.
  AppendEscaped(out_, QFontInfo(font).family().toStdString());
  out_ += "\" font-size=\"";
  // Qt gives a pixel size of -1 for a font set in points; the points are then converted at 96 ppi,
  // so 9 points become 12 pixels.
  AppendNumber(out_, font.pixelSize() > 0 ? font.pixelSize()
                                          : font.pointSizeF() * 96.0 / 72.0);
  // This string also ends the quoted font size, so the style that follows begins with a space.
  out_ += font.bold() ? "\" font-weight=\"700\"" : "\" font-weight=\"400\"";
  out_ += font.italic() ? " font-style=\"italic\"" : " font-style=\"normal\"";
  if (font.underline()) out_ += " text-decoration=\"underline\"";
  out_ += '>';
  AppendEscaped(out_, text.toStdString());
  out_ += "</text></g>\n";
}

// The item's Picture bytes hold the rich text. They are laid out to the width of the box into
// pieces of one font and colour, and each piece becomes a text element. FontPx serves here as a
// percentage: 150 gives a factor of 1.5.
void SvgWriter::DrawRichText(const DisplayItem& item) {
  CloseGroup();
  const std::vector<RichTextFragment> pieces =
      LayOutRichText(item.Picture, item.Box.Right - item.Box.Left,
                     item.FontPx / 100.0, device_);
  for (const RichTextFragment& f : pieces) {
    out_ += "<text fill=\"";
    AppendColour(out_, RGBColour{static_cast<std::uint8_t>(f.Colour.red()),
                                 static_cast<std::uint8_t>(f.Colour.green()),
                                 static_cast<std::uint8_t>(f.Colour.blue())});
    out_ += "\" stroke=\"none\" xml:space=\"preserve\" x=\"";
    // Baselines are counted from the layout's top left, so the box's corner is added; no ascent is
    // needed here.
    AppendNumber(out_, item.Box.Left + f.Baseline.x());
    out_ += "\" y=\"";
    AppendNumber(out_, item.Box.Top + f.Baseline.y());
    out_ += "\" font-family=\"";
    AppendEscaped(out_, QFontInfo(f.Font).family().toStdString());
    out_ += "\" font-size=\"";
    AppendNumber(out_, f.Font.pixelSize());
    out_ += f.Font.bold() ? "\" font-weight=\"700\"" : "\" font-weight=\"400\"";
    out_ += f.Font.italic() ? " font-style=\"italic\"" : " font-style=\"normal\"";
    if (f.Font.underline()) out_ += " text-decoration=\"underline\"";
    out_ += '>';
    AppendEscaped(out_, f.Text.toStdString());
    out_ += "</text>\n";
  }
}

// The picture as a data address, or empty when its bytes do not decode.
std::string PictureAddress(const std::vector<std::uint8_t>& picture) {
  // This wraps the caller's bytes without copying them, so it holds only while the picture lives.
  // The address is returned as a string of its own.
  const QByteArray bytes = QByteArray::fromRawData(
      reinterpret_cast<const char*>(picture.data()),
      static_cast<qsizetype>(picture.size()));
  const PictureKind kind = PictureKindOf(picture);
  std::string mime;
  QByteArray data;
  if (kind == PictureKind::Svg) {
    // The renderer serves just as a test; the SVG goes in with its bytes unchanged.
    if (!QSvgRenderer(bytes).isValid()) return {};
    mime = "image/svg+xml";
    data = bytes;
  } else {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    // PNG and JPEG are decoded too, though their own bytes are embedded, so that damaged data
    // leads to the placeholder.
    if (image.isNull()) return {};
    if (kind == PictureKind::Png || kind == PictureKind::Jpeg) {
      mime = kind == PictureKind::Png ? "image/png" : "image/jpeg";
      data = bytes;
    } else {
      // Formats viewers need not read go in as PNG.
      QBuffer png(&data);
      png.open(QIODevice::WriteOnly);
      if (!image.save(&png, "PNG")) return {};
      mime = "image/png";
    }
  }
  // Base64 writes four characters for every three bytes, so the picture takes about a third more
  // room in the document.
  const QByteArray base64 = data.toBase64();
  std::string address;
  address.append("data:").append(mime).append(";base64,");
  address.append(base64.constData(), static_cast<std::size_t>(base64.size()));
  return address;
}

// The bytes are embedded, so the document needs no file beside it. When they yield no address, a
// framed box with the item's text takes the picture's place.
void SvgWriter::DrawPicture(const DisplayItem& item) {
  const std::string address = PictureAddress(item.Picture);
  if (!address.empty()) {
    CloseGroup();
    out_ += "<g";
    out_ += ClipAttribute();
    out_ += "><image x=\"";
    AppendNumber(out_, item.Box.Left);
    out_ += "\" y=\"";
    AppendNumber(out_, item.Box.Top);
    out_ += "\" width=\"";
    AppendNumber(out_, item.Box.Right - item.Box.Left);
    out_ += "\" height=\"";
    AppendNumber(out_, item.Box.Bottom - item.Box.Top);
    // The picture is stretched to fill the box whatever its own proportions. The xlink prefix is
    // declared on the root element by Finish.
    out_ += "\" preserveAspectRatio=\"none\" xlink:href=\"";
    out_ += address;
    out_ += "\"/></g>\n";
    return;
  }
  // Without a text there is no placeholder either, and nothing is written.
  if (item.Text.empty()) return;
  // Bytes that do not decode leave the placeholder the engine draws for
  // pictures it cannot show.
  const DrawingState saved = state_;
  state_ = {kPicturePlaceholderFrame, 1, DisplayPenStyle::Solid,
            kPicturePlaceholderFill, DisplayBrushStyle::Solid};
  const PlotSvgInnerBox b(item.Box);
  // Corners one pixel inside Right and Bottom: a box from 0 to 50 is framed from 0 to 49.
  const std::vector<Point32> corners{
      {item.Box.Left, item.Box.Top},
      {item.Box.Left + static_cast<std::int32_t>(b.w), item.Box.Top},
      {item.Box.Left + static_cast<std::int32_t>(b.w),
       item.Box.Top + static_cast<std::int32_t>(b.h)},
      {item.Box.Left, item.Box.Top + static_cast<std::int32_t>(b.h)}};
  Shape(true, [&](std::string& out) { AppendPointsPath(out, corners, true); });
  state_ = saved;
  // A copy, so the item's text and font are kept while position, turn and colour are set for the
  // label.
  DisplayItem label = item;
  label.Box.Left += kPicturePlaceholderInset;
  label.Box.Top += kPicturePlaceholderInset;
  label.Angle = 0;
  label.Opaque = false;
  label.Colour = {0, 0, 0};
  DrawText(label);
}

// Pen, Brush and ClipOff items write nothing; their effect shows when the next shape compares its
// attributes with the open group. The point counts are checked here because the path functions
// read the first point unchecked.
void SvgWriter::Draw(const DisplayItem& item) {
  switch (item.Kind) {
    case DisplayItemKind::Pen:
      state_.PenColour = item.Colour;
      state_.PenWidth = item.PenWidth;
      state_.PenStyle = item.PenStyle;
      return;
    case DisplayItemKind::Brush:
      state_.BrushColour = item.Colour;
      state_.BrushStyle = item.BrushStyle;
      return;
    case DisplayItemKind::Polyline:
      if (item.Points.size() < 2) return;
      Shape(false, [&](std::string& out) {
        AppendPointsPath(out, item.Points, false);
      });
      return;
    case DisplayItemKind::Bezier:
      // A start point and one group of three are the least that make a curve.
      if (item.Points.size() < 4) return;
      Shape(false, [&](std::string& out) { AppendBezierPath(out, item.Points); });
      return;
    case DisplayItemKind::Polygon:
      if (item.Points.empty()) return;
      Shape(true, [&](std::string& out) {
        AppendPointsPath(out, item.Points, true);
      });
      return;
    case DisplayItemKind::Ellipse:
      Shape(true, [&](std::string& out) { AppendEllipsePath(out, item.Box); });
      return;
    case DisplayItemKind::RoundRect:
      Shape(true, [&](std::string& out) {
        AppendRoundRectPath(out, item.Box, item.Corner);
      });
      return;
    case DisplayItemKind::TextAt:
      DrawText(item);
      return;
    case DisplayItemKind::Picture:
      DrawPicture(item);
      return;
    case DisplayItemKind::ClipRect:
      DefineClip(item.Box, false);
      return;
    case DisplayItemKind::ClipEllipse:
      DefineClip(item.Box, true);
      return;
    case DisplayItemKind::ClipOff:
      clip_.clear();
      return;
    case DisplayItemKind::RasterOp:
      return;  // a file holds no pixels to mask: shapes are copied
    case DisplayItemKind::Turned:
      DrawTurned(item);
      return;
    case DisplayItemKind::RichText:
      DrawRichText(item);
      return;
    case DisplayItemKind::Text:
    case DisplayItemKind::Line:
    case DisplayItemKind::Frame:
    case DisplayItemKind::Fill:
    case DisplayItemKind::Dot:
    case DisplayItemKind::Invert:
    case DisplayItemKind::LeftHalfEllipse:
    case DisplayItemKind::RightHalfEllipse:
      return;  // the Solution window's kinds
  }
}

}  // namespace

std::string PlotSvgDocument(std::span<const DisplayItem> items, int width,
                            int height, const std::string& title,
                            QPaintDevice* device, const PlotSvgPage& page) {
  SvgWriter writer(device, items.size());
  // Order matters: later items paint over earlier ones, and a pen, brush or clip applies to the
  // items after it.
  for (const DisplayItem& item : items) writer.Draw(item);
  return writer.Finish(width, height, title, page);
}

}  // namespace kyv

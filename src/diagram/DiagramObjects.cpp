// DiagramObjects.cpp - drawing objects of the Diagram window.
#include "diagram/DiagramObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramText.h"
#include "diagram/DiagramTextItem.h"
#include "diagram/DiagramWindow.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotObjects.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPictures.h"
#include "plots/render/PlotPrimitives.h"
#include "reports/ReportRtf.h"

namespace kyv {

// Paints one diagram object onto a plot canvas, on the screen, on paper or for a copy.
// DrawDiagramObject builds an ObjectDraw for the single call; Draw settles colour, pen and
// rectangle, hands over to the routine for the object's kind and then adds arrow heads and
// selection handles. In run mode bound variables replace stored settings when their values are
// usable. Painting also writes to the object: its aspect ratio, turned corners and picture size,
// of which the handles read the corners. Bindings with unusable values gather in one shared set
// until TakeUnusableObjectBindings empties it.
static constexpr Real kPi = 3.14159265359L;  // as the stored angles assume
static constexpr RGBColour kDiagramObjectsWhite{255, 255, 255};
static constexpr RGBColour kBlack{0, 0, 0};
static constexpr std::int32_t kSmallMin = -32768;  // stored rectangles
static constexpr std::int32_t kSmallMax = 32767;
// Points of a turned ellipse's outline.
static constexpr int kEllipseSteps = 72;
static constexpr int kCornerSteps = 6;  // of a turned rounded corner
static constexpr int kMsgUnusableObjectValue = 2030;
static constexpr char kRichTextPlaceholderLabel[] = "Rich text";

// One set for the whole program, created on first use. A set both removes duplicates and hands the
// numbers out in ascending order.
static std::set<std::int32_t>& UnusableBindings() {
  static std::set<std::int32_t> vars;
  return vars;
}

std::vector<std::int32_t> TakeUnusableObjectBindings() {
  std::set<std::int32_t>& vars = UnusableBindings();
  std::vector<std::int32_t> out(vars.begin(), vars.end());
  // Emptying the set also rearms the warning: a variable that is still unusable at the next
  // painting is noted and warned about again.
  vars.clear();
  return out;
}

// A variable whose value cannot be used is named in one warning, not in
// a box while painting.
static void NoteUnusable(std::int32_t var_no) {
  // A failed insert means that the variable was already noted, so repeated painting adds no second
  // warning. BoundIn calls this after it has read a number from the variable.
  if (!UnusableBindings().insert(var_no).second) return;
  const VariableRec* v = VariableAt(*G().MainBlock, var_no);
  AddWarning(MessageWithArgs(kMsgUnusableObjectValue, v ? v->Name : ""));
}

// The bound value rounded (halves to even) when it lies in [lo, hi];
// otherwise the stored value stays and the variable is noted.
static std::optional<std::int32_t> BoundIn(std::int32_t var_no, Real factor,
                                           std::int64_t lo, std::int64_t hi) {
  // No value at all, as for an unbound number, is not an error: the caller falls back on the
  // stored setting and nothing is noted.
  const std::optional<Real> v = BoundValue(var_no);
  if (!v) return std::nullopt;
  const Real x = *v * factor;
  // The margin of a half lets through what may still round into the range: with a limit of 32767,
  // 32767.4 passes. It also keeps the cast to 64 bits within bounds, after infinities and NaN are
  // ruled out.
  if (!std::isfinite(x) || x < static_cast<Real>(lo) - 0.5L ||
      x > static_cast<Real>(hi) + 0.5L) {
    NoteUnusable(var_no);
    return std::nullopt;
  }
  const auto r = static_cast<std::int64_t>(std::nearbyint(x));
  // Needed for exact halves: 32767.5 passes the first test but rounds to the even 32768, which is
  // over the limit.
  if (r < lo || r > hi) {
    NoteUnusable(var_no);
    return std::nullopt;
  }
  return static_cast<std::int32_t>(r);
}

static std::optional<std::int32_t> BoundSmall(std::int32_t var_no,
                                              Real factor = 1.0L) {
  // The factor is applied before the range test, so the scaled size has to fit: 10000 at scale 4
  // is 40000 and is refused, although 10000 alone would do.
  return BoundIn(var_no, factor, kSmallMin, kSmallMax);
}

static std::optional<std::int32_t> BoundWhole(std::int32_t var_no) {
  return BoundIn(var_no, 1.0L, std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max());
}

ObjectDrawTarget ObjectTargetOf(const DiagramTextTarget& text) {
  // The members moving and has_background are not taken over from the text target and keep their
  // defaults here.
  ObjectDrawTarget t;
  t.run_mode = text.run_mode;
  t.scale = text.scale;
  t.printing = text.printing;
  t.print_color = text.print_color;
  t.to_clip = text.to_clip;
  t.to_picture = text.to_picture;
  t.diagram_offset = text.diagram_offset;
  t.window = text.window;
  return t;
}

static bool IsTurnable(PlotObjecttype t) {
  return t == PlotObjecttype::PBox || t == PlotObjecttype::PCircle ||
         t == PlotObjecttype::PMeta;
}

// With y running downwards a positive d turns clockwise on the screen. The callers pass the
// negated angle, so a positive object angle turns counterclockwise: (10, 0) about the origin with
// d at minus 90 degrees lands on (0, -10).
static Point32 Turn(Point32 p, Point32 centre, Real d) {
  const Real c = std::cos(d);
  const Real s = std::sin(d);
  const Real x = p.X - centre.X;
  const Real y = p.Y - centre.Y;
  return {static_cast<std::int32_t>(std::nearbyint(c * x + centre.X - s * y)),
          static_cast<std::int32_t>(std::nearbyint(s * x + centre.Y + c * y))};
}

// Goes down the left side first: top left, bottom left, bottom right, top right. RotatedRect keeps
// this order, and RoundedOutline visits its corners in it.
static std::array<Point32, 4> Corners(const Rect32& r) {
  return {Point32{r.Left, r.Top}, Point32{r.Left, r.Bottom},
          Point32{r.Right, r.Bottom}, Point32{r.Right, r.Top}};
}

static void StorePlainCorners(PlotObjectRec& o) {
  const auto c = Corners(SmallRectToRect(o.theRect));
  for (int i = 0; i < 4; ++i) o.RotatedRect[i] = {c[i].X, c[i].Y};
}

void ComputeRotatedRect(PlotObjectRec& o) {
  if (!IsTurnable(o.ObjectType)) return;
  // Works from the stored rectangle and the stored angle, not from bound values. For 0, 0, 100, 40
  // at 90 degrees the centre is (50, 20), and the top left corner moves to (30, 70).
  const Rect32 r = SmallRectToRect(o.theRect);
  const Point32 centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  const Real d = -o.Angle * kPi / 180.0L;
  const auto c = Corners(r);
  for (int i = 0; i < 4; ++i) {
    const Point32 p = Turn(c[i], centre, d);
    o.RotatedRect[i] = {p.X, p.Y};
  }
}

namespace {

// One object's drawing.
class ObjectDraw {
 public:
  // The target and the object are held by reference and must outlive the drawing. The pen width
  // follows the scale but does not fall below 1: a scale of 0.3 rounds to 0 and is raised.
  ObjectDraw(PlotCanvas& canvas, const ObjectDrawTarget& t, DiagramObjectRec& o)
      : canvas_(canvas), t_(t), o_(o),
        width_(std::max(1, static_cast<int>(std::nearbyint(t.scale)))) {}

  void Draw(bool corners);

 private:
  bool Run() const { return t_.run_mode; }
  bool Grey() const { return t_.printing && !t_.print_color; }
  bool LineKind() const {
    return o_.ObjectType == PlotObjecttype::PLine ||
           o_.ObjectType == PlotObjecttype::PPolyLine;
  }
  void SetLinePen(std::int32_t line_no);
  std::int32_t FillStyle() const;
  bool Transparent() const;
  std::int32_t AngleInForce() const;
  void Line(Rect32& r);
  void BoxOrCircle(const Rect32& r);
  void Picture(const Rect32& r);
  void PictureInto(PlotCanvas& canvas, const Rect32& box) const;
  void RichText(const Rect32& r);
  void PolyLine();
  void Handles(const Rect32& r);
  void Handle(Point32 p, bool filled);

  PlotCanvas& canvas_;
  const ObjectDrawTarget& t_;
  DiagramObjectRec& o_;
  const int width_;
  RGBColour line_colour_;
};

// Follows the row order of the dialogs' fill list, where 1 is solid; numbers without a case of
// their own also give a solid brush.
static DisplayBrushStyle BrushOf(std::int32_t fill_style) {
  switch (fill_style) {
    case 0: return DisplayBrushStyle::Hollow;
    case 2: return DisplayBrushStyle::BDiagonal;
    case 3: return DisplayBrushStyle::FDiagonal;
    case 4: return DisplayBrushStyle::Cross;
    case 5: return DisplayBrushStyle::DiagCross;
    case 6: return DisplayBrushStyle::Vertical;
    case 7: return DisplayBrushStyle::Horizontal;
    default: return DisplayBrushStyle::Solid;
  }
}

void ObjectDraw::SetLinePen(std::int32_t line_no) {
  // Takes the colour from the current pen, so the caller has to set the colour first, as Draw
  // does.
  PlotPen pen = canvas_.Pen();
  const int w = width_;
  switch (line_no) {
    case 0: case 1: pen = {pen.Colour, w, DisplayPenStyle::Solid}; break;
    case 2: pen = {pen.Colour, 2 * w, DisplayPenStyle::Solid}; break;
    case 3: pen = {pen.Colour, w, DisplayPenStyle::Dot}; break;
    case 4:
      // Number 4 depends on the kind: dashed for lines and polylines, no outline for the rest.
      // This matches the dialogs, whose shape list has None in the place where the line list has
      // Dashed.
      pen = LineKind() ? PlotPen{pen.Colour, w, DisplayPenStyle::Dash}
                       : PlotPen{pen.Colour, 1, DisplayPenStyle::None};
      break;
    case 5: pen = {pen.Colour, 2 * w, DisplayPenStyle::Dot}; break;
    case 6: pen = {pen.Colour, 2 * w, DisplayPenStyle::Dash}; break;
    case 7: pen = {pen.Colour, w, DisplayPenStyle::DashDot}; break;
    case 8: pen = {pen.Colour, 2 * w, DisplayPenStyle::DashDot}; break;
    case 9: pen = {pen.Colour, 1, DisplayPenStyle::None}; break;
    // Reached through a bound variable, for example, which may hold whole numbers outside 0 to 9.
    default: pen.Style = DisplayPenStyle::Solid; break;  // width kept
  }
  canvas_.SetPen(pen);
}

std::int32_t ObjectDraw::FillStyle() const {
  if (!Run()) return o_.FillStyleNo;
  const std::optional<std::int32_t> f = BoundWhole(o_.FillStyleVarNo);
  if (!f) return o_.FillStyleNo;
  // A bound number outside 0 to 7 counts as solid instead of falling back on the stored type. That
  // happens only when the value cannot be read as a whole number.
  return *f < 0 || *f > 7 ? 1 : *f;
}

bool ObjectDraw::Transparent() const {
  if (Run())
    if (const auto v = BoundValue(o_.TransparentVarNo)) return *v > 0.0L;
  return o_.isTransparent;
}

std::int32_t ObjectDraw::AngleInForce() const {
  if (!Run()) return o_.Angle;
  return BoundWhole(o_.AngleVarNo).value_or(o_.Angle);
}

void ObjectDraw::Draw(bool corners) {
  const PlotObjecttype kind = o_.ObjectType;
  // These two kinds are not painted here at all, not even with handles when selected.
  if (kind == PlotObjecttype::PCheckBox || kind == PlotObjecttype::PRadioGroup)
    return;
  std::int32_t colour = o_.LineColor;
  if (Run()) colour = BoundWhole(o_.LineColorVarNo).value_or(colour);
  line_colour_ = Grey() ? kBlack : ColourOfValue(colour);
  // The colour goes in before SetLinePen, which keeps it and chooses width and style.
  canvas_.SetPen({line_colour_, canvas_.Pen().Width, DisplayPenStyle::Solid});
  canvas_.SetBrush({canvas_.Brush().Colour, DisplayBrushStyle::Hollow});
  std::int32_t line_no = o_.LineNo;
  if (Run()) line_no = BoundWhole(o_.LineVarNo).value_or(line_no);
  SetLinePen(line_no);

  Rect32 r = SmallRectToRect(o_.theRect);
  std::int32_t w = r.Right - r.Left;
  std::int32_t h = r.Bottom - r.Top;
  const bool line = kind == PlotObjecttype::PLine;
  // Lines are left out because their variables 3 and 4 are the end point, not a size; Line reads
  // them itself.
  if (Run() && !line) {
    // Sizes follow their variables on paper too, scaled to it.
    if (const auto v = BoundValue(o_.VarNo[3]); v && *v > 0.0L)
      if (const auto s = BoundSmall(o_.VarNo[3], t_.scale)) {
        // The value was first tested for being above 0, so a variable at 0 or below keeps the
        // stored size without a warning. At scale 4 a value of 100 draws 400 wide.
        w = *s;
        r.Right = r.Left + w;
      }
    if (const auto v = BoundValue(o_.VarNo[4]); v && *v > 0.0L)
      if (const auto s = BoundSmall(o_.VarNo[4], t_.scale)) {
        h = *s;
        r.Bottom = r.Top + h;
      }
  }
  // Bound positions are not applied on paper, where the object keeps its stored place.
  if (Run() && !t_.printing) {
    if (const auto x = BoundSmall(o_.VarNo[1])) {
      // Nothing is left to show when the right edge is at 0 or less: x = -50 with width 40 ends at
      // -10. A line is exempt, since its end point is set separately and may still be in view.
      if (!line && *x + w <= 0) return;
      r.Left = *x;
      r.Right = r.Left + w;
    }
    if (const auto y = BoundSmall(o_.VarNo[2])) {
      if (!line && *y + h <= 0) return;
      r.Top = *y;
      r.Bottom = r.Top + h;
    }
  }
  // Gets the rectangle before the shift for the copy below, and after the return for objects that
  // lie out of view, so these do not count.
  if (t_.window) SetMinMaxRect(*t_.window, r, t_.printing);
  if (!t_.moving) {
    // Height over width, cut to float precision: 40 high and 100 wide gives 0.4. A zero width
    // gives infinity instead of a division by zero. While the object is being moved the earlier
    // ratio is kept.
    o_.AspectRatio =
        r.Right == r.Left
            ? static_cast<Real>(std::numeric_limits<float>::infinity())
            : static_cast<Real>(static_cast<float>(
                  static_cast<Real>(r.Bottom - r.Top) / (r.Right - r.Left)));
  }
  // A copy with a background is drawn relative to the diagram offset, so both corners move by it.
  // Line has to repeat this for the end point that it sets anew.
  const bool shifted = t_.to_clip && t_.has_background;
  if (shifted) {
    r.Left -= t_.diagram_offset.X;
    r.Top -= t_.diagram_offset.Y;
    r.Right -= t_.diagram_offset.X;
    r.Bottom -= t_.diagram_offset.Y;
  }
  switch (kind) {
    case PlotObjecttype::PLine: Line(r); break;
    case PlotObjecttype::PBox:
    case PlotObjecttype::PCircle: BoxOrCircle(r); break;
    case PlotObjecttype::PMeta: Picture(r); break;
    case PlotObjecttype::PRTF: RichText(r); break;
    case PlotObjecttype::PPolyLine:
      // PolyLine takes the first point without a test and relies on this return; an empty figure
      // gets no handles either.
      if (o_.NPts <= 0 || o_.Pts.empty()) return;
      PolyLine();
      break;
    default: break;
  }
  // Arrow heads are filled with the line's own colour, so the hollow brush from above has to be
  // replaced here.
  canvas_.SetBrush({line_colour_, DisplayBrushStyle::Solid});
  if (line && o_.ArrowHead != ArrowHeadType::none) {
    // Uses the rectangle as Line left it, so the head sits at the bound end point. Curvature is
    // the arrow size, and the second call swaps the two points to put a head on the other end.
    DrawObjectArrowHead(canvas_, {r.Left, r.Top}, {r.Right, r.Bottom},
                        o_.Curvature, line_colour_, o_.ArrowHead, t_.scale);
    if (!o_.SingleArrow)
      DrawObjectArrowHead(canvas_, {r.Right, r.Bottom}, {r.Left, r.Top},
                          o_.Curvature, line_colour_, o_.ArrowHead, t_.scale);
  }
  // Handles belong to the resting screen picture; they are left out on paper, in a copy and during
  // a move.
  if (o_.Selected && !t_.printing && !t_.to_clip && !t_.moving && corners)
    Handles(r);
}

void ObjectDraw::Line(Rect32& r) {
  // Draw moved the end along with a bound start; this undoes it. With 10 to 110 stored and the
  // start bound to 50, Draw made the end 150, and it goes back to 110 unless it is bound too. The
  // result is left in r for the arrow heads.
  r.Right = o_.theRect.Right;
  r.Bottom = o_.theRect.Bottom;
  if (Run() && !t_.printing) {
    r.Right = BoundSmall(o_.VarNo[3]).value_or(r.Right);
    r.Bottom = BoundSmall(o_.VarNo[4]).value_or(r.Bottom);
  }
  if (t_.to_clip && t_.has_background) {
    // The end was just read again in window coordinates, so it needs the shift that Draw had
    // already given to the start.
    r.Right -= t_.diagram_offset.X;
    r.Bottom -= t_.diagram_offset.Y;
  }
  std::int32_t line_no = o_.LineNo;
  if (Run()) line_no = BoundWhole(o_.LineVarNo).value_or(line_no);
  const Point32 from{r.Left, r.Top};
  const Point32 to{r.Right, r.Bottom};
  // Solid lines go straight to the canvas, as does type 9, whose pen draws nothing. The patterned
  // types 3 to 8 are built by DrawDottedLine, which is given the scale.
  if (line_no == 1 || line_no == 2 || line_no == 9) {
    canvas_.MoveTo(from);
    canvas_.LineTo(to);
  } else if (line_no >= 3 && line_no <= 8) {
    PlotOutputContext out;
    out.PlotScale = t_.scale;
    DottedLineState state;
    DrawDottedLine(canvas_, out, from, to, state);
  }
}

// The outline of an ellipse in `r` turned by `d` radians about `centre`.
static std::vector<Point32> TurnedEllipse(const Rect32& r, Point32 centre,
                                          Real d) {
  std::vector<Point32> pts;
  pts.reserve(kEllipseSteps);
  // The ellipse's own centre is kept with its half pixel, while the turn goes about the
  // whole-pixel centre passed in, the one also used for boxes.
  const Real cx = (r.Left + r.Right) / 2.0L;
  const Real cy = (r.Top + r.Bottom) / 2.0L;
  const Real a = (r.Right - r.Left) / 2.0L;
  const Real b = (r.Bottom - r.Top) / 2.0L;
  for (int i = 0; i < kEllipseSteps; ++i) {
    // 72 points lie 5 degrees apart. The first is not repeated at the end, so the outline has to
    // be closed by whoever draws it.
    const Real phi = 2.0L * kPi * i / kEllipseSteps;
    const Real x = cx + a * std::cos(phi) - centre.X;
    const Real y = cy + b * std::sin(phi) - centre.Y;
    pts.push_back(
        {static_cast<std::int32_t>(std::nearbyint(
             std::cos(d) * x - std::sin(d) * y + centre.X)),
         static_cast<std::int32_t>(std::nearbyint(
             std::sin(d) * x + std::cos(d) * y + centre.Y))});
  }
  return pts;
}

// A rounded rectangle's outline, down its left side first: the corners'
// quarter ellipses `curvature` wide and high, plain corners without.
static std::vector<Point32> RoundedOutline(const Rect32& r,
                                           std::int32_t curvature) {
  const auto plain = Corners(r);
  if (curvature <= 0) return {plain.begin(), plain.end()};
  // The radius is half the curvature but at most half the side, so that neighbouring corners do
  // not overlap: 60 on a 200 x 40 box gives 30 across and 20 down.
  const Real rx = std::min<Real>(curvature / 2.0L, (r.Right - r.Left) / 2.0L);
  const Real ry = std::min<Real>(curvature / 2.0L, (r.Bottom - r.Top) / 2.0L);
  const std::array<std::array<Real, 2>, 4> centres{
      {{r.Left + rx, r.Top + ry},
       {r.Left + rx, r.Bottom - ry},
       {r.Right - rx, r.Bottom - ry},
       {r.Right - rx, r.Top + ry}}};
  std::vector<Point32> pts;
  for (int corner = 0; corner < 4; ++corner)
    for (int step = 0; step <= kCornerSteps; ++step) {
      // The first corner runs from 270 to 180 degrees, which with y downwards is from the top edge
      // to the left side; each next corner starts 90 degrees lower. Seven points a corner make 28
      // in all.
      const Real phi =
          (270.0L - 90.0L * corner - 90.0L * step / kCornerSteps) * kPi / 180.0L;
      pts.push_back({static_cast<std::int32_t>(std::nearbyint(
                         centres[corner][0] + rx * std::cos(phi))),
                     static_cast<std::int32_t>(std::nearbyint(
                         centres[corner][1] + ry * std::sin(phi)))});
    }
  return pts;
}

static Real NormalAngle(std::int32_t a) {
  // The remainder keeps the sign of its operand in C++, so negative angles need a full turn added:
  // -90 becomes 270, 360 becomes 0 and 725 becomes 5.
  std::int32_t n = a % 360;
  if (n < 0) n += 360;
  return static_cast<Real>(n);
}

void ObjectDraw::BoxOrCircle(const Rect32& r) {
  // Brush and mask mode are held here and put back at the end, so that the settings of this fill
  // do not reach the next thing drawn.
  const PlotBrush held = canvas_.Brush();
  const bool held_mask = canvas_.MaskMode();
  const std::int32_t f = FillStyle();
  std::int32_t fill = o_.FillColor;
  if (f != 0 && Run()) fill = BoundWhole(o_.FillColorVarNo).value_or(fill);
  RGBColour brush = f == 0 ? kDiagramObjectsWhite : ColourOfValue(fill);
  // On paper without colour a solid fill prints white; patterned fills keep their colour.
  if (Grey() && o_.FillStyleNo == 1) brush = kDiagramObjectsWhite;
  canvas_.SetBrush({brush, BrushOf(f)});
  canvas_.SetMaskMode(Transparent());
  const std::int32_t a = AngleInForce();
  // Resets the corners to the unturned ones, so an object whose angle has gone back to 0 does not
  // keep old turned corners. The turned branch overwrites them.
  StorePlainCorners(o_);
  const bool box = o_.ObjectType == PlotObjecttype::PBox;
  if (a == 0) {
    // A box with square corners gets a curvature of 1 when drawn for a copy; elsewhere 0 stays 0.
    const std::int32_t curve =
        box && t_.to_clip && o_.Curvature == 0 ? 1 : o_.Curvature;
    if (box)
      canvas_.RoundRect(r, {curve, curve});
    else
      canvas_.Ellipse(r);
  } else {
    // Drawn plain into an image of its size and turned as pixels, centred
    // on the drawn rectangle whatever the angle; vector targets take the
    // turned outline. What is left out is the white the image starts as:
    // a quarter turn covers the whole image, and its bottom-left pixel is
    // then the outline's own colour.
    const Point32 centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    const Real d = -NormalAngle(a) * kPi / 180.0L;
    // The image has its own origin at 0, 0, while the outline below stays in the coordinates of
    // the target.
    const Rect32 local{0, 0, r.Right - r.Left, r.Bottom - r.Top};
    PlotCanvas plain(canvas_.Metrics());
    // The new canvas does not share the state of the target, so the pen and the brush chosen above
    // have to be carried over.
    plain.SetPen(canvas_.Pen());
    plain.SetBrush(canvas_.Brush());
    std::vector<Point32> outline;
    if (box) {
      plain.RoundRect(local, {o_.Curvature, o_.Curvature});
      outline = RoundedOutline(r, o_.Curvature);
      for (Point32& p : outline) p = Turn(p, centre, d);
    } else {
      plain.Ellipse(local);
      outline = TurnedEllipse(r, centre, d);
    }
    // The angle is passed in tenths of a degree and normalised first: -90 becomes 270 and then
    // 2700.
    canvas_.DrawTurned(
        r, {static_cast<int>(NormalAngle(a)) * 10, false, false, TurnedKey::White},
        plain.TakeItems(), std::move(outline));
    ComputeRotatedRect(o_);
  }
  canvas_.SetMaskMode(held_mask);
  canvas_.SetBrush(held);
}

void ObjectDraw::PictureInto(PlotCanvas& canvas, const Rect32& box) const {
  // Takes the canvas as a parameter because a mirrored, turned or transparent picture is first
  // drawn into an image of its own. A picture kind that cannot be drawn leaves a placeholder in
  // its box.
  if (IsDrawnPictureKind(PictureKindOf(o_.aMeta)))
    canvas.DrawPicture(box, o_.aMeta, kPicturePlaceholderLabel);
  else
    DrawPicturePlaceholder(canvas, box);
}

void ObjectDraw::RichText(const Rect32& r) {
  // On the screen the object's control shows the text.
  if (!t_.printing && !t_.to_clip && !t_.to_picture) return;
  // The margin grows with the scale, so the text keeps the same place within its box on paper as
  // on the screen.
  const auto inset =
      static_cast<std::int32_t>(std::lround(kRichTextInset * t_.scale));
  const Rect32 box{r.Left + inset, r.Top + inset, r.Right - inset,
                   r.Bottom - inset};
  // Loading must come before the test for readability. A text that cannot be read is replaced by a
  // labelled placeholder of the same box.
  o_.Rich.EnsureLoaded(o_.RichText);
  if (!o_.Rich.Readable()) {
    canvas_.DrawPicture(box, {}, kRichTextPlaceholderLabel);
    return;
  }
  // In run mode the lines are processed first and the processed text is written; in design mode
  // the source text is written as it stands.
  if (t_.run_mode) (void)o_.Rich.ProcessLines(o_.RichText, DocumentState().CalcDone);
  const std::string rtf =
      WriteReportRtf(t_.run_mode ? o_.Rich.Display() : o_.Rich.Source());
  canvas_.RichText(box,
                   {reinterpret_cast<const std::uint8_t*>(rtf.data()), rtf.size()},
                   t_.scale);
}

void ObjectDraw::Picture(const Rect32& r) {
  // Painting stores the drawn size in the object, with bound sizes and the scale already included.
  o_.aMetaWidth = r.Right - r.Left;
  o_.aMetaHeight = r.Bottom - r.Top;
  const std::int32_t a = AngleInForce();
  // A vertical mirror by itself counts only when DiagPlotWindowNo is 0; otherwise the picture goes
  // on to the turned or plain branch.
  const bool mirrored =
      o_.FlipHoriz || (o_.FlipVert && o_.DiagPlotWindowNo == 0);
  const Rect32 local{0, 0, r.Right - r.Left, r.Bottom - r.Top};
  PlotCanvas plain(canvas_.Metrics());
  plain.SetFont(canvas_.Font());
  if (mirrored) {
    // A mirrored picture is not turned; both mirrors are a half turn.
    PictureInto(plain, local);
    canvas_.DrawTurned(r, {0, o_.FlipHoriz, o_.FlipVert, TurnedKey::None},
                       plain.TakeItems(), {});
    return;
  }
  if (a == 0) {
    // An opaque upright picture needs no detour and goes straight to the target. A transparent one
    // is drawn into an image first, where the bottom left pixel gives the colour to leave out.
    if (!o_.isTransparent) {
      PictureInto(canvas_, r);
      return;
    }
    PictureInto(plain, local);
    canvas_.DrawTurned(r, {0, false, false, TurnedKey::BottomLeft},
                       plain.TakeItems(), {});
    return;
  }
  // Refreshes the corners at which Handles puts the four handles of a turned object.
  ComputeRotatedRect(o_);
  // On the target's brush, so that the corners the turn opens are white.
  plain.SetPen({kBlack, 1, DisplayPenStyle::None});
  plain.SetBrush(canvas_.Brush());
  const auto c = Corners(local);
  plain.Polygon(c);
  PictureInto(plain, local);
  canvas_.DrawTurned(
      r,
      {static_cast<int>(NormalAngle(a)) * 10, false, false,
       o_.isTransparent ? TurnedKey::BottomLeft : TurnedKey::None},
      plain.TakeItems(), {});
}

void ObjectDraw::PolyLine() {
  // Draw has already turned away a count of 0 or less, so the cast is sound and n is at least 1.
  const std::size_t n = std::min<std::size_t>(
      o_.Pts.size(), static_cast<std::size_t>(o_.NPts));
  std::vector<Point32> pts;
  pts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) pts.push_back({o_.Pts[i].X, o_.Pts[i].Y});
  // A bound left or top moves a copy of the points: the stored points
  // never carry the shift.
  if (Run() && o_.VarNo[1] > 0) {
    std::int32_t min_x = 99999;
    std::int32_t min_y = 99999;
    for (const Point32& p : pts) {
      min_x = std::min(min_x, p.X);
      min_y = std::min(min_y, p.Y);
    }
    const auto x = BoundSmall(o_.VarNo[1]);
    const auto y = BoundSmall(o_.VarNo[2]);
    // The shift brings the smallest x to the bound left: points starting at 40 with a value of 100
    // move by 60. A variable without a usable value gives no shift in its direction.
    const std::int32_t dx = x ? *x - min_x : 0;
    const std::int32_t dy = y ? *y - min_y : 0;
    for (Point32& p : pts) p = {p.X + dx, p.Y + dy};
  }
  canvas_.MoveTo(pts.front());
  if (o_.SingleArrow) {
    if (!o_.Smooth) {
      canvas_.Polyline(pts);
      return;
    }
    // A Bezier chain needs one start point and three more per segment, so the count is cut to fit:
    // 9 points give 3 * (8 / 3) + 1 = 7. Below 4 points no curve is drawn.
    if (n >= 4)
      canvas_.PolyBezier(std::span<const Point32>(pts.data(),
                                                  3 * ((n - 1) / 3) + 1));
    // In design mode the dotted line joins the points themselves, as the curve does not pass
    // through all of them. The curve's pen is put back afterwards.
    if (!Run() && !t_.printing) {
      const PlotPen held = canvas_.Pen();
      canvas_.SetPen({held.Colour, width_, DisplayPenStyle::Dot});
      canvas_.Polyline(pts);
      canvas_.SetPen(held);
    }
    return;
  }
  const PlotBrush held = canvas_.Brush();
  const bool held_mask = canvas_.MaskMode();
  const std::int32_t f = FillStyle();
  std::int32_t fill = o_.FillColor;
  if (Run()) fill = BoundWhole(o_.FillColorVarNo).value_or(fill);
  RGBColour brush = ColourOfValue(fill);
  if (Grey() && f == 1) brush = kDiagramObjectsWhite;
  // The same brush and mask steps as in BoxOrCircle, here for a closed figure; both settings are
  // restored after the polygon.
  canvas_.SetBrush({brush, BrushOf(f)});
  canvas_.SetMaskMode(Transparent());
  canvas_.Polygon(pts);
  canvas_.SetMaskMode(held_mask);
  canvas_.SetBrush(held);
}

void ObjectDraw::Handle(Point32 p, bool filled) {
  const PlotBrush held = canvas_.Brush();
  if (!filled) canvas_.SetBrush({held.Colour, DisplayBrushStyle::Hollow});
  // The square reaches this far to either side of the point, so it is twice as wide and is not
  // scaled.
  const std::int32_t k = kObjectHandleHalf;
  const std::array<Point32, 4> square{
      Point32{p.X - k, p.Y - k}, Point32{p.X + k, p.Y - k},
      Point32{p.X + k, p.Y + k}, Point32{p.X - k, p.Y + k}};
  canvas_.Polygon(square);
  canvas_.SetBrush(held);
}

void ObjectDraw::Handles(const Rect32& r) {
  // Handles sit on the stored rectangle, which is the one that editing changes. The drawn
  // rectangle r is only passed on to SetMinMaxRect.
  const Rect32 s = SmallRectToRect(o_.theRect);
  const bool grouped = o_.InGroup != nullptr;
  const RGBColour own = ColourOfValue(o_.LineColor);
  if (o_.ObjectType == PlotObjecttype::PRTF) {
    FrameSelectedText(canvas_, s, kSelectionColour, false);
    canvas_.SetBrush({canvas_.Brush().Colour, DisplayBrushStyle::Hollow});
    const std::array<Point32, 4> inset{
        Point32{s.Left + 4, s.Top + 4}, Point32{s.Right - 4, s.Top + 4},
        Point32{s.Right - 4, s.Bottom - 4}, Point32{s.Left + 4, s.Bottom - 4}};
    canvas_.Polygon(inset);
  }
  if (t_.window) SetMinMaxRect(*t_.window, r, t_.printing);
  // Members of a group show the group colour instead of their own, so the caller's colour counts
  // for ungrouped objects alone.
  const auto brush = [&](RGBColour c) {
    const RGBColour colour = grouped ? kGroupHandleColour : c;
    canvas_.SetPen({colour, 1, DisplayPenStyle::Solid});
    canvas_.SetBrush({colour, DisplayBrushStyle::Solid});
  };
  switch (o_.ObjectType) {
    case PlotObjecttype::PLine:
      brush(own);
      Handle({s.Left, s.Top}, true);
      Handle({s.Right, s.Bottom}, true);
      return;
    case PlotObjecttype::PPolyLine: {
      brush(own);
      // A negative count is raised to 0 first; the cast would otherwise turn it into a huge number
      // and the vector's size would win.
      const std::size_t n = std::min<std::size_t>(
          o_.Pts.size(), static_cast<std::size_t>(std::max(0, o_.NPts)));
      for (std::size_t i = 0; i < n; ++i) {
        // SelectedPt counts from 1, so index 2 is matched by 3. In design mode the picked point is
        // filled and the others stay hollow, unless the figure is in a group, where all are
        // filled.
        const bool picked =
            !Run() && static_cast<std::int32_t>(i + 1) == o_.SelectedPt;
        Handle({o_.Pts[i].X, o_.Pts[i].Y}, picked || grouped);
      }
      return;
    }
    default: break;
  }
  brush(kBlack);
  // A turned object has handles at its four turned corners, which the drawing step has just
  // refreshed. An upright one gets eight, at the corners and the middles of the sides.
  if (o_.Angle != 0) {
    for (int i = 0; i < 4; ++i)
      Handle({o_.RotatedRect[i].X, o_.RotatedRect[i].Y}, true);
    return;
  }
  const std::int32_t mx = (s.Left + s.Right) / 2;
  const std::int32_t my = (s.Top + s.Bottom) / 2;
  for (const Point32 p :
       {Point32{s.Left, s.Top}, Point32{mx, s.Top}, Point32{s.Right, s.Top},
        Point32{s.Right, my}, Point32{s.Right, s.Bottom},
        Point32{mx, s.Bottom}, Point32{s.Left, s.Bottom}, Point32{s.Left, my}})
    Handle(p, true);
}

}  // namespace

void DrawDiagramObject(PlotCanvas& canvas, const ObjectDrawTarget& target,
                       DiagramObjectRec& o, bool corners) {
  ObjectDraw(canvas, target, o).Draw(corners);
}

void AddObjectPainter(DiagramPainters& painters,
                      const ObjectDrawTarget& target) {
  // The target is copied into the painter, so the caller's own may go away. What its window member
  // points to is not copied and has to last as long as the painter.
  painters.Object = [target](PlotCanvas& canvas, DiagramObjectRec& o) {
    DrawDiagramObject(canvas, target, o, true);
  };
}

}  // namespace kyv

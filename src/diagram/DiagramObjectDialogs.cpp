// DiagramObjectDialogs.cpp - the object dialogs' rules.
#include "diagram/DiagramObjectDialogs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramNames.h"
#include "diagram/DiagramNewText.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// Fills the line, polyline, shape and group dialogs from an object and, on OK, checks the typed
// fields and stores them. A constructor copies the object into its fields; the window edits those,
// and Ok works on copies, so a refused field or name returns before the object is touched. Once
// everything is accepted the result is stored, some settings pass to the other selected objects or
// group members, and the document is marked changed. Name binding reports through the global error
// state, which BindName clears first and RefuseName reads and clears afterwards.
constexpr std::int32_t kScreenMargin = 10;  // [px] a start stays on screen
constexpr std::int32_t kLargestFrame = 100000;
constexpr std::int32_t kLargestArrowSize = 10;
constexpr std::int32_t kLargestCurve = 100;
constexpr std::int32_t kTurn = 360;  // [deg]
constexpr std::int32_t kEllipseSample = 60;  // [px]
constexpr std::size_t kDiagramObjectDialogsNameCapacity = 30;

// Strips blanks at both ends and leaves inner ones alone. Text of blanks alone gives an empty
// string, returned early because the length sum below needs a found start.
std::string DiagramObjectDialogsTrimmed(std::string_view s) {
  const std::size_t from = s.find_first_not_of(' ');
  if (from == std::string_view::npos) return {};
  return std::string(s.substr(from, s.find_last_not_of(' ') - from + 1));
}

// A whole number of pixels: digits and group separators only, held to
// 0..limit.
bool ReadPixels(const std::string& text, std::int32_t limit,
                std::int32_t& value) {
  // The digit test runs on the copy without separators, so a minus sign or a letter is refused,
  // while the conversion takes the trimmed text. On failure value stays as the caller set it.
  const std::string t = DiagramObjectDialogsTrimmed(text);
  const std::string digits = StripThousandSep(t);
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  std::int32_t n = 0;
  if (!ShortStrToInt(t, n)) return false;
  // Too large a number is pulled in, not refused: with a limit of 1910, 5000 becomes 1910. The
  // inner max keeps the bounds in order when the limit is negative, as for a screen width of 0
  // less the margin.
  value = std::clamp(n, 0, std::max(0, limit));
  return true;
}

// Takes 64 bits so that a sum such as left plus width can be tested as it is, before SetRect
// narrows it to the 16-bit fields of a stored rectangle.
bool FitsSmall(std::int64_t n) {
  return n >= std::numeric_limits<std::int16_t>::min() &&
         n <= std::numeric_limits<std::int16_t>::max();
}

// A signed whole number that a stored rectangle can hold.
bool ReadSmall(const std::string& text, std::int32_t& value) {
  // Unlike ReadPixels this accepts a minus sign and refuses what is out of range instead of
  // clamping it: -20 is taken, 40000 is not. On failure value is left alone.
  const std::string t = DiagramObjectDialogsTrimmed(text);
  std::int32_t n = 0;
  if (t.empty() || !ShortStrToInt(t, n) || !FitsSmall(n)) return false;
  value = n;
  return true;
}

// Shows the message with the field's label and hands the same field back, so that Ok can report
// and leave in one return statement.
ObjectDlgField Refuse(ObjectDlgField field, const char* label) {
  ShowMessageDlg(MessageWithArgs(kMsgIllegalDiagramInput, label), 0,
                 /*sound=*/true);
  return field;
}

// Expects the error state that BindName left behind and must read it before clearing it; a
// leftover error would otherwise outlast the dialog's message.
ObjectDlgField RefuseName() {
  ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
  ClearError();
  return ObjectDlgField::Name;
}

// Variable numbers count from 1, and 0 means unbound. The null test must come before NVars is
// read, as there may be no main block.
bool ValidVar(std::int32_t n) {
  return n >= 1 && G().MainBlock != nullptr && n <= G().MainBlock->NVars;
}

// The item name shown for an object whose first binding is `var_no`.
std::string NameOfBinding(std::int32_t var_no, std::string_view word) {
  // An unbound or out-of-range number gives an empty name, so the dialog opens with an empty name
  // field.
  if (!ValidVar(var_no)) return {};
  return ItemNameOfVariable(VariableAt(*G().MainBlock, var_no)->Name, word);
}

// Does nothing for a number that ValidVar rejects, so callers may pass bindings that were left at
// 0.
void SetGuess(std::int32_t var_no, Real guess) {
  if (ValidVar(var_no)) VariableAt(*G().MainBlock, var_no)->Guess = guess;
}

void SetGuessAndValue(std::int32_t var_no, Real v) {
  if (!ValidVar(var_no)) return;
  VariableRec& var = *VariableAt(*G().MainBlock, var_no);
  var.Guess = v;
  var.Value = v;
}

// AnimateOrder packs two fields into one number: the size is the frame and the sign the
// comparison. -12 reads as frame 12 with at least, 12 as exactly frame 12, and 0 as at least frame
// 0. AnimateOrderOf packs them again.
FrameFields FrameOf(const PlotObjectRec& o, const ObjectDlgPlace& place) {
  FrameFields f;
  f.shown = !place.diagram && place.animated;
  f.frame = std::min(std::abs(o.AnimateOrder), kLargestFrame);
  f.at_least = o.AnimateOrder <= 0;
  return f;
}

// Inverse of FrameOf: frame 12 with at least gives -12. Frame 0 is stored as 0 whichever
// comparison is chosen, and FrameOf reads that back as at least.
std::int32_t AnimateOrderOf(const FrameFields& f) {
  const std::int32_t n = std::clamp(f.frame, 0, kLargestFrame);
  return f.at_least ? -n : n;
}

// The caller passes the suffix of the object's first binding as word. The name is looked up only
// when the field is shown, so with several objects selected it stays empty.
NameFields NamesOf(const PlotObjectRec& o, const ObjectDlgPlace& place,
                   std::string_view word) {
  NameFields n;
  n.locked = o.Locked;
  n.hide_shown = place.diagram;
  n.hide = o.Hide;
  n.name_shown = place.diagram && place.n_selected <= 1;
  if (n.name_shown) n.name = NameOfBinding(o.VarNo[1], word);
  return n;
}

// Binds `o` by the trimmed name; false with the name's message shown.
bool BindName(const std::string& typed, std::span<const NameBinding> b) {
  // An earlier error must be cleared first, or the test below would take it for one raised by this
  // binding and show the wrong message.
  ClearError();
  if (BindItemName(CutText(DiagramObjectDialogsTrimmed(typed),
                           kDiagramObjectDialogsNameCapacity),
                   b))
    return true;
  // A refusal that set no error of its own gets the general illegal-name message here, so
  // RefuseName has a text to show.
  if (ErrorNumber() == 0)
    SetError(kErrIllegalName, DiagramObjectDialogsTrimmed(typed));
  return false;
}

// Stored line types count from 1 and list rows from 0: type 3 is row 2. Type 0, or one beyond the
// list, such as 7 in the four-row shape list, falls back to row 0.
std::int32_t LineTypeIndex(std::int32_t line_no, std::int32_t count) {
  return line_no < 1 || line_no > count ? 0 : line_no - 1;
}

void MarkEdited(const ObjectDlgPlace& place) {
  MarkChanged(place.diagram ? StatusReason::DiagramEdited
                            : StatusReason::PlotsEdited);
}

// The edited object's outline settings passed to the others.
void FollowOutline(const PlotObjectRec& from, PlotObjectRec& o) {
  // Curvature travels along because lines keep their arrow size in it; see LineDlgModel. Fill,
  // position, hiding and bindings stay with the other object.
  o.LineNo = from.LineNo;
  o.oldColorNo = from.oldColorNo;
  o.LineColor = from.LineColor;
  o.ArrowHead = from.ArrowHead;
  o.Locked = from.Locked;
  o.Curvature = from.Curvature;
}

// Narrows to 16 bits without a check. The shape dialog tests its values with FitsSmall beforehand;
// the line dialog's values are held to the screen size by ReadPixels.
void SetRect(SmallRect& r, std::int32_t left, std::int32_t top,
             std::int32_t right, std::int32_t bottom) {
  r.Left = static_cast<std::int16_t>(left);
  r.Top = static_cast<std::int16_t>(top);
  r.Right = static_cast<std::int16_t>(right);
  r.Bottom = static_cast<std::int16_t>(bottom);
}

}  // namespace

std::string_view FillTypeItemText(std::int32_t index,
                                  std::int32_t fill_colour) {
  if (index < 0 || index >= static_cast<std::int32_t>(kObjectFillTypes.size()))
    return {};
  // Item 1 is the solid fill. The wording depends on the colour, so a list showing these texts has
  // to be redrawn when the fill colour changes.
  if (index == 1 && fill_colour == kWhite) return "Opaque";
  return kObjectFillTypes[static_cast<std::size_t>(index)];
}

std::vector<PlotObjectRec*> OtherSelectedObjects(std::int32_t window_no,
                                                 const PlotObjectRec* edited) {
  // The pointers belong to the object list and hold only as long as the objects stay in it. A
  // dialog that keeps them in its place must not outlive a deletion of these objects.
  std::vector<PlotObjectRec*> out;
  for (const auto& o : DiagramFormState().ObjectList.Objects) {
    if (o.get() != edited && o->Selected && o->WindowNo == window_no)
      out.push_back(o.get());
  }
  return out;
}

void DeleteSelectedDiagramObjects(
    std::int32_t window_no,
    const std::function<bool(const PlotObjectRec&)>& fits) {
  auto& objects = DiagramFormState().ObjectList.Objects;
  // Group objects are exempt even when selected and accepted by fits, so a Delete can remove
  // members but leaves the group itself in the list.
  const auto goes = [&](const DiagramObjectRec& o) {
    return o.Selected && o.WindowNo == window_no &&
           o.ObjectType != PlotObjecttype::PGroup && fits(o);
  };
  // Group entries go first, while the objects they point to are still in the list; the test reads
  // the object through the entry and could not do so after the erase below.
  for (const auto& g : objects) {
    if (!g->GroupList || goes(*g)) continue;
    // Markers stay even when a section loses its last member. ApplyGroupAttributes finds the
    // section of an entry by counting them, so removing one would shift the later sections.
    std::erase_if(*g->GroupList, [&](const GroupEntry& e) {
      return e.kind == GroupEntry::Kind::Member && e.Object != nullptr &&
             goes(*e.Object);
    });
  }
  std::erase_if(objects, [&](const auto& o) { return goes(*o); });
  MarkChanged(StatusReason::DiagramEdited);
}

// ------------------------------------------------------------- line

LineDlgModel::LineDlgModel(PlotObjectRec& line, ObjectDlgPlace place)
    : line_(line), place_(std::move(place)) {
  caption_ = place_.diagram ? "Diagram Line Characteristics"
                            : "Plot Line Characteristics";
  LineDlgFields& f = fields_;
  f.arrow = line.ArrowHead;
  // For a line, Curvature holds the arrow size. A stored 0 shows as 1, and OK then stores that 1.
  f.arrow_size = std::clamp(line.Curvature, 1, kLargestArrowSize);
  f.double_arrow = !line.SingleArrow;
  f.line_colour = line.LineColor;
  // A type not yet set shows as the first; it is stored so on OK.
  f.line_type = LineTypeIndex(line.LineNo, kObjectLineTypes.size());
  // The coordinates are not sorted as the shape dialog does it: left and top are the start, right
  // and bottom the end, and swapping them would turn the arrow round.
  f.x1 = std::to_string(line.theRect.Left);
  f.y1 = std::to_string(line.theRect.Top);
  f.x2 = std::to_string(line.theRect.Right);
  f.y2 = std::to_string(line.theRect.Bottom);
  // With several lines selected the coordinate fields are off, and Ok then keeps the edited line's
  // own rectangle.
  f.coordinates_enabled = place_.n_selected <= 1;
  f.frame = FrameOf(line, place_);
  f.names = NamesOf(line, place_, ".X1");
}

ArrowHeadType LineDlgModel::ArrowOfSampleRow(std::int32_t y) {
  constexpr std::int32_t kRow = 22;  // [px] one sample row
  // Five rows of 22 pixels: y = 50 gives row 2. Positions above the first or below the last row
  // count as that row, so the cast stays within 0 to 4.
  const std::int32_t row = std::clamp(y / kRow, 0, 4);
  return static_cast<ArrowHeadType>(row);
}

ObjectDlgField LineDlgModel::Ok() {
  const LineDlgFields& f = fields_;
  // Everything below changes this copy. The returns for a refused field or name simply drop it,
  // which leaves line_ as it was.
  PlotObjectRec o = line_;
  o.ArrowHead = f.arrow;
  o.LineColor = f.line_colour;
  o.Curvature = std::clamp(f.arrow_size, 1, kLargestArrowSize);
  o.SingleArrow = !f.double_arrow;
  o.LineNo = std::clamp(f.line_type, 0, 7) + 1;
  o.Locked = f.names.locked;
  if (f.names.hide_shown) o.Hide = f.names.hide;
  if (f.coordinates_enabled) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    const std::int32_t w = place_.screen_width, h = place_.screen_height;
    // The start is held 10 pixels inside the right and bottom screen edges, the end just to the
    // edges: on a 1920 wide screen X1 reaches 1910 and X2 1920.
    if (!ReadPixels(f.x1, w - kScreenMargin, left))
      return Refuse(ObjectDlgField::X1, "X1");
    if (!ReadPixels(f.y1, h - kScreenMargin, top))
      return Refuse(ObjectDlgField::Y1, "Y1");
    if (!ReadPixels(f.x2, w, right)) return Refuse(ObjectDlgField::X2, "X2");
    if (!ReadPixels(f.y2, h, bottom)) return Refuse(ObjectDlgField::Y2, "Y2");
    SetRect(o.theRect, left, top, right, bottom);
  }
  if (place_.diagram && f.names.name_shown) {
    // The table points into the copy, so the variable numbers that binding writes are also dropped
    // when the name is refused.
    const NameBinding b[] = {
        {".X1", &o.VarNo[1], false},     {".Y1", &o.VarNo[2], false},
        {".X2", &o.VarNo[3], false},     {".Y2", &o.VarNo[4], false},
        {".Color", &o.LineColorVarNo, false},
        {".Hide", &o.HideVarNo, true},   {".Linetype", &o.LineVarNo, false}};
    if (!BindName(f.names.name, b)) return RefuseName();
    // Must follow the coordinate and colour steps, as the guesses take the values just accepted.
    // Suffixes that ended up without a variable are skipped by SetGuess.
    SetGuess(o.VarNo[1], o.theRect.Left);
    SetGuess(o.VarNo[2], o.theRect.Top);
    SetGuess(o.VarNo[3], o.theRect.Right);
    SetGuess(o.VarNo[4], o.theRect.Bottom);
    SetGuess(o.LineColorVarNo, o.LineColor);
    SetGuessAndValue(o.HideVarNo, 0.0L);
    SetGuess(o.LineVarNo, o.LineNo);
  }
  if (f.frame.shown) o.AnimateOrder = AnimateOrderOf(f.frame);
  line_ = std::move(o);
  // The others take the outline from the stored line, not from the fields, so they get the clamped
  // values. The frame condition is passed on for plots alone; diagram objects keep theirs.
  for (PlotObjectRec* other : place_.others) {
    FollowOutline(line_, *other);
    if (!place_.diagram) other->AnimateOrder = line_.AnimateOrder;
  }
  MarkEdited(place_);
  return ObjectDlgField::None;
}

// ---------------------------------------------------------- polyline

PolyLineDlgModel::PolyLineDlgModel(PlotObjectRec& figure, ObjectDlgPlace place)
    : figure_(figure), place_(std::move(place)) {
  PolyLineDlgFields& f = fields_;
  // For this kind SingleArrow is no arrow setting: set means an open polyline, clear a closed
  // polygon. ObjectDraw::PolyLine reads it the same way. Smoothing is offered for the open form
  // and filling for the closed one.
  const bool open = figure.SingleArrow;
  caption_ = open ? "Diagram Polyline Characteristics"
                  : "Diagram Polygon Characteristics";
  f.line_colour = figure.LineColor;
  f.line_type = LineTypeIndex(figure.LineNo, kObjectLineTypes.size());
  f.smooth_shown = open;
  f.smooth = open && figure.Smooth;
  f.fill_shown = !open;
  f.fill_colour = figure.FillColor;
  f.fill_type = std::clamp(figure.FillStyleNo, 0, 7);
  f.transparent = figure.isTransparent;
  f.location_shown = place_.n_selected < 2;
  f.left = std::to_string(figure.theRect.Left);
  f.top = std::to_string(figure.theRect.Top);
  f.frame = FrameOf(figure, place_);
  f.names = NamesOf(figure, place_, ".LEFT");
}

void PolyLineDlgModel::SetFillColour(std::int32_t colour) {
  fields_.fill_colour = colour;
  // A colour would not show with fill type 0, so choosing one switches to solid. White leaves the
  // type alone.
  if (colour != kWhite && fields_.fill_type == 0) fields_.fill_type = 1;
}

ObjectDlgField PolyLineDlgModel::Ok() {
  const PolyLineDlgFields& f = fields_;
  PlotObjectRec o = figure_;
  o.LineColor = f.line_colour;
  o.Curvature = 0;
  o.LineNo = std::clamp(f.line_type, 0, 7) + 1;
  o.Locked = f.names.locked;
  // A polygon is stored unsmoothed even if the field was set, because the option is not shown for
  // it.
  o.Smooth = f.smooth_shown && f.smooth;
  if (f.names.hide_shown) o.Hide = f.names.hide;
  if (f.fill_shown) {
    o.FillColor = f.fill_colour;
    o.FillStyleNo = std::clamp(f.fill_type, 0, 7);
    o.isTransparent = f.transparent;
  }
  if (f.location_shown) {
    std::int32_t left = 0, top = 0;
    if (!ReadPixels(f.left, place_.screen_width - kScreenMargin, left))
      return Refuse(ObjectDlgField::Left, "Left");
    if (!ReadPixels(f.top, place_.screen_height - kScreenMargin, top))
      return Refuse(ObjectDlgField::Top, "Top");
    // The shift is measured from the stored rectangle before SetRect replaces it. With Left at 40
    // and 55 typed, dx is 15, and the points and the right edge all move by 15, so the figure
    // keeps its size.
    const std::int32_t dx = left - figure_.theRect.Left;
    const std::int32_t dy = top - figure_.theRect.Top;
    // Bounded by both the point count and the vector's size, since the two are separate fields and
    // may differ.
    for (std::int32_t i = 0; i < o.NPts && i < static_cast<std::int32_t>(o.Pts.size()); ++i) {
      o.Pts[static_cast<std::size_t>(i)].X += dx;
      o.Pts[static_cast<std::size_t>(i)].Y += dy;
    }
    SetRect(o.theRect, left, top, o.theRect.Right + dx, o.theRect.Bottom + dy);
  }
  if (place_.diagram && f.names.name_shown) {
    const NameBinding b[] = {
        {".Left", &o.VarNo[1], false},
        {".top", &o.VarNo[2], false},
        {".LineColor", &o.LineColorVarNo, false},
        {".LineType", &o.LineVarNo, false},
        {".FillColor", &o.FillColorVarNo, false},
        {".Hide", &o.HideVarNo, true},
        {".Transparent", &o.TransparentVarNo, false},
        {".FillType", &o.FillStyleVarNo, false}};
    if (!BindName(f.names.name, b)) return RefuseName();
    // The table above has no suffix for entries 3 and 4, so an empty name clears them here.
    if (DiagramObjectDialogsTrimmed(f.names.name).empty())
      o.VarNo[3] = o.VarNo[4] = 0;
    // The position goes into the value as well as the guess, so a bound figure already has its new
    // place before the next calculation.
    SetGuessAndValue(o.VarNo[1], o.theRect.Left);
    SetGuessAndValue(o.VarNo[2], o.theRect.Top);
    SetGuess(o.LineColorVarNo, o.LineColor);
    SetGuess(o.LineVarNo, o.LineNo);
    SetGuess(o.FillColorVarNo, o.FillColor);
    SetGuess(o.TransparentVarNo, 0.0L);
    SetGuess(o.FillStyleVarNo, o.FillStyleNo);
  }
  if (f.frame.shown) o.AnimateOrder = AnimateOrderOf(f.frame);
  figure_ = std::move(o);
  for (PlotObjectRec* other : place_.others) {
    FollowOutline(figure_, *other);
    if (!place_.diagram) other->AnimateOrder = figure_.AnimateOrder;
  }
  MarkEdited(place_);
  return ObjectDlgField::None;
}

// ------------------------------------------------------------ shape

Point32 EllipseSampleSize(std::int32_t w, std::int32_t h) {
  // Absolute sizes, because a stored rectangle may run backwards. The longer side fills 60 pixels
  // and the other follows: 200 x 100 gives 60 x 30. After the test for two zeros the divisor is
  // the larger size and so above 0.
  const Real aw = std::abs(static_cast<Real>(w));
  const Real ah = std::abs(static_cast<Real>(h));
  if (aw == 0 && ah == 0) return {kEllipseSample, kEllipseSample};
  if (aw > ah)
    return {kEllipseSample,
            static_cast<std::int32_t>(std::lround(ah / aw * kEllipseSample))};
  return {static_cast<std::int32_t>(std::lround(aw / ah * kEllipseSample)),
          kEllipseSample};
}

ShapeDlgModel::ShapeDlgModel(PlotObjectRec& shape, ObjectDlgPlace place)
    : shape_(shape), place_(std::move(place)) {
  ShapeDlgFields& f = fields_;
  const PlotObjecttype kind = shape.ObjectType;
  const bool plain = kind == PlotObjecttype::PBox || kind == PlotObjecttype::PCircle;
  caption_ = place_.diagram ? "Diagram Object Characteristics"
                            : "Plot Object Characteristics";
  f.line_colour = shape.LineColor;
  f.line_type = LineTypeIndex(shape.LineNo, kShapeLineTypes.size());
  f.line_fill_shown = plain;
  f.fill_colour = shape.FillColor;
  f.fill_type = std::clamp(shape.FillStyleNo, 0, 7);
  f.transparent = shape.isTransparent;
  f.curve_shown = kind == PlotObjecttype::PBox;
  // The same stored field is the corner rounding here, with a range of 0 to 100, whereas a line
  // keeps its arrow size of 1 to 10 in it.
  f.curve = std::clamp(shape.Curvature, 0, kLargestCurve);
  // Shown normalised; stored so on OK.
  const std::int32_t left = std::min(shape.theRect.Left, shape.theRect.Right);
  const std::int32_t right = std::max(shape.theRect.Left, shape.theRect.Right);
  const std::int32_t top = std::min(shape.theRect.Top, shape.theRect.Bottom);
  const std::int32_t bottom = std::max(shape.theRect.Top, shape.theRect.Bottom);
  f.left = std::to_string(left);
  f.top = std::to_string(top);
  f.width = std::to_string(right - left);
  f.height = std::to_string(bottom - top);
  f.location_enabled = place_.n_selected < 2;
  f.angle_shown = place_.diagram && kind != PlotObjecttype::PRTF;
  // An angle outside one full turn either way is shown as 0 and becomes 0 on OK where the angle
  // field applies.
  f.angle = shape.Angle < -kTurn || shape.Angle > kTurn
                ? "0"
                : std::to_string(shape.Angle);
  f.picture_transparent_shown = kind == PlotObjecttype::PMeta;
  f.picture_transparent = shape.isTransparent;
  f.flips_shown = kind == PlotObjecttype::PMeta && place_.diagram &&
                  place_.n_selected == 1;
  f.flip_horizontal = shape.FlipHoriz;
  f.flip_vertical = shape.FlipVert;
  f.fill_window_shown = kind == PlotObjecttype::PRTF;
  f.fill_window = shape.AutoSizeRTF;
  f.frame = FrameOf(shape, place_);
  f.names = NamesOf(shape, place_, ".LEFT");
  // Overrides what NamesOf chose: here the name field stays visible for several selected objects
  // but is disabled and, by the line after next, empty.
  f.names.name_shown = place_.diagram;
  f.names.name_enabled = place_.n_selected < 2;
  if (place_.n_selected != 1) f.names.name.clear();
}

void ShapeDlgModel::EnterSize() {
  // Follow works from these held texts, not from the current fields. With 100 x 40 held, typing 1,
  // 15, 150 ends at height 60; taken from the fields, the first key would give 1 x 1 and the last
  // 150.
  hold_width_ = fields_.width;
  hold_height_ = fields_.height;
}

// The other size by the held ratio: at least 1.
static bool Follow(const std::string& typed, const std::string& held_this,
                   const std::string& held_other, std::string& out) {
  // False means that a text is no number or the held size is 0, which would be divided by; the
  // caller then leaves the other size as it is.
  std::int32_t n = 0, this_size = 0, other_size = 0;
  if (!ShortStrToInt(DiagramObjectDialogsTrimmed(typed), n) ||
      !ShortStrToInt(DiagramObjectDialogsTrimmed(held_this), this_size) ||
      !ShortStrToInt(DiagramObjectDialogsTrimmed(held_other), other_size) ||
      this_size == 0)
    return false;
  // Both the typed size and the result are raised to at least 1: with 100 x 40 held, a width of 1
  // gives 0.4, which rounds to 0 and is stored as 1.
  n = std::max(n, 1);
  const long v = std::lround(static_cast<Real>(n) / this_size * other_size);
  out = std::to_string(std::max(1L, v));
  return true;
}

void ShapeDlgModel::WidthChanged(const std::string& text) {
  fields_.width = text;
  if (!fields_.aspect || no_change_) return;
  // While this is set, a change reported for the other edit stores its text and stops, so the two
  // edits cannot keep driving each other.
  no_change_ = true;
  std::string h;
  if (Follow(text, hold_width_, hold_height_, h)) fields_.height = h;
  no_change_ = false;
}

void ShapeDlgModel::HeightChanged(const std::string& text) {
  fields_.height = text;
  if (!fields_.aspect || no_change_) return;
  no_change_ = true;
  std::string w;
  if (Follow(text, hold_height_, hold_width_, w)) fields_.width = w;
  no_change_ = false;
}

void ShapeDlgModel::SetFillColour(std::int32_t colour) {
  fields_.fill_colour = colour;
  if (colour != kWhite && fields_.fill_type == 0) fields_.fill_type = 1;
}

void ShapeDlgModel::SetFillType(std::int32_t index) {
  fields_.fill_type = std::clamp(index, 0, 7);
  // The counterpart of SetFillColour: choosing no fill resets the colour to white, so a colour is
  // not left behind under a type that hides it.
  if (fields_.fill_type == 0) fields_.fill_colour = kWhite;
}

void ShapeDlgModel::FillWindow(std::int32_t client_width) {
  fields_.fill_window = true;
  // Goes through WidthChanged so that the height follows by the held ratio when the aspect ratio
  // is fixed.
  WidthChanged(std::to_string(client_width));
}

ObjectDlgField ShapeDlgModel::Ok() {
  const ShapeDlgFields& f = fields_;
  const PlotObjecttype kind = shape_.ObjectType;
  PlotObjectRec o = shape_;
  o.ArrowHead = ArrowHeadType::none;
  o.oldColorNo = 0;
  o.LineColor = f.line_colour;
  o.LineNo = std::clamp(f.line_type, 0, 3) + 1;
  o.Locked = f.names.locked;
  if (f.names.hide_shown) o.Hide = f.names.hide;
  o.FillColor = f.fill_colour;
  o.FillStyleNo = std::clamp(f.fill_type, 0, 7);
  o.isTransparent = f.transparent;
  if (kind == PlotObjecttype::PBox) o.Curvature = std::clamp(f.curve, 0, kLargestCurve);
  if (kind == PlotObjecttype::PCircle) o.Curvature = 0;
  // For a picture this replaces the flag set from the general check box above, so it has to come
  // after it.
  if (kind == PlotObjecttype::PMeta) o.isTransparent = f.picture_transparent;
  // Numbers that no longer name a variable of the main block are set to 0, so the accepted object
  // does not keep a stale binding.
  for (std::int32_t& n : o.VarNo)
    if (!ValidVar(n)) n = 0;
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  if (!ReadSmall(f.left, left)) return Refuse(ObjectDlgField::Left, "Left");
  if (!ReadSmall(f.top, top)) return Refuse(ObjectDlgField::Top, "Top");
  // The far edge must fit as well: left 32000 with width 1000 gives 33000 and is refused at the
  // width. Both parts fit 16 bits by then, so the sum cannot overflow.
  if (!ReadSmall(f.width, width) || !FitsSmall(left + width))
    return Refuse(ObjectDlgField::Width, "Width");
  if (!ReadSmall(f.height, height) || !FitsSmall(top + height))
    return Refuse(ObjectDlgField::Height, "Height");
  SetRect(o.theRect, left, top, left + width, top + height);
  if (kind == PlotObjecttype::PMeta) {
    o.aMetaWidth = width;
    o.aMetaHeight = height;
  }
  if (kind == PlotObjecttype::PRTF) o.AutoSizeRTF = f.fill_window;
  if (place_.diagram && place_.n_selected == 1) {
    if (f.flips_shown) {
      o.FlipHoriz = f.flip_horizontal;
      o.FlipVert = f.flip_vertical;
    }
    if (f.angle_shown) {
      // An empty field means 0. Text that starts with neither a digit nor a minus sign keeps the
      // stored angle, while a bad number such as 12x is refused.
      const std::string a = DiagramObjectDialogsTrimmed(f.angle);
      if (a.empty()) {
        o.Angle = 0;
      } else if (a[0] == '-' || std::isdigit(static_cast<unsigned char>(a[0]))) {
        std::int32_t angle = 0;
        if (!ShortStrToInt(a, angle)) return Refuse(ObjectDlgField::Angle, "Angle");
        while (angle > kTurn) angle -= kTurn;
        // Whole turns above 360 were taken off: 725 becomes 365 and then 5, while 360 itself
        // stays.
        o.Angle = angle;
      }
    }
    const NameBinding b[] = {
        {".left", &o.VarNo[1], false},
        {".top", &o.VarNo[2], false},
        {".width", &o.VarNo[3], false},
        {".height", &o.VarNo[4], false},
        {".angle", &o.AngleVarNo, false},
        {".fillColor", &o.FillColorVarNo, false},
        {".lineColor", &o.LineColorVarNo, false},
        {".FillType", &o.FillStyleVarNo, false},
        {".LineType", &o.LineVarNo, false},
        {".Transparent", &o.TransparentVarNo, false},
        {".hide", &o.HideVarNo, true}};
    if (!BindName(f.names.name, b)) return RefuseName();
    SetGuessAndValue(o.HideVarNo, 0.0L);
  }
  if (f.frame.shown) o.AnimateOrder = AnimateOrderOf(f.frame);
  shape_ = std::move(o);
  for (PlotObjectRec* other : place_.others) {
    const bool line = other->ObjectType == PlotObjecttype::PLine;
    other->LineNo = shape_.LineNo;
    other->LineColor = shape_.LineColor;
    other->oldColorNo = shape_.oldColorNo;
    other->FillColor = shape_.FillColor;
    other->FillStyleNo = shape_.FillStyleNo;
    // In the Plot window a selected line keeps its curvature and arrow head: its curvature is an
    // arrow size, and a corner rounding of up to 100 would not fit it.
    if (place_.diagram || !line) {
      if (kind == PlotObjecttype::PBox) other->Curvature = shape_.Curvature;
      if (kind == PlotObjecttype::PCircle) other->Curvature = 0;
      other->ArrowHead = ArrowHeadType::none;
    }
    other->Locked = shape_.Locked;
    if (!place_.diagram) {
      other->Hide = shape_.Hide;
      if (f.frame.shown) other->AnimateOrder = shape_.AnimateOrder;
    }
  }
  MarkEdited(place_);
  return ObjectDlgField::None;
}

// ------------------------------------------------------------ group

GroupDlgModel::GroupDlgModel(DiagramObjectRec& group) : group_(group) {
  fields_.locked = group.Locked;
  fields_.hide_shown = true;
  fields_.hide = group.Hide;
  fields_.name_shown = true;
  // The hide variable stands for the group's name here, unlike the other dialogs, which look it up
  // through the first position variable.
  fields_.name = NameOfBinding(group.HideVarNo, ".HIDE");
}

ObjectDlgField GroupDlgModel::Ok() {
  // Binding writes to these locals. They are copied into the group after the name is accepted, so
  // a refusal leaves the group's variables alone.
  std::int32_t hide_var = group_.HideVarNo;
  FourFrom1<std::int32_t> vars = group_.VarNo;
  const NameBinding b[] = {{".hide", &hide_var, true},
                           {".left", &vars[1], false},
                           {".top", &vars[2], false},
                           {".width", &vars[3], false},
                           {".height", &vars[4], false}};
  if (!BindName(fields_.name, b)) return RefuseName();
  group_.HideVarNo = hide_var;
  group_.VarNo = vars;
  group_.Locked = fields_.locked;
  group_.Hide = fields_.hide;
  // Must come after Locked and Hide are stored, since it reads them from the group.
  ApplyGroupAttributes(&group_);
  MarkChanged(StatusReason::DiagramEdited);
  return ObjectDlgField::None;
}

void ApplyGroupAttributes(DiagramObjectRec* group) {
  if (group == nullptr || !group->GroupList) return;
  const bool hide = group->Hide;
  const bool locked = group->Locked;
  // Entries do not carry their section. It starts at 1 and goes up with each marker, so after two
  // markers the entries belong to section 3; a marker past the last section ends the walk.
  std::int32_t section = 1;
  for (const GroupEntry& e : *group->GroupList) {
    if (e.kind == GroupEntry::Kind::Marker) {
      if (++section > kGroupSections) return;
      continue;
    }
    if (e.kind != GroupEntry::Kind::Member) continue;
    // The old flags are saved before they are overwritten. The hidden flag comes as a reference
    // because objects call it Hide and the other kinds Hidden.
    const auto take = [&](auto& m, bool& hidden) {
      m.HoldHidden = hidden;
      m.HoldLocked = m.Locked;
      hidden = hide;
      m.Locked = locked;
    };
    switch (static_cast<GroupSection>(section)) {
      case GroupSection::Objects:
        // The section decides which of the entry's pointers is used; an entry whose pointer is
        // null is passed over.
        if (e.Object != nullptr) take(*e.Object, e.Object->Hide);
        break;
      case GroupSection::Items:
        if (e.Item != nullptr) {
          take(*e.Item, e.Item->Hidden);
          e.Item->Selected = group->Selected;
        }
        break;
      case GroupSection::Buttons:
        if (e.Button != nullptr) take(*e.Button, e.Button->Hidden);
        break;
      case GroupSection::CheckBoxes:
        if (e.CheckBox != nullptr) take(*e.CheckBox, e.CheckBox->Hidden);
        break;
      case GroupSection::RadioGroups:
        if (e.RadioGroup != nullptr) take(*e.RadioGroup, e.RadioGroup->Hidden);
        break;
    }
  }
}

}  // namespace kyv

// DiagramDrawingTools.cpp - polyline vertices added and deleted.
#include "diagram/DiagramDrawingTools.h"

#include <algorithm>
#include <memory>

#include "core/document/DocumentStatus.h"
#include "core/style/Colours.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramUndo.h"
#include "plots/edit/PlotArrange.h"
#include "plots/edit/PlotMouse.h"

namespace kyv {

// Edits the drawing objects of the diagram and runs the tools that draw new ones. The menu
// functions take the selection, change its object in place and mark the document changed on
// success. Stacking order is position in a shared list, with the front at its end.
// DiagramDrawingTool is a state machine: Start appends a fresh object and waits, Press begins
// drawing, Move updates the free end, and Release or Enter stores geometry. The object must stay
// last in the list until Finish or Cancel, because Object() recognises it by that position.
static DiagramObjectRec* SelectedPolyLine(DiagramSelection& sel) {
  DiagramObjectRec* o = sel.SelectedObjectPtr;
  if (!o || !o->Selected || o->ObjectType != PlotObjecttype::PPolyLine)
    return nullptr;
  return o;
}

bool AddDiagramPolyLinePoint(DiagramSelection& sel) {
  DiagramObjectRec* o = SelectedPolyLine(sel);
  if (!o || !InsertPolyLinePoint(*o)) return false;
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

bool DeleteDiagramPolyLinePoint(DiagramSelection& sel) {
  DiagramObjectRec* o = SelectedPolyLine(sel);
  if (!o || !RemovePolyLinePoint(*o)) return false;
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

static DiagramObjectRec* SelectedPicture(DiagramSelection& sel) {
  DiagramObjectRec* o = sel.SelectedObjectPtr;
  return o && !o->aMeta.empty() ? o : nullptr;
}

// A turned or flipped picture is a change the document must keep.
bool RotateDiagramPicture(DiagramSelection& sel) {
  DiagramObjectRec* o = SelectedPicture(sel);
  if (!o) return false;
  o->Angle += 90;
  // One subtraction is enough as long as the angle began within 0 .. 359: 270 becomes 360 and then
  // 0, and 315 becomes 405 and then 45.
  if (o->Angle > 359) o->Angle -= 360;
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

bool FlipDiagramPicture(DiagramSelection& sel, bool horizontal) {
  DiagramObjectRec* o = SelectedPicture(sel);
  if (!o) return false;
  // A reference, so the toggle below lands in the object itself; flipping twice the same way
  // restores the picture.
  bool& flag = horizontal ? o->FlipHoriz : o->FlipVert;
  flag = !flag;
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

namespace {

// The item's new place, or nothing when it stays.
template <class List>
std::optional<std::size_t> Restack(List& list, std::size_t i,
                                   StackingMove move) {
  const std::size_t n = list.size();
  // Starts as "stays", so an item already at the end it should move to falls through to the
  // nullopt below and the list is left untouched.
  std::size_t to = i;
  switch (move) {
    case StackingMove::Forward: if (i + 1 < n) to = i + 1; break;
    case StackingMove::ToFront: if (i + 1 < n) to = n - 1; break;
    case StackingMove::Backward: if (i > 0) to = i - 1; break;
    case StackingMove::ToBack: if (i > 0) to = 0; break;
  }
  if (to == i) return std::nullopt;
  auto item = std::move(list[i]);
  // The target index is right after the erase too. In A B C D, Forward on B (1) gives A C D, and
  // inserting at 2 gives A C B D; ToFront inserts at 3, which is then the end. Only the owning
  // pointer moves, so pointers to the record stay valid.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
  return to;
}

template <class List, class Pred>
std::optional<std::size_t> TheOneSelected(const List& list, Pred selected) {
  // Two selected items give nothing, just as none does, so a caller can't tell the two cases
  // apart. Entries of the list must not be null.
  std::optional<std::size_t> one;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!selected(*list[k])) continue;
    if (one) return std::nullopt;
    one = k;
  }
  return one;
}

}  // namespace

bool MoveInStack(DiagramSelection& sel, StackingMove move) {
  DiagramFormRec& form = DiagramFormState();
  const std::int32_t w = sel.window_no;
  const auto mine = [w](const auto& item) {
    return item.WindowNo == w && item.Selected;
  };
  std::optional<std::size_t> to;
  PSelectType type = PSelectType::PObject;
  if (const auto k = TheOneSelected(form.ObjectList.Objects, mine)) {
    to = Restack(form.ObjectList.Objects, *k, move);
    // The number is a position in the list and must follow the move; SelectedObjectPtr needs no
    // change, since the record keeps its address.
    if (to) sel.SelectedObjectNo = static_cast<std::int32_t>(*to);
  } else if (const auto t = TheOneSelected(form.TextList, mine)) {
    to = Restack(form.TextList, *t, move);
    type = PSelectType::PText;
  }
  if (!to) return false;
  // The one selected item is the reference item at its new place.
  sel.FirstSelected = static_cast<std::int32_t>(*to);
  sel.FirstSelectedType = type;
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

namespace {

constexpr std::int32_t kLime = 0x00FF00;
constexpr std::int32_t kNewArrowSize = 3;

bool DiagramDrawingToolsHolds(const Rect32& r, Point32 p) {
  // Left and top edges belong to the rectangle, right and bottom don't: with Left 0 and Right 100,
  // X 99 is inside and 100 is outside.
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

PlotObjecttype TypeOf(DiagramToolKind k) {
  switch (k) {
    case DiagramToolKind::Line: return PlotObjecttype::PLine;
    case DiagramToolKind::Box: return PlotObjecttype::PBox;
    case DiagramToolKind::Ellipse: return PlotObjecttype::PCircle;
    // PolyLine and Polygon share one object type; NewObject tells them apart by fill colour and
    // SingleArrow.
    default: return PlotObjecttype::PPolyLine;
  }
}

// The template of a new line (the last line of any window) or shape (the
// last of its kind in the window); polylines have none.
const DiagramObjectRec* TemplateOf(DiagramToolKind k, std::int32_t window_no) {
  if (k == DiagramToolKind::PolyLine || k == DiagramToolKind::Polygon)
    return nullptr;
  const PlotObjecttype type = TypeOf(k);
  const auto& objects = DiagramFormState().ObjectList.Objects;
  // Searched from the end, so the object nearest the front of the stack supplies the style.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    const DiagramObjectRec* o = it->get();
    if (!o || o->ObjectType != type) continue;
    if (k == DiagramToolKind::Line || o->WindowNo == window_no) return o;
  }
  return nullptr;
}

std::unique_ptr<DiagramObjectRec> NewObject(DiagramToolKind k,
                                            std::int32_t window_no) {
  auto made = std::make_unique<DiagramObjectRec>();
  if (const DiagramObjectRec* t = TemplateOf(k, window_no)) {
    // The style, never the bindings, rotation or group.
    static_cast<PlotObjectRec&>(*made) = static_cast<const PlotObjectRec&>(*t);
    // The assignment above copies the whole PlotObjectRec part at once, so what must not carry
    // over is cleared here field by field. A field added to that part is inherited by new objects
    // unless it is reset here as well.
    made->Angle = 0;
    made->AngleVarNo = 0;
    made->LineColorVarNo = 0;
    made->FillColorVarNo = 0;
    for (int i = 1; i <= 4; ++i) made->VarNo[i] = 0;
    made->Selected = false;
    // For a line, Locked and Hide stay as the copy left them; a box or ellipse starts unlocked and
    // visible.
    if (k != DiagramToolKind::Line) {
      made->Locked = false;
      made->Hide = false;
    }
  } else {
    made->ObjectType = TypeOf(k);
    made->LineNo = 1;
    made->LineColor = 0;
    made->FillColor =
        k == DiagramToolKind::Polygon ? kLime : kWhite;
    made->SingleArrow = k != DiagramToolKind::Polygon;
    // The field does double duty: for lines and polylines it receives the arrow size, for a box or
    // ellipse it is 0.
    made->Curvature = k == DiagramToolKind::Box || k == DiagramToolKind::Ellipse
                          ? 0
                          : kNewArrowSize;
    made->AspectRatio = 1.0L;
    if (k == DiagramToolKind::PolyLine || k == DiagramToolKind::Polygon)
      made->Pts.resize(static_cast<std::size_t>(kPolyLinePoints));
  }
  // Set after the copy, because a line's template may come from another window.
  made->WindowNo = window_no;
  return made;
}

}  // namespace

bool DiagramDrawingTool::Start(DiagramToolKind kind, std::int32_t window_no,
                               const Rect32& client, const Rect32& tool_bar,
                               bool printing) {
  if (printing) return false;
  kind_ = kind;
  client_ = client;
  tool_bar_ = tool_bar;
  // Undo then takes the drawn object away again.
  MakeBackup(window_no, {client.Right - client.Left, client.Bottom - client.Top});
  // Made before it is appended, or the template search would find the new object itself. The raw
  // pointer is taken before the move, which leaves `made` empty.
  auto made = NewObject(kind, window_no);
  object_ = made.get();
  DiagramFormState().ObjectList.Objects.push_back(std::move(made));
  state_ = ToolState::Waiting;
  // Forgets the last release of an earlier drawing, so that the first vertex isn't timed against
  // it.
  last_release_.reset();
  beep_ = false;
  return true;
}

// Returns the object while it is still the last of the list, else null. The address is compared
// without being followed, so this works even if the object was deleted meanwhile.
DiagramObjectRec* DiagramDrawingTool::Object() const {
  const auto& objects = DiagramFormState().ObjectList.Objects;
  if (objects.empty() || objects.back().get() != object_) return nullptr;
  return object_;
}

ToolState DiagramDrawingTool::Cancel() {
  // Pops only when the last entry is really the tool's object; otherwise the list changed under
  // the tool and is left alone.
  if (Object()) DiagramFormState().ObjectList.Objects.pop_back();
  object_ = nullptr;
  return state_ = ToolState::Cancelled;
}

ToolState DiagramDrawingTool::Finish() {
  // The object stays in the list, which owns it; the tool merely lets go of it.
  object_ = nullptr;
  MarkChanged(StatusReason::DiagramEdited);
  return state_ = ToolState::Finished;
}

ToolState DiagramDrawingTool::Press(const ToolPointer& e) {
  // Later presses of a polyline arrive in the Drawing state and are ignored; its vertices are
  // taken on release.
  if (state_ != ToolState::Waiting) return state_;
  if (!Object()) return Cancel();
  const bool shape =
      kind_ == DiagramToolKind::Box || kind_ == DiagramToolKind::Ellipse;
  if (shape) {
    if (e.right) return state_;  // only a left press starts a shape
  } else if (e.right || !DiagramDrawingToolsHolds(client_, e.at) ||
             DiagramDrawingToolsHolds(tool_bar_, e.at)) {
    return Cancel();
  }
  // Both ends start at the press, so a release without a move gives a line or shape of no extent.
  from_ = to_ = e.at;
  return state_ = ToolState::Drawing;
}

ToolState DiagramDrawingTool::Move(const ToolPointer& e) {
  if (state_ != ToolState::Drawing) return state_;
  // A figure's pointer left of or above the client area keeps the last accepted end point and asks
  // for a beep.
  if (Figure() && (e.at.X < client_.Left || e.at.Y < client_.Top)) {
    beep_ = true;
    return state_;
  }
  // With Shift the end is constrained relative to from_, which for a figure is its last vertex.
  if (!e.shift)
    to_ = e.at;
  else if (kind_ == DiagramToolKind::Box || kind_ == DiagramToolKind::Ellipse)
    to_ = ConstrainToolBox(from_, e.at);
  else
    to_ = ConstrainToolLine(from_, e.at);
  return state_;
}

ToolState DiagramDrawingTool::Vertex(bool enter,
                                     std::optional<std::int64_t> time) {
  DiagramObjectRec* o = Object();
  if (!o) return Cancel();
  // The vertex is to_, as the last Move left it, and last_release_ carries the timing from one
  // vertex to the next.
  const bool done = TakeFigureVertex(*o, to_, kind_ == DiagramToolKind::Polygon,
                                     enter, time, last_release_);
  from_ = to_;
  return done ? Finish() : state_;
}

// The event's position is not read: the end point comes from the last Move, which must therefore
// be sent first. Dragging from (50,40) to (10,20) stores 50 as the left edge and 10 as the right.
ToolState DiagramDrawingTool::Release(const ToolPointer& e) {
  if (state_ != ToolState::Drawing || e.right) return state_;
  if (Figure()) return Vertex(false, e.time_ms);
  DiagramObjectRec* o = Object();
  if (!o) return Cancel();
  // As drawn: a rectangle is not normalised.
  o->theRect = RectToSmallRect({from_.X, from_.Y, to_.X, to_.Y});
  return Finish();
}

ToolState DiagramDrawingTool::Enter() {
  if (state_ != ToolState::Drawing || !Figure()) return state_;
  // A key press has no release time, hence the empty time.
  return Vertex(true, std::nullopt);
}

ToolState DiagramDrawingTool::Escape() {
  // A finished drawing is left as it is, so a late Escape can't remove the object.
  if (state_ == ToolState::Waiting || state_ == ToolState::Drawing)
    return Cancel();
  return state_;
}

bool DiagramDrawingTool::TakeBeep() {
  // Reading clears the flag, so several refused moves between two calls give one beep.
  const bool b = beep_;
  beep_ = false;
  return b;
}

}  // namespace kyv

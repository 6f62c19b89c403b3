// DiagramDrawingTools.cpp - polyline vertices added and deleted.
#include "diagram/DiagramDrawingTools.h"

#include <memory>

#include "core/document/DocumentStatus.h"
#include "diagram/DiagramForm.h"
#include "plots/edit/PlotArrange.h"
#include "plots/edit/PlotMouse.h"

namespace kyv {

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

namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kLime = 0x00FF00;
constexpr std::int32_t kNewArrowSize = 3;

bool Holds(const Rect32& r, Point32 p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

PlotObjecttype TypeOf(DiagramToolKind k) {
  switch (k) {
    case DiagramToolKind::Line: return PlotObjecttype::PLine;
    case DiagramToolKind::Box: return PlotObjecttype::PBox;
    case DiagramToolKind::Ellipse: return PlotObjecttype::PCircle;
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
    made->Angle = 0;
    made->AngleVarNo = 0;
    made->LineColorVarNo = 0;
    made->FillColorVarNo = 0;
    for (int i = 1; i <= 4; ++i) made->VarNo[i] = 0;
    made->Selected = false;
    if (k != DiagramToolKind::Line) {
      made->Locked = false;
      made->Hide = false;
    }
  } else {
    made->ObjectType = TypeOf(k);
    made->LineNo = 1;
    made->LineColor = 0;
    made->FillColor = k == DiagramToolKind::Polygon ? kLime : kWhite;
    made->SingleArrow = k != DiagramToolKind::Polygon;
    made->Curvature = k == DiagramToolKind::Box || k == DiagramToolKind::Ellipse
                          ? 0
                          : kNewArrowSize;
    made->AspectRatio = 1.0L;
    if (k == DiagramToolKind::PolyLine || k == DiagramToolKind::Polygon)
      made->Pts.resize(static_cast<std::size_t>(kPolyLinePoints));
  }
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
  auto made = NewObject(kind, window_no);
  object_ = made.get();
  DiagramFormState().ObjectList.Objects.push_back(std::move(made));
  state_ = ToolState::Waiting;
  last_release_.reset();
  beep_ = false;
  return true;
}

DiagramObjectRec* DiagramDrawingTool::Object() const {
  const auto& objects = DiagramFormState().ObjectList.Objects;
  if (objects.empty() || objects.back().get() != object_) return nullptr;
  return object_;
}

ToolState DiagramDrawingTool::Cancel() {
  if (Object()) DiagramFormState().ObjectList.Objects.pop_back();
  object_ = nullptr;
  return state_ = ToolState::Cancelled;
}

ToolState DiagramDrawingTool::Finish() {
  object_ = nullptr;
  MarkChanged(StatusReason::DiagramEdited);
  return state_ = ToolState::Finished;
}

ToolState DiagramDrawingTool::Press(const ToolPointer& e) {
  if (state_ != ToolState::Waiting) return state_;
  if (!Object()) return Cancel();
  const bool shape =
      kind_ == DiagramToolKind::Box || kind_ == DiagramToolKind::Ellipse;
  if (shape) {
    if (e.right) return state_;  // only a left press starts a shape
  } else if (e.right || !Holds(client_, e.at) || Holds(tool_bar_, e.at)) {
    return Cancel();
  }
  from_ = to_ = e.at;
  return state_ = ToolState::Drawing;
}

ToolState DiagramDrawingTool::Move(const ToolPointer& e) {
  if (state_ != ToolState::Drawing) return state_;
  if (Figure() && (e.at.X < client_.Left || e.at.Y < client_.Top)) {
    beep_ = true;
    return state_;
  }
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
  const bool done = TakeFigureVertex(*o, to_, kind_ == DiagramToolKind::Polygon,
                                     enter, time, last_release_);
  from_ = to_;
  return done ? Finish() : state_;
}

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
  return Vertex(true, std::nullopt);
}

ToolState DiagramDrawingTool::Escape() {
  if (state_ == ToolState::Waiting || state_ == ToolState::Drawing)
    return Cancel();
  return state_;
}

bool DiagramDrawingTool::TakeBeep() {
  const bool b = beep_;
  beep_ = false;
  return b;
}

}  // namespace kyv

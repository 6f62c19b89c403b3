// DiagramDrawingTools.h - the Diagram window's drawing tools without a
// window: a new line, rectangle, ellipse, polyline or polygon drawn from
// the pointer's events, and the editing of polyline vertices from the
// object menu (Add Point, Delete Point), over the rules the Plot window's
// tools and menu follow.
#pragma once

#include <cstdint>
#include <optional>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramHitTest.h"

namespace kyv {

// On the selected polyline's selected vertex (SelectedPt from 1): Add
// Point inserts a vertex beside it (message 810 at 500 vertices), Delete
// Point removes it; true when the vertices changed, and the document is
// then marked changed.
bool AddDiagramPolyLinePoint(DiagramSelection& sel);
bool DeleteDiagramPolyLinePoint(DiagramSelection& sel);

// The object menu's Rotate (a quarter turn more, within 0 .. 359) and
// Flip Horizontal or Vertical of the selected picture; false when the
// selected object has no picture.
bool RotateDiagramPicture(DiagramSelection& sel);
bool FlipDiagramPicture(DiagramSelection& sel, bool horizontal);

// The stacking order of the one selected object of the window, else of
// the one selected text item, in the list all windows share; false when
// nothing moved.
enum class StackingMove : std::uint8_t { Forward, ToFront, Backward, ToBack };
bool MoveInStack(DiagramSelection& sel, StackingMove move);

enum class DiagramToolKind : std::uint8_t {
  Line, Box, Ellipse, PolyLine, Polygon
};

// A pointer event in document coordinates.
struct ToolPointer {
  Point32 at;
  bool shift = false;
  bool right = false;    // the right button
  std::int64_t time_ms = 0;  // of the program clock
};

enum class ToolState : std::uint8_t { Waiting, Drawing, Finished, Cancelled };

// One drawing, from the tool's click to its finishing release or its
// cancel. The new object is the last of the object list all the while; a
// cancel (Escape, a right press, a first press outside the client area or
// on the tool bar) removes it again, a finished one marks the document
// changed.
class DiagramDrawingTool {
 public:
  // The undo copy taken, then the new object appended, copied from its
  // template or made with the defaults; false while printing. `client` and `tool_bar` in document
  // coordinates.
  bool Start(DiagramToolKind kind, std::int32_t window_no, const Rect32& client,
             const Rect32& tool_bar, bool printing);
  ToolState Press(const ToolPointer& e);
  ToolState Move(const ToolPointer& e);
  ToolState Release(const ToolPointer& e);
  ToolState Enter();
  ToolState Escape();

  ToolState State() const { return state_; }
  DiagramToolKind Kind() const { return kind_; }
  // The rubber line or outline: from the press point or the last vertex.
  Point32 From() const { return from_; }
  Point32 To() const { return to_; }
  // A polyline's pointer left the client area: the window beeps.
  bool TakeBeep();

 private:
  bool Figure() const {
    return kind_ == DiagramToolKind::PolyLine || kind_ == DiagramToolKind::Polygon;
  }
  DiagramObjectRec* Object() const;
  ToolState Cancel();
  ToolState Finish();
  ToolState Vertex(bool enter, std::optional<std::int64_t> time);

  DiagramToolKind kind_ = DiagramToolKind::Line;
  ToolState state_ = ToolState::Cancelled;
  Rect32 client_;
  Rect32 tool_bar_;
  DiagramObjectRec* object_ = nullptr;
  Point32 from_;
  Point32 to_;
  std::optional<std::int64_t> last_release_;
  bool beep_ = false;
};

}  // namespace kyv

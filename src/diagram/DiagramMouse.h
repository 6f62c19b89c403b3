// DiagramMouse.h - the mouse on a Diagram window without widgets: presses,
// moves and releases (button, keys, time and document point in) become
// the selection, the drags of the selection (after the first 250 ms),
// the rubber band, a new hot area, a child window to open, the drag and
// resize of check boxes and radio groups, and the cursor and status-bar
// texts to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramHitIndex.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/DiagramUndo.h"

namespace kyv {

enum class DiagramMouseButton : std::uint8_t { Left, Middle, Right };

struct DiagramMouseEvent {
  DiagramMouseButton button = DiagramMouseButton::Left;
  bool shift = false;
  bool ctrl = false;
  std::int64_t time_ms = 0;  // the program clock
  Point32 p;                 // document pixels
  DiagramClientSize client;  // the window's, for the undo copy of a drag
  // Where the tool bar stands while it is shown, client pixels.
  std::optional<Rect32> tool_bar;
};

enum class DiagramCursor : std::uint8_t {
  Arrow, Drag, MultiDrag, SizeAll, SizeNWSE, SizeNS, SizeNESW, SizeWE,
  HandPoint
};

// The menu a right press in development mode opens: the object menu, the
// group menu, or none with the press taken as a double click.
enum class DiagramMenuKind : std::uint8_t { None, Object, Group, DoubleClick };

struct DiagramContextMenu {
  DiagramMenuKind kind = DiagramMenuKind::None;
  Point32 at;  // the press, document pixels
  // The object menu.
  bool flip = false;  // Flip Horizontal, Flip Vertical and Rotate
  bool flip_horizontal_checked = false;
  bool flip_vertical_checked = false;
  bool ungroup_object = false;
  bool add_point = false;
  bool delete_point = false;
  // The group menu.
  bool group = false;
  bool ungroup = false;
};

// What the view shows after an event.
struct DiagramMouseOutcome {
  DiagramCursor cursor = DiagramCursor::Arrow;
  std::optional<std::string> position;  // status panel 0
  std::optional<std::string> activity;  // status panel 2
  std::int32_t open_child = 0;          // a child window to show
  DiagramTextRec* input = nullptr;      // run mode: the input clicked
  DiagramContextMenu menu;              // a right press
  // An invisible button under a left press, which takes the press as its
  // release.
  TPlotButton* released = nullptr;
  bool repaint = false;
};

// A press and release closer than this move nothing.
inline constexpr std::int64_t kDragDelayMs = 250;

class DiagramMouse {
 public:
  explicit DiagramMouse(std::int32_t window_no) { sel_.window_no = window_no; }

  DiagramMouseOutcome Press(const DiagramMouseEvent& e);
  DiagramMouseOutcome Move(const DiagramMouseEvent& e);
  DiagramMouseOutcome Release(const DiagramMouseEvent& e);
  // Escape: the rubber band or the hot-area frame ends with nothing made.
  void Cancel();

  // Overlays while they last: the rubber band and the new hot area's
  // frame, from the press to the pointer.
  std::optional<Rect32> Band() const;
  std::optional<Rect32> HotAreaFrame() const;
  // The background picture's frame while it is dragged.
  std::optional<Rect32> PictureFrame() const;

  DiagramSelection& Selection() { return sel_; }
  // The objects moved or changed: the hit tests' grid is built again.
  void InvalidateHits() { hits_.Invalidate(); }

 private:
  enum class Drag : std::uint8_t {
    None, Objects, Texts, Band, HotArea, Picture, Control, ToolBar
  };

  bool RunMode() const;
  DiagramTextRec* TextUnder(Point32 p, bool run_mode) const;
  void PressText(DiagramTextRec& t, const DiagramMouseEvent& e,
                 DiagramMouseOutcome& out);
  // Development mode: a press on a check box or radio group selects it
  // and starts its drag (a resize at a group's corner). False for none.
  bool PressControl(const DiagramMouseEvent& e, DiagramMouseOutcome& out);
  DiagramMouseOutcome MoveControl(const DiagramMouseEvent& e);
  void SelectInside(const Rect32& band);
  std::string Describe(Point32 p);
  DiagramContextMenu PressRight(const DiagramMouseEvent& e,
                                DiagramMouseOutcome& out);
  bool SelectionInGroup() const;

  DiagramSelection sel_;
  ObjectHitIndex hits_;
  Drag drag_ = Drag::None;
  Point32 down_;      // the press, then each handled move
  Point32 pressed_;   // the press
  Point32 pointer_;   // the last pointer
  std::int64_t down_time_ = 0;
  bool made_backup_ = false;
  Rect32 picture_;  // the dragged background picture's frame
  DiagramControlRec* control_ = nullptr;  // the check box or group dragged
  bool resize_ = false;                   // at the group's corner
};

// The cursor over the part of an object a press hit.
DiagramCursor CursorFor(TObjectID id);

}  // namespace kyv

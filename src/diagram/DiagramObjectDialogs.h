// DiagramObjectDialogs.h - the line, polyline, shape and group dialogs
// without their windows: the fields they show for an object of a Diagram
// window or of the Plot window's current plot, and OK. Opening writes
// nothing; OK reads every field first and changes the object only when
// all of them are accepted.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

// Where an object dialog was opened.
struct ObjectDlgPlace {
  bool diagram = true;  // a Diagram window; else the Plot window
  std::int32_t n_selected = 1;
  // The other selected objects of that window (or plot), which follow the
  // edited one.
  std::vector<PlotObjectRec*> others;
  bool animated = false;  // the plot is a time sequence
  std::int32_t screen_width = 0;  // [px]
  std::int32_t screen_height = 0;
};

// The field a refused OK leaves the focus in.
enum class ObjectDlgField {
  None, X1, Y1, X2, Y2, Left, Top, Width, Height, Angle, Name
};

// The line types of the line and polyline dialogs, and of the shapes.
inline constexpr std::array<std::string_view, 8> kObjectLineTypes = {
    "Normal", "Thick", "Dotted", "Dashed",
    "ThickDotted", "ThickDashed", "DashDot", "ThickDashDot"};
inline constexpr std::array<std::string_view, 4> kShapeLineTypes = {
    "Normal", "Thick", "Dotted", "None"};
inline constexpr std::array<std::string_view, 8> kObjectFillTypes = {
    "None", "Solid", "BDiagonal", "FDiagonal",
    "Cross", "DiagCross", "Vertical", "Horizontal"};

// The text a fill-type list shows for item `index`: a solid white fill
// reads "Opaque".
std::string_view FillTypeItemText(std::int32_t index, std::int32_t fill_colour);

// The time-sequence group of the Plot window: a frame and " =" or ">=".
struct FrameFields {
  bool shown = false;
  std::int32_t frame = 0;  // 0..100000
  bool at_least = true;    // ">="
};

// The name group and the check boxes every object dialog has.
struct NameFields {
  bool name_shown = false;
  bool name_enabled = true;
  std::string name;
  bool locked = false;
  bool hide_shown = false;
  bool hide = false;
};

struct LineDlgFields {
  ArrowHeadType arrow = ArrowHeadType::none;
  std::int32_t arrow_size = 3;  // 1..10
  bool double_arrow = false;
  std::int32_t line_colour = 0;
  std::int32_t line_type = 0;  // index into kObjectLineTypes
  std::string x1, y1, x2, y2;
  bool coordinates_enabled = true;
  FrameFields frame;
  NameFields names;
};

class LineDlgModel {
 public:
  LineDlgModel(PlotObjectRec& line, ObjectDlgPlace place);
  LineDlgFields& Fields() { return fields_; }
  const std::string& Caption() const { return caption_; }
  std::int32_t HelpContext() const { return 69; }
  // The row of the arrow samples at y: its arrow kind.
  static ArrowHeadType ArrowOfSampleRow(std::int32_t y);
  ObjectDlgField Ok();

 private:
  PlotObjectRec& line_;
  ObjectDlgPlace place_;
  LineDlgFields fields_;
  std::string caption_;
};

struct PolyLineDlgFields {
  std::int32_t line_colour = 0;
  std::int32_t line_type = 0;
  bool smooth_shown = true;
  bool smooth = false;
  bool fill_shown = false;  // polygons only
  std::int32_t fill_colour = 0;
  std::int32_t fill_type = 0;  // index into kObjectFillTypes
  bool transparent = false;
  bool location_shown = true;
  std::string left, top;
  FrameFields frame;
  NameFields names;
};

class PolyLineDlgModel {
 public:
  PolyLineDlgModel(PlotObjectRec& figure, ObjectDlgPlace place);
  PolyLineDlgFields& Fields() { return fields_; }
  const std::string& Caption() const { return caption_; }
  std::int32_t HelpContext() const { return place_.diagram ? 611 : 69; }
  // A fill colour chosen: a colour fill replaces "None".
  void SetFillColour(std::int32_t colour);
  ObjectDlgField Ok();

 private:
  PlotObjectRec& figure_;
  ObjectDlgPlace place_;
  PolyLineDlgFields fields_;
  std::string caption_;
};

struct ShapeDlgFields {
  std::int32_t line_colour = 0;
  std::int32_t line_type = 0;  // index into kShapeLineTypes
  bool line_fill_shown = true;  // not for pictures and rich texts
  std::int32_t fill_colour = 0;
  std::int32_t fill_type = 0;
  bool transparent = false;
  bool curve_shown = false;  // rectangles
  std::int32_t curve = 2;    // 0..100
  std::string left, top, width, height;
  bool location_enabled = true;
  bool aspect = true;  // "Fix aspect ratio"
  bool angle_shown = false;
  std::string angle;
  bool picture_transparent_shown = false;
  bool picture_transparent = false;
  bool flips_shown = false;
  bool flip_horizontal = false;
  bool flip_vertical = false;
  bool fill_window_shown = false;  // rich texts
  bool fill_window = false;
  FrameFields frame;
  NameFields names;
};

// The ellipse sample of an object of stored size w x h: its width and
// height within 60 x 60; a 0 x 0 object shows a circle.
Point32 EllipseSampleSize(std::int32_t w, std::int32_t h);

class ShapeDlgModel {
 public:
  ShapeDlgModel(PlotObjectRec& shape, ObjectDlgPlace place);
  ShapeDlgFields& Fields() { return fields_; }
  PlotObjecttype Kind() const { return shape_.ObjectType; }
  const std::string& Caption() const { return caption_; }
  std::int32_t HelpContext() const {
    return shape_.ObjectType == PlotObjecttype::PCircle ? 239 : 238;
  }
  // Entering either size edit holds both sizes for the aspect ratio.
  void EnterSize();
  // A size edit changed: with the fixed aspect ratio the other follows.
  void WidthChanged(const std::string& text);
  void HeightChanged(const std::string& text);
  void SetFillColour(std::int32_t colour);
  void SetFillType(std::int32_t index);
  // "Set width to fill window" switched on.
  void FillWindow(std::int32_t client_width);
  ObjectDlgField Ok();

 private:
  PlotObjectRec& shape_;
  ObjectDlgPlace place_;
  ShapeDlgFields fields_;
  std::string caption_;
  std::string hold_width_, hold_height_;
  bool no_change_ = false;
};

class GroupDlgModel {
 public:
  explicit GroupDlgModel(DiagramObjectRec& group);
  NameFields& Fields() { return fields_; }
  ObjectDlgField Ok();

 private:
  DiagramObjectRec& group_;
  NameFields fields_;
};

// Passes a group's Hide and Locked (and to its text items its Selected)
// on to every member; each keeps its own state in its hold fields.
void ApplyGroupAttributes(DiagramObjectRec* group);

// The selected objects of window `window_no` other than `edited`, in the
// object list's order.
std::vector<PlotObjectRec*> OtherSelectedObjects(std::int32_t window_no,
                                                 const PlotObjectRec* edited);

// A dialog's Delete: the selected objects of window `window_no` whose
// kind `fits`, taken out of the groups that hold them.
void DeleteSelectedDiagramObjects(
    std::int32_t window_no, const std::function<bool(const PlotObjectRec&)>& fits);

}  // namespace kyv

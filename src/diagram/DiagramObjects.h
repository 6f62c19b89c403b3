// DiagramObjects.h - the drawing objects of a Diagram window drawn:
// lines with arrow heads, rectangles, ellipses, pictures, rich-text
// frames and polylines or polygons, with their run-mode bindings
// (place, size, end point, angle, colours, line type, fill, transparency),
// rotation about their centre, flips, paper without colour, selection
// handles and the window's extent.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramRecs.h"
#include "platform/Real.h"

namespace kyv {

class PlotCanvas;
struct DiagramTextTarget;

// Where and how objects are drawn.
struct ObjectDrawTarget {
  bool run_mode = false;
  Real scale = 1.0L;  // DrawScale: target pixels per screen pixel
  bool printing = false;
  bool print_color = true;
  bool to_clip = false;         // a clipboard picture
  bool to_picture = false;      // a picture file
  bool moving = false;          // an object is being dragged
  bool has_background = false;  // an old background picture is present
  PlotPoint diagram_offset;     // its offset
  DiagramWindowRec* window = nullptr;  // its extent grows; none: no extent
};

ObjectDrawTarget ObjectTargetOf(const DiagramTextTarget& text);

// RotatedRect[1..4] of a rectangle, ellipse or picture: its stored
// corners (left, top), (left, bottom), (right, bottom), (right, top)
// turned by the stored Angle about the stored rectangle's centre.
void ComputeRotatedRect(PlotObjectRec& o);

// Draws one object (DrawObject); `corners` asks for its handles.
void DrawDiagramObject(PlotCanvas& canvas, const ObjectDrawTarget& target,
                       DiagramObjectRec& o, bool corners);

// Adds the object painter to `painters`.
void AddObjectPainter(DiagramPainters& painters, const ObjectDrawTarget& target);

// The variables whose bound value could not be used (no number, or too
// large for a place, size or colour) since the last call, each once.
std::vector<std::int32_t> TakeUnusableObjectBindings();

// The handle square around a point [px].
inline constexpr std::int32_t kObjectHandleHalf = 3;
inline constexpr RGBColour kGroupHandleColour{0, 128, 0};

}  // namespace kyv

// DrawingGeometry.h - points and rectangles of the plot and diagram
// drawings, the 16-bit rectangle that records store, the corners of an arrow
// head, and the hit test of a polyline.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Real.h"

namespace kyv {

// A point in pixels.
struct Point32 {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const Point32&) const = default;
};

// A rectangle in pixels; right and bottom lie just outside it.
struct Rect32 {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  bool operator==(const Rect32&) const = default;
};

// The rectangle as records store it.
struct SmallRect {
  std::int16_t Left = 0;
  std::int16_t Top = 0;
  std::int16_t Right = 0;
  std::int16_t Bottom = 0;
  bool operator==(const SmallRect&) const = default;
};

Rect32 SmallRectToRect(const SmallRect& R);
// Coordinates beyond the 16-bit range are held at its ends.
SmallRect RectToSmallRect(const Rect32& R);
void OffsetSmallRect(SmallRect& R, std::int32_t DX, std::int32_t DY);
void SetSmallRect(SmallRect& R, std::int32_t Left, std::int32_t Top,
                  std::int32_t Right, std::int32_t Bottom);

// Arrow heads as records store them.
enum class ArrowHeadType : std::uint8_t {
  none = 0,
  Filled = 1,  // polygon (Tip, A, B) filled in the line colour
  Open = 2,    // polygon (Tip, A, B) filled white, outlined in the pen
  Simple = 3,  // disc of radius Half around Tip in the line colour
  Stick = 4,   // polygon (Tip, A, M, B) filled in the line colour
};

// The points of an arrow head whose tip is at Tip.
struct ArrowHeadShape {
  Point32 Tip;
  Point32 A;  // corners of the base, either side of the line
  Point32 B;
  Point32 M;          // notch on the line of a stick head
  std::int32_t Half;  // half the base width; the disc radius [pixels]
};

// Arrow head of a line from `FromPt` to `TipPt`, `LineWidth` pixels wide
// (at least 1), scaled by `Scale`: 3 line widths long, 2 wide.
ArrowHeadShape ArrowHeadGeometry(Point32 FromPt, Point32 TipPt,
                                 std::int16_t LineWidth, Real Scale);

// `theRect` := the bounds of `Pts` when it holds more than one point.
void CalcPolyLineBounds(std::span<const Point32> Pts, SmallRect& theRect);

// Whether P lies inside the polygon `Pts` closed by its last edge (even-odd
// rule), `theRect` being its bounds. A point on an edge may count either
// way.
bool PtInPolyLine(Point32 P, const SmallRect& theRect,
                  std::span<const Point32> Pts);

}  // namespace kyv

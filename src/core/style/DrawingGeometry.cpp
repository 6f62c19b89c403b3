// DrawingGeometry.cpp - rectangles, arrow heads and the polyline hit test.
#include "core/style/DrawingGeometry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/CheckedInt.h"

namespace kyv {

// Bounds a polyline's rectangle starts from before its points widen it.
static constexpr std::int16_t kEmptyBoundsLow = 32766;
static constexpr std::int16_t kEmptyBoundsHigh = -32766;
// The ray of the hit test ends this far right of the bounds [pixels].
static constexpr std::int32_t kRayOverhang = 50;
// Keeps the base distance of a slanted arrow head above 0.
static constexpr Real kArrowLengthNudge = 1e-6L;
// The notch of a stick head lies this part of the length back from the tip.
static constexpr Real kNotchFraction = 0.7L;

static std::int16_t Clamp16(std::int64_t v) {
  return static_cast<std::int16_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int16_t>::min(),
                               std::numeric_limits<std::int16_t>::max()));
}

static std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

// Nearest pixel, halves to even. A point beyond the 32-bit range is drawn
// at its edge, as Clamp32 does for whole numbers: 0 would move a corner
// of a far arrow head to the origin. NaN, which lies nowhere, gives 0.
static std::int32_t NearestPixel(Real x) {
  if (std::isnan(x)) return 0;
  constexpr Real kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr Real kHighest = std::numeric_limits<std::int32_t>::max();
  const auto pixel = RoundToInt32(std::clamp(x, kLowest, kHighest));
  assert(pixel && "a clamped coordinate fits 32 bits");
  return *pixel;
}

// Head along a horizontal (`horizontal`) or vertical line; `d` is the
// signed length from the base back to the tip.
static void AxisArrowHead(ArrowHeadShape& s, bool horizontal, std::int64_t d) {
  const std::int64_t tx = s.Tip.X;
  const std::int64_t ty = s.Tip.Y;
  const std::int64_t half = s.Half;
  // "/" truncates toward zero, as the notch position requires.
  if (horizontal) {
    s.A = {Clamp32(tx - d), Clamp32(ty - half)};
    s.B = {Clamp32(tx - d), Clamp32(ty + half)};
    s.M = {Clamp32(tx - d / 2), s.Tip.Y};
    return;
  }
  s.A = {Clamp32(tx - half), Clamp32(ty - d)};
  s.B = {Clamp32(tx + half), Clamp32(ty - d)};
  s.M = {s.Tip.X, Clamp32(ty - d / 2)};
}

// Head along a slanted line of slope m = dy/dx; `dir` is +1 when the line
// comes from the left. Base centre C = Tip - dir * b * (1, m) with
// b = sqrt((L + nudge)^2 / (m^2 + 1)); corners C +- (h, -h/m) with
// h = Half * sqrt(1 / (1/m^2 + 1)), perpendicular to the line.
static void SlantedArrowHead(ArrowHeadShape& s, Point32 from,
                             std::int32_t length) {
  const Real m = static_cast<Real>(std::int64_t{from.Y} - s.Tip.Y) /
                 static_cast<Real>(std::int64_t{from.X} - s.Tip.X);
  const Real dir = from.X < s.Tip.X ? 1.0L : -1.0L;
  const Real norm = m * m + 1.0L;
  const Real nudged = length + kArrowLengthNudge;
  const Real base = std::sqrt(nudged * nudged / norm);
  const Real cx = s.Tip.X - dir * base;
  const Real cy = s.Tip.Y - dir * base * m;
  const Real h = s.Half * std::sqrt(1.0L / (1.0L / (m * m) + 1.0L));
  const Real v = h / m;
  s.A = {NearestPixel(cx + h), NearestPixel(cy - v)};
  s.B = {NearestPixel(cx - h), NearestPixel(cy + v)};
  const Real notch = kNotchFraction * length / std::sqrt(norm);
  s.M = {NearestPixel(s.Tip.X - dir * notch),
         NearestPixel(s.Tip.Y - dir * notch * m)};
}

// 1 when r lies on one side of the line p -> q, -1 on the other side or on
// the line: (r.X - p.X)(q.Y - p.Y) < (q.X - p.X)(r.Y - p.Y). 128-bit, as
// the products of 33-bit differences need up to 66 bits.
static int Turn(Point32 p, Point32 q, Point32 r) {
  using Wide = __int128;
  const Wide lhs = Wide{r.X - std::int64_t{p.X}} * (q.Y - std::int64_t{p.Y});
  const Wide rhs = Wide{q.X - std::int64_t{p.X}} * (r.Y - std::int64_t{p.Y});
  return lhs < rhs ? 1 : -1;
}

static bool SegmentsCross(Point32 a, Point32 b, Point32 c, Point32 d) {
  return Turn(a, b, c) * Turn(a, b, d) < 1 && Turn(c, d, a) * Turn(c, d, b) < 1;
}

}  // namespace kyv

kyv::Rect32 kyv::SmallRectToRect(const SmallRect& R) {
  return {R.Left, R.Top, R.Right, R.Bottom};
}

kyv::SmallRect kyv::RectToSmallRect(const Rect32& R) {
  return {Clamp16(R.Left), Clamp16(R.Top), Clamp16(R.Right), Clamp16(R.Bottom)};
}

void kyv::OffsetSmallRect(SmallRect& R, std::int32_t DX, std::int32_t DY) {
  R = {Clamp16(std::int64_t{R.Left} + DX), Clamp16(std::int64_t{R.Top} + DY),
       Clamp16(std::int64_t{R.Right} + DX),
       Clamp16(std::int64_t{R.Bottom} + DY)};
}

void kyv::SetSmallRect(SmallRect& R, std::int32_t Left, std::int32_t Top,
                       std::int32_t Right, std::int32_t Bottom) {
  R = RectToSmallRect({Left, Top, Right, Bottom});
}

kyv::ArrowHeadShape kyv::ArrowHeadGeometry(Point32 FromPt, Point32 TipPt,
                                           std::int16_t LineWidth, Real Scale) {
  const Real w = std::max<std::int16_t>(LineWidth, 1);
  const std::int32_t length = NearestPixel(3.0L * w * Scale);
  ArrowHeadShape s{TipPt, {}, {}, {}, NearestPixel(w * Scale)};
  if (FromPt.Y == TipPt.Y) {
    AxisArrowHead(s, /*horizontal=*/true,
                  FromPt.X < TipPt.X ? length : -std::int64_t{length});
    return s;
  }
  if (FromPt.X == TipPt.X) {
    AxisArrowHead(s, /*horizontal=*/false,
                  FromPt.Y < TipPt.Y ? length : -std::int64_t{length});
    return s;
  }
  SlantedArrowHead(s, FromPt, length);
  return s;
}

void kyv::CalcPolyLineBounds(std::span<const Point32> Pts, SmallRect& theRect) {
  if (Pts.size() <= 1) return;
  std::int32_t left = kEmptyBoundsLow, top = kEmptyBoundsLow;
  std::int32_t right = kEmptyBoundsHigh, bottom = kEmptyBoundsHigh;
  for (const Point32& p : Pts) {
    left = std::min(left, p.X);
    top = std::min(top, p.Y);
    right = std::max(right, p.X);
    bottom = std::max(bottom, p.Y);
  }
  SetSmallRect(theRect, left, top, right, bottom);
}

bool kyv::PtInPolyLine(Point32 P, const SmallRect& theRect,
                       std::span<const Point32> Pts) {
  if (Pts.empty()) return false;
  const Rect32 r = SmallRectToRect(theRect);
  if (P.X < r.Left || P.X >= r.Right || P.Y < r.Top || P.Y >= r.Bottom)
    return false;
  const Point32 ray_end{r.Right + kRayOverhang, P.Y};
  int crossings = 0;
  for (std::size_t k = 0; k + 1 < Pts.size(); ++k) {
    if (SegmentsCross(P, ray_end, Pts[k], Pts[k + 1])) ++crossings;
  }
  if (SegmentsCross(P, ray_end, Pts.back(), Pts.front())) ++crossings;
  return crossings % 2 == 1;
}

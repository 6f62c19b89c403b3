// ContourTracing.cpp - contour levels, the triangle tracing and labels.
#include "plots/xyz/ContourTracing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/model/SettingsArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/xyz/XYZGridding.h"

namespace kyv {

// Of the interval: how far beyond the last level a level is still traced.
static constexpr Real kLastLevelSlack = 1e-9L;
static constexpr std::int32_t kLabelDigits = 3;

std::vector<Real> ContourLevels(Real first, Real last, Real interval) {
  std::vector<Real> levels;
  // Written as a negated comparison so that a NaN in `last` is refused too; first > last also
  // gives an empty list.
  if (!std::isfinite(first) || !(first <= last)) return levels;
  if (!(interval > 0) || !std::isfinite(interval)) return {first};
  // The slack scales with the interval. With first 0, last 1 and interval 0.3 the levels are 0,
  // 0.3, 0.6 and 0.9, as 1.2 lies well beyond the bound.
  const Real bound = last + kLastLevelSlack * interval;
  for (std::size_t k = 0; levels.size() < kMaxContourLevels; ++k) {
    // Multiplied out from `first` each time, not summed step by step, so rounding errors do not
    // build up over thousands of levels.
    const Real level = first + static_cast<Real>(k) * interval;
    if (level > bound) break;
    levels.push_back(level);
  }
  return levels;
}

XYZPoint ContourEdgePoint(const XYZPoint& a, const XYZPoint& b, Real level) {
  Real t = 0.0L;
  // An edge of one value would divide by zero below, so an end is chosen instead. Otherwise t is
  // the share of the way from a to b: Z from 2 to 6 and level 3 give t = 0.25. The clamp keeps the
  // point on the edge, though its Z is `level` even then.
  if (a.Z == b.Z)
    t = level > b.Z ? 1.0L : 0.0L;
  else
    t = std::clamp((level - a.Z) / (b.Z - a.Z), 0.0L, 1.0L);
  return {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), level};
}

namespace {

// The points of one tracing, kept up to their capacity.
struct ContourPoints {
  std::vector<Real> x, y;
  std::size_t capacity = 0;
  // Does not check the capacity itself; the caller must do that before adding.
  void Add(const XYZPoint& p) {
    x.push_back(p.X);
    y.push_back(p.Y);
  }
};

}  // namespace

// One segment where `level` meets the triangle, if it does: from the
// edge lowest-highest to the edge that holds the level beside it.
static void TraceTriangle(XYZPoint a, XYZPoint b, XYZPoint c, Real level,
                          ContourPoints& points) {
  // Three swaps order the corners by Z, a lowest and c highest. The corners are passed by value,
  // so the caller's stay as they were.
  if (b.Z < a.Z) std::swap(a, b);
  if (c.Z < a.Z) std::swap(a, c);
  if (b.Z > c.Z) std::swap(b, c);
  if (level > c.Z || level < a.Z) return;
  // Room for both points or neither, so the list always holds whole segments; later ones are
  // dropped silently.
  if (points.x.size() + 1 >= points.capacity) return;
  // Edges are walked from their lower to their higher end, so two triangles sharing an edge of
  // unequal ends compute the identical crossing and their segments meet without a gap.
  points.Add(ContourEdgePoint(a, c, level));
  // A level equal to b.Z takes the edge b-c, where t = 0 gives b itself.
  points.Add(level < b.Z ? ContourEdgePoint(a, b, level)
                         : ContourEdgePoint(b, c, level));
}

std::int32_t TraceContourLevel(const XYZGrid& grid, PlotInfoRec& line,
                               Real level) {
  const std::int32_t n = grid.NX;
  const auto nodes = static_cast<std::size_t>((n + 1) * (n + 1));
  ContourPoints points;
  // The extra one lets exactly 2 * nodes points pass the test in TraceTriangle: for NX = 50 that
  // is 2601 nodes, 5202 points and a capacity of 5203.
  points.capacity = 2 * nodes + 1;
  points.x.reserve(points.capacity);
  points.y.reserve(points.capacity);
  const auto x_of = [&](std::int32_t i) {
    return line.MinV[1] + static_cast<Real>(i) / n * (line.MaxV[1] - line.MinV[1]);
  };
  const auto y_of = [&](std::int32_t j) {
    return line.MinV[2] + static_cast<Real>(j) / n * (line.MaxV[2] - line.MinV[2]);
  };
  // The y of each grid row is the same in every column, so it is worked out once here.
  std::vector<Real> ys(static_cast<std::size_t>(n) + 1);
  for (std::int32_t j = 0; j <= n; ++j) ys[static_cast<std::size_t>(j)] = y_of(j);
  for (std::int32_t i = 0; i < n; ++i) {
    const Real x0 = x_of(i), x1 = x_of(i + 1);
    for (std::int32_t j = 0; j < n; ++j) {
      const Real z00 = grid.ZAt(i, j), z10 = grid.ZAt(i + 1, j);
      const Real z01 = grid.ZAt(i, j + 1), z11 = grid.ZAt(i + 1, j + 1);
      // Most cells lie wholly above or below a level: both triangles
      // would be refused. A missing value compares false and goes on.
      if ((level > z00 && level > z10 && level > z01 && level > z11) ||
          (level < z00 && level < z10 && level < z01 && level < z11))
        continue;
      const auto jj = static_cast<std::size_t>(j);
      const Real y0 = ys[jj], y1 = ys[jj + 1];
      const XYZPoint low{x0, y0, z00};
      const XYZPoint high{x1, y1, z11};
      TraceTriangle(low, {x1, y0, z10}, high, level, points);
      TraceTriangle(low, {x0, y1, z01}, high, level, points);
    }
  }
  // Replaces whatever points the record brought along from the model it was copied from.
  line.XYData[1].assign(points.x.begin(), points.x.end());
  line.XYData[2].assign(points.y.begin(), points.y.end());
  line.NPts = static_cast<std::int32_t>(points.x.size());
  return line.NPts;
}

std::string ContourLabelText(Real level) {
  return FormatValue(DecForm{DecStyle::Auto, kLabelDigits}, level);
}

// Position `v` of the range lo..hi on the pixel span from p0 to p1.
static std::int32_t PixelOf(Real v, Real lo, Real hi, std::int32_t p0,
                            std::int32_t p1) {
  return p0 + PlotRound((v - lo) / (hi - lo) * (p1 - p0));
}

PlotTextRec* LabelContourLine(const PlotInfoRec& line, Real level) {
  // Tested before NewText, so a line without points adds no text and the indexing below stays in
  // range.
  if (line.NPts < 1) return nullptr;
  const FormatInfoRec& f = SettingsState().FormatInfo;
  const std::int32_t font = Int16GroupAt(f.AxisFontNo, kSideBottom);
  const std::int32_t size = Int16GroupAt(f.AxisSizeNo, kSideBottom);
  PlotTextRec* text =
      NewText(0, ContourLabelText(level), OrientationType::Horizontal,
              /*Symbol=*/0, font, size - 1, /*Style=*/0, /*Color=*/0,
              /*isOpaque=*/true);
  if (text == nullptr) return nullptr;
  // Point NPts div 2, counted from 1.
  const auto m = static_cast<std::size_t>(std::max(line.NPts / 2, 1) - 1);
  const PlotWorkingCopy& w = PlotFormState().Shown;
  // Middle in the order of tracing, cell by cell, not halfway along the curve. NPts = 10 gives m =
  // 4, the first point of the third segment.
  const Real xm = line.XYData[1][m], ym = line.XYData[2][m];
  text->theRect.Left = static_cast<std::int16_t>(
      PixelOf(xm, line.MinV[1], line.MaxV[1], w.H0, w.HMax));
  // Shifted by about half the font size to centre the text on the point: size 10 takes 6 off.
  text->theRect.Top = static_cast<std::int16_t>(
      PixelOf(ym, line.MinV[2], line.MaxV[2], w.V0, w.VMax) -
      (size / 2 + 1));
  text->theRect.Right = text->theRect.Bottom = kUnmeasuredExtent;
  return text;
}

std::vector<std::unique_ptr<PlotInfoRec>> TraceContourLines(
    const XYZGrid& grid, const PlotInfoRec& model,
    const std::vector<Real>& levels, bool label) {
  std::vector<std::unique_ptr<PlotInfoRec>> lines;
  for (const Real level : levels) {
    auto line = std::make_unique<PlotInfoRec>(model);
    // Points come in pairs, so this drops a level that yields no segment or just one.
    if (TraceContourLevel(grid, *line, level) < 3) continue;
    // Counts the lines kept, not the levels: if the second of three levels is dropped, the third
    // gets number 2.
    line->PlotNo = static_cast<std::int32_t>(lines.size()) + 1;
    // Must come before the move below, which leaves `line` null. The line is kept even when no
    // label could be made.
    if (label) LabelContourLine(*line, level);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kyv

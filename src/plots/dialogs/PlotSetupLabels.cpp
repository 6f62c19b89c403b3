// PlotSetupLabels.cpp - the labels the set-up dialog's OK adds to a new
// line: the strings of a text X axis, spaced so that they do not collide,
// and the array index beside each point.
#include "plots/dialogs/PlotSetupOk.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/DrawingGeometry.h"
#include "core/text/NumberText.h"
#include "core/text/ScreenFontMetrics.h"
#include "core/text/StringTable.h"
#include "plots/dialogs/SkipStrLabel.h"
#include "plots/model/PlotList.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotTextMetrics.h"
#include "tables/TableForm.h"

namespace kyv {

namespace {

// RoundPx clamps to this value. It lies below 32767, the 16-bit limit of the label rectangles,
// with room left for small offsets.
constexpr std::int32_t kFarPosition = 32600;  // [px]
// The row counter starts beyond any skip, so the first row resets it.
constexpr std::int32_t kCounterStart = 32766;
// A label's corner from its point [px].
constexpr std::int32_t kIndexLabelRight = 6;
constexpr std::int32_t kIndexLabelUp = 10;
constexpr std::int32_t kLabelBottomGap = 6;  // [px]
constexpr std::int32_t kLowestBottomStart = 4;  // [px] past a character
// At 45 degrees sine and cosine are equal, so one factor gives both the sideways and the downward
// shift.
constexpr Real kCos45 = 0.70710678118654752440L;
constexpr std::int32_t kInclinedAngle = 45;  // [deg]

// Where the labels go and how they are turned.
struct LabelLook {
  OrientationType orient = OrientationType::Horizontal;
  std::int32_t angle = 0;
  std::int32_t font = 0;
  std::int32_t size = 0;
  std::int32_t style = 0;
};

}  // namespace

// The string number a cell holds, 0 for an empty cell.
static std::int32_t CellString(const TDataLink& link, std::int32_t row) {
  // Rows count from 1 and a column may be shorter than the table; a row outside it reads as empty.
  if (row < 1 || row > static_cast<std::int32_t>(link.Data.size())) return 0;
  const Real v = link.Data[static_cast<std::size_t>(row - 1)];
  // The negated comparisons also turn away a NaN, which would pass the plain opposite tests.
  // String numbers start at 1, so 0 is free to mean empty.
  if (!(v < kNoValue) || !(v >= 1)) return 0;
  return static_cast<std::int32_t>(RoundExt(v));
}

// Clamping happens before the cast, so a huge value cannot overflow the integer: -40000 becomes
// -32600.
static std::int32_t RoundPx(Real x) {
  return static_cast<std::int32_t>(
      std::clamp<Real>(RoundExt(x), -kFarPosition, kFarPosition));
}

// Box entries 0, 1 and 2 mean horizontal, vertical and inclined. Only the inclined look sets an
// angle; an empty font or style choice (-1) falls back to 0.
static LabelLook LookOf(const PlotSetupModel& m) {
  LabelLook look;
  if (m.OrientationBoxX.ItemIndex == 1) look.orient = OrientationType::Vertical;
  if (m.OrientationBoxX.ItemIndex == 2) {
    look.orient = OrientationType::Inclined;
    look.angle = kInclinedAngle;
  }
  look.font = std::max(m.SFontBoxX.ItemIndex, 0);
  look.size = m.SizeVX.Value;
  look.style = std::max(m.StyleBoxX.ItemIndex, 0);
  return look;
}

// Labels to skip between two shown ones; -1 after Cancel.
static std::int32_t ChooseSkip(const PlotSetupModel& m, const PlotSetupOkContext& ctx,
                        const TDataLink& link, const PlotInfoRec& last,
                        const LabelLook& look) {
  const std::int32_t avg = ctx.screen.AvgCharWidth();
  // Turned labels need about one and a half characters across, whatever their length: an average
  // of 7 px gives 10. Horizontal ones replace this with the widest string plus one character.
  std::int64_t width = avg * 3 / 2;
  if (m.OrientationBoxX.ItemIndex == 0) {
    std::int32_t widest = 0;
    for (std::int32_t t = last.FirstRun; t <= last.LastRun; ++t) {
      const std::int32_t s = CellString(link, t);
      if (s == 0) continue;
      widest = std::max(widest, LabelWidth(ctx.text, StringTableText(s),
                                           look.font, look.size, look.style));
    }
    width = widest + avg;
  }
  const Rect32 clip = SmallRectToRect(m.MPRPtr->PlotWInfo.PlotClipRect);
  const std::int64_t room = clip.Right - clip.Left;
  // Runs with empty cells count here too, since they keep their place on the axis. For example, 20
  // runs of 60 px need 1200 px; in 500 px of room the skip is 2. The 64-bit product avoids
  // overflow.
  const std::int64_t total =
      std::int64_t{last.LastRun - last.FirstRun + 1} * width;
  const std::int64_t skip = room > 0 ? total / room : 0;
  // Labels that fit give 0, and the user is not asked.
  if (skip < 1) return 0;
  SkipStrLabelModel dialog(static_cast<std::int32_t>(
                               std::min<std::int64_t>(skip, kMaxSkippedLabels)),
                           m.OrientationBoxX.ItemIndex);
  dialog.FormActivate();
  // Without a dialog hook the result is the same as after Cancel. Otherwise the user's number
  // replaces the proposal.
  if (!ctx.SkipLabelsDialog || !ctx.SkipLabelsDialog(dialog)) return -1;
  return dialog.Skip;
}

// The X title moves below the lowest label.
static void MoveXTitle(MultiplePlotRec& plot, std::int32_t lowest) {
  for (auto& t : plot.PlotTextList) {
    if (t->IsAxisTitle != 1 || t->theRect.Top >= lowest) continue;
    // The shift is taken before Top changes, so Bottom can move by the same amount and the height
    // stays. An unmeasured Bottom is a mark, not a position, and must not be shifted.
    const std::int32_t by = lowest - t->theRect.Top;
    t->theRect.Top = static_cast<std::int16_t>(lowest);
    if (t->theRect.Bottom != kUnmeasuredExtent)
      t->theRect.Bottom = static_cast<std::int16_t>(t->theRect.Bottom + by);
    return;
  }
}

// Takes nine tenths of the measured width in whole pixels: 55 gives 49.
std::int32_t LabelWidth(const PlotTextMetrics& metrics, std::string_view text,
                        std::int32_t font_no, std::int32_t size,
                        std::int32_t style) {
  return metrics.TextWidth(text, font_no, size, style) * 9 / 10;
}

// Maps a value linearly between the line's limits onto the axis: 5 between 0 and 10, on 400 px
// starting at 50, gives 250. Log axes do the same with the logarithms.
std::int32_t AxisPosition(const MultiplePlotRec& plot, const PlotInfoRec& line,
                          int axis, Real v) {
  const auto a = static_cast<std::size_t>(axis);
  const Real origin = axis == 1 ? plot.H0 : plot.V0;
  const Real extent = axis == 1 ? plot.HMax - plot.H0 : plot.VMax - plot.V0;
  Real lo = line.MinV[a];
  Real hi = line.MaxV[a];
  if (line.LogLinear[a] == 1) {
    // Zero or negative numbers have no logarithm, so the result is the far position instead of a
    // NaN.
    if (!(v > 0) || !(lo > 0) || !(hi > 0)) return kFarPosition;
    v = std::log10(v);
    lo = std::log10(lo);
    hi = std::log10(hi);
  }
  const Real f = (v - lo) / (hi - lo) * extent;
  // Equal limits divide by zero; the infinity or NaN is caught before rounding.
  if (!std::isfinite(f)) return kFarPosition;
  return RoundPx(origin + f);
}

// Returns false only when the skip dialog ends without a choice. Having nothing to label counts as
// success, so the caller can go on.
bool PlaceStringLabels(PlotSetupModel& m, const PlotSetupOkContext& ctx,
                       PlotInfoRec* last) {
  if (!m.AxisLabelsBoxX.Visible || !m.AxisLabelsBoxX.Enabled || !last)
    return true;
  last->XScale = 1;
  last->YScale = 1;
  const TDataLink* link = m.LineSetup.StringDataLink[1];
  if (link == nullptr) return true;
  const LabelLook look = LookOf(m);
  const std::int32_t skip = ChooseSkip(m, ctx, *link, *last, look);
  if (skip < 0) return false;
  // The ticks follow the labels: a skip of 2 gives a major tick every 3 runs and 2 minor ones
  // between.
  last->MajorTicks[1] = skip + 1;
  last->Interval[1] = skip + 1;
  last->MinorTicks[1] = skip;
  MultiplePlotRec& plot = *m.MPRPtr;
  const std::int32_t n = PlotNumberOf(m.Plots(), &plot);
  const Rect32 r = SmallRectToRect(plot.PlotWInfo.PlotClipRect);
  const std::int32_t h = ctx.screen.LineHeight();
  const bool below = !m.XAxis.ScaleBoxVisible;
  // Each run gets an equal slot of the clip width and its label is centred there: with 4 runs from
  // 100 to 500 px, the first centre is 0.5 * 400 / 4 + 100 = 150.
  const Real runs = static_cast<Real>(last->LastRun - last->FirstRun + 1);
  std::int32_t lowest = ctx.screen.AvgCharWidth() + kLowestBottomStart;
  std::int32_t counter = kCounterStart;
  for (std::int32_t t = last->FirstRun; t <= last->LastRun; ++t) {
    // With a skip of 2 the counter runs 0, 1, 2, and the third, sixth and ninth runs are labelled.
    // Empty cells advance it as well, so the rhythm stays in step with the ticks.
    if (++counter > skip) counter = 0;
    const std::int32_t s = CellString(*link, t);
    if (s == 0 || counter != skip) continue;
    const std::string text = StringTableText(s);
    PlotTextRec* label = NewText(n, text, look.orient, 0, look.font, look.size,
                                 look.style, 0, /*isOpaque=*/false);
    if (label == nullptr) continue;
    label->Angle = look.angle;
    const std::int32_t w =
        LabelWidth(ctx.text, text, look.font, look.size, look.style);
    // At the label's run, as the points of the line stand.
    const Real c = (t - last->FirstRun + 0.5L) * (r.Right - r.Left) / runs +
                   r.Left;
    std::int32_t left = RoundPx(c - w / 2.0L);
    std::int32_t top = below ? r.Bottom + h / 5 : r.Top - (3 * h) / 4;
    if (look.orient == OrientationType::Vertical) {
      // Turned text is as wide as a line is high, so h centres it here, while w becomes its length
      // downwards and goes into the lowest edge.
      left = RoundPx(c - h / 2.0L);
      top += below ? h / 4 : -(h / 2);
      if (below) lowest = std::max(lowest, w + top + kLabelBottomGap);
    } else if (look.orient == OrientationType::Inclined) {
      if (below) {
        // The corner moves left and down so that the far end of the text meets the run: a width of
        // 100 px shifts it about 71 px each way.
        left = RoundPx(c - kCos45 * w);
        top += RoundPx(kCos45 * w);
        lowest = std::max(lowest, top + kLabelBottomGap);
      } else {
        left = RoundPx(c - h / 2.0L);
      }
    }
    // Right and bottom get the unmeasured mark that MoveXTitle also tests for.
    SetSmallRect(label->theRect, left, top, kUnmeasuredExtent,
                 kUnmeasuredExtent);
  }
  if (below) MoveXTitle(plot, lowest);
  return true;
}

// Adds one small text per point of the line, numbered as in the Arrays table.
void LabelArrayIndices(PlotSetupModel& m, const PlotInfoRec& last) {
  MultiplePlotRec& plot = *m.MPRPtr;
  const std::int32_t n = PlotNumberOf(m.Plots(), &plot);
  const FormatInfoRec& f = SettingsState().FormatInfo;
  const TableFormRec* arrays = TableForms()[kArraysKind].get();
  const std::int32_t smallest = arrays ? arrays->ArraysFirstIndex : 1;
  const std::vector<std::int32_t>& ids = m.LineSetup.PointID;
  const std::int32_t size =
      m.Plots().Shown.PlotWInfo.AxisSizeNo[kSideBottom] * 3 / 4;
  for (std::int32_t k = 1; k <= last.NPts; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // A stored ID wins. Points beyond the ID list are numbered from the table's first index: with
    // first index 0, point 3 gets 2.
    const std::int32_t index = i < ids.size() ? ids[i] : smallest + k - 1;
    PlotTextRec* t = NewText(n, std::to_string(index),
                             OrientationType::Horizontal, 0,
                             Int16GroupAt(f.AxisFontNo, kSideBottom), size, 0,
                             0, /*isOpaque=*/true);
    if (t == nullptr) continue;
    // A point that cannot be placed, such as a negative value on a log axis, gets the far
    // position, and its label goes there with it.
    const std::int32_t x = AxisPosition(plot, last, 1, last.XYData[1][i]);
    const std::int32_t y = AxisPosition(plot, last, 2, last.XYData[2][i]);
    SetSmallRect(t->theRect, x + kIndexLabelRight, y - kIndexLabelUp,
                 kUnmeasuredExtent, kUnmeasuredExtent);
    t->LegendPlotNo = -last.PlotNo;
    t->PointNo = k;
  }
}

}  // namespace kyv

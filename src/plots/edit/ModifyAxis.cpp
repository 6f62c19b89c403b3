// ModifyAxis.cpp - the Modify Axis dialog's model and the mapping of texts
// and objects when axis limits change.
#include "plots/edit/ModifyAxis.h"

#include <algorithm>
#include <cmath>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableNameCheck.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/style/ColourNames.h"
#include "core/style/FontNumbers.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/PlotDialogSteps.h"
#include "plots/model/PlotMaths.h"
#include "plots/model/PlotWindow.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {

// Just below 32767, so a pixel position held to plus or minus this limit still fits the 16-bit
// edges of a SmallRect.
static constexpr std::int32_t kPixelLimit = 32600;
// A logarithmic minimum of 0 or less is taken as this.
static constexpr Real kLogMinimum = 0.001L;
// "Variable %%1 does not exist.  Do you want to allocate ..."
static constexpr int kMsgAllocateScaleVariable = 583;
static constexpr int kMsgYesNoWarning = 6;
static constexpr int kWarningOkBox = 4;
// The reply ShowMessageDlg gives for yes. It equals kMsgYesNoWarning in number, but that one
// selects the kind of box to show.
static constexpr int kAnswerYes = 6;
static constexpr std::size_t kStatementCapacity = 255;
// Number of intervals assumed for the shown interval when a line has no positive major tick count.
static constexpr std::int32_t kDefaultSegments = 5;
static constexpr std::int32_t kFontCount = 8;
static constexpr std::int32_t kColourCount = 16;

// CurrentPlot counts from 1, so plot n sits at index n - 1. Any number outside the list, 0
// included, gives null, and callers have to test for it. The form keeps ownership of the plot.
static const MultiplePlotRec* ShownPlot(const PlotFormRec& form) {
  const auto n = form.CurrentPlot;
  if (n < 1 || n > static_cast<std::int32_t>(form.PlotList.size()))
    return nullptr;
  return form.PlotList[static_cast<std::size_t>(n - 1)].get();
}

// The cast is sound because the form passed in here is itself not const; the lookup rule stays in
// one place.
static MultiplePlotRec* ShownPlot(PlotFormRec& form) {
  return const_cast<MultiplePlotRec*>(
      ShownPlot(static_cast<const PlotFormRec&>(form)));
}

// The first line carries the main X and Y limits of the whole plot, so the pixel mapping below
// reads the scale kind from it. Null when there is no plot or it has no lines.
static const PlotInfoRec* FirstLine(const PlotFormRec& form) {
  const MultiplePlotRec* plot = ShownPlot(form);
  if (plot == nullptr || plot->PlotInfoList.empty()) return nullptr;
  return plot->PlotInfoList.front().get();
}

// Origin and span of axis `axis` of the window's plot rectangle.
static void OriginSpan(const PlotFormRec& form, int axis, std::int32_t& origin,
                       std::int32_t& span) {
  const PlotWorkingCopy& s = form.Shown;
  origin = axis == 1 ? s.H0 : s.V0;
  span = axis == 1 ? s.HMax - s.H0 : s.VMax - s.V0;
}

// A polar plot uses the same LogLinear flag to choose between 360 degrees and 2p for its angle, so
// it has to be ruled out before the flag is read as logarithmic.
static bool MapsLogarithmically(const PlotFormRec& form, int axis) {
  const PlotInfoRec* first = FirstLine(form);
  if (first == nullptr || first->PlotType == PlotTypeInd::PolarPlot)
    return false;
  return first->LogLinear[static_cast<std::size_t>(axis)] == 1;
}

// The axis of side 0..3: 1 X for the X sides, 2 Y for the Y sides.
static int ModifyAxisAxisOfSide(std::int32_t side) { return side <= 1 ? 1 : 2; }

}  // namespace kyv

// Takes the value's share of the axis range times the pixel span, added to the origin. With H0 =
// 100, HMax = 500 and limits 0 to 10, the value 2.5 gives 100 + 400 * 0.25 = 200. On Y the span is
// negative because V0 is the bottom edge, so larger values get smaller pixels.
std::int32_t kyv::AxisValueToPixel(const PlotFormRec& form, int axis,
                                   Real value, Real min, Real max) {
  std::int32_t origin = 0;
  std::int32_t span = 0;
  OriginSpan(form, axis, origin, span);
  Real r = 0.0L;
  if (MapsLogarithmically(form, axis)) {
    // There is no logarithm for a minimum of 0 or less (a NaN fails this test too), so the result
    // is a plain 0.
    if (!(min > 0.0L)) return 0;
    const Real lo = Log10Safe(min);
    r = span * (Log10Safe(value) - lo) / (Log10Safe(max) - lo);
  } else {
    r = span * (value - min) / (max - min);
  }
  // Equal limits divide by zero. An infinite result goes to the end matching its sign; a NaN, such
  // as 0 / 0, is not below 0 and so goes to the positive end.
  if (!std::isfinite(r)) r = r < 0 ? -kPixelLimit : kPixelLimit;
  // Held in range before rounding so that the conversion to an integer cannot overflow. Twice the
  // limit leaves room for the origin, which is added before the final clamp.
  r = std::clamp<Real>(r, -2.0L * kPixelLimit, 2.0L * kPixelLimit);
  const std::int64_t p = static_cast<std::int64_t>(origin) + PlotRound(r);
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(p, -kPixelLimit, kPixelLimit));
}

// Inverse of AxisValueToPixel, apart from rounding and clamping. On a logarithmic axis from 1 to
// 1000, a pixel one third along gives 10 to the power 0 + 3 / 3, which is 10.
kyv::Real kyv::AxisPixelToValue(const PlotFormRec& form, int axis,
                                std::int32_t pixel, Real min, Real max) {
  std::int32_t origin = 0;
  std::int32_t span = 0;
  OriginSpan(form, axis, origin, span);
  // A plot rectangle without extent has no position to convert and would divide by zero.
  if (span == 0) return min;
  const Real f = static_cast<Real>(pixel - origin) / span;
  if (!MapsLogarithmically(form, axis)) return min + (max - min) * f;
  if (!(min > 0.0L)) return 1.0L;
  const Real lo = Log10Safe(min);
  return std::pow(10.0L, lo + (Log10Safe(max) - lo) * f);
}

namespace kyv {

// The edges count as inside, so an item sitting exactly on the frame is still moved with the axis.
static bool CornerIn(const Rect32& r, std::int32_t x, std::int32_t y) {
  return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

// V0 is the lower edge on screen and VMax the upper one, hence VMax becomes Top and V0 Bottom.
static Rect32 PlotRectOf(const PlotFormRec& form) {
  const PlotWorkingCopy& s = form.Shown;
  return {s.H0, s.VMax, s.HMax, s.V0};
}

// Maps one coordinate from the old limits to the first line's new ones.
static std::int32_t Remap(const PlotFormRec& form, int axis, std::int32_t p,
                          const AxisPair<Real>& hold_min,
                          const AxisPair<Real>& hold_max) {
  const auto a = static_cast<std::size_t>(axis);
  const PlotInfoRec& first = *FirstLine(form);
  const Real v = AxisPixelToValue(form, axis, p, hold_min[a], hold_max[a]);
  return AxisValueToPixel(form, axis, v, first.MinV[a], first.MaxV[a]);
}

// Saturates instead of wrapping: an edge at 40000 becomes 32767, not a negative position.
static std::int16_t Clamp16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
}

// Moves `r` along one axis so that its low edge is at `to`.
static void MoveLowEdge(SmallRect& r, int axis, std::int32_t to) {
  if (axis == 1) {
    const std::int32_t d = to - r.Left;
    r.Left = Clamp16(to);
    r.Right = Clamp16(r.Right + d);
    return;
  }
  const std::int32_t d = to - r.Top;
  r.Top = Clamp16(to);
  r.Bottom = Clamp16(r.Bottom + d);
}

}  // namespace kyv

// Run after the new limits are in the first line, with the old ones passed in. A text keeps its
// size and only its low edge follows the scale: with limits going from 0..10 to 0..20, a text at
// the middle (value 5) moves to one quarter. Texts whose top left corner lies outside the plot
// rectangle stay where they are.
void kyv::MapPlotText(PlotFormRec& form, std::int32_t side,
                      const AxisPair<Real>& hold_min,
                      const AxisPair<Real>& hold_max) {
  MultiplePlotRec* plot = ShownPlot(form);
  const PlotInfoRec* first = FirstLine(form);
  if (plot == nullptr || first == nullptr) return;
  if (first->PlotType == PlotTypeInd::PolarPlot) {
    // The polar labels are laid out anew from the new scale.
    if (!plot->PlotTextList.empty() && plot->PlotTextList[0]->isPolarLabel)
      plot->PlotTextList[0]->PolarMoved = false;
    return;
  }
  const Rect32 rect = PlotRectOf(form);
  const int axis = ModifyAxisAxisOfSide(side);
  for (const auto& t : plot->PlotTextList) {
    SmallRect& r = t->theRect;
    if (!CornerIn(rect, r.Left, r.Top)) continue;
    // A text not measured yet keeps its unmeasured far edge.
    const bool measured =
        axis == 1 ? r.Right != kUnmeasuredExtent : r.Bottom != kUnmeasuredExtent;
    const std::int32_t from = axis == 1 ? r.Left : r.Top;
    const std::int32_t to = Remap(form, axis, from, hold_min, hold_max);
    // Moving an unmeasured text as a box would shift the marker in its far edge, and it would then
    // pass for a measured one.
    if (measured) {
      MoveLowEdge(r, axis, to);
    } else {
      (axis == 1 ? r.Left : r.Top) = Clamp16(to);
    }
    if (axis == 1) {
      if (r.Left < 0) {
        MoveLowEdge(r, 1, 0);
      } else if (measured && r.Right > rect.Right) {
        // Shifts the text back by its overhang. With the right border at 500, a text at 450..550
        // goes to 400..500.
        MoveLowEdge(r, 1, r.Left - (r.Right - rect.Right));
      }
    } else {
      if (r.Top < 0) {
        MoveLowEdge(r, 2, 0);
      } else if (measured && r.Bottom > rect.Bottom) {
        MoveLowEdge(r, 2, r.Top - (r.Bottom - rect.Bottom));
      }
    }
  }
}

// Both edges are mapped on their own, so unlike a text an object stretches or shrinks with the
// scale. Locked objects keep their place, and an object takes part when its top left or bottom
// right corner lies in the plot's clip rectangle, which is a different test from the one for
// texts.
void kyv::MapPlotObjects(PlotFormRec& form, std::int32_t side,
                         const AxisPair<Real>& hold_min,
                         const AxisPair<Real>& hold_max) {
  MultiplePlotRec* plot = ShownPlot(form);
  if (plot == nullptr || FirstLine(form) == nullptr) return;
  const Rect32 clip = SmallRectToRect(form.Shown.PlotWInfo.PlotClipRect);
  const Rect32 rect = PlotRectOf(form);
  const int axis = ModifyAxisAxisOfSide(side);
  const auto remap = [&](std::int32_t p) {
    return Remap(form, axis, p, hold_min, hold_max);
  };
  for (const auto& o : plot->PlotObjectList) {
    if (o->Locked) continue;
    SmallRect& r = o->theRect;
    if (!CornerIn(clip, r.Left, r.Top) && !CornerIn(clip, r.Right, r.Bottom))
      continue;
    if (axis == 1) {
      // The far edge has to be mapped before MoveLowEdge, which shifts it along with the near one;
      // mapping it afterwards would start from a position already moved.
      const std::int32_t right = remap(r.Right);
      MoveLowEdge(r, 1, remap(r.Left));
      r.Right = Clamp16(right);
    } else {
      const std::int32_t bottom = remap(r.Bottom);
      MoveLowEdge(r, 2, remap(r.Top));
      r.Bottom = Clamp16(bottom);
    }
    if (o->ObjectType == PlotObjecttype::PPolyLine) {
      // The point count is bounded by the array's own size, and a negative count is taken as 0, so
      // the loop stays inside Pts.
      const auto n = std::min<std::size_t>(
          static_cast<std::size_t>(std::max(o->NPts, 0)), o->Pts.size());
      for (std::size_t k = 0; k < n; ++k) {
        PlotPoint& p = o->Pts[k];
        (axis == 1 ? p.X : p.Y) = remap(axis == 1 ? p.X : p.Y);
      }
    }
    if (axis == 1) {
      if (r.Left < 0) {
        MoveLowEdge(r, 1, 0);
      } else if (r.Right > rect.Right) {
        MoveLowEdge(r, 1, r.Left - (r.Right - rect.Right));
      }
      continue;
    }
    if (r.Top < rect.Top) {
      MoveLowEdge(r, 2, rect.Top);
    } else if (r.Bottom > rect.Bottom) {
      MoveLowEdge(r, 2, r.Top - (r.Bottom - rect.Bottom));
    }
    // Moving a box up to meet the bottom border can push its top out above the plot. With a plot
    // from 100 to 400, a box at 150..480 moves to 70..400 and is then cut to 100..400.
    r.Top = Clamp16(std::max<std::int32_t>(r.Top, rect.Top));
    r.Bottom = Clamp16(std::max<std::int32_t>(r.Bottom, rect.Top));
  }
}

// ---------------------------------------------------------------------
// The dialog's model

namespace kyv {

// The letter of scale format code `style` and back.
static char StyleLetterOf(int style) {
  switch (style) {
    case 0: return 'E';
    case 1: return 'F';
    case 5: return 'N';
    case 6: return 'G';
    case 7: return 'T';
    default: return 'A';
  }
}

// Not a full inverse of StyleLetterOf: codes 0, 1, 5, 6 and 7 come back unchanged, while any other
// code shows as 'A' and is stored as 3. Code 2, the hidden scale, has no letter and is set through
// ShowScale.
static std::uint8_t StyleOfLetter(char letter) {
  switch (letter) {
    case 'E': return 0;
    case 'F': return 1;
    case 'G': return 6;
    case 'N': return 5;
    case 'T': return 7;
    default: return 3;
  }
}

// Fails on empty text, a parse error or a value that is not finite. `value` may have been
// overwritten even then, so use it only after a true result.
static bool IsNumberText(const std::string& text, Real& value) {
  if (text.empty()) return false;
  std::int32_t error_pos = 0;
  value = ParseNumberText(text, error_pos);
  return error_pos == 0 && std::isfinite(value);
}

}  // namespace kyv

// Opens an editing session: the shown plot is stored, undo copies are made and the axis fields
// saved for CancelBtnClick, then SetDefaults fills the controls in `c`. The click methods change
// those controls; Apply writes them to the line and the working copy, and OKBtnClick then moves
// texts and objects. Without a plot that has lines, plot_ stays null, which Apply, SwitchSide and
// CancelBtnClick test.
kyv::ModAxisModel::ModAxisModel(PlotFormRec& form, std::int32_t axis_no)
    : form_(form), axis_no_(std::clamp(axis_no, 0, 3)) {
  MultiplePlotRec* plot = ShownPlot(form_);
  if (plot == nullptr || plot->PlotInfoList.empty()) return;
  plot_ = plot;
  StoreShownPlot(form_, form_.CurrentPlot);
  ClearUndo(form_);
  MakeUndo(form_, kUPlotText | kUPlotObjects | kUPlotPlots);
  ClearError();  // an undo copy that could not be made is no reason to stop
  // Saved before SetDefaults runs, because that already changes the carrier line by turning a
  // negative minor tick count positive.
  backup_info_ = form_.Shown.PlotWInfo;
  // Each saved entry points at its line without owning it, so the lines must stay in the plot as
  // long as CancelBtnClick may be called.
  for (const auto& l : plot_->PlotInfoList) {
    backup_lines_.push_back({l.get(), l->LogLinear, l->GridLines, l->MinV,
                             l->MaxV, l->Interval, l->MinorTicks,
                             l->MajorTicks, l->Ticksat239, l->ZeroLine,
                             l->PlotDigits, l->Style});
  }
  const PlotInfoRec& first = First();
  is_polar_ = first.PlotType == PlotTypeInd::PolarPlot;
  if (is_polar_) {
    axis_no_ = 2;
    c.X2Enabled = false;
    c.Y2Enabled = false;
  } else {
    const auto& lines = plot_->PlotInfoList;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const PlotInfoRec& l = *lines[i];
      // A line with its scale hidden and the same Y limits as the first line shares that scale.
      // The flag makes Propagate carry a Y change over to lines on the other Y side too. The
      // search ends at the first line on Y2.
      if (l.Style[2] == 2 && l.MinV[2] == first.MinV[2] &&
          l.MaxV[2] == first.MaxV[2])
        same_scale_ = true;
      if (l.YScale != 2) continue;
      has_y2_ = true;
      break;
    }
    c.Y2Enabled = has_y2_;
    c.X2Enabled = X2ScaleExists(*plot_);
  }
  SetDefaults();
  // These are the limits the texts and objects are currently laid out for; OKBtnClick maps from
  // them to the edited ones. The slot for X2 is filled in SetDefaults.
  HoldMinV[1] = first.MinV[1];
  HoldMaxV[1] = first.MaxV[1];
  HoldMinV[2] = first.MinV[2];
  HoldMaxV[2] = first.MaxV[2];
}

kyv::PlotInfoRec& kyv::ModAxisModel::First() const {
  return *plot_->PlotInfoList.front();
}

// With CurrentPlot at 0 the subtraction wraps to a huge index, which fails the bounds test and
// leaves the name empty.
std::string kyv::ModAxisModel::Caption() const {
  const auto tab = static_cast<std::size_t>(form_.CurrentPlot - 1);
  const std::string name =
      tab < form_.PlotTabs.size() ? form_.PlotTabs[tab] : std::string();
  return "Modify Axis for " + name;
}

std::string kyv::ModAxisModel::ReverseCaption() const {
  return axis_no_ <= 1 ? "right to left" : "top to bottom";
}

// Picks line_, the line whose fields hold the edited axis: the first line with scale 2 for X2 or
// Y2, otherwise the plot's first line. If no line uses the wanted second axis, the side falls back
// to 1. c_axis_ then indexes the per-axis arrays, so X2 values are in element 1 of their carrier,
// not in element 0.
void kyv::ModAxisModel::FindCarrier() {
  const auto& lines = plot_->PlotInfoList;
  const auto find = [&](std::int32_t PlotInfoRec::*scale) -> PlotInfoRec* {
    for (const auto& l : lines)
      if ((*l).*scale == 2) return l.get();
    return nullptr;
  };
  line_ = nullptr;
  if (!is_polar_ && axis_no_ == 0) line_ = find(&PlotInfoRec::XScale);
  if (!is_polar_ && axis_no_ == 3) {
    line_ = find(&PlotInfoRec::YScale);
    if (line_ == nullptr) PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
  }
  if (line_ == nullptr && (axis_no_ == 0 || axis_no_ == 3)) axis_no_ = 1;
  if (line_ == nullptr) line_ = &First();
  c_axis_ = axis_no_ <= 1 ? 1 : 2;
}

// Each side has three consecutive entries for minimum, maximum and interval, starting at 1. Side 2
// with slot 1 (the Y maximum) gives 3 * 2 + 1 + 1 = 8; the last one, side 3 with slot 2, is 12. An
// entry of 0 means no variable is bound.
std::int32_t& kyv::ModAxisModel::VarSlot(int slot) {
  return form_.Shown.PlotWInfo
      .MinMaxVarNo[static_cast<std::size_t>(3 * axis_no_ + 1 + slot)];
}

// Empty when nothing is bound or the number no longer fits the variable table; ShowLimits then
// shows the numeric limit. The cast is only there to share VarSlot, and nothing is written through
// it.
std::string kyv::ModAxisModel::BoundName(int slot) const {
  const std::int32_t n = const_cast<ModAxisModel*>(this)->VarSlot(slot);
  const BlockRec* main = G().MainBlock;
  if (main == nullptr || n < 1 || n > main->NVars) return {};
  const VariableRec* v = VariableAt(*main, n);
  return v == nullptr ? std::string() : v->Name;
}

// Shows each limit as a number or, where a variable is bound, as that variable's name.
void kyv::ModAxisModel::ShowLimits() {
  const auto a = static_cast<std::size_t>(c_axis_);
  const PlotInfoRec& l = *line_;
  DecForm form{LabelStyle(l.Style[a]), l.PlotDigits[a]};
  // A hidden scale has no number format of its own, so the first line's format and digits are used
  // for the texts.
  if (l.Style[a] == 2) {
    const PlotInfoRec& f = First();
    const int first_style = f.Style[a];
    form.Style = first_style == 0   ? DecStyle::FloatDecimal
                 : first_style == 1 ? DecStyle::FixedDecimal
                                    : DecStyle::Auto;
    form.Digits = f.PlotDigits[a];
  }
  if (l.Style[a] == 3) c.DigitsEnabled = false;
  const Real min = is_polar_ ? 0.0L : l.MinV[a];
  const Real max = l.MaxV[a];
  const std::int32_t n = l.MajorTicks[a] > 0 ? l.MajorTicks[a] : kDefaultSegments;
  // A stored interval of 0 means none was set, so one is derived: limits 0 to 10 with no tick
  // count give 10 / 5 = 2.
  const Real interval = l.Interval[a] != 0.0L ? l.Interval[a] : (max - min) / n;
  const Real values[3] = {min, max, interval};
  std::string* texts[3] = {&c.MinText, &c.MaxText, &c.IntervalText};
  for (int k = 0; k < 3; ++k) {
    const std::string name = BoundName(k);
    if (!name.empty()) {
      *texts[k] = name;
      // Limits that come from variables exclude automatic scaling, so a single bound name turns
      // the option off and locks it.
      c.AutoRescale = false;
      c.AutoRescaleEnabled = false;
      continue;
    }
    *texts[k] = FormatValueNoSeparator(form, values[k]);
  }
  if (IsCircumferential()) {
    c.Segments = l.MajorTicks[1];
    // On the angular axis of a polar plot LogLinear does not mean logarithmic: 1 selects 2p as the
    // full circle, 0 selects 360.
    c.MaxIsTwoPi = l.LogLinear[1] == 1;
    c.MaxText = c.MaxIsTwoPi ? "2p" : "360";
  }
}

void kyv::ModAxisModel::ShowScaleKind() {
  const auto a = static_cast<std::size_t>(c_axis_);
  const PlotInfoRec& l = *line_;
  c.Linear = l.LogLinear[a] != 1;
  if (!is_polar_ && !c.Linear) {
    c.ZeroShown = false;
    c.IntervalShown = false;
    c.MinorShown = false;
    c.LogTicksShown = true;
  } else {
    c.ZeroShown = !is_polar_;
    c.IntervalShown = !IsCircumferential();
    c.MinorShown = !is_polar_;
    c.LogTicksShown = false;
  }
  c.LogTicks = !is_polar_ && l.Ticksat239[a];
}

// Loads the controls for the side in axis_no_, and runs again after every switch of side. The
// order matters: FindCarrier settles the line first, and ShowLimits and ShowScaleKind may revise
// the AutoRescale, DigitsEnabled and visibility values, so their starting values come before and
// the adjustments for polar and banded plots after.
void kyv::ModAxisModel::SetDefaults() {
  FindCarrier();
  const PlotInfoRec& first = First();
  const auto side = static_cast<std::size_t>(axis_no_);
  const PlotWInfoRec& w = form_.Shown.PlotWInfo;
  c.Flagged = ModAxisField::None;
  c.MinModified = c.MaxModified = c.IntervalModified = false;
  // A banded plot, or one whose first line has a negative table number, is not offered automatic
  // scaling.
  const bool no_autoscale =
      first.PlotType == PlotTypeInd::BandedPlot || first.TableNo < 0;
  c.AutoRescale = no_autoscale ? false : w.AutoAxisScaling[side];
  c.AutoRescaleEnabled = !no_autoscale;
  c.AutoRescaleShown = !is_polar_;
  if (axis_no_ == 0) {
    HoldMinV[0] = line_->MinV[1];
    HoldMaxV[0] = line_->MaxV[1];
  }
  c.ScaleBy = w.ScaleAxisBy[side];
  c.ScaleByEnabled = axis_no_ != 0 && !is_polar_;
  c.Reverse = w.ReverseScale[side];
  c.DigitsEnabled = true;
  ShowLimits();
  ShowScaleKind();
  const auto a = static_cast<std::size_t>(c_axis_);
  PlotInfoRec& l = *line_;
  c.GridsorTicks = true;
  c.Grid = l.GridLines[a];
  c.MinorPanelEnabled = c.Grid;
  // The sign of the count stores the GridsorTicks choice. A stored -4 is shown as 4 with
  // GridsorTicks off, and ReadAppearance writes it back as -4.
  if (c.Grid && l.MinorTicks[a] < 0) {
    c.GridsorTicks = false;
    l.MinorTicks[a] = -l.MinorTicks[a];
  }
  c.Zero = l.ZeroLine[a] != 0;
  c.ClockwiseShown = IsCircumferential();
  c.SegmentsShown = IsCircumferential();
  c.AngleShown = !IsCircumferential();
  if (IsCircumferential()) {
    // The angular axis packs two settings in one number: 2 for clockwise plus 1 for the zero line.
    // A value of 3 therefore sets both.
    c.Clockwise = l.ZeroLine[1] >= 2;
    c.Zero = l.ZeroLine[1] == 1 || l.ZeroLine[1] == 3;
  }
  c.ZeroShown = c.ZeroShown || IsCircumferential();
  c.MinorTicksText =
      l.MinorTicks[a] > 0 ? std::to_string(l.MinorTicks[a]) : "0";
  c.ShowScale = l.Style[a] != 2;
  c.StyleLetter = StyleLetterOf(l.Style[a]);
  c.DigitText = std::to_string(l.PlotDigits[a]);
  c.FontNo = std::clamp(w.AxisFontNo[side], 0, kFontCount - 1);
  c.SizeText = std::to_string(w.AxisSizeNo[side]);
  bool underline = false;
  UnpackFontStyle(static_cast<std::int16_t>(w.AxisStyleNo[side]), c.Bold,
                  c.Italic, underline);
  c.ColorNo = std::clamp(w.AxisColorNo[side], 0, kColourCount - 1);
  c.Angle = w.Angle[side];
  c.ScaleKindShown = first.PlotType != PlotTypeInd::BandedPlot;
  if (!c.ScaleKindShown) {
    c.GridShown = false;
    c.ZeroShown = false;
    c.MinorShown = false;
  } else {
    c.GridShown = true;
  }
  c.FormatEnabled = true;
  // Evaluated last because ShowLimits may have turned AutoRescale off. A polar plot has its
  // minimum fixed at 0 and its full circle set by the scale kind, so those fields stay locked.
  const bool editable = is_polar_ || !c.AutoRescale;
  c.MinEnabled = editable && !is_polar_;
  c.MaxEnabled = editable && !(IsCircumferential());
  c.IntervalEnabled = editable;
}

// Returns false so that a reading step can mark its field, sound the error and refuse in one
// return statement.
bool kyv::ModAxisModel::Flag(ModAxisField field) {
  c.Flagged = field;
  PlayErrorSound();
  return false;
}

// Ties a limit or interval to a variable, offering to create it when the name is valid but
// unknown. An invalid name or a refused offer also clears the earlier binding. X2 limits cannot be
// bound. On success just the variable number is stored, and the numeric limit in the line keeps
// its value.
bool kyv::ModAxisModel::BindName(int slot, const std::string& text,
                                 ModAxisField field, const char* what) {
  Globals& g = G();
  if (text.empty() || axis_no_ == 0 || g.MainBlock == nullptr)
    return Flag(field);
  // Cleared first so that HasError below speaks for this name alone and not for something earlier.
  ClearError();
  CheckNameThroughCompiler(text);
  if (HasError()) {
    ClearError();
    VarSlot(slot) = 0;
    return Flag(field);
  }
  std::int32_t n = GetVarNo(*g.MainBlock, text);
  ClearError();
  if (n == 0) {
    const std::string ask =
        MessageWithArgs(kMsgAllocateScaleVariable, text, what);
    if (ShowMessageDlg(ask, kMsgYesNoWarning, true) != kAnswerYes) {
      VarSlot(slot) = 0;
      return Flag(field);
    }
    AddVariable(*g.MainBlock, text);
    // A new variable is taken to be the last in the table, so its number is the new count.
    n = HasError() ? 0 : g.MainBlock->NVars;
    if (n == 0) {
      ClearError();
      return Flag(field);
    }
    // Made here, it has no value until the equations give it one.
    VariableAt(*g.MainBlock, n)->Value = kInputNotSet;
  }
  VariableRec* v = VariableAt(*g.MainBlock, n);
  // An existing variable without a value gets the same marker as one just made.
  if (v != nullptr && (v->Value == kNoValue || v->Value == kNotSet))
    v->Value = kInputNotSet;
  VarSlot(slot) = n;
  return true;
}

bool kyv::ModAxisModel::ReadLimit(int slot, const std::string& text,
                                  Real& target, ModAxisField field,
                                  const char* what) {
  Real value = 0.0L;
  if (IsNumberText(text, value)) {
    target = value;
    // A typed number replaces a bound variable, so the binding has to go; otherwise ShowLimits
    // would go on showing the name.
    VarSlot(slot) = 0;
    return true;
  }
  return BindName(slot, text, field, what);
}

// Has to run after the limits are read, since it checks against their new range.
bool kyv::ModAxisModel::ReadInterval() {
  const auto a = static_cast<std::size_t>(c_axis_);
  PlotInfoRec& l = *line_;
  if (IsCircumferential()) {
    l.MajorTicks[1] = c.Segments;
    return true;
  }
  if (!c.IntervalShown) return true;
  Real v = 0.0L;
  const Real range = l.MaxV[a] - l.MinV[a];
  if (IsNumberText(c.IntervalText, v)) {
    // The interval must be above 0 and smaller than the range. The tick count is rounded to match:
    // a range of 10 with interval 3 stores 3 major ticks, from 3.33.
    if (v > 0.0L && v < range) {
      l.Interval[a] = v;
      l.MajorTicks[a] = PlotRound(range / v);
      VarSlot(2) = 0;
      return true;
    }
    return Flag(ModAxisField::Interval);
  }
  return BindName(2, c.IntervalText, ModAxisField::Interval, "interval");
}

// Fields are stored as they are read, so a refused minor tick count or size leaves the earlier
// ones written. CancelBtnClick restores them from the saved copies.
bool kyv::ModAxisModel::ReadAppearance() {
  const auto a = static_cast<std::size_t>(c_axis_);
  const auto side = static_cast<std::size_t>(axis_no_);
  PlotInfoRec& l = *line_;
  PlotWInfoRec& w = form_.Shown.PlotWInfo;
  l.GridLines[a] = c.Grid;
  l.ZeroLine[a] = c.Zero ? 1 : 0;
  if (IsCircumferential()) l.ZeroLine[1] = 2 * c.Clockwise + c.Zero;
  // A logarithmic axis never reaches zero, so a zero line left over from a linear scale is
  // dropped.
  if (!is_polar_ && l.LogLinear[a] == 1) l.ZeroLine[a] = 0;
  std::int32_t minor = 0;
  const std::string minor_text = c.MinorTicksText.empty() ? "0" : c.MinorTicksText;
  if (!StrToIntRounded(minor_text, minor) || minor < 0)
    return Flag(ModAxisField::MinorTicks);
  l.MinorTicks[a] = c.GridsorTicks ? minor : -minor;
  if (!c.ShowScale) {
    l.Style[a] = 2;
  } else {
    l.Style[a] = StyleOfLetter(c.StyleLetter);
    std::int32_t digits = 0;
    // Digit text that cannot be read is passed over, and the line keeps its former digits.
    if (ShortStrToInt(c.DigitText, digits)) l.PlotDigits[a] = digits;
  }
  w.AxisFontNo[side] = c.FontNo;
  std::int32_t size = 0;
  if (!StrToIntRounded(c.SizeText, size) || size < 1)
    return Flag(ModAxisField::Size);
  w.AxisSizeNo[side] = size;
  std::int16_t style = 0;
  PackFontStyle(style, c.Bold, c.Italic, false);
  w.AxisStyleNo[side] = style;
  w.AxisColorNo[side] = c.ColorNo;
  w.Angle[side] = c.Angle;
  // Copies font, size, style and colour to all four sides; the angle and the reversal stay
  // specific to the edited one.
  if (c.SameFont) {
    for (std::size_t s = 0; s < 4; ++s) {
      w.AxisFontNo[s] = c.FontNo;
      w.AxisSizeNo[s] = size;
      w.AxisStyleNo[s] = style;
      w.AxisColorNo[s] = c.ColorNo;
    }
  }
  w.ReverseScale[side] = c.Reverse;
  return true;
}

// Keeps lines that share an axis in agreement. For the X sides, the lines outside X2 follow the
// first line, and X2 lines follow the first X2 line met after it. For the Y sides, the lines with
// the carrier's YScale follow the carrier, or all lines do when same_scale_ is set.
void kyv::ModAxisModel::Propagate() {
  auto& lines = plot_->PlotInfoList;
  const PlotInfoRec& first = First();
  if (axis_no_ <= 1) {
    const PlotInfoRec* reference = nullptr;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      PlotInfoRec& l = *lines[i];
      if (l.XScale != 2) {
        l.MinV[1] = first.MinV[1];
        l.MaxV[1] = first.MaxV[1];
        l.LogLinear[1] = first.LogLinear[1];
        l.ZeroLine[1] = first.ZeroLine[1];
        continue;
      }
      if (reference == nullptr) {
        reference = &l;
        continue;
      }
      l.MinV[1] = reference->MinV[1];
      l.MaxV[1] = reference->MaxV[1];
      l.LogLinear[1] = reference->LogLinear[1];
      l.ZeroLine[1] = reference->ZeroLine[1];
      l.MajorTicks[1] = reference->MajorTicks[1];
    }
    return;
  }
  const PlotInfoRec& ref = *line_;
  for (auto& p : lines) {
    PlotInfoRec& l = *p;
    if (&l == &ref || (l.YScale != ref.YScale && !same_scale_)) continue;
    l.MinV[2] = ref.MinV[2];
    l.MaxV[2] = ref.MaxV[2];
    l.LogLinear[2] = ref.LogLinear[2];
    l.ZeroLine[2] = ref.ZeroLine[2];
    l.MajorTicks[2] = ref.MajorTicks[2];
    l.Interval[2] = ref.Interval[2];
  }
}

// Builds a statement such as ModifyAxis Y Name='P1' Min=0 Max=10 Int=2, followed by size, style,
// colour and format. Nothing is built when no recorder is attached. The limits are the control
// texts, so a bound variable is recorded by its name.
void kyv::ModAxisModel::Record() const {
  const auto& record = WindowLinks().MacroMemoAdd;
  if (!record) return;
  static constexpr const char* kSideWords[] = {"X2", "X", "Y", "Y2"};
  const auto tab = static_cast<std::size_t>(form_.CurrentPlot - 1);
  std::string s = "ModifyAxis ";
  s += kSideWords[axis_no_];
  s += " Name='";
  if (tab < form_.PlotTabs.size()) s += form_.PlotTabs[tab];
  s += "'";
  if (c.AutoRescale) {
    s += " AutoScale";
  } else {
    s += " Min=" + c.MinText + " Max=" + c.MaxText + " Int=" + c.IntervalText;
  }
  s += " Size=" + c.SizeText;
  s += " Style=";
  if (!c.Bold && !c.Italic) s += "None";
  if (c.Bold) s += "Bold";
  if (c.Italic) s += "Italic";
  s += " Color=";
  s += GetColorName(c.ColorNo);
  s += c.Linear ? " Linear" : " Log";
  if (!c.Linear && c.LogTicks) s += " Ticks239=ON";
  if (c.Grid) s += " Grids=ON";
  if (!c.ShowScale) {
    s += " ShowScale=OFF";
  } else {
    s += " Format=";
    s += c.StyleLetter;
    s += c.DigitText;
  }
  record(CutText(s, kStatementCapacity));
}

// Writes the controls back to the carrier line and the working copy, then shares the result
// through Propagate. False means a field was refused and is named in c.Flagged; changes made up to
// that point remain, so the dialog has to stay open for a correction or be cancelled.
bool kyv::ModAxisModel::Apply(bool record) {
  if (plot_ == nullptr) return false;
  c.Flagged = ModAxisField::None;
  const auto a = static_cast<std::size_t>(c_axis_);
  PlotInfoRec& l = *line_;
  // Read before the flag is overwritten, because the warning further down depends on the change
  // from linear to logarithmic.
  const bool was_log = l.LogLinear[a] == 1;
  l.LogLinear[a] = c.Linear ? 0 : 1;
  if (!c.Linear) l.Ticksat239[a] = c.LogTicks;
  const bool log_axis = !is_polar_ && !c.Linear;
  // An untouched field is not read back, so the line keeps its exact limit instead of the
  // formatted text's value.
  if (c.MinModified && !is_polar_ &&
      !ReadLimit(0, c.MinText, l.MinV[a], ModAxisField::Min, "minimum"))
    return false;
  if (log_axis && l.MinV[a] <= 0.0L) {
    ShowMessageDlg(MessageWithArgs(kMsgLogAxisMinimumRaised,
                                   FormatValue(DecForm{DecStyle::Auto, 4},
                                               l.MinV[a]),
                                   FormatValue(DecForm{DecStyle::Auto, 4},
                                               kLogMinimum)),
                   kWarningOkBox, /*sound=*/true);
    l.MinV[a] = kLogMinimum;
  }
  // Follows the minimum, including its raise on a logarithmic axis, because the maximum is checked
  // against the final minimum.
  if (c.MaxModified && !IsCircumferential()) {
    if (!ReadLimit(1, c.MaxText, l.MaxV[a], ModAxisField::Max, "maximum"))
      return false;
    if (!(l.MinV[a] < l.MaxV[a])) return Flag(ModAxisField::Max);
  }
  form_.Shown.PlotWInfo.ScaleAxisBy[static_cast<std::size_t>(axis_no_)] =
      c.ScaleBy;
  if (!ReadInterval() || !ReadAppearance()) return false;
  Propagate();
  // Told when the axis turns logarithmic, not at every later apply.
  if (log_axis && !was_log) (void)TellPointsOffLogAxes(*plot_);
  MarkChanged(StatusReason::PlotsEdited);
  form_.Shown.PlotWInfo.AutoAxisScaling[static_cast<std::size_t>(axis_no_)] =
      c.AutoRescale;
  if (record) Record();
  return true;
}

// The side being left is applied first, without being recorded; if a field there is refused, the
// dialog stays on it. The side shown afterwards can differ from the one asked for, since
// SetDefaults falls back when no line uses it.
bool kyv::ModAxisModel::SwitchSide(std::int32_t side) {
  if (plot_ == nullptr || side < 0 || side > 3) return false;
  if (!Apply(/*record=*/false)) return false;
  axis_no_ = side;
  SetDefaults();
  return true;
}

// The mapping needs both sets of limits: the old ones held since the dialog was filled and the new
// ones Apply has just put in the lines. A refused Apply leaves texts and objects unmoved.
bool kyv::ModAxisModel::OKBtnClick() {
  if (!Apply(/*record=*/true)) return false;
  MapPlotText(form_, axis_no_, HoldMinV, HoldMaxV);
  MapPlotObjects(form_, axis_no_, HoldMinV, HoldMaxV);
  StoreShownPlot(form_, form_.CurrentPlot);
  return true;
}

// Restores the window settings and each line's axis fields, which also takes back what SwitchSide
// applied along the way. Any line field that Apply starts to change must be added to the saved
// copies as well. The undo copies made on opening are dropped, as there is nothing left to undo.
void kyv::ModAxisModel::CancelBtnClick() {
  if (plot_ == nullptr) return;
  form_.Shown.PlotWInfo = backup_info_;
  for (const LineAxes& b : backup_lines_) {
    PlotInfoRec& l = *b.Line;
    l.LogLinear = b.LogLinear;
    l.GridLines = b.GridLines;
    l.MinV = b.MinV;
    l.MaxV = b.MaxV;
    l.Interval = b.Interval;
    l.MinorTicks = b.MinorTicks;
    l.MajorTicks = b.MajorTicks;
    l.Ticksat239 = b.Ticksat239;
    l.ZeroLine = b.ZeroLine;
    l.PlotDigits = b.PlotDigits;
    l.Style = b.Style;
  }
  ClearUndo(form_);
}

// Changes the controls only; the line follows in Apply. For a polar plot this choice means a full
// circle of 2p, not a logarithmic scale.
void kyv::ModAxisModel::LogBoxClick() {
  c.Linear = false;
  if (is_polar_) {
    c.MaxIsTwoPi = true;
    c.MaxText = "2p";
    c.MaxEnabled = false;
    c.MinorShown = false;
    c.LogTicksShown = false;
    return;
  }
  c.ZeroShown = false;
  c.IntervalShown = false;
  c.IntervalEnabled = false;
  c.MinorShown = false;
  c.LogTicksShown = true;
  c.StyleLetter = 'A';
}

void kyv::ModAxisModel::LinearBoxClick() {
  c.Linear = true;
  c.LogTicksShown = false;
  if (is_polar_) {
    c.MaxIsTwoPi = false;
    c.MaxText = "360";
    c.IntervalText = "30";
    return;
  }
  // The zero line and minor ticks stay hidden on a banded plot, where the scale kind is not
  // offered.
  c.ZeroShown = c.ScaleKindShown;
  c.IntervalShown = true;
  c.IntervalEnabled = !c.AutoRescale;
  c.MinorShown = c.ScaleKindShown;
}

void kyv::ModAxisModel::ShowScaleBoxClick() {
  if (c.ShowScale) c.StyleLetter = 'A';
}

// Without a grid GridsorTicks goes back on, so ReadAppearance stores a count that is not negative.
void kyv::ModAxisModel::GridBoxClick() {
  c.MinorPanelEnabled = c.Grid;
  if (!c.Grid) c.GridsorTicks = true;
}

void kyv::ModAxisModel::GridsorTicksClick() {
  if (c.MinorPanelEnabled) c.GridsorTicks = !c.GridsorTicks;
}

// Automatic scaling locks the limits and the format. The interval is unlocked again only if it is
// shown, which it is not on a logarithmic axis.
void kyv::ModAxisModel::AutoRescaleCBClick() {
  if (is_polar_) return;
  c.MinEnabled = !c.AutoRescale;
  c.MaxEnabled = !c.AutoRescale;
  c.IntervalEnabled = !c.AutoRescale && c.IntervalShown;
  c.FormatEnabled = !c.AutoRescale;
  c.DigitsEnabled = !c.AutoRescale;
  if (c.AutoRescale) c.StyleLetter = 'A';
}

// ModifyPlotApply.cpp - the Modify Plot dialog's model: Apply (the line
// shown, the plot's settings and its rectangle), the size unit, OK and
// Cancel.
#include "core/document/DocumentStatus.h"
#include "plots/dialogs/ModifyPlot.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/NumberText.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/MovePlot.h"

namespace kyv {

// Carries the Modify Plot controls into the plot's records, then keeps or undoes the result.
// DoApply is the centre: it fills the shown line, the plot's settings and the rectangle in that
// order, and then stores the form's working copy. Lengths are edited as text in the chosen unit
// and pass through inches to 16-bit pixels. OKBtnClick goes on only after DoApply succeeds, while
// CancelBtnClick moves the copies taken on opening back in. Both do nothing once plot_ is null,
// which is how a disposed or cancelled plot is marked.
static constexpr std::size_t kModifyPlotApplyTitleCapacity = 80;
static constexpr std::int32_t kModifyPlotApplyLastSymbol =
    15;  // above: bar fills
static constexpr Real kModifyPlotApplyCmPerInch = 2.54L;
static constexpr Real kSmallestSide = 0.5L;  // [in] of width and height
static constexpr std::uint8_t kModifyPlotApplyUnitCentimetres = 1;
static constexpr std::uint8_t kModifyPlotApplyUnitInches = 2;
// Plot rectangles are stored as 16-bit integers, so pixel results are checked against this range
// before they are narrowed.
static constexpr std::int64_t kCoordLo = std::numeric_limits<std::int16_t>::min();
static constexpr std::int64_t kCoordHi = std::numeric_limits<std::int16_t>::max();

// A size edit's value, or false when it is no number.
static bool ReadLength(const std::string& text, Real& value) {
  std::int32_t error_pos = 0;
  value = ParseNumberText(text, error_pos);
  // Empty text is refused by its own test, whatever the parser reports; `value` is overwritten
  // even when the result is false.
  return error_pos == 0 && !text.empty();
}

// Round(ppi * inches) + origin as a stored coordinate; false when it does
// not fit one.
static bool PixelsFrom(Real inches, std::int32_t origin, std::int32_t& out) {
  const Real ppi = static_cast<Real>(WindowLinks().ScreenPixelsPerInch);
  // At 96 pixels per inch, 2 in from origin 100 gives 292. `out` keeps its value when the result
  // does not fit.
  const auto p = RoundToInt(ppi * inches + static_cast<Real>(origin),
                            kCoordLo, kCoordHi);
  if (!p) return false;
  out = static_cast<std::int32_t>(*p);
  return true;
}

// `v` placed in [new_lo, new_hi] as it was in [old_lo, old_hi].
static std::int32_t MapCoord(std::int32_t v, std::int32_t old_lo,
                             std::int32_t old_hi, std::int32_t new_lo,
                             std::int32_t new_hi) {
  // A span of zero would divide by zero below, so the coordinate just shifts with the low edge.
  if (old_hi == old_lo) return v + new_lo - old_lo;
  // For v = 150, moving from [100, 200] to [100, 300] gives f = 0.5 and the result 200. Nothing is
  // clamped, so items outside the old rectangle keep their relative place outside the new one.
  const Real f = static_cast<Real>(v - old_lo) / (old_hi - old_lo);
  const auto p = RoundToInt(new_lo + f * (new_hi - new_lo), kCoordLo, kCoordHi);
  // A result beyond 16 bits leaves the coordinate as it was.
  return p ? static_cast<std::int32_t>(*p) : v;
}

}  // namespace kyv

void kyv::RescalePlotItems(MultiplePlotRec& plot, const Rect32& o,
                           const Rect32& n) {
  const auto x = [&](std::int32_t v) {
    return MapCoord(v, o.Left, o.Right, n.Left, n.Right);
  };
  const auto y = [&](std::int32_t v) {
    return MapCoord(v, o.Top, o.Bottom, n.Top, n.Bottom);
  };
  for (const auto& t : plot.PlotTextList) {
    SmallRect& r = t->theRect;
    // Texts are shifted by the movement of their top left corner and are not stretched; objects
    // below have both corners mapped.
    OffsetPlotItemRect(r, x(r.Left) - r.Left, y(r.Top) - r.Top);
  }
  for (const auto& ob : plot.PlotObjectList) {
    Rect32 r = SmallRectToRect(ob->theRect);
    r = {x(r.Left), y(r.Top), x(r.Right), y(r.Bottom)};
    ob->theRect = RectToSmallRect(r);
    if (ob->ObjectType != PlotObjecttype::PPolyLine &&
        ob->ObjectType != PlotObjecttype::PPolyBox)
      continue;
    // A negative NPts counts as zero, and the loop stays within the points really held even if
    // NPts claims more.
    const auto count = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(ob->NPts, 0)), ob->Pts.size());
    for (std::size_t i = 0; i < count; ++i)
      ob->Pts[i] = {x(ob->Pts[i].X), y(ob->Pts[i].Y)};
  }
}

bool kyv::ModPlotModel::DoApply(bool from_ok) {
  rejected_ = ModPlotField::None;
  ApplyReorder();
  hot_wire_failed_ = false;
  if (plot_ == nullptr || line_ == nullptr) return true;
  // Copied before WriteLine changes the record, so that CopyToSelectedLines can be given the
  // line's earlier state.
  const PlotInfoRec before = *line_;
  WriteLine(*line_);
  WritePlotSettings();
  if (!WritePlotRect()) return false;
  const bool exchange = c.XChangeShown && c.XChangeEnabled &&
                        c.XChange != last_xchange_;
  // OK does not exchange again when an Apply in this dialog has already done so.
  if (exchange && !(from_ok && exchanges_ > 0)) {
    ExchangeXY();
    ++exchanges_;
  }
  if (exchange) last_xchange_ = c.XChange;
  CopyToSelectedLines(before);
  StoreShownPlot(form_, form_.CurrentPlot);
  return true;
}

// Packs method and strength into one byte: 0 is off, 1 the cubic spline, 2 to 9 a moving average,
// 248 to 255 a polynomial fit. With SmoothPts 3 the average gives 4 and the fit 253. The clamp to
// 1..8 keeps these ranges apart.
std::uint8_t kyv::ModPlotModel::SmoothingCode(std::uint8_t old) const {
  if (!c.SmoothShown || !c.Smoothing) return 0;
  const std::int32_t n = std::clamp(c.SmoothPts, 1, 8);
  switch (c.Spline) {
    case SplineKind::CubicSpline: return 1;
    case SplineKind::PolyFit: return static_cast<std::uint8_t>(256 - n);
    case SplineKind::MovingAvg: return static_cast<std::uint8_t>(n + 1);
  }
  return old;
}

void kyv::ModPlotModel::WriteLine(PlotInfoRec& l) {
  ApplySides(l);
  l.LineNo = c.LineIndex;
  l.SymbolNo = c.SymbolIndex;
  l.ColorNo = c.ColorIndex;
  l.SymbolSize = c.Size;
  l.SymbolShowEvery = c.ShowEvery;
  l.DoSpline = SmoothingCode(l.DoSpline);
  if (c.SideBySideShown) {
    form_.Shown.PlotWInfo.SidebySideBars = c.SideBySide;
    // Bars share one size across the plot, so each line with a bar fill takes it, not just the
    // line shown.
    for (const auto& other : plot_->PlotInfoList)
      if (other->SymbolNo > kModifyPlotApplyLastSymbol)
        other->SymbolSize = c.Size;
  }
  l.HotWire = c.AutoUpdate;
  // A failure here does not make DoApply return false; OKBtnClick reads hot_wire_failed_
  // separately to keep the dialog open.
  if (!hot_wire_changes_.FixHotWireUpdate(l, l, /*selected=*/1)) {
    hot_wire_failed_ = true;  // 482 shown: the line is no longer bound
    c.AutoUpdate = false;
    c.DataEnabled = false;
  }
  const std::int32_t frame = std::abs(c.Frame);
  // The sign carries the comparison: frame 5 is stored as -5 for "at least" and as 5 otherwise.
  // The abs above keeps a typed minus from reversing that.
  l.AnimateOrder = c.FrameCompare == kFrameAtLeast ? -frame : frame;
  for (std::size_t a = 1; a <= 2; ++a) {
    if (!c.ErrorBars[a]) {
      l.DoUncertainty[a] = false;
    } else if (!l.Uncertainty[a].empty()) {
      // A checked box without error bar data leaves the flag as it was, since there is nothing to
      // draw from.
      l.DoUncertainty[a] = true;
    }
  }
}

void kyv::ModPlotModel::WritePlotSettings() {
  PlotWInfoRec& w = form_.Shown.PlotWInfo;
  w.PlotWindowBackgroundColor = c.WhiteBG ? 1 : 0;
  w.BorderColorNo = c.BorderColorIndex;
  w.GridLineColorNo = c.GridColorIndex;
  w.GridLineNo = c.GridLineIndex;
  w.BorderPenThick = c.BorderLineIndex == 1;
  w.MajorTickSize = c.MajorTick;
  w.MinorTickSize = c.MinorTick;
}

// Returns false in every case, so WritePlotRect can name the bad field and leave in one statement.
bool kyv::ModPlotModel::Reject(ModPlotField field) {
  rejected_ = field;
  PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
  return false;
}

// Works in two stages: width and height first resize the rectangle from its present top left
// corner and rescale the items, then left and top move rectangle and items together. The items
// must be rescaled before the move, because they still lie relative to the old corner.
bool kyv::ModPlotModel::WritePlotRect() {
  PlotWorkingCopy& s = form_.Shown;
  SmallRect& r = s.PlotWInfo.PlotClipRect;
  const Real unit = c.Centimetres ? kModifyPlotApplyCmPerInch : 1.0L;
  Real v = 0.0L;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  if (!ReadLength(c.WidthText, v)) return Reject(ModPlotField::Width);
  // 5.08 cm becomes 2 in before FudgeH is applied; the minimum side is tested on the scaled value.
  v = v * form_.FudgeH / unit;
  if (v < kSmallestSide || !PixelsFrom(v, r.Left, right))
    return Reject(ModPlotField::Width);
  // Taken before the right edge changes, as RescalePlotItems needs the old extent to map from.
  const Rect32 old = SmallRectToRect(r);
  r.Right = static_cast<std::int16_t>(right);
  if (!ReadLength(c.HeightText, v)) return Reject(ModPlotField::Height);
  v = v * form_.FudgeH / unit;
  if (v < kSmallestSide || !PixelsFrom(v, r.Top, bottom))
    return Reject(ModPlotField::Height);
  r.Bottom = static_cast<std::int16_t>(bottom);
  RescalePlotItems(*plot_, old, SmallRectToRect(r));
  std::int32_t left = 0;
  std::int32_t top = 0;
  // The second call uses the width in pixels as origin, so the right edge follows the left one.
  // That width must be read before r.Left is overwritten below.
  if (!ReadLength(c.LeftText, v) || !PixelsFrom(v / unit, 0, left) ||
      !PixelsFrom(v / unit, right - r.Left, right))
    return Reject(ModPlotField::Left);
  const std::int32_t dx = left - r.Left;
  r.Left = static_cast<std::int16_t>(left);
  r.Right = static_cast<std::int16_t>(right);
  if (!ReadLength(c.TopText, v) || !PixelsFrom(v / unit, 0, top) ||
      !PixelsFrom(v / unit, bottom - r.Top, bottom))
    return Reject(ModPlotField::Top);
  const std::int32_t dy = top - r.Top;
  r.Top = static_cast<std::int16_t>(top);
  r.Bottom = static_cast<std::int16_t>(bottom);
  for (const auto& t : plot_->PlotTextList) OffsetPlotItemRect(t->theRect, dx, dy);
  for (const auto& o : plot_->PlotObjectList) {
    OffsetPlotItemRect(o->theRect, dx, dy);
    OffsetPolyLinePoints(*o, dx, dy);
  }
  // The axis limits follow the rectangle; screen rows grow downwards, so VMax is the top and V0
  // the bottom.
  s.H0 = r.Left;
  s.VMax = r.Top;
  s.HMax = r.Right;
  s.V0 = r.Bottom;
  return true;
}

kyv::ModPlotField kyv::ModPlotModel::WidthUnitsClick() {
  std::string* edits[] = {&c.WidthText, &c.HeightText, &c.LeftText,
                          &c.TopText};
  static constexpr ModPlotField kFields[] = {
      ModPlotField::Width, ModPlotField::Height, ModPlotField::Left,
      ModPlotField::Top};
  Real values[4] = {};
  // All four edits are read before anything changes, so one bad number leaves the unit and every
  // text untouched.
  for (std::size_t i = 0; i < 4; ++i) {
    if (ReadLength(*edits[i], values[i])) continue;
    BeepThrottled();
    return kFields[i];
  }
  c.Centimetres = !c.Centimetres;
  const Real factor = c.Centimetres ? kModifyPlotApplyCmPerInch
                                    : 1.0L / kModifyPlotApplyCmPerInch;
  // 2.00 in becomes 5.08 cm. The texts hold two decimals, so switching there and back can drift:
  // 1.00 cm gives 0.39 in, then 0.99 cm.
  for (std::size_t i = 0; i < 4; ++i)
    *edits[i] = FormatNumber(DecForm{DecStyle::FixedDecimal, 2},
                             values[i] * factor);
  return ModPlotField::None;
}

kyv::ModPlotEnd kyv::ModPlotModel::OKBtnClick() {
  if (plot_ == nullptr) return ModPlotEnd::Stays;
  in_ok_ = true;
  if (!DoApply(/*from_ok=*/true) || hot_wire_failed_) {
    in_ok_ = false;
    return ModPlotEnd::Rejected;
  }
  // Unchecked boxes drop their error bars; no dialog opens meanwhile.
  ok_to_setup_error_bars_ = false;
  ErrorBarsCBClick(1);
  ErrorBarsCBClick(2);
  ok_to_setup_error_bars_ = true;
  PlotWorkingCopy& s = form_.Shown;
  s.UndoType |= kUPlotText | kUPlotObjects | kUPlotPlots;
  MarkChanged(StatusReason::PlotsEdited);
  if (plot_->PlotInfoList.empty()) {
    // No line left: the plot goes, and with the last one the window.
    StoreShownPlot(form_, form_.CurrentPlot);
    DisposePlot(form_, form_.CurrentPlot);
    // Both pointers led into the plot just disposed of; the null plot_ also makes a later Cancel
    // return at once.
    plot_ = nullptr;
    line_ = nullptr;
    return ModPlotEnd::PlotDisposed;
  }
  const std::string title = CutText(c.Title, kModifyPlotApplyTitleCapacity);
  plot_->UserCaption = title;
  s.UserCaption = title;
  s.PlotWInfo.UserCaption = title;
  // CurrentPlot counts from 1. A value of 0 wraps to a huge index, which the size test turns away.
  const auto tab = static_cast<std::size_t>(form_.CurrentPlot - 1);
  if (tab < form_.PlotTabs.size()) form_.PlotTabs[tab] = title;
  CheckX2Y2Scales();
  // DoApply stored the plot before the title was set, so it is stored again here.
  StoreShownPlot(form_, form_.CurrentPlot);
  G().FormatInfo.PlotWidthUnit = c.Centimetres ? kModifyPlotApplyUnitCentimetres
                                               : kModifyPlotApplyUnitInches;
  Record();
  DropUnusedErrorBars();
  hot_wire_changes_.Clear();  // the lines keep their new data
  return ModPlotEnd::Stays;
}

// Adds a line such as ModifyPlot Name='A' Width=5.00 in Height=4.00 in when a macro recorder is
// attached. OKBtnClick calls it after renaming the tab, so the new title is recorded.
void kyv::ModPlotModel::Record() const {
  const auto& record = WindowLinks().MacroMemoAdd;
  if (!record) return;
  const auto tab = static_cast<std::size_t>(form_.CurrentPlot - 1);
  const std::string unit = c.Centimetres ? "cm" : "in";
  std::string s = "ModifyPlot Name='";
  if (tab < form_.PlotTabs.size()) s += form_.PlotTabs[tab];
  s += "' Width=" + c.WidthText + " " + unit + " Height=" + c.HeightText +
       " " + unit;
  record(s);
}

void kyv::ModPlotModel::DropUnusedErrorBars() {
  for (const auto& l : plot_->PlotInfoList) {
    for (std::size_t a = 1; a <= 2; ++a) {
      // Values are dropped only when the bars are switched off and ErrorBarButtonNo is not
      // positive.
      if (l->Uncertainty[a].empty() || l->ErrorBarButtonNo[a] > 0 ||
          l->DoUncertainty[a])
        continue;
      l->Uncertainty[a].clear();
      l->MUncertainty[a].clear();
      l->ErrorBarButtonNo[a] = kNoErrorBarValues;
    }
  }
}

void kyv::ModPlotModel::CancelBtnClick() {
  if (plot_ == nullptr) return;
  // Comes before the lists are replaced, while the working lines still exist.
  hot_wire_changes_.CancelHotWireChanges();
  // The copies taken on opening go back; the working records go.
  plot_->PlotTextList = std::move(plot_->UndoTextList);
  plot_->PlotObjectList = std::move(plot_->UndoObjectList);
  plot_->PlotInfoList = std::move(plot_->UndoPlotPtr);
  // A moved-from list is only guaranteed to be valid, so each is emptied explicitly.
  plot_->UndoTextList.clear();
  plot_->UndoObjectList.clear();
  plot_->UndoPlotPtr.clear();
  form_.Shown = opened_;
  // The background colour is held apart from opened_ and must be put back after that copy, which
  // would overwrite it.
  form_.Shown.PlotWInfo.PlotWindowBackgroundColor = background_;
  form_.Shown.UndoType = 0;
  StoreShownPlot(form_, form_.CurrentPlot);
  line_ = nullptr;
  plot_ = nullptr;
}

// ModifyPlot.cpp - the Modify Plot dialog's model: opening on the shown
// plot, the line list and what the controls show of a line and the plot,
// and the controls that act at once. Apply, OK and Cancel are in
// ModifyPlotApply.cpp.
#include "plots/dialogs/ModifyPlot.h"

#include <algorithm>
#include <cstdlib>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/NumberText.h"
#include "core/text/ScreenFontMetrics.h"
#include "plots/edit/PlotSelection.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/PlotLineDescription.h"
#include "tables/TableForm.h"

namespace kyv {

// "Modify Plot %%1"
static constexpr int kMsgModifyPlot = 448;
static constexpr std::int32_t kSizeMin = 4;  // [px] symbol size bar
static constexpr std::int32_t kSizeMax = 18;
static constexpr std::int32_t kLastSymbol = 15;   // above: bar fills
static constexpr std::int32_t kLastBarFill = 21;
static constexpr std::int32_t kLastLineStyle = 8;
static constexpr std::int32_t kLastColour = 15;
static constexpr std::int32_t kLastBorderColour = 16;
// Smoothing codes: n + 1 moving average, 256 - n polynomial, n = 1..8.
static constexpr std::uint8_t kCubicSpline = 1;
static constexpr std::uint8_t kLastMovingAvg = 9;
static constexpr std::uint8_t kFirstPolyFit = 248;
static constexpr std::uint8_t kNoShowStyle = 2;
static constexpr std::uint8_t kStringStyle = 4;
static constexpr std::uint8_t kUnitCentimetres = 1;
static constexpr std::uint8_t kUnitInches = 2;
static constexpr Real kCmPerInch = 2.54L;

// TableNo 1 to 4 names a source table. The range check also keeps the number usable as an index
// into TableForms() and as the test for lines that can have error bars.
static bool IsTableLine(const PlotInfoRec& l) {
  return l.TableNo >= 1 && l.TableNo <= 4;
}

// Headless callers without a screen: a plain 8 by 16 pixel font.
static const ScreenFontMetrics& FallbackMetrics() {
  // A function-local static is built on the first call and lives to the end of the program, so the
  // reference a model keeps in screen_ stays valid.
  class Fixed : public ScreenFontMetrics {
   public:
    int AvgCharWidth() const override { return 8; }
    int LineHeight() const override { return 16; }
  };
  static const Fixed fixed;
  return fixed;
}

// A stored XScale or YScale of 2 means the second side (X2 or Y2). One such line is enough; an
// empty plot gives false.
static bool OnSecondSide(const MultiplePlotRec& p, bool x_axis) {
  return std::any_of(p.PlotInfoList.begin(), p.PlotInfoList.end(),
                     [x_axis](const auto& l) {
                       return (x_axis ? l->XScale : l->YScale) == 2;
                     });
}

// The program's plot size unit: the stored choice, else by unit system.
static bool PlotUnitIsCm() {
  const std::uint8_t unit = G().FormatInfo.PlotWidthUnit;
  if (unit == kUnitCentimetres) return true;
  if (unit == kUnitInches) return false;
  // Without a stored choice of centimetres or inches, every unit system but Eng measures plots in
  // centimetres.
  return SettingsState().UnitInfo.Units != Eng;
}

}  // namespace kyv

bool kyv::PlotTableWindowExists(const PlotInfoRec& l) {
  // The range test must come first: it stops a TableNo outside 1 to 4 from being used as an index.
  return IsTableLine(l) && TableForms()[static_cast<std::size_t>(l.TableNo)];
}

kyv::ModPlotModel::ModPlotModel(PlotFormRec& form,
                                const ScreenFontMetrics* screen)
    : form_(form), screen_(screen != nullptr ? *screen : FallbackMetrics()) {
  // Set before the early return and before FillPlotListBox, whose ShowPlotSize formats the size
  // texts in this unit.
  c.Centimetres = PlotUnitIsCm();
  plot_ = ShownPlotRec(form_);
  // With no shown plot the model stays closed: Open() is false and no undo copies are taken.
  if (plot_ == nullptr) return;
  hot_wire_changes_ = HotWireChangeList(plot_);
  StoreShownPlot(form_, form_.CurrentPlot);
  PlotWorkingCopy& s = form_.Shown;
  const PlotWInfoRec& w = s.PlotWInfo;
  const auto& lines = plot_->PlotInfoList;
  // The first line alone decides whether the plot counts as polar.
  is_polar_ =
      !lines.empty() && lines.front()->PlotType == PlotTypeInd::PolarPlot;
  s.oldRight = w.PlotClipRect.Right;
  s.oldBottom = w.PlotClipRect.Bottom;
  c.MajorTick = w.MajorTickSize;
  c.MinorTick = w.MinorTickSize;
  c.TimeSequenceShown = w.Animate != 0;
  FindSecondSides();
  // Index 1 is X and 2 is Y, as in every AxisPair here. For a plot with lines, ShowLineSides sets
  // the side boxes again during FillPlotListBox, but XChangeEnabled is not set there, so a second
  // axis in use keeps the exchange off.
  for (const bool x_axis : {true, false}) {
    const std::size_t a = x_axis ? 1 : 2;
    const bool second = x_axis ? has_x2_ : has_y2_;
    c.FirstSideEnabled[a] = second;
    c.SecondSideEnabled[a] = second;
    if (second) c.XChangeEnabled = false;
  }
  // While this is set, SmoothPtsChange stores its code in the line but does not apply, so filling
  // the controls cannot start an apply.
  in_activate_ = true;
  FillPlotListBox();
  in_activate_ = false;
  // The copies Cancel puts back; OK leaves them to the plot window's Undo.
  background_ = w.PlotWindowBackgroundColor;
  ClearUndo(form_);
  MakeUndo(form_, kUPlotText | kUPlotObjects | kUPlotPlots);
  if (HasError()) {  // without copies there is no Cancel: do not open
    ClearUndo(form_);
    plot_ = nullptr;
    return;
  }
  // Copied after oldRight and oldBottom were set above, so the copy holds them too.
  opened_ = form_.Shown;
  c.Title = plot_->UserCaption;
  // SymbolNo above 15 is a bar fill. The same controls are swapped here as in SymbolBoxChange,
  // which runs only when the user changes the symbol.
  if (line_ != nullptr && line_->SymbolNo > kLastSymbol) {
    c.SmoothShown = false;
    c.XChangeShown = false;
    c.SideBySideShown = true;
    c.SideBySide = w.SidebySideBars;
  }
  if (!lines.empty()) {
    const std::uint8_t x_style = lines.front()->Style[1];
    if (x_style == kNoShowStyle || x_style == kStringStyle)
      c.XChangeShown = false;
  }
  // This comes after FillPlotListBox, which sets XChangeShown from the lines and would undo part
  // of the hiding.
  if (is_polar_) HidePolarControls();
}

void kyv::ModPlotModel::HidePolarControls() {
  c.XChangeShown = false;
  c.SmoothShown = false;
  c.ErrorBarsShown = false;
  c.SidesShown = false;
  c.TickSizeShown = false;
  c.HeightShown = false;
  c.WidthLabel = "Diam.";
}

// Shows the caption stored in the plot, not the text being edited in c.Title; without a plot the
// part after the colon is empty.
std::string kyv::ModPlotModel::Caption() const {
  return MessageWithArgs(kMsgModifyPlot, std::to_string(form_.CurrentPlot)) +
         ": " + (plot_ != nullptr ? plot_->UserCaption : std::string());
}

std::int32_t kyv::ModPlotModel::Points() const {
  return line_ != nullptr ? line_->NPts : 0;
}

// Rebuilds the list from the plot: numbers the lines from 1 in list order, resets any pending
// reorder and shows the last line. With three lines PlotNo becomes 1, 2, 3 and current_ is 2. With
// none, current_ is -1, line_ is null and XChangeShown keeps its value, since only the loop sets
// it.
void kyv::ModPlotModel::FillPlotListBox() {
  entries_.clear();
  order_.clear();
  reordered_ = false;
  const auto& lines = plot_->PlotInfoList;
  bool ranges_differ = false;
  bool band = false;  // a band line anywhere hides the exchange
  std::int32_t number = 0;
  for (const auto& l : lines) {
    l->PlotNo = ++number;
    entries_.push_back(PlotLineDescription(l.get()));
    order_.push_back(l.get());
    // Each line's Y range (index 2) is compared exactly with the first line's; one difference
    // hides the exchange.
    const PlotInfoRec& first = *lines.front();
    if (l->MinV[2] != first.MinV[2] || l->MaxV[2] != first.MaxV[2])
      ranges_differ = true;
    if (l->PlotType == PlotTypeInd::BandedPlot) band = true;
    // Worked out afresh on each pass. Both flags only ever go from false to true, so the value
    // left by the last line covers them all.
    c.XChangeShown = !ranges_differ && !band;
    c.XChange = false;
  }
  current_ = static_cast<std::int32_t>(entries_.size()) - 1;
  line_ = current_ < 0 ? nullptr : lines.back().get();
  c.Selected.assign(entries_.size(), false);
  if (current_ >= 0) c.Selected.back() = true;
  // Needed for an empty list, where SetPlotLineInfo returns before ShowErrorBars can clear the
  // boxes.
  c.ErrorBars = {};
  c.ErrorBarsEnabled = {};
  SetPlotLineInfo();
}

// Copies the shown line and the plot's settings into the controls. Numbers outside a control's
// range are clamped for display only; the line itself is not touched here.
void kyv::ModPlotModel::SetPlotLineInfo() {
  if (line_ == nullptr) return;
  const PlotInfoRec& l = *line_;
  // The box, its last applied value and the count are reset together, so the new line starts with
  // no exchange outstanding.
  c.XChange = false;
  last_xchange_ = false;
  exchanges_ = 0;
  // Loaded whether shown or not, so that an apply writes back what the
  // line holds.
  c.Frame = std::abs(l.AnimateOrder);
  // The sign of AnimateOrder holds the comparison and its size the frame: 5 shows "=" and frame 5,
  // -5 shows ">=" and frame 5, and 0 shows ">=" and frame 0.
  c.FrameCompare =
      l.AnimateOrder > 0 ? kFrameEqual : kFrameAtLeast;
  const bool band = l.PlotType == PlotTypeInd::BandedPlot;
  c.PlotOptionsShown = !band;
  c.BandOptionsShown = band;
  if (band) {
    c.XChangeShown = false;
    ShowBandOptions(l);
  }
  ShowLineSides(l);
  c.LineIndex = std::clamp(l.LineNo, 0, kLastLineStyle);
  c.ColorIndex = std::clamp(l.ColorNo, 0, kLastColour);
  // A stored size of 2 shows as 4 and one of 30 as 18, the ends of the track bar.
  c.Size = std::clamp(l.SymbolSize, kSizeMin, kSizeMax);
  c.ShowEvery = l.SymbolShowEvery;
  c.ShowEveryText = std::to_string(l.SymbolShowEvery);
  ShowSmoothing(l.DoSpline);
  c.SymbolIndex = std::clamp(l.SymbolNo, 0, kLastBarFill);
  ShowErrorBars(l);
  ShowPlotSize();
  ShowPlotSettings();
}

// Sets the automatic update and axis side boxes. A band line, or a line whose table window is not
// open, gets them all off; otherwise the sides offered depend on how many lines the plot has.
void kyv::ModPlotModel::ShowLineSides(const PlotInfoRec& l) {
  const bool several = plot_->PlotInfoList.size() > 1;
  c.SecondSide = {false, l.XScale == 2, l.YScale == 2};
  if (l.PlotType == PlotTypeInd::BandedPlot || !PlotTableWindowExists(l)) {
    c.AutoUpdate = false;
    c.AutoUpdateEnabled = false;
    c.DataEnabled = false;
    c.FirstSideEnabled = {};
    c.SecondSideEnabled = {};
    // Lines with no source table skip this and still show the sides they are on, though the boxes
    // are disabled.
    if (IsTableLine(l)) c.SecondSide = {};  // no table window: X1 and Y1
    return;
  }
  c.AutoUpdateEnabled = true;
  c.AutoUpdate = l.HotWire;
  // The "Data" button works only while automatic update is on; AutoUpdateClick keeps the two in
  // step.
  c.DataEnabled = l.HotWire;
  c.FirstSideEnabled = {false, true, true};
  c.SecondSideEnabled[1] = several;
  // A single line may not use X2, but if it is already on Y2 that box stays enabled.
  c.SecondSideEnabled[2] = several || OnSecondSide(*plot_, false);
}

// Decodes the line's smoothing byte into the box, kind and points. For example 0 is off, 1 is a
// cubic spline, 4 a moving average with 3 points, and 253 a polynomial with 3.
void kyv::ModPlotModel::ShowSmoothing(std::uint8_t do_spline) {
  c.Smoothing = do_spline > 0;
  // Codes 0 and 1 share this branch: with smoothing off the list still reads cubic spline, but it
  // is disabled.
  if (do_spline <= kCubicSpline) {
    c.Spline = SplineKind::CubicSpline;
    c.SmoothPtsShown = false;
    c.SplineEnabled = do_spline == kCubicSpline;
    return;
  }
  if (do_spline <= kLastMovingAvg) {
    c.Spline = SplineKind::MovingAvg;
    c.SplineEnabled = true;
    c.SmoothPtsShown = true;
    c.SmoothPts = do_spline - 1;
    return;
  }
  if (do_spline < kFirstPolyFit) return;  // no code of a smoothing
  c.Spline = SplineKind::PolyFit;
  c.SplineEnabled = true;
  c.SmoothPtsShown = true;
  c.SmoothPts = 256 - do_spline;
}

// A box is checked when DoUncertainty is set or the button number is positive. A negative number
// is a kind remembered by ErrorBarsCBClick while the box is off, so it does not check the box.
void kyv::ModPlotModel::ShowErrorBars(const PlotInfoRec& l) {
  c.ErrorBars = {};
  c.ErrorBarsEnabled = {};
  if (!IsTableLine(l)) return;
  for (std::size_t a = 1; a <= 2; ++a) {
    c.ErrorBars[a] = l.DoUncertainty[a] || l.ErrorBarButtonNo[a] > 0;
    c.ErrorBarsEnabled[a] = true;
  }
}

// Turns pixels into inches or centimetres. With 96 pixels per inch and a FudgeH of 1, a width of
// 480 pixels is 5 inches, or 12.7 cm. Inches are shown with two decimals, centimetres with one.
void kyv::ModPlotModel::ShowPlotSize() {
  const PlotWInfoRec& w = form_.Shown.PlotWInfo;
  const Real ppi = static_cast<Real>(WindowLinks().ScreenPixelsPerInch);
  const Real fudge = form_.FudgeH;
  const Real unit = c.Centimetres ? kCmPerInch : 1.0L;
  const DecForm form{DecStyle::FixedDecimal, c.Centimetres ? 1 : 2};
  // Width and height are also divided by FudgeH; left and top pass a scale of 1. Both ppi and the
  // scale must be nonzero.
  const auto text = [&](Real pixels, Real scale) {
    return FormatNumber(form, pixels / (ppi * scale) * unit);
  };
  const SmallRect& r = w.PlotClipRect;
  c.WidthText = text(r.Right - r.Left, fudge);
  c.HeightText = text(r.Bottom - r.Top, fudge);
  c.LeftText = text(r.Left, 1.0L);
  c.TopText = text(form_.Shown.VMax, 1.0L);
}

void kyv::ModPlotModel::ShowPlotSettings() {
  const PlotWInfoRec& w = form_.Shown.PlotWInfo;
  c.BorderColorIndex = std::clamp(w.BorderColorNo, 0, kLastBorderColour);
  c.WhiteBG = w.PlotWindowBackgroundColor == 1;
  c.GridColorIndex = std::clamp(w.GridLineColorNo, 0, kLastColour);
  // Only a stored 1 selects "Thick"; any other number shows as "Normal".
  c.GridLineIndex = w.GridLineNo == 1 ? 1 : 0;
  c.BorderLineIndex = w.BorderPenThick ? 1 : 0;
}

// Applies the controls to the line shown before moving on to the clicked one. If a size field is
// refused, the old line stays shown, but pending automatic-data changes are discarded either way.
void kyv::ModPlotModel::PlotListBoxClick(std::int32_t entry,
                                         std::int32_t selected) {
  const auto count = static_cast<std::int32_t>(plot_->PlotInfoList.size());
  const bool applied = DoApply(/*from_ok=*/false);
  hot_wire_changes_.DiscardHotWireChanges();
  if (!applied) return;
  // Set before the entry check, so that clearing the whole selection turns OK off even when no
  // valid entry was clicked.
  c.OKEnabled = selected > 0;
  if (entry < 0 || entry >= count) return;
  current_ = entry;
  // Looked up only after the apply, which may have given the lines a new order.
  line_ = plot_->PlotInfoList[static_cast<std::size_t>(entry)].get();
  SetPlotLineInfo();
  // Must follow SetPlotLineInfo, which enables X2 whenever the plot has several lines; the first
  // line stays on X1.
  if (entry == 0 || count <= 1) c.SecondSideEnabled[1] = false;
  if (selected < 2) return;
  // Several lines: what belongs to one line alone is off.
  c.FirstSideEnabled = {};
  c.SecondSideEnabled = {};
  c.ErrorBarsEnabled = {};
}

void kyv::ModPlotModel::LineBoxChange() { (void)DoApply(false); }

void kyv::ModPlotModel::ColorBoxChange() { (void)DoApply(false); }

void kyv::ModPlotModel::SymbolBoxChange() {
  c.SmoothShown = !is_polar_;
  c.SideBySideShown = false;
  // Bar fills have no line style, smoothing or exchange. The controls are changed before DoApply,
  // so it works from the new values.
  if (c.SymbolIndex > kLastSymbol) {
    c.LineIndex = 0;
    c.SmoothShown = false;
    c.Smoothing = false;
    c.SideBySideShown = true;
    c.XChange = false;
    c.XChangeEnabled = false;
  }
  (void)DoApply(false);
}

void kyv::ModPlotModel::SplineBoxChange() {
  c.SmoothPtsShown = c.Spline != SplineKind::CubicSpline;
  (void)DoApply(false);
}

// Only adjusts what is shown; unlike the list boxes it does not apply, so the line changes at a
// later apply.
void kyv::ModPlotModel::SmoothChkBoxClick() {
  c.SplineEnabled = c.Smoothing;
  c.SmoothPtsShown = c.Smoothing && c.Spline != SplineKind::CubicSpline;
}

// Encodes the points straight into the line, the reverse of ShowSmoothing: 3 points give 4 for a
// moving average and 253 otherwise.
void kyv::ModPlotModel::SmoothPtsChange() {
  if (line_ == nullptr) return;
  // Holding the points to 1..8 keeps the codes in 2..9 or 248..255, so the two ranges cannot meet
  // and the cast to a byte loses nothing.
  const std::int32_t n = std::clamp(c.SmoothPts, 1, 8);
  line_->DoSpline = static_cast<std::uint8_t>(
      c.Spline == SplineKind::MovingAvg ? n + 1 : 256 - n);
  if (!in_activate_) (void)DoApply(false);
}

void kyv::ModPlotModel::SizeTrackChange() {
  if (line_ != nullptr) line_->SymbolSize = c.Size;
}

std::int32_t kyv::ModPlotModel::ShowEveryLimit() const {
  // A line of one point still shows its symbol: never below 1.
  return std::max(Points() - 1, 1);
}

// Stops at the limit: a line of 10 points goes up to 9.
void kyv::ModPlotModel::SpinShowUpClick() {
  if (c.ShowEvery >= ShowEveryLimit()) return;
  ++c.ShowEvery;
  c.ShowEveryText = std::to_string(c.ShowEvery);
}

void kyv::ModPlotModel::SpinShowDownClick() {
  if (c.ShowEvery <= 1) return;
  --c.ShowEvery;
  c.ShowEveryText = std::to_string(c.ShowEvery);
}

// Empty or unreadable text leaves the last number in force. On a line of 10 points, 500 becomes 9.
// The clamp relies on ShowEveryLimit() never being below 1.
void kyv::ModPlotModel::ShowSymbolEditExit() {
  if (c.ShowEveryText.empty()) return;
  std::int32_t n = 0;
  if (!ShortStrToInt(c.ShowEveryText, n)) return;
  c.ShowEvery = std::clamp(n, 1, ShowEveryLimit());
}

void kyv::ModPlotModel::AutoUpdateClick() { c.DataEnabled = c.AutoUpdate; }

void kyv::ModPlotModel::ErrorBarsCBClick(std::int32_t axis) {
  if (line_ == nullptr || (axis != 1 && axis != 2)) return;
  const auto a = static_cast<std::size_t>(axis);
  PlotInfoRec& l = *line_;
  const bool checked = c.ErrorBars[a];
  const std::int32_t kind = std::abs(l.ErrorBarButtonNo[a]);
  // Unchecking negates the kind instead of losing it: 3 becomes -3, and checking the box again
  // brings back 3.
  l.ErrorBarButtonNo[a] = checked ? kind : -kind;
  // During OK, a box that is unchecked or disabled drops its error-bar data for good, including
  // the remembered kind.
  if (in_ok_ && !(checked && c.ErrorBarsEnabled[a])) {
    l.Uncertainty[a].clear();
    l.MUncertainty[a].clear();
    l.ErrorBarButtonNo[a] = 0;
    return;
  }
  // Values kept from before are shown again without asking.
  const bool kept = !l.Uncertainty[a].empty() && l.ErrorBarButtonNo[a] <= 0;
  if (!checked || !ok_to_setup_error_bars_ || kept) return;
  if (hooks.ErrorBarDialog) hooks.ErrorBarDialog(l, axis);
}

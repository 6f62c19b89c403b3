// ModifyPlotLines.cpp - the Modify Plot dialog's model over the plot's
// lines as a whole: the axis sides with the titles of new second axes,
// the exchange of X and Y, deleting and re-ordering lines with the texts
// that belong to them, and changes copied to the other chosen lines.
#include "plots/dialogs/ModifyPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/text/NameDisplay.h"
#include "core/text/ScreenFontMetrics.h"
#include "platform/FixedText.h"
#include "plots/dialogs/NewPlotLine.h"
#include "plots/model/PlotDialogSteps.h"
#include "plots/model/PlotLineDescription.h"
#include "plots/render/DisplayPlot.h"

namespace kyv {

// These are the codes MakeXTitle and MakeYTitle store too, so a title added here and one made with
// a new line are found by the same test.
static constexpr std::int32_t kTitleY2 = 3;  // IsAxisTitle of the right axis
static constexpr std::int32_t kTitleX2 = 4;  // and of the upper one
static constexpr std::int32_t kTitleX1 = 1;
static constexpr std::int32_t kTitleY1 = 2;
static constexpr std::int32_t kTitleGapY2 = 55;  // [px] right of the axes
static constexpr std::size_t kUnitsChars = 30;
static constexpr std::int32_t kParametric = 1;
static constexpr std::int32_t kBoldStyle = 1;
static constexpr std::uint8_t kModifyPlotLinesNoShowStyle = 2;
static constexpr std::int32_t kDragStart = 5;  // [px] moved before a drag

// The stored sizes of texts are in sixteenths of the base font.
static std::int32_t Sixteenths(std::int32_t pixels, const PlotTextRec& t) {
  // Multiplies before dividing because the division truncates: 9 pixels at SizeNo 20 give 180 / 16
  // = 11, while a SizeNo of 16 leaves the pixels as they are.
  return pixels * t.SizeNo / 16;
}

// Index `a` is 1 for X and 2 for Y. SetRange writes the same five fields back, so a field added to
// one belongs in the other as well.
static ModPlotSideRange RangeOf(const PlotInfoRec& l, std::size_t a) {
  ModPlotSideRange r;
  r.MinV = l.MinV[a];
  r.MaxV = l.MaxV[a];
  r.Interval = l.Interval[a];
  r.PlotDigits = l.PlotDigits[a];
  r.Style = l.Style[a];
  return r;
}

static void SetRange(PlotInfoRec& l, std::size_t a, const ModPlotSideRange& r) {
  l.MinV[a] = r.MinV;
  l.MaxV[a] = r.MaxV;
  l.Interval[a] = r.Interval;
  l.PlotDigits[a] = r.PlotDigits;
  l.Style[a] = r.Style;
}

static bool HasAxisTitle(const MultiplePlotRec& plot, std::int32_t code) {
  return std::any_of(plot.PlotTextList.begin(), plot.PlotTextList.end(),
                     [code](const auto& t) { return t->IsAxisTitle == code; });
}

// The four per-side settings of side `to` (0-based) copied from `from`.
static void CopyAxisLook(PlotWInfoRec& w, std::size_t to, std::size_t from) {
  w.AxisSizeNo[to] = w.AxisSizeNo[from];
  w.AxisFontNo[to] = w.AxisFontNo[from];
  w.AxisStyleNo[to] = w.AxisStyleNo[from];
  w.AxisColorNo[to] = w.AxisColorNo[from];
}

// An AxisPair is used with indexes 1 and 2. For XYData the swap exchanges the vectors' buffers and
// copies no points.
template <class T>
static void SwapAxes(AxisPair<T>& pair) {
  std::swap(pair[1], pair[2]);
}

}  // namespace kyv

// A text is tied to its line in one of two ways: a negative VarNo holds minus the line number,
// otherwise LegendPlotNo holds it with either sign. VarNo -3 gives 3 and LegendPlotNo -2 gives 2;
// the caption code and a plain 0 give 0, no line.
std::int32_t kyv::PlotTextLineNo(const PlotTextRec& t) {
  if (t.VarNo < 0) return -t.VarNo;
  if (t.LegendPlotNo == kCaptionLegendNo) return 0;
  return std::abs(t.LegendPlotNo);
}

// Writes the number back in the form the text already uses and keeps its sign, so LegendPlotNo -2
// set to 5 becomes -5. The caption code is not tested here: callers first check that
// PlotTextLineNo is above 0, and n must be positive or the tie to the line is lost.
void kyv::SetPlotTextLineNo(PlotTextRec& t, std::int32_t n) {
  if (t.VarNo < 0) {
    t.VarNo = -n;
    return;
  }
  if (t.LegendPlotNo != 0) t.LegendPlotNo = t.LegendPlotNo < 0 ? -n : n;
}

// Smoothing needs at least three points whose X strictly rises or strictly falls. The first two
// points fix the direction: 1, 2, 4 and 4, 2, 1 pass, while 1, 1, 2 fails on the repeated value.
bool kyv::CanSmoothIt(const PlotInfoRec& line) {
  const std::vector<Real>& x = line.XYData[1];
  const auto n = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(line.NPts, 0)), x.size());
  if (n < 3) return false;
  const bool falling = x[0] > x[1];
  for (std::size_t i = 1; i < n; ++i) {
    // The comparisons are negated so that a NaN, which compares false with everything, also
    // refuses the line.
    if (falling ? !(x[i] < x[i - 1]) : !(x[i] > x[i - 1])) return false;
  }
  return true;
}

// The list owns its texts, so pointers to the removed titles are invalid afterwards.
void kyv::RemoveAxisTitles(MultiplePlotRec& plot, std::int32_t code) {
  std::erase_if(plot.PlotTextList,
                [code](const auto& t) { return t->IsAxisTitle == code; });
}

void kyv::ModPlotModel::FindSecondSides() {
  has_x2_ = false;
  has_y2_ = false;
  const auto& lines = plot_->PlotInfoList;
  if (lines.empty()) return;
  // The first line stands for the lower and left axes, which relies on CheckX2Y2Scales keeping
  // that line on scale 1. For the second axes the last line found on scale 2 decides, since each
  // match overwrites the one before.
  x_sides_[1] = RangeOf(*lines.front(), 1);
  y_sides_[1] = RangeOf(*lines.front(), 2);
  for (const auto& l : lines) {
    if (l->XScale == 2) {
      x_sides_[2] = RangeOf(*l, 1);
      has_x2_ = true;
    }
    if (l->YScale == 2) {
      y_sides_[2] = RangeOf(*l, 2);
      has_y2_ = true;
    }
  }
}

void kyv::ModPlotModel::ApplySides(PlotInfoRec& l) {
  // Buttons that cannot be used (no table window, several lines chosen)
  // show X1 and Y1 whatever the line is on: the line keeps its sides.
  if (!c.FirstSideEnabled[1] && !c.FirstSideEnabled[2]) return;
  PlotWInfoRec& w = form_.Shown.PlotWInfo;
  const std::size_t x = c.SecondSide[1] ? 2 : 1;
  l.XScale = static_cast<std::int32_t>(x);
  SetRange(l, 1, x_sides_[x]);
  // has_x2_ is not updated here, so this branch runs again at later applies; AddX2AxisTitle then
  // returns early because the title exists.
  if (x == 2 && !has_x2_) {
    AddX2AxisTitle(l);
    w.AutoAxisScaling[kSideTop] = true;
  }
  // Unlike X, the Y side is written back only when a right axis was already there. Without one, a
  // line left on Y1 keeps its own scale and range untouched.
  if (has_y2_) {
    const std::size_t y = c.SecondSide[2] ? 2 : 1;
    l.YScale = static_cast<std::int32_t>(y);
    SetRange(l, 2, y_sides_[y]);
  } else if (c.SecondSide[2]) {
    l.YScale = 2;
    l.Style[2] = l.Style[1];
    AddY2AxisTitle(l);
    w.AutoAxisScaling[kSideRight] = true;
  }
}

std::string kyv::ModPlotModel::AxisTitleText(const PlotInfoRec& l,
                                             std::size_t axis) const {
  // Joins name and units as in "P  [kPa]". Only Parametric lines get units, taken from the main
  // block's variable; for other tables, or when the variable is not found, the text ends in the
  // two spaces.
  std::string text = FixedVarName(l.AxisName[axis]);
  std::string units;
  if (l.TableNo == kParametric) {
    const BlockRec* main = G().MainBlock;
    const VariableRec* v =
        main != nullptr ? VariableAt(*main, l.AxisVar[axis]) : nullptr;
    units = v != nullptr ? CutText(v->Units, kUnitsChars) : std::string();
    // A unit of "-" skips the string variable lookup and shows as "[-]".
    if (!units.empty() && units != "-")
      units = StringVarText(*main, units, 0, /*strip=*/false);
  }
  if (!units.empty()) {
    std::string bracketed(1, '[');
    bracketed.append(units).append(1, ']');
    units = CutText(bracketed, kUnitsChars);
  }
  text.append("  ").append(units);
  return text;
}

void kyv::ModPlotModel::AddX2AxisTitle(const PlotInfoRec& l) {
  // Tested before anything is changed, so an existing title also protects the upper axis's look
  // from being overwritten with the lower one's.
  if (HasAxisTitle(*plot_, kTitleX2)) return;
  PlotWorkingCopy& s = form_.Shown;
  CopyAxisLook(s.PlotWInfo, kSideTop, kSideBottom);
  const std::string text = AxisTitleText(l, 1);
  const FormatInfoRec& f = G().FormatInfo;
  PlotTextRec* t = NewText(form_.CurrentPlot, text, OrientationType::Horizontal,
                           0, Int16GroupAt(f.AxisFontNo, kSideBottom),
                           Int16GroupAt(f.AxisSizeNo, kSideBottom) * 5 / 4,
                           kBoldStyle, 0, /*isOpaque=*/false);
  if (t == nullptr) return;
  const auto width =
      static_cast<std::int32_t>(text.size()) * screen_.AvgCharWidth();
  // Centres the title on an estimated width. With H0 100, HMax 500 and ten characters of 6 pixels,
  // left is 100 + 200 - 30 = 270.
  const std::int32_t left = s.H0 + (s.HMax - s.H0) / 2 - width / 2;
  // The title stands 3.6 line heights above the frame but not above the window's edge: with VMax
  // 40 and 15-pixel lines, 40 - 54 is raised to 0.
  const std::int32_t top =
      std::max(s.VMax - screen_.LineHeight() * 18 / 5, 0);
  SetSmallRect(t->theRect, left, top, kUnmeasuredExtent, kUnmeasuredExtent);
  t->IsAxisTitle = kTitleX2;
}

void kyv::ModPlotModel::AddY2AxisTitle(const PlotInfoRec& l) {
  if (HasAxisTitle(*plot_, kTitleY2)) return;
  PlotWorkingCopy& s = form_.Shown;
  CopyAxisLook(s.PlotWInfo, kSideRight, kSideLeft);
  const std::string text = AxisTitleText(l, 2);
  const FormatInfoRec& f = G().FormatInfo;
  PlotTextRec* t = NewText(form_.CurrentPlot, text, OrientationType::Vertical,
                           0, Int16GroupAt(f.AxisFontNo, kSideLeft),
                           Int16GroupAt(f.AxisSizeNo, kSideLeft) * 5 / 4,
                           kBoldStyle, 0, /*isOpaque=*/false);
  if (t == nullptr) return;
  const std::int32_t left = s.HMax + kTitleGapY2;
  // The text runs vertically, so its width is what has to be centred on the frame's height: V0
  // 400, VMax 100 and a width of 80 give 250 - 40 = 210.
  const std::int32_t top =
      (s.V0 + s.VMax) / 2 - VarNameWidth(text, screen_) / 2;
  SetSmallRect(t->theRect, left, top, kUnmeasuredExtent, kUnmeasuredExtent);
  t->IsAxisTitle = kTitleY2;
}

// Restores the rule that the first line is on the first axes, for X and Y separately. It has to
// run after lines are removed or change sides, because FindSecondSides reads the first line as the
// first axes' range.
void kyv::ModPlotModel::CheckX2Y2Scales() {
  if (plot_ == nullptr || plot_->PlotInfoList.empty()) return;
  auto& lines = plot_->PlotInfoList;
  SideArray<std::int32_t>& shift = form_.Shown.PlotWInfo.ShiftAxis;
  // The pointer to member lets one routine serve both XScale and YScale.
  const auto uses = [&lines](std::int32_t PlotInfoRec::*scale, std::int32_t v) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return (*l).*scale == v; });
  };
  const auto normalise = [&](std::int32_t PlotInfoRec::*scale,
                             std::int32_t title, std::size_t side) {
    if (!uses(scale, 2)) RemoveAxisTitles(*plot_, title);
    if (!uses(scale, 1)) {
      shift[side] = 0;
      for (const auto& l : lines) (*l).*scale = 1;
    }
    if ((*lines.front()).*scale == 1) return;
    shift[side] = 0;
    // The first line is on scale 2 while others are on 1, so the two scales trade places: 2, 1, 2
    // becomes 1, 2, 1.
    for (const auto& l : lines) (*l).*scale = (*l).*scale == 1 ? 2 : 1;
  };
  normalise(&PlotInfoRec::XScale, kTitleX2, kSideTop);
  normalise(&PlotInfoRec::YScale, kTitleY2, kSideRight);
}

void kyv::ModPlotModel::ExchangeXY() {
  for (const auto& l : plot_->PlotInfoList) {
    SwapAxes(l->DoUncertainty);
    SwapAxes(l->Uncertainty);
    SwapAxes(l->XYData);
    SwapAxes(l->LogLinear);
    SwapAxes(l->GridLines);
    SwapAxes(l->MinV);
    SwapAxes(l->MaxV);
    SwapAxes(l->Interval);
    SwapAxes(l->AxisVar);
    SwapAxes(l->AxisName);
    SwapAxes(l->AxisUnits);
    SwapAxes(l->PlotDigits);
    SwapAxes(l->Style);
    SwapAxes(l->MajorTicks);
    SwapAxes(l->MinorTicks);
    SwapAxes(l->ZeroLine);
    // After the swap Style[1] is the former Y style. When that is the no-show value the new Y side
    // takes it as well.
    if (l->Style[1] == kModifyPlotLinesNoShowStyle)
      l->Style[2] = kModifyPlotLinesNoShowStyle;
  }
  auto& texts = plot_->PlotTextList;
  // The axis titles trade their words; older plots carry no title codes,
  // and there the first two texts are the titles.
  PlotTextRec* x_title = nullptr;
  PlotTextRec* y_title = nullptr;
  for (const auto& t : texts) {
    if (t->IsAxisTitle == kTitleX1 && x_title == nullptr) x_title = t.get();
    if (t->IsAxisTitle == kTitleY1 && y_title == nullptr) y_title = t.get();
  }
  // If either code is missing, both pointers are replaced, so a coded title is never paired with a
  // guessed one.
  if ((x_title == nullptr || y_title == nullptr) && texts.size() >= 2) {
    x_title = texts[0].get();
    y_title = texts[1].get();
  }
  if (x_title != nullptr && y_title != nullptr) {
    // Only the words trade places. Position, font, orientation and title code stay, so the text
    // under the lower axis is still the lower title.
    std::swap(x_title->theText, y_title->theText);
    std::swap(x_title->theText80, y_title->theText80);
  }
  for (const auto& t : texts)
    if (t.get() != x_title && t.get() != y_title) MirrorText(*t);
  // The sides' ranges swapped with the lines: a later apply writes the
  // exchanged ones back, not those found on opening. Which second axes
  // existed on opening stays as it was.
  const bool had_x2 = has_x2_;
  const bool had_y2 = has_y2_;
  FindSecondSides();
  has_x2_ = had_x2;
  has_y2_ = had_y2;
}

void kyv::ModPlotModel::MirrorText(PlotTextRec& t) const {
  const PlotWorkingCopy& s = form_.Shown;
  const std::int32_t width = s.HMax - s.H0;
  // Pixel rows count downwards, so V0, the bottom, is the larger number.
  const std::int32_t height = s.V0 - s.VMax;
  if (width <= 0 || height <= 0) return;
  const Real fx = static_cast<Real>(t.theRect.Left - s.H0) / width;
  const Real fy = static_cast<Real>(t.theRect.Top - s.VMax) / height;
  // Texts on or outside the frame are not tied to a point of the plot and stay where they are.
  if (!(fx > 0 && fx < 1 && fy > 0 && fy < 1)) return;
  // Exchanging X and Y reflects the point, and the rows count from the top, hence both
  // complements. With H0 100, width 400, VMax 50 and height 200, a text at 200, 100 has fx = fy =
  // 0.25 and goes to 400, 200.
  std::int32_t left =
      static_cast<std::int32_t>(std::lround((1 - fy) * width)) + s.H0;
  std::int32_t top =
      static_cast<std::int32_t>(std::lround((1 - fx) * height)) + s.VMax;
  const std::int32_t along = Sixteenths(
      screen_.AvgCharWidth() * static_cast<std::int32_t>(t.theText.size()), t);
  const std::int32_t across = Sixteenths(screen_.LineHeight(), t);
  // The text is turned too, and its corner moves back by its length along the new direction and by
  // its line height across it. For a length of 60 and a height of 15, a horizontal text sent to
  // 400, 200 ends at 385, 140.
  if (t.Orientation == OrientationType::Horizontal) {
    t.Orientation = OrientationType::Vertical;
    top -= along;
    left -= across;
  } else {
    t.Orientation = OrientationType::Horizontal;
    left -= along;
    top -= across;
  }
  t.theRect.Left = static_cast<std::int16_t>(left);
  t.theRect.Top = static_cast<std::int16_t>(top);
}

void kyv::ModPlotModel::DeleteClick() {
  if (plot_ == nullptr || entries_.empty() || plot_->PlotInfoList.empty())
    return;
  // Item numbers are line numbers only once a pending order is taken.
  ApplyReorder();
  auto& lines = plot_->PlotInfoList;
  auto& texts = plot_->PlotTextList;
  // Kept aside because the grid setting is read from the first line, which may be among those
  // deleted; whichever line is first afterwards receives it.
  const AxisPair<bool> grid = lines.front()->GridLines;
  // Runs from the end so that removing a line does not shift the entries still to be visited, and
  // i + 1 remains the number their texts carry.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (!IsSelected(i) || i >= lines.size()) continue;
    const auto k = static_cast<std::int32_t>(i) + 1;
    std::erase_if(texts, [k](const auto& t) { return PlotTextLineNo(*t) == k; });
    for (const auto& t : texts) {
      const std::int32_t n = PlotTextLineNo(*t);
      if (n > k) SetPlotTextLineNo(*t, n - 1);
    }
    // This destroys the line, so any raw pointer to it in order_ or line_ must not be followed
    // from here on.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The deletion may have removed the last line on a second axis or put a scale 2 line first.
  CheckX2Y2Scales();
  FillPlotListBox();
  if (!lines.empty()) lines.front()->GridLines = grid;
  StoreShownPlot(form_, form_.CurrentPlot);
}

// Moves an entry in the list box only; order_ and entries_ must stay parallel. The plot's own
// lines keep their order until ApplyReorder, which reordered_ requests.
void kyv::ModPlotModel::MoveEntry(std::int32_t from, std::int32_t to) {
  const auto count = static_cast<std::int32_t>(order_.size());
  if (from < 0 || from >= count || count == 0) return;
  to = std::clamp(to, 0, count - 1);
  if (to == from) return;
  const auto f = static_cast<std::size_t>(from);
  const auto t = static_cast<std::size_t>(to);
  PlotInfoRec* line = order_[f];
  std::string entry = std::move(entries_[f]);
  order_.erase(order_.begin() + from);
  entries_.erase(entries_.begin() + from);
  // The entry was taken out first, so `to` is its final index: moving A from 0 to 2 in A, B, C, D
  // gives B, C, A, D.
  order_.insert(order_.begin() + to, line);
  entries_.insert(entries_.begin() + to, std::move(entry));
  current_ = to;
  c.Selected.assign(order_.size(), false);
  c.Selected[t] = true;
  reordered_ = true;
}

void kyv::ModPlotModel::PlotListBoxMouseDown(bool right, std::int32_t entry,
                                             std::int32_t x, std::int32_t y) {
  down_x_ = x;
  down_y_ = y;
  // Only the right button can start a drag. It also reduces the selection to the entry under it,
  // or to nothing when the click is beside the entries.
  if (!right) return;
  c.Selected.assign(entries_.size(), false);
  if (entry >= 0 && entry < static_cast<std::int32_t>(entries_.size())) {
    c.Selected[static_cast<std::size_t>(entry)] = true;
    current_ = entry;
  }
  right_button_down_ = true;
}

bool kyv::ModPlotModel::PlotListBoxMouseMove(std::int32_t x, std::int32_t y) {
  // The horizontal and vertical distances are added: 3 + 2 does not start a drag, 4 + 2 does. Once
  // started it lasts until a drop that moves an entry or PlotListBoxMouseUp.
  if (right_button_down_ && !dragging_ &&
      std::abs(x - down_x_) + std::abs(y - down_y_) > kDragStart)
    dragging_ = true;
  return dragging_;
}

bool kyv::ModPlotModel::PlotListDragDrop(std::int32_t y,
                                         std::int32_t item_height,
                                         std::int32_t top_index) {
  if (!dragging_ || item_height <= 0) return false;
  const auto chosen = std::count(c.Selected.begin(), c.Selected.end(), true);
  if (chosen == 0) return false;
  // With several entries chosen only the current one moves.
  std::int32_t moved = current_;
  if (chosen == 1)
    moved = static_cast<std::int32_t>(
        std::find(c.Selected.begin(), c.Selected.end(), true) -
        c.Selected.begin());
  const auto count = static_cast<std::int32_t>(entries_.size());
  // At y 50 with 16-pixel items and top_index 2 the target is 3 + 2 = 5. A drop below the last
  // entry means the last one.
  const std::int32_t target =
      std::clamp(y / item_height + top_index, 0, count - 1);
  // Returns with the drag flags still set; PlotListBoxMouseUp clears them.
  if (target == moved) return false;
  MoveEntry(moved, target);
  dragging_ = false;
  right_button_down_ = false;
  return true;
}

void kyv::ModPlotModel::PlotListBoxMouseUp() {
  dragging_ = false;
  right_button_down_ = false;
}

// Carries the order of the list box over to the plot. The texts come first, because the map from
// old to new numbers is read from PlotNo, which the last loop overwrites.
void kyv::ModPlotModel::ApplyReorder() {
  if (!reordered_ || plot_ == nullptr) return;
  reordered_ = false;
  auto& lines = plot_->PlotInfoList;
  // Each text is renumbered once, from the number its line had.
  std::vector<std::int32_t> renumber(lines.size() + 1, 0);
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const std::int32_t old = order_[i]->PlotNo;
    if (old >= 1 && old < static_cast<std::int32_t>(renumber.size()))
      renumber[static_cast<std::size_t>(old)] = static_cast<std::int32_t>(i) + 1;
  }
  for (const auto& t : plot_->PlotTextList) {
    const std::int32_t n = PlotTextLineNo(*t);
    if (n >= 1 && n < static_cast<std::int32_t>(renumber.size()) &&
        renumber[static_cast<std::size_t>(n)] != 0)
      SetPlotTextLineNo(*t, renumber[static_cast<std::size_t>(n)]);
  }
  std::vector<std::unique_ptr<PlotInfoRec>> ordered;
  ordered.reserve(lines.size());
  // Ownership moves line by line and leaves null pointers behind in `lines`. The loop after this
  // one appends whatever is still owned there, so a line absent from order_ is not lost.
  for (PlotInfoRec* p : order_) {
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [p](const auto& l) { return l.get() == p; });
    if (it != lines.end()) ordered.push_back(std::move(*it));
  }
  for (auto& l : lines)
    if (l) ordered.push_back(std::move(l));
  lines = std::move(ordered);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i]->PlotNo = static_cast<std::int32_t>(i) + 1;
    if (i < entries_.size()) entries_[i] = PlotLineDescription(lines[i].get());
  }
}

bool kyv::ModPlotModel::IsSelected(std::size_t entry) const {
  // When the selection does not match the entries in size, the current entry alone counts as
  // selected.
  if (c.Selected.size() != entries_.size())
    return static_cast<std::int32_t>(entry) == current_;
  return c.Selected[entry];
}

// `before` is the shown line as it was before the edit. A field is copied only if the edit changed
// it, so the other lines keep their own values elsewhere: a colour changed from 2 to 5 sets 5 on
// them and leaves their symbol sizes. Both plot_ and line_ must be set.
void kyv::ModPlotModel::CopyToSelectedLines(const PlotInfoRec& before) {
  const auto chosen = static_cast<std::size_t>(
      std::count(c.Selected.begin(), c.Selected.end(), true));
  // Entry i is taken as line i of the plot, so a pending order has to be applied before this; the
  // size test does not notice one.
  if (chosen < 2 || c.Selected.size() != plot_->PlotInfoList.size()) return;
  const PlotInfoRec& cur = *line_;
  const auto copy = [&](PlotInfoRec& k, auto field) {
    if (cur.*field == before.*field) return false;
    k.*field = cur.*field;
    return true;
  };
  for (std::size_t i = 0; i < plot_->PlotInfoList.size(); ++i) {
    PlotInfoRec& k = *plot_->PlotInfoList[i];
    if (!c.Selected[i] || &k == line_) continue;
    copy(k, &PlotInfoRec::SymbolSize);
    copy(k, &PlotInfoRec::SymbolShowEvery);
    copy(k, &PlotInfoRec::ColorNo);
    copy(k, &PlotInfoRec::SymbolNo);
    copy(k, &PlotInfoRec::LineNo);
    // The choice is copied, then withdrawn on a line whose own X values do not allow smoothing.
    if (copy(k, &PlotInfoRec::DoSpline) && k.DoSpline == 1 && !CanSmoothIt(k))
      k.DoSpline = 0;
    if (copy(k, &PlotInfoRec::HotWire) && k.HotWire && !PlotTableWindowExists(k))
      k.HotWire = false;
    if (!c.TimeSequenceShown) continue;
    // Size and sign of AnimateOrder are handled apart: the size is copied only when it changed,
    // the sign every time. With 3 changed to -3, another line at 5 becomes -5 and keeps its place.
    if (std::abs(cur.AnimateOrder) != std::abs(before.AnimateOrder))
      k.AnimateOrder = cur.AnimateOrder;
    const std::int32_t frame = std::abs(k.AnimateOrder);
    k.AnimateOrder = cur.AnimateOrder < 0 ? -frame : frame;
  }
}

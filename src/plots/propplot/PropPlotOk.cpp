// PropPlotOk.cpp - the property plot that the Property Plot dialog's OK
// builds, without a window.
#include "plots/propplot/PropPlotOk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "plots/model/PlotList.h"
#include "plots/propplot/PropPlotAxisScale.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "plots/propplot/PropPlotLabels.h"
#include "plots/propplot/PropPlotUnits.h"
#include "plots/render/DisplayPlot.h"
#include "properties/framework/PropertyFactory.h"

namespace kyv {

namespace {

// Number of quality lines asked for by Qualities, which is also the length of each of its value
// tables.
constexpr std::int32_t kQualities = 4;
// ConstValue of a dome line, which follows no single constant value; the other lines store the
// value they were asked with.
constexpr Real kNoConst = -999.0L;
// Colour numbers of the program's colour table.
constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kGreen = 3;
constexpr std::int32_t kPropPlotOkNavy = 12;
constexpr std::int32_t kSilver = 14;
// Line styles: solid, the saturation dome, the group-2 dashes.
constexpr std::int32_t kSolid = 1;
constexpr std::int32_t kDome = 3;
constexpr std::int32_t kDashed = 4;
constexpr std::int32_t kCriticalData = 1;
// Style[2] of every line after a plot's first, set together with YScale 2 in AddLine.
constexpr std::int32_t kAnySideStyle = 2;

// Entries 1 (x) and 2 (y) of a per-axis pair.
template <class Pair, class T>
void SetPair(Pair& p, T x, T y) {
  p[1] = x;
  p[2] = y;
}

// One reply of the property object. Ask makes sure N is no larger than either array, and N = 0
// means there is no line. AddLine moves the arrays out, so an Answer can be added only once.
struct Answer {
  std::int32_t N = 0;
  XYArrayPtr x;
  XYArrayPtr y;
};

// Point k (1-based) of an array, false when the line has none there.
bool PropPlotOkAt(const XYArray& v, std::int64_t k, Real& out) {
  // The range is tested on the signed 64-bit number, so computed positions such as n - 1 or n / 12
  // may come out as 0 or negative and simply give no point.
  if (k < 1 || k > static_cast<std::int64_t>(v.size())) return false;
  out = v[static_cast<std::size_t>(k - 1)];
  return true;
}

// x of point kx and y of point ky into `x` and `y`, both or neither.
bool XYAt(const PlotInfoRec& l, std::int64_t kx, std::int64_t ky, Real& x,
          Real& y) {
  Real px = 0.0L;
  Real py = 0.0L;
  // Both values go through temporaries, so a missing y cannot leave the caller with a new x beside
  // an old y.
  if (!PropPlotOkAt(l.XYData[1], kx, px) || !PropPlotOkAt(l.XYData[2], ky, py))
    return false;
  x = px;
  y = py;
  return true;
}

// Anchor at point k, direction at point dk (0: none).
PropPlotAnchor Points(const PlotInfoRec& l, std::int64_t k, std::int64_t dk) {
  PropPlotAnchor a;
  // A missing anchor point also skips the direction. A missing direction point leaves DirX and
  // DirY at their defaults and keeps the anchor.
  if (XYAt(l, k, k, a.X, a.Y) && dk != 0) XYAt(l, dk, dk, a.DirX, a.DirY);
  return a;
}

// x and y taken from two different points.
PropPlotAnchor Split(const PlotInfoRec& l, std::int64_t kx, std::int64_t ky) {
  PropPlotAnchor a;
  XYAt(l, kx, ky, a.X, a.Y);
  return a;
}

// Between points k and k + 1 at the height of k; `geometric` on a
// logarithmic x.
PropPlotAnchor Between(const PlotInfoRec& l, std::int64_t k, bool geometric) {
  PropPlotAnchor a;
  Real x1 = 0.0L;
  Real x2 = 0.0L;
  Real y = 0.0L;
  if (!PropPlotOkAt(l.XYData[1], k, x1) ||
      !PropPlotOkAt(l.XYData[1], k + 1, x2) || !PropPlotOkAt(l.XYData[2], k, y))
    return a;
  if (geometric) {
    // The logarithm needs both ends positive; otherwise the anchor stays unset. For x1 = 1 and x2
    // = 100 the result is 10, the visual middle on a logarithmic axis, where the plain mean would
    // be 50.5.
    if (!(x1 > 0) || !(x2 > 0)) return a;
    a.X = std::exp((std::log(x1) + std::log(x2)) / 2);
  } else {
    a.X = (x1 + x2) / 2;
  }
  a.Y = y;
  return a;
}

// Builds one plot per object. Run asks for the lines through AskLines, where Ask fetches points
// and AddLine stores them, and each added line leaves a label anchor in anchors_. Only then are
// the axes scaled and the labels placed by Labels, which reads the anchors and the model's value
// lists again. The model and the context are held by reference and must outlive the builder.
class PropPlotBuilder {
 public:
  PropPlotBuilder(PropertyPlotModel& d, const PropPlotOkContext& ctx)
      : d_(d), ctx_(ctx) {}
  bool Run();

 private:
  Answer Ask(std::int32_t code, std::int32_t ncode, const InfoArray& info);
  PlotInfoRec* AddLine(std::int32_t code, Answer& a, std::int32_t line_no,
                       Real const_value, std::int32_t colour, bool spline);
  void Dome(std::int32_t liquid, std::int32_t vapour, bool spline_liquid,
            const InfoArray& info);
  void Group1(std::int32_t code);
  void Qualities(std::int32_t code);
  void Group2(std::int32_t code, bool round, std::int32_t line_no);
  void Psychrometric();
  void AskLines();
  void Labels();
  void Finish();
  void WriteSettings();
  bool Ideal() const { return kind_ == kKindIdealGas; }
  // The T-s chart takes an ideal gas's kind of either sign.
  bool IdealTS() const { return std::abs(kind_) == kKindIdealGas; }
  PropPlotAnchor Group1Anchor(std::int32_t code, std::int32_t i,
                              const PlotInfoRec& l) const;
  PropPlotAnchor Group2Anchor(std::int32_t code, std::int32_t r,
                              const PlotInfoRec& l) const;
  std::int32_t Digits(std::int32_t unit_code);

  PropertyPlotModel& d_;
  const PropPlotOkContext& ctx_;
  std::unique_ptr<PropertyObject> obj_;
  // Null until AddLine receives the first answer with points, so a request that yields no points
  // adds no plot to the list.
  MultiplePlotRec* plot_ = nullptr;
  // 1-based position in PlotList; the tab index is one less.
  std::int32_t plot_no_ = 0;
  std::int32_t kind_ = 0;
  // Set by Psychrometric before its first request and false for the other charts. While it is set,
  // Ask exchanges x and y, so later code sees the axes as they are drawn.
  bool mollier_ = false;
  bool si_ = true;
  // Written by the critical-point request in AskLines, then passed as the input list of the P-v
  // and P-h domes.
  InfoArray crit_{};
  // Group1 is indexed by dialog row and Quality by position in InfoQ, but Group2 by the position k
  // in SIndex, not by the row. Labels has to read them with the same indices.
  PropPlotAnchors anchors_;
  // Digits of the last unit that named a count; see Digits.
  std::int32_t digits_ = 0;
};

Answer PropPlotBuilder::Ask(std::int32_t code, std::int32_t ncode,
                            const InfoArray& info) {
  Answer a;
  if (!obj_) return a;
  // The object may write into the list; the dialog's values stay as read.
  InfoArray copy = info;
  obj_->Plots(code, ncode, copy, a.N, a.x, a.y);
  if (!a.x || !a.y) {
    a.N = 0;
    return a;
  }
  // The count is cut to the shorter array, so N = 50 with 50 x values and 48 y values becomes 48.
  // AddLine's resize then only ever shortens, and points 1 to N exist in both arrays.
  a.N = std::min({a.N, static_cast<std::int32_t>(a.x->size()),
                  static_cast<std::int32_t>(a.y->size())});
  if (mollier_) std::swap(a.x, a.y);
  return a;
}

void PropPlotBuilder::WriteSettings() {
  const UnitInfoRec& u = SettingsState().UnitInfo;
  // The flags are added one by one. A unit that matches none of the tests leaves its bits clear,
  // so a pressure unit other than kP, Pa or MPa sets no pressure flag.
  std::uint8_t bits = kPlotUnitsDefined;
  if (u.Units == SI) bits |= kSIPlot;
  if (u.TUnits == CF) bits |= kCPlot;
  if (u.Specific == Mass) bits |= kMassPlot;
  if (u.PUnits == kP) bits |= kkPPlot;
  if (u.PUnits == Pa) bits |= kPaPlot;
  if (u.PUnits == MPa) bits |= kMPaPlot;
  const std::int32_t n = d_.SelectedSubstance();
  plot_->PlotWInfo.SubstanceNo = n;
  plot_->PlotWInfo.UnitSettings = bits;
  plot_->PlotWInfo.PlotWindowBackgroundColor = 0;
  plot_->PlotWInfo.AutoAxisScaling = {};
}

PlotInfoRec* PropPlotBuilder::AddLine(std::int32_t code, Answer& a,
                                      std::int32_t line_no, Real const_value,
                                      std::int32_t colour, bool spline) {
  // An empty answer neither adds a line nor creates the plot, and the caller gets null and so
  // records no anchor.
  if (a.N <= 0) return nullptr;
  PlotFormRec& form = PlotFormState();
  if (plot_ == nullptr) {
    // The plot on screen is stored before the new one is appended and its tab selected, because
    // the form has a single working copy, Shown, that the tab change turns to another plot.
    if (form.CurrentPlot >= 1) StoreShownPlot(form, form.CurrentPlot);
    plot_ = AppendNewPlot(form);
    if (plot_ == nullptr) return nullptr;
    // Taken after the append, so the size is the new plot's own 1-based number.
    plot_no_ = static_cast<std::int32_t>(form.PlotList.size());
    WriteSettings();
    form.TabIndex = plot_no_ - 1;
    PlotTabControlChange(form);
  }
  auto line = std::make_unique<PlotInfoRec>();
  PlotInfoRec& l = *line;
  l.NPts = a.N;
  // The arrays are moved, not copied, so the Answer must not be read for points after this call.
  l.XYData[1] = std::move(*a.x);
  l.XYData[2] = std::move(*a.y);
  l.XYData[1].resize(static_cast<std::size_t>(a.N));
  l.XYData[2].resize(static_cast<std::size_t>(a.N));
  l.FirstRun = 1;
  l.LastRun = a.N;
  l.PlotType = PlotTypeInd::Both;
  l.SymbolNo = 0;
  l.SymbolSize = 6;
  l.SymbolShowEvery = 1;
  l.LineNo = line_no;
  l.ColorNo = colour;
  l.DoSpline = spline ? 1 : 0;
  l.ConstValue = const_value;
  // Quality and group-2 lines of the P-v plot take over the axis flags of the line before them.
  // The other groups set theirs by code: x logarithmic for the 20s and 90, both axes for 31 to 33,
  // y for the 40s. Codes outside these lists keep the defaults.
  if (code == 34 || code == 36) {
    if (!plot_->PlotInfoList.empty())
      l.LogLinear = plot_->PlotInfoList.back()->LogLinear;
  } else if ((code >= 21 && code <= 24) || code == 26 || code == 90) {
    SetPair(l.LogLinear, 1, 0);
  } else if (code >= 31 && code <= 33) {
    SetPair(l.LogLinear, 1, 1);
  } else if ((code >= 41 && code <= 44) || code == 46) {
    SetPair(l.LogLinear, 0, 1);
  }
  SetPair(l.MinorTicks, 1, 1);
  // The negative code marks the line's kind, and the first line's number is what the axis names
  // are chosen from.
  l.TableNo = -code;
  l.XScale = 1;
  // The first line added gets scale 1 on both axes; later ones get YScale 2 and the next PlotNo.
  // The order of requests in AskLines therefore decides which line leads the plot.
  if (plot_->PlotInfoList.empty()) {
    l.YScale = 1;
    l.PlotNo = 1;
  } else {
    l.YScale = 2;
    l.Style[2] = kAnySideStyle;
    l.PlotNo = plot_->PlotInfoList.back()->PlotNo + 1;
  }
  l.AnimateOrder = -l.PlotNo;
  plot_->PlotInfoList.push_back(std::move(line));
  // The list owns the line. The pointer stays good while the list grows, since the elements are
  // separate heap objects.
  return plot_->PlotInfoList.back().get();
}

PropPlotAnchor PropPlotBuilder::Group1Anchor(std::int32_t code,
                                             std::int32_t i,
                                             const PlotInfoRec& l) const {
  // With n = 60, rows 1, 2 and 6 give points 5, 15 and 55. With fewer than 6 points n / 6 and n /
  // 12 are both 0, so the position is 0 and no anchor results.
  const std::int64_t n = l.NPts;
  // An ideal gas's row i sits in the middle of the i-th sixth of the line.
  const std::int64_t sixth = (n / 6) * i - n / 12;
  switch (code) {
    case 13:
      // Each row starts one point further on, which staggers the labels of neighbouring lines:
      // with n = 60, row 1 uses point 31 and takes its direction from point 32.
      if (IdealTS()) return Points(l, n / 2 + i, n / 2 + i + 1);
      return Between(l, 1, false);
    case 73:
      if (Ideal()) return Points(l, sixth, 0);
      return Between(l, 1, false);
    case 23:
      if (Ideal()) return Points(l, sixth, 0);
      return Between(l, 1, true);
    case 63:
      if (Ideal()) return Points(l, sixth, 0);
      return Between(l, i, false);
    case 33:
      // x comes from the middle of the row's sixth and y from near its start, which sets the label
      // off the curve. For n = 60 and i = 2 these are points 15 and 12.
      if (Ideal()) return Split(l, sixth, (n / 6) * (i - 1) + 2);
      return Between(l, 17, true);
    case 43:
      if (Ideal()) {
        PropPlotAnchor a = Split(l, 1, n / 2);
        // Only a found anchor is turned upright; an unset one must remain fully unset.
        if (a.X != kAnchorNotSet) a.DirX = kAnchorVertical;
        return a;
      }
      return Between(l, 17, false);
    case 53: {
      // Distance in temperature between the line's first point and its label, larger when the
      // units are not SI. It is applied to y when mollier_ is set, because Ask has already
      // exchanged the axes.
      const Real dt = si_ ? 1.5L : 2.5L;
      PropPlotAnchor a = Points(l, 1, 0);
      if (a.X == kAnchorNotSet) return a;
      if (mollier_) {
        a.X += 0.001L;
        a.Y -= dt;
      } else {
        a.X -= dt;
        a.Y += 0.001L;
      }
      return a;
    }
    default:
      return {};
  }
}

PropPlotAnchor PropPlotBuilder::Group2Anchor(std::int32_t code,
                                             std::int32_t r,
                                             const PlotInfoRec& l) const {
  const std::int64_t n = l.NPts;
  switch (code) {
    case 16:
      return Points(l, 5, 6);
    case 89: {
      PropPlotAnchor a;
      Real x = 0.0L;
      Real y = 0.0L;
      Real y0 = 0.0L;
      // The label goes one step beyond the end of the line, at the last x. If the last two y
      // values are 10 and 12, it is placed at 2 * 12 - 10 = 14. At least three points are
      // required.
      if (n <= 2 || !XYAt(l, n, n, x, y) ||
          !PropPlotOkAt(l.XYData[2], n - 1, y0))
        return a;
      a.X = x;
      a.Y = 2 * y - y0;
      return a;
    }
    case 26:
    case 76:
      return Points(l, 1, 2);
    case 90:
      return Points(l, 1, 0);
    case 36:
      if (d_.SubTypeID == 1) return Points(l, n / 2, n / 2 + 1);
      // The row number serves as the point number, so labels of neighbouring rows sit at different
      // places along their lines.
      return Points(l, r, r + 1);
    case 46:
      if (d_.SubTypeID == 1) return Points(l, n / 2, n / 2 + 1);
      return Points(l, 2, 1);
    case 56: {
      if (mollier_) return Points(l, n, 5);
      const Real c = si_ ? 0.5L : 1.0L;
      PropPlotAnchor a = Points(l, 2, 5);
      if (a.X == kAnchorNotSet) return a;
      // Anchor and direction point move by the same amount, which keeps the slope between them. An
      // unset direction must not be moved, since 9999 plus the shift would no longer equal
      // kAnchorNotSet.
      a.X += c;
      if (a.DirX != kAnchorNotSet) a.DirX += c;
      return a;
    }
    default:
      return {};
  }
}

void PropPlotBuilder::Dome(std::int32_t liquid, std::int32_t vapour,
                           bool spline_liquid, const InfoArray& info) {
  // The liquid side is asked first, so when it has points it becomes the plot's first line. Either
  // side may come back empty without affecting the other.
  Answer a = Ask(liquid, 0, info);
  AddLine(liquid, a, kDome, kNoConst, kBlack, spline_liquid);
  Answer b = Ask(vapour, 0, info);
  AddLine(vapour, b, kDome, kNoConst, kBlack, false);
}

void PropPlotBuilder::Group1(std::int32_t code) {
  const bool psy = code == 53;
  for (std::int32_t i = 1; i <= kPropPlotRows; ++i) {
    if (!d_.CheckBox[static_cast<std::size_t>(i)].Checked) continue;
    const bool checked_error = code == 43 || code == 63;
    // Cleared beforehand so that an error found after the request belongs to this row and not to
    // an earlier one. Such an error costs only its own row; code 43 also shows the message, code
    // 63 skips quietly.
    if (checked_error) ClearError();
    Answer a = Ask(code, i, d_.Info);
    if (checked_error && HasError()) {
      if (code == 43) {
        ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
      }
      ClearError();
      continue;
    }
    // Fewer than five points are not drawn. The skipped row keeps its unset anchor, so Labels
    // places no text for it.
    if (code == 33 && a.N <= 4) continue;
    PlotInfoRec* l =
        AddLine(code, a, kSolid, d_.Info[static_cast<std::size_t>(i)],
                psy ? kPropPlotOkNavy : kBlack, false);
    if (l != nullptr)
      anchors_.Group1[static_cast<std::size_t>(i)] = Group1Anchor(code, i, *l);
  }
}

void PropPlotBuilder::Qualities(std::int32_t code) {
  if (!d_.doQualityB.Checked || !d_.doQualityB.Visible) return;
  static constexpr Real kTS[] = {0.2L, 0.4L, 0.6L, 0.8L};
  static constexpr Real kTV[] = {0.05L, 0.1L, 0.2L, 0.5L};
  static constexpr Real kHS[] = {0.4L, 0.6L, 0.8L, 0.9L};
  // Codes 24 and 34 take the low qualities of kTV, 64 takes kHS, and the remaining codes take the
  // even steps of kTS.
  const Real* q = code == 24 || code == 34 ? kTV : code == 64 ? kHS : kTS;
  // The whole list is filled before the first request, because each request passes all of InfoQ
  // and selects entry i. Labels later reads the same NQ and InfoQ.
  d_.NQ = kQualities;
  for (std::int32_t i = 1; i <= kQualities; ++i)
    d_.InfoQ[static_cast<std::size_t>(i)] = q[i - 1];
  for (std::int32_t i = 1; i <= kQualities; ++i) {
    Answer a = Ask(code, i, d_.InfoQ);
    PlotInfoRec* l = AddLine(code, a, kSolid,
                             d_.InfoQ[static_cast<std::size_t>(i)], kSilver, false);
    // Anchors at the last point but one; a line of a single point gives position 0 and gets no
    // label.
    if (l != nullptr)
      anchors_.Quality[static_cast<std::size_t>(i)] = Points(*l, l->NPts - 1, 0);
  }
}

void PropPlotBuilder::Group2(std::int32_t code, bool round,
                             std::int32_t line_no) {
  for (std::int32_t k = 1; k <= d_.NS; ++k) {
    // SIndex turns the running position k into the dialog row r. Values and check boxes go by r,
    // anchors by k.
    const std::int32_t r = d_.SIndex[static_cast<std::size_t>(k)];
    // A reference, so rounding changes the model itself and the request, the line's ConstValue and
    // the label all use the same number.
    Real& v = d_.InfoS[static_cast<std::size_t>(r)];
    if (round) v = RoundPlotValue(2, v);
    const bool checked_error = code == 36 || code == 56;
    if (checked_error) ClearError();
    Answer a;
    if (code == 56) {
      // Code 56 is asked with the group-1 list in which only entry r is replaced; the others are
      // asked with InfoS directly.
      InfoArray info = d_.Info;
      info[static_cast<std::size_t>(r)] = v;
      a = Ask(code, r, info);
    } else {
      a = Ask(code, r, d_.InfoS);
    }
    if (checked_error && HasError()) {
      ClearError();
      continue;
    }
    if (code == 36 && a.N <= 4) continue;
    if (code == 46 && a.N <= 2) {
      // Clearing the box makes Labels pass over this row when SubTypeID is 1.
      d_.CheckBox[static_cast<std::size_t>(kPropPlotGroup2Base + r)].Checked =
          false;
      continue;
    }
    const std::int32_t colour = code == 56 ? kGreen : kPropPlotOkNavy;
    PlotInfoRec* l = AddLine(code, a, line_no, v, colour, code == 56);
    if (l != nullptr)
      anchors_.Group2[static_cast<std::size_t>(k)] = Group2Anchor(code, r, *l);
  }
}

void PropPlotBuilder::Psychrometric() {
  // Must be known before the first request, since Ask exchanges the axes by it.
  mollier_ = d_.MollierCB.Checked;
  Answer sat = Ask(51, 0, d_.Info);
  // The saturation line leads the plot and its x range later limits the labels of group 1. Without
  // it nothing else of the chart is built.
  if (AddLine(51, sat, kDome, d_.Info[10], kBlack, true) == nullptr) return;
  PropPlotAxisTitles(plot_no_, mollier_, ctx_.screen, ctx_.text);
  std::string s("Pressure = ");
  s.append(FormatNumber({DecStyle::FixedDecimal, 1}, d_.Info[10]));
  s.append(SUnits(kPropUnitP).Label);
  s.append(7, ' ');
  if (PlotTextRec* t = NewText(plot_no_, s, OrientationType::Horizontal, 0, 1,
                               11, 1, 0, true)) {
    t->Opaque = false;
    const Rect32 r = SmallRectToRect(plot_->PlotWInfo.PlotClipRect);
    std::int32_t left = r.Left + 10;
    std::int32_t top = r.Top + 10;
    if (mollier_) {
      top = r.Bottom - 25;
      left = r.Right + r.Top - 185;
      plot_->PlotInfoList.front()->TableNo = kMollierFirstLine;
    }
    t->theRect.Left = static_cast<std::int16_t>(left);
    t->theRect.Top = static_cast<std::int16_t>(top);
    t->theRect.Right = t->theRect.Bottom = 999;
  }
  Group2(56, false, kSolid);
  Group1(53);
  if (!d_.doQualityB.Checked) return;
  // Counts only the humidity lines really added, so that InfoQ and the anchors stay in step for
  // Labels. If 0.2 is skipped, 0.4 becomes entry 1.
  d_.NQ = 0;
  static constexpr Real kHumidities[] = {0.2L, 0.4L, 0.6L, 0.8L};
  for (const Real h : kHumidities) {
    InfoArray info = d_.Info;
    info[1] = h;
    Answer a = Ask(52, 0, info);
    // The first temperature of the answer, before any exchange of axes.
    const XYArrayPtr& t = mollier_ ? a.y : a.x;
    // The count is tested first, so the first element exists. A line whose first temperature does
    // not lie below Info[9] is left out.
    if (a.N <= 0 || !t || !((*t)[0] < d_.Info[9])) continue;
    PlotInfoRec* l = AddLine(52, a, kSolid, h, kBlack, false);
    if (l == nullptr) continue;
    ++d_.NQ;
    d_.InfoQ[static_cast<std::size_t>(d_.NQ)] = h;
    PropPlotAnchor& an = anchors_.Quality[static_cast<std::size_t>(d_.NQ)];
    Real x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (XYAt(*l, l->NPts - 1, l->NPts - 1, x1, y1) &&
        XYAt(*l, l->NPts, l->NPts, x2, y2)) {
      // A quarter of the way from the last point but one to the last: x values 20 and 24 give (60
      // + 24) / 4 = 21. The small addition to y lifts the text off the line.
      an.X = (3 * x1 + x2) / 4;
      an.Y = (3 * y1 + y2) / 4 + 0.0005L;
    }
  }
}

void PropPlotBuilder::AskLines() {
  const bool vh_h = d_.HLines();
  const bool group2 = d_.SecondLinesGroup.Visible;
  // The critical-point data the P-v and P-h domes are asked with.
  auto critical = [&] {
    if (!obj_) return;
    std::int32_t nc = 0;
    std::int32_t points = 0;
    XYArrayPtr x;
    XYArrayPtr y;
    obj_->Plots(kCriticalData, nc, crit_, points, x, y);
  };
  // Ideal gases get no dome, so their first line is the first one that Group1 or a later step
  // adds. The digits of the codes group them by chart, and AddLine and the anchor methods switch
  // on the same codes, so a new code has to be added there too.
  switch (d_.PropPlotType) {
    case PropertyPlotType::TS:
      critical();
      if (!IdealTS()) Dome(11, 12, false, d_.Info);
      Group1(13);
      if (group2) Group2(vh_h ? 89 : 16, true, vh_h ? kSolid : kDashed);
      Qualities(14);
      break;
    case PropertyPlotType::TV:
      critical();
      if (!Ideal()) Dome(21, 22, false, d_.Info);
      Group1(23);
      Qualities(24);
      if (group2) Group2(vh_h ? 90 : 26, true, vh_h ? kSolid : kDashed);
      break;
    case PropertyPlotType::PV:
      critical();
      if (!Ideal()) {
        Dome(31, 32, false, crit_);
      }
      Group1(33);
      Qualities(34);
      Group2(36, false, kDashed);
      break;
    case PropertyPlotType::PH:
      if (!Ideal()) {
        // Has to run before the dome, which is asked with the crit_ that this call fills.
        critical();
        Dome(41, 42, true, crit_);
      }
      Group1(43);
      Qualities(44);
      Group2(46, false, kDashed);
      break;
    case PropertyPlotType::HS:
      critical();
      if (!Ideal()) Dome(61, 62, true, d_.Info);
      Group1(63);
      Qualities(64);
      break;
    case PropertyPlotType::TH:
      critical();
      if (!Ideal()) Dome(71, 72, false, d_.Info);
      Group1(73);
      Qualities(74);
      if (group2) Group2(76, true, kDashed);
      break;
    case PropertyPlotType::Psy:
      Psychrometric();
      break;
  }
}

std::int32_t PropPlotBuilder::Digits(std::int32_t unit_code) {
  const std::int32_t digits = SUnits(unit_code).Digits;
  // A unit marked kKeepDigits is written with the digits of the label before it, so the order in
  // which Labels places its texts affects how they read. Before any unit has named a count, it is
  // 0.
  if (digits != kKeepDigits) digits_ = digits;
  return digits_;
}

void PropPlotBuilder::Labels() {
  const bool psy = d_.PropPlotType == PropertyPlotType::Psy;
  // u is the unit code of the group-1 labels and t that of the last group-2 label; the chart type
  // and its kind of second lines replace the defaults.
  std::int32_t u = 2;
  std::int32_t t = 5;
  switch (d_.PropPlotType) {
    case PropertyPlotType::TS:
      t = d_.HLines() ? -3 : -6;
      break;
    case PropertyPlotType::TV:
      t = d_.HLines() ? -3 : 5;
      break;
    case PropertyPlotType::PV:
    case PropertyPlotType::PH:
      u = 1;
      break;
    case PropertyPlotType::Psy:
      u = 1;
      t = 7;
      break;
    default:
      break;
  }
  // Run has already made sure that the plot has at least one line.
  const PlotInfoRec& first = *plot_->PlotInfoList.front();
  const auto [x_lo, x_hi] =
      std::minmax_element(first.XYData[1].begin(), first.XYData[1].end());
  // An empty array makes both iterators equal end(), which must not be read.
  const Real first_lo = x_lo == first.XYData[1].end() ? 0 : *x_lo;
  const Real first_hi = x_hi == first.XYData[1].end() ? 0 : *x_hi;
  auto place = [&](std::int32_t code, std::int32_t colour,
                   const PropPlotAnchor& a, Real value) {
    PropPlotLabelRequest q;
    q.unit_code = code;
    q.colour = colour;
    q.x = a.X;
    q.y = a.Y;
    q.dir_x = a.DirX;
    q.dir_y = a.DirY;
    q.value = value;
    q.digits = Digits(code);
    q.psychrometric = psy;
    PlacePropPlotLabel(plot_no_, q, ctx_.screen, ctx_.text);
  };
  for (std::int32_t i = 1; i <= kPropPlotRows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!d_.CheckBox[k].Checked) continue;
    const PropPlotAnchor& a = anchors_.Group1[k];
    // On the psychrometric chart, a label left or right of the saturation line's x range is
    // dropped.
    if (psy && (a.X < first_lo || a.X > first_hi)) continue;
    place(u, psy ? kPropPlotOkNavy : kBlack, a, d_.Info[k]);
  }
  if (d_.doQualityB.Checked && d_.doQualityB.Visible) {
    for (std::int32_t i = 1; i <= d_.NQ; ++i) {
      const auto k = static_cast<std::size_t>(i);
      place(kPropUnitQuality, psy ? kBlack : kSilver, anchors_.Quality[k],
            d_.InfoQ[k]);
    }
  }
  if (!d_.SecondLinesGroup.Visible || d_.NS <= 0) return;
  for (std::int32_t k = 1; k <= d_.NS; ++k) {
    const std::int32_t r = d_.SIndex[static_cast<std::size_t>(k)];
    const PropPlotAnchor& a = anchors_.Group2[static_cast<std::size_t>(k)];
    const Real v = d_.InfoS[static_cast<std::size_t>(r)];
    if (d_.SubTypeID == 3) {
      // Only the middle label uses kPropUnitPlainV: the third of five, and the second of four, as
      // (4 + 1) / 2 is 2 in whole numbers.
      place(k == (d_.NS + 1) / 2 ? kPropUnitPlainV : kPropUnitQuality, kGreen,
            a, v);
      continue;
    }
    const bool ticked =
        d_.CheckBox[static_cast<std::size_t>(kPropPlotGroup2Base + r)].Checked;
    if (d_.SubTypeID == 1 && !ticked) continue;
    // Only the last label of the series uses unit code t; those before it use kPropUnitQuality.
    place(k < d_.NS ? kPropUnitQuality : t, kPropPlotOkNavy, a, v);
  }
}

void PropPlotBuilder::Finish() {
  PlotFormRec& form = PlotFormState();
  // The working copy takes what was written to the record meanwhile.
  if (form.CurrentPlot == plot_no_) {
    // The plot was shown when its first line arrived, before scaling, titles and caption were
    // written to the record. The undo copy takes the same state, so it does not hold the
    // half-built plot.
    form.Shown.PlotWInfo = plot_->PlotWInfo;
    form.Shown.UndoPlotWInfo = plot_->PlotWInfo;
    form.Shown.UserCaption = plot_->UserCaption;
  }
  MarkChanged(StatusReason::PlotsEdited);
  form.PlotAdded = true;
  form.Visible = true;
  StoreShownPlot(form, plot_no_);
}

bool PropPlotBuilder::Run() {
  const std::int32_t n = d_.SelectedSubstance();
  if (n <= 0) return false;
  // The kind and the unit system are read before AskLines, because the choice of domes and the
  // label positions depend on them.
  kind_ = G().SubstanceTable[static_cast<std::size_t>(n)].Kind;
  si_ = SettingsState().UnitInfo.Units == SI;
  ClearError();
  obj_ = CreatePropertyObject(n);
  if (!obj_) {
    ClearError();
    return false;
  }
  AskLines();
  // All answers now live in the plot's lines, so the property object is no longer needed.
  obj_.reset();
  if (plot_ == nullptr || plot_->PlotInfoList.empty()) {
    ClearError();
    return false;
  }
  const bool psy = d_.PropPlotType == PropertyPlotType::Psy;
  // The axes are scaled once all lines are in and before Labels, because a label's place in the
  // plot rectangle depends on the scale.
  for (std::int32_t axis = 1; axis <= 2; ++axis) {
    PropPlotAxisKind kind;
    kind.psychrometric = psy;
    // Temperature is on axis 1, or on axis 2 when mollier_ is set: the comparison with mollier_
    // flips the test on the axis number.
    kind.temperature_axis = psy && (axis == 1) != mollier_;
    ScalePropPlotAxis(*plot_, axis, kind);
  }
  // Psychrometric has already set its own titles, straight after its first line.
  if (!psy) PropPlotAxisTitles(plot_no_, false, ctx_.screen, ctx_.text);
  Labels();
  PropPlotTitle(plot_no_, ChartCode(d_.PropPlotType),
                G().SubstanceTable[static_cast<std::size_t>(n)].Name,
                ctx_.screen);
  Finish();
  // A skipped request must not stop the next calculation.
  ClearError();
  return true;
}

}  // namespace

std::string PropPlotStatement(const PropertyPlotModel& d) {
  // Indexed by the numeric value of PropPlotType, so the order must follow that enumeration.
  static constexpr const char* kKeyword[] = {"TS ", "TV ",  "PV ", "PH ",
                                             "PSY ", "HS ", "TH "};
  std::string s("PropPlot ");
  const std::int32_t n = d.SelectedSubstance();
  if (n > 0) s.append(G().SubstanceTable[static_cast<std::size_t>(n)].Name);
  s.append(" ");
  s.append(kKeyword[static_cast<std::size_t>(d.PropPlotType)]);
  std::int32_t count = 0;
  // Collected apart because the count goes before the values. For a substance named Water, a T-s
  // plot with ticked rows 100 and 200 and no second lines reads "PropPlot Water TS 2 100 200 0 ".
  // The values are the texts of the edit boxes, not reformatted numbers.
  std::string texts;
  for (std::int32_t i = 1; i <= kPropPlotRows; ++i) {
    if (!d.CheckBox[static_cast<std::size_t>(i)].Checked) continue;
    ++count;
    texts.append(d.EditBox[static_cast<std::size_t>(i)]);
    texts.append(" ");
  }
  s.append(std::to_string(count));
  s.append(" ");
  s.append(texts);
  s.append(std::to_string(d.NS));
  s.append(" ");
  for (std::int32_t r = 1; r <= kPropPlotRows; ++r) {
    const auto tag = static_cast<std::size_t>(kPropPlotGroup2Base + r);
    if (!d.CheckBox[tag].Checked) continue;
    s.append(d.EditBox[tag]);
    s.append(" ");
  }
  const bool psy = d.PropPlotType == PropertyPlotType::Psy;
  if (SettingsState().PropPlot.PropPlotQualityLines && d.doQualityB.Visible &&
      !psy)
    s.append("DoQLines");
  if (psy) {
    s.append(" P=");
    s.append(d.PressureV);
    if (d.MollierCB.Checked) s.append(" Mollier");
  }
  return s;
}

bool BuildPropertyPlot(PropertyPlotModel& d, const PropPlotOkContext& ctx) {
  PropPlotBuilder b(d, ctx);
  if (!b.Run()) return false;
  const auto& record = WindowLinks().MacroMemoAdd;
  // Recorded only after a successful build, from the model as Run left it, and only when a
  // recorder is set. While a macro runs nothing is recorded, so playing a statement does not add
  // it again.
  if (record && !MacroRuns()) record(PropPlotStatement(d));
  return true;
}

}  // namespace kyv

// CurveFitDlgModel.cpp - the Curve Fit dialog's behaviour over the fit
// engine and the plot window's records.
#include "analysis/CurveFitDlgModel.h"

#include <algorithm>
#include <memory>
#include <new>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotLineDescription.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/DisplayPlot.h"

namespace kyv {

static constexpr int kWarningBox = 4;
// Sources of a plot line (TableNo).
static constexpr std::int32_t kParametricSource = 1;
static constexpr std::int32_t kLookupSource = 2;
static constexpr std::int32_t kArraysSource = 3;

// The sound constant counts from 1 and the Sounds array from 0, hence the subtraction.
static void PlayUnexpected() {
  PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
}

// Fit and settings_ refer to the same settings record, so a form or order set through settings_ is
// what doCurveFit sees, with no copying between them. The plot is held by number and looked up at
// each use, so no plot pointer is kept that a change to the plot list could leave dangling.
CurveFitDlgModel::CurveFitDlgModel(std::int32_t plot_no)
    : Fit(CurveFitSettings()), settings_(CurveFitSettings()),
      plot_no_(plot_no) {}

// Null for a number outside 1 to the list's size; callers must test for it before using the plot.
MultiplePlotRec* CurveFitDlgModel::Plot() const {
  auto& plots = PlotFormState().PlotList;
  if (plot_no_ < 1 || plot_no_ > static_cast<std::int32_t>(plots.size()))
    return nullptr;
  return plots[static_cast<std::size_t>(plot_no_ - 1)].get();
}

// LineIndex counts from 0, unlike plot_no_. An index of -1 (no line) or one past the end gives
// null, which the callers treat as nothing to fit.
PlotInfoRec* CurveFitDlgModel::SelectedLine() const {
  MultiplePlotRec* plot = Plot();
  if (plot == nullptr || LineIndex < 0 ||
      LineIndex >= static_cast<std::int32_t>(plot->PlotInfoList.size()))
    return nullptr;
  return plot->PlotInfoList[static_cast<std::size_t>(LineIndex)].get();
}

// The order is that of PlotInfoList, so a position in this list can be passed directly to
// SelectLine as the index. Without a plot the list is empty.
std::vector<std::string> CurveFitDlgModel::LineDescriptions() const {
  std::vector<std::string> out;
  if (const MultiplePlotRec* plot = Plot())
    for (const auto& line : plot->PlotInfoList)
      out.push_back(PlotLineDescription(line.get()));
  return out;
}

static std::string MemoPrompt(const std::string& x, const std::string& y) {
  return std::string(CurveFitDlgModel::kEnterS) + y + " = f(" + x + ").  " +
         std::string(CurveFitDlgModel::kCoefS);
}

// The steps depend on their order: LineIndex has to be set before the range and the names are read
// from that line, and the names must be known before MakeEqn builds the symbolic equation. With an
// empty plot LineIndex is -1, the unexpected sound is played, and range and names stay as they
// were.
void CurveFitDlgModel::Activate() {
  G().CurrentBlock = G().MainBlock;
  // kCoefS starts with a blank that separates it from the sentence before; here it follows a line
  // break, so that blank is cut off. The text begins with kEnterS, which is how SetNames
  // recognises a prompt that may be replaced.
  MemoText = "Enter your equation here in the form of Y=f(X). \n" +
             std::string(kCoefS).substr(1);
  LineIndex = Plot() != nullptr && !Plot()->PlotInfoList.empty() ? 0 : -1;
  SetFit();
  GetSelectedPlotPtr();
  GetAxisNames();
  Eqn = MakeEqn(Fit, settings_, {false, false, XName, YName});
  RetryShown = false;
  MemoShown = settings_.FitKind == kFitUserEquation;
  // An equation kept in the settings replaces the prompt; with none kept the prompt stays in the
  // memo.
  if (MemoShown && !settings_.UserEqnText.empty())
    MemoText = settings_.UserEqnText;
}

// Selects the whole line and sets the spinner limits. A line of 20 points gives the range 1 to 20,
// with the first point going up to 19 and the last up to 20. The lower bound of 1 keeps the limits
// valid for a line with one point or none.
void CurveFitDlgModel::GetSelectedPlotPtr() {
  const PlotInfoRec* line = SelectedLine();
  if (line == nullptr) {
    PlayUnexpected();
    return;
  }
  FirstPt = 1;
  FirstMax = std::max(line->NPts - 1, 1);
  LastMax = std::max(line->NPts, 1);
  LastPt = LastMax;
}

// The name of a plot text up to its first "[", without blanks.
static std::string TextName(const MultiplePlotRec& plot, std::size_t i,
                            const char* fallback) {
  if (i >= plot.PlotTextList.size()) return fallback;
  const std::string& text = plot.PlotTextList[i]->theText;
  return DeleteSpaces(text.substr(0, text.find('[')));
}

static std::string MainVariableName(std::int32_t var_no) {
  const VariableRec* v = VariableAt(*G().MainBlock, var_no);
  return v == nullptr ? std::string() : v->Name;
}

// The names come from the main block's variables, from the line's own axis names or from the
// plot's texts, depending on the line's source. Contour and banded plots do not use AxisVar here
// even when the source is the parametric one.
void CurveFitDlgModel::GetAxisNames() {
  const PlotInfoRec* line = SelectedLine();
  if (line == nullptr) return;
  std::string x, y;
  const bool contour = line->PlotType == PlotTypeInd::ContourPlot ||
                       line->PlotType == PlotTypeInd::BandedPlot;
  if (line->TableNo == kParametricSource && !contour) {
    x = MainVariableName(line->AxisVar[1]);
    y = MainVariableName(line->AxisVar[2]);
  } else if (line->TableNo == kParametricSource ||
             line->TableNo == kLookupSource ||
             line->TableNo == kArraysSource) {
    x = line->AxisName[1];
    // A line drawn by MakePlot has a TableNo shifted by a multiple of 1000, so it matches none of
    // the three sources and takes its names from the plot's first two texts.
    y = line->AxisName[2];
  } else {
    x = TextName(*Plot(), 0, "X");
    y = TextName(*Plot(), 1, "Y");
  }
  XName = DeleteSpaces(x);
  YName = DeleteSpaces(y);
  Fit.XAxisName = XName;
  Fit.YAxisName = YName;
}

// Another line means other points, so the fit made is dropped and the equation goes back to
// coefficient names instead of values. The names must be read before MakeEqn uses them.
void CurveFitDlgModel::SelectLine(std::int32_t index) {
  LineIndex = index;
  SetFit();
  GetSelectedPlotPtr();
  GetAxisNames();
  Eqn = MakeEqn(Fit, settings_, {false, false, XName, YName});
}

// The form is written to the shared settings, so it outlives this dialog model. Dropping the fit
// matters because coefficients in A belong to the form they were fitted with.
void CurveFitDlgModel::SetKind(std::int32_t kind) {
  settings_.FitKind = kind;
  SetFit();
  MemoShown = kind == kFitUserEquation;
}

// One step past either end wraps around: 6 + 1 gives 0, and 0 - 1 gives 6. Going through SetKind
// also selects the polynomial form and drops the fit, so changing the order leaves a user
// equation.
void CurveFitDlgModel::StepOrder(std::int32_t step) {
  std::int32_t order = settings_.PolyOrder + step;
  if (order < 0) order = kMaxPolyOrder;
  if (order > kMaxPolyOrder) order = 0;
  settings_.PolyOrder = order;
  SetKind(kFitPolynomial);
}

// The values are stored as given; TakePoints limits them to the points that exist.
void CurveFitDlgModel::SetRange(std::int32_t first, std::int32_t last) {
  FirstPt = first;
  LastPt = last;
  SetFit();
}

// XName and YName keep the text as typed, while the engine gets the names without blanks; MakeEqn
// removes the blanks itself when it builds the equation.
void CurveFitDlgModel::SetNames(const std::string& x, const std::string& y) {
  XName = x;
  YName = y;
  Fit.XAxisName = DeleteSpaces(x);
  Fit.YAxisName = DeleteSpaces(y);
  // An equation the user has typed stays; only the prompt follows.
  if (MemoText.empty() || MemoText.starts_with(kEnterS))
    MemoText = MemoPrompt(x, y);
  SetFit();
}

void CurveFitDlgModel::SetMemo(const std::string& text) {
  MemoText = text;
  SetFit();
}

void CurveFitDlgModel::Retry() {
  MemoShown = true;
  RetryShown = false;
  SetFit();
}

// Rebuilds the equation from the present state: coefficient names before a fit, numbers after it.
// OKPressed calls this after SetPlot so that Eqn holds the values, since PlaceEquation puts that
// stored text on the plot.
std::string CurveFitDlgModel::EquationShown() {
  Eqn = MakeEqn(Fit, settings_, {DidFit, false, XName, YName});
  return Eqn;
}

// Points FirstPt..LastPt of the selected line; a pair with a missing value
// is left out.
bool CurveFitDlgModel::TakePoints() {
  const PlotInfoRec* line = SelectedLine();
  if (line == nullptr) return false;
  std::vector<Real> x, y;
  const auto& xs = line->XYData[1];
  const auto& ys = line->XYData[2];
  // The end is the smallest of the chosen last point, the line's count and both array lengths, so
  // no index passes either array. If the range starts beyond it, the loop does nothing and the fit
  // is given no points.
  const std::int32_t last =
      std::min({LastPt, line->NPts, static_cast<std::int32_t>(xs.size()),
                static_cast<std::int32_t>(ys.size())});
  for (std::int32_t i = std::max(FirstPt, 1); i <= last; ++i) {
    const Real xi = xs[static_cast<std::size_t>(i - 1)];
    const Real yi = ys[static_cast<std::size_t>(i - 1)];
    // The pair is dropped as a whole so that x and y stay matched by index; the fit may therefore
    // hold fewer points than the range.
    if (xi == kNoValue || yi == kNoValue) continue;
    x.push_back(xi);
    y.push_back(yi);
  }
  Fit.SetPoints(x, y);
  return true;
}

// Checks come first, then the points are taken, then the fit runs. Returning false leaves DidFit
// unset, so the OK button goes on fitting instead of plotting.
bool CurveFitDlgModel::RunFit(const std::function<bool()>& ask_guesses) {
  const std::int32_t kind = settings_.FitKind;
  // A polynomial of order n has n + 1 coefficients and needs as many points. Order 3 over points 5
  // to 7 gives 3 >= 3 and is refused; points 5 to 8 give 4 and pass. The count is that of the
  // range chosen, before TakePoints leaves out any pair.
  if (kind == kFitPolynomial &&
      settings_.PolyOrder >= LastPt - FirstPt + 1) {
    ShowMessageDlg("A mininum of " + std::to_string(settings_.PolyOrder + 1) +
                       " data points are required.",
                   kWarningBox, /*sound=*/true);
    return false;
  }
  if (kind == kFitUserEquation) {
    RetryShown = true;
    // The equation must be compiled before the guesses are asked for, because CheckUserEqn finds
    // the coefficient variables and keeps the text that MakeEqn later prints. An empty ask_guesses
    // counts as a cancelled dialog.
    if (!Fit.CheckUserEqn(MemoText)) return false;
    if (!ask_guesses || !ask_guesses()) return false;
  }
  if (!TakePoints()) return false;
  const bool fitted = Fit.doCurveFit();
  if (kind != kFitUserEquation) return fitted;
  // A user fit reports its own errors and keeps the coefficients reached.
  MemoShown = false;
  // The result of doCurveFit is set aside here: a user fit that stopped early still leaves
  // coefficients worth plotting, so having at least as many points as coefficients decides.
  return Fit.N >= Fit.NPars;
}

// Works in two presses. The first runs the fit, sets DidFit and returns false so that the dialog
// stays open with the values shown; the second plots the curve and returns true. Any change that
// calls SetFit in between makes the next press fit again.
bool CurveFitDlgModel::OKPressed(const std::function<bool()>& ask_guesses) {
  ErrorState().UserStop = false;
  if (DidFit) {
    if (!MakePlot()) return false;
    MarkChanged(StatusReason::AnalysisStored);
    PlotFormState().PlotAdded = true;
    // Must follow MakePlot: CopytoClip overwrites Eqn with the clipboard form, and PlaceEquation
    // needs the screen form.
    CopytoClip();
    return true;
  }
  if (!RunFit(ask_guesses)) return false;
  SetPlot();
  EquationShown();
  return false;
}

// Without a fit there are no coefficient values to copy, so the clipboard is left alone.
void CurveFitDlgModel::ExitPressed() {
  if (DidFit) CopytoClip();
}

void CurveFitDlgModel::CopytoClip() {
  if (!settings_.CopyToClipboard) return;
  const std::string text = MakeEqn(Fit, settings_, {true, true, XName, YName});
  // MakeEqn returns an empty text while the X name is unset; the clipboard and Eqn are then left
  // as they are.
  if (text.empty()) return;
  Eqn = text;
  (void)CopyTextToClipboard(text);
}

// x outside a logarithmic axis is moved to the axis minimum.
static Real OnAxis(const PlotInfoRec& line, int axis, Real v) {
  // Here 1 marks a logarithmic axis, where zero and negative values cannot be drawn. The same test
  // serves x and the fitted y.
  if (line.LogLinear[static_cast<std::size_t>(axis)] != 1 || v > 0.0L)
    return v;
  PlayUnexpected();
  return line.MinV[static_cast<std::size_t>(axis)];
}

static std::unique_ptr<PlotInfoRec> FittedLine(const PlotInfoRec& source,
                                               std::int32_t kind) {
  // Starts as a full copy so that the curve keeps the source's axes, limits and logarithmic flags,
  // which OnAxis reads; then what belongs to the source's own points, such as uncertainties, is
  // cleared.
  auto line = std::make_unique<PlotInfoRec>(source);
  // Encodes the fit kind together with the source: source 2 fitted with kind 3 gives 2 - 3000 =
  // -2998.
  line->TableNo = source.TableNo - kFittedTableStep * kind;
  line->SymbolNo = 0;
  line->ColorNo = 2;
  line->SymbolSize = 6;
  line->SymbolShowEvery = 1;
  line->HotWire = false;
  line->FirstRun = 1;
  for (int axis = 1; axis <= 2; ++axis) {
    line->DoUncertainty[static_cast<std::size_t>(axis)] = false;
    line->Uncertainty[static_cast<std::size_t>(axis)].clear();
    line->MUncertainty[static_cast<std::size_t>(axis)].clear();
  }
  line->LineNo = 1;
  line->DoSpline = 0;
  line->ConstValue = 0.0L;
  line->MTRDataPtr = {};
  line->PlotTableID = 0;
  line->YScale = source.YScale;
  return line;
}

// The line is built completely before it joins the plot, so running out of memory while it is set
// up leaves the plot unchanged.
bool CurveFitDlgModel::MakePlot() {
  const PlotInfoRec* source = SelectedLine();
  MultiplePlotRec* plot = Plot();
  if (source == nullptr || plot == nullptr) return false;
  std::unique_ptr<PlotInfoRec> line;
  try {
    line = FittedLine(*source, settings_.FitKind);
    for (int axis = 1; axis <= 2; ++axis)
      line->XYData[static_cast<std::size_t>(axis)].assign(kFittedCurvePoints,
                                                          0.0L);
  } catch (const std::bad_alloc&) {
    PlayUnexpected();
    return false;
  }
  // The starting limits are inverted so that the first fitted point replaces both. The curve spans
  // the points taken into the fit, not the whole source line.
  Real x_min = 9.99e99L;
  Real x_max = -9.99e99L;
  for (const Real x : Fit.X) {
    x_min = std::min(x_min, x);
    x_max = std::max(x_max, x);
  }
  line->NPts = kFittedCurvePoints;
  for (std::int32_t i = 0; i < kFittedCurvePoints; ++i) {
    // Thirty equal steps between 31 points: for x from 0 to 60, index 0 gives 0, index 15 gives 30
    // and index 30 gives 60. An x moved onto the axis is also the one the fit is evaluated at, so
    // the stored pair stays consistent.
    const Real x = OnAxis(
        *line, 1,
        static_cast<Real>(i) / (kFittedCurvePoints - 1) * (x_max - x_min) +
            x_min);
    line->XYData[1][static_cast<std::size_t>(i)] = x;
    line->XYData[2][static_cast<std::size_t>(i)] =
        OnAxis(*line, 2, Fit.YPredicted(x));
  }
  line->PlotNo = static_cast<std::int32_t>(plot->PlotInfoList.size()) + 1;
  // The number is copied out because line is null once it has been moved into the list.
  const std::int32_t plot_no = line->PlotNo;
  plot->PlotInfoList.push_back(std::move(line));
  PlaceEquation(plot_no);
  return true;
}

// Where a text of `size` pixels will stand before it is first drawn and
// measured: its characters half the size wide, one and a quarter high.
static Rect32 TextBoxGuess(const std::string& text, std::int32_t size,
                           std::int32_t left, std::int32_t top) {
  // The guess counts every character, including the backslash codes for raised and lowered text.
  // Ten characters at size 12 give a box 60 wide and 15 high.
  const auto chars = static_cast<std::int32_t>(text.size());
  return {left, top, left + chars * std::max(size / 2, 1),
          top + size + size / 4};
}

// A plot text's box: as measured, or as guessed while it is not.
static Rect32 TextBoxOf(const PlotTextRec& t) {
  if (t.theRect.Right != kUnmeasuredExtent &&
      t.theRect.Bottom != kUnmeasuredExtent)
    return SmallRectToRect(t.theRect);
  return TextBoxGuess(t.theText, t.SizeNo, t.theRect.Left, t.theRect.Top);
}

void CurveFitDlgModel::PlaceEquation(std::int32_t line_no) {
  if (!settings_.PlaceOnPlot) return;
  MultiplePlotRec& plot = *Plot();
  std::int32_t x = plot.H0 + kEqnLeftOffset;
  std::int32_t y = plot.VMax + kEqnStep;
  const FormatInfoRec& f = G().FormatInfo;
  // One size smaller than the left axis's numbers; the overlap guess and the new text must use the
  // same size.
  const std::int32_t size = Int16GroupAt(f.AxisSizeNo, kSideLeft) - 1;
  // Moved down while it would lie over a text already there (a corner in
  // the same place only let the new equation cover the one above it).
  const Rect32 own = TextBoxGuess(Eqn, size, x, y);
  const auto taken = [&plot, &own](std::int32_t dy) {
    // Boxes overlap when they do so both across and down; with strict comparisons, boxes that only
    // touch are allowed. At size 12 the guessed box is 15 high, so against an equal box at the
    // start position a shift of 12 still overlaps and 24 is free.
    return std::any_of(plot.PlotTextList.begin(), plot.PlotTextList.end(),
                       [&](const auto& t) {
                         const Rect32 r = TextBoxOf(*t);
                         return r.Left < own.Right && own.Left < r.Right &&
                                r.Top < own.Bottom + dy &&
                                own.Top + dy < r.Bottom;
                       });
  };
  // The search also ends once the text's top reaches V0, so a crowded plot cannot keep it going;
  // the equation may then lie over another text.
  std::int32_t dy = 0;
  while (taken(dy) && y + dy < plot.V0) dy += kEqnStep;
  y += dy;
  PlotTextRec* text =
      NewText(plot_no_, Eqn, OrientationType::Horizontal, 0,
              Int16GroupAt(f.AxisFontNo, kSideLeft),
              size, 0, 0, /*isOpaque=*/true);
  if (text == nullptr) return;
  // Right and bottom stay marked as unmeasured, which makes TextBoxOf guess this text's size until
  // a real one is known.
  SetSmallRect(text->theRect, x, y, kUnmeasuredExtent, kUnmeasuredExtent);
  text->myCopyRect = text->theRect;
  // Ties the equation to the new line by its 1-based number in the plot.
  text->LegendPlotNo = line_no;
}

}  // namespace kyv

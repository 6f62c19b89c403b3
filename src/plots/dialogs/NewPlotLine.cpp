// NewPlotLine.cpp - a plot line from two table columns, and its axis
// titles. The line and its titles are built aside and joined to the plot
// only when nothing can fail any more, so that a failure leaves the plot
// as it was.
#include "plots/dialogs/NewPlotLine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "core/text/ScreenFontMetrics.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "plots/edit/HotWire.h"
#include "plots/model/MovePlot.h"
#include "plots/model/PlotList.h"
#include "plots/render/DisplayPlot.h"
#include "tables/TableForm.h"
#include "tables/TableWindow.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"
#include "tables/data/TableKinds.h"
#include "units/UnitExpression.h"

namespace kyv {

namespace {

// Message box kinds: OK with an error icon; OK and Cancel with a warning
// icon; Yes and No with a warning icon.
constexpr int kNewPlotLineErrorBox = 0;
constexpr int kNewPlotLineWarningBox = 2;
constexpr int kNewPlotLineYesNoWarning = 6;

// Messages of a line that cannot be built.
constexpr int kErrPlotColumnNotFound = 82;
constexpr int kMsgLogOfNonPositive = 430;
constexpr int kNewPlotLineMsgContinuePlotting = 478;

constexpr std::uint8_t kStringLabels = 4;  // axis style of a string axis
constexpr std::int32_t kBold = 1;           // text style bit
constexpr Real kNoConstValue = -999.0L;
constexpr std::int32_t kNoContourColorVar = -1;
// An upper X title above this line moves the whole plot down to it.
constexpr std::int32_t kTopTitleLimit = 30;     // [px]
constexpr std::int32_t kMinTitleLeft = 5;       // [px]
constexpr std::int32_t kNewPlotLineLabelWidthMargin = 20;  // [px]
constexpr std::int32_t kRightTitleGap = 5;      // [px]
constexpr std::size_t kTitleUnitsChars = 31;

// One axis's column as read: a value per row of the range (kNoValue where
// the cell is empty), and the uncertainties when the line carries them.
struct AxisColumn {
  const TDataLink* link = nullptr;
  std::vector<Real> values;
  std::vector<Real> uncertainty;  // empty without uncertainties
};

// Reads the two columns of a line and keeps the pairs with both values.
class LineBuilder {
 public:
  LineBuilder(NewPlotLineSetup& setup, PlotInfoRec& line,
              const MultiplePlotRec& plot)
      : setup_(setup), line_(line), plot_(plot) {}

  // False after a failure that was shown.
  [[nodiscard]] bool Build();

 private:
  void FindRows();
  [[nodiscard]] bool FindColumn(int axis, AxisColumn& column);
  [[nodiscard]] bool ReadAxis(int axis, AxisColumn& column);
  [[nodiscard]] bool AskMissing(const TDataLink& link, std::int32_t run);
  void MakeStringAxis(int axis);
  Real CellValue(int axis, const TDataLink& link, std::int32_t run) const;
  Real CellUncertainty(const TDataLink& link, std::int32_t run) const;
  void KeepPairs(const AxisColumn& x, const AxisColumn& y);
  [[nodiscard]] bool Fail() {
    setup_.KeepDialogOpen = true;
    return false;
  }

  NewPlotLineSetup& setup_;
  PlotInfoRec& line_;
  const MultiplePlotRec& plot_;
  TableFormRec* form_ = nullptr;
  MultipleTableRec* table_ = nullptr;
  std::int32_t first_ = 1;  // runs read, as the run fields give them
  std::int32_t last_ = 0;
  std::int32_t row_offset_ = 0;  // added to a run to get an Arrays row
  std::int32_t table_rows_ = 0;  // rows of the table, sum row excluded
};

}  // namespace

static MultiplePlotRec* PlotAt(PlotFormRec& form, std::int32_t plot_no) {
  if (plot_no < 1 || plot_no > static_cast<std::int32_t>(form.PlotList.size()))
    return nullptr;
  return form.PlotList[static_cast<std::size_t>(plot_no - 1)].get();
}

static std::string MainVariableName(std::int32_t var_no) {
  const BlockRec* main = G().MainBlock;
  const VariableRec* v = main ? VariableAt(*main, var_no) : nullptr;
  return v ? v->Name : std::string();
}

static bool NewPlotLineIsTableKind(std::int32_t kind) {
  return kind >= kParametricKind && kind <= kIntegralKind;
}

// The current table of the line's kind; a macro reads the template's
// range, the dialog its run fields.
void LineBuilder::FindRows() {
  const std::int32_t kind = line_.TableNo;
  if (NewPlotLineIsTableKind(kind)) {
    form_ = TableForms()[static_cast<std::size_t>(kind)].get();
    if (form_) table_ = CurrentTableOf(*form_);
    std::int32_t columns = 0;
    if (form_ && !MultipleTableRowsCols(*form_, form_->MultipleTableID(),
                                        table_rows_, columns))
      table_rows_ = 0;
  }
  first_ = MacroRuns() ? line_.FirstRun : setup_.SpinFirst;
  last_ = MacroRuns() ? line_.LastRun : setup_.SpinLast;
  row_offset_ = kind == kArraysKind ? setup_.Offset : 0;
}

void ReportPlotColumnNotFound(std::int32_t kind, std::int32_t axis_var,
                              const TableFormRec* form) {
  const BlockRec* main = G().MainBlock;
  const bool is_variable = main && axis_var >= 1 && axis_var <= main->NVars;
  const std::string name = is_variable ? MainVariableName(axis_var)
                                       : "AxisVar=" + std::to_string(axis_var);
  const std::string table = NewPlotLineIsTableKind(kind)
                                ? "the " + TableKindName(kind)
                                : "TN=" + std::to_string(kind);
  const std::string named =
      NewPlotLineIsTableKind(kind)
          ? "named " + (form ? form->TableName() : std::string())
          : std::string();
  SetError(kErrPlotColumnNotFound, name, table, named);
  ShowMessageDlg(GetMessageText(kErrPlotColumnNotFound), kNewPlotLineWarningBox,
                 /*sound=*/true);
}

bool LineBuilder::FindColumn(int axis, AxisColumn& column) {
  const std::int32_t kind = line_.TableNo;
  const std::int32_t wanted = line_.AxisVar[axis];
  const bool by_variable = kind == kParametricKind || kind == kIntegralKind;
  if (table_) {
    for (const auto& link : table_->Links) {
      if (link && (by_variable ? link->VarNo : link->Column) == wanted) {
        column.link = link.get();
        break;
      }
    }
  }
  if (!column.link) {
    ReportPlotColumnNotFound(kind, wanted, form_);
    return false;
  }
  line_.PlotTableID = form_->MultipleTableID();
  line_.MTRDataPtr = PlotTableRef{kind, form_->MultipleTableID()};
  return true;
}

// A string axis counts runs, its limits half a run outside the line's
// range (an overlay keeps the first line's limits).
void LineBuilder::MakeStringAxis(int axis) {
  line_.LogLinear[axis] = 0;
  line_.Style[axis] = kStringLabels;
  line_.MinV[axis] = line_.FirstRun - 0.5L;
  line_.MaxV[axis] = line_.LastRun + 0.5L;
  if (!plot_.PlotInfoList.empty()) {
    line_.MinV[axis] = plot_.PlotInfoList.front()->MinV[axis];
    line_.MaxV[axis] = plot_.PlotInfoList.front()->MaxV[axis];
  }
  line_.MinorTicks[axis] = 0;
  line_.Interval[axis] = 1.0L;
}

Real LineBuilder::CellValue(int axis, const TDataLink& link,
                            std::int32_t run) const {
  const std::int64_t row = std::int64_t{run} + row_offset_;
  if (row < 1 || row > table_rows_ ||
      row > static_cast<std::int64_t>(link.Data.size()))
    return kNoValue;
  const Real v = link.Data[static_cast<std::size_t>(row - 1)];
  // An empty cell stays empty, whatever the units.
  if (!line_.doAltUnits[axis] || v == kNoValue) return v;
  return ConvertToAltUnits(line_.TableNo, link, v);
}

// A Parametric cell's uncertainty, 0 where the column or cell has none.
Real LineBuilder::CellUncertainty(const TDataLink& link,
                                  std::int32_t run) const {
  if (line_.TableNo != kParametricKind || link.UncertaintyPos < 0 || run < 1 ||
      run > table_rows_)
    return 0.0L;
  const auto i = static_cast<std::size_t>(run - 1);
  if (i >= link.UncertData.size()) return 0.0L;
  const Real u = link.UncertData[i];
  return u == kNoValue ? 0.0L : u;
}

// The column's name as the missing-data question gives it.
std::string PlotQuestionColumnName(std::int32_t kind, const TDataLink& link) {
  if (kind == kParametricKind) return MainVariableName(link.VarNo);
  if (kind == kIntegralKind) return {};
  return ColumnTitleName(&link);
}

// False after No; Yes asks no more while the caller lives.
bool LineBuilder::AskMissing(const TDataLink& link, std::int32_t run) {
  const std::string arg = std::to_string(run) + " for " +
                          PlotQuestionColumnName(line_.TableNo, link) +
                          GetMessageText(kNewPlotLineMsgContinuePlotting);
  const int answer =
      ShowMessageDlg(MessageWithArgs(kErrMissingRowData, arg, ""),
                     kNewPlotLineYesNoWarning, /*sound=*/true);
  if (answer == kResultNo) return false;
  if (answer == kResultYes) setup_.doPlotDataWarnings = false;
  return true;
}

bool LineBuilder::ReadAxis(int axis, AxisColumn& column) {
  if (!FindColumn(axis, column)) return false;
  const TDataLink& link = *column.link;
  setup_.StringDataLink[static_cast<std::size_t>(axis)] =
      link.isStrVar ? &link : nullptr;
  if (link.isStrVar) MakeStringAxis(axis);
  const bool log_axis = line_.LogLinear[axis] != 0 && !setup_.PolarPlot;
  const bool with_uncertainty = line_.DoUncertainty[axis];
  bool asked = false;
  for (std::int64_t r = first_; r <= last_; ++r) {
    const auto run = static_cast<std::int32_t>(r);
    // A string column's points take their run numbers.
    const Real v = link.isStrVar
                       ? static_cast<Real>(line_.FirstRun + (r - first_))
                       : CellValue(axis, link, run);
    if (v == kNoValue && !asked && setup_.doPlotDataWarnings && !MacroRuns()) {
      if (!AskMissing(link, run)) return Fail();
      asked = true;
    }
    if (log_axis && v <= 0) {
      ShowMessageDlg(MessageWithArgs(kMsgLogOfNonPositive, std::to_string(run)),
                     kNewPlotLineErrorBox, /*sound=*/true);
      return Fail();
    }
    column.values.push_back(v);
    if (with_uncertainty)
      column.uncertainty.push_back(v == kNoValue ? 0.0L
                                                 : CellUncertainty(link, run));
  }
  return true;
}

// One pass: the pairs with both values, in row order.
void LineBuilder::KeepPairs(const AxisColumn& x, const AxisColumn& y) {
  const std::size_t rows = x.values.size();
  for (int axis = 1; axis <= 2; ++axis) {
    line_.XYData[axis].clear();
    line_.XYData[axis].reserve(rows);
    line_.Uncertainty[axis].clear();
  }
  const bool indices = setup_.ShowArrayIndices;
  const TableFormRec* arrays = TableForms()[kArraysKind].get();
  const std::int32_t smallest_index = arrays ? arrays->ArraysFirstIndex : 1;
  for (std::size_t k = 0; k < rows; ++k) {
    if (x.values[k] == kNoValue || y.values[k] == kNoValue) continue;
    line_.XYData[1].push_back(x.values[k]);
    line_.XYData[2].push_back(y.values[k]);
    if (!x.uncertainty.empty())
      line_.Uncertainty[1].push_back(x.uncertainty[k]);
    if (!y.uncertainty.empty())
      line_.Uncertainty[2].push_back(y.uncertainty[k]);
    const auto run = first_ + static_cast<std::int32_t>(k);
    if (indices)
      setup_.PointID.push_back(smallest_index + run + row_offset_ - 1);
  }
  line_.NPts = static_cast<std::int32_t>(line_.XYData[1].size());
}

bool LineBuilder::Build() {
  FindRows();
  AxisColumn x, y;
  const auto rows =
      static_cast<std::size_t>(std::max<std::int64_t>(
          std::int64_t{last_} - first_ + 1, 0));
  for (AxisColumn* c : {&x, &y}) {
    c->values.reserve(rows);
    if (line_.DoUncertainty[c == &x ? 1 : 2]) c->uncertainty.reserve(rows);
  }
  if (!ReadAxis(1, x) || !ReadAxis(2, y)) return false;
  KeepPairs(x, y);
  if (line_.NPts > 0) return true;
  ShowMessageDlg(GetMessageText(kMsgNoData), kNewPlotLineErrorBox,
                 /*sound=*/true);
  return Fail();
}

// The template with the fields every new line takes.
static void StartLine(PlotInfoRec& line, const NewPlotLineSetup& setup,
                      const MultiplePlotRec& plot) {
  line = setup.aPlotInfo;
  for (int axis = 1; axis <= 2; ++axis) {
    line.XYData[axis].clear();
    line.Uncertainty[axis].clear();
    line.MUncertainty[axis].clear();
  }
  line.NPts = 0;
  line.PlotType = setup.PolarPlot ? PlotTypeInd::PolarPlot : PlotTypeInd::Both;
  line.PlotTableID = 0;
  line.ContourVarAxisName.clear();
  line.ContourColorVarName.clear();
  line.XtraString.clear();
  line.ContourColorVarNo = kNoContourColorVar;
  line.AnimateOrder =
      plot.PlotInfoList.empty() ? 1 : plot.PlotInfoList.back()->AnimateOrder + 1;
  if (plot.PlotInfoList.empty()) line.PlotNo = 1;
  line.PlotAllRowsinTable = true;
  line.IdenticalUpperandLowerUncertainty = true;
  line.BarOffset = 0;
  line.BarPlotNo = 0;
  line.ExtraB.fill(0);
  line.ConstValue = kNoConstValue;
  line.ErrorBarButtonNo.fill(0);
  line.ErrorBarTableNo.fill(0);
  line.ErrorBarColumnNo.fill(0);
  line.ErrorBarTableIDNo.fill(0);
}

// What joining the line changes besides the chain: the frame and the
// titles, with the settings a new second scale copies.
struct TitlePlan {
  Rect32 rect;
  std::unique_ptr<PlotTextRec> x_title;
  std::unique_ptr<PlotTextRec> y_title;
  bool new_x2 = false;  // the upper X scale takes the lower one's settings
  bool new_y2 = false;  // the right Y scale takes the left one's
};

static bool AnyLineOn(const MultiplePlotRec& plot,
                      std::int32_t PlotInfoRec::*scale) {
  return std::any_of(plot.PlotInfoList.begin(), plot.PlotInfoList.end(),
                     [scale](const auto& l) { return (*l).*scale == 2; });
}

static Rect32 PlotFrame(const MultiplePlotRec& plot, std::int32_t tabs) {
  if (!plot.PlotInfoList.empty())
    return SmallRectToRect(plot.PlotWInfo.PlotClipRect);
  const FormatInfoRec& f = SettingsState().FormatInfo;
  return {f.PlotLeft, f.PlotTop + tabs, f.PlotLeft + f.PlotWidth,
          f.PlotTop + f.PlotHeight + tabs};
}

// The axis name and units of `axis` as title text parts.
static std::pair<std::string, std::string> TitleParts(const PlotInfoRec& line,
                                                      int axis) {
  std::string name = MarkSymbolInfinity(FixedVarName(line.AxisName[axis]));
  const std::string& units = line.AxisUnits[axis];
  std::string bracketed;
  if (!units.empty()) {
    bracketed.assign(1, '[');
    bracketed.append(CutText(units, kTitleUnitsChars)).append(1, ']');
  }
  return {std::move(name), TitleUnitsCodes(bracketed)};
}

// Width of a Y limit as its label shows it, with a margin.
static std::int32_t TitleLabelWidth(const PlotInfoRec& line, Real x,
                                    const ScreenFontMetrics& metrics) {
  const std::uint8_t style = line.Style[2];
  const DecStyle s = style == 1   ? DecStyle::FixedDecimal
                     : style == 3 ? DecStyle::Auto
                                  : DecStyle::FloatDecimal;
  const std::string text = FormatValue({s, line.PlotDigits[2]}, x);
  return static_cast<std::int32_t>(text.size()) * metrics.AvgCharWidth() +
         kNewPlotLineLabelWidthMargin;
}

// Pixels between the lower scale's numbers and the x title.
constexpr std::int32_t kTitleClearance = 3;

// A bold title in the preferences' font of `side`, a quarter larger.
static std::unique_ptr<PlotTextRec> TitleText(const std::string& text,
                                              OrientationType orientation,
                                              std::size_t side) {
  const FormatInfoRec& f = SettingsState().FormatInfo;
  return NewPlotText(text, orientation, 0, Int16GroupAt(f.AxisFontNo, side),
                     Int16GroupAt(f.AxisSizeNo, side) * 5 / 4, kBold, 0,
                     /*isOpaque=*/false);
}

static std::unique_ptr<PlotTextRec> MakeXTitle(
    const PlotInfoRec& line, const Rect32& rect,
    const ScreenFontMetrics& metrics) {
  const auto [name, units] = TitleParts(line, 1);
  auto t = TitleText(name + "  \\" + units, OrientationType::Horizontal,
                     kSideBottom);
  const std::int32_t h = metrics.LineHeight();
  const bool upper = line.XScale == 2;
  // Below the scale's numbers, whose bottom stands 8/7 of 1.2 text heights
  // under the frame (6/5 of a screen line put the title over 18-pixel
  // numbers).
  const std::int32_t size =
      Int16GroupAt(SettingsState().FormatInfo.AxisSizeNo, kSideBottom);
  const std::int32_t numbers_bottom =
      (size * 5 / 4) * 12 / 10 * 8 / 7 + kTitleClearance;
  const std::int32_t top = upper ? rect.Top - (18 * h) / 5
                                 : rect.Bottom + std::max((6 * h) / 5,
                                                          numbers_bottom);
  const std::int32_t left =
      (rect.Left + rect.Right + 1) / 2 - VarNameWidth(t->theText, metrics) / 2;
  SetSmallRect(t->theRect, left, top, kUnmeasuredExtent, kUnmeasuredExtent);
  t->IsAxisTitle = upper ? 4 : 1;
  return t;
}

static std::unique_ptr<PlotTextRec> MakeYTitle(
    const PlotInfoRec& line, const Rect32& rect, bool polar,
    const ScreenFontMetrics& metrics) {
  const auto [name, units] = TitleParts(line, 2);
  auto t = TitleText(name + "  " + units, OrientationType::Vertical, kSideLeft);
  t->isPolarLabel = polar;
  const std::int32_t h = metrics.LineHeight();
  const std::int32_t w = std::max(TitleLabelWidth(line, line.MaxV[2], metrics),
                                   TitleLabelWidth(line, line.MinV[2], metrics));
  const bool right = line.YScale == 2;
  std::int32_t left =
      right ? rect.Right + w - kRightTitleGap
            : rect.Left - w - static_cast<std::int32_t>(std::lround(1.5 * h));
  left = std::max(left, kMinTitleLeft);
  const std::int32_t top =
      (rect.Top + rect.Bottom) / 2 - VarNameWidth(t->theText, metrics) / 2;
  SetSmallRect(t->theRect, left, top, kUnmeasuredExtent, kUnmeasuredExtent);
  t->IsAxisTitle = right ? 3 : 2;
  return t;
}

static TitlePlan PlanTitles(const PlotFormRec& form,
                            const MultiplePlotRec& plot,
                            const PlotInfoRec& line, bool polar,
                            const ScreenFontMetrics& metrics) {
  TitlePlan plan;
  plan.rect = PlotFrame(plot, form.TabRowHeight);
  const bool first = line.PlotNo == 1;
  const bool x2_new = line.XScale == 2 && !AnyLineOn(plot, &PlotInfoRec::XScale);
  const bool y2_new = line.YScale == 2 && !AnyLineOn(plot, &PlotInfoRec::YScale);
  if (!polar && (first || x2_new)) {
    plan.x_title = MakeXTitle(line, plan.rect, metrics);
    plan.new_x2 = line.XScale == 2;
  }
  if (first || y2_new) {
    plan.y_title = MakeYTitle(line, plan.rect, polar, metrics);
    plan.new_y2 = line.YScale == 2;
  }
  return plan;
}

// The copies of plot `plot_no`'s settings: the record's, and the working
// copy's while it holds the plot.
static std::vector<PlotWInfoRec*> SettingsCopies(PlotFormRec& form,
                                                 std::int32_t plot_no,
                                                 MultiplePlotRec& plot) {
  std::vector<PlotWInfoRec*> copies{&plot.PlotWInfo};
  if (form.CurrentPlot == plot_no) copies.push_back(&form.Shown.PlotWInfo);
  return copies;
}

static void CopySideLook(PlotWInfoRec& w, std::size_t to, std::size_t from) {
  w.AxisColorNo[to] = w.AxisColorNo[from];
  w.AxisStyleNo[to] = w.AxisStyleNo[from];
  w.AxisFontNo[to] = w.AxisFontNo[from];
  w.AxisSizeNo[to] = w.AxisSizeNo[from];
}

// Joins the built line and its titles to the plot; nothing here fails.
static void JoinLine(PlotFormRec& form, std::int32_t plot_no,
                     MultiplePlotRec& plot,
                     std::unique_ptr<PlotInfoRec> line, TitlePlan plan,
                     NewPlotLineSetup& setup) {
  const bool upper_title = plan.x_title && plan.x_title->IsAxisTitle == 4;
  const std::int32_t title_top =
      plan.x_title ? plan.x_title->theRect.Top : kTopTitleLimit;
  setup.PlotInfoPtr = line.get();
  plot.PlotInfoList.push_back(std::move(line));
  for (PlotWInfoRec* w : SettingsCopies(form, plot_no, plot)) {
    w->PlotClipRect = RectToSmallRect(plan.rect);
    if (plan.new_x2) CopySideLook(*w, kSideTop, kSideBottom);
    if (plan.new_y2) CopySideLook(*w, kSideRight, kSideLeft);
  }
  plot.H0 = plan.rect.Left;
  plot.VMax = plan.rect.Top;
  plot.HMax = plan.rect.Right;
  plot.V0 = plan.rect.Bottom;
  if (form.CurrentPlot == plot_no) {
    form.Shown.H0 = plan.rect.Left;
    form.Shown.VMax = plan.rect.Top;
    form.Shown.HMax = plan.rect.Right;
    form.Shown.V0 = plan.rect.Bottom;
  }
  if (plan.x_title) {
    setup.XAxisTextPtr = plan.x_title.get();
    plot.PlotTextList.push_back(std::move(plan.x_title));
  }
  if (plan.y_title) plot.PlotTextList.push_back(std::move(plan.y_title));
  if (upper_title && title_top < kTopTitleLimit) {
    MovePlot(form, plot_no, 0, kTopTitleLimit - title_top);
    StoreShownPlot(form, plot_no);
  }
}

bool NewPlotLine(PlotFormRec& form, std::int32_t plot_no,
                 NewPlotLineSetup& setup, const ScreenFontMetrics& metrics) {
  setup.PlotInfoPtr = nullptr;
  setup.XAxisTextPtr = nullptr;
  setup.KeepDialogOpen = false;
  setup.StringDataLink = {};
  setup.PointID.clear();
  MultiplePlotRec* plot = PlotAt(form, plot_no);
  assert(plot && "NewPlotLine needs an existing plot");
  if (!plot) return false;
  try {
    auto line = std::make_unique<PlotInfoRec>();
    StartLine(*line, setup, *plot);
    LineBuilder builder(setup, *line, *plot);
    if (!builder.Build()) return false;
    TitlePlan plan = PlanTitles(form, *plot, *line, setup.PolarPlot, metrics);
    plot->PlotInfoList.reserve(plot->PlotInfoList.size() + 1);
    plot->PlotTextList.reserve(plot->PlotTextList.size() + 2);
    JoinLine(form, plot_no, *plot, std::move(line), std::move(plan), setup);
  } catch (const std::bad_alloc&) {
    setup.PointID.clear();
    SetError(kErrNotEnoughMemory);
    ShowMessageDlg(
        MessageWithArgs(kMsgOutOfMemoryNumber, std::to_string(ErrorNumber())),
        kNewPlotLineWarningBox, /*sound=*/true);
    return false;
  }
  return true;
}

std::string FixedVarName(std::string_view S) {
  std::string name(S);
  if (!SettingsState().FormatInfo.ShowSubscripts) return name;
  bool is_greek = false;
  FormatVarNameStr(name, is_greek);
  if (is_greek) name = "\\s" + name + "\\";
  const std::size_t at = name.find(kDrawAfterDelta);
  if (at != std::string::npos) name.replace(at, kDrawAfterDelta.size(), "\\n");
  return name;
}

std::string TitleUnitsCodes(std::string_view s) {
  constexpr std::string_view kCodeEnds = " */^-[]";
  std::string out;
  bool in_code = false;
  for (const char c : s) {
    if (in_code && kCodeEnds.find(c) != std::string_view::npos) {
      out += '\\';
      in_code = false;
    }
    if (c == '^' || c == '_') {
      out += c == '^' ? "\\u" : "\\d";
      in_code = true;
      continue;
    }
    out += c;
  }
  return out;
}

std::string MarkSymbolInfinity(std::string_view s) {
  std::string out(s);
  const char mark[] = {'_', kSymbolInfinity, '\0'};
  const std::size_t at = out.find(mark);
  if (at != std::string::npos) out.insert(at + 1, "\\s");
  return out;
}

}  // namespace kyv

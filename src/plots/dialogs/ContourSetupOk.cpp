// ContourSetupOk.cpp - OK of the X-Y-Z set-up: the rows, block and fields
// checked, the line template filled, the statement recorded, the samples
// read from the table (a 2-D block spread over the axis limits, or three
// or four columns), thinned and gridded, and the plot built as contour
// lines, colour bands or a 3-D record with the texts naming its axes. The
// line, its texts and a new plot's tab are joined only once everything
// succeeded, so a failure leaves every plot as it was.
#include "core/document/DocumentStatus.h"
#include "plots/dialogs/ContourSetup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/DrawingGeometry.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "core/text/ScreenFontMetrics.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "plots/dialogs/NewPlotLine.h"
#include "plots/model/PlotDialogSteps.h"
#include "plots/model/PlotList.h"
#include "plots/render/DisplayPlot.h"
#include "plots/xyz/ContourTracing.h"
#include "plots/xyz/XYZRecordWriter.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"

namespace kyv {

namespace {

constexpr int kContourSetupOkErrorBox = 0;
constexpr int kWarningBox = 2;
constexpr int kIntervalBox = 4;
constexpr int kContourSetupOkYesNoWarning = 6;
// Message numbers are handed to GetMessageText or MessageWithArgs, which supply the wording.
constexpr int kMsgNotEnoughData = 433;
constexpr int kMsgIntervalTooSmall = 436;
constexpr int kContourSetupOkMsgContinuePlotting = 478;
constexpr std::size_t kNameChars = 30;
constexpr std::size_t kCaptionChars = 80;
constexpr std::size_t kArgChars = 120;
// Marks ContourAxisVar[3] and [4] for a 2-D block, whose Z values come from a range of columns
// instead of one variable.
constexpr std::int32_t kBlockVar = -99;
constexpr std::int32_t kContourSetupOkDefaultMajorTicks = 5;
constexpr std::int32_t kMinLineLeft = 5;
constexpr std::int32_t kTitleStyle = 1;  // bold
// Where a 3-D plot's legend lines start [px].
constexpr std::int32_t k3DLegendLeft = 10;
constexpr std::int32_t k3DLegendTop = 25;
constexpr std::int32_t kLabelWidthMargin = 20;
// The last row when TN is 0, where TableRows finds no count to clip against.
constexpr std::int32_t kRowsWithoutTable = 100;

// Everything Build makes is held here, owned apart from any plot. Run empties it when building
// fails, and Join moves its contents into the plot when it succeeds.
struct Built {
  std::vector<std::unique_ptr<PlotInfoRec>> lines;
  // Runs parallel to `lines` for traced contours and stays empty for bands and 3-D plots. Join
  // compares the two sizes before it labels, so an entry must be added to both or to neither.
  std::vector<Real> levels;  // of each contour line
  std::vector<std::unique_ptr<PlotTextRec>> texts;
};

// The X and Y limits of `line` into a thinning, gridding or point range.
template <class Limits>
void SetAxisLimits(const PlotInfoRec& line, Limits& r) {
  // The limits are copied as they stand at the call. After Log3DAxes those of a logarithmic 3-D
  // axis are exponents, matching the samples, so a caller must not run before that step.
  r.XMin = line.MinV[1];
  r.XMax = line.MaxV[1];
  r.YMin = line.MinV[2];
  r.YMax = line.MaxV[2];
}

// A field as the refusal message names it.
std::string_view ContourFieldName(ContourField field) {
  switch (field) {
    case ContourField::None: return {};
    case ContourField::SpinFirst:
    case ContourField::FirstRow2D: return "The first row";
    case ContourField::SpinLast:
    case ContourField::LastRow2D: return "The last row";
    case ContourField::FirstCol2D: return "The first column";
    case ContourField::LastCol2D: return "The last column";
    case ContourField::MinXV: return "The X-axis minimum";
    case ContourField::MaxXV: return "The X-axis maximum";
    case ContourField::MinYV: return "The Y-axis minimum";
    case ContourField::MaxYV: return "The Y-axis maximum";
    case ContourField::MinZV: return "The lowest contour value";
    case ContourField::MaxZV: return "The highest contour value";
    case ContourField::IntervalVZ: return "The contour interval";
  }
  return {};
}

// One object serves one press of OK. Run drives it: Ranges, Template, Fields, Ticks and Record
// settle the request, Build makes samples, texts, grid and lines, and Join and Finish change the
// plot. The steps talk through line_, m_.Samples, rect_ and built_ and not through arguments, so
// their order matters.
class ContourOk {
 public:
  ContourOk(TContourSetup& m, const ContourOkContext& ctx)
      : m_(m), ctx_(ctx), line_(m.aPlotInfo) {}
  bool Run();

 private:
  // Takes back the OK result that Run sets at its start and returns false, so that a step can end
  // with `return Fail()`.
  bool Fail() {
    m_.ModalResult = kResultNone;
    return false;
  }
  // Refuses `field`, telling why by message `message`.
  bool Reject(ContourField field, int message, std::string_view arg2 = {},
              std::string_view arg3 = {}) {
    return RefuseDialogField(m_, field, ContourFieldName(field), message, arg2,
                             arg3);
  }
  // A limit ReadEditValue refused (and sounded): not a number, or a
  // maximum not above `min_text`.
  bool Refused(ContourField field, std::string_view text,
               std::string_view min_text = {}) {
    // The text is parsed a second time just to choose the wording: if it reads as a number, the
    // fault must be its size against the minimum, otherwise it is no number at all.
    std::int32_t error_pos = 0;
    (void)ParseNumberText(text.empty() ? " " : text, error_pos);
    const bool number = error_pos == 0;
    return RefuseDialogField(
        m_, field, ContourFieldName(field),
        number ? kMsgFieldNotAboveMinimum : kMsgFieldNotANumber, min_text, {},
        /*sound=*/false);
  }
  TableFormRec* Form() const { return SetupTableForm(m_.TN); }
  // Looked up afresh at each call and null when the table form is gone, so callers test the
  // result.
  MultipleTableRec* Table() const {
    TableFormRec* f = Form();
    return f ? CurrentTableOf(*f) : nullptr;
  }
  std::int32_t TableRows() const;
  bool Ranges();
  void Template();
  std::int32_t ListVar(const SetupList& list, std::int32_t index) const;
  std::string VarName(const SetupList& list, std::int32_t index) const;
  std::string VarUnits(std::int32_t var) const;
  bool Fields();
  bool Levels();
  void Ticks();
  void Record();
  bool Build();
  bool ReadSamples();
  bool ReadBlock();
  bool ReadColumns();
  bool AskMissing(const TDataLink& link, std::int32_t row);
  void Log3DAxes();
  bool Thin();
  void PlaceTexts();
  std::unique_ptr<PlotTextRec> Text(const std::string& s, bool vertical,
                                    std::size_t side, std::int32_t style) const;
  std::int32_t AxisNumberWidth(Real x) const;
  bool Grid(XYZGrid& grid);
  bool MakeLines(const XYZGrid& grid);
  void Join();
  void Finish();
  MultiplePlotRec& Plot() { return *plot_; }

  TContourSetup& m_;
  const ContourOkContext& ctx_;
  // A reference, so the template in the dialog is written directly. A refused OK leaves in it
  // whatever Template and Fields had already set.
  PlotInfoRec& line_;  // the template, aPlotInfo
  // Points at the plot owned by form.PlotList. Run sets it before Build, and Plot() dereferences
  // it without a test.
  MultiplePlotRec* plot_ = nullptr;
  // Counts from 1, so the list position and tab index are plot_no_ - 1.
  std::int32_t plot_no_ = 0;
  bool new_plot_ = false;
  // Set once the missing-data question has been answered, or at the first gap in a macro run, so
  // one reading asks at most once. ReadSamples resets it.
  bool warned_ = false;
  bool points_ = false, surface_ = false, banded_ = false;
  // The plot frame in pixels. Build fills it before PlaceTexts, which measures every 2-D position
  // from it.
  Rect32 rect_{};
  PlotInfoRec line_built_;  // the template as the samples left it
  Built built_;
};

// The rows of the current table, as the dialog's row fields offer them.
std::int32_t ContourOk::TableRows() const {
  const MultipleTableRec* table = Table();
  return table ? table->NR : 0;
}

// Turns the row and column fields into FirstRun, LastRun, FirstCol and LastCol. Table rows count
// from 1, while the Arrays table may show another first index. Offset bridges the two: table row =
// Offset + shown row.
bool ContourOk::Ranges() {
  const TableFormRec* form = Form();
  // With a first index of 0 the Offset is 1, so shown row 0 is table row 1. With a first index of
  // 1 it is 0 and the numbers agree.
  m_.Offset = m_.TN == kArraysKind && form ? 1 - form->ArraysFirstIndex : 0;
  const std::int32_t rows = TableRows();
  if (m_.is2D) {
    const MultipleTableRec* table = Table();
    const auto columns =
        table ? static_cast<std::int32_t>(table->Links.size()) : 0;
    std::int32_t first = 0, last = 0;
    if (!ShortStrToInt(m_.FirstCol2D.Text, first))
      return Reject(ContourField::FirstCol2D, kMsgFieldNotANumber);
    if (!ShortStrToInt(m_.LastCol2D.Text, last))
      return Reject(ContourField::LastCol2D, kMsgFieldNotANumber);
    // Column limits are mended before they are refused. With 8 columns, entries 0 and 20 become 1
    // and 8, and entries 3 and 2 become 3 and 8. A refusal follows when fewer than two columns
    // remain, as with a first column of 8.
    m_.FirstCol = std::max(first, 1);
    m_.LastCol = last;
    if (m_.LastCol < m_.FirstCol || m_.LastCol > columns) m_.LastCol = columns;
    if (m_.FirstCol >= m_.LastCol)
      return Reject(ContourField::LastCol2D, kMsgFieldNotAfterFirst,
                    std::to_string(m_.FirstCol));
  }
  const ContourField first_field =
      m_.is2D ? ContourField::FirstRow2D : ContourField::SpinFirst;
  const ContourField last_field =
      m_.is2D ? ContourField::LastRow2D : ContourField::SpinLast;
  // The spin values serve the column layouts. For a 2-D block they are overwritten by the numbers
  // read from its own two text fields.
  std::int32_t f = m_.SpinFirst.Value;
  std::int32_t l = m_.SpinLast.Value;
  if (m_.is2D && !ShortStrToInt(m_.FirstRow2D.Text, f))
    return Reject(first_field, kMsgFieldNotANumber);
  if (m_.is2D && !ShortStrToInt(m_.LastRow2D.Text, l))
    return Reject(last_field, kMsgFieldNotANumber);
  // The bounds in the message are converted back to shown rows: 10 rows with Offset 1 are reported
  // as 0 to 9. A missing table counts 0 rows, so any first row is refused here.
  if (m_.TN != 0 && (m_.Offset + f < 1 || m_.Offset + f > rows))
    return Reject(first_field, kMsgFieldRowOutside,
                  std::to_string(1 - m_.Offset),
                  std::to_string(rows - m_.Offset));
  line_.FirstRun = m_.Offset + f;
  // Compared before the last row is clipped, so a reversed range is refused as typed.
  if (line_.FirstRun - m_.Offset > l)
    return Reject(last_field, kMsgFieldNotAfterFirst, std::to_string(f));
  // A last row past the end is pulled back to the end without a message. With no table the fixed
  // count replaces whatever was entered.
  l = m_.TN == 0 ? kRowsWithoutTable : std::min(l, rows - m_.Offset);
  line_.LastRun = m_.Offset + l;
  // Tested again after clipping, since at least two rows are needed: rows 10 to 12 of a 10-row
  // table shrink to 10 to 10 and are refused.
  if (line_.LastRun <= line_.FirstRun)
    return Reject(last_field, kMsgFieldNotAfterFirst, std::to_string(f));
  return true;
}

// The variable (Parametric) or column number of list entry `index`. A
// Parametric entry names its variable, which stays known when its column
// went while the dialog was open.
std::int32_t ContourOk::ListVar(const SetupList& list,
                                std::int32_t index) const {
  if (m_.TN == kParametricKind) {
    const std::string name = VarName(list, index);
    if (!name.empty() && G().MainBlock != nullptr) {
      // The lookup may change the error number, so the earlier one is put back whether or not the
      // name was found.
      const std::int32_t held = ErrorNumber();
      const std::int32_t n = GetVarNo(*G().MainBlock, name);
      SetErrorNumber(held);
      if (n > 0) return n;
    }
    const MultipleTableRec* table = Table();
    // The name gave no variable, so the entry's position among the table's columns decides. An
    // index of -1 (nothing chosen) falls through to 0.
    if (table && index >= 0 &&
        index < static_cast<std::int32_t>(table->Links.size()))
      return table->Links[static_cast<std::size_t>(index)]->VarNo;
    return 0;
  }
  // Other tables list their columns in order, so entry 0 is column 1 and an empty choice (-1)
  // becomes 0.
  return index + 1;
}

std::string ContourOk::VarName(const SetupList& list,
                               std::int32_t index) const {
  // An empty name is the answer for no selection, and ListVar relies on it to skip its lookup by
  // name.
  if (index < 0 || index >= static_cast<std::int32_t>(list.Items.size()))
    return {};
  return CutText(list.Items[static_cast<std::size_t>(index)].Text, kNameChars);
}

// The units of a Parametric column's variable, as the 3-D legend shows
// them ("  [units]"); nothing for the other tables.
std::string ContourOk::VarUnits(std::int32_t var) const {
  if (m_.TN != kParametricKind || G().MainBlock == nullptr) return {};
  const VariableRec* v = VariableAt(*G().MainBlock, var);
  if (v == nullptr || v->Units.empty()) return {};
  return "  [" + v->Units + "]";
}

// Resets the fields that an earlier plot may have left in the template, then fills them from the
// dialog. It runs before Fields, Ticks and PlaceTexts, which overwrite some of these values.
void ContourOk::Template() {
  line_.TableNo = m_.TN;
  line_.MTRDataPtr = PlotTableRef{};
  line_.PlotTableID = 0;
  line_.DoSpline = 0;
  line_.YScale = 1;
  line_.HotWire = false;
  line_.LineNo = 1;
  line_.SymbolNo = 0;
  line_.SymbolShowEvery = 1;
  line_.ColorNo = 0;
  line_.ContourVarAxisName.clear();
  line_.ContourColorVarName.clear();
  line_.AxisUnits[1].clear();
  line_.AxisUnits[2].clear();
  line_.XtraString.clear();
  line_.ContourColorVarNo = -1;
  line_.AnimateOrder = 0;
  line_.IdenticalUpperandLowerUncertainty = true;
  line_.PlotAllRowsinTable = true;
  auto& var = m_.ContourAxisVar;
  var[1] = ListVar(m_.XColumnList, m_.XColumnList.ItemIndex);
  line_.AxisName[1] = VarName(m_.XColumnList, m_.XColumnList.ItemIndex);
  var[2] = ListVar(m_.YColumnList, m_.YColumnList.ItemIndex);
  line_.AxisName[2] = VarName(m_.YColumnList, m_.YColumnList.ItemIndex);
  if (!m_.is2D) {
    var[3] = ListVar(m_.ZColumnList, m_.ZColumnList.ItemIndex);
    line_.ContourVarAxisName =
        VarName(m_.ZColumnList, m_.ZColumnList.ItemIndex);
  } else {
    // Both get the same marker, so MakeLines finds no separate colour variable and colours a 2-D
    // block's surface by Z.
    var[3] = var[4] = kBlockVar;
  }
  line_.ContourVarNo = var[3];
  if (points_) {
    line_.YScale = 2;
    line_.DoSpline = m_.SplineBox.Checked ? 1 : 0;
    line_.ColorNo = std::max(m_.ColorBox.ItemIndex, 0);
    line_.LineNo = std::max(m_.LineBox.ItemIndex, 0);
    line_.SymbolNo = std::max(m_.SymbolBox.ItemIndex, 0);
    line_.SymbolSize = m_.SizeTrack.Value;
  }
  if (surface_ && !m_.is2D) {
    // With no colour column chosen the Z column takes its place. var[4] then equals var[3], which
    // MakeLines reads as colouring by Z and PlaceTexts as no colour legend.
    if (m_.ZAxisColorItemIndex < 0) m_.ZAxisColorItemIndex = m_.ZColumnList.ItemIndex;
    line_.ContourColorVarNo = var[4];
    var[4] = ListVar(m_.ZColumnList, m_.ZAxisColorItemIndex);
    line_.ContourColorVarName = VarName(m_.ZColumnList, m_.ZAxisColorItemIndex);
  }
  for (std::size_t a = 1; a <= 2; ++a) {
    const SetupAxisControls& c = m_.Axis(static_cast<std::int32_t>(a));
    line_.Style[a] = ContourLetterCode(c.StyleBox);
    std::int32_t digits = 0;
    // Text that is no whole number leaves the digits already in the template.
    if (ShortStrToInt(c.DigitBox, digits)) line_.PlotDigits[a] = digits;
    line_.LogLinear[a] = c.Log ? 1 : 0;
    if (!m_.isUpdate || a == 2) line_.GridLines[a] = c.Grid.Checked;
  }
}

// Reads the limits of both axes, then the contour range and interval, and stops at the first
// refused field. The X and Y limits go to line_, the Z ones to m_.
bool ContourOk::Fields() {
  for (std::size_t a = 1; a <= 2; ++a) {
    const SetupAxisControls& c = m_.Axis(static_cast<std::int32_t>(a));
    const bool log = c.Log;
    const ContourField min_f = a == 1 ? ContourField::MinXV : ContourField::MinYV;
    const ContourField max_f = a == 1 ? ContourField::MaxXV : ContourField::MaxYV;
    Real min = 0.0L, max = 0.0L;
    if (!ReadEditValue(c.MinV.Text, 0, 0.0L, 0.0L, min))
      return Refused(min_f, c.MinV.Text);
    // Log3DAxes later takes log10 of both limits, so zero or a negative number must not get past
    // this point on a logarithmic axis.
    if (log && min <= 0) return Reject(min_f, kMsgFieldNotPositiveOnLog);
    // The 1 asks for a value above `min`, so an accepted pair has a positive span, by which Ticks
    // divides up the axis.
    if (!ReadEditValue(c.MaxV.Text, 1, min, 0.0L, max))
      return Refused(max_f, c.MaxV.Text, TrimSpaces(c.MinV.Text));
    if (log && max <= 0) return Reject(max_f, kMsgFieldNotPositiveOnLog);
    line_.MinV[a] = min;
    line_.MaxV[a] = max;
  }
  if (!ReadEditValue(m_.MinZV.Text, 0, 0.0L, 0.0L, m_.FirstContourV))
    return Refused(ContourField::MinZV, m_.MinZV.Text);
  if (!ReadEditValue(m_.MaxZV.Text, 1, m_.FirstContourV, 0.0L, m_.LastContourV))
    return Refused(ContourField::MaxZV, m_.MaxZV.Text,
                   TrimSpaces(m_.MinZV.Text));
  if (!ReadEditValue(m_.IntervalVZ.Text, 0, 0.0L, 0.0L, m_.IntervalContourV))
    return Refused(ContourField::IntervalVZ, m_.IntervalVZ.Text);
  // Written as a negated test so that a value that is not a number is refused too. Levels divides
  // by this interval.
  if (!(m_.IntervalContourV > 0))
    return Reject(ContourField::IntervalVZ, kMsgFieldNotPositive);
  return Levels();
}

// Caps the number of levels for contour lines and bands. Surfaces and points are not drawn level
// by level, so they pass unchecked.
bool ContourOk::Levels() {
  if (surface_ || points_) return true;
  const std::int32_t limit = banded_ ? kMaxBandLevels : kMaxIsometricLevels;
  const Real span = m_.LastContourV - m_.FirstContourV;
  // Both ends count as levels, hence the 1 added: 0 to 10 in steps of 0.5 gives 20 + 1 = 21.
  // Rounding absorbs a quotient such as 19.9999.
  const Real n = std::round(span / m_.IntervalContourV + 1.0L);
  if (!(n > limit)) return true;
  // The smallest interval that fits: `limit` levels leave limit - 1 gaps. Were the limit 11, a
  // span of 10 would get an interval of 1.
  m_.IntervalContourV = span / static_cast<Real>(limit - 1);
  // A macro goes on with the widened interval, as nobody is there to answer. In the dialog OK is
  // stopped with the new interval in the message. The field's own text is not changed here, and
  // the next OK reads it again.
  if (MacroRuns()) return true;
  ShowMessageDlg(MessageWithArgs(kMsgIntervalTooSmall,
                                 FormatValue({DecStyle::Auto, 4},
                                             m_.IntervalContourV)),
                 kIntervalBox, /*sound=*/true);
  return Fail();
}

// Needs the limits Fields has just stored, and runs before Log3DAxes, so the count is worked out
// on the limits as entered and not on their logarithms.
void ContourOk::Ticks() {
  for (std::size_t a = 1; a <= 2; ++a) {
    const SetupAxisControls& c = m_.Axis(static_cast<std::int32_t>(a));
    std::int32_t error_pos = 0;
    const Real v = ParseNumberText(c.Interval.Text, error_pos);
    const Real span = line_.MaxV[a] - line_.MinV[a];
    // An empty, unreadable, non-positive or oversized interval is not refused. The axis gets 5
    // major ticks and Interval keeps its earlier value.
    if (error_pos != 0 || c.Interval.Text.empty() || !(v > 0) || v > span) {
      line_.MajorTicks[a] = kContourSetupOkDefaultMajorTicks;
    } else {
      // Rounded to the nearest whole count: a span of 10 with interval 2 gives 5, with interval 3
      // gives 3. As v is at most the span, the count is at least 1.
      line_.MajorTicks[a] = static_cast<std::int32_t>(std::lround(span / v));
      line_.Interval[a] = v;
    }
    line_.MinorTicks[a] = 1;
    line_.Ticksat239[a] = false;
    line_.ZeroLine[a] = 0;
  }
  line_.YScale = points_ ? 2 : 1;
  line_.XScale = 1;
  line_.ErrorBarButtonNo = {};
  line_.MUncertainty[1].clear();
  line_.MUncertainty[2].clear();
  line_.ErrorBarTableNo = {};
  line_.ErrorBarColumnNo = {};
  line_.ErrorBarTableIDNo = {};
  line_.BarOffset = 0;
  line_.BarPlotNo = 0;
  line_.doAltUnits = {};
  line_.ExtraB = {};
}

// Runs after the entries are accepted and before anything is built, so the statement carries an
// interval that Levels may have widened. Without a recorder installed nothing happens.
void ContourOk::Record() {
  const auto& record = WindowLinks().MacroMemoAdd;
  if (!record) return;
  const MultipleTableRec* table = Table();
  record(ContourMacroStatement(m_, table ? table->Name : std::string()));
}

// --- the samples ---

// Message 433, left as error 100 with its text.
static bool NotEnoughData() {
  const std::string text = GetMessageText(kMsgNotEnoughData);
  ShowMessageDlg(text, kContourSetupOkErrorBox, /*sound=*/true);
  // The free-text error carries the wording itself, so the text is stored beside the number.
  SetError(kErrFreeText);
  ErrorState().ErrorText = text;
  return false;
}

// Returns true to go on without the value and false to give up the plot. `row` is a table row and
// is turned back into the shown number for the question.
bool ContourOk::AskMissing(const TDataLink& link, std::int32_t row) {
  // A macro run is not interrupted: the gap is accepted silently, and so are those after it.
  if (MacroRuns()) warned_ = true;
  if (warned_ || !m_.doPlotDataWarnings) return true;
  const std::string name = PlotQuestionColumnName(m_.TN, link);
  const std::string arg =
      CutText(std::to_string(row - m_.Offset) + " for " + name +
                  GetMessageText(kContourSetupOkMsgContinuePlotting),
              kArgChars);
  const int answer =
      ShowMessageDlg(MessageWithArgs(kErrMissingRowData, arg, ""),
                     kContourSetupOkYesNoWarning, true);
  if (answer == kResultNo) {
    ShowMessageDlg(name, kContourSetupOkErrorBox, /*sound=*/true);
    return false;
  }
  // Any answer other than No silences the question for the rest of this reading. Yes also switches
  // the warnings off in the dialog, so later presses of OK do not ask either.
  warned_ = true;
  if (answer == kResultYes) m_.doPlotDataWarnings = false;
  return true;
}

// Reads a block in which each cell is one sample: its value is Z, its column gives X and its row
// gives Y. The cells are taken column by column.
bool ContourOk::ReadBlock() {
  MultipleTableRec* table = Table();
  if (table == nullptr) return false;
  XYZSamples& s = m_.Samples;
  // Multiplied in 64 bits so that a large block cannot overflow. Columns 2 to 6 with rows 1 to 10
  // give 5 * 10 = 50 cells, with empty ones counted too.
  const std::int64_t n = std::int64_t{m_.LastCol - m_.FirstCol + 1} *
                         (line_.LastRun - line_.FirstRun + 1);
  if (n < static_cast<std::int64_t>(kMinContourSamples)) {
    return NotEnoughData();
  }
  for (std::vector<Real>* v : {&s.X, &s.Y, &s.Z})
    v->reserve(static_cast<std::size_t>(n));
  const bool xlog = line_.LogLinear[1] == 1, ylog = line_.LogLinear[2] == 1;
  std::int32_t j = 0;
  for (const auto& link : table->Links) {
    // `j` is the column's place in the table, counted from 1, and must advance for skipped columns
    // as well.
    ++j;
    if (j < m_.FirstCol || j > m_.LastCol) continue;
    for (std::int32_t r = line_.FirstRun; r <= line_.LastRun; ++r) {
      const auto i = static_cast<std::size_t>(r - 1);
      // A column shorter than the row range reads as empty cells below its end.
      const Real v = i < link->Data.size() ? link->Data[i] : kNoValue;
      if (v == kNoValue) {
        if (!AskMissing(*link, r)) return false;
        // The whole cell is left out before anything is appended, so X, Y and Z stay equally long.
        continue;
      }
      s.X.push_back(SpreadOverAxis(line_.MinV[1], line_.MaxV[1], xlog, j,
                                   m_.FirstCol, m_.LastCol));
      s.Y.push_back(SpreadOverAxis(line_.MinV[2], line_.MaxV[2], ylog, r,
                                   line_.FirstRun, line_.LastRun));
      s.Z.push_back(v);
    }
  }
  return true;
}

// Reads X, Y and Z from chosen columns, and a fourth array for a surface's colour, one whole
// column after another. Rows with a gap are removed at the end.
bool ContourOk::ReadColumns() {
  MultipleTableRec* table = Table();
  TableFormRec* form = Form();
  if (table == nullptr || form == nullptr) return false;
  const std::size_t arrays = surface_ ? 4 : 3;
  std::vector<Real>* to[4] = {&m_.Samples.X, &m_.Samples.Y, &m_.Samples.Z,
                              &m_.Samples.C};
  // ContourAxisVar holds variable numbers for a Parametric table and column numbers for the
  // others, as ListVar filled it, so the match must use the same kind.
  const bool by_variable = m_.TN == kParametricKind;
  bool missing = false;
  for (std::size_t k = 1; k <= arrays; ++k) {
    const std::int32_t wanted = m_.ContourAxisVar[k];
    const TDataLink* link = nullptr;
    for (const auto& l : table->Links)
      if (l && (by_variable ? l->VarNo : l->Column) == wanted) link = l.get();
    if (link == nullptr) {
      ReportPlotColumnNotFound(m_.TN, wanted, form);
      return false;
    }
    std::vector<Real>& v = *to[k - 1];
    v.reserve(static_cast<std::size_t>(line_.LastRun - line_.FirstRun + 1));
    for (std::int32_t r = line_.FirstRun; r <= line_.LastRun; ++r) {
      const auto i = static_cast<std::size_t>(r - 1);
      const Real value = i < link->Data.size() ? link->Data[i] : kNoValue;
      if (value == kNoValue) {
        if (!AskMissing(*link, r)) return false;
        // The gap is still stored as kNoValue. Skipping it would shift the later rows of this
        // array against the other arrays and pair values from different rows.
        missing = true;
      }
      v.push_back(value);
    }
  }
  if (!missing) return true;
  XYZSamples& s = m_.Samples;
  XYZSamples kept;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A row stays if all its values are present. If Y is missing in the third row, X[2] and Z[2]
    // go with it. The colour array is tested when it was read, which is for a surface.
    const bool whole = s.X[i] != kNoValue && s.Y[i] != kNoValue &&
                       s.Z[i] != kNoValue &&
                       (s.C.empty() || s.C[i] != kNoValue);
    if (!whole) continue;
    kept.X.push_back(s.X[i]);
    kept.Y.push_back(s.Y[i]);
    kept.Z.push_back(s.Z[i]);
    if (!s.C.empty()) kept.C.push_back(s.C[i]);
  }
  s = std::move(kept);
  return true;
}

// A 3-D plot on a logarithmic axis is built over the logarithms.
void ContourOk::Log3DAxes() {
  if (line_.PlotType != PlotTypeInd::Plot3D) return;
  for (std::size_t a = 1; a <= 2; ++a) {
    if (line_.LogLinear[a] != 1) continue;
    // Fields refused limits of zero or below on a logarithmic axis, so the logarithm exists.
    // Limits 1 and 1000 become 0 and 3, and the samples are converted with them to stay on the
    // same scale.
    line_.MinV[a] = std::log10(line_.MinV[a]);
    line_.MaxV[a] = std::log10(line_.MaxV[a]);
    for (Real& v : a == 1 ? m_.Samples.X : m_.Samples.Y)
      v = v > 0 ? std::log10(v) : kNoValue;
  }
}

bool ContourOk::Thin() {
  ThinLimits limits;
  SetAxisLimits(line_, limits);
  // Only a thinning can leave too few; fewer samples are gridded as read.
  const std::size_t n = m_.Samples.size();
  // Thins in place, guided by the grid size, so Build must have set NGridX before the samples are
  // read.
  const std::size_t kept = ThinXYZSamples(m_.Samples, m_.NGridX, limits);
  if (kept == n || kept >= kMinContourSamples) return true;
  m_.Samples.clear();
  return NotEnoughData();
}

// Fills m_.Samples from the table. The order is fixed: read, convert to logarithms, then thin,
// because thinning compares the samples with limits that Log3DAxes may have changed.
bool ContourOk::ReadSamples() {
  m_.Samples.clear();
  warned_ = false;
  TableFormRec* form = Form();
  if (form == nullptr) return false;
  // Parametric and Lookup plots keep a reference to their table besides its ID, Integral plots
  // just the ID. Other kinds keep the cleared values from Template.
  if (m_.TN == kParametricKind || m_.TN == kLookupKind) {
    line_.PlotTableID = form->MultipleTableID();
    line_.MTRDataPtr = PlotTableRef{m_.TN, form->MultipleTableID()};
  } else if (m_.TN == kIntegralKind) {
    line_.PlotTableID = form->MultipleTableID();
  }
  const bool read = m_.is2D ? ReadBlock() : ReadColumns();
  if (!read) return false;
  Log3DAxes();
  return Thin();
}

// --- the texts ---

std::unique_ptr<PlotTextRec> ContourOk::Text(const std::string& s,
                                             bool vertical, std::size_t side,
                                             std::int32_t style) const {
  const FormatInfoRec& f = SettingsState().FormatInfo;
  return NewPlotText(
      s, vertical ? OrientationType::Vertical : OrientationType::Horizontal, 0,
      Int16GroupAt(f.AxisFontNo, side), Int16GroupAt(f.AxisSizeNo, side), style,
      0, /*isOpaque=*/false);
}

// Estimates the room that a number on the Y axis takes, so a title can stand to its left. The
// number is formatted with that axis's style and digits.
std::int32_t ContourOk::AxisNumberWidth(Real x) const {
  DecStyle style = DecStyle::FloatDecimal;
  switch (line_.Style[2]) {
    case 1: style = DecStyle::FixedDecimal; break;
    case 3: style = DecStyle::Auto; break;
    case 5: style = DecStyle::SigFigs; break;
    case 6: style = DecStyle::EngDecimal; break;
    case 7: style = DecStyle::TimeForm; break;
    default: break;
  }
  const std::string text = FormatValue({style, line_.PlotDigits[2]}, x);
  // Uses the average character width: 5 characters at 7 pixels give 35, plus the margin of 20
  // makes 55.
  return static_cast<std::int32_t>(text.size()) * ctx_.screen.AvgCharWidth() +
         kLabelWidthMargin;
}

static void Place(PlotTextRec& t, std::int32_t left, std::int32_t top) {
  SetSmallRect(t.theRect, left, top, kUnmeasuredExtent, kUnmeasuredExtent);
}

// Creates the axis titles or the 3-D legend lines in built_.texts. Positions come from rect_ and
// PlotNo decides whether titles are due, so Build must set both first. An update creates no texts.
void ContourOk::PlaceTexts() {
  const bool three_d = line_.PlotType == PlotTypeInd::Plot3D;
  const bool overlay = m_.isOverlay, update = m_.isUpdate;
  const std::int32_t ch = ctx_.screen.LineHeight();
  const std::int32_t y_size =
      Int16GroupAt(SettingsState().FormatInfo.AxisSizeNo, kSideLeft);
  // For a frame from 100 to 500 and a name 80 pixels wide, the left edge is 601 / 2 - 40 = 260.
  auto centred = [&](const std::string& s) {
    return (rect_.Left + rect_.Right + 1) / 2 - VarNameWidth(s, ctx_.screen) / 2;
  };
  // A vertical text runs along the frame's height, so its width is what gets halved here.
  auto middle = [&](const std::string& s) {
    return (rect_.Top + rect_.Bottom) / 2 - VarNameWidth(s, ctx_.screen) / 2;
  };
  auto& texts = built_.texts;
  if (m_.is2D) {
    if (three_d) {
      if (!update) {
        // A new 3-D plot of a block has no column names to show, so plain letters are used.
        // Variables 3 and 4 are made equal, which keeps the colouring tied to Z.
        line_.AxisName[1] = "X";
        line_.AxisName[2] = "Y";
        line_.ContourVarAxisName = "Z";
        m_.ContourAxisVar[3] = 1;
        line_.ContourColorVarName = line_.ContourVarAxisName;
        m_.ContourAxisVar[4] = m_.ContourAxisVar[3];
      }
      return;
    }
    if (update || overlay) return;
    if (line_.PlotNo == 1) {
      auto t = Text("Column", false, kSideBottom, kTitleStyle);
      // One and a half line heights below the frame, in whole pixels: a line height of 15 gives 90
      // / 4 = 22.
      Place(*t, centred("Column"), rect_.Bottom + (6 * ch) / 4);
      texts.push_back(std::move(t));
    }
    auto t = Text("Row", true, kSideLeft, kTitleStyle);
    const std::int32_t w =
        std::max(AxisNumberWidth((line_.MinV[2] + line_.MaxV[2]) / 2),
                 AxisNumberWidth(line_.MinV[2]));
    // The title stands 10 pixels clear of the widest number, but not closer than 5 pixels to the
    // left edge.
    Place(*t, std::max(rect_.Left - w - 10, kMinLineLeft), middle("Row"));
    texts.push_back(std::move(t));
    return;
  }
  if (update) return;
  // The first points plot gets its legend lines even when the box is not ticked.
  const bool legend =
      m_.LegendBox.Checked || (points_ && line_.PlotNo == 1);
  const auto& var = m_.ContourAxisVar;
  if (line_.PlotNo == 1 && (!three_d || legend)) {
    std::string s = FixedVarName(line_.AxisName[1]);
    // The limits are quoted from the dialog's fields, because line_.MinV and MaxV may hold
    // logarithms by now.
    if (three_d && !overlay)
      s = "x-axis: " + m_.XAxis.MinV.Text + " < " + s + " < " + m_.XAxis.MaxV.Text;
    s += VarUnits(var[1]);
    auto t = Text(s, false, kSideBottom, 0);
    if (three_d) {
      Place(*t, k3DLegendLeft, k3DLegendTop);
    } else {
      Place(*t, centred(s), rect_.Bottom + (9 * ch) / 5);
    }
    texts.push_back(std::move(t));
  }
  // The Y title is vertical beside a flat plot, while on a new 3-D plot it becomes a horizontal
  // legend line below the X one.
  if (line_.PlotNo == 1 && (!three_d || legend)) {
    std::string s = FixedVarName(line_.AxisName[2]);
    bool vertical = true;
    if (three_d && !overlay) {
      s = "y-axis: " + m_.YAxis.MinV.Text + " < " + s + " < " + m_.YAxis.MaxV.Text;
      vertical = false;
    }
    s += VarUnits(var[2]);
    auto t = Text(s, vertical, kSideLeft, 0);
    if (three_d) {
      // Each later legend line lies one font size plus 3 pixels lower. With a size of 12 the tops
      // are 25, 40, 55 and 70, so a change to one offset affects the spacing of the rest.
      Place(*t, k3DLegendLeft, y_size + 28);
    } else {
      const std::int32_t w = std::max(AxisNumberWidth(line_.MaxV[2]),
                                      AxisNumberWidth(line_.MinV[2]));
      const std::int32_t left =
          rect_.Left - w - static_cast<std::int32_t>(std::lround(1.5 * ch));
      Place(*t, std::max(left, kMinLineLeft), middle(s));
    }
    texts.push_back(std::move(t));
  }
  if (!three_d || overlay || !legend) return;
  const std::string z = FixedVarName(
      VarName(m_.ZColumnList, m_.ZAxisValueItemIndex >= 0 && surface_
                               ? m_.ZColumnList.ItemIndex
                               : m_.ZColumnList.ItemIndex));
  auto t = Text("z-axis: " + m_.MinZV.Text + " < " + z + " < " + m_.MaxZV.Text +
                    VarUnits(var[3]),
                false, kSideLeft, 0);
  Place(*t, k3DLegendLeft, 2 * y_size + 31);
  texts.push_back(std::move(t));
  // A colour line is added when a real variable other than Z colours the surface. Its limits come
  // from tMinV[4] and tMaxV[4], shown with 4 digits.
  if (var[4] > 0 && var[4] != var[3]) {
    const DecForm four{DecStyle::Auto, 4};
    auto c = Text("color: " + FormatValue(four, m_.tMinV[4]) + " < " +
                      FixedVarName(VarName(m_.ZColumnList, m_.ZAxisColorItemIndex)) +
                      " < " + FormatValue(four, m_.tMaxV[4]) + VarUnits(var[4]),
                  false, kSideLeft, 0);
    Place(*c, k3DLegendLeft, 3 * y_size + 34);
    texts.push_back(std::move(c));
  }
}

// --- gridding and the lines ---

bool ContourOk::Grid(XYZGrid& grid) {
  const XYZSamples& s = m_.Samples;
  GridInput in;
  in.X = s.X;
  in.Y = s.Y;
  in.Z = s.Z;
  // Colour is gridded when there is one colour value per sample. A block fills no C array, so it
  // falls back to the Z limits below.
  in.WithColour = surface_ && s.C.size() == s.size();
  if (in.WithColour) in.Colour = s.C;
  SetAxisLimits(line_, in);
  in.ZMin = m_.FirstContourV;
  in.ZMax = m_.LastContourV;
  in.ColourMin = in.WithColour ? m_.tMinV[4] : in.ZMin;
  in.ColourMax = in.WithColour ? m_.tMaxV[4] : in.ZMax;
  in.NGridX = m_.NGridX;
  in.Sigma = m_.Sigma;
  // Cleared at each start, or an Abort left from an earlier gridding would stop this one at its
  // first report.
  m_.Abort = false;
  m_.ProgressPosition = 0;
  m_.ProgressPanel.Visible = true;
  const GridProgress progress = [this](std::int32_t percent) {
    m_.ProgressPosition = percent;
    // The callback runs before Abort is read, so an Abort set during the callback takes effect at
    // once.
    const bool stop = ctx_.progress && ctx_.progress(percent);
    return stop || m_.Abort;
  };
  if (ctx_.progress) (void)ctx_.progress(0);
  // No selection (-1) counts as the first method, radial basis.
  const GridStatus status = m_.MethodBox.ItemIndex <= 0
                                ? GridByRadialBasis(in, grid, progress)
                                : GridByLocalBiquadratic(in, grid, progress);
  m_.ProgressPanel.Visible = false;
  // The panel is already hidden for every outcome. A failure with an error number is shown, while
  // any other ending returns false without a message.
  if (status == GridStatus::kDone) return true;
  if (status == GridStatus::kFailed && ErrorNumber() > 0)
    ShowMessageDlg(GetMessageText(ErrorNumber()), kWarningBox, true);
  return false;
}

// Builds one record for a surface, a points plot or a banded plot, and one per level for contour
// lines. Each starts as a copy of line_, so the template must be complete. The plot itself is not
// touched yet.
bool ContourOk::MakeLines(const XYZGrid& grid) {
  const ContourLevelSetup levels{m_.FirstContourV, m_.LastContourV,
                                 m_.IntervalContourV};
  // Taken while the plot still owns its first line; Join erases that line later. It is handed to
  // StoreBandedGrid when a banded plot is updated, and is null otherwise.
  PlotInfoRec* old_first =
      m_.isUpdate && !Plot().PlotInfoList.empty()
          ? Plot().PlotInfoList.front().get()
          : nullptr;
  if (points_ || surface_) {
    auto line = std::make_unique<PlotInfoRec>(line_);
    Plot3DSetup setup;
    setup.Levels = levels;
    setup.LabelContours = m_.LegendBox.Checked;
    // A separate colour needs a full C array and a variable other than Z. Otherwise the colour
    // range is the contour range itself.
    const bool colour = surface_ && m_.Samples.C.size() == m_.Samples.size() &&
                        m_.ContourAxisVar[4] != m_.ContourAxisVar[3];
    setup.ColourIsZ = !colour;
    setup.ColourMin = colour ? m_.tMinV[4] : levels.First;
    setup.ColourMax = colour ? m_.tMaxV[4] : levels.Last;
    if (surface_) {
      Build3DSurface(grid, *line, setup);
    } else {
      PointRanges r;
      SetAxisLimits(line_, r);
      r.ZMin = levels.First;
      r.ZMax = levels.Last;
      const XYZSamples& s = m_.Samples;
      // A result of 0 gives up the plot, so no empty points record is joined. Points use the
      // samples directly and leave `grid` unread.
      if (Build3DPoints(s.X, s.Y, s.Z, r, *line, setup) == 0) return false;
    }
    built_.lines.push_back(std::move(line));
  } else if (banded_) {
    auto line = std::make_unique<PlotInfoRec>(line_);
    std::array<std::int32_t, 4> vars = {m_.ContourAxisVar[1],
                                        m_.ContourAxisVar[2],
                                        m_.ContourAxisVar[3],
                                        m_.ContourAxisVar[4]};
    StoreBandedGrid(grid, *line, levels, vars, m_.GradientRB.Checked,
                    old_first);
    built_.lines.push_back(std::move(line));
  } else {
    // A level that meets the grid in fewer than 3 points makes no line.
    for (const Real level :
         ContourLevels(levels.First, levels.Last, levels.Interval)) {
      auto line = std::make_unique<PlotInfoRec>(line_);
      // The copy made for a skipped level is dropped here, before either list grows, which keeps
      // lines and levels in step.
      if (TraceContourLevel(grid, *line, level) < 3) continue;
      built_.lines.push_back(std::move(line));
      built_.levels.push_back(level);
    }
  }
  if (built_.lines.empty()) return false;
  // Clamped because the field takes a single byte. Just the last line built carries the value.
  if (!points_) built_.lines.back()->CanSmooth =
      static_cast<std::uint8_t>(std::clamp(m_.SmoothingBar.Value, 0, 255));
  return true;
}

// The lines and texts joined to the plot; a new plot takes its frame.
void ContourOk::Join() {
  MultiplePlotRec& plot = Plot();
  auto& list = plot.PlotInfoList;
  std::int32_t no = 1;
  if (m_.isOverlay && !list.empty()) no = list.back()->PlotNo + 1;
  std::vector<PlotInfoRec*> fresh;
  for (auto& l : built_.lines) {
    l->PlotNo = no++;
    // Plain pointers are noted before ownership moves. The records stay where they are in memory,
    // so the pointers still serve for labelling afterwards.
    fresh.push_back(l.get());
  }
  // The replaced line goes first and the insert position is taken afterwards, as erasing would
  // make an earlier iterator invalid. New lines then stand at the front, or at the end for an
  // overlay.
  if (m_.isUpdate && !list.empty()) list.erase(list.begin());
  const auto at = m_.isOverlay ? list.end() : list.begin();
  list.insert(at, std::make_move_iterator(built_.lines.begin()),
              std::make_move_iterator(built_.lines.end()));
  for (auto& t : built_.texts) plot.PlotTextList.push_back(std::move(t));
  PlotFormRec& form = m_.Plots();
  if (new_plot_) {
    plot.PlotWInfo.PlotClipRect = RectToSmallRect(rect_);
    plot.H0 = rect_.Left;
    plot.VMax = rect_.Top;
    plot.HMax = rect_.Right;
    plot.V0 = rect_.Bottom;
    // The shown plot is a separate record, so the frame is written to it as well when it is the
    // plot being filled.
    if (form.CurrentPlot == plot_no_) {
      form.Shown.PlotWInfo.PlotClipRect = plot.PlotWInfo.PlotClipRect;
      form.Shown.H0 = rect_.Left;
      form.Shown.VMax = rect_.Top;
      form.Shown.HMax = rect_.Right;
      form.Shown.V0 = rect_.Bottom;
    }
  }
  // Labels go onto the shown plot, which holds the frame above.
  if (m_.LegendBox.Checked && built_.levels.size() == fresh.size())
    for (std::size_t k = 0; k < fresh.size(); ++k)
      (void)LabelContourLine(*fresh[k], built_.levels[k]);
}

// Runs after Join, so the choices saved for the next dialog come from a plot that was really
// built.
void ContourOk::Finish() {
  MultiplePlotRec& plot = Plot();
  PlotFormRec& form = m_.Plots();
  XYZPlotChoices& c = SettingsState().XYZChoices;
  c.ContourLabels = m_.LegendBox.Checked;
  c.ContourSmoothing = m_.SmoothingBar.Value;
  c.ContourResolution = m_.ResolutionInd.Value;
  c.Contour2DTable = m_.TableRB.Checked;
  c.ContourTableKind = m_.TN;
  c.ContourXIndex = m_.XColumnList.ItemIndex;
  c.ContourYIndex = m_.YColumnList.ItemIndex;
  c.ContourZIndex = m_.ZColumnList.ItemIndex;
  c.ContourMethod = m_.MethodBox.ItemIndex;
  c.ContourTableID = std::max(m_.TableIDBox.ItemIndex, 0);
  // The rows chosen are the range the dialogs offer next (this dialog and
  // Solve Table); a run takes its own range from its request.
  if (m_.TN == kParametricKind) {
    CalculationState().TableRunFirst = line_.FirstRun;
    CalculationState().TableRunLast = line_.LastRun;
  }
  if (banded_) {
    plot.PlotWInfo.BandedLegend = m_.LegendBox.Checked;
    PlotInfoRec& first = *plot.PlotInfoList.front();
    // The choices are stored with the line itself, provided the first line is a banded one that
    // holds data.
    if (first.PlotType == PlotTypeInd::BandedPlot && !first.XYData[2].empty())
      StoreBandSetupChoices(first, {c.ContourTableID, c.ContourXIndex,
                                    c.ContourYIndex, c.ContourZIndex});
  }
  // The 3-D view is preset for a new plot; an overlay or update does not reset the existing one.
  if ((surface_ || points_) && new_plot_) Preset3DView(plot, form);
  const std::string caption = CutText(m_.TitleEdit.Text, kCaptionChars);
  plot.UserCaption = caption;
  plot.PlotWInfo.UserCaption = caption;
  plot.PlotWInfo.Description = CutText(m_.DescriptionEdit.Text, kShortTextCapacity);
  plot.PlotWInfo.PrintDescription = m_.doPrintCB.Checked;
  // Plot numbers count from 1 and tabs from 0, so plot 3 has tab 2. The caption is skipped if
  // there is no such tab.
  const auto tab = static_cast<std::size_t>(plot_no_ - 1);
  if (tab < form.PlotTabs.size()) form.PlotTabs[tab] = caption;
  form.TabIndex = plot_no_ - 1;
  PlotTabControlChange(form);
  form.Visible = true;
  MarkChanged(StatusReason::PlotsEdited);
}

// Makes everything that can fail while the plot's own lines and texts stay untouched. False covers
// every failure, and Run does the clearing up.
bool ContourOk::Build() {
  // Both must be set before the work starts: ReadSamples thins by NGridX, and Grid passes on
  // NGridX and Sigma.
  m_.NGridX = NGridXOfPosition(m_.ResolutionInd.Value);
  m_.Sigma = SigmaOfPosition(m_.SmoothingBar.Value);
  line_.PlotType = points_ || surface_ ? PlotTypeInd::Plot3D
                   : banded_           ? PlotTypeInd::BandedPlot
                                       : PlotTypeInd::ContourPlot;
  line_.PlotNo = 1;
  if (!ReadSamples()) return Fail();
  // A number above 1 tells PlaceTexts that the plot already has lines, so an overlay adds no
  // second set of axis titles.
  line_.PlotNo = m_.isOverlay && !Plot().PlotInfoList.empty()
                     ? Plot().PlotInfoList.back()->PlotNo + 1
                     : 1;
  // A plot without lines takes its frame from the format settings, moved down by the height of the
  // tab row. Otherwise the new texts follow the frame the plot already has.
  if (new_plot_ || Plot().PlotInfoList.empty()) {
    const FormatInfoRec& f = SettingsState().FormatInfo;
    const std::int32_t tabs = m_.Plots().TabRowHeight;
    rect_ = {f.PlotLeft, f.PlotTop + tabs, f.PlotLeft + f.PlotWidth,
             f.PlotTop + f.PlotHeight + tabs};
  } else {
    rect_ = SmallRectToRect(Plot().PlotWInfo.PlotClipRect);
  }
  PlaceTexts();
  XYZGrid grid;
  // A points plot needs no grid, so the empty one is passed on.
  if (!points_ && !Grid(grid)) return false;
  if (!MakeLines(grid)) return false;
  return true;
}

// Returns true when the plot was built and joined. Each failure after a new tab was added must
// remove that tab again, which is why the building is gathered in one place below.
bool ContourOk::Run() {
  PlotFormRec& form = m_.Plots();
  const std::int32_t held_tab = form.TabIndex;
  // Stored before any tab changes, since the new lines are joined to the plot in the list and not
  // to the shown record.
  if (form.CurrentPlot >= 1) StoreShownPlot(form, form.CurrentPlot);
  m_.ModalResult = kResultOk;
  m_.RejectedField = ContourField::None;
  points_ = m_.Plot3DPtsRB.Checked;
  surface_ = m_.Plot3DRB.Checked;
  banded_ = m_.BandsB.Checked || m_.GradientRB.Checked;
  // Template takes the Z variable from ZColumnList, so the choosing of a colour variable is ended
  // before that list is read.
  if (surface_ && m_.ChoosingColor) m_.ToggleColourVariable(false);
  ClearError();
  if (!Ranges()) return false;
  Template();
  if (!Fields()) return false;
  Ticks();
  Record();
  // The plot receiving the lines: a new tab, or the one shown.
  new_plot_ = !m_.isOverlay && !m_.isUpdate;
  if (new_plot_) {
    plot_ = AppendNewPlot(form);
    if (plot_ == nullptr) return Fail();
    plot_no_ = static_cast<std::int32_t>(form.PlotList.size());
    form.TabIndex = plot_no_ - 1;
    PlotTabControlChange(form);
  } else {
    plot_no_ = form.CurrentPlot;
    // The number is checked against the list because CurrentPlot may name no plot. An overlay or
    // update then has no target and fails.
    plot_ = plot_no_ >= 1 && plot_no_ <= static_cast<std::int32_t>(form.PlotList.size())
                ? form.PlotList[static_cast<std::size_t>(plot_no_ - 1)].get()
                : nullptr;
    if (plot_ == nullptr) return Fail();
  }
  bool built = false;
  try {
    built = Build();
  } catch (const std::bad_alloc&) {
    SetError(kErrNotEnoughMemory);
    ShowMessageDlg(MessageWithArgs(kMsgOutOfMemoryNumber,
                                   std::to_string(ErrorNumber())),
                   kWarningBox, /*sound=*/true);
  }
  // Released on success and failure alike, since the lines are complete by now and the samples can
  // be large.
  m_.Samples.clear();
  if (!built) {
    built_ = Built{};
    // Removes the tab added above and returns to the one held at the start. An overlay or update
    // needs no undoing, as its plot has not been changed yet.
    if (new_plot_) {
      DisposePlot(form, plot_no_);
      form.TabIndex = held_tab;
      PlotTabControlChange(form);
    }
    return Fail();
  }
  Join();
  Finish();
  return true;
}

}  // namespace

bool TContourSetup::OKBtnClick(const ContourOkContext& ctx) {
  ContourOk ok(*this, ctx);
  return ok.Run();
}

}  // namespace kyv

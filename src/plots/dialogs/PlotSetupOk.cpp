// PlotSetupOk.cpp - OK of the X-Y, bar and polar set-up dialog: the run
// range and axis fields checked (limits may name variables, which the plot
// then follows), a template line filled from them, one line built per
// selected Y entry and recorded as a macro statement while recording, and
// the plot finished: its Y title, string labels, tab, bar option and
// array-index labels.
#include "plots/dialogs/PlotSetupOk.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableNameCheck.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/ColourNames.h"
#include "core/style/DrawingGeometry.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "core/text/ScreenFontMetrics.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "platform/Services.h"
#include "plots/model/PlotDialogSteps.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotText.h"
#include "tables/TableForm.h"
#include "tables/TableWindow.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableColumns.h"

namespace kyv {

namespace {

// Turns the dialog's fields into plot lines when OK is pressed. OKBtnClick puts a short-lived
// SetupOk over the model, and Run checks the run range, fills a template line and calls Entry for
// each chosen Y column. Entry completes the template with names, limits, intervals and scale side,
// has NewPlotLine build a line from a copy, and AfterLine then prepares the template for the next
// column. The template is the model's own aPlotInfo, so values carry over from entry to entry and
// the order of the steps matters. After the first line the model counts as an overlay, which makes
// later entries reuse the first one's scales. A refused field or failed step returns false up
// through Run, and the finishing steps are skipped.
constexpr int kMsgYAxisLabel = 431;
constexpr int kMsgTooManyPoints = 452;
constexpr int kMsgAllocateScaleVariable = 583;
constexpr int kErrorBox = 0;
constexpr int kPlotSetupOkYesNoWarning = 6;

// Runs one line may plot: a line of more points is not read back.
constexpr std::int32_t kMaxLineRuns = 32766;
constexpr std::int32_t kPlotSetupOkLastSteppedColor = 15;
constexpr std::int32_t kPlotSetupOkLastSteppedSymbol = 15;
constexpr std::int32_t kLineSymbolSize = 6;   // [px]
constexpr std::int32_t kBarSymbolSize = 12;   // [px] while building
constexpr std::int32_t kBarPlotSymbolSize = 15;  // [px] of a finished bar plot
constexpr Real kPolarDegrees = 360.0L;
constexpr Real kPolarRadians = 6.28L;
// A polar plot's angle axis takes its ticks from the segments.
constexpr Real kSegmentedInterval = -999.0L;
// The value a limit takes from a variable that has none yet.
constexpr Real kUnsetLimit = 0.01L;
constexpr std::size_t kLimitNameChars = 30;
constexpr std::size_t kPlotSetupOkCaptionChars = 80;
constexpr std::int32_t kPlotSetupOkDefaultMajorTicks = 5;
// Minor-tick divisors, tried largest first, up to this many major ticks.
constexpr std::int32_t kMaxTicksWithMinor = 6;
constexpr int kMinorDigits = 9;
// A legend item's place below the plot's top, per line [px].
// The legend's text starts this far inside the frame, beyond its sample.
constexpr std::int32_t kLegendLeft = kLegendSampleLength + 10;
constexpr std::int32_t kLegendStep = 18;

}  // namespace

// The slots of MinMaxVarNo: axis (0 upper X, 1 lower X, 2 left Y, 3 right
// Y) times 3, plus 1 minimum, 2 maximum, 3 interval.
static constexpr std::int32_t LimitSlot(std::int32_t axis, std::int32_t what) {
  // The left Y maximum is 3 * 2 + 2 = 8 and the lower X minimum 3 * 1 + 1 = 4, so the twelve
  // limits fill slots 1 to 12 without overlap.
  return 3 * axis + what;
}

// The axis style code of a format letter; -1 leaves the code.
static std::int32_t LetterStyleCode(std::string_view letter) {
  if (letter == "A") return 3;
  if (letter == "E") return 0;
  if (letter == "F") return 1;
  if (letter == "G") return 6;
  if (letter == "N") return 5;
  if (letter == "T") return 7;
  return -1;
}

// Each divisor is tried by writing the quotient in exponential form and counting the digits left
// once exponent and trailing zeros are gone. Interval 3 fails 9, 8 and 7 (0.333, 0.375, 0.429) but
// 6 gives 0.5, so the result is 5. A negative interval keeps its sign as a second character and
// never fits, so the polar marker interval gets 1.
std::int32_t MinorTicksOf(Real interval, std::int32_t major) {
  if (major > kMaxTicksWithMinor) return 1;
  for (std::int32_t v = 9; v >= 2; --v) {
    std::string text = FormatValue({DecStyle::FloatDecimal, kMinorDigits},
                                   interval / static_cast<Real>(v));
    const std::size_t e = text.find('E');
    if (e != std::string::npos) text.erase(e);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // Removing the zeros can leave a bare decimal point, as in \"5.\", which would count as a
    // second character and spoil the test.
    if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text.back())))
      text.pop_back();
    if (text.size() <= 1) return v - 1;
  }
  return 1;
}

// The number of the plot `plot` in the plot list, 0 when not there.
std::int32_t PlotNumberOf(const PlotFormRec& form,
                          const MultiplePlotRec* plot) {
  // Plots are matched by address, not by caption, so two plots with the same title stay apart.
  const auto& list = form.PlotList;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == plot) return static_cast<std::int32_t>(i) + 1;
  return 0;
}

// The copies of the plot's settings: its record's, and the working copy's
// while it shows the plot.
static std::vector<PlotWInfoRec*> SettingsOf(PlotFormRec& form,
                                              MultiplePlotRec& plot) {
  // While a plot is shown its settings exist twice. Callers write through each pointer returned
  // here so that the record and the working copy agree; the pointers are valid only as long as the
  // plot and the form.
  std::vector<PlotWInfoRec*> copies{&plot.PlotWInfo};
  if (form.CurrentPlot > 0 && form.CurrentPlot == PlotNumberOf(form, &plot))
    copies.push_back(&form.Shown.PlotWInfo);
  return copies;
}

// False means the text gives no usable variable, and callers then read it as a number. On success
// the variable's number is stored in the plot's settings, which is how the plot follows it later,
// and `value` receives what the variable holds now.
bool ReadLimitVariable(PlotFormRec& form, MultiplePlotRec& plot,
                       std::int32_t slot,
                       std::string_view text, std::string_view word,
                       Real& value) {
  // Only text that begins with an ASCII letter can be a name, so 1E5 or -3 goes straight to the
  // number reading without asking the user anything.
  const std::string name = CutText(TrimSpaces(text), kLimitNameChars);
  if (name.empty() ||
      !std::isalpha(static_cast<unsigned char>(name.front())) ||
      static_cast<unsigned char>(name.front()) >= 128)
    return false;
  Globals& g = G();
  if (g.MainBlock == nullptr) return false;
  // The name check reports through the shared error state. An error pending from before is put
  // back when the text is no name, so trying it leaves no trace.
  const std::int32_t held_error = ErrorNumber();
  ClearError();
  CheckNameThroughCompiler(name);
  if (HasError()) {
    SetErrorNumber(held_error);
    return false;
  }
  std::int32_t n = GetVarNo(*g.MainBlock, name);
  ClearError();
  if (n == 0) {
    // A valid but unknown name is added only with the user's consent. After a No the caller tries
    // the text as a number and refuses the field.
    const int answer =
        ShowMessageDlg(MessageWithArgs(kMsgAllocateScaleVariable, name, word),
                       kPlotSetupOkYesNoWarning, /*sound=*/true);
    if (answer != kResultYes) return false;
    AddVariable(*g.MainBlock, name);
    // A new variable is taken to be the last in the block, so its number is the new count. A
    // failure to add it shows only in the error state, which is why that is read before it is
    // cleared.
    n = HasError() ? 0 : g.MainBlock->NVars;
    ClearError();
    if (n == 0) return false;
    VariableAt(*g.MainBlock, n)->Value = kInputNotSet;
  }
  VariableRec* v = VariableAt(*g.MainBlock, n);
  if (v == nullptr) return false;
  // A variable without a value is marked as an input not yet set, and the axis works with 0.01
  // until it gets one.
  if (v->Value == kNoValue) v->Value = kInputNotSet;
  for (PlotWInfoRec* w : SettingsOf(form, plot))
    w->MinMaxVarNo[static_cast<std::size_t>(slot)] = n;
  value = v->Value == kInputNotSet ? kUnsetLimit : v->Value;
  return true;
}

namespace {

// A field as the refusal message names it.
std::string_view FieldName(SetupField field) {
  switch (field) {
    case SetupField::None: return {};
    case SetupField::SpinFirst: return "The First Run";
    case SetupField::SpinLast: return "The Last Run";
    case SetupField::MinXV: return "The X-axis minimum";
    case SetupField::MaxXV: return "The X-axis maximum";
    case SetupField::IntervalVX: return "The X-axis interval";
    case SetupField::MinYV: return "The Y-axis minimum";
    case SetupField::MaxYV: return "The Y-axis maximum";
    case SetupField::IntervalVY: return "The Y-axis interval";
  }
  return {};
}

// One OK of the dialog over its model.
class SetupOk {
 public:
  // `line_` is a reference to the model's aPlotInfo, not a copy: what OK writes there stays in the
  // model after this object is gone. Both the model and the context must outlive it.
  SetupOk(PlotSetupModel& m, const PlotSetupOkContext& ctx)
      : m_(m), ctx_(ctx), line_(m.aPlotInfo) {}
  bool Run();

 private:
  // Used where no single field is to blame. Returning its result both clears the modal result and
  // ends the calling step.
  bool Fail() {
    m_.ModalResult = kResultNone;
    return false;
  }
  // Refuses `field`, telling why by message `message`.
  bool Reject(SetupField field, int message, std::string_view arg2 = {},
              std::string_view arg3 = {}) {
    return RefuseDialogField(m_, field, FieldName(field), message, arg2, arg3);
  }
  bool Runs();
  void Appearance();
  bool Entry(std::int32_t y_code);
  bool ColumnOf(std::int32_t code, std::size_t axis);
  void Formats();
  bool XLimits();
  bool YLimits();
  bool ReadField(const SetupEdit& edit, SetupField field, std::int32_t slot,
                 std::string_view word, Real& value, bool& named);
  bool XInterval();
  bool YInterval();
  bool CheckInterval(const SetupEdit& edit, SetupField field, std::size_t a);
  void ScaleSides();
  void RecordMacro();
  void AfterLine();
  void LegendItem();
  void LegendSide();
  bool YAxisLabel();
  bool Finish();
  const MultipleTableRec* Table() const { return SetupCurrentTable(m_.TN); }
  TableFormRec* Form() const { return SetupTableForm(m_.TN); }

  PlotSetupModel& m_;
  const PlotSetupOkContext& ctx_;
  PlotInfoRec& line_;  // the template, aPlotInfo
  // The side chosen when OK was pressed. ScaleSides may reset the control itself to 0 while later
  // entries still need the user's choice.
  std::int32_t y_scale_box_ = 0;
  // The overlay flag as it was before the first line set it, needed when the user cancels the Y
  // title prompt.
  bool held_overlay_ = false;
  std::size_t x_slot_ = 2;
  std::int32_t rows_ = 0;
  bool step_colour_ = false;
  bool step_symbol_ = false;
  std::int32_t counter_ = 1;
  // Not owned here. It stays null when no Y entry was chosen, so the finishing steps have to allow
  // for that.
  PlotInfoRec* last_ = nullptr;  // the line built last
  std::vector<std::string> y_names_;
};

bool SetupOk::Runs() {
  // The rows of the current table as the line will read them.
  const TableFormRec* form = Form();
  std::int32_t columns = 0;
  if (form == nullptr ||
      !MultipleTableRowsCols(*form, form->MultipleTableID(), rows_, columns))
    rows_ = 0;
  // Runs are numbered as the user sees them and rows from 1. With an offset of 1, run 0 is row 1,
  // and a table of 10 rows accepts runs 0 to 9; the refusal message gives those bounds in the
  // user's numbering.
  const std::int32_t first = m_.Offset + m_.SpinFirst;
  if (first < 1 || first > rows_)
    return Reject(SetupField::SpinFirst, kMsgFieldRowOutside,
                  std::to_string(1 - m_.Offset),
                  std::to_string(rows_ - m_.Offset));
  line_.FirstRun = first;
  // Runs counted from First to Last Run inclusive.
  if (std::int64_t{m_.SpinLast} - m_.SpinFirst + 1 > kMaxLineRuns) {
    // Both ends count, so runs 1 to 32766 just pass and 1 to 32767 are refused.
    ShowMessageDlg(GetMessageText(kMsgTooManyPoints), kErrorBox, true);
    return Fail();
  }
  if (m_.SpinLast < first - m_.Offset)
    return Reject(SetupField::SpinLast, kMsgFieldRowOutside,
                  std::to_string(m_.SpinFirst),
                  std::to_string(rows_ - m_.Offset));
  // A last run beyond the table is cut back rather than refused: run 50 of 10 rows with no offset
  // becomes 10. The first run was checked above, so at least one row is left.
  m_.SpinLast = std::min(m_.SpinLast, rows_ - m_.Offset);
  line_.LastRun = m_.Offset + m_.SpinLast;
  return true;
}

void SetupOk::Appearance() {
  if (m_.SmoothingBox.Checked) line_.DoSpline = 1;
  line_.CanSmooth = m_.SmoothingBox.Enabled ? 1 : 0;
  line_.HotWire = m_.AutoUpdate.Checked;
  line_.LineNo = std::max(m_.LineBox.ItemIndex, 0);
  if (m_.isBarPlot) {
    // Bar patterns share the symbol numbers from 16 upward, so the first pattern in the box is
    // symbol 16 and the sixth 21.
    line_.SymbolNo = std::max(m_.BarBox.ItemIndex, 0) + kFirstBarSymbol;
  } else {
    line_.SymbolNo = std::max(m_.SymbolBox.ChosenCode(0), 0);
    step_symbol_ = line_.SymbolNo >= kAutoSymbolCode;
    if (step_symbol_) line_.SymbolNo = m_.StartPlotNo;
  }
  line_.ColorNo = std::max(m_.ColorBox.ItemIndex, 0);
  step_colour_ = line_.ColorNo >= kAutoColorCode;
  if (step_colour_) line_.ColorNo = m_.StartPlotNo - 1;
  line_.SymbolSize = m_.isBarPlot ? kBarSymbolSize : kLineSymbolSize;
  line_.SymbolShowEvery = 1;
  // ScaleSides reads this to recognise the first entry of this OK; AfterLine clears it.
  m_.isFirstSelected = true;
}

// Name, units and number of the column entry `code` for axis `axis`.
bool SetupOk::ColumnOf(std::int32_t code, std::size_t axis) {
  // The two offsets must come off in this order: 170002 is column 2 of strings in alternative
  // units, and testing for 80000 first would leave a wrong column.
  if (code > kStringColumnEntry) code -= kStringColumnEntry;
  const bool alt = code > kAltUnitsEntry;
  if (alt) code -= kAltUnitsEntry;
  const MultipleTableRec* table = Table();
  const TDataLink* link =
      table && code >= 1 && code <= static_cast<std::int32_t>(table->Links.size())
          ? table->Links[static_cast<std::size_t>(code - 1)].get()
          : nullptr;
  // The template still carries the previous entry's choice, so the flag is cleared before any
  // branch sets it.
  line_.doAltUnits[axis] = false;
  std::string name = "??";
  std::string units;
  const BlockRec* main = G().MainBlock;
  if (m_.TN == kParametricKind) {
    const VariableRec* v =
        link && main ? VariableAt(*main, link->VarNo) : nullptr;
    line_.AxisVar[axis] = link ? link->VarNo : 0;
    if (v) {
      name = v->Name;
      units = alt ? v->AltUnits : v->Units;
      line_.doAltUnits[axis] = alt;
    }
  } else if (m_.TN == kIntegralKind) {
    const TableFormRec* form = Form();
    const BlockRec* block = nullptr;
    // The columns of an Integral table number the variables of the block that has the table's
    // name, so looking them up in the main block could find a different variable.
    for (const auto& b : DocumentState().BlockList)
      if (b && form && b->Name == form->TableName()) block = b.get();
    line_.AxisVar[axis] = link ? link->VarNo : 0;
    const VariableRec* v =
        link && block ? VariableAt(*block, link->VarNo) : nullptr;
    if (v) {
      name = v->Name;
      units = v->Units;
    }
    if (alt && link) {
      // The alternative units of X come from the column itself, those of Y from the variable when
      // it is found.
      units = axis == 1 ? std::string(TrimSpaces(link->AltUnits))
                        : (v ? v->AltUnits : units);
      line_.doAltUnits[axis] = true;
    }
  } else {
    line_.AxisVar[axis] = code;
    if (link) {
      name = ColumnTitleName(link);
      units = ColumnTitleUnits(link);
      if (alt && (axis == 2 || !TrimSpaces(units).empty())) {
        units = std::string(TrimSpaces(link->AltUnits));
        line_.doAltUnits[axis] = true;
      }
    }
  }
  line_.AxisName[axis] = CutText(name, kLimitNameChars);
  line_.AxisUnits[axis] = CutText(units, kLimitNameChars);
  return true;
}

void SetupOk::Formats() {
  // The angle axis has no format of its own to take over. For other plots, a letter without a code
  // or digits that are no number leave the template's value in place; YLimits treats the Y format
  // the same way.
  if (m_.isPolarPlot) return;
  const std::int32_t code = LetterStyleCode(m_.XAxis.StyleBox);
  if (code >= 0) line_.Style[1] = static_cast<std::uint8_t>(code);
  std::int32_t digits = 0;
  if (ShortStrToInt(m_.XAxis.DigitBox, digits)) line_.PlotDigits[1] = digits;
}

// A limit field: the variable it names, else its number. `named` tells
// which.
bool SetupOk::ReadField(const SetupEdit& edit, SetupField field,
                        std::int32_t slot, std::string_view word, Real& value,
                        bool& named) {
  // The variable is tried first because its name could never be read as a number. When that
  // returns false the text must be a number, and a blank field is refused whatever the parser
  // makes of it.
  named = ReadLimitVariable(m_.Plots(), *m_.MPRPtr, slot, edit.Text, word,
                            value);
  if (named) return true;
  std::int32_t error_pos = 0;
  value = ParseNumberText(TrimSpaces(edit.Text), error_pos);
  if (error_pos != 0 || TrimSpaces(edit.Text).empty())
    return Reject(field, kMsgFieldNotANumber);
  return true;
}

bool SetupOk::XLimits() {
  // A string column has no numeric limits to read; its labels are placed by PlaceStringLabels
  // after all lines are built.
  if (m_.AxisLabelsBoxX.Visible) return true;
  if (m_.isPolarPlot) {
    line_.MinV[1] = 0.0L;
    // On a polar plot the Log choice stands for radians, so the axis runs to 6.28 instead of 360.
    line_.MaxV[1] = m_.XAxis.Log ? kPolarRadians : kPolarDegrees;
    return true;
  }
  const bool upper = m_.XAxis.ScaleBoxIndex == 1;
  const std::int32_t axis = upper ? 0 : 1;
  // Entry must have copied the Log choice into the template before this call, since both limits
  // are tested against it.
  const bool log = line_.LogLinear[1] == 1;
  Real min = 0.0L;
  bool named = false;
  // On the lower axis of an overlay the remembered minimum counts, not the field. The second Y
  // entry of a new plot also comes this way and finds the number the first one stored below in the
  // same slot.
  if (m_.IsOverlay && !upper) {
    min = m_.XScales.ScaleMin[x_slot_];
  } else {
    if (!ReadField(m_.XAxis.MinV, SetupField::MinXV, LimitSlot(axis, 1),
                   "minimum", min, named))
      return false;
    if (!named) m_.XScales.ScaleMin[x_slot_] = min;
  }
  if (log && min <= 0)
    return Reject(SetupField::MinXV, kMsgFieldNotPositiveOnLog);
  line_.MinV[1] = min;
  Real max = 0.0L;
  // The maximum is read from the field for a new plot and for the first line on an upper scale
  // that does not exist yet. Otherwise the remembered one is used, so lines on one scale share
  // their maximum.
  if (m_.IsOverlay && !(upper && !m_.HasX2Scale)) {
    max = m_.XScales.ScaleMax[x_slot_];
  } else {
    if (!ReadField(m_.XAxis.MaxV, SetupField::MaxXV, LimitSlot(axis, 2),
                   "maximum", max, named))
      return false;
    if (!named) m_.XScales.ScaleMax[x_slot_] = max;
    // A range of no width would divide the drawing by zero.
    if (!named && max <= min)
      return Reject(SetupField::MaxXV, kMsgFieldNotAboveMinimum,
                    TrimSpaces(m_.XAxis.MinV.Text));
  }
  if (log && max <= 0)
    return Reject(SetupField::MaxXV, kMsgFieldNotPositiveOnLog);
  line_.MaxV[1] = max;
  return true;
}

bool SetupOk::YLimits() {
  // Once a right scale exists the Y fields are not read at all; ScaleSides supplies the limits
  // from the existing scales.
  if (m_.HasY2Scale) return true;
  const SetupAxisControls& y = m_.YAxis;
  const std::int32_t code = LetterStyleCode(y.StyleBox);
  if (code >= 0) line_.Style[2] = static_cast<std::uint8_t>(code);
  std::int32_t digits = 0;
  if (ShortStrToInt(y.DigitBox, digits)) line_.PlotDigits[2] = digits;
  line_.LogLinear[2] = y.Log ? 1 : 0;
  // A polar radius is never tested as logarithmic, so its minimum of 0 passes.
  const bool log = y.Log && !m_.isPolarPlot;
  const std::int32_t min_axis = y.ScaleBoxIndex == 1 ? 3 : 2;
  Real min = 0.0L;
  bool named = false;
  if (!ReadField(y.MinV, SetupField::MinYV, LimitSlot(min_axis, 1), "minimum",
                 min, named))
    return false;
  if (!named && log && min <= 0)
    return Reject(SetupField::MinYV, kMsgFieldNotPositiveOnLog);
  line_.MinV[2] = min;
  const std::int32_t max_axis = line_.YScale == 1 ? 2 : 3;
  Real max = 0.0L;
  if (!ReadField(y.MaxV, SetupField::MaxYV, LimitSlot(max_axis, 2), "maximum",
                 max, named))
    return false;
  // Equal typed limits are refused too, because 5 to 5 would leave the axis without width.
  if (!named && max <= min)
    return Reject(SetupField::MaxYV, kMsgFieldNotAboveMinimum,
                  TrimSpaces(y.MinV.Text));
  if (!named && log && max <= 0)
    return Reject(SetupField::MaxYV, kMsgFieldNotPositiveOnLog);
  line_.MaxV[2] = max;
  return true;
}

bool SetupOk::CheckInterval(const SetupEdit& edit, SetupField field,
                            std::size_t a) {
  std::int32_t error_pos = 0;
  const Real v = ParseNumberText(TrimSpaces(edit.Text), error_pos);
  const Real span = line_.MaxV[a] - line_.MinV[a];
  // Written as !(v > 0) the test also catches a NaN, and it keeps zero out of the division below.
  // An interval wider than the axis is refused only while the field can be edited.
  if (error_pos != 0 || TrimSpaces(edit.Text).empty() || !(v > 0) ||
      (v > span && edit.Enabled)) {
    line_.Interval[a] = 0.0L;
    line_.MajorTicks[a] = kPlotSetupOkDefaultMajorTicks;
    const SetupAxisControls& axis = a == 1 ? m_.XAxis : m_.YAxis;
    return Reject(field, kMsgFieldBadInterval, TrimSpaces(axis.MinV.Text),
                  TrimSpaces(axis.MaxV.Text));
  }
  line_.Interval[a] = v;
  // The tick count is rounded to a whole number: 0 to 10 by 2.5 gives 4, and by 3 gives 3.33 and
  // so 3.
  line_.MajorTicks[a] = static_cast<std::int32_t>(RoundExt(span / v));
  return true;
}

bool SetupOk::XInterval() {
  if (m_.AxisLabelsBoxX.Visible) return true;
  if (m_.isPolarPlot) {
    // The number of segments takes the place of an interval, and the marker value tells the angle
    // axis apart from one with a real interval.
    line_.MajorTicks[1] = m_.SpinSegments.Value;
    line_.Interval[1] = kSegmentedInterval;
    return true;
  }
  const std::int32_t axis = m_.XAxis.ScaleBoxIndex == 1 ? 0 : 1;
  Real value = 0.0L;
  if (ReadLimitVariable(m_.Plots(), *m_.MPRPtr, LimitSlot(axis, 3),
                        m_.XAxis.Interval.Text, "interval", value))
    return true;
  if (!m_.XAxis.Interval.Visible) return true;
  return CheckInterval(m_.XAxis.Interval, SetupField::IntervalVX, 1);
}

bool SetupOk::YInterval() {
  if (m_.HasY2Scale || !m_.YAxis.Interval.Visible) return true;
  const std::int32_t axis = m_.YAxis.ScaleBoxIndex == 1 ? 3 : 2;
  Real value = 0.0L;
  if (ReadLimitVariable(m_.Plots(), *m_.MPRPtr, LimitSlot(axis, 3),
                        m_.YAxis.Interval.Text, "interval", value)) {
    line_.Interval[2] = value;
    line_.MajorTicks[2] = static_cast<std::int32_t>(
        RoundExt((line_.MaxV[2] - line_.MinV[2]) / value));
    return true;
  }
  return CheckInterval(m_.YAxis.Interval, SetupField::IntervalVY, 2);
}

// Has to run after YLimits and YInterval, because the limits and ticks it copies from an existing
// scale replace what they put into the template.
void SetupOk::ScaleSides() {
  counter_ = 1;
  line_.YScale = 1;
  line_.XScale = 1;
  line_.ContourVarNo = 0;
  const MultiplePlotRec& plot = *m_.MPRPtr;
  if (m_.IsOverlay) {
    line_.YScale = m_.YAxis.ScaleBoxVisible ? y_scale_box_ + 1 : 1;
    // Counted from the lines already in the plot, so the new one follows the last: with two lines
    // present it becomes number 3.
    counter_ = static_cast<std::int32_t>(plot.PlotInfoList.size()) + 1;
    line_.XScale = m_.XAxis.ScaleBoxVisible ? m_.XAxis.ScaleBoxIndex + 1 : 1;
  }
  ExistingScales& y = m_.YScales;
  if (m_.IsOverlay && m_.HasY2Scale) {
    m_.YAxis.ScaleBoxIndex = 0;
    for (const auto& l : plot.PlotInfoList) {
      // The first line found on the right scale speaks for the whole scale, and its limits refresh
      // the remembered ones in slot 2.
      if (l->YScale != 2) continue;
      y.ScaleMin[2] = l->MinV[2];
      y.ScaleMax[2] = l->MaxV[2];
      y.ScaleInt[2] = l->Interval[2];
      y.ScaleTicks[2] = l->MajorTicks[2];
      y.LogLinear[2] = l->LogLinear[2] == 1;
      break;
    }
    const std::size_t side = y_scale_box_ == 1 ? 2 : 1;
    // A line on the right scale takes the remembered limits each time. On the left only the first
    // entry of this OK copies them; later entries keep what the template already holds.
    if (side == 2 || m_.isFirstSelected) {
      line_.YScale = static_cast<std::int32_t>(side);
      line_.MinV[2] = y.ScaleMin[side];
      line_.MaxV[2] = y.ScaleMax[side];
      line_.Interval[2] = y.ScaleInt[side];
      line_.MajorTicks[2] = y.ScaleTicks[side];
      line_.LogLinear[2] = y.LogLinear[side] ? 1 : 0;
    }
  }
  if (m_.IsOverlay && !m_.HasY2Scale && line_.YScale == 1 &&
      !plot.PlotInfoList.empty()) {
    // Lines on the left scale must share one set of limits to be drawn against the same axis, so
    // the plot's first line decides. An entry that opens a new right scale skips this and keeps
    // the limits typed for it.
    const PlotInfoRec& first = *plot.PlotInfoList.front();
    line_.MinV[2] = first.MinV[2];
    line_.MaxV[2] = first.MaxV[2];
    line_.Interval[2] = first.Interval[2];
    // The first line's ticks: a new plot has remembered none.
    line_.MajorTicks[2] = first.MajorTicks[2];
  }
}

// The table as a macro statement names it.
static std::string MacroTableName(std::int32_t tn) {
  // Arrays and Integral tables are named by tab number, such as ARR2 or INT1, the others by their
  // quoted name. The kind must be a valid index here; a kind without a window gives an empty name.
  const auto& form = TableForms()[static_cast<std::size_t>(tn)];
  if (!form) return {};
  if (tn == kArraysKind) return "ARR" + std::to_string(form->MultipleTableID());
  if (tn == kIntegralKind) return "INT" + std::to_string(form->MultipleTableID());
  const MultipleTableRec* table = CurrentTableOf(*form);
  return "'" + (table ? table->Name : std::string()) + "'";
}

void SetupOk::RecordMacro() {
  // The hook is empty unless something listens for statements, and then no text is built.
  const auto& record = WindowLinks().MacroMemoAdd;
  if (!record) return;
  const MultiplePlotRec& plot = *m_.MPRPtr;
  std::string s;
  if (!m_.IsOverlay) {
    // Only the first line of a new plot is written as NewPlot. AfterLine turns on the overlay
    // flag, so further Y entries of the same OK are written as OverlayPlot statements.
    s = "NewPlot Name='Plot " +
        std::to_string(PlotNumberOf(m_.Plots(), &plot)) + "'";
  } else {
    s = "OverlayPlot Name='" + plot.UserCaption + "'";
  }
  s += " Table=" + MacroTableName(m_.TN) + "  X=" + line_.AxisName[1] +
       "  Y=" + line_.AxisName[2] + "  Rows=" + std::to_string(line_.FirstRun) +
       ".." + std::to_string(line_.LastRun) +
       "  Line=" + std::to_string(line_.LineNo) +
       "  Symbol=" + std::to_string(line_.SymbolNo) + "  Color=";
  // NewPlot statements give the colour as a number and OverlayPlot statements as a name; only the
  // latter can add RIGHT for the second scale.
  if (!m_.IsOverlay) {
    s += std::to_string(line_.ColorNo);
  } else {
    s += GetColorName(line_.ColorNo);
    if (line_.YScale != 1) s += "  RIGHT";
  }
  record(s);
}

void SetupOk::LegendItem() {
  if (!m_.LegendBox.Checked || last_ == nullptr) return;
  const FormatInfoRec& f = SettingsState().FormatInfo;
  MultiplePlotRec& plot = *m_.MPRPtr;
  PlotTextRec* t = NewText(
      PlotNumberOf(m_.Plots(), &plot), FixedVarName(last_->AxisName[2]),
      OrientationType::Horizontal, 0, Int16GroupAt(f.AxisFontNo, kSideBottom),
      Int16GroupAt(f.AxisSizeNo, kSideBottom) - 1, 0, 0, /*isOpaque=*/true);
  if (t == nullptr) return;
  SetSmallRect(t->theRect, plot.H0 + kLegendLeft,
               plot.VMax + kLegendStep * last_->PlotNo, kUnmeasuredExtent,
               kUnmeasuredExtent);
  t->LegendPlotNo = last_->PlotNo;
}

// The legends made by this OK move to the upper right corner when a curve
// point falls in their block at the upper left and none falls there.
void SetupOk::LegendSide() {
  MultiplePlotRec& plot = *m_.MPRPtr;
  std::vector<PlotTextRec*> legends;
  std::int32_t width = 0;
  for (const auto& t : plot.PlotTextList) {
    // Items that already have a measured right edge come from earlier and keep their place.
    if (t->LegendPlotNo < 1 || t->theRect.Right != kUnmeasuredExtent) continue;
    legends.push_back(t.get());
    // The texts are not measured yet, so the width is estimated as average character width times
    // length, and the longest one sets the block's width.
    width = std::max(width, ctx_.screen.AvgCharWidth() *
                                static_cast<std::int32_t>(t->theText.size()));
  }
  if (legends.empty() || plot.PlotInfoList.empty()) return;
  std::int32_t top = legends.front()->theRect.Top;
  std::int32_t bottom = top;
  for (const PlotTextRec* t : legends) {
    top = std::min<std::int32_t>(top, t->theRect.Top);
    bottom = std::max<std::int32_t>(bottom, t->theRect.Top + kLegendStep);
  }
  const std::int32_t block = kLegendSampleLength + width;
  const std::int32_t left_at = plot.H0 + kLegendLeft - kLegendSampleLength;
  const std::int32_t right_at = plot.HMax - block - 10;
  // Tests whether a data point of any line falls in the block starting at `from`. Only the points
  // count, not the strokes between them, and the shorter of the two data columns limits the loop.
  const auto crossed = [&](std::int32_t from) {
    for (const auto& line : plot.PlotInfoList) {
      const std::size_t n = std::min(
          {static_cast<std::size_t>(std::max(line->NPts, 0)),
           line->XYData[1].size(), line->XYData[2].size()});
      for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t px = AxisToPixel(plot, *line, 1, line->XYData[1][i]);
        const std::int32_t py = AxisToPixel(plot, *line, 2, line->XYData[2][i]);
        if (px >= from && px <= from + block && py >= top && py <= bottom)
          return true;
      }
    }
    return false;
  };
  // The legends stay at the left when the plot is too narrow for two places, when the left is
  // free, or when the right is no better.
  if (right_at <= left_at || !crossed(left_at) || crossed(right_at)) return;
  // The rectangle holds only the text, and the line sample is drawn to its left, so the text
  // starts one sample length inside the block.
  for (PlotTextRec* t : legends)
    t->theRect.Left = static_cast<std::int16_t>(right_at + kLegendSampleLength);
}

void SetupOk::AfterLine() {
  last_ = m_.LineSetup.PlotInfoPtr;
  m_.isFirstSelected = false;
  // From here on the next Y entry joins this plot instead of starting one, which changes how its
  // limits, scale side and macro statement are worked out.
  m_.IsOverlay = true;
  ++line_.PlotNo;
  line_.AnimateOrder = line_.PlotNo;
  // A line on a second scale makes that scale exist for the entries that follow; they then take
  // its limits instead of reading the fields.
  if (last_->XScale == 2) m_.HasX2Scale = true;
  if (last_->YScale == 2) {
    m_.HasY2Scale = true;
    m_.HoldYScale = 2;
    line_.MaxV[2] = last_->MaxV[2];
  }
  // Colours run from 0 to 15 and start over at 0, while symbols start over at 1, so stepping never
  // brings back symbol 0.
  if (step_colour_)
    line_.ColorNo =
        line_.ColorNo >= kPlotSetupOkLastSteppedColor ? 0 : line_.ColorNo + 1;
  if (step_symbol_)
    line_.SymbolNo = line_.SymbolNo >= kPlotSetupOkLastSteppedSymbol
                         ? 1
                         : line_.SymbolNo + 1;
  line_.SymbolSize = m_.isBarPlot ? kBarSymbolSize : kLineSymbolSize;
  // The plot being made takes the choice, not the plot shown meanwhile.
  if (m_.isBarPlot) {
    for (PlotWInfoRec* w : SettingsOf(m_.Plots(), *m_.MPRPtr))
      w->SidebySideBars = m_.SidebySideCB.Checked;
  }
  line_.SymbolShowEvery = 1;
  LegendItem();
}

// Builds one line for one Y column. Names, formats and the Log flag come first, then limits, then
// intervals, which need the span, then the scale side; only a complete template is recorded and
// copied for NewPlotLine. Any refusal ends here, before the document is marked as changed.
bool SetupOk::Entry(std::int32_t y_code) {
  ColumnOf(m_.ChosenX, 1);
  ColumnOf(y_code, 2);
  y_names_.push_back(line_.AxisName[2]);
  Formats();
  const bool numeric_x = !m_.AxisLabelsBoxX.Visible;
  if (numeric_x) {
    line_.LogLinear[1] = m_.XAxis.Log ? 1 : 0;
    // The X grid is set by the first line of a new plot only; lines added later leave the
    // template's setting alone.
    if (!m_.IsOverlay) line_.GridLines[1] = m_.XAxis.Grid.Checked;
  }
  if (!m_.HasY2Scale) line_.GridLines[2] = m_.YAxis.Grid.Checked;
  if (!XLimits() || !YLimits()) return false;
  if (numeric_x && !XInterval()) return false;
  if (!YInterval()) return false;
  for (std::size_t a = 1; a <= 2; ++a) {
    line_.MinorTicks[a] = MinorTicksOf(line_.Interval[a], line_.MajorTicks[a]);
    line_.Ticksat239[a] = false;
    line_.ZeroLine[a] = 0;
  }
  MarkChanged(StatusReason::PlotsEdited);
  ScaleSides();
  // The statement quotes names, rows and scale side from the template, so it has to follow
  // ScaleSides.
  RecordMacro();
  line_.PlotNo = counter_;
  line_.DoUncertainty[1] = line_.DoUncertainty[2] = m_.ErrorBarsCB.Checked;
  NewPlotLineSetup& setup = m_.LineSetup;
  // This is a copy, so changes made to the template after this point reach the next line, not this
  // one.
  setup.aPlotInfo = line_;
  setup.SpinFirst = m_.SpinFirst;
  setup.SpinLast = m_.SpinLast;
  setup.Offset = m_.Offset;
  setup.PolarPlot = m_.isPolarPlot;
  setup.ShowArrayIndices = m_.LabelPointCB.Checked;
  setup.doPlotDataWarnings = m_.doPlotDataWarnings;
  const bool built =
      NewPlotLine(m_.Plots(), PlotNumberOf(m_.Plots(), m_.MPRPtr), setup,
                  ctx_.screen);
  // The flag is carried back so that what NewPlotLine left in it also holds for the remaining
  // entries.
  m_.doPlotDataWarnings = setup.doPlotDataWarnings;
  if (!built) return Fail();
  AfterLine();
  return true;
}

bool SetupOk::YAxisLabel() {
  // Only a new plot with several Y entries needs a joint title. The prompt offers the names in the
  // order they were built, separated by commas.
  if (m_.NSelected <= 1 || !m_.isNewPlot) return true;
  std::string joined;
  for (const std::string& name : y_names_) {
    if (!joined.empty()) joined += ",  ";
    joined += name;
  }
  TextQueryRequest request;
  request.caption = GetMessageText(kMsgYAxisLabel);
  request.default_text = joined;
  const std::optional<std::string> answer = G().services->QueryText(request);
  if (!answer) {
    // AfterLine has set the flag for the lines built, so a cancelled prompt puts back the value it
    // had when OK was pressed.
    m_.IsOverlay = held_overlay_;
    return Fail();
  }
  MultiplePlotRec& plot = *m_.MPRPtr;
  for (auto& t : plot.PlotTextList) {
    if (t->IsAxisTitle != 2) continue;
    t->theText = CutText(*answer, kShortTextCapacity);
    t->theText80 = CutText(t->theText, kPlotSetupOkCaptionChars);
    const Rect32 r = SmallRectToRect(plot.PlotWInfo.PlotClipRect);
    // The title runs along the axis, so its text width is its extent from top to bottom. In a clip
    // area from 100 to 500 a title 120 wide starts at 300 - 60 = 240.
    const std::int32_t top =
        (r.Top + r.Bottom) / 2 - VarNameWidth(t->theText, ctx_.screen) / 2;
    const std::int32_t height = t->theRect.Bottom - t->theRect.Top;
    t->theRect.Top = static_cast<std::int16_t>(top);
    // A bottom edge that has not been measured keeps its marker; otherwise it moves with the top
    // so that the height stays the same.
    if (t->theRect.Bottom != kUnmeasuredExtent)
      t->theRect.Bottom = static_cast<std::int16_t>(top + height);
    break;
  }
  return true;
}

}  // namespace

bool SetupOk::Run() {
  y_scale_box_ = m_.YAxis.ScaleBoxIndex;
  held_overlay_ = m_.IsOverlay;
  // An overlay takes the remembered limits of the side it is drawn on; a
  // new plot keeps what its first line read in slot 2.
  x_slot_ = m_.IsOverlay ? (m_.XAxis.ScaleBoxIndex == 1 ? 2 : 1) : 2;
  m_.ModalResult = kResultOk;
  m_.RejectedField = SetupField::None;
  ClearError();
  if (m_.MPRPtr == nullptr) return Fail();
  line_.TableNo = m_.TN;
  const TableFormRec* form = Form();
  // Turns run numbers into rows: an Arrays table whose first index is 0 has offset 1, and one
  // starting at 1 has offset 0, like the other kinds. Runs depends on it, so it must be set first.
  m_.Offset = m_.TN == kArraysKind && form ? 1 - form->ArraysFirstIndex : 0;
  if (!Runs()) return false;
  Appearance();
  if (m_.TN == kIntegralKind && m_.TableIDBox.Visible) {
    // The Integral tab chosen may have gone while the dialog was open.
    const std::int32_t i = m_.TableIDBox.ItemIndex;
    const auto& tables = G().TableLists[kIntegralKind];
    const bool found =
        i >= 0 && i < static_cast<std::int32_t>(m_.TableIDBox.Items.size()) &&
        std::any_of(tables.begin(), tables.end(), [&](const auto& t) {
          return t->Name == m_.TableIDBox.Items[static_cast<std::size_t>(i)].Text;
        });
    if (!found) return Fail();
  }
  // The loop works on a copy, so a change to the model's selection while lines are being built
  // cannot upset it.
  const std::vector<std::int32_t> selected = m_.ChosenY;
  for (const std::int32_t code : selected)
    if (!Entry(code)) return false;
  if (!YAxisLabel()) return false;
  // The last line built is handed on, and it is null when no Y entry was selected.
  if (!PlaceStringLabels(m_, ctx_, last_)) return Fail();
  LegendSide();
  return Finish();
}

bool SetupOk::Finish() {
  MultiplePlotRec& plot = *m_.MPRPtr;
  const std::int32_t n = PlotNumberOf(m_.Plots(), &plot);
  PlotFormRec& plots = m_.Plots();
  const std::string caption =
      CutText(m_.TitleEdit.Text, kPlotSetupOkCaptionChars);
  plot.UserCaption = caption;
  // Title, description and bar option go into the record and, if this plot is being shown, into
  // the working copy as well.
  for (PlotWInfoRec* w : SettingsOf(plots, plot)) {
    w->UserCaption = caption;
    w->Description = CutText(m_.DescriptionEdit.Text, kShortTextCapacity);
    w->PrintDescription = m_.doPrintCB.Checked;
    w->SidebySideBars = m_.isBarPlot && m_.SidebySideCB.Checked;
  }
  // Bars were built with size 12; the finished plot gives 15 to all its lines, including those it
  // had before.
  if (m_.isBarPlot)
    for (auto& l : plot.PlotInfoList) l->SymbolSize = kBarPlotSymbolSize;
  // The plot shown until now is stored before the tab changes, so that changes held only in the
  // working copy are not lost.
  if (plots.CurrentPlot > 0 && plots.CurrentPlot != n)
    StoreShownPlot(plots, plots.CurrentPlot);
  // Tabs count from 0 and plots from 1, and the index must be set before the tab change is carried
  // out.
  plots.TabIndex = n - 1;
  if (static_cast<std::size_t>(n) <= plots.PlotTabs.size())
    plots.PlotTabs[static_cast<std::size_t>(n - 1)] = caption;
  PlotTabControlChange(plots);
  if (m_.LabelPointCB.Checked && last_ != nullptr)
    LabelArrayIndices(m_, *last_);
  plots.Visible = true;
  // Stored again at the end, after the tab change and the array-index labels.
  StoreShownPlot(plots, n);
  // The hook is optional and runs only when lines were added to an existing plot.
  if (!m_.isNewPlot && PlotHooks().CheckHotWire) PlotHooks().CheckHotWire(false);
  MarkChanged(StatusReason::PlotsEdited);
  return true;
}

}  // namespace kyv

// All working state lives in this one object, so each press of OK starts afresh apart from what
// the model itself keeps.
bool kyv::PlotSetupModel::OKBtnClick(const PlotSetupOkContext& ctx) {
  SetupOk ok(*this, ctx);
  return ok.Run();
}

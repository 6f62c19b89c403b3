// PlotSetupModel.h - the X-Y, bar and polar plot set-up dialog without its
// widgets: every control as plain state (items with their codes, text,
// checks, enabled, visible, captions), its opening in the four modes, the
// column lists and run range of the chosen table, the reactions to the
// lists, tables, scale sides, Linear/Log, number formats and style lists,
// Cancel, and MinMax, which proposes one axis from the chosen table
// columns or shows the existing scale of an overlaid plot. A view mirrors
// it; a macro statement drives it the same way.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "core/model/TableRecs.h"
#include "platform/Real.h"
#include "plots/dialogs/NewPlotLine.h"
#include "plots/model/AxisScaleRules.h"
#include "plots/model/PlotRecs.h"
#include "tables/TableForm.h"

namespace kyv {

struct PlotFormRec;

class PlotTextMetrics;
class ScreenFontMetrics;
class SkipStrLabelModel;

// Column codes of the X and Y lists: the 1-based column number n, plus
// kAltUnitsEntry for the entry in the column's alternative units, plus
// kStringColumnEntry (X list) for a column of strings.
inline constexpr std::int32_t kAltUnitsEntry = 80000;
inline constexpr std::int32_t kStringColumnEntry = 90000;

// Captions of the format panels' styles.
inline constexpr std::string_view kAutoStyleLetter = "A";
inline constexpr std::string_view kFixedStyleLetter = "F";
inline constexpr std::string_view kFloatStyleLetter = "E";

// What the polar plot's angle axis shows: degrees, or two pi in the
// Symbol font.
inline constexpr std::string_view kPolarAngleMin = "0";
inline constexpr std::string_view kPolarDegreesMax = "360";
inline constexpr std::string_view kPolarRadiansMax = "2p";

// An edit box of the dialog.
struct SetupEdit {
  std::string Text;
  bool Enabled = true;
  bool Visible = true;
};

// A label, group or button of the dialog.
struct SetupControl {
  std::string Caption;
  bool Visible = true;
  bool Enabled = true;
};

// A check box or radio button.
struct SetupCheck : SetupControl {
  bool Checked = false;
};

// One entry of a list: its text and its code (a column code of the X and
// Y lists, a table kind, a style number).
struct SetupListItem {
  std::string Text;
  std::int32_t Code = 0;
  bool Selected = false;  // the Y list's multiple selection
};

// A list box or drop-down list; ItemIndex is the chosen (or, in the Y
// list, the focused) entry, -1 none.
struct SetupList : SetupControl {
  std::vector<SetupListItem> Items;
  std::int32_t ItemIndex = -1;
  // The code of the chosen entry, `none` when there is none.
  std::int32_t ChosenCode(std::int32_t none = -1) const;
  // The position of the entry with `code`, -1 when none.
  std::int32_t IndexOfCode(std::int32_t code) const;
};

// A spin edit.
struct SetupSpin : SetupControl {
  std::int32_t Value = 1;
  std::int32_t Min = 1;
  std::int32_t Max = 1;
  std::int32_t Step = 1;
};

// The controls of one axis group (X: MinXV, MaxXV, IntervalVX, XStylebox,
// XDigitBox, LinearX/LogX, XScaleBox; Y: the same with Y).
struct SetupAxisControls {
  SetupEdit MinV;
  SetupEdit MaxV;
  SetupEdit Interval;
  std::string StyleBox{kAutoStyleLetter};  // "A", "F" or "E"
  std::string DigitBox = "4";
  bool StyleBoxEnabled = true;
  bool DigitBoxEnabled = true;
  bool Log = false;  // Log checked, else Linear
  bool LogLinearEnabled = true;
  std::int32_t ScaleBoxIndex = 0;  // 0 lower X or left Y, 1 upper or right
  // The rest of the group, as the dialog opens.
  std::string GroupCaption;  // "X-Axis", "Y-Axis"
  SetupControl MinLabel{"Minimum"};
  SetupControl MaxLabel{"Maximum"};
  SetupControl IntervalLabel{"Interval"};
  SetupControl FormatLabel{"Format"};
  std::string LinearCaption = "Linear";
  std::string LogCaption = "Log";
  bool LogLinearVisible = true;
  bool StyleBoxVisible = true;
  bool DigitBoxVisible = true;
  bool StyleBoxGrey = false;  // the panel's text greyed
  bool DigitBoxGrey = false;
  SetupCheck Grid{{"Grid lines"}};
  bool ScaleBoxVisible = false;
  // MaxXV is drawn in the Symbol font (polar plots: "2p" reads 2 pi).
  bool MaxSymbolFont = false;
};

// The overlaid plot's existing scales of one axis, indexed 1 lower (left)
// and 2 upper (right).
struct ExistingScales {
  std::array<Real, 3> ScaleMin{};
  std::array<Real, 3> ScaleMax{};
  std::array<Real, 3> ScaleInt{};
  std::array<DecForm, 3> ScaleForm{};
  std::array<bool, 3> LogLinear{};  // true: logarithmic
  std::array<std::int32_t, 3> ScaleTicks{};  // major tick counts
};

// Help contexts of the dialog's modes.
inline constexpr int kPlotSetupHelpContext = 225;
inline constexpr int kBarPlotSetupHelpContext = 226;
inline constexpr int kOverlaySetupHelpContext = 65;

// Codes of the style lists' "Auto" entries: the colour and symbol that
// step from line to line.
inline constexpr std::int32_t kAutoColorCode = 16;
inline constexpr std::int32_t kAutoSymbolCode = 22;
// Symbols a new X-Y plot offers (the bars, 16..21, are left out).
inline constexpr std::int32_t kNewPlotSymbols = 16;
inline constexpr std::int32_t kPlotColors = 16;
inline constexpr std::int32_t kPlotSymbols = 22;
inline constexpr std::int32_t kBarPatterns = 6;
// First symbol drawn as a bar pattern in the symbol list.
inline constexpr std::int32_t kFirstBarSymbol = 16;

// Entries of the scale-side lists.
inline constexpr std::string_view kX1ScaleItem = " X1 (lower X-scale)";
inline constexpr std::string_view kX2ScaleItem = " X2 (upper X-scale)";
inline constexpr std::string_view kY1ScaleItem = " Y1 (left Y-scale)";
inline constexpr std::string_view kY2ScaleItem = " Y2 (right Y-scale)";

// The mode the dialog opens in.
enum class PlotSetupMode : std::uint8_t { XY, Bar, Polar, Overlay };

// The field OK refused: the view focuses it and selects its text.
enum class SetupField : std::uint8_t {
  None,
  SpinFirst,
  SpinLast,
  MinXV,
  MaxXV,
  IntervalVX,
  MinYV,
  MaxYV,
  IntervalVY,
};

// What OK needs of the desktop: the screen font's character width and
// height (axis titles, label spacing), plot text measured in its fonts
// (string labels), and the String Label Setup dialog (false: Cancel).
struct PlotSetupOkContext {
  const ScreenFontMetrics& screen;
  const PlotTextMetrics& text;
  std::function<bool(SkipStrLabelModel&)> SkipLabelsDialog;
};

// The minor ticks of an axis with `major` ticks of `interval`: one more
// than the largest divisor 9..2 that gives one digit times a power of ten,
// 1 (no minor ticks) above 6 major ticks or when none fits.
std::int32_t MinorTicksOf(Real interval, std::int32_t major);

// The table window of kind `tn`, null when none or not a table kind.
TableFormRec* SetupTableForm(std::int32_t tn);
// The current table of the window of kind `tn`, null when none.
const MultipleTableRec* SetupCurrentTable(std::int32_t tn);

class PlotSetupModel {
 public:
  // The dialog over `plots`, the document's plots, which it adds to.
  explicit PlotSetupModel(PlotFormRec& plots);
  PlotFormRec& Plots() const { return plots_; }

  // --- opening ---
  // Sets the three mode fields for `mode`; Overlay takes the shown plot
  // (polar when its first line is).
  void SetMode(PlotSetupMode mode);
  // Prepares the dialog: captions and visibility of the mode, the plot
  // record (a new one, or the shown plot's), the existing scales, the
  // table choice, the lists, the runs and the proposals.
  void FormActivate();

  // --- the column lists and runs ---
  // `keep_index`: the chosen entry stays where it was when the new list
  // has it; otherwise the first is chosen and XColumnClick runs.
  // `ctrl` as for the list's handler.
  void SetXList(bool keep_index = false, bool ctrl = false);
  void SetYList();
  void SetRows();
  // The handlers of the two lists; `ctrl`: the Ctrl key was held, which
  // keeps the typed limits.
  void XColumnClick(bool ctrl);
  void YColumnClick(bool ctrl);
  // The user chooses X entry `index`, or sets Y entry `index` selected or
  // not; each runs the list's handler.
  void ChooseX(std::int32_t index, bool ctrl);
  void SelectY(std::int32_t index, bool selected, bool ctrl);
  // The Y list's selection as a view reports it, `current` the entry
  // clicked; runs the list's handler once.
  void SetYSelection(const std::vector<bool>& selected, std::int32_t current,
                     bool ctrl);
  void SpinFirstChange();
  void SpinLastChange();
  void MaxXVExit() { ScaleTouchedX = true; }
  void MaxYVExit() { ScaleTouchedY = true; }
  // Whether "Spline fit" may be used for the X entry of `ItemNo`; unchecks
  // the box when not.
  bool OktoSmooth(std::int32_t ItemNo);
  // "Show error bars" from the chosen columns' uncertainties.
  void SetErrorBarCB(std::int32_t Axis);

  // --- the other controls ---
  void WhichTableBoxChange(bool ctrl);
  void TableIDFill(bool ctrl);
  void TableIDBoxChange(bool ctrl);
  void XScaleBoxChange(bool ctrl);
  void YScaleBoxChange(bool ctrl);
  void LogXClick();
  void LinearXClick();
  void LogYClick();
  void LinearYClick();
  void AutoXClick();
  void FX1Click();
  void EX1Click();
  void AutoYClick();
  void FY1Click();
  void EY1Click();
  // A digit item (0..9) of the X or Y digit menu.
  void NX01Click(std::int32_t digit);
  void NY01Click(std::int32_t digit);
  // The items a style menu (0 Automatic, 1 Fixed decimal, 2 Exponential)
  // and a digit menu (0..9, -1 none) check as they open, for axis 1 or 2.
  std::int32_t StylePopupChecked(std::int32_t axis) const;
  std::int32_t DigitPopupChecked(std::int32_t axis) const;
  void FixXFormatFields(bool enabled);
  void FixYFormatFields(bool enabled);
  void ReformatXMinMax();
  void ReformatYMinMax();
  void SymbolBoxChange();
  void SymbolBoxDropDown();
  // Cancel and the caption's close button: a new plot's record goes, and
  // the plot in front before is shown again (the window hides when there
  // was none).
  void CancelBtnClick();

  // Proposes axis `axis` (1 X, 2 Y) and shows it in that axis's controls,
  // tMinV, tMaxV, tIntervalV and MajorTicksMacro; an axis drawn on an
  // existing scale of the overlaid plot shows that scale, disabled. Reads
  // the table through its record: the table windows' current tables,
  // selections and cells stay as they are.
  void MinMax(std::int32_t axis);

  // The proposal for `axis` from the chosen columns (`col`, 0-based, the
  // column a running macro names; -1 otherwise). `s` holds the previous
  // limits on entry, kept when there is no table.
  void ScaleMinMax(std::int32_t axis, std::int32_t col, AxisScale& s) const;

  // The data range of `axis` into s.MinV .. s.MaxV (kNoValue when there
  // is none) and the first scanned column's format into s.form (Auto
  // chosen for the maximum): the column a running macro names, else the
  // chosen X entry, or every chosen Y entry; without a table kind s stays.
  void FindAxisDataRange(std::int32_t axis, std::int32_t col,
                         AxisScale& s) const;

  // The 0-based column a running macro names for `axis` through
  // aPlotInfo.AxisVar; -1 when no macro runs.
  std::int32_t MacroColumn(std::int32_t axis) const;

  std::int32_t TN = 1;       // table kind; negative: no table
  std::int32_t TableID = 0;  // chosen tab of kind TN; 0 the window's own
  bool isBarPlot = false;
  bool IsOverlay = false;
  bool isPolarPlot = false;
  bool isNewPlot = true;
  bool isFirstSelected = false;  // for OK
  std::int32_t FirstPt = 1;   // proposed first and last run
  std::int32_t LastPt = 1;
  std::int32_t YScaleInd = 1;  // Y scale of the line, 1 or 2
  std::int32_t HoldSymbolNo = 0;  // symbol kept while "Auto" shows
  std::int32_t HoldColorNo = 0;
  std::int32_t NSelected = 0;     // selected Y entries
  std::int32_t StartPlotNo = 1;   // number of the new line in the plot
  // Chosen table tab (0-based) per table kind 1..4.
  std::array<std::int32_t, kTableKindSlots> TableIDBoxIndex{};
  MultiplePlotRec* MPRPtr = nullptr;  // the plot built or overlaid
  std::int32_t HoldFrontPlot = 0;  // plot in front at opening, 0 none
  bool doPlotDataWarnings = true;
  bool AllowAltUnits = true;
  std::int32_t Offset = 0;  // run to Arrays row, set by OK
  bool HasX2Scale = false;
  bool HasY2Scale = false;
  ExistingScales XScales;
  ExistingScales YScales;
  // Codes of the chosen X entry (0 none) and the chosen Y entries in list
  // order.
  std::int32_t ChosenX = 0;
  std::vector<std::int32_t> ChosenY;
  std::int32_t SpinFirst = 1;  // First Run
  std::int32_t SpinLast = 1;   // Last Run
  SetupAxisControls XAxis;
  SetupAxisControls YAxis;
  // The proposal by axis (1 X, 2 Y).
  AxisPair<Real> tMinV{};
  AxisPair<Real> tMaxV{};
  AxisPair<Real> tIntervalV{};
  std::int32_t MajorTicksMacro = 0;
  PlotInfoRec aPlotInfo;  // AxisVar names the columns a macro plots

  // --- OK ---
  // Checks the fields and builds a line per selected Y entry onto the
  // plot, then finishes the plot; true when the dialog closes. A refusal
  // leaves RejectedField (or a message shown) and the dialog open.
  bool OKBtnClick(const PlotSetupOkContext& ctx);
  int ModalResult = 0;  // kResultOk or kResultNone after OK
  SetupField RejectedField = SetupField::None;
  std::int32_t HoldYScale = 0;  // 2 after a line on the right Y scale
  // The template handed to NewPlotLine, and what it reports back.
  NewPlotLineSetup LineSetup;
  bool ScaleTouchedX = false;
  bool ScaleTouchedY = false;

  // --- the controls ---
  std::string Caption;
  int HelpContext = kPlotSetupHelpContext;
  SetupList XColumnList;  // single selection; ChosenX its code
  SetupList YColumnList;  // multiple selection; ChosenY their codes
  bool YListMultiple = true;  // polar plots: one Y entry
  SetupList WhichTableBox;  // entries carry the table kind
  SetupList TableIDBox;     // the tab captions of the kind
  // The ranges of First Run and Last Run (their values: SpinFirst,
  // SpinLast).
  std::int32_t SpinFirstMin = 1;
  std::int32_t SpinFirstMax = 99999;
  std::int32_t SpinLastMin = 1;
  std::int32_t SpinLastMax = 32766;
  SetupSpin SpinSegments;  // polar: angle segments
  SetupControl LineL{"Line"};
  SetupControl SymbolBarL{"Symbol"};
  SetupList LineBox;
  SetupList SymbolBox;
  SetupList ColorBox;
  SetupList BarBox;
  SetupCheck SmoothingBox{{"Spline fit"}};
  SetupCheck AutoUpdate{{"Automatic update"}};
  SetupCheck LegendBox{{"Add legend item"}};
  SetupCheck ErrorBarsCB{{"Show error bars"}};
  SetupCheck LabelPointCB{{"Show array indices"}};
  SetupCheck SidebySideCB{{"Side-by-side bar plot"}};
  SetupCheck doPrintCB{{"Print Description with plot"}};
  SetupEdit TitleEdit;
  SetupEdit DescriptionEdit;
  // "Axis Labels" of a string X column.
  SetupControl AxisLabelsBoxX{"Axis Labels"};
  SetupList SFontBoxX;
  SetupList StyleBoxX;
  SetupList OrientationBoxX;
  SetupSpin SizeVX;
  bool OKBtnEnabled = true;

 private:
  PlotFormRec& plots_;
  SetupAxisControls& Controls(std::int32_t axis) {
    return axis == 1 ? XAxis : YAxis;
  }
  // Opening, in steps.
  void ActivateModeControls();
  void TakeExistingScales();
  void FillWhichTableBox();
  void ActivateNewPlot();
  void ActivateOverlay();
  void SelectOverlaidX(const PlotInfoRec& last);
  void ShowOverlaidY(const PlotInfoRec& last);
  // One list built for kind TN from its current table.
  void FillColumnList(SetupList& list);
  void DropEmptyLastRows();
  // The style and digit menus of axis `axis`.
  // `reformat` false keeps the limit fields as typed (Ctrl held).
  void StyleChosen(std::int32_t axis, std::string_view letter,
                   bool reformat = true);
  void DigitChosen(std::int32_t axis, std::int32_t digit);
  void FixFormatFields(std::int32_t axis, bool enabled);
  void ReformatMinMax(std::int32_t axis);
  void ScaleBoxChange(std::int32_t axis, bool ctrl);
  void ShowAutoStyleItems();
  void ProposeUntouched();
  void ProposeUnlessCtrl(std::int32_t axis, bool ctrl) {
    if (!ctrl) MinMax(axis);
  }
  void SyncChosenCodes();
  // The style (line code 0 E, 1 F, 3 A) and digits of an overlaid line.
  void TakeLineStyle(std::int32_t axis, std::uint8_t style,
                     std::int32_t digits);
  void ShowExistingScale(std::int32_t axis, std::int32_t side);
  void ShowProposal(std::int32_t axis, const AxisScale& s);
  // Widens s's range by column `n` of `table` over the chosen runs;
  // `convert` takes the values into the column's alternative units.
  // False when there is no such column.
  bool ScanColumnRange(const MultipleTableRec& table, std::int32_t n,
                       bool convert, AxisScale& s) const;
};

}  // namespace kyv

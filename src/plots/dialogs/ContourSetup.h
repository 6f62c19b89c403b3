// ContourSetup.h - the X-Y-Z plot set-up dialog without its widgets: every
// control as plain state, its opening for a new plot, an overlay or an
// update of the shown plot's first line, the table and data choice (three
// columns or a block of a 2-D table), the X, Y and Z lists, the five plot
// kinds, the colour variable of a 3-D surface, the six-letter number
// formats and MinMax, which shows the proposed range of one axis. A view
// mirrors it; OK builds the plot from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/XYZPlotChoices.h"
#include "platform/Real.h"
#include "plots/dialogs/ContourSetupOk.h"
#include "plots/dialogs/PlotSetupModel.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

struct PlotFormRec;

inline constexpr int kContourSetupHelpContext = 227;
inline constexpr std::string_view kContourSetupCaption = "X-Y-Z Plot Setup";
// Captions of the Z group.
inline constexpr std::string_view kContourVariableCaption = "Contour Variable";
inline constexpr std::string_view kZAxisVariableCaption = "[ Z-Axis Variable ]";
inline constexpr std::string_view kColorVariableCaption = "[ Color Variable ]";
inline constexpr std::string_view kZAxisCaption = "Z-Axis";
// The texts kept while the colour variable is chosen hold this many
// characters.
inline constexpr std::size_t kZValueTextLength = 30;

// The five radio buttons of the plot kind, in the dialog's order.
enum class ContourKind : std::uint8_t { Lines, Bands, Gradient, Surface, Points };

// Who opens the dialog: the X-Y-Z Plot item, the Overlay Plot item on a
// plot, or Modify Plot's Update Contours (which fills aPlotInfo first).
enum class ContourSetupMode : std::uint8_t { NewPlot, Overlay, Update };

// The six letters of the format panels, in the style menu's order:
// Automatic, N Signif. Figs, Fixed decimal, Exponential, Engineering, Time.
inline constexpr std::array<std::string_view, 6> kContourStyleLetters = {
    "A", "N", "F", "E", "G", "T"};
// The display style a panel letter stands for; any other letter is Auto.
DecStyle ContourLetterStyle(std::string_view letter);
// A plot line's style code for a letter (A 3, E 0, F 1, G 6, N 5, T 7) and
// back; an unknown code shows as "A".
std::uint8_t ContourLetterCode(std::string_view letter);
std::string_view ContourCodeLetter(std::uint8_t code);

// Sets the remembered columns to -1 and the table choice to 0 at every
// document reset.
void RegisterContourSetupResetHook();

class TContourSetup {
 public:
  // The dialog as created over `plots`, the document's plots: lines
  // checked, the layout of isometric lines, the progress panel hidden.
  explicit TContourSetup(PlotFormRec& plots);
  PlotFormRec& Plots() const { return plots_; }

  void SetMode(ContourSetupMode mode);
  // Prepares the dialog for its mode from the remembered choices, the
  // tables and, in update mode, aPlotInfo.
  void FormActivate();

  // Proposes axis `axis` (1 X, 2 Y, 3 Z, 4 colour variable) from the
  // chosen column or block and shows it in that axis's edits.
  void MinMax(std::int32_t axis);

  // --- table and data ---
  void WhichTableBoxChange(bool ctrl);
  void TableIDFill(bool ctrl);
  void TableIDBoxChange(bool ctrl);
  void SetRows();
  // `keep`: the X item stays where it was when the new list has it.
  void SetXList(bool keep = false);
  void SetYList();
  void SetZList();
  void ColumnsRBClick(bool ctrl);
  void TableRBClick(bool ctrl);
  // Any of the four row and column edits of the 2-D block changed.
  void Block2DChange();

  // --- the lists (axis 1 X, 2 Y, 3 Z) ---
  // The user chooses entry `index` of the axis's list; runs its handler.
  void ChooseItem(std::int32_t axis, std::int32_t index, bool ctrl);
  void ColumnListClick(std::int32_t axis, bool ctrl);
  SetupList& List(std::int32_t axis);

  // --- plot kind and colour variable ---
  // The radio button of `kind` is clicked.
  void PlotKindClick(ContourKind kind);
  ContourKind CheckedKind() const;
  // `from_click`: the user clicked the group (not a call from code).
  void ToggleColourVariable(bool from_click);

  // --- number formats, Linear/Log, typing ---
  // A style item (by its letter) or a digit item of axis 1 or 2.
  void StyleItemClick(std::int32_t axis, std::string_view letter);
  void DigitItemClick(std::int32_t axis, std::int32_t digit);
  // The letter a style menu checks as it opens ("A" for any other), the
  // digit a digit menu checks (-1 none).
  std::string_view StylePopupChecked(std::int32_t axis) const;
  std::int32_t DigitPopupChecked(std::int32_t axis) const;
  // The style code a plot line stores for the axis's panel.
  std::uint8_t AxisStyleCode(std::int32_t axis) const;
  void LogClick(std::int32_t axis);
  void LinearClick(std::int32_t axis);
  // Typing in the minimum (0), maximum (1) or interval (2) edit of axis
  // 1..3.
  void EditChange(std::int32_t axis, std::int32_t which);
  void MethodBoxChange();
  void AbortBtnClick();

  // The axis's group of edits (1 X, 2 Y; 3 Z uses MinZV, MaxZV,
  // IntervalVZ).
  SetupAxisControls& Axis(std::int32_t axis) { return axis == 2 ? YAxis : XAxis; }

  // --- OK ---
  // Checks the fields, records the NEWCONTOURPLOT statement while macro
  // recording is on, reads, thins and grids the samples and builds a new
  // plot, an overlay or the update of the shown plot; true when the plot
  // was built and the dialog closes. A refusal names RejectedField (or a
  // message was shown) and leaves every plot as it was.
  bool OKBtnClick(const ContourOkContext& ctx);
  int ModalResult = 0;
  ContourField RejectedField = ContourField::None;
  // The samples while OK runs; empty afterwards.
  XYZSamples Samples;

  // --- fields ---
  Real Sigma = 0.0L;
  bool HasY2Scale = false;
  bool is2D = false;
  std::int32_t FirstPt = 1;
  std::int32_t LastPt = 1;
  std::int32_t MaxPts = 0;
  std::int32_t YScaleInd = 1;
  Real FirstContourV = 0.0L, LastContourV = 0.0L, IntervalContourV = 0.0L;
  std::int32_t FirstCol = 1;
  std::int32_t LastCol = 1;
  bool Abort = false;
  bool inActivate = false;
  std::array<std::int32_t, kTableKindSlots> TableIDBoxIndex{};
  MultiplePlotRec* MPRPtr = nullptr;
  bool ChoosingColor = false;
  std::int32_t ZAxisValueItemIndex = -1;
  std::int32_t ZAxisColorItemIndex = -1;
  std::string MinZValueText;
  std::string MaxZValueText;
  bool doPlotDataWarnings = true;
  // By axis 1..3: the user typed in the minimum, maximum or interval.
  std::array<bool, 5> MinChanged{};
  std::array<bool, 5> MaxChanged{};
  std::array<bool, 5> IntChanged{};
  std::int32_t NGridX = 0;
  std::int32_t TN = 0;
  bool isUpdate = false;
  bool isOverlay = false;
  PlotInfoRec aPlotInfo;
  std::int32_t Offset = 0;
  std::int32_t MajorTicksMacro = 0;
  std::array<Real, 5> tMinV{};  // by axis 1..4
  std::array<Real, 5> tMaxV{};
  std::array<std::int32_t, 5> ContourAxisVar{};

  // --- the controls ---
  std::string Caption;
  int HelpContext = kContourSetupHelpContext;
  SetupList WhichTableBox;  // entries carry the table kind
  SetupList TableIDBox;     // the tab captions of the kind
  SetupControl GroupTypeBox{"Type"};
  SetupCheck ColumnsRB{{"3-column data"}, true};
  SetupCheck TableRB{{"2-D table data"}};
  SetupControl GroupRowBox{"Rows"};
  SetupSpin SpinFirst;
  SetupSpin SpinLast;
  SetupControl RowBox2D{"Rows", false};
  SetupControl ColBox2D{"Columns", false};
  SetupEdit FirstRow2D{"1"};
  SetupEdit LastRow2D{"20"};
  SetupEdit FirstCol2D{"1"};
  SetupEdit LastCol2D{"20"};
  // The 2-D edits (first row, last row, first column, last column) whose
  // text is not a whole number; the Z range is not renewed while any is.
  std::array<bool, 4> Block2DBad{};
  // Lists: entry codes are the 1-based column plus kStringColumnEntry for
  // a column of strings.
  SetupList XColumnList;
  SetupList YColumnList;
  SetupList ZColumnList;
  bool ZListShowsColour = false;
  SetupAxisControls XAxis;
  SetupAxisControls YAxis;
  SetupEdit MinZV{"0"};
  SetupEdit MaxZV{"1"};
  SetupEdit IntervalVZ{".1"};
  SetupControl IntervalLZ{"Interval"};
  SetupControl ZVariableGroup{std::string(kContourVariableCaption)};
  SetupControl PlotKindGroup;  // the plot-kind buttons
  SetupCheck LinesB{{"Isometric Lines"}, true};
  SetupCheck BandsB{{"Color Bands"}};
  SetupCheck GradientRB{{"Gradient Plot"}};
  SetupCheck Plot3DRB{{"3-D Surface"}};
  SetupCheck Plot3DPtsRB{{"3-D Points"}};
  SetupCheck LegendBox{{"Label contours"}};
  SetupControl ResolutionBox;
  SetupList MethodBox;
  SetupSpin ResolutionInd;  // a track bar
  SetupControl SmoothingL{"Smoothing"};
  SetupSpin SmoothingBar;    // a track bar
  SetupControl PointsBox{"", false};
  SetupList ColorBox;
  SetupList SymbolBox;
  SetupSpin SizeTrack;      // a track bar
  SetupList LineBox;
  SetupCheck SplineBox{{"Spline fit", false}};
  SetupEdit TitleEdit;
  SetupEdit DescriptionEdit;
  SetupCheck doPrintCB{{"Print Description with plot"}};
  SetupControl ProgressPanel{"", false, false};
  std::int32_t ProgressPosition = 0;
  bool OKBtnEnabled = true;

 private:
  PlotFormRec& plots_;
  XYZPlotChoices& Choices() const;
  SetupCheck& KindButton(ContourKind kind);
  void FillWhichTableBox();
  void FillList(SetupList& list, bool marks);
  void ChooseRemembered();
  void UpdateOKBtn();
  void ShowXY(std::int32_t axis, std::int32_t ticks);
  void ShowZ(std::int32_t axis, std::int32_t ticks);
  void ProposeUnlessCtrl(std::int32_t axis, bool ctrl) {
    if (!ctrl) MinMax(axis);
  }
  bool Overlays3DPoints() const;
  std::array<bool, 3> linear_checked_{};  // neither at creation
};

}  // namespace kyv

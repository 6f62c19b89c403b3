// ContourSetup.cpp - the X-Y-Z set-up model: opening, table and data
// choice, the three lists, plot kinds, colour variable, number formats and
// the axis proposals shown in the edits.
#include "plots/dialogs/ContourSetup.h"

#include <algorithm>
#include <cmath>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentHooks.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "plots/dialogs/XYZAxisScale.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotList.h"
#include "plots/model/XYZRecords.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableKinds.h"
#include "tables/data/TableKinds.h"

namespace kyv {

static constexpr int kMsgIncludeLegend = 434;
static constexpr int kMsgLabelContours = 435;
// The band record's marks: a Z variable of -99 is a 2-D block; 999 says
// entries 21..24 hold the list choices.
static constexpr std::int32_t kBandZVarEntry = kBandAxisVars + 2;
static constexpr Real kBlockZVar = -99.0L;
static constexpr Real kChoicesMark = 999.0L;
// The X and Y limits of a 2-D block: across its columns and rows.
static constexpr std::string_view kBlockMin = "0.0";
static constexpr std::string_view kBlockMax = "1.0";
static constexpr std::string_view kBlockInterval = "0.1";
static constexpr std::int32_t kColours = 16;
static constexpr std::int32_t kResolutionMax = 101;

namespace {
// One row ties together the letter shown in a style box, the style that formats the edits and the
// code kept in the line's Style.
struct LetterInfo {
  std::string_view letter;
  DecStyle style;
  std::uint8_t code;
};
// "A" has to stay first: ContourLetterCode and ContourCodeLetter fall back to entry 0 when nothing
// matches.
constexpr LetterInfo kLetters[] = {
    {"A", DecStyle::Auto, 3},       {"E", DecStyle::FloatDecimal, 0},
    {"F", DecStyle::FixedDecimal, 1}, {"G", DecStyle::EngDecimal, 6},
    {"N", DecStyle::SigFigs, 5},    {"T", DecStyle::TimeForm, 7},
};
}  // namespace

// The match is exact and upper case; an empty or unknown letter formats as Auto.
DecStyle ContourLetterStyle(std::string_view letter) {
  for (const LetterInfo& l : kLetters)
    if (l.letter == letter) return l.style;
  return DecStyle::Auto;
}

std::uint8_t ContourLetterCode(std::string_view letter) {
  for (const LetterInfo& l : kLetters)
    if (l.letter == letter) return l.code;
  return kLetters[0].code;
}

namespace {

// Short texts are set by appending: GCC 12's restrict check trips on
// assigning them at -O3.
void SetShortText(std::string& s, std::string_view text) {
  s.clear();
  s.append(text);
}

}  // namespace

// Reverses ContourLetterCode. Code 7 gives "T", while a code missing from the table, such as 2,
// gives "A".
std::string_view ContourCodeLetter(std::uint8_t code) {
  for (const LetterInfo& l : kLetters)
    if (l.code == code) return l.letter;
  return kLetters[0].letter;
}

// Index -1 fails the range test in ChooseRemembered, so after a document reset the dialog proposes
// its default columns instead of those remembered from the previous document.
void RegisterContourSetupResetHook() {
  RegisterDocumentHook(DocumentHook::OtherDocumentState, [] {
    XYZPlotChoices& c = SettingsState().XYZChoices;
    c.ContourXIndex = c.ContourYIndex = c.ContourZIndex = -1;
    c.ContourTableID = 0;
  });
}

// Codes follow the position, from 0. The texts are appended without clearing, so the list has to
// be empty beforehand, and the caller answers for `chosen` being in range.
static void SetItems(SetupList& list,
                     std::initializer_list<std::string_view> texts,
                     std::int32_t chosen) {
  std::int32_t code = 0;
  for (std::string_view t : texts) list.Items.push_back({std::string(t), code++});
  list.ItemIndex = chosen;
}

// False for -1 and for any index into an empty list, so callers can pass an unset choice.
static bool ValidIndex(const SetupList& list, std::int32_t index) {
  return index >= 0 && index < static_cast<std::int32_t>(list.Items.size());
}

// The chosen entry's text comparison of FindListItem: upper case.
static std::int32_t FindListItem(const SetupList& list, std::string_view name) {
  const std::string key = UpperAscii(name);
  // Of names that differ only in case the first wins. The result -1 leaves the list without a
  // choice, which keeps OK off.
  for (std::size_t i = 0; i < list.Items.size(); ++i)
    if (UpperAscii(list.Items[i].Text) == key) return static_cast<std::int32_t>(i);
  return -1;
}

TContourSetup::TContourSetup(PlotFormRec& plots) : plots_(plots) {
  XAxis.GroupCaption = "X-Axis";
  YAxis.GroupCaption = "Y-Axis";
  for (SetupAxisControls* a : {&XAxis, &YAxis}) {
    a->MinV.Text = "0";
    a->MaxV.Text = "1";
    a->Interval.Text = ".1";
    a->StyleBox = "F";
    a->DigitBox = "4";
  }
  // Wide limits until SetRows narrows them to the chosen table.
  SpinFirst.Max = SpinLast.Max = 99999;
  SetItems(MethodBox, {"Radial basis function", "Bi-quadratic polynomial", ""}, 0);
  ResolutionInd.Min = 0;
  ResolutionInd.Max = kResolutionMax;
  ResolutionInd.Value = 15;
  SmoothingBar.Min = 0;
  SmoothingBar.Max = 5;
  SmoothingBar.Value = 0;
  for (std::int32_t i = 0; i < kColours; ++i)
    ColorBox.Items.push_back({std::to_string(i), i});
  ColorBox.ItemIndex = 0;
  SetItems(SymbolBox, {"None", "Sphere"}, 1);
  SizeTrack.Min = 4;
  SizeTrack.Max = 18;
  SizeTrack.Value = 8;
  // Codes are the line styles drawn: "Thick" is style 3.
  LineBox.Items = {{"None", 0}, {"Solid", 1}, {"Thick", 3}};
  LineBox.ItemIndex = 0;
  TitleEdit.Text = "Plot 1";
  ContourAxisVar.fill(0);
  tMinV.fill(0.0L);
  tMaxV.fill(1.0L);
}

XYZPlotChoices& TContourSetup::Choices() const {
  return SettingsState().XYZChoices;
}

// Has to run before FormActivate, which reads both flags to decide what to restore. A mode that is
// neither Update nor Overlay clears both.
void TContourSetup::SetMode(ContourSetupMode mode) {
  isUpdate = mode == ContourSetupMode::Update;
  isOverlay = mode == ContourSetupMode::Overlay;
}

SetupCheck& TContourSetup::KindButton(ContourKind kind) {
  switch (kind) {
    case ContourKind::Lines: return LinesB;
    case ContourKind::Bands: return BandsB;
    case ContourKind::Gradient: return GradientRB;
    case ContourKind::Surface: return Plot3DRB;
    case ContourKind::Points: break;
  }
  return Plot3DPtsRB;
}

// Isometric lines are the answer when no button is checked.
ContourKind TContourSetup::CheckedKind() const {
  if (BandsB.Checked) return ContourKind::Bands;
  if (GradientRB.Checked) return ContourKind::Gradient;
  if (Plot3DRB.Checked) return ContourKind::Surface;
  if (Plot3DPtsRB.Checked) return ContourKind::Points;
  return ContourKind::Lines;
}

// Any axis other than 1 and 2 gets the Z list, which also serves the colour variable.
SetupList& TContourSetup::List(std::int32_t axis) {
  return axis == 1 ? XColumnList : axis == 2 ? YColumnList : ZColumnList;
}

// A true result also promises a first line in the plot, which ShowXY and ShowZ read without a test
// of their own.
bool TContourSetup::Overlays3DPoints() const {
  return isOverlay && Choices().Contour3DPoints && MPRPtr != nullptr &&
         !MPRPtr->PlotInfoList.empty();
}

// --- opening ---

void TContourSetup::FillWhichTableBox() {
  const Globals& g = G();
  WhichTableBox.Items.clear();
  // A kind is offered when it has a window and at least one table.
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind) {
    const auto k = static_cast<std::size_t>(kind);
    if (TableForms()[k] && !g.TableLists[k].empty())
      WhichTableBox.Items.push_back({TableKindName(kind), kind});
  }
  // Keeps TN when its kind is listed; otherwise the first listed kind becomes TN. With TN
  // Parametric and nothing but Lookup tables present, TN ends as Lookup.
  WhichTableBox.ItemIndex = WhichTableBox.IndexOfCode(TN);
  if (WhichTableBox.ItemIndex >= 0) return;
  if (WhichTableBox.Items.empty()) {
    TN = 0;  // no table: empty lists, OK off
    return;
  }
  WhichTableBox.ItemIndex = 0;
  TN = WhichTableBox.Items.front().Code;
}

// The steps depend on each other: the table kind decides the tabs, the tab fills the lists, the
// lists must be full before remembered columns can be chosen, and the ranges need the columns. An
// update loads the line's limits before the MinMax calls at the end, so that those show them. The
// edits, grid and titles are set last, and OK is judged once everything is chosen.
void TContourSetup::FormActivate() {
  XYZPlotChoices& c = Choices();
  // 1. The layout of isometric lines.
  if (!LinesB.Checked) PlotKindClick(ContourKind::Lines);
  // PlotKindClick sets these flags too, but it is skipped when Lines is already checked, so values
  // left from an earlier dialog are cleared here.
  c.ContourBanded = c.Contour3DSurface = c.Contour3DPoints = false;
  doPlotDataWarnings = true;
  // 2. An overlay adds points to a 3-D plot, else contour lines.
  MPRPtr = isOverlay ? ShownPlotRec(plots_) : nullptr;
  if (isOverlay) {
    // The first line of the shown plot decides whether the overlay is 3-D; an empty plot gets
    // contour lines.
    const bool on3D = MPRPtr != nullptr && !MPRPtr->PlotInfoList.empty() &&
                      MPRPtr->PlotInfoList.front()->PlotType == PlotTypeInd::Plot3D;
    for (ContourKind k : {ContourKind::Lines, ContourKind::Bands,
                          ContourKind::Gradient, ContourKind::Surface,
                          ContourKind::Points})
      KindButton(k).Enabled = false;
    if (on3D) {
      PlotKindClick(ContourKind::Points);
      LegendBox.Checked = false;
      c.ContourLabels = false;
    } else {
      PlotKindClick(ContourKind::Lines);
    }
    PlotKindGroup.Enabled = false;
  }
  // 3.
  inActivate = true;
  HasY2Scale = false;
  ResolutionInd.Value = std::clamp(c.ContourResolution, 0, kResolutionMax);
  // 4. An update restores the line's data type, kind and smoothing.
  if (isUpdate) {
    // A line without this entry compares unequal to the mark and so counts as column data.
    is2D = XYZEntry(aPlotInfo, XYZArray::Y, kBandZVarEntry) == kBlockZVar;
    c.Contour2DTable = is2D;
    if (aPlotInfo.PlotType == PlotTypeInd::BandedPlot) PlotKindClick(ContourKind::Bands);
    // Tested after Bands so that a positive entry wins and the gradient is chosen; a missing entry
    // counts as 0.
    if (XYZEntry(aPlotInfo, XYZArray::Y, kBandArrows).value_or(0.0L) > 0.0L)
      PlotKindClick(ContourKind::Gradient);
    SmoothingBar.Value = std::clamp<std::int32_t>(aPlotInfo.CanSmooth, 0, SmoothingBar.Max);
  } else {
    LegendBox.Checked = c.ContourLabels;
  }
  // 5, 6. The line's own table kind in update mode (it records it), else
  // the Parametric table when there is one.
  TN = isUpdate && aPlotInfo.TableNo >= kParametricKind &&
               aPlotInfo.TableNo <= kIntegralKind
           ? aPlotInfo.TableNo
           : kParametricKind;
  FillWhichTableBox();
  // 7.
  if (c.Contour2DTable) {
    // The buttons are set by hand, since TableRBClick changes the layout and leaves the checks
    // alone.
    is2D = true;
    TableRB.Checked = true;
    ColumnsRB.Checked = false;
    TableRBClick(false);
  }
  // 8.
  if (TN > 0) TableIDBoxIndex[static_cast<std::size_t>(TN)] = 0;
  // The held tab was just set to 0, so the first tab is proposed. This also switches the table
  // window to it and fills the three lists a first time.
  TableIDFill(false);
  // 9.
  MethodBox.ItemIndex = std::max(c.ContourMethod, 0);
  // A remembered method outside the list falls back to the first; negative values were raised to 0
  // above.
  if (!ValidIndex(MethodBox, MethodBox.ItemIndex)) MethodBox.ItemIndex = 0;
  if (MethodBox.ItemIndex == 1) SmoothingBar.Visible = SmoothingL.Visible = false;
  // 10.
  SetXList();
  SetYList();
  SetZList();
  // First and second column are the defaults, and SetZList has proposed the third.
  // ChooseRemembered may replace them all.
  XColumnList.ItemIndex = ValidIndex(XColumnList, 0) ? 0 : -1;
  YColumnList.ItemIndex = ValidIndex(YColumnList, 1) ? 1 : -1;
  // 11, 12, 13.
  ChooseRemembered();
  // 14.
  SetRows();
  // 15.
  if (c.Contour3DSurface || c.Contour3DPoints) {
    if (c.Contour3DSurface) Plot3DRB.Checked = true;
    if (c.Contour3DPoints) {
      Plot3DPtsRB.Checked = true;
      ZVariableGroup.Caption = kZAxisCaption;
    }
    XAxis.Grid.Visible = YAxis.Grid.Visible = false;
  } else if (!isUpdate) {
    c.ContourBanded = false;
  }
  // 16, 17.
  ZAxisColorItemIndex = -1;
  Caption = kContourSetupCaption;
  HelpContext = kContourSetupHelpContext;
  HasY2Scale = false;
  YScaleInd = 1;
  // Undoes what an earlier opening may have left: an overlay on 3-D points disables the limit
  // edits and a log axis hides its interval. It has to come before MinMax, which may disable the
  // edits again.
  for (SetupAxisControls* a : {&XAxis, &YAxis}) {
    a->LogLinearVisible = true;
    a->MinLabel.Visible = a->MaxLabel.Visible = true;
    a->MinV.Visible = a->MaxV.Visible = true;
    a->MinV.Enabled = a->MaxV.Enabled = a->LogLinearEnabled = true;
    a->Interval.Enabled = true;
    a->Interval.Text.clear();
  }
  // 18. The limits and formats of the line updated.
  if (isUpdate) {
    for (std::size_t a = 1; a <= 2; ++a) {
      tMinV[a] = aPlotInfo.MinV[a];
      tMaxV[a] = aPlotInfo.MaxV[a];
      SetShortText(Axis(static_cast<std::int32_t>(a)).StyleBox,
                   ContourCodeLetter(aPlotInfo.Style[a]));
      Axis(static_cast<std::int32_t>(a)).DigitBox = std::to_string(aPlotInfo.PlotDigits[a]);
    }
    // The Z limits of an existing line are its lowest and highest contour level, or 0 and 1 when
    // it has none recorded.
    tMinV[3] = XYZEntry(aPlotInfo, XYZArray::Y, kBandLowLevel).value_or(0.0L);
    tMaxV[3] = XYZEntry(aPlotInfo, XYZArray::Y, kBandHighLevel).value_or(1.0L);
  }
  // 19, 20.
  if (is2D) {
    TableRBClick(false);
  } else {
    MinMax(1);
    MinMax(2);
  }
  MinMax(3);
  // An axis not yet marked gets one LinearClick, which turns its log scale off and shows its range
  // again.
  for (std::int32_t a = 1; a <= 2; ++a)
    if (!linear_checked_[static_cast<std::size_t>(a)]) {
      linear_checked_[static_cast<std::size_t>(a)] = true;
      LinearClick(a);
    }
  // 21. The edits keep the format the panels showed until now.
  if (!isUpdate)
    for (SetupAxisControls* a : {&XAxis, &YAxis}) {
      SetShortText(a->StyleBox, kAutoStyleLetter);
      SetShortText(a->DigitBox, "3");
      a->DigitBoxEnabled = false;
    }
  // 22.
  if (!c.ContourBanded && !c.Contour3DSurface && !c.Contour3DPoints) {
    // Both grid boxes start from the general plot format, where a negative GridLineNo means no
    // grid.
    const bool grid = SettingsState().FormatInfo.GridLineNo >= 0;
    XAxis.Grid.Checked = YAxis.Grid.Checked = grid;
    XAxis.Grid.Visible = YAxis.Grid.Visible = true;
  }
  // 23.
  PlotFormRec& plots = plots_;
  // CurrentPlot counts from 1. With 0 or a number past the list there is no current plot, and the
  // texts of a new one are proposed.
  const MultiplePlotRec* current =
      plots.CurrentPlot >= 1 &&
              plots.CurrentPlot <= static_cast<std::int32_t>(plots.PlotList.size())
          ? plots.PlotList[static_cast<std::size_t>(plots.CurrentPlot - 1)].get()
          : nullptr;
  if (isUpdate && current != nullptr) {
    const auto tab = static_cast<std::size_t>(plots.CurrentPlot - 1);
    TitleEdit.Text = tab < plots.PlotTabs.size() ? plots.PlotTabs[tab] : "";
    DescriptionEdit.Text = current->PlotWInfo.Description;
    doPrintCB.Checked = current->PlotWInfo.PrintDescription;
  } else {
    // Proposes the next number: with three plot tabs the title is "Plot 4".
    TitleEdit.Text = "Plot " + std::to_string(plots.PlotTabs.size() + 1);
    DescriptionEdit.Text.clear();
    doPrintCB.Checked = false;
  }
  UpdateOKBtn();
  inActivate = false;
}

// Finds the columns in one of two ways. A new plot, a 2-D block or a banded line that carries its
// own choices uses stored list positions; any other line being updated is matched by its axis
// names.
void TContourSetup::ChooseRemembered() {
  XYZPlotChoices& c = Choices();
  bool stored = false;
  if (isUpdate && aPlotInfo.PlotType == PlotTypeInd::BandedPlot &&
      XYZEntry(aPlotInfo, XYZArray::Y, kBandSetupMark) == kChoicesMark) {
    // The order table, X, Y, Z has to match the entries from kBandSetupChoices on. A missing entry
    // becomes -1, which fails the tests below and leaves the defaults.
    std::array<std::int32_t*, 4> to = {&c.ContourTableID, &c.ContourXIndex,
                                       &c.ContourYIndex, &c.ContourZIndex};
    for (std::size_t k = 0; k < to.size(); ++k)
      *to[k] = static_cast<std::int32_t>(std::lround(
          XYZEntry(aPlotInfo, XYZArray::Y, kBandSetupChoices + static_cast<std::int64_t>(k))
              .value_or(-1.0L)));
    stored = true;
  }
  if (!isUpdate || is2D || stored) {
    // The choice is taken whole or not at all: one position outside its list keeps the default
    // columns for all three.
    const bool remembered =
        (c.ContourTableKind > 0 || stored) && ValidIndex(XColumnList, c.ContourXIndex) &&
        ValidIndex(YColumnList, c.ContourYIndex) && ValidIndex(ZColumnList, c.ContourZIndex) &&
        c.ContourTableID >= 0;
    if (remembered) {
      // Switching the tab and refilling the lists resets their choices, so the remembered
      // positions are set after it.
      if (ValidIndex(TableIDBox, c.ContourTableID)) {
        TableIDBox.ItemIndex = c.ContourTableID;
        TableIDBoxChange(false);
        SetXList();
        SetYList();
        SetZList();
      }
      XColumnList.ItemIndex = c.ContourXIndex;
      YColumnList.ItemIndex = c.ContourYIndex;
      ZColumnList.ItemIndex = c.ContourZIndex;
    }
  } else {
    // A column renamed since the plot was made is not found, and its list is left without a
    // choice.
    XColumnList.ItemIndex = FindListItem(XColumnList, aPlotInfo.AxisName[1]);
    YColumnList.ItemIndex = FindListItem(YColumnList, aPlotInfo.AxisName[2]);
    ZColumnList.ItemIndex =
        FindListItem(ZColumnList, aPlotInfo.ContourVarAxisName);
  }
  if (isUpdate && is2D && ValidIndex(TableIDBox, c.ContourTableID))
    TableIDBox.ItemIndex = c.ContourTableID;
}

// --- table choice ---

void TContourSetup::WhichTableBoxChange(bool ctrl) {
  // The tab is stored under the old kind before TN changes, so coming back to that kind finds it
  // again.
  if (TN > 0 && TableIDBox.Visible)
    TableIDBoxIndex[static_cast<std::size_t>(TN)] = TableIDBox.ItemIndex;
  const std::int32_t kind = WhichTableBox.ChosenCode();
  // Without a valid choice the dialog stays on the kind it had.
  if (kind < kParametricKind || kind > kIntegralKind) return;
  TN = kind;
  TableIDFill(ctrl);
  SetRows();
  SetXList();
  SetYList();
  SetZList();
  // SetRows has just put the new table's extent into the block edits, so the Z range is taken
  // again from them.
  if (is2D) MinMax(3);
  UpdateOKBtn();
}

void TContourSetup::TableIDFill(bool ctrl) {
  TableIDBox.Items.clear();
  TableIDBox.ItemIndex = -1;
  // Without a table there is no block to plot, so the dialog falls back to column data.
  if (TN < kParametricKind || TN > kIntegralKind) {
    TableRB.Checked = false;
    ColumnsRB.Checked = true;
    ColumnsRBClick(ctrl);
    TableIDBox.Visible = false;
    return;
  }
  const auto& tables = G().TableLists[static_cast<std::size_t>(TN)];
  // Arrays have no tab choice, and Integral tables show one from two tables on.
  TableIDBox.Visible = TN != kArraysKind && !(TN == kIntegralKind && tables.size() < 2);
  if (TableIDBox.Visible) {
    for (std::size_t i = 0; i < tables.size(); ++i)
      TableIDBox.Items.push_back({tables[i]->Name, static_cast<std::int32_t>(i)});
    // The held tab is checked, as tables may have been deleted since it was stored.
    const std::int32_t held = TableIDBoxIndex[static_cast<std::size_t>(TN)];
    TableIDBox.ItemIndex = ValidIndex(TableIDBox, held) ? held : 0;
  }
  // A table without tabs is proposed too.
  TableIDBoxChange(ctrl);
}

void TContourSetup::TableIDBoxChange(bool ctrl) {
  TableFormRec* form = SetupTableForm(TN);
  if (form != nullptr && TableIDBox.Visible && TableIDBox.ItemIndex >= 0) {
    TableIDBoxIndex[static_cast<std::size_t>(TN)] = TableIDBox.ItemIndex;
    // The window counts its tabs from 1 and the box from 0, so box index 2 stands for table 3. The
    // switch is skipped when that tab is already current.
    if (form->MultipleTableID() != TableIDBox.ItemIndex + 1)
      SwitchTableTab(*form, TableIDBox.ItemIndex);
  }
  // Rows come first because SetRows fills the 2-D block edits that the Z range is read from. The X
  // choice is kept across tabs where its position still exists, while Y and Z go back to their
  // defaults.
  SetRows();
  SetXList(/*keep=*/true);
  ProposeUnlessCtrl(1, ctrl);
  SetYList();
  SetZList();
  ProposeUnlessCtrl(2, ctrl);
  ProposeUnlessCtrl(3, ctrl);
  // The marks belong to limits typed for the previous table, so they go whether or not `ctrl` is
  // set.
  MinChanged.fill(false);
  MaxChanged.fill(false);
  IntChanged.fill(false);
  UpdateOKBtn();
}

void TContourSetup::SetRows() {
  const MultipleTableRec* table = SetupCurrentTable(TN);
  // Hides the row, type and tab controls when there is nothing to choose rows from; the row limits
  // keep their last values.
  if (TN <= 0 || table == nullptr) {
    GroupRowBox.Visible = GroupTypeBox.Visible = TableIDBox.Visible = false;
    return;
  }
  const TableFormRec& form = *TableForms()[static_cast<std::size_t>(TN)];
  const std::int32_t rows = table->NR;
  Offset = 0;
  if (TN == kParametricKind) {
    // The runs the last Solve Table used where they lie in the table, else
    // the whole table (a range never set is 0 .. 0).
    FirstPt = 1;
    LastPt = rows;
    // Each limit is taken on its own when it fits. In a table of 10 rows last solved from 3 to 7
    // the proposal is 3 to 7; a last run of 12 would leave 10.
    if (form.FirstTableRun >= 1 && form.FirstTableRun <= rows)
      FirstPt = form.FirstTableRun;
    if (form.LastTableRun > FirstPt && form.LastTableRun <= rows)
      LastPt = form.LastTableRun;
  } else if (TN == kArraysKind) {
    // Rows are shown as array indexes. With a first index of 5 and 10 rows the proposal is 5 to 14
    // and Offset is -4, the amount that turns a shown index back into a table row.
    FirstPt = form.ArraysFirstIndex;
    LastPt = rows + FirstPt - 1;
    Offset = 1 - FirstPt;
  } else {
    FirstPt = 1;
    LastPt = rows;
  }
  GroupRowBox.Visible = GroupTypeBox.Visible = true;
  FirstPt = std::max(FirstPt, 1);
  const auto columns = static_cast<std::int32_t>(table->Links.size());
  // A 2-D block starts as the whole table, and its own row edits replace the row spins.
  if (is2D) {
    FirstRow2D.Text = std::to_string(FirstPt);
    LastRow2D.Text = std::to_string(LastPt);
    SetShortText(FirstCol2D.Text, "1");
    LastCol2D.Text = std::to_string(columns);
    Block2DBad.fill(false);
    GroupRowBox.Visible = false;
  }
  SpinFirst.Min = SpinLast.Min = 1 - Offset;
  // For a table without rows the upper limit is raised to the lower one, so the range never runs
  // backwards.
  SpinFirst.Max = SpinLast.Max = std::max(rows - Offset, SpinFirst.Min);
  SpinFirst.Value = FirstPt;
  SpinLast.Value = LastPt;
  FirstCol = 1;
  LastCol = columns;
  // 3-D points are read from columns, so the choice between columns and a block is withdrawn.
  if (Plot3DPtsRB.Checked) {
    ColumnsRB.Checked = true;
    TableRB.Checked = false;
    GroupTypeBox.Visible = false;
  }
}

// --- the lists ---

void TContourSetup::FillList(SetupList& list, bool marks) {
  list.Items.clear();
  list.ItemIndex = -1;
  const MultipleTableRec* table = TN > 0 ? SetupCurrentTable(TN) : nullptr;
  if (table == nullptr) return;
  const BlockRec* main = G().MainBlock;
  // An entry's code is the column's position from 1. With `marks` a string column has
  // kStringColumnEntry added, by which ColumnListClick knows to refuse it.
  for (std::size_t i = 0; i < table->Links.size(); ++i) {
    const TDataLink& link = *table->Links[i];
    const auto n = static_cast<std::int32_t>(i + 1);
    std::string name = TitleNamePart(link.Title);
    bool strings = link.isStrVar || link.LForm.Style == DecStyle::StrVar;
    // In a Parametric table the name and the string flag come from the variable the column stands
    // for. If the variable is not found, the title is kept and the column counts as numeric.
    if (TN == kParametricKind) {
      const VariableRec* var = main ? VariableAt(*main, link.VarNo) : nullptr;
      if (var != nullptr) name = var->Name;
      strings = var != nullptr && var->isStringVar;
    } else if (TN == kIntegralKind) {
      strings = false;
    }
    list.Items.push_back({name, marks && strings ? n + kStringColumnEntry : n});
  }
}

void TContourSetup::SetXList(bool keep) {
  const std::int32_t held = XColumnList.ItemIndex;
  FillList(XColumnList, true);
  // The held position is used again if the new list is long enough, else the first column.
  if (ValidIndex(XColumnList, 0)) XColumnList.ItemIndex = keep && ValidIndex(XColumnList, held) ? held : 0;
}

void TContourSetup::SetYList() {
  // A Parametric Y list carries no string marks.
  FillList(YColumnList, TN != kParametricKind);
  YColumnList.ItemIndex = ValidIndex(YColumnList, 1) ? 1 : -1;
}

void TContourSetup::SetZList() {
  FillList(ZColumnList, true);
  // A table with fewer than three columns gets no Z proposal, and OK stays off until one is
  // chosen.
  ZColumnList.ItemIndex = ValidIndex(ZColumnList, 2) ? 2 : -1;
}

void TContourSetup::UpdateOKBtn() {
  OKBtnEnabled = TN > 0 && XColumnList.ItemIndex >= 0 &&
                 YColumnList.ItemIndex >= 0 && ZColumnList.ItemIndex >= 0;
}

void TContourSetup::ChooseItem(std::int32_t axis, std::int32_t index, bool ctrl) {
  SetupList& list = List(axis);
  // A position outside the list changes nothing and triggers no new range.
  if (!ValidIndex(list, index)) return;
  list.ItemIndex = index;
  ColumnListClick(axis, ctrl);
}

void TContourSetup::ColumnListClick(std::int32_t axis, bool ctrl) {
  SetupList& list = List(axis);
  // String values cannot be plotted, so the choice is taken back with a sound and OK goes off
  // until a numeric column is chosen.
  if (list.ChosenCode() > kStringColumnEntry) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
    list.ItemIndex = -1;
    OKBtnEnabled = false;
    return;
  }
  if (XColumnList.ItemIndex >= 0 && YColumnList.ItemIndex >= 0 && ZColumnList.ItemIndex >= 0)
    OKBtnEnabled = true;
  if (axis == 2 && HasY2Scale) return;
  // The Z list is showing the colour variable here, so the choice is remembered for the next time
  // the list switches to it.
  if (axis == 3 && ChoosingColor) ZAxisColorItemIndex = ZColumnList.ItemIndex;
  ProposeUnlessCtrl(axis, ctrl);
  const auto a = static_cast<std::size_t>(axis);
  MinChanged[a] = MaxChanged[a] = IntChanged[a] = false;
}

// --- data type ---

void TContourSetup::ColumnsRBClick(bool ctrl) {
  XColumnList.Visible = YColumnList.Visible = ZColumnList.Visible = true;
  GroupRowBox.Visible = TN > 0;
  RowBox2D.Visible = ColBox2D.Visible = false;
  Choices().Contour2DTable = false;
  // The flag has to fall before the calls, since MinMax returns at once for X and Y while a 2-D
  // block is set.
  if (is2D) {
    is2D = false;
    MinMax(1);
    MinMax(2);
  }
  is2D = false;
  ProposeUnlessCtrl(3, ctrl);
  // ToggleColourVariable inverts the flag, so starting from true ends with the Z-axis variable
  // shown. It acts on surfaces alone.
  ChoosingColor = true;
  ToggleColourVariable(false);
}

void TContourSetup::TableRBClick(bool ctrl) {
  XColumnList.Visible = YColumnList.Visible = ZColumnList.Visible = false;
  // A block has no X and Y columns; its axes simply run from 0 to 1, and MinMax leaves these texts
  // alone while is2D is set.
  for (SetupAxisControls* a : {&XAxis, &YAxis}) {
    a->MinV.Text = kBlockMin;
    a->MaxV.Text = kBlockMax;
    a->Interval.Text = kBlockInterval;
  }
  is2D = true;
  Choices().Contour2DTable = true;
  GroupRowBox.Visible = false;
  RowBox2D.Visible = ColBox2D.Visible = true;
  // The block starts from the rows and columns in use. It is filled before the Z range is proposed
  // because MinMax reads the block from these edits.
  FirstRow2D.Text = std::to_string(SpinFirst.Value);
  LastRow2D.Text = std::to_string(SpinLast.Value);
  FirstCol2D.Text = std::to_string(FirstCol);
  LastCol2D.Text = std::to_string(LastCol);
  Block2DBad.fill(false);
  ProposeUnlessCtrl(3, ctrl);
  ZVariableGroup.Caption = kZAxisCaption;
  const XYZPlotChoices& c = Choices();
  if (c.Contour3DSurface || c.Contour3DPoints) {
    LegendBox.Checked = false;
    LegendBox.Visible = false;
  } else {
    LegendBox.Visible = true;
  }
}

void TContourSetup::Block2DChange() {
  const SetupEdit* edits[] = {&FirstRow2D, &LastRow2D, &FirstCol2D, &LastCol2D};
  bool all_whole = true;
  for (std::size_t i = 0; i < 4; ++i) {
    std::int32_t v = 0;
    // Each edit is marked separately, so the bad one can be told from the others.
    Block2DBad[i] = !ShortStrToInt(edits[i]->Text, v);
    all_whole = all_whole && !Block2DBad[i];
  }
  // A half-typed number keeps the last range; OK refuses it.
  if (all_whole) MinMax(3);
}

// --- plot kind ---

void TContourSetup::PlotKindClick(ContourKind kind) {
  // The five buttons act as one radio group: the chosen one is checked and the rest are cleared.
  for (ContourKind k : {ContourKind::Lines, ContourKind::Bands, ContourKind::Gradient,
                        ContourKind::Surface, ContourKind::Points})
    KindButton(k).Checked = k == kind;
  XYZPlotChoices& c = Choices();
  const bool flat = kind == ContourKind::Lines || kind == ContourKind::Bands ||
                    kind == ContourKind::Gradient;
  const bool points = kind == ContourKind::Points;
  // A gradient plot counts as banded in the remembered choices; the gradient button tells the two
  // apart.
  c.ContourBanded = kind == ContourKind::Bands || kind == ContourKind::Gradient;
  c.Contour3DSurface = kind == ContourKind::Surface;
  c.Contour3DPoints = points;
  ResolutionBox.Visible = !points;
  PointsBox.Visible = points;
  for (SetupAxisControls* a : {&XAxis, &YAxis}) {
    a->FormatLabel.Visible = a->StyleBoxVisible = a->DigitBoxVisible = flat;
    a->Grid.Visible = flat;
    a->IntervalLabel.Visible = a->Interval.Visible = flat;
  }
  IntervalLZ.Visible = IntervalVZ.Visible = flat;
  const bool labels = kind == ContourKind::Lines || points;
  LegendBox.Caption = GetMessageText(labels ? kMsgLabelContours : kMsgIncludeLegend);
  // 3-D points and a surface from a 2-D block have no legend or label choice, so the box is
  // cleared as well as hidden.
  if (points || (kind == ContourKind::Surface && TableRB.Checked)) {
    LegendBox.Visible = false;
    LegendBox.Checked = false;
  } else {
    LegendBox.Visible = true;
  }
  SmoothingL.Visible = SmoothingBar.Visible = MethodBox.ItemIndex == 0;
  GroupTypeBox.Visible = !points && TN > 0;
  // A 2-D block cannot supply points, so the dialog is moved to column data, including the lists
  // and the X and Y ranges.
  if (points && !ColumnsRB.Checked) {
    ColumnsRB.Checked = true;
    TableRB.Checked = false;
    ColumnsRBClick(false);
  }
  // Contours use the Z list for their own variable and have no separate colour variable, so the
  // colour state is dropped and the limits can be edited again.
  if (flat) {
    ZVariableGroup.Caption = kContourVariableCaption;
    ZListShowsColour = false;
    MinZV.Enabled = MaxZV.Enabled = true;
    ChoosingColor = false;
    return;
  }
  if (points) ZVariableGroup.Caption = kZAxisCaption;
  // Saved before the toggle, which goes back to the Z-axis variable and writes these values into
  // the list and edits. Without this step it would bring back older ones.
  ZAxisValueItemIndex = ZColumnList.ItemIndex;
  MinZValueText = MinZV.Text.substr(0, kZValueTextLength);
  MaxZValueText = MaxZV.Text.substr(0, kZValueTextLength);
  ChoosingColor = true;
  ToggleColourVariable(false);
  ContourAxisVar[4] = -1;
}

// Lets one list and one pair of limit edits serve two variables of a surface, the Z axis and the
// colour. The choice and texts of the Z axis are parked while the colour is shown and put back
// afterwards.
void TContourSetup::ToggleColourVariable(bool from_click) {
  if (!Plot3DRB.Checked) return;
  if (!ChoosingColor && TableRB.Checked) return;  // a block has no colour
  ChoosingColor = !ChoosingColor;
  if (ChoosingColor) {
    ZVariableGroup.Caption = kColorVariableCaption;
    ZListShowsColour = true;
    ZAxisValueItemIndex = ZColumnList.ItemIndex;
    MinZValueText = MinZV.Text.substr(0, kZValueTextLength);
    MaxZValueText = MaxZV.Text.substr(0, kZValueTextLength);
    ZColumnList.ItemIndex = ZAxisColorItemIndex;
    // Shows the colour variable's range in the shared edits, which are then locked because the
    // colour range is not typed in.
    MinMax(kColourAxis);
    MinZV.Enabled = MaxZV.Enabled = false;
    return;
  }
  ZVariableGroup.Caption = kZAxisVariableCaption;
  ZListShowsColour = false;
  // Taken over on a user's click alone; when other code calls this the list may be showing
  // something other than the colour variable.
  if (from_click) ZAxisColorItemIndex = ZColumnList.ItemIndex;
  ZColumnList.ItemIndex = ZAxisValueItemIndex;
  MinZV.Text = MinZValueText;
  MaxZV.Text = MaxZValueText;
  MinZV.Enabled = MaxZV.Enabled = true;
}

// --- formats and small handlers ---

void TContourSetup::StyleItemClick(std::int32_t axis, std::string_view letter) {
  SetupAxisControls& a = Axis(axis);
  a.StyleBox = letter;
  // The Auto style needs no digit count, so the digit box is greyed for it. MinMax then writes the
  // limits again in the new format.
  const bool digits = letter != kAutoStyleLetter;
  a.DigitBoxEnabled = digits;
  a.DigitBoxGrey = !digits;
  MinMax(axis);
}

void TContourSetup::DigitItemClick(std::int32_t axis, std::int32_t digit) {
  // Kept to one digit, the form DigitPopupChecked can read back; 12 becomes 9.
  Axis(axis).DigitBox = std::to_string(std::clamp(digit, 0, 9));
  MinMax(axis);
}

std::string_view TContourSetup::StylePopupChecked(std::int32_t axis) const {
  const std::string& letter = (axis == 2 ? YAxis : XAxis).StyleBox;
  for (std::string_view l : kContourStyleLetters)
    if (l == letter) return l;
  return kAutoStyleLetter;
}

std::int32_t TContourSetup::DigitPopupChecked(std::int32_t axis) const {
  const std::string& d = (axis == 2 ? YAxis : XAxis).DigitBox;
  // Anything but a single digit, such as an empty box or "12", gives -1 and checks no menu item.
  return d.size() == 1 && d[0] >= '0' && d[0] <= '9' ? d[0] - '0' : -1;
}

std::uint8_t TContourSetup::AxisStyleCode(std::int32_t axis) const {
  return ContourLetterCode((axis == 2 ? YAxis : XAxis).StyleBox);
}

void TContourSetup::LogClick(std::int32_t axis) {
  SetupAxisControls& a = Axis(axis);
  // Set before MinMax, which passes it on to the scaling. A log axis has no fixed interval, so
  // that edit is hidden.
  a.Log = true;
  a.IntervalLabel.Visible = a.Interval.Visible = false;
  MinMax(axis);
  SetShortText(a.StyleBox, kAutoStyleLetter);
}

void TContourSetup::LinearClick(std::int32_t axis) {
  SetupAxisControls& a = Axis(axis);
  a.Log = false;
  a.IntervalLabel.Visible = a.Interval.Visible = true;
  MinMax(axis);
}

void TContourSetup::EditChange(std::int32_t axis, std::int32_t which) {
  // The marks exist for axes 1 to 3. `which` is 0 for the minimum, 1 for the maximum and anything
  // else for the interval.
  if (axis < 1 || axis > 3) return;
  const auto a = static_cast<std::size_t>(axis);
  (which == 0 ? MinChanged : which == 1 ? MaxChanged : IntChanged)[a] = true;
}

void TContourSetup::MethodBoxChange() {
  SmoothingL.Visible = SmoothingBar.Visible = MethodBox.ItemIndex != 1;
}

void TContourSetup::AbortBtnClick() {
  PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
  Abort = true;
  ProgressPanel.Visible = false;
}

// --- MinMax ---

void TContourSetup::MinMax(std::int32_t axis) {
  // Finds the range of the chosen column or block and shows it, keeping it in tMinV and tMaxV.
  // Axes 1 and 2 are X and Y, 3 is Z and the last is the colour. Without a table the edits stay as
  // they are.
  if (TN <= 0 || axis < 1 || axis > kColourAxis) return;
  if (is2D && axis <= 2) return;
  XYZRangeSource src;
  src.TN = TN;
  src.HasY2Scale = HasY2Scale;
  if (axis <= 2) {
    src.Col = List(axis).ItemIndex;
  } else if (ColumnsRB.Checked) {
    src.Col = ZColumnList.ItemIndex;
  } else {
    // This mark in place of a column position tells the scaling to use the rows and columns of the
    // block.
    src.Col = kTwoDBlockColumn;
    std::int32_t* to[] = {&src.FirstRow2D, &src.LastRow2D, &src.FirstCol2D, &src.LastCol2D};
    const SetupEdit* from[] = {&FirstRow2D, &LastRow2D, &FirstCol2D, &LastCol2D};
    // One edit that is not a whole number ends the call, and the range shown before stays.
    for (std::size_t i = 0; i < 4; ++i)
      if (!ShortStrToInt(from[i]->Text, *to[i])) return;
  }
  const auto a = static_cast<std::size_t>(axis);
  AxisScale s;
  s.MinV = tMinV[a];
  s.MaxV = tMaxV[a];
  if (isUpdate && inActivate) {
    s.MajorTicks = 0;  // the restored limits stay
  } else {
    // The limits in `s` are replaced by the proposed scale. Log scaling is passed for X and Y; Z
    // and colour are always linear here.
    ContourScaleMinMax(axis, src, axis <= 2 && Axis(axis).Log, s);
    tMinV[a] = s.MinV;
    tMaxV[a] = s.MaxV;
  }
  if (axis <= 2) ShowXY(axis, s.MajorTicks);
  else ShowZ(axis, s.MajorTicks);
}

void TContourSetup::ShowXY(std::int32_t axis, std::int32_t ticks) {
  SetupAxisControls& c = Axis(axis);
  const auto a = static_cast<std::size_t>(axis);
  std::int32_t digits = 0;
  // An unreadable digit box counts as 0 digits.
  if (!ShortStrToInt(c.DigitBox, digits)) digits = 0;
  const DecForm form{ContourLetterStyle(c.StyleBox), digits};
  // kNoValue as the minimum means no numeric cell was found, so a message replaces the limits and
  // no interval is calculated.
  if (tMinV[a] == kNoValue) {
    c.MinV.Text = GetMessageText(kMsgNoData);
    c.MaxV.Text.clear();
    c.Interval.Text.clear();
    return;
  }
  c.MinV.Text = FormatValue(form, tMinV[a]);
  c.MaxV.Text = FormatValue(form, tMaxV[a]);
  MajorTicksMacro = ticks;
  // An update shows the line's own interval. Otherwise the range is divided by the major ticks: 0
  // to 10 with 5 ticks gives 2. Zero ticks give 0 instead of a division by zero.
  const Real interval = isUpdate ? aPlotInfo.Interval[a]
                        : ticks > 0 ? (tMaxV[a] - tMinV[a]) / ticks
                                    : 0.0L;
  c.Interval.Text = FormatValue(form, interval);
  // Points added to a 3-D plot must share its axes, so the limits of its first line replace those
  // of the data and are locked. The X array holds the X limits and the Y array the Y limits, at
  // the same two entries.
  if (!Overlays3DPoints()) return;
  const PlotInfoRec& first = *MPRPtr->PlotInfoList.front();
  const XYZArray arr = axis == 1 ? XYZArray::X : XYZArray::Y;
  tMinV[a] = XYZEntry(first, arr, k3DMinX).value_or(tMinV[a]);
  tMaxV[a] = XYZEntry(first, arr, k3DMaxX).value_or(tMaxV[a]);
  c.MinV.Text = FormatValue(form, tMinV[a]);
  c.MaxV.Text = FormatValue(form, tMaxV[a]);
  c.MinV.Enabled = c.MaxV.Enabled = false;
}

void TContourSetup::ShowZ(std::int32_t axis, std::int32_t ticks) {
  const auto a = static_cast<std::size_t>(axis);
  // Z has no style or digit box, so its format is fixed.
  const DecForm form{DecStyle::Auto, 3};
  if (tMinV[a] == kNoValue) {
    MinZV.Text = GetMessageText(kMsgNoData);
    MaxZV.Text.clear();
    IntervalVZ.Text.clear();
    return;
  }
  // Applies to the Z axis and not to the colour range. The low limit is read from the first line's
  // X array and the high one from its Y array; a missing entry keeps the value from the data.
  if (axis == kZAxis && Overlays3DPoints()) {
    const PlotInfoRec& first = *MPRPtr->PlotInfoList.front();
    tMinV[a] = XYZEntry(first, XYZArray::X, k3DLowZ).value_or(tMinV[a]);
    tMaxV[a] = XYZEntry(first, XYZArray::Y, k3DHighZ).value_or(tMaxV[a]);
    MinZV.Enabled = MaxZV.Enabled = false;
  }
  MinZV.Text = FormatValue(form, tMinV[a]);
  MaxZV.Text = FormatValue(form, tMaxV[a]);
  MajorTicksMacro = ticks;
  // An update shows the level step stored with the line, 0 if there is none; otherwise the range
  // is split into kZLevels equal steps.
  const Real interval =
      isUpdate ? XYZEntry(aPlotInfo, XYZArray::Y, kBandLevelStep).value_or(0.0L)
               : (tMaxV[a] - tMinV[a]) / kZLevels;
  IntervalVZ.Text = FormatValue(form, interval);
}

}  // namespace kyv

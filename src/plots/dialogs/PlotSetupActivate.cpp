// PlotSetupActivate.cpp - the set-up dialog's controls as they start, its
// modes, and its opening: a new plot record or the shown plot, the
// existing scales of an overlaid plot, the table choice, and the fields
// proposed for a new plot or taken from an overlaid plot's last line.
#include "plots/dialogs/PlotSetupModel.h"

#include <algorithm>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/LineStyles.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"
#include "tables/TableForm.h"
#include "tables/data/TableKinds.h"

namespace kyv {

static constexpr int kMsgNewPlotSetup = 426;
static constexpr int kMsgSetupOverlay = 427;
// The polar caption is a literal here, while the other two captions are fetched from the message
// table by number.
static constexpr std::string_view kNewPolarPlotSetup = "New Polar Plot Setup";
// Line styles of the line list.
static constexpr std::string_view kLineNames[] = {
    "None",        "Solid",       "Thick",   "Dotted",      "Dashed",
    "ThickDotted", "ThickDashed", "DashDot", "ThickDashDot"};
// Position of "Solid" in kLineNames, which is also its code, because TextItems numbers the entries
// from 0.
static constexpr std::int32_t kSolidLine = 1;
static constexpr std::int32_t kBarPatternOne = 1;
// Overlay: a symbol below this is followed by the next one; this one
// wraps to none.
static constexpr std::int32_t kLastSteppedSymbol = 14;
// Colours step in the same way, but 15 and anything above it go back to 0, whereas a symbol code
// above 14 is kept as it is.
static constexpr std::int32_t kLastSteppedColor = 15;
// A format of an existing scale without digits of its own.
static constexpr DecForm kUnfoundColumnForm{DecStyle::FixedDecimal, 3};

// Builds entries "0" to count - 1 whose code equals their position, so a position can be used as a
// code and the reverse. No entry is selected here; callers set ItemIndex themselves.
static SetupList NumberedItems(std::int32_t count) {
  SetupList list;
  for (std::int32_t i = 0; i < count; ++i)
    list.Items.push_back({std::to_string(i), i});
  return list;
}

// Codes follow the order of the texts from 0, so reordering a list changes what a stored index
// stands for. The first entry starts selected.
static SetupList TextItems(std::initializer_list<std::string_view> texts) {
  SetupList list;
  std::int32_t code = 0;
  for (std::string_view t : texts) list.Items.push_back({std::string(t), code++});
  list.ItemIndex = 0;
  return list;
}

// A scale's number format from a line's axis style code.
static DecForm LineAxisForm(std::uint8_t style, std::int32_t digits) {
  // Any code other than 0 or 1 reads as Auto. FormAxisStyle is the way back and writes Auto as 3,
  // so a style of 2 would come back as 3.
  DecStyle s = DecStyle::Auto;
  if (style == 0) s = DecStyle::FloatDecimal;
  if (style == 1) s = DecStyle::FixedDecimal;
  return {s, digits};
}

// The reverse of LineAxisForm: every style that is neither float nor fixed decimal, Auto included,
// becomes 3.
static std::uint8_t FormAxisStyle(const DecForm& form) {
  if (form.Style == DecStyle::FloatDecimal) return 0;
  if (form.Style == DecStyle::FixedDecimal) return 1;
  return 3;
}

// Records axis `a` (1 X, 2 Y) of `line` as side `side` of `e`.
static void RecordScale(ExistingScales& e, std::size_t side,
                        const PlotInfoRec& line, std::size_t a) {
  // The side picks the slot in `e` and the axis picks the slot in the line; they differ, for
  // example, when a Y axis (2) is recorded as the first scale (1). The numeric log code becomes a
  // bool, and only the value 1 counts as logarithmic.
  e.ScaleMin[side] = line.MinV[a];
  e.ScaleMax[side] = line.MaxV[a];
  e.ScaleInt[side] = line.Interval[a];
  e.ScaleTicks[side] = line.MajorTicks[a];
  e.LogLinear[side] = line.LogLinear[a] == 1;
  e.ScaleForm[side] = LineAxisForm(line.Style[a], line.PlotDigits[a]);
}

// Puts side 2 of `e` onto axis `a` of `line`, which shares that scale.
static void ApplySecondScale(const ExistingScales& e, PlotInfoRec& line,
                             std::size_t a) {
  // This writes into the plot's own line record, not a copy, so opening the dialog can already
  // change a line. RecordScale must have filled side 2 before this runs.
  line.MinV[a] = e.ScaleMin[2];
  line.MaxV[a] = e.ScaleMax[2];
  line.Interval[a] = e.ScaleInt[2];
  line.MajorTicks[a] = e.ScaleTicks[2];
  line.LogLinear[a] = e.LogLinear[2] ? 1 : 0;
  line.Style[a] = FormAxisStyle(e.ScaleForm[2]);
  line.PlotDigits[a] = e.ScaleForm[2].Digits;
}

// Gives the plot on the front tab, or null when the 0-based TabIndex lies outside the list, as
// with no plots at all. The list keeps ownership, so the pointer must not outlive the entry.
static MultiplePlotRec* PlotSetupActivateShownPlot(PlotFormRec& form) {
  if (form.TabIndex < 0 ||
      form.TabIndex >= static_cast<std::int32_t>(form.PlotList.size()))
    return nullptr;
  return form.PlotList[static_cast<std::size_t>(form.TabIndex)].get();
}

// Null both when there is no main block and when the lookup finds no variable, so callers need a
// single test.
static const VariableRec* MainVar(std::int32_t var_no) {
  const BlockRec* block = G().MainBlock;
  return block ? VariableAt(*block, var_no) : nullptr;
}

}  // namespace kyv

// Fills the lists, ranges and starting values that do not depend on the mode. Mode-dependent
// controls, such as the bar list hidden here, are switched later by FormActivate.
kyv::PlotSetupModel::PlotSetupModel(PlotFormRec& plots) : plots_(plots) {
  XAxis.GroupCaption = "X-Axis";
  YAxis.GroupCaption = "Y-Axis";
  XAxis.Interval.Text = "5";
  YAxis.Interval.Text = "5";
  LineBox = TextItems({kLineNames[0], kLineNames[1], kLineNames[2],
                       kLineNames[3], kLineNames[4], kLineNames[5],
                       kLineNames[6], kLineNames[7], kLineNames[8]});
  SymbolBox = NumberedItems(kPlotSymbols);
  ColorBox = NumberedItems(kPlotColors);
  BarBox = NumberedItems(kBarPatterns);
  BarBox.Visible = false;
  SidebySideCB.Visible = false;
  AxisLabelsBoxX.Visible = false;
  SFontBoxX = TextItems({"Default", "Arial", "Times New Roman", "Courier New",
                         "Symbol", "Century SchoolBk", "Bookman Old Style",
                         "MS Sans Serif"});
  StyleBoxX =
      TextItems({"Plain", "Bold", "Italic", "Bold Italic", "Underline"});
  // The degree sign is the single byte 0xB0, so this text is in a one-byte character set and not
  // UTF-8.
  OrientationBoxX = TextItems({"Horz", "Vert", "45\xB0"});
  SizeVX.Caption = "Size";
  SizeVX.Min = 6;
  SizeVX.Max = 24;
  SizeVX.Value = 12;
  SpinSegments.Min = 2;
  SpinSegments.Max = 36;
  SpinSegments.Step = 2;
  SpinSegments.Value = 12;
}

// Call this before FormActivate, which reads the three flags. An overlay has no polar mode of its
// own: it is polar when the first line of the shown plot is, and not polar when there is no shown
// plot or it has no lines.
void kyv::PlotSetupModel::SetMode(PlotSetupMode mode) {
  isBarPlot = mode == PlotSetupMode::Bar;
  IsOverlay = mode == PlotSetupMode::Overlay;
  isPolarPlot = mode == PlotSetupMode::Polar;
  if (!IsOverlay) return;
  const MultiplePlotRec* shown = PlotSetupActivateShownPlot(plots_);
  isPolarPlot = shown != nullptr && !shown->PlotInfoList.empty() &&
                shown->PlotInfoList.front()->PlotType == PlotTypeInd::PolarPlot;
}

// Turns the X-Y controls into angle and radius controls for a polar plot; for other plots it only
// hides the segment count. FormActivate runs it first, so later steps can still adjust what it
// set.
void kyv::PlotSetupModel::ActivateModeControls() {
  PlotFormRec& plots = plots_;
  plots.MakePolarPlot = isPolarPlot;
  if (!isPolarPlot) {
    SpinSegments.Visible = false;
    return;
  }
  XAxis.GroupCaption = "Circumferential Axis";
  YAxis.GroupCaption = "Radial Axis";
  // On a polar plot the X axis's log/linear choice serves as the angle unit: the log setting is
  // labelled radians and the linear one degrees. Code that reads XAxis.Log must keep this in mind.
  XAxis.LogCaption = "rad";
  XAxis.LinearCaption = "deg";
  YAxis.LogLinearVisible = false;
  XAxis.MinV.Enabled = false;
  XAxis.MaxV.Enabled = false;
  YAxis.MinV = {std::string(kPolarAngleMin), false};
  XAxis.FormatLabel.Visible = false;
  XAxis.StyleBoxVisible = false;
  XAxis.DigitBoxVisible = false;
  XAxis.Interval.Visible = false;
  SpinSegments.Visible = true;
  XAxis.IntervalLabel.Caption = "# Segments";
  LegendBox.Visible = LabelPointCB.Visible = ErrorBarsCB.Visible = false;
  XAxis.ScaleBoxVisible = YAxis.ScaleBoxVisible = false;
  SmoothingBox.Visible = false;
  YListMultiple = false;
  XAxis.MaxSymbolFont = true;
  if (!IsOverlay) return;
  // An overlay joins a circle that is already drawn, so the angle range, the unit choice and the
  // segment count shown a few lines above are hidden again.
  XAxis.IntervalLabel.Visible = XAxis.MinLabel.Visible = false;
  XAxis.MaxLabel.Visible = SpinSegments.Visible = false;
  XAxis.MinV.Visible = XAxis.MaxV.Visible = false;
  XAxis.LogLinearVisible = false;
}

// Walks the lines in drawing order with a different rule for each scale. On scale 1 each line
// overwrites the record, so the last one counts. On scale 2 the first line sets the record and
// later ones are made to match: with ranges 0 to 10 and then 0 to 50, the second line becomes 0 to
// 10. MPRPtr must not be null.
void kyv::PlotSetupModel::TakeExistingScales() {
  HasX2Scale = false;
  HasY2Scale = false;
  YAxis.ScaleBoxIndex = 0;
  const auto& lines = MPRPtr->PlotInfoList;
  for (const auto& line : lines) {
    if (line->XScale == 2) {
      if (!HasX2Scale) RecordScale(XScales, 2, *line, 1);
      else ApplySecondScale(XScales, *line, 1);
      HasX2Scale = true;
    } else {
      RecordScale(XScales, 1, *line, 1);
    }
    if (line->YScale == 2) {
      if (!HasY2Scale) RecordScale(YScales, 2, *line, 2);
      else ApplySecondScale(YScales, *line, 2);
      HasY2Scale = true;
    } else {
      RecordScale(YScales, 1, *line, 2);
    }
    FixYFormatFields(false);
  }
  // The 1-based number the next line will get: a plot with three lines gives 4, an empty one gives
  // 1.
  StartPlotNo = static_cast<std::int32_t>(lines.size()) + 1;
  // The table kind starts as that of the last line; an empty plot or a negative kind falls back to
  // Parametric.
  TN = lines.empty() ? kParametricKind : lines.back()->TableNo;
  if (TN < 0) TN = kParametricKind;
}

// Lists the table kinds that have both a window and at least one table. If the kind in TN is not
// among them, TN moves to the first one listed, so read TN only after this call. With nothing to
// list, TN stays unchanged and no entry is selected.
void kyv::PlotSetupModel::FillWhichTableBox() {
  const Globals& g = G();
  WhichTableBox.Items.clear();
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind) {
    const auto k = static_cast<std::size_t>(kind);
    if (TableForms()[k] && !g.TableLists[k].empty())
      WhichTableBox.Items.push_back({TableKindName(kind), kind});
  }
  WhichTableBox.ItemIndex = WhichTableBox.IndexOfCode(TN);
  if (WhichTableBox.ItemIndex >= 0 || WhichTableBox.Items.empty()) return;
  WhichTableBox.ItemIndex = 0;
  TN = WhichTableBox.Items.front().Code;
}

// The order matters: the mode controls come first, then the plot record, then its scales, which
// set TN. FillWhichTableBox may still change TN, and only then are the table, columns and rows
// looked up from it. The overlay or new-plot step comes last and overrides the general settings.
void kyv::PlotSetupModel::FormActivate() {
  ScaleTouchedX = ScaleTouchedY = false;
  ActivateModeControls();
  doPlotDataWarnings = true;
  PlotFormRec& plots = plots_;
  // 1-based number of the plot in front, 0 for none, taken before a new plot is appended.
  HoldFrontPlot = plots.PlotList.empty() ? 0 : plots.TabIndex + 1;
  TableIDBoxIndex.fill(0);
  if (isBarPlot) {
    SymbolBarL.Caption = "Bar type";
    LineBox.Visible = LineL.Visible = false;
    SidebySideCB.Visible = true;
    SidebySideCB.Enabled = false;
    SymbolBox.Visible = false;
    BarBox.Visible = true;
    SmoothingBox.Visible = SmoothingBox.Checked = false;
    ErrorBarsCB.Enabled = ErrorBarsCB.Checked = false;
  }
  SFontBoxX.ItemIndex = StyleBoxX.ItemIndex = OrientationBoxX.ItemIndex = 0;
  SizeVX.Value = Int16GroupAt(SettingsState().FormatInfo.AxisSizeNo, 1);
  if (IsOverlay) {
    MPRPtr = PlotSetupActivateShownPlot(plots_);
    // Without a plot record the opening stops here, because the steps below dereference MPRPtr.
    if (MPRPtr == nullptr) return;
    TitleEdit.Text = MPRPtr->UserCaption;
    XAxis.ScaleBoxVisible = !isPolarPlot;
    XAxis.ScaleBoxIndex = 0;
    // An overlay may go onto the right scale too.
    YAxis.ScaleBoxVisible = !isPolarPlot;
  } else {
    // Counted before the new plot is appended: with two tabs open the proposed title is "Plot 3".
    const auto number = static_cast<std::int32_t>(plots.PlotTabs.size()) + 1;
    MPRPtr = AppendNewPlot(plots);
    if (MPRPtr == nullptr) return;
    TitleEdit.Text = "Plot " + std::to_string(number);
    XAxis.ScaleBoxVisible = false;
    // A new plot offers kNewPlotSymbols entries, while an overlay keeps the full list made in the
    // constructor. A bar plot uses BarBox instead.
    if (!isBarPlot) SymbolBox.Items.resize(kNewPlotSymbols);
  }
  TakeExistingScales();
  FillWhichTableBox();
  LabelPointCB.Enabled = LabelPointCB.Checked = false;
  // The clamp keeps the window lookup inside the table kinds. MultipleTableID counts from 1 and
  // the box from 0, so table 3 gives index 2, and an id of 0 also gives 0.
  if (const TableFormRec* form = TableForms()[static_cast<std::size_t>(
          std::clamp<std::int32_t>(TN, 0, kIntegralKind))].get())
    TableIDBoxIndex[static_cast<std::size_t>(TN)] =
        std::max(form->MultipleTableID() - 1, 0);
  TableIDFill(/*ctrl=*/false);
  // With the box hidden the user cannot pick a table, so its change handler is run directly.
  if (!TableIDBox.Visible) TableIDBoxChange(/*ctrl=*/false);
  if (TN == kArraysKind) LabelPointCB.Enabled = true;
  AllowAltUnits = true;
  if (TN == kParametricKind) {
    if (const MultipleTableRec* table = SetupCurrentTable(TN)) {
      // A single column with uncertainty values is enough to rule out alternate units for the
      // whole table. This is settled before the X and Y lists are filled.
      for (const auto& link : table->Links)
        if (link->UncertaintyPos >= 0 && !link->UncertData.empty())
          AllowAltUnits = false;
    }
  }
  SetXList();
  SetYList();
  SetRows();
  SmoothingBox.Enabled = OktoSmooth(ChosenX);
  YAxis.LogLinearVisible = !isPolarPlot;
  if (IsOverlay) {
    ActivateOverlay();
  } else {
    ActivateNewPlot();
  }
  // At least one Y column must be selected before OK can be pressed.
  OKBtnEnabled = NSelected > 0;
}

// Sets the fields proposed for a new plot. FormActivate has already filled the column lists and
// run the mode controls, so each Enabled flag set here repeats the polar exceptions instead of
// switching everything on.
void kyv::PlotSetupModel::ActivateNewPlot() {
  isNewPlot = true;
  HelpContext = isBarPlot ? kBarPlotSetupHelpContext : kPlotSetupHelpContext;
  YAxis.FormatLabel.Visible = YAxis.StyleBoxVisible = true;
  YAxis.DigitBoxVisible = true;
  Caption = isPolarPlot ? std::string(kNewPolarPlotSetup)
                        : GetMessageText(kMsgNewPlotSetup);
  YAxis.ScaleBoxVisible = false;
  YAxis.ScaleBoxIndex = 0;
  YAxis.MaxLabel.Visible = YAxis.MinLabel.Visible = true;
  YAxis.IntervalLabel.Visible = true;
  YAxis.MinV.Visible = YAxis.MaxV.Visible = YAxis.Interval.Visible = true;
  YAxis.Grid.Visible = true;
  HasY2Scale = false;
  YScaleInd = 1;
  XAxis.MinV.Enabled = XAxis.MaxV.Enabled = !isPolarPlot;
  YAxis.MinV.Enabled = !isPolarPlot;
  YAxis.MaxV.Enabled = true;
  XAxis.LogLinearEnabled = YAxis.LogLinearEnabled = true;
  XAxis.StyleBoxEnabled = XAxis.DigitBoxEnabled = true;
  YAxis.Interval.Enabled = true;
  XAxis.Interval.Enabled = !isPolarPlot;
  LineBox.ItemIndex = kSolidLine;
  if (isBarPlot) {
    BarBox.ItemIndex = kBarPatternOne;
    // Bars have no connecting line, so this replaces the solid line just chosen with "None".
    LineBox.ItemIndex = 0;
  } else {
    SymbolBox.ItemIndex = 0;
  }
  ColorBox.ItemIndex = 0;
  SmoothingBox.Checked = false;
  // Drops the "5" put in by the constructor before the automatic scaling below.
  XAxis.Interval.Text.clear();
  YAxis.Interval.Text.clear();
  if (!XColumnList.Items.empty()) XColumnList.ItemIndex = 0;
  // Needed after each change of the X list's ItemIndex, so that ChosenX is current when OktoSmooth
  // reads it.
  SyncChosenCodes();
  SetErrorBarCB(1);
  SmoothingBox.Enabled = OktoSmooth(ChosenX);
  MinMax(1);
  XAxis.Log = YAxis.Log = false;
  AutoXClick();
  AutoYClick();
  // A negative GridLineNo in the preferences means no grid; a polar plot gets its grid regardless.
  const bool grid = SettingsState().FormatInfo.GridLineNo >= 0 || isPolarPlot;
  XAxis.Grid.Checked = YAxis.Grid.Checked = grid;
  XAxis.Grid.Visible = YAxis.Grid.Visible = true;
  XColumnClick(/*ctrl=*/false);
  DescriptionEdit.Text.clear();
  doPrintCB.Checked = false;
}

// The entry of the last line's X column: by column (Parametric, Lookup,
// Integral) or by name (Arrays), in the same display units.
void kyv::PlotSetupModel::SelectOverlaidX(const PlotInfoRec& last) {
  // An entry's code is its 1-based column number plus an offset for alternate units, a string
  // column, or both. The loop takes off the string offset first and then tests for the other,
  // leaving the bare column number. The first match wins.
  const MultipleTableRec* table = SetupCurrentTable(TN);
  std::int32_t found = -1;
  const auto& items = XColumnList.Items;
  for (std::size_t i = 0; i < items.size() && found < 0 && table; ++i) {
    std::int32_t code = items[i].Code;
    if (code > kStringColumnEntry) code -= kStringColumnEntry;
    const bool alt = code > kAltUnitsEntry;
    if (alt) code -= kAltUnitsEntry;
    if (alt != last.doAltUnits[1]) continue;
    const auto c = static_cast<std::size_t>(code - 1);
    // Testing `code < 1` matters because code - 1 would otherwise wrap to a huge unsigned index;
    // the second test rejects columns the current table does not have.
    if (code < 1 || c >= table->Links.size()) continue;
    bool match = false;
    if (TN == kArraysKind) {
      // Cuts off the units: "Speed [m/s]" compares as "Speed". Without " [" the find gives npos
      // and the whole text is compared.
      const std::string& text = items[i].Text;
      match = text.substr(0, text.find(" [")) == last.AxisName[1];
    } else if (TN == kLookupKind) {
      match = code == last.AxisVar[1];
    } else {
      match = table->Links[c]->VarNo == last.AxisVar[1];
    }
    if (match) found = static_cast<std::int32_t>(i);
  }
  // When the column is no longer there, the first entry is chosen; -1 means that the list is
  // empty.
  XColumnList.ItemIndex = found >= 0 ? found : (items.empty() ? -1 : 0);
  SyncChosenCodes();
  if (last.TableNo == kParametricKind) SetErrorBarCB(1);
  SmoothingBox.Enabled = OktoSmooth(ChosenX);
}

// The display format of the column that axis `a` of `last` plots.
static kyv::DecForm OverlaidColumnForm(std::int32_t tn,
                                       const kyv::PlotInfoRec& last,
                                       std::size_t a) {
  using namespace kyv;
  const MultipleTableRec* table = SetupCurrentTable(tn);
  if (table == nullptr) return kUnfoundColumnForm;
  for (const auto& link : table->Links) {
    // AxisVar holds a column number for Lookup and Arrays tables and a variable number for the
    // others, so the key to compare depends on the kind.
    const std::int32_t key = tn == kLookupKind || tn == kArraysKind
                                 ? link->Column
                                 : link->VarNo;
    if (key != last.AxisVar[a]) continue;
    if (tn != kParametricKind) return link->LForm;
    // A Parametric column is shown in its variable's display format; the column's own format
    // serves only when the variable cannot be found.
    const VariableRec* var = MainVar(link->VarNo);
    return var ? var->DisplayF : link->LForm;
  }
  return kUnfoundColumnForm;
}

// Shows the scale that the new line will share, with its fields locked. If the plot has a second Y
// scale, that one is proposed and the function returns early; otherwise the range comes from the
// last line.
void kyv::PlotSetupModel::ShowOverlaidY(const PlotInfoRec& last) {
  SetupAxisControls& y = YAxis;
  y.LogLinearEnabled = false;
  y.MinV.Enabled = y.MaxV.Enabled = y.Interval.Enabled = false;
  FixYFormatFields(false);
  if (HasY2Scale) {
    YScaleInd = 2;
    y.MaxLabel.Visible = y.MinLabel.Visible = y.IntervalLabel.Visible = true;
    y.Grid.Visible = false;
    y.ScaleBoxVisible = !isPolarPlot;
    y.ScaleBoxIndex = 1;
    // A reference, so digits outside 0 to 9 are set to 0 in YScales itself and not just for the
    // texts below.
    DecForm& form = YScales.ScaleForm[2];
    if (form.Digits < 0 || form.Digits > 9) form.Digits = 0;
    y.MinV.Text = FormatValue(form, YScales.ScaleMin[2]);
    y.MaxV.Text = FormatValue(form, YScales.ScaleMax[2]);
    y.Interval.Text = FormatValue(form, YScales.ScaleInt[2]);
    // A logarithmic scale has no fixed step, so its interval is hidden.
    y.Interval.Visible = y.IntervalLabel.Visible = !YScales.LogLinear[2];
    return;
  }
  const DecForm form = OverlaidColumnForm(TN, last, 2);
  y.MinV.Text =
      isPolarPlot ? std::string(kPolarAngleMin) : FormatValue(form, last.MinV[2]);
  y.MaxV.Text = FormatValue(form, last.MaxV[2]);
  // Fewer than one tick counts as 5, which also avoids dividing by zero: a range of 0 to 20 then
  // gives an interval of 4, and with 10 ticks it gives 2.
  const std::int32_t ticks = last.MajorTicks[2] < 1 ? 5 : last.MajorTicks[2];
  y.Interval.Text =
      FormatValue(form, (last.MaxV[2] - last.MinV[2]) / static_cast<Real>(ticks));
  YScaleInd = 1;
  y.ScaleBoxIndex = 0;
  y.Grid.Visible = true;
}

// Copies the last line's settings so that the overlay starts on the same axes, and moves on to the
// next symbol and colour. FormActivate has already set MPRPtr and TN, which this relies on.
void kyv::PlotSetupModel::ActivateOverlay() {
  isNewPlot = false;
  HelpContext = kOverlaySetupHelpContext;
  DescriptionEdit.Text = MPRPtr->PlotWInfo.Description;
  doPrintCB.Checked = MPRPtr->PlotWInfo.PrintDescription;
  {
    // The caption names the plot through the message's first argument.
    ErrorStateRec& e = ErrorState();
    // The message arguments are shared state, so they are saved and put back; otherwise the plot's
    // name could turn up in a later message.
    const auto held = e.MessageArgs;
    e.MessageArgs[0] = CutText(MPRPtr->UserCaption, kMessageArgCapacity);
    Caption = GetMessageText(kMsgSetupOverlay);
    e.MessageArgs = held;
  }
  // A plot without lines has nothing to copy, so only the caption and description are set.
  if (MPRPtr->PlotInfoList.empty()) return;
  const PlotInfoRec& last = *MPRPtr->PlotInfoList.back();
  SelectOverlaidX(last);
  const DecForm x_form = OverlaidColumnForm(TN, last, 1);
  if (x_form.Style != DecStyle::StrVar) AxisLabelsBoxX.Visible = false;
  SetupAxisControls& x = XAxis;
  x.Interval.Text = FormatValue(x_form, last.Interval[1]);
  x.Log = last.LogLinear[1] == 1;
  x.LogLinearEnabled = false;
  x.ScaleBoxIndex = last.XScale == 2 ? 1 : 0;
  if (!isPolarPlot) {
    // The braces replace the whole field record, so the current Visible value is passed along to
    // survive the assignment.
    x.MinV = {FormatValue(x_form, last.MinV[1]), false, x.MinV.Visible};
    x.MaxV = {FormatValue(x_form, last.MaxV[1]), false, x.MaxV.Visible};
  }
  x.Interval.Enabled = false;
  TakeLineStyle(1, last.Style[1], last.PlotDigits[1]);
  FixXFormatFields(false);
  x.Grid.Visible = false;
  YAxis.Log = last.LogLinear[2] == 1;
  TakeLineStyle(2, last.Style[2], last.PlotDigits[2]);
  // Only a starting value: ShowOverlaidY, called below, raises it to 2 when the plot has a second
  // Y scale.
  YScaleInd = 1;
  LineBox.ItemIndex = std::clamp<std::int32_t>(last.LineNo, 0, kMaxLineStyle);
  // Proposes a symbol different from the last line's: 3 becomes 4, 14 wraps to 0, and 20 stays 20.
  std::int32_t symbol = last.SymbolNo;
  if (symbol < kLastSteppedSymbol) symbol += 1;
  else if (symbol == kLastSteppedSymbol) symbol = 0;
  SymbolBox.ItemIndex = SymbolBox.IndexOfCode(symbol);
  ColorBox.ItemIndex =
      ColorBox.IndexOfCode(last.ColorNo < kLastSteppedColor ? last.ColorNo + 1 : 0);
  ShowOverlaidY(last);
  XColumnClick(/*ctrl=*/false);
}

void kyv::PlotSetupModel::TakeLineStyle(std::int32_t axis, std::uint8_t style,
                                        std::int32_t digits) {
  if (style == 0) StyleChosen(axis, kFloatStyleLetter);
  if (style == 1) StyleChosen(axis, kFixedStyleLetter);
  // Auto returns before the digits are applied. Style codes other than 0, 1 and 3 leave the style
  // alone and pass on only the digits.
  if (style == 3) {
    StyleChosen(axis, kAutoStyleLetter);
    return;
  }
  DigitChosen(axis, digits);
}

// PlotSetupControls.cpp - the set-up dialog's controls besides its lists
// and runs: the table kind and table, the scale side of an overlay,
// Linear/Log, the number-format panels and their menus, the limit fields
// re-formatted, the symbol list's choices, and Cancel.
#include "plots/dialogs/PlotSetupModel.h"

#include <algorithm>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotList.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {

// Log axes start in the automatic format with this many digits.
static constexpr std::string_view kLogDigits = "3";
// The table's X entry names a string variable when its text has a "$" in
// the name's length.
static constexpr std::size_t kNameLength = 30;
// TableIDBoxChange deselects this many Y entries.
static constexpr std::size_t kDeselectedEntries = 100;

// A letter that is neither the automatic nor the fixed one, empty text included, counts as
// floating point. StylePopupChecked falls back the same way, so the menu mark and the format
// agree.
static DecStyle LetterStyle(std::string_view letter) {
  if (letter == kAutoStyleLetter) return DecStyle::Auto;
  if (letter == kFixedStyleLetter) return DecStyle::FixedDecimal;
  return DecStyle::FloatDecimal;
}

// Text that does not read as a number gives zero digits, so a half-edited digit box still yields a
// usable DecForm.
static std::int32_t PanelDigits(std::string_view text) {
  std::int32_t digits = 0;
  if (!ShortStrToInt(text, digits)) return 0;
  return digits;
}

}  // namespace kyv

void kyv::PlotSetupModel::WhichTableBoxChange(bool ctrl) {
  // The table picked so far is stored under the old kind, so this has to come before TN is
  // overwritten. TableIDFill reads it back when the user returns to that kind.
  if (TN >= kParametricKind && TN <= kIntegralKind && TableIDBox.Visible)
    TableIDBoxIndex[static_cast<std::size_t>(TN)] = TableIDBox.ItemIndex;
  const std::int32_t kind = WhichTableBox.ChosenCode();
  // ChosenCode also ends here when its result lies outside the kinds; TN, the lists and the limits
  // then stay as they were.
  if (kind < kParametricKind || kind > kIntegralKind) return;
  TN = kind;
  LabelPointCB.Enabled = TN == kArraysKind;
  if (TN != kArraysKind) LabelPointCB.Checked = false;
  // TableIDFill refreshes rows and lists itself through TableIDBoxChange, except when it hides the
  // box and returns early. The calls below cover that case, and they also start the X list at its
  // first column, since a position from another kind means nothing here.
  TableIDFill(ctrl);
  SetRows();
  SetXList(/*keep_index=*/false, ctrl);
  ProposeUnlessCtrl(1, ctrl);
  SetYList();
  ProposeUnlessCtrl(2, ctrl);
  OKBtnEnabled = NSelected > 0;
}

void kyv::PlotSetupModel::TableIDFill(bool ctrl) {
  TableIDBox.Items.clear();
  TableIDBox.ItemIndex = -1;
  if (TN < kParametricKind || TN > kIntegralKind) return;
  const auto& tables = G().TableLists[static_cast<std::size_t>(TN)];
  // The Integral window shows tabs only for two tables or more.
  if (TN == kIntegralKind && tables.size() < 2) {
    // This way out skips TableIDBoxChange, so the caller has to refresh rows and column lists
    // itself.
    TableIDBox.Visible = false;
    return;
  }
  for (std::size_t i = 0; i < tables.size(); ++i)
    TableIDBox.Items.push_back(
        {tables[i]->Name, static_cast<std::int32_t>(i)});
  TableIDBox.Visible = true;
  // A remembered index may exceed the present tables: 3 held with two tables left falls back to 0,
  // while 1 is kept.
  const std::int32_t held = TableIDBoxIndex[static_cast<std::size_t>(TN)];
  TableIDBox.ItemIndex =
      held >= 0 && held < static_cast<std::int32_t>(tables.size()) ? held : 0;
  TableIDBoxChange(ctrl);
}

// Takes over the picked table: the X position is kept where it still exists, while the Y choice
// starts empty.
void kyv::PlotSetupModel::TableIDBoxChange(bool ctrl) {
  TableFormRec* form = SetupTableForm(TN);
  if (form != nullptr && TableIDBox.Visible && TableIDBox.ItemIndex >= 0) {
    TableIDBoxIndex[static_cast<std::size_t>(TN)] = TableIDBox.ItemIndex;
    // Table IDs count from 1 and list positions from 0, so position 2 matches ID 3 and needs no
    // switch. The tab must change before SetRows and the lists, which read the form's current
    // table.
    if (form->MultipleTableID() != TableIDBox.ItemIndex + 1)
      SwitchTableTab(*form, TableIDBox.ItemIndex);
  }
  SetRows();
  // With keep_index a held position returns from SetXList without XColumnClick, which would
  // otherwise settle the label box. That is why the text is tested for "$" below.
  SetXList(/*keep_index=*/true, ctrl);
  const std::int32_t x = XColumnList.ItemIndex;
  if (x >= 0) {
    const std::string& text =
        XColumnList.Items[static_cast<std::size_t>(x)].Text;
    if (text.substr(0, kNameLength).find('$') == std::string::npos)
      AxisLabelsBoxX.Visible = false;
  }
  ProposeUnlessCtrl(1, ctrl);
  SetYList();
  auto& items = YColumnList.Items;
  for (std::size_t i = 0; i < items.size() && i < kDeselectedEntries; ++i)
    items[i].Selected = false;
  // ChosenY is a copy of the Selected flags, so it is rebuilt after they are cleared and before OK
  // is derived from it.
  SyncChosenCodes();
  OKBtnEnabled = !ChosenY.empty();
  ProposeUnlessCtrl(2, ctrl);
}

// Chooses between joining a scale the plot already has, whose limits are shown and locked, and
// opening a new one, whose fields are unlocked and proposed afresh.
void kyv::PlotSetupModel::ScaleBoxChange(std::int32_t axis, bool ctrl) {
  // A string column has labels instead of a numeric range, so the click handler decides again
  // whether the label box may be used.
  if (axis == 1 && ChosenX > kStringColumnEntry) {
    XColumnClick(ctrl);
    return;
  }
  if (axis == 1 && isPolarPlot) return;
  SetupAxisControls& c = Controls(axis);
  const ExistingScales& e = axis == 1 ? XScales : YScales;
  const bool has_second = axis == 1 ? HasX2Scale : HasY2Scale;
  // The box index counts from 0 and the scale arrays from 1: index 0 is side 1, index 1 is side 2.
  // Side 2 takes the locked path only if that scale exists.
  const std::int32_t side = c.ScaleBoxIndex + 1;
  if (side == 1 || has_second) {
    const auto s = static_cast<std::size_t>(side);
    // The limits are written in the existing scale's own number format, not in that of the panel.
    c.MinV.Text = FormatValue(e.ScaleForm[s], e.ScaleMin[s]);
    c.MaxV.Text = FormatValue(e.ScaleForm[s], e.ScaleMax[s]);
    c.Interval.Text = FormatValue(e.ScaleForm[s], e.ScaleInt[s]);
    c.MinV.Enabled = c.MaxV.Enabled = c.Interval.Enabled = false;
    FixFormatFields(axis, false);
    c.Log = e.LogLinear[s];
    c.LogLinearEnabled = false;
    return;
  }
  c.MinV.Enabled = c.MaxV.Enabled = c.Interval.Enabled = true;
  FixFormatFields(axis, true);
  ProposeUnlessCtrl(axis, ctrl);
  c.Log = false;
  c.Interval.Visible = c.IntervalLabel.Visible = true;
  c.LogLinearEnabled = true;
}

void kyv::PlotSetupModel::XScaleBoxChange(bool ctrl) { ScaleBoxChange(1, ctrl); }
void kyv::PlotSetupModel::YScaleBoxChange(bool ctrl) { ScaleBoxChange(2, ctrl); }

// In a polar plot this button stands for radians: Log is set, but only the upper limit's text
// changes and no limits are computed.
void kyv::PlotSetupModel::LogXClick() {
  XAxis.Log = true;
  if (isPolarPlot) {
    XAxis.MaxV.Text = std::string(kPolarRadiansMax);
  } else {
    // The interval is hidden before ReformatXMinMax runs, because ReformatMinMax writes the
    // interval text only while the field is visible.
    XAxis.IntervalLabel.Visible = XAxis.Interval.Visible = false;
    MinMax(1);
  }
  // Both boxes are filled before the reformatting, which builds its DecForm from their text.
  XAxis.StyleBox = std::string(kAutoStyleLetter);
  XAxis.DigitBox = std::string(kLogDigits);
  if (!isPolarPlot) ReformatXMinMax();
}

// The format boxes are not touched here, so the style and digits set by LogXClick are not undone
// by this method.
void kyv::PlotSetupModel::LinearXClick() {
  XAxis.Log = false;
  if (isPolarPlot) {
    XAxis.MaxV.Text = std::string(kPolarDegreesMax);
    return;
  }
  XAxis.IntervalLabel.Visible = XAxis.Interval.Visible = true;
  MinMax(1);
}

void kyv::PlotSetupModel::LogYClick() {
  YAxis.Log = true;
  YAxis.IntervalLabel.Visible = YAxis.Interval.Visible = false;
  MinMax(2);
  YAxis.StyleBox = std::string(kAutoStyleLetter);
  YAxis.DigitBox = std::string(kLogDigits);
  ReformatYMinMax();
}

void kyv::PlotSetupModel::LinearYClick() {
  YAxis.Log = false;
  YAxis.IntervalLabel.Visible = YAxis.Interval.Visible = true;
  MinMax(2);
}

// Callers pass reformat as false when Ctrl is held during a column click, which leaves the limit
// texts alone. The automatic style locks the digit box, yet its text still goes into the DecForm.
void kyv::PlotSetupModel::StyleChosen(std::int32_t axis,
                                      std::string_view letter,
                                      bool reformat) {
  SetupAxisControls& c = Controls(axis);
  c.StyleBox = std::string(letter);
  const bool automatic = letter == kAutoStyleLetter;
  c.DigitBoxEnabled = !automatic;
  c.DigitBoxGrey = automatic;
  if (reformat) ReformatMinMax(axis);
}

void kyv::PlotSetupModel::DigitChosen(std::int32_t axis, std::int32_t digit) {
  // Clamping keeps the text to one character, as DigitPopupChecked expects: 12 becomes "9" and -1
  // becomes "0".
  Controls(axis).DigitBox = std::to_string(std::clamp<std::int32_t>(digit, 0, 9));
  ReformatMinMax(axis);
}

void kyv::PlotSetupModel::AutoXClick() { StyleChosen(1, kAutoStyleLetter); }
void kyv::PlotSetupModel::FX1Click() { StyleChosen(1, kFixedStyleLetter); }
void kyv::PlotSetupModel::EX1Click() { StyleChosen(1, kFloatStyleLetter); }
void kyv::PlotSetupModel::AutoYClick() { StyleChosen(2, kAutoStyleLetter); }
void kyv::PlotSetupModel::FY1Click() { StyleChosen(2, kFixedStyleLetter); }
void kyv::PlotSetupModel::EY1Click() { StyleChosen(2, kFloatStyleLetter); }
void kyv::PlotSetupModel::NX01Click(std::int32_t digit) { DigitChosen(1, digit); }
void kyv::PlotSetupModel::NY01Click(std::int32_t digit) { DigitChosen(2, digit); }

std::int32_t kyv::PlotSetupModel::StylePopupChecked(std::int32_t axis) const {
  const std::string& letter = axis == 1 ? XAxis.StyleBox : YAxis.StyleBox;
  if (letter == kAutoStyleLetter) return 0;
  if (letter == kFixedStyleLetter) return 1;
  return 2;
}

// Text that is not exactly one digit, such as "10" or an empty box, gives -1, so no menu entry
// matches; "7" gives 7.
std::int32_t kyv::PlotSetupModel::DigitPopupChecked(std::int32_t axis) const {
  const std::string& text = axis == 1 ? XAxis.DigitBox : YAxis.DigitBox;
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return -1;
  return text[0] - '0';
}

void kyv::PlotSetupModel::FixFormatFields(std::int32_t axis, bool enabled) {
  SetupAxisControls& c = Controls(axis);
  c.StyleBoxEnabled = c.DigitBoxEnabled = enabled;
  c.StyleBoxGrey = !enabled;
  // The automatic letter keeps the digit box grey even while the panel is enabled.
  c.DigitBoxGrey = !enabled || c.StyleBox == kAutoStyleLetter;
}

void kyv::PlotSetupModel::FixXFormatFields(bool enabled) {
  FixFormatFields(1, enabled);
}
void kyv::PlotSetupModel::FixYFormatFields(bool enabled) {
  FixFormatFields(2, enabled);
}

// Formats the held values tMinV, tMaxV and tIntervalV rather than the text in the fields, so going
// from one digit to five brings back the lost places.
void kyv::PlotSetupModel::ReformatMinMax(std::int32_t axis) {
  // The polar X limits are fixed texts set by LogXClick and LinearXClick and must not be replaced
  // by formatted numbers.
  if (axis == 1 && isPolarPlot) return;
  const auto a = static_cast<std::size_t>(axis);
  // Nothing was proposed ("No data."): no sentinel is shown as a limit.
  if (tMinV[a] == kNoValue) return;
  SetupAxisControls& c = Controls(axis);
  const DecForm form{LetterStyle(c.StyleBox), PanelDigits(c.DigitBox)};
  // A polar plot's lower Y limit is a fixed text too; its upper limit is still formatted.
  c.MinV.Text = axis == 2 && isPolarPlot ? std::string(kPolarAngleMin)
                                         : FormatValue(form, tMinV[a]);
  c.MaxV.Text = FormatValue(form, tMaxV[a]);
  if (c.Interval.Visible) c.Interval.Text = FormatValue(form, tIntervalV[a]);
}

void kyv::PlotSetupModel::ReformatXMinMax() { ReformatMinMax(1); }
void kyv::PlotSetupModel::ReformatYMinMax() { ReformatMinMax(2); }

// Choosing a bar symbol sets the line box to its first entry. The automatic code is excluded by
// name, so it leaves the line choice alone.
void kyv::PlotSetupModel::SymbolBoxChange() {
  const std::int32_t code = SymbolBox.ChosenCode();
  if (code >= kFirstBarSymbol && code != kAutoSymbolCode) LineBox.ItemIndex = 0;
}

void kyv::PlotSetupModel::SymbolBoxDropDown() {
  if (!SymbolBox.Items.empty()) SymbolBox.ItemIndex = 0;
}

// Takes back the plot made for this dialog. An overlay returns at once, since its plot has to
// survive.
void kyv::PlotSetupModel::CancelBtnClick() {
  if (IsOverlay || MPRPtr == nullptr) return;
  PlotFormRec& plots = plots_;
  // Plot numbers count from 1, so the count is also the number of the last plot. Disposal happens
  // only if that last one is the dialog's plot.
  const auto count = static_cast<std::int32_t>(plots.PlotList.size());
  if (count > 0 && plots.PlotList.back().get() == MPRPtr)
    DisposePlot(plots, count);
  // The list owns the plot and this is a bare pointer; clearing it makes a second Cancel return at
  // once.
  MPRPtr = nullptr;
  if (HoldFrontPlot < 1) {
    plots.Visible = false;
    return;
  }
  // HoldFrontPlot counts from 1 and tabs from 0, so plot 3 returns to tab 2. Below 1 there is no
  // plot to return to and the window is hidden.
  plots.TabIndex = HoldFrontPlot - 1;
  PlotTabControlChange(plots);
}

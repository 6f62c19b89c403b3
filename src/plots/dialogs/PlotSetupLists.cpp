// PlotSetupLists.cpp - the set-up dialog's column lists of the chosen
// table, its run range, the reactions to the two lists and to the runs,
// the test that allows a spline fit and the error-bar box.
#include "plots/dialogs/PlotSetupModel.h"

#include <algorithm>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/TextRoutines.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"

namespace kyv {

// Every message the lists show is numbered.
static constexpr int kMsgStringYData = 699;
// Text of the automatic entry in both the colour and the symbol list; the entries themselves are
// told apart by their codes.
static constexpr int kMsgAutoItem = 428;
// A cell holds a value below this; empty cells hold the no-value mark.
static constexpr Real kEmptyCell = 9.99e3998L;

// Without a main block the result is null, so callers test it before reading the variable.
static const VariableRec* PlotSetupListsMainVariableOf(std::int32_t var_no) {
  const BlockRec* block = G().MainBlock;
  return block ? VariableAt(*block, var_no) : nullptr;
}

// Where the string mark is found depends on the kind: parametric columns ask their variable,
// integral columns never hold strings, and the others carry a flag or a string format in the link.
static bool PlotSetupListsIsStringColumn(std::int32_t tn,
                                         const TDataLink& link) {
  if (tn == kParametricKind) {
    const VariableRec* var = PlotSetupListsMainVariableOf(link.VarNo);
    return var != nullptr && var->isStringVar;
  }
  if (tn == kIntegralKind) return false;
  return link.isStrVar || link.LForm.Style == DecStyle::StrVar;
}

// The column an entry code names: the string and alternative-units marks
// stripped.
static std::int32_t CodeColumn(std::int32_t code) {
  // A plain column number passes unchanged, while kStringColumnEntry + 3 and kAltUnitsEntry + 3
  // both come back as 3.
  if (code > kStringColumnEntry) code -= kStringColumnEntry;
  if (code > kAltUnitsEntry) code -= kAltUnitsEntry;
  return code;
}

static bool HasAutoItem(const SetupList& list, std::int32_t code) {
  return list.IndexOfCode(code) >= 0;
}

}  // namespace kyv

// Nothing chosen, or an index left over from a longer list, gives the caller's own "none" value.
std::int32_t kyv::SetupList::ChosenCode(std::int32_t none) const {
  if (ItemIndex < 0 || ItemIndex >= static_cast<std::int32_t>(Items.size()))
    return none;
  return Items[static_cast<std::size_t>(ItemIndex)].Code;
}

// Returns the first match, or -1, which callers use as the test for a missing entry.
std::int32_t kyv::SetupList::IndexOfCode(std::int32_t code) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Code == code) return static_cast<std::int32_t>(i);
  return -1;
}

// The result is null both for a kind out of range and for a form that does not exist yet.
kyv::TableFormRec* kyv::SetupTableForm(std::int32_t tn) {
  if (tn < kParametricKind || tn > kIntegralKind) return nullptr;
  return TableForms()[static_cast<std::size_t>(tn)].get();
}

const kyv::MultipleTableRec* kyv::SetupCurrentTable(std::int32_t tn) {
  const TableFormRec* form = SetupTableForm(tn);
  return form ? CurrentTableOf(*form) : nullptr;
}

// Fills the X and Y lists alike. An entry's code holds the column number, counted from 1, plus a
// mark for strings or alternative units, so later steps need not rely on list positions.
void kyv::PlotSetupModel::FillColumnList(SetupList& list) {
  list.Items.clear();
  list.ItemIndex = -1;
  const MultipleTableRec* table = SetupCurrentTable(TN);
  if (table == nullptr) return;
  // SetupCurrentTable found a table, so the form behind it exists and can be dereferenced.
  const TableFormRec& form = *TableForms()[static_cast<std::size_t>(TN)];
  // Integral columns name their units without a blank before "[".
  const std::string gap = TN == kIntegralKind ? "" : " ";
  for (std::size_t i = 0; i < table->Links.size(); ++i) {
    const TDataLink& link = *table->Links[i];
    const auto n = static_cast<std::int32_t>(i + 1);
    std::string name = TitleNamePart(link.Title);
    std::string units;
    std::string alt;
    DecForm fmt;
    bool show_alt = false;
    HeaderInfo(form, &link, name, units, alt, fmt, show_alt);
    // Parametric columns show the variable's own name in place of the header's, if the variable
    // can be found.
    if (TN == kParametricKind) {
      if (const VariableRec* var = PlotSetupListsMainVariableOf(link.VarNo))
        name = var->Name;
    }
    const std::int32_t code =
        PlotSetupListsIsStringColumn(TN, link) ? n + kStringColumnEntry : n;
    const std::string alt_units(TrimSpaces(alt));
    // A column with two unit systems gives two entries: column 3 appears with code 3 and again
    // with kAltUnitsEntry + 3. From there on positions and column numbers differ.
    if (show_alt && !alt_units.empty() && AllowAltUnits) {
      list.Items.push_back({name + gap + "[" + units + "]", code});
      list.Items.push_back({name + gap + "[" + alt_units + "]",
                            n + kAltUnitsEntry});
      continue;
    }
    list.Items.push_back({name, code});
  }
}

// Copies the list state into ChosenX and ChosenY, which the other methods read. It has to run
// after each change of index or selection; 0 means no X column, as codes start at 1.
void kyv::PlotSetupModel::SyncChosenCodes() {
  ChosenX = XColumnList.ChosenCode(0);
  ChosenY.clear();
  for (const SetupListItem& item : YColumnList.Items)
    if (item.Selected) ChosenY.push_back(item.Code);
}

// Rebuilds the X list and either keeps the held position quietly or picks the first column as if
// it had been clicked, which also proposes limits and sets the dependent boxes.
void kyv::PlotSetupModel::SetXList(bool keep_index, bool ctrl) {
  const std::int32_t held = XColumnList.ItemIndex;
  FillColumnList(XColumnList);
  const auto count = static_cast<std::int32_t>(XColumnList.Items.size());
  if (keep_index && held >= 0 && held < count) {
    XColumnList.ItemIndex = held;
    SyncChosenCodes();
    return;
  }
  // Synced before the empty-list return, so that ChosenX drops to 0 instead of keeping a code from
  // the former table.
  SyncChosenCodes();
  if (count == 0) return;
  XColumnList.ItemIndex = 0;
  SyncChosenCodes();
  XColumnClick(ctrl);
}

// The selection goes with the old entries, so the count is zeroed and ChosenY rebuilt along with
// the list.
void kyv::PlotSetupModel::SetYList() {
  FillColumnList(YColumnList);
  NSelected = 0;
  SyncChosenCodes();
}

// Moves LastPt back over rows in which no column holds a value, but not below 2: with rows 8 to 10
// of 10 empty it becomes 7. One filled cell in an unrelated column is enough to keep a row.
void kyv::PlotSetupModel::DropEmptyLastRows() {
  const MultipleTableRec* table = SetupCurrentTable(TN);
  if (table == nullptr) return;
  // Takes a row counted from 1; a column that ends earlier counts as empty there.
  const auto holds_value = [table](std::int32_t row) {
    const auto r = static_cast<std::size_t>(row - 1);
    return std::any_of(table->Links.begin(), table->Links.end(),
                       [r](const auto& link) {
                         return r < link->Data.size() &&
                                link->Data[r] < kEmptyCell;
                       });
  };
  while (LastPt > 2 && !holds_value(LastPt)) --LastPt;
}

// Sets the proposed run range and the spin limits for the current table. It proposes no axis
// limits, so callers do that afterwards.
void kyv::PlotSetupModel::SetRows() {
  const MultipleTableRec* table = SetupCurrentTable(TN);
  const std::int32_t rows = table ? table->NR : 0;
  const TableFormRec* form =
      table ? TableForms()[static_cast<std::size_t>(TN)].get() : nullptr;
  FirstPt = 1;
  LastPt = rows;
  if (TN == kParametricKind && form != nullptr) {
    // The runs the last Solve Table used, where they lie in the table.
    if (form->FirstTableRun >= 1 && form->FirstTableRun <= rows)
      FirstPt = form->FirstTableRun;
    // Compared with the FirstPt just settled, so a last run lying before the first is ignored and
    // the table's last row stands.
    if (form->LastTableRun >= FirstPt && form->LastTableRun <= rows)
      LastPt = form->LastTableRun;
    DropEmptyLastRows();
    // The spins may reach the whole table although the proposal is shorter, so the user can widen
    // it again. The maximum of 1 keeps the limits in order for an empty table.
    SpinFirstMin = SpinLastMin = 1;
    SpinFirstMax = SpinLastMax = std::max(rows, 1);
  } else if (TN == kArraysKind && form != nullptr) {
    // Array rows carry their own indices: a first index of 0 with 5 rows gives 0 to 4. Empty rows
    // at the end are kept here.
    FirstPt = form->ArraysFirstIndex;
    LastPt = FirstPt + rows - 1;
    SpinFirstMin = SpinLastMin = FirstPt;
    SpinFirstMax = SpinLastMax = std::max(LastPt, FirstPt);
  } else {
    // For the remaining kinds the trimmed range is also the limit of the spins, so dropped rows
    // cannot be chosen.
    DropEmptyLastRows();
    SpinFirstMin = SpinLastMin = FirstPt;
    SpinFirstMax = SpinLastMax = std::max(LastPt, FirstPt);
  }
  SpinFirst = FirstPt;
  SpinLast = LastPt;
}

// Picks an X column from code with the same effects as a click; an index outside the list changes
// nothing.
void kyv::PlotSetupModel::ChooseX(std::int32_t index, bool ctrl) {
  if (index < 0 || index >= static_cast<std::int32_t>(XColumnList.Items.size()))
    return;
  XColumnList.ItemIndex = index;
  SyncChosenCodes();
  XColumnClick(ctrl);
}

void kyv::PlotSetupModel::SelectY(std::int32_t index, bool selected,
                                  bool ctrl) {
  auto& items = YColumnList.Items;
  if (index < 0 || index >= static_cast<std::int32_t>(items.size())) return;
  // In single-choice mode the former selection is cleared first. Deselecting leaves the other
  // entries alone.
  if (selected && !YListMultiple)
    for (SetupListItem& item : items) item.Selected = false;
  items[static_cast<std::size_t>(index)].Selected = selected;
  YColumnList.ItemIndex = index;
  // The click handler may take the selection back if the entry is a string column.
  YColumnClick(ctrl);
}

// Sets many flags with one click at the end, so limits are proposed once. Entries beyond a shorter
// vector keep their state and surplus flags are ignored.
void kyv::PlotSetupModel::SetYSelection(const std::vector<bool>& selected,
                                        std::int32_t current, bool ctrl) {
  auto& items = YColumnList.Items;
  for (std::size_t i = 0; i < items.size() && i < selected.size(); ++i)
    items[i].Selected = selected[i];
  YColumnList.ItemIndex = current;
  YColumnClick(ctrl);
}

// Follows a new X column through the format, the label box or the limits, the spline test and the
// error bars. With Ctrl the number texts are not reformatted.
void kyv::PlotSetupModel::XColumnClick(bool ctrl) {
  StyleChosen(1, kAutoStyleLetter, /*reformat=*/!ctrl);
  if (XColumnList.ItemIndex < 0 && !XColumnList.Items.empty())
    XColumnList.ItemIndex = 0;
  SyncChosenCodes();
  if (ChosenX > kStringColumnEntry) {
    // String labels: their font and orientation instead of a range.
    AxisLabelsBoxX.Visible = true;
    // On an overlay the labels are open only for a second X scale that does not exist yet, as
    // index 1 means side 2 in ScaleBoxChange.
    AxisLabelsBoxX.Enabled =
        isNewPlot || (XAxis.ScaleBoxIndex == 1 && !HasX2Scale);
  } else {
    AxisLabelsBoxX.Visible = false;
    // The flag belongs to the former column's limits; left set, it would make ProposeUntouched
    // skip the X axis when the runs change.
    ScaleTouchedX = false;
    ProposeUnlessCtrl(1, ctrl);
  }
  // The test may also clear the box's check mark, not just disable it.
  SmoothingBox.Enabled = OktoSmooth(ChosenX);
  SetErrorBarCB(1);
}

void kyv::PlotSetupModel::ShowAutoStyleItems() {
  // Added once and chosen at that moment; later calls find the code and leave the user's colour
  // alone.
  if (!HasAutoItem(ColorBox, kAutoColorCode)) {
    ColorBox.Items.push_back({GetMessageText(kMsgAutoItem), kAutoColorCode});
    ColorBox.ItemIndex = static_cast<std::int32_t>(ColorBox.Items.size()) - 1;
  }
  if (isBarPlot) return;
  const std::int32_t auto_symbol = SymbolBox.IndexOfCode(kAutoSymbolCode);
  // With several Y columns the automatic symbol is offered and chosen, and the former position is
  // kept in HoldSymbolNo. Back at one column the entry goes and that position returns. As it was
  // added at the end, removing it shifts no earlier entry.
  if (NSelected > 1 && auto_symbol < 0) {
    HoldSymbolNo = SymbolBox.ItemIndex;
    SymbolBox.Items.push_back({GetMessageText(kMsgAutoItem), kAutoSymbolCode});
    SymbolBox.ItemIndex = static_cast<std::int32_t>(SymbolBox.Items.size()) - 1;
  } else if (NSelected == 1 && auto_symbol >= 0) {
    SymbolBox.Items.erase(SymbolBox.Items.begin() + auto_symbol);
    SymbolBox.ItemIndex = HoldSymbolNo;
  }
}

// Recounts the selection from the flags, drops what cannot be plotted, and then updates OK, the
// automatic entries, the limits and the error bars.
void kyv::PlotSetupModel::YColumnClick(bool ctrl) {
  StyleChosen(2, kAutoStyleLetter, /*reformat=*/!ctrl);
  NSelected = 0;
  for (SetupListItem& item : YColumnList.Items) {
    if (!item.Selected) continue;
    // Strings cannot be Y data: the entry is deselected with a message and the loop goes on, so
    // valid columns chosen with it still count.
    if (item.Code > kStringColumnEntry) {
      item.Selected = false;
      ShowMessageDlg(GetMessageText(kMsgStringYData), 0, true);
      continue;
    }
    ++NSelected;
  }
  // Must follow the loop, or ChosenY would still hold the string columns just dropped.
  SyncChosenCodes();
  OKBtnEnabled = NSelected > 0;
  // With nothing selected the last limits and the error-bar box stay as they are.
  if (NSelected > 0) {
    ShowAutoStyleItems();
    if (!ctrl) {
      ScaleTouchedY = false;
      MinMax(2);
    }
    SetErrorBarCB(2);
  }
  if (isBarPlot) SidebySideCB.Enabled = NSelected >= 2;
}

void kyv::PlotSetupModel::SpinFirstChange() {
  // With no columns in either list there is no data to take limits from.
  if (XColumnList.Items.empty() || YColumnList.Items.empty()) return;
  // The changed end gives way, not the other one: a first run of 8 with a last run of 5 becomes 5.
  if (SpinFirst > SpinLast) SpinFirst = SpinLast;
  ProposeUntouched();
}

void kyv::PlotSetupModel::SpinLastChange() {
  if (XColumnList.Items.empty() || YColumnList.Items.empty()) return;
  if (SpinLast < SpinFirst) SpinLast = SpinFirst;
  ProposeUntouched();
}

// New limits follow the runs only for a new plot, and only on axes whose touched flag is clear. A
// column click clears that flag again.
void kyv::PlotSetupModel::ProposeUntouched() {
  if (IsOverlay) return;
  if (!ScaleTouchedX) MinMax(1);
  if (!ScaleTouchedY) MinMax(2);
}

// Tells whether the column runs strictly one way, as the spline fit requires. Missing data,
// meaning no column or fewer than two rows, gives true.
bool kyv::PlotSetupModel::OktoSmooth(std::int32_t ItemNo) {
  if (TN < 1 || TN > 9) return true;
  if (isBarPlot) return false;
  const MultipleTableRec* table = SetupCurrentTable(TN);
  // The cast is there only because FindLink takes a non-const table; nothing is changed through it
  // here.
  const TDataLink* link =
      table ? FindLink(const_cast<MultipleTableRec*>(table), CodeColumn(ItemNo))
            : nullptr;
  if (link == nullptr) return true;
  const auto rows = static_cast<std::size_t>(
      std::min<std::int32_t>(table->NR,
                             static_cast<std::int32_t>(link->Data.size())));
  if (rows < 2) return true;
  const std::vector<Real>& v = link->Data;
  // Rows 1 and 2 only set the direction; from row 2 on neighbours must
  // differ and keep it.
  const bool decreasing = v[0] > v[1];
  // The values 1, 2, 3, 3 fail at the repeated 3, and 5, 4, 2, 3 fail at the rise after falling.
  for (std::size_t r = 2; r < rows; ++r) {
    const bool broken = v[r] == v[r - 1] || (!decreasing && v[r] < v[r - 1]) ||
                        (decreasing && v[r] > v[r - 1]);
    if (!broken) continue;
    // The check mark is cleared together with the failed test, so a disabled box does not keep
    // asking for a fit.
    SmoothingBox.Checked = false;
    return false;
  }
  return true;
}

// Starts from off and turns the box on after the tests have passed, whichever axis was clicked. An
// earlier choice made by hand does not survive a call.
void kyv::PlotSetupModel::SetErrorBarCB(std::int32_t /*Axis*/) {
  ErrorBarsCB.Checked = false;
  ErrorBarsCB.Enabled = false;
  if (TN != kParametricKind || ChosenY.empty()) return;
  const TableFormRec* form = TableForms()[kParametricKind].get();
  auto* table = const_cast<MultipleTableRec*>(SetupCurrentTable(TN));
  if (form == nullptr || table == nullptr) return;
  // Columns by the entries' codes: list positions shift once
  // alternative-unit entries double a column.
  const TDataLink* y = FindLink(table, CodeColumn(ChosenY.front()));
  // X may be missing here: carries accepts null, while a missing Y column ends the method.
  const TDataLink* x = FindLink(table, CodeColumn(ChosenX));
  if (y == nullptr || y->VarNo <= 0 || !form->ShowUncertainty) return;
  const auto carries = [](const TDataLink* link) {
    return link != nullptr && link->UncertaintyPos >= 0;
  };
  // Uncertainty on one of the two axes is enough. Of several Y columns only the first chosen one
  // is looked at.
  if (!carries(x) && !carries(y)) return;
  ErrorBarsCB.Checked = true;
  ErrorBarsCB.Enabled = true;
}

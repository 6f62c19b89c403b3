// AutoPlotData.cpp - the automatic plot data dialog's model: the table
// kinds and tabs offered, the column lists with their alternative-units
// entries, the row range, and what OK checks and hands back.
#include "plots/dialogs/AutoPlotData.h"

#include <algorithm>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/BlockTabName.h"
#include "core/model/Globals.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// Runs the choice of which table, columns and rows a plot line takes its data from. FormActivate
// loads the line's stored fields into the boxes, lists and spins. The change handlers rebuild
// whatever depends on a new table kind or tab, and OKBtnClick copies the choices back one axis at
// a time. The lists are read from the current tab of the table windows, so choosing a tab here
// switches that window too. The order matters throughout: the kind sets the tab, the tab sets the
// row offset and limits, and the column lists come last.
static constexpr int kAutoPlotDataErrorBox = 0;
static constexpr int kYesNoWarning = 6;
static constexpr int kMsgMissingRowData = 429;  // "Missing data in row %%1 %%2"
static constexpr int kMsgContinuePlotting = 478;
static constexpr std::size_t kAxisTextCapacity = 30;

// Null for a kind outside Parametric to Integral as well as for a kind without a window, so
// callers need only the one check.
static TableFormRec* FormOf(std::int32_t kind) {
  if (kind < kParametricKind || kind > kIntegralKind) return nullptr;
  return TableForms()[static_cast<std::size_t>(kind)].get();
}

static MultipleTableRec* ShownTable(std::int32_t kind) {
  TableFormRec* form = FormOf(kind);
  return form ? CurrentTableOf(*form) : nullptr;
}

// k counts from 1, so k = 1 reads Links[0]. The result can also be null for a k in range, because
// a slot may be empty.
static const TDataLink* LinkAt(const MultipleTableRec* table, std::int32_t k) {
  if (table == nullptr || k < 1 ||
      k > static_cast<std::int32_t>(table->Links.size()))
    return nullptr;
  return table->Links[static_cast<std::size_t>(k - 1)].get();
}

static const VariableRec* MainVariable(std::int32_t var_no) {
  const BlockRec* main = G().MainBlock;
  return main ? VariableAt(*main, var_no) : nullptr;
}

// The block whose variables the Integral table's columns number.
static const BlockRec* IntegralBlock() {
  const TableFormRec* form = FormOf(kIntegralKind);
  if (form == nullptr) return nullptr;
  // The block is recognised by its tab name matching the table's name. Without a match FillList
  // falls back to the column's own title and units.
  for (const auto& block : G().BlockList)
    if (block && IsBlockTab(*block, form->TableName())) return block.get();
  return nullptr;
}

static const VariableRec* ColumnVariable(std::int32_t kind,
                                         const TDataLink& link) {
  if (kind == kParametricKind) return MainVariable(link.VarNo);
  if (kind != kIntegralKind) return nullptr;
  const BlockRec* block = IntegralBlock();
  return block ? VariableAt(*block, link.VarNo) : nullptr;
}

// Alternative units are not offered while a Parametric column carries
// uncertainties: the table would show them for one of the two entries.
static bool ParametricHasUncertainty() {
  const MultipleTableRec* table = ShownTable(kParametricKind);
  if (table == nullptr) return false;
  return std::any_of(table->Links.begin(), table->Links.end(),
                     [](const auto& l) {
                       return l && l->UncertaintyPos >= 0 &&
                              !l->UncertData.empty();
                     });
}

// An entry's text up to its units.
static std::string CutBeforeUnits(const std::string& text) {
  // "P [kPa]" gives "P". Text without " [" comes back whole, because find then returns npos and
  // substr takes everything.
  return text.substr(0, text.find(" ["));
}

static std::string Trimmed(const std::string& s) {
  return std::string(TrimBlanksAndControls(s));
}

// A spin box's value: `v` within [lo, hi], lo winning.
static void SetSpinValue(std::int32_t& value, std::int32_t v, std::int32_t lo,
                         std::int32_t hi) {
  // The limits can cross. An Arrays table of one row with first index 1 has lo = 2 and hi = 1, and
  // a wanted 5 becomes min(5, 1) = 1, then max(1, 2) = 2. std::clamp must not be used here, as it
  // requires lo <= hi.
  value = std::max(std::min(v, hi), lo);
}

// The row is the 1-based place in the data, not the row number shown. Rows beyond the stored data
// count as empty cells.
static Real CellAt(const TDataLink& link, std::int32_t row) {
  if (row < 1 || static_cast<std::size_t>(row) > link.Data.size())
    return kNoValue;
  return link.Data[static_cast<std::size_t>(row - 1)];
}

}  // namespace kyv

// 0 means no selection and cannot be mistaken for an entry, because FillList numbers columns from
// 1.
std::int32_t kyv::AutoDataList::SelectedTag() const {
  if (ItemIndex < 0 || ItemIndex >= static_cast<std::int32_t>(Items.size()))
    return 0;
  return Items[static_cast<std::size_t>(ItemIndex)].Tag;
}

std::int32_t kyv::AutoDataColumn(std::int32_t tag) {
  // The string offset is the larger one and goes first. Testing the other offset first would catch
  // string tags as well.
  if (tag > kAutoDataStringTag) tag -= kAutoDataStringTag;
  if (tag > kAutoDataAltTag) tag -= kAutoDataAltTag;
  return tag;
}

bool kyv::AutoDataIsAlt(std::int32_t tag) {
  // The upper bound keeps the tag of a string column from being taken for an alternative-units
  // entry.
  return tag > kAutoDataAltTag && tag < kAutoDataStringTag;
}

std::int32_t kyv::THotWirePropDlg::Rows() const {
  return std::max(G().TableNR[static_cast<std::size_t>(
                      std::clamp(TN, 0, kIntegralKind))],
                  0);
}

std::int32_t kyv::THotWirePropDlg::LastRowNumber() const {
  // Ten rows end at 10 with OffsetRow 1, but at 9 with OffsetRow 0. An empty table gives OffsetRow
  // - 1, which is why the callers raise the result to OffsetRow.
  return Rows() + OffsetRow - 1;
}


void kyv::THotWirePropDlg::FormActivate() {
  doContinue = false;
  if (NSelected > 1) WhichTableEnabled = false;
  TableIDBoxIndex = {};
  WhichTableItems.clear();
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind)
    if (FormOf(kind) != nullptr)
      WhichTableItems.push_back({TableKindName(kind), kind});
  if (WhichTableItems.empty()) return;
  // The first kind offered stands in when the stored TN has no window any more; TN is then set to
  // match.
  WhichTableIndex = 0;
  for (std::size_t i = 0; i < WhichTableItems.size(); ++i)
    if (WhichTableItems[i].Kind == TN)
      WhichTableIndex = static_cast<std::int32_t>(i);
  TN = WhichTableItems[static_cast<std::size_t>(WhichTableIndex)].Kind;
  // TableID counts from 1 and the box from 0. A TableID of 0 also lands on the first tab.
  TableIDBoxIndex[static_cast<std::size_t>(TN)] = std::max(TableID - 1, 0);
  // Has to come before the row limits, since it sets OffsetRow and the upper limits of both spins.
  TableIDFill();
  // Arrays: the rows show array indexes from the table's first one, and
  // at least two rows are plotted.
  SpinFirstMin = OffsetRow;
  SpinLastMin = TN == kArraysKind ? OffsetRow + 1 : 1;
  AllRowsCB = DoAllRows;
  AllRowsCBClick();
  SetSpinValue(SpinFirst, FromRowI, SpinFirstMin, SpinFirstMax);
  SetSpinValue(SpinLast, ToRowI, SpinLastMin, SpinLastMax);
  SetXList();
  SetYList();
  // Must follow SetXList and SetYList, which put the selection on the first entry. That entry
  // stays chosen when the line's column is not found.
  SelectLineEntries();
  if (NSelected > 1) GroupsEnabled = false;
}

// Needs TN to be a kind with a window. Both callers take it from WhichTableItems, which lists no
// others.
void kyv::THotWirePropDlg::TableIDFill() {
  TableIDItems.clear();
  TableIDShown = true;
  const std::int32_t remembered = TableIDBoxIndex[static_cast<std::size_t>(TN)];
  if (TN == kIntegralKind) {
    // Only old documents' Integral windows have tabs of their own.
    const TableFormRec* form = FormOf(kIntegralKind);
    if (form == nullptr || form->IntegralTabs.empty()) {
      TableIDShown = false;
      TableIDIndex = -1;
    } else {
      TableIDItems = form->IntegralTabs;
    }
  } else {
    for (const auto& table : G().TableLists[static_cast<std::size_t>(TN)])
      TableIDItems.push_back(table ? table->Name : std::string());
  }
  // The tab is switched before the first index and row count are read, so that they describe the
  // table now current.
  if (TableIDShown) SelectTab(remembered);
  OffsetRow = 1;
  if (TN == kArraysKind) OffsetRow = FormOf(kArraysKind)->ArraysFirstIndex;
  // An empty table still gets a range of one row: with OffsetRow 1, LastRowNumber is 0 and the
  // limit becomes 1.
  SpinFirstMax = std::max(LastRowNumber(), OffsetRow);
  SpinLastMax = SpinFirstMax;
  if (AllRowsCB) SpinLast = SpinLastMax;
}

void kyv::THotWirePropDlg::SelectTab(std::int32_t tab) {
  // A tab beyond the list selects the first.
  const auto count = static_cast<std::int32_t>(TableIDItems.size());
  if (tab < 0 || tab >= count) tab = 0;
  if (count == 0) {
    TableIDIndex = -1;
    return;
  }
  TableIDIndex = tab;
  // The window itself has to change tab, because ShownTable, and with it FillList, reads the
  // window's current table. MultipleTableID counts from 1, hence tab + 1, and a tab already
  // current is not switched again.
  TableFormRec* form = FormOf(TN);
  if (form == nullptr) return;
  if (TN == kIntegralKind) {
    form->IntegralTabIndex = tab;
  } else if (form->MultipleTableID() != tab + 1) {
    SwitchTableTab(*form, tab);
  }
}

void kyv::THotWirePropDlg::TableIDBoxChange(std::int32_t index) {
  // The selections are held by position, not by name, because filling the lists resets them. A
  // position beyond the new list leaves the first entry chosen.
  const std::int32_t held_x = XColumnList.ItemIndex;
  const std::int32_t held_y = YColumnList.ItemIndex;
  SelectTab(index);
  if (TN == kArraysKind) OffsetRow = FormOf(kArraysKind)->ArraysFirstIndex;
  SpinFirstMin = OffsetRow;
  SpinFirstMax = std::max(LastRowNumber(), OffsetRow);
  SpinLastMax = SpinFirstMax;
  if (AllRowsCB) AllRowsCBClick();
  SetXList();
  SetYList();
  const auto keep = [](AutoDataList& list, std::int32_t held) {
    if (held >= 0 && held < static_cast<std::int32_t>(list.Items.size()))
      list.ItemIndex = held;
  };
  keep(XColumnList, held_x);
  keep(YColumnList, held_y);
}

void kyv::THotWirePropDlg::WhichTableBoxChange(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(WhichTableItems.size()))
    return;
  // Remembers the tab of the kind being left, so that coming back to it shows the same tab. This
  // must happen before TN changes.
  if (TN > 0 && TN <= kIntegralKind && TableIDShown)
    TableIDBoxIndex[static_cast<std::size_t>(TN)] = TableIDIndex;
  WhichTableIndex = index;
  TN = WhichTableItems[static_cast<std::size_t>(index)].Kind;
  TableIDFill();
  SpinFirstMin = OffsetRow;
  SpinLastMin = TN == kArraysKind ? OffsetRow + 1 : 1;
  // The chosen rows carry over to the new kind as far as they fit: a last row of 50 becomes 20 in
  // a table of 20 rows.
  SetSpinValue(SpinFirst, SpinFirst, SpinFirstMin, SpinFirstMax);
  SetSpinValue(SpinLast, SpinLast, SpinLastMin, SpinLastMax);
  SetXList();
  SetYList();
}

void kyv::THotWirePropDlg::AllRowsCBClick() {
  SpinsEnabled = !AllRowsCB;
  // Unchecking only frees the spins; their numbers stay as a starting point for the user.
  if (!AllRowsCB) return;
  SpinFirst = OffsetRow;
  SpinLast = std::max(LastRowNumber(), OffsetRow);
}

void kyv::THotWirePropDlg::FillList(AutoDataList& list) const {
  list.Items.clear();
  list.ItemIndex = -1;
  const MultipleTableRec* table = ShownTable(TN);
  if (table == nullptr) return;
  const bool allow_alt = TN != kParametricKind || !ParametricHasUncertainty();
  std::int32_t k = 0;
  for (const auto& link : table->Links) {
    ++k;
    // An empty slot is skipped only after k has been counted, so k remains the 1-based position
    // that LinkAt expects.
    if (!link) continue;
    std::string name = ColumnTitleName(link.get());
    std::string units = ColumnTitleUnits(link.get());
    std::string alt = Trimmed(link->AltUnits);
    // A column tied to a variable shows that variable's name and units in place of the column
    // title's.
    if (const VariableRec* v = ColumnVariable(TN, *link)) {
      name = v->Name;
      units = v->Units;
      alt = Trimmed(v->AltUnits);
    }
    if (link->ShowAltUnits && !alt.empty() && allow_alt) {
      // Column 3 shown in both units gives "P [kPa]" with tag 3 and "P [bar]" with tag 3 +
      // kAutoDataAltTag. Other columns get the bare name.
      list.Items.push_back({name + " [" + units + "]", k});
      list.Items.push_back({name + " [" + alt + "]", k + kAutoDataAltTag});
      continue;
    }
    list.Items.push_back({name, k});
  }
}

void kyv::THotWirePropDlg::SetXList() {
  // With 10 rows from 1, a last row of 15 lies past the end, so the choice falls back to all rows,
  // 1 to 10.
  if (Rows() + OffsetRow - 1 < SpinLast) {
    AllRowsCB = true;
    AllRowsCBClick();
  }
  FillList(XColumnList);
  if (!XColumnList.Items.empty()) XColumnList.ItemIndex = 0;
}

void kyv::THotWirePropDlg::SetYList() {
  FillList(YColumnList);
  if (!YColumnList.Items.empty()) YColumnList.ItemIndex = 0;
}

void kyv::THotWirePropDlg::SelectLineEntries() {
  const MultipleTableRec* table = ShownTable(TN);
  for (std::size_t axis = 1; axis <= 2; ++axis) {
    AutoDataList& list = axis == 1 ? XColumnList : YColumnList;
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
      const AutoDataEntry& e = list.Items[i];
      const std::int32_t k = AutoDataColumn(e.Tag);
      // Both entries of a column share its number, so the units must agree too. A line in
      // alternative units that are no longer offered finds no match.
      if (AutoDataIsAlt(e.Tag) != doAltUnits[axis]) continue;
      const TDataLink* link = LinkAt(table, k);
      bool match = false;
      // Arrays columns are matched by name, which finds a column that has moved. Lookup goes by
      // position, Parametric and Integral by variable number.
      switch (TN) {
        case kArraysKind:
          match = CutBeforeUnits(e.Text) == AxisName[axis];
          break;
        case kLookupKind: match = k == AxisVar[axis]; break;
        default: match = link != nullptr && link->VarNo == AxisVar[axis];
      }
      if (!match) continue;
      list.ItemIndex = static_cast<std::int32_t>(i);
      break;
    }
  }
}

bool kyv::THotWirePropDlg::OKBtnClick() {
  if (WhichTableIndex < 0 ||
      WhichTableIndex >= static_cast<std::int32_t>(WhichTableItems.size()))
    return false;
  // Kind, rows and tab are stored before the axes are checked, so they have already changed when
  // this returns false.
  TN = WhichTableItems[static_cast<std::size_t>(WhichTableIndex)].Kind;
  FromRowI = SpinFirst;
  ToRowI = SpinLast;
  DoAllRows = AllRowsCB;
  if (TableIDShown) TableID = TableIDIndex + 1;
  if (NSelected >= 2) {
    // Several lines keep their own columns: only the names come back.
    for (std::size_t axis = 1; axis <= 2; ++axis) {
      const AutoDataList& list = axis == 1 ? XColumnList : YColumnList;
      const auto i = static_cast<std::size_t>(list.ItemIndex);
      // A list without a selection has ItemIndex -1, which turns into a huge unsigned value and is
      // skipped here.
      if (i >= list.Items.size()) continue;
      AxisName[axis] =
          CutText(CutBeforeUnits(list.Items[i].Text), kAxisTextCapacity);
    }
    return true;
  }
  // Y is not looked at when X fails, so the user gets one message at a time.
  return TakeAxis(1) && TakeAxis(2);
}

bool kyv::THotWirePropDlg::TakeAxis(std::size_t axis) {
  const std::int32_t tag =
      (axis == 1 ? XColumnList : YColumnList).SelectedTag();
  const std::int32_t k = AutoDataColumn(tag);
  const bool alt = AutoDataIsAlt(tag);
  switch (TN) {
    case kParametricKind:
    case kArraysKind:
      return TakeParametricOrArrays(axis, k, alt);
    case kLookupKind:
      TakeLookup(axis, k, alt);
      return true;
    case kIntegralKind:
      TakeIntegral(axis, k, alt);
      // TakeIntegral returns nothing; a variable number of 0 tells that the chosen column was not
      // found.
      if (AxisVar[axis] != 0) return true;
      break;
    default: break;
  }
  ShowMessageDlg("Missing data", kAutoPlotDataErrorBox, /*sound=*/true);
  return false;
}

bool kyv::THotWirePropDlg::TakeParametricOrArrays(std::size_t axis,
                                                  std::int32_t k, bool alt) {
  const MultipleTableRec* table = ShownTable(TN);
  MTRDataPtr = PlotTableRef{TN, TableID, table ? table->Name : std::string()};
  const bool parametric = TN == kParametricKind;
  const TDataLink* at_k = LinkAt(table, k);
  // AxisVar holds a variable number for Parametric but a column number for Arrays, and the search
  // below compares each with its own field.
  AxisVar[axis] = parametric ? (at_k ? at_k->VarNo : 0) : k;
  doAltUnits[axis] = alt;
  const TDataLink* link = nullptr;
  if (table != nullptr && AxisVar[axis] != 0) {
    for (const auto& l : table->Links) {
      if (!l) continue;
      if ((parametric ? l->VarNo : l->Column) != AxisVar[axis]) continue;
      link = l.get();
      break;
    }
  }
  // A column that went since the lists were filled.
  const VariableRec* v = link && parametric ? MainVariable(link->VarNo) : nullptr;
  // Parametric also needs the variable itself, because the name and units are read from it just
  // below.
  if (link == nullptr || (parametric && v == nullptr)) {
    ShowMessageDlg("Missing data", kAutoPlotDataErrorBox, /*sound=*/true);
    return false;
  }
  if (parametric) {
    AxisName[axis] = v->Name;
    AxisUnits[axis] = alt ? Trimmed(v->AltUnits) : v->Units;
  } else {
    AxisName[axis] = ColumnTitleName(link);
    AxisUnits[axis] = alt ? Trimmed(link->AltUnits) : ColumnTitleUnits(link);
  }
  return CheckEmptyCells(*link, AxisName[axis]);
}

bool kyv::THotWirePropDlg::CheckEmptyCells(const TDataLink& link,
                                           const std::string& name) {
  for (std::int32_t r = FromRowI; r <= ToRowI; ++r) {
    // Row numbers shown are turned into data places: with first index 0, row 0 is place 1. One Yes
    // sets doContinue, which silences the question for the remaining rows and for the other axis,
    // until FormActivate clears it.
    if (CellAt(link, r - OffsetRow + 1) != kNoValue || doContinue) continue;
    // The whole tail, such as "7 for P" and the question whether to go on, travels in the first
    // argument; the second stays empty.
    const std::string arg = std::to_string(r) + " for " + name +
                            GetMessageText(kMsgContinuePlotting);
    const int answer =
        ShowMessageDlg(MessageWithArgs(kMsgMissingRowData, arg, ""),
                       kYesNoWarning, /*sound=*/true);
    if (answer != kResultYes) return false;
    doContinue = true;
  }
  return true;
}

void kyv::THotWirePropDlg::TakeLookup(std::size_t axis, std::int32_t k,
                                      bool alt) {
  MultipleTableRec* table = ShownTable(kLookupKind);
  MTRDataPtr =
      PlotTableRef{kLookupKind, TableID, table ? table->Name : std::string()};
  AxisVar[axis] = k;
  doAltUnits[axis] = alt;
  doContinue = true;  // empty Lookup cells are plotted over
  const TDataLink* link = FindLink(table, k);
  if (link == nullptr) return;
  AxisName[axis] = ColumnTitleName(link);
  AxisUnits[axis] = alt ? Trimmed(link->AltUnits) : ColumnTitleUnits(link);
}

void kyv::THotWirePropDlg::TakeIntegral(std::size_t axis, std::int32_t k,
                                        bool alt) {
  const TableFormRec* form = FormOf(kIntegralKind);
  if (form == nullptr) return;
  // Replaces the tab number OKBtnClick stored: tab index 2 with FirstPRun 5 gives 7.
  TableID = form->IntegralTabIndex + form->FirstPRun;
  const TDataLink* link = LinkAt(CurrentTableOf(*form), k);
  // Set before the return below, so that a missing column leaves the 0 that TakeAxis tests.
  AxisVar[axis] = link ? link->VarNo : 0;
  if (link == nullptr) return;
  doAltUnits[axis] = alt;
  AxisName[axis] = ColumnTitleName(link);
  AxisUnits[axis] = alt ? Trimmed(link->AltUnits) : ColumnTitleUnits(link);
}

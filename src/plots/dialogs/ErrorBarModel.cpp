// ErrorBarModel.cpp - the error-bar dialog's model: its opening on the
// line and the table windows, the group controls, and OK, which reads
// every field before it writes anything.
#include "plots/dialogs/ErrorBarModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "platform/Services.h"
#include "plots/model/PlotDialogSteps.h"
#include "plots/model/PlotRecs.h"
#include "plots/propplot/PlotReadout.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableKinds.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// Carries error-bar settings between one axis of a plot line and two groups of controls, upper and
// lower. Choices cascade: a table kind fills the table list, the table fills the column list, and
// picking a table also moves that kind's own window to the tab. On the line, the upper side of
// axis a uses entry a and the lower side entry a + 2, so X has 1 and 3, Y has 2 and 4. OKBtnClick
// gathers each side in a SideValues and calls WriteSide once no side can still be refused.
static constexpr int kMsgFewerUncertainties = 713;
static constexpr int kErrorBarModelYesNoWarning = 6;
static constexpr std::int32_t kDesignPixelsPerInch = 96;
static constexpr std::int32_t kStringColumnCode = 1;

// What OK has read for one side before anything is written.
struct ErrorBarModel::SideValues {
  ErrorBarKind kind = ErrorBarKind::Absolute;
  Real value = 0.0L;  // the typed absolute or relative value
  std::int32_t table_kind = 0;
  std::int32_t table_id = 0;  // 0 when no tab list was offered
  std::int32_t column = 0;    // 0 when none was chosen
  // Final bar lengths, not factors: a relative value is already multiplied by its points here, so
  // WriteSide can copy the array as it is.
  std::vector<Real> errors;   // one per point
};

// Guards each use of a kind as an index into G().TableLists. Like the loop in FillTableKinds, it
// relies on the kind codes running without a gap from the first to the last.
static bool IsTableKind(std::int32_t kind) {
  return kind >= kParametricKind && kind <= kIntegralKind;
}

static const VariableRec* MainVariableOf(std::int32_t var_no) {
  const BlockRec* block = G().MainBlock;
  return block ? VariableAt(*block, var_no) : nullptr;
}

static bool IsStringColumn(std::int32_t kind, const TDataLink& link) {
  // A Parametric column may be marked as strings on the link or on its variable, so both are
  // asked. Integral columns never count as strings; the other kinds also go by the number style.
  if (kind == kParametricKind) {
    const VariableRec* var = MainVariableOf(link.VarNo);
    return link.isStrVar || (var != nullptr && var->isStringVar);
  }
  if (kind == kIntegralKind) return false;
  return link.isStrVar || link.LForm.Style == DecStyle::StrVar;
}

// The column's entry: the variable of a Parametric or Integral column, else
// the title's name part.
static std::string ColumnEntry(std::int32_t kind, const TDataLink& link) {
  if (kind == kParametricKind || kind == kIntegralKind) {
    if (const VariableRec* var = MainVariableOf(link.VarNo)) return var->Name;
    // An unknown Parametric variable still gives an entry, though a blank one, so the entries
    // after it keep their places; an Integral column falls back to its title.
    if (kind == kParametricKind) return {};
  }
  return TitleNamePart(link.Title);
}

// The table the line was drawn from: its own reference, else its tab.
static const MultipleTableRec* LineTable(const PlotInfoRec& line) {
  const std::int32_t id =
      line.MTRDataPtr.ID > 0 ? line.MTRDataPtr.ID : line.PlotTableID;
  return TableOfKind(line.TableNo, id);
}

ErrorBarKind ErrorBarGroup::Checked() const {
  if (RelativeRB.Checked) return ErrorBarKind::Relative;
  if (TableRB.Checked) return ErrorBarKind::Table;
  // With no button checked the side counts as absolute, so there is always a kind to read.
  return ErrorBarKind::Absolute;
}

ErrorBarModel::ErrorBarModel() {
  Upper.Box.Caption = "Uncertainty Value";
  Lower.Box.Caption = "Lower Uncertainty Value";
  Lower.Box.Visible = false;
  for (std::int32_t tag : {1, 2}) {
    ErrorBarGroup& g = Group(tag);
    g.WhichTableBox.Caption = "Table";
    KindClick(tag, ErrorBarKind::Absolute);
  }
}

void ErrorBarModel::KindClick(std::int32_t tag, ErrorBarKind kind) {
  ErrorBarGroup& g = Group(tag);
  g.AbsoluteRB.Checked = kind == ErrorBarKind::Absolute;
  g.RelativeRB.Checked = kind == ErrorBarKind::Relative;
  g.TableRB.Checked = kind == ErrorBarKind::Table;
  // Just the inputs of the chosen kind stay enabled. The texts of the others are kept, so
  // switching back shows what was typed before.
  g.AbsEdit.Enabled = kind == ErrorBarKind::Absolute;
  g.RelEdit.Enabled = kind == ErrorBarKind::Relative;
  const bool table = kind == ErrorBarKind::Table;
  g.WhichTableBox.Enabled = table;
  g.TableIDBox.Enabled = table;
  g.ColumnList.Enabled = table;
}

void ErrorBarModel::ShowKind(std::int32_t tag, std::int32_t kind_no,
                            Real value) {
  ErrorBarGroup& g = Group(tag);
  const DecForm form{DecStyle::FixedDecimal, 4};
  switch (kind_no) {
    case 2:
      g.RelEdit.Text = FormatNumber(form, value);
      KindClick(tag, ErrorBarKind::Relative);
      return;
    case 3:
      // A table side has no constant to show, so both edits keep the zero that FormActivate put
      // there.
      KindClick(tag, ErrorBarKind::Table);
      return;
    case 1:
      g.AbsEdit.Text = FormatNumber(form, value);
      break;
    default:  // none yet, or bars hidden by a negative kind
      break;
  }
  KindClick(tag, ErrorBarKind::Absolute);
}

void ErrorBarModel::IdenticalCBClick() {
  const bool identical = IdenticalCB.Checked;
  const bool was_shown = Lower.Box.Visible;
  Lower.Box.Visible = !identical;
  Upper.Box.Caption =
      identical ? "Uncertainty Value" : "Upper Uncertainty Value";
  // The width changes only when the lower group really appears or disappears. Without this test, a
  // second call with the same check mark would halve or double the width again.
  if (was_shown == Lower.Box.Visible) return;
  Width = identical ? Width / 2 : Width * 2;
}

void ErrorBarModel::FormActivate(std::int32_t pixels_per_inch) {
  PlotInfoRec* line = aPlotInfoPtr;
  if (line == nullptr) return;
  // The axis indexes the line's arrays here, and again when OK reads and writes them, so it is
  // forced to 1 or 2 once, before any use.
  Axis = std::clamp(Axis, 1, 2);
  const auto a = static_cast<std::size_t>(Axis);
  const std::string zero = FormatNumber({DecStyle::FixedDecimal, 4}, 0.0L);
  for (std::int32_t tag : {1, 2}) {
    Group(tag).AbsEdit.Text = zero;
    Group(tag).RelEdit.Text = zero;
  }
  ShowKind(1, line->ErrorBarButtonNo[a], line->UncertValueConst[a]);
  ShowKind(2, line->ErrorBarButtonNo[a + 2],
           line->UncertValueConst[a + 2]);
  IdenticalCB.Checked = line->IdenticalUpperandLowerUncertainty;
  IdenticalCBClick();
  // Set outright from the design width, replacing whatever IdenticalCBClick made of the old one.
  // At 144 pixels per inch the narrow dialog becomes 274 * 144 / 96 = 411 pixels and the wide one
  // 822.
  const std::int32_t design =
      IdenticalCB.Checked ? kErrorBarNarrowWidth : kErrorBarWideWidth;
  Width = static_cast<std::int32_t>(std::lround(
      static_cast<double>(design) * pixels_per_inch / kDesignPixelsPerInch));
  Caption += line->AxisName[a];
  for (std::int32_t tag : {1, 2}) {
    ErrorBarGroup& g = Group(tag);
    FillTableKinds(g);
    const std::int32_t at = g.WhichTableBox.IndexOfCode(line->TableNo);
    // A line whose table kind has no entry gets the first kind offered; -1 is left for an empty
    // list.
    g.WhichTableBox.ItemIndex =
        g.WhichTableBox.Items.empty() ? -1 : std::max(at, 0);
    const std::int32_t tab =
        tag == 1 ? line->PlotTableID : line->ErrorBarTableIDNo[a + 2];
    FillTableList(tag, /*activating=*/true, tab);
    const std::int32_t column =
        line->ErrorBarColumnNo[tag == 1 ? a : a + 2];
    SetupList& columns = g.ColumnList;
    // Must follow FillTableList, which refills the columns and selects the first. The stored
    // number counts from one: 3 selects index 2, 0 or less selects nothing, and a number beyond
    // the list leaves the first column selected.
    if (column <= static_cast<std::int32_t>(columns.Items.size()))
      columns.ItemIndex = std::max(column, 0) - 1;
  }
}

void ErrorBarModel::FillTableKinds(ErrorBarGroup& g) {
  g.WhichTableBox.Items.clear();
  g.WhichTableBox.ItemIndex = -1;
  // Kinds without a window are left out, so a list position does not tell the kind; the code
  // carried by each entry does.
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind)
    if (SetupTableForm(kind) != nullptr)
      g.WhichTableBox.Items.push_back({TableKindName(kind), kind});
}

void ErrorBarModel::FillTableList(std::int32_t tag, bool activating,
                                 std::int32_t tab) {
  ErrorBarGroup& g = Group(tag);
  const std::int32_t kind = g.TableKind();
  SetupList& list = g.TableIDBox;
  list.Items.clear();
  list.ItemIndex = -1;
  const std::size_t tables =
      IsTableKind(kind) ? G().TableLists[static_cast<std::size_t>(kind)].size()
                        : 0;
  // The Arrays window offers its tabs only as the dialog opens; the
  // Integral window only when it holds two tables or more.
  const bool offered = kind == kParametricKind || kind == kLookupKind ||
                       (kind == kArraysKind && activating) ||
                       (kind == kIntegralKind && tables >= 2);
  list.Visible = offered;
  // With the list hidden, ChosenTableID falls back to the tab the kind's window is showing, and
  // the columns come from that table.
  if (!offered) {
    FillColumnList(tag);
    return;
  }
  for (const auto& table : G().TableLists[static_cast<std::size_t>(kind)])
    list.Items.push_back({table->Name, table->ID});
  const auto count = static_cast<std::int32_t>(list.Items.size());
  std::int32_t index = 0;
  // A remembered tab counts only while opening, and not for Integral tables; otherwise the first
  // tab is taken. Tab 3 of 4 gives index 2, while tab 5 of 4 gives index 0.
  if (activating && kind != kIntegralKind && tab >= 1 && tab <= count)
    index = tab - 1;
  list.ItemIndex = count > 0 ? index : -1;
  // Called directly so that the window's tab and the column list follow the selection just made in
  // code.
  TableIDBoxChange(tag);
}

void ErrorBarModel::WhichTableBoxChange(std::int32_t tag) {
  FillTableList(tag, /*activating=*/false, 0);
}

std::int32_t ErrorBarModel::ChosenTableID(const ErrorBarGroup& g) const {
  // Table IDs are taken as tab positions counted from one, so index 0 is table 1. The result is 0
  // when there is neither a selection nor a window.
  if (g.TableIDBox.Visible && g.TableIDBox.ItemIndex >= 0)
    return g.TableIDBox.ItemIndex + 1;
  const TableFormRec* form = SetupTableForm(g.TableKind());
  return form != nullptr ? form->MultipleTableID() : 0;
}

void ErrorBarModel::TableIDBoxChange(std::int32_t tag) {
  const ErrorBarGroup& g = Group(tag);
  TableFormRec* form = SetupTableForm(g.TableKind());
  const std::int32_t index = g.TableIDBox.ItemIndex;
  // The window is switched only if it shows another tab. This happens on selection, not on OK, so
  // it stays switched even if the dialog is then left without OK.
  if (form != nullptr && g.TableIDBox.Visible && index >= 0 &&
      index + 1 != form->MultipleTableID())
    SwitchTableTab(*form, index);
  FillColumnList(tag);
}

void ErrorBarModel::FillColumnList(std::int32_t tag) {
  ErrorBarGroup& g = Group(tag);
  const std::int32_t kind = g.TableKind();
  SetupList& list = g.ColumnList;
  list.Items.clear();
  list.ItemIndex = -1;
  const MultipleTableRec* table =
      IsTableKind(kind) ? TableOfKind(kind, ChosenTableID(g)) : nullptr;
  // No table leaves the list empty with nothing selected, which ReadTableSide later reads as
  // column 0, meaning none.
  if (table == nullptr) return;
  for (const auto& link : table->Links) {
    if (!link) continue;
    list.Items.push_back({ColumnEntry(kind, *link),
                          IsStringColumn(kind, *link) ? kStringColumnCode : 0});
  }
  if (!list.Items.empty()) list.ItemIndex = 0;
}

// The table row of each point: the runs of the line's range whose X and Y
// cells are both filled, which are the rows the line kept. Without its
// table (or when those runs no longer match the points) point i is row
// FirstRun - 1 + i.
std::vector<std::int32_t> ErrorBarModel::PointRows() const {
  const PlotInfoRec& line = *aPlotInfoPtr;
  const auto n = static_cast<std::size_t>(std::max(NPts, 0));
  std::vector<std::int32_t> rows(n);
  // The fallback numbering, returned whenever the real rows cannot be worked out: with FirstRun 5,
  // points 0, 1 and 2 are rows 5, 6 and 7.
  for (std::size_t i = 0; i < n; ++i)
    rows[i] = line.FirstRun + static_cast<std::int32_t>(i);
  const std::int32_t kind = line.TableNo;
  // Arrays lines count their runs from an array index of their own.
  if (!IsTableKind(kind) || kind == kArraysKind) return rows;
  const MultipleTableRec* table = LineTable(line);
  if (table == nullptr) return rows;
  const TDataLink* x = AxisColumnOf(*table, line, 1);
  const TDataLink* y = AxisColumnOf(*table, line, 2);
  if (x == nullptr || y == nullptr) return rows;
  const auto filled = [kind, table](const TDataLink& link, std::int32_t run) {
    if (IsStringColumn(kind, link)) return true;  // plotted by run number
    // Runs past the table or past the column's own data count as empty, which also keeps the index
    // below in range.
    if (run < 1 || run > table->NR ||
        run > static_cast<std::int32_t>(link.Data.size()))
      return false;
    return link.Data[static_cast<std::size_t>(run - 1)] != kNoValue;
  };
  std::vector<std::int32_t> kept;
  const std::int32_t last = std::min(line.LastRun, table->NR);
  for (std::int32_t run = std::max(line.FirstRun, 1); run <= last; ++run)
    if (filled(*x, run) && filled(*y, run)) kept.push_back(run);
  // Say runs 2 to 5 are plotted and run 3 has an empty X: the kept rows are 2, 4, 5. They are used
  // if the line has three points; with four points the count disagrees and the plain numbering 2,
  // 3, 4, 5 is returned.
  return kept.size() == n ? kept : rows;
}

// The column number of the line's own axis column in its table.
std::int32_t ErrorBarModel::OwnAxisColumn() const {
  const PlotInfoRec& line = *aPlotInfoPtr;
  const std::int32_t kind = line.TableNo;
  // Other kinds store the column number itself in AxisVar. For these two the column has to be
  // found in the table first, and 0 is returned if it is not there.
  if (kind != kParametricKind && kind != kIntegralKind)
    return line.AxisVar[static_cast<std::size_t>(Axis)];
  const MultipleTableRec* table = LineTable(line);
  const TDataLink* link =
      table != nullptr ? AxisColumnOf(*table, line, Axis) : nullptr;
  return link != nullptr ? link->Column : 0;
}

bool ErrorBarModel::ReadTableSide(std::int32_t tag, SideValues& side) {
  const ErrorBarGroup& g = Group(tag);
  side.table_kind = g.TableKind();
  side.table_id = g.TableIDBox.Visible ? g.TableIDBox.ItemIndex + 1 : 0;
  side.column = g.ColumnList.ItemIndex + 1;
  // Every error starts at zero, so a missing window, table, row or cell simply leaves a point
  // without a bar. The function returns false only when the user declines to go on with a short
  // table.
  side.errors.assign(static_cast<std::size_t>(std::max(NPts, 0)), 0.0L);
  TableFormRec* form = SetupTableForm(side.table_kind);
  if (form == nullptr) return true;
  const std::int32_t id = ChosenTableID(g);
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  // A failed size query counts as no rows: nothing is read below, and an upper side with points
  // still asks the question.
  if (!MultipleTableRowsCols(*form, id, rows, columns)) rows = 0;
  if (tag == 1 && rows < NPts &&
      ShowMessageDlg(GetMessageText(kMsgFewerUncertainties),
                     kErrorBarModelYesNoWarning,
                     /*sound=*/true) != kResultYes)
    return false;
  MultipleTableRec* table = TableOfKind(side.table_kind, id);
  if (table == nullptr) table = CurrentTableOf(*form);
  if (table == nullptr) return true;
  const std::int32_t kind = side.table_kind;
  // A cell's value (or with a negative column its stored uncertainty);
  // strings, missing columns and empty cells give none.
  const auto cell = [&](std::int32_t row, std::int32_t col) -> Real {
    const TDataLink* link = col == 0 ? nullptr : FindLink(table, std::abs(col));
    if (link == nullptr || IsStringColumn(kind, *link)) return kNoValue;
    std::string text;
    bool is_input = false;
    return GetMyCell(*form, id, row, col, text, is_input, CellMode::Number);
  };
  // Only the upper side of a Parametric table reads stored uncertainties,
  // of the chosen column or else of the line's own axis column.
  const std::int32_t stored =
      tag == 1 && kind == kParametricKind
          ? (side.column > 0 ? side.column : OwnAxisColumn())
          : 0;
  const std::vector<std::int32_t> point_rows = PointRows();
  for (std::size_t i = 0; i < side.errors.size(); ++i) {
    const std::int32_t row = point_rows[i];
    if (row < 1 || row > rows) continue;
    Real v = stored > 0 ? cell(row, -stored) : kNoValue;
    // The stored uncertainty comes first, then the chosen column's plain value, then zero. With
    // column 3 chosen, that tries -3 and then 3; with none chosen, column 0 gives no value.
    if (v == kNoValue) v = cell(row, side.column);
    side.errors[i] = v == kNoValue ? 0.0L : v;
  }
  return true;
}

bool ErrorBarModel::ReadSide(std::int32_t tag, SideValues& side) {
  const ErrorBarGroup& g = Group(tag);
  side.kind = g.Checked();
  // The errors are still empty at this point; OKBtnClick has to call ReadTableSide for this side
  // before WriteSide.
  if (side.kind == ErrorBarKind::Table) return true;  // read after the values
  const bool relative = side.kind == ErrorBarKind::Relative;
  const SetupEdit& edit = relative ? g.RelEdit : g.AbsEdit;
  std::int32_t error_pos = 0;
  const Real v = ParseNumberText(edit.Text, error_pos);
  // Text that does not parse and values that are not finite are both refused, before anything is
  // computed from them.
  if (error_pos != 0 || !std::isfinite(v)) {
    if (tag == 1)
      return RejectDialogField(
          *this, relative ? ErrorBarField::UpperRel : ErrorBarField::UpperAbs);
    return RejectDialogField(
        *this, relative ? ErrorBarField::LowerRel : ErrorBarField::LowerAbs);
  }
  side.value = v;
  const auto n = static_cast<std::size_t>(std::max(NPts, 0));
  side.errors.assign(n, v);
  if (!relative) return true;
  const std::vector<Real>& points =
      aPlotInfoPtr->XYData[static_cast<std::size_t>(Axis)];
  for (std::size_t i = 0; i < n; ++i) {
    const Real x = i < points.size() ? points[i] : kNoValue;
    // A relative 0.05 gives a bar of 1 at a point of 20 and also at -20, because the sign is
    // dropped. Points without a value, or beyond the stored data, get zero.
    side.errors[i] = x == kNoValue ? 0.0L : std::fabs(x * v);
  }
  return true;
}

void ErrorBarModel::WriteSide(std::int32_t tag, const SideValues& side) {
  PlotInfoRec& line = *aPlotInfoPtr;
  const auto a = static_cast<std::size_t>(Axis);
  const std::size_t entry = tag == 1 ? a : a + 2;
  line.ErrorBarButtonNo[entry] = static_cast<std::int32_t>(side.kind);
  if (side.kind == ErrorBarKind::Table) {
    line.ErrorBarTableNo[entry] = side.table_kind;
    line.ErrorBarTableIDNo[entry] = side.table_id;
    line.ErrorBarColumnNo[entry] = side.column;
    if (tag == 1) {
      // Also fills the lower side's column, so the upper side must be written first: a lower side
      // with a table of its own then replaces this number.
      line.ErrorBarColumnNo[a + 2] = side.column;
      TableFormRec* form = SetupTableForm(side.table_kind);
      // Brings the kind's window to the table used, in case the other group's list moved it since.
      // IDs count from one and tabs from zero, hence the minus one.
      if (form != nullptr && side.table_id > 0 &&
          side.table_id != form->MultipleTableID())
        SwitchTableTab(*form, side.table_id - 1);
    }
  } else {
    // Only typed kinds store a constant; choosing a table leaves the earlier one on the line.
    line.UncertValueConst[entry] = side.value;
  }
  (tag == 1 ? line.Uncertainty : line.MUncertainty)[a] = side.errors;
}

bool ErrorBarModel::OKBtnClick() {
  // Cleared first, so that a refused OK does not keep the result or the rejected field of an
  // earlier try.
  ModalResult = 0;
  RejectedField = ErrorBarField::None;
  if (aPlotInfoPtr == nullptr) return false;
  const bool identical = IdenticalCB.Checked;
  SideValues upper;
  SideValues lower;
  // Typed values first, then the tables, so that nothing is asked about a
  // table while a value would still be refused.
  if (!ReadSide(1, upper)) return false;
  if (!identical && !ReadSide(2, lower)) return false;
  if (upper.kind == ErrorBarKind::Table && !ReadTableSide(1, upper))
    return false;
  if (!identical && lower.kind == ErrorBarKind::Table &&
      !ReadTableSide(2, lower))
    return false;
  WriteSide(1, upper);
  aPlotInfoPtr->IdenticalUpperandLowerUncertainty = identical;
  // With identical bars the lower side is neither read nor written; its older kind, constant and
  // errors stay on the line beside the flag.
  if (!identical) WriteSide(2, lower);
  ModalResult = kResultOk;
  return true;
}

}  // namespace kyv

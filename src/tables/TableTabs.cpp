// TableTabs.cpp - table windows, their tables on tabs and the current one.
#include "tables/TableTabs.h"

#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/BlockTabName.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/FixedText.h"
#include "tables/ArraysTable.h"
#include "tables/TableEditing.h"
#include "tables/TableForm.h"
#include "tables/TableUndo.h"
#include "tables/TableWindow.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"
#include "tables/data/TableUndo.h"

namespace kyv {

// Manages one window per table kind, with the kind's tables listed as tabs and one of them
// current. The current table's counts, name and view live in the globals and the window form,
// while each listed record holds what was last saved for its table. MultipleTableRefresh saves the
// live state into the current record, and SwitchTableTab calls it before loading another record
// over that state; skipping the save would lose changes. The registration functions hand these
// steps to other parts of the program as hooks.
static bool ShowsSumRow(const TableFormRec& form) {
  return form.TN == kParametricKind && G().FormatInfo.ShowSum;
}

// The kind is used as an index without a check, so callers must pass a valid one.
static std::vector<std::unique_ptr<MultipleTableRec>>& TableTabsListOf(
    std::int32_t kind) {
  return G().TableLists[static_cast<std::size_t>(kind)];
}

// Builds column `i` of a new table; false with the error set.
static bool SetupColumn(const TableFormRec& form, std::int32_t i,
                        TDataLink& link) {
  Globals& g = G();
  link.Column = i;
  link.ColWidth = kDefaultColumnWidth;
  switch (form.TN) {
    case kParametricKind: {
      // Columns count from 1, the variable list from 0. A column past the end of that list gets
      // variable number 0.
      const auto at = static_cast<std::size_t>(i - 1);
      link.VarNo = at < g.ParametricColumnVars.size()
                       ? g.ParametricColumnVars[at]
                       : 0;
      const VariableRec* var =
          g.MainBlock ? VariableAt(*g.MainBlock, link.VarNo) : nullptr;
      // One column whose variable is not found makes the whole table fail, since
      // MultipleTableSetup then returns null.
      if (!var) {
        PlaySoundNo(g.FormatInfo.Sounds[kSoundUnexpected - 1]);
        SetError(kErrInternalCompile);
        return false;
      }
      link.Title = var->Name;
      link.LForm = var->DisplayF;
      link.isStrVar = var->isStringVar;
      return true;
    }
    case kLookupKind:
      // Lookup columns have no variable behind them; their own number stands in, and column 2 is
      // titled "Column2".
      link.VarNo = i;
      link.Title = "Column" + std::to_string(i);
      link.LForm = DecForm{DecStyle::Auto, 3};
      return true;
    case kArraysKind:
      link.isStrVar = link.LForm.Style == DecStyle::StrVar;
      return true;
    default:
      link.isStrVar = false;
      return true;
  }
}

// Lists `table` as the kind's last table and makes it current.
static MultipleTableRec* SetMultipleTableList(
    TableFormRec& form, std::unique_ptr<MultipleTableRec> table) {
  Globals& g = G();
  const auto kind = static_cast<std::size_t>(form.TN);
  // The counts come from the globals, so these must describe the new table before it is set up.
  table->NR = g.TableNR[kind];
  table->NC = g.TableNC[kind];
  table->NExtra = form.NExtraRows();
  // The extra 1 is the heading row: 10 runs with the sum row shown give 12 grid rows.
  table->RowCount = table->NR + 1 + form.NExtraRows();
  table->ColCount = table->NC + 1;
  table->Name = form.TableName();
  // With a current block, an Integral table takes that block's tab name in place of the window's
  // name; the final name is copied back to the window below.
  if (form.TN == kIntegralKind && g.CurrentBlock) {
    table->Name = BlockTabName(*g.CurrentBlock);
  }
  table->AutoResizeMTR = form.AutoResize;
  table->LastR = table->NR;
  auto& list = TableTabsListOf(form.TN);
  // The ID is the place in the list counted from 1, which is why tab indexes elsewhere are the ID
  // minus 1.
  table->ID = static_cast<std::int32_t>(list.size() + 1);
  // `table` is empty after the move, so the lines below reach the record through list.back().
  list.push_back(std::move(table));
  form.MultipleTableID() = list.back()->ID;
  form.TableName() = list.back()->Name;
  return list.back().get();
}

// The grid of a table just made current shows the columns' own widths.
static void LoadGridWidths(TableFormRec& form, const MultipleTableRec& table) {
  // Slot 0 is the row header, and slot i belongs to column i. The marker kOwnColumnWidth means
  // that the column's stored width applies, and MultipleTableRefresh skips it when saving widths.
  form.GridColWidths.assign(table.Links.size() + 1, kOwnColumnWidth);
  form.GridColWidths[0] = RowHeaderWidth(form);
}

// The grid and edit state of a table that has just become current.
static void ResetWindowState(TableFormRec& form, MultipleTableRec& table) {
  // -1 means that no cell is being edited; SwitchTableTab looks for positive positions before it
  // loads an edit text.
  form.EditRow = -1;
  form.EditCol = -1;
  form.EditS.clear();
  form.EditStrVar = false;
  form.EditV = kNoValue;
  form.EditErr = false;
  form.AutoResize = false;
  table.AutoResizeMTR = false;
  form.TopRow = 1;
  form.LeftCol = 1;
  form.Selection = TRect{1, 1, 1, 1};
  LoadGridWidths(form, table);
}

}  // namespace kyv

std::string kyv::DefaultTableName(std::int32_t kind) {
  switch (kind) {
    case kParametricKind:
      return "Table 1";
    case kLookupKind:
      return "Lookup 1";
    default:
      return "Main";
  }
}

std::int32_t kyv::GridRowCount(const TableFormRec& form) {
  return GridRowsOf(form);
}

kyv::TableFormRec* kyv::CreateTableWindow(std::int32_t kind) {
  // A kind without a tag has no window, so nothing is created for it.
  if (TableKindTag(kind) == 0) return nullptr;
  TableFormRec* raw = &NewTableForm(kind);
  if (!MultipleTableSetup(*raw)) {
    // A kind never keeps a window without tables.
    DropTableWindow(kind);
    return nullptr;
  }
  // Sent after the Changed event that MultipleTableSetup has already sent for the first table.
  NoteTableWindow(kind, TableWindowEvent::Made);
  return raw;
}

kyv::MultipleTableRec* kyv::MultipleTableSetup(TableFormRec& form) {
  Globals& g = G();
  if (form.TN != kArraysKind) DisposeUndo(form);
  // Set before the table is listed, because SetMultipleTableList works out the row count from it.
  form.NExtraRows() = ShowsSumRow(form) ? 1 : 0;
  ClearError();
  SetFont(form, /*reset_width=*/true);
  const std::int32_t rows = g.TableNR[static_cast<std::size_t>(form.TN)];
  const std::int32_t columns = g.TableNC[static_cast<std::size_t>(form.TN)];
  try {
    // The table is built apart from the list and joins it only once every column is ready. An
    // early return or an exception while building therefore frees the columns made so far and
    // leaves the list and the current table as they were.
    auto table = std::make_unique<MultipleTableRec>();
    for (std::int32_t i = 1; i <= columns; ++i) {
      std::unique_ptr<TDataLink> link =
          NewDataLink(rows, TableKindTag(form.TN));
      if (!link) {
        SetError(kErrNoMemoryForOperation);
        return nullptr;
      }
      if (!SetupColumn(form, i, *link)) return nullptr;
      table->Links.push_back(std::move(link));
    }
    // Listing makes the table current, which must come before ManageRowInfo: that may call
    // MultipleTableRefresh, which saves into the current table.
    MultipleTableRec* listed = SetMultipleTableList(form, std::move(table));
    ManageRowInfo(form);
    ResetWindowState(form, *listed);
    NoteTableWindow(form.TN, TableWindowEvent::Changed);
    return listed;
  } catch (const std::bad_alloc&) {
    SetError(kErrNoMemoryForOperation);
    return nullptr;
  }
}

// Copies live state from the globals and the window into the current table's record; without a
// current table it does nothing. Anyone changing the counts, name or widths of the current table
// relies on this call to make the change last beyond a tab switch.
void kyv::MultipleTableRefresh(TableFormRec& form) {
  Globals& g = G();
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  const auto kind = static_cast<std::size_t>(form.TN);
  table->NR = g.TableNR[kind];
  table->NC = g.TableNC[kind];
  table->NExtra = form.NExtraRows();
  table->RowCount = GridRowCount(form);
  table->ColCount = table->NC + 1;
  table->AutoResizeMTR = form.AutoResize;
  // Measured widths stay the grid's own; the columns keep theirs.
  if (!form.ShowUncertainty && !form.AutoResize) {
    for (std::size_t i = 0; i < table->Links.size(); ++i) {
      // The grid's width list may be shorter than the column list; columns beyond its end keep
      // their stored width.
      if (i + 1 >= form.GridColWidths.size()) break;
      const std::int32_t width = form.GridColWidths[i + 1];
      if (width != kOwnColumnWidth) table->Links[i]->ColWidth = width;
    }
  }
  table->Name = form.TableName();
  if (form.TN == kParametricKind) {
    // The run range is live in the globals while the table is current, and LoadParametric puts it
    // back from here.
    table->FirstR = g.TableRunFirst;
    table->LastR = g.TableRunLast;
    table->FirstRunVarNo = static_cast<std::int16_t>(form.FirstVarNo);
    table->LastRunVarNo = static_cast<std::int16_t>(form.LastVarNo);
    table->ShowMTRUncertainty = form.ShowUncertainty;
  }
  table->MinArrayNumber = static_cast<std::int16_t>(
      form.TN == kArraysKind ? form.ArraysFirstIndex : 0);
  table->MaxArrayNumber = 0;
}

namespace kyv {

// Loads the counts, grid and window state of `table` into the window.
static void LoadTable(TableFormRec& form, const MultipleTableRec& table) {
  Globals& g = G();
  const auto kind = static_cast<std::size_t>(form.TN);
  form.MultipleTableID() = table.ID;
  g.TableNR[kind] = table.NR;
  g.TableNC[kind] = table.NC;
  // Follows the present sum row setting and not the value stored in the record, as the setting may
  // have changed while another tab was current.
  form.NExtraRows() = ShowsSumRow(form) ? 1 : 0;
  form.AutoResize = table.AutoResizeMTR;
  form.TableName() = table.Name;
  // During a calculation only counts, name and flags change; the grid widths, selection, scroll
  // position and box size stay as they are.
  if (!g.CalcBusy) {
    LoadGridWidths(form, table);
    form.Selection = table.SelRect;
    form.TopRow = table.TopRow;
    form.LeftCol = table.LeftCol;
    // A stored height fits only the number of rows it was saved with, so it is used only if that
    // number still holds. The width has no such condition.
    const bool same_rows = table.RowCount == GridRowCount(form);
    if (!form.Maximised && same_rows && table.WH > 0) form.BoxHeight = table.WH;
    if (!form.Maximised && table.WW > 0) form.BoxWidth = table.WW;
  }
}

// The Parametric table's own fields; the sum row is brought up to date.
static void LoadParametric(TableFormRec& form, const MultipleTableRec& table) {
  Globals& g = G();
  form.ShowUncertainty = table.ShowMTRUncertainty;
  g.TableRunFirst = table.FirstR;
  g.TableRunLast = table.LastR;
  form.FirstVarNo = table.FirstRunVarNo;
  form.LastVarNo = table.LastRunVarNo;
  // The global list always mirrors the current table's columns in order, so it is rebuilt from the
  // links and not added to.
  g.ParametricColumnVars.clear();
  for (const auto& link : table.Links) {
    g.ParametricColumnVars.push_back(link->VarNo);
    // The sums are left alone during a calculation and when no sum row is shown.
    if (form.NExtraRows() > 0 && !g.CalcBusy) FillSumAvg(form, link->Column);
  }
}

}  // namespace kyv

void kyv::SwitchTableTab(TableFormRec& form, std::int32_t tab_index) {
  // Comes first, while the globals still describe the old table; after LoadTable they would be
  // saved into the wrong record.
  MultipleTableRefresh(form);
  const bool edits = form.TN == kParametricKind || form.TN == kLookupKind;
  // Kept from before the entry is registered, so that the same cell position can be filled from
  // the new table afterwards.
  const std::int32_t edit_row = form.EditRow;
  const std::int32_t edit_col = form.EditCol;
  if (edits) {
    // The undo copy goes even if the switch then stops at an invalid entry or an index out of
    // range.
    DisposeUndo(form);
    // An invalid entry keeps its table current.
    if (!RegisterEdit(form)) return;
  }
  auto& list = TableTabsListOf(form.TN);
  if (tab_index < 0 || tab_index >= static_cast<std::int32_t>(list.size())) {
    return;
  }
  const MultipleTableRec& table = *list[static_cast<std::size_t>(tab_index)];
  LoadTable(form, table);
  // If a cell was being edited and the new table has that column, the edit text is taken from the
  // new table's cell, so the old table's text does not stay there.
  if (edits && edit_row > 0 && edit_col > 0 && edit_col <= table.NC) {
    bool is_input = false;
    (void)GetMyCell(form, 0, edit_row, edit_col, form.EditS, is_input,
                    CellMode::TextOnly);
  }
  if (form.TN == kParametricKind) LoadParametric(form, table);
  if (form.TN == kArraysKind) form.ArraysFirstIndex = table.MinArrayNumber;
  // Runs after the load, since it may save the live state into the table that is now current. A
  // Parametric table does not get this step.
  if (form.TN != kParametricKind) ManageRowInfo(form);
  if (form.AutoResize) AutoResizeColWidths(form);
  NoteTableWindow(form.TN, TableWindowEvent::Changed);
}

void kyv::ManageRowInfo(TableFormRec& form) {
  // FitRowInfo reports whether it changed something; only then does the record need saving again.
  if (FitRowInfo(form)) MultipleTableRefresh(form);
}

void kyv::DisposeAll(std::int32_t kind) {
  const auto k = static_cast<std::size_t>(kind);
  // Kind 0 and kinds past the last slot are ignored. A negative kind turns into a very large
  // unsigned number and is caught by the same test.
  if (k == 0 || k >= kTableKindSlots) return;
  if (TableFormRec* form = TableForms()[k].get()) {
    // State is saved and the form closed while the window still exists; DropTableWindow comes last
    // and is called even when there was no form.
    MultipleTableRefresh(*form);
    FormClose(*form);
  }
  DropTableWindow(kind);
}

void kyv::RegisterTableWindowActions() {
  TableWindowActions& actions = TableWindowHooks();
  actions.DeleteArraysTab = DeleteArraysTable;
  // Brings the sums of all columns of the current Parametric table up to date, and does nothing
  // without a window.
  actions.SumRowShown = [] {
    TableFormRec* form = TableForms()[kParametricKind].get();
    if (!form) return;
    for (std::int32_t c = 1; c <= G().TableNC[kParametricKind]; ++c)
      FillSumAvg(*form, c);
  };
  RegisterTableFileWindowActions();
}

namespace kyv {

static TableFormRec* FormOfKind(std::int32_t kind) {
  const auto k = static_cast<std::size_t>(kind);
  // Checks the range before indexing, so the hooks below can pass a kind without a window, or an
  // invalid one, and simply get null.
  return k >= 1 && k < kTableKindSlots ? TableForms()[k].get() : nullptr;
}

// A new table on the kind's window; an Arrays window is always made anew.
static MultipleTableRec* NewTableOnWindow(std::int32_t kind) {
  TableFormRec* form = FormOfKind(kind);
  // An existing window of another kind just gains a tab through MultipleTableSetup. When a window
  // is made, its first table comes with it, so that table is returned and no second one is added.
  if (kind == kArraysKind || !form) {
    form = CreateTableWindow(kind);
    if (!form || HasError()) return nullptr;
    return CurrentTableOf(*form);
  }
  return MultipleTableSetup(*form);
}

}  // namespace kyv

void kyv::RegisterTableFileWindowActions() {
  TableWindowActions& actions = TableWindowHooks();
  actions.TablesMade = [](std::int32_t kind) {
    // Makes just the window, and only if there is none; unlike CreateTableWindow it sets up no
    // table in it.
    if (!TableForms()[static_cast<std::size_t>(kind)]) NewTableForm(kind);
  };
  actions.NewTable = NewTableOnWindow;
  actions.StoreShown = [](std::int32_t kind) {
    if (TableFormRec* form = FormOfKind(kind)) MultipleTableRefresh(*form);
  };
  actions.ShowTab = [](std::int32_t kind, std::int32_t index) {
    if (TableFormRec* form = FormOfKind(kind)) SwitchTableTab(*form, index);
  };
  actions.FitRowInfo = [](std::int32_t kind) {
    if (TableFormRec* form = FormOfKind(kind)) ManageRowInfo(*form);
  };
  actions.DisposeTables = DisposeAll;
  actions.LastTableGone = FreeTableForm;
  actions.ViewOf = [](std::int32_t kind) -> TableCellView* {
    return FormOfKind(kind);
  };
  actions.ArraysFirstIndex = [](const MultipleTableRec& table) {
    const TableFormRec* form = FormOfKind(kArraysKind);
    // For the current table the window holds the live index, which the record receives only at the
    // next refresh; any other table answers from its record.
    if (form && form->MultipleTableID() == table.ID)
      return form->ArraysFirstIndex;
    return static_cast<std::int32_t>(table.MinArrayNumber);
  };
  actions.ShowArraysFrom = [](std::int32_t index) {
    if (TableFormRec* form = FormOfKind(kArraysKind))
      form->ArraysFirstIndex = index;
  };
  actions.IntegralRunsFrom = [](std::int32_t run) {
    if (TableFormRec* form = FormOfKind(kIntegralKind)) form->FirstPRun = run;
  };
  actions.ParametricBox = [] {
    const TableFormRec* form = FormOfKind(kParametricKind);
    // Without a window the caller gets a default box.
    if (!form) return ParBoxRec{};
    return ParBoxRec{form->BoxTop, form->BoxLeft, form->BoxWidth,
                     form->BoxHeight};
  };
  actions.PlaceParametric = [](const ParBoxRec& box) {
    TableFormRec* form = FormOfKind(kParametricKind);
    if (!form) return;
    form->BoxTop = box.Top;
    form->BoxLeft = box.Left;
    form->BoxWidth = box.Width;
    form->BoxHeight = box.Height;
  };
  // Headless runs reshape tables too (macros, directives).
  RegisterTableShapeActions();
}

void kyv::RegisterTableResetHook() {
  RegisterDocumentHook(DocumentHook::Tables, [] {
    // Counts from the Parametric to the Integral kind, both included, and so relies on the numeric
    // order of the kind constants.
    for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind)
      DisposeAll(kind);
  });
}

namespace kyv {

static void CollectParametricVars(std::vector<std::int32_t>& refs) {
  Globals& g = G();
  // Gathers the current column list as well as the links of every listed table. Duplicates stay
  // in: a variable of the current table normally appears once from each source.
  refs.insert(refs.end(), g.ParametricColumnVars.begin(),
              g.ParametricColumnVars.end());
  for (const auto& table : g.TableLists[kParametricKind])
    for (const auto& link : table->Links) refs.push_back(link->VarNo);
}

static std::int32_t RenumberedVar(std::span<const std::int32_t> renumber,
                                  std::int32_t old_no) {
  // The old number is the index into the map, and slot 0 is never used. With the map {0, 3, 1},
  // variable 1 becomes 3, 2 becomes 1, and 5 lies outside and becomes 0.
  if (old_no < 1 || old_no >= static_cast<std::int32_t>(renumber.size()))
    return 0;
  return renumber[static_cast<std::size_t>(old_no)];
}

static void RenumberParametricVars(std::span<const std::int32_t> renumber) {
  Globals& g = G();
  // Must cover the same two places that CollectParametricVars reads; renumbering only one would
  // let the column list and the links disagree about their variables.
  for (std::int32_t& n : g.ParametricColumnVars) n = RenumberedVar(renumber, n);
  for (const auto& table : g.TableLists[kParametricKind]) {
    for (const auto& link : table->Links) {
      link->VarNo = RenumberedVar(renumber, link->VarNo);
      // The copy would still hold a number from the old numbering, so it is cleared and not
      // translated.
      link->VarNoCopy = 0;
    }
  }
  // The Arrays table is made anew from the next solution.
  if (!g.TableLists[kArraysKind].empty()) DisposeAll(kArraysKind);
}

}  // namespace kyv

void kyv::RegisterTableVariableRefs() {
  // The two functions are registered as a pair: one reports the variable numbers that tables hold,
  // the other rewrites them.
  RegisterVariableRefHook({CollectParametricVars, RenumberParametricVars});
}

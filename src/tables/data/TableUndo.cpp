// TableUndo.cpp - the tables' one-level Undo copy and the shape edits on
// a kind's current table.
#include "tables/data/TableUndo.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/document/TableRows.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "platform/FixedText.h"
#include "platform/Services.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// Message box kinds.
static constexpr int kErrorBox = 0;
static constexpr int kOkCancelWarning = 2;

// Column widths outside this range come back as the default [px].
static constexpr std::int32_t kSmallestKeptWidth = 10;
// Both bounds are kept themselves: a width of 10 or 250 px stays, while 9 or 251 takes the default
// in RenumberLookupColumns.
static constexpr std::int32_t kWidestKeptWidth = 250;

namespace {

// The undo copy of each kind (entry 0 unused), held by the shared area.
struct UndoCopies {
  std::array<UndoInfoRec, kTableKindSlots> copies;
};

// Who follows moved columns, held by the shared area (dropped at a program
// reset).
struct ColumnsMovedHolder {
  ColumnsMovedHook hook;
};

}  // namespace

UndoInfoRec& TableUndoCopy(std::int32_t kind) {
  auto& copies = OwnedState<UndoCopies>().copies;
  const bool known = kind >= 1 && kind < static_cast<std::int32_t>(kTableKindSlots);
  // A kind below 1 or past the last slot gets entry 0, so the function has a reference to return
  // for whatever number it is given.
  return copies[known ? static_cast<std::size_t>(kind) : 0];
}

TableShapeActions& TableShapeHooks() {
  return OwnedState<TableShapeActions>();
}

ColumnsMovedHook& TableColumnsMoved() {
  return OwnedState<ColumnsMovedHolder>().hook;
}

// The gate of the undo copy and the shape edits: MakeUndo, Undo, InsertDeleteRows, ClearRows and
// Clear do nothing to a table of another kind.
static bool HasShape(const TableCellView& view) {
  return view.TN == kParametricKind || view.TN == kLookupKind;
}

static std::size_t KindIndex(const TableCellView& view) {
  return static_cast<std::size_t>(view.TN);
}

// A negative row count is taken as 0. With 10 rows and 2 extra rows the result is 10 + 1 + 2 = 13,
// the length FitRowInfo gives the row information.
std::int32_t GridRowsOf(const TableCellView& view) {
  const std::int32_t rows = G().TableNR[KindIndex(view)];
  return (rows < 0 ? 0 : rows) + 1 + view.NExtraRows();
}

// False covers three cases: no table, a list just filled from empty, and a length that was already
// right. True alone makes FollowGridRows store the window's state.
bool FitRowInfo(const TableCellView& view) {
  MultipleTableRec* table = CurrentTableOf(view);
  if (!table) return false;
  const auto rows = static_cast<std::size_t>(GridRowsOf(view));
  if (table->RowInfo.empty()) {
    table->RowInfo.assign(rows, TRowInfoItem{});
    return false;
  }
  if (table->RowInfo.size() == rows) return false;
  table->RowInfo.resize(rows, TRowInfoItem{});
  return true;
}

// Row information as long as the grid; the window stores its state after.
static void FollowGridRows(const TableCellView& view) {
  if (FitRowInfo(view)) StoreShownTable(view.TN);
}

void DisposeUndo(const TableCellView& view) {
  view.UndoCopy() = UndoInfoRec{};
}

// The earlier copy goes first, even when the kind has no shape or no table, so a failed call
// leaves no older copy that Undo could bring back.
void MakeUndo(const TableCellView& view, bool with_cells) {
  DisposeUndo(view);
  if (!HasShape(view)) return;
  MultipleTableRec* table = CurrentTableOf(view);
  if (!table) return;
  UndoInfoRec& u = view.UndoCopy();
  for (const auto& link : table->Links) {
    if (with_cells) {
      u.Columns.push_back(std::make_unique<TDataLink>(*link));
      continue;
    }
    // The arrays are moved out before the column is copied, so the copy constructor meets empty
    // vectors and no cell is duplicated. They go back right after, because the live column still
    // needs them; InsertDeleteRows later fills the copy's arrays.
    std::vector<Real> data = std::move(link->Data);
    std::vector<bool> flags = std::move(link->TableConst);
    u.Columns.push_back(std::make_unique<TDataLink>(*link));
    link->Data = std::move(data);
    link->TableConst = std::move(flags);
  }
  // Undo and NoteColumnsMoved read a negative RowCount as "no copy", so this count also marks the
  // copy as filled. ColCount has one more than the columns, for the row header.
  u.RowCount = GridRowsOf(view);
  u.ColCount = static_cast<std::int32_t>(table->Links.size()) + 1;
  const Globals& g = G();
  const std::size_t kind = KindIndex(view);
  u.NR = g.TableNR[kind];
  u.NC = g.TableNC[kind];
  u.TN = view.TN;
  u.RowInfo = table->RowInfo;
  if (TableShapeHooks().GridWidths)
    u.GridColWidths = TableShapeHooks().GridWidths(view.TN);
  // The run range is kept whatever the kind, but Undo trades it back for the Parametric table
  // alone.
  u.FirstRun = g.TableRunFirst;
  u.LastRun = g.TableRunLast;
}

// Parametric columns name their variables: the column variables and
// their display formats follow the columns now in the table.
static void FollowParametricColumns(const MultipleTableRec& table) {
  // The list is rebuilt from nothing, one entry per column in column order. Without a main block
  // the variable numbers are still listed and only the display formats are left alone.
  Globals& g = G();
  g.ParametricColumnVars.clear();
  for (const auto& link : table.Links) {
    g.ParametricColumnVars.push_back(link->VarNo);
    if (!g.MainBlock) continue;
    if (VariableRec* v = VariableAt(*g.MainBlock, link->VarNo))
      v->DisplayF = link->LForm;
  }
}

void Undo(TableCellView& view) {
  UndoInfoRec& u = view.UndoCopy();
  MultipleTableRec* table = CurrentTableOf(view);
  // The copy's own TN must match the view's kind, beside the test for a filled copy; otherwise
  // columns of another kind could be swapped into this table.
  if (!HasShape(view) || !table || u.RowCount < 0 || u.TN != view.TN) return;
  Globals& g = G();
  const std::size_t k = KindIndex(view);
  // Counted before the swap: the column map leads to numbers in the layout being left, and
  // ReverseColumnsMoved needs that layout's size after the columns have already changed places.
  const auto columns_now = static_cast<std::int32_t>(table->Links.size());
  // After the swaps the copy holds what is the current table now, so its grid counts are written
  // from that table while it is still in place.
  u.RowCount = GridRowsOf(view);
  u.ColCount = columns_now + 1;
  // Whole vectors change places, so no cell is copied and both sides stay complete. That is what
  // lets a second call redo the edit.
  std::swap(table->Links, u.Columns);
  std::swap(table->RowInfo, u.RowInfo);
  if (TableShapeHooks().TradeGridWidths)
    TableShapeHooks().TradeGridWidths(view.TN, u.GridColWidths);
  std::swap(g.TableNR[k], u.NR);
  std::swap(g.TableNC[k], u.NC);
  // The table carries its own counts beside the global ones; they are set from the values just
  // restored so that both agree.
  table->NR = g.TableNR[k];
  table->NC = g.TableNC[k];
  // VarNo of a Parametric column names a variable, so the variable list and the formats must be
  // rebuilt from the columns that came back.
  if (view.TN == kParametricKind) {
    std::swap(g.TableRunFirst, u.FirstRun);
    std::swap(g.TableRunLast, u.LastRun);
    FollowParametricColumns(*table);
  }
  ReverseColumnsMoved(view, columns_now);
  MarkChanged(StatusReason::TablesEdited);
  // The columns equations were compiled against are now the copy's.
  DropTableReaders(view.TN);
  // The restored row information is fitted to the grid's present length, in case that differs from
  // the length it had when the copy was made.
  FollowGridRows(view);
  StoreShownTable(view.TN);
}

static void TellColumnsMoved(const TableCellView& view,
                             std::span<const std::int32_t> new_cols) {
  // Parametric moves are not passed on to the hook; NoteColumnsMoved still records them in the
  // undo copy. An unset hook is skipped.
  if ((view.TN == kLookupKind || view.TN == kArraysKind) &&
      TableColumnsMoved())
    TableColumnsMoved()(view.TN, view.MultipleTableID(), new_cols);
}

void NoteColumnsMoved(const TableCellView& view,
                      std::span<const std::int32_t> new_cols) {
  // Holders are told before the test for a copy, so they follow the move whether or not it can be
  // undone.
  TellColumnsMoved(view, new_cols);
  UndoInfoRec& u = view.UndoCopy();
  if (u.RowCount < 0) return;
  // An empty map means this is the first move since the copy, and the move becomes the map. Later
  // moves are chained onto it: deleting column 2 of 4 gives {0,1,0,2,3}, and a column then
  // inserted at the left turns it into {0,2,0,3,4}. A deleted column stays 0.
  if (u.ColumnMap.empty()) {
    u.ColumnMap.assign(new_cols.begin(), new_cols.end());
    return;
  }
  // Several moves after one copy: the map runs from the copy to now.
  for (std::int32_t& col : u.ColumnMap)
    col = col >= 1 && col < static_cast<std::int32_t>(new_cols.size())
              ? new_cols[static_cast<std::size_t>(col)]
              : 0;
}

void ReverseColumnsMoved(const TableCellView& view, std::int32_t columns_now) {
  UndoInfoRec& u = view.UndoCopy();
  // With no map no column has changed its number since the copy, so there is nothing to tell.
  if (u.ColumnMap.empty()) return;
  // Index 0 is unused, as in the other maps. From {0,2,0,3,4} with 4 columns now, the reverse is
  // {0,0,1,3,4}: the inserted column 1 has no place in the restored layout and keeps 0.
  std::vector<std::int32_t> back(static_cast<std::size_t>(columns_now) + 1,
                                 0);
  for (std::size_t old = 1; old < u.ColumnMap.size(); ++old) {
    const std::int32_t now = u.ColumnMap[old];
    if (now >= 1 && now <= columns_now)
      back[static_cast<std::size_t>(now)] = static_cast<std::int32_t>(old);
  }
  // The hook is called directly, not through NoteColumnsMoved, which would chain the reverse map
  // onto the old one. The copy then keeps the reverse map, which the next Undo turns round again.
  TellColumnsMoved(view, back);
  u.ColumnMap = std::move(back);
}

// Whether `eqn` calls one of tokens `first`..`last`. A word behind a
// variable or named-constant push is its number, not a token.
static bool CallsToken(const EquationRec& eqn, std::int32_t first,
                       std::int32_t last) {
  const std::vector<std::int32_t>& code = eqn.PolArray;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] < first || code[i] > last) continue;
    // Example: a variable whose number happens to equal kTokLookup would look like a Lookup call;
    // the push token before it shows that it is an operand, and the scan goes on.
    if (i > 0 && (code[i - 1] == kTokVariable ||
                  code[i - 1] == kTokNamedConstant))
      continue;
    return true;
  }
  return false;
}

void DropTableReaders(std::int32_t kind) {
  // The Parametric table has a single reading token, so both ends start on it. Lookup widens this
  // to the inclusive range kTokLookup..kTokLookupRow, which relies on those token numbers lying
  // together.
  std::int32_t first = kTokTableValue;
  std::int32_t last = kTokTableValue;
  if (kind == kLookupKind) {
    first = kTokLookup;
    last = kTokLookupRow;
  } else if (kind != kParametricKind) {
    return;
  }
  Globals& g = G();
  bool dropped = false;
  // Walks one chain along NextEqn; an empty chain is fine. Equations whose text is already empty
  // are passed over and do not count as dropped.
  const auto drop_chain = [&](EquationRec* e) {
    for (; e; e = e->NextEqn) {
      if (e->PEqn.empty() || !CallsToken(*e, first, last)) continue;
      e->PEqn.clear();
      dropped = true;
    }
  };
  for (const auto& block : g.BlockList)
    if (block) drop_chain(block->FirstEqnHndl);
  // Routines are numbered from 1, and an empty slot in the table is skipped.
  for (std::int32_t i = 1; i <= g.NFuncProcs; ++i)
    if (FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(i)].get())
      drop_chain(r->FirstEqnHndl);
  drop_chain(g.KeptEqnChain);
  // The whole compile is made invalid once, after all chains are walked, and not at all when no
  // equation read the table.
  if (dropped) InvalidateCompile(StatusReason::TablesEdited);
}

void DropLookupCaches() { DropTableReaders(kLookupKind); }

void DisposeUncertainty(TableCellView& view) {
  view.ShowUncertainty = false;
  MultipleTableRec* table = CurrentTableOf(view);
  if (!table) return;
  table->ShowMTRUncertainty = false;
  for (const auto& link : table->Links) {
    link->UncertData.clear();
    link->UncertaintyPos = kNoUncertaintyPos;
    link->SumUncertainty = 0.0L;
  }
}

// InsertDeleteTableRows, the replaced arrays kept in `replaced` when given.
static bool ReshapeRows(std::int32_t kind, std::int32_t count,
                        std::int32_t after, ReplacedRows* replaced) {
  Globals& g = G();
  if (kind != kParametricKind && kind != kLookupKind) return false;
  // The table is reached through the window of the kind, so without such a window nothing is
  // changed and the result is false.
  TableCellView* view = TableWindowView(kind);
  MultipleTableRec* table = view ? CurrentTableOf(*view) : nullptr;
  if (!table || count == 0) return false;
  const std::size_t k = static_cast<std::size_t>(kind);
  // The global count leads: it is copied into the table, negative as 0, before ShiftTableRows
  // works on the table. The new count goes back to the global only when the shift succeeds.
  table->NR = std::max(g.TableNR[k], 0);
  const bool parametric = kind == kParametricKind;
  const std::int32_t extra = parametric ? view->NExtraRows() : 0;
  if (!ShiftTableRows(*table, after, count, extra, /*entered=*/!parametric,
                      replaced))
    return false;
  g.TableNR[k] = table->NR;
  // The run range must not point past the rows that exist, and sums taken over the old rows are
  // stale, so both are renewed before the window's state is stored.
  if (parametric) {
    g.TableRunLast = table->NR;
    if (view->NExtraRows() > 0)
      for (const auto& link : table->Links) FillSumAvg(*view, link->Column);
  } else {
    table->Modified = true;
  }
  FollowGridRows(*view);
  MarkChanged(StatusReason::TablesEdited);
  StoreShownTable(kind);
  NoteTableWindow(kind, TableWindowEvent::Changed);
  return true;
}

bool InsertDeleteTableRows(std::int32_t kind, std::int32_t count,
                           std::int32_t after) {
  return ReshapeRows(kind, count, after, nullptr);
}

bool InsertDeleteRows(TableCellView& view, std::int32_t after,
                      std::int32_t count) {
  if (!HasShape(view)) return false;
  // This comes before the copy is made, so the copy's columns have no uncertainties either and
  // Undo does not bring them back.
  if (view.TN != kLookupKind) DisposeUncertainty(view);
  // The copy takes the replaced arrays, so every cell is passed once.
  MakeUndo(view, /*with_cells=*/false);
  ReplacedRows replaced;
  // On failure the copy has columns without cells, which Undo must not swap in, so it is dropped.
  // The copy from before this call is gone as well.
  if (!ReshapeRows(view.TN, count, after, &replaced)) {
    DisposeUndo(view);
    return false;
  }
  UndoInfoRec& u = view.UndoCopy();
  // Arrays and columns are paired by position, which holds because a row edit leaves the column
  // order alone. The loop ends at the shorter list.
  for (std::size_t i = 0; i < u.Columns.size() && i < replaced.Data.size();
       ++i) {
    u.Columns[i]->Data = std::move(replaced.Data[i]);
    u.Columns[i]->TableConst = std::move(replaced.TableConst[i]);
  }
  u.RowInfo = std::move(replaced.RowInfo);
  return true;
}

// The display format a format code asks for; `strings` is set for S.
static DecForm FormatFromCode(std::string_view code, bool& strings) {
  // An empty code gives Auto with 3 digits. "F2" gives fixed decimals with 2 digits, "E" alone
  // keeps 3, and "E12" gives 1, as one digit is read.
  DecForm fmt{DecStyle::Auto, 3};
  strings = false;
  if (code.empty()) return fmt;
  switch (UpperAscii(code[0])) {
    case 'A':
      fmt.Style = DecStyle::Auto;
      break;
    case 'E':
      fmt.Style = DecStyle::FloatDecimal;
      break;
    case 'F':
      fmt.Style = DecStyle::FixedDecimal;
      break;
    case 'S':
      fmt.Style = DecStyle::StrVar;
      strings = true;
      break;
    case 'T':
      fmt.Style = DecStyle::TimeForm;
      break;
    default:
      // An unknown letter returns before the digit is looked at, so "X5" is Auto with 3 digits,
      // not 5.
      return fmt;
  }
  if (code.size() > 1 && code[1] >= '0' && code[1] <= '9')
    fmt.Digits = code[1] - '0';
  return fmt;
}

// New empty columns of width `width` for positions `first` .. `first` +
// `count` - 1, or an empty list after the out-of-memory message.
static std::vector<std::unique_ptr<TDataLink>> NewLookupColumns(
    std::int32_t width, std::int32_t first, std::int32_t count,
    std::string& name, std::string_view format) {
  std::vector<std::unique_ptr<TDataLink>> made;
  const std::int32_t rows = std::max(G().TableNR[kLookupKind], 0);
  bool strings = false;
  const DecForm fmt = FormatFromCode(format, strings);
  // A given name is used for a single column only; several columns would otherwise all carry the
  // same title.
  const bool named = count == 1 && !name.empty();
  for (std::int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TDataLink> link = NewDataLink(rows, kLookupTag);
    // Returning an empty list frees the columns made so far, and ChangeLookupColumns takes it as a
    // refusal.
    if (!link) return {};
    const std::int32_t position = first + i;
    link->Title = "New " + std::to_string(position);
    if (named) {
      link->Title = name;
      // The first backslash becomes the carriage return that parts name and units inside a title,
      // so "Speed\m/s" is stored as "Speed", return, "m/s". Later backslashes stay.
      const std::size_t slash = link->Title.find('\\');
      if (slash != std::string::npos) link->Title[slash] = '\r';
    }
    link->LForm = fmt;
    link->isStrVar = strings;
    link->ColWidth = width;
    made.push_back(std::move(link));
  }
  // The caller learns the last title made: three columns inserted after column 4 are New 5 to New
  // 7, and `name` becomes 'New 7' with its quotes.
  if (!named) name = "'" + made.back()->Title + "'";
  return made;
}

// Lookup columns renumbered by position; a width outside the kept range
// becomes `width`, the default.
static void RenumberLookupColumns(MultipleTableRec& table, std::int32_t width) {
  for (std::size_t i = 0; i < table.Links.size(); ++i) {
    TDataLink& link = *table.Links[i];
    link.Column = static_cast<std::int32_t>(i + 1);
    link.VarNo = link.Column;
    if (link.ColWidth < kSmallestKeptWidth || link.ColWidth > kWidestKeptWidth)
      link.ColWidth = width;
  }
  table.NC = static_cast<std::int32_t>(table.Links.size());
  G().TableNC[kLookupKind] = table.NC;
}

std::int32_t ChangeLookupColumns(std::int32_t after, std::int32_t count,
                                 std::string& name,
                                 bool free_equation_caches,
                                 std::string_view format) {
  const TableShapeActions& hooks = TableShapeHooks();
  TableCellView* view = TableWindowView(kLookupKind);
  MultipleTableRec* table = view ? CurrentTableOf(*view) : nullptr;
  if (!table || count == 0) return 0;
  const auto columns = static_cast<std::int32_t>(table->Links.size());
  // Exactly kMaxLookupColumns columns are still allowed. The test stands before any change, so a
  // refusal leaves table and widths as they were.
  if (columns + count > kMaxLookupColumns) {
    (void)ShowMessageDlg(
        MessageWithArgs(kMsgColumnLimit, std::to_string(kMaxLookupColumns),
                        "for a Lookup Table"),
        kErrorBox, /*sound=*/true);
    return 0;
  }
  after = std::clamp(after, 0, columns);
  // Cuts a deletion to the columns that follow `after`: with 5 columns, `after` 3 and `count` -4,
  // only 2 remain there and `count` becomes -2.
  if (count < 0 && columns - after < -count) count = after - columns;
  if (columns + count < 1) return 0;
  // The grid's present widths must be in the columns before these shift. Each column then carries
  // its own width along, and WidthsFromColumns can lay them out again in the new order.
  if (hooks.WidthsToColumns) hooks.WidthsToColumns(kLookupKind);
  const std::int32_t width =
      hooks.DefaultColumnWidth ? hooks.DefaultColumnWidth(kLookupKind) : 0;
  auto& links = table->Links;
  const auto at = links.begin() + after;
  // new_cols[old number]: shifted past the change, 0 when deleted.
  std::vector<std::int32_t> new_cols(static_cast<std::size_t>(columns) + 1, 0);
  // Example with 5 columns, `after` 1 and `count` -2: column 1 stays, 2 and 3 become 0, 4 and 5
  // become 2 and 3, so the map is {0,1,0,0,2,3}.
  for (std::int32_t c = 1; c <= columns; ++c) {
    if (c <= after)
      new_cols[static_cast<std::size_t>(c)] = c;
    else if (count > 0 || c > after - count)
      new_cols[static_cast<std::size_t>(c)] = c + count;
  }
  if (count < 0) {
    links.erase(at, at + (-count));
  } else {
    auto made = NewLookupColumns(width, after + 1, count, name, format);
    // The new columns are built completely before the table's list is touched, so running out of
    // memory here leaves the columns and their numbers unchanged.
    if (made.empty()) return 0;
    links.insert(at, std::make_move_iterator(made.begin()),
                 std::make_move_iterator(made.end()));
  }
  RenumberLookupColumns(*table, width);
  if (hooks.WidthsFromColumns) hooks.WidthsFromColumns(kLookupKind);
  // Takes no undo copy itself: the move is added to whatever copy exists, so a caller that wants
  // this edit undone calls MakeUndo beforehand.
  NoteColumnsMoved(*view, new_cols);
  table->Modified = true;
  MarkChanged(StatusReason::TablesEdited);
  StoreShownTable(kLookupKind);
  if (free_equation_caches) DropLookupCaches();
  NoteTableWindow(kLookupKind, TableWindowEvent::Changed);
  return 1;
}

void RenumberColumns(const TableCellView& view, MultipleTableRec& table) {
  Globals& g = G();
  const bool parametric = view.TN == kParametricKind;
  // The list is sized to the columns first, because the loop writes into it by index.
  if (parametric) g.ParametricColumnVars.assign(table.Links.size(), 0);
  for (std::size_t i = 0; i < table.Links.size(); ++i) {
    TDataLink& link = *table.Links[i];
    link.Column = static_cast<std::int32_t>(i + 1);
    if (parametric) g.ParametricColumnVars[i] = link.VarNo;
    // Here VarNo is merely the position. In a Parametric column it names the variable and must
    // survive the renumbering.
    if (view.TN == kLookupKind || view.TN == kArraysKind)
      link.VarNo = link.Column;
  }
  table.NC = static_cast<std::int32_t>(table.Links.size());
  g.TableNC[KindIndex(view)] = table.NC;
}

void DeleteColumn(const TableCellView& view, TDataLink* link) {
  MultipleTableRec* table = CurrentTableOf(view);
  // The last column is refused here; removing the whole table is the work of DeleteCurrentTable.
  if (!table || !link || table->Links.size() < 2) return;
  auto& links = table->Links;
  const auto at = std::find_if(links.begin(), links.end(),
                               [&](auto& l) { return l.get() == link; });
  if (at == links.end()) return;
  // The number is read now because erasing the column destroys the object `link` points to.
  const std::int32_t gone = link->Column;
  if (TableShapeHooks().ColumnDeleted)
    TableShapeHooks().ColumnDeleted(view.TN, gone);
  std::vector<std::int32_t> new_number(links.size() + 1, 0);
  // Example: with column 2 of 4 gone the map is {0,1,0,2,3}.
  for (std::size_t c = 1; c < new_number.size(); ++c) {
    const auto col = static_cast<std::int32_t>(c);
    if (col != gone) new_number[c] = col < gone ? col : col - 1;
  }
  links.erase(at);
  RenumberColumns(view, *table);
  NoteColumnsMoved(view, new_number);
  MarkChanged(StatusReason::TablesEdited);
  DropTableReaders(view.TN);
  StoreShownTable(view.TN);
}

bool DeleteCurrentTable(const TableCellView& view) {
  // Copied out of the view because dropping the window takes the view with it.
  const std::int32_t kind = view.TN;
  const auto& list = G().TableLists[KindIndex(view)];
  const TableShapeActions& hooks = TableShapeHooks();
  MarkChanged(StatusReason::TablesEdited);
  // Tables are named by position in compiled equations.
  DisposeCompiledEquations(1);
  if (list.size() <= 1) {
    if (hooks.DropWindow) hooks.DropWindow(kind);
    return false;
  }
  if (hooks.DeleteCurrentTab) hooks.DeleteCurrentTab(kind);
  return true;
}

// Whether `selection` holds every column of the current table.
static bool SpansAllColumns(const TableCellView& view, const TRect& s) {
  return s.Left <= 1 && s.Right >= G().TableNC[KindIndex(view)];
}

bool DeleteSelectedColumns(TableCellView& view, TRect& selection,
                           std::int32_t popup_col) {
  MultipleTableRec* table = CurrentTableOf(view);
  if (!HasShape(view) || !table) return true;
  TRect& s = selection;
  const std::int32_t rows = G().TableNR[KindIndex(view)];
  // Whole columns must reach from row 1 or above to the last row. With 10 rows, a selection of
  // rows 1 to 9 does not count and the pop-up's column is taken instead.
  if (s.Left < 0 || s.Right < s.Left || s.Top > 1 || s.Bottom < rows) {
    s = TRect{popup_col, 1, popup_col, std::max(rows, 1)};
  }
  // Also true for the pop-up's column when it is the table's only one, so that case asks the
  // question too.
  if (SpansAllColumns(view, s)) {
    if (ShowMessageDlg(GetMessageText(kMsgTableWouldGo), kOkCancelWarning,
                       /*sound=*/true) != kResultOk)
      return true;
    return DeleteCurrentTable(view);
  }
  // The columns are gathered before the first one goes, since DeleteColumn renumbers the rest and
  // the range would then match the wrong ones. The pointers to the others stay valid, as the list
  // holds owning pointers and not the columns themselves.
  std::vector<TDataLink*> doomed;
  for (const auto& link : table->Links)
    if (link->Column >= s.Left && link->Column <= s.Right)
      doomed.push_back(link.get());
  for (TDataLink* link : doomed) DeleteColumn(view, link);
  if (view.TN == kLookupKind) table->Modified = true;
  s = TRect{-1, -1, -1, -1};
  return true;
}

// Rows `top` .. `bottom` of column `col` become empty, their input flags
// following the value; the Parametric sum follows.
static void EmptyCells(TableCellView& view, std::int32_t col, std::int32_t top,
                       std::int32_t bottom) {
  // Rows are held to 1..NR: with 10 rows, a range of 0 to 99 empties rows 1 to 10, and a range
  // wholly outside empties none.
  const std::int32_t rows = G().TableNR[KindIndex(view)];
  for (std::int32_t row = std::max(1, top); row <= std::min(bottom, rows);
       ++row)
    SetmyCell(view, view.MultipleTableID(), kNoValue, view.TN, row, col, -1);
  if (view.TN == kParametricKind && view.NExtraRows() > 0) FillSumAvg(view, col);
}

void ClearRows(TableCellView& view, const TRect& selection) {
  MultipleTableRec* table = CurrentTableOf(view);
  if (!HasShape(view) || !table) return;
  const auto columns = static_cast<std::int32_t>(table->Links.size());
  for (std::int32_t col = 1; col <= columns; ++col)
    EmptyCells(view, col, selection.Top, selection.Bottom);
}

void ClearSelectedCells(TableCellView& view, const TRect& selection) {
  for (std::int32_t col = std::max(1, selection.Left); col <= selection.Right;
       ++col) {
    // Ends at the first number without a column, so a selection reaching past the right edge is
    // cut there.
    if (!theDataLink(view, col)) return;
    EmptyCells(view, col, selection.Top, selection.Bottom);
  }
}

ClearOutcome Clear(TableCellView& view, const TRect& selection) {
  if (!HasShape(view) || !CurrentTableOf(view)) return ClearOutcome::Nothing;
  // Taken before anything is decided, so even a cancelled question replaces the earlier copy.
  MakeUndo(view);
  // A copy of its own keeps the rectangle fixed while the table changes, even if the caller's
  // object changes with it.
  const TRect s = selection;
  const std::int32_t rows = G().TableNR[KindIndex(view)];
  // Rows are deleted only when the selection covers every column and starts on an existing row.
  // One that starts in the header row, above row 1, just has its cells emptied.
  if (!SpansAllColumns(view, s) || s.Top < 1 || s.Top > rows) {
    ClearSelectedCells(view, s);
    return ClearOutcome::CellsCleared;
  }
  if (s.Top <= 1 && s.Bottom >= rows) {
    const int message = view.TN == kParametricKind ? kMsgDeleteParametricTable
                                                   : kMsgDeleteLookupTable;
    if (ShowMessageDlg(GetMessageText(message), kOkCancelWarning,
                       /*sound=*/true) != kResultOk)
      return ClearOutcome::TableKept;
    // After WindowFreed the view no longer exists, so a caller must not touch it again.
    return DeleteCurrentTable(view) ? ClearOutcome::TableDeleted
                                    : ClearOutcome::WindowFreed;
  }
  // Example with 10 rows and rows 8 to 12 selected: `bottom` is 10, so 3 rows following row 7 are
  // deleted. InsertDeleteTableRows is used, not InsertDeleteRows, because the undo copy with its
  // cells is already taken.
  const std::int32_t bottom = std::min(s.Bottom, rows);
  (void)InsertDeleteTableRows(view.TN, -(bottom - s.Top + 1), s.Top - 1);
  return ClearOutcome::RowsDeleted;
}

}  // namespace kyv

// TableUndo.cpp - the one-level table Undo and the shape edits.
#include "tables/TableUndo.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/document/TableRows.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/FixedText.h"
#include "platform/Services.h"
#include "tables/ColumnProperties.h"
#include "tables/TableEditing.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// Message box kinds.
static constexpr int kErrorBox = 0;
static constexpr int kTableUndoOkCancelWarning = 2;

// Grid widths outside this range come back as the default [px].
static constexpr std::int32_t kSmallestKeptWidth = 10;
static constexpr std::int32_t kWidestKeptWidth = 250;

static bool HasShape(const TableFormRec& form) {
  return form.TN == kParametricKind || form.TN == kLookupKind;
}

static std::size_t KindIndex(const TableFormRec& form) {
  return static_cast<std::size_t>(form.TN);
}

// Parametric columns name their variables: the column variables and
// their display formats follow the columns now in the table.
static void FollowParametricColumns(const MultipleTableRec& table) {
  Globals& g = G();
  g.ParametricColumnVars.clear();
  for (const auto& link : table.Links) {
    g.ParametricColumnVars.push_back(link->VarNo);
    if (!g.MainBlock) continue;
    if (VariableRec* v = VariableAt(*g.MainBlock, link->VarNo))
      v->DisplayF = link->LForm;
  }
}

void Undo(TableFormRec& form) {
  UndoInfoRec& u = form.UndoInfo;
  MultipleTableRec* table = CurrentTableOf(form);
  if (!HasShape(form) || !table || u.RowCount < 0 || u.TN != form.TN) return;
  Globals& g = G();
  const std::size_t k = KindIndex(form);
  const auto columns_now = static_cast<std::int32_t>(table->Links.size());
  u.RowCount = GridRowCount(form);
  u.ColCount = columns_now + 1;
  std::swap(table->Links, u.Columns);
  std::swap(table->RowInfo, u.RowInfo);
  std::swap(form.GridColWidths, u.GridColWidths);
  std::swap(g.TableNR[k], u.NR);
  std::swap(g.TableNC[k], u.NC);
  table->NR = g.TableNR[k];
  table->NC = g.TableNC[k];
  if (form.TN == kParametricKind) {
    std::swap(g.TableRunFirst, u.FirstRun);
    std::swap(g.TableRunLast, u.LastRun);
    FollowParametricColumns(*table);
  }
  ReverseColumnsMoved(form, columns_now);
  MarkChanged(StatusReason::TablesEdited);
  // The columns equations were compiled against are now the copy's.
  DropTableReaders(form.TN);
  ManageRowInfo(form);
  MultipleTableRefresh(form);
}

void DisposeUncertainty(TableFormRec& form) {
  form.ShowUncertainty = false;
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  table->ShowMTRUncertainty = false;
  for (const auto& link : table->Links) {
    link->UncertData.clear();
    link->UncertaintyPos = kNoUncertaintyPos;
    link->SumUncertainty = 0.0L;
  }
}

void DropLookupCaches() { DropTableReaders(kLookupKind); }

// InsertDeleteTableRows, the replaced arrays kept in `replaced` when given.
static bool ReshapeRows(std::int32_t kind, std::int32_t count,
                        std::int32_t after, ReplacedRows* replaced) {
  Globals& g = G();
  if (kind != kParametricKind && kind != kLookupKind) return false;
  TableFormRec* form = TableForms()[static_cast<std::size_t>(kind)].get();
  MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!table || count == 0) return false;
  const std::size_t k = static_cast<std::size_t>(kind);
  table->NR = std::max(g.TableNR[k], 0);
  const bool parametric = kind == kParametricKind;
  const std::int32_t extra = parametric ? form->NExtraRows() : 0;
  if (!ShiftTableRows(*table, after, count, extra, /*entered=*/!parametric,
                      replaced))
    return false;
  g.TableNR[k] = table->NR;
  if (parametric) {
    g.TableRunLast = table->NR;
    if (form->NExtraRows() > 0)
      for (const auto& link : table->Links) FillSumAvg(*form, link->Column);
  } else {
    table->Modified = true;
  }
  ManageRowInfo(*form);
  MarkChanged(StatusReason::TablesEdited);
  MultipleTableRefresh(*form);
  NoteTableWindow(kind, TableWindowEvent::Changed);
  return true;
}

bool InsertDeleteTableRows(std::int32_t kind, std::int32_t count,
                           std::int32_t after) {
  return ReshapeRows(kind, count, after, nullptr);
}

bool InsertDeleteRows(TableFormRec& form, std::int32_t after,
                      std::int32_t count) {
  if (!HasShape(form)) return false;
  if (form.TN != kLookupKind) DisposeUncertainty(form);
  // The copy takes the replaced arrays, so every cell is passed once.
  MakeUndo(form, /*with_cells=*/false);
  ReplacedRows replaced;
  if (!ReshapeRows(form.TN, count, after, &replaced)) {
    DisposeUndo(form);
    return false;
  }
  UndoInfoRec& u = form.UndoInfo;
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
      return fmt;
  }
  if (code.size() > 1 && code[1] >= '0' && code[1] <= '9')
    fmt.Digits = code[1] - '0';
  return fmt;
}

// New empty columns for positions `first` .. `first` + `count` - 1, or an
// empty list after the out-of-memory message.
static std::vector<std::unique_ptr<TDataLink>> NewLookupColumns(
    const TableFormRec& form, std::int32_t first, std::int32_t count,
    std::string& name, std::string_view format) {
  std::vector<std::unique_ptr<TDataLink>> made;
  const std::int32_t rows = std::max(G().TableNR[kLookupKind], 0);
  bool strings = false;
  const DecForm fmt = FormatFromCode(format, strings);
  const bool named = count == 1 && !name.empty();
  for (std::int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TDataLink> link = NewDataLink(rows, kLookupTag);
    if (!link) return {};
    const std::int32_t position = first + i;
    link->Title = "New " + std::to_string(position);
    if (named) {
      link->Title = name;
      const std::size_t slash = link->Title.find('\\');
      if (slash != std::string::npos) link->Title[slash] = '\r';
    }
    link->LForm = fmt;
    link->isStrVar = strings;
    link->ColWidth = form.DefaultColWidth;
    made.push_back(std::move(link));
  }
  if (!named) name = "'" + made.back()->Title + "'";
  return made;
}

// Columns renumbered by position; each grid width is the column's own,
// the default when it lies outside the kept range.
static void RenumberLookupColumns(TableFormRec& form, MultipleTableRec& table) {
  const std::int32_t row_header =
      form.GridColWidths.empty() ? RowHeaderWidth(form) : form.GridColWidths[0];
  form.GridColWidths.assign(table.Links.size() + 1, kOwnColumnWidth);
  form.GridColWidths[0] = row_header;
  for (std::size_t i = 0; i < table.Links.size(); ++i) {
    TDataLink& link = *table.Links[i];
    link.Column = static_cast<std::int32_t>(i + 1);
    link.VarNo = link.Column;
    if (link.ColWidth < kSmallestKeptWidth || link.ColWidth > kWidestKeptWidth)
      link.ColWidth = form.DefaultColWidth;
    form.GridColWidths[i + 1] = link.ColWidth;
  }
  table.NC = static_cast<std::int32_t>(table.Links.size());
  G().TableNC[kLookupKind] = table.NC;
}

std::int32_t ChangeLookupColumns(std::int32_t after, std::int32_t count,
                                 std::string& name,
                                 bool free_equation_caches,
                                 std::string_view format) {
  TableFormRec* form = TableForms()[kLookupKind].get();
  MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!table || count == 0) return 0;
  const auto columns = static_cast<std::int32_t>(table->Links.size());
  if (columns + count > kMaxLookupColumns) {
    (void)ShowMessageDlg(
        MessageWithArgs(kMsgColumnLimit, std::to_string(kMaxLookupColumns),
                        "for a Lookup Table"),
        kErrorBox, /*sound=*/true);
    return 0;
  }
  after = std::clamp(after, 0, columns);
  if (count < 0 && columns - after < -count) count = after - columns;
  if (columns + count < 1) return 0;
  for (const auto& link : table->Links)
    link->ColWidth = GridColumnWidth(*form, link->Column);
  auto& links = table->Links;
  const auto at = links.begin() + after;
  // new_cols[old number]: shifted past the change, 0 when deleted.
  std::vector<std::int32_t> new_cols(static_cast<std::size_t>(columns) + 1, 0);
  for (std::int32_t c = 1; c <= columns; ++c) {
    if (c <= after)
      new_cols[static_cast<std::size_t>(c)] = c;
    else if (count > 0 || c > after - count)
      new_cols[static_cast<std::size_t>(c)] = c + count;
  }
  if (count < 0) {
    links.erase(at, at + (-count));
  } else {
    auto made = NewLookupColumns(*form, after + 1, count, name, format);
    if (made.empty()) return 0;
    links.insert(at, std::make_move_iterator(made.begin()),
                 std::make_move_iterator(made.end()));
  }
  RenumberLookupColumns(*form, *table);
  NoteColumnsMoved(*form, new_cols);
  table->Modified = true;
  MarkChanged(StatusReason::TablesEdited);
  MultipleTableRefresh(*form);
  if (free_equation_caches) DropLookupCaches();
  NoteTableWindow(kLookupKind, TableWindowEvent::Changed);
  return 1;
}

bool DeleteCurrentTable(TableFormRec& form) {
  Globals& g = G();
  const std::int32_t kind = form.TN;
  const auto& list = g.TableLists[static_cast<std::size_t>(kind)];
  MarkChanged(StatusReason::TablesEdited);
  // Tables are named by position in compiled equations.
  DisposeCompiledEquations(1);
  if (list.size() <= 1) {
    DropTableWindow(kind);
    return false;
  }
  DeleteSingleTable(form, form.MultipleTableID());
  SwitchTableTab(form, 0);
  return true;
}

// Whether the selection holds every column of the current table.
static bool TableUndoSpansAllColumns(const TableFormRec& form) {
  const TRect& s = form.Selection;
  return s.Left <= 1 && s.Right >= G().TableNC[KindIndex(form)];
}

bool DeleteSelectedColumns(TableFormRec& form, std::int32_t popup_col) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!HasShape(form) || !table) return true;
  TRect& s = form.Selection;
  const std::int32_t rows = G().TableNR[KindIndex(form)];
  if (s.Left < 0 || s.Right < s.Left || s.Top > 1 || s.Bottom < rows) {
    s = TRect{popup_col, 1, popup_col, std::max(rows, 1)};
  }
  if (TableUndoSpansAllColumns(form)) {
    if (ShowMessageDlg(GetMessageText(kMsgTableWouldGo),
                       kTableUndoOkCancelWarning,
                       /*sound=*/true) != kResultOk)
      return true;
    return DeleteCurrentTable(form);
  }
  std::vector<TDataLink*> doomed;
  for (const auto& link : table->Links)
    if (link->Column >= s.Left && link->Column <= s.Right)
      doomed.push_back(link.get());
  for (TDataLink* link : doomed) DeleteColumn(form, link);
  if (form.TN == kLookupKind) table->Modified = true;
  s = TRect{-1, -1, -1, -1};
  return true;
}

// Rows `top` .. `bottom` of column `col` become empty, their input flags
// following the value; the Parametric sum follows.
static void EmptyCells(TableFormRec& form, std::int32_t col, std::int32_t top,
                       std::int32_t bottom) {
  const std::int32_t rows = G().TableNR[KindIndex(form)];
  for (std::int32_t row = std::max(1, top); row <= std::min(bottom, rows);
       ++row)
    SetmyCell(form, form.MultipleTableID(), kNoValue, form.TN, row, col, -1);
  if (form.TN == kParametricKind && form.NExtraRows() > 0) FillSumAvg(form, col);
}

void ClearRows(TableFormRec& form) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!HasShape(form) || !table) return;
  const TRect s = form.Selection;
  const auto columns = static_cast<std::int32_t>(table->Links.size());
  for (std::int32_t col = 1; col <= columns; ++col)
    EmptyCells(form, col, s.Top, s.Bottom);
  form.Selection = TRect{-1, -1, -1, -1};
}

void ClearSelectedCells(TableFormRec& form) {
  const TRect s = form.Selection;
  for (std::int32_t col = std::max(1, s.Left); col <= s.Right; ++col) {
    if (!theDataLink(form, col)) return;
    EmptyCells(form, col, s.Top, s.Bottom);
  }
}

ClearOutcome Clear(TableFormRec& form) {
  if (!HasShape(form) || !CurrentTableOf(form)) return ClearOutcome::Nothing;
  MakeUndo(form);
  const TRect s = form.Selection;
  const std::int32_t rows = G().TableNR[KindIndex(form)];
  if (!TableUndoSpansAllColumns(form) || s.Top < 1 || s.Top > rows) {
    ClearSelectedCells(form);
    return ClearOutcome::CellsCleared;
  }
  if (s.Top <= 1 && s.Bottom >= rows) {
    const int message = form.TN == kParametricKind ? kMsgDeleteParametricTable
                                                   : kMsgDeleteLookupTable;
    if (ShowMessageDlg(GetMessageText(message), kTableUndoOkCancelWarning,
                       /*sound=*/true) != kResultOk)
      return ClearOutcome::TableKept;
    return DeleteCurrentTable(form) ? ClearOutcome::TableDeleted
                                    : ClearOutcome::WindowFreed;
  }
  const std::int32_t bottom = std::min(s.Bottom, rows);
  (void)InsertDeleteTableRows(form.TN, -(bottom - s.Top + 1), s.Top - 1);
  form.Selection = TRect{-1, -1, -1, -1};
  return ClearOutcome::RowsDeleted;
}

}  // namespace kyv

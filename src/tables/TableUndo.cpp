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

// Message box kind of the column limit.
static constexpr int kErrorBox = 0;
// Asked before the table goes.
static constexpr int kOkCancelWarning = 2;

// Grid widths outside this range come back as the default [px].
static constexpr std::int32_t kSmallestKeptWidth = 10;
static constexpr std::int32_t kWidestKeptWidth = 250;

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

static bool HasShape(const TableFormRec& form) {
  return form.TN == kParametricKind || form.TN == kLookupKind;
}

// Whether the selection holds every column of the current table.
static bool SpansAllColumns(const TableFormRec& form) {
  const TRect& s = form.Selection;
  return s.Left <= 1 &&
         s.Right >= G().TableNC[static_cast<std::size_t>(form.TN)];
}

bool DeleteSelectedColumns(TableFormRec& form, std::int32_t popup_col) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!HasShape(form) || !table) return true;
  TRect& s = form.Selection;
  const std::int32_t rows = G().TableNR[static_cast<std::size_t>(form.TN)];
  if (s.Left < 0 || s.Right < s.Left || s.Top > 1 || s.Bottom < rows) {
    s = TRect{popup_col, 1, popup_col, std::max(rows, 1)};
  }
  if (SpansAllColumns(form)) {
    if (ShowMessageDlg(GetMessageText(kMsgTableWouldGo), kOkCancelWarning,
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

void ClearRows(TableFormRec& form) {
  if (!HasShape(form) || !CurrentTableOf(form)) return;
  ClearRows(form, form.Selection);
  form.Selection = TRect{-1, -1, -1, -1};
}

ClearOutcome Clear(TableFormRec& form) {
  const ClearOutcome done = Clear(form, form.Selection);
  if (done == ClearOutcome::RowsDeleted) form.Selection = TRect{-1, -1, -1, -1};
  return done;
}

void LendTableShapeActions() {
  TableShapeActions& actions = TableShapeHooks();
  const auto form_of = [](std::int32_t kind) {
    return TableForms().at(static_cast<std::size_t>(kind)).get();
  };
  actions.View = [form_of](std::int32_t kind) -> TableCellView* {
    return form_of(kind);
  };
  actions.StoreState = [form_of](std::int32_t kind) {
    if (TableFormRec* form = form_of(kind)) MultipleTableRefresh(*form);
  };
  actions.GridWidths = [form_of](std::int32_t kind) {
    const TableFormRec* form = form_of(kind);
    return form ? form->GridColWidths : std::vector<std::int32_t>{};
  };
  actions.TradeGridWidths = [form_of](std::int32_t kind,
                                      std::vector<std::int32_t>& widths) {
    if (TableFormRec* form = form_of(kind)) std::swap(form->GridColWidths, widths);
  };
  actions.DeleteCurrentTab = [form_of](std::int32_t kind) {
    TableFormRec* form = form_of(kind);
    if (!form) return;
    DeleteSingleTable(*form, form->MultipleTableID());
    SwitchTableTab(*form, 0);
  };
  actions.DropWindow = DropTableWindow;
}

}  // namespace kyv

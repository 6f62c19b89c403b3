// TableUndo.cpp - the window half of the shape edits: the window's
// selection handed to the data half's edits, and what a window does when
// they change what it shows.
#include "tables/TableUndo.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "core/model/TableRecs.h"
#include "tables/ColumnProperties.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"

namespace kyv {

// Passes a window's own selection to the overloads that take a selection, and installs callbacks
// through which the shape edits reach the window of a table kind. Widths travel both ways, from
// the grid into the column records and back. In the grid's width list slot 0 is the row header,
// and the column at index i of the table stands at i + 1. Apart from DropWindow, the callbacks
// look the form up by kind at each call, and do nothing or return a default when that kind has no
// window.
static bool HasShape(const TableFormRec& form) {
  return form.TN == kParametricKind || form.TN == kLookupKind;
}

bool DeleteSelectedColumns(TableFormRec& form, std::int32_t popup_col) {
  return DeleteSelectedColumns(form, form.Selection, popup_col);
}

// A window of another kind, or one without a current table, keeps its selection untouched.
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

// The grid's widths of the kind's columns go into the columns' own.
static void WidthsToColumns(TableFormRec& form) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  for (const auto& link : table->Links)
    link->ColWidth = GridColumnWidth(form, link->Column);
}

// The grid takes each column's width; the row header keeps its own.
static void WidthsFromColumns(TableFormRec& form) {
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  // Read before assign overwrites the list, since no column record holds this width. With 3
  // columns the list gets 4 entries: the row header, then the three widths.
  const std::int32_t row_header =
      form.GridColWidths.empty() ? RowHeaderWidth(form) : form.GridColWidths[0];
  form.GridColWidths.assign(table->Links.size() + 1, kOwnColumnWidth);
  form.GridColWidths[0] = row_header;
  for (std::size_t i = 0; i < table->Links.size(); ++i)
    form.GridColWidths[i + 1] = table->Links[i]->ColWidth;
}

void RegisterTableShapeActions() {
  TableShapeActions& actions = TableShapeHooks();
  const auto form_of = [](std::int32_t kind) {
    return TableForms().at(static_cast<std::size_t>(kind)).get();
  };
  actions.GridWidths = [form_of](std::int32_t kind) {
    const TableFormRec* form = form_of(kind);
    return form ? form->GridColWidths : std::vector<std::int32_t>{};
  };
  // A swap, so the caller receives the widths the grid had and can put them back with a second
  // call.
  actions.TradeGridWidths = [form_of](std::int32_t kind,
                                      std::vector<std::int32_t>& widths) {
    if (TableFormRec* form = form_of(kind)) std::swap(form->GridColWidths, widths);
  };
  actions.WidthsToColumns = [form_of](std::int32_t kind) {
    if (TableFormRec* form = form_of(kind)) WidthsToColumns(*form);
  };
  actions.DefaultColumnWidth = [form_of](std::int32_t kind) {
    const TableFormRec* form = form_of(kind);
    return form ? form->DefaultColWidth : kDefaultColumnWidth;
  };
  actions.WidthsFromColumns = [form_of](std::int32_t kind) {
    if (TableFormRec* form = form_of(kind)) WidthsFromColumns(*form);
  };
  actions.ColumnDeleted = [form_of](std::int32_t kind, std::int32_t col) {
    TableFormRec* form = form_of(kind);
    const auto at = static_cast<std::size_t>(col);
    // The row header is entry 0, so col indexes the list directly. A negative col turns into a
    // huge unsigned value and fails this test.
    if (form && at < form->GridColWidths.size())
      form->GridColWidths.erase(form->GridColWidths.begin() +
                                static_cast<std::ptrdiff_t>(at));
  };
  actions.DeleteCurrentTab = [form_of](std::int32_t kind) {
    TableFormRec* form = form_of(kind);
    if (!form) return;
    // DeleteSingleTable may already have switched to a neighbour; the call after it always asks
    // for the first tab, and loads nothing once the list is empty.
    DeleteSingleTable(*form, form->MultipleTableID());
    SwitchTableTab(*form, 0);
  };
  actions.DropWindow = DropTableWindow;
}

}  // namespace kyv

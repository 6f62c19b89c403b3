// TableSort.h - sorting a row range of one table column, the other columns
// following it or not.
#pragma once

#include <cstdint>

namespace kyv {

struct MultipleTableRec;

// What the Sort dialog asks for.
struct SortRequest {
  std::int32_t column = 1;     // 1-based column sorted
  std::int32_t first_row = 1;  // rows first_row..last_row, 1-based
  std::int32_t last_row = 1;
  bool descending = false;
  bool all_columns = true;  // the other columns follow the sorted one
};

// Sorts rows first_row..last_row (held to 1..NR) of `table` by the cells
// of `request.column`; each cell keeps its input flag. Numbers sort by
// value, texts of a string column by their ASCII upper-case form and then
// exactly, never by the locale. The order is stable. Empty cells come last
// ascending and first descending. False when nothing was to be sorted
// (fewer than two rows, no such column); true after a sort, which the
// document counts as a change.
bool SortTableRows(MultipleTableRec& table, const SortRequest& request);

}  // namespace kyv

// TableRows.h - the one reshaping of a table's rows that the evaluator's
// cell writes, the $COPYTOLOOKUP directive and the table windows' row
// edits share: rows inserted or deleted in every column at once, the row
// information moving with its rows.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/TableRecs.h"

namespace kyv {

// The arrays a reshaping replaced, for a caller that keeps them.
struct ReplacedRows {
  std::vector<std::vector<Real>> Data;  // each column's, in column order
  std::vector<std::vector<bool>> TableConst;
  std::vector<TRowInfoItem> RowInfo;
};

// After row `after` (held to 0..NR), inserts `count` > 0 empty rows whose
// input flag is `entered`, or deletes -`count` rows (cut to those that
// exist). Every column ends with `extra` elements past its rows (the sum
// row) and one more. Row information items move with their rows; inserted
// rows get none. Every new array is allocated before anything changes:
// after error 75 the table is as it was and the result is false. NR and
// RowCount follow; the caller keeps the kind's TableNR. The old arrays go
// to `replaced` when given; without it the rows move within each array.
[[nodiscard]] bool ShiftTableRows(MultipleTableRec& table, std::int32_t after,
                                  std::int32_t count, std::int32_t extra,
                                  bool entered,
                                  ReplacedRows* replaced = nullptr);

// Extends every column of `table` to `new_rows` rows (plus the Lookup
// window's extra rows), the new cells empty input cells; the Lookup kind's
// TableNR follows when `table` is its current table.
void GrowTableRows(MultipleTableRec& table, std::int32_t new_rows);

}  // namespace kyv

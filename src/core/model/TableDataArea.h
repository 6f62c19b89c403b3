// TableDataArea.h - one part of the shared area (see Globals.h): the
// document's tables as data, apart from the windows that show them: the
// tables of each kind in tab order and the row and column counts of each
// kind's current table. The solver and the compiler ask this part whether
// a kind has tables, never whether a table window exists; a kind's current
// table is this part's, and a window shows it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/TableRecs.h"

namespace kyv {

struct TableDataArea {
  // Tables, by kind (entries 1..4), in tab order; the row and column
  // counts of the kind's current table (kNoTableRows and 0 when it has
  // none).
  std::array<std::vector<std::unique_ptr<MultipleTableRec>>, kTableKindSlots>
      TableLists;
  std::array<std::int32_t, kTableKindSlots> TableNR{
      kNoTableRows, kNoTableRows, kNoTableRows, kNoTableRows, kNoTableRows};
  std::array<std::int32_t, kTableKindSlots> TableNC{};
  // The current table of each kind: its 1-based position in TableLists
  // (0: none) and its name; and the rows kept below its runs (1 while the
  // Parametric sum row shows).
  std::array<std::int32_t, kTableKindSlots> CurrentTableID{};
  std::array<std::string, kTableKindSlots> CurrentTableName;
  std::array<std::int32_t, kTableKindSlots> TableExtraRows{};
};

// This part of the shared area G().
TableDataArea& TableData();

// Whether `kind` (1..4) has at least one table; false for other kinds.
bool HasTables(std::int32_t kind);

// The 1-based position of the first table of `kind` whose caption equals
// `name` in any case; 0 when there is none.
std::int32_t TablePositionNamed(std::int32_t kind, std::string_view name);

// That table; null when there is none.
MultipleTableRec* TableNamed(std::int32_t kind, std::string_view name);

// The current table of `kind`; null when it has none.
MultipleTableRec* CurrentTableOfKind(std::int32_t kind);

// Forgets which table of `kind` is current and its extra rows, as when
// the kind's tables are freed.
void ForgetCurrentTable(std::int32_t kind);

}  // namespace kyv

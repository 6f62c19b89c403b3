// TableSort.cpp - the Sort dialog's reordering of table rows.
#include "tables/data/TableSort.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "platform/Real.h"

namespace kyv {

namespace {

// The sort key of one cell: empty, a number, or a text.
struct SortKey {
  bool empty = false;
  Real value = 0.0L;
  std::string text;
};

}  // namespace

// `first` is 0-based, and the caller has to make sure that first + count cells exist. The keys are
// copies, so sorting never reads the table.
static std::vector<SortKey> KeysOf(const TDataLink& link, std::size_t first,
                                   std::size_t count) {
  std::vector<SortKey> keys(count);
  for (std::size_t i = 0; i < count; ++i) {
    SortKey& key = keys[i];
    const Real x = link.Data[first + i];
    // Tested before the cast below, since a cell without a value holds no string number.
    key.empty = x == kNoValue;
    if (key.empty) continue;
    if (!link.isStrVar) {
      key.value = x;
      continue;
    }
    key.text = StringTableText(static_cast<std::int32_t>(x));
    key.empty = key.text.empty();  // shows as an empty cell
  }
  return keys;
}

// -1, 0 or 1 as the non-empty key `a` sorts before, with or after `b`.
static int CompareKeys(const SortKey& a, const SortKey& b, bool texts) {
  // Equal values give 0, which leaves their rows in the order they had.
  if (!texts) return a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
  if (const int upper = CompareUpperAscii(a.text, b.text); upper != 0) {
    return upper;
  }
  // Reached when the texts differ at most in case: "ABC" comes before "abc", as 'A' is 65 and 'a'
  // is 97.
  return a.text.compare(b.text) < 0 ? -1 : (b.text < a.text ? 1 : 0);
}

// Moves rows first.. of `link` so that row first + i holds the old row
// first + order[i]; the input flags move with their values.
static void TableSortReorder(TDataLink& link, std::size_t first,
                             const std::vector<std::int32_t>& order) {
  // Copied out first, since writing in place would overwrite cells still to be read: 30, 10, 20
  // with order 1, 2, 0 becomes 10, 20, 30, and the 30 is needed last.
  std::vector<Real> values(order.size());
  std::vector<bool> flags(order.size());
  // Flags that do not cover the whole range stay where they are.
  const bool has_flags = link.TableConst.size() >= first + order.size();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::size_t from = first + static_cast<std::size_t>(order[i]);
    values[i] = link.Data[from];
    if (has_flags) flags[i] = link.TableConst[from];
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    link.Data[first + i] = values[i];
    if (has_flags) link.TableConst[first + i] = flags[i];
  }
}

}  // namespace kyv

bool kyv::SortTableRows(MultipleTableRec& table, const SortRequest& request) {
  if (request.column < 1 ||
      request.column > static_cast<std::int32_t>(table.Links.size())) {
    return false;
  }
  // With NR 10, a request for rows 8..50 becomes 8..10, so `from` is 7 and `count` is 3.
  const std::int32_t first = std::max(request.first_row, 1);
  const std::int32_t last = std::min(request.last_row, table.NR);
  if (last - first + 1 < 2) return false;
  TDataLink& sorted = *table.Links[static_cast<std::size_t>(request.column - 1)];
  const auto from = static_cast<std::size_t>(first - 1);
  const auto count = static_cast<std::size_t>(last - first + 1);
  if (sorted.Data.size() < from + count) return false;
  const std::vector<SortKey> keys = KeysOf(sorted, from, count);
  // Holds offsets from `from`, not row numbers, so one order serves every column.
  std::vector<std::int32_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  const bool texts = sorted.isStrVar;
  const bool descending = request.descending;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int32_t i, std::int32_t j) {
                     const SortKey& a = keys[static_cast<std::size_t>(i)];
                     const SortKey& b = keys[static_cast<std::size_t>(j)];
                     // Empty cells: last ascending, first descending.
                     if (a.empty || b.empty) {
                       // Two empty cells compare false both ways, as the sort's strict ordering
                       // requires.
                       return descending ? (a.empty && !b.empty)
                                         : (!a.empty && b.empty);
                     }
                     const int c = CompareKeys(a, b, texts);
                     // Turning the comparison round, rather than reversing the result, keeps equal
                     // rows in their old order when descending too.
                     return descending ? c > 0 : c < 0;
                   });
  for (auto& link : table.Links) {
    if (!request.all_columns && link.get() != &sorted) continue;
    // TableSortReorder does not check the length of Data, so a column shorter than the range is
    // passed over.
    if (link->Data.size() < from + count) continue;
    TableSortReorder(*link, from, order);
  }
  MarkChanged(StatusReason::TablesEdited);
  return true;
}

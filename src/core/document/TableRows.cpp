// TableRows.cpp - rows inserted into or deleted from every column of a
// table.
#include "core/document/TableRows.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"

namespace kyv {

namespace {

// Where each row of the reshaped table comes from.
struct RowMap {
  std::int32_t after = 0;
  std::int32_t count = 0;
  std::int32_t old_rows = 0;
  std::int32_t new_rows = 0;
  std::int32_t extra = 0;

  std::size_t Length() const {
    return static_cast<std::size_t>(new_rows) +
           static_cast<std::size_t>(extra) + 1;
  }
};

// The old elements in two blocks: those before the change stay, those
// after it move by `count` (the elements past the rows with them);
// inserted elements are `fill`. Each element is written once.
template <typename T>
std::vector<T> Reshaped(const std::vector<T>& old, const RowMap& map,
                        const T& fill) {
  const std::size_t length = map.Length();
  std::vector<T> out;
  out.reserve(length);
  const auto head = std::min(static_cast<std::size_t>(map.after), old.size());
  out.insert(out.end(), old.begin(),
             old.begin() + static_cast<std::ptrdiff_t>(head));
  const auto to = std::min(
      length, static_cast<std::size_t>(map.after + std::max(map.count, 0)));
  out.resize(to, fill);
  const auto from = static_cast<std::size_t>(map.after - std::min(map.count, 0));
  if (from < old.size() && to < length) {
    const std::size_t n = std::min(old.size() - from, length - to);
    out.insert(out.end(), old.begin() + static_cast<std::ptrdiff_t>(from),
               old.begin() + static_cast<std::ptrdiff_t>(from + n));
  }
  out.resize(length, fill);
  return out;
}

// Room for every step of ReshapeInPlace without a reallocation; a table
// that grows gets some slack so the next rows fit where it is.
template <typename T>
void ReserveFor(std::vector<T>& v, const RowMap& map) {
  const std::size_t need =
      std::max(map.Length(),
               v.size() + static_cast<std::size_t>(std::max(map.count, 0)));
  if (v.capacity() < need) v.reserve(need + need / 16 + 16);
}

// Reshaped() in the array itself: the elements after the change move once
// within the array's own memory, which its capacity already holds.
template <typename T>
void ReshapeInPlace(std::vector<T>& v, const RowMap& map, const T& fill) {
  const auto after = static_cast<std::size_t>(map.after);
  if (v.size() > after) {
    const auto at = v.begin() + static_cast<std::ptrdiff_t>(after);
    if (map.count > 0) {
      v.insert(at, static_cast<std::size_t>(map.count), fill);
    } else if (map.count < 0) {
      const auto gone = std::min(static_cast<std::size_t>(-map.count),
                                 v.size() - after);
      v.erase(at, at + static_cast<std::ptrdiff_t>(gone));
    }
  }
  v.resize(map.Length(), fill);
}

// Without a caller keeping the old arrays the rows move in place: every
// array first gets the room it needs (the only step that can fail), then
// nothing allocates, so the table changes whole or not at all.
bool ShiftRowsInPlace(MultipleTableRec& table, const RowMap& map,
                      bool entered) {
  try {
    for (const auto& link : table.Links) {
      ReserveFor(link->Data, map);
      ReserveFor(link->TableConst, map);
    }
    ReserveFor(table.RowInfo, map);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  for (const auto& link : table.Links) {
    ReshapeInPlace(link->Data, map, kNoValue);
    ReshapeInPlace(link->TableConst, map, entered);
  }
  ReshapeInPlace(table.RowInfo, map, TRowInfoItem{});
  return true;
}

}  // namespace

}  // namespace kyv

bool kyv::ShiftTableRows(MultipleTableRec& table, std::int32_t after,
                         std::int32_t count, std::int32_t extra,
                         bool entered, ReplacedRows* replaced) {
  RowMap map;
  map.old_rows = std::max(table.NR, 0);
  map.after = std::clamp(after, 0, map.old_rows);
  map.count = count;
  if (count < 0 && map.old_rows - map.after < -count)
    map.count = map.after - map.old_rows;
  map.new_rows = map.old_rows + map.count;
  map.extra = std::max(extra, 0);
  if (!replaced) {
    if (!ShiftRowsInPlace(table, map, entered)) return false;
    table.NR = map.new_rows;
    table.RowCount = static_cast<std::int32_t>(map.Length());
    return true;
  }
  std::vector<std::vector<Real>> data;
  std::vector<std::vector<bool>> flags;
  std::vector<TRowInfoItem> row_info;
  try {
    data.reserve(table.Links.size());
    flags.reserve(table.Links.size());
    for (const auto& link : table.Links) {
      data.push_back(Reshaped(link->Data, map, kNoValue));
      flags.push_back(Reshaped(link->TableConst, map, entered));
    }
    row_info = Reshaped(table.RowInfo, map, TRowInfoItem{});
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  for (std::size_t i = 0; i < table.Links.size(); ++i) {
    std::swap(table.Links[i]->Data, data[i]);
    std::swap(table.Links[i]->TableConst, flags[i]);
  }
  std::swap(table.RowInfo, row_info);
  if (replaced) {
    replaced->Data = std::move(data);
    replaced->TableConst = std::move(flags);
    replaced->RowInfo = std::move(row_info);
  }
  table.NR = map.new_rows;
  table.RowCount = static_cast<std::int32_t>(map.Length());
  return true;
}

void kyv::GrowTableRows(MultipleTableRec& table, std::int32_t new_rows) {
  Globals& g = G();
  const std::int32_t extra = g.TableExtraRows[kLookupKind];
  if (!ShiftTableRows(table, table.NR, new_rows - std::max(table.NR, 0),
                      extra, /*entered=*/true))
    return;
  if (CurrentTableOfKind(kLookupKind) == &table)
    g.TableNR[kLookupKind] = table.NR;
}

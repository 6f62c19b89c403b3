// FillReducingOrder.cpp - a maximum transversal (BTF's maxtrans, after Duff,
// ACM TOMS 7 (1981) 315) that tries each column's rows by the size of the
// entry against the row's largest, then SYMAMD, the symmetric ordering of
// COLAMD (Davis, Gilbert, Larimore and Ng, ACM TOMS 30 (2004) 353), both
// through SuiteSparse. On a k = 100 grid SYMAMD leaves L + U of 38 n, AMD
// 40 n.
#include "solver/FillReducingOrder.h"

#include <btf.h>
#include <colamd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/model/BlockRec.h"

namespace kyv {

// A node the partition made, as opposed to fill-in.
static bool IsStructural(const SparseMatrixRecordType* node) {
  return node->EqnHndl != nullptr || node->VarNo != 0;
}

// Calls f(node) for the structural nodes of row r within the block.
template <typename F>
static void ForEachStructural(const BlockRec& block, std::int32_t r, F f) {
  for (auto* node = block.RowHead[r]; node; node = node->RowNext)
    if (node->Col >= block.RowStart && node->Col <= block.RowStop &&
        IsStructural(node))
      f(node);
}

// splitmix64's finaliser (Steele, Lea and Flood, OOPSLA 2014): a column
// number spread over 64 bits, so that a sum of them tells sets apart.
static std::uint64_t Scramble(std::uint64_t v) {
  v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ULL;
  v = (v ^ (v >> 27)) * 0x94d049bb133111ebULL;
  return v ^ (v >> 31);
}

// FNV-1a over the range and, row by row, the sum of the scrambled columns
// of the row's structural nodes: the same whatever order a row's list has
// (the factorisation in an order leaves the lists unsorted). The range is
// part of the key, so whatever order a key finds is one of the right rows
// and columns: a collision could cost fill, never a wrong solution.
static std::uint64_t PatternKey(const BlockRec& block) {
  std::uint64_t key = 1469598103934665603ULL;
  const auto mix = [&key](std::uint64_t v) {
    key ^= v;
    key *= 1099511628211ULL;
  };
  mix(static_cast<std::uint32_t>(block.RowStart));
  mix(static_cast<std::uint32_t>(block.RowStop));
  for (std::int32_t r = block.RowStart; r <= block.RowStop; ++r) {
    std::uint64_t columns = 0;
    ForEachStructural(block, r, [&](const SparseMatrixRecordType* node) {
      columns += Scramble(static_cast<std::uint32_t>(node->Col));
    });
    mix(columns);
  }
  return key;
}

// Compressed columns (0-based) of entries (column, row), duplicates
// dropped, each column's rows in the order the entries were sorted.
struct CompressedColumns {
  std::vector<int> starts;
  std::vector<int> rows;
};

template <typename Entry>
static CompressedColumns Compress(std::int32_t n, std::vector<Entry>& entries) {
  std::sort(entries.begin(), entries.end());
  CompressedColumns m;
  m.starts.assign(static_cast<std::size_t>(n) + 1, 0);
  m.rows.reserve(entries.size());
  for (std::size_t e = 0; e < entries.size(); ++e) {
    if (e > 0 && entries[e].first == entries[e - 1].first &&
        entries[e].second == entries[e - 1].second)
      continue;
    ++m.starts[static_cast<std::size_t>(entries[e].first) + 1];
    m.rows.push_back(entries[e].second);
  }
  for (std::size_t c = 1; c < m.starts.size(); ++c)
    m.starts[c] += m.starts[c - 1];
  return m;
}

// match[i]: the column (0-based) paired with row i, each column trying
// first the rows where its entry is largest against the row's largest.
// Empty when the block is structurally singular.
static std::vector<int> MatchRows(const BlockRec& block) {
  const std::int32_t first = block.RowStart;
  const std::int32_t n = block.RowStop - first + 1;
  struct Entry {
    std::int32_t first;  // column
    Real weight;         // minus the relative magnitude: larger first
    std::int32_t second;  // row
    bool operator<(const Entry& o) const {
      return first != o.first ? first < o.first
             : weight != o.weight ? weight < o.weight
                                  : second < o.second;
    }
  };
  std::vector<Entry> entries;
  for (std::int32_t r = first; r <= block.RowStop; ++r) {
    Real largest = 0.0L;
    ForEachStructural(block, r, [&](const SparseMatrixRecordType* node) {
      largest = std::max(largest, std::fabs(node->Value));
    });
    ForEachStructural(block, r, [&](const SparseMatrixRecordType* node) {
      const Real relative =
          largest > 0.0L ? std::fabs(node->Value) / largest : 0.0L;
      entries.push_back({node->Col - first, -relative, r - first});
    });
  }
  CompressedColumns a = Compress(n, entries);
  std::vector<int> match(static_cast<std::size_t>(n));
  std::vector<int> work(5 * static_cast<std::size_t>(n));
  double done = 0.0;
  const int matched = btf_maxtrans(n, n, a.starts.data(), a.rows.data(), 0.0,
                                   &done, match.data(), work.data());
  if (matched < n) return {};
  return match;
}

static PivotOrder ComputeOrder(const BlockRec& block) {
  const std::int32_t first = block.RowStart;
  const std::int32_t n = block.RowStop - first + 1;
  const std::vector<int> match = MatchRows(block);
  if (match.empty()) return {};
  std::vector<int> row_of(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) row_of[match[i]] = i;
  // The matched matrix B (row i, column j as row_of[j]) has the pairs on
  // its diagonal; SYMAMD reads the strictly lower triangle of B + B'.
  std::vector<std::pair<int, int>> entries;  // (column, row)
  for (std::int32_t r = first; r <= block.RowStop; ++r)
    ForEachStructural(block, r, [&](const SparseMatrixRecordType* node) {
      const int i = r - first;
      const int j = row_of[node->Col - first];
      if (i != j) entries.emplace_back(std::min(i, j), std::max(i, j));
    });
  CompressedColumns b = Compress(n, entries);
  std::vector<int> perm(static_cast<std::size_t>(n) + 1);
  int stats[COLAMD_STATS];
  if (!symamd(n, b.rows.data(), b.starts.data(), perm.data(), nullptr, stats,
              &std::calloc, &std::free))
    return {};
  PivotOrder order;
  order.columns.resize(static_cast<std::size_t>(n));
  order.rows.resize(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) {
    order.rows[k] = perm[k] + first;
    order.columns[k] = match[perm[k]] + first;
  }
  return order;
}

const PivotOrder* FillReducingOrder(BlockRec& block) {
  if (block.RowStop - block.RowStart + 1 < kOrderedBlockRows) return nullptr;
  auto& orders = NodeArenaOf(block).PivotOrders();
  const std::uint64_t key = PatternKey(block);
  auto found = orders.find(key);
  if (found == orders.end()) {
    // Structures that came and went leave their orders behind; a bound
    // keeps a long session from hoarding them.
    if (orders.size() >= kKeptPivotOrders) orders.clear();
    found = orders.emplace(key, ComputeOrder(block)).first;
  }
  return found->second.columns.empty() ? nullptr : &found->second;
}

}  // namespace kyv

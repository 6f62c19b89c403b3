// SparseMatrix.cpp - node arena and list operations of a block's sparse
// structure.
#include "solver/SparseMatrix.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "core/errors/Messages.h"

namespace kyv {

// Released nodes are reused before fresh slots are taken. The free list has to advance before the
// node is cleared, because clearing wipes the RowNext link that holds the rest of that list.
SparseMatrixRecordType* SparseNodeArena::New() {
  SparseMatrixRecordType* node = free_;
  if (node) {
    free_ = node->RowNext;
  } else {
    if (next_slot_ == kChunkNodes) {
      ++next_chunk_;
      next_slot_ = 0;
    }
    // After a Reset the chunk usually exists already and nothing is allocated. If the allocation
    // throws, live_ and the slot are still unchanged, so a later call can try again.
    if (next_chunk_ == chunks_.size())
      chunks_.push_back(
          std::make_unique<SparseMatrixRecordType[]>(kChunkNodes));
    node = &chunks_[next_chunk_][next_slot_++];
  }
  *node = SparseMatrixRecordType{};
  ++live_;
  return node;
}

// The caller must unlink the node from its row and column lists first, since its RowNext is reused
// here to chain the free list.
void SparseNodeArena::Release(SparseMatrixRecordType* node) {
  assert(node && live_ > 0 && "releasing a node the arena did not hand out");
  node->RowNext = free_;
  node->ColNext = nullptr;
  free_ = node;
  --live_;
}

void SparseNodeArena::Reset() {
  next_chunk_ = 0;
  next_slot_ = 0;
  // Released nodes lie inside chunks that are about to be handed out again from the start; keeping
  // them here would hand out the same node twice.
  free_ = nullptr;
  live_ = 0;
  ++generation_;
  sorted_ranges_.clear();
}

// Only an exact pair matches: after noting 1..10, asking for 2..5 gives false.
bool SparseNodeArena::ListsSorted(std::int32_t first, std::int32_t last) const {
  return std::find(sorted_ranges_.begin(), sorted_ranges_.end(),
                   std::make_pair(first, last)) != sorted_ranges_.end();
}

void SparseNodeArena::NoteListsSorted(std::int32_t first, std::int32_t last) {
  if (!ListsSorted(first, last)) sorted_ranges_.emplace_back(first, last);
}

SparseNodeArena& NodeArenaOf(BlockRec& block) {
  if (!block.SparseNodes)
    block.SparseNodes = std::make_unique<SparseNodeArena>();
  // Only the solver makes the store, and it always makes this type.
  return static_cast<SparseNodeArena&>(*block.SparseNodes);
}

// No search is made for an existing node at (row, col), so a second call with the same pair links
// a second node.
SparseMatrixRecordType* AddSparseNode(BlockRec& block, std::int32_t row,
                                      std::int32_t col, std::int32_t var_no,
                                      EquationRec* eqn) {
  assert(row >= 1 && row < static_cast<std::int32_t>(block.RowHead.size()) &&
         col >= 1 && col < static_cast<std::int32_t>(block.ColHead.size()) &&
         "node outside the sized structure");
  SparseMatrixRecordType* node = nullptr;
  try {
    // The node is obtained before any list is touched, so a failure leaves both lists as they
    // were.
    node = NodeArenaOf(block).New();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
  node->Row = row;
  node->Col = col;
  node->VarNo = var_no;
  node->EqnHndl = eqn;
  node->RowNext = block.RowHead[row];
  block.RowHead[row] = node;
  node->ColNext = block.ColHead[col];
  block.ColHead[col] = node;
  return node;
}

// Sizes only grow, and a negative count is taken as 0; 5 rows need 6 entries.
void SizeSparseHeads(BlockRec& block, std::int32_t rows, std::int32_t cols) {
  const auto need_rows = static_cast<std::size_t>(std::max(rows, 0)) + 1;
  const auto need_cols = static_cast<std::size_t>(std::max(cols, 0)) + 1;
  if (block.RowHead.size() < need_rows)
    block.RowHead.resize(need_rows, nullptr);
  if (block.ColHead.size() < need_cols)
    block.ColHead.resize(need_cols, nullptr);
  if (block.LSWR.size() < need_cols) block.LSWR.resize(need_cols, false);
}

void PermuteRows(BlockRec& block, std::span<const std::int32_t> p,
                 std::vector<SparseMatrixRecordType*>& scratch) {
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  // The old heads are copied because the loop overwrites entries that a later p[i] may still name.
  // With first = 3, p[3] = 4 and p[4] = 3, row 3 takes scratch[1] and row 4 takes scratch[0]. A
  // value repeated in p would make two rows share one list.
  scratch.assign(block.RowHead.begin() + first,
                 block.RowHead.begin() + last + 1);
  for (std::int32_t i = first; i <= last; ++i) {
    assert(p[i] >= first && p[i] <= last && "row permutation out of range");
    SparseMatrixRecordType* head = scratch[p[i] - first];
    block.RowHead[i] = head;
    for (auto* node = head; node; node = node->RowNext) node->Row = i;
  }
}

void PermuteColumns(BlockRec& block, std::span<const std::int32_t> p,
                    std::vector<SparseMatrixRecordType*>& scratch) {
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  // Row lists keep their links while Col changes, so they may no longer run in column order
  // afterwards.
  scratch.assign(block.ColHead.begin() + first,
                 block.ColHead.begin() + last + 1);
  for (std::int32_t i = first; i <= last; ++i) {
    assert(p[i] >= first && p[i] <= last && "column permutation out of range");
    SparseMatrixRecordType* head = scratch[p[i] - first];
    block.ColHead[i] = head;
    for (auto* node = head; node; node = node->ColNext) node->Col = i;
  }
}

void SortSparseLists(BlockRec& block) {
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  for (std::int32_t c = first; c <= last; ++c) block.ColHead[c] = nullptr;
  // Pushing onto the front while walking backwards leaves each list in
  // increasing order of the index walked.
  for (std::int32_t r = last; r >= first; --r) {
    for (auto* node = block.RowHead[r]; node; node = node->RowNext) {
      // A skipped node becomes unreachable from the rebuilt lists but is not released, so the
      // arena still counts it as live.
      if (node->Col < first || node->Col > last) continue;
      node->ColNext = block.ColHead[node->Col];
      block.ColHead[node->Col] = node;
    }
  }
  // Row heads can be cleared only now, when every kept node hangs on a column list. For nodes
  // (1,2), (2,1) and (2,2), column 2 holds rows 1, 2; walking column 2 and then column 1 leaves
  // row 2 as columns 1, 2.
  for (std::int32_t r = first; r <= last; ++r) block.RowHead[r] = nullptr;
  for (std::int32_t c = last; c >= first; --c) {
    for (auto* node = block.ColHead[c]; node; node = node->ColNext) {
      node->RowNext = block.RowHead[node->Row];
      block.RowHead[node->Row] = node;
    }
  }
}

SparseMatrixRecordType* FirstEquationNode(const BlockRec& block,
                                          std::int32_t row) {
  if (row < 1 || row >= static_cast<std::int32_t>(block.RowHead.size()))
    return nullptr;
  for (auto* node = block.RowHead[row]; node; node = node->RowNext)
    if (node->EqnHndl) return node;
  return nullptr;
}

}  // namespace kyv

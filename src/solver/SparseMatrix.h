// SparseMatrix.h - the node of a block's sparse structure, the per-block
// arena the nodes come from, and the list operations that the partition and
// the LU factorisation share (adding a node, permuting and sorting lists).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/model/BlockRec.h"
#include "platform/Real.h"

namespace kyv {

struct EquationRec;

// One node of a block's structure, linked into a row list and a column
// list. It is the incidence matrix after the partition, the Jacobian while
// iterating and the store of the LU factors after factorisation.
struct SparseMatrixRecordType {
  std::int32_t Row = 0;  // row index (an equation's position)
  std::int32_t Col = 0;  // column index (a variable's reference number)
  // Jacobian entry dR/dx; after factorisation an L multiplier or U entry.
  Real Value = 0.0L;
  SparseMatrixRecordType* RowNext = nullptr;  // next node of the same row
  SparseMatrixRecordType* ColNext = nullptr;  // next node of the same column
  std::int32_t VarNo = 0;          // block variable; 0 for a fill-in node
  EquationRec* EqnHndl = nullptr;  // equation of the row; null for fill-in
};

// A pivot order of a block (FillReducingOrder.h): at step k the pivot is
// sought in column columns[k], in row rows[k] first.
struct PivotOrder {
  std::vector<std::int32_t> columns;
  std::vector<std::int32_t> rows;
};

// Nodes of one block, handed out from chunks that live as long as the
// arena. Reset returns every node at once and keeps the chunks, so a
// refactorisation or a new partition allocates nothing.
class SparseNodeArena final : public SparseNodeStore {
 public:
  // A cleared node. Throws std::bad_alloc when a new chunk cannot be had.
  SparseMatrixRecordType* New();
  // Takes back one node that no list holds any more.
  void Release(SparseMatrixRecordType* node);
  // Takes back every node; pointers into the arena become stale.
  void Reset();
  // Changes at every Reset, so a walk can notice that its lists went away.
  std::uint64_t Generation() const { return generation_; }
  // Nodes handed out and not released.
  std::size_t LiveNodes() const { return live_; }
  // Nodes the chunks can hold.
  std::size_t Capacity() const { return chunks_.size() * kChunkNodes; }
  // Pivot orders of the block's patterns by key (FillReducingOrder.h);
  // they outlive Reset, as a pattern built again is the same pattern.
  std::unordered_map<std::uint64_t, PivotOrder>& PivotOrders() {
    return pivot_orders_;
  }
  // Whether SortSparseLists has cleared the lists of the rows and columns
  // first..last of nodes outside that range since the last Reset; noted
  // by NoteListsSorted. Only a Reset brings such nodes back.
  bool ListsSorted(std::int32_t first, std::int32_t last) const;
  void NoteListsSorted(std::int32_t first, std::int32_t last);

 private:
  static constexpr std::size_t kChunkNodes = 1024;
  std::vector<std::unique_ptr<SparseMatrixRecordType[]>> chunks_;
  std::size_t next_chunk_ = 0;  // chunk that hands out the next new node
  std::size_t next_slot_ = 0;   // slot in that chunk
  SparseMatrixRecordType* free_ = nullptr;  // released nodes, by RowNext
  std::size_t live_ = 0;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::uint64_t, PivotOrder> pivot_orders_;
  std::vector<std::pair<std::int32_t, std::int32_t>> sorted_ranges_;
};

// Pivot orders an arena keeps at most.
inline constexpr std::size_t kKeptPivotOrders = 16;

// The arena of `block`, made on first use. Throws std::bad_alloc.
SparseNodeArena& NodeArenaOf(BlockRec& block);

// A new node (row, col, var_no, eqn) with value 0 at the head of its row
// list and its column list. Null after error 75 when memory runs out.
[[nodiscard]] SparseMatrixRecordType* AddSparseNode(BlockRec& block,
                                                    std::int32_t row,
                                                    std::int32_t col,
                                                    std::int32_t var_no,
                                                    EquationRec* eqn);

// Grows RowHead to at least rows + 1 and ColHead and LSWR to at least
// cols + 1 entries (index 0 unused); new entries are empty. Throws
// std::bad_alloc.
void SizeSparseHeads(BlockRec& block, std::int32_t rows, std::int32_t cols);

// For i in RowStart..RowStop: new row list i := old row list p[i], and
// every node in it gets Row := i. `p` is indexed by position; `scratch` is
// reused between calls.
void PermuteRows(BlockRec& block, std::span<const std::int32_t> p,
                 std::vector<SparseMatrixRecordType*>& scratch);
// The same for the column lists and Col.
void PermuteColumns(BlockRec& block, std::span<const std::int32_t> p,
                    std::vector<SparseMatrixRecordType*>& scratch);

// Rebuilds the column lists of rows RowStart..RowStop from the row lists,
// then the row lists from the column lists, so that every row list runs in
// increasing column order and every column list in increasing row order.
// Nodes in columns outside the range are dropped from both.
void SortSparseLists(BlockRec& block);

// The first node of row `row` that carries an equation, or null.
SparseMatrixRecordType* FirstEquationNode(const BlockRec& block,
                                          std::int32_t row);

}  // namespace kyv

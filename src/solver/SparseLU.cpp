// SparseLU.cpp - right-looking sparse Gaussian elimination on the linked
// row and column lists of a block (Duff, Erisman and Reid, "Direct Methods
// for Sparse Matrices", 1986, ch. 7): rows wait in buckets by their number
// of unpivoted entries, the row with the fewest is pivoted first, and
// elimination scatters each updated row into one dense vector:
//   l(i,c) = a(i,c) / p,  a(i,j) := a(i,j) - l(i,c) * a(r,j).
// Afterwards each U row is scaled by its reciprocal pivot, so that
//   forward:  y(k) = r(k) - sum_{j<k} l(k,j) y(j)
//   backward: x(k) = y(k) / p(k) - sum_{j>k} (u(k,j) / p(k)) x(j).
#include "solver/SparseLU.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>
#include <vector>

#include "core/errors/Messages.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/FillReducingOrder.h"
#include "solver/SolveContext.h"
#include "solver/SparseMatrix.h"
#include "solver/UpLookingLU.h"

namespace kyv {

// Column-count start of the pivot column search: more than any column of
// a block can hold.
inline constexpr std::int32_t kNoColumnCount = kMaxVariables + 1;
// A row without entries in unpivoted columns goes back this many buckets
// up, so that other rows are tried first.
inline constexpr std::int32_t kEmptyRowPenalty = 3;
// Passes of the inverse-norm estimate, as in Higham's algorithm.
inline constexpr int kMaxEstimatePasses = 5;
// Refinement steps after a solve with factors made in double. A step's
// correction d is about the error e = cond * eps(double) * |x| it removes,
// and leaves about |d|^2 / |x|; so the steps end once that is below
// Real's eps: ||d||_inf <= sqrt(eps(Real)) * ||x||_inf (one step, unless
// cond exceeds about 1e6), at most two.
inline constexpr int kMaxRefinementSteps = 2;
inline const Real kRefinementDone =
    std::sqrt(std::numeric_limits<Real>::epsilon());

bool PrepareLinearWorkspace(LinearWorkspace& work, std::int32_t size) {
  const auto n = static_cast<std::size_t>(std::max(size, 0)) + 1;
  if (work.dense.size() >= n) return true;
  try {
    for (auto* v : {&work.dense, &work.permuted, &work.diagonal,
                    &work.row_scale, &work.col_scale, &work.estimate_rows,
                    &work.estimate_cols, &work.pivot_row_values,
                    &work.refine_rhs, &work.refine_residual})
      v->assign(n, 0.0L);
    for (auto* v :
         {&work.row_step, &work.col_step, &work.pivot_row, &work.pivot_col,
          &work.bucket_head, &work.bucket_prev, &work.bucket_next,
          &work.row_count, &work.open_count, &work.col_count,
          &work.pivot_row_cols})
      v->assign(n, 0);
    work.in_bucket.assign(n, false);
    work.open_start.assign(n, nullptr);
    work.scratch.reserve(n);
  } catch (const std::bad_alloc&) {
    work.dense.clear();
    ReportOutOfMemory();
    return false;
  }
  return true;
}

namespace {

// Rows of first..last by their count of entries in unpivoted columns; the
// row inserted last comes first within a bucket.
class RowBuckets {
 public:
  RowBuckets(LinearWorkspace& work, std::int32_t top)
      : w_(work), top_(top), lowest_(top + 1) {}

  void Clear(std::int32_t first, std::int32_t last) {
    std::fill(w_.bucket_head.begin(), w_.bucket_head.begin() + top_ + 1, 0);
    for (std::int32_t r = first; r <= last; ++r) w_.in_bucket[r] = false;
    lowest_ = top_ + 1;
  }

  void Insert(std::int32_t r, std::int32_t count) {
    assert(count >= 0 && count <= top_ && "bucket out of range");
    w_.row_count[r] = count;
    w_.bucket_prev[r] = 0;
    w_.bucket_next[r] = w_.bucket_head[count];
    if (w_.bucket_head[count] != 0) w_.bucket_prev[w_.bucket_head[count]] = r;
    w_.bucket_head[count] = r;
    w_.in_bucket[r] = true;
    lowest_ = std::min(lowest_, count);
  }

  void Remove(std::int32_t r) {
    if (!w_.in_bucket[r]) return;
    const std::int32_t prev = w_.bucket_prev[r];
    const std::int32_t next = w_.bucket_next[r];
    if (prev != 0) {
      w_.bucket_next[prev] = next;
    } else {
      w_.bucket_head[w_.row_count[r]] = next;
    }
    if (next != 0) w_.bucket_prev[next] = prev;
    w_.in_bucket[r] = false;
  }

  // The first row of the lowest non-empty bucket, removed; 0 when none.
  std::int32_t PopLowest() {
    for (; lowest_ <= top_; ++lowest_) {
      const std::int32_t r = w_.bucket_head[lowest_];
      if (r == 0) continue;
      Remove(r);
      return r;
    }
    return 0;
  }

 private:
  LinearWorkspace& w_;
  std::int32_t top_;
  std::int32_t lowest_;  // no bucket below it holds a row
};

class SparseFactorizer {
 public:
  // `order`, when given, holds the pivots to seek first
  // (FillReducingOrder.h).
  SparseFactorizer(SolveContext& ctx, BlockRec& block, const PivotOrder* order)
      : ctx_(ctx),
        block_(block),
        w_(ctx.work),
        first_(block.RowStart),
        last_(block.RowStop),
        buckets_(ctx.work, block.RowStop),
        order_(order) {}

  // Factorises first..last; false after an error.
  bool Run() {
    Globals& g = G();
    FillBuckets();
    for (std::int32_t k = first_; k <= last_ && !HasError(g); ++k) {
      g.services->ProcessPendingEvents();
      if (!PivotStep(k)) break;
    }
    Gather();
    ctx_.factor.condition_estimate =
        smallest_ == 0.0L ? kNoValue : largest_ / smallest_;
    ctx_.factor.last_pivot = std::fabs(p_);
    ctx_.factor.block_no = ctx_.block_no;
    return !HasError(g);
  }

  // Fill-in nodes this factorisation added to the structure.
  std::int64_t AddedFillIn() const { return added_fill_in_; }

 private:
  bool InRange(std::int32_t i) const { return i >= first_ && i <= last_; }
  bool ColumnOpen(std::int32_t c) const {
    return InRange(c) && w_.col_step[c] == 0;
  }

  // Entries of row r in unpivoted columns, kept up to date as columns are
  // pivoted and fill-in joins (a dense row is not counted again at every
  // step); its bucket stops at RowStop.
  std::int32_t OpenEntries(std::int32_t r) const {
    return std::min(w_.open_count[r], last_);
  }

  void FillBuckets() {
    buckets_.Clear(first_, last_);
    for (std::int32_t c = first_; c <= last_; ++c) {
      std::int32_t count = 0;
      for (auto* node = block_.ColHead[c]; node; node = node->ColNext) ++count;
      w_.col_count[c] = count;
    }
    for (std::int32_t r = first_; r <= last_; ++r) {
      w_.open_start[r] = block_.RowHead[r];
      std::int32_t count = 0;
      for (auto* node = block_.RowHead[r]; node; node = node->RowNext)
        if (ColumnOpen(node->Col)) ++count;
      w_.open_count[r] = count;
      buckets_.Insert(r, OpenEntries(r));
    }
  }

  // Threshold pivoting within row r: among the entries of at least a tenth
  // of the row's largest magnitude, the one with the shortest column (the
  // later one on ties). Sets p_ and returns the column, 0 when the row has
  // no entry in an unpivoted column.
  std::int32_t ChoosePivotColumn(std::int32_t r) {
    Real largest = 0.0L;
    for (auto* node = block_.RowHead[r]; node; node = node->RowNext)
      if (ColumnOpen(node->Col))
        largest = std::max(largest, std::fabs(node->Value));
    const Real threshold = kPivotThreshold * largest;
    std::int32_t best_count = kNoColumnCount;
    const SparseMatrixRecordType* chosen = nullptr;
    for (auto* node = block_.RowHead[r]; node; node = node->RowNext) {
      if (!ColumnOpen(node->Col)) continue;
      const std::int32_t count = w_.col_count[node->Col];
      if (count > best_count || std::fabs(node->Value) < threshold) continue;
      chosen = node;
      best_count = count;
    }
    if (!chosen) return 0;
    p_ = chosen->Value;
    return chosen->Col;
  }

  // The next column of the order that is still open and its pivot row:
  // the order's row when it passes, else the passing row with the fewest
  // open entries. False when no row of the column passes; the search by entry
  // counts then takes this step, as it does once the order is used up.
  bool ChooseOrderedPivot(std::int32_t& r, std::int32_t& col) {
    const std::vector<std::int32_t>& columns = order_->columns;
    while (next_ < columns.size() && w_.col_step[columns[next_]] != 0) ++next_;
    if (next_ == columns.size()) return false;
    const std::int32_t c = columns[next_];
    const std::int32_t preferred = order_->rows[next_];
    const SparseMatrixRecordType* chosen = nullptr;
    for (auto* node = block_.ColHead[c]; node && !chosen; node = node->ColNext)
      if (node->Row == preferred && w_.row_step[preferred] == 0 &&
          Passes(node))
        chosen = node;
    for (auto* node = block_.ColHead[c]; node && !chosen; node = node->ColNext)
      if (InRange(node->Row) && w_.row_step[node->Row] == 0 &&
          node->Row != preferred && Passes(node))
        chosen = node;
    // Among the other rows that pass, the one with the fewest open entries.
    if (chosen && chosen->Row != preferred)
      for (auto* node = chosen->ColNext; node; node = node->ColNext)
        if (InRange(node->Row) && w_.row_step[node->Row] == 0 &&
            w_.open_count[node->Row] < w_.open_count[chosen->Row] &&
            Passes(node))
          chosen = node;
    if (!chosen) return false;
    r = chosen->Row;
    col = c;
    p_ = chosen->Value;
    buckets_.Remove(r);
    largest_ = std::max(largest_, std::fabs(p_));
    smallest_ = std::min(smallest_, std::fabs(p_));
    return true;
  }

  // The threshold test of ChoosePivotColumn and the tolerance, for a node
  // of an unpivoted row offered as pivot.
  bool Passes(const SparseMatrixRecordType* node) {
    if (node->Row == held_) Gather();
    const Real magnitude = std::fabs(node->Value);
    if (magnitude <= kPivotTolerance) return false;
    Real largest = 0.0L;
    for (auto* e = OpenPart(node->Row); e; e = e->RowNext)
      if (ColumnOpen(e->Col)) largest = std::max(largest, std::fabs(e->Value));
    return magnitude >= kPivotThreshold * largest;
  }

  // Row i from its first node whose column was not pivoted before this
  // step. In a large block the rows run in pivot order (OrderRowsByStep),
  // so the nodes of the L part, a late row's longer part, are passed over
  // once, not at every elimination that scatters the row.
  // Where a walk over row i's open columns starts: its open part in a
  // block with an order, its head otherwise (fill-in joins there).
  SparseMatrixRecordType* FirstToScan(std::int32_t i) {
    return order_ ? OpenPart(i) : block_.RowHead[i];
  }

  SparseMatrixRecordType* OpenPart(std::int32_t i) {
    SparseMatrixRecordType*& start = w_.open_start[i];
    while (start && InRange(start->Col) && w_.col_step[start->Col] != 0 &&
           w_.col_step[start->Col] < step_)
      start = start->RowNext;
    return start;
  }

  bool PivotStep(std::int32_t k) {
    step_ = k;
    std::int32_t col = 0;
    std::int32_t r = 0;
    if (!order_ || !ChooseOrderedPivot(r, col)) {
      if (!SearchPivot(k, r, col)) return false;
    }
    w_.pivot_row[k] = r;
    w_.pivot_col[k] = col;
    w_.row_step[r] = k;
    w_.col_step[col] = k;
    if (!Acceptable(k)) {
      ReportNoPivot(r, /*one_row_check=*/false);
      return false;
    }
    CloseColumn(col);
    if (!Eliminate(r, col)) return false;
    Rebucket(col);
    return true;
  }

  // The pivot by entry counts: rows from the lowest bucket, each offering
  // its column by ChoosePivotColumn. False after error 19 or 55.
  bool SearchPivot(std::int32_t k, std::int32_t& r, std::int32_t& col) {
    std::int32_t tries = last_;
    std::int32_t tried_row = 0;  // last row that offered no usable pivot
    do {
      --tries;
      r = buckets_.PopLowest();
      if (r == 0) {
        col = -1;
      } else {
        tried_row = r;
        if (r == held_) Gather();
        col = ChoosePivotColumn(r);
      }
      largest_ = std::max(largest_, std::fabs(p_));
      smallest_ = std::min(smallest_, std::fabs(p_));
      if (col == 0) {
        const std::int32_t count = w_.row_count[r] + kEmptyRowPenalty;
        w_.row_count[r] = count;
        if (count >= first_ && count <= last_) buckets_.Insert(r, count);
      }
    } while (!(col >= 1 && std::fabs(p_) > kPivotTolerance) && col != -1 &&
             tries >= 0);
    if (col < 1) {
      ReportNoPivot(tried_row != 0 ? tried_row : FirstOpenRow(k),
                    /*one_row_check=*/true);
      return false;
    }
    return true;
  }

  // The first row not yet pivoted: the one left without a pivot when no
  // row was tried at step k.
  std::int32_t FirstOpenRow(std::int32_t k) const {
    for (std::int32_t r = first_; r <= last_; ++r)
      if (w_.row_step[r] == 0) return r;
    return k;
  }

  // A pivot above the tolerance, or a tiny non-zero one when the first
  // node of row k was made by elimination.
  bool Acceptable(std::int32_t k) const {
    const Real magnitude = std::fabs(p_);
    if (magnitude > kPivotTolerance) return true;
    const SparseMatrixRecordType* head = block_.RowHead[k];
    return magnitude > 0.0L && head && !head->EqnHndl;
  }

  void ReportNoPivot(std::int32_t row, bool one_row_check) {
    Globals& g = G();
    const SparseMatrixRecordType* node = FirstEquationNode(block_, row);
    block_.LastEqnHndl = node ? node->EqnHndl : nullptr;
    if (one_row_check && block_.RowStop == block_.RowStart) {
      SetError(kErrSingularEquation,
               &block_ == g.MainBlock ? " " : " in " + block_.Name);
    } else {
      SetError(kErrBlockInconsistent, BlockNumberText(block_, ctx_.block_no),
               kResidualsWindowName);
    }
    g.NextHelpContext = kResidualsHelpContext;
  }

  // Column c is pivoted: its entries leave the open counts of their rows.
  void CloseColumn(std::int32_t c) {
    for (auto* node = block_.ColHead[c]; node; node = node->ColNext)
      if (InRange(node->Row)) --w_.open_count[node->Row];
  }

  // a(i,j) := a(i,j) - (a(i,c) / p) * a(r,j) for every unpivoted row i of
  // column c; a(i,c) keeps the multiplier. A zero multiplier or a zero
  // a(r,j) changes nothing and makes no fill-in: such zero nodes, pivoted
  // in turn, would spread through the whole block. False after error 75.
  bool Eliminate(std::int32_t r, std::int32_t c) {
    GatherPivotRow(r);
    for (auto* node = block_.ColHead[c]; node; node = node->ColNext) {
      const std::int32_t i = node->Row;
      if (!InRange(i) || w_.row_step[i] != 0) continue;
      Scatter(i);
      w_.dense[c] /= p_;
      const Real multiplier = w_.dense[c];
      if (multiplier != 0.0L && !UpdateRow(i, multiplier)) return false;
    }
    return true;
  }

  // The entries of pivot row r that an elimination uses, in list order:
  // those in unpivoted columns and not 0. Walked once a step, not once for
  // every row of the pivot column, as the row's L part grows long in the
  // late steps of a large block.
  void GatherPivotRow(std::int32_t r) {
    pivot_entries_ = 0;
    for (auto* u = FirstToScan(r); u; u = u->RowNext) {
      if (!ColumnOpen(u->Col) || u->Value == 0.0L) continue;
      w_.pivot_row_cols[pivot_entries_] = u->Col;
      w_.pivot_row_values[pivot_entries_] = u->Value;
      ++pivot_entries_;
    }
  }

  // Row i into the dense vector. The row stays there until another row
  // needs the vector or its own values are read: a dense row updated at
  // every step (an arrowhead's) is then scattered once, not once a step.
  // Only the columns still open when it is scattered, and the pivot column
  // of the step, go into the vector: the L part of the row (columns
  // pivoted before) no elimination changes.
  void Scatter(std::int32_t i) {
    if (held_ == i) return;
    Gather();
    held_step_ = step_;
    held_start_ = FirstToScan(i);
    for (auto* e = held_start_; e; e = e->RowNext) {
      if (!Held(e->Col)) continue;
      w_.dense[e->Col] = e->Value;
      block_.LSWR[e->Col] = true;
    }
    held_ = i;
  }

  // Column j of the held row is in the dense vector: open, or pivoted since
  // the row was scattered.
  bool Held(std::int32_t j) const {
    return InRange(j) && (w_.col_step[j] == 0 || w_.col_step[j] >= held_step_);
  }

  // w(j) -= a(r,j) * multiplier over the pivot row's gathered entries.
  bool UpdateRow(std::int32_t i, Real multiplier) {
    for (std::size_t e = 0; e < pivot_entries_; ++e) {
      const std::int32_t j = w_.pivot_row_cols[e];
      if (!block_.LSWR[j] && !AddFillIn(i, j)) return false;
      w_.dense[j] -= w_.pivot_row_values[e] * multiplier;
    }
    return true;
  }

  // The held row back into its nodes.
  void Gather() {
    if (held_ == 0) return;
    // Without an order, fill-in joins at the head of the row.
    for (auto* e = order_ ? held_start_ : block_.RowHead[held_]; e;
         e = e->RowNext) {
      if (!Held(e->Col)) continue;
      block_.LSWR[e->Col] = false;
      e->Value = w_.dense[e->Col];
      w_.dense[e->Col] = 0.0L;
    }
    held_ = 0;
  }

  // A fill-in node (i, j) for the held row i. With an order it is linked
  // behind the row's first scattered node, where Gather finds it and the
  // L part stays a prefix; else at the head of the row, as always.
  bool AddFillIn(std::int32_t i, std::int32_t j) {
    SparseMatrixRecordType* node = AddSparseNode(block_, i, j, 0, nullptr);
    if (!node) return false;
    assert(i == held_ && held_start_ && "fill-in outside the held row");
    if (order_) {
      block_.RowHead[i] = node->RowNext;
      node->RowNext = held_start_->RowNext;
      held_start_->RowNext = node;
    }
    ++w_.col_count[j];
    ++w_.open_count[i];
    ++ctx_.counters.fill_in_nodes;
    ++added_fill_in_;
    block_.LSWR[j] = true;
    w_.dense[j] = 0.0L;
    return true;
  }

  void Rebucket(std::int32_t c) {
    for (auto* node = block_.ColHead[c]; node; node = node->ColNext) {
      const std::int32_t i = node->Row;
      if (!InRange(i) || w_.row_step[i] != 0) continue;
      buckets_.Remove(i);
      buckets_.Insert(i, OpenEntries(i));
    }
  }

  SolveContext& ctx_;
  BlockRec& block_;
  LinearWorkspace& w_;
  std::int32_t first_;
  std::int32_t last_;
  RowBuckets buckets_;
  Real p_ = 0.0L;  // value of the last pivot chosen
  Real largest_ = 0.0L;
  Real smallest_ = kNoValue;
  std::int64_t added_fill_in_ = 0;
  std::int32_t held_ = 0;  // row in the dense vector, 0 when none
  std::int32_t step_ = 0;  // the pivot step under way
  std::int32_t held_step_ = 0;  // the step at which held_ was scattered
  SparseMatrixRecordType* held_start_ = nullptr;  // its first node scattered
  const PivotOrder* order_;  // null: entry counts alone
  std::size_t next_ = 0;  // first entry of order_ that may still be open
  std::size_t pivot_entries_ = 0;  // entries of GatherPivotRow
};

}  // namespace

// Gives rows and columns never pivoted the following step numbers in
// index order, so both orders are complete permutations.
static void CompletePermutations(LinearWorkspace& w, std::int32_t first,
                                 std::int32_t last) {
  std::int32_t row_steps = first - 1, col_steps = first - 1;
  for (std::int32_t i = first; i <= last; ++i) {
    if (w.row_step[i] != 0) ++row_steps;
    if (w.col_step[i] != 0) ++col_steps;
  }
  for (std::int32_t i = first; i <= last; ++i) {
    if (w.row_step[i] == 0) {
      w.row_step[i] = ++row_steps;
      w.pivot_row[row_steps] = i;
    }
    if (w.col_step[i] == 0) {
      w.col_step[i] = ++col_steps;
      w.pivot_col[col_steps] = i;
    }
  }
}

// U rows get their reciprocal pivot on the diagonal and are scaled by it.
static void NormaliseRows(BlockRec& block, const LinearWorkspace& w) {
  for (std::int32_t k = block.RowStart; k <= block.RowStop; ++k) {
    SparseMatrixRecordType* pivot = nullptr;
    for (auto* node = block.RowHead[w.pivot_row[k]]; node; node = node->RowNext)
      if (node->Col >= block.RowStart && node->Col <= block.RowStop &&
          w.col_step[node->Col] == k)
        pivot = node;
    assert(pivot && "a pivoted row lost its pivot node");
    const Real reciprocal = 1.0L / pivot->Value;
    pivot->Value = reciprocal;
    for (auto* node = block.RowHead[w.pivot_row[k]]; node; node = node->RowNext)
      if (node->Col >= block.RowStart && node->Col <= block.RowStop &&
          w.col_step[node->Col] > k)
        node->Value *= reciprocal;
  }
}

// A fill-in node that this factorisation left at 0: made for an earlier
// pivot order and not needed by this one.
static bool IsUnusedFillIn(const SparseMatrixRecordType* node) {
  return node->EqnHndl == nullptr && node->VarNo == 0 && node->Value == 0.0L;
}

// Takes the unused fill-in out of the lists and gives it back to the
// arena. Kept, the fill of every pivot order met so far would pile up
// until the block was nearly dense and each factorisation cubic in its
// size; dropped, a refactorisation in the same order still finds all the
// fill it needs in place. Zero entries change no product of the solve.
static void DropUnusedFillIn(BlockRec& block) {
  for (std::int32_t c = block.RowStart; c <= block.RowStop; ++c) {
    SparseMatrixRecordType** link = &block.ColHead[c];
    while (*link) {
      if (IsUnusedFillIn(*link)) {
        *link = (*link)->ColNext;
      } else {
        link = &(*link)->ColNext;
      }
    }
  }
  SparseNodeArena& arena = NodeArenaOf(block);
  for (std::int32_t r = block.RowStart; r <= block.RowStop; ++r) {
    SparseMatrixRecordType** link = &block.RowHead[r];
    while (*link) {
      SparseMatrixRecordType* node = *link;
      if (!IsUnusedFillIn(node)) {
        link = &node->RowNext;
        continue;
      }
      *link = node->RowNext;
      arena.Release(node);
    }
  }
}

// Relinks each row list in the order in which `order` pivots the columns,
// so that a row's L part comes first and grows as a prefix.
static void OrderRowsByStep(BlockRec& block, const PivotOrder& order) {
  for (std::int32_t r = block.RowStart; r <= block.RowStop; ++r)
    block.RowHead[r] = nullptr;
  for (auto c = order.columns.rbegin(); c != order.columns.rend(); ++c)
    for (auto* node = block.ColHead[*c]; node; node = node->ColNext) {
      node->RowNext = block.RowHead[node->Row];
      block.RowHead[node->Row] = node;
    }
}

// The factors that NormaliseRows left in the nodes, into the step rows.
static void StoreStepRows(const BlockRec& block, LinearWorkspace& w) {
  w.step_row_start.assign(static_cast<std::size_t>(block.RowStop) + 2, 0);
  w.step_row_steps.clear();
  w.step_row_values.clear();
  for (std::int32_t k = block.RowStart; k <= block.RowStop; ++k) {
    w.step_row_start[k] = static_cast<std::int64_t>(w.step_row_steps.size());
    for (auto* node = block.RowHead[w.pivot_row[k]]; node;
         node = node->RowNext) {
      if (node->Col < block.RowStart || node->Col > block.RowStop) continue;
      w.step_row_steps.push_back(w.col_step[node->Col]);
      w.step_row_values.push_back(node->Value);
    }
  }
  w.step_row_start[block.RowStop + 1] =
      static_cast<std::int64_t>(w.step_row_steps.size());
}

// Sorts the lists of the block's range and notes that nothing outside it
// is left in them.
static void SortBlockLists(BlockRec& block) {
  SortSparseLists(block);
  NodeArenaOf(block).NoteListsSorted(block.RowStart, block.RowStop);
}

// The block's Jacobian by row into the workspace, for the refinement of
// a step solved with factors made in double.
static void KeepJacobian(const BlockRec& block, LinearWorkspace& w) {
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  w.jacobian_start.assign(static_cast<std::size_t>(last - first) + 2, 0);
  w.jacobian_cols.clear();
  w.jacobian_values.clear();
  w.fill_in_present = false;
  for (std::int32_t i = first; i <= last; ++i) {
    for (auto* node = block.RowHead[i]; node; node = node->RowNext) {
      w.fill_in_present = w.fill_in_present || node->EqnHndl == nullptr;
      if (node->Col < first || node->Col > last || node->Value == 0.0L)
        continue;
      w.jacobian_cols.push_back(node->Col);
      w.jacobian_values.push_back(node->Value);
    }
    w.jacobian_start[i - first + 1] =
        static_cast<std::int64_t>(w.jacobian_cols.size());
  }
}

// The factorisation row by row in `order`: true when it is done, with
// the factors or an error; false when the search by entry counts must
// take the block.
static bool FactorInOrder(SolveContext& ctx, BlockRec& block,
                          const PivotOrder& order) {
  switch (FactorUpLooking(ctx, block, order)) {
    case UpLookingOutcome::kFactored:
      // The factoring leaves the nodes as they were; a block handed on to
      // the search by entry counts needs no copy.
      KeepJacobian(block, ctx.work);
      // Fill-in that an elimination in Real left serves no step row.
      if (ctx.work.fill_in_present) DropUnusedFillIn(block);
      ctx.work.refine = true;
      return true;
    case UpLookingOutcome::kFailed:
      return true;
    case UpLookingOutcome::kNoPivot:
      break;
  }
  return false;
}

static void FactorBlockJacobian(SolveContext& ctx, BlockRec& block) {
  LinearWorkspace& w = ctx.work;
  w.refine = false;
  for (std::int32_t i = block.RowStart; i <= block.RowStop; ++i) {
    block.LSWR[i] = false;
    w.dense[i] = 0.0L;
    w.row_step[i] = 0;
    w.col_step[i] = 0;
  }
  const PivotOrder* order = nullptr;
  try {
    // The row-by-row factorisation reads the lists in any order, once
    // they hold nothing outside the block.
    if (!NodeArenaOf(block).ListsSorted(block.RowStart, block.RowStop))
      SortBlockLists(block);
    order = FillReducingOrder(block);
    if (order && FactorInOrder(ctx, block, *order)) return;
    // Else the elimination below finds and names the row without a pivot.
    SortBlockLists(block);
  } catch (const std::bad_alloc&) {
    // Without an order the search by entry counts still factorises.
    SortSparseLists(block);
    order = nullptr;
  }
  if (order) OrderRowsByStep(block, *order);
  SparseFactorizer factorizer(ctx, block, order);
  if (!factorizer.Run()) return;
  CompletePermutations(w, block.RowStart, block.RowStop);
  NormaliseRows(block, w);
  // The structure grows only when a new pivot order adds fill-in; that is
  // when the fill of earlier orders that this one left unused goes.
  if (factorizer.AddedFillIn() > 0) DropUnusedFillIn(block);
  try {
    StoreStepRows(block, w);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

// r_i := 1 / max_j |J_ij|, then c_j := 1 / max_i r_i |J_ij| (an empty
// row or column keeps 1), as LAPACK's xGEEQU scales; returns the largest
// column sum of |R J C|. Takes rows RowStart..RowStop before they are
// factorised.
static Real EquilibrateJacobian(const BlockRec& block, LinearWorkspace& w) {
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  const auto in_range = [&](std::int32_t c) { return c >= first && c <= last; };
  std::vector<Real>& column_sum = w.estimate_cols;
  for (std::int32_t i = first; i <= last; ++i) {
    Real largest = 0.0L;
    for (auto* node = block.RowHead[i]; node; node = node->RowNext)
      if (in_range(node->Col))
        largest = std::max(largest, std::fabs(node->Value));
    w.row_scale[i] = largest > 0.0L ? 1.0L / largest : 1.0L;
    w.col_scale[i] = 0.0L;
    column_sum[i] = 0.0L;
  }
  for (std::int32_t i = first; i <= last; ++i)
    for (auto* node = block.RowHead[i]; node; node = node->RowNext)
      if (in_range(node->Col))
        w.col_scale[node->Col] = std::max(
            w.col_scale[node->Col], w.row_scale[i] * std::fabs(node->Value));
  for (std::int32_t j = first; j <= last; ++j)
    w.col_scale[j] = w.col_scale[j] > 0.0L ? 1.0L / w.col_scale[j] : 1.0L;
  for (std::int32_t i = first; i <= last; ++i)
    for (auto* node = block.RowHead[i]; node; node = node->RowNext)
      if (in_range(node->Col))
        column_sum[node->Col] +=
            w.row_scale[i] * std::fabs(node->Value) * w.col_scale[node->Col];
  return *std::max_element(column_sum.begin() + first,
                           column_sum.begin() + last + 1);
}

// Forward and backward substitution in pivot order over the step rows;
// r is by step.
static void Substitute(const BlockRec& block, LinearWorkspace& w,
                       std::vector<Real>& r) {
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  const std::vector<std::int64_t>& start = w.step_row_start;
  for (std::int32_t k = first; k <= last; ++k) {
    Real diagonal = kNoValue;
    for (std::int64_t e = start[k]; e < start[k + 1]; ++e) {
      const std::int32_t m = w.step_row_steps[e];
      if (m < k) {
        r[k] -= r[m] * w.step_row_values[e];
      } else if (m == k) {
        diagonal = w.step_row_values[e];
      }
    }
    assert(diagonal != kNoValue && "factorised row without its pivot");
    w.diagonal[k] = diagonal;
  }
  CheckUserAbort();
  if (HasError()) return;
  for (std::int32_t k = first; k <= last; ++k) r[k] *= w.diagonal[k];
  for (std::int32_t k = last; k >= first; --k)
    for (std::int64_t e = start[k]; e < start[k + 1]; ++e) {
      const std::int32_t m = w.step_row_steps[e];
      if (m > k) r[k] -= r[m] * w.step_row_values[e];
    }
}

// r (by row) := J^-1 r (by column) with the factors in the step rows.
static void SolveByFactors(const BlockRec& block, LinearWorkspace& w,
                           std::vector<Real>& r) {
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  for (std::int32_t k = first; k <= last; ++k)
    w.permuted[k] = r[w.pivot_row[k]];
  std::copy(w.permuted.begin() + first, w.permuted.begin() + last + 1,
            r.begin() + first);
  CheckUserAbort();
  if (!HasError()) Substitute(block, w, r);
  // Back into column order through a vector of impossible values, so an
  // entry that nothing wrote cannot pass as a step.
  std::fill(w.permuted.begin() + first, w.permuted.begin() + last + 1,
            std::numeric_limits<Real>::quiet_NaN());
  for (std::int32_t c = first; c <= last; ++c) w.permuted[c] = r[w.col_step[c]];
  std::copy(w.permuted.begin() + first, w.permuted.begin() + last + 1,
            r.begin() + first);
}

// Iterative refinement of x (by column) from factors made in double, the
// residual taken in Real (N. J. Higham, "Accuracy and Stability of
// Numerical Algorithms", 2nd ed., SIAM 2002, ch. 12):
//   d := J^-1 (b - J x),  x := x + d,  until kRefinementDone holds.
static void RefineStep(const BlockRec& block, LinearWorkspace& w,
                       std::vector<Real>& x) {
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  std::vector<Real>& d = w.refine_residual;
  for (int step = 0; step < kMaxRefinementSteps; ++step) {
    for (std::int32_t i = first; i <= last; ++i) {
      Real sum = w.refine_rhs[i];
      for (std::int64_t e = w.jacobian_start[i - first];
           e < w.jacobian_start[i - first + 1]; ++e)
        sum -= w.jacobian_values[e] * x[w.jacobian_cols[e]];
      d[i] = sum;
    }
    SolveByFactors(block, w, d);
    if (HasError()) return;
    Real largest_x = 0.0L;
    Real largest_d = 0.0L;
    for (std::int32_t c = first; c <= last; ++c) {
      x[c] += d[c];
      largest_x = std::max(largest_x, std::fabs(x[c]));
      largest_d = std::max(largest_d, std::fabs(d[c]));
    }
    if (largest_d <= kRefinementDone * largest_x) return;
  }
}

void SolveLinearSystem(SolveContext& ctx, BlockRec& block) {
  Globals& g = G();
  LinearWorkspace& w = ctx.work;
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  assert(static_cast<std::int32_t>(ctx.rhs.size()) > last &&
         "right-hand side shorter than the block");
  if (!PrepareLinearWorkspace(w, last)) return;
  try {
    SizeSparseHeads(block, last, last);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return;
  }
  ++ctx.counters.factorizations;
  ctx.factor.factors_kept = false;
  CheckUserAbort();
  if (HasError(g)) return;
  ctx.factor.scaled_norm = EquilibrateJacobian(block, w);
  FactorBlockJacobian(ctx, block);
  if (HasError(g)) return;
  std::vector<Real>& r = ctx.rhs;
  if (w.refine)
    std::copy(r.begin() + first, r.begin() + last + 1,
              w.refine_rhs.begin() + first);
  SolveByFactors(block, w, r);
  if (!HasError(g) && w.refine) RefineStep(block, w, r);
  if (HasError(g)) return;
  for (std::int32_t c = first; c <= last; ++c) {
    if (std::isfinite(r[c])) continue;
    SetError(kErrOverflowFault);
    return;
  }
  ctx.factor.factors_kept = true;
}

namespace {

// Solves with the factors that a factorisation left in the step rows: the
// pivot of step k stands at row pivot_row[k] and column pivot_col[k]; the
// entry (k, m) holds l(k, m) for m < k, 1 / p(k) for m = k and
// u(k, m) / p(k) for m > k. So J = P' L D U Q' with a unit L and U:
//   J x = b:   y = L^-1 P b,  y := D^-1 y,  x = Q U^-1 y;
//   J' x = c:  y = U'^-1 Q' c,  y := D^-1 y,  x = P' L'^-1 y.
// Both are taken with the equilibration R J C (the inverse of the scaled
// matrix is C^-1 J^-1 R^-1). Step-ordered values go through `permuted`.
class FactorSolver {
 public:
  FactorSolver(const BlockRec& block, LinearWorkspace& w)
      : w_(w), first_(block.RowStart), last_(block.RowStop) {}

  // out (by column) := (R J C)^-1 in (by row).
  void ScaledInverse(const std::vector<Real>& in, std::vector<Real>& out) {
    std::vector<Real>& y = w_.permuted;
    for (std::int32_t k = first_; k <= last_; ++k) {
      const std::int32_t r = w_.pivot_row[k];
      y[k] = in[r] / w_.row_scale[r];
    }
    for (std::int32_t k = first_; k <= last_; ++k)
      ForEachOfRow(k, [&](std::int32_t m, Real value) {
        if (m < k) y[k] -= value * y[m];
      });
    for (std::int32_t k = first_; k <= last_; ++k) y[k] *= Diagonal(k);
    for (std::int32_t k = last_; k >= first_; --k)
      ForEachOfRow(k, [&](std::int32_t m, Real value) {
        if (m > k) y[k] -= value * y[m];
      });
    for (std::int32_t c = first_; c <= last_; ++c)
      out[c] = y[w_.col_step[c]] / w_.col_scale[c];
  }

  // out (by row) := (R J C)^-T in (by column).
  void ScaledInverseTransposed(const std::vector<Real>& in,
                               std::vector<Real>& out) {
    std::vector<Real>& y = w_.permuted;
    for (std::int32_t m = first_; m <= last_; ++m) {
      const std::int32_t c = w_.pivot_col[m];
      y[m] = in[c] / w_.col_scale[c];
    }
    for (std::int32_t k = first_; k <= last_; ++k)
      ForEachOfRow(k, [&](std::int32_t m, Real value) {
        if (m > k) y[m] -= value * y[k];
      });
    for (std::int32_t k = first_; k <= last_; ++k) y[k] *= Diagonal(k);
    for (std::int32_t k = last_; k >= first_; --k)
      ForEachOfRow(k, [&](std::int32_t m, Real value) {
        if (m < k) y[m] -= value * y[k];
      });
    for (std::int32_t r = first_; r <= last_; ++r)
      out[r] = y[w_.row_step[r]] / w_.row_scale[r];
  }

 private:
  // f(column step, value) for every entry of row step k.
  template <typename F>
  void ForEachOfRow(std::int32_t k, F f) const {
    for (std::int64_t e = w_.step_row_start[k]; e < w_.step_row_start[k + 1];
         ++e)
      f(w_.step_row_steps[e], w_.step_row_values[e]);
  }

  // 1 / p(k), stored on the diagonal.
  Real Diagonal(std::int32_t k) const {
    Real reciprocal = kNoValue;
    ForEachOfRow(k, [&](std::int32_t m, Real value) {
      if (m == k) reciprocal = value;
    });
    assert(reciprocal != kNoValue && "factorised row without its pivot");
    return reciprocal;
  }

  LinearWorkspace& w_;
  std::int32_t first_;
  std::int32_t last_;
};

}  // namespace

static Real NormOne(const std::vector<Real>& v, std::int32_t first,
                    std::int32_t last) {
  Real sum = 0.0L;
  for (std::int32_t i = first; i <= last; ++i) sum += std::fabs(v[i]);
  return sum;
}

// ||B||_1 of B = (R J C)^-1 by Hager's method with Higham's refinements
// (N. J. Higham, "FORTRAN codes for estimating the one-norm of a real or
// complex matrix", ACM TOMS 14 (1988) 381-396, doi:10.1145/50063.214386):
//   x = e / n; repeat: y = B x, xi = sign(y), z = B' xi; stop when
//   ||z||_inf <= z'x (from the second pass) or z picks the same j again;
//   else x = e_j with |z_j| = ||z||_inf; at most 5 passes. Then with
//   b_i = (-1)^(i+1) (1 + (i-1)/(n-1)) the estimate is the largest of the
//   ||y||_1 met and 2 ||B b||_1 / (3n). Each ||y||_1 is a lower bound.
static Real EstimateInverseNorm(const BlockRec& block, LinearWorkspace& w) {
  const std::int32_t first = block.RowStart;
  const std::int32_t last = block.RowStop;
  const Real n = static_cast<Real>(last - first + 1);
  FactorSolver solver(block, w);
  std::vector<Real>& x = w.estimate_rows;  // x, then z
  std::vector<Real>& y = w.estimate_cols;  // y, then xi
  std::fill(x.begin() + first, x.begin() + last + 1, 1.0L / n);
  Real estimate = 0.0L;
  std::int32_t j = 0;
  for (int pass = 1; pass <= kMaxEstimatePasses; ++pass) {
    solver.ScaledInverse(x, y);
    estimate = std::max(estimate, NormOne(y, first, last));
    for (std::int32_t c = first; c <= last; ++c)
      y[c] = y[c] >= 0.0L ? 1.0L : -1.0L;
    solver.ScaledInverseTransposed(y, x);
    const Real z_x =
        j == 0
            ? std::accumulate(x.begin() + first, x.begin() + last + 1, 0.0L) / n
            : x[j];
    std::int32_t next = first;
    for (std::int32_t i = first; i <= last; ++i)
      if (std::fabs(x[i]) > std::fabs(x[next])) next = i;
    if (pass > 1 && (std::fabs(x[next]) <= z_x || next == j)) break;
    j = next;
    std::fill(x.begin() + first, x.begin() + last + 1, 0.0L);
    x[j] = 1.0L;
  }
  for (std::int32_t i = first; i <= last; ++i) {
    const Real sign = (i - first) % 2 == 0 ? 1.0L : -1.0L;
    x[i] = sign * (1.0L + static_cast<Real>(i - first) / (n - 1.0L));
  }
  solver.ScaledInverse(x, y);
  return std::max(estimate, 2.0L * NormOne(y, first, last) / (3.0L * n));
}

Real EstimateConditionNumber(SolveContext& ctx, const BlockRec& block) {
  const FactorResult& f = ctx.factor;
  if (!f.factors_kept || f.block_no != ctx.block_no) return kNoValue;
  // Equilibrated, a 1 x 1 Jacobian is [1].
  if (block.RowStop == block.RowStart) return 1.0L;
  return f.scaled_norm * EstimateInverseNorm(block, ctx.work);
}

}  // namespace kyv

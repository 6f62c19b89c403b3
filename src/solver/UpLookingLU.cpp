// UpLookingLU.cpp - up-looking sparse LU in a fixed order, the row form of
// Gilbert and Peierls' left-looking elimination (J. R. Gilbert and
// T. Peierls, "Sparse partial pivoting in time proportional to arithmetic
// operations", SIAM J. Sci. Stat. Comput. 9 (1988) 862; T. A. Davis,
// "Direct Methods for Sparse Linear Systems", SIAM 2006, ch. 6). Row r of
// step k solves
//   x' := a(r,:) - sum_{m<k} l(k,m) p(m) w(m,:),
// with w(m,:) the unit U row of step m (u(m,:) / p(m)), taking the steps m
// whose pivot columns x reaches in the graph of the earlier U rows, in
// topological order (a depth-first search). x at the pivoted columns gives
// l(k,m) p(m); its open part holds the pivot candidates and w(k,:). Each
// row is read, reduced and stored once: no row is scattered again as later
// pivots update it, as a right-looking elimination must. The arithmetic
// is in double (the solve refines its step in Real); a Jacobian entry or
// a pivot that double cannot hold hands the block to the elimination in
// Real.
#include "solver/UpLookingLU.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/SolveContext.h"
#include "solver/SparseLU.h"
#include "solver/SparseMatrix.h"

namespace kyv {

// A value double holds with its full precision: 0, or finite and normal.
static bool FitsDouble(Real value) {
  const Real magnitude = std::fabs(value);
  return magnitude == 0.0L ||
         (magnitude >= std::numeric_limits<double>::min() &&
          magnitude <= std::numeric_limits<double>::max());
}

namespace {

class UpLookingFactorizer {
 public:
  UpLookingFactorizer(SolveContext& ctx, BlockRec& block,
                      const PivotOrder& order)
      : ctx_(ctx),
        block_(block),
        order_(order),
        w_(ctx.work.up_looking),
        first_(block.RowStart),
        n_(block.RowStop - block.RowStart + 1),
        x_(w_.x) {}

  UpLookingOutcome Run() {
    Globals& g = G();
    try {
      w_.col_mark.assign(static_cast<std::size_t>(n_), -1);
      x_.assign(static_cast<std::size_t>(n_), 0.0);
      const RefactorResult refactored = Refactor();
      if (refactored == RefactorResult::kStopped)
        return UpLookingOutcome::kFailed;
      if (refactored == RefactorResult::kPatternLost) {
        Prepare();
        for (std::int32_t k = 0; k < n_; ++k) {
          g.services->ProcessPendingEvents();
          if (HasError(g)) return UpLookingOutcome::kFailed;
          if (Step(k)) continue;
          w_.pattern_block = nullptr;
          return UpLookingOutcome::kNoPivot;
        }
      }
      w_.pattern_block = &block_;
      w_.pattern_first = first_;
      w_.pattern_rows = n_;
      StoreFactors();
    } catch (const std::bad_alloc&) {
      w_.pattern_block = nullptr;
      ReportOutOfMemory();
      return UpLookingOutcome::kFailed;
    }
    RecordPivots();
    return UpLookingOutcome::kFactored;
  }

 private:
  enum class RefactorResult { kDone, kPatternLost, kStopped };

  // The factorisation in the pivots and the pattern of the last one of
  // the block, without a search: each row is reduced by the steps its L
  // part held then, in the order found then. kPatternLost when there was
  // none, when an entry falls outside the pattern (a derivative that was
  // 0 no longer is) or when a pivot fails the threshold test; the arrays
  // must then be built anew.
  RefactorResult Refactor() {
    if (w_.pattern_block != &block_ || w_.pattern_first != first_ ||
        w_.pattern_rows != n_)
      return RefactorResult::kPatternLost;
    w_.pattern_block = nullptr;
    closure_holds_ = true;
    Globals& g = G();
    for (std::int32_t k = 0; k < n_; ++k) {
      g.services->ProcessPendingEvents();
      if (HasError(g)) return RefactorResult::kStopped;
      if (!RefactorStep(k)) return RefactorResult::kPatternLost;
    }
    w_.pattern_closed = w_.pattern_closed || closure_holds_;
    return RefactorResult::kDone;
  }

  // Row step k in the kept pattern; false, with x cleared, when the
  // pattern or the pivot no longer serves.
  bool RefactorStep(std::int32_t k) {
    ++stamp_;
    w_.open.clear();
    MarkPattern(w_.pivot_col[k]);
    for (std::int64_t e = w_.l_start[k]; e < w_.l_start[k + 1]; ++e)
      MarkPattern(w_.pivot_col[w_.l_steps[e]]);
    for (std::int64_t e = w_.u_start[k]; e < w_.u_start[k + 1]; ++e)
      MarkPattern(w_.u_cols[e]);
    const bool kept = ReduceInPattern(k) && PivotInPattern(k);
    for (const std::int32_t j : w_.open) x_[j] = 0.0;
    return kept;
  }

  void MarkPattern(std::int32_t j) {
    w_.col_mark[j] = stamp_;
    w_.open.push_back(j);
  }

  // x := row rows[k] reduced by the kept L part; false when an entry or
  // an update falls outside the row's pattern, or an entry outside
  // double's range.
  bool ReduceInPattern(std::int32_t k) {
    for (auto* node = block_.RowHead[w_.rows[k]]; node; node = node->RowNext) {
      const std::int32_t j = node->Col - first_;
      if (j < 0 || j >= n_ || node->Value == 0.0L) continue;
      if (w_.col_mark[j] != stamp_ || !FitsDouble(node->Value)) return false;
      x_[j] = static_cast<double>(node->Value);
    }
    double* const x = x_.data();
    const std::int32_t* const col_mark = w_.col_mark.data();
    const std::int32_t* const u_cols = w_.u_cols.data();
    const double* const u_values = w_.u_values.data();
    for (std::int64_t e = w_.l_start[k]; e < w_.l_start[k + 1]; ++e) {
      const std::int32_t m = w_.l_steps[e];
      double& at_pivot = x[w_.pivot_col[m]];
      const double lp = at_pivot;
      at_pivot = 0.0;
      w_.l_values[e] = lp;
      const std::int64_t begin = w_.u_start[m];
      const std::int64_t end = w_.u_start[m + 1];
      if (w_.pattern_closed) {
        if (lp == 0.0) continue;
        for (std::int64_t u = begin; u < end; ++u)
          x[u_cols[u]] -= lp * u_values[u];
        continue;
      }
      if (lp == 0.0) {
        for (std::int64_t u = begin; u < end && closure_holds_; ++u)
          closure_holds_ = col_mark[u_cols[u]] == stamp_;
        continue;
      }
      for (std::int64_t u = begin; u < end; ++u) {
        const std::int32_t j = u_cols[u];
        if (col_mark[j] != stamp_) return false;
        x[j] -= lp * u_values[u];
      }
    }
    return true;
  }

  // The kept pivot under the threshold test and the tolerance; u(k,:) /
  // p(k) stored when it passes. A row grown past double's range fails.
  bool PivotInPattern(std::int32_t k) {
    const double p = x_[w_.pivot_col[k]];
    double largest = std::fabs(p);
    bool finite = std::isfinite(p);
    for (std::int64_t e = w_.u_start[k]; e < w_.u_start[k + 1]; ++e) {
      const double magnitude = std::fabs(x_[w_.u_cols[e]]);
      finite = finite && std::isfinite(magnitude);
      largest = std::max(largest, magnitude);
    }
    if (!finite || !(std::fabs(p) > kPivotTolerance &&
                     std::fabs(p) >= kPivotThreshold * largest))
      return false;
    const double reciprocal = 1.0 / p;
    w_.pivot[k] = p;
    for (std::int64_t e = w_.u_start[k]; e < w_.u_start[k + 1]; ++e)
      w_.u_values[e] = x_[w_.u_cols[e]] * reciprocal;
    return true;
  }

  // Column j of the block is j - first_ here.
  void Prepare() {
    const auto n = static_cast<std::size_t>(n_);
    w_.pattern_block = nullptr;
    w_.pattern_closed = false;
    w_.rows.assign(order_.rows.begin(), order_.rows.end());
    w_.step_of_col.assign(n, -1);
    w_.preferred.resize(n);
    w_.step_preferring.resize(n);
    for (std::int32_t k = 0; k < n_; ++k) {
      w_.preferred[k] = order_.columns[k] - first_;
      w_.step_preferring[w_.preferred[k]] = k;
    }
    w_.pivot_col.resize(n);
    w_.pivot.resize(n);
    w_.visited.assign(n, -1);
    w_.reach.resize(n);
    w_.stack.resize(n);
    w_.next_edge.resize(n);
    w_.u_start.assign(1, 0);
    w_.l_start.assign(1, 0);
    w_.u_cols.clear();
    w_.u_values.clear();
    w_.l_steps.clear();
    w_.l_values.clear();
  }

  // Row order.rows[k], reduced and pivoted; false when it has no entry
  // that may be its pivot, or double cannot hold an entry or the row.
  bool Step(std::int32_t k) {
    if (!LoadRow(w_.rows[k])) {
      for (const std::int32_t j : w_.row_cols) x_[j] = 0.0;
      return false;
    }
    const std::int32_t top = Reach(k);
    Reduce(top);
    const std::int32_t c = ChoosePivot(k);
    if (c < 0) {
      for (const std::int32_t j : w_.open) x_[j] = 0.0;
      for (const std::int32_t j : w_.row_cols) x_[j] = 0.0;
      return false;
    }
    StoreRow(k, c);
    return true;
  }

  // The row's entries that are not 0 into x; its open columns join open.
  // False at an entry that double cannot hold.
  bool LoadRow(std::int32_t r) {
    w_.row_cols.clear();
    w_.open.clear();
    ++stamp_;
    for (auto* node = block_.RowHead[r]; node; node = node->RowNext) {
      const std::int32_t j = node->Col - first_;
      if (j < 0 || j >= n_ || node->Value == 0.0L) continue;
      if (!FitsDouble(node->Value)) return false;
      x_[j] = static_cast<double>(node->Value);
      w_.row_cols.push_back(j);
      if (w_.step_of_col[j] < 0) Open(j);
    }
    return true;
  }

  void Open(std::int32_t j) {
    if (w_.col_mark[j] == stamp_) return;
    w_.col_mark[j] = stamp_;
    w_.open.push_back(j);
  }

  // The steps whose pivot columns the row reaches through the U rows,
  // into reach[top..n) in topological order: a step before every step
  // its U row leads to.
  std::int32_t Reach(std::int32_t k) {
    std::int32_t top = n_;
    for (const std::int32_t j : w_.row_cols) {
      const std::int32_t seed = w_.step_of_col[j];
      if (seed < 0 || w_.visited[seed] == k) continue;
      top = Search(seed, k, top);
    }
    return top;
  }

  // Depth-first from `seed` without recursion; each step is placed below
  // `top` once every step it leads to is placed.
  std::int32_t Search(std::int32_t seed, std::int32_t k, std::int32_t top) {
    std::int32_t depth = 0;
    w_.stack[0] = seed;
    w_.visited[seed] = k;
    w_.next_edge[seed] = w_.u_start[seed];
    while (depth >= 0) {
      const std::int32_t m = w_.stack[depth];
      const std::int32_t s = NextUnvisited(m, k);
      if (s >= 0) {
        w_.visited[s] = k;
        w_.next_edge[s] = w_.u_start[s];
        w_.stack[++depth] = s;
        continue;
      }
      --depth;
      w_.reach[--top] = m;
    }
    return top;
  }

  // The next step that U row m leads to and row k has not visited; -1
  // when none is left.
  std::int32_t NextUnvisited(std::int32_t m, std::int32_t k) {
    // Locals, as the cursor's store would otherwise reload the bound.
    const std::int64_t end = w_.u_start[m + 1];
    const std::int32_t* const u_cols = w_.u_cols.data();
    const std::int32_t* const step_of_col = w_.step_of_col.data();
    const std::int32_t* const visited = w_.visited.data();
    for (std::int64_t e = w_.next_edge[m]; e < end; ++e) {
      const std::int32_t s = step_of_col[u_cols[e]];
      if (s >= 0 && visited[s] != k) {
        w_.next_edge[m] = e;
        return s;
      }
    }
    w_.next_edge[m] = end;
    return -1;
  }

  // x -= (x at the pivot column of m) * u(m,:) / p(m) for the reached
  // steps in order; the L entries (m, l(k,m) p(m)) are kept as they come.
  void Reduce(std::int32_t top) {
    // Raw pointers: none of these arrays changes size here, and the
    // appends of Open and of the L entries would otherwise make the loop
    // reload them at every update.
    double* const x = x_.data();
    const std::int32_t* const reach = w_.reach.data();
    const std::int32_t* const pivot_col = w_.pivot_col.data();
    const std::int32_t* const step_of_col = w_.step_of_col.data();
    const std::int64_t* const u_start = w_.u_start.data();
    const std::int32_t* const u_cols = w_.u_cols.data();
    const double* const u_values = w_.u_values.data();
    for (std::int32_t t = top; t < n_; ++t) {
      const std::int32_t m = reach[t];
      double& at_pivot = x[pivot_col[m]];
      const double lp = at_pivot;
      at_pivot = 0.0;
      if (lp == 0.0) continue;
      w_.l_steps.push_back(m);
      w_.l_values.push_back(lp);
      const std::int64_t end = u_start[m + 1];
      for (std::int64_t e = u_start[m]; e < end; ++e) {
        const std::int32_t j = u_cols[e];
        x[j] -= lp * u_values[e];
        if (step_of_col[j] < 0) Open(j);
      }
    }
  }

  // The preferred column when it passes the threshold test (a tenth of
  // the row's largest open entry) and the tolerance, else the largest
  // open entry when that passes the tolerance; -1 when neither, or when
  // the row grew past double's range.
  std::int32_t ChoosePivot(std::int32_t k) {
    double largest = 0.0;
    std::int32_t largest_col = -1;
    bool finite = true;
    for (const std::int32_t j : w_.open) {
      const double magnitude = std::fabs(x_[j]);
      finite = finite && std::isfinite(magnitude);
      if (magnitude <= largest) continue;
      largest = magnitude;
      largest_col = j;
    }
    if (!finite || largest <= kPivotTolerance) return -1;
    const std::int32_t c = w_.preferred[k];
    const double magnitude = std::fabs(x_[c]);
    if (magnitude > kPivotTolerance && magnitude >= kPivotThreshold * largest)
      return c;
    // The step that preferred the chosen column prefers the one passed over.
    const std::int32_t later = w_.step_preferring[largest_col];
    w_.preferred[later] = c;
    w_.step_preferring[c] = later;
    return largest_col;
  }

  // Pivot c for step k; u(k,:) / p(k) from the open part, x cleared.
  void StoreRow(std::int32_t k, std::int32_t c) {
    const double p = x_[c];
    const double reciprocal = 1.0 / p;
    w_.pivot[k] = p;
    w_.pivot_col[k] = c;
    w_.step_of_col[c] = k;
    for (const std::int32_t j : w_.open) {
      double& value = x_[j];
      if (j != c && value != 0.0) {
        w_.u_cols.push_back(j);
        w_.u_values.push_back(value * reciprocal);
      }
      value = 0.0;
    }
    w_.u_start.push_back(static_cast<std::int64_t>(w_.u_cols.size()));
    w_.l_start.push_back(static_cast<std::int64_t>(w_.l_steps.size()));
  }

  // The factors into the step rows; the nodes keep the Jacobian and get
  // no fill-in, as the solve reads only the step rows.
  void StoreFactors() {
    LinearWorkspace& lw = ctx_.work;
    lw.step_row_start.assign(static_cast<std::size_t>(first_ + n_) + 1, 0);
    lw.step_row_steps.clear();
    lw.step_row_values.clear();
    const std::size_t entries = w_.l_steps.size() + w_.u_cols.size() + n_;
    lw.step_row_steps.reserve(entries);
    lw.step_row_values.reserve(entries);
    for (std::int32_t k = 0; k < n_; ++k) {
      lw.step_row_start[k + first_] =
          static_cast<std::int64_t>(lw.step_row_steps.size());
      Push(w_.pivot_col[k], 1.0L / static_cast<Real>(w_.pivot[k]));
      for (std::int64_t e = w_.l_start[k]; e < w_.l_start[k + 1]; ++e) {
        const std::int32_t m = w_.l_steps[e];
        Push(w_.pivot_col[m], w_.l_values[e] / w_.pivot[m]);
      }
      for (std::int64_t e = w_.u_start[k]; e < w_.u_start[k + 1]; ++e)
        Push(w_.u_cols[e], w_.u_values[e]);
    }
    lw.step_row_start[first_ + n_] =
        static_cast<std::int64_t>(lw.step_row_steps.size());
  }

  // Column j's factor entry of the row being stored; a 0 that a
  // refactorisation left in the pattern is left out, as an elimination
  // makes no entry for it.
  void Push(std::int32_t j, Real value) {
    if (value == 0.0L) return;
    ctx_.work.step_row_steps.push_back(w_.step_of_col[j] + first_);
    ctx_.work.step_row_values.push_back(value);
  }

  void RecordPivots() {
    LinearWorkspace& lw = ctx_.work;
    Real largest = 0.0L;
    Real smallest = kNoValue;
    for (std::int32_t k = 0; k < n_; ++k) {
      const std::int32_t step = k + first_;
      const std::int32_t r = w_.rows[k];
      const std::int32_t c = w_.pivot_col[k] + first_;
      lw.pivot_row[step] = r;
      lw.pivot_col[step] = c;
      lw.row_step[r] = step;
      lw.col_step[c] = step;
      const Real magnitude = std::fabs(static_cast<Real>(w_.pivot[k]));
      largest = std::max(largest, magnitude);
      smallest = std::min(smallest, magnitude);
    }
    ctx_.factor.condition_estimate =
        smallest == 0.0L ? kNoValue : largest / smallest;
    ctx_.factor.last_pivot = std::fabs(w_.pivot[n_ - 1]);
    ctx_.factor.block_no = ctx_.block_no;
  }

  SolveContext& ctx_;
  BlockRec& block_;
  const PivotOrder& order_;
  UpLookingWorkspace& w_;
  std::int32_t first_;
  std::int32_t n_;
  std::vector<double>& x_;  // the row being reduced, by block column
  std::int32_t stamp_ = 0;  // marks of col_mark made for the current row
  // No update of this refactorisation, made or skipped for a 0 in L, left
  // its row's pattern.
  bool closure_holds_ = true;
};

}  // namespace

UpLookingOutcome FactorUpLooking(SolveContext& ctx, BlockRec& block,
                                 const PivotOrder& order) {
  UpLookingFactorizer factorizer(ctx, block, order);
  return factorizer.Run();
}

}  // namespace kyv

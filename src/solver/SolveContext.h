// SolveContext.h - the state of one solve that a nested solve (a
// subprogram evaluated inside a Jacobian) must not share: the evaluator
// hook, the right-hand side, the zero threshold, the block being solved,
// the step-halving count, the factorisation's workspace and results, and
// the counters.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Real.h"
#include "solver/EquationGradient.h"
#include "solver/UpLookingLU.h"

namespace kyv {

struct BlockRec;
struct EquationRec;
struct SparseMatrixRecordType;

// Evaluates one equation at the current variable values: returns its
// residual (left minus right), sets the equation's LHS and RelRes, and may
// set the error number. The evaluator supplies it; tests pass their own.
using EquationEvaluator = std::function<Real(EquationRec& eqn)>;

// Zero threshold at the start of every solve, and as raised by the first
// and second restart after a singular Jacobian; it decides which values
// the Jacobian treats as zero.
inline constexpr Real kInitialZeroThreshold = 1e-99L;
inline constexpr Real kFirstRestartZeroThreshold = 1e-16L;
inline constexpr Real kSecondRestartZeroThreshold = 1e-6L;

// Seed of the solver's own random stream (random restarts and random
// starting points), so that a solve is repeatable and never moves the
// stream of the RANDOM function.
inline constexpr std::uint64_t kSolverRandomSeed = 20150914u;

// What the last factorisation left for the ill-conditioning messages.
struct FactorResult {
  // max |pivot| / min |pivot| over every pivot tried; kNoValue when the
  // smallest was 0.
  Real condition_estimate = 0.0L;
  Real last_pivot = 0.0L;     // |p| of the last pivot examined
  std::int32_t block_no = 0;  // block that was factorised
  // ||R J C||_1 of the factorised Jacobian J equilibrated by the scales
  // of LinearWorkspace (the largest magnitude of every row and column 1).
  Real scaled_norm = 0.0L;
  // The workspace's step rows (and the block's nodes) still hold the LU
  // factors of that Jacobian: the last linear solve succeeded.
  bool factors_kept = false;
};

// Work counts of one solve.
struct SolveCounters {
  std::int64_t evaluations = 0;     // equation evaluations
  std::int64_t jacobians = 0;       // Jacobians built
  std::int64_t factorizations = 0;  // LU factorisations started
  std::int64_t fill_in_nodes = 0;   // nodes added by elimination
  std::int64_t halvings = 0;        // step-halving passes
  std::int64_t restarts = 0;        // random restarts after error 19
};

// Work arrays of the factorisation and the triangular solves, indexed by
// row, column or step (entry 0 unused); sized once per solve.
struct LinearWorkspace {
  std::vector<Real> dense;                // scatter/gather row by column
  std::vector<Real> permuted;             // right-hand side in other order
  std::vector<std::int32_t> row_step;     // step at which a row was pivoted
  std::vector<std::int32_t> col_step;     // step at which a column was
  std::vector<std::int32_t> pivot_row;    // row pivoted at each step
  std::vector<std::int32_t> pivot_col;    // column pivoted at each step
  std::vector<std::int32_t> bucket_head;  // first row of each entry count
  std::vector<std::int32_t> bucket_prev;  // neighbours of a row in its bucket
  std::vector<std::int32_t> bucket_next;
  std::vector<std::int32_t> row_count;   // bucket of a row
  std::vector<std::int32_t> open_count;  // entries in unpivoted columns
  std::vector<bool> in_bucket;           // the row sits in a bucket
  std::vector<std::int32_t> col_count;   // nodes in each column list
  // The pivot row's entries in unpivoted columns during one elimination.
  std::vector<std::int32_t> pivot_row_cols;
  std::vector<Real> pivot_row_values;
  std::vector<Real> diagonal;  // 1 / p(k) of step k, while substituting
  // The first node of each row not known to be pivoted, while factorising.
  std::vector<SparseMatrixRecordType*> open_start;
  std::vector<SparseMatrixRecordType*> scratch;   // list heads to permute
  // Equilibration of the last Jacobian J: row i scaled by row_scale[i],
  // then column j by col_scale[j] (R J C).
  std::vector<Real> row_scale;
  std::vector<Real> col_scale;
  // Vectors of the condition estimate, by row and by column.
  std::vector<Real> estimate_rows;
  std::vector<Real> estimate_cols;
  // The factors by step, as the substitutions read them: the entries
  // (column step m, value) of row step k from step_row_start[k] to
  // step_row_start[k + 1]: l(k,m) for m < k, 1 / p(k) for m = k and
  // u(k,m) / p(k) for m > k.
  std::vector<std::int64_t> step_row_start;
  std::vector<std::int32_t> step_row_steps;
  std::vector<Real> step_row_values;
  // True while the step rows hold factors made in double (UpLookingLU.h):
  // the solve then refines its step in Real against the Jacobian kept
  // here by row, the entries (column, value) of row i from
  // jacobian_start[i - RowStart] to jacobian_start[i - RowStart + 1].
  bool refine = false;
  bool fill_in_present = false;  // the block's lists hold fill-in nodes
  std::vector<std::int64_t> jacobian_start;
  std::vector<std::int32_t> jacobian_cols;
  std::vector<Real> jacobian_values;
  std::vector<Real> refine_rhs;       // right-hand side b, by row
  std::vector<Real> refine_residual;  // b - J x by row, then its solve
  UpLookingWorkspace up_looking;
};

struct SolveContext {
  EquationEvaluator evaluate;
  // Residuals by row before the linear solve, the step by column after it,
  // the applied changes while halving; entries 1..NVarRefNo.
  std::vector<Real> rhs;
  Real zero_threshold = kInitialZeroThreshold;
  std::int32_t block_no = 0;        // block being solved
  std::int32_t halvings = 0;        // halving passes after the last step
  bool limit_hit = false;           // a step was clipped at a variable limit
  // Variables the last full Newton step clipped at a limit, with the value
  // the clip gave them.
  std::vector<std::pair<std::int32_t, Real>> held_at_limit;
  Real value_before_change = 0.0L;  // value before the latest change
  std::uint32_t start_tick = 0;     // [ms] tick at which the solve began
  FactorResult factor;
  SolveCounters counters;
  LinearWorkspace work;
  // The block's values packed for the Jacobian row of a dense equation;
  // kept so that later Jacobians reuse its room.
  std::vector<Real> packed_values;
  // Room for a dense row's gradient (EquationGradient), kept likewise.
  GradientWork gradient;
  // How each row of the block being solved takes its Jacobian entries
  // (BlockJacobian.cpp), found at its first Jacobian: rows keep their
  // equations' nodes, and equations their code, while the structure lives.
  struct JacobianRowKinds {
    std::vector<std::uint8_t> by_row;  // rows first..last
    const BlockRec* block = nullptr;
    std::uint64_t generation = 0;  // of the block's node arena
    std::int32_t first = 0;
    std::int32_t last = -1;
    bool valid = false;
  } row_kinds;
  std::mt19937_64 random{kSolverRandomSeed};
  // The last block of the partition solved; those after it keep their
  // values (the Debug window's solve through a block). No limit when < 0.
  std::int32_t last_block = -1;
};

// The blocks of `block`'s partition that a solve with `ctx` reaches.
std::int32_t BlocksSolved(const SolveContext& ctx, const BlockRec& block);

// A uniform random number in [0, 1) from the context's stream.
Real UniformRandom(SolveContext& ctx);

// Block `block_no` as messages name it: the number, followed by " in " and
// the block's name when `block` is not the main program.
std::string BlockNumberText(const BlockRec& block, std::int32_t block_no);

// Error 322 for block `block_no` whose rows or columns lost their
// equation or variable; `block`'s LastEqnHndl is cleared.
void ReportBlockStructureError(BlockRec& block, std::int32_t block_no);

// Help context of the messages that point to the Residuals window, and
// the window's name in them.
inline constexpr std::int32_t kResidualsHelpContext = 362;
inline constexpr const char* kResidualsWindowName = "Residuals";

}  // namespace kyv

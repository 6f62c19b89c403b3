// ResidualSweep.h - the sweep over a block's equations that solves, on the
// spot, each equation with a single open variable (bracketed secant), and
// repeats until a pass solves nothing more; what is left goes to the block
// partition and the Newton solver.
#pragma once

#include <cstdint>

#include "solver/SolveContext.h"

namespace kyv {

struct EquationRec;

// InUse of a variable the sweep solved, and of one that keeps its
// equations out of the sweep.
inline constexpr std::int32_t kSolvedInUse = -1;
inline constexpr std::int32_t kKeepOutOfSweepInUse = -3;
// Retries from random starting points after errors 23 and 51.
inline constexpr int kRandomSweepRetries = 8;
// First secant trial point: x0 * 1.001, or VarChangeTol * 1e-4 when
// |x0| <= 1e-16 (0.999 x0 and -VarChangeTol * 1e-4 when that is blocked).
inline constexpr Real kTrialFactor = 1.001L;
inline constexpr Real kTrialFactorDown = 0.999L;
inline constexpr Real kTinyStart = 1e-16L;
inline constexpr Real kTrialChangeFraction = 1e-4L;
// A flat residual grows (then shrinks) the trial step by this factor, at
// most this many times each way.
inline constexpr Real kFlatStepFactor = 1000.0L;
inline constexpr int kMaxFlatSteps = 50;
// Secant steps that make |R| worse are halved at most until this count.
inline constexpr int kMaxSecantDamping = 20;
// The change test of the secant needs more than this many dampings.
inline constexpr int kChangeTestDampings = 3;
// A residual below ResidTol divided by this is negligible whatever its
// relative size (as in the residual check after solving).
inline constexpr Real kNegligibleResidualDivisor = 1000.0L;
// Random starting points lie in guess * [-5, 5).
inline constexpr Real kRandomStartSpread = 10.0L;

// Sweeps the equations of the current block until a pass solves nothing;
// MaxRes receives the largest RelRes of the equations solved. With
// `partition_first` every block's structure is built first (and freed at
// the end) and the guesses of each swept equation's variables are clipped
// first. A stop request becomes error 58. As every calculation starts
// here, the unconverged-solution flag is cleared first.
void UpdateResiduals(SolveContext& ctx, bool partition_first);

// UpdateResiduals with `partition_first`; when the sweep solved nothing and
// started no secant (so no variable left the blocks and no block number
// moved), the structure is kept instead of freed and true returned: it is
// what partitioning again would build.
bool UpdateResidualsKeepingPartition(SolveContext& ctx);

// Solves `eqn` for its one open variable, if it has exactly one and may be
// swept: the variable gets its value and InUse -1 and leaves the block's
// referenced variables; the equation is marked Skip with Block := --counter.
// `random` starts from a random point around the guess; an equation that
// cannot be evaluated there starts from the first trial point instead. A
// value is accepted on |RelRes| < ResidTol, on the change test (a step
// below VarChangeTol, relative to |x| where |x| < 1, after more than three
// halvings, where the residual passes the check after solving or a limit
// holds the variable), or when the residual is negligible (below
// ResidTol / 1000) with a change of sign less than VarChangeTol away. Errors
// 21, 851, 22, 310, 23 (help 389), 585 (in an optimisation), 317 to 319.
void SolveOneEquation(SolveContext& ctx, EquationRec& eqn,
                      std::int32_t& counter, bool& solved, bool random);

// The one open variable of `eqn` in the current block; 0 when it has
// none or more than one.
std::int32_t SoleOpenVariableOf(EquationRec& eqn);

}  // namespace kyv

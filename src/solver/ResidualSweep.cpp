// ResidualSweep.cpp - one-unknown solving by a bracketed secant iteration
// (regula falsi with bisection fallback, see SecantStep):
//   x2 = x1 - R1 (x1 - x0) / (R1 - R0),
// halving the step towards x0 while |R| does not fall.
#include "solver/ResidualSweep.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <queue>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/document/Bookkeeping.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/errors/StopPoll.h"
#include "core/math/SecantStep.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "solver/BlockPartition.h"
#include "solver/GuardedEvaluate.h"
#include "solver/TokenWalk.h"
#include "solver/VariableLimits.h"

namespace kyv {

inline constexpr std::int32_t kOneEquationHelpContext = 389;
// A value this close to a limit sits on it (clipping leaves a value 1e-100
// inside the limit it crossed).
static constexpr Real kValueOnLimit = 1e-99L;

namespace {

// What the operands of an equation say about sweeping it.
struct OperandCount {
  bool keep_out = false;       // a variable keeps the equation out
  bool any_variable = false;   // the code names a variable
  std::int32_t open = 0;       // open variables (runs of one counted once)
  std::int32_t variable = 0;   // the open variable counted last
  std::int32_t constant = -1;  // a named constant's list position
};

}  // namespace

static bool EquationCallsBlock(const EquationRec& eqn) {
  if (eqn.CallBlockNo > 0) return true;
  const auto& table = G().FuncProcTable;
  for (const FunctionRefRec* ref = eqn.FirstFuncRefHndl; ref; ref = ref->next) {
    const std::int32_t f = ref->theFuncNo;
    if (f < 1 || f >= static_cast<std::int32_t>(table.size())) continue;
    if (table[f] && table[f]->HasNegativeParVarNo) return true;
  }
  return false;
}

static OperandCount CountOpenVariables(EquationRec& eqn) {
  Globals& g = G();
  const BlockRec& block = *g.CurrentBlock;
  OperandCount count;
  WalkTokens(eqn, [&](std::int32_t token, std::int32_t word) {
    if (token == kTokTableRunNo) {
      eqn.UsesTableRunNo = true;
      g.UsesTableRun = true;
      return true;
    }
    if (token == kTokNamedConstant) count.constant = word;
    if (token != kTokVariable && token != kTokImagPart) return true;
    count.any_variable = true;
    if (word < 1 || word > block.NVars) return true;
    const VariableRec& var = *block.Variable[word - 1];
    if (var.InUse == kKeepOutOfSweepInUse) {
      count.keep_out = true;
      return false;
    }
    if (word != count.variable && var.InUse > 0) {
      ++count.open;
      count.variable = word;
    }
    return true;
  });
  return count;
}

// Errors of an equation with no open variable.
static void ReportNothingToSolve(const EquationRec& eqn,
                                 const OperandCount& count) {
  const auto& constants = G().ConstantList;
  if (count.any_variable) {
    SetError(kErrResetsVariable, CutText(eqn.PEqn, kMessageArgCapacity));
    return;
  }
  if (count.constant >= 0 &&
      count.constant < static_cast<std::int32_t>(constants.size())) {
    SetError(kErrConstantReset, constants[count.constant].Name);
    return;
  }
  SetError(kErrNoVariable);
}

static void ResidualSweepSetNoConvergence(const VariableRec& var) {
  SetError(kErrNoConvergenceOneEqn, var.Name);
  G().NextHelpContext = kOneEquationHelpContext;
}

namespace {

enum class SecantOutcome {
  Accepted,     // the value solves the equation
  NotAccepted,  // the iteration ended without a solution
  Immovable,    // the limits leave the variable no room to move
};

// The secant iteration on one variable of one equation.
class OneUnknownSolver {
 public:
  OneUnknownSolver(SolveContext& ctx, EquationRec& eqn, std::int32_t v)
      : ctx_(ctx),
        eqn_(eqn),
        v_(v),
        var_(*G().CurrentBlock->Variable[v - 1]),
        stop_(G().StopCriteria) {}

  // Starting value of the variable, clipped into its limits.
  void Start(bool random) {
    ClipGuessToBounds(v_, /*guess_as_value=*/true);
    Real x0 = var_.Guess;
    if (random)
      x0 = var_.Guess * (UniformRandom(ctx_) - 0.5L) * kRandomStartSpread;
    bool clipped = false;
    ClipValueToBounds(v_, x0, clipped);
    var_.Value = x0;
    s_.XOld = x0;
  }

  // Runs the iteration; the accepted value is Value().
  SecantOutcome Run() {
    Globals& g = G();
    s_.FOld = Evaluate(s_.XOld);
    if (!FirstTrialPoint()) return SecantOutcome::Immovable;
    if (HasError(g) && !g.UserStop) {
      // The equation fails at its guess (a pole, say): what came back is
      // no residual, and with the error pending the trial point would not
      // be evaluated either. Start from the trial point instead.
      ClearError(g);
      s_.XOld = s_.X;
      s_.FOld = Evaluate(s_.XOld);
      if (!FirstTrialPoint()) return SecantOutcome::Immovable;
    }
    s_.F = Evaluate(s_.X);
    StepOffFlatZero();
    if (HasError(g)) ClearError(g);
    WidenFlatStep();
    return Iterate() ? SecantOutcome::Accepted : SecantOutcome::NotAccepted;
  }

  Real Value() const { return s_.X; }
  Real Residual() const { return s_.F; }

 private:
  Real Evaluate(Real x) {
    var_.Value = x;
    return GuardedEvaluate(ctx_, eqn_);
  }

  // x1 := x0 * 1.001 (or a small step from 0) inside the limits; false when
  // neither direction can move.
  bool FirstTrialPoint() {
    const Real x0 = s_.XOld;
    Real x1 = std::fabs(x0) <= kTinyStart
                  ? stop_.VarChangeTol * kTrialChangeFraction
                  : kTrialFactor * x0;
    bool clipped = false;
    ClipValueToBounds(v_, x1, clipped);
    if (clipped && x1 == x0) {
      x1 = x0 == 0.0L ? -stop_.VarChangeTol * kTrialChangeFraction
                      : kTrialFactorDown * x0;
      ClipValueToBounds(v_, x1, clipped);
      if (clipped) {
        if (SeeksMinMax()) SetError(kErrLimitsEqual, var_.Name);
        return false;
      }
    }
    s_.X = x1;
    first_trial_ = x1;
    return true;
  }

  // A residual that did not move: try x1 := -R1 / 2 when that lies inside
  // the limits.
  void StepOffFlatZero() {
    if (s_.F != s_.FOld) return;
    Real x1 = -s_.F / 2.0L;
    bool clipped = false;
    ClipValueToBounds(v_, x1, clipped);
    if (clipped) return;
    s_.X = x1;
    s_.F = Evaluate(x1);
  }

  // While R1 = R0: larger steps by 1000, then smaller ones from the first
  // trial point.
  void WidenFlatStep() {
    for (int n = 0; n < kMaxFlatSteps && s_.F == s_.FOld; ++n)
      MoveTrial(s_.X * kFlatStepFactor);
    if (s_.F != s_.FOld) return;
    s_.X = first_trial_;
    for (int n = 0; n < kMaxFlatSteps && s_.F == s_.FOld; ++n)
      MoveTrial(s_.X / kFlatStepFactor);
  }

  void MoveTrial(Real x) {
    bool clipped = false;
    ClipValueToBounds(v_, x, clipped);
    s_.X = x;
    s_.F = Evaluate(x);
  }

  bool Iterate() {
    Globals& g = G();
    bool accepted = false;
    // The limits stand for the bracket until points of both signs exist.
    s_.XPos = var_.Upper;
    s_.XNeg = var_.Lower;
    for (std::int32_t k = 1;; ++k) {
      if (HasError(g)) {
        eqn_.Res = kNoValue;
        eqn_.RelRes = kNoValue;
        return false;
      }
      SecantStep(k, s_);
      bool clipped = false;
      ClipValueToBounds(v_, s_.X, clipped);
      s_.F = Evaluate(s_.X);
      if (HasError(g)) return false;
      if (std::fabs(s_.XOld) > kNoValue || std::fabs(s_.X) > kNoValue) {
        ResidualSweepSetNoConvergence(var_);
        return false;
      }
      const int dampings = Damp();
      accepted = k > 1 && !HasError(g) &&
                 ((StepBelowChangeTol() && dampings > kChangeTestDampings &&
                   StallIsAnAnswer()) ||
                  std::fabs(eqn_.RelRes) < stop_.ResidTol || RootPinned());
      if (accepted || k > stop_.Iterations || HasError(g) || g.UserStop)
        return accepted;
    }
  }

  // |x1 - x0| < VarChangeTol * min(|x1|, 1): absolute where |x1| >= 1 and
  // relative below, so that a root near 1e-4 is not taken from a step that
  // is small only against 1; at x1 = 0 the residual tests decide.
  bool StepBelowChangeTol() const {
    const Real scale = std::min(std::fabs(s_.X), 1.0L);
    return std::fabs(s_.X - s_.XOld) < stop_.VarChangeTol * scale;
  }

  // A stalled secant has found the root as closely as it can when the
  // check after solving passes the residual (|RelRes| <= ResidTol or
  // |R| <= ResidTol / 1000), or it is held at a limit, which that check
  // then names; elsewhere it has found no root.
  bool StallIsAnAnswer() const {
    const Real tol = stop_.ResidTol;
    if (std::fabs(eqn_.RelRes) <= tol ||
        std::fabs(s_.F) <= tol / kNegligibleResidualDivisor)
      return true;
    return s_.X - kValueOnLimit <= var_.Lower ||
           s_.X + kValueOnLimit >= var_.Upper;
  }

  // The residual changes sign between the point just evaluated and the
  // latest point of the other sign, less than VarChangeTol apart, and is
  // negligible there: the root is found as closely as the numbers allow,
  // even where the relative residual cannot fall below ResidTol because
  // its scale vanishes at the root (x^2 in x^2 - 1e8*x + 1 = 0).
  bool RootPinned() const {
    Real other = 0.0L;
    if (s_.F < 0.0L && s_.FPos > 0.0L) {
      other = s_.XPos;
    } else if (s_.F > 0.0L && s_.FNeg < 0.0L) {
      other = s_.XNeg;
    } else {
      return false;
    }
    return std::fabs(s_.X - other) < stop_.VarChangeTol &&
           std::fabs(s_.F) <= stop_.ResidTol / kNegligibleResidualDivisor;
  }

  // Halves the step towards x0 while |R| did not fall; the count of
  // dampings, starting at 1.
  int Damp() {
    int d = 1;
    while (std::fabs(s_.FOld) <= std::fabs(s_.F) && d < kMaxSecantDamping &&
           std::fabs(s_.F) > stop_.ResidTol && !G().UserStop) {
      s_.X = s_.XOld + (s_.X - s_.XOld) / 2.0L;
      s_.F = Evaluate(s_.X);
      ++d;
      CheckUserAbort();
    }
    return d;
  }

  SolveContext& ctx_;
  EquationRec& eqn_;
  std::int32_t v_;
  VariableRec& var_;
  const StopCriteriaRec& stop_;
  SecantState s_;
  Real first_trial_ = 0.0L;
};

}  // namespace

static void MarkEquationSolved(EquationRec& eqn, std::int32_t v, Real x, Real r,
                               bool& solved) {
  Globals& g = G();
  BlockRec& block = *g.CurrentBlock;
  VariableRec& var = *block.Variable[v - 1];
  var.Value = x;
  RemoveVarRefNo(v);
  var.InUse = kSolvedInUse;
  solved = true;
  eqn.Res = r;
  --block.NEqns;
  eqn.Skip = true;
  const StopCriteriaRec& stop = g.StopCriteria;
  if (!eqn.DoWarning || std::fabs(x) >= stop.VarChangeTol * 0.01L ||
      std::fabs(eqn.RelRes) <= stop.ResidTol)
    return;
  const DecForm form{DecStyle::Auto, g.AutoSigDigits};
  AddWarning(MessageWithArgs(kMsgSmallChange,
                             var.Name + "=" + FormatValue(form, x),
                             FormatValue(form, stop.VarChangeTol)));
}

void SolveOneEquation(SolveContext& ctx, EquationRec& eqn,
                      std::int32_t& counter, bool& solved, bool random) {
  Globals& g = G();
  BlockRec& block = *g.CurrentBlock;
  solved = false;
  if (eqn.FirstIntegral) return;
  block.LastEqnHndl = &eqn;
  if (EquationCallsBlock(eqn) || !eqn.OneUnknown) return;
  const OperandCount count = CountOpenVariables(eqn);
  if (count.keep_out || count.open > 1) return;
  if (count.open == 0) {
    ReportNothingToSolve(eqn, count);
    return;
  }
  const std::int32_t v = count.variable;
  VariableRec& var = *block.Variable[v - 1];
  if (var.InUse < 0) {
    SetError(kErrValueSetTwice, var.Name);
    return;
  }
  if (var.GuessVarNo >= 1 && !random && !var.isStringVar) return;
  OneUnknownSolver solver(ctx, eqn, v);
  solver.Start(random);
  --counter;
  eqn.Block = counter;
  var.DebugBlock = counter;
  const SecantOutcome outcome = solver.Run();
  if (outcome == SecantOutcome::Accepted) {
    MarkEquationSolved(eqn, v, solver.Value(), solver.Residual(), solved);
    return;
  }
  if (outcome == SecantOutcome::Immovable || HasError(g)) return;
  ResidualSweepSetNoConvergence(var);
  g.UnconvergedSolution = true;
  ++counter;
}

std::int32_t SoleOpenVariableOf(EquationRec& eqn) {
  const OperandCount count = CountOpenVariables(eqn);
  return count.keep_out || count.open != 1 ? 0 : count.variable;
}

// An equation the sweep may take.
static bool TakesPart(const EquationRec& eqn) {
  return !eqn.Skip && eqn.Block != kFixedEqnBlock && eqn.CallBlockNo == 0 &&
         !(G().PreliminaryEvaluation && eqn.CallsFunction);
}

// One equation of a pass, with its random retries; true when solved.
static bool SweepEquation(SolveContext& ctx, EquationRec& eqn,
                          std::int32_t& counter, bool partition_first) {
  Globals& g = G();
  BlockRec& block = *g.CurrentBlock;
  if (partition_first) ApplyEquationBounds(eqn);
  eqn.Res = kNoValue;
  if (g.TraceCount > 0) block.Block = 0;
  bool solved = false;
  SolveOneEquation(ctx, eqn, counter, solved, /*random=*/false);
  if (!IsError(g, kErrDiverged) && !IsError(g, kErrNoConvergenceOneEqn))
    return solved;
  for (int n = 0; n < kRandomSweepRetries && !solved && !g.UserStop; ++n) {
    ClearError(g);
    if (g.TraceCount > 0) block.Block = 0;
    SolveOneEquation(ctx, eqn, counter, solved, /*random=*/true);
    CheckUserAbort();
  }
  return solved;
}

namespace {

// Which equations name each variable and which distinct variables each
// equation names, by chain position: built with one walk of the code, so a
// visit of the sweep reads its open variables without walking it again.
struct VariableIndex {
  std::vector<std::vector<std::int32_t>> users;  // by variable number
  std::vector<std::int32_t> vars;  // each equation's run, in chain order
  std::vector<std::size_t> start;  // equation k's run begins at start[k]

  std::span<const std::int32_t> UsersOf(std::int32_t v) const {
    return users[static_cast<std::size_t>(v)];
  }
  std::span<const std::int32_t> VariablesOf(std::int32_t k) const {
    const auto at = static_cast<std::size_t>(k);
    return std::span(vars).subspan(start[at], start[at + 1] - start[at]);
  }
};

}  // namespace

static VariableIndex BuildVariableIndex(const BlockRec& block,
                                        const std::vector<EquationRec*>& eqns) {
  VariableIndex index;
  index.users.resize(static_cast<std::size_t>(std::max(block.NVars, 0)) + 1);
  index.start.assign(eqns.size() + 1, 0);
  for (std::size_t k = 0; k < eqns.size(); ++k) {
    const auto position = static_cast<std::int32_t>(k);
    ForEachVariableOperand(*eqns[k], [&](std::int32_t v) {
      if (v < 1 || v > block.NVars) return;
      auto& list = index.users[static_cast<std::size_t>(v)];
      if (!list.empty() && list.back() == position) return;
      list.push_back(position);
      index.vars.push_back(v);
    });
    index.start[k + 1] = index.vars.size();
  }
  return index;
}

// The open variable of an equation whose listed variables hold exactly
// one that is open (InUse > 0); 0 when none is open, -1 when several are.
static std::int32_t SoleOpenVariable(const BlockRec& block,
                                     std::span<const std::int32_t> vars) {
  std::int32_t sole = 0;
  for (const std::int32_t v : vars) {
    if (block.Variable[v - 1]->InUse <= 0) continue;
    if (sole != 0) return -1;
    sole = v;
  }
  return sole;
}

// The partition reads the values of main-program variables that a called
// subprogram shares; the clipping of guesses may set them after it.
static bool PartitionReadsValues(const BlockRec& block) {
  if (&block != G().MainBlock) return false;
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    if (e->CallBlockNo > 0) return true;
  return false;
}

// The sweep repeats passes over the chain until a pass solves nothing.
// Visiting an equation that still has two or more open variables, none of
// them solved since its last visit, changes nothing; so each pass visits,
// in chain order, only the equations that can act: those whose variables
// were solved since, and those with at most one open variable. The order
// of solving and every outcome are those of full passes, without their
// cost (a chain written backwards solves one equation per pass). True
// when the partition built first was kept: nothing it was made from has
// changed.
static bool Sweep(SolveContext& ctx, bool partition_first,
                  bool keep_partition) {
  Globals& g = G();
  BlockRec* block = g.CurrentBlock;
  bool partition_holds = false;
  if (partition_first) {
    PartitionBlocks(nullptr);
    g.CurrentBlock = block;
    partition_holds = keep_partition && !HasError(g) && !g.UserStop &&
                      !PartitionReadsValues(*block);
  }
  block->MaxRes = 0.0L;
  if (HasError(g)) ClearError(g);
  // Every calculation starts with this sweep.
  g.UnconvergedSolution = false;
  std::int32_t counter = 0;
  std::vector<EquationRec*> eqns;
  for (EquationRec* e = block->FirstEqnHndl; e; e = e->NextEqn) {
    eqns.push_back(e);
    if (e->Skip && e->Block != kFixedEqnBlock)
      counter = std::min(counter, e->Block);
  }
  const auto n = static_cast<std::int32_t>(eqns.size());
  const VariableIndex index = BuildVariableIndex(*block, eqns);
  // Pass in which each equation is due, -1 when none; a min-heap of
  // (pass, position) entries, stale ones skipped.
  std::vector<std::int32_t> due(static_cast<std::size_t>(n), 0);
  using Entry = std::pair<std::int32_t, std::int32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  for (std::int32_t k = 0; k < n; ++k) queue.emplace(0, k);
  auto schedule = [&](std::int32_t k, std::int32_t pass) {
    std::int32_t& d = due[static_cast<std::size_t>(k)];
    if (d != -1 && d <= pass) return;
    d = pass;
    queue.emplace(pass, k);
  };
  const std::int32_t first_counter = counter;
  bool solved_any = false;
  std::int32_t pass = 0;
  bool solved_in_pass = false;
  while (!queue.empty()) {
    const auto [p, k] = queue.top();
    queue.pop();
    std::int32_t& d = due[static_cast<std::size_t>(k)];
    if (d != p) continue;
    if (p > pass) {
      if (!solved_in_pass) break;
      pass = p;
      solved_in_pass = false;
    }
    d = -1;
    if (HasError(g) || g.UserStop) break;
    EquationRec& e = *eqns[static_cast<std::size_t>(k)];
    if (!TakesPart(e)) continue;
    const std::int32_t sole = SoleOpenVariable(*block, index.VariablesOf(k));
    const bool solved = SweepEquation(ctx, e, counter, partition_first);
    if (HasError(g) || g.UserStop) break;
    if (!solved) {
      if (sole >= 0) schedule(k, pass + 1);  // tried again each pass
      continue;
    }
    // Solving takes exactly the one open variable out of the block.
    assert(sole > 0 && "a swept equation had one open variable");
    solved_in_pass = true;
    solved_any = true;
    if (std::fabs(e.RelRes) > std::fabs(block->MaxRes))
      block->MaxRes = e.RelRes;
    for (const std::int32_t other : index.UsersOf(sole))
      if (other != k) schedule(other, other > k ? pass : pass + 1);
  }
  // A finished sweep leaves the last equation a full pass would have
  // visited.
  if (!HasError(g) && !g.UserStop) {
    for (auto it = eqns.rbegin(); it != eqns.rend(); ++it) {
      if (TakesPart(**it) && !(*it)->FirstIntegral) {
        block->LastEqnHndl = *it;
        break;
      }
    }
  }
  AbortIfStopped();
  // A secant started on an equation moves its block numbers even when it
  // solves nothing; every such start leaves the counter moved or an error.
  partition_holds = partition_holds && !solved_any &&
                    counter == first_counter && !HasError(g) && !g.UserStop;
  if (partition_first && !partition_holds) {
    FreeSparseMatrix(nullptr);
    g.CurrentBlock = block;
  }
  return partition_holds;
}

void UpdateResiduals(SolveContext& ctx, bool partition_first) {
  Sweep(ctx, partition_first, /*keep_partition=*/false);
}

bool UpdateResidualsKeepingPartition(SolveContext& ctx) {
  return Sweep(ctx, /*partition_first=*/true, /*keep_partition=*/true);
}

}  // namespace kyv

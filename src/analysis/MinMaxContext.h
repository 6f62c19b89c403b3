// MinMaxContext.h - one optimisation's objective evaluations: a trial
// point is set, solved and penalised when it fails, the best point is
// kept, the calls are counted against the limit and logged. What a trial
// solves is left to a subclass: the driver's solves the equations, tests
// and benchmarks plug in a function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "platform/Real.h"

namespace kyv {

class MinMaxLog;
struct MinMaxStateRec;

// The error of a spent call budget; never shown, the driver answers it.
inline constexpr int kErrCallLimit = 65;
// The same for the DIRECT setting, which ends there.
inline constexpr int kErrDirectCallLimit = 912;
// Help context of a trial that did not converge.
inline constexpr int kTrialNoConvergenceHelp = 46;
// The fixed seed of the methods' random numbers: the same document finds
// the same optimum.
inline constexpr std::uint64_t kMinMaxSeed = 20260101;

class MinMaxContext {
 public:
  MinMaxContext(MinMaxStateRec& state, std::size_t independents);
  virtual ~MinMaxContext() = default;
  MinMaxContext(const MinMaxContext&) = delete;
  MinMaxContext& operator=(const MinMaxContext&) = delete;

  // The problem, set before the search.
  std::vector<Real> lower;  // bounds of each independent variable
  std::vector<Real> upper;
  Real guess = 0.0L;        // start of the single variable
  Real tolerance = 1e-4L;   // RelTolerance
  Real sign = 1.0L;         // objective * sign is minimised
  std::int32_t method = 1;
  std::int32_t max_calls = 200;
  bool stop_if_error = false;
  std::int32_t table_run = 0;  // run of a min/max table, 0 none
  MinMaxLog* log = nullptr;    // null: no log

  // The state of the search.
  bool stop = false;          // user stop, or the call limit declined
  bool trial_failed = false;  // the last trial did not converge
  std::vector<Real> direction;  // of the current line search
  std::vector<Real> base;       // its base point
  std::mt19937_64 random{kMinMaxSeed};

  std::size_t Count() const { return lower.size(); }
  MinMaxStateRec& State() { return state_; }
  // MinMaxBest: the best value, in the method's sign.
  Real Best() const;
  // Resets the best value to the sentinel, the best point to `start`
  // clamped into the bounds.
  void ResetBest(std::span<const Real> start);

  // The quantity to minimise at the independent values `x` (clamped).
  Real EvaluatePoint(std::span<const Real> x);
  // The same for `x` already within the bounds, which it is not clamped
  // into again.
  Real EvaluateInside(std::span<const Real> x);
  // A solution at `x` (clamped) that counts as a call but is neither
  // logged, penalised, compared with the best nor held to the call limit:
  // the numeric gradient's.
  Real EvaluateUnrecorded(std::span<const Real> x);
  // The single variable at `x` without clamping.
  Real EvaluateSingle(Real x);
  // Along the current line (or the single variable) at `alpha`; polls the
  // stop request and turns a spent budget into 65 (912 for DIRECT).
  Real EvaluateLine(Real alpha);
  // The search must end: a positive error, the user's stop or ours.
  bool Halted() const;
  // LineStepConverged: the step `d` of the line search is small enough.
  bool LineStepConverged(Real d) const;
  // ClipLineStep: start + step, shortened to the first bound met along
  // the current line (only the first offending variable is corrected).
  Real ClipLineStep(Real step, Real start) const;
  // A uniform number in [0, 1) of the run's own generator.
  Real Random();
  // The next draw itself: Random() is it times 2^-64.
  std::uint64_t RandomBits() { return random(); }
  // AskDoubleCallLimit, after 65: Yes doubles max_calls (never past the
  // 32-bit range) and the method runs again; No sets the stop flag and the
  // state's CallLimitReached, clears the error and takes back the call
  // that went over the limit.
  void AskDoubleCallLimit();
  // Takes each bound from the variable that gives it, if any.
  void TakeBounds();
  // The end of every method of several variables: the model solved at the
  // best point once more, not counted as a call, with a pending error and
  // the stop request put aside meanwhile. False when that solution did not
  // converge.
  bool SolveAtBest();
  // While a search of several variables runs, fixed bounds are also kept
  // as doubles rounded inwards: a point between them is inside the box
  // without an 80-bit load of either bound. None are kept when the bounds
  // follow variables.
  void TakeInnerBounds();
  void DropInnerBounds();
  const std::vector<double>& InnerLower() const { return inner_lower_; }
  const std::vector<double>& InnerUpper() const { return inner_upper_; }

 protected:
  // Refreshes the bounds of independent i from the variables that give
  // them, if any.
  virtual void RefreshBounds(std::size_t i);
  // Gives independent i the value `x`.
  virtual void SetIndependent(std::size_t i, Real x) = 0;
  // Gives every independent its value at once; a function that takes the
  // point whole spares a call per variable.
  virtual void SetIndependents(std::span<const Real> x) {
    for (std::size_t i = 0; i < x.size(); ++i) SetIndependent(i, x[i]);
  }
  // Solves at the values set; a failure leaves its error number.
  virtual void SolveTrial() = 0;
  // The objective's value after the trial.
  virtual Real Objective() const = 0;
  // The last trial's residuals met the tolerance (|MaxRes| <= ResidTol).
  virtual bool ResidualsMet() const { return true; }
  // Whether the equations have anything to solve.
  virtual bool HasUnknowns() const { return true; }
  // The bounds are taken from variables whose values may change between
  // trials: they are read again before every trial.
  bool bounds_follow_variables = false;

 public:
  // Told when the conjugate-directions method restores the unit
  // directions at the start of `iteration`.
  virtual void DirectionsReset(int /*iteration*/) {}

 private:
  void SolveAtTrialPoint();
  void SetPoint(std::span<const Real> x);
  Real EvaluateSet(std::span<const Real> x);
  Real Penalised(Real r) const;
  void NoteTrial(Real r, std::span<const Real> x);

  MinMaxStateRec& state_;
  std::vector<Real> point_;  // the clamped point of the last trial
  std::vector<Real> line_point_;  // the point along the current line
  std::vector<double> inner_lower_, inner_upper_;
};

}  // namespace kyv

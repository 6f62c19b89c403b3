// MinMaxContext.cpp - trial points, penalties, the best point and the
// call limit of one optimisation.
#include "analysis/MinMaxContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "analysis/MinMaxLog.h"
#include "core/errors/Messages.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/Services.h"

namespace kyv {

// Below this the line search's tolerance term counts as zero.
inline constexpr Real kNegligibleLineTolerance = 1e-30L;

MinMaxContext::MinMaxContext(MinMaxStateRec& state, std::size_t independents)
    : lower(independents, 0.0L),
      upper(independents, 0.0L),
      direction(independents, 0.0L),
      base(independents, 0.0L),
      state_(state),
      point_(independents, 0.0L),
      line_point_(independents, 0.0L) {}

Real MinMaxContext::Best() const { return state_.BestValue; }

static Real Clamped(Real x, Real lo, Real hi) {
  if (x < lo) return lo;
  if (x > hi) return hi;
  return x;
}

void MinMaxContext::ResetBest(std::span<const Real> start) {
  state_.BestValue = kNoValue;
  state_.BestIndependent.assign(Count(), 0.0L);
  for (std::size_t i = 0; i < Count() && i < start.size(); ++i)
    state_.BestIndependent[i] = Clamped(start[i], lower[i], upper[i]);
}

void MinMaxContext::RefreshBounds(std::size_t) {}

namespace {

// The double nearest x on the side toward `inward`.
double InnerBound(Real x, double inward) {
  double d = static_cast<double>(x);
  const Real back = static_cast<Real>(d);
  if (inward > d ? back < x : back > x) d = std::nextafter(d, inward);
  return d;
}

}  // namespace

void MinMaxContext::TakeInnerBounds() {
  DropInnerBounds();
  if (bounds_follow_variables) return;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  inner_lower_.resize(Count());
  inner_upper_.resize(Count());
  for (std::size_t i = 0; i < Count(); ++i) {
    inner_lower_[i] = InnerBound(lower[i], kInf);
    inner_upper_[i] = InnerBound(upper[i], -kInf);
  }
}

void MinMaxContext::DropInnerBounds() {
  inner_lower_.clear();
  inner_upper_.clear();
}

bool MinMaxContext::Halted() const {
  const Globals& g = G();
  return ErrorNumber(g) > 0 || g.UserStop || stop;
}

// One 64-bit draw over 2^64, exact in 80 bits: the number a uniform
// distribution on [0, 1) makes of the draw, without its general scaling.
// Converted by halves, each a signed number: the conversion of an unsigned
// 64-bit number branches on its top bit, which a random draw mispredicts.
Real MinMaxContext::Random() {
  static_assert(std::numeric_limits<Real>::digits >= 64);
  static_assert(std::mt19937_64::min() == 0 &&
                std::mt19937_64::max() == ~std::uint64_t{0});
  const std::uint64_t bits = random();
  const auto high = static_cast<std::int64_t>(bits >> 32);
  const auto low = static_cast<std::int64_t>(bits & 0xFFFFFFFFu);
  return (static_cast<Real>(high) * 0x1p32L + static_cast<Real>(low)) *
         0x1p-64L;
}

inline constexpr int kMsgDoubleCallLimit = 239;
inline constexpr int kYesNoInformationBox = 5;

void MinMaxContext::AskDoubleCallLimit() {
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  const bool yes = ShowMessageDlg(GetMessageText(kMsgDoubleCallLimit),
                                  kYesNoInformationBox, true) == kResultYes;
  if (yes && max_calls < kMost) {
    max_calls = max_calls > kMost / 2 ? kMost : 2 * max_calls;
    return;
  }
  stop = true;
  state_.CallLimitReached = true;
  ClearError(G());
  --state_.Evaluations;
}

void MinMaxContext::TakeBounds() {
  for (std::size_t i = 0; i < Count(); ++i) RefreshBounds(i);
}

bool MinMaxContext::SolveAtBest() {
  Globals& g = G();
  ErrorStateRec& e = g;
  const ErrorStateRec saved = e;
  ClearError(g);
  g.UserStop = false;
  // This solution repeats one already made: it is not counted again, so a
  // declined doubling still ends with exactly the limit's calls.
  const std::int32_t calls = state_.Evaluations;
  const std::vector<Real> best = state_.BestIndependent;
  bool converged = true;
  if (best.size() == Count()) {
    (void)EvaluatePoint(best);
    converged = !trial_failed && ErrorNumber(g) <= 0 && ResidualsMet();
  }
  state_.Evaluations = calls;
  e = saved;
  return converged;
}

// "Call 17: " and, in a table, "Run 3, " before the trial's message; 57
// loses its offer of the Residuals window (all after the first ".").
void MinMaxContext::SolveAtTrialPoint() {
  Globals& g = G();
  ClearError(g);
  trial_failed = false;
  ++state_.Evaluations;
  SolveTrial();
  const int error = ErrorNumber(g);
  if (error <= 0) return;
  std::string text = IsError(g, kErrFreeText) ? g.ErrorText
                                              : GetMessageText(error);
  if (error == kErrNoConvergence) {
    g.NextHelpContext = kTrialNoConvergenceHelp;
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos) text.resize(dot + 1);
  }
  if (error == kErrUserStop) stop = true;
  text = "Call " + std::to_string(state_.Evaluations) + ": " + text;
  if (table_run >= 1) text = "Run " + std::to_string(table_run) + ", " + text;
  if (stop_if_error) {
    g.ErrorText = text;
    if (error != kErrUserStop) SetErrorNumber(g, kErrFreeText);
    return;
  }
  trial_failed = true;
  ClearError(g);
}

// A failed trial (or one whose objective is not a number) can never be
// the best: the best so far plus ten times its size, or the sentinel
// while nothing was found.
Real MinMaxContext::Penalised(Real r) const {
  const bool failed = trial_failed || !ResidualsMet() || !std::isfinite(r);
  if (!failed) return r;
  const Real best = state_.BestValue;
  if (best == kNoValue) return best;
  return best + 10.0L * std::fabs(best);
}

void MinMaxContext::NoteTrial(Real r, std::span<const Real> x) {
  const bool penalised = trial_failed || !ResidualsMet() || !std::isfinite(r);
  if (log && !HasError(G()) && log->mode() == MinMaxLogging::EveryPoint)
    log->WriteLine(Objective(), penalised, x, state_.Evaluations,
                   state_.Generations);
  if (!(r < state_.BestValue)) return;
  state_.BestValue = r;
  state_.BestIndependent.assign(x.begin(), x.end());
  if (log && log->mode() == MinMaxLogging::NewBest)
    log->WriteLine(Objective(), /*failed=*/false, x, state_.Evaluations,
                   state_.Generations);
}

// A bound may follow an independent set just before it: then each is read
// in turn.
void MinMaxContext::SetPoint(std::span<const Real> x) {
  const std::size_t n = Count();
  if (bounds_follow_variables) {
    for (std::size_t i = 0; i < n; ++i) {
      RefreshBounds(i);
      point_[i] = Clamped(x[i], lower[i], upper[i]);
      SetIndependent(i, point_[i]);
    }
    return;
  }
  for (std::size_t i = 0; i < n; ++i)
    point_[i] = Clamped(x[i], lower[i], upper[i]);
  SetIndependents(point_);
}

Real MinMaxContext::EvaluatePoint(std::span<const Real> x) {
  SetPoint(x);
  return EvaluateSet(point_);
}

Real MinMaxContext::EvaluateInside(std::span<const Real> x) {
  if (bounds_follow_variables) return EvaluatePoint(x);
  SetIndependents(x);
  return EvaluateSet(x);
}

// The trial at `x`, the point the independents were given.
Real MinMaxContext::EvaluateSet(std::span<const Real> x) {
  Globals& g = G();
  trial_failed = false;
  if (ErrorNumber(g) <= 0 && HasUnknowns()) SolveAtTrialPoint();
  const Real r = Penalised(Objective() * sign);
  NoteTrial(r, x);
  return r;
}

Real MinMaxContext::EvaluateUnrecorded(std::span<const Real> x) {
  SetPoint(x);
  trial_failed = false;
  if (ErrorNumber(G()) <= 0 && HasUnknowns()) SolveAtTrialPoint();
  return Objective() * sign;
}

Real MinMaxContext::EvaluateSingle(Real x) {
  Globals& g = G();
  point_[0] = x;
  SetIndependent(0, x);
  trial_failed = false;
  if (ErrorNumber(g) <= 0 && HasUnknowns()) SolveAtTrialPoint();
  if (bounds_follow_variables) RefreshBounds(0);
  const Real r = Penalised(Objective() * sign);
  NoteTrial(r, point_);
  return r;
}

Real MinMaxContext::EvaluateLine(Real alpha) {
  Globals& g = G();
  CheckUserAbort();
  trial_failed = false;
  Real r = 0.0L;
  if (Count() == 1) {
    r = EvaluateSingle(alpha);
  } else if (bounds_follow_variables) {
    for (std::size_t i = 0; i < Count(); ++i)
      line_point_[i] = alpha * direction[i] + base[i];
    r = EvaluatePoint(line_point_);
  } else {
    // The point along the line and its clamping in one pass.
    const bool inner = !inner_lower_.empty();
    for (std::size_t i = 0; i < Count(); ++i) {
      const Real v = alpha * direction[i] + base[i];
      point_[i] = inner && v >= static_cast<Real>(inner_lower_[i]) &&
                          v <= static_cast<Real>(inner_upper_[i])
                      ? v
                      : Clamped(v, lower[i], upper[i]);
    }
    SetIndependents(point_);
    r = EvaluateSet(point_);
  }
  if (state_.Evaluations > max_calls && ErrorNumber(g) <= 0)
    SetErrorNumber(g, method == kMinMaxDirect ? kErrDirectCallLimit
                                              : kErrCallLimit);
  return r;
}

// One variable: |d| <= |tol * guess|. Several: no variable moves by more
// than tol times its base value (where that term is not negligible).
bool MinMaxContext::LineStepConverged(Real d) const {
  if (Count() == 1) return std::fabs(d) <= std::fabs(tolerance * guess);
  for (std::size_t i = 0; i < Count(); ++i) {
    const Real scale = std::fabs(tolerance * base[i]);
    if (std::fabs(d * direction[i]) > scale &&
        scale > kNegligibleLineTolerance)
      return false;
  }
  return true;
}

Real MinMaxContext::ClipLineStep(Real step, Real start) const {
  const Real alpha = start + step;
  for (std::size_t i = 0; i < Count(); ++i) {
    const Real x = alpha * direction[i] + base[i];
    if (x < lower[i]) return (lower[i] - base[i]) / direction[i];
    if (x > upper[i]) return (upper[i] - base[i]) / direction[i];
  }
  return alpha;
}

}  // namespace kyv

// OptimDirect.cpp - the DIRECT search over a rectangle store sized once
// from the call limit: centres in normalised coordinates, a side level per
// dimension (the side is 3^-level of the range) and per size class a list
// of rectangles in ascending order of value.
#include "analysis/OptimDirect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "analysis/MinMaxContext.h"
#include "core/errors/Messages.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

// Size classes k*n + p (k the smallest side level, p the dimensions one
// level deeper) run from 0, the whole cube, to this limit.
inline constexpr std::int32_t kDirectClassLimit = 600;
inline constexpr std::size_t kDirectClasses = kDirectClassLimit + 1;
// minf before the first evaluation, and the Lipschitz constant unbounded.
inline constexpr Real kDirectHuge = 1e20L;
// The least relative improvement a divided rectangle must promise.
inline constexpr Real kDirectEpsilon = 1e-4L;
// Entries of a class this close above its best are divided with it.
inline constexpr Real kDirectTieSpread = 1e-13L;
// The iteration limit: the call limit capped at its 16-bit field's cap.
inline constexpr std::int32_t kDirectIterationCap = 65534;
// Converged: tolerance > 100 * 3^-k, k the best rectangle's smallest level.
inline constexpr Real kDirectLevelFactor = 100.0L;
// Stalled: more than maxf div 5 evaluations since minf last fell.
inline constexpr std::int32_t kDirectStallDivisor = 5;
// Out of calls: the count beyond maxf - 5.
inline constexpr std::int32_t kDirectCallMargin = 5;

namespace {

using Pos = std::int32_t;     // a position of the store, 0 none
using Level = std::int16_t;   // a side level

enum class DirectEnd {
  Going,       // the search goes on
  BestPoint,   // the variables take the best point; an error may pend
  Unexpected,  // 911 or 75: the variables keep the last trial
};

class DirectRun {
 public:
  explicit DirectRun(MinMaxContext& ctx)
      : ctx_(ctx), n_(ctx.Count()), maxf_(std::max(ctx.max_calls, 1)) {}
  DirectEnd Run(std::span<const Real> start);

 private:
  bool Allocate();
  void FillTables();
  Real Evaluate(Pos p);
  Pos Take() { return next_free_++; }
  Real* Centre(Pos p) { return &centre_[static_cast<std::size_t>(p) * n_]; }
  Level* Levels(Pos p) { return &level_[static_cast<std::size_t>(p) * n_]; }
  Level SmallestLevel(Pos p);
  std::int32_t ClassOf(Pos p);
  bool Divide(Pos r);
  void InsertBehind(std::size_t c, Pos a, Pos e);
  void InsertPair(Pos plus, Pos minus);
  void InsertDivided(Pos r);
  void Remove(Pos p, std::int32_t c);
  bool PotentiallyOptimal(std::size_t j) const;
  bool Select();
  DirectEnd DivideSelected();
  DirectEnd Iterate();

  MinMaxContext& ctx_;
  std::size_t n_;
  std::int32_t maxf_;
  std::vector<Real> width_;  // u - l of each variable
  std::vector<Real> ratio_;  // l / (u - l): x = (t + ratio) * width
  std::vector<Real> x_;      // the trial's variable values

  // The store, positions 1 .. maxf + 1 (0 unused); taking maxf + 1 would
  // empty the free chain, so a division may use positions up to maxf.
  std::vector<Real> centre_;  // n normalised coordinates per position
  std::vector<Level> level_;  // n side levels per position
  std::vector<Real> value_;   // the objective, in the method's sign
  std::vector<Pos> link_;     // next in its class list
  Pos next_free_ = 1;
  std::vector<Pos> head_;        // per class its best rectangle
  std::vector<Pos> tail_;        // and its worst
  std::vector<Real> half_diag_;  // per class, in normalised coordinates
  std::vector<Real> thirds_;     // 3^-i

  // One division: the dimensions at the smallest level, their new pairs,
  // the smaller value of each pair and the pairs in ascending order of it.
  std::vector<std::size_t> dims_;
  std::vector<Pos> plus_, minus_;
  std::vector<Real> w_;
  std::vector<std::size_t> order_;

  // One iteration: the best of each non-empty class, which of them are
  // potentially optimal, and the rectangles to divide with their classes.
  std::vector<Pos> cand_pos_;
  std::vector<std::int32_t> cand_class_;
  std::vector<char> cand_kept_;
  std::vector<Real> cand_lowest_before_;  // the lowest f of candidates < j
  std::size_t cand_count_ = 0;
  std::vector<Pos> sel_pos_;
  std::vector<std::int32_t> sel_class_;
  std::size_t sel_count_ = 0;

  Real minf_ = kDirectHuge;  // lowest value of the search
  Pos minpos_ = 0;           // its rectangle
  std::int32_t count_ = 0;   // the search's evaluations
  std::int32_t mark_ = 0;    // MinMaxEvaluations when minf last fell
  Real eps_ = kDirectEpsilon;
};

bool DirectRun::Allocate() {
  try {
    const std::size_t positions = static_cast<std::size_t>(maxf_) + 2;
    width_.assign(n_, 0.0L);
    ratio_.assign(n_, 0.0L);
    x_.assign(n_, 0.0L);
    centre_.assign(positions * n_, 0.0L);
    level_.assign(positions * n_, 0);
    value_.assign(positions, 0.0L);
    link_.assign(positions, 0);
    head_.assign(kDirectClasses, 0);
    tail_.assign(kDirectClasses, 0);
    half_diag_.assign(kDirectClasses, 0.0L);
    thirds_.assign(kDirectClasses, 0.0L);
    dims_.assign(n_, 0);
    plus_.assign(n_, 0);
    minus_.assign(n_, 0);
    w_.assign(n_, 0.0L);
    order_.assign(n_, 0);
    cand_pos_.assign(kDirectClasses, 0);
    cand_class_.assign(kDirectClasses, 0);
    cand_kept_.assign(kDirectClasses, 0);
    cand_lowest_before_.assign(kDirectClasses, 0.0L);
    sel_pos_.assign(static_cast<std::size_t>(maxf_), 0);
    sel_class_.assign(static_cast<std::size_t>(maxf_), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// d(k n + j) = 0.5 sqrt(j/9 + (n - j)) / 3^k for every class, also those
// from (600 div n) n upward.
void DirectRun::FillTables() {
  for (std::size_t i = 0; i < kDirectClasses; ++i)
    thirds_[i] = std::pow(3.0L, -static_cast<Real>(i));
  const Real n = static_cast<Real>(n_);
  for (std::size_t c = 0; c < kDirectClasses; ++c) {
    const std::size_t k = c / n_;
    const Real j = static_cast<Real>(c % n_);
    half_diag_[c] = 0.5L * std::sqrt(j / 9.0L + (n - j)) * thirds_[k];
  }
}

Real DirectRun::Evaluate(Pos p) {
  const Real* t = Centre(p);
  for (std::size_t i = 0; i < n_; ++i) x_[i] = (t[i] + ratio_[i]) * width_[i];
  return ctx_.EvaluatePoint(x_);
}

Level DirectRun::SmallestLevel(Pos p) {
  const Level* l = Levels(p);
  return *std::min_element(l, l + n_);
}

std::int32_t DirectRun::ClassOf(Pos p) {
  const Level k = SmallestLevel(p);
  const Level* l = Levels(p);
  const auto deeper = std::count(l, l + n_, static_cast<Level>(k + 1));
  return static_cast<std::int32_t>(k * static_cast<std::int32_t>(n_) + deeper);
}

// Behind `a` in class list `c`: before the first later entry whose value
// is strictly greater. The lists are sorted, so an entry no lower than the
// last goes last at once.
void DirectRun::InsertBehind(std::size_t c, Pos a, Pos e) {
  Pos& tail = tail_[c];
  Pos cur = value_[tail] <= value_[e] ? tail : a;
  while (link_[cur] != 0 && value_[link_[cur]] <= value_[e]) cur = link_[cur];
  link_[e] = link_[cur];
  link_[cur] = e;
  if (link_[e] == 0) tail = e;
}

// Both rectangles of a pair share one class.
void DirectRun::InsertPair(Pos plus, Pos minus) {
  const auto c = static_cast<std::size_t>(ClassOf(plus));
  Pos& head = head_[c];
  const Pos a = head;
  const Real fp = value_[plus], fm = value_[minus];
  // The lower of the two first (the plus one on a tie); the other follows
  // it or goes behind a.
  const Pos lo = fm < fp ? minus : plus;
  const Pos hi = lo == minus ? plus : minus;
  if (a == 0) {
    head = lo;
    link_[lo] = hi;
    link_[hi] = 0;
    tail_[c] = hi;
    return;
  }
  if (!(value_[lo] < value_[a])) {
    InsertBehind(c, a, lo);
    InsertBehind(c, a, hi);
    return;
  }
  head = lo;
  const bool hi_before_a =
      lo == minus ? value_[hi] < value_[a] : value_[hi] <= value_[a];
  if (hi_before_a) {
    link_[lo] = hi;
    link_[hi] = a;
    return;
  }
  link_[lo] = a;
  InsertBehind(c, a, hi);
}

void DirectRun::InsertDivided(Pos r) {
  const auto c = static_cast<std::size_t>(ClassOf(r));
  Pos& head = head_[c];
  if (head == 0) {
    head = r;
    link_[r] = 0;
    tail_[c] = r;
  } else if (value_[r] < value_[head]) {
    link_[r] = head;
    head = r;
  } else {
    InsertBehind(c, head, r);
  }
}

void DirectRun::Remove(Pos p, std::int32_t c) {
  Pos& head = head_[static_cast<std::size_t>(c)];
  Pos& tail = tail_[static_cast<std::size_t>(c)];
  if (head == p) {
    head = link_[p];
    if (head == 0) tail = 0;
    return;
  }
  Pos prev = head;
  while (prev != 0 && link_[prev] != p) prev = link_[prev];
  if (prev == 0) return;
  link_[prev] = link_[p];
  if (tail == p) tail = prev;
}

// Trisects `r` along its dimensions of the smallest level; false when the
// store cannot take the new rectangles.
bool DirectRun::Divide(Pos r) {
  const Level k = SmallestLevel(r);
  std::size_t m = 0;
  for (std::size_t i = 0; i < n_; ++i)
    if (Levels(r)[i] == k) dims_[m++] = i;
  const auto need = static_cast<std::int32_t>(2 * m);
  if (next_free_ + need - 1 > maxf_) return false;
  const Real delta = thirds_[static_cast<std::size_t>(k) + 1];
  for (std::size_t q = 0; q < m; ++q) {
    plus_[q] = Take();
    minus_[q] = Take();
    for (const Pos p : {plus_[q], minus_[q]}) {
      std::copy_n(Centre(r), n_, Centre(p));
      std::copy_n(Levels(r), n_, Levels(p));
    }
    Centre(plus_[q])[dims_[q]] += delta;
    Centre(minus_[q])[dims_[q]] -= delta;
  }
  for (std::size_t q = 0; q < m; ++q) {
    value_[plus_[q]] = Evaluate(plus_[q]);
    value_[minus_[q]] = Evaluate(minus_[q]);
  }
  for (std::size_t q = 0; q < m; ++q) {
    for (const Pos p : {plus_[q], minus_[q]}) {
      if (!(value_[p] < minf_)) continue;
      minf_ = value_[p];
      minpos_ = p;
      mark_ = ctx_.State().Evaluations;
    }
  }
  // The pairs by ascending w, ties in dimension order.
  for (std::size_t q = 0; q < m; ++q) {
    w_[q] = std::min(value_[plus_[q]], value_[minus_[q]]);
    std::size_t at = q;
    for (; at > 0 && w_[order_[at - 1]] > w_[q]; --at) order_[at] = order_[at - 1];
    order_[at] = q;
  }
  // The pair with the smallest w is trisected once, the next twice, ...,
  // r in every dimension of the division.
  const auto deeper = static_cast<Level>(k + 1);
  for (std::size_t place = 0; place < m; ++place) {
    const std::size_t dim = dims_[order_[place]];
    Levels(r)[dim] = deeper;
    for (std::size_t later = place; later < m; ++later) {
      Levels(plus_[order_[later]])[dim] = deeper;
      Levels(minus_[order_[later]])[dim] = deeper;
    }
  }
  for (std::size_t q = 0; q < m; ++q) InsertPair(plus_[q], minus_[q]);
  InsertDivided(r);
  count_ += need;
  return true;
}

// Jones et al.: j is potentially optimal when some K > 0 has
// f_j - K d_j <= f_i - K d_i for every candidate i and
// f_j - K d_j <= minf - eps |minf|.
bool DirectRun::PotentiallyOptimal(std::size_t j) const {
  const Real fj = value_[cand_pos_[j]];
  const Real dj = half_diag_[static_cast<std::size_t>(cand_class_[j])];
  Real k_up = kDirectHuge, k_low = 0.0L;
  auto slope = [&](std::size_t i) {
    return (value_[cand_pos_[i]] - fj) /
           (half_diag_[static_cast<std::size_t>(cand_class_[i])] - dj);
  };
  // A larger rectangle that is no worse leaves j no slope (r <= 0); most
  // candidates fall here, before the slopes are formed.
  if (j > 0 && cand_lowest_before_[j] <= fj) return false;
  for (std::size_t i = 0; i < j; ++i) k_up = std::min(k_up, slope(i));
  for (std::size_t i = j + 1; i < cand_count_; ++i) {
    if (!cand_kept_[i]) continue;
    const Real r = slope(i);
    if (r <= 0.0L) return false;
    k_low = std::max(k_low, r);
  }
  if (k_low > k_up) return false;
  return fj - k_up * dj <= minf_ - eps_ * std::fabs(minf_);
}

// The candidates, those potentially optimal and the entries tied with
// them; false when the selection would pass maxf entries.
bool DirectRun::Select() {
  cand_count_ = 0;
  for (std::size_t c = 0; c < kDirectClasses; ++c) {
    if (head_[c] == 0) continue;
    cand_pos_[cand_count_] = head_[c];
    cand_class_[cand_count_] = static_cast<std::int32_t>(c);
    ++cand_count_;
  }
  for (std::size_t j = 1; j < cand_count_; ++j)
    cand_lowest_before_[j] =
        std::min(j > 1 ? cand_lowest_before_[j - 1] : kNoValue,
                 value_[cand_pos_[j - 1]]);
  for (std::size_t j = cand_count_; j-- > 0;)
    cand_kept_[j] = PotentiallyOptimal(j) ? 1 : 0;
  sel_count_ = 0;
  for (std::size_t j = 0; j < cand_count_; ++j) {
    if (!cand_kept_[j]) continue;
    const Real fj = value_[cand_pos_[j]];
    for (Pos p = cand_pos_[j];
         p != 0 && (p == cand_pos_[j] || value_[p] - fj <= kDirectTieSpread);
         p = link_[p]) {
      if (sel_count_ >= sel_pos_.size()) return false;
      sel_pos_[sel_count_] = p;
      sel_class_[sel_count_] = cand_class_[j];
      ++sel_count_;
    }
  }
  return true;
}

DirectEnd DirectRun::DivideSelected() {
  const auto n = static_cast<std::int32_t>(n_);
  for (std::size_t s = 0; s < sel_count_; ++s) {
    const std::int32_t c = sel_class_[s];
    // The divided rectangle's new class must exist too (it can pass the
    // limit by up to n - 1 when n does not divide it).
    if (c + 1 >= kDirectClassLimit || (c / n + 1) * n > kDirectClassLimit) {
      SetError(kErrDirectUnexpected, kDirectLevelLimit);
      return DirectEnd::Unexpected;
    }
    Remove(sel_pos_[s], c);
    if (!Divide(sel_pos_[s])) {
      SetErrorIfNone(kErrDirectCallLimit);
      return DirectEnd::BestPoint;
    }
  }
  return DirectEnd::Going;
}

DirectEnd DirectRun::Iterate() {
  Globals& g = G();
  const std::int32_t limit = std::min(maxf_, kDirectIterationCap);
  for (std::int32_t iteration = 2; iteration <= limit; ++iteration) {
    CheckUserAbort();
    if (IsError(g, kErrUserStop) || g.UserStop || ctx_.stop)
      return DirectEnd::BestPoint;
    if (!Select()) {
      SetError(kErrDirectUnexpected, kDirectLevelLimit);
      return DirectEnd::Unexpected;
    }
    const DirectEnd divided = DivideSelected();
    if (divided != DirectEnd::Going) return divided;
    const Level k = SmallestLevel(minpos_);
    if (ctx_.tolerance > kDirectLevelFactor * thirds_[static_cast<std::size_t>(k)])
      return DirectEnd::BestPoint;
    if (count_ - mark_ > maxf_ / kDirectStallDivisor) return DirectEnd::BestPoint;
    eps_ = std::max(kDirectEpsilon, kDirectEpsilon * std::fabs(minf_));
    if (count_ > maxf_ - kDirectCallMargin) {
      SetErrorIfNone(kErrDirectCallLimit);
      return DirectEnd::BestPoint;
    }
  }
  return DirectEnd::BestPoint;
}

DirectEnd DirectRun::Run(std::span<const Real> start) {
  Globals& g = G();
  ctx_.TakeBounds();
  for (std::size_t i = 0; i < n_; ++i) {
    if (ctx_.lower[i] < ctx_.upper[i]) continue;
    SetError(kErrDirectUnexpected, kDirectEqualBounds);
    return DirectEnd::Unexpected;
  }
  if (!Allocate()) {
    SetError(kErrNotEnoughMemory);
    return DirectEnd::Unexpected;
  }
  for (std::size_t i = 0; i < n_; ++i) {
    width_[i] = ctx_.upper[i] - ctx_.lower[i];
    ratio_[i] = ctx_.lower[i] / width_[i];
  }
  const Real first = ctx_.EvaluatePoint(start);
  // A failed start under "Stop if error occurs" is no best; the error
  // stays pending, so later evaluations do not solve.
  ctx_.State().BestValue = HasError(g) ? kNoValue : first;
  FillTables();
  const Pos whole = Take();
  std::fill_n(Centre(whole), n_, 0.5L);
  value_[whole] = Evaluate(whole);
  minf_ = value_[whole];
  minpos_ = whole;
  count_ = 1;
  if (!Divide(whole)) {
    SetErrorIfNone(kErrDirectUnexpected, kDirectStoreTooSmall);
    return DirectEnd::Unexpected;
  }
  return Iterate();
}

}  // namespace

void DirectSearch(MinMaxContext& ctx, std::span<const Real> start) {
  ctx.ResetBest(start);
  DirectRun run(ctx);
  if (run.Run(start) == DirectEnd::BestPoint) ctx.SolveAtBest();
}

}  // namespace kyv

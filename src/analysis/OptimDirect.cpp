// OptimDirect.cpp - the DIRECT search over a rectangle store sized once
// from the call limit: centres in normalised coordinates, a side level per
// dimension (the side is 3^-level of the range) and per size class its
// rectangles in ascending order of value. A class holds thousands of
// rectangles in a long search, so the order is kept by a pairing heap, not
// a sorted list walked at every insertion: the order is that of the list,
// value first and then a sequence number that stands for the place the
// list's rules give among equal values.
#include "analysis/OptimDirect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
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

// Storage sized from maxf and left unfilled: a search that ends early
// touches only the positions it uses, and every entry is written before
// it is read.
template <class T>
using Store = std::unique_ptr<T[]>;
template <class T>
Store<T> MakeStore(std::size_t n) {
  return std::make_unique_for_overwrite<T[]>(n);
}

// Where an entry goes among those of equal value: in front of them (it
// becomes or joins the head of its class) or behind them.
enum class Place { Front, Behind };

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
  // The smallest side level of the best rectangle; -1 before the first.
  std::int32_t BestLevel() {
    return minpos_ != 0 ? SmallestLevel(minpos_) : -1;
  }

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
  bool Before(Pos a, Pos b) const {
    return value_[a] < value_[b] ||
           (value_[a] == value_[b] && order_no_[a] < order_no_[b]);
  }
  Pos Meld(Pos a, Pos b);
  Pos MeldSiblings(Pos first);
  void Push(std::size_t c, Pos e, Place place);
  bool AddTies(std::size_t j);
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
  Store<Real> centre_;  // n normalised coordinates per position
  Store<Level> level_;  // n side levels per position
  Store<Real> value_;   // the objective, in the method's sign
  Pos next_free_ = 1;
  // Per class a pairing heap: its root is the class's best rectangle.
  std::vector<Pos> head_;
  Store<Pos> child_;     // first child
  Store<Pos> sibling_;   // next sibling
  Store<Pos> prev_;      // the previous sibling, or the parent of a first child
  Store<std::int64_t> order_no_;  // among equal values, lower first
  std::int64_t front_no_ = 0;     // counts down: in front of all so far
  std::int64_t behind_no_ = 0;    // counts up: behind all so far
  Store<Pos> stack_;              // the heap walk of AddTies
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
  Store<Pos> sel_pos_;
  Store<std::int32_t> sel_class_;
  std::size_t sel_capacity_ = 0;  // maxf entries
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
    centre_ = MakeStore<Real>(positions * n_);
    level_ = MakeStore<Level>(positions * n_);
    value_ = MakeStore<Real>(positions);
    child_ = MakeStore<Pos>(positions);
    sibling_ = MakeStore<Pos>(positions);
    prev_ = MakeStore<Pos>(positions);
    order_no_ = MakeStore<std::int64_t>(positions);
    stack_ = MakeStore<Pos>(positions);
    head_.assign(kDirectClasses, 0);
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
    sel_capacity_ = static_cast<std::size_t>(maxf_);
    sel_pos_ = MakeStore<Pos>(sel_capacity_);
    sel_class_ = MakeStore<std::int32_t>(sel_capacity_);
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

// Two heaps as one: the root later in the order becomes the first child
// of the other.
Pos DirectRun::Meld(Pos a, Pos b) {
  if (Before(b, a)) std::swap(a, b);
  const Pos first = child_[a];
  sibling_[b] = first;
  if (first != 0) prev_[first] = b;
  prev_[b] = a;
  child_[a] = b;
  return a;
}

// The heaps of a sibling list as one: melded in pairs from the left, then
// the pairs from the right.
Pos DirectRun::MeldSiblings(Pos first) {
  if (first == 0) return 0;
  Pos pairs = 0;  // the pairs so far, the latest first, through sibling_
  while (first != 0) {
    Pos a = first;
    const Pos b = sibling_[a];
    first = b != 0 ? sibling_[b] : 0;
    sibling_[a] = prev_[a] = 0;
    if (b != 0) {
      sibling_[b] = prev_[b] = 0;
      a = Meld(a, b);
    }
    sibling_[a] = pairs;
    pairs = a;
  }
  Pos root = pairs;
  Pos rest = sibling_[root];
  sibling_[root] = 0;
  while (rest != 0) {
    const Pos next = sibling_[rest];
    sibling_[rest] = 0;
    root = Meld(root, rest);
    rest = next;
  }
  prev_[root] = 0;
  return root;
}

// Into class `c`, in front of or behind the entries of equal value.
void DirectRun::Push(std::size_t c, Pos e, Place place) {
  order_no_[e] = place == Place::Front ? --front_no_ : ++behind_no_;
  child_[e] = sibling_[e] = prev_[e] = 0;
  Pos& head = head_[c];
  head = head == 0 ? e : Meld(head, e);
}

// The list's rules for a pair sharing one class, with A its best: in an
// empty class the lower of P and M first (P on a tie); a rectangle below
// A goes in front, and so does the other of the pair when it is below A
// too (for M) or not above it (for P); anything else goes behind the
// entries of its value ("inserted behind A").
void DirectRun::InsertPair(Pos plus, Pos minus) {
  const auto c = static_cast<std::size_t>(ClassOf(plus));
  const Pos a = head_[c];
  const Real fp = value_[plus], fm = value_[minus];
  const Pos lo = fm < fp ? minus : plus;
  const Pos hi = lo == minus ? plus : minus;
  if (a == 0 || !(value_[lo] < value_[a])) {
    Push(c, lo, Place::Behind);
    Push(c, hi, Place::Behind);
    return;
  }
  const bool hi_before_a =
      lo == minus ? value_[hi] < value_[a] : value_[hi] <= value_[a];
  if (hi_before_a) {
    // Each front place is in front of the last, so the second of the two
    // goes first.
    Push(c, hi, Place::Front);
    Push(c, lo, Place::Front);
    return;
  }
  Push(c, lo, Place::Front);
  Push(c, hi, Place::Behind);
}

void DirectRun::InsertDivided(Pos r) {
  const auto c = static_cast<std::size_t>(ClassOf(r));
  const Pos head = head_[c];
  Push(c, r,
       head != 0 && value_[r] < value_[head] ? Place::Front : Place::Behind);
}

void DirectRun::Remove(Pos p, std::int32_t c) {
  Pos& root = head_[static_cast<std::size_t>(c)];
  const Pos below = MeldSiblings(child_[p]);
  child_[p] = 0;
  if (p == root) {
    root = below;
    return;
  }
  const Pos before = prev_[p];
  if (child_[before] == p) {
    child_[before] = sibling_[p];
  } else {
    sibling_[before] = sibling_[p];
  }
  if (sibling_[p] != 0) prev_[sibling_[p]] = before;
  sibling_[p] = prev_[p] = 0;
  if (below != 0) root = Meld(root, below);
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
  for (std::size_t j = 0; j < cand_count_; ++j)
    if (cand_kept_[j] && !AddTies(j)) return false;
  return true;
}

// Candidate j and the entries of its class within the tie spread above
// it, in the class's order; false past maxf entries. They are the top of
// the heap (a child is never below its parent), found by a walk that
// stops at the first entry too far above, then put in order.
bool DirectRun::AddTies(std::size_t j) {
  const Pos best = cand_pos_[j];
  const Real fj = value_[best];
  const std::size_t first = sel_count_;
  std::size_t depth = 0;
  stack_[depth++] = best;
  while (depth > 0) {
    const Pos p = stack_[--depth];
    if (sel_count_ >= sel_capacity_) return false;
    sel_pos_[sel_count_] = p;
    sel_class_[sel_count_] = cand_class_[j];
    ++sel_count_;
    for (Pos q = child_[p]; q != 0; q = sibling_[q])
      if (value_[q] - fj <= kDirectTieSpread) stack_[depth++] = q;
  }
  for (std::size_t i = first + 1; i < sel_count_; ++i) {
    const Pos p = sel_pos_[i];
    std::size_t at = i;
    for (; at > first && Before(p, sel_pos_[at - 1]); --at)
      sel_pos_[at] = sel_pos_[at - 1];
    sel_pos_[at] = p;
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
  std::fill_n(Levels(whole), n_, Level{0});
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
  const DirectEnd end = run.Run(start);
  // What the heading tells of the point: how small its rectangle became.
  ctx.State().DirectSideLevel = run.BestLevel();
  if (IsError(G(), kErrDirectCallLimit)) ctx.State().CallLimitReached = true;
  if (end == DirectEnd::BestPoint) ctx.SolveAtBest();
}

}  // namespace kyv

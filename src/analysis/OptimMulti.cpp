// OptimMulti.cpp - conjugate directions, variable metric and the
// Nelder-Mead simplex.
#include "analysis/OptimMulti.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numeric>
#include <vector>

#include "analysis/MinMaxContext.h"
#include "analysis/OptimSearch.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

namespace {

using Vector = std::vector<Real>;

// The relative step of the numeric gradient, and the margin that keeps a
// differenced point strictly inside its bounds.
inline constexpr Real kGradientStep = 1e-4L;
inline constexpr Real kInsideMargin = 1e-20L;
inline constexpr Real kNearZero = 1e-10L;
// Variable metric: two line minima this close (relatively) end the search.
inline constexpr Real kMetricTolerance = 1e-7L;
inline constexpr Real kMetricTiny = 1e-15L;
inline constexpr Real kUpdateTiny = 1e-30L;
inline constexpr Real kUpdateFallback = 1e-6L;
// Nelder-Mead never ends before this many calls per variable.
inline constexpr int kSimplexLeastCallsPerVariable = 5;

Real Clamp(Real x, Real lo, Real hi) {
  if (x < lo) return lo;
  if (x > hi) return hi;
  return x;
}

Vector StartPoint(const MinMaxContext& ctx, std::span<const Real> start) {
  Vector b(ctx.Count());
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = Clamp(SeveralVariableStart(start[i], ctx.lower[i], ctx.upper[i]),
                 ctx.lower[i], ctx.upper[i]);
  return b;
}

// A square matrix of n x n Reals, allocated once per search.
class Matrix {
 public:
  explicit Matrix(std::size_t n) : n_(n), a_(n * n, 0.0L) {}
  Real& operator()(std::size_t i, std::size_t k) { return a_[i * n_ + k]; }
  void SetIdentity() {
    for (std::size_t i = 0; i < n_; ++i)
      for (std::size_t k = 0; k < n_; ++k) (*this)(i, k) = i == k ? 1 : 0;
  }

 private:
  std::size_t n_;
  Vector a_;
};

bool IsZero(const Vector& v) {
  for (const Real x : v)
    if (x != 0.0L) return false;
  return true;
}

// PerturbedValue: a step of `c` relative to v (absolute near 0), kept
// strictly inside the bounds.
Real PerturbedValue(Real v, Real upper, Real lower, Real c) {
  const Real t = std::fabs(v) > kNearZero ? (1.0L + c) * v : c;
  if (t < lower) return lower + kInsideMargin;
  if (t > upper) return upper - kInsideMargin;
  return t;
}

// NumericGradient: central differences about `p` clamped into the bounds.
void NumericGradient(MinMaxContext& ctx, const Vector& p, Vector& gradient) {
  Vector x(p.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = Clamp(p[i], ctx.lower[i], ctx.upper[i]);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const Real v = x[i];
    const Real below = PerturbedValue(v, ctx.upper[i], ctx.lower[i],
                                      -kGradientStep);
    x[i] = below;
    const Real f_below = ctx.EvaluateUnrecorded(x);
    const Real above = PerturbedValue(v, ctx.upper[i], ctx.lower[i],
                                      kGradientStep);
    x[i] = above;
    const Real f_above = ctx.EvaluateUnrecorded(x);
    gradient[i] = below == above ? 0.0L
                                 : (f_below - f_above) / (below - above);
    x[i] = v;
  }
}

// Nelder-Mead's simplex: n + 1 vertices and their values.
struct Simplex {
  std::vector<Vector> x;
  Vector f;
  std::size_t lo = 0, hi = 0, second_lo = 0, second_hi = 0;
  std::vector<std::uint32_t> order;  // see RankFromOrder
  Vector centroid;
  Vector sum;  // of every vertex, kept so a move costs O(n), not O(n^2)
  // The trial points of a move, kept so no move allocates.
  Vector reflected, expanded, inside;
  // The sum once the reflected point replaces the highest vertex, formed
  // with the reflection (most moves take it).
  Vector sum_reflected;
};

void SumVertices(Simplex& s) {
  s.sum.assign(s.centroid.size(), 0.0L);
  for (const Vector& x : s.x)
    for (std::size_t j = 0; j < x.size(); ++j) s.sum[j] += x[j];
}

// Equal values alone leave the variables known only to the square root
// of the tolerance: the vertices must also lie within it of the best one.
bool SimplexSmall(const Simplex& s, Real tolerance) {
  const Vector& best = s.x[s.lo];
  for (const Vector& x : s.x)
    for (std::size_t j = 0; j < x.size(); ++j) {
      const Real size = std::fabs(best[j]);
      const Real scale = size >= tolerance ? size : 1.0L;
      if (std::fabs(x[j] - best[j]) > scale * tolerance) return false;
    }
  return true;
}

// The vertices in the order of (value, index): each rank below is the
// first of equal values. A move changes one vertex, which is moved to its
// place by halving instead of ranking all n + 1 again.
bool Before(const Simplex& s, std::uint32_t a, std::uint32_t b) {
  return s.f[a] < s.f[b] || (s.f[a] == s.f[b] && a < b);
}

// The lowest and highest vertex, and of the others the lowest and the
// highest; the second-lowest is that other one when it is below the
// highest vertex, else the highest itself (all the others equal it). The
// same for the second-highest.
void RankFromOrder(Simplex& s) {
  const std::vector<std::uint32_t>& o = s.order;
  const std::size_t m = o.size();
  const Real* f = s.f.data();
  s.lo = o[0];
  if (m < 2) {
    s.hi = s.second_lo = s.second_hi = s.lo;
    return;
  }
  // g: where the group of highest values starts.
  std::size_t g = m - 1;
  while (g > 0 && f[o[g - 1]] == f[o[m - 1]]) --g;
  s.hi = o[g];
  std::size_t other_hi = 0;
  if (g + 1 < m) {
    other_hi = o[g + 1];
  } else {
    std::size_t h = g - 1;
    while (h > 0 && f[o[h - 1]] == f[o[g - 1]]) --h;
    other_hi = o[h];
  }
  const std::size_t other_lo = o[1];
  s.second_lo = f[other_lo] < f[s.hi] ? other_lo : s.hi;
  s.second_hi = f[other_hi] > f[s.lo] ? other_hi : s.lo;
}

void RankSimplex(Simplex& s) {
  s.order.resize(s.f.size());
  std::iota(s.order.begin(), s.order.end(), std::uint32_t{0});
  std::sort(s.order.begin(), s.order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return Before(s, a, b); });
  RankFromOrder(s);
}

// Vertex i alone took a new value.
void RerankVertex(Simplex& s, std::size_t i) {
  std::vector<std::uint32_t>& o = s.order;
  const auto vertex = static_cast<std::uint32_t>(i);
  // Usually the highest: looked for from the end.
  const auto at = std::find(o.rbegin(), o.rend(), vertex);
  o.erase(std::next(at).base());
  const auto place = std::lower_bound(
      o.begin(), o.end(), vertex,
      [&](std::uint32_t a, std::uint32_t b) { return Before(s, a, b); });
  o.insert(place, vertex);
  RankFromOrder(s);
}

// Coordinate j of a step from `from` away from `away` by at most `most`:
// the largest step t so far, lowered where the full step leaves the box,
// and r = the full step's point clamped, which is the point itself unless
// t ends below `most`.
Real StepLimit(const MinMaxContext& ctx, std::size_t j, Real from, Real away,
               Real most, Real t, Real& r) {
  const Real delta = from - away;
  const Real target = from + most * delta;
  if (target > ctx.upper[j]) t = std::fmin(t, (ctx.upper[j] - from) / delta);
  if (target < ctx.lower[j]) t = std::fmin(t, (ctx.lower[j] - from) / delta);
  r = Clamp(target, ctx.lower[j], ctx.upper[j]);
  return t;
}

// The point at the step t that keeps every coordinate within its bounds.
void PullBack(const MinMaxContext& ctx, const Vector& from, const Vector& away,
              Real t, Vector& r) {
  if (t < 0.0L) t = 0.0L;
  for (std::size_t j = 0; j < from.size(); ++j)
    r[j] = Clamp(from[j] + t * (from[j] - away[j]), ctx.lower[j],
                 ctx.upper[j]);
}

// Pulled back along its own line, not clamped coordinate by coordinate,
// so the point evaluated is the point kept. Into `r`, of from's size; a
// step that stays in the box is formed in one pass.
void StepWithinBoundsInto(const MinMaxContext& ctx, const Vector& from,
                          const Vector& away, Real most, Vector& r,
                          bool inner = false) {
  Real t = most;
  inner = inner && !ctx.InnerLower().empty();
  for (std::size_t j = 0; j < from.size(); ++j) {
    if (inner) {
      const Real target = from[j] + most * (from[j] - away[j]);
      if (target >= static_cast<Real>(ctx.InnerLower()[j]) &&
          target <= static_cast<Real>(ctx.InnerUpper()[j])) {
        r[j] = target;
        continue;
      }
    }
    t = StepLimit(ctx, j, from[j], away[j], most, t, r[j]);
  }
  if (t != most || t < 0.0L) PullBack(ctx, from, away, t, r);
}

}  // namespace

std::vector<Real> StepWithinBounds(const MinMaxContext& ctx,
                                   const std::vector<Real>& from,
                                   const std::vector<Real>& away, Real most) {
  Vector r(from.size());
  StepWithinBoundsInto(ctx, from, away, most, r);
  return r;
}

// The classical coefficients (2, 1/2, 1/2) let the simplex of more than a
// few variables collapse far from the minimum: a quadratic of 20
// variables stopped at 7.27 instead of 7, one of 80 at 9.84. These reach
// both and are the classical ones for two variables.
SimplexCoefficients SimplexCoefficientsFor(std::size_t n) {
  const Real m = static_cast<Real>(n);
  return {2.0L / m, 0.75L - 1.0L / (2.0L * m), 1.0L - 1.0L / m};
}

namespace {

// The vertex takes x's buffer, x the vertex's old one.
void Replace(Simplex& s, std::size_t i, Vector& x, Real f) {
  for (std::size_t j = 0; j < x.size(); ++j) s.sum[j] += x[j] - s.x[i][j];
  s.x[i].swap(x);
  s.f[i] = f;
}

// Replace(s, s.hi, s.reflected, f) with the sum formed beforehand.
void ReplaceByReflection(Simplex& s, Real f) {
  s.sum.swap(s.sum_reflected);
  s.x[s.hi].swap(s.reflected);
  s.f[s.hi] = f;
}

void ShrinkSimplex(MinMaxContext& ctx, Simplex& s, Real shrink) {
  for (std::size_t i = 0; i < s.x.size(); ++i) {
    if (i == s.lo) continue;
    for (std::size_t j = 0; j < s.x[i].size(); ++j)
      s.x[i][j] = s.x[s.lo][j] + shrink * (s.x[i][j] - s.x[s.lo][j]);
    s.f[i] = ctx.EvaluatePoint(s.x[i]);
  }
  SumVertices(s);
}

// ReflectWorst and SimplexStep: the highest vertex replaced, or (true)
// the simplex shrunk.
bool SimplexMove(MinMaxContext& ctx, Simplex& s) {
  const std::size_t n = ctx.Count();
  const SimplexCoefficients k = SimplexCoefficientsFor(n);
  Vector& c = s.centroid;
  Vector& r = s.reflected;
  const Vector& worst = s.x[s.hi];
  // n held as a double (exactly): the loop below divides by it straight
  // from memory instead of keeping an 80-bit copy.
  const double count = static_cast<double>(n);
  // StepWithinBoundsInto(centroid, worst, 1) in one pass; the centroid is
  // stored only for the moves that go on past the reflection (most end
  // there), and a point within the inner bounds needs no 80-bit bound.
  Real t = 1.0L;
  const std::vector<double>& inner_lower = ctx.InnerLower();
  const std::vector<double>& inner_upper = ctx.InnerUpper();
  const bool inner = !inner_lower.empty();
  for (std::size_t j = 0; j < n; ++j) {
    const Real sj = s.sum[j];
    const Real wj = worst[j];
    const Real cj = (sj - wj) / static_cast<Real>(count);
    const Real target = cj + (cj - wj);
    if (inner && target >= static_cast<Real>(inner_lower[j]) &&
        target <= static_cast<Real>(inner_upper[j])) {
      r[j] = target;
      s.sum_reflected[j] = sj + (target - wj);
      continue;
    }
    t = StepLimit(ctx, j, cj, wj, 1.0L, t, r[j]);
    s.sum_reflected[j] = sj + (r[j] - wj);
  }
  const auto store_centroid = [&] {
    for (std::size_t j = 0; j < n; ++j)
      c[j] = (s.sum[j] - worst[j]) / static_cast<Real>(count);
  };
  const bool pulled_back = t != 1.0L || t < 0.0L;
  if (pulled_back) {
    store_centroid();
    PullBack(ctx, c, worst, t, r);
  }
  const auto take_reflection = [&](Real f) {
    if (pulled_back) {
      Replace(s, s.hi, r, f);
    } else {
      ReplaceByReflection(s, f);
    }
  };
  const Real fr = ctx.EvaluateInside(r);
  if (fr < s.f[s.second_hi]) {
    if (fr > s.f[s.second_lo]) {
      take_reflection(fr);
      return false;
    }
    store_centroid();
    Vector& e = s.expanded;
    StepWithinBoundsInto(ctx, r, c, k.expansion, e, /*inner=*/true);
    const Real fe = ctx.EvaluateInside(e);
    if (fe < s.f[s.second_lo]) {
      Replace(s, s.hi, e, fe);
    } else {
      take_reflection(fr);
    }
    return false;
  }
  store_centroid();
  if (fr < s.f[s.hi]) take_reflection(fr);
  Vector& inside = s.inside;
  for (std::size_t j = 0; j < n; ++j)
    inside[j] = c[j] + k.contraction * (s.x[s.hi][j] - c[j]);
  const Real fk = ctx.EvaluatePoint(inside);
  if (fk < s.f[s.hi]) {
    Replace(s, s.hi, inside, fk);
    return false;
  }
  ShrinkSimplex(ctx, s, k.shrink);
  return true;
}

}  // namespace

Real SeveralVariableStart(Real value, Real lower, Real upper) {
  return value == 0.0L ? 0.34L * lower + 0.66L * upper : value;
}

void ConjugateDirections(MinMaxContext& ctx, std::span<const Real> start) {
  const std::size_t n = ctx.Count();
  Matrix directions(n);  // column k is direction k
  directions.SetIdentity();
  ctx.base = StartPoint(ctx, start);
  auto take_direction = [&](std::size_t k) {
    for (std::size_t i = 0; i < n; ++i) ctx.direction[i] = directions(i, k);
  };
  take_direction(n - 1);
  Real fret = ctx.EvaluateLine(0.0L);
  std::size_t k = 0;
  int iteration = 0;
  Vector first(n), p(n), xi(n);
  while (!ctx.Halted()) {
    ++iteration;
    if (++k > n + 1) {
      k = 1;
      directions.SetIdentity();
      ctx.DirectionsReset(iteration);
    }
    first = ctx.base;
    for (std::size_t m = n; m-- > 0 && !ctx.Halted();) {
      take_direction(m);
      fret = LineMinimize(ctx);
      // The new direction must join two minima along the same line, the
      // newest direction's, to be conjugate to it: the first search's
      // end and the last one's. From the iteration's start, which lies on
      // no minimum of that line, the set never becomes conjugate and the
      // search crawls (a quadratic of two variables took hundreds of
      // calls instead of a few line searches).
      if (m == n - 1) p = ctx.base;
    }
    if (ctx.Halted()) break;
    take_direction(n - 1);
    fret = LineMinimize(ctx);
    Real length = 0.0L, moved = 0.0L;
    for (std::size_t i = 0; i < n; ++i) {
      xi[i] = ctx.base[i] - p[i];
      length += xi[i] * xi[i];
      moved += (ctx.base[i] - first[i]) * (ctx.base[i] - first[i]);
    }
    length = std::sqrt(length);
    moved = std::sqrt(moved);
    if (length == 0.0L) length = 1.0L;
    for (std::size_t m = 0; m + 1 < n; ++m)
      for (std::size_t i = 0; i < n; ++i)
        directions(i, m) = directions(i, m + 1);
    for (std::size_t i = 0; i < n; ++i) directions(i, n - 1) = xi[i] / length;
    // Converged when the whole iteration moved no variable by more than
    // the tolerance; the last line's step alone may be zero long before.
    if (moved == 0.0L) moved = 1.0L;
    for (std::size_t i = 0; i < n; ++i)
      ctx.direction[i] = (ctx.base[i] - first[i]) / moved;
    if (ctx.LineStepConverged(moved)) {
      fret = ctx.EvaluatePoint(ctx.base);
      break;
    }
  }
  (void)fret;
}

void VariableMetric(MinMaxContext& ctx, std::span<const Real> start) {
  const std::size_t n = ctx.Count();
  Matrix h(n);
  ctx.base = StartPoint(ctx, start);
  Real fp = ctx.EvaluatePoint(ctx.base);
  Vector gradient(n), old(n), y(n), hy(n), u(n);
  NumericGradient(ctx, ctx.base, gradient);
  h.SetIdentity();
  std::size_t j = 0;
  for (std::size_t i = 0; i < n; ++i) ctx.direction[i] = -gradient[i];
  while (!ctx.Halted()) {
    ++j;
    // A zero gradient is a stationary point: the line has nowhere to go
    // and its value is the start's, so the search ends there.
    const Real fret = IsZero(ctx.direction) ? fp : LineMinimize(ctx);
    // Equal minima alone would stop with the variables known only to the
    // square root of the test's precision: the step must be small too,
    // unless the line gained nothing at all.
    const bool close =
        2.0L * std::fabs(fret - fp) <=
        kMetricTolerance * (std::fabs(fret) + std::fabs(fp) + kMetricTiny);
    if (close && (fret == fp || ctx.LineStepConverged(1.0L))) break;
    old = gradient;
    NumericGradient(ctx, ctx.base, gradient);
    for (std::size_t i = 0; i < n; ++i) y[i] = gradient[i] - old[i];
    Real fac = 0.0L, fae = 0.0L;
    for (std::size_t i = 0; i < n; ++i) {
      hy[i] = 0.0L;
      for (std::size_t k = 0; k < n; ++k) hy[i] += h(i, k) * y[k];
    }
    for (std::size_t i = 0; i < n; ++i) {
      fac += y[i] * ctx.direction[i];
      fae += y[i] * hy[i];
    }
    if (std::fabs(fac) < kUpdateTiny) {
      fac = kUpdateFallback;
      j = n + 1;
    }
    fac = 1.0L / fac;
    if (std::fabs(fae) < kUpdateTiny) {
      fae = kUpdateFallback;
      j = n + 1;
    }
    const Real fad = 1.0L / fae;
    for (std::size_t i = 0; i < n; ++i)
      u[i] = fac * ctx.direction[i] - fad * hy[i];
    if (j <= n || fp <= fret) {
      const Vector& xi = ctx.direction;
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < n; ++k)
          h(i, k) += fac * xi[i] * xi[k] - fad * hy[i] * hy[k] +
                     fae * u[i] * u[k];
    } else {
      h.SetIdentity();
      j = 0;
    }
    fp = fret;
    for (std::size_t i = 0; i < n; ++i) {
      Real sum = 0.0L;
      for (std::size_t k = 0; k < n; ++k) sum += h(i, k) * gradient[k];
      ctx.direction[i] = -sum;
    }
  }
}

void NelderMeadSearch(MinMaxContext& ctx, std::span<const Real> start) {
  Globals& g = G();
  const std::size_t n = ctx.Count();
  MinMaxStateRec& state = ctx.State();
  state.Evaluations = 0;
  Simplex s;
  s.x.assign(n + 1, Vector(n));
  s.f.assign(n + 1, 0.0L);
  s.centroid.assign(n, 0.0L);
  s.reflected.assign(n, 0.0L);
  s.sum_reflected.assign(n, 0.0L);
  s.expanded.assign(n, 0.0L);
  s.inside.assign(n, 0.0L);
  for (std::size_t j = 0; j < n; ++j)
    s.x[0][j] = Clamp(start[j], ctx.lower[j], ctx.upper[j]);
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      s.x[i][j] = ctx.lower[j] + ctx.Random() * (ctx.upper[j] - ctx.lower[j]);
  for (std::size_t i = 0; i <= n; ++i) s.f[i] = ctx.EvaluatePoint(s.x[i]);
  SumVertices(s);
  RankSimplex(s);
  const auto least = static_cast<std::int32_t>(kSimplexLeastCallsPerVariable * n);
  for (;;) {
    // The spread relative to the best value now: a scale taken from the
    // random start's worst vertex would stop far from the minimum.
    const Real best = std::fabs(s.f[s.lo]);
    const Real scale = best >= ctx.tolerance ? best : 1.0L;
    const bool converged = s.f[s.hi] <= s.f[s.lo] + scale * ctx.tolerance &&
                           SimplexSmall(s, ctx.tolerance);
    if ((converged || state.Evaluations >= ctx.max_calls) &&
        state.Evaluations >= least) {
      // The simplex ends at the limit itself, without the offer to go on.
      if (!converged) state.CallLimitReached = true;
      break;
    }
    // A stop request ends the search as it ends the other methods.
    CheckUserAbort();
    if (g.UserStop || ctx.stop) break;
    if (HasError(g) && !ctx.stop_if_error) ClearError(g);
    const std::size_t moved = s.hi;
    if (SimplexMove(ctx, s)) {
      RankSimplex(s);
    } else {
      RerankVertex(s, moved);
    }
    if (HasError(g) && ctx.stop_if_error) break;
  }
}

void MinimiseSeveralVariables(MinMaxContext& ctx, std::span<const Real> start) {
  Globals& g = G();
  ctx.TakeInnerBounds();
  if (ctx.method == kMinMaxNelderMead) {
    ctx.ResetBest(start);
    NelderMeadSearch(ctx, start);
  } else {
    Vector from = StartPoint(ctx, start);
    ctx.ResetBest(from);
    do {
      ClearError(g);
      ctx.stop = false;
      if (ctx.method == kMinMaxQuadraticOrMetric) {
        VariableMetric(ctx, from);
      } else {
        ConjugateDirections(ctx, from);
      }
      if (IsError(g, kErrCallLimit)) ctx.AskDoubleCallLimit();
      from = ctx.State().BestIndependent;
    } while (IsError(g, kErrCallLimit) && !ctx.stop);
  }
  ctx.DropInnerBounds();
  ctx.SolveAtBest();
}

}  // namespace kyv

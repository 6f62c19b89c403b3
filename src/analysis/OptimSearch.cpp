// OptimSearch.cpp - golden section, quadratic approximation, bracketing
// and line minimisation.
#include "analysis/OptimSearch.h"

#include <cmath>
#include <utility>

#include "analysis/MinMaxContext.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

// Bracketing: the magnification of a step and the farthest parabolic
// step, in steps (Numerical Recipes' GOLD and GLIMIT).
inline constexpr Real kBracketGold = 1.618034L;
inline constexpr Real kBracketLimit = 100.0L;
// Keeps the parabola's denominators and the tolerance away from zero.
inline constexpr Real kTiny = 1e-20L;

// The quadratic search moves a bound whose trial fails this fraction of
// the range inward.
inline constexpr Real kBoundRetreat = 0.001L;

Real TransferSign(Real a, Real b) {
  return a >= 0.0L ? std::fabs(b) : -std::fabs(b);
}

Real GoldenSectionSearch(MinMaxContext& ctx, SearchRec search, Real& result) {
  SearchPoint& p1 = search.P[1];
  SearchPoint& p2 = search.P[2];
  SearchPoint& p3 = search.P[3];
  const Real lo = p1.x;
  const Real hi = p2.x;
  Real s = kGoldenFraction * std::fabs(lo - hi);
  p1.x = hi - s;
  p1.f = ctx.EvaluateLine(p1.x);
  p2.x = lo + s;
  p2.f = ctx.EvaluateLine(p2.x);
  // The tolerance is compared with the step in the variable's own units.
  do {
    s *= kGoldenFraction;
    if (p1.f <= p2.f) {
      p3 = p2;
      p2 = p1;
      p1.x = p3.x - s;
      p1.f = ctx.EvaluateLine(p1.x);
      p3 = p1;
    } else {
      p3 = p1;
      p1 = p2;
      p2.x = p3.x + s;
      p2.f = ctx.EvaluateLine(p2.x);
      p3 = p2;
    }
  } while (!ctx.Halted() && s >= ctx.tolerance);
  if (p2.f < p3.f) p3 = p2;
  if (p1.f < p3.f) p3 = p1;
  result = p3.x;
  (void)ctx.EvaluateLine(result);  // leaves the model solved there
  return p3.f;
}

namespace {
// The three best points of the quadratic search and its interval.
struct Parabola {
  Real a, b;      // the interval
  Real x, fx;     // the best point
  Real w, fw;     // the second best
  Real v, fv;     // the previous w
  Real e = 0.0L;  // the step before last
};
}  // namespace

// The step from x: parabolic through x, w, v when it is acceptable, else
// golden section into the larger part of the interval.
static Real NextStep(Parabola& s, Real xm, Real tol1, Real tol2) {
  if (std::fabs(s.e) > tol1) {
    const Real r = (s.x - s.w) * (s.fx - s.fv);
    Real q = (s.x - s.v) * (s.fx - s.fw);
    Real p = (s.x - s.v) * q - (s.x - s.w) * r;
    q = 2.0L * (q - r);
    if (q > 0.0L) p = -p;
    q = std::fabs(q);
    const Real e_before = s.e;
    const bool refused = std::fabs(p) >= std::fabs(0.5L * q * e_before) ||
                         p <= q * (s.a - s.x) || p >= q * (s.b - s.x);
    if (!refused) {
      Real d = p / q;
      const Real u = s.x + d;
      if (u - s.a < tol2 || s.b - u < tol2) d = TransferSign(xm - s.x, tol1);
      return d;
    }
  }
  s.e = s.x < xm ? s.b - s.x : s.a - s.x;
  return kGoldenFraction * s.e;
}

static void TakePoint(Parabola& s, Real u, Real fu) {
  if (fu < s.fx) {
    if (u >= s.x) {
      s.a = s.x;
    } else {
      s.b = s.x;
    }
    s.v = s.w;
    s.fv = s.fw;
    s.w = s.x;
    s.fw = s.fx;
    s.x = u;
    s.fx = fu;
    return;
  }
  if (u < s.x) {
    s.a = u;
  } else {
    s.b = u;
  }
  if (fu <= s.fw || s.w == s.x) {
    s.v = s.w;
    s.fv = s.fw;
    s.w = u;
    s.fw = fu;
  } else if (fu <= s.fv || s.v == s.x || s.v == s.w) {
    s.v = u;
    s.fv = fu;
  }
}

Real QuadraticSearch(MinMaxContext& ctx, SearchRec search, Real& result) {
  Parabola s{};
  s.a = search.P[1].x;
  s.b = search.P[2].x;
  const Real a0 = s.a;
  const Real b0 = s.b;
  s.x = s.w = s.v = search.P[3].x;
  s.fx = s.fw = s.fv = ctx.EvaluateLine(s.x);
  Real d = 0.0L;
  do {
    const Real xm = (s.a + s.b) / 2.0L;
    const Real tol1 = ctx.tolerance * std::fabs(s.x) + kTiny;
    const Real tol2 = 2.0L * tol1;
    // |x - xm| <= tol2 - (b - a)/2: the interval is small enough.
    if (std::fabs(s.x - xm) <= tol2 - (s.b - s.a) / 2.0L) break;
    d = NextStep(s, xm, tol1, tol2);
    const Real u = std::fabs(d) >= tol1 ? s.x + d : s.x + TransferSign(d, tol1);
    const Real fu = ctx.EvaluateLine(u);
    if (!ctx.Halted()) TakePoint(s, u, fu);
  } while (!ctx.Halted() && !ctx.LineStepConverged(d));
  Real best = ctx.EvaluateLine(s.x);
  result = s.x;
  // A minimum on a bound is found by trying both bounds.
  for (const Real bound : {a0, b0}) {
    const Real f = ctx.EvaluateLine(bound);
    if (f < best) {
      best = f;
      result = bound;
    }
  }
  (void)ctx.EvaluateLine(result);
  return best;
}

static void Evaluate(MinMaxContext& ctx, SearchPoint& p) {
  p.f = ctx.EvaluateLine(p.x);
}

// One pass of the bracketing loop; true when the bracket is complete.
static bool ExtendBracket(MinMaxContext& ctx, SearchPoint& a, SearchPoint& b,
                          SearchPoint& c, SearchPoint& u) {
  const Real r = (b.x - a.x) * (b.f - c.f);
  const Real q = (b.x - c.x) * (b.f - a.f);
  Real s = std::fabs(q - r);
  if (s <= kTiny) s = kTiny;
  if (q - r < 0.0L) s = -s;
  u.x = ctx.ClipLineStep(-((b.x - c.x) * q - (b.x - a.x) * r) / (2.0L * s),
                         b.x);
  const Real ulim = ctx.ClipLineStep(kBracketLimit * (c.x - b.x), b.x);
  if ((b.x - u.x) * (u.x - c.x) > 0.0L) {
    Evaluate(ctx, u);
    if (u.f < c.f) {
      a = b;
      b = u;
      return true;
    }
  } else if ((u.x - ulim) * (c.x - u.x) > 0.0L) {
    Evaluate(ctx, u);
    if (u.f < c.f) {
      b = c;
      c = u;
      u.x = ctx.ClipLineStep(kBracketGold * (c.x - b.x), c.x);
      Evaluate(ctx, u);
    }
  } else if ((ulim - c.x) * (u.x - ulim) < 0.0L) {
    u.x = ctx.ClipLineStep(kBracketGold * (c.x - b.x), c.x);
    Evaluate(ctx, u);
  } else {
    if (ulim == b.x || ulim == c.x) return true;
    u.x = ulim;
    Evaluate(ctx, u);
  }
  a = b;
  b = c;
  c = u;
  return false;
}

void BracketMinimum(MinMaxContext& ctx, SearchRec& search) {
  SearchPoint& a = search.P[1];
  SearchPoint& b = search.P[2];
  SearchPoint& c = search.P[3];
  SearchPoint& u = search.P[0];
  a.x = ctx.ClipLineStep(a.x, 0.0L);
  b.x = ctx.ClipLineStep(b.x, 0.0L);
  if (a.x == b.x) b.x = a.x + ctx.Random();
  Evaluate(ctx, a);
  Evaluate(ctx, b);
  if (a.f < b.f) std::swap(a, b);  // b is downhill of a
  c.x = ctx.ClipLineStep(kBracketGold * (b.x - a.x), b.x);
  Evaluate(ctx, c);
  while (b.f >= c.f && !ctx.Halted()) {
    if (ExtendBracket(ctx, a, b, c, u)) break;
  }
  // a the smallest abscissa, b the largest, c between them.
  if (a.x > b.x) std::swap(a, b);
  if (c.x < a.x) std::swap(a, c);
  if (c.x > b.x) std::swap(b, c);
  if (a.x < 0.0L && 0.0L < b.x) {
    c.x = 0.0L;  // the base point itself
    c.f = ctx.Best();
  } else {
    c.x = (a.x + b.x) / 2.0L;
  }
}

Real LineMinimize(MinMaxContext& ctx) {
  Real length = 0.0L;
  for (std::size_t i = 0; i < ctx.Count(); ++i)
    length += ctx.direction[i] * ctx.direction[i];
  length = std::sqrt(length);
  if (!(length > 0.0L)) return ctx.Best() + 1.0L;
  SearchRec search;
  search.P[1].x = 0.0L;
  search.P[2].x = 1.0L / length;
  BracketMinimum(ctx, search);
  Real alpha = 0.0L;
  const Real f = QuadraticSearch(ctx, search, alpha);
  for (std::size_t i = 0; i < ctx.Count(); ++i) {
    ctx.direction[i] *= alpha;
    ctx.base[i] += ctx.direction[i];
    if (ctx.base[i] < ctx.lower[i]) ctx.base[i] = ctx.lower[i];
    if (ctx.base[i] > ctx.upper[i]) ctx.base[i] = ctx.upper[i];
  }
  return f;
}

// The quadratic search's three entry points; false when a failed bound
// ends the optimisation.
static bool QuadraticFromBounds(MinMaxContext& ctx) {
  const Globals& g = G();
  SearchRec s;
  Real lo = ctx.lower[0];
  Real hi = ctx.upper[0];
  s.P[1].f = ctx.EvaluateLine(lo);
  if (ErrorNumber(g) != 0) {
    lo += kBoundRetreat * (hi - lo);
    if (ErrorNumber(g) > 0) return false;
  }
  s.P[2].f = ctx.EvaluateLine(hi);
  if (ErrorNumber(g) != 0) {
    hi -= kBoundRetreat * (hi - lo);
    if (ErrorNumber(g) > 0) return false;
  }
  s.P[3].f = ctx.EvaluateLine(ctx.guess);
  s.P[1].x = lo;
  s.P[2].x = hi;
  s.P[3].x = ctx.guess;
  Real at = 0.0L;
  (void)QuadraticSearch(ctx, s, at);
  return true;
}

void MinimiseOneVariable(MinMaxContext& ctx) {
  Globals& g = G();
  (void)ctx.EvaluateLine(ctx.guess);
  const Real start[] = {ctx.guess};
  ctx.ResetBest(start);
  do {
    ClearError(g);
    ctx.stop = false;
    if (ctx.method == kMinMaxQuadraticOrMetric) {
      if (!QuadraticFromBounds(ctx)) return;
    } else {
      SearchRec s;
      s.P[1].x = ctx.lower[0];
      s.P[2].x = ctx.upper[0];
      s.P[3].x = ctx.guess;
      Real at = 0.0L;
      (void)GoldenSectionSearch(ctx, s, at);
    }
    if (IsError(g, kErrCallLimit)) ctx.AskDoubleCallLimit();
  } while (IsError(g, kErrCallLimit) && !ctx.stop);
}

}  // namespace kyv

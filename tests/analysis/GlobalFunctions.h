// GlobalFunctions.h - the global optimisers' test problems: a function of
// the independent variables in place of the equations, which keeps every
// trial point, and the classic two-variable test functions with their
// published minima (Dixon and Szego, Towards Global Optimisation 2, 1978).
#pragma once

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/MinMaxContext.h"
#include "core/messages/ErrorNumbers.h"
#include "core/errors/Messages.h"
#include "platform/Real.h"

namespace kyv::global_test {

using Point = std::vector<Real>;
using PointFn = std::function<Real(const Point&)>;

class PointFunction final : public MinMaxContext {
 public:
  PointFunction(MinMaxStateRec& state, std::size_t n, PointFn f)
      : MinMaxContext(state, n), f_(std::move(f)), x_(n, 0.0L) {}

  std::vector<Point> trials;
  std::vector<Real> values;  // the objective at each trial
  bool fail_all = false;     // every trial fails to converge
  std::function<void(std::size_t)> on_trial;  // told each trial's number

 protected:
  void SetIndependent(std::size_t i, Real x) override { x_[i] = x; }
  void SolveTrial() override {
    trials.push_back(x_);
    value_ = f_(x_);
    values.push_back(value_);
    if (on_trial) on_trial(trials.size());
    if (fail_all) SetError(kErrNoConvergence, "1", "", "10");
  }
  Real Objective() const override { return value_; }

 private:
  PointFn f_;
  Point x_;
  Real value_ = 0.0L;
};

inline Real Branin(const Point& p) {
  constexpr Real pi = std::numbers::pi_v<Real>;
  const Real x = p[0], y = p[1];
  const Real b = 5.1L / (4.0L * pi * pi), c = 5.0L / pi, t = 1.0L / (8.0L * pi);
  const Real a = y - b * x * x + c * x - 6.0L;
  return a * a + 10.0L * (1.0L - t) * std::cos(x) + 10.0L;
}

inline Real GoldsteinPrice(const Point& p) {
  const Real x = p[0], y = p[1];
  const Real a = x + y + 1.0L, b = 2.0L * x - 3.0L * y;
  return (1.0L + a * a *
                     (19.0L - 14.0L * x + 3.0L * x * x - 14.0L * y +
                      6.0L * x * y + 3.0L * y * y)) *
         (30.0L + b * b *
                      (18.0L - 32.0L * x + 12.0L * x * x + 48.0L * y -
                       36.0L * x * y + 27.0L * y * y));
}

inline Real SixHumpCamel(const Point& p) {
  const Real x = p[0], y = p[1];
  return (4.0L - 2.1L * x * x + x * x * x * x / 3.0L) * x * x + x * y +
         (-4.0L + 4.0L * y * y) * y * y;
}

struct GlobalProblem {
  const char* name;
  PointFn f;
  Point lower, upper;
  std::vector<Point> minimisers;  // published
  Real best;                      // published f*
};

inline const std::vector<GlobalProblem>& GlobalProblems() {
  constexpr Real pi = std::numbers::pi_v<Real>;
  static const std::vector<GlobalProblem> problems = {
      {"Branin", Branin, {-5, 0}, {10, 15},
       {{-pi, 12.275L}, {pi, 2.275L}, {9.42478L, 2.475L}}, 0.397887L},
      {"Goldstein-Price", GoldsteinPrice, {-2, -2}, {2, 2}, {{0, -1}}, 3},
      {"six-hump camel", SixHumpCamel, {-3, -2}, {3, 2},
       {{0.0898L, -0.7126L}, {-0.0898L, 0.7126L}}, -1.031628L},
  };
  return problems;
}

// The published minimiser nearest to `x`, measured in parts of the range.
inline Real RangeDistance(const GlobalProblem& p, const Point& x) {
  Real nearest = 1e30L;
  for (const Point& m : p.minimisers) {
    Real d = 0.0L;
    for (std::size_t i = 0; i < m.size(); ++i)
      d = std::max(d, std::fabs(x[i] - m[i]) / (p.upper[i] - p.lower[i]));
    nearest = std::min(nearest, d);
  }
  return nearest;
}

}  // namespace kyv::global_test

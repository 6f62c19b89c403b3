// Levenberg-Marquardt fits of models with NIST's certified nonlinear
// regressions, and the iteration's stopping rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "NistStrd.h"
#include "analysis/CurveFitUser.h"
#include "core/model/ErrorState.h"

namespace kyv {
namespace KYV_TEST_UID {

using Coefs = std::span<const Real>;

using test::Agrees;

UserFitModel Unbounded(int npars,
                       std::function<Real(Real, Coefs)> predict) {
  UserFitModel m;
  m.NPars = npars;
  m.Predict = std::move(predict);
  m.Lower.fill(-kInfinity);
  m.Upper.fill(kInfinity);
  return m;
}

class CurveFitUser : public CoreTest {};

struct NistModelCase {
  const char* Set;
  int NPars;
  Real (*Predict)(Real, Coefs);
  bool FromStart1;  // NoInt1 has no starting values
  // Lanczos3 takes about 370 iterations from either start and MGH09 about
  // 330 from start 1, past the default limit of 100.
  std::int32_t MaxIterations;
};

TEST_F(CurveFitUser, NistNonlinearSetsMatchCertifiedValues) {
  const NistModelCase cases[] = {
      {"Misra1a", 2, [](Real x, Coefs b) { return b[0] * (1 - std::exp(-b[1] * x)); }, true, 100},
      {"Chwirut2", 3, [](Real x, Coefs b) { return std::exp(-b[0] * x) / (b[1] + b[2] * x); }, true, 100},
      {"DanWood", 2, [](Real x, Coefs b) { return b[0] * std::pow(x, b[1]); }, true, 100},
      {"NoInt1", 1, [](Real x, Coefs b) { return b[0] * x; }, false, 100},
      {"Lanczos3", 6, [](Real x, Coefs b) {
         return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-b[3] * x) +
                b[4] * std::exp(-b[5] * x); }, true, 1000},
      {"MGH09", 4, [](Real x, Coefs b) {
         return b[0] * (x * x + x * b[1]) / (x * x + x * b[2] + b[3]); }, true, 1000},
      {"Thurber", 7, [](Real x, Coefs b) {
         return (b[0] + b[1] * x + b[2] * x * x + b[3] * x * x * x) /
                (1 + b[4] * x + b[5] * x * x + b[6] * x * x * x); }, true, 100},
  };
  UserFitOptions opt;
  opt.StopTolerance = 1e-10L;
  for (const NistModelCase& c : cases) {
    const test::NistSet set = test::ReadNistSet(c.Set);
    if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
    ASSERT_EQ(static_cast<int>(set.Params.size()), c.NPars) << c.Set;
    opt.MaxIterations = c.MaxIterations;
    for (const int start : {2, 1}) {
      if (start == 1 && !c.FromStart1) continue;
      SCOPED_TRACE(std::string(c.Set) + " start " + std::to_string(start));
      std::vector<Real> a0;
      for (const auto& p : set.Params)
        a0.push_back(p.Starts.size() >= 2 ? p.Starts[start - 1] : 0.0L);
      ClearError();
      const UserFitResult r =
          FitUserModel(Unbounded(c.NPars, c.Predict), set.X, set.Y, a0, opt);
      EXPECT_EQ(ErrorNumber(), 0);
      EXPECT_TRUE(r.Converged);
      for (int k = 0; k < c.NPars; ++k) {
        const auto& cert = set.Params[static_cast<std::size_t>(k)];
        EXPECT_TRUE(Agrees(r.A[k], cert.Estimate, 4)) << "a" << k;
        EXPECT_TRUE(Agrees(r.Stats.StdError[k], cert.StdDev, 4)) << "se" << k;
      }
      EXPECT_TRUE(Agrees(r.Stats.RMS, set.ResidualSD, 4));
      EXPECT_EQ(r.Stats.R2, -1.0L);
    }
  }
}

TEST_F(CurveFitUser, StraightLineEqualsOrderOnePolynomial) {
  const std::vector<Real> x{1, 2, 3, 4, 5};
  const std::vector<Real> y{3.1L, 4.9L, 7.2L, 8.8L, 11.1L};
  const auto poly = FitNamedCurve(kFitPolynomial, 1, x, y);
  ASSERT_TRUE(poly.has_value());
  const UserFitResult r = FitUserModel(
      Unbounded(2, [](Real v, Coefs b) { return b[0] + b[1] * v; }), x, y,
      std::vector<Real>{0, 0}, {});
  EXPECT_NEAR(static_cast<double>(r.A[0]), static_cast<double>(poly->A[0]), 1e-6);
  EXPECT_NEAR(static_cast<double>(r.A[1]), static_cast<double>(poly->A[1]), 1e-6);
}

TEST_F(CurveFitUser, ZeroStartStepsByAMillionth) {
  std::vector<Real> seen;
  const std::vector<Real> x{1};
  const std::vector<Real> y{1};
  UserFitOptions opt;
  opt.MaxIterations = 0;
  FitUserModel(Unbounded(1, [&](Real, Coefs b) {
                 seen.push_back(b[0]);
                 return b[0];
               }),
               x, y, std::vector<Real>{0}, opt);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[1], -1e-6L);
  EXPECT_EQ(seen[2], 1e-6L);
}

TEST_F(CurveFitUser, BoundsAtTheGuessPinTheCoefficient) {
  const std::vector<Real> x{1, 2, 3};
  const std::vector<Real> y{2, 4, 6};
  UserFitModel m = Unbounded(1, [](Real v, Coefs b) { return b[0] * v; });
  m.Lower[0] = m.Upper[0] = 1.5L;
  const UserFitResult r = FitUserModel(m, x, y, std::vector<Real>{1.5L}, {});
  EXPECT_EQ(r.A[0], 1.5L);
  EXPECT_EQ(r.ClippedIndex, 0);
}

TEST_F(CurveFitUser, EndsAfterSmallStepsOrFailedSteps) {
  // An exact model: after the first steps chi-square stays 0, every later
  // step fails, and 2 NPars + 1 failures end the fit.
  const std::vector<Real> x{1, 2, 3};
  const std::vector<Real> y{2, 4, 6};
  const UserFitResult r = FitUserModel(
      Unbounded(1, [](Real v, Coefs b) { return b[0] * v; }), x, y,
      std::vector<Real>{2}, {});
  EXPECT_EQ(r.Iterations, 3);
  EXPECT_EQ(r.End, UserFitEnd::FailedSteps);
  EXPECT_TRUE(r.Converged);
  // Past the limit: a model that keeps improving slowly.
  UserFitOptions opt;
  opt.MaxIterations = 1;
  opt.StopTolerance = 0;
  const UserFitResult slow = FitUserModel(
      Unbounded(1, [](Real v, Coefs b) { return std::exp(b[0] * v); }), x,
      std::vector<Real>{1, 50, 3}, std::vector<Real>{0.1L}, opt);
  EXPECT_EQ(slow.End, UserFitEnd::IterationLimit);
  EXPECT_FALSE(slow.Converged);
  EXPECT_EQ(slow.Iterations, 2);
  // Every improvement counts as small under a huge tolerance: the third
  // in a row ends the fit.
  opt.MaxIterations = 100;
  opt.StopTolerance = 1e30L;
  const UserFitResult small = FitUserModel(
      Unbounded(1, [](Real v, Coefs b) { return std::exp(b[0] * v); }), x,
      std::vector<Real>{1, 50, 3}, std::vector<Real>{0.1L}, opt);
  EXPECT_EQ(small.Iterations, 3);
}

// Models that fit their points exactly: the sum of squares ends at 0 or at
// the rounding level of the data, where no step can lower it measurably,
// and the fit has converged at the closed-form coefficients.
TEST_F(CurveFitUser, ExactFitsConvergeAtZeroOrRoundingLevelResidual) {
  struct ExactCase {
    const char* Name;
    Real (*Predict)(Real, Coefs);
    Real A0, A1;    // the coefficients the points were made with
    Real G0, G1;    // the guesses
    bool AsDouble;  // points rounded to double, as a file's 17 digits give
  };
  const ExactCase cases[] = {
      {"line y = 2x + 1", [](Real x, Coefs b) { return b[0] + b[1] * x; },
       1, 2, 0, 1, false},
      {"exp y = e^x, Real points",
       [](Real x, Coefs b) { return b[0] * std::exp(b[1] * x); }, 1, 1, 2,
       0.5L, false},
      {"exp y = e^x, double points",
       [](Real x, Coefs b) { return b[0] * std::exp(b[1] * x); }, 1, 1, 2,
       0.5L, true},
      {"exp y = 3 e^(-0.7x), double points",
       [](Real x, Coefs b) { return b[0] * std::exp(b[1] * x); }, 3, -0.7L,
       1, 0, true},
  };
  // Ten digits of the closed form: far beyond the data's own rounding.
  constexpr int kDigits = 10;
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<Real> x{1, 2, 3, 4, 5};
    std::vector<Real> y;
    const std::vector<Real> made{c.A0, c.A1};
    for (const Real v : x) {
      const Real exact = c.Predict(v, made);
      y.push_back(c.AsDouble ? static_cast<Real>(static_cast<double>(exact))
                             : exact);
    }
    const UserFitResult r = FitUserModel(Unbounded(2, c.Predict), x, y,
                                         std::vector<Real>{c.G0, c.G1}, {});
    EXPECT_FALSE(HasError());
    EXPECT_NE(r.End, UserFitEnd::IterationLimit);
    EXPECT_TRUE(r.Converged) << "predicted " << static_cast<double>(r.Predicted)
                             << ", chi2 " << static_cast<double>(r.ChiSquare);
    EXPECT_TRUE(Agrees(r.A[0], c.A0, kDigits));
    EXPECT_TRUE(Agrees(r.A[1], c.A1, kDigits));
  }
}

// A model that jumps by 10 where a0 reaches 1 holds the fit of y = 2x from
// a0 = 0.5 below the jump: the steps towards 2 fail, though chi2 (31.5)
// would fall by all of itself were the model smooth. The failed steps end
// the fit, and it has not converged. A coefficient held on its bound
// below the jump is at its constrained minimum and has converged.
TEST_F(CurveFitUser, FailedStepsAwayFromAMinimumHaveNotConverged) {
  const std::vector<Real> x{1, 2, 3};
  const std::vector<Real> y{2, 4, 6};
  const auto jump = [](Real v, Coefs b) {
    return b[0] * v + (b[0] >= 1 ? 10 : 0);
  };
  const UserFitResult r =
      FitUserModel(Unbounded(1, jump), x, y, std::vector<Real>{0.5L}, {});
  EXPECT_FALSE(HasError());
  EXPECT_EQ(r.End, UserFitEnd::FailedSteps);
  EXPECT_FALSE(r.Converged);
  EXPECT_LT(r.A[0], 1.0L);
  EXPECT_NEAR(static_cast<double>(r.Predicted), 1.0, 1e-6);

  UserFitModel held = Unbounded(1, jump);
  held.Upper[0] = 0.75L;
  const UserFitResult h =
      FitUserModel(held, x, y, std::vector<Real>{0.5L}, {});
  EXPECT_EQ(h.A[0], 0.75L);
  EXPECT_EQ(h.ClippedIndex, 0);
  EXPECT_TRUE(h.Converged);
}

TEST_F(CurveFitUser, EvaluatesOnlyInItsPassesAndBiasIsOfTheResult) {
  // Each pass over the points makes 2 NPars + 1 evaluations a point: the
  // first step two passes (at the start and at its trial), every later
  // iteration one. The bias is that of the coefficients returned, also
  // after steps that were refused.
  const std::vector<Real> x{1, 2, 3, 4, 5, 6};
  const std::vector<Real> y{2.1L, 3.3L, 3.9L, 4.6L, 4.8L, 5.2L};
  const auto model = [](Real v, Coefs b) {
    return b[0] * (1 - std::exp(-b[1] * v));
  };
  std::size_t calls = 0;
  UserFitOptions opt;
  opt.MaxIterations = 30;
  opt.StopTolerance = 0;
  const UserFitResult r = FitUserModel(Unbounded(2, [&](Real v, Coefs b) {
                                         ++calls;
                                         return model(v, b);
                                       }),
                                       x, y, std::vector<Real>{5, 0.5L}, opt);
  ASSERT_FALSE(HasError());
  const std::size_t passes = static_cast<std::size_t>(r.Iterations) + 2;
  EXPECT_EQ(calls, passes * x.size() * 5);
  Real sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i)
    sum += model(x[i], Coefs(r.A.data(), 2)) - y[i];
  EXPECT_NEAR(static_cast<double>(r.Stats.Bias),
              static_cast<double>(sum / x.size()), 1e-15);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// CurveFitNistTest.cpp - the user-equation fit over all 27 nonlinear sets
// of NIST's StRD from both starting values, at the default stopping rules
// and at tolerance 1e-10 with 1,000 iterations: a fit is either reported
// as converged and then right, or reported as not converged.
#include "analysis/CurveFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "NistStrd.h"
#include "ProgramFixture.h"
#include "core/model/ErrorState.h"
#include "core/model/VariableRec.h"

namespace kyv {
namespace KYV_TEST_UID {

struct NistFitCase {
  const char* Set;
  // NIST's model with b1, b2 ... written a0, a1 ...; angles are in
  // degrees, so 2 pi x / 12 radians is 30 x degrees and arctan / pi is
  // arctan in degrees / 180.
  const char* Equation;
};

// Nelson has two predictors: X = 1000 x1 + x2 carries both (x2 < 1000), and
// Y is ln y, as its model is written.
const NistFitCase kNistFitCases[] = {
    {"Bennett5", "Y = a0*(a1+X)^(-1/a2)"},
    {"BoxBOD", "Y = a0*(1-exp(-a1*X))"},
    {"Chwirut1", "Y = exp(-a0*X)/(a1+a2*X)"},
    {"Chwirut2", "Y = exp(-a0*X)/(a1+a2*X)"},
    {"DanWood", "Y = a0*X^a1"},
    {"ENSO",
     "Y = a0 + a1*cos(30*X) + a2*sin(30*X) + a4*cos(360*X/a3) + "
     "a5*sin(360*X/a3) + a7*cos(360*X/a6) + a8*sin(360*X/a6)"},
    {"Eckerle4", "Y = (a0/a1)*exp(-0.5*((X-a2)/a1)^2)"},
    {"Gauss1",
     "Y = a0*exp(-a1*X) + a2*exp(-(X-a3)^2/a4^2) + a5*exp(-(X-a6)^2/a7^2)"},
    {"Gauss2",
     "Y = a0*exp(-a1*X) + a2*exp(-(X-a3)^2/a4^2) + a5*exp(-(X-a6)^2/a7^2)"},
    {"Gauss3",
     "Y = a0*exp(-a1*X) + a2*exp(-(X-a3)^2/a4^2) + a5*exp(-(X-a6)^2/a7^2)"},
    {"Hahn1",
     "Y = (a0 + a1*X + a2*X^2 + a3*X^3) / (1 + a4*X + a5*X^2 + a6*X^3)"},
    {"Kirby2", "Y = (a0 + a1*X + a2*X^2) / (1 + a3*X + a4*X^2)"},
    {"Lanczos1", "Y = a0*exp(-a1*X) + a2*exp(-a3*X) + a4*exp(-a5*X)"},
    {"Lanczos2", "Y = a0*exp(-a1*X) + a2*exp(-a3*X) + a4*exp(-a5*X)"},
    {"Lanczos3", "Y = a0*exp(-a1*X) + a2*exp(-a3*X) + a4*exp(-a5*X)"},
    {"MGH09", "Y = a0*(X^2+X*a1) / (X^2+X*a2+a3)"},
    {"MGH10", "Y = a0*exp(a1/(X+a2))"},
    {"MGH17", "Y = a0 + a1*exp(-X*a3) + a2*exp(-X*a4)"},
    {"Misra1a", "Y = a0*(1-exp(-a1*X))"},
    {"Misra1b", "Y = a0*(1-(1+a1*X/2)^(-2))"},
    {"Misra1c", "Y = a0*(1-(1+2*a1*X)^(-0.5))"},
    {"Misra1d", "Y = a0*a1*X*((1+a1*X)^(-1))"},
    {"Nelson",
     "Y = a0 - a1*trunc(X/1000)*exp(-a2*(X-1000*trunc(X/1000)))"},
    {"Rat42", "Y = a0/(1+exp(a1-a2*X))"},
    {"Rat43", "Y = a0/((1+exp(a1-a2*X))^(1/a3))"},
    {"Roszman1", "Y = a0 - a1*X - arctan(a2/(X-a3))/180"},
    {"Thurber",
     "Y = (a0 + a1*X + a2*X^2 + a3*X^3) / (1 + a4*X + a5*X^2 + a6*X^3)"},
};

// What one fit gave, against the certified values.
struct NistRun {
  bool Converged = false;
  bool Reported = false;     // a message said why it did not converge
  bool FourDigits = true;    // every coefficient and standard error
  Real SumOfSquares = 0.0L;  // of the coefficients reached
};

class CurveFitNist : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fit_.XAxisName = "X";
    fit_.YAxisName = "Y";
    settings_.FitKind = kFitUserEquation;
  }

  // Fits `equation` to the points from NIST's start `start`.
  NistRun FitFromStart(const char* equation, const test::NistSet& set, int start,
              const std::vector<Real>& x, const std::vector<Real>& y) {
    NistRun r;
    EXPECT_TRUE(fit_.CheckUserEqn(equation)) << LastBox();
    EXPECT_EQ(fit_.NPars, static_cast<int>(set.Params.size()));
    if (fit_.NPars != static_cast<int>(set.Params.size())) return r;
    for (int k = 0; k < fit_.NPars; ++k)
      fit_.Coefficient(fit_.ROrderA[k])->Guess =
          set.Params[static_cast<std::size_t>(k)].Starts[start - 1];
    fit_.SetPoints(x, y);
    const std::size_t boxes = services().boxes.size();
    (void)fit_.doCurveFit();
    EXPECT_TRUE(fit_.HasCoefficients());
    r.Converged = fit_.Converged();
    r.Reported = services().boxes.size() > boxes;
    for (int k = 0; k < fit_.NPars; ++k) {
      const auto& cert = set.Params[static_cast<std::size_t>(k)];
      r.FourDigits = r.FourDigits &&
                     test::Agrees(fit_.A[k], cert.Estimate, 4) &&
                     test::Agrees(fit_.StdError[k], cert.StdDev, 4);
    }
    const Real dof = static_cast<Real>(x.size()) - fit_.NPars;
    r.SumOfSquares = fit_.RMS * fit_.RMS * dof;
    ClearError();
    return r;
  }

  void CheckAllSets(Real tolerance, std::int32_t iterations,
                    bool four_digits);

  std::string LastBox() {
    return services().boxes.empty() ? std::string()
                                    : services().boxes.back().text;
  }

  CurveFitSettingsRec settings_;
  CurveFit fit_{settings_};
};

// Each set from both starts at one setting. A fit reported as converged
// has reached the certified minimum: with `four_digits` every certified
// coefficient and standard error to 4 significant digits, else its sum of
// squares within 0.1 %. Every other fit says why it did not converge.
void CurveFitNist::CheckAllSets(Real tolerance, std::int32_t iterations,
                                bool four_digits) {
  settings_.StopTolerance = tolerance;
  settings_.MaxIterations = iterations;
  int agree = 0, converged = 0, runs = 0;
  for (const NistFitCase& c : kNistFitCases) {
    const test::NistSet set = test::ReadNistSet(c.Set);
    if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
    const bool nelson = std::string(c.Set) == "Nelson";
    std::vector<Real> x, y;
    for (const auto& row : set.Rows) {
      x.push_back(nelson ? 1000 * row[1] + row[2] : row[1]);
      y.push_back(nelson ? std::log(row[0]) : row[0]);
    }
    const Real dof = static_cast<Real>(x.size() - set.Params.size());
    const Real certified = set.ResidualSD * set.ResidualSD * dof;
    for (const int start : {1, 2}) {
      SCOPED_TRACE(std::string(c.Set) + " from start " +
                   std::to_string(start));
      const NistRun r = FitFromStart(c.Equation, set, start, x, y);
      ++runs;
      converged += r.Converged;
      agree += r.FourDigits;
      if (!r.Converged) {
        EXPECT_TRUE(r.Reported);
      } else if (four_digits) {
        EXPECT_TRUE(r.FourDigits);
      } else {
        EXPECT_LE(r.SumOfSquares, 1.001L * certified);
      }
    }
  }
  std::printf("%d of %d runs converged, %d reach 4 digits\n", converged, runs,
              agree);
}

// Stopped at the limit (Lanczos1-3, Bennett5, MGH10 ...), or by small
// steps far from the minimum (Hahn1 and Eckerle4 from start 1, held short
// by a large damping): reported, not passed as converged.
TEST_F(CurveFitNist, AtTheDefaultsNoStuckOrLimitedFitPassesAsConverged) {
  CheckAllSets(1e-4L, 100, /*four_digits=*/false);
}

TEST_F(CurveFitNist, AtTolerance1e10ConvergedFitsHaveFourDigits) {
  CheckAllSets(1e-10L, 1000, /*four_digits=*/true);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

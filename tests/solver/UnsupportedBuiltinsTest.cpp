// UnsupportedBuiltinsTest.cpp - the built-in tokens this version does not
// evaluate stop with error 1222 naming the function as the built-in table
// spells it, PROBABILITY of the statistics token, and the tokens that are
// meant to do nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "EquationBuilder.h"
#include "RealNear.h"
#include "SolverFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "solver/Evaluator.h"
#include "solver/UnsupportedBuiltins.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t C = kTokConstant;

class UnsupportedBuiltinsTest : public SolverTest {
 protected:
  // `token` over constants `values` (the sub-code first where it has one).
  Real Call(std::int32_t token, const std::vector<Real>& values) {
    std::vector<std::int32_t> code(values.size(), C);
    code.push_back(token);
    eqn_ = BuildEquation(code, values);
    G().ErrorNo = 0;
    return EvaluateEquation(*eqn_, 0);
  }
  std::unique_ptr<EquationRec> eqn_;
};

// The two-argument INTEGRAL of table runs is the one form left; its
// message names the function as the built-in table spells it.
TEST_F(UnsupportedBuiltinsTest, Error1222NamesTheFunction) {
  SetFunctionNotSupported(kTokIntegral, 0);
  EXPECT_EQ(G().ErrorNo, kErrFunctionNotSupportedYet);
  EXPECT_EQ(GetMessageText(kErrFunctionNotSupportedYet),
            "The INTEGRAL function is not supported in this version of KYV.");
}

// These tokens are marks of the compiled code, not calls.
TEST_F(UnsupportedBuiltinsTest, MarkTokensDoNothing) {
  for (const std::int32_t token :
       {1, 2, 3, 4, 195, 196, 197, 205, 206, 207, 224}) {
    SCOPED_TRACE(token);
    EXPECT_EQ(Call(token, {2.5L}), 2.5L);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

// The erf series against python3's double: a few units of double's last
// place.
constexpr Real kProbabilityTolerance = 1e-14L;

struct ProbabilityCase {
  const char* name;
  std::vector<Real> args;  // x_1, x_2, mean, deviation
  Real want;               // python3: 0.5*(erf(z_2/sqrt 2) - erf(z_1/sqrt 2))
};

const ProbabilityCase kProbability[] = {
    {"one deviation about the mean", {-1, 1, 0, 1}, 0.6826894921370859L},
    {"mean to 1.96 deviations", {0, 1.96L, 0, 1}, 0.47500210485177957L},
    {"shifted and scaled", {0, 3, 1, 2}, 0.532807207342556L},
};

TEST_F(UnsupportedBuiltinsTest, ProbabilityOfANormalVariable) {
  for (const ProbabilityCase& c : kProbability) {
    SCOPED_TRACE(c.name);
    std::vector<Real> values{101};
    values.insert(values.end(), c.args.begin(), c.args.end());
    EXPECT_REAL_NEAR(Call(kTokTableStatistics, values), c.want,
                     kProbabilityTolerance);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(UnsupportedBuiltinsTest, StatisticsWithTooFewValuesIsError3) {
  Call(kTokTableStatistics, {101, 0, 1, 2});
  EXPECT_EQ(G().ErrorNo, kErrSyntax);
}

}  // namespace
}  // namespace kyv

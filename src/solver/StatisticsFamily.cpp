// StatisticsFamily.cpp - token 243: the table statistics, PROBABILITY,
// UNCERT.PARDIF and UNCERT.PERCENT, and error 1222 for the members not
// evaluated in this version.
#include "solver/StatisticsFamily.h"

#include <cstdint>
#include <limits>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Tokens.h"
#include "solver/EvalFrame.h"
#include "solver/SpecialFunctions.h"
#include "solver/TableStatistics.h"
#include "solver/UncertaintyFunctions.h"
#include "solver/UnsupportedBuiltins.h"

namespace kyv {

static constexpr std::int32_t kStatisticsArgs = 4;

// Above the sub-code: the values of X and Y, then their variable numbers.
static void RunUncertaintyFunction(EvalFrame& f, std::int32_t sub,
                                   std::int32_t sub_slot) {
  const auto x_var = RoundedOperand(f.stack[f.sp - 1], 0, kMaxVariables);
  const auto y_var = RoundedOperand(f.stack[f.sp], 0, kMaxVariables);
  if (!x_var || !y_var) {
    SetError(kErrSyntax);  // the compiler writes whole variable numbers
    return;
  }
  Real r = 0.0L;
  if (sub == kSubUncertPercent) {
    r = UncertaintyPercent(*x_var, *y_var);
  } else {
    Real ux = 0.0L;
    Real uy = 0.0L;
    r = UncertaintyPartialDerivative(*x_var, *y_var, ux, uy);
  }
  f.sp = sub_slot;
  f.stack[sub_slot] = r;
}

}  // namespace kyv

void kyv::RunStatisticsFamily(EvalFrame& f) {
  if (f.sp <= kStatisticsArgs) {
    SetError(kErrSyntax);
    return;
  }
  const std::int32_t sub_slot = f.sp - kStatisticsArgs;
  const auto sub = RoundedOperand(f.stack[sub_slot],
                                  std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
  if (sub && *sub >= kFirstTableStatistic && *sub <= kLastTableStatistic) {
    RunTableStatistic(f, *sub);
    return;
  }
  if (sub && (*sub == kSubUncertParDif || *sub == kSubUncertPercent)) {
    RunUncertaintyFunction(f, *sub, sub_slot);
    return;
  }
  if (!sub || *sub != kSubProbability) {
    SetFunctionNotSupported(kTokTableStatistics, sub ? *sub : 0);
    return;
  }
  const Real* x = &f.stack[sub_slot + 1];  // x_1, x_2, mean, deviation
  const Real p = NormalProbability(x[0], x[1], x[2], x[3]);
  f.sp = sub_slot;
  f.stack[sub_slot] = p;
}

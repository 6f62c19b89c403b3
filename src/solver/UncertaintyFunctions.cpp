// UncertaintyFunctions.cpp - UNCERT.PARDIF and UNCERT.PERCENT.
#include "solver/UncertaintyFunctions.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"

namespace kyv {

// The 1-based position of `var_no` in `list`, 0 when absent.
static std::int32_t PositionIn(const std::vector<std::int32_t>& list,
                               std::int32_t var_no) {
  // A linear search that yields the first match when a number is listed twice; callers test for 0,
  // which no real position can take.
  const auto at = std::find(list.begin(), list.end(), var_no);
  if (at == list.end()) return 0;
  return static_cast<std::int32_t>(at - list.begin()) + 1;
}

// Null without a main block or for a number outside 1 to the list's size, so callers can pass an
// unchecked number, 0 included, and test the result.
static const VariableRec* UncertaintyFunctionsMainVariable(
    std::int32_t var_no) {
  const BlockRec* main = DocumentState().MainBlock;
  if (main == nullptr || var_no < 1 ||
      var_no > static_cast<std::int32_t>(main->Variable.size()))
    return nullptr;
  return main->Variable[var_no - 1].get();
}

static std::string_view NameOf(const VariableRec* v) {
  return v != nullptr ? std::string_view(v->Name) : std::string_view();
}

// The absolute uncertainty of measured variable `y` at position `m`.
static Real MeasuredUncertainty(const UncertaintyAnalysisRec& run,
                                const VariableRec& y, std::int32_t m) {
  Real u = y.Uncertainty;
  const std::size_t i = static_cast<std::size_t>(m - 1);
  // A list shorter than the measured variables gives 0 here, which the lookup turns into null, so
  // y keeps its own Uncertainty.
  const std::int32_t source =
      i < run.UncertaintyVarNo.size() ? run.UncertaintyVarNo[i] : 0;
  const VariableRec* s = UncertaintyFunctionsMainVariable(source);
  if (s != nullptr && s->InUse != 0) u = s->Value;
  // Scales whichever source was used: a relative 0.02 on a Value of 50 becomes 1.
  if (y.RelativeUC) u *= y.Value;
  return u;
}

// Shared by both public functions; `function` only names the caller in the error. Both outputs are
// zeroed first, so an early return leaves no stale values.
static Real PartialDerivativeNamed(std::string_view function,
                                   std::int32_t x_var, std::int32_t y_var,
                                   Real& x_uncertainty, Real& y_uncertainty) {
  x_uncertainty = 0.0L;
  y_uncertainty = 0.0L;
  if (!PropagatesUncertainty()) {
    SetError(kErrNotInUncertainty, function);
    return 0.0L;
  }
  UncertaintyAnalysisRec& run = CalculationState().UncertaintyAnalysis;
  // Compiled for a propagation whose variables are not chosen yet: the
  // derivatives read 0, and the propagation solves such equations again.
  if (run.CalculatedVars.empty() && run.MeasuredVars.empty()) {
    run.DerivativesRead = true;
    return 0.0L;
  }
  const VariableRec* x = UncertaintyFunctionsMainVariable(x_var);
  const std::int32_t c = PositionIn(run.CalculatedVars, x_var);
  if (x == nullptr || c == 0) {
    SetError(kErrNotUncertaintyVar, NameOf(x), "calculated");
    return 0.0L;
  }
  // Set before y is checked, so an error about y still returns x's uncertainty, with y's left at
  // 0.
  x_uncertainty = x->Uncertainty;
  const VariableRec* y = UncertaintyFunctionsMainVariable(y_var);
  const std::int32_t m = PositionIn(run.MeasuredVars, y_var);
  if (y == nullptr || m == 0) {
    SetError(kErrNotUncertaintyVar, NameOf(y), "measured");
    return 0.0L;
  }
  y_uncertainty = MeasuredUncertainty(run, *y, m);
  // Reached only once both variables are accepted; a call that fails does not set the flag.
  run.DerivativesRead = true;
  // Both positions are 1-based, as PositionIn returns them.
  const std::size_t at = DerivativeIndex(c, m);
  assert(at < run.PartialDerivatives.size() &&
         "derivative matrix smaller than its variable lists");
  // Where asserts are compiled out, an index past the matrix reads as 0 instead of out of bounds.
  return at < run.PartialDerivatives.size() ? run.PartialDerivatives[at] : 0.0L;
}

}  // namespace kyv

kyv::Real kyv::UncertaintyPartialDerivative(std::int32_t x_var,
                                            std::int32_t y_var,
                                            Real& x_uncertainty,
                                            Real& y_uncertainty) {
  return PartialDerivativeNamed("Uncert.ParDif", x_var, y_var, x_uncertainty,
                                y_uncertainty);
}

kyv::Real kyv::UncertaintyPercent(std::int32_t x_var, std::int32_t y_var) {
  Real ux = 0.0L;
  Real uy = 0.0L;
  const Real d = PartialDerivativeNamed("Uncert.Percent", x_var, y_var, ux, uy);
  // The ux test prevents a division by zero and also covers empty variable lists, where ux stays
  // 0.
  if (HasError() || ux <= 0) return 0.0L;
  const Real share = d * uy;
  // With d = 2, uy = 0.5 and ux = 2, share is 1 and the result 1 * 100 / 4 = 25. Squaring drops
  // the derivative's sign.
  return share * share * 100 / (ux * ux);
}

// UncertaintyFunctions.h - UNCERT.PARDIF and UNCERT.PERCENT: equations
// that read the partial derivatives of a running uncertainty propagation.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// d x / d y for calculated variable `x_var` and measured variable `y_var`
// (main-program variable numbers) of the running analysis. `x_uncertainty`
// receives x's Uncertainty, `y_uncertainty` y's absolute uncertainty (the
// value of its uncertainty variable when it has one, times its Value when
// relative). Marks the derivatives as read. Error 586 without a running
// analysis, 587 when x is not calculated or y not measured; then 0.
Real UncertaintyPartialDerivative(std::int32_t x_var, std::int32_t y_var,
                                  Real& x_uncertainty, Real& y_uncertainty);

// The percentage of x's squared uncertainty that comes from y:
// (dx/dy u_y)^2 * 100 / u_x^2, 0 when u_x is not positive. Errors as
// UncertaintyPartialDerivative, naming this function.
Real UncertaintyPercent(std::int32_t x_var, std::int32_t y_var);

}  // namespace kyv

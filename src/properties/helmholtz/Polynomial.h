// Polynomial.h - sum c_i x^i by Horner's rule, the form the transport and
// ancillary correlations print their coefficients in.
#pragma once

#include <array>
#include <cstddef>

#include "platform/Real.h"

namespace kyv {

template <std::size_t N>
Real Polynomial(const std::array<Real, N>& c, Real x) {
  Real sum = 0.0L;
  for (std::size_t i = N; i-- > 0;) sum = sum * x + c[i];
  return sum;
}

}  // namespace kyv

// RealNear.h - a near-equality assertion that compares in Real; gtest's
// EXPECT_NEAR works in double, which loses the last 11 bits and overflows
// above 1.8e308.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Real.h"

namespace kyv {

inline std::string RealText(Real x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", x);
  return text;
}

inline ::testing::AssertionResult RealNearFormat(const char* got_expr,
                                                 const char* want_expr,
                                                 const char* tol_expr, Real got,
                                                 Real want, Real tol) {
  const Real diff = std::fabs(got - want);
  if (diff <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << got_expr << " = " << RealText(got) << " differs from " << want_expr
         << " = " << RealText(want) << " by " << RealText(diff)
         << ", more than " << tol_expr << " = " << RealText(tol);
}

}  // namespace kyv

#define EXPECT_REAL_NEAR(got, want, tol) \
  EXPECT_PRED_FORMAT3(::kyv::RealNearFormat, got, want, tol)

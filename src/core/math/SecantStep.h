// SecantStep.h - one step of a bracketed secant root search, the one-unknown
// solver's iteration.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// State of a secant search, kept by the caller between steps.
struct SecantState {
  Real X = 0.0L;     // in: point just evaluated; out: next point
  Real F = 0.0L;     // residual at X
  Real XOld = 0.0L;  // point the secant starts from, and its residual
  Real FOld = 0.0L;
  Real XPos = 0.0L;  // latest point with F >= 0 (FPos = 0: none known)
  Real FPos = 0.0L;
  Real XNeg = 0.0L;  // latest point with F < 0 (FNeg = 0: none known)
  Real FNeg = 0.0L;
  bool Bisecting = false;  // the previous step bisected the bracket
};

// One step of the bracketed secant search of F(X) = 0; `iteration` is 1 on
// the first step. Polls for a user stop (error 58).
void SecantStep(std::int32_t iteration, Real& X, Real& F, Real& XOld,
                Real& FOld, Real& XPos, Real& FPos, Real& XNeg, Real& FNeg,
                bool& Bisecting);
void SecantStep(std::int32_t iteration, SecantState& s);

}  // namespace kyv

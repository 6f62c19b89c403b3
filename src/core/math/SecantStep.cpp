// SecantStep.cpp - the bracketed secant step with its bisection fallback.
#include "core/math/SecantStep.h"

#include <cmath>

#include "core/errors/StopPoll.h"

namespace kyv {

void SecantStep(std::int32_t iteration, SecantState& s) {
  SecantStep(iteration, s.X, s.F, s.XOld, s.FOld, s.XPos, s.FPos, s.XNeg,
             s.FNeg, s.Bisecting);
}

// Bisection fallback: the bracket midpoint when both ends are known, and the
// next secant starts from the bracket end with the smaller residual.
static Real BisectStep(Real& X, Real& F, Real XPos, Real FPos, Real XNeg,
                       Real FNeg) {
  Real x_new = X;
  if (FPos != 0.0L && FNeg != 0.0L) x_new = (XPos + XNeg) / 2.0L;
  if (std::fabs(x_new) > kInfinity) x_new = X;
  if (FPos < std::fabs(FNeg)) {
    X = XPos;
    F = FPos;
  } else if (FNeg != 0.0L) {
    X = XNeg;
    F = FNeg;
  }
  return x_new;
}

void SecantStep(std::int32_t iteration, Real& X, Real& F, Real& XOld,
                Real& FOld, Real& XPos, Real& FPos, Real& XNeg, Real& FNeg,
                bool& Bisecting) {
  Real x_new = X;
  CheckUserAbort();
  bool reset = false;
  if (iteration == 1) {
    reset = true;
    Bisecting = false;
  }
  // A bisected point farther from zero than the kept end of its sign means
  // the bracket no longer holds the root.
  if (Bisecting && ((F > 0.0L && F > FPos) || (F <= 0.0L && F < FNeg)))
    reset = true;
  if (reset) {
    FPos = 0.0L;
    FNeg = 0.0L;
  }
  if (F < 0.0L) {
    FNeg = F;
    XNeg = X;
  } else {
    FPos = F;
    XPos = X;
  }
  Real ratio = -1.0L;
  if (X != XOld && F != FOld) {
    const Real slope = (F - FOld) / (X - XOld);
    x_new = X - F / slope;
    // Position of the secant point in the bracket: 0 at XPos, 1 at XNeg.
    ratio =
        (FPos > 0.0L && FNeg != 0.0L) ? (XPos - x_new) / (XPos - XNeg) : 0.5L;
    Bisecting = false;
  }
  if (ratio < 0.0L || ratio > 1.0L) {
    Bisecting = true;
    x_new = BisectStep(X, F, XPos, FPos, XNeg, FNeg);
  }
  XOld = X;
  FOld = F;
  X = x_new;
}

}  // namespace kyv

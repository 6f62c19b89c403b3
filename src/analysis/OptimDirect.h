// OptimDirect.h - DIRECT, the global search by dividing rectangles (Jones,
// Perttunen and Stuckman, J. Optim. Theory Appl. 79 (1993) 157): the box
// of the independent variables' bounds scaled to the unit cube, the
// rectangles that are potentially optimal for some Lipschitz constant
// trisected along their longest sides in every iteration. Every value
// comes from MinMaxContext::EvaluatePoint.
#pragma once

#include <span>

#include "platform/Real.h"

namespace kyv {

class MinMaxContext;

// An unexpected end of the search; its argument tells which.
inline constexpr int kErrDirectUnexpected = 911;
// The search's arguments of 911.
inline constexpr const char* kDirectEqualBounds = "IError=-3";
inline constexpr const char* kDirectStoreTooSmall = "IError=-4";
inline constexpr const char* kDirectLevelLimit =
    "Maximum number of levels has been reached.";

// One search from the independent variables' values `start` with at most
// ctx.max_calls evaluations. Ends with the model solved at the best point
// (912 pending when the calls ran out, 58 after the user's stop, 75 when
// the storage could not be had), except after 911, which leaves the
// variables at the last trial.
void DirectSearch(MinMaxContext& ctx, std::span<const Real> start);

}  // namespace kyv

// RandomValues.h - RANDOM and RANDG: random numbers that stay fixed for a
// call site within a table run, drawn from the program's own seedable
// generator (std::mt19937_64, 64 bits per uniform value).
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

struct EquationRec;

enum class RandomKind {
  Uniform,  // RANDOM(low, high, [seed])
  Normal,   // RANDG(mean, stddev, [seed])
};

// RANDOM (a = low, b = high) or RANDG (a = mean, b = standard deviation)
// called from `eqn` in routine `routine_no` (0 at the main level).
// A seed other than 0 and 99999 (no seed given) re-seeds the generator
// with its nearest integer first; one that is not a 64-bit integer is
// error 317 and gives -999. At the main level, and in a routine when the
// seed is 0, the value is remembered under the equation's upper-case text
// and the table run number, so the call gives one value per run; in a
// routine with another seed every call draws afresh. `eqn.OneUnknown` is
// cleared.
Real RememberedRandom(RandomKind kind, Real a, Real b, Real seed,
                      EquationRec& eqn, std::int32_t routine_no);

}  // namespace kyv

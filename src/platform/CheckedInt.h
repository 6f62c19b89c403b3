// CheckedInt.h - the one checked conversion of a Real to an integer: round
// half to even, and refuse NaN or values outside the wanted range instead of
// invoking undefined behaviour.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Real.h"

namespace kyv {

// round-half-even(x) when it lies in [lo, hi]; nullopt for NaN, infinities
// and out-of-range values.
[[nodiscard]] std::optional<std::int64_t> RoundToInt(Real x, std::int64_t lo,
                                                     std::int64_t hi);

// The same for the common 32-bit case.
[[nodiscard]] std::optional<std::int32_t> RoundToInt32(Real x);

}  // namespace kyv

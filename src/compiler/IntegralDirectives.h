// IntegralDirectives.h - $INTEGRALAUTOSTEP, which sets how the integrator
// chooses its step, and $TRACE, which names the main-program variables
// whose value is kept at every iteration.
#pragma once

#include <cstdint>
#include <string_view>

namespace kyv {

// Most variables one calculation traces.
inline constexpr std::int32_t kMaxTracedVariables = 255;

// $INTEGRALAUTOSTEP FIXED=n, RICHARDSON=ON|OFF, VARY=n, MIN=n, MAX=n,
// REDUCE=r, INCREASE=r on the upper-case directive text. MIN=n and MAX=n
// set the smallest and the largest step fraction 1/n. A key without "="
// shows message 607 and changes nothing; a value that cannot be read shows
// it and stores the key's fallback. The compile goes on.
void IntegralAutoStepDirective(std::string_view upper);

// $TRACE name ... /n on the upper-case directive text, in the second
// pass: appends each main variable not traced yet, /n keeps n iterations,
// and every traced variable gets a new history holding its guess. Error
// 1242 beyond kMaxTracedVariables.
void TraceDirective(std::string_view upper);

}  // namespace kyv

// WindowClicks.h - the rule the result windows share for a press that
// activates them: it selects nothing.
#pragma once

#include <cstdint>

namespace kyv {

// A click counts only 100 ms after the window's activation at tick
// `activate_time` (so the activating click selects nothing).
bool ClickCountsAfterActivation(std::uint32_t activate_time);

}  // namespace kyv

// HashProbe.h - the probe step of KYV's open-addressing name tables. Their
// home slots come from fixed hashes that read only a few characters, so
// names such as T1..T9999 share home slots; stepping by a second hash of the
// whole name keeps such runs from turning every look-up into a long scan.
#pragma once

#include <cstdint>
#include <string_view>

namespace kyv {

// A step in [1, slots - 1] that is coprime with `slots`, so that stepping
// from any home slot visits every slot once before it repeats.
std::int32_t ProbeStep(std::string_view key, std::int32_t slots);

}  // namespace kyv

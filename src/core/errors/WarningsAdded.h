// WarningsAdded.h - how many warnings AddWarning has been handed since the
// program started: a caller compares two counts to learn whether the work
// between them warned, whether or not the warnings model listed it.
#pragma once

#include <cstdint>

namespace kyv {

std::uint64_t WarningsAdded();

}  // namespace kyv

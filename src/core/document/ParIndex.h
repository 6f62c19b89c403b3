// ParIndex.h - the index of a user routine's parameters: the array of its
// parameter chain and the name hash that finds a parameter by name.
#pragma once

#include <cstdint>
#include <string_view>

namespace kyv {

// The slot of upper-case `name` in routine `func_no`'s ParHash: the slot
// that holds it, else the empty slot where it belongs; 0 when the routine
// has no hash of at least 5 slots or the probe runs off the end (it does
// not wrap around).
std::int32_t FindFuncProcVarSlot(std::string_view name, std::int32_t func_no);

// Rebuilds ParArray and ParHash (4 slots per parameter) of routine
// `func_no` from its parameter chain and notes whether a parameter stands
// for a COMMON variable; without one the routine's CommonText is emptied.
// Error 75 when memory runs out.
void BuildFuncParIndex(std::int32_t func_no);

// Frees the statement texts of routine `func_no`'s equations.
void FreeFuncProcEquationTexts(std::int32_t func_no);

}  // namespace kyv

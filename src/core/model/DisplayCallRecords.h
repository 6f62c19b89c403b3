// DisplayCallRecords.h - the kinds of call records that only the formatted
// equations read: their theFuncNo marks a call of a subprogram or module
// and an external CALL, whose code reads no record.
#pragma once

#include <cstdint>

namespace kyv {

inline constexpr std::int32_t kBlockCallFuncNo = -21;
inline constexpr std::int32_t kExternalCallFuncNo = -4;

}  // namespace kyv

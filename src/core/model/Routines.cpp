// Routines.cpp - creation of call references.
#include "core/model/Routines.h"

namespace kyv {

// Builds a call reference owned by the caller, with a zeroed argument area and the remaining
// fields at their defaults.
std::unique_ptr<FunctionRefRec> NewFunctionRef(const std::string& name,
                                               std::int32_t func_no,
                                               std::int32_t arg_bytes) {
  auto ref = std::make_unique<FunctionRefRec>();
  ref->FuncName = name;
  ref->theFuncNo = func_no;
  ref->ArgArraySize = arg_bytes;
  // Whole 4-byte entries: 10 bytes give 2.
  ref->ArgArray.assign(static_cast<std::size_t>(arg_bytes) / 4, 0);
  return ref;
}

}  // namespace kyv

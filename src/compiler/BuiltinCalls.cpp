// BuiltinCalls.cpp - the reader of built-in calls (placeholder).
#include "compiler/BuiltinCalls.h"

namespace kyv {

bool ReadBuiltinCall(std::string& /*text*/, std::size_t& /*next*/,
                     IdentifierRec& /*id*/) {
  return false;
}

}  // namespace kyv

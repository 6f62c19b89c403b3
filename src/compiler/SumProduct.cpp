// SumProduct.cpp - SUM and PRODUCT expansion (placeholder).
#include "compiler/SumProduct.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

void ExpandSumProduct(char /*op*/, BuiltinCallRec& /*call*/) {
  SetError(kErrNotSupportedYet, "SUM");
}

bool FindNextArgSeparator(std::string_view text, std::size_t& pos) {
  pos = text.size();
  return false;
}

}  // namespace kyv

// SumProduct.cpp - SUM and PRODUCT expansion (placeholder).
#include "compiler/SumProduct.h"

#include "compiler/CompilerSupport.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

void ExpandSumProduct(char /*op*/, BuiltinCallRec& call) {
  const std::size_t close = MatchingParen(call.text, call.open);
  const bool indexed =
      call.text.substr(call.open, close - call.open).find('=') !=
      std::string::npos;
  SetError(indexed ? kErrNotSupportedYet : kErrNoIndexSpecification, "SUM");
}

bool FindNextArgSeparator(std::string_view text, std::size_t& pos) {
  pos = text.size();
  return false;
}

}  // namespace kyv

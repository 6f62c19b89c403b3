// UnsupportedBuiltins.cpp - error 1222 for built-in calls this version
// does not evaluate, named as the built-in function table spells them.
#include "solver/UnsupportedBuiltins.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/catalog/FunctionTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Tokens.h"
#include "solver/EvalFrame.h"

namespace kyv {

// Arguments above the sub-code slot, as the compiler completes the calls
// of the families with several entries.
static std::optional<std::int32_t> ArgumentsAboveSubCode(std::int32_t token) {
  switch (token) {
    case kTokLookupCol:
      return 3;  // table, row, value
    case kTokLookup:
    case kTokLookupRow:
      return 4;  // table, row or column, column flag, column or value
    case kTokInterpolate:
      return 5;  // table, two columns, direction, value
    default:
      return std::nullopt;
  }
}

static bool IsOnlyEntryOf(const BuiltinFunctionRec& entry) {
  for (const BuiltinFunctionRec& e : BuiltinFunctionTable())
    if (e.Token == entry.Token && &e != &entry) return false;
  return true;
}

// The first entry of `token` with `sub_code`; a token of one entry is
// that entry; a sub-code of no entry gives the token's first entry.
static const BuiltinFunctionRec* EntryOf(std::int32_t token,
                                         std::int32_t sub_code) {
  const BuiltinFunctionRec* first = nullptr;
  for (const BuiltinFunctionRec& e : BuiltinFunctionTable()) {
    if (e.Token != token) continue;
    if (e.SubCode == sub_code || IsOnlyEntryOf(e)) return &e;
    if (first == nullptr) first = &e;
  }
  return first;
}

}  // namespace kyv

void kyv::SetFunctionNotSupported(std::int32_t token, std::int32_t sub_code) {
  const BuiltinFunctionRec* entry = EntryOf(token, sub_code);
  SetError(kErrFunctionNotSupportedYet,
           entry != nullptr ? entry->Name : std::to_string(token));
}

void kyv::RunUnsupportedBuiltin(EvalFrame& f, std::int32_t token) {
  std::int32_t sub_code = 0;
  const auto args = ArgumentsAboveSubCode(token);
  if (args && f.sp > *args) {
    const auto code = RoundedOperand(f.stack[f.sp - *args],
                                     std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    if (code) sub_code = *code;
  }
  SetFunctionNotSupported(token, sub_code);
}

// BuiltinCalls.h - calls of built-in functions in rewritten statement text:
// the reader that completes a call's argument list with what the evaluator
// expects (a sub-code in front, a count at the end, defaults, string
// numbers) and puts the function's token character in place of the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/CallArguments.h"

namespace kyv {

struct BuiltinFunctionRec;
struct IdentifierRec;

// A built-in call while its argument list is completed. The family
// translators rewrite the text after `open` only; the name before it stays
// until the reader replaces it, so `name_start` and `open` stay valid.
struct BuiltinCallRec {
  std::string& text;                // the statement's rewritten text
  const BuiltinFunctionRec& entry;  // the function's table entry
  std::size_t name_start = 0;       // first character of the name
  std::size_t open = 0;             // the "(" after the name
  std::int32_t count = 0;           // arguments, as the last scan found
  CallScanRec scan;                 // positions found by the last scan
  std::int32_t sub_code = 0;        // written after "(" when above 0
  std::int32_t token = 0;           // character that replaces the name
};

// Offered every name first: when it is a built-in followed by "(" (or PI),
// completes the call and leaves `next` on the token character (after the
// name for PI, which is emitted as a constant). True when it took the name
// or set an error on it (errors 164, 165, 166, 232, 311, 312 and those of
// the argument scan and the family translators); false leaves the text
// unchanged.
bool ReadBuiltinCall(std::string& text, std::size_t& next, IdentifierRec& id);

}  // namespace kyv

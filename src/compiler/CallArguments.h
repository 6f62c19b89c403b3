// CallArguments.h - the scanner of a call's argument list in rewritten
// statement text: counts the arguments, records them in a call reference,
// and takes out a quoted first argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {

struct FunctionRefRec;

// What a scan found; positions index the text as it is after the scan.
struct CallScanRec {
  std::size_t Close = std::string::npos;          // the call's ")"
  std::size_t LastSeparator = std::string::npos;  // last one at depth 1
  std::size_t FirstBracket = std::string::npos;   // first "[" of the list
  // String number of the quoted first argument taken out of the text; -1
  // when the first argument is a string variable; 0 when neither.
  std::int32_t StringNo = 0;
};

// Scans the arguments of the call whose "(" stands at `open`. With
// `quoted_first`, a quoted first argument is removed from the text (with
// its separator) and stored in the string-value table. With `ref`, each
// argument is recorded in it (AddFuncRefArgument), a range X[a..b] as its
// elements. Returns the number of arguments, every range element counted.
// Errors 1 (the list does not close), 3, 162 (a quote is not closed).
std::int32_t ScanCallArguments(std::string& text, std::size_t open,
                               bool quoted_first, FunctionRefRec* ref,
                               CallScanRec& state);

// Index of the first character of the name that ends before `pos`: just
// after the nearest delimiter, 0 at the start. Error 3 when `pos` is 0.
std::size_t FindWordStart(std::string_view text, std::size_t pos);

}  // namespace kyv

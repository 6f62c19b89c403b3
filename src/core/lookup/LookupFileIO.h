// LookupFileIO.h - lookup file extensions and raising read errors, shared
// by the lookup-file loaders of this folder.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

// The extension of `name` in upper case with its point, at most seven
// characters after the point; empty when the file part has none.
std::string LookupExtension(std::string_view name);

// Reports a lookup file that could not be read with kMaxTableFileBytes:
// error 354 when it is missing, the refusal of a file that is not a regular
// one or too large, else 355 with the code and `name`.
void RaiseLookupReadFailure(int io_error, std::string_view name);

// Sets error `number` and shows its message at once, as loading may run
// outside a calculation; the error stays set for the caller.
void RaiseShownLookupError(int number, std::string_view arg1,
                           std::string_view arg2 = {},
                           std::string_view arg3 = {});

}  // namespace kyv

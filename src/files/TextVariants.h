// TextVariants.h - what the exchange text (".KYV_") and the text export
// (".XPT") share: the lines of the file, whatever its line ends, and the
// names their variable lines may carry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// The lines of a document text file as Windows-1252: CR LF, a bare LF and
// a bare CR each end a line. A leading UTF-8 byte-order mark is dropped and
// says that the rest is UTF-8, which is decoded when it is valid; without
// it the bytes are taken as 1252, as the writers write them.
std::vector<std::string> TextFileLines(std::string_view bytes);

// True for a name a variable line may carry: a plain name (a letter, then
// printable ASCII without blanks, at most 30 characters) or the name the
// compile gives the main program's copy of a MODULE variable,
// "@block\call." and a name (cut to 30 characters as the compile cuts it).
bool IsStoredVariableName(std::string_view name);

}  // namespace kyv

// WholeWord.h - whether a name found in a statement's text stands there as
// a whole word, as the compiler and the result windows decide it.
#pragma once

#include <cstddef>
#include <string_view>

namespace kyv {

// `name` stands at 0-based `pos` of `text` as a whole word: at the start
// or after a delimiter or "..", and at the end or before a delimiter other
// than "[".
bool IsWholeWordAt(std::string_view name, std::string_view text,
                   std::size_t pos, std::string_view delimiters);

}  // namespace kyv

// WholeWord.cpp - the whole-word test of names in statement texts.
#include "core/text/WholeWord.h"

namespace kyv {

// A NUL is never a delimiter.
static bool WholeWordIsIn(char c, std::string_view set) {
  return c != '\0' && set.find(c) != std::string_view::npos;
}

bool IsWholeWordAt(std::string_view name, std::string_view text,
                   std::size_t pos, std::string_view delimiters) {
  if (name.empty() || text.compare(pos, name.size(), name) != 0) return false;
  const bool starts =
      pos == 0 || WholeWordIsIn(text[pos - 1], delimiters) ||
      (pos >= 2 && text[pos - 1] == '.' && text[pos - 2] == '.');
  if (!starts) return false;
  const std::size_t after = pos + name.size();
  return after == text.size() ||
         (WholeWordIsIn(text[after], delimiters) && text[after] != '[');
}

}  // namespace kyv

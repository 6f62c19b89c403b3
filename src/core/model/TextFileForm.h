// TextFileForm.h - how a plain-text document file is written: its line
// ends, encoding, byte-order mark and decimal-separator mark.
#pragma once

#include <string>

namespace kyv {

// How a plain-text document file is written. Saving a text document
// keeps the form of its file, so that a save changes only what the user
// changed; a new file gets the defaults.
struct TextFileForm {
  std::string LineEnd = "\n";  // "\n", "\r\n" or "\r"
  bool Utf8 = true;            // else the bytes are Windows-1252
  bool ByteOrderMark = false;  // UTF-8 led by a byte-order mark
  bool SeparatorMark = true;   // led by "{$DS" c "}"
  bool MarkOwnLine = true;     // that mark on a line of its own
  bool operator==(const TextFileForm&) const = default;
};

}  // namespace kyv

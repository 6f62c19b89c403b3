// ExchangeFile.h - the exchange text of a document (".KYV_"): the equation
// text and the main block's variables with their guesses, bounds, units
// and display formats as tab-separated lines, for other programs to read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

// The first field of `line`, trimmed of blanks; `line` keeps what follows
// its first TAB (a line without TAB becomes empty).
std::string SplitAtTab(std::string& line);

// A number of an exchange file: written with "." (a file written under
// the comma convention has ","); "+", blanks around it allowed. False when
// the text is no number.
[[nodiscard]] bool ParseExchangeNumber(std::string_view text, Real& value);

// The bytes of the exchange file of the current document (Windows-1252,
// CR LF line ends). `written_at` is the date and time line 1 carries.
std::string BuildExchangeText(std::string_view written_at);

// Writes the exchange file `file_name` (relative to WorkingFolder) in one
// atomic step; a failure shows the input/output error. True when written.
[[nodiscard]] bool WriteExchangeFile(const std::string& file_name);

// Reads the exchange file `bytes` into a new document; CR LF, LF or CR end
// its lines, and a UTF-8 byte-order mark before the first one is skipped.
// A string variable's line sets only its bounds and units. A file that is
// no exchange file leaves the document alone; a bad line stops the read
// with error 100 and its message shown, keeping what was read before it.
bool ReadExchangeFile(std::span<const std::uint8_t> bytes);

}  // namespace kyv

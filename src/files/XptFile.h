// XptFile.h - the text export of a document (".XPT"): unit settings, stop
// criteria, Min/Max settings, the equation text, the variables and the
// Parametric and Lookup tables, one item per line.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Real.h"

namespace kyv {

// The format number this program writes: 20 independent Min/Max variables
// and Lookup columns with title, style and digits.
inline constexpr std::int32_t kXptFormat = -854;

// A real of the file: at least 20 characters, 21 significant digits, so
// that every 80-bit value reads back exactly.
std::string XptReal(Real x);

// The export of the current document, lines ended by CR LF.
std::string BuildXptText();

// Writes `file_name` (relative to WorkingFolder) in one atomic step; a
// failure shows the input/output error. True when written.
[[nodiscard]] bool WriteXptFile(const std::string& file_name);

// Reads an export into a new document. Line ends of any kind are taken as
// they come (the file is never rewritten), and a UTF-8 byte-order mark
// before the first line is skipped. A line that is not what its
// place asks for stops the read with error 100 and its message shown,
// keeping what was read.
bool ReadXptFile(std::span<const std::uint8_t> bytes);

}  // namespace kyv

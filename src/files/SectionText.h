// SectionText.h - the texts that document sections store as a length and
// zero-terminated 8-bit bytes, and the line lists kept in them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/SectionIO.h"

namespace kyv {

// Reads `length` bytes and keeps the text before the first zero byte.
// False (error 801) when the length is negative or beyond the file.
[[nodiscard]] bool ReadZeroTerminated(ByteReader& in, std::int32_t length,
                                      std::string& text);

// The Integer length (text + 1) and the text with its terminating zero.
void WriteZeroTerminated(ByteWriter& out, std::string_view text);

// A list's text: every line followed by CR LF.
std::string ListText(const std::vector<std::string>& lines);

}  // namespace kyv

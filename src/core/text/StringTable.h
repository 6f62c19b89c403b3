// StringTable.h - the program-wide table of string values. String
// variables, string constants and string cells hold the number of their
// text in this table. A text is kept in its own case: texts that differ
// only in case are two entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {

// The string number of `text` (enclosing single quotes dropped), added
// when new. A full table raises error 454 and gives 0.
std::int32_t StoreStringValue(std::string_view text);

// The hash slot (1..65532) that holds `text`, or the empty slot where it
// belongs; 0 when every slot has been probed without either.
std::int32_t FindStringSlot(std::string_view text);

// Text of string number `n` cut to 255 characters; "??" when `n` is not
// in the table.
std::string StringTableText(std::int32_t n);

}  // namespace kyv

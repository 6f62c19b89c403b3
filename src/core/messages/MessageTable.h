// MessageTable.h - the numbered message texts of KYV. Each error number is
// also the number of its message; "%%n" in a text is argument n.
#pragma once

#include <span>
#include <string_view>

namespace kyv {

struct MessageEntry {
  int number;
  std::string_view text;  // Windows-1252 bytes, placeholders unfilled
};

// The text of message `number` as stored, or an empty view when the table
// has no such message.
std::string_view MessageTemplate(int number);

// Every entry, sorted by number.
std::span<const MessageEntry> AllMessages();

}  // namespace kyv

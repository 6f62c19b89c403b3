// SectionText.cpp - zero-terminated texts of document sections.
#include "files/SectionText.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

// Reads and writes texts stored with a length that includes the terminating zero, and joins line
// lists into one such text.
bool ReadZeroTerminated(ByteReader& in, std::int32_t length,
                        std::string& text) {
  if (length < 0 || static_cast<std::size_t>(length) > in.remaining()) {
    SetError(kErrUnexpectedFileRead);
    return false;
  }
  const std::span<const std::uint8_t> bytes =
      in.Rest().first(static_cast<std::size_t>(length));
  std::size_t end = 0;
  while (end < bytes.size() && bytes[end] != 0) ++end;
  text.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
  // Skips the whole stored length even when a zero came earlier, so the reader stands at the next
  // item.
  in.Skip(static_cast<std::size_t>(length));
  return true;
}

void WriteZeroTerminated(ByteWriter& out, std::string_view text) {
  // "abc" is stored as length 4; an empty text as length 1.
  out.PutI32(static_cast<std::int32_t>(text.size() + 1));
  for (const char c : text) out.PutU8(static_cast<std::uint8_t>(c));
  out.PutU8(0);
}

std::string ListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace kyv

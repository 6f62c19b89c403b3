// EquationText.cpp - between the stored equation text and the Equations
// text model.
#include "files/EquationText.h"

#include "files/RichText.h"

namespace kyv {

char TakeSeparatorPrefix(std::string& stored) {
  if (!stored.starts_with("{$DS") || stored.size() < kSeparatorPrefixBytes) {
    return 0;
  }
  const char separator = stored[4];
  stored.erase(0, kSeparatorPrefixBytes);
  return separator;
}

void DropTrailingEmptyLines(std::string& stored) {
  static constexpr std::size_t kMinimumLength = 50;
  while (stored.size() > kMinimumLength &&
         stored.compare(stored.size() - 5, 4, "\r\n\r\n") == 0) {
    stored.erase(stored.size() - 3, 2);
  }
}

static void PlainToModel(std::string_view stored, std::string& text) {
  text.clear();
  text.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    if (c != '\r') {
      text.push_back(c);
      continue;
    }
    text.push_back('\n');
    if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
  }
}

bool StoredTextToModel(std::string_view stored, std::string& text,
                       std::vector<HighlightRun>& runs) {
  stored = stored.substr(0, stored.find('\0'));
  runs.clear();
  if (IsRichText(stored)) return ReadRichText(stored, text, runs);
  PlainToModel(stored, text);
  return true;
}

std::string BuildTextBuffer(std::string_view text,
                            const std::vector<HighlightRun>& runs) {
  if (!runs.empty()) return WriteRichText(text, runs);
  std::string stored;
  stored.reserve(text.size() + text.size() / 16 + 16);
  for (const char c : text) {
    if (c == '\n') stored.push_back('\r');
    stored.push_back(c);
  }
  return stored;
}

}  // namespace kyv

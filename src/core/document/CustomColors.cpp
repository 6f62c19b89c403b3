// CustomColors.cpp - the custom colours as the document's lines
// "ColorA=BBGGRR" .. "ColorP=BBGGRR".
#include "core/document/CustomColors.h"

#include <cctype>
#include <string>
#include <vector>

#include "core/model/WindowLinksArea.h"
#include "core/style/Colours.h"

namespace kyv {

namespace {

// Reads and writes the document's sixteen custom colours, kept as text lines in the window links.
// Both directions build the same key from the slot number and search the lines for it, so the
// order of the lines does not matter and a slot may be absent.
constexpr std::int32_t kWhiteColour = 0xFFFFFF;
constexpr std::size_t kHexDigits = 6;

// Slot 0 gives "ColorA=" and slot 15 "ColorP="; callers check the range first.
std::string Key(int slot) {
  std::string key = "Color";
  key += static_cast<char>('A' + slot);
  key += '=';
  return key;
}

bool HasKey(const std::string& line, const std::string& key) {
  if (line.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    // The casts matter: toupper is undefined for negative char values, which bytes above 127 can
    // be.
    if (std::toupper(static_cast<unsigned char>(line[i])) !=
        std::toupper(static_cast<unsigned char>(key[i])))
      return false;
  }
  return true;
}

}  // namespace

void SetDefaultCustomColors() {
  const auto lines = DefaultCustomColorLines();
  WindowLinks().CustomColors.assign(lines.begin(), lines.end());
}

std::int32_t CustomColour(int slot) {
  if (slot < 0 || slot >= kNumCustomColours) return kWhiteColour;
  const std::string key = Key(slot);
  for (const std::string& line : WindowLinks().CustomColors) {
    if (!HasKey(line, key)) continue;
    const std::string hex = line.substr(key.size());
    // The first line with the key decides. Trailing blanks or a wrong length give white, even if a
    // later line for the same slot is readable.
    if (hex.size() != kHexDigits) return kWhiteColour;
    std::int32_t value = 0;
    for (const char c : hex) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return kWhiteColour;
      const int digit = std::isdigit(static_cast<unsigned char>(c))
                            ? c - '0'
                            : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
      // "0000FF" builds up to 255, which is pure red, as red is the lowest byte.
      value = value * 16 + digit;
    }
    return value;
  }
  return kWhiteColour;
}

void SetCustomColour(int slot, std::int32_t colour) {
  if (slot < 0 || slot >= kNumCustomColours) return;
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string key = Key(slot);
  std::string line = key;
  // Six hex digits from the highest down; bits above the 24th are dropped.
  for (int shift = 20; shift >= 0; shift -= 4) line += kHex[(colour >> shift) & 0xF];
  std::vector<std::string>& lines = WindowLinks().CustomColors;
  for (std::string& l : lines) {
    if (HasKey(l, key)) {
      l = line;
      return;
    }
  }
  lines.push_back(line);
}

}  // namespace kyv

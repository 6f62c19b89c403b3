// ColourNames.cpp - the colour numbers' names in macro statements.
#include "core/style/ColourNames.h"

#include <array>

#include "core/model/Globals.h"
#include "core/style/Colours.h"
#include "platform/FixedText.h"

// Converts between colour numbers and their macro names through a single table, which
// GetColorNumber searches by calling GetColorName.
std::string kyv::GetColorName(int ColorNo) {
  static constexpr std::array<const char*, kNumColourNumbers + 1> kNames = {
      "Black",  "Blue", "Red",   "Green", "Purple",  "Maroon",
      "Yellow", "Lime", "Olive", "Aqua",  "Gray",    "Fuchsia",
      "Navy",   "Teal", "Silver", "ltGray", "White"};
  if (ColorNo < 1 || ColorNo > kNumColourNumbers) return kNames[0];
  return kNames[static_cast<std::size_t>(ColorNo)];
}

int kyv::GetColorNumber(std::string_view text) {
  if (text.empty()) return 0;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (digit(text[0]) || text[0] == G().DecimalSeparator) {
    int n = 0;
    for (char c : text) {
      // The bound is tested before multiplying, so n stays at most 10000009 and cannot overflow;
      // numbers above 16, such as 99, are still returned as they are.
      if (!digit(c) || n > 1000000) return 0;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  const std::string upper = UpperAscii(text);
  // Starts at 1, so "Black" gives 0, the same as an unknown name.
  for (int n = 1; n <= kNumColourNumbers; ++n)
    if (UpperAscii(GetColorName(n)) == upper) return n;
  return 0;
}

// ColourNames.cpp - the colour numbers' names in macro statements.
#include "core/style/ColourNames.h"

#include <array>

#include "core/style/Colours.h"

std::string kyv::GetColorName(int ColorNo) {
  static constexpr std::array<const char*, kNumColourNumbers + 1> kNames = {
      "Black",  "Blue", "Red",   "Green", "Purple",  "Maroon",
      "Yellow", "Lime", "Olive", "Aqua",  "Gray",    "Fuchsia",
      "Navy",   "Teal", "Silver", "ltGray", "White"};
  if (ColorNo < 1 || ColorNo > kNumColourNumbers) return kNames[0];
  return kNames[static_cast<std::size_t>(ColorNo)];
}

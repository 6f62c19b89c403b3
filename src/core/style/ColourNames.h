// ColourNames.h - the names macro statements give the colour numbers.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

// The name of colour number 1..16 (Blue, Red, ... 15 "ltGray", White);
// "Black" for any other number.
std::string GetColorName(int ColorNo);

// The colour number a name (any letter case) or a whole number gives; 0
// for a text that is neither.
int GetColorNumber(std::string_view text);

}  // namespace kyv

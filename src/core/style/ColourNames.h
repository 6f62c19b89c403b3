// ColourNames.h - the names macro statements give the colour numbers.
#pragma once

#include <string>

namespace kyv {

// The name of colour number 1..16 (Blue, Red, ... 15 "ltGray", White);
// "Black" for any other number.
std::string GetColorName(int ColorNo);

}  // namespace kyv

// DiagramSliderBounds.h - a slider bound as the text item dialog reads it:
// a number, or the name of the main-block variable that holds it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

// What a bound's text gives: a number, or a variable's number.
struct SliderBound {
  bool IsNumber = false;
  Real Value = 0.0L;
  std::int32_t VarNo = 0;
};

// Reads `text` (leading blanks dropped): a text that begins with a digit
// or the decimal point, or with a sign followed by one, is a number; any
// other is a main-block variable's name. False for a number that does not
// read or a name that is no variable.
bool ReadSliderBound(std::string_view text, SliderBound& bound);

}  // namespace kyv

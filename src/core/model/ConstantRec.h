// ConstantRec.h - one named constant (a name ending in "#" or "#$") with its
// description and its values and units in the SI and English unit systems.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Real.h"

namespace kyv {

struct ConstantRec {
  std::string Name;         // as written, ending in "#" or "#$"; at most 30
  std::string Description;  // free text, at most 255
  // Value texts, [0] SI and [1] English, at most 30 each; a string constant
  // keeps its string in [0] and nothing in [1].
  std::array<std::string, 2> TextV;
  // [0] SI, [1] English value; a string constant holds its string number
  // (string-value table) in both.
  std::array<Real, 2> Value{};
  // [0] SI, [1] English units, at most 30 each; "-" means dimensionless.
  std::array<std::string, 2> Units;
  bool Changed = false;    // scratch mark of the Constants dialog
  std::int32_t Order = 0;  // position when the Constants dialog opened
  bool Global = false;     // made by a $CONSTANT; gone at the next compile
};

}  // namespace kyv

// FixedText.cpp - capacity and ASCII case helpers.
#include "platform/FixedText.h"

namespace kyv {

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

}  // namespace kyv

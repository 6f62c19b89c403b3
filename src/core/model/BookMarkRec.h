// BookMarkRec.h - one bookmark of the equation text, as the bookmark
// directive records it and the equation windows list it.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

struct BookMarkRec {
  std::string Caption;      // the bookmark's text, at most 255 characters
  std::int32_t LineNo = 0;  // line of the Equations window
  std::int32_t VPos = -1;   // vertical position; -1 = not yet placed
  bool Used = false;
};

}  // namespace kyv

// DiagramSliderBounds.cpp - slider bounds typed as numbers or names.
#include "diagram/DiagramSliderBounds.h"

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"

namespace kyv {

static bool StartsANumber(std::string_view s) {
  const auto digit_or_point = [](char c) {
    return (c >= '0' && c <= '9') || c == '.';
  };
  if (s.empty()) return false;
  if (digit_or_point(s[0])) return true;
  // A sign before a digit is a negative (or explicit) number, never a name.
  return (s[0] == '-' || s[0] == '+') && s.size() > 1 && digit_or_point(s[1]);
}

}  // namespace kyv

bool kyv::ReadSliderBound(std::string_view text, SliderBound& bound) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::string_view s =
      first == std::string_view::npos ? std::string_view() : text.substr(first);
  bound = SliderBound{};
  if (StartsANumber(s)) {
    std::int32_t error_pos = 0;
    const Real v = ParseNumberText(s, error_pos);
    if (error_pos != 0) return false;
    bound.IsNumber = true;
    bound.Value = v;
    return true;
  }
  const BlockRec* main = G().MainBlock;
  const std::int32_t n = main && !s.empty() ? GetVarNo(*main, s) : 0;
  if (n < 1) return false;
  bound.VarNo = n;
  return true;
}

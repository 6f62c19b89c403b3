// LineStyles.cpp - pen widths and dash patterns of the stored line styles.
#include "core/style/LineStyles.h"

namespace kyv {

static constexpr std::array<LineStyleRec, kMaxLineStyle + 1> kLineStyles = {{
    {false, 0, {}, 0},            // 0 no line
    {true, 1, {}, 0},             // 1 solid
    {true, 1, {5, 3}, 2},         // 2 short dashes
    {true, 2, {}, 0},             // 3 solid, thick
    {true, 1, {12, 4}, 2},        // 4 long dashes
    {true, 2, {5, 3}, 2},         // 5 short dashes, thick
    {true, 2, {12, 4}, 2},        // 6 long dashes, thick
    {true, 1, {12, 4, 4, 4}, 4},  // 7 dash-dot
    {true, 2, {12, 4, 4, 4}, 4},  // 8 dash-dot, thick
}};

}  // namespace kyv

kyv::LineStyleRec kyv::LineStyleOf(int Index) {
  if (Index < 0 || Index > kMaxLineStyle) return {};
  return kLineStyles[Index];
}

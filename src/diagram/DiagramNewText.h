// DiagramNewText.h - a new text item as the text item dialog makes it:
// placed under the last item of its kind in the window, or at the home
// place with the defaults in an empty diagram; hidden until OK.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/style/Colours.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

// Home place and size of the first item of a diagram.
inline constexpr std::int16_t kNewTextLeft = 25;
inline constexpr std::int16_t kNewTextTop = 50;
inline constexpr std::int32_t kNewTextSize = 12;

// Appends a new item of `kind` showing `text` to the diagram's text list
// for window `window_no` (the active diagram window) and returns it. The
// last item of the same kind in that window is its template (copied,
// 2 x its size lower), else the list's last item (in that window lower,
// elsewhere at the home place); an empty list gives the defaults. The
// document counts as changed.
DiagramTextRec& NewDiagramText(std::string_view text, DiagTextType kind,
                               std::int32_t window_no);

// The place of `item` among the input items of its window (1-based,
// counting up to and including it; the count when it is not among them),
// and that count in `count`.
std::int32_t TabPosition(const DiagramTextRec& item, std::int32_t& count);

// Moves `item` to the list place of the window's `place`-th input, so it
// becomes that input in the tab order. Nothing when `place` equals `held`
// (the place shown when the dialog opened) or the item is not listed.
void SetTabPosition(const DiagramTextRec& item, std::int32_t place,
                    std::int32_t held);

}  // namespace kyv

// DropDownEntry.h - one entry of a formatted drop-down list drawn in the
// display convention of names: "_" lowers, "^" and "|" raise, a leading
// Greek name in the Symbol font, accents over the word, text in single
// quotes as it stands, nothing from "//" on.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"

namespace kyv {

class PlotCanvas;
struct DiagramTextRec;
struct DiagramTextTarget;
struct PlotFont;

// The font an entry starts in: the item's, in the item's colour (or its
// colour variable's) in run mode, grey in development mode.
PlotFont DropDownEntryFont(const DiagramTextRec& item,
                           const DiagramTextTarget& target);

// Draws `text` with the canvas's font from its top left `at`; the
// canvas's font is as it was afterwards. Returns the width used, 2 more
// than the text's.
std::int32_t doFancyDraw(PlotCanvas& canvas, const DiagramTextTarget& target,
                         std::string_view text, Point32 at);

}  // namespace kyv

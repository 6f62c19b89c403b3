// ReportToolbar.h - what the Report window's tool bar lists and decides
// without its widgets: the font list, the colour list, the colour a
// selection shows, the highlight toggle and the size edit's text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/style/Colours.h"

namespace kyv {

// The colour list; entry i is colour number i.
inline constexpr std::array<std::string_view, 15> kReportColourNames = {
    "Black", "Blue",  "Red",  "Green",   "Purple", "Maroon", "Yellow", "Lime",
    "Olive", "Aqua",  "Gray", "Fuchsia", "Navy",   "Teal",   "Silver"};

// The line between the usual fonts and the installed ones; choosing it
// only beeps.
inline constexpr std::string_view kReportFontLine =
    "------------------------------------------------";

// The usual four, the line, then `installed` sorted by name.
std::vector<std::string> ReportFontList(std::vector<std::string> installed);

// The colour list's entry for `colour`: the first whose colour equals it,
// else 0 (Black).
int ReportColourIndex(RGBColour colour);

// What Highlight gives a selection whose background is `background`:
// yellow turns white, anything else yellow.
RGBColour HighlightToggled(std::optional<RGBColour> background);

// The size the size edit's `text` asks for; none while the text is no
// whole number (the user is still typing) or not a usable size.
std::optional<std::int32_t> ReportSizeOfText(std::string_view text);

}  // namespace kyv

// DisplayFormat.h - the format code a variable or routine local keeps in its
// Show field (complex display, text and background colour, highlight), its
// colour tables, and the style-box texts of the display styles.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/model/SettingsRecs.h"
#include "core/style/Colours.h"

namespace kyv {

// Ones digit of a format code.
enum HiliteKind : std::int32_t {
  kHiliteHidden = 0,  // not shown in the Solution window
  kHiliteNormal = 1,
  kHiliteUnderline = 2,
  kHiliteBold = 3,
  kHiliteBox = 4,
};

// Thousands digit of a format code.
enum ComplexShowKind : std::int32_t {
  kComplexRectangular = 0,
  kComplexPolarDegrees = 1,
  kComplexPolarRadians = 2,
};

// CS * 1000 + FC * 100 + BC * 10 + Hilite, without a range check.
std::int32_t PackFormatCode(std::int32_t FC, std::int32_t BC,
                            std::int32_t Hilite, std::int32_t CS);

// The digits of |Code|: a selected item holds its code negated, and every
// reader wants the code itself.
void UnpackFormatCode(std::int32_t Code, std::int32_t& FC, std::int32_t& BC,
                      std::int32_t& Hilite, std::int32_t& CS);

// The Hilite digit of a Show field (0 = hidden).
std::int32_t HiliteOf(std::int32_t Show);

// A negative Show marks an item selected in the Solution window.
constexpr bool IsSelectedShow(std::int32_t Show) { return Show < 0; }

// Text colour of index 0..9 (black, blue, red, green, purple, navy, grey,
// silver, fuchsia, maroon); black for any other index.
RGBColour FCIndexToColor(std::int32_t Index);

// Background colour of index 0..9 (white, yellow, silver, teal, aqua,
// fuchsia, red, green, light yellow, navy); white for any other index.
RGBColour BCIndexToColor(std::int32_t Index);

// The style box's item for `style`: NoShow reads as "Exponential" and
// StrVar as "String", which the box never offers.
std::string_view DecStyleItemText(DecStyle style);

// The digits box's item of the Time style: 1 "Hr:Min", 2 "Hr:Min:Sec";
// empty for other digit counts.
std::string_view TimeDigitsText(std::int32_t digits);

}  // namespace kyv

// DisplayFormat.cpp - packing and unpacking of format codes and their
// colour tables.
#include "solution/DisplayFormat.h"

#include <array>
#include <cstdlib>

namespace kyv {

// Packs four display settings into one decimal integer and splits them apart again, then turns the
// colour digits into RGB values and the display styles into their list texts. Both colour tables
// share this length, so a single range check serves them both. Nothing here keeps state, so the
// functions can be called in any order.
static constexpr std::int32_t kColourIndexCount = 10;

static constexpr std::array<RGBColour, kColourIndexCount> kTextColours{{
    {0, 0, 0},        // black
    {0, 0, 255},      // blue
    {255, 0, 0},      // red
    {0, 128, 0},      // green
    {128, 0, 128},    // purple
    {0, 0, 128},      // navy
    {128, 128, 128},  // grey
    {192, 192, 192},  // silver
    {255, 0, 255},    // fuchsia
    {128, 0, 0},      // maroon
}};

static constexpr std::array<RGBColour, kColourIndexCount> kBackColours{{
    {255, 255, 255},  // white
    {255, 255, 0},    // yellow
    {192, 192, 192},  // silver
    {0, 128, 128},    // teal
    {0, 255, 255},    // aqua
    {255, 0, 255},    // fuchsia
    {255, 0, 0},      // red
    {0, 128, 0},      // green
    {255, 255, 206},  // light yellow
    {0, 0, 128},      // navy
}};

static bool IsColourIndex(std::int32_t index) {
  return index >= 0 && index < kColourIndexCount;
}

}  // namespace kyv

std::int32_t kyv::PackFormatCode(std::int32_t FC, std::int32_t BC,
                                 std::int32_t Hilite, std::int32_t CS) {
  // Text colour 2, background 1, highlight 3 and complex display 1 give 1213. A digit above 9
  // carries into its neighbour: FC 2 with BC 10 packs like FC 3 with BC 0.
  return CS * 1000 + FC * 100 + BC * 10 + Hilite;
}

void kyv::UnpackFormatCode(std::int32_t Code, std::int32_t& FC,
                           std::int32_t& BC, std::int32_t& Hilite,
                           std::int32_t& CS) {
  // 64-bit so that the most negative code has an absolute value too.
  const std::int64_t code = std::llabs(static_cast<std::int64_t>(Code));
  CS = static_cast<std::int32_t>(code / 1000);
  // For -1213 the absolute value 1213 gives CS 1, then (1213 - 1000) / 100 = 2, BC 121 % 10 = 1
  // and Hilite 3. CS takes everything above the hundreds, so 12345 gives CS 12.
  FC = static_cast<std::int32_t>((code - 1000 * std::int64_t{CS}) / 100);
  BC = static_cast<std::int32_t>(code / 10 % 10);
  Hilite = static_cast<std::int32_t>(code % 10);
}

std::int32_t kyv::HiliteOf(std::int32_t Show) {
  std::int32_t fc = 0, bc = 0, hilite = 0, cs = 0;
  UnpackFormatCode(Show, fc, bc, hilite, cs);
  return hilite;
}

kyv::RGBColour kyv::FCIndexToColor(std::int32_t Index) {
  return IsColourIndex(Index) ? kTextColours[Index] : kTextColours[0];
}

kyv::RGBColour kyv::BCIndexToColor(std::int32_t Index) {
  return IsColourIndex(Index) ? kBackColours[Index] : kBackColours[0];
}

std::string_view kyv::DecStyleItemText(DecStyle style) {
  switch (style) {
    case DecStyle::FloatDecimal:
    case DecStyle::NoShow:
      return "Exponential";
    case DecStyle::FixedDecimal:
      return "Fixed Decimal";
    case DecStyle::Auto:
      return "Auto";
    case DecStyle::StrVar:
      return "String";
    case DecStyle::EngDecimal:
      return "Engineering";
    case DecStyle::TimeForm:
      return "Time";
    case DecStyle::SigFigs:
      return "N Signif. Figs";
  }
  // Reached by a value that matches no case above; the function must still return a text.
  return "Exponential";
}

std::string_view kyv::TimeDigitsText(std::int32_t digits) {
  if (digits == 1) return "Hr:Min";
  if (digits == 2) return "Hr:Min:Sec";
  return {};
}

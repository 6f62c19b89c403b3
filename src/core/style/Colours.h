// Colours.h - the colour numbers that documents and settings store, as RGB
// values, the default custom colours of the colour dialog, and the grey of
// a colour for printing without colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kyv {

struct RGBColour {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  bool operator==(const RGBColour&) const = default;
};

// White as a stored colour value (0xBBGGRR).
inline constexpr std::int32_t kWhite = 0xFFFFFF;

inline constexpr int kNumColourNumbers = 16;
inline constexpr int kNumCustomColours = 16;

// Colour number 1..16 (blue, red, green, purple, maroon, yellow, lime,
// olive, aqua, grey, fuchsia, navy, teal, silver, orange, white); black for
// any other number.
RGBColour ColorNoToColor(int ColorNo);

// Colour number 1..16 as the 3-D view's red, green, blue and alpha in 0..1;
// opaque black for any other number.
void ColorNoToGLColor(int ColorNo, std::array<float, 4>& Color);

// The same value: there are no system colours to resolve on this platform.
RGBColour ColorNoToRGB(int ColorNo);

// The 16 custom colours the colour dialog starts with, in its order.
const std::array<RGBColour, kNumCustomColours>& DefaultCustomColors();

// The same colours as the colour dialog's entry lines, "ColorA=000000" to
// "ColorP=4080FF" (six hexadecimal digits: blue, green, red).
std::array<std::string, kNumCustomColours> DefaultCustomColorLines();

// Grey of equal components: the nearest integer to 0.3 R + 0.6 G + 0.1 B,
// halves to even.
RGBColour ColorToGray(RGBColour Color);

}  // namespace kyv

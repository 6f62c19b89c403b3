// Colours.cpp - colour numbers, default custom colours and grey values.
#include "core/style/Colours.h"

#include <utility>

namespace kyv {

static constexpr std::array<RGBColour, kNumColourNumbers + 1> kColourTable = {{
    {0, 0, 0},        // any other number: black
    {0, 0, 255},      // 1 blue
    {255, 0, 0},      // 2 red
    {0, 128, 0},      // 3 green
    {128, 0, 128},    // 4 purple
    {128, 0, 0},      // 5 maroon
    {255, 255, 0},    // 6 yellow
    {0, 255, 0},      // 7 lime
    {128, 128, 0},    // 8 olive
    {0, 255, 255},    // 9 aqua
    {128, 128, 128},  // 10 grey
    {255, 0, 255},    // 11 fuchsia
    {0, 0, 128},      // 12 navy
    {0, 128, 128},    // 13 teal
    {192, 192, 192},  // 14 silver
    {255, 128, 64},   // 15 orange
    {255, 255, 255},  // 16 white
}};

// The dialog's entries "ColorA=000000" .. "ColorP=4080FF" hold blue, green,
// red; these are the same colours as red, green, blue.
static constexpr std::array<RGBColour, kNumCustomColours> kCustomColours = {{
    {0, 0, 0},        // A 000000
    {0, 0, 255},      // B FF0000
    {255, 0, 0},      // C 0000FF
    {0, 128, 64},     // D 408000
    {128, 0, 128},    // E 800080
    {128, 64, 0},     // F 004080
    {255, 255, 0},    // G 00FFFF
    {0, 255, 0},      // H 00FF00
    {128, 128, 0},    // I 008080
    {128, 255, 255},  // J FFFF80
    {128, 128, 128},  // K 808080
    {255, 128, 255},  // L FF80FF
    {192, 192, 192},  // M C0C0C0
    {0, 0, 128},      // N 800000
    {64, 128, 128},   // O 808040
    {255, 128, 64},   // P 4080FF
}};

}  // namespace kyv

kyv::RGBColour kyv::ColorNoToColor(int ColorNo) {
  if (ColorNo < 1 || ColorNo > kNumColourNumbers) return kColourTable[0];
  return kColourTable[ColorNo];
}

void kyv::ColorNoToGLColor(int ColorNo, std::array<float, 4>& Color) {
  // The 3-D view's own table, not the colour numbers' RGB over 255: 4 is
  // magenta there, 8 a light blue, 14 a blue-tinged white.
  static constexpr std::array<std::array<float, 3>, kNumColourNumbers + 1>
      kGL{{{0.0f, 0.0f, 0.0f},
           {0.0f, 0.0f, 1.0f},
           {1.0f, 0.0f, 0.0f},
           {0.0f, 0.5f, 0.0f},
           {1.0f, 0.0f, 1.0f},
           {0.556863f, 0.137255f, 0.419608f},
           {1.0f, 1.0f, 0.0f},
           {0.0f, 1.0f, 0.0f},
           {0.5f, 0.5f, 1.0f},
           {0.0f, 1.0f, 1.0f},
           {0.752941f, 0.752941f, 0.752941f},
           {1.0f, 0.0f, 1.0f},
           {0.137255f, 0.137255f, 0.556863f},
           {0.0f, 0.5f, 0.5f},
           {0.9f, 0.91f, 0.98f},
           {1.0f, 0.5f, 0.0f},
           {1.0f, 1.0f, 1.0f}}};
  const int k = (ColorNo >= 1 && ColorNo <= kNumColourNumbers) ? ColorNo : 0;
  const auto& c = kGL[static_cast<std::size_t>(k)];
  Color = {c[0], c[1], c[2], 1.0f};
}

kyv::RGBColour kyv::ColorNoToRGB(int ColorNo) {
  return ColorNoToColor(ColorNo);
}

const std::array<kyv::RGBColour, kyv::kNumCustomColours>&
kyv::DefaultCustomColors() {
  return kCustomColours;
}

std::array<std::string, kyv::kNumCustomColours> kyv::DefaultCustomColorLines() {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::array<std::string, kNumCustomColours> lines;
  for (int i = 0; i < kNumCustomColours; ++i) {
    const RGBColour c = kCustomColours[static_cast<std::size_t>(i)];
    std::string line = "Color";
    line += static_cast<char>('A' + i);
    line += '=';
    for (const std::uint8_t part : {c.Blue, c.Green, c.Red}) {
      line += kHex[part >> 4];
      line += kHex[part & 0x0F];
    }
    lines[static_cast<std::size_t>(i)] = std::move(line);
  }
  return lines;
}

kyv::RGBColour kyv::ColorToGray(RGBColour Color) {
  // In tenths, exactly: 10 * grey = 3 R + 6 G + B, at most 2550.
  const int tenths = 3 * Color.Red + 6 * Color.Green + Color.Blue;
  int grey = tenths / 10;
  const int rest = tenths % 10;
  if (rest > 5 || (rest == 5 && grey % 2 == 1)) ++grey;
  const auto g = static_cast<std::uint8_t>(grey);
  return {g, g, g};
}

// ColoursTest.cpp - colour numbers, default custom colours and grey values.
#include "core/style/Colours.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {
namespace KYV_TEST_UID {

// Red, green, blue of a hexadecimal text, `bgr` telling that the text holds
// blue first.
RGBColour ParseHexColour(std::string_view hex, bool bgr) {
  // Reads two hexadecimal digits starting at `at`; stoi needs a std::string, hence the copy of the
  // view.
  const auto byte = [&](std::size_t at) {
    return static_cast<std::uint8_t>(
        std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
  };
  // With blue first, "408000" means blue 0x40, green 0x80 and red 0, which gives {0, 128, 64}.
  if (bgr) return {byte(4), byte(2), byte(0)};
  return {byte(0), byte(2), byte(4)};
}

TEST(Colours, ColourNumbersAreTheNamedColours) {
  struct ColourCase {
    const char* name;
    int number;
    const char* rgb;  // named colours of the HTML/CSS standard
  };
  // The numbers 1 to 16 have a colour of their own. 0, 17 and -3 check that a number outside them
  // gives black rather than a read beyond a table.
  const ColourCase cases[] = {
      {"blue", 1, "0000FF"},
      {"red", 2, "FF0000"},
      {"green", 3, "008000"},
      {"purple", 4, "800080"},
      {"maroon", 5, "800000"},
      {"yellow", 6, "FFFF00"},
      {"lime", 7, "00FF00"},
      {"olive", 8, "808000"},
      {"aqua", 9, "00FFFF"},
      {"grey", 10, "808080"},
      {"fuchsia", 11, "FF00FF"},
      {"navy", 12, "000080"},
      {"teal", 13, "008080"},
      {"silver", 14, "C0C0C0"},
      {"orange", 15, "FF8040"},
      {"white", 16, "FFFFFF"},
      {"0 is black", 0, "000000"},
      {"17 is black", 17, "000000"},
      {"negative is black", -3, "000000"},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RGBColour expected = ParseHexColour(c.rgb, /*bgr=*/false);
    // Both functions are held to the same expected colour, so they cannot drift apart unnoticed.
    EXPECT_EQ(ColorNoToColor(c.number), expected);
    EXPECT_EQ(ColorNoToRGB(c.number), expected);
  }
}

TEST(Colours, TheThreeDViewsColours) {
  struct GLCase {
    int number;
    std::array<float, 4> rgba;
  };
  // The 3D view has its own shades: number 4 is full magenta here but the darker 800080 in the
  // table of named colours. Black for an unknown number is still opaque, with a fourth component
  // of 1.
  const GLCase cases[] = {
      {1, {0.0f, 0.0f, 1.0f, 1.0f}},
      {4, {1.0f, 0.0f, 1.0f, 1.0f}},
      {5, {0.556863f, 0.137255f, 0.419608f, 1.0f}},
      {8, {0.5f, 0.5f, 1.0f, 1.0f}},
      {14, {0.9f, 0.91f, 0.98f, 1.0f}},
      {16, {1.0f, 1.0f, 1.0f, 1.0f}},
      {0, {0.0f, 0.0f, 0.0f, 1.0f}},
      {17, {0.0f, 0.0f, 0.0f, 1.0f}},
  };
  for (const GLCase& c : cases) {
    SCOPED_TRACE(c.number);
    // No expected component is -1, so one that the function fails to write shows up. Starting from
    // zeros would hide that for black.
    std::array<float, 4> rgba{-1.0f, -1.0f, -1.0f, -1.0f};
    ColorNoToGLColor(c.number, rgba);
    EXPECT_EQ(rgba, c.rgba);
  }
}

TEST(Colours, DefaultCustomColoursFollowTheDialogEntries) {
  // The colour dialog's own entries: six hex digits blue, green, red.
  const char* const entries[kNumCustomColours] = {
      "ColorA=000000", "ColorB=FF0000", "ColorC=0000FF", "ColorD=408000",
      "ColorE=800080", "ColorF=004080", "ColorG=00FFFF", "ColorH=00FF00",
      "ColorI=008080", "ColorJ=FFFF80", "ColorK=808080", "ColorL=FF80FF",
      "ColorM=C0C0C0", "ColorN=800000", "ColorO=808040", "ColorP=4080FF"};
  const auto& colours = DefaultCustomColors();
  for (int i = 0; i < kNumCustomColours; ++i) {
    SCOPED_TRACE(entries[i]);
    const std::string_view entry = entries[i];
    // The prefix, such as "ColorA=", is seven characters long, so substr(7) leaves the six digits.
    EXPECT_EQ(colours[i], ParseHexColour(entry.substr(7), /*bgr=*/true));
    // The text lines and the parsed colours are checked against the same entry, which keeps the
    // two lists in step and in the same order.
    EXPECT_EQ(DefaultCustomColorLines()[i], entry);
  }
}

TEST(Colours, GreyWeighsRedGreenAndBlue) {
  struct GreyCase {
    const char* name;
    RGBColour colour;
    std::uint8_t grey;  // nearest to 0.3 R + 0.6 G + 0.1 B, halves to even
  };
  // Orange gives 76.5 + 76.8 + 6.4 = 159.7, hence 160. The halves go to the even neighbour: 1.5
  // becomes 2 but 4.5 becomes 4. As 0.3 and 0.1 have no exact binary form, these ties can also
  // reveal a change in the precision of the sum.
  const GreyCase cases[] = {
      {"black", {0, 0, 0}, 0},
      {"white", {255, 255, 255}, 255},
      {"red 76.5 rounds to even", {255, 0, 0}, 76},
      {"blue 25.5 rounds to even", {0, 0, 255}, 26},
      {"lime 153", {0, 255, 0}, 153},
      {"orange 159.7", {255, 128, 64}, 160},
      {"grey stays", {128, 128, 128}, 128},
      {"1.5 rounds up to even", {5, 0, 0}, 2},
      {"4.5 rounds down to even", {15, 0, 0}, 4},
      {"0.4 rounds down", {0, 0, 4}, 0},
  };
  for (const GreyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The grey value has to appear in all three components.
    EXPECT_EQ(ColorToGray(c.colour), (RGBColour{c.grey, c.grey, c.grey}));
  }
}

}  // namespace
}  // namespace kyv

// FontNumbersTest.cpp - the stored font, size and style numbers.
#include "core/style/FontNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

TEST(FontNumbers, FontNumbersAreLiberationFamilies) {
  struct FontCase {
    int number;
    const char* family;
    bool symbol;
  };
  // Arial, Arial, Times New Roman, Courier New, Symbol, Century Schoolbook,
  // Bookman Old Style, MS Sans Serif, Symbol.
  const FontCase cases[] = {
      {0, "Liberation Sans", false},  {1, "Liberation Sans", false},
      {2, "Liberation Serif", false}, {3, "Liberation Mono", false},
      {4, "Liberation Serif", true},  {5, "Liberation Serif", false},
      {6, "Liberation Serif", false}, {7, "Liberation Sans", false},
      {8, "Liberation Serif", true},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.number);
    std::string name = "caller's";
    FontNoToName(c.number, name);
    EXPECT_EQ(name, c.family);
    EXPECT_EQ(IsSymbolFontNo(c.number), c.symbol);
  }
  for (int other : {-1, 9, 100}) {
    SCOPED_TRACE(other);
    std::string name = "caller's";
    FontNoToName(other, name);
    EXPECT_EQ(name, "caller's");
    EXPECT_FALSE(IsSymbolFontNo(other));
  }
}

TEST(FontNumbers, SizeNumbersGivePointsAndPixelHeights) {
  struct SizeCase {
    int size_no;
    int points;
    int height_96;   // -round(96 * pt / 72): 4/3 pixel per point
    int height_120;  // -round(120 * pt / 72): 5/3 pixel per point
  };
  const SizeCase cases[] = {
      {1, 8, -11, -13},   // 10.67, 13.33
      {2, 9, -12, -15},   // 12, 15
      {3, 10, -13, -17},  // 13.33, 16.67
      {4, 11, -15, -18},  // 14.67, 18.33
      {5, 12, -16, -20},  // 16, 20
      {6, 14, -19, -23},  // 18.67, 23.33
      {0, 9, -12, -15},  {7, 9, -12, -15}, {99, 9, -12, -15},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.size_no);
    EXPECT_EQ(FontSizeToPoints(c.size_no), c.points);
    EXPECT_EQ(FontSizeToHeight(c.size_no, 96), c.height_96);
    EXPECT_EQ(FontSizeToHeight(c.size_no, 120), c.height_120);
  }
  // 9 pt at 60 ppi is exactly 7.5 pixels: halves go to even.
  EXPECT_EQ(FontSizeToHeight(2, 60), -8);
  // 9 pt at 100 ppi is exactly 12.5 pixels.
  EXPECT_EQ(FontSizeToHeight(2, 100), -12);
}

TEST(FontNumbers, ScreenFontNumbersAndSizes) {
  struct ScreenCase {
    int number;
    const char* family;  // "" is the desktop's own face
    int points;
    int height_96;   // 96 * pt / 72 truncated
    int height_120;  // 120 * pt / 72 truncated
  };
  // Faces: Arial, MS Sans Serif, Times New Roman, Courier New, MS
  // LineDraw, Century Schoolbook, Bookman Old Style, System. Sizes: 0 and
  // 2 are 10 pt, then 8, 10, 12, 14, 18, 24.
  const ScreenCase cases[] = {
      {0, "Liberation Sans", 10, 13, 16},  // 13.33, 16.67
      {1, "Liberation Sans", 8, 10, 13},   // 10.67, 13.33
      {2, "Liberation Serif", 10, 13, 16},
      {3, "Liberation Mono", 12, 16, 20},
      {4, "Liberation Mono", 14, 18, 23},  // 18.67, 23.33
      {5, "Liberation Serif", 18, 24, 30},
      {6, "Liberation Serif", 24, 32, 40},
      {7, "", 10, 13, 16},
      {-1, "", 10, 13, 16},
      {99, "", 10, 13, 16},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ScreenFontNoToName(c.number), c.family);
    EXPECT_EQ(ScreenFontSizeToPoints(c.number), c.points);
    EXPECT_EQ(ScreenFontCharHeight(c.number, 96), c.height_96);
    EXPECT_EQ(ScreenFontCharHeight(c.number, 120), c.height_120);
  }
}

TEST(FontNumbers, StyleBitsPackAndUnpack) {
  for (int bits = 0; bits < 8; ++bits) {
    SCOPED_TRACE(bits);
    const bool bold = (bits & 1) != 0;
    const bool italic = (bits & 2) != 0;
    const bool underline = (bits & 4) != 0;
    std::int16_t style = -1;
    PackFontStyle(style, bold, italic, underline);
    EXPECT_EQ(style, bits);
    bool b = !bold, i = !italic, u = !underline;
    UnpackFontStyle(style, b, i, u);
    EXPECT_EQ(b, bold);
    EXPECT_EQ(i, italic);
    EXPECT_EQ(u, underline);
  }
  // Decoding by subtraction: 8 - 4 leaves 4, which reads as italic and
  // leaves 2, which is not bold.
  bool b = true, i = false, u = false;
  UnpackFontStyle(8, b, i, u);
  EXPECT_FALSE(b);
  EXPECT_TRUE(i);
  EXPECT_TRUE(u);
}

}  // namespace
}  // namespace kyv

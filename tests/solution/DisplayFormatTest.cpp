// DisplayFormatTest.cpp - format codes and their colour tables.
#include "solution/DisplayFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Checks that a show code splits into four decimal digits and packs back to the same number, in
// fixed cases and then over a whole range of codes. Negative codes are covered too, since the sign
// marks selection and stays out of the digits. The last tests look up colours by index and the
// texts of the style and time boxes.
struct Digits {
  std::int32_t fc, bc, hilite, cs;
};

// The digits start at -1, a value no expected digit has, so one that the call left unwritten would
// fail the comparison.
Digits Unpack(std::int32_t code) {
  Digits d{-1, -1, -1, -1};
  UnpackFormatCode(code, d.fc, d.bc, d.hilite, d.cs);
  return d;
}

TEST(FormatCode, PacksAndUnpacksTheDigits) {
  struct Case {
    const char* name;
    Digits digits;
    std::int32_t code;
  };
  // The code is cs, fc, bc, hilite read as thousands, hundreds, tens and units: fc 2, bc 3, hilite
  // 4 and cs 1 give 1234.
  const Case cases[] = {
      {"every digit different", {2, 3, 4, 1}, 1234},
      {"largest code", {9, 9, 4, 2}, 2994},
      {"new variable", {0, 0, 1, 0}, 1},
      {"hidden", {0, 0, 0, 0}, 0},
      {"polar radians red on teal bold", {2, 3, 3, 2}, 2233},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Digits& d = c.digits;
    EXPECT_EQ(PackFormatCode(d.fc, d.bc, d.hilite, d.cs), c.code);
    const Digits back = Unpack(c.code);
    EXPECT_EQ(back.fc, d.fc);
    EXPECT_EQ(back.bc, d.bc);
    EXPECT_EQ(back.hilite, d.hilite);
    EXPECT_EQ(back.cs, d.cs);
  }
}

// Every code a variable can hold: the digits read back are the decimal
// digits of the code, for the code and for its selected (negated) form.
TEST(FormatCode, UnpacksEveryCodeToItsDecimalDigits) {
  for (std::int32_t code = 0; code <= 2999; ++code) {
    // Zero padding to four places keeps each digit at a fixed position, so code 7 becomes "0007"
    // and its cs, fc and bc read as 0.
    char text[8];
    std::snprintf(text, sizeof text, "%04d", code);
    for (const std::int32_t show : {code, -code}) {
      const Digits d = Unpack(show);
      ASSERT_EQ(d.cs, text[0] - '0') << show;
      ASSERT_EQ(d.fc, text[1] - '0') << show;
      ASSERT_EQ(d.bc, text[2] - '0') << show;
      ASSERT_EQ(d.hilite, text[3] - '0') << show;
      ASSERT_EQ(PackFormatCode(d.fc, d.bc, d.hilite, d.cs), code);
    }
  }
}

TEST(FormatCode, SelectedCodeReadsAsItsAbsoluteValue) {
  EXPECT_TRUE(IsSelectedShow(-1234));
  EXPECT_FALSE(IsSelectedShow(1234));
  EXPECT_EQ(HiliteOf(-1234), 4);
  // The last digit of 10 is 0, so this item is hidden although its code is neither zero nor
  // positive.
  EXPECT_EQ(HiliteOf(-10), kHiliteHidden);
  EXPECT_EQ(HiliteOf(3), kHiliteBold);
}

TEST(FormatCode, ColourTables) {
  struct Case {
    std::int32_t index;
    RGBColour text, back;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, {255, 255, 255}},     {1, {0, 0, 255}, {255, 255, 0}},
      {3, {0, 128, 0}, {0, 128, 128}},     {5, {0, 0, 128}, {255, 0, 255}},
      {8, {255, 0, 255}, {255, 255, 206}}, {9, {128, 0, 0}, {0, 0, 128}},
      {10, {0, 0, 0}, {255, 255, 255}},    {-1, {0, 0, 0}, {255, 255, 255}},
  };
  // Indexes 10 and -1 lie outside the table and give the same black text on white as index 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(FCIndexToColor(c.index), c.text);
    EXPECT_EQ(BCIndexToColor(c.index), c.back);
  }
}

TEST(DecStyleItem, NamesTheStyleBoxEntries) {
  EXPECT_EQ(DecStyleItemText(DecStyle::FloatDecimal), "Exponential");
  EXPECT_EQ(DecStyleItemText(DecStyle::NoShow), "Exponential");
  EXPECT_EQ(DecStyleItemText(DecStyle::SigFigs), "N Signif. Figs");
  EXPECT_EQ(DecStyleItemText(DecStyle::StrVar), "String");
  EXPECT_EQ(TimeDigitsText(1), "Hr:Min");
  EXPECT_EQ(TimeDigitsText(2), "Hr:Min:Sec");
  EXPECT_EQ(TimeDigitsText(3), "");
}

}  // namespace
}  // namespace kyv

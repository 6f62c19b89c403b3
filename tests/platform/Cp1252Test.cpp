// Cp1252Test.cpp - the Windows-1252 table, strict UTF-8 validation and the
// conversions between them.
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Bytes 0x80-0x9F from the Unicode consortium's published CP1252 mapping
// (MAPPINGS/VENDORS/MICSFT/WINDOWS/CP1252.TXT). Of its five undefined
// bytes, 81 stands for characters 1252 lacks and shows as the replacement
// character U+FFFD; the others are taken as the C1 control of the same
// number.
struct ByteCase {
  const char* name;
  // Kept unsigned because CodePointToCp1252 reports "no byte" as -1: held in a signed char, 0xFF
  // (y diaeresis) would itself be -1 and compare equal to that failure.
  unsigned char byte;
  char32_t code_point;
};

// The first 32 rows cover 0x80 to 0x9F without a gap; the rest sample the ranges where byte and
// code point have the same number. Each row is checked in both directions, so no two rows may
// share a code point: the reverse lookup can give back just one byte.
constexpr ByteCase kByteCases[] = {
    {"euro sign", 0x80, 0x20AC},
    {"undefined 81, the unmappable mark", 0x81, 0xFFFD},
    {"single low-9 quote", 0x82, 0x201A},
    {"f with hook", 0x83, 0x0192},
    {"double low-9 quote", 0x84, 0x201E},
    {"ellipsis", 0x85, 0x2026},
    {"dagger", 0x86, 0x2020},
    {"double dagger", 0x87, 0x2021},
    {"circumflex accent", 0x88, 0x02C6},
    {"per mille", 0x89, 0x2030},
    {"S caron", 0x8A, 0x0160},
    {"single left angle quote", 0x8B, 0x2039},
    {"OE ligature", 0x8C, 0x0152},
    {"undefined 8D", 0x8D, 0x008D},
    {"Z caron", 0x8E, 0x017D},
    {"undefined 8F", 0x8F, 0x008F},
    {"undefined 90", 0x90, 0x0090},
    {"left single quote", 0x91, 0x2018},
    {"right single quote", 0x92, 0x2019},
    {"left double quote", 0x93, 0x201C},
    {"right double quote", 0x94, 0x201D},
    {"bullet", 0x95, 0x2022},
    {"en dash", 0x96, 0x2013},
    {"em dash", 0x97, 0x2014},
    {"small tilde", 0x98, 0x02DC},
    {"trade mark", 0x99, 0x2122},
    {"s caron", 0x9A, 0x0161},
    {"single right angle quote", 0x9B, 0x203A},
    {"oe ligature", 0x9C, 0x0153},
    {"undefined 9D", 0x9D, 0x009D},
    {"z caron", 0x9E, 0x017E},
    {"Y diaeresis", 0x9F, 0x0178},
    {"NUL", 0x00, 0x0000},
    {"letter A", 0x41, 0x0041},
    {"DEL", 0x7F, 0x007F},
    {"no-break space", 0xA0, 0x00A0},
    {"middle dot", 0xB7, 0x00B7},
    {"A grave", 0xC0, 0x00C0},
    {"e acute", 0xE9, 0x00E9},
    {"y diaeresis", 0xFF, 0x00FF},
};

// Both directions are held against the same literal row. A round trip alone would miss an error
// made alike in both, such as two entries swapped in each.
TEST(Cp1252, MapsBytesToPublishedCodePoints) {
  for (const ByteCase& c : kByteCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cp1252ToCodePoint(c.byte), c.code_point);
    // For byte 81 this pins U+FFFD as the code point that leads back to it; U+0081 itself has no
    // byte, as the next test shows.
    EXPECT_EQ(CodePointToCp1252(c.code_point), c.byte);
  }
}

// The lookup of a single code point answers -1 and does not choose a substitute. Byte 81 comes in
// when whole strings are converted.
TEST(Cp1252, CodePointsOutsideTheTableHaveNoByte) {
  struct Case {
    const char* name;
    char32_t code_point;
  };
  // The first three are below 256, so code that passed small values straight through would wrongly
  // return 0x80, 0x99 and 0x81. The others are above 0xFF and catch a cut to the low byte: U+0141
  // would become 0x41, the letter A, and U+1F600 would become 0x00.
  const Case cases[] = {
      {"C1 control whose byte is the euro", 0x0080},
      {"C1 control whose byte is the trade mark", 0x0099},
      {"C1 control whose byte is the unmappable mark", 0x0081},
      {"L stroke", 0x0141},
      {"greek alpha", 0x03B1},
      {"CJK", 0x4E2D},
      {"byte order mark", 0xFEFF},
      {"emoji", 0x1F600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodePointToCp1252(c.code_point), -1);
  }
}

TEST(Cp1252, EveryByteSurvivesUtf8RoundTrip) {
  std::string all;
  // The counter is an int because an unsigned char wraps from 255 to 0 and would never end the
  // loop.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252ToUtf8(all);
  // Needed beside the round trip: Utf8ToCp1252 hands back invalid UTF-8 unchanged, so a
  // Cp1252ToUtf8 that merely returned its input would pass the next check.
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

// Expected UTF-8 bytes follow from the code points by the encoding's
// definition (RFC 3629).
struct ConversionCase {
  const char* name;
  // Both texts are std::string, not const char*, so that a row with an embedded NUL keeps its full
  // length.
  std::string cp1252;
  std::string utf8;
};

TEST(Cp1252, ConvertsToAndFromUtf8) {
  // Rows here must be reversible, since each is converted both ways. Worked example: byte 9F is
  // U+0178, binary 101 111000, so the lead byte is C0 + 05 = C5 and the continuation is 80 + 38 =
  // B8.
  const ConversionCase cases[] = {
      {"ASCII unchanged", "Pump 3", "Pump 3"},
      {"empty", "", ""},
      {"embedded NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"euro takes three bytes", "\x80", "\xE2\x82\xAC"},
      {"trade mark", "\x99", "\xE2\x84\xA2"},
      {"Y diaeresis from the high controls", "\x9F", "\xC5\xB8"},
      {"undefined byte keeps its C1 control", "\x8D", "\xC2\x8D"},
      {"no-break space marker", "\xA0", "\xC2\xA0"},
      {"marker bytes", "\xB7\xC0\xC3", "\xC2\xB7\xC3\x80\xC3\x83"},
      {"degree and accent", "t=20\xB0, caf\xE9", "t=20\xC2\xB0, caf\xC3\xA9"},
      {"top byte", "\xFF", "\xC3\xBF"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

// A character 1252 lacks becomes byte 81, which no name may hold, not "?",
// which a name may hold: "a" + alpha and "a" + beta once both became the
// one name "a?".
TEST(Cp1252, CharactersMissingFrom1252BecomeTheUnmappableByte) {
  // The mark stands for a character, not for a byte: the four bytes of the emoji give one 81, and
  // two Greek letters give two. When adding rows, note that a hex escape swallows every hex digit
  // after it, so a digit or a letter a to f directly behind \x81 would change the byte.
  const ConversionCase cases[] = {
      {"CJK", "x\x81z", "x\xE4\xB8\xADz"},
      {"emoji", "\x81", "\xF0\x9F\x98\x80"},
      {"C1 control 80", "\x81", "\xC2\x80"},
      {"C1 control 81", "\x81", "\xC2\x81"},
      {"greek alpha beside e acute", "\x81\xE9", "\xCE\xB1\xC3\xA9"},
      {"two greek letters stay two marks", "a\x81\x81", "a\xCE\xB4\xCE\xB5"},
      {"a question mark stays one", "a?", "a?"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked in this direction alone, because the mark no longer tells which character it
    // replaced.
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
  // The mark reads back as the replacement character.
  EXPECT_EQ(Cp1252ToUtf8("a\x81"), "a\xEF\xBF\xBD");
}

// UTF-16 code units are the code points of the published 1252 table; a
// surrogate pair is one character and becomes one mark.
TEST(Cp1252, ConvertsToAndFromUtf16) {
  struct Utf16Case {
    const char* name;
    std::string cp1252;
    std::u16string utf16;
    // False where the text holds byte 81: it reads back as U+FFFD, not as the delta, emoji or
    // surrogate that produced it.
    bool round_trips;
  };
  const Utf16Case cases[] = {
      {"ASCII", "dp", u"dp", true},
      {"euro and degree", "\x80\xB0", u"\u20AC\u00B0", true},
      {"greek delta", "\x81p", u"\u0394p", false},
      {"emoji pair", "a\x81", u"a\U0001F600", false},
      {"lone surrogate", "\x81", std::u16string(1, char16_t{0xD800}), false},
  };
  for (const Utf16Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToCp1252(c.utf16), c.cp1252);
    if (c.round_trips) {
      EXPECT_EQ(Cp1252ToUtf16(c.cp1252), c.utf16);
    }
  }
  // The full byte range also goes through UTF-16, where byte 81 survives by way of U+FFFD.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf16ToCp1252(Cp1252ToUtf16(all)), all);
}

TEST(Cp1252, InvalidUtf8IsTakenAs1252) {
  // E9 announces a three-byte sequence but a space follows, which makes the text invalid. The
  // fallback covers the whole string, so 80 further on is kept as well.
  const std::string latin = "caf\xE9 \x80!";
  EXPECT_EQ(Utf8ToCp1252(latin), latin);
}

// Well-formed sequences per the Unicode standard's table of well-formed
// UTF-8 byte sequences (chapter 3).
TEST(Utf8, AcceptsWellFormedSequences) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The rows sit on the edges of each length: U+0080 and U+07FF for two bytes, U+0800 and U+FFFF
  // for three, U+10000 and U+10FFFF for four, with U+D7FF and U+E000 on either side of the
  // surrogates.
  const Case cases[] = {
      {"empty", ""},
      {"ASCII", "abc"},
      {"lowest two-byte", "\xC2\x80"},
      {"highest two-byte", "\xDF\xBF"},
      {"lowest three-byte", "\xE0\xA0\x80"},
      {"just below surrogates", "\xED\x9F\xBF"},
      {"just above surrogates", "\xEE\x80\x80"},
      {"highest three-byte", "\xEF\xBF\xBF"},
      {"lowest four-byte", "\xF0\x90\x80\x80"},
      {"highest code point", "\xF4\x8F\xBF\xBF"},
      {"mixed text", "x\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(IsValidUtf8(c.text));
  }
}

TEST(Utf8, RejectsIllFormedSequences) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Several rows lie one step outside an accepted edge. E0 9F BF would decode to U+07FF, which
  // fits in two bytes; ED A0 80 to the surrogate U+D800; F4 90 80 80 to 0x110000. The rows cut
  // short end inside a sequence, where the check must stop at the end of the string.
  const Case cases[] = {
      {"overlong NUL", std::string("\xC0\x80", 2)},
      {"overlong two-byte C1", "\xC1\xBF"},
      {"overlong three-byte", "\xE0\x9F\xBF"},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF"},
      {"first surrogate", "\xED\xA0\x80"},
      {"last surrogate", "\xED\xBF\xBF"},
      {"above U+10FFFF", "\xF4\x90\x80\x80"},
      {"lead byte F5", "\xF5\x80\x80\x80"},
      {"byte FF", "\xFF"},
      {"lone continuation", "a\x80"},
      {"two-byte cut short", "\xC3"},
      {"three-byte cut short", "ab\xE2\x82"},
      {"four-byte cut short", "\xF0\x9F\x98"},
      {"ASCII where continuation due", "\xC3Z"},
      {"bad third byte", "\xE2\x82("},
      {"1252 text", "caf\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(IsValidUtf8(c.text));
  }
}

TEST(Cp1252, PlainTextFileIsDecodedOnlyWhenUtf8) {
  // Here the utf8 field holds the raw bytes of a file, which in the last two rows are not UTF-8. A
  // leading EF BB BF is dropped if the text is valid; left in, U+FEFF has no 1252 byte and would
  // turn into the mark 81. In the last row the final E9 makes the text invalid, so those three
  // bytes stay as characters.
  const ConversionCase cases[] = {
      {"UTF-8 with byte order mark", "pump\xE9", "\xEF\xBB\xBFpump\xC3\xA9"},
      {"UTF-8 without byte order mark", "\x80 5", "\xE2\x82\xAC 5"},
      {"only a byte order mark", "", "\xEF\xBB\xBF"},
      {"1252 text kept", "caf\xE9", "caf\xE9"},
      {"1252 text that starts like a byte order mark", "\xEF\xBB\xBF\xE9",
       "\xEF\xBB\xBF\xE9"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlainTextToCp1252(c.utf8), c.cp1252);
  }
}

}  // namespace
}  // namespace kyv

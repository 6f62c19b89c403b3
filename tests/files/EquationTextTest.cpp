// EquationTextTest.cpp - stored equation text: prefixes, trailing empty
// lines, line ends and the rich-text subset with highlights.
#include "files/EquationText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/RichText.h"

namespace kyv {
namespace KYV_TEST_UID {

TEST(EquationText, SeparatorPrefixIsTaken) {
  std::string stored = "{$DS,}x = 1,5";
  EXPECT_EQ(TakeSeparatorPrefix(stored), ',');
  EXPECT_EQ(stored, "x = 1,5");
  stored = "{$DS.}y";
  EXPECT_EQ(TakeSeparatorPrefix(stored), '.');
  EXPECT_EQ(stored, "y");
  stored = "x = {$DS,}";
  EXPECT_EQ(TakeSeparatorPrefix(stored), 0);
  EXPECT_EQ(stored, "x = {$DS,}");
}

// 45 letters, CR LF CR LF and one last byte make 50 bytes; one letter more
// makes 51.
TEST(EquationText, TrailingEmptyLineDroppedOnlyAboveFiftyBytes) {
  const std::string tail = "\r\n\r\n;";
  std::string fifty = std::string(45, 'a') + tail;
  ASSERT_EQ(fifty.size(), 50u);
  DropTrailingEmptyLines(fifty);
  EXPECT_EQ(fifty, std::string(45, 'a') + tail);

  std::string fifty_one = std::string(46, 'a') + tail;
  ASSERT_EQ(fifty_one.size(), 51u);
  DropTrailingEmptyLines(fifty_one);
  EXPECT_EQ(fifty_one, std::string(46, 'a') + "\r\n;");

  // Each round drops one empty line while the text stays above 50 bytes.
  std::string many = std::string(46, 'a') + "\r\n\r\n\r\n\r\n;";
  DropTrailingEmptyLines(many);
  EXPECT_EQ(many, std::string(46, 'a') + "\r\n;");
}

struct PlainCase {
  const char* name;
  std::string stored;
  std::string text;
};

TEST(EquationText, PlainLineEndsBecomeNewlines) {
  const PlainCase cases[] = {
      {"CR LF", "a = 1\r\nb = 2\r\n", "a = 1\nb = 2\n"},
      {"old bare CR", "a = 1\rb = 2\r", "a = 1\nb = 2\n"},
      {"ends at zero byte", std::string("a = 1\r\n\0junk", 12), "a = 1\n"},
      {"1252 bytes kept",
       "t = 20 \xB0"
       "C",
       "t = 20 \xB0"
       "C"},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    std::vector<HighlightRun> runs;
    ASSERT_TRUE(StoredTextToModel(c.stored, text, runs));
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(runs.empty());
  }
}

TEST(EquationText, PlainTextIsStoredWithCrLf) {
  EXPECT_EQ(BuildTextBuffer("a = 1\nb = 2", {}), "a = 1\r\nb = 2");
}

// Yellow (255, 255, 0) and bright green (0, 255, 0), as 0x00BBGGRR.
constexpr std::int32_t kYellow = 0x00FFFF;
constexpr std::int32_t kGreen = 0x00FF00;

TEST(RichText, HighlightsSurviveWriteAndRead) {
  const std::string text =
      "x = 2 {note: \\ and braces}\n\ty = x^2 \xB0 \xE9\nz = 3";
  const std::vector<HighlightRun> runs = {
      {0, 5, kYellow}, {7, 12, kGreen}, {28, 35, kYellow}};
  const std::string rtf = BuildTextBuffer(text, runs);
  ASSERT_TRUE(IsRichText(rtf));
  std::string read_text;
  std::vector<HighlightRun> read_runs;
  ASSERT_TRUE(ReadRichText(rtf, read_text, read_runs));
  EXPECT_EQ(read_text, text);
  EXPECT_EQ(read_runs, runs);
}

// Written as a word processor would: font and colour tables, an ignored
// "\*" group, hex and Unicode escapes with their fallback characters.
TEST(RichText, ReadsTextAndHighlightsOnly) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "{\\*\\generator Writer 1.0;}\\viewkind4\\uc1\\pard\\f0\\fs20 "
      "a = 1\\par\r\n"
      "\\highlight2 b\\highlight0  = \\'e9\\u8364?\\{x\\}\\par\r\n"
      "{\\b c} = \\highlight1 2\\par\r\n}";
  std::string text;
  std::vector<HighlightRun> runs;
  ASSERT_TRUE(ReadRichText(rtf, text, runs));
  EXPECT_EQ(text, "a = 1\nb = \xE9\x80{x}\nc = 2\n");
  // The paragraph mark behind "2" carries the highlight too.
  const std::vector<HighlightRun> expected = {{6, 7, 0xFF0000},
                                              {20, 22, 0x0000FF}};
  EXPECT_EQ(runs, expected);
}

TEST(RichText, RefusesUnbalancedOrDeepGroups) {
  std::string text;
  std::vector<HighlightRun> runs;
  EXPECT_FALSE(ReadRichText("{\\rtf1 abc", text, runs));
  const std::string deep =
      "{\\rtf1 " + std::string(100000, '{') + std::string(100000, '}') + "}";
  EXPECT_FALSE(ReadRichText(deep, text, runs));
  const std::string nested =
      "{\\rtf1 " + std::string(10, '{') + "x" + std::string(10, '}') + "}";
  ASSERT_TRUE(ReadRichText(nested, text, runs));
  EXPECT_EQ(text, "x");
}

}  // namespace
}  // namespace kyv

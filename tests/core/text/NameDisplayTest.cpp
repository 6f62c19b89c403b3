// NameDisplayTest.cpp - display forms of variable names: Greek letters,
// accent codes, primes, module prefixes and widths.
#include "core/text/NameDisplay.h"

#include "CoreFixture.h"
#include "FixedWidthFontMetrics.h"
#include "core/document/Blocks.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Checks how stored variable names turn into display text: Greek names and accent codes through
// FormatVarName, primes through PrimeSuffixesToQuotes, block prefixes through ExpandModuleVarName,
// widths through VarNameWidth and Symbol font characters through SymbolCharToUnicode. Most tests
// are tables run in a loop, with SCOPED_TRACE naming the row that failed. The display routines
// also depend on shared settings in G(), so the fixture turns ShowSubscripts on, and a test that
// needs another setting changes G() before its call.
class NameDisplayTest : public CoreTest {
 protected:
  void SetUp() override {
    // The base runs first, so that nothing it sets up can override the flag below.
    CoreTest::SetUp();
    G().FormatInfo.ShowSubscripts = true;
  }
};

// Long enough that no row using it is cut; rows about cutting pass a smaller limit.
constexpr int kNameLen = 30;
// The Symbol font's infinity character after a subscript mark.
const std::string kSubscriptInfinity = std::string("_") + kSymbolInfinity;

// The expected text is a std::string and not a pointer because the infinity rows build theirs by
// joining kSubscriptInfinity to a letter.
struct FormatCase {
  const char* name;
  const char* input;
  int max_len;
  std::string expected;
  // True when the name starts with a converted Greek name; an accent alone, as in "x_dot", leaves
  // it false.
  bool is_greek;
};

// Greek letters come out as Symbol font characters, so alpha is "a" and THETA is "Q". A name in
// capitals gives a capital letter only where that letter has a distinct one: OMEGA gives "W", but
// MU gives "m", and mixed-case Omega gives "w". DELTA and Delta are followed by the code _@, while
// delta is not.
TEST_F(NameDisplayTest, FormatVarNameShowsGreekLettersAndAccents) {
  // An accent becomes a backslash and one sign: \. for dot, \: for ddot, \_ for bar, \~ for tilde
  // and \^ for hat. So "v_BAR_2" gives "v\__2", the code \_ followed by the kept subscript _2. The
  // suffix |star turns into a plain *, whereas |plus and |minus keep their bar.
  const FormatCase cases[] = {
      {"alpha", "alpha", kNameLen, "a", true},
      {"ALPHA has no distinct capital", "ALPHA", kNameLen, "a", true},
      {"DELTA", "DELTA", kNameLen, "D_@", true},
      {"Delta", "Delta", kNameLen, "d_@", true},
      {"DELTAT", "DELTAT", kNameLen, "D_@T", true},
      {"delta_1", "delta_1", kNameLen, "d_1", true},
      {"delta_dot", "delta_dot", kNameLen, "d\\.", true},
      {"DELTAT_dot keeps its codes", "DELTAT_dot", kNameLen, "D_@T_dot", true},
      {"eta", "eta", kNameLen, "h", true},
      {"OMEGA", "OMEGA", kNameLen, "W", true},
      {"Omega is not all capitals", "Omega", kNameLen, "w", true},
      {"PHI", "PHI", kNameLen, "F", true},
      {"PSI", "PSI", kNameLen, "Y", true},
      {"THETA", "THETA", kNameLen, "Q", true},
      {"theta", "theta", kNameLen, "q", true},
      {"XI", "XI", kNameLen, "X", true},
      {"MU has no distinct capital", "MU", kNameLen, "m", true},
      {"JTHETA", "JTHETA", kNameLen, "J", true},
      {"Pi is not converted", "Pi", kNameLen, "Pi", false},
      {"PI is not converted", "PI", kNameLen, "PI", false},
      {"a bare initial is no Greek name", "e", kNameLen, "e", false},
      {"x_dot", "x_dot", kNameLen, "x\\.", false},
      {"x_dotted keeps its suffix", "x_dotted", kNameLen, "x_dotted", false},
      {"x_DDOT", "x_DDOT", kNameLen, "x\\:", false},
      {"bar before a subscript", "v_BAR_2", kNameLen, "v\\__2", false},
      {"tilde", "a_tilde", kNameLen, "a\\~", false},
      {"alpha_hat", "alpha_hat", kNameLen, "a\\^", true},
      {"x_hatch keeps its suffix", "x_hatch", kNameLen, "x_hatch", false},
      {"star", "x|star", kNameLen, "x*", false},
      {"plus", "x|plus", kNameLen, "x|+", false},
      {"minus", "x|minus", kNameLen, "x|-", false},
      {"star before a subscript", "x|star_1", kNameLen, "x*_1", false},
      {"dot before a bracket", "x_dot[3]", kNameLen, "x\\.[3]", false},
      {"one accent only", "x_dot|plus", kNameLen, "x\\.|plus", false},
      {"bar after a subscript is no code", "x_1|plus", kNameLen, "x_1|plus",
       false},
      {"T_infinity", "T_infinity", kNameLen, "T" + kSubscriptInfinity, false},
      {"lambda_infinity", "lambda_infinity", kNameLen, "l" + kSubscriptInfinity,
       true},
      {"cut to MaxLen", "omega_abcdefgh", 5, "w_abc", true},
      {"plain name cut", "abcdefgh", 3, "abc", false},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.input;
    // Starts as the opposite of the expected flag, so a call that never writes it fails the row.
    bool is_greek = !c.is_greek;
    // The limit applies to the converted text: "omega_abcdefgh" with 5 becomes "w_abcdefgh" and
    // then "w_abc". Cutting first would leave "omega", and so only "w".
    FormatVarName(name, c.max_len, is_greek);
    EXPECT_EQ(name, c.expected);
    EXPECT_EQ(is_greek, c.is_greek);
  }
}

TEST_F(NameDisplayTest, FormatVarNameLeavesNamesWithoutSubscriptDisplay) {
  G().FormatInfo.ShowSubscripts = false;
  std::string name = "alpha_dot";
  // Starts true to show that the flag is cleared even when the name itself is left alone.
  bool is_greek = true;
  FormatVarName(name, kNameLen, is_greek);
  EXPECT_EQ(name, "alpha_dot");
  EXPECT_FALSE(is_greek);
}

TEST_F(NameDisplayTest, FormatVarNameStrCutsAtTheLongTextCapacity) {
  // The input has 2 + 300 = 302 characters; 255 of them remain, "x_" and 253 of the y's.
  std::string name = "x_" + std::string(300, 'y');
  bool is_greek = true;
  FormatVarNameStr(name, is_greek);
  EXPECT_EQ(name, "x_" + std::string(253, 'y'));
  EXPECT_FALSE(is_greek);
}

// Chains two routines: FormatVarName puts a Symbol font character at the front of the name, and
// SymbolCharToUnicode must map that same character to the Greek letter. A disagreement between
// them shows here.
TEST_F(NameDisplayTest, GreekNamesShowTheirUnicodeLetters) {
  struct GreekCase {
    const char* name;
    char32_t letter;  // Unicode's code point of the Greek letter
  };
  const GreekCase cases[] = {
      {"alpha", 0x03B1}, {"beta", 0x03B2},    {"gamma", 0x03B3},
      {"delta", 0x03B4}, {"epsilon", 0x03B5}, {"zeta", 0x03B6},
      {"eta", 0x03B7},   {"theta", 0x03B8},   {"iota", 0x03B9},
      {"kappa", 0x03BA}, {"lambda", 0x03BB},  {"mu", 0x03BC},
      {"nu", 0x03BD},    {"xi", 0x03BE},      {"rho", 0x03C1},
      {"sigma", 0x03C3}, {"tau", 0x03C4},     {"upsilon", 0x03C5},
      {"phi", 0x03C6},   {"chi", 0x03C7},     {"psi", 0x03C8},
      {"omega", 0x03C9}, {"GAMMA", 0x0393},   {"DELTA", 0x0394},
      {"THETA", 0x0398}, {"LAMBDA", 0x039B},  {"XI", 0x039E},
      {"SIGMA", 0x03A3}, {"PHI", 0x03A6},     {"PSI", 0x03A8},
      {"OMEGA", 0x03A9}, {"JTHETA", 0x03D1},  // the theta symbol
  };
  for (const GreekCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    bool is_greek = false;
    FormatVarName(name, kNameLen, is_greek);
    // Asserts, because name[0] below means something only if the name was converted and is not
    // empty.
    ASSERT_TRUE(is_greek);
    ASSERT_FALSE(name.empty());
    // The cast keeps characters from 0x80 up from turning negative where plain char is signed.
    EXPECT_EQ(SymbolCharToUnicode(static_cast<unsigned char>(name[0])),
              c.letter);
  }
}

TEST_F(NameDisplayTest, SymbolFontCharactersMapToUnicode) {
  // The Symbol font's published encoding.
  EXPECT_EQ(SymbolCharToUnicode('j'), U'\u03D5');  // phi symbol
  EXPECT_EQ(SymbolCharToUnicode('v'), U'\u03D6');  // pi symbol
  EXPECT_EQ(SymbolCharToUnicode('V'), U'\u03C2');  // final sigma
  EXPECT_EQ(SymbolCharToUnicode('p'), U'\u03C0');
  EXPECT_EQ(SymbolCharToUnicode(0xA5), U'\u221E');  // infinity
  EXPECT_EQ(SymbolCharToUnicode(0xD0), U'\u2220');  // angle
  EXPECT_EQ(SymbolCharToUnicode(0xB6), U'\u2202');  // partial differential
  // A character without a mapping gives code point zero, which callers can test for.
  EXPECT_EQ(SymbolCharToUnicode('1'), U'\0');
  EXPECT_EQ(SymbolCharToUnicode(0xC0), U'\0');
}

TEST_F(NameDisplayTest, SymbolFontSignsOfFormattedEquations) {
  // Adobe's Symbol-to-Unicode table: 0xBC ellipsis, 0xF2 integral, 0xA5
  // infinity, 0xD0 angle, 0xBB almost equal; 0xF3, the integral's top
  // piece, maps to nothing.
  struct SignCase {
    unsigned char c;
    char32_t u;
  };
  const SignCase cases[] = {
      {0xBC, U'\u2026'}, {0xF2, U'\u222B'}, {0xA5, U'\u221E'},
      {0xD0, U'\u2220'}, {0xF3, U'\0'},     {0xBB, U'\u2248'},
  };
  for (const SignCase& c : cases) {
    // Cast to int so that the trace prints a number and not a raw character.
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(SymbolCharToUnicode(c.c), c.u);
  }
}

// The signs a plot text offers, as Adobe's "Symbol font to Unicode" table
// (unicode.org MAPPINGS/VENDORS/ADOBE/symbol.txt) gives them.
TEST_F(NameDisplayTest, SymbolFontSignsOfPlotTexts) {
  struct SignCase {
    unsigned char c;
    char32_t u;
  };
  const SignCase cases[] = {
      {0xB1, U'\u00B1'}, {0xA5, U'\u221E'}, {0xD5, U'\u220F'},
      {0xE5, U'\u2211'}, {0xF2, U'\u222B'}, {0xA8, U'\u2666'},
      {0xB0, U'\u00B0'}, {0xB6, U'\u2202'}, {0xB7, U'\u2022'},
      {0xB9, U'\u2260'}, {0xA3, U'\u2264'}, {0xAB, U'\u2194'},
      {0xAC, U'\u2190'}, {0xAD, U'\u2191'}, {0xAE, U'\u2192'},
      {0xAF, U'\u2193'}, {0xB3, U'\u2265'}, {0xDB, U'\u21D4'},
      {0xDE, U'\u21D2'}, {0xD0, U'\u2220'}, {0xBB, U'\u2248'},
  };
  for (const SignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(SymbolCharToUnicode(c.c), c.u);
  }
}

TEST_F(NameDisplayTest, VarNameWidthSkipsSubscriptMarks) {
  // With every character 7 wide, a row needs to state only how many characters count.
  const FixedWidthFontMetrics metrics(/*char_width=*/7, /*line_height=*/16);
  struct WidthCase {
    const char* name;
    const char* text;
    int shown_chars;
  };
  // "ab_cd_e" has 7 characters less 2 marks, so 5 count and the width is 35. In "a_.bc" only 2 of
  // 5 count, because the dot code also drops the character after it; "D_@T" comes down to 1 in the
  // same way. Inside quotes, and at the first position, an underscore is ordinary text.
  const WidthCase cases[] = {
      {"T_1", "T_1", 2},
      {"empty", "", 0},
      {"trailing mark", "x_", 1},
      {"marks inside quotes count", "'a_b'", 5},
      {"dot code and the next character", "a_.bc", 2},
      {"after-delta code", "D_@T", 1},
      {"two marks", "ab_cd_e", 5},
      {"first character always counts", "_x", 2},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VarNameWidth(c.text, metrics), 7 * c.shown_chars);
  }
  G().FormatInfo.ShowSubscripts = false;
  // With subscripts off the marks count like other characters: 3 * 7 = 21 and 5 * 7 = 35.
  EXPECT_EQ(VarNameWidth("T_1", metrics), 21);
  EXPECT_EQ(VarNameWidth("a_.bc", metrics), 35);
}

TEST_F(NameDisplayTest, PrimeSuffixesBecomeQuotes) {
  struct PrimeCase {
    const char* name;
    const char* input;
    int max_len;
    const char* expected;
  };
  // The suffix is replaced at the end of the name or before an underscore or a delimiter such as =
  // or a comma. A further letter or an opening bracket leaves it as it is, and its case does not
  // matter.
  const PrimeCase cases[] = {
      {"prime", "X_PRIME", kNameLen, "X'"},
      {"before a bracket stays", "X_PRIME[1]", kNameLen, "X_PRIME[1]"},
      {"double", "X_DPRIME", kNameLen, "X''"},
      {"triple, lower case", "x_tprime", kNameLen, "x'''"},
      {"before a subscript", "X_PRIME_2", kNameLen, "X'_2"},
      {"longer word stays", "X_PRIMER", kNameLen, "X_PRIMER"},
      {"before an operator", "X_prime=", kNameLen, "X'="},
      {"before a comma", "X_PRIME,Y", kNameLen, "X',Y"},
      {"cut after replacing", "ABCDEFGHIJ_PRIME", 5, "ABCDE"},
  };
  for (const PrimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.input;
    PrimeSuffixesToQuotes(name, c.max_len);
    EXPECT_EQ(name, c.expected);
  }
}

TEST_F(NameDisplayTest, PrimeSuffixesFollowTheDelimiterSet) {
  // With a decimal comma "," separates nothing and ";" becomes ":".
  G().DelimiterChars = " =+-*/^(){};::[]\xC0\r\"";
  // The table in the previous test turns this same text into "X',Y"; here the comma is no longer
  // in the set, so the suffix does not end there.
  std::string name = "X_PRIME,Y";
  PrimeSuffixesToQuotes(name, kNameLen);
  EXPECT_EQ(name, "X_PRIME,Y");
  name = "X_PRIME;Y";
  PrimeSuffixesToQuotes(name, kNameLen);
  EXPECT_EQ(name, "X';Y");
}

TEST_F(NameDisplayTest, ModuleVariablesShowTheirBlockName) {
  // The rows address blocks by index: 0 is the block that already exists, and the one created next
  // has to become number 1.
  G().BlockList[0]->Name = "Main";
  BlockRec* pump = NewBlockRec();
  ASSERT_NE(pump, nullptr);
  pump->Name = "Pump";
  struct ModuleCase {
    const char* name;
    const char* input;
    const char* display;
  };
  // The number after @ is replaced by that block's name, and the first dot becomes a colon and a
  // blank. A number without a block, or text that is no number, stays and only the @ goes. Without
  // a backslash, or without the @, the input passes through unchanged.
  const ModuleCase cases[] = {
      {"module block", "@1\\2.m_dot", "Pump\\2: m_dot"},
      {"main block", "@0\\3.T", "Main\\3: T"},
      {"no such block", "@7\\2.m", "7\\2: m"},
      {"negative number", "@-1\\2.m", "-1\\2: m"},
      {"not a number", "@x\\1.m", "x\\1: m"},
      {"first dot only", "@1\\2.a.b", "Pump\\2: a.b"},
      {"no dot", "@1\\2", "Pump\\2"},
      {"no backslash", "@12", "@12"},
      {"plain name", "x.y", "x.y"},
      {"cut to 30", "@1\\2.abcdefghijklmnopqrstuvwxyz",
       "Pump\\2: abcdefghijklmnopqrstuv"},
  };
  for (const ModuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Old content that must be replaced, not added to.
    std::string display = "stale";
    // The display is held to 30 characters: "Pump\2: " takes 8, which leaves 22 letters, a to v.
    ExpandModuleVarName(c.input, display);
    EXPECT_EQ(display, c.display);
  }
}

}  // namespace
}  // namespace kyv

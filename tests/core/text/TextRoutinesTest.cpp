// TextRoutinesTest.cpp - text replacement, quote and separator scanning,
// number-text clean-up, list sort orders and the character complement.
#include "core/text/TextRoutines.h"

#include "CoreFixture.h"
#include "core/model/BookMarkRec.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

using TextRoutinesTest = CoreTest;

// Runs the text routines over tables of named cases and checks results, in-place changes and sort
// orders. Routines whose result depends on the separators in G() are tested with the default ones
// and again after UseDecimalComma, which switches all four and therefore has to run before the
// routine is called. The replacement, separator and number tables share their case types between
// tests; the other tables declare a type of their own. The sort orders are checked pair by pair
// and also through std::stable_sort on whole lists.
void UseDecimalComma() {
  G().DecimalSeparator = ',';
  G().ThousandSeparator = '.';
  G().ArgSeparator = ';';
  G().ListSeparator = ':';
}

// One row holds the searched text, its replacement, and the text before and after. The type serves
// the short, the long and the case-ignoring replacer.
struct ReplaceCase {
  const char* name;
  const char* sub;
  const char* repl;
  std::string s;
  std::string expected;
};

// Cases well inside the short-string limit, where the short and the long
// replacer must agree.
const ReplaceCase kReplaceCases[] = {
    {"every occurrence", "ab", "X", "abcab", "XcX"},
    {"case-sensitive", "ab", "X", "ABab", "ABX"},
    {"none found", "zz", "X", "abc", "abc"},
    {"longer replacement", "a", "xyz", "bab", "bxyzb"},
    {"deleting", "-", "", "1-2-3", "123"},
    // aab -> ab -> b: each search restarts at the front.
    {"restart finds what a replacement joined", "ab", "b", "aab", "b"},
    // aaab -> aab -> ab -> b.
    {"restart repeats the join", "ab", "b", "aaab", "b"},
    // ab -> ba is a bubble sort: aab -> aba -> baa.
    {"restart reaches the left of the replacement", "ab", "ba", "aab", "baa"},
    {"empty search text changes nothing", "", "X", "abc", "abc"},
    // A replacement holding the searched text would be found forever; each
    // original occurrence is replaced once.
    {"replacement holding the search ends", "a", "aa", "bab", "baab"},
    {"replacement holding the search, twice", "ab", "xab", "abab", "xabxab"},
};

TEST_F(TextRoutinesTest, ReplaceAllShortAndAnsiAgreeWithinTheLimit) {
  for (const ReplaceCase& c : kReplaceCases) {
    SCOPED_TRACE(c.name);
    // Both replacers change their string in place, so each one gets a fresh copy of the row's
    // text.
    std::string short_s = c.s;
    ReplaceAllShort(c.sub, c.repl, short_s, 255);
    EXPECT_EQ(short_s, c.expected);
    std::string ansi_s = c.s;
    ReplaceAllAnsi(c.sub, c.repl, ansi_s);
    EXPECT_EQ(ansi_s, c.expected);
  }
}

// The cut follows each single replacement, so max_len also decides which later occurrences survive
// to be found. A text in which nothing is replaced is not cut, even when it is longer than
// max_len, and a max_len above 255 still gives at most 255 characters.
TEST_F(TextRoutinesTest, ReplaceAllShortCutsAfterEachReplacement) {
  struct CutCase {
    const char* name;
    const char* sub;
    const char* repl;
    std::string s;
    std::size_t max_len;
    std::string expected;
  };
  const CutCase cases[] = {
      // bcbcQQ -> ZbcQQ cut to Zbc -> ZZ; a cut only at the end would
      // keep ZZQ.
      {"cut drops text a later replacement would keep", "bc", "Z", "bcbcQQ", 3,
       "ZZ"},
      // abab -> cccab cut to ccca: the second occurrence is broken.
      {"cut breaks a later occurrence", "ab", "ccc", "abab", 4, "ccca"},
      {"no occurrence, no cut", "q", "X", "abcdef", 3, "abcdef"},
      // 250 a: each a becomes bb; at 255 characters every cut drops the
      // last a, until only b remain.
      {"never more than 255 characters", "a", "bb", std::string(250, 'a'), 1000,
       std::string(255, 'b')},
      {"replacement holding the search ends under a cut", "a", "aa", "aaa", 4,
       "aaaa"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string s = c.s;
    ReplaceAllShort(c.sub, c.repl, s, c.max_len);
    EXPECT_EQ(s, c.expected);
  }
}

TEST_F(TextRoutinesTest, ReplaceAllAnsiHasNoLengthLimit) {
  // The 200 characters grow to 400, well past the 255 at which ReplaceAllShort would have cut.
  std::string s(200, 'a');
  ReplaceAllAnsi("a", "bb", s);
  EXPECT_EQ(s, std::string(400, 'b'));
}

// This replacer returns its result and goes through the text once, without restarting. With "ab"
// -> "a", "aabb" therefore ends as "aab"; a search restarted at the front would find the new "ab"
// and go on to "aa".
TEST_F(TextRoutinesTest, ReplaceAllNoCase) {
  const ReplaceCase cases[] = {
      {"upper and mixed case, text between keeps its case", "abc", "x",
       "ABC def Abc gHi", "x def x gHi"},
      {"single letter doubled once", "a", "aa", "bAnana", "baanaanaa"},
      {"none found keeps the case", "zz", "x", "AbC", "AbC"},
      // aabb -> a + a + b: the produced "ab" is not searched again.
      {"produced text never searched again", "ab", "a", "aabb", "aab"},
      {"whole text", "Abc", "", "aBC", ""},
      {"empty search text", "", "x", "AbC", "AbC"},
      // Upper-casing is ASCII-only: e-acute (octal 351) and E-acute (311)
      // differ.
      {"bytes above 127 keep their case", "\351", "e", "\311\351", "\311e"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplaceAllNoCase(c.sub, c.repl, c.s), c.expected);
  }
}

// Position p counts from 1. Quotes pair up from the front: in "'a' , 'b,c'" position 5 has a quote
// on either side, at 3 and at 7, yet it is outside, because the quote at 3 already closed the
// first pair. A quote without a partner protects nothing.
TEST_F(TextRoutinesTest, ProtectQuotedChar) {
  struct ProtectCase {
    const char* name;
    std::string text;
    std::int32_t p;
    bool inside;
    std::string expected;
  };
  // Octal 240 is character 160, the non-breaking blank.
  const ProtectCase cases[] = {
      {"comma inside quotes", "A 'b,c' d", 5, true, "A 'b\240c' d"},
      {"opening quote counts as inside", "A 'b,c' d", 3, true, "A \240b,c' d"},
      {"closing quote counts as inside", "A 'b,c' d", 7, true, "A 'b,c\240 d"},
      {"before the quotes", "A 'b,c' d", 2, false, "A 'b,c' d"},
      {"after the quotes", "A 'b,c' d", 9, false, "A 'b,c' d"},
      {"between two pairs", "'a' , 'b,c'", 5, false, "'a' , 'b,c'"},
      {"inside the second pair", "'a' , 'b,c'", 9, true, "'a' , 'b\240c'"},
      {"unclosed quote", "a 'b,c", 5, false, "a 'b,c"},
      {"lone quote at the position", "a 'b", 3, false, "a 'b"},
      {"no quotes", "a,b", 2, false, "a,b"},
      {"position beyond the text", "'ab'", 10, false, "'ab'"},
      {"position 0", "'ab'", 0, false, "'ab'"},
  };
  for (const ProtectCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_EQ(ProtectQuotedChar(text, c.p), c.inside);
    // Compared for the false answers too: a position outside the quotes or beyond the text must
    // leave the text as it was.
    EXPECT_EQ(text, c.expected);
  }
}

TEST_F(TextRoutinesTest, UnquoteShortStr) {
  struct UnquoteCase {
    const char* name;
    std::string s;
    std::string expected;
  };
  // Quotes are removed only when they stand at both ends, and only one layer of them. A lone quote
  // counts as both ends here and leaves an empty text, whereas StoreStringValue keeps it.
  const UnquoteCase cases[] = {
      {"enclosed", "'abc'", "abc"},
      {"lone quote", "'", ""},
      {"two quotes", "''", ""},
      {"opening only", "'abc", "'abc"},
      {"closing only", "abc'", "abc'"},
      {"inner quotes stay", "a'b'c", "a'b'c"},
      {"inner quotes of an enclosed text stay", "'a'b'", "a'b"},
      {"empty", "", ""},
  };
  for (const UnquoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnquoteShortStr(c.s), c.expected);
  }
}

// The expected position counts from 1. One past the last character means that no separator was
// found, so "x[1,2]" with its 6 characters gives 7 and an empty text gives 1.
struct SeparatorCase {
  const char* name;
  const char* s;
  std::int32_t expected;
};

// The first blank or argument separator outside quotes and square brackets ends the argument, and
// brackets nest. In "x[y[1,2],3] z" the "]" at 8 closes only the inner level, so the comma at 9 is
// still passed over and the blank at 12 is the answer.
TEST_F(TextRoutinesTest, FindArgSeparator) {
  const SeparatorCase cases[] = {
      {"separator", "ab,c", 3},
      {"blank", "ab c,d", 3},
      {"separator inside brackets", "x[1,2],y", 7},
      {"only inside brackets", "x[1,2]", 7},
      {"separator inside quotes", "'a,b',c", 6},
      {"blank inside quotes", "'a b' c", 6},
      {"only inside quotes", "'a,b'", 6},
      {"nested brackets", "x[y[1,2],3] z", 12},
      {"list separator is not one", "a;b", 4},
      {"empty", "", 1},
  };
  for (const SeparatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindArgSeparator(c.s), c.expected);
  }
}

TEST_F(TextRoutinesTest, FindArgSeparatorWithDecimalComma) {
  UseDecimalComma();
  const SeparatorCase cases[] = {
      {"decimal comma is not one", "1,5;2", 4},
      {"inside brackets", "x[1;2]", 7},
  };
  for (const SeparatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindArgSeparator(c.s), c.expected);
  }
}

struct NumberTextCase {
  const char* name;
  const char* s;
  const char* expected;
};

// The expected texts depend on the separators in G(), so the calling test has to set them before
// it comes here.
void CheckStrip(const std::vector<NumberTextCase>& cases) {
  for (const NumberTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripThousandSepIfNumeric(c.s), c.expected);
  }
}

// One character that cannot belong to a number, be it a letter, a blank or a lower-case e, brings
// the whole text back untouched; nothing is stripped halfway. An upper-case E does belong, so
// "-1,234.5E+3" loses its comma.
TEST_F(TextRoutinesTest, StripThousandSepIfNumericWithDecimalPoint) {
  CheckStrip({
      {"grouped number", "1,234,567.5", "1234567.5"},
      {"with exponent", "-1,234.5E+3", "-1234.5E+3"},
      {"letter left untouched", "1,2a", "1,2a"},
      {"lower-case e is no number character", "1,5e3", "1,5e3"},
      {"blank left untouched", "1, 234", "1, 234"},
      {"no separator", "42", "42"},
  });
}

TEST_F(TextRoutinesTest, StripThousandSepIfNumericWithDecimalComma) {
  UseDecimalComma();
  CheckStrip({
      {"grouped number", "1.234.567,5", "1234567,5"},
      {"letter left untouched", "A.1", "A.1"},
      // "," is the decimal separator now, so it stays.
      {"decimal comma stays", "1.000,25E-2", "1000,25E-2"},
  });
}

TEST_F(TextRoutinesTest, LocalizeDecimalPoint) {
  // Has to run before UseDecimalComma: while the point is the decimal separator, there is nothing
  // to replace.
  EXPECT_EQ(LocalizeDecimalPoint("1.5"), "1.5");
  UseDecimalComma();
  const NumberTextCase cases[] = {
      {"point becomes comma", "1.5", "1,5"},
      {"only the first point", "1.2.3", "1,2.3"},
      {"no point", "12", "12"},
      {"empty", "", ""},
  };
  for (const NumberTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LocalizeDecimalPoint(c.s), c.expected);
  }
}

// Turns the three-way result into the less-than test that std::stable_sort takes. Equal indexes
// give 1 in both directions, so neither name is less and the two keep their order.
bool ArrayNameLess(const std::string& a, const std::string& b) {
  return CompareArrayVarNames(a, b) < 0;
}

TEST_F(TextRoutinesTest, CompareArrayVarNamesSortsIndexesByValue) {
  std::vector<std::string> list = {"Y[2]", "X[10]", "x[9]", "Y[1]",
                                   "X[2]", "AB",    "X[1]"};
  std::stable_sort(list.begin(), list.end(), ArrayNameLess);
  // As plain text "X[10]" would come before "X[2]", because "1" is below "2". Here the base name
  // decides first, without regard to case, and then the index as a number.
  const std::vector<std::string> expected = {"AB",    "X[1]", "X[2]", "x[9]",
                                             "X[10]", "Y[1]", "Y[2]"};
  EXPECT_EQ(list, expected);
}

TEST_F(TextRoutinesTest, CompareArrayVarNamesPairs) {
  struct PairCase {
    const char* name;
    std::string a;
    std::string b;
    int expected;
  };
  // The text before the bracket is compared first, and the indexes count only when the bases are
  // equal. With equal bases, 0 means that the indexes give no order: one is absent, has two
  // dimensions or is not a whole number. Once its "i," is dropped, "X[i,12]" counts as 12 and
  // comes after "X[3]".
  const PairCase cases[] = {
      {"9 before 10", "X[9]", "X[10]", -1},
      {"10 after 9", "X[10]", "X[9]", 1},
      {"Y after X", "Y[1]", "X[10]", 1},
      {"X before plain Y", "X[99]", "Y", -1},
      {"bases compared in upper case", "x[3]", "X[2]", 1},
      {"shorter base first", "X", "X1[1]", -1},
      // "XB" < "X_" by byte (66 < 95); in lower case "b" (98) would not be.
      {"upper-case bytes are compared", "Xb", "X_", -1},
      {"equal indexes give 1", "X[4]", "x[4]", 1},
      {"equal indexes give 1 either way", "x[4]", "X[4]", 1},
      {"one without index", "X", "X[2]", 0},
      {"neither with index", "x", "X", 0},
      {"two-dimensional index", "X[1,2]", "X[3]", 0},
      {"leading I, dropped", "X[i,12]", "X[3]", 1},
      {"leading upper-case I, dropped", "X[2]", "X[I,12]", -1},
      {"index not a whole number", "X[k]", "X[2]", 0},
      {"index with a fraction", "X[1.5]", "X[2]", 0},
      {"negative index", "X[-1]", "X[0]", -1},
      {"index cut at the first ]", "X[3] m", "X[10]", -1},
      {"bracket at the end", "X[", "X[1]", 0},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompareArrayVarNames(c.a, c.b), c.expected);
  }
}

// Two entries with equal indexes give 1, but one and the same string passed on both sides must
// give 0.
TEST_F(TextRoutinesTest, CompareArrayVarNamesOfOneEntryWithItselfIsZero) {
  const std::string entry = "X[4]";
  EXPECT_EQ(CompareArrayVarNames(entry, entry), 0);
}

TEST_F(TextRoutinesTest, CompareArrayVarNamesWithDecimalComma) {
  UseDecimalComma();
  // ";" marks the two-dimensional index now.
  EXPECT_EQ(CompareArrayVarNames("X[1;2]", "X[3]"), 0);
  // The leading "i," is still dropped although ";" now separates arguments, which leaves 12
  // against 3.
  EXPECT_EQ(CompareArrayVarNames("X[i,12]", "X[3]"), 1);
}

TEST_F(TextRoutinesTest, CompareBookmarks) {
  // One pair of bookmarks is put through both comparisons: captions holds the result expected by
  // caption, lines the one expected by line number.
  struct BookmarkCase {
    const char* name;
    BookMarkRec a;
    BookMarkRec b;
    int captions;
    int lines;
  };
  // kLow minus kHigh does not fit in 32 bits; cut to 32 bits it would be 1, the wrong sign. The
  // line comparison must give -1 here, which a plain difference cannot deliver.
  constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();
  const BookmarkCase cases[] = {
      {"prefix first", {"ab", 12}, {"abc", 3}, -1, 1},
      {"later letter after", {"b", 3}, {"a", 12}, 1, -1},
      {"equal", {"Pump", 7}, {"Pump", 7}, 0, 0},
      {"upper case before lower", {"Z", 1}, {"a", 2}, -1, -1},
      // Bytes compare unsigned: e-acute (233) after "z" (122).
      {"byte above 127 after z", {"\xE9", 5}, {"z", 4}, 1, 1},
      {"extreme lines", {"x", kLow}, {"x", kHigh}, 0, -1},
  };
  for (const BookmarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompareBookmarkCaptions(c.a, c.b), c.captions);
    EXPECT_EQ(CompareBookmarkLines(c.a, c.b), c.lines);
  }
}

TEST_F(TextRoutinesTest, BookmarkListSortsByCaptionAndBack) {
  std::vector<BookMarkRec> list = {
      {"beta", 30}, {"alpha", 10}, {"Alpha", 20}, {"gamma", 5}};
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return CompareBookmarkCaptions(a, b) < 0;
  });
  std::vector<std::string> captions;
  for (const auto& mark : list) captions.push_back(mark.Caption);
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma"}));

  // Starts from the order the caption sort left. The line numbers all differ, so that order cannot
  // show in the result.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return CompareBookmarkLines(a, b) < 0;
  });
  std::vector<std::int32_t> lines;
  for (const auto& mark : list) lines.push_back(mark.LineNo);
  EXPECT_EQ(lines, (std::vector<std::int32_t>{5, 10, 20, 30}));
}

TEST_F(TextRoutinesTest, InvertChars) {
  // 255 - 65 = 190, 255 - 90 = 165, 255 - 48 = 207.
  EXPECT_EQ(InvertChars("AZ0"), "\xBE\xA5\xCF");
  // The length is passed because a string built from the bare literal would end at its zero byte
  // and be empty.
  EXPECT_EQ(InvertChars(std::string("\x00\xFF", 2)),
            std::string("\xFF\x00", 2));
  EXPECT_EQ(InvertChars(""), "");
}

TEST_F(TextRoutinesTest, InvertCharsTwiceGivesEveryByteBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const std::string once = InvertChars(all);
  for (int c = 0; c < 256; ++c) {
    // Without the cast, a platform with signed char would read the complement of byte 0 as -1
    // instead of 255.
    EXPECT_EQ(static_cast<unsigned char>(once[c]), 255 - c) << "byte " << c;
  }
  // The complement undoes itself, since 255 - (255 - c) = c.
  EXPECT_EQ(InvertChars(once), all);
}

}  // namespace
}  // namespace kyv

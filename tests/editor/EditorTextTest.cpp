// EditorTextTest.cpp - word breaks of equations and the links of the text.
#include "editor/EditorText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Feeds short equation texts to the functions that find word breaks, links and comments, and
// compares the positions they answer. They are given the text alone, with no editor behind it, so
// a row of a table is a whole case. Positions count from 0. Link ranges end one past the last
// character, whereas comment ranges include it, which matters when a row is added.
TEST(EquationWordBreak, AnswersEachAction) {
  struct Case {
    const char* name;
    const char* text;
    // Index in the text: in a+bc,d the + is 1, c is 3 and the comma 4. From 3 a left break answers
    // 2, just after the +, and a right break 4, at the comma.
    int p;
    int action;
    bool ctrl;
    int expected;  // worked out by hand from the delimiter set
  };
  // The literal with the control character is split in two, since a hex escape takes in as many
  // hex digits as follow and would swallow the c and d behind it.
  const Case cases[] = {
      {"left of c in a+bc,d", "a+bc,d", 3, kWordBreakLeft, false, 2},
      {"right of c in a+bc,d", "a+bc,d", 3, kWordBreakRight, false, 4},
      {"left break as left", "a+bc,d", 3, kWordBreakLeftBreak, false, 2},
      {"right break as right", "a+bc,d", 3, kWordBreakRightBreak, false, 4},
      {"comma ends a word inside brackets, left", "x[1,23]", 5, kWordBreakLeft,
       false, 4},
      {"comma ends a word inside brackets, right", "x[1,23]", 1,
       kWordBreakRight, false, 3},
      {"plus is a delimiter", "a+bc,d", 1, kWordBreakIsDelimiter, false, 1},
      {"letter is none", "a+bc,d", 2, kWordBreakClassify, false, 0},
      {"apostrophe is a delimiter", "a'b", 1, kWordBreakClassify, false, 1},
      {"square bracket is none", "a[b", 1, kWordBreakIsDelimiter, false, 0},
      {"move right stops at the comma", "a+bc,d", 2, kWordBreakMoveRight, false,
       4},
      {"move right with Ctrl steps over it", "a+bc,d", 2, kWordBreakMoveRight,
       true, 5},
      {"move right with Ctrl skips the line end", "ab,\r\ncd", 0,
       kWordBreakMoveRight, true, 5},
      {"move right from a line end", "ab\r\ncd", 2, kWordBreakMoveRight, false,
       6},
      {"move left to the word's start", "ab cd", 5, kWordBreakMoveLeft, false,
       3},
      {"move left from a word's start", "ab cd", 3, kWordBreakMoveLeft, false,
       0},
      {"move left over a line end", "ab\r\ncd", 4, kWordBreakMoveLeft, false,
       0},
      {"left scan reaching the start answers 0", "abc", 2, kWordBreakLeft,
       false, 0},
      {"move left reaching the start answers 0", "abc", 2, kWordBreakMoveLeft,
       false, 0},
      {"right stops at a control character",
       "ab\x01"
       "cd",
       0, kWordBreakRight, false, 2},
      {"unknown action", "a+b", 1, 9, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An answer of 0 has several meanings: no delimiter, the start of the text reached, or an
    // unknown action. The row for action 9 stands on a delimiter and still expects 0.
    EXPECT_EQ(EquationWordBreak(c.text, c.p, c.action, c.ctrl), c.expected);
  }
}

TEST(FindLinks, FindsPrefixesAfterNonAlphanumerics) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<LinkRange> expected;
  };
  // A prefix counts at the start of the text or after a character that is neither letter nor
  // digit, so the http in xhttp gives nothing. In the first row the link starts at 4 and the blank
  // at 15 ends it.
  const Case cases[] = {
      {"window keyword", "see \\\\KYV_SOLVE now", {{4, 15}}},
      {"web address in braces", "{http://a.b/c}", {{1, 13}}},
      {"any letter case, ended by a quote", "\"MailTo:a@b\"", {{1, 11}}},
      {"www. at the start, ended by a line end", "www.k.org\nx", {{0, 9}}},
      {"file link, then a second link",
       "file:C:\\a.txt <ftp://h>",
       {{0, 13}, {15, 22}}},
      {"secure web address ended by a tab", "https://x\ty", {{0, 9}}},
      {"prefix inside a word is no link", "xhttp://a ywww.b", {}},
      {"a lone backslash is no link", "a \\b", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindLinks(c.text), c.expected);
  }
}

// Ranges counted by hand: both ends included, the marks too.
TEST(FindComments, ReadsCommentsAsTheCompilerDoes) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<CommentRange> expected;
  };
  // Only the outermost pair of nested braces makes a range: the inner brace at 7 does not close
  // it, the one at 11 does. The ! has to follow the opening mark to get the other colour. Two
  // slashes count only with nothing but blanks before them on the line.
  const Case cases[] = {
      {"brace comment", "x = 1 {note}\n", {{6, 11, kColourComment}}},
      {"nested braces over two lines", "a {b {c}\n d} e",
       {{2, 11, kColourComment}}},
      {"quoted comment beginning with !", "y = 2 \"!why\"",
       {{6, 11, kColourBangComment}}},
      {"brace comment beginning with !", "{!k} {k}",
       {{0, 3, kColourBangComment}, {5, 7, kColourComment}}},
      {"a brace inside quotes is text", "\"a{b\" c", {{0, 4, kColourComment}}},
      {"a quote inside braces is text", "{say \"hi} z",
       {{0, 8, kColourComment}}},
      {"line comment after blanks", "x = 1\n  // all {of} this\ny = 2",
       {{8, 23, kColourComment}}},
      {"line comment on the last line", "// end", {{0, 5, kColourComment}}},
      {"// inside a line is no comment", "x = a//b", {}},
      {"an open comment has no range yet", "a {b} c {d\ne = 1",
       {{2, 4, kColourComment}}},
      {"an open quote has no range yet", "a \"b\nc", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindComments(c.text), c.expected);
  }
}

}  // namespace
}  // namespace kyv

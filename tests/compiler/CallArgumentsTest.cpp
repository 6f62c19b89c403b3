// CallArgumentsTest.cpp - the scanner of call argument lists: counting,
// the positions it records, the quoted first argument of string mode,
// string-variable first arguments, ranges counted as their elements, and
// its errors.
#include "compiler/CallArguments.h"

#include <gtest/gtest.h>

#include <string>

#include "CompilerFixture.h"
#include "compiler/EquationOperands.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/text/StringTable.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::size_t kNone = std::string::npos;

struct ScanCase {
  const char* name;
  const char* text;  // the call's "(" is the first one after "=("
  bool quoted_first;
  std::int32_t count;
  const char* after;  // the text after the scan
  // Characters from the end of `after` to the call's ")".
  std::size_t close_from_end;
  std::size_t last_separator;  // kNone when there is none
  std::size_t first_bracket;   // kNone when there is none
  const char* string_text;     // text of StringNo; "" for 0, "$" for -1
};

// clang-format off
const ScanCase kScanCases[] = {
    {"separators at depth one", "(y)=(F(a,g(b,c),x[1,2]))", false, 3,
     "(y)=(F(a,g(b,c),x[1,2]))", 2, 15, 17, ""},
    {"separator in quotes", "(y)=(F('a,b',c))", false, 2,
     "(y)=(F('a,b',c))", 2, 12, kNone, ""},
    {"string mode takes out the message", "(y)=(F('Too hot',T))", true, 1,
     "(y)=(F(T))", 2, kNone, kNone, "Too hot"},
    {"string mode without a quote", "(y)=(F(a,b))", true, 2,
     "(y)=(F(a,b))", 2, 8, kNone, ""},
    {"string variable first", "(y)=(F(A$,b))", true, 2,
     "(y)=(F(A$,b))", 2, 9, kNone, "$"},
    {"string array element first", "(y)=(F(A$[2],b))", true, 2,
     "(y)=(F(A$[2],b))", 2, 12, 9, "$"},
    // The external-function call counts its quoted text itself.
    {"list emptied by its message", "(y)=(F('hello'))", true, 0,
     "(y)=(F())", 2, kNone, kNone, "hello"},
};
// clang-format on

TEST_F(CompilerTest, ScanCountsAndRecordsTheArguments) {
  for (const ScanCase& c : kScanCases) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    std::string text = c.text;
    const std::size_t open = text.find('(', 5);
    CallScanRec scan;
    scan.StringNo = 12345;  // the scan must reset it
    EXPECT_EQ(ScanCallArguments(text, open, c.quoted_first, nullptr, scan),
              c.count);
    ASSERT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(scan.Close, text.size() - c.close_from_end);
    EXPECT_EQ(scan.LastSeparator, c.last_separator);
    EXPECT_EQ(scan.FirstBracket, c.first_bracket);
    const std::string expected = c.string_text;
    if (expected.empty()) {
      EXPECT_EQ(scan.StringNo, 0);
    } else if (expected == "$") {
      EXPECT_EQ(scan.StringNo, -1);
    } else {
      EXPECT_GT(scan.StringNo, 0);
      EXPECT_EQ(StringTableText(scan.StringNo), expected);
    }
  }
}

TEST_F(CompilerTest, ScanErrors) {
  struct ErrorCase {
    const char* name;
    const char* text;
    std::int32_t error;
  };
  const ErrorCase cases[] = {
      {"unclosed quote", "(y)=(F('abc,d))", kErrMissingQuote},
      {"unclosed quote in string mode", "(y)=(F(a,'b))", kErrMissingQuote},
      {"list never closes", "(y)=(F(a,(b)", kErrUnmatchedParens},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    std::string text = c.text;
    CallScanRec scan;
    EXPECT_EQ(ScanCallArguments(text, text.find('(', 5), true, nullptr, scan),
              0);
    EXPECT_EQ(G().ErrorNo, c.error);
  }
}

TEST_F(CompilerTest, ScanRecordsARangeAsItsElements) {
  auto ref = NewFunctionRef("F", -3, kFuncRefArgBytes);
  std::string text = "(y)=(F(x[1..3],c))";
  CallScanRec scan;
  // x[1], x[2], x[3] and c.
  EXPECT_EQ(ScanCallArguments(text, 6, false, ref.get(), scan), 4);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(ref->NActualArgs, 2);
  EXPECT_EQ(ref->ArgCount[0], 3);
  EXPECT_EQ(ref->ArgCount[1], 1);
  EXPECT_EQ(text, "(y)=(F(x[1..3],c))");
}

}  // namespace
}  // namespace kyv

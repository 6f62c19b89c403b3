// PageRangeTest.cpp - the Print dialog's page range: which pages it names,
// and the error of a malformed one, met early or only while printing.
#include "core/print/PageRange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "CoreFixture.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// The page range help, message 664 as the program's messages give it.
constexpr const char* kRangeHelp =
    "the page range.  Use a comma, or space to separate page numbers and a "
    "hyphen to specify a range, e.g. 1,3,6-9";

class PageRangeTest : public CoreTest {};

// Pages 1..12 that `text` names.
static std::set<int> PagesNamed(const std::string& text) {
  std::set<int> pages;
  for (int p = 1; p <= 12; ++p)
    if (PageRangeHolds(text, p)) pages.insert(p);
  return pages;
}

TEST_F(PageRangeTest, NamesThePagesOfItsPieces) {
  struct RangeCase {
    const char* name;
    const char* text;
    std::set<int> pages;
  };
  const std::set<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const RangeCase cases[] = {
      {"span and page after a comma", "2-3,5", {2, 3, 5}},
      {"semicolon and blank", "1;4 6", {1, 4, 6}},
      {"leading comma", ",3", {3}},
      {"blanks around", "  7  ", {7}},
      {"blanks between", "2   9", {2, 9}},
      {"empty", "", all},
      {"blank only", "   ", all},
      {"reversed span", "3-1", {}},
      {"open end", "10-", {10, 11, 12}},
      {"open start", "-5", {1, 2, 3, 4, 5}},
      {"hyphen alone", "-", {}},
      {"page 0", "0", {}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PagesNamed(c.text), c.pages);
    EXPECT_FALSE(HasError());
  }
}

TEST_F(PageRangeTest, NumbersBeyond32BitsSaturate) {
  const std::int32_t last = std::numeric_limits<std::int32_t>::max();
  EXPECT_TRUE(PageRangeHolds("99999999999999999999", last));
  EXPECT_FALSE(PageRangeHolds("99999999999999999999", last - 1));
  EXPECT_TRUE(PageRangeHolds("5-99999999999", last));
  EXPECT_TRUE(PageRangeHolds("3000000000-", last));
  EXPECT_FALSE(PageRangeHolds("3000000000-", 7));
  EXPECT_FALSE(HasError());
}

TEST_F(PageRangeTest, ABadCharacterOrSecondHyphenIsError376) {
  struct BadCase {
    const char* name;
    const char* text;
    const char* offending;
  };
  const BadCase cases[] = {
      {"second hyphen", "1-2-3", "-"},
      {"decimal point", "1.5", "."},
      {"letter after a good piece", "4,x", "x"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool whole : {false, true}) {
      ClearError();
      const bool ok =
          whole ? ValidatePageRange(c.text) : PageRangeHolds(c.text, 1);
      EXPECT_FALSE(ok);
      EXPECT_TRUE(IsError(376));
      EXPECT_EQ(G().MessageArgs[0], c.offending);
      EXPECT_EQ(G().MessageArgs[1], kRangeHelp);
      EXPECT_EQ(G().ErrorText, std::string("Illegal character ") +
                                   c.offending +
                                   " was encountered while evaluating " +
                                   kRangeHelp + ".");
    }
  }
}

// Looking for page 1 stops at the piece that holds it, so a bad piece
// after it is met only while later pages print; the whole-text check
// finds it before printing starts.
TEST_F(PageRangeTest, ValidationFindsABadPieceAfterPageOne) {
  EXPECT_TRUE(PageRangeHolds("1,x", 1));
  EXPECT_FALSE(HasError());
  EXPECT_FALSE(ValidatePageRange("1,x"));
  EXPECT_TRUE(IsError(376));
  EXPECT_EQ(G().MessageArgs[0], "x");
  ClearError();
  for (const char* good : {"2-3,5", "1;4 6", ",3", "", "  ", "5-", "-5"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(ValidatePageRange(good));
    EXPECT_FALSE(HasError());
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

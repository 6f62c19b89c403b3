// MessageTableTest.cpp - the numbered message texts.
#include "core/messages/MessageTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace kyv {
namespace KYV_TEST_UID {

// A strict comparison of neighbours covers both rules, since equal numbers fail it too. The check
// for an empty table comes first because the loop would otherwise pass without comparing anything.
TEST(MessageTable, IsSortedWithoutDuplicateNumbers) {
  const auto all = AllMessages();
  ASSERT_FALSE(all.empty());
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_LT(all[i - 1].number, all[i].number) << "at index " << i;
  }
}

TEST(MessageTable, LookupFindsEveryEntry) {
  for (const MessageEntry& e : AllMessages()) {
    SCOPED_TRACE(e.number);
    EXPECT_FALSE(e.text.empty());
    // Compares addresses, not characters: the lookup has to return a view of this very entry's
    // text, so a copy or an equal text under another number would fail.
    EXPECT_EQ(MessageTemplate(e.number).data(), e.text.data());
  }
}

// Blanks at either end, double blanks and the Windows-1252 degree sign are
// part of the texts and must survive unchanged.
TEST(MessageTable, TextsAreKeptExactly) {
  struct Case {
    int number;
    std::string_view text;
  };
  // The text for 6 ends in a blank and the one for 8 does not, and both must stay that way. The
  // literal for 122 is split after \xB0 because a hex escape takes in every hex digit that
  // follows, and the C would become part of it.
  const Case cases[] = {
      {6,
       "Evaluation of this equation resulted in a logarithm of a number less "
       "than or equal to zero.  Try setting variable limits with the Variable "
       "Information command. "},
      {8,
       "A square root of a negative number was attempted in this equation.  "
       "Try setting variable limits with the Variable Information command."},
      {47, " Show Debug information?"},
      {64, "There is one equation and "},
      {75, "There is not enough memory to complete this process.  Sorry..."},
      {105,
       "Can not write to %%1.  Check the file name and ensure the disk is not "
       "write-protected."},
      {122,
       "The psychrometric routines in KYV are accurate for temperatures up to "
       "100\xB0"
       "C.  The specified state has exceeded this limit."},
      {317,
       "This statement generated an invalid mathematical operation exception."},
      {323,
       "There was an attempt to evaluate exp(x) where x=%%1.  This number is "
       "too large for KYV to evaluate!"},
      {388,
       "File access denied.  Either the file is marked read-only or the drive "
       "is write-protected."},
      {389, "Unexpected I/O error: number %%1"},
      {454,
       "This implementation of KYV allows a maximum of %%1 strings which has "
       "been exceeded."},
      {506, "Main"},
      {692,
       "Sharing violation.  It appears that this file in exclusive use for "
       "another application."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // string_view equality compares length as well as characters, so a lost trailing blank is
    // caught.
    EXPECT_EQ(MessageTemplate(c.number), c.text);
  }
}

TEST(MessageTable, PlaceholdersNameArgumentsOneToFour) {
  for (const MessageEntry& e : AllMessages()) {
    SCOPED_TRACE(e.number);
    // The search resumes three characters on, past both percent signs and the digit, so no marker
    // is counted twice.
    for (std::size_t p = e.text.find("%%"); p != std::string_view::npos;
         p = e.text.find("%%", p + 3)) {
      // Fatal, because a text that ends in a bare %% has no third character to read on the next
      // line.
      ASSERT_LT(p + 2, e.text.size()) << e.text;
      const char digit = e.text[p + 2];
      EXPECT_TRUE(digit >= '1' && digit <= '4') << e.text;
    }
  }
}

// The list takes in negative, zero and very large numbers as well as gaps: 20 and 521 both lie
// between numbers that do have texts. The lookup must answer with an empty view and not with a
// neighbouring entry.
TEST(MessageTable, NumbersWithoutTextGiveEmpty) {
  for (int number : {-1, 0, 20, 521, 991, 1208, 99999}) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(MessageTemplate(number).empty());
  }
}

}  // namespace
}  // namespace kyv

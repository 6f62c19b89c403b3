// StringTableTest.cpp - the string-value table: its fixed hash, texts kept
// in their own case, quote stripping and its capacity.
#include "core/text/StringTable.h"

#include "CoreFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/CompilerQuirks.h"

#include <gtest/gtest.h>

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

using StringTableTest = CoreTest;

// Slots worked out by hand from the hash: h += c*w, w = 17*w - 1 over the
// upper-case characters u[min(L,6)]..u[1], then L, then (L > 6) the last
// five characters; slot = |h mod 65532| + 1.
TEST_F(StringTableTest, FindStringSlotUsesTheFixedHash) {
  struct SlotCase {
    const char* name;
    const char* text;
    std::int32_t slot;
  };
  const SlotCase cases[] = {
      {"ab: h = 66 + 65*16 + 2*271 = 1648", "ab", 1649},
      {"AB hashes as ab", "AB", 1649},
      {"x: h = 88 + 1*16 = 104", "x", 105},
      {"longer than six characters", "Pressure", 18536},
      {"short text with an underscore", "T_in", 6248},
      // h wraps to -726433471; the truncating remainder is -11251.
      {"negative h", "Refrigerant", 11252},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindStringSlot(c.text), c.slot);
  }
}

// Texts that differ only in case are two entries: a table that matched
// them ignoring case gave 'STEEL' the text 'steel' stored before it, and
// UPPERCASE$('abc') back its own argument.
TEST_F(StringTableTest, TextsThatDifferInCaseAreTwoEntries) {
  const std::int32_t abc = StoreStringValue("Abc");
  EXPECT_EQ(abc, 2);  // number 1 is the "??" of a string never set
  const std::int32_t upper = StoreStringValue("ABC");
  const std::int32_t lower = StoreStringValue("abc");
  EXPECT_EQ(upper, 3);
  EXPECT_EQ(lower, 4);
  EXPECT_EQ(StoreStringValue("Abc"), abc);
  EXPECT_EQ(StoreStringValue("ABC"), upper);
  EXPECT_EQ(StringTableText(abc), "Abc");
  EXPECT_EQ(StringTableText(upper), "ABC");
  EXPECT_EQ(StringTableText(lower), "abc");
  EXPECT_EQ(G().StringHash[FindStringSlot("abc")], lower);
  EXPECT_EQ(G().StringHash[FindStringSlot("aBc")], 0);  // not stored yet
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(StringTableTest, StoreStringValueDropsEnclosingQuotes) {
  struct QuoteCase {
    const char* name;
    const char* text;
    const char* stored;
  };
  const QuoteCase cases[] = {
      {"quoted", "'Pump 1'", "Pump 1"},
      {"lone quote kept", "'", "'"},
      {"empty quotes", "''", ""},
      {"one quote only", "'Valve", "'Valve"},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StringTableText(StoreStringValue(c.text)), c.stored);
  }
  EXPECT_EQ(StoreStringValue("'Pump 1'"), StoreStringValue("Pump 1"));
}

TEST_F(StringTableTest, CollidingTextsTakeOtherSlots) {
  // AAS and ABC share home slot 32557; EUJR and EUKB share the last slot.
  ASSERT_EQ(FindStringSlot("AAS"), 32557);
  ASSERT_EQ(FindStringSlot("ABC"), 32557);
  const std::int32_t first = StoreStringValue("AAS");
  const std::int32_t abc_slot = FindStringSlot("ABC");
  EXPECT_NE(abc_slot, 32557);
  EXPECT_EQ(G().StringHash[abc_slot], 0);
  const std::int32_t second = StoreStringValue("ABC");
  EXPECT_NE(first, second);
  EXPECT_EQ(StoreStringValue("AAS"), first);
  EXPECT_EQ(StoreStringValue("ABC"), second);

  ASSERT_EQ(FindStringSlot("EUJR"), 65532);
  ASSERT_EQ(FindStringSlot("EUKB"), 65532);
  StoreStringValue("EUJR");
  const std::int32_t wrapped = FindStringSlot("EUKB");
  EXPECT_GE(wrapped, 1);
  EXPECT_LT(wrapped, 65532);
}

TEST_F(StringTableTest, ProbeStepsOverNegativeSlots) {
  G().StringHash[105] = -1;
  const std::int32_t slot = FindStringSlot("x");
  EXPECT_NE(slot, 105);
  const std::int32_t x = StoreStringValue("x");
  EXPECT_EQ(G().StringHash[slot], x);
  EXPECT_EQ(StoreStringValue("x"), x);
}

TEST_F(StringTableTest, StringTableTextOutsideTheTableIsUnknown) {
  const std::int32_t long_text = StoreStringValue(std::string(300, 'q'));
  struct TextCase {
    const char* name;
    std::int32_t n;
    std::string expected;
  };
  const TextCase cases[] = {
      {"zero", 0, "??"},
      {"never set", 1, "??"},
      {"negative", -5, "??"},
      {"above the count", long_text + 1, "??"},
      {"cut to 255 characters", long_text, std::string(255, 'q')},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StringTableText(c.n), c.expected);
  }
}

TEST_F(StringTableTest, FullTableRefusesNewTexts) {
  // The table starts with "??"; fill it to its capacity.
  for (std::int32_t i = 2; i <= kMaxStringValues; ++i) {
    KYV_GCC12_STRING_WARNINGS_OFF
    ASSERT_EQ(StoreStringValue("s" + std::to_string(i)), i);
    KYV_GCC12_STRING_WARNINGS_ON
  }
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(StoreStringValue("s17"), 17);  // known texts are still found
  EXPECT_EQ(G().ErrorNo, 0);

  G().MessageArgs[1] = "stale";
  EXPECT_EQ(StoreStringValue("one too many"), 0);
  EXPECT_EQ(G().ErrorNo, kErrTooManyStrings);
  EXPECT_EQ(G().ErrorNo, 454);
  EXPECT_EQ(G().MessageArgs[0], "32766");
  EXPECT_EQ(G().MessageArgs[1], "");
  EXPECT_EQ(G().StringTable.size(), static_cast<std::size_t>(kMaxStringValues));
}

TEST_F(StringTableTest, ProbeOfAHashWithoutEmptySlotsStops) {
  G().StringHash.assign(G().StringHash.size(), -1);
  EXPECT_EQ(FindStringSlot("x"), 0);
  EXPECT_EQ(StoreStringValue("x"), 0);
  EXPECT_EQ(G().ErrorNo, kErrTooManyStrings);
  EXPECT_EQ(G().MessageArgs[0], "32766");
  EXPECT_EQ(G().StringTable.size(), 1u);
}

}  // namespace
}  // namespace kyv

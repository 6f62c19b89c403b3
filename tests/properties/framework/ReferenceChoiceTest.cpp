// ReferenceChoiceTest.cpp - a reference change through the property
// framework: the entry's choice changes and the engines that keep values
// under it hear of it, only when it is a change. (That the rest of the
// shared area is left as found is a row of SharedAreaLeftAsFoundTest.)
#include "properties/framework/ReferenceChoice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/model/Globals.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Substance-table entry of R134a on the Helmholtz engine, and of water.
constexpr std::int32_t kR134aEntry = 47;
constexpr std::int32_t kWaterEntry = 56;
// Away from 0 and from every sentinel, so that a reset shows.
constexpr Real kMark = 5.25L;

class ReferenceChoiceTest : public PropertyTest {
 protected:
  // The Helmholtz engine's last state in hand.
  static void MarkCaches() {
    HelmholtzRecords().StateCache.fill(kMark);
    HelmholtzRecords().StateCacheKey.Usable = true;
  }
};

TEST_F(ReferenceChoiceTest, ChangesOnlyTheChoiceAndWhatDependsOnIt) {
  struct Case {
    const char* name;
    std::int32_t entry;
    std::int32_t choice;
    bool accepted;
    bool heard;  // a change the engines must hear of
  };
  const Case cases[] = {
      {"a Property Plot reference change", kR134aEntry, 2, true, true},
      {"water's entry", kWaterEntry, 3, true, true},
      // Nothing depends on a choice that stays as it was.
      {"the same choice again", kR134aEntry, 2, true, false},
      {"back to the default", kR134aEntry, 0, true, true},
      {"an entry outside the table", kMaxSubstanceNo + 1, 2, false, false},
      {"a choice outside a byte", kR134aEntry, 256, false, false},
  };
  std::vector<std::int32_t> heard;
  RegisterReferenceChangeHook(
      [&heard](std::int32_t entry) { heard.push_back(entry); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkCaches();
    heard.clear();
    EXPECT_EQ(ChangeReferenceChoice(c.entry, c.choice), c.accepted);
    const HelmholtzArea& helmholtz = HelmholtzRecords();
    if (c.accepted) {
      EXPECT_EQ(
          G().SubstanceTable[static_cast<std::size_t>(c.entry)].RefChoice,
          c.choice);
    }
    if (!c.heard) {
      EXPECT_TRUE(heard.empty());
      EXPECT_TRUE(helmholtz.StateCacheKey.Usable);
      EXPECT_EQ(helmholtz.StateCache[1], kMark);
      continue;
    }
    EXPECT_EQ(heard, std::vector<std::int32_t>{c.entry});
    // The Helmholtz engine's last state answers no call any more.
    EXPECT_FALSE(helmholtz.StateCacheKey.Usable);
    EXPECT_NE(helmholtz.StateCache[1], kMark);
    EXPECT_EQ(helmholtz.StateCache[12], kMark);  // the phase text stays
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

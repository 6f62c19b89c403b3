// ReferenceChoiceTest.cpp - a reference change through the property
// framework: the entry's choice changes, the engines that keep values
// under it hear of it, and the rest of the shared area is left as found.
#include "properties/framework/ReferenceChoice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/martinhou/MartinHouRecs.h"
#include "properties/steam/SteamRecs.h"
#include "properties/substances/MoistAirRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Substance-table entry of R134a on the Helmholtz engine, and of water.
constexpr std::int32_t kR134aEntry = 47;
constexpr std::int32_t kWaterEntry = 56;
// Away from 0 and from every sentinel, so that a reset shows.
constexpr Real kMark = 5.25L;

// What a call that only changes a reference choice must not touch: the
// run range, the block in hand, the unit settings, the number format, the
// status flags and the caches of the engines without reference choices.
struct SharedAreaSnapshot {
  std::int32_t run_first = 0;
  std::int32_t run_last = 0;
  const BlockRec* block = nullptr;
  UnitInfoRec units;
  FormatInfoRec format;
  bool saved = false;
  bool calc_done = false;
  bool compiled = false;
  SteamStateArray steam{};
  MHStateArray martin_hou{};
  Real moist_air_T = 0.0L;

  static SharedAreaSnapshot Take() {
    const Globals& g = G();
    return {g.TableRunFirst,
            g.TableRunLast,
            g.CurrentBlock,
            g.UnitInfo,
            g.FormatInfo,
            g.DocumentSaved,
            g.CalcDone,
            g.CompiledOK,
            SteamRecords().State,
            MartinHouRecords().MHStateCache,
            MoistAirRecords().State.T};
  }
  bool operator==(const SharedAreaSnapshot&) const = default;
};

class ReferenceChoiceTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    // A state in hand, not the defaults, in every part the snapshot reads.
    Globals& g = G();
    g.TableRunFirst = 3;
    g.TableRunLast = 7;
    g.UnitInfo.Units = Eng;
    g.FormatInfo.DoThousandsSeparator = !g.FormatInfo.DoThousandsSeparator;
    g.DocumentSaved = false;
    g.CalcDone = true;
    g.CompiledOK = true;
  }

  // Caches in hand, in every engine.
  static void MarkCaches() {
    SteamRecords().State.fill(kMark);
    MartinHouRecords().MHStateCache.fill(kMark);
    MoistAirRecords().State.T = kMark;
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
  };
  const Case cases[] = {
      {"a Property Plot reference change", kR134aEntry, 2, true},
      {"water's entry", kWaterEntry, 3, true},
      {"an entry outside the table", kMaxSubstanceNo + 1, 2, false},
      {"a choice outside a byte", kR134aEntry, 256, false},
  };
  std::vector<std::int32_t> heard;
  RegisterReferenceChangeHook(
      [&heard](std::int32_t entry) { heard.push_back(entry); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkCaches();
    heard.clear();
    const SharedAreaSnapshot before = SharedAreaSnapshot::Take();
    EXPECT_EQ(ChangeReferenceChoice(c.entry, c.choice), c.accepted);
    EXPECT_TRUE(SharedAreaSnapshot::Take() == before);
    const HelmholtzArea& helmholtz = HelmholtzRecords();
    if (!c.accepted) {
      EXPECT_TRUE(heard.empty());
      EXPECT_TRUE(helmholtz.StateCacheKey.Usable);
      EXPECT_EQ(helmholtz.StateCache[1], kMark);
      continue;
    }
    EXPECT_EQ(G().SubstanceTable[static_cast<std::size_t>(c.entry)].RefChoice,
              c.choice);
    EXPECT_EQ(heard, std::vector<std::int32_t>{c.entry});
    // The Helmholtz engine's last state answers no call any more.
    EXPECT_FALSE(helmholtz.StateCacheKey.Usable);
    EXPECT_NE(helmholtz.StateCache[1], kMark);
    EXPECT_EQ(helmholtz.StateCache[12], kMark);  // the phase text stays
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// MartinHouFluidsTest.cpp - the built-in fluids' records: built once and
// shared, refused while incomplete, and the fluid names of messages.
#include "properties/martinhou/MartinHouFluids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CoreFixture.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/martinhou/MartinHouKernels.h"

namespace kyv {
namespace KYV_TEST_UID {

class MartinHouFluidsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BuildSubstanceTable();
  }
};

TEST_F(MartinHouFluidsTest, RecordIsBuiltOnceAndShared) {
  FreonPropDataRec* first = GetFreonPropData(2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MartinHouRecords().FreonPropDataTable[2].get(), first);
  // A change to the shared record shows that no second one is built.
  first->QQ[0] = 12.5L;
  FreonPropDataRec* second = GetFreonPropData(2);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->QQ[0], 12.5L);
  EXPECT_FALSE(HasError());
  // R12's published critical point and gas constant.
  EXPECT_EQ(first->QQ[kQTc], 693.3L);
  EXPECT_EQ(first->QQ[kQPc], 596.9L);
  EXPECT_EQ(first->QQ[kQR], 0.088734L);
}

TEST_F(MartinHouFluidsTest, IncompleteRecordIsRefusedNamingTheFluid) {
  struct Case {
    std::int32_t index;
    const char* arg;
  };
  // R11 misses its bounds against its reference equation; the others
  // have no equation to be fitted to.
  const Case cases[] = {{1, "R11"},   {7, "R500"},    {26, "R423A"},
                        {28, "HFE7500"}, {13, "CarbonDioxide_MH"},
                        {0, "0"},     {29, "29"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ClearError();
    EXPECT_EQ(GetFreonPropData(c.index), nullptr);
    EXPECT_EQ(ErrorNumber(), 215);
    EXPECT_EQ(G().MessageArgs[0], c.arg);
    if (c.index >= 1 && c.index <= kMHBuiltInFluids) {
      EXPECT_EQ(MartinHouRecords().FreonPropDataTable[c.index], nullptr);
    }
  }
}

TEST_F(MartinHouFluidsTest, NamesByIndex) {
  struct Case {
    std::int32_t index;
    const char* name;
  };
  const Case cases[] = {
      {1, "R11"},    {2, "R12"},      {13, "CarbonDioxide_MH"},
      {25, "R508B"}, {28, "HFE7500"}, {0, ""},
      {-3, ""},      {1001, ""},      {30, "Water"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(MHFluidName(c.index), c.name);
  }
}

TEST_F(MartinHouFluidsTest, BlendMarkersOfTheBuiltInFluids) {
  // R507A is taken as a pure fluid; the five zeotropic blends carry 7.
  for (std::int32_t index = 1; index <= kMHBuiltInFluids; ++index) {
    SCOPED_TRACE(index);
    FreonPropDataRec record;
    (void)FillBuiltInRecord(index, record);
    LoadMHFluid(record, index);
    const bool blend = index == 21 || index == 22 || index == 23 ||
                       index == 25 || index == 26;
    EXPECT_EQ(MHIsBlend(), blend);
    if (blend) {
      EXPECT_EQ(record.QQ[kQListStart], 1.0L);
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

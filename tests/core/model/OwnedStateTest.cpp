// OwnedStateTest.cpp - the store of records whose owners live above the
// shared area: one record per type, made on first use, kept by a document
// reset (its owner's hooks reset it) and dropped with the shared area.
#include "core/model/OwnedState.h"

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/document/Disposal.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

struct FirstOwnerRecord {
  int value = 0;
};
struct SecondOwnerRecord {
  int value = 0;
};

class OwnedStateTest : public CoreTest {};

TEST_F(OwnedStateTest, OneRecordPerTypeUntilTheSharedAreaGoes) {
  EXPECT_FALSE(OwnedStates().Has<FirstOwnerRecord>());
  FirstOwnerRecord& first = OwnedState<FirstOwnerRecord>();
  first.value = 7;
  OwnedState<SecondOwnerRecord>().value = 9;
  EXPECT_TRUE(OwnedStates().Has<FirstOwnerRecord>());
  EXPECT_EQ(&OwnedState<FirstOwnerRecord>(), &first);
  EXPECT_EQ(OwnedState<FirstOwnerRecord>().value, 7);
  EXPECT_EQ(OwnedState<SecondOwnerRecord>().value, 9);
  // A document reset leaves it to the owners' hooks.
  ResetDocument();
  EXPECT_EQ(OwnedState<FirstOwnerRecord>().value, 7);
  ResetGlobals();
  EXPECT_FALSE(OwnedStates().Has<FirstOwnerRecord>());
  EXPECT_EQ(OwnedState<FirstOwnerRecord>().value, 0);
  EXPECT_EQ(OwnedState<SecondOwnerRecord>().value, 0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

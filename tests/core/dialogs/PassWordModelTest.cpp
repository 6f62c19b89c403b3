// PassWordModelTest.cpp - which password entries are refused, and the
// confirmation by a second entry.
#include "core/dialogs/PassWordModel.h"

#include "CoreFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Checks OKBtnClick, which returns true once an entry is accepted and shows a box when it refuses
// one. With ConfirmIt set, the same entry must come twice in a row; FirstTime and Caption() tell
// which of the two is awaited. The boxes are read back from the fixture's services(), and the two
// texts here tell the kinds of refusal apart.
constexpr const char* kRefusedText =
    "The password can not contain a space or the } character.";
constexpr const char* kDifferText =
    "The first and second passwords differ.  Please reenter.";

using PassWordModelTest = CoreTest;

TEST_F(PassWordModelTest, RefusesBlanksAndBracesAnywhere) {
  struct EntryCase {
    const char* name;
    std::string entry;
    bool accepted;
  };
  const EntryCase cases[] = {
      {"plain", "Secret42", true},
      {"blank inside", "my pass", false},
      {"closing brace", "abc}", false},
      // Only the first 30 characters used to be checked, so a later "}"
      // ended the protection comment early.
      {"brace after 30 characters", std::string(40, 'a') + "}", false},
      {"blank after 30 characters", std::string(31, 'b') + " x", false},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The base set-up runs again for each case, so that the box of the case before is not counted.
    SetUp();
    PassWordModel m;
    EXPECT_EQ(m.OKBtnClick(c.entry), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(services().boxes.empty());
      continue;
    }
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, kRefusedText);
    EXPECT_EQ(m.Caption(), "Enter Password (case-sensitive)");
  }
}

TEST_F(PassWordModelTest, ConfirmationAsksTwiceAndComparesCase) {
  PassWordModel m;
  m.ConfirmIt = true;
  // False is no refusal here: the entry is kept, the caption asks for it again and no box appears.
  EXPECT_FALSE(m.OKBtnClick("Secret"));
  EXPECT_EQ(m.Caption(), "Re-enter Password for confirmation");
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_FALSE(m.OKBtnClick("secret"));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, kDifferText);
  EXPECT_TRUE(m.FirstTime);
  EXPECT_EQ(m.Caption(), "Enter Password (case-sensitive)");
  // After a mismatch the first entry is forgotten, so even the right password needs two more
  // entries.
  EXPECT_FALSE(m.OKBtnClick("Secret"));
  EXPECT_TRUE(m.OKBtnClick("Secret"));
}

TEST_F(PassWordModelTest, BlankInTheConfirmationStartsOver) {
  PassWordModel m;
  m.ConfirmIt = true;
  EXPECT_FALSE(m.OKBtnClick("Secret"));
  EXPECT_FALSE(m.OKBtnClick("Sec ret"));
  ASSERT_EQ(services().boxes.size(), 1u);
  // "Sec ret" also differs from "Secret", but the check for forbidden characters comes first and
  // chooses the text.
  EXPECT_EQ(services().boxes[0].text, kRefusedText);
  EXPECT_TRUE(m.FirstTime);
  EXPECT_EQ(m.Caption(), "Enter Password (case-sensitive)");
}

}  // namespace
}  // namespace kyv

// StringRefsTest.cpp - references "@@n" into the document's long texts.
#include "core/text/StringRefs.h"

#include "CoreFixture.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Checks both directions of the "@@n" references: MakeStringRef enters a text in
// G().LongStringList and hands back its number, counted from 1, and ResolveStringRef turns a
// reference back into the text.
class StringRefsTest : public CoreTest {};

TEST_F(StringRefsTest, SameTextGivesTheSameReference) {
  std::string first;
  std::string again;
  std::string other_case;
  std::string second;
  MakeStringRef("long text one", first);
  // Outer blanks and letter case do not count in the lookup, so all three spellings share entry 1,
  // which keeps the first one.
  MakeStringRef("   long text one  ", again);
  MakeStringRef("LONG TEXT ONE", other_case);
  MakeStringRef("another text", second);
  EXPECT_EQ(first, "@@1");
  EXPECT_EQ(again, "@@1");
  EXPECT_EQ(other_case, "@@1");
  EXPECT_EQ(second, "@@2");
  const std::vector<std::u16string> expected = {u"long text one",
                                                 u"another text"};
  EXPECT_EQ(G().LongStringList, expected);
}

TEST_F(StringRefsTest, EmptyTextLeavesTheReferenceAlone) {
  // Starts with a value, so that a write by the blank text would show.
  std::string ref = "@@7";
  MakeStringRef("   ", ref);
  EXPECT_EQ(ref, "@@7");
  EXPECT_TRUE(G().LongStringList.empty());
}

TEST_F(StringRefsTest, ResolvesReferencesToExistingEntries) {
  G().LongStringList = {u"first", u"second", u"third"};
  struct ResolveCase {
    const char* text;
    const char* result;
  };
  // With three entries only the numbers 1 to 3 resolve; a reference that cannot be resolved comes
  // back unchanged.
  const ResolveCase cases[] =
      {
          {"@@2", "second"},
          {"@@3)", "third"},  // a closing bracket behind the number
          {"@@0", "@@0"},
          {"@@4", "@@4"},
          {"@@-1", "@@-1"},
          {"@@x", "@@x"},
          {"@@", "@@"},
          {"@@1.", "@@1."},  // the decimal separator is not dropped
          {"@@1.5", "@@1.5"},
          {"plain", "plain"},
          {"@1", "@1"},
      };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ResolveStringRef(c.text), c.result);
  }
}

TEST_F(StringRefsTest, DecimalCommaIsKeptLikeThePoint) {
  G().LongStringList = {u"first"};
  // Only the current decimal separator is kept: the point is now dropped like a bracket, and entry
  // 1 is found.
  G().DecimalSeparator = ',';
  EXPECT_EQ(ResolveStringRef("@@1,"), "@@1,");
  EXPECT_EQ(ResolveStringRef("@@1."), "first");
}

}  // namespace
}  // namespace kyv

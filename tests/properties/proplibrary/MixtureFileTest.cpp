// MixtureFileTest.cpp - reading predefined mixtures of both layouts, and
// refusing files whose counts or lengths do not fit the bytes present.
#include "properties/proplibrary/MixtureFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "MixtureBytes.h"
#include "TempDir.h"

namespace kyv {
namespace KYV_TEST_UID {

TEST(MixtureFile, ReadsTheBinaryLayout) {
  // Each fraction passes through PackExtended into ten header bytes. The expected values carry the
  // L suffix and are compared exactly, so a reader that rounded them to double on the way would
  // fail here.
  const auto mix = ParseBinaryMixture(BinaryMixture(
      "R404A", 3, {"R125", "R143A", "R134A"}, {0.357L, 0.604L, 0.039L}));
  ASSERT_TRUE(mix);
  EXPECT_EQ(mix->name, "R404A");
  EXPECT_EQ(mix->components,
            (std::vector<std::string>{"R125", "R143A", "R134A"}));
  EXPECT_EQ(mix->fractions, (std::vector<Real>{0.357L, 0.604L, 0.039L}));
}

TEST(MixtureFile, RefusesBinaryCountsOutsideTheirRange) {
  const std::vector<std::string> two = {"R32", "R125"};
  const std::vector<Real> halves = {0.5L, 0.5L};
  std::string long_name_record = BinaryMixture("MIX", 2, two, halves);
  // The second component's name claims 40 characters of a 31-character
  // field.
  long_name_record[kMixtureHeaderBytes + kMixtureComponentBytes] = 40;
  // With every record present, the file is as long as its count demands, so the refusal has to
  // come from the count and not from missing bytes.
  const std::vector<std::string> too_many(kMaxMixtureComponents + 1, "R32");
  // A count of 0xFFFF is stored as the two bytes FF and FF, which a signed 16-bit reading turns
  // into -1.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no components", BinaryMixture("MIX", 0, {}, {})},
      {"every record present but more than the header has fractions for",
       BinaryMixture("MIX", kMaxMixtureComponents + 1, too_many, {})},
      {"more components than the header has fractions for",
       BinaryMixture("MIX", kMaxMixtureComponents + 1, two, halves)},
      {"negative count", BinaryMixture("MIX", 0xFFFF, two, halves)},
      {"fewer component records than the count",
       BinaryMixture("MIX", 3, two, halves)},
      {"component name longer than its field", long_name_record},
      {"header cut short", BinaryMixture("MIX", 2, two, halves).substr(0, 400)},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseBinaryMixture(c.bytes));
  }
}

TEST(MixtureFile, ReadsTheTextLayout) {
  // The lines are name, one ignored line, count, component names, then fractions. The line ends
  // are CR LF, and "R32.fld" has to come back without its extension.
  const auto mix = ParseTextMixture(
      "R410A\r\nnot used\r\n2\r\nR32.fld\r\nR125\r\n0.697615\r\n0.302385\r\n");
  ASSERT_TRUE(mix);
  EXPECT_EQ(mix->name, "R410A");
  EXPECT_EQ(mix->components, (std::vector<std::string>{"R32", "R125"}));
  ASSERT_EQ(mix->fractions.size(), 2u);
  EXPECT_EQ(mix->fractions[0], 0.697615L);
  EXPECT_EQ(mix->fractions[1], 0.302385L);
}

TEST(MixtureFile, RefusesTextThatDoesNotHoldItsCount) {
  // The text with count 1.5 holds exactly one name and one fraction, so cutting the count down to
  // 1 would let it parse.
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"missing fraction line", "M\nx\n2\nA\nB\n0.5\n"},
      {"count not a whole number", "M\nx\n1.5\nA\n1\n"},
      {"count zero", "M\nx\n0\n"},
      {"count above the header's capacity", "M\nx\n28\nA\nB\n"},
      {"count not a number", "M\nx\ntwo\nA\nB\n0.5\n0.5\n"},
      {"fraction not a number", "M\nx\n2\nA\nB\n0.5\nhalf\n"},
      {"only a name", "M\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseTextMixture(c.text));
  }
}

TEST(MixtureFile, FindsAMixtureByNameIgnoringCase) {
  TempDir dir;
  const auto write = [&](const char* file, const std::string& bytes) {
    std::ofstream(dir.path() / file, std::ios::binary) << bytes;
  };
  // Only B.mix may match. A.MIX holds another name, C.txt has the right name under the wrong
  // extension, and D.MIX claims nine components but has one record, so it has to be passed over
  // without ending the search.
  write("A.MIX", "OTHER\nx\n1\nR32\n1\n");
  write("B.mix", BinaryMixture("Wanted", 2, {"R32", "R125"}, {0.25L, 0.75L}));
  write("C.txt", "WANTED\nx\n1\nWATER\n1\n");
  write("D.MIX", BinaryMixture("WANTED", 9, {"R32"}, {1.0L}));

  const auto mix = FindMixture(dir.path(), "wanted");
  ASSERT_TRUE(mix);
  // The component list shows which file was taken, since C.txt would give WATER and D.MIX only
  // R32.
  EXPECT_EQ(mix->components, (std::vector<std::string>{"R32", "R125"}));
  EXPECT_FALSE(FindMixture(dir.path(), "missing"));
  // A folder that does not exist gives an empty result, the same as an unknown name.
  EXPECT_FALSE(FindMixture(dir.path() / "no-such-folder", "wanted"));
}

}  // namespace
}  // namespace kyv

// NasaSpeciesTest.cpp - the name index of the NASA ideal-gas data file.
#include "core/catalog/NasaSpecies.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/BinaryIO.h"
#include "platform/CompilerQuirks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Bytes of a record behind its 21-byte name field.
constexpr std::size_t kRecordRest = kNasaRecordBytes - 1 - kNasaNameCapacity;

// Each test works in its own temporary program folder: SetUp creates the directories, WriteFile
// puts a data file there and Find asks for a name. No data file exists until a test writes one,
// which the test for a missing file relies on.
class NasaSpeciesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Checked first, because an empty path would turn the directories below into relative ones,
    // created under the current working directory.
    ASSERT_FALSE(dir_.path().empty());
    G().ProgramFolder = dir_.path();
    // Stored in other letter cases than the program asks for.
    fs::create_directories(dir_.path() / "UserLib" / "kyv_system");
  }

  fs::path DataFile() const {
    return dir_.path() / "UserLib" / "kyv_system" / "Nasa.dat";
  }

  // Each record is a count byte, the name field and zeros, kNasaRecordBytes in total, so record n
  // starts at (n - 1) * kNasaRecordBytes.
  static std::vector<std::uint8_t> Records(
      const std::vector<std::string>& names) {
    ByteWriter out;
    for (const std::string& name : names) {
      out.PutCounted(name, kNasaNameCapacity);
      out.PutZeros(kRecordRest);
    }
    return out.Take();
  }

  void WriteFile(const std::vector<std::uint8_t>& bytes) {
    // Truncation replaces an earlier file completely, and the stream closes on return, so the
    // bytes are written out before the next Find.
    std::ofstream out(DataFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  static std::int32_t Find(const std::string& name) {
    // No test expects -99, so a call that leaves the index unset shows up as a failure.
    std::int32_t index = -99;
    FindNASASpecies(name, index);
    return index;
  }

 private:
  TempDir dir_;
};

TEST_F(NasaSpeciesTest, GivesTheRecordNumberOfAnyLetterCase) {
  WriteFile(Records({"CO2", "h2o", "N2"}));
  struct FindCase {
    const char* name;
    std::int32_t index;
  };
  const FindCase cases[] = {
      {"H2O", 2}, {"co2", 1}, {"N2", 3}, {"Ar", -1}, {"", -1},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Find(c.name), c.index);
    EXPECT_EQ(G().ErrorNo, 0);
  }
  ASSERT_NE(G().NASASpeciesList, nullptr);
  // The title takes position 0, so position n holds record n. The name written as h2o is kept in
  // upper case.
  const std::vector<std::string> expected = {"NASA Data base", "CO2", "H2O",
                                             "N2"};
  EXPECT_EQ(*G().NASASpeciesList, expected);
}

TEST_F(NasaSpeciesTest, ReadsTheFileOnlyOnce) {
  WriteFile(Records({"CO2", "N2"}));
  // A miss is enough to build the index, so N2 is still found after the file is gone.
  EXPECT_EQ(Find("argon"), -1);
  fs::remove(DataFile());
  EXPECT_EQ(Find("N2"), 2);
}

TEST_F(NasaSpeciesTest, WithoutFileTheFirstCallGivesZeroAndLaterOnesMinusOne) {
  EXPECT_EQ(Find("CO2"), 0);
  WriteFile(Records({"CO2"}));  // too late: the index is built
  EXPECT_EQ(Find("CO2"), -1);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(NasaSpeciesTest, RecordsBeyond1262AreNotOffered) {
  std::vector<std::string> names;
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int n = 1; n <= kMaxNasaSpecies + 1; ++n)
    names.push_back("S" + std::to_string(n));
  KYV_GCC12_STRING_WARNINGS_ON
  WriteFile(Records(names));
  // The names run from S1 to S1263. The surplus one gives 0, not the -1 that an unknown name gets
  // from an existing index.
  EXPECT_EQ(Find("S1263"), 0);
  EXPECT_EQ(Find("S1262"), 1262);
  EXPECT_EQ(Find("S1263"), 0);  // also once the index exists
}

TEST_F(NasaSpeciesTest, ReadErrorKeepsNoPartialIndex) {
  struct BrokenCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> cut = Records({"CO2", "N2"});
  cut.resize(cut.size() + 100, 0);  // a third record that stops early
  std::vector<std::uint8_t> long_name = Records({"CO2", "N2", "AR"});
  // This is the count byte of the third record; the two records before it stay valid.
  long_name[2 * kNasaRecordBytes] = 25;  // more than the field holds
  const BrokenCase cases[] = {{"file ends inside a record", cut},
                              {"name longer than its field", long_name}};
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    WriteFile(c.bytes);
    // CO2 is an intact first record in both files, yet the error discards the whole read.
    EXPECT_EQ(Find("CO2"), 0);
    EXPECT_EQ(G().ErrorNo, kErrFreeText);
    EXPECT_EQ(G().ErrorText, "Error 100 while reading NASA.DAT");
    // A null list makes the next call read again, whereas a missing file leaves an index that is
    // not rebuilt.
    EXPECT_EQ(G().NASASpeciesList, nullptr);
  }
  // Mended, the file is read again at the next call.
  G().ErrorNo = 0;
  WriteFile(Records({"CO2", "N2", "AR"}));
  EXPECT_EQ(Find("ar"), 3);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(G().ErrorText, "");
}

}  // namespace
}  // namespace kyv

// SubstanceTableTest.cpp - the built-in substances, the numbering of
// user-library fluid files, their errors and the name order.
#include "core/catalog/SubstanceTable.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Gives each test a temporary folder that serves both as the program's working folder and as the
// place for its fluid files. Tests write files below root(), call BuildSubstanceTable or
// AddLibraryFluid, and then read the table in G(). On the way out the fixture checks that the
// process is still in the folder where it started.
class SubstanceTableTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // With an empty path, root() / name would be a relative path and the tests would write into
    // the current folder; a fatal failure here keeps the test body from running.
    ASSERT_FALSE(temp_.path().empty());
    G().WorkingFolder = temp_.path();
    start_folder_ = fs::current_path();
  }
  // The current folder belongs to the whole process, so a folder scan that moved it and did not
  // return would disturb the tests that run after this one.
  void TearDown() override { EXPECT_EQ(fs::current_path(), start_folder_); }

  // Writes `bytes` to `file`, making its folders.
  static void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given, which the CR LF and UTF-8 cases need. The temporary
    // stream closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(file, std::ios::binary) << bytes;
  }

  const fs::path& root() const { return temp_.path(); }
  // The user library of these tests, named in another letter case than
  // some of them spell it on disk.
  std::vector<fs::path> Libraries() const { return {root() / "USERLIB"}; }

 private:
  TempDir temp_;
  fs::path start_folder_;
};

// How readers find a substance: the first of entries 1..NSubstances whose
// UpperName equals the name in upper case; 0 when none does.
static std::int32_t NumberOf(const std::string& name) {
  std::string upper = name;
  // Only a to z are changed, independent of the locale; a byte above 127 stays as it is, so
  // "G\xE1s" is looked up as "G\xE1S".
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  });
  const Globals& g = G();
  // Starts at 1, so DEFER in entry 0 is not found. An empty name is not special: it matches the
  // first counted entry whose UpperName is empty.
  for (std::int32_t i = 1; i <= g.NSubstances; ++i) {
    if (g.SubstanceTable[i].UpperName == upper) return i;
  }
  return 0;
}

TEST_F(SubstanceTableTest, BuiltInTableHoldsDeferAnd166Substances) {
  BuildSubstanceTable();
  const Globals& g = G();
  EXPECT_EQ(g.NSubstances, 166);
  // Fatal, because the loops below index up to 999 and would read past the end of a shorter table.
  ASSERT_GE(g.SubstanceTable.size(), 1000u);  // room for entries 0..999
  const SubstanceRec& defer = g.SubstanceTable[0];
  EXPECT_EQ(defer.Name, "DEFER");
  EXPECT_EQ(defer.UpperName, "DEFER");
  EXPECT_EQ(defer.Kind, 0);
  EXPECT_EQ(defer.HelpContext, 0);
  // Entry 0 is checked along with the substances, so 167 entries are filled although NSubstances
  // is 166.
  for (std::int32_t i = 0; i <= 166; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(g.SubstanceTable[i].FileName.empty());
    EXPECT_FALSE(g.SubstanceTable[i].InUse);
    EXPECT_EQ(g.SubstanceTable[i].RefChoice, 0);
  }
  // The unused entries have to be blank, since user fluids are added from 167 upwards.
  for (std::int32_t i = 167; i <= 999; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(g.SubstanceTable[i].Name.empty());
    EXPECT_EQ(g.SubstanceTable[i].HelpContext, 0);
  }
  EXPECT_EQ(g.ErrorNo, 0);
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(SubstanceTableTest, SpotEntriesCarryEveryField) {
  struct Case {
    const char* name;
    std::int32_t number;
    const char* upper;
    const char* long_name;
    std::int32_t kind;
    // Not unique, so it cannot identify a substance: Steam and Ice share 295, and EG and LiCl
    // share 612.
    std::int32_t help;
  };
  const Case cases[] = {
      {"Air", 1, "AIR", "", 1, 261},
      {"AirH2O", 2, "AIRH2O", "", 3, 262},
      {"Ammonia_mh", 3, "AMMONIA_MH", "", 2, 263},
      {"R123", 17, "R123", "", -2, 279},
      {"Steam", 26, "STEAM", "", 2, 295},
      {"Steam_IAPWS", 56, "STEAM_IAPWS", "", -2, 331},
      {"Ice", 77, "ICE", "", 2, 295},
      {"n-Heptane", 84, "N-HEPTANE", "", -2, 456},
      {"CH3OH", 103, "CH3OH", "", 1, 0},
      {"R1234ze(E)", 109, "R1234ZE(E)", "", -2, 596},
      {"HFE7500", 111, "HFE7500", "", 2, 598},
      {"EG", 112, "EG", "Ethylene Glycol-Water", 102, 612},
      {"MgCl2", 120, "MGCL2", "Magnesium Chloride-Water", 102, 0},
      {"LiCl", 124, "LICL", "Lithium Chloride-Water", 102, 612},
      {"dimethylcarbonate", 135, "DIMETHYLCARBONATE", "", -2, 636},
      {"NH3H2O", 158, "NH3H2O", "", -3, 700},
      {"R1233zd(E)", 159, "R1233ZD(E)", "", -2, 702},
      {"OrthoHydrogen", 166, "ORTHOHYDROGEN", "", -2, 719},
  };
  BuildSubstanceTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SubstanceRec& entry = G().SubstanceTable[c.number];
    EXPECT_EQ(entry.Name, c.name);
    EXPECT_EQ(entry.UpperName, c.upper);
    EXPECT_EQ(entry.LongName, c.long_name);
    EXPECT_EQ(entry.Kind, c.kind);
    EXPECT_EQ(entry.HelpContext, c.help);
    EXPECT_TRUE(entry.FileName.empty());
    // Building the table attaches no gas data, not even to an ideal gas such as Air.
    EXPECT_EQ(entry.GasData, nullptr);
  }
}

// Works in both directions: the rows show that these 13 entries have their long names and kind
// 102, and the count over the whole table shows that no other entry has a long name.
TEST_F(SubstanceTableTest, BrinesAloneHaveLongNames) {
  struct Case {
    const char* name;
    std::int32_t number;
    const char* long_name;
  };
  const Case cases[] = {
      {"EG", 112, "Ethylene Glycol-Water"},
      {"PG", 113, "Propylene Glycol-Water"},
      {"EA", 114, "Ethyl Alcohol-Water"},
      {"MA", 115, "Methyl Alcohol-Water"},
      {"GLYC", 116, "Glycerol-Water"},
      {"NH3W", 117, "Ammonia-Water"},
      {"K2CO3", 118, "Potassium Carbonate-Water"},
      {"CaCl2", 119, "Calcium Chloride-Water"},
      {"MgCl2", 120, "Magnesium Chloride-Water"},
      {"NaCl", 121, "Sodium Chloride-Water"},
      {"KAC", 122, "Potassium Acetate-Water"},
      {"KFO", 123, "Potassium Formate-Water"},
      {"LiCl", 124, "Lithium Chloride-Water"},
  };
  BuildSubstanceTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(G().SubstanceTable[c.number].Name, c.name);
    EXPECT_EQ(G().SubstanceTable[c.number].LongName, c.long_name);
    EXPECT_EQ(G().SubstanceTable[c.number].Kind, 102);
  }
  int with_long_name = 0;
  for (std::int32_t i = 0; i <= G().NSubstances; ++i) {
    if (!G().SubstanceTable[i].LongName.empty()) ++with_long_name;
  }
  EXPECT_EQ(with_long_name, 13);
}

// Counted from the table of built-in entries; the 23 ideal gases are also
// the 23 gases whose data the ideal-gas engine compiles in.
TEST_F(SubstanceTableTest, KindCountsMatchTheBuiltInTable) {
  struct Case {
    const char* name;
    std::int32_t kind;
    int count;
  };
  // The counts add up to 166 (23 + 24 + 1 + 104 + 1 + 13), so together they also show that no
  // built-in entry has a kind outside this list. A new built-in substance changes one count here
  // and the number 166 throughout these tests.
  const Case cases[] = {
      {"ideal gases", 1, 23},   {"older real fluids", 2, 24},
      {"moist air", 3, 1},      {"Helmholtz fluids", -2, 104},
      {"ammonia-water", -3, 1}, {"brines", 102, 13},
  };
  BuildSubstanceTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int count = 0;
    for (std::int32_t i = 1; i <= 166; ++i) {
      if (G().SubstanceTable[i].Kind == c.kind) ++count;
    }
    EXPECT_EQ(count, c.count);
  }
  // The two kinds that occur once are tied to their entries, AirH2O and NH3H2O.
  EXPECT_EQ(G().SubstanceTable[2].Kind, 3);
  EXPECT_EQ(G().SubstanceTable[158].Kind, -3);
}

// Names are matched without regard to case, so the spelling has to differ in more than that:
// R134a_mh is entry 19 and r134A entry 47, each with its own number.
TEST_F(SubstanceTableTest, OneFluidUnderTwoNamesKeepsSeparateNumbers) {
  struct Case {
    const char* name;
    std::int32_t number;
  };
  const Case cases[] = {
      {"R134a_mh", 19},  {"r134A", 47},   {"Propane_mh", 32},
      {"R290", 39},      {"PROPANE", 52}, {"R717", 41},
      {"Ammonia", 50},   {"R744", 43},    {"CarbonDioxide", 29},
      {"Isobutane", 53}, {"R600a", 155},  {"steam_nbs", 36},
  };
  BuildSubstanceTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NumberOf(c.name), c.number);
  }
  // Every built-in name reaches its own entry, so no two share a name.
  for (std::int32_t i = 1; i <= 166; ++i) {
    SCOPED_TRACE(G().SubstanceTable[i].Name);
    // NumberOf returns the first match, so if two entries shared an upper-case name the later one
    // would get the earlier number here.
    EXPECT_EQ(NumberOf(G().SubstanceTable[i].Name), i);
  }
}

TEST_F(SubstanceTableTest, RankFollowsUpperCaseByteOrder) {
  BuildSubstanceTable();
  const Globals& g = G();
  // ACETONE < AIR < AIRH2O < AIR_HA ('H' is 72, '_' 95) ... WATER < XENON.
  struct Case {
    const char* name;
    std::int32_t rank;
  };
  const Case cases[] = {{"Acetone", 1}, {"Air", 2},     {"AirH2O", 3},
                        {"Air_ha", 4},  {"Water", 165}, {"Xenon", 166}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(g.SubstanceTable[NumberOf(c.name)].Rank, c.rank);
  }
  // Oracle: the rank is one more than the number of smaller names.
  for (std::int32_t i = 1; i <= g.NSubstances; ++i) {
    std::int32_t smaller = 0;
    for (std::int32_t k = 1; k <= g.NSubstances; ++k) {
      if (g.SubstanceTable[k].UpperName < g.SubstanceTable[i].UpperName)
        ++smaller;
    }
    SCOPED_TRACE(g.SubstanceTable[i].Name);
    EXPECT_EQ(g.SubstanceTable[i].Rank, smaller + 1);
  }
  // DEFER takes no part in the ordering.
  EXPECT_EQ(g.SubstanceTable[0].Rank, 0);
}

// Every order of up to six names, with a repeated name, a prefix and a byte
// above 127 (which must sort after "Z", as bytes compare unsigned).
TEST_F(SubstanceTableTest, SortSubstancesSortsEveryPermutation) {
  const std::vector<std::string> names = {"B", "AB", "A", "\xC9", "B", "Z"};
  // Each length from 1 to 6 is run through all its orders, 1 + 2 + 6 + 24 + 120 + 720 = 873 sorts
  // in all.
  for (std::size_t count = 1; count <= names.size(); ++count) {
    std::vector<std::int32_t> numbers(count);
    for (std::size_t i = 0; i < count; ++i) {
      numbers[i] = static_cast<std::int32_t>(i + 1);
    }
    // Only the upper-case names are filled in afterwards, so the sort has nothing else to go by.
    G().SubstanceTable.assign(1000, SubstanceRec{});
    for (std::size_t i = 0; i < count; ++i) {
      G().SubstanceTable[i + 1].UpperName = names[i];
    }
    std::vector<std::string> expected(names.begin(), names.begin() + count);
    // The comparison casts to unsigned char because plain char may be signed, which would put \xC9
    // before "A" instead of after "Z".
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) {
                return std::lexicographical_compare(
                    a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                      return static_cast<unsigned char>(x) <
                             static_cast<unsigned char>(y);
                    });
              });
    // next_permutation visits every order only when it starts from the ascending one, which is how
    // numbers was filled.
    do {
      // The list is sorted from position 1, as in the table. The 0 in front lies outside the range
      // given and has to stay where it is.
      std::vector<std::int32_t> list = {0};
      list.insert(list.end(), numbers.begin(), numbers.end());
      SortSubstances(list, 1, static_cast<std::int32_t>(count));
      ASSERT_EQ(list.size(), count + 1);
      EXPECT_EQ(list[0], 0);
      std::vector<std::int32_t> held(list.begin() + 1, list.end());
      // Sorted copy of the result: it equals 1..count only if no number was lost or repeated.
      std::sort(held.begin(), held.end());
      std::vector<std::int32_t> all(count);
      for (std::size_t i = 0; i < count; ++i) {
        all[i] = static_cast<std::int32_t>(i + 1);
      }
      EXPECT_EQ(held, all) << "not a permutation, count " << count;
      for (std::size_t p = 1; p <= count; ++p) {
        // Names are compared, not numbers, because "B" occurs twice, as entries 1 and 5, and
        // either may come first.
        EXPECT_EQ(G().SubstanceTable[list[p]].UpperName, expected[p - 1])
            << "count " << count << ", position " << p;
      }
    } while (std::next_permutation(numbers.begin(), numbers.end()));
  }
}

TEST_F(SubstanceTableTest, UserFluidsAreNumberedFrom167InAFixedOrder) {
  // On disk the folders are spelled in other letter cases than asked for.
  WriteFile(root() / "Extra" / "first.idg", "ExtraGas\n");
  WriteFile(root() / "Extra" / "second.mhe", "ExtraFluid\n");
  WriteFile(root() / "userlib" / "a_first.mhe", "// R22 blend\nFluidA\n");
  WriteFile(root() / "userlib" / "B_second.MHE", "FluidB\n");
  WriteFile(root() / "userlib" / "D_gas.IDG", "GasD\n");
  WriteFile(root() / "userlib" / "c_gas.idg", "GasC|Carbon gas data\n");
  // This file and the next two entries must take no number: a wrong extension, a name starting
  // with a dot, and a folder that merely ends in .mhe.
  WriteFile(root() / "userlib" / "readme.txt", "NotAFluid\n");
  WriteFile(root() / "userlib" / ".hidden.mhe", "Hidden\n");
  fs::create_directories(root() / "userlib" / "folder.mhe");
  WriteFile(root() / "userlib" / "MHE PROPERTY FILES" / "x.Mhe", "SubFluid\n");
  WriteFile(root() / "userlib" / "MHE PROPERTY FILES" / "y.idg", "SubGas\n");
  G().PreferredFolders = {"", "EXTRA"};

  BuildSubstanceTable(Libraries());

  struct Case {
    const char* name;
    std::int32_t number;
    fs::path file;
    std::int32_t kind;
    std::int32_t help;
  };
  // Spelled as on disk and not as in Libraries(), because FileName has to hold the real name of
  // the folder that was found.
  const fs::path lib = root() / "userlib";
  const Case cases[] = {
      {"ExtraFluid", 167, root() / "Extra" / "second.mhe", 2, 0},
      {"ExtraGas", 168, root() / "Extra" / "first.idg", 1, 0},
      {"FluidA", 169, lib / "a_first.mhe", 2, 0},
      {"FluidB", 170, lib / "B_second.MHE", 2, 0},
      {"GasC", 171, lib / "c_gas.idg", 1, -1},
      {"GasD", 172, lib / "D_gas.IDG", 1, 0},
      {"SubFluid", 173, lib / "MHE PROPERTY FILES" / "x.Mhe", 2, 0},
      {"SubGas", 174, lib / "MHE PROPERTY FILES" / "y.idg", 1, 0},
  };
  const Globals& g = G();
  EXPECT_EQ(g.NSubstances, 174);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SubstanceRec& entry = g.SubstanceTable[c.number];
    EXPECT_EQ(entry.Name, c.name);
    EXPECT_EQ(NumberOf(c.name), c.number);
    EXPECT_EQ(entry.FileName, c.file);
    EXPECT_EQ(entry.Kind, c.kind);
    EXPECT_EQ(entry.HelpContext, c.help);
    EXPECT_EQ(entry.GasData, nullptr);
  }
  // The -1 in GasC's HelpContext refers to this first text; fluids without a text after a bar have
  // 0.
  EXPECT_EQ(g.FluidInfoTexts, std::vector<std::string>{"Carbon gas data"});
  // User entries are ranked among the built-in ones: ETHYLENE < EXTRAFLUID
  // < EXTRAGAS < FLUIDA < FLUIDB < FLUORINE, with no built-in name between.
  const std::int32_t ethylene = g.SubstanceTable[NumberOf("Ethylene")].Rank;
  // Entries 167 to 170 happen to be in name order, so number - 166 gives the steps 1 to 4 after
  // Ethylene, and Fluorine follows as the fifth.
  for (std::int32_t number = 167; number <= 170; ++number) {
    EXPECT_EQ(g.SubstanceTable[number].Rank, ethylene + (number - 166));
  }
  EXPECT_EQ(g.SubstanceTable[NumberOf("Fluorine")].Rank, ethylene + 5);
  EXPECT_EQ(g.ErrorNo, 0);
  EXPECT_TRUE(services().boxes.empty());
}

// User libraries are the program's and the user's, never the folder the
// program happens to be started in.
TEST_F(SubstanceTableTest, UserLibraryNeverFromTheWorkingFolder) {
  WriteFile(root() / "USERLIB" / "mine.mhe", "MyFluid\n");
  WriteFile(root() / "USERLIB" / "gas.idg", "MyGas\n");
  // Called without libraries, although a USERLIB folder with readable files lies directly in
  // G().WorkingFolder.
  BuildSubstanceTable();
  EXPECT_EQ(G().NSubstances, 166);
  EXPECT_EQ(NumberOf("MyFluid"), 0);
  EXPECT_EQ(NumberOf("MyGas"), 0);
}

TEST_F(SubstanceTableTest, NoUserFluidsWhenSkippedOrExtraFolderMissing) {
  struct Case {
    const char* name;
    bool skip;
    std::vector<std::string> preferred;
  };
  const Case cases[] = {
      {"Ctrl held at start-up", true, {}},
      {"additional folder missing", false, {"", "nowhere"}},
  };
  // The library passed below does hold a valid fluid. In the second row it goes unread as well: an
  // additional folder that is named but missing leaves only the built-in substances, and no box is
  // shown.
  WriteFile(root() / "USERLIB" / "mine.mhe", "MyFluid\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().SkipLibraryFluids = c.skip;
    G().PreferredFolders = c.preferred;
    BuildSubstanceTable(Libraries());
    EXPECT_EQ(G().NSubstances, 166);
    EXPECT_EQ(NumberOf("MyFluid"), 0);
    EXPECT_TRUE(services().boxes.empty());
  }
}

// A file's first line that is not a comment names the fluid; text after
// the first "|" is its information text.
TEST_F(SubstanceTableTest, FirstDataLineGivesNameAndInfoText) {
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    std::string fluid;
    const char* info;  // null: no information text
    std::int32_t kind;
  };
  const Case cases[] = {
      {"comments skipped", "one.MHE", "// made by hand\n// v2\nMyR22\n0 1\n",
       "MyR22", nullptr, 2},
      {"only comments give an empty name", "two.mhe", "// a\n// b\n", "",
       nullptr, 2},
      {"CR LF line ends", "three.IDG", "//c\r\nGasOne|About it\r\n1\r\n",
       "GasOne", "About it", 1},
      {"first bar splits", "four.idg", "Two|a|b\n", "Two", "a|b", 1},
      {"name cut to 30", "five.txt", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", nullptr, 1},
      {"UTF-8 read as 1252", "six.mhe", "G\xC3\xA1s\n", "G\xE1s", nullptr, 2},
  };
  // Built once, before the loop, so the fluids pile up and the rows get 167 to 172 in order.
  // Inserting a row shifts the numbers of those after it.
  BuildSubstanceTable(Libraries());
  std::int32_t number = 166;
  std::int32_t infos = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = root() / c.file;
    WriteFile(file, c.bytes);
    AddLibraryFluid(file);
    ASSERT_EQ(G().ErrorNo, 0) << G().ErrorText;
    ++number;
    ASSERT_EQ(G().NSubstances, number);
    const SubstanceRec& entry = G().SubstanceTable[number];
    EXPECT_EQ(entry.Name, c.fluid);
    // This also covers the file that holds only comments: its empty name is stored and can be
    // found.
    EXPECT_EQ(NumberOf(c.fluid), number);
    EXPECT_EQ(entry.FileName, file);
    // Kind 2 goes with the .mhe extension in either case; the .txt row shows that another
    // extension gives kind 1 when a file is added directly, although a folder scan passes such
    // files over.
    EXPECT_EQ(entry.Kind, c.kind);
    // AddLibraryFluid does not sort. The new entry gets its own number as its rank, even
    // "ABCDEFG...", which would come near the front by name.
    EXPECT_EQ(entry.Rank, number);
    if (c.info) {
      ++infos;
      // The n-th information text is referred to as -n: GasOne gets -1 and the fluid named Two
      // gets -2.
      EXPECT_EQ(entry.HelpContext, -infos);
      ASSERT_EQ(G().FluidInfoTexts.size(), static_cast<std::size_t>(infos));
      EXPECT_EQ(G().FluidInfoTexts.back(), c.info);
    } else {
      EXPECT_EQ(entry.HelpContext, 0);
    }
  }
}

TEST_F(SubstanceTableTest, FailedAddSetsErrorAndAddsNothing) {
  struct Case {
    const char* name;
    const char* file;  // null: the file is not written
    const char* bytes;
    std::int32_t start_count;
    int error;
    std::string arg1;
    bool arg2_is_path;
    std::string text;  // %s stands for the path
  };
  const std::string dup_text =
      "Attempted duplication of property data for fluid r134A.  Please "
      "remove this file from USERLIB folder.";
  const Case cases[] = {
      {"name of a built-in in other case", "dup.mhe", "r134A\n", 166, 651,
       "r134A", false, dup_text},
      {"file missing", nullptr, "", 166, 355, "2", true,
       "IO error 2 encountered while trying to read file %s."},
      {"table full", "full.mhe", "Fresh\n", 999, 375, "1000", false,
       "A maximum of 1000 substances is supported.  Remove unneeded "
       "property files."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildSubstanceTable(Libraries());
    // Simulates a full table without creating hundreds of files. Entries 0 to 999 make the 1000
    // that the message speaks of, DEFER included.
    G().NSubstances = c.start_count;
    const fs::path file = root() / (c.file ? c.file : "missing.MHE");
    if (c.file) WriteFile(file, c.bytes);
    AddLibraryFluid(file);
    const Globals& g = G();
    EXPECT_EQ(g.ErrorNo, c.error);
    EXPECT_EQ(g.MessageArgs[0], c.arg1);
    EXPECT_EQ(g.MessageArgs[1], c.arg2_is_path ? file.string() : "");
    std::string text = c.text;
    // The path lies in a temporary folder and is known only now, so the table holds %s in its
    // place.
    if (const auto at = text.find("%s"); at != std::string::npos) {
      text.replace(at, 2, file.string());
    }
    EXPECT_EQ(g.ErrorText, text);
    EXPECT_EQ(g.NSubstances, c.start_count);
    // With 999 substances there is no next entry to look at. Otherwise the entry after the last
    // has to be as blank as before, so that a later file can use it.
    if (c.start_count < 999) {
      EXPECT_TRUE(g.SubstanceTable[c.start_count + 1].FileName.empty());
      EXPECT_TRUE(g.SubstanceTable[c.start_count + 1].Name.empty());
    }
    G().ErrorNo = 0;
  }
}

TEST_F(SubstanceTableTest, FileFillingTheLastEntryIsAccepted) {
  BuildSubstanceTable(Libraries());
  // One below the limit, so this file takes entry 999, the last one. Together with the "table
  // full" row this fixes the boundary on both sides.
  G().NSubstances = 998;
  const fs::path file = root() / "last.idg";
  WriteFile(file, "LastGas\n");
  AddLibraryFluid(file);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(G().NSubstances, 999);
  EXPECT_EQ(G().SubstanceTable[999].Name, "LastGas");
  EXPECT_EQ(G().SubstanceTable[999].UpperName, "LASTGAS");
}

// a.mhe repeats built-in entry 47 and is refused, and b.mhe is then not reached. c.idg becomes
// 167, and d.idg is refused because it repeats MyGas in other letters, which shows that user
// fluids are checked against each other too.
TEST_F(SubstanceTableTest, DuplicateInUserLibraryIsShownOnceAndSkipped) {
  // The scan of the .MHE files stops at the refused file; the .IDG scan
  // still runs, and the refused file takes no number.
  WriteFile(root() / "USERLIB" / "a.mhe", "r134A\n");
  WriteFile(root() / "USERLIB" / "b.mhe", "NotReached\n");
  WriteFile(root() / "USERLIB" / "c.idg", "MyGas\n");
  WriteFile(root() / "USERLIB" / "d.idg", "mygas\n");

  BuildSubstanceTable(Libraries());

  EXPECT_EQ(G().NSubstances, 167);
  EXPECT_EQ(G().SubstanceTable[167].Name, "MyGas");
  EXPECT_EQ(NumberOf("NotReached"), 0);
  EXPECT_EQ(NumberOf("R134a"), 47);
  // Fatal, since both boxes are indexed below. There is one box for each refused file, naming the
  // fluid as the file spells it.
  ASSERT_EQ(services().boxes.size(), 2u);
  EXPECT_EQ(services().boxes[0].text,
            "Attempted duplication of property data for fluid r134A.  Please "
            "remove this file from USERLIB folder.");
  EXPECT_EQ(services().boxes[0].type, DialogType::Error);
  EXPECT_EQ(services().boxes[1].text,
            "Attempted duplication of property data for fluid mygas.  Please "
            "remove this file from USERLIB folder.");
  // An error already shown in a box is cleared, so a refused library file does not leave the
  // start-up in an error state.
  EXPECT_EQ(G().ErrorNo, 0);
}

// Regression: a refused file with an information text left its help
// context on the entry, and the next fluid added there showed that text.
TEST_F(SubstanceTableTest, RefusedFileLeavesNoInfoTextBehind) {
  BuildSubstanceTable(Libraries());
  const fs::path refused = root() / "refused.idg";
  // The name matches the built-in Air, so the file is refused although it carries an information
  // text.
  WriteFile(refused, "AIR|not this gas\n");
  AddLibraryFluid(refused);
  ASSERT_EQ(G().ErrorNo, 651);
  EXPECT_EQ(G().MessageArgs[0], "AIR");
  G().ErrorNo = 0;

  const fs::path plain = root() / "plain.idg";
  WriteFile(plain, "PlainGas\n");
  AddLibraryFluid(plain);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(G().SubstanceTable[167].Name, "PlainGas");
  // The refused file was aimed at entry 167, which PlainGas now takes. PlainGas has no bar in its
  // line, so a value other than 0 could only come from the refused file.
  EXPECT_EQ(G().SubstanceTable[167].HelpContext, 0);
}

}  // namespace
}  // namespace kyv

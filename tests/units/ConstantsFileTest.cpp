// ConstantsFileTest.cpp - reading "Constants.txt" (fields, computed English
// values, comments, sorting, errors that keep the constants read before),
// the user's file of the settings folder before the shipped one, writing it
// back through a temporary file, the stored constants of a
// distributable program, the reload of a working folder, and the shipped
// file against CODATA 2018.
#include "units/ConstantsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ConstantsFixture.h"
#include "TempDir.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"
#include "units/NamedConstants.h"
#include "units/UnitExpression.h"
#include "units/UnitsTable.h"
#include "platform/SourceData.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

using ConstantsFileTest = ConstantsTest;

// A decimal text read into Real is correctly rounded.
constexpr Real kReadTolerance = std::numeric_limits<Real>::epsilon();
// A product of a read value and a factor from the units table.
constexpr Real kConvertedTolerance = 4 * std::numeric_limits<Real>::epsilon();
// A value kept as a 6-digit float text: half a unit of the 7th digit.
constexpr Real kSixDigitTolerance = 5e-7L;

std::string ReadBack(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

TEST_F(ConstantsFileTest, ReadsNumericAndStringLinesSortedByDescription) {
  UseExampleTable();
  WriteFile(
      "//Name\tDescription\tSIValue\tSIUnits\tEngValue\t, EngUnits\n"
      "c#\tSpeed of light\t3E8\tm/s\t?\tft/s\n"
      "   len#\tA length\t2.5\tm\t8.2021\tft  \r\n"
      "k#\tDimensionless\t1.5\t-\t1.5\n"
      "word#$\tGreeting  text\t  hello world  \t\t\t\n"
      "\n"
      "deg#\tZ \xC2\xB0 in UTF-8\t1\tK\t1.8\tK\n",
      "Constants.txt");
  ASSERT_TRUE(ReadConstantsFile(folder()));
  ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  EXPECT_TRUE(services().boxes.empty());
  // Upper-case descriptions: "A LENGTH" < "DIMENSIONLESS" < "GREETING..."
  EXPECT_EQ(ListNames(),
            (std::vector<std::string>{"len#", "k#", "word#$", "c#", "deg#"}));

  const ConstantRec& c = *Find("c#");
  EXPECT_EQ(c.Value[0], 3e8L);
  // ft is 0.3048 m exactly.
  EXPECT_TRUE(RelativelyNear(c.Value[1], 3e8L / kFoot, kConvertedTolerance));
  Real from_text = 0.0L;
  ASSERT_TRUE(StrToExtended(c.TextV[1], from_text)) << c.TextV[1];
  EXPECT_TRUE(RelativelyNear(from_text, 3e8L / kFoot, kSixDigitTolerance));
  EXPECT_EQ(c.Units[1], "ft/s");
  EXPECT_FALSE(c.Global);

  const ConstantRec& len = *Find("len#");
  EXPECT_EQ(len.Units[0], "m");
  EXPECT_EQ(len.Units[1], "ft");  // trailing blanks go
  EXPECT_TRUE(RelativelyNear(len.Value[1], 8.2021L, kReadTolerance));

  const ConstantRec& k = *Find("k#");
  EXPECT_EQ(k.Units[1], "");  // no tab before the English units
  EXPECT_EQ(k.Value[1], 1.5L);

  const ConstantRec& word = *Find("word#$");
  EXPECT_EQ(word.TextV[0], "hello world");
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(word.Value[0])),
            "hello world");
  EXPECT_EQ(word.Description, "Greeting  text");

  EXPECT_EQ(Find("deg#")->Description, "Z \xB0 in UTF-8");
}

TEST_F(ConstantsFileTest, DecimalCommaUserReadsPointFile) {
  UseDecimalComma();
  WriteFile("p#\tStandard atmosphere\t101.325\tkPa\t14.6959\tpsia\n",
            "Constants.txt");
  ASSERT_TRUE(ReadConstantsFile(folder()));
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(G().ConstantList.size(), 1u);
  EXPECT_TRUE(
      RelativelyNear(G().ConstantList[0].Value[0], kAtmKPa, kReadTolerance));
  EXPECT_TRUE(
      RelativelyNear(G().ConstantList[0].Value[1], 14.6959L, kReadTolerance));
}

TEST_F(ConstantsFileTest, ErrorStopsReadingAndKeepsEarlierConstants) {
  UseExampleTable();
  struct ErrorCase {
    const char* name;
    const char* bad_line;
    int error;
    const char* arg;
    const char* box;
  };
  const ErrorCase cases[] = {
      {"fewer than three tabs", "x#\tshort\t1", kErrConstantsFileFormat,
       "x#\tshort\t1",
       "Format error encountered while reading the Constants.Txt file.  The "
       "offending line is x#\tshort\t1"},
      {"numeric line with three tabs", "x#\tno English\t1\tm",
       kErrConstantsFileFormat, "x#\tno English\t1\tm",
       "Format error encountered while reading the Constants.Txt file.  The "
       "offending line is x#\tno English\t1\tm"},
      {"SI value no number", "x#\td\t1..5\tm\t1\tft", kErrConstantsFileFormat,
       "x#\td\t1..5\tm\t1\tft",
       "Format error encountered while reading the Constants.Txt file.  The "
       "offending line is x#\td\t1..5\tm\t1\tft"},
      {"English value no number", "x#\td\t1\tm\tthree\tft",
       kErrConstantsFileFormat, "x#\td\t1\tm\tthree\tft",
       "Format error encountered while reading the Constants.Txt file.  The "
       "offending line is x#\td\t1\tm\tthree\tft"},
      {"computed English value in other dimensions", "x#\td\t1\tm\t?\ts",
       kErrConstantsFileFormat, "x#\td\t1\tm\t?\ts",
       "Format error encountered while reading the Constants.Txt file.  The "
       "offending line is x#\td\t1\tm\t?\ts"},
      {"name without #", "x\td\t1\tm\t1\tft", kErrConstantName, "",
       "Numerical constant names must begin with a letter and end with the # "
       "character.  String constant names must end with #$."},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    services().boxes.clear();
    G().ConstantList = {NumericConstant("old#", 1.0L, "m", 1.0L, "ft")};
    WriteFile(std::string("b#\tbefore 2\t2\tm\t6.56\tft\n"
                          "a#\tbefore 1\t1\tm\t3.28\tft\n") +
                  c.bad_line + "\nz#\tafter\t3\tm\t9.84\tft\n",
              "Constants.txt");
    EXPECT_TRUE(ReadConstantsFile(folder()));
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"a#", "b#"}));
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.box);
    EXPECT_EQ(services().boxes[0].type, DialogType::Warning);
  }
}

TEST_F(ConstantsFileTest, MissingFileKeepsTheList) {
  G().ConstantList = {NumericConstant("old#", 1.0L, "m", 1.0L, "ft")};
  EXPECT_FALSE(ReadConstantsFile(folder()));
  EXPECT_EQ(ListNames(), std::vector<std::string>{"old#"});
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(services().boxes.empty());
}

// The program folder's file is the shipped one; the user's own, written
// to the settings folder, is read in its place, as the defaults and
// preferences files are. The user's file was once never read again.
TEST_F(ConstantsFileTest, UserFileOfTheSettingsFolderComesFirst) {
  const fs::path config = folder() / "config";
  G().ProgramFolder = folder();
  G().ConfigFolder = config;
  WriteFile("shipped#\tShipped\t1\tm\t1\tm\n", "Constants.txt");
  ASSERT_TRUE(ReadConstantsFile(folder()));
  EXPECT_EQ(ListNames(), std::vector<std::string>{"shipped#"});

  G().ConstantList.push_back(NumericConstant("mine#", 2.5L, "m", 2.5L, "m"));
  ASSERT_TRUE(WriteConstantsFile(folder()));  // makes the settings folder
  EXPECT_TRUE(fs::exists(config / "Constants.txt"));
  EXPECT_EQ(ReadBack(folder() / "Constants.txt"),
            "shipped#\tShipped\t1\tm\t1\tm\n");  // left as shipped
  G().ConstantList.clear();
  ASSERT_TRUE(ReadConstantsFile(folder()));
  EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"mine#", "shipped#"}));

  // Another start-up folder has no copy in the settings folder.
  const fs::path other = folder() / "other";
  fs::create_directory(other);
  std::ofstream(other / "Constants.txt") << "other#\tOther\t3\tm\t3\tm\n";
  ASSERT_TRUE(ReadConstantsFile(other));
  EXPECT_EQ(ListNames(), std::vector<std::string>{"other#"});
}

TEST_F(ConstantsFileTest, NewListDisposesCompiledEquationsAndRedefinitions) {
  G().ConstantList = {NumericConstant("c#", 1.0L, "m", 1.0L, "ft")};
  AddConstant("c#", "Global Constant", {"2", "m", "2", "ft"});
  ASSERT_EQ(G().RedefinedFileConstants.size(), 1u);
  G().CompiledOK = true;
  WriteFile("c#\tlight\t299792458\tm/s\t983571056.43\tft/s\n", "Constants.txt");
  ASSERT_TRUE(ReadConstantsFile(folder()));
  EXPECT_FALSE(G().CompiledOK);
  EXPECT_TRUE(G().RedefinedFileConstants.empty());
  EXPECT_EQ(G().ConstantList[0].Value[0], kSpeedOfLight);
}

TEST_F(ConstantsFileTest, WrittenFileReadsBackTheFileConstantsExactly) {
  UseExampleTable();
  ConstantRec computed =
      NumericConstant("c#", kSpeedOfLight, "m/s", kSpeedOfLight / kFoot, "ft/s",
                      "Speed of light in vacuum");
  computed.TextV = {"299792458", "9.835711E+08"};  // a 6-digit text
  ConstantRec exact =
      NumericConstant("h#", kPlanck, "J-s", kPlanck, "J-s", "Planck\tconstant");
  exact.TextV = {"6.62607015E-34", "6.62607015E-34"};
  ConstantRec text;
  text.Name = "word#$";
  text.Description = "A greeting longer than thirty characters";
  const std::string greeting = "hello, this text runs past thirty characters";
  text.Value = {static_cast<Real>(StoreStringValue(greeting)),
                static_cast<Real>(StoreStringValue(greeting))};
  text.TextV = {greeting.substr(0, 30), ""};
  G().ConstantList = {computed, exact, text};
  // A document's redefinition and addition never reach the file.
  AddConstant("c#", "Global Constant", {"3E8", "m/s", "9.8E8", "ft/s"});
  AddConstant("g#", "Global Constant", {"9.80665", "m/s^2", "32.174", "ft"});
  UseDecimalComma();  // the file is written with points all the same

  ASSERT_TRUE(WriteConstantsFile(folder()));
  EXPECT_TRUE(services().boxes.empty());
  // Only the file itself: the temporary file was renamed over it.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"Constants.txt"});
  const std::string written = ReadBack(folder() / "Constants.txt");
  EXPECT_TRUE(written.starts_with(
      "//Name\tDescription\tSIValue\tSIUnits\tEngValue\t, EngUnits\n"))
      << written;
  EXPECT_NE(written.find("h#\tPlanck constant\t6.62607015E-34\tJ-s\t"),
            std::string::npos)
      << written;

  G().ConstantList.clear();
  ASSERT_TRUE(ReadConstantsFile(folder()));
  ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  ASSERT_EQ(ListNames(), (std::vector<std::string>{"word#$", "h#", "c#"}));
  const ConstantRec& c = *Find("c#");
  EXPECT_EQ(c.Value[0], kSpeedOfLight);
  EXPECT_EQ(c.Value[1], kSpeedOfLight / kFoot);
  EXPECT_EQ(c.Description, "Speed of light in vacuum");
  EXPECT_EQ(Find("h#")->Value[1], kPlanck);
  const ConstantRec& w = *Find("word#$");
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(w.Value[0])), greeting);
}

TEST_F(ConstantsFileTest, FailedWriteIsReportedAndLeavesNoFile) {
  G().ConstantList = {NumericConstant("c#", 1.0L, "m", 1.0L, "ft")};
  const fs::path missing = folder() / "no such folder";
  EXPECT_FALSE(WriteConstantsFile(missing));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].type, DialogType::Error);
  EXPECT_TRUE(fs::is_empty(folder()));
}

// One record in the stored layout, written field by field.
void PutRecord(ByteWriter& out, const std::string& name,
               const std::string& text, Real si, Real eng, bool global) {
  out.PutCounted(name, 30);
  out.PutCounted("stored " + name, 255);
  out.PutCounted(text, 30);
  out.PutCounted("", 30);
  out.PutExtended(si);
  out.PutExtended(eng);
  out.PutCounted("m", 30);
  out.PutCounted("ft", 30);
  out.PutBool(true);  // Changed
  out.PutI32(7);      // Order
  out.PutBool(global);
}

TEST_F(ConstantsFileTest, StoredRecordsOfADistributableProgram) {
  ByteWriter out;
  out.PutI16(2);
  PutRecord(out, "len#", "2.5", 2.5L, 8.2L, /*global=*/true);
  // A string number of the program that stored the block.
  PutRecord(out, "word#$", "hello", 31999.0L, 31999.0L, /*global=*/false);
  ASSERT_EQ(out.size(), 2 + 2 * kStoredConstantRecordSize);

  struct StoredCase {
    const char* name;
    std::size_t bytes;
    std::vector<std::string> names;
  };
  const StoredCase cases[] = {
      {"whole block", out.size(), {"len#", "word#$"}},
      {"block cut inside the second record", out.size() - 10, {"len#"}},
      {"block without its count", 1, {}},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ConstantList = {NumericConstant("old#", 1.0L, "m", 1.0L, "ft")};
    ReadStoredConstantList(std::span(out.bytes()).first(c.bytes));
    EXPECT_EQ(ListNames(), c.names);
    if (c.names.empty()) continue;
    const ConstantRec& len = G().ConstantList[0];
    EXPECT_EQ(len.Description, "stored len#");
    EXPECT_EQ(len.Value[0], 2.5L);
    EXPECT_EQ(len.Value[1], 8.2L);
    EXPECT_EQ(len.Units[1], "ft");
    EXPECT_EQ(len.Order, 7);
    EXPECT_FALSE(len.Global);
    EXPECT_FALSE(len.Changed);
    if (c.names.size() < 2) continue;
    const ConstantRec& word = G().ConstantList[1];
    EXPECT_EQ(StringTableText(static_cast<std::int32_t>(word.Value[0])),
              "hello");
  }
}

TEST_F(ConstantsFileTest, ReloadReadsUnitsBeforeConstants) {
  RegisterUnitFileReload();
  ASSERT_TRUE(G().ReloadUnitFiles);
  // The English value needs a unit only the new folder's table has.
  WriteFile("$Length (L)\nm 1\nfurlong 201.168\n", "UNITS.TXT");
  WriteFile("lap#\tTrack lap\t402.336\tm\t?\tfurlong\n", "Constants.txt");
  G().ReloadUnitFiles(folder());
  ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  ASSERT_EQ(G().UnitList.size(), 2u);
  ASSERT_EQ(ListNames(), std::vector<std::string>{"lap#"});
  // 402.336 m is exactly two furlongs of 201.168 m.
  EXPECT_TRUE(
      RelativelyNear(G().ConstantList[0].Value[1], 2.0L, kConvertedTolerance));
}

TEST_F(ConstantsFileTest, ShippedFileHoldsCodata2018Values) {
  LoadUnitsFile(SourceDataFolder());
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_TRUE(ReadConstantsFile(SourceDataFolder()));
  ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  ASSERT_TRUE(services().boxes.empty());
  struct ShippedCase {
    const char* name;
    Real si;
    Real eng;
  };
  // English: ft = 0.3048 m; Btu/lbmol-R = 4.1868 J/mol-K exactly (IT Btu
  // 1055.05585262 J, lb 0.45359237 kg, R = 5/9 K); lbmol = 453.59237 mol.
  // CODATA 2018 (E. Tiesinga et al., Rev. Mod. Phys. 93, 025010 (2021)):
  // standard gravity [m/s^2] by definition; Boltzmann [J/K], Avogadro
  // [1/mol], elementary charge [C] exact, so the Faraday constant N_A * e
  // [C/mol] is too; Stefan-Boltzmann [W/m^2-K^4] to the ten digits given;
  // Newtonian gravitation [m^3/kg-s^2] and atomic mass constant [kg] as
  // recommended.
  constexpr Real kBtu = 1055.05585262L;        // J
  constexpr Real kRankine = 5.0L / 9.0L;       // K
  constexpr Real kPoundMole = 453.59237L;      // mol
  constexpr Real kStandardGravity = 9.80665L;  // m/s^2
  constexpr Real kBoltzmann = 1.380649e-23L;   // J/K
  constexpr Real kAvogadro = 6.02214076e23L;   // 1/mol
  constexpr Real kCharge = 1.602176634e-19L;   // C
  constexpr Real kStefanBoltzmann = 5.670374419e-8L;
  constexpr Real kGravitation = 6.67430e-11L;
  constexpr Real kAtomicMass = 1.66053906660e-27L;  // kg
  constexpr Real kHour = 3600.0L;                   // s
  const ShippedCase cases[] = {
      {"c#", kSpeedOfLight, kSpeedOfLight / kFoot},
      {"R#", kGasConstant, kGasConstant / 4.1868L},
      {"pi#", std::numbers::pi_v<Real>, std::numbers::pi_v<Real>},
      {"g#", kStandardGravity, kStandardGravity / kFoot},
      {"k#", kBoltzmann, kBoltzmann * kRankine / kBtu},
      {"N_A#", kAvogadro, kAvogadro * kPoundMole},
      {"h#", kPlanck, kPlanck / kBtu},
      {"sigma#", kStefanBoltzmann,
       kStefanBoltzmann * kHour / kBtu * kFoot * kFoot * kRankine * kRankine *
           kRankine * kRankine},
      {"G_N#", kGravitation,
       kGravitation / (kFoot * kFoot * kFoot) * kPoundMass},
      {"e#", kCharge, kCharge},
      {"F#", kAvogadro * kCharge, kAvogadro * kCharge * kPoundMole},
      {"u#", kAtomicMass, kAtomicMass / kPoundMass},
  };
  ASSERT_EQ(G().ConstantList.size(), std::size(cases));
  for (const ShippedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ConstantRec* k = Find(c.name);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(RelativelyNear(k->Value[0], c.si, kReadTolerance));
    EXPECT_TRUE(RelativelyNear(k->Value[1], c.eng, kConvertedTolerance));
    // The units agree with the values through the shipped units table.
    Real factor = 0.0L;
    std::string factor_text;
    GetUnitConversionFactor(k->Units[0], k->Units[1], factor, factor_text);
    ASSERT_EQ(G().ErrorNo, 0) << k->Units[0] << " " << k->Units[1];
    EXPECT_TRUE(
        RelativelyNear(k->Value[0] * factor, k->Value[1], kConvertedTolerance));
  }
}

}  // namespace
}  // namespace kyv

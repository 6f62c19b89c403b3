// UnitsTableTest.cpp - loading UNITS.TXT (dimension lines, notes, bad lines,
// separators), the dimension formula text and the stored record block.
#include "units/UnitsTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "UnitsFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/BinaryIO.h"
#include "platform/Extended80.h"

namespace kyv {
namespace KYV_TEST_UID {

using UnitsTableTest = UnitsTest;

// Factors read from text are correctly rounded decimal conversions.
constexpr Real kReadTolerance = 2 * std::numeric_limits<Real>::epsilon();

// Gives the loaded units in table order, so one comparison covers which units were accepted, their
// order and any extra entry.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const UnitDefRec& u : G().UnitList) names.push_back(u.Name);
  return names;
}

// Nothing counts as a unit before the first "$" line. The second line of free text starts like a
// unit, and read as one it would stop the load, since "1 would be a unit further down" is no
// number. An error number of 0 with exactly one unit shows that it was passed over.
TEST_F(UnitsTableTest, LeadingFreeTextIsIgnoredAndOneUnitLoads) {
  WriteFile(
      "Units of this installation.\n"
      "m 1 would be a unit further down\n"
      "$Length (L)\n"
      "m 1\n");
  LoadUnitsFile(folder());
  EXPECT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(G().UnitList.size(), 1u);
  const UnitDefRec& m = G().UnitList.front();
  EXPECT_EQ(m.Name, "m");
  EXPECT_EQ(m.UCName, "M");
  EXPECT_EQ(m.DimName, "Length ");  // the blank before "(" is kept
  EXPECT_EQ(m.Factor, 1.0L);
  EXPECT_EQ(DimsText(m.Dims), DimsText(Dims({{'L', 1}})));
}

// Every case writes one dimension line followed by the unit "u 2.5", because a dimension can be
// seen only through the units below it. The name is compared with its trailing blank, which stays
// when the line has one before "(".
TEST_F(UnitsTableTest, DimensionLinesGiveNamesAndExponents) {
  struct DimensionCase {
    const char* name;
    const char* line;
    const char* dim_name;
    UnitDims dims;
  };
  // Exponents add up letter by letter: "L-L" gives 1 + 1 = 2. Each slash changes sides, so in
  // "L/T/M" the T gets -1 and the M is back at +1. A caret without a digit after it gives the
  // power 0, not 1, which is why "L^x" and "L^" leave no dimension and raise no error.
  const DimensionCase cases[] = {
      {"hyphens and blank", "$Energy (M-L^2/T^2)", "Energy ",
       Dims({{'M', 1}, {'L', 2}, {'T', -2}})},
      {"no blank, no hyphen", "$Energy(ML^2/T^2)", "Energy",
       Dims({{'M', 1}, {'L', 2}, {'T', -2}})},
      {"lower case and blanks", "$Energy (m l^2 / t^2)", "Energy ",
       Dims({{'M', 1}, {'L', 2}, {'T', -2}})},
      {"second slash back to numerator", "$Odd (L/T/M)", "Odd ",
       Dims({{'L', 1}, {'T', -1}, {'M', 1}})},
      {"letter repeated", "$Twice (L-L)", "Twice ", Dims({{'L', 2}})},
      {"power not a digit", "$Zero (L^x)", "Zero ", Dims({})},
      {"caret at the end", "$End (L^", "End ", Dims({})},
      {"all nine letters", "$All (L-M-T-D-A-C-N-$-I)", "All ",
       Dims({{'L', 1},
             {'M', 1},
             {'T', 1},
             {'D', 1},
             {'A', 1},
             {'C', 1},
             {'N', 1},
             {'$', 1},
             {'I', 1}})},
      {"no formula", "$Plain", "Plain", Dims({})},
      {"leading blanks of the line", "   $Speed (L/T)", "Speed ",
       Dims({{'L', 1}, {'T', -1}})},
  };
  for (const DimensionCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(std::string(c.line) + "\nu 2.5\n");
    // The cases share one table without a reset. That works because a load replaces the units of
    // the load before, so the size stays 1.
    LoadUnitsFile(folder());
    ASSERT_EQ(G().UnitList.size(), 1u);
    EXPECT_EQ(G().UnitList[0].DimName, c.dim_name);
    EXPECT_EQ(DimsText(G().UnitList[0].Dims), DimsText(c.dims));
    EXPECT_EQ(G().UnitList[0].Factor, 2.5L);
  }
}

// Skipped without an error are empty lines, lines of blanks, a note starting with "}" and the
// units below a dimension that has no name. A unit line cannot start with "$", which opens a
// dimension, so the money unit is written "#$" and stored as "$".
TEST_F(UnitsTableTest, UnitLinesSkippedAndAccepted) {
  WriteFile(
      "$Energy (M-L^2/T^2)\n"
      "kJ  1000\n"  // blanks before the factor
      "\n"          // empty
      "      \n"    // blanks only
      "} a note: 1 kJ = 1000 J\n"
      "  Btu 1055.05585262\n"  // leading blanks
      "$(L)\n"
      "ignored 5\n"  // the dimension has no name
      "$Money ($)\n"
      "#$ 2.5\n"
      "cent 1E-2\n"
      "huge INF\n");
  LoadUnitsFile(folder());
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"kJ", "Btu", "$", "cent", "huge"}));
  const auto& list = G().UnitList;
  EXPECT_EQ(list[0].Factor, 1000.0L);
  EXPECT_TRUE(RelativelyNear(list[1].Factor, 1055.05585262L, kReadTolerance));
  EXPECT_EQ(list[2].UCName, "$");
  EXPECT_EQ(list[2].DimName, "Money ");
  EXPECT_EQ(DimsText(list[2].Dims), DimsText(Dims({{'$', 1}})));
  EXPECT_EQ(list[2].Factor, 2.5L);
  EXPECT_TRUE(RelativelyNear(list[3].Factor, 0.01L, kReadTolerance));
  EXPECT_EQ(list[4].Factor, kInfinity);
  // Skipped lines must stay silent: no message box may have been opened for them.
  EXPECT_TRUE(services().boxes.empty());
}

// The bad line stands between two good ones. J, above it, must stay in the table and MJ, below it,
// must not get in, so loading stops at the line and undoes nothing.
TEST_F(UnitsTableTest, BadLineStopsLoadingAndKeepsEarlierUnits) {
  struct BadLineCase {
    const char* name;
    const char* bad_line;
    int error;
    const char* arg1;
    const char* arg2;
  };
  // The name ends at the first blank after the leading ones, and the rest is the factor. A line
  // with no such blank is a format error that reports the trimmed line. With a blank, the rest is
  // tested as a number and reported first, followed by the whole line with its leading blanks: "
  // kJ 1 000x" gives "1 000x" and then the untrimmed line.
  const BadLineCase cases[] = {
      {"no blank after the name", "kJ", kErrUnitsFileFormat, "kJ", ""},
      {"indented, no blank", "   kJ", kErrUnitsFileFormat, "kJ", ""},
      {"factor not a number", "kJ abc", kErrNotANumber, "abc", "kJ abc"},
      {"blank but no factor", "kJ ", kErrNotANumber, "", "kJ "},
      {"slashes and a blank after a dimension line", "// note", kErrNotANumber,
       "note", "// note"},
      {"slashes without a blank", "//note", kErrUnitsFileFormat, "//note", ""},
      {"line as read in the second argument", "  kJ 1 000x", kErrNotANumber,
       "1 000x", "  kJ 1 000x"},
  };
  for (const BadLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own services object, because the box count below must be 1 and boxes of
    // earlier cases would add to it.
    ResetGlobals(std::make_unique<ScriptedServices>());
    // Taken after the reset, since the reset installs new services and an earlier reference would
    // point to the old ones. The cast relies on the type passed in the line above.
    auto& boxes = static_cast<ScriptedServices&>(*G().services).boxes;
    WriteFile(std::string("$Energy (M-L^2/T^2)\nJ 1\n") + c.bad_line +
              "\nMJ 1000000\n");
    LoadUnitsFile(folder());
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
    EXPECT_EQ(Names(), std::vector<std::string>{"J"});
    ASSERT_EQ(boxes.size(), 1u);  // shown at once
    EXPECT_EQ(boxes[0].type, DialogType::Error);
  }
}

// The file's decimal point must be understood under either user setting. With a comma as decimal
// sign the point is the grouping character, and dropping it as such would turn 0.3048 into 3048.
// Grouping still works in the point setting, where "1,000" is 1000.
TEST_F(UnitsTableTest, FactorsFollowTheUserNumberFormat) {
  struct SeparatorCase {
    const char* name;
    char decimal;
    char thousands;
    const char* factor_text;
    Real factor;
  };
  const SeparatorCase cases[] = {
      {"point", '.', ',', "0.3048", kFoot},
      {"point with grouping", '.', ',', "1,000", 1000.0L},
      {"point with exponent", '.', ',', "2.54E-2", 0.0254L},
      {"comma locale reads the file's point", ',', '.', "0.3048", kFoot},
      {"comma locale exponent", ',', '.', "1.602176634E-19", 1.602176634e-19L},
      {"comma locale whole number", ',', '.', "3600", 3600.0L},
  };
  for (const SeparatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().DecimalSeparator = c.decimal;
    G().ThousandSeparator = c.thousands;
    WriteFile(std::string("$Length (L)\nu ") + c.factor_text + "\n");
    LoadUnitsFile(folder());
    EXPECT_EQ(G().ErrorNo, 0);
    ASSERT_EQ(G().UnitList.size(), 1u);
    EXPECT_TRUE(
        RelativelyNear(G().UnitList[0].Factor, c.factor, kReadTolerance));
  }
}

TEST_F(UnitsTableTest, LineEndsAndLongLines) {
  // CR LF, a lone CR and a final line without an end; a line of 300
  // characters is cut to 255, which leaves its factor "12".
  const std::string long_line =
      "long" + std::string(249, ' ') + "12" + std::string(45, '9');
  // The line ends are, in turn, CR LF, a lone CR, CR LF, LF and none. The long line has 4 + 249 +
  // 2 = 255 characters up to and including "12", so the cut falls right before the nines.
  WriteFile("$Length (L)\r\nm 1\rft 0.3048\r\n" + long_line + "\nyd 0.9144");
  LoadUnitsFile(folder());
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"m", "ft", "long", "yd"}));
  EXPECT_EQ(G().UnitList[2].Factor, 12.0L);
}

// The lower-case file name must be found even where the file system tells cases apart.
TEST_F(UnitsTableTest, MissingFileKeepsTheTableAndNameIgnoresCase) {
  WriteFile("$Length (L)\nm 1\nft 0.3048\n", "units.txt");
  LoadUnitsFile(folder());
  ASSERT_EQ(G().UnitList.size(), 2u);
  // A folder without the file is no error and must not empty the table, so both units of the first
  // load are still there.
  TempDir empty;
  LoadUnitsFile(empty.path());
  EXPECT_EQ(G().UnitList.size(), 2u);
  EXPECT_EQ(G().ErrorNo, 0);
  // A second load replaces the table.
  WriteFile("$Time (T)\ns 1\n", "units.txt");
  LoadUnitsFile(folder());
  EXPECT_EQ(Names(), std::vector<std::string>{"s"});
}

// The bytes C2 B5 are the UTF-8 form of the micro sign, which Windows-1252 holds as B5. In the
// literals the escape ends before "m" because m is no hexadecimal digit; a unit name starting with
// a to f would need the string split there.
TEST_F(UnitsTableTest, Utf8FileIsReadAsWindows1252) {
  // "µm" in UTF-8 becomes the single byte 0xB5.
  WriteFile("$Length (L)\n\xC2\xB5m 0.000001\n");
  LoadUnitsFile(folder());
  ASSERT_EQ(G().UnitList.size(), 1u);
  EXPECT_EQ(G().UnitList[0].Name, "\xB5m");
}

// The file is present and well formed, so the empty table can come only from the mode flag.
TEST_F(UnitsTableTest, DistributableProgramDoesNotReadTheFile) {
  WriteFile("$Length (L)\nm 1\n");
  G().DistributableMode = true;
  LoadUnitsFile(folder());
  EXPECT_TRUE(G().UnitList.empty());
}

// The sign of an exponent picks the side of the slash and its rounded size gives the power. Halves
// round to the even number: 2.5 shows 2 and 3.5 shows 4. A power that rounds to 0 or 1 is left out
// but the letter stays, so 0.5 gives "(L)". The letters follow the fixed order of the exponents,
// not the order in which a case lists them.
TEST_F(UnitsTableTest, DimensionText) {
  struct TextCase {
    const char* name;
    UnitDims dims;
    const char* expected;
  };
  const TextCase cases[] = {
      {"energy", Dims({{'L', 2}, {'M', 1}, {'T', -2}}), "(L^2-M/T^2)"},
      {"denominator only", Dims({{'T', -1}}), "(/T)"},
      {"dimensionless", Dims({}), "()"},
      {"half shows the letter", Dims({{'L', 0.5L}}), "(L)"},
      {"negative half", Dims({{'M', -0.5L}}), "(/M)"},
      {"2.5 rounds to even", Dims({{'L', 2.5L}}), "(L^2)"},
      {"3.5 rounds to even", Dims({{'L', 3.5L}}), "(L^4)"},
      {"-2.5 in the denominator", Dims({{'T', -2.5L}}), "(/T^2)"},
      {"letter order", Dims({{'I', 1}, {'$', 2}, {'A', -1}, {'L', 1}}),
       "(L-$^2-I/A)"},
      {"every letter",
       Dims({{'L', 1},
             {'M', 1},
             {'T', 1},
             {'D', 1},
             {'A', 1},
             {'C', 1},
             {'N', 1},
             {'$', 1},
             {'I', 1}}),
       "(L-M-T-D-A-C-N-$-I)"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DimensionText(c.dims), c.expected);
  }
}

// The offsets pin the stored layout, so a change here means blocks written earlier no longer read
// back. After the two count bytes each record has the name as a length byte and 40 characters (0
// to 40), UCName likewise (41 to 81), the factor in 10 bytes at 82, nine exponents of 10 bytes
// from 92, and the dimension name at 92 + 90 = 182.
TEST_F(UnitsTableTest, StoredBlockLayoutAndRoundTrip) {
  AddUnit("psia", 6894.757293168361336722L,
          Dims({{'M', 1}, {'L', -1}, {'T', -2}}), "Pressure ");
  AddUnit("#", 2.5L, Dims({{'$', 1}}), "Money ");
  ByteWriter out;
  WriteStoredUnitList(out);
  const std::vector<std::uint8_t> block = out.Take();
  ASSERT_EQ(block.size(), 2 + 2 * kStoredUnitRecordSize);
  EXPECT_EQ(block[0], 2);  // count, little-endian
  EXPECT_EQ(block[1], 0);
  const std::size_t r0 = 2;
  EXPECT_EQ(block[r0], 4);  // length of "psia"
  EXPECT_EQ(std::string(block.begin() + r0 + 1, block.begin() + r0 + 5),
            "psia");
  EXPECT_EQ(block[r0 + 41], 4);  // UCName
  EXPECT_EQ(std::string(block.begin() + r0 + 42, block.begin() + r0 + 46),
            "PSIA");
  EXPECT_EQ(UnpackExtended(std::span(block).subspan(r0 + 82, 10)),
            6894.757293168361336722L);
  // The exponents are stored in letter order, L first and M second, although the unit was set up
  // with M first.
  EXPECT_EQ(UnpackExtended(std::span(block).subspan(r0 + 92, 10)), -1.0L);
  EXPECT_EQ(UnpackExtended(std::span(block).subspan(r0 + 102, 10)), 1.0L);
  EXPECT_EQ(block[r0 + 182], 9);  // "Pressure "

  // One unit is left in the table before reading, so that the stored ones must land behind it at
  // positions 1 and 2.
  G().UnitList.clear();
  AddUnit("kept", 1.0L, Dims({}));
  ASSERT_TRUE(ReadStoredUnitList(block));  // appends
  ASSERT_EQ(G().UnitList.size(), 3u);
  const UnitDefRec& psia = G().UnitList[1];
  EXPECT_EQ(psia.Name, "psia");
  EXPECT_EQ(psia.UCName, "PSIA");
  EXPECT_EQ(psia.Factor, 6894.757293168361336722L);
  EXPECT_EQ(DimsText(psia.Dims),
            DimsText(Dims({{'M', 1}, {'L', -1}, {'T', -2}})));
  EXPECT_EQ(psia.DimName, "Pressure ");
  EXPECT_EQ(G().UnitList[2].Name, "#");
}

TEST_F(UnitsTableTest, DamagedStoredBlockAddsNothing) {
  AddUnit("m", 1.0L, Dims({{'L', 1}}));
  ByteWriter out;
  WriteStoredUnitList(out);
  std::vector<std::uint8_t> block = out.Take();
  // With the table emptied here, the last check proves that none of the four refused blocks left a
  // unit behind, not even a partial one.
  G().UnitList.clear();

  std::vector<std::uint8_t> short_block(block.begin(), block.end() - 1);
  EXPECT_FALSE(ReadStoredUnitList(short_block));
  std::vector<std::uint8_t> bad_length = block;
  // Byte 2 is the first one after the count, the length byte of the first name.
  bad_length[2] = 41;  // a name longer than its 40 characters
  EXPECT_FALSE(ReadStoredUnitList(bad_length));
  std::vector<std::uint8_t> negative_count = block;
  // The low count byte stays 1, so the count reads as FF01 hexadecimal, which is -255 as a signed
  // 16-bit number.
  negative_count[1] = 0xFF;
  EXPECT_FALSE(ReadStoredUnitList(negative_count));
  EXPECT_FALSE(ReadStoredUnitList({}));
  EXPECT_TRUE(G().UnitList.empty());
}

}  // namespace
}  // namespace kyv

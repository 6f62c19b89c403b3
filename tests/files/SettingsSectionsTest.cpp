// SettingsSectionsTest.cpp - the unit system, stop criteria, variable
// defaults, Min/Max settings and custom colours of a document, read at the
// versions whose rules differ and written back.
#include "files/SettingsSections.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "SectionFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/RecordCodec.h"
#include "platform/Extended80.h"

namespace kyv {
namespace KYV_TEST_UID {

using Bytes = std::vector<std::uint8_t>;

// The 16 entries the colour dialog starts with.
const std::vector<std::string> kDefaultColorLines = {
    "ColorA=000000", "ColorB=FF0000", "ColorC=0000FF", "ColorD=408000",
    "ColorE=800080", "ColorF=004080", "ColorG=00FFFF", "ColorH=00FF00",
    "ColorI=008080", "ColorJ=FFFF80", "ColorK=808080", "ColorL=FF80FF",
    "ColorM=C0C0C0", "ColorN=800000", "ColorO=808040", "ColorP=4080FF"};

// Bytes the list leaves out stay zero. The list must not be longer than the array, since std::copy
// does not check the target's size. The order is that of the stored value, lowest byte first, with
// sign and exponent in the last two.
ExtendedBytes Packed(std::initializer_list<std::uint8_t> bytes) {
  ExtendedBytes out{};
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return out;
}

// The stream is a temporary, so the file is closed and complete when the statement ends. Binary
// mode keeps each line end a single byte on Windows too.
void PutText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

using SettingsSectionsTest = SectionTest;

TEST_F(SettingsSectionsTest, OldUnitRecordsGetKilojoulesAndTheDegreeFactor) {
  struct UnitCase {
    const char* name;
    Real v;
    std::uint8_t trig;
    ExtendedBytes rd_conv;
  };
  // The degree factor as documents store it, and 1 for radians.
  const UnitCase cases[] = {
      {"below 6.418 in degrees", 6.0001L, Degrees,
       Packed({0x28, 0x2C, 0x68, 0x8F, 0x54, 0x35, 0xFA, 0x8E, 0xF9, 0x3F})},
      {"below 6.418 in radians", 5.0001L, Radians,
       Packed({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Values the read must replace: without them, the checks for zeros and kJoule could pass on
    // what was there before.
    SettingsState().UnitInfo.ExtraU.fill(7);
    SettingsState().UnitInfo.EUnits = Joule;
    // Eng, molar, K/R, MPa, the angle unit, then a value nobody reads.
    Bytes bytes = {Eng, Molar, KR, MPa, c.trig};
    // The old record is 5 unit bytes and a 10-byte value. The filler is not zero, so it would show
    // if it reached RDConv or ExtraU.
    bytes.insert(bytes.end(), 10, 0xAA);
    bytes.push_back(0x5C);  // the next section's first byte
    ReadSection(kUnitInfoSection, c.v, bytes);
    const UnitInfoRec& u = SettingsState().UnitInfo;
    EXPECT_EQ(u.Units, Eng);
    EXPECT_EQ(u.Specific, Molar);
    EXPECT_EQ(u.TUnits, KR);
    EXPECT_EQ(u.PUnits, MPa);
    EXPECT_EQ(u.Trig, c.trig);
    EXPECT_EQ(u.EUnits, kJoule);
    EXPECT_EQ(u.ExtraU, (std::array<std::uint8_t, 16>{}));
    // Comparing the packed bytes makes the factor match to its last bit.
    EXPECT_EQ(PackExtended(u.RDConv), c.rd_conv);
    EXPECT_EQ(DocumentState().MainBlock->UnitInfo, u);
    // Getting the marker here proves that the read took exactly 5 + 10 = 15 bytes; one more or
    // less would shift every later section.
    EXPECT_EQ(read_->In.GetU8(), 0x5C);
  }
}

TEST_F(SettingsSectionsTest, UnitRecordOfThirtyTwoBytesKeepsItsEnergyUnit) {
  UnitInfoRec stored;
  stored.Units = SI;
  stored.EUnits = Joule;
  stored.Trig = Degrees;
  // A value in the spare bytes tells this form apart from the old one, whose read clears them.
  stored.ExtraU[3] = 9;
  ByteWriter w;
  WriteUnitInfoRec(w, stored);
  ReadSection(kUnitInfoSection, 9.9441L, w.Take());
  EXPECT_EQ(SettingsState().UnitInfo.EUnits, Joule);
  EXPECT_EQ(SettingsState().UnitInfo.ExtraU[3], 9);
  EXPECT_EQ(SettingsState().UnitInfo.RDConv, kDocumentDegreeFactor);
}

TEST_F(SettingsSectionsTest, DefaultUnitsFollowTheDocumentsUnitSystem) {
  TempDir program;
  // With an empty path the files below would land in the working directory, so the test stops
  // here.
  ASSERT_FALSE(program.path().empty());
  PutText(program.path() / "SI_DefaultUnits.unt", "kPa\nkJ/kg\n");
  // The file is found by the unit system in its name. Both files exist with different units, so a
  // list loaded for the wrong system would show kPa instead of psia.
  PutText(program.path() / "Eng_DefaultUnits.unt", "psia\nBtu/lbm\n");
  struct FollowCase {
    const char* name;
    bool follows;
    bool changed;
    std::vector<std::string> list;
  };
  // The list is reloaded just when it follows the system and is unchanged; either flag alone is
  // enough to keep the user's list.
  const FollowCase cases[] = {
      {"follows and unchanged: reloaded", true, false, {"psia", "Btu/lbm"}},
      {"chosen by the user: kept", false, false, {"mine"}},
      {"changed: kept", true, true, {"mine"}},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsArea& s = SettingsState();
    s.ProgramFolder = program.path();
    // Set again in each round, as the first case leaves the reloaded list behind.
    s.DefaultUnitsList = {"mine"};
    s.DefaultUnitsFollowSystem = c.follows;
    s.DefaultUnitsChanged = c.changed;
    UnitInfoRec english;
    english.Units = Eng;
    ByteWriter w;
    WriteUnitInfoRec(w, english);
    ReadSection(kUnitInfoSection, 9.9441L, w.Take());
    EXPECT_EQ(s.DefaultUnitsList, c.list);
  }
}

TEST_F(SettingsSectionsTest, StopCriteriaRepairsAndTheConditionExponent) {
  struct StopCase {
    const char* name;
    Real v;
    std::int32_t iterations;
    std::int32_t log_max;
    std::int32_t want_iterations;
    std::int32_t want_exponent;  // ConditionNumberMaxExp after the read
  };
  // No case stores 9, so finding it after the read means that the stored exponent was not taken
  // over.
  const std::int32_t kept = 9;  // set before each read
  const StopCase cases[] = {
      {"negative iterations become 1000", 9.9441L, -3, 14, 1000, 14},
      {"positive exponent above 7.474", 8.0001L, 300, 21, 300, 21},
      {"exponent 0 leaves the setting", 8.0001L, 300, 0, 300, kept},
      {"exponent of a 7.4 document ignored", 7.4001L, 300, 21, 300, kept},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsState().FormatInfo.ConditionNumberMaxExp = kept;
    StopCriteriaRec stored;
    stored.ResidTol = 3e-7L;
    stored.Iterations = c.iterations;
    stored.logMaxConditionNumber = c.log_max;
    ByteWriter w;
    // Versions above 9.37 put the record's size in front. In the 7.4001 and 8.0001 cases a prefix
    // would be read as data and shift every field by four bytes.
    if (c.v > 9.37L) w.PutI32(28);
    WriteStopCriteriaRec(w, stored);
    ReadSection(kStopCriteriaSection, c.v, w.Take());
    EXPECT_EQ(SettingsState().StopCriteria.ResidTol, 3e-7L);
    EXPECT_EQ(SettingsState().StopCriteria.Iterations, c.want_iterations);
    EXPECT_EQ(SettingsState().FormatInfo.ConditionNumberMaxExp,
              c.want_exponent);
  }
}

TEST_F(SettingsSectionsTest, OldVariableDefaultsGetAutoStylesAndHugeBounds) {
  // 1E3999 and -1E3999 as documents store them.
  const ExtendedBytes huge =
      Packed({0x4F, 0x70, 0x44, 0x98, 0xE9, 0x68, 0xC8, 0xA7, 0xE3, 0x73});
  // Differs from the upper bound in the last byte alone: 0x73 with the sign bit 0x80 set is 0xF3.
  const ExtendedBytes minus_huge =
      Packed({0x4F, 0x70, 0x44, 0x98, 0xE9, 0x68, 0xC8, 0xA7, 0xE3, 0xF3});
  struct DefaultsCase {
    const char* name;
    Real v;
    bool auto_style;
    bool huge_bounds;
  };
  // Two limits work independently. Version 4.3001 lies below both, so style and bounds are
  // replaced; 4.5001 has passed 4.3231 and keeps its style, but still gets the huge bounds; 5.0001
  // keeps both.
  const DefaultsCase cases[] = {
      {"below 4.3231", 4.3001L, true, true},
      {"below 4.72", 4.5001L, false, true},
      {"from 4.72 on", 5.0001L, false, false},
      {"size-prefixed", 9.9441L, false, false},
  };
  for (const DefaultsCase& c : cases) {
    SCOPED_TRACE(c.name);
    DefaultVarInfoRec stored;
    stored.Guess = 2.5L;
    stored.Lower = -1e99L;
    stored.Upper = 1e99L;
    stored.DisplayF = {DecStyle::FixedDecimal, 2};
    stored.Units = "kPa";
    ByteWriter w;
    // One prefix covers the records of all letters together; the single records carry none.
    if (c.v >= 9.37L) w.PutI32(1664);
    for (int n = 0; n < kLetterCount; ++n) WriteDefaultVarInfoRec(w, stored);
    ReadSection(kDefaultVarArraySection, c.v, w.Take());
    for (const DefaultVarInfoRec& d : SettingsState().DefaultVarInfo) {
      EXPECT_EQ(d.Guess, 2.5L);
      EXPECT_EQ(d.Units, "kPa");
      EXPECT_EQ(d.DisplayF.Style,
                c.auto_style ? DecStyle::Auto : DecStyle::FixedDecimal);
      // The digits survive even where the style is replaced by Auto.
      EXPECT_EQ(d.DisplayF.Digits, 2);
      if (c.huge_bounds) {
        EXPECT_EQ(PackExtended(d.Upper), huge);
        EXPECT_EQ(PackExtended(d.Lower), minus_huge);
      } else {
        EXPECT_EQ(d.Upper, 1e99L);
        EXPECT_EQ(d.Lower, -1e99L);
      }
    }
  }
}

// The setting each damaged record names in its warning.
bool Names(const std::vector<std::string>& notes, std::string_view setting) {
  // Exactly one note is required, so an additional warning fails the check as well. The " ="
  // behind the name keeps a longer setting name with the same beginning from matching.
  return notes.size() == 1 && notes[0].find("setting " + std::string(setting) +
                                            " =") != std::string::npos;
}

TEST_F(SettingsSectionsTest, DamagedSettingsTakeTheDefaultsWithAWarning) {
  SettingsArea& s = SettingsState();
  // Stop criteria whose relative residual 1e-6 became 1e6, and whose
  // condition exponent lies beyond the spin's 35.
  StopCriteriaRec stop;
  stop.ResidTol = 1e6L;
  ByteWriter w;
  w.PutI32(28);
  WriteStopCriteriaRec(w, stop);
  ReadSection(kStopCriteriaSection, 9.9441L, w.Take());
  EXPECT_EQ(s.StopCriteria.ResidTol, s.DefaultStopCriteria.ResidTol);
  // Pins the default itself; the line above only shows that the two fields are equal.
  EXPECT_EQ(s.DefaultStopCriteria.ResidTol, 1e-6L);
  EXPECT_TRUE(Names(read_->Notes.Texts(), "stop criterion Relative Residuals"))
      << ::testing::PrintToString(read_->Notes.Texts());

  // A bad exponent does not fall back to a default as the tolerance does: the setting in force
  // stays, so a known value is put there first.
  s.FormatInfo.ConditionNumberMaxExp = 9;
  // Clears the bad tolerance of the first part, which would add a second note and make Names fail.
  stop = StopCriteriaRec{};
  stop.logMaxConditionNumber = 36;
  w = ByteWriter();
  w.PutI32(28);
  WriteStopCriteriaRec(w, stop);
  ReadSection(kStopCriteriaSection, 9.9441L, w.Take());
  EXPECT_EQ(s.FormatInfo.ConditionNumberMaxExp, 9);
  EXPECT_TRUE(Names(read_->Notes.Texts(), "condition-number warning exponent"));

  // A pressure unit beyond MPa.
  UnitInfoRec units;
  units.Units = Eng;
  units.PUnits = 9;
  w = ByteWriter();
  WriteUnitInfoRec(w, units);
  ReadSection(kUnitInfoSection, 9.9441L, w.Take());
  // Only the damaged field is replaced; the valid unit system beside it is kept.
  EXPECT_EQ(s.UnitInfo.Units, Eng);
  EXPECT_EQ(s.UnitInfo.PUnits, s.DefaultUnitInfo.PUnits);
  // The main block has to receive the repaired units, not the stored 9.
  EXPECT_EQ(DocumentState().MainBlock->UnitInfo.PUnits, kP);
  EXPECT_TRUE(Names(read_->Notes.Texts(), "pressure units"));

  // Variable defaults of letter C with 250 digits, of D with a NUL in the
  // units.
  DefaultVarInfoRec letter = BuiltInDefaultVarInfo();
  letter.DisplayF = {DecStyle::FixedDecimal, 2};
  letter.Units = "kPa";
  w = ByteWriter();
  w.PutI32(1664);
  for (int n = 0; n < kLetterCount; ++n) {
    DefaultVarInfoRec d = letter;
    if (n == 2) d.DisplayF.Digits = 250;
    // The length 4 is needed: built from the literal alone, the string would end at the NUL and
    // hold just "k".
    if (n == 3) d.Units = std::string("k\0Pa", 4);
    WriteDefaultVarInfoRec(w, d);
  }
  ReadSection(kDefaultVarArraySection, 9.9441L, w.Take());
  // The digits fall back to 3 while the fixed-decimal style of the same field stays.
  EXPECT_EQ(s.DefaultVarInfo[2].DisplayF, (DecForm{DecStyle::FixedDecimal, 3}));
  EXPECT_EQ(s.DefaultVarInfo[3].Units, "");
  // The letter behind the two damaged ones is untouched, so the repairs neither spread nor shift
  // the records that follow.
  EXPECT_EQ(s.DefaultVarInfo[4], letter);
  EXPECT_EQ(read_->Notes.Texts(),
            (std::vector<std::string>{
                "The stored setting display digits of the variable defaults "
                "of letter C = 250 is outside its range (0 to 9); the default "
                "3 is used instead.",
                "The units of the variable defaults of letter D stored in the "
                "file hold a control character; they are left empty."}));
}

TEST_F(SettingsSectionsTest, NewDocumentHasTheMinMaxDefaults) {
  const MinMaxSettingsRec& m = DocumentState().MinMaxSettings;
  EXPECT_FALSE(m.Maximise());
  EXPECT_EQ(m.VariableNo(), 0);
  EXPECT_EQ(m.MaxIterations(), 400);
  EXPECT_EQ(m.Tolerance(), 1e-4L);
  EXPECT_EQ(m.IndependentCount(), 0);
  EXPECT_EQ(m.Method(), 2);
  EXPECT_FALSE(m.StopOnError());
  EXPECT_EQ(m.MutationPosition(), 2);
  // This is not the code form of the two sizes below: 32 individuals and 128 generations would be
  // 405, from 2^5 and 8 * 2^4.
  EXPECT_EQ(m.GeneticSizeCode(), 1);
  EXPECT_EQ(m.Individuals(), 32);
  EXPECT_EQ(m.Generations(), 128);
  for (int n = 1; n <= kMinMaxIndependents; ++n) {
    EXPECT_EQ(m.Independent(n), 0);
  }
}

// 40 individuals: 40 -> 20 -> 10 is two halvings, b = 6; 200 generations:
// 8 * 2^5 = 256 is the first at least 200, a = 5; code 506, which stands
// for 2^6 = 64 individuals and 256 generations.
TEST_F(SettingsSectionsTest, CompatibleFormWritesTheGeneticSizeCode) {
  // The reference is used again after ResetDocument, so the test relies on the settings being
  // reset in place.
  MinMaxSettingsRec& m = DocumentState().MinMaxSettings;
  m.SetIndividuals(40);
  // The sign is dropped when the code is formed: -200 gives the same a = 5 as 200.
  m.SetGenerations(-200);  // typed in
  m.SetIndependent(1, 17);
  m.SetIndependent(10, 23);
  m.SetIndependent(11, 29);  // not in the older layout
  const Bytes bytes = WriteSection(kMinMaxSection, /*compatible=*/true);
  // The short form has no size prefix; its last two bytes, 41 and 42, hold the code with the low
  // byte first.
  ASSERT_EQ(bytes.size(), 43u);
  EXPECT_EQ(bytes[41], 0xFA);  // 506 = 0x01FA
  EXPECT_EQ(bytes[42], 0x01);
  // Independents take two bytes each from byte 17 on, so number 10 lies at 17 + 2 * 9 = 35.
  EXPECT_EQ(bytes[17], 17);
  EXPECT_EQ(bytes[35], 23);
  EXPECT_EQ(m.Individuals(), 40);  // the document itself is unchanged

  ResetDocument();
  // Version 9.3691 lies just below 9.37 and so is read as the short form without a prefix.
  ReadSection(kMinMaxSection, 9.3691L, bytes);
  // The trip through the code is lossy: both sizes come back as the powers of two at or above the
  // typed values, 40 as 64 and 200 as 256.
  EXPECT_EQ(m.Individuals(), 64);
  EXPECT_EQ(m.Generations(), 256);
  EXPECT_EQ(m.Independent(1), 17);
  EXPECT_EQ(m.Independent(10), 23);
  EXPECT_EQ(m.Independent(11), 0);
}

TEST_F(SettingsSectionsTest, ShortMinMaxBlockFollowsTheRulesOfItsVersion) {
  struct ShortCase {
    const char* name;
    Real v;
    std::uint8_t position;
    std::uint8_t stop;
    std::int32_t code;
    std::int32_t want_position;
    bool want_stop;
    std::int32_t want_individuals;
    std::int32_t want_generations;
  };
  // The same code 506 runs through four versions: up to 6.7501 it is ignored and the sizes are 32
  // and 128, from 7.0001 on it gives 64 and 256. Position 5 likewise counts only from 7.091 on.
  const ShortCase cases[] = {
      {"before 6.742 stops on error", 6.7001L, 5, 0, 506, 3, true, 32, 128},
      {"before 6.78 the sizes are fixed", 6.7501L, 5, 0, 506, 3, false, 32,
       128},
      {"before 7.091 the position is 3", 7.0001L, 5, 0, 506, 3, false, 64, 256},
      {"from 7.091 the position is kept", 7.1001L, 5, 1, 506, 5, true, 64, 256},
      {"position 0 becomes 3", 8.0001L, 0, 0, 405, 3, false, 32, 128},
      {"position 9 becomes 3", 8.0001L, 9, 0, 405, 3, false, 32, 128},
      // a = 9 is limited to 8, b = 3 to 4.
      {"code out of range is limited", 8.0001L, 4, 0, 903, 4, false, 16, 2048},
  };
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the defaults, so no size or position of the case before can pass for a
    // result.
    ResetDocument();
    MinMaxSettingsRec stored;
    stored.SetMutationPosition(c.position);
    stored.SetStopOnError(c.stop != 0);
    stored.SetGeneticSizeCode(c.code);
    // Written at the place the short layout gives number 3; the read has to move it to where
    // Independent(3) looks.
    stored.SetShortIndependent(3, 41);
    ReadSection(kMinMaxSection, c.v,
                Bytes(stored.Bytes.begin(), stored.Bytes.begin() + 43));
    const MinMaxSettingsRec& m = DocumentState().MinMaxSettings;
    EXPECT_EQ(m.MutationPosition(), c.want_position);
    EXPECT_EQ(m.StopOnError(), c.want_stop);
    EXPECT_EQ(m.Individuals(), c.want_individuals);
    // For the limited code 903, a = 8 gives 8 * 2^8 = 2048 generations and b = 4 gives 2^4 = 16
    // individuals.
    EXPECT_EQ(m.Generations(), c.want_generations);
    EXPECT_EQ(m.Independent(3), 41);
    EXPECT_EQ(m.MaxIterations(), 400);  // the defaults stay behind byte 43
  }
}

TEST_F(SettingsSectionsTest, FullMinMaxBlockComesBackByteForByte) {
  MinMaxSettingsRec& m = DocumentState().MinMaxSettings;
  for (std::size_t i = 0; i < m.Bytes.size(); ++i) {
    // As 7 is odd, any 256 neighbouring bytes all differ, so a byte that is dropped or moved a
    // little shows up.
    m.Bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  // Has to be a copy, because m refers to the document that is reset below.
  const MinMaxSettingsRec written = m;
  const Bytes bytes = WriteSection(kMinMaxSection, /*compatible=*/false);
  // Four bytes of size prefix and the 512 bytes of the block.
  ASSERT_EQ(bytes.size(), 516u);
  EXPECT_EQ(bytes[0], 0x00);  // the size 512 = 0x200
  EXPECT_EQ(bytes[1], 0x02);
  ResetDocument();
  ReadSection(kMinMaxSection, 9.9441L, bytes);
  EXPECT_EQ(m, written);
}

// Builds the section independently of the writer under test: the number of lines, then each line
// with its length in front. That length is one more than the text: ColorA=FFFFFF has 13 characters
// and stores 14. A stored length of 0 therefore cannot come from a valid line.
Bytes ColorSection(const std::vector<std::string>& lines) {
  ByteWriter w;
  w.PutI32(static_cast<std::int32_t>(lines.size()));
  for (const std::string& line : lines) {
    w.PutI32(static_cast<std::int32_t>(line.size() + 1));
    w.PutCounted(line, line.size());
  }
  return w.Take();
}

TEST_F(SettingsSectionsTest, CustomColoursWithMoreThanOneWhiteAreReplaced) {
  struct ColorCase {
    const char* name;
    std::vector<std::string> stored;
    std::vector<std::string> want;
  };
  const std::vector<std::string> one_white = {"ColorA=FFFFFF", "ColorB=123456"};
  const ColorCase cases[] = {
      {"one white entry kept", one_white, one_white},
      {"two white entries give the defaults",
       {"ColorA=FFFFFF", "ColorB=FFFFFF", "ColorC=010203"},
       kDefaultColorLines},
      {"no entries leave the colours", {}, {"ColorA=ABCDEF"}},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A colour found in no stored list and not among the defaults, so that kept, replaced and
    // loaded colours can be told apart.
    WindowLinks().CustomColors = {"ColorA=ABCDEF"};
    ReadSection(kCustomColoursSection, 9.9441L, ColorSection(c.stored));
    EXPECT_EQ(WindowLinks().CustomColors, c.want);
    EXPECT_FALSE(HasError());
  }
}

TEST_F(SettingsSectionsTest, CustomColoursAreWrittenAndReadBack) {
  // A new document already has the 16 dialog colours, before any section is read.
  EXPECT_EQ(WindowLinks().CustomColors, kDefaultColorLines);
  WindowLinks().CustomColors = {"ColorA=102030", "ColorB=FFFFFF", ""};
  const Bytes bytes = WriteSection(kCustomColoursSection, false);
  EXPECT_EQ(bytes, ColorSection({"ColorA=102030", "ColorB=FFFFFF", ""}));
  ResetDocument();
  ReadSection(kCustomColoursSection, 9.9441L, bytes);
  EXPECT_EQ(WindowLinks().CustomColors,
            (std::vector<std::string>{"ColorA=102030", "ColorB=FFFFFF", ""}));
}

// Counts and lengths that reach past the section are damage: error 801,
// never a read past the bytes.
TEST_F(SettingsSectionsTest, DamagedCustomColoursEndInError801) {
  struct DamageCase {
    const char* name;
    std::vector<std::int32_t> numbers;  // Integers of the section
  };
  // The numbers are the line count and then the length of the first line. In {1, 200} the length
  // itself is allowed, but only three bytes follow it.
  const DamageCase cases[] = {
      {"count beyond the bytes", {1000000}},
      {"negative count", {-2}},
      {"entry longer than a string[255]", {1, 300}},
      {"entry beyond the bytes", {1, 200}},
      {"empty entry", {1, 0}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The error state is shared and stays set, so without this the error of one case would satisfy
    // the check of the next.
    ClearError();
    ByteWriter w;
    for (const std::int32_t n : c.numbers) w.PutI32(n);
    w.PutZeros(3);
    ReadSection(kCustomColoursSection, 9.9441L, w.Take());
    EXPECT_EQ(ErrorNumber(), kErrUnexpectedFileRead);
  }
}

}  // namespace
}  // namespace kyv

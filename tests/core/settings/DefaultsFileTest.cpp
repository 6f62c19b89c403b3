// DefaultsFileTest.cpp - the defaults file: its layout, a written file read
// back, the upgrades of older versions, files that cannot be read, the
// settings folder, and the settings of a distributable program.
#include "core/settings/DefaultsFile.h"

#include "SettingsFileFixture.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/RecordCodec.h"
#include "platform/SourceData.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Head 15, stop criteria 28, letters 26 * 64 = 1664, version byte 1 and unit settings 32 add up to
// 1740. Files before version 13 have no unit settings, so the offset does not hold for them.
constexpr std::size_t kFormatAt = 1740;  // preferences in a version-17 file
// 3.14159265359 / 180 = 0.01745329251994444..., the program's factor.
constexpr Real kProgramDegree = 0.0174532925199444444444444L;
// pi / 180 to full precision, which the program does not use.
constexpr Real kTrueDegree = 0.0174532925199432957692369L;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) Append(all, p);
  return all;
}

// Repeats one 64-byte record for the 26 letters, 1664 bytes in all, so a test can expect the same
// values of every letter.
Bytes Letters(Real guess, int style) {
  Bytes all;
  for (int i = 0; i < 26; ++i) {
    Append(all, VarInfoBytes(guess, -50.0L, 50.0L, style, 4, "m"));
  }
  return all;
}

// Eng, Molar, K/R, MPa, radians, J; RDConv 0.75; reserved bytes zero.
Bytes EngUnitBytes() {
  // Six choice bytes, the ten-byte RDConv and 16 reserved bytes make 32. The 0.75 is neither of
  // the two factors the loader works out, so a factor taken from the file would show.
  Bytes b{1, 1, 1, 3, 1, 0};
  Append(b, Ext(0.75L));
  b.resize(32, 0);
  return b;
}

Bytes StoredFormat(const FormatInfoRec& f) {
  ByteWriter w;
  WriteFormatInfoRec(w, f);
  return w.Take();
}

// The built-in preferences as a file stores them, none outside its range.
Bytes BuiltInFormat() {
  FormatInfoRec f;
  SetBuiltInFormatInfo(f);
  return StoredFormat(f);
}

// The parts of a defaults file, in their order.
struct DftParts {
  // Zeros do here, although WriteDefaultsFile puts a copy of the first unit settings bytes in this
  // place. A first byte of 64 makes the loader refuse the file.
  Bytes head = Bytes(15, 0);
  // The 77 iterations differ from the built-in 250. Many tests use this number to tell whether the
  // file was used.
  Bytes stop = StopCriteriaBytes(2e-7L, 1e-10L, 77, 10, 99);
  Bytes letters = Letters(2.5L, 0);
  // A test that changes the version must also supply preferences of the matching size: 254 bytes
  // from version 5 on, 33 for versions 3 and 4, and 17 for version 2.
  int version = 17;
  Bytes unit = EngUnitBytes();      // written from version 13 on
  Bytes format = BuiltInFormat();  // 254, 33 or 17 bytes by version
};

Bytes BuildDft(const DftParts& p) {
  Bytes b = Cat({p.head, p.stop, p.letters});
  b.push_back(static_cast<std::uint8_t>(p.version));
  // Without unit settings the preferences follow the version byte at once and start at 1708
  // instead of 1740.
  if (p.version >= 13) Append(b, p.unit);
  Append(b, p.format);
  return b;
}

// Preferences of a file of `version` with `fields` set, the rest built in.
DftParts WithFormat(
    int version, std::initializer_list<std::pair<std::size_t, Bytes>> fields) {
  // The preferences keep their full 254 bytes whatever the version, so this helper suits version 5
  // and later only.
  DftParts p;
  p.version = version;
  // The offsets count from the start of the preferences, not of the file, which keeps them the
  // same with and without unit settings.
  for (const auto& [offset, bytes] : fields) Put(p.format, offset, bytes);
  return p;
}

// Reads two signed 16-bit numbers stored low byte first. The cast comes after the two bytes are
// joined, so FF FF gives -1 and not 65535.
std::array<int, 2> Pair(const std::array<std::uint8_t, 4>& g) {
  return {static_cast<std::int16_t>(g[0] | g[1] << 8),
          static_cast<std::int16_t>(g[2] | g[3] << 8)};
}

// Plays the part of the window that start-up talks to: it counts the calls and answers password
// questions from a prepared queue. The counts run on over several loads until a test resets them.
class FakeOwner : public StartupOwner {
 public:
  void ResetTextbookMenus(int menu_value) override { textbook = menu_value; }
  bool AskPassword(std::string& entry) override {
    ++asked;
    // A cancel stays at the front of the queue, so later questions are cancelled too. An empty
    // queue also cancels, which ends a retry loop that asks more often than a test planned for.
    if (entries.empty() || !entries.front()) return false;
    entry = *entries.front();
    entries.pop_front();
    return true;
  }
  void CreateScreenFonts() override { ++fonts; }

  std::deque<std::optional<std::string>> entries;  // nullopt = cancel
  int asked = 0;
  int fonts = 0;
  int textbook = 0;
};

class DefaultsFileTest : public SettingsFileTest {
 protected:
  fs::path WriteDft(const Bytes& bytes, const std::string& name = "T.DFT") {
    const fs::path file = work_dir() / name;
    WriteBytes(file, bytes);
    return file;
  }
  // Runs the whole start-up path and not just the file reader, so the upgrades, the current copies
  // and the calls to the owner all take part.
  void Load(const DftParts& parts) {
    LoadStartupSettings(WriteDft(BuildDft(parts)).string(), &owner_);
  }
  // Every default variable record and the preferences are the built-in
  // ones (the Part's values).
  void ExpectBuiltInDefaults() {
    const Globals& g = G();
    for (const DefaultVarInfoRec& d : g.DefaultVarInfoDefault) {
      EXPECT_EQ(d.Guess, 1.0L);
      EXPECT_EQ(d.Lower, -9.99e3998L);
      EXPECT_EQ(d.Upper, 9.99e3998L);
      EXPECT_EQ(d.DisplayF, (DecForm{DecStyle::Auto, 3}));
      EXPECT_EQ(d.Units, "");
    }
    EXPECT_EQ(g.DefaultVarInfo, g.DefaultVarInfoDefault);
    EXPECT_EQ(g.DefaultStopCriteria.Iterations, 250);
    EXPECT_EQ(g.DefaultStopCriteria.ResidTol, 1e-6L);
    EXPECT_EQ(g.DefaultFormatInfo.PlotWidth, 535);
    EXPECT_EQ(g.DefaultFormatInfo.Sounds,
              (std::array<std::int32_t, 5>{9, 4, 11, 12, 3}));
    EXPECT_EQ(g.DefaultUnitInfo.EUnits, kJoule);
    EXPECT_EQ(g.DefaultUnitInfo.RDConv, kProgramDegree);
    // This equality needs FirstSettingsRead to be set. On later reads the current criteria stay as
    // they were.
    EXPECT_EQ(g.StopCriteria, g.DefaultStopCriteria);
  }
  FakeOwner owner_;
};

// ---------------------------------------------------------------------------
// Writing and reading back.

// Default settings unlike the built-in ones in every record.
void SetDistinctDefaults() {
  // Starts from the built-in settings, so the fields not named below still hold usable values.
  SetBuiltInDefaultSettings();
  Globals& g = G();
  // Radians must go with a factor of 1.0. The loader works RDConv out from the angle choice, so
  // another number here would not read back equal.
  g.DefaultUnitInfo = {Eng, Molar, KR, MPa, Radians, Joule, 1.0L, {}};
  g.DefaultUnitInfo.ExtraU[5] = 9;
  g.DefaultStopCriteria = {2e-7L, 3e-10L, 77, 10, 99};
  for (int i = 0; i < 26; ++i) {
    DefaultVarInfoRec& d = g.DefaultVarInfoDefault[i];
    d.Guess = i + 0.5L;
    d.Lower = -i - 2.0L;
    d.Upper = 1000.0L * (i + 1);
    d.DisplayF = {DecStyle::SigFigs, i % 9};
    d.Units = i == 2 ? "kPa" : "";
  }
  FormatInfoRec& f = g.DefaultFormatInfo;
  // The value 3 comes through a load unchanged. With 0 or 2 the current copy would get 4 and no
  // longer equal the default copy in the round trip.
  f.PrintExactly = 3;
  f.HiliteComments = 2;
  f.Reserved148 = 0x11;
  f.Reserved172 = 13;
  f.PlotWidth = 640;
  f.doComplex = true;
  f.Usingj = false;
  f.IntegralCutEveryNSteps = 40;
  f.IntegralMinStep = 0.125L;
  f.TabWidth = {11, 22, 33, 44, 55};
  f.TabWidthUnit = 1;
  f.Sounds = {2, 3, 4, 5, 6};
  f.ExtraE = {1.5L, -2.5L, 0.0L, 7.0L};
}

TEST_F(DefaultsFileTest, Version17WrittenFromTheDefaultsReadsBackEqual) {
  SetDistinctDefaults();
  Globals& g = G();
  // These copies are taken before the write, since the globals are cleared and refilled
  // afterwards.
  const UnitInfoRec unit_info = g.DefaultUnitInfo;
  const StopCriteriaRec stop = g.DefaultStopCriteria;
  const auto letters = g.DefaultVarInfoDefault;
  const FormatInfoRec format = g.DefaultFormatInfo;
  const fs::path file = work_dir() / "OWN.DFT";
  ASSERT_TRUE(WriteDefaultsFile(file.string()));

  // With the defaults cleared, the values compared below have to come from the file and not from
  // what was left in memory.
  g.DefaultUnitInfo = {};
  g.DefaultStopCriteria = {};
  g.DefaultVarInfoDefault = {};
  g.DefaultFormatInfo = {};
  LoadStartupSettings(file.string(), &owner_);

  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(g.DefaultUnitInfo, unit_info);
  EXPECT_EQ(g.DefaultStopCriteria, stop);
  EXPECT_EQ(g.DefaultVarInfoDefault, letters);
  EXPECT_EQ(g.DefaultFormatInfo, format);
  // Current copies follow; a version-17 file needs no upgrade.
  EXPECT_EQ(g.UnitInfo, unit_info);
  EXPECT_EQ(g.StopCriteria, stop);
  EXPECT_EQ(g.DefaultVarInfo, letters);
  EXPECT_EQ(g.FormatInfo, format);
  // The integration steps are a separate record filled from the preferences, so a version-17 file
  // must reach them too.
  EXPECT_EQ(g.IntegrationSteps.IntegralCutEveryNSteps, 40);
  EXPECT_EQ(g.IntegrationSteps.IntegralMinStep, 0.125L);
  EXPECT_EQ(g.MainBlock->UnitInfo, unit_info);
  EXPECT_TRUE(g.MainBlock->doComplex);
  // The character follows Usingj, which SetDistinctDefaults turned off.
  EXPECT_EQ(g.ImagUnitChar, 'i');
  EXPECT_EQ(g.PolarAngleChar, '<');
  EXPECT_EQ(owner_.fonts, 1);
  EXPECT_EQ(owner_.textbook, 12);
}

TEST_F(DefaultsFileTest, WrittenFileHasTheVersion17Layout) {
  SetDistinctDefaults();
  const fs::path file = work_dir() / "OWN.DFT";
  ASSERT_TRUE(WriteDefaultsFile(file.string()));
  const Bytes b = ReadBytes(file);
  // 15 + 28 + 26 * 64 + 1 + 32 + 254 = 1994. The offsets used below follow from these sizes.
  ASSERT_EQ(b.size(), 1994u);
  EXPECT_EQ(b[1707], 17);
  // The head repeats the first 15 bytes of the unit settings at 1708.
  EXPECT_EQ(Slice(b, 0, 15), Slice(b, 1708, 15));
  EXPECT_EQ(Slice(b, 1708, 6), (Bytes{1, 1, 1, 3, 1, 0}));
  // ExtraU comes after the six choice bytes and the ten-byte factor, at 1708 + 16 = 1724. Element
  // 5 was set to 9, so the 9 stands at 1729.
  EXPECT_EQ(Slice(b, 1724, 16), Cat({Bytes(5, 0), Bytes{9}, Bytes(10, 0)}));
  EXPECT_EQ(Slice(b, 15, 28), StopCriteriaBytes(2e-7L, 3e-10L, 77, 10, 99));
  // Letter C: guess 2.5, bounds -4 and 3000, SigFigs 2, "kPa" zero-filled.
  EXPECT_EQ(Slice(b, 43 + 2 * 64, 64),
            VarInfoBytes(2.5L, -4.0L, 3000.0L, 7, 2, "kPa"));
  // PrintExactly is stored as the default copy has it, without the change to 4 that the loader may
  // make in the current copy.
  EXPECT_EQ(b[kFormatAt + 4], 3);       // PrintExactly
  EXPECT_EQ(b[kFormatAt + 1], 2);       // HiliteComments
  EXPECT_EQ(b[kFormatAt + 148], 0x11);  // reserved, as it stands
  EXPECT_EQ(Slice(b, kFormatAt + 33, 2), Le16(640));
  EXPECT_EQ(Slice(b, kFormatAt + 204, 10),
            Cat({Le16(2), Le16(3), Le16(4), Le16(5), Le16(6)}));
}

TEST_F(DefaultsFileTest, AppendFormAddsTheSameBytesToAnOpenFile) {
  SetDistinctDefaults();
  const fs::path file = work_dir() / "OWN.DFT";
  ASSERT_TRUE(WriteDefaultsFile(file.string()));
  ByteWriter open_file;
  // Stands for what an open file already holds. The output must not depend on where it starts, so
  // the four bytes are skipped and the rest compared with the separate file.
  open_file.PutU32(0xDEADBEEF);
  WriteDefaultsFile(open_file);
  const Bytes appended(open_file.bytes().begin() + 4, open_file.bytes().end());
  EXPECT_EQ(appended, ReadBytes(file));
}

// ---------------------------------------------------------------------------
// The shipped file.

const fs::path kShippedFile = fs::path(SourceDataFolder()) / "KYV.DFT";

// Resets the default settings in G() before writing them, so a caller loses any defaults it had
// set.
Bytes BuiltInDefaultsFile() {
  SetBuiltInDefaultSettings();
  ByteWriter w;
  WriteDefaultsFile(w);
  return w.Take();
}

TEST_F(DefaultsFileTest, ShippedFileIsTheBuiltInDefaults) {
  const Bytes shipped = ReadBytes(kShippedFile);
  ASSERT_EQ(shipped.size(), 1994u) << kShippedFile;
  EXPECT_EQ(shipped, BuiltInDefaultsFile())
      << "data/KYV.DFT is out of date; run core_tests with "
         "--gtest_also_run_disabled_tests "
         "--gtest_filter='*DISABLED_RegenerateShippedFile'";
}

// The test above only shows that file and program agree. This one compares with literal bytes, so
// it also fails when both have changed together.
TEST_F(DefaultsFileTest, ShippedFileHoldsThePublishedValues) {
  const Bytes b = ReadBytes(kShippedFile);
  ASSERT_EQ(b.size(), 1994u);
  // 1.0: mantissa 8000000000000000, exponent 3FFF.
  const Bytes one = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  const Bytes no_value = {0x72, 0x50, 0x17, 0x77, 0x18,
                          0x75, 0x9D, 0xA7, 0xE3, 0x73};
  Bytes minus_no_value = no_value;
  // The sign of a ten-byte number is the top bit of its last byte, so setting that bit gives the
  // same number with a minus.
  minus_no_value[9] |= 0x80;
  // Three ten-byte numbers, a style byte, two bytes for the digits and a 31-byte units field
  // (length byte and 30 characters) make 64.
  const Bytes letter =
      Cat({one, minus_no_value, no_value, Bytes{3}, Le16(3), Bytes(31, 0)});
  for (int i = 0; i < 26; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Slice(b, 43 + 64 * i, 64), letter);
  }
  EXPECT_EQ(b[1707], 17);
  // The two ten-byte tolerances come first in the stop criteria, so the iterations start at 15 +
  // 20 = 35.
  EXPECT_EQ(Slice(b, 35, 8), Cat({Le16(250), Le16(12), Le32(3600)}));
  EXPECT_EQ(Slice(b, 1708, 6), (Bytes{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Slice(b, kFormatAt + 184, 8), Cat({Le32(1890), Le32(28760)}));
  EXPECT_EQ(Slice(b, kFormatAt + 204, 10),
            Cat({Le16(9), Le16(4), Le16(11), Le16(12), Le16(3)}));
}

// Writes data/KYV.DFT from the built-in defaults; run by hand after they
// change.
TEST_F(DefaultsFileTest, DISABLED_RegenerateShippedFile) {
  // This writes into the source tree. The DISABLED_ prefix makes GoogleTest pass over it in a
  // normal run.
  WriteBytes(kShippedFile, BuiltInDefaultsFile());
  EXPECT_EQ(ReadBytes(kShippedFile).size(), 1994u);
}

// ---------------------------------------------------------------------------
// Older versions.

TEST_F(DefaultsFileTest, UnitSettingsBeforeVersion13StayAsTheProgramStarts) {
  struct Case {
    const char* name;
    int version;
    UnitInfoRec expected;
  };
  const Case cases[] = {
      {"version 12",
       12,
       {SI, Mass, CF, kP, Degrees, kJoule, kProgramDegree, {}}},
      {"version 13", 13, {Eng, Molar, KR, MPa, Radians, Joule, 1.0L, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared first, so the version 12 row passes only if the loader itself puts the starting unit
    // settings back.
    G().DefaultUnitInfo = {};
    DftParts p = WithFormat(c.version, {});
    p.head = {1, 1, 1, 3, 1, 0};  // an old head saying Eng; never used
    // The assignment above left six bytes. The head must be 15 long again, or the stop criteria
    // would start too early.
    p.head.resize(15, 0);
    Load(p);
    EXPECT_TRUE(BoxTexts().empty());
    // The version 13 row expects a factor of 1.0 although the file stores 0.75, because the factor
    // is worked out again from the angle choice.
    EXPECT_EQ(G().DefaultUnitInfo, c.expected);
    EXPECT_EQ(G().UnitInfo, c.expected);
  }
}

TEST_F(DefaultsFileTest, RadianFactorFollowsTheAngleChoice) {
  struct Case {
    const char* name;
    std::uint8_t trig;
    Real expected;
  };
  const Case cases[] = {{"degrees", 0, kProgramDegree}, {"radians", 1, 1.0L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DftParts p;
    // Byte 4 of the unit settings is the angle choice. The file stores 0.75 as the factor in both
    // rows, and it must not come through in either.
    p.unit[4] = c.trig;
    Load(p);
    EXPECT_EQ(G().DefaultUnitInfo.RDConv, c.expected);
  }
  // The two constants first differ in the fifteenth decimal place. This check makes sure that Real
  // keeps them apart, as the degrees row could not tell which one is used otherwise.
  EXPECT_NE(kProgramDegree, kTrueDegree);
}

TEST_F(DefaultsFileTest, CurrentPreferencesGetTheUpgradesOfTheirVersion) {
  struct Case {
    const char* name;
    int version;
    std::size_t offset;  // of the stored field
    Bytes stored;
    Bytes current;  // the field of the current copy afterwards
  };
  const Bytes sounds = Cat({Le16(7), Le16(6), Le16(5), Le16(4), Le16(3)});
  const Bytes beeps = Cat({Le16(1), Le16(1), Le16(1), Le16(1), Le16(1)});
  // The version upgrades come in pairs, the last version that gets the change and the first that
  // does not, so a limit off by one fails. Auto-save 25 becomes 10 in version 9 and stays 25 in
  // version 10. The PrintExactly rows use version 17, because that change goes by the value and
  // also applies to the newest files.
  const Case cases[] = {
      {"sounds become beeps before 17", 16, 204, sounds, beeps},
      {"sounds of 17 stay", 17, 204, sounds, sounds},
      {"unit check switched on before 11", 10, 152, {0}, {1}},
      {"unit check of 11 stays", 11, 152, {0}, {0}},
      {"auto-save every 10 minutes before 10", 9, 162, Le16(25), Le16(10)},
      {"auto-save of 10 stays", 10, 162, Le16(25), Le16(25)},
      {"width units cleared before 16", 15, 29, {1, 1}, {0, 0}},
      {"width units of 16 stay", 16, 29, {1, 1}, {1, 1}},
      {"print exactly 2 becomes 4", 17, 4, {2}, {4}},
      {"print exactly 0 becomes 4", 17, 4, {0}, {4}},
      {"print exactly 3 stays", 17, 4, {3}, {3}},
      {"key variables marked before 15", 14, 168, Cat({Le16(7), Le16(0)}),
       Cat({Le16(5), Le16(1)})},
      {"key variables of 15 stay", 15, 168, Cat({Le16(7), Le16(0)}),
       Cat({Le16(7), Le16(0)})},
      {"tab stops cleared before 14", 13, 184, Cat({Le32(1234), Le32(5678)}),
       Cat({Le32(0), Le32(0)})},
      {"tab stops of 14 stay", 14, 184, Cat({Le32(1234), Le32(5678)}),
       Cat({Le32(1234), Le32(5678)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An old version brings several upgrades at once. Only the bytes at the offset of the row are
    // compared, so the others do not disturb it.
    Load(WithFormat(c.version, {{c.offset, c.stored}}));
    EXPECT_EQ(Slice(StoredFormat(G().FormatInfo), c.offset, c.current.size()),
              c.current);
  }
}

TEST_F(DefaultsFileTest, WidthUnitsAreClearedInTheDefaultCopyToo) {
  // The default copy is what WriteDefaultsFile stores, so clearing it here means that the zeros
  // also reach a file written later.
  Load(WithFormat(15, {{29, {1, 1}}}));
  EXPECT_EQ(G().DefaultFormatInfo.TabWidthUnit, 0);
  EXPECT_EQ(G().DefaultFormatInfo.PlotWidthUnit, 0);
  // Sounds are upgraded in the current copy only.
  Load(WithFormat(16, {{204, Le16(7)}}));
  EXPECT_EQ(G().DefaultFormatInfo.Sounds[0], 7);
}

TEST_F(DefaultsFileTest, IntegrationStepsComeFromTheFileFromVersion9) {
  struct Case {
    const char* name;
    int version;
    Real var_change_tol;
    Globals::IntegrationStepsRec expected;
    Real expected_tol;
  };
  // The order is step count, minimum, maximum, halve, double and fixed step. The fractions are
  // sums of powers of two, so they compare equal without rounding.
  const Globals::IntegrationStepsRec stored = {60,    0.25L, 0.5L,
                                               0.75L, 1.25L, 0.125L};
  // What a version 8 file gets, whatever its preferences say. The five step sizes equal the
  // built-in ones, but the count is 5 where the built-in preferences have -1.
  const Globals::IntegrationStepsRec fixed = {5,      0.0005L,  0.02L,
                                              0.001L, 0.00001L, -0.004L};
  // Before version 9 the tolerance for variable changes is also held to 1e-9 at most: 1e-8 comes
  // down to it, while 1e-10 is tighter already and stays. Version 9 keeps its 1e-8.
  const Case cases[] = {
      {"version 8, loose tolerance", 8, 1e-8L, fixed, 1e-9L},
      {"version 8, tight tolerance", 8, 1e-10L, fixed, 1e-10L},
      {"version 9", 9, 1e-8L, stored, 1e-8L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DftParts p = WithFormat(c.version, {{84, Ext(0.25L)},
                                        {94, Ext(0.5L)},
                                        {104, Ext(0.75L)},
                                        {114, Ext(1.25L)},
                                        {160, Le16(60)},
                                        {174, Ext(0.125L)}});
    p.stop = StopCriteriaBytes(2e-7L, c.var_change_tol, 77, 10, 99);
    Load(p);
    const auto& s = G().IntegrationSteps;
    EXPECT_EQ(s.IntegralCutEveryNSteps, c.expected.IntegralCutEveryNSteps);
    EXPECT_EQ(s.IntegralMinStep, c.expected.IntegralMinStep);
    EXPECT_EQ(s.IntegralMaxStep, c.expected.IntegralMaxStep);
    EXPECT_EQ(s.IntegralHalve, c.expected.IntegralHalve);
    EXPECT_EQ(s.IntegralDouble, c.expected.IntegralDouble);
    EXPECT_EQ(s.IntegralFixedStep, c.expected.IntegralFixedStep);
    EXPECT_EQ(G().DefaultStopCriteria.VarChangeTol, c.expected_tol);
  }
}

TEST_F(DefaultsFileTest, HighlightNumbersBeforeVersion6BecomeColoursAndStyles) {
  struct Case {
    const char* name;
    int version;
    std::uint8_t hilite_comments;
    std::uint8_t hilite_table;
    std::array<int, 2> comment_color, comment_style, table_color, table_style,
        print_table;
  };
  // For comments, 0 gives zeros in both pairs. In the other version 5 rows the colours are 1 and 2
  // and both styles are one less than the number, so italic, 3, gives 2 and 2. For tables, the
  // first entry of each pair becomes 0 and only the second depends on the number.
  const Case cases[] = {
      {"v5 none", 5, 0, 0, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 2}},
      {"v5 colour", 5, 1, 1, {1, 2}, {0, 0}, {0, 0}, {0, 1}, {0, 2}},
      {"v5 bold", 5, 2, 2, {1, 2}, {1, 1}, {0, 1}, {0, 1}, {0, 2}},
      {"v5 italic", 5, 3, 3, {1, 2}, {2, 2}, {0, 0}, {0, 2}, {0, 2}},
      {"v5 unknown numbers", 5, 4, 4, {1, 2}, {3, 3}, {0, 4}, {0, 4}, {0, 2}},
      {"v6 keeps its own", 6, 0, 0, {1, 2}, {3, 3}, {4, 4}, {4, 4}, {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table number is byte 0 and the comment number byte 1, the reverse of their order in
    // Case. The later offsets hold marks that version 5 must replace. Version 6 keeps them except
    // for the comment colours: 8 and 8 come out as 1 and 2, the built-in pair.
    Load(WithFormat(c.version, {{0, {c.hilite_table, c.hilite_comments}},
                                {124, Cat({Le16(8), Le16(8)})},
                                {128, Cat({Le16(3), Le16(3)})},
                                {136, Cat({Le16(4), Le16(4)})},
                                {140, Cat({Le16(4), Le16(4)})},
                                {154, Cat({Le16(5), Le16(5)})}}));
    const FormatInfoRec& f = G().FormatInfo;
    EXPECT_EQ(Pair(f.CommentColorNo), c.comment_color);
    EXPECT_EQ(Pair(f.CommentStyleNo), c.comment_style);
    EXPECT_EQ(Pair(f.HiliteTableColorNo), c.table_color);
    EXPECT_EQ(Pair(f.HiliteTableStyleNo), c.table_style);
    EXPECT_EQ(Pair(f.PrintHiliteTable), c.print_table);
  }
}

TEST_F(DefaultsFileTest, Versions3And4HoldTheFirst33BytesOfThePreferences) {
  struct Case {
    const char* name;
    int version;
    DecStyle style;  // of the letters, stored as FloatDecimal
  };
  // Both files store style 0 for every letter. Version 3 turns it into Auto, while version 4 takes
  // it as it stands.
  const Case cases[] = {{"version 3", 3, DecStyle::Auto},
                        {"version 4", 4, DecStyle::FloatDecimal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This field lies at offset 84, past the stored 33 bytes, and has no old-format default. The
    // value set here must therefore survive the load.
    G().DefaultFormatInfo.IntegralMinStep = 0.125L;  // beyond byte 33
    // The sounds lie past byte 33 as well but do have an old-format default, so these sevens must
    // turn into ones.
    G().DefaultFormatInfo.Sounds = {7, 7, 7, 7, 7};
    DftParts p;
    p.version = c.version;
    p.format = Bytes(33, 0);
    // Bytes 0 and 4 are HiliteTable and PrintExactly. Of the words put in next, NFileList at 31 is
    // the last and ends exactly at byte 33.
    Put(p.format, 0, {1, 0, 0, 0, 3});
    Put(p.format, 8, Le16(3));
    Put(p.format, 31, Le16(6));
    Load(p);
    const FormatInfoRec& f = G().DefaultFormatInfo;
    EXPECT_EQ(f.HiliteTable, 1);
    EXPECT_EQ(f.PrintExactly, 3);
    EXPECT_EQ(f.PFontNo, 3);
    EXPECT_EQ(f.NFileList, 6);
    EXPECT_EQ(f.IntegralMinStep, 0.125L);
    // The old-format defaults.
    EXPECT_EQ(f.PlotWidth, 300);
    EXPECT_EQ(f.PlotHeight, 200);
    EXPECT_EQ(Bytes(f.AxisSizeNo.begin(), f.AxisSizeNo.end()),
              (Bytes{15, 0, 15, 0, 15, 0, 15, 0}));
    EXPECT_EQ(f.GridLineNo, -1);
    EXPECT_EQ(f.ConditionNumberMaxExp, 7);
    EXPECT_FALSE(f.Usingj);
    EXPECT_FALSE(f.PrintColor);
    EXPECT_EQ(f.doBitmapPlotCopy, 2);
    EXPECT_EQ(f.Sounds, (std::array<std::int32_t, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(f.IntegralFixedStep, 0.0L);
    EXPECT_EQ(G().ImagUnitChar, 'i');
    for (const DefaultVarInfoRec& d : G().DefaultVarInfoDefault) {
      EXPECT_EQ(d.DisplayF.Style, c.style);
    }
  }
}

TEST_F(DefaultsFileTest, FirstFormatIsConvertedFieldByField) {
  struct Case {
    const char* name;
    int stored_size;
    int size;
  };
  // A size above 2000 loses 2000, one above 1000 loses 1000, and 1000 itself stays. So 2000 gives
  // 1000 and 2503 gives 503. The rows at 1000, 1001 and 2000 sit on the limits.
  const Case cases[] = {{"plain size", 7, 7},
                        {"1000 stays", 1000, 1000},
                        {"1001 loses 1000", 1001, 1},
                        {"2000 loses 1000", 2000, 1000},
                        {"2503 loses 2000", 2503, 503}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This is a reference, so the lines below change the shared settings themselves. They set
    // fields that have no value of their own in the first format, and the load must bring each
    // back to false or 0.
    FormatInfoRec& before = G().DefaultFormatInfo;
    before.WordWrap = before.RichardsonExtrap = true;
    before.SFontNo = 5;
    before.NFileList = 9;
    DftParts p;
    p.version = 2;
    // Seven single bytes from HiliteComments to HideSolution, three words and four more bytes make
    // the 17 of this format. HiliteTable is not among them, as it comes from the version byte in
    // front.
    p.format = Cat({Bytes{2, 1, 1, 2, 1, 1, 1}, Le16(3), Le16(c.stored_size),
                    Le16(2), Bytes{1, 9, 1, 9}});
    Load(p);
    const FormatInfoRec& f = G().DefaultFormatInfo;
    EXPECT_EQ(f.HiliteTable, 2);  // the version byte
    EXPECT_EQ(f.HiliteComments, 2);
    EXPECT_EQ(f.BoldFunctions, 1);
    EXPECT_TRUE(f.SameCase);
    EXPECT_EQ(f.PrintExactly, 2);
    EXPECT_TRUE(f.AllowEqual);
    EXPECT_EQ(f.BoldKeywords, 1);
    EXPECT_TRUE(f.HideSolution);
    EXPECT_EQ(f.PFontNo, 3);
    EXPECT_EQ(f.PFontSizeNo, c.size);
    EXPECT_EQ(f.LineSpaceInd, 2);
    EXPECT_TRUE(f.UseArrayWindow);
    EXPECT_TRUE(f.ShowSum);
    EXPECT_FALSE(f.RichardsonExtrap);
    EXPECT_TRUE(f.ShowLocal && f.ShowSubscripts && f.ShowWarnings &&
                f.ShowLineBreaks && f.PrintIndentEquations && f.DoAutoSetUnits);
    EXPECT_FALSE(f.WordWrap || f.DoThousandsSeparator);
    EXPECT_EQ(f.SFontNo, 0);
    EXPECT_EQ(f.NFileList, 0);
    EXPECT_EQ(f.PlotWidth, 300);
    // The default copy keeps the stored 2, checked above. Only the current copy turns it into 4.
    EXPECT_EQ(G().FormatInfo.PrintExactly, 4);
  }
}

// ---------------------------------------------------------------------------
// Files that cannot be used.

TEST_F(DefaultsFileTest, MissingFileIsReportedAndTheBuiltInDefaultsUsed) {
  const fs::path file = work_dir() / "NONE.DFT";
  LoadStartupSettings(file.string(), &owner_);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "The defaults file " + file.string() +
                " could not be read.  The built-in defaults are used.");
  EXPECT_EQ(services().boxes[0].type, DialogType::Error);
  ExpectBuiltInDefaults();
  // Start-up runs on after the failure, so the screen fonts are still created.
  EXPECT_EQ(owner_.fonts, 1);
}

TEST_F(DefaultsFileTest, DamagedFileChangesNoSettingOfItsOwn) {
  struct Case {
    const char* name;
    std::size_t keep;                 // bytes kept of a good file
    // Zero means no change. The one offset used, 43 + 5 * 64 + 33, is the length byte in letter
    // F's record, after three ten-byte numbers, the style byte and the two digit bytes.
    std::size_t units_length_at = 0;  // a units length byte made 31
  };
  // The cuts fall in one part after another: 14 is inside the 15-byte head, 30 in the stop
  // criteria, 500 in the letters, 1720 in the unit settings and 1900 in the preferences. 1707 ends
  // just before the version byte.
  const Case cases[] = {
      {"empty", 0},
      {"head cut", 14},
      {"stop criteria cut", 30},
      {"letters cut", 500},
      {"no version byte", 1707},
      {"unit settings cut", 1720},
      {"preferences cut", 1900},
      {"units longer than 30", 1994, 43 + 5 * 64 + 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes add up over the rows, so they are emptied to let each row count its own.
    services().boxes.clear();
    Bytes bytes = BuildDft(DftParts{});
    if (c.units_length_at != 0) bytes[c.units_length_at] = 31;
    bytes.resize(c.keep);
    const fs::path file = WriteDft(bytes);
    LoadStartupSettings(file.string(), &owner_);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "The defaults file " + file.string() +
                  " could not be read.  The built-in defaults are used.");
    // Even with the cut at 1900, where the stop criteria and letters are whole, none of their
    // values may remain: 250 iterations are expected, not the 77 of the file.
    ExpectBuiltInDefaults();
  }
}

TEST_F(DefaultsFileTest, FileOfThe64BitBuildIsRefusedAndStartUpGoesOn) {
  DftParts p;
  // The rest of the file is good, so this byte alone causes the refusal. It has a message of its
  // own, and the one about an unreadable file must not follow.
  p.head[0] = 64;
  Load(p);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"This KYV.dft file can only be read by "
                                     "the 64-bit version of KYV."});
  ExpectBuiltInDefaults();
}

// ---------------------------------------------------------------------------
// Folders.

TEST_F(DefaultsFileTest, SettingsFolderCopyIsReadBeforeTheProgramFolders) {
  struct Case {
    const char* name;
    bool config_copy;
    int iterations;
  };
  const Case cases[] = {{"copy in the settings folder", true, 66},
                        {"program folder only", false, 88}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the copy of the first row, which the second row would otherwise find.
    fs::remove_all(config_dir());
    DftParts p;
    p.stop = StopCriteriaBytes(2e-7L, 1e-10L, 88, 10, 99);
    WriteBytes(program_dir() / "KYV.DFT", BuildDft(p));
    if (c.config_copy) {
      fs::create_directories(config_dir());
      p.stop = StopCriteriaBytes(2e-7L, 1e-10L, 66, 10, 99);
      // The name is in lower case here and in capitals in the program folder, so the search has to
      // find the file whatever its case.
      WriteBytes(config_dir() / "kyv.dft", BuildDft(p));
    }
    // With an empty name the loader looks for the file itself, in the settings folder first and
    // then in the program folder.
    LoadStartupSettings("", &owner_);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(G().DefaultStopCriteria.Iterations, c.iterations);
  }
}

TEST_F(DefaultsFileTest, DefaultNameWritesIntoTheSettingsFolder) {
  SetBuiltInDefaultSettings();
  ASSERT_TRUE(WriteDefaultsFile(""));
  EXPECT_TRUE(fs::exists(config_dir() / "KYV.DFT"));
  EXPECT_FALSE(fs::exists(program_dir() / "KYV.DFT"));

  // The empty name now leads here instead of to the settings folder.
  G().WorkingFolder = work_dir();  // a folder of the user's own
  ASSERT_TRUE(WriteDefaultsFile(""));
  EXPECT_EQ(ReadBytes(work_dir() / "KYV.DFT"), BuiltInDefaultsFile());
}

TEST_F(DefaultsFileTest, ProgramFolderWritableWhenItsDefaultsFileIs) {
  LoadStartupSettings("", &owner_);
  // The folder is judged by its KYV.DFT, so it counts as not writable while there is none,
  // although the test can write into it. Each load works the flag out again.
  EXPECT_FALSE(G().ProgramFolderWritable);
  WriteBytes(program_dir() / "KYV.DFT", BuildDft(DftParts{}));
  LoadStartupSettings("", &owner_);
  EXPECT_TRUE(G().ProgramFolderWritable);
}

TEST_F(DefaultsFileTest, LaterReadsLeaveTheCurrentSettingsAlone) {
  Globals& g = G();
  // The test clears the flag itself because loading does not: the tests that load several files in
  // a row rely on the current copies following each time.
  g.FirstSettingsRead = false;
  g.StopCriteria.Iterations = 5;
  Load(DftParts{});
  EXPECT_EQ(g.DefaultStopCriteria.Iterations, 77);
  EXPECT_EQ(g.StopCriteria.Iterations, 5);
  // Screen fonts belong to the first read, so a later one must not ask for them again.
  EXPECT_EQ(owner_.fonts, 0);
}

TEST_F(DefaultsFileTest, UserNameFitsItsField) {
  Load(DftParts{});
  // The test does not set the name, so it can check only the length.
  EXPECT_LE(G().NetworkUserName.size(), 128u);
}

// ---------------------------------------------------------------------------
// Distributable programs.

Bytes Complemented(const std::string& s) {
  Bytes b;
  // A password byte is stored as 255 minus its value: "p" is 112 and becomes 143.
  for (const char c : s) b.push_back(255 - static_cast<std::uint8_t>(c));
  return b;
}

struct Distributable {
  Bytes settings = BuildDft(DftParts{});  // 77 iterations
  std::string password;
  // A count of lines, the length of the text in bytes and the text. The two lines with their CR LF
  // ends take 7 + 8 = 15 bytes.
  Bytes list = Cat({Le32(2), Le32(15), Text("first\r\nsecond\r\n")});
  // Left empty, BuildDistributable fills in the real position. A test sets it to send the loader
  // somewhere else, and list_pos works the same way.
  std::optional<std::int32_t> settings_pos;  // else where they are
  std::optional<std::int32_t> list_pos;
};

// Builds a program file as 100 filler bytes, the settings, the text list, a block of 163790 bytes
// and a four-byte marker. The marker comes last, so the block can be found by counting back from
// the end, and the block says where the other two parts are.
Bytes BuildDistributable(const Distributable& d) {
  Bytes file = Text(std::string(100, 'P'));
  const auto settings_pos = static_cast<std::int32_t>(file.size());
  Append(file, d.settings);
  const auto list_pos = static_cast<std::int32_t>(file.size());
  Append(file, d.list);
  Bytes block(163790, 0);
  // Positions count from the start of the file: 100 for the settings and, with settings of 1994
  // bytes, 2094 for the list.
  Put(block, 1035, Le32(d.settings_pos.value_or(settings_pos)));
  // A length byte and then the complemented characters. Length 0 means that there is no password,
  // and nobody is asked for one.
  Bytes password{static_cast<std::uint8_t>(d.password.size())};
  Append(password, Complemented(d.password));
  Put(block, 1041, password);
  Put(block, 160182, Le32(d.list_pos.value_or(list_pos)));
  // A mark deep inside the block, which shows later that the whole block reached DistributableData
  // in its right place.
  block[100000] = 0x5A;
  Append(file, block);
  Append(file, Le32(123456789));
  return file;
}

class DistributableTest : public DefaultsFileTest {
 protected:
  void Start(const Distributable& d) {
    WriteBytes(G().ProgramFile, BuildDistributable(d));
    LoadStartupSettings("", &owner_);
  }
  std::string ReadErrorText() {
    return "IO error 100 encountered while trying to read file " +
           G().ProgramFile.string() + ".";
  }
};

TEST_F(DistributableTest, SettingsAndTextListComeFromTheProgramFile) {
  // A defaults file beside the program with 88 iterations. Finding 77 afterwards shows that the
  // settings inside the program file win.
  DftParts beside;
  beside.stop = StopCriteriaBytes(2e-7L, 1e-10L, 88, 10, 99);
  WriteBytes(program_dir() / "KYV.DFT", BuildDft(beside));
  Start(Distributable{});
  const Globals& g = G();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(g.DistributableMode);
  EXPECT_FALSE(g.SkipAppendedDocument);
  EXPECT_EQ(g.DefaultStopCriteria.Iterations, 77);
  EXPECT_EQ(g.AppendedTextList, (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(g.DistributableData.size(), 163790u);
  EXPECT_EQ(g.DistributableData[100000], 0x5A);
  EXPECT_EQ(owner_.asked, 0);
}

TEST_F(DistributableTest, PasswordIsAskedForUntilGivenOrRefused) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::string>> entries;
    std::deque<int> answers;  // to "reenter?"
    bool skipped;
    std::size_t boxes;
  };
  // Case and spaces count: "secret" lacks both the capital and the space, "Secret" only the space.
  // After a wrong entry Yes leads to another question and No gives up, while a cancel gives up
  // without a box.
  const Case cases[] = {
      {"right at once", {"Se cret"}, {}, false, 0},
      {"wrong, Yes, right", {"secret", "Se cret"}, {kResultYes}, false, 1},
      {"wrong, No", {"Secret"}, {kResultNo}, true, 1},
      {"cancelled", {std::nullopt}, {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    services().answers = c.answers;
    // Replaces what the row before may have left, since a cancelled entry stays in the queue.
    owner_.entries.assign(c.entries.begin(), c.entries.end());
    Distributable d;
    d.password = "Se cret";
    Start(d);
    EXPECT_EQ(G().SkipAppendedDocument, c.skipped);
    ASSERT_EQ(services().boxes.size(), c.boxes);
    for (const auto& box : services().boxes) {
      EXPECT_EQ(box.text,
                "The password is not correct.  Do you wish to reenter it?");
      EXPECT_EQ(box.buttons, kButtonYes | kButtonNo);
    }
    // Refusing the password shuts only the appended document. The settings are used all the same.
    EXPECT_EQ(G().DefaultStopCriteria.Iterations, 77);
  }
}

TEST_F(DistributableTest, PasswordWithoutAWindowToAskLeavesTheDocumentShut) {
  Distributable d;
  d.password = "pw";
  WriteBytes(G().ProgramFile, BuildDistributable(d));
  // Without an owner nobody can be asked, which counts as a refusal and not as a right password.
  LoadStartupSettings("", nullptr);
  EXPECT_TRUE(G().SkipAppendedDocument);
  EXPECT_EQ(G().DefaultStopCriteria.Iterations, 77);
}

TEST_F(DistributableTest, DamagedTextListKeepsTheDocumentShut) {
  struct Case {
    const char* name;
    Bytes list;
  };
  // The file is about 166000 bytes long, so both positive lengths run past its end. Adding the
  // largest one to a position would overflow a signed 32-bit number, so the row also tries a limit
  // check that works by adding.
  const Case cases[] = {
      {"length beyond the file", Cat({Le32(1), Le32(1000000)})},
      {"negative length", Cat({Le32(1), Le32(-5)})},
      {"largest length", Cat({Le32(1), Le32(0x7FFFFFFF)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    owner_.asked = 0;
    Distributable d;
    d.list = c.list;
    // A password is set although nobody may be asked: the list fails first, and with the document
    // shut the question has no use.
    d.password = "pw";
    Start(d);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ReadErrorText()});
    EXPECT_TRUE(G().SkipAppendedDocument);
    EXPECT_TRUE(G().AppendedTextList.empty());
    EXPECT_EQ(owner_.asked, 0);
    EXPECT_EQ(G().DefaultStopCriteria.Iterations, 77);
  }
}

TEST_F(DistributableTest, EmptyOrUnplacedTextListIsNoError) {
  struct Case {
    const char* name;
    Bytes list;
    std::optional<std::int32_t> list_pos;
  };
  // In the first row the length 99 does not matter because the count is 0, and in the second the
  // count 3 does not because the length is 0. A negative position means that there is no list to
  // look for.
  const Case cases[] = {
      {"count 0", Cat({Le32(0), Le32(99)}), std::nullopt},
      {"length 0", Cat({Le32(3), Le32(0)}), std::nullopt},
      {"position before the file", {}, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Distributable d;
    d.list = c.list;
    d.list_pos = c.list_pos;
    Start(d);
    EXPECT_TRUE(BoxTexts().empty());
    // A list that is simply not there leaves the document open, unlike a damaged one.
    EXPECT_FALSE(G().SkipAppendedDocument);
    EXPECT_TRUE(G().AppendedTextList.empty());
  }
}

TEST_F(DistributableTest, SettingsOutsideTheFileGiveTheBuiltInDefaults) {
  Distributable d;
  // Far past the end of the file, yet still within the signed 32-bit field that holds the
  // position.
  d.settings_pos = 1 << 30;
  Start(d);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "The defaults file " + G().ProgramFile.string() +
                            " could not be read.  The built-in defaults are "
                            "used."});
  // The marker and the block were found, so the program still counts as distributable. Only its
  // settings are replaced.
  EXPECT_TRUE(G().DistributableMode);
  ExpectBuiltInDefaults();
}

TEST_F(DistributableTest, MarkerWithoutItsBlockIsReported) {
  // Eight bytes in all. The last four hold the right marker, but the block of 163790 bytes cannot
  // lie in front of it.
  WriteBytes(G().ProgramFile, Cat({Text("tiny"), Le32(123456789)}));
  LoadStartupSettings("", &owner_);
  // Only the first box, about the program file, is compared below. The length is an ASSERT because
  // that comparison reads element 0.
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[0], ReadErrorText());
  EXPECT_TRUE(G().SkipAppendedDocument);
  ExpectBuiltInDefaults();
}

TEST_F(DistributableTest, UnreadableProgramFileFallsBackToTheDefaultsFile) {
  // No such file is created, so opening it fails with 2, the system's number for a missing file.
  // Start-up then goes on with the KYV.DFT written below.
  G().ProgramFile = program_dir() / "gone";
  WriteBytes(program_dir() / "KYV.DFT", BuildDft(DftParts{}));
  LoadStartupSettings("", &owner_);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Error 2 while reading " +
                                     (program_dir() / "gone").string()});
  EXPECT_FALSE(G().DistributableMode);
  EXPECT_EQ(G().DefaultStopCriteria.Iterations, 77);
}

}  // namespace
}  // namespace kyv

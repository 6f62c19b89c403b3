// UncertaintySectionTest.cpp - the uncertainty set-up section with the
// INTEGRAL automatic-step settings it carries.
#include "files/UncertaintySection.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/settings/DefaultsFile.h"
#include "platform/Extended80.h"

namespace kyv {
namespace KYV_TEST_UID {

// The three document versions lie between the format changes tested below: 8.5 is before 8.767,
// 9.5 is between 8.767 and 9.7, and 9.944 is after both.
constexpr Real kV9_944 = 9.9441L;
constexpr Real kV8_5 = 8.5001L;
constexpr Real kV9_5 = 9.5001L;

// A stored per-variable record of the compatible form.
struct StoredUncertainty {
  // Bytes() writes the fields in this order. `pos` and `mark` are held as 32-bit numbers here but
  // go out as 16-bit ones.
  std::int32_t var_no;
  Real uncertainty;
  std::int32_t pos;
  std::int32_t mark;
  bool relative;
  bool showed;
};

// The section in its documented order; array entries by index.
struct StoredSetup {
  // The highest index of the arrays, not their length: a top of 200 means 201 entries, 0 to 200.
  std::int32_t top = 200;
  std::int32_t n_calculated = 0;
  std::int32_t n_measured = 0;
  // These lists are sparse: a test names just the slots it cares about, and Bytes() fills the rest
  // with a fallback value.
  std::vector<std::pair<std::size_t, std::int32_t>> measured;
  std::vector<std::pair<std::size_t, std::int32_t>> uncertainty_vars;
  std::vector<std::pair<std::size_t, std::int32_t>> calculated;
  std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
  // This block has 31 entries whatever the top is; slots 26 to 30 hold the step settings.
  std::array<Real, 31> values{};
  std::vector<StoredUncertainty> records;

  template <class T>
  static T At(const std::vector<std::pair<std::size_t, T>>& entries,
              std::size_t i, T fallback) {
    // The first match wins, so an entry appended later for an index already listed has no effect.
    for (const auto& [index, value] : entries) {
      if (index == i) return value;
    }
    return fallback;
  }

  std::vector<std::uint8_t> Bytes() const {
    // A negative top would become a huge unsigned loop bound. It counts as 0 here, while the raw
    // value still goes into the header, so a damaged top such as -1 can be built.
    const auto n = static_cast<std::size_t>(top < 0 ? 0 : top);
    ByteWriter w;
    w.PutI32(top);
    w.PutU8(0);
    w.PutU8(0);
    for (const std::int32_t c : {n_calculated, n_measured, 0, 0}) w.PutI32(c);
    // The measured numbers are 32-bit with -1 in unlisted slots; the two arrays after the values
    // are 16-bit with 0 there. Mixing up the widths would shift everything that follows.
    for (std::size_t i = 0; i <= n; ++i) w.PutI32(At(measured, i, -1));
    for (const Real v : values) w.PutExtended(v);
    for (std::size_t i = 0; i <= n; ++i) w.PutI16(At(uncertainty_vars, i, 0));
    for (std::size_t i = 0; i <= n; ++i) w.PutI16(At(calculated, i, 0));
    for (std::size_t i = 0; i <= n; ++i) {
      w.PutU8(At(bytes, i, std::uint8_t{0}));
    }
    // The record count is written even when there are no records, and a 32-bit zero closes the
    // section after them.
    w.PutI32(static_cast<std::int32_t>(records.size()));
    for (const StoredUncertainty& r : records) {
      w.PutI32(r.var_no);
      w.PutExtended(r.uncertainty);
      w.PutI16(r.pos);
      w.PutI16(r.mark);
      w.PutBool(r.relative);
      w.PutBool(r.showed);
    }
    w.PutI32(0);
    return w.Take();
  }
};

class UncertaintySectionTest : public CoreTest {
 protected:
  // The base set-up runs first. With three variables added, numbers 1 to 3 are valid, and the
  // tests use 4 and 9 as numbers that name no variable.
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInDefaultSettings();
    for (const char* name : {"A", "B", "C"}) AddVariable(name);
  }

  VariableRec& Var(std::int32_t n) {
    // Variable numbers start at 1 and the array at 0. The number is not range-checked here.
    return *DocumentState().MainBlock->Variable[n - 1];
  }
  UncertaintySetupRec& UcSetup() { return DocumentState().UncertaintySetup; }
  FormatInfoRec& Format() { return SettingsState().FormatInfo; }

  // Loads the bytes into the shared document and settings state and returns false if an error is
  // set. It does not clear an earlier error, so a test that reads again after a failure must call
  // ClearError() first.
  bool Read(const std::vector<std::uint8_t>& bytes, Real v = kV9_944) {
    DocumentReadContext context{ByteReader(bytes)};
    context.V = v;
    ReadUncertaintySetup(context);
    end_ = context.In.remaining();
    notes_ = context.Notes.Texts();
    return !HasError();
  }

  std::vector<std::uint8_t> Write(bool compatible) {
    DocumentWriteContext context;
    context.Compatible = compatible;
    WriteUncertaintySetup(context);
    EXPECT_FALSE(context.Failed);
    return context.Out.Take();
  }

  void ExpectUncertaintyReadError() {
    EXPECT_TRUE(IsError(kErrUncertaintyRead));
    EXPECT_EQ(ErrorState().ErrorText,
              "Error encountered in reading uncertainty analysis.");
  }

  // The number of bytes left unread by the last Read(), not an offset; 0 means the section was
  // consumed to its end.
  std::size_t end_ = 0;
  std::vector<std::string> notes_;  // warnings of the last read
};

// Automatic-step settings of "$INTEGRALAUTOSTEP FIXED=250, MAX=50,
// MIN=2000, REDUCE=1E-3, INCREASE=1E-5, VARY=5, RICHARDSON=ON".
StoredSetup WithStepSettings(StoredSetup s) {
  // The step counts are stored as reciprocals: 50 gives 0.02 and 2000 gives 0.0005. The fixed step
  // is stored negative, -1/250 = -0.004, and the tests expect that sign to survive reading.
  s.values[26] = -1.0L / 250.0L;
  s.values[27] = 1.0L / 50.0L;
  s.values[28] = 1.0L / 2000.0L;
  s.values[29] = 1e-3L;
  s.values[30] = 1e-5L;
  // Array slot 30 exists at either top, 30 or 200, so the count and the Richardson flag keep their
  // place in both layouts.
  s.calculated.push_back({30, 5});
  s.bytes.push_back({30, 1});
  return s;
}

TEST_F(UncertaintySectionTest, ReadsBothArrayTops) {
  for (const std::int32_t top : {30, 200}) {
    SCOPED_TRACE(top);
    StoredSetup s;
    s.top = top;
    s.n_calculated = 1;
    s.n_measured = 2;
    // The entry at index `top` shows that the last slot is read too; a loop ending one short would
    // miss it and leave bytes over.
    s.measured = {{1, 3}, {2, 1}, {static_cast<std::size_t>(top), 2}};
    s.uncertainty_vars = {{2, 2}};
    s.calculated = {{1, 2}};
    ASSERT_TRUE(Read(WithStepSettings(s).Bytes()));
    EXPECT_EQ(end_, 0u);
    EXPECT_EQ(UcSetup().NMeasured, 2);
    EXPECT_EQ(UcSetup().MeasuredVarNo[1], 3);
    EXPECT_EQ(UcSetup().MeasuredVarNo[2], 1);
    EXPECT_EQ(UcSetup().MeasuredVarNo[static_cast<std::size_t>(top)], 2);
    EXPECT_EQ(UcSetup().UncertaintyVarNo[2], 2);
    EXPECT_EQ(UcSetup().CalculatedVarNo[1], 2);
    EXPECT_EQ(Format().IntegralFixedStep, -1.0L / 250.0L);
    EXPECT_EQ(Format().IntegralMaxStep, 1.0L / 50.0L);
    EXPECT_EQ(Format().IntegralMinStep, 1.0L / 2000.0L);
    EXPECT_EQ(Format().IntegralHalve, 1e-3L);
    EXPECT_EQ(Format().IntegralDouble, 1e-5L);
    EXPECT_EQ(Format().IntegralCutEveryNSteps, 5);
    EXPECT_TRUE(Format().RichardsonExtrap);
  }
}

TEST_F(UncertaintySectionTest, TopOutsideItsRangeIsError636) {
  // 29 and 201 are one step beyond the two tops accepted above; -1 checks a negative one.
  for (const std::int32_t top : {29, 201, -1}) {
    SCOPED_TRACE(top);
    ClearError();
    StoredSetup s;
    s.top = top;
    EXPECT_FALSE(Read(s.Bytes()));
    ExpectUncertaintyReadError();
  }
}

// Before 8.767 the arrays always ended at 30, whatever the stored top.
TEST_F(UncertaintySectionTest, OlderDocumentsHaveTop30) {
  StoredSetup s;
  s.top = 30;
  s.n_measured = 1;
  s.measured = {{1, 2}};
  auto bytes = s.Bytes();
  // The low byte comes first, so the header now says 200 while the arrays still end at 30. A
  // reader that believed it would take 201 entries per array and run out of step with the data.
  bytes[0] = 200;  // the stored top is not looked at
  ASSERT_TRUE(Read(bytes, kV8_5));
  EXPECT_EQ(end_, 0u);
  EXPECT_EQ(UcSetup().MeasuredVarNo[1], 2);
}

TEST_F(UncertaintySectionTest, RecordOutsideTheMainBlockIsError636) {
  StoredSetup s;
  // The second record names variable 4 of three. Records are applied one at a time and not rolled
  // back, so the first one's value stays.
  s.records = {{1, 0.5L, 1, 0, true, false}, {4, 0.5L, 1, 0, false, false}};
  EXPECT_FALSE(Read(s.Bytes()));
  ExpectUncertaintyReadError();
  EXPECT_EQ(Var(1).Uncertainty, 0.5L);  // read before the bad record
}

TEST_F(UncertaintySectionTest, CompatibleSaveShortensOnlySmallSetups) {
  struct TopCase {
    const char* name;
    bool compatible;
    std::int32_t measured;
    std::int32_t top;
  };
  const TopCase cases[] = {
      {"full save", false, 2, 200},
      {"compatible, 30 measured", true, 30, 30},
      {"compatible, 31 measured", true, 31, 200},
  };
  for (const TopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The measured count alone decides between the cases here: index 30 is the last slot of the
    // short form, so 30 variables fit and 31 need the long one.
    UcSetup().NMeasured = c.measured;
    const auto bytes = Write(c.compatible);
    ByteReader r(bytes);
    EXPECT_EQ(r.GetI32(), c.top);
    ASSERT_TRUE(Read(bytes));
    EXPECT_EQ(end_, 0u);
  }
}

TEST_F(UncertaintySectionTest, CompatibleSaveCarriesVariableUncertainties) {
  // Variable 2 keeps no uncertainty, so two records are expected, for 1 and 3. Variable 3 gets one
  // although its position is 0.
  Var(1).Uncertainty = 0.5L;
  Var(1).UncertaintyPos = 1;
  Var(1).RelativeUC = true;
  Var(3).Uncertainty = 2.0L;
  Var(3).UncertaintyPos = 0;
  Var(3).UCXTra = 1;
  Var(3).showedWarning = true;
  const auto full = Write(/*compatible=*/false);
  const auto compatible = Write(/*compatible=*/true);
  // The records follow the arrays of top 30: 4 + 2 + 16 + 31 * 4 + 310 +
  // 2 * 31 * 2 + 31 bytes.
  constexpr std::size_t kRecords = 4 + 2 + 16 + 124 + 310 + 124 + 31;
  // Skips 611 bytes to reach the record count.
  ByteReader r{std::span<const std::uint8_t>(compatible).subspan(kRecords)};
  ASSERT_EQ(r.GetI32(), 2);
  const StoredUncertainty expected[] = {{1, 0.5L, 1, 0, true, false},
                                        {3, 2.0L, 0, 1, false, true}};
  for (const StoredUncertainty& e : expected) {
    SCOPED_TRACE(e.var_no);
    EXPECT_EQ(r.GetI32(), e.var_no);
    EXPECT_EQ(r.GetExtended(), e.uncertainty);
    EXPECT_EQ(r.GetI16(), e.pos);
    EXPECT_EQ(r.GetI16(), e.mark);
    EXPECT_EQ(r.GetBool(), e.relative);
    EXPECT_EQ(r.GetBool(), e.showed);
  }
  EXPECT_EQ(r.GetI32(), 0);
  EXPECT_EQ(r.remaining(), 0u);
  // The full save has no records even though two variables carry uncertainties: its last 8 bytes
  // are a zero count and the closing zero, 2149 bytes in all.
  EXPECT_EQ(full.size(), 4 + 2 + 16 + 201 * 4 + 310 + 201 * 4 + 201 + 4 + 4u);

  // Clears the variables so that the values checked next can come from the bytes alone.
  for (std::int32_t n = 1; n <= 3; ++n) Var(n) = VariableRec{};
  ASSERT_TRUE(Read(compatible));
  EXPECT_EQ(Var(1).Uncertainty, 0.5L);
  EXPECT_TRUE(Var(1).RelativeUC);
  EXPECT_EQ(Var(3).UncertaintyPos, 0);
  EXPECT_EQ(Var(3).UCXTra, 0);  // the dialog's mark is not kept
  EXPECT_TRUE(Var(3).showedWarning);
}

TEST_F(UncertaintySectionTest, RepairsStepTolerances) {
  struct RepairCase {
    const char* name;
    Real reduce;
    Real increase;
    Real read_reduce;
    Real read_increase;
  };
  // A reduce value of 1e-25 counts as unset and becomes 0.001. An increase value of 0.01 above a
  // reduce value of 0.002 would make the two thresholds overlap, so it is read as 0.002 / 100 =
  // 0.00002.
  const RepairCase cases[] = {
      {"unset reduce", 1e-25L, 1e-7L, 0.001L, 1e-7L},
      {"unset increase", 0.002L, 0.0L, 0.002L, 1e-5L},
      {"increase above reduce", 0.002L, 0.01L, 0.002L, 0.002L / 100.0L},
      {"both fine", 0.004L, 0.0001L, 0.004L, 0.0001L},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoredSetup s;
    s.values[29] = c.reduce;
    s.values[30] = c.increase;
    ASSERT_TRUE(Read(s.Bytes()));
    EXPECT_EQ(Format().IntegralHalve, c.read_reduce);
    EXPECT_EQ(Format().IntegralDouble, c.read_increase);
  }
}

TEST_F(UncertaintySectionTest, DamagedStepSettingsTakeTheDefaults) {
  // The largest step 0.02 with one byte of its exponent damaged: 0.02 *
  // 2^-49, about 3.6e-17: 3e16 steps to cross the interval.
  ExtendedBytes damaged = PackExtended(0.02L);
  // Guards the byte order the next line relies on: if the low exponent byte moved, the patch would
  // damage something else.
  ASSERT_EQ(damaged[8], 0xF9);  // exponent 0x3FF9: 0.02 = 1.28 * 2^-6
  damaged[8] = 0xC8;
  struct DamageCase {
    const char* name;
    std::size_t slot;
    Real stored;
    // A member pointer lets one loop compare the field just read with the same field of the
    // defaults.
    Real FormatInfoRec::*field;
    const char* setting;
  };
  const DamageCase cases[] = {
      {"largest step, one byte damaged", 27, UnpackExtended(damaged),
       &FormatInfoRec::IntegralMaxStep, "largest integration step"},
      {"smallest step 0", 28, 0.0L, &FormatInfoRec::IntegralMinStep,
       "smallest integration step"},
      {"fixed step of two intervals", 26, 2.0L,
       &FormatInfoRec::IntegralFixedStep, "fixed integration step"},
      {"negative reduce threshold", 29, -0.002L, &FormatInfoRec::IntegralHalve,
       "relative error that reduces the integration step"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from sound settings so that one slot is bad per case; the single warning expected
    // below then shows that the other settings were accepted.
    StoredSetup s = WithStepSettings({});
    s.values[c.slot] = c.stored;
    ASSERT_TRUE(Read(s.Bytes()));
    EXPECT_EQ(Format().*c.field, SettingsState().DefaultFormatInfo.*c.field);
    ASSERT_EQ(notes_.size(), 1u);
    EXPECT_NE(notes_[0].find(c.setting), std::string::npos) << notes_[0];
  }
  // The loop compares with whatever the defaults hold, so this pins the actual value once.
  EXPECT_EQ(SettingsState().DefaultFormatInfo.IntegralMaxStep, 0.02L);
}

// The "VARY" count shares its slot with the 30th calculated variable.
TEST_F(UncertaintySectionTest, ThirtiethCalculatedVariableWinsTheVarySlot) {
  struct VaryCase {
    const char* name;
    std::int32_t calculated;
    std::int32_t slot_30;
    std::int32_t vary_read;
  };
  const VaryCase cases[] = {
      {"29 calculated: count stored", 29, 7, 7},
      {"30 calculated: variable kept", 30, 3, 11},
  };
  for (const VaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the previous case read, since Read() fills the same set-up record that Write()
    // saves.
    UcSetup() = UncertaintySetupRec{};
    UcSetup().NCalculated = c.calculated;
    UcSetup().CalculatedVarNo[30] = 3;
    Format().IntegralCutEveryNSteps = 7;
    const auto bytes = Write(/*compatible=*/false);
    // Differs from the saved 7, so the result tells the cases apart: with 29 calculated variables
    // the stored 7 is read back, with 30 the slot holds variable 3 and the 11 stays.
    Format().IntegralCutEveryNSteps = 11;
    ASSERT_TRUE(Read(bytes));
    // With 29 calculated variables the slot reads back as 7: the count replaced the 3 in the file,
    // and the reader keeps the raw number in the array as well.
    EXPECT_EQ(UcSetup().CalculatedVarNo[30], c.slot_30);
    EXPECT_EQ(Format().IntegralCutEveryNSteps, c.vary_read);
  }
}

TEST_F(UncertaintySectionTest, WrittenStepSettingsReadBack) {
  // The values are consistent with each other, smallest below fixed below largest and increase
  // below reduce, so that no repair changes them on reading.
  Format().IntegralFixedStep = 0.01L;
  Format().IntegralMaxStep = 0.05L;
  Format().IntegralMinStep = 0.001L;
  Format().IntegralHalve = 0.003L;
  Format().IntegralDouble = 0.00002L;
  Format().RichardsonExtrap = true;
  const auto bytes = Write(false);
  Format() = FormatInfoRec{};
  ASSERT_TRUE(Read(bytes));
  EXPECT_EQ(Format().IntegralFixedStep, 0.01L);
  EXPECT_EQ(Format().IntegralMaxStep, 0.05L);
  EXPECT_EQ(Format().IntegralMinStep, 0.001L);
  EXPECT_EQ(Format().IntegralHalve, 0.003L);
  EXPECT_EQ(Format().IntegralDouble, 0.00002L);
  EXPECT_TRUE(Format().RichardsonExtrap);
}

// Before 9.7 a measured variable's uncertainty variable lived in the
// set-up only.
TEST_F(UncertaintySectionTest, OlderSetupsLinkUncertaintyVariables) {
  StoredSetup s;
  s.n_measured = 2;
  s.measured = {{1, 1}, {2, 2}};
  s.uncertainty_vars = {{1, 3}, {2, 9}};  // 9 names no variable
  ASSERT_TRUE(Read(s.Bytes(), kV9_5));
  EXPECT_EQ(Var(1).UncertaintyUVarNo, 3);
  EXPECT_EQ(Var(2).UncertaintyUVarNo, 0);
  // The same bytes are read again as a 9.944 document. The link must stay 0, which shows that the
  // set-up's array is used for it just in older versions.
  Var(1).UncertaintyUVarNo = 0;
  ASSERT_TRUE(Read(s.Bytes(), kV9_944));
  EXPECT_EQ(Var(1).UncertaintyUVarNo, 0);
}

}  // namespace
}  // namespace kyv

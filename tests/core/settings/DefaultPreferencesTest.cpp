// DefaultPreferencesTest.cpp - the built-in preferences, stop criteria and
// unit settings, checked in the stored layout of the records.
#include "core/settings/DefaultPreferences.h"

#include "CoreFixture.h"
#include "SettingsFileFixture.h"
#include "core/model/Globals.h"
#include "core/settings/RecordCodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// One run of stored bytes: where it starts in the record and what it must hold. A run may cover
// several neighbouring fields, as its name then shows.
struct FieldAt {
  const char* name;
  std::size_t offset;
  Bytes bytes;
};

// Encodes the record with WriteFormatInfoRec, so the tests compare stored bytes and not the layout
// in memory, where padding could differ.
Bytes Stored(const FormatInfoRec& f) {
  ByteWriter w;
  WriteFormatInfoRec(w, f);
  return w.Take();
}

// A record whose every byte is 0x7F, so no field passes by being zero.
FormatInfoRec Scrambled() {
  const Bytes junk(kFormatInfoRecBytes, 0x7F);
  ByteReader r(junk);
  FormatInfoRec f;
  // EXPECT and not ASSERT, because the ASSERT macros of GoogleTest only compile in functions that
  // return void.
  EXPECT_TRUE(ReadFormatInfoRec(r, f));
  return f;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) Append(all, p);
  return all;
}

class DefaultPreferencesTest : public CoreTest {};

// The rows give byte offsets within the record and follow one another: IntegralMinStep takes the
// ten bytes from 84, so IntegralMaxStep starts at 94. Bytes 1, 148 and 172 to 173 are left out.
// They are HiliteComments and the two reserved fields, which SetDefaultPreferences does not
// change, as the next test checks.
TEST_F(DefaultPreferencesTest, StoredPreferencesHoldTheBuiltInValues) {
  G().DefaultFormatInfo = Scrambled();
  SetDefaultPreferences();
  const Bytes stored = Stored(G().DefaultFormatInfo);
  const Bytes zero8(8, 0);
  // Offsets and values as the stored image of the record lays them out.
  const std::vector<FieldAt> fields = {
      {"HiliteTable", 0, {1}},
      {"BoldFunctions .. HideSolution", 2, {0, 0, 4, 1, 0, 1}},
      {"PFontNo", 8, Le16(1)},
      {"PFontSizeNo", 10, Le16(2)},
      {"LineSpaceInd", 12, Le16(0)},
      {"UseArrayWindow .. DoThousandsSeparator",
       14,
       {1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0}},
      {"SFontNo", 25, Le16(0)},
      {"SFontSizeNo", 27, Le16(0)},
      {"TabWidthUnit, PlotWidthUnit", 29, {0, 0}},
      {"NFileList", 31, Le16(8)},
      {"PlotWidth", 33, Le16(535)},
      {"PlotHeight", 35, Le16(356)},
      {"PlotLeft", 37, Le16(120)},
      {"PlotTop", 39, Le16(50)},
      {"AxisColorNo", 41, zero8},
      {"AxisStyleNo", 49, zero8},
      {"AxisFontNo", 57, zero8},
      {"AxisSizeNo", 65, {18, 0, 18, 0, 18, 0, 18, 0}},
      {"BorderColorNo", 73, Le16(0)},
      {"BorderPenThick", 75, {0}},
      {"GridLineNo", 76, {0xFF, 0xFF}},
      {"GridLineColorNo", 78, Le16(9)},
      {"MajorTickSize", 80, Le16(5)},
      {"MinorTickSize", 82, Le16(3)},
      {"IntegralMinStep", 84, Ext(0.0005L)},
      {"IntegralMaxStep", 94, Ext(0.02L)},
      {"IntegralHalve", 104, Ext(0.001L)},
      {"IntegralDouble", 114, Ext(0.00001L)},
      {"CommentColorNo", 124, {1, 0, 2, 0}},
      {"CommentStyleNo", 128, {0, 0, 0, 0}},
      {"PrintCommentStyleNo", 132, {2, 0, 1, 0}},
      {"HiliteTableColorNo", 136, {0, 0, 1, 0}},
      {"HiliteTableStyleNo", 140, {0, 0, 0, 0}},
      {"PrintColor .. Usingj", 144, {1, 0, 0, 1}},
      {"CopyPlotInColor .. DontEnhanceConvergence", 149, {1, 2, 0, 1, 0}},
      {"PrintHiliteTable", 154, {0, 0, 2, 0}},
      {"PlotCopyRes", 158, Le16(0)},
      {"IntegralCutEveryNSteps", 160, Le16(-1)},
      {"AutoSaveMinutes", 162, Le16(0)},
      {"ExtraIF", 164, Le16(0)},
      {"ConditionNumberMaxExp", 166, Le16(12)},
      {"KeyVarColorNo", 168, Le16(5)},
      {"KeyVarStyleNo", 170, Le16(1)},
      {"IntegralFixedStep", 174, Ext(-0.004L)},
      {"TabWidth", 184,
       Cat({Le32(1890), Le32(28760), Le32(0), Le32(0), Le32(0)})},
      {"Sounds", 204, Cat({Le16(9), Le16(4), Le16(11), Le16(12), Le16(3)})},
      {"ExtraE", 214, Cat({Ext(0.0L), Ext(0.0L), Ext(0.0L), Ext(0.0L)})},
  };
  // The last row, ExtraE, starts at 214 and holds four ten-byte numbers, so the record ends at 214
  // + 40 = 254. This is an ASSERT because the slices below need the full length.
  ASSERT_EQ(stored.size(), 254u);
  for (const FieldAt& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Slice(stored, f.offset, f.bytes.size()), f.bytes);
  }
}

TEST_F(DefaultPreferencesTest, CurrentEqualsDefaultAndKeepsUnchangedFields) {
  Globals& g = G();
  g.DefaultFormatInfo = Scrambled();
  // These three marks differ from the 0x7F filling. They show that the call sets fields one by one
  // and does not replace the record as a whole.
  g.DefaultFormatInfo.HiliteComments = 3;
  g.DefaultFormatInfo.Reserved148 = 0xA5;
  g.DefaultFormatInfo.Reserved172 = 777;
  // Makes the two records differ beforehand, so their equality at the end has to come from the
  // call.
  g.FormatInfo.PlotWidth = 1;
  SetDefaultPreferences();
  EXPECT_EQ(Stored(g.FormatInfo), Stored(g.DefaultFormatInfo));
  EXPECT_EQ(g.DefaultFormatInfo.HiliteComments, 3);
  EXPECT_EQ(g.DefaultFormatInfo.Reserved148, 0xA5);
  EXPECT_EQ(g.DefaultFormatInfo.Reserved172, 777);
}

TEST_F(DefaultPreferencesTest, StopCriteriaAndUnitsInBothCopies) {
  Globals& g = G();
  // Each number differs from its built-in value, so a field that the call passed over would show.
  // The unit choices below are picked in the same way.
  g.DefaultStopCriteria = {0.5L, 0.25L, 7, 3, 9};
  g.StopCriteria = g.DefaultStopCriteria;
  g.DefaultUnitInfo = {Eng, Molar, KR, MPa, Radians, Joule, 2.5L, {}};
  // Marks an element of ExtraU, which has to come through the call unchanged, like RDConv.
  g.DefaultUnitInfo.ExtraU[3] = 7;
  g.UnitInfo = g.DefaultUnitInfo;
  SetDefaultPreferences();

  // Both copies are checked against the same literals. Comparing them only with each other would
  // also pass if neither had been set.
  for (const StopCriteriaRec* s : {&g.DefaultStopCriteria, &g.StopCriteria}) {
    EXPECT_EQ(s->ResidTol, 1e-6L);
    EXPECT_EQ(s->VarChangeTol, 1e-9L);
    EXPECT_EQ(s->Iterations, 250);
    EXPECT_EQ(s->logMaxConditionNumber, 12);
    EXPECT_EQ(s->Time, 3600);
  }
  for (const UnitInfoRec* u : {&g.DefaultUnitInfo, &g.UnitInfo}) {
    EXPECT_EQ(u->Units, SI);
    EXPECT_EQ(u->Specific, Mass);
    EXPECT_EQ(u->TUnits, CF);
    EXPECT_EQ(u->PUnits, kP);
    EXPECT_EQ(u->Trig, Degrees);
    EXPECT_EQ(u->EUnits, kJoule);
    // Not set here: the radian factor follows the angle choice elsewhere.
    EXPECT_EQ(u->RDConv, 2.5L);
    EXPECT_EQ(u->ExtraU[3], 7);
  }
}

TEST(SetInt16Group, StoresLittleEndianWords) {
  std::array<std::uint8_t, 8> group{9, 9, 9, 9, 9, 9, 9, 9};
  // 258 is 0x0102 and is stored low byte first as 2, 1; -2 is 0xFFFE and becomes FE, FF. Two words
  // fill four bytes, and the rest of the group keeps its 9s.
  SetInt16Group(group, {258, -2});
  EXPECT_EQ(Bytes(group.begin(), group.end()),
            (Bytes{2, 1, 0xFE, 0xFF, 9, 9, 9, 9}));
}

}  // namespace
}  // namespace kyv

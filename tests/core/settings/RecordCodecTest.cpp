// RecordCodecTest.cpp - stored layout of the shared records: sizes, field
// offsets, sentinel bytes and round trips.
#include "core/settings/RecordCodec.h"

#include "platform/CompilerQuirks.h"
#include "platform/Extended80.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

using Bytes = std::vector<std::uint8_t>;

// The cast to an unsigned type wraps negatives modulo 65536, so the sentinel-like default -32766
// becomes 0x8002 and is expected as the bytes 02 80. A value outside 16 bits would lose its high
// part here without any warning.
Bytes Le16(int v) {
  const auto u = static_cast<std::uint16_t>(v);
  return {static_cast<std::uint8_t>(u & 0xFF),
          static_cast<std::uint8_t>(u >> 8)};
}

// Works on the unsigned image of the value, so the shifts are well defined for negatives: -5 gives
// FB FF FF FF, and 70000 (0x11170) gives 70 11 01 00.
Bytes Le32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u >> 16),
          static_cast<std::uint8_t>(u >> 24)};
}

// Builds a length byte followed by the characters: "kPa" becomes 3, 'k', 'P', 'a'. The rest of the
// fixed-width field is not included, so a comparison with this result says nothing about the
// padding after the text. The length must fit in one byte.
Bytes Counted(const std::string& s) {
  Bytes b(s.begin(), s.end());
  b.insert(b.begin(), static_cast<std::uint8_t>(s.size()));
  return b;
}

// The sentinel byte strings as published for the stored format.
const Bytes kNoValueBytes = {0x72, 0x50, 0x17, 0x77, 0x18,
                             0x75, 0x9D, 0xA7, 0xE3, 0x73};
const Bytes kNotSetBytes = {0xC7, 0x79, 0x07, 0xEA, 0xE3,
                            0x1B, 0x3C, 0xA4, 0x12, 0xB3};
// 2.5 = 1.01b * 2^1: mantissa A000000000000000, exponent 0x4000.
const Bytes kTwoAndHalfBytes = {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40};

// One expected slice of a stored record. The number of bytes listed sets how much is compared, so
// an entry may cover part of a field or several neighbouring fields.
struct FieldAt {
  const char* name;
  std::size_t offset;
  Bytes bytes;
};

// Compares only the listed slices; bytes between them go unchecked. A mismatch is reported and the
// next field is still compared.
void ExpectFields(const Bytes& stored, const std::vector<FieldAt>& fields) {
  for (const FieldAt& f : fields) {
    SCOPED_TRACE(f.name);
    // Guards the iterator arithmetic below. On failure ASSERT leaves this helper, skipping the
    // remaining fields, while the calling test carries on.
    ASSERT_LE(f.offset + f.bytes.size(), stored.size());
    const Bytes got(stored.begin() + f.offset,
                    stored.begin() + f.offset + f.bytes.size());
    EXPECT_EQ(got, f.bytes);
  }
}

// Shared by the offset, round-trip and damage tests, so a changed value here must also be changed
// in the expected offsets table. Fields left alone keep their defaults, and the table relies on
// some of those, such as Show being 1 and Uncertainty holding the no-value sentinel.
VariableRec SampleVariable() {
  VariableRec v;
  v.Name = "Tank_1";
  v.UCName = "TANK_1";
  // 2.5 is exact in binary, so its ten stored bytes can be compared without rounding.
  v.Value = 2.5L;
  v.InUse = 7;
  v.DisplayF = {DecStyle::EngDecimal, 3};
  v.Units = "kPa";
  v.GuessVarNo = 11;
  v.ArrayNo = -32766;
  v.isStringVar = true;
  v.SolnRect = {1, 2, 3, 4};
  v.UncertaintyPos = -32760;
  v.EType = RealImagType::imagPart;
  v.AltUnits = "bar";
  // Too large for 16 bits, so storing this field in two bytes would show up in the offsets test.
  v.ModBlockNo = 70000;
  v.VariableRecInteger[0] = -5;
  v.ShowAltUnits[3] = true;
  v.MMChecked = true;
  return v;
}

TEST(RecordCodec, StoredSizes) {
  struct SizeCase {
    const char* name;
    std::size_t stored;
    std::size_t expected;
  };
  // Runs one writer on a fresh buffer and returns the byte count. The records passed in are
  // default ones; text fields have a fixed width, so the length of their text does not alter the
  // size.
  auto size_of = [](auto write) {
    ByteWriter w;
    write(w);
    return w.size();
  };
  const SizeCase cases[] = {
      {"VariableRec", size_of([](ByteWriter& w) { WriteVariableRec(w, {}); }),
       338},
      {"ParRec", size_of([](ByteWriter& w) { WriteParRec(w, {}); }), 296},
      {"StopCriteriaRec",
       size_of([](ByteWriter& w) { WriteStopCriteriaRec(w, {}); }), 28},
      {"UnitInfoRec", size_of([](ByteWriter& w) { WriteUnitInfoRec(w, {}); }),
       32},
      {"FormatInfoRec",
       size_of([](ByteWriter& w) { WriteFormatInfoRec(w, {}); }), 254},
      {"DefaultVarInfoRec",
       size_of([](ByteWriter& w) { WriteDefaultVarInfoRec(w, {}); }), 64},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.stored, c.expected);
  }
}

// Offsets follow from the widths of the preceding fields. Name takes 31 bytes, a length byte plus
// room for 30 characters, so Value starts at 31. DisplayF is three bytes: style code 5, digit
// count 3 and a zero. The SolnRect entry stops after the low byte of its fourth 32-bit number. The
// last extended value starts at 328 and takes ten bytes, which ends the record at 338.
TEST(RecordCodec, VariableRecFieldOffsets) {
  ByteWriter w;
  WriteVariableRec(w, SampleVariable());
  ExpectFields(w.bytes(),
               {
                   {"Name", 0, Counted("Tank_1")},
                   {"Value", 31, kTwoAndHalfBytes},
                   {"InUse", 72, Le16(7)},
                   {"DisplayF", 74, {5, 3, 0}},
                   {"Units", 77, Counted("kPa")},
                   {"GuessVarNo", 108, Le16(11)},
                   {"ArrayNo", 116, Le16(-32766)},
                   {"Show", 120, Le16(1)},
                   {"UCName", 122, Counted("TANK_1")},
                   {"isStringVar", 157, {1}},
                   {"SolnRect", 161, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}},
                   {"Uncertainty", 177, kNoValueBytes},
                   {"UncertaintyPos", 189, Le16(-32760)},
                   {"EType", 193, {1}},
                   {"HoldValue", 196, kNoValueBytes},
                   {"AltUnits", 217, Counted("bar")},
                   {"ModBlockNo", 248, Le32(70000)},
                   {"VariableRecInteger", 264, Le32(-5)},
                   {"ShowAltUnits[3]", 291, {1}},
                   {"MMChecked", 292, {1}},
                   {"VariableRecExtended", 298, kNotSetBytes},
                   {"VariableRecExtended[3]", 328, kNotSetBytes},
               });
}

// Name and UCName fill 31 bytes each, which puts Value at 62. Value, ArrayNo, ValueInt and next
// are never assigned here, so their entries pin the defaults: the not-set sentinel, -32766 twice
// and 0. ParVarNo and inFuncNo are stored in four bytes, whereas ArrayNo takes two.
TEST(RecordCodec, ParRecFieldOffsets) {
  ParRec p;
  p.Name = "T$";
  p.UCName = "T$";
  KYV_GCC12_STRING_WARNINGS_OFF
  p.Units = "C";
  p.DisplayF = {DecStyle::StrVar, 4};
  p.ParVarNo = -12;
  p.inFuncNo = 3;
  p.SetUnits = true;
  p.AltUnits = "F";
  KYV_GCC12_STRING_WARNINGS_ON
  p.isInteger = true;
  // Sets the element at index 9 so that the stride is tested too: with one byte per flag, offset
  // 255 means the array begins at 246 and ends right where ParRecExtraExt starts.
  p.ParRecExtraBool[9] = true;
  ByteWriter w;
  WriteParRec(w, p);
  ExpectFields(w.bytes(), {
                              {"Name", 0, Counted("T$")},
                              {"UCName", 31, Counted("T$")},
                              {"Value", 62, kNotSetBytes},
                              {"Units", 92, Counted("C")},
                              {"DisplayF", 123, {4, 4, 0}},
                              {"Show", 126, Le16(1)},
                              {"ParVarNo", 128, Le32(-12)},
                              {"inFuncNo", 136, Le32(3)},
                              {"ArrayNo", 140, Le16(-32766)},
                              {"SetUnits", 146, {1}},
                              {"next", 166, Le32(0)},
                              {"AltUnits", 170, Counted("F")},
                              {"isInteger", 201, {1}},
                              {"ValueInt", 202, Le32(-32766)},
                              {"ParRecExtraBool[9]", 255, {1}},
                              {"ParRecExtraExt", 256, kNotSetBytes},
                          });
}

TEST(RecordCodec, SettingsFieldOffsets) {
  // Only ResidTol is replaced; the other expected values are the defaults, so changing a default
  // breaks this test even if the layout stays the same.
  StopCriteriaRec s;  // defaults: 1e-6, 1e-9, 250, 12, 3600 s
  s.ResidTol = 2.5L;
  ByteWriter ws;
  WriteStopCriteriaRec(ws, s);
  ExpectFields(ws.bytes(), {{"ResidTol", 0, kTwoAndHalfBytes},
                            {"Iterations", 20, Le16(250)},
                            {"logMaxConditionNumber", 22, Le16(12)},
                            {"Time", 24, Le32(3600)}});

  // The unit codes take one byte each and are checked as a single run of six, which places RDConv
  // at offset 6 with no alignment gap.
  UnitInfoRec u;
  u.Units = Eng;
  u.PUnits = MPa;
  u.EUnits = kJoule;
  u.RDConv = 2.5L;
  ByteWriter wu;
  WriteUnitInfoRec(wu, u);
  ExpectFields(wu.bytes(), {{"Units..EUnits", 0, {1, 0, 0, 3, 0, 1}},
                            {"RDConv", 6, kTwoAndHalfBytes}});

  // The tail of this record shows how the offsets add up: five 32-bit tab widths from 184 end at
  // 204, five 16-bit sounds end at 214, and the fourth ten-byte ExtraE value therefore starts at
  // 214 + 3 * 10 = 244 and ends at the record size of 254.
  FormatInfoRec f;
  f.PFontNo = 3;
  f.SFontNo = 4;
  f.AxisColorNo[0] = 9;
  f.IntegralMinStep = 2.5L;
  f.CommentColorNo[0] = 8;
  f.AutoCheckUnits = true;
  f.PlotCopyRes = 300;
  f.IntegralFixedStep = 2.5L;
  f.TabWidth[0] = 123456;
  f.Sounds = {1, 2, 3, 4, 5};
  f.ExtraE[3] = kNoValue;
  ByteWriter wf;
  WriteFormatInfoRec(wf, f);
  ExpectFields(wf.bytes(), {{"PFontNo", 8, Le16(3)},
                            {"SFontNo", 25, Le16(4)},
                            {"AxisColorNo", 41, {9}},
                            {"IntegralMinStep", 84, kTwoAndHalfBytes},
                            {"CommentColorNo", 124, {8}},
                            {"AutoCheckUnits", 152, {1}},
                            {"PlotCopyRes", 158, Le16(300)},
                            {"IntegralFixedStep", 174, kTwoAndHalfBytes},
                            {"TabWidth", 184, Le32(123456)},
                            {"Sounds", 204, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0}},
                            {"ExtraE[3]", 244, kNoValueBytes}});

  // Units begins at 33, after the three DisplayF bytes, and its 31-byte field ends the record at
  // 64.
  DefaultVarInfoRec d;
  d.Upper = 2.5L;
  d.DisplayF = {DecStyle::FixedDecimal, 2};
  d.Units = "m";
  ByteWriter wd;
  WriteDefaultVarInfoRec(wd, d);
  ExpectFields(wd.bytes(), {{"Upper", 20, kTwoAndHalfBytes},
                            {"DisplayF", 30, {1, 2, 0}},
                            {"Units", 33, Counted("m")}});
}

// Writes and reads back a VariableRec and a FormatInfoRec, comparing whole records with their
// equality operators. This catches a reader and writer that disagree, while the offset tests catch
// the two drifting from the stored layout together.
TEST(RecordCodec, RoundTripsEveryRecord) {
  const VariableRec v = SampleVariable();
  ByteWriter w;
  WriteVariableRec(w, v);
  ByteReader r(w.bytes());
  VariableRec back;
  ASSERT_TRUE(ReadVariableRec(r, back));
  EXPECT_EQ(back, v);
  // Equality alone would not notice a reader that stops early, so the reader must also have
  // consumed the whole record.
  EXPECT_EQ(r.remaining(), 0u);

  FormatInfoRec f;
  f.Sounds = {0, 1, 2, 15, 1};
  // The -1 checks that the sign survives the trip through four unsigned bytes.
  f.TabWidth = {-1, 2, 3, 4, 5};
  f.doComplex = true;
  ByteWriter wf;
  WriteFormatInfoRec(wf, f);
  ByteReader rf(wf.bytes());
  FormatInfoRec fback;
  ASSERT_TRUE(ReadFormatInfoRec(rf, fback));
  EXPECT_EQ(fback, f);
}

// The same sample record is read successfully in the round-trip test, so a refusal here comes from
// the damage. The offsets are those of the Name length, the DisplayF style and EType; if the
// layout moves, they must move too.
TEST(RecordCodec, RejectsDamagedRecords) {
  ByteWriter w;
  WriteVariableRec(w, SampleVariable());
  struct DamageCase {
    const char* name;
    std::size_t offset;  // byte to change, or the length to cut to
    std::uint8_t value;
    bool truncate;
  };
  const DamageCase cases[] = {
      {"name length above 30", 0, 31, false},
      {"display style above SigFigs", 74, 8, false},
      {"complex part code above realOnly", 193, 3, false},
      {"record cut short", 337, 0, true},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh copy, so exactly one defect is present at a time.
    Bytes bytes = w.bytes();
    if (c.truncate) {
      // Cutting to 337 bytes leaves the record one byte short of 338, the smallest possible
      // truncation.
      bytes.resize(c.offset);
    } else {
      bytes[c.offset] = c.value;
    }
    ByteReader r(bytes);
    VariableRec v;
    EXPECT_FALSE(ReadVariableRec(r, v));
  }
}

}  // namespace
}  // namespace kyv

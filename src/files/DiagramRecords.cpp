// DiagramRecords.cpp - codec of the stored diagram item.
#include "files/DiagramRecords.h"

#include <cassert>

#include "files/SectionIO.h"
#include "platform/BinaryIO.h"

namespace kyv {

// Width of a stored link. Links to run-time objects go out as zero bytes and are skipped on
// reading, so they only keep the fields after them at their offsets.
static constexpr std::size_t kLinkBytes = 4;
static constexpr std::size_t kVarNameCapacity = 30;
// The decoder takes any non-zero value as present; 1 is merely what the encoder writes.
static constexpr std::uint32_t kPresentLink = 1;

}  // namespace kyv

// The order of the puts is the file format, and DecodeDiagramTextRec repeats it get by get, so a
// change here needs the same change there. `drop_down_link` is passed separately because callers
// also encode records whose item has no list.
std::vector<std::uint8_t> kyv::EncodeDiagramTextRec(const DiagramTextRec& t,
                                                    bool drop_down_link) {
  ByteWriter out;
  out.PutU8(static_cast<std::uint8_t>(t.TextType));
  out.PutI16(t.VarNo);
  out.PutI16(t.DropDownIndex);
  out.PutU32(drop_down_link ? kPresentLink : 0);
  out.PutExtended(t.Value);
  PutSmallRect(out, t.theRect);
  PutSmallRect(out, t.CopyRect);
  for (const std::int32_t v : {t.VarNo_Left, t.VarNo_Top, t.ColorVarNo,
                               t.SizeNo, t.FontNo, t.StyleNo,
                               t.Justification}) {
    out.PutI16(v);
  }
  for (const bool b :
       {t.Opaque, t.Box, t.SliderShowValue, t.WithUnits, t.ShowVar}) {
    out.PutBool(b);
  }
  out.PutU8(static_cast<std::uint8_t>(t.Orientation));
  for (const std::int32_t v : {t.VarNameWidth, t.UnitsWidth, t.Angle,
                               t.WindowNo, t.AlignID, t.NDropDownStrings}) {
    out.PutI16(v);
  }
  out.PutBool(t.Hidden);
  out.PutBool(t.Selected);
  for (const std::int32_t v : {t.FileNo, t.HideVarNo, t.Len}) out.PutI16(v);
  // Compatible saves cut the image here: 35 bytes through CopyRect, 14 for the seven numbers, 5
  // flags, 1 for Orientation, 12 for six numbers, 2 flags and 6 for the last three numbers make
  // 75.
  assert(out.size() == kShortDiagramTextRecBytes && "item fields to Len");
  out.PutCounted(t.theText, kItemTextCapacity);
  out.PutCounted(t.VarName, kVarNameCapacity);
  out.PutI32(t.PurgeVarNo);
  out.PutI32(t.TextColor);
  out.PutI32(t.FillColor);
  out.PutZeros(kLinkBytes);  // SaveStringList
  out.PutI32(t.DropDownWidth);
  out.PutZeros(3 * kLinkBytes);  // HF, Slider, inGroup
  for (const bool b : {t.Locked, t.HoldHidden, t.HoldLocked}) out.PutBool(b);
  assert(out.size() == kDiagramTextRecBytes && "stored item size");
  return out.Take();
}

// Fills `t` as it goes, so after false its contents are incomplete and must not be used. The link
// is reported in `drop_down_link`; t.DropDown is left for the caller to create.
bool kyv::DecodeDiagramTextRec(std::span<const std::uint8_t> image,
                               DiagramTextRec& t, bool& drop_down_link) {
  assert(image.size() >= kDiagramTextRecBytes && "a whole item image");
  ByteReader in(image);
  t.TextType = static_cast<DiagTextType>(in.GetU8());
  t.VarNo = in.GetI16();
  t.DropDownIndex = in.GetI16();
  drop_down_link = in.GetU32() != 0;
  t.Value = in.GetExtended();
  t.theRect = GetSmallRect(in);
  t.CopyRect = GetSmallRect(in);
  for (std::int32_t* v : {&t.VarNo_Left, &t.VarNo_Top, &t.ColorVarNo,
                          &t.SizeNo, &t.FontNo, &t.StyleNo,
                          &t.Justification}) {
    *v = in.GetI16();
  }
  for (bool* b :
       {&t.Opaque, &t.Box, &t.SliderShowValue, &t.WithUnits, &t.ShowVar}) {
    *b = in.GetBool();
  }
  t.Orientation = static_cast<OrientationType>(in.GetU8());
  for (std::int32_t* v : {&t.VarNameWidth, &t.UnitsWidth, &t.Angle,
                          &t.WindowNo, &t.AlignID, &t.NDropDownStrings}) {
    *v = in.GetI16();
  }
  t.Hidden = in.GetBool();
  t.Selected = in.GetBool();
  for (std::int32_t* v : {&t.FileNo, &t.HideVarNo, &t.Len}) *v = in.GetI16();
  t.theText = in.GetCounted(kItemTextCapacity);
  t.VarName = in.GetCounted(kVarNameCapacity);
  t.PurgeVarNo = in.GetI32();
  t.TextColor = in.GetI32();
  t.FillColor = in.GetI32();
  // The skips match the zeros the encoder puts for links; without them DropDownWidth and the three
  // flags would be read from the wrong bytes.
  in.Skip(kLinkBytes);
  t.DropDownWidth = in.GetI32();
  in.Skip(3 * kLinkBytes);
  t.Locked = in.GetBool();
  t.HoldHidden = in.GetBool();
  t.HoldLocked = in.GetBool();
  return in.ok();
}

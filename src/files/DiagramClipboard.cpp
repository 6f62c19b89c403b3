// DiagramClipboard.cpp - writing and checked reading of the clipboard
// blocks of buttons and text items.
#include "files/DiagramClipboard.h"

#include <cassert>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "files/DiagramRecords.h"
#include "files/PlotRecords.h"
#include "platform/BinaryIO.h"

namespace kyv {

namespace {

constexpr std::size_t kCaptionCapacity = 255;
// Where an item record keeps its slider's link, a presence flag here.
constexpr std::size_t kItemSliderLinkAt = 386;
// Each string's length is also stored in a single byte, which can hold no more than this.
constexpr std::int32_t kLongestString = 255;
// Where an object record keeps its links, presence flags here.
constexpr std::size_t kObjectPtsLinkAt = 33;
constexpr std::size_t kObjectGroupListLinkAt = 103;
constexpr std::size_t kObjectPictureLinkAt = 111;
// Limits the recursion between GetObjectList and GetObjectEntry when a block is read.
constexpr int kDeepestFigure = 4;

// Writes a record of fixed size, which the count check in ReadDiagramButtonBlock relies on.
// GetButton reads the same fields in the same order, so a change here needs the same change there.
void PutButton(ByteWriter& out, const TPlotButton& b) {
  const std::size_t start = out.size();
  out.PutI32(b.Bounds.Left);
  out.PutI32(b.Bounds.Top);
  out.PutI32(b.Bounds.Width);
  out.PutI32(b.Bounds.Height);
  out.PutI32(b.Tag);
  out.PutCounted(b.Caption, kCaptionCapacity);
  out.PutZeros(4 + 8);  // glyph reference, reserved
  out.PutI32(b.WindowNo);
  out.PutZeros(1);
  out.PutU8(static_cast<std::uint8_t>(b.ButtonType));
  out.PutI32(b.LinkButtonNo);
  out.PutCounted(b.LinkButtonFileName, kCaptionCapacity);
  out.PutCounted(b.GlyphFileName, kCaptionCapacity);
  out.PutI32(b.LinkBitmapNo);
  out.PutZeros(1);  // Touch: no touch buttons here
  out.PutBool(b.WithSound);
  out.PutBool(b.AutoRepeat);
  out.PutBool(b.LockAspect);
  out.PutBool(b.ShowButtons);
  out.PutI16(b.NativeW);
  out.PutI16(b.NativeH);
  // VarNo is used from index 1 to 4; element 0 is not stored.
  for (std::size_t i = 1; i <= 4; ++i) out.PutI16(b.VarNo[i]);
  out.PutI32(b.HoldLeft);
  out.PutI32(b.HoldTop);
  out.PutBool(b.SkipCalcButtonConfirms);
  out.PutI32(b.CalcButtonTableID);
  out.PutI32(b.HideVarNo);
  out.PutBool(b.Hidden);
  out.PutBool(b.Selected);
  // Catches a field added or resized without a change to kClipButtonRecBytes. The cast below keeps
  // `start` used in builds where assert expands to nothing.
  assert(out.size() - start == kClipButtonRecBytes && "button record layout");
  (void)start;
}

bool GetButton(ByteReader& in, TPlotButton& b) {
  b.Bounds.Left = in.GetI32();
  b.Bounds.Top = in.GetI32();
  b.Bounds.Width = in.GetI32();
  b.Bounds.Height = in.GetI32();
  b.Tag = in.GetI32();
  b.Caption = in.GetCounted(kCaptionCapacity);
  in.Skip(4 + 8 + 4 + 1);  // glyph reference, reserved, WindowNo, reserved
  const std::uint8_t kind = in.GetU8();
  // Tested before the cast, so ButtonType never gets a value beyond the last kind.
  if (kind > static_cast<std::uint8_t>(TButtonType::LoadBButton)) return false;
  b.ButtonType = static_cast<TButtonType>(kind);
  b.LinkButtonNo = in.GetI32();
  b.LinkButtonFileName = in.GetCounted(kCaptionCapacity);
  b.GlyphFileName = in.GetCounted(kCaptionCapacity);
  b.LinkBitmapNo = in.GetI32();
  in.Skip(1);
  b.WithSound = in.GetBool();
  b.AutoRepeat = in.GetBool();
  b.LockAspect = in.GetBool();
  b.ShowButtons = in.GetBool();
  b.NativeW = in.GetI16();
  b.NativeH = in.GetI16();
  for (std::size_t i = 1; i <= 4; ++i) b.VarNo[i] = in.GetI16();
  b.HoldLeft = in.GetI32();
  b.HoldTop = in.GetI32();
  b.SkipCalcButtonConfirms = in.GetBool();
  b.CalcButtonTableID = in.GetI32();
  b.HideVarNo = in.GetI32();
  b.Hidden = in.GetBool();
  b.Selected = in.GetBool();
  // The reads above are not checked one by one; a record that ran out of input shows here. The
  // button may be partly filled by then, and the caller discards it.
  return in.ok();
}

}  // namespace

std::vector<std::uint8_t> WriteDiagramButtonBlock(
    const std::vector<TPlotButton>& buttons) {
  ByteWriter out;
  // Room for the count and the fixed-size records. An empty list still gives a block: four bytes
  // holding 0.
  out.Reserve(4 + buttons.size() * kClipButtonRecBytes);
  out.PutI32(static_cast<std::int32_t>(buttons.size()));
  for (const TPlotButton& b : buttons) PutButton(out, b);
  return out.Take();
}

namespace {

// Writes the fixed-size image, then the drop-down list if there is one, then the slider if there
// is one. The image tells the reader which of them follow, so flags and parts must agree.
void PutTextEntry(ByteWriter& out, const DiagramTextRec& t) {
  std::vector<std::uint8_t> image = EncodeDiagramTextRec(t, t.DropDown.has_value());
  image[kItemSliderLinkAt] = t.Slider ? 1 : 0;
  out.PutBytes(image);
  if (t.DropDown) {
    out.PutI32(static_cast<std::int32_t>(t.DropDown->Items.size()));
    out.PutI32(t.DropDownWidth);
    for (const std::string& s : t.DropDown->Items) {
      // Cut before either length is written, so that the four-byte and the one-byte length agree,
      // as GetTextEntry demands. "abc" takes 4 + 1 + 3 = 8 bytes.
      const std::string_view text = std::string_view(s).substr(0, kLongestString);
      out.PutI32(static_cast<std::int32_t>(text.size()));
      out.PutU8(static_cast<std::uint8_t>(text.size()));
      out.PutBytes({reinterpret_cast<const std::uint8_t*>(text.data()),
                    text.size()});
    }
  }
  if (t.Slider) {
    out.PutI32(t.Slider->Width);
    out.PutI32(t.Slider->VarNo);
    out.PutBool(t.Slider->IntegersOnly);
  }
}

// Gives null when the entry is cut off or holds a value out of range; the reader's position is
// then of no further use, and callers give up the whole block.
std::unique_ptr<DiagramTextRec> GetTextEntry(ByteReader& in) {
  if (in.remaining() < kDiagramTextRecBytes) return nullptr;
  const std::span<const std::uint8_t> image = in.Rest().first(kDiagramTextRecBytes);
  in.Skip(kDiagramTextRecBytes);
  auto t = std::make_unique<DiagramTextRec>();
  bool drop_down = false;
  if (!DecodeDiagramTextRec(image, *t, drop_down) ||
      t->TextType > DiagTextType::ToolbarButton)
    return nullptr;
  const bool slider = image[kItemSliderLinkAt] != 0;
  if (drop_down) {
    const std::int32_t strings = in.GetI32();
    t->DropDownWidth = in.GetI32();
    // Even an empty string takes 5 bytes, 4 for the length and 1 for its repeat. With 20 bytes
    // left a count above 4 is refused before the loop starts.
    if (!in.ok() || strings < 0 ||
        static_cast<std::size_t>(strings) > in.remaining() / 5)
      return nullptr;
    t->DropDown = TDropDown{};
    for (std::int32_t s = 0; s < strings; ++s) {
      const std::int32_t len = in.GetI32();
      // The tests run left to right: the repeat byte is read only once the length is known to lie
      // between 0 and 255, and the remaining bytes are compared after it has been consumed.
      if (!in.ok() || len < 0 || len > kLongestString || in.GetU8() != len ||
          in.remaining() < static_cast<std::size_t>(len))
        return nullptr;
      const std::span<const std::uint8_t> chars =
          in.Rest().first(static_cast<std::size_t>(len));
      in.Skip(static_cast<std::size_t>(len));
      t->DropDown->Items.emplace_back(chars.begin(), chars.end());
    }
  }
  if (slider) {
    t->Slider = TSlider{};
    t->Slider->Width = in.GetI32();
    t->Slider->VarNo = in.GetI32();
    t->Slider->IntegersOnly = in.GetBool();
    if (!in.ok()) return nullptr;
  }
  return t;
}

// Declared ahead because objects and lists nest: an object can hold a figure, whose list is
// written through PutObjectEntry again.
void PutObjectList(ByteWriter& out, const DiagramObjectList& l);

bool IsGroup(const DiagramObjectRec& o) {
  return o.ObjectType == PlotObjecttype::PGroup;
}

// A group's members by their positions in the blocks of the same copy:
// per section a count and the positions. A position stands for itself
// (none is taken for the separator value of stored documents).
void PutGroupMembers(ByteWriter& out, const std::vector<GroupEntry>& list) {
  // A marker moves on to the next section. The entries 2, 5, marker, 0 give the first section a
  // count of 2 with 2 and 5, the second a count of 1 with 0, and any further sections a count of
  // 0. Entries that are not stored positions, are negative or lie past the last section are left
  // out.
  std::vector<std::vector<std::int32_t>> sections(kGroupSections);
  std::size_t s = 0;
  for (const GroupEntry& e : list) {
    if (e.kind == GroupEntry::Kind::Marker) {
      ++s;
      continue;
    }
    if (s < sections.size() && e.kind == GroupEntry::Kind::Stored &&
        e.Stored >= 0)
      sections[s].push_back(e.Stored);
  }
  for (const auto& positions : sections) {
    out.PutI32(static_cast<std::int32_t>(positions.size()));
    for (const std::int32_t v : positions) out.PutI32(v);
  }
}

// Reads exactly kGroupSections sections and puts a marker behind each, the last included, so the
// list has that many markers even when the sections are empty.
bool GetGroupMembers(ByteReader& in, std::vector<GroupEntry>& list) {
  for (std::int32_t s = 0; s < kGroupSections; ++s) {
    const std::int32_t n = in.GetI32();
    // Each position takes 4 bytes, which bounds the count by what is left in the block.
    if (!in.ok() || n < 0 || static_cast<std::size_t>(n) > in.remaining() / 4)
      return false;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t v = in.GetI32();
      if (v < 0) return false;
      list.push_back(GroupEntry::StoredAt(v));
    }
    list.push_back(GroupEntry::Marker());
  }
  return in.ok();
}

void PutObjectEntry(ByteWriter& out, const DiagramObjectRec& o) {
  std::vector<std::uint8_t> image = EncodePlotObjectRec(o);
  const bool points = o.ObjectType == PlotObjecttype::PPolyLine;
  const bool picture = !o.aMeta.empty();
  const bool members = IsGroup(o) && o.GroupList.has_value();
  image[kObjectPtsLinkAt] = points ? 1 : 0;
  // Group members and a figure share one flag. GetObjectEntry tells them apart by the object type:
  // for a group the member list follows, for another object the figure's list.
  image[kObjectGroupListLinkAt] = o.Figure || members ? 1 : 0;
  image[kObjectPictureLinkAt] = picture ? 1 : 0;
  out.PutBytes(image);
  if (members) PutGroupMembers(out, *o.GroupList);
  if (o.Figure) PutObjectList(out, *o.Figure);
  if (picture) {
    // Our pictures are files of their own kind: their length goes first.
    out.PutI32(static_cast<std::int32_t>(o.aMeta.size()));
    out.PutBytes(o.aMeta);
  }
  // The parts follow the image in a fixed order: members or figure, picture, points.
  // GetObjectEntry takes them in that same order.
  if (points) out.PutBytes(EncodePolyLinePoints(o.Pts));
}

void PutObjectList(ByteWriter& out, const DiagramObjectList& l) {
  // The separator counts as an entry. Three objects, a separator and two text items give 6;
  // without a separator the text items are neither counted nor written.
  const std::size_t n =
      l.Objects.size() + (l.Separator ? 1 + l.Items.size() : 0);
  out.PutI32(static_cast<std::int32_t>(n));
  for (const auto& o : l.Objects) PutObjectEntry(out, *o);
  if (!l.Separator) return;
  PutObjectEntry(out, *l.Separator);
  for (const auto& t : l.Items) PutTextEntry(out, *t);
}

bool GetObjectList(ByteReader& in, DiagramObjectList& l, int depth);

std::unique_ptr<DiagramObjectRec> GetObjectEntry(ByteReader& in, int depth) {
  if (in.remaining() < kPlotObjectRecBytes) return nullptr;
  const std::span<const std::uint8_t> image = in.Rest().first(kPlotObjectRecBytes);
  in.Skip(kPlotObjectRecBytes);
  auto o = std::make_unique<DiagramObjectRec>();
  if (!DecodePlotObjectRec(image, *o) ||
      static_cast<std::uint8_t>(o->ObjectType) >
          static_cast<std::uint8_t>(PlotObjecttype::PGroup))
    return nullptr;
  if (image[kObjectGroupListLinkAt] != 0 && IsGroup(*o)) {
    if (!GetGroupMembers(in, o->GroupList.emplace())) return nullptr;
  } else if (image[kObjectGroupListLinkAt] != 0) {
    // A figure inside a figure is as deep as copies go.
    if (depth >= kDeepestFigure) return nullptr;
    o->Figure = std::make_unique<DiagramObjectList>();
    if (!GetObjectList(in, *o->Figure, depth + 1)) return nullptr;
  }
  if (image[kObjectPictureLinkAt] != 0) {
    const std::int32_t n = in.GetI32();
    // The length is checked against what is left before the bytes are copied, which also keeps
    // first() within its range.
    if (!in.ok() || n < 0 || static_cast<std::size_t>(n) > in.remaining())
      return nullptr;
    const std::span<const std::uint8_t> bytes =
        in.Rest().first(static_cast<std::size_t>(n));
    in.Skip(static_cast<std::size_t>(n));
    o->aMeta = PictureBytes::Bytes(bytes.begin(), bytes.end());
  }
  if (image[kObjectPtsLinkAt] != 0 && o->ObjectType == PlotObjecttype::PPolyLine) {
    // NPts comes from the image and must fit the point array. The points themselves take
    // kPolyLineBytes however many are in use, so that size is required and skipped whole.
    if (o->NPts < 0 || o->NPts > kPolyLinePoints || in.remaining() < kPolyLineBytes)
      return nullptr;
    o->Pts = DecodePolyLinePoints(in.Rest().first(kPolyLineBytes));
    in.Skip(kPolyLineBytes);
  }
  return o;
}

// The entries carry no mark of their own kind: they are objects up to and including the separator,
// and text items from there on. `l.Separator` being set is what switches the loop over.
bool GetObjectList(ByteReader& in, DiagramObjectList& l, int depth) {
  const std::int32_t n = in.GetI32();
  if (!in.ok() || n < 0 ||
      static_cast<std::size_t>(n) > in.remaining() / kPlotObjectRecBytes)
    return false;
  for (std::int32_t i = 0; i < n; ++i) {
    if (l.Separator) {
      auto t = GetTextEntry(in);
      if (!t) return false;
      l.Items.push_back(std::move(t));
      continue;
    }
    auto o = GetObjectEntry(in, depth);
    if (!o) return false;
    if (o->ObjectType == PlotObjecttype::TextSeparator)
      l.Separator = std::move(o);
    else
      l.Objects.push_back(std::move(o));
  }
  return in.ok();
}

}  // namespace

// The pointers in `items` must not be null, as each one is dereferenced.
std::vector<std::uint8_t> WriteDiagramTextBlock(
    const std::vector<std::unique_ptr<DiagramTextRec>>& items) {
  ByteWriter out;
  out.PutI32(static_cast<std::int32_t>(items.size()));
  for (const auto& t : items) PutTextEntry(out, *t);
  return out.Take();
}

bool ReadDiagramTextBlock(std::span<const std::uint8_t> block,
                          std::vector<std::unique_ptr<DiagramTextRec>>& items) {
  // Cleared first and filled only at the end from `read`, so a refused block leaves the caller
  // with an empty list and not with part of one.
  items.clear();
  ByteReader in(block);
  const std::int32_t n = in.GetI32();
  if (!in.ok() || n < 0 ||
      static_cast<std::size_t>(n) > in.remaining() / kDiagramTextRecBytes)
    return false;
  std::vector<std::unique_ptr<DiagramTextRec>> read;
  for (std::int32_t i = 0; i < n; ++i) {
    auto t = GetTextEntry(in);
    if (!t) return false;
    read.push_back(std::move(t));
  }
  items = std::move(read);
  return true;
}

std::vector<std::uint8_t> WriteDiagramObjectBlock(
    const std::vector<std::unique_ptr<DiagramObjectRec>>& objects) {
  ByteWriter out;
  out.PutI32(static_cast<std::int32_t>(objects.size()));
  for (const auto& o : objects) PutObjectEntry(out, *o);
  return out.Take();
}

bool ReadDiagramObjectBlock(
    std::span<const std::uint8_t> block,
    std::vector<std::unique_ptr<DiagramObjectRec>>& objects) {
  objects.clear();
  ByteReader in(block);
  DiagramObjectList read;
  try {
    // A separator is legal inside a figure but not at the top level, where text items have a block
    // of their own.
    if (!GetObjectList(in, read, 0) || read.Separator) return false;
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported like a damaged block; `objects` is still empty and what
    // was read is freed with `read`.
    return false;
  }
  objects = std::move(read.Objects);
  return true;
}

bool ReadDiagramButtonBlock(std::span<const std::uint8_t> block,
                            std::vector<TPlotButton>& buttons) {
  buttons.clear();
  ByteReader in(block);
  const std::int32_t n = in.GetI32();
  if (!in.ok() || n < 0 ||
      static_cast<std::size_t>(n) > in.remaining() / kClipButtonRecBytes)
    return false;
  // Sized in one step, which the count check above makes possible: n records of fixed size are
  // known to fit in the block.
  std::vector<TPlotButton> read(static_cast<std::size_t>(n));
  for (TPlotButton& b : read) {
    if (!GetButton(in, b)) return false;
  }
  buttons = std::move(read);
  return true;
}

}  // namespace kyv

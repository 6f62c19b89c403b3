// PlotClipboard.cpp - writing and checked reading of the clipboard block.
#include "files/PlotClipboard.h"

#include <memory>
#include <new>
#include <utility>

#include "files/PlotRecords.h"
#include "platform/BinaryIO.h"

namespace kyv {

// Packs plot texts and drawing objects into clipboard blocks and unpacks them again. Walk reads
// the layout that WritePlotClipboard writes, so a change to one needs the same change in the
// other. ReadPlotClipboard runs Walk twice over the same bytes, first to check the counts, kinds
// and lengths, then to make the records, so a malformed block is refused before anything is added
// to the caller's items.
static bool IsPicture(const PlotObjectRec& o) {
  return o.ObjectType == PlotObjecttype::PMeta;
}

// DecodePlotObjectRec casts the stored byte to the enum without a test, so a number above PGroup
// has to be caught here.
static bool KnownKind(const PlotObjectRec& o) {
  return static_cast<std::uint8_t>(o.ObjectType) <=
         static_cast<std::uint8_t>(PlotObjecttype::PGroup);
}

// The next `count` bytes of `in`, empty (and `in` left) when fewer remain.
static std::span<const std::uint8_t> PlotClipboardNext(ByteReader& in,
                                                       std::size_t count) {
  if (in.remaining() < count) return {};
  std::span<const std::uint8_t> part = in.Rest().first(count);
  in.Skip(count);
  return part;
}

// One walk over the block: with `out` null it only checks; otherwise it
// makes the records of a block already checked.
static bool Walk(std::span<const std::uint8_t> block, bool with_objects,
                 PlotClipItems* out) {
  ByteReader in(block);
  const std::int32_t nt = in.GetI32();
  const std::int32_t no = in.GetI32();
  if (!in.ok() || nt < 0 || no < 0) return false;
  // Dividing the bytes left, instead of multiplying the count, cannot overflow however large the
  // count is.
  if (static_cast<std::size_t>(nt) > in.remaining() / kPlotTextRecBytes)
    return false;
  PlotTextRec text;
  for (std::int32_t i = 0; i < nt; ++i) {
    if (!DecodePlotTextRec(PlotClipboardNext(in, kPlotTextRecBytes), text))
      return false;
    if (out != nullptr)
      out->Texts.push_back(std::make_unique<PlotTextRec>(std::move(text)));
  }
  // A text-items block still carries the object count in its head though no objects follow, so
  // that count must not be checked against the bytes left here.
  if (!with_objects) return true;
  if (static_cast<std::size_t>(no) > in.remaining() / kPlotObjectRecBytes)
    return false;
  for (std::int32_t i = 0; i < no; ++i) {
    const std::span<const std::uint8_t> image =
        PlotClipboardNext(in, kPlotObjectRecBytes);
    PlotObjectRec o;
    // The count check above covers the object records alone; points and pictures use up bytes as
    // well, so a later record can still come up short. The empty test must precede the decoder,
    // which expects a whole image.
    if (image.empty() || !DecodePlotObjectRec(image, o) || !KnownKind(o))
      return false;
    if (o.ObjectType == PlotObjecttype::PPolyLine) {
      if (o.NPts < 0 || o.NPts > kPolyLinePoints) return false;
      // The stored array has its full size whatever NPts says, so the full size is consumed.
      const std::span<const std::uint8_t> pts =
          PlotClipboardNext(in, kPolyLineBytes);
      if (pts.empty()) return false;
      if (out != nullptr) o.Pts = DecodePolyLinePoints(pts);
    }
    if (IsPicture(o)) {
      const std::int32_t n = in.GetI32();
      if (!in.ok() || n < 0 || static_cast<std::size_t>(n) > in.remaining())
        return false;
      const std::span<const std::uint8_t> bytes =
          in.Rest().first(static_cast<std::size_t>(n));
      in.Skip(static_cast<std::size_t>(n));
      if (out != nullptr) o.aMeta.assign(bytes.begin(), bytes.end());
    }
    if (out != nullptr)
      out->Objects.push_back(std::make_unique<PlotObjectRec>(std::move(o)));
  }
  return in.ok();
}

}  // namespace kyv

kyv::PlotClipboardBlocks kyv::WritePlotClipboard(const PlotClipItems& items) {
  PlotClipboardBlocks blocks;
  ByteWriter out;
  out.PutI32(static_cast<std::int32_t>(items.Texts.size()));
  out.PutI32(static_cast<std::int32_t>(items.Objects.size()));
  for (const auto& t : items.Texts) out.PutBytes(EncodePlotTextRec(*t));
  // A copy of what is written so far: the head with both counts, and the texts. The writer goes on
  // to the objects with the same bytes.
  if (!items.Texts.empty()) blocks.TextItems = out.bytes();
  if (items.Objects.empty()) return blocks;
  for (const auto& o : items.Objects) {
    out.PutBytes(EncodePlotObjectRec(*o));
    if (o->ObjectType == PlotObjecttype::PPolyLine)
      out.PutBytes(EncodePolyLinePoints(o->Pts));
    if (!IsPicture(*o)) continue;
    out.PutI32(static_cast<std::int32_t>(o->aMeta.size()));
    out.PutBytes(o->aMeta);
  }
  blocks.Objects = out.Take();
  return blocks;
}

bool kyv::ReadPlotClipboard(std::span<const std::uint8_t> block,
                            bool with_objects, PlotClipItems& items) {
  items = {};
  if (!Walk(block, with_objects, nullptr)) return false;
  // Running out of memory while making the records counts as a failed read; the part already made
  // is dropped.
  try {
    return Walk(block, with_objects, &items);
  } catch (const std::bad_alloc&) {
    items = {};
    return false;
  }
}

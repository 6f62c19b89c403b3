// DistributableRecord.cpp - the distributable record field by field.
#include "core/settings/DistributableRecord.h"

#include <algorithm>
#include <charconv>

#include "core/text/TextRoutines.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"

namespace kyv {

// Reads and writes the fixed-layout record of a distributable program and the list of texts that
// its entries can refer to. StandAloneRec keeps the record as raw bytes and reaches each field
// through an offset, so what is set is at once in file form; numbers are stored low byte first and
// slot texts as 16-bit characters. Separate functions turn texts into short references such as
// "@#2" and back, and pack the list into a block that follows a count.
EntryFlags DefaultEntryFlags() {
  EntryFlags flags;
  flags.fill(true);
  flags[kFlagMaximizeWindows] = false;
  flags[kFlagFitScreen] = false;
  return flags;
}

// An empty text is stored as one blank, which keeps it distinct from a slot cleared by ZeroSlot.
// Longer texts are cut to kWideSlotChars, and the rest of the slot is zero.
void PutWideSlot(std::span<std::uint8_t> slot, std::string_view text) {
  std::fill(slot.begin(), slot.end(), std::uint8_t{0});
  std::u16string wide = Cp1252ToUtf16(text.empty() ? " " : text);
  if (wide.size() > kWideSlotChars) wide.resize(kWideSlotChars);
  for (std::size_t k = 0; k < wide.size() && 2 * k + 1 < slot.size(); ++k) {
    slot[2 * k] = static_cast<std::uint8_t>(wide[k] & 0xFF);
    slot[2 * k + 1] = static_cast<std::uint8_t>(wide[k] >> 8);
  }
}

// Ends at the first zero character or, in a full slot, at its end. A cleared slot gives an empty
// text; one written with an empty text gives a blank.
std::string GetWideSlot(std::span<const std::uint8_t> slot) {
  std::u16string wide;
  for (std::size_t k = 0; 2 * k + 1 < slot.size(); ++k) {
    const auto c = static_cast<char16_t>(slot[2 * k] | (slot[2 * k + 1] << 8));
    if (c == 0) break;
    wide.push_back(c);
  }
  return Utf16ToCp1252(wide);
}

// The cast to 16 bits restores the sign, so FF FF reads as -1. Offsets are not checked here or in
// the other accessors.
std::int32_t StandAloneRec::I16(std::size_t at) const {
  return static_cast<std::int16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

void StandAloneRec::SetI16(std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  bytes_[at] = static_cast<std::uint8_t>(u & 0xFF);
  bytes_[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

std::int32_t StandAloneRec::I32(std::size_t at) const {
  std::uint32_t u = 0;
  // Goes from the highest byte down, so bytes 01 02 00 00 give 513.
  for (int k = 3; k >= 0; --k) u = (u << 8) | bytes_[at + k];
  return static_cast<std::int32_t>(u);
}

void StandAloneRec::SetI32(std::size_t at, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k, u >>= 8)
    bytes_[at + k] = static_cast<std::uint8_t>(u & 0xFF);
}

std::string StandAloneRec::Slot(std::size_t at) const {
  return GetWideSlot(std::span(bytes_).subspan(at, kWideSlotBytes));
}

void StandAloneRec::SetSlot(std::size_t at, std::string_view text) {
  PutWideSlot(std::span(bytes_).subspan(at, kWideSlotBytes), text);
}

void StandAloneRec::ZeroSlot(std::size_t at) {
  std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
              kWideSlotBytes, std::uint8_t{0});
}

std::string StandAloneRec::Message() const {
  const auto* start = bytes_.data() + kRecMessageOffset;
  // The message has one byte per character; without a zero byte the whole field is taken.
  const auto* end = std::find(start, start + kStartupMessageBytes, 0);
  return std::string(start, end);
}

void StandAloneRec::SetMessage(std::string_view text) {
  const std::string_view kept = text.substr(0, kStartupMessageChars);
  auto at = bytes_.begin() + kRecMessageOffset;
  // Zeroing the whole field first removes the tail of a longer earlier message.
  std::fill_n(at, kStartupMessageBytes, std::uint8_t{0});
  std::copy(kept.begin(), kept.end(), at);
}

EntryFlags StandAloneRec::Flags(int i) const {
  EntryFlags flags{};
  for (int k = 0; k < kEntryFlags; ++k)
    flags[static_cast<std::size_t>(k)] = bytes_[EntryFlagOffset(k, i)] != 0;
  return flags;
}

void StandAloneRec::SetFlags(int i, const EntryFlags& flags) {
  for (int k = 0; k < kEntryFlags; ++k)
    bytes_[EntryFlagOffset(k, i)] = flags[static_cast<std::size_t>(k)] ? 1 : 0;
}

void StandAloneRec::ClearEntry(int i) {
  ZeroSlot(EntryFileNameOffset(i));
  ZeroSlot(EntryMenuTextOffset(i));
  ZeroSlot(EntryHelpFileOffset(i));
  SetI32(EntryDocumentPosOffset(i), 0);
  // The flags return to their defaults, most of them on, rather than to zero like the other
  // fields.
  SetFlags(i, DefaultEntryFlags());
  for (int j = 1; j <= kEntryExtraBytes; ++j) bytes_[EntryExtraByteOffset(i, j)] = 0;
}

void StandAloneRec::Clear() {
  SetI32(kRecPicturePosOffset, 0);
  SetI32(kRecFileRefPosOffset, 0);
  for (int k = 0; k < kTrailingValues; ++k)
    SetI32(kRecTrailingValuesOffset + 4 * static_cast<std::size_t>(k), 0);
  // Entries are numbered from 1.
  for (int i = 1; i <= kStandAloneEntries; ++i) ClearEntry(i);
}

void StandAloneRec::CopyEntry(const StandAloneRec& from_rec, int from,
                              int to) {
  // Slots are copied as raw bytes, so a blank and a cleared slot stay distinct. The document
  // position and extra bytes of the target entry keep their values.
  for (const auto offset :
       {EntryFileNameOffset, EntryMenuTextOffset, EntryHelpFileOffset}) {
    const auto src = from_rec.bytes_.begin() +
                     static_cast<std::ptrdiff_t>(offset(from));
    std::copy_n(src, kWideSlotBytes,
                bytes_.begin() + static_cast<std::ptrdiff_t>(offset(to)));
  }
  SetFlags(to, from_rec.Flags(from));
}

// The number is the place in the list counted from 1; a text already present is reused. With "a"
// and "b" listed, "b" gives "@#2" and a new "c" is added and gives "@#3". A blank text gives an
// empty result and adds nothing.
std::string MakeFileRef(std::vector<std::string>& list, std::string_view text) {
  const std::string_view trimmed = TrimBlanksAndControls(text);
  if (trimmed.empty()) return {};
  auto it = std::find(list.begin(), list.end(), trimmed);
  if (it == list.end()) {
    list.emplace_back(trimmed);
    // Taken anew because adding an element may move the list in memory and make the old iterator
    // invalid.
    it = list.end() - 1;
  }
  return "@#" + std::to_string(it - list.begin() + 1);
}

std::string ResolveFileRef(const std::vector<std::string>& list,
                           std::string_view text) {
  if (!text.starts_with("@#")) return std::string(text);
  const std::string_view digits = text.substr(2);
  std::size_t n = 0;
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The digits must fill the whole rest and name an existing entry. With two entries, "@#0", "@#3"
  // and "@#2x" all come back unchanged as ordinary text.
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 ||
      n > list.size()) {
    return std::string(text);
  }
  return list[n - 1];
}

void WriteFileRefBlock(ByteWriter& out, const std::vector<std::string>& list) {
  out.PutI32(static_cast<std::int32_t>(list.size()));
  // An empty list is the count alone, without length or text; both readers of the block rely on
  // that.
  if (list.empty()) return;
  std::u16string text;
  for (const std::string& line : list) text += Cp1252ToUtf16(line) + u"\r\n";
  // The length is in bytes and includes the two-byte mark: the single line "ab" with its line end
  // is four characters, so 10.
  out.PutI32(static_cast<std::int32_t>(2 + 2 * text.size()));
  // FF FE is the byte order mark for low byte first; DecodeFileRefText recognises the encoding by
  // it.
  out.PutU8(0xFF);
  out.PutU8(0xFE);
  for (const char16_t c : text) {
    out.PutU8(static_cast<std::uint8_t>(c & 0xFF));
    out.PutU8(static_cast<std::uint8_t>(c >> 8));
  }
}

std::vector<std::string> DecodeFileRefText(
    std::span<const std::uint8_t> text) {
  if (text.size() >= 2 && text[0] == 0xFF && text[1] == 0xFE) {
    std::u16string wide;
    // An odd byte left at the end is ignored.
    for (std::size_t k = 2; k + 1 < text.size(); k += 2)
      wide.push_back(static_cast<char16_t>(text[k] | (text[k + 1] << 8)));
    return SplitTextLines(Utf16ToCp1252(wide));
  }
  // Without the mark the text is taken as one byte per character.
  return SplitTextLines(std::string_view(
      reinterpret_cast<const char*>(text.data()), text.size()));
}

// Nothing is returned for a damaged block, an empty list for a count of zero or less. Otherwise
// the count only says that text follows; the lines themselves set the length of the result.
std::optional<std::vector<std::string>> ReadFileRefBlock(ByteReader& in) {
  const std::int32_t count = in.GetI32();
  if (!in.ok()) return std::nullopt;
  if (count <= 0) return std::vector<std::string>();
  const std::int32_t size = in.GetI32();
  // The sign is tested before the cast, and the size before first(), which needs that many bytes
  // to be there.
  if (!in.ok() || size < 0 || static_cast<std::size_t>(size) > in.remaining())
    return std::nullopt;
  const auto text = in.Rest().first(static_cast<std::size_t>(size));
  // Leaves the reader just behind the block, ready for what follows.
  in.Skip(static_cast<std::size_t>(size));
  return DecodeFileRefText(text);
}

}  // namespace kyv

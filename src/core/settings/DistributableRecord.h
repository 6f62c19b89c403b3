// DistributableRecord.h - the record a distributable program carries at its
// end (`StandAloneRec`), field by field, with its wide-text slots and the
// list of file references its help files are stored through. The builder
// writes it, the settings file (.MDI) saves it and the start-up reader reads
// it back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BinaryIO.h"

namespace kyv {

// A distributable program ends with this 32-bit marker, preceded by its
// record.
inline constexpr std::int32_t kDistributableMarker = 123456789;
inline constexpr std::size_t kDistributableBlockBytes = 163790;
inline constexpr std::int32_t kStandAloneVersion = 11;
inline constexpr int kStandAloneEntries = 100;

// Wide-text slots: at most 127 UTF-16 characters and two zero words.
inline constexpr std::size_t kWideSlotBytes = 512;
inline constexpr std::size_t kWideSlotChars = 127;
inline constexpr std::size_t kStartupMessageBytes = 1024;
inline constexpr std::size_t kStartupMessageChars = 1022;
inline constexpr int kSplashLines = 3;
inline constexpr int kEntryFlags = 13;
inline constexpr int kEntryExtraBytes = 9;
inline constexpr int kEntryExtraWords = 4;
inline constexpr int kTrailingValues = 17;

// Offsets of the record's fields; entry i runs from 1 to 100.
inline constexpr std::size_t kRecVersionOffset = 0;               // 16-bit
inline constexpr std::size_t kRecStartupKindOffset = 2;           // 8-bit
inline constexpr std::size_t kRecMessageOffset = 3;               // 1024
inline constexpr std::size_t kRecProgramSizeOffset = 1027;        // 32-bit
inline constexpr std::size_t kRecUnitsPosOffset = 1031;           // 32-bit
inline constexpr std::size_t kRecDefaultsPosOffset = 1035;        // 32-bit
inline constexpr std::size_t kRecEntryCountOffset = 1039;         // 16-bit
inline constexpr std::size_t kRecReservedOffset = 1041;           // 17 zeros
inline constexpr std::size_t kRecReservedBytes = 17;
inline constexpr std::size_t kRecConstantsPosOffset = 159594;     // 32-bit
inline constexpr std::size_t kRecMenuCaptionOffset = 159598;      // slot
inline constexpr std::size_t kRecPicturePosOffset = 160110;       // 32-bit
inline constexpr std::size_t kRecTrailingValuesOffset = 160114;   // 17 x 32
inline constexpr std::size_t kRecFileRefPosOffset = 160182;       // 32-bit
inline constexpr std::size_t kRecFileRefHandleOffset = 160186;    // 32-bit
inline constexpr std::size_t kRecUSSettingOffset = 160191;        // 8-bit

constexpr std::size_t EntryFileNameOffset(int i) { return 546 + 512 * i; }
constexpr std::size_t EntryMenuTextOffset(int i) { return 51746 + 512 * i; }
constexpr std::size_t EntryDocumentPosOffset(int i) { return 103454 + 4 * i; }
constexpr std::size_t EntryHelpFileOffset(int i) { return 103346 + 512 * i; }
constexpr std::size_t EntryFlagOffset(int flag, int i) {
  return 155057 + 100 * flag + i;
}
constexpr std::size_t EntryExtraByteOffset(int i, int j) {
  return 156348 + 9 * i + j;
}
constexpr std::size_t SplashLineOffset(int k) { return 157258 + 512 * k; }
constexpr std::size_t EntryExtraWordOffset(int i, int j) {
  return 158784 + 8 * i + 2 * j;
}

// The thirteen per-entry flags, in the order of their offsets.
enum EntryFlag : int {
  kFlagEquationsVisible = 0,
  kFlagEquationsReadOnly,
  kFlagFormattedVisible,
  kFlagDiagramForemost,
  kFlagMaximizeWindows,
  kFlagCalculateMenu,
  kFlagTableMenu,
  kFlagPlotMenu,
  kFlagLookupTables,
  kFlagFitScreen,
  kFlagReportWindow,
  kFlagSolutionWindows,
  kFlagArraysTables,
};
using EntryFlags = std::array<bool, kEntryFlags>;
// What a cleared entry holds: every flag but "Maximize windows" and
// "Adjust Diagram Windows to Fit Screen".
EntryFlags DefaultEntryFlags();

// Start-up kinds.
enum StartupKind : std::uint8_t {
  kStartupNone = 0,
  kStartupMessage = 1,
  kStartupBitmap = 2,
  kStartupMetafile = 3,
  kStartupJpeg = 4,
};

// Puts a Windows-1252 text into a 512-byte slot as UTF-16: at most 127
// characters, then zero words; an empty text is one blank.
void PutWideSlot(std::span<std::uint8_t> slot, std::string_view text);
// The text of a slot, up to its first zero word.
std::string GetWideSlot(std::span<const std::uint8_t> slot);

class StandAloneRec {
 public:
  StandAloneRec() : bytes_(kDistributableBlockBytes, 0) { Clear(); }

  std::span<std::uint8_t> Bytes() { return bytes_; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

  std::uint8_t U8(std::size_t at) const { return bytes_[at]; }
  void SetU8(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
  std::int32_t I16(std::size_t at) const;
  void SetI16(std::size_t at, std::int32_t v);
  std::int32_t I32(std::size_t at) const;
  void SetI32(std::size_t at, std::int32_t v);
  std::string Slot(std::size_t at) const;
  void SetSlot(std::size_t at, std::string_view text);
  void ZeroSlot(std::size_t at);

  // The start-up message field: zero-terminated, at most 1022 characters.
  std::string Message() const;
  void SetMessage(std::string_view text);

  std::string FileName(int i) const { return Slot(EntryFileNameOffset(i)); }
  std::string MenuText(int i) const { return Slot(EntryMenuTextOffset(i)); }
  std::string HelpFile(int i) const { return Slot(EntryHelpFileOffset(i)); }
  std::int32_t DocumentPos(int i) const {
    return I32(EntryDocumentPosOffset(i));
  }
  EntryFlags Flags(int i) const;
  void SetFlags(int i, const EntryFlags& flags);

  // An entry back to zero strings, offset 0 and the default flags
  // (`ClearFileInfo`).
  void ClearEntry(int i);
  // The picture and reference offsets and the trailing values to 0, every
  // entry cleared (`ClearStandAlone`).
  void Clear();
  // Entry `to` takes entry `from`'s names, help file and flags.
  void CopyEntry(const StandAloneRec& from_rec, int from, int to);

 private:
  std::vector<std::uint8_t> bytes_;
};

// A help file is stored as "@#" and its 1-based position in `list`: a text
// already there gives its position, another is appended; an empty (trimmed)
// text gives an empty reference.
std::string MakeFileRef(std::vector<std::string>& list, std::string_view text);
// "@#n" back into the n-th text when n is within the list; any other text
// comes back unchanged.
std::string ResolveFileRef(const std::vector<std::string>& list,
                           std::string_view text);

// The file-reference block: a 32-bit count and, when not 0, a 32-bit byte
// size and the list as UTF-16LE text with its byte-order mark, one line
// each.
void WriteFileRefBlock(ByteWriter& out, const std::vector<std::string>& list);
// The lines of a block's text: UTF-16LE after a byte-order mark, otherwise
// Windows-1252 text as older programs stored it.
std::vector<std::string> DecodeFileRefText(std::span<const std::uint8_t> text);
// Reads a block; nothing when it ends early.
std::optional<std::vector<std::string>> ReadFileRefBlock(ByteReader& in);

}  // namespace kyv

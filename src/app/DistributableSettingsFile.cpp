// DistributableSettingsFile.cpp - the .MDI layouts, versions 1 to 11.
#include "app/DistributableSettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "core/errors/Messages.h"
#include "core/settings/SearchFolders.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryIO.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// Turns the setup of a distributable program into the bytes of a settings file and back. Saving
// writes one layout: header, program name, StandAloneRec, file references. ParseSettingsFile tells
// the layout from the first 256 bytes and, for older files, from the version number after them;
// ReadFirstVersions and ReadMiddleVersions then move the old fields to their places in the current
// record. The readers share a Cursor that remembers a failure, and LoadSettingsFile changes the
// setup's record only after a parse that gave 0.
constexpr std::string_view kHeader11 = "//UNICODE11";
constexpr std::string_view kHeader10 = "//UNICODE10";
constexpr std::size_t kCountedBytes = 256;

// Reads the layout of a file while keeping track of where it ends.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  std::span<const std::uint8_t> Take(std::size_t n) {
    // One failed Take makes the later ones fail too, so a reader may take many parts in a row and
    // test ok() once. pos_ never passes the size, so the subtraction cannot wrap.
    if (!ok_ || n > bytes_.size() - pos_) {
      ok_ = false;
      return {};
    }
    const auto part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }
  // A counted ANSI string of `capacity` characters (capacity + 1 bytes).
  std::string Counted(std::size_t capacity) {
    const auto b = Take(capacity + 1);
    if (b.empty()) return {};
    // A length byte above the capacity is cut to it. The whole field is consumed whatever the
    // text's length: capacity 80 moves on 81 bytes.
    const std::size_t n = std::min<std::size_t>(b[0], capacity);
    return std::string(b.begin() + 1, b.begin() + 1 + static_cast<std::ptrdiff_t>(n));
  }
  std::size_t position() const { return pos_; }
  std::span<const std::uint8_t> Rest() const { return bytes_.subspan(pos_); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// The range is not checked: at plus the part's size must lie within the record. An empty part, as
// from a failed Take, changes nothing.
void CopyInto(StandAloneRec& rec, std::size_t at,
              std::span<const std::uint8_t> part) {
  std::copy(part.begin(), part.end(),
            rec.Bytes().begin() + static_cast<std::ptrdiff_t>(at));
}

// A slot from a counted string, or a cleared slot for an empty one.
void PutCounted(StandAloneRec& rec, std::size_t at, const std::string& text) {
  if (text.empty()) {
    rec.ZeroSlot(at);
  } else {
    rec.SetSlot(at, text);
  }
}

bool EntryCountOk(std::int32_t n) { return n >= 1 && n <= kStandAloneEntries; }

// Versions 3 to 9, from offset 256.
int ReadMiddleVersions(Cursor& in, int version, StandAloneRec& rec) {
  const std::size_t head = version >= 7 ? 1058 : 1041;
  const auto prefix = in.Take(head);
  if (!in.ok()) return kIODiskRead;
  CopyInto(rec, 0, prefix);
  // Version 3 has six entries, 4 and 5 have ten; from 6 on the count is read from the record, so
  // the prefix must be copied first. The check below keeps a bad count from reaching past the
  // record's entries.
  std::int32_t n = version == 3 ? 6 : version <= 5 ? 10 : rec.I16(kRecEntryCountOffset);
  if (!EntryCountOk(n)) return kIODiskRead;
  // The file keeps each field together for the n entries, not entry by entry: n file names, then n
  // menu texts, then n offsets, and so on. The loops follow that order and cannot be exchanged.
  for (int i = 1; i <= n; ++i) PutCounted(rec, EntryFileNameOffset(i), in.Counted(255));
  for (int i = 1; i <= n; ++i) PutCounted(rec, EntryMenuTextOffset(i), in.Counted(255));
  for (int i = 1; i <= n; ++i)
    CopyInto(rec, EntryDocumentPosOffset(i), in.Take(4));
  for (int i = 1; i <= n; ++i) PutCounted(rec, EntryHelpFileOffset(i), in.Counted(255));
  for (int k = 0; k < kEntryFlags; ++k) {
    // One run of n bytes holds flag k, with entry i at i - 1. The ok() test in the loop is needed
    // because flags is empty after a failed Take.
    const auto flags = in.Take(static_cast<std::size_t>(n));
    for (int i = 1; i <= n && in.ok(); ++i)
      rec.SetU8(EntryFlagOffset(k, i), flags[static_cast<std::size_t>(i - 1)]);
  }
  for (int i = 1; i <= n; ++i)
    CopyInto(rec, EntryExtraByteOffset(i, 1), in.Take(kEntryExtraBytes));
  for (int k = 0; k < kSplashLines; ++k) PutCounted(rec, SplashLineOffset(k), in.Counted(255));
  for (int i = 1; i <= n; ++i)
    CopyInto(rec, EntryExtraWordOffset(i, 1), in.Take(2 * kEntryExtraWords));
  CopyInto(rec, kRecConstantsPosOffset, in.Take(4));
  PutCounted(rec, kRecMenuCaptionOffset, in.Counted(255));
  CopyInto(rec, kRecPicturePosOffset, in.Take(80));
  CopyInto(rec, kRecPicturePosOffset + 80, in.Take(12));
  // These parts have no place in the record; taking them means that a file cut short here is still
  // refused.
  if (version >= 8) in.Take(1024);
  if (version >= 9) {
    for (int k = 0; k < 3; ++k) in.Counted(255);
    in.Take(1024);
  }
  return in.ok() ? 0 : kIODiskRead;
}

// Versions 1 and 2: a record of 3342 bytes for six entries.
int ReadFirstVersions(Cursor& in, StandAloneRec& rec) {
  const auto old = in.Take(kOldSettingsRecordBytes);
  if (!in.ok()) return kIODiskRead;
  auto counted = [&old](std::size_t at, std::size_t capacity) {
    const std::size_t n = std::min<std::size_t>(old[at], capacity);
    return std::string(old.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       old.begin() + static_cast<std::ptrdiff_t>(at + 1 + n));
  };
  CopyInto(rec, 0, old.first(1041));
  constexpr int n = 6;
  // The offsets below lie one stride early because u counts from 1: file names start at 960 + 81 =
  // 1041, right after the copied prefix, and the second is at 1122. Six names end at 1527, where
  // 1398 + 129 puts the first menu text.
  for (int i = 1; i <= n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    PutCounted(rec, EntryFileNameOffset(i), counted(960 + 81 * u, 80));
    PutCounted(rec, EntryMenuTextOffset(i), counted(1398 + 129 * u, 128));
    CopyInto(rec, EntryDocumentPosOffset(i), old.subspan(2297 + 4 * u, 4));
    PutCounted(rec, EntryHelpFileOffset(i), counted(2244 + 81 * u, 80));
    for (int k = 0; k <= kFlagMaximizeWindows; ++k)
      rec.SetU8(EntryFlagOffset(k, i), old[2810 + 6 * static_cast<std::size_t>(k) + u]);
    rec.SetU8(EntryFlagOffset(kFlagTableMenu, i), old[2840 + u]);
    rec.SetU8(EntryFlagOffset(kFlagPlotMenu, i), old[2846 + u]);
    rec.SetU8(EntryFlagOffset(kFlagLookupTables, i), old[2852 + u]);
    rec.SetU8(EntryFlagOffset(kFlagFitScreen, i), old[2858 + u]);
    // These four flags are not taken from the old record but get fixed values: three things
    // allowed, the report window not.
    rec.SetU8(EntryFlagOffset(kFlagCalculateMenu, i), 1);
    rec.SetU8(EntryFlagOffset(kFlagSolutionWindows, i), 1);
    rec.SetU8(EntryFlagOffset(kFlagArraysTables, i), 1);
    rec.SetU8(EntryFlagOffset(kFlagReportWindow, i), 0);
    CopyInto(rec, EntryExtraByteOffset(i, 1),
             old.subspan(2851 + 13 * u + 1, kEntryExtraBytes));
    CopyInto(rec, EntryExtraWordOffset(i, 1),
             old.subspan(3176 + 8 * u + 2, 2 * kEntryExtraWords));
  }
  for (std::size_t k = 1; k <= 19; ++k)
    CopyInto(rec, kRecTrailingValuesOffset + 4 * (k - 1), old.subspan(3230 + 4 * k, 4));
  for (int k = 0; k < kSplashLines; ++k)
    PutCounted(rec, SplashLineOffset(k),
               counted(2862 + 81 * static_cast<std::size_t>(k + 1), 80));
  CopyInto(rec, 160190, old.subspan(3330, 12));
  // The record now says 6 while SettingsFileContents keeps 1 or 2, so ParseSettingsFile still
  // gives it the default menu caption.
  rec.SetI16(kRecVersionOffset, 6);
  return 0;
}

}  // namespace

std::vector<std::uint8_t> SettingsFileBytes(
    const std::string& exe_name, const StandAloneRec& rec,
    const std::vector<std::string>& refs) {
  ByteWriter out;
  out.Reserve(kSettingsRecordOffset + kDistributableBlockBytes);
  out.PutCounted(kHeader11, kCountedBytes - 1);
  std::vector<std::uint8_t> slot(kWideSlotBytes, 0);
  PutWideSlot(slot, exe_name);
  out.PutBytes(slot);
  out.PutBytes(rec.Bytes());
  // The references must stay last: their length varies, and the reader takes them from whatever
  // follows the record.
  WriteFileRefBlock(out, refs);
  return out.Take();
}

int ParseSettingsFile(std::span<const std::uint8_t> bytes,
                      SettingsFileContents& out) {
  SettingsFileContents got;
  Cursor in(bytes);
  const std::string header = in.Counted(kCountedBytes - 1);
  if (!in.ok()) return kIODiskRead;
  if (header == kHeader11 || header == kHeader10) {
    got.Version = header == kHeader11 ? 11 : 10;
    got.ExeName = GetWideSlot(in.Take(kWideSlotBytes));
    const auto rec = in.Take(kDistributableBlockBytes);
    if (!in.ok()) return kIODiskRead;
    CopyInto(got.Rec, 0, rec);
    if (!EntryCountOk(got.Rec.I16(kRecEntryCountOffset))) return kIODiskRead;
    if (got.Version == 11) {
      ByteReader block(in.Rest());
      auto refs = ReadFileRefBlock(block);
      if (!refs) return kIODiskRead;
      got.FileRefs = std::move(*refs);
    }
  } else {
    // In the older layouts the first 256 bytes hold the program's name itself, so a header that is
    // neither marker is kept as the name.
    got.ExeName = header;
    // The version is read without moving the cursor, because the old record starts at this same
    // offset, 256, and its reader takes these two bytes again. Bytes 9 and 0 give 9.
    const auto version_bytes = bytes.size() >= kCountedBytes + 2
                                   ? bytes.subspan(kCountedBytes, 2)
                                   : std::span<const std::uint8_t>();
    if (version_bytes.empty()) return kIODiskRead;
    got.Version = static_cast<std::int16_t>(version_bytes[0] | (version_bytes[1] << 8));
    int io = kIODiskRead;
    if (got.Version == 1 || got.Version == 2) {
      io = ReadFirstVersions(in, got.Rec);
    } else if (got.Version >= 3 && got.Version <= 9) {
      io = ReadMiddleVersions(in, got.Version, got.Rec);
    }
    if (io != 0) return io;
  }
  if (UpperAscii(got.ExeName).ends_with(".EXE"))
    got.ExeName.erase(got.ExeName.size() - 4);
  if (got.Version < 6)
    got.Rec.SetSlot(kRecMenuCaptionOffset, kDefaultFilesMenuCaption);
  // Assigned last, so a parse that failed leaves out as the caller had it.
  out = std::move(got);
  return 0;
}

bool SaveSettingsFile(const std::filesystem::path& file,
                      DistributableSetup& setup) {
  // Selecting the page stores the shown entry or applies a pending reorder, so it must come before
  // the record is turned into bytes.
  setup.SelectPage(SetupPage::Startup);
  AddSearchDir(file.parent_path().string());
  // The kind passed matters only for a figure. ShowRecord takes any kind other than none and
  // message as a figure and reads its name from the record, so the picture's real type is not
  // needed in the file.
  setup.FillRecord(kStartupBitmap);
  setup.Rec.SetI32(kRecProgramSizeOffset, 0);
  const auto bytes = SettingsFileBytes(setup.ExeName, setup.Rec, setup.FileRefs);
  if (WriteFileAtomically(
          file, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                 bytes.size()))) {
    return true;
  }
  ShowIOError(errno == ENOSPC ? kIODiskFull : kIOCannotWrite);
  return false;
}

bool LoadSettingsFile(const std::filesystem::path& file,
                      DistributableSetup& setup, bool point_decimal) {
  // Leaving the Reorder page here uses up its rows on the old record; left for later, they would
  // rearrange the loaded entries.
  setup.SelectPage(SetupPage::Startup);
  std::vector<std::uint8_t> bytes;
  int io = ReadWholeFile(file, bytes);
  SettingsFileContents got;
  if (io == 0) io = ParseSettingsFile(bytes, got);
  if (io != 0) {
    ShowIOError(io);
    return false;
  }
  AddSearchDir(file.parent_path().string());
  // Record and references must both be in place before ShowRecord, which resolves the first
  // entry's help file through them.
  setup.Rec = std::move(got.Rec);
  setup.FileRefs = std::move(got.FileRefs);
  setup.ExeName = std::move(got.ExeName);
  setup.ShowRecord(point_decimal);
  return true;
}

}  // namespace kyv

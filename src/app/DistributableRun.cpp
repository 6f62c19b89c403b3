// DistributableRun.cpp - a distributable program at run time.
#include "app/DistributableRun.h"

#include <algorithm>
#include <fstream>

#include "app/DocumentCommands.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultsFile.h"
#include "external/ExternalLoaders.h"
#include "units/ConstantsFile.h"
#include "units/UnitsTable.h"
#include "files/DocumentReader.h"
#include "platform/FileRead.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/TextRoutines.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/Services.h"

namespace kyv {

namespace fs = std::filesystem;

// Runs a program file that carries its own documents: it ends with a StandAloneRec and a four-byte
// marker, and offsets in that record point to documents, units, constants and a picture earlier in
// the file. RunningRecord rebuilds the record from G().DistributableData for the functions that
// are not handed one. StartDistributableProgram turns the arguments into an entry number for
// OpenDistributableEntry, which leaves the number it settles on in G().DistributableIndex;
// EquationsWithheld and CurrentEntryMenuText read it there. ShowStartupMessage tells the caller
// that a picture is due, and LoadStartupPicture then fetches and decodes it.
static constexpr std::size_t kMarkerBytes = 4;
// Message box kinds: OK with a warning, OK with information.
static constexpr int kWarningOkKind = 4;
static constexpr int kInformationOkKind = 1;

std::int32_t DistributableIndexFromArguments(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a.size() < 2 || a[0] != '/' || a[1] < '1' || a[1] > '9') continue;
    std::int32_t n = 0;
    // At most three digits are read and a non-digit ends them, so n stays below 1000. "/12x" gives
    // 12, "/250" is past the last entry and gives 1, and "/1005" is read as 100.
    for (std::size_t i = 1; i < a.size() && i <= 3; ++i) {
      if (a[i] < '0' || a[i] > '9') break;
      n = n * 10 + (a[i] - '0');
    }
    return n >= 1 && n <= kStandAloneEntries ? n : 1;
  }
  return 1;
}

// Builds a new record on each call, so changing the result does not reach the global bytes. Data
// of any other size than a whole block is ignored, and the record stays as its constructor left
// it.
StandAloneRec RunningRecord() {
  StandAloneRec rec;
  const std::vector<std::uint8_t>& data = G().DistributableData;
  if (data.size() == kDistributableBlockBytes)
    std::copy(data.begin(), data.end(), rec.Bytes().begin());
  return rec;
}

DistributablePermissionsRec EntryPermissions(const StandAloneRec& rec,
                                             std::int32_t index) {
  const EntryFlags f = rec.Flags(std::clamp(index, 1, kStandAloneEntries));
  DistributablePermissionsRec p;
  p.EquationsVisible = f[kFlagEquationsVisible];
  p.EquationsReadOnly = f[kFlagEquationsReadOnly];
  p.FormattedVisible = f[kFlagFormattedVisible];
  p.AllowCalculate = f[kFlagCalculateMenu];
  p.AllowTables = f[kFlagTableMenu];
  p.AllowPlots = f[kFlagPlotMenu];
  p.AllowLookup = f[kFlagLookupTables];
  p.AllowSolution = f[kFlagSolutionWindows];
  p.AllowArrays = f[kFlagArraysTables];
  p.AllowReport = f[kFlagReportWindow];
  return p;
}

bool EquationsWithheld() {
  return DistributableProgram() &&
         !EntryPermissions(RunningRecord(), G().DistributableIndex)
              .EquationsVisible;
}

static bool IsSeparator(std::string_view file) { return file.starts_with('-'); }

std::vector<std::string> DistributableFileMenu(const StandAloneRec& rec) {
  std::vector<std::string> items;
  int documents = 0;
  for (int i = 1; i <= kStandAloneEntries; ++i) {
    const std::string file(TrimBlanksAndControls(rec.FileName(i)));
    // The first blank file name ends the menu, even if later entries are filled. Each entry before
    // it adds exactly one item, separators included, so item p counted from 0 belongs to entry p +
    // 1.
    if (file.empty()) break;
    if (IsSeparator(file)) {
      items.emplace_back("-");
    } else {
      items.push_back(rec.MenuText(i));
      ++documents;
    }
  }
  if (documents < 2) items.clear();
  return items;
}

std::string DistributableCaption(const fs::path& program,
                                 std::string_view menu_text) {
  std::string menu(menu_text);
  // The position found in the upper-case copy is used on the original, which relies on UpperAscii
  // keeping the length. The first match cuts all that follows: "Cycle.kyv (demo)" becomes "Cycle".
  const std::size_t kyv = UpperAscii(menu).find(".KYV");
  if (kyv != std::string::npos) menu.resize(kyv);
  return "KYV Distributable  " + Utf8ToCp1252(program.filename().string()) +
         ":  " + menu;
}

static std::string DistributableRunBareName(std::string_view file) {
  const std::size_t slash = file.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? file
                                                     : file.substr(slash + 1));
}

std::vector<HelpMenuItem> StdAloneHelpItems(const StandAloneRec& rec,
                                            std::int32_t index) {
  index = std::clamp(index, 1, kStandAloneEntries);
  std::vector<HelpMenuItem> items;
  if (!TrimBlanksAndControls(rec.HelpFile(index)).empty())
    items.push_back(
        {StdAloneHelpItem::HelpForFile,
         "Help for " + DistributableRunBareName(rec.FileName(index))});
  if (rec.U8(kRecStartupKindOffset) != kStartupNone)
    items.push_back({StdAloneHelpItem::ViewStartup, "View startup message"});
  return items;
}

fs::path StdAloneHelpFile(const StandAloneRec& rec,
                          const std::vector<std::string>& refs,
                          std::int32_t index) {
  index = std::clamp(index, 1, kStandAloneEntries);
  // The reference is resolved first and trimmed afterwards, so blanks around the resolved name do
  // not reach the search.
  const std::string name(
      TrimBlanksAndControls(ResolveFileRef(refs, rec.HelpFile(index))));
  fs::path file;
  if (!name.empty() && FileFound(name, file)) return file;
  G().services->Beep();
  ShowMessageDlg(name + " was not found.", kWarningOkKind, /*sound=*/false);
  return {};
}

std::vector<std::uint8_t> StartupPictureBytes(const fs::path& program,
                                              const StandAloneRec& rec) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(program, ec);
  const std::int64_t pos = rec.I32(kRecPicturePosOffset);
  // The size test must come before the subtraction below: the sizes are unsigned, and a file
  // shorter than the record and marker would wrap to a huge end.
  if (ec || pos <= 0 || size < kMarkerBytes + kDistributableBlockBytes)
    return {};
  // The picture runs to the next block: a document, or the record.
  std::uint64_t end = size - kMarkerBytes - kDistributableBlockBytes;
  // Entries need not be in file order, so the lowest document offset above pos is looked for. With
  // the picture at 5000, documents at 3000 and 9000 and the record at 20000, end becomes 9000 and
  // the picture has 4000 bytes.
  for (int i = 1; i <= kStandAloneEntries; ++i) {
    const std::int64_t doc = rec.DocumentPos(i);
    if (doc > pos && static_cast<std::uint64_t>(doc) < end)
      end = static_cast<std::uint64_t>(doc);
  }
  // Without this test an offset past the record would give a negative length, which is huge as an
  // unsigned size.
  if (static_cast<std::uint64_t>(pos) >= end) return {};
  std::ifstream in(program, std::ios::binary);
  in.seekg(pos);
  std::vector<std::uint8_t> bytes(end - static_cast<std::uint64_t>(pos));
  in.read(reinterpret_cast<char*>(bytes.data()),
          static_cast<std::streamsize>(bytes.size()));
  if (!in) return {};
  return bytes;
}

bool ShowStartupMessage(const StandAloneRec& rec) {
  const int kind = rec.U8(kRecStartupKindOffset);
  if (kind == kStartupMessage) {
    ShowMessageDlg(rec.Message(), kInformationOkKind, /*sound=*/false);
    return false;
  }
  return kind >= kStartupBitmap && kind <= kStartupJpeg &&
         rec.I32(kRecPicturePosOffset) > 0;
}

// A program file read whole to find its documents: as large as a program
// with a hundred documents may grow.
static constexpr std::uintmax_t kMaxProgramFileBytes = std::uintmax_t{1} << 32;

bool OpenDistributableEntry(std::int32_t index) {
  Globals& g = G();
  index = std::clamp(index, 1, kStandAloneEntries);
  const StandAloneRec rec = RunningRecord();
  std::vector<std::uint8_t> bytes;
  int io = ReadWholeFile(RunningProgramFile(), bytes, kMaxProgramFileBytes);
  DistributableSource source;
  source.Bytes = bytes;
  const std::uint64_t record_at =
      bytes.size() >= kMarkerBytes + kDistributableBlockBytes
          ? bytes.size() - kMarkerBytes - kDistributableBlockBytes
          : 0;
  // Offset 0 stands for an entry without a document and is accepted. One bad offset refuses the
  // whole file, whichever entry was asked for. The loop still runs to its end, so DocumentOffsets
  // has entry i at i - 1.
  for (int i = 1; i <= kStandAloneEntries; ++i) {
    const std::int64_t at = rec.DocumentPos(i);
    // A document past the record is a damaged file, never read.
    if (io == 0 && (at < 0 || static_cast<std::uint64_t>(at) >= record_at))
      io = at == 0 ? 0 : kIODiskRead;
    source.DocumentOffsets.push_back(at);
  }
  // The entry whose document opens is the current one: the caption, menus
  // and Help items follow the document shown, not an entry without one.
  while (index > 1 && rec.DocumentPos(index) == 0) --index;
  // The walk down stops at entry 1 even when that has no document. Asked for 5 with documents in 2
  // and 3, it settles on 3.
  source.DocumentNo = index;
  const EntryFlags f = rec.Flags(index);
  source.Windows.DiagramForemost = f[kFlagDiagramForemost];
  source.Windows.MaximizeWindows = f[kFlagMaximizeWindows];
  source.Windows.EquationsVisible = f[kFlagEquationsVisible];
  source.Windows.FormattedVisible = f[kFlagFormattedVisible];
  // Set before the document is read, so EquationsWithheld already answers for the new entry during
  // the read.
  g.DistributableIndex = index;
  if (io == 0 && !g.SkipAppendedDocument &&
      ReadDistributableDocument(ProgramSectionTable(), source))
    return true;
  // A false from ReadDistributableDocument, or a set SkipAppendedDocument, leads to the empty
  // document without an error from here.
  if (io != 0) ShowIOError(io);
  NewDocument();
  return false;
}

// The bytes from `from` to `to` of `program`; false when they are not
// all within it.
static bool ReadBlock(const fs::path& program, std::int64_t from, std::int64_t to,
                      std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(program, ec);
  // Equal offsets pass and give an empty block. The tests also keep the size given to resize from
  // being negative or larger than the file.
  if (ec || from <= 0 || to < from || static_cast<std::uintmax_t>(to) > size)
    return false;
  bytes.resize(static_cast<std::size_t>(to - from));
  std::ifstream in(program, std::ios::binary);
  in.seekg(from);
  in.read(reinterpret_cast<char*>(bytes.data()),
          static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(in);
}

void LoadStoredUnitsAndConstants() {
  const StandAloneRec rec = RunningRecord();
  const fs::path program = RunningProgramFile();
  const std::int64_t units_at = rec.I32(kRecUnitsPosOffset);
  const std::int64_t constants_at = rec.I32(kRecConstantsPosOffset);
  // The picture's offset is also where the constants end, so it is needed even without a picture:
  // 0 there makes the second ReadBlock fail.
  const std::int64_t picture_at = rec.I32(kRecPicturePosOffset);
  std::vector<std::uint8_t> units, constants;
  // Both blocks are read before the old list is freed, so a bad offset leaves the units and
  // constants in use untouched.
  if (!ReadBlock(program, units_at, constants_at, units) ||
      !ReadBlock(program, constants_at, picture_at, constants)) {
    ShowIOError(kIODiskRead);
    return;
  }
  FreeUnitList();
  if (!ReadStoredUnitList(units)) ShowIOError(kIODiskRead);
  ReadStoredConstantList(constants);
}

void StartDistributableProgram(const std::vector<std::string>& args) {
  Globals& g = G();
  const StandAloneRec rec = RunningRecord();
  if (rec.U8(kRecUSSettingOffset) != 0) SetSeparatorCharacterSets('.');
  AddExternalPropertyLibraryEntry();
  g.RecentFiles = DistributableFileMenu(rec);
  OpenDistributableEntry(DistributableIndexFromArguments(args));
}

std::string CurrentEntryMenuText() {
  return RunningRecord().MenuText(std::clamp(G().DistributableIndex, 1,
                                             kStandAloneEntries));
}

static constexpr int kStartupTopMargin = 48;

StartupPlace StartupPicturePlace(int screen_width, int screen_height,
                                 int window_width, int window_height) {
  StartupPlace p;
  // Taking off the margin before halving puts the window 24 pixels above the true centre: 800 by
  // 600 on 1920 by 1080 gives Left 560 and Top 216. A window larger than the screen gets Left 0
  // and Top 48.
  p.Left = std::max(0, (screen_width - window_width) / 2);
  p.Top = std::max(kStartupTopMargin,
                   (screen_height - window_height - kStartupTopMargin) / 2);
  return p;
}

bool IsDistributableProgramFile(const fs::path& program) {
  std::ifstream in(program, std::ios::binary);
  // The seek fails for a file shorter than the marker and for one that did not open, so both
  // answer false.
  if (!in.seekg(-static_cast<std::streamoff>(kMarkerBytes), std::ios::end))
    return false;
  std::uint8_t b[kMarkerBytes] = {};
  if (!in.read(reinterpret_cast<char*>(b), kMarkerBytes)) return false;
  // The marker is stored lowest byte first. The bytes are widened to unsigned before the shift,
  // since b[3] << 24 as an int could reach the sign bit.
  const auto marker = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
      static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
  return marker == kDistributableMarker;
}

fs::path BundleDataFolder(const fs::path& program) {
  // Drops the program's name and then its folder: "cycle/bin/run" gives "cycle/data".
  return program.parent_path().parent_path() / "data";
}

void StartupPictureFailed() {
  PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
}

bool LoadStartupPicture(const fs::path& program, const StandAloneRec& rec,
                        const PictureDecoder& decode) {
  const int kind = rec.U8(kRecStartupKindOffset);
  const std::vector<std::uint8_t> bytes = StartupPictureBytes(program, rec);
  // The tests run left to right, so decode is not called for a metafile or for empty bytes. Any
  // kind but a bitmap is offered as "JPG", so the kind must already be known to be a picture,
  // which a true from ShowStartupMessage tells.
  if (kind == kStartupMetafile || bytes.empty() ||
      !decode(bytes, kind == kStartupBitmap ? "BMP" : "JPG")) {
    StartupPictureFailed();
    return false;
  }
  return true;
}

}  // namespace kyv

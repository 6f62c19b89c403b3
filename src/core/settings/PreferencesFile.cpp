// PreferencesFile.cpp - storing and loading the preferences file, and the
// files kept in step with the settings.
#include "core/settings/PreferencesFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultVarInfoFile.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/RecordCodec.h"
#include "core/settings/SearchFolders.h"
#include "core/settings/SettingRanges.h"
#include "platform/BinaryIO.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;

namespace kyv {

namespace {

// The contents of a preferences file, read apart from the shared area so
// that a file that fails half-way changes nothing.
struct PreferencesImage {
  // Decides how ParseRecentFiles reads its block and which values CommitPreferences forces on
  // older files.
  std::int32_t version = 0;
  UnitInfoRec unit_info;
  StopCriteriaRec stop_criteria;
  FormatInfoRec format_info;
  std::array<DefaultVarInfoRec, kLetterCount> var_info;
  std::vector<std::string> folders;
  std::vector<std::string> recent_files;
  bool has_tail = false;       // user name, colour and reserved bytes
  bool has_user_name = false;  // the tail held a user name
  std::string user_name;
};

}  // namespace

// Folders and version-4 recent files: a counted string of 255 characters.
static constexpr std::size_t kCountedEntryBytes = 256;
static constexpr std::size_t kReservedTailBytes = 16;
// Compared with the first byte of the file, which in a preferences file belongs to the version
// number.
static constexpr std::uint8_t kNotPreferencesMark = 'D';
// Versions 4 and lower hold the recent files as counted strings.
static constexpr std::int32_t kLastCountedRecentVersion = 4;
// Both bounds are allowed values; StorePreferences replaces anything outside them with the
// fallback.
static constexpr std::int32_t kMinConditionNumberExp = 4;
static constexpr std::int32_t kMaxConditionNumberExp = 14;
static constexpr std::int32_t kFallbackConditionNumberExp = 7;
// Entries 0 (documents) and 1 (user library) are the ones read by index, so a loaded list never
// has fewer than two.
static constexpr std::size_t kMinFolderEntries = 2;
static constexpr std::size_t kEmptyFolderEntries = 3;
static constexpr std::string_view kDefaultVarInfoFile = "KYV_DFLT.DVI";
static constexpr std::string_view kSIDefaultUnitsFile = "SI_DefaultUnits.unt";
static constexpr std::string_view kEngDefaultUnitsFile = "Eng_DefaultUnits.unt";
static constexpr std::string_view kRecentFileLineEnd = "\r\n";

// Whether `count` items of `item_bytes` each fit in what `r` has left.
static bool CountFits(std::int32_t count, std::size_t item_bytes,
                      const ByteReader& r) {
  // Dividing the bytes left avoids an overflow that multiplying the count could cause: with 1000
  // bytes left and 256 per item, 3 items fit and a count of 4 is refused. The sign is tested
  // before the cast, which would turn a negative count into a huge one.
  return r.ok() && count >= 0 &&
         static_cast<std::size_t>(count) <= r.remaining() / item_bytes;
}

// Reads `count` fixed-size entries and appends them to `out`. After a failure `out` may hold some
// of them, which does no harm because the caller drops the whole image.
[[nodiscard]] static bool ParseCountedEntries(ByteReader& r, std::int32_t count,
                                              std::vector<std::string>& out) {
  if (!CountFits(count, kCountedEntryBytes, r)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    out.push_back(r.GetCounted(kFolderCapacity));
  }
  return r.ok();
}

// The leading number has two meanings: up to version 4 it counts entries, later it counts the
// bytes of one text with a line per file.
[[nodiscard]] static bool ParseRecentFiles(std::span<const std::uint8_t> bytes,
                                           ByteReader& r,
                                           PreferencesImage& img) {
  const std::int32_t count = r.GetI32();
  if (img.version <= kLastCountedRecentVersion) {
    return ParseCountedEntries(r, count, img.recent_files);
  }
  // With an item size of 1 this keeps the subspan below within the file.
  if (!CountFits(count, 1, r)) return false;
  const auto text = bytes.subspan(r.position(), count);
  // The text is taken from `bytes` directly, so the reader has to be moved past it for ParseTail
  // to start at the right place.
  r.Skip(text.size());
  img.recent_files = SplitTextLines(std::string_view(
      reinterpret_cast<const char*>(text.data()), text.size()));
  return r.ok();
}

// Reads what PreferencesBytes writes after the recent files: a name length, the name as a counted
// field only when that length is not 0, the colour and the reserved bytes.
[[nodiscard]] static bool ParseTail(ByteReader& r, PreferencesImage& img) {
  const std::int32_t length = r.GetI32();
  if (!r.ok() || length < 0 ||
      static_cast<std::size_t>(length) > kNetworkUserNameCapacity) {
    return false;
  }
  if (length > 0) {
    img.user_name = r.GetCounted(kNetworkUserNameCapacity);
    img.has_user_name = true;
  }
  r.GetI32();  // the stored colour gives way to yellow
  r.Skip(kReservedTailBytes);
  img.has_tail = true;
  return r.ok();
}

// The order of the reads must match the writes in PreferencesBytes; a field added to one has to be
// added to the other at the same place.
[[nodiscard]] static bool ParsePreferences(std::span<const std::uint8_t> bytes,
                                           PreferencesImage& img) {
  ByteReader r(bytes);
  img.version = r.GetI32();
  bool ok = ReadUnitInfoRec(r, img.unit_info);
  // The read stands left of `&& ok` so that it runs even after an earlier record has failed.
  ok = ReadStopCriteriaRec(r, img.stop_criteria) && ok;
  ok = ReadFormatInfoRec(r, img.format_info) && ok;
  for (DefaultVarInfoRec& d : img.var_info) {
    ok = ReadDefaultVarInfoRec(r, d) && ok;
  }
  if (!ok || !r.ok()) return false;
  const std::int32_t folders = r.GetI32();
  // A negative count passes this test but is refused by CountFits in ParseCountedEntries.
  if (!r.ok() || folders > static_cast<std::int32_t>(kMaxPreferredFolders)) {
    return false;
  }
  if (!ParseCountedEntries(r, folders, img.folders)) return false;
  if (!ParseRecentFiles(bytes, r, img)) return false;
  // A file that ends after the recent files is complete; `has_tail` stays false and the current
  // user name and colour are kept.
  if (r.remaining() == 0) return true;
  return ParseTail(r, img);
}

// Values outside their ranges give way to the built-in ones.
static void CheckPreferences(PreferencesImage& img, SettingNotes& notes) {
  // The reference record starts as a copy of the loaded one, so a field that SetBuiltInUnitInfo
  // does not set equals the loaded value. The format record below is prepared the same way.
  UnitInfoRec unit_info = img.unit_info;
  SetBuiltInUnitInfo(unit_info);
  CheckUnitInfo(img.unit_info, unit_info, notes);
  CheckAngleFactor(img.unit_info, unit_info, notes);
  CheckStopCriteria(img.stop_criteria, BuiltInStopCriteria(), notes);
  FormatInfoRec format_info = img.format_info;
  SetBuiltInFormatInfo(format_info);
  CheckFormatInfo(img.format_info, format_info, notes);
  CheckDefaultVarInfo(img.var_info, notes);
}

// The preferences and the solver's steps name the step settings alike.
template <class From, class To>
static void CopyIntegrationSteps(const From& from, To& to) {
  to.IntegralMinStep = from.IntegralMinStep;
  to.IntegralMaxStep = from.IntegralMaxStep;
  to.IntegralHalve = from.IntegralHalve;
  to.IntegralDouble = from.IntegralDouble;
  to.IntegralFixedStep = from.IntegralFixedStep;
  to.IntegralCutEveryNSteps = from.IntegralCutEveryNSteps;
}

// Puts a checked image into the shared settings: first the defaults, then the current settings
// taken from them. The folder and recent-file lists are moved out, so `img` must not be used for
// them afterwards.
static void CommitPreferences(PreferencesImage& img) {
  Globals& g = G();
  img.format_info.ShowLocal = true;
  if (img.version < 2) {
    img.format_info.KeyVarColorNo = 5;
    img.format_info.KeyVarStyleNo = 1;
  }
  g.DefaultUnitInfo = img.unit_info;
  g.DefaultStopCriteria = img.stop_criteria;
  g.DefaultFormatInfo = img.format_info;
  g.DefaultVarInfo = img.var_info;
  g.PreferredFolders = std::move(img.folders);
  // A list of one entry is replaced as well, by three empty ones, so that indexes 0 and 1 exist.
  if (g.PreferredFolders.size() < kMinFolderEntries) {
    g.PreferredFolders.assign(kEmptyFolderEntries, std::string());
  }
  g.RecentFiles = std::move(img.recent_files);
  if (img.has_tail) {
    if (img.has_user_name) g.NetworkUserName = img.user_name;
    g.HighlightColor = kHighlightYellow;
  }

  g.UnitInfo = g.DefaultUnitInfo;
  // `f` refers to the defaults themselves, so the two adjustments below reach both the defaults
  // and the current format copied from them.
  FormatInfoRec& f = g.DefaultFormatInfo;
  if (img.version < 4) f.Sounds = {1, 1, 1, 1, 1};
  // Stored values below 3 become 4; 3 and above stay.
  if (f.PrintExactly < 3) f.PrintExactly = 4;
  g.FormatInfo = f;
  g.StopCriteria = g.DefaultStopCriteria;
  // Reads the steps out of DefaultFormatInfo, so it has to follow the assignment of that record.
  LoadIntegrationStepsFromFormat();
}

bool ReadDefaultUnitsFile(const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  // An unreadable file returns before anything is changed, so the present list and its changed
  // flag survive.
  if (ReadWholeFile(file, bytes) != 0) return false;
  Globals& g = G();
  g.DefaultUnitsList = SplitTextLines(PlainTextToCp1252(std::string_view(
      reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  // The list now equals the file, so SaveDefaultUnits has nothing to write until the flag is set
  // again.
  g.DefaultUnitsChanged = false;
  return true;
}

// The preferred documents folder becomes the working folder; the unit
// files are then read from there.
static void MoveWorkingFolder() {
  Globals& g = G();
  // Three sources are tried in turn: the preferred documents folder, the folder of the preferences
  // file, and the present working folder.
  std::string folder =
      g.PreferredFolders.empty() ? std::string() : g.PreferredFolders[0];
  if (folder.empty()) {
    folder = fs::path(NormalizeSeparators(g.PreferencesFileName))
                 .parent_path()
                 .string();
  }
  if (folder.empty()) folder = g.WorkingFolder.string();
  // One trailing separator is dropped because the unit file name below adds its own: "C:\Docs\"
  // gives "C:\Docs\SI_DefaultUnits.unt", not a doubled backslash.
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
    folder.pop_back();
  }
  // The program's own folder is not taken as working folder; the function leaves with the working
  // folder and the units as they were.
  if (IsSameFolder(folder, g.ProgramFolder.string())) return;
  // A folder of another machine would leave the program without units.
  const auto resolved = ResolveExisting(folder, g.WorkingFolder);
  std::error_code ec;
  if (!resolved || !fs::is_directory(*resolved, ec)) return;
  g.WorkingFolder = *resolved;
  if (g.ReloadUnitFiles) g.ReloadUnitFiles(g.WorkingFolder);
  // The name is built from the folder as stored, not from the resolved path. It is set even when
  // no such file exists, and SaveDefaultUnits later writes to that name.
  g.DefaultUnitsFile =
      folder + "\\" +
      std::string(g.UnitInfo.Units == Eng ? kEngDefaultUnitsFile
                                          : kSIDefaultUnitsFile);
  fs::path found;
  if (FileFound(g.DefaultUnitsFile, found)) {
    // Cleared first, so a file that is found but cannot be read leaves an empty list instead of
    // the units of the previous folder.
    g.DefaultUnitsList.clear();
    (void)ReadDefaultUnitsFile(found);
  }
}

static std::vector<std::uint8_t> PreferencesBytes() {
  const Globals& g = G();
  ByteWriter w;
  w.PutI32(kPreferencesFileVersion);
  WriteUnitInfoRec(w, g.DefaultUnitInfo);
  WriteStopCriteriaRec(w, g.DefaultStopCriteria);
  WriteFormatInfoRec(w, g.DefaultFormatInfo);
  for (const DefaultVarInfoRec& d : g.DefaultVarInfo) {
    WriteDefaultVarInfoRec(w, d);
  }
  // Capped because ParsePreferences refuses a file with more folders than this.
  const std::size_t folders =
      std::min(g.PreferredFolders.size(), kMaxPreferredFolders);
  w.PutI32(static_cast<std::int32_t>(folders));
  for (std::size_t i = 0; i < folders; ++i) {
    w.PutCounted(g.PreferredFolders[i], kFolderCapacity);
  }
  // The recent files go out as one text preceded by its size in bytes, line ends included: names
  // of 10 and 5 characters give 12 + 7 = 19.
  std::string recent;
  for (const std::string& line : g.RecentFiles) {
    recent += line;
    recent += kRecentFileLineEnd;
  }
  w.PutI32(static_cast<std::int32_t>(recent.size()));
  for (const char c : recent) w.PutU8(static_cast<std::uint8_t>(c));
  // Cut before its length is written, since ParseTail refuses a length above the capacity.
  const std::string user = CutText(g.NetworkUserName, kNetworkUserNameCapacity);
  w.PutI32(static_cast<std::int32_t>(user.size()));
  if (!user.empty()) w.PutCounted(user, kNetworkUserNameCapacity);
  w.PutI32(g.HighlightColor);
  w.PutZeros(kReservedTailBytes);
  return w.Take();
}

}  // namespace kyv

// Writes the defaults and then loads the same file again, so the current settings follow the
// defaults and the values pass the checks of a normal load. When the write fails, the error is
// shown and nothing is reloaded.
void kyv::StorePreferences(std::string_view FileName) {
  Globals& g = G();
  if (DistributableProgram()) return;
  // The steps in use live in IntegrationSteps and are saved only as part of the format record.
  // Without this copy the file would keep the old steps, and the reload would put them back in
  // force.
  StoreIntegrationStepsToFormat();
  // A reference, so a replaced value changes the setting itself as well as the file: 3 or 15
  // becomes 7, while 4 and 14 stay.
  std::int32_t& exp = g.DefaultFormatInfo.ConditionNumberMaxExp;
  if (exp < kMinConditionNumberExp || exp > kMaxConditionNumberExp) {
    exp = kFallbackConditionNumberExp;
  }
  const std::vector<std::uint8_t> bytes = PreferencesBytes();
  if (const int io = WriteSettingsFile(SettingsFileForWriting(FileName), bytes);
      io != 0) {
    ShowIOError(io);
    return;
  }
  (void)LoadPreferences(FileName);
}

bool kyv::LoadPreferences(std::string_view FileName) {
  const auto file = SettingsFileForReading(FileName);
  if (!file) {
    ShowIOError(kIOFileNotFound);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (const int io = ReadWholeFile(*file, bytes); io != 0) {
    ShowIOError(io);
    return false;
  }
  // Tested before `bytes[0]` is looked at; an empty file is reported as a read error.
  if (bytes.empty()) {
    ShowIOError(kIODiskRead);
    return false;
  }
  // Such a file may well be a document saved under this name: it is
  // refused, and kept.
  if (bytes[0] == kNotPreferencesMark) {
    G().MessageArgs = {
        CutText(Utf8ToCp1252(file->string()), kMessageArgCapacity), "", "", ""};
    ShowMessageDlg(GetMessageText(kErrNotPreferencesFile), 0, /*sound=*/true);
    return false;
  }
  // Everything is read into this local image, so a file that breaks off returns below with the
  // shared settings unchanged.
  PreferencesImage img;
  if (!ParsePreferences(bytes, img)) {
    ShowIOError(kIODiskRead);
    return false;
  }
  SettingNotes notes;
  // The order matters: values are checked before they are committed, and MoveWorkingFolder needs
  // the committed folders and unit system. The notes come last, when the settings are already in
  // force.
  CheckPreferences(img, notes);
  CommitPreferences(img);
  MoveWorkingFolder();
  notes.Show();
  return true;
}

void kyv::StoreIntegrationStepsToFormat() {
  Globals& g = G();
  CopyIntegrationSteps(g.IntegrationSteps, g.DefaultFormatInfo);
}

void kyv::LoadIntegrationStepsFromFormat() {
  Globals& g = G();
  CopyIntegrationSteps(g.DefaultFormatInfo, g.IntegrationSteps);
}

// The list is held as Windows-1252 text and leaves as UTF-8, one line per entry;
// ReadDefaultUnitsFile converts it back. An empty list gives an empty text.
std::string kyv::UnitsListFileText(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& line : entries) {
    text += Cp1252ToUtf8(line);
    text += '\n';
  }
  return text;
}

void kyv::SaveDefaultUnits() {
  Globals& g = G();
  if (!g.DefaultUnitsEnabled || !g.DefaultUnitsChanged) return;
  const std::string text = UnitsListFileText(g.DefaultUnitsList);
  const std::span<const std::uint8_t> bytes(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // The flag is cleared only after a successful write, so after a failure the next call tries
  // again.
  if (WriteSettingsFile(SettingsFileForWriting(g.DefaultUnitsFile), bytes) ==
      0) {
    g.DefaultUnitsChanged = false;
  }
}

void kyv::LoadDefaultVarInfoFile() {
  Globals& g = G();
  // The full name is looked for; only the stored name is cut. The user's
  // copy in the settings folder, else the program's: never the folder the
  // program was started in, which would change every guess unseen.
  const fs::path folder =
      g.ProgramFolder.empty() ? UserConfigFolder() : g.ProgramFolder;
  if (folder.empty()) return;
  const std::string name = (folder / kDefaultVarInfoFile).string();
  g.DefaultVarInfoFileName = CutText(name, kDefaultVarInfoFileNameCapacity);
  const std::optional<fs::path> file = SettingsFileForReading(name);
  // A missing file is no error: the variable defaults stay as they are, though the file name above
  // is already stored.
  if (!file) return;
  // Loaded into a local table first, so a file that fails to load leaves the shared defaults
  // alone.
  DefaultVarInfoTable var_info;
  if (const int io = LoadDviFile(*file, var_info); io != 0) {
    ShowIOError(io);
    return;
  }
  SettingNotes notes;
  CheckDefaultVarInfo(var_info, notes);
  // Replaces the whole table, including values that came from the preferences file if that was
  // loaded earlier.
  g.DefaultVarInfo = var_info;
  notes.Show();
}

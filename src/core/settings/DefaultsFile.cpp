// DefaultsFile.cpp - reading and writing the start-up settings.
#include "core/settings/DefaultsFile.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/RecordCodec.h"
#include "core/settings/SettingRanges.h"
#include "core/text/TextRoutines.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;

namespace kyv {

namespace {

// Loads the start-up settings at the end of a distributable program or from a defaults file, and
// writes them back in the same layout. LoadStartupSettings picks the byte source, parses it into a
// private DefaultsImage, checks and completes that image, and only then commits it to the shared
// Globals. The order matters: the checks must precede CompleteImage, which derives values from the
// checked ones, and the commit must precede FinishStartupSettings, which copies the defaults into
// the current settings. When parsing fails, the image is rebuilt from built-in values, so the
// later steps run in either case.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The settings of a defaults file, read apart from the shared area so that
// a file that fails half-way changes nothing.
struct DefaultsImage {
  UnitInfoRec unit_info;
  StopCriteriaRec stop_criteria;
  std::array<DefaultVarInfoRec, kLetterCount> var_info;
  FormatInfoRec format_info;
  // Not a record of its own in the file: CompleteImage fills it from the preferences or from fixed
  // values, depending on the version.
  Globals::IntegrationStepsRec steps;
  int version = kDefaultsFileVersion;
};

// The last two both lead to the built-in settings; they are kept apart because each has its own
// message.
enum class ReadOutcome { Ok, Unreadable, From64BitBuild };

// The bytes that hold the settings and the name to show when they fail.
struct SettingsSource {
  // Stays false when there is no file or reading it fails; LoadStartupSettings then skips parsing
  // and treats the settings as unreadable.
  bool found = false;
  std::vector<std::uint8_t> bytes;
  std::string name;
};

}  // namespace

// Version 17 begins with the first 15 bytes of the unit settings.
static constexpr std::size_t kLegacyUnitBytes = 15;
// A file of the 64-bit build begins with "@".
static constexpr std::uint8_t kFirstByteOf64BitBuild = 64;
// Versions 3 and 4 hold the preferences up to NFileList.
static constexpr std::size_t kShortFormatBytes = 33;
// Versions up to 2 hold a block of their own.
static constexpr std::size_t kFirstFormatBytes = 17;
// The marker is the last thing in the program file, with the data block directly in front of it.
static constexpr std::size_t kMarkerBytes = 4;
static constexpr int kTextbookMenuValue = 12;
// Each attempt waits for the user; the bound only guards against a dialog
// that answers by itself.
static constexpr int kMaxPasswordAttempts = 20;
static constexpr int kYesNoErrorBox = 3;
static constexpr std::size_t kAskedUserNameLength = 260;
static constexpr std::int32_t kUpgradeAutoSaveMinutes = 10;
static constexpr int kPrintExactlyDefault = 4;
// On Linux this link leads to the executable of the running process.
static constexpr std::string_view kProgramFileLink = "/proc/self/exe";

// Integration steps for files that predate their settings.
static constexpr Globals::IntegrationStepsRec kOldFileIntegrationSteps = {
    5, 0.0005L, 0.02L, 0.001L, 0.00001L, -0.004L};

// Low byte first, with the sign kept: bytes 2C 01 give 300, FF FF give -1. The caller must make
// sure that i + 1 lies inside the span.
static std::int32_t Int16At(std::span<const std::uint8_t> b, std::size_t i) {
  return static_cast<std::int16_t>(b[i] | (b[i + 1] << 8));
}

// The caller must make sure that four bytes exist at i, since subspan does not check it.
static std::int32_t Int32At(std::span<const std::uint8_t> b, std::size_t i) {
  ByteReader r(b.subspan(i, 4));
  return r.GetI32();
}

// Sets the second 16-bit element of a two-element group.
static void SetSecondInt16(std::array<std::uint8_t, 4>& group, int value) {
  // Skips the first two bytes, so the first element of the group keeps its value.
  SetInt16Group(std::span(group).subspan(2), {value});
}

// Works on whichever record it is given: the image while an old file is parsed, or the shared
// default preferences through ApplyOldFormatDefaults.
static void ApplyOldFormatDefaultsTo(FormatInfoRec& f) {
  f.ShowLocal = true;
  f.PlotWidth = 300;
  f.PlotHeight = 200;
  f.PlotLeft = 120;
  f.PlotTop = 50;
  SetInt16Group(f.AxisColorNo, {0, 0, 0, 0});
  SetInt16Group(f.AxisStyleNo, {0, 0, 0, 0});
  SetInt16Group(f.AxisFontNo, {0, 0, 0, 0});
  SetInt16Group(f.AxisSizeNo, {15, 15, 15, 15});
  f.BorderPenThick = false;
  f.BorderColorNo = 0;
  f.GridLineNo = -1;
  f.GridLineColorNo = 9;
  f.MajorTickSize = 5;
  f.MinorTickSize = 3;
  f.AutoCheckUnits = true;
  f.DontEnhanceConvergence = false;
  f.PrintColor = false;
  f.HideSpeedbar = false;
  f.doComplex = false;
  f.Usingj = false;
  f.CopyPlotInColor = false;
  f.PlotCopyRes = 0;
  f.doPlotCopyPrompt = false;
  f.doBitmapPlotCopy = 2;
  f.AutoSaveMinutes = 0;
  f.ExtraIF = 0;
  f.ConditionNumberMaxExp = 7;
  f.TabWidth = {0, 0, 0, 0, 0};
  f.IntegralFixedStep = 0.0L;
  f.ExtraE = {0.0L, 0.0L, 0.0L, 0.0L};
  f.Sounds = {1, 1, 1, 1, 1};
}

// The preferences block of versions up to 2, field by field.
static void ConvertFirstFormat(std::uint8_t version,
                               std::span<const std::uint8_t> b,
                               FormatInfoRec& f) {
  // In these versions the version byte itself, 0 to 2, is taken as the table highlight;
  // UpgradeHighlights later uses it as an index.
  f.HiliteTable = version;
  f.HiliteComments = b[0];
  f.BoldFunctions = b[1];
  f.SameCase = b[2] != 0;
  f.PrintExactly = b[3];
  f.AllowEqual = b[4] != 0;
  f.BoldKeywords = b[5];
  f.HideSolution = b[6] != 0;
  f.PFontNo = Int16At(b, 7);
  // Sizes were once stored with 1000 added once or more.
  std::int32_t size = Int16At(b, 9);
  // Subtracting 1 before the remainder and adding it afterwards keeps multiples of 1000 from
  // becoming 0: 1012 and 3012 give 12, 2000 gives 1000. Sizes up to 1000 pass unchanged.
  if (size > 1000) size = (size - 1) % 1000 + 1;
  f.PFontSizeNo = size;
  f.LineSpaceInd = Int16At(b, 11);
  f.UseArrayWindow = b[13] != 0;
  // Byte 14 is stepped over, and so is byte 16, the last of the block; no field here is set from
  // them.
  f.ShowSum = b[15] != 0;
  f.RichardsonExtrap = false;
  f.ShowLocal = f.ShowSubscripts = f.ShowWarnings = f.ShowLineBreaks = true;
  f.PrintIndentEquations = f.DoAutoSetUnits = true;
  f.WordWrap = f.DoThousandsSeparator = false;
  f.TabWidthUnit = f.PlotWidthUnit = 0;
  f.SFontNo = f.SFontSizeNo = f.NFileList = 0;
  SetInt16Group(f.PrintHiliteTable, {0, 0});
}

// Needs img.version to be set already, since it alone selects one of three layouts. False means
// that the bytes ended early or a record could not be read.
[[nodiscard]] static bool ReadFormatOfVersion(ByteReader& r,
                                              DefaultsImage& img) {
  FormatInfoRec& f = img.format_info;
  // One record layout serves every version from 5 on; differences between those versions are
  // settled later, by CompleteImage and UpgradeCurrentFormat.
  if (img.version >= 5) return ReadFormatInfoRec(r, f);
  if (img.version >= 3) {
    // The first 33 bytes come from the file, the rest stays as it was.
    ByteWriter w;
    // Writing the present record out as bytes lets the short block be laid over its beginning, and
    // the normal reader then decodes the mixture without a second field list.
    WriteFormatInfoRec(w, f);
    std::vector<std::uint8_t> whole = w.Take();
    for (std::size_t i = 0; i < kShortFormatBytes; ++i) whole[i] = r.GetU8();
    if (!r.ok()) return false;
    ByteReader merged(whole);
    if (!ReadFormatInfoRec(merged, f)) return false;
    // Must come after the merged read, which sets the whole record again and would undo these
    // values.
    ApplyOldFormatDefaultsTo(f);
    return true;
  }
  std::array<std::uint8_t, kFirstFormatBytes> block{};
  for (auto& byte : block) byte = r.GetU8();
  if (!r.ok()) return false;
  ConvertFirstFormat(static_cast<std::uint8_t>(img.version), block, f);
  ApplyOldFormatDefaultsTo(f);
  return true;
}

// The order is fixed: legacy unit bytes, stop criteria, one record per letter, version byte, full
// unit settings from version 13 on, preferences. Everything before the version byte therefore has
// to be read the same way for every version. A failure can leave img partly filled, so the caller
// must discard it.
static ReadOutcome ParseDefaults(std::span<const std::uint8_t> bytes,
                                 DefaultsImage& img) {
  ByteReader r(bytes);
  r.Skip(kLegacyUnitBytes);
  // Comes before the look at bytes[0], so that an empty or too short file ends here.
  if (!r.ok()) return ReadOutcome::Unreadable;
  if (bytes[0] == kFirstByteOf64BitBuild) return ReadOutcome::From64BitBuild;
  // Files before version 13 keep the program's unit settings, with kJ.
  img.unit_info.EUnits = kJoule;
  bool ok = ReadStopCriteriaRec(r, img.stop_criteria);
  for (DefaultVarInfoRec& d : img.var_info) {
    // The read stands to the left of && so that it takes place even after an earlier failure,
    // while ok, once false, stays false.
    ok = ReadDefaultVarInfoRec(r, d) && ok;
  }
  img.version = r.GetU8();
  // The version selects the layouts below, so it is not acted on until the reads up to it have
  // succeeded.
  if (!ok || !r.ok()) return ReadOutcome::Unreadable;
  if (img.version > 12 && !ReadUnitInfoRec(r, img.unit_info)) {
    return ReadOutcome::Unreadable;
  }
  if (!ReadFormatOfVersion(r, img)) return ReadOutcome::Unreadable;
  return ReadOutcome::Ok;
}

// Values outside their ranges give way to the built-in ones.
static void CheckImage(DefaultsImage& img, SettingNotes& notes) {
  // The fallback starts as a copy of the values read, so any field that SetBuiltInUnitInfo leaves
  // alone is compared with itself.
  UnitInfoRec unit_info = img.unit_info;
  SetBuiltInUnitInfo(unit_info);
  CheckUnitInfo(img.unit_info, unit_info, notes);
  CheckStopCriteria(img.stop_criteria, BuiltInStopCriteria(), notes);
  CheckDefaultVarInfo(img.var_info, notes);
  // Same scheme as for the unit settings above.
  FormatInfoRec format_info = img.format_info;
  SetBuiltInFormatInfo(format_info);
  CheckFormatInfo(img.format_info, format_info, notes);
}

// Leaves steps alone: with the current version set here, CompleteImage takes them from the
// built-in preferences and applies none of its upgrades for older files.
static void FillBuiltIn(DefaultsImage& img) {
  SetBuiltInUnitInfo(img.unit_info);
  img.stop_criteria = BuiltInStopCriteria();
  img.var_info.fill(BuiltInDefaultVarInfo());
  SetBuiltInFormatInfo(img.format_info);
  img.version = kDefaultsFileVersion;
}

// The settings that follow from the version read.
static void CompleteImage(DefaultsImage& img) {
  // Runs after CheckImage when a file was read, so that the angle factor and the integration steps
  // come from values already checked.
  const int v = img.version;
  FormatInfoRec& f = img.format_info;
  // The factor turns an angle in the chosen unit into radians: with degrees, 180 becomes
  // 3.14159265359; otherwise the angle stays as it is.
  img.unit_info.RDConv = img.unit_info.Trig != Degrees ? 1.0L : kDegreeToRadian;
  f.ShowLocal = true;
  // From version 9 on the steps are taken from the preferences; the order here must match the
  // fields of IntegrationStepsRec.
  if (v >= 9) {
    img.steps = {f.IntegralCutEveryNSteps, f.IntegralMinStep,
                 f.IntegralMaxStep,        f.IntegralHalve,
                 f.IntegralDouble,         f.IntegralFixedStep};
  } else {
    img.steps = kOldFileIntegrationSteps;
    // Only lowers the tolerance: a file that already asks for a tighter one keeps it.
    if (img.stop_criteria.VarChangeTol > kDefaultVarChangeTol) {
      img.stop_criteria.VarChangeTol = kDefaultVarChangeTol;
    }
  }
  if (v < 4) {
    // Only the style is reset; the number of digits read from the file remains.
    for (DefaultVarInfoRec& d : img.var_info) d.DisplayF.Style = DecStyle::Auto;
  }
  if (v < 14) f.TabWidth = {0, 0, 0, 0, 0};
  if (v < 15) {
    f.KeyVarColorNo = 5;
    f.KeyVarStyleNo = 1;
  }
}

// Begins with the shared values, so that whatever an old file does not hold keeps what the program
// had before.
static DefaultsImage StartImage() {
  const Globals& g = G();
  DefaultsImage img;
  img.unit_info = g.DefaultUnitInfo;
  img.stop_criteria = g.DefaultStopCriteria;
  img.var_info = g.DefaultVarInfoDefault;
  img.format_info = g.DefaultFormatInfo;
  img.steps = g.IntegrationSteps;
  return img;
}

// Writes the default copies and the integration steps, the latter straight into their working
// place. The current settings follow in FinishStartupSettings.
static void CommitDefaults(const DefaultsImage& img) {
  Globals& g = G();
  g.DefaultUnitInfo = img.unit_info;
  g.DefaultStopCriteria = img.stop_criteria;
  g.DefaultVarInfoDefault = img.var_info;
  g.DefaultFormatInfo = img.format_info;
  g.IntegrationSteps = img.steps;
}

static void SetMessageArgs(std::string_view arg1, std::string_view arg2 = {}) {
  Globals& g = G();
  // All four arguments are replaced, so nothing from an earlier message can turn up in this one.
  g.MessageArgs = {CutText(arg1, kMessageArgCapacity),
                   CutText(arg2, kMessageArgCapacity), "", ""};
}

// Reads up to `count` bytes at `offset`; fewer when the file ends first.
[[nodiscard]] static int ReadRange(std::FILE* f, std::uint64_t offset,
                                   std::size_t count,
                                   std::vector<std::uint8_t>& out) {
  // A short read is no error here: out shrinks to the bytes received, and a caller that needs them
  // all must compare the size.
  out.assign(count, 0);
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) {
    return kIODiskRead;
  }
  const std::size_t got = std::fread(out.data(), 1, count, f);
  if (std::ferror(f)) return kIODiskRead;
  out.resize(got);
  return 0;
}

[[nodiscard]] static bool FileSize(std::FILE* f, std::uint64_t& size) {
  // Leaves the file position at the end, which does no harm because ReadRange seeks before each
  // read.
  if (fseeko(f, 0, SEEK_END) != 0) return false;
  const off_t end = ftello(f);
  if (end < 0) return false;
  size = static_cast<std::uint64_t>(end);
  return true;
}

fs::path RunningProgramFile() {
  const Globals& g = G();
  if (!g.ProgramFile.empty()) return g.ProgramFile;
  std::error_code ec;
  // With the error code given, a failure yields an empty path instead of an exception;
  // ReadDistributable then reports that it has no file to open.
  return fs::read_symlink(std::string(kProgramFileLink), ec);
}

static void ShowProgramFileError(int io_error, std::string_view name) {
  const std::string text = "Error " + std::to_string(io_error) +
                           " while reading " + std::string(name);
  ShowMessageDlg(text, 0, /*sound=*/true);
}

// Loads the appended text list that the data block points to; 0, or the
// input/output error number.
[[nodiscard]] static int ReadAppendedList(std::FILE* f, std::uint64_t size) {
  // Needs DistributableData to be filled by ReadDataBlock. At the position found there stand a
  // 32-bit count, a 32-bit byte length and the text, as WriteFileRefBlock writes them.
  Globals& g = G();
  const std::int32_t pos =
      Int32At(g.DistributableData, kRecFileRefPosOffset);
  // A position outside the file costs only a sound; the result is 0, so the appended document is
  // still opened, without a list.
  if (pos < 0 || static_cast<std::uint64_t>(pos) > size) {
    // Sounds are numbered from 1 but stored from index 0.
    PlaySoundNo(g.FormatInfo.Sounds[kSoundUnexpected - 1]);
    return 0;
  }
  std::vector<std::uint8_t> head;
  // Eight bytes are asked for but four are enough at first, because an empty list consists of its
  // count alone and may stand at the very end of the file.
  if (const int io = ReadRange(f, pos, 8, head); io != 0) return io;
  if (head.size() < 4) return kIODiskRead;
  if (Int32At(head, 0) <= 0) return 0;
  if (head.size() < 8) return kIODiskRead;
  const std::int32_t length = Int32At(head, 4);
  if (length == 0) return 0;
  const std::uint64_t text_start = static_cast<std::uint64_t>(pos) + 8;
  // The subtraction cannot wrap, since eight bytes were read at pos and text_start is therefore at
  // most size. With size 1000 and pos 900 the text starts at 908 and may have up to 92 bytes. The
  // sign is tested before the cast, which would turn a negative length into a huge one.
  if (length < 0 || static_cast<std::uint64_t>(length) > size - text_start) {
    return kIODiskRead;
  }
  std::vector<std::uint8_t> text;
  if (const int io = ReadRange(f, text_start, length, text); io != 0) {
    return io;
  }
  // Catches a file that ended early although the read itself gave no error.
  if (text.size() != static_cast<std::size_t>(length)) return kIODiskRead;
  g.AppendedTextList = DecodeFileRefText(text);
  return 0;
}

// Asks for the appended document's password until it is given; a cancel,
// or a No after a wrong one, leaves the document unopened.
static void AskForPassword(StartupOwner* Owner) {
  Globals& g = G();
  ByteReader r(g.DistributableData);
  r.Skip(kBlockPasswordOffset);
  const std::string stored = r.GetCounted(kBlockPasswordCapacity);
  // Without a stored password there is nothing to ask, and the document stays free to open.
  if (stored.empty()) return;
  // The block holds the characters inverted; inverting them again gives the text to compare with.
  const std::string expected = InvertChars(stored);
  for (int attempt = 0; attempt < kMaxPasswordAttempts; ++attempt) {
    std::string entry;
    // Without an owner there is nobody to ask, which counts as a cancel, like the base class's own
    // AskPassword.
    if (Owner == nullptr || !Owner->AskPassword(entry)) break;
    if (entry == expected) return;
    const int answer = ShowMessageDlg(GetMessageText(kErrWrongPassword),
                                      kYesNoErrorBox, /*sound=*/false);
    if (answer != kResultYes) break;
  }
  // Reached by a cancel, by an answer other than Yes and by running out of attempts; the right
  // password returns from inside the loop.
  g.SkipAppendedDocument = true;
}

// The data block at the end of a distributable program; 0, or the
// input/output error number.
[[nodiscard]] static int ReadDataBlock(std::FILE* f, std::uint64_t size) {
  // Keeps the unsigned subtraction below from wrapping around when the file is smaller than marker
  // and block together.
  if (size < kMarkerBytes + kDistributableBlockBytes) return kIODiskRead;
  std::vector<std::uint8_t> block;
  const int io = ReadRange(f, size - kMarkerBytes - kDistributableBlockBytes,
                           kDistributableBlockBytes, block);
  if (io != 0) return io;
  if (block.size() != kDistributableBlockBytes) return kIODiskRead;
  // The shared block is replaced only by a complete one; until then it keeps the zeros that
  // ReadDistributable put there.
  G().DistributableData = std::move(block);
  return 0;
}

// The settings stored inside a distributable program.
static void ReadDistributableSettings(std::FILE* f, std::uint64_t size,
                                      SettingsSource& source) {
  const std::int32_t pos =
      Int32At(G().DistributableData, kRecDefaultsPosOffset);
  // Nothing is shown here: found stays false, and LoadStartupSettings reports the settings as
  // unreadable.
  if (pos < 0 || static_cast<std::uint64_t>(pos) >= size) return;
  // Asks for the length of a version 17 file. Fewer bytes still count as found; ParseDefaults
  // decides whether they suffice.
  source.found = ReadRange(f, pos, kDefaultsFileBytes, source.bytes) == 0;
}

// Whether the open program file ends with the marker of a distributable
// program; a file that cannot be read is reported and taken as plain.
static bool EndsWithMarker(std::FILE* f, std::string_view name,
                           std::uint64_t& size) {
  if (!FileSize(f, size)) {
    ShowProgramFileError(kIODiskRead, name);
    return false;
  }
  // A file too short for a marker is simply a plain program, so no message appears.
  if (size < kMarkerBytes) return false;
  std::vector<std::uint8_t> marker;
  const int io = ReadRange(f, size - kMarkerBytes, kMarkerBytes, marker);
  if (io != 0 || marker.size() != kMarkerBytes) {
    ShowProgramFileError(io != 0 ? io : kIODiskRead, name);
    return false;
  }
  return Int32At(marker, 0) == kDistributableMarker;
}

// True when the program file is a distributable program; its data block,
// text list and settings are then read into the shared area and `source`.
static bool ReadDistributable(StartupOwner* Owner, SettingsSource& source) {
  Globals& g = G();
  const fs::path program = RunningProgramFile();
  const std::string name = Utf8ToCp1252(program.string());
  // fopen is not called for an empty path, so without this the message could show an error number
  // left by some earlier call.
  errno = 0;
  FilePtr f(program.empty() ? nullptr : std::fopen(program.c_str(), "rb"));
  if (!f) {
    ShowProgramFileError(IoErrorFromErrno(errno), name);
    return false;
  }
  std::uint64_t size = 0;
  // False sends LoadStartupSettings on to the ordinary defaults file.
  if (!EndsWithMarker(f.get(), name, size)) return false;
  try {
    // Gives the block its full length before anything is read into it, so that fixed offsets into
    // it exist even when the read fails.
    g.DistributableData.assign(kDistributableBlockBytes, 0);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    g.SkipAppendedDocument = true;
    return false;
  }
  // Set before the reads: a program with a damaged block still counts as distributable and does
  // not fall back to the defaults file.
  g.DistributableMode = true;
  g.AppendedTextList.clear();
  // Kept apart from io because a failed text list blocks only the document, while the stored
  // settings can still be read once the block itself is there.
  const int block_io = ReadDataBlock(f.get(), size);
  int io = block_io;
  if (io == 0) io = ReadAppendedList(f.get(), size);
  if (io != 0) {
    SetMessageArgs(std::to_string(io), name);
    ShowMessageDlg(GetMessageText(kErrReadFileIO), 0, /*sound=*/true);
    g.SkipAppendedDocument = true;
  }
  // The password is not asked for when an error has already ruled the document out.
  if (block_io == 0 && !g.SkipAppendedDocument) AskForPassword(Owner);
  source.name = name;
  if (block_io == 0) ReadDistributableSettings(f.get(), size, source);
  return true;
}

static void ReadDefaultsFileBytes(std::string_view FileName,
                                  SettingsSource& source) {
  const Globals& g = G();
  const std::string stored =
      FileName.empty() ? (g.ProgramFolder / kDefaultsFileName).string()
                       : std::string(FileName);
  // The name is for messages: the path built here is converted to the program's character set, a
  // name passed in is taken as it is.
  source.name = FileName.empty() ? Utf8ToCp1252(stored) : stored;
  const auto file = SettingsFileForReading(stored);
  if (!file) return;
  source.found = ReadWholeFile(*file, source.bytes) == 0;
}

static bool IsDefaultsFileWritable() {
  const Globals& g = G();
  if (g.ProgramFolder.empty()) return false;
  const auto file = ResolveExisting(kDefaultsFileName, g.ProgramFolder);
  // A missing file gives false as well. On POSIX systems access tests the rights of the real user,
  // not of the effective one.
  return file && access(file->c_str(), R_OK | W_OK) == 0;
}

// The highlight settings that files before version 6 expressed by two
// numbers.
static void UpgradeHighlights(FormatInfoRec& f) {
  // Relies on the caller having set the comment colours to 1, 2 just before: case 0 clears them,
  // the other cases change only the styles.
  switch (f.HiliteComments) {
    case 0:
      SetInt16Group(f.CommentColorNo, {0, 0});
      SetInt16Group(f.CommentStyleNo, {0, 0});
      break;
    case 1:
      SetInt16Group(f.CommentStyleNo, {0, 0});
      break;
    case 2:
      SetInt16Group(f.CommentStyleNo, {1, 1});
      break;
    case 3:
      SetInt16Group(f.CommentStyleNo, {2, 2});
      break;
    default:
      break;
  }
  SetInt16Group(f.PrintHiliteTable, {0, 2});
  SetInt16Group(f.HiliteTableColorNo, {0});
  SetInt16Group(f.HiliteTableStyleNo, {0});
  // Indexed by HiliteTable; each pair is the colour and the style of the second element. A value
  // of 3, for example, gives colour 0 and style 2.
  static constexpr std::array<std::array<int, 2>, 4> kByHiliteTable = {
      {{0, 0}, {0, 1}, {1, 1}, {0, 2}}};
  // Larger values have no entry and keep the zeros set above.
  if (f.HiliteTable >= kByHiliteTable.size()) return;
  SetSecondInt16(f.HiliteTableColorNo, kByHiliteTable[f.HiliteTable][0]);
  SetSecondInt16(f.HiliteTableStyleNo, kByHiliteTable[f.HiliteTable][1]);
}

static void UpgradeCurrentFormat(int version) {
  Globals& g = G();
  // The changes go to the current preferences; only the two width units are also reset in the
  // default copy.
  FormatInfoRec& f = g.FormatInfo;
  // Comment colours 1, 2 whatever the file held (case 0 below aside).
  SetInt16Group(f.CommentColorNo, {1, 2});
  if (version < 6) UpgradeHighlights(f);
  g.MaxVariables = kMaxVariables;
  if (version < 10) f.AutoSaveMinutes = kUpgradeAutoSaveMinutes;
  if (version < 11) f.AutoCheckUnits = true;
  if (version < 16) {
    f.TabWidthUnit = f.PlotWidthUnit = 0;
    g.DefaultFormatInfo.TabWidthUnit = g.DefaultFormatInfo.PlotWidthUnit = 0;
  }
  if (version < 17) f.Sounds = {1, 1, 1, 1, 1};
  // Applies to every version, so 0, 1 and 2 all become 4 at each start.
  if (f.PrintExactly < 3) f.PrintExactly = kPrintExactlyDefault;
  f.ShowLocal = true;
}

static void FinishStartupSettings(int version, StartupOwner* Owner) {
  Globals& g = G();
  g.NetworkUserName = CutText(GetNetworkUserName(), kNetworkUserNameCapacity);
  // The current settings are overwritten only while this flag is set; otherwise only the defaults
  // have changed.
  if (g.FirstSettingsRead) {
    g.UnitInfo = g.DefaultUnitInfo;
    g.StopCriteria = g.DefaultStopCriteria;
    g.DefaultVarInfo = g.DefaultVarInfoDefault;
    g.FormatInfo = g.DefaultFormatInfo;
    // The fonts are made from the current preferences, so the copy above has to come first.
    if (Owner != nullptr) Owner->CreateScreenFonts();
  }
  // The main block keeps its own unit settings and has to be brought into line even when the
  // current ones were not copied above.
  if (g.MainBlock != nullptr) g.MainBlock->UnitInfo = g.UnitInfo;
  g.ProgramFolderWritable = IsDefaultsFileWritable();
  if (g.MainBlock != nullptr) g.MainBlock->doComplex = g.FormatInfo.doComplex;
  g.ImagUnitChar = g.FormatInfo.Usingj ? 'j' : 'i';
  g.PolarAngleChar = '<';
  UpgradeCurrentFormat(version);
}

}  // namespace kyv

kyv::DefaultVarInfoRec kyv::BuiltInDefaultVarInfo() {
  DefaultVarInfoRec d;
  d.Guess = 1.0L;
  d.Lower = -kNoValue;
  d.Upper = kNoValue;
  d.DisplayF = {DecStyle::Auto, 3};
  d.Units.clear();
  return d;
}

void kyv::SetBuiltInDefaultSettings() {
  // Same path as a start-up without a readable file, but without messages. CompleteImage is needed
  // here too, as FillBuiltIn does not set the integration steps. The current settings stay
  // untouched.
  DefaultsImage img = StartImage();
  FillBuiltIn(img);
  CompleteImage(img);
  CommitDefaults(img);
}

void kyv::LoadStartupSettings(std::string_view FileName, StartupOwner* Owner) {
  Globals& g = G();
  // Both flags are only ever raised further down, so they must be lowered first for a repeated
  // load.
  g.SkipAppendedDocument = false;
  g.DistributableMode = false;
  if (Owner != nullptr) Owner->ResetTextbookMenus(kTextbookMenuValue);

  SettingsSource source;
  if (!ReadDistributable(Owner, source)) {
    ReadDefaultsFileBytes(FileName, source);
  }
  DefaultsImage img = StartImage();
  const ReadOutcome outcome =
      source.found ? ParseDefaults(source.bytes, img) : ReadOutcome::Unreadable;
  if (outcome == ReadOutcome::From64BitBuild) {
    ShowMessageDlg(GetMessageText(kErrDefaultsFile64Bit), 0, /*sound=*/true);
  } else if (outcome == ReadOutcome::Unreadable) {
    // The name must be in place before the message text is fetched.
    SetMessageArgs(source.name);
    ShowMessageDlg(GetMessageText(kErrDefaultsFileUnreadable), 0,
                   /*sound=*/true);
  }
  if (outcome != ReadOutcome::Ok) {
    // Starts afresh to drop whatever a failed parse had already put into the image.
    img = StartImage();
    FillBuiltIn(img);
  }
  SettingNotes notes;
  CheckImage(img, notes);
  CompleteImage(img);
  CommitDefaults(img);
  // After a fallback this is the current version, so the upgrades for old files do not run on
  // built-in values.
  FinishStartupSettings(img.version, Owner);
  // Shown last, when the settings are already in force.
  notes.Show();
}

void kyv::WriteDefaultsFile(ByteWriter& F) {
  // Must keep the order that ParseDefaults reads; a change here needs the matching change there
  // and a new version number.
  const Globals& g = G();
  ByteWriter unit_info;
  WriteUnitInfoRec(unit_info, g.DefaultUnitInfo);
  // The unit settings go out twice: their first 15 bytes here, where older layouts have them, and
  // the whole record after the version byte.
  for (std::size_t i = 0; i < kLegacyUnitBytes; ++i) {
    F.PutU8(unit_info.bytes()[i]);
  }
  WriteStopCriteriaRec(F, g.DefaultStopCriteria);
  for (const DefaultVarInfoRec& d : g.DefaultVarInfoDefault) {
    WriteDefaultVarInfoRec(F, d);
  }
  F.PutU8(kDefaultsFileVersion);
  WriteUnitInfoRec(F, g.DefaultUnitInfo);
  WriteFormatInfoRec(F, g.DefaultFormatInfo);
}

bool kyv::WriteDefaultsFile(std::string_view FileName) {
  const std::string stored =
      FileName.empty() ? (G().WorkingFolder / kDefaultsFileName).string()
                       : std::string(FileName);
  ByteWriter w;
  WriteDefaultsFile(w);
  // The content is complete in memory before the file is touched, so only file errors remain to be
  // handled.
  const int io = WriteSettingsFile(SettingsFileForWriting(stored), w.bytes());
  if (io != 0) {
    ShowIOError(io);
    return false;
  }
  return true;
}

void kyv::ApplyOldFormatDefaults() {
  ApplyOldFormatDefaultsTo(G().DefaultFormatInfo);
}

std::string kyv::GetNetworkUserName() {
  long buffer_size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit.
  if (buffer_size <= 0) buffer_size = 16384;
  std::vector<char> buffer(static_cast<std::size_t>(buffer_size));
  passwd entry{};
  passwd* found = nullptr;
  // A result of 0 with found still null means that the user has no entry; this and real errors
  // both give an empty name.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) !=
          0 ||
      found == nullptr || found->pw_name == nullptr) {
    return {};
  }
  // pw_name points into the local buffer, so the text has to be copied out before returning.
  return CutText(found->pw_name, kAskedUserNameLength);
}

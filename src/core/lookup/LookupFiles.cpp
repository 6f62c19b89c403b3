// LookupFiles.cpp - resolution of table names and columns for equations,
// loading and reloading of lookup files (the .LKT header is checked here;
// text and CSV files are read by LookupTextFile.cpp), and string names.
#include "core/lookup/LookupFiles.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "core/document/DocumentFileAccess.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/lookup/LookupFileIO.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/TableRecs.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/BinaryIO.h"
#include "platform/CheckedInt.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;

namespace kyv {

// A loaded file is looked at on disk at most this often.
static constexpr std::uint32_t kReloadCheckIntervalMs = 100;
// Help contexts of error 304 for the Parametric and the Lookup table.
static constexpr std::int32_t kHelpParametricTable = 6;
static constexpr std::int32_t kHelpLookupTable = 8;
// The 16-byte .LKT header is a counted string of this capacity.
static constexpr std::size_t kLktHeaderCapacity = 15;
// Added to a .LKT version number, so that 9.369 compares above 9.369.
static constexpr Real kVersionBias = 0.0001L;

static bool HoldsFolder(std::string_view name) {
  return name.find_first_of("\\/:") != std::string_view::npos;
}

// The Lookup table named `upper`: -(index + 1), or 0.
static std::int32_t LookupTabNumber(std::string_view upper) {
  return -TablePositionNamed(kLookupKind, upper);
}

// Whether the loaded `file` is the one `key` (upper case) names: by its
// name without folder, its full name, or the tail of its full name when
// `key` holds a relative folder.
static bool FileNameMatches(const LookupFileRec& file, std::string_view key) {
  const std::string full = UpperAscii(NormalizeSeparators(file.theFileName));
  const std::string want = UpperAscii(NormalizeSeparators(key));
  const std::size_t slash = full.rfind('/');
  const std::string_view base = slash == std::string::npos
                                    ? std::string_view(full)
                                    : std::string_view(full).substr(slash + 1);
  if (base == want || full == want) return true;
  // Otherwise such a name would load the file again on every use.
  return want.find('/') != std::string::npos && full.size() > want.size() &&
         full.ends_with("/" + want);
}

static std::optional<fs::path> ExistingFileIn(std::string_view stored,
                                              const fs::path& base) {
  auto resolved = ResolveExisting(stored, base);
  std::error_code ec;
  if (!resolved || !fs::is_regular_file(*resolved, ec)) return std::nullopt;
  return resolved;
}

// The file `key` names: through the search folders, else (for a bare
// name) in the working folder and the first two preferred folders.
static bool LocateLookupFile(std::string_view key, fs::path& found) {
  if (LocateFile(key, found)) return true;
  if (HoldsFolder(key)) return false;
  const Globals& g = G();
  if (auto file = ExistingFileIn(key, g.WorkingFolder)) {
    found = std::move(*file);
    return true;
  }
  const std::size_t preferred =
      std::min<std::size_t>(2, g.PreferredFolders.size());
  for (std::size_t i = 0; i < preferred; ++i) {
    const std::string joined = g.PreferredFolders[i] + "\\" + std::string(key);
    if (auto file = ExistingFileIn(joined, g.WorkingFolder)) {
      found = std::move(*file);
      return true;
    }
  }
  return false;
}

// Loads the file `key` as a new record at the end of the chain; only that
// record is dropped when the load fails.
static std::int32_t LoadNewLookupFile(std::string_view key,
                                      std::string_view given_name,
                                      LookupFileRec*& file) {
  fs::path found;
  if (!LocateLookupFile(key, found)) {
    SetError(kErrLookupNotFound, given_name);
    return 0;
  }
  auto& files = G().LookupFiles;
  try {
    files.push_back(std::make_unique<LookupFileRec>());
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  }
  LookupFileRec& added = *files.back();
  const auto number = static_cast<std::int32_t>(files.size());
  const std::string path = found.string();
  added.theFileName = path;
  LoadLookupFile(added, path, number);
  if (HasError()) {
    files.pop_back();
    return 0;
  }
  file = &added;
  return number;
}

// The file part of a table name: a loaded lookup file (reloaded when it
// changed) or one loaded now.
static std::int32_t FindLookupFile(std::string upper,
                                   std::string_view given_name,
                                   LookupFileRec*& file) {
  if (upper.size() < 4 || upper[upper.size() - 4] != '.') upper += ".LKT";
  auto& files = G().LookupFiles;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!FileNameMatches(*files[i], upper)) continue;
    file = files[i].get();
    ReloadLookupFileIfChanged(*file);
    return static_cast<std::int32_t>(i + 1);
  }
  return LoadNewLookupFile(upper, given_name, file);
}

static bool IsStringNameForTable(std::string_view upper) {
  return upper.ends_with('$') || upper.find("$[") != std::string_view::npos;
}

}  // namespace kyv

std::int32_t kyv::FindLookupTable(std::string_view name, LookupFileRec*& file,
                                  const StringNameScope& scope) {
  file = nullptr;
  std::string upper = UpperAscii(name);
  std::int32_t result = LookupTabNumber(upper);
  if (result == 0 && upper == "PARAMETRIC") result = kParametricTableNo;
  if (result == 0 && IsStringNameForTable(upper)) {
    std::int32_t string_no = 0;
    upper = UpperAscii(ResolveStringName(name, string_no, scope));
    result = LookupTabNumber(upper);
  }
  if (result == 0 && !HasError()) {
    result = FindLookupFile(std::move(upper), name, file);
  }
  if (HasError()) {
    file = nullptr;
    return 0;
  }
  return result;
}

namespace kyv {

// Refuses a .LKT file written by the 64-bit edition: its message is shown
// now, and the error then stops the calculation without a second message.
static void RefuseWideLktFile(std::string_view name) {
  RaiseShownLookupError(kErrWritten64Bit, name);
  SetError(kErrUserStop);
}

// Checks the header of the binary lookup file and hands its table data
// block to the document-file reader.
static void LoadLktFile(const fs::path& path, std::string_view name,
                        LookupFileRec& file) {
  std::string bytes;
  if (const int io_error = ReadWholeFile(path, bytes, kMaxTableFileBytes);
      io_error != 0) {
    RaiseLookupReadFailure(io_error, name);
    return;
  }
  ByteReader reader(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  std::string header = reader.GetCounted(kLktHeaderCapacity);
  if (!reader.ok()) {
    SetError(kErrLookupRead);
    return;
  }
  if (!header.empty() &&
      (header[0] == 'D' || header[0] == 'K' || header[0] == 'k')) {
    RefuseWideLktFile(name);
    return;
  }
  if (!header.empty() && (header[0] < '0' || header[0] > '9')) {
    header.erase(0, 1);
  }
  Real version = 0.0L;
  if (!StrToExtended(LocalizeDecimalPoint(header), version)) {
    SetError(kErrLookupRead);
    return;
  }
  const LookupTableReader& read_body = G().LookupTableDataReader;
  if (!read_body) {
    SetError(kErrLookupRead);
    return;
  }
  read_body(reader, file, version + kVersionBias);
}

}  // namespace kyv

void kyv::LoadLookupFile(LookupFileRec& file, std::string_view name,
                         std::int32_t number) {
  Globals& g = G();
  std::string path(name);
  std::string extension = LookupExtension(path);
  if (extension.empty()) {
    path += ".LKT";
    extension = ".LKT";
  }
  fs::path found;
  if (!LocateFile(path, found)) {
    SetError(kErrLookupNotFound, path);
    return;
  }
  if (!DocumentMayRead(found, path)) return;
  try {
    if (extension == ".LKT") {
      LoadLktFile(found, path, file);
    } else {
      LoadLookupTextFile(found.string(), file);
      if (IsError(g, kErrFreeText)) {
        g.ErrorText = "Error reading Lookup file " + path;
      }
    }
  } catch (const std::bad_alloc&) {
    file.Columns.clear();
    ReportOutOfMemory();
  }
  if (HasError(g)) return;
  file.RefNo = number;
  file.theFileName = found.string();
  file.Selected = false;
  file.InUse = false;
  file.inLibraryFile = LoadsLibrary();
  file.Extra1 = 0;
  file.Extra2 = 0;
  file.DateTime = FileDateTime(file.theFileName);
}

void kyv::ReloadLookupFileIfChanged(LookupFileRec& file) {
  Globals& g = G();
  if (HasError(g)) return;
  const std::uint32_t now = g.clock->TickCount();
  // Unsigned difference: right across a wrap of the tick count.
  if (now - file.LastReloadCheck < kReloadCheckIntervalMs) return;
  const double stamp = FileDateTime(file.theFileName);
  if (stamp != 0.0 && stamp != file.DateTime) {
    // Loaded beside the old data, which stays when the new load fails.
    LookupFileRec fresh;
    LoadLookupFile(fresh, file.theFileName, file.RefNo);
    if (!HasError(g)) {
      fresh.inLibraryFile = file.inLibraryFile;
      file = std::move(fresh);
    }
  }
  file.LastReloadCheck = now;
}

std::int32_t kyv::FindTableColumn(std::string_view name,
                                  const LookupFileRec* file,
                                  std::int32_t table) {
  Globals& g = G();
  if (file) {
    for (const ColumnDataRec& column : file->Columns) {
      if (EqualsNoCase(column.theColumnName, name)) return column.ColumnNo;
    }
    SetError(kErrColumnNotFound, name);
    return 0;
  }
  const bool parametric = table == kParametricTableNo;
  const std::int32_t kind = parametric ? kParametricKind : kLookupKind;
  if (!HasTables(kind)) {
    SetError(kErrTableMustExist, parametric ? "Parametric" : "Lookup");
    g.NextHelpContext = parametric ? kHelpParametricTable : kHelpLookupTable;
    return 0;
  }
  MultipleTableRec* columns_of = CurrentTableOfKind(kind);
  const std::int64_t tab = table < 0 ? -static_cast<std::int64_t>(table)
                                     : static_cast<std::int64_t>(table);
  if (!parametric && tab >= 1 &&
      tab <= static_cast<std::int64_t>(g.TableLists[kLookupKind].size())) {
    columns_of = TableOfKind(kLookupKind, static_cast<std::int32_t>(tab));
  }
  if (columns_of) {
    for (const auto& link : columns_of->Links) {
      if (link && EqualsNoCase(TitleNamePart(link->Title), name)) {
        return link->Column;
      }
    }
  }
  SetError(kErrColumnNotFound, name);
  return 0;
}

kyv::Real kyv::GetColumnNumber(std::int32_t n, const LookupFileRec* file,
                               std::int32_t table) {
  const std::string s = StringTableText(n);
  if (s.starts_with('#')) {
    Real column = 0.0L;
    if (!StrToExtended(std::string_view(s).substr(1), column)) {
      SetError(kErrUnexpectedEvaluating, s);
      return kNoValue;
    }
    return column;
  }
  return static_cast<Real>(FindTableColumn(s, file, table));
}

namespace kyv {

// String number of a rounded value, 0 when it names no text.
static std::int32_t StringNumberOf(Real value) {
  const std::optional<std::int32_t> n = RoundToInt32(value);
  const auto count = static_cast<std::int32_t>(G().StringTable.size());
  if (!n || *n < 0 || *n > count) return 0;
  return *n;
}

// The value of string parameter `name` of the routine being compiled;
// false when the routine has no such parameter.
static bool RoutineStringValue(std::string_view name, std::int32_t func_no,
                               std::int32_t& string_no) {
  Globals& g = G();
  std::int32_t in_use = 0;
  Real value = 0.0L;
  const std::int32_t held = ErrorNumber(g);
  if (FindFuncPar(name, func_no, in_use, value) < 0) return false;
  if (IsError(g, kErrSubscriptNotSet)) SetErrorNumber(g, held);
  string_no = StringNumberOf(value);
  return true;
}

// The value of string variable `name` of the current block; false when
// the block has no such string variable.
static bool BlockStringValue(const BlockRec* block, std::string_view name,
                             std::int32_t& string_no) {
  if (!block) return false;
  const std::int32_t var_no = GetVarNo(*block, name);
  if (var_no < 1 ||
      var_no > static_cast<std::int32_t>(block->Variable.size())) {
    return false;
  }
  const VariableRec* var = block->Variable[var_no - 1].get();
  if (!var || !var->isStringVar) return false;
  string_no = StringNumberOf(var->Value);
  return true;
}

}  // namespace kyv

std::string kyv::ResolveStringName(std::string_view name,
                                   std::int32_t& string_no,
                                   const StringNameScope& scope) {
  string_no = 0;
  const bool is_string_name =
      name.ends_with('$') ||
      (name.ends_with(']') && name.find("$[") != std::string_view::npos);
  if (!is_string_name) return std::string(name);
  const bool resolved = (scope.func_no > 0 &&
                         RoutineStringValue(name, scope.func_no, string_no)) ||
                        BlockStringValue(
                            scope.block ? scope.block : G().CurrentBlock, name,
                            string_no);
  PrefixTilde(scope.compiling_text);
  if (!resolved) return std::string(name);
  return StringTableText(string_no);
}

void kyv::PrefixTilde(std::string* text) {
  if (!text || text->starts_with('~')) return;
  *text = CutText("~" + *text, kShortTextCapacity);
}

std::string kyv::GetPropertyInputName(std::int32_t code) {
  switch (code) {
    case 1:
      return "temperature";
    case 2:
      return "pressure";
    case 3:
      return "enthalpy";
    case 4:
      return "internal energy";
    case 5:
      return "Entropy";
    case 6:
      return "volume";
    case 7:
      return "quality";
    case 11:
      return "wetbulb";
    case 12:
      return "dewpoint";
    case 13:
      return "humidity ratio";
    case 14:
      return "relative humidity";
    case 18:
      return "sound speed";
    case 102:
      return "composition";
    case 103:
      return "mass fraction";
    default:
      return {};
  }
}

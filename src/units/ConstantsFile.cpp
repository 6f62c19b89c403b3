// ConstantsFile.cpp - reading and writing "Constants.txt", reading the
// stored constants of a distributable program, and the reload of a working
// folder's unit files.
#include "units/ConstantsFile.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/document/Disposal.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ConstantRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryIO.h"
#include "platform/CheckedInt.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "units/NamedConstants.h"
#include "units/UnitExpression.h"
#include "units/UnitsTable.h"

namespace fs = std::filesystem;

namespace kyv {

// What an English value field beginning with this asks for: the SI value
// converted to the English units.
static constexpr char kConvertMark = '?';
// The float format the converted English value text is kept in.
static constexpr DecForm kConvertedTextForm{DecStyle::FloatDecimal, 6};

namespace {
enum class LineResult { Added, Skipped, Stop };
}  // namespace

static std::string_view TrimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

static LineResult FormatError(std::string_view line) {
  SetError(kErrConstantsFileFormat, line);
  ShowMessageDlg(GetMessageText(kErrConstantsFileFormat), 4, /*sound=*/true);
  return LineResult::Stop;
}

// A value field written with a decimal point.
static bool ReadFileValue(std::string_view text, Real& value) {
  return StrToExtended(LocalizeDecimalPoint(text), value);
}

// The SI value in the English units; false when the units do not convert.
// An error pending before is left as it was.
static bool ConvertToEnglish(const ConstantRec& c, Real& value) {
  Globals& g = G();
  const std::int32_t pending = ErrorNumber(g);
  ClearError(g);
  Real factor = 1.0L;
  std::string factor_text;
  GetUnitConversionFactor(c.Units[0], c.Units[1], factor, factor_text);
  const bool ok = !HasErrorOrWarning(g);
  SetErrorNumber(g, pending);
  value = c.Value[0] * factor;
  return ok;
}

static void FillStringConstant(ConstantRec& c, std::string_view text) {
  const std::int32_t number = StoreStringValue(text);
  c.TextV = {CutText(text, kNameCapacity), std::string()};
  c.Value = {static_cast<Real>(number), static_cast<Real>(number)};
}

// Fields 3 to 6 of a numeric line; `tabs` holds at least four positions.
static bool FillNumericConstant(ConstantRec& c, std::string_view line,
                                const std::vector<std::size_t>& tabs) {
  auto field = [&line](std::size_t from, std::size_t to) {
    return TrimBlanksAndControls(line.substr(from + 1, to - from - 1));
  };
  const bool has_eng_units = tabs.size() > 4;
  const std::string_view si_text = field(tabs[1], tabs[2]);
  const std::string_view eng_text =
      field(tabs[3], has_eng_units ? tabs[4] : line.size());
  c.Units[0] = CutText(field(tabs[2], tabs[3]), kNameCapacity);
  c.Units[1] =
      has_eng_units
          ? CutText(TrimTrailingBlanks(line.substr(tabs[4] + 1)), kNameCapacity)
          : std::string();
  c.TextV[0] = CutText(si_text, kNameCapacity);
  if (!ReadFileValue(si_text, c.Value[0])) return false;
  if (!eng_text.starts_with(kConvertMark)) {
    c.TextV[1] = CutText(eng_text, kNameCapacity);
    return ReadFileValue(eng_text, c.Value[1]);
  }
  if (!ConvertToEnglish(c, c.Value[1])) return false;
  c.TextV[1] = FormatNumber(kConvertedTextForm, c.Value[1]);
  return true;
}

static LineResult ReadConstantLine(std::string_view line,
                                   std::vector<ConstantRec>& list) {
  if (line.starts_with("//") || TrimBlanksAndControls(line).empty()) {
    return LineResult::Skipped;
  }
  std::vector<std::size_t> tabs;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') tabs.push_back(i);
  }
  if (tabs.size() < 3) return FormatError(line);
  ConstantRec c;
  c.Name = CutText(TrimLeadingSpaces(line.substr(0, tabs[0])), kNameCapacity);
  if (!HasConstantNameEnding(c.Name)) {
    SetError(kErrConstantName);
    ShowMessageDlg(GetMessageText(kErrConstantName), 4, /*sound=*/false);
    return LineResult::Stop;
  }
  c.Description = CutText(line.substr(tabs[0] + 1, tabs[1] - tabs[0] - 1),
                          kShortTextCapacity);
  if (c.Name.ends_with('$')) {
    FillStringConstant(c, TrimBlanksAndControls(line.substr(tabs[1] + 1)));
    if (HasError()) return LineResult::Stop;
  } else if (tabs.size() < 4 || !FillNumericConstant(c, line, tabs)) {
    return FormatError(line);
  }
  list.push_back(std::move(c));
  return LineResult::Added;
}

// A new list: the redefinitions kept for the old one no longer apply, and
// compiled equations refer to positions in the old one.
static void ReplaceConstantList(std::vector<ConstantRec> list) {
  Globals& g = G();
  g.ConstantList = std::move(list);
  g.RedefinedFileConstants.clear();
  DisposeCompiledEquations(0);
}

static void SortByDescription(std::vector<ConstantRec>& list) {
  std::stable_sort(
      list.begin(), list.end(), [](const ConstantRec& a, const ConstantRec& b) {
        return UpperAscii(a.Description) < UpperAscii(b.Description);
      });
}

// The file's definition of `c`: what a $CONSTANT of the document replaced.
static const ConstantRec& FileDefinition(const ConstantRec& c) {
  for (const ConstantRec& kept : G().RedefinedFileConstants) {
    if (EqualsNoCase(kept.Name, c.Name)) return kept;
  }
  return c;
}

// `text` when it reads back as exactly `value` in the file's form (decimal
// point, no digit groups), else the shortest text that does.
static std::string FileValueText(std::string_view text, Real value) {
  Real parsed = 0.0L;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec == std::errc() && end == text.data() + text.size() &&
      parsed == value) {
    return std::string(text);
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

static std::string ConstantLine(const ConstantRec& c) {
  std::string description = c.Description;
  std::replace(description.begin(), description.end(), '\t', ' ');
  std::array<std::string, 2> values;
  std::array<std::string, 2> units = c.Units;
  if (c.Name.ends_with('$')) {
    // A string constant's value is the number of its string, stored as
    // such when the constant was made.
    const auto number = RoundToInt32(c.Value[0]);
    assert(number && "a string constant holds a string number");
    values[0] = number ? StringTableText(*number) : c.TextV[0];
    units = {};
  } else {
    values[0] = FileValueText(c.TextV[0], c.Value[0]);
    values[1] = FileValueText(c.TextV[1], c.Value[1]);
  }
  return c.Name + '\t' + description + '\t' + values[0] + '\t' + units[0] +
         '\t' + values[1] + '\t' + units[1] + '\n';
}

}  // namespace kyv

bool kyv::ReadConstantsFile(const fs::path& folder) {
  if (DistributableProgram()) return true;
  const std::string stored = (folder / kConstantsFileName).string();
  fs::path file;
  // The program folder's file is the shipped one: the user's, stored in
  // the settings folder, comes first.
  if (auto copy = ConfigCopyOf(stored)) {
    file = std::move(*copy);
  } else if (!LocateFile(stored, file)) {
    return false;
  }
  std::string bytes;
  if (const int io_error = ReadWholeFile(file, bytes); io_error != 0) {
    ShowIOError(io_error);
    return true;
  }
  const std::string text = PlainTextToCp1252(bytes);
  std::vector<ConstantRec> list;
  for (const std::string& line : SplitTextLines(text)) {
    if (ReadConstantLine(line, list) == LineResult::Stop) break;
  }
  SortByDescription(list);
  ReplaceConstantList(std::move(list));
  return true;
}

bool kyv::WriteConstantsFile(const fs::path& folder) {
  std::string text = std::string(kConstantsFileHeader) + '\n';
  for (const ConstantRec& c : G().ConstantList) {
    if (c.Global) continue;
    text += ConstantLine(FileDefinition(c));
  }
  // The program folder is the shipped data: its file goes to the user's
  // settings folder, which may not be there yet.
  const fs::path target =
      SettingsFileForWriting((folder / kConstantsFileName).string());
  if (!IsSameFolder(target.parent_path().string(), folder.string())) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
  }
  if (WriteFileAtomically(target, Cp1252ToUtf8(text))) return true;
  ShowIOError(kIOCannotWrite);
  return false;
}

void kyv::ReadStoredConstantList(std::span<const std::uint8_t> block) {
  ByteReader in(block);
  const std::int32_t count = std::max<std::int32_t>(in.GetI16(), 0);
  std::vector<ConstantRec> list;
  for (std::int32_t k = 0; k < count; ++k) {
    ConstantRec c;
    c.Name = in.GetCounted(kNameCapacity);
    c.Description = in.GetCounted(kShortTextCapacity);
    for (std::string& t : c.TextV) t = in.GetCounted(kNameCapacity);
    for (Real& v : c.Value) v = in.GetExtended();
    for (std::string& u : c.Units) u = in.GetCounted(kNameCapacity);
    in.Skip(1);  // Changed: a dialog's scratch mark
    c.Order = in.GetI32();
    in.Skip(1);  // Global: stored constants belong to the program
    if (!in.ok()) break;
    if (c.Name.ends_with('$')) FillStringConstant(c, c.TextV[0]);
    list.push_back(std::move(c));
  }
  ReplaceConstantList(std::move(list));
}

void kyv::WriteStoredConstantList(ByteWriter& out) {
  std::vector<const ConstantRec*> stored;
  for (const ConstantRec& c : G().ConstantList)
    if (!c.Global) stored.push_back(&c);
  if (stored.size() > 32767) stored.resize(32767);
  out.PutI16(static_cast<std::int32_t>(stored.size()));
  for (const ConstantRec* c : stored) {
    out.PutCounted(c->Name, kNameCapacity);
    out.PutCounted(c->Description, kShortTextCapacity);
    for (const std::string& t : c->TextV) out.PutCounted(t, kNameCapacity);
    for (const Real v : c->Value) out.PutExtended(v);
    for (const std::string& u : c->Units) out.PutCounted(u, kNameCapacity);
    out.PutU8(0);  // Changed
    out.PutI32(c->Order);
    out.PutBool(false);
  }
}

void kyv::RegisterUnitFileReload() {
  // Units first: a "?" English value converts with the new folder's table.
  G().ReloadUnitFiles = [](const fs::path& folder) {
    LoadUnitsFile(folder);
    (void)ReadConstantsFile(folder);
  };
}

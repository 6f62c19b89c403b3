// UnitsTable.cpp - loading the units table from UNITS.TXT or a stored
// block, and the dimension formula text of exponents.
#include "units/UnitsTable.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/ProgramTablesArea.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/BinaryIO.h"
#include "platform/CheckedInt.h"
#include "platform/CompilerQuirks.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

// Keeps the units table that sits in the shared program tables: filled from a text file or a
// stored block, written back as such a block, and emptied. In the text file a line starting with
// "$" sets the current dimension, and the unit lines after it take that dimension's name and
// exponents until the next such line. The stored form has fixed-size records, so reader and writer
// must handle the same fields in the same order. DimensionText stands apart and only turns
// exponents into a formula.
static constexpr std::int32_t kMaxStoredUnits = 32767;
// Bytes of the Next and Prev pointers a stored record keeps; unused.
static constexpr std::size_t kStoredLinkBytes = 8;

namespace {
// The dimension that unit lines are listed under.
struct CurrentDimension {
  std::string name;  // empty: unit lines are skipped
  UnitDims dims{};
};
}  // namespace

static bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

static std::string WithoutLeadingBlanks(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  return std::string(s);
}

// The "$" is a dimension letter too. -1 tells the formula parser to pass over the character.
static int DimIndex(char c) {
  const std::string_view letters(kUnitDimLetters);
  const std::size_t at = letters.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

static bool UnitsTableIsDigit(char c) { return c >= '0' && c <= '9'; }

// The formula after "(": letters with an optional "^" and one digit, "/"
// switching between numerator and denominator; all else is ignored.
static UnitDims ParseDimensionFormula(std::string_view formula) {
  // "L^2-M/T^2)" gives L 2, skips the hyphen, gives M 1, switches at the "/" and gives T -2. The
  // closing parenthesis is no dimension letter and drops out like the hyphen.
  UnitDims dims{};
  bool denominator = false;
  for (std::size_t i = 0; i < formula.size(); ++i) {
    const char c = formula[i];
    if (c == '/') {
      denominator = !denominator;
      continue;
    }
    const int k = DimIndex(c);
    if (k < 0) continue;
    Real exponent = 1.0L;
    if (i + 1 < formula.size() && formula[i + 1] == '^') {
      const char power = i + 2 < formula.size() ? formula[i + 2] : ' ';
      exponent =
          UnitsTableIsDigit(power) ? static_cast<Real>(power - '0') : 0.0L;
      // Steps over the "^" and the character after it, so that character is not read again as a
      // dimension letter.
      i += 2;
    }
    dims[k] += denominator ? -exponent : exponent;
  }
  return dims;
}

// `line` starts with "$".
static CurrentDimension ParseDimensionLine(std::string_view line) {
  // Needs a line of at least one character, which the caller ensures by testing for the "$".
  // Without a "(" the whole rest is the name and the exponents stay 0; a bare "$" gives an empty
  // name, and the unit lines after it are skipped.
  const std::string_view rest = line.substr(1);
  const std::size_t open = rest.find('(');
  CurrentDimension dim;
  dim.name = CutText(rest.substr(0, open), kUnitNameCapacity);
  if (open != std::string_view::npos) {
    dim.dims = ParseDimensionFormula(
        WithoutLeadingBlanks(UpperAscii(rest.substr(open + 1))));
  }
  return dim;
}

static void ShowLoadError() {
  ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
}

// Appends the unit of `line` (leading blanks removed; `raw` as read).
// False after showing error 344 or 345.
static bool AddUnitLine(std::string line, std::string_view raw,
                        const CurrentDimension& dim) {
  // A unit whose own name begins with "$" is written "#$" in the file, because LoadUnitsFile takes
  // a leading "$" for a dimension line. The replacement therefore has to come after that test.
  ReplaceAllAnsi("#$", "$", line);
  // Skipped lines are not checked, so a malformed line ahead of the first dimension raises no
  // error.
  if (dim.name.empty() || line.front() == '}') return true;
  // Only a blank ends the name; a tab does not.
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) {
    SetError(kErrUnitsFileFormat, line);
    ShowLoadError();
    return false;
  }
  const std::string factor_text = WithoutLeadingBlanks(line.substr(blank + 1));
  Real factor = 0.0L;
  if (!StrToExtended(LocalizeDecimalPoint(factor_text), factor)) {
    SetError(kErrNotANumber, factor_text, raw);
    ShowLoadError();
    return false;
  }
  UnitDefRec unit;
  unit.Name = CutText(line.substr(0, blank), kUnitNameCapacity);
  unit.UCName = UpperAscii(unit.Name);
  unit.Factor = factor;
  unit.Dims = dim.dims;
  unit.DimName = dim.name;
  ProgramTables().UnitList.push_back(std::move(unit));
  return true;
}

// The file as 1252 text; nullopt when it cannot be read.
static std::optional<std::string> ReadTextFile(
    const std::filesystem::path& file) {
  std::string bytes;
  if (ReadWholeFile(file, bytes) != 0) return std::nullopt;
  return PlainTextToCp1252(bytes);
}

// "^" and the nearest whole number of e (halves to even).
static std::string PowerSuffix(Real e) {
  KYV_GCC12_STRING_WARNINGS_OFF
  if (const auto n = RoundToInt(e, -999999999, 999999999)) {
    return "^" + std::to_string(*n);
  }
  return "^" + FormatValueNoSeparator(DecForm{DecStyle::Auto, 4}, e);
  KYV_GCC12_STRING_WARNINGS_ON
}

// DimensionText puts a hyphen after each letter and removes the last one here, before the slash
// and at the end.
static void DropTrailingHyphen(std::string& text) {
  if (!text.empty() && text.back() == '-') text.pop_back();
}

}  // namespace kyv

void kyv::LoadUnitsFile(const std::filesystem::path& folder) {
  if (DistributableProgram()) return;
  const auto file = ResolveExisting("UNITS.TXT", folder);
  if (!file) return;
  const auto text = ReadTextFile(*file);
  if (!text) return;
  // Emptied only once the file has been read, which is why a missing or unreadable file leaves the
  // old units in place.
  FreeUnitList();
  CurrentDimension dim;
  for (const std::string& full : SplitTextLines(*text)) {
    // Cut before it is parsed, so text beyond the capacity has no effect on the unit.
    const std::string raw = CutText(full, kShortTextCapacity);
    const std::string line = WithoutLeadingBlanks(raw);
    if (line.empty()) continue;
    if (line.front() == '$') {
      dim = ParseDimensionLine(line);
      continue;
    }
    if (!AddUnitLine(line, raw, dim)) return;
  }
}

void kyv::FreeUnitList() { ProgramTables().UnitList.clear(); }

// L 2, M 1, T -2 builds "L^2-M-", drops the hyphen, adds "/" and "T^2-", and drops the hyphen
// again. With negative exponents only, T -1 gives "(/T)"; with none at all the result is "()".
std::string kyv::DimensionText(const UnitDims& dims) {
  std::string text;
  for (int k = 0; k < kNumUnitDims; ++k) {
    if (dims[k] <= 0.0L) continue;
    text += kUnitDimLetters[k];
    if (dims[k] > 1.0L) text += PowerSuffix(dims[k]);
    text += '-';
  }
  const bool any_negative =
      std::any_of(dims.begin(), dims.end(), [](Real e) { return e < 0.0L; });
  if (any_negative) {
    DropTrailingHyphen(text);
    text += '/';
    for (int k = 0; k < kNumUnitDims; ++k) {
      if (dims[k] >= 0.0L) continue;
      text += kUnitDimLetters[k];
      if (dims[k] < -1.0L) text += PowerSuffix(-dims[k]);
      text += '-';
    }
  }
  DropTrailingHyphen(text);
  return "(" + text + ")";
}

bool kyv::ReadStoredUnitList(std::span<const std::uint8_t> block) {
  ByteReader in(block);
  const std::int32_t count = in.GetI16();
  // The size is tested before the vector is made, so a false count cannot ask for more records
  // than the block can hold.
  if (!in.ok() || count < 0 ||
      static_cast<std::size_t>(count) * kStoredUnitRecordSize >
          in.remaining()) {
    return false;
  }
  // Records are read into a vector of their own and moved over only after the last one is read
  // without error, so a failure leaves the table as it was.
  std::vector<UnitDefRec> units(static_cast<std::size_t>(count));
  for (UnitDefRec& unit : units) {
    unit.Name = in.GetCounted(kUnitNameCapacity);
    unit.UCName = in.GetCounted(kUnitNameCapacity);
    unit.Factor = in.GetExtended();
    for (Real& e : unit.Dims) e = in.GetExtended();
    unit.DimName = in.GetCounted(kUnitNameCapacity);
    in.Skip(kStoredLinkBytes);
  }
  if (!in.ok()) return false;
  auto& list = ProgramTables().UnitList;
  // Appends; a caller that wants to replace the table has to empty it first.
  list.insert(list.end(), std::make_move_iterator(units.begin()),
              std::make_move_iterator(units.end()));
  return true;
}

void kyv::WriteStoredUnitList(ByteWriter& out) {
  const auto& list = ProgramTables().UnitList;
  // The count is stored as a signed 16-bit number, so units beyond the limit are not written.
  const std::int32_t count = static_cast<std::int32_t>(
      std::min<std::size_t>(list.size(), kMaxStoredUnits));
  out.PutI16(count);
  for (std::int32_t k = 0; k < count; ++k) {
    const UnitDefRec& unit = list[static_cast<std::size_t>(k)];
    out.PutCounted(unit.Name, kUnitNameCapacity);
    out.PutCounted(unit.UCName, kUnitNameCapacity);
    out.PutExtended(unit.Factor);
    for (Real e : unit.Dims) out.PutExtended(e);
    out.PutCounted(unit.DimName, kUnitNameCapacity);
    // Keeps the record at its fixed length; the reader skips the same number of bytes.
    out.PutZeros(kStoredLinkBytes);
  }
}

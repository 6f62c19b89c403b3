// LookupTableFile.cpp - opening lookup files into Lookup tables, the Lookup
// window's table list, and saving tables as .LKT or delimited text.
#include "tables/data/LookupTableFile.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <new>
#include <vector>

#include "core/document/Disposal.h"
#include "core/document/DocumentFileAccess.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/lookup/LookupFiles.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryIO.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "tables/data/SpreadsheetFile.h"
#include "tables/data/TableCellView.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableDataBlock.h"
#include "tables/data/TableKinds.h"
#include "tables/data/TableText.h"

namespace fs = std::filesystem;

namespace kyv {

namespace {

// One fixed-width column of a format file.
struct FixedColumn {
  std::int32_t start = 0;  // first character, 1-based
  std::int32_t end = 0;    // last character, inclusive
  // Digits stays -1 when the format file names a style without a digit.
  DecForm form{DecStyle::Auto, -1};
  std::string name;
  std::string units;
};

// The import options of a format file.
struct ImportOptions {
  // Leading lines to pass over; TakeOption refuses a negative number, so ReadFixedColumns can use
  // it as an index into the lines.
  std::int32_t skip = 0;
  bool allow_strings = false;
  char separator = 0;  // 0: chosen from the first data line
  bool read_header = false;
  bool read_units = false;
  // Filling this list switches the import to fixed-width reading, and from the first entry on the
  // format file's lines are no longer tried as options.
  std::vector<FixedColumn> columns;
};

}  // namespace

static constexpr std::size_t kHeaderCapacity = 15;
static constexpr std::size_t kNameCapacity30 = 30;
static constexpr std::size_t kDescriptionCapacity = 255;
// Descriptions follow the window rectangle in files above this version.
static constexpr Real kDescriptionVersion = 4.717L;
// OpenLktFile drops one leading character that is no digit and parses the rest as the version. The
// letter must stay clear of D, K and k, which it refuses as 64-bit files.
static constexpr std::string_view kLktHeaderText = "W9.369";
// The option keywords of a format file end before this position.
static constexpr std::size_t kSeparatorValueStart = 9;
// The text reader's cap on declared cells beyond the file's bytes: a bad
// count must not allocate without bound.
static constexpr std::int64_t kCellSlack = 65536;
static constexpr std::string_view kSheetName = "KYV data";
static constexpr std::string_view kNoMainArraysText =
    "The $SaveTable directive can only save the Arrays table for the Main "
    "program.  The Main Arrays table was not found";
// Result of a load that left no new Lookup table.
static constexpr std::int32_t kNoLookupWindowResult = 99;

// Returns the extension with its dot in upper case, which is why callers compare with ".XLSX" or
// ".LKT". A dot in a folder name does not count: "a.b\data" has no extension and gives an empty
// text.
static std::string LowerExtension(std::string_view name) {
  const std::size_t slash = name.find_last_of("\\/");
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos ||
      (slash != std::string_view::npos && dot < slash)) {
    return {};
  }
  return UpperAscii(name.substr(dot));
}

// Cuts at the last dot of the last path part, so "data\steam.v2.lkt" becomes "steam.v2".
static std::string BaseNameWithoutExtension(std::string_view name) {
  const std::size_t slash = name.find_last_of("\\/");
  std::string_view base =
      slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos) base = base.substr(0, dot);
  return std::string(base);
}

// Restores the rule that a table's ID is its list position plus one. Deleting and looking up
// tables index the list by ID, so this must follow each removal or move.
static void RenumberLookupTables() {
  auto& list = G().TableLists[kLookupKind];
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i]->ID = static_cast<std::int32_t>(i + 1);
  }
}

// Copies the table's name, ID and size into the shared state that describes the current table of
// the kind. Without a window or a table of that ID nothing changes, and the former current table
// stays.
static void MakeCurrent(std::int32_t id) {
  Globals& g = G();
  MultipleTableRec* table = TableOfKind(kLookupKind, id);
  if (!TableWindowView(kLookupKind) || !table) return;
  TableDataArea& data = TableData();
  data.CurrentTableID[kLookupKind] = id;
  data.CurrentTableName[kLookupKind] = table->Name;
  g.TableNR[kLookupKind] = table->NR;
  g.TableNC[kLookupKind] = table->NC;
}

// Lists `table` as a new Lookup table, making the window when needed.
static MultipleTableRec* ListLookupTable(
    std::unique_ptr<MultipleTableRec> table) {
  Globals& g = G();
  // The hook runs before the table is listed, because MakeCurrent below does nothing while the
  // kind has no window.
  if (const auto& made = TableWindowHooks().TablesMade) made(kLookupKind);
  auto& list = g.TableLists[kLookupKind];
  table->ID = static_cast<std::int32_t>(list.size() + 1);
  if (table->Name.empty()) table->Name = "Lookup " + std::to_string(table->ID);
  list.push_back(std::move(table));
  MakeCurrent(list.back()->ID);
  NoteTableWindow(kLookupKind, TableWindowEvent::Changed);
  return list.back().get();
}

}  // namespace kyv

// The table is built completely before it is listed, so a column that cannot be made leaves the
// list untouched and the partial table is freed. The returned pointer belongs to the list and dies
// when the table is deleted. After null, callers take the reason from the error state.
kyv::MultipleTableRec* kyv::AddLookupTable(std::int32_t rows,
                                           std::int32_t columns) {
  try {
    auto table = std::make_unique<MultipleTableRec>();
    table->NR = rows;
    table->NC = columns;
    for (std::int32_t c = 1; c <= columns; ++c) {
      std::unique_ptr<TDataLink> link = NewDataLink(rows, kLookupTag);
      if (!link) return nullptr;
      link->Column = c;
      link->VarNo = c;
      link->Title = "Column " + std::to_string(c);
      link->LForm = DecForm{DecStyle::Auto, 3};
      table->Links.push_back(std::move(link));
    }
    return ListLookupTable(std::move(table));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
}

// `id` is a 1-based position, and one outside the list is ignored. The table is destroyed here, so
// pointers to it end with this call; the IDs of later tables move down by one and the first table
// becomes current, whichever was current before.
void kyv::DeleteLookupTab(std::int32_t id) {
  Globals& g = G();
  auto& list = g.TableLists[kLookupKind];
  if (id < 1 || id > static_cast<std::int32_t>(list.size())) return;
  g.TableDeletedPending = true;
  list.erase(list.begin() + (id - 1));
  RenumberLookupTables();
  if (list.empty()) {
    ForgetCurrentTable(kLookupKind);
    if (const auto& gone = TableWindowHooks().LastTableGone) gone(kLookupKind);
    // Written after the hook has run, so the counts end as the no-table marker whatever the hook
    // did to them.
    g.TableNR[kLookupKind] = kNoTableRows;
    g.TableNC[kLookupKind] = 0;
    return;
  }
  MakeCurrent(1);
}

// The first match in any case wins. IDs start at 1, which leaves 0 free to mean no such table.
std::int32_t kyv::LookupTableId(std::string_view name) {
  const auto& list = G().TableLists[kLookupKind];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (EqualsNoCase(list[i]->Name, name)) {
      return static_cast<std::int32_t>(i + 1);
    }
  }
  return 0;
}

namespace kyv {

// Names the newest Lookup table after its file; a table of that name
// gives up its tab position to it.
static void NameTableAfterFile(const fs::path& path, bool keep_compiled) {
  Globals& g = G();
  auto& list = g.TableLists[kLookupKind];
  const std::string name = BaseNameWithoutExtension(path.string());
  if (name.empty()) {
    DeleteLookupTab(static_cast<std::int32_t>(list.size()));
    return;
  }
  MultipleTableRec* fresh = list.back().get();
  fresh->Name = name;
  fresh->CopyLookupName = path.string();
  fresh->DateTime = FileDateTime(path.string());
  // Filling the table may have marked it as modified, but right after the load it equals its file.
  fresh->Modified = false;
  std::int32_t id = static_cast<std::int32_t>(list.size());
  // The bound leaves out the last entry, which is the new table itself. With tables A, B, C and a
  // file B, the list A, B, C, new B becomes A, new B, C, and `id` is 2.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    if (!EqualsNoCase(list[i]->Name, name)) continue;
    std::unique_ptr<MultipleTableRec> moved = std::move(list.back());
    list.pop_back();
    // The assignment destroys the old table and puts the new one in its place; the pointer `fresh`
    // stays valid, since just the ownership moves.
    list[i] = std::move(moved);
    id = static_cast<std::int32_t>(i + 1);
    if (!keep_compiled) DisposeCompiledEquations(1);
    break;
  }
  RenumberLookupTables();
  MakeCurrent(id);
}

// ---------------------------------------------------------------- .LKT

// Reads a lookup file whole; false after its input/output error is shown,
// or with the error of a file refused unread set (`result` the number).
static bool ReadLookupBytes(const fs::path& path, std::string_view name,
                            std::string& bytes, std::int32_t& result) {
  const int io = ReadWholeFile(path, bytes, kMaxTableFileBytes);
  if (io == 0) return true;
  // A refusal is asked about first: its error is already set and goes to the caller without a box.
  // Other failures are shown here, and their input/output code becomes the result.
  if (SetRefusedReadError(io, name, kMaxTableFileBytes)) {
    result = ErrorNumber();
    return false;
  }
  ShowIOError(io);
  result = io;
  return false;
}

// The description after a table's block, kept only when read whole.
static void ReadLktDescription(ByteReader& in, Real version, bool& hint,
                               bool& print, std::string& description) {
  in.Skip(8);  // the window rectangle: the window sizes itself
  if (version <= kDescriptionVersion || in.remaining() < 4) return;
  // This number is just tested for being positive; the text that follows carries its own length.
  if (in.GetI32() <= 0) return;
  const bool h = in.GetBool();
  const bool p = in.GetBool();
  const std::string text = in.GetCounted(kDescriptionCapacity);
  // The three values wait in locals until the last read has succeeded, so a file that ends early
  // leaves the caller's description and flags unchanged and does not fail the load.
  if (!in.ok()) return;
  hint = h;
  print = p;
  description = text;
}

// Reads in the order in which LktBytes writes: version text, table block, window rectangle,
// description. The table is listed after all of it has been read, so a damaged block adds no tab.
static std::int32_t OpenLktFile(const fs::path& path, std::string_view name) {
  std::string bytes;
  if (std::int32_t result = 0; !ReadLookupBytes(path, name, bytes, result)) {
    return result;
  }
  ByteReader in(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  std::string header = in.GetCounted(kHeaderCapacity);
  if (!in.ok()) {
    SetError(kErrUnexpectedFileRead);
    return kErrUnexpectedFileRead;
  }
  if (!header.empty() &&
      (header[0] == 'D' || header[0] == 'K' || header[0] == 'k')) {
    // The message is built from the first error and shown at once; kErrUserStop then takes its
    // place, so that the caller is handed a stop rather than the text the user has just seen.
    SetError(kErrWritten64Bit, name);
    ShowMessageDlg(GetMessageText(kErrWritten64Bit), 0, /*sound=*/true);
    SetError(kErrUserStop);
    return kErrUserStop;
  }
  // "W9.369" becomes "9.369"; a header that starts with a digit is parsed as it stands.
  if (!header.empty() && (header[0] < '0' || header[0] > '9')) {
    header.erase(0, 1);
  }
  Real version = 0.0L;
  // The file stores a decimal point whatever the user's settings are, so it is turned into the
  // local separator before the number is parsed.
  if (!StrToExtended(LocalizeDecimalPoint(header), version)) {
    SetError(kErrUnexpectedFileRead);
    return kErrUnexpectedFileRead;
  }
  // The bias must be added before the version is used, because both the block reader and the
  // description test compare against the corrected number.
  version += kStoredVersionBias;
  std::unique_ptr<MultipleTableRec> table = ReadLookupTableBlock(in, version);
  if (!table) return ErrorNumber();
  ReadLktDescription(in, version, table->ShowDescriptionHint,
                     table->PrintDescription, table->Description);
  ListLookupTable(std::move(table));
  return 0;
}

// ---------------------------------------------------------- format file

static std::string TrimmedCut(std::string_view text) {
  return CutText(TrimSpaces(text), kNameCapacity30);
}

// The whole trimmed text has to be the number. "12a" is refused because parsing stops before the
// end, though `value` holds 12 by then, so it may be used just after a true return. A number too
// large for 32 bits is refused too.
static bool ParseWhole(std::string_view text, std::int32_t& value) {
  const std::string digits = StripThousandSep(TrimSpaces(text));
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && end != first;
}

// Reads one letter in any case and one digit: "F3" gives a fixed style with 3 digits, and a plain
// "E" keeps -1. An unknown letter leaves the automatic style, and characters after the digit are
// ignored.
static DecForm FormatOfLetter(std::string_view format) {
  DecForm form{DecStyle::Auto, -1};
  if (format.empty()) return form;
  switch (UpperAscii(format[0])) {
    case 'F':
      form.Style = DecStyle::FixedDecimal;
      break;
    case 'E':
      form.Style = DecStyle::FloatDecimal;
      break;
    case 'S':
      form.Style = DecStyle::StrVar;
      break;
    default:
      break;
  }
  if (format.size() > 1 && format[1] >= '0' && format[1] <= '9') {
    form.Digits = format[1] - '0';
  }
  return form;
}

// start "-" end TAB format [TAB name [TAB units]]; false when malformed.
static bool ParseColumnLine(std::string_view line, std::int32_t number,
                            FixedColumn& column) {
  // From "1-8<TAB>F3<TAB>Temp<TAB>C" come characters 1 to 8, a fixed format with 3 digits, the
  // name Temp and the units C. The dash and the first tab are required; a missing or blank name
  // falls back to "Col " and the column's number.
  const std::size_t dash = line.find('-');
  if (dash == std::string_view::npos) return false;
  const std::size_t tab1 = line.find('\t', dash);
  if (tab1 == std::string_view::npos) return false;
  if (!ParseWhole(line.substr(0, dash), column.start) ||
      !ParseWhole(line.substr(dash + 1, tab1 - dash - 1), column.end)) {
    return false;
  }
  std::string_view rest = line.substr(tab1 + 1);
  const std::size_t tab2 = rest.find('\t');
  column.form = FormatOfLetter(TrimSpaces(rest.substr(0, tab2)));
  column.name = "Col " + std::to_string(number);
  if (tab2 == std::string_view::npos) return true;
  rest = rest.substr(tab2 + 1);
  const std::size_t tab3 = rest.find('\t');
  const std::string name = TrimmedCut(rest.substr(0, tab3));
  if (!name.empty()) column.name = name;
  if (tab3 != std::string_view::npos) column.units = TrimmedCut(rest.substr(tab3 + 1));
  return true;
}

static char SeparatorOption(std::string_view line) {
  // The value starts right after the 9 letters of the keyword. "SEPARATOR TAB" gives a tab,
  // "SEPARATOR ;" a semicolon through the last return, and the keyword alone a blank.
  const std::string value(TrimLeadingSpaces(
      UpperAscii(line.size() > kSeparatorValueStart
                     ? line.substr(kSeparatorValueStart)
                     : std::string_view())));
  if (value.empty() || value.find("SPACE") != std::string::npos) return ' ';
  if (value.find("TAB") != std::string::npos) return '\t';
  if (value.find("COMMA") != std::string::npos || value.starts_with(',')) {
    return ',';
  }
  return value[0];
}

// Takes an option line; false when the line is no option.
static bool TakeOption(std::string_view line, ImportOptions& options,
                       bool& bad_skip) {
  // Keywords match by their beginning and in any case, so "ReadUnits" is taken as READUNIT.
  const std::string upper = UpperAscii(line);
  if (upper.starts_with("SKIP")) {
    // A bad number still returns true, since the line is an option; `bad_skip` tells the caller to
    // report it instead of trying it as a column line.
    bad_skip = !ParseWhole(line.substr(4), options.skip) || options.skip < 0;
    return true;
  }
  if (upper.starts_with("FIXLFCR")) return true;  // any line end is read
  if (upper.starts_with("ALLOWSTRINGS")) {
    options.allow_strings = true;
    return true;
  }
  if (upper.starts_with("SEPARATOR")) {
    options.separator = SeparatorOption(line);
    return true;
  }
  if (upper.starts_with("READHEADER")) {
    options.read_header = true;
    return true;
  }
  if (upper.starts_with("READUNIT")) {
    options.read_units = true;
    return true;
  }
  return false;
}

static bool ImportLookupText(std::string_view format_name,
                             ImportOptions& options) {
  fs::path found;
  if (!LocateFile(format_name, found)) {
    SetError(kErrNamedNotFound, "File " + std::string(format_name));
    return false;
  }
  if (!DocumentMayRead(found, format_name)) return false;
  std::string bytes;
  if (const int io = ReadWholeFile(found, bytes, kMaxTableFileBytes);
      io != 0) {
    if (SetRefusedReadError(io, format_name, kMaxTableFileBytes)) return false;
    ShowIOError(io);
    // Replaces the plain input/output error, which the user has already been shown, with one that
    // names the format file.
    SetError(kErrUnexpectedRead, std::to_string(io), format_name);
    return false;
  }
  std::int32_t counted = 0;
  for (const std::string& raw : SplitTextLines(PlainTextToCp1252(bytes))) {
    const std::string_view line = raw;
    if (TrimSpaces(line).empty() || line.starts_with('/')) continue;
    // Blank lines and lines starting with '/' are passed over before counting, so the number in a
    // syntax error counts the meaningful lines and can be lower than the line's place in the file.
    ++counted;
    bool bad_skip = false;
    // A good option or a good column goes on to the next line. A bad skip count, or a line that is
    // neither, falls through to the syntax error below and ends the import.
    if (options.columns.empty() && TakeOption(line, options, bad_skip)) {
      if (!bad_skip) continue;
    } else {
      FixedColumn column;
      const auto number = static_cast<std::int32_t>(options.columns.size() + 1);
      if (ParseColumnLine(line, number, column)) {
        options.columns.push_back(std::move(column));
        continue;
      }
    }
    SetError(kErrFormatFileSyntax, std::to_string(counted), format_name, line);
    return false;
  }
  return true;
}

// ------------------------------------------------------------ text forms

struct TextCells {
  std::vector<std::vector<std::string>> rows;  // fields of each row
};

// Splits `line` into fields: at `separator` (a blank separator takes runs
// of blanks), never inside single quotes.
static std::vector<std::string> SplitFields(std::string_view line,
                                            char separator) {
  // With a comma "1,,3" gives three fields, the middle one empty, while "1,2," gives two, as
  // nothing follows the last comma. With a blank "1   2" gives two fields, and tabs separate too.
  // Quotes stay in the field, because StoreCell needs them to tell a string from a number.
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  bool pending = false;
  for (const char c : line) {
    if (c == '\'') quoted = !quoted;
    const bool ends = !quoted && (c == separator ||
                                  (separator == ' ' && c == '\t'));
    if (!ends) {
      field += c;
      pending = true;
      continue;
    }
    if (separator == ' ' && field.empty()) continue;
    fields.push_back(std::string(TrimSpaces(field)));
    field.clear();
    pending = false;
  }
  if (pending || !field.empty()) fields.push_back(std::string(TrimSpaces(field)));
  return fields;
}

// Stores `text` into row `r` of `link`; false with error 370 when it is
// no number and strings are not allowed.
static bool StoreCell(const std::string& text, std::size_t r, TDataLink& link,
                      bool allow_strings, std::string_view file_name) {
  // An empty field leaves the cell as the new column was set up.
  if (text.empty()) return true;
  const bool quoted = text.size() >= 2 && text.front() == '\'' &&
                      text.back() == '\'';
  // Quoted text is taken as a string without a try at parsing, and so is each further cell once
  // the column holds strings: a bare 12 in a string column is stored as the string "12".
  if (!quoted && !link.isStrVar) {
    std::int32_t error_pos = 0;
    const Real value = ParseNumberText(text, error_pos);
    if (error_pos == 0) {
      link.Data[r] = value;
      return true;
    }
    if (!allow_strings) {
      SetError(kErrIllegalCharInFile, std::to_string(error_pos), text,
               file_name);
      return false;
    }
  }
  link.isStrVar = true;
  link.LForm = DecForm{DecStyle::StrVar, 0};
  // The cell gets the number under which the string is stored, without the enclosing quotes.
  // Storing can fail, which is why the result below depends on the error state.
  link.Data[r] = static_cast<Real>(
      StoreStringValue(quoted ? text.substr(1, text.size() - 2) : text));
  return !HasError();
}

// The loops stop at the smaller of the table and the text: rows and fields beyond the declared
// size are ignored, and cells of short rows keep their initial state. The first refused cell ends
// the fill, with its error pending.
static bool FillTable(MultipleTableRec& table, const TextCells& cells,
                      bool allow_strings, std::string_view file_name) {
  for (std::size_t r = 0; r < cells.rows.size() &&
                          r < static_cast<std::size_t>(table.NR);
       ++r) {
    const auto& fields = cells.rows[r];
    for (std::size_t c = 0; c < fields.size() && c < table.Links.size(); ++c) {
      if (!StoreCell(fields[c], r, *table.Links[c], allow_strings, file_name)) {
        return false;
      }
    }
  }
  return true;
}

// The limit grows with the file, so a large file may make a large table while a tiny one cannot
// claim it: for 1,000 bytes the product is compared with 66,536.
static bool TooManyCells(std::int64_t rows, std::int64_t columns,
                         std::size_t bytes) {
  return rows < 0 || columns < 0 ||
         rows * columns > static_cast<std::int64_t>(bytes) + kCellSlack;
}

// "rows columns" and nothing else on the first line.
static bool OwnFormCounts(std::string_view line, std::int64_t& rows,
                          std::int64_t& columns) {
  // "20 -3" means 20 rows and 3 columns with a header line for each column; "20 3" means the same
  // size without header lines. A negative row count is accepted and later replaced by the number
  // of lines found, but zero columns are refused.
  const std::vector<std::string> items = SplitFields(line, ' ');
  if (items.size() != 2) return false;
  const auto whole = [](const std::string& s, std::int64_t& v) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
  };
  return whole(items[0], rows) && whole(items[1], columns) && columns != 0;
}

// Whether the lines after the counts line hold as many header lines and
// rows as it says: a delimited file whose first row happens to be two
// whole numbers ("1<TAB>2") is no own-form file and keeps all its rows.
static bool OwnFormFits(const std::vector<std::string>& lines,
                        std::int64_t rows, std::int64_t columns) {
  // With "2 -2" four filled lines must follow: two headers and two rows. Blank lines do not count,
  // so empty lines at the end of the file do no harm.
  if (rows < 0) return true;  // rows counted from the lines
  std::int64_t filled = 0;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (!TrimSpaces(lines[i]).empty()) ++filled;
  const std::int64_t header_lines = columns < 0 ? -columns : 0;
  return filled == rows + header_lines;
}

// One header line of the own form: style letter, digit, blank, title.
static void ApplyOwnHeader(std::string_view line, TDataLink& link) {
  // `line` must not be empty, since its first character is read untested; ReadOwnForm stops before
  // such a line. "F3 Temp [C]" gives a fixed format with 3 digits.
  DecForm form{DecStyle::Auto, 3};
  switch (UpperAscii(line[0])) {
    case 'F': form.Style = DecStyle::FixedDecimal; break;
    case 'E': form.Style = DecStyle::FloatDecimal; break;
    case 'G': form.Style = DecStyle::EngDecimal; break;
    case 'T': form = DecForm{DecStyle::TimeForm, 1}; break;
    case 'S': form = DecForm{DecStyle::StrVar, 0}; break;
    default: break;
  }
  std::size_t title_at = 1;
  if (line.size() > 1 && line[1] >= '0' && line[1] <= '9') {
    form.Digits = line[1] - '0';
    title_at = 2;
  }
  link.LForm = form;
  link.isStrVar = form.Style == DecStyle::StrVar;
  link.Equation.clear();
  const std::string_view title =
      TrimSpaces(line.size() > title_at ? line.substr(title_at) : "");
  // Titles hold the name and the units with "\r" between them, so "Temp [C]" is stored as
  // "Temp\r[C]" with the brackets kept.
  const std::size_t bracket = title.find(" [");
  link.Title = bracket == std::string_view::npos
                   ? std::string(title)
                   : std::string(TrimSpaces(title.substr(0, bracket))) + "\r" +
                         std::string(title.substr(bracket + 1));
}

static std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') {
    s.remove_suffix(1);
  }
  return s;
}

static std::int32_t ReadOwnForm(const std::vector<std::string>& lines,
                                std::int64_t rows, std::int64_t columns,
                                std::string_view file_name,
                                std::size_t bytes) {
  const std::int64_t header_lines = columns < 0 ? -columns : 0;
  // In a file of 12 lines that begins with "-1 -2", the counts line and two headers are taken off
  // and 9 rows remain.
  if (rows < 0) {
    rows = static_cast<std::int64_t>(lines.size()) - 1 - header_lines;
  }
  const std::int64_t width = columns < 0 ? -columns : columns;
  // Tested before the table is made, because its columns are allocated at full length at once.
  if (rows <= 0 || TooManyCells(rows, width, bytes)) {
    SetError(kErrUnexpectedFileRead);
    return kErrUnexpectedFileRead;
  }
  MultipleTableRec* table = AddLookupTable(static_cast<std::int32_t>(rows),
                                           static_cast<std::int32_t>(width));
  if (!table) return ErrorNumber();
  for (std::int64_t c = 0; c < header_lines; ++c) {
    const auto i = static_cast<std::size_t>(c + 1);
    const std::string_view line =
        i < lines.size() ? TrimEnd(lines[i]) : std::string_view();
    if (line.empty()) return 0;  // the table stays as set up
    ApplyOwnHeader(line, *table->Links[static_cast<std::size_t>(c)]);
  }
  TextCells cells;
  for (std::size_t i = static_cast<std::size_t>(header_lines + 1);
       i < lines.size(); ++i) {
    cells.rows.push_back(SplitFields(lines[i], ' '));
  }
  // The return value can be ignored, as a failed cell leaves its error pending and the next line
  // returns it. Strings are allowed here whatever the options say, so text in a number column
  // turns it into a string column.
  FillTable(*table, cells, /*allow_strings=*/true, file_name);
  return ErrorNumber();
}

// The separator of the first data line when the format file sets none.
static char ChooseSeparator(std::string_view line) {
  // Whichever of the user's argument separator and the tab comes first in the line wins: with ';'
  // as that separator, "1;2<TAB>3" splits at the semicolon. A line with neither splits at blanks.
  const char arg = G().ArgSeparator;
  const std::size_t at = line.find(arg);
  const std::size_t tab = line.find('\t');
  if (at != std::string_view::npos && (tab == std::string_view::npos ||
                                       tab > at)) {
    return arg;
  }
  if (tab != std::string_view::npos) return '\t';
  return ' ';
}

// The pieces of a header or units line; a line without the data's
// separator but with tabs, as a saved table's header line, splits at tabs.
static std::vector<std::string> HeaderPieces(std::string_view line,
                                             char separator) {
  std::vector<std::string> pieces = SplitFields(line, separator);
  if (pieces.size() == 1 && separator != '\t' &&
      line.find('\t') != std::string_view::npos) {
    pieces = SplitFields(line, '\t');
  }
  return pieces;
}

static void ApplyHeaderLines(MultipleTableRec& table, std::string_view header,
                             std::string_view units, char separator,
                             const ImportOptions& options) {
  std::vector<std::string> names;
  std::vector<std::string> unit_texts;
  if (options.read_header) names = HeaderPieces(header, separator);
  if (options.read_units) unit_texts = HeaderPieces(units, separator);
  // Columns beyond the pieces found keep the "Column n" title from AddLookupTable; units are
  // appended after "\r", to a given or a default name alike.
  for (std::size_t c = 0; c < table.Links.size(); ++c) {
    TDataLink& link = *table.Links[c];
    if (c < names.size()) link.Title = DeleteQuotes(names[c]);
    if (c < unit_texts.size()) link.Title += "\r" + unit_texts[c];
  }
  ClearError();  // unbalanced quotes in a title are kept as written
}

static std::int32_t ReadDelimited(std::string_view text,
                                  const ImportOptions& options,
                                  std::string_view file_name,
                                  std::size_t bytes) {
  // The text is gone through twice: DelimitedShape counts rows and columns so that the table can
  // be made at its final size, then ReadTable fills it. The same `state` serves both calls and
  // brings back the header and units lines.
  ReadTableState state;
  state.SkipRows = options.skip;
  state.DelimChar =
      options.separator != 0 ? options.separator : kDetectDelimiter;
  state.ReadHeaders = options.read_header;
  state.ReadUnits = options.read_units;
  state.SkipLeadingBlanks = options.separator == ' ';
  std::int32_t rows = 0;
  std::int32_t width = 0;
  DelimitedShape(text, state, rows, width);
  if (rows <= 0 || TooManyCells(rows, width, bytes)) {
    SetError(kErrUnexpectedFileRead);
    return kErrUnexpectedFileRead;
  }
  MultipleTableRec* table = AddLookupTable(rows, width);
  if (!table) return ErrorNumber();
  ReadTable(text, file_name, options.allow_strings, *table, state);
  if (HasError()) {
    // The number is kept aside because deleting the tab runs other code that may change the error,
    // and the caller must get the reason the read failed.
    const std::int32_t error = ErrorNumber();
    DeleteLookupTab(table->ID);
    SetErrorNumber(error);
    return error;
  }
  // The header flags are taken from `state` as the reading left it, not from the format file,
  // while the other options are copied unchanged.
  ImportOptions lines = options;
  lines.read_header = state.ReadHeaders;
  lines.read_units = state.ReadUnits;
  const char separator = state.DelimChar != kDetectDelimiter
                             ? state.DelimChar
                             : ChooseSeparator(state.HeaderLine);
  ApplyHeaderLines(*table, state.HeaderLine, state.UnitsLine, separator, lines);
  return 0;
}

static std::int32_t ReadFixedColumns(const std::vector<std::string>& lines,
                                     const ImportOptions& options,
                                     std::size_t bytes) {
  // Header and units lines are just stepped over here: the names and units of fixed columns come
  // from the format file.
  std::size_t next = static_cast<std::size_t>(options.skip);
  if (options.read_header) ++next;
  if (options.read_units) ++next;
  const std::size_t rows = next < lines.size() ? lines.size() - next : 0;
  if (rows == 0 || TooManyCells(static_cast<std::int64_t>(rows),
                                static_cast<std::int64_t>(
                                    options.columns.size()),
                                bytes)) {
    SetError(kErrUnexpectedFileRead);
    return kErrUnexpectedFileRead;
  }
  MultipleTableRec* table =
      AddLookupTable(static_cast<std::int32_t>(rows),
                     static_cast<std::int32_t>(options.columns.size()));
  if (!table) return ErrorNumber();
  for (std::size_t c = 0; c < options.columns.size(); ++c) {
    const FixedColumn& column = options.columns[c];
    TDataLink& link = *table->Links[c];
    link.LForm = column.form;
    link.isStrVar = column.form.Style == DecStyle::StrVar;
    link.Title = column.name + "\r" + column.units;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::string& line = lines[next + r];
      // Positions are 1-based and inclusive, so 5-8 starts at index 4 and takes 4 characters. A
      // start below 1 counts as 1, and a line that ends before the column leaves the cell as it
      // was set up.
      const auto from = static_cast<std::size_t>(std::max(column.start, 1) - 1);
      if (from >= line.size() || column.end < column.start) continue;
      const std::string text = line.substr(
          from, static_cast<std::size_t>(column.end - column.start + 1));
      if (link.isStrVar) {
        link.Data[r] = static_cast<Real>(StoreStringValue(text));
        continue;
      }
      std::int32_t error_pos = 0;
      const Real value = ParseNumberText(TrimSpaces(text), error_pos);
      // Text that is no number leaves its cell unset instead of failing the import, unlike
      // StoreCell, which reports it unless strings are allowed.
      if (error_pos == 0) link.Data[r] = value;
    }
  }
  return ErrorNumber();
}

// ------------------------------------------------------------- .XLSX

static bool IsNumberText(const SheetGrid& grid, const SheetCell& cell,
                         Real& value) {
  // A number typed as text counts as a number too. `value` may be overwritten even when the answer
  // is false, so it is to be used after true alone.
  if (cell.kind == SheetCell::Kind::Number) {
    value = cell.value;
    return true;
  }
  if (cell.kind != SheetCell::Kind::Text) return false;
  std::int32_t error_pos = 0;
  value = ParseNumberText(Utf8ToCp1252(grid.Text(cell)), error_pos);
  return error_pos == 0;
}

// A row of texts: any cell that is no number.
static bool HoldsText(const SheetGrid& grid, std::int32_t row) {
  // Lets the caller ask for a second row without knowing whether the sheet has one.
  if (row >= grid.rows) return false;
  for (std::int32_t c = 0; c < grid.columns; ++c) {
    Real value = 0.0L;
    const SheetCell& cell = grid.At(row, c);
    if (cell.kind == SheetCell::Kind::Text &&
        !IsNumberText(grid, cell, value)) {
      return true;
    }
  }
  return false;
}

static std::string SheetCellText(const SheetGrid& grid, const SheetCell& cell) {
  if (cell.kind == SheetCell::Kind::Text) return Utf8ToCp1252(grid.Text(cell));
  if (cell.kind != SheetCell::Kind::Number) return {};
  return FormatValueNoSeparator(DecForm{DecStyle::Auto, 6}, cell.value);
}

// Row 1 holds names when any of its cells is text, row 2 then units when
// any of its cells is; a text in the first data row makes its column a
// string column, later texts in a number column stay empty.
static std::int32_t ImportSpreadsheetFile(const fs::path& path,
                                          std::string_view name) {
  std::string bytes;
  if (std::int32_t result = 0; !ReadLookupBytes(path, name, bytes, result)) {
    return result;
  }
  SheetGrid grid;
  std::string exceeded;
  const bool read = ReadSpreadsheet(
      std::span<const std::uint8_t>(
          reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
      grid, &exceeded);
  // Tested before `read`, so that a sheet beyond a limit gets the message naming that limit rather
  // than the general one for an unreadable file.
  if (!exceeded.empty()) {
    SetError(kErrFileTooLarge, name, exceeded);
    return kErrFileTooLarge;
  }
  // A sheet with "T", "P" in row 1, "C", "kPa" in row 2 and numbers below gives 2; of 10 rows 8
  // are then data. The failed read is tested first, so the grid is not examined after it.
  const std::int32_t name_rows = !read            ? 0
                                 : !HoldsText(grid, 0) ? 0
                                 : HoldsText(grid, 1)  ? 2
                                                       : 1;
  const std::int32_t rows = grid.rows - name_rows;
  if (!read || rows <= 0) {
    SetError(kErrUnexpectedFileRead);
    return kErrUnexpectedFileRead;
  }
  MultipleTableRec* table = AddLookupTable(rows, grid.columns);
  if (!table) return ErrorNumber();
  for (std::int32_t c = 0; c < grid.columns; ++c) {
    TDataLink& link = *table->Links[static_cast<std::size_t>(c)];
    if (name_rows > 0) link.Title = SheetCellText(grid, grid.At(0, c));
    const std::string units =
        name_rows > 1 ? SheetCellText(grid, grid.At(1, c)) : std::string();
    if (!units.empty()) link.Title += "\r" + units;
    for (std::int32_t r = 0; r < rows; ++r) {
      const SheetCell& cell = grid.At(r + name_rows, c);
      if (cell.kind == SheetCell::Kind::Empty) continue;
      Real value = 0.0L;
      const bool number = IsNumberText(grid, cell, value);
      // Just the first data row can turn a column into a string column, before any number has been
      // stored in it. Later cells of such a column are stored as strings even when they are
      // numbers.
      if (!link.isStrVar && !number && r == 0) {
        link.isStrVar = true;
        link.LForm = DecForm{DecStyle::StrVar, 0};
      }
      if (link.isStrVar) {
        link.Data[static_cast<std::size_t>(r)] =
            static_cast<Real>(StoreStringValue(SheetCellText(grid, cell)));
      } else if (number) {
        link.Data[static_cast<std::size_t>(r)] = value;
      }
    }
  }
  const fs::path file_name = fs::path(std::string(name)).filename();
  // The name keeps its extension, as in "data.xlsx", and OpenLookupFile does not rename such a
  // table afterwards.
  table->Name = file_name.string();
  MarkChanged(StatusReason::TablesEdited);
  return ErrorNumber();
}

static std::int32_t OpenTextFile(const fs::path& path, std::string_view name,
                                 std::string_view format) {
  std::string bytes;
  if (std::int32_t result = 0; !ReadLookupBytes(path, name, bytes, result)) {
    return result;
  }
  const std::string text = PlainTextToCp1252(bytes);
  const std::vector<std::string> lines = SplitTextLines(text);
  std::int64_t rows = 0;
  std::int64_t columns = 0;
  // The self-describing form is tried for .TXT files opened without a format file, and then only
  // if both the counts line and the number of lines after it agree. Otherwise a format file with
  // column lines selects fixed-width reading, and anything left is read as delimited text.
  if (format.empty() && LowerExtension(path.string()) == ".TXT" &&
      !lines.empty() && OwnFormCounts(lines[0], rows, columns) &&
      OwnFormFits(lines, rows, columns)) {
    return ReadOwnForm(lines, rows, columns, path.string(), bytes.size());
  }
  ImportOptions options;
  if (!format.empty() && !ImportLookupText(format, options)) {
    return ErrorNumber();
  }
  if (!options.columns.empty()) {
    return ReadFixedColumns(lines, options, bytes.size());
  }
  return ReadDelimited(text, options, path.string(), bytes.size());
}

}  // namespace kyv

// The load either leaves one finished table or takes back what it added. The readers list their
// table themselves; this routine compares the list before and after, removes the table of a failed
// load, and names a successful one after its file. The result is 0 for success and otherwise an
// error number or the no-window result.
std::int32_t kyv::OpenLookupFile(std::string_view name,
                                 std::string_view format,
                                 bool keep_compiled) {
  Globals& g = G();
  const std::string file_name = UnquoteShortStr(TrimSpaces(name));
  const std::string format_name = UnquoteShortStr(TrimSpaces(format));
  fs::path path;
  if (!LocateFile(file_name, path)) {
    SetError(kErrFileNotFound, file_name);
    return kErrFileNotFound;
  }
  // Permission is asked after the file is located and before any of it is read, so the question
  // concerns the path that will be opened.
  if (!DocumentMayRead(path, file_name)) return ErrorNumber(g);
  const std::size_t tables_before = g.TableLists[kLookupKind].size();
  std::int32_t result = 0;
  const std::string extension = LowerExtension(file_name);
  try {
    if (extension == ".XLSX") {
      result = ImportSpreadsheetFile(path, file_name);
    } else if (extension == ".LKT") {
      result = OpenLktFile(path, file_name);
    } else {
      result = OpenTextFile(path, file_name, format_name);
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    result = ErrorNumber();
  }
  // A reader may return 0 and still leave an error pending, so both are tested.
  if (result != 0 || HasError(g)) {
    const std::int32_t error = result != 0 ? result : ErrorNumber(g);
    if (g.TableLists[kLookupKind].size() > tables_before) {
      // A new table is appended at the end, so its ID is the old count plus one. The error is
      // saved above and set again below because the deletion may clear it.
      DeleteLookupTab(static_cast<std::int32_t>(tables_before + 1));
      SetErrorNumber(g, HasError(g) ? ErrorNumber(g) : error);
    }
    return error;
  }
  if (g.TableLists[kLookupKind].size() <= tables_before) {
    return kNoLookupWindowResult;
  }
  // A spreadsheet's table becomes current under the name its import gave it, without replacing an
  // older table of the same name as NameTableAfterFile does.
  if (extension == ".XLSX") {
    MakeCurrent(static_cast<std::int32_t>(g.TableLists[kLookupKind].size()));
    return 0;
  }
  NameTableAfterFile(path, keep_compiled);
  return 0;
}

namespace kyv {

// ---------------------------------------------------------------- saving

// Shows the pending error as an error box and clears it.
static void ShowPendingError() {
  ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
  ClearError();
}

static void ShowCannotWrite(std::string_view file_name) {
  SetError(kErrCannotWrite, file_name);
  ShowPendingError();
}

// Must stay in step with OpenLktFile and ReadLktDescription, which expect these fields in this
// order and size.
static std::string LktBytes(const MultipleTableRec& table, std::int32_t kind) {
  ByteWriter out;
  out.PutCounted(kLktHeaderText, kHeaderCapacity);
  WriteTableDataBlock(out, table, kind);
  // Four 16-bit zeros fill the 8 bytes that the reader skips as the window rectangle.
  for (int i = 0; i < 4; ++i) out.PutI16(0);  // no window bounds headless
  if (kind != kLookupKind) {
    // A zero length makes the reader stop before the flags and the text, so none are written for
    // the other kinds.
    out.PutI32(0);
  } else {
    // Cut before its length is written, so that this length and the counted text below agree.
    const std::string description =
        CutText(table.Description, kDescriptionCapacity);
    out.PutI32(static_cast<std::int32_t>(description.size()));
    out.PutBool(table.ShowDescriptionHint);
    out.PutBool(table.PrintDescription);
    out.PutCounted(description, kDescriptionCapacity);
  }
  const std::vector<std::uint8_t>& bytes = out.bytes();
  return std::string(bytes.begin(), bytes.end());
}

// Name, units and format of a column as the text header gives them.
static void ColumnHeader(const TableCellView& form, const TDataLink& link,
                         std::string& name, std::string& units,
                         DecForm& format) {
  std::string alt_units;
  bool show_alt = false;
  HeaderInfo(form, &link, name, units, alt_units, format, show_alt);
  // The format comes from HeaderInfo for each kind, but outside Parametric tables the name and
  // units are replaced by the two parts of the column's own title.
  if (form.TN != kParametricKind) {
    name = ColumnTitleName(&link);
    units = ColumnTitleUnits(&link);
  }
}

static std::string QuotedTitle(const TableCellView& form,
                               const TDataLink& link) {
  std::string name;
  std::string units;
  DecForm format;
  ColumnHeader(form, link, name, units, format);
  // Built by appending: GCC 12 at -O3 misreads "'" + std::string(...).
  std::string title = "'";
  // A Parametric column T in C becomes 'T  [C]', with two blanks and added brackets. Other kinds
  // append the units as the title holds them, giving 'T C' or, when the brackets are stored with
  // them, 'T [C]'.
  if (units.empty()) {
    title += name;
  } else if (form.TN == kParametricKind) {
    title += name + "  [" + units + "]";
  } else {
    title += TrimTrailingSpaces(name);
    title += " " + units;
  }
  return title + "'";
}

constexpr std::string_view kPlusMinusSign = "\xB1";

// The shortest text that reads back as exactly `x`, with the user's
// decimal separator; NaN and the sentinels as the table shows them.
static std::string ExactNumberText(Real x) {
  // NaN, infinities and the two marker values have no digits worth keeping, so they go through the
  // ordinary display format.
  if (!std::isfinite(x) || std::fabs(x) >= kNoValue || x == kNotSet)
    return FormatValue({DecStyle::Auto, 0}, x, DigitGrouping::Off);
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  assert(ec == std::errc() && "64 characters hold any long double");
  std::string text(buffer, end);
  const char separator = G().DecimalSeparator;
  // std::to_chars writes a point whatever the locale, so 0.5 must become "0,5" for a user with a
  // decimal comma, or it would not read back.
  if (separator != '.') std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

// The text of number cell (`row`, `col`) that a save writes: as shown
// (grouped digits would read back as several cells, or as text), or with
// every digit of its value (and of the uncertainty shown beside it). An
// empty cell stays empty.
static std::string NumberCellText(TableCellView& form, std::int32_t row,
                                  std::int32_t col, bool displayed_digits) {
  std::string text;
  bool is_input = false;
  const Real x = GetMyCell(form, form.MultipleTableID(), row, col, text, is_input,
                           CellMode::PlainText);
  // An empty cell returns here, before its marker value could be written out as a number.
  if (displayed_digits || TrimSpaces(text).empty()) return text;
  std::string exact = ExactNumberText(x);
  if (text.find(kPlusMinusSign) == std::string::npos) return exact;
  std::string shown;
  // The negative column number asks GetMyCell for the uncertainty of the same cell; it is asked
  // for just when the shown text has the plus-minus sign.
  const Real u = GetMyCell(form, form.MultipleTableID(), row, -col, shown,
                           is_input, CellMode::PlainText);
  exact.append(kPlusMinusSign);
  exact.append(ExactNumberText(u));
  return exact;
}

// The text of cell (`row`, `col`) that a save writes: a string as shown,
// a number by NumberCellText.
static std::string SavedCellText(TableCellView& form, std::int32_t row,
                                 std::int32_t col, bool displayed_digits) {
  if (!StrVarType(form, col))
    return NumberCellText(form, row, col, displayed_digits);
  std::string text;
  bool is_input = false;
  (void)GetMyCell(form, form.MultipleTableID(), row, col, text, is_input,
                  CellMode::PlainText);
  return text;
}

// A string holding the separator, a quote or a line break is written so
// that it reads back as the same one cell.
static std::string CellText(TableCellView& form, std::int32_t row,
                            std::int32_t col, const SaveTableOptions& o,
                            char separator) {
  const std::string text = SavedCellText(form, row, col, o.displayed_digits);
  if (!StrVarType(form, col)) return text;
  std::string cell = DelimitedStringCell(text, separator);
  // A changed cell has already been made readable by DelimitedStringCell, so more quotes would
  // spoil it. For the rest the quotes matter when the file is read again: StoreCell then keeps the
  // string '12' as a string, where a bare 12 would become a number.
  if (cell != text || o.unquoted) return cell;
  return "'" + text + "'";
}

// The rows and columns a save writes, each clamped to 1 .. the count.
struct CellRange {
  std::int32_t first_row;
  std::int32_t last_row;
  std::int32_t first_column;
  std::int32_t last_column;
};

static CellRange ClampedRange(const SaveTableOptions& o, std::int32_t rows,
                              std::int32_t columns) {
  // std::clamp needs its lower bound not to exceed the upper one, hence a limit of at least 1 even
  // for a count of zero. Rows 5..500 of a table with 20 rows become 5..20; a range given backwards
  // stays backwards, and the writing loops then do nothing.
  const std::int32_t row_limit = std::max(rows, 1);
  const std::int32_t column_limit = std::max(columns, 1);
  return {std::clamp(o.first_row, 1, row_limit),
          std::clamp(o.last_row, 1, row_limit),
          std::clamp(o.first_column, 1, column_limit),
          std::clamp(o.last_column, 1, column_limit)};
}

static std::string TableText(TableCellView& form, const MultipleTableRec& table,
                             const SaveTableOptions& o, bool csv) {
  const char separator = csv ? G().ArgSeparator : '\t';
  const std::int32_t rows = table.NR;
  const auto columns = static_cast<std::int32_t>(table.Links.size());
  const auto [r1, r2, c1, c2] = ClampedRange(o, rows, columns);
  std::string out;
  // A .CSV file is written as plain delimited text even when the own form is asked for.
  const bool own = o.own_format && !csv;
  if (own) {
    out += std::to_string(rows) + " " +
           std::to_string(o.headers ? -columns : columns) + "\n";
  }
  if (own && o.headers && !o.transpose) {
    for (const auto& link : table.Links) {
      std::string name;
      std::string units;
      DecForm format;
      ColumnHeader(form, *link, name, units, format);
      // A header has no letter for significant digits.
      if (format.Style != DecStyle::SigFigs) out += StyleLetter(format.Style);
      out += std::to_string(format.Digits) + " " +
             name + " " + (units.empty() ? "" : "[" + units + "]") + "\n";
    }
  }
  if (o.headers && !own && !o.transpose) {
    for (std::int32_t c = 0; c < columns; ++c) {
      // Titles are parted by tabs even in a .CSV file; HeaderPieces splits at tabs when such a
      // line lacks the separator of the data.
      if (c > 0) out += '\t';
      out += QuotedTitle(form, *table.Links[static_cast<std::size_t>(c)]);
    }
    out += "\n";
  }
  if (!o.transpose) {
    for (std::int32_t r = r1; r <= r2; ++r) {
      for (std::int32_t c = c1; c <= c2; ++c) {
        if (c > c1) out += separator;
        out += CellText(form, r, c, o, separator);
      }
      out += "\n";
    }
    return out;
  }
  // Transposed, each line holds one table column across its rows, with the quoted title as the
  // first field when headers are wanted.
  for (std::int32_t c = c1; c <= c2; ++c) {
    if (o.headers) {
      out += QuotedTitle(form, *table.Links[static_cast<std::size_t>(c - 1)]);
      out += separator;
    }
    for (std::int32_t r = r1; r <= r2; ++r) {
      if (r > r1) out += separator;
      out += CellText(form, r, c, o, separator);
    }
    out += "\n";
  }
  return out;
}

// Names in row 1 and units in row 2 (headers or not), then the display
// texts of the range, numbers as number cells. A Parametric table's sum
// row, while it shows, is a row of the range.
static bool ExportSpreadsheetFile(TableCellView& form,
                                  const MultipleTableRec& table,
                                  const SaveTableOptions& o,
                                  const fs::path& target) {
  const std::int32_t rows =
      table.NR + (form.TN == kParametricKind ? form.NExtraRows() : 0);
  const auto columns = static_cast<std::int32_t>(table.Links.size());
  const auto [r1, r2, c1, c2] = ClampedRange(o, rows, columns);
  SheetGrid grid;
  // Two extra rows hold the names and units, so row `r` of the range lands in grid row r - r1 + 2.
  // A backwards range gives a size of zero instead of a negative one.
  grid.Resize(std::max(r2 - r1 + 1, 0) + 2, std::max(c2 - c1 + 1, 0));
  const auto text_cell = [](std::string_view cp1252) {
    SheetCell cell;
    if (!cp1252.empty()) {
      cell.kind = SheetCell::Kind::Text;
      cell.text = Cp1252ToUtf8(cp1252);
    }
    return cell;
  };
  for (std::int32_t c = c1; c <= c2; ++c) {
    std::string name;
    std::string units;
    DecForm format;
    ColumnHeader(form, *table.Links[static_cast<std::size_t>(c - 1)], name,
                 units, format);
    if (form.TN == kParametricKind && !units.empty()) {
      units = "[" + units + "]";
    }
    grid.At(0, c - c1) = text_cell(name);
    grid.At(1, c - c1) = text_cell(units);
    for (std::int32_t r = r1; r <= r2; ++r) {
      const std::string text = SavedCellText(form, r, c, o.displayed_digits);
      SheetCell cell = text_cell(TrimSpaces(text));
      std::int32_t error_pos = 0;
      const Real value = cell.kind == SheetCell::Kind::Text
                             ? ParseNumberText(TrimSpaces(text), error_pos)
                             : 0.0L;
      // A cell becomes a number when its column holds no strings and its whole text parses. Digits
      // in a string column stay text, and so does anything in a number column that does not parse.
      if (cell.kind == SheetCell::Kind::Text && !StrVarType(form, c) &&
          error_pos == 0) {
        cell.kind = SheetCell::Kind::Number;
        cell.value = value;
        cell.text.clear();
      }
      grid.At(r - r1 + 2, c - c1) = std::move(cell);
    }
  }
  ClearError();  // a string read from a number column is no failure here
  return WriteSpreadsheet(target, kSheetName, grid);
}

// The Arrays table of the main program becomes current; false, after the
// message, when there is none.
static bool SelectMainArrays() {
  // Positions count from 1 with 0 for none, while the ShowTab hook takes a 0-based index, hence
  // the subtraction below.
  const std::int32_t tab = ArrayTablePosition("Main", G().MainBlock);
  if (tab == 0) {
    SetError(kErrFreeText);
    ErrorState().ErrorText = kNoMainArraysText;
    ShowMessageDlg(kNoMainArraysText, 4, /*sound=*/true);
    // The user has been told, so the error is cleared and the save ends without one pending.
    ClearError();
    return false;
  }
  if (const auto& show = TableWindowHooks().ShowTab) show(kArraysKind, tab - 1);
  return true;
}

// Marks the equations that read Lookup tables as reading a table saved
// after they were compiled.
// A word behind a variable or named-constant push is its number, not a
// token, so it is not taken for a call.
static bool CallsLookup(const EquationRec& eq) {
  const std::vector<std::int32_t>& code = eq.PolArray;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const std::int32_t t = code[i];
    if (t != kTokLookup && t != kTokLookupCol && t != kTokLookupRow) continue;
    // The scan visits operands as well as tokens, so it looks back one word: after a variable or
    // named-constant push, a number that happens to equal a lookup token is passed over.
    if (i > 0 && (code[i - 1] == kTokVariable ||
                  code[i - 1] == kTokNamedConstant)) {
      continue;
    }
    return true;
  }
  return false;
}

static void MarkLookupReaders() {
  // Goes through the equations of the current block by their links. Those without text are passed
  // by, as there is nothing to prefix.
  const BlockRec* block = G().CurrentBlock;
  if (!block) return;
  for (EquationRec* eq = block->FirstEqnHndl; eq; eq = eq->NextEqn) {
    if (!eq->PEqn.empty() && CallsLookup(*eq)) PrefixTilde(&eq->PEqn);
  }
}

}  // namespace kyv

// Picks the format by extension: .XLSX is exported on its own path and returns early, .LKT is
// written in binary, and any other name gets text. Failures are shown to the user here, since
// nothing is returned to the caller.
void kyv::SaveTableFile(const SaveTableOptions& options) {
  Globals& g = G();
  const std::string file_name = DeleteQuotes(options.file_name);
  ClearError(g);
  // The kind is checked against the known range before it is used to find a window; an unknown
  // kind then ends in the same message as a missing table.
  TableCellView* form =
      options.kind >= kParametricKind && options.kind <= kIntegralKind
          ? TableWindowView(options.kind)
          : nullptr;
  const MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  const std::string extension = LowerExtension(file_name);
  if (table && extension == ".LKT" && options.kind == kArraysKind) {
    if (!SelectMainArrays()) return;
    // Fetched again because showing the main program's tab changes which table is current, and the
    // earlier pointer may be that of another tab.
    table = CurrentTableOf(*form);
  }
  if (!table) {
    SetError(kErrTableMustExist, TableKindName(options.kind));
    ShowMessageDlg(GetMessageText(kErrTableMustExist), 0, /*sound=*/true);
    return;
  }
  const fs::path target = ResolveForWriting(file_name, g.WorkingFolder);
  if (options.asked_by_document && !DocumentMayWrite(target, file_name)) {
    ShowPendingError();
    return;
  }
  if (extension == ".XLSX") {
    if (!ExportSpreadsheetFile(*form, *table, options, target)) {
      ShowCannotWrite(file_name);
    }
    return;
  }
  std::string bytes;
  if (extension == ".LKT") {
    bytes = LktBytes(*table, options.kind);
  } else {
    std::string old;
    // An old file that cannot be read is not replaced without its lines.
    const int io =
        options.append ? ReadWholeFile(target, old, kMaxTableFileBytes) : 0;
    // A missing file is no failure when appending: `old` stays empty and the save starts a new
    // file.
    if (io != 0 && io != kIOFileNotFound) {
      ShowCannotWrite(file_name);
      return;
    }
    // The table's text is in code page 1252 and is converted before it joins the old bytes, which
    // are kept as they are. The whole new content goes out in one atomic write, so a failed append
    // does not cost the old lines.
    bytes = old + Cp1252ToUtf8(TableText(*form, *table, options,
                                         extension == ".CSV"));
  }
  if (!WriteFileAtomically(target, bytes)) {
    ShowCannotWrite(file_name);
    return;
  }
  // Reached after a successful text or .LKT save, so a failed write leaves the equations unmarked.
  if (options.kind == kLookupKind) MarkLookupReaders();
}

// Installs the reader that takes a lookup file's data into a LookupFileRec instead of a table tab.
// A failed block ends it before the description is tried. The two flags are read into locals
// because ReadLktDescription writes them, and just the description is kept.
void kyv::RegisterLookupFileReader() {
  G().LookupTableDataReader = [](ByteReader& in, LookupFileRec& file,
                                 Real version) {
    ReadLookupFileBlock(in, file, version);
    if (HasError()) return;
    bool hint = false;
    bool print = false;
    ReadLktDescription(in, version, hint, print, file.Description);
  };
}

// SpreadsheetFile.cpp - .XLSX written by libxlsxwriter into a temporary
// file that then replaces the target, and read from its XML parts with
// expat: workbook, its relationships, shared strings and the first sheet.
#include "tables/data/SpreadsheetFile.h"

#include <expat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <unordered_map>

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/ZipArchive.h"

namespace fs = std::filesystem;

namespace kyv {

namespace {

// The format's own limits.
constexpr std::int32_t kMaxSheetRows = 1048576;
// ParseCellName counts columns from 1, so "XFD", which is 16384, is still accepted.
constexpr std::int32_t kMaxSheetColumns = 16384;
// Written text is cut to this many bytes. Reading allows four times as many, since a UTF-8
// character takes up to four bytes.
constexpr std::size_t kMaxCellText = 32767;
// Bounds of a read: what one part may inflate to, and the cells of the
// grid (a sheet naming a far corner must not allocate without bound).
constexpr std::size_t kMaxPartBytes = 256u << 20;
// Bounds reading the finished temporary file back into memory: 1 GiB.
constexpr std::uintmax_t kMaxWrittenBytes = 1u << 30;
constexpr std::int32_t kLetters = 26;

// The parser is created without namespace handling, so names arrive with their prefix: "x:sheet"
// becomes "sheet" and "r:id" becomes "id". The view points into expat's text and must be copied to
// outlive the handler call.
std::string_view LocalName(const XML_Char* name) {
  const std::string_view full(name);
  const std::size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// expat passes names and values in turns, ended by a null. The first match wins, and a missing
// attribute looks the same as an empty one.
std::string_view Attribute(const XML_Char** atts, std::string_view local) {
  for (int i = 0; atts[i] != nullptr; i += 2) {
    if (LocalName(atts[i]) == local) return atts[i + 1];
  }
  return {};
}

class PartParser;

// What the handlers of one part share; the parser's user data.
struct PartState {
  PartParser* parser = nullptr;
};

// Bind stores a PartState pointer as user data, so the way back goes through PartState before the
// downcast. `State` must be the type that was bound.
template <class State>
State& StateOf(void* data) {
  return static_cast<State&>(*static_cast<PartState*>(data));
}

// A parse of one part; handlers stop it when the part is refused.
class PartParser {
 public:
  // If no parser can be created the handle stays null, and Parse then returns false.
  PartParser() : parser_(XML_ParserCreate(nullptr)) {
    if (!parser_) return;
    // Any document type declaration ends the parse, and with it go the entity definitions it could
    // hold.
    XML_SetStartDoctypeDeclHandler(parser_, &RefuseDoctype);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~PartParser() {
    if (parser_) XML_ParserFree(parser_);
  }
  // The object owns the expat handle, and the bound state points back to it, so it must not be
  // copied.
  PartParser(const PartParser&) = delete;
  PartParser& operator=(const PartParser&) = delete;

  XML_Parser get() const { return parser_; }

  // Must run before Parse, because the handlers reach both their state and Refuse through this
  // user data. The state has to live until the parse is over.
  void Bind(PartState& state) {
    state.parser = this;
    if (parser_) XML_SetUserData(parser_, &state);
  }

  bool Parse(const std::vector<std::uint8_t>& bytes) {
    // expat takes the length as an int, and the whole part is handed over in one final call.
    if (!parser_ || bytes.size() > static_cast<std::size_t>(
                                       std::numeric_limits<int>::max())) {
      return false;
    }
    const auto status =
        XML_Parse(parser_, reinterpret_cast<const char*>(bytes.data()),
                  static_cast<int>(bytes.size()), XML_TRUE);
    return status == XML_STATUS_OK && !refused_;
  }

  // The stop cannot be resumed, and expat may still deliver an end-element call after it. Handlers
  // therefore return right after refusing.
  void Refuse() {
    refused_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }

 private:
  static void XMLCALL RefuseDoctype(void* data, const XML_Char*,
                                    const XML_Char*, const XML_Char*, int) {
    static_cast<PartState*>(data)->parser->Refuse();
  }

  XML_Parser parser_;
  bool refused_ = false;
};

// The relationship id of the first sheet in the workbook part.
struct WorkbookState : PartState {
  std::string first_sheet_id;
};

// Relationship targets by id, and the shared strings' target.
struct RelsState : PartState {
  std::unordered_map<std::string, std::string> targets;
  std::string shared_strings;
};

struct SharedStringsState : PartState {
  std::vector<std::string> strings;
  // Tells a workbook that is too large from one that is damaged; only the former gets a text in
  // `exceeded`.
  bool too_many = false;  // past kMaxSharedStrings
  std::string current;
  // Runs over all strings of the part and is not reset per item.
  std::size_t text_bytes = 0;
  bool in_item = false;
  bool in_text = false;
  int phonetic_depth = 0;  // reading hints are no part of the text
};

struct PlacedCell {
  std::int32_t row = 0;     // 0-based
  std::int32_t column = 0;  // 0-based
  SheetCell cell;
};

struct SheetState : PartState {
  // Borrowed from the caller; it must be set before the parse and outlive it.
  const std::vector<std::string>* shared = nullptr;
  // Cells are collected first because the grid's size is known only after the last one.
  std::vector<PlacedCell> placed;
  bool too_many = false;  // past kMaxSheetCells
  // Stands before the first row, so that a first row without a number becomes row 0.
  std::int32_t row = -1;
  std::int32_t column = -1;
  std::string type;
  std::string value;
  std::string inline_text;
  bool in_cell = false;
  bool in_value = false;
  bool in_inline = false;
  bool in_inline_text = false;
  // Stays -1 when no cell holds a value, which gives a grid of 0 by 0.
  std::int32_t last_row = -1;
  std::int32_t last_column = -1;
};

// "B12" as 0-based row 11, column 1; false when it names no cell.
bool ParseCellName(std::string_view name, std::int32_t& row,
                   std::int32_t& column) {
  std::size_t i = 0;
  std::int64_t col = 0;
  while (i < name.size() && name[i] >= 'A' && name[i] <= 'Z') {
    // The letters are digits 1 to 26 with no zero: "AB" is 1 * 26 + 2 = 28, hence 0-based column
    // 27.
    col = col * kLetters + (name[i] - 'A' + 1);
    // Testing inside the loop also keeps a long run of letters from overflowing `col`.
    if (col > kMaxSheetColumns) return false;
    ++i;
  }
  std::int64_t r = 0;
  const auto [end, ec] =
      std::from_chars(name.data() + i, name.data() + name.size(), r);
  // Letters and a row number are both required, with nothing after them: "12", "B" and "B1x" all
  // fail.
  if (i == 0 || ec != std::errc() || end != name.data() + name.size() ||
      r < 1 || r > kMaxSheetRows) {
    return false;
  }
  row = static_cast<std::int32_t>(r - 1);
  column = static_cast<std::int32_t>(col - 1);
  return true;
}

bool ParseStoredNumber(std::string_view text, Real& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars takes a leading minus but no plus. It also ignores the locale, so the decimal
  // sign is a point whatever the user's settings.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() &&
         end == text.data() + text.size();
}

void XMLCALL WorkbookStart(void* data, const XML_Char* name,
                           const XML_Char** atts) {
  auto& s = StateOf<WorkbookState>(data);
  // Only the first sheet with an id is kept. "sheetId" is not mistaken for "id", since the whole
  // local name is compared.
  if (LocalName(name) == "sheet" && s.first_sheet_id.empty()) {
    s.first_sheet_id = Attribute(atts, "id");
  }
}

void XMLCALL RelsStart(void* data, const XML_Char* name,
                       const XML_Char** atts) {
  auto& s = StateOf<RelsState>(data);
  if (LocalName(name) != "Relationship") return;
  const std::string target(Attribute(atts, "Target"));
  // When an Id occurs twice, the later target wins.
  s.targets[std::string(Attribute(atts, "Id"))] = target;
  // Only the end of the type is compared, because the address in front of it differs between
  // variants of the format.
  if (Attribute(atts, "Type").ends_with("/sharedStrings")) {
    s.shared_strings = target;
  }
}

void XMLCALL SharedStart(void* data, const XML_Char* name,
                         const XML_Char**) {
  auto& s = StateOf<SharedStringsState>(data);
  const std::string_view local = LocalName(name);
  if (local == "si") {
    s.in_item = true;
    // Cleared per item and not per text element: formatted text comes as several "t" runs that
    // together make one string.
    s.current.clear();
  } else if (local == "rPh") {
    // Phonetic hints hold "t" elements of their own, which the depth keeps out of the string.
    ++s.phonetic_depth;
  } else if (local == "t" && s.in_item && s.phonetic_depth == 0) {
    s.in_text = true;
  }
}

void XMLCALL SharedEnd(void* data, const XML_Char* name) {
  auto& s = StateOf<SharedStringsState>(data);
  const std::string_view local = LocalName(name);
  if (local == "si") {
    s.in_item = false;
    // Tested before the push, so the list never grows past the bound.
    if (s.strings.size() >= kMaxSharedStrings) {
      s.too_many = true;
      s.parser->Refuse();
      return;
    }
    // An item without text is stored too, since cells refer to strings by position and a gap would
    // shift all later ones.
    s.strings.push_back(std::move(s.current));
    s.current.clear();
  } else if (local == "rPh") {
    --s.phonetic_depth;
  } else if (local == "t") {
    s.in_text = false;
  }
}

void XMLCALL SharedText(void* data, const XML_Char* text, int length) {
  auto& s = StateOf<SharedStringsState>(data);
  if (!s.in_text) return;
  // expat may deliver one text in several pieces, so each is counted and appended.
  s.text_bytes += static_cast<std::size_t>(length);
  if (s.text_bytes > kMaxPartBytes) {
    s.parser->Refuse();
    return;
  }
  s.current.append(text, static_cast<std::size_t>(length));
}

void XMLCALL SheetStart(void* data, const XML_Char* name,
                        const XML_Char** atts) {
  auto& s = StateOf<SheetState>(data);
  const std::string_view local = LocalName(name);
  if (local == "row") {
    const std::string_view r = Attribute(atts, "r");
    std::int64_t n = 0;
    if (r.empty()) {
      // A row without a number follows the one before it.
      ++s.row;
    } else if (const auto [end, ec] =
                   std::from_chars(r.data(), r.data() + r.size(), n);
               ec == std::errc() && end == r.data() + r.size() && n >= 1 &&
               n <= kMaxSheetRows) {
      s.row = static_cast<std::int32_t>(n - 1);
    } else {
      s.parser->Refuse();
      return;
    }
    // The first cell without a name then lands in column 0.
    s.column = -1;
  } else if (local == "c") {
    const std::string_view r = Attribute(atts, "r");
    // A cell without a name goes one column right of the last one. A name overrides both row and
    // column, and counting goes on from there: an unnamed cell after "C4" is D4.
    std::int32_t row = s.row;
    std::int32_t column = s.column + 1;
    if (!r.empty() && !ParseCellName(r, row, column)) {
      s.parser->Refuse();
      return;
    }
    // Catches what ParseCellName does not see: an unnamed cell before any row, or one running past
    // the last column.
    if (row < 0 || column >= kMaxSheetColumns) {
      s.parser->Refuse();
      return;
    }
    s.row = row;
    s.column = column;
    s.type = Attribute(atts, "t");
    // A cell may have no value element, and must not inherit the text of the cell before.
    s.value.clear();
    s.inline_text.clear();
    s.in_cell = true;
  } else if (s.in_cell && local == "v") {
    s.in_value = true;
  } else if (s.in_cell && local == "is") {
    s.in_inline = true;
  } else if (s.in_inline && local == "t") {
    s.in_inline_text = true;
  }
}

// The cell just closed, Empty when it holds no value.
bool TakeCell(SheetState& s, SheetCell& cell) {
  // Handled before the test for an empty value, because inline text is not gathered in `value`.
  if (s.type == "inlineStr") {
    cell.kind = SheetCell::Kind::Text;
    cell.text = std::move(s.inline_text);
    return true;
  }
  // A cell with formatting but no value is no error; it stays Empty and SheetEnd drops it.
  if (s.value.empty()) return true;
  if (s.type == "s") {
    std::size_t index = 0;
    const auto [end, ec] = std::from_chars(
        s.value.data(), s.value.data() + s.value.size(), index);
    // Indexes are 0-based, so "3" means the fourth string. One past the list refuses the whole
    // sheet.
    if (ec != std::errc() || end != s.value.data() + s.value.size() ||
        index >= s.shared->size()) {
      return false;
    }
    cell.kind = SheetCell::Kind::Text;
    // Only the index is kept, so a string used by many cells is not copied for each.
    cell.shared = static_cast<std::int32_t>(index);
    return true;
  }
  // Formula text and error values such as "#N/A" both come in as text.
  if (s.type == "str" || s.type == "e") {
    cell.kind = SheetCell::Kind::Text;
    cell.text = std::move(s.value);
    return true;
  }
  // A boolean is stored as 0 or 1 and so becomes a number. A value that does not parse refuses the
  // sheet.
  cell.kind = SheetCell::Kind::Number;  // "n", "b" or none
  return ParseStoredNumber(s.value, cell.value);
}

void XMLCALL SheetEnd(void* data, const XML_Char* name) {
  auto& s = StateOf<SheetState>(data);
  const std::string_view local = LocalName(name);
  if (local == "v") {
    s.in_value = false;
  } else if (local == "t") {
    s.in_inline_text = false;
  } else if (local == "is") {
    s.in_inline = false;
  } else if (local == "c" && s.in_cell) {
    s.in_cell = false;
    PlacedCell placed{s.row, s.column, {}};
    if (!TakeCell(s, placed.cell)) {
      s.parser->Refuse();
      return;
    }
    // Cells without content return before the extents are updated, so formatting far from the data
    // does not enlarge the grid.
    if (placed.cell.kind == SheetCell::Kind::Empty) return;
    const std::string& text =
        placed.cell.shared >= 0
            ? (*s.shared)[static_cast<std::size_t>(placed.cell.shared)]
            : placed.cell.text;
    if (placed.cell.kind == SheetCell::Kind::Text && text.empty()) return;
    s.last_row = std::max(s.last_row, placed.row);
    s.last_column = std::max(s.last_column, placed.column);
    if (s.placed.size() >= kMaxSheetCells) {
      s.too_many = true;
      s.parser->Refuse();
      return;
    }
    s.placed.push_back(std::move(placed));
  }
}

void XMLCALL SheetText(void* data, const XML_Char* text, int length) {
  auto& s = StateOf<SheetState>(data);
  std::string* target = s.in_value          ? &s.value
                        : s.in_inline_text ? &s.inline_text
                                           : nullptr;
  if (!target) return;
  // Tested before appending, so one cell's text stays within 4 * 32767 = 131068 bytes.
  if (target->size() + static_cast<std::size_t>(length) > kMaxCellText * 4) {
    s.parser->Refuse();
    return;
  }
  target->append(text, static_cast<std::size_t>(length));
}

// A relationship target as a path inside the archive: relative to the
// workbook's folder unless absolute.
std::string PartPath(std::string_view target) {
  // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both give "xl/worksheets/sheet1.xml".
  if (target.starts_with('/')) return std::string(target.substr(1));
  return "xl/" + std::string(target);
}

bool ReadPart(const ZipEntryReader& zip, std::string_view name,
              std::vector<std::uint8_t>& bytes) {
  // Every result other than Unpacked is the same failure to the callers.
  return zip.Read(name, kMaxPartBytes, bytes) == UnzipResult::Unpacked;
}

bool ReadWorkbook(const ZipEntryReader& zip, std::string& sheet_path,
                  std::string& shared_path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadPart(zip, "xl/workbook.xml", bytes)) return false;
  PartParser book;
  WorkbookState workbook;
  book.Bind(workbook);
  XML_SetStartElementHandler(book.get(), &WorkbookStart);
  if (!book.Parse(bytes) || workbook.first_sheet_id.empty()) return false;
  if (!ReadPart(zip, "xl/_rels/workbook.xml.rels", bytes)) return false;
  // An expat parser reads one document, so the second part gets its own.
  PartParser rels_parser;
  RelsState rels;
  rels_parser.Bind(rels);
  XML_SetStartElementHandler(rels_parser.get(), &RelsStart);
  if (!rels_parser.Parse(bytes)) return false;
  const auto sheet = rels.targets.find(workbook.first_sheet_id);
  if (sheet == rels.targets.end() || sheet->second.empty()) return false;
  sheet_path = PartPath(sheet->second);
  // Without shared strings the path stays empty, which ReadSharedStrings takes as an empty list
  // and not as a failure.
  if (!rels.shared_strings.empty()) {
    shared_path = PartPath(rels.shared_strings);
  }
  return true;
}

// The bound a workbook passed, as a message names it.
std::string Exceeded(std::size_t bound, std::string_view what) {
  return std::to_string(bound) + " " + std::string(what);
}

bool ReadSharedStrings(const ZipEntryReader& zip, const std::string& path,
                       std::vector<std::string>& strings,
                       std::string& exceeded) {
  if (path.empty()) return true;
  std::vector<std::uint8_t> bytes;
  if (!ReadPart(zip, path, bytes)) return false;
  PartParser parser;
  SharedStringsState state;
  parser.Bind(state);
  XML_SetElementHandler(parser.get(), &SharedStart, &SharedEnd);
  XML_SetCharacterDataHandler(parser.get(), &SharedText);
  if (!parser.Parse(bytes)) {
    // `exceeded` stays empty for a damaged part, which lets the caller tell the two failures
    // apart.
    if (state.too_many) exceeded = Exceeded(kMaxSharedStrings, "strings");
    return false;
  }
  strings = std::move(state.strings);
  return true;
}

bool ReadSheet(const ZipEntryReader& zip, const std::string& path,
               const std::vector<std::string>& shared, SheetGrid& grid,
               std::string& exceeded) {
  std::vector<std::uint8_t> bytes;
  if (!ReadPart(zip, path, bytes)) return false;
  PartParser parser;
  SheetState state;
  parser.Bind(state);
  state.shared = &shared;
  XML_SetElementHandler(parser.get(), &SheetStart, &SheetEnd);
  XML_SetCharacterDataHandler(parser.get(), &SheetText);
  if (!parser.Parse(bytes)) {
    if (state.too_many) exceeded = Exceeded(kMaxSheetCells, "cells");
    return false;
  }
  // 64 bits are needed for the product: 1048576 * 16384 is about 17 thousand million.
  const std::int64_t rows = state.last_row + 1;
  const std::int64_t columns = state.last_column + 1;
  // The count of placed cells does not bound the area: two cells in opposite corners of a sheet
  // would ask for the full grid.
  if (rows * columns > static_cast<std::int64_t>(kMaxSheetCells)) {
    exceeded = Exceeded(kMaxSheetCells, "cells");
    return false;
  }
  grid.Resize(static_cast<std::int32_t>(rows),
              static_cast<std::int32_t>(columns));
  // Cells go in by file order, so of two with the same name the later one stays.
  for (PlacedCell& placed : state.placed) {
    grid.At(placed.row, placed.column) = std::move(placed.cell);
  }
  return true;
}

// libxlsxwriter writes only to a named file: a private temporary one.
bool WriteWorkbookFile(const std::string& path, std::string_view sheet_name,
                       const SheetGrid& grid) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go out as they are written
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (!book) return false;
  // The library needs a terminated string, which a string_view does not promise.
  const std::string name(sheet_name);
  lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
  bool ok = sheet != nullptr;
  // With constant memory the library cannot return to an earlier row, so the outer loop must run
  // over the rows.
  for (std::int32_t r = 0; ok && r < grid.rows; ++r) {
    for (std::int32_t c = 0; ok && c < grid.columns; ++c) {
      const SheetCell& cell = grid.At(r, c);
      const auto row = static_cast<lxw_row_t>(r);
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error error = LXW_NO_ERROR;
      if (cell.kind == SheetCell::Kind::Number) {
        // The format holds doubles; digits beyond that precision are rounded away.
        error = worksheet_write_number(
            sheet, row, col, static_cast<double>(cell.value), nullptr);
      } else if (cell.kind == SheetCell::Kind::Text &&
                 !grid.Text(cell).empty()) {
        // The cut counts bytes, so the text cannot exceed the library's limit, which counts
        // characters.
        const std::string text = grid.Text(cell).substr(0, kMaxCellText);
        error = worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
      }
      ok = error == LXW_NO_ERROR;
    }
  }
  // Runs after a failed cell or sheet as well, because closing also frees the workbook. The file
  // is completed here, so this result counts too.
  const lxw_error closed = workbook_close(book);
  return ok && closed == LXW_NO_ERROR;
}

}  // namespace

// Discards the old cells instead of moving them to the new shape, and leaves `strings` alone. The
// factors are widened before multiplying, so the product is not formed in 32 bits.
void SheetGrid::Resize(std::int32_t row_count, std::int32_t column_count) {
  rows = row_count;
  columns = column_count;
  cells.assign(static_cast<std::size_t>(rows) *
                   static_cast<std::size_t>(columns),
               SheetCell{});
}

std::string SpreadsheetCellName(std::int32_t row, std::int32_t column) {
  std::string letters;
  // The inverse of ParseCellName, but with 1-based numbers. Subtracting 1 makes up for the missing
  // zero digit: 28 gives 'B' from 27 % 26 = 1, then 27 / 26 = 1 gives 'A', hence "AB".
  for (std::int32_t n = column; n > 0; n = (n - 1) / kLetters) {
    letters.insert(letters.begin(),
                   static_cast<char>('A' + (n - 1) % kLetters));
  }
  return letters + std::to_string(row);
}

bool WriteSpreadsheet(const fs::path& target, std::string_view sheet_name,
                      const SheetGrid& grid) {
  // Refused before the temporary file is made, so there is nothing to remove.
  if (grid.rows > kMaxSheetRows || grid.columns > kMaxSheetColumns) {
    return false;
  }
  std::error_code ec;
  std::string temp = (fs::temp_directory_path(ec) / "kyv-sheet-XXXXXX").string();
  if (ec) return false;
  // mkstemp creates the file and replaces the X's within `temp`, which from here on holds the real
  // name.
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // Only the reserved name is needed; the library opens the file itself.
  close(fd);
  bool ok = WriteWorkbookFile(temp, sheet_name, grid);
  std::string bytes;
  // The target is written only from a complete workbook, so a failure before that leaves it as it
  // was.
  ok = ok && ReadWholeFile(temp, bytes, kMaxWrittenBytes) == 0;
  // Runs after success and failure alike, and its own error does not affect the result.
  fs::remove(temp, ec);
  return ok && WriteFileAtomically(target, bytes);
}

bool ReadSpreadsheet(std::span<const std::uint8_t> bytes, SheetGrid& grid,
                     std::string* exceeded) {
  // Cleared at once, so that a failed read cannot leave the caller with the cells of an earlier
  // one.
  grid = SheetGrid{};
  std::string bound;
  const ZipEntryReader zip(bytes);
  if (zip.status() != UnzipResult::Unpacked) return false;
  std::string sheet_path;
  std::string shared_path;
  std::vector<std::string> shared;
  // The order matters: the workbook part yields both paths, and the shared strings must be loaded
  // before the sheet, whose cells are checked against them.
  const bool read = ReadWorkbook(zip, sheet_path, shared_path) &&
                    ReadSharedStrings(zip, shared_path, shared, bound) &&
                    ReadSheet(zip, sheet_path, shared, grid, bound);
  // Set on success too, where it is empty, so the caller's old text does not linger.
  if (exceeded) *exceeded = bound;
  if (!read) {
    grid = SheetGrid{};
    return false;
  }
  // Moved only now, because the sheet parse still read from `shared`. The cells hold indexes into
  // this list, so its order must not change.
  grid.strings = std::move(shared);
  return true;
}

}  // namespace kyv

// LookupTextFile.cpp - the text lookup files that equations read: the
// program's own text form ("rows columns", optional header lines, cells)
// and CSV files.
#include "core/lookup/LookupFiles.h"

#include <charconv>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/errors/Messages.h"
#include "core/lookup/LookupFileIO.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace fs = std::filesystem;

namespace kyv {

// A text file's declared rows times columns may exceed its size in bytes by
// this much (trailing cells may be empty); more marks a damaged file, and
// refusing it keeps a bad header from allocating without bound.
static constexpr std::int64_t kCellSlack = 65536;
// Default display of a lookup file's column.
static constexpr std::int32_t kDefaultColumnDigits = 3;

namespace {

// The lines of a text, without their line ends (CR LF, LF or CR); a last
// line without a line end counts, nothing after a final line end does.
struct TextLines {
  std::vector<std::string_view> lines;
  std::vector<std::size_t> starts;  // offset of each line in the text
};

// Reads the cells of the text form one character at a time: line ends
// count as blanks, single quotes protect blanks and separators. Where the
// rows were counted from the lines, each line is one row instead: a line
// end outside quotes ends the row, and the cells it lacks are empty (read
// on, the next line's cells would fill them and shift every later row).
class RowReader {
 public:
  RowReader(std::string_view text, std::size_t start, char list_separator,
            bool line_per_row)
      : text_(text),
        pos_(start),
        separator_(list_separator),
        line_per_row_(line_per_row) {}

  // The next field: a blank or the list separator ends a field that is not
  // empty, a tab ends any field.
  std::string ReadField();
  // Skips the rest of the line on which the last field ended.
  void EndRow();

 private:
  // Consumes a line end at the current position; false when there is none.
  bool TakeLineEnd();

  std::string_view text_;
  std::size_t pos_;
  char separator_;
  bool line_per_row_;
  bool ended_at_line_end_ = false;
  bool row_ended_ = false;  // line per row: the row's line has ended
};

}  // namespace

bool RowReader::TakeLineEnd() {
  if (pos_ >= text_.size()) return false;
  if (text_[pos_] == '\n') {
    ++pos_;
    return true;
  }
  if (text_[pos_] != '\r') return false;
  ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return true;
}

std::string RowReader::ReadField() {
  if (row_ended_) return {};
  std::string field;
  bool quoted = false;
  ended_at_line_end_ = false;
  while (pos_ < text_.size()) {
    if (TakeLineEnd()) {
      if (quoted) {
        field += ' ';
        continue;
      }
      if (field.empty() && !line_per_row_) continue;
      ended_at_line_end_ = true;
      row_ended_ = line_per_row_;
      return field;
    }
    const char c = text_[pos_++];
    if (c == '\'') {
      field += c;
      quoted = !quoted;
      continue;
    }
    if (quoted) {
      field += c;
      continue;
    }
    if (c == '\t') return field;
    if (c == ' ' || c == separator_) {
      if (field.empty()) continue;
      return field;
    }
    field += c;
  }
  ended_at_line_end_ = true;
  return field;
}

void RowReader::EndRow() {
  row_ended_ = false;
  if (ended_at_line_end_) return;
  while (pos_ < text_.size()) {
    if (TakeLineEnd()) return;
    ++pos_;
  }
}

static bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

static TextLines SplitLines(std::string_view text) {
  TextLines out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    out.lines.push_back(text.substr(start, i - start));
    out.starts.push_back(start);
    if (i < text.size() && text[i] == '\r') {
      ++i;
      if (i < text.size() && text[i] == '\n') ++i;
    } else if (i < text.size()) {
      ++i;
    }
  }
  return out;
}

// Reads "rows columns" from the first line; more text after them is
// ignored. False when the line does not start with two whole numbers.
static bool ReadTwoWholeNumbers(std::string_view line, std::int64_t& rows,
                                std::int64_t& columns) {
  std::int64_t values[2] = {0, 0};
  std::size_t i = 0;
  for (std::int64_t& value : values) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && line[i] == '+') ++i;
    const char* first = line.data() + i;
    const char* last = line.data() + line.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first) return false;
    if (value > kLargestInteger || value < -kLargestInteger) return false;
    i = static_cast<std::size_t>(end - line.data());
    if (i < line.size() && line[i] != ' ' && line[i] != '\t') return false;
  }
  rows = values[0];
  columns = values[1];
  return true;
}

static bool TooManyCells(std::int64_t rows, std::int64_t columns,
                         std::size_t bytes) {
  return rows * columns > static_cast<std::int64_t>(bytes) + kCellSlack;
}

static void MakeColumns(LookupFileRec& file, std::int64_t rows,
                        std::int64_t columns) {
  file.Columns.clear();
  file.Columns.resize(static_cast<std::size_t>(columns));
  for (std::size_t i = 0; i < file.Columns.size(); ++i) {
    ColumnDataRec& column = file.Columns[i];
    column.ColumnNo = static_cast<std::int32_t>(i + 1);
    column.theColumnName = "Column" + std::to_string(i + 1);
    column.theDisplay = DecForm{DecStyle::Auto, kDefaultColumnDigits};
    column.theData.assign(static_cast<std::size_t>(rows), kNoValue);
  }
  file.NRows = static_cast<std::int32_t>(rows);
  file.NColumns = static_cast<std::int32_t>(columns);
}

// Applies one header line: style letter, digit, then from the fourth
// character the name and, in brackets, the units.
static void ApplyHeaderLine(std::string_view line, ColumnDataRec& column) {
  switch (UpperAscii(line[0])) {
    case 'F':
      column.theDisplay.Style = DecStyle::FixedDecimal;
      break;
    case 'E':
      column.theDisplay.Style = DecStyle::FloatDecimal;
      break;
    case 'S':
      column.theDisplay.Style = DecStyle::StrVar;
      column.isStrVar = true;
      break;
    default:
      column.theDisplay.Style = DecStyle::Auto;
      break;
  }
  if (line.size() > 1 && line[1] >= '0' && line[1] <= '9') {
    column.theDisplay.Digits = line[1] - '0';
  }
  const std::string_view rest = line.size() > 3 ? line.substr(3) : "";
  const std::size_t open = rest.find('[');
  if (open == std::string_view::npos) {
    column.theColumnName = CutText(TrimBlanksAndControls(rest), kNameCapacity);
    return;
  }
  column.theColumnName =
      CutText(TrimBlanksAndControls(rest.substr(0, open)), kNameCapacity);
  const std::size_t close = rest.find(']', open);
  const std::string_view units = rest.substr(
      open + 1, close == std::string_view::npos ? std::string_view::npos
                                                : close - open - 1);
  column.theColumnUnits = CutText(TrimBlanksAndControls(units), kNameCapacity);
}

// Reads the header lines that follow line 1; false when an empty (or
// missing) line ends the reading.
static bool ReadHeaderLines(const TextLines& text, LookupFileRec& file) {
  for (std::size_t i = 0; i < file.Columns.size(); ++i) {
    if (i + 1 >= text.lines.size()) return false;
    std::string_view line = text.lines[i + 1];
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && IsBlankOrControl(line.back()))
      line.remove_suffix(1);
    if (line.empty()) return false;
    ApplyHeaderLine(line, file.Columns[i]);
  }
  return true;
}

// Stores one field of the text form; false with the error set.
static bool StoreField(const std::string& field, std::size_t row,
                       ColumnDataRec& column, std::string_view name) {
  if (field.empty()) {
    column.theData[row] = kNoValue;
    return true;
  }
  if (field.front() == '\'') {
    if (field.size() < 2 || field.back() != '\'') {
      SetError(kErrMissingQuote);
      return false;
    }
    const std::int32_t number =
        StoreStringValue(std::string_view(field).substr(1, field.size() - 2));
    if (HasError()) return false;
    column.theData[row] = static_cast<Real>(number);
    column.isStrVar = true;
    column.theDisplay.Style = DecStyle::StrVar;
    return true;
  }
  Real value = 0.0L;
  if (!StrToExtended(field, value)) {
    SetError(kErrReadFileIO, "in row " + std::to_string(row + 1), name);
    return false;
  }
  column.theData[row] = value;
  return true;
}

// Reads rows 1..NRows with the row reader from `start`, one line a row
// when the rows were counted from the lines.
static void ReadRows(std::string_view text, std::size_t start,
                     bool line_per_row, LookupFileRec& file,
                     std::string_view name) {
  RowReader reader(text, start, G().ArgSeparator, line_per_row);
  for (std::int32_t row = 0; row < file.NRows; ++row) {
    for (ColumnDataRec& column : file.Columns) {
      if (!StoreField(reader.ReadField(), static_cast<std::size_t>(row), column,
                      name)) {
        return;
      }
    }
    reader.EndRow();
  }
}

// The program's own text form: "rows columns", header lines when the
// column count is negative, then the cells.
static void ReadTextForm(std::string_view text, std::string_view name,
                         LookupFileRec& file) {
  const TextLines lines = SplitLines(text);
  std::int64_t rows = 0;
  std::int64_t columns = 0;
  if (lines.lines.empty() ||
      !ReadTwoWholeNumbers(lines.lines[0], rows, columns)) {
    SetError(kErrLookupRead);
    return;
  }
  const std::int64_t header_lines = columns < 0 ? -columns : 0;
  const bool counted_rows = rows < 0;
  if (counted_rows) {
    rows = static_cast<std::int64_t>(lines.lines.size()) - 1 - header_lines;
    if (rows < 0) rows = 0;
  }
  const std::int64_t width = columns < 0 ? -columns : columns;
  if (TooManyCells(rows, width, text.size())) {
    SetError(kErrLookupRead);
    return;
  }
  MakeColumns(file, rows, width);
  if (columns < 0 && !ReadHeaderLines(lines, file)) return;
  const auto first_row = static_cast<std::size_t>(header_lines + 1);
  const std::size_t start =
      first_row < lines.starts.size() ? lines.starts[first_row] : text.size();
  ReadRows(text, start, counted_rows, file, name);
}

// Separators of the first CSV line outside quotes, not counting one that
// ends the line; -1 when its quotes are unmatched.
static std::int64_t CountCsvColumns(std::string_view line, char separator,
                                    bool& has_quotes) {
  std::int64_t columns = 1;
  bool quoted = false;
  has_quotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\'') {
      quoted = !quoted;
      has_quotes = true;
      continue;
    }
    if (!quoted && line[i] == separator && i + 1 < line.size()) ++columns;
  }
  return quoted ? -1 : columns;
}

// Splits each line at `separator` and reads its fields as numbers in the
// user's number format.
static void ReadCsvFields(const TextLines& lines, char separator,
                          LookupFileRec& file, std::string_view name) {
  for (std::size_t row = 0; row < lines.lines.size(); ++row) {
    const std::string_view line = lines.lines[row];
    std::size_t start = 0;
    for (ColumnDataRec& column : file.Columns) {
      const std::size_t end = line.find(separator, start);
      const std::string_view field = TrimBlanksAndControls(line.substr(
          start, end == std::string_view::npos ? end : end - start));
      std::int32_t error_pos = 0;
      // An empty field is an empty cell, as in the text form.
      const Real value =
          field.empty() ? kNoValue : ParseNumberText(field, error_pos);
      if (error_pos != 0) {
        RaiseShownLookupError(kErrIllegalCharInFile, std::to_string(error_pos),
                              field, name);
        return;
      }
      column.theData[row] = value;
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
}

// A CSV lookup file: the first line decides the separator (a tab when it
// holds one after its first character) and the column count.
static void ReadCsvForm(std::string_view text, std::string_view name,
                        LookupFileRec& file) {
  Globals& g = G();
  const TextLines lines = SplitLines(text);
  const std::string_view first =
      lines.lines.empty() ? std::string_view() : lines.lines[0];
  const char separator =
      first.find('\t', 1) != std::string_view::npos ? '\t' : g.ArgSeparator;
  bool has_quotes = false;
  const std::int64_t columns = CountCsvColumns(first, separator, has_quotes);
  if (columns < 0) {
    RaiseShownLookupError(kErrUnmatchedQuotes, " in " + std::string(first));
    return;
  }
  const auto rows = static_cast<std::int64_t>(lines.lines.size());
  if (TooManyCells(rows, columns, text.size())) {
    SetError(kErrLookupRead);
    return;
  }
  MakeColumns(file, rows, columns);
  file.LastReloadCheck = g.clock->TickCount();
  if (has_quotes) {
    ReadRows(text, 0, /*line_per_row=*/true, file, name);
    return;
  }
  ReadCsvFields(lines, separator, file, name);
}

static void ReadLookupTextFile(std::string_view name, LookupFileRec& file) {
  fs::path found;
  if (!LocateFile(name, found)) {
    SetError(kErrLookupNotFound, name);
    return;
  }
  std::string bytes;
  if (const int io_error = ReadWholeFile(found, bytes, kMaxTableFileBytes);
      io_error != 0) {
    RaiseLookupReadFailure(io_error, name);
    return;
  }
  const std::string text = PlainTextToCp1252(bytes);
  if (LookupExtension(name) == ".CSV") {
    ReadCsvForm(text, name, file);
  } else {
    ReadTextForm(text, name, file);
  }
}

}  // namespace kyv

void kyv::LoadLookupTextFile(std::string_view name, LookupFileRec& file) {
  try {
    ReadLookupTextFile(name, file);
  } catch (const std::bad_alloc&) {
    file.Columns.clear();
    ReportOutOfMemory();
  }
}

// TableText.cpp - delimited text read into a table cell by cell.
#include "tables/data/TableText.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "core/model/TableRecs.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/Real.h"
#include "platform/Services.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

// A cursor over the text with the delimiter rules of one reading.
class CellStream {
 public:
  CellStream(std::string_view text, char& delimiter, bool skip_leading)
      : text_(text), delimiter_(delimiter), skip_leading_(skip_leading) {
    decimal_comma_ = G().DecimalSeparator == ',';
    list_separator_ = G().ArgSeparator;
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  void Rewind() { pos_ = 0; }

  // The rest of the current line (its end consumed), quotes not looked at.
  std::string Line() {
    std::string line;
    while (!AtEnd() && !AtLineEnd()) line += text_[pos_++];
    SkipLineEnd();
    return line;
  }

  // Skips to the start of the next line; a line end inside quotes does not
  // end the line.
  // True when the skipped part was blank.
  bool SkipRestOfLine() {
    char quote = 0;
    bool blank = true;
    while (!AtEnd()) {
      if (quote == 0 && AtLineEnd()) break;
      const char c = text_[pos_++];
      if (c != ' ' && c != '\t') blank = false;
      if (c == '"' || c == '\'') {
        if (quote == 0) quote = c;
        else if (quote == c) quote = 0;
      }
    }
    SkipLineEnd();
    return blank;
  }

  void StartRow() {
    row_start_ = true;
    prev_blank_ = false;
    line_ended_ = false;
  }
  bool LineEnded() const { return line_ended_; }
  // The last cell was only the blanks at the end of its line.
  bool TrailingBlank() const { return trailing_blank_; }

  // The next cell of the row; the row's line end ends it and the row.
  std::string Cell() {
    std::string text;
    char quote = 0;
    bool quoted = false;
    trailing_blank_ = false;
    while (!AtEnd()) {
      if (quote == 0 && AtLineEnd()) {
        SkipLineEnd();
        line_ended_ = true;
        trailing_blank_ = text.empty() && !quoted && prev_blank_;
        return text;
      }
      char c = text_[pos_++];
      const bool detecting = delimiter_ == kDetectDelimiter;
      if (c == '\t' && detecting) delimiter_ = '\t';
      if (quote != 0) {
        if (c == quote) {
          quote = 0;
        } else {
          text += c;
        }
        continue;
      }
      if (c == '"' || c == '\'') {
        quote = c;
        quoted = true;
        row_start_ = false;
        prev_blank_ = false;
        continue;
      }
      if (c == ',' && decimal_comma_) c = '.';
      if (c == '\r') c = ' ';
      const bool blank = c == ' ';
      if (blank && prev_blank_) continue;  // a run of blanks counts once
      if (blank && row_start_ && skip_leading_) continue;
      if (detecting && c == list_separator_) delimiter_ = list_separator_;
      prev_blank_ = blank;
      if (EndsCell(c) || (detecting && (blank || c == '\t'))) {
        // Under detection, separators before the row's first character
        // are skipped.
        if (detecting && row_start_) continue;
        row_start_ = false;
        return text;
      }
      if (blank && text.empty()) continue;  // blanks before a cell's text
      row_start_ = false;
      text += c;
    }
    line_ended_ = true;
    trailing_blank_ = text.empty() && !quoted && prev_blank_;
    return text;
  }

 private:
  bool AtLineEnd() const {
    return text_[pos_] == '\n' ||
           (text_[pos_] == '\r' && pos_ + 1 < text_.size() &&
            text_[pos_ + 1] == '\n');
  }
  void SkipLineEnd() {
    if (AtEnd()) return;
    if (text_[pos_] == '\r') ++pos_;
    if (!AtEnd() && text_[pos_] == '\n') ++pos_;
  }
  bool EndsCell(char c) const {
    if (delimiter_ != kDetectDelimiter) return c == delimiter_;
    return c == ' ' || c == '\t' || c == list_separator_;
  }

  std::string_view text_;
  char& delimiter_;
  bool skip_leading_ = false;
  std::size_t pos_ = 0;
  bool decimal_comma_ = false;
  char list_separator_ = ',';
  bool row_start_ = true;
  bool prev_blank_ = false;
  bool line_ended_ = false;
  bool trailing_blank_ = false;
};

// How a failed conversion in row 1 is answered once the question was
// asked: not yet, string columns, or stop.
enum class RowOneAnswer { None, Strings, Stop };

}  // namespace

static constexpr std::int32_t kNewColumnDigits = 3;
static constexpr char kAnyDelimiter = 1;

static bool IsStringColumn(const TDataLink& link) {
  return link.isStrVar || link.LForm.Style == DecStyle::StrVar;
}

static void MakeStringColumn(TDataLink& link) {
  link.isStrVar = true;
  link.LForm.Style = DecStyle::StrVar;
}

// Skips the top lines and reads the header and units lines.
static void StartReading(CellStream& in, ReadTableState& state) {
  in.Rewind();
  for (std::int32_t i = 0; i < state.SkipRows && !in.AtEnd(); ++i) {
    (void)in.Line();
  }
  if (state.ReadHeaders) state.HeaderLine = in.Line();
  if (state.ReadUnits) state.UnitsLine = in.Line();
}

// Cells of the first data line under `delimiter`: 1 + its delimiters.
static std::int32_t CountCells(std::string_view line, char delimiter) {
  const auto count = [&](char d) {
    return 1 + static_cast<std::int32_t>(std::ranges::count(line, d));
  };
  if (delimiter != kAnyDelimiter && delimiter != kDetectDelimiter) {
    return count(delimiter);
  }
  return std::max({count('\t'), count(G().ArgSeparator), count(' ')});
}

// Lines from the stream's place to the last line that is not blank.
static std::int32_t LinesFrom(CellStream& in) {
  std::int32_t lines = 0;
  std::int32_t filled = 0;
  while (!in.AtEnd()) {
    ++lines;
    if (!in.SkipRestOfLine()) filled = lines;
  }
  return filled;
}

// Gives `table` `rows` rows and `columns` columns, new cells empty; new
// columns are "Column<n>". False after error 75.
static bool Relayout(MultipleTableRec& table, std::int32_t rows,
                     std::int32_t columns) {
  try {
    if (columns < static_cast<std::int32_t>(table.Links.size())) {
      table.Links.resize(static_cast<std::size_t>(columns));
    }
    for (auto& link : table.Links) {
      link->Data.resize(static_cast<std::size_t>(rows) + 1, kNoValue);
      link->TableConst.resize(static_cast<std::size_t>(rows) + 1, false);
    }
    for (auto c = static_cast<std::int32_t>(table.Links.size()) + 1;
         c <= columns; ++c) {
      std::unique_ptr<TDataLink> link = NewDataLink(rows, kLookupTag);
      if (!link) return false;
      link->Title = "Column" + std::to_string(c);
      link->LForm = DecForm{DecStyle::Auto, kNewColumnDigits};
      table.Links.push_back(std::move(link));
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  for (std::size_t i = 0; i < table.Links.size(); ++i) {
    table.Links[i]->Column = static_cast<std::int32_t>(i + 1);
    table.Links[i]->VarNo = static_cast<std::int32_t>(i + 1);
  }
  table.NR = rows;
  table.NC = columns;
  Globals& g = G();
  if (CurrentTableOfKind(kLookupKind) == &table) {
    g.TableNR[kLookupKind] = rows;
    g.TableNC[kLookupKind] = columns;
  }
  return true;
}

// The new layout after the question changed how the file reads; false
// with the error set.
static bool LayOutAgain(CellStream& in, MultipleTableRec& table,
                        const ReadTableState& state, bool only_skip) {
  ReadTableState probe = state;
  StartReading(in, probe);
  const std::string first = in.Line();
  std::int32_t cells = CountCells(first, state.DelimChar);
  if (only_skip) {
    (void)DeleteQuotes(first);  // odd single quotes: error 343
    if (HasError()) return false;
    cells = std::max(cells, static_cast<std::int32_t>(table.Links.size()));
  }
  // Every column is given the new rows before the reading starts again.
  const std::int32_t rows = 1 + LinesFrom(in);
  return Relayout(table, rows, cells);
}

}  // namespace kyv

namespace kyv {

namespace {

// One reading: the stream, the table and how row 1 was answered.
struct Reading {
  CellStream& in;
  MultipleTableRec& table;
  ReadTableState& state;
  std::string_view file_name;
  bool allow_strings = false;
  RowOneAnswer row_one = RowOneAnswer::None;
  bool restart = false;  // the question asked for a re-layout
};

}  // namespace

// The file-problem question; true when the cell's column becomes a string
// column, false with the error set or a re-layout asked for.
static bool AskAboutFile(Reading& r) {
  ReadTableState& state = r.state;
  // The dialog shows the delimiter found so far, so a comma file shows
  // the comma.
  const char shown = state.DelimChar == kDetectDelimiter ? kAnyDelimiter
                                                          : state.DelimChar;
  FileProblemRequest request{std::string(r.file_name), state.SkipRows, shown};
  const auto& question = FileProblemQuestion();
  const FileProblemAnswer answer =
      question ? question(request) : FileProblemAnswer{};
  state.DialogShown = true;
  if (!answer.OK) {
    SetError(kErrLookupReadAborted, r.file_name);
    G().ErrorText = GetMessageText(kErrLookupReadAborted);
    return false;
  }
  r.row_one = answer.StringColumns ? RowOneAnswer::Strings : RowOneAnswer::Stop;
  const bool skip_changed = answer.SkipRows != state.SkipRows;
  const bool delimiter_changed = answer.DelimChar != shown;
  const bool lines_changed = answer.ReadHeaders != state.ReadHeaders ||
                             answer.ReadUnits != state.ReadUnits;
  state.SkipRows = answer.SkipRows;
  state.DelimChar =
      answer.DelimChar == kAnyDelimiter ? kDetectDelimiter : answer.DelimChar;
  state.ReadHeaders = answer.ReadHeaders;
  state.ReadUnits = answer.ReadUnits;
  if (!skip_changed && !delimiter_changed && !lines_changed) {
    if (r.row_one == RowOneAnswer::Strings) return true;
    SetError(kErrUserStop);
    return false;
  }
  if (!LayOutAgain(r.in, r.table, state,
                   /*only_skip=*/!lines_changed && !delimiter_changed)) {
    return false;
  }
  r.restart = true;
  return false;
}

// Whether the column of a text that is no number becomes a string column
// (false: the error is set, or a re-layout was asked for).
static bool TakeAsString(Reading& r, std::int32_t row, std::int32_t col,
                         const std::string& text) {
  Globals& g = G();
  g.NextHelpContext = 0;
  g.MessageArgs[0] = "'" + text + "'";
  g.MessageArgs[1] = "row " + std::to_string(row) + " column " +
                     std::to_string(col);
  if (row != 1) {
    const std::string message = GetMessageText(kMsgNonNumericCell);
    if (ShowMessageDlg(message, 6, /*sound=*/true) == kResultYes) return true;
    SetError(kErrUserStop);
    return false;
  }
  if (r.allow_strings) return true;
  switch (r.row_one) {
    case RowOneAnswer::Strings:
      return true;
    case RowOneAnswer::Stop:
      SetError(kErrUserStop);
      return false;
    case RowOneAnswer::None:
      return AskAboutFile(r);
  }
  return false;
}

// The numbers of the first `rows` cells of a column that has just become
// a string column, made texts; their values would otherwise be taken for
// string numbers.
static void KeepRowsAsTexts(TDataLink& link, std::size_t rows) {
  for (std::size_t i = 0; i < rows; ++i) {
    const Real x = link.Data[i];
    if (x == kNoValue) continue;
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    link.Data[i] = static_cast<Real>(
        StoreStringValue(std::string_view(buffer, ec == std::errc() ? end : buffer)));
  }
}

// Stores `text` into cell (`row`, `col`); false when the reading stops.
static bool StoreCellText(Reading& r, std::int32_t row, std::int32_t col,
                          const std::string& text) {
  TDataLink& link = *r.table.Links[static_cast<std::size_t>(col - 1)];
  const auto i = static_cast<std::size_t>(row - 1);
  if (!IsStringColumn(link)) {
    if (text.empty()) {
      link.Data[i] = kNoValue;
      return true;
    }
    Real value = 0.0L;
    if (StrToExtended(LocalizeDecimalPoint(text), value)) {
      link.Data[i] = value;
      return true;
    }
    if (!TakeAsString(r, row, col, text)) return false;
    MakeStringColumn(link);
    KeepRowsAsTexts(link, i);
  }
  link.Data[i] = static_cast<Real>(StoreStringValue(text));
  return !HasError();
}

// One pass over the data rows; false when it has to start again.
static bool ReadRows(Reading& r) {
  StartReading(r.in, r.state);
  for (std::int32_t row = 1; row <= r.table.NR; ++row) {
    r.in.StartRow();
    const auto columns = static_cast<std::int32_t>(r.table.Links.size());
    for (std::int32_t col = 1; col <= columns; ++col) {
      // A short line leaves the rest of its row empty.
      const std::string text =
          r.in.LineEnded() ? std::string() : r.in.Cell();
      if (text.empty() && r.in.AtEnd()) {
        BeepThrottled();
        return true;
      }
      if (!StoreCellText(r, row, col, text)) return !r.restart;
    }
    if (!r.in.LineEnded()) r.in.SkipRestOfLine();
  }
  return true;
}

}  // namespace kyv

namespace kyv {

// The desktop's question, held by the shared area (dropped at a program
// reset).
struct FileProblemHook {
  std::function<FileProblemAnswer(const FileProblemRequest&)> ask;
};

}  // namespace kyv

std::function<kyv::FileProblemAnswer(const kyv::FileProblemRequest&)>&
kyv::FileProblemQuestion() {
  return OwnedState<FileProblemHook>().ask;
}

void kyv::ReadTable(std::string_view text, std::string_view file_name,
                    bool allow_strings, MultipleTableRec& table,
                    ReadTableState& state) {
  state.DialogShown = false;
  CellStream in(text, state.DelimChar, state.SkipLeadingBlanks);
  Reading r{in, table, state, file_name, allow_strings};
  // The question is asked at most once, so at most one re-layout.
  while (!ReadRows(r) && r.restart) r.restart = false;
}

void kyv::DelimitedShape(std::string_view text, const ReadTableState& state,
                         std::int32_t& rows, std::int32_t& columns) {
  ReadTableState probe = state;
  char delimiter = state.DelimChar;
  CellStream in(text, delimiter, state.SkipLeadingBlanks);
  StartReading(in, probe);
  rows = 0;
  columns = 0;
  if (in.AtEnd()) return;
  in.StartRow();
  while (!in.LineEnded()) {
    (void)in.Cell();
    if (!in.TrailingBlank()) ++columns;
  }
  rows = 1 + LinesFrom(in);
}

std::string kyv::DelimitedStringCell(std::string_view text, char delimiter) {
  const bool plain =
      // A comma outside quotes is read as a decimal point under the
      // decimal comma.
      text.find_first_of("\"'\r\n,") == std::string_view::npos &&
      text.find(delimiter) == std::string_view::npos &&
      !text.starts_with(' ') && !text.starts_with('\t') &&
      text.find("  ") == std::string_view::npos;  // runs of blanks shrink
  if (plain) return std::string(text);
  std::string out;
  bool open = false;  // inside a double-quoted run
  for (const char c : text) {
    if (c == '"') {
      if (open) out += '"';
      open = false;
      out += "'\"'";
      continue;
    }
    if (!open) out += '"';
    open = true;
    out += c;
  }
  if (open) out += '"';
  return out;
}

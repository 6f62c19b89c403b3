// TableText.h - the table text reader: delimited text (tab, comma,
// semicolon or blank separated, quotes, the decimal comma) read into a
// table, with the file-problem question for a first row that is not
// numbers and the re-layout its answer may ask for; and the text form of a
// string cell that reads back as the same cell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kyv {

struct MultipleTableRec;

// DelimChar while the delimiter is still to be found.
inline constexpr char kDetectDelimiter = 2;

// What one file's reading keeps from call to call; the reader changes it
// when the delimiter is found or the file-problem question changes it.
struct ReadTableState {
  std::int32_t SkipRows = 0;          // lines skipped at the top
  char DelimChar = kDetectDelimiter;  // '\t', ',', ';', ' ' or detect
  bool DialogShown = false;           // out: the question was asked
  bool ReadHeaders = false;  // a column-name line follows the skipped lines
  bool ReadUnits = false;    // a units line follows
  std::string HeaderLine;    // out: those lines as read
  std::string UnitsLine;
  // Blanks before a row's first cell separate nothing, also under a
  // blank delimiter (a format file's blank separator).
  bool SkipLeadingBlanks = false;
};

// The file-problem question about a file whose first row does not read
// as numbers, and its answer.
struct FileProblemRequest {
  std::string FileName;
  std::int32_t SkipRows = 0;
  char DelimChar = '\t';
};
struct FileProblemAnswer {
  bool OK = false;  // false: the reading is given up
  std::int32_t SkipRows = 0;
  char DelimChar = '\t';  // '\t', ',', ';', ' ' or 1 for any of them
  bool ReadHeaders = false;
  bool ReadUnits = false;
  bool StringColumns = false;  // columns with text become string columns
};

// Who answers the question: the desktop's dialog. Unset (headless, in
// kyv-cli), the answer is Cancel.
std::function<FileProblemAnswer(const FileProblemRequest&)>&
FileProblemQuestion();

// Reads `text` (1252) as delimited text into `table`, rows 1..NR and its
// columns in order. A text that is not a number asks, in row 1, the
// file-problem question (string columns without asking when
// `allow_strings`), in later rows the Yes-No question of message 748.
// Errors: 58 for a No, 749 naming `file_name` for a cancelled question,
// 343 for odd quotes after a re-layout, 75 when memory runs out. A
// re-layout gives the table the rows and columns of the new layout; new
// columns are "Column<n>", Auto with 3 digits.
void ReadTable(std::string_view text, std::string_view file_name,
               bool allow_strings, MultipleTableRec& table,
               ReadTableState& state);

// The rows (first data row to the end) and the cells of the first data
// row of delimited `text` read with `state`'s skipped lines, header and
// units lines and delimiter; a line end inside quotes ends no row.
void DelimitedShape(std::string_view text, const ReadTableState& state,
                    std::int32_t& rows, std::int32_t& columns);

// The text a delimited file holds for string cell `text` under
// `delimiter`: as it stands, or in double quotes when it holds the
// delimiter, a comma, a quote, a line break, a leading blank or a run of
// blanks (its double
// quotes then in single quotes), so ReadTable gives the same cell back
// under either decimal convention.
std::string DelimitedStringCell(std::string_view text, char delimiter);

}  // namespace kyv

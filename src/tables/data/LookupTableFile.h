// LookupTableFile.h - lookup tables and their files: the binary .LKT file,
// the program's own table text form, delimited text with an optional
// format file (fixed columns, skipped lines, header and units lines), the
// Lookup window's list of tables, and saving any table as .LKT or text.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace kyv {

struct MultipleTableRec;

// Appends a Lookup table of `rows` x `columns` empty cells, named
// "Lookup n", making the Lookup window when there is none; the new table
// becomes current. Null after the out-of-memory message.
MultipleTableRec* AddLookupTable(std::int32_t rows, std::int32_t columns);

// Deletes Lookup table `id` (1-based); the first table becomes current,
// and without tables the window goes. Other ids do nothing.
void DeleteLookupTab(std::int32_t id);

// The 1-based position of the Lookup table named `name` (any case), 0
// when none.
std::int32_t LookupTableId(std::string_view name);

// Loads `name` (enclosing quotes removed) into a new Lookup table named
// after the file: .LKT in the binary form, other extensions as text, read
// with the import options of the format file `format` when one is named.
// `keep_compiled` is set while equations are compiled. 0 on success, else
// the I/O code or the error number (also left in the error state).
std::int32_t OpenLookupFile(std::string_view name, std::string_view format,
                            bool keep_compiled);

// A range's last row or column that is the table's last, however long.
inline constexpr std::int32_t kWholeTable =
    std::numeric_limits<std::int32_t>::max();

// What a save writes; ranges are clamped to the table.
struct SaveTableOptions {
  std::string file_name;
  std::int32_t kind = 2;        // table kind 1..4; its current table
  bool own_format = false;      // text: counts and format lines first
  bool headers = false;         // names and units
  bool transpose = false;       // text: one line per column
  bool append = false;          // text: after an existing file
  bool unquoted = false;        // text: strings without single quotes
  // A document's directive names the file: its write must be allowed
  // (DocumentMayWrite).
  bool asked_by_document = false;
  // Text and spreadsheet: numbers with the digits the table shows; else
  // with every digit, so that they read back as the same values.
  bool displayed_digits = false;
  std::int32_t first_row = 1;
  std::int32_t last_row = kWholeTable;
  std::int32_t first_column = 1;
  std::int32_t last_column = kWholeTable;
};

// Writes the current table of the kind's window by the extension of the
// file name: .LKT binary, .CSV with the argument separator, anything else
// tab-separated. Failures, and a write the document may not make, are
// shown as messages.
void SaveTableFile(const SaveTableOptions& options);

// Lets the lookup files that equations read take their .LKT data blocks
// from this reader.
void RegisterLookupFileReader();

}  // namespace kyv

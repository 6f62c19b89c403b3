// TableClipboard.h - copying a table window's selected cells to the
// clipboard and pasting clipboard text into a table: the copy's text (names
// and units lines, TAB between cells, CR LF between lines), the private
// format that keeps every digit, the field reader of pasted text, and the
// paste with its questions about adding rows, columns and string columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/TableForm.h"

namespace kyv {

struct TableFormRec;
struct TRect;

// The private clipboard format of the table windows: the copy's text with
// every cell in the window's exponent format.
inline constexpr char kMimeTableData[] = "application/x-kyv-table-data";

// The text of selection `sel` (grid cells) of the window's current table.
// With headers a name line and a units line come first (Parametric units
// as "[units]", "" without units; the other kinds the title after its line
// break). Cells are their display texts, in the window's exponent format
// while doEFormat is set or while a copy runs with CopyWithShift; digit
// grouping is off. TAB between cells, CR LF between lines, none after the
// last.
std::string BuildClipboardText(TableFormRec& form, const TRect& sel,
                               bool with_headers);

// Copies the window's selection (its right edge held to the last column):
// the text as text/plain and, unless `eformat`, the exponent-format text
// as kMimeTableData too. While recording, "Copy ParametricTable 'Table 1'
// R1 C1 R10 C3" and the like go to the macro recorder. The selection
// collapses to its top-left cell.
void CopyTtoClip(TableFormRec& form, bool with_headers, bool eformat);

// Cut (Parametric and Lookup only): the undo copy is taken, the selection
// is copied as exponent-format text only, and its cells become empty with
// their input flags cleared; the selection is cleared.
void CutToClip(TableFormRec& form);

// One field of pasted `text`. `pos` is the 1-based position of the last
// character consumed (0 at the start); it becomes -1 at the end of the
// data. `more` tells that another field follows on this line. Without any
// TAB in the text (`text_has_tab`) blanks outside single quotes end a
// field too, except in a string column. In other than string columns a
// decimal comma becomes a point; a field that begins with a single quote
// loses its quotes (error 343 when they do not pair).
std::string NextClipboardField(std::string_view text, std::int64_t& pos,
                               bool& more, bool string_column,
                               bool text_has_tab);

// How a paste maps the text onto the table.
struct PasteOptions {
  // The Lookup Paste Special choice: 0 data only, 1 the first line holds
  // column names, 2 names and then a units line.
  std::int32_t Special = 0;
  // While a macro plays: the PASTE statement carried "/A", so rows are
  // added without asking (otherwise they are refused).
  bool MacroAddRows = false;
};

// Pastes the clipboard at the window's current cell (the selection's top
// left), preferring kMimeTableData over the plain text. Lines beyond the
// last row ask 174 ("rows") once; fields beyond the last Lookup column ask
// 174 ("columns") once and add "Column" + number; beyond a Parametric
// table they are dropped. A field that is no number in a numeric column
// asks 748: Yes makes the column a string column, No ends the paste with
// the cells pasted so far. Whatever ends it, the undo copy is kept, the
// macro line "Paste Lookup 'Lookup 1' R2 C1" is recorded, the document is
// marked changed and the Parametric sums are computed again; an unmatched
// quote (343) is shown once at the end and cleared.
void Paste(TableFormRec& form, const PasteOptions& options);

}  // namespace kyv

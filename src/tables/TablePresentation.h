// TablePresentation.h - what a table window's grid shows in a cell, a
// column header, a row header and the top-left cell: texts as runs of a
// display list (names with subscripts, raised parts, accents and Greek
// letters; units with raised exponents), styles, colours, background,
// border lines and the hot rectangles that mouse handling tests. The
// window only paints it; reading it changes no table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/style/Colours.h"
#include "core/style/DisplayList.h"
#include "core/style/DrawingGeometry.h"
#include "core/style/TextMetrics.h"
#include "tables/TableForm.h"

namespace kyv {

struct MultipleTableRec;
struct TDataLink;
struct TableFormRec;

// Background colours of rows and columns by colour number 0..7.
inline constexpr std::array<RGBColour, 8> kRowColorTable{{{255, 255, 255},
                                                          {0, 255, 255},
                                                          {192, 192, 192},
                                                          {255, 255, 0},
                                                          {0, 128, 128},
                                                          {255, 0, 255},
                                                          {0, 255, 0},
                                                          {255, 255, 206}}};

inline constexpr RGBColour kColumnNumberGreen{0, 128, 0};
inline constexpr RGBColour kAutoUnitsPurple{128, 0, 128};
inline constexpr RGBColour kTableUnitsBlue{0, 0, 255};
inline constexpr RGBColour kSolveTriangleLime{0, 255, 0};
inline constexpr int kColumnNumberPx = 9;  // 7 points on a 96-dpi screen

// Text styles of cells, as the preferences number them.
inline constexpr int kCellStyleItalic = 1;
inline constexpr int kCellStyleBold = 2;

// One cell, header or row header as drawn: items in cell coordinates
// (the cell's rectangle as given), background first.
struct TableCellPicture {
  std::vector<DisplayItem> Items;
  bool Filled = false;
  RGBColour Background{255, 255, 255};
  // Data cells: the texts, the style number and colour of the value.
  std::string Text;
  std::string AltText;  // "  {" value in alternate units "}"
  int Style = 0;
  RGBColour TextColour;
  bool Border = false;  // a 2-pixel line along the bottom
  // Headers: the units line as drawn, and whether it was set automatically.
  std::string UnitsLine;
  bool AutoUnits = false;
  bool AlterIcon = false;
  bool Bold = false;  // row headers
  // Width of the texts drawn [pixels], what automatic widths measure.
  int TextWidth = 0;
};

// Data cell (`row`, `col`) of the window's current table (`row` NR + 1 is
// the sum row); `in_selection` when it is drawn as part of a selection of
// more than one cell (no colour of its own, no background).
TableCellPicture PresentDataCell(TableFormRec& form, std::int32_t row,
                                 std::int32_t col, const Rect32& cell,
                                 const TextMetrics& metrics,
                                 bool in_selection);

// The header of column `col`: its number, name and units line.
TableCellPicture PresentColumnHeader(TableFormRec& form, std::int32_t col,
                                     const Rect32& cell,
                                     const TextMetrics& metrics);

// The header of grid row `row` (1-based; NR + 1 the sum row).
TableCellPicture PresentRowHeader(const TableFormRec& form, std::int32_t row,
                                  const Rect32& cell,
                                  const TextMetrics& metrics);

// The top-left cell: the automatic-width glyph, and the solve triangle
// with the run range (Parametric; the selected rows while `shift_down`)
// or the "Paste Special" box (Lookup, while the clipboard holds text).
TableCellPicture PresentTopLeft(const TableFormRec& form, const Rect32& cell,
                                const TextMetrics& metrics,
                                bool shift_down, bool clipboard_text);

// The hot rectangles of the top-left cell.
Rect32 ResizeRectOf(const Rect32& cell);
Rect32 GoSquareOf(const Rect32& cell);
// The Paste Special box, tall enough for two lines of `line_height`.
Rect32 PasteSpecialRectOf(const Rect32& cell, int line_height);

// The run range the top-left cell shows: the selected rows while Shift is
// down, else the Solve Table range.
void ShownRunRange(const TableFormRec& form, bool shift_down,
                   std::int32_t& first, std::int32_t& last);

// Column colour indexes outside 0..7 become 0 (white); true when one did.
bool ResetBadColumnColours(MultipleTableRec& table);

// The name of column `link` as its header shows it: the Parametric
// column's variable, else the title's name part; character 192 as "-".
std::string ColumnHeaderName(const TableFormRec& form, const TDataLink& link);

// The units line of a column header; `auto_units` when the units were set
// automatically (drawn purple, without alternate units).
std::string ColumnUnitsLine(const TableFormRec& form, const TDataLink& link,
                            bool& auto_units);

// Name renderer: `name` of a column of table kind `kind`, centred in
// `cell` 10 pixels below its top, subscripts 2 points smaller; returns
// its width. With `draw` false only measures.
int AppendTableName(std::vector<DisplayItem>& items,
                    const TextMetrics& metrics, std::string name,
                    std::int32_t kind, const Rect32& cell, bool draw = true);

// Units renderer: `line` centred in `cell`, its top 5/4 of a text height
// above the bottom, in `colour` (alternate units from "{[" in brown);
// returns its width.
int AppendTableUnits(std::vector<DisplayItem>& items,
                     const TextMetrics& metrics, const std::string& line,
                     const Rect32& cell, RGBColour colour);

}  // namespace kyv

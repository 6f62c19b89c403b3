// TableLibraries.h - a table library of the Function Information dialog:
// its .TOC file (caption, lookup table, three columns), one cell of a
// lookup table, and the value grid the dialog shows, as texts.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

struct LookupFileRec;

inline constexpr std::int32_t kNoSuchColumnError = 68;
inline constexpr std::int32_t kColumnKindError = 247;
inline constexpr std::int32_t kTextCell = 2;
inline constexpr std::int32_t kNumericCell = 1;

struct TableLibraryFile {
  std::string caption;                    // line 1
  std::string tableFile;                  // line 7
  std::array<std::int32_t, 3> columns{};  // lines 8 to 10, from 1
};

// Reads a table library's .TOC; false when it cannot be read.
bool ReadTableLibraryFile(const std::filesystem::path& toc,
                          TableLibraryFile& out);

// Cell `row` of column `column` (from 0) of `table`: the stored value, or
// for row -2, -3, -4 the column's name, the file name, the column's units
// in `text` (at most `maxLength` characters). A column that does not exist
// sets error 68 (-999); a kind (kTextCell or numeric) that is not the
// column's sets error 247 (0).
Real TableCell(std::int32_t column, std::int32_t row, LookupFileRec& table,
               std::int32_t kind, std::size_t maxLength, std::string& text);

// The grid: its heading row then one row per table row, three texts each.
struct TableLibraryGrid {
  std::vector<std::array<std::string, 3>> rows;
};

// The grid of `table` for columns c1 (names, a text column), c2 and c3.
// Every table row is shown. In English units a c2 in "[m^2-K/W]" is shown
// in "[ft^2-F-hr/Btu]".
TableLibraryGrid BuildTableLibraryGrid(LookupFileRec& table,
                                       const std::array<std::int32_t, 3>& c,
                                       const UnitInfoRec& units,
                                       const DecForm& form);

// What an emissivity library lists of one table file: the range of its
// first column (stored in K) in the user's temperature unit, and the part
// of its description before ":" when that is at most 8 characters.
struct TableFileSummaryRec {
  std::string range;  // "  " + first + " to " + last
  std::string label;  // "  " + reference, or "  "
};

// Reads the table file; false, with the reader's error set, when it does
// not load.
bool TableFileSummary(const std::filesystem::path& file,
                      const UnitInfoRec& units, const DecForm& form,
                      TableFileSummaryRec& out);

// The value page of a table library.
struct TableLibraryPage {
  std::string caption;
  TableLibraryGrid grid;
  std::filesystem::path helpFile;  // the table's .CHM, empty when none
  bool helpVisible = false;
  bool autoLoadVisible = true;
};

// Loads the table library `toc`: its caption, and the grid of its table
// (named relative to the .TOC's folder) when that is a .LKT that loads;
// one that does not keeps the old rows with the reader's error set. A
// library whose file name holds "EMISSIVITY" and whose table is no .LKT
// lists every .LKT of its folder with its range and reference instead.
// False, the page untouched, when the .TOC cannot be read.
bool LoadTableLibrary(const std::filesystem::path& toc,
                      const UnitInfoRec& units, const DecForm& form,
                      TableLibraryPage& page);

}  // namespace kyv

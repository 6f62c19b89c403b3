// SpreadsheetFile.h - .XLSX workbooks without a spreadsheet program:
// written with libxlsxwriter, read with libzip and expat (first sheet,
// shared and inline strings, cached formula values).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Real.h"

namespace kyv {

struct SheetCell {
  enum class Kind : std::uint8_t { Empty, Number, Text };
  Kind kind = Kind::Empty;
  Real value = 0.0L;  // a Number's value
  std::string text;   // a Text's characters (UTF-8), unless `shared`
  // A Text read from a shared string: its index in the grid's `strings`
  // (the cell holds no copy, since one string may fill every cell); -1
  // for a text of the cell's own.
  std::int32_t shared = -1;
};

// A rectangle of cells from A1, row-major.
struct SheetGrid {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::vector<SheetCell> cells;
  std::vector<std::string> strings;  // the workbook's shared strings

  // The characters of a Text cell, its own or shared.
  const std::string& Text(const SheetCell& cell) const {
    return cell.shared >= 0 ? strings[static_cast<std::size_t>(cell.shared)]
                            : cell.text;
  }

  void Resize(std::int32_t row_count, std::int32_t column_count);
  // 0-based.
  SheetCell& At(std::int32_t row, std::int32_t column) {
    return cells[static_cast<std::size_t>(row) *
                     static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
  const SheetCell& At(std::int32_t row, std::int32_t column) const {
    return cells[static_cast<std::size_t>(row) *
                     static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
};

// The reference of a cell, 1-based: column letters A..Z, AA, AB ... then
// the row number ("AD3" for row 3, column 30).
std::string SpreadsheetCellName(std::int32_t row, std::int32_t column);

// Writes `grid` as the one worksheet `sheet_name` of a new workbook that
// replaces `target` whole or not at all. False on any failure (too
// many rows or columns for the format, libxlsxwriter, the disk).
[[nodiscard]] bool WriteSpreadsheet(const std::filesystem::path& target,
                                    std::string_view sheet_name,
                                    const SheetGrid& grid);

// Most cells a grid read holds, and most shared strings a workbook read
// may have: each is counted as it is read, before room is made for it.
inline constexpr std::size_t kMaxSheetCells = 1u << 22;
inline constexpr std::size_t kMaxSharedStrings = kMaxSheetCells;

// The first worksheet of the workbook `bytes`, from A1 to the largest row
// and column holding a value: numbers (a formula's cached value) as
// Number, shared, inline and formula strings as Text, error values as
// their text. False for anything damaged or hostile: not a zip archive,
// missing parts, parts or grids beyond the bounds, document type
// declarations (no entities are expanded). A workbook refused for a
// bound on cells or shared strings names it in `exceeded` ("4194304
// cells"), left empty otherwise.
[[nodiscard]] bool ReadSpreadsheet(std::span<const std::uint8_t> bytes,
                                   SheetGrid& grid,
                                   std::string* exceeded = nullptr);

}  // namespace kyv

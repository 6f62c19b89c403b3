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
  std::string text;   // a Text's characters (UTF-8)
};

// A rectangle of cells from A1, row-major.
struct SheetGrid {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::vector<SheetCell> cells;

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

// The first worksheet of the workbook `bytes`, from A1 to the largest row
// and column holding a value: numbers (a formula's cached value) as
// Number, shared, inline and formula strings as Text, error values as
// their text. False for anything damaged or hostile: not a zip archive,
// missing parts, parts or grids beyond the bounds, document type
// declarations (no entities are expanded).
[[nodiscard]] bool ReadSpreadsheet(std::span<const std::uint8_t> bytes,
                                   SheetGrid& grid);

}  // namespace kyv

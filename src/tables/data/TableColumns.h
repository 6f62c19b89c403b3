// TableColumns.h - table columns: making one, the parts of its title, and
// the column queries of a table window (column by number, string column,
// header texts).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/model/SettingsRecs.h"

namespace kyv {

// Width of a column that nothing else sizes.
inline constexpr std::int32_t kDefaultColumnWidth = 80;  // [pixel]

struct TDataLink;
struct TableCellView;

// A new column with room for `rows` + 1 values (the last is the sum
// element), all empty, flagged as inputs unless `tag` is the Parametric
// window's. Clears the error number first; null after the out-of-memory
// message. The caller fills Column, VarNo, Title, LForm, isStrVar and
// ColWidth and adds the column to its table.
std::unique_ptr<TDataLink> NewDataLink(std::int32_t rows, std::int32_t tag);

// The title before its first carriage return; empty for no column.
std::string ColumnTitleName(const TDataLink* link);

// The title after its first carriage return, trimmed and without
// enclosing brackets; empty for no column or no carriage return.
std::string ColumnTitleUnits(const TDataLink* link);

// The column `col` of the window's current table, null when none.
TDataLink* theDataLink(const TableCellView& form, std::int32_t col);

// Whether column `col` holds strings; in the Lookup window its flag is
// first set from its display format. False when there is no such column.
bool StrVarType(const TableCellView& form, std::int32_t col);

// The header parts of `link` as the window's kind gives them. `units` is
// changed only when units are found.
void HeaderInfo(const TableCellView& form, const TDataLink* link,
                std::string& name, std::string& units, std::string& alt_units,
                DecForm& fmt, bool& show_alt);

}  // namespace kyv

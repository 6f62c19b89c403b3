// LatexTables.h - the table sections of the LaTeX report: each chosen table
// of a kind as a heading, its description and longtables of at most the
// chosen number of columns, with headings, units, highlighting, colours,
// uncertainties and alternative units. The tables are read, never made
// current: the windows show what they showed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/TableRecs.h"
#include "typeset/latex/LatexReportContext.h"

namespace kyv {

// Table colour names by number.
std::string_view TableColorName(std::int32_t n);

// The units part of a column title: after its first CR, without enclosing
// brackets; empty without a CR.
std::string UnitsFromTitle(std::string_view title);

// The heading of a column as math (without the "$").
std::string TableHeadingText(const LatexReportContext& ctx,
                             std::string_view title);

// Every table of `tables` (of `kind`, 1..4) chosen for the report, cut
// into chunks of `columns_per_chunk`; each table's HoldPrintSelected
// becomes its PrintSelected.
void WriteTablesOfKind(
    LatexReportContext& ctx, std::int32_t kind,
    const std::vector<std::unique_ptr<MultipleTableRec>>& tables,
    std::int32_t columns_per_chunk);

}  // namespace kyv

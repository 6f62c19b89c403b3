// CliSolveTable.h - kyv-cli's /SOLVETABLE: the Parametric tables of the
// document solved run by run, and each printed as tab-separated text.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace kyv {

struct MinMaxStatement;

// Runs first..last of a table, as --rows=A..B gives them.
struct RunRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

// "A..B" with 1 <= A <= B; nullopt for anything else.
std::optional<RunRange> ParseRunRange(std::string_view text);

// What the table solve left for kyv-cli to print.
struct TableSolveResult {
  bool solved = false;  // every run of every table solved
  std::string text;     // the tables, UTF-8, each line ended by "\n"
};

// Solves the Parametric table named `table` (any letter case; every
// table when empty) of the open document over `rows` (else the range and
// the options stored with the document) and prints it: a line of titles,
// "name [units]", then a line per run of its cells, a failed run's
// calculated cells empty. Several tables are each headed by their name
// and followed by an empty line. Errors go to the services' boxes: 361
// without a Parametric table; an unknown table name is printed to `err`.
// With `uncertainty` items ("UNCERTAINTY y, x=A0.2") each run propagates
// them, and each column that carries uncertainties is followed by one of
// them, titled "±name". With a `minmax` table statement each run is
// optimised as it says instead (its /TABLE= and /ROWS= before `table` and
// `rows`; /U, /S and /R as in the Solve Table dialog).
TableSolveResult SolveParametricTables(std::string_view table,
                                       std::optional<RunRange> rows,
                                       const std::string& uncertainty,
                                       const MinMaxStatement* minmax,
                                       std::ostream& err);

}  // namespace kyv

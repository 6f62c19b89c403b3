// TablePrint.h - a table on paper: laid out in column slices (as many
// columns as fit between the margins, with every printed row, then the
// next columns), each slice under its title, names, units and rules, into
// display items that a page painter paints before every line advance of
// the running print job, so that a page break never splits what was drawn.
// Another table than the current one prints from its own record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/TableForm.h"

namespace kyv {

class PagePainter;
struct TableFormRec;

// What a printing measured and cut, for its callers and tests.
struct TablePrintLayout {
  int Gap = 0;         // between columns: four characters [printer pixels]
  int LabelWidth = 0;  // the row label column, gaps included
  int Available = 0;   // for the columns of one slice
  // Printed column numbers and their print widths (without the gap).
  std::vector<std::int32_t> Columns;
  std::vector<int> Widths;
  // The column numbers of each slice printed.
  std::vector<std::vector<std::int32_t>> Slices;
};

// The lines a table description prints in: one when `fits` takes it whole
// or no break character (blank, "+", "-", "^") comes at or after its 50th
// character; else cut after break characters, each cut moving on while
// the text up to the next one still fits, into at most three lines, the
// third without leading blanks.
std::vector<std::string> DescriptionLines(
    std::string_view text, const std::function<bool(std::string_view)>& fits);

// Print (TableID): table `table_id` of the window's kind (0 or the current
// table's ID: the current table) on the running job, whole or, with
// `selection`, the window's selected block. The job's stop request ends the
// printing after the current slice. No table field changes.
TablePrintLayout PrintTable(TableFormRec& form, std::int32_t table_id,
                            bool selection, PagePainter& painter);

// Print Selection: the selected block of the current table as a job of its
// own titled `document_name` or "(Untitled)", one copy. False, with nothing
// printed, when the job does not start.
bool PrintTableSelection(TableFormRec& form, std::string_view document_name,
                         PagePainter& painter);

}  // namespace kyv

// TableTabs.h - the tables of a table window: making the window and a new
// table on it, writing the window's state back into the current table's
// record, making another tab current, keeping the row information as long
// as the grid, finding an Arrays tab by name, and dropping every table of
// a kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"

namespace kyv {

struct BlockRec;
struct MultipleTableRec;
struct TableFormRec;

// The name a table of `kind` gets when nothing names it: "Table 1",
// "Lookup 1", "Main" (Arrays and Integral).
std::string DefaultTableName(std::int32_t kind);

// Grid rows of the window's current table: a header row, the rows and the
// sum row while it shows.
std::int32_t GridRowCount(const TableFormRec& form);

// Makes the window of `kind` (1..4), registered in TableForms, with its
// first table built by MultipleTableSetup. Null when the kind is not one
// of the four; with a set-up error the window keeps what was built.
TableFormRec* CreateTableWindow(std::int32_t kind);

// Appends a table to the window's kind from that kind's TableNR and
// TableNC: Parametric columns take the variables of ParametricColumnVars
// (error 1206 for a number outside the main block), Lookup columns are
// "Column1" ... Every row has no border and no colour. The new table is
// the last of the list and current. Null after an error (405 when memory
// runs out).
MultipleTableRec* MultipleTableSetup(TableFormRec& form);

// Writes the window's state (counts, name, run range, shown first array
// index) into the record of its current table.
void MultipleTableRefresh(TableFormRec& form);

// Makes tab `tab_index` (0-based) current after storing the one being
// left; an index outside the list loads nothing.
void SwitchTableTab(TableFormRec& form, std::int32_t tab_index);

// Keeps the current table's row information as long as the grid's rows;
// new items have no border and no colour.
void ManageRowInfo(TableFormRec& form);

// Puts the window half's actions behind the compile's table changes
// (TableWindowHooks of tables/data), and those behind the table files.
void RegisterTableWindowActions();

// Puts the window half's actions behind the table files' reads and writes
// only, and TablesMade, which a Lookup file's read asks too, and those
// behind the shape edits (RegisterTableShapeActions).
void RegisterTableFileWindowActions();

// Drops every table of `kind` and its window; the kind has no table after.
void DisposeAll(std::int32_t kind);

// A document reset drops the tables of every kind.
void RegisterTableResetHook();

// Lets the purge of unused variables keep and renumber the variables of
// the Parametric tables' columns; it also empties the Arrays table.
void RegisterTableVariableRefs();

}  // namespace kyv

// ArraysTable.h - the Arrays table: after a calculation each block that
// uses the table gets a tab whose columns are its arrays (X[i], T[i,5])
// and whose rows are the array indices. Works on the table model with or
// without a window on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kyv {

struct BlockRec;
struct FuncProcRec;

// Rebuilds every Arrays tab from the blocks in use that are marked for the
// table (the main program only while UseArrayWindow is on) and from the
// routines marked by $ARRAYS ON that ran. The user's
// column order, widths, colours, formats and alternate units survive by
// column name; the tab that was current stays current. With `show_window`
// and UseArrayWindow on, the window is shown through ShowArraysWindow.
void UpdateArraysTable(bool show_window);

// Writes the values of the block's array variables into its tab; for a
// module appended to the main program, those of call `call_no` into tab
// "name\call_no". An element whose column or row the tab lacks is skipped.
void FillArraysTable(const BlockRec& block, std::int32_t call_no = 1);

// Writes the values of a routine's local arrays into the routine's tab.
// A local whose column or row the tab lacks is skipped.
void FillArraysTableFromRoutine(const FuncProcRec& routine);

// The 1-based column of the current Arrays tab that holds element `name`
// (X[3] -> X[i], T[2,5] -> T[i,5]) and its number of values (rows + 1) in
// `count`; 0 and count 0 when there is none.
std::int32_t ArrayColumnOfElement(std::string_view name, std::int32_t& count);

// Deletes Arrays tab `n` (1-based); the first remaining tab becomes
// current, and without tabs the window goes and the kind has no table.
void DeleteArraysTable(std::int32_t n);

// Shows the Arrays window in front; set by the desktop, empty headless.
std::function<void()>& ShowArraysWindow();

// Lets every calculation refresh the Arrays table.
void RegisterArraysTableHook();

}  // namespace kyv

// FamilyQueries.h - members of the one- and two-argument families that read
// the document: the size and column names of lookup tables and files
// (NLOOKUPROWS, NLOOKUPCOLUMNS, LOOKUPCOLNAME$), the size of Arrays tables
// (NARRAYROWS, NARRAYCOLUMNS), the captions of table tabs (LOOKUPTABNAME$,
// TABLETABNAME$) and the units of a variable (UNITSOF$). Private to the
// evaluator's files.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

struct EvalFrame;

// NLOOKUPROWS (`columns` false) and NLOOKUPCOLUMNS of the table named by
// string number `x`: the tab of the Lookup table window of that name
// (letter case ignored), else the lookup file (error 354 when there is
// none); 0 for the Parametric table. A string number beyond the table is
// error 581 and ends the evaluation with -999.
Real LookupTableSize(EvalFrame& f, Real x, bool columns);

// LOOKUPCOLNAME$ of table name `a` (as above) and column `b`: the name
// part of the column's title in the Lookup table window, else the column
// name of the lookup file, as a new string number; 0 for a column outside
// the table. Inside a routine, a statement that begins with
// "LOOKUPCOLNAME$(" assigns the column's name: the column and its tab are
// noted in LookupColumnTarget and LookupColumnTargetTab and the result is
// 0.
Real LookupColumnName(EvalFrame& f, Real a, Real b);

// NARRAYROWS (`columns` false) and NARRAYCOLUMNS of the Arrays table
// whose tab carries the name of string number `x` (letter case ignored;
// the first tab for an empty name); 0 without an Arrays table window or
// such a tab.
Real ArraysTableSize(Real x, bool columns);

// LOOKUPTABNAME$ and TABLETABNAME$: the caption of tab `x` (from 1) of the
// table window of `kind`, as a new string number; "" without the window or
// the tab.
Real TableTabCaption(std::int32_t kind, Real x);

// UNITSOF$: the units text of variable `x` of the current block, or inside
// a routine of its parameter number `x` (a negative number is a $COMMON
// variable of the main program), as a new string number.
Real UnitsOfVariable(const EvalFrame& f, Real x);

}  // namespace kyv

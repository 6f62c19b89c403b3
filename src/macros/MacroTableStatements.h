// MacroTableStatements.h - the statements that build, fill and write the
// document's tables through the table model: NEWTABLE, ALTERVAL, the cell
// statements PARAMETRIC[...] and LOOKUP[...], and SAVETABLE, SAVELOOK,
// SAVEARR, SAVEINT and SAVESOL. Every value is checked before a cell
// changes.
#pragma once

#include <string>
#include <string_view>

#include "macros/MacroShared.h"

namespace kyv {

void MacroNewTable(std::string& statement, MacroStatementContext& context);
void MacroAlterValues(std::string& statement, MacroStatementContext& context);
void MacroTableCell(std::string& statement, MacroStatementContext& context);
// INSERTPARAMETRICRUN, INSERTPARAMETRICROW and INSERTLOOKUPROW insert or
// (a negative count) delete rows; DELETEPARAMETRIC and DELETELOOKUP a table.
void MacroInsertRows(std::string& statement, MacroStatementContext& context);
void MacroDeleteTable(std::string& statement, MacroStatementContext& context);
// OPENLOOKUP: a lookup file read into the Lookup window ("?" chooses it,
// a string variable after it then names the table read).
void MacroOpenLookup(std::string& statement, MacroStatementContext& context);
// LOOKUPCOLINFO (a column's title and format), INSERTLOOKUPCOL and
// CLEARLOOKUPCOL (or CLEAR LOOKUPCOLUMN) on a Lookup table.
void MacroLookupColInfo(std::string& statement, MacroStatementContext& context);
void MacroInsertLookupColumn(std::string& statement,
                             MacroStatementContext& context);
void MacroClearLookupColumn(std::string& statement,
                            MacroStatementContext& context);
// SAVETABLE, SAVELOOK, SAVEARR, SAVEINT and SAVESOL.
void MacroSaveTable(std::string& statement, MacroStatementContext& context);

// Whether the word after SAVE names a table kind ("Save Parametric Table
// ..."), which is no document save.
bool NamesTableKind(std::string_view word);

}  // namespace kyv

// IncludeFiles.h - the $INCLUDE statement: the file it names is found (or
// offered to the user's file chooser), and by its kind read as equation
// text in place of the statement, as variable information or as the
// default-units list.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

// Whether the main pass hands `stmt` to IncludeStatement: its left-trimmed
// text begins with "$INCLUDE" in any letter case.
bool IsIncludeStatement(std::string_view stmt);

// Handles the $INCLUDE statement in hand. The statements of an included
// text file are compiled as if they stood in its place: they keep the
// range and line of the statement (StmtStart, StmtEnd, LineNo), so their
// errors select it, and a $INCLUDE among them is handled here again. An
// error is left in ErrorNo for the main pass; a file that is neither found
// nor chosen, or cannot be read, sets UserStop after its message.
void IncludeStatement(const std::string& stmt);

// A Diagram input holding "$INCLUDE ": the lines of the text (.TXT) file it
// names are compiled as Diagram inputs. A missing file or another kind of
// file is reported (errors 374 and 258) and ends the pass.
void DiagramIncludeStatement(const std::string& stmt);

}  // namespace kyv

// SaveVarInfo.h - the variable-information file (.VAR) that the
// SAVEVARINFO directive asks for after a calculation.
#pragma once

namespace kyv {

// Takes the last values as guesses, then writes one line per main-program
// variable (name, guess, bounds, display format, format code, units, tab
// separated, sorted) and the Diagram window's radio-group and check-box
// states to the .VAR file named after SaveVarInfoFile, the document or,
// for an untitled document, SaveVarInfo in WorkingFolder. The file is
// replaced as a whole; a failed write leaves the old file and sets error
// 105, a write the document may not make (DocumentMayWrite) its error.
void WriteSaveVarInfoFile();

}  // namespace kyv

// SaveVarInfo.h - the variable-information file (.VAR) that the
// SAVEVARINFO directive asks for after a calculation, and the lines of the
// file the Variable Information dialog saves.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/BlockRec.h"
#include "core/model/Routines.h"
#include "core/model/SettingsRecs.h"

namespace kyv {

// Field 5 of a line: the style letter ("D" for SigFigs, which has no
// letter of its own) and the digits, cut to 2 characters.
std::string FormatLetterCode(const DecForm& form);

// The saved-inputs line of a main-block variable: name, guess, bounds,
// display format, format code and units, tab separated.
std::string SavedInputsLine(const VariableRec& v);

// Adds one line per variable of `block` in alphabetical order (names
// beginning with "@" skipped), prefixed by the block's name and "/" for a
// block other than the main program: name, guess, bounds, format, format
// code, units and, as the last field, the key state and key comment. A
// line whose name field is already in `lines` replaces that line.
void WriteVarInfoLines(const BlockRec& block, std::vector<std::string>& lines);
// The same for the locals of `routine` in chain order: name (the routine's
// and the local's, "/" between), empty guess and bounds, format, format
// code and units.
void WriteVarInfoLines(const FuncProcRec& routine,
                       std::vector<std::string>& lines);

// Writes `lines` sorted ignoring case, under the line "//" and the
// document's file name, to `file` as UTF-8, replacing it whole. Nothing is
// written, and false returned, when `lines` has no data line; false with
// error 105 naming the file when the write fails.
[[nodiscard]] bool WriteVarInfoFile(const std::filesystem::path& file,
                                    std::vector<std::string> lines);

// Takes the last values as guesses, then writes one line per main-program
// variable (name, guess, bounds, display format, format code, units, tab
// separated, sorted) and the Diagram window's radio-group and check-box
// states to the .VAR file named after SaveVarInfoFile, the document or,
// for an untitled document, SaveVarInfo in WorkingFolder. The file is
// replaced as a whole; a failed write leaves the old file and sets error
// 105, a write the document may not make (DocumentMayWrite) its error.
void WriteSaveVarInfoFile();

}  // namespace kyv

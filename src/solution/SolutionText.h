// SolutionText.h - the Solution window's results as plain text: the lines
// of a copy (whole tab or selected items), the solution file that RUN and
// SAVESOL write, and the copy command without a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

struct BlockRec;
struct FuncProcRec;
struct ParRec;
struct VariableRec;

// An array element's name: it ends in "]".
inline bool IsArrayElementName(std::string_view name) {
  return !name.empty() && name.back() == ']';
}

// A routine whose head has a colon is a PROCEDURE, else a FUNCTION.
bool IsProcedure(const FuncProcRec& r);
// The first local a routine's tab lists: a procedure's chain from its
// second record (the first is not listed).
ParRec* FirstListedPar(const FuncProcRec& r);

// The block's variable numbers in alphabetical order.
std::vector<std::int32_t> AlphabeticalVars(const BlockRec& block);

// A variable's name as the solution shows it: a module variable
// "@<n>\<prefix>.<name>" expanded by ExpandModuleVarName.
std::string SolutionDisplayName(const VariableRec& v);

// Tab caption of the main program, and the one the copy falls back to when
// the tab strip is hidden.
inline constexpr std::string_view kMainTabCaption = "Main";
inline constexpr std::string_view kKeyVariablesTabCaption = "Key Variables";
// Units as shown after a value: empty for empty units, else "[" + text +
// "]", where a text other than "-" naming a string variable (of routine
// `func_no`, 0 for CurrentBlock) is replaced by its value and cut to 30
// characters.
std::string BracketUnits(std::int32_t func_no, std::string_view units);
// BracketUnits with the string variables of `block` for routine 0.
std::string BracketUnits(const BlockRec& block, std::int32_t func_no,
                         std::string_view units);

// Splits an internal module-variable name "@<block>\<call>.<name>" into its
// block number (the block's Tag), call number and `name`. Without "\" both
// numbers are 0 and the name is the text after "@"; without "." the call
// is 0 and the name is the text after "\".
void SplitModuleVarName(std::string& name, std::int32_t& block_no,
                        std::int32_t& call_no);

// A variable that a block the solver left unsolved was to find (one of the
// partition's unknowns, InUse above 0, whose DebugBlock is at or after
// FirstUnsolvedBlock): the window shows it in grey, and its value is not
// a solution.
bool IsUnsolvedVariable(const VariableRec& v);

// What follows the line of an unsolved variable in the texts below.
inline constexpr std::string_view kUnsolvedMark = "(not solved)";

// One line of the solution file: display name, "=", the value by its
// display format, a blank and BracketUnits of the units (routine 0); cut to
// 255 characters. Units of string variables resolve in `block`.
// An unsolved variable's line ends in " (not solved)" (after the blank
// when there are no units).
std::string SolutionFileLine(const BlockRec& block, const VariableRec& v);

// One line of a copy (no line end): display name, "=", the value and a
// blank, then the units as stored in brackets; a string variable as
// name "=" "'" text "'". Marked as SolutionFileLine marks.
std::string CopyVariableLine(const VariableRec& v);

// The lines SaveSolution writes, each ended by "\n", with one empty line
// at the end: the main program's variables in alphabetical order, hidden
// ones only while a macro or a local-socket command runs, array elements
// not while arrays go to the Arrays window.
std::string SaveSolutionText();

// One line of the solution list: display name, "=", the value by its
// display format, then a blank and BracketUnits of the units (routine 0
// of `block`) only when there are units, and " (not solved)" for an
// unsolved variable. Not cut.
std::string SolutionListLine(const BlockRec& block, const VariableRec& v);

// The solution as kyv-cli prints it, each line a SolutionListLine ended by
// "\n", one empty line at the end: the variables SaveSolutionText writes,
// but array elements always, after the other variables: array by array in
// alphabetical order, each array's elements by index value (x[2] before
// x[10], x[1,2] before x[2,1]).
std::string SolutionListText();
// Its lines without their line ends or the empty line at the end.
std::vector<std::string> SolutionListLines();

// Writes SaveSolutionText as UTF-8 to file `S` (quotes removed, relative
// to WorkingFolder, its folder added to the search folders): appended when
// `doAppend` and the file exists, else replacing it; either way through a
// temporary file, so a failed write loses nothing. A failure sets error 105,
// 388 or 692 with the file name; unbalanced quotes (error 343) write
// nothing.
void SaveSolution(std::string_view S, bool doAppend);

// Copy text of the tab captioned `tab_caption`, lines ended by "\r\n": the
// selected items of the tab, or, when none is selected, a heading and every
// item. Main program and SUBPROGRAM tabs, MODULE tabs (one block of lines
// per call), the Key Variables and "Uncertainty Results" tabs, and, while
// locals are shown, the tab of the user routine of that name.
std::string SolutionCopyText(std::string_view tab_caption);
// Its lines without their line ends.
std::vector<std::string> SolutionCopyLines(std::string_view tab_caption);
// The Main tab (as copied while the tab strip is hidden).
std::string SolutionCopyText();

// Copies the tab as text: to the clipboard, or in the web-interface batch
// mode to IW_KYV_Solution.csv (UTF-8, one more line end) in
// BatchOutputFolder, else ProgramFolder. The interactive program records
// "COPY SolutionWindow" while macro recording is on. The copy text, empty
// when there was no memory for it.
std::string CopytoClip(std::string_view tab_caption);
std::string CopytoClip();

}  // namespace kyv

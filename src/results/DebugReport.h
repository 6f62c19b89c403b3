// DebugReport.h - the Debug window's pages as data: for each of its four
// modes the styled texts at their columns and lines, and what a click on a
// line does, built from the analyses of DebugInformation, the unit check's
// report and the call trace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

struct BlockRec;
struct EquationRec;
struct UnitCheckReport;

enum class DebugMode {
  Debug = 0,
  Constrained = 1,
  ChkUnits = 2,
  TraceBack = 3
};

// The look of a text; the numbers are the window's style codes.
enum class DebugStyle : std::int32_t {
  Plain = 1,        // black
  Heading = 2,      // red, underlined
  Note = 3,         // blue
  Hint = 4,         // green
  Bold = 6,         // black bold, with a rule below the line
  Gray = 11,        // library code
  Titles = 21,      // black underlined
  NoteItalic = 31,  // blue italic
};

struct DebugText {
  std::int32_t column = 1;  // in character widths from the left edge
  std::int32_t line = 0;    // in line heights from the top
  DebugStyle style = DebugStyle::Plain;
  std::string text;
};

// What a click on a line leads to.
enum class DebugClickKind {
  JumpToLine,    // select Equations line `line`, or `name` within it
  VariableInfo,  // Variable Information for `name` of `block`
  EquationMenu,  // the equation pop-up menu for `equation`
};

struct DebugClick {
  std::int32_t line = 0;  // the window line clicked
  DebugClickKind kind = DebugClickKind::JumpToLine;
  std::int32_t target_line = 0;  // Equations line (JumpToLine)
  std::string name;              // variable to select or inspect
  const BlockRec* block = nullptr;
  EquationRec* equation = nullptr;
  std::int32_t routine = 0;  // the equation's routine, 0 for a block
  bool at_lower = false;     // a constrained variable on its lower limit
};

// The Solve button of an under-specified main program: drawn after the
// text on `line`, followed by `after`.
struct DebugSolveButton {
  bool shown = false;
  std::int32_t line = 0;
  std::int32_t column = 0;  // the column just behind the sentence
  std::string after;
};

// The "Computational Flow Window" link.
struct DebugLink {
  bool shown = false;
  std::int32_t line = 0;
  std::int32_t column = 0;
  std::int32_t length = 0;  // in characters
};

struct DebugPage {
  DebugMode mode = DebugMode::Debug;
  std::string caption;
  std::vector<DebugText> texts;
  std::vector<DebugClick> clicks;  // one entry per clickable line
  DebugSolveButton solve;
  DebugLink flow_link;
  std::int32_t bad_block = 0;  // first partition block without an equation
  std::int32_t lines = 0;      // lines the page takes
  std::int32_t columns = 0;    // widest line, in characters

  // The action of a click on window line `line`; null when none.
  const DebugClick* ClickAt(std::int32_t line) const;
};

// The Debug mode of `block`: why it has more variables than equations or
// more equations than variables. `offers_solve` lets the main program's
// page carry the Solve button (not during table runs, Min/Max or
// uncertainty propagation: DebugSolveOffered()).
DebugPage BuildDebugModePage(BlockRec& block, bool offers_solve);
[[nodiscard]] bool DebugSolveOffered();

// The variables left on a limit and the equations above the residual
// tolerance.
DebugPage BuildConstrainedPage();

// The unit problems of `report`: with `show_local` off only those of the
// main program and subprograms, without equations holding "@".
DebugPage BuildCheckUnitsPage(const UnitCheckReport& report, bool show_local);

// The chain of routine calls in CallTraceList.
DebugPage BuildTraceBackPage();

// The condition text of an equation with its coded comparisons (byte 199,
// a code digit, the operands separated by the argument separator) turned
// back into operators, cut at its last "=" when any was, and outer double
// parentheses removed.
std::string RestoreConditions(std::string_view text);

// The variables of `equation` of `block`, each once in code order: its
// variable operands, then the variables its INTEGRAL calls integrate.
std::vector<std::int32_t> EquationVariables(const BlockRec& block,
                                            const EquationRec& equation);

// Whether one of `variables` of `block` is a module variable ("@" name),
// whose units the Variable Information dialog of the block cannot set.
[[nodiscard]] bool HasModuleVariable(const BlockRec& block,
                                     const std::vector<std::int32_t>& variables);

// The equation is no longer unit-checked: its text (less a leading "~",
// a blank when empty) joins UncheckedEquationList.
void DisableUnitChecking(EquationRec& equation);

}  // namespace kyv

// Calculator.h - the calculator window without its window: one line at a
// time, a "?" line is evaluated and its value formatted, a line with "="
// defines a scratch variable of the main program, and a word is a command
// (CLEAR, EXIT, SOLVE) handed back to the window. Variables defined while
// the window is open are removed again when it closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {

// InUse of a variable the calculator defined.
inline constexpr std::int32_t kCalculatorInUse = -9;
// A line must be shorter than this.
inline constexpr std::size_t kCalculatorLineCapacity = 255;

enum class CalculatorAction {
  None,   // nothing for the window to do
  Show,   // a "?" line: put Result on a new line below it
  Clear,  // empty the window
  Exit,   // close the window
  Solve,  // run the main window's Solve command
};

struct CalculatorOutcome {
  CalculatorAction Action = CalculatorAction::None;
  std::string Result;  // the formatted value of a "?" line
};

class Calculator {
 public:
  // The window became active: the main program's variables so far are the
  // equations' own; the main program becomes the current block.
  void Activate();
  // Runs one line; `line_no` is the 0-based line it stands on. Errors are
  // reported (message box or the error reporter) and leave nothing pending.
  CalculatorOutcome Evaluate(std::string_view line, std::int32_t line_no);
  // The window closes: removes the variables this session added at the end
  // of the main program, never one that compiled equations use.
  void Close();

  std::int32_t HoldNVars = 0;  // NVars of the main program at activation
  std::string LastResult;      // the last "?" value without digit groups

 private:
  CalculatorOutcome Query(std::string line);
  CalculatorOutcome Define(std::string line);
  CalculatorOutcome Command(std::string_view line);
};

// The editor's face for the preference SFontNo, with the Liberation faces
// standing in for the Windows ones; empty for a number that leaves the face
// alone.
std::string_view CalculatorFontName(std::int32_t sfont_no);
// The editor's size [pt] for the preference SFontSizeNo; 0 for a number that
// leaves the size alone.
std::int32_t CalculatorFontSize(std::int32_t sfont_size_no);

// The line with digit-group characters (AltSeparator: "," with a decimal
// point) between digits outside brackets deleted and, on any line but the first (`line_no` > 0), its first "%"
// replaced by `last_result`.
std::string PrepareCalculatorLine(std::string_view line, std::int32_t line_no,
                                  std::string_view last_result);

// The line with every index of the form [name], where name is a variable of
// the main program in use, replaced by the variable's value taken to the
// nearest integer; stops at the first index that begins with a digit or
// names no such variable.
std::string ResolveIndexVariables(std::string line);

// The variables of CurrentEqn's code, counted from 1 in code order: those
// before the k-th (k is 1 for "?" lines, 2 for definitions) may be new or
// the calculator's own, the others must have values. Shows the message and
// returns false otherwise.
[[nodiscard]] bool CheckCalculatorVariables(std::int32_t k);

}  // namespace kyv

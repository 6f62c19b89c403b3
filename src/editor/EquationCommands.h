// EquationCommands.h - the Equations window's commands without the window,
// for the window and for macros: the comment commands, the tab stops, the
// selection Copy takes and the macro line it records, the Variable Info
// lookup, the text the Units List inserts, the status-bar switches with
// the complex-mode cycle, and the password check of protection.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kyv {

class EquationEditorModel;
struct ParRec;

// CommentInBraces ("{" "}") and CommentInQuotes ('"' '"') on the selection
// `sel_start`, `sel_length`: a selection that begins with `open` and ends
// with `close` (a final line end not counted) loses both marks and turns
// plain; any other gets the marks, the closing one before a final line
// end, and the comment colour. The new selection covers the range.
void ToggleComment(EquationEditorModel& model, std::int32_t& sel_start,
                   std::int32_t& sel_length, char open, char close);

// Tab stops: entries 1..15 of TabWidthA in screen units (entry 0 unused)
// and the TabWidth preferences last applied (entries 1..5).
struct TabStopsRec {
  std::array<std::int32_t, 16> TabWidthA{};
  std::array<std::int32_t, 6> HoldTabWidth{};
};
enum class TabStopsChange {
  KeepEditor,  // no first stop: the defaults fill TabWidthA, the editor
               // keeps its own stops
  Unchanged,   // the preferences were applied already
  Apply,       // the editor takes TabWidthA
};
// Computes TabWidthA from `tab_width` (the preference, 1/100 units).
TabStopsChange ApplyTabStops(const std::array<std::int32_t, 5>& tab_width,
                             TabStopsRec& t);
// Tab stop k of the editor [pt]: (TabWidthA[k] * 7) div 8.
inline std::int32_t TabStopPoints(std::int32_t tab_width_a) {
  return tab_width_a * 7 / 8;
}

// The length Copy takes of a selection: a final line end is left out of a
// selection that holds more than that.
std::int32_t CopyLength(std::string_view text, std::int32_t sel_start,
                        std::int32_t sel_length);
// The macro line of a copy of `start`..`end` (end exclusive), with lines
// and columns of the current text: "COPY Equations L1 C2:L2 C3".
std::string CopyMacroLine(const EquationEditorModel& model,
                          std::int32_t start, std::int32_t end);

// Variable Info: the name in a selection, cut to 30 characters and
// stripped of the signs "+-*/^<>()= " at either end.
std::string VariableInfoName(std::string_view selected);
struct VariableInfoHit {
  enum class Kind { None, Variable, Parameter };
  Kind What = Kind::None;
  std::int32_t BlockIndex = 0;  // BlockList entry of a variable
  std::int32_t VarNo = 0;       // variable or parameter number
  std::int32_t FuncNo = 0;      // routine of a parameter
  ParRec* Par = nullptr;        // the parameter's record
  std::string Caption;          // "x", "Blk: x" or "Routine: x"
};
// Looks `name` up where the selection start `at` lies: in the main block
// or a subprogram or module of the text whose range holds it, else in a
// routine of the text whose range holds it. The current block is kept.
VariableInfoHit LookUpVariableInfo(std::string_view name, std::int32_t at);

// The text Units List inserts at `caret`: `units` as it is right after "("
// or the argument separator (blanks between, six characters looked at),
// else in square brackets.
std::string UnitsInsertion(std::string_view text, std::int32_t caret,
                           std::string_view units, char argument_separator);

// The status bar: panel widths [px] and the panel under x (-1 for none).
inline constexpr int kEquationStatusPanels = 10;
inline constexpr std::array<int, kEquationStatusPanels> kStatusPanelWidths = {
    16, 125, 65, 65, 85, 130, 80, 85, 90, 50};
int StatusPanelAt(int x, std::span<const int> widths);

// What a click on a status panel leaves for the window to do after the
// switches of the shared area have changed.
enum class StatusClick {
  Nothing,
  ToggleStatus,     // panel 0: the window's StatusOn
  WrapChanged,      // panel 2: WordWrap toggled; fonts and tabs again
  ToggleOverwrite,  // panel 3
  UnitSystem,       // panel 5: the main window's Unit System command
  Refresh,          // panels 6, 7, 8: the switch changed
};
StatusClick StatusBarClick(int panel);

// Complex mode off -> on with "i" -> on with "j" -> off; the main block
// follows and the compiled equations are discarded.
void CycleComplexMode();
// The Complex panel's text.
std::string ComplexPanelText();

// Protection: what an OK of the password dialog decides.
enum class PasswordOutcome {
  Protect,    // not protected: the entry becomes the password
  Unprotect,  // the entry equals the password
  Wrong,      // it differs: message 732 asks to enter it again
};
PasswordOutcome CheckPassword(bool is_read_only, std::string_view password,
                              std::string_view entry);
// The password an entry sets: cut to 30 characters.
std::string NewPassword(std::string_view entry);

}  // namespace kyv

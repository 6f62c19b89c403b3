// SolutionFormat.h - the "Specify Format and Units" dialog without its
// widgets: what it shows when it opens for a block variable, a key-variable
// text item, a routine local or the key-variable picker, which of its
// controls are enabled, and what OK writes to the shared records (the
// Solution window's undo list first).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"
#include "solution/SolutionWindow.h"

namespace kyv {

enum class SolutionFormatMode {
  BlockVariable,
  KeyVarText,    // a main-program "@" item of the Key Variables tab
  RoutineLocal,  // a local of a user routine (SParHndl)
  KeyVarPicker,  // VarNo and FuncNo 0: a variable to add as key variable
};

// What the dialog's controls hold; the dialog edits these and hands them
// back to ApplySolutionFormat.
struct SolutionFormatChoices {
  DecForm Form;
  std::int32_t FC = 0;  // text colour index
  std::int32_t BC = 0;  // background colour index
  std::int32_t Hilite = 1;
  std::int32_t CS = 0;  // complex display
  std::string Units;
  std::string AltUnits;
  bool KeyVar = false;  // the key-variable box
  // The comment memo, or the text item's memo; lines end with "\n".
  std::string Comment;
  std::int32_t PickedVarNo = 0;  // the picker's choice
};

// What the dialog shows as it opens.
struct SolutionFormatView {
  SolutionFormatMode Mode = SolutionFormatMode::BlockVariable;
  std::string Caption = "Specify Format and Units";
  bool CommentShown = false;
  bool KeyVarBoxShown = true;
  bool ComplexMode = false;    // complex box in place of the alternate units
  bool TabMovesFocus = false;  // the text item's text holds a tab
  // The picker's list: name and variable number, alphabetical.
  std::vector<std::pair<std::string, std::int32_t>> Picks;
};

// The dialog's state between opening and OK.
struct SolutionFormatState {
  FormatDialogRequest Request;
  SolutionFormatView View;
  SolutionFormatChoices Choices;  // as opened
  VariableRec SelVar;             // the edited variable before editing
  std::string TabName;
};

// Opens the dialog for `request` on the current block (the caller made the
// request's block current). `tab_name` is the Solution window's tab;
// `from_eqn_window` counts as the "Main" tab. The edited variable loses
// its selection mark.
SolutionFormatState OpenSolutionFormat(const FormatDialogRequest& request,
                                       std::string_view tab_name,
                                       bool from_eqn_window);

// Which format controls are enabled for these choices.
struct SolutionFormatEnabling {
  bool Style = false;
  bool Digits = false;
  bool DigitsShown = true;
  bool Complex = false;
  bool Units = true;  // both unit edits
};
SolutionFormatEnabling FormatControlsEnabled(const SolutionFormatChoices& c,
                                             bool complex_mode);

// The digit box: items and selected index for the style; `digits` clamped
// to 1..2 for the Time style.
std::vector<std::string> DigitItems(DecStyle style);
std::int32_t DigitIndex(DecStyle style, std::int32_t& digits);
// The digits an item of the digit box stands for.
std::int32_t DigitsOfItem(DecStyle style, std::int32_t index);

// The style box's items in order, and the style of an item.
inline constexpr DecStyle kStyleItems[] = {
    DecStyle::Auto,         DecStyle::SigFigs,    DecStyle::FixedDecimal,
    DecStyle::FloatDecimal, DecStyle::EngDecimal, DecStyle::TimeForm};
// The highlight box's items; the two after "Box" store Hilite 0.
inline constexpr std::string_view kHiliteItems[] = {
    "Normal", "Underline", "Bold", "Box", "-", "Hidden"};
std::int32_t HiliteOfItem(std::int32_t index);
std::int32_t HiliteItem(std::int32_t hilite);

// The comment the picker shows for variable `var_no` of the main program.
std::string PickerComment(std::int32_t var_no);
// The comment memo's text for `var_no` ("|" read as line breaks).
std::string KeyVarCommentText(std::int32_t var_no);

enum class SolutionFormatOutcome {
  Applied,
  UnitsRefused,  // units and alternate units disagree: nothing changed
  NothingPicked,
};

// OK: checks the units, refills `backup`, then writes the choices to the
// edited record and copies what changed to every selected one.
SolutionFormatOutcome ApplySolutionFormat(SolutionFormatState& state,
                                          const SolutionFormatChoices& c,
                                          std::vector<FormatUndoRec>& backup);

// A units text as it is stored: trimmed, square brackets removed, blanks
// as middle dots, at most 30 characters.
std::string StoredUnitsText(std::string_view text);

}  // namespace kyv

// DiagramSavedInputs.h - the save-inputs and load-inputs buttons: the main
// block's variables, the radio groups' choices and the check boxes' states
// written to a .VAR file the user picks, and read back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/DiagramButtons.h"

namespace kyv {

// The name a save proposes: the document's name in upper case with ".VAR"
// in place of its first ".KYV"; empty for an untitled document.
std::string ProposedInputsName();

// The lines of the saved-inputs file: the header "//" and the document's
// name (only when a name is proposed), one line per main-block variable,
// sorted ignoring case, then "//RGi=k" for each radio group and "//CBi=c"
// for each check box.
std::vector<std::string> SavedInputsLines();

// The lines written to `file` (CR LF), replacing it whole; false with
// error 105 naming the file when the write fails.
[[nodiscard]] bool WriteSavedInputs(const std::filesystem::path& file);

// The radio-group and check-box lines of a saved-inputs file applied to
// the diagram's controls; the first line is skipped. Bad numbers change
// nothing, extra lines are ignored.
void ApplyControlLines(std::string_view text);

// The release of a save-inputs and of a load-inputs button.
void doSaveInputs(TPlotButton& button, DiagramButtonHost& host);
void doLoadInputs(TPlotButton& button, DiagramButtonHost& host);

}  // namespace kyv

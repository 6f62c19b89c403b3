// CustomColors.h - the colour dialog's custom colours that a document
// carries, set back to the program's own sixteen.
#pragma once

namespace kyv {

// Empties the custom-colour list and fills it with the default lines.
void SetDefaultCustomColors();

}  // namespace kyv

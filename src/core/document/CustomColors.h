// CustomColors.h - the colour dialog's custom colours that a document
// carries, set back to the program's own sixteen.
#pragma once

#include <cstdint>

namespace kyv {

// Empties the custom-colour list and fills it with the default lines.
void SetDefaultCustomColors();

// Custom colour `slot` (0..15) of the document's list as 0x00BBGGRR;
// white for a slot the list lacks or cannot be read.
std::int32_t CustomColour(int slot);

// Writes custom colour `slot`, replacing its line or adding one.
void SetCustomColour(int slot, std::int32_t colour);

}  // namespace kyv

// CharacterSets.h - the separators and character sets of the equation
// language for a decimal point or a decimal comma, as the program start and
// the keyboard directive set them.
#pragma once

namespace kyv {

// The character sets and separators of the equation language for a
// decimal point (".") or a decimal comma (",").
void SetSeparatorCharacterSets(char decimal);

}  // namespace kyv

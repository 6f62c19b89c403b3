// ProgramInit.h - the program's starting condition before any document
// is opened: character sets for the decimal separator, version, the main
// block, the built-in tables, the start-up settings, the units table and
// the default-units list.
#pragma once

// SetSeparatorCharacterSets, which the start-up runs, lives with the
// settings.
#include "core/settings/CharacterSets.h"

namespace kyv {

// Brings the shared area into its starting state. G().DecimalSeparator
// holds the locale's separator on entry; a separator other than "." or ","
// is replaced by "," after a warning.
void InitializeProgram();

// Resets the main block's flags, counts and name hash.
void InitializeMainBlock();

}  // namespace kyv

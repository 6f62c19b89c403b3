// SettingsDirectives.h - directives that change the current settings
// records and separators: stop criteria, the unit system and the keyboard
// convention. Each takes the directive's upper-case text without its "$".
#pragma once

#include <string_view>

namespace kyv {

// $STOPCRIT ITER=n RES=x VAR=x TIME=n: the current stop criteria. An item
// without "=", or a count that is not a whole number, shows message 607
// and leaves its field; the compile goes on.
void StopCriteriaDirective(std::string_view upper);

// $UNITSYSTEM words: the unit system of the main program, or of the
// subprogram or routine it stands in. Error 815 in a module. A change asks
// the first pass for a second one.
void UnitSystemDirective(std::string_view upper);

// $KEYBOARD US or EU: the decimal-point or decimal-comma convention of
// numbers and separators, as the program start sets it.
void KeyboardDirective(std::string_view upper);

}  // namespace kyv

// CharacterSets.cpp - the separators and character sets of the equation
// language.
#include "core/settings/CharacterSets.h"

#include <algorithm>
#include <string>

#include "core/model/SettingsArea.h"

namespace kyv {

// Rebuilds the separators and character sets in the shared settings for a decimal point, then
// exchanges characters when the decimal is a comma. The sets start afresh on each call, so
// switching back and forth leaves no residue.
void SetSeparatorCharacterSets(char decimal) {
  SettingsArea& g = SettingsState();
  g.DecimalSeparator = decimal;
  g.OperatorChars = "\xC1)(,+-=*/\xC0^:";
  g.DelimiterChars = " =+-*/^(){},:;[]\xC0\r\"";
  g.DelimiterCharsNoBrackets = " =+-*/^(){},:;\xC0\r\"";
  g.NumberChars = "0123456789.E+-";
  g.ListSeparator = ';';
  g.ArgSeparator = ',';
  g.AltSeparator = ',';
  if (decimal == ',') {
    g.ListSeparator = ':';
    g.ArgSeparator = ';';
    g.AltSeparator = '.';
    std::ranges::replace(g.OperatorChars, ',', g.ArgSeparator);
    // This must precede the next replacement, or commas just turned into ';' would go on to become
    // ':'.
    std::ranges::replace(g.DelimiterChars, ';', g.ListSeparator);
    std::ranges::replace(g.DelimiterChars, ',', g.ArgSeparator);
    std::ranges::replace(g.NumberChars, '.', decimal);
  }
  g.DigitChars = std::string("0123456789") + decimal;
  // Digit grouping must never swallow the decimal separator.
  if (g.ThousandSeparator == decimal) g.ThousandSeparator = g.AltSeparator;
}

}  // namespace kyv

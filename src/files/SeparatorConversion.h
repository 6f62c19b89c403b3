// SeparatorConversion.h - rewriting an Equations text written under the
// other decimal convention (decimal comma with ";" between arguments, or
// decimal point with ","), and the $KEYBOARD directive that switches the
// user's convention.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kyv {

// Rewrites `text` from `document_separator` ("." or ",") to the user's
// decimal separator. Characters are replaced one for one, so positions
// (and highlights) stay. Comments in braces and double quotes, strings in
// apostrophes and directive lines are left alone: a "$" that begins a line
// outside comments and strings protects the line, except directives whose
// word begins "INT" and $VARINFO, which are converted. A $KEYBOARD directive on the way
// that switches the user to the document's convention ends the conversion.
void ConvertDocumentSeparators(std::string& text, char document_separator);

// The $KEYBOARD directive whose "$" is at `dollar`: "US" switches a user of
// the decimal comma to the point, "EU" a user of the point to the comma.
// True when it switched the user's decimal separator.
[[nodiscard]] bool ApplyKeyboardDirective(std::string_view text,
                                          std::size_t dollar);

}  // namespace kyv

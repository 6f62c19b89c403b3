// StringRefs.h - references into the document's list of long texts: "@@"
// followed by the 1-based entry number, so that a long text can stand
// where only a short one fits.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

// Stores the trimmed `text` in LongStringList (an equal entry, compared
// without regard to ASCII case, is reused) and sets `ref` to "@@n". An
// empty text leaves `ref` as it was.
void MakeStringRef(std::string_view text, std::string& ref);

// The entry that a reference "@@n" names, in 1252 (a character 1252 lacks
// becomes kUnmappableByte); a last character that is neither
// a digit nor the decimal separator (a closing bracket, say) is ignored.
// Any other text, or a number that names no entry, comes back unchanged.
std::string ResolveStringRef(std::string_view text);

}  // namespace kyv

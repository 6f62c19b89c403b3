// KindLosses.h - what the kind of a saved file cannot hold of the current
// document. The exchange text, the text export, the library file and the
// plain equation text each keep only part of a document; a save warns of
// what it left out, so that nothing is lost without a word.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

// Adds one warning naming the parts of the current document that the file
// `file_name` cannot hold by its kind (chosen by its extension) and that
// the equation text does not set again: unit settings and stop criteria,
// the main program's variable information, tables, plots, and for the
// exchange text the units with degree signs and the display formats it
// cannot write. Nothing when no such part differs from a new document's;
// a binary document or archive holds everything.
void WarnOfPartsNotSaved(std::string_view file_name);

// The text of that warning, empty when the kind holds all of it.
std::string PartsNotSavedMessage(std::string_view file_name);

}  // namespace kyv

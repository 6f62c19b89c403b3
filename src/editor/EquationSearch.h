// EquationSearch.h - find and replace in the Equations text: matching with
// the whole-word and match-case options (case-blind matching folds ASCII
// and the accented letters of Windows-1252; words end at the delimiters of
// equations), and Replace and Replace All on the editor's model.
#pragma once

#include <cstdint>
#include <string_view>

namespace kyv {

class EquationEditorModel;

// The first position at or after `from` where `find` occurs in `text`
// under `options` (SearchOption flags); -1 when none or `find` is empty.
std::int32_t FindInText(std::string_view text, std::string_view find,
                        std::int32_t from, std::uint32_t options);

// Whether `selected` is an occurrence of `find`: equal in case under
// match case, else equal with letters folded.
bool SelectionMatches(std::string_view selected, std::string_view find,
                      std::uint32_t options);

struct ReplaceOutcome {
  std::int32_t Replaced = 0;   // occurrences replaced
  bool LastSearchFound = false;  // false: the caller plays the sound
  std::int32_t SelStart = 0;   // the selection afterwards
  std::int32_t SelLength = 0;
};

// Replace with the selection `sel_start`, `sel_length`: a selected
// occurrence of `find` becomes `with`, then the text after it is searched;
// with `do_all` every occurrence found from there on is replaced, each
// search going on behind the text just inserted.
ReplaceOutcome ReplaceInEditor(EquationEditorModel& model,
                               std::int32_t sel_start, std::int32_t sel_length,
                               std::string_view find, std::string_view with,
                               std::uint32_t options, bool do_all);

}  // namespace kyv

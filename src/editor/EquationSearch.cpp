// EquationSearch.cpp - find and replace in the Equations text.
#include "editor/EquationSearch.h"

#include "core/dialogs/ReplaceModel.h"
#include "editor/EditorText.h"
#include "editor/EquationEditor.h"

#include <array>
#include <vector>

namespace kyv {

// Upper-case letter of each 1252 byte: ASCII, the accented letters
// C0-DE/E0-FE (but for the multiplication and division signs) and the
// pairs S/Z/OE with caron or ligature and Y with diaeresis.
static constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> t{};
  // Every byte starts as itself, so digits, operators and other bytes without a case pair compare
  // exactly.
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 32);
  for (int c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7) t[c] = static_cast<unsigned char>(c - 32);
  t[0x9A] = 0x8A;
  t[0x9C] = 0x8C;
  t[0x9E] = 0x8E;
  // The offset of 32 would give 0xDF here, which is a letter of its own, so this pair is set by
  // hand.
  t[0xFF] = 0x9F;
  return t;
}
static constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

static unsigned char Fold(char c) {
  // Plain char may be signed; without the cast, bytes from 0x80 up could index before the table.
  return kFold[static_cast<unsigned char>(c)];
}

static bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

static bool IsWordBreak(std::string_view text, std::int64_t p) {
  // Both ends of the text count as breaks, so a match at the very start or end can still be a
  // whole word.
  if (p < 0 || p >= static_cast<std::int64_t>(text.size())) return true;
  return EquationWordBreak(text, static_cast<int>(p), kWordBreakIsDelimiter,
                           false) == 1;
}

static bool IsWholeWord(std::string_view text, std::size_t at,
                        std::size_t length) {
  // The cast comes before the subtraction so that a match at 0 asks about -1 instead of a huge
  // unsigned position.
  return IsWordBreak(text, static_cast<std::int64_t>(at) - 1) &&
         IsWordBreak(text, static_cast<std::int64_t>(at + length));
}

// Next candidate at or after `from`, before the whole-word test.
static std::size_t NextCandidate(std::string_view text, std::string_view find,
                                 std::size_t from, bool match_case) {
  if (match_case) return text.find(find, from);
  // Needs a non-empty `find`, which FindInText ensures before calling.
  const unsigned char first = Fold(find.front());
  // The sizes are unsigned, so this test must precede the subtraction below, which would otherwise
  // wrap.
  if (find.size() > text.size()) return std::string_view::npos;
  const std::size_t last = text.size() - find.size();
  for (std::size_t i = from; i <= last; ++i) {
    if (Fold(text[i]) != first) continue;
    if (EqualFolded(text.substr(i, find.size()), find)) return i;
  }
  return std::string_view::npos;
}

std::int32_t FindInText(std::string_view text, std::string_view find,
                        std::int32_t from, std::uint32_t options) {
  if (find.empty() || from < 0) return -1;
  const bool match_case = (options & stMatchCase) != 0;
  const bool whole_word = (options & stWholeWord) != 0;
  std::size_t at = static_cast<std::size_t>(from);
  while (at <= text.size()) {
    at = NextCandidate(text, find, at, match_case);
    if (at == std::string_view::npos) return -1;
    if (!whole_word || IsWholeWord(text, at, find.size()))
      return static_cast<std::int32_t>(at);
    // A candidate that fails the whole-word test is passed by one character only, so one
    // overlapping it is still tried.
    ++at;
  }
  return -1;
}

bool SelectionMatches(std::string_view selected, std::string_view find,
                      std::uint32_t options) {
  if (find.empty()) return false;
  if ((options & stMatchCase) != 0) return selected == find;
  return EqualFolded(selected, find);
}

ReplaceOutcome ReplaceInEditor(EquationEditorModel& model,
                               std::int32_t sel_start, std::int32_t sel_length,
                               std::string_view find, std::string_view with,
                               std::uint32_t options, bool do_all) {
  ReplaceOutcome r;
  r.SelStart = sel_start;
  r.SelLength = sel_length;
  if (find.empty()) return r;
  const auto added = static_cast<std::int32_t>(with.size());
  const auto removed = static_cast<std::int32_t>(find.size());
  std::vector<std::int32_t> at;
  std::int32_t from = sel_start;
  const std::string_view text = model.Text();
  // Folding maps byte to byte, so only a selection as long as `find` can match. The bounds are
  // checked before substr, which throws when the start lies past the end.
  if (sel_length == removed && sel_start >= 0 &&
      sel_start <= model.Length() - sel_length &&
      SelectionMatches(text.substr(sel_start, sel_length), find, options)) {
    at.push_back(sel_start);
    from = sel_start + removed;
  }
  // Without `do_all` this match is only reported through LastSearchFound, not replaced.
  std::int32_t found = FindInText(text, find, from, options);
  // Matches in the original text; each search starts behind the last
  // match, which is behind the text inserted for it.
  while (do_all && found >= 0) {
    at.push_back(found);
    found = FindInText(text, find, found + removed, options);
  }
  // After Replace All this is false, since the loop above ends only when a search fails.
  r.LastSearchFound = found >= 0;
  if (at.empty()) return r;
  // The positions are ascending, do not overlap and refer to the unedited text. If the edit is
  // refused, Replaced stays 0 and the selection is returned as given.
  if (!model.EditAll(at, removed, with)) return r;
  r.Replaced = static_cast<std::int32_t>(at.size());
  // The caret goes behind the last replacement.
  const std::int32_t shift = (r.Replaced - 1) * (added - removed);
  // Each earlier replacement moves the last one by added - removed. With matches at 0, 5 and 10, 2
  // characters removed and 3 added, shift is 2 and the caret lands at 10 + 2 + 3 = 15.
  r.SelStart = at.back() + shift + added;
  r.SelLength = 0;
  return r;
}

}  // namespace kyv

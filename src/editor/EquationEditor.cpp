// EquationEditor.cpp - the equation editor's model.
#include "editor/EquationEditor.h"

#include "core/document/DocumentStatus.h"
#include "core/model/Globals.h"
#include "core/style/Colours.h"
#include "editor/EditorText.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace kyv {

// A typed key counts as a repeat within this many characters of the caret
// of the last snapshot; further away typing takes a new snapshot.
static constexpr std::int32_t kNearChars = 8;

// Colour 0x00BBGGRR of a colour number.
static std::int32_t ColourValue(int colour_no) {
  const RGBColour c = ColorNoToRGB(colour_no);
  return c.Red | (c.Green << 8) | (c.Blue << 16);
}

// Entry `k` of a group of little-endian 16-bit numbers, the form in which
// FormatInfoRec keeps its colour and style lists.
static int Int16Entry(const std::array<std::uint8_t, 4>& group, std::size_t k) {
  // The high byte carries the sign: bytes 5, 0 give 5, while 255, 255 give -1 instead of 65535.
  // `k` must be 0 or 1, since four bytes hold two entries.
  return static_cast<std::int16_t>(group[2 * k] | (group[2 * k + 1] << 8));
}

// Style bits of a comment style number; none for numbers past underline.
static std::optional<std::uint8_t> CommentStyle(int style_no) {
  switch (style_no) {
    case 0:
      return kStylePlain;
    case 1:
      return kStyleItalic;
    case 2:
      return kStyleBold;
    case 3:
      return kStyleUnderline;
    default:
      return std::nullopt;
  }
}

// The model keeps a reference to `text`, so the record must outlive it. LastTextLen starts at the
// present length so that the first MemoChange compares against the text as loaded.
EquationEditorModel::EquationEditorModel(EquationsTextRec& text) : rec_(text) {
  RebuildLines();
  LastTextLen = Length();
}

// A line starts behind each '\n', so "a\nb\n" gives the starts 0, 2 and 4, the last one an empty
// line at the end of the text. Entry 0 exists even for empty text, which keeps LineCount at 1 or
// more.
void EquationEditorModel::RebuildLines() {
  line_starts_.assign(1, 0);
  const char* data = rec_.Text.data();
  const std::size_t n = rec_.Text.size();
  for (const char* p = data;
       (p = static_cast<const char*>(std::memchr(p, '\n', n - (p - data))));
       ++p)
    line_starts_.push_back(static_cast<std::int32_t>(p - data) + 1);
}

// The record's highlights stay, and the whole text becomes dirty. LastTextLen is left alone, so
// the next handled MemoChange still compares with the earlier length.
void EquationEditorModel::Reload() {
  runs_.clear();
  RebuildLines();
  dirty_from_ = 0;
  dirty_to_ = Length();
}

void EquationEditorModel::SetText(std::string text) {
  rec_.Text = std::move(text);
  rec_.Highlights.clear();
  Reload();
}

bool EquationEditorModel::Fits(std::int32_t removed,
                               std::int32_t inserted) const {
  // The sum is taken in 64 bits because a large `inserted` could overflow 32. With 1572860
  // characters held and 2 removed, 6 more just fit and 7 do not.
  return static_cast<std::int64_t>(Length()) - removed + inserted <=
         kMaxEditorText;
}

bool EquationEditorModel::Edit(std::int32_t pos, std::int32_t removed,
                               std::string_view inserted) {
  const auto added = static_cast<std::int32_t>(inserted.size());
  // Subtracting on the right avoids the overflow that `pos + removed` could run into. Both tests
  // come before the first change, so a false result leaves text, runs and lines as they were.
  if (pos < 0 || removed < 0 || pos > Length() - removed) return false;
  if (!Fits(removed, added)) return false;
  // `inserted` must not be a view into rec_.Text: ShiftLines still reads it after this
  // replacement. Both run lists and the line starts have to be shifted by the same numbers, or
  // their positions no longer match the text.
  rec_.Text.replace(static_cast<std::size_t>(pos),
                    static_cast<std::size_t>(removed), inserted);
  ShiftRuns(runs_, pos, removed, added);
  ShiftRuns(rec_.Highlights, pos, removed, added);
  ShiftLines(pos, removed, inserted);
  return true;
}

bool EquationEditorModel::EditAll(const std::vector<std::int32_t>& positions,
                                  std::int32_t removed,
                                  std::string_view inserted) {
  if (positions.empty()) return true;
  const auto added = static_cast<std::int32_t>(inserted.size());
  const auto count = static_cast<std::int64_t>(positions.size());
  std::int32_t behind = 0;  // end of the previous range
  for (const std::int32_t pos : positions) {
    // Comparing with the previous end enforces ascending, separate ranges: with 3 characters
    // removed, positions 5 and 8 pass, while 5 and 7 are refused. When nothing is removed, equal
    // positions are allowed.
    if (removed < 0 || pos < behind || pos > Length() - removed) return false;
    behind = pos + removed;
  }
  // Only the net growth counts: three places that each swap 2 characters for 5 need room for 9
  // more.
  if (static_cast<std::int64_t>(Length()) + count * (added - removed) >
      kMaxEditorText)
    return false;
  std::string text;
  text.reserve(static_cast<std::size_t>(Length() + count * (added - removed)));
  // `from` is the first old character not yet copied. Each round copies the gap before a position,
  // then the replacement, and skips the removed part; the rest follows after the loop.
  std::int32_t from = 0;
  for (const std::int32_t pos : positions) {
    text.append(rec_.Text, static_cast<std::size_t>(from),
                static_cast<std::size_t>(pos - from));
    text.append(inserted);
    from = pos + removed;
  }
  text.append(rec_.Text, static_cast<std::size_t>(from));
  rec_.Text = std::move(text);
  if (removed > 0) {
    ShiftRunsAll(runs_, positions, removed, added);
    ShiftRunsAll(rec_.Highlights, positions, removed, added);
  } else {
    // From the back, so that each edit's position is still the original.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
      ShiftRuns(runs_, *it, removed, added);
      ShiftRuns(rec_.Highlights, *it, removed, added);
    }
  }
  // One scan of the finished text covers all positions, where ShiftLines would move the later
  // lines again for each of them.
  RebuildLines();
  return true;
}

// A start s belongs to the '\n' at s - 1, so exactly the starts with pos < s <= end lose their
// line end. With starts 0, 4, 8, removing the character at 3 drops 4 and turns 8 into 7.
void EquationEditorModel::ShiftLines(std::int32_t pos, std::int32_t removed,
                                     std::string_view inserted) {
  const std::int32_t end = pos + removed;
  const std::int32_t delta =
      static_cast<std::int32_t>(inserted.size()) - removed;
  // Lines that began behind a removed line end go; later ones move.
  auto first = std::upper_bound(line_starts_.begin(), line_starts_.end(), pos);
  auto last = std::upper_bound(first, line_starts_.end(), end);
  first = line_starts_.erase(first, last);
  for (auto it = first; it != line_starts_.end(); ++it) *it += delta;
  std::vector<std::int32_t> added;
  for (std::size_t i = 0; i < inserted.size(); ++i)
    if (inserted[i] == '\n')
      added.push_back(pos + static_cast<std::int32_t>(i) + 1);
  // Inserting here keeps the list sorted: the new starts lie in pos + 1 .. pos + inserted.size(),
  // and each moved one lies beyond that. `first` is still valid because nothing has resized the
  // list since the erase.
  line_starts_.insert(first, added.begin(), added.end());
}

std::int32_t EquationEditorModel::LineFromChar(std::int32_t Char) const {
  auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), Char);
  if (it == line_starts_.begin()) return 0;
  return static_cast<std::int32_t>(it - line_starts_.begin()) - 1;
}

std::int32_t EquationEditorModel::LineIndex(std::int32_t LineNo) const {
  if (LineNo < 0 || LineNo >= LineCount()) return -1;
  return line_starts_[static_cast<std::size_t>(LineNo)];
}

void EquationEditorModel::GetPosition(std::int32_t index, std::int32_t& Char,
                                      std::int32_t& Line) const {
  Line = LineFromChar(index) + 1;
  Char = index - LineIndex(Line - 1) + 1;
}

void EquationEditorModel::Format(std::int32_t start, std::int32_t stop,
                                 std::optional<std::int32_t> colour,
                                 std::optional<std::uint8_t> style) {
  ApplyFormat(runs_, start, stop, Length(), colour, style);
  // The bounds go in unclamped; TakeDirtyRange limits them to the text when the view collects
  // them.
  MarkDirty(start, stop);
}

// There is a single range, so marks at 3..5 and 20..22 become 3..22. An empty range is replaced
// rather than widened, as its resting bounds of 0 would pull every mark back to the start of the
// text.
void EquationEditorModel::MarkDirty(std::int32_t from, std::int32_t to) {
  if (dirty_from_ >= dirty_to_) {
    dirty_from_ = from;
    dirty_to_ = to;
    return;
  }
  dirty_from_ = std::min(dirty_from_, from);
  dirty_to_ = std::max(dirty_to_, to);
}

void EquationEditorModel::TakeDirtyRange(std::int32_t& From, std::int32_t& To) {
  // The text may have become shorter since the range was marked, so the bounds are fitted to its
  // present length before the range is emptied.
  From = std::clamp(dirty_from_, 0, Length());
  To = std::clamp(dirty_to_, 0, Length());
  dirty_from_ = dirty_to_ = 0;
}

void EquationEditorModel::SetComment(std::int32_t Start, std::int32_t Stop,
                                     std::int32_t CommentTypeNo) {
  const WindowLinksArea& w = WindowLinks();
  if (w.EditorUpdatesSuspended || Start < 0 || Stop < 0 ||
      w.TableRunColouringOff)
    return;
  // The formatted stretch is Stop - Start + 2 characters long: Start 7 and Stop 12 give 5 up to,
  // but not including, 12.
  const std::int32_t from = Start < 2 ? 0 : Start - 2;
  FormatComment(from, from + (Stop - Start + 2), CommentTypeNo);
}

void EquationEditorModel::FormatComment(std::int32_t from, std::int32_t to,
                                        std::int32_t CommentTypeNo) {
  // Black goes on first, so a kind the switch does not know ends up black.
  Format(from, to, 0, std::nullopt);
  switch (CommentTypeNo) {
    case kColourDirective:
      Format(from, to, kTealColour, std::nullopt);
      return;
    case kColourSkipped:
      Format(from, to, kSilverColour, std::nullopt);
      return;
    case kColourComment:
    case kColourBangComment: {
      const FormatInfoRec& f = SettingsState().FormatInfo;
      // `kind` is used directly as an index into groups of two entries, so both comment kinds have
      // to be numbered 0 and 1.
      const auto kind = static_cast<std::size_t>(CommentTypeNo);
      Format(from, to, ColourValue(Int16Entry(f.CommentColorNo, kind)),
             CommentStyle(Int16Entry(f.CommentStyleNo, kind)));
      return;
    }
    default:
      return;
  }
}

void EquationEditorModel::SetNormalFont(std::int32_t Start, std::int32_t Stop) {
  const WindowLinksArea& w = WindowLinks();
  if (w.EditorUpdatesSuspended || w.TableRunColouringOff) return;
  if (Stop < 0) {
    Format(0, Length(), 0, kStylePlain);
    return;
  }
  Format(Start, Stop + 1, 0, kStylePlain);
}

// An effect over 10..14 becomes SetComment(12, 15), which formats from 10 up to, but not
// including, 15. Effects of another kind or with a negative Start are passed over.
void EquationEditorModel::ApplyEditorEffects(
    const std::vector<EditorEffect>& effects) {
  // A Colour effect names its characters inclusively; SetComment takes
  // the comment's bounds two and one places further on.
  for (const EditorEffect& e : effects)
    if (e.Kind == EditorEffectKind::Colour && e.Start >= 0)
      SetComment(e.Start + 2, e.Stop + 1, e.Value);
}

// Runs only a compile or the parenthesis check gives, which typing keeps.
static bool KeptWhileTyping(const FormatRun& r, const std::string& text) {
  if (r.Colour == kTealColour || r.Colour == kSilverColour) return true;
  // The mark of an unmatched parenthesis is recognised by its form alone: black, bold, one
  // character long and standing on a parenthesis. The run must lie inside `text`, which holds as
  // long as the runs are shifted with each edit.
  if (r.Colour != 0 || r.Style != kStyleBold || r.Stop != r.Start + 1)
    return false;
  const char c = text[static_cast<std::size_t>(r.Start)];
  return c == '(' || c == ')';
}

// The run list is built anew from the kept runs and the comments found now, then compared with the
// old list to find what to repaint. Kept runs go in first, so a comment that overlaps one is laid
// over it.
void EquationEditorModel::ColourComments() {
  const WindowLinksArea& w = WindowLinks();
  if (w.EditorUpdatesSuspended || w.TableRunColouringOff) return;
  const std::vector<FormatRun> before = std::move(runs_);
  // FormatComment marks each comment it formats as dirty, even an unchanged one. The earlier range
  // is saved here and put back afterwards so that those marks do not count.
  const std::int32_t dirty_from = dirty_from_, dirty_to = dirty_to_;
  runs_.clear();
  for (const FormatRun& r : before)
    if (KeptWhileTyping(r, rec_.Text)) runs_.push_back(r);
  for (const CommentRange& c : FindComments(rec_.Text))
    FormatComment(c.Start, c.Stop + 1, c.Kind);
  // Only what changed is painted again.
  dirty_from_ = dirty_from;
  dirty_to_ = dirty_to;
  // Equal runs are skipped from both ends. If the old list is A B C and the new one A X C, head
  // and tail are both 1 and only B and X set the range to repaint.
  std::size_t head = 0;
  while (head < before.size() && head < runs_.size() &&
         before[head] == runs_[head])
    ++head;
  std::size_t tail = 0;
  // Subtracting `head` stops the tail from counting a run twice, which also keeps the unsigned
  // differences below from wrapping.
  while (tail < before.size() - head && tail < runs_.size() - head &&
         before[before.size() - 1 - tail] == runs_[runs_.size() - 1 - tail])
    ++tail;
  std::int32_t from = Length(), to = 0;
  const std::vector<FormatRun>* lists[] = {&before, &runs_};
  for (const std::vector<FormatRun>* list : lists) {
    // A list with nothing left between head and tail adds nothing, as when runs were only added or
    // only removed. If both are used up, `from` stays at Length() and nothing is marked.
    if (list->size() - tail <= head) continue;
    from = std::min(from, (*list)[head].Start);
    to = std::max(to, (*list)[list->size() - 1 - tail].Stop);
  }
  if (from < to) MarkDirty(from, to);
}

// The first ')' without a partner wins and ends the search; otherwise the innermost '(' still open
// is marked. "a)+(b" marks offset 1, "(a+(b)" offset 0 and "((a" offset 1. The line is made plain
// first, so an earlier mark on it disappears.
void EquationEditorModel::MarkUnmatchedParen(std::int32_t line) {
  const std::int32_t start = LineIndex(line);
  if (start < 0) return;
  const std::int32_t next = LineIndex(line + 1);
  // The last line has no successor, so it runs to the end of the text.
  const std::int32_t stop = next < 0 ? Length() : next;
  Format(start, stop, std::nullopt, kStylePlain);
  std::vector<std::int32_t> open;
  std::int32_t unmatched = -1;
  for (std::int32_t i = start; i < stop; ++i) {
    const char c = rec_.Text[static_cast<std::size_t>(i)];
    if (c == '(') {
      open.push_back(i);
    } else if (c == ')') {
      if (open.empty()) {
        unmatched = i;
        break;
      }
      open.pop_back();
    }
  }
  if (unmatched < 0 && !open.empty()) unmatched = open.back();
  if (unmatched >= 0)
    Format(unmatched, unmatched + 1, std::nullopt, kStyleBold);
}

bool EquationEditorModel::CheckUnhilite() const {
  for (const HighlightRun& h : rec_.Highlights) {
    // The early exit relies on the highlights being in ascending order. Only the run that contains
    // SelStart decides; the rest of the selection is not looked at.
    if (h.Start > SelStart) break;
    if (h.Stop > SelStart) return h.Colour != 0 && h.Colour != 16777215;
  }
  return false;
}

void EquationEditorModel::SetHighlight(std::int32_t Start, std::int32_t Stop,
                                       std::int32_t colour) {
  Start = std::clamp(Start, 0, Length());
  Stop = std::clamp(Stop, 0, Length());
  // An empty range returns before MarkChanged, so it does not leave the document with changes to
  // save.
  if (Start >= Stop) return;
  ApplyHighlight(rec_.Highlights, Start, Stop, colour);
  MarkChanged(StatusReason::EquationsEdited);
  if (dirty_from_ >= dirty_to_) {
    dirty_from_ = Start;
    dirty_to_ = Stop;
    return;
  }
  dirty_from_ = std::min(dirty_from_, Start);
  dirty_to_ = std::max(dirty_to_, Stop);
}

// Repeats are measured from the caret of the last snapshot, not from the last key, so a long run
// of one key takes a new snapshot once it is more than 8 characters away. A space at 100 that
// takes one makes a second space at 101 a repeat. MemoKeyUp also sets lastKey, so releasing
// another key in between ends the repetition.
bool EquationEditorModel::MemoKeyDown(int key, bool ctrl, std::int32_t caret) {
  if (key == kKeyCapsLock || key == kKeyInsert) return false;
  const std::int32_t distance = std::abs(caret - LastSelStart);
  const bool near = key == lastKey && distance < kNearChars;
  bool take = false;
  if (!ctrl) {
    // At a distance of exactly 8 a letter takes no snapshot, but a deleting key or a space does,
    // because `near` needs less than 8. With Ctrl held none is taken, though lastKey still
    // changes.
    const bool deleting =
        key == kKeyBackspace || key == kKeyClear || key == kKeyDelete;
    take = (key == kKeySpace && !near) ||
           (key == kKeyEnter && key != lastKey && !near) ||
           (deleting && !near) || distance > kNearChars;
  }
  lastKey = key;
  if (take) LastSelStart = caret;
  return take;
}

KeyUpRec EquationEditorModel::MemoKeyUp(int key, bool shift) {
  KeyUpRec r;
  // Caps Lock and Insert leave the repeat detection alone.
  if (key == kKeyCapsLock || key == kKeyInsert) {
    r.SetStatusBar = true;
    return r;
  }
  // Assumes a keyboard on which Shift+9 and Shift+0 type the parentheses.
  r.MarkUnmatchedParen = (shift && (key == kKey9 || key == kKey0)) ||
                         key == kKeyBackspace || key == kKeyDelete;
  lastKey = key;
  return r;
}

// A suspended change returns before LastTextLen is updated, so the next handled one compares with
// the length before the suspension. HideSolution must be worked out before LastTextLen is
// overwritten; replacing one character by another leaves it false.
MemoChangeRec EquationEditorModel::MemoChange() {
  MemoChangeRec r;
  const WindowLinksArea& w = WindowLinks();
  if (w.ChangeHandlingOff || w.EditorUpdatesSuspended || w.DocumentReading)
    return r;
  r.Handled = true;
  if (!w.PrintingActive) {
    InvalidateCompile(StatusReason::EquationsEdited);
    rec_.Modified = true;
  }
  r.HideSolution = Length() != LastTextLen;
  if (Length() > 0) MarkChanged(StatusReason::EquationsEdited);
  LastTextLen = Length();
  return r;
}

void EquationEditorModel::ToggleProtection() {
  rec_.isReadOnly = !rec_.isReadOnly;
  MarkChanged(StatusReason::EquationsEdited);
}

bool EquationEditorModel::HideSolutionOnEdit() {
  if (!G().FormatInfo.HideSolution) return false;
  InvalidateResults(StatusReason::EquationsEdited);
  return true;
}

EditorSnapshot EquationEditorModel::Snapshot() const {
  // The values must follow the field order of EditorSnapshot. The last three share a type, so
  // swapping them would compile unnoticed.
  return {rec_.Text,        runs_,    rec_.Highlights,
          FirstVisibleLine, SelStart, SelLength};
}

// The lines are found again because a snapshot does not hold them. LastTextLen keeps its value, so
// a MemoChange that follows can still see that the length changed.
void EquationEditorModel::Restore(const EditorSnapshot& snapshot) {
  rec_.Text = snapshot.Text;
  rec_.Highlights = snapshot.Highlights;
  runs_ = snapshot.Runs;
  RebuildLines();
  FirstVisibleLine = snapshot.FirstVisibleLine;
  SelStart = snapshot.SelStart;
  SelLength = snapshot.SelLength;
  dirty_from_ = 0;
  dirty_to_ = Length();
}

bool NeedsContinueMark(std::int32_t row_offset, std::int32_t line_length) {
  // For a row starting at 80, a line of 82 characters gets the mark and one of 81 does not.
  return row_offset > 0 && line_length - row_offset > 1;
}

}  // namespace kyv

// EquationEditor.h - the model under the equation editor control: the
// Equations text (EquationsTextRec) with its display formats, one edit that
// moves formats and lines along, line queries, comment colouring, the mark
// of an unmatched parenthesis, the key rules that decide undo snapshots,
// and the handling of a change of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/EquationsText.h"
#include "editor/FormatRuns.h"

namespace kyv {

// The most characters the editor holds; longer input is refused.
inline constexpr std::int32_t kMaxEditorText = 1572864;

// Colours of directive lines and of lines of an inactive $IF branch.
inline constexpr std::int32_t kTealColour = 8421376;
inline constexpr std::int32_t kSilverColour = 12632256;

// Key codes the editor's rules name.
enum EditorKey : int {
  kKeyBackspace = 8,
  kKeyClear = 12,
  kKeyEnter = 13,
  kKeyCapsLock = 20,
  kKeySpace = 32,
  kKeyInsert = 45,
  kKeyDelete = 46,
  kKey0 = 48,
  kKey9 = 57,
};

// What an undo snapshot keeps of the editor.
struct EditorSnapshot {
  std::string Text;
  std::vector<FormatRun> Runs;
  std::vector<HighlightRun> Highlights;
  std::int32_t FirstVisibleLine = 0;  // text line at the top of the view
  std::int32_t SelStart = 0;
  std::int32_t SelLength = 0;
};

// What a released key asks of the control.
struct KeyUpRec {
  bool SetStatusBar = false;        // Caps Lock or Insert changed
  bool MarkUnmatchedParen = false;  // a parenthesis was typed or removed
};

// What a change of the text asks of the Equations window.
struct MemoChangeRec {
  bool Handled = false;       // false while a suspension flag is set
  bool HideSolution = false;  // the length changed
};

class EquationEditorModel {
 public:
  explicit EquationEditorModel(EquationsTextRec& text);

  const std::string& Text() const { return rec_.Text; }
  std::int32_t Length() const {
    return static_cast<std::int32_t>(rec_.Text.size());
  }
  const std::vector<FormatRun>& Runs() const { return runs_; }
  const std::vector<HighlightRun>& Highlights() const {
    return rec_.Highlights;
  }
  EquationsTextRec& Record() { return rec_; }
  const EquationsTextRec& Record() const { return rec_; }

  // Takes the record's text anew (after a document was read); display
  // formats other than highlights are dropped.
  void Reload();
  // Replaces the whole text, dropping highlights and formats.
  void SetText(std::string text);
  // Whether replacing `removed` characters by `inserted` ones fits.
  [[nodiscard]] bool Fits(std::int32_t removed, std::int32_t inserted) const;
  // Replaces `removed` characters at `pos` by `inserted`; formats,
  // highlights and lines follow. False (and nothing changes) when the
  // result would not fit or the range lies outside the text.
  [[nodiscard]] bool Edit(std::int32_t pos, std::int32_t removed,
                          std::string_view inserted);
  // Replaces `removed` characters at each of `positions` (ascending, not
  // overlapping) by `inserted` in one pass over the text, as the single
  // edits from the last to the first would. False (and nothing changes)
  // when the result would not fit or a range lies outside the text.
  [[nodiscard]] bool EditAll(const std::vector<std::int32_t>& positions,
                             std::int32_t removed, std::string_view inserted);

  // Text lines, ended by "\n" (also under word wrap: a wrapped line is one
  // line). LineFromChar of a position past the end is the last line.
  std::int32_t LineCount() const {
    return static_cast<std::int32_t>(line_starts_.size());
  }
  std::int32_t LineFromChar(std::int32_t Char) const;
  // Position of the first character of line `LineNo`; -1 when none.
  std::int32_t LineIndex(std::int32_t LineNo) const;
  // 1-based line and column of position `index`.
  void GetPosition(std::int32_t index, std::int32_t& Char,
                   std::int32_t& Line) const;

  FormatRun FormatAt(std::int32_t pos) const {
    return kyv::FormatAt(runs_, pos);
  }
  // Colours Start - 2 .. Stop - 1 as a comment of kind CommentTypeNo.
  void SetComment(std::int32_t Start, std::int32_t Stop,
                  std::int32_t CommentTypeNo);
  // Black plain text over Start..Stop inclusive, or everything (Stop < 0).
  void SetNormalFont(std::int32_t Start, std::int32_t Stop);
  // Applies the Colour effects a compile returned.
  void ApplyEditorEffects(const std::vector<EditorEffect>& effects);
  // Colours the comments of the text as it stands (FindComments), between
  // compiles: other text turns black plain, except directive and skipped
  // lines a compile coloured and the bold mark of an unmatched parenthesis.
  void ColourComments();
  // Makes line `line` plain and bolds its unmatched parenthesis, if any.
  void MarkUnmatchedParen(std::int32_t line);
  // The selection's highlight is neither black nor white.
  bool CheckUnhilite() const;
  // Gives Start..Stop - 1 the highlight `colour` (white or 0 removes it);
  // the document then has changes to save.
  void SetHighlight(std::int32_t Start, std::int32_t Stop,
                    std::int32_t colour);

  // Key pressed at caret `caret`: true when an undo snapshot is to be
  // taken before the key acts.
  bool MemoKeyDown(int key, bool ctrl, std::int32_t caret);
  KeyUpRec MemoKeyUp(int key, bool shift);
  // After every change of the text.
  MemoChangeRec MemoChange();
  // Protects the text or lifts its protection (the password is checked
  // already); a change of the document.
  void ToggleProtection();
  // An edit after a solve, when the user asked that edits hide the
  // solution: its results stop being current. True when the solution
  // windows are to hide.
  [[nodiscard]] bool HideSolutionOnEdit();

  EditorSnapshot Snapshot() const;
  void Restore(const EditorSnapshot& snapshot);

  // Range of positions whose display formats changed since the last call
  // (From >= To: none); the view repaints it.
  void TakeDirtyRange(std::int32_t& From, std::int32_t& To);

  // The view's state, kept current by the control.
  std::int32_t SelStart = 0;
  std::int32_t SelLength = 0;
  std::int32_t FirstVisibleLine = 0;
  // Key rules: the last key seen and the caret at the last snapshot that
  // typing took.
  int lastKey = 32767;
  std::int32_t LastSelStart = 32768;
  std::int32_t LastTextLen = 0;  // length at the last change

 private:
  void RebuildLines();
  void ShiftLines(std::int32_t pos, std::int32_t removed,
                  std::string_view inserted);
  void Format(std::int32_t start, std::int32_t stop,
              std::optional<std::int32_t> colour,
              std::optional<std::uint8_t> style);
  // Colours from..to - 1 as SetComment does a comment of its kind.
  void FormatComment(std::int32_t from, std::int32_t to,
                     std::int32_t CommentTypeNo);
  void MarkDirty(std::int32_t from, std::int32_t to);

  EquationsTextRec& rec_;
  std::vector<FormatRun> runs_;
  // Entry n: position of the first character of line n; entry 0 is 0.
  std::vector<std::int32_t> line_starts_{0};
  std::int32_t dirty_from_ = 0;
  std::int32_t dirty_to_ = 0;
};

// Whether a display row that starts `row_offset` characters into a line of
// `line_length` characters carries a continuation mark: it continues the
// line and more than one character of it is still to come.
bool NeedsContinueMark(std::int32_t row_offset, std::int32_t line_length);

}  // namespace kyv

// DiagramRunInputs.cpp - the Diagram window's inputs in run mode.
#include "diagram/DiagramRunInputs.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramForm.h"
#include "platform/CheckedInt.h"

namespace kyv {

namespace {

// At most one input box a second, however fast the user types.
constexpr std::int64_t kErrorBoxInterval = 1000;  // [ms]
// A bound of this value is not checked.
constexpr Real kUncheckedBound = -9999.0L;
// Floor for the measured width, so an item with an empty text keeps some width.
constexpr std::int32_t kMinTextWidth = 5;  // [px]

// The box of a refused value, once a second; the editor stays on the item.
void RefuseInput(DiagramEditorState& editor, std::int64_t now_ms,
                 const std::string& text) {
  // The absolute difference also copes with a tick count that went backwards. After a box at 5000,
  // a refusal at 6000 stays silent (1000 is not above the interval) and one at 6001 shows the next
  // box. The time advances only when a box is shown, so repeated refusals cannot postpone it for
  // ever.
  if (std::llabs(now_ms - editor.LastErrorTime) > kErrorBoxInterval) {
    editor.LastErrorTime = now_ms;
    ShowMessageDlg(text, 0, /*sound=*/true);
  }
  // Puts the editor back on the item UnloadHide noted last, in case it was detached meanwhile.
  // HasError then stays set until TakeValue accepts a value.
  if (editor.ETextPtr == nullptr) editor.ETextPtr = editor.LastETextPtr;
  editor.Shown = true;
  editor.HasError = true;
}

// Both bounds are inclusive and each is switched off on its own: with Lower 0 and Upper -9999,
// 1000000 passes and -1 is refused.
bool InBounds(const VariableRec& v, Real x) {
  if (v.Lower != kUncheckedBound && x < v.Lower) return false;
  if (v.Upper != kUncheckedBound && x > v.Upper) return false;
  return true;
}

// An accepted value in its item and variable; the item takes the new text's
// width.
void TakeValue(DiagramEditorState& editor, DiagramTextRec& item,
               VariableRec& v, Real x, std::int64_t now_ms,
               const EditorMetrics& metrics) {
  // An accepted value restarts the interval too, so a refusal within the next second shows no box.
  editor.LastErrorTime = now_ms;
  editor.HasError = false;
  item.Value = x;
  v.Value = x;
  // For a string variable the caller has already set the item's text and the guess; the number
  // formatting and resizing below are for numeric values only.
  if (v.isStringVar) return;
  // The guess is what a reopened document and UpdateInputs show: without
  // it the typed value would be lost with the next read.
  v.Guess = x;
  item.theText = FormatValueNoSeparator(v.DisplayF, x);
  // The rectangle is rebuilt from its left and top edges, which stay put. With Left 100, a text 40
  // wide, a name of 30 and units of 20, Right becomes 190.
  const std::int32_t w =
      std::max(metrics.width ? metrics.width(item.theText) : 0, kMinTextWidth);
  item.theRect.Right = static_cast<std::int16_t>(
      item.theRect.Left + w + item.VarNameWidth + item.UnitsWidth);
  item.theRect.Bottom =
      static_cast<std::int16_t>(item.theRect.Top + metrics.line_height);
}

// An input the Tab walk stops at on its first pass: one the painting draws.
bool Counts(const DiagramTextRec& t, std::int32_t window_no, bool visible) {
  return t.TextType == DiagTextType::inputvar && t.WindowNo == window_no &&
         (!visible || !TextItemHidden(t, /*run_mode=*/true));
}

bool Takes(const TPlotButton& b, std::int32_t window_no) {
  return b.WindowNo == window_no && b.Enabled &&
         !ButtonHidden(b, /*run_mode=*/true);
}

// Only a plain item reaches LoadShow. For a drop-down or slider the selection moves but ETextPtr
// stays as it was.
DiagramFocus FocusOn(DiagramEditorState& editor, DiagramTextRec& t) {
  editor.SelectedText = &t;
  if (t.DropDown) return {DiagramFocus::Kind::DropDown, &t, nullptr};
  if (t.Slider)
    return {DiagramFocus::Kind::Slider, &t, nullptr};
  LoadShow(editor, /*run_mode=*/true);
  return {DiagramFocus::Kind::Editor, &t, nullptr};
}

}  // namespace

DiagramEditorState& DiagramEditorOf(std::int32_t window_no) {
  return DiagramFormState().Editors[window_no];
}

void LoadShow(DiagramEditorState& editor, bool run_mode) {
  editor.ETextPtr = editor.SelectedText;
  DiagramTextRec* t = editor.ETextPtr;
  if (t == nullptr) return;
  if (t->DropDown) {
    const TDropDown& d = *t->DropDown;
    // With no valid choice, such as index -1, the item keeps the text it had.
    if (d.ItemIndex >= 0 && d.ItemIndex < static_cast<std::int32_t>(d.Items.size()))
      t->theText = d.Items[static_cast<std::size_t>(d.ItemIndex)];
    return;
  }
  // Outside run mode the editor is attached but not shown, and UnloadHide then leaves a plain item
  // uncommitted.
  editor.Shown = run_mode;
}

// True means the caller may move on, which includes having nothing to commit; only a refused
// number gives false.
bool UnloadHide(DiagramEditorState& editor, std::string_view typed,
                const EditorMetrics& metrics) {
  const std::int64_t now_ms = G().clock->TickCount();
  DiagramTextRec* item = editor.ETextPtr;
  if (item == nullptr) return true;
  // Noted before any check, because RefuseInput reopens the editor from this pointer.
  editor.LastETextPtr = item;
  if ((!editor.Shown && !item->DropDown) ||
      item->TextType != DiagTextType::inputvar)
    return true;
  // A drop-down ignores `typed`: its text and value come from the chosen entry, the value being
  // the number the string table gives for that text.
  if (item->DropDown) {
    const TDropDown& d = *item->DropDown;
    if (d.ItemIndex >= 0 && d.ItemIndex < static_cast<std::int32_t>(d.Items.size())) {
      item->theText = d.Items[static_cast<std::size_t>(d.ItemIndex)];
      item->Value = static_cast<Real>(StoreStringValue(item->theText));
    }
    return true;
  }
  if (VariableRec* v = VariableAt(*G().MainBlock, item->VarNo)) {
    // The cut to the item's capacity comes before parsing, so the number checked is the one the
    // item could hold.
    const std::string text(typed.substr(0, kItemTextCapacity));
    if (v->isStringVar) {
      // String variables skip the number and bounds checks. The guess is set here because
      // TakeValue returns before its own assignment of it.
      const Real n = static_cast<Real>(StoreStringValue(text));
      item->theText = text;
      v->Guess = n;
      TakeValue(editor, *item, *v, n, now_ms, metrics);
    } else {
      Real x = 0.0L;
      // Both refusals return before TakeValue, so the item and the variable keep their former
      // values.
      if (!StrToExtended(text, x)) {
        RefuseInput(editor, now_ms, MessageWithArgs(kMsgIllegalDiagramInput, v->Name));
        return false;
      }
      if (!InBounds(*v, x)) {
        RefuseInput(editor, now_ms,
                    MessageWithArgs(kMsgDiagramInputOutOfBounds, v->Name,
                                    FormatValue(v->DisplayF, v->Lower),
                                    FormatValue(v->DisplayF, v->Upper)));
        InvalidateResults(StatusReason::DiagramEdited);
        return false;
      }
      TakeValue(editor, *item, *v, x, now_ms, metrics);
    }
  }
  // Both accepting branches clear HasError through TakeValue and both refusals have returned, so
  // this is reached with the flag set only when the item has no variable. The editor then stays
  // attached.
  if (editor.HasError) {
    PlaySoundNo(G().FormatInfo.Sounds[0]);
    return true;
  }
  editor.LastETextPtr = editor.ETextPtr;
  editor.ETextPtr = nullptr;
  editor.Shown = false;
  MarkChanged(StatusReason::DiagramEdited);
  InvalidateResults(StatusReason::DiagramEdited);
  return true;
}

void UpdateInputs() {
  Globals& g = G();
  // Without a main block there are no variables to read from, and the results are left as they
  // are.
  if (g.MainBlock == nullptr) return;
  for (auto& t : DiagramFormState().TextList) {
    if (t->TextType != DiagTextType::inputvar &&
        t->TextType != DiagTextType::outputvar)
      continue;
    VariableRec* v = VariableAt(*g.MainBlock, t->VarNo);
    if (v == nullptr) continue;
    if (v->isStringVar) {
      t->Value = v->Value;
    } else {
      // The guess is the source and is not altered, so several items showing the same variable all
      // get the same number.
      t->Value = v->Guess;
      v->Value = v->Guess;
    }
    if (t->TextType != DiagTextType::inputvar) continue;
    if (!t->DropDown) {
      if (!v->isStringVar)
        t->theText = FormatValueNoSeparator(v->DisplayF, t->Value);
      else
        t->theText = StringTableText(RoundToInt32(v->Value).value_or(0));
      continue;
    }
    t->theText = StringTableText(RoundToInt32(v->Value).value_or(0));
    TDropDown& d = *t->DropDown;
    // An entry that is not in the list leaves ItemIndex unchanged; a match on the third entry
    // gives 2.
    const auto at = std::find(d.Items.begin(), d.Items.end(), t->theText);
    if (at != d.Items.end())
      d.ItemIndex = static_cast<std::int32_t>(at - d.Items.begin());
  }
  InvalidateResults(StatusReason::DiagramEdited);
}

DiagramFocus RespondtoTabKey(std::int32_t window_no, DiagramEditorState& editor,
                             const DiagramFocus& from,
                             const std::function<bool()>& commit) {
  if (!InRunMode(DiagramWindowOf(window_no))) return from;
  DiagramFormRec& form = DiagramFormState();
  bool passed = false;
  bool from_button = false;
  // From a button the walk first tries the later buttons of the list. When none takes the focus,
  // `passed` starts out true and the loop below stops at the first shown input.
  if (from.kind == DiagramFocus::Kind::Button) {
    auto it = std::find_if(form.ButtonList.begin(), form.ButtonList.end(),
                           [&](const auto& b) { return b.get() == from.button; });
    if (it != form.ButtonList.end()) {
      for (++it; it != form.ButtonList.end(); ++it)
        if (Takes(**it, window_no))
          return {DiagramFocus::Kind::Button, nullptr, it->get()};
    }
    passed = from_button = true;
  }
  std::size_t restart = 0;
  auto& items = form.TextList;
  // One pass does two jobs: it looks for the item that has the focus, then returns the next input
  // that counts. With A focused, B hidden and C shown, A is committed, B is skipped and C gets the
  // focus.
  for (std::size_t i = 0; i < items.size(); ++i) {
    DiagramTextRec& t = *items[i];
    if (!Counts(t, window_no, /*visible=*/true)) continue;
    const bool control = t.DropDown.has_value() || t.Slider.has_value();
    if (passed) return FocusOn(editor, t);
    // Drop-downs and sliders are recognised by `from`, plain items by the editor's selection. With
    // no focus at all, the first control met is taken as the starting point.
    if (control ? (from.item == &t || from.kind == DiagramFocus::Kind::None)
                : &t == editor.SelectedText) {
      passed = true;
      restart = i + 1;
      if (!control) {
        // The commit has to run before FocusOn, which moves SelectedText and may attach the editor
        // to another item.
        passed = commit ? commit() : true;
        if (!passed) return from;
      }
    }
  }
  if (!passed) return from;
  for (std::size_t i = restart; i < items.size(); ++i) {
    DiagramTextRec& t = *items[i];
    if (!Counts(t, window_no, /*visible=*/false)) continue;
    if (!from_button && &t == editor.SelectedText) continue;
    editor.SelectedText = &t;
    if (t.DropDown) return {DiagramFocus::Kind::DropDown, &t, nullptr};
    LoadShow(editor, /*run_mode=*/true);
    return {DiagramFocus::Kind::Editor, &t, nullptr};
  }
  for (const auto& b : form.ButtonList)
    if (Takes(*b, window_no)) return {DiagramFocus::Kind::Button, nullptr, b.get()};
  // Nothing else can take the focus, so it stays, although the commit may already have run.
  return from;
}

}  // namespace kyv

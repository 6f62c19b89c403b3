// DiagramRunInputs.h - the Diagram window as a form in run mode, without
// widgets: the in-place editor's state, the commit of a typed value into
// its item and variable, and the Tab walk over inputs and buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "diagram/DiagramRecs.h"

namespace kyv {

// The editor of diagram window `window_no` (0 the main one); never stored.
DiagramEditorState& DiagramEditorOf(std::int32_t window_no);

// Opens the editor on SelectedText: a drop-down item takes its chosen entry
// as its text and keeps no editor; any other is edited in run mode only.
void LoadShow(DiagramEditorState& editor, bool run_mode);

// Sizes the view measures a text with: the width of a text in the main
// window's font and the height of a line.
struct EditorMetrics {
  std::function<std::int32_t(std::string_view)> width;
  std::int32_t line_height = 0;
};

// Commits the editor's `typed` text into its item and the item's variable;
// false when the value was refused (437 or 438, shown at
// most once a second), the editor then staying on the item. An accepted
// value closes the editor, resizes the item, and leaves the document
// changed and the solution stale.
[[nodiscard]] bool UnloadHide(DiagramEditorState& editor, std::string_view typed,
                              const EditorMetrics& metrics);

// Every input and output item of every window takes its variable's value
// again: a number from the variable's guess, which becomes its value too,
// a string variable's text from the string table; an input shows it in
// the variable's display format, a drop-down moves to its entry. The view
// commits its editor first. The solution is stale afterwards.
void UpdateInputs();

// What has the focus in a diagram window.
struct DiagramFocus {
  enum class Kind : std::uint8_t { None, Editor, DropDown, Slider, Button };
  Kind kind = Kind::None;
  DiagramTextRec* item = nullptr;   // Editor, DropDown, Slider
  TPlotButton* button = nullptr;    // Button
  bool operator==(const DiagramFocus&) const = default;
};

// Tab in run mode in window `window_no`: the focus `from` moves to the next
// shown input, then the buttons, then the first input again. `commit`
// commits the editor; a refusal stops the walk where it is. Returns the new
// focus (`from` when nothing moves).
DiagramFocus RespondtoTabKey(std::int32_t window_no, DiagramEditorState& editor,
                             const DiagramFocus& from,
                             const std::function<bool()>& commit);

}  // namespace kyv

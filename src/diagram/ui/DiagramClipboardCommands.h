// DiagramClipboardCommands.h - the Diagram window's Edit commands on the
// services' clipboard: Copy, Cut and Delete of the selected items with
// their pictures, Paste of the diagram's own blocks, of text, pictures and
// rich text from other programs, and Undo.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagram/DiagramUndo.h"
#include "reports/ReportDocument.h"

namespace kyv {

struct DiagramObjectRec;

enum class DiagramEdit : std::uint8_t { Copy, Cut, Delete, Paste, Undo };

// What only the window's controls and dialogs can do.
struct DiagramEditView {
  bool ctrl = false;  // Ctrl held
  // Set while the run-mode input editor has the focus: pasted text goes
  // into it.
  std::function<void(const std::string& text)> PasteIntoInput;
  // The control of rich-text object `o`: Copy and Cut take its selected
  // characters, or its whole text when none is selected (true then);
  // Paste puts the clipboard's text in at its caret.
  std::function<bool(DiagramObjectRec& o, DiagramEdit command)> RichText;
  // Paste Special over the clipboard's `mimes`: the one chosen, or
  // nothing on Cancel.
  std::function<std::optional<std::string>(const std::vector<std::string>& mimes)>
      ChooseFormat;
  // Whether `doc` laid out `width` pixels wide needs more than `height`.
  std::function<bool(const ReportDocument& doc, std::int32_t width, std::int32_t height)>
      RichTextScrolls;
};

// Runs `command` in window `window_no`; `client` is its client size, which
// Undo may change. False when the command found nothing to do.
bool DiagramEditCommand(DiagramEdit command, std::int32_t window_no,
                        DiagramClientSize& client,
                        const DiagramEditView& view = {});

}  // namespace kyv

// DiagramClipboardView.h - what the Diagram window's Edit commands ask of
// its widgets: the run-mode input editor, the rich-text controls, the
// Paste Special dialog and a rich text's laid-out height.
#pragma once

#include "diagram/ui/DiagramClipboardCommands.h"

class QLineEdit;
class QWidget;

namespace kyv {

class RichTextControls;

// The view over `window`'s `input` editor (when it has the focus) and its
// rich-text controls `rich`.
DiagramEditView DiagramEditViewOf(QWidget* window, QLineEdit* input,
                                  RichTextControls* rich);

class TmyRichEdit;

// The control's selected characters (all of them when none is selected)
// on the services' clipboard as rich and plain text, a Cut removing the
// selected ones; true when it took the whole text.
bool CopyRichTextSelection(TmyRichEdit& e, bool cut);

// Whether the control of rich-text object `o` has characters selected.
bool RichTextHasSelection(RichTextControls* rich, const DiagramObjectRec& o);

}  // namespace kyv

// TDiagramFormKeys.cpp - the Diagram window's double click and keys over
// the model of diagram/DiagramKeys, Find and Next over diagram/DiagramFind,
// and the figure palette's paste.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>

#include <utility>

#include "app/IdleUpdates.h"
#include "app/ui/MainWindow.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/LibraryFolders.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramClip.h"
#include "diagram/DiagramFind.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/DiagramKeys.h"
#include "diagram/DiagramPalette.h"
#include "diagram/DiagramWindow.h"
#include "diagram/DiagramZoom.h"
#include "diagram/ui/TDiagPaletteDlg.h"
#include "diagram/ui/TDiagZoomDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "diagram/ui/TmyRichEdit.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace {

// A key without a case here becomes Other, and HookKey gives up on Other before it touches the
// model, so a new key needs a case here first.
DiagramKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_Left: return DiagramKey::Left;
    case Qt::Key_Up: return DiagramKey::Up;
    case Qt::Key_Right: return DiagramKey::Right;
    case Qt::Key_Down: return DiagramKey::Down;
    case Qt::Key_Delete: return DiagramKey::Delete;
    case Qt::Key_Alt: return DiagramKey::Alt;
    default: return DiagramKey::Other;
  }
}

// Looks at the focus of the whole application, so a rich text in another window counts too; with
// no focus widget the cast yields null and the answer is false.
bool RichTextFocused() {
  return dynamic_cast<TmyRichEdit*>(QApplication::focusWidget()) != nullptr;
}

}  // namespace

// Entries are guarded pointers, so a child already destroyed reads as null and is skipped. The
// result is never null: this window is also the answer when no child is active, so getting it back
// does not prove that it is in front.
TDiagramForm* TDiagramForm::ActiveDiagramWindow() {
  for (auto& [n, child] : children_)
    if (child && area_ && child->SubWindow() == area_->activeSubWindow())
      return child;
  return this;
}

// The key goes to the active child first, which then works on its own selection and key state.
// False means the key was not used here.
bool TDiagramForm::HookKey(QKeyEvent& event) {
  TDiagramForm* shown = ActiveDiagramWindow();
  if (shown != this) return shown->HookKey(event);
  const DiagramKey key = KeyOf(event.key());
  if (key == DiagramKey::Other) return false;
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  DiagramKeyPress k;
  k.key = key;
  k.ctrl = (event.modifiers() & Qt::ControlModifier) != 0;
  k.shift = (event.modifiers() & Qt::ShiftModifier) != 0;
  k.run_mode = InRunMode(w);
  k.rich_text_focus = RichTextFocused();
  k.now_ms = G().clock->TickCount();
  auto* window = area_ ? dynamic_cast<MainWindow*>(area_->window()) : nullptr;
  // The step depends on the time since the last key release, which the main window keeps; outside
  // a MainWindow that time counts as 0.
  k.step = DiagramNudgeStep(k.now_ms, window != nullptr ? window->DiagramKeyUpTime : 0);
  const QPoint at = Canvas()->viewport()->mapFromGlobal(QCursor::pos());
  // Adding the scroll turns viewport pixels into document pixels: x 40 with a scroll of 100 is
  // 140.
  k.cursor = {at.x() + w.Scroll.X, at.y() + w.Scroll.Y};
  // The run-mode editor keeps its arrows while nothing is selected.
  if (k.run_mode && edit_->hasFocus() && key != DiagramKey::Delete &&
      !AnyDiagramSelection(window_no_))
    return false;
  const DiagramKeyOutcome out = DiagramKeyDown(mouse_.Selection(), keys_, k);
  // The key model only reports that a delete is due; the removal itself runs through the edit
  // command.
  if (out.delete_selection) DoEditCommand(EditCommand::Delete);
  if (out.repaint) {
    mouse_.InvalidateHits();
    SyncRichTexts();
    InvalidateAllWindows();
  }
  // In run mode a key that was handled but changed nothing is reported as unused; in development
  // mode the same key counts as used.
  return out.handled && (out.repaint || !k.run_mode);
}

// Buttons are tried first, then controls, then the model's own hit test. Ctrl with Shift skips the
// first two, so a hot area lying under a button can still be reached. Cases that break share the
// refresh at the end; those that return do without it.
void TDiagramForm::DoubleClickAt(QPoint pos, bool ctrl_shift) {
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  if (InRunMode(w)) return;
  const Point32 p{pos.x() + w.Scroll.X, pos.y() + w.Scroll.Y};
  if (!ctrl_shift) {
    if (TPlotButton* b = ButtonForEditAt(p)) {
      EditButton(*b);
      return;
    }
  }
  if (!ctrl_shift && DoubleClickControl(p)) return;
  DiagramSelection& sel = mouse_.Selection();
  // The kyv:: prefix is needed because this method hides the free function of the same name.
  const DoubleClickTarget t = kyv::DoubleClickAt(sel, p, ctrl_shift, false);
  switch (t.opens) {
    case DoubleClickOpens::Nothing:
      InvalidateAllWindows();
      return;
    case DoubleClickOpens::PlotPicture:
      EditPlotPicture(*t.object);
      return;
    case DoubleClickOpens::WindowSize:
      ResizeWindow();
      return;
    case DoubleClickOpens::GroupDialog:
      (void)OpenObjectDialog(*t.group);
      break;
    case DoubleClickOpens::TextDialog:
      // The dialog opens on the selected texts: that item alone.
      for (auto& item : DiagramFormState().TextList)
        if (item->WindowNo == window_no_) item->Selected = item.get() == t.text;
      // Kept in step with the flags set above: with A and B selected, a double click on B leaves B
      // alone flagged and first. Texts of other windows keep their flags.
      sel.FirstSelectedText = t.text;
      if (EditText) EditText(*this);
      break;
    case DoubleClickOpens::SelectedTexts:
      if (EditText) EditText(*this);
      break;
    case DoubleClickOpens::LineDialog:
    case DoubleClickOpens::ShapeDialog:
    case DoubleClickOpens::PolyLineDialog:
      (void)OpenObjectDialog(*t.object);
      // Unlike a group, which stays selected after its dialog, a line, shape or polyline is
      // deselected whatever the dialog returned.
      UnselectAll(mouse_.Selection());
      break;
    case DoubleClickOpens::HotAreaDialog:
      OpenHotAreaDialog(t.hot_area);
      return;
    case DoubleClickOpens::ChildMenu: {
      QMenu menu(this);
      menu.setObjectName(QStringLiteral("aPopup3"));
      QAction* properties = menu.addAction(QStringLiteral("Properties"));
      properties->setObjectName(QStringLiteral("Properties2"));
      QAction* resize = menu.addAction(QStringLiteral("Resize window"));
      resize->setObjectName(QStringLiteral("Resizewindow1"));
      // The menu needs a screen position, so the unscrolled client point is mapped here, not p.
      // Dismissing the menu gives null, which matches neither action.
      QAction* chosen = menu.exec(Canvas()->viewport()->mapToGlobal(pos));
      if (chosen == properties) Properties2Click();
      if (chosen == resize) ResizeWindow();
      return;
    }
  }
  mouse_.InvalidateHits();
  UpdateToolbarButtons();
  InvalidateAllWindows();
}

// A child passes the search to its main window and reports false if that is gone. In the main
// window the result is true even when no name was given or the name is unknown, since the command
// was still dealt with.
bool TDiagramForm::FindVariable(std::optional<std::string> given) {
  if (window_no_ != 0) return owner_ ? owner_->FindVariable(std::move(given)) : false;
  const std::optional<std::string> name = AskFindName(
      given ? std::optional<std::string_view>(*given) : std::nullopt);
  if (!name) return true;
  const FindShown shown = FindDiagramVariable(*name);
  if (shown.outcome == FindOutcome::UnknownName) {
    TDiagramForm* front = ActiveDiagramWindow();
    // The message goes to the status bar of the active diagram window, which may be a child's.
    front->status_bar_->showMessage(
        ToQString(MessageWithArgs(kMsgDiagramFindUnknown, *name)));
    return true;
  }
  if (shown.outcome == FindOutcome::Shown) ShowFoundWindow(shown.window_no);
  return true;
}

bool TDiagramForm::FindNextInWindow() {
  if (window_no_ != 0) return owner_ ? owner_->FindNextInWindow() : false;
  const FindShown shown = FindNextDiagramItem();
  if (shown.outcome == FindOutcome::Shown) ShowFoundWindow(shown.window_no);
  // Runs even when nothing more was found, a case in which ShowFoundWindow has not repainted.
  InvalidateAllWindows();
  return true;
}

// Both callers reach this only in the main window, so number 0 means this window. If the hot area
// no longer exists, ChildWindow gives null and only the repaint remains.
void TDiagramForm::ShowFoundWindow(std::int32_t window_no) {
  mouse_.InvalidateHits();
  if (window_no == 0) {
    Show();
    BringToFront();
  } else if (THotAreaForm* child = ChildWindow(window_no)) {
    child->Show();
    child->BringToFront();
    if (!DiagramWindowOf(window_no).ToolBar.Visible) {
      // The change of mode clears the selection.
      child->ToggleToolBar();
      (void)ReselectFoundItem();
    }
    // Each window has its own mouse model, so dropping the main window's hits above does not cover
    // the child's.
    child->mouse_.InvalidateHits();
  }
  InvalidateAllWindows();
}

void TDiagramForm::ResizeWindow() {
  TDiagZoomDlg dialog(this);
  QPointer<TDiagramForm> guard(this);
  if (dialog.exec() != QDialog::Accepted || !guard) return;
  const QSize client = Canvas()->viewport()->size();
  ZoomRequest r;
  r.window_no = window_no_;
  // The dialog gives a percentage: 150 becomes a factor of 1.5.
  r.factor = static_cast<Real>(dialog.ScaleFactor()) / 100.0L;
  r.client_width = client.width();
  r.client_height = client.height();
  // Ctrl is read after the dialog has closed, so it must be held at the moment of accepting.
  r.ctrl = (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  (void)ZoomWindow(r);
  // The old offset belongs to the old scale, so both the model's offset and the scroll bars return
  // to the top left corner.
  DiagramWindowOf(window_no_).DiagramOffset = {0, 0};
  Canvas()->horizontalScrollBar()->setValue(0);
  Canvas()->verticalScrollBar()->setValue(0);
  mouse_.InvalidateHits();
  InvalidateAllWindows();
}

void TDiagramForm::PaletteButtonClick() {
  const std::vector<std::filesystem::path> roots =
      PaletteRoots ? PaletteRoots() : UserLibraryFolders();
  TDiagPaletteDlg dialog(this, roots);
  QPointer<TDiagramForm> guard(this);
  const int result = dialog.exec();
  if (!guard || result != QDialog::Accepted) return;
  TDiagPaletteDlg::Chosen c = dialog.ChosenPicture();
  // Clearing first leaves the pasted picture as the only selection; if the paste yields null,
  // nothing is selected.
  UnselectAll(mouse_.Selection());
  const QSize client = Canvas()->viewport()->size();
  const bool keep_size =
      (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  if (DiagramObjectRec* o = PastePalettePicture(
          window_no_, {client.width(), client.height()}, std::move(c.bytes), c.width, c.height,
          keep_size))
    mouse_.Selection().SelectedObjectPtr = o;
  mouse_.InvalidateHits();
  UpdateToolbarButtons();
  InvalidateAllWindows();
}

}  // namespace kyv

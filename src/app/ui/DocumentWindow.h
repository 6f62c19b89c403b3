// DocumentWindow.h - the base of every document window: a widget shown in its
// own sub-window of the main window's MDI area. It keeps the window's own
// notion of being shown, keeps a shown window's corner inside the main
// window, and, with more than one screen, offers in the sub-window's system
// menu to float the window out of the main window (stay on top) or dock it.
// Its virtual operations are how the main window's menus, tool bar and
// message hook reach every kind of document window.
#pragma once

#include "app/CommandSnapshot.h"
#include "app/EditSearchMenus.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QAction;
class QKeyEvent;
class QTabWidget;

namespace kyv {

class ReplaceTarget;

class DocumentWindow : public QWidget {
 public:
  // Creates the window in its own sub-window of `area`, hidden. `Tag` is
  // the window kind (1 Equations, 2 Solution ... 99 Macro).
  DocumentWindow(QMdiArea* area, int tag, const QString& caption);
  ~DocumentWindow() override;

  // Shows the window (restoring a minimised one) and clamps its corner to
  // the main window's client area.
  void Show();
  // Hides the window's sub-window.
  void Hide();
  // Cuts a docked window's size so that it ends inside the work area.
  void KeepInsideWorkArea();

  int Tag() const { return tag_; }
  bool IsVisible = false;  // shown in the program's sense
  // The window has its place: given by a document, by the main window's
  // layout, or by the first Show, which places a window without one at
  // the next cascade step, wholly inside the work area.
  bool Placed = false;

  // The tabs that the show list selects by name, when the window has any.
  QTabWidget* Tabs = nullptr;

  // The sub-window that holds the window while it is docked.
  QMdiSubWindow* SubWindow() const { return sub_; }
  bool IsFloating() const { return floating_; }
  void Float();
  void Dock();
  // The float and dock action; hidden with one screen and in distributable
  // programs.
  QAction* FloatAction() const { return float_action_; }
  // Called before a window floats out so that at most one floats; the
  // main window docks every other window.
  std::function<void()> BeforeFloat;

  void SetCaption(const QString& caption);
  // Activates the sub-window and raises it (or the floating window).
  void BringToFront();

  // What the menus and tool bar read of the window: its tabs and tables
  // always, its selection, undo and clipboard facts when it is `front`.
  virtual void FillSnapshot(CommandSnapshot& s, bool front) const;
  // The Edit commands on the window's own content.
  virtual void DoEditCommand(EditCommand command);
  // The text Find, Replace and Next search; null when none.
  virtual ReplaceTarget* SearchTarget();
  // Search > Find and Next done by the window itself; false when it has
  // no search of its own.
  virtual bool FindInWindow();
  virtual bool FindNextInWindow();
  // Goes to the bookmark of 1-based line `line`.
  virtual void GoToBookmark(std::int32_t line);
  // Gives the selection background `colour` (0x00BBGGRR; white removes).
  virtual void doHilite(std::int32_t colour);
  // Tab, Enter and arrow keys the message hook offers the window first;
  // true when it handled the key.
  virtual bool HookKey(QKeyEvent& event);
  // Selects tab `index` (0-based) before a Windows submenu shows it.
  virtual void SelectTab(int index);
  // Switches the window's own tool bar on or off.
  virtual void ToggleToolBar();

 protected:
  // Closing the sub-window hides the window; it keeps its slot.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateFloatAction();

  QPointer<QMdiArea> area_;
  QPointer<QMdiSubWindow> sub_;
  QAction* float_action_ = nullptr;
  int tag_ = 0;
  bool floating_ = false;
};

// Whether windows can float out: more than one screen and no
// distributable program.
bool CanFloatWindows();

}  // namespace kyv

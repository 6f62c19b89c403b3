// DocumentWindow.cpp - the document-window base.
#include "app/ui/DocumentWindow.h"

#include "app/WindowVisibility.h"
#include "app/ui/ProgramIcons.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace kyv {

// Tag of the Macro window, which floats and docks at its own height.
inline constexpr int kMacroWindowTag = 99;
// Corners [px] of a window that floats out and of one docked back.
inline constexpr QPoint kFloatCorner{80, 70};
inline constexpr QPoint kDockCorner{10, 10};

bool CanFloatWindows() {
  return QGuiApplication::screens().size() > 1 && !DistributableProgram();
}

DocumentWindow::DocumentWindow(QMdiArea* area, int tag, const QString& caption)
    : area_(area), tag_(tag) {
  setWindowTitle(caption);
  setWindowIcon(ProgramIcon());
  sub_ = area->addSubWindow(this);
  sub_->setWindowIcon(ProgramIcon());
  // QMdiArea creates its sub-windows with delete-on-close set; left so, a close would destroy the
  // frame and the widget it holds.
  sub_->setAttribute(Qt::WA_DeleteOnClose, false);
  // Closing a document window hides it; it stays in its slot.
  sub_->installEventFilter(this);
  float_action_ = new QAction(QStringLiteral("Float"), this);
  connect(float_action_, &QAction::triggered, this, [this] {
    if (floating_) {
      Dock();
    } else {
      Float();
    }
  });
  if (QMenu* menu = sub_->systemMenu()) {
    menu->addSeparator();
    menu->addAction(float_action_);
  }
  // The same action also sits on the widget's own right-click menu, so Dock can be reached while
  // the window floats and its sub-window, system menu included, is hidden.
  addAction(float_action_);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  UpdateFloatAction();
  sub_->hide();
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::FillSnapshot(CommandSnapshot&, bool) const {}
void DocumentWindow::DoEditCommand(EditCommand) {}
ReplaceTarget* DocumentWindow::SearchTarget() { return nullptr; }
void DocumentWindow::GoToBookmark(std::int32_t) {}
void DocumentWindow::doHilite(std::int32_t) {}
bool DocumentWindow::HookKey(QKeyEvent&) { return false; }
bool DocumentWindow::FindInWindow() { return false; }
bool DocumentWindow::FindNextInWindow() { return false; }
void DocumentWindow::SelectTab(int) {}
void DocumentWindow::ToggleToolBar() {}

void DocumentWindow::UpdateFloatAction() {
  float_action_->setText(floating_ ? QStringLiteral("Dock")
                                   : QStringLiteral("Float"));
  float_action_->setVisible(CanFloatWindows());
}

void DocumentWindow::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  if (sub_ != nullptr) sub_->setWindowTitle(caption);
}

// A docked window shown for the first time: the cascade step after the
// windows shown, its size cut to the work area (a plot's window would
// else open with its lower half below the screen's edge).
static void PlaceNewWindow(QMdiArea& area, QMdiSubWindow& sub) {
  int shown = 0;
  for (const QMdiSubWindow* other : area.subWindowList())
    if (other != &sub && other->isVisible()) ++shown;
  // An explicit earlier resize sets WA_Resized and wins; otherwise the size hint stands in, as no
  // size has been given yet.
  const QSize wanted =
      sub.testAttribute(Qt::WA_Resized) ? sub.size() : sub.sizeHint();
  const QSize client = area.viewport()->size();
  const int step = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const WindowBox box =
      NewWindowPlace({0, 0, wanted.width(), wanted.height()}, shown,
                     client.width(), client.height(), step);
  sub.setGeometry(box.Left, box.Top, box.Width, box.Height);
}

// Works on the frame that is on screen: the widget itself when floating, else the sub-window.
// Placement runs only while Placed is false and before the frame shows, so a place given earlier
// is kept. The corner is clamped first and the size cut after it, because the cut depends on where
// the corner ended up.
void DocumentWindow::Show() {
  QWidget* frame = floating_ ? static_cast<QWidget*>(this) : sub_.data();
  if (!Placed && !floating_ && area_ != nullptr && sub_ != nullptr) {
    Placed = true;
    PlaceNewWindow(*area_, *sub_);
  }
  if (frame->isMinimized()) {
    frame->showNormal();
  } else if (!IsVisible || !frame->isVisible()) {
    frame->show();
  }
  IsVisible = true;
  if (!floating_ && area_ != nullptr) {
    const QSize client = area_->viewport()->size();
    const WindowCorner corner = ClampShownCorner(
        {frame->x(), frame->y()}, client.width(), client.height());
    frame->move(corner.Left, corner.Top);
    KeepInsideWorkArea();
  }
  update();
}

// A negative corner moves to 0 and the size is cut to the room left beyond the corner, but never
// below 1 px. In an area 800 px wide, a window at x 700 and 300 wide becomes 100 wide; one at x
// -20 moves to 0 and keeps its 300.
void DocumentWindow::KeepInsideWorkArea() {
  if (floating_ || area_ == nullptr || sub_ == nullptr || sub_->isMaximized())
    return;
  const QSize client = area_->viewport()->size();
  const QRect g = sub_->geometry();
  const int left = std::max(0, g.x());
  const int top = std::max(0, g.y());
  sub_->setGeometry(left, top,
                    std::max(1, std::min(g.width(), client.width() - left)),
                    std::max(1, std::min(g.height(), client.height() - top)));
}

void DocumentWindow::Hide() {
  if (floating_) {
    hide();
  } else if (sub_ != nullptr) {
    sub_->hide();
  }
  IsVisible = false;
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sub_ && event->type() == QEvent::Close) {
    // Hide rather than Qt's own close keeps IsVisible in step with the screen, and returning true
    // stops the sub-window from handling the event itself.
    event->ignore();
    Hide();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void DocumentWindow::BringToFront() {
  if (floating_) {
    raise();
    activateWindow();
    return;
  }
  if (area_ != nullptr && sub_ != nullptr) area_->setActiveSubWindow(sub_);
  if (sub_ != nullptr) sub_->raise();
}

// BeforeFloat runs before anything changes here, and the height is read while the frame still
// holds the widget. Changing the parent hides a widget, hence the show() at the end. floating_
// must be set before UpdateFloatAction so that the action's text turns to Dock.
void DocumentWindow::Float() {
  if (floating_ || !CanFloatWindows()) return;
  if (BeforeFloat) BeforeFloat();
  const int height = sub_->height();
  sub_->setWidget(nullptr);
  sub_->hide();
  setParent(area_->window(), Qt::Tool | Qt::WindowStaysOnTopHint);
  floating_ = true;
  resize(sub_->width(), height);
  const QPoint origin = area_->window()->mapToGlobal(QPoint(0, 0));
  // With the main window's client corner at (100, 50) on the screen, a window lands at (180, 120);
  // the Macro window adds its own y instead of the 70.
  move(origin + QPoint(kFloatCorner.x(),
                       tag_ == kMacroWindowTag ? y() : kFloatCorner.y()));
  UpdateFloatAction();
  show();
  IsVisible = true;
}

void DocumentWindow::Dock() {
  if (!floating_) return;
  const int height = this->height();
  hide();
  setParent(nullptr);
  sub_->setWidget(this);
  floating_ = false;
  sub_->move(kDockCorner);
  // Only the height comes back from the floating window; the width is the one the sub-window has
  // itself.
  sub_->resize(sub_->width(), height);
  UpdateFloatAction();
  // The widget shows with its sub-window; that one only when shown.
  show();
  if (IsVisible) sub_->show();
}

}  // namespace kyv

// TPrintProgressDlg.cpp - the printing-in-progress box with Abort.
#include "core/ui/TPrintProgressDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyv {

// Shows a modeless box during printing and notes the wish to stop. The Abort button and any key
// typed in the box only set abort_pressed_; the print job has to poll Aborted, which handles
// pending events, then returns the flag and clears it. busy_cursor_ pairs the wait cursor set on
// showing with a single restore, on hiding or in the destructor.
TPrintProgressDlg::TPrintProgressDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Printing in progress..."));
  setModal(false);
  panel_ = new QLabel(QStringLiteral("Printing in progress..."), this);
  panel_->setAlignment(Qt::AlignCenter);
  abort_ = new QPushButton(QStringLiteral("Abort"), this);
  connect(abort_, &QPushButton::clicked, this, [this] {
    QApplication::beep();
    abort_pressed_ = true;
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel_);
  layout->addWidget(abort_, 0, Qt::AlignHCenter);
  installEventFilter(this);
  abort_->installEventFilter(this);
}

TPrintProgressDlg::~TPrintProgressDlg() {
  // A box destroyed while still showing no longer gets its own hideEvent, so the cursor is given
  // back here.
  if (busy_cursor_) QApplication::restoreOverrideCursor();
}

bool TPrintProgressDlg::eventFilter(QObject* watched, QEvent* event) {
  // Any key typed in the box stops the printing; a dialog's own keys
  // (Escape closing it) must not take it away.
  if (event->type() == QEvent::KeyPress) {
    abort_pressed_ = true;
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TPrintProgressDlg::Aborted() {
  // Clicks and keys arrive only through this call while the job keeps the program busy, so it must
  // come before the flag is read.
  QCoreApplication::processEvents();
  const bool pressed = abort_pressed_;
  abort_pressed_ = false;
  return pressed;
}

void TPrintProgressDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!busy_cursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
  busy_cursor_ = true;
  // Paints the text at once, without waiting for the job to let events through.
  panel_->repaint();
}

void TPrintProgressDlg::hideEvent(QHideEvent* event) {
  if (busy_cursor_) QApplication::restoreOverrideCursor();
  busy_cursor_ = false;
  QDialog::hideEvent(event);
}

}  // namespace kyv

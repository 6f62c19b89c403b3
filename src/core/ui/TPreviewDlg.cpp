// TPreviewDlg.cpp - the print preview window over its model.
#include "core/ui/TPreviewDlg.h"

#include "core/model/Globals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kyv {

// Shows the print job's page bitmap and holds the job inside WaitEvent, in a nested event loop,
// until the user decides. The Next, Back and Cancel buttons, Enter and Escape, and closing the
// window go through Act, which tells Model and quits the loop once Model no longer waits. loop_
// and g_waiting are set just around that loop, so Waiting tells other windows whether a preview is
// pending. Zooming resizes the shown image and passes the new scale to the job.
static constexpr Real kZoomScale = 2.0L;
static constexpr int kArrowScroll = 8;   // [px]
static constexpr int kPageOverlap = 24;  // [px] kept in view by a page key

// A QPointer, so it turns null by itself if the preview is destroyed while it waits.
static QPointer<TPreviewDlg> g_waiting;

TPreviewDlg* TPreviewDlg::Waiting() { return g_waiting.data(); }

// The bitmap is kept by reference and read again at each Draw, so it must outlive the dialog.
TPreviewDlg::TPreviewDlg(PrintJobLink& job, const QImage& page,
                         QWidget* parent)
    : TDlgForm(parent, PreviewModel::kHelpContext), Model(job), page_(page) {
  setWindowTitle(QStringLiteral("Print Preview"));
  next_ = new QPushButton(QStringLiteral("Next"), this);
  back_ = new QPushButton(QStringLiteral("Back"), this);
  zoom_ = new QPushButton(QStringLiteral(" Zoom In"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  // Push buttons in a dialog are auto-default and would take Enter themselves; with that off,
  // Enter reaches keyPressEvent, where the model decides what it does.
  for (QPushButton* b : {next_, back_, zoom_, cancel_}) b->setAutoDefault(false);
  back_->setEnabled(false);
  connect(next_, &QPushButton::clicked, this,
          [this] { Act(PreviewAction::Next); });
  connect(back_, &QPushButton::clicked, this,
          [this] { Act(PreviewAction::Back); });
  connect(cancel_, &QPushButton::clicked, this,
          [this] { Act(PreviewAction::Cancel); });
  connect(zoom_, &QPushButton::clicked, this, [this] { ZoomBtnClick(); });
  image_ = new QLabel(this);
  // The label stretches the pixmap to its own size, so Draw zooms just by resizing the label.
  image_->setScaledContents(true);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(image_);
  scroll_->setAlignment(Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(next_);
  buttons->addWidget(back_);
  buttons->addStretch();
  buttons->addWidget(zoom_);
  buttons->addStretch();
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(scroll_, 1);
}

void TPreviewDlg::showEvent(QShowEvent* event) {
  TDlgForm::showEvent(event);
  G().DialogOpen = true;
}

void TPreviewDlg::hideEvent(QHideEvent* event) {
  G().DialogOpen = false;
  TDlgForm::hideEvent(event);
}

void TPreviewDlg::WaitEvent() {
  back_->setEnabled(Model.BackEnabled());
  // When the model declines to wait, nothing has been shown or set yet, so there is nothing to
  // undo and EndWait is not called.
  if (!Model.BeginWait()) return;
  // A landscape page has no room to zoom.
  zoom_->setVisible(page_.width() < page_.height());
  // Laid over an override cursor already in force, such as the wait cursor of the progress box,
  // and taken off again after the loop.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  // The print job waits on this page: nothing else may act meanwhile, and
  // whoever closes the modal window in front closes this one.
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  setFocus();
  Draw();
  QEventLoop loop;
  loop_ = &loop;
  g_waiting = this;
  // An action handled while the window was coming up finds loop_ still null and quits nothing.
  // Asking the model again keeps the loop from starting with nobody left to end it.
  if (Model.Waiting()) loop.exec();
  g_waiting = nullptr;
  loop_ = nullptr;
  QApplication::restoreOverrideCursor();
  Model.EndWait();
}

void TPreviewDlg::Act(PreviewAction action) {
  // The next page is to appear from its top left corner, not from where this one was scrolled to.
  if (action == PreviewAction::Next && Model.Zoom) ScrollToTopLeft();
  Model.Act(action);
  if (action == PreviewAction::Back) Draw();
  if (action == PreviewAction::Cancel) done(QDialog::Accepted);
  // The loop ends only when the model has ended the wait; an action that leaves it waiting keeps
  // the page up.
  if (!Model.Waiting() && loop_ != nullptr) loop_->quit();
}

void TPreviewDlg::Draw() {
  if (page_.isNull()) return;
  const QSize area = scroll_->viewport()->size();
  QSize size = page_.size().scaled(area, Qt::KeepAspectRatio);
  // Unzoomed, the whole page fits the view: 600 x 800 in a view of 900 x 400 becomes 300 x 400.
  // Zoomed, the height limit is so large (900 * 800) that the width decides, giving 900 x 1200 to
  // scroll through.
  if (Model.Zoom) {
    size = page_.size().scaled(area.width(), area.width() * page_.height(),
                               Qt::KeepAspectRatio);
  }
  image_->resize(size);
  image_->setPixmap(QPixmap::fromImage(page_));
}

void TPreviewDlg::ZoomBtnClick() {
  Model.Zoom = !Model.Zoom;
  PrintJobLink& job = Model.Job();
  if (Model.Zoom) {
    // A zoomed page is exactly as wide as the view was when drawn, so it needs no horizontal bar.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    job.PreviewScale = kZoomScale;
    zoom_->setText(QStringLiteral("Zoom Out"));
  } else {
    job.PreviewScale = 1.0L;
    ScrollToTopLeft();
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    zoom_->setText(QStringLiteral(" Zoom In"));
  }
  Draw();
  // The true scale is known only after Draw has sized the label: a page 800 high shown 1200 high
  // gives 1.5, which replaces kZoomScale. The job redraws after that, with the final value.
  if (Model.Zoom && page_.height() > 0)
    job.PreviewScale = static_cast<Real>(image_->height()) / page_.height();
  job.RedrawPage();
}

void TPreviewDlg::ScrollToTopLeft() {
  scroll_->horizontalScrollBar()->setValue(0);
  scroll_->verticalScrollBar()->setValue(0);
}

// Keys that scroll a zoomed page.
static bool ScrollZoomed(QScrollArea* scroll, int key) {
  QScrollBar* v = scroll->verticalScrollBar();
  QScrollBar* h = scroll->horizontalScrollBar();
  // A view 400 px high moves by 376. No limits are checked below, because a scroll bar clamps the
  // values it is given to its range.
  const int page = scroll->viewport()->height() - kPageOverlap;
  switch (key) {
    case Qt::Key_PageUp:
      v->setValue(v->value() - page);
      return true;
    case Qt::Key_PageDown:
      v->setValue(v->value() + page);
      return true;
    case Qt::Key_Home:
      v->setValue(0);
      h->setValue(0);
      return true;
    case Qt::Key_End:
      v->setValue(v->maximum());
      h->setValue(h->maximum());
      return true;
    case Qt::Key_Up:
      v->setValue(v->value() - kArrowScroll);
      return true;
    case Qt::Key_Down:
      v->setValue(v->value() + kArrowScroll);
      return true;
    case Qt::Key_Left:
      h->setValue(h->value() - kArrowScroll);
      return true;
    case Qt::Key_Right:
      h->setValue(h->value() + kArrowScroll);
      return true;
    default:
      return false;
  }
}

static PreviewKey PreviewKeyOf(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return PreviewKey::Enter;
  if (key == Qt::Key_Escape) return PreviewKey::Escape;
  return PreviewKey::Other;
}

bool TPreviewDlg::ForwardKey(int key) {
  // Whether Next is enabled goes into the choice, since it is switched off on the last page (see
  // LastPreviewPage in TPrintDlg::Run).
  const PreviewAction action =
      PreviewModel::KeyAction(PreviewKeyOf(key), next_->isEnabled());
  if (action == PreviewAction::None) return false;
  Act(action);
  return true;
}

void TPreviewDlg::keyPressEvent(QKeyEvent* event) {
  if (ForwardKey(event->key())) {
    event->accept();
    return;
  }
  // Scrolling comes after the model's own keys and only when zoomed; other keys go on to the base
  // class.
  if (Model.Zoom && ScrollZoomed(scroll_, event->key())) {
    event->accept();
    return;
  }
  TDlgForm::keyPressEvent(event);
}

// Closing the window is Cancel, so that the print job never waits on a
// preview that is gone.
void TPreviewDlg::closeEvent(QCloseEvent* event) {
  if (Model.Waiting()) Act(PreviewAction::Cancel);
  TDlgForm::closeEvent(event);
}

// A waiting preview has to release its loop, not just disappear. Act does both, as Cancel also
// closes the window through done, so the base class is needed only when nothing waits.
void TPreviewDlg::reject() {
  if (Model.Waiting()) {
    Act(PreviewAction::Cancel);
    return;
  }
  TDlgForm::reject();
}

}  // namespace kyv

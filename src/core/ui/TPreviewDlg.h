// TPreviewDlg.h - the page-by-page print preview. The print job draws a
// page into its bitmap and calls WaitEvent, which shows the page and runs
// the program's events until Next, Back or Cancel.
#pragma once

#include "core/dialogs/PreviewModel.h"
#include "core/ui/TDlgForm.h"

#include <QEventLoop>
#include <QPointer>

class QImage;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kyv {

class TPreviewDlg : public TDlgForm {
 public:
  // `page` is the print job's page bitmap.
  TPreviewDlg(PrintJobLink& job, const QImage& page, QWidget* parent = nullptr);

  PreviewModel Model;
  // Shows the page drawn and waits for the user (see PreviewModel).
  void WaitEvent();
  // Shows the page bitmap again.
  void Draw();
  void ZoomBtnClick();
  // The preview waiting for the user, if any: the main window hands it
  // Enter and Escape pressed elsewhere.
  static TPreviewDlg* Waiting();
  // Rejected (Escape, or by its owner) is Cancel as well.
  void reject() override;
  // Acts on Enter or Escape as if pressed in the preview; false for any
  // other key.
  bool ForwardKey(int key);

  QPushButton* NextBtn() const { return next_; }
  QPushButton* BackBtn() const { return back_; }
  QPushButton* CancelBtn() const { return cancel_; }
  QPushButton* ZoomBtn() const { return zoom_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Act(PreviewAction action);
  void ScrollToTopLeft();

  const QImage& page_;
  QPushButton* next_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* zoom_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* image_ = nullptr;
  QPointer<QEventLoop> loop_;
};

}  // namespace kyv

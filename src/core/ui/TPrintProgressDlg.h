// TPrintProgressDlg.h - the modeless "Printing in progress..." box; the
// print job polls Aborted() between pages.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kyv {

class TPrintProgressDlg : public QDialog {
 public:
  explicit TPrintProgressDlg(QWidget* parent = nullptr);
  ~TPrintProgressDlg() override;

  // Lets the box handle what is pending; true when the Abort button was
  // pressed or a key typed in the box since the last call.
  bool Aborted();
  QPushButton* OKBtn() const { return abort_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QPushButton* abort_ = nullptr;
  QLabel* panel_ = nullptr;
  bool abort_pressed_ = false;
  bool busy_cursor_ = false;
};

}  // namespace kyv

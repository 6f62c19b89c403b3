// TSAStartup.h - the start-up picture of a distributable program: the
// picture over a bottom panel with a centred OK button, placed centred at
// least 48 pixels from the top of the screen.
#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace kyv {

class TSAStartup : public QDialog {
 public:
  TSAStartup(const QImage& picture, const QString& caption,
             QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QPushButton* OKBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace kyv

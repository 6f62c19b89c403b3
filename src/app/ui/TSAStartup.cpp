// TSAStartup.cpp - the start-up picture of a distributable program.
#include "app/ui/TSAStartup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/DistributableRun.h"

namespace kyv {

// Shows a picture at its own pixel size over a single OK button, in a dialog whose layout fixes
// its size so the user cannot stretch it. The position is worked out when the dialog is shown,
// because only then is the frame size used for it at hand.
TSAStartup::TSAStartup(const QImage& picture, const QString& caption,
                       QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Image1 = new QLabel(this);
  Image1->setPixmap(QPixmap::fromImage(picture));
  Image1->setFixedSize(picture.size());
  layout->addWidget(Image1);
  auto* panel = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  panel->addStretch(1);
  panel->addWidget(OKBtn);
  panel->addStretch(1);
  layout->addLayout(panel);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSAStartup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect room = screen->geometry();
  // The place is worked out from sizes alone, as if the screen began at 0,0, so move() adds the
  // screen's own origin.
  const StartupPlace place =
      StartupPicturePlace(room.width(), room.height(), frameGeometry().width(),
                          frameGeometry().height());
  move(room.x() + place.Left, room.y() + place.Top);
}

}  // namespace kyv

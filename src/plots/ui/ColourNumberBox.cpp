// ColourNumberBox.cpp - the colour-number drop-down of the plot dialogs.
#include "plots/ui/ColourNumberBox.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

#include "core/style/Colours.h"

namespace kyv {

// Builds a combo box with one icon item per colour number, added in ascending order so that an
// item's index is its colour number.
static constexpr int kSwatchWidth = 40;   // [px]
static constexpr int kSwatchHeight = 12;  // [px]
static constexpr int kColourNumberBoxColourCount = 16;

QComboBox* ColourNumberBox(QWidget* parent, const char* name,
                           bool white_frame) {
  auto* box = new QComboBox(parent);  // owned by the parent
  box->setObjectName(QString::fromLatin1(name));
  box->setIconSize(QSize(kSwatchWidth, kSwatchHeight));
  for (int i = 0; i < kColourNumberBoxColourCount; ++i) {
    const RGBColour c = ColorNoToColor(i);
    QPixmap swatch(kSwatchWidth, kSwatchHeight);
    swatch.fill(QColor(c.Red, c.Green, c.Blue));
    if (white_frame) {
      QPainter p(&swatch);
      p.setPen(Qt::white);
      // A one-pixel outline covers one pixel more than the size given, so the minus 1 keeps it on
      // columns 0 to 39 and rows 0 to 11, inside the swatch.
      p.drawRect(0, 0, kSwatchWidth - 1, kSwatchHeight - 1);
    }
    box->addItem(QIcon(swatch), QString());
  }
  return box;
}

}  // namespace kyv

// ColourChooser.cpp - the colour dialog over the document's custom colours.
#include "core/ui/ColourChooser.h"

#include <algorithm>
#include <array>

#include <QColor>
#include <QColorDialog>
#include <QPoint>

#include "core/document/CustomColors.h"
#include "core/style/Colours.h"

namespace kyv {

static QColor ToQColor(std::int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

static std::int32_t ToBgr(const QColor& c) {
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

std::optional<std::int32_t> ChooseColour(QWidget* parent, std::int32_t initial,
                                         const QPoint* at) {
  const int shown = std::min(kNumCustomColours, QColorDialog::customCount());
  std::array<std::int32_t, kNumCustomColours> offered{};
  for (int i = 0; i < shown; ++i) {
    offered[static_cast<std::size_t>(i)] = CustomColour(i);
    QColorDialog::setCustomColor(i, ToQColor(CustomColour(i)));
  }
  QColorDialog dialog(ToQColor(initial), parent);
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (at != nullptr) dialog.move(*at);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Colours added are kept even when the choice is cancelled; the others
  // stay as the document has them.
  for (int i = 0; i < shown; ++i) {
    const std::int32_t c = ToBgr(QColorDialog::customColor(i));
    if (c != offered[static_cast<std::size_t>(i)]) SetCustomColour(i, c);
  }
  if (!ok) return std::nullopt;
  return ToBgr(dialog.selectedColor());
}

}  // namespace kyv

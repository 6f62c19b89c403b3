// ProgramIcons.cpp - the program's pictures, rendered from the compiled-in
// SVGs with QSvgRenderer, so that no image plugin is needed.
#include "app/ui/ProgramIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace kyv {

// Sizes [px] rendered for each icon: the tool bar's and a high-DPI one.
inline constexpr int kIconSizes[] = {16, 24, 32, 48};

QIcon ButtonIcon(const QString& name, const QColor& swatch) {
  QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
  if (!svg.isValid()) return {};
  QIcon icon;
  for (const int size : kIconSizes) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    if (swatch.isValid())
      painter.fillRect(0, size * 3 / 4, size, size / 4, swatch);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ProgramIcon() { return ButtonIcon(QStringLiteral("kyv")); }

}  // namespace kyv

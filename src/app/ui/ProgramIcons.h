// ProgramIcons.h - the program's own pictures: its window icon and the tool
// bar's button images, drawn SVGs compiled in as resources (icons/), so
// they look the same on every desktop and need no icon theme.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace kyv {

// The program's icon, for the main window, every sub-window and dialog.
QIcon ProgramIcon();

// The picture `name` of icons/ (without ".svg"); a null icon when there is
// none. `swatch`, when valid, is painted as a bar along the bottom (the
// highlight button's colour).
QIcon ButtonIcon(const QString& name, const QColor& swatch = QColor());

}  // namespace kyv

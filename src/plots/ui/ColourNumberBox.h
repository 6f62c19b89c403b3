// ColourNumberBox.h - the drop-down of the colour numbers 0 to 15 that
// the plot dialogs share, each item a swatch of its colour.
#pragma once

class QComboBox;
class QWidget;

namespace kyv {

// A box named `name` with one swatch per colour number, framed in white
// when `white_frame`.
QComboBox* ColourNumberBox(QWidget* parent, const char* name,
                           bool white_frame);

}  // namespace kyv

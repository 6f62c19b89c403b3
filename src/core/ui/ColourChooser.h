// ColourChooser.h - the program's one colour dialog. Its custom colours
// are the document's: offered from the document on every opening and
// written back when it closes, so that they are saved with it.
#pragma once

#include <cstdint>
#include <optional>

class QPoint;
class QWidget;

namespace kyv {

// The colour chosen from `initial` (both 0x00BBGGRR), or none when the
// dialog was cancelled. `at` places the dialog's top left.
std::optional<std::int32_t> ChooseColour(QWidget* parent, std::int32_t initial,
                                         const QPoint* at = nullptr);

}  // namespace kyv

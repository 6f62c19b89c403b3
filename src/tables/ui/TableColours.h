// TableColours.h - stored table colours (0x00BBGGRR, or the button-face
// system colour) as Qt colours and back.
#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace kyv {

// The button-face colour is the palette's button colour.
QColor TabQColor(std::int32_t colour, const QPalette& palette);

// A chosen colour as 0x00BBGGRR.
std::int32_t TabColour(const QColor& colour);

}  // namespace kyv

// TableColours.cpp - stored table colours and Qt colours.
#include "tables/ui/TableColours.h"

#include "core/model/TableRecs.h"

// Converts between stored colour integers, red in the lowest byte, and QColor: 0x00FF8000 becomes
// red 0, green 128, blue 255, and TabColour packs that back. Negative values become the palette's
// button colour, so they do not survive a round trip.
QColor kyv::TabQColor(std::int32_t colour, const QPalette& palette) {
  if (colour == kButtonFaceColour || colour < 0)
    return palette.color(QPalette::Button);
  const auto bgr = static_cast<std::uint32_t>(colour);
  return QColor(static_cast<int>(bgr & 0xFFU),
                static_cast<int>((bgr >> 8) & 0xFFU),
                static_cast<int>((bgr >> 16) & 0xFFU));
}

std::int32_t kyv::TabColour(const QColor& colour) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(colour.red()) |
      (static_cast<std::uint32_t>(colour.green()) << 8) |
      (static_cast<std::uint32_t>(colour.blue()) << 16));
}

// TextMetrics.h - the font slots text runs of a display list are drawn in,
// and the measurements of the device a list is laid out for. The Solution
// window, the typeset equations and the table grid measure with these, on
// the screen, on the clipboard picture and on paper.
#pragma once

#include <string_view>

#include "platform/Real.h"

namespace kyv {

// Font slots of a display list's text; a printer selects the slot plus 1.
enum FontSlot : int {
  kSlotNormal = 0,
  kSlotBold = 2,
  kSlotItalic = 4,
  kSlotSmall = 6,  // superscripts and subscripts
  kSlotSymbol = 8,
  kSlotSmallSymbol = 10,
  kSlotBoldSymbol = 12,  // bold Greek of typeset equations (GAMMA, CHI_SQUARE)
};

// The slot among the first six that a device without a bold Symbol face
// uses: bold Greek falls back to the Symbol slot.
inline constexpr int SlotOfSixFonts(int slot) {
  return slot == kSlotBoldSymbol || slot == kSlotBoldSymbol + 1 ? kSlotSymbol
                                                                : slot;
}

// Measurements of the device a layout is made for.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  // Average character width of the normal font [pixels].
  virtual int CharWidth() const = 0;
  // The screen's, which sizes columns on paper too [pixels].
  virtual int ScreenCharWidth() const { return CharWidth(); }
  // Height plus leading of the normal font [pixels].
  virtual int LineHeight() const = 0;
  // Width of 1252 text `text` in font slot `slot` [pixels].
  virtual int TextWidth(std::string_view text, int slot) const = 0;
  // Printer pixels per inch / 96 on paper, else 1.
  virtual Real PRatio() const { return 1.0L; }
  virtual int PixelsPerInch() const { return 96; }
  virtual int LeftMargin() const { return 0; }  // paper only [pixels]
  virtual bool Printing() const { return false; }
  virtual bool ToClip() const { return false; }
};

}  // namespace kyv

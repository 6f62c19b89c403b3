// DisplayPainter.h - what paints display lists with QPainter: the six fonts
// of the Solution font setting (which the typeset equations and the table
// grid share), measured for a layout; the items drawn on a widget, an
// image, an SVG file or the print job's page.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <span>
#include <string_view>
#include <vector>

#include "core/print/PagePainter.h"
#include "core/style/DisplayList.h"
#include "core/style/TextMetrics.h"

class QPainter;

namespace kyv {

class QtPrintDevice;

// Logical pixels per inch of the primary screen, which font sizes are
// turned into pixels with; 96 without a screen.
int ScreenPixelsPerInch();

// The screen font number the clipboard picture is drawn with: font 0 is
// replaced by font 1 for the picture.
int PictureFontNo(int SFontNo);

// The six font slots of the Solution font setting (normal, bold, italic,
// small, Symbol, small Symbol) as Qt fonts sized in pixels, so that a
// widget, an image and an SVG file measure and draw them alike.
class QtTextMetrics : public TextMetrics {
 public:
  // Fonts of screen font `font_no` at screen size number `size_no` on a
  // screen of `pixels_per_inch`.
  QtTextMetrics(int font_no, int size_no,
                int pixels_per_inch = ScreenPixelsPerInch());

  // The fonts of the current Solution font setting (SFontNo, SFontSizeNo).
  static QtTextMetrics ForSolutionFont();
  // The fonts of the clipboard picture (PictureFontNo), ToClip set.
  static QtTextMetrics ForPicture();

  int CharWidth() const override { return char_width_; }
  int LineHeight() const override { return line_height_; }
  int TextWidth(std::string_view text, int slot) const override;
  int PixelsPerInch() const override { return pixels_per_inch_; }
  bool ToClip() const override { return to_clip_; }
  void SetToClip(bool to_clip) { to_clip_ = to_clip; }

  // Font and metrics of a slot; a printer slot (odd) gives its screen twin.
  const QFont& Font(int slot) const;
  const QFontMetrics& Metrics(int slot) const;

  // 1252 text as slot `slot` shows it: the Symbol slots turn the Symbol
  // font's letters and signs into their Unicode characters.
  static QString SlotText(std::string_view text, int slot);

 private:
  std::vector<QFont> fonts_;  // by slot / 2
  std::vector<QFontMetrics> metrics_;
  int pixels_per_inch_ = 96;
  int char_width_ = 1;   // average of the normal font [pixels]
  int line_height_ = 1;  // height plus internal and external leading
  bool to_clip_ = false;
};

// The face of typeset equations ("Arial" is Liberation Sans; glyphs it
// lacks come from the fallback fonts) at `pixel_size`, bold or italic by
// the display slot, underlined when asked.
QFont TypesetFont(int pixel_size, int slot, bool underline);

// Draws the items whose places may meet `clip` (layout pixels; a null
// rectangle draws every item), text at the top of its line
// with a transparent background, in the slot's font of the window or, for
// items of a size of their own, in the typeset face. An Invert item inverts its box where the
// paint device can (on the screen and in images).
void PaintDisplayItems(QPainter& painter, std::span<const DisplayItem> items,
                       const QtTextMetrics& metrics,
                       const QRect& clip = QRect());

// Paints a list laid out for paper on the page of a printer, a PDF file or
// the preview, every item kind in its colour, text in the printer fonts.
class QtPaperPainter : public PagePainter {
 public:
  explicit QtPaperPainter(QtPrintDevice& device);
  void Paint(std::span<const DisplayItem> items) override;

 private:
  QtPrintDevice& device_;
};

}  // namespace kyv

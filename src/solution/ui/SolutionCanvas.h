// SolutionCanvas.h - what paints the Solution window: the six fonts of its
// font setting, measured for the layout; the layout's display list drawn
// with QPainter; the clipboard picture as PNG and SVG, and the clipboard
// data that carries it with the copy text.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "solution/SolutionLayout.h"
#include "solution/SolutionPrint.h"

class QMimeData;
class QPainter;

namespace kyv {

class QtPrintDevice;

// Logical pixels per inch of the primary screen, which font sizes are
// turned into pixels with; 96 without a screen.
int ScreenPixelsPerInch();

// The screen font number the clipboard picture is drawn with: font 0 is
// replaced by font 1 for the picture.
int PictureFontNo(int SFontNo);

// Height of the clipboard picture [pixels]: the lines of the last layout,
// `last_line` being the line counter after it, of `line_height` each, plus
// 4, but at most the window's `client_height`.
int SolutionPictureHeight(int last_line, int line_height, int client_height);

// The Solution window's six font slots (normal, bold, italic, small,
// Symbol, small Symbol) as Qt fonts sized in pixels, so that a widget, an
// image and an SVG file measure and draw them alike.
class QtSolutionMetrics : public SolutionMetrics {
 public:
  // Fonts of screen font `font_no` at screen size number `size_no` on a
  // screen of `pixels_per_inch`.
  QtSolutionMetrics(int font_no, int size_no,
                    int pixels_per_inch = ScreenPixelsPerInch());

  // The fonts of the current Solution font setting (SFontNo, SFontSizeNo).
  static QtSolutionMetrics ForSolutionWindow();
  // The fonts of the clipboard picture (PictureFontNo), ToClip set.
  static QtSolutionMetrics ForPicture();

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

// Draws the items of `display` whose places may meet `clip` (layout
// pixels; a null rectangle draws every item), text at the top of its line
// with a transparent background, in the slot's font of the window or, for
// items of a size of their own, in the typeset face. An Invert item inverts its box where the
// paint device can (on the screen and in images).
void PaintSolutionDisplay(QPainter& painter, const SolutionDisplay& display,
                          const QtSolutionMetrics& metrics,
                          const QRect& clip = QRect());

// Paints a tab laid out for paper on the page of a printer, a PDF file or
// the preview, every item kind in its colour, text in the printer fonts.
class QtPaperSolutionPainter : public SolutionPagePainter {
 public:
  explicit QtPaperSolutionPainter(QtPrintDevice& device);
  void Paint(std::span<const DisplayItem> items) override;

 private:
  QtPrintDevice& device_;
};

// The clipboard picture on a white ground, `width` x `height` pixels; an
// empty array when either is not positive or the image cannot be made.
QByteArray SolutionPicturePng(const SolutionDisplay& display,
                              const QtSolutionMetrics& metrics, int width,
                              int height);
// The same as an SVG document described as "Solution window".
QByteArray SolutionPictureSvg(const SolutionDisplay& display,
                              const QtSolutionMetrics& metrics, int width,
                              int height);

// Clipboard data of a copy: the 1252 copy text as text/plain, and the
// picture as image/png and image/svg+xml where given (not empty).
std::unique_ptr<QMimeData> SolutionMimeData(std::string_view text,
                                            const QByteArray& png,
                                            const QByteArray& svg);
// The text alone (a copy with Ctrl held).
std::unique_ptr<QMimeData> SolutionTextMimeData(std::string_view text);

}  // namespace kyv

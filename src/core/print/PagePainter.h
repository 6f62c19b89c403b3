// PagePainter.h - display lists on paper: what paints the items a layout
// made for the print job on its current page, the painter through the
// job's own device, and the job's measurements a layout for paper takes.
#pragma once

#include <span>
#include <string_view>

#include "core/style/DisplayList.h"
#include "core/style/TextMetrics.h"
#include "platform/Real.h"

namespace kyv {

struct PrintJobState;

// Paints items of a display list laid out for paper on the print job's
// current page (printer pixels).
class PagePainter {
 public:
  virtual ~PagePainter() = default;
  virtual void Paint(std::span<const DisplayItem> items) = 0;
};

// The text items through the print job's device, font slot s in printer
// font s / 2 + 1, in their colours; lines as black lines. Devices that
// paint with Qt have a painter of their own that draws every item kind.
class JobPagePainter : public PagePainter {
 public:
  void Paint(std::span<const DisplayItem> items) override;
};

// The metrics of the open print job: the printer's character width, its
// line height less the 2 pixels the layout adds (so that layout lines are
// the job's lines), text widths by the printer fonts, the margin and
// printer pixels per inch / 96.
class PrintJobTextMetrics : public TextMetrics {
 public:
  // `screen_char_width` sizes the columns as on the screen [pixels].
  PrintJobTextMetrics(const PrintJobState& job, int screen_char_width);

  int CharWidth() const override;
  int ScreenCharWidth() const override { return screen_char_width_; }
  int LineHeight() const override;
  int TextWidth(std::string_view text, int slot) const override;
  Real PRatio() const override;
  int PixelsPerInch() const override;
  int LeftMargin() const override;
  bool Printing() const override { return true; }

 private:
  const PrintJobState& job_;
  int screen_char_width_ = 1;
};

}  // namespace kyv

// PagePainter.cpp - display lists on the print job's page.
#include "core/print/PagePainter.h"

#include <algorithm>

#include "core/print/PrintJob.h"

namespace kyv {

// The layout adds this to a line's font height [pixels].
static constexpr int kLayoutLineExtra = 2;
static constexpr int kScreenPixelsPerInch = 96;

// Integer division sends two neighbouring slots to one font: if SlotOfSixFonts gives 4 or 5, the
// result is 3. The clamp keeps the number between 1 and kPrinterFontCount whatever that call
// returns.
static int PrinterFontOfSlot(int slot) {
  return std::clamp(SlotOfSixFonts(slot) / 2 + 1, 1, kPrinterFontCount);
}

}  // namespace kyv

void kyv::JobPagePainter::Paint(std::span<const DisplayItem> items) {
  PrintJobState& job = PrintJob();
  for (const DisplayItem& item : items) {
    if (item.Kind == DisplayItemKind::Line) {
      job.PrintRule(item.Box.Left, item.Box.Top, item.Box.Right,
                    item.Box.Bottom);
      continue;
    }
    // Only lines and text reach the page here; items of other kinds are passed over without an
    // error.
    if (item.Kind != DisplayItemKind::Text) continue;
    job.PrintColouredText(item.Box.Left, item.Box.Top, item.Text,
                          PrinterFontOfSlot(item.Slot), item.Colour);
  }
}

// Keeps a reference to the job, not a copy, so the job must outlive this object and later changes
// to it show in the measurements.
kyv::PrintJobTextMetrics::PrintJobTextMetrics(const PrintJobState& job,
                                              int screen_char_width)
    : job_(job), screen_char_width_(std::max(1, screen_char_width)) {}

int kyv::PrintJobTextMetrics::CharWidth() const {
  return std::max(1, job_.CharWidth);
}

int kyv::PrintJobTextMetrics::LineHeight() const {
  // With a job line height of 40 this returns 38, and the layout's 2 extra pixels bring it back to
  // 40.
  return std::max(1, job_.LineHeight - kLayoutLineExtra);
}

int kyv::PrintJobTextMetrics::TextWidth(std::string_view text,
                                        int slot) const {
  // Without a canvas there are no fonts to measure, so the width is estimated as bytes times
  // character width.
  if (job_.PrintCanvas == nullptr)
    return static_cast<int>(text.size()) * CharWidth();
  return job_.PrintCanvas->TextWidth(text, PrinterFontOfSlot(slot));
}

kyv::Real kyv::PrintJobTextMetrics::PRatio() const {
  // The cast comes before the division to keep the fraction: 600 pixels per inch give 6.25, not 6.
  return static_cast<Real>(PixelsPerInch()) / kScreenPixelsPerInch;
}

int kyv::PrintJobTextMetrics::PixelsPerInch() const {
  return job_.PrintDPI > 0 ? job_.PrintDPI : kScreenPixelsPerInch;
}

int kyv::PrintJobTextMetrics::LeftMargin() const {
  return job_.LeftMargin;
}

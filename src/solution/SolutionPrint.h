// SolutionPrint.h - the Solution window on paper: a tab laid out by the
// window's layout with the print job's metrics and line counter, and
// painted page by page, so that what the layout drew before a page break
// lands on the page it belongs to.
#pragma once

#include <span>
#include <vector>

#include "solution/SolutionLayout.h"

namespace kyv {

struct PrintJobState;
class SolutionWindowModel;

// Paints items of a tab laid out for paper on the print job's current
// page (printer pixels).
class SolutionPagePainter {
 public:
  virtual ~SolutionPagePainter() = default;
  virtual void Paint(std::span<const DisplayItem> items) = 0;
};

// The text items through the print job's device, font slot s in printer
// font s / 2 + 1, in their colours; lines as black lines. Devices that
// paint with Qt have a painter of their own that draws every item kind.
class JobSolutionPainter : public SolutionPagePainter {
 public:
  void Paint(std::span<const DisplayItem> items) override;
};

// The metrics of the open print job: the printer's character width, its
// line height less the 2 pixels the layout adds (so that layout lines are
// the job's lines), text widths by the printer fonts, the margin and
// printer pixels per inch / 96.
class PrintJobSolutionMetrics : public SolutionMetrics {
 public:
  // `screen_char_width` sizes the columns as on the screen [pixels].
  PrintJobSolutionMetrics(const PrintJobState& job, int screen_char_width);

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

// The print job's line counter that hands what the layout drew so far to
// the painter before every advance, which may end the page. Lines taller
// than the job's (names with superscripts) leave the page fewer lines, so
// that the last stays on it; the job's lines per page come back with the
// counter's end.
class PagedSolutionLineCounter : public PrintJobLineCounter {
 public:
  PagedSolutionLineCounter(PrintJobState& job, SolutionPagePainter& painter);
  ~PagedSolutionLineCounter() override;
  PagedSolutionLineCounter(const PagedSolutionLineCounter&) = delete;
  PagedSolutionLineCounter& operator=(const PagedSolutionLineCounter&) =
      delete;

  // The layout that advances the counter, and its display list.
  void Watch(SolutionLayout& layout);
  void AdvancePrintLines(int n) override;
  // Paints the items not painted yet.
  void Flush();

 private:
  PrintJobState& job_;
  SolutionPagePainter& painter_;
  SolutionLayout* layout_ = nullptr;
  std::size_t painted_ = 0;
  int lines_per_page_ = 0;  // the job's own
};

// Print (TabNo): tab `tab_no` of `window` selected (without its tab
// change) and laid out on the open print job, as wide as the page between
// the margins, painted by `painter`.
void PrintSolutionTab(SolutionWindowModel& window, int tab_no,
                      int screen_char_width, SolutionPagePainter& painter);

// The Print dialog's run: each tab of `tabs` in turn (tab 0 when none is
// given), then the tab selected before is selected again through its tab
// change.
void PrintSolutionTabs(SolutionWindowModel& window, const std::vector<int>& tabs,
                       int screen_char_width, SolutionPagePainter& painter);

}  // namespace kyv

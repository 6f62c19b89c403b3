// SolutionPrint.h - the Solution window on paper: a tab laid out by the
// window's layout with the print job's metrics and line counter, and
// painted page by page, so that what the layout drew before a page break
// lands on the page it belongs to.
#pragma once

#include <span>
#include <vector>

#include "core/print/PagePainter.h"
#include "solution/SolutionLayout.h"

namespace kyv {

struct PrintJobState;
class SolutionWindowModel;

// The print job's line counter that hands what the layout drew so far to
// the painter before every advance, which may end the page. Lines taller
// than the job's (names with superscripts) leave the page fewer lines, so
// that the last stays on it; the job's lines per page come back with the
// counter's end.
class PagedSolutionLineCounter : public PrintJobLineCounter {
 public:
  PagedSolutionLineCounter(PrintJobState& job, PagePainter& painter);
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
  PagePainter& painter_;
  SolutionLayout* layout_ = nullptr;
  std::size_t painted_ = 0;
  int lines_per_page_ = 0;  // the job's own
};

// Print (TabNo): tab `tab_no` of `window` selected (without its tab
// change) and laid out on the open print job, as wide as the page between
// the margins, painted by `painter`.
void PrintSolutionTab(SolutionWindowModel& window, int tab_no,
                      int screen_char_width, PagePainter& painter);

// The Print dialog's run: each tab of `tabs` in turn (tab 0 when none is
// given), then the tab selected before is selected again through its tab
// change.
void PrintSolutionTabs(SolutionWindowModel& window, const std::vector<int>& tabs,
                       int screen_char_width, PagePainter& painter);

}  // namespace kyv

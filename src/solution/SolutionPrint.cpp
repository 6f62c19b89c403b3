// SolutionPrint.cpp - Solution tabs on the print job.
#include "solution/SolutionPrint.h"

#include <algorithm>

#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "solution/SolutionWindow.h"

namespace kyv {

// The print job keeps at least this many lines on a page.
static constexpr int kMinLinesPerPage = 5;

}  // namespace kyv

// The job's own lines per page is read here, before the first advance can lower it, since the
// destructor restores the job from this copy.
kyv::PagedSolutionLineCounter::PagedSolutionLineCounter(
    PrintJobState& job, PagePainter& painter)
    : PrintJobLineCounter(job),
      job_(job),
      painter_(painter),
      lines_per_page_(job.LinesPerPage) {}

kyv::PagedSolutionLineCounter::~PagedSolutionLineCounter() {
  job_.LinesPerPage = lines_per_page_;
}

void kyv::PagedSolutionLineCounter::Watch(SolutionLayout& layout) {
  layout_ = &layout;
}

// The base advance may end the page, so the items drawn so far are painted first. The limit is
// worked out afresh from lines_per_page_, so it can rise again when lines get lower: with
// PageHeight 1000, a layout line of 25 and a job line of 20, at most 40 lines fit.
void kyv::PagedSolutionLineCounter::AdvancePrintLines(int n) {
  Flush();
  if (layout_ != nullptr && job_.LineHeight > 0) {
    const int tall = std::max(layout_->LineHeight(), job_.LineHeight);
    const int fit = job_.PageHeight / tall;
    job_.LinesPerPage =
        std::min(lines_per_page_, std::max(kMinLinesPerPage, fit));
  }
  PrintJobLineCounter::AdvancePrintLines(n);
}

void kyv::PagedSolutionLineCounter::Flush() {
  if (layout_ == nullptr) return;
  const std::vector<DisplayItem>& items = layout_->Display().Items;
  // A new layout starts its list again.
  if (painted_ > items.size()) painted_ = 0;
  // Items before painted_ are already on paper; painting them again would repeat them on a later
  // page.
  painter_.Paint(std::span<const DisplayItem>(items).subspan(painted_));
  painted_ = items.size();
}

void kyv::PrintSolutionTab(SolutionWindowModel& window, int tab_no,
                           int screen_char_width,
                           PagePainter& painter) {
  PrintJobState& job = PrintJob();
  const PrintJobTextMetrics metrics(job, screen_char_width);
  PagedSolutionLineCounter lines(job, painter);
  SolutionLayout layout(metrics, lines);
  layout.DoUnderlineKeyVars = window.DoUnderlineKeyVars;
  lines.Watch(layout);
  if (!window.Tabs.empty())
    window.SelectedTab =
        std::clamp(tab_no, 0, static_cast<int>(window.Tabs.size()) - 1);
  SolutionLayoutInputs in;
  window.FillLayoutInputs(in);
  // Page width less both margins, in characters; at least 1, however wide the margins are.
  in.Width = std::max(1, (job.PageWidth - job.LeftMargin - job.RightMargin) /
                             metrics.CharWidth());
  (void)layout.DisplaySolution(in);
  // What was drawn after the last advance is still unpainted here.
  lines.Flush();
}

void kyv::PrintSolutionTabs(SolutionWindowModel& window,
                            const std::vector<int>& tabs,
                            int screen_char_width,
                            PagePainter& painter) {
  const int before = window.SelectedTab;
  window.Activate(/*printing=*/true);
  const std::vector<int> chosen = tabs.empty() ? std::vector<int>{0} : tabs;
  for (const int tab : chosen) {
    // An abort ends the run between tabs, yet the tab selected before is still restored below.
    if (PrintJob().Aborted) break;
    PrintSolutionTab(window, tab, screen_char_width, painter);
  }
  window.TabControlChange(before);
}

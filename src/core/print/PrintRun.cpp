// PrintRun.cpp - printing the items chosen in the Print dialog.
#include "core/print/PrintRun.h"

#include <algorithm>

#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/print/PageRange.h"

namespace kyv {

// Turns the choices of the Print dialog into one print job and a matching PRINT statement.
// RunPrintDialog checks the page range, stores the settings and gives RunPrintJob a callback that
// builds a fresh ItemRun on each pass, so a pass repeated after Back starts its statement and page
// tracking anew. ItemRun walks kPrintOrder and hands the chosen items to their own Print routines,
// which draw through the shared PrintJobState. When the job is over, the statement goes to the
// macro hook if there is one.
static constexpr std::size_t kMaxTitlePath = 72;
// A table never starts within this many lines of a page's foot.
static constexpr int kTableFootLines = 7;
// PrintExactly of the rich-text layout of the equations.
static constexpr std::uint8_t kRichTextLayout = 4;

// Hooks are optional, and calling an empty std::function would throw.
static void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

// One run of the items: the job is open.
class ItemRun {
 public:
  // Holds references to all three, so the dialog and the hooks must outlive the run.
  ItemRun(PrintDialogModel& dialog, const PrintRunHooks& hooks)
      : dialog_(dialog), hooks_(hooks), job_(PrintJob()) {}

  void Run();
  const std::string& Statement() const { return statement_; }

 private:
  void PrintItem(const PrintItemView& item);
  void Print(const PrintItemView& item, int part, bool just_diagram = false);
  void PrintEquations(const PrintItemView& item);
  void PrintSolution(const PrintItemView& item);
  void PrintDiagram(const PrintItemView& item);
  void PrintTables(const PrintItemView& item);
  void PrintPlots(const PrintItemView& item);
  bool JustPrintingDiagram(const PrintItemView& diagram) const;
  // Something was printed on the current page.
  bool PageUsed() const { return printed_ && used_page_ == job_.PageNumber; }

  PrintDialogModel& dialog_;
  const PrintRunHooks& hooks_;
  PrintJobState& job_;
  std::string statement_ = "PRINT ";
  bool aborted_ = false;
  bool printed_ = false;  // an item was printed before
  std::int32_t used_page_ = 0;
};

void ItemRun::Run() {
  job_.PageBreaks = dialog_.PageBreaks;
  for (const int tag : kPrintOrder) {
    // The abort request is polled between items. Tags not reached after an abort keep the
    // PrintWhich value they had.
    if (hooks_.AbortRequested && hooks_.AbortRequested()) aborted_ = true;
    if (aborted_) break;
    job_.PrintWhich[static_cast<std::size_t>(tag)] = 0;
    // Taken from the dialog again for each item, so a value changed while one item prints does not
    // reach the next.
    job_.LineNumbers = dialog_.LineNumbers;
    if (!dialog_.Chosen(tag)) continue;
    job_.PrintWhich[static_cast<std::size_t>(tag)] = 1;
    // The break comes between items, so no empty page precedes the first one.
    if (printed_ && job_.PageBreaks) NewPrintPage();
    // After Cancel or Back in the preview the remaining chosen items are still marked in
    // PrintWhich, but their routines are not called.
    if (job_.PreviewState <= kPreviewNext) {
      const PrintItemView* item = dialog_.Item(tag);
      if (item != nullptr && item->Item != nullptr) PrintItem(*item);
    }
    printed_ = true;
    // Records the page on which the item ended; PageUsed compares it with the current page to tell
    // whether the next item would share that page.
    used_page_ = job_.PageNumber;
  }
}

void ItemRun::Print(const PrintItemView& item, int part, bool just_diagram) {
  if (!item.Item->Print) return;
  item.Item->Print(job_, PrintRequest{part, just_diagram});
}

void ItemRun::PrintItem(const PrintItemView& item) {
  switch (item.Tag) {
    case kPrintEquations:
      PrintEquations(item);
      return;
    case kPrintSolution:
      PrintSolution(item);
      return;
    case kPrintResiduals:
    case kPrintFormatted:
      Print(item, 0);
      AdvancePrintLines(1);
      statement_ += item.Tag == kPrintResiduals ? " Res" : " For";
      return;
    case kPrintDiagram:
      PrintDiagram(item);
      return;
    case kPrintParametric:
    case kPrintLookup:
    case kPrintArrays:
    case kPrintIntegral:
      PrintTables(item);
      return;
    case kPrintPlots:
      PrintPlots(item);
      return;
    case kPrintReport:
      // The report takes its blank line before it, not after, and adds no word to the statement.
      AdvancePrintLines(1);
      Print(item, 0);
      return;
    default:
      return;
  }
}

// Below another item on the same page the equations take the rich-text
// layout without line numbers, from a new page; the settings are this
// item's only.
void ItemRun::PrintEquations(const PrintItemView& item) {
  // This is a reference into the program's settings, so the layout forced below must be put back
  // once the item has printed.
  std::uint8_t& exactly = SettingsState().FormatInfo.PrintExactly;
  const std::uint8_t held_exactly = exactly;
  const bool held_numbers = job_.LineNumbers;
  // With page breaks on, Run has already moved to a fresh page, so this is false and the equations
  // keep the chosen layout and line numbers.
  if (PageUsed()) {
    exactly = kRichTextLayout;
    job_.LineNumbers = false;
    NewPrintPage();
  }
  Print(item, 0);
  exactly = held_exactly;
  job_.LineNumbers = held_numbers;
  AdvancePrintLines(1);
  statement_ += " Equ";
}

void ItemRun::PrintSolution(const PrintItemView& item) {
  // A solution without parts still gets one pass, which prints part 0 without asking whether it is
  // selected. Two selected tabs add " Sol" twice.
  const int tabs = std::max(1, static_cast<int>(item.Parts.size()));
  for (int tab = 0; tab < tabs; ++tab) {
    if (!item.Parts.empty() && !item.PartSelected(tab)) continue;
    Print(item, tab);
    statement_ += " Sol";
  }
}

// Part 0 is not looked at, because the caller asks this when printing that part. Another chosen
// item or a selected part from 1 up makes the answer false.
bool ItemRun::JustPrintingDiagram(const PrintItemView& diagram) const {
  for (const int tag : kPrintOrder)
    if (tag != kPrintDiagram && dialog_.Chosen(tag)) return false;
  for (int i = 1; i < static_cast<int>(diagram.Parts.size()); ++i)
    if (diagram.PartSelected(i)) return false;
  return true;
}

void ItemRun::PrintDiagram(const PrintItemView& item) {
  bool used = false;
  if (item.Parts.empty() || item.PartSelected(0)) {
    if (job_.PageInRange) {
      Print(item, 0, JustPrintingDiagram(item));
      AdvancePrintLines(1);
      used = true;
    } else {
      // SkipPrintPage has already moved the count to the next page, so `used` stays false and the
      // first area below starts without another break.
      SkipPrintPage();
    }
  }
  for (int area = 1; area < static_cast<int>(item.Parts.size()); ++area) {
    if (aborted_) break;
    if (!item.PartSelected(area)) continue;
    if (used) NewPrintPage();
    // Cancelling ends this loop and, through aborted_, the whole run. After Back the loop goes on,
    // with the job's own drawing members dropping their output.
    if (job_.PrintPreview && job_.PreviewState == kPreviewCancelled) {
      aborted_ = true;
      break;
    }
    if (job_.PageInRange) Print(item, area);
    // Set even for an area outside the range, so that the next area's break still counts its page.
    used = true;
  }
  statement_ += " Diag";
}

void ItemRun::PrintTables(const PrintItemView& item) {
  if (!item.Exists || item.Parts.empty()) return;
  for (int table = 0; table < static_cast<int>(item.Parts.size()); ++table) {
    if (aborted_) break;
    if (!item.PartSelected(table)) continue;
    AdvancePrintLines(1);
    // Down to the next page, at most: a page too short for the rule
    // must not hold the table back for ever.
    const std::int32_t page = job_.PageNumber;
    while (job_.PrintJobActive && job_.PageNumber == page &&
           job_.PrintLine >= job_.LinesPerPage - kTableFootLines)
      AdvancePrintLines(1);
    Print(item, table);
    // Parts count from 0 but the statement from 1, so the first parametric table gives " PAR1".
    // Integral tables carry no number.
    const std::string number = std::to_string(table + 1);
    switch (item.Tag) {
      case kPrintParametric:
        statement_ += " PAR" + number;
        break;
      case kPrintLookup:
        statement_ += " LOOK" + number;
        break;
      case kPrintArrays:
        statement_ += " Arr" + number;
        break;
      default:
        statement_ += " Int";
        break;
    }
  }
}

// A plot fills its page; one outside the range is counted, not drawn.
void ItemRun::PrintPlots(const PrintItemView& item) {
  for (int plot = 0; plot < static_cast<int>(item.Parts.size()); ++plot) {
    if (!item.PartSelected(plot)) continue;
    if (job_.PageInRange) {
      Print(item, plot);
      AdvancePrintLines(1);
    } else {
      // A skipped plot still counts as a page and still appears in the statement.
      SkipPrintPage();
    }
    statement_ += " PLOT" + std::to_string(plot + 1);
  }
}

// Step 1: the range, checked whole.
static bool TakeRange(PrintDialogModel& dialog) {
  PrintJobState& job = PrintJob();
  job.AllPages = dialog.AllPages;
  job.PageRangeText = dialog.AllPages ? std::string() : dialog.RangeText;
  if (dialog.AllPages) return true;
  // Clears an earlier error, so that the text shown below comes from this check; the second
  // clearing keeps a refused range from staying behind as an error.
  ClearError();
  if (ValidatePageRange(job.PageRangeText)) return true;
  ShowMessageDlg(ErrorState().ErrorText, 0, /*sound=*/true);
  ClearError();
  return false;
}

}  // namespace kyv

std::string kyv::PrintTitleFor(std::string_view file_name) {
  if (file_name.empty()) return "(Untitled)";
  if (file_name.size() <= kMaxTitlePath) return std::string(file_name);
  // Exactly 72 characters are kept whole. A longer name is cut after its last slash of either
  // kind, and one without a slash stays whole however long it is.
  const auto slash = file_name.find_last_of("/\\");
  if (slash == std::string_view::npos) return std::string(file_name);
  return std::string(file_name.substr(slash + 1));
}

kyv::PrintRunOutcome kyv::RunPrintDialog(PrintDialogModel& dialog,
                                         bool preview,
                                         const PrintRunHooks& hooks) {
  PrintJobState& job = PrintJob();
  // Tested before any state changes, so a second request leaves the running job's settings alone.
  if (job.Printing) return PrintRunOutcome::Busy;
  if (!TakeRange(dialog)) {
    job.PrintPreview = false;
    return PrintRunOutcome::RangeRefused;
  }
  Call(hooks.ShowProgress);
  const std::int32_t copies = preview ? 1 : dialog.Copies;
  // Must be stored before the job opens, because BeginPrintJob makes the preview's page image with
  // this setting.
  SettingsState().FormatInfo.PrintColor = dialog.Color;
  job.PrintPreview = preview;
  const std::string title =
      PrintTitleFor(DocumentState().DocumentFileName);
  std::string statement;
  const bool started = RunPrintJob(title, copies, [&] {
    ItemRun run(dialog, hooks);
    run.Run();
    // Assigned, not appended: after Back the last pass replaces the statement of the earlier one.
    statement = run.Statement();
    // Called inside the drawing callback because the last page is shown by EndPrintJob, right
    // after this returns.
    if (job.PrintPreview) Call(hooks.LastPreviewPage);
  });
  job.PrintJobActive = false;
  job.Printing = false;
  // The progress window goes and the focus returns before the outcome is looked at, so both also
  // happen when the job did not start.
  Call(hooks.HideProgress);
  Call(hooks.RestoreFocus);
  if (!started) {
    job.Aborted = true;
    return PrintRunOutcome::NotStarted;
  }
  if (WindowLinks().MacroMemoAdd) WindowLinks().MacroMemoAdd(statement);
  // False only after a preview without an error; the next activation then leaves the boxes as they
  // are.
  dialog.doReset = !preview || HasError();
  return PrintRunOutcome::Done;
}

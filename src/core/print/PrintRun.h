// PrintRun.h - the Print dialog's Print and Preview: the chosen items
// printed in one job, in a fixed order, each through its window's print
// routine, with the equivalent PRINT statement for the macro recorder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/print/PrintSelection.h"

namespace kyv {

// What the run asks of the windows around it.
struct PrintRunHooks {
  // The progress dialog's Abort was pressed: the run stops after the item
  // being printed.
  std::function<bool()> AbortRequested;
  std::function<void()> ShowProgress;
  std::function<void()> HideProgress;
  // The window in front when the dialog opened comes back to the front,
  // repainted, with the focus.
  std::function<void()> RestoreFocus;
  // In preview, before the last page is shown: it can only be closed.
  std::function<void()> LastPreviewPage;
};

enum class PrintRunOutcome {
  Busy,          // a job is running already
  RangeRefused,  // the page range is malformed; its message was shown
  NotStarted,    // the printer or the preview did not start
  Done,
};

// The job's title for the document `file_name`: the name, only its file
// part past 72 characters, "(Untitled)" without a name.
std::string PrintTitleFor(std::string_view file_name);

// Prints (or previews, `preview`) the items chosen in `dialog` on
// PrintJob().PrintCanvas, which the caller has set. The range is checked
// whole before anything prints. After Back in the preview the job runs
// again from the page before. The PRINT statement goes to the recorder
// while it records. Afterwards the boxes are filled afresh at the next
// activation, except after a preview, which keeps the choices.
PrintRunOutcome RunPrintDialog(PrintDialogModel& dialog, bool preview,
                               const PrintRunHooks& hooks);

}  // namespace kyv

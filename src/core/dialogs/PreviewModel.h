// PreviewModel.h - the page-by-page print preview without its window: the
// print job's preview state, what the buttons and keys do to it, and the
// page-turn steps around the wait for the user. The print-job layer
// implements PrintJobLink and calls WaitEvent after drawing each page.
#pragma once

#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// Preview states of a print job.
enum PreviewStateNo : std::int32_t {
  kPreviewWaiting = 0,
  kPreviewNext = 1,
  kPreviewCancelled = 2,
  kPreviewBack = 99,
};

// What the preview reads and changes of the print job.
class PrintJobLink {
 public:
  virtual ~PrintJobLink() = default;
  std::int32_t PageNumber = 1;  // current page, from 1
  std::int32_t PreviewState = kPreviewWaiting;
  Real PreviewScale = 1.0L;  // 1, or the zoomed image over the page
  bool Aborted = false;      // the job stops at its next check
  std::int32_t PrintLine = 1;

  // Clears the page bitmap to white.
  virtual void ClearPage() = 0;
  // Draws the current page again into the bitmap.
  virtual void RedrawPage() = 0;
  // Moves the print line position on by `lines` lines.
  virtual void AdvancePrintLines(std::int32_t lines) = 0;
};

// Keys the preview acts on.
enum class PreviewKey { Enter, Escape, Other };
// What a button or key asks for.
enum class PreviewAction { None, Next, Cancel, Back };

class PreviewModel {
 public:
  explicit PreviewModel(PrintJobLink& job) : job_(job) {}

  bool Didit = false;
  bool Zoom = false;
  static constexpr int kHelpContext = 18;

  bool BackEnabled() const { return job_.PageNumber >= 2; }
  // Before the wait: false when the job is cancelled or going back, which
  // needs no wait; else the state becomes waiting.
  [[nodiscard]] bool BeginWait();
  // The wait is over: a clean page from its first line.
  void EndWait();
  void NextBtnClick() { job_.PreviewState = kPreviewNext; }
  void CancelBtnClick();
  void BackBtnClick();
  // Enter is Next while Next is enabled, else Cancel; Escape is Cancel.
  static PreviewAction KeyAction(PreviewKey key, bool next_enabled);
  // Runs the action of a button or key.
  void Act(PreviewAction action);
  bool Waiting() const { return job_.PreviewState == kPreviewWaiting; }
  PrintJobLink& Job() { return job_; }

 private:
  PrintJobLink& job_;
};

}  // namespace kyv

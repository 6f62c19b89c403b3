// TCalculator.h - the calculator window: a small window on top of the
// others whose editor evaluates the line the caret is on when Enter is
// pressed, over the Calculator engine. Closing hides it and removes the
// variables it defined.
#pragma once

#include <functional>

#include "app/Calculator.h"
#include "app/ui/DocumentWindow.h"

class QTextEdit;

namespace kyv {

// The help text the window holds when it is first made in a run.
extern const char* const kCalculatorHelpText;

class TCalculator : public DocumentWindow {
 public:
  // `first_in_run`: the first calculator made in this run, which starts
  // with the help text; later ones start empty.
  TCalculator(QMdiArea* area, bool first_in_run);

  // The main window's Solve command, which a "solve" line runs.
  std::function<void()> SolveCommand;

  QTextEdit* Editor = nullptr;
  Calculator& Engine() { return engine_; }

  // Enter on the caret's line: evaluates it and acts on the outcome.
  void EnterLine();
  // Hides the window and removes the variables it defined.
  void CloseCalculator();

  // DocumentWindow
  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The editor's font from the preferences.
  void ApplyFont();
  void TypeInBlack();

  Calculator engine_;
  // Opened and not closed since: restoring a minimised window keeps the
  // count of the equations' variables taken at the opening.
  bool open_ = false;
};

}  // namespace kyv

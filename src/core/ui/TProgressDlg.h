// TProgressDlg.h - the "Calculation Progress" dialog: while a calculation
// runs it shows the block or routine, the block and iteration, the largest
// residual and change, the elapsed time, the optimisation's best value and
// a grid of integration or optimisation variables, redrawn by a 200 ms
// timer whenever the solver lets events through; Abort stops the
// calculation. WaitEvent turns it into the summary and waits for Continue,
// Enter, a stop request or 10 seconds.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "core/report/ProgressDisplay.h"

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace kyv {

inline constexpr int kProgressRedrawMs = 200;
inline constexpr int kSummaryWaitMs = 10000;

class TProgressDlg : public QDialog {
 public:
  // Builds the dialog with the grid the calculation needs.
  explicit TProgressDlg(QWidget* parent = nullptr);
  ~TProgressDlg() override;

  // The caption outside table runs and optimisation (Windows-1252).
  void SetCaption(const std::string& caption);
  // Starts a calculation's display: counters reset, running labels, busy
  // cursor, the redraw timer.
  void FormActivate();
  // Redraws every label from the shared area; nothing when quiet.
  void Draw();
  // The end of the calculation: repaints a shown Diagram window so that it
  // shows the results while the summary waits, takes the end time, shows
  // the summary and waits (unless quiet) for Continue, Enter, a stop request or 10 s.
  void WaitEvent();
  // A stop request (Escape, the services): ends the summary's wait.
  void RequestStop();
  bool Waiting() const { return waiting_; }

  ProgressDlgState State;

  // Whether Ctrl is held: the keyboard's modifiers by default.
  std::function<bool()> CtrlHeld;
  // Starts the summary's deadline: calls `expire` once `ms` have passed. A
  // single-shot timer by default; tests bring their own clock.
  std::function<void(int ms, std::function<void()> expire)> StartDeadline;

  QLabel* Summary = nullptr;
  QLabel* Subprogram = nullptr;
  QLabel* IterationValue = nullptr;
  QLabel* TimeTitle = nullptr;
  QLabel* TimeValue = nullptr;
  QLabel* ResidualTitle = nullptr;
  QLabel* ResidualValue = nullptr;
  QLabel* VarChangeTitle = nullptr;
  QLabel* VarChangeValue = nullptr;
  QLabel* ObjectiveName = nullptr;
  QLabel* ObjectiveValue = nullptr;
  QLabel* BlockTitle = nullptr;
  QLabel* BlockValue = nullptr;
  QLabel* FuncCallsTitle = nullptr;
  QLabel* FuncCallsValue = nullptr;
  QLabel* IterationTitle = nullptr;
  QPushButton* Abort = nullptr;
  QPushButton* Continue = nullptr;
  QTableWidget* Grid = nullptr;  // null without integration or optimisation
  QLabel* NameTitle = nullptr;
  QLabel* ValueTitle = nullptr;
  QLabel* BestValueTitle = nullptr;
  QProgressBar* GenerationBar = nullptr;
  QTimer* ProgressTimer = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void BuildLayout();
  void FormCreate();
  void ShowRunningLabels(bool optimising);
  void ShowTexts(const ProgressTexts& t);
  void ShowGeneration();
  void ShowSummary();
  void WaitForUser();
  void EndWait();
  void AbortClick();
  void ContinueClick();
  void SetBusyCursor(bool busy);
  void KeepOnScreen();

  std::string base_caption_;
  bool waiting_ = false;
  bool stop_requested_ = false;
  bool busy_cursor_ = false;
  std::uint64_t wait_id_ = 0;  // tells a stale deadline from the current
  int grid_at_ = 0;            // the grid's place in the layout
  bool placing_ = false;       // KeepOnScreen is moving the box
  QEventLoop* wait_loop_ = nullptr;
};

// Repaints the Diagram window and its child windows; set by the main
// window, which owns it, and empty without one.
std::function<void()>& DiagramRepaintHook();

}  // namespace kyv

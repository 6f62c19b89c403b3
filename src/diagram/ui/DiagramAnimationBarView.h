// DiagramAnimationBarView.h - the main Diagram window's animation bar: the
// speed buttons Play, Pause, Stop and Step, Loop with its pass text, the
// delay slider, the run text and Save Movie with its dialog, over the
// DiagramAnimationBar model. While the bar's calculation runs, an
// application event filter lets only the bar, Escape and painting through;
// the step after each integration step or table run redraws the windows
// and saves frames. In development mode a right press on the bar opens
// its set-up; in both modes the bar is dragged by its background, in
// development mode by its speed buttons too.
#pragma once

#include <QFrame>

#include <cstdint>
#include <functional>
#include <optional>

#include "analysis/TableRunAnimation.h"
#include "diagram/DiagramAnimationBar.h"

class QLineEdit;
class QMouseEvent;
class QSlider;
class QToolButton;

namespace kyv {

class TDiagramForm;
struct CalcAnimation;
struct SolveTableRequest;

class DiagramAnimationBarView : public QFrame {
 public:
  DiagramAnimationBarView(TDiagramForm& form, QWidget* parent);
  ~DiagramAnimationBarView() override;

  DiagramAnimationBar& Model() { return bar_; }
  // Widgets from the model; placed and shown as the diagram stores it.
  void Sync();
  // The links AnimateTableRun draws through: its run text starts the step.
  TableAnimationLinks TableLinks();
  // The step the integration driver calls after integration step `step`.
  void IntegrationStep(std::int32_t step, std::int32_t var_no);
  // Runs `calculate` as the bar's calculation: Play down, only the bar,
  // Escape and painting let through meanwhile, the bar back at Stop after.
  void RunAnimated(const std::function<void(const CalcAnimation&)>& calculate);
  // A table run animated by the bar: each run drawn and waited for, the
  // range repeated while Loop is down.
  void AnimateTableRequest(SolveTableRequest& request);
  // After such a table run outside the bar's own calculation.
  void TableRunEnded();

  // Answers the Save Movie dialog in place of its window (tests); nullopt
  // is Cancel.
  std::function<std::optional<SaveMovieDlgModel>(const SaveMovieDlgModel&)>
      AskSaveMovie;
  // Runs the bar's calculation in place of the main window's (tests).
  std::function<void(std::int32_t kind, std::int32_t table,
                     const CalcAnimation& animation)>
      RunCalculation;

  QToolButton* Button(AnimationButton b) const;
  QToolButton* LoopButton() const { return loop_; }
  QToolButton* SaveMovieButton() const { return save_movie_; }
  QLineEdit* RunEdit() const { return run_edit_; }
  QLineEdit* LoopEdit() const { return loop_edit_; }
  QSlider* IntervalBar() const { return interval_; }

  // The set-up dialog "Animation Bar Characteristics" (a right press in
  // development mode); OK and Delete change the document.
  void SetUpBar();
  // The drag: a press, move and release at `global` (screen pixels).
  void DragPress(QPoint global);
  bool DragMove(QPoint global);
  void DragRelease();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Build();
  void Calculate(std::int32_t kind, std::int32_t table);
  void SaveMovieBClick();
  std::optional<SaveMovieDlgModel> RunSaveMovieDialog(
      const SaveMovieDlgModel& m);
  bool Admits(QObject* watched, QEvent* event) const;
  // While the bar's calculation runs: the filter on, input passed on.
  void LetInputThrough(bool on);

  TDiagramForm& form_;
  DiagramAnimationBar bar_;
  AnimationBarDrag drag_;
  TableAnimation steps_;  // the speed and links of the step's wait
  bool running_ = false;  // the bar's own calculation runs
  QToolButton* play_ = nullptr;
  QToolButton* pause_ = nullptr;
  QToolButton* stop_ = nullptr;
  QToolButton* step_ = nullptr;
  QToolButton* loop_ = nullptr;
  QToolButton* save_movie_ = nullptr;
  QLineEdit* loop_edit_ = nullptr;
  QLineEdit* run_edit_ = nullptr;
  QSlider* interval_ = nullptr;
};

}  // namespace kyv

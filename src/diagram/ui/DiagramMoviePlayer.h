// DiagramMoviePlayer.h - the one media player of the Diagram window: it
// follows the movie button pressed last, shows the video inside the
// button's rectangle, plays and pauses, repeats when the button asks and
// keeps the sound off when it asks.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <string>

#include "diagram/DiagramRecs.h"

class QAudioOutput;
class QRect;
class QMediaPlayer;
class QVideoWidget;
class QWidget;

namespace kyv {

class DiagramMoviePlayer final : public QObject {
 public:
  explicit DiagramMoviePlayer(QObject* parent);
  ~DiagramMoviePlayer() override;

  // A press in run mode: a new button takes the player; with its control
  // buttons they show, else a playing movie pauses and any other plays. `canvas` shows the button at `place`
  // (client pixels).
  void Press(TPlotButton& button, QWidget* canvas, const QRect& place);
  // The button's file loaded and its first frame shown (StepMovie).
  void Step(TPlotButton& button, QWidget* canvas, const QRect& place);
  // Stopped and hidden (a cleared document).
  void Stop();
  // The window of the current button changed mode: development mode
  // stops the movie and hides the control buttons, run mode shows them
  // again when the button asks.
  void FollowMode(std::int32_t window_no, bool run_mode);
  bool Playing() const;
  const TPlotButton* Current() const { return current_; }

 private:
  // Points the player at the button; false with the message shown when
  // its file cannot be found.
  bool Load(TPlotButton& button, QWidget* canvas, const QRect& place);
  // The control buttons under the button's rectangle `place`.
  void PlaceControls(const TPlotButton& button, QWidget* canvas, const QRect& place);
  // The frame on screen kept as the button's picture, shown while the
  // movie is paused (a sound keeps none).
  void KeepFrame(TPlotButton& button);
  // One frame forward or back.
  void StepFrames(int frames);

  // Compared only, never followed: the button may go while it plays.
  TPlotButton* current_ = nullptr;
  std::string current_file_;  // for the player's late error reports
  std::int32_t current_window_ = -1;
  bool shows_buttons_ = false;
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* audio_ = nullptr;
  QPointer<QVideoWidget> video_;
  QPointer<QWidget> controls_;  // Step, Pause, Stop, Play, Back
#endif
};

}  // namespace kyv

// DiagramMoviePlayer.h - the one media player of the Diagram window: it
// follows the movie button pressed last, shows the video inside the
// button's rectangle, plays and pauses, repeats when the button asks and
// keeps the sound off when it asks.
#pragma once

#include <QObject>
#include <QPointer>

#include <string>

#include "diagram/DiagramRecs.h"

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;
class QWidget;

namespace kyv {

class DiagramMoviePlayer final : public QObject {
 public:
  explicit DiagramMoviePlayer(QObject* parent);
  ~DiagramMoviePlayer() override;

  // A press in run mode: a new button takes the player; a playing movie
  // pauses, any other plays. `canvas` shows the button at `place`
  // (client pixels).
  void Press(TPlotButton& button, QWidget* canvas, const QRect& place);
  // The button's file loaded and its first frame shown (StepMovie).
  void Step(TPlotButton& button, QWidget* canvas, const QRect& place);
  // Stopped and hidden (development mode, a cleared document).
  void Stop();
  bool Playing() const;
  const TPlotButton* Current() const { return current_; }

 private:
  // Points the player at the button; false with the message shown when
  // its file cannot be found.
  bool Load(TPlotButton& button, QWidget* canvas, const QRect& place);

  // Compared only, never followed: the button may go while it plays.
  TPlotButton* current_ = nullptr;
  std::string current_file_;  // for the player's late error reports
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* audio_ = nullptr;
  QPointer<QVideoWidget> video_;
#endif
};

}  // namespace kyv

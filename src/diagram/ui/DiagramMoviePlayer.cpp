// DiagramMoviePlayer.cpp - the Diagram window's media player.
#include "diagram/ui/DiagramMoviePlayer.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QUrl>
#include <QWidget>

#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QBuffer>
#include <QImage>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#endif

#include <algorithm>
#include <filesystem>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/settings/SearchFolders.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramMovies.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Plays the film and sound files behind diagram buttons with one player that belongs to the main
// diagram window. The form methods at the end find that window, create the player on first need
// and pass it the button, the canvas and the place in client pixels. Press and Step both go
// through Load, which finds the file, sets the source and places the picture and the control row.
// The address in current_ tells which button is loaded. Without Qt's multimedia widgets Load
// reports the missing player and returns false.
static constexpr int kErrorBox = 0;

static void ShowError(int number, std::string_view arg1, std::string_view arg2 = {}) {
  // The error state is set for the message text and cleared after the box closes, so it does not
  // linger as a pending error.
  SetError(number, arg1, arg2);
  ShowMessageDlg(GetMessageText(number), kErrorBox, /*sound=*/true);
  ClearError();
}

DiagramMoviePlayer::DiagramMoviePlayer(QObject* parent) : QObject(parent) {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  player_ = new QMediaPlayer(this);
  audio_ = new QAudioOutput(this);
  player_->setAudioOutput(audio_);
  connect(player_, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error, const QString& reason) {
            // An error that arrives after Stop belongs to no button and is dropped.
            if (current_ == nullptr) return;
            ShowError(kErrMediaNotPlayed, current_file_, FromQString(reason));
          });
#endif
}

DiagramMoviePlayer::~DiagramMoviePlayer() {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  // The picture is a child of a canvas and not of this object, so it is deleted here unless the
  // canvas has already taken it along.
  if (video_) delete video_.data();
#endif
}

bool DiagramMoviePlayer::Playing() const {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  return player_->playbackState() == QMediaPlayer::PlayingState;
#else
  return false;
#endif
}

void DiagramMoviePlayer::Stop() {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  player_->stop();
  if (video_) video_->hide();
  if (controls_) controls_->hide();
#endif
  // With the button forgotten, the next Press loads its source afresh. The window number -1 stands
  // for no window.
  current_ = nullptr;
  current_window_ = -1;
}

void DiagramMoviePlayer::FollowMode(std::int32_t window_no, bool run_mode) {
  if (current_ == nullptr || window_no != current_window_) return;
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  // Leaving run mode stops playback but keeps the button loaded. On return the control row appears
  // only if the button asked for it.
  if (!run_mode && Playing()) player_->stop();
  if (controls_) controls_->setVisible(run_mode && shows_buttons_);
#else
  (void)run_mode;
#endif
}

void DiagramMoviePlayer::StepFrames(int frames) {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  // Without a known rate a frame is taken as 1/25 s.
  double rate = player_->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
  // Written this way the test catches a missing rate, which reads as 0, and also a value that is
  // not a number.
  if (!(rate > 0)) rate = 25;
  player_->pause();
  // The step is rounded to whole milliseconds: 25 frames a second give 40, 30 give 33. A negative
  // `frames` steps back, and the position stops at 0.
  const qint64 step = static_cast<qint64>(1000 / rate + 0.5);
  player_->setPosition(std::max<qint64>(0, player_->position() + frames * step));
#else
  (void)frames;
#endif
}

void DiagramMoviePlayer::KeepFrame(TPlotButton& button) {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  // The old glyph goes first, so when no frame can be had the button is left without one rather
  // than with a stale picture.
  button.GlyphBytes.clear();
  if (!video_ || button.NativeW <= 0 || button.NativeH <= 0) return;
  const QImage frame = video_->videoSink()->videoFrame().toImage();
  if (frame.isNull()) return;
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  // The frame is scaled to the button's own size without keeping its proportions.
  if (!frame.scaled(button.Bounds.Width, button.Bounds.Height).save(&out, "BMP")) return;
  button.GlyphBytes.assign(bytes.begin(), bytes.end());
  if (QWidget* canvas = video_->parentWidget()) canvas->update();
#else
  (void)button;
#endif
}

void DiagramMoviePlayer::PlaceControls(const TPlotButton& button, QWidget* canvas,
                                       const QRect& place) {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  // The row is a child of the canvas, so a button on another canvas needs a new one. Deleting the
  // old row deletes its tool buttons with it.
  if (!controls_ || controls_->parentWidget() != canvas) {
    if (controls_) delete controls_.data();
    controls_ = new QWidget(canvas);
    controls_->setObjectName(QStringLiteral("MediaPlayerButtons"));
    auto* row = new QHBoxLayout(controls_);  // owned by the row
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto add = [&](const char* name, auto action) {
      auto* b = new QToolButton(controls_);
      b->setObjectName(QString::fromLatin1(name));
      b->setText(QString::fromLatin1(name));
      connect(b, &QToolButton::clicked, this, action);
      row->addWidget(b);
    };
    add("Step", [this] { StepFrames(1); });
    add("Pause", [this] { player_->pause(); });
    // This ends playback only; unlike the Stop method it keeps the button loaded and the widgets
    // visible.
    add("Stop", [this] { player_->stop(); });
    add("Play", [this] { player_->play(); });
    add("Back", [this] { StepFrames(-1); });
    // The row needs its final width now, because the position below is worked out from it.
    controls_->adjustSize();
  }
  // The place is computed in document pixels; `place` tells the scroll.
  const PlayerPlace p = PositionMediaPlayerButtons(button, controls_->width());
  // Bounds less `place` is the scroll. With Bounds.Left 500 and place.left() 380 the scroll is
  // 120, so a computed Left of 510 becomes 390 on the canvas.
  controls_->move(p.Left - (button.Bounds.Left - place.left()),
                  p.Top - (button.Bounds.Top - place.top()));
  controls_->setVisible(button.ShowButtons);
  // The row must lie above the picture, which may have been created on the same canvas after it.
  controls_->raise();
#else
  (void)button;
  (void)canvas;
  (void)place;
#endif
}

bool DiagramMoviePlayer::Load(TPlotButton& button, QWidget* canvas,
                              const QRect& place) {
  std::filesystem::path file;
  // The file is looked up before anything changes, so a missing one leaves the movie loaded before
  // as it was.
  if (!LocateFile(button.LinkButtonFileName, file)) {
    ShowError(kErrFileNotFound, button.LinkButtonFileName);
    return false;
  }
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  // For the same button the source is not set again, which would lose the position; a paused film
  // can therefore go on from where it stood.
  if (current_ != &button) {
    player_->stop();
    current_ = &button;
    // The name is stored before the source is set, because the error handler reads it if the file
    // cannot be played.
    current_file_ = button.LinkButtonFileName;
    current_window_ = button.WindowNo;
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  }
  // A sound shows no picture.
  const bool picture = button.NativeW > 0 && button.NativeH > 0;
  if (picture && (!video_ || video_->parentWidget() != canvas)) {
    if (video_) delete video_.data();
    video_ = new QVideoWidget(canvas);
    video_->setObjectName(QStringLiteral("MediaPlayer1"));
    // A press on the picture reaches the button below it.
    video_->setAttribute(Qt::WA_TransparentForMouseEvents);
    player_->setVideoOutput(video_);
  }
  // A sound hides the picture left by an earlier film instead of deleting it.
  if (video_) {
    video_->setGeometry(place);
    video_->setVisible(picture);
  }
  shows_buttons_ = button.ShowButtons;
  PlaceControls(button, canvas, place);
  // Sound and repeat are applied at each load, so a changed setting takes effect at the next press
  // even for the button already loaded.
  audio_->setMuted(!button.WithSound);
  player_->setLoops(button.AutoRepeat ? QMediaPlayer::Infinite : 1);
  return true;
#else
  (void)canvas;
  (void)place;
  ShowError(kErrMediaPlayerMissing, button.LinkButtonFileName);
  return false;
#endif
}

void DiagramMoviePlayer::Press(TPlotButton& button, QWidget* canvas,
                               const QRect& place) {
  // This must be read before Load, which makes the button the current one.
  const bool same = current_ == &button;
  if (!Load(button, canvas, place)) return;
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  // A button with control buttons only shows them: they play it.
  if (button.ShowButtons) return;
  // A second press during playback pauses and keeps the frame as the button's glyph; a third one
  // plays on.
  if (same && Playing()) {
    player_->pause();
    KeepFrame(button);
    return;
  }
  player_->play();
#else
  (void)same;
#endif
}

void DiagramMoviePlayer::Step(TPlotButton& button, QWidget* canvas,
                              const QRect& place) {
  if (!Load(button, canvas, place)) return;
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  // The film is left paused at its start.
  player_->setPosition(0);
  player_->pause();
#endif
}

// The button's rectangle in client pixels of its window.
static QRect ClientPlace(const TPlotButton& button, std::int32_t window_no) {
  const DiagramWindowRec& w = DiagramWindowOf(window_no);
  const ControlBounds& b = button.Bounds;
  // Scrolling moves the content the other way: Left 500 with Scroll.X 120 lies at 380 in the
  // client.
  return QRect(b.Left - w.Scroll.X, b.Top - w.Scroll.Y, b.Width, b.Height);
}

void TDiagramForm::PressMovieButton(TPlotButton& button) {
  // Window 0 is the main window itself; the others reach it through their owner, which may already
  // be gone.
  TDiagramForm* main = window_no_ == 0 ? this : owner_.data();
  if (main == nullptr) return;
  if (main->movie_ == nullptr) main->movie_ = new DiagramMoviePlayer(main);
  main->movie_->Press(button, Canvas()->viewport(), ClientPlace(button, window_no_));
}

void TDiagramForm::FollowMovieMode() {
  TDiagramForm* main = window_no_ == 0 ? this : owner_.data();
  if (main == nullptr || main->movie_ == nullptr) return;
  main->movie_->FollowMode(window_no_, InRunMode(DiagramWindowOf(window_no_)));
}

void TDiagramForm::StepMovies() {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  TDiagramForm* main = window_no_ == 0 ? this : owner_.data();
  // A movie that is already current is left alone.
  if (main == nullptr || (main->movie_ != nullptr && main->movie_->Current()))
    return;
  for (auto& b : DiagramFormState().ButtonList) {
    // Sounds have no picture to show and are skipped. The file is tested here because Load would
    // put up an error message for a missing one.
    if (b->ButtonType != TButtonType::MovieBButton || b->WindowNo != window_no_ ||
        b->NativeW <= 0 || !FileFound(b->LinkButtonFileName))
      continue;
    if (main->movie_ == nullptr) main->movie_ = new DiagramMoviePlayer(main);
    main->movie_->Step(*b, Canvas()->viewport(), ClientPlace(*b, window_no_));
  }
#endif
}

}  // namespace kyv

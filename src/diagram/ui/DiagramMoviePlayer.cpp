// DiagramMoviePlayer.cpp - the Diagram window's media player.
#include "diagram/ui/DiagramMoviePlayer.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QUrl>
#include <QWidget>

#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoWidget>
#endif

#include <filesystem>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/settings/SearchFolders.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/ui/QtText.h"

namespace kyv {

static constexpr int kErrorBox = 0;

static void ShowError(int number, std::string_view arg1, std::string_view arg2 = {}) {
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
            if (current_ == nullptr) return;
            ShowError(kErrMediaNotPlayed, current_file_, FromQString(reason));
          });
#endif
}

DiagramMoviePlayer::~DiagramMoviePlayer() {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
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
#endif
  current_ = nullptr;
}

bool DiagramMoviePlayer::Load(TPlotButton& button, QWidget* canvas,
                              const QRect& place) {
  std::filesystem::path file;
  if (!LocateFile(button.LinkButtonFileName, file)) {
    ShowError(kErrFileNotFound, button.LinkButtonFileName);
    return false;
  }
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  if (current_ != &button) {
    player_->stop();
    current_ = &button;
    current_file_ = button.LinkButtonFileName;
    player_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  }
  if (!video_ || video_->parentWidget() != canvas) {
    if (video_) delete video_.data();
    video_ = new QVideoWidget(canvas);
    video_->setObjectName(QStringLiteral("MediaPlayer1"));
    // A press on the picture reaches the button below it.
    video_->setAttribute(Qt::WA_TransparentForMouseEvents);
    player_->setVideoOutput(video_);
  }
  video_->setGeometry(place);
  // A sound shows no picture.
  video_->setVisible(button.NativeW > 0 && button.NativeH > 0);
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
  const bool same = current_ == &button;
  if (!Load(button, canvas, place)) return;
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  if (same && Playing()) {
    player_->pause();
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
  player_->setPosition(0);
  player_->pause();
#endif
}

// The button's rectangle in client pixels of its window.
static QRect ClientPlace(const TPlotButton& button, std::int32_t window_no) {
  const DiagramWindowRec& w = DiagramWindowOf(window_no);
  const ControlBounds& b = button.Bounds;
  return QRect(b.Left - w.Scroll.X, b.Top - w.Scroll.Y, b.Width, b.Height);
}

void TDiagramForm::PressMovieButton(TPlotButton& button) {
  TDiagramForm* main = window_no_ == 0 ? this : owner_.data();
  if (main == nullptr) return;
  if (main->movie_ == nullptr) main->movie_ = new DiagramMoviePlayer(main);
  main->movie_->Press(button, Canvas()->viewport(), ClientPlace(button, window_no_));
}

void TDiagramForm::StepMovies() {
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  TDiagramForm* main = window_no_ == 0 ? this : owner_.data();
  if (main == nullptr || (main->movie_ != nullptr && main->movie_->Current()))
    return;
  for (auto& b : DiagramFormState().ButtonList) {
    if (b->ButtonType != TButtonType::MovieBButton || b->WindowNo != window_no_ ||
        b->NativeW <= 0 || !FileFound(b->LinkButtonFileName))
      continue;
    if (main->movie_ == nullptr) main->movie_ = new DiagramMoviePlayer(main);
    main->movie_->Step(*b, Canvas()->viewport(), ClientPlace(*b, window_no_));
  }
#endif
}

}  // namespace kyv

// QtServices.cpp - the services interface over Qt Widgets.
#include "platform/ui/QtServices.h"

#include "core/report/ProgressDisplay.h"
#include "core/ui/TMacroMessage.h"
#include "core/ui/TProgressDlg.h"
#include "core/ui/TRoutineErrorBox.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMimeData>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>
#ifdef KYV_HAVE_QT_MULTIMEDIA
#include <QSoundEffect>
#endif

#include <time.h>

#include <cstdint>
#include <system_error>

namespace kyv {

namespace fs = std::filesystem;

// Polling for a stop request lets pending input run at most this often.
inline constexpr std::chrono::milliseconds kStopPollInterval{250};
// The solver lets events run after every Jacobian entry and pivot; the
// event loop runs at most this often, so those calls cost one read of the
// coarse clock (a few nanoseconds, ticks of some milliseconds).
inline constexpr std::int64_t kEventsIntervalMs = 50;

static std::int64_t CoarseTickMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

QtServices::QtServices(QWidget* parent)
    : OpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      parent_(parent) {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->installEventFilter(this);
}

QtServices::~QtServices() {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->removeEventFilter(this);
}

static QMessageBox::Icon IconOf(DialogType type) {
  switch (type) {
    case DialogType::Warning:
      return QMessageBox::Warning;
    case DialogType::Error:
      return QMessageBox::Critical;
    case DialogType::Information:
      return QMessageBox::Information;
    case DialogType::Confirmation:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

static QString TitleOf(DialogType type) {
  switch (type) {
    case DialogType::Warning:
      return QStringLiteral("Warning");
    case DialogType::Error:
      return QStringLiteral("Error");
    case DialogType::Information:
      return QStringLiteral("Information");
    case DialogType::Confirmation:
      return QStringLiteral("Confirm");
  }
  return {};
}

// The engine's buttons in the box's own order, with their results.
struct ButtonMap {
  std::uint32_t flag;
  QMessageBox::StandardButton button;
  int result;
};
static constexpr ButtonMap kButtons[] = {
    {kButtonYes, QMessageBox::Yes, kResultYes},
    {kButtonNo, QMessageBox::No, kResultNo},
    {kButtonOk, QMessageBox::Ok, kResultOk},
    {kButtonAll, QMessageBox::YesToAll, kResultAll},
    {kButtonCancel, QMessageBox::Cancel, kResultCancel},
};

// The answer of a box closed by the window frame or Escape.
static int EscapeResult(std::uint32_t buttons) {
  if (buttons & kButtonCancel) return kResultCancel;
  if (buttons & kButtonNo) return kResultNo;
  return kResultOk;
}

static int ShowAlert(const MessageBoxRequest& request, QWidget* parent) {
  TRoutineErrorBox alert(parent);
  if (!request.caption.empty()) alert.setWindowTitle(ToQString(request.caption));
  alert.SetMessage(request.text);
  alert.SetHelpContext(request.help_context);
  alert.HasWarnings = request.warnings_collected;
  alert.doShowWarnings = request.show_warnings;
  const int result = alert.exec();
  if (result == kTracebackResult) return kResultYes;
  if (result == QDialog::Accepted) return kResultOk;
  return EscapeResult(request.buttons);
}

int QtServices::ShowMessageBox(const MessageBoxRequest& request) {
  if (request.offer_traceback) return ShowAlert(request, parent_);
  const QString title = request.caption.empty() ? TitleOf(request.type)
                                                : ToQString(request.caption);
  QMessageBox box(IconOf(request.type), title,
                  ToQString(request.text), QMessageBox::NoButton, parent_);
  for (const ButtonMap& b : kButtons)
    if (request.buttons & b.flag) box.addButton(b.button);
  if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
  const int pressed = box.exec();
  for (const ButtonMap& b : kButtons)
    if (pressed == b.button) return b.result;
  return EscapeResult(request.buttons);
}

QString FileDialogFilters(const std::string& filters) {
  const QStringList parts =
      ToQString(filters).split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << parts[i] + QStringLiteral(" (") + pattern + QStringLiteral(")");
  }
  return out.join(QStringLiteral(";;"));
}

static QString SelectedFilter(const FileOpenRequest& request) {
  const QStringList filters =
      FileDialogFilters(request.filters).split(QStringLiteral(";;"));
  const int i = request.filter_index - 1;
  if (i < 0 || i >= filters.size()) return {};
  return filters[i];
}

// A file dialog wide enough that the name, size, type and date columns
// show, in the detailed view.
static constexpr int kFileDialogWidth = 900;   // [px]
static constexpr int kFileDialogHeight = 560;  // [px]

static void PrepareFileDialog(QFileDialog& dialog,
                              const FileOpenRequest& request) {
  dialog.setViewMode(QFileDialog::Detail);
  dialog.resize(kFileDialogWidth, kFileDialogHeight);
  const QString selected = SelectedFilter(request);
  if (!selected.isEmpty()) dialog.selectNameFilter(selected);
}

fs::path QtServices::ChooseFileToOpen(const FileOpenRequest& request) {
  QFileDialog dialog(parent_, ToQString(request.title),
                     ToQString(request.file_name),
                     FileDialogFilters(request.filters));
  dialog.setFileMode(QFileDialog::ExistingFile);
  PrepareFileDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return fs::path(dialog.selectedFiles().front().toStdString());
}

std::vector<fs::path> QtServices::ChooseFilesToOpen(
    const FileOpenRequest& request) {
  QFileDialog dialog(parent_, ToQString(request.title),
                     ToQString(request.file_name),
                     FileDialogFilters(request.filters));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  PrepareFileDialog(dialog, request);
  std::vector<fs::path> files;
  if (dialog.exec() != QDialog::Accepted) return files;
  for (const QString& name : dialog.selectedFiles())
    files.emplace_back(name.toStdString());
  return files;
}

// The extension of a filter "Caption (*.EXT)", empty for "*" or several.
static QString FilterExtension(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(QStringLiteral("(*."));
  if (open < 0) return {};
  const QString ext = filter.mid(open + 2).chopped(1);
  return ext.contains(QLatin1Char(' ')) || ext.contains(QLatin1Char('*'))
             ? QString()
             : ext;
}

fs::path QtServices::ChooseFileToSave(const FileOpenRequest& request) {
  int chosen_filter = 0;
  return ChooseFileToSaveAs(request, chosen_filter);
}

fs::path QtServices::ChooseFileToSaveAs(const FileOpenRequest& request,
                                        int& chosen_filter) {
  chosen_filter = request.filter_index;
  QFileDialog dialog(parent_, ToQString(request.title),
                     ToQString(request.file_name),
                     FileDialogFilters(request.filters));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(ToQString(request.default_extension));
  PrepareFileDialog(dialog, request);
  // Choosing a type gives the typed name that type's extension.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) {
                     const QString ext = FilterExtension(filter);
                     auto* edit =
                         dialog.findChild<QLineEdit*>(QStringLiteral(
                             "fileNameEdit"));
                     if (ext.isEmpty() || edit == nullptr ||
                         edit->text().isEmpty())
                       return;
                     QString name = edit->text();
                     const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
                     if (dot > 0) name.truncate(dot);
                     edit->setText(name + ext);
                   });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  const QStringList filters =
      FileDialogFilters(request.filters).split(QStringLiteral(";;"));
  const qsizetype at = filters.indexOf(dialog.selectedNameFilter());
  if (at >= 0) chosen_filter = static_cast<int>(at) + 1;
  return fs::path(dialog.selectedFiles().front().toStdString());
}

void QtServices::ProcessPendingEvents() {
  const std::int64_t now = CoarseTickMs();
  if (now - last_events_ms_ < kEventsIntervalMs) return;
  last_events_ms_ = now;
  // The modal progress dialog takes Abort and Escape; without it, input
  // waits until the running command ends. Input held back here is not
  // delivered by a later full pass on X11 until new X traffic arrives, so
  // a window that takes input while busy must get it on every pass.
  const bool progress_shown = progress_ != nullptr && progress_->isVisible();
  QCoreApplication::processEvents(progress_shown || input_while_busy_
                                      ? QEventLoop::AllEvents
                                      : QEventLoop::ExcludeUserInputEvents);
}

void QtServices::Beep() { QApplication::beep(); }

bool QtServices::PlaySoundFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
#ifdef KYV_HAVE_QT_MULTIMEDIA
  sound_ = std::make_unique<QSoundEffect>();
  sound_->setSource(
      QUrl::fromLocalFile(QString::fromStdString(file.string())));
  sound_->play();
  return true;
#else
  Beep();
  return true;
#endif
}

bool QtServices::StopRequested() {
  const auto now = std::chrono::steady_clock::now();
  if (now - last_poll_ >= kStopPollInterval) {
    last_poll_ = now;
    QCoreApplication::processEvents();
  }
  return stop_requested_;
}

bool QtServices::ControlKeyHeld() {
  return QGuiApplication::queryKeyboardModifiers().testFlag(
      Qt::ControlModifier);
}

void QtServices::RequestStop() {
  stop_requested_ = true;
  if (progress_ != nullptr) progress_->RequestStop();
}

TProgressDlg* QtServices::ProgressDialog() const { return progress_; }

void QtServices::BeginProgress(const std::string& caption) {
  if (ProgressQuiet()) return;
  if (progress_ == nullptr) {
    // Owned by the parent window, or deleted in EndProgress.
    progress_ = new TProgressDlg(parent_);
    if (OnProgressCreated) OnProgressCreated(*progress_);
  }
  progress_->SetCaption(caption);
  progress_->FormActivate();
  progress_->show();
  progress_->Draw();
}

void QtServices::UpdateProgress(double, const std::string&) {
  // The dialog draws from the shared area; this only redraws it now.
  if (progress_ != nullptr) progress_->Draw();
}

void QtServices::EndProgress(bool completed) {
  if (progress_ == nullptr) return;
  if (completed) {
    progress_->WaitEvent();
    // A stop request that ended the summary is used up: the calculation
    // had already ended, and the next one must not stop at once.
    stop_requested_ = false;
  }
  TProgressDlg* done = progress_;
  progress_ = nullptr;
  done->hide();
  done->deleteLater();
}

void QtServices::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

std::string QtServices::ClipboardText() {
  return FromQString(QGuiApplication::clipboard()->text());
}

static bool IsPictureMime(std::string_view mime) {
  return mime.substr(0, 6) == "image/";
}

void QtServices::SetClipboardFormats(
    const std::vector<ClipboardFormat>& formats) {
  auto* data = new QMimeData;  // the clipboard takes it
  for (const ClipboardFormat& f : formats) {
    if (f.mime == kMimePlainText) {
      data->setText(ToQString(f.bytes));
      continue;
    }
    // A picture is a file's bytes, which no text conversion may touch.
    if (IsPictureMime(f.mime)) {
      const QByteArray bytes(f.bytes.data(), static_cast<qsizetype>(f.bytes.size()));
      data->setData(QString::fromLatin1(f.mime), bytes);
      // Readers in this program ask for an image as such.
      QImage image;
      if (f.mime != "image/svg+xml" && !data->hasImage() && image.loadFromData(bytes))
        data->setImageData(image);
      continue;
    }
    data->setData(QString::fromLatin1(f.mime), ToQString(f.bytes).toUtf8());
  }
  QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<std::string> QtServices::ClipboardFormatBytes(
    std::string_view mime) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr) return std::nullopt;
  if (mime == kMimePlainText) {
    if (!data->hasText()) return std::nullopt;
    return FromQString(data->text());
  }
  const QString name = QString::fromLatin1(mime.data(),
                                           static_cast<qsizetype>(mime.size()));
  if (!data->hasFormat(name)) return std::nullopt;
  const QByteArray bytes = data->data(name);
  if (IsPictureMime(mime))
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return FromQString(QString::fromUtf8(bytes));
}

bool QtServices::OpenHelpPage(const fs::path& page, std::string_view anchor) {
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(page.string()));
  if (!anchor.empty()) url.setFragment(ToQString(std::string(anchor)));
  return OpenUrl && OpenUrl(url);
}

std::optional<std::string> QtServices::QueryText(
    const TextQueryRequest& request) {
  bool ok = false;
  const QString text = QInputDialog::getText(
      parent_, ToQString(request.caption), ToQString(request.prompt),
      QLineEdit::Normal, ToQString(request.default_text), &ok);
  if (!ok) return std::nullopt;
  return FromQString(text);
}

bool QtServices::eventFilter(QObject* watched, QEvent* event) {
  // Escape stops only the calculation whose progress shows; any other
  // Escape (closing a dialog) must not stop the next calculation at once.
  if (progress_ != nullptr && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    RequestStop();
  return QObject::eventFilter(watched, event);
}

}  // namespace kyv

namespace kyv {

int QtServices::ShowMacroMessage(const MacroMessageRequest& request) {
  TMacroMessage box(request, parent_);
  if (OnMacroMessageCreated) OnMacroMessageCreated(box);
  const int result = box.exec();
  return result >= 1 && result <= 3 ? result : 0;
}

namespace {

// Drops keyboard and mouse input while a macro pauses, except the run
// buttons of the Macro window; Escape ends the pause.
class PauseInputFilter final : public QObject {
 public:
  bool escaped = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
          escaped = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return !watched->property("macroRunControl").toBool();
      default:
        return false;
    }
  }
};

}  // namespace

bool QtServices::WaitMacroPause(std::uint32_t milliseconds,
                                const std::function<bool()>& stop) {
  PauseInputFilter filter;
  QCoreApplication::instance()->installEventFilter(&filter);
  QElapsedTimer elapsed;
  elapsed.start();
  constexpr int kStepMs = 20;
  bool stopped = false;
  while (static_cast<std::uint64_t>(elapsed.elapsed()) < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kStepMs);
    if (filter.escaped || stop_requested_ || (stop && stop())) {
      stopped = true;
      break;
    }
  }
  QCoreApplication::instance()->removeEventFilter(&filter);
  return !stopped;
}

}  // namespace kyv

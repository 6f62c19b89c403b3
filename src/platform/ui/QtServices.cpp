// QtServices.cpp - the services interface over Qt Widgets.
#include "platform/ui/QtServices.h"

#include "platform/ui/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStringList>
#include <QUrl>
#ifdef KYV_HAVE_QT_MULTIMEDIA
#include <QSoundEffect>
#endif

#include <system_error>

namespace kyv {

namespace fs = std::filesystem;

// Polling for a stop request lets pending input run at most this often.
inline constexpr std::chrono::milliseconds kStopPollInterval{250};
inline constexpr int kProgressSteps = 1000;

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

int QtServices::ShowMessageBox(const MessageBoxRequest& request) {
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
  // Closed by the window frame or Escape: the box's escape answer.
  if (request.buttons & kButtonCancel) return kResultCancel;
  if (request.buttons & kButtonNo) return kResultNo;
  return kResultOk;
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

fs::path QtServices::ChooseFileToOpen(const FileOpenRequest& request) {
  QString selected = SelectedFilter(request);
  const QString name = QFileDialog::getOpenFileName(
      parent_, ToQString(request.title), ToQString(request.file_name),
      FileDialogFilters(request.filters), &selected);
  return fs::path(name.toStdString());
}

fs::path QtServices::ChooseFileToSave(const FileOpenRequest& request) {
  int chosen_filter = 0;
  return ChooseFileToSaveAs(request, chosen_filter);
}

fs::path QtServices::ChooseFileToSaveAs(const FileOpenRequest& request,
                                        int& chosen_filter) {
  chosen_filter = request.filter_index;
  QString selected = SelectedFilter(request);
  QFileDialog dialog(parent_, ToQString(request.title),
                     ToQString(request.file_name),
                     FileDialogFilters(request.filters));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(ToQString(request.default_extension));
  if (!selected.isEmpty()) dialog.selectNameFilter(selected);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  const QStringList filters =
      FileDialogFilters(request.filters).split(QStringLiteral(";;"));
  const qsizetype at = filters.indexOf(dialog.selectedNameFilter());
  if (at >= 0) chosen_filter = static_cast<int>(at) + 1;
  return fs::path(dialog.selectedFiles().front().toStdString());
}

void QtServices::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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

void QtServices::BeginProgress(const std::string& caption) {
  if (progress_ == nullptr) {
    // Owned by the parent window, or deleted in EndProgress.
    progress_ = new QProgressDialog(parent_);
    progress_->setRange(0, kProgressSteps);
    progress_->setCancelButtonText(QStringLiteral("Stop"));
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, this,
            [this] { RequestStop(); });
  }
  progress_->setWindowTitle(ToQString(caption));
  progress_->setValue(0);
  progress_->show();
}

void QtServices::UpdateProgress(double fraction, const std::string& text) {
  if (progress_ == nullptr) return;
  progress_->setLabelText(ToQString(text));
  progress_->setValue(static_cast<int>(fraction * kProgressSteps));
}

void QtServices::EndProgress() {
  if (progress_ == nullptr) return;
  progress_->hide();
  progress_->deleteLater();
}

void QtServices::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

std::string QtServices::ClipboardText() {
  return FromQString(QGuiApplication::clipboard()->text());
}

bool QtServices::OpenHelpPage(const fs::path& page, std::string_view anchor) {
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(page.string()));
  if (!anchor.empty()) url.setFragment(ToQString(std::string(anchor)));
  return OpenUrl && OpenUrl(url);
}

bool QtServices::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    RequestStop();
  return QObject::eventFilter(watched, event);
}

}  // namespace kyv

// QtServices.h - the services interface in the desktop program: message
// boxes (the error box with Traceback for errors inside user routines),
// file choosers, sounds, the stop flag (Escape anywhere in the program),
// the calculation progress dialog, clipboard text and help pages in the
// desktop's browser.
#pragma once

#include "platform/Services.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QSoundEffect;
class QUrl;
class QWidget;

namespace kyv {

class TProgressDlg;

class QtServices : public Services, public QObject {
 public:
  // Dialogs are shown over `parent` (may be null until it exists).
  explicit QtServices(QWidget* parent = nullptr);
  ~QtServices() override;

  void SetParentWidget(QWidget* parent) { parent_ = parent; }

  int ShowMessageBox(const MessageBoxRequest& request) override;
  std::vector<std::filesystem::path> ChooseFilesToOpen(
      const FileOpenRequest& request) override;
  std::filesystem::path ChooseFileToOpen(
      const FileOpenRequest& request) override;
  std::filesystem::path ChooseFileToSave(
      const FileOpenRequest& request) override;
  std::filesystem::path ChooseFileToSaveAs(const FileOpenRequest& request,
                                           int& chosen_filter) override;
  void ProcessPendingEvents() override;
  void Beep() override;
  bool PlaySoundFile(const std::filesystem::path& file) override;
  bool StopRequested() override;
  void ClearStopRequest() override { stop_requested_ = false; }
  bool ControlKeyHeld() override;
  void BeginProgress(const std::string& caption) override;
  void UpdateProgress(double fraction, const std::string& text) override;
  void EndProgress(bool completed) override;
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  // Every format's text goes on the clipboard as UTF-8, text/plain as the
  // clipboard's text.
  void SetClipboardFormats(
      const std::vector<ClipboardFormat>& formats) override;
  std::optional<std::string> ClipboardFormatBytes(
      std::string_view mime) override;
  bool OpenHelpPage(const std::filesystem::path& page,
                    std::string_view anchor) override;
  std::optional<std::string> QueryText(
      const TextQueryRequest& request) override;
  int ShowMacroMessage(const MacroMessageRequest& request) override;
  bool WaitMacroPause(std::uint32_t milliseconds,
                      const std::function<bool()>& stop) override;
  // Called with each macro message box before it shows (tests).
  std::function<void(QDialog&)> OnMacroMessageCreated;

  // Opens a help page's address; the desktop's browser by default.
  std::function<bool(const QUrl&)> OpenUrl;

  // Sets the stop flag, as Escape does; it also ends the summary's wait.
  void RequestStop();
  // While on, the busy waits deliver input too: a modal window that runs a
  // program takes its own Escape and Cancel.
  void SetInputWhileBusy(bool on) { input_while_busy_ = on; }
  bool InputWhileBusy() const { return input_while_busy_; }

  // The progress dialog of the calculation running, null when none or
  // quiet.
  TProgressDlg* ProgressDialog() const;
  // Called with each progress dialog made, before it shows (tests).
  std::function<void(TProgressDlg&)> OnProgressCreated;

 protected:
  // Escape pressed anywhere in the program asks to stop.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> parent_;
  QPointer<TProgressDlg> progress_;
  bool stop_requested_ = false;
  bool input_while_busy_ = false;
  std::chrono::steady_clock::time_point last_poll_{};
  std::int64_t last_events_ms_ = 0;  // [ms] coarse clock of the last run
#ifdef KYV_HAVE_QT_MULTIMEDIA
  std::unique_ptr<QSoundEffect> sound_;
#endif
};

// The file-dialog filter text of a "caption|pattern|" list.
QString FileDialogFilters(const std::string& filters);

}  // namespace kyv

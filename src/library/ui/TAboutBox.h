// TAboutBox.h - the start-up box: the product's name and version, the
// user, the system and a newer-version notice. It stands while the user
// libraries load, then waits a few seconds for Continue or Preferences.
// The same box serves the About command. TSelTXB picks one of several
// textbook menu files once start-up is over.
#pragma once

#include <QEventLoop>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/ui/TDlgForm.h"
#include "library/StartupBox.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kyv {

class TAboutBox : public TDlgForm {
 public:
  TAboutBox(QWidget* main_window, const StartupBoxLines& lines);

  // Shows the box centred on the main window with "Loading files ... ".
  void ShowLoading();

  // The wait: Continue, Enter, Esc or "C" end it, Preferences or "P"
  // open the preferences first; after `wait_ms` it ends by itself.
  // Keys with Ctrl held do nothing.
  void WaitEvent(std::uint32_t wait_ms = kStartupWaitMs);
  bool Waiting() const { return waiting_; }
  bool PreferencesOpened() const { return preferences_opened_; }

  // Runs the Preferences dialog on its first tab (with what follows OK).
  std::function<void()> OpenPreferences;
  // Called once the wait has begun (tests act on the box there).
  std::function<void(TAboutBox&)> OnWaitStarted;

  QLabel* VersionStr = nullptr;
  QLabel* MemoryStr = nullptr;
  QLabel* ID1 = nullptr;
  QLabel* ID2 = nullptr;
  QLabel* ID3 = nullptr;
  QLabel* OS = nullptr;
  QLabel* LV = nullptr;
  QLabel* Loading = nullptr;
  QPushButton* SETUPPRFButton = nullptr;
  QPushButton* OKButton = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Closing the box ends the wait as Continue does.
  void reject() override;

 private:
  void EndWait();
  void RunPreferences();

  QWidget* main_window_;
  QEventLoop loop_;
  bool waiting_ = false;
  bool preferences_opened_ = false;
  std::uint32_t wait_start_ = 0;
  std::uint32_t wait_ms_ = kStartupWaitMs;
};

// The textbook menu chooser over `names`, the last selected.
class TSelTXB : public TDlgForm {
 public:
  TSelTXB(QWidget* main_window, const QStringList& names);
  // The chosen row; nullopt when nothing is selected.
  std::optional<std::size_t> Choice() const;

  QListWidget* TextbookList = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

// Runs the chooser; the chosen row, nullopt for Cancel.
std::optional<std::size_t> ChooseTextbookFile(QWidget* main_window,
                                              const QStringList& names);

}  // namespace kyv

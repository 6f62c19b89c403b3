// TLibMangDlg.h - the library manager dialog: which files of the
// user-library folders load when the program starts, as check boxes over
// the library manager model.
#pragma once

#include <filesystem>
#include <functional>

#include "core/ui/TDlgForm.h"
#include "library/LibraryManagerModel.h"

class QListWidget;
class QPushButton;

namespace kyv {

class TLibMangDlg : public TDlgForm {
 public:
  // The list of `file` (LibraryManagerFile() when empty).
  explicit TLibMangDlg(QWidget* parent = nullptr,
                       std::filesystem::path file = {});

  LibraryManagerModel& Model() { return model_; }

  // Shows a help file; the help viewer by default.
  std::function<void(const std::filesystem::path& help)> OnShowHelp;

  QListWidget* ListBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* AllButton = nullptr;
  QPushButton* NoneButton = nullptr;
  QPushButton* HelpBtn = nullptr;

  // OK: writes the list; the dialog stays open when that fails.
  void OKBtnClick();

 private:
  void Fill();
  void ListBoxClick();
  void HelpBtnClick();
  void ShowHelpFile(const std::filesystem::path& help);

  LibraryManagerModel model_;
};

}  // namespace kyv

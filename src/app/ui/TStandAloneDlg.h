// TStandAloneDlg.h - File > Make Distributable Program: the agreement, the
// Distributable Program Setup dialog over DistributableSetup, and the
// "Notice!" dialog that chooses the library folders copied with it.
#pragma once

#include <QListWidget>

#include <array>
#include <optional>
#include <string>

#include "app/DistributableBuild.h"
#include "app/DistributableSetup.h"
#include "core/ui/TDlgForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace kyv {

class MainWindow;

// The agreement shown before the first build of a run.
class TIAgreeForm : public QDialog {
 public:
  explicit TIAgreeForm(QWidget* parent = nullptr);
  QPushButton* AgreeButton() const { return agree_; }
  QPushButton* DeclineButton() const { return decline_; }

 private:
  QPushButton* agree_ = nullptr;
  QPushButton* decline_ = nullptr;
};

// The library folders and files copied with the program.
class TStdAloneMsgDlg : public TDlgForm {
 public:
  TStdAloneMsgDlg(const std::string& exe_name, LibraryChoice choice,
                  QWidget* parent = nullptr);
  QListWidget* FileList() const { return file_list_; }
  QPushButton* IncludeBtn() const { return include_; }
  // Include: the chosen files added, checked.
  void IncludeBtnClick();
  // The list with its check marks as they are now.
  LibraryChoice Choice() const;

 private:
  void FillList();
  LibraryChoice choice_;
  QListWidget* file_list_ = nullptr;
  QPushButton* include_ = nullptr;
};

// The list of the third page: a drop moves the dragged row to the row
// under the pointer.
class ReorderListBox : public QListWidget {
 public:
  explicit ReorderListBox(QWidget* parent = nullptr);
  std::function<void(int from, int to)> Moved;

 protected:
  void dropEvent(QDropEvent* event) override;
};

class TStandAloneDlg : public TDlgForm {
 public:
  explicit TStandAloneDlg(QWidget* parent = nullptr);

  DistributableSetup Model;
  BuildHooks Hooks;

  // Fills the defaults from the document `document_file`.
  void Activate(const std::string& document_file);

  QTabWidget* TabSet() const { return tabs_; }
  QLineEdit* EXEName() const { return exe_name_; }
  QPlainTextEdit* StartupMessage() const { return message_; }
  QLineEdit* FigureNameEdit() const { return figure_; }
  QRadioButton* NoMessageCB() const { return no_message_; }
  QRadioButton* ShowMessageCB() const { return show_message_; }
  QRadioButton* ShowFigureCB() const { return show_figure_; }
  QCheckBox* DoWebCB() const { return web_; }
  QLineEdit* TXBMenuName() const { return menu_caption_; }
  QSpinBox* FileSpin() const { return spin_; }
  QLineEdit* FN1() const { return file_name_; }
  QLineEdit* FH1() const { return help_file_; }
  QLineEdit* MN1() const { return menu_text_; }
  QCheckBox* CB(int n) const { return checks_[static_cast<std::size_t>(n - 1)]; }
  ReorderListBox* ListBox() const { return list_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* DeleteBtn() const { return delete_; }
  QPushButton* BrowseBtn() const { return browse_; }
  QPushButton* SaveMDIFile() const { return save_; }
  QPushButton* OpenVarInfoFile() const { return load_; }

  void OKBtnClick();
  void SaveMDIFileClick();
  void OpenVarInfoFileClick();
  void BrowseClick();
  void DeleteBtnClick();

 private:
  enum class BrowseTarget { None, FileName, HelpFile, Picture };
  QWidget* MakeStartupPage();
  QWidget* MakeFilePage();
  QWidget* MakeReorderPage();
  // Widgets into the model, the model into the widgets.
  void StoreFields();
  void ShowFields();
  void StoreEntryFields();
  void ShowEntryFields();
  void ShowList();
  void TabChanged(int index);
  void UpdateStartupControls();
  void SetBrowseTarget(BrowseTarget target);

  QTabWidget* tabs_ = nullptr;
  QLineEdit* exe_name_ = nullptr;
  std::array<QLineEdit*, kSplashLines> splash_{};
  QCheckBox* us_setting_ = nullptr;
  QRadioButton* no_message_ = nullptr;
  QRadioButton* show_message_ = nullptr;
  QRadioButton* show_figure_ = nullptr;
  QPlainTextEdit* message_ = nullptr;
  QLineEdit* figure_ = nullptr;
  QCheckBox* web_ = nullptr;
  QGroupBox* message_group_ = nullptr;
  QGroupBox* caption_group_ = nullptr;
  QLineEdit* menu_caption_ = nullptr;
  QSpinBox* spin_ = nullptr;
  QLineEdit* file_name_ = nullptr;
  QLineEdit* help_file_ = nullptr;
  QLineEdit* menu_text_ = nullptr;
  std::array<QCheckBox*, kEntryFlags> checks_{};
  ReorderListBox* list_ = nullptr;
  QLabel* menu_name_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* load_ = nullptr;
  BrowseTarget browse_target_ = BrowseTarget::None;
  bool filling_ = false;
  int last_tab_ = 0;
};

// The sources of a bundle of the running program: its file, the shared
// objects it has loaded, Qt's plugins and the data folder.
BundleSources RunningProgramSources();

// Registers File > Make Distributable Program and its agreement with the
// main window.
void RegisterDistributableCommand(MainWindow& w);

}  // namespace kyv

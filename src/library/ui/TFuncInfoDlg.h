// TFuncInfoDlg.h - the Function Information dialog: a view over
// FuncInfoModel made once at start-up and shown modally each time. Paste
// hands the example to the Equations window through PasteExample.
#pragma once

#include <functional>
#include <string>

#include "core/ui/TDlgForm.h"
#include "library/FuncInfoModel.h"
#include "library/PictureLibraries.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;
class QTreeWidget;

namespace kyv {

class AutoLoadHost;

class TFuncInfoDlg : public TDlgForm {
 public:
  explicit TFuncInfoDlg(QWidget* parent = nullptr,
                        std::unique_ptr<FuncInfoLibrary> library = nullptr);

  FuncInfoModel& Model() { return model_; }
  // Puts the example at the Equations editor's caret.
  std::function<void(const std::string& example)> PasteExample;

  // Loads files and shows the textbook menu for Auto Load (the main
  // window); Auto Load does nothing without one.
  AutoLoadHost* AutoLoadTarget = nullptr;
  // Shows the library manager modally; true when it closed with OK.
  std::function<bool()> OpenLibraryManager;
  // After the list was applied: the library help menu rebuilt.
  std::function<void()> AfterAutoLoad;
  // Auto Load: the manager, then its list applied to the running program.
  void AutoLoadBtnClick();
  QPushButton* AutoLoadButton() const { return auto_load_; }
  QPushButton* IndexButton() const { return index_btn_; }
  QPushButton* GridHelpButton() const { return grid_help_; }

  // Shows the model's state.
  void Refresh();

  QRadioButton* CatalogueButton(std::int32_t catalogue) const;
  QRadioButton* KindButton(SubstanceKind kind) const;
  QListWidget* ItemList() const { return item_list_; }
  QListWidget* GroupList() const { return group_list_; }
  QComboBox* FirstInputBox() const { return first_box_; }
  QComboBox* SecondInputBox() const { return second_box_; }
  QComboBox* CategoryBox() const { return category_box_; }
  QTreeWidget* RoutineTree() const { return routine_tree_; }
  QPushButton* FluidInfoButton() const { return fluid_info_; }
  QPushButton* ViewCodeButton() const { return view_code_; }
  QLineEdit* IndexEdit() const { return index_edit_; }
  QLineEdit* ExampleEdit() const { return example_; }
  QPushButton* PasteButton() const { return paste_; }
  // The picture catalogues' controls, k = 1..4.
  QRadioButton* PictureRadio(int k) const { return pic_radios_[k - 1]; }
  QComboBox* PictureBox(int k) const { return pic_boxes_[k - 1]; }
  QGroupBox* PictureGroup() const { return pic_group_; }
  QComboBox* SubMenuBox() const { return sub_menu_box_; }
  QScrollBar* PictureScroll() const { return pic_scroll_; }
  QLabel* PictureImage() const { return pic_image_; }
  QGroupBox* GridGroup() const { return grid_group_; }
  QTableWidget* GridList() const { return grid_list_; }

  void PasteClick();
  // Shows the information dialog of a solid or liquid table; modal by
  // default.
  std::function<void(const std::string& substance)> ShowSubstanceInfo;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void Connect();
  void Run(const std::function<void()>& change);
  void HelpBtnClick();
  void ShowViewer(const FuncInfoHelp& help);

  FuncInfoModel model_;
  void ShowTree();
  // The picture catalogues' boxes and pages.
  QWidget* BuildPicturePages();
  void ConnectPicturePages();
  void ShowPicturePages();
  void ShowPicture();

  bool refreshing_ = false;
  std::int32_t tree_version_ = -1;
  QRadioButton* math_ = nullptr;
  QRadioButton* thermo_ = nullptr;
  QRadioButton* user_library_ = nullptr;
  QRadioButton* external_ = nullptr;
  QRadioButton* kinds_[6] = {};
  QGroupBox* kind_group_ = nullptr;
  QLabel* class_label_ = nullptr;
  QListWidget* item_list_ = nullptr;
  QListWidget* group_list_ = nullptr;
  QTreeWidget* routine_tree_ = nullptr;
  QGroupBox* inputs_group_ = nullptr;
  QComboBox* first_box_ = nullptr;
  QComboBox* second_box_ = nullptr;
  QComboBox* category_box_ = nullptr;
  QLineEdit* index_edit_ = nullptr;
  QLabel* example_label_ = nullptr;
  QLineEdit* example_ = nullptr;
  QPushButton* paste_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* fluid_info_ = nullptr;
  QPushButton* view_code_ = nullptr;
  QPushButton* auto_load_ = nullptr;
  QPushButton* index_btn_ = nullptr;
  QPushButton* done_ = nullptr;
  QRadioButton* pic_radios_[4] = {};
  QComboBox* pic_boxes_[4] = {};
  QGroupBox* pic_group_ = nullptr;
  QComboBox* sub_menu_box_ = nullptr;
  QScrollBar* pic_scroll_ = nullptr;
  QLabel* pic_image_ = nullptr;
  QPushButton* view_pic_ = nullptr;
  QGroupBox* grid_group_ = nullptr;
  QTableWidget* grid_list_ = nullptr;
  QPushButton* grid_help_ = nullptr;
  QPushButton* pic_info_ = nullptr;
  const TPicInfo* pictured_ = nullptr;
  std::string pictured_file_;
};

}  // namespace kyv

// TButtonSetupDlg.h - the set-up dialog of a diagram button over its
// model: the family's caption or picture, place, size, name and Hide, and
// the controls of its kind (the calculate actions and tables, the plot
// list and mode, the print action, the load/save file, the help file, the
// link kinds). OK keeps it open on a refused field.
#pragma once

#include <array>

#include "core/ui/TDlgForm.h"
#include "diagram/DiagramButtonDialogs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace kyv {

class TButtonSetupDlg : public TDlgForm {
 public:
  TButtonSetupDlg(QWidget* parent, ButtonDlgKind kind, const ButtonDlgValues& values);
  ~TButtonSetupDlg() override;

  ButtonDlgModel& Model() { return model_; }
  const ButtonDlgValues& Values() const { return model_.Values(); }

  void OKBtnClick();
  int CurrentHelpContext() const override { return model_.HelpContext(); }

  // The family.
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QComboBox* GlyphIndB = nullptr;
  QLineEdit* LeftE = nullptr;
  QLineEdit* TopE = nullptr;
  QLineEdit* WidthE = nullptr;
  QLineEdit* HeightE = nullptr;
  QLineEdit* NameEdit = nullptr;
  QCheckBox* HideB = nullptr;
  QLabel* LeftL = nullptr;
  QLabel* TopL = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  // Calculate.
  std::array<QRadioButton*, 6> ActionButtons{};
  QComboBox* TableIDBox = nullptr;
  QCheckBox* SkipConfirmsB = nullptr;
  // Plot.
  QComboBox* PlotNameList = nullptr;
  QRadioButton* showPlotRB = nullptr;
  QRadioButton* doLinkRB = nullptr;
  QCheckBox* MaintainAspectCB = nullptr;
  // Print.
  std::array<QRadioButton*, 2> PrintActions{};
  // Load/save.
  QLineEdit* FileName = nullptr;
  // Help.
  QLineEdit* Edit2 = nullptr;
  QPushButton* Browse = nullptr;
  // Link.
  std::array<QRadioButton*, 6> LinkKinds{};
  QLineEdit* ExternalEdit = nullptr;
  QLineEdit* OpenKYVEdit = nullptr;
  QSpinBox* DistribEdit = nullptr;
  QComboBox* ChildNameList = nullptr;
  QLineEdit* MacroInfoEdit = nullptr;
  QComboBox* LookupFileCB = nullptr;
  QComboBox* ImageBox = nullptr;
  std::array<QPushButton*, 3> BrowseButtons{};  // program, document, macro
  void BrowseExtClick();

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildKindControls(QVBoxLayout* layout);
  void TakeEdits();
  void ShowModel();
  PictureInfo ChoosePicture();

  ButtonDlgModel model_;
  bool activating_ = true;
};

}  // namespace kyv

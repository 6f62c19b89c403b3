// TPreferencesDlg.h - the Preferences dialog: eleven pages over
// PreferencesModel, with OK, Cancel, Store, Load, Reset and Help. Controls
// carry their established names as object names.
#pragma once

#include "app/PreferencesModel.h"
#include "core/ui/TDlgForm.h"

#include <QPointer>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace kyv {

class TPreferencesDlg : public TDlgForm {
 public:
  // Takes the backups and loads the controls; `page` is the tab shown.
  explicit TPreferencesDlg(QWidget* parent = nullptr, int page = 0);
  ~TPreferencesDlg() override;

  PreferencesModel Model;
  QTabWidget* TabSet() const { return tabs_; }
  int CurrentHelpContext() const override;

  // The control that holds `entry`.
  QWidget* EntryControl(PrefsEntry entry) const;

  void OKBtnClick();
  void CancelBtnClick();
  void StoreClick();
  void LoadButtonClick();
  void ResetBtnClick();

  void reject() override;

 private:
  QWidget* BuildUnitPage();
  QWidget* BuildStopPage();
  QWidget* BuildIntegrationPage();
  QWidget* BuildOptionsPage();
  QWidget* BuildDisplayPage();
  QWidget* BuildEquationsPage();
  QWidget* BuildPrinterPage();
  QWidget* BuildPlotsPage();
  QWidget* BuildComplexPage();
  QWidget* BuildDirectoriesPage();
  QWidget* BuildSoundsPage();

  // Model to controls (FormActivate) and back.
  void LoadControls();
  void ReadControls();
  void ShowUnitPage();
  void UpdateEnabling();
  // Shows the page of a rejected entry with its text selected and focused.
  void FocusRejected(PrefsEntry entry);
  // Whether focus is going to Cancel, which only cancels.
  bool LeavingForCancel() const;

  QTabWidget* tabs_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* store_ = nullptr;
  QPushButton* load_ = nullptr;
  QPushButton* reset_ = nullptr;
  QLabel* refused_ = nullptr;  // why the last OK refused a Stop Crit entry
  bool closing_ = false;

  // Unit System.
  QRadioButton *si_ = nullptr, *eng_ = nullptr, *cf_ = nullptr, *kr_ = nullptr;
  QRadioButton *kpa_ = nullptr, *bar_ = nullptr, *pa_ = nullptr,
               *mpa_ = nullptr;
  QRadioButton *joule_ = nullptr, *kj_ = nullptr, *deg_ = nullptr,
               *rad_ = nullptr;
  QRadioButton *mass_ = nullptr, *molar_ = nullptr;
  QGroupBox* energy_ = nullptr;
  // Stop Crit.
  QLineEdit *iters_ = nullptr, *resid_ = nullptr, *chgvars_ = nullptr,
            *elapsed_ = nullptr;
  QSpinBox* condition_ = nullptr;
  // Integration.
  QRadioButton *fixed_rb_ = nullptr, *variable_rb_ = nullptr;
  QSpinBox *fixed_edit_ = nullptr, *interval_edit_ = nullptr,
           *min_edit_ = nullptr, *max_edit_ = nullptr;
  QLineEdit *double_edit_ = nullptr, *halve_edit_ = nullptr;
  QCheckBox* richardson_ = nullptr;
  QGroupBox* variable_info_ = nullptr;
  // Options.
  QCheckBox *allow_equal_ = nullptr, *hide_solution_ = nullptr,
            *sum_row_ = nullptr, *array_window_ = nullptr,
            *warnings_ = nullptr, *file_list_ = nullptr, *speedbar_ = nullptr,
            *autosave_ = nullptr, *res_units_ = nullptr,
            *convergence_ = nullptr, *auto_set_units_ = nullptr;
  QSpinBox* minutes_ = nullptr;
  // Display.
  QCheckBox *subscripts_ = nullptr, *thousands_ = nullptr;
  QComboBox *sfont_ = nullptr, *ssize_ = nullptr, *calc_color_ = nullptr,
            *calc_style_ = nullptr, *entered_color_ = nullptr,
            *entered_style_ = nullptr, *keyvar_color_ = nullptr,
            *keyvar_style_ = nullptr;
  // Equations.
  QCheckBox *wordwrap_ = nullptr, *line_break_ = nullptr,
            *uniform_case_ = nullptr;
  QComboBox *func_names_ = nullptr, *keywords_ = nullptr,
            *comment_color1_ = nullptr, *comment_style1_ = nullptr,
            *comment_color2_ = nullptr, *comment_style2_ = nullptr;
  QLineEdit* tab_stops_ = nullptr;
  QPushButton* tab_units_ = nullptr;
  // Printer.
  QCheckBox *print_exactly_ = nullptr, *print_indent_ = nullptr;
  QComboBox *pfont_ = nullptr, *psize_ = nullptr, *pspacing_ = nullptr,
            *pcomments1_ = nullptr, *pcomments2_ = nullptr,
            *pentered_ = nullptr, *pcalc_ = nullptr;
  QGroupBox* eqn_window_group_ = nullptr;
  // Plots.
  QComboBox *resolution_ = nullptr, *plot_font_ = nullptr,
            *grid_color_ = nullptr;
  QCheckBox *copy_color_ = nullptr, *bold_ = nullptr, *italic_ = nullptr,
            *grids_ = nullptr;
  QRadioButton *picture_rb_ = nullptr, *bitmap_rb_ = nullptr,
               *both_rb_ = nullptr, *thin_ = nullptr, *thick_ = nullptr;
  QLineEdit *axis_size_ = nullptr, *width_ = nullptr, *height_ = nullptr;
  QPushButton* plot_units_ = nullptr;
  QSpinBox *major_ = nullptr, *minor_ = nullptr;
  // Complex.
  QCheckBox* do_complex_ = nullptr;
  QRadioButton *i_rb_ = nullptr, *j_rb_ = nullptr;
  QPlainTextEdit* complex_memo_ = nullptr;
  // Directories.
  QLineEdit* folders_[kFolderEdits] = {};
  // Sounds.
  QComboBox* sounds_[kSoundBoxes] = {};
};

}  // namespace kyv

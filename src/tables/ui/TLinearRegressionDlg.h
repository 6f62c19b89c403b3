// TLinearRegressionDlg.h - the Linear Regression dialog and its
// statistics dialog, thin views over LinearRegression: the table and tab,
// the dependent and independent columns, the equation form, the equation
// picture with its selectable terms, Fit/Copy, Stats and Exclude/Plot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "core/ui/TDlgForm.h"
#include "tables/LinearRegression.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace kyv {

// The picture of the equation: the model's pieces with the selected
// term framed and excluded terms crossed out.
class RegressionImage : public QWidget {
 public:
  RegressionImage(QWidget* parent, LinearRegression& fit);
  // Lays the equation out again for `width` pixels; `show` false leaves
  // the picture blank.
  void Relayout(int width, bool show);
  std::function<void()> Clicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  LinearRegression& fit_;
  std::vector<EquationPiece> pieces_;
};

class TLinearRegressionDlg : public TDlgForm {
 public:
  // Opens on the table window of `active_kind` when it has tables.
  TLinearRegressionDlg(QWidget* parent, std::int32_t active_kind);

  // False when no table exists: the dialog is not to be shown.
  bool HasTables() const { return has_tables_; }
  LinearRegression& Model() { return fit_; }
  // Makes the plot of the fit (set by the program; the plots lie above
  // the tables).
  std::function<void(LinearRegression&)> PlotHook;

  QComboBox* WhichTableBox = nullptr;
  QComboBox* TableIDBox = nullptr;
  QListWidget* DependentListBox = nullptr;
  QListWidget* IndependentListBox = nullptr;
  QLabel* PaintDIG = nullptr;
  QToolButton* SpinUp = nullptr;
  QToolButton* SpinDown = nullptr;
  QCheckBox* CrossTermsBox = nullptr;
  QScrollArea* ScrollBox = nullptr;
  RegressionImage* Image = nullptr;
  QSpinBox* SpinFirst = nullptr;
  QSpinBox* SpinLast = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* StatsBtn = nullptr;
  QPushButton* ExcludeBtn = nullptr;

  void OKBtnClick();
  void StatsBtnClick();
  void ExcludeBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void FillTables();
  void FillLists();
  void DependentChosen();
  void IndependentChosen();
  void SpinOrder(int delta);
  void Refresh();
  void Redraw();

  LinearRegression fit_;
  bool has_tables_ = false;
  bool filling_ = false;
};

class TLinRegressStatsDlg : public TDlgForm {
 public:
  TLinRegressStatsDlg(QWidget* parent, const LinearRegression& fit);

  QTableWidget* Grid = nullptr;
  QLabel* NoPts = nullptr;
  QLabel* Rms = nullptr;
  QLabel* Bias = nullptr;
  QLabel* R2 = nullptr;
  QCheckBox* Clipbox = nullptr;
  QPushButton* OKBtn = nullptr;

  // With "Copy to Clipboard" checked, the selected block goes to the
  // clipboard; the dialog closes.
  void OKBtnClick();

 private:
  std::vector<std::array<std::string, 3>> grid_;
};

}  // namespace kyv

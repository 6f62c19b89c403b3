// TCFStatsDlg.h - the Curve Fit Statistics dialog over CFStatsModel: the
// fit's statistics, the coefficients with their standard errors, and the
// copy of a selection of them.
#pragma once

#include "analysis/CurveFitStats.h"
#include "core/ui/TDlgForm.h"

class QCheckBox;
class QLabel;
class QTableWidget;

namespace kyv {

class TCFStatsDlg : public TDlgForm {
 public:
  TCFStatsDlg(QWidget* parent, const CurveFit& fit,
              const CurveFitSettingsRec& settings);

  void OKBtnClick();

  QLabel* Points = nullptr;
  QLabel* Rms = nullptr;
  QLabel* Bias = nullptr;
  QLabel* R2 = nullptr;
  QTableWidget* Grid = nullptr;
  QCheckBox* CopyCB = nullptr;  // "Copy to Clipboard"

 private:
  CFStatsModel model_;
};

}  // namespace kyv

// TcfGuessDlg.h - the Guess values dialog of a user-equation fit over
// CFGuessModel: guesses and bounds of the coefficients, the iteration
// limit and the stopping tolerance.
#pragma once

#include "analysis/CurveFitGuesses.h"
#include "core/ui/TDlgForm.h"

class QLineEdit;
class QTableWidget;

namespace kyv {

class TcfGuessDlg : public TDlgForm {
 public:
  TcfGuessDlg(QWidget* parent, const CurveFit& fit,
              CurveFitSettingsRec& settings);

  void OKBtnClick();

  QTableWidget* Grid = nullptr;
  QLineEdit* MaxItEdit = nullptr;
  QLineEdit* TolEdit = nullptr;

 private:
  CFGuessModel model_;
};

}  // namespace kyv

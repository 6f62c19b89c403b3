// TScaleMinMax.h - the grid-limits dialog of the 3-D view: a minimum and a
// maximum; OK keeps the dialog open on a text that is not a number.
#pragma once

#include "core/ui/TDlgForm.h"
#include "platform/Real.h"

class QLineEdit;

namespace kyv {

class TScaleMinMax : public TDlgForm {
 public:
  explicit TScaleMinMax(QWidget* parent);

  void OKBtnClick();

  QLineEdit* MinEdit = nullptr;
  QLineEdit* MaxEdit = nullptr;
  Real MinV = 0.0L;  // read after OK
  Real MaxV = 0.0L;
};

}  // namespace kyv

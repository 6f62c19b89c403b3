// TDiagZoomDlg.h - "Change Window Size": a scale factor chosen from a
// list or typed in a spin box, over ZoomDialogModel.
#pragma once

#include <cstdint>

#include "core/ui/TDlgForm.h"
#include "diagram/DiagramZoom.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kyv {

class TDiagZoomDlg : public TDlgForm {
 public:
  explicit TDiagZoomDlg(QWidget* parent);

  // OK: the percentage chosen, -100 for fit to window.
  std::int32_t ScaleFactor() const { return model_.ScaleFactor(); }

  QRadioButton* Choice[7] = {};  // "50%" .. "Enter Value"
  QSpinBox* SpinScale = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  ZoomDialogModel model_;
};

}  // namespace kyv

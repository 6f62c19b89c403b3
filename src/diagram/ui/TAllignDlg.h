// TAllignDlg.h - the Alignment dialog: one horizontal and one vertical
// choice (the codes of plots/edit/AlignRects.h), with the choices the
// number of selected items allows.
#pragma once

#include <cstdint>

#include "core/ui/TDlgForm.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kyv {

class TAllignDlg : public TDlgForm {
 public:
  explicit TAllignDlg(QWidget* parent);

  // Set by the caller before FormActivate.
  std::int32_t NSelected = 0;
  bool isDiagramWindow = false;
  bool CenterX = false;
  bool CenterY = false;

  // Both choices back to "No change", then what NSelected allows.
  void FormActivate();
  // The tags of the chosen buttons become the codes.
  void OKBtnClick();
  int HorzCode() const { return horz_code_; }
  int VertCode() const { return vert_code_; }

  QGroupBox* HorzBox = nullptr;
  QGroupBox* VertBox = nullptr;
  QRadioButton* Horz[6] = {};  // by tag: No change .. Center wrt X-axis
  QRadioButton* Vert[6] = {};  // by tag: No change .. Center wrt Y-axis
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  int horz_code_ = 0;
  int vert_code_ = 0;
};

}  // namespace kyv

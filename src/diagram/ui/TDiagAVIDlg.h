// TDiagAVIDlg.h - the properties dialog of a movie button over its model:
// the media file with its chooser, the options, the place and the size
// (a whole number or, for left and top, a variable name each), OK, Cancel
// and, for an existing button, Delete.
#pragma once

#include "core/ui/TDlgForm.h"
#include "diagram/DiagramMovies.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kyv {

class TDiagAVIDlg : public TDlgForm {
 public:
  // The result of Delete: the caller deletes the button.
  static constexpr int kDeleted = 2;

  // `fields` as the caller set them; `existing` shows Delete.
  TDiagAVIDlg(QWidget* parent, const AVIDlgModel& fields, bool existing);
  ~TDiagAVIDlg() override;

  // What OK leaves for the caller.
  const AVIDlgModel& Fields() const { return fields_; }

  void BrowseExtClick();
  // A refused file or edit keeps the dialog open with that edit focused.
  void OKBtnClick();

  QLineEdit* AVIFileEdit = nullptr;
  QPushButton* BrowseExt = nullptr;
  QCheckBox* SoundCB = nullptr;
  QLineEdit* LeftE = nullptr;
  QLineEdit* TopE = nullptr;
  QLineEdit* WidthE = nullptr;
  QLineEdit* HeightE = nullptr;
  QCheckBox* LockAspectCB = nullptr;
  QCheckBox* AutoRepeatCB = nullptr;
  QCheckBox* ButtonsCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  // Delete shows only for an existing button (the button box shows every
  // button it lays out).
  void showEvent(QShowEvent* event) override;

 private:
  void FileEditChanged();
  // Leaving a size edit with the lock on: the other one follows.
  void SizeExit(bool width);
  void LockAspectExit();
  void TakeEdits();
  void ShowSize();

  AVIDlgModel fields_;
  bool existing_;
};

}  // namespace kyv

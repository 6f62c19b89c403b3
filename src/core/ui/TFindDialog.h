// TFindDialog.h - the program's one Find dialog: modeless, on top of the
// main window, a view of FindModel (kept by its owner between uses) that
// searches the window its WindowTag names.
#pragma once

#include "core/dialogs/FindModel.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kyv {

class TFindDialog : public QDialog {
 public:
  // `target_of` gives the search target of a window kind, or null when
  // that window has none now.
  TFindDialog(FindModel& model,
              std::function<ReplaceTarget*(std::int32_t)> target_of,
              QWidget* parent = nullptr);

  // Shows the dialog for window kind `window_tag` and brings it up afresh:
  // the kept text and options, the controls that window uses.
  void Open(std::int32_t window_tag);

  QLabel* FindWhatLabel() const { return find_what_label_; }
  QLineEdit* FindWhat() const { return find_what_; }
  QCheckBox* WholeWord() const { return whole_word_; }
  QCheckBox* MatchCase() const { return match_case_; }
  QGroupBox* StartAtGroup() const { return group_box_; }
  QRadioButton* CursorPosRB() const { return cursor_rb_; }
  QRadioButton* TopRB() const { return top_rb_; }
  QPushButton* FindNext() const { return find_next_; }
  QPushButton* Cancel() const { return cancel_; }

  // Find Next: controls to the model, the search, the caption back.
  void FindNextClick();

 protected:
  // Cancel, Escape and the title bar's close: repaint the target, hide.
  void reject() override;

 private:
  void Activate();

  FindModel& model_;
  std::function<ReplaceTarget*(std::int32_t)> target_of_;
  QLabel* find_what_label_ = nullptr;
  QLineEdit* find_what_ = nullptr;
  QCheckBox* whole_word_ = nullptr;
  QCheckBox* match_case_ = nullptr;
  QGroupBox* group_box_ = nullptr;
  QRadioButton* cursor_rb_ = nullptr;
  QRadioButton* top_rb_ = nullptr;
  QPushButton* find_next_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kyv

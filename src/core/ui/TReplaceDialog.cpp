// TReplaceDialog.cpp - the replace dialog's controls over its model.
#include "core/ui/TReplaceDialog.h"

#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kyv {

// Presents a find-and-replace model as a modeless dialog. Each time it is shown, showEvent
// activates the model and loads the controls from it. The action buttons go through Run, which
// copies the controls into the model, calls the chosen model method on the target and refreshes
// the Cancel caption. The model and target are held by reference, so both must outlive the dialog.
TReplaceDialog::TReplaceDialog(ReplaceModel& model, ReplaceTarget& target,
                               QWidget* parent)
    : QDialog(parent), model_(model), target_(target) {
  setWindowTitle(QStringLiteral("Replace"));
  setModal(false);
  find_what_ = new QLineEdit(this);
  replace_with_ = new QLineEdit(this);
  auto* find_label = new QLabel(QStringLiteral("Fi&nd what:"), this);
  // The buddy gives the label's Alt+N shortcut the edit field to focus.
  find_label->setBuddy(find_what_);
  auto* replace_label = new QLabel(QStringLiteral("Re&place with:"), this);
  replace_label->setBuddy(replace_with_);
  whole_word_ = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  match_case_ = new QCheckBox(QStringLiteral("Match &case"), this);
  auto* start = new QGroupBox(QStringLiteral("Start at"), this);
  // Both radio buttons share the group box as parent, which makes them exclude each other.
  cursor_rb_ = new QRadioButton(QStringLiteral("Cursor position"), start);
  top_rb_ = new QRadioButton(QStringLiteral("Top of file"), start);
  auto* start_layout = new QVBoxLayout(start);
  start_layout->addWidget(cursor_rb_);
  start_layout->addWidget(top_rb_);
  find_next_ = new QPushButton(QStringLiteral("Find Next"), this);
  replace_ = new QPushButton(QStringLiteral("&Replace"), this);
  replace_all_ = new QPushButton(QStringLiteral("Replace &All"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  find_next_->setDefault(true);

  connect(find_next_, &QPushButton::clicked, this,
          [this] { Run(&ReplaceModel::FindNextClick); });
  connect(replace_, &QPushButton::clicked, this,
          [this] { Run(&ReplaceModel::ReplaceClick); });
  connect(replace_all_, &QPushButton::clicked, this,
          [this] { Run(&ReplaceModel::ReplaceAllClick); });
  // clicked comes from the user and not from setChecked, so loading the controls in showEvent does
  // not trigger this.
  connect(top_rb_, &QRadioButton::clicked, this, [this] { model_.TopRBClick(); });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // The model handles the cancel before the dialog hides.
    model_.CancelClick(target_);
    reject();
  });

  auto* form = new QFormLayout;
  form->addRow(find_label, find_what_);
  form->addRow(replace_label, replace_with_);
  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(whole_word_);
  left->addWidget(match_case_);
  left->addWidget(start);
  auto* right = new QVBoxLayout;
  for (QPushButton* b : {find_next_, replace_, replace_all_, cancel_})
    right->addWidget(b);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
}

void TReplaceDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Must precede the reads below, so that the controls show the model as activation leaves it.
  model_.FormActivate();
  cancel_->setText(ToQString(model_.CancelCaption));
  find_what_->setText(ToQString(model_.FindWhat));
  replace_with_->setText(ToQString(model_.ReplaceWith));
  (model_.CursorPosRB ? cursor_rb_ : top_rb_)->setChecked(true);
  whole_word_->setChecked(model_.WholeWord);
  match_case_->setChecked(model_.MatchCase);
  find_what_->setFocus();
}

// Takes a pointer to a model method, so the three buttons share one path. All five inputs are
// copied first because the action works from the model, not from the controls.
void TReplaceDialog::Run(void (ReplaceModel::*action)(ReplaceTarget&)) {
  model_.FindWhat = FromQString(find_what_->text());
  model_.ReplaceWith = FromQString(replace_with_->text());
  model_.WholeWord = whole_word_->isChecked();
  model_.MatchCase = match_case_->isChecked();
  model_.CursorPosRB = cursor_rb_->isChecked();
  (model_.*action)(target_);
  // The action may have changed the caption.
  cancel_->setText(ToQString(model_.CancelCaption));
}

}  // namespace kyv

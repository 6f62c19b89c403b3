// TFindDialog.cpp - the Find dialog's controls over its model.
#include "core/ui/TFindDialog.h"

#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace kyv {

// Puts widgets over a FindModel that outlives each use of the dialog. Open() names the window to
// search and loads the model into the controls; FindNextClick() writes the controls back and runs
// the search. The target is looked up by WindowTag each time it is needed and never stored,
// because the dialog is modeless and the searched window can close while it is open. The model is
// held by reference and must outlive the dialog.
TFindDialog::TFindDialog(FindModel& model,
                         std::function<ReplaceTarget*(std::int32_t)> target_of,
                         QWidget* parent)
    : QDialog(parent), model_(model), target_of_(std::move(target_of)) {
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);
  // A dialog border: a title and a close button, always on top.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  find_what_ = new QLineEdit(this);
  find_what_label_ = new QLabel(ToQString(kFindWhatCaption), this);
  find_what_label_->setBuddy(find_what_);
  whole_word_ = new QCheckBox(QStringLiteral("Match &whole word only"), this);
  match_case_ = new QCheckBox(QStringLiteral("Match &case"), this);
  group_box_ = new QGroupBox(QStringLiteral("Start at"), this);
  cursor_rb_ = new QRadioButton(QStringLiteral("Cursor position"), group_box_);
  top_rb_ = new QRadioButton(QStringLiteral("Top of file"), group_box_);
  auto* start_layout = new QVBoxLayout(group_box_);
  start_layout->addWidget(cursor_rb_);
  start_layout->addWidget(top_rb_);
  find_next_ = new QPushButton(QStringLiteral("&Find Next"), this);
  cancel_ = new QPushButton(ToQString(kReplaceCancelCaption), this);
  // Enter anywhere in the dialog runs Find Next.
  find_next_->setDefault(true);
  find_next_->setAutoDefault(true);
  cancel_->setAutoDefault(false);

  connect(find_next_, &QPushButton::clicked, this, [this] { FindNextClick(); });
  // The clicked signal is not sent by setChecked(), so Activate() can set the buttons without
  // running the model's handler.
  connect(top_rb_, &QRadioButton::clicked, this, [this] { model_.TopRBClick(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

  auto* left = new QVBoxLayout;
  auto* what = new QHBoxLayout;
  what->addWidget(find_what_label_);
  what->addWidget(find_what_, 1);
  left->addLayout(what);
  left->addWidget(whole_word_);
  left->addWidget(match_case_);
  left->addWidget(group_box_);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(find_next_);
  right->addWidget(cancel_);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  // The dialog follows its size hint, so it shrinks or grows when Activate() hides or shows
  // controls, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFindDialog::Open(std::int32_t window_tag) {
  // The tag goes in before Activate() so that the model is refreshed for the new window.
  model_.WindowTag = window_tag;
  show();
  raise();
  activateWindow();
  Activate();
}

void TFindDialog::Activate() {
  // Runs first, as the captions, options and visibility flags below are read from the model
  // afterwards.
  model_.FormActivate();
  find_what_label_->setText(ToQString(model_.FindWhatCaption));
  cancel_->setText(ToQString(model_.CancelCaption));
  find_what_->setText(ToQString(model_.FindWhat));
  (model_.CursorPosRB ? cursor_rb_ : top_rb_)->setChecked(true);
  whole_word_->setChecked(model_.WholeWord);
  match_case_->setChecked(model_.MatchCase);
  whole_word_->setVisible(model_.WholeWordShown);
  match_case_->setVisible(model_.MatchCaseShown);
  group_box_->setVisible(model_.StartAtShown);
  find_what_->setFocus();
  // The kept text is selected so that typing replaces it.
  find_what_->selectAll();
}

void TFindDialog::FindNextClick() {
  ReplaceTarget* target = target_of_ ? target_of_(model_.WindowTag) : nullptr;
  // Leaves before the controls are copied, so the model keeps its former text and options.
  if (target == nullptr) return;  // the window searched has gone
  model_.FindWhat = FromQString(find_what_->text());
  model_.WholeWord = whole_word_->isChecked();
  model_.MatchCase = match_case_->isChecked();
  model_.CursorPosRB = cursor_rb_->isChecked();
  model_.FindNextClick(*target);
  // The search may have changed the caption in the model.
  cancel_->setText(ToQString(model_.CancelCaption));
}

void TFindDialog::reject() {
  // With no target left the dialog just hides. The controls are not copied to the model here, so
  // text typed but not searched for is not kept.
  if (ReplaceTarget* target =
          target_of_ ? target_of_(model_.WindowTag) : nullptr)
    target->Repaint();
  QDialog::reject();
}

}  // namespace kyv

// TCalcStartBtnDlg.cpp - the "Select Type" dialog.
#include "diagram/ui/TCalcStartBtnDlg.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kyv {

namespace {
// Offers two things to add, plus Cancel, and closes on a click of any of the three buttons. The
// help page depends on which button has the focus at the moment it is asked for.
constexpr int kCalcButtonHelp = 249;
constexpr int kAnimationButtonHelp = 469;
}  // namespace

TCalcStartBtnDlg::TCalcStartBtnDlg(QWidget* parent) : TDlgForm(parent, kCalcButtonHelp) {
  setObjectName(QStringLiteral("CalcStartBtnDlg"));
  setWindowTitle(QStringLiteral("Select Type"));
  auto* column = new QVBoxLayout(this);
  const auto add = [&](const char* name, const char* caption, SelectTypeAnswer answer) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    column->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, answer] {
      // Stored before accept or reject ends the dialog, so Answer() is already right when the
      // caller resumes. A close that comes from none of these buttons leaves the initial Cancel.
      answer_ = answer;
      if (answer == SelectTypeAnswer::Cancel)
        reject();
      else
        accept();
    });
    return b;
  };
  CalcButton = add("CalcButton", "Calculation Button", SelectTypeAnswer::Calculation);
  AnimationButton = add("AnimationButton", "Animation Control Bar",
                        SelectTypeAnswer::AnimationBar);
  CancelBtn = add("CancelBtn", "Cancel", SelectTypeAnswer::Cancel);
  CalcButton->setDefault(true);
  // Wide enough for its title.
  setFixedSize(std::max(sizeHint().width(), 220), sizeHint().height());
}

// Focus anywhere but on the animation button, or nowhere, gives the calculation page.
int TCalcStartBtnDlg::CurrentHelpContext() const {
  return AnimationButton->hasFocus() ? kAnimationButtonHelp : kCalcButtonHelp;
}

}  // namespace kyv

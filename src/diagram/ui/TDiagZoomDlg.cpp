// TDiagZoomDlg.cpp - the Change Window Size dialog.
#include "diagram/ui/TDiagZoomDlg.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace kyv {

namespace {

// The constructor casts an index of this array straight to ZoomChoice, so the captions must keep
// the order of that enum; "Fit to Window", for example, has to sit at the index that equals
// ZoomChoice::Fit.
constexpr const char* kChoices[7] = {"50%",  "75%",           "125%",       "150%",
                                     "200%", "Fit to Window", "Enter Value"};

// Entering the spin box chooses "Enter Value".
class SpinEnter : public QObject {
 public:
  SpinEnter(QObject* parent, std::function<void()> entered)
      : QObject(parent), entered_(std::move(entered)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) entered_();
    // False passes the event on, so the spin box still takes the focus in the usual way.
    return false;
  }

 private:
  std::function<void()> entered_;
};

}  // namespace

// The controls write into model_ as they change, so ScaleFactor can be read once the dialog closes
// without a step that collects their values.
TDiagZoomDlg::TDiagZoomDlg(QWidget* parent) : TDlgForm(parent) {
  setObjectName(QStringLiteral("DiagZoomDlg"));
  setWindowTitle(QStringLiteral("Change Window Size"));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("Scale Factor"), this);
  box->setObjectName(QStringLiteral("RadioGroup1"));
  auto* rows = new QVBoxLayout(box);
  for (int k = 0; k < 7; ++k) {
    Choice[k] = new QRadioButton(QString::fromLatin1(kChoices[k]), box);
    rows->addWidget(Choice[k]);
    // toggled also fires for the button that loses its mark; without the test on `on`, that signal
    // could put the old choice back.
    connect(Choice[k], &QRadioButton::toggled, this, [this, k](bool on) {
      if (on) model_.choice = static_cast<ZoomChoice>(k);
    });
  }
  SpinScale = new QSpinBox(box);
  SpinScale->setObjectName(QStringLiteral("SpinScale"));
  // The range is set before the value, because a spin box starts at 0 to 99 and would clip a
  // larger one.
  SpinScale->setRange(10, 1000);
  SpinScale->setValue(model_.spin);
  rows->addWidget(SpinScale);
  // The dialog is the filter's parent and frees it. Checking the button here also sets
  // model_.choice, through the toggled handler above.
  SpinScale->installEventFilter(new SpinEnter(this, [this] {
    model_.SpinEntered();
    Choice[static_cast<int>(ZoomChoice::Entered)]->setChecked(true);
  }));
  connect(SpinScale, &QSpinBox::valueChanged, this, [this](int v) { model_.spin = v; });
  layout->addWidget(box);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Opens on fit to window with OK focused.
  Choice[static_cast<int>(ZoomChoice::Fit)]->setChecked(true);
  OKBtn->setDefault(true);
  OKBtn->setFocus();
}

}  // namespace kyv

// TCurveFitDlg.cpp - the Curve Fit dialog's widgets.
#include "analysis/ui/TCurveFitDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "analysis/ui/TCFStatsDlg.h"
#include "analysis/ui/TcfGuessDlg.h"
#include "platform/ui/QtText.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

namespace {

// Connects the curve fit controls to a CurveFitDlgModel, which holds the state and does the work.
// A user action goes from a control's signal into the model, and Refresh then writes the model's
// state back into the controls. Because that writing sets off some of the same signals, syncing_
// is raised around it and the handlers concerned return early. The constructor builds the widgets,
// activates the model, fills the line list and refreshes before it connects the handlers. The
// order box and the equation box read the model each time they are painted, so they need no more
// than an update request.
inline constexpr int kCurveFitDlgHelpContext = 72;
inline constexpr int kEqnBoxWidth = 430;   // [px]
inline constexpr int kEqnBoxHeight = 60;

// A box painted by a function (the order box and the equation box).
class PaintBox : public QWidget {
 public:
  // The function is kept for the life of the widget and runs at each paint, so whatever it
  // captures must outlive the box. The dialog's lambdas capture the dialog, which is the parent or
  // an ancestor of the box.
  PaintBox(QWidget* parent, std::function<void(QPainter&, QWidget&)> paint)
      : QWidget(parent), paint_(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paint_(p, *this);
  }

 private:
  std::function<void(QPainter&, QWidget&)> paint_;
};

// Red sits in the lowest byte, green in the next and blue in the third: 0x0000FF gives pure red,
// 0xFF0000 pure blue. Bits above the third byte are ignored.
QColor FromBgr(std::int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

TCurveFitDlg::TCurveFitDlg(QWidget* parent, std::int32_t plot_no)
    : TDlgForm(parent, kCurveFitDlgHelpContext), model_(plot_no) {
  setWindowTitle(QStringLiteral("Curve Fit Plotted Data"));
  BuildLayout();
  // The model is activated before its line descriptions are asked for, and the list has its rows
  // before Refresh selects one of them.
  model_.Activate();
  syncing_ = true;
  for (const std::string& d : model_.LineDescriptions())
    ListBox->addItem(ToQString(d));
  syncing_ = false;
  Refresh();
  Connect();
}

void TCurveFitDlg::BuildLayout() {
  auto* top = new QVBoxLayout(this);
  top->addWidget(new QLabel(QStringLiteral("Plot"), this));
  ListBox = new QListWidget(this);
  ListBox->setMaximumHeight(90);
  top->addWidget(ListBox);

  auto* grid = new QGridLayout;
  XName = new QLineEdit(this);
  YName = new QLineEdit(this);
  SpinFirst = new QSpinBox(this);
  SpinLast = new QSpinBox(this);
  grid->addWidget(new QLabel(QStringLiteral("X-Name"), this), 0, 0);
  grid->addWidget(XName, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Y-Name"), this), 0, 2);
  grid->addWidget(YName, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("First Point"), this), 1, 0);
  grid->addWidget(SpinFirst, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Last Point"), this), 1, 2);
  grid->addWidget(SpinLast, 1, 3);
  top->addLayout(grid);

  auto* form = new QGroupBox(QStringLiteral("Equation form"), this);
  auto* forms = new QVBoxLayout(form);
  auto* poly_row = new QHBoxLayout;
  PolyB = new QRadioButton(QStringLiteral("Polynomial order"), form);
  PaintDIG = new PaintBox(form, [this](QPainter& p, QWidget& w) {
    p.fillRect(w.rect(), Qt::white);
    p.setPen(Qt::black);
    // A one pixel outline is drawn along the right and bottom of the given rectangle, so it is
    // shrunk by one to stay inside the widget.
    p.drawRect(w.rect().adjusted(0, 0, -1, -1));
    // Text is placed by its baseline, so the ascent is added to put the top of the digits 2 pixels
    // below the edge.
    p.drawText(QPoint(2, 2 + p.fontMetrics().ascent()),
               QString::number(model_.Settings().PolyOrder));
  });
  PaintDIG->setFixedSize(20, 20);
  SpinUp = new QToolButton(form);
  SpinUp->setArrowType(Qt::UpArrow);
  SpinDown = new QToolButton(form);
  SpinDown->setArrowType(Qt::DownArrow);
  poly_row->addWidget(PolyB);
  poly_row->addWidget(PaintDIG);
  poly_row->addWidget(SpinUp);
  poly_row->addWidget(SpinDown);
  poly_row->addStretch();
  forms->addLayout(poly_row);
  ExpoB = new QRadioButton(QStringLiteral("Exponential"), form);
  PowerB = new QRadioButton(QStringLiteral("Power"), form);
  LogB = new QRadioButton(QStringLiteral("Logarithmic"), form);
  UserB = new QRadioButton(QStringLiteral("Enter/edit equation"), form);
  for (QRadioButton* b : {ExpoB, PowerB, LogB, UserB}) forms->addWidget(b);
  top->addWidget(form);

  auto* stack = new QStackedLayout;
  eqn_stack_ = stack;
  PaintEqn = new PaintBox(this, [this](QPainter& p, QWidget& w) {
    p.fillRect(w.rect(), w.palette().color(QPalette::Button));
    const std::string text = model_.EquationShown();
    if (text.empty()) return;
    const QtPlotTextMetrics metrics(&w);
    // The colour tells whether the text holds fitted values or still the bare form of the
    // equation.
    p.setPen(FromBgr(model_.DidFit ? kEqnValuesColour : kEqnFormColour));
    // The layout is worked out anew at each paint from the present width and resolution, and each
    // glyph brings its own pixel size, so the font is set per glyph.
    for (const EqnGlyph& g :
         LayoutEqnText(text, w.width(), w.logicalDpiY(), metrics)) {
      const QFont font = PlotQFont(kEqnFontNo, g.PixelSize, 0);
      p.setFont(font);
      // The glyph's Y is the top of the character; adding the ascent of that glyph's own font
      // turns it into the baseline that drawText expects.
      p.drawText(QPoint(g.X, g.Y + QFontMetrics(font).ascent()),
                 ToQString(std::string_view(&g.Ch, 1)));
    }
  });
  PaintEqn->setMinimumSize(kEqnBoxWidth, kEqnBoxHeight);
  UserEqn = new QPlainTextEdit(this);
  // The two share one place in the dialog, and Refresh chooses which is in front.
  stack->addWidget(PaintEqn);
  stack->addWidget(UserEqn);
  top->addLayout(stack);

  LegendBox = new QCheckBox(QStringLiteral("Place equation on plot"), this);
  CopyBox = new QCheckBox(QStringLiteral("Copy equation to Clipboard"), this);
  top->addWidget(LegendBox);
  top->addWidget(CopyBox);

  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("Fit"), this);
  OKBtn->setDefault(true);
  StatsBtn = new QPushButton(QStringLiteral("Stats"), this);
  RetryBtn = new QPushButton(QStringLiteral("Retry"), this);
  CancelBtn = new QPushButton(QStringLiteral("Exit"), this);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  for (QPushButton* b : {OKBtn, StatsBtn, RetryBtn, CancelBtn, help})
    buttons->addWidget(b);
  top->addLayout(buttons);
  connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

void TCurveFitDlg::Connect() {
  connect(ListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list has no current item, for instance after it is cleared, and that
    // is no line to select.
    if (syncing_ || row < 0) return;
    model_.SelectLine(row);
    Refresh();
  });
  const std::pair<QRadioButton*, std::int32_t> forms[] = {
      {PolyB, kFitPolynomial}, {ExpoB, kFitExponential}, {PowerB, kFitPower},
      {LogB, kFitLogarithmic}, {UserB, kFitUserEquation}};
  // The clicked signal comes from the user and not from setChecked, so Refresh can set the buttons
  // without running KindClicked.
  for (const auto& [button, kind] : forms)
    connect(button, &QRadioButton::clicked, this,
            [this, k = kind] { KindClicked(k); });
  for (auto [button, step] : {std::pair{SpinUp, 1}, std::pair{SpinDown, -1}})
    connect(button, &QToolButton::clicked, this, [this, s = step] {
      model_.StepOrder(s);
      Refresh();
    });
  // Either box sends both ends of the range, so the model sees them together and can adjust one to
  // the other; Refresh then shows what it settled on.
  for (QSpinBox* spin : {SpinFirst, SpinLast})
    connect(spin, &QSpinBox::valueChanged, this, [this] {
      if (syncing_) return;
      model_.SetRange(SpinFirst->value(), SpinLast->value());
      Refresh();
    });
  // The textEdited signal is silent on setText, so this handler needs no syncing_ test.
  for (QLineEdit* edit : {XName, YName})
    connect(edit, &QLineEdit::textEdited, this, [this] {
      model_.SetNames(FromQString(XName->text()), FromQString(YName->text()));
      Refresh();
    });
  connect(UserEqn, &QPlainTextEdit::textChanged, this, [this] {
    // Unlike textEdited, textChanged also fires when Refresh sets the memo, so the flag is needed
    // here.
    if (syncing_) return;
    model_.SetMemo(FromQString(UserEqn->toPlainText()));
    Refresh();
  });
  // No syncing_ test is needed for the two boxes: when Refresh sets them, the handler writes back
  // the value just read from the model.
  connect(LegendBox, &QCheckBox::toggled, this,
          [this](bool on) { model_.Settings().PlaceOnPlot = on; });
  connect(CopyBox, &QCheckBox::toggled, this,
          [this](bool on) { model_.Settings().CopyToClipboard = on; });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(StatsBtn, &QPushButton::clicked, this, [this] { StatsBtnClick(); });
  connect(RetryBtn, &QPushButton::clicked, this, [this] { RetryBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TCurveFitDlg::KindClicked(std::int32_t kind) {
  model_.SetKind(kind);
  // Refresh comes before the focus is moved because it decides whether the memo is the visible
  // page. The memo's text is then selected whole, so that typing replaces it.
  Refresh();
  if (kind != kFitUserEquation) return;
  UserEqn->selectAll();
  UserEqn->setFocus();
}

// Runs with syncing_ raised from the first control set to the last. It is not a nested counter:
// the flag is down on return, whatever it was before.
void TCurveFitDlg::Refresh() {
  syncing_ = true;
  const CurveFitDlgModel& m = model_;
  const CurveFitSettingsRec& s = m.Settings();
  if (m.LineIndex >= 0 && ListBox->currentRow() != m.LineIndex)
    ListBox->setCurrentRow(m.LineIndex);
  // The text is set just when it differs, because setText moves the cursor to the end and would
  // disturb someone typing in the middle of a name.
  if (XName->text() != ToQString(m.XName)) XName->setText(ToQString(m.XName));
  if (YName->text() != ToQString(m.YName)) YName->setText(ToQString(m.YName));
  // The ranges go before the values, since a spin box clamps a value to its range. With an old
  // maximum of 10, a first point of 40 would be cut to 10 even if the new maximum is 50.
  SpinFirst->setRange(1, m.FirstMax);
  SpinLast->setRange(1, m.LastMax);
  SpinFirst->setValue(m.FirstPt);
  SpinLast->setValue(m.LastPt);
  // The kind less kFitPolynomial is the index here, so this order must follow the numbering of the
  // kinds. A kind outside the range leaves the buttons as they are.
  QRadioButton* const forms[] = {PolyB, ExpoB, PowerB, LogB, UserB};
  const std::int32_t kind = s.FitKind;
  if (kind >= kFitPolynomial && kind <= kFitUserEquation)
    forms[kind - kFitPolynomial]->setChecked(true);
  // Setting the memo again would reset its cursor and undo history on each keystroke, hence the
  // comparison.
  if (UserEqn->toPlainText() != ToQString(m.MemoText))
    UserEqn->setPlainText(ToQString(m.MemoText));
  eqn_stack_->setCurrentWidget(m.MemoShown ? static_cast<QWidget*>(UserEqn)
                                            : PaintEqn);
  LegendBox->setChecked(s.PlaceOnPlot);
  CopyBox->setChecked(s.CopyToClipboard);
  // Statistics, legend and copy need the results of a fit, so they stay disabled until there is
  // one.
  for (QWidget* w : {static_cast<QWidget*>(LegendBox),
                     static_cast<QWidget*>(CopyBox),
                     static_cast<QWidget*>(StatsBtn)})
    w->setEnabled(m.DidFit);
  OKBtn->setText(m.DidFit ? QStringLiteral("Plot") : QStringLiteral("Fit"));
  RetryBtn->setVisible(m.RetryShown);
  syncing_ = false;
  PaintDIG->update();
  PaintEqn->update();
}

void TCurveFitDlg::OKBtnClick() {
  // Override cursors form a stack, so each set needs its own restore. The callback takes the wait
  // cursor off while the guesses dialog is open and puts it back afterwards, which keeps the final
  // restore matched on both paths.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool close = model_.OKPressed([this] {
    QApplication::restoreOverrideCursor();
    TcfGuessDlg guesses(this, model_.Fit, model_.Settings());
    const bool ok = guesses.exec() == QDialog::Accepted;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return ok;
  });
  QApplication::restoreOverrideCursor();
  // A false result keeps the dialog open, and Refresh then shows what the press changed, such as
  // the button going from Fit to Plot.
  if (close) {
    accept();
    return;
  }
  Refresh();
}

void TCurveFitDlg::StatsBtnClick() {
  TCFStatsDlg stats(this, model_.Fit, model_.Settings());
  stats.exec();
}

void TCurveFitDlg::RetryBtnClick() {
  model_.Retry();
  Refresh();
}

void TCurveFitDlg::reject() {
  // The model is told before the dialog closes. The accept path in OKBtnClick does not pass
  // through here, so ExitPressed is not called for it.
  model_.ExitPressed();
  TDlgForm::reject();
}

}  // namespace kyv

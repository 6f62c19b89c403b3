// TRoutineErrorBox.cpp - the error box with its Traceback button.
#include "core/ui/TRoutineErrorBox.h"

#include "platform/ui/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kyv {

namespace {

// Shows an error message with OK, Traceback and, when there is a help context, Help. SetMessage
// and the two warning flags are to be set before the box is shown, since showEvent calls
// FormActivate, which reads them to lay out the text and choose what is visible. The button
// pressed reaches the caller as the dialog's result.
constexpr int kMemoLines = 6;  // visible lines of a broken message

}  // namespace

TRoutineErrorBox::TRoutineErrorBox(QWidget* parent) : TDlgForm(parent) {
  setWindowTitle(QStringLiteral("Error"));
  // Leaves out the caption buttons, so the title bar offers no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  AlertMemo = new QPlainTextEdit(this);
  AlertMemo->setReadOnly(true);
  AlertMemo->setFrameShape(QFrame::NoFrame);
  AlertMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = AlertMemo->palette();
  // Paints the memo in the window's colour, so that a short message looks like plain text on the
  // box.
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  AlertMemo->setPalette(palette);

  Warnings = new QLabel(
      QStringLiteral("Warnings occurred that may have contributed to this "
                     "error.  Select Warnings from the Window menu to review "
                     "them."),
      this);
  Warnings->setWordWrap(true);
  QPalette blue = Warnings->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  Warnings->setPalette(blue);
  Warnings->hide();

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  HelpBtn = new QPushButton(QStringLiteral("Help"), this);
  HelpBtn->hide();
  TracebackBtn = new QPushButton(QStringLiteral("Traceback"), this);
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelp(); });
  // Ends the box with 6, distinct from QDialog's Accepted (1) and Rejected (0).
  connect(TracebackBtn, &QPushButton::clicked, this,
          [this] { done(kTracebackResult); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(HelpBtn);
  buttons->addWidget(TracebackBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(AlertMemo);
  layout->addWidget(Warnings);
  layout->addLayout(buttons);
  resize(420, 200);
}

void TRoutineErrorBox::SetMessage(const std::string& text) {
  AlertMemo->setPlainText(ToQString(text));
}

void TRoutineErrorBox::FormActivate() {
  QString text = AlertMemo->toPlainText();
  // "A||B" becomes two lines, A and B. A message without any break skips the block below and keeps
  // the frameless look.
  text.replace(QStringLiteral("||"), QStringLiteral("\n"));
  if (text.contains(QLatin1Char('\n'))) {
    AlertMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AlertMemo->setFrameShape(QFrame::StyledPanel);
    AlertMemo->setPlainText(text);
    const int line = AlertMemo->fontMetrics().lineSpacing();
    // Room for six lines: at a line spacing of 15 pixels, at least 90.
    AlertMemo->setMinimumHeight(kMemoLines * line);
    AlertMemo->verticalScrollBar()->setValue(0);
  }
  HelpBtn->setVisible(HelpContext() > 0);
  // The note only when the warnings will not pop up by themselves.
  Warnings->setVisible(HasWarnings && !doShowWarnings);
}

// Runs on each showing, so the note and the Help button follow the current flags and help context.
void TRoutineErrorBox::showEvent(QShowEvent* event) {
  TDlgForm::showEvent(event);
  FormActivate();
}

}  // namespace kyv

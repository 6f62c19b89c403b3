// TFileErrDlg.cpp - the file-problem dialog of a Lookup file.
#include "tables/ui/TFileErrDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <array>
#include <filesystem>

#include "core/model/Globals.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/ui/QtText.h"
#include "tables/ui/OkCancelRow.h"

namespace kyv {

// The delimiters of DelimBox's items, in order; 1 is any of them.
static constexpr std::array<char, 5> kDelimiters = {' ', '\t', ',', ';', 1};
// Index of the entry 1 in kDelimiters and of "Any above" in DelimBox. It is also the number of
// single delimiters, so it must stay the last position of both lists.
inline constexpr int kAnyDelimiterItem = 4;
inline constexpr int kMaxSkipRows = 999999;

// Builds the widgets and connections only; the file and the choices appear when FormActivate runs,
// after the opener has set the public fields.
TFileErrDlg::TFileErrDlg(QWidget* parent) : TDlgForm(parent) {
  setObjectName(QStringLiteral("FileErrDlg"));
  // No caption buttons but the close button, which cancels.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Correct Problem with Lookup File "));
  // Set for the whole life of the object, not only while it is on screen; the destructor clears
  // it.
  G().DialogOpen = true;
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  ErrMsgS = new QLabel(
      QStringLiteral("A non-numeric character was encountered while "
                     "attempting to read file: "),
      this);
  FileL = new QLabel(this);
  FileL->setObjectName(QStringLiteral("FileL"));
  layout->addWidget(ErrMsgS);
  layout->addWidget(FileL);
  auto* above = new QHBoxLayout;
  ContentsLabel = new QLabel(
      QStringLiteral("The contents of the file are shown below"), this);
  CaretPlaceLabel = new QLabel(
      QStringLiteral("Click within text to locate line and column"), this);
  CaretPlaceLabel->setObjectName(QStringLiteral("CaretPlaceLabel"));
  above->addWidget(ContentsLabel);
  above->addStretch(1);
  above->addWidget(CaretPlaceLabel);
  layout->addLayout(above);
  REdit = new QPlainTextEdit(this);
  REdit->setObjectName(QStringLiteral("REdit"));
  REdit->setReadOnly(true);
  REdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  REdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  REdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  REdit->setMouseTracking(true);
  REdit->viewport()->setMouseTracking(true);
  // Mouse events of a scroll area arrive at its viewport, so the filter has to be installed there;
  // tracking makes moves arrive with no button held.
  REdit->viewport()->installEventFilter(this);
  layout->addWidget(REdit, 1);

  auto* options = new QGridLayout;
  SkipRowsCB = new QCheckBox(QStringLiteral("Skip the first "), this);
  SkipRowsCB->setObjectName(QStringLiteral("SkipRowsCB"));
  SpinRows = new QSpinBox(this);
  SpinRows->setObjectName(QStringLiteral("SpinRows"));
  // -1 is reachable so that the step down can be lifted back to 0.
  SpinRows->setRange(-1, kMaxSkipRows);
  RowsLabel = new QLabel(QStringLiteral("rows"), this);
  auto* skip = new QHBoxLayout;
  skip->addWidget(SkipRowsCB);
  skip->addWidget(SpinRows);
  skip->addWidget(RowsLabel);
  skip->addStretch(1);
  options->addLayout(skip, 0, 0);
  DelimiterLabel = new QLabel(
      QStringLiteral("The character that separates each column is:"), this);
  DelimBox = new QComboBox(this);
  DelimBox->setObjectName(QStringLiteral("DelimBox"));
  // The item order must match kDelimiters, as the index is the only link between them: item 2,
  // Comma, stands for ','.
  DelimBox->addItems({QStringLiteral("Space"), QStringLiteral("Tab"),
                      QStringLiteral("Comma (,)"), QStringLiteral("Semicolon (;)"),
                      QStringLiteral("Any above")});
  DelimBox->installEventFilter(this);
  auto* delim = new QHBoxLayout;
  delim->addWidget(DelimiterLabel);
  delim->addWidget(DelimBox);
  delim->addStretch(1);
  options->addLayout(delim, 1, 0);
  StringCB = new QCheckBox(
      QStringLiteral(
          "Convert columns with non-numeric characters to string inputs"),
      this);
  StringCB->setObjectName(QStringLiteral("StringCB"));
  options->addWidget(StringCB, 2, 0);
  ReadHeadersCB = new QCheckBox(QStringLiteral("Read column headers"), this);
  ReadHeadersCB->setObjectName(QStringLiteral("ReadHeadersCB"));
  ReadUnitsCB = new QCheckBox(QStringLiteral("Read units"), this);
  ReadUnitsCB->setObjectName(QStringLiteral("ReadUnitsCB"));
  options->addWidget(ReadHeadersCB, 0, 1);
  options->addWidget(ReadUnitsCB, 1, 1);
  layout->addLayout(options);

  AddOkCancelRow(*this, *layout, OKBtn, QStringLiteral("OKBtn"), CancelBtn,
                 QStringLiteral("CancelBtn"), [this] { OKBtnClick(); });
  // A change of the count by the user also ticks the box, so the number takes effect. Stepping
  // down from 0 gives -1, and setValue(0) then calls this handler again with 0, where it ends.
  connect(SpinRows, &QSpinBox::valueChanged, this, [this](int value) {
    SkipRowsCB->setChecked(true);
    if (value < 0) SpinRows->setValue(0);
  });
  connect(REdit, &QPlainTextEdit::cursorPositionChanged, this,
          [this] { ShowCaretPlace(); });
  resize(640, 480);
}

TFileErrDlg::~TFileErrDlg() { G().DialogOpen = false; }

void TFileErrDlg::FormActivate() {
  // The name is added to the present caption, so a second call would add it twice.
  setWindowTitle(windowTitle() + QStringLiteral(" ") + ToQString(FileName));
  FileL->setText(ToQString(FileName));
  // CaretPlaceLabel keeps its hint until the user moves in the text.
  const QSignalBlocker quiet(REdit);
  std::string bytes;
  // ReadWholeFile gives 0 on success. When it fails, the text stays empty and the dialog still
  // opens, so the user can set the options or cancel.
  if (ReadWholeFile(std::filesystem::path(FileName), bytes,
                    kMaxTableFileBytes) == 0) {
    REdit->setPlainText(ToQString(PlainTextToCp1252(bytes)));
  }
  REdit->moveCursor(QTextCursor::Start);
  // Without the blocker, showing the opener's count would run the valueChanged handler and tick
  // SkipRowsCB.
  const QSignalBlocker block(SpinRows);
  SpinRows->setValue(SkipRows);
  // Falls back to "Any above" for 1 and for a character not in the list: ';' ends with item 3, '|'
  // stays at 4.
  int item = kAnyDelimiterItem;
  for (int i = 0; i < kAnyDelimiterItem; ++i) {
    if (kDelimiters[static_cast<std::size_t>(i)] == DelimChar) item = i;
  }
  DelimBox->setCurrentIndex(item);
  ReadHeadersCB->setChecked(ReadHeaders);
  ReadUnitsCB->setChecked(ReadUnits);
}

// Qt counts blocks and positions from 0, the label from 1: the start of the text shows Line:1 and
// Col:1. A block is one line of the text, and a tab counts as one column.
void TFileErrDlg::ShowCaretPlace() {
  const QTextCursor caret = REdit->textCursor();
  CaretPlaceLabel->setText(
      QStringLiteral("Line:") + QString::number(caret.blockNumber() + 1) +
      QStringLiteral("   Col:") + QString::number(caret.positionInBlock() + 1));
}

void TFileErrDlg::OKBtnClick() {
  // With the box unticked, SkipRows keeps the number the opener set.
  if (SkipRowsCB->isChecked()) SkipRows = SpinRows->value();
  const int item = DelimBox->currentIndex();
  // An index of -1, with nothing chosen, would read outside the array, so it counts as any
  // delimiter.
  DelimChar = kDelimiters[static_cast<std::size_t>(
      item >= 0 && item <= kAnyDelimiterItem ? item : kAnyDelimiterItem)];
  ReadHeaders = ReadHeadersCB->isChecked();
  ReadUnits = ReadUnitsCB->isChecked();
  accept();
}

bool TFileErrDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DelimBox && event->type() == QEvent::FocusIn) {
    StringCB->setChecked(true);
  }
  if (watched == REdit->viewport() && event->type() == QEvent::MouseMove) {
    ShowCaretPlace();
  }
  return TDlgForm::eventFilter(watched, event);
}

// Runs the whole exchange: the request goes into the fields, FormActivate shows them, and after OK
// the fields go into the answer. The header and units choices start at their false defaults, as
// they are not taken from the request.
FileProblemAnswer TFileErrDlg::Ask(QWidget* parent,
                                   const FileProblemRequest& request) {
  TFileErrDlg dialog(parent);
  dialog.FileName = request.FileName;
  dialog.SkipRows = request.SkipRows;
  dialog.DelimChar = request.DelimChar;
  dialog.FormActivate();
  FileProblemAnswer answer;
  if (dialog.exec() != QDialog::Accepted) return answer;
  answer.OK = true;
  answer.SkipRows = dialog.SkipRows;
  answer.DelimChar = dialog.DelimChar;
  answer.ReadHeaders = dialog.ReadHeaders;
  answer.ReadUnits = dialog.ReadUnits;
  // No field holds this choice, so it is read from the check box, which lives as long as `dialog`.
  answer.StringColumns = dialog.StringCB->isChecked();
  return answer;
}

}  // namespace kyv

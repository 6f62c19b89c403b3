// TAddHelpDlg.cpp - the Warnings and help dialog.
#include "core/ui/TAddHelpDlg.h"

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/report/WarningsList.h"
#include "platform/ui/QtText.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace kyv {

namespace {

// Shows read-only text with clickable links, either the warnings list or a help text.
// SetupForWarnings() or SetupWindow() picks the role and fills the text before the dialog is
// shown; showEvent() then grays old warnings or scrolls to the found line. In the warnings role,
// mouse moves are turned into a text line and passed on as a range of the Equations text. Links
// and documents leave through OnOpenUrl.
constexpr int kAddHelpDlgHelpContext = 586;
constexpr int kFontPoints = 10;
constexpr qreal kTabStopPoints = 20.0;        // stops at 0, 20, ... 100 pt
constexpr qreal kWarningSpacingPoints = 4.0;  // 80 twips between lines
constexpr int kYesNoWarningBox = 6;
const QColor kGrayLine(192, 192, 192);

}  // namespace

TRichEditURL::TRichEditURL(QWidget* parent) : QTextBrowser(parent) {
  setReadOnly(true);
  // A click then only emits anchorClicked, which leaves RichEditURLClick() to decide whether to
  // open the address.
  setOpenLinks(false);
  // Without tracking, Qt reports moves only while a button is held, and hovering over a warning
  // would do nothing.
  viewport()->setMouseTracking(true);
}

void TRichEditURL::mouseMoveEvent(QMouseEvent* event) {
  QTextBrowser::mouseMoveEvent(event);
  if (OnMouseMoved) OnMouseMoved(event->position().toPoint());
}

TAddHelpDlg::TAddHelpDlg(QWidget* parent)
    : TDlgForm(parent, kAddHelpDlgHelpContext) {
  setWindowTitle(QStringLiteral("Help"));
  HelpMemo = new TRichEditURL(this);
  QFont font = HelpMemo->font();
  font.setPointSize(kFontPoints);
  font.setBold(false);
  font.setItalic(false);
  HelpMemo->setFont(font);
  // Qt wants pixels: 20 points at 96 dpi are 20 * 96 / 72 = 26.7.
  HelpMemo->setTabStopDistance(kTabStopPoints * HelpMemo->logicalDpiX() / 72.0);
  HelpMemo->OnMouseMoved = [this](const QPoint& pos) { MouseMoved(pos); };
  connect(HelpMemo, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { RichEditURLClick(url); });
  connect(HelpMemo, &QTextEdit::copyAvailable, this,
          [this](bool yes) { CopyBtn->setEnabled(yes); });

  AlwaysShowBox =
      new QCheckBox(QStringLiteral("Always display warnings"), this);
  AlwaysShowBox->setVisible(false);
  ScrollToLineBox =
      new QCheckBox(QStringLiteral("Scroll to line in Equations window"), this);
  ScrollToLineBox->setChecked(true);
  ScrollToLineBox->setVisible(false);
  CopyBtn = new QPushButton(QStringLiteral("Copy"), this);
  CopyBtn->setDefault(true);
  CopyBtn->setEnabled(false);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  connect(CopyBtn, &QPushButton::clicked, this, [this] { CopyClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    // Only OK keeps this choice; SetupForWarnings() sets the box from it the next time.
    scroll_to_line_ = ScrollToLineBox->isChecked();
    accept();
  });
  // The clicked signal comes from the user's action and not from setChecked(), so setting up the
  // box does not write the global.
  connect(AlwaysShowBox, &QCheckBox::clicked, this,
          [this] { G().WarningsDialogOn = AlwaysShowBox->isChecked(); });

  auto* panel = new QHBoxLayout;
  panel->addWidget(ScrollToLineBox);
  panel->addWidget(AlwaysShowBox);
  panel->addStretch();
  panel->addWidget(OKBtn);
  panel->addWidget(CopyBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(HelpMemo);
  layout->addLayout(panel);
  resize(560, 360);

  OnOpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

void TAddHelpDlg::SetupForWarnings() {
  // Must be set before ShowLines(), which chooses the line spacing by it.
  warnings_mode_ = true;
  found_line_ = -1;
  setWindowTitle(QStringLiteral("Warnings"));
  HelpMemo->LastLineNo = -1;
  HelpMemo->setLineWrapMode(QTextEdit::NoWrap);
  ScrollToLineBox->setVisible(true);
  AlwaysShowBox->setChecked(ShowsWarningsDialog());
  ScrollToLineBox->setChecked(scroll_to_line_);
  ShowLines(G().WarningList);
}

void TAddHelpDlg::SetupWindow() {
  warnings_mode_ = false;
  found_line_ = -1;
  AlwaysShowBox->setVisible(false);
  ScrollToLineBox->setVisible(false);
  HelpMemo->LastLineNo = -1;
  HelpMemo->setLineWrapMode(QTextEdit::WidgetWidth);
  const HelpViewRec view = SetupHelpView(Request);
  // Tells the caller not to show the dialog; the Reported case below forces it on for the same
  // reason.
  isWindowsHLP = view.isWindowsHLP;
  switch (view.outcome) {
    case HelpOutcome::OpenedPage:
      return;
    case HelpOutcome::OpenDocument:
      OnOpenUrl(
          QUrl::fromLocalFile(QString::fromStdString(view.document.string())));
      return;
    case HelpOutcome::Reported:
      // The message box said it all: nothing is left to show.
      isWindowsHLP = true;
      return;
    case HelpOutcome::ShowText:
      break;
  }
  setWindowTitle(ToQString(view.caption));
  if (Request.FileName != kReferenceMarker) ShowLines(view.lines);
  // Only remembered here; showEvent() does the scrolling, once the dialog has its size and the
  // text is wrapped to it.
  found_line_ = view.found_line;
}

// Fills the text with `lines`, their web and mail addresses as links.
void TAddHelpDlg::ShowLines(const std::vector<std::string>& lines) {
  HelpMemo->clear();
  QTextCursor cursor(HelpMemo->document());
  QTextBlockFormat block;
  if (warnings_mode_) {
    // 4 points at 96 dpi give 5.3 pixels, set both above and below the line.
    const qreal spacing = kWarningSpacingPoints * logicalDpiY() / 72.0;
    block.setTopMargin(spacing);
    block.setBottomMargin(spacing);
  }
  cursor.setBlockFormat(block);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) cursor.insertBlock(block, QTextCharFormat());
    // Link offsets count from the start of the line, so this position turns them into document
    // positions: a link at 5 in a line starting at 40 begins at 45. That relies on ToQString()
    // giving one character per byte.
    const int at = cursor.position();
    // The explicit plain format keeps the blue underline of a link at the end of one line from
    // running into the next.
    cursor.insertText(ToQString(lines[i]), QTextCharFormat());
    for (const TextLink& link : FindTextLinks(lines[i])) {
      QTextCursor span(HelpMemo->document());
      span.setPosition(at + static_cast<int>(link.start));
      span.setPosition(at + static_cast<int>(link.start + link.length),
                       QTextCursor::KeepAnchor);
      QTextCharFormat format;
      format.setAnchor(true);
      format.setAnchorHref(ToQString(link.address));
      format.setForeground(Qt::blue);
      format.setFontUnderline(true);
      span.mergeCharFormat(format);
    }
  }
  HelpMemo->moveCursor(QTextCursor::Start);
  CopyBtn->setEnabled(false);
}

void TAddHelpDlg::GrayOldWarnings() {
  // The kyv:: is needed, as the member of the same name hides the free function and the call would
  // recurse.
  const WarningsShading shading = kyv::GrayOldWarnings();
  // Refilling clears the earlier gray and notice, and gives line i block number i, which the loop
  // below depends on.
  ShowLines(G().WarningList);
  QTextDocument* doc = HelpMemo->document();
  for (std::size_t i = 0; i < shading.gray.size(); ++i) {
    if (!shading.gray[i]) continue;
    QTextCursor line(doc->findBlockByNumber(static_cast<int>(i)));
    line.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat format;
    format.setForeground(kGrayLine);
    line.mergeCharFormat(format);
  }
  if (shading.notice_line < 0) return;
  QTextCursor end(doc);
  end.movePosition(QTextCursor::End);
  // The notice gets a block of its own; an empty document already has one to use.
  if (!doc->isEmpty()) end.insertBlock();
  QTextCharFormat blue;
  blue.setForeground(Qt::blue);
  end.insertText(ToQString(kGrayWarningsNotice), blue);
  HelpMemo->moveCursor(QTextCursor::Start);
}

void TAddHelpDlg::showEvent(QShowEvent* event) {
  TDlgForm::showEvent(event);
  if (warnings_mode_ && ShowsWarningsDialog()) {
    GrayOldWarnings();
    return;
  }
  // Also reached in warnings mode when ShowsWarningsDialog() is false; found_line_ is -1 there, so
  // nothing is scrolled.
  HelpMemo->setLineWrapMode(QTextEdit::WidgetWidth);
  if (found_line_ < 0) return;
  const QTextBlock found = HelpMemo->document()->findBlockByNumber(found_line_);
  const QRectF box =
      HelpMemo->document()->documentLayout()->blockBoundingRect(found);
  // The scroll bar counts pixels, so the block's top is the value that brings it to the upper
  // edge; near the end of the text Qt limits it to the maximum.
  HelpMemo->verticalScrollBar()->setValue(static_cast<int>(box.top()));
}

void TAddHelpDlg::MouseMoved(const QPoint& pos) {
  CopyBtn->setEnabled(HelpMemo->textCursor().hasSelection());
  if (!warnings_mode_ || !ScrollToLineBox->isChecked()) return;
  const int line = HelpMemo->cursorForPosition(pos).blockNumber();
  if (line == HelpMemo->LastLineNo) return;
  const auto target = WarningLineTarget(line);
  if (!target) return;
  HelpMemo->LastLineNo = line;
  if (OnScrollToEquation) OnScrollToEquation(target->start, target->end);
}

void TAddHelpDlg::RichEditURLClick(const QUrl& url) {
  const std::string address = FromQString(url.toString());
  if (!OpensWithoutAsking(address)) {
    const int answer =
        ShowMessageDlg(MessageWithArgs(kMsgOpenOtherLink, address),
                       kYesNoWarningBox, /*sound=*/false);
    // Any answer other than Yes, closing the box included, drops the click.
    if (answer != kResultYes) return;
  }
  OnOpenUrl(url);
}

void TAddHelpDlg::CopyClick() {
  HelpMemo->copy();
  // Copying also closes the dialog, as OK does, but without storing the scroll choice.
  accept();
}

}  // namespace kyv

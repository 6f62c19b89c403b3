// TResidualForm.cpp - the Residuals window over the residuals listing.
#include "results/ui/TResidualForm.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/CommandSnapshot.h"
#include "app/DistributableRun.h"
#include "app/EditSearchMenus.h"
#include "compiler/IndexExpressions.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "editor/EquationSearch.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"
#include "results/DebugReport.h"
#include "results/ResidualPrint.h"
#include "solution/SolutionEditing.h"
#include "solver/TokenWalk.h"
#include "varinfo/ui/TVarInfoDlg.h"

namespace kyv {

// Shows the residuals listing as read-only text, with a status line for the equation under the
// pointer and a menu of commands for the pressed line. SetupDisplay builds the listing from the
// records and FillDisplay writes it out, one text block per listing line, so a block number found
// by LineAt is also an index into the listing. A press stores the line's equation and block, and
// the jump, unit check and menu commands act on that pair. Closing the window empties the listing
// and these pointers, and the next showing builds them anew.
bool TResidualForm::StatusAutoSize = true;

// A second press within this time acts as a double-click.
static constexpr std::uint32_t kDoubleClickMs = 200;
// Character columns of the fields (block, residuals, units, calls, time,
// equation), as the listing is laid out on paper.
static constexpr int kFieldColumns[] = {7, 20, 33, 39, 48, 60};
static constexpr int kMessageYesNoInfo = 5;
// [px] height of one status line; AutoSize shows up to five.
static constexpr int kStatusLineHeight = 20;
// Caps the status bar at 5 x 20 = 100 px, however long the text.
static constexpr int kStatusLinesMax = 5;
// Lines of the listing are one and a half lines apart.
static constexpr int kLineSpacingPercent = 150;
static constexpr int kResidualFormMessageInformation = 1;

static QColor ColourOf(ListingColour c) {
  switch (c) {
    case ListingColour::Black:
      return Qt::black;
    case ListingColour::Blue:
      return Qt::blue;
    case ListingColour::Red:
      return Qt::red;
  }
  return Qt::black;
}

TResidualForm::TResidualForm(QMdiArea* area)
    : DocumentWindow(area, kWinResiduals, QStringLiteral("Residuals")) {
  // The print item's functions hold this window's pointer, so the destructor has to take the item
  // out of the registry again.
  PrintItem item;
  item.Tag = kPrintResiduals;
  item.Visible = [this] { return IsVisible; };
  item.Print = [this](PrintJobState&, const PrintRequest&) {
    Print(EquationsWithheld());
  };
  PrintItems().Register(std::move(item));
  setObjectName(QStringLiteral("ResidualForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ResDisplay = new QTextEdit(this);
  ResDisplay->setObjectName(QStringLiteral("ResDisplay"));
  ResDisplay->setReadOnly(true);
  // Without wrapping, a listing line stays one row on screen, however long its equation.
  ResDisplay->setLineWrapMode(QTextEdit::NoWrap);
  // The line menu comes with the platform's context-menu event, which
  // leaves the pointer and keyboard to the menu.
  ResDisplay->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ResDisplay, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            PopupAt(LineAt(at.y()), ResDisplay->viewport()->mapToGlobal(at));
          });
  // Makes move events arrive with no button held, which the status line needs to follow the
  // pointer.
  ResDisplay->viewport()->setMouseTracking(true);
  // A text edit receives its mouse events on the viewport, so the filter has to sit there.
  ResDisplay->viewport()->installEventFilter(this);
  layout->addWidget(ResDisplay, 1);
  StatusMemo = new QLabel(this);
  StatusMemo->setObjectName(QStringLiteral("StatusMemo"));
  StatusMemo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StatusMemo->setFixedHeight(kStatusLineHeight);
  layout->addWidget(StatusMemo);

  LineMenu = new QMenu(this);
  LineMenu->setObjectName(QStringLiteral("LineMenu"));
  jump_ = LineMenu->addAction(QStringLiteral("Jump to  Equation Window"), this,
                              [this] { JumptoEqns(); });
  check_units_ = LineMenu->addAction(QStringLiteral("Check Units"), this,
                                     [this] { CheckUnits(); });
  unit_checking_ = LineMenu->addAction(QStringLiteral("Disable Unit Checking"),
                                       this, [this] { ToggleUnitChecking(); });
  LineMenu->addSeparator();
  copy_ = LineMenu->addAction(QStringLiteral("Copy"), this,
                              [this] { CopytoClip(); });
  LineMenu->addAction(QStringLiteral("Cancel"));

  StatusPopUp = new QMenu(this);
  StatusPopUp->setObjectName(QStringLiteral("StatusPopUp"));
  show_units_ =
      StatusPopUp->addAction(QStringLiteral("Hide Units"), this, [this] {
        // Redraws the status for the line last pointed at, so the change shows without moving the
        // mouse.
        ShowStatusBarUnits = !ShowStatusBarUnits;
        ShowStatusFor(status_line_);
      });
  StatusPopUp->addSeparator();
  AutosizeM = StatusPopUp->addAction(QStringLiteral("AutoSize"), this, [this] {
    StatusAutoSize = !StatusAutoSize;
    AutosizeM->setChecked(StatusAutoSize);
    SizeStatusBar();
  });
  AutosizeM->setCheckable(true);
  AutosizeM->setChecked(StatusAutoSize);
  // The AutoSize setting is static, shared by all instances, and the units setting can change
  // while the menu is closed; both items are therefore brought up to date at each opening.
  connect(StatusPopUp, &QMenu::aboutToShow, this, [this] {
    AutosizeM->setChecked(StatusAutoSize);
    show_units_->setText(ShowStatusBarUnits ? QStringLiteral("Hide Units")
                                            : QStringLiteral("Show Units"));
  });
  StatusMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StatusMemo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            StatusPopUp->popup(StatusMemo->mapToGlobal(at));
          });
  SubWindow()->setGeometry(10, 25, 630, 400);
}

// Builds the listing from the current records and shows it. The earlier listing is replaced as a
// whole.
void TResidualForm::SetupDisplay() {
  ResidualListingOptions options;
  options.evaluate_subscript = ShownIndexValue;
  options.stopped_table_run = StoppedTableRun;
  listing_ = BuildResidualListing(options);
  FillDisplay();
}

TResidualForm::~TResidualForm() { PrintItems().Unregister(kPrintResiduals); }

// Prints through PrintResiduals with the same subscript setting, not from the text on screen.
void TResidualForm::Print(bool equations_withheld) {
  PrintResiduals(ShownIndexValue, equations_withheld);
}

// Writes listing_ into the text view from scratch. Callers that change the listing must call this
// afterwards, as the view does not follow it by itself.
void TResidualForm::FillDisplay() {
  ResDisplay->clear();
  const QFontMetricsF metrics(ResDisplay->font());
  // The mean width of the 52 letters serves as the column width: at 8 px the field at column 20
  // gets its tab stop at 160 px.
  const qreal w = metrics.horizontalAdvance(QStringLiteral(
                      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) /
                  52.0;
  QTextOption option = ResDisplay->document()->defaultTextOption();
  QList<QTextOption::Tab> tabs;
  for (const int column : kFieldColumns)
    tabs.append({column * w, QTextOption::LeftTab});
  option.setTabs(tabs);
  ResDisplay->document()->setDefaultTextOption(option);
  QTextCursor cursor(ResDisplay->document());
  QTextBlockFormat spaced;
  spaced.setLineHeight(kLineSpacingPercent,
                       QTextBlockFormat::ProportionalHeight);
  cursor.setBlockFormat(spaced);
  bool first = true;
  for (const ResidualListingLine& line : listing_.lines) {
    // A cleared document already has one block, so only later lines insert one. An extra block
    // here would shift every block number against the listing's indexes.
    if (!first) cursor.insertBlock(spaced);
    first = false;
    QTextCharFormat plain;
    plain.setForeground(ColourOf(line.colour));
    const QString text = ToQString(line.text);
    int at = 0;
    // Spans must come in ascending order without overlap. For one from 10 to 14, characters 0 to 9
    // are written plain, 10 to 13 marked, and the rest from 14 on plain.
    for (const ListingSpan& span : line.spans) {
      cursor.insertText(text.mid(at, span.start - at), plain);
      QTextCharFormat marked = plain;
      // A span is either red or bold; a bold one keeps the colour of its line.
      if (span.red)
        marked.setForeground(Qt::red);
      else
        marked.setFontWeight(QFont::Bold);
      cursor.insertText(text.mid(span.start, span.stop - span.start), marked);
      at = span.stop;
    }
    cursor.insertText(text.mid(at), plain);
  }
  // Puts the cursor at the start with nothing selected and shows the top of the listing.
  ResDisplay->setTextCursor(QTextCursor(ResDisplay->document()));
  ResDisplay->verticalScrollBar()->setValue(0);
}

// Drops the listing together with the equation and block pointers taken from it, so none outlives
// the records. Empty lines are also the sign for showEvent to build the listing again.
void TResidualForm::EmptyListing() {
  listing_ = {};
  ResDisplay->clear();
  StatusMemo->clear();
  popup_eqn_ = nullptr;
  popup_block_ = nullptr;
}

void TResidualForm::showEvent(QShowEvent* event) {
  DocumentWindow::showEvent(event);
  // A listing still held is kept, so showing the window again without a close does not rebuild it.
  if (listing_.lines.empty()) SetupDisplay();
}

void TResidualForm::hideEvent(QHideEvent* event) {
  DocumentWindow::hideEvent(event);
  // Closed: the next showing lists the records as they are then.
  if (SubWindow() != nullptr && !SubWindow()->isVisible()) {
    EmptyListing();
    // The stopped table run counts for one showing only.
    StoppedTableRun = 0;
  }
}

// Gives the listing index at a viewport height, or -1 below the last line. Because
// cursorForPosition returns the nearest text even there, the bottom edge has to be tested
// separately.
int TResidualForm::LineAt(int viewport_y) const {
  // A line owns the spacing above its text; below the last line there is
  // no line.
  const QTextCursor c = ResDisplay->cursorForPosition(QPoint(0, viewport_y));
  const QRectF r =
      ResDisplay->document()->documentLayout()->blockBoundingRect(c.block());
  // The layout works in document coordinates: a last line ending at 600 in a view scrolled by 200
  // ends at 400, so a point at 450 gives -1.
  const int bottom =
      static_cast<int>(r.bottom()) - ResDisplay->verticalScrollBar()->value();
  if (viewport_y > bottom && !c.block().next().isValid()) return -1;
  return c.blockNumber();
}

// Accepts any line number, -1 included. A line out of range or without an equation clears the
// status text, and the number is kept for the Hide Units command.
void TResidualForm::ShowStatusFor(int line) {
  status_line_ = line;
  if (line < 0 || line >= static_cast<int>(listing_.lines.size()) ||
      listing_.lines[static_cast<std::size_t>(line)].equation == nullptr) {
    StatusMemo->clear();
    SizeStatusBar();
    return;
  }
  const ResidualListingLine& l = listing_.lines[static_cast<std::size_t>(line)];
  BlockRec* block = const_cast<BlockRec*>(l.block);
  StatusMemo->setText(
      ToQString(StatusLineText(*block, *l.equation, ShowStatusBarUnits)));
  // Must follow the new text, whose wrapped height sets the size of the bar.
  SizeStatusBar();
}

void TResidualForm::SizeStatusBar() {
  StatusMemo->setWordWrap(StatusAutoSize);
  if (!StatusAutoSize) {
    StatusMemo->setFixedHeight(kStatusLineHeight);
    return;
  }
  const QFontMetrics metrics(StatusMemo->font());
  // The rectangle is as wide as the label but practically unlimited in height, so the wrapped text
  // is measured in full.
  const QRect need = metrics.boundingRect(
      QRect(0, 0, std::max(1, StatusMemo->width()), 1 << 20), Qt::TextWordWrap,
      StatusMemo->text());
  // Rounds up to whole lines: with a spacing of 15, a text 45 px high needs 3 lines and one of 46
  // needs 4. Empty text still keeps one line.
  const int lines = std::clamp(
      (need.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing(), 1,
      kStatusLinesMax);
  StatusMemo->setFixedHeight(kStatusLineHeight * lines);
}

// Makes the line the target of the menu commands; a press outside the list clears the target. Two
// presses close together jump to the equation.
void TResidualForm::PressLine(int line, std::uint32_t ms) {
  const bool in_list =
      line >= 0 && line < static_cast<int>(listing_.lines.size());
  popup_eqn_ = in_list ? listing_.lines[static_cast<std::size_t>(line)].equation
                       : nullptr;
  popup_block_ =
      in_list ? listing_.lines[static_cast<std::size_t>(line)].block : nullptr;
  // A press at 1000 and one at 1150 count as a double press; at 1200 the second no longer does.
  // The lines are not compared, so the jump goes to the second press's line. pressed_before_ keeps
  // the first press from being measured against an unset time.
  const bool twice = pressed_before_ && ms - last_press_ < kDoubleClickMs;
  pressed_before_ = true;
  last_press_ = ms;
  if (twice) JumptoEqns();
}

void TResidualForm::PopupAt(int line, const QPoint& global) {
  // The line menu reaches the equations, which such a program hides.
  if (EquationsWithheld()) return;
  PressLine(line, 0);
  // The call above served only to choose the target; clearing this keeps the next left press from
  // pairing with it.
  pressed_before_ = false;
  jump_->setEnabled(popup_eqn_ != nullptr);
  // Offered only for an equation whose UnitsOK is not zero.
  check_units_->setEnabled(popup_eqn_ != nullptr && popup_eqn_->UnitsOK != 0);
  unit_checking_->setEnabled(popup_eqn_ != nullptr);
  unit_checking_->setText(popup_eqn_ != nullptr && !popup_eqn_->DoCheckUnits
                              ? QStringLiteral("Enable Unit Checking")
                              : QStringLiteral("Disable Unit Checking"));
  copy_->setEnabled(ResDisplay->textCursor().hasSelection());
  LineMenu->popup(global);
}

// Watches the viewport and passes most events on by returning false, so the text view still
// handles selecting and scrolling. Events of other objects go to the base class.
bool TResidualForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ResDisplay->viewport())
    return DocumentWindow::eventFilter(watched, event);
  if (event->type() == QEvent::MouseMove) {
    const auto* m = static_cast<QMouseEvent*>(event);
    ShowStatusFor(LineAt(static_cast<int>(m->position().y())));
  } else if (event->type() == QEvent::MouseButtonPress) {
    const auto* m = static_cast<QMouseEvent*>(event);
    const int line = LineAt(static_cast<int>(m->position().y()));
    // The right button is left to the context-menu signal, which chooses the line itself.
    if (m->button() == Qt::LeftButton)
      PressLine(line, WindowLinks().clock->TickCount());
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    // Qt sends the second press of a double-click as this event, not as a press, so the target is
    // the one the first press stored. Returning true keeps the text view from selecting the word.
    JumptoEqns();
    return true;
  }
  return false;
}

void TResidualForm::JumptoEqns() {
  JumpToEquation(popup_eqn_);
  if (ApplyEffects) ApplyEffects();
}

// Checks the pressed equation alone, then reports that it has no problem or asks whether to open
// its variables' information.
void TResidualForm::CheckUnits() {
  if (popup_eqn_ == nullptr || popup_block_ == nullptr) return;
  BlockRec& block = *const_cast<BlockRec*>(popup_block_);
  const UnitCheckOnLine outcome =
      CheckUnitsOnLine(listing_, block, *popup_eqn_);
  // Refilled before any message opens, so the checked line is already up to date behind it.
  FillDisplay();
  if (MarkChanged) MarkChanged();
  if (!outcome.problem) {
    ShowMessageDlg(GetMessageText(kMsgNoUnitProblems),
                   kResidualFormMessageInformation, false);
    return;
  }
  if (ShowMessageDlg(outcome.question, kMessageYesNoInfo, false) == kResultYes)
    ShowEquationVarInfo(block, *popup_eqn_);
}

// Opens the Variable Information dialog on the equation's variables, and refuses with a message
// when one of them belongs to a module.
void TResidualForm::ShowEquationVarInfo(BlockRec& block,
                                        const EquationRec& eqn) {
  Globals& g = G();
  std::vector<std::int32_t> vars;
  // Collects each variable once, in order of first use: operands X, Y, X give two entries.
  // Operands that lead to no variable are left out.
  ForEachVariableOperand(eqn, [&](std::int32_t n) {
    if (VariableAt(block, n) != nullptr &&
        std::find(vars.begin(), vars.end(), n) == vars.end())
      vars.push_back(n);
  });
  if (HasModuleVariable(block, vars)) {
    ShowMessageDlg(GetMessageText(kMsgModuleVariableInfo),
                   kResidualFormMessageInformation, false);
    return;
  }
  bool accepted = false;
  {
    // The dialog lists the equation's variables alone.
    TVarInfoDlg dialog(this, VarInfoCaret{}, VarInfoUnitsRequest{&block, vars});
    // The result is carried out of the inner scope, so the dialog is destroyed before the listing
    // is built again.
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (!accepted) return;
  if (MarkChanged) MarkChanged();
  // The old check results are cleared first, because SetupDisplay lists the records as it finds
  // them. When this test fails, the listing stays as it was.
  if (g.FormatInfo.AutoCheckUnits && !g.MainBlock->doComplex) {
    ClearUnitsCheck();
    SetupDisplay();
  }
}

// The member hides the free function of the same name, hence the full qualification in the call.
void TResidualForm::ToggleUnitChecking() {
  if (popup_eqn_ == nullptr) return;
  ::kyv::ToggleUnitChecking(listing_, *popup_eqn_);
  FillDisplay();
  if (MarkChanged) MarkChanged();
}

void TResidualForm::CopytoClip() {
  const QTextCursor c = ResDisplay->textCursor();
  if (!c.hasSelection()) return;
  QString text = c.selectedText();
  // Qt separates the blocks of a selection with U+2029; other programs expect line feeds.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  QApplication::clipboard()->setText(text);
}

void TResidualForm::FillSnapshot(CommandSnapshot& s, bool front) const {
  if (!front) return;
  const QTextCursor c = ResDisplay->textCursor();
  // Reported only for the front window; otherwise the snapshot is left untouched.
  s.SelLength = c.selectionEnd() - c.selectionStart();
}

void TResidualForm::DoEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Copy:
    case EditCommand::CopyWithHeaders:
      CopytoClip();
      return;
    case EditCommand::SelectAll:
      ResDisplay->selectAll();
      return;
    // The text is read-only, so the editing commands do nothing.
    case EditCommand::Cut:
    case EditCommand::Paste:
    case EditCommand::Delete:
    case EditCommand::Undo:
    case EditCommand::Redo:
      return;
  }
}

std::int32_t TResidualForm::SelStart() const {
  return ResDisplay->textCursor().selectionStart();
}

std::int32_t TResidualForm::SelLength() const {
  const QTextCursor c = ResDisplay->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

// Moving the position without keeping the anchor also drops the selection.
void TResidualForm::SetSelStart(std::int32_t pos) {
  QTextCursor c = ResDisplay->textCursor();
  c.setPosition(pos);
  ResDisplay->setTextCursor(c);
}

// Searches the shown text from the start of the selection and selects the match. A miss plays the
// completion sound and leaves the selection alone.
bool TResidualForm::Find(const std::string& text, std::uint32_t options) {
  const std::string all = FromQString(ResDisplay->toPlainText());
  const std::int32_t at = FindInText(all, text, SelStart(), options);
  if (at < 0) {
    // Sound numbers count from 1, the array from 0.
    PlaySoundNo(G().FormatInfo.Sounds[kSoundCompleted - 1]);
    return false;
  }
  QTextCursor c = ResDisplay->textCursor();
  c.setPosition(at);
  // Keeping the anchor at the match selects it: 5 characters found at 40 select 40 up to 45.
  c.setPosition(at + static_cast<std::int32_t>(text.size()),
                QTextCursor::KeepAnchor);
  ResDisplay->setTextCursor(c);
  ResDisplay->setFocus();
  return true;
}

// Repaints the text already there; the listing is not rebuilt.
void TResidualForm::Repaint() { ResDisplay->viewport()->update(); }

}  // namespace kyv

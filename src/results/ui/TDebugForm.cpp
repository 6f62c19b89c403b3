// TDebugForm.cpp - the Debug window's painting and clicks.
#include "results/ui/TDebugForm.h"

#include "app/CommandSnapshot.h"
#include "core/dialogs/HelpTopics.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "platform/ui/QtText.h"
#include "units/check/UnitCheckAll.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kyv {

// Clicks this soon after the window was activated are ignored [ms].
inline constexpr std::uint32_t kClickGuardMs = 100;
// Texts are drawn this far below their line's top [px].
inline constexpr int kTopMargin = 5;
// Clicks right of these columns are ignored.
inline constexpr int kLastConstrainedColumn = 75;
// This limit holds in each mode but Constrained. A column is x divided by CharWidth(), so at 8 px
// a column 255 ends at x = 2047.
inline constexpr int kLastColumn = 255;
// Where the first Debug window opens [px].
inline constexpr int kFirstLeft = 30;
inline constexpr int kFirstTop = 60;
// Help context of the unit-check menu's Help.
inline constexpr int kUnitCheckHelpContext = 259;
// "This equation involves a variable in a Module. ..."
inline constexpr int kMsgModuleVariableUnits = 467;

// The scrolled surface inside the form. It keeps no page of its own: a paint asks the form to
// rebuild its page and draws that, and a press goes to the form's ClickAt in canvas coordinates,
// so scrolling needs no correction there.
class DebugCanvas : public QWidget {
 public:
  explicit DebugCanvas(TDebugForm* form) : QWidget(form), form_(form) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
  }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override {
    form_->ClickAt(event->position().toPoint(),
                   event->button() == Qt::RightButton);
  }

 private:
  TDebugForm* form_;
};

static QColor StyleColour(DebugStyle style) {
  switch (style) {
    case DebugStyle::Heading:
      return Qt::red;
    case DebugStyle::Note:
    case DebugStyle::NoteItalic:
      return Qt::blue;
    case DebugStyle::Hint:
      return QColor(0, 128, 0);
    case DebugStyle::Gray:
      return Qt::gray;
    case DebugStyle::Plain:
    case DebugStyle::Bold:
    case DebugStyle::Titles:
      return Qt::black;
  }
  return Qt::black;
}

// Sets all three attributes each time, so the canvas font's own underline, weight or slant never
// shows through in a text.
static QFont StyleFont(QFont font, DebugStyle style) {
  font.setUnderline(style == DebugStyle::Heading ||
                    style == DebugStyle::Titles);
  font.setBold(style == DebugStyle::Bold);
  font.setItalic(style == DebugStyle::NoteItalic);
  return font;
}

// Rebuilds the page first, so the drawing shows the records as they are now and the Solve button
// already stands where the text after it needs it. Then it draws the texts in page order and
// lastly fits the canvas size to the page.
void DebugCanvas::paintEvent(QPaintEvent*) {
  form_->Rebuild();
  QPainter p(this);
  const int line_height = form_->LineHeight();
  const int char_width = form_->CharWidth();
  const QFontMetrics metrics(font());
  // A text that continues the one before it on its line follows it
  // directly, whatever the widths of its letters.
  std::int32_t last_line = -1;
  // Starts at -1, which no text's column matches, so the first text is placed by its column.
  std::int32_t last_end_column = -1;
  int last_end_x = 0;
  for (const DebugText& t : form_->Page().texts) {
    const QFont styled = StyleFont(font(), t.style);
    p.setFont(styled);
    p.setPen(StyleColour(t.style));
    const int y = line_height * t.line + kTopMargin;
    // With 8 px columns, a text of 5 characters at column 10 ends at column 15. The next text, at
    // column 15 of the same line, starts where the first really ended, not at x = 120, so no gap
    // or overlap appears between differently styled pieces.
    const bool follows = t.line == last_line && t.column == last_end_column;
    const int x = follows ? last_end_x : char_width * t.column;
    const QString text = ToQString(t.text);
    p.drawText(x, y + metrics.ascent(), text);
    last_line = t.line;
    last_end_column = t.column + static_cast<std::int32_t>(t.text.size());
    last_end_x = x + QFontMetrics(styled).horizontalAdvance(text);
    if (t.style == DebugStyle::Bold)
      p.drawLine(5, (t.line + 1) * line_height - 3, 500,
                 (t.line + 1) * line_height - 3);
  }
  const DebugPage& page = form_->Page();
  // The words behind the button start 6 px past its right edge, which PlaceSolveButton set during
  // the Rebuild above.
  if (page.solve.shown) {
    const QPushButton* solve = form_->SolveButton();
    p.setFont(font());
    p.setPen(StyleColour(DebugStyle::Note));
    p.drawText(solve->geometry().right() + 6,
               line_height * page.solve.line + kTopMargin + metrics.ascent(),
               ToQString(page.solve.after));
  }
  // Leaves 10 columns and 3 lines spare: 80 columns by 40 lines at 7 x 15 px give 630 x 645. The
  // scroll area takes its ranges from this minimum size, and setting it only on a change keeps an
  // ordinary paint from starting a new layout.
  const int width = char_width * (page.columns + 10);
  const int height = line_height * (page.lines + 3);
  if (minimumSize() != QSize(width, height)) setMinimumSize(width, height);
}

TDebugForm::TDebugForm(QMdiArea* area)
    : DocumentWindow(area, kWinDebug, QStringLiteral("Debug")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  canvas_ = new DebugCanvas(this);
  // The font must be set on the canvas itself, since LineHeight() and CharWidth() measure it for
  // painting, button placing and clicks alike.
  canvas_->setFont(
      DebugFont(G().FormatInfo.SFontNo, G().FormatInfo.SFontSizeNo));
  scroll_->setWidget(canvas_);
  // The canvas fills the viewport when the page is small and scrolls once the minimum size set by
  // the paint is larger.
  scroll_->setWidgetResizable(true);
  layout->addWidget(scroll_);
  // A child of the canvas, so it scrolls with the text and is placed in the same coordinates.
  solve_button_ = new QPushButton(QStringLiteral("Solve"), canvas_);
  solve_button_->setObjectName(QStringLiteral("SolveButton"));
  solve_button_->hide();
  // The callback is looked up at the click, so it may be set after construction; the block number
  // is that of the page then held.
  connect(solve_button_, &QPushButton::clicked, this, [this] {
    if (SolveToBadBlock) SolveToBadBlock(page_.bad_block);
  });
  BuildMenus();
  // 670 x 450 at 96 pixels per inch.
  const double scale = logicalDpiX() / 96.0;
  // The half added before the cast rounds to the nearest pixel: at 144 pixels per inch the size is
  // 1005 x 675.
  SubWindow()->setGeometry(kFirstLeft, kFirstTop,
                           static_cast<int>(670 * scale + 0.5),
                           static_cast<int>(450 * scale + 0.5));
}

// Whether this is a close of the unit-check page is settled before the base class handles the
// event; the callback runs after it, and the base's result is returned unchanged.
bool TDebugForm::eventFilter(QObject* watched, QEvent* event) {
  const bool closing =
      watched == SubWindow() && event->type() == QEvent::Close;
  const bool handled = DocumentWindow::eventFilter(watched, event);
  if (closing && mode_ == DebugMode::ChkUnits && UnitCheckClosed)
    UnitCheckClosed();
  return handled;
}

// Reports the place only for a normal window, so the next instance does not take over a maximized
// or minimized size.
void TDebugForm::hideEvent(QHideEvent* event) {
  DocumentWindow::hideEvent(event);
  const QMdiSubWindow* sub = SubWindow();
  if (sub == nullptr || sub->isMaximized() || sub->isMinimized()) return;
  if (Closed) Closed(sub->geometry());
}

// The object name matters: ClickAt finds the units items by it when it enables or disables them.
static QAction* AddItem(QMenu* menu, const char* name, const char* caption) {
  QAction* item = menu->addAction(QString::fromLatin1(caption));
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

// Builds both menus once. Their commands work on clicked_, which ClickAt fills before it pops a
// menu up, and they test each callback when chosen, not here.
void TDebugForm::BuildMenus() {
  const auto jump = [this] {
    if (clicked_.equation && JumpToEquation) JumpToEquation(*clicked_.equation);
  };
  const auto flow = [this] {
    if (ShowComputationalFlow) ShowComputationalFlow();
  };
  UnitCheckPopUp = new QMenu(this);
  connect(
      AddItem(UnitCheckPopUp, "ShowFormattedEquation", "Show Formatted Eqn"),
      &QAction::triggered, this, [this] { ShowFormattedEquation(); });
  connect(AddItem(UnitCheckPopUp, "JumpToEquation", "Jump to Equations Window"),
          &QAction::triggered, this, jump);
  connect(AddItem(UnitCheckPopUp, "SetVariableUnits", "Set Variable Units"),
          &QAction::triggered, this, [this] { SetClickedEquationUnits(); });
  connect(
      AddItem(UnitCheckPopUp, "DisableUnitChecking", "Disable Unit Checking"),
      &QAction::triggered, this, [this] { StopCheckingEquationUnits(); });
  UnitCheckPopUp->addSeparator()->setObjectName(
      QStringLiteral("HelpSeparator"));
  connect(AddItem(UnitCheckPopUp, "UnitCheckHelp", "Help"), &QAction::triggered,
          this, [] { ShowHelpTopic(kUnitCheckHelpContext); });

  ConstrainedPopup = new QMenu(this);
  connect(AddItem(ConstrainedPopup, "ConstrainedJumpToEquation",
                  "Jump to Equations Window"),
          &QAction::triggered, this, jump);
  connect(AddItem(ConstrainedPopup, "ConstrainedSetVariableUnits",
                  "Set Variable Units"),
          &QAction::triggered, this, [this] { SetClickedEquationUnits(); });
  connect(AddItem(ConstrainedPopup, "JumpToFlow",
                  "Jump to Computational Flow Window"),
          &QAction::triggered, this, flow);
  ConstrainedPopup->addSeparator()->setObjectName(
      QStringLiteral("CancelSeparator"));
  // Has no slot; choosing it just closes the menu.
  AddItem(ConstrainedPopup, "Cancel", "Cancel");
}

// Opens the units dialog for the variables of the clicked equation. Lines of a routine (number
// above 0) are refused here as well as by the disabled menu item.
void TDebugForm::SetClickedEquationUnits() {
  EquationRec* eqn = clicked_.equation;
  if (eqn == nullptr || clicked_.routine > 0) return;
  auto* block = const_cast<BlockRec*>(clicked_.block);
  // A click without a block of its own falls back to the inspected block, then to the main
  // program.
  if (block == nullptr) block = inspected_ ? inspected_ : G().MainBlock;
  if (block == nullptr) return;
  const std::vector<std::int32_t> variables = EquationVariables(*block, *eqn);
  // One module variable in the equation is enough to refuse the whole command with a message; the
  // dialog does not open.
  if (HasModuleVariable(*block, variables)) {
    ShowMessageDlg(GetMessageText(kMsgModuleVariableUnits), 1,
                   /*sound=*/false);
    return;
  }
  if (SetVariableUnits) SetVariableUnits(*block, variables);
  // The update leads to a paint, which rebuilds the page with the new units.
  canvas_->update();
}

// Switches the check off for the clicked equation; the repaint then builds the page anew from the
// changed record.
void TDebugForm::StopCheckingEquationUnits() {
  if (clicked_.equation == nullptr) return;
  DisableUnitChecking(*clicked_.equation);
  canvas_->update();
}

void TDebugForm::ShowFormattedEquation() {
  if (clicked_.equation == nullptr || !ShowFormattedEqn) return;
  auto* block = const_cast<BlockRec*>(clicked_.block);
  if (block == nullptr) block = inspected_ ? inspected_ : G().MainBlock;
  // Small, just below the clicked line and a little wider than this window.
  const QRect own = SubWindow()->geometry();
  // For a window at (30, 60), 670 wide, and a click 200 px down the visible part, this gives (35,
  // 315) and 690 x 100.
  const QRect place(own.left() + 5, own.top() + clicked_y_ + 55,
                    own.width() + 20, 100);
  ShowFormattedEqn(clicked_.equation, clicked_.routine, block, place);
}

QWidget* TDebugForm::Canvas() const { return canvas_; }

// Painting and ClickAt must both use this height, or clicks would land on other lines than the
// ones drawn.
int TDebugForm::LineHeight() const {
  return QFontMetrics(canvas_->font()).height();
}

// An average only: in a proportional face the real letters drift from it, which is why paintEvent
// and PlaceSolveButton measure the drawn text where it matters.
int TDebugForm::CharWidth() const {
  return QFontMetrics(canvas_->font()).averageCharWidth();
}

QFont TDebugForm::DebugFont(std::int32_t number, std::int32_t size_number) {
  // The faces of the screen-font numbers, by their metric-compatible kin.
  QString face = QStringLiteral("Liberation Sans");
  if (number == 2 || number == 5 || number == 6)
    face = QStringLiteral("Liberation Serif");
  if (number == 3) face = QStringLiteral("Liberation Mono");
  static constexpr int kSizes[] = {10, 8, 10, 12, 14, 16, 18};
  // A size number outside 0 to 6 gives 10 points instead of reading past the table; number 4 gives
  // 14.
  const int size =
      size_number >= 0 && size_number < 7 ? kSizes[size_number] : 10;
  return QFont(face, size);
}

// Mode and block must be stored before Rebuild, which reads them, and the caption is taken from
// the page only after it is built.
void TDebugForm::Open(DebugMode mode, BlockRec* inspected) {
  mode_ = mode;
  inspected_ = inspected;
  activate_time_ = G().clock->TickCount();
  Rebuild();
  SetCaption(ToQString(page_.caption));
  Show();
  BringToFront();
  canvas_->update();
}

// Replaces page_ by a new page of the current mode. Both Open and every paint come here, so
// anything pointing into the old page must not be kept.
void TDebugForm::Rebuild() {
  Globals& g = G();
  // A calculation in progress (the Solve button's) leaves the records
  // half done; the page shows them once it has ended.
  if (g.CalcBusy && !page_.texts.empty()) return;
  // Only the Debug mode uses this block; the other pages are built without it.
  BlockRec* block = inspected_ ? inspected_ : g.MainBlock;
  switch (mode_) {
    case DebugMode::Debug:
      if (block == nullptr) {
        page_ = DebugPage{};
        break;
      }
      // The page offers the Solve button only when solving is allowed and a callback is there to
      // do it.
      page_ = BuildDebugModePage(
          *block, DebugSolveOffered() && static_cast<bool>(SolveToBadBlock));
      break;
    case DebugMode::Constrained:
      page_ = BuildConstrainedPage();
      break;
    case DebugMode::ChkUnits:
      // The check of all equations runs again at each rebuild, thus also at each paint outside a
      // calculation, and is told not to fix units.
      page_ = BuildCheckUnitsPage(CheckAllEquationUnits(/*fix_units=*/false),
                                  g.FormatInfo.ShowLocal);
      break;
    case DebugMode::TraceBack:
      page_ = BuildTraceBackPage();
      break;
  }
  PlaceSolveButton();
}

// Moves the button to the place the new page gives it, or hides it when the page has none.
void TDebugForm::PlaceSolveButton() {
  if (!page_.solve.shown) {
    solve_button_->hide();
    return;
  }
  // Just behind the sentence as drawn, whose letters are not all one
  // column wide.
  int x = CharWidth() * page_.solve.column;
  const QFontMetrics metrics(canvas_->font());
  // The last text on the button's line decides: one at column 0 that measures 140 px puts the
  // button at x = 141. Without such a text the page's column is used.
  for (const DebugText& t : page_.texts)
    if (t.line == page_.solve.line)
      x = CharWidth() * t.column + metrics.horizontalAdvance(ToQString(t.text));
  solve_button_->adjustSize();
  // Within its line, clear of the texts above and below.
  solve_button_->setFixedHeight(LineHeight());
  solve_button_->move(x + 1, LineHeight() * page_.solve.line + kTopMargin);
  // Focus is given only when the button first appears; otherwise each repaint would pull the
  // keyboard back to it.
  if (solve_button_->isVisible()) return;
  solve_button_->show();
  solve_button_->setFocus();
}

// Gaining activation or focus restarts the click guard, so the press that brings the window
// forward does not also follow a link.
bool TDebugForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate ||
      event->type() == QEvent::FocusIn)
    activate_time_ = G().clock->TickCount();
  return DocumentWindow::event(event);
}

// The end is exclusive: a link at column 10 of length 5 takes columns 10 to 14.
static bool InLink(const DebugLink& link, std::int32_t line,
                   std::int32_t column) {
  return link.shown && line == link.line && column >= link.column &&
         column < link.column + link.length;
}

// Turns a canvas point into a line and column and runs what the page holds there. Either mouse
// button does the same.
void TDebugForm::ClickAt(QPoint pos, bool /*right_button*/) {
  // After activation at tick 5000, a click at 5080 is dropped and one at 5100 is taken.
  if (G().clock->TickCount() - activate_time_ < kClickGuardMs) return;
  const std::int32_t line = pos.y() / LineHeight();
  const std::int32_t column = pos.x() / CharWidth();
  const int last =
      mode_ == DebugMode::Constrained ? kLastConstrainedColumn : kLastColumn;
  if (column > last) return;
  // Tested before the line's own action, so the link wins where a line has both.
  if (InLink(page_.flow_link, line, column)) {
    if (ShowComputationalFlow) ShowComputationalFlow();
    return;
  }
  const DebugClick* click = page_.ClickAt(line);
  if (click == nullptr) return;
  switch (click->kind) {
    case DebugClickKind::JumpToLine:
      if (JumpToLine) JumpToLine(click->target_line, click->name);
      return;
    case DebugClickKind::VariableInfo:
      if (ShowVariableInfo) ShowVariableInfo(*click);
      return;
    case DebugClickKind::EquationMenu: {
      // A copy, since the menu's commands run later, when a repaint may have replaced the page the
      // click came from.
      clicked_ = *click;
      // Measured in the viewport, not the canvas: a click at 900 on a page scrolled by 700 is
      // stored as 200, which ShowFormattedEquation adds to the window's top.
      clicked_y_ = canvas_->mapTo(scroll_->viewport(), pos).y();
      // The routines' own units dialog is not part of the program.
      const bool units = clicked_.routine == 0;
      QMenu* menu = mode_ == DebugMode::ChkUnits ? UnitCheckPopUp
                                                 : ConstrainedPopup;
      // Tests both names, as the loop serves whichever menu was picked. The item is set on each
      // click, so an earlier routine line does not leave it disabled.
      for (QAction* item : menu->actions())
        if (item->objectName() == QLatin1String("SetVariableUnits") ||
            item->objectName() == QLatin1String("ConstrainedSetVariableUnits"))
          item->setEnabled(units);
      // Returns at once; the chosen command arrives later through its signal.
      menu->popup(canvas_->mapToGlobal(pos));
      return;
    }
  }
}

void TDebugForm::FillSnapshot(CommandSnapshot& s, bool front) const {
  DocumentWindow::FillSnapshot(s, front);
  s.DebugExists = true;
  s.DebugCaption = page_.caption.empty() ? std::string("Debug") : page_.caption;
}

}  // namespace kyv

// FormattedEquationsWindow.cpp - the Formatted Equations window over the
// engine's page.
#include "typeset/ui/FormattedEquationsWindow.h"

#include "app/DistributableRun.h"
#include "compiler/PageSource.h"
#include "core/dialogs/WindowClicks.h"
#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/ui/DisplayPainter.h"
#include "core/ui/QtPrintDevice.h"
#include "entry/EngineEntry.h"
#include "platform/ui/QtText.h"
#include "typeset/latex/LatexEquations.h"
#include "typeset/ui/QtTypesetMetrics.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace kyv {

namespace {

constexpr int kWinFormattedTag = 5;
constexpr int kResizeThrottleMs = 150;
// 96 dots per inch over 0.0254 m per inch gives 3779.5, rounded to the whole number that QImage
// takes.
constexpr int kDotsPerMetre96 = 3780;  // 96 dpi

Point32 ToPoint(const QPoint& p) { return {p.x(), p.y()}; }

}  // namespace

// The scroll area whose viewport the form paints.
class FormattedView : public QAbstractScrollArea {
 public:
  // The form is both the Qt parent, which deletes the view, and the target the event handlers
  // below forward to. Positions are passed on in viewport coordinates; the form adds the scroll
  // offset.
  explicit FormattedView(FormattedEquationsWindow* form)
      : QAbstractScrollArea(form), form_(form) {
    setFocusPolicy(Qt::StrongFocus);
    // PaintView fills the exposed rectangle white itself, so a background fill by Qt would only be
    // painted over.
    viewport()->setAutoFillBackground(false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    form_->PaintView(painter, event->rect());
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Keys the form does not use go on to the base class.
    if (!form_->KeyPress(e->key(), e->modifiers()))
      QAbstractScrollArea::keyPressEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override {
    form_->Wheel(e->angleDelta().y());
    // Accepted even when the bar is at its end, so that the wheel does not go on to scroll the
    // parent.
    e->accept();
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    form_->ContextMenu(e->pos());
  }
  void mousePressEvent(QMouseEvent* e) override {
    setFocus();
    if (e->button() == Qt::LeftButton) form_->MouseDown(e->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    form_->MouseMove(e->position().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) form_->MouseUp(e->position().toPoint());
  }
  // The deltas are not needed: PaintView reads the offset from the scroll bars, so a repaint is
  // enough.
  void scrollContentsBy(int, int) override { viewport()->update(); }
  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    form_->ViewResized();
  }

 private:
  FormattedEquationsWindow* form_;
};

FormattedEquationsWindow::FormattedEquationsWindow(QMdiArea* area)
    : DocumentWindow(area, kWinFormattedTag,
                     QStringLiteral("Formatted Equations")) {
  // Two sets of metrics: the page measures and lays out with the first, the display items are
  // painted with the second. The first must exist before the page, which is built on it.
  metrics_ = std::make_unique<QtTypesetMetrics>();
  paint_metrics_ = std::make_unique<QtTextMetrics>(
      QtTextMetrics::ForSolutionFont());
  page_ = std::make_unique<FormattedPage>(*metrics_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new FormattedView(this);
  view_->setObjectName(QStringLiteral("FormattedView"));
  layout->addWidget(view_, 1);
  const QFontMetrics text_font(QApplication::font());
  // Application font sizes set the scroll steps: one text line down, one average character across.
  // The lower bound of 1 keeps the arrow keys moving if a font reports 0.
  page_->AvgCharWidth = std::max(1, text_font.averageCharWidth());
  view_->verticalScrollBar()->setSingleStep(std::max(1, text_font.height()));
  view_->horizontalScrollBar()->setSingleStep(page_->AvgCharWidth);

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  auto item = [this](const char* name, const char* caption) {
    QAction* a = PopupMenu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  // Has no triggered handler: ContextMenu recognises it by the action that exec returns, because
  // the jump needs the click's position.
  JumpToEquationsItem =
      item("JumpToEquationsItem", "Jump to Equation Window");
  PopupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
  ShowCommentsItem = item("ShowCommentsItem", "Display Comments");
  ShowConstantUnitsItem =
      item("ShowConstantUnitsItem", "Display Units for Constants");
  ShowVariableUnitsItem =
      item("ShowVariableUnitsItem", "Display Units for Variables");
  PopupMenu->addSeparator()->setObjectName(QStringLiteral("N2"));
  CopyPictureItem = item("CopyPictureItem", "Copy as KYV picture");
  CopyLatexItem = item("CopyLatexItem", "Copy as LaTeX");
  CopyMathTypeItem = item("CopyMathTypeItem", "Copy as MathType");
  for (QAction* a : {ShowCommentsItem, ShowConstantUnitsItem,
                     ShowVariableUnitsItem})
    a->setCheckable(true);
  // Selection and the copies come with the selection on the page.
  for (QAction* a : {CopyPictureItem, CopyLatexItem, CopyMathTypeItem})
    a->setEnabled(false);
  QObject::connect(CopyPictureItem, &QAction::triggered, this,
                   [this] { CopyPicture(); });
  QObject::connect(CopyLatexItem, &QAction::triggered, this,
                   [this] { CopySelectionAsLatex(); });
  QObject::connect(CopyMathTypeItem, &QAction::triggered, this,
                   [this] { CopySelectionToMathType(); });
  if (area != nullptr)
    QObject::connect(area, &QMdiArea::subWindowActivated, this,
                     [this](QMdiSubWindow* w) {
                       const bool mine = w != nullptr && w == SubWindow();
                       // Only the change from inactive to active stamps the time. ContextMenu and
                       // MouseDown pass it on to judge whether a click came with the activation; a
                       // repeated signal for the active window must not renew it.
                       if (mine && !active_) ActivateTime = G().clock->TickCount();
                       active_ = mine;
                     });
  QObject::connect(ShowCommentsItem, &QAction::triggered, this, [this] {
    ToggleOption(&FormattedPageOptions::DisplayComments);
  });
  QObject::connect(ShowConstantUnitsItem, &QAction::triggered, this,
                   [this] {
                     ToggleOption(&FormattedPageOptions::UnitsForConstants);
                   });
  QObject::connect(ShowVariableUnitsItem, &QAction::triggered, this,
                   [this] {
                     ToggleOption(&FormattedPageOptions::UnitsForVariables);
                   });
  // Comes after setCheckable, since an action that is not checkable keeps no check mark.
  SyncOptionItems();
  // The timer must run before the first ViewResized reads its elapsed time, which the geometry set
  // next can bring about.
  last_invalidate_.start();
  SubWindow()->setGeometry(30, 45, 700, 450);

  PrintItem print;
  print.Tag = kPrintFormatted;
  print.Exists = [] { return G().MainBlock != nullptr; };
  print.Visible = [this] { return IsVisible; };
  print.Print = [this](PrintJobState&, const PrintRequest&) { Print(); };
  PrintItems().Register(std::move(print));
}

// The registered print callbacks hold a pointer to this window, so the registration must not
// outlive it.
FormattedEquationsWindow::~FormattedEquationsWindow() { PrintItems().Unregister(kPrintFormatted); }

QAbstractScrollArea* FormattedEquationsWindow::ScrollArea() const { return view_; }
QWidget* FormattedEquationsWindow::Viewport() const { return view_->viewport(); }

// The page point shown at the viewport's top left corner. Adding it turns a viewport position into
// a page position: a click at (40, 10) with the bars at 0 and 300 is page point (40, 310).
QPoint FormattedEquationsWindow::Scroll() const {
  return {view_->horizontalScrollBar()->value(),
          view_->verticalScrollBar()->value()};
}

// The page's options are the authority. A click has already flipped the action's own check mark,
// and this sets it again from the option, so both agree whoever changed the option.
void FormattedEquationsWindow::SyncOptionItems() {
  const FormattedPageOptions& o = page_->Options;
  ShowCommentsItem->setChecked(o.DisplayComments);
  ShowConstantUnitsItem->setChecked(o.UnitsForConstants);
  ShowVariableUnitsItem->setChecked(o.UnitsForVariables);
}

// Takes a pointer to member, so one routine serves the three menu items. The options are not part
// of PageSignature, so without Invalidate the next paint would keep the old layout.
void FormattedEquationsWindow::ToggleOption(bool FormattedPageOptions::*option) {
  page_->Options.*option = !(page_->Options.*option);
  SyncOptionItems();
  Invalidate();
}

// Only marks the layout as out of date and queues a paint. The work is done by the next Layout
// call, from that paint or from an action that needs positions sooner.
void FormattedEquationsWindow::Invalidate() {
  stale_ = true;
  view_->viewport()->update();
}

// What the page shows, cheaply: a change of it lays the page out anew.
static std::uint64_t PageSignature() {
  const Globals& g = G();
  std::uint64_t h = 1469598103934665603ULL;
  // Xor then multiply, one 64-bit value at a time, so the order of the values counts as well as
  // the values. Overflow wraps, as unsigned arithmetic defines.
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ULL;
  };
  mix(reinterpret_cast<std::uintptr_t>(g.MainBlock));
  // The text and the comment chain count here by size, not contents. Code that changes something
  // the signature does not cover must call Invalidate.
  mix(g.EquationsText.Text.size());
  mix(g.CommentChain.size());
  mix(CompiledCurrent() ? 1 : 0);
  for (const auto& b : g.BlockList) {
    if (!b) continue;
    mix(reinterpret_cast<std::uintptr_t>(b->FirstEqnHndl));
    for (const EquationRec* e = b->FirstEqnHndl; e; e = e->NextEqn) {
      mix(static_cast<std::uint64_t>(e->SelBeg));
      // Packs X into the upper and Y into the lower 32 bits. The cast of Y to 32 bits unsigned
      // keeps a negative value out of X's half: X = 2, Y = -1 gives 0x00000002FFFFFFFF.
      mix(static_cast<std::uint64_t>(e->OffsetX) << 32 |
          static_cast<std::uint32_t>(e->OffsetY));
      // With the selection mixed in, marking or unmarking an equation lays the page out again.
      mix(e->FormatEqnSelected ? 1 : 0);
    }
  }
  for (const CommentInfoRec& c : g.CommentChain) {
    mix(static_cast<std::uint64_t>(c.Start));
    mix(static_cast<std::uint64_t>(c.OffsetX) << 32 |
        static_cast<std::uint32_t>(c.OffsetY));
    mix(c.FormatSelected ? 1 : 0);
  }
  return h;
}

// Brings the page up to date, or returns early when nothing changed. Call it before reading
// positions or hit testing, since equation pointers and places from an older layout may no longer
// hold.
void FormattedEquationsWindow::Layout() {
  const int width = view_->viewport()->width();
  // Ctrl held down forces a new layout. The query asks for the keys' present state, not the state
  // at the last input event.
  const bool ctrl =
      QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  const std::uint64_t signature = PageSignature();
  // The viewed equation may be gone once the equations changed.
  if (page_->UnitCheckActive() && signature != unit_check_signature_)
    UndoUnitCheckEqns();
  // An undone unit check view has set stale_ through Invalidate, so this test then falls through
  // to a new layout.
  if (!stale_ && !ctrl && width == laid_width_ && signature == laid_signature_)
    return;
  page_->Source.Text = G().EquationsText.Text;
  FillPageLists(page_->Source);
  page_->ClientWidth = width;
  // Shift held while the page is laid out turns colour off. Releasing it has no effect until
  // something causes another layout.
  page_->Colour = !QGuiApplication::queryKeyboardModifiers().testFlag(
      Qt::ShiftModifier);
  page_->DrawFormatEqns();
  stale_ = false;
  laid_width_ = width;
  // Computed again after DrawFormatEqns rather than reusing the value above, so that hashed fields
  // the layout itself changes do not count as a change next time.
  laid_signature_ = PageSignature();
  SetRanges();
}

// The ranges are what does not fit: a page ending at 1000 in a viewport 400 high scrolls from 0 to
// 600, and a shorter page gets 0. Across, 25 pixels are left free beyond the widest item.
void FormattedEquationsWindow::SetRanges() {
  QScrollBar* v = view_->verticalScrollBar();
  QScrollBar* h = view_->horizontalScrollBar();
  v->setPageStep(std::max(1, view_->viewport()->height()));
  h->setPageStep(std::max(1, view_->viewport()->width()));
  v->setRange(0, std::max(0, page_->EndPosition() -
                                 view_->viewport()->height()));
  h->setRange(0, std::max(0, page_->MaxXPos() + 25 -
                                 view_->viewport()->width()));
}

void FormattedEquationsWindow::PaintView(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, Qt::white);
  if (!IsVisible && !isVisible()) return;
  Layout();
  if (page_->LayoutFailed()) {
    // The error was reported: the Equations window shows the statement.
    stale_ = true;
    // Hiding the window from inside its own paint event is not possible cleanly, so the close is
    // queued for the event loop. closing_ stops further paints from queueing a second one before
    // the first has run.
    if (!closing_) {
      closing_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            FormClose();
            if (ApplyEffects) ApplyEffects();
            closing_ = false;
          },
          Qt::QueuedConnection);
    }
    return;
  }
  const QPoint scroll = Scroll();
  // The exposed rectangle in page coordinates. Only items between its top and bottom are
  // collected, so a small repaint of a long page stays cheap.
  const QRect page_rect = rect.translated(scroll);
  std::vector<DisplayItem> items;
  for (const DisplayItem* d :
       page_->ItemsBetween(page_rect.top(), page_rect.bottom()))
    items.push_back(*d);
  // Comes after the white fill, which is in viewport coordinates; from here on the painter works
  // in page coordinates.
  painter.translate(-scroll);
  PaintDisplayItems(painter, items, *paint_metrics_, page_rect);
  if (const auto frame = page_->DragFrame()) {
    // The dragged item's outline follows the pointer.
    const Rect32& f = *frame;
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The two-point QRect includes its second corner, hence the -1: Left 10 and Right 50 give the
    // columns 10 to 49, a width of 40.
    painter.drawRect(QRect(QPoint(f.Left, f.Top),
                           QPoint(f.Right - 1, f.Bottom - 1)));
  }
  // The jump waits for a paint because JumpPosition needs the finished layout. The flag is cleared
  // first, as moving the scroll bar asks for another paint, which must not jump again.
  if (JumptoEqn) {
    JumptoEqn = false;
    doJumptoFMTEquation();
  }
  last_scroll_position_ = view_->verticalScrollBar()->value();
}

// True when the key was used. setValue limits each target to the bar's range, so no case checks
// for the page's ends.
bool FormattedEquationsWindow::KeyPress(int key, Qt::KeyboardModifiers) {
  QScrollBar* v = view_->verticalScrollBar();
  QScrollBar* h = view_->horizontalScrollBar();
  const int client = view_->viewport()->height();
  switch (key) {
    case Qt::Key_PageUp:
      // A page step keeps one line in view for context: with a viewport of 400 and a step of 16 it
      // moves 384. Page Down mirrors this.
      v->setValue(v->value() + v->singleStep() - client);
      return true;
    case Qt::Key_PageDown:
      v->setValue(v->value() + client - v->singleStep());
      return true;
    case Qt::Key_End:
      v->setValue(v->maximum());
      return true;
    case Qt::Key_Home:
      v->setValue(0);
      h->setValue(0);
      return true;
    case Qt::Key_Up:
      v->setValue(v->value() - v->singleStep());
      return true;
    case Qt::Key_Down:
      v->setValue(v->value() + v->singleStep());
      return true;
    case Qt::Key_Left:
      h->setValue(h->value() - h->singleStep());
      return true;
    case Qt::Key_Right:
      h->setValue(h->value() + h->singleStep());
      return true;
    default:
      return false;
  }
}

// Uses the wheel's angle delta directly as pixels: a usual notch of 120 moves 120 pixels. Positive
// deltas, away from the user, go towards the top.
void FormattedEquationsWindow::Wheel(int delta) {
  QScrollBar* v = view_->verticalScrollBar();
  v->setValue(v->value() - delta);
}

void FormattedEquationsWindow::ViewResized() {
  // A drag of the frame repaints at most every 150 ms; the last size is
  // laid out by the paint that follows the drag.
  if (last_invalidate_.elapsed() > kResizeThrottleMs) {
    last_invalidate_.restart();
    view_->viewport()->update();
  }
  // Not throttled: the ranges follow the new viewport size at once, still measured against the
  // last layout, and Layout sets them again.
  SetRanges();
}

void FormattedEquationsWindow::PreparePopup(const QPoint& pos) {
  Layout();
  SyncOptionItems();
  // Remembered only while the menu is up; ContextMenu clears it, since a later compile may replace
  // the equations.
  jump_eqn_ = page_->EquationAt(ToPoint(pos + Scroll()));
  JumpToEquationsItem->setEnabled(jump_eqn_ != nullptr);
  const bool selected = page_->IsSelected(/*onlyEqns=*/true);
  for (QAction* a : {CopyPictureItem, CopyLatexItem, CopyMathTypeItem})
    a->setEnabled(selected);
  // Bookmarks follow the fixed items, by caption.
  const QList<QAction*> actions = PopupMenu->actions();
  // Bookmark entries of the previous opening are known by their dynamic property. The loop runs
  // over a copy of the action list, so removing from the menu does not disturb it.
  for (QAction* a : actions)
    if (a->property("Bookmark").isValid()) {
      PopupMenu->removeAction(a);
      a->deleteLater();
    }
  CommandSnapshot snapshot;
  snapshot.FrontKind = kWinFormatted;
  const SearchMenuState marks =
      SearchMenuStates(snapshot, WindowLinks().BookmarkList);
  if (marks.Bookmarks.empty()) return;
  QAction* sep = PopupMenu->addSeparator();
  // The separator carries the property too, so it is removed with the bookmarks; its value is not
  // used.
  sep->setProperty("Bookmark", 0);
  for (const BookmarkItem& mark : marks.Bookmarks) {
    QAction* a = PopupMenu->addAction(ToQString(mark.Caption));
    a->setProperty("Bookmark", mark.Tag);
    // Copied because the handler runs after this method has returned, when marks no longer exists.
    const std::int32_t line = mark.Tag;
    QObject::connect(a, &QAction::triggered, this,
                     [this, line] { GoToBookmark(line); });
  }
}

void FormattedEquationsWindow::ContextMenu(const QPoint& pos) {
  if (!ClickCountsAfterActivation(ActivateTime)) return;
  // Its copies as LaTeX and MathType would reveal the hidden equations.
  if (EquationsWithheld()) return;
  PreparePopup(pos);
  // Blocks until the menu closes. The other items act through their triggered signals; only the
  // jump is handled from the returned action, and it looks the equation up again at the same
  // point.
  QAction* chosen = PopupMenu->exec(view_->viewport()->mapToGlobal(pos));
  if (chosen == JumpToEquationsItem && jump_eqn_) doJumptoEquation(pos);
  jump_eqn_ = nullptr;
}

void FormattedEquationsWindow::MouseDown(const QPoint& pos) {
  Layout();
  if (page_->FormMouseDown(ToPoint(pos + Scroll()), ActivateTime))
    view_->viewport()->update();
}

void FormattedEquationsWindow::MouseMove(const QPoint& pos) {
  // Without a drag there is nothing to follow, so plain pointer movement costs no repaint.
  if (!page_->DragFrame()) return;
  page_->FormMouseMove(ToPoint(pos + Scroll()));
  view_->viewport()->update();
}

void FormattedEquationsWindow::MouseUp(const QPoint& pos) {
  if (page_->FormMouseUp(ToPoint(pos + Scroll()))) Invalidate();
}

void FormattedEquationsWindow::SelectAll() {
  Layout();
  page_->SelectAll();
  Invalidate();
}

// A 1-bit picture at 96 dpi of one copied equation, as PNG.
static QByteArray EquationPicturePng(const FormattedCopyPiece& piece,
                                     const QtTextMetrics& metrics) {
  QImage image(piece.Width, piece.Height, QImage::Format_RGB32);
  // A size of zero or a failed allocation gives a null image; the empty result makes CopytoClip
  // leave this picture out.
  if (image.isNull()) return {};
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is converted.
    QPainter painter(&image);
    PaintDisplayItems(painter, piece.Picture, metrics);
  }
  // A threshold sets each pixel to plain black or white, so smoothed edges turn hard instead of
  // into a dither pattern.
  QImage mono = image.convertToFormat(QImage::Format_Mono,
                                      Qt::MonoOnly | Qt::ThresholdDither);
  mono.setDotsPerMeterX(kDotsPerMetre96);
  mono.setDotsPerMeterY(kDotsPerMetre96);
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !mono.save(&buffer, "PNG"))
    return {};
  return png;
}

// Builds one HTML document from the selected pieces in their order, texts as escaped text and
// equations as embedded PNG pictures. A lone picture is offered as a PNG of its own as well.
void FormattedEquationsWindow::CopytoClip() {
  Layout();
  const std::vector<FormattedCopyPiece> pieces = page_->CopyPieces();
  QString html = QStringLiteral("<html><body>");
  QByteArray single_png;
  int pictures = 0;
  for (const FormattedCopyPiece& piece : pieces) {
    if (!piece.IsPicture()) {
      // Escaping comes before the breaks are put in, or the <br> tags would be escaped too. CR LF
      // is replaced before the single characters, so a pair gives one break and not two.
      QString text = ToQString(piece.Text).toHtmlEscaped();
      text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
      text.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
      text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
      html += text;
      continue;
    }
    const QByteArray png = EquationPicturePng(piece, *paint_metrics_);
    if (png.isEmpty()) continue;
    ++pictures;
    single_png = png;
    html += QStringLiteral("<img width=\"%1\" height=\"%2\" "
                           "src=\"data:image/png;base64,%3\"><br><br>")
                .arg(piece.Width)
                .arg(piece.Height)
                .arg(QString::fromLatin1(png.toBase64()));
  }
  html += QStringLiteral("</body></html>");
  Invalidate();
  // With nothing selected the clipboard keeps what it holds.
  if (pieces.empty()) return;
  auto data = std::make_unique<QMimeData>();
  data->setHtml(html);
  if (pictures == 1) data->setData(QStringLiteral("image/png"), single_png);
  // The clipboard takes ownership of the data, hence release().
  QGuiApplication::clipboard()->setMimeData(data.release());
}

void FormattedEquationsWindow::CopyPicture() {
  const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
  if (keys.testFlag(Qt::ShiftModifier) && keys.testFlag(Qt::ControlModifier)) {
    // The decoded bytes join what the clipboard holds.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string values =
        DecodeMathTypeClipboard(FromQString(clipboard->text()));
    // The held formats are copied into a new object because setMimeData replaces the old one. The
    // text is set after them, so the decoded values take the place of the held plain text.
    auto data = std::make_unique<QMimeData>();
    if (const QMimeData* held = clipboard->mimeData())
      for (const QString& format : held->formats())
        data->setData(format, held->data(format));
    // Latin-1 maps each byte to the character of the same value, and the explicit length lets zero
    // bytes through.
    data->setText(QString::fromLatin1(values.data(),
                                      static_cast<qsizetype>(values.size())));
    clipboard->setMimeData(data.release());
    return;
  }
  CopytoClip();
}

namespace {

// The report's translator in its clipboard mode.
class ReportLatexTranslator : public LatexTranslator {
 public:
  std::string Translate(std::string_view buffer) override {
    return EquationsLatexText(buffer);
  }
};

}  // namespace

void FormattedEquationsWindow::CopySelectionAsLatex() {
  Layout();
  ReportLatexTranslator translator;
  const EquationCopy copy = CopyAsLatex(*page_, translator);
  QGuiApplication::clipboard()->setText(ToQString(copy.Latex));
  Invalidate();
}

void FormattedEquationsWindow::CopySelectionToMathType() {
  Layout();
  ReportLatexTranslator translator;
  // MathType is dereferenced without a test, so it must be set before this command can run.
  const EquationCopy copy = CopyAsMathType(*page_, translator, *MathType);
  Invalidate();
  if (copy.Equations.empty()) return;
  auto data = std::make_unique<QMimeData>();
  // A single equation goes out as its raw bytes under the MathType format. Several are joined into
  // one rich text, offered under both common MIME names for RTF.
  if (copy.Equations.size() == 1) {
    const std::vector<std::uint8_t>& bytes = copy.Equations.front();
    data->setData(QString::fromLatin1(kMimeMathTypeEf),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size())));
  } else {
    const std::string rtf = EquationsRichText(copy.Equations);
    const QByteArray bytes(rtf.data(), static_cast<qsizetype>(rtf.size()));
    data->setData(QStringLiteral("text/rtf"), bytes);
    data->setData(QStringLiteral("application/rtf"), bytes);
  }
  QGuiApplication::clipboard()->setMimeData(data.release());
}

void FormattedEquationsWindow::doJumptoEquation(const QPoint& at) {
  Layout();
  const EquationRec* found = page_->EquationAt(ToPoint(at + Scroll()));
  if (!ShowEquations) return;
  if (!found) {
    // No equation at the point: the callback gets -1 for both ends instead of a range.
    ShowEquations(-1, -1);
    return;
  }
  G().CurrentEqn = const_cast<EquationRec*>(found);
  const auto size = static_cast<std::int32_t>(G().EquationsText.Text.size());
  // Both ends are limited to the present text, and the end never falls before the start: in a text
  // of 100, SelBeg 90 and SelEnd 120 select 90 to 100.
  const std::int32_t start = std::clamp(found->SelBeg, 0, size);
  ShowEquations(start, std::clamp(found->SelEnd, start, size));
}

void FormattedEquationsWindow::doJumptoFMTEquation() {
  // Without a caret callback the jump goes to the position for caret 0.
  const std::int32_t caret = EquationsCaret ? EquationsCaret() : 0;
  view_->verticalScrollBar()->setValue(page_->JumpPosition(caret));
}

void FormattedEquationsWindow::GoToBookmark(std::int32_t line) {
  Layout();
  // A line without a place on the page leaves the scroll position as it is.
  if (const auto at = page_->BookmarkPosition(line)) {
    view_->verticalScrollBar()->setValue(*at);
    view_->viewport()->update();
  }
}

void FormattedEquationsWindow::ShowFromMenu() {
  const CalcOutcome compile = CompileKeepingSolution();
  // Applied before the result is tested, so the effects of a failed compile reach the program too,
  // though the window is then not shown.
  if (ApplyEffects) ApplyEffects();
  if (!compile.compiled || compile.error > 0) return;
  UndoUnitCheckEqns();
  // Carried out by the first paint after Show, once the page is laid out.
  JumptoEqn = true;
  Invalidate();
  Show();
  BringToFront();
}

void FormattedEquationsWindow::OpenUnitCheckView(EquationRec* eqn, std::int32_t func_no,
                                       BlockRec* block, const QRect& place) {
  // Saved only when no unit check view is open. A second one in a row would otherwise store the
  // check's own place, and the user's geometry would be lost.
  if (!page_->UnitCheckActive() && SubWindow())
    saved_place_ = SubWindow()->geometry();
  page_->OpenUnitCheckView(eqn, func_no, block);
  // Taken after the view is open. Layout compares against it and undoes the view as soon as the
  // equations differ.
  unit_check_signature_ = PageSignature();
  SyncOptionItems();
  if (SubWindow() && place.isValid()) {
    SubWindow()->setGeometry(place);
    Placed = true;  // where the caller put it, not the next cascade step
  }
  // Drops a jump still pending from ShowFromMenu, which would scroll to the caret's equation.
  JumptoEqn = false;
  Invalidate();
  Show();
  BringToFront();
}

void FormattedEquationsWindow::UndoUnitCheckEqns() {
  // False means there was no view to undo, so callers need not check first.
  if (!page_->UndoUnitCheckEqns()) return;
  SyncOptionItems();
  if (SubWindow() && saved_place_.isValid())
    SubWindow()->setGeometry(saved_place_);
  Invalidate();
}

void FormattedEquationsWindow::FormClose() {
  UndoUnitCheckEqns();
  last_scroll_position_ = -1;
  view_->verticalScrollBar()->setValue(0);
  Hide();
}

bool FormattedEquationsWindow::eventFilter(QObject* watched, QEvent* event) {
  // A close of the sub-window itself does not pass through FormClose, so the same reset is made
  // here; the base class then handles the event.
  if (watched == SubWindow() && event->type() == QEvent::Close) {
    UndoUnitCheckEqns();
    last_scroll_position_ = -1;
    view_->verticalScrollBar()->setValue(0);
  }
  return DocumentWindow::eventFilter(watched, event);
}

void FormattedEquationsWindow::FillSnapshot(CommandSnapshot& s, bool front) const {
  DocumentWindow::FillSnapshot(s, front);
  // Asks with onlyEqns false, unlike the popup menu, whose copy items ask with true.
  if (front) s.FormattedSelected = page_->IsSelected(/*onlyEqns=*/false);
}

void FormattedEquationsWindow::DoEditCommand(EditCommand command) {
  // No default case, so a compiler can warn when EditCommand gains a value that is not handled
  // here.
  switch (command) {
    case EditCommand::Copy:
      CopytoClip();
      return;
    case EditCommand::SelectAll:
      SelectAll();
      return;
    case EditCommand::CopyWithHeaders:  // the MathType copy
      CopySelectionToMathType();
      return;
    case EditCommand::Cut:
    case EditCommand::Paste:
    case EditCommand::Delete:
    case EditCommand::Undo:
    case EditCommand::Redo:
      return;
  }
}

// Prints with the same page object as the screen, so the lists are refreshed here without Layout,
// and colour and layout must be put back at the end.
void FormattedEquationsWindow::Print() {
  PrintJobState& job = PrintJob();
  auto* device = dynamic_cast<QtPrintDevice*>(job.PrintCanvas);
  const int dpi = std::max(job.PrintDPI, 96);
  // The page is laid out in screen pixels and painted scaled.
  const double scale = dpi / 96.0;
  const int line = std::max(job.LineHeight, 1);
  page_->Source.Text = G().EquationsText.Text;
  FillPageLists(page_->Source);
  FormattedPaper paper;
  paper.Width = static_cast<int>(job.PageWidth / scale);
  paper.LeftMargin = static_cast<int>(job.LeftMargin / scale);
  paper.RightMargin = static_cast<int>(job.RightMargin / scale);
  paper.PageHeight = static_cast<int>(job.LinesPerPage * line / scale);
  paper.StartY = static_cast<int>(job.PrintLine * line / scale);
  // Clears the list even when nothing is drawn, because drawing is off or the canvas is no
  // QtPrintDevice; the next page must start empty.
  auto paint = [&](std::vector<DisplayItem>& items) {
    if (device != nullptr && job.DrawingOn()) {
      QPainter& p = device->Painter();
      p.save();
      p.scale(scale, scale);
      PaintDisplayItems(p, items, *paint_metrics_);
      p.restore();
    }
    items.clear();
  };
  paper.NewPage = [&](std::vector<DisplayItem>& items) {
    // The finished items must be painted before NewPrintPage, or they would land on the following
    // sheet.
    paint(items);
    NewPrintPage();
    // The header's lines in the page's pitches, rounded up.
    const int below_header = static_cast<int>(job.PrintLine * line / scale);
    const int pitch = std::max(page_->PrintLinePitch(), 1);
    // Division rounded up, so text cannot start inside the header: 100 pixels at a pitch of 16
    // give (100 + 15) / 16 = 7 lines.
    return (below_header + pitch - 1) / pitch;
  };
  page_->Colour = G().FormatInfo.PrintColor;
  const int end = page_->Print(paper);
  // The items after the last page break are still unpainted. They are copied because paint empties
  // the list it is given.
  std::vector<DisplayItem> rest = page_->Items();
  paint(rest);
  // Back from page pixels to the job's lines, one past the end: end 480 at scale 6.25 with lines
  // of 100 gives 30 + 1 = 31.
  job.PrintLine = static_cast<std::int32_t>(end * scale / line) + 1;
  page_->Colour = true;
  // The page now holds the paper's layout, so the window must be laid out anew.
  Invalidate();
}

}  // namespace kyv

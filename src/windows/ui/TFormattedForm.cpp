// TFormattedForm.cpp - the Formatted Equations window over the engine's
// page.
#include "windows/ui/TFormattedForm.h"

#include "compiler/PageSource.h"
#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/print/PrintItems.h"
#include "entry/EngineEntry.h"
#include "core/print/PrintJob.h"
#include "core/ui/QtPrintDevice.h"
#include "platform/ui/QtText.h"
#include "reports/latex/LatexEquations.h"
#include "solution/SolutionEditing.h"
#include "solution/ui/SolutionCanvas.h"
#include "windows/ui/QtTypesetMetrics.h"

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

// Shows the typeset equations in a document window and copies, prints and navigates them.
// FormattedView passes its paint, key, wheel and mouse events to TFormattedForm, which adds the
// scroll offset to turn viewport points into page points and asks page_ for the answer. Layout is
// lazy: Invalidate only marks the page stale, and the next paint or command calls Layout, which
// works anew when something has changed. The unit check view borrows the same page and window and
// is undone on closing or when the equations change.
constexpr int kWinFormattedTag = 5;
constexpr int kResizeThrottleMs = 150;
// Dots per metre: 96 / 0.0254 is about 3779.5, rounded up.
constexpr int kDotsPerMetre96 = 3780;  // 96 dpi

Point32 ToPoint(const QPoint& p) { return {p.x(), p.y()}; }

}  // namespace

// The scroll area whose viewport the form paints.
class FormattedView : public QAbstractScrollArea {
 public:
  explicit FormattedView(TFormattedForm* form)
      : QAbstractScrollArea(form), form_(form) {
    setFocusPolicy(Qt::StrongFocus);
    // PaintView fills the exposed rectangle with white itself, so Qt need not clear it first.
    viewport()->setAutoFillBackground(false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    form_->PaintView(painter, event->rect());
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Keys that KeyPress does not use go on to the base class.
    if (!form_->KeyPress(e->key(), e->modifiers()))
      QAbstractScrollArea::keyPressEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override {
    form_->Wheel(e->angleDelta().y());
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
  // Repaints the viewport instead of shifting its pixels, since PaintView draws from the current
  // scroll values.
  void scrollContentsBy(int, int) override { viewport()->update(); }
  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    form_->ViewResized();
  }

 private:
  TFormattedForm* form_;
};

TFormattedForm::TFormattedForm(QMdiArea* area)
    : DocumentWindow(area, kWinFormattedTag,
                     QStringLiteral("Formatted Equations")) {
  // The metrics come first because the page is built on *metrics_. paint_metrics_ is a separate
  // object, used for drawing on screen, on paper and into copied pictures.
  metrics_ = std::make_unique<QtTypesetMetrics>();
  paint_metrics_ = std::make_unique<QtSolutionMetrics>(
      QtSolutionMetrics::ForSolutionWindow());
  page_ = std::make_unique<FormattedPage>(*metrics_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new FormattedView(this);
  view_->setObjectName(QStringLiteral("FormattedView"));
  layout->addWidget(view_, 1);
  const QFontMetrics text_font(QApplication::font());
  page_->AvgCharWidth = std::max(1, text_font.averageCharWidth());
  view_->verticalScrollBar()->setSingleStep(std::max(1, text_font.height()));
  view_->horizontalScrollBar()->setSingleStep(page_->AvgCharWidth);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  auto item = [this](const char* name, const char* caption) {
    QAction* a = PopupMenu1->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  JumptoEquationWindow1 =
      item("JumptoEquationWindow1", "Jump to Equation Window");
  PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
  DisplayComments1 = item("DisplayComments1", "Display Comments");
  DisplayUnitsforConstants1 =
      item("DisplayUnitsforConstants1", "Display Units for Constants");
  DisplayUnitsforVariables1 =
      item("DisplayUnitsforVariables1", "Display Units for Variables");
  PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
  CopyPic = item("CopyPic", "Copy as KYV picture");
  CopyasLaTeX1 = item("CopyasLaTeX1", "Copy as LaTeX");
  CopyasMathType1 = item("CopyasMathType1", "Copy as MathType");
  for (QAction* a : {DisplayComments1, DisplayUnitsforConstants1,
                     DisplayUnitsforVariables1})
    a->setCheckable(true);
  // Selection and the copies come with the selection on the page.
  for (QAction* a : {CopyPic, CopyasLaTeX1, CopyasMathType1})
    a->setEnabled(false);
  // JumptoEquationWindow1 gets no handler here: ContextMenu recognises it by the result of exec,
  // as the jump needs the position of the click.
  QObject::connect(CopyPic, &QAction::triggered, this,
                   [this] { CopyPicClick(); });
  QObject::connect(CopyasLaTeX1, &QAction::triggered, this,
                   [this] { CopyasLaTeX1Click(); });
  QObject::connect(CopyasMathType1, &QAction::triggered, this,
                   [this] { CopyasMathType1Click(); });
  if (area != nullptr)
    QObject::connect(area, &QMdiArea::subWindowActivated, this,
                     [this](QMdiSubWindow* w) {
                       const bool mine = w != nullptr && w == SubWindow();
                       // Stamped only when the window goes from inactive to active, so a repeated
                       // signal for the same window keeps the first time. ContextMenu and
                       // MouseDown pass this time on when a click comes in.
                       if (mine && !active_) ActivateTime = G().clock->TickCount();
                       active_ = mine;
                     });
  QObject::connect(DisplayComments1, &QAction::triggered, this, [this] {
    ToggleOption(&FormattedPageOptions::DisplayComments);
  });
  QObject::connect(DisplayUnitsforConstants1, &QAction::triggered, this,
                   [this] {
                     ToggleOption(&FormattedPageOptions::UnitsForConstants);
                   });
  QObject::connect(DisplayUnitsforVariables1, &QAction::triggered, this,
                   [this] {
                     ToggleOption(&FormattedPageOptions::UnitsForVariables);
                   });
  SyncOptionItems();
  // ViewResized reads elapsed(), which needs a started timer.
  last_invalidate_.start();
  SubWindow()->setGeometry(30, 45, 700, 450);

  PrintItem print;
  print.Tag = kPrintFormatted;
  // These callbacks hold `this`, so the destructor has to take the item out of the print list
  // again.
  print.Exists = [] { return G().MainBlock != nullptr; };
  print.Visible = [this] { return IsVisible; };
  print.Print = [this](PrintJobState&, const PrintRequest&) { Print(); };
  PrintItems().Register(std::move(print));
}

TFormattedForm::~TFormattedForm() { PrintItems().Unregister(kPrintFormatted); }

QAbstractScrollArea* TFormattedForm::ScrollArea() const { return view_; }
QWidget* TFormattedForm::Viewport() const { return view_->viewport(); }

QPoint TFormattedForm::Scroll() const {
  return {view_->horizontalScrollBar()->value(),
          view_->verticalScrollBar()->value()};
}

// setChecked does not emit triggered, so ticking the items here cannot call ToggleOption again.
void TFormattedForm::SyncOptionItems() {
  const FormattedPageOptions& o = page_->Options;
  DisplayComments1->setChecked(o.DisplayComments);
  DisplayUnitsforConstants1->setChecked(o.UnitsForConstants);
  DisplayUnitsforVariables1->setChecked(o.UnitsForVariables);
}

// The page option is the master and the menu ticks are copied from it, whatever Qt did to the tick
// on the click.
void TFormattedForm::ToggleOption(bool FormattedPageOptions::*option) {
  page_->Options.*option = !(page_->Options.*option);
  SyncOptionItems();
  Invalidate();
}

void TFormattedForm::Invalidate() {
  stale_ = true;
  view_->viewport()->update();
}

// What the page shows, cheaply: a change of it lays the page out anew.
static std::uint64_t PageSignature() {
  const Globals& g = G();
  // Pointers, counts, positions and selection flags are folded in by xor and multiply, so their
  // order matters too. Data that affects the layout but is not mixed in here needs a call of
  // Invalidate when it changes.
  std::uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ULL;
  };
  mix(reinterpret_cast<std::uintptr_t>(g.MainBlock));
  mix(g.EquationsText.Text.size());
  mix(g.CommentChain.size());
  mix(CompiledCurrent() ? 1 : 0);
  for (const auto& b : g.BlockList) {
    if (!b) continue;
    mix(reinterpret_cast<std::uintptr_t>(b->FirstEqnHndl));
    for (const EquationRec* e = b->FirstEqnHndl; e; e = e->NextEqn) {
      mix(static_cast<std::uint64_t>(e->SelBeg));
      // The offsets share one word, X in the upper half and Y in the lower. The 32-bit cast keeps
      // a negative Y out of the upper half: X 2 and Y -1 give 0x00000002FFFFFFFF.
      mix(static_cast<std::uint64_t>(e->OffsetX) << 32 |
          static_cast<std::uint32_t>(e->OffsetY));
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

// Brings the page up to date and returns at once when nothing has changed. Code that asks page_
// for positions calls it first, or the answers may belong to an earlier layout.
void TFormattedForm::Layout() {
  const int width = view_->viewport()->width();
  const bool ctrl =
      QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  const std::uint64_t signature = PageSignature();
  // The viewed equation may be gone once the equations changed.
  if (page_->UnitCheckActive() && signature != unit_check_signature_)
    UndoUnitCheckEqns();
  // Holding Ctrl forces a new layout. Undoing a unit check view just above sets stale_, which also
  // gets past this test.
  if (!stale_ && !ctrl && width == laid_width_ && signature == laid_signature_)
    return;
  page_->Source.Text = G().EquationsText.Text;
  FillPageLists(page_->Source);
  page_->ClientWidth = width;
  // Holding Shift during a layout turns the page's colour off. The key is read only when a layout
  // really takes place.
  page_->Colour = !QGuiApplication::queryKeyboardModifiers().testFlag(
      Qt::ShiftModifier);
  page_->DrawFormatEqns();
  stale_ = false;
  laid_width_ = width;
  // Computed again instead of reusing `signature`, so changes the layout itself makes to the
  // hashed data do not look like an edit next time.
  laid_signature_ = PageSignature();
  SetRanges();
}

void TFormattedForm::SetRanges() {
  QScrollBar* v = view_->verticalScrollBar();
  QScrollBar* h = view_->horizontalScrollBar();
  v->setPageStep(std::max(1, view_->viewport()->height()));
  h->setPageStep(std::max(1, view_->viewport()->width()));
  // A page ending at 1000 in a viewport 400 high scrolls over 0..600; a page that fits gets 0..0.
  v->setRange(0, std::max(0, page_->EndPosition() -
                                 view_->viewport()->height()));
  h->setRange(0, std::max(0, page_->MaxXPos() + 25 -
                                 view_->viewport()->width()));
}

void TFormattedForm::PaintView(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, Qt::white);
  if (!IsVisible && !isVisible()) return;
  Layout();
  if (page_->LayoutFailed()) {
    // The error was reported: the Equations window shows the statement.
    stale_ = true;
    // The close is queued because hiding the window must wait until its own paint event is over.
    // closing_ keeps further paints from queueing it again before it has run.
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
  // The exposed part in page coordinates: a strip at 0 with the view scrolled by 600 asks for
  // items from 600 on. The painter is moved back by the same amount, so items keep their page
  // positions.
  const QRect page_rect = rect.translated(scroll);
  SolutionDisplay display;
  for (const DisplayItem* d :
       page_->ItemsBetween(page_rect.top(), page_rect.bottom()))
    display.Items.push_back(*d);
  painter.translate(-scroll);
  PaintSolutionDisplay(painter, display, *paint_metrics_, page_rect);
  if (const auto frame = page_->DragFrame()) {
    // The dragged item's outline follows the pointer.
    const Rect32& f = *frame;
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // QRect takes its second corner as inclusive, so Right 50 becomes 49.
    painter.drawRect(QRect(QPoint(f.Left, f.Top),
                           QPoint(f.Right - 1, f.Bottom - 1)));
  }
  // Done here because the target position is known only after Layout. The flag is cleared first,
  // since moving the scroll bar causes another paint.
  if (JumptoEqn) {
    JumptoEqn = false;
    doJumptoFMTEquation();
  }
  last_scroll_position_ = view_->verticalScrollBar()->value();
}

bool TFormattedForm::KeyPress(int key, Qt::KeyboardModifiers) {
  QScrollBar* v = view_->verticalScrollBar();
  QScrollBar* h = view_->horizontalScrollBar();
  const int client = view_->viewport()->height();
  switch (key) {
    case Qt::Key_PageUp:
      // One line stays in view between pages: with a viewport of 400 and a step of 16 the page
      // moves by 384. The scroll bar itself limits the value to its range.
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

void TFormattedForm::Wheel(int delta) {
  QScrollBar* v = view_->verticalScrollBar();
  // Wheel units are taken as pixels, so a usual notch of 120 scrolls 120 pixels; a positive delta
  // moves up.
  v->setValue(v->value() - delta);
}

void TFormattedForm::ViewResized() {
  // A drag of the frame repaints at most every 150 ms; the last size is
  // laid out by the paint that follows the drag.
  if (last_invalidate_.elapsed() > kResizeThrottleMs) {
    last_invalidate_.restart();
    view_->viewport()->update();
  }
  // Not throttled like the repaint, because the ranges and page steps depend on the viewport's
  // size.
  SetRanges();
}

// Refreshes the menu for a click at `pos`: option ticks, the equation under the pointer, the copy
// items and the bookmarks. The layout comes first so that EquationAt searches current positions.
void TFormattedForm::PreparePopup(const QPoint& pos) {
  Layout();
  SyncOptionItems();
  jump_eqn_ = page_->EquationAt(ToPoint(pos + Scroll()));
  JumptoEquationWindow1->setEnabled(jump_eqn_ != nullptr);
  const bool selected = page_->IsSelected(/*onlyEqns=*/true);
  for (QAction* a : {CopyPic, CopyasLaTeX1, CopyasMathType1})
    a->setEnabled(selected);
  // Bookmarks follow the fixed items, by caption.
  const QList<QAction*> actions = PopupMenu1->actions();
  for (QAction* a : actions)
    if (a->property("Bookmark").isValid()) {
      PopupMenu1->removeAction(a);
      a->deleteLater();
    }
  CommandSnapshot snapshot;
  snapshot.FrontKind = kWinFormatted;
  const SearchMenuState marks =
      SearchMenuStates(snapshot, WindowLinks().BookmarkList);
  if (marks.Bookmarks.empty()) return;
  QAction* sep = PopupMenu1->addSeparator();
  sep->setProperty("Bookmark", 0);
  for (const BookmarkItem& mark : marks.Bookmarks) {
    QAction* a = PopupMenu1->addAction(ToQString(mark.Caption));
    a->setProperty("Bookmark", mark.Tag);
    // Copied for the handler, because `mark` refers to a local list that is gone once this method
    // returns.
    const std::int32_t line = mark.Tag;
    QObject::connect(a, &QAction::triggered, this,
                     [this, line] { GoToBookmark(line); });
  }
}

void TFormattedForm::ContextMenu(const QPoint& pos) {
  if (!SolutionClickCounts(ActivateTime)) return;
  PreparePopup(pos);
  QAction* chosen = PopupMenu1->exec(view_->viewport()->mapToGlobal(pos));
  if (chosen == JumptoEquationWindow1 && jump_eqn_) doJumptoEquation(pos);
  // Dropped after the menu closes, so no pointer to an equation is held while the equations may be
  // compiled anew.
  jump_eqn_ = nullptr;
}

void TFormattedForm::MouseDown(const QPoint& pos) {
  Layout();
  if (page_->FormMouseDown(ToPoint(pos + Scroll()), ActivateTime))
    view_->viewport()->update();
}

void TFormattedForm::MouseMove(const QPoint& pos) {
  // Without a drag frame there is nothing to move, so plain pointer movement costs no repaint.
  if (!page_->DragFrame()) return;
  page_->FormMouseMove(ToPoint(pos + Scroll()));
  view_->viewport()->update();
}

void TFormattedForm::MouseUp(const QPoint& pos) {
  // A completed action needs a new layout and not just a repaint, hence Invalidate where MouseMove
  // only updates.
  if (page_->FormMouseUp(ToPoint(pos + Scroll()))) Invalidate();
}

void TFormattedForm::SelectAll() {
  Layout();
  page_->SelectAll();
  Invalidate();
}

// A 1-bit picture at 96 dpi of one copied equation, as PNG.
static QByteArray EquationPicturePng(const FormattedCopyPiece& piece,
                                     const QtSolutionMetrics& metrics) {
  QImage image(piece.Width, piece.Height, QImage::Format_RGB32);
  // An image of zero size or one that cannot be allocated is null; the empty result makes
  // CopytoClip skip the picture.
  if (image.isNull()) return {};
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is converted.
    QPainter painter(&image);
    SolutionDisplay display;
    display.Items = piece.Picture;
    PaintSolutionDisplay(painter, display, metrics);
  }
  // ThresholdDither sets each pixel to black or white by its brightness, without a dot pattern
  // around the glyphs.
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

// Builds one HTML fragment in page order, with comments as text and equations as embedded PNG
// pictures. With nothing to copy the clipboard keeps its contents.
void TFormattedForm::CopytoClip() {
  Layout();
  const std::vector<FormattedCopyPiece> pieces = page_->CopyPieces();
  QString html = QStringLiteral("<html><body>");
  QByteArray single_png;
  int pictures = 0;
  for (const FormattedCopyPiece& piece : pieces) {
    if (!piece.IsPicture()) {
      // Escaping comes before the line breaks, or the <br> tags would be escaped as well. "\r\n"
      // is replaced first so that the pair gives one break, not two.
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
  if (pieces.empty()) return;
  auto data = std::make_unique<QMimeData>();
  data->setHtml(html);
  // A lone picture is also offered as a plain image; with several, only the HTML holds them.
  if (pictures == 1) data->setData(QStringLiteral("image/png"), single_png);
  // The clipboard takes ownership of the data, hence release().
  QGuiApplication::clipboard()->setMimeData(data.release());
}

void TFormattedForm::CopyPicClick() {
  const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
  if (keys.testFlag(Qt::ShiftModifier) && keys.testFlag(Qt::ControlModifier)) {
    // The decoded bytes join what the clipboard holds.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string values =
        DecodeMathTypeClipboard(FromQString(clipboard->text()));
    // The held formats are copied to a new object because the clipboard owns the old one and
    // replaces it in setMimeData.
    auto data = std::make_unique<QMimeData>();
    if (const QMimeData* held = clipboard->mimeData())
      for (const QString& format : held->formats())
        data->setData(format, held->data(format));
    // Set after the loop, so the decoded values replace the plain text just copied from the
    // clipboard. Latin-1 turns each byte into one character.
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

void TFormattedForm::CopyasLaTeX1Click() {
  Layout();
  ReportLatexTranslator translator;
  const EquationCopy copy = CopyAsLatex(*page_, translator);
  QGuiApplication::clipboard()->setText(ToQString(copy.Latex));
  Invalidate();
}

void TFormattedForm::CopyasMathType1Click() {
  Layout();
  ReportLatexTranslator translator;
  const EquationCopy copy = CopyAsMathType(*page_, translator, *MathType);
  Invalidate();
  // With no equation copied the clipboard is left alone.
  if (copy.Equations.empty()) return;
  auto data = std::make_unique<QMimeData>();
  // One equation goes out as its MathType bytes. Several are wrapped in a single RTF text, offered
  // under both of its MIME names.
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

void TFormattedForm::doJumptoEquation(const QPoint& at) {
  Layout();
  const EquationRec* found = page_->EquationAt(ToPoint(at + Scroll()));
  if (!ShowEquations) return;
  if (!found) {
    ShowEquations(-1, -1);
    return;
  }
  G().CurrentEqn = const_cast<EquationRec*>(found);
  const auto size = static_cast<std::int32_t>(G().EquationsText.Text.size());
  // The stored range may reach past the present text: with 100 characters, 120..130 becomes
  // 100..100. Clamping the start first also keeps the lower bound of the second clamp from
  // exceeding the upper one.
  const std::int32_t start = std::clamp(found->SelBeg, 0, size);
  ShowEquations(start, std::clamp(found->SelEnd, start, size));
}

void TFormattedForm::doJumptoFMTEquation() {
  // Without a caret callback the jump uses position 0.
  const std::int32_t caret = EquationsCaret ? EquationsCaret() : 0;
  view_->verticalScrollBar()->setValue(page_->JumpPosition(caret));
}

void TFormattedForm::GoToBookmark(std::int32_t line) {
  Layout();
  if (const auto at = page_->BookmarkPosition(line)) {
    view_->verticalScrollBar()->setValue(*at);
    view_->viewport()->update();
  }
}

void TFormattedForm::ShowFromMenu() {
  const CalcOutcome compile = CompileKeepingSolution();
  // Effects are applied before the test for failure, so an error's selection still reaches the
  // Equations window when this window is not shown.
  if (ApplyEffects) ApplyEffects();
  if (!compile.compiled || compile.error > 0) return;
  UndoUnitCheckEqns();
  JumptoEqn = true;
  Invalidate();
  Show();
  BringToFront();
}

void TFormattedForm::OpenUnitCheckView(EquationRec* eqn, std::int32_t func_no,
                                       BlockRec* block, const QRect& place) {
  // Saved only when no unit check view is open yet. A second one opened on top would otherwise
  // store the temporary place as the one to return to.
  if (!page_->UnitCheckActive() && SubWindow())
    saved_place_ = SubWindow()->geometry();
  page_->OpenUnitCheckView(eqn, func_no, block);
  // Taken after the view is opened, so that its own changes do not make Layout undo it at once.
  unit_check_signature_ = PageSignature();
  SyncOptionItems();
  if (SubWindow() && place.isValid()) {
    SubWindow()->setGeometry(place);
    Placed = true;  // where the caller put it, not the next cascade step
  }
  JumptoEqn = false;
  Invalidate();
  Show();
  BringToFront();
}

void TFormattedForm::UndoUnitCheckEqns() {
  // Returns when the page had nothing to undo, so the callers need not test for an open unit check
  // view.
  if (!page_->UndoUnitCheckEqns()) return;
  SyncOptionItems();
  if (SubWindow() && saved_place_.isValid())
    SubWindow()->setGeometry(saved_place_);
  Invalidate();
}

void TFormattedForm::FormClose() {
  UndoUnitCheckEqns();
  last_scroll_position_ = -1;
  view_->verticalScrollBar()->setValue(0);
  Hide();
}

bool TFormattedForm::eventFilter(QObject* watched, QEvent* event) {
  // Closing by the window frame does not pass through FormClose, so the same clean-up is done
  // here; the base class then handles the event.
  if (watched == SubWindow() && event->type() == QEvent::Close) {
    UndoUnitCheckEqns();
    last_scroll_position_ = -1;
    view_->verticalScrollBar()->setValue(0);
  }
  return DocumentWindow::eventFilter(watched, event);
}

void TFormattedForm::FillSnapshot(CommandSnapshot& s, bool front) const {
  DocumentWindow::FillSnapshot(s, front);
  if (front) s.FormattedSelected = page_->IsSelected(/*onlyEqns=*/false);
}

void TFormattedForm::DoEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Copy:
      CopytoClip();
      return;
    case EditCommand::SelectAll:
      SelectAll();
      return;
    case EditCommand::CopyWithHeaders:  // the MathType copy
      CopyasMathType1Click();
      return;
    // The page is not editable, so these commands do nothing here.
    case EditCommand::Cut:
    case EditCommand::Paste:
    case EditCommand::Delete:
    case EditCommand::Undo:
    case EditCommand::Redo:
      return;
  }
}

void TFormattedForm::Print() {
  PrintJobState& job = PrintJob();
  // Null when the canvas is of another kind or absent. The page is then still laid out and the
  // print line still advances, but nothing is drawn.
  auto* device = dynamic_cast<QtPrintDevice*>(job.PrintCanvas);
  const int dpi = std::max(job.PrintDPI, 96);
  // The page is laid out in screen pixels and painted scaled.
  const double scale = dpi / 96.0;
  const int line = std::max(job.LineHeight, 1);
  page_->Source.Text = G().EquationsText.Text;
  FillPageLists(page_->Source);
  FormattedPaper paper;
  // Device units are divided down to screen pixels: at 600 dpi the scale is 6.25, so a page width
  // of 4800 becomes 768.
  paper.Width = static_cast<int>(job.PageWidth / scale);
  paper.LeftMargin = static_cast<int>(job.LeftMargin / scale);
  paper.RightMargin = static_cast<int>(job.RightMargin / scale);
  paper.PageHeight = static_cast<int>(job.LinesPerPage * line / scale);
  paper.StartY = static_cast<int>(job.PrintLine * line / scale);
  auto paint = [&](std::vector<DisplayItem>& items) {
    if (device != nullptr && job.DrawingOn()) {
      QPainter& p = device->Painter();
      p.save();
      p.scale(scale, scale);
      SolutionDisplay display;
      display.Items = std::move(items);
      PaintSolutionDisplay(p, display, *paint_metrics_);
      p.restore();
    }
    // Leaves the vector empty after the move, ready for the items of the next page.
    items.clear();
  };
  paper.NewPage = [&](std::vector<DisplayItem>& items) {
    // The finished page is painted before NewPrintPage, or its items would land on the following
    // sheet.
    paint(items);
    NewPrintPage();
    // The header's lines in the page's pitches, rounded up.
    const int below_header = static_cast<int>(job.PrintLine * line / scale);
    const int pitch = std::max(page_->PrintLinePitch(), 1);
    // Rounding up keeps text clear of the header: 50 pixels at a pitch of 20 give (50 + 19) / 20 =
    // 3 lines.
    return (below_header + pitch - 1) / pitch;
  };
  page_->Colour = G().FormatInfo.PrintColor;
  const int end = page_->Print(paper);
  // The last page does not pass through NewPage, so its items are painted here, from a vector that
  // `paint` may empty.
  std::vector<DisplayItem> rest = page_->Items();
  paint(rest);
  // Converts the end back to the job's lines: 400 pixels at scale 6.25 with 100 units per line
  // make 25, and one is added to go past it.
  job.PrintLine = static_cast<std::int32_t>(end * scale / line) + 1;
  page_->Colour = true;
  // The page now holds the paper layout, so the screen needs a new one.
  Invalidate();
}

}  // namespace kyv

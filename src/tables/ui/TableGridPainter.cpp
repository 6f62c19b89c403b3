// TableGridPainter.cpp - cells, headers and the top-left cell painted from
// the table presentation.
#include "tables/ui/TableGridPainter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTableView>

#include <utility>

#include "core/model/TableRecs.h"
#include "core/ui/DisplayPainter.h"
#include "tables/TableForm.h"
#include "tables/TablePresentation.h"

namespace kyv {

// Paints the grid's cells, headers and corner: each painter asks the presentation for a
// TableCellPicture and passes its items to PaintDisplayItems. Form and metrics are fetched through
// TableGridSource at every paint, and no picture is drawn while either is null. ToRect32 turns
// QRect's inclusive right and bottom into exclusive edges: left 10 and width 5 give a QRect right
// of 14 and an edge of 15.
static Rect32 ToRect32(const QRect& r) {
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

static void TableGridPainterPaintPicture(QPainter& painter,
                                         const TableCellPicture& picture,
                                         const QtTextMetrics& metrics) {
  PaintDisplayItems(painter, picture.Items, metrics);
}

TableCellDelegate::TableCellDelegate(QTableView* view, TableGridSource source)
    : QStyledItemDelegate(view), view_(view), source_(std::move(source)) {}

// The base class paint is not called, so Qt's own text, background and focus frame do not appear;
// what shows is the highlight and the picture.
void TableCellDelegate::paint(QPainter* painter,
                              const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  TableFormRec* form = source_.Form();
  const QtTextMetrics* metrics = source_.Metrics();
  if (!form || !metrics) return;
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const QItemSelectionModel* selection = view_->selectionModel();
  // A lone selected cell is painted as unselected; the highlight starts at two cells.
  const bool many = selection && selection->selectedIndexes().size() > 1;
  const bool in_selection = selected && many;
  // The fill comes before the picture, which it would otherwise cover.
  if (in_selection) painter->fillRect(option.rect, option.palette.highlight());
  const TableCellPicture picture =
      PresentDataCell(*form, index.row() + 1, index.column() + 1,
                      ToRect32(option.rect), *metrics, in_selection);
  TableGridPainterPaintPicture(*painter, picture, *metrics);
}

TableHeaderView::TableHeaderView(Qt::Orientation orientation, QWidget* parent,
                                 TableGridSource source)
    : QHeaderView(orientation, parent), source_(std::move(source)) {
  // A header view built directly reports no section presses or clicks until this is set.
  setSectionsClickable(true);
}

void TableHeaderView::paintSection(QPainter* painter, const QRect& rect,
                                   int logical_index) const {
  TableFormRec* form = source_.Form();
  const QtTextMetrics* metrics = source_.Metrics();
  painter->save();
  painter->fillRect(rect, palette().button());
  painter->setPen(palette().mid().color());
  // Right and bottom lines only, since the neighbouring section draws the line on the other side.
  // This runs ahead of the null check, so a header without a form still has its background.
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->restore();
  if (!form || !metrics) return;
  const TableCellPicture picture =
      orientation() == Qt::Horizontal
          ? PresentColumnHeader(*form, logical_index + 1, ToRect32(rect),
                                *metrics)
          : PresentRowHeader(*form, logical_index + 1, ToRect32(rect),
                             *metrics);
  TableGridPainterPaintPicture(*painter, picture, *metrics);
}

namespace {

// Replaces the corner button's painting from an event filter. The button is its parent and deletes
// it, so corner_ stays valid for as long as the filter can be called.
class TopLeftPainter : public QObject {
 public:
  TopLeftPainter(QAbstractButton* corner, TableGridSource source)
      : QObject(corner), corner_(corner), source_(std::move(source)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets other events, such as mouse presses, carry on to the button.
    if (watched != corner_ || event->type() != QEvent::Paint) return false;
    QPainter painter(corner_);
    const QRect rect = corner_->rect();
    painter.fillRect(rect, corner_->palette().button());
    TableFormRec* form = source_.Form();
    const QtTextMetrics* metrics = source_.Metrics();
    // True even with nothing more to draw: the event stops here, or the button would paint itself
    // over the fill.
    if (!form || !metrics) return true;
    // Shift and the clipboard are read only while painting, so a change in either shows at the
    // next repaint of the corner.
    const bool shift =
        QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    const QClipboard* clipboard = QApplication::clipboard();
    const bool text = clipboard && !clipboard->text().isEmpty();
    TableGridPainterPaintPicture(
        painter, PresentTopLeft(*form, ToRect32(rect), *metrics, shift, text),
        *metrics);
    return true;
  }

 private:
  QAbstractButton* corner_;
  TableGridSource source_;
};

}  // namespace

void InstallTopLeftPainter(QTableView* view, TableGridSource source) {
  // QTableView has no accessor for its corner button, so it is looked up by type among the view's
  // children.
  auto* corner = view->findChild<QAbstractButton*>();
  if (!corner) return;
  corner->installEventFilter(new TopLeftPainter(corner, std::move(source)));
}

}  // namespace kyv

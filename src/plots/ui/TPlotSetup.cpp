// TPlotSetup.cpp - the Plot Setup dialog over PlotSetupModel, and its
// owner-drawn style lists: line samples from the line styles, symbols and
// bar patterns drawn by the plots' own symbol routine and replayed, colour
// swatches from the colour numbers.
#include "plots/ui/TPlotSetup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/errors/Messages.h"
#include "core/style/Colours.h"
#include "core/style/LineStyles.h"
#include "core/text/ui/SymbolText.h"
#include "platform/ui/QtText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

// Shows a PlotSetupModel in a dialog and feeds the user's changes back into it. A signal handler
// stores the new value; where other fields may depend on it, Apply runs the model's handler and
// Sync rewrites the widgets from the model. syncing_ is set during Sync so that the signals of
// those rewrites are not taken for user input. The style boxes draw their rows and closed field
// through one painter, PaintStyleItem, from the code stored with each item. OK passes the model to
// OkAction, and a refusal leaves the dialog open at the rejected field.
static constexpr int kMsgNoneItem = 432;
static constexpr int kMsgAutoItem = 428;
static constexpr int kStyleItemHeight = 13;  // [px]
static constexpr int kItemTextIndent = 12;   // [px]
static constexpr int kSymbolSize = 6;        // [px]

static QColor PlotSetupToQColor(RGBColour c) {
  return QColor(c.Red, c.Green, c.Blue);
}

// The bar pattern's box inside an item: 4 pixels in at the sides, 2 at
// top and bottom.
static Rect32 PatternBox(const QRect& r) {
  // QRect's right and bottom are inclusive while Rect32's edges here are exclusive, hence 3 and 1
  // instead of 4 and 2. An item 90 wide from 0 has right() 89, so the box ends at 86, 4 pixels
  // short of 90.
  return {r.left() + 4, r.top() + 2, r.right() - 3, r.bottom() - 1};
}

// Symbol `symbol` (1..21) recorded by the plots' symbol routine at scale
// 1 and replayed into `r`.
static void PaintSymbol(QPainter& p, const QRect& r, int symbol) {
  // Built when the first symbol is drawn and then shared by later calls, so a list does not create
  // it for each row.
  static const QtPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  out.PlotScale = 1.0L;
  const Rect32 box = PatternBox(r);
  // The routine gets both a centre point, for plot symbols, and a box, for bar patterns, so one
  // call serves both kinds of list.
  DrawPlotSymbol(canvas, out, r.center().x(), r.center().y(), symbol, 0,
                 kSymbolSize, /*BarCount=*/0, box, box.Bottom);
  PlotPainter painter(p, /*raster_target=*/true);
  painter.Replay(canvas.Items());
}

static void PaintText(QPainter& p, const QRect& r, int message) {
  p.setPen(Qt::black);
  p.drawText(r.adjusted(kItemTextIndent, 0, 0, 0),
             Qt::AlignVCenter | Qt::AlignLeft,
             ToQString(GetMessageText(message)));
}

// Draws a sample of the style across the item. Style 0 has no line and shows the "none" text
// instead.
static void PaintLine(QPainter& p, const QRect& r, int style) {
  if (style == 0) {
    PaintText(p, r, kMsgNoneItem);
    return;
  }
  const LineStyleRec rec = LineStyleOf(style);
  QPen pen(Qt::black, rec.PenWidth);
  if (rec.NumDashes > 0) {
    QList<qreal> dashes;
    // Qt measures dash lengths in pen widths, so each length is divided by the width: a dash of 6
    // with a pen 2 wide is passed as 3.
    for (int i = 0; i < rec.NumDashes; ++i)
      dashes << static_cast<qreal>(rec.Dashes[static_cast<std::size_t>(i)]) /
                    rec.PenWidth;
    pen.setDashPattern(dashes);
  }
  p.setPen(pen);
  const int y = r.center().y();
  p.drawLine(r.left() + 5, y, r.right() - 5, y);
}

// One item of a style list with code `code`.
static void PaintStyleItem(QPainter& p, const QRect& r, StyleListKind kind,
                           int code) {
  // The helpers below change the pen and do not put it back; the restore at the end keeps that
  // from reaching the next item.
  p.save();
  p.fillRect(r, Qt::white);
  switch (kind) {
    case StyleListKind::Line:
      PaintLine(p, r, code);
      break;
    case StyleListKind::Symbol:
      // Two codes stand for words, not symbols, and must be caught before PaintSymbol, which takes
      // a real symbol number.
      if (code == 0) PaintText(p, r, kMsgNoneItem);
      else if (code == kAutoSymbolCode) PaintText(p, r, kMsgAutoItem);
      else PaintSymbol(p, r, code);
      break;
    case StyleListKind::Bar:
      // Bar patterns follow one another in the symbol numbering from kFirstBarSymbol. Code 0 gives
      // the first pattern, and a code outside the range is drawn as the nearest valid one.
      PaintSymbol(p, r, kFirstBarSymbol + std::clamp(code, 0, kBarPatterns - 1));
      break;
    case StyleListKind::Color:
      // Codes from kPlotColors up mean automatic and have no swatch, so they must not reach
      // ColorNoToColor.
      if (code >= kPlotColors) {
        PaintText(p, r, kMsgAutoItem);
        break;
      }
      p.fillRect(r, PlotSetupToQColor(ColorNoToColor(code)));
      p.setPen(Qt::white);
      // With a thin pen drawRect covers one pixel more than the given width and height, so the
      // frame is drawn one smaller to stay inside the item.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      break;
  }
  p.restore();
}

namespace {

// Draws the rows of the drop-down list. The closed box is drawn by StyleComboBox::paintEvent
// through the same painter, so both look alike.
class StyleItemDelegate : public QStyledItemDelegate {
 public:
  StyleItemDelegate(QObject* parent, StyleListKind kind)
      : QStyledItemDelegate(parent), kind_(kind) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect.adjusted(1, 0, -1, 0);
    PaintStyleItem(*p, r, kind_, index.data(kSetupCodeRole).toInt());
    // PaintStyleItem fills the row white and knows nothing of selection, so the highlight is drawn
    // afterwards, as a frame that leaves the sample visible.
    if (option.state & QStyle::State_Selected) {
      p->save();
      p->setPen(QPen(option.palette.highlight().color(), 2));
      // The pen is 2 pixels wide and centred on the rectangle's edge; the inset of 1 keeps it
      // within the row.
      p->drawRect(option.rect.adjusted(1, 1, -1, -1));
      p->restore();
    }
  }
  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is fixed; the width still comes from the item's text.
    s.setHeight(kStyleItemHeight);
    return s;
  }

 private:
  StyleListKind kind_;
};

}  // namespace

StyleComboBox::StyleComboBox(QWidget* parent, StyleListKind kind)
    : QComboBox(parent), kind_(kind) {
  setItemDelegate(new StyleItemDelegate(this, kind));
  setMinimumWidth(90);
}

void StyleComboBox::showPopup() {
  // The hook runs before the list opens because it may change the items: for the symbol box it
  // leads through Apply to Sync, which refills the list.
  if (DropDown) DropDown();
  QComboBox::showPopup();
}

void StyleComboBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  p.drawComplexControl(QStyle::CC_ComboBox, option);
  // With nothing selected there is no code to draw, so the field stays empty.
  if (currentIndex() < 0) return;
  const QRect field = style()->subControlRect(
      QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // Centres a row of the usual height in the field. With the centre at y 10 it starts at 10 - 13 /
  // 2 = 4, by integer division, and covers 4 to 16.
  QRect r(field.left(), field.center().y() - kStyleItemHeight / 2,
          field.width() - 2, kStyleItemHeight);
  PaintStyleItem(p, r, kind_, currentData(kSetupCodeRole).toInt());
}

// True if Ctrl is down now or was down at the last remembered mouse press, so letting go of the
// key before the change is handled does not lose it.
bool TPlotSetup::Ctrl() const {
  return (press_modifiers_ | QApplication::keyboardModifiers())
      .testFlag(Qt::ControlModifier);
}

bool TPlotSetup::eventFilter(QObject* watched, QEvent* event) {
  // Only notes the modifiers; the event goes on to the base class. The constructor installs this
  // filter on the viewports of both column lists, since a list's mouse events arrive there.
  if (event->type() == QEvent::MouseButtonPress)
    press_modifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
  return TDlgForm::eventFilter(watched, event);
}

// The items are replaced only when a text or code differs, so an unchanged list is not rebuilt at
// each Sync. Changing the box emits currentIndexChanged, so callers connected to that signal must
// guard against it, as Sync does with syncing_.
void ShowSetupCombo(QComboBox* box, const SetupList& list) {
  bool same = box->count() == static_cast<int>(list.Items.size());
  for (int i = 0; same && i < box->count(); ++i) {
    const SetupListItem& item = list.Items[static_cast<std::size_t>(i)];
    same = box->itemText(i) == ToQString(item.Text) &&
           box->itemData(i, kSetupCodeRole).toInt() == item.Code;
  }
  if (!same) {
    box->clear();
    for (const SetupListItem& item : list.Items) {
      box->addItem(ToQString(item.Text));
      box->setItemData(box->count() - 1, item.Code, kSetupCodeRole);
    }
  }
  // Set after the items, because filling an empty box makes Qt select the first one. An index of
  // -1 shows no selection.
  box->setCurrentIndex(list.ItemIndex);
  box->setVisible(list.Visible);
  box->setEnabled(list.Enabled);
}

static void PlotSetupShowControl(QWidget* w, const SetupControl& c) {
  w->setVisible(c.Visible);
  w->setEnabled(c.Enabled);
}

static void PlotSetupShowCheck(QCheckBox* box, const SetupCheck& c) {
  PlotSetupShowControl(box, c);
  box->setText(ToQString(c.Caption));
  box->setChecked(c.Checked);
}

static void PlotSetupShowEdit(QLineEdit* edit, const SetupEdit& e,
                              bool symbol_font) {
  const QString text =
      symbol_font ? SymbolFontText(e.Text) : ToQString(e.Text);
  // setText moves the cursor to the end and drops the selection and undo history, so a field that
  // already holds the text is left alone.
  if (edit->text() != text) edit->setText(text);
  edit->setEnabled(e.Enabled);
  edit->setVisible(e.Visible);
}

static QLabel* Label(QWidget* parent, const SetupControl& c) {
  return new QLabel(ToQString(c.Caption), parent);
}

TPlotSetup::TPlotSetup(QWidget* parent, PlotSetupMode mode,
                       PlotFormRec& plots)
    : TDlgForm(parent), model_(plots) {
  setWindowTitle(QStringLiteral("Plot Setup"));
  // The mode is set before the widgets are built because the build steps read captions from the
  // model.
  model_.SetMode(mode);
  auto* root = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  TitleEdit = new QLineEdit(this);
  TitleEdit->setMaxLength(80);
  DescriptionEdit = new QLineEdit(this);
  DescriptionEdit->setMaxLength(255);
  doPrintCB = new QCheckBox(this);
  top->addWidget(new QLabel(QStringLiteral("Tab Name:"), this), 0, 0);
  top->addWidget(TitleEdit, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("Description:"), this), 1, 0);
  top->addWidget(DescriptionEdit, 1, 1);
  top->addWidget(doPrintCB, 1, 2);
  root->addLayout(top);
  auto* axes = new QHBoxLayout;
  axes->addWidget(BuildAxis(1, X));
  axes->addWidget(BuildAxis(2, Y));
  root->addLayout(axes);
  root->addWidget(BuildStyleRow());
  root->addWidget(BuildOptions());
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  AddHelpButton(buttons);
  root->addWidget(buttons);
  // These are second names for the lists in X and Y, usable only once BuildAxis has created them.
  // ConnectLists and SyncLists rely on them.
  XColumnList = X.List;
  YColumnList = Y.List;
  XColumnList->viewport()->installEventFilter(this);
  YColumnList->viewport()->installEventFilter(this);
  // OK is connected to OKBtnClick and not straight to accept(), so the dialog closes only when
  // OkAction agrees.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  ConnectAxis(1, X);
  ConnectAxis(2, Y);
  ConnectLists();
  ConnectControls();
  // The model fills its fields here, and the Sync that follows is the first to show them. The
  // signals are already connected by then, so syncing_ has to keep them quiet.
  model_.FormActivate();
  SetHelpContext(model_.HelpContext);
  Sync();
  TitleEdit->setFocus();
}

// Creates one axis group and stores its widgets in w. Axis 1 is X, any other number is treated as
// Y. Texts, limits and visibility mostly come later from SyncAxis.
QGroupBox* TPlotSetup::BuildAxis(std::int32_t axis, AxisWidgets& w) {
  const SetupAxisControls& c = axis == 1 ? model_.XAxis : model_.YAxis;
  w.Group = new QGroupBox(this);
  auto* grid = new QGridLayout(w.Group);
  w.List = new QListWidget(w.Group);
  // Only a starting value for the Y list: SyncLists sets its mode again from YListMultiple.
  w.List->setSelectionMode(axis == 1 ? QAbstractItemView::SingleSelection
                                     : QAbstractItemView::MultiSelection);
  grid->addWidget(w.List, 0, 0, 1, 4);
  w.MinLabel = Label(w.Group, c.MinLabel);
  w.MaxLabel = Label(w.Group, c.MaxLabel);
  w.IntervalLabel = Label(w.Group, c.IntervalLabel);
  w.FormatLabel = Label(w.Group, c.FormatLabel);
  w.MinV = new QLineEdit(w.Group);
  w.MaxV = new QLineEdit(w.Group);
  w.IntervalV = new QLineEdit(w.Group);
  grid->addWidget(w.MinLabel, 1, 0);
  grid->addWidget(w.MinV, 1, 1);
  grid->addWidget(w.MaxLabel, 2, 0);
  grid->addWidget(w.MaxV, 2, 1);
  grid->addWidget(w.IntervalLabel, 3, 0);
  grid->addWidget(w.IntervalV, 3, 1);
  if (axis == 1) {
    SpinSegments = new QSpinBox(w.Group);
    // Shares its grid cell with the interval field. Each has its own visibility in the model,
    // which decides what the cell shows.
    grid->addWidget(SpinSegments, 3, 1);
  }
  w.Linear = new QRadioButton(w.Group);
  w.Log = new QRadioButton(w.Group);
  grid->addWidget(w.Linear, 1, 2);
  grid->addWidget(w.Log, 2, 2);
  w.Grid = new QCheckBox(w.Group);
  grid->addWidget(w.Grid, 3, 2);
  auto* format = new QHBoxLayout;
  w.StyleBox = new QToolButton(w.Group);
  w.DigitBox = new QToolButton(w.Group);
  w.StylePopUp = new QMenu(w.StyleBox);
  w.DigitPopUp = new QMenu(w.DigitBox);
  // The order is a contract with ConnectAxis, which takes index 0 as automatic, 1 as fixed and 2
  // as exponential.
  for (const char* item : {"Automatic", "Fixed decimal", "Exponential"})
    w.StylePopUp->addAction(QString::fromLatin1(item))->setCheckable(true);
  // Each action's index equals its digit, and ConnectAxis passes the index on as the number of
  // digits.
  for (int d = 0; d <= 9; ++d)
    w.DigitPopUp->addAction(QString::number(d))->setCheckable(true);
  for (QToolButton* b : {w.StyleBox, w.DigitBox}) {
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFixedWidth(24);
  }
  w.StyleBox->setMenu(w.StylePopUp);
  w.DigitBox->setMenu(w.DigitPopUp);
  format->addWidget(w.FormatLabel);
  format->addWidget(w.StyleBox);
  format->addWidget(w.DigitBox);
  format->addStretch();
  grid->addLayout(format, 1, 3);
  w.ScaleBox = new QComboBox(w.Group);
  w.ScaleBox->addItem(ToQString(axis == 1 ? kX1ScaleItem : kY1ScaleItem));
  w.ScaleBox->addItem(ToQString(axis == 1 ? kX2ScaleItem : kY2ScaleItem));
  grid->addWidget(w.ScaleBox, 4, 0, 1, 4);
  // The axis label settings exist once, in the X group, so the Y axis ends here.
  if (axis == 2) return w.Group;
  // This caption is read only here. SyncChecks later updates the box's visibility and enabled
  // state, not its title.
  AxisLabelsBoxX = new QGroupBox(ToQString(model_.AxisLabelsBoxX.Caption),
                                 w.Group);
  auto* labels = new QGridLayout(AxisLabelsBoxX);
  SFontBoxX = new QComboBox(AxisLabelsBoxX);
  StyleBoxX = new QComboBox(AxisLabelsBoxX);
  OrientationBoxX = new QComboBox(AxisLabelsBoxX);
  SizeVX = new QSpinBox(AxisLabelsBoxX);
  labels->addWidget(new QLabel(QStringLiteral("Font"), AxisLabelsBoxX), 0, 0);
  labels->addWidget(SFontBoxX, 0, 1);
  labels->addWidget(new QLabel(QStringLiteral("Size"), AxisLabelsBoxX), 0, 2);
  labels->addWidget(SizeVX, 0, 3);
  labels->addWidget(new QLabel(QStringLiteral("Style"), AxisLabelsBoxX), 1, 0);
  labels->addWidget(StyleBoxX, 1, 1);
  labels->addWidget(new QLabel(QStringLiteral("Orientation"), AxisLabelsBoxX),
                    1, 2);
  labels->addWidget(OrientationBoxX, 1, 3);
  grid->addWidget(AxisLabelsBoxX, 5, 0, 1, 4);
  return w.Group;
}

// Builds the table choice, the run range and the style boxes. The combos stay empty and the run
// fields keep Qt's default range until SyncCombos fills them from the model.
QWidget* TPlotSetup::BuildStyleRow() {
  auto* row = new QWidget(this);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* table = new QGroupBox(QStringLiteral("Table"), row);
  auto* table_layout = new QVBoxLayout(table);
  WhichTableBox = new QComboBox(table);
  TableIDBox = new QComboBox(table);
  table_layout->addWidget(WhichTableBox);
  table_layout->addWidget(TableIDBox);
  grid->addWidget(table, 0, 0, 2, 1);
  SpinFirst = new QSpinBox(row);
  SpinLast = new QSpinBox(row);
  // A typed run is checked against the other when the field is left or
  // on OK: checked per keystroke, "20" in Last became First at the "2".
  SpinFirst->setKeyboardTracking(false);
  SpinLast->setKeyboardTracking(false);
  grid->addWidget(new QLabel(QStringLiteral("First Run"), row), 0, 1);
  grid->addWidget(SpinFirst, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Last Run"), row), 0, 2);
  grid->addWidget(SpinLast, 1, 2);
  // The line label's text is set only here, while SyncCombos rewrites the symbol and bar label's
  // text each time.
  LineL = Label(row, model_.LineL);
  SymbolBarL = Label(row, model_.SymbolBarL);
  LineBox = new StyleComboBox(row, StyleListKind::Line);
  SymbolBox = new StyleComboBox(row, StyleListKind::Symbol);
  BarBox = new StyleComboBox(row, StyleListKind::Bar);
  ColorBox = new StyleComboBox(row, StyleListKind::Color);
  grid->addWidget(LineL, 0, 3);
  grid->addWidget(LineBox, 1, 3);
  grid->addWidget(SymbolBarL, 0, 4);
  // The symbol and bar boxes stand side by side under one label; each follows its own Visible flag
  // in the model.
  grid->addWidget(SymbolBox, 1, 4);
  grid->addWidget(BarBox, 1, 5);
  grid->addWidget(new QLabel(QStringLiteral("Color"), row), 0, 6);
  grid->addWidget(ColorBox, 1, 6);
  return row;
}

QWidget* TPlotSetup::BuildOptions() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  // The check boxes are created without text; PlotSetupShowCheck gives them their captions at the
  // first Sync.
  SmoothingBox = new QCheckBox(box);
  AutoUpdate = new QCheckBox(box);
  LegendBox = new QCheckBox(box);
  ErrorBarsCB = new QCheckBox(box);
  LabelPointCB = new QCheckBox(box);
  SidebySideCB = new QCheckBox(box);
  grid->addWidget(SmoothingBox, 0, 0);
  grid->addWidget(AutoUpdate, 0, 1);
  grid->addWidget(LegendBox, 0, 2);
  grid->addWidget(ErrorBarsCB, 1, 0);
  grid->addWidget(LabelPointCB, 1, 1);
  grid->addWidget(SidebySideCB, 1, 2);
  return box;
}

// The common path for changes that may affect other fields. It does nothing during Sync; without
// that test Sync's own writes would call the model again and start another Sync.
void TPlotSetup::Apply(const std::function<void()>& change) {
  if (syncing_) return;
  change();
  // Cleared after the change has read them through Ctrl(), so a Ctrl press counts for one change
  // and not for later ones.
  press_modifiers_ = {};
  Sync();
}

// The handlers keep references to c and w. These are members of model_ and of the dialog, so they
// live as long as the connections do.
void TPlotSetup::ConnectAxis(std::int32_t axis, AxisWidgets& w) {
  PlotSetupModel& m = model_;
  SetupAxisControls& c = axis == 1 ? m.XAxis : m.YAxis;
  const auto edit = [this](QLineEdit* e, SetupEdit& field) {
    connect(e, &QLineEdit::textEdited, this, [this, &field](const QString& t) {
      // Typing only stores the text, without a Sync, so the other fields are not rewritten at each
      // keystroke.
      if (!syncing_) field.Text = FromQString(t);
    });
  };
  edit(w.MinV, c.MinV);
  edit(w.MaxV, c.MaxV);
  edit(w.IntervalV, c.Interval);
  for (QLineEdit* e : {w.MinV, w.MaxV})
    connect(e, &QLineEdit::editingFinished, this, [this, axis] {
      // Leaving either limit runs the same model handler, so minimum and maximum are dealt with
      // together.
      axis == 1 ? model_.MaxXVExit() : model_.MaxYVExit();
    });
  connect(w.Linear, &QRadioButton::clicked, this, [this, axis] {
    Apply([this, axis] {
      axis == 1 ? model_.LinearXClick() : model_.LinearYClick();
    });
  });
  connect(w.Log, &QRadioButton::clicked, this, [this, axis] {
    Apply([this, axis] { axis == 1 ? model_.LogXClick() : model_.LogYClick(); });
  });
  connect(w.Grid, &QCheckBox::toggled, this, [this, &c](bool on) {
    if (!syncing_) c.Grid.Checked = on;
  });
  connect(w.ScaleBox, &QComboBox::currentIndexChanged, this,
          [this, axis, &c](int index) {
            Apply([this, axis, &c, index] {
              // The index is stored first because the model's handler is given only the Ctrl state
              // and has to find the choice in the model.
              c.ScaleBoxIndex = index;
              axis == 1 ? model_.XScaleBoxChange(Ctrl())
                        : model_.YScaleBoxChange(Ctrl());
            });
          });
  connect(w.StylePopUp, &QMenu::aboutToShow, this, [this, axis, &w] {
    // A checkable action toggles itself when chosen, so the marks are set afresh from the model
    // each time the menu opens. setChecked does not emit triggered, so no format is applied by
    // this.
    const int checked = model_.StylePopupChecked(axis);
    const QList<QAction*> items = w.StylePopUp->actions();
    for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == checked);
  });
  connect(w.DigitPopUp, &QMenu::aboutToShow, this, [this, axis, &w] {
    const int checked = model_.DigitPopupChecked(axis);
    const QList<QAction*> items = w.DigitPopUp->actions();
    for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == checked);
  });
  const QList<QAction*> styles = w.StylePopUp->actions();
  for (int i = 0; i < styles.size(); ++i)
    connect(styles[i], &QAction::triggered, this, [this, axis, i] {
      Apply([this, axis, i] {
        if (axis == 1) {
          i == 0 ? model_.AutoXClick() : i == 1 ? model_.FX1Click()
                                                : model_.EX1Click();
        } else {
          i == 0 ? model_.AutoYClick() : i == 1 ? model_.FY1Click()
                                                : model_.EY1Click();
        }
      });
    });
  const QList<QAction*> digits = w.DigitPopUp->actions();
  for (int d = 0; d < digits.size(); ++d)
    connect(digits[d], &QAction::triggered, this, [this, axis, d] {
      Apply([this, axis, d] {
        axis == 1 ? model_.NX01Click(d) : model_.NY01Click(d);
      });
    });
}

void TPlotSetup::ConnectLists() {
  connect(XColumnList, &QListWidget::currentRowChanged, this, [this](int row) {
    // Qt reports row -1 when the list has no current item, and that is not a choice of column.
    if (row >= 0) Apply([this, row] { model_.ChooseX(row, Ctrl()); });
  });
  connect(YColumnList, &QListWidget::itemSelectionChanged, this, [this] {
    Apply([this] {
      // The model gets a flag for each row, not just the changed one, along with the current row.
      // With three columns and the last two selected, the flags are false, true, true.
      std::vector<bool> selected;
      for (int i = 0; i < YColumnList->count(); ++i)
        selected.push_back(YColumnList->item(i)->isSelected());
      model_.SetYSelection(selected, YColumnList->currentRow(), Ctrl());
    });
  });
  connect(WhichTableBox, &QComboBox::currentIndexChanged, this,
          [this](int index) {
            Apply([this, index] {
              model_.WhichTableBox.ItemIndex = index;
              model_.WhichTableBoxChange(Ctrl());
            });
          });
  connect(TableIDBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    Apply([this, index] {
      model_.TableIDBox.ItemIndex = index;
      model_.TableIDBoxChange(Ctrl());
    });
  });
  connect(SpinFirst, &QSpinBox::valueChanged, this, [this](int v) {
    Apply([this, v] {
      // The model's handler may adjust the runs; the Sync in Apply then shows the corrected values
      // in both fields.
      model_.SpinFirst = v;
      model_.SpinFirstChange();
    });
  });
  connect(SpinLast, &QSpinBox::valueChanged, this, [this](int v) {
    Apply([this, v] {
      model_.SpinLast = v;
      model_.SpinLastChange();
    });
  });
}

void TPlotSetup::ConnectControls() {
  // Ties a combo to a model list: the index is stored, then the optional handler runs, then Apply
  // syncs. list is held by reference and must therefore be a member of model_.
  const auto combo = [this](QComboBox* box, SetupList& list,
                            std::function<void()> then = {}) {
    connect(box, &QComboBox::currentIndexChanged, this,
            [this, &list, then](int index) {
              Apply([&list, index, then] {
                list.ItemIndex = index;
                if (then) then();
              });
            });
  };
  combo(LineBox, model_.LineBox);
  combo(SymbolBox, model_.SymbolBox, [this] { model_.SymbolBoxChange(); });
  combo(BarBox, model_.BarBox);
  combo(ColorBox, model_.ColorBox);
  combo(SFontBoxX, model_.SFontBoxX);
  combo(StyleBoxX, model_.StyleBoxX);
  combo(OrientationBoxX, model_.OrientationBoxX);
  SymbolBox->DropDown = [this] {
    // Runs from showPopup, before the list is visible, so the items may still be rebuilt.
    Apply([this] { model_.SymbolBoxDropDown(); });
  };
  const auto check = [this](QCheckBox* box, SetupCheck& c) {
    connect(box, &QCheckBox::toggled, this, [this, &c](bool on) {
      // A plain check box has no effect on other fields here, so its state is stored directly and
      // no Sync follows. The two spin boxes below work the same way.
      if (!syncing_) c.Checked = on;
    });
  };
  check(SmoothingBox, model_.SmoothingBox);
  check(AutoUpdate, model_.AutoUpdate);
  check(LegendBox, model_.LegendBox);
  check(ErrorBarsCB, model_.ErrorBarsCB);
  check(LabelPointCB, model_.LabelPointCB);
  check(SidebySideCB, model_.SidebySideCB);
  check(doPrintCB, model_.doPrintCB);
  const auto spin = [this](QSpinBox* box, SetupSpin& s) {
    connect(box, &QSpinBox::valueChanged, this, [this, &s](int v) {
      if (!syncing_) s.Value = v;
    });
  };
  spin(SpinSegments, model_.SpinSegments);
  spin(SizeVX, model_.SizeVX);
  // textEdited is emitted for typing only, not for setText, so this handler needs no syncing_
  // test.
  connect(TitleEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.TitleEdit.Text = FromQString(t);
  });
  connect(DescriptionEdit, &QLineEdit::textEdited, this,
          [this](const QString& t) {
            model_.DescriptionEdit.Text = FromQString(t);
          });
}

void TPlotSetup::SyncAxis(const SetupAxisControls& c, AxisWidgets& w) {
  w.Group->setTitle(ToQString(c.GroupCaption));
  for (auto [label, control] :
       {std::pair{w.MinLabel, &c.MinLabel}, std::pair{w.MaxLabel, &c.MaxLabel},
        std::pair{w.IntervalLabel, &c.IntervalLabel},
        std::pair{w.FormatLabel, &c.FormatLabel}}) {
    label->setText(ToQString(control->Caption));
    PlotSetupShowControl(label, *control);
  }
  PlotSetupShowEdit(w.MinV, c.MinV, false);
  // Only the maximum field can need symbol font text, so the other two pass false.
  PlotSetupShowEdit(w.MaxV, c.MaxV, c.MaxSymbolFont);
  PlotSetupShowEdit(w.IntervalV, c.Interval, false);
  w.Linear->setText(ToQString(c.LinearCaption));
  w.Log->setText(ToQString(c.LogCaption));
  // Qt refuses to uncheck the checked button of an exclusive pair. Exclusivity is lifted while
  // both states are written and then restored, so the result does not depend on the order.
  w.Linear->setAutoExclusive(false);
  w.Log->setAutoExclusive(false);
  w.Linear->setChecked(!c.Log);
  w.Log->setChecked(c.Log);
  w.Linear->setAutoExclusive(true);
  w.Log->setAutoExclusive(true);
  for (QRadioButton* b : {w.Linear, w.Log}) {
    b->setVisible(c.LogLinearVisible);
    b->setEnabled(c.LogLinearEnabled);
  }
  PlotSetupShowCheck(w.Grid, c.Grid);
  w.StyleBox->setText(ToQString(c.StyleBox));
  w.DigitBox->setText(ToQString(c.DigitBox));
  w.StyleBox->setVisible(c.StyleBoxVisible);
  w.DigitBox->setVisible(c.DigitBoxVisible);
  w.StyleBox->setEnabled(c.StyleBoxEnabled);
  w.DigitBox->setEnabled(c.DigitBoxEnabled);
  const auto grey = [](QToolButton* b, bool is_grey) {
    QPalette p = b->palette();
    // Grey is only a text colour here: a greyed button still opens its menu unless StyleBoxEnabled
    // or DigitBoxEnabled turns it off.
    p.setColor(QPalette::ButtonText, is_grey ? Qt::gray : Qt::black);
    b->setPalette(p);
  };
  grey(w.StyleBox, c.StyleBoxGrey);
  grey(w.DigitBox, c.DigitBoxGrey);
  w.ScaleBox->setCurrentIndex(c.ScaleBoxIndex);
  w.ScaleBox->setVisible(c.ScaleBoxVisible);
}

void TPlotSetup::SyncLists() {
  // Replaces the rows only when a text differs, so an unchanged list keeps its scroll position
  // while the user clicks in it.
  const auto fill = [](QListWidget* list, const SetupList& items) {
    bool same = list->count() == static_cast<int>(items.Items.size());
    for (int i = 0; same && i < list->count(); ++i)
      same = list->item(i)->text() ==
             ToQString(items.Items[static_cast<std::size_t>(i)].Text);
    if (!same) {
      list->clear();
      for (const SetupListItem& item : items.Items)
        list->addItem(ToQString(item.Text));
    }
  };
  fill(XColumnList, model_.XColumnList);
  fill(YColumnList, model_.YColumnList);
  XColumnList->setCurrentRow(model_.XColumnList.ItemIndex);
  // Set before the rows are selected, because in single selection mode selecting one row clears
  // the others.
  YColumnList->setSelectionMode(model_.YListMultiple
                                 ? QAbstractItemView::MultiSelection
                                 : QAbstractItemView::SingleSelection);
  const auto& y = model_.YColumnList.Items;
  // After fill the list has one row for each model item, so the row number is also a valid index
  // into y.
  for (int i = 0; i < YColumnList->count(); ++i)
    YColumnList->item(i)->setSelected(y[static_cast<std::size_t>(i)].Selected);
}

void TPlotSetup::SyncCombos() {
  ShowSetupCombo(WhichTableBox, model_.WhichTableBox);
  ShowSetupCombo(TableIDBox, model_.TableIDBox);
  ShowSetupCombo(LineBox, model_.LineBox);
  ShowSetupCombo(SymbolBox, model_.SymbolBox);
  ShowSetupCombo(BarBox, model_.BarBox);
  ShowSetupCombo(ColorBox, model_.ColorBox);
  ShowSetupCombo(SFontBoxX, model_.SFontBoxX);
  ShowSetupCombo(StyleBoxX, model_.StyleBoxX);
  ShowSetupCombo(OrientationBoxX, model_.OrientationBoxX);
  PlotSetupShowControl(LineL, model_.LineL);
  PlotSetupShowControl(SymbolBarL, model_.SymbolBarL);
  SymbolBarL->setText(ToQString(model_.SymbolBarL.Caption));
  // The ranges come first because setValue clips to the current range: with Qt's default maximum
  // of 99, run 250 would be shown as 99.
  SpinFirst->setRange(model_.SpinFirstMin, model_.SpinFirstMax);
  SpinLast->setRange(model_.SpinLastMin, model_.SpinLastMax);
  SpinFirst->setValue(model_.SpinFirst);
  SpinLast->setValue(model_.SpinLast);
  for (auto [box, s] : {std::pair{SpinSegments, &model_.SpinSegments},
                        std::pair{SizeVX, &model_.SizeVX}}) {
    // Range before value again, for the same clipping reason.
    box->setRange(s->Min, s->Max);
    box->setSingleStep(s->Step);
    box->setValue(s->Value);
    PlotSetupShowControl(box, *s);
  }
}

void TPlotSetup::SyncChecks() {
  PlotSetupShowCheck(SmoothingBox, model_.SmoothingBox);
  PlotSetupShowCheck(AutoUpdate, model_.AutoUpdate);
  PlotSetupShowCheck(LegendBox, model_.LegendBox);
  PlotSetupShowCheck(ErrorBarsCB, model_.ErrorBarsCB);
  PlotSetupShowCheck(LabelPointCB, model_.LabelPointCB);
  PlotSetupShowCheck(SidebySideCB, model_.SidebySideCB);
  PlotSetupShowCheck(doPrintCB, model_.doPrintCB);
  PlotSetupShowControl(AxisLabelsBoxX, model_.AxisLabelsBoxX);
}

// Rewrites the widgets from the model. It may not be called from within itself, since the inner
// call would clear syncing_ too early; the test in Apply prevents that for signals.
void TPlotSetup::Sync() {
  syncing_ = true;
  setWindowTitle(ToQString(model_.Caption));
  SetHelpContext(model_.HelpContext);
  SyncAxis(model_.XAxis, X);
  SyncAxis(model_.YAxis, Y);
  SyncLists();
  SyncCombos();
  SyncChecks();
  PlotSetupShowEdit(TitleEdit, model_.TitleEdit, false);
  PlotSetupShowEdit(DescriptionEdit, model_.DescriptionEdit, false);
  // OK needs both the model's consent and an action to run. Setting OkAction does not itself
  // enable the button; that happens at the next Sync.
  OKBtn->setEnabled(model_.OKBtnEnabled && OkAction != nullptr);
  syncing_ = false;
}

// The widget of a field OK refused.
QWidget* TPlotSetup::FieldWidget(SetupField field) const {
  switch (field) {
    case SetupField::None: return nullptr;
    case SetupField::SpinFirst: return SpinFirst;
    case SetupField::SpinLast: return SpinLast;
    case SetupField::MinXV: return X.MinV;
    case SetupField::MaxXV: return X.MaxV;
    case SetupField::IntervalVX: return X.IntervalV;
    case SetupField::MinYV: return Y.MinV;
    case SetupField::MaxYV: return Y.MaxV;
    case SetupField::IntervalVY: return Y.IntervalV;
  }
  // A value outside the listed fields is treated like None, and OKBtnClick then leaves the focus
  // where it is.
  return nullptr;
}

void TPlotSetup::OKBtnClick() {
  if (!OkAction || !model_.OKBtnEnabled) return;
  // Return takes OK without leaving a run field: take what it holds.
  SpinFirst->interpretText();
  // A changed value goes through valueChanged and Apply into the model, so OkAction below sees the
  // typed run.
  SpinLast->interpretText();
  // OkAction works on the live model. True closes the dialog; false leaves it open, with
  // RejectedField naming the field at fault.
  if (OkAction(model_)) {
    accept();
    return;
  }
  // Lines already built stay; the dialog shows the model again with the
  // refused field focused and selected.
  Sync();
  QWidget* field = FieldWidget(model_.RejectedField);
  // A hidden field cannot usefully take the focus, so only the refreshed dialog is shown.
  if (field == nullptr || !field->isVisible()) return;
  field->setFocus();
  // A line edit and a spin box share no selectAll in their base class, so each type is tried; the
  // one that does not match gives null.
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  if (auto* spin = qobject_cast<QSpinBox*>(field)) spin->selectAll();
}

// The Cancel button comes here, and so does Escape by QDialog's default. The model is told before
// the dialog closes.
void TPlotSetup::reject() {
  model_.CancelBtnClick();
  TDlgForm::reject();
}

}  // namespace kyv

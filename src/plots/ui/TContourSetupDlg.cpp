// TContourSetupDlg.cpp - the X-Y-Z Plot Setup dialog over TContourSetup,
// and the 3-D points symbol list, whose sphere takes the chosen colour and
// size.
#include "plots/ui/TContourSetupDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/QtText.h"
#include "plots/dialogs/ContourSetupOk.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/TPlotSetup.h"

namespace kyv {

// Builds the X-Y-Z plot setup window around a TContourSetup, keeps the two in step and runs the OK
// action. Most user changes go through Apply, which alters the model and then has Sync write the
// whole model back to the widgets; plain values and typed texts are stored directly, without a
// Sync. During Sync the flag syncing_ makes the signal handlers ignore the changes it causes. OK
// calls OkAction, then either closes the dialog or puts the focus on the field the model rejected.
// RunContourUpdate wraps this for one existing plot line.
static constexpr int kSphereSymbol = 8;
// A row's position is also its index into kContourStyleLetters, so the entries must keep the order
// of that array.
static constexpr std::array<const char*, 6> kContourSetupDlgStyleItems = {
    "Automatic",   "N Signif. Figs", "Fixed decimal",
    "Exponential", "Engineering",    "Time"};

namespace {

// The symbol list of the 3-D points: "None", or the sphere in the chosen
// colour and size.
class SymbolPreviewBox : public QComboBox {
 public:
  // Keeps a reference to the model instead of values, so each paint picks up the current colour
  // and size.
  SymbolPreviewBox(QWidget* parent, const TContourSetup& m)
      : QComboBox(parent), m_(m) {
    // The box is the delegate's parent and deletes it; the delegate in turn refers back to the box
    // for painting.
    setItemDelegate(new Delegate(this, *this));
  }
  // Draws row 0 as text and row 1 as the symbol; another index, such as -1 for no choice, leaves a
  // white field. Both the closed box and the open list use it, so they look alike.
  void PaintItem(QPainter& p, const QRect& r, int index) const {
    p.save();
    p.fillRect(r, Qt::white);
    if (index == 0) {
      p.setPen(Qt::black);
      p.drawText(r.left() + 10, r.top() + 2, r.width() - 10, r.height() - 2,
                 Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("None"));
    } else if (index == 1) {
      // One metrics object, measuring for the screen, serves all previews; the canvas only needs
      // it while drawing.
      static const QtPlotTextMetrics metrics;
      PlotCanvas canvas(metrics);
      PlotOutputContext out;
      out.PlotScale = 1.0L;
      // QRect's right and bottom are the last pixels inside: a rectangle 60 wide from 0 has right
      // 59.
      const Rect32 box{r.left(), r.top(), r.right(), r.bottom()};
      // The symbol goes into a canvas as display items first, and PlotPainter then replays them
      // here, so the preview is made by the plots' own drawing code.
      DrawPlotSymbol(canvas, out, r.center().x(), r.center().y(), kSphereSymbol,
                     m_.ColorBox.ChosenCode(0), m_.SizeTrack.Value, 0, box,
                     box.Bottom);
      PlotPainter painter(p, /*raster_target=*/true);
      painter.Replay(canvas.Items());
    }
    p.restore();
  }

 protected:
  // Replaces the normal painting: the style draws the frame and arrow, and PaintItem fills the
  // edit field in place of the item's text.
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect r =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    PaintItem(p, r, currentIndex());
  }

 private:
  class Delegate : public QStyledItemDelegate {
   public:
    Delegate(QObject* parent, const SymbolPreviewBox& box)
        : QStyledItemDelegate(parent), box_(box) {}
    // The option's state is not used, so a selected or hovered row looks like the others.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
      box_.PaintItem(*p, option.rect, index.row());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
      // A fixed row size, because the rows are drawn by hand and their texts say nothing about the
      // space needed.
      return {60, 24};
    }

   private:
    const SymbolPreviewBox& box_;
  };
  const TContourSetup& m_;
};

// Shows a model list, rebuilding the rows only if their number or a text differs. An unchanged
// list keeps its items and its scroll position, which matters because Sync comes here after each
// applied change.
void FillList(QListWidget* w, const SetupList& list, bool yellow) {
  bool same = w->count() == static_cast<int>(list.Items.size());
  // The test of `same` comes first, so with 3 rows against 4 items the loop never starts, and
  // otherwise it ends at the first differing text.
  for (int i = 0; same && i < w->count(); ++i)
    same = w->item(i)->text() == ToQString(list.Items[static_cast<std::size_t>(i)].Text);
  if (!same) {
    w->clear();
    for (const SetupListItem& item : list.Items) w->addItem(ToQString(item.Text));
  }
  w->setCurrentRow(list.ItemIndex);
  // Without a current row the highlight has to go too.
  if (list.ItemIndex < 0) w->clearSelection();
  w->setVisible(list.Visible);
  QPalette p = w->palette();
  // Yellow tells the user that the list now picks the colour variable; white is the normal state.
  p.setColor(QPalette::Base, yellow ? Qt::yellow : Qt::white);
  w->setPalette(p);
}

void ShowControl(QWidget* w, const SetupControl& c) {
  w->setVisible(c.Visible);
  w->setEnabled(c.Enabled);
}

// setChecked emits toggled when the state changes; callers run inside Sync, where syncing_ holds
// those handlers back.
void ShowCheck(QAbstractButton* b, const SetupCheck& c) {
  ShowControl(b, c);
  b->setText(ToQString(c.Caption));
  b->setChecked(c.Checked);
}

void ShowEdit(QLineEdit* e, const SetupEdit& s, bool bad = false) {
  const QString text = ToQString(s.Text);
  // setText moves the caret to the end. Fields that cause a Sync on each keystroke would lose the
  // typing position if an equal text were set again.
  if (e->text() != text) e->setText(text);
  e->setEnabled(s.Enabled);
  e->setVisible(s.Visible);
  // The empty style sheet takes the red away once the entry is good again.
  e->setStyleSheet(bad ? QStringLiteral("color: red") : QString());
}

void ShowTrack(QSlider* t, const SetupSpin& s) {
  // The range goes first, since setValue clamps to the range in force. Both calls can emit
  // valueChanged, which must not reach the model while `s` is still being read.
  t->setRange(s.Min, s.Max);
  t->setValue(s.Value);
  ShowControl(t, s);
}

QSlider* Track(QWidget* parent) {
  auto* t = new QSlider(Qt::Horizontal, parent);
  // A click beside the handle moves the slider by one step instead of Qt's default ten.
  t->setPageStep(1);
  return t;
}

}  // namespace

// True if Ctrl was down at the last recorded mouse press or is down now. The signals that lead
// here carry no modifiers, and the key may be released between the press and the handler.
bool TContourSetupDlg::Ctrl() const {
  return (press_modifiers_ | QApplication::keyboardModifiers())
      .testFlag(Qt::ControlModifier);
}

// Watches the three column lists' viewports and the Z group. The press is noted before the list
// handles it, so Ctrl() is right by the time currentRowChanged arrives.
bool TContourSetupDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    press_modifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
    // A click on the Z group's frame or title (not on its children).
    if (watched == Z.Group)
      Apply([this] { model_.ToggleColourVariable(true); });
  }
  // The event is passed on, so the list still selects the clicked row.
  return TDlgForm::eventFilter(watched, event);
}

// The order matters: the model gets its mode and the caller's preparation, then the widgets are
// built and connected, then the model is activated, and Sync fills the widgets last. Many widgets
// are made without a caption or range because Sync sets these from the model.
TContourSetupDlg::TContourSetupDlg(
    QWidget* parent, ContourSetupMode mode, PlotFormRec& plots,
    const std::function<void(TContourSetup&)>& prepare)
    : TDlgForm(parent), model_(plots) {
  // `prepare` runs after SetMode and before FormActivate, so activation already finds the values
  // the caller put in.
  model_.SetMode(mode);
  if (prepare) prepare(model_);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(BuildTable());
  top->addWidget(BuildKinds());
  root->addLayout(top);
  auto* axes = new QHBoxLayout;
  axes->addWidget(BuildAxis(1, X));
  axes->addWidget(BuildAxis(2, Y));
  axes->addWidget(BuildAxis(3, Z));
  root->addLayout(axes);
  auto* options = new QHBoxLayout;
  options->addWidget(BuildGridding());
  options->addWidget(BuildPoints());
  root->addLayout(options);
  auto* titles = new QGridLayout;
  TitleEdit = new QLineEdit(this);
  TitleEdit->setMaxLength(80);
  DescriptionEdit = new QLineEdit(this);
  DescriptionEdit->setMaxLength(255);
  doPrintCB = new QCheckBox(this);
  titles->addWidget(new QLabel(QStringLiteral("Tab Name: "), this), 0, 0);
  titles->addWidget(TitleEdit, 0, 1);
  titles->addWidget(new QLabel(QStringLiteral("Description:"), this), 1, 0);
  titles->addWidget(DescriptionEdit, 1, 1);
  titles->addWidget(doPrintCB, 1, 2);
  root->addLayout(titles);
  ProgressPanel = new QWidget(this);
  auto* progress = new QHBoxLayout(ProgressPanel);
  ProgressBar1 = new QProgressBar(ProgressPanel);
  AbortBtn = new QPushButton(QStringLiteral("Abort"), ProgressPanel);
  progress->addWidget(new QLabel(QStringLiteral("Calculations in progress...."), ProgressPanel));
  progress->addWidget(ProgressBar1);
  progress->addWidget(new QLabel(QStringLiteral("% Completed"), ProgressPanel));
  progress->addWidget(AbortBtn);
  root->addWidget(ProgressPanel);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  AddHelpButton(buttons);
  root->addWidget(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  ConnectAxis(1, X);
  ConnectAxis(2, Y);
  ConnectAxis(3, Z);
  ConnectControls();
  model_.FormActivate();
  Sync();
  // The window follows the layout's size hint, so it shrinks and grows as Sync hides and shows
  // groups, and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  TitleEdit->setFocus();
}

// Makes the table choice, the columns-or-table choice, the row range and the two blocks of first
// and last fields for a two-dimensional table.
QWidget* TContourSetupDlg::BuildTable() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  auto* table = new QGroupBox(QStringLiteral("Table"), box);
  auto* t = new QVBoxLayout(table);
  WhichTableBox = new QComboBox(table);
  TableIDBox = new QComboBox(table);
  t->addWidget(WhichTableBox);
  t->addWidget(TableIDBox);
  grid->addWidget(table, 0, 0, 2, 1);
  GroupTypeBox = new QGroupBox(box);
  auto* type = new QVBoxLayout(GroupTypeBox);
  ColumnsRB = new QRadioButton(GroupTypeBox);
  TableRB = new QRadioButton(GroupTypeBox);
  type->addWidget(ColumnsRB);
  type->addWidget(TableRB);
  grid->addWidget(GroupTypeBox, 0, 1, 2, 1);
  GroupRowBox = new QGroupBox(box);
  auto* rows = new QGridLayout(GroupRowBox);
  SpinFirst = new QSpinBox(GroupRowBox);
  SpinLast = new QSpinBox(GroupRowBox);
  rows->addWidget(new QLabel(QStringLiteral("First"), GroupRowBox), 0, 0);
  rows->addWidget(SpinFirst, 0, 1);
  rows->addWidget(new QLabel(QStringLiteral("Last"), GroupRowBox), 1, 0);
  rows->addWidget(SpinLast, 1, 1);
  grid->addWidget(GroupRowBox, 0, 2, 2, 1);
  // Builds one group with a first and a last field. The parameters are references to the dialog's
  // members, so each call below sets three of them.
  const auto pair = [box](QGroupBox*& group, QLineEdit*& first, QLineEdit*& last) {
    group = new QGroupBox(box);
    auto* l = new QHBoxLayout(group);
    first = new QLineEdit(group);
    last = new QLineEdit(group);
    for (QLineEdit* e : {first, last}) {
      e->setFixedWidth(50);
      l->addWidget(e);
    }
  };
  pair(RowBox2D, FirstRow2D, LastRow2D);
  pair(ColBox2D, FirstCol2D, LastCol2D);
  grid->addWidget(RowBox2D, 0, 3);
  grid->addWidget(ColBox2D, 1, 3);
  return box;
}

// Fills `w` for axis 1, 2 or 3. The Z axis stops early and gets no scale buttons, grid box or
// format menus, so code that uses those must leave axis 3 out.
QGroupBox* TContourSetupDlg::BuildAxis(std::int32_t axis, AxisWidgets& w) {
  w.Group = new QGroupBox(this);
  auto* grid = new QGridLayout(w.Group);
  w.List = new QListWidget(w.Group);
  w.List->setSelectionMode(QAbstractItemView::SingleSelection);
  w.List->setFixedHeight(110);
  // Mouse events of an item view go to its viewport, so a filter on the list itself would miss the
  // press.
  w.List->viewport()->installEventFilter(this);
  grid->addWidget(w.List, 0, 0, 1, 3);
  w.MinV = new QLineEdit(w.Group);
  w.MaxV = new QLineEdit(w.Group);
  w.IntervalV = new QLineEdit(w.Group);
  w.IntervalLabel = new QLabel(QStringLiteral("Interval"), w.Group);
  grid->addWidget(new QLabel(QStringLiteral("Minimum"), w.Group), 1, 0);
  grid->addWidget(w.MinV, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Maximum"), w.Group), 2, 0);
  grid->addWidget(w.MaxV, 2, 1);
  grid->addWidget(w.IntervalLabel, 3, 0);
  grid->addWidget(w.IntervalV, 3, 1);
  if (axis == 3) {
    // Lets a click on the frame or title switch the colour variable, see eventFilter.
    w.Group->installEventFilter(this);
    return w.Group;
  }
  w.Linear = new QRadioButton(QStringLiteral("Linear"), w.Group);
  w.Log = new QRadioButton(QStringLiteral("Log"), w.Group);
  w.Grid = new QCheckBox(w.Group);
  grid->addWidget(w.Linear, 1, 2);
  grid->addWidget(w.Log, 2, 2);
  grid->addWidget(w.Grid, 3, 2);
  auto* format = new QHBoxLayout;
  w.FormatLabel = new QLabel(QStringLiteral("Format"), w.Group);
  w.StyleBox = new QToolButton(w.Group);
  w.DigitBox = new QToolButton(w.Group);
  w.StylePopUp = new QMenu(w.StyleBox);
  w.DigitPopUp = new QMenu(w.DigitBox);
  for (const char* item : kContourSetupDlgStyleItems)
    w.StylePopUp->addAction(QString::fromLatin1(item))->setCheckable(true);
  // The position in the menu equals the digit, 0 to 9, which ConnectAxis relies on when it passes
  // the index as the number of digits.
  for (int d = 0; d <= 9; ++d)
    w.DigitPopUp->addAction(QString::number(d))->setCheckable(true);
  for (QToolButton* b : {w.StyleBox, w.DigitBox}) {
    // A click opens the menu at once; the button has no action of its own.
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
  grid->addLayout(format, 4, 0, 1, 3);
  return w.Group;
}

QWidget* TContourSetupDlg::BuildKinds() {
  PlotKindGroup = new QGroupBox(this);
  auto* l = new QVBoxLayout(PlotKindGroup);
  // The loop takes the members' addresses so that it can set them. Radio buttons with the same
  // parent exclude each other, so one group box makes the five kinds a single choice.
  for (QRadioButton** b : {&LinesB, &BandsB, &GradientRB, &Plot3DRB, &Plot3DPtsRB}) {
    *b = new QRadioButton(PlotKindGroup);
    l->addWidget(*b);
  }
  LegendBox = new QCheckBox(PlotKindGroup);
  l->addWidget(LegendBox);
  return PlotKindGroup;
}

// The sliders get their ranges and the smoothing label its text from Sync.
QWidget* TContourSetupDlg::BuildGridding() {
  ResolutionBox = new QGroupBox(this);
  auto* g = new QGridLayout(ResolutionBox);
  MethodBox = new QComboBox(ResolutionBox);
  ResolutionInd = Track(ResolutionBox);
  SmoothingL = new QLabel(ResolutionBox);
  SmoothingBar = Track(ResolutionBox);
  g->addWidget(MethodBox, 0, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Resolution"), ResolutionBox), 1, 0);
  g->addWidget(ResolutionInd, 1, 1);
  g->addWidget(SmoothingL, 2, 0);
  g->addWidget(SmoothingBar, 2, 1);
  return ResolutionBox;
}

QWidget* TContourSetupDlg::BuildPoints() {
  PointsBox = new QGroupBox(this);
  auto* g = new QGridLayout(PointsBox);
  ColorBox = new StyleComboBox(PointsBox, StyleListKind::Color);
  // The preview reads colour and size from model_ itself, not from the neighbouring widgets.
  SymbolBox = new SymbolPreviewBox(PointsBox, model_);
  SizeTrack = Track(PointsBox);
  LineBox = new StyleComboBox(PointsBox, StyleListKind::Line);
  g->addWidget(new QLabel(QStringLiteral("Color"), PointsBox), 0, 0);
  g->addWidget(ColorBox, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Symbol"), PointsBox), 1, 0);
  g->addWidget(SymbolBox, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Size"), PointsBox), 2, 0);
  g->addWidget(SizeTrack, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Line"), PointsBox), 3, 0);
  g->addWidget(LineBox, 3, 1);
  return PointsBox;
}

// The one path for changes that may affect other widgets. It does nothing during Sync; otherwise
// it runs `change` and shows the resulting model.
void TContourSetupDlg::Apply(const std::function<void()>& change) {
  if (syncing_) return;
  change();
  // Forgets the noted press after use, so that a Ctrl-click does not also count for a later change
  // made with the keyboard.
  press_modifiers_ = {};
  Sync();
}

// Connects one axis. The menu handlers keep a reference to `w`, so it must live as long as the
// dialog, as its members X, Y and Z do.
void TContourSetupDlg::ConnectAxis(std::int32_t axis, AxisWidgets& w) {
  // This also fires when FillList sets the row; Apply drops that call because syncing_ is set.
  connect(w.List, &QListWidget::currentRowChanged, this, [this, axis](int row) {
    Apply([this, axis, row] { model_.ChooseItem(axis, row, Ctrl()); });
  });
  // `which` is 0 for the minimum, 1 for the maximum and 2 for the interval. The Z fields are
  // separate members of the model, hence the split on axis 3.
  const auto edit = [this, axis](QLineEdit* e, std::int32_t which) {
    connect(e, &QLineEdit::textEdited, this, [this, axis, which](const QString& t) {
      if (syncing_) return;
      SetupEdit& field = axis == 3 ? (which == 0 ? model_.MinZV : which == 1 ? model_.MaxZV
                                                                             : model_.IntervalVZ)
                                   : (which == 0 ? model_.Axis(axis).MinV
                                      : which == 1 ? model_.Axis(axis).MaxV
                                                   : model_.Axis(axis).Interval);
      // The text is stored before EditChange, which is told only the axis and the field. No Sync
      // follows, so whatever else EditChange alters appears with the next one.
      field.Text = FromQString(t);
      model_.EditChange(axis, which);
    });
  };
  edit(w.MinV, 0);
  edit(w.MaxV, 1);
  edit(w.IntervalV, 2);
  if (axis == 3) return;
  connect(w.Linear, &QRadioButton::clicked, this,
          [this, axis] { Apply([this, axis] { model_.LinearClick(axis); }); });
  connect(w.Log, &QRadioButton::clicked, this,
          [this, axis] { Apply([this, axis] { model_.LogClick(axis); }); });
  connect(w.Grid, &QCheckBox::toggled, this, [this, axis](bool on) {
    if (!syncing_) model_.Axis(axis).Grid.Checked = on;
  });
  // Sync does not touch the menu ticks, and a checkable item flips its own tick when chosen, so
  // they are set anew from the model each time the menu opens.
  connect(w.StylePopUp, &QMenu::aboutToShow, this, [this, axis, &w] {
    const QList<QAction*> items = w.StylePopUp->actions();
    const std::string_view checked = model_.StylePopupChecked(axis);
    for (int i = 0; i < items.size(); ++i)
      items[i]->setChecked(kContourStyleLetters[static_cast<std::size_t>(i)] == checked);
  });
  connect(w.DigitPopUp, &QMenu::aboutToShow, this, [this, axis, &w] {
    // A value outside 0..9 matches no row and leaves all ten unticked.
    const int checked = model_.DigitPopupChecked(axis);
    const QList<QAction*> items = w.DigitPopUp->actions();
    for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == checked);
  });
  const QList<QAction*> styles = w.StylePopUp->actions();
  for (int i = 0; i < styles.size(); ++i)
    connect(styles[i], &QAction::triggered, this, [this, axis, i] {
      // `i` is captured by value; it selects the letter that belongs to the clicked row.
      Apply([this, axis, i] {
        model_.StyleItemClick(axis, kContourStyleLetters[static_cast<std::size_t>(i)]);
      });
    });
  const QList<QAction*> digits = w.DigitPopUp->actions();
  for (int d = 0; d < digits.size(); ++d)
    connect(digits[d], &QAction::triggered, this,
            [this, axis, d] { Apply([this, axis, d] { model_.DigitItemClick(axis, d); }); });
}

// Connects the widgets outside the axis groups. Choices that can change other controls use Apply;
// values their widget already shows are just copied to the model.
void TContourSetupDlg::ConnectControls() {
  TContourSetup& m = model_;
  // activated comes from the user's choice alone, not from a box filled by code, and also when the
  // same entry is picked again.
  connect(WhichTableBox, &QComboBox::activated, this, [this](int index) {
    Apply([this, index] {
      // The index must be in the model before the change handler runs, as the handler is not given
      // it.
      model_.WhichTableBox.ItemIndex = index;
      model_.WhichTableBoxChange(Ctrl());
    });
  });
  connect(TableIDBox, &QComboBox::activated, this, [this](int index) {
    Apply([this, index] {
      model_.TableIDBox.ItemIndex = index;
      model_.TableIDBoxChange(Ctrl());
    });
  });
  connect(ColumnsRB, &QRadioButton::toggled, this, [this](bool on) {
    // Switching between two exclusive buttons emits toggled twice, once for each; only the one
    // going on counts, otherwise one click would be handled two times.
    if (!on) return;
    Apply([this] {
      // Both flags are set, since the model's two checks do not exclude each other as the buttons
      // do.
      model_.ColumnsRB.Checked = true;
      model_.TableRB.Checked = false;
      model_.ColumnsRBClick(Ctrl());
    });
  });
  connect(TableRB, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    Apply([this] {
      model_.TableRB.Checked = true;
      model_.ColumnsRB.Checked = false;
      model_.TableRBClick(Ctrl());
    });
  });
  connect(SpinFirst, &QSpinBox::valueChanged, this, [&m, this](int v) {
    if (!syncing_) m.SpinFirst.Value = v;
  });
  connect(SpinLast, &QSpinBox::valueChanged, this, [&m, this](int v) {
    if (!syncing_) m.SpinLast.Value = v;
  });
  // Pairs each field with its model text. The pointers stay valid because the model is a member of
  // the dialog.
  const std::pair<QLineEdit*, SetupEdit*> block[] = {
      {FirstRow2D, &m.FirstRow2D}, {LastRow2D, &m.LastRow2D},
      {FirstCol2D, &m.FirstCol2D}, {LastCol2D, &m.LastCol2D}};
  // Plain copies: older compilers cannot capture structured bindings.
  for (const auto& entry : block) {
    SetupEdit* field = entry.second;
    connect(entry.first, &QLineEdit::textEdited, this,
            [this, field](const QString& t) {
              // Each keystroke runs a full Sync, so the red marks from Block2DBad follow the
              // typing.
              Apply([this, field, t] {
                field->Text = FromQString(t);
                model_.Block2DChange();
              });
            });
  }
  const std::pair<QRadioButton*, ContourKind> kinds[] = {
      {LinesB, ContourKind::Lines}, {BandsB, ContourKind::Bands},
      {GradientRB, ContourKind::Gradient}, {Plot3DRB, ContourKind::Surface},
      {Plot3DPtsRB, ContourKind::Points}};
  for (const auto& entry : kinds) {
    const ContourKind kind = entry.second;
    connect(entry.first, &QRadioButton::toggled, this, [this, kind](bool on) {
      // The button going off is ignored; the one going on names the new kind.
      if (on) Apply([this, kind] { model_.PlotKindClick(kind); });
    });
  }
  connect(LegendBox, &QCheckBox::toggled, this, [&m, this](bool on) {
    if (!syncing_) m.LegendBox.Checked = on;
  });
  connect(MethodBox, &QComboBox::activated, this, [this](int index) {
    Apply([this, index] {
      model_.MethodBox.ItemIndex = index;
      model_.MethodBoxChange();
    });
  });
  // Sync's setRange can move the slider and emit this signal, so the test keeps a clamped value
  // out of the model.
  connect(ResolutionInd, &QSlider::valueChanged, this, [&m, this](int v) {
    if (!syncing_) m.ResolutionInd.Value = v;
  });
  connect(SmoothingBar, &QSlider::valueChanged, this, [&m, this](int v) {
    if (!syncing_) m.SmoothingBar.Value = v;
  });
  connect(ColorBox, &QComboBox::activated, this, [this](int index) {
    // Goes through Apply because the symbol preview depends on the colour; Sync repaints it.
    Apply([this, index] { model_.ColorBox.ItemIndex = index; });
  });
  connect(SymbolBox, &QComboBox::activated, this, [this](int index) {
    Apply([this, index] { model_.SymbolBox.ItemIndex = index; });
  });
  connect(LineBox, &QComboBox::activated, this, [this](int index) {
    Apply([this, index] { model_.LineBox.ItemIndex = index; });
  });
  connect(SizeTrack, &QSlider::valueChanged, this, [this](int v) {
    // The size also shows in the symbol preview, so the Sync is needed although the slider is
    // already in place.
    Apply([this, v] { model_.SizeTrack.Value = v; });
  });
  // textEdited reports typing only, not setText.
  connect(TitleEdit, &QLineEdit::textEdited, this, [&m, this](const QString& t) {
    if (!syncing_) m.TitleEdit.Text = FromQString(t);
  });
  connect(DescriptionEdit, &QLineEdit::textEdited, this, [&m, this](const QString& t) {
    if (!syncing_) m.DescriptionEdit.Text = FromQString(t);
  });
  connect(doPrintCB, &QCheckBox::toggled, this, [&m, this](bool on) {
    if (!syncing_) m.doPrintCB.Checked = on;
  });
  // While the OK action runs, this click is delivered by processEvents in ProgressView, which
  // reads model_.Abort right after.
  connect(AbortBtn, &QPushButton::clicked, this,
          [this] { Apply([this] { model_.AbortBtnClick(); }); });
}

// Writes one axis of the model to its widgets. Axis 3 reads its own model members and returns
// before the controls that BuildAxis did not make for it.
void TContourSetupDlg::SyncAxis(std::int32_t axis, AxisWidgets& w) {
  if (axis == 3) {
    w.Group->setTitle(ToQString(model_.ZVariableGroup.Caption));
    FillList(w.List, model_.ZColumnList, model_.ZListShowsColour);
    ShowEdit(w.MinV, model_.MinZV);
    ShowEdit(w.MaxV, model_.MaxZV);
    ShowEdit(w.IntervalV, model_.IntervalVZ);
    ShowControl(w.IntervalLabel, model_.IntervalLZ);
    return;
  }
  const SetupAxisControls& c = model_.Axis(axis);
  w.Group->setTitle(ToQString(c.GroupCaption));
  FillList(w.List, model_.List(axis), false);
  ShowEdit(w.MinV, c.MinV);
  ShowEdit(w.MaxV, c.MaxV);
  ShowEdit(w.IntervalV, c.Interval);
  ShowControl(w.IntervalLabel, c.IntervalLabel);
  ShowControl(w.FormatLabel, c.FormatLabel);
  // Qt ignores switching off the checked button of an exclusive pair. Going from linear to log,
  // this line has no effect and the next one, by checking Log, unchecks Linear.
  w.Linear->setChecked(!c.Log);
  w.Log->setChecked(c.Log);
  for (QRadioButton* b : {w.Linear, w.Log}) {
    b->setVisible(c.LogLinearVisible);
    b->setEnabled(c.LogLinearEnabled);
  }
  ShowCheck(w.Grid, c.Grid);
  w.StyleBox->setText(ToQString(c.StyleBox));
  w.DigitBox->setText(ToQString(c.DigitBox));
  w.StyleBox->setVisible(c.StyleBoxVisible);
  w.DigitBox->setVisible(c.DigitBoxVisible);
  w.DigitBox->setEnabled(c.DigitBoxEnabled);
}

// Writes the complete model to the widgets, whatever has changed. Handlers must test syncing_ or
// go through Apply, or the signals caused here would write half-updated widget values back.
void TContourSetupDlg::Sync() {
  syncing_ = true;
  const TContourSetup& m = model_;
  setWindowTitle(ToQString(m.Caption));
  SetHelpContext(m.HelpContext);
  ShowSetupCombo(WhichTableBox, m.WhichTableBox);
  ShowSetupCombo(TableIDBox, m.TableIDBox);
  ShowControl(GroupTypeBox, m.GroupTypeBox);
  GroupTypeBox->setTitle(ToQString(m.GroupTypeBox.Caption));
  ShowCheck(ColumnsRB, m.ColumnsRB);
  ShowCheck(TableRB, m.TableRB);
  ShowControl(GroupRowBox, m.GroupRowBox);
  GroupRowBox->setTitle(ToQString(m.GroupRowBox.Caption));
  for (auto [box, s] : {std::pair{SpinFirst, &m.SpinFirst}, std::pair{SpinLast, &m.SpinLast}}) {
    // setRange can emit valueChanged before Value is read. With 10 in the box and a model range of
    // 1..8 with value 3, it would report 8; without syncing_ that 8 would replace the 3.
    box->setRange(s->Min, s->Max);
    box->setValue(s->Value);
  }
  for (auto [box, c] : {std::pair{RowBox2D, &m.RowBox2D}, std::pair{ColBox2D, &m.ColBox2D}}) {
    ShowControl(box, *c);
    box->setTitle(ToQString(c->Caption));
  }
  // The four flags of Block2DBad go in the order first row, last row, first column, last column.
  ShowEdit(FirstRow2D, m.FirstRow2D, m.Block2DBad[0]);
  ShowEdit(LastRow2D, m.LastRow2D, m.Block2DBad[1]);
  ShowEdit(FirstCol2D, m.FirstCol2D, m.Block2DBad[2]);
  ShowEdit(LastCol2D, m.LastCol2D, m.Block2DBad[3]);
  SyncAxis(1, X);
  SyncAxis(2, Y);
  SyncAxis(3, Z);
  ShowControl(PlotKindGroup, m.PlotKindGroup);
  ShowCheck(LinesB, m.LinesB);
  ShowCheck(BandsB, m.BandsB);
  ShowCheck(GradientRB, m.GradientRB);
  ShowCheck(Plot3DRB, m.Plot3DRB);
  ShowCheck(Plot3DPtsRB, m.Plot3DPtsRB);
  ShowCheck(LegendBox, m.LegendBox);
  ShowControl(ResolutionBox, m.ResolutionBox);
  ShowSetupCombo(MethodBox, m.MethodBox);
  ShowTrack(ResolutionInd, m.ResolutionInd);
  ShowControl(SmoothingL, m.SmoothingL);
  SmoothingL->setText(ToQString(m.SmoothingL.Caption));
  ShowTrack(SmoothingBar, m.SmoothingBar);
  ShowControl(PointsBox, m.PointsBox);
  ShowSetupCombo(ColorBox, m.ColorBox);
  ShowSetupCombo(SymbolBox, m.SymbolBox);
  ShowSetupCombo(LineBox, m.LineBox);
  ShowTrack(SizeTrack, m.SizeTrack);
  // A new colour or size leaves the box's own index as it was, so nothing else would make it
  // repaint.
  SymbolBox->update();
  ShowEdit(TitleEdit, m.TitleEdit);
  ShowEdit(DescriptionEdit, m.DescriptionEdit);
  ShowCheck(doPrintCB, m.doPrintCB);
  ShowControl(ProgressPanel, m.ProgressPanel);
  ProgressBar1->setValue(m.ProgressPosition);
  OKBtn->setEnabled(m.OKBtnEnabled && OkAction != nullptr);
  syncing_ = false;
}

// Returns the callback that a long calculation calls with its percentage. It captures the dialog,
// so it must not be kept after the dialog is gone.
GridProgress TContourSetupDlg::ProgressView() {
  return [this](std::int32_t percent) {
    // Shows the panel directly, without the model; the next Sync sets its visibility from
    // ProgressPanel again.
    ProgressPanel->setVisible(true);
    ProgressBar1->setValue(percent);
    // The calculation holds up the normal event loop, so this is what repaints the bar and lets a
    // click on Abort through before the flag is returned.
    QCoreApplication::processEvents();
    return model_.Abort;
  };
}

// Finds the widget for the field the model refused and puts the cursor in it. Each ContourField
// other than None needs a case here, as `field` is used after the switch without a test for null.
void TContourSetupDlg::FocusRejected() {
  QWidget* field = nullptr;
  switch (model_.RejectedField) {
    case ContourField::None: return;
    case ContourField::SpinFirst: field = SpinFirst; break;
    case ContourField::SpinLast: field = SpinLast; break;
    case ContourField::FirstRow2D: field = FirstRow2D; break;
    case ContourField::LastRow2D: field = LastRow2D; break;
    case ContourField::FirstCol2D: field = FirstCol2D; break;
    case ContourField::LastCol2D: field = LastCol2D; break;
    case ContourField::MinXV: field = X.MinV; break;
    case ContourField::MaxXV: field = X.MaxV; break;
    case ContourField::MinYV: field = Y.MinV; break;
    case ContourField::MaxYV: field = Y.MaxV; break;
    case ContourField::MinZV: field = Z.MinV; break;
    case ContourField::MaxZV: field = Z.MaxV; break;
    case ContourField::IntervalVZ: field = Z.IntervalV; break;
  }
  field->setFocus();
  // The rejected entry is selected, so typing replaces it. The field is either a line edit or a
  // spin box, and the cast that does not fit gives null.
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  if (auto* spin = qobject_cast<QSpinBox*>(field)) spin->selectAll();
}

// Runs the OK action on the model, shows the result, and closes only if the action returned true.
void TContourSetupDlg::OKBtnClick() {
  if (!OkAction || !model_.OKBtnEnabled) return;
  // The hourglass covers the reading and gridding.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool closes = OkAction(model_);
  QApplication::restoreOverrideCursor();
  // Comes before FocusRejected, because a text rewritten by Sync afterwards would lose its
  // selection.
  Sync();
  if (closes) {
    accept();
    return;
  }
  FocusRejected();
}

// Runs the dialog in update mode for `line`: its record is copied into the model before
// activation, edited there and copied back at the end. Returns true on OK.
bool RunContourUpdate(QWidget* parent, PlotFormRec& plots, PlotInfoRec& line,
                      bool legend) {
  TContourSetupDlg dialog(parent, ContourSetupMode::Update, plots,
                          [&line, legend](TContourSetup& m) {
                            m.aPlotInfo = line;
                            m.LegendBox.Checked = legend;
                          });
  dialog.OkAction = [&dialog](TContourSetup& m) {
    // Lives on the stack of this call, which lasts until the model has finished its OK work.
    const QtScreenFontMetrics screen;
    const ContourOkContext ctx{screen, dialog.ProgressView()};
    return m.OKBtnClick(ctx);
  };
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The copy is made for Cancel as well, so `line` takes what aPlotInfo holds at that moment,
  // whatever the result.
  line = dialog.Model().aPlotInfo;
  return ok;
}

}  // namespace kyv

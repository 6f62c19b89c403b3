// TLinearRegressionDlg.cpp - the Linear Regression dialog and its
// statistics dialog.
#include "tables/ui/TLinearRegressionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace {

// Fits a linear regression to table columns chosen in two lists, shows the equation as a clickable
// picture and offers its statistics in a second dialog. The LinearRegression object fit_ holds the
// state: list, order and cross-term choices go into it, MakeEqn rebuilds the equation, and Refresh
// then sets buttons and picture from it. The picture widget works on the same object, so a click
// on a term changes fit_ and comes back to Refresh through the Clicked callback. While filling_ is
// set, the list handlers return at once, so code that fills the lists must set it first.
constexpr int kStatsScrollRows = 8;
constexpr char kPictureFont[] = "Arial";

// Used both for measuring and for painting; a different font in either place would make the pieces
// overlap or drift apart.
QFont PictureFont(int point_size) {
  QFont font(QString::fromLatin1(kPictureFont));
  font.setPointSize(point_size);
  return font;
}

// Gives the model's layout code real Qt text widths without the model having to know about fonts.
class QtEquationMetrics : public EquationMetrics {
 public:
  int TextWidth(std::string_view text, int point_size) const override {
    return QFontMetrics(PictureFont(point_size))
        .horizontalAdvance(ToQString(text));
  }
};

}  // namespace

// ------------------------------------------------------------ the picture

RegressionImage::RegressionImage(QWidget* parent, LinearRegression& fit)
    : QWidget(parent), fit_(fit) {
  setObjectName(QStringLiteral("Image"));
  // With this flag Qt fills the widget from its palette's Window colour before painting, hence the
  // white set below.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

// Lays the equation out for the given width and sizes the widget to it. The height is at least
// that of the parent, which is the scroll box's viewport: in a viewport 90 high, a picture of 60
// gives a widget of 90, and one of 150 gives 150 and scrolls.
void RegressionImage::Relayout(int width, bool show) {
  pieces_ = fit_.DrawEqn(QtEquationMetrics(), width);
  // The layout still runs when nothing is to be shown; only the pieces to paint are dropped.
  if (!show) pieces_.clear();
  const QWidget* box = parentWidget();
  setFixedSize(width, std::max(fit_.PictureHeight(),
                               box == nullptr ? 0 : box->height()));
  update();
}

void RegressionImage::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Coefficient names are blue until a fit puts values in their place.
  painter.setPen(fit_.didFit ? Qt::black : Qt::blue);
  for (const EquationPiece& piece : pieces_) {
    const QFont font = PictureFont(piece.Size);
    painter.setFont(font);
    // drawText expects the baseline while piece.Y is the top of the text, so the ascent is added:
    // a Y of 20 with an ascent of 11 draws at 31.
    painter.drawText(piece.X, piece.Y + QFontMetrics(font).ascent(),
                     ToQString(piece.Text));
  }
  // Exclusion crosses and the selection frame belong to choosing terms, so a fitted equation is
  // drawn without them.
  if (fit_.didFit) return;
  auto box = [](const TRect& r, int grow) {
    return QRect(QPoint(r.Left - grow, r.Top - grow),
                 QPoint(r.Right + grow, r.Bottom + grow));
  };
  painter.setBrush(Qt::NoBrush);
  // The bound is inclusive: an NCoef of 2 visits terms 0, 1 and 2, so Exclude and TermRect need
  // NCoef + 1 entries.
  for (std::int32_t t = 0; t <= fit_.NCoef; ++t) {
    if (!fit_.Exclude[static_cast<std::size_t>(t)]) continue;
    // Grown by one pixel so that the red box lies just outside the black selection frame, and both
    // remain visible on a term that is excluded and selected.
    const QRect r = box(fit_.TermRect[static_cast<std::size_t>(t)], 1);
    painter.setPen(Qt::red);
    painter.drawRect(r);
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomLeft());
  }
  // A negative SelectedTerm means no selection and must not be used as an index.
  if (fit_.SelectedTerm >= 0) {
    painter.setPen(Qt::black);
    painter.drawRect(
        box(fit_.TermRect[static_cast<std::size_t>(fit_.SelectedTerm)], 0));
  }
}

// The position is relative to the whole picture, not to its visible part, so it fits TermRect
// however far the box is scrolled. The model picks the term; the callback lets the dialog update
// its buttons.
void RegressionImage::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  fit_.ImageMouseDown(at.x(), at.y());
  update();
  if (Clicked) Clicked();
}

// ------------------------------------------------------------- the dialog

TLinearRegressionDlg::TLinearRegressionDlg(QWidget* parent,
                                           std::int32_t active_kind)
    : TDlgForm(parent, kRegressionHelpContext) {
  setObjectName(QStringLiteral("LinearRegressionDlg"));
  setWindowTitle(QStringLiteral("Linear Regression"));
  BuildLayout();
  // Filling the lists and selecting row 0 raise selection signals. They are held back here, and
  // one Refresh at the end shows the state that the model's FormActivate set up.
  filling_ = true;
  has_tables_ = fit_.FormActivate(active_kind);
  FillTables();
  FillLists();
  if (DependentListBox->count() > 0) DependentListBox->setCurrentRow(0);
  filling_ = false;
  Refresh();
}

void TLinearRegressionDlg::BuildLayout() {
  auto* top = new QHBoxLayout(this);  // owned by the dialog
  auto* lists = new QVBoxLayout;
  lists->addWidget(new QLabel(QStringLiteral("Dependent variable"), this));
  DependentListBox = new QListWidget(this);
  DependentListBox->setObjectName(QStringLiteral("DependentListBox"));
  lists->addWidget(DependentListBox);
  lists->addWidget(new QLabel(QStringLiteral("Independent variable(s)"), this));
  IndependentListBox = new QListWidget(this);
  IndependentListBox->setObjectName(QStringLiteral("IndependentListBox"));
  // Each click toggles one row, so several independent variables can be chosen without a modifier
  // key.
  IndependentListBox->setSelectionMode(QAbstractItemView::MultiSelection);
  lists->addWidget(IndependentListBox);
  top->addLayout(lists, 1);

  auto* right = new QVBoxLayout;
  auto* table = new QGroupBox(QStringLiteral("Table"), this);
  auto* tl = new QGridLayout(table);
  WhichTableBox = new QComboBox(table);
  WhichTableBox->setObjectName(QStringLiteral("WhichTableBox"));
  TableIDBox = new QComboBox(table);
  TableIDBox->setObjectName(QStringLiteral("TableIDBox"));
  tl->addWidget(WhichTableBox, 0, 0, 1, 2);
  tl->addWidget(TableIDBox, 1, 0, 1, 2);
  SpinFirst = new QSpinBox(table);
  SpinFirst->setObjectName(QStringLiteral("SpinFirst"));
  SpinLast = new QSpinBox(table);
  SpinLast->setObjectName(QStringLiteral("SpinLast"));
  // The range is wider than a table and admits negative numbers; the model checks the rows when a
  // fit is asked for and OKBtnClick points to the wrong box.
  for (QSpinBox* s : {SpinFirst, SpinLast}) s->setRange(-kSpinRowLimit, kSpinRowLimit);
  tl->addWidget(new QLabel(QStringLiteral("First Row"), table), 2, 0);
  tl->addWidget(SpinFirst, 2, 1);
  tl->addWidget(new QLabel(QStringLiteral("Last Row"), table), 3, 0);
  tl->addWidget(SpinLast, 3, 1);
  right->addWidget(table);

  auto* form = new QGroupBox(QStringLiteral("Equation form"), this);
  auto* fl = new QGridLayout(form);
  PaintDIG = new QLabel(form);
  PaintDIG->setObjectName(QStringLiteral("PaintDIG"));
  PaintDIG->setStyleSheet(
      QStringLiteral("background: white; border: 1px solid black;"));
  PaintDIG->setFixedWidth(24);
  SpinUp = new QToolButton(form);
  SpinUp->setObjectName(QStringLiteral("SpinUp"));
  SpinUp->setArrowType(Qt::UpArrow);
  SpinDown = new QToolButton(form);
  SpinDown->setObjectName(QStringLiteral("SpinDown"));
  SpinDown->setArrowType(Qt::DownArrow);
  fl->addWidget(PaintDIG, 0, 0);
  fl->addWidget(new QLabel(QStringLiteral("Polynomial order"), form), 0, 1);
  fl->addWidget(SpinUp, 0, 2);
  fl->addWidget(SpinDown, 0, 3);
  CrossTermsBox = new QCheckBox(QStringLiteral("Include cross-terms"), form);
  CrossTermsBox->setObjectName(QStringLiteral("CrossTermsBox"));
  fl->addWidget(CrossTermsBox, 1, 0, 1, 4);
  right->addWidget(form);

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  // The equation is laid out to the viewport's width, so there is nothing to scroll sideways.
  ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox->setMinimumHeight(90);
  Image = new RegressionImage(ScrollBox, fit_);
  ScrollBox->setWidget(Image);
  // Installed after Image exists, because a resize event leads to Redraw, which uses it.
  ScrollBox->viewport()->installEventFilter(this);
  right->addWidget(ScrollBox, 1);

  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("Fit"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("Cancel"));
  StatsBtn = new QPushButton(QStringLiteral("Stats"), this);
  StatsBtn->setObjectName(QStringLiteral("StatsBtn"));
  ExcludeBtn = new QPushButton(QStringLiteral("Exclude"), this);
  ExcludeBtn->setObjectName(QStringLiteral("ExcludeBtn"));
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  for (QPushButton* b : {OKBtn, CancelBtn, StatsBtn, ExcludeBtn, help}) {
    // Push buttons in a QDialog are auto-default, so without this Enter in a spin box could press
    // one and start a fit.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  right->addLayout(buttons);
  top->addLayout(right, 2);
  resize(640, 420);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(StatsBtn, &QPushButton::clicked, this, [this] { StatsBtnClick(); });
  connect(ExcludeBtn, &QPushButton::clicked, this,
          [this] { ExcludeBtnClick(); });
  connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
  connect(SpinUp, &QToolButton::clicked, this, [this] { SpinOrder(1); });
  connect(SpinDown, &QToolButton::clicked, this, [this] { SpinOrder(-1); });
  // Listens to clicked rather than toggled, as Refresh calls setChecked on this box and would
  // otherwise call itself through the handler.
  connect(CrossTermsBox, &QCheckBox::clicked, this, [this](bool on) {
    fit_.doCrossTerms = on;
    fit_.MakeEqn(false);
    Refresh();
  });
  connect(DependentListBox, &QListWidget::itemSelectionChanged, this,
          [this] { DependentChosen(); });
  connect(IndependentListBox, &QListWidget::itemSelectionChanged, this,
          [this] { IndependentChosen(); });
  // The activated signal comes from the user's choice only, so setCurrentIndex in FillTables does
  // not lead back here. The model is given the kind stored with the item, which can differ from
  // the item's index.
  connect(WhichTableBox, &QComboBox::activated, this, [this](int index) {
    fit_.WhichTableBoxChange(WhichTableBox->itemData(index).toInt());
    filling_ = true;
    FillTables();
    FillLists();
    filling_ = false;
    Refresh();
  });
  connect(TableIDBox, &QComboBox::activated, this, [this](int index) {
    fit_.TableIDBoxChange(index);
    filling_ = true;
    FillLists();
    filling_ = false;
    Refresh();
  });
  // A click in the picture may change the selected term, on which the Exclude button's caption and
  // state depend.
  Image->Clicked = [this] { Refresh(); };
}

// Relies on TableCaptions and TableKinds running in parallel: the caption at i carries the kind at
// i as item data, and the item whose kind equals fit_.TN becomes current.
void TLinearRegressionDlg::FillTables() {
  WhichTableBox->clear();
  const auto captions = fit_.TableCaptions();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    WhichTableBox->addItem(ToQString(captions[i]), fit_.TableKinds()[i]);
    if (fit_.TableKinds()[i] == fit_.TN)
      WhichTableBox->setCurrentIndex(static_cast<int>(i));
  }
  TableIDBox->clear();
  for (const std::string& tab : fit_.TabCaptions())
    TableIDBox->addItem(ToQString(tab));
  TableIDBox->setVisible(fit_.TabBoxVisible());
  if (fit_.TabBoxVisible())
    TableIDBox->setCurrentIndex(fit_.TableIDBoxIndex[static_cast<std::size_t>(fit_.TN)]);
}

// Both lists get the same names in the same order, so a row number means the same column in
// either; DependentChosen and IndependentChosen compare rows on that basis. Callers set filling_
// beforehand.
void TLinearRegressionDlg::FillLists() {
  DependentListBox->clear();
  IndependentListBox->clear();
  for (const std::string& name : fit_.Names()) {
    DependentListBox->addItem(ToQString(name));
    IndependentListBox->addItem(ToQString(name));
  }
  SpinFirst->setValue(fit_.FirstPt);
  SpinLast->setValue(fit_.LastPt);
}

// The list choices handed to the model, its equation made again.
void TLinearRegressionDlg::DependentChosen() {
  if (filling_) return;
  const int dep = DependentListBox->currentRow();
  const bool dep_chosen = !DependentListBox->selectedItems().isEmpty();
  // Deselecting the row would raise the other list's signal and run IndependentChosen too early;
  // it is called once below instead. Example: dependent row 2 with independents 1 and 2 ends as
  // dependent 2, independent 1.
  filling_ = true;
  // The dependent variable cannot also be independent.
  if (dep_chosen && dep >= 0 && IndependentListBox->item(dep) != nullptr)
    IndependentListBox->item(dep)->setSelected(false);
  filling_ = false;
  IndependentChosen();
}

void TLinearRegressionDlg::IndependentChosen() {
  if (filling_) return;
  std::vector<std::int32_t> indep;
  for (int i = 0; i < IndependentListBox->count(); ++i)
    if (IndependentListBox->item(i)->isSelected()) indep.push_back(i);
  // The current row survives clearSelection, so the selection is tested first; -1 stands for no
  // dependent variable.
  std::int32_t dep = DependentListBox->selectedItems().isEmpty()
                         ? -1
                         : DependentListBox->currentRow();
  // Here the independent choice wins, the reverse of DependentChosen, so the latest click counts.
  // With row 2 as dependent, selecting rows 1 and 2 as independent leaves no dependent variable.
  if (dep >= 0 &&
      std::find(indep.begin(), indep.end(), dep) != indep.end()) {
    filling_ = true;
    DependentListBox->clearSelection();
    filling_ = false;
    dep = -1;
  }
  fit_.SetVariables(dep, indep);
  fit_.MakeEqn(false);
  Refresh();
}

void TLinearRegressionDlg::SpinOrder(int delta) {
  // Stops at both ends: at order 0 the down arrow leaves 0, though the equation is still rebuilt.
  fit_.PolyOrder = std::clamp(fit_.PolyOrder + delta, 0, kMaxPolyOrder);
  fit_.MakeEqn(false);
  Refresh();
}

// Buttons, order box and cross-term box as the model's state says.
void TLinearRegressionDlg::Refresh() {
  PaintDIG->setText(QString::number(fit_.PolyOrder));
  const auto selected =
      static_cast<std::int32_t>(IndependentListBox->selectedItems().size());
  // Judged from the list's present selection and the order, so both must be up to date before
  // Refresh is called.
  const bool cross_ok =
      LinearRegression::CrossTermsAllowed(fit_.PolyOrder, selected);
  CrossTermsBox->setEnabled(cross_ok);
  CrossTermsBox->setChecked(fit_.doCrossTerms);
  // One button does two jobs, following didFit: it fits first and copies afterwards. Once fitted
  // it stays enabled whatever CanFit says.
  OKBtn->setText(fit_.didFit ? QStringLiteral("Copy") : QStringLiteral("Fit"));
  OKBtn->setEnabled(fit_.didFit || fit_.CanFit());
  CancelBtn->setText(fit_.didFit ? QStringLiteral("Done")
                                 : QStringLiteral("Cancel"));
  StatsBtn->setEnabled(fit_.didFit);
  ExcludeBtn->setText(ToQString(fit_.ExcludeCaption()));
  ExcludeBtn->setEnabled(fit_.ExcludeEnabled());
  Redraw();
}

// Uses the viewport's width, not the scroll box's, so that the frame and a vertical scroll bar are
// left out of the space for the equation.
void TLinearRegressionDlg::Redraw() {
  // Without a complete choice of columns there is no equation to show.
  Image->Relayout(ScrollBox->viewport()->width(),
                  fit_.didFit || fit_.CanFit());
}

bool TLinearRegressionDlg::eventFilter(QObject* watched, QEvent* event) {
  // The picture is as wide as the scroll box's viewport, known only once
  // the layout has placed it.
  if (watched == ScrollBox->viewport() && event->type() == QEvent::Resize)
    Redraw();
  // The event is passed on, so the scroll area still does its own resizing after the picture is
  // laid out anew.
  return TDlgForm::eventFilter(watched, event);
}

// Hands the row limits to the model, which fits or copies and reports an outcome. Only success
// ends in Refresh; after a failure the buttons keep their state.
void TLinearRegressionDlg::OKBtnClick() {
  const FitOutcome outcome =
      fit_.OKBtnClick(SpinFirst->value(), SpinLast->value());
  switch (outcome) {
    case FitOutcome::BadFirstRow:
    case FitOutcome::BadLastRow: {
      QSpinBox* box = outcome == FitOutcome::BadFirstRow ? SpinFirst : SpinLast;
      // A wrong row number is shown by focus and selection alone, ready to be typed over, with no
      // message from here.
      box->setFocus();
      box->selectAll();
      return;
    }
    case FitOutcome::TooManyTerms:
    case FitOutcome::Failed:
      // The outcome says only that it failed; the wording comes from the current error number.
      ShowMessageDlg(GetMessageText(ErrorNumber()), 0, true);
      return;
    case FitOutcome::Copied:
    case FitOutcome::Fitted:
      Refresh();
      return;
  }
}

void TLinearRegressionDlg::StatsBtnClick() {
  TLinRegressStatsDlg stats(this, fit_);
  stats.exec();
}

// Shares one button between two tasks: before a fit it passes the click to the model's exclusion
// of terms, afterwards it calls PlotHook, if one is set, and leaves the equation alone.
void TLinearRegressionDlg::ExcludeBtnClick() {
  if (fit_.didFit) {
    if (PlotHook) PlotHook(fit_);
    return;
  }
  fit_.ExcludeBtnClick();
  Refresh();
}

// ------------------------------------------------------- the statistics

TLinRegressStatsDlg::TLinRegressStatsDlg(QWidget* parent,
                                         const LinearRegression& fit)
    : TDlgForm(parent, kRegressionHelpContext), grid_(fit.StatsGrid()) {
  setObjectName(QStringLiteral("LinRegressStatsDlg"));
  setWindowTitle(QStringLiteral("Linear Regression Coefficients"));
  auto* top = new QHBoxLayout(this);  // owned by the dialog
  // Row 0 of grid_ holds the headings and column 0 the names, so the table is one row shorter. A
  // grid_ of 4 rows gives 3 table rows, and grid_[1][1] lands in cell (0, 0). The heading row must
  // exist and have three cells, as they are read below without a test.
  Grid = new QTableWidget(static_cast<int>(grid_.size()) - 1, 2, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setHorizontalHeaderLabels(
      {ToQString(grid_[0][1]), ToQString(grid_[0][2])});
  QStringList rows;
  for (std::size_t r = 1; r < grid_.size(); ++r) {
    rows << ToQString(grid_[r][0]);
    for (int c = 1; c <= 2; ++c)
      Grid->setItem(static_cast<int>(r) - 1, c - 1,
                    new QTableWidgetItem(ToQString(grid_[r][static_cast<std::size_t>(c)])));
  }
  Grid->setVerticalHeaderLabels(rows);
  Grid->horizontalHeader()->setDefaultSectionSize(108);
  Grid->verticalHeader()->setDefaultSectionSize(20);
  Grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The limit counts the heading row too, so the bar appears from 7 rows of values on.
  Grid->setVerticalScrollBarPolicy(static_cast<int>(grid_.size()) >= kStatsScrollRows
                                       ? Qt::ScrollBarAlwaysOn
                                       : Qt::ScrollBarAlwaysOff);
  Grid->setMinimumWidth(292);
  top->addWidget(Grid, 1);

  auto* bevel = new QGroupBox(this);
  auto* bl = new QVBoxLayout(bevel);
  NoPts = new QLabel(ToQString(fit.NoPtsText()), bevel);
  Rms = new QLabel(ToQString(fit.RmsText()), bevel);
  Bias = new QLabel(ToQString(fit.BiasText()), bevel);
  R2 = new QLabel(ToQString(fit.R2Text()), bevel);
  NoPts->setObjectName(QStringLiteral("NoPts"));
  Rms->setObjectName(QStringLiteral("rms"));
  Bias->setObjectName(QStringLiteral("bias"));
  R2->setObjectName(QStringLiteral("R2"));
  for (QLabel* l : {NoPts, Rms, Bias, R2}) bl->addWidget(l);
  Clipbox = new QCheckBox(QStringLiteral("Copy to Clipboard"), bevel);
  Clipbox->setObjectName(QStringLiteral("Clipbox"));
  bl->addWidget(Clipbox);
  bl->addStretch(1);
  OKBtn = new QPushButton(QStringLiteral("OK"), bevel);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  bl->addWidget(OKBtn, 0, Qt::AlignHCenter);
  bevel->setFixedWidth(160);
  top->addWidget(bevel);
  resize(478, 260);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TLinRegressStatsDlg::OKBtnClick() {
  const auto ranges = Grid->selectedRanges();
  // Without a tick, a selection or the services object nothing is copied, and OK simply closes the
  // dialog. The grid allows one contiguous block, so the first range is the whole selection.
  if (Clipbox->isChecked() && !ranges.isEmpty() && G().services != nullptr) {
    // The grid's own rows and columns start after the heading row and
    // the name column.
    const QTableWidgetSelectionRange& r = ranges.front();
    // The order is left, top, right, bottom. Table rows 0 to 2 of column 1 become the arguments 2,
    // 1, 2, 3.
    G().services->SetClipboardText(
        StatsGridBlock(grid_, r.leftColumn() + 1, r.topRow() + 1,
                       r.rightColumn() + 1, r.bottomRow() + 1));
  }
  accept();
}

}  // namespace kyv

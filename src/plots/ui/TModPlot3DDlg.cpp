// TModPlot3DDlg.cpp - the Modify 3D Points Plot dialog.
#include "plots/ui/TModPlot3DDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "core/style/Colours.h"
#include "platform/ui/QtText.h"
#include "plots/ui/ColourNumberBox.h"

namespace kyv {

// Lets the user edit a plot's title, edit the style of one of its lines at a time, and delete
// lines. The constructor builds the widgets, connects them and fills them from the model's control
// record, model_.c. Apply, Delete, a click in the list and the "Show every" steps then follow one
// path: TakeControls copies the widgets into model_.c, a model method works on it, and
// ShowControls or FillPlotListBox copies the result back. Taking must come first, because showing
// overwrites what the user has set. Repaint is optional, so it is tested before each call.
static constexpr int kModPlot3DHelpContext = 66;
static constexpr int kModPlot3DDlgSampleWidth = 60;   // [px]
static constexpr int kModPlot3DDlgSampleHeight = 18;  // [px]
static constexpr int kModPlot3DDlgSizeMin = 4;        // [px] symbol size
static constexpr int kModPlot3DDlgSizeMax = 18;
static constexpr int kThickPen = 3;  // "Thick" is drawn as line style 3

// A sample of a line: none, thin or thick.
static QIcon ModPlot3DDlgLineSample(int width) {
  QPixmap p(kModPlot3DDlgSampleWidth, kModPlot3DDlgSampleHeight);
  p.fill(Qt::white);
  if (width > 0) {
    QPainter painter(&p);
    painter.setPen(QPen(Qt::black, width));
    // With the 60 by 18 sample the line runs from x = 4 to x = 56 at y = 9, which leaves 4 px of
    // white at both ends. Width 0 skips the painter and gives the blank sample for "None".
    painter.drawLine(4, kModPlot3DDlgSampleHeight / 2,
                     kModPlot3DDlgSampleWidth - 4,
                     kModPlot3DDlgSampleHeight / 2);
  }
  return QIcon(p);
}

TModPlot3DDlg::TModPlot3DDlg(QWidget* parent, PlotFormRec& form)
    : TDlgForm(parent, kModPlot3DHelpContext), model_(form) {
  setObjectName(QStringLiteral("ModPlot3DDlg"));
  setWindowTitle(QStringLiteral("Modify 3D Points Plot"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  auto* title_row = new QHBoxLayout;
  TitleEdit = new QLineEdit(this);
  TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
  TitleEdit->setMaxLength(80);
  title_row->addWidget(new QLabel(QStringLiteral("Title:"), this));
  title_row->addWidget(TitleEdit);
  layout->addLayout(title_row);
  PlotListBox = new QListWidget(this);
  PlotListBox->setObjectName(QStringLiteral("PlotListBox"));
  PlotListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(PlotListBox);

  auto* groups = new QHBoxLayout;
  auto* line_group = new QGroupBox(QStringLiteral("Line"), this);
  auto* line_layout = new QVBoxLayout(line_group);
  LineBox = new QComboBox(line_group);
  LineBox->setObjectName(QStringLiteral("LineBox"));
  LineBox->setIconSize(
      QSize(kModPlot3DDlgSampleWidth, kModPlot3DDlgSampleHeight));
  // The item order is the meaning of LineIndex, which ShowControls and TakeControls pass
  // unchanged: 0 none, 1 solid, 2 thick. The thick sample is drawn 3 px wide, yet its index is 2.
  LineBox->addItem(ModPlot3DDlgLineSample(0), QStringLiteral("None"));
  LineBox->addItem(ModPlot3DDlgLineSample(1), QStringLiteral("Solid"));
  LineBox->addItem(ModPlot3DDlgLineSample(kThickPen), QStringLiteral("Thick"));
  line_layout->addWidget(LineBox);
  groups->addWidget(line_group);

  auto* symbol_group = new QGroupBox(QStringLiteral("Symbol"), this);
  auto* symbol_layout = new QGridLayout(symbol_group);
  SymbolBox = new QComboBox(symbol_group);
  SymbolBox->setObjectName(QStringLiteral("SymbolBox"));
  SymbolBox->setIconSize(
      QSize(kModPlot3DDlgSizeMax + 2, kModPlot3DDlgSizeMax + 2));
  SymbolBox->addItem(QStringLiteral("None"));
  // This item has no text, only the icon that DrawSymbolItems sets at index 1, so the two items
  // must keep their order.
  SymbolBox->addItem(QString());
  symbol_layout->addWidget(SymbolBox, 0, 0, 1, 4);
  SizeTrack = new QSlider(Qt::Horizontal, symbol_group);
  SizeTrack->setObjectName(QStringLiteral("SizeTrack"));
  SizeTrack->setRange(kModPlot3DDlgSizeMin, kModPlot3DDlgSizeMax);
  symbol_layout->addWidget(SizeTrack, 1, 0, 1, 4);
  ShowSymbolEdit = new QLineEdit(symbol_group);
  ShowSymbolEdit->setObjectName(QStringLiteral("ShowSymbolEdit"));
  ShowSymbolEdit->setMaxLength(3);
  // The pattern also accepts an empty text. QLineEdit sends editingFinished only for acceptable
  // input, so a cleared field still reaches ShowSymbolEditExit, with an empty string.
  ShowSymbolEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,3}")), ShowSymbolEdit));
  SpinShowUp = new QToolButton(symbol_group);
  SpinShowUp->setObjectName(QStringLiteral("SpinShowUp"));
  SpinShowUp->setArrowType(Qt::UpArrow);
  SpinShowDown = new QToolButton(symbol_group);
  SpinShowDown->setObjectName(QStringLiteral("SpinShowDown"));
  SpinShowDown->setArrowType(Qt::DownArrow);
  symbol_layout->addWidget(new QLabel(QStringLiteral("Show every"), symbol_group),
                           2, 0);
  symbol_layout->addWidget(ShowSymbolEdit, 2, 1);
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  spin->addWidget(SpinShowUp);
  spin->addWidget(SpinShowDown);
  symbol_layout->addLayout(spin, 2, 2);
  symbol_layout->addWidget(new QLabel(QStringLiteral("pts"), symbol_group), 2, 3);
  groups->addWidget(symbol_group);

  auto* colour_group = new QGroupBox(QStringLiteral("Color"), this);
  auto* colour_layout = new QVBoxLayout(colour_group);
  ColorBox = ColourNumberBox(colour_group, "ColorBox", /*white_frame=*/true);
  colour_layout->addWidget(ColorBox);
  groups->addWidget(colour_group);
  layout->addLayout(groups);

  auto* buttons = new QDialogButtonBox(this);
  Apply = buttons->addButton(QStringLiteral("Apply"),
                             QDialogButtonBox::ApplyRole);
  Apply->setObjectName(QStringLiteral("Apply"));
  Delete = buttons->addButton(QStringLiteral("Delete"),
                              QDialogButtonBox::ActionRole);
  Delete->setObjectName(QStringLiteral("Delete"));
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  layout->addWidget(buttons);

  connect(Apply, &QPushButton::clicked, this, [this] { ApplyClick(); });
  connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  // itemClicked comes only from the user, so the selecting in FillPlotListBox does not run this.
  // The edits are taken before the model is told of the clicked row, since ShowControls then
  // overwrites the widgets.
  connect(PlotListBox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) {
            TakeControls();
            model_.PlotListBoxClick(PlotListBox->row(item));
            ShowControls();
            if (Repaint) Repaint();
          });
  // Runs one model method between taking and showing the controls. The connections below copy this
  // lambda, as the local one ends with the constructor.
  const auto spin_click = [this](void (ModPlot3DModel::*click)()) {
    TakeControls();
    (model_.*click)();
    ShowControls();
  };
  connect(SpinShowUp, &QToolButton::clicked, this, [spin_click] {
    spin_click(&ModPlot3DModel::SpinShowUpClick);
  });
  connect(SpinShowDown, &QToolButton::clicked, this, [spin_click] {
    spin_click(&ModPlot3DModel::SpinShowDownClick);
  });
  connect(ShowSymbolEdit, &QLineEdit::editingFinished, this,
          [spin_click] { spin_click(&ModPlot3DModel::ShowSymbolEditExit); });
  connect(SizeTrack, &QSlider::valueChanged, this,
          [this] { DrawSymbolItems(); });
  connect(ColorBox, &QComboBox::currentIndexChanged, this,
          [this] { DrawSymbolItems(); });
  // Without a plot the widgets stay unfilled, and HasPlot() tells the caller. The title field is
  // written only here; ShowControls leaves it alone, so a title being edited survives a click in
  // the list.
  if (!model_.Open()) return;
  setWindowTitle(ToQString(model_.Caption()));
  TitleEdit->setText(ToQString(model_.c.Title));
  FillPlotListBox();
}

void TModPlot3DDlg::FillPlotListBox() {
  showing_ = true;
  PlotListBox->clear();
  for (const std::string& entry : model_.Entries())
    new QListWidgetItem(ToQString(entry), PlotListBox);  // owned by the list
  // item() gives null for a row outside the list, so with an empty list or a current entry of -1
  // nothing is selected.
  if (QListWidgetItem* current = PlotListBox->item(model_.CurrentEntry())) {
    current->setSelected(true);
    PlotListBox->setCurrentItem(current);
  }
  showing_ = false;
  ShowControls();
}

void TModPlot3DDlg::DrawSymbolItems() {
  const RGBColour c = ColorNoToColor(ColorBox->currentIndex());
  const int size = SizeTrack->value();
  QPixmap p(kModPlot3DDlgSizeMax + 2, kModPlot3DDlgSizeMax + 2);
  p.fill(Qt::white);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(c.Red, c.Green, c.Blue));
  // The icon is 2 px larger than the biggest symbol: at size 18 the circle has radius 9 around
  // (10, 10) and spans 1 to 19, so it is not cut off.
  const double mid = (kModPlot3DDlgSizeMax + 2) / 2.0;
  painter.drawEllipse(QPointF(mid, mid), size / 2.0, size / 2.0);
  painter.end();
  SymbolBox->setItemIcon(1, QIcon(p));
}

void TModPlot3DDlg::ShowControls() {
  showing_ = true;
  const ModPlot3DControls& c = model_.c;
  LineBox->setCurrentIndex(c.LineIndex);
  SymbolBox->setCurrentIndex(c.SymbolIndex);
  SizeTrack->setValue(c.Size);
  ShowSymbolEdit->setText(ToQString(c.ShowEveryText));
  ColorBox->setCurrentIndex(c.ColorIndex);
  DrawSymbolItems();
  showing_ = false;
}

void TModPlot3DDlg::TakeControls() {
  ModPlot3DControls& c = model_.c;
  c.Title = FromQString(TitleEdit->text());
  c.LineIndex = LineBox->currentIndex();
  c.SymbolIndex = SymbolBox->currentIndex();
  c.Size = SizeTrack->value();
  c.ShowEveryText = FromQString(ShowSymbolEdit->text());
  c.ColorIndex = ColorBox->currentIndex();
}

void TModPlot3DDlg::ApplyClick() {
  TakeControls();
  // Pressing Apply need not have ended the editing of ShowSymbolEdit, so its exit step is run by
  // hand on the text just taken, before DoApply.
  model_.ShowSymbolEditExit();
  model_.DoApply();
  ShowControls();
  if (Repaint) Repaint();
}

void TModPlot3DDlg::DeleteClick() {
  // Rows are collected in ascending order before FillPlotListBox clears the list. They count from
  // 0: with the second and fourth entries selected the model gets {1, 3}.
  std::vector<std::int32_t> chosen;
  for (int i = 0; i < PlotListBox->count(); ++i)
    if (PlotListBox->item(i)->isSelected()) chosen.push_back(i);
  TakeControls();
  model_.DeleteClick(chosen);
  FillPlotListBox();
  if (Repaint) Repaint();
}

void TModPlot3DDlg::OKBtnClick() {
  TakeControls();
  model_.ShowSymbolEditExit();
  // end_ is set before accept(), so End() already holds the outcome when the caller sees the
  // dialog close. Without OK it keeps ModPlot3DEnd::Stays.
  end_ = model_.OKBtnClick();
  accept();
}

void TModPlot3DDlg::reject() {
  // The model handles the cancel before the repaint, so the plot window paints the state this
  // leaves. The base class closes the dialog last.
  model_.CancelBtnClick();
  if (Repaint) Repaint();
  TDlgForm::reject();
}

}  // namespace kyv

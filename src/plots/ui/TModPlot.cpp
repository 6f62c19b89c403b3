// TModPlot.cpp - the Modify Plot dialog.
#include "plots/ui/TModPlot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/style/Colours.h"
#include "core/ui/NamedWidgets.h"
#include "platform/ui/QtText.h"
#include "plots/dialogs/AutoPlotData.h"
#include "plots/ui/ColourNumberBox.h"
#include "plots/ui/ErrorBarDialog.h"
#include "plots/ui/TAutoPlotDataDlg.h"
#include "plots/ui/TContourSetupDlg.h"
#include "plots/ui/TPlotSetup.h"

namespace kyv {

// Edits the shown plot through widgets while model_ keeps the values in model_.c and takes the
// decisions. The constructor must build every widget before it connects them, and it fills them
// only if the model has opened. A handler run through Act copies the widgets into model_.c, calls
// the model, then writes model_.c back to the widgets. showing_ is set during that writing, so the
// signals it causes do not start another round. OK takes the same steps but closes the dialog
// according to the model's answer, and right-button dragging in the list reaches the model through
// eventFilter instead.
static constexpr int kModPlotHelpContext = 66;
static constexpr int kSampleWidth = 60;  // [px] border and grid samples
static constexpr int kSampleHeight = 14;
static constexpr int kLineStyles = 9;
// A count, so the codes offered are 0 to 21. ShowControls relies on code 0 being "none" when it
// disables the size slider.
static constexpr int kSymbols = 22;  // 0 none, 1..15, 16..21 bar fills
static constexpr int kColours = 16;
// The slider clamps to these bounds: a model size of 3 would be shown as 4, and the next
// TakeControls would hand 4 back to the model.
static constexpr int kSizeMin = 4;  // [px]
static constexpr int kSizeMax = 18;
static constexpr int kMaxFrame = 100000;
static constexpr int kWhiteColourNo = 16;

// A "Normal" or "Thick" sample of the border or grid list: a line from 5
// pixels inside either end at mid-height.
static QIcon FrameSample(int width, Qt::PenStyle style) {
  // With the 60 by 14 sample the line runs from x 5 to x 55 at y 7. The painter is declared after
  // the pixmap, so it is destroyed before it, as Qt requires of a paint device.
  QPixmap p(kSampleWidth, kSampleHeight);
  p.fill(Qt::white);
  QPainter painter(&p);
  painter.setPen(QPen(Qt::black, width, style));
  painter.drawLine(5, kSampleHeight / 2, kSampleWidth - 5, kSampleHeight / 2);
  return QIcon(p);
}

// Index 0 is the plain one-pixel line and index 1 the emphasised one; the model's BorderLineIndex
// and GridLineIndex use these positions, so the order must stay. The caller picks the look of the
// second entry: two pixels solid for the border, one pixel dotted for the grid.
static QComboBox* FrameLineBox(QWidget* parent, const char* name,
                               Qt::PenStyle thick_style, int thick_width) {
  auto* box = new QComboBox(parent);  // owned by the parent
  box->setObjectName(QString::fromLatin1(name));
  box->setIconSize(QSize(kSampleWidth, kSampleHeight));
  box->addItem(FrameSample(1, Qt::SolidLine), QStringLiteral("Normal"));
  box->addItem(FrameSample(thick_width, thick_style), QStringLiteral("Thick"));
  return box;
}

// Fills the box so that row, text and the kSetupCodeRole data all carry the same code; the fifth
// row, for example, has index 4, text "4" and data 4. ShowControls and TakeControls depend on
// this, as they pass currentIndex straight to and from the model.
static StyleComboBox* CodeBox(QWidget* parent, const char* name,
                              StyleListKind kind, int count) {
  auto* box = new StyleComboBox(parent, kind);  // owned by the parent
  box->setObjectName(QString::fromLatin1(name));
  for (int code = 0; code < count; ++code) {
    box->addItem(QString::number(code));
    box->setItemData(code, code, kSetupCodeRole);
  }
  return box;
}

static QLineEdit* SizeEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);  // owned by the parent
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaximumWidth(70);
  return edit;
}

TModPlot::TModPlot(QWidget* parent, PlotFormRec& form)
    : TDlgForm(parent, kModPlotHelpContext), model_(form, &screen_) {
  setObjectName(QStringLiteral("ModPlot"));
  setWindowTitle(QStringLiteral("Modify Plot"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  auto* title_row = new QHBoxLayout;
  TitleEdit = Named(new QLineEdit(this), "TitleEdit");
  // Qt applies the limit to setText as well, so a longer caption from the model is cut to 80
  // characters here and read back that way.
  TitleEdit->setMaxLength(80);
  title_row->addWidget(new QLabel(QStringLiteral("Title:"), this));
  title_row->addWidget(TitleEdit);
  layout->addLayout(title_row);
  auto* list_row = new QHBoxLayout;
  PlotListBox = Named(new QListWidget(this), "PlotListBox");
  PlotListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PlotListBox->setMaximumHeight(90);
  // Qt delivers the mouse events of an item view to its viewport, not to the list widget, so a
  // filter on PlotListBox itself would not see the presses and drags.
  PlotListBox->viewport()->installEventFilter(this);
  list_row->addWidget(PlotListBox, 1);
  auto* list_buttons = new QVBoxLayout;
  Reordered = Named(new QLabel(QStringLiteral("reordered"), this), "Reordered");
  Reordered->setVisible(false);
  list_buttons->addWidget(Reordered);
  Apply = Named(new QPushButton(QStringLiteral("Apply"), this), "Apply");
  Delete = Named(new QPushButton(QStringLiteral("Delete"), this), "Delete");
  DumpDataBtn =
      Named(new QPushButton(QStringLiteral("Get Data"), this), "DumpDataBtn");
  for (QPushButton* b : {Apply, Delete, DumpDataBtn}) {
    // Push buttons in a QDialog are auto-default, which would let Enter press whichever of these
    // has the focus, Delete included.
    b->setAutoDefault(false);
    list_buttons->addWidget(b);
  }
  list_row->addLayout(list_buttons);
  layout->addLayout(list_row);
  auto* groups = new QHBoxLayout;
  groups->addWidget(BuildLineGroup());
  groups->addWidget(BuildBandGroup());
  groups->addWidget(BuildPlotGroup());
  layout->addLayout(groups);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = Named(buttons->addButton(QDialogButtonBox::Ok), "OKBtn");
  CancelBtn = Named(buttons->addButton(QDialogButtonBox::Cancel), "CancelBtn");
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  // Both connect calls use the widget pointers directly, so they must come after all the Build
  // methods. Coming last also means that signals sent while ranges and items are set up reach no
  // handler.
  Connect();
  ConnectBandGroup();
  // The model reaches user interface code through these hooks only when it needs a sub-dialog.
  // They capture this, which holds because model_ is a member and lives no longer than the dialog.
  model_.hooks.ErrorBarDialog = [this](PlotInfoRec& line, std::int32_t axis) {
    (void)RunErrorBarDialog(this, line, axis);
  };
  model_.hooks.UpdateContours = [this](PlotInfoRec& copy, bool legend) {
    return RunContourUpdate(this, model_.Plots(), copy, legend);
  };
  // Without an open plot the widgets stay unfilled and the title remains "Modify Plot".
  if (!model_.Open()) return;
  setWindowTitle(ToQString(model_.Caption()));
  // The title is written only here. ShowControls leaves TitleEdit alone, while TakeControls reads
  // it in each round, so what the user types stays as typed.
  TitleEdit->setText(ToQString(model_.c.Title));
  FillPlotListBox();
}

// Builds the controls for the chosen lines. SmoothBox, ErrorBars and Sides are containers of their
// own because ShowControls hides each of them as a whole, and hiding PlotOptions hides them all
// together.
QWidget* TModPlot::BuildLineGroup() {
  PlotOptions = Named(new QGroupBox(QStringLiteral("Plot Options"), this),
                      "PlotOptions");
  auto* g = new QGridLayout(PlotOptions);
  LineBox = CodeBox(PlotOptions, "LineBox", StyleListKind::Line, kLineStyles);
  ColorBox = CodeBox(PlotOptions, "ColorBox", StyleListKind::Color, kColours);
  SymbolBox = CodeBox(PlotOptions, "SymbolBox", StyleListKind::Symbol, kSymbols);
  g->addWidget(new QLabel(QStringLiteral("Line"), PlotOptions), 0, 0);
  g->addWidget(LineBox, 0, 1, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Color"), PlotOptions), 1, 0);
  g->addWidget(ColorBox, 1, 1, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Symbol"), PlotOptions), 2, 0);
  g->addWidget(SymbolBox, 2, 1, 1, 3);
  SizeTrack = Named(new QSlider(Qt::Horizontal, PlotOptions), "SizeTrack");
  // setRange also lifts the slider from Qt's initial 0 to 4 and sends valueChanged; no handler is
  // connected yet at this point.
  SizeTrack->setRange(kSizeMin, kSizeMax);
  g->addWidget(SizeTrack, 3, 1, 1, 3);
  ShowSymbolEdit = Named(new QLineEdit(PlotOptions), "ShowSymbolEdit");
  ShowSymbolEdit->setMaxLength(3);
  ShowSymbolEdit->setMaximumWidth(40);
  // The pattern accepts empty text on purpose of matching: a QLineEdit sends editingFinished only
  // for input its validator accepts, so a cleared field still reaches ShowSymbolEditExit, which
  // then gets an empty string.
  ShowSymbolEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,3}")), ShowSymbolEdit));
  SpinShowUp = Named(new QToolButton(PlotOptions), "SpinShowUp");
  SpinShowUp->setArrowType(Qt::UpArrow);
  SpinShowDown = Named(new QToolButton(PlotOptions), "SpinShowDown");
  SpinShowDown->setArrowType(Qt::DownArrow);
  auto* every = new QHBoxLayout;
  every->addWidget(new QLabel(QStringLiteral("Show every"), PlotOptions));
  every->addWidget(ShowSymbolEdit);
  every->addWidget(SpinShowUp);
  every->addWidget(SpinShowDown);
  every->addWidget(new QLabel(QStringLiteral("points"), PlotOptions));
  g->addLayout(every, 4, 0, 1, 4);
  SmoothBox = Named(new QGroupBox(PlotOptions), "SmoothBox");
  auto* smooth = new QHBoxLayout(SmoothBox);
  SmoothChkBox = Named(new QCheckBox(QStringLiteral("Smoothing"), SmoothBox),
                       "SmoothChkBox");
  SplineBox = Named(new QComboBox(SmoothBox), "SplineBox");
  // The item order must follow the values of SplineKind, since the index is cast to the enum in
  // TakeControls and back in ShowControls.
  SplineBox->addItems({QStringLiteral("Cubic spline"), QStringLiteral("Poly fit"),
                       QStringLiteral("Moving Avg")});
  SmoothPts = Named(new QSlider(Qt::Horizontal, SmoothBox), "SmoothPts");
  SmoothPts->setRange(1, 8);
  smooth->addWidget(SmoothChkBox);
  smooth->addWidget(SplineBox);
  smooth->addWidget(SmoothPts);
  g->addWidget(SmoothBox, 5, 0, 1, 4);
  AutoUpdate = Named(new QCheckBox(QStringLiteral("Automatic update"),
                                   PlotOptions), "AutoUpdate");
  HotWirePropsB = Named(new QPushButton(QStringLiteral("Data"), PlotOptions),
                        "HotWirePropsB");
  HotWirePropsB->setAutoDefault(false);
  g->addWidget(AutoUpdate, 6, 0, 1, 3);
  g->addWidget(HotWirePropsB, 6, 3);
  ErrorBars = Named(new QGroupBox(QStringLiteral("Error bars"), PlotOptions),
                    "ErrorBars");
  auto* bars = new QHBoxLayout(ErrorBars);
  ErrorBarsXCB = Named(new QCheckBox(QStringLiteral("X-axis"), ErrorBars),
                       "ErrorBarsXCB");
  ErrorBarsYCB = Named(new QCheckBox(QStringLiteral("Y-axis"), ErrorBars),
                       "ErrorBarsYCB");
  bars->addWidget(ErrorBarsXCB);
  bars->addWidget(ErrorBarsYCB);
  g->addWidget(ErrorBars, 7, 0, 1, 4);
  Sides = Named(new QGroupBox(PlotOptions), "Sides");
  auto* sides = new QGridLayout(Sides);
  // Qt makes radio buttons exclusive among those with the same parent. If all four sat directly in
  // Sides, choosing Y2 would clear the choice between X1 and X2.
  auto* x_sides = new QWidget(Sides);  // each pair is its own radio group
  auto* x_row = new QHBoxLayout(x_sides);
  x_row->setContentsMargins(0, 0, 0, 0);
  X1RB = Named(new QRadioButton(QStringLiteral("X1"), x_sides), "X1RB");
  X2RB = Named(new QRadioButton(QStringLiteral("X2"), x_sides), "X2RB");
  x_row->addWidget(X1RB);
  x_row->addWidget(X2RB);
  auto* y_sides = new QWidget(Sides);
  auto* y_row = new QHBoxLayout(y_sides);
  y_row->setContentsMargins(0, 0, 0, 0);
  Y1RB = Named(new QRadioButton(QStringLiteral("Y1"), y_sides), "Y1RB");
  Y2RB = Named(new QRadioButton(QStringLiteral("Y2"), y_sides), "Y2RB");
  y_row->addWidget(Y1RB);
  y_row->addWidget(Y2RB);
  sides->addWidget(x_sides, 0, 0);
  sides->addWidget(y_sides, 0, 1);
  XChange = Named(new QCheckBox(QStringLiteral("Exchange X and Y"), Sides),
                  "XChange");
  sides->addWidget(XChange, 1, 0, 1, 2);
  g->addWidget(Sides, 8, 0, 1, 4);
  return PlotOptions;
}

// Builds the controls that concern the plot as a whole: size, place, frame, ticks and time
// display. Connect gives a handler only to WidthUnits among them; the others just keep their
// values until the next TakeControls.
QWidget* TModPlot::BuildPlotGroup() {
  auto* box = new QWidget(this);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  auto* size = new QGroupBox(QStringLiteral("Plot size and place"), box);
  auto* s = new QGridLayout(size);
  WidthLabel = new QLabel(QStringLiteral("Width"), size);
  HeightLabel = new QLabel(QStringLiteral("Height"), size);
  Width = SizeEdit(size, "Width");
  Height = SizeEdit(size, "Height");
  LeftEdit = SizeEdit(size, "LeftEdit");
  TopEdit = SizeEdit(size, "TopEdit");
  // Doubles as label and switch: the text is empty until ShowControls writes "cm" or "in" from
  // c.Centimetres, and a click asks the model to change the unit.
  WidthUnits = Named(new QPushButton(size), "WidthUnits");
  WidthUnits->setAutoDefault(false);
  WidthUnits->setFlat(true);
  s->addWidget(WidthLabel, 0, 0);
  s->addWidget(Width, 0, 1);
  s->addWidget(WidthUnits, 0, 2);
  s->addWidget(HeightLabel, 1, 0);
  s->addWidget(Height, 1, 1);
  s->addWidget(new QLabel(QStringLiteral("Left"), size), 2, 0);
  s->addWidget(LeftEdit, 2, 1);
  s->addWidget(new QLabel(QStringLiteral("Top"), size), 3, 0);
  s->addWidget(TopEdit, 3, 1);
  v->addWidget(size);
  auto* frame = new QGroupBox(QStringLiteral("Border and grid"), box);
  auto* f = new QGridLayout(frame);
  BorderLineBox = FrameLineBox(frame, "BorderLineBox", Qt::SolidLine, 2);
  BorderColorBox = ColourNumberBox(frame, "BorderColorBox", /*white_frame=*/true);
  // White is appended as the last entry of the border list and not of the grid list, so the two
  // lists differ in length and their indexes must not be swapped at the end.
  const RGBColour white = ColorNoToColor(kWhiteColourNo);
  QPixmap swatch(kSampleWidth, kSampleHeight);
  swatch.fill(QColor(white.Red, white.Green, white.Blue));
  BorderColorBox->addItem(QIcon(swatch), QString());
  GridLineBox = FrameLineBox(frame, "GridLineBox", Qt::DotLine, 1);
  GridColorBox = ColourNumberBox(frame, "GridColorBox", /*white_frame=*/true);
  f->addWidget(new QLabel(QStringLiteral("Border"), frame), 0, 0);
  f->addWidget(BorderLineBox, 0, 1);
  f->addWidget(BorderColorBox, 0, 2);
  f->addWidget(new QLabel(QStringLiteral("Grid"), frame), 1, 0);
  f->addWidget(GridLineBox, 1, 1);
  f->addWidget(GridColorBox, 1, 2);
  v->addWidget(frame);
  TickSize = Named(new QGroupBox(QStringLiteral("Tick Size"), box), "TickSize");
  auto* t = new QHBoxLayout(TickSize);
  // No range is set on either spin box, so Qt's default of 0 to 99 applies and ShowControls would
  // have larger values clamped to 99.
  MajorTickSpin = Named(new QSpinBox(TickSize), "MajorTickSpin");
  MinorTickSpin = Named(new QSpinBox(TickSize), "MinorTickSpin");
  t->addWidget(new QLabel(QStringLiteral("Major"), TickSize));
  t->addWidget(MajorTickSpin);
  t->addWidget(new QLabel(QStringLiteral("Minor"), TickSize));
  t->addWidget(MinorTickSpin);
  v->addWidget(TickSize);
  WhiteBG = Named(new QCheckBox(QStringLiteral("White background"), box),
                  "WhiteBG");
  SidebySideCB = Named(
      new QCheckBox(QStringLiteral("Side-by-side bar plot"), box),
      "SidebySideCB");
  v->addWidget(WhiteBG);
  v->addWidget(SidebySideCB);
  TimeSequence = Named(
      new QGroupBox(QStringLiteral("Time Sequence Display"), box),
      "TimeSequence");
  auto* ts = new QHBoxLayout(TimeSequence);
  EqualGreaterCB = Named(new QComboBox(TimeSequence), "EqualGreaterCB");
  EqualGreaterCB->addItems({QStringLiteral(" ="), QStringLiteral(">=")});
  SpinFrame = Named(new QSpinBox(TimeSequence), "SpinFrame");
  // Set before ShowControls first writes the frame, because Qt's default maximum of 99 would
  // otherwise cut frame 250 to 99, and TakeControls would pass 99 on.
  SpinFrame->setRange(0, kMaxFrame);
  ts->addWidget(new QLabel(QStringLiteral("Display if frame #"), TimeSequence));
  ts->addWidget(EqualGreaterCB);
  ts->addWidget(SpinFrame);
  v->addWidget(TimeSequence);
  v->addStretch(1);
  return box;
}

// Wires the widgets to the model, nearly always through Act. The repaint argument is true where
// the handler's result should show in the plot at once, and false where only the dialog needs
// refreshing.
void TModPlot::Connect() {
  connect(Apply, &QPushButton::clicked, this, [this] { ApplyClick(); });
  // OK and Cancel are taken from the buttons and not from the accepted signal of the button box,
  // so OKBtnClick can keep the dialog open when an entry is rejected.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(Delete, &QPushButton::clicked, this,
          [this] { Act([this] { model_.DeleteClick(); }, true); });
  connect(DumpDataBtn, &QPushButton::clicked, this, [this] {
    // A GetData callback, when set, replaces the built-in handling entirely; HotWireData does the
    // same for the Data button below.
    if (GetData) {
      GetData();
      return;
    }
    DumpDataBtnClick();
  });
  connect(HotWirePropsB, &QPushButton::clicked, this, [this] {
    if (HotWireData) {
      HotWireData();
      return;
    }
    // The selected rows are gathered before the round starts. The lambda may hold them by
    // reference because Act runs its action before returning.
    std::vector<std::int32_t> selected;
    for (const QListWidgetItem* item : PlotListBox->selectedItems())
      selected.push_back(PlotListBox->row(item));
    Act([this, &selected] {
      model_.HotWirePropsBClick(selected, [this](THotWirePropDlg& d) {
        return RunAutoPlotDataDialog(this, d);
      });
    }, true);
  });
  // Qt has already updated the selection when itemClicked arrives, so the count includes this
  // click: a plain click gives 1, a Ctrl-click on a second line gives 2.
  connect(PlotListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
    const int row = PlotListBox->row(i);
    const int selected = static_cast<int>(PlotListBox->selectedItems().size());
    Act([this, row, selected] { model_.PlotListBoxClick(row, selected); }, true);
  });
  // currentIndexChanged is also sent when ShowControls sets the index. The showing_ test at the
  // top of Act stops those calls, so the model's change handler runs only for a choice made by the
  // user.
  const auto on_index = [this](QComboBox* box, void (ModPlotModel::*f)()) {
    connect(box, &QComboBox::currentIndexChanged, this,
            [this, f] { Act([this, f] { (model_.*f)(); }, true); });
  };
  on_index(LineBox, &ModPlotModel::LineBoxChange);
  on_index(ColorBox, &ModPlotModel::ColorBoxChange);
  on_index(SymbolBox, &ModPlotModel::SymbolBoxChange);
  on_index(SplineBox, &ModPlotModel::SplineBoxChange);
  // clicked, unlike toggled, is not sent by setChecked, so writing the model's state into these
  // buttons causes no call even without the guard.
  const auto on_click = [this](QAbstractButton* b, void (ModPlotModel::*f)(),
                               bool repaint) {
    connect(b, &QAbstractButton::clicked, this,
            [this, f, repaint] { Act([this, f] { (model_.*f)(); }, repaint); });
  };
  on_click(SmoothChkBox, &ModPlotModel::SmoothChkBoxClick, false);
  on_click(SpinShowUp, &ModPlotModel::SpinShowUpClick, false);
  on_click(SpinShowDown, &ModPlotModel::SpinShowDownClick, false);
  on_click(AutoUpdate, &ModPlotModel::AutoUpdateClick, false);
  // Axis 1 is X and axis 2 is Y throughout; the arrays in model_.c use the same numbers and leave
  // slot 0 unused.
  connect(ErrorBarsXCB, &QCheckBox::clicked, this,
          [this] { Act([this] { model_.ErrorBarsCBClick(1); }, false); });
  connect(ErrorBarsYCB, &QCheckBox::clicked, this,
          [this] { Act([this] { model_.ErrorBarsCBClick(2); }, false); });
  connect(ShowSymbolEdit, &QLineEdit::editingFinished, this, [this] {
    Act([this] { model_.ShowSymbolEditExit(); }, false);
  });
  // Sliders send valueChanged at each step of a drag, so smoothing and symbol size follow the
  // mouse in the plot, one round and one repaint per step.
  connect(SmoothPts, &QSlider::valueChanged, this,
          [this] { Act([this] { model_.SmoothPtsChange(); }, true); });
  connect(SizeTrack, &QSlider::valueChanged, this,
          [this] { Act([this] { model_.SizeTrackChange(); }, true); });
  connect(WidthUnits, &QPushButton::clicked, this, [this] {
    Act([this] { (void)model_.WidthUnitsClick(); }, false);
  });
}

// One full round between widgets and model. The action must use only model_ and values captured
// beforehand, since the list may be rebuilt right after it. The call is dropped while showing_ is
// set, which is what ends the loop of a widget write sending a signal that would write the widgets
// again.
void TModPlot::Act(const std::function<void()>& action, bool repaint) {
  if (showing_) return;
  // Has to come before the action, and not only for the handler's sake: ShowControls rewrites the
  // widgets afterwards, so a width typed but not yet read would be replaced by the old text.
  TakeControls();
  action();
  SyncPlotListBox();
  ShowControls();
  // Comes after ShowControls because setText clears the selection of an edit field.
  SelectRejected();
  if (repaint) Repainted();
}

void TModPlot::Repainted() {
  if (Repaint) Repaint();
}

// Used for the first filling. No TakeControls precedes it, as that would overwrite the model's
// starting values with those of the still empty widgets.
void TModPlot::FillPlotListBox() {
  SyncPlotListBox();
  ShowControls();
}

// The list as the model holds it: entries, the current one and those
// chosen; rebuilt only when an entry changed, so that a click's selection
// stands.
void TModPlot::SyncPlotListBox(bool show_selection) {
  showing_ = true;
  const std::vector<std::string>& entries = model_.Entries();
  // Compares the count first and then the texts up to the first difference. With three rows and
  // three entries of which the second was renamed, the loop ends after row 1 and the list is
  // rebuilt.
  bool same = PlotListBox->count() == static_cast<int>(entries.size());
  for (int i = 0; same && i < PlotListBox->count(); ++i)
    same = PlotListBox->item(i)->text() ==
           ToQString(entries[static_cast<std::size_t>(i)]);
  const std::vector<bool>& chosen = model_.c.Selected;
  if (!same) {
    PlotListBox->clear();
    for (const std::string& entry : entries)
      new QListWidgetItem(ToQString(entry), PlotListBox);  // owned by the list
  }
  // Outside these cases the widget's own selection is left as it is. A row beyond the end of
  // chosen counts as not selected, so a shorter vector is accepted.
  if (!same || show_selection || model_.Rejected() != ModPlotField::None) {
    for (int i = 0; i < PlotListBox->count(); ++i) {
      const auto k = static_cast<std::size_t>(i);
      PlotListBox->item(i)->setSelected(k < chosen.size() && chosen[k]);
    }
    // item returns null for a row outside the list, so a model without a current entry is skipped.
    // NoUpdate moves the current row without touching the selection just set; a plain
    // setCurrentItem would reduce it to that one row.
    if (QListWidgetItem* current = PlotListBox->item(model_.CurrentEntry()))
      PlotListBox->setCurrentItem(current, QItemSelectionModel::NoUpdate);
  }
  Reordered->setVisible(model_.Reordered());
  // The flag is cleared, not restored to its former value. Calling this from within ShowControls
  // would therefore end the guard halfway through.
  showing_ = false;
}

// Returning false lets the list handle an event as usual, returning true withholds it. Left-button
// events pass through, so normal selection works, while right-button events are withheld and drive
// the model's drag to reorder the lines.
bool TModPlot::eventFilter(QObject* watched, QEvent* event) {
  if (watched != PlotListBox->viewport()) return TDlgForm::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return TDlgForm::eventFilter(watched, event);
  const auto* e = static_cast<QMouseEvent*>(event);
  const QPoint at = e->position().toPoint();
  // Both tests are needed: a move event has no causing button and reports the held ones in
  // buttons(), whereas on release the button is named by button() and already gone from buttons().
  const bool right = e->button() == Qt::RightButton ||
                     (e->buttons() & Qt::RightButton) != 0;
  if (type == QEvent::MouseButtonPress) {
    // The model hears of left presses too. Over empty space itemAt gives null and row then gives
    // -1, so the model must expect a negative row.
    model_.PlotListBoxMouseDown(e->button() == Qt::RightButton,
                                PlotListBox->row(PlotListBox->itemAt(at)),
                                at.x(), at.y());
    if (e->button() != Qt::RightButton) return false;
    // The press is withheld from Qt, so the list selects nothing by itself. The entries have not
    // changed either, hence the flag that forces the model's selection to be shown.
    SyncPlotListBox(/*show_selection=*/true);
    return true;
  }
  if (type == QEvent::MouseMove) {
    if (!right) return false;
    if (model_.PlotListBoxMouseMove(at.x(), at.y()))
      PlotListBox->viewport()->setCursor(Qt::DragMoveCursor);
    return true;
  }
  if (!right) return false;
  // The drop: only where the list itself is.
  const int height = PlotListBox->count() > 0
                         ? PlotListBox->visualItemRect(PlotListBox->item(0)).height()
                         : 0;
  // The first visible row: 0 at the top, 3 after scrolling down by three. The model needs it along
  // with the row height to turn a y inside the viewport into a row. If no item is found the -1 is
  // raised to 0 in the call below.
  const int top = PlotListBox->count() > 0
                      ? PlotListBox->row(PlotListBox->itemAt(QPoint(1, 1)))
                      : 0;
  // While a button is held the viewport gets mouse events from outside its area too. The test
  // comes first in the condition, so a release elsewhere never reaches PlotListDragDrop.
  if (PlotListBox->viewport()->rect().contains(at) &&
      model_.PlotListDragDrop(at.y(), height, std::max(top, 0)))
    SyncPlotListBox();
  // Runs whether or not a drop took place, so a drag released outside the list ends as well and
  // the cursor goes back to normal.
  model_.PlotListBoxMouseUp();
  PlotListBox->viewport()->unsetCursor();
  return true;
}

// Writes model_.c to the widgets. Values are written to hidden and disabled widgets too, because
// TakeControls reads them all back without looking at their visibility.
void TModPlot::ShowControls() {
  showing_ = true;
  const ModPlotControls& c = model_.c;
  LineBox->setCurrentIndex(c.LineIndex);
  ColorBox->setCurrentIndex(c.ColorIndex);
  SymbolBox->setCurrentIndex(c.SymbolIndex);
  SizeTrack->setValue(c.Size);
  // Symbol 0 draws none, so its size has nothing to act on; the value is kept for when a symbol is
  // chosen again.
  SizeTrack->setEnabled(c.SymbolIndex != 0);
  ShowSymbolEdit->setText(ToQString(c.ShowEveryText));
  SmoothBox->setVisible(c.SmoothShown);
  SmoothChkBox->setChecked(c.Smoothing);
  SplineBox->setEnabled(c.SplineEnabled);
  SplineBox->setCurrentIndex(static_cast<int>(c.Spline));
  SmoothPts->setVisible(c.SmoothPtsShown);
  SmoothPts->setValue(c.SmoothPts);
  AutoUpdate->setChecked(c.AutoUpdate);
  AutoUpdate->setEnabled(c.AutoUpdateEnabled);
  HotWirePropsB->setEnabled(c.DataEnabled);
  ErrorBars->setVisible(c.ErrorBarsShown);
  ErrorBarsXCB->setChecked(c.ErrorBars[1]);
  ErrorBarsXCB->setEnabled(c.ErrorBarsEnabled[1]);
  ErrorBarsYCB->setChecked(c.ErrorBars[2]);
  ErrorBarsYCB->setEnabled(c.ErrorBarsEnabled[2]);
  // For each pair below only the wanted button is checked and Qt clears its partner. Unchecking
  // the other would not work, since Qt does not let the checked button of an exclusive group be
  // switched off.
  Sides->setVisible(c.SidesShown);
  (c.SecondSide[1] ? X2RB : X1RB)->setChecked(true);
  (c.SecondSide[2] ? Y2RB : Y1RB)->setChecked(true);
  X1RB->setEnabled(c.FirstSideEnabled[1]);
  X2RB->setEnabled(c.SecondSideEnabled[1]);
  Y1RB->setEnabled(c.FirstSideEnabled[2]);
  Y2RB->setEnabled(c.SecondSideEnabled[2]);
  XChange->setVisible(c.XChangeShown);
  XChange->setEnabled(c.XChangeEnabled);
  XChange->setChecked(c.XChange);
  PlotOptions->setVisible(c.PlotOptionsShown);
  WidthLabel->setText(ToQString(c.WidthLabel));
  HeightLabel->setVisible(c.HeightShown);
  Height->setVisible(c.HeightShown);
  Width->setText(ToQString(c.WidthText));
  Height->setText(ToQString(c.HeightText));
  LeftEdit->setText(ToQString(c.LeftText));
  TopEdit->setText(ToQString(c.TopText));
  WidthUnits->setText(c.Centimetres ? QStringLiteral("cm") : QStringLiteral("in"));
  BorderLineBox->setCurrentIndex(c.BorderLineIndex);
  BorderColorBox->setCurrentIndex(c.BorderColorIndex);
  GridLineBox->setCurrentIndex(c.GridLineIndex);
  GridColorBox->setCurrentIndex(c.GridColorIndex);
  TickSize->setVisible(c.TickSizeShown);
  MajorTickSpin->setValue(c.MajorTick);
  MinorTickSpin->setValue(c.MinorTick);
  WhiteBG->setChecked(c.WhiteBG);
  SidebySideCB->setVisible(c.SideBySideShown);
  SidebySideCB->setChecked(c.SideBySide);
  TimeSequence->setVisible(c.TimeSequenceShown);
  EqualGreaterCB->setCurrentIndex(c.FrameCompare);
  SpinFrame->setValue(c.Frame);
  for (QPushButton* b : {OKBtn, Delete, DumpDataBtn}) b->setEnabled(c.OKEnabled);
  // Called before the flag is cleared so that signals from the band widgets are ignored by Act as
  // well.
  ShowBandControls();
  showing_ = false;
}

// Copies the widgets to model_.c as they stand, sizes as raw text, and leaves checking to the
// model. It has no null tests, so the band widgets read at the end must exist before the first
// round.
void TModPlot::TakeControls() {
  ModPlotControls& c = model_.c;
  c.Title = FromQString(TitleEdit->text());
  c.LineIndex = LineBox->currentIndex();
  c.ColorIndex = ColorBox->currentIndex();
  c.SymbolIndex = SymbolBox->currentIndex();
  c.Size = SizeTrack->value();
  c.ShowEveryText = FromQString(ShowSymbolEdit->text());
  c.Smoothing = SmoothChkBox->isChecked();
  // currentIndex is -1 when nothing is chosen; it is raised to 0 so that the cast yields the first
  // kind and not a negative enum value.
  c.Spline = static_cast<SplineKind>(std::max(SplineBox->currentIndex(), 0));
  c.SmoothPts = SmoothPts->value();
  c.AutoUpdate = AutoUpdate->isChecked();
  // Slot 0 is a filler that keeps the axis numbers as indexes: 1 for X, 2 for Y.
  c.ErrorBars = {false, ErrorBarsXCB->isChecked(), ErrorBarsYCB->isChecked()};
  c.SecondSide = {false, X2RB->isChecked(), Y2RB->isChecked()};
  c.XChange = XChange->isChecked();
  // Resized to the rows now in the list, so index i is row i even if the model held a vector of
  // another length.
  c.Selected.assign(static_cast<std::size_t>(PlotListBox->count()), false);
  for (int i = 0; i < PlotListBox->count(); ++i)
    c.Selected[static_cast<std::size_t>(i)] = PlotListBox->item(i)->isSelected();
  c.WidthText = FromQString(Width->text());
  c.HeightText = FromQString(Height->text());
  c.LeftText = FromQString(LeftEdit->text());
  c.TopText = FromQString(TopEdit->text());
  c.BorderLineIndex = BorderLineBox->currentIndex();
  c.BorderColorIndex = BorderColorBox->currentIndex();
  c.GridLineIndex = GridLineBox->currentIndex();
  c.GridColorIndex = GridColorBox->currentIndex();
  c.MajorTick = MajorTickSpin->value();
  c.MinorTick = MinorTickSpin->value();
  c.WhiteBG = WhiteBG->isChecked();
  c.SideBySide = SidebySideCB->isChecked();
  c.FrameCompare = EqualGreaterCB->currentIndex();
  c.Frame = SpinFrame->value();
  c.BandedLegend = BandedLegendBox->isChecked();
  c.Gradient = GradientCB->isChecked();
  c.Density = DensitySB->value();
  c.ArrowLength = LengthSB->value();
  c.ArrowHead = ArrowHeadSB->value();
  c.Superimpose = SuperimposeCB->isChecked();
}

// Maps the field the model rejected to its edit and selects the text, so typing replaces it. A new
// value of ModPlotField needs a case here, or edit would still be null at setFocus.
void TModPlot::SelectRejected() {
  QLineEdit* edit = nullptr;
  switch (model_.Rejected()) {
    case ModPlotField::None: return;
    case ModPlotField::Width: edit = Width; break;
    case ModPlotField::Height: edit = Height; break;
    case ModPlotField::Left: edit = LeftEdit; break;
    case ModPlotField::Top: edit = TopEdit; break;
  }
  edit->setFocus();
  edit->selectAll();
}

// Calls ShowSymbolEditExit itself because a button can be pressed without the edit losing the
// focus, in which case editingFinished has not been sent. The result of the model's ApplyClick can
// be dropped, as Act asks Rejected() afterwards.
void TModPlot::ApplyClick() {
  Act([this] {
    model_.ShowSymbolEditExit();
    (void)model_.ApplyClick();
  }, true);
}

// Repeats the steps of Act by hand because it must act on the result. If the width is rejected,
// for example, the list and widgets are refreshed, the Width text is selected and the dialog stays
// open; the other results end in accept.
void TModPlot::OKBtnClick() {
  ModPlotEnd end = ModPlotEnd::Rejected;
  if (showing_) return;
  TakeControls();
  model_.ShowSymbolEditExit();
  end = model_.OKBtnClick();
  if (end == ModPlotEnd::Rejected) {
    SyncPlotListBox();
    ShowControls();
    SelectRejected();
    return;
  }
  // Skips ShowControls, as there is no plot left for the widgets to describe, but the repaint is
  // still needed to remove it from view.
  if (end == ModPlotEnd::PlotDisposed) {  // the plot went with its lines
    Repainted();
    accept();
    return;
  }
  ShowControls();
  Repainted();
  accept();
}

// Qt sends Escape and the window's close button here as well as the Cancel button, so the model's
// cancel step belongs in this override and not in the button's handler. It runs before the
// repaint, so that the plot is drawn in the state the model leaves.
void TModPlot::reject() {
  model_.CancelBtnClick();
  Repainted();
  TDlgForm::reject();
}

}  // namespace kyv

// TModAxisDlg.cpp - the Modify Axis dialog.
#include "plots/ui/TModAxisDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "core/ui/NamedWidgets.h"
#include "platform/ui/QtText.h"
#include "plots/ui/ColourNumberBox.h"

namespace kyv {

// Edits one plot axis at a time, held both in the widgets and as plain values in model_.c. The
// constructor builds the two groups, opens the model and shows it. After that, a click that
// affects other controls runs TakeControls, a model handler and ShowControls in that order, so
// entries not yet applied survive the redraw. SideClick moves to another axis and OKBtnClick
// closes the dialog, each only if the model agrees. showing_ keeps the click handlers idle while
// the widgets are being written.
static constexpr int kModAxisHelpContext = 67;
static constexpr int kSegmentsMin = 2;
static constexpr int kSegmentsMax = 36;
static constexpr int kAngleLimit = 90;  // [deg] either way
static constexpr int kScaleByLimit = 99;

struct StyleItem {
  char letter;
  const char* caption;
};
// The letter serves as the model's StyleLetter, as the text on Stylebox and as the menu item's
// data; the three must agree for the right item to be ticked.
static constexpr StyleItem kModAxisDlgStyleItems[] = {
    {'A', "Automatic"},   {'F', "Fixed decimal"},  {'E', "Exponential"},
    {'G', "Engineering"}, {'N', "N Signif. Figs"}, {'T', "Time"}};

// Wraps a model handler f. The widgets are read first because f works on model_.c and ShowControls
// then overwrites every edit from it; without TakeControls, a typed minimum would be lost when,
// say, Log is clicked.
template <class F>
void TModAxisDlg::Handle(F&& f) {
  if (showing_) return;
  TakeControls();
  f();
  ShowControls();
}

TModAxisDlg::TModAxisDlg(QWidget* parent, PlotFormRec& form,
                         std::int32_t axis_no)
    : TDlgForm(parent, kModAxisHelpContext), model_(form, axis_no) {
  setObjectName(QStringLiteral("ModAxisDlg"));
  setWindowTitle(QStringLiteral("Modify Axis:"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  BuildScaleGroup();
  BuildDisplayGroup();
  auto* groups = new QHBoxLayout;
  // The scale group has no member of its own and is found by object name, so BuildScaleGroup must
  // run first and the two names must match.
  groups->addWidget(findChild<QGroupBox*>(QStringLiteral("ScaleGroup")));
  groups->addWidget(DisplayBox);
  layout->addLayout(groups);
  SameFontCB = Check(this, "SameFontCB", "Same font for all axes");
  layout->addWidget(SameFontCB);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  // If the model can't open, the dialog keeps its plain title and the controls stay as built, with
  // no values shown.
  if (!model_.Open()) return;
  setWindowTitle(ToQString(model_.Caption()));
  // A polar plot reuses the same widgets under other captions: Xaxis (side 1) is the
  // circumference, YAxis1 (side 2) the radius, and Linear and Log stand for degrees and radians.
  // The captions are set once here; ShowControls changes only the visibility of these boxes.
  if (model_.IsPolar()) {
    Xaxis->setText(QStringLiteral("Circumferential"));
    YAxis1->setText(QStringLiteral("Radial"));
    LinearBox->setText(QStringLiteral("Deg"));
    LogBox->setText(QStringLiteral("Rad"));
    ZeroBox->setText(QStringLiteral("Zero at top"));
  }
  ShowControls();
}

void TModAxisDlg::BuildScaleGroup() {
  auto* group = new QGroupBox(QStringLiteral("Scale"), this);
  group->setObjectName(QStringLiteral("ScaleGroup"));
  auto* grid = new QGridLayout(group);
  Xaxis = Radio(group, "Xaxis", "X-Axis (lower)");
  YAxis1 = Radio(group, "YAxis1", "Y-Axis (left)");
  YAxis2 = Radio(group, "YAxis2", "Y-Axis (right)");
  XAxis2 = Radio(group, "XAxis2", "X-axis (upper)");
  grid->addWidget(Xaxis, 0, 0);
  grid->addWidget(YAxis1, 0, 1);
  grid->addWidget(XAxis2, 1, 0);
  grid->addWidget(YAxis2, 1, 1);
  ReverseCB = Check(group, "ReverseCB", "right to left");
  grid->addWidget(ReverseCB, 2, 0, 1, 2);
  MinVE = Edit(group, "MinVE");
  MaxVE = Edit(group, "MaxVE");
  IntervalV = Edit(group, "IntervalV");
  IntervalLabel = new QLabel(QStringLiteral("Interval"), group);
  grid->addWidget(new QLabel(QStringLiteral("Minimum"), group), 3, 0);
  grid->addWidget(MinVE, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Maximum"), group), 4, 0);
  grid->addWidget(MaxVE, 4, 1);
  grid->addWidget(IntervalLabel, 5, 0);
  grid->addWidget(IntervalV, 5, 1);
  SpinSegments = new QSpinBox(group);
  SpinSegments->setObjectName(QStringLiteral("SpinSegments"));
  // The spin box clamps what ShowControls puts in, and TakeControls reads the clamped number back:
  // a model value of 40 would show, and return, as 36. The arrows move by 2, but an odd number can
  // still be typed.
  SpinSegments->setRange(kSegmentsMin, kSegmentsMax);
  SpinSegments->setSingleStep(2);
  grid->addWidget(SpinSegments, 6, 1);
  LinearBox = Radio(group, "LinearBox", "Linear");
  LogBox = Radio(group, "LogBox", "Log");
  grid->addWidget(LinearBox, 7, 0);
  grid->addWidget(LogBox, 7, 1);
  GridBox = Check(group, "GridBox", "Grid lines");
  ZeroBox = Check(group, "ZeroBox", "Zero line");
  grid->addWidget(GridBox, 8, 0);
  grid->addWidget(ZeroBox, 8, 1);
  GridsorTicksC = new QPushButton(QStringLiteral("# Ticks/Division"), group);
  GridsorTicksC->setObjectName(QStringLiteral("GridsorTicksC"));
  GridsorTicksC->setFlat(true);
  MinorTicksV = Edit(group, "MinorTicksV");
  grid->addWidget(GridsorTicksC, 9, 0);
  grid->addWidget(MinorTicksV, 9, 1);
  LogTicks = Check(group, "LogTicks", "Show ticks at 2,3..9");
  grid->addWidget(LogTicks, 10, 0, 1, 2);
  AutoRescaleCB = Check(group, "AutoRescaleCB", "Automatic scaling");
  ClockwiseCB = Check(group, "ClockwiseCB", "Clockwise");
  grid->addWidget(AutoRescaleCB, 11, 0, 1, 2);
  grid->addWidget(ClockwiseCB, 12, 0, 1, 2);
  ScaleByLabel = new QLabel(QStringLiteral("Scale by 10^"), group);
  SpinScale = new QSpinBox(group);
  SpinScale->setObjectName(QStringLiteral("SpinScale"));
  SpinScale->setRange(-kScaleByLimit, kScaleByLimit);
  grid->addWidget(ScaleByLabel, 13, 0);
  grid->addWidget(SpinScale, 13, 1);
  ShowScaleBox = Check(group, "ShowScaleBox", "Show scale");
  grid->addWidget(ShowScaleBox, 14, 0, 1, 2);

  // The sides and the scale kinds are two sets of radio buttons in one
  // group box.
  auto* side_buttons = new QButtonGroup(group);
  // Radio buttons with the same parent exclude one another by default, so without the two groups a
  // click on Log would uncheck the axis side.
  auto* kind_buttons = new QButtonGroup(group);
  kind_buttons->addButton(LinearBox);
  kind_buttons->addButton(LogBox);
  // These numbers are the model's axis numbers, as AxisNo() returns them: 0 upper X, 1 lower X, 2
  // left Y, 3 right Y. ShowControls and SideClick test for the same values.
  const std::pair<QRadioButton*, std::int32_t> sides[] = {
      {XAxis2, 0}, {Xaxis, 1}, {YAxis1, 2}, {YAxis2, 3}};
  for (const auto& [button, side] : sides) {
    side_buttons->addButton(button);
    connect(button, &QRadioButton::clicked, this,
            [this, side = side] { SideClick(side); });
  }
  // textEdited fires for the user's typing but not for setText, so the Modified flags stay unset
  // when ShowControls fills the edits.
  connect(MinVE, &QLineEdit::textEdited, this,
          [this] { model_.c.MinModified = true; });
  connect(MaxVE, &QLineEdit::textEdited, this,
          [this] { model_.c.MaxModified = true; });
  connect(IntervalV, &QLineEdit::textEdited, this,
          [this] { model_.c.IntervalModified = true; });
  // Only controls whose click runs a model handler are connected through Handle. The others, such
  // as ReverseCB, ZeroBox or the spin boxes, just hold their state until the next TakeControls.
  connect(LogBox, &QRadioButton::clicked, this,
          [this] { Handle([this] { model_.LogBoxClick(); }); });
  connect(LinearBox, &QRadioButton::clicked, this,
          [this] { Handle([this] { model_.LinearBoxClick(); }); });
  connect(GridBox, &QCheckBox::clicked, this,
          [this] { Handle([this] { model_.GridBoxClick(); }); });
  connect(GridsorTicksC, &QPushButton::clicked, this,
          [this] { Handle([this] { model_.GridsorTicksClick(); }); });
  connect(AutoRescaleCB, &QCheckBox::clicked, this,
          [this] { Handle([this] { model_.AutoRescaleCBClick(); }); });
  connect(ShowScaleBox, &QCheckBox::clicked, this,
          [this] { Handle([this] { model_.ShowScaleBoxClick(); }); });
}

void TModAxisDlg::BuildDisplayGroup() {
  DisplayBox = new QGroupBox(QStringLiteral("Display"), this);
  DisplayBox->setObjectName(QStringLiteral("DisplayBox"));
  auto* grid = new QGridLayout(DisplayBox);
  Stylebox = new QToolButton(DisplayBox);
  Stylebox->setObjectName(QStringLiteral("Stylebox"));
  DigitBox = new QToolButton(DisplayBox);
  DigitBox->setObjectName(QStringLiteral("DigitBox"));
  StylePopUp = new QMenu(this);
  StylePopUp->setObjectName(QStringLiteral("StylePopUp"));
  for (const StyleItem& item : kModAxisDlgStyleItems) {
    QAction* a = StylePopUp->addAction(QString::fromLatin1(item.caption));
    a->setCheckable(true);
    a->setData(QChar::fromLatin1(item.letter));
    connect(a, &QAction::triggered, this,
            [this, letter = item.letter] { ChooseStyle(letter); });
  }
  DigitPopUp = new QMenu(this);
  DigitPopUp->setObjectName(QStringLiteral("DigitPopUp"));
  for (int d = 0; d <= 9; ++d) {
    QAction* a = DigitPopUp->addAction(QString::number(d));
    // The last "1" is appended after arg() because "N%11" would be read as place marker 11. For d
    // = 3 the name becomes "N31".
    a->setObjectName(QStringLiteral("N%1").arg(d) + QLatin1Char('1'));
    a->setCheckable(true);
    a->setData(d);
    connect(a, &QAction::triggered, this, [this, d] { ChooseDigits(d); });
  }
  // A press opens the box's menu at the box, the current item ticked.
  const auto open = [](QToolButton* box, QMenu* menu) {
    // The item's data is compared as text with the box's caption: the number 3 matches "3" on
    // DigitBox and the letter F matches "F" on Stylebox. The ticks are set afresh at each press,
    // which also undoes the toggle a click makes on a checkable item.
    for (QAction* a : menu->actions())
      a->setChecked(a->data().toString() == box->text());
    menu->popup(box->mapToGlobal(QPoint(0, box->height())));
  };
  connect(Stylebox, &QToolButton::pressed, this,
          [this, open] { open(Stylebox, StylePopUp); });
  connect(DigitBox, &QToolButton::pressed, this,
          [this, open] { open(DigitBox, DigitPopUp); });
  grid->addWidget(Stylebox, 0, 0);
  grid->addWidget(DigitBox, 0, 1);
  SFontBox = new QComboBox(DisplayBox);
  SFontBox->setObjectName(QStringLiteral("SFontBox"));
  // The position in this list is the model's FontNo (Default is 0, Symbol is 4), so reordering the
  // names would change which font a stored number means.
  for (const char* font :
       {"Default", "Arial", "Times New Roman", "Courier New", "Symbol",
        "Century SchoolBk", "Bookman Old Style", "MS Sans Serif"})
    SFontBox->addItem(QString::fromLatin1(font));
  grid->addWidget(SFontBox, 1, 0, 1, 2);
  SizeV = Edit(DisplayBox, "SizeV");
  grid->addWidget(new QLabel(QStringLiteral("Size"), DisplayBox), 2, 0);
  grid->addWidget(SizeV, 2, 1);
  BoldBox = Check(DisplayBox, "BoldBox", "Bold");
  ItalicBox = Check(DisplayBox, "ItalicBox", "Italic");
  grid->addWidget(BoldBox, 3, 0);
  grid->addWidget(ItalicBox, 3, 1);
  ColorBox = ColourNumberBox(DisplayBox, "ColorBox", /*white_frame=*/false);
  grid->addWidget(ColorBox, 4, 0, 1, 2);
  AngleLabel = new QLabel(QStringLiteral("Angle"), DisplayBox);
  OrientationEdit = new QSpinBox(DisplayBox);
  OrientationEdit->setObjectName(QStringLiteral("OrientationEdit"));
  OrientationEdit->setRange(-kAngleLimit, kAngleLimit);
  grid->addWidget(AngleLabel, 5, 0);
  grid->addWidget(OrientationEdit, 5, 1);
}

// StyleLetter and DigitText live only in the model; TakeControls doesn't read them from the
// buttons, so the change made inside Handle isn't overwritten. Automatic ('A') turns the digits
// box off, and any other letter turns it on.
void TModAxisDlg::ChooseStyle(char letter) {
  Handle([this, letter] {
    model_.c.StyleLetter = letter;
    model_.c.DigitsEnabled = letter != 'A';
  });
}

void TModAxisDlg::ChooseDigits(int digits) {
  Handle([this, digits] { model_.c.DigitText = std::to_string(digits); });
}

// Writes the whole of model_.c to the widgets. What is shown or enabled is decided here from the
// model's flags and from whether the plot is polar, so a handler only needs to change the model.
void TModAxisDlg::ShowControls() {
  showing_ = true;
  const ModAxisControls& c = model_.c;
  const bool polar = model_.IsPolar();
  const std::int32_t side = model_.AxisNo();
  XAxis2->setChecked(side == 0);
  Xaxis->setChecked(side == 1);
  YAxis1->setChecked(side == 2);
  YAxis2->setChecked(side == 3);
  XAxis2->setEnabled(c.X2Enabled);
  YAxis2->setEnabled(c.Y2Enabled);
  XAxis2->setVisible(!polar);
  YAxis2->setVisible(!polar);
  ReverseCB->setVisible(!polar);
  ReverseCB->setText(ToQString(model_.ReverseCaption()));
  ReverseCB->setChecked(c.Reverse);
  MinVE->setText(ToQString(c.MinText));
  // With MaxIsTwoPi the edit shows a symbol in place of MaxText, which is why TakeControls skips
  // this field in that case.
  MaxVE->setText(c.MaxIsTwoPi ? QStringLiteral("2\u03C0")
                              : ToQString(c.MaxText));
  IntervalV->setText(ToQString(c.IntervalText));
  MinVE->setEnabled(c.MinEnabled);
  MaxVE->setEnabled(c.MaxEnabled);
  IntervalV->setEnabled(c.IntervalEnabled);
  IntervalV->setVisible(c.IntervalShown);
  // One label serves both the interval edit and the segments spin box, so it is shown when either
  // of them is.
  IntervalLabel->setText(c.SegmentsShown ? QStringLiteral("# Segments")
                                         : QStringLiteral("Interval"));
  IntervalLabel->setVisible(c.IntervalShown || c.SegmentsShown);
  SpinSegments->setVisible(c.SegmentsShown);
  SpinSegments->setValue(c.Segments);
  LinearBox->setChecked(c.Linear);
  LogBox->setChecked(!c.Linear);
  // On a polar plot the pair means degrees or radians, so it also needs the segments to be shown;
  // otherwise ScaleKindShown alone decides.
  const bool kind_shown = c.ScaleKindShown && (!polar || c.SegmentsShown);
  LinearBox->setVisible(kind_shown);
  LogBox->setVisible(kind_shown);
  GridBox->setChecked(c.Grid);
  GridBox->setVisible(c.GridShown);
  ZeroBox->setChecked(c.Zero);
  ZeroBox->setVisible(c.ZeroShown);
  ClockwiseCB->setChecked(c.Clockwise);
  ClockwiseCB->setVisible(c.ClockwiseShown);
  MinorTicksV->setText(ToQString(c.MinorTicksText));
  MinorTicksV->setVisible(c.MinorShown);
  GridsorTicksC->setVisible(c.MinorShown);
  GridsorTicksC->setEnabled(c.MinorPanelEnabled);
  // While disabled, the button is drawn flat and looks like a plain label beside MinorTicksV; once
  // enabled, it can be pressed to switch between ticks and grids.
  GridsorTicksC->setFlat(!c.MinorPanelEnabled);
  GridsorTicksC->setText(c.GridsorTicks ? QStringLiteral("# Ticks/Division")
                                        : QStringLiteral("# Grids/Division"));
  LogTicks->setChecked(c.LogTicks);
  LogTicks->setVisible(c.LogTicksShown);
  AutoRescaleCB->setChecked(c.AutoRescale);
  AutoRescaleCB->setEnabled(c.AutoRescaleEnabled);
  AutoRescaleCB->setVisible(c.AutoRescaleShown);
  SpinScale->setValue(c.ScaleBy);
  SpinScale->setEnabled(c.ScaleByEnabled);
  SpinScale->setVisible(!polar);
  ScaleByLabel->setVisible(!polar);
  ShowScaleBox->setChecked(c.ShowScale);
  // The whole Display group follows ShowScale, so its font, size and format controls disappear
  // when the scale isn't shown.
  DisplayBox->setVisible(c.ShowScale);
  Stylebox->setText(QString(QChar::fromLatin1(c.StyleLetter)));
  Stylebox->setEnabled(c.FormatEnabled);
  DigitBox->setText(ToQString(c.DigitText));
  DigitBox->setEnabled(c.DigitsEnabled);
  SFontBox->setCurrentIndex(c.FontNo);
  SizeV->setText(ToQString(c.SizeText));
  BoldBox->setChecked(c.Bold);
  ItalicBox->setChecked(c.Italic);
  ColorBox->setCurrentIndex(c.ColorNo);
  OrientationEdit->setValue(c.Angle);
  OrientationEdit->setVisible(c.AngleShown);
  AngleLabel->setVisible(c.AngleShown);
  SameFontCB->setChecked(c.SameFont);
  showing_ = false;
}

// The reverse of ShowControls, apart from what the widgets can't give back: the style letter, the
// digits and the visibility and enabling flags. Hidden controls are read too and return what
// ShowControls last put in them. Texts are taken as typed, with no check here.
void TModAxisDlg::TakeControls() {
  ModAxisControls& c = model_.c;
  c.Reverse = ReverseCB->isChecked();
  c.MinText = FromQString(MinVE->text());
  // The edit holds the 2π symbol here, not a number to keep; reading it would replace MaxText with
  // that symbol.
  if (!c.MaxIsTwoPi) c.MaxText = FromQString(MaxVE->text());
  c.IntervalText = FromQString(IntervalV->text());
  c.Segments = SpinSegments->value();
  c.Linear = LinearBox->isChecked();
  c.Grid = GridBox->isChecked();
  c.Zero = ZeroBox->isChecked();
  c.Clockwise = ClockwiseCB->isChecked();
  c.MinorTicksText = FromQString(MinorTicksV->text());
  c.LogTicks = LogTicks->isChecked();
  c.AutoRescale = AutoRescaleCB->isChecked();
  c.ScaleBy = SpinScale->value();
  c.ShowScale = ShowScaleBox->isChecked();
  c.FontNo = SFontBox->currentIndex();
  c.SizeText = FromQString(SizeV->text());
  c.Bold = BoldBox->isChecked();
  c.Italic = ItalicBox->isChecked();
  c.ColorNo = ColorBox->currentIndex();
  c.Angle = OrientationEdit->value();
  c.SameFont = SameFontCB->isChecked();
}

void TModAxisDlg::ShowFlagged() {
  QLineEdit* edit = nullptr;
  switch (model_.c.Flagged) {
    case ModAxisField::None: return;
    case ModAxisField::Min: edit = MinVE; break;
    case ModAxisField::Max: edit = MaxVE; break;
    case ModAxisField::Interval: edit = IntervalV; break;
    case ModAxisField::MinorTicks: edit = MinorTicksV; break;
    case ModAxisField::Size: edit = SizeV; break;
  }
  // An edit can be hidden, as SizeV is when ShowScale is off and its group is gone; focus is then
  // left where it was.
  if (edit == nullptr || !edit->isVisible()) return;
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

void TModAxisDlg::SideClick(std::int32_t side) {
  if (showing_) return;
  // The entries of the side being left must reach the model before SwitchSide, which may refuse
  // them.
  TakeControls();
  const bool switched = model_.SwitchSide(side);
  // A rejected entry keeps the side shown; its edit is flagged.
  const ModAxisField flagged = model_.c.Flagged;
  // Qt has already checked the clicked button, so a refusal must move the mark back: with lower X
  // shown and right Y clicked, AxisNo() is still 1 and Xaxis is checked again. Checking the right
  // button clears the other in the exclusive group. The rest isn't redrawn, so the rejected text
  // stays in place to be corrected.
  if (!switched) {
    showing_ = true;
    XAxis2->setChecked(model_.AxisNo() == 0);
    Xaxis->setChecked(model_.AxisNo() == 1);
    YAxis1->setChecked(model_.AxisNo() == 2);
    YAxis2->setChecked(model_.AxisNo() == 3);
    showing_ = false;
    ShowFlagged();
    return;
  }
  ShowControls();
  model_.c.Flagged = flagged;
}

// A refusal by the model keeps the dialog open with the flagged edit selected; accept() is reached
// only after the model has agreed.
void TModAxisDlg::OKBtnClick() {
  TakeControls();
  if (!model_.OKBtnClick()) {
    ShowFlagged();
    return;
  }
  accept();
}

// Overridden so that Cancel, the Escape key and closing the window all run the model's cancel step
// before the dialog closes.
void TModAxisDlg::reject() {
  model_.CancelBtnClick();
  TDlgForm::reject();
}

}  // namespace kyv

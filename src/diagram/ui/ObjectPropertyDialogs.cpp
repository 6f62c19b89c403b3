// ObjectPropertyDialogs.cpp - the object dialogs' widgets.
#include "diagram/ui/ObjectPropertyDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <string_view>

#include "core/ui/ColourChooser.h"
#include "diagram/DiagramNewText.h"
#include "diagram/DiagramObjects.h"
#include "platform/ui/QtText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

namespace {

// Builds the property dialogs for a Diagram line, polyline, shape, group, check box and radio
// group. Each constructor fills its widgets from the Fields() of a model; OK copies the widgets
// back and calls the model's Ok(), which either lets the dialog close or names the field to
// correct. Colour panels are different: they write into the fields as soon as a colour is chosen,
// so the OK handlers do not read them. The shape and radio dialogs also pass some edits to the
// model at once, because other widgets or a preview depend on them. Samples are drawn by
// DrawDiagramObject, the routine for real objects.
constexpr std::int32_t kGroupHelpContext = 364;
constexpr int kNameLength = 20;
// Counts characters and not just digits: "-999" fits, "-1000" does not.
constexpr int kCoordinateDigits = 4;
constexpr int kLeastDialogWidth = 340;  // [px]

// The lowest byte is red: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor ObjectPropertyDialogsToQColor(std::int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// `o` drawn as the window draws it into a picture of `size`.
QPixmap ObjectSample(DiagramObjectRec& o, QSize size, QColor ground) {
  QPixmap pixmap(size);
  pixmap.fill(ground);
  const QtPlotTextMetrics metrics(&pixmap);
  PlotCanvas canvas(metrics);
  // The canvas only records what is drawn; the pixels appear when PlotPainter replays its items
  // below.
  DrawDiagramObject(canvas, ObjectDrawTarget{}, o, /*corners=*/false);
  QPainter painter(&pixmap);
  PlotPainter(painter, /*raster_target=*/true).Replay(canvas.Items());
  return pixmap;
}

// A horizontal line at half height with 5 pixels free at each end: a 60 x 14 sample runs from (5,
// 7) to (55, 7). `line_no` counts from 1.
QPixmap LineSample(std::int32_t line_no, QSize size) {
  DiagramObjectRec o;
  o.ObjectType = PlotObjecttype::PLine;
  o.LineNo = line_no;
  o.SingleArrow = true;
  o.theRect = {5, static_cast<std::int16_t>(size.height() / 2),
               static_cast<std::int16_t>(size.width() - 5),
               static_cast<std::int16_t>(size.height() / 2)};
  return ObjectSample(o, size, Qt::white);
}

// The box keeps a small margin, from (1, 1) to (38, 12) in a 40 x 14 sample. Its outline is white
// on the white ground, so only the fill shows.
QPixmap FillSample(std::int32_t style, std::int32_t colour, QSize size) {
  DiagramObjectRec o;
  o.ObjectType = PlotObjecttype::PBox;
  o.LineNo = 1;
  o.LineColor = kWhite;
  o.FillColor = colour;
  o.FillStyleNo = style;
  o.theRect = {1, 1, static_cast<std::int16_t>(size.width() - 2),
               static_cast<std::int16_t>(size.height() - 2)};
  return ObjectSample(o, size, Qt::white);
}

// A `length` of 0 leaves the edit at Qt's own limit. A positive one also cuts text already in the
// edit, as the limit is set after the text.
QLineEdit* ObjectPropertyDialogsEdit(QWidget* parent, const char* name,
                                     const std::string& text, int length = 0) {
  auto* e = new QLineEdit(ToQString(text), parent);
  e->setObjectName(QString::fromLatin1(name));
  if (length > 0) e->setMaxLength(length);
  return e;
}

QCheckBox* ObjectPropertyDialogsCheck(QWidget* parent, const char* name,
                                      const char* caption, bool on) {
  auto* b = new QCheckBox(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setChecked(on);
  return b;
}

// A colour panel: a click opens the colour chooser.
QPushButton* ColourPanel(QWidget* parent, const char* name, std::int32_t& colour,
                         std::function<void()> after = {}) {
  // The click handler keeps a reference to `colour`, so the variable must live as long as the
  // button; the dialogs pass a field of their own model. The colour chosen is stored there at
  // once, without waiting for OK.
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFixedSize(40, 20);
  const auto show = [b, &colour] {
    b->setStyleSheet(QStringLiteral("background-color: %1")
                         .arg(ObjectPropertyDialogsToQColor(colour).name()));
  };
  show();
  QObject::connect(b, &QPushButton::clicked, b, [b, &colour, show, after] {
    // A chooser closed without a colour changes nothing and does not run `after`.
    if (const auto c = ChooseColour(b, colour)) {
      // The colour is stored first because both show() and after() read it.
      colour = *c;
      show();
      if (after) after();
    }
  });
  return b;
}

QComboBox* LineTypeList(QWidget* parent, const char* name,
                        std::span<const std::string_view> names, int index) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setIconSize(QSize(60, 14));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto n = static_cast<std::int32_t>(i);
    if (names[i] == "None") {
      box->addItem(QStringLiteral("None"));
    } else {
      box->addItem(QIcon(LineSample(n + 1, QSize(60, 14))),
                   ToQString(names[i]));
    }
  }
  box->setCurrentIndex(index);
  return box;
}

// Rebuilds the fill list, since both its texts and its samples depend on the colour, and puts the
// selection back by index. Clearing and refilling emits currentIndexChanged, so a handler that
// calls this must not hang on that signal.
void FillFillList(QComboBox* box, std::int32_t colour) {
  // A list still empty has index -1, which becomes 0 so that the first entry is selected.
  const int at = std::max(0, box->currentIndex());
  box->clear();
  box->setIconSize(QSize(40, 14));
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(kObjectFillTypes.size()); ++i) {
    const QString text = ToQString(FillTypeItemText(i, colour));
    // These entries carry text without a sample: the first one, and the second while the colour is
    // white.
    if (i == 0 || (i == 1 && colour == kWhite)) {
      box->addItem(text);
    } else {
      box->addItem(QIcon(FillSample(i, colour, QSize(40, 14))), text);
    }
  }
  box->setCurrentIndex(at);
}

// The time-sequence group, the name group, Locked, Hide and the buttons.
void AddCommon(QDialog* d, QVBoxLayout* layout, ObjectDlgCommon& c,
               const FrameFields& frame, const NameFields& names,
               const char* name_caption) {
  c.AnimationGroup = new QGroupBox(QStringLiteral("Time Sequence Display"), d);
  c.AnimationGroup->setObjectName(QStringLiteral("AnimationGroup"));
  auto* row = new QHBoxLayout(c.AnimationGroup);
  row->addWidget(new QLabel(QStringLiteral("Display if frame #"), c.AnimationGroup));
  c.EqualGreaterCB = new QComboBox(c.AnimationGroup);
  c.EqualGreaterCB->setObjectName(QStringLiteral("EqualGreaterCB"));
  // The order matters: ReadCommon takes index 1 as "at least".
  c.EqualGreaterCB->addItems({QStringLiteral(" ="), QStringLiteral(">=")});
  c.EqualGreaterCB->setCurrentIndex(frame.at_least ? 1 : 0);
  row->addWidget(c.EqualGreaterCB);
  c.SpinFrame = new QSpinBox(c.AnimationGroup);
  c.SpinFrame->setObjectName(QStringLiteral("SpinFrame"));
  // Set before the value, because a spin box pins its value to its range.
  c.SpinFrame->setRange(0, 100000);
  c.SpinFrame->setValue(frame.frame);
  row->addWidget(c.SpinFrame);
  // A hidden group still holds its values, so ReadCommon hands back the frame settings it was
  // given.
  c.AnimationGroup->setVisible(frame.shown);
  layout->addWidget(c.AnimationGroup);

  c.ObjectNameGroup = new QGroupBox(QString::fromLatin1(name_caption), d);
  c.ObjectNameGroup->setObjectName(QStringLiteral("ObjectNameGroup"));
  auto* name_row = new QHBoxLayout(c.ObjectNameGroup);
  c.NameEdit = ObjectPropertyDialogsEdit(c.ObjectNameGroup, "NameEdit",
                                         names.name, kNameLength);
  name_row->addWidget(c.NameEdit);
  c.ObjectNameGroup->setVisible(names.name_shown);
  c.ObjectNameGroup->setEnabled(names.name_enabled);
  // A name is what is typed first.
  if (names.name_shown && names.name_enabled) c.NameEdit->setFocus();
  layout->addWidget(c.ObjectNameGroup);

  auto* checks = new QHBoxLayout;
  c.LockedB = ObjectPropertyDialogsCheck(d, "LockedB", "Locked", names.locked);
  c.HideB = ObjectPropertyDialogsCheck(d, "HideB", "Hide", names.hide);
  c.HideB->setVisible(names.hide_shown);
  checks->addWidget(c.LockedB);
  checks->addWidget(c.HideB);
  checks->addStretch(1);
  layout->addLayout(checks);

  auto* buttons = new QHBoxLayout;
  c.Delete = new QPushButton(QStringLiteral("Delete"), d);
  c.Delete->setObjectName(QStringLiteral("Delete"));
  c.OKBtn = new QPushButton(QStringLiteral("OK"), d);
  c.OKBtn->setObjectName(QStringLiteral("OKBtn"));
  // Enter presses OK while no other button takes it.
  c.OKBtn->setDefault(true);
  c.CancelBtn = new QPushButton(QStringLiteral("Cancel"), d);
  c.CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(c.Delete);
  buttons->addStretch(1);
  buttons->addWidget(c.OKBtn);
  buttons->addWidget(c.CancelBtn);
  layout->addLayout(buttons);
  // Only Cancel is wired here; ConnectButtons adds OK and Delete.
  QObject::connect(c.CancelBtn, &QPushButton::clicked, d, &QDialog::reject);
}

// Copies the shared widgets back into the fields before the model's Ok() judges them. Widgets that
// are hidden are read too and return what AddCommon put in, unless code changed them.
void ReadCommon(const ObjectDlgCommon& c, FrameFields& frame, NameFields& names) {
  frame.frame = c.SpinFrame->value();
  frame.at_least = c.EqualGreaterCB->currentIndex() == 1;
  names.name = FromQString(c.NameEdit->text());
  names.locked = c.LockedB->isChecked();
  names.hide = c.HideB->isChecked();
}

// The captions a name binds are underlined while a name is typed.
void UnderlineWhileNamed(const ObjectDlgCommon& c, std::vector<QWidget*> captions) {
  // Captures a copy of `c`, so AddCommon must have filled it before this is called.
  const auto follow = [c, captions](const QString& text) {
    // isHidden() is true only for a widget hidden on purpose, while isVisible() would be false for
    // all of them here, as the dialog is not on screen during its constructor. A name of spaces
    // alone counts as no name.
    const bool on = !text.trimmed().isEmpty() && !c.ObjectNameGroup->isHidden();
    for (QWidget* w : captions) {
      QFont f = w->font();
      f.setUnderline(on);
      w->setFont(f);
    }
  };
  QObject::connect(c.NameEdit, &QLineEdit::textChanged, c.NameEdit, follow);
  // Run once by hand, because a name already in the edit emits no signal.
  follow(c.NameEdit->text());
}

// A refused field keeps the focus, its text selected.
void FocusField(QLineEdit* e) {
  // Null is accepted and does nothing.
  if (e == nullptr) return;
  e->setFocus();
  e->selectAll();
}

QLabel* Caption(QWidget* parent, const char* name, const char* text) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}


// A dialog's name, caption and help context from its model.
template <typename Model>
QVBoxLayout* StartDialog(TDlgForm* d, const char* name, const Model& model) {
  // Works for a model that offers Caption() and HelpContext(). The layout returned is already
  // installed on the dialog, and the caller adds its groups to it from top to bottom.
  d->setObjectName(QString::fromLatin1(name));
  d->setWindowTitle(ToQString(model.Caption()));
  d->SetHelpContext(model.HelpContext());
  d->setMinimumWidth(kLeastDialogWidth);  // the caption whole
  return new QVBoxLayout(d);
}

// The "Line" group: colour panel and line-type list.
struct LineGroupParts {
  QGroupBox* box = nullptr;
  // Handed back so that a dialog can add rows of its own, as the polyline's Smooth box.
  QFormLayout* rows = nullptr;
  QLabel* colour_label = nullptr;
  QLabel* type_label = nullptr;
  QPushButton* colour = nullptr;
  QComboBox* list = nullptr;
};

// Builds the group and adds it to `layout`. `colour` is passed on by reference to the colour panel
// and must outlive it; the line type stays in the list until the dialog's OK reads it. `after`
// runs once a newly chosen colour has been stored.
LineGroupParts LineGroup(QWidget* d, QVBoxLayout* layout,
                         const char* colour_label, const char* type_label,
                         std::int32_t& colour,
                         std::span<const std::string_view> names, int index,
                         std::function<void()> after = {}) {
  LineGroupParts g;
  g.box = new QGroupBox(QStringLiteral("Line"), d);
  g.box->setObjectName(QStringLiteral("GridLineBox"));
  g.rows = new QFormLayout(g.box);
  g.colour_label = Caption(g.box, colour_label, "Color");
  g.colour = ColourPanel(g.box, "LineColorBox", colour, std::move(after));
  g.rows->addRow(g.colour_label, g.colour);
  g.type_label = Caption(g.box, type_label, "Type");
  g.list = LineTypeList(g.box, "LineBox", names, index);
  g.rows->addRow(g.type_label, g.list);
  layout->addWidget(g.box);
  return g;
}

// The "Fill" group: colour panel, fill-type list and Transparent; `chosen`
// follows a colour chosen.
struct FillGroupParts {
  QGroupBox* box = nullptr;
  QLabel* colour_label = nullptr;
  QLabel* type_label = nullptr;
  QPushButton* colour = nullptr;
  QComboBox* list = nullptr;
  QCheckBox* transparent = nullptr;
};

// Builds the group around a colour held by reference, as LineGroup does. `chosen` runs after the
// panel has stored the new colour, which is when the dialogs tell their model and rebuild the
// list, whose samples still show the old colour.
FillGroupParts FillGroup(QWidget* d, QVBoxLayout* layout, std::int32_t& colour,
                         int index, bool transparent,
                         std::function<void()> chosen) {
  FillGroupParts g;
  g.box = new QGroupBox(QStringLiteral("Fill"), d);
  g.box->setObjectName(QStringLiteral("FillBox"));
  auto* rows = new QFormLayout(g.box);
  g.colour_label = Caption(g.box, "FillColorLabel", "Color");
  g.list = new QComboBox(g.box);
  g.list->setObjectName(QStringLiteral("FillStyleBox"));
  g.colour = ColourPanel(g.box, "FillColorBox", colour, std::move(chosen));
  rows->addRow(g.colour_label, g.colour);
  g.type_label = Caption(g.box, "FillTypeLabel", "Type");
  FillFillList(g.list, colour);
  // Filling an empty list selects its first entry, so the stored fill type has to be set
  // afterwards.
  g.list->setCurrentIndex(index);
  rows->addRow(g.type_label, g.list);
  g.transparent = ObjectPropertyDialogsCheck(g.box, "TransparentCB",
                                             "Transparent", transparent);
  rows->addRow(g.transparent);
  layout->addWidget(g.box);
  return g;
}

// OK runs `ok`; Delete runs the caller's delete and closes the dialog.
void ConnectButtons(QDialog* d, const ObjectDlgCommon& c,
                    std::function<void()> ok,
                    const std::function<void()>& delete_selected) {
  QObject::connect(c.OKBtn, &QPushButton::clicked, d, std::move(ok));
  // `delete_selected` is captured by reference: it must outlive the dialog's connection, and a
  // function assigned after construction is still found at the click. Left empty, the dialog
  // merely closes with the deleted result. The fields are not read back on this path.
  QObject::connect(c.Delete, &QPushButton::clicked, d, [d, &delete_selected] {
    if (delete_selected) delete_selected();
    d->done(kObjectDlgDeleted);
  });
}

}  // namespace

// ------------------------------------------------------------- line

namespace {

// Reports the height of a mouse press, measured from the label's top edge, to the function it was
// given. That function must not be empty, as it is called without a test.
class SampleLabel : public QLabel {
 public:
  SampleLabel(QWidget* parent, std::function<void(int)> pressed)
      : QLabel(parent), pressed_(std::move(pressed)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressed_(event->position().toPoint().y());
  }

 private:
  std::function<void(int)> pressed_;
};

}  // namespace

// Builds the line dialog from top to bottom: arrows, line, end points and the common part. The
// model is made from `line` first, since each widget takes its start value from the model's
// fields. The sample of arrow heads is drawn last because it reads the size bar and the
// double-arrow box.
TPlotLineDlg::TPlotLineDlg(QWidget* parent, PlotObjectRec& line,
                           ObjectDlgPlace place)
    : TDlgForm(parent), model_(line, std::move(place)) {
  LineDlgFields& f = model_.Fields();
  QVBoxLayout* layout = StartDialog(this, "PlotLineDlg", model_);
  auto* arrows = new QGroupBox(QStringLiteral("Arrow type"), this);
  arrows->setObjectName(QStringLiteral("GroupBox1"));
  auto* arrow_row = new QHBoxLayout(arrows);
  auto* radios = new QVBoxLayout;
  // The order must follow the values of ArrowHeadType: index i is compared with the stored arrow
  // here and cast back to the type in OKBtnClick.
  static const char* const kRadioNames[] = {"PlainB", "FilledB", "OpenB",
                                            "SimpleB", "StickB"};
  for (int i = 0; i < 5; ++i) {
    ArrowButtons[i] = new QRadioButton(arrows);
    ArrowButtons[i]->setObjectName(QString::fromLatin1(kRadioNames[i]));
    ArrowButtons[i]->setChecked(static_cast<int>(f.arrow) == i);
    // Five rows of 22 pixels match the 110-pixel sample beside them, whose lines are also 22
    // pixels apart.
    ArrowButtons[i]->setFixedHeight(22);
    radios->addWidget(ArrowButtons[i]);
  }
  arrow_row->addLayout(radios);
  SolidArrowImage = new SampleLabel(arrows, [this](int y) { SolidArrowImageMouseDown(y); });
  SolidArrowImage->setObjectName(QStringLiteral("SolidArrowImage"));
  SolidArrowImage->setFixedSize(80, 110);
  arrow_row->addWidget(SolidArrowImage);
  auto* size_col = new QVBoxLayout;
  size_col->addWidget(Caption(arrows, "ArrowSize", "Arrow Size"));
  SizeBar = new QSlider(Qt::Horizontal, arrows);
  SizeBar->setObjectName(QStringLiteral("SizeBar"));
  SizeBar->setRange(1, 10);
  // Set before the signals are connected below, so filling the widgets draws nothing.
  SizeBar->setValue(f.arrow_size);
  size_col->addWidget(SizeBar);
  DoubleArrowB = ObjectPropertyDialogsCheck(arrows, "DoubleArrowB",
                                            "Double arrow", f.double_arrow);
  size_col->addWidget(DoubleArrowB);
  size_col->addStretch(1);
  arrow_row->addLayout(size_col);
  layout->addWidget(arrows);
  // The size and the double arrow change all five samples, so each change redraws the whole
  // picture.
  connect(SizeBar, &QSlider::valueChanged, this, [this] { DrawArrowHeads(); });
  connect(DoubleArrowB, &QCheckBox::toggled, this, [this] { DrawArrowHeads(); });

  const LineGroupParts line_group =
      LineGroup(this, layout, "ColorLabel", "LineStyleLabel", f.line_colour,
                kObjectLineTypes, f.line_type);
  LineColorBox = line_group.colour;
  LineBox = line_group.list;

  auto* ends = new QHBoxLayout;
  auto* start = new QGroupBox(QStringLiteral("Start (pixels)"), this);
  start->setObjectName(QStringLiteral("BoundsG"));
  auto* start_rows = new QFormLayout(start);
  QLabel* x1 = Caption(start, "X1Label", "X1");
  QLabel* y1 = Caption(start, "Y1Label", "Y1");
  StartXE =
      ObjectPropertyDialogsEdit(start, "StartXE", f.x1, kCoordinateDigits);
  StartYE =
      ObjectPropertyDialogsEdit(start, "StartYE", f.y1, kCoordinateDigits);
  start_rows->addRow(x1, StartXE);
  start_rows->addRow(y1, StartYE);
  auto* end = new QGroupBox(QStringLiteral("End (Pixels)"), this);
  end->setObjectName(QStringLiteral("Size"));
  auto* end_rows = new QFormLayout(end);
  QLabel* x2 = Caption(end, "X2Label", "X2");
  QLabel* y2 = Caption(end, "Y2Label", "Y2");
  EndXE = ObjectPropertyDialogsEdit(end, "EndXE", f.x2, kCoordinateDigits);
  EndYE = ObjectPropertyDialogsEdit(end, "EndYE", f.y2, kCoordinateDigits);
  end_rows->addRow(x2, EndXE);
  end_rows->addRow(y2, EndYE);
  // All four edits share one switch; a disabled edit still shows its value and is still read on
  // OK.
  for (QLineEdit* e : {StartXE, StartYE, EndXE, EndYE})
    e->setEnabled(f.coordinates_enabled);
  ends->addWidget(start);
  ends->addWidget(end);
  layout->addLayout(ends);

  AddCommon(this, layout, c, f.frame, f.names, "Name");
  // Must come after AddCommon, which creates the name edit and the Hide box used here.
  UnderlineWhileNamed(c, {x1, y1, x2, y2, line_group.colour_label, c.HideB,
                          line_group.type_label});
  ConnectButtons(this, c, [this] { OKBtnClick(); }, DeleteSelected);
  DrawArrowHeads();
}

// Turns a press on the picture into a choice of arrow: the model maps the height to an arrow type,
// whose value is the index of the radio button. Checking that button releases the others, as radio
// buttons with one parent exclude each other.
void TPlotLineDlg::SolidArrowImageMouseDown(int y) {
  const int kind = static_cast<int>(LineDlgModel::ArrowOfSampleRow(y));
  ArrowButtons[kind]->setChecked(true);
}

// Paints one sample line for each arrow type with the size and the single or double setting the
// widgets hold now, not those in the model's fields. All five are recorded on one canvas and then
// replayed together into the pixmap.
void TPlotLineDlg::DrawArrowHeads() {
  QPixmap pixmap(SolidArrowImage->size());
  pixmap.fill(QColor(192, 192, 192));
  const QtPlotTextMetrics metrics(&pixmap);
  PlotCanvas canvas(metrics);
  const int w = SolidArrowImage->width();
  for (int row = 0; row < 5; ++row) {
    DiagramObjectRec o;
    o.ObjectType = PlotObjecttype::PLine;
    o.LineNo = 1;
    o.ArrowHead = static_cast<ArrowHeadType>(row);
    // For a line, Curvature carries the size of the arrow head.
    o.Curvature = SizeBar->value();
    o.SingleArrow = !DoubleArrowB->isChecked();
    // The lines lie at y 10, 32, 54, 76 and 98, one for each radio button beside them.
    const auto y = static_cast<std::int16_t>(10 + 22 * row);
    o.theRect = {2, y, static_cast<std::int16_t>(w - 4), y};
    DrawDiagramObject(canvas, ObjectDrawTarget{}, o, /*corners=*/false);
  }
  QPainter painter(&pixmap);
  PlotPainter(painter, /*raster_target=*/true).Replay(canvas.Items());
  // The painter must let go of the pixmap before the label takes it.
  painter.end();
  SolidArrowImage->setPixmap(pixmap);
}

// Copies the widgets into the fields and lets the model judge them. The coordinates go over as
// typed, since checking them is the model's task. The line colour is missing here because its
// panel has already stored it.
void TPlotLineDlg::OKBtnClick() {
  LineDlgFields& f = model_.Fields();
  for (int i = 0; i < 5; ++i)
    if (ArrowButtons[i]->isChecked()) f.arrow = static_cast<ArrowHeadType>(i);
  f.arrow_size = SizeBar->value();
  f.double_arrow = DoubleArrowB->isChecked();
  f.line_type = LineBox->currentIndex();
  f.x1 = FromQString(StartXE->text());
  f.y1 = FromQString(StartYE->text());
  f.x2 = FromQString(EndXE->text());
  f.y2 = FromQString(EndYE->text());
  ReadCommon(c, f.frame, f.names);
  switch (model_.Ok()) {
    // Only this case closes the dialog; each of the others leaves it open with the refused field
    // selected for retyping.
    case ObjectDlgField::None: accept(); return;
    case ObjectDlgField::X1: FocusField(StartXE); return;
    case ObjectDlgField::Y1: FocusField(StartYE); return;
    case ObjectDlgField::X2: FocusField(EndXE); return;
    case ObjectDlgField::Y2: FocusField(EndYE); return;
    // A refusal that names none of the four coordinates is taken to concern the name.
    default: FocusField(c.NameEdit); return;
  }
}

// ---------------------------------------------------------- polyline

TPolyLineDlg::TPolyLineDlg(QWidget* parent, PlotObjectRec& figure,
                           ObjectDlgPlace place)
    : TDlgForm(parent), model_(figure, std::move(place)) {
  // A reference into the model, so the colour panels below write straight to the fields that OK
  // later submits.
  PolyLineDlgFields& f = model_.Fields();
  QVBoxLayout* layout = StartDialog(this, "PolyLineDlg", model_);
  const LineGroupParts line_group =
      LineGroup(this, layout, "ColorLabel", "LineTypeLabel", f.line_colour,
                kObjectLineTypes, f.line_type);
  LineColorBox = line_group.colour;
  LineBox = line_group.list;
  SmoothBox = ObjectPropertyDialogsCheck(line_group.box, "SmoothBox", "Smooth",
                                         f.smooth);
  // Hidden or not, the box starts from the stored value, so OK returns that value when the user
  // cannot reach it.
  SmoothBox->setVisible(f.smooth_shown);
  line_group.rows->addRow(SmoothBox);

  const FillGroupParts fill =
      FillGroup(this, layout, f.fill_colour, f.fill_type, f.transparent, [this] {
        // The panel has already written the new colour into this field; the call lets the model
        // react to it. The list is then rebuilt for the colour, and its index is taken from the
        // model again, as the model may have changed the fill type.
        model_.SetFillColour(model_.Fields().fill_colour);
        FillFillList(FillStyleBox, model_.Fields().fill_colour);
        FillStyleBox->setCurrentIndex(model_.Fields().fill_type);
      });
  FillBox = fill.box;
  FillColorBox = fill.colour;
  FillStyleBox = fill.list;
  TransparentCB = fill.transparent;
  // The lists inside stay filled while the group is hidden, because OKBtnClick reads them in
  // either case.
  FillBox->setVisible(f.fill_shown);

  BoundsG = new QGroupBox(QStringLiteral("Location (pixels)"), this);
  BoundsG->setObjectName(QStringLiteral("BoundsG"));
  auto* bounds_rows = new QFormLayout(BoundsG);
  QLabel* left_label = Caption(BoundsG, "LeftLabel", "Left");
  QLabel* top_label = Caption(BoundsG, "TopLabel", "Top");
  // Unlike the line dialog's coordinates, these edits have no limit of four characters.
  LeftE = ObjectPropertyDialogsEdit(BoundsG, "LeftE", f.left);
  TopE = ObjectPropertyDialogsEdit(BoundsG, "TopE", f.top);
  bounds_rows->addRow(left_label, LeftE);
  bounds_rows->addRow(top_label, TopE);
  BoundsG->setVisible(f.location_shown);
  layout->addWidget(BoundsG);

  AddCommon(this, layout, c, f.frame, f.names, "Name");
  // The captions must exist by now, and `c` must have been filled by AddCommon.
  UnderlineWhileNamed(c, {line_group.colour_label, fill.colour_label,
                          fill.type_label, line_group.type_label, c.HideB,
                          TransparentCB, left_label, top_label});
  ConnectButtons(this, c, [this] { OKBtnClick(); }, DeleteSelected);
}

// Collects the fields and submits them as the line dialog does. Smooth, fill and location are read
// even when their widgets are hidden, which gives back the values they were filled with. Both
// colours are already in the fields.
void TPolyLineDlg::OKBtnClick() {
  PolyLineDlgFields& f = model_.Fields();
  f.line_type = LineBox->currentIndex();
  f.smooth = SmoothBox->isChecked();
  f.fill_type = FillStyleBox->currentIndex();
  f.transparent = TransparentCB->isChecked();
  f.left = FromQString(LeftE->text());
  f.top = FromQString(TopE->text());
  ReadCommon(c, f.frame, f.names);
  switch (model_.Ok()) {
    case ObjectDlgField::None: accept(); return;
    case ObjectDlgField::Left: FocusField(LeftE); return;
    case ObjectDlgField::Top: FocusField(TopE); return;
    // Answers other than Left and Top send the user to the name edit.
    default: FocusField(c.NameEdit); return;
  }
}

// ------------------------------------------------------------ shape

namespace {

// Entering a size edit.
class FocusInFilter : public QObject {
 public:
  // Calls `entered` each time a widget it is installed on receives the focus. The event is passed
  // on, so the widget still handles its focus as usual. One filter can serve several widgets, as
  // it does not look at which one was entered.
  FocusInFilter(QObject* parent, std::function<void()> entered)
      : QObject(parent), entered_(std::move(entered)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) entered_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> entered_;
};

}  // namespace

// Builds the shape dialog, in which the kind of object decides which groups are visible. `shape`
// is kept by reference for the sample's proportions and must outlive the dialog. `client_width` is
// the window width that the fill-window box uses; it is copied, so a later resize is not noticed.
TPlotBoxDlg::TPlotBoxDlg(QWidget* parent, PlotObjectRec& shape,
                         ObjectDlgPlace place, std::int32_t client_width)
    : TDlgForm(parent), shape_(shape), model_(shape, std::move(place)) {
  ShapeDlgFields& f = model_.Fields();
  QVBoxLayout* layout = StartDialog(this, "PlotBoxDlg", model_);
  auto* type = new QGroupBox(QStringLiteral("Type"), this);
  type->setObjectName(QStringLiteral("GroupBox1"));
  auto* type_row = new QHBoxLayout(type);
  Image2 = Caption(type, "Image2", "");
  // The sample coordinates in DrawFacsimile are laid out for this size.
  Image2->setFixedSize(69, 69);
  type_row->addWidget(Image2);
  CurveBar = new QSlider(Qt::Horizontal, type);
  CurveBar->setObjectName(QStringLiteral("CurveBar"));
  CurveBar->setRange(0, 100);
  CurveBar->setValue(f.curve);
  // Kept even when hidden, since DrawFacsimile and OKBtnClick read its value.
  CurveBar->setVisible(f.curve_shown);
  type_row->addWidget(CurveBar);
  type->setVisible(f.line_fill_shown);
  layout->addWidget(type);

  const LineGroupParts line_group =
      LineGroup(this, layout, "LineColorLabel", "LineTypeLabel", f.line_colour,
                kShapeLineTypes, f.line_type, [this] { DrawFacsimile(); });
  LineColorBox = line_group.colour;
  LineBox = line_group.list;
  line_group.box->setVisible(f.line_fill_shown);
  const FillGroupParts fill =
      FillGroup(this, layout, f.fill_colour, f.fill_type, f.transparent, [this] {
        // Tells the model about the colour the panel has just stored, then shows what the model
        // made of it.
        model_.SetFillColour(model_.Fields().fill_colour);
        ShowFillColour();
      });
  FillColorBox = fill.colour;
  FillStyleBox = fill.list;
  TransparentCB = fill.transparent;
  fill.box->setVisible(f.line_fill_shown);

  auto* place_row = new QHBoxLayout;
  auto* bounds = new QGroupBox(QStringLiteral("Location (pixels)"), this);
  bounds->setObjectName(QStringLiteral("BoundsG"));
  auto* bounds_rows = new QFormLayout(bounds);
  QLabel* left_label = Caption(bounds, "LeftLabel", "Left");
  QLabel* top_label = Caption(bounds, "TopLabel", "Top");
  LeftE = ObjectPropertyDialogsEdit(bounds, "LeftE", f.left);
  TopE = ObjectPropertyDialogsEdit(bounds, "TopE", f.top);
  bounds_rows->addRow(left_label, LeftE);
  bounds_rows->addRow(top_label, TopE);
  // The switch for the location also governs the angle group further down.
  bounds->setEnabled(f.location_enabled);
  place_row->addWidget(bounds);
  auto* size = new QGroupBox(QStringLiteral("Size (pixels)"), this);
  size->setObjectName(QStringLiteral("SizeG"));
  auto* size_rows = new QFormLayout(size);
  QLabel* width_label = Caption(size, "WidthLabel", "Width");
  QLabel* height_label = Caption(size, "HeightLabel", "Height");
  WidthE = ObjectPropertyDialogsEdit(size, "WidthE", f.width);
  HeightE = ObjectPropertyDialogsEdit(size, "HeightE", f.height);
  size_rows->addRow(width_label, WidthE);
  size_rows->addRow(height_label, HeightE);
  AspectCB = ObjectPropertyDialogsCheck(size, "AspectCB", "Fix aspect ratio",
                                        f.aspect);
  size_rows->addRow(AspectCB);
  place_row->addWidget(size);
  layout->addLayout(place_row);
  FillWindowCB = ObjectPropertyDialogsCheck(
      this, "FillWindowCB", "Set width to fill window", f.fill_window);
  FillWindowCB->setVisible(f.fill_window_shown);
  layout->addWidget(FillWindowCB);

  AngleGroup = new QGroupBox(QStringLiteral("Angle (deg)"), this);
  AngleGroup->setObjectName(QStringLiteral("AngleGroup"));
  auto* angle_row = new QHBoxLayout(AngleGroup);
  AngleEdit = ObjectPropertyDialogsEdit(AngleGroup, "AngleEdit", f.angle);
  angle_row->addWidget(AngleEdit);
  AngleGroup->setVisible(f.angle_shown);
  // Follows the location: an object whose place cannot be edited cannot be turned here either.
  AngleGroup->setEnabled(f.location_enabled);
  layout->addWidget(AngleGroup);

  PMetaTransparent = ObjectPropertyDialogsCheck(
      this, "PMetaTransparent", "Transparent", f.picture_transparent);
  // Each of the three picture options has its own check box, but the two flips appear together.
  PMetaTransparent->setVisible(f.picture_transparent_shown);
  FlipHorizontal1 = ObjectPropertyDialogsCheck(
      this, "FlipHorizontal1", "Flip Horizontal", f.flip_horizontal);
  FlipVertical1 = ObjectPropertyDialogsCheck(this, "FlipVertical1",
                                             "Flip Vertical", f.flip_vertical);
  FlipHorizontal1->setVisible(f.flips_shown);
  FlipVertical1->setVisible(f.flips_shown);
  auto* picture_row = new QHBoxLayout;
  picture_row->addWidget(PMetaTransparent);
  picture_row->addWidget(FlipHorizontal1);
  picture_row->addWidget(FlipVertical1);
  picture_row->addStretch(1);
  layout->addLayout(picture_row);

  AddCommon(this, layout, c, f.frame, f.names, "Name");
  UnderlineWhileNamed(c, {left_label, top_label, width_label, height_label,
                          fill.colour_label, fill.box, line_group.box,
                          line_group.colour_label, c.HideB,
                          line_group.type_label, fill.type_label,
                          TransparentCB, AngleGroup});

  // Focus arrives before typing, so the model has heard EnterSize before WidthChanged or
  // HeightChanged reaches it.
  auto* entering = new FocusInFilter(this, [this] { model_.EnterSize(); });
  WidthE->installEventFilter(entering);
  HeightE->installEventFilter(entering);
  // textEdited reports typing and not setText, so writing the height here does not start the
  // height's handler, and the two edits cannot drive each other in a loop.
  connect(WidthE, &QLineEdit::textEdited, this, [this](const QString& t) {
    // The check box is otherwise read only on OK, but the model needs its present state to work
    // out the other side.
    model_.Fields().aspect = AspectCB->isChecked();
    model_.WidthChanged(FromQString(t));
    HeightE->setText(ToQString(model_.Fields().height));
  });
  connect(HeightE, &QLineEdit::textEdited, this, [this](const QString& t) {
    // Mirrors the width's handler: the height typed goes in and the width is read back.
    model_.Fields().aspect = AspectCB->isChecked();
    model_.HeightChanged(FromQString(t));
    WidthE->setText(ToQString(model_.Fields().width));
  });
  connect(FillWindowCB, &QCheckBox::toggled, this, [this, client_width](bool on) {
    // Clearing the box leaves the width as it is; the earlier size is not restored.
    if (!on) return;
    // Called here as well because this path changes the size without either edit having received
    // the focus.
    model_.EnterSize();
    model_.FillWindow(client_width);
    WidthE->setText(ToQString(model_.Fields().width));
    HeightE->setText(ToQString(model_.Fields().height));
  });
  connect(CurveBar, &QSlider::valueChanged, this, [this] { DrawFacsimile(); });
  // The line list is not refilled after construction, so currentIndexChanged will do here and
  // covers the keyboard as well.
  connect(LineBox, &QComboBox::currentIndexChanged, this,
          [this] { DrawFacsimile(); });
  // `activated` is needed here, as ShowFillColour refills this list: with currentIndexChanged the
  // refill would call the handler again, and the passing index would be stored as the user's
  // choice.
  connect(FillStyleBox, &QComboBox::activated, this, [this](int index) {
    model_.SetFillType(index);
    ShowFillColour();
  });
  ConnectButtons(this, c, [this] { OKBtnClick(); }, DeleteSelected);
  // Gives the model its starting point before any size edit has been entered.
  model_.EnterSize();
  // Drawn last, since it reads the line list, the fill list and the curve bar.
  DrawFacsimile();
}

// Brings the panel, the fill list and the sample in line with the model. The panel is coloured
// here too because SetFillType may change the colour without the panel having been clicked. The
// list is rebuilt before its index is set, as its samples depend on the colour.
void TPlotBoxDlg::ShowFillColour() {
  const ShapeDlgFields& f = model_.Fields();
  FillColorBox->setStyleSheet(
      QStringLiteral("background-color: %1")
          .arg(ObjectPropertyDialogsToQColor(f.fill_colour).name()));
  FillFillList(FillStyleBox, f.fill_colour);
  FillStyleBox->setCurrentIndex(f.fill_type);
  DrawFacsimile();
}

// Draws a small likeness of the shape from the list and slider positions together with the two
// colours in the fields. Line and fill type are taken from the widgets because the fields may not
// have them until OK.
void TPlotBoxDlg::DrawFacsimile() {
  const ShapeDlgFields& f = model_.Fields();
  DiagramObjectRec o;
  o.ObjectType = model_.Kind();
  // Only boxes and circles have a sample; for other kinds the label is left empty.
  if (o.ObjectType != PlotObjecttype::PBox &&
      o.ObjectType != PlotObjecttype::PCircle) {
    Image2->clear();
    return;
  }
  o.LineColor = f.line_colour;
  // Line numbers count from 1 and list indexes from 0; the fill style below takes its index
  // unchanged.
  o.LineNo = LineBox->currentIndex() + 1;
  o.FillColor = f.fill_colour;
  o.FillStyleNo = FillStyleBox->currentIndex();
  o.Curvature = CurveBar->value();
  if (o.ObjectType == PlotObjecttype::PBox) {
    // A box is shown at one fixed size, 59 by 30 pixels, whatever its real proportions.
    o.theRect = {5, 10, 64, 40};
  } else {
    // The proportions come from the shape's stored rectangle, so a size typed into the dialog does
    // not alter the sample.
    const Point32 s = EllipseSampleSize(shape_.theRect.Right - shape_.theRect.Left,
                                        shape_.theRect.Bottom - shape_.theRect.Top);
    // Centres the ellipse in a 60 x 60 field that starts at 5: a sample size of 60 x 30 gives x0 5
    // and y0 20, so the rectangle runs from (5, 20) to (65, 50).
    const int x0 = (60 - s.X) / 2 + 5;
    const int y0 = (60 - s.Y) / 2 + 5;
    o.theRect = {static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                 static_cast<std::int16_t>(x0 + s.X),
                 static_cast<std::int16_t>(y0 + s.Y)};
  }
  // The dialog's button colour serves as the ground.
  Image2->setPixmap(ObjectSample(o, Image2->size(), palette().button().color()));
}

// Gathers the widgets into the fields and submits them. Width and height are read again although
// typing has already passed them to the model, so that the texts on screen are what gets checked.
// Options that do not apply to this kind of object come back as they were filled in.
void TPlotBoxDlg::OKBtnClick() {
  ShapeDlgFields& f = model_.Fields();
  f.line_type = LineBox->currentIndex();
  f.fill_type = FillStyleBox->currentIndex();
  f.transparent = TransparentCB->isChecked();
  f.curve = CurveBar->value();
  f.left = FromQString(LeftE->text());
  f.top = FromQString(TopE->text());
  f.width = FromQString(WidthE->text());
  f.height = FromQString(HeightE->text());
  f.aspect = AspectCB->isChecked();
  f.fill_window = FillWindowCB->isChecked();
  f.angle = FromQString(AngleEdit->text());
  f.picture_transparent = PMetaTransparent->isChecked();
  f.flip_horizontal = FlipHorizontal1->isChecked();
  f.flip_vertical = FlipVertical1->isChecked();
  ReadCommon(c, f.frame, f.names);
  switch (model_.Ok()) {
    case ObjectDlgField::None: accept(); return;
    case ObjectDlgField::Left: FocusField(LeftE); return;
    case ObjectDlgField::Top: FocusField(TopE); return;
    case ObjectDlgField::Width: FocusField(WidthE); return;
    case ObjectDlgField::Height: FocusField(HeightE); return;
    case ObjectDlgField::Angle: FocusField(AngleEdit); return;
    // Anything but a refused place, size or angle is treated as a refused name.
    default: FocusField(c.NameEdit); return;
  }
}

// ------------------------------------------------------------ group

TDiagGroupDlg::TDiagGroupDlg(QWidget* parent, DiagramObjectRec& group)
    : TDlgForm(parent, kGroupHelpContext), model_(group) {
  // A group offers only lock, hide and a name. This dialog therefore has no Delete button, frame
  // settings or object samples, and it builds its widgets without AddCommon.
  const NameFields& f = model_.Fields();
  setObjectName(QStringLiteral("DiagGroupDlg"));
  setWindowTitle(QStringLiteral("Group Attributes"));
  auto* layout = new QVBoxLayout(this);
  LockedB = ObjectPropertyDialogsCheck(this, "LockedB", "Locked", f.locked);
  HideB = ObjectPropertyDialogsCheck(this, "HideB", "Hide", f.hide);
  layout->addWidget(LockedB);
  layout->addWidget(HideB);
  auto* name_group = new QGroupBox(QStringLiteral("Group Name"), this);
  name_group->setObjectName(QStringLiteral("ObjectNameGroup"));
  auto* row = new QHBoxLayout(name_group);
  NameEdit =
      ObjectPropertyDialogsEdit(name_group, "NameEdit", f.name, kNameLength);
  row->addWidget(NameEdit);
  layout->addWidget(name_group);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  // Enter in the name edit therefore confirms the dialog.
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Stores the three settings and submits them. The name is the only text here, so a refusal of
// whatever kind returns the focus to it.
void TDiagGroupDlg::OKBtnClick() {
  NameFields& f = model_.Fields();
  f.locked = LockedB->isChecked();
  f.hide = HideB->isChecked();
  f.name = FromQString(NameEdit->text());
  if (model_.Ok() == ObjectDlgField::None) {
    accept();
    return;
  }
  FocusField(NameEdit);
}

// ------------------------------------------- check boxes and radio groups

namespace {

QPlainTextEdit* Memo(QWidget* parent, const char* name, const std::string& text) {
  auto* m = new QPlainTextEdit(ToQString(text), parent);
  m->setObjectName(QString::fromLatin1(name));
  // A fixed height keeps the dialog compact; longer text scrolls inside the edit.
  m->setFixedHeight(70);
  return m;
}

// Makes a spin box whose start value is pinned to the limits: with limits of 5 and 44, a stored 50
// shows as 44.
QSpinBox* ObjectPropertyDialogsSpin(QWidget* parent, const char* name, int low,
                                    int high, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  // The limits must come first, as a new spin box ends at 99 and would cut a larger value.
  s->setRange(low, high);
  s->setValue(value);
  return s;
}

// The parts both control dialogs have, made in one place.
struct ControlDlgParts {
  QVBoxLayout* layout = nullptr;
  // Returned with `place` so that the radio dialog can add its counts beside the font group, and
  // its width and height under the location.
  QHBoxLayout* top_row = nullptr;
  QLineEdit* caption = nullptr;
  QFormLayout* place = nullptr;
  QLabel* left_l = nullptr;
  QLabel* top_l = nullptr;
  QLineEdit* left = nullptr;
  QLineEdit* top = nullptr;
  QFormLayout* font = nullptr;
  QSpinBox* size = nullptr;
  QLabel* font_colour_l = nullptr;
  QPushButton* font_colour = nullptr;
  QCheckBox* bold = nullptr;
  QCheckBox* italic = nullptr;
};

// What StartControlDialog needs from a dialog. The texts are held by reference and read only
// during that call, so a temporary of this type will do. `font_colour` is different: the colour
// panel goes on using the variable behind it, which must live as long as the dialog.
struct ControlDlgStart {
  const char* name;
  const char* title;
  const char* caption_name;
  const std::string& caption;
  const std::string& left;
  const std::string& top;
  int least_size, most_size, size;
  const char* colour_label;
  std::int32_t& font_colour;
  // Runs after a font colour has been chosen; it may be empty, as the check box dialog leaves it.
  std::function<void()> after_colour;
  bool bold, italic;
};

// Builds the upper part of a control dialog: caption, location and font. It connects no signals
// apart from the colour panel's click, so the dialog wires up the widgets it gets back. `left_l`,
// `top_l` and `font_colour_l` are returned for the underlining while a name is typed.
ControlDlgParts StartControlDialog(TDlgForm* d, int help, const ControlDlgStart& s) {
  ControlDlgParts c;
  d->setObjectName(QString::fromLatin1(s.name));
  d->setWindowTitle(QString::fromLatin1(s.title));
  d->SetHelpContext(help);
  d->setMinimumWidth(kLeastDialogWidth);
  c.layout = new QVBoxLayout(d);
  auto* caption_row = new QFormLayout;
  c.caption = ObjectPropertyDialogsEdit(d, s.caption_name, s.caption);
  caption_row->addRow(Caption(d, "CaptionL", "Caption"), c.caption);
  c.layout->addLayout(caption_row);
  c.top_row = new QHBoxLayout;
  auto* bounds = new QGroupBox(QStringLiteral("Location"), d);
  bounds->setObjectName(QStringLiteral("BoundsG"));
  c.place = new QFormLayout(bounds);
  c.left_l = Caption(bounds, "Left", "Left");
  c.top_l = Caption(bounds, "Top", "Top");
  c.left = ObjectPropertyDialogsEdit(bounds, "LeftE", s.left);
  c.top = ObjectPropertyDialogsEdit(bounds, "TopE", s.top);
  c.place->addRow(c.left_l, c.left);
  c.place->addRow(c.top_l, c.top);
  c.top_row->addWidget(bounds);
  auto* font = new QGroupBox(QStringLiteral("Font"), d);
  font->setObjectName(QStringLiteral("Size"));
  c.font = new QFormLayout(font);
  c.size = ObjectPropertyDialogsSpin(font, "SpinSize", s.least_size,
                                     s.most_size, s.size);
  c.font->addRow(Caption(font, "SizeL", "Size"), c.size);
  c.font_colour_l = Caption(font, s.colour_label, "Color");
  // The reference passes through to the dialog's own field, which takes the colour as soon as it
  // is chosen.
  c.font_colour = ColourPanel(font, "TextColorBox", s.font_colour, s.after_colour);
  c.font->addRow(c.font_colour_l, c.font_colour);
  c.bold = ObjectPropertyDialogsCheck(font, "BoldB", "Bold", s.bold);
  c.italic = ObjectPropertyDialogsCheck(font, "ItalicB", "Italic", s.italic);
  c.font->addRow(c.bold, c.italic);
  c.top_row->addWidget(font);
  c.layout->addLayout(c.top_row);
  return c;
}

// The name group, Hide, the execute box, and Delete, OK and Cancel
// (Delete only for a control that exists).
struct ControlDlgEnd {
  QLineEdit* name = nullptr;
  QCheckBox* hide = nullptr;
  QCheckBox* execute = nullptr;
  QPushButton* del = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

// Builds the lower part of a control dialog and wires Cancel and Delete. OK is left to the dialog,
// since only the dialog can gather its fields.
ControlDlgEnd EndControlDialog(QDialog* d, QVBoxLayout* layout, const std::string& name,
                               bool hide, bool execute, bool is_new) {
  ControlDlgEnd e;
  auto* name_group = new QGroupBox(QStringLiteral("Name"), d);
  name_group->setObjectName(QStringLiteral("ObjectNameGroup"));
  auto* name_row = new QHBoxLayout(name_group);
  e.name = ObjectPropertyDialogsEdit(name_group, "NameEdit", name, kNameLength);
  name_row->addWidget(e.name);
  layout->addWidget(name_group);
  e.hide = ObjectPropertyDialogsCheck(d, "HideB", "Hide", hide);
  e.execute = ObjectPropertyDialogsCheck(
      d, "ExecuteB", "Execute KYV commands when check status is changed",
      execute);
  layout->addWidget(e.hide);
  layout->addWidget(e.execute);
  auto* row = new QHBoxLayout;
  e.del = new QPushButton(QStringLiteral("Delete"), d);
  e.del->setObjectName(QStringLiteral("DeleteBtn"));
  // A control not yet made has nothing to delete.
  e.del->setVisible(!is_new);
  e.ok = new QPushButton(QStringLiteral("OK"), d);
  e.ok->setObjectName(QStringLiteral("OKBtn"));
  e.ok->setDefault(true);
  e.cancel = new QPushButton(QStringLiteral("Cancel"), d);
  e.cancel->setObjectName(QStringLiteral("CancelBtn"));
  row->addWidget(e.del);
  row->addStretch(1);
  row->addWidget(e.ok);
  row->addWidget(e.cancel);
  layout->addLayout(row);
  QObject::connect(e.cancel, &QPushButton::clicked, d, &QDialog::reject);
  // Delete removes nothing itself: it closes the dialog with kObjectDlgDeleted, and the caller has
  // to act on that result. The object dialogs differ in that they first run a delete function they
  // were given.
  QObject::connect(e.del, &QPushButton::clicked, d,
                   [d] { d->done(kObjectDlgDeleted); });
  return e;
}

// The captions a name binds are underlined while a name is typed.
void UnderlineWhileNamed(QLineEdit* name, std::vector<QWidget*> captions) {
  // Holds its own copy of the caption pointers. The name edit is both sender and context, so the
  // connection ends with it.
  const auto follow = [captions](const QString& text) {
    const bool on = !text.trimmed().isEmpty();
    for (QWidget* w : captions) {
      QFont f = w->font();
      f.setUnderline(on);
      w->setFont(f);
    }
  };
  QObject::connect(name, &QLineEdit::textChanged, name, follow);
  // Applies the present name at once, since the connection reports later changes only.
  follow(name->text());
}

// Turns the model's refusal into a focus change. Whatever is neither Left nor Top goes to the name
// edit, so a new kind of refusal needs its own branch here.
void FocusControlField(ControlDlgField field, QLineEdit* left, QLineEdit* top,
                       QLineEdit* name) {
  FocusField(field == ControlDlgField::Left  ? left
             : field == ControlDlgField::Top ? top
                                             : name);
}

}  // namespace

TCheckBoxDlg::TCheckBoxDlg(QWidget* parent, TmyCheckBox* box)
    : TDlgForm(parent), model_(box) {
  // With an existing box the result starts as a copy of it, so whatever the model leaves alone
  // keeps its value. A null `box` leaves the result as constructed.
  if (box) result_ = *box;
  CheckBoxDlgFields& f = model_.Fields();
  // The font size is limited to 5 to 44 here. No function follows a colour choice, as this dialog
  // has no preview to redraw.
  const ControlDlgParts c = StartControlDialog(
      this, model_.HelpContext(),
      {"CheckBoxDlg", "Check Box Characteristics", "myCaption", f.caption, f.left,
       f.top, 5, 44, f.font_size, "ColorL", f.font_colour, {}, f.bold, f.italic});
  myCaption = c.caption;
  TextColorBox = c.font_colour;
  LeftE = c.left;
  TopE = c.top;
  SpinSize = c.size;
  BoldB = c.bold;
  ItalicB = c.italic;
  QVBoxLayout* layout = c.layout;
  layout->addWidget(new QLabel(
      QStringLiteral("Include the following KYV statements when unchecked"), this));
  // The first memo belongs to the unchecked state and the second to the checked one; OKBtnClick
  // reads them back in that order.
  Memo1 = Memo(this, "Memo1", f.unchecked);
  layout->addWidget(Memo1);
  layout->addWidget(new QLabel(
      QStringLiteral("Include the following KYV statements when checked"), this));
  Memo2 = Memo(this, "Memo2", f.checked);
  layout->addWidget(Memo2);
  const ControlDlgEnd e =
      EndControlDialog(this, layout, f.name, f.hide, f.execute, model_.IsNew());
  NameEdit = e.name;
  HideB = e.hide;
  ExecuteB = e.execute;
  DeleteBtn = e.del;
  OKBtn = e.ok;
  CancelBtn = e.cancel;
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Comes last because it needs widgets from both halves of the dialog.
  UnderlineWhileNamed(NameEdit, {c.left_l, c.top_l, HideB, c.font_colour_l});
}

// Reads all widgets except the font colour, which its panel has already stored, and lets the model
// check them and fill result_. The dialog closes only if nothing was refused, so callers should
// use the result only after an accepted dialog.
void TCheckBoxDlg::OKBtnClick() {
  CheckBoxDlgFields& f = model_.Fields();
  f.caption = FromQString(myCaption->text());
  f.left = FromQString(LeftE->text());
  f.top = FromQString(TopE->text());
  f.font_size = SpinSize->value();
  f.bold = BoldB->isChecked();
  f.italic = ItalicB->isChecked();
  f.unchecked = FromQString(Memo1->toPlainText());
  f.checked = FromQString(Memo2->toPlainText());
  f.name = FromQString(NameEdit->text());
  f.hide = HideB->isChecked();
  f.execute = ExecuteB->isChecked();
  const ControlDlgField refused = model_.Ok(result_);
  if (refused == ControlDlgField::None) {
    accept();
    return;
  }
  FocusControlField(refused, LeftE, TopE, NameEdit);
}

TRadioDlg::TRadioDlg(QWidget* parent, TmyRadioGroup* group)
    : TDlgForm(parent), model_(group) {
  // An existing group is copied so that the model's Ok() starts from its present values; a null
  // `group` leaves the result as constructed.
  if (group) result_ = *group;
  RadioDlgFields& f = model_.Fields();
  // The font size is limited to 8 to 18 here, and a chosen font colour redraws the preview. That
  // function runs only on a click, by which time the preview widgets exist.
  const ControlDlgParts c = StartControlDialog(
      this, model_.HelpContext(),
      {"RadioDlg", "Radio Button Characteristics", "GroupCaption", f.caption,
       f.left, f.top, 8, 18, f.font_size, "FontColorL", f.font_colour,
       [this] { ShowPreview(); }, f.bold, f.italic});
  GroupCaption = c.caption;
  LeftE = c.left;
  TopE = c.top;
  SpinSize = c.size;
  BoldB = c.bold;
  ItalicB = c.italic;
  QVBoxLayout* layout = c.layout;
  // Width and height come from the model's own getters and not from the fields, as the model may
  // recompute the height when the buttons or columns change.
  WidthE =
      ObjectPropertyDialogsEdit(this, "WidthE", std::to_string(model_.Width()));
  HeightE = ObjectPropertyDialogsEdit(this, "HeightE",
                                      std::to_string(model_.Height()));
  // These rows join the Location group that StartControlDialog built.
  c.place->addRow(Caption(this, "WidthL", "Width"), WidthE);
  c.place->addRow(Caption(this, "HeightL", "Height"), HeightE);
  auto* counts = new QFormLayout;
  SpinButtons = ObjectPropertyDialogsSpin(
      this, "SpinButtons", RadioDlgModel::kMinButtons,
      RadioDlgModel::kMaxButtons, static_cast<int>(model_.Buttons().size()));
  // At least one column, which keeps the row count in ShowPreview well defined.
  SpinColumns = ObjectPropertyDialogsSpin(this, "SpinColumns", 1,
                                          kMaxRadioColumns, model_.Columns());
  counts->addRow(Caption(this, "ButtonsL", "Number of Radio Buttons"), SpinButtons);
  counts->addRow(Caption(this, "ColumnsL", "Number of Columns"), SpinColumns);
  QLabel* colour_l = Caption(this, "ColorL", "Color");
  counts->addRow(colour_l, ColourPanel(this, "BackColorBox", f.back_colour,
                                       [this] { ShowPreview(); }));
  c.top_row->addLayout(counts);
  RadioGroup1 = new QGroupBox(this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  // Without this the group would not paint the background colour that ShowPreview puts into its
  // palette.
  RadioGroup1->setAutoFillBackground(true);
  // ShowPreview fetches this layout and casts it to a grid without a check, so the group must keep
  // this type of layout.
  new QGridLayout(RadioGroup1);
  layout->addWidget(RadioGroup1);
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* button_rows = new QFormLayout(GroupBox1);
  // Caption and memo start empty; ShowButton fills them for the button selected.
  ButtonCaption = ObjectPropertyDialogsEdit(GroupBox1, "ButtonCaption", {});
  button_rows->addRow(Caption(GroupBox1, "ButtonCaptionL", "Caption"), ButtonCaption);
  Memo1 = Memo(GroupBox1, "Memo1", {});
  button_rows->addRow(Memo1);
  layout->addWidget(GroupBox1);
  const ControlDlgEnd e =
      EndControlDialog(this, layout, f.name, f.hide, f.execute, model_.IsNew());
  NameEdit = e.name;
  HideB = e.hide;
  ExecuteB = e.execute;
  DeleteBtn = e.del;
  OKBtn = e.ok;
  CancelBtn = e.cancel;
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // A new count can change the height the model works out, so the edit is refreshed. setText does
  // not emit textEdited, so the height is not sent back as if the user had typed it.
  connect(SpinButtons, &QSpinBox::valueChanged, this, [this](int n) {
    model_.SetButtonCount(n);
    HeightE->setText(QString::number(model_.Height()));
    ShowPreview();
  });
  // The number of columns also affects the height, which is therefore shown again in the same way.
  connect(SpinColumns, &QSpinBox::valueChanged, this, [this](int n) {
    model_.SetColumns(n);
    HeightE->setText(QString::number(model_.Height()));
    ShowPreview();
  });
  connect(SpinSize, &QSpinBox::valueChanged, this, [this](int n) {
    model_.SetFontSize(n);
    ShowPreview();
  });
  // The typed text goes to the model as it is; the preview then uses the width the model answers
  // with, which need not be the text on screen.
  connect(WidthE, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.SetWidthText(FromQString(t));
    ShowPreview();
  });
  connect(HeightE, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.SetHeightText(FromQString(t));
    ShowPreview();
  });
  // Bold, italic and the caption go into the fields as they change, because the preview reads them
  // there. For that reason OKBtnClick does not read them again.
  connect(BoldB, &QCheckBox::toggled, this, [this](bool on) {
    model_.Fields().bold = on;
    ShowPreview();
  });
  connect(ItalicB, &QCheckBox::toggled, this, [this](bool on) {
    model_.Fields().italic = on;
    ShowPreview();
  });
  connect(GroupCaption, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.Fields().caption = FromQString(t);
    ShowPreview();
  });
  // Changes the caption of the button shown at present, which is why ShowButton must tell the
  // model first which one that is.
  connect(ButtonCaption, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.SetShownCaption(FromQString(t));
    ShowPreview();
  });
  // Each change is stored at once in the memo of the button shown, so switching to another button
  // loses nothing.
  connect(Memo1, &QPlainTextEdit::textChanged, this,
          [this] { model_.Memo() = FromQString(Memo1->toPlainText()); });
  UnderlineWhileNamed(NameEdit,
                      {c.left_l, c.top_l, HideB, colour_l, c.font_colour_l});
  // The order matters: ShowPreview makes the radio buttons, and ShowButton returns early when the
  // one asked for does not exist.
  ShowPreview();
  ShowButton(0);
}

// Makes the preview match the model: first the number of radio buttons, then their places and
// texts, then font, title, size and colours. It can be called after any change, since it reuses
// the buttons it has and sets everything else again.
void TRadioDlg::ShowPreview() {
  const RadioDlgFields& f = model_.Fields();
  auto* grid = static_cast<QGridLayout*>(RadioGroup1->layout());
  const auto& buttons = model_.Buttons();
  // Buttons are removed from the end, so the index each remaining one captured still matches its
  // position.
  while (preview_.size() > buttons.size()) {
    delete preview_.back();
    preview_.pop_back();
  }
  while (preview_.size() < buttons.size()) {
    auto* b = new QRadioButton(RadioGroup1);
    // Captured as a fixed number: the position this button takes in preview_ when it is added
    // below.
    const int index = static_cast<int>(preview_.size());
    connect(b, &QRadioButton::clicked, this, [this, index] { ShowButton(index); });
    preview_.push_back(b);
  }
  const int columns = std::max(1, model_.Columns());
  // Rounds up, so 7 buttons in 3 columns need 3 rows. The grid fills downwards: button 4 (counted
  // from 0) goes to row 4 % 3 = 1 and column 4 / 3 = 1. With no buttons the rows are 0, but the
  // loop that divides by them does not run.
  const int rows = (static_cast<int>(buttons.size()) + columns - 1) / columns;
  for (std::size_t i = 0; i < preview_.size(); ++i) {
    preview_[i]->setText(ToQString(buttons[i].Text));
    // Taken out first, because the button may already sit in another cell from an earlier count or
    // column setting.
    grid->removeWidget(preview_[i]);
    grid->addWidget(preview_[i], static_cast<int>(i) % rows, static_cast<int>(i) / rows);
  }
  QFont font = RadioGroup1->font();
  // Sized in pixels, so the preview does not depend on the screen's resolution in points.
  font.setPixelSize(f.font_size);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  RadioGroup1->setFont(font);
  RadioGroup1->setTitle(ToQString(f.caption));
  // The size is forced to the model's, so the preview shows how the texts fit at the size that
  // will be used.
  RadioGroup1->setFixedSize(model_.Width(), model_.Height());
  QPalette palette = RadioGroup1->palette();
  // Window is the role that auto-fill paints with; WindowText colours the title and the captions.
  palette.setColor(QPalette::Window,
                   ObjectPropertyDialogsToQColor(f.back_colour));
  palette.setColor(QPalette::WindowText,
                   ObjectPropertyDialogsToQColor(f.font_colour));
  RadioGroup1->setPalette(palette);
}

// Makes one radio button the edited one: the model is told first, then its caption and memo are
// loaded into the edits. The constructor calls it for button 0 and the preview's buttons call it
// on a click.
void TRadioDlg::ShowButton(int index) {
  model_.ShowButton(index);
  const int shown = model_.Shown();
  // The model is asked which button it shows instead of trusting `index`, and a position without a
  // preview button ends the call.
  if (shown < 0 || shown >= static_cast<int>(preview_.size())) return;
  preview_[static_cast<std::size_t>(shown)]->setChecked(true);
  GroupBox1->setTitle(ToQString(model_.ShownGroupCaption()));
  // Needs no blocker, as the caption's handler listens to textEdited, which setText does not emit.
  ButtonCaption->setText(ToQString(model_.Buttons()[static_cast<std::size_t>(shown)].Text));
  // Loading the text would emit textChanged, whose handler writes back into model_.Memo(); the
  // blocker keeps a load from being taken for an edit.
  const QSignalBlocker quiet(Memo1);
  Memo1->setPlainText(ToQString(model_.Memo()));
}

// Reads only the fields that nothing has sent to the model yet: place, name, hide and execute.
// Caption, font, size, counts, button texts and memos went over as they were edited. The model
// then checks everything and fills result_, which counts only when the dialog is accepted.
void TRadioDlg::OKBtnClick() {
  RadioDlgFields& f = model_.Fields();
  f.left = FromQString(LeftE->text());
  f.top = FromQString(TopE->text());
  f.name = FromQString(NameEdit->text());
  f.hide = HideB->isChecked();
  f.execute = ExecuteB->isChecked();
  const ControlDlgField refused = model_.Ok(result_);
  if (refused == ControlDlgField::None) {
    accept();
    return;
  }
  FocusControlField(refused, LeftE, TopE, NameEdit);
}

}  // namespace kyv


// PropertyPlotDialog.cpp - the Property Plot dialog's widgets.
#include "plots/ui/PropertyPlotDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/ui/NamedWidgets.h"
#include "platform/ui/QtText.h"
#include "plots/propplot/PropertyPlotModel.h"

namespace kyv {

// Indexed by chart code, like ChartButton. An empty name marks a code that has no button; the
// constructor skips it and leaves its pointer null.
static const char* const kChartNames[] = {"",    "TSB", "TVB", "PVB",
                                          "PHB", "",    "HSB", "THB"};

// The tag of group 2's last row; the row widgets are held by tag.
constexpr std::int32_t kLastRowTag = kPropPlotGroup2Base + kPropPlotRows;
// The arrays are indexed by the tag itself, so element 0 is spare and the size is one more than
// the last tag.
static_assert(std::tuple_size_v<decltype(PropertyPlotDialog::CheckBox)> ==
              kLastRowTag + 1);

// The view's own names of the rows' widgets, by Tag.
static std::string RowName(const char* kind, std::int32_t tag) {
  return std::string(kind) + std::to_string(tag);
}

// Builds one group of rows, each with a check box, an edit and a label, and stores them under the
// tags base + 1 to base + kPropPlotRows. The first group has base 0. Tags that no call covers keep
// null pointers, which the loops over tags skip.
QGroupBox* PropertyPlotDialog::MakeRows(std::int32_t base, const char* name) {
  auto* group = Named(new QGroupBox(this), name);
  // Mouse presses on the group itself reach the model through eventFilter.
  group->installEventFilter(this);
  auto* grid = new QGridLayout(group);  // owned by the group
  for (std::int32_t r = 1; r <= kPropPlotRows; ++r) {
    const std::int32_t tag = base + r;
    CheckBox[tag] = Named(new QCheckBox(group), RowName("CheckBox", tag));
    EditBox[tag] = Named(new QLineEdit(group), RowName("Edit", tag));
    // The property by which eventFilter recognises a row's edit and finds its tag.
    EditBox[tag]->setProperty("kyvTag", tag);
    EditBox[tag]->installEventFilter(this);
    Labels[tag] = Named(new QLabel(group), RowName("ULabel", tag));
    grid->addWidget(CheckBox[tag], r - 1, 0);
    grid->addWidget(EditBox[tag], r - 1, 1);
    grid->addWidget(Labels[tag], r - 1, 2);
  }
  return group;
}

// The widgets are only a view: the model holds the state and must outlive the dialog, which keeps
// a reference to it. All widgets are made first, then connected, then filled from the model.
PropertyPlotDialog::PropertyPlotDialog(QWidget* parent,
                                       PropertyPlotModel& model)
    : TDlgForm(parent, kPropPlotHelpContext), model_(model) {
  setObjectName(QStringLiteral("PropPlotDlg"));
  setWindowTitle(ToQString(std::string(kPropPlotCaption)));
  auto* layout = new QHBoxLayout(this);  // owned by the dialog
  auto* left = new QVBoxLayout;
  Substances = Named(new QListWidget(this), "Substances");
  Substances->setMinimumWidth(170);
  left->addWidget(Substances);
  FluidInfo =
      Named(new QPushButton(QStringLiteral("Fluid Info"), this), "FluidInfo");
  left->addWidget(FluidInfo);
  layout->addLayout(left);

  auto* middle = new QVBoxLayout;
  PlotTypeGB = Named(new QGroupBox(QStringLiteral("Type"), this), "PlotTypeGB");
  auto* charts = new QGridLayout(PlotTypeGB);  // owned by the group
  // Counts the buttons actually made, so skipped codes leave no holes in the two columns: TSB and
  // TVB share the first row, PVB and PHB the second, HSB and THB the third.
  int slot = 0;
  for (std::size_t c = 1; c < ChartButton.size(); ++c) {
    if (kChartNames[c][0] == '\0') continue;
    ChartButton[c] = Named(new QRadioButton(PlotTypeGB), kChartNames[c]);
    charts->addWidget(ChartButton[c], slot / 2, slot % 2);
    ++slot;
  }
  middle->addWidget(PlotTypeGB);
  // Radio buttons with the same parent exclude each other. This panel of their own keeps the two
  // buttons apart from the chart buttons, so choosing one does not clear the chart.
  vhGroupBox = Named(new QWidget(this), "vhGroupBox");
  auto* vh = new QHBoxLayout(vhGroupBox);  // owned by the panel
  constanthRB = Named(new QRadioButton(vhGroupBox), "constanthRB");
  constantvRB = Named(new QRadioButton(vhGroupBox), "constantvRB");
  vh->addWidget(constanthRB);
  vh->addWidget(constantvRB);
  middle->addWidget(vhGroupBox);
  ReferenceBox =
      Named(new QGroupBox(QStringLiteral("Reference"), this), "ReferenceBox");
  auto* reference = new QVBoxLayout(ReferenceBox);  // owned by the group
  ReferenceList = Named(new QComboBox(ReferenceBox), "ReferenceList");
  for (std::string_view item : kPropPlotReferences)
    ReferenceList->addItem(ToQString(item));
  reference->addWidget(ReferenceList);
  middle->addWidget(ReferenceBox);
  PressureGB =
      Named(new QGroupBox(QStringLiteral("Pressure"), this), "PressureGB");
  auto* pressure = new QHBoxLayout(PressureGB);  // owned by the group
  PressureV = Named(new QLineEdit(PressureGB), "PressureV");
  PressureUnits = Named(new QLabel(PressureGB), "PressureUnits");
  pressure->addWidget(PressureV);
  pressure->addWidget(PressureUnits);
  middle->addWidget(PressureGB);
  TemperatureGB = Named(new QGroupBox(QStringLiteral("Temperature"), this),
                        "TemperatureGB");
  auto* temps = new QGridLayout(TemperatureGB);  // owned by the group
  TLowEB = Named(new QLineEdit(TemperatureGB), "TLowEB");
  THighEB = Named(new QLineEdit(TemperatureGB), "THighEB");
  TempUnits1 = Named(new QLabel(TemperatureGB), "TempUnits1");
  TempUnits2 = Named(new QLabel(TemperatureGB), "TempUnits2");
  temps->addWidget(new QLabel(QStringLiteral("from"), TemperatureGB), 0, 0);
  temps->addWidget(TLowEB, 0, 1);
  temps->addWidget(TempUnits1, 0, 2);
  temps->addWidget(new QLabel(QStringLiteral("to"), TemperatureGB), 1, 0);
  temps->addWidget(THighEB, 1, 1);
  temps->addWidget(TempUnits2, 1, 2);
  middle->addWidget(TemperatureGB);
  middle->addStretch();
  layout->addLayout(middle);

  auto* right = new QVBoxLayout;
  FirstLinesGroup = MakeRows(0, "FirstLinesGroup");
  SecondLinesGroup = MakeRows(kPropPlotGroup2Base, "SecondLinesGroup");
  right->addWidget(FirstLinesGroup);
  right->addWidget(SecondLinesGroup);
  doQualityB = Named(new QCheckBox(this), "doQualityB");
  MollierCB = Named(new QCheckBox(this), "MollierCB");
  right->addWidget(doQualityB);
  right->addWidget(MollierCB);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = Named(buttons->addButton(QDialogButtonBox::Ok), "OKBtn");
  CancelBtn = Named(buttons->addButton(QDialogButtonBox::Cancel), "CancelBtn");
  AddHelpButton(buttons);
  right->addWidget(buttons);
  layout->addLayout(right);
  // Needs all the widgets above, as it uses their pointers. ShowControls follows and gives them
  // their first texts and states.
  Connect();
  ShowControls();
}

// The way for input that can change other controls: the handler updates the model, then the whole
// dialog is shown anew from it. While ShowControls is running the call is dropped, because the
// signal came from the refresh and not from the user.
template <class F>
void PropertyPlotDialog::Act(F&& handler) {
  if (showing_) return;
  handler();
  ShowControls();
}

// Apart from currentRowChanged, the signals used come from the user alone: clicked, textEdited and
// activated stay silent when the program sets a value. A signal such as toggled or textChanged
// would also fire during ShowControls and write back into the model.
void PropertyPlotDialog::Connect() {
  connect(Substances, &QListWidget::currentRowChanged, this,
          [this](int row) { Act([&] { model_.SelectSubstance(row); }); });
  for (std::size_t c = 1; c < ChartButton.size(); ++c) {
    if (ChartButton[c] == nullptr) continue;
    // Button codes start at 1 and the enum values at 0, so the first button, TSB, passes 0.
    const auto type = static_cast<PropertyPlotType>(c - 1);  // code - 1
    connect(ChartButton[c], &QRadioButton::clicked, this,
            [this, type] { Act([&] { model_.ChartClick(type); }); });
  }
  connect(constanthRB, &QRadioButton::clicked, this,
          [this] { Act([&] { model_.constantvRBClick(true); }); });
  connect(constantvRB, &QRadioButton::clicked, this,
          [this] { Act([&] { model_.constantvRBClick(false); }); });
  connect(doQualityB, &QCheckBox::clicked, this,
          [this](bool on) { Act([&] { model_.doQualityBClick(on); }); });
  // Stored directly and not through Act, so no refresh follows.
  connect(MollierCB, &QCheckBox::clicked, this,
          [this](bool on) { model_.MollierCB.Checked = on; });
  // Check marks and typed text go straight into the model, so it is up to date when OK is pressed.
  // The tag is captured by value because the loop variable is gone by the time the signal comes.
  for (std::int32_t tag = 1; tag <= kLastRowTag; ++tag) {
    if (CheckBox[tag] == nullptr) continue;
    connect(CheckBox[tag], &QCheckBox::clicked, this,
            [this, tag](bool on) { model_.CheckBox[tag].Checked = on; });
    connect(EditBox[tag], &QLineEdit::textEdited, this,
            [this, tag](const QString& text) {
              model_.EditBox[tag] = FromQString(text);
            });
  }
  connect(PressureV, &QLineEdit::textEdited, this,
          [this](const QString& t) { model_.PressureV = FromQString(t); });
  connect(TLowEB, &QLineEdit::textEdited, this,
          [this](const QString& t) { model_.TLowEB = FromQString(t); });
  connect(THighEB, &QLineEdit::textEdited, this,
          [this](const QString& t) { model_.THighEB = FromQString(t); });
  connect(ReferenceList, &QComboBox::activated, this, [this](int index) {
    Act([&] { model_.ReferenceListChange(index); });
  });
  connect(FluidInfo, &QPushButton::clicked, this,
          [this] { model_.FluidInfoClick(); });
  // OK does not go straight to accept: OKBtnClick asks the model first, so rejected input leaves
  // the dialog open.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Catches what the widgets have no signal for: clicks on a group box, and presses in and leaving
// of a row's edit. Events are noted and then passed on to the base class, so the widgets still
// react as usual.
bool PropertyPlotDialog::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == FirstLinesGroup || watched == SecondLinesGroup) {
    const std::int32_t group = watched == FirstLinesGroup ? 1 : 2;
    // The press stores the height of the click within the group, and the release acts on it. The
    // model therefore needs both, in this order.
    if (type == QEvent::MouseButtonPress) {
      const auto* press = static_cast<QMouseEvent*>(event);
      model_.GroupBoxMouseDown(
          group, static_cast<std::int32_t>(press->position().y()));
    } else if (type == QEvent::MouseButtonRelease) {
      Act([&] { model_.GroupBoxClick(group); });
    }
    return TDlgForm::eventFilter(watched, event);
  }
  const QVariant tag = watched->property("kyvTag");
  // Invalid for objects without the property, so other watched objects fall through to the base
  // class.
  if (tag.isValid()) {
    // Hiding an edit that has the focus during ShowControls also sends FocusOut; Act drops it
    // because showing_ is set.
    if (type == QEvent::MouseButtonPress)
      Act([&] { model_.EditMouseDown(tag.toInt()); });
    else if (type == QEvent::FocusOut)
      Act([&] { model_.EditExit(tag.toInt()); });
  }
  return TDlgForm::eventFilter(watched, event);
}

static void PropertyPlotDialogSetText(QLineEdit* edit,
                                      const std::string& text) {
  const QString shown = ToQString(text);
  // Setting the text moves the cursor to the end and clears selection and undo history, even if
  // the text is the same, so unchanged text is left alone.
  if (edit->text() != shown) edit->setText(shown);
}

// Serves check boxes and radio buttons alike. Qt does not let the checked radio button of a group
// be switched off by itself; it goes off when another one is switched on.
static void PropertyPlotDialogShowButton(QAbstractButton* button,
                                         const PropPlotControl& c) {
  button->setText(ToQString(c.Caption));
  button->setChecked(c.Checked);
  button->setVisible(c.Visible);
  button->setEnabled(c.Enabled);
}

// Copies the model's state into the widgets and changes nothing in the model, so it can be called
// after any change. There must be no return between setting and clearing showing_, or Act would
// ignore all input from then on.
void PropertyPlotDialog::ShowControls() {
  showing_ = true;
  const PropertyPlotModel& m = model_;
  // Refilled when the count differs, as on the first call, and not on each click, which keeps the
  // list's scroll position.
  if (Substances->count() != static_cast<int>(m.Substances.size())) {
    Substances->clear();
    for (const PropPlotListItem& item : m.Substances)
      new QListWidgetItem(ToQString(item.Text), Substances);  // owned by it
  }
  // This emits currentRowChanged when the row differs; without showing_ it would come back as a
  // selection by the user.
  Substances->setCurrentRow(m.SubstanceIndex);
  PlotTypeGB->setVisible(m.PlotTypeGB.Visible);
  for (std::size_t c = 1; c < ChartButton.size(); ++c)
    if (ChartButton[c] != nullptr)
      PropertyPlotDialogShowButton(ChartButton[c], m.ChartButton[c]);
  FirstLinesGroup->setTitle(ToQString(m.FirstLinesGroup.Caption));
  SecondLinesGroup->setTitle(ToQString(m.SecondLinesGroup.Caption));
  FirstLinesGroup->setVisible(m.FirstLinesGroup.Visible);
  SecondLinesGroup->setVisible(m.SecondLinesGroup.Visible);
  // Both groups in one pass; tags without a row have null pointers in all three arrays.
  for (std::int32_t tag = 1; tag <= kLastRowTag; ++tag) {
    if (CheckBox[tag] == nullptr) continue;
    CheckBox[tag]->setText(ToQString(m.CheckBox[tag].Caption));
    CheckBox[tag]->setChecked(m.CheckBox[tag].Checked);
    PropertyPlotDialogSetText(EditBox[tag], m.EditBox[tag]);
    Labels[tag]->setText(ToQString(m.Labels[tag]));
  }
  PressureGB->setVisible(m.PressureGB.Visible);
  TemperatureGB->setVisible(m.TemperatureGB.Visible);
  PropertyPlotDialogSetText(PressureV, m.PressureV);
  PropertyPlotDialogSetText(TLowEB, m.TLowEB);
  PropertyPlotDialogSetText(THighEB, m.THighEB);
  PressureUnits->setText(ToQString(m.PressureUnits));
  TempUnits1->setText(ToQString(m.TempUnits1));
  TempUnits2->setText(ToQString(m.TempUnits2));
  PropertyPlotDialogShowButton(doQualityB, m.doQualityB);
  PropertyPlotDialogShowButton(MollierCB, m.MollierCB);
  ReferenceBox->setVisible(m.ReferenceBox.Visible);
  ReferenceList->setCurrentIndex(m.ReferenceListIndex);
  vhGroupBox->setVisible(m.vhGroupBox.Visible);
  PropertyPlotDialogShowButton(constanthRB, m.constanthRB);
  PropertyPlotDialogShowButton(constantvRB, m.constantvRB);
  showing_ = false;
}

// Finds the edit the model means by a tag: the three named tags for pressure and temperatures,
// else a row's tag. Anything outside 1 to kLastRowTag gives null, so the caller must test the
// result.
QLineEdit* PropertyPlotDialog::EditOfTag(std::int32_t tag) const {
  switch (tag) {
    case kTagPressureV:
      return PressureV;
    case kTagTLow:
      return TLowEB;
    case kTagTHigh:
      return THighEB;
    default:
      return tag >= 1 && tag <= kLastRowTag ? EditBox[tag] : nullptr;
  }
}

// The model decides whether the input is accepted. If not, the dialog stays open, shows the
// model's state, reports a pending error and moves to the rejected field.
void PropertyPlotDialog::OKBtnClick() {
  if (model_.OKBtnClick()) {
    accept();
    return;
  }
  // Comes before the focus and selection below, since setting a text would clear the selection
  // again.
  ShowControls();
  // A substance without data: the property calls' message.
  if (Globals& g = G(); HasError(g)) {
    ShowMessageDlg(GetMessageText(ErrorNumber(g)), /*kind=*/0, /*sound=*/true);
    // Cleared once shown, so the next press of OK does not report the same error again.
    ClearError(g);
  }
  // Done after the message, so the field has the focus when the user returns to the dialog. With
  // its text selected, typing replaces the rejected value. A tag that belongs to no edit leaves
  // the focus where it was.
  if (QLineEdit* edit = EditOfTag(model_.RejectedTag)) {
    edit->setFocus();
    edit->selectAll();
  }
}

}  // namespace kyv

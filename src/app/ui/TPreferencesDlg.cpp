// TPreferencesDlg.cpp - the Preferences dialog's pages and buttons.
#include "app/ui/TPreferencesDlg.h"

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/settings/SettingRanges.h"
#include "core/style/Colours.h"
#include "core/ui/NamedWidgets.h"
#include "platform/ui/QtText.h"
#include "plots/model/PlotList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace kyv {

// Builds the Preferences dialog and moves its values between the controls and PreferencesModel,
// which judges and stores them. The constructor builds the eleven pages, lets the model prepare
// its Form and then calls LoadControls(); ReadControls() is the way back, run before OK and Store.
// The unit choices are the exception: a click changes the settings at once, so ReadControls()
// skips them and Cancel has the model restore them. When the model refuses an entry,
// EntryControl() and FocusRejected() take the user to its field. UpdateEnabling() touches several
// pages, so they must exist before values are loaded.
static constexpr int kColourCount = 16;
static constexpr int kSwatchSize = 12;  // [px]

// The position of an item is the value that LoadControls() and ReadControls() exchange with the
// form, so the order of the items is part of the data. Inserting or moving one changes what an
// existing number means.
static QComboBox* Combo(QWidget* parent, const char* name,
                        std::initializer_list<const char*> items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  for (const char* item : items) box->addItem(QString::fromLatin1(item));
  return box;
}

// Colour numbers 0 to 15, each drawn in its colour.
static QComboBox* ColourCombo(QWidget* parent, const char* name) {
  // Item i stands for colour number i, so currentIndex() can be stored as the colour with no
  // lookup: the fourth item is colour 3.
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  for (int i = 0; i < kColourCount; ++i) {
    const RGBColour c = ColorNoToColor(i);
    QPixmap swatch(kSwatchSize, kSwatchSize);
    swatch.fill(QColor(c.Red, c.Green, c.Blue));
    box->addItem(QIcon(swatch), QString::number(i));
  }
  return box;
}

// The range is fixed here, before a value is loaded, because Qt clamps a later setValue() to it.
static QSpinBox* Spin(QWidget* parent, const char* name, int lo, int hi,
                      int step = 1) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(lo, hi);
  spin->setSingleStep(step);
  return spin;
}

// QLineEdit::setText() raises neither textEdited nor editingFinished, so filling a field from the
// model does not set off the handlers that react to typing.
static void SetText(QLineEdit* edit, const std::string& text) {
  edit->setText(ToQString(text));
}

static std::string TextOf(const QLineEdit* edit) {
  return FromQString(edit->text());
}

// Whatever is not kUnitCm is captioned as inches, so an unexpected value still gets a caption.
static QString UnitCaption(std::uint8_t unit) {
  return unit == kUnitCm ? QStringLiteral("cm") : QStringLiteral("in");
}

// Up and down buttons beside an edit box that the model steps.
static QWidget* Stepper(QWidget* parent, const char* name,
                        const std::function<void(int)>& step) {
  auto* box = new QWidget(parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* up = new QToolButton(box);
  up->setArrowType(Qt::UpArrow);
  up->setObjectName(QString::fromLatin1(name) + QStringLiteral("Up"));
  auto* down = new QToolButton(box);
  down->setArrowType(Qt::DownArrow);
  down->setObjectName(QString::fromLatin1(name) + QStringLiteral("Down"));
  // The lambdas hold their own copy of step. The parameter may refer to a temporary made by the
  // caller, which is gone by the time a button is clicked.
  QObject::connect(up, &QToolButton::clicked, box, [step] { step(1); });
  QObject::connect(down, &QToolButton::clicked, box, [step] { step(-1); });
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up);
  layout->addWidget(down);
  return box;
}

TPreferencesDlg::TPreferencesDlg(QWidget* parent, int page)
    : TDlgForm(parent, kPrefsHelpContext) {
  setWindowTitle(QStringLiteral("Preferences"));
  // The resolution is rounded to a whole number, so 119.6 dots per inch becomes 120. It is set
  // before FormActivate(), as are the two Fudge values below, so that they are in place when the
  // model is activated.
  if (const QScreen* screen = this->screen())
    Model.PixelsPerInch =
        static_cast<std::int32_t>(std::lround(screen->logicalDotsPerInchX()));
  // The Fudge values are taken over only when a plot form exists; otherwise the model keeps the
  // ones it has.
  if (DocumentState().PlotForm) {
    Model.FudgeH = PlotFormState().FudgeH;
    Model.FudgeV = PlotFormState().FudgeV;
  }
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("TabSet"));
  // Whole names side by side: the dialog is as wide as its tabs.
  tabs_->setElideMode(Qt::ElideNone);
  tabs_->setUsesScrollButtons(false);
  // The order has to match kPrefsPageNames, as the loop below pairs page and name by position, and
  // CurrentHelpContext() looks up help by the same index. The builders run in the order written,
  // because a braced list is evaluated from left to right. Some of them connect signals to
  // UpdateEnabling(), which uses widgets of several pages, so a builder must not change a
  // connected check state while later pages are still missing.
  QWidget* pages[] = {
      BuildUnitPage(),    BuildStopPage(),      BuildIntegrationPage(),
      BuildOptionsPage(), BuildDisplayPage(),   BuildEquationsPage(),
      BuildPrinterPage(), BuildPlotsPage(),     BuildComplexPage(),
      BuildDirectoriesPage(), BuildSoundsPage()};
  // kPrefsPageCount has to agree with the eleven builders above; a new page needs both a name and
  // a builder at the same position.
  for (int i = 0; i < kPrefsPageCount; ++i)
    tabs_->addTab(pages[i], ToQString(kPrefsPageNames[static_cast<std::size_t>(i)]));

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  store_ = new QPushButton(QStringLiteral("Store"), this);
  load_ = new QPushButton(QStringLiteral("Load"), this);
  load_->setToolTip(QStringLiteral("Read Input File"));
  reset_ = new QPushButton(QStringLiteral("Reset"), this);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(store_, &QPushButton::clicked, this, [this] { StoreClick(); });
  connect(load_, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
  connect(reset_, &QPushButton::clicked, this, [this] { ResetBtnClick(); });
  connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ok_, cancel_, store_, load_, reset_, help})
    buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(tabs_, 1);
  layout->addLayout(buttons);

  const bool distributable = DistributableProgram();
  // The buttons that reset, store or load the whole set of preferences are off in a distributable
  // program. LoadControls() disables autosave and the recent-file list in the same case.
  reset_->setEnabled(!distributable);
  store_->setEnabled(!distributable);
  load_->setEnabled(!distributable);
  // Qt ignores an index that has no tab, which leaves the first page showing.
  tabs_->setCurrentIndex(page);
  // FormActivate() comes first because LoadControls() just copies what Model.Form holds at that
  // moment into the widgets.
  Model.FormActivate();
  LoadControls();
}

TPreferencesDlg::~TPreferencesDlg() = default;

int TPreferencesDlg::CurrentHelpContext() const {
  // The help topic follows the page in view, so the page order also decides which help the user
  // gets.
  return PreferencesModel::HelpContextOfTab(tabs_->currentIndex());
}

// ---- Pages.

QWidget* TPreferencesDlg::BuildUnitPage() {
  auto* page = new QWidget(this);
  // Radio buttons with the same parent exclude one another in Qt, so each set of choices gets a
  // group box of its own. With a common parent, picking Kelvin would clear the pressure choice.
  auto* system = new QGroupBox(QStringLiteral("Unit System"), page);
  si_ = Radio(system, "SIbutton", "SI");
  eng_ = Radio(system, "EngButton", "English");
  auto* system_layout = new QHBoxLayout(system);
  system_layout->addWidget(si_);
  system_layout->addWidget(eng_);
  auto* temperature = new QGroupBox(QStringLiteral("Temperature Units"), page);
  cf_ = Radio(temperature, "CFbutton", "Celsius");
  kr_ = Radio(temperature, "KRbutton", "Kelvin");
  auto* t_layout = new QVBoxLayout(temperature);
  t_layout->addWidget(cf_);
  t_layout->addWidget(kr_);
  // ShowUnitPage() replaces the captions of the first two buttons by those for the current unit
  // system and hides the other two for English units, so the texts given here are just starting
  // values.
  auto* pressure = new QGroupBox(QStringLiteral("Pressure Units"), page);
  kpa_ = Radio(pressure, "kPbutton", "kPa");
  bar_ = Radio(pressure, "baratmbutton", "bar");
  pa_ = Radio(pressure, "PaButton", "Pa");
  mpa_ = Radio(pressure, "MPaButton", "MPa");
  auto* p_layout = new QGridLayout(pressure);
  p_layout->addWidget(kpa_, 0, 0);
  p_layout->addWidget(bar_, 1, 0);
  p_layout->addWidget(pa_, 0, 1);
  p_layout->addWidget(mpa_, 1, 1);
  // Kept as a member, unlike the other group boxes of this page, because ShowUnitPage() hides it
  // as a whole for English units.
  energy_ = new QGroupBox(QStringLiteral("Energy Units"), page);
  joule_ = Radio(energy_, "JouleButton", "J");
  kj_ = Radio(energy_, "kJButton", "kJ");
  auto* e_layout = new QVBoxLayout(energy_);
  e_layout->addWidget(joule_);
  e_layout->addWidget(kj_);
  auto* trig = new QGroupBox(QStringLiteral("Trig Functions"), page);
  deg_ = Radio(trig, "DegButton", "Degrees");
  rad_ = Radio(trig, "Radiansbutton", "Radians");
  auto* trig_layout = new QVBoxLayout(trig);
  trig_layout->addWidget(deg_);
  trig_layout->addWidget(rad_);
  auto* basis = new QGroupBox(QStringLiteral("Specific Properties"), page);
  mass_ = Radio(basis, "MassButton", "Mass (kg)");
  molar_ = Radio(basis, "MolarButton", "Molar (kmol)");
  auto* basis_layout = new QVBoxLayout(basis);
  basis_layout->addWidget(mass_);
  basis_layout->addWidget(molar_);

  // Each choice writes the unit settings at once; Cancel puts them back.
  const auto on = [this](QRadioButton* b, auto action) {
    // clicked fires for the user's choice and not for setChecked(). ShowUnitPage() can therefore
    // check buttons to reflect the settings without calling a setter again. It runs after each
    // action because a change of unit system alters captions and hides controls elsewhere on the
    // page.
    connect(b, &QRadioButton::clicked, this, [this, action] {
      action();
      ShowUnitPage();
    });
  };
  on(si_, [this] { Model.SetUnitSystem(SI); });
  on(eng_, [this] { Model.SetUnitSystem(Eng); });
  on(cf_, [this] { Model.SetTemperatureUnits(CF); });
  on(kr_, [this] { Model.SetTemperatureUnits(KR); });
  on(kpa_, [this] { Model.SetPressureUnits(kP); });
  // The kP and baratm buttons serve both unit systems: the same value is set in either, and
  // PressureCaptions() decides how the button reads.
  on(bar_, [this] { Model.SetPressureUnits(baratm); });
  on(pa_, [this] { Model.SetPressureUnits(Pa); });
  on(mpa_, [this] { Model.SetPressureUnits(MPa); });
  on(joule_, [this] { Model.SetEnergyUnits(Joule); });
  on(kj_, [this] { Model.SetEnergyUnits(kJoule); });
  on(deg_, [this] { Model.SetTrig(Degrees); });
  on(rad_, [this] { Model.SetTrig(Radians); });
  on(mass_, [this] { Model.SetSpecific(Mass); });
  on(molar_, [this] { Model.SetSpecific(Molar); });

  auto* layout = new QGridLayout(page);
  layout->addWidget(system, 0, 0, 1, 2);
  layout->addWidget(temperature, 1, 0);
  layout->addWidget(pressure, 1, 1);
  layout->addWidget(energy_, 2, 0);
  layout->addWidget(trig, 2, 1);
  layout->addWidget(basis, 3, 0);
  layout->setRowStretch(4, 1);
  return page;
}

QWidget* TPreferencesDlg::BuildStopPage() {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox(QStringLiteral("Stop Criteria Parameters"), page);
  // The four limits are plain text fields, so a malformed number goes to the model as typed, and
  // it is the model that accepts or refuses it.
  iters_ = Edit(group, "Iters");
  resid_ = Edit(group, "RelResid");
  chgvars_ = Edit(group, "ChgVars");
  elapsed_ = Edit(group, "Elapsed");
  // This spin box stays hidden and has no row in the form, yet LoadControls() and ReadControls()
  // still carry its value, so the setting passes through the dialog, held within the range given
  // here.
  condition_ = Spin(group, "ConditionNumberSpin", kConditionExpRange.lo,
                    kConditionExpRange.hi);
  condition_->hide();
  auto* form = new QFormLayout(group);
  form->addRow(QStringLiteral("No. of Iterations > "), iters_);
  form->addRow(QStringLiteral("Relative Residuals < "), resid_);
  form->addRow(QStringLiteral("Change in Variables < "), chgvars_);
  form->addRow(QStringLiteral("Elapsed Time (sec) > "), elapsed_);
  // OKBtnClick() writes the model's reason for refusing an entry here. Word wrap lets a long
  // reason grow downwards instead of widening the dialog.
  refused_ = new QLabel(page);
  refused_->setObjectName(QStringLiteral("RefusedReason"));
  refused_->setWordWrap(true);
  QPalette red = refused_->palette();
  red.setColor(QPalette::WindowText, Qt::darkRed);
  refused_->setPalette(red);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addWidget(refused_);
  layout->addStretch();
  return page;
}

QWidget* TPreferencesDlg::BuildIntegrationPage() {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox(
      QStringLiteral("Automatic Step Size Selection Parameters"), page);
  fixed_rb_ = Radio(group, "FixedRB", "Use fixed step size with");
  // The arrows move by tens, 10, 20, 30, but a typed value between them, such as 25, is still
  // accepted, because the step size does not limit what may be entered.
  fixed_edit_ = Spin(group, "FixedEdit", 10, kMaxIntegrationSteps, 10);
  variable_rb_ = Radio(group, "VariableRB", "Vary step at intervals of ");
  interval_edit_ = Spin(group, "IntervalEdit", 1, kVaryIntervalRange.hi);
  variable_info_ = new QGroupBox(group);
  variable_info_->setObjectName(QStringLiteral("VariableInfoGB"));
  min_edit_ = Spin(variable_info_, "MinEdit", 5, kMaxIntegrationSteps, 5);
  max_edit_ = Spin(variable_info_, "MaxEdit", 50, kMaxIntegrationSteps, 25);
  double_edit_ = Edit(variable_info_, "DoubleEdit");
  halve_edit_ = Edit(variable_info_, "HalveEdit");
  auto* info = new QFormLayout(variable_info_);
  info->addRow(QStringLiteral("Minimum number of steps"), min_edit_);
  info->addRow(QStringLiteral("Maximum number of steps"), max_edit_);
  info->addRow(QStringLiteral("Reduce step if rel. error >"), halve_edit_);
  info->addRow(QStringLiteral("Increase step if rel. error <"), double_edit_);
  richardson_ = Check(group, "UseRichardsonCB", "Use Richardson Extrapolation");
  // One connection is enough for the pair: the buttons exclude each other, so picking the variable
  // step unchecks this one, and toggled fires then as well.
  connect(fixed_rb_, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
  auto* grid = new QGridLayout(group);
  grid->addWidget(fixed_rb_, 0, 0);
  grid->addWidget(fixed_edit_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("steps"), group), 0, 2);
  grid->addWidget(variable_rb_, 1, 0);
  grid->addWidget(interval_edit_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("steps"), group), 1, 2);
  grid->addWidget(variable_info_, 2, 0, 1, 3);
  grid->addWidget(richardson_, 3, 0, 1, 3);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

QWidget* TPreferencesDlg::BuildOptionsPage() {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox(QStringLiteral("Options"), page);
  allow_equal_ =
      Check(group, "AllowEqualB", "Allow = in function/procedure equations");
  hide_solution_ =
      Check(group, "HideSolutionB", "Hide Solution window after change");
  sum_row_ = Check(group, "TableSumRowB",
                   "Include a Sum row in the Parametric table");
  array_window_ = Check(group, "UseArrayWindowB",
                        "Put Main array variables in the Arrays Table");
  warnings_ = Check(group, "WarningsB", "Display warning messages");
  file_list_ = Check(group, "FileListBox",
                     "Maintain list of most recent files in File menu");
  speedbar_ = Check(group, "SpeedbarCB", "Display menu speedbar");
  autosave_ = Check(group, "AutosaveCB", "Autosave every");
  minutes_ = Spin(group, "MinuteEd", kAutosaveMinutesRange.lo,
                  kAutosaveMinutesRange.hi);
  // editingFinished comes when the field loses focus or Enter is pressed, not for each digit. The
  // model may change Autosave in answer to the new minutes, so just that check box is refreshed; a
  // full LoadControls() would drop unsaved edits made elsewhere in the dialog.
  connect(minutes_, &QSpinBox::editingFinished, this, [this] {
    Model.MinutesEdited(minutes_->value());
    autosave_->setChecked(Model.Form.Autosave);
  });
  res_units_ = Check(group, "ResUnitsCB", "Check units automatically");
  convergence_ =
      Check(group, "ConvergenceCB", "Use enhanced convergence techniques");
  auto_set_units_ = Check(group, "AutoSetUnitsCB",
                          "Set units automatically when possible");
  auto* autosave = new QHBoxLayout;
  autosave->addWidget(autosave_);
  autosave->addWidget(minutes_);
  autosave->addWidget(new QLabel(QStringLiteral("minutes"), group));
  autosave->addStretch();
  auto* layout = new QVBoxLayout(group);
  for (QCheckBox* b : {allow_equal_, hide_solution_, sum_row_, array_window_,
                       warnings_, file_list_, speedbar_})
    layout->addWidget(b);
  layout->addLayout(autosave);
  for (QCheckBox* b : {res_units_, convergence_, auto_set_units_})
    layout->addWidget(b);
  auto* outer = new QVBoxLayout(page);
  outer->addWidget(group);
  outer->addStretch();
  return page;
}

// Index 0 is plain, 1 italic and 2 bold. The lists on the printer page put bold before italic, so
// the two kinds of index cannot be exchanged.
static QComboBox* ScreenStyleCombo(QWidget* parent, const char* name) {
  return Combo(parent, name, {"plain", "italic", "bold"});
}

QWidget* TPreferencesDlg::BuildDisplayPage() {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox(QStringLiteral("General Display"), page);
  subscripts_ =
      Check(group, "subscriptsB", "Display subscripts and Greek symbols");
  sfont_ = Combo(group, "SFontBox",
                 {"Arial", "MS Sans Serif", "Times New Roman", "Courier New",
                  "MS LineDraw", "Century SchoolBk", "Bookman Old Style",
                  "System"});
  // The form keeps the index and not the point size: 12 points is index 3 in this list.
  ssize_ = Combo(group, "SizeSBox", {"Default", "8", "10", "12", "14", "18", "24"});
  calc_color_ = ColourCombo(group, "CalculatedTableColorBox");
  calc_style_ = ScreenStyleCombo(group, "CalculatedTableStyleBox");
  entered_color_ = ColourCombo(group, "EnteredTableColorBox");
  entered_style_ = ScreenStyleCombo(group, "EnteredTableStyleBox");
  keyvar_color_ = ColourCombo(group, "KeyVarColorBox");
  keyvar_style_ = ScreenStyleCombo(group, "KeyVarStyleBox");
  thousands_ = Check(group, "ThousandsSeparatorB",
                     "Use thousands separator in numerical values");
  // activated reports a choice made by the user and stays silent for setCurrentIndex(), so loading
  // the page does not set RedoEqnFontInfo.
  for (QComboBox* font : {sfont_, ssize_})
    connect(font, &QComboBox::activated, this,
            [this] { Model.RedoEqnFontInfo = true; });
  auto* grid = new QGridLayout(group);
  grid->addWidget(subscripts_, 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Font"), group), 1, 0);
  grid->addWidget(sfont_, 1, 1);
  grid->addWidget(ssize_, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Calculated table values"), group),
                  2, 0);
  grid->addWidget(calc_color_, 2, 1);
  grid->addWidget(calc_style_, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("Entered table values"), group), 3,
                  0);
  grid->addWidget(entered_color_, 3, 1);
  grid->addWidget(entered_style_, 3, 2);
  grid->addWidget(new QLabel(QStringLiteral("Key variable comments"), group), 4,
                  0);
  grid->addWidget(keyvar_color_, 4, 1);
  grid->addWidget(keyvar_style_, 4, 2);
  grid->addWidget(thousands_, 5, 0, 1, 3);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

QWidget* TPreferencesDlg::BuildEquationsPage() {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox(QStringLiteral("Equations"), page);
  wordwrap_ = Check(group, "WordwrapB", "Wrap long lines in the Equations window");
  line_break_ = Check(group, "ShowLineBreakB", "Display line-break indicator");
  func_names_ = Combo(group, "FuncNamesBox",
                      {"as typed", "in lower case", "in upper case"});
  keywords_ = Combo(group, "KeywordBox",
                    {"as typed", "in lower case", "in upper case"});
  comment_color1_ = ColourCombo(group, "CommentColorBox1");
  comment_style1_ =
      Combo(group, "CommentStyleBox1", {"plain", "italic", "bold", "underline"});
  comment_color2_ = ColourCombo(group, "CommentColorBox2");
  comment_style2_ =
      Combo(group, "CommentStyleBox2", {"plain", "italic", "bold", "underline"});
  uniform_case_ =
      Check(group, "UniformcaseB", "Display uniform case for variable names");
  tab_stops_ = Edit(group, "TabStopsEdit");
  // Replaced by Form.TabStops when LoadControls() runs at the end of the constructor.
  tab_stops_->setText(QStringLiteral("0.5 1 2 3"));
  // The button is created without text because its caption is the current unit, which comes from
  // the form; clicking it switches the unit.
  tab_units_ = new QPushButton(group);
  tab_units_->setObjectName(QStringLiteral("TabUnits"));
  // toggled is used here because the line-break box must follow word wrap however it changes, even
  // from LoadControls(). The clicked connections below react to the user alone, so opening the
  // dialog does not set RedoEqnFontInfo.
  connect(wordwrap_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  connect(tab_units_, &QPushButton::clicked, this, [this] {
    // The typed stops go into the form first, so that the switch of unit works on what the user
    // sees. If the model refuses, the user is sent back to the field, and neither its text nor the
    // unit caption changes; on success both are refreshed.
    Model.Form.TabStops = TextOf(tab_stops_);
    if (!Model.ToggleTabUnit()) {
      FocusRejected(PrefsEntry::TabStops);
      return;
    }
    SetText(tab_stops_, Model.Form.TabStops);
    tab_units_->setText(UnitCaption(Model.Form.TabUnit));
  });
  // Anything on this page changes how the editors look.
  for (QCheckBox* b : {wordwrap_, line_break_, uniform_case_})
    connect(b, &QCheckBox::clicked, this,
            [this] { Model.RedoEqnFontInfo = true; });
  for (QComboBox* c : {func_names_, keywords_, comment_color1_,
                       comment_style1_, comment_color2_, comment_style2_})
    connect(c, &QComboBox::activated, this,
            [this] { Model.RedoEqnFontInfo = true; });
  // textEdited ignores setText(), so the text that the unit button writes back does not count as
  // an edit.
  connect(tab_stops_, &QLineEdit::textEdited, this,
          [this] { Model.RedoEqnFontInfo = true; });
  auto* grid = new QGridLayout(group);
  grid->addWidget(wordwrap_, 0, 0, 1, 3);
  grid->addWidget(line_break_, 1, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Display function names "), group),
                  2, 0);
  grid->addWidget(func_names_, 2, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Display keyword names "), group),
                  3, 0);
  grid->addWidget(keywords_, 3, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Comment type 1"), group), 4, 0);
  grid->addWidget(comment_color1_, 4, 1);
  grid->addWidget(comment_style1_, 4, 2);
  grid->addWidget(new QLabel(QStringLiteral("Comment type 2"), group), 5, 0);
  grid->addWidget(comment_color2_, 5, 1);
  grid->addWidget(comment_style2_, 5, 2);
  grid->addWidget(uniform_case_, 6, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Tab stops"), group), 7, 0);
  grid->addWidget(tab_stops_, 7, 1);
  grid->addWidget(tab_units_, 7, 2);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

QWidget* TPreferencesDlg::BuildPrinterPage() {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox(QStringLiteral("Printer Display"), page);
  print_exactly_ = Check(group, "PrintExactlyCB",
                         "Print exactly as in Equations Window");
  // A member because UpdateEnabling() hides it while the print-exactly box is checked. The
  // Parametric Table group stays visible in both cases.
  eqn_window_group_ = new QGroupBox(QStringLiteral("Equations Window"), group);
  pfont_ = Combo(eqn_window_group_, "PFontBox",
                 {"Default", "MS Sans Serif", "Times New Roman", "Courier New",
                  "Symbol", "Century Schoolbook", "Bookman Old Style", "Arial"});
  // Here 12 points is index 4, whereas the size list on the Display page has it at 3, so the two
  // indexes must not be mixed.
  psize_ = Combo(eqn_window_group_, "SizePBox",
                 {"Default", "9", "10", "11", "12", "14", "16"});
  pspacing_ = Combo(eqn_window_group_, "PSpacingBox", {"Single", "1.5", "Double"});
  // Bold is index 1 and italic 2 here, the reverse of the comment style boxes on the Equations
  // page.
  pcomments1_ = Combo(eqn_window_group_, "PCommentsBox1",
                      {"plain", "bold", "italic", "underline"});
  pcomments2_ = Combo(eqn_window_group_, "PCommentsBox2",
                      {"plain", "bold", "italic", "underline"});
  print_indent_ = Check(eqn_window_group_, "PrintIndentEqnsCB", "Indent long lines");
  auto* eqn = new QFormLayout(eqn_window_group_);
  eqn->addRow(QStringLiteral("Font"), pfont_);
  eqn->addRow(QStringLiteral("Size"), psize_);
  eqn->addRow(QStringLiteral("Spacing"), pspacing_);
  auto* comments = new QHBoxLayout;
  comments->addWidget(pcomments1_);
  comments->addWidget(pcomments2_);
  eqn->addRow(QStringLiteral("Comment Types 1 && 2"), comments);
  eqn->addRow(print_indent_);
  auto* table = new QGroupBox(QStringLiteral("Parametric Table"), group);
  pentered_ = Combo(table, "PEnteredHiliteTableBox", {"plain", "bold", "italic"});
  pcalc_ = Combo(table, "PCalcHiliteTableBox", {"plain", "bold", "italic"});
  auto* table_form = new QFormLayout(table);
  table_form->addRow(QStringLiteral("Entered values"), pentered_);
  table_form->addRow(QStringLiteral("Calculated values"), pcalc_);
  connect(print_exactly_, &QCheckBox::toggled, this,
          [this] { UpdateEnabling(); });
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(print_exactly_);
  layout->addWidget(eqn_window_group_);
  layout->addWidget(table);
  auto* outer = new QVBoxLayout(page);
  outer->addWidget(group);
  outer->addStretch();
  return page;
}

QWidget* TPreferencesDlg::BuildPlotsPage() {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox(QStringLiteral("Plot Options"), page);
  auto* clip = new QGroupBox(QStringLiteral("Clipboard Copy"), group);
  resolution_ = Combo(clip, "SpinResolution",
                      {"default", "100 dpi", "300 dpi", "600 dpi", "1200 dpi"});
  copy_color_ = Check(clip, "ColorCB", "Copy in color");
  auto* copy_as = new QGroupBox(QStringLiteral("Copy as"), clip);
  // ReadControls() turns these three into CopyKind 0, 1 and 2 in this order, and LoadControls()
  // uses the number as an index to turn it back.
  picture_rb_ = Radio(copy_as, "PictureRB", "Picture");
  bitmap_rb_ = Radio(copy_as, "BitmapRB", "Bitmap");
  both_rb_ = Radio(copy_as, "BothRB", "Both");
  auto* copy_layout = new QHBoxLayout(copy_as);
  for (QRadioButton* b : {picture_rb_, bitmap_rb_, both_rb_})
    copy_layout->addWidget(b);
  auto* clip_form = new QFormLayout(clip);
  clip_form->addRow(QStringLiteral("Resolution "), resolution_);
  clip_form->addRow(copy_color_);
  clip_form->addRow(copy_as);

  plot_font_ = Combo(group, "PlotFontBox",
                     {"Default", "Arial", "Times New Roman", "Courier New",
                      "Symbol", "Century SchoolBk", "Bookman Old Style",
                      "MS Sans Serif"});
  // Size, width and height are text fields backed by texts in the form. They change by typing,
  // which the model checks when the field is left, by the steppers, and, for width and height, by
  // the unit button.
  axis_size_ = Edit(group, "PlotFontSize");
  bold_ = Check(group, "BoldBox", "Bold");
  italic_ = Check(group, "ItalicBox", "Italic");
  width_ = Edit(group, "PWidth");
  height_ = Edit(group, "PHeight");
  plot_units_ = new QPushButton(group);
  plot_units_->setObjectName(QStringLiteral("PlotWidthUnits"));
  major_ = Spin(group, "SpinMajor", kTickSizeRange.lo, kTickSizeRange.hi);
  minor_ = Spin(group, "SpinMinor", kTickSizeRange.lo, kTickSizeRange.hi);
  grids_ = Check(group, "GridCheckBox", "Show grids");
  grid_color_ = ColourCombo(group, "GridColorBox");
  auto* border = new QGroupBox(QStringLiteral("Border"), group);
  thin_ = Radio(border, "BorderThin", "thin");
  thick_ = Radio(border, "BorderThick", "thick");
  auto* border_layout = new QHBoxLayout(border);
  border_layout->addWidget(thin_);
  border_layout->addWidget(thick_);

  // The model works out the new value and leaves its text in the form; the handler then copies
  // that text into the field. The argument is 1 for the up button and -1 for the down button.
  QWidget* size_spin = Stepper(group, "SpinSize", [this](int d) {
    Model.StepAxisSize(d);
    SetText(axis_size_, Model.Form.AxisSizeText);
  });
  QWidget* width_spin = Stepper(group, "SpinWidth", [this](int d) {
    Model.StepPlotWidth(d);
    SetText(width_, Model.Form.WidthText);
  });
  QWidget* height_spin = Stepper(group, "SpinHeight", [this](int d) {
    Model.StepPlotHeight(d);
    SetText(height_, Model.Form.HeightText);
  });
  connect(axis_size_, &QLineEdit::editingFinished, this, [this] {
    // Clicking Cancel first takes the focus from this field, which ends the edit. Without this
    // test a bad size would be refused and the focus pulled back just as the user tries to leave.
    // closing_ covers focus changes that happen while the dialog is already going down.
    if (LeavingForCancel() || closing_) return;
    Model.Form.AxisSizeText = TextOf(axis_size_);
    if (!Model.CommitAxisSize()) FocusRejected(PrefsEntry::AxisSize);
  });
  connect(width_, &QLineEdit::editingFinished, this, [this] {
    if (LeavingForCancel() || closing_) return;
    Model.Form.WidthText = TextOf(width_);
    if (!Model.CommitPlotWidth()) FocusRejected(PrefsEntry::PlotWidth);
  });
  connect(height_, &QLineEdit::editingFinished, this, [this] {
    if (LeavingForCancel() || closing_) return;
    Model.Form.HeightText = TextOf(height_);
    if (!Model.CommitPlotHeight()) FocusRejected(PrefsEntry::PlotHeight);
  });
  connect(plot_units_, &QPushButton::clicked, this, [this] {
    // Both lengths share one unit, so both typed texts are handed over before the switch. If the
    // model refuses, the fields and the caption stay as they are, and the focus is not moved.
    Model.Form.WidthText = TextOf(width_);
    Model.Form.HeightText = TextOf(height_);
    if (!Model.TogglePlotUnit()) return;
    SetText(width_, Model.Form.WidthText);
    SetText(height_, Model.Form.HeightText);
    plot_units_->setText(UnitCaption(Model.Form.PlotUnit));
  });

  auto* grid = new QGridLayout(group);
  grid->addWidget(clip, 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Font"), group), 1, 0);
  grid->addWidget(plot_font_, 1, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Size"), group), 2, 0);
  grid->addWidget(axis_size_, 2, 1);
  grid->addWidget(size_spin, 2, 2);
  auto* style = new QHBoxLayout;
  style->addWidget(new QLabel(QStringLiteral("Style"), group));
  style->addWidget(bold_);
  style->addWidget(italic_);
  grid->addLayout(style, 3, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Width"), group), 4, 0);
  grid->addWidget(width_, 4, 1);
  grid->addWidget(width_spin, 4, 2);
  grid->addWidget(plot_units_, 4, 3);
  grid->addWidget(new QLabel(QStringLiteral("Height"), group), 5, 0);
  grid->addWidget(height_, 5, 1);
  grid->addWidget(height_spin, 5, 2);
  auto* ticks = new QGroupBox(QStringLiteral("Tick size (pts)"), group);
  auto* tick_layout = new QFormLayout(ticks);
  tick_layout->addRow(QStringLiteral("Major"), major_);
  tick_layout->addRow(QStringLiteral("Minor"), minor_);
  grid->addWidget(ticks, 6, 0, 1, 2);
  grid->addWidget(border, 6, 2, 1, 2);
  grid->addWidget(grids_, 7, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Color"), group), 7, 2);
  grid->addWidget(grid_color_, 7, 3);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

QWidget* TPreferencesDlg::BuildComplexPage() {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox(QStringLiteral("Complex Numbers"), page);
  do_complex_ = Check(group, "doComplexBox", "Do complex algebra");
  auto* symbol = new QGroupBox(QStringLiteral("Imaginary operator symbol"), group);
  i_rb_ = Radio(symbol, "ibutton", "i");
  j_rb_ = Radio(symbol, "jbutton", "j");
  auto* symbol_layout = new QHBoxLayout(symbol);
  symbol_layout->addWidget(i_rb_);
  symbol_layout->addWidget(j_rb_);
  complex_memo_ = new QPlainTextEdit(group);
  complex_memo_->setObjectName(QStringLiteral("ComplexMemo1"));
  complex_memo_->setReadOnly(true);
  complex_memo_->setPlainText(QStringLiteral(
      "The $COMPLEX directive in the equations sets complex algebra for "
      "the document: $COMPLEX ON i or $COMPLEX ON j turns it on with that "
      "imaginary operator, $COMPLEX OFF turns it off.  The directive "
      "overrides this setting."));
  // UpdateEnabling() greys the note on the directive while complex algebra is off; the choice of i
  // or j stays open either way.
  connect(do_complex_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(do_complex_);
  layout->addWidget(symbol);
  layout->addWidget(complex_memo_);
  auto* outer = new QVBoxLayout(page);
  outer->addWidget(group);
  return page;
}

QWidget* TPreferencesDlg::BuildDirectoriesPage() {
  auto* page = new QWidget(this);
  auto* group = new QGroupBox(QStringLiteral("Default Directories"), page);
  // Names and labels share their index with folders_ and Form.Folders, so the three entries must
  // keep the same order in all of them.
  static constexpr const char* kNames[kFolderEdits] = {
      "DefaultFileDirEdit", "UserlibDirEdit", "MacroFolderEdit"};
  static constexpr const char* kLabels[kFolderEdits] = {
      "Default file folder", "Additional user library folder",
      "Default macro folder"};
  auto* grid = new QGridLayout(group);
  for (int i = 0; i < kFolderEdits; ++i) {
    folders_[i] = Edit(group, kNames[i]);
    auto* browse = new QPushButton(QStringLiteral("Browse"), group);
    // The pointer is copied into the lambda so that each Browse button keeps its own field after
    // the loop has ended.
    QLineEdit* edit = folders_[i];
    connect(browse, &QPushButton::clicked, this, [this, edit] {
      // Cancelling the folder dialog gives an empty string, and the old path then stays. A chosen
      // folder changes just the field; the model sees it at the next ReadControls().
      const QString folder = QFileDialog::getExistingDirectory(this);
      if (!folder.isEmpty()) edit->setText(folder);
    });
    // Each folder takes two rows: folder 1 has its label in row 2 and its field and button in row
    // 3.
    grid->addWidget(new QLabel(QString::fromLatin1(kLabels[i]), group), 2 * i, 0);
    grid->addWidget(folders_[i], 2 * i + 1, 0);
    grid->addWidget(browse, 2 * i + 1, 1);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addStretch();
  return page;
}

QWidget* TPreferencesDlg::BuildSoundsPage() {
  auto* page = new QWidget(this);
  static constexpr const char* kNames[kSoundBoxes] = {
      "ErrorSoundBox", "WarningSoundBox", "InfoSoundBox", "CompletedSoundBox",
      "UnexpectedSoundBox"};
  static constexpr const char* kPlayNames[kSoundBoxes] = {
      "ErrorSoundPlay", "WarningPlay", "InfoPlay", "CompletedPlay",
      "UnexpectedPlay"};
  static constexpr const char* kLabels[kSoundBoxes] = {
      "Error", "Warning", "Information", "Completed", "Unexpected"};
  auto* grid = new QGridLayout;
  for (int i = 0; i < kSoundBoxes; ++i) {
    // The index is the number passed to PlaySoundNo(), so the list must stay in step with the
    // numbers in the file names: "tada" sits at index 13 and names 13.wav. Indexes 0 and 1 are
    // none and beep, which name no file.
    QComboBox* box = Combo(
        page, kNames[i],
        {"none", "beep", "chimes (2.wav)", "uh oh  (3.wav)", "chord (4.wav)",
         "clicker (5.wav)", "ding (6.wav)", "error (7.wav)",
         "exclamation (8.wav)", "da da da (9.wav)", "information (10.wav)",
         "notify (11.wav)", "completed (12.wav)", "tada (13.wav)",
         "key (14.wav)", "pop (15.wav)"});
    sounds_[i] = box;
    // A sound is played as soon as it is picked. LoadControls() uses setCurrentIndex(), which does
    // not raise activated, so opening the dialog plays nothing.
    connect(box, &QComboBox::activated, this,
            [](int index) { PlaySoundNo(index); });
    auto* play = new QToolButton(page);
    play->setObjectName(QString::fromLatin1(kPlayNames[i]));
    play->setArrowType(Qt::RightArrow);
    // The box is read at the time of the click, so the button plays the sound now selected, even
    // one that has not been saved yet.
    connect(play, &QToolButton::clicked, this,
            [box] { PlaySoundNo(box->currentIndex()); });
    grid->addWidget(new QLabel(QString::fromLatin1(kLabels[i]), page), i, 0);
    grid->addWidget(box, i, 1);
    grid->addWidget(play, i, 2);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(grid);
  layout->addWidget(new QLabel(
      QStringLiteral(
          "Sounds are stored in the \\Sounds folder of the KYV directory"),
      page));
  layout->addStretch();
  return page;
}

// ---- Controls and model.

void TPreferencesDlg::ShowUnitPage() {
  // The page is drawn from the live settings and not from Model.Form, because the unit choices are
  // written there directly.
  const UnitInfoRec& u = SettingsState().UnitInfo;
  const bool english = Model.IsEnglish();
  (english ? eng_ : si_)->setChecked(true);
  const auto t = Model.TemperatureCaptions();
  cf_->setText(ToQString(t[0]));
  kr_->setText(ToQString(t[1]));
  const auto p = Model.PressureCaptions();
  kpa_->setText(ToQString(p[0]));
  bar_->setText(ToQString(p[1]));
  // English units leave two pressure choices and no energy choice, so the controls that do not
  // apply are hidden, not just greyed.
  pa_->setVisible(!english);
  mpa_->setVisible(!english);
  energy_->setVisible(!english);
  const auto b = Model.BasisCaptions();
  mass_->setText(ToQString(b[0]));
  molar_->setText(ToQString(b[1]));
  // The order follows the values of PUnits: 0 to 3 pick the kPa, bar, Pa and MPa buttons. A value
  // of 4 or more falls back to index 0.
  QRadioButton* pressure[] = {kpa_, bar_, pa_, mpa_};
  // Checking one button clears its siblings, so the others need no line of their own; the same
  // holds for the pairs below.
  pressure[u.PUnits < 4 ? u.PUnits : 0]->setChecked(true);
  (u.TUnits == KR ? kr_ : cf_)->setChecked(true);
  (u.EUnits == Joule ? joule_ : kj_)->setChecked(true);
  (u.Trig == Radians ? rad_ : deg_)->setChecked(true);
  (u.Specific == Molar ? molar_ : mass_)->setChecked(true);
}

void TPreferencesDlg::UpdateEnabling() {
  // The result depends on the present check states alone, so it does not matter how often or in
  // what order this is called. It does need the Integration, Equations, Printer and Complex pages
  // to have been built.
  const bool fixed = fixed_rb_->isChecked();
  fixed_edit_->setEnabled(fixed);
  interval_edit_->setEnabled(!fixed);
  // The hidden box keeps its values, and ReadControls() still reads them, so switching to a fixed
  // step does not lose the limits entered for the variable one.
  variable_info_->setVisible(!fixed);
  line_break_->setEnabled(wordwrap_->isChecked());
  eqn_window_group_->setVisible(!print_exactly_->isChecked());
  complex_memo_->setEnabled(do_complex_->isChecked());
}

void TPreferencesDlg::LoadControls() {
  // Overwrites the controls with the form, including edits the user has not saved. It therefore
  // belongs after a step that renews the form as a whole, as activation, Load and Reset do.
  const PreferencesForm& f = Model.Form;
  ShowUnitPage();
  SetText(iters_, f.Iters);
  SetText(resid_, f.RelResid);
  SetText(chgvars_, f.ChgVars);
  SetText(elapsed_, f.Elapsed);
  condition_->setValue(f.ConditionNumber);
  (f.FixedStep ? fixed_rb_ : variable_rb_)->setChecked(true);
  // A value outside the range of its spin box is altered on the way: 5 fixed steps would be shown,
  // and later read back, as 10, the lower limit.
  fixed_edit_->setValue(f.FixedSteps);
  interval_edit_->setValue(f.IntervalSteps);
  min_edit_->setValue(f.MinSteps);
  max_edit_->setValue(f.MaxSteps);
  SetText(double_edit_, f.DoubleText);
  SetText(halve_edit_, f.HalveText);
  richardson_->setChecked(f.UseRichardson);
  allow_equal_->setChecked(f.AllowEqual);
  hide_solution_->setChecked(f.HideSolution);
  sum_row_->setChecked(f.TableSumRow);
  array_window_->setChecked(f.UseArrayWindow);
  warnings_->setChecked(f.Warnings);
  file_list_->setChecked(f.FileList);
  speedbar_->setChecked(f.Speedbar);
  autosave_->setChecked(f.Autosave);
  // setValue() does not raise editingFinished, so the model is not asked to change Autosave in the
  // middle of loading.
  minutes_->setValue(f.Minutes);
  // The check marks are loaded in either case; a distributable program just stops the user from
  // changing these two boxes.
  const bool distributable = DistributableProgram();
  autosave_->setEnabled(!distributable);
  file_list_->setEnabled(!distributable);
  res_units_->setChecked(f.ResUnits);
  convergence_->setChecked(f.Convergence);
  auto_set_units_->setChecked(f.AutoSetUnits);
  auto_set_units_->setEnabled(f.AutoSetUnitsEnabled);
  subscripts_->setChecked(f.Subscripts);
  // The form's indexes must lie inside the lists built for the pages. Qt answers an index outside
  // the list by clearing the selection, and currentIndex() is then -1.
  sfont_->setCurrentIndex(f.SFont);
  ssize_->setCurrentIndex(f.SSize);
  calc_color_->setCurrentIndex(f.CalcTableColor);
  calc_style_->setCurrentIndex(f.CalcTableStyle);
  entered_color_->setCurrentIndex(f.EnteredTableColor);
  entered_style_->setCurrentIndex(f.EnteredTableStyle);
  keyvar_color_->setCurrentIndex(f.KeyVarColor);
  keyvar_style_->setCurrentIndex(f.KeyVarStyle);
  thousands_->setChecked(f.ThousandsSeparator);
  // This may raise toggled and run UpdateEnabling() midway, while the printer and complex boxes
  // still have their old states. The call at the end works the result out again from the final
  // ones.
  wordwrap_->setChecked(f.WordWrap);
  line_break_->setChecked(f.ShowLineBreak);
  func_names_->setCurrentIndex(f.FuncNames);
  keywords_->setCurrentIndex(f.Keywords);
  comment_color1_->setCurrentIndex(f.CommentColor1);
  comment_style1_->setCurrentIndex(f.CommentStyle1);
  comment_color2_->setCurrentIndex(f.CommentColor2);
  comment_style2_->setCurrentIndex(f.CommentStyle2);
  uniform_case_->setChecked(f.UniformCase);
  SetText(tab_stops_, f.TabStops);
  tab_units_->setText(UnitCaption(f.TabUnit));
  print_exactly_->setChecked(f.PrintExactly);
  pfont_->setCurrentIndex(f.PFont);
  psize_->setCurrentIndex(f.PSize);
  pspacing_->setCurrentIndex(f.PSpacing);
  pcomments1_->setCurrentIndex(f.PComments1);
  pcomments2_->setCurrentIndex(f.PComments2);
  print_indent_->setChecked(f.PrintIndent);
  pentered_->setCurrentIndex(f.PEnteredHilite);
  pcalc_->setCurrentIndex(f.PCalcHilite);
  resolution_->setCurrentIndex(f.Resolution);
  copy_color_->setChecked(f.CopyColor);
  QRadioButton* kinds[] = {picture_rb_, bitmap_rb_, both_rb_};
  // A CopyKind outside 0 to 2, for example 5, is shown as Picture, and ReadControls() then returns
  // it as 0.
  kinds[f.CopyKind >= 0 && f.CopyKind <= 2 ? f.CopyKind : 0]->setChecked(true);
  plot_font_->setCurrentIndex(f.PlotFont);
  SetText(axis_size_, f.AxisSizeText);
  bold_->setChecked(f.Bold);
  italic_->setChecked(f.Italic);
  SetText(width_, f.WidthText);
  SetText(height_, f.HeightText);
  plot_units_->setText(UnitCaption(f.PlotUnit));
  major_->setValue(f.MajorTick);
  minor_->setValue(f.MinorTick);
  grids_->setChecked(f.Grids);
  grid_color_->setCurrentIndex(f.GridColor);
  (f.BorderThick ? thick_ : thin_)->setChecked(true);
  do_complex_->setChecked(f.DoComplex);
  (f.Usingj ? j_rb_ : i_rb_)->setChecked(true);
  for (int i = 0; i < kFolderEdits; ++i)
    SetText(folders_[i], f.Folders[static_cast<std::size_t>(i)]);
  for (int i = 0; i < kSoundBoxes; ++i)
    sounds_[i]->setCurrentIndex(f.Sounds[static_cast<std::size_t>(i)]);
  // Needed although toggled is connected: a box that already has the loaded state sends no signal,
  // as on the first load when word wrap is off.
  UpdateEnabling();
}

void TPreferencesDlg::ReadControls() {
  // Fills the form without judging the values; that is left to the model when OK or Store goes on.
  // The unit radio buttons, TabUnit and PlotUnit are not read here because their click handlers
  // have already passed them through the model.
  PreferencesForm& f = Model.Form;
  f.Iters = TextOf(iters_);
  f.RelResid = TextOf(resid_);
  f.ChgVars = TextOf(chgvars_);
  f.Elapsed = TextOf(elapsed_);
  f.ConditionNumber = condition_->value();
  f.FixedStep = fixed_rb_->isChecked();
  f.FixedSteps = fixed_edit_->value();
  f.IntervalSteps = interval_edit_->value();
  f.MinSteps = min_edit_->value();
  f.MaxSteps = max_edit_->value();
  f.DoubleText = TextOf(double_edit_);
  f.HalveText = TextOf(halve_edit_);
  f.UseRichardson = richardson_->isChecked();
  f.AllowEqual = allow_equal_->isChecked();
  f.HideSolution = hide_solution_->isChecked();
  f.TableSumRow = sum_row_->isChecked();
  f.UseArrayWindow = array_window_->isChecked();
  f.Warnings = warnings_->isChecked();
  f.FileList = file_list_->isChecked();
  f.Speedbar = speedbar_->isChecked();
  f.Autosave = autosave_->isChecked();
  f.Minutes = minutes_->value();
  f.ResUnits = res_units_->isChecked();
  f.Convergence = convergence_->isChecked();
  f.AutoSetUnits = auto_set_units_->isChecked();
  f.Subscripts = subscripts_->isChecked();
  f.SFont = sfont_->currentIndex();
  f.SSize = ssize_->currentIndex();
  f.CalcTableColor = calc_color_->currentIndex();
  f.CalcTableStyle = calc_style_->currentIndex();
  f.EnteredTableColor = entered_color_->currentIndex();
  f.EnteredTableStyle = entered_style_->currentIndex();
  f.KeyVarColor = keyvar_color_->currentIndex();
  f.KeyVarStyle = keyvar_style_->currentIndex();
  f.ThousandsSeparator = thousands_->isChecked();
  f.WordWrap = wordwrap_->isChecked();
  f.ShowLineBreak = line_break_->isChecked();
  f.FuncNames = func_names_->currentIndex();
  f.Keywords = keywords_->currentIndex();
  f.CommentColor1 = comment_color1_->currentIndex();
  f.CommentStyle1 = comment_style1_->currentIndex();
  f.CommentColor2 = comment_color2_->currentIndex();
  f.CommentStyle2 = comment_style2_->currentIndex();
  f.UniformCase = uniform_case_->isChecked();
  f.TabStops = TextOf(tab_stops_);
  f.PrintExactly = print_exactly_->isChecked();
  f.PFont = pfont_->currentIndex();
  f.PSize = psize_->currentIndex();
  f.PSpacing = pspacing_->currentIndex();
  f.PComments1 = pcomments1_->currentIndex();
  f.PComments2 = pcomments2_->currentIndex();
  f.PrintIndent = print_indent_->isChecked();
  f.PEnteredHilite = pentered_->currentIndex();
  f.PCalcHilite = pcalc_->currentIndex();
  f.Resolution = resolution_->currentIndex();
  f.CopyColor = copy_color_->isChecked();
  // With neither Bitmap nor Both checked the result is 0, Picture, so CopyKind stays within 0 to 2
  // whatever the state of the buttons.
  f.CopyKind = bitmap_rb_->isChecked() ? 1 : both_rb_->isChecked() ? 2 : 0;
  f.PlotFont = plot_font_->currentIndex();
  f.AxisSizeText = TextOf(axis_size_);
  f.Bold = bold_->isChecked();
  f.Italic = italic_->isChecked();
  f.WidthText = TextOf(width_);
  f.HeightText = TextOf(height_);
  f.MajorTick = major_->value();
  f.MinorTick = minor_->value();
  f.Grids = grids_->isChecked();
  f.GridColor = grid_color_->currentIndex();
  f.BorderThick = thick_->isChecked();
  f.DoComplex = do_complex_->isChecked();
  f.Usingj = j_rb_->isChecked();
  for (int i = 0; i < kFolderEdits; ++i)
    f.Folders[static_cast<std::size_t>(i)] = TextOf(folders_[i]);
  for (int i = 0; i < kSoundBoxes; ++i)
    f.Sounds[static_cast<std::size_t>(i)] = sounds_[i]->currentIndex();
}

// Maps a refused entry to its field. The result is null for None and for a value without a case,
// and FocusRejected() then does nothing, so a new PrefsEntry needs a case here before the user can
// be taken to it.
QWidget* TPreferencesDlg::EntryControl(PrefsEntry entry) const {
  switch (entry) {
    case PrefsEntry::None:
      return nullptr;
    case PrefsEntry::Iters:
      return iters_;
    case PrefsEntry::RelResid:
      return resid_;
    case PrefsEntry::ChgVars:
      return chgvars_;
    case PrefsEntry::Elapsed:
      return elapsed_;
    case PrefsEntry::DoubleEdit:
      return double_edit_;
    case PrefsEntry::TabStops:
      return tab_stops_;
    case PrefsEntry::PlotWidth:
      return width_;
    case PrefsEntry::PlotHeight:
      return height_;
    case PrefsEntry::AxisSize:
      return axis_size_;
  }
  return nullptr;
}

// Brings the refused field into view with its text selected. qobject_cast turns null into null, so
// an entry without a field ends at the first test.
void TPreferencesDlg::FocusRejected(PrefsEntry entry) {
  auto* edit = qobject_cast<QLineEdit*>(EntryControl(entry));
  if (edit == nullptr) return;
  // Climbs from the field until a parent is a tab page. For iters_ the group box gives -1 from
  // indexOf(), and its parent, the Stop page, gives 1.
  for (QWidget* w = edit->parentWidget(); w != nullptr; w = w->parentWidget()) {
    const int index = tabs_->indexOf(w);
    if (index >= 0) {
      tabs_->setCurrentIndex(index);
      break;
    }
  }
  // With the text selected, the next key typed replaces the refused value. This comes after the
  // page switch so that the field is in view when it takes the focus.
  edit->selectAll();
  edit->setFocus();
}

bool TPreferencesDlg::LeavingForCancel() const {
  // Qt has already moved the focus when a field reports editingFinished for losing it, so
  // focusWidget() tells where the user is heading. Tabbing to Cancel counts as well as clicking
  // it.
  return QApplication::focusWidget() == cancel_;
}

// ---- Buttons.

void TPreferencesDlg::OKBtnClick() {
  // The model judges Model.Form and does not see the widgets, so the fields have to be copied in
  // before it is asked.
  ReadControls();
  const PrefsEntry rejected = Model.OKBtnClick();
  // Written on every attempt, so the label belongs to the latest OK and does not keep the reason
  // of an earlier one.
  refused_->setText(ToQString(PreferencesModel::RejectionReason(rejected)));
  if (rejected != PrefsEntry::None) {
    FocusRejected(rejected);
    return;
  }
  accept();
}

void TPreferencesDlg::CancelBtnClick() {
  // Set first, so that a field losing focus while the dialog goes down neither commits its text
  // nor claims the focus back. The model then undoes what was written at once, such as the unit
  // choices.
  closing_ = true;
  Model.CancelBtnClick();
  // The base class must be named: reject() is overridden to come back here, and a plain call would
  // recurse without end.
  QDialog::reject();
}

// Escape and the close button of the window reach a QDialog through reject(), so they restore the
// units just as Cancel does.
void TPreferencesDlg::reject() { CancelBtnClick(); }

void TPreferencesDlg::StoreClick() {
  Globals& g = G();
  FileOpenRequest request;
  request.title = "Store KYV Preferences";
  request.filters = "KYV Preference Files (*.prf)|*.prf|";
  request.default_extension = "prf";
  request.file_name = Model.StoreProposal();
  const std::filesystem::path file = g.services->ChooseFileToSave(request);
  // An empty path means that no file was chosen. The fields have not been read yet, so the form is
  // unchanged.
  if (file.empty()) return;
  ReadControls();
  // On failure the dialog stays open and FirstRejected() names the entry to correct; if it names
  // none, FocusRejected() does nothing. A successful store closes the dialog with accept(), as OK
  // does.
  if (!Model.StoreTo(file.string())) {
    FocusRejected(Model.FirstRejected());
    return;
  }
  accept();
}

void TPreferencesDlg::LoadButtonClick() {
  Globals& g = G();
  FileOpenRequest request;
  request.title = "Load KYV Preference File";
  request.filters = "KYV Preference files (*.prf)|*.prf|";
  request.file_name = g.PreferencesFileName;
  const std::filesystem::path file = g.services->ChooseFileToOpen(request);
  if (file.empty()) return;
  // The controls are refreshed only after a successful load, so a failure leaves unsaved edits as
  // they were. Unlike Store, loading keeps the dialog open, and the loaded values can still be
  // changed.
  if (Model.LoadFrom(file.string())) LoadControls();
}

void TPreferencesDlg::ResetBtnClick() {
  // The model is reset first and the controls follow it, so edits that were not yet read into the
  // form are dropped.
  Model.ResetBtnClick();
  LoadControls();
}

}  // namespace kyv

// TMinMaxDlg.cpp - the Min/Max dialog's widgets over its model.
#include "analysis/ui/TMinMaxDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/model/AnalysisResults.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/ui/NamedWidgets.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Builds the widgets for a minimisation or maximisation over a model that keeps the choices and
// checks them. FormActivate copies the model into the widgets once, at the end of the constructor.
// After that, list, method and log clicks reach the model at once, while typed fields, sliders and
// the table's run range wait for ReadControls, which runs on OK and before a slider is swapped for
// an edit. The in_activate_ flag marks changes made by the program, so that the log and
// sensitivity handlers ignore them.
inline constexpr int kSingleHelpContext = 46;
inline constexpr int kTableHelpContext = 47;
inline constexpr int kMaxRuns = 99999;
// The entries come in pairs, a caption and its pattern, each closed by a bar.
inline constexpr char kLogFilters[] =
    "EXCEL CSV file (*.csv)|*.csv|Tab delimited data file (*.dat)|*.dat|"
    "KYV Lookup text file (*.txt)|*.txt|All files (*.*)|*.*|";

// The upper end is 8 for each slider and the lower end is given. The range is set before the
// position, which would otherwise be clamped to the default range of 0 to 99. Callers connect
// their handlers later, so the starting position sets off none of them.
static QSlider* Slider(QWidget* parent, const char* name, int low,
                       int position) {
  auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
  slider->setRange(low, 8);
  slider->setPageStep(1);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setValue(position);
  return slider;
}

// The caption button that swaps its slider for an edit.
static QPushButton* Panel(QWidget* parent, const char* name,
                          const char* caption) {
  auto* panel = Named(new QPushButton(QString::fromLatin1(caption), parent),
                      name);
  panel->setFlat(true);
  panel->setToolTip(QStringLiteral("Click to type a value"));
  return panel;
}

TMinMaxDlg::TMinMaxDlg(QWidget* parent, bool table_mode)
    : TDlgForm(parent, table_mode ? kTableHelpContext : kSingleHelpContext),
      model_(table_mode) {
  setObjectName(QStringLiteral("MinMaxDlg"));
  auto* grid = new QGridLayout(this);
  auto* left = new QWidget(this);
  auto* right = new QWidget(this);
  auto* left_layout = new QVBoxLayout(left);
  auto* right_layout = new QVBoxLayout(right);
  left_layout->setContentsMargins(0, 0, 0, 0);
  right_layout->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(left, 0, 0);
  grid->addWidget(right, 0, 1);
  // Each builder appends to the layout of its page, so the calls fix the order on screen: lists
  // above log on the left; method, controls, table and sensitivities on the right. The pages must
  // have their layouts by now.
  BuildLists(left);
  BuildMethod(right);
  BuildControls(right);
  BuildTableAndSensitivity(right);
  BuildLog(left);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  CancelBtn =
      Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
  OKBtn->setDefault(true);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  grid->addLayout(buttons, 1, 0, 1, 2);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this,
          [this] { CancelBtnClick(); });
  // Must stay last, because it writes to widgets made by each of the builders and to their
  // signals' handlers.
  FormActivate();
}

void TMinMaxDlg::BuildLists(QWidget* page) {
  // The cast is unchecked, so the page must carry a QVBoxLayout, as the constructor gives it.
  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  auto* row = new QHBoxLayout;
  auto* objective = new QVBoxLayout;
  auto* independent = new QVBoxLayout;
  MinimizeB = Named(new QRadioButton(QStringLiteral("Minimize"), page),
                    "MinimizeB");
  MaximizeB = Named(new QRadioButton(QStringLiteral("Maximize"), page),
                    "MaximizeB");
  auto* sense = new QHBoxLayout;
  sense->addWidget(MinimizeB);
  sense->addWidget(MaximizeB);
  objective->addLayout(sense);
  ObjectiveListBox = Named(new QListWidget(page), "ObjectiveListBox");
  objective->addWidget(ObjectiveListBox);
  ShowArrays1CB = Named(
      new QCheckBox(QStringLiteral("Show array variables"), page),
      "ShowArrays1CB");
  objective->addWidget(ShowArrays1CB);
  Select = Named(new QLabel(QStringLiteral("Select 1"), page), "Select");
  IndependentLabel =
      Named(new QLabel(QStringLiteral("independent variables"), page),
            "IndependentLabel");
  auto* caption = new QHBoxLayout;
  // The two labels read as one caption: one blank between them.
  caption->setSpacing(Select->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
  caption->addWidget(Select);
  caption->addWidget(IndependentLabel);
  caption->addStretch();
  independent->addLayout(caption);
  IndependentListBox = Named(new QListWidget(page), "IndependentListBox");
  // In this mode a click toggles one row and leaves the others selected, which is how several
  // variables are picked without a modifier key.
  IndependentListBox->setSelectionMode(QAbstractItemView::MultiSelection);
  independent->addWidget(IndependentListBox);
  ShowArrays2CB = Named(
      new QCheckBox(QStringLiteral("Show array variables"), page),
      "ShowArrays2CB");
  independent->addWidget(ShowArrays2CB);
  row->addLayout(objective);
  row->addLayout(independent);
  layout->addLayout(row);
  connect(ObjectiveListBox, &QListWidget::itemClicked, this, [this] {
    // A new objective can change which variables are offered as independent, so that list is
    // filled again. Filling drops the selection, hence ShowSelections after it, and the log list
    // follows the new choice.
    model_.ClickObjective(ObjectiveListBox->currentRow());
    FillList(IndependentListBox, model_.IndependentList());
    ShowSelections();
    FillLogList();
  });
  connect(IndependentListBox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) {
            // The model decides what the click does; ShowSelections then puts the model's answer
            // over the toggle the list has already made, so a click the model does not take up is
            // undone on screen.
            model_.ClickIndependent(IndependentListBox->row(item));
            ShowSelections();
            FillLogList();
          });
  connect(ShowArrays1CB, &QCheckBox::clicked, this, [this](bool on) {
    // The first box refills both lists, the second one just the independent list. Both end with
    // ShowSelections, because clearing a list loses its selection.
    model_.SetShowArrays(1, on);
    FillList(ObjectiveListBox, model_.ObjectiveList());
    FillList(IndependentListBox, model_.IndependentList());
    ShowSelections();
  });
  connect(ShowArrays2CB, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetShowArrays(2, on);
    FillList(IndependentListBox, model_.IndependentList());
    ShowSelections();
  });
}

void TMinMaxDlg::BuildMethod(QWidget* page) {
  Method = Named(new QGroupBox(QStringLiteral("Method"), page), "Method");
  auto* box = new QVBoxLayout(Method);
  static const char* const kNames[5] = {"Algorithm1", "Algorithm2",
                                        "Algorithm3", "Algorithm4",
                                        "Algorithm5"};
  // The index is captured by value, as i is gone by the time of a click. Methods count from 1, so
  // the button at index 0 sets method 1, and FormActivate subtracts the 1 again.
  for (int i = 0; i < 5; ++i) {
    Algorithm[i] = Named(new QRadioButton(Method), kNames[i]);
    box->addWidget(Algorithm[i]);
    connect(Algorithm[i], &QRadioButton::clicked, this, [this, i] {
      model_.Method = i + 1;
      ShowGenetic();
    });
  }
  BoundsB = Named(new QPushButton(QStringLiteral("Bounds"), Method), "BoundsB");
  box->addWidget(BoundsB);
  connect(BoundsB, &QPushButton::clicked, this, [this] { BoundsBClick(); });
  page->layout()->addWidget(Method);
}

void TMinMaxDlg::BuildControls(QWidget* page) {
  Controls = Named(new QGroupBox(QStringLiteral("Controls"), page), "Controls");
  auto* grid = new QGridLayout(Controls);
  // These four widgets are made without a parent; adding them to the grid gives them to Controls.
  // Their starting texts are replaced by the model's in FormActivate.
  MaxItLabel = Named(new QLabel(QStringLiteral("Max. function calls")),
                     "MaxItLabel");
  MaxItV = Named(new QLineEdit(QStringLiteral("200")), "MaxItV");
  RelConvLabel = Named(new QLabel(QStringLiteral("Rel. conv. tolerance")),
                       "RelConvLabel");
  TolV = Named(new QLineEdit(QStringLiteral("1.000E-04")), "TolV");
  grid->addWidget(MaxItLabel, 0, 0);
  grid->addWidget(MaxItV, 0, 1);
  grid->addWidget(RelConvLabel, 1, 0);
  grid->addWidget(TolV, 1, 1);
  IndPanel = Panel(Controls, "IndPanel", "No. of Individuals");
  GenPanel = Panel(Controls, "GenPanel", "No. of Generations");
  MutPanel = Panel(Controls, "MutPanel", "Max. Mutation Rate");
  IndividualsTB = Slider(Controls, "IndividualsTB", 4, 4);
  GenerationsTB = Slider(Controls, "GenerationsTB", 1, 3);
  MaxMutationRateTB = Slider(Controls, "MaxMutationRateTB", 1, 3);
  IndEdit = Named(new QLineEdit(Controls), "IndEdit");
  GenEdit = Named(new QLineEdit(Controls), "GenEdit");
  MutEdit = Named(new QLineEdit(Controls), "MutEdit");
  const struct {
    QPushButton* panel;
    QSlider* slider;
    QLineEdit* edit;
  } rows[3] = {{IndPanel, IndividualsTB, IndEdit},
               {GenPanel, GenerationsTB, GenEdit},
               {MutPanel, MaxMutationRateTB, MutEdit}};
  // The slider and the edit of a row share one grid cell. ShowGenetic shows at most one of them,
  // so they do not overlap.
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(rows[i].panel, 2 + i, 0);
    grid->addWidget(rows[i].slider, 2 + i, 1);
    grid->addWidget(rows[i].edit, 2 + i, 1);
  }
  StoponErrorCB = Named(
      new QCheckBox(QStringLiteral("Stop if error occurs"), Controls),
      "StoponErrorCB");
  grid->addWidget(StoponErrorCB, 5, 0, 1, 2);
  page->layout()->addWidget(Controls);
  connect(IndPanel, &QPushButton::clicked, this, [this] {
    // ShowGenetic writes the model's positions and texts back into the widgets. Reading them first
    // keeps entries not yet in the model, and lets the toggle work from the present values.
    ReadControls();
    model_.ToggleIndividuals();
    ShowGenetic();
  });
  connect(GenPanel, &QPushButton::clicked, this, [this] {
    ReadControls();
    model_.ToggleGenerations();
    ShowGenetic();
  });
  connect(MutPanel, &QPushButton::clicked, this, [this] {
    // The mutation rate is swapped just under the genetic method; under another one the click
    // changes nothing.
    if (model_.Method != kMinMaxGenetic) return;
    ReadControls();
    model_.ToggleMutation();
    ShowGenetic();
  });
  // The slider's value shows as its tip while it moves.
  const auto tip = [](QSlider* slider, auto text) {
    // The slider is both sender and context, so the connection ends with it. The text function is
    // copied into the handler, since the one passed in is a temporary.
    connect(slider, &QSlider::valueChanged, slider, [slider, text](int p) {
      slider->setToolTip(QString::fromStdString(text(p)));
    });
  };
  tip(IndividualsTB, [](int p) { return std::to_string(IndividualsAt(p)); });
  tip(GenerationsTB, [](int p) { return std::to_string(GenerationsAt(p)); });
  tip(MaxMutationRateTB, [](int p) {
    // With std::to_string a floating value gets six decimals, so 0.25 reads 0.250000.
    return std::to_string(static_cast<double>(MutationRateAt(p)));
  });
}

void TMinMaxDlg::BuildLog(QWidget* page) {
  LogBox = Named(new QGroupBox(QStringLiteral("Log Results"), page), "LogBox");
  auto* box = new QVBoxLayout(LogBox);
  LogFileCB = Named(new QCheckBox(QStringLiteral("Enable logging"), LogBox),
                    "LogFileCB");
  // The third state stands for a log mode of its own, so the box needs all three to step through.
  LogFileCB->setTristate(true);
  box->addWidget(LogFileCB);
  box->addWidget(new QLabel(QStringLiteral("Also log these variables"), LogBox));
  LogListBox = Named(new QListWidget(LogBox), "LogListBox");
  LogListBox->setMaximumHeight(90);
  box->addWidget(LogListBox);
  box->addWidget(
      new QLabel(QStringLiteral("File name to store the log file."), LogBox));
  auto* file = new QHBoxLayout;
  LogFileNameEdit = Named(new QLineEdit(LogBox), "LogFileNameEdit");
  Browse = Named(new QPushButton(QStringLiteral("Browse"), LogBox), "Browse");
  // Stays disabled until ShowLogState finds a log mode other than 0.
  Browse->setEnabled(false);
  file->addWidget(LogFileNameEdit);
  file->addWidget(Browse);
  box->addLayout(file);
  page->layout()->addWidget(LogBox);
  // Unticked -> ticked (all points) -> grayed (best points) -> unticked.
  connect(LogFileCB, &QCheckBox::stateChanged, this, [this](int state) {
    // FormActivate sets the box from the model, and passing that back would run SetLogMode for a
    // choice the user has not made.
    if (in_activate_) return;
    model_.SetLogMode(state == Qt::Checked            ? 1
                      : state == Qt::PartiallyChecked ? 2
                                                      : 0);
    ShowLogState();
  });
  connect(LogListBox, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) {
            if (in_activate_) return;
            const int row = LogListBox->row(item);
            const bool ticked = item->checkState() == Qt::Checked;
            // The itemChanged signal reports other changes to an item besides its tick. Comparing
            // with the model first means that ClickLogItem is called just when the tick and the
            // model disagree.
            if (ticked != model_.LogItemChecked(static_cast<std::size_t>(row)))
              model_.ClickLogItem(row);
          });
  connect(Browse, &QPushButton::clicked, this, [this] { BrowseClick(); });
}

void TMinMaxDlg::BuildTableAndSensitivity(QWidget* page) {
  TableGroupBox = Named(new QGroupBox(QStringLiteral("Table"), page),
                        "TableGroupBox");
  auto* grid = new QGridLayout(TableGroupBox);
  TableIDBox = Named(new QLabel(TableGroupBox), "TableIDBox");
  grid->addWidget(TableIDBox, 0, 0, 1, 4);
  SpinFirst = Named(new QSpinBox(TableGroupBox), "SpinFirst");
  SpinLast = Named(new QSpinBox(TableGroupBox), "SpinLast");
  for (QSpinBox* spin : {SpinFirst, SpinLast}) {
    // Runs count from 1, so that is the lowest value for both boxes. Neither limits the other
    // here: a first run above the last can be entered.
    spin->setRange(1, kMaxRuns);
    spin->setValue(1);
  }
  grid->addWidget(new QLabel(QStringLiteral("First"), TableGroupBox), 1, 0);
  grid->addWidget(SpinFirst, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Last"), TableGroupBox), 1, 2);
  grid->addWidget(SpinLast, 1, 3);
  Update = Named(new QCheckBox(QStringLiteral("Update guesses"), TableGroupBox),
                 "Update");
  BackwardsCB = Named(
      new QCheckBox(QStringLiteral("Solve in reverse order"), TableGroupBox),
      "BackwardsCB");
  grid->addWidget(Update, 2, 0, 1, 4);
  grid->addWidget(BackwardsCB, 3, 0, 1, 4);
  page->layout()->addWidget(TableGroupBox);

  SensitivityGroupBox =
      Named(new QGroupBox(QStringLiteral("Sensitivities"), page),
            "SensitivityGroupBox");
  auto* box = new QGridLayout(SensitivityGroupBox);
  box->addWidget(
      new QLabel(QStringLiteral("Vary variables +/-"), SensitivityGroupBox), 0,
      0);
  SpinSensitivity = Named(new QSpinBox(SensitivityGroupBox), "SpinSensitivity");
  // The arrows move by 5, from 10 to 15 for example, but a value between the steps can still be
  // typed.
  SpinSensitivity->setRange(0, 50);
  SpinSensitivity->setSingleStep(5);
  SpinSensitivity->setValue(10);
  box->addWidget(SpinSensitivity, 0, 1);
  box->addWidget(new QLabel(QStringLiteral("%"), SensitivityGroupBox), 0, 2);
  SensitivityCB = Named(
      new QCheckBox(QStringLiteral("Display Sensitivities in Solution"),
                    SensitivityGroupBox),
      "SensitivityCB");
  box->addWidget(SensitivityCB, 1, 0, 1, 3);
  page->layout()->addWidget(SensitivityGroupBox);
  connect(SpinSensitivity, &QSpinBox::textChanged, this,
          [this](const QString& text) {
            if (in_activate_) return;
            // The model receives the text as it is typed and decides whether sensitivities are
            // shown; the tick box then follows it. Setting the box from FormActivate must not do
            // this, as it would override the stored choice, hence the test above.
            model_.SensitivityChanged(FromQString(text));
            SensitivityCB->setChecked(model_.ShowSensitivities);
          });
}

void TMinMaxDlg::FillList(QListWidget* list,
                          const std::vector<MinMaxListItem>& items) {
  // Clearing deletes the items and with them the selection, so callers run ShowSelections
  // afterwards. The list keeps the order of the items given, which lets a row number stand for the
  // model's item in the click handlers.
  list->clear();
  for (const MinMaxListItem& item : items)
    list->addItem(ToQString(item.Text));
}

void TMinMaxDlg::ShowSelections() {
  const int objective = model_.ObjectiveRow();
  // A row of -1 means no objective: the list then has no current row, and the next line must not
  // ask for an item.
  ObjectiveListBox->setCurrentRow(objective);
  if (objective >= 0) ObjectiveListBox->item(objective)->setSelected(true);
  const std::vector<int> rows = model_.IndependentRows();
  // Each row is set either way, so selections left from before are removed too. With model rows 0
  // and 2 in a list of four, the result is on, off, on, off. The handlers listen to itemClicked,
  // which setSelected does not send, so nothing runs in a circle.
  for (int i = 0; i < IndependentListBox->count(); ++i)
    IndependentListBox->item(i)->setSelected(
        std::find(rows.begin(), rows.end(), i) != rows.end());
}

void TMinMaxDlg::FillLogList() {
  // The former value is restored instead of false, because FormActivate reaches this through
  // ShowLogState and still needs its flag raised afterwards.
  const bool was = in_activate_;
  in_activate_ = true;
  LogListBox->clear();
  const std::vector<MinMaxListItem>& items = model_.LogList();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* item = new QListWidgetItem(ToQString(items[i].Text), LogListBox);
    // Leaving out the selectable flag gives rows that can be ticked but not highlighted.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    // This sends itemChanged for an item already in the list, which is why the flag is raised for
    // the whole loop.
    item->setCheckState(model_.LogItemChecked(i) ? Qt::Checked
                                                 : Qt::Unchecked);
  }
  in_activate_ = was;
}

void TMinMaxDlg::ShowLogState() {
  LogFileCB->setText(ToQString(model_.LogCaption()));
  const bool on = model_.LogMode != 0;
  Browse->setEnabled(on);
  LogListBox->setEnabled(on);
  // With logging off the list is disabled and keeps its old rows; it is filled from the model when
  // logging is turned on again.
  if (on) FillLogList();
}

void TMinMaxDlg::ShowGenetic() {
  // The genetic controls need both the genetic method and more than one variable. With one
  // variable the calls and tolerance fields are shown even if the method number is the genetic
  // one.
  const bool genetic = model_.Method == kMinMaxGenetic && !model_.OneVariable();
  MaxItLabel->setVisible(!genetic);
  MaxItV->setVisible(!genetic);
  RelConvLabel->setVisible(!genetic);
  TolV->setVisible(!genetic);
  for (QPushButton* panel : {IndPanel, GenPanel, MutPanel})
    panel->setVisible(genetic);
  // For each of the three settings the typed flag picks the edit over the slider. With genetic
  // true and IndividualsTyped false the slider shows; with genetic false both are hidden.
  IndividualsTB->setVisible(genetic && !model_.IndividualsTyped);
  IndEdit->setVisible(genetic && model_.IndividualsTyped);
  GenerationsTB->setVisible(genetic && !model_.GenerationsTyped);
  GenEdit->setVisible(genetic && model_.GenerationsTyped);
  MaxMutationRateTB->setVisible(genetic && !model_.MutationTyped);
  MutEdit->setVisible(genetic && model_.MutationTyped);
  // Positions and texts are written whether or not their widgets are visible, so a later swap
  // finds them in step with the model. This overwrites what the widgets held.
  IndividualsTB->setValue(model_.IndividualsPos);
  GenerationsTB->setValue(model_.GenerationsPos);
  MaxMutationRateTB->setValue(model_.MutationPos);
  IndEdit->setText(ToQString(model_.IndividualsText));
  GenEdit->setText(ToQString(model_.GenerationsText));
  MutEdit->setText(ToQString(model_.MutationText));
}

void TMinMaxDlg::FormActivate() {
  // Raised before the first widget is touched and lowered after the last, so that filling the log
  // box, log list and sensitivity box does not feed back into the model.
  in_activate_ = true;
  // Comes first, since the captions, lists and values below are read from the activated model.
  model_.Activate();
  setWindowTitle(ToQString(model_.Caption()));
  TableGroupBox->setVisible(model_.TableMode());
  // In the other mode the run boxes keep the values from the builder, and the group that holds
  // them is hidden.
  if (model_.TableMode()) {
    TableIDBox->setText(QStringLiteral(" ") + ToQString(model_.TableCaption));
    SpinFirst->setValue(model_.FirstRun);
    SpinLast->setValue(model_.LastRun);
    Update->setChecked(model_.UpdateGuesses);
    BackwardsCB->setChecked(model_.Backwards);
  }
  SensitivityGroupBox->setVisible(model_.SensitivityShown);
  SensitivityCB->setChecked(model_.ShowSensitivities);
  // The leading zero lets an empty text read as 0 instead of making stoi throw, and does not
  // change a number: "15" becomes "015", which is read in base 10 as 15. The spin box then limits
  // the result to 0 to 50.
  SpinSensitivity->setValue(std::stoi("0" + model_.SensitivityText));
  // The list must hold at least five captions. An empty one hides its button, so fewer methods can
  // be offered without changing the numbering.
  const std::vector<std::string> captions = model_.MethodCaptions();
  for (int i = 0; i < 5; ++i) {
    Algorithm[i]->setText(ToQString(captions[static_cast<std::size_t>(i)]));
    Algorithm[i]->setVisible(!captions[static_cast<std::size_t>(i)].empty());
  }
  // The method must lie between 1 and 5 here, as it indexes the array directly.
  Algorithm[model_.Method - 1]->setChecked(true);
  IndependentLabel->setText(ToQString(model_.IndependentCaption()));
  Select->setText(ToQString(model_.SelectCaption()));
  MaxItV->setText(ToQString(model_.MaxCallsText));
  TolV->setText(ToQString(model_.ToleranceText));
  ShowGenetic();
  // The reverse of the mapping in the log box handler: 1 is ticked, 2 is the grey state and the
  // rest is unticked.
  LogFileCB->setCheckState(model_.LogMode == 1   ? Qt::Checked
                           : model_.LogMode == 2 ? Qt::PartiallyChecked
                                                 : Qt::Unchecked);
  LogFileNameEdit->setText(ToQString(model_.LogFileName));
  ShowArrays1CB->setChecked(model_.ShowArrays(1));
  ShowArrays2CB->setChecked(model_.ShowArrays(2));
  // Both lists are filled after the array boxes are set and before ShowSelections, which needs the
  // rows to exist.
  FillList(ObjectiveListBox, model_.ObjectiveList());
  FillList(IndependentListBox, model_.IndependentList());
  (model_.Maximise ? MaximizeB : MinimizeB)->setChecked(true);
  ShowSelections();
  StoponErrorCB->setChecked(model_.StopIfError);
  // Sets the caption and the enabled state that the log box handler would have set, as that
  // handler returns early during activation.
  ShowLogState();
  in_activate_ = false;
}

// The widgets' entries into the model.
void TMinMaxDlg::ReadControls() {
  // Values are taken as they stand, including those of hidden widgets; judging them is left to the
  // model's Ok. The method, the chosen variables and the log mode are missing here because their
  // handlers have stored them already.
  model_.Maximise = MaximizeB->isChecked();
  model_.StopIfError = StoponErrorCB->isChecked();
  model_.MaxCallsText = FromQString(MaxItV->text());
  model_.ToleranceText = FromQString(TolV->text());
  model_.IndividualsPos = IndividualsTB->value();
  model_.GenerationsPos = GenerationsTB->value();
  model_.MutationPos = MaxMutationRateTB->value();
  model_.IndividualsText = FromQString(IndEdit->text());
  model_.GenerationsText = FromQString(GenEdit->text());
  model_.MutationText = FromQString(MutEdit->text());
  model_.LogFileName = FromQString(LogFileNameEdit->text());
  model_.ShowSensitivities = SensitivityCB->isChecked();
  // The number is turned back into text, so the model gets plain digits within the box's range and
  // not a half-typed entry.
  model_.SensitivityText = std::to_string(SpinSensitivity->value());
  model_.FirstRun = SpinFirst->value();
  model_.LastRun = SpinLast->value();
  model_.UpdateGuesses = Update->isChecked();
  model_.Backwards = BackwardsCB->isChecked();
}

void TMinMaxDlg::RefocusEdit(QLineEdit* edit) {
  // The text is selected whole so that typing replaces the wrong entry.
  edit->setFocus();
  edit->selectAll();
}

void TMinMaxDlg::OKBtnClick() {
  // The typed entries have to be in the model before Ok looks at them.
  ReadControls();
  const MinMaxOkOutcome outcome = model_.Ok(OpenVariableInfo);
  if (outcome == MinMaxOkOutcome::Accepted) {
    accept();
    return;
  }
  // The dialog stays open after an outcome other than Accepted. For a bad entry the focus also
  // goes to the field at fault; for the rest it stays where it was.
  if (outcome != MinMaxOkOutcome::BadEntry) return;
  switch (model_.BadField()) {
    case MinMaxField::MaxCalls:
      RefocusEdit(MaxItV);
      break;
    case MinMaxField::Tolerance:
      RefocusEdit(TolV);
      break;
    case MinMaxField::Individuals:
      RefocusEdit(IndEdit);
      break;
    case MinMaxField::Generations:
      RefocusEdit(GenEdit);
      break;
    case MinMaxField::Mutation:
      RefocusEdit(MutEdit);
      break;
    // No field to go back to, so the focus is left alone.
    case MinMaxField::None:
      break;
  }
}

void TMinMaxDlg::CancelBtnClick() { reject(); }

void TMinMaxDlg::reject() {
  // The Cancel button, Escape and the window's close box all arrive here, so the model is told in
  // one place, before the dialog closes.
  model_.Cancel();
  TDlgForm::reject();
}

void TMinMaxDlg::BoundsBClick() {
  // Passes the independent variables chosen so far, which the list's click handler keeps up to
  // date in the model, so no ReadControls is needed.
  EditIndependentBounds(model_.Independents(), OpenVariableInfo);
}

void TMinMaxDlg::BrowseClick() {
  FileOpenRequest request;
  // The request starts from the name now in the edit, even if it has not reached the model yet.
  request.file_name = FromQString(LogFileNameEdit->text());
  request.filters = kLogFilters;
  request.title = "Select file to log results";
  request.default_extension = ".csv";
  const std::filesystem::path chosen =
      G().services->ChooseFileToOpen(request);
  // An empty path means that no file was chosen, and the present name is kept.
  if (chosen.empty()) return;
  // The folder of the chosen file joins the search folders at once, and a later Cancel here does
  // not take it out. The name itself goes just into the edit and reaches the model with the next
  // ReadControls.
  AddSearchDir(chosen.parent_path().string());
  LogFileNameEdit->setText(ToQString(chosen.string()));
}

}  // namespace kyv

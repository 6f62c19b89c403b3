// TSolveTableDlg.cpp - the Solve Table dialog.
#include "analysis/ui/TSolveTableDlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ui/QtText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {

// Collects which Parametric tables to solve, over which runs and with which options, and passes
// the result to SolveTableOk. The tick list and the dialog work on one shared TableChoices object:
// a click in the list changes it, and two callbacks then let the dialog refresh its OK button and
// run range. On opening, the widgets are filled from the globals, the stored options and the
// current table's form. On OK, Gather turns the widgets back into one SolveTableChoices, and the
// solving runs between the BeforeRuns and AfterRuns hooks.
inline constexpr int kSolveTableHelpContext = 45;
inline constexpr int kTableListLines = 12;

// ---------------------------------------------------------------- list

TableChoiceBox::TableChoiceBox(QWidget* parent, TableChoices& choices)
    : ClickListComboBox(parent, kTableListLines), choices_(choices) {
  // The plain item delegate draws each row's tick box.
  view()->setItemDelegate(new QStyledItemDelegate(this));  // owned by box
}

QString TableChoiceBox::SummaryText() const {
  return ToQString(choices_.Summary());
}

// Rows are rebuilt when their number differs from the number of choices; otherwise the existing
// rows stay and just their ticks are set again. Captions are therefore read at a rebuild, not on
// each call.
void TableChoiceBox::SyncMarks() {
  const auto& items = choices_.Items();
  if (model_->rowCount() != static_cast<int>(items.size())) {
    model_->clear();
    for (const TableChoiceItem& item : items) {
      auto* row = new QStandardItem(ToQString(item.Caption));  // model owns
      row->setEditable(false);
      if (item.Mark != TableMark::All)
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      model_->appendRow(row);
    }
  }
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    QStandardItem* row = model_->item(i);
    const TableMark mark = items[static_cast<std::size_t>(i)].Mark;
    // The delegate draws a tick box for a row that has a check state, so setting one here would
    // give the All row a box too.
    if (mark == TableMark::All) continue;
    row->setCheckState(mark == TableMark::Chosen ? Qt::Checked : Qt::Unchecked);
  }
  // Repaints the closed box, whose summary text depends on the marks just changed.
  update();
}

// Click updates the shared choices first and says whether the list stays open. The ticks and
// MarksChanged follow in both cases; closing the list, making the row current and ItemChosen
// follow just when the list is done. Both callbacks are tested because calling an empty
// std::function throws.
void TableChoiceBox::ClickItem(int item, bool shift) {
  const bool stays_open = choices_.Click(item, shift);
  SyncMarks();
  if (MarksChanged) MarksChanged();
  if (stays_open) return;
  hidePopup();
  setCurrentIndex(item);
  if (ItemChosen) ItemChosen(item);
}

// ---------------------------------------------------------------- dialog

static TableFormRec* ParametricForm() {
  // May be null, so callers test it before use.
  return TableForms()[kParametricKind].get();
}

// Gives at least 1, so a table count of 0 still leaves the spin edits run 1 as their maximum.
static std::int32_t ParametricRows() {
  return std::max(G().TableNR[kParametricKind], 1);
}

// The tab of the window's current table, 0-based.
static std::int32_t CurrentTab(const TableFormRec& form) {
  // Tabs are matched by table ID, and null entries are passed over. Without a match the first tab
  // is taken.
  const auto& list = G().TableLists[kParametricKind];
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->ID == form.MultipleTableID())
      return static_cast<std::int32_t>(i);
  return 0;
}

static QComboBox* RunChoice(QWidget* parent, const char* name,
                            const char* number, const char* variable) {
  // The order of the two entries matters: index 0 means a run number and index 1 a run variable,
  // and ShowRunEnd, EndOf and FormActivate rely on it.
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->addItem(QString::fromLatin1(number));
  box->addItem(QString::fromLatin1(variable));
  return box;
}

static QSpinBox* RunSpin(QWidget* parent, const char* name) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // A starting range; ShowRange later lowers the maximum to the table's row count.
  spin->setRange(kMinRunSpin, kMaxRunSpin);
  return spin;
}

static QCheckBox* SolveTableDlgBox(QWidget* parent, const char* name,
                                   const char* text) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

TSolveTableDlg::TSolveTableDlg(QWidget* parent)
    : TDlgForm(parent, kSolveTableHelpContext) {
  setWindowTitle(QStringLiteral("Solve Table"));
  setObjectName(QStringLiteral("TSolveTableDlg"));
  TableIDBox = new TableChoiceBox(this, choices_);
  TableIDBox->setObjectName(QStringLiteral("TableIDBox"));
  SpinFirst = RunSpin(this, "SpinFirst");
  SpinLast = RunSpin(this, "SpinLast");
  FirstRunLabel = new QLabel(QStringLiteral("First Run Number"), this);
  LastRunLabel = new QLabel(QStringLiteral("Last Run Number"), this);
  FirstRunVar =
      RunChoice(this, "FirstRunVar", "First Run Number", "First Run Variable");
  LastRunVar =
      RunChoice(this, "LastRunVar", "Last Run Number", "Last Run Variable");
  FirstVarList = new QComboBox(this);
  FirstVarList->setObjectName(QStringLiteral("FirstVarList"));
  LastVarList = new QComboBox(this);
  LastVarList->setObjectName(QStringLiteral("LastVarList"));
  UpdateGuessBox =
      SolveTableDlgBox(this, "UpdateGuessBox", "Update guess values");
  StoponErrorBox =
      SolveTableDlgBox(this, "StoponErrorBox", "Stop if error occurs");
  ShowUnitWarningsCB = SolveTableDlgBox(this, "ShowUnitWarningsCB",
                                        "Show unit checking warnings");
  UseDiagramW = SolveTableDlgBox(this, "UseDiagramW", "Use input from Diagram");
  BackwardsCB = SolveTableDlgBox(this, "BackwardsCB", "Solve in reverse order");

  auto* range = new QGridLayout;
  // Widgets share grid cells in pairs: the label with the number-or-variable choice, and the spin
  // edit with the variable list. FormActivate hides the labels and ShowRunEnd shows one of the
  // other pair, so they don't overlap.
  range->addWidget(FirstRunLabel, 0, 0);
  range->addWidget(FirstRunVar, 0, 0);
  range->addWidget(SpinFirst, 1, 0);
  range->addWidget(FirstVarList, 1, 0);
  range->addWidget(LastRunLabel, 0, 1);
  range->addWidget(LastRunVar, 0, 1);
  range->addWidget(SpinLast, 1, 1);
  range->addWidget(LastVarList, 1, 1);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TableIDBox);
  layout->addLayout(range);
  for (QCheckBox* box : {UpdateGuessBox, StoponErrorBox, ShowUnitWarningsCB,
                         UseDiagramW, BackwardsCB})
    layout->addWidget(box);
  layout->addWidget(buttons);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The activated signal comes from the user's choice and not from setCurrentIndex, which is why
  // FormActivate calls the click handlers itself.
  connect(FirstRunVar, &QComboBox::activated, this,
          [this] { FirstRunVarClick(); });
  connect(LastRunVar, &QComboBox::activated, this,
          [this] { LastRunVarClick(); });
  TableIDBox->ItemChosen = [this](int item) { TableIDBoxChange(item); };
  TableIDBox->MarksChanged = [this] { UpdateOk(); };
  // Stays set until the destructor clears it, so it outlasts accept and reject for as long as the
  // object lives.
  G().DialogOpen = true;
  FormActivate();
}

TSolveTableDlg::~TSolveTableDlg() { G().DialogOpen = false; }

// The run variables' lists, and the choice of the table's run variable
// when it has one.
static void FillRunVariables(QComboBox* list,
                             const std::vector<RunVariableItem>& variables) {
  for (const RunVariableItem& v : variables)
    list->addItem(ToQString(v.Name), v.VarNo);
}

// A variable number that is not in the list falls back to the first entry.
static void SelectVariable(QComboBox* list, std::int32_t var_no) {
  const int at = list->findData(var_no);
  list->setCurrentIndex(at >= 0 ? at : 0);
}

void TSolveTableDlg::FormActivate() {
  Globals& g = G();
  TableFormRec* form = ParametricForm();
  if (g.MainBlock) run_variables_ = RunVariables(*g.MainBlock);
  FillRunVariables(FirstVarList, run_variables_);
  FillRunVariables(LastVarList, run_variables_);
  std::vector<std::string> captions;
  // A null table still adds an empty caption, which keeps caption positions equal to tab numbers.
  for (const auto& table : g.TableLists[kParametricKind])
    captions.push_back(table ? table->Name : std::string());
  const std::int32_t tab = form ? CurrentTab(*form) : 0;
  choices_.Fill(captions, tab, SolveTableDialogMemory().AllChosenLastTime);
  TableIDBox->SyncMarks();
  // Row 0 stands for all tables, so tab 2 is row 3. TableIDBoxChange takes the 1 off again.
  TableIDBox->setCurrentIndex(tab + 1);
  TableIDBox->setEnabled(choices_.ListEnabled());
  ShowRange();

  // Must come before OfferDiagramInput, which reads stored_, and Gather later falls back on it
  // too.
  stored_ = StoredSolveTableOptions();
  UpdateGuessBox->setChecked(stored_.UpdateGuesses);
  StoponErrorBox->setChecked(stored_.StopOnError);
  const bool checks_units = g.FormatInfo.AutoCheckUnits;
  ShowUnitWarningsCB->setEnabled(checks_units);
  ShowUnitWarningsCB->setChecked(checks_units && stored_.ShowUnitWarnings);
  OfferDiagramInput(false);
  BackwardsCB->setChecked(g.TableRunBackwards);

  FirstRunLabel->hide();
  LastRunLabel->hide();
  const bool first_var = form && form->FirstVarNo != 0;
  const bool last_var = form && form->LastVarNo != 0;
  FirstRunVar->setCurrentIndex(first_var ? 1 : 0);
  LastRunVar->setCurrentIndex(last_var ? 1 : 0);
  // Needs the variable lists filled above, since the number is looked up in the item data.
  if (first_var) SelectVariable(FirstVarList, form->FirstVarNo);
  if (last_var) SelectVariable(LastVarList, form->LastVarNo);
  FirstRunVarClick();
  LastRunVarClick();
  UpdateOk();
}

void TSolveTableDlg::OfferDiagramInput(bool diagram_has_input) {
  UseDiagramW->setEnabled(diagram_has_input);
  UseDiagramW->setChecked(diagram_has_input && stored_.UseDiagramInput);
}

// The spin edits show the current table's range.
void TSolveTableDlg::ShowRange() {
  // The maximums are set before the values because a spin box clamps its value to its range. With
  // 10 rows and both stored ends 0, the range shown is 1 to 10; a stored last run of 25 is shown
  // as 10.
  const Globals& g = G();
  const std::int32_t rows = ParametricRows();
  SpinFirst->setMaximum(rows);
  SpinLast->setMaximum(rows);
  SpinFirst->setValue(g.TableRunFirst < 1 ? 1 : g.TableRunFirst);
  SpinLast->setValue(g.TableRunLast < 1 ? rows : g.TableRunLast);
}

void TSolveTableDlg::UpdateOk() {
  OKBtn->setEnabled(choices_.OkEnabled());
  OKBtn->setDefault(true);
}

void TSolveTableDlg::TableIDBoxChange(int item) {
  UpdateOk();
  // The spin edits are turned off but keep their numbers, and Gather still reads them.
  if (item == 0) {
    SpinFirst->setEnabled(false);
    SpinLast->setEnabled(false);
    return;
  }
  // The table window's tab is switched at once, without waiting for OK. It precedes ShowRange,
  // which reads the row count and run range from the globals.
  if (TableFormRec* form = ParametricForm()) SwitchTableTab(*form, item - 1);
  SpinFirst->setEnabled(true);
  SpinLast->setEnabled(true);
  ShowRange();
}

static void ShowRunEnd(QComboBox* choice, QSpinBox* spin, QComboBox* list) {
  const bool variable = choice->currentIndex() == 1;
  spin->setVisible(!variable);
  list->setVisible(variable);
  // Gives variable mode a selection so that EndOf finds a variable number. An empty list stays at
  // index -1.
  if (variable && list->currentIndex() < 0 && list->count() > 0)
    list->setCurrentIndex(0);
}

void TSolveTableDlg::FirstRunVarClick() {
  ShowRunEnd(FirstRunVar, SpinFirst, FirstVarList);
}

void TSolveTableDlg::LastRunVarClick() {
  ShowRunEnd(LastRunVar, SpinLast, LastVarList);
}

// The spin text is passed on even when the spin edit is hidden. VarNo is filled in just for
// variable mode with a selected entry and otherwise keeps its default.
static RunEnd EndOf(const QComboBox* choice, const QSpinBox* spin,
                    const QComboBox* list) {
  RunEnd end;
  end.SpinText = FromQString(spin->text());
  if (choice->currentIndex() == 1 && list->currentIndex() >= 0)
    end.VarNo = list->currentData().toInt();
  return end;
}

SolveTableChoices TSolveTableDlg::Gather() const {
  SolveTableChoices c;
  c.Tabs = choices_.ChosenTabs();
  c.AllChosen = choices_.AllChosen();
  c.First = EndOf(FirstRunVar, SpinFirst, FirstVarList);
  c.Last = EndOf(LastRunVar, SpinLast, LastVarList);
  c.Options.UpdateGuesses = UpdateGuessBox->isChecked();
  c.Options.StopOnError = StoponErrorBox->isChecked();
  // A disabled box shows unticked whatever was stored, so its state is not the user's answer. If
  // warnings were stored as on and automatic unit checking is off, the box is unticked but the
  // option is still passed on as on. The diagram option below follows the same rule.
  c.Options.ShowUnitWarnings = ShowUnitWarningsCB->isEnabled()
                                   ? ShowUnitWarningsCB->isChecked()
                                   : stored_.ShowUnitWarnings;
  c.Options.UseDiagramInput = UseDiagramW->isEnabled()
                                  ? UseDiagramW->isChecked()
                                  : stored_.UseDiagramInput;
  c.Options.Backwards = BackwardsCB->isChecked();
  c.AfterRun = AfterRun;
  return c;
}

void TSolveTableDlg::OKBtnClick() {
  // The Enter key calls this directly, past the button's disabled state, so the check is repeated
  // here.
  if (!choices_.OkEnabled()) return;
  // The widgets are read before BeforeRuns, so what that hook does to windows can't alter the
  // choices.
  const SolveTableChoices c = Gather();
  if (BeforeRuns) BeforeRuns();
  const SolveTableOkResult result = SolveTableOk(c);
  // Runs before the KeptOpen test, so BeforeRuns is matched by AfterRuns even when the dialog
  // stays open for another try.
  if (AfterRuns) AfterRuns();
  if (result.KeptOpen) return;
  accept();
}

// Enter solves whichever button is the default; other keys, such as Escape, go to the base class.
void TSolveTableDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OKBtnClick();
    return;
  }
  TDlgForm::keyPressEvent(event);
}

}  // namespace kyv

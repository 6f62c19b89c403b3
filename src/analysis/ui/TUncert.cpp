// TUncert.cpp - the uncertainty dialog's widgets over its model.
#include "analysis/ui/TUncert.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/SolveTableDlgModel.h"
#include "analysis/ui/TMeasuredUncertainties.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {

namespace {

// Shows an uncertainty model as two lists, some buttons and, in table mode, a table chooser with
// its run range. User actions go to model_ first, and SyncFromModel then rebuilds the widgets from
// it, so the model holds the state and the widgets mirror it. Selections travel the other way
// through TakeSelections, which syncing_ silences during a rebuild. Rows are matched to model
// entries by index, so both lists must keep the model's order. The constructor and destructor
// bracket a global dialog flag and carry the window height from one dialog to the next.
inline constexpr int kUncertHelpSingle = 203;
inline constexpr int kUncertHelpTable = 204;
inline constexpr int kFormWidth = 620;
inline constexpr int kMinFormHeight = 205;
inline constexpr int kMaxFormHeight = 505;

// The dialog's height while the program runs.
int remembered_height = 0;

// The pointer is borrowed and may be null, so both the constructor and TableIDBoxChange test it
// before use.
TableFormRec* UncertParametricForm() {
  return TableForms()[kParametricKind].get();
}

// The tab of the window's current table, 0-based.
int CurrentTabOf(const TableFormRec& form) {
  // Empty slots are skipped but still counted, so the result stays a valid tab index. With no
  // matching ID the first tab is taken.
  const auto& list = G().TableLists[kParametricKind];
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->ID == form.MultipleTableID())
      return static_cast<int>(i);
  return 0;
}

}  // namespace

// Keeps a reference to the dialog's model and a borrowed pointer to the source list, which serves
// only to recognise where a drag began. The model must outlive any drag over this widget.
MeasuredListWidget::MeasuredListWidget(QWidget* parent,
                                       UncertaintyDlgModel& model,
                                       QListWidget* source)
    : QListWidget(parent), model_(model), source_(source) {
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
}

bool MeasuredListWidget::Accepts(const QDropEvent* event) const {
  // A drag from another widget or another program has a different source, or none, and is refused
  // even when the model would allow a drop.
  return event->source() == source_ && model_.CanDrop();
}

void MeasuredListWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (Accepts(event)) {
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void MeasuredListWidget::dragMoveEvent(QDragMoveEvent* event) {
  // The test is repeated on each move because Qt asks again while the pointer travels; an ignored
  // move shows the user that a drop here is not possible.
  if (Accepts(event)) {
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void MeasuredListWidget::dropEvent(QDropEvent* event) {
  if (!Accepts(event)) {
    event->ignore();
    return;
  }
  // Reporting a copy keeps the source view from removing the dragged row itself, as it may after a
  // move. The base class handler is not called either, so Qt inserts nothing and the model alone
  // decides what both lists hold.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // Calling an empty std::function throws, so a list without a handler takes the drop and does
  // nothing more.
  if (Dropped) Dropped();
}

TUncert::TUncert(QWidget* parent, bool table_mode)
    : TDlgForm(parent, table_mode ? kUncertHelpTable : kUncertHelpSingle),
      model_(table_mode) {
  setObjectName(QStringLiteral("TUncert"));
  setWindowTitle(QStringLiteral("Determine Propagation of Uncertainty"));
  CalculatedLabel = new QLabel(QStringLiteral("Calculated variables"), this);
  MeasuredLabel = new QLabel(QStringLiteral("Measured variable(s)"), this);
  CalculatedListBox = new QListWidget(this);
  CalculatedListBox->setObjectName(QStringLiteral("CalculatedListBox"));
  CalculatedListBox->setSelectionMode(QAbstractItemView::MultiSelection);
  CalculatedListBox->setDragEnabled(true);
  CalculatedListBox->setDragDropMode(QAbstractItemView::DragOnly);
  // model_ is a member and so already constructed here, which makes it fit to hand on by
  // reference.
  MeasuredListBox = new MeasuredListWidget(this, model_, CalculatedListBox);
  MeasuredListBox->setObjectName(QStringLiteral("MeasuredListBox"));
  MeasuredListBox->setSelectionMode(QAbstractItemView::MultiSelection);
  MoveLabel1 = new QLabel(QStringLiteral("Red variables may be moved"), this);
  MoveLabel2 =
      new QLabel(QStringLiteral("to the Measured variables list."), this);
  IncludeBtn = new QPushButton(QStringLiteral(">>"), this);
  IncludeBtn->setObjectName(QStringLiteral("IncludeBtn"));
  IncludeBtn->setToolTip(QStringLiteral("Include variable in table"));
  SetUncertB = new QPushButton(QStringLiteral("Set uncertainties"), this);
  SetUncertB->setObjectName(QStringLiteral("SetUncertB"));
  SaveUncInfoFile = new QToolButton(this);
  SaveUncInfoFile->setText(QStringLiteral("Save"));
  SaveUncInfoFile->setToolTip(
      QStringLiteral("Save Uncertainty (.unc) Info file"));
  OpenUncInfoFile = new QToolButton(this);
  OpenUncInfoFile->setText(QStringLiteral("Open"));
  OpenUncInfoFile->setToolTip(QStringLiteral("Open Uncertainty (.unc) file"));
  TableIDBox = new QComboBox(this);
  TableIDBox->setObjectName(QStringLiteral("TableIDBox"));
  FirstL = new QLabel(QStringLiteral("First run"), this);
  LastL = new QLabel(QStringLiteral("Last run"), this);
  SpinFirst = new QSpinBox(this);
  SpinLast = new QSpinBox(this);
  // The range is set before valueChanged is connected further down, so a value adjusted by
  // setRange does not overwrite the model's runs.
  for (QSpinBox* spin : {SpinFirst, SpinLast}) spin->setRange(kMinRunSpin, kMaxRunSpin);

  auto* buttons = new QDialogButtonBox(this);
  OK = buttons->addButton(QDialogButtonBox::Ok);
  OK->setObjectName(QStringLiteral("OK"));
  OK->setDefault(true);
  Cancel = buttons->addButton(QDialogButtonBox::Cancel);
  AddHelpButton(buttons);

  auto* table_row = new QHBoxLayout;
  table_row->addWidget(TableIDBox, 1);
  table_row->addWidget(FirstL);
  table_row->addWidget(SpinFirst);
  table_row->addWidget(LastL);
  table_row->addWidget(SpinLast);
  auto* lists = new QGridLayout;
  lists->addWidget(CalculatedLabel, 0, 0);
  lists->addWidget(MeasuredLabel, 0, 2);
  lists->addWidget(CalculatedListBox, 1, 0);
  lists->addWidget(IncludeBtn, 1, 1, Qt::AlignVCenter);
  lists->addWidget(MeasuredListBox, 1, 2);
  auto* moves = new QVBoxLayout;
  moves->setSpacing(2);
  moves->addWidget(MoveLabel1);
  moves->addWidget(MoveLabel2);
  lists->addLayout(moves, 2, 0);
  auto* files = new QHBoxLayout;
  files->addWidget(SaveUncInfoFile);
  files->addWidget(OpenUncInfoFile);
  files->addStretch();
  files->addWidget(SetUncertB);
  lists->addLayout(files, 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(table_row);
  layout->addLayout(lists, 1);
  layout->addWidget(buttons);
  setFixedWidth(kFormWidth);
  setMinimumHeight(kMinFormHeight);
  setMaximumHeight(kMaxFormHeight);
  // Zero means that no dialog has closed yet, and the layout then picks the height. A remembered
  // height is still held between the minimum and maximum set just above.
  if (remembered_height > 0) resize(kFormWidth, remembered_height);

  // OK is wired to OKClick rather than to accept(), because the model may refuse and the dialog
  // must then stay open. Cancel needs no such check and rejects directly.
  connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(IncludeBtn, &QPushButton::clicked, this, [this] { IncludeBtnClick(); });
  connect(SetUncertB, &QPushButton::clicked, this, [this] { SetUncertBClick(); });
  connect(SaveUncInfoFile, &QToolButton::clicked, this,
          [this] { SaveUncInfoFileClick(); });
  connect(OpenUncInfoFile, &QToolButton::clicked, this,
          [this] { OpenUncInfoFileClick(); });
  // The braced list needs one common element type, hence the cast of the derived measured list to
  // its base.
  for (QListWidget* list : {static_cast<QListWidget*>(CalculatedListBox),
                            static_cast<QListWidget*>(MeasuredListBox)})
    connect(list, &QListWidget::itemSelectionChanged, this,
            [this] { TakeSelections(); });
  // The current row is tracked apart from the selection: many rows can be selected, but there is
  // one current row. Rebuilding the list also moves the current row, and without the guard that
  // would overwrite the model's own value.
  connect(CalculatedListBox, &QListWidget::currentRowChanged, this,
          [this](int row) {
            if (!syncing_) model_.SetCurrentCalculated(row);
          });
  MeasuredListBox->Dropped = [this] { DropCurrent(); };
  connect(SpinFirst, &QSpinBox::valueChanged, this,
          [this](int v) { model_.FirstRun = v; });
  connect(SpinLast, &QSpinBox::valueChanged, this,
          [this](int v) { model_.LastRun = v; });

  // The flag covers the object's whole lifetime, not just the time spent in exec(); the destructor
  // clears it.
  G().DialogOpen = true;
  TableFormRec* form = UncertParametricForm();
  // Table mode without a parametric form hides the table widgets too, and the chooser is then
  // neither filled nor connected.
  const bool tables = table_mode && form;
  for (QWidget* w : std::initializer_list<QWidget*>{TableIDBox, FirstL, LastL,
                                                    SpinFirst, SpinLast})
    w->setVisible(tables);
  if (tables) {
    // A missing table still gets an entry, with a blank name, so that the chooser's index remains
    // equal to the tab number passed to TableIDBoxChange.
    for (const auto& table : G().TableLists[kParametricKind])
      TableIDBox->addItem(ToQString(table ? table->Name : std::string()));
    TableIDBox->setCurrentIndex(CurrentTabOf(*form));
    TableIDBox->setEnabled(TableIDBox->count() > 1);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // preselecting the tab starts no switch or compile.
    connect(TableIDBox, &QComboBox::activated, this,
            [this](int tab) { TableIDBoxChange(tab); });
  }
  // The model is filled last because SyncFromModel touches nearly every widget made above, and
  // they must all exist by then.
  model_.Fill();
  SyncFromModel();
}

// Runs however the dialog was ended, so the height is remembered after Cancel as well as after OK.
TUncert::~TUncert() {
  remembered_height = height();
  G().DialogOpen = false;
  UncertaintyDlgModel::Close();
}

static void UncertFillList(QListWidget* list,
                           const std::vector<UncertListItem>& items) {
  list->clear();
  for (const UncertListItem& item : items) {
    // Passing the list to the constructor inserts the item at once. That must come before
    // setSelected, which has no effect on an item outside a list.
    auto* row = new QListWidgetItem(ToQString(item.Name), list);
    row->setData(Qt::UserRole + 1, item.VarNo);
    row->setSelected(item.Selected);
  }
}

// Rebuilds both lists, then sets what is visible and enabled. Call it after any change to the
// model; the old list items are deleted, so no pointer to one may be kept across the call.
void TUncert::SyncFromModel() {
  // Clearing, filling and selecting rows emit selection and current-row signals. Without this flag
  // the half-built lists would be read back into the model and destroy the selections being
  // restored.
  syncing_ = true;
  UncertFillList(CalculatedListBox, model_.Calculated());
  UncertFillList(MeasuredListBox, model_.Measured());
  for (int i = 0; i < CalculatedListBox->count(); ++i)
    if (model_.IsRed(i)) CalculatedListBox->item(i)->setForeground(Qt::red);
  // NoUpdate moves the current row without touching the selection; a plain setCurrentRow could
  // toggle a row that was just restored.
  if (model_.CurrentCalculated() >= 0)
    CalculatedListBox->setCurrentRow(model_.CurrentCalculated(),
                                     QItemSelectionModel::NoUpdate);
  if (model_.TableMode()) {
    SpinFirst->setValue(model_.FirstRun);
    SpinLast->setValue(model_.LastRun);
  }
  syncing_ = false;
  MoveLabel1->setVisible(model_.MoveLabelsShown());
  MoveLabel2->setVisible(model_.MoveLabelsShown());
  IncludeBtn->setVisible(!model_.TableMode());
  IncludeBtn->setEnabled(model_.IncludeEnabled());
  SetUncertB->setEnabled(model_.SetUncertEnabled());
  OK->setEnabled(model_.OkEnabled());
}

// Copies the selection state of every row into the model and refreshes just the buttons. A full
// SyncFromModel would delete the items while the user is still clicking on them.
void TUncert::TakeSelections() {
  if (syncing_) return;
  for (int i = 0; i < CalculatedListBox->count(); ++i)
    model_.SelectCalculated(i, CalculatedListBox->item(i)->isSelected());
  for (int i = 0; i < MeasuredListBox->count(); ++i)
    model_.SelectMeasured(i, MeasuredListBox->item(i)->isSelected());
  IncludeBtn->setEnabled(model_.IncludeEnabled());
  SetUncertB->setEnabled(model_.SetUncertEnabled());
  OK->setEnabled(model_.OkEnabled());
}

void TUncert::IncludeBtnClick() {
  model_.Include();
  SyncFromModel();
}

// The drop event's data is not used: the model moves its own current item, which currentRowChanged
// has kept up to date.
void TUncert::DropCurrent() {
  model_.Drop();
  SyncFromModel();
}

void TUncert::SetUncertBClick() {
  // The grid is given the table mode but no reference to model_, so the setup is stored before the
  // grid is created.
  model_.StoreMeasuredSetup();
  TMeasuredUncertainties grid(this, model_.TableMode());
  grid.exec();
  // The lists and buttons are refreshed whichever way the grid was closed.
  SyncFromModel();
}

// Switches the form to the chosen tab, recompiles for it and refills the model. The order matters,
// as the compile has to see the new table and Fill has to see the compiled result. If the compile
// fails, the lists keep their former contents.
void TUncert::TableIDBoxChange(int tab) {
  TableFormRec* form = UncertParametricForm();
  if (!form || tab < 0) return;
  SwitchTableTab(*form, tab);
  if (!CompileForUncertainty(nullptr, /*table_mode=*/true)) return;
  model_.Fill();
  SyncFromModel();
}

void TUncert::OKClick() {
  // The model gets SetUncertBClick as a callback, so it can open the grid itself without knowing
  // about widgets. A false result keeps the dialog open and shows whatever the model changed.
  const bool done = model_.Ok(
      nullptr, nullptr, [this] { SetUncertBClick(); });
  if (done) {
    accept();
    return;
  }
  SyncFromModel();
}

void TUncert::SaveUncInfoFileClick() {
  FileOpenRequest request;
  request.file_name = "*.UNC";
  request.filters =
      "Uncertainty Info files (*.UNC)|*.UNC|Text files (*.TXT)|*.TXT|"
      "All files (.*)|*.*|";
  request.title = "Save Uncertainty Information";
  request.default_extension = "UNC";
  const std::filesystem::path file = G().services->ChooseFileToSave(request);
  // An empty path means that no file was chosen, and nothing is written or reported.
  if (file.empty()) return;
  if (!model_.SaveUncFile(file))
    ShowMessageDlg("The file " + file.string() + " could not be written.", 0,
                   /*sound=*/true);
}

void TUncert::OpenUncInfoFileClick() {
  FileOpenRequest request;
  request.filters =
      "Uncertainty Info Files (*.UNC)|*.UNC|Text Files (*.TXT)|*.TXT|"
      "All Files (*.*)|*.*|";
  request.title = "Open Uncertainty Information File.";
  request.default_extension = "UNC";
  const std::filesystem::path file = G().services->ChooseFileToOpen(request);
  if (file.empty()) return;
  model_.OpenUncFile(file);
  // The lists are read again from the model whatever the load did, so the display cannot lag
  // behind it.
  SyncFromModel();
}

}  // namespace kyv

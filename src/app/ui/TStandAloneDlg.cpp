// TStandAloneDlg.cpp - the distributable program's dialogs.
#include "app/ui/TStandAloneDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "app/DistributableSettingsFile.h"
#include "app/DistributableWeb.h"
#include "app/ui/MainWindow.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/settings/SearchFolders.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/LoadedObjects.h"
#include "platform/Cp1252.h"
#include "platform/LocaleInfo.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// Lets the user describe a distributable program, choose the library folders that go with it and
// start the build. The setup dialog keeps its data in Model: the Store methods copy widgets into
// it, the Show methods copy it back, and a handler that changes the model stores first and shows
// afterwards, so typed text is not lost. The flag filling_ keeps signals raised by a refill from
// being taken for user input. OK hands Model and Hooks to RunSetupOk, which calls back for the
// library choice and the web step. At the end the command and its agreement are registered with
// the main window.
constexpr int kStandAloneDlgHelpContext = 187;
constexpr int kMsgAgreement = 761;

// Check box n (1-based) shows this flag; "Adjust Diagram Windows to Fit
// Screen" sits under "Maximize windows", which enables it.
constexpr std::array<int, kEntryFlags> kCheckFlags = {
    kFlagEquationsVisible, kFlagEquationsReadOnly, kFlagFormattedVisible,
    kFlagDiagramForemost,  kFlagMaximizeWindows,   kFlagFitScreen,
    kFlagCalculateMenu,    kFlagTableMenu,         kFlagPlotMenu,
    kFlagLookupTables,     kFlagReportWindow,      kFlagSolutionWindows,
    kFlagArraysTables};
// Runs parallel to kCheckFlags: position n in both tables describes the same check box, so reorder
// them together. Positions 4, 5 and 12 are also used directly as indexes into checks_, for
// maximize, fit to screen and the arrays tables.
constexpr std::array<const char*, kEntryFlags> kCheckCaptions = {
    "Equations Window visible",
    "Equations Window read-only",
    "Formatted Equations Window visible",
    "Diagram Window foremost at startup",
    "Maximize windows",
    "Adjust Diagram Windows to Fit Screen",
    "Allow access to Calculate menu",
    "Allow access to Table menu",
    "Allow access to Plot menu",
    "Allow access to Lookup tables",
    "Allow access to Report window",
    "Allow access to Solution and Residuals windows",
    "Allow access to Arrays and Integral tables"};

// The locale is asked at each call; the answer goes to the model when it takes its defaults from a
// document and to the loader of a settings file.
bool PointDecimal() { return UserLocaleSeparators().decimal == '.'; }

std::string StandAloneDlgText(const QLineEdit* edit) {
  return FromQString(edit->text());
}

}  // namespace

// --- the agreement ------------------------------------------------------

TIAgreeForm::TIAgreeForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Agreement "));
  auto* layout = new QVBoxLayout(this);
  auto* memo = new QPlainTextEdit(ToQString(GetMessageText(kMsgAgreement)), this);
  memo->setReadOnly(true);
  layout->addWidget(memo);
  auto* buttons = new QHBoxLayout;
  agree_ = new QPushButton(QStringLiteral("&I agree"), this);
  decline_ = new QPushButton(QStringLiteral("&No thanks"), this);
  buttons->addStretch();
  buttons->addWidget(agree_);
  buttons->addWidget(decline_);
  layout->addLayout(buttons);
  connect(agree_, &QPushButton::clicked, this, &QDialog::accept);
  connect(decline_, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, 220);
}

// --- the library folders ----------------------------------------------

TStdAloneMsgDlg::TStdAloneMsgDlg(const std::string& exe_name,
                                 LibraryChoice choice, QWidget* parent)
    : TDlgForm(parent, kStandAloneDlgHelpContext), choice_(std::move(choice)) {
  setWindowTitle(QStringLiteral("Notice!"));
  auto* layout = new QVBoxLayout(this);
  auto* note = new QPlainTextEdit(this);
  note->setReadOnly(true);
  note->setPlainText(
      QStringLiteral("The distributable program is made as the folder %1, "
                     "which holds everything it needs to run.  Library "
                     "folders its documents use are not included unless "
                     "they are checked below: each checked folder and file "
                     "is copied into its UserLib folder.")
          .arg(ToQString(exe_name)));
  note->setMaximumHeight(90);
  layout->addWidget(note);
  file_list_ = new QListWidget(this);
  layout->addWidget(file_list_);
  auto* buttons = new QHBoxLayout;
  include_ = new QPushButton(QStringLiteral("Include"), this);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(include_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(include_, &QPushButton::clicked, this, [this] { IncludeBtnClick(); });
  FillList();
  resize(460, 340);
}

// Rebuilds the rows in the order of choice_.Items, so row n stands for item n. Choice() depends on
// that match, so the list must not be sorted or filtered on its own.
void TStdAloneMsgDlg::FillList() {
  file_list_->clear();
  for (const LibraryItem& item : choice_.Items) {
    auto* row = new QListWidgetItem(ToQString(item.Name), file_list_);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
  }
}

void TStdAloneMsgDlg::IncludeBtnClick() {
  // The check marks live only in the widgets until they are read, so they are taken into choice_
  // first. Without this, FillList would redraw the rows with the marks they had when the list was
  // last filled. If the file picker is cancelled, choice_ and the rows still agree.
  choice_ = Choice();
  FileOpenRequest request;
  request.title = "Include File in UserLib folder";
  const auto files = G().services->ChooseFilesToOpen(request);
  if (files.empty()) return;
  choice_.Include(files);
  FillList();
}

// Works on a copy and leaves choice_ as it is, so it can be asked at any time. The setup dialog
// calls it after the notice is accepted to get the final marks.
LibraryChoice TStdAloneMsgDlg::Choice() const {
  LibraryChoice choice = choice_;
  for (int row = 0; row < file_list_->count(); ++row)
    choice.Items[static_cast<std::size_t>(row)].Checked =
        file_list_->item(row)->checkState() == Qt::Checked;
  return choice;
}

// --- the reorder list ---------------------------------------------------

ReorderListBox::ReorderListBox(QWidget* parent) : QListWidget(parent) {
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::InternalMove);
}

void ReorderListBox::dropEvent(QDropEvent* event) {
  // The current row stands for the row being dragged; it is -1 when there is none, and then
  // nothing is reported.
  const int from = currentRow();
  QModelIndex under = indexAt(event->position().toPoint());
  // A drop on the empty space below the rows counts as a drop on the last one: with five rows, to
  // becomes 4.
  const int to = under.isValid() ? under.row() : count() - 1;
  // The base class is not called, so the widget moves nothing itself; the Moved handler changes
  // the model and rebuilds the list. Reporting IgnoreAction tells the view that no move took
  // place. With a move action it would remove the dragged row once the drag ends, on top of the
  // rebuild.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  if (Moved && from >= 0) Moved(from, to);
}

// --- the setup dialog ---------------------------------------------------

TStandAloneDlg::TStandAloneDlg(QWidget* parent)
    : TDlgForm(parent, kStandAloneDlgHelpContext) {
  setWindowTitle(QStringLiteral("Distributable Program Setup"));
  Hooks.Sources = RunningProgramSources();
  // Runs the library notice as a modal child of this dialog. An empty optional means the user
  // cancelled, which differs from an accepted choice with nothing checked. The hook captures this,
  // so it must not be called after the dialog is gone.
  Hooks.ChooseLibraries = [this](const std::string& name) {
    LibraryChoice choice;
    choice.Fill(UserLibraryFolders(), IncompressibleSubstances().UsesSystemLibrary);
    TStdAloneMsgDlg notice(name, std::move(choice), this);
    if (notice.exec() != QDialog::Accepted) return std::optional<LibraryChoice>();
    return std::optional<LibraryChoice>(notice.Choice());
  };
  Hooks.WebDescription = [](DistributableSetup& setup) {
    // The web step is given the size of a diagram window, taken from the widgets that exist when
    // the hook runs. With no diagram window it gets 0 by 0; with several, the last one met in the
    // list counts.
    QSize client(0, 0);
    for (QWidget* w : QApplication::allWidgets())
      if (auto* d = dynamic_cast<TDiagramForm*>(w)) client = d->size();
    return RunWebStep(setup, client.width(), client.height());
  };
  auto* outer = new QHBoxLayout(this);
  tabs_ = new QTabWidget(this);
  // The tabs must be added in the order of the SetupPage values, because tab indexes and pages are
  // cast to each other throughout the dialog.
  tabs_->addTab(MakeStartupPage(), QStringLiteral("Startup"));
  tabs_->addTab(MakeFilePage(), QStringLiteral("File Information"));
  tabs_->addTab(MakeReorderPage(), QStringLiteral("View and Reorder Files"));
  outer->addWidget(tabs_, 1);

  auto* side = new QVBoxLayout;
  load_ = new QPushButton(QStringLiteral("Load..."), this);
  load_->setToolTip(QStringLiteral("Load Make Distributable Information (.MDI) file"));
  save_ = new QPushButton(QStringLiteral("Save..."), this);
  save_->setToolTip(QStringLiteral("Save Make Distributable Information (.MDI) file"));
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  delete_ = new QPushButton(QStringLiteral("&Delete"), this);
  browse_ = new QPushButton(QStringLiteral("Browse"), this);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  for (QPushButton* b : {load_, save_, ok_, cancel, delete_, browse_, help})
    side->addWidget(b);
  side->addStretch();
  outer->addLayout(side);
  ok_->setDefault(true);
  delete_->setEnabled(false);
  browse_->setEnabled(false);

  connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
  connect(save_, &QPushButton::clicked, this, [this] { SaveMDIFileClick(); });
  connect(load_, &QPushButton::clicked, this, [this] { OpenVarInfoFileClick(); });
  connect(browse_, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  // Connected only after the tabs are in place: adding the first tab already emits currentChanged,
  // and TabChanged would then store and show fields before the dialog is ready.
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int index) { TabChanged(index); });
  resize(720, 560);
}

QWidget* TStandAloneDlg::MakeStartupPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* program = new QGroupBox(QStringLiteral("Program Information"), page);
  auto* program_form = new QFormLayout(program);
  exe_name_ = new QLineEdit(program);
  program_form->addRow(QStringLiteral("EXE Name"), exe_name_);
  layout->addWidget(program);

  auto* splash = new QGroupBox(QStringLiteral("Splash screen message"), page);
  auto* splash_layout = new QVBoxLayout(splash);
  for (auto& line : splash_) {
    line = new QLineEdit(splash);
    splash_layout->addWidget(line);
  }
  layout->addWidget(splash);
  us_setting_ = new QCheckBox(QStringLiteral("US setting"), page);
  layout->addWidget(us_setting_);

  message_group_ = new QGroupBox(QStringLiteral("Startup message"), page);
  auto* message_layout = new QVBoxLayout(message_group_);
  no_message_ = new QRadioButton(QStringLiteral("None"), message_group_);
  show_message_ =
      new QRadioButton(QStringLiteral("Show following message"), message_group_);
  show_figure_ = new QRadioButton(
      QStringLiteral("Display figure in file  (click Browse to select file)"),
      message_group_);
  message_ = new QPlainTextEdit(message_group_);
  figure_ = new QLineEdit(message_group_);
  for (QWidget* w : std::initializer_list<QWidget*>{no_message_, show_message_,
                                                    show_figure_, message_, figure_})
    message_layout->addWidget(w);
  layout->addWidget(message_group_);
  web_ = new QCheckBox(QStringLiteral("Web interface"), page);
  layout->addWidget(web_);
  caption_group_ = new QGroupBox(
      QStringLiteral("Name of menu on main menu bar for access to  distributable files"),
      page);
  auto* caption_layout = new QVBoxLayout(caption_group_);
  menu_caption_ = new QLineEdit(caption_group_);
  menu_caption_->setMaxLength(static_cast<int>(kFilesMenuCaptionChars));
  caption_layout->addWidget(menu_caption_);
  layout->addWidget(caption_group_);
  layout->addStretch();

  // The startup choice goes into the model at the click itself. StoreFields does not read the
  // radio buttons, so a choice that bypassed this function would be lost at the next refresh.
  // Choosing the figure also points Browse at the picture.
  auto choose = [this](StartupChoice choice) {
    if (filling_) return;
    Model.Startup = choice;
    UpdateStartupControls();
    if (choice == StartupChoice::Figure) SetBrowseTarget(BrowseTarget::Picture);
  };
  connect(no_message_, &QRadioButton::clicked, this,
          [choose] { choose(StartupChoice::None); });
  connect(show_message_, &QRadioButton::clicked, this,
          [choose] { choose(StartupChoice::Message); });
  connect(show_figure_, &QRadioButton::clicked, this,
          [choose] { choose(StartupChoice::Figure); });
  connect(message_, &QPlainTextEdit::textChanged, this, [this] {
    // ShowFields sets this text too, which emits textChanged; without the check, a refill would
    // reach the model as if the user had typed it.
    if (filling_) return;
    Model.TypeMessage(FromQString(message_->toPlainText()));
    UpdateStartupControls();
  });
  connect(web_, &QCheckBox::clicked, this, [this](bool on) {
    // The other fields are saved before the model switches, since ShowFields rewrites them all
    // from the model. Like the startup choice, the web setting reaches the model only here and not
    // through StoreFields.
    StoreFields();
    Model.SetWeb(on);
    ShowFields();
  });
  return page;
}

QWidget* TStandAloneDlg::MakeFilePage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  spin_ = new QSpinBox(page);
  spin_->setRange(1, kStandAloneEntries);
  file_name_ = new QLineEdit(page);
  help_file_ = new QLineEdit(page);
  menu_text_ = new QLineEdit(page);
  form->addRow(QStringLiteral("File number"), spin_);
  form->addRow(QStringLiteral("File name"), file_name_);
  form->addRow(QStringLiteral("Help file"), help_file_);
  form->addRow(QStringLiteral("Menu text"), menu_text_);
  layout->addLayout(form);
  for (int n = 0; n < kEntryFlags; ++n) {
    auto* box = new QCheckBox(QString::fromLatin1(kCheckCaptions[static_cast<std::size_t>(n)]), page);
    checks_[static_cast<std::size_t>(n)] = box;
    layout->addWidget(box);
  }
  // This box stays hidden but is still filled and read with the others, so the flag for the arrays
  // tables passes through the page unchanged.
  checks_[12]->setVisible(false);
  layout->addStretch();
  connect(spin_, &QSpinBox::valueChanged, this, [this](int n) {
    if (filling_) return;
    // The spin box already shows the new number here, while the edit fields still hold the
    // previous entry. Going from 2 to 3, the fields of entry 2 are put into Model.Shown first, and
    // only then is the model asked for entry 3.
    StoreEntryFields();
    Model.ShowEntry(n);
    ShowEntryFields();
  });
  connect(checks_[4], &QCheckBox::clicked, this, [this](bool on) {
    // Maximize decides whether "Adjust Diagram Windows to Fit Screen" is available, so the page is
    // refilled after the change. The typed fields are stored first to survive that refill.
    StoreEntryFields();
    Model.SetMaximize(on);
    ShowEntryFields();
  });
  // Entering "File name" or "Help file" makes it the browse target.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Focus on a widget not named here, such as the Browse button itself, leaves the target alone.
    // That is what lets a click on Browse still act on the field the user was in just before.
    if (now == file_name_) SetBrowseTarget(BrowseTarget::FileName);
    else if (now == help_file_) SetBrowseTarget(BrowseTarget::HelpFile);
    else if (now == figure_) SetBrowseTarget(BrowseTarget::Picture);
    else if (now == menu_text_ || now == exe_name_ || now == menu_caption_)
      SetBrowseTarget(BrowseTarget::None);
  });
  return page;
}

QWidget* TStandAloneDlg::MakeReorderPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  menu_name_ = new QLabel(page);
  layout->addWidget(menu_name_);
  list_ = new ReorderListBox(page);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  auto* files = new QPushButton(QStringLiteral("Show file names"), page);
  auto* menus = new QPushButton(QStringLiteral("Show menu names"), page);
  buttons->addWidget(files);
  buttons->addWidget(menus);
  layout->addLayout(buttons);
  list_->Moved = [this](int from, int to) {
    Model.MoveRow(from, to);
    ShowList();
    // Rebuilding the list drops the selection, so the moved row is selected again at its new
    // position, which lets the user go on with the same file.
    list_->setCurrentRow(std::clamp(to, 0, list_->count() - 1));
  };
  connect(files, &QPushButton::clicked, this, [this] {
    Model.ListShowsFileNames = true;
    ShowList();
  });
  connect(menus, &QPushButton::clicked, this, [this] {
    Model.ListShowsFileNames = false;
    ShowList();
  });
  return page;
}

// Call this before exec(): the constructor builds the widgets but does not fill them from the
// model.
void TStandAloneDlg::Activate(const std::string& document_file) {
  Model.Activate(document_file, PointDecimal());
  ShowFields();
}

// Writes into Model.Shown, the model's copy of the entry on display, so it must run before the
// model turns to another entry. Check box positions are translated to flag numbers through
// kCheckFlags; ShowEntryFields uses the same table the other way.
void TStandAloneDlg::StoreEntryFields() {
  Model.Shown.FileName = StandAloneDlgText(file_name_);
  Model.Shown.HelpFile = StandAloneDlgText(help_file_);
  Model.Shown.MenuText = StandAloneDlgText(menu_text_);
  for (int n = 0; n < kEntryFlags; ++n)
    Model.Shown.Flags[static_cast<std::size_t>(kCheckFlags[static_cast<std::size_t>(n)])] =
        checks_[static_cast<std::size_t>(n)]->isChecked();
}

void TStandAloneDlg::ShowEntryFields() {
  // Setting the spin box emits valueChanged, whose handler would store half-filled fields. The
  // flag is simply cleared at the end and not restored, so this method must not be called in the
  // middle of another fill; ShowFields ends its own fill first.
  filling_ = true;
  spin_->setValue(Model.EntryNo);
  file_name_->setText(ToQString(Model.Shown.FileName));
  help_file_->setText(ToQString(Model.Shown.HelpFile));
  menu_text_->setText(ToQString(Model.Shown.MenuText));
  for (int n = 0; n < kEntryFlags; ++n)
    checks_[static_cast<std::size_t>(n)]->setChecked(
        Model.Shown.Flags[static_cast<std::size_t>(kCheckFlags[static_cast<std::size_t>(n)])]);
  checks_[5]->setEnabled(Model.FitScreenEnabled());
  filling_ = false;
}

void TStandAloneDlg::StoreFields() {
  Model.ExeName = StandAloneDlgText(exe_name_);
  for (int k = 0; k < kSplashLines; ++k)
    Model.Splash[static_cast<std::size_t>(k)] =
        StandAloneDlgText(splash_[static_cast<std::size_t>(k)]);
  Model.USSetting = us_setting_->isChecked();
  Model.StartupMessage = FromQString(message_->toPlainText());
  Model.FigureName = StandAloneDlgText(figure_);
  Model.MenuCaption = StandAloneDlgText(menu_caption_);
  // Entry fields are taken only when the model is on the File Information page. Handlers for OK,
  // Save, Load and tab changes therefore set Model.Page to the page whose fields are on screen
  // before they call this.
  if (Model.Page == SetupPage::FileInformation) StoreEntryFields();
}

void TStandAloneDlg::ShowFields() {
  filling_ = true;
  exe_name_->setText(ToQString(Model.ExeName));
  for (int k = 0; k < kSplashLines; ++k)
    splash_[static_cast<std::size_t>(k)]->setText(
        ToQString(Model.Splash[static_cast<std::size_t>(k)]));
  us_setting_->setChecked(Model.USSetting);
  us_setting_->setEnabled(Model.USSettingEnabled);
  message_->setPlainText(ToQString(Model.StartupMessage));
  figure_->setText(ToQString(Model.FigureName));
  web_->setChecked(Model.Web);
  menu_caption_->setText(ToQString(Model.MenuCaption));
  menu_name_->setText(ToQString(Model.MenuCaption));
  // The model decides which page is open. Changing the tab here emits currentChanged, which
  // TabChanged ignores while filling_ is set, so last_tab_ has to be brought up to date by hand.
  tabs_->setCurrentIndex(static_cast<int>(Model.Page));
  last_tab_ = static_cast<int>(Model.Page);
  delete_->setEnabled(Model.Page == SetupPage::Reorder);
  filling_ = false;
  ShowEntryFields();
  UpdateStartupControls();
  ShowList();
}

void TStandAloneDlg::UpdateStartupControls() {
  // The former value is put back at the end, so this can be called on its own or inside a fill
  // without ending that fill early.
  const bool was = filling_;
  filling_ = true;
  // Qt does not let the checked button of an exclusive group be unchecked directly, so a false
  // here may have no effect at first. Checking the matching button then clears the old one,
  // whatever the order of the three calls.
  no_message_->setChecked(Model.Startup == StartupChoice::None);
  show_message_->setChecked(Model.Startup == StartupChoice::Message);
  show_figure_->setChecked(Model.Startup == StartupChoice::Figure);
  message_->setVisible(Model.Startup == StartupChoice::Message);
  figure_->setVisible(Model.Startup == StartupChoice::Figure);
  message_group_->setVisible(!Model.Web);
  caption_group_->setVisible(!Model.Web);
  if (Model.Startup == StartupChoice::None && browse_target_ == BrowseTarget::Picture)
    SetBrowseTarget(BrowseTarget::None);
  filling_ = was;
}

void TStandAloneDlg::ShowList() {
  // Clearing also loses the current row; the handlers for moving and deleting set it again
  // afterwards.
  list_->clear();
  for (const std::string& text : Model.ListTexts())
    list_->addItem(ToQString(text));
  menu_name_->setText(ToQString(Model.MenuCaption));
}

void TStandAloneDlg::TabChanged(int index) {
  if (filling_) return;
  // The page being left is stored first.
  const SetupPage leaving = static_cast<SetupPage>(last_tab_);
  // The tab widget has already switched when this runs, so last_tab_ tells which page is being
  // left. Leaving File Information (1) for the reorder page (2), Model.Page is set to 1, so
  // StoreFields includes the entry fields, and only then is page 2 selected.
  Model.Page = leaving;
  StoreFields();
  Model.SelectPage(static_cast<SetupPage>(index));
  last_tab_ = index;
  if (index == static_cast<int>(SetupPage::Reorder)) SetBrowseTarget(BrowseTarget::None);
  ShowFields();
}

void TStandAloneDlg::SetBrowseTarget(BrowseTarget target) {
  browse_target_ = target;
  // Browse stays off on the reorder page whatever the target, since that page has no field to
  // fill.
  browse_->setEnabled(target != BrowseTarget::None &&
                      tabs_->currentIndex() != static_cast<int>(SetupPage::Reorder));
}

void TStandAloneDlg::BrowseClick() {
  FileOpenRequest request;
  switch (browse_target_) {
    case BrowseTarget::None:
      return;
    case BrowseTarget::FileName:
      request.default_extension = "KYV";
      request.filters = "KYV files (.KYV)|*.KYV|";
      break;
    case BrowseTarget::HelpFile:
      request.default_extension = "CHM";
      request.filters =
          "HTML files (.HTM)|*.HTM|Help files (.CHM)|*.CHM|Portable Document "
          "Files (.PDF)|*.PDF|Text files (.TXT)|*.TXT|";
      break;
    case BrowseTarget::Picture:
      request.default_extension = "JPG";
      request.filters =
          "Bitmap files (.BMP)|*.BMP|JPEG files (.JPG)|*.JPG|Window "
          "metafiles (.WMF)|*.WMF|";
      break;
  }
  // The fields are stored before the picker opens, because ShowFields at the end would otherwise
  // undo what was typed. If the picker is cancelled, nothing but this store has happened.
  StoreFields();
  std::vector<fs::path> files;
  // Only the file name accepts several files at once; they go to the model together as documents.
  // The help file and the picture take a single file.
  if (browse_target_ == BrowseTarget::FileName) {
    files = G().services->ChooseFilesToOpen(request);
  } else if (fs::path one = G().services->ChooseFileToOpen(request); !one.empty()) {
    files.push_back(std::move(one));
  }
  if (files.empty()) return;
  // Paths from the picker are UTF-8, while the text handed to the search folders and the model is
  // converted to code page 1252. The folder of the first chosen file joins the search folders,
  // whichever field is being filled.
  AddSearchDir(Utf8ToCp1252(files.front().parent_path().string()));
  if (browse_target_ == BrowseTarget::Picture) {
    Model.FigureName = Utf8ToCp1252(files.front().string());
  } else if (browse_target_ == BrowseTarget::HelpFile) {
    Model.Shown.HelpFile = Utf8ToCp1252(files.front().string());
  } else {
    std::vector<std::string> names;
    for (const fs::path& f : files) names.push_back(Utf8ToCp1252(f.string()));
    Model.AddDocuments(names);
  }
  ShowFields();
}

void TStandAloneDlg::DeleteBtnClick() {
  const int row = list_->currentRow();
  Model.DeleteRow(row);
  ShowList();
  // Selects the row that moved up into the gap, or the last one if the end was deleted: after
  // deleting row 4 with four rows left, min(4, 3) gives row 3. Repeated clicks can thus remove
  // neighbouring files.
  if (list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
}

void TStandAloneDlg::OKBtnClick() {
  // Makes StoreFields read the entry fields too when File Information is the open tab.
  Model.Page = static_cast<SetupPage>(tabs_->currentIndex());
  StoreFields();
  const SetupOutcome outcome = RunSetupOk(Model, Hooks);
  // Only these two outcomes close the dialog. After any other it stays open for correction, and
  // two of them also lead the user to the field concerned.
  if (outcome == SetupOutcome::Built || outcome == SetupOutcome::Closed) {
    accept();
    return;
  }
  // Refill before setting focus: setText drops a selection, so selecting the text first would have
  // no lasting effect.
  ShowFields();
  if (outcome == SetupOutcome::KeepOpenOnName) {
    exe_name_->setFocus();
    exe_name_->selectAll();
  } else if (outcome == SetupOutcome::KeepOpenOnPicture) {
    figure_->setFocus();
    figure_->selectAll();
  }
}

void TStandAloneDlg::SaveMDIFileClick() {
  Model.Page = static_cast<SetupPage>(tabs_->currentIndex());
  StoreFields();
  // The dialog turns to the Startup page before the picker appears, and stays there even if the
  // picker is cancelled. The fields have to be stored under the old page first, or the entry
  // fields would be left out.
  Model.SelectPage(SetupPage::Startup);
  ShowFields();
  FileOpenRequest request;
  request.title = "Save Make Distributable Information File";
  request.filters = "Make Distributable Info (.MDI)|*.MDI|";
  request.default_extension = "MDI";
  const fs::path file = G().services->ChooseFileToSave(request);
  if (file.empty()) return;
  (void)SaveSettingsFile(file, Model);
}

void TStandAloneDlg::OpenVarInfoFileClick() {
  Model.Page = static_cast<SetupPage>(tabs_->currentIndex());
  // Current input is stored before the file is chosen, so cancelling keeps what the user typed.
  StoreFields();
  Model.SelectPage(SetupPage::Startup);
  ShowFields();
  FileOpenRequest request;
  request.title = "Load Make Distributable Information File.";
  request.filters = "Make Distributable Information File(.MDI)|*.MDI|";
  const fs::path file = G().services->ChooseFileToOpen(request);
  if (file.empty()) return;
  // The widgets are refilled only after a successful load; otherwise they stay as they were.
  if (LoadSettingsFile(file, Model, PointDecimal())) ShowFields();
}

BundleSources RunningProgramSources() {
  BundleSources sources;
  const Globals& g = G();
  std::error_code ec;
  // The program file recorded in the globals comes first. Without one, the Linux link
  // /proc/self/exe names the running executable; the error code form of read_symlink gives an
  // empty path on failure instead of throwing.
  sources.ProgramFile = !g.ProgramFile.empty()
                            ? g.ProgramFile
                            : fs::read_symlink("/proc/self/exe", ec);
  sources.SharedObjects = LoadedSharedObjects();
  sources.QtPluginFolder =
      fs::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
  sources.DataFolder = g.ProgramFolder;
  return sources;
}

void RegisterDistributableCommand(MainWindow& w) {
  // The callback is true only when the user agreed. It holds the main window by reference and uses
  // it as the parent of the form, so the window must still exist when it is called.
  w.RunAgreement = [&w] {
    TIAgreeForm form(&w);
    return form.exec() == QDialog::Accepted;
  };
  w.RegisterMenuDialog(MenuDialog::MakeDistributable, [&w] {
    Globals& g = G();
    // The flag stays set for the whole life of the dialog. The inner block destroys the dialog
    // before the flag is cleared, and errors left over from the session are cleared last.
    g.DialogOpen = true;
    {
      TStandAloneDlg dialog(&w);
      dialog.Activate(g.DocumentFileName);
      dialog.exec();
    }
    g.DialogOpen = false;
    ClearError();
  });
}

}  // namespace kyv

// TFuncInfoDlg.cpp - the Function Information dialog's widgets over its
// model.
#include "library/ui/TFuncInfoDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "app/DistributableRun.h"
#include "core/ui/TAddHelpDlg.h"
#include "library/AutoLoad.h"
#include "library/LibraryManagerList.h"
#include "library/PicLibPages.h"
#include "library/ui/TLibMangDlg.h"
#include "library/ui/TSolidLiquidInfoDlg.h"
#include "plots/render/PlotPictures.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Keeps a set of Qt widgets in step with a FuncInfoModel that holds the dialog's state. Radio,
// list, tree and box actions go through Run, which changes the model and then calls Refresh to
// copy the model back into the widgets. Signals raised by that copying end in Run as well, where
// refreshing_ stops them from changing the model again. Showing the dialog activates the model and
// closing it deactivates it. The widgets must be built before they are connected, and the function
// members set here are defaults that the owner may replace.
TFuncInfoDlg::TFuncInfoDlg(QWidget* parent,
                           std::unique_ptr<FuncInfoLibrary> library)
    : TDlgForm(parent, kFuncInfoHelpContext), model_(std::move(library)) {
  setWindowTitle(ToQString(kFuncInfoCaption));
  BuildLayout();
  Connect();
  ShowSubstanceInfo = [this](const std::string& substance) {
    TSolidLiquidInfoDlg info(this);
    info.PropertyName = substance;
    info.exec();
  };
  // The member is looked up at each call, so a ShowSubstanceInfo that the owner sets later is
  // used, and an empty one does nothing.
  model_.ShowSubstanceInfo = [this](const std::string& substance) {
    if (ShowSubstanceInfo) ShowSubstanceInfo(substance);
  };
}

static QRadioButton* FuncInfoDlgRadio(const FuncInfoControl& c,
                                      QWidget* parent) {
  auto* b = new QRadioButton(ToQString(c.Caption), parent);
  b->setChecked(c.Checked);
  return b;
}

void TFuncInfoDlg::BuildLayout() {
  auto* catalogues = new QGroupBox(this);
  auto* catalogue_column = new QVBoxLayout(catalogues);
  // These four and the picture radios below share one parent, so Qt treats them as a single
  // exclusive group: turning one on turns the others off.
  math_ = FuncInfoDlgRadio(model_.Mathfunctions, catalogues);
  thermo_ = FuncInfoDlgRadio(model_.ThermoFunctions, catalogues);
  user_library_ = FuncInfoDlgRadio(model_.Userlibrary, catalogues);
  external_ = FuncInfoDlgRadio(model_.Externalfunctions, catalogues);
  for (QRadioButton* b : {math_, thermo_, user_library_, external_})
    catalogue_column->addWidget(b);
  for (int k = 0; k < kPictureCategories; ++k) {
    pic_radios_[k] = FuncInfoDlgRadio(
        model_.PicLibs().radios[static_cast<std::size_t>(k)], catalogues);
    catalogue_column->addWidget(pic_radios_[k]);
  }

  // The six kinds fill two rows of three, so k = 4 lands in row 1, column 1. Their order has to
  // follow the numbers of SubstanceKind, because Connect and KindButton convert between the two by
  // a plain cast.
  kind_group_ = new QGroupBox(this);
  auto* kind_row = new QGridLayout(kind_group_);
  for (int k = 0; k < 6; ++k) {
    kinds_[k] = FuncInfoDlgRadio(
        model_.KindButtons[static_cast<std::size_t>(k)], kind_group_);
    kind_row->addWidget(kinds_[k], k / 3, k % 3);
  }

  class_label_ = new QLabel(ToQString(model_.FuncClassLabel.Caption), this);
  category_box_ = new QComboBox(this);
  item_list_ = new QListWidget(this);
  group_list_ = new QListWidget(this);
  routine_tree_ = new QTreeWidget(this);
  routine_tree_->setHeaderHidden(true);
  auto* lists = new QGridLayout;
  // The label and the category box share cell (0, 1), and the tree spans the cells of both lists.
  // Refresh decides which of them can be seen.
  lists->addWidget(class_label_, 0, 1);
  lists->addWidget(category_box_, 0, 1);
  lists->addWidget(item_list_, 1, 0);
  lists->addWidget(group_list_, 1, 1);
  lists->addWidget(routine_tree_, 1, 0, 1, 2);

  inputs_group_ = new QGroupBox(ToQString(model_.IndependentPropBox.Caption),
                                this);
  auto* inputs = new QHBoxLayout(inputs_group_);
  first_box_ = new QComboBox(inputs_group_);
  second_box_ = new QComboBox(inputs_group_);
  inputs->addWidget(first_box_, 1);
  inputs->addWidget(second_box_, 1);

  index_edit_ = new QLineEdit(this);
  index_edit_->setMaximumWidth(60);
  example_label_ = new QLabel(QStringLiteral("Ex:"), this);
  // A QLabel has no clicked signal, so the dialog watches its events in eventFilter instead.
  example_label_->installEventFilter(this);
  example_ = new QLineEdit(this);
  auto* example_row = new QHBoxLayout;
  example_row->addWidget(example_label_);
  example_row->addWidget(example_, 1);
  example_row->addWidget(index_edit_);

  paste_ = new QPushButton(QStringLiteral("Paste"), this);
  paste_->setDefault(true);
  help_ = new QPushButton(ToQString(model_.HelpBtn.Caption), this);
  fluid_info_ = new QPushButton(ToQString(model_.FluidInfo.Caption), this);
  view_code_ = new QPushButton(ToQString(model_.ViewCode.Caption), this);
  auto_load_ = new QPushButton(ToQString(model_.AutoLoadBtn.Caption), this);
  index_btn_ = new QPushButton(ToQString(model_.IndexBtn.Caption), this);
  done_ = new QPushButton(QStringLiteral("Done"), this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {help_, fluid_info_, view_code_, auto_load_, index_btn_})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(paste_);
  buttons->addWidget(done_);

  auto* top = new QHBoxLayout;
  top->addWidget(catalogues);
  top->addWidget(kind_group_, 1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(top);
  column->addLayout(lists, 1);
  column->addWidget(BuildPicturePages());
  column->addWidget(inputs_group_);
  column->addLayout(example_row);
  column->addLayout(buttons);
  resize(720, 520);
}

// Applies one change to the model and then shows the result. Setting a widget from Refresh can
// raise the same signal as a click. Such a nested call finds refreshing_ set and returns before it
// touches the model.
void TFuncInfoDlg::Run(const std::function<void()>& change) {
  if (refreshing_) return;
  change();
  Refresh();
}

void TFuncInfoDlg::Connect() {
  auto on_radio = [this](QRadioButton* b, std::function<void()> click) {
    // A switch from one button to another raises toggled twice, with false for the old button and
    // true for the new one. Only the true one may run the click, or one choice would count as two.
    connect(b, &QRadioButton::toggled, this, [this, click](bool on) {
      if (on) Run(click);
    });
  };
  on_radio(math_, [this] { model_.MathfunctionsClick(); });
  on_radio(thermo_, [this] { model_.ThermoFunctionsClick(); });
  on_radio(user_library_, [this] { model_.UserlibraryClick(); });
  on_radio(external_, [this] { model_.ExternalfunctionsClick(); });
  for (int k = 0; k < 6; ++k)
    on_radio(kinds_[k],
             [this, k] { model_.KindClick(static_cast<SubstanceKind>(k)); });
  // This signal comes for keyboard moves as well as clicks, and also when ShowList clears or sets
  // the list; the last two are stopped by Run.
  connect(item_list_, &QListWidget::currentRowChanged, this,
          [this](int row) { Run([this, row] { model_.ChooseItem(row); }); });
  connect(group_list_, &QListWidget::currentRowChanged, this,
          [this](int row) { Run([this, row] { model_.ChooseGroup(row); }); });
  // Qt raises activated only for a choice made by the user, not for setCurrentIndex, so ShowBox
  // does not set this off.
  connect(first_box_, &QComboBox::activated, this, [this](int i) {
    Run([this, i] { model_.ChooseFirstInput(i); });
  });
  connect(second_box_, &QComboBox::activated, this, [this](int i) {
    Run([this, i] { model_.ChooseSecondInput(i); });
  });
  connect(category_box_, &QComboBox::activated, this, [this](int i) {
    Run([this, i] { model_.ChooseCategory(i); });
  });
  connect(routine_tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) {
            // Clearing the tree leaves it without a current item, which arrives here as null.
            if (item == nullptr) return;
            // Both numbers are read before Run, because the Refresh inside it may rebuild the tree
            // and delete this item.
            const int index = item->data(0, Qt::UserRole).toInt();
            const int data = item->data(0, Qt::UserRole + 1).toInt();
            Run([this, index, data] { model_.RoutineTreeClick(index, data); });
          });
  // textEdited is raised by typing and not by setText, so the text that Refresh writes does not
  // come back as an edit.
  connect(index_edit_, &QLineEdit::textEdited, this, [this](const QString& t) {
    Run([this, t] { model_.IndexEditChange(FromQString(t)); });
  });
  // The user may edit the example before pasting it.
  connect(example_, &QLineEdit::textEdited, this, [this](const QString& t) {
    // Stored without Run, since Refresh would set the same text again and move the cursor to the
    // end at each key.
    model_.Example = FromQString(t);
  });
  connect(paste_, &QPushButton::clicked, this, [this] { PasteClick(); });
  // Done rejects while Paste accepts, so the result of a modal run tells the two apart.
  connect(done_, &QPushButton::clicked, this, [this] { reject(); });
  connect(help_, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(view_code_, &QPushButton::clicked, this,
          [this] {
            // The rule that Refresh uses to hide the button is asked again at the click, before
            // the model is told of it.
            if (!EquationsWithheld()) ShowViewer(model_.ViewClick());
          });
  connect(fluid_info_, &QPushButton::clicked, this,
          [this] { Run([this] { model_.FluidInfoClick(); }); });
  connect(auto_load_, &QPushButton::clicked, this,
          [this] { AutoLoadBtnClick(); });
  // The manager gets no file of its own, so it works on LibraryManagerFile(), the same list that
  // AutoLoadBtnClick applies afterwards.
  OpenLibraryManager = [this] {
    TLibMangDlg manager(this);
    return manager.exec() == QDialog::Accepted;
  };
  ConnectPicturePages();
}

// Each step depends on the one before: a target and an opener must be set, the manager must close
// with OK, and the list must be applied. If one fails, neither AfterAutoLoad nor the model hears
// of it.
void TFuncInfoDlg::AutoLoadBtnClick() {
  if (AutoLoadTarget == nullptr || !OpenLibraryManager) return;
  if (!OpenLibraryManager()) return;
  // The opener returns only yes or no, so the list itself is taken from the file.
  if (!ApplyLibraryManagerFile(*AutoLoadTarget, LibraryManagerFile())) return;
  if (AfterAutoLoad) AfterAutoLoad();
  Run([this] { model_.AutoLoadApplied(); });
}

// Whether `w` already shows the texts of `list`.
template <typename Widget, typename TextOf>
static bool ShowsItems(const Widget* w, const FuncInfoList& list,
                       TextOf text_of) {
  // Different counts settle the answer before a text is compared. Two empty lists count as the
  // same, so nothing is refilled for them.
  if (w->count() != list.Count()) return false;
  for (int i = 0; i < w->count(); ++i)
    if (text_of(i) != ToQString(list.Items[static_cast<std::size_t>(i)].Text))
      return false;
  return true;
}

// The items are put in only when they changed, so that the scroll
// position and a search typed into the list survive.
static void ShowList(QListWidget* w, const FuncInfoList& list) {
  if (!ShowsItems(w, list, [w](int i) { return w->item(i)->text(); })) {
    w->clear();
    for (const FuncInfoItem& item : list.Items)
      w->addItem(ToQString(item.Text));
  }
  // clear() drops the current row, so after a refill the model's row has to be set again.
  if (w->currentRow() != list.ItemIndex) w->setCurrentRow(list.ItemIndex);
  w->setVisible(list.Visible);
}

// Refills under the same rule as ShowList. Qt selects entry 0 by itself when items are added to an
// empty box, so the model's index must be set after the filling; -1 leaves the box with no choice.
static void ShowBox(QComboBox* w, const FuncInfoList& list) {
  if (!ShowsItems(w, list, [w](int i) { return w->itemText(i); })) {
    w->clear();
    for (const FuncInfoItem& item : list.Items)
      w->addItem(ToQString(item.Text));
  }
  w->setCurrentIndex(list.ItemIndex);
  w->setVisible(list.Visible);
  w->setEnabled(list.Enabled);
}

static void ShowButton(QPushButton* w, const FuncInfoControl& c) {
  w->setText(ToQString(c.Caption));
  w->setVisible(c.Visible);
  w->setEnabled(c.Enabled);
}

static void ShowRadio(QRadioButton* w, const FuncInfoControl& c) {
  // Qt ignores setChecked(false) on the button that is on in an exclusive group. That button goes
  // off when Refresh turns on another one of the same parent, so the order of the calls does not
  // matter.
  w->setChecked(c.Checked);
  w->setEnabled(c.Enabled);
}

// Copies the model into the widgets in one pass. refreshing_ must be cleared again at the end: an
// early return added here would make Run ignore the user from then on.
void TFuncInfoDlg::Refresh() {
  refreshing_ = true;
  const FuncInfoModel& m = model_;
  ShowRadio(math_, m.Mathfunctions);
  ShowRadio(thermo_, m.ThermoFunctions);
  ShowRadio(user_library_, m.Userlibrary);
  ShowRadio(external_, m.Externalfunctions);
  for (int k = 0; k < 6; ++k)
    ShowRadio(kinds_[k], m.KindButtons[static_cast<std::size_t>(k)]);
  kind_group_->setVisible(m.NASARBGroup.Visible);
  class_label_->setVisible(m.FuncClassLabel.Visible);
  // The tree takes the place of both lists, so they may show only while it is hidden.
  const bool lists = !m.RoutineTree.Visible;
  ShowList(item_list_, m.ItemList);
  ShowList(group_list_, m.GroupList);
  // Has to follow ShowList, which sets the visibility from the list's own flag. With the tree and
  // ItemList both marked visible, ShowList shows the list and this line hides it again.
  item_list_->setVisible(lists && m.ItemList.Visible);
  group_list_->setVisible(lists && m.GroupList.Visible);
  routine_tree_->setVisible(m.RoutineTree.Visible);
  ShowTree();
  inputs_group_->setVisible(m.IndependentPropBox.Visible);
  ShowBox(first_box_, m.FirstInputBox);
  ShowBox(second_box_, m.SecondInputBox);
  ShowBox(category_box_, m.SolidLiqIndex);
  category_box_->setVisible(lists && m.SolidLiqIndex.Visible);
  index_edit_->setVisible(m.IndexEdit.Visible);
  // The field is written only when it differs from the model. Setting it at each key would throw
  // the cursor to the end while the user types in the middle.
  if (FromQString(index_edit_->text()) != m.IndexText)
    index_edit_->setText(ToQString(m.IndexText));
  // Edits by the user are already in m.Example through textEdited, so writing it back does not
  // lose them.
  example_->setText(ToQString(m.Example));
  ShowButton(help_, m.HelpBtn);
  ShowButton(fluid_info_, m.FluidInfo);
  // A distributable entry that hides its equations hides its routines'
  // code too.
  FuncInfoControl view_code = m.ViewCode;
  // Only the local copy is changed; the model keeps its own flags.
  if (EquationsWithheld()) view_code.Visible = view_code.Enabled = false;
  ShowButton(view_code_, view_code);
  ShowButton(auto_load_, m.AutoLoadBtn);
  ShowButton(index_btn_, m.IndexBtn);
  ShowPicturePages();
  refreshing_ = false;
}

// The model's tree, made again only when the model rebuilt it; each item
// keeps its position and data number.
void TFuncInfoDlg::ShowTree() {
  const FuncInfoModel& m = model_;
  // tree_version_ starts at -1, so a model whose version is 0 or more gets its tree built at the
  // first call.
  if (tree_version_ != m.TreeVersion) {
    tree_version_ = m.TreeVersion;
    routine_tree_->clear();
    // Numbers the nodes in the order they are made, each parent before its children. A with
    // children B and C, followed by D, gives 0, 1, 2, 3. RoutineTreeIndex is compared with these
    // numbers, so the model has to count in the same way.
    int index = 0;
    const auto item = [&index](const RoutineTreeNode& n) {
      auto* i = new QTreeWidgetItem(QStringList{ToQString(n.Text)});
      i->setData(0, Qt::UserRole, index++);
      i->setData(0, Qt::UserRole + 1, n.Data);
      return i;
    };
    for (const RoutineTreeNode& n : m.RoutineTreeTop) {
      QTreeWidgetItem* parent = item(n);
      routine_tree_->addTopLevelItem(parent);
      for (const RoutineTreeNode& c : n.Children) parent->addChild(item(c));
    }
    routine_tree_->expandAll();
  }
  // Looks for the node with the model's index and makes it current. If no node has that number,
  // the current item stays as it is.
  QTreeWidgetItemIterator it(routine_tree_);
  for (; *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() != m.RoutineTreeIndex) continue;
    if (routine_tree_->currentItem() != *it) routine_tree_->setCurrentItem(*it);
    break;
  }
}

QRadioButton* TFuncInfoDlg::CatalogueButton(std::int32_t catalogue) const {
  switch (catalogue) {
    case kMathCatalogue: return math_;
    case kPropertyCatalogue: return thermo_;
    case kLibraryCatalogue: return user_library_;
    case kExternalCatalogue: return external_;
    default:
      // The picture catalogues are numbered in a row, so kFirstPictureCatalogue + 2 gives
      // pic_radios_[2]. A number outside the known ones gives null, which the caller must expect.
      if (catalogue >= kFirstPictureCatalogue &&
          catalogue <= kLastPictureCatalogue)
        return pic_radios_[catalogue - kFirstPictureCatalogue];
      return nullptr;
  }
}

QRadioButton* TFuncInfoDlg::KindButton(SubstanceKind kind) const {
  // The kind is used directly as an index, so its number must lie in 0 to 5.
  return kinds_[static_cast<int>(kind)];
}

// Takes the text from the field itself, because a text put there with setText raises no textEdited
// and would not have reached the model. The example is handed over before accept() closes the
// dialog and the model is deactivated.
void TFuncInfoDlg::PasteClick() {
  model_.Example = FromQString(example_->text());
  if (PasteExample) PasteExample(model_.Example);
  accept();
}

void TFuncInfoDlg::HelpBtnClick() {
  const FuncInfoHelp help = model_.HelpBtnClick();
  // Run is not used because the model's answer is needed here. The refresh comes before the
  // viewer, since a modal viewer would hold it back until closed.
  Refresh();
  ShowViewer(help);
}

// Does nothing unless the model asked for a viewer. The request must be filled in before
// SetupWindow, and isWindowsHLP is read after it; when that is set, the viewer window is not run.
void TFuncInfoDlg::ShowViewer(const FuncInfoHelp& help) {
  if (!help.ShowViewer) return;
  TAddHelpDlg viewer(this);
  viewer.Request = help.Request;
  viewer.SetupWindow();
  if (!viewer.isWindowsHLP) viewer.exec();
}

// The same dialog is shown many times, so the model is activated at each show, and the widgets are
// refreshed before the base class handles the event.
void TFuncInfoDlg::showEvent(QShowEvent* event) {
  model_.FormActivate();
  Refresh();
  TDlgForm::showEvent(event);
}

// accept() and reject() both end here in QDialog, so one place deactivates the model for Paste and
// Done alike.
void TFuncInfoDlg::done(int result) {
  model_.FormDeactivate();
  TDlgForm::done(result);
}

// Clicking "Ex:" selects the whole example for editing.
bool TFuncInfoDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == example_label_ && event->type() == QEvent::MouseButtonPress) {
    example_->setFocus();
    example_->selectAll();
    // True ends the handling of the press; all other events go on to the base class.
    return true;
  }
  return TDlgForm::eventFilter(watched, event);
}

// --- the picture catalogues ---

// The picture area's place in its group at 96 dpi; PicturePlacement scales
// the picture into it.
static constexpr int kPictureAreaWidth = 229;
static constexpr int kPictureAreaHeight = 186;

// Builds the boxes row with the picture and the table side by side below it. ShowPicturePages
// later picks what is visible. The members set here are used by ConnectPicturePages, which must
// therefore run later.
QWidget* TFuncInfoDlg::BuildPicturePages() {
  auto* pages = new QWidget(this);
  auto* column = new QVBoxLayout(pages);
  column->setContentsMargins(0, 0, 0, 0);
  auto* boxes = new QHBoxLayout;
  for (int k = 0; k < kPictureCategories; ++k) {
    pic_boxes_[k] = new QComboBox(pages);
    boxes->addWidget(pic_boxes_[k]);
  }
  sub_menu_box_ = new QComboBox(pages);
  view_pic_ = new QPushButton(QStringLiteral("View"), pages);
  pic_info_ = new QPushButton(QStringLiteral("Info"), pages);
  boxes->addWidget(sub_menu_box_);
  boxes->addStretch(1);
  boxes->addWidget(view_pic_);
  boxes->addWidget(pic_info_);
  column->addLayout(boxes);

  pic_group_ = new QGroupBox(pages);
  pic_group_->setFixedSize(kPictureAreaWidth, kPictureAreaHeight + 20);
  pic_image_ = new QLabel(pic_group_);
  // The label stretches the pixmap to its own size, so the geometry set in ShowPicture decides how
  // large the picture appears.
  pic_image_->setScaledContents(true);
  pic_scroll_ = new QScrollBar(Qt::Horizontal, pic_group_);
  // The group has no layout, so the bar is placed by hand. It starts at 186 - 4 = 182 and ends at
  // 200, inside the group's height of 206.
  pic_scroll_->setGeometry(8, kPictureAreaHeight - 4, 213, 18);
  grid_group_ = new QGroupBox(QStringLiteral("Values"), pages);
  auto* grid_column = new QVBoxLayout(grid_group_);
  grid_list_ = new QTableWidget(grid_group_);
  grid_list_->setColumnCount(3);
  grid_list_->horizontalHeader()->hide();
  grid_list_->verticalHeader()->hide();
  grid_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_help_ = new QPushButton(QStringLiteral("&Help"), grid_group_);
  grid_column->addWidget(grid_list_, 1);
  grid_column->addWidget(grid_help_, 0, Qt::AlignLeft);
  auto* row = new QHBoxLayout;
  row->addWidget(pic_group_);
  row->addWidget(grid_group_, 1);
  column->addLayout(row, 1);
  return pages;
}

void TFuncInfoDlg::ConnectPicturePages() {
  for (int k = 0; k < kPictureCategories; ++k) {
    connect(pic_radios_[k], &QRadioButton::toggled, this, [this, k](bool on) {
      if (on)
        Run([this, k] { model_.PictureCatalogueClick(kFirstPictureCatalogue + k); });
    });
    connect(pic_boxes_[k], &QComboBox::activated, this, [this, k](int i) {
      Run([this, k, i] {
        // The model counts its boxes from 1, so pic_boxes_[0] is Box(1). The choice is stored
        // first because PicLibBoxChange is told only which box changed, not the entry.
        model_.PicLibs().Box(k + 1).Choose(i);
        model_.PicLibBoxChange(k + 1);
      });
    });
  }
  connect(sub_menu_box_, &QComboBox::activated, this, [this](int i) {
    Run([this, i] {
      model_.PicLibs().browser.subMenuBox.Choose(i);
      model_.PicLibSubMenuChange();
    });
  });
  // setRange and setValue in ShowPicturePages raise this signal too. Without the guard in Run, a
  // bar at 5 cut to a maximum of 3 would write 3 over the model's position.
  connect(pic_scroll_, &QScrollBar::valueChanged, this, [this](int v) {
    Run([this, v] {
      model_.PicLibs().browser.scrollPosition = v;
      model_.PicLibScrollChange();
    });
  });
  // A move to another column of the same row also arrives here, with the same row number.
  connect(grid_list_, &QTableWidget::currentCellChanged, this,
          [this](int r) { Run([this, r] { model_.GridListClick(r); }); });
  // Info, Index and the table page's Help show the library's help.
  for (QPushButton* b : {pic_info_, grid_help_, index_btn_}) {
    connect(b, &QPushButton::clicked, this, [this, b] {
      // The argument is true for the Index button alone, which lets three buttons share one
      // handler.
      ShowViewer(model_.PictureLibraryHelp(b == index_btn_));
    });
  }
  connect(view_pic_, &QPushButton::clicked, this, [this] {
    std::filesystem::path file;
    std::string search;
    // View fills in the file and the search text; when it returns false no viewer is opened.
    if (!model_.PicLibs().browser.View(file, search)) return;
    FuncInfoHelp help;
    help.ShowViewer = true;
    help.Request.FileName = file.string();
    help.Request.CSearchFor = search;
    help.Request.doViewLibFile = true;
    help.Request.FuncName = model_.ViewFileName;
    ShowViewer(help);
  });
}

void TFuncInfoDlg::ShowPicturePages() {
  const PicLibPages& p = model_.PicLibs();
  for (int k = 0; k < kPictureCategories; ++k) {
    ShowRadio(pic_radios_[k], p.radios[static_cast<std::size_t>(k)]);
    ShowBox(pic_boxes_[k], p.catalogue.boxes[static_cast<std::size_t>(k)]);
  }
  const PictureBrowser& b = p.browser;
  pic_group_->setVisible(p.picGroupVisible);
  view_pic_->setVisible(p.picGroupVisible);
  pic_info_->setVisible(p.picGroupVisible);
  ShowBox(sub_menu_box_, b.subMenuBox);
  // Narrows what ShowBox has just set, so it must come after it.
  sub_menu_box_->setVisible(p.picGroupVisible && b.subMenuBox.Visible);
  pic_group_->setTitle(ToQString(b.groupCaption));
  // The range goes first because setValue is limited to the current range. With an old maximum of
  // 3 and a new one of 8, setting position 5 first would leave the bar at 3.
  pic_scroll_->setRange(b.scrollMin, b.scrollMax);
  pic_scroll_->setValue(b.scrollPosition);
  pic_scroll_->setVisible(b.scrollVisible);
  ShowPicture();

  grid_group_->setVisible(p.gridGroupVisible);
  grid_group_->setTitle(ToQString(p.table.caption));
  grid_help_->setVisible(p.table.helpVisible);
  const auto& rows = p.table.grid.rows;
  if (grid_list_->rowCount() != static_cast<int>(rows.size()) ||
      (!rows.empty() && grid_list_->item(0, 0) &&
       grid_list_->item(0, 0)->text() != ToQString(rows[0][0]))) {
    grid_list_->setRowCount(static_cast<int>(rows.size()));
    // setItem takes ownership and deletes the item it replaces, so no clearing is needed. Each row
    // must have at least three cells.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < 3; ++c)
        grid_list_->setItem(static_cast<int>(r), static_cast<int>(c),
                            new QTableWidgetItem(ToQString(rows[r][c])));
    grid_list_->resizeColumnsToContents();
  }
}

// The labelled grey box shown where a picture cannot be drawn.
static QPixmap PlaceholderPixmap(int w, int h) {
  // A size of zero would give a null pixmap, on which QPainter cannot draw, so each side is at
  // least 1.
  QPixmap pixmap(std::max(w, 1), std::max(h, 1));
  const RGBColour fill = kPicturePlaceholderFill;
  const RGBColour frame = kPicturePlaceholderFrame;
  pixmap.fill(QColor(fill.Red, fill.Green, fill.Blue));
  QPainter painter(&pixmap);
  painter.setPen(QColor(frame.Red, frame.Green, frame.Blue));
  // drawRect puts its right and bottom lines at x + width and y + height. For a pixmap 100 wide
  // the right line falls on 99, the last column.
  painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  painter.setPen(Qt::black);
  painter.drawText(kPicturePlaceholderInset, kPicturePlaceholderInset,
                   pixmap.width(), pixmap.height(), Qt::AlignLeft | Qt::AlignTop,
                   ToQString(kPicturePlaceholderLabel));
  return pixmap;
}

void TFuncInfoDlg::ShowPicture() {
  const PictureBrowser& b = model_.PicLibs().browser;
  pic_image_->setVisible(b.imageVisible && b.shown != nullptr);
  if (!b.shown) {
    // Forgetting the picture makes the next one load even if it is the same as before.
    pictured_ = nullptr;
    return;
  }
  const std::string file = (b.shown->Directory / b.shown->BMP).string();
  // Refresh comes here after each change, so an unchanged picture is not read from disk again. The
  // file name is compared as well, since the same record may have come to name another file.
  if (pictured_ == b.shown && pictured_file_ == file) return;
  // Remembered before loading, so a file that cannot be decoded keeps its placeholder and is not
  // tried again at each refresh.
  pictured_ = b.shown;
  pictured_file_ = file;
  const QImage image(ToQString(file));
  const Real dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  // A picture that does not decode keeps the whole area, labelled.
  const PictureRect r = image.isNull()
                            ? PicturePlacement(213, 160, dpi)
                            : PicturePlacement(image.width(), image.height(),
                                               dpi);
  pic_image_->setGeometry(r.left, r.top, r.width, r.height);
  pic_image_->setPixmap(image.isNull() ? PlaceholderPixmap(r.width, r.height)
                                       : QPixmap::fromImage(image));
}

}  // namespace kyv

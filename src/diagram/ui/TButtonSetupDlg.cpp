// TButtonSetupDlg.cpp - a diagram button's set-up dialog.
#include "diagram/ui/TButtonSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>
#include <string>
#include <utility>

#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/ui/NamedWidgets.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace {

// The standard pictures the tree holds, by their number in the link
// icon list: the help, print, movie, load and save buttons' own.
struct StandardIcon {
  // Used directly as an item index of ImageBox, whose items run from 0 to 35, so it has to stay
  // below 36.
  int number;
  // The bare name of a picture in the resources: the constructor turns "help" into
  // :/diagram/help.svg and puts it on item 6.
  const char* file;
};
constexpr StandardIcon kStandardIcons[] = {
    {6, "help"}, {24, "print"}, {28, "movie"}, {30, "load-inputs"}, {31, "save-inputs"}};

// The limit of four characters counts a minus sign too: "1234" and "-123" fit, "-1234" does not.
// Whether the text is a usable number is left to the model's Ok.
QLineEdit* PlaceEdit(QWidget* parent, const char* name) {
  auto* e = Named(new QLineEdit(parent), name);
  e->setMaxLength(4);
  return e;
}

// Works on a copy of the font, as a widget takes a changed font only through setFont; the rest of
// the font stays as it was.
void Underline(QWidget* w, bool on) {
  QFont f = w->font();
  f.setUnderline(on);
  w->setFont(f);
}

// The place in this list is the action code given to SetAction and the row in the grid, so a
// change of order changes what the buttons do: "Min/Max" at place 2 stands for action 2.
constexpr std::array<const char*, 6> kActionNames = {
    "Solve", "Solve Table", "Min/Max", "Min/Max Table", "Uncertainty", "Uncert.Table"};
// Link kinds count from 1, so the place here is the kind less one: "Open Child Window" at place 3
// is kind 4. The edit fields in BuildKindControls and ShowModel follow the same order.
constexpr std::array<const char*, 6> kLinkNames = {
    "Start External Program", "Open KYV File",        "Open Distributable File",
    "Open Child Window",      "Play Macro (adapted)", "Open Lookup File"};
// Object names for the buttons of kLinkNames, matched by place; both lists have to be changed
// together.
constexpr std::array<const char*, 6> kLinkObjects = {
    "ExternalRB", "OpenKYVRB", "DistributableRB", "ChildWindowRB", "PlayRB", "OpenLookupRB"};

}  // namespace

// Builds the widgets, fills them with ShowModel and only then connects the shared ones. The model
// holds the state: a handler that changes the model takes the typed texts first where they must
// survive, and then has ShowModel redraw the dialog from it. The kind's own controls are built
// first, which puts them at the top of the layout. ShowModel needs the widgets of the chosen kind
// as well as the shared ones, so it cannot run earlier.
TButtonSetupDlg::TButtonSetupDlg(QWidget* parent, ButtonDlgKind kind,
                                 const ButtonDlgValues& values)
    : TDlgForm(parent, 0), model_(kind, values) {
  setObjectName(QStringLiteral("ButtonSetupDlg"));
  setWindowTitle(ToQString(model_.Title()));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog

  BuildKindControls(layout);

  auto* caption_row = new QHBoxLayout;
  Label1 = Named(new QLabel(this), "Label1");
  Edit1 = Named(new QLineEdit(this), "Edit1");
  caption_row->addWidget(Label1);
  caption_row->addWidget(Edit1);
  if (kind == ButtonDlgKind::Link) {
    ImageBox = Named(new QComboBox(this), "ImageBox");
    // The item index is the picture number itself, which lets TakeEdits store currentIndex as
    // BitMap without a table.
    for (int i = 0; i < 36; ++i) ImageBox->addItem(QString::number(i));
    for (const StandardIcon& icon : kStandardIcons)
      ImageBox->setItemIcon(icon.number, QIcon(QStringLiteral(":/diagram/") +
                                               QString::fromLatin1(icon.file) +
                                               QStringLiteral(".svg")));
    // Wide enough for an icon beside the longest number.
    ImageBox->setMinimumContentsLength(4);
    ImageBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ImageBox->setMaxVisibleItems(10);
    caption_row->addWidget(ImageBox);
  }
  layout->addLayout(caption_row);
  GlyphIndB = Named(new QComboBox(this), "GlyphIndB");
  GlyphIndB->addItems({QStringLiteral("Plain button (no icon)"),
                       QStringLiteral("Button with standard icon"),
                       QStringLiteral("Button with picture")});
  // A fourth choice gets index 3. The indexes are the glyph choices passed to GlyphChange, so a
  // new entry belongs at the end.
  if (model_.GlyphChoices() == 4) GlyphIndB->addItem(QStringLiteral("Transparent button"));
  layout->addWidget(GlyphIndB);

  auto* place_row = new QHBoxLayout;
  auto* bounds = Named(new QGroupBox(QStringLiteral("Location"), this), "BoundsG");
  auto* bounds_rows = new QFormLayout(bounds);
  LeftE = PlaceEdit(bounds, "LeftE");
  TopE = PlaceEdit(bounds, "TopE");
  LeftL = Named(new QLabel(QStringLiteral("Left"), bounds), "Left");
  TopL = Named(new QLabel(QStringLiteral("Top"), bounds), "Top");
  bounds_rows->addRow(LeftL, LeftE);
  bounds_rows->addRow(TopL, TopE);
  auto* size = Named(new QGroupBox(QStringLiteral("Size"), this), "Size");
  auto* size_rows = new QFormLayout(size);
  WidthE = PlaceEdit(size, "WidthE");
  HeightE = PlaceEdit(size, "HeightE");
  size_rows->addRow(QStringLiteral("Width"), WidthE);
  size_rows->addRow(QStringLiteral("Height"), HeightE);
  place_row->addWidget(bounds);
  place_row->addWidget(size);
  layout->addLayout(place_row);

  auto* name_row = new QHBoxLayout;
  auto* name = Named(new QGroupBox(QStringLiteral("Name"), this), "NameGroup");
  auto* name_layout = new QHBoxLayout(name);
  NameEdit = Named(new QLineEdit(name), "NameEdit");
  NameEdit->setMaxLength(20);
  name_layout->addWidget(NameEdit);
  HideB = Named(new QCheckBox(QStringLiteral("Hide"), this), "HideB");
  name_row->addWidget(name);
  name_row->addWidget(HideB);
  layout->addLayout(name_row);

  auto* buttons = new QDialogButtonBox(this);
  OKBtn = Named(buttons->addButton(QDialogButtonBox::Ok), "OKBtn");
  CancelBtn = Named(buttons->addButton(QDialogButtonBox::Cancel), "CancelBtn");
  DeleteBtn = Named(buttons->addButton(QStringLiteral("Delete"),
                                       QDialogButtonBox::DestructiveRole),
                    "DeleteBtn");
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  // The button box shows what it lays out: Delete goes from it when hidden.
  if (!model_.DeleteShown()) {
    buttons->removeButton(DeleteBtn);
    // The dialog becomes the owner, so the button is destroyed with it and the connection to
    // DeleteBtn made further down still has a live object.
    DeleteBtn->setParent(this);  // the box lets go of what it removes
    DeleteBtn->hide();
  }

  // Has to follow the last widget made, since it writes to the captions, the place fields, the
  // name and, for a help button, OK.
  ShowModel();
  GlyphIndB->setCurrentIndex(model_.GlyphChoice());

  // activated comes only from a choice by the user, so the setCurrentIndex above does not ask for
  // a picture. TakeEdits goes first: ShowModel rewrites the fields from the model and would
  // otherwise put back older texts. ChoosePicture is handed over as a callback, so the model
  // decides whether it is needed.
  connect(GlyphIndB, &QComboBox::activated, this, [this](int choice) {
    TakeEdits();
    model_.GlyphChange(choice, [this] { return ChoosePicture(); });
    ShowModel();
  });
  // textEdited is sent for typing but not for setText, so the name ShowModel writes does not come
  // back here as a new change.
  connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.NameChange(FromQString(text));
    ShowModel();
  });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] {
    // A calculation button goes back to the caption and action that a default CalcDeleteResult
    // holds before the dialog ends; the other kinds leave the model as it is.
    if (model_.Kind() == ButtonDlgKind::Calculate) {
      const CalcDeleteResult d;
      model_.Edits.Caption = d.Caption;
      model_.SetAction(d.Action);
    }
    // The model chooses the result code, and Ok is not called, so a field that OK would refuse
    // does not hold up Delete.
    done(model_.DeleteResult());
  });
  Edit1->installEventFilter(this);
  // The event filter and ChoosePicture both test this flag; clearing it as the last step lets them
  // act once the dialog is complete.
  activating_ = false;
}

// The edits still exist at this point, as child widgets are deleted later by the QWidget base.
// Cutting their connections to the dialog keeps a signal sent during that deletion from reaching
// an object already partly destroyed.
TButtonSetupDlg::~TButtonSetupDlg() {
  for (QObject* o : std::initializer_list<QObject*>{WidthE, HeightE, Edit1})
    o->disconnect(this);
}

// Makes the controls of one kind only. TakeEdits and ShowModel switch on the same kind, so a
// control added here for one kind may be used there only under that kind. The handlers connected
// here name widgets the constructor makes later, which works because they run on user action,
// after construction.
void TButtonSetupDlg::BuildKindControls(QVBoxLayout* layout) {
  switch (model_.Kind()) {
    case ButtonDlgKind::Calculate: {
      auto* group = Named(new QGroupBox(QStringLiteral("Action"), this), "ActionGroup");
      auto* grid = new QGridLayout(group);
      // `i` is at once the action code and the grid row, while the object names count from 1:
      // action 0 is RadioButton1.
      for (std::size_t i = 0; i < kActionNames.size(); ++i) {
        ActionButtons[i] = new QRadioButton(QString::fromLatin1(kActionNames[i]), group);
        ActionButtons[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        grid->addWidget(ActionButtons[i], static_cast<int>(i), 0);
        connect(ActionButtons[i], &QRadioButton::clicked, this, [this, i] {
          TakeEdits();
          model_.SetAction(static_cast<std::int32_t>(i));
          ShowModel();
        });
      }
      TableIDBox = Named(new QComboBox(group), "TableIDBox");
      // Spans the six rows of action buttons in the second column and keeps to the top, so the
      // list does not stretch with them.
      grid->addWidget(TableIDBox, 0, 1, 6, 1, Qt::AlignTop);
      SkipConfirmsB = Named(new QCheckBox(QStringLiteral("Skip confirmations"), this),
                            "SkipConfirmsB");
      layout->addWidget(group);
      layout->addWidget(SkipConfirmsB);
      // Nothing else on the dialog depends on the table chosen, so the index goes straight into
      // the model without a redraw.
      connect(TableIDBox, &QComboBox::activated, this,
              [this](int index) { model_.TableEntry = index; });
      connect(SkipConfirmsB, &QCheckBox::clicked, this,
              [this](bool on) { model_.Skip = on; });
      break;
    }
    case ButtonDlgKind::Plot: {
      auto* select = Named(new QGroupBox(QStringLiteral("Select Plot"), this), "GroupBox3");
      auto* row = new QHBoxLayout(select);
      PlotNameList = Named(new QComboBox(select), "PlotNameList");
      row->addWidget(PlotNameList);
      auto* mode = Named(new QGroupBox(this), "GroupBox2");
      auto* rows = new QVBoxLayout(mode);
      showPlotRB = Named(new QRadioButton(QStringLiteral("Show plot in Diagram window"), mode),
                         "showPlotRB");
      doLinkRB = Named(
          new QRadioButton(QStringLiteral("Add button to link to Plot window"), mode),
          "doLinkRB");
      rows->addWidget(showPlotRB);
      rows->addWidget(doLinkRB);
      MaintainAspectCB = Named(
          new QCheckBox(QStringLiteral("Maintain aspect ratio of plot rectangle"), this),
          "MaintainAspectCB");
      layout->addWidget(select);
      layout->addWidget(mode);
      layout->addWidget(MaintainAspectCB);
      // The plot chosen can change other fields of the model, so the typed texts are saved before
      // it and the whole dialog is shown again after it.
      connect(PlotNameList, &QComboBox::activated, this, [this](int entry) {
        TakeEdits();
        model_.ChoosePlot(entry);
        ShowModel();
      });
      // The mode decides whether the caption, the glyph list and the aspect box are visible, which
      // is why both mode buttons end in ShowModel.
      connect(showPlotRB, &QRadioButton::clicked, this, [this] {
        TakeEdits();
        model_.ChoosePictureMode();
        ShowModel();
      });
      connect(doLinkRB, &QRadioButton::clicked, this, [this] {
        TakeEdits();
        model_.ChooseLinkMode();
        ShowModel();
      });
      connect(MaintainAspectCB, &QCheckBox::clicked, this,
              [this](bool on) { model_.MaintainAspect = on; });
      break;
    }
    case ButtonDlgKind::Print: {
      auto* group = Named(new QGroupBox(QStringLiteral("Action"), this), "ActionGroup");
      auto* rows = new QVBoxLayout(group);
      // The model's list of names is read by the same index as the buttons, so it needs at least
      // as many entries as this array.
      for (std::size_t i = 0; i < PrintActions.size(); ++i) {
        PrintActions[i] = new QRadioButton(
            ToQString(ButtonDlgModel::PrintActions()[i]), group);
        PrintActions[i]->setObjectName(QStringLiteral("PrintAction%1").arg(i));
        rows->addWidget(PrintActions[i]);
        connect(PrintActions[i], &QRadioButton::clicked, this,
                [this, i] { model_.SetAction(static_cast<std::int32_t>(i)); });
      }
      layout->addWidget(group);
      break;
    }
    case ButtonDlgKind::LoadSave: {
      auto* row = new QHBoxLayout;
      auto* label = Named(new QLabel(QStringLiteral("FileName$"), this), "FileNameLabel");
      FileName = Named(new QLineEdit(this), "FileName");
      // For display only: ShowModel fills it from FileNameShown, and TakeEdits reads nothing back
      // for this kind.
      FileName->setEnabled(false);
      row->addWidget(label);
      row->addWidget(FileName);
      layout->addLayout(row);
      break;
    }
    case ButtonDlgKind::Help: {
      auto* row = new QHBoxLayout;
      row->addWidget(Named(new QLabel(QStringLiteral("Help File Name:"), this), "Label2"));
      Edit2 = Named(new QLineEdit(this), "Edit2");
      Browse = Named(new QPushButton(QStringLiteral("Browse"), this), "Browse");
      row->addWidget(Edit2);
      row->addWidget(Browse);
      layout->addLayout(row);
      // textChanged is sent for setText too, so a file picked with Browse reaches the model the
      // same way as a typed name.
      connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.HelpFile = FromQString(text);
        // The test is for a change of text before the constructor has made the OK button, which
        // comes after this function.
        if (OKBtn) OKBtn->setEnabled(model_.OkEnabled());
      });
      connect(Browse, &QPushButton::clicked, this, [this] {
        FileOpenRequest request;
        request.title = "Browse for help file";
        request.default_extension = "hlp";
        request.filters =
            "Portable Document Files (*.pdf)|*.pdf|HTML files (*.htm)|*.htm|Compiled Help "
            "files (*.chm)|*.chm|Text files (*.txt)|*.txt|Older Help Files (*.hlp)|*.hlp|All "
            "files (*.*)|*.*|";
        const std::filesystem::path chosen = G().services->ChooseFileToOpen(request);
        // An empty path means no file was chosen; the name in the field and the search folders
        // then stay as they were.
        if (chosen.empty()) return;
        AddSearchDir(chosen.parent_path().string());
        // Setting the text fires the handler above, which updates HelpFile and the state of OK, so
        // neither is done here.
        Edit2->setText(ToQString(chosen.string()));
      });
      break;
    }
    case ButtonDlgKind::Link: {
      auto* group = Named(new QGroupBox(this), "GroupBox1");
      auto* grid = new QGridLayout(group);
      for (std::size_t i = 0; i < LinkKinds.size(); ++i) {
        LinkKinds[i] = Named(new QRadioButton(QString::fromLatin1(kLinkNames[i]), group),
                             kLinkObjects[i]);
        grid->addWidget(LinkKinds[i], static_cast<int>(i), 0);
        // The typed texts are saved before the kind changes, so text entered for one kind is still
        // there when the user comes back to it. The kind passed is the place plus one: "Play Macro
        // (adapted)" at place 4 gives 5.
        connect(LinkKinds[i], &QRadioButton::clicked, this, [this, i] {
          TakeEdits();
          model_.SetLinkKind(static_cast<std::int32_t>(i + 1));
          ShowModel();
        });
      }
      ExternalEdit = Named(new QLineEdit(group), "ExternalEdit");
      OpenKYVEdit = Named(new QLineEdit(group), "OpenKYVEdit");
      DistribEdit = Named(new QSpinBox(group), "DistribEdit");
      // The spin box also holds values set from code to this range: 0 becomes 1 and 150 becomes
      // 100.
      DistribEdit->setRange(1, 100);
      ChildNameList = Named(new QComboBox(group), "ChildNameList");
      MacroInfoEdit = Named(new QLineEdit(group), "MacroInfoEdit");
      LookupFileCB = Named(new QComboBox(group), "LookupFileCB");
      for (const std::string& s : ButtonDlgModel::LookupChoices()) LookupFileCB->addItem(ToQString(s));
      grid->addWidget(ExternalEdit, 0, 1);
      grid->addWidget(OpenKYVEdit, 1, 1);
      grid->addWidget(DistribEdit, 2, 1);
      grid->addWidget(ChildNameList, 3, 1);
      grid->addWidget(MacroInfoEdit, 4, 1);
      grid->addWidget(LookupFileCB, 5, 1);
      // Each name goes with its grid row. Only rows 0, 1 and 4 have a file to browse for.
      const std::pair<const char*, int> browse[] = {{"BrowseExt", 0}, {"BrowseKYV", 1},
                                                    {"BrowseEMF", 4}};
      for (const auto& [name, row] : browse) {
        auto* b = Named(new QPushButton(QStringLiteral("Browse"), group), name);
        grid->addWidget(b, row, 2);
        // Packs the rows into three slots: row 0 goes to slot 0, row 1 to slot 1 and row 4 to slot
        // 2. ShowModel enables the buttons by these slots.
        BrowseButtons[static_cast<std::size_t>(row == 4 ? 2 : row)] = b;
        // One handler serves the three buttons, as it goes by the link kind in the model and
        // ShowModel enables just the button of that kind.
        connect(b, &QPushButton::clicked, this, [this] { BrowseExtClick(); });
      }
      layout->addWidget(group);
      // The list works as a shortcut to kind 6. TakeEdits stores the pattern just chosen first, so
      // ShowModel shows that one again.
      connect(LookupFileCB, &QComboBox::activated, this, [this] {
        TakeEdits();
        model_.SetLinkKind(6);
        ShowModel();
      });
      break;
    }
  }
}

// Copies the fields as typed, without checks; Ok judges them later. Call it before a change to the
// model that is followed by ShowModel, or unsaved typing is overwritten. The action, the link
// kind, the plot mode and the glyph choice are not read here, as their own handlers set them in
// the model.
void TButtonSetupDlg::TakeEdits() {
  ButtonDlgEdits& e = model_.Edits;
  e.Caption = FromQString(Edit1->text());
  e.Left = FromQString(LeftE->text());
  e.Top = FromQString(TopE->text());
  e.Width = FromQString(WidthE->text());
  e.Height = FromQString(HeightE->text());
  e.Name = FromQString(NameEdit->text());
  e.Hide = HideB->isChecked();
  switch (model_.Kind()) {
    case ButtonDlgKind::Calculate:
      model_.TableEntry = TableIDBox->currentIndex();
      model_.Skip = SkipConfirmsB->isChecked();
      break;
    case ButtonDlgKind::Plot:
      model_.PlotEntry = PlotNameList->currentIndex();
      model_.MaintainAspect = MaintainAspectCB->isChecked();
      break;
    case ButtonDlgKind::Help:
      model_.HelpFile = FromQString(Edit2->text());
      break;
    case ButtonDlgKind::Link:
      model_.ExternalEdit = FromQString(ExternalEdit->text());
      model_.OpenKYVEdit = FromQString(OpenKYVEdit->text());
      // The model keeps this number as text, so the value 7 is stored as "7" and ShowModel turns
      // it back into a number.
      model_.DistribEdit = std::to_string(DistribEdit->value());
      model_.ChildEntry = ChildNameList->currentIndex();
      model_.MacroInfoEdit = FromQString(MacroInfoEdit->text());
      model_.LookupChoice = LookupFileCB->currentIndex();
      model_.BitMap = ImageBox->currentIndex();
      break;
    // Print and load or save buttons have no further fields to read: the print action is set at
    // the click and the file name cannot be edited.
    default:
      break;
  }
}

// Writes the whole model into the widgets and may be called again after any change. The handlers
// mostly listen to clicked, activated and textEdited, which changes made from code do not send, so
// the redraw does not start them again.
void TButtonSetupDlg::ShowModel() {
  const ButtonDlgEdits& e = model_.Edits;
  Label1->setText(ToQString(model_.CaptionLabel()));
  Edit1->setText(ToQString(e.Caption));
  LeftE->setText(ToQString(e.Left));
  TopE->setText(ToQString(e.Top));
  WidthE->setText(ToQString(e.Width));
  HeightE->setText(ToQString(e.Height));
  // Called while the user types the name: an unneeded setText would move the cursor to the end, so
  // equal text is left alone.
  if (NameEdit->text() != ToQString(e.Name)) NameEdit->setText(ToQString(e.Name));
  HideB->setChecked(e.Hide);
  HideB->setVisible(model_.HideShown());
  const bool underlined = model_.NameUnderlined();
  Underline(LeftL, underlined);
  Underline(TopL, underlined);
  Underline(HideB, underlined);
  switch (model_.Kind()) {
    case ButtonDlgKind::Calculate: {
      // The list is filled while it is empty, so later calls do not add the entries twice. The
      // index is set after that, as it needs the items to be there.
      if (TableIDBox->count() == 0)
        for (const std::string& s : model_.Tables().Entries) TableIDBox->addItem(ToQString(s));
      TableIDBox->setEnabled(model_.Tables().Enabled);
      TableIDBox->setVisible(model_.TableListShown());
      TableIDBox->setCurrentIndex(model_.TableEntry);
      // The action is used as an array index without a check, so the model has to keep it from 0
      // to 5.
      ActionButtons[static_cast<std::size_t>(model_.Action())]->setChecked(true);
      SkipConfirmsB->setEnabled(model_.SkipEnabled());
      SkipConfirmsB->setChecked(model_.Skip);
      break;
    }
    case ButtonDlgKind::Plot:
      if (PlotNameList->count() == 0)
        for (const std::string& s : model_.PlotEntries()) PlotNameList->addItem(ToQString(s));
      PlotNameList->setCurrentIndex(model_.PlotEntry);
      (model_.LinkMode() ? doLinkRB : showPlotRB)->setChecked(true);
      doLinkRB->setEnabled(model_.ModeEnabled());
      showPlotRB->setEnabled(model_.ModeEnabled());
      MaintainAspectCB->setVisible(!model_.LinkMode());
      MaintainAspectCB->setEnabled(model_.AspectEnabled());
      MaintainAspectCB->setChecked(model_.MaintainAspect);
      Label1->setVisible(model_.LinkMode());
      Edit1->setVisible(model_.LinkMode());
      GlyphIndB->setVisible(model_.LinkMode());
      break;
    case ButtonDlgKind::Print:
      // Action 1 checks the second button and every other value the first, which keeps the index
      // within the array.
      PrintActions[static_cast<std::size_t>(model_.Action() == 1 ? 1 : 0)]->setChecked(true);
      break;
    case ButtonDlgKind::LoadSave:
      FileName->setText(ToQString(model_.FileNameShown()));
      break;
    case ButtonDlgKind::Help:
      // Equal text is left alone, so the cursor stays put. When the text does differ, the
      // textChanged handler stores the same text in the model again, which ends there.
      if (Edit2->text() != ToQString(model_.HelpFile)) Edit2->setText(ToQString(model_.HelpFile));
      OKBtn->setEnabled(model_.OkEnabled());
      break;
    case ButtonDlgKind::Link: {
      // LinkKind has to be from 1 to 6, since the place made from it indexes the buttons directly:
      // kind 2 gives place 1.
      const auto kind = static_cast<std::size_t>(model_.LinkKind - 1);
      LinkKinds[kind]->setChecked(true);
      // Place 3 is the child window kind, which the model can rule out on its own.
      LinkKinds[3]->setEnabled(model_.ChildKindEnabled());
      ExternalEdit->setText(ToQString(model_.ExternalEdit));
      OpenKYVEdit->setText(ToQString(model_.OpenKYVEdit));
      // atoi gives 0 for text that does not start with a number, and the spin box then shows its
      // lowest value, 1.
      DistribEdit->setValue(std::atoi(model_.DistribEdit.c_str()));
      if (ChildNameList->count() == 0)
        for (const std::string& s : model_.ChildNames()) ChildNameList->addItem(ToQString(s));
      ChildNameList->setCurrentIndex(model_.ChildEntry);
      MacroInfoEdit->setText(ToQString(model_.MacroInfoEdit));
      LookupFileCB->setCurrentIndex(model_.LookupChoice);
      QWidget* own[] = {ExternalEdit, OpenKYVEdit, DistribEdit, ChildNameList, MacroInfoEdit,
                        LookupFileCB};
      // Only the field in the row of the chosen kind can be edited. With kind 5 the place is 4, so
      // MacroInfoEdit and Browse slot 2 are enabled.
      for (std::size_t i = 0; i < 6; ++i) own[i]->setEnabled(i == kind);
      BrowseButtons[0]->setEnabled(kind == 0);
      BrowseButtons[1]->setEnabled(kind == 1);
      BrowseButtons[2]->setEnabled(kind == 4);
      LookupFileCB->setEnabled(true);  // choosing a pattern picks the kind
      // The numbered pictures do not apply to a button with a picture file, so the list goes while
      // that choice is on.
      ImageBox->setVisible(model_.GlyphChoice() != kGlyphPicture);
      // A number outside 0 to 35 has no item and shows as 0: both -1 and 40 select the first one.
      ImageBox->setCurrentIndex(model_.BitMap >= 0 && model_.BitMap < 36 ? model_.BitMap : 0);
      break;
    }
  }
}

// The picture's size: a bitmap or JPEG file read; any other gives 0 by 0.
PictureInfo TButtonSetupDlg::ChoosePicture() {
  // Keeps a file dialog from opening while the dialog is still being built; the empty result is
  // the same as for a cancelled choice.
  if (activating_) return {};
  FileOpenRequest request;
  request.title = "Select the picture that will appear on the button";
  request.filters = "Bitmap files (*.bmp)|*.bmp|JPEG files (*.jpg)|*.jpg|";
  const std::filesystem::path chosen = G().services->ChooseFileToOpen(request);
  if (chosen.empty()) return {};
  PictureInfo p;
  p.path = chosen.string();
  // Upper case makes the comparison independent of how the name is written: "photo.jpg" and
  // "PHOTO.JPG" both give JPG. A suffix of "jpeg" matches neither name, so no size is read.
  const QString ext = QFileInfo(ToQString(p.path)).suffix().toUpper();
  if (ext == QLatin1String("JPG") || ext == QLatin1String("BMP")) {
    // Asks the reader for the size without loading the whole picture here. An unreadable file
    // gives an invalid size, and the path is then returned without one.
    const QSize size = QImageReader(ToQString(p.path)).size();
    if (size.isValid()) {
      p.width = size.width();
      p.height = size.height();
    }
  }
  return p;
}

// The program, document or macro of the link kind chosen.
void TButtonSetupDlg::BrowseExtClick() {
  FileOpenRequest request;
  QLineEdit* target = nullptr;
  // The cases match the three Browse rows: kind 1 is row 0, kind 2 is row 1 and kind 5 is row 4.
  // The other kinds return before a file dialog opens, so `target` is set whenever the code below
  // runs.
  switch (model_.LinkKind) {
    case 1:
      request.default_extension = "EXE";
      request.filters = "Applications (.EXE)|*.EXE|All files (*.*)|*.*|";
      target = ExternalEdit;
      break;
    case 2:
      request.default_extension = "KYV";
      request.filters = "KYV files (.KYV)|*.KYV|";
      target = OpenKYVEdit;
      break;
    case 5:
      request.default_extension = "EMF";
      request.filters = "KYV Macro files (.EMF)|*.EMF|";
      target = MacroInfoEdit;
      break;
    default:
      return;
  }
  const std::filesystem::path chosen = G().services->ChooseFileToOpen(request);
  if (chosen.empty()) return;
  AddSearchDir(chosen.parent_path().string());
  // Changes the field only; the model gets the path with the next TakeEdits, at the latest on OK.
  target->setText(ToQString(chosen.string()));
}

bool TButtonSetupDlg::eventFilter(QObject* watched, QEvent* event) {
  // Entering the caption field of a picture button asks for the picture.
  if (watched == Edit1 && !activating_ &&
      (event->type() == QEvent::MouseButtonPress) &&
      model_.GlyphChoice() == kGlyphPicture) {
    // Saves the other fields before the model changes, since ShowModel rewrites them all
    // afterwards.
    TakeEdits();
    model_.CaptionEnter([this] { return ChoosePicture(); });
    ShowModel();
    // The press is used up here, so the caption field does not also handle it as a click for
    // placing the cursor. Other events, key presses among them, go on to the base class.
    return true;
  }
  return TDlgForm::eventFilter(watched, event);
}

// Ok works on the model, so the fields are taken first. It names the field it refuses, which gets
// the focus with its text selected, and the dialog stays open. Each refusing value needs a case of
// its own, as the calls after the switch use the pointer set there.
void TButtonSetupDlg::OKBtnClick() {
  TakeEdits();
  const ButtonDlgField refused = model_.Ok();
  QLineEdit* field = nullptr;
  switch (refused) {
    case ButtonDlgField::None: accept(); return;
    case ButtonDlgField::Left: field = LeftE; break;
    case ButtonDlgField::Top: field = TopE; break;
    case ButtonDlgField::Width: field = WidthE; break;
    case ButtonDlgField::Height: field = HeightE; break;
    case ButtonDlgField::Name: field = NameEdit; break;
  }
  field->setFocus();
  field->selectAll();
}

// Overrides QDialog's reject, which Qt also calls for the Escape key and the window's close
// button, so these end with the same kPlacingCancel as Cancel and not with QDialog::Rejected.
void TButtonSetupDlg::reject() { done(kPlacingCancel); }

}  // namespace kyv

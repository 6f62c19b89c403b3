// TDiagTextDlg.cpp - the diagram's text item dialog and its strings
// dialog.
#include "diagram/ui/TDiagTextDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/style/FontNumbers.h"
#include "core/ui/NamedWidgets.h"
#include "diagram/DiagramTextMarkup.h"
#include "platform/ui/QtText.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/SymbolGridPanel.h"
#include "reports/ui/TOLEEdit.h"

namespace kyv {

// Two dialogs that edit a diagram's text items, each a thin view over a model object that holds
// the state. In TDiagTextDlg a user action goes through Act(): TakeControls() copies the widgets
// into the model's fields, the model changes, and ShowControls() writes the fields back and
// decides what is visible. The showing_ flag stops signals raised by that writing from starting
// another round. TGetDiagramStrings works the same way on a smaller scale through ShowModel(), and
// is opened by the text dialog's model through a callback.
static constexpr int kDiagTextHelpContext = 245;
static constexpr int kStringsHelpContext = 245;
static constexpr int kDiagTextDlgNameCapacity = 20;
static constexpr int kSymbolButtonFontSize = 13;  // [px]
static constexpr int kMinSliderWidth = 50;        // [px]
static constexpr int kMaxSliderWidth = 200;
// Counts characters, sign included: 9999 and -999 both fit.
static constexpr int kPlaceDigits = 4;

// The order matters: a name's place here is the number kept in the FontNo field, from 0 for
// Default to 7 for the last one.
static const char* const kFontNames[] = {
    "Default",          "Arial",             "Times New Roman",
    "Courier New",      "Symbol",            "Century SchoolBk",
    "Bookman Old Style", "MS Sans Serif"};

// Without a focus policy the button leaves the keyboard focus, and so the caret and selection, in
// the text edit it works on.
static QToolButton* SpeedButton(QWidget* parent, const char* name,
                                const QString& caption, const char* hint) {
  auto* b = Named(new QToolButton(parent), name);  // owned by the parent
  b->setText(caption);
  b->setToolTip(QString::fromLatin1(hint));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A colour panel: a flat button filled with the colour (0x00BBGGRR).
static void PaintPanel(QPushButton* b, std::int32_t colour) {
  // Red sits in the low byte: 0x00FF8000 gives red 0, green 128 and blue 255.
  b->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                       .arg(colour & 0xFF)
                       .arg((colour >> 8) & 0xFF)
                       .arg((colour >> 16) & 0xFF));
}

TGetDiagramStrings::TGetDiagramStrings(QWidget* parent,
                                       const DiagramStringsRequest& request)
    : TDlgForm(parent, kStringsHelpContext), model_(request) {
  setObjectName(QStringLiteral("GetDiagramStrings"));
  setWindowTitle(ToQString(request.Caption));
  setSizeGripEnabled(true);
  // The minimum size is stated for 96 dpi and scaled: at 144 dpi it becomes 330 x 270. A screen
  // that reports no resolution counts as 96.
  const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  setMinimumSize(220 * dpi / 96, 180 * dpi / 96);
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  theChoices = Named(new QPlainTextEdit(this), "theChoices");
  theChoices->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(theChoices);
  auto* row = new QHBoxLayout;
  CB1 = Check(this, "CB1", "Read strings from file:");
  FileNameEdit = Edit(this, "FileNameEdit");
  row->addWidget(CB1);
  row->addWidget(FileNameEdit, 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = Named(buttons->addButton(QDialogButtonBox::Ok), "OKBtn");
  Browse = Named(buttons->addButton(QStringLiteral("Browse"),
                                    QDialogButtonBox::ActionRole),
                 "Browse");
  CancelBtn = Named(buttons->addButton(QDialogButtonBox::Cancel), "CancelBtn");
  layout->addWidget(buttons);
  // Filled before the signals are connected, so the first display does not write back into the
  // model.
  ShowModel();
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // ShowModel() also triggers this signal when it replaces the text. The read-only test keeps
  // lines displayed from a file from being stored as if they had been typed.
  connect(theChoices, &QPlainTextEdit::textChanged, this, [this] {
    if (!theChoices->isReadOnly())
      model_.Memo() = FromQString(theChoices->toPlainText());
  });
  // textEdited reports typing only, so setText() in ShowModel() does not come back here.
  connect(FileNameEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.FileName() = FromQString(t.trimmed());
  });
  // The model switches first, because ShowModel() then fetches the text and read-only state that
  // belong to the new source.
  connect(CB1, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetFromFile(on);
    ShowModel();
  });
  connect(Browse, &QPushButton::clicked, this, [this] {
    if (model_.Browse()) ShowModel();
  });
}

// The file's lines are shown gray and read-only while the file is used.
void TGetDiagramStrings::ShowModel() {
  const bool file = model_.FromFile();
  CB1->setChecked(file);
  FileNameEdit->setEnabled(file);
  Browse->setEnabled(file);
  // Setting an equal text again would still move the cursor to the end, so only a difference is
  // written.
  if (FileNameEdit->text() != ToQString(model_.FileName()))
    FileNameEdit->setText(ToQString(model_.FileName()));
  // Must precede setPlainText() below, since the textChanged handler looks at this flag to decide
  // whether the text is the user's.
  theChoices->setReadOnly(model_.MemoReadOnly());
  QPalette palette = theChoices->palette();
  palette.setColor(QPalette::Text, file ? Qt::gray : Qt::black);
  theChoices->setPalette(palette);
  const QString memo = ToQString(model_.Memo());
  if (theChoices->toPlainText() != memo) theChoices->setPlainText(memo);
}

// Copies back the three editable parts and leaves the rest of the request, such as its caption, as
// the caller set it.
void TGetDiagramStrings::Take(DiagramStringsRequest& request) const {
  const DiagramStringsRequest edited = model_.Result();
  request.Lines = edited.Lines;
  request.FromFile = edited.FromFile;
  request.FileName = edited.FileName;
}

// The controls are built first, then connected, then filled from the model. Everything the Build
// functions create must exist before Connect() and ShowControls(), which use the pointers
// unchecked.
TDiagTextDlg::TDiagTextDlg(QWidget* parent, DiagramTextRec* item,
                           std::int32_t window_no, DiagramSelection& selection)
    : TDlgForm(parent, kDiagTextHelpContext),
      model_(item, window_no, selection),
      window_no_(window_no) {
  setObjectName(QStringLiteral("DiagTextDlg"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  layout->addWidget(BuildKindAndText());
  layout->addWidget(BuildVariables());
  layout->addWidget(BuildAppearance());
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = Named(buttons->addButton(QDialogButtonBox::Ok), "OKBtn");
  CancelBtn = Named(buttons->addButton(QDialogButtonBox::Cancel), "CancelBtn");
  Apply = Named(buttons->addButton(QStringLiteral("Apply"),
                                   QDialogButtonBox::ApplyRole),
                "Apply");
  DeleteBtn = Named(buttons->addButton(QStringLiteral("Delete"),
                                       QDialogButtonBox::DestructiveRole),
                    "DeleteBtn");
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  // A child of the dialog itself, so the position given to Open() is in the dialog's coordinates.
  Panel1 = new SymbolGridPanel(this);
  // The model asks for the strings dialog through this callback. On Cancel it returns false with
  // the request untouched; on OK the edits are copied in before it returns true.
  model_.RunStringsDialog = [this](DiagramStringsRequest& request) {
    TGetDiagramStrings strings(this, request);
    if (strings.exec() != QDialog::Accepted) return false;
    strings.Take(request);
    return true;
  };
  const bool several = model_.MultiSelected();
  const bool is_new = model_.IsNew();
  // A multiple selection takes precedence over a new item in the title.
  setWindowTitle(several   ? QStringLiteral("Change Selected Diagram Text Items")
                 : is_new ? QStringLiteral("Add Diagram Text Item")
                          : QStringLiteral("Modify Diagram Text Item"));
  Apply->setText(is_new ? QStringLiteral("New") : QStringLiteral("Apply"));
  // Without variables only an input of a new string variable can be made.
  OutputRB->setEnabled(!is_new || (G().MainBlock != nullptr &&
                                   G().MainBlock->NAlphaVar > 0));
  FormattedTextRB->setEnabled(model_.FormattedAllowed());
  // Connecting before the first ShowControls() lets the NameEdit handler underline the bound
  // labels for an item that already has a name.
  Connect();
  ShowControls();
  // Comes after ShowControls(), which sets the visibility of many widgets. Its own tests for
  // several keep them hidden on later calls, while GroupBox1, PositionBox and ObjectNameGroup are
  // not touched there and stay hidden from here on.
  if (several) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             GroupBox1, PositionBox, Apply, textL, TextEdit, TextFormatBox,
             VariableList, ShowVarNameB, ShowUnitsB, EditButton, DrawSubsB,
             SliderCB, SliderBox, TabLabel, TabEdit, DeleteBtn,
             ObjectNameGroup, BrowseCB})
      w->hide();
    // Disabling the group also holds its two radio buttons disabled, even though ShowControls()
    // may enable them one by one.
    Orientation->setEnabled(false);
  }
  if (model_.Fields().Kind == DiagTextType::justtext) TextEdit->setFocus();
}

// Runs however the dialog was closed, after OK, Delete and Cancel alike. The model is a member and
// still exists at this point.
TDiagTextDlg::~TDiagTextDlg() { model_.Finish(); }

QWidget* TDiagTextDlg::BuildKindAndText() {
  auto* holder = new QWidget(this);
  auto* v = new QVBoxLayout(holder);
  v->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = Named(new QGroupBox(QStringLiteral("Type"), holder), "GroupBox1");
  // The four buttons share GroupBox1 as parent, which is what makes Qt treat them as one exclusive
  // set.
  auto* kinds = new QHBoxLayout(GroupBox1);
  TextRB = Radio(GroupBox1, "TextRB", "Text");
  InputRB = Radio(GroupBox1, "InputRB", "Input variable");
  OutputRB = Radio(GroupBox1, "OutputRB", "Output variable");
  FormattedTextRB = Radio(GroupBox1, "FormattedTextRB", "Formatted text");
  for (QRadioButton* b : {TextRB, InputRB, OutputRB, FormattedTextRB})
    kinds->addWidget(b);
  v->addWidget(GroupBox1);
  auto* row = new QHBoxLayout;
  textL = Named(new QLabel(QStringLiteral("Text"), holder), "textL");
  TextEdit = Edit(holder, "TextEdit");
  // QLineEdit applies this limit to setText() as well, so markup and symbols inserted by the
  // buttons count towards it.
  TextEdit->setMaxLength(kItemTextCapacity);
  row->addWidget(textL);
  row->addWidget(TextEdit, 1);
  // One holder for the script and symbol buttons, so ShowControls() can show or hide them
  // together.
  TextFormatBox = Named(new QWidget(holder), "TextFormatBox");
  auto* f = new QHBoxLayout(TextFormatBox);
  f->setContentsMargins(0, 0, 0, 0);
  SubscriptB = SpeedButton(TextFormatBox, "SubscriptB",
                           QStringLiteral("x\u2082"), "subscript");
  SuperscriptB = SpeedButton(TextFormatBox, "SuperscriptB",
                             QStringLiteral("x\u00B2"), "superscript");
  Symbol1B = SpeedButton(TextFormatBox, "Symbol1B",
                         PlotQText("d w q", kSymbolFontNo),
                         "lowercase Greek letters");
  Symbol2B = SpeedButton(TextFormatBox, "Symbol2B",
                         PlotQText("D W Q", kSymbolFontNo),
                         "uppercase Greek letters");
  Symbol3B = SpeedButton(TextFormatBox, "Symbol3B",
                         PlotQText("\xA5 \xB6 \xAB", kSymbolFontNo),
                         "useful symbols");
  f->addWidget(SubscriptB);
  f->addWidget(SuperscriptB);
  for (QToolButton* b : {Symbol1B, Symbol2B, Symbol3B}) {
    // The face comes from the symbol font, but its size is then replaced by the button's own point
    // size so that the captions match the neighbouring buttons.
    QFont face = PlotQFont(kSymbolFontNo, kSymbolButtonFontSize, 0);
    face.setPointSizeF(b->font().pointSizeF());
    b->setFont(face);
    f->addWidget(b);
  }
  row->addWidget(TextFormatBox);
  v->addLayout(row);
  aRichEdit = Named(new TOLEEdit(holder), "aRichEdit");
  // This is ordinary content of the editor, not a hint that vanishes when typing starts.
  aRichEdit->setPlainText(QStringLiteral(
      "Enter text here or paste it from another application.\n\n"
      "Click OK to move the Formatted Text item into the \n"
      "Diagram window.  The text can be moved, resized, and \n"
      "edited directly in the Diagram window when the tool bar is \n"
      "visible.  Use the right mouse button for formatting options \n"
      "such as font, size, color, style, and inserting KYV \n"
      "variables.\n \n \n "));
  aRichEdit->hide();
  v->addWidget(aRichEdit);
  return holder;
}

QWidget* TDiagTextDlg::BuildVariables() {
  auto* holder = new QWidget(this);
  auto* g = new QGridLayout(holder);
  g->setContentsMargins(0, 0, 0, 0);
  VariableList = Named(
      new QGroupBox(QStringLiteral("Select input variable"), holder),
      "VariableList");
  auto* list = new QVBoxLayout(VariableList);
  ListBox1 = Named(new QListWidget(VariableList), "ListBox1");
  HideArrayVarsCB = Check(VariableList, "HideArrayVarsCB", "Hide array variables");
  list->addWidget(ListBox1);
  list->addWidget(HideArrayVarsCB);
  // Spans rows 0 to 7 beside the check boxes in columns 1 and 2; the slider group takes row 8
  // below it.
  g->addWidget(VariableList, 0, 0, 8, 1);
  ShowVarNameB = Check(holder, "ShowVarNameB", "Include variable name");
  ShowUnitsB = Check(holder, "ShowUnitsB", "Include units");
  EditButton = Named(new QPushButton(QStringLiteral("Edit"), holder),
                     "EditButton");
  DrawSubsB = Check(holder, "DrawSubsB", "Format display");
  BrowseCB = Check(holder, "BrowseCB", "Browse for filename");
  TabLabel = Named(new QLabel(QStringLiteral("Tab order"), holder), "TabLabel");
  // Its range depends on the model's tab count and is set in ShowControls().
  TabEdit = Named(new QSpinBox(holder), "TabEdit");
  SliderCB = Check(holder, "SliderCB", "Slider input");
  g->addWidget(ShowVarNameB, 0, 1, 1, 2);
  g->addWidget(ShowUnitsB, 1, 1);
  g->addWidget(EditButton, 1, 2);
  g->addWidget(DrawSubsB, 2, 1, 1, 2);
  g->addWidget(BrowseCB, 3, 1, 1, 2);
  g->addWidget(TabLabel, 4, 1);
  g->addWidget(TabEdit, 4, 2);
  g->addWidget(SliderCB, 5, 1, 1, 2);
  SliderBox = Named(new QGroupBox(QStringLiteral("Slider Parameters"), holder),
                    "SliderBox");
  auto* s = new QGridLayout(SliderBox);
  SliderMinEdit = Edit(SliderBox, "SliderMinEdit");
  SliderMaxEdit = Edit(SliderBox, "SliderMaxEdit");
  SliderWidthSpin = Named(new QSpinBox(SliderBox), "SliderWidthSpin");
  // The spin box forces values into 50 to 200. A stored width of 30 is shown as 50, and the next
  // TakeControls() puts 50 into the fields.
  SliderWidthSpin->setRange(kMinSliderWidth, kMaxSliderWidth);
  SliderShowValueCB = Check(SliderBox, "SliderShowValueCB", "Show value above slider");
  SliderIntegerCB = Check(SliderBox, "SliderIntegerCB", "Integer values only");
  s->addWidget(new QLabel(QStringLiteral("Minimum"), SliderBox), 0, 0);
  s->addWidget(SliderMinEdit, 0, 1);
  s->addWidget(new QLabel(QStringLiteral("Maximum"), SliderBox), 0, 2);
  s->addWidget(SliderMaxEdit, 0, 3);
  s->addWidget(new QLabel(QStringLiteral("Width"), SliderBox), 1, 0);
  s->addWidget(SliderWidthSpin, 1, 1);
  s->addWidget(SliderShowValueCB, 1, 2);
  s->addWidget(SliderIntegerCB, 1, 3);
  g->addWidget(SliderBox, 8, 0, 1, 3);
  return holder;
}

QWidget* TDiagTextDlg::BuildAppearance() {
  GroupBox3 = Named(new QGroupBox(this), "GroupBox3");
  auto* g = new QGridLayout(GroupBox3);
  SFontBox = Named(new QComboBox(GroupBox3), "SFontBox");
  for (const char* name : kFontNames) SFontBox->addItem(QString::fromLatin1(name));
  SizeV = Edit(GroupBox3, "SizeV");
  SizeV->setMaximumWidth(50);
  ColorLabel = Named(new QLabel(QStringLiteral("Color"), GroupBox3), "ColorLabel");
  TextColorBox = Named(new QPushButton(GroupBox3), "TextColorBox");
  FillColorBox = Named(new QPushButton(GroupBox3), "FillColorBox");
  for (QPushButton* b : {TextColorBox, FillColorBox}) b->setFixedSize(24, 20);
  OpaqueBox = Check(GroupBox3, "OpaqueBox", "Background");
  FrameBox = Check(GroupBox3, "FrameBox", "Frame text");
  BoldBox = Check(GroupBox3, "BoldBox", "Bold");
  ItalicBox = Check(GroupBox3, "ItalicBox", "Italic");
  UnderlineBox = Check(GroupBox3, "UnderlineBox", "Underline");
  g->addWidget(new QLabel(QStringLiteral("Font"), GroupBox3), 0, 0);
  g->addWidget(SFontBox, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Size"), GroupBox3), 0, 2);
  g->addWidget(SizeV, 0, 3);
  g->addWidget(ColorLabel, 0, 4);
  g->addWidget(TextColorBox, 0, 5);
  g->addWidget(OpaqueBox, 1, 4);
  g->addWidget(FillColorBox, 1, 5);
  g->addWidget(FrameBox, 1, 0);
  g->addWidget(BoldBox, 1, 1);
  g->addWidget(ItalicBox, 1, 2);
  g->addWidget(UnderlineBox, 1, 3);
  Orientation = Named(new QGroupBox(QStringLiteral("Orientation"), GroupBox3),
                      "Orientation");
  // A group box of their own keeps these two buttons from excluding the ones that choose the
  // item's type.
  auto* o = new QHBoxLayout(Orientation);
  HorizontalB = Radio(Orientation, "HorizontalB", "Horizontal");
  VerticalB = Radio(Orientation, "VerticalB", "Vertical");
  o->addWidget(HorizontalB);
  o->addWidget(VerticalB);
  g->addWidget(Orientation, 2, 0, 1, 2);
  PositionBox = Named(
      new QGroupBox(QStringLiteral("Location (pixels)"), GroupBox3),
      "PositionBox");
  auto* p = new QHBoxLayout(PositionBox);
  LeftLabel = Named(new QLabel(QStringLiteral("Left"), PositionBox), "LeftLabel");
  TopLabel = Named(new QLabel(QStringLiteral("Top"), PositionBox), "TopLabel");
  LeftEdit = Edit(PositionBox, "LeftEdit");
  TopEdit = Edit(PositionBox, "TopEdit");
  for (QLineEdit* e : {LeftEdit, TopEdit}) {
    e->setMaxLength(kPlaceDigits);
    e->setMaximumWidth(60);
  }
  p->addWidget(LeftLabel);
  p->addWidget(LeftEdit);
  p->addWidget(TopLabel);
  p->addWidget(TopEdit);
  g->addWidget(PositionBox, 2, 2, 1, 2);
  ObjectNameGroup = Named(new QGroupBox(QStringLiteral("Name"), GroupBox3),
                          "ObjectNameGroup");
  auto* n = new QHBoxLayout(ObjectNameGroup);
  NameEdit = Edit(ObjectNameGroup, "NameEdit");
  NameEdit->setMaxLength(kDiagTextDlgNameCapacity);
  HideB = Check(ObjectNameGroup, "HideB", "Hide");
  n->addWidget(NameEdit);
  n->addWidget(HideB);
  g->addWidget(ObjectNameGroup, 2, 4, 1, 2);
  return GroupBox3;
}

// Most handlers go through Act(), so what the user has typed is in the model before it changes and
// is not lost when the controls are refilled.
void TDiagTextDlg::Connect() {
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(Apply, &QPushButton::clicked, this, [this] { ApplyClick(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  // Formatted text is missing here because it is a separate flag in the fields and not one of
  // these kinds; it has its own handler below.
  const std::pair<QRadioButton*, DiagTextType> kinds[] = {
      {TextRB, DiagTextType::justtext},
      {InputRB, DiagTextType::inputvar},
      {OutputRB, DiagTextType::outputvar}};
  for (const auto& [button, kind] : kinds) {
    // A plain copy, as lambdas cannot capture a structured binding before C++20. The loops further
    // down do the same.
    const DiagTextType k = kind;
    connect(button, &QRadioButton::clicked, this,
            [this, k] { Act([this, k] { model_.SetKind(k); }); });
  }
  connect(FormattedTextRB, &QRadioButton::clicked, this,
          [this] { Act([this] { model_.SetFormatted(); }); });
  // ShowList() raises this signal too when it clears the list and sets the row, hence the test of
  // showing_. Row -1 means that nothing is current.
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (showing_ || row < 0) return;
    Act([this, row] { model_.SelectEntry(row); });
  });
  connect(HideArrayVarsCB, &QCheckBox::clicked, this, [this](bool on) {
    Act([this, on] { model_.SetHideArrays(on); });
  });
  connect(SliderCB, &QCheckBox::clicked, this, [this](bool on) {
    Act([this, on] { model_.SetSlider(on); });
  });
  // The empty action is enough: the round trip stores the check marks and then updates the
  // controls that depend on them.
  for (QCheckBox* b : {ShowUnitsB, ShowVarNameB, DrawSubsB, BrowseCB})
    connect(b, &QCheckBox::clicked, this, [this] { Act([] {}); });
  // The result is not needed, since Act() refreshes the controls whether or not the strings were
  // changed.
  connect(EditButton, &QPushButton::clicked, this,
          [this] { Act([this] { (void)model_.EditStrings(); }); });
  // Sent on Enter and when the field loses focus. Act() is not used because a refused size must
  // stay visible, selected and ready to be retyped.
  connect(SizeV, &QLineEdit::editingFinished, this, [this] {
    if (showing_) return;
    TakeControls();
    if (!model_.ReadSize()) {
      // Sound numbers start at 1, the array at 0.
      PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
      SizeV->selectAll();
      SizeV->setFocus();
    }
  });
  connect(TextColorBox, &QPushButton::clicked, this, [this] { PickColour(false); });
  connect(FillColorBox, &QPushButton::clicked, this, [this] { PickColour(true); });
  // textChanged, unlike textEdited, also reports names set by ShowControls(), so the underlining
  // follows the model. A name of blanks counts as none.
  connect(NameEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The properties a name binds are underlined while it is given.
    for (QWidget* w : std::initializer_list<QWidget*>{LeftLabel, TopLabel,
                                                     ColorLabel, HideB, textL}) {
      QFont f = w->font();
      f.setUnderline(!text.trimmed().isEmpty());
      w->setFont(f);
    }
  });
  const std::pair<QToolButton*, bool> scripts[] = {{SubscriptB, true},
                                                   {SuperscriptB, false}};
  for (const auto& [button, sub] : scripts) {
    const bool subscript = sub;
    connect(button, &QToolButton::clicked, this, [this, subscript] {
      // With nothing selected, selectionStart() is -1 and the length is 0.
      const MarkupEdit e = WrapScript(FromQString(TextEdit->text()),
                                      TextEdit->selectionStart(),
                                      static_cast<std::int32_t>(
                                          TextEdit->selectedText().size()),
                                      subscript);
      if (e.Changed) {
        // setText() puts the cursor at the end, so the caret returned with the edit has to be set
        // afterwards.
        TextEdit->setText(ToQString(e.Text));
        TextEdit->setCursorPosition(e.Caret);
      }
      TextEdit->setFocus();
    });
  }
  const std::pair<QToolButton*, SymbolGrid> grids[] = {
      {Symbol1B, SymbolGrid::LowerGreek},
      {Symbol2B, SymbolGrid::UpperGreek},
      {Symbol3B, SymbolGrid::Useful}};
  // One filter serves the three symbol buttons and reports the picked cell to SymbolPicked(). The
  // dialog owns it.
  auto* filter = new SymbolButtonFilter(
      this, *Panel1, [this](SymbolGrid g, int cell) { SymbolPicked(g, cell); });
  for (const auto& [button, grid] : grids) {
    const SymbolGrid which = grid;
    QToolButton* b = button;
    b->installEventFilter(filter);
    // Reacts to the press, not the click, so the grid is open while the mouse button is still
    // down.
    connect(b, &QToolButton::pressed, this, [this, b, which] {
      // Places the grid at the button's lower left corner, going through global coordinates
      // because the button lies inside nested holders. A button 22 pixels high at (100, 30) in the
      // dialog gives (100, 52).
      Panel1->Open(which, mapFromGlobal(b->mapToGlobal(QPoint(0, b->height()))));
    });
  }
}

void TDiagTextDlg::SymbolPicked(SymbolGrid grid, int cell) {
  // With a selection the symbol goes in at its start. Only that position is passed on, not the
  // selection's length.
  const int caret = TextEdit->hasSelectedText() ? TextEdit->selectionStart()
                                                : TextEdit->cursorPosition();
  const MarkupEdit e =
      InsertSymbolCell(FromQString(TextEdit->text()), caret, grid, cell);
  if (!e.Changed) return;
  TextEdit->setText(ToQString(e.Text));
  TextEdit->setCursorPosition(e.Caret);
  TextEdit->setFocus();
}

void TDiagTextDlg::PickColour(bool fill) {
  // The colour chooser is a callback set from outside; without one the colour buttons do nothing.
  if (!ChooseColour) return;
  // Needed because ShowControls() below refills every edit from the fields; text typed since the
  // last exchange would otherwise be lost.
  TakeControls();
  DiagTextDlgFields& f = model_.Fields();
  const std::optional<std::int32_t> c =
      ChooseColour(fill ? f.FillColor : f.TextColor);
  // No value means that no colour was chosen, and the item stays as it is.
  if (!c) return;
  if (fill) {
    f.FillColor = *c;
    // A fill colour shows only behind an opaque text, so choosing one also turns the background
    // on.
    f.Opaque = true;
  } else {
    f.TextColor = *c;
  }
  ShowControls();
}

// The three steps must keep this order: the action has to see the current input, and the refill
// has to see the action's result. While ShowControls() is running the call is ignored, as the
// widgets are then only partly filled.
void TDiagTextDlg::Act(const std::function<void()>& action) {
  if (showing_) return;
  TakeControls();
  action();
  ShowControls();
}

// The counterpart of ShowControls(): a control written there but not read here would fall back to
// its old value at the next refresh. Numbers are taken as raw text and are not checked here. The
// kind, the formatted flag and the colours are not read, because their handlers put them into the
// model directly.
void TDiagTextDlg::TakeControls() {
  DiagTextDlgFields& f = model_.Fields();
  f.Text = FromQString(TextEdit->text());
  f.Size = FromQString(SizeV->text());
  f.Left = FromQString(LeftEdit->text());
  f.Top = FromQString(TopEdit->text());
  f.Name = FromQString(NameEdit->text());
  f.FontNo = SFontBox->currentIndex();
  f.Opaque = OpaqueBox->isChecked();
  f.Box = FrameBox->isChecked();
  f.Bold = BoldBox->isChecked();
  f.Italic = ItalicBox->isChecked();
  f.Underline = UnderlineBox->isChecked();
  f.Vertical = VerticalB->isChecked();
  f.Hide = HideB->isChecked();
  // -1 when no row is current.
  f.ListIndex = ListBox1->currentRow();
  f.HideArrays = HideArrayVarsCB->isChecked();
  f.ShowVarName = ShowVarNameB->isChecked();
  f.ShowUnits = ShowUnitsB->isChecked();
  f.FormatDisplay = DrawSubsB->isChecked();
  f.Browse = BrowseCB->isChecked();
  f.TabPlace = TabEdit->value();
  f.Slider = SliderCB->isChecked();
  f.SliderMin = FromQString(SliderMinEdit->text());
  f.SliderMax = FromQString(SliderMaxEdit->text());
  f.SliderWidth = SliderWidthSpin->value();
  f.SliderShowValue = SliderShowValueCB->isChecked();
  f.SliderIntegers = SliderIntegerCB->isChecked();
}

// Call only while showing_ is set: clearing the list and choosing a row both send
// currentRowChanged, which would otherwise select an entry in the model.
void TDiagTextDlg::ShowList() {
  ListBox1->clear();
  for (const DiagVarEntry& e : model_.List())
    ListBox1->addItem(ToQString(e.Name));
  ListBox1->setCurrentRow(model_.Fields().ListIndex);
}

void TDiagTextDlg::ShowColours() {
  PaintPanel(TextColorBox, model_.Fields().TextColor);
  PaintPanel(FillColorBox, model_.Fields().FillColor);
}

// Redraws the whole dialog from the model. showing_ is raised for the full length of the function,
// so an early return added here would leave the handlers dead.
void TDiagTextDlg::ShowControls() {
  showing_ = true;
  const DiagTextDlgFields& f = model_.Fields();
  const DiagTextDlgShown s = model_.Shown();
  const bool rich = f.Formatted;
  // The formatted flag outranks the kind: an item whose kind is justtext is not plain while the
  // flag is set.
  const bool plain = f.Kind == DiagTextType::justtext && !rich;
  // Qt ignores setChecked(false) on the checked button of an exclusive set. The mark moves when
  // the button that now applies receives true.
  TextRB->setChecked(plain);
  InputRB->setChecked(f.Kind == DiagTextType::inputvar && !rich);
  OutputRB->setChecked(f.Kind == DiagTextType::outputvar && !rich);
  FormattedTextRB->setChecked(rich);
  aRichEdit->setVisible(rich);
  GroupBox3->setVisible(!rich);
  // Writing only a difference keeps the caret and the selection where the user left them.
  if (TextEdit->text() != ToQString(f.Text)) TextEdit->setText(ToQString(f.Text));
  SizeV->setText(ToQString(f.Size));
  LeftEdit->setText(ToQString(f.Left));
  TopEdit->setText(ToQString(f.Top));
  NameEdit->setText(ToQString(f.Name));
  SFontBox->setCurrentIndex(f.FontNo);
  OpaqueBox->setChecked(f.Opaque);
  FrameBox->setChecked(f.Box);
  BoldBox->setChecked(f.Bold);
  ItalicBox->setChecked(f.Italic);
  UnderlineBox->setChecked(f.Underline);
  (f.Vertical && plain ? VerticalB : HorizontalB)->setChecked(true);
  // Only plain text can be vertical. For other kinds the line above checks HorizontalB, so the
  // next TakeControls() stores Vertical as false, and going back to plain text starts out
  // horizontal.
  HorizontalB->setEnabled(plain);
  VerticalB->setEnabled(plain);
  HideB->setChecked(f.Hide);
  ShowColours();
  const bool several = model_.MultiSelected();
  textL->setVisible(plain && !several);
  TextEdit->setVisible(plain && !several);
  TextFormatBox->setVisible(plain && !several);
  VariableList->setVisible(s.Variables && !several);
  VariableList->setTitle(f.Kind == DiagTextType::outputvar
                             ? QStringLiteral("Select output variable")
                             : QStringLiteral("Select input variable"));
  ShowList();
  HideArrayVarsCB->setChecked(f.HideArrays);
  HideArrayVarsCB->setEnabled(model_.HideArraysEnabled());
  ShowVarNameB->setVisible(s.Variables && !several);
  ShowVarNameB->setChecked(f.ShowVarName);
  ShowUnitsB->setVisible(s.Units && !several);
  // One check box serves two purposes: it switches to a string list where the model offers one and
  // adds the units otherwise. Both are kept in the ShowUnits field.
  ShowUnitsB->setText(s.StringList ? QStringLiteral("Use string list")
                                   : QStringLiteral("Include units"));
  ShowUnitsB->setChecked(f.ShowUnits);
  EditButton->setVisible(s.EditStrings && !several);
  DrawSubsB->setVisible(s.FormatDisplay && !several);
  DrawSubsB->setChecked(f.FormatDisplay);
  BrowseCB->setVisible(s.Browse && !several);
  BrowseCB->setChecked(f.Browse);
  TabLabel->setVisible(s.Tab && !several);
  TabEdit->setVisible(s.Tab && !several);
  // The range goes before the value, which the spin box would otherwise clip to the old limits. A
  // count of 3 allows 0 to 3, and a count of 0 still allows 0 to 1.
  TabEdit->setRange(0, std::max(model_.TabCount(), 1));
  TabEdit->setValue(f.TabPlace);
  SliderCB->setVisible(s.Slider && !several);
  SliderCB->setChecked(f.Slider);
  SliderBox->setVisible(s.SliderBox && !several);
  SliderMinEdit->setText(ToQString(f.SliderMin));
  SliderMaxEdit->setText(ToQString(f.SliderMax));
  SliderWidthSpin->setValue(f.SliderWidth);
  SliderShowValueCB->setChecked(f.SliderShowValue);
  SliderIntegerCB->setChecked(f.SliderIntegers);
  DeleteBtn->setVisible(!model_.IsNew() && !several);
  // Offered for a new plain or variable item only, where it is labelled New and adds one item
  // after another.
  Apply->setVisible(model_.IsNew() && !several && !rich);
  // Cleared last, when all widgets agree with the fields again.
  showing_ = false;
}

// Moves to the field that the model refused and selects its content for retyping. The variable
// list has no text to select, so it returns early, as does None; the remaining cases set edit
// before it is used.
void TDiagTextDlg::Focus(DiagTextField field) {
  QLineEdit* edit = nullptr;
  switch (field) {
    case DiagTextField::Text: edit = TextEdit; break;
    case DiagTextField::Size: edit = SizeV; break;
    case DiagTextField::Left: edit = LeftEdit; break;
    case DiagTextField::Top: edit = TopEdit; break;
    case DiagTextField::Name: edit = NameEdit; break;
    case DiagTextField::SliderMin: edit = SliderMinEdit; break;
    case DiagTextField::SliderMax: edit = SliderMaxEdit; break;
    case DiagTextField::Variable: ListBox1->setFocus(); return;
    case DiagTextField::None: return;
  }
  edit->setFocus();
  edit->selectAll();
}

void TDiagTextDlg::OKBtnClick() {
  TakeControls();
  // Formatted text takes its own way: the editor's document and the client size go to the model,
  // and the dialog closes without a field being refused.
  if (model_.Fields().Formatted) {
    model_.OkFormatted(aRichEdit->TakeDocument(), ClientSize.width(),
                       ClientSize.height());
    if (Repaint) Repaint();
    accept();
    return;
  }
  const DiagTextField refused = model_.Ok();
  // Has to come before Focus(), because refilling the edits would drop the selection made there.
  ShowControls();
  if (refused != DiagTextField::None) {
    Focus(refused);
    return;
  }
  if (Repaint) Repaint();
  accept();
}

// Keeps the dialog open. After success the focus returns to the text, ready for the next item;
// after a refusal it goes to the field concerned.
void TDiagTextDlg::ApplyClick() {
  TakeControls();
  const DiagTextField refused = model_.Apply();
  ShowControls();
  if (Repaint) Repaint();
  Focus(refused != DiagTextField::None ? refused : DiagTextField::Text);
}

// The controls are not read first, as pending edits have no meaning for an item being deleted.
void TDiagTextDlg::DeleteBtnClick() {
  model_.Delete();
  if (Repaint) Repaint();
  accept();
}

// Overrides the virtual QDialog function, so Escape and the window's close button come through
// here just like Cancel. The model is cancelled before Repaint, so the diagram is drawn in the
// state that leaves behind.
void TDiagTextDlg::reject() {
  model_.Cancel();
  if (Repaint) Repaint();
  QDialog::reject();
}

}  // namespace kyv

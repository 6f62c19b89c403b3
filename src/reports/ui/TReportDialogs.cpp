// TReportDialogs.cpp - Paste Special, Set Tab Positions, Select Plot and
// the variable to insert into the Report.
#include "reports/ui/TReportDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "platform/ui/QtText.h"
#include "reports/ReportReferences.h"

namespace kyv {

// Qt's tab positions are pixels of a 96-dpi screen.
static constexpr double kPointsPerPixel = 72.0 / 96.0;
static constexpr int kInsertVariableHelp = 396;

// The accept button carries the object name OKBtn, by which the variable dialog finds it again
// with findChild. Cancel is a standard button, so it can be fetched with button(Cancel). The
// helper connects nothing: each caller has to join accepted and rejected itself.
static QDialogButtonBox* OkCancel(TDlgForm* dialog, const QString& ok) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok_button = buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  ok_button->setObjectName(QStringLiteral("OKBtn"));
  ok_button->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  return buttons;
}

// ------------------------------------------------------------ paste special

TPasteSpecialDlg::TPasteSpecialDlg(QWidget* parent, const QMimeData& data)
    : TDlgForm(parent) {
  setWindowTitle(QStringLiteral("Select clipboard format to paste"));
  for (const QString& f : data.formats()) formats_.push_back(f.toStdString());
  // Each line's FormatNo is an index into formats_, so the formats must be collected first and
  // keep the clipboard's order afterwards.
  lines_ = PasteSpecialLines(formats_);
  auto* layout = new QVBoxLayout(this);
  FormatListBox = new QListWidget(this);
  FormatListBox->setObjectName(QStringLiteral("FormatListBox"));
  for (const PasteFormatLine& line : lines_)
    FormatListBox->addItem(ToQString(line.Caption));
  // With the first row chosen, Paste works at once. An empty list keeps row -1, which
  // AcceptChosenFormat turns away.
  if (!lines_.empty()) FormatListBox->setCurrentRow(0);
  layout->addWidget(FormatListBox);
  QDialogButtonBox* buttons = OkCancel(this, QStringLiteral("Paste"));
  connect(buttons, &QDialogButtonBox::accepted, this,
          [this] { AcceptChosenFormat(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FormatListBox, &QListWidget::itemDoubleClicked, this,
          [this] { AcceptChosenFormat(); });
  layout->addWidget(buttons);
}

// Both the Paste button and a double click end here. Without a valid row it returns before
// accept(), so the dialog stays open and FormatNo keeps its -1.
void TPasteSpecialDlg::AcceptChosenFormat() {
  const int row = FormatListBox->currentRow();
  if (row < 0 || row >= static_cast<int>(lines_.size())) return;
  FormatNo = lines_[static_cast<std::size_t>(row)].FormatNo;
  // Two indexes are in play: the row picks an entry of lines_, and that entry's FormatNo picks the
  // MIME type in formats_. Using the row directly on formats_ could give another type.
  Format = formats_[static_cast<std::size_t>(FormatNo)];
  accept();
}

// ------------------------------------------------------------ tab stops

TSetTabsDlg::TSetTabsDlg(QWidget* parent, QTextEdit& rtf)
    : TDlgForm(parent), rtf_(rtf) {
  setWindowTitle(QStringLiteral("Set Tab Positions"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  TabStopEdit = new QLineEdit(this);
  TabStopEdit->setObjectName(QStringLiteral("TabStopEdit"));
  left->addWidget(TabStopEdit);
  TabStopListBox = new QListWidget(this);
  TabStopListBox->setObjectName(QStringLiteral("TabStopListBox"));
  left->addWidget(TabStopListBox);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  AddButton = new QPushButton(QStringLiteral("Add"), this);
  AddButton->setObjectName(QStringLiteral("AddButton"));
  RemoveButton = new QPushButton(QStringLiteral("Remove"), this);
  RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
  Units = new QPushButton(this);
  Units->setObjectName(QStringLiteral("Units"));
  Units->setFlat(true);
  right->addWidget(AddButton);
  right->addWidget(RemoveButton);
  right->addWidget(Units);
  right->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  right->addWidget(ok);
  right->addWidget(cancel);
  layout->addLayout(right);
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(RemoveButton, &QPushButton::clicked, this,
          [this] { RemoveButtonClick(); });
  connect(Units, &QPushButton::clicked, this, [this] { UnitsClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Each keystroke goes into the model first, because AddEnabled() judges the model's text and not
  // the widget's.
  connect(TabStopEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) {
            Model.Edit = text.toStdString();
            AddButton->setEnabled(Model.AddEnabled());
          });
  connect(TabStopListBox, &QListWidget::currentRowChanged, this,
          [this](int row) {
            Model.Selected = row;
            RemoveButton->setEnabled(Model.RemoveEnabled());
          });
  // The current paragraph's stops.
  std::vector<std::int32_t> points;
  // The stops come from the block at the cursor alone, even when several paragraphs are selected.
  // They are rounded to whole points: 32 px * 0.75 gives 24, and 33 px gives 24.75, stored as 25.
  for (const QTextOption::Tab& t :
       rtf_.textCursor().blockFormat().tabPositions())
    points.push_back(
        static_cast<std::int32_t>(std::lround(t.position * kPointsPerPixel)));
  Model.Load(points);
  ShowModel();
}

// Redraws the whole dialog from the model. Both widgets are silenced, since clear() reports row -1
// and that handler would overwrite Model.Selected before setCurrentRow reads it. As the handlers
// then do not run, the states of Add and Remove are set by hand at the end.
void TSetTabsDlg::ShowModel() {
  const QSignalBlocker block_list(TabStopListBox);
  const QSignalBlocker block_edit(TabStopEdit);
  TabStopListBox->clear();
  for (const std::string& line : Model.Lines())
    TabStopListBox->addItem(ToQString(line));
  TabStopListBox->setCurrentRow(Model.Selected);
  TabStopEdit->setText(ToQString(Model.Edit));
  Units->setText(ToQString(Model.UnitsCaption()));
  AddButton->setEnabled(Model.AddEnabled());
  RemoveButton->setEnabled(Model.RemoveEnabled());
}

void TSetTabsDlg::UnitsClick() {
  Model.SwitchUnits();
  ShowModel();
}

// The text is read from the widget again, so Add works on what is shown now. ShowModel then writes
// back whatever text and selected row the model holds after the addition.
void TSetTabsDlg::AddButtonClick() {
  Model.Edit = TabStopEdit->text().toStdString();
  Model.Add();
  ShowModel();
}

void TSetTabsDlg::RemoveButtonClick() {
  Model.Remove();
  ShowModel();
}

// This is the one place where the dialog changes the text; Cancel leaves it alone. The conversion
// is the reverse of the one at loading, so 24 points become 32 px, and each stop is written as a
// left tab.
void TSetTabsDlg::OKBtnClick() {
  QList<QTextOption::Tab> tabs;
  for (const std::int32_t p : Model.Points())
    tabs.append(QTextOption::Tab(p / kPointsPerPixel, QTextOption::LeftTab));
  QTextCursor c = rtf_.textCursor();
  QTextBlockFormat f;
  f.setTabPositions(tabs);
  // Only the tab positions are set in f, so merging keeps indents and alignment, and it reaches
  // every paragraph of the selection. An empty list is still a set property, so removing all stops
  // clears them in the text too.
  c.mergeBlockFormat(f);
  // TReportEdit::Commit skips an unmodified document, so the flag has to be up for the new stops
  // to reach the model.
  rtf_.document()->setModified(true);
  accept();
}

// ------------------------------------------------------------ select plot

TSelectPlotDlg::TSelectPlotDlg(QWidget* parent,
                               const std::vector<std::string>& captions)
    : TDlgForm(parent) {
  setWindowTitle(QStringLiteral("Select Plot"));
  auto* layout = new QVBoxLayout(this);
  PlotListBox = new QListWidget(this);
  PlotListBox->setObjectName(QStringLiteral("PlotListBox"));
  for (const std::string& caption : captions)
    PlotListBox->addItem(ToQString(caption));
  if (!captions.empty()) PlotListBox->setCurrentRow(0);
  layout->addWidget(PlotListBox);
  AutoUpdate = new QCheckBox(QStringLiteral("Automatic Update"), this);
  AutoUpdate->setObjectName(QStringLiteral("AutoUpdate"));
  AutoUpdate->setChecked(true);
  layout->addWidget(AutoUpdate);
  QDialogButtonBox* buttons = OkCancel(this, QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TSelectPlotDlg::OKBtnClick() {
  // Rows count from 0 and plot numbers from 1, so the first row gives 1. With no row chosen, -1 +
  // 1 gives 0, and a cancelled dialog keeps -1; a caller therefore has to test for less than 1.
  PlotNo = PlotListBox->currentRow() + 1;
  accept();
}

// ------------------------------------------------------------ variable

TInsertVarintoRTFDlg::TInsertVarintoRTFDlg(QWidget* parent)
    : TDlgForm(parent, kInsertVariableHelp) {
  setWindowTitle(QStringLiteral("Insert Variable"));
  auto* layout = new QVBoxLayout(this);
  VarList = new QListWidget(this);
  VarList->setObjectName(QStringLiteral("VarList"));
  layout->addWidget(VarList);
  HideArrayElmtsCB = new QCheckBox(QStringLiteral("Hide array variables"), this);
  HideArrayElmtsCB->setObjectName(QStringLiteral("HideArrayElmtsCB"));
  layout->addWidget(HideArrayElmtsCB);
  auto* group = new QGroupBox(QStringLiteral("Insertion Type"), this);
  auto* boxes = new QHBoxLayout(group);
  // Makes one insertion option, ticked from the start, so that name, value and units are all
  // inserted unless the user takes one away.
  const auto box = [&](const char* caption, const char* name) {
    auto* b = new QCheckBox(QString::fromLatin1(caption), group);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(true);
    boxes->addWidget(b);
    return b;
  };
  NameBox = box("Name", "NameBox");
  ValueBox = box("Value", "ValueBox");
  UnitsBox = box("Units", "UnitsBox");
  layout->addWidget(group);
  QDialogButtonBox* buttons = OkCancel(this, QStringLiteral("OK"));
  // OKBtn has to be set before FillVarList runs below, because that method and the row handler
  // both enable or disable it.
  OKBtn = buttons->findChild<QPushButton*>(QStringLiteral("OKBtn"));
  CancelBtn = buttons->button(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(VarList, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });
  connect(VarList, &QListWidget::currentRowChanged, this, [this](int row) {
    Model.Selected = row;
    OKBtn->setEnabled(Model.OkEnabled());
  });
  connect(HideArrayElmtsCB, &QCheckBox::toggled, this,
          [this] { HideArrayElmtsCBClick(); });
  layout->addWidget(buttons);
  FillVarList();
}

// Rebuilds the list after the array filter may have changed. The model chooses its lines and
// selected row first; the blocker then keeps clear() from sending row -1 into Model.Selected. The
// OK button is updated by hand because the row handler is silent meanwhile.
void TInsertVarintoRTFDlg::FillVarList() {
  Model.HideArrays = HideArrayElmtsCB->isChecked();
  Model.FillVarList();
  const QSignalBlocker blocker(VarList);
  VarList->clear();
  for (const std::string& line : Model.Lines()) VarList->addItem(ToQString(line));
  VarList->setCurrentRow(Model.Selected);
  OKBtn->setEnabled(Model.OkEnabled());
}

void TInsertVarintoRTFDlg::HideArrayElmtsCBClick() { FillVarList(); }

// Copies the widgets into the model and lets Model.Ok() decide. When it refuses, the dialog stays
// open and VarNo and InsertType keep their values. A double click comes here without passing the
// OK button, so the button's disabled state does not replace this test.
void TInsertVarintoRTFDlg::OKBtnClick() {
  Model.Selected = VarList->currentRow();
  Model.Name = NameBox->isChecked();
  Model.Value = ValueBox->isChecked();
  Model.Units = UnitsBox->isChecked();
  if (!Model.Ok()) return;
  VarNo = Model.VarNo;
  InsertType = Model.InsertType;
  accept();
}

}  // namespace kyv

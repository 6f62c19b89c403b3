// TReportForm.cpp - the Report window over the Report's editor.
#include "reports/ui/TReportForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/dialogs/HelpViewer.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/print/PagedTextPrint.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/ui/QtPrintDevice.h"
#include "core/ui/RichTextPages.h"
#include "platform/FixedText.h"
#include "platform/ui/QtText.h"
#include "reports/ReportFiles.h"
#include "reports/ReportModel.h"
#include "reports/ReportReferences.h"
#include "reports/ReportRuler.h"
#include "reports/ReportToolbar.h"
#include "reports/ui/TReportDialogs.h"
#include "reports/ui/TReportEdit.h"

namespace kyv {

// Runs the Report window: a toolbar, a ruler, the text editor and a status bar. Changes of caret,
// selection or text lead to SelectionChange, which copies the formatting at the caret into the
// controls; in the other direction, a control builds a small format holding only its own property
// and merges it into the text. The flag updating_ separates the two directions. Import, export and
// printing act on the editor or on the committed model, and a clicked link is classified before it
// is acted on.
static constexpr int kFirstTabPoints = 24;
// One point is 1/72 inch and a pixel here 1/96, so the first tab stop of 24 points lies at 24 /
// 0.75 = 32 px.
static constexpr double kReportFormPointsPerPixel = 0.75;
static constexpr int kRulerHeight = 22;
static constexpr int kMarkWidth = 11;
static constexpr int kReportFormYesNoWarningBox = 6;
static constexpr int kImportErrorKind = 4;
static constexpr char kFileFilters[] =
    "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT|";
static constexpr char kPrintJobTitle[] = "KYV Report Window";

static QColor ReportFormToQColor(RGBColour c) {
  return QColor(c.Red, c.Green, c.Blue);
}

static QToolButton* ReportFormToolButton(QToolBar* bar, const QString& name,
                                         const QString& text,
                                         const QString& hint,
                                         bool checkable = false) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setStatusTip(hint);
  b->setCheckable(checkable);
  bar->addWidget(b);
  return b;
}

TReportForm::TReportForm(QMdiArea* area)
    : DocumentWindow(area, kWinReport, QStringLiteral("Report Window")) {
  setObjectName(QStringLiteral("ReportForm"));
  // The callbacks capture this window and use Editor, which does not exist yet at this point, so
  // they may be called only once the constructor is through. The destructor takes the entry out
  // again.
  PrintItem item;
  item.Tag = kPrintReport;
  item.Exists = [this] { return !Editor->document()->isEmpty(); };
  item.Visible = [this] { return IsVisible; };
  item.Print = [this](PrintJobState& job, const PrintRequest&) { Print(job); };
  item.Activate = [this] { FormActivate(); };
  PrintItems().Register(std::move(item));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Editor = new TReportEdit(this);
  Editor->setObjectName(QStringLiteral("Editor"));
  // The editor has to exist by now, because the toolbar connects its buttons straight to it.
  BuildToolBar();
  layout->addWidget(ToolBar);
  BuildRuler();
  layout->addWidget(Ruler);
  layout->addWidget(Editor, 1);
  auto* status = new QWidget(this);
  status->setObjectName(QStringLiteral("StatusBar"));
  auto* status_layout = new QHBoxLayout(status);
  status_layout->setContentsMargins(2, 1, 2, 1);
  for (std::size_t i = 0; i < Panels.size(); ++i) {
    Panels[i] = new QLabel(status);
    Panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
    Panels[i]->setFrameShape(QFrame::Panel);
    Panels[i]->setFrameShadow(QFrame::Sunken);
    // The last panel, which shows the hint for a reference, takes the width left over by the other
    // three.
    status_layout->addWidget(Panels[i], i == 3 ? 1 : 0);
  }
  Panels[0]->setMinimumWidth(150);
  Panels[1]->setMinimumWidth(70);
  Panels[2]->setMinimumWidth(70);
  layout->addWidget(status);

  Editor->setTabChangesFocus(false);
  Editor->setAcceptRichText(true);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Editor->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  PopupMenu->addAction(QStringLiteral("Insert Variable"), this,
                       [this] { InsertKYVVarBtnClick(); });
  PopupMenu->addAction(QStringLiteral("Insert Plot"), this,
                       [this] { AddPlotBtnClick(); });
  PopupMenu->addSeparator();
  PopupMenu->addAction(QStringLiteral("Cut"), Editor, &QTextEdit::cut);
  PopupMenu->addAction(QStringLiteral("Copy"), Editor, &QTextEdit::copy);
  PopupMenu->addAction(QStringLiteral("Paste"), this, [this] { EditPaste(); });
  PopupMenu->addAction(QStringLiteral("Undo"), Editor, &QTextEdit::undo);
  PopupMenu->addSeparator();
  PopupMenu->addAction(QStringLiteral("Select All"), Editor,
                       &QTextEdit::selectAll);
  PopupMenu->addAction(QStringLiteral("Tabs"), this,
                       [this] { EditTabStops(); });
  connect(Editor, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            // A scroll area reports the point in its viewport's coordinates, so the viewport and
            // not the editor maps it to the screen.
            PopupMenu->popup(Editor->viewport()->mapToGlobal(at));
          });
  connect(Editor, &QTextEdit::cursorPositionChanged, this,
          [this] { SelectionChange(); });
  connect(Editor, &QTextEdit::selectionChanged, this,
          [this] { SelectionChange(); });
  connect(Editor, &QTextEdit::textChanged, this, [this] {
    NoteReportTextChanged();
    SelectionChange();
  });
  connect(Editor, &TReportEdit::OnURLClick, this,
          [this](const QString& link) { UrlClick(link); });
  // Keys arrive at the editor itself but drops at its viewport, so both are watched by
  // eventFilter.
  Editor->installEventFilter(this);
  Editor->viewport()->installEventFilter(this);
  Editor->viewport()->setAcceptDrops(true);

  // An empty text starts with one tab stop.
  if (Editor->document()->isEmpty()) {
    QTextCursor c = Editor->textCursor();
    QTextBlockFormat f;
    f.setTabPositions({QTextOption::Tab(
        kFirstTabPoints / kReportFormPointsPerPixel, QTextOption::LeftTab)});
    c.mergeBlockFormat(f);
    // The starting tab stop is a default and not an edit, so Commit must not find the document
    // modified by it.
    Editor->document()->setModified(false);
  }
  if (area != nullptr) {
    if (QMdiSubWindow* sub = SubWindow()) sub->setGeometry(20, 40, 800, 600);
    connect(area, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* w) {
              // The signal comes for whichever window was activated, with null when there is none.
              // FormActivate runs only on the change from inactive to active, so a repeated signal
              // for this window does not update the report again.
              const bool mine = w != nullptr && w == SubWindow();
              if (mine && !active_) FormActivate();
              active_ = mine;
            });
  }
  SelectionChange();
  StatusKeys();
}

// The registered print callbacks point to this window and must not outlive it.
TReportForm::~TReportForm() { PrintItems().Unregister(kPrintReport); }

void TReportForm::BuildToolBar() {
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setIconSize(QSize(16, 16));
  connect(ReportFormToolButton(ToolBar, "ImportButton", "Import",
                               "Import an existing file"),
          &QToolButton::clicked, this, [this] { FileOpen(); });
  connect(
      ReportFormToolButton(ToolBar, "ExportButton", "Export", "Export report"),
      &QToolButton::clicked, this, [this] { FileExport(); });
  connect(ReportFormToolButton(ToolBar, "PrintButton", "Print", "Print"),
          &QToolButton::clicked, this, [this] { FilePrint(); });
  ToolBar->addSeparator();
  connect(ReportFormToolButton(ToolBar, "CutButton", "Cut", "Cut"),
          &QToolButton::clicked, Editor, &QTextEdit::cut);
  connect(ReportFormToolButton(ToolBar, "CopyButton", "Copy", "Copy"),
          &QToolButton::clicked, Editor, &QTextEdit::copy);
  connect(ReportFormToolButton(ToolBar, "PasteButton", "Paste", "Paste"),
          &QToolButton::clicked, this, [this] { EditPaste(); });
  connect(ReportFormToolButton(ToolBar, "UndoButton", "Undo", "Undo"),
          &QToolButton::clicked, Editor, &QTextEdit::undo);
  ToolBar->addSeparator();
  connect(ReportFormToolButton(ToolBar, "InsertKYVVarBtn", "Var",
                               "Insert KYV variable"),
          &QToolButton::clicked, this, [this] { InsertKYVVarBtnClick(); });
  connect(ReportFormToolButton(ToolBar, "AddPlotBtn", "Plot", "Insert Plot"),
          &QToolButton::clicked, this, [this] { AddPlotBtnClick(); });
  connect(ReportFormToolButton(ToolBar, "UpdateButton", "Update", "Update"),
          &QToolButton::clicked, this, [this] { Editor->UpdateReport(); });
  HiddenButton = ReportFormToolButton(ToolBar, "ShowHiddenBtn", "Hidden",
                                      "Show hidden text", true);
  // The click has already flipped the button, but its final state is taken from the editor, so
  // button and view cannot drift apart.
  connect(HiddenButton, &QToolButton::clicked, this,
          [this] { HiddenButton->setChecked(Editor->ToggleHiddenText()); });
  ToolBar->addSeparator();

  FontName = new QComboBox(ToolBar);
  FontName->setObjectName(QStringLiteral("FontName"));
  std::vector<std::string> installed;
  for (const QString& family : QFontDatabase::families())
    installed.push_back(family.toStdString());
  for (const std::string& name : ReportFontList(std::move(installed)))
    FontName->addItem(QString::fromStdString(name));
  FontName->setMinimumContentsLength(14);
  ToolBar->addWidget(FontName);
  // activated comes only from a choice by the user, so setting the index in SelectionChange does
  // not reach this handler.
  connect(FontName, &QComboBox::activated, this,
          [this](int index) { FontNameChange(index); });
  FontSize = new QLineEdit(QStringLiteral("10"), ToolBar);
  FontSize->setObjectName(QStringLiteral("FontSize"));
  FontSize->setMaximumWidth(36);
  ToolBar->addWidget(FontSize);
  // textChanged also comes when the program sets the text. For SelectionChange that is stopped by
  // updating_; for the two step buttons it is what applies the new size.
  connect(FontSize, &QLineEdit::textChanged, this, [this] { FontSizeChange(); });
  auto step = [this](int by) {
    const std::optional<std::int32_t> size =
        ReportSizeOfText(FontSize->text().toStdString());
    // Text that is no size counts as 10, so "Larger" then gives 11. The result never falls below
    // 1.
    FontSize->setText(QString::number(std::max(1, size.value_or(10) + by)));
  };
  connect(ReportFormToolButton(ToolBar, "SizeUp", QStringLiteral("\u25b4"),
                               "Larger"),
          &QToolButton::clicked, this, [step] { step(1); });
  connect(ReportFormToolButton(ToolBar, "SizeDown", QStringLiteral("\u25be"),
                               "Smaller"),
          &QToolButton::clicked, this, [step] { step(-1); });
  ColorBox = new QComboBox(ToolBar);
  ColorBox->setObjectName(QStringLiteral("ColorBox"));
  // The position in the list is the colour number: ColorBoxChange converts the index straight back
  // into a colour, so the order must stay that of kReportColourNames.
  for (std::size_t i = 0; i < kReportColourNames.size(); ++i) {
    QPixmap box(14, 14);
    box.fill(Qt::white);
    QPainter p(&box);
    p.fillRect(1, 1, 12, 12,
               ReportFormToQColor(ColorNoToColor(static_cast<int>(i))));
    // The painter has to let go of the pixmap before the icon is made from it.
    p.end();
    ColorBox->addItem(QIcon(box), QString::fromUtf8(kReportColourNames[i].data(),
                                                    static_cast<int>(kReportColourNames[i].size())));
  }
  ToolBar->addWidget(ColorBox);
  connect(ColorBox, &QComboBox::activated, this,
          [this](int index) { ColorBoxChange(index); });
  ToolBar->addSeparator();
  BoldButton = ReportFormToolButton(ToolBar, "BoldButton", "B", "Bold", true);
  ItalicButton =
      ReportFormToolButton(ToolBar, "ItalicButton", "I", "Italic", true);
  UnderlineButton =
      ReportFormToolButton(ToolBar, "UnderlineButton", "U", "Underline", true);
  connect(BoldButton, &QToolButton::clicked, this, [this] { BoldButtonClick(); });
  connect(ItalicButton, &QToolButton::clicked, this, [this] { ItalicButtonClick(); });
  connect(UnderlineButton, &QToolButton::clicked, this,
          [this] { UnderlineButtonClick(); });
  connect(ReportFormToolButton(ToolBar, "HiliteButton", "Hi", "Hilight"),
          &QToolButton::clicked, this, [this] { HiliteClick(); });
  SubscriptButton = ReportFormToolButton(ToolBar, "SubScriptBtn", "x\u2082",
                                         "subscript", true);
  SuperscriptButton = ReportFormToolButton(ToolBar, "SuperscriptBtn", "x\u00b2",
                                           "superscript", true);
  connect(SubscriptButton, &QToolButton::clicked, this, [this] {
    Editor->ToggleSubscript();
    // The buttons are checkable and flip on the click, so they are set again from the text.
    // Without a selection both come up unchecked.
    SelectionChange();
  });
  connect(SuperscriptButton, &QToolButton::clicked, this, [this] {
    Editor->ToggleSuperscript();
    SelectionChange();
  });
  ToolBar->addSeparator();
  auto* group = new QButtonGroup(this);
  const char* names[] = {"LeftAlign", "RightAlign", "CenterAlign"};
  const char* texts[] = {"L", "R", "C"};
  // The tag is both the index into the arrays and the button's id: 0 left, 1 right, 2 centre. Only
  // the order of creation is 0, 2, 1, which puts the centre button between the others.
  for (int tag : {0, 2, 1}) {
    QToolButton* b = ReportFormToolButton(
        ToolBar, names[tag], texts[tag], QString::fromLatin1(names[tag]), true);
    AlignButtons[static_cast<std::size_t>(tag)] = b;
    group->addButton(b, tag);
  }
  group->setExclusive(true);
  connect(group, &QButtonGroup::idClicked, this,
          [this](int tag) { AlignButtonClick(tag); });
}

void TReportForm::BuildRuler() {
  Ruler = new QWidget(this);
  Ruler->setObjectName(QStringLiteral("Ruler"));
  Ruler->setFixedHeight(kRulerHeight);
  Ruler->setAutoFillBackground(true);
  auto* line = new QFrame(Ruler);
  line->setObjectName(QStringLiteral("RulerLine"));
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(kRulerGutter, kRulerHeight / 2, 100, 2);
  const char* names[] = {"FirstInd", "LeftInd", "RightInd", "TabInd"};
  const char* glyphs[] = {"\u25bc", "\u25b2", "\u25b2", "\u2514"};
  // The marks stand in the order of the RulerMark values, which serve as indexes into Marks, so
  // names and glyphs must keep that order too.
  for (std::size_t i = 0; i < Marks.size(); ++i) {
    Marks[i] = new QLabel(QString::fromUtf8(glyphs[i]), Ruler);
    Marks[i]->setObjectName(QString::fromLatin1(names[i]));
    Marks[i]->setFixedWidth(kMarkWidth);
    Marks[i]->setAlignment(Qt::AlignCenter);
    Marks[i]->installEventFilter(this);
  }
  // The height given here is final; later moves change only x and pass the old y back in.
  Marks[kFirstInd]->move(0, 0);
  Marks[kLeftInd]->move(0, kRulerHeight / 2);
  Marks[kRightInd]->move(0, kRulerHeight / 2);
  Marks[kTabInd]->move(0, kRulerHeight / 2);
}

// ------------------------------------------------------------ the state

void TReportForm::FormActivate() {
  // The distributable program shows the report but does not let its text be edited.
  Editor->setReadOnly(DistributableProgram());
  Editor->UpdateReport();
  StatusKeys();
}

void TReportForm::StatusKeys() {
  Panels[1]->setText(Editor->overwriteMode() ? QStringLiteral("Overwrite")
                                             : QStringLiteral("Insert"));
  // Qt cannot read the Caps Lock toggle.
  Panels[2]->clear();
}

// A paragraph's ruler facts from its Qt block format.
static ReportParagraph ParagraphOf(const QTextBlockFormat& b) {
  ReportParagraph p;
  // Qt holds pixels as real numbers and the model whole twips, so the value is rounded to the
  // nearest twip rather than cut off.
  auto twips = [](qreal px) {
    return static_cast<std::int32_t>(std::lround(px * kTwipsPerPixel));
  };
  p.LeftIndent = twips(b.leftMargin());
  p.FirstIndent = twips(b.textIndent());
  p.RightIndent = twips(b.rightMargin());
  for (const QTextOption::Tab& t : b.tabPositions())
    p.Tabs.push_back(twips(t.position));
  return p;
}

static std::vector<int> TabPoints(const ReportParagraph& p) {
  std::vector<int> points;
  // A point has 20 twips, so 480 gives 24. The division drops the remainder: 495 gives 24 as well.
  for (const std::int32_t t : p.Tabs) points.push_back(t / 20);
  return points;
}

void TReportForm::PlaceMarks() {
  // The ruler describes the paragraph at the cursor, even when the selection covers several.
  const ReportParagraph p = ParagraphOf(Editor->textCursor().blockFormat());
  const RulerMarkPlaces m =
      PlaceRulerMarks(IndentsOfParagraph(p), TabPoints(p), Ruler->width());
  Marks[kFirstInd]->move(m.First, Marks[kFirstInd]->y());
  Marks[kLeftInd]->move(m.Left, Marks[kLeftInd]->y());
  Marks[kRightInd]->move(m.Right, Marks[kRightInd]->y());
  Marks[kTabInd]->setVisible(m.HasTab);
  // The 1-based number of the paragraph's last stop, which is the one the tab mark moves. Three
  // stops give 3; a paragraph without stops gives 1, so that releasing the mark creates the first.
  tab_tag_ = std::max<int>(1, static_cast<int>(p.Tabs.size()));
  if (m.HasTab) Marks[kTabInd]->move(m.Tab, Marks[kTabInd]->y());
}

void TReportForm::SelectionChange() {
  // Signals may ask for an update while the window is still being built, before the ruler exists.
  if (Editor == nullptr || Ruler == nullptr) return;
  // Setting the controls below fires some of their handlers; while the flag is up these return at
  // once instead of formatting the text with its own values.
  updating_ = true;
  PlaceMarks();
  const QTextCursor c = Editor->textCursor();
  QTextCursor probe = c;
  if (c.hasSelection()) {
    // A cursor's format is that of the character before it, so the probe goes one past the start.
    // For a selection from 5 to 9 it stands at 6 and reads the character at 5, the first one
    // selected.
    probe.setPosition(c.selectionStart());
    probe.movePosition(QTextCursor::NextCharacter);
  }
  const QTextCharFormat f = c.hasSelection() ? probe.charFormat()
                                             : Editor->currentCharFormat();
  BoldButton->setChecked(f.fontWeight() >= QFont::Bold);
  ItalicButton->setChecked(f.fontItalic());
  UnderlineButton->setChecked(f.fontUnderline());
  const int offset = f.property(kPropOffset).toInt();
  SubscriptButton->setChecked(c.hasSelection() && offset < 0);
  SuperscriptButton->setChecked(c.hasSelection() && offset > 0);
  // Text without a size of its own leaves the box showing its last value.
  if (f.hasProperty(QTextFormat::FontPointSize))
    FontSize->setText(QString::number(std::lround(f.fontPointSize())));
  const QStringList families = f.fontFamilies().toStringList();
  // The face stored with the text comes first, then the format's first family, and last the
  // editor's own font. A face missing from the list leaves the box as it was.
  const QString face = f.hasProperty(kPropFace)
                           ? f.property(kPropFace).toString()
                           : (families.isEmpty() ? Editor->font().family()
                                                 : families.front());
  const int at = FontName->findText(face);
  if (at >= 0) FontName->setCurrentIndex(at);
  const Qt::Alignment align = c.blockFormat().alignment();
  // Everything that is neither centred nor right-aligned, justified text included, shows as left.
  const int tag = align & Qt::AlignHCenter ? 2 : align & Qt::AlignRight ? 1 : 0;
  AlignButtons[static_cast<std::size_t>(tag)]->setChecked(true);
  // Qt counts lines and columns from 0 and the panel from 1.
  Panels[0]->setText(QString::fromStdString(
      LineColText(c.blockNumber() + 1, c.positionInBlock() + 1)));
  // Text without a colour of its own has an empty brush, whose colour is black, so the box shows
  // the entry for black.
  const QColor fg = f.foreground().color();
  ColorBox->setCurrentIndex(ReportColourIndex(RGBColour{
      static_cast<std::uint8_t>(fg.red()), static_cast<std::uint8_t>(fg.green()),
      static_cast<std::uint8_t>(fg.blue())}));
  // Protected text marks a variable reference; elsewhere the hint is emptied, so an old one does
  // not stay behind.
  Panels[3]->setText(f.property(kPropProtected).toBool() ? Editor->VarRefHint()
                                                         : QString());
  updating_ = false;
}

// ------------------------------------------------------------ formatting

void TReportForm::ApplyCharFormat(const QTextCharFormat& change) {
  // With a selection only the selection changes, else what is typed next.
  QTextCursor c = Editor->textCursor();
  // Merging touches only the properties set in the change: turning bold on leaves italic and size
  // alone. The cursor is a copy, so it is handed back to the editor afterwards.
  c.mergeCharFormat(change);
  Editor->setTextCursor(c);
  if (!c.hasSelection()) Editor->setCurrentCharFormat(c.charFormat());
}

void TReportForm::BoldButtonClick() {
  if (updating_) return;
  QTextCharFormat f;
  // The click has already flipped the button, so isChecked() is the wanted state and not the old
  // one.
  f.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
  ApplyCharFormat(f);
}

void TReportForm::ItalicButtonClick() {
  if (updating_) return;
  QTextCharFormat f;
  f.setFontItalic(ItalicButton->isChecked());
  ApplyCharFormat(f);
}

void TReportForm::UnderlineButtonClick() {
  if (updating_) return;
  QTextCharFormat f;
  f.setFontUnderline(UnderlineButton->isChecked());
  ApplyCharFormat(f);
}

void TReportForm::FontNameChange(int index) {
  if (updating_ || index < 0) return;
  const QString name = FontName->itemText(index);
  // One entry of the list is a dividing line and not a font. It is refused with a sound, and
  // SelectionChange puts the box back to the font in use.
  if (name.toStdString() == kReportFontLine) {
    // Sound numbers count from 1, the array from 0.
    PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
    SelectionChange();
    return;
  }
  QTextCharFormat f;
  f.setFontFamilies({name});
  // The chosen name is stored beside Qt's family list because SelectionChange looks at it first.
  // The charset has to change together with it, or text switched from Symbol to another font would
  // keep the symbol charset.
  f.setProperty(kPropFace, name);
  f.setProperty(kPropCharset, name == QLatin1String("Symbol") ? kSymbolCharset : 0);
  ApplyCharFormat(f);
}

void TReportForm::FontSizeChange() {
  if (updating_) return;
  const std::optional<std::int32_t> size =
      ReportSizeOfText(FontSize->text().toStdString());
  if (!size) return;  // still being typed
  QTextCharFormat f;
  f.setFontPointSize(*size);
  ApplyCharFormat(f);
}

void TReportForm::ColorBoxChange(int index) {
  if (updating_ || index < 0) return;
  QTextCharFormat f;
  f.setForeground(ReportFormToQColor(ColorNoToRGB(index)));
  ApplyCharFormat(f);
}

void TReportForm::AlignButtonClick(int tag) {
  if (updating_) return;
  QTextBlockFormat f;
  // The tags are those given in BuildToolBar. The alignment is merged into each paragraph the
  // selection touches, or into the caret's own.
  f.setAlignment(tag == 2 ? Qt::AlignHCenter
                          : tag == 1 ? Qt::AlignRight : Qt::AlignLeft);
  QTextCursor c = Editor->textCursor();
  c.mergeBlockFormat(f);
}

void TReportForm::HiliteClick() {
  QTextCursor c = Editor->textCursor();
  QTextCursor probe = c;
  if (c.hasSelection()) {
    probe.setPosition(c.selectionStart());
    probe.movePosition(QTextCursor::NextCharacter);
  }
  // The first selected character decides for the whole selection, so a partly highlighted
  // selection is treated like its first character.
  const QBrush now = probe.charFormat().background();
  std::optional<RGBColour> background;
  // An empty brush means no highlight at all. It is passed on as no value, since its colour alone
  // would read as black.
  if (now.style() != Qt::NoBrush) {
    const QColor q = now.color();
    background = RGBColour{static_cast<std::uint8_t>(q.red()),
                           static_cast<std::uint8_t>(q.green()),
                           static_cast<std::uint8_t>(q.blue())};
  }
  QTextCharFormat f;
  f.setBackground(ReportFormToQColor(HighlightToggled(background)));
  c.mergeCharFormat(f);
  c.clearSelection();
  Editor->setTextCursor(c);
}

void TReportForm::doHilite(std::int32_t colour) {
  QTextCursor c = Editor->textCursor();
  if (!c.hasSelection()) return;
  QTextCharFormat f;
  // Red sits in the lowest byte: 0x0000FF is red and 0x00FFFF is yellow, with red and green at 255
  // and blue at 0.
  f.setBackground(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  c.mergeCharFormat(f);
}

// ------------------------------------------------------------ the ruler

void TReportForm::DropRulerMark(RulerMark mark, int left) {
  QLabel* m = Marks[static_cast<std::size_t>(mark)];
  // Half the mark's width, as a press with the mouse would set it: 11 / 2 gives 5. The conversions
  // in ReleaseMark need it to get from the mark's left edge to its middle.
  drag_ofs_ = m->width() / 2;
  m->move(left, m->y());
  ReleaseMark(mark);
}

// Turns the mark's place on the ruler into an indent or tab stop. It reads the paragraph's present
// values, replaces those the mark stands for and writes the set back, so the other values survive
// the merge.
void TReportForm::ReleaseMark(RulerMark mark) {
  dragging_ = -1;
  QTextCursor c = Editor->textCursor();
  ReportParagraph p = ParagraphOf(c.blockFormat());
  RulerIndents r = IndentsOfParagraph(p);
  const int left = Marks[static_cast<std::size_t>(mark)]->x();
  switch (mark) {
    case kFirstInd:
      r.First = FirstIndentFromMark(left, drag_ofs_);
      // The left indent is worked out relative to the first-line indent. When that moves, the left
      // one is computed again from its own mark, which has not moved; otherwise the left edge
      // would shift along.
      r.Left = LeftIndentFromMark(Marks[kLeftInd]->x(), drag_ofs_, r.First);
      break;
    case kLeftInd:
      r.Left = LeftIndentFromMark(left, drag_ofs_, r.First);
      break;
    case kRightInd:
      r.Right = RightIndentFromMark(left, drag_ofs_, Ruler->width());
      break;
    case kTabInd: {
      const auto at = static_cast<std::size_t>(tab_tag_ - 1);
      // A missing slot is created here: with no stops and tab_tag_ at 1, the list grows to one
      // entry. The place comes back in points and is stored in twips, hence the 20.
      if (p.Tabs.size() <= at) p.Tabs.resize(at + 1);
      p.Tabs[at] = TabStopFromMark(left) * 20;
      break;
    }
  }
  SetParagraphIndents(p, r);
  QTextBlockFormat f;
  f.setLeftMargin(p.LeftIndent / kTwipsPerPixel);
  f.setTextIndent(p.FirstIndent / kTwipsPerPixel);
  f.setRightMargin(p.RightIndent / kTwipsPerPixel);
  QList<QTextOption::Tab> tabs;
  for (const std::int32_t t : p.Tabs)
    tabs.append(QTextOption::Tab(t / kTwipsPerPixel, QTextOption::LeftTab));
  f.setTabPositions(tabs);
  // Each selected paragraph receives these indents and stops, although they were read from the
  // cursor's paragraph alone.
  c.mergeBlockFormat(f);
  // Moves the marks from where they were let go to where the stored values put them.
  SelectionChange();
}

bool TReportForm::eventFilter(QObject* watched, QEvent* event) {
  for (std::size_t i = 0; i < Marks.size(); ++i) {
    if (watched != Marks[i]) continue;
    auto* me = dynamic_cast<QMouseEvent*>(event);
    // Paint and other events that are not mouse events leave the loop and go on to the base class.
    if (me == nullptr) break;
    // The position is turned into ruler coordinates, because the mark itself moves under the mouse
    // and its own coordinates would shift with each step.
    const int x = Marks[i]->mapToParent(me->position().toPoint()).x();
    if (event->type() == QEvent::MouseButtonPress) {
      drag_ofs_ = Marks[i]->width() / 2;
      dragging_ = static_cast<int>(i);
      Marks[i]->move(x - drag_ofs_, Marks[i]->y());
      return true;
    }
    // Moves count only for the mark that was pressed; dragging_ is -1 when none is held.
    if (event->type() == QEvent::MouseMove && dragging_ == static_cast<int>(i)) {
      Marks[i]->move(x - drag_ofs_, Marks[i]->y());
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        dragging_ == static_cast<int>(i)) {
      ReleaseMark(static_cast<RulerMark>(i));
      return true;
    }
  }
  if (watched == Editor && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only the plain key switches the mode. Shift+Insert and Ctrl+Insert pass on to the editor,
    // where they paste and copy.
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
      Editor->setOverwriteMode(!Editor->overwriteMode());
      StatusKeys();
      return true;
    }
    StatusKeys();
  }
  if (watched == Editor->viewport() && event->type() == QEvent::Drop) {
    const auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    // A dropped local file is imported, and only the first when there are several. Other drops go
    // on to the editor's own handling.
    if (data != nullptr && data->hasUrls() && !data->urls().isEmpty() &&
        data->urls().front().isLocalFile()) {
      (void)ImportFile(data->urls().front().toLocalFile().toStdString());
      return true;
    }
  }
  return DocumentWindow::eventFilter(watched, event);
}

void TReportForm::resizeEvent(QResizeEvent* event) {
  DocumentWindow::resizeEvent(event);
  // The line leaves a gutter at both ends and never gets a negative width. The marks are then
  // placed again because the right one depends on the ruler's width.
  if (auto* line = Ruler->findChild<QFrame*>(QStringLiteral("RulerLine")))
    line->setGeometry(kRulerGutter, kRulerHeight / 2,
                      std::max(0, Ruler->width() - 2 * kRulerGutter), 2);
  SelectionChange();
}

// ------------------------------------------------------------ files

void TReportForm::FileNew() {
  // The model is emptied first and the view rebuilt from it. There is no Commit before, so typing
  // not yet in the model is dropped with the old text.
  ReportState().Doc = ReportDocument{};
  MarkReportEdited();
  Editor->Reload();
  Editor->document()->setModified(false);
}

bool TReportForm::ImportFile(const std::filesystem::path& file) {
  const std::optional<std::string> text = ImportReportText(file);
  if (!text) {
    // The message is looked up from the pending error number, so ClearError may come only after
    // it.
    ShowMessageDlg(GetMessageText(ErrorNumber()), kImportErrorKind,
                   /*sound=*/true);
    ClearError();
    return false;
  }
  // Goes in as plain text at the caret and replaces a selection; the rest of the report stays.
  Editor->textCursor().insertText(QString::fromStdString(*text));
  Editor->document()->setModified(true);
  // The imported text is put into the model at once instead of waiting for the next Commit.
  Editor->Commit();
  NoteReportTextChanged();
  return true;
}

bool TReportForm::ExportFile(const std::filesystem::path& file) {
  // The export reads the model and not the view, so the last typing has to be committed first.
  Editor->Commit();
  if (ExportReport(ReportState().Doc, file)) return true;
  ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
  ClearError();
  return false;
}

void TReportForm::FileOpen() {
  FileOpenRequest r;
  r.filters = kFileFilters;
  r.title = "Import file into Report Window";
  const std::filesystem::path file = G().services->ChooseFileToOpen(r);
  // An empty path means that no file was chosen.
  if (!file.empty()) (void)ImportFile(file);
}

void TReportForm::FileExport() {
  FileOpenRequest r;
  r.filters = kFileFilters;
  r.title = "Export Report Window to file";
  r.default_extension = "RTF";
  const std::filesystem::path file = G().services->ChooseFileToSave(r);
  if (!file.empty()) (void)ExportFile(file);
}

// ------------------------------------------------------------ printing

void TReportForm::Print(PrintJobState& job) {
  // Pages are laid out on a copy, so the width and resolution of the paper do not disturb the text
  // on the screen.
  std::unique_ptr<QTextDocument> copy(Editor->document()->clone());
  auto* qt = dynamic_cast<QtPrintDevice*>(job.PrintCanvas);
  // Another device is measured at the job's resolution and not drawn on.
  QImage measure(1, 1, QImage::Format_RGB32);
  // Qt images state their resolution per metre: 600 dpi is 600 / 0.0254, rounded to 23622. A
  // resolution of 0 is raised to 1.
  const int dots_per_metre =
      static_cast<int>(std::lround(std::max(job.PrintDPI, 1) / 0.0254));
  measure.setDotsPerMeterX(dots_per_metre);
  measure.setDotsPerMeterY(dots_per_metre);
  QPaintDevice& device =
      qt != nullptr ? static_cast<QPaintDevice&>(qt->Printer()) : measure;
  const PagedTextRect area = PagedTextArea(job);
  // The area's right and bottom edges are exclusive, while QRect includes its last point. From 100
  // to 500 this gives the points 100 to 499, a width of 400.
  const QRect render(QPoint(area.Left, area.Top),
                     QPoint(area.Right - 1, area.Bottom - 1));
  RichTextPages pages(*copy, device, render.width());
  PrintPagedText(
      job, pages.Length(),
      [&](int start, bool draw) {
        // The same step serves for measuring and for drawing; without a painter it only finds
        // where the page ends and the next one starts.
        const RichTextPages::Formatted f = pages.FormatRange(
            start, render, draw && qt != nullptr ? &qt->Painter() : nullptr);
        return PagedTextStep{f.Next, f.Bottom};
      },
      /*fresh_page=*/true);
}

void TReportForm::PrintOn(QPagedPaintDevice& device) {
  std::unique_ptr<QTextDocument> copy(Editor->document()->clone());
  const int dpi = device.logicalDpiX();
  const int margin = TwipsToDevicePixels(kPagedTextLeft, dpi);
  const QRect render(margin, margin, device.width() - margin,
                     device.height() - margin);
  RichTextPages pages(*copy, device, render.width());
  QPainter painter(&device);
  int start = 0;
  for (;;) {
    const RichTextPages::Formatted f = pages.FormatRange(start, render, &painter);
    // Stops at the end of the text, and also when a page took nothing in, as the loop would
    // otherwise never end. Leaving before newPage() avoids an empty last page.
    if (f.Next >= pages.Length() || f.Next <= start) break;
    device.newPage();
    start = f.Next;
  }
}

void TReportForm::FilePrint() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The name must be set before PrintOn opens its painter, which starts the print job.
  printer.setDocName(QString::fromLatin1(kPrintJobTitle));
  PrintOn(printer);
}

// ------------------------------------------------------------ content

void TReportForm::EditPaste() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // With nothing to choose from, the editor's ordinary paste is used instead of an empty dialog.
  if (data == nullptr || data->formats().isEmpty()) {
    Editor->paste();
    return;
  }
  TPasteSpecialDlg dialog(this, *data);
  if (dialog.exec() != QDialog::Accepted || dialog.FormatNo < 0) return;
  // Holds the chosen format alone. Given the whole clipboard, the editor could pick another format
  // than the user did.
  QMimeData one;
  const QString format = QString::fromStdString(dialog.Format);
  const std::vector<PasteFormatLine>& lines = dialog.Lines();
  const bool bitmap = std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
    return l.FormatNo == dialog.FormatNo && l.Caption == "BitMap";
  });
  // A bitmap is passed on as an image object, any other format as its raw bytes under its own MIME
  // type.
  if (bitmap) one.setImageData(data->imageData());
  else one.setData(format, data->data(format));
  // A type such as "text/plain;charset=utf-8" is not the plain name that Qt looks up for text, so
  // the decoded text is added under that as well.
  if (format.startsWith(QLatin1String("text/plain"))) one.setText(data->text());
  Editor->insertFromMimeData(&one);
}

void TReportForm::InsertKYVVarBtnClick() {
  TInsertVarintoRTFDlg dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  (void)Editor->InsertVarRef(dialog.InsertType, dialog.VarNo, true);
}

void TReportForm::AddPlotBtnClick() {
  const std::vector<std::string> captions =
      PlotCaptions ? PlotCaptions() : std::vector<std::string>{};
  TSelectPlotDlg dialog(this, captions);
  if (dialog.exec() != QDialog::Accepted || dialog.PlotNo < 1) return;
  // The dialog counts plots from 1 and the tabs from 0, so the third entry is passed as 2. The
  // link keeps the plot current, while the branch below inserts a picture that stays as it is.
  if (dialog.AutoUpdate->isChecked()) {
    (void)Editor->InsertPlotLink(dialog.PlotNo - 1);
    return;
  }
  // A static picture: the plot as it is now.
  const auto at = static_cast<std::size_t>(dialog.PlotNo - 1);
  // The hook may be unset, and the number is checked against the captions before it serves as an
  // index.
  if (!ReportPlotPictureHook() || at >= captions.size()) return;
  const std::optional<ReportPicture> picture = ReportPlotPictureHook()(captions[at]);
  if (!picture) return;
  ReportParagraph p;
  p.Items.emplace_back(*picture);
  QTextCursor c = Editor->textCursor();
  Editor->InsertParagraphs(c, {p});
  Editor->setTextCursor(c);
}

void TReportForm::EditTabStops() {
  TSetTabsDlg dialog(this, *Editor);
  if (dialog.exec() == QDialog::Accepted) SelectionChange();
}

// Files that would run as programs are never handed on.
static bool ReportFormNamesProgram(const std::string& path) {
  static constexpr std::string_view kProgramTypes[] = {
      ".EXE", ".COM", ".BAT", ".CMD", ".SH", ".DESKTOP", ".APPIMAGE",
      ".MSI", ".PIF", ".SCR", ".JAR", ".PY", ".PL", ".RUN", ".BIN"};
  // Compared in capitals, so ".exe" and ".Exe" both match the list.
  const std::string ext = UpperAscii(std::filesystem::path(path).extension().string());
  for (const std::string_view t : kProgramTypes)
    if (ext == t) return true;
  const QFileInfo info(QString::fromStdString(path));
  // A type not listed is still refused when the file exists and is marked executable. Folders do
  // not count, as they are not files.
  return info.exists() && info.isFile() && info.isExecutable();
}

bool TReportForm::OpenAllowed(const std::string& address) {
  // Any answer other than Yes refuses.
  return ShowMessageDlg(MessageWithArgs(kMsgOpenOtherLink, address),
                        kReportFormYesNoWarningBox,
                        /*sound=*/false) == kResultYes;
}

void TReportForm::UrlClick(const QString& link) {
  const std::string text = link.toStdString();
  // Without a DescribeWindows callback, all sixteen windows count as absent.
  const ReportLinkAction a = ClassifyReportLink(
      text, DescribeWindows ? DescribeWindows() : std::array<bool, 16>{});
  switch (a.Kind) {
    case ReportLinkKind::Nothing:
      break;
    case ReportLinkKind::ShowWindow:
      if (ShowWindowSlot) ShowWindowSlot(a.Slot);
      break;
    case ReportLinkKind::Calculator:
      if (CalculatorCommand) CalculatorCommand();
      break;
    case ReportLinkKind::Solve:
    case ReportLinkKind::SolveTable:
    case ReportLinkKind::MinMax:
    case ReportLinkKind::MinMaxTable:
      if (RunCommand) RunCommand(a.Kind);
      break;
    case ReportLinkKind::Open: {
      std::string address = a.Address;
      // The found address replaces the text only when the link covers all of it; a link inside a
      // longer text changes nothing.
      const std::vector<TextLink> found = FindTextLinks(address);
      if (found.size() == 1 && found.front().length == address.size())
        address = found.front().address;
      const auto open = [this](const QUrl& url) {
        if (OpenUrl) OpenUrl(url);
        else QDesktopServices::openUrl(url);
      };
      // These addresses open at once and take no part in the question or the program checks below.
      if (OpensWithoutAsking(address)) {
        open(QUrl(QString::fromStdString(address)));
        break;
      }
      if (!OpenAllowed(address)) break;
      std::string path = address;
      const bool file = UpperAscii(path).starts_with("FILE:");
      if (file) {
        path.erase(0, 5);
        while (path.starts_with("///") || path.starts_with("//"))
          path.erase(0, 1);
      }
      // A file address, or one that begins with a slash or backslash, is opened as a local file.
      // The rest is opened as a URL, and either way a program's name is refused.
      if (file || path.starts_with("\\") || path.starts_with("/")) {
        if (ReportFormNamesProgram(path)) break;
        open(QUrl::fromLocalFile(QString::fromStdString(path)));
      } else if (!ReportFormNamesProgram(path)) {
        open(QUrl(QString::fromStdString(address)));
      }
      break;
    }
  }
}

// ------------------------------------------------------------ Edit menu

void TReportForm::FillSnapshot(CommandSnapshot& s, bool front) const {
  // The snapshot is shared between windows, so only the front one may fill it.
  if (!front) return;
  const QTextCursor c = Editor->textCursor();
  // Counted in view positions, which include hidden text; 0 means there is no selection.
  s.SelLength = c.selectionEnd() - c.selectionStart();
  s.CanUndo = Editor->document()->isUndoAvailable();
}

void TReportForm::DoEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Cut:
      Editor->cut();
      return;
    case EditCommand::Copy:
    // Report text has no headers, so both commands copy the same.
    case EditCommand::CopyWithHeaders:
      Editor->copy();
      return;
    case EditCommand::Paste:
      // Goes through the format dialog, as the toolbar and the context menu do, and not through
      // the editor's direct paste.
      EditPaste();
      return;
    case EditCommand::Delete:
      // The clipboard stays untouched, and nothing happens without a selection.
      Editor->textCursor().removeSelectedText();
      return;
    case EditCommand::SelectAll:
      Editor->selectAll();
      return;
    case EditCommand::Undo:
      Editor->undo();
      return;
    case EditCommand::Redo:
      Editor->redo();
      return;
  }
}

}  // namespace kyv

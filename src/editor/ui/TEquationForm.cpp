// TEquationForm.cpp - the Equations window.
#include "editor/ui/TEquationForm.h"

#include "app/DistributableRun.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentHooks.h"
#include "core/model/Globals.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/ui/ColourChooser.h"
#include "core/ui/TPassWordDlg.h"
#include "editor/EquationSearch.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/ui/QtText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kyv {

// Tint of a protected document's panes (0x00BBGGRR: red 255, green 245,
// blue 217).
static constexpr std::int32_t kReadOnlyTint = 0xD9F5FF;
// Same byte order as the tint: red 255, green 255, blue 0. It is the highlight colour in force
// until the user chooses another.
static constexpr std::int32_t kYellow = 0x00FFFF;
// Message box kind of the wrong-password question: Yes/No.
static constexpr int kYesNoErrorBox = 3;
static constexpr int kEquationFormYesNoWarningBox = 6;
// The Complex panel.
static constexpr int kComplexPanel = 8;

// Red sits in the low byte. Handing the number to QColor as a QRgb would swap red and blue, so the
// bytes are taken apart here.
static QColor EquationFormToQColor(std::int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Width [px] a status panel keeps however narrow the window gets.
static constexpr int kLeastPanelWidth = 16;
// Room [px] beside a panel's text, that its last letter is not cut.
static constexpr int kTextRoom = 4;

namespace {

// A status panel: its own width while there is room, narrower with its
// text elided when the window is narrow, so that the bar never sets the
// window's least width.
class StatusPanel : public QLabel {
 public:
  StatusPanel(QWidget* parent, int width) : QLabel(parent), width_(width) {
    // Preferred lets the layout shrink the panel below its hint, down to minimumSizeHint(), which
    // a fixed policy would forbid.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  // Its own width, or what its text needs in the font on screen.
  QSize sizeHint() const override {
    const int needed = fontMetrics().horizontalAdvance(text()) +
                       2 * frameWidth() + 2 * margin() + kTextRoom;
    // The larger of the two wins: a width of 50 with text needing 62 asks for 62, and with text
    // needing 30 still asks for 50.
    return {std::max(width_, needed), QLabel::sizeHint().height()};
  }
  // QLabel's own minimum would be the width of the whole text, and the sum over the panels would
  // then limit how narrow the window can get.
  QSize minimumSizeHint() const override {
    return {kLeastPanelWidth, QLabel::minimumSizeHint().height()};
  }

 protected:
  // Only the frame comes from the base class. Calling QLabel::paintEvent as well would draw the
  // full text under the elided one.
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect r = contentsRect();
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
  }

 private:
  int width_;
};

// Panel 8: the complex mode on red or the menu colour.
class ComplexPanel : public StatusPanel {
 public:
  ComplexPanel(QWidget* parent, int width) : StatusPanel(parent, width) {}

 protected:
  // The mode is read at paint time and not stored, so a change of doComplex shows after an
  // update() of the panel, even when its text stays the same.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool on = G().FormatInfo.doComplex;
    p.fillRect(rect(), on ? QColor(Qt::red) : palette().color(QPalette::Button));
    p.setPen(on ? QColor(Qt::yellow) : QColor(Qt::black));
    const QRect r = rect().adjusted(5, 0, 0, 0);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop,
               fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
  }
};

}  // namespace

// The order of the steps matters. BuildEditors makes the widget the layout takes first,
// BuildStatusBar fills panels_, which the editors' status callback writes to, and BuildMenu hands
// its menu to the finished editors. The protection, font and status calls at the end need all of
// these in place.
TEquationForm::TEquationForm(QMdiArea* area)
    : DocumentWindow(area, kWinEquations, QStringLiteral("Equations Window")),
      model_(WindowLinks().EquationsText),
      ring_(kUndoRingSlots),
      colour_(kYellow) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildEditors();
  layout->addWidget(Splitter != nullptr ? static_cast<QWidget*>(Splitter)
                                        : static_cast<QWidget*>(Editor),
                    1);
  BuildStatusBar();
  layout->addWidget(StatusBar);
  BuildMenu();
  // The chooser opens 24 pixels below the point where the menu last popped up. When it returns no
  // colour, the initial one comes back, so callers need no separate case for it.
  ChooseColour = [this](std::int32_t initial) {
    const QPoint at = PopupClickPt + QPoint(0, 24);
    return kyv::ChooseColour(this, initial, &at).value_or(initial);
  };
  OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  // A document reset ends protection and the document's link answer.
  QPointer<TEquationForm> self(this);
  // The hooks hold a QPointer, which turns null when the window is destroyed, so a hook that fires
  // later does nothing.
  RegisterDocumentHook(DocumentHook::EquationsWindow, [self] {
    if (self != nullptr) self->ResetForDocument();
  });
  RegisterDocumentHook(DocumentHook::EquationsUndo, [self] {
    if (self != nullptr) self->RestartUndo();
  });
  PrintItem item;
  item.Tag = kPrintEquations;
  item.Visible = [this] { return IsVisible; };
  item.Withheld = [] { return EquationsWithheld(); };
  item.Print = [this](PrintJobState& job, const PrintRequest&) {
    Print(job.LineNumbers);
  };
  PrintItems().Register(std::move(item));
  MakeReadOnly();
  SetFontInfo();
  Editor->setFocus();
  Editor->SetStatusBar();
}

// The print item's callbacks hold a bare `this`, unlike the document hooks, so the item must leave
// the registry before the window is gone.
TEquationForm::~TEquationForm() { PrintItems().Unregister(kPrintEquations); }

void TEquationForm::SetupEditor(TOwnerDrawMemo* memo, int tag) {
  memo->setProperty("kyvTag", tag);
  memo->setFrameStyle(0);
  memo->OnURLClick = [this](TOwnerDrawMemo* sender, const std::string& url) {
    RichEditUrlClick(sender, url);
  };
  memo->OnStatusBar = [this](const EditorStatusRec& r) { SetStatusBar(r); };
  memo->OnHideSolution = [this] { HideSolution(); };
  // The filter lets eventFilter note which pane took the focus last, and theEditor() relies on
  // that.
  memo->installEventFilter(this);
}

void TEquationForm::BuildEditors() {
  Editor = new TOwnerDrawMemo(model_, ring_, this);
  SetupEditor(Editor, 1);
  // Set on this pane alone, since both panes show one document. Clearing did_hide_ lets the next
  // HideSolution call act again, and loading_ keeps the loading of a document from marking it as
  // modified.
  Editor->OnChange = [this] {
    did_hide_ = false;
    if (!loading_) Editor->document()->setModified(true);
  };
  // The distributable program has one pane and no splitter, which is why later code tests Editor2
  // and Splitter for null.
  if (DistributableProgram()) return;
  Splitter = new QSplitter(Qt::Vertical, this);
  Editor2 = new TOwnerDrawMemo(model_, ring_, Splitter);
  Editor2->ViewDocumentOf(*Editor);
  SetupEditor(Editor2, 2);
  // The order of adding sets the indices used below: 0 is the upper pane, which may collapse, and
  // 1 is the main one, which may not. Editor was created as a child of the form and moves into the
  // splitter here.
  Splitter->addWidget(Editor2);
  Splitter->addWidget(Editor);
  Splitter->setCollapsible(0, true);
  Splitter->setCollapsible(1, false);
  Splitter->setHandleWidth(8);
  // The upper pane is closed until the user drags the splitter down.
  Splitter->setSizes({0, 1});
}

void TEquationForm::BuildStatusBar() {
  StatusBar = new QWidget(this);
  auto* row = new QHBoxLayout(StatusBar);
  row->setContentsMargins(1, 0, 0, 0);
  row->setSpacing(1);
  const qreal scale = logicalDpiX() / 96.0;
  for (int k = 0; k < kEquationStatusPanels; ++k) {
    // The table's widths are for 96 dpi. At 120 dpi the scale is 1.25, so a width of 50 becomes
    // 62.5 and rounds to 63.
    const int width = static_cast<int>(
        std::lround(kStatusPanelWidths[static_cast<std::size_t>(k)] * scale));
    QLabel* panel = k == kComplexPanel ? new ComplexPanel(StatusBar, width)
                                       : new StatusPanel(StatusBar, width);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Clicks fall through the labels to StatusBar, so its event filter receives x in the bar's own
    // coordinates, as StatusBarClick expects.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(panel);
    panels_[static_cast<std::size_t>(k)] = panel;
  }
  row->addStretch();
  StatusBar->installEventFilter(this);
  StatusBar->setVisible(!DistributableProgram());
  panels_[kComplexPanel]->setText(ToQString(ComplexPanelText()));
}

void TEquationForm::BuildMenu() {
  ContextMenu = new QMenu(this);
  // One row of the menu. The caption "-" makes a separator, `none` leaves out the shortcut, and a
  // null `run` would leave the item disabled.
  struct Item {
    const char* caption;
    QKeyCombination keys;
    void (TEquationForm::*run)();
  };
  const QKeyCombination none{};
  const Item items[] = {
      {"Comment {  }", Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft,
       &TEquationForm::CommentInBraces},
      {"Comment \"  \"", Qt::CTRL | Qt::SHIFT | Qt::Key_Apostrophe,
       &TEquationForm::CommentInQuotes},
      {"-", none, nullptr},
      {"Highlight", Qt::CTRL | Qt::SHIFT | Qt::Key_H,
       &TEquationForm::HighlightSelection},
      {"Units List", Qt::CTRL | Qt::SHIFT | Qt::Key_U,
       &TEquationForm::EnterUnitsAtCursor},
      {"-", none, nullptr},
      {"Cut", none, &TEquationForm::CutSelection},
      {"Copy", none, &TEquationForm::CopySelection},
      {"Paste", none, &TEquationForm::PasteOverSelection},
      {"-", none, nullptr},
      {"Variable Info", Qt::CTRL | Qt::SHIFT | Qt::Key_V,
       &TEquationForm::OpenVariableInfo},
      {"-", none, nullptr},
      {"Print Selection", Qt::CTRL | Qt::SHIFT | Qt::Key_P,
       &TEquationForm::PrintSelectedText},
      {"-", none, nullptr},
      {"Protected", none, &TEquationForm::ProtectItClick},
  };
  for (const Item& item : items) {
    if (std::string_view(item.caption) == "-") {
      ContextMenu->addSeparator();
      continue;
    }
    QAction* action = ContextMenu->addAction(QString::fromLatin1(item.caption));
    if (item.keys != none) {
      // A shortcut works through the widgets its action belongs to. Adding the action to the form
      // as well makes the keys work while the menu is closed, for focus on the form or a child of
      // it.
      action->setShortcut(QKeySequence(item.keys));
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(action);
    }
    if (item.run == nullptr) {
      action->setEnabled(false);
      continue;
    }
    // The member pointer is copied because `items` is a local array, gone by the time the lambda
    // runs.
    const auto run = item.run;
    connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
  }
  // The click point is kept for the colour chooser. The items are enabled afresh at each opening,
  // because ChooseUnits and the variable hooks may be set after the menu is built.
  connect(ContextMenu, &QMenu::aboutToShow, this, [this] {
    PopupClickPt = QCursor::pos();
    EnableMenuItems();
  });
  EnableMenuItems();
  Editor->PopupMenu = ContextMenu;
  if (Editor2 != nullptr) Editor2->PopupMenu = ContextMenu;
}

// Items whose dialog or command is not there yet stay off.
void TEquationForm::EnableMenuItems() {
  // Items are found by caption, so a caption changed in BuildMenu has to be changed here too.
  for (QAction* item : ContextMenu->actions()) {
    if (item->text() == QStringLiteral("Units List"))
      item->setEnabled(static_cast<bool>(ChooseUnits));
    if (item->text() == QStringLiteral("Variable Info"))
      item->setEnabled(ShowVariableInfo || VariableInformationCommand);
  }
}

// Separators count as actions: index 2 is the first separator and 3 is Highlight. An index out of
// range gives null.
QAction* TEquationForm::MenuItem(int index) const {
  const QList<QAction*> actions = ContextMenu->actions();
  return index >= 0 && index < actions.size() ? actions[index] : nullptr;
}

QString TEquationForm::PanelText(int panel) const {
  return panels_[static_cast<std::size_t>(panel)]->text();
}

bool TEquationForm::eventFilter(QObject* watched, QEvent* event) {
  // Losing the focus does not reset active_tag_. A command given from a menu or dialog therefore
  // still goes to the pane used last.
  if (event->type() == QEvent::FocusIn) {
    if (watched == Editor) active_tag_ = 1;
    if (watched == Editor2 && Editor2 != nullptr) active_tag_ = 2;
  }
  if (watched == StatusBar && event->type() == QEvent::MouseButtonPress) {
    StatusBarClick(static_cast<QMouseEvent*>(event)->position().toPoint().x());
    return true;
  }
  return DocumentWindow::eventFilter(watched, event);
}

TOwnerDrawMemo* TEquationForm::theEditor() const {
  return active_tag_ == 2 && Editor2 != nullptr ? Editor2 : Editor;
}

// Start is the lower end whichever way the user dragged. Callers use both numbers as offsets into
// model_.Text(), so the document and the model must agree character by character.
void TEquationForm::Selection(const TOwnerDrawMemo* memo,
                              std::int32_t& start, std::int32_t& length) {
  const QTextCursor c = memo->textCursor();
  start = c.selectionStart();
  length = c.selectionEnd() - c.selectionStart();
}

bool TEquationForm::Editable() const { return !model_.Record().isReadOnly; }

// ---------------------------------------------------------------------
// Document, fonts, panes

void TEquationForm::LoadDocumentText() {
  // Filling the pane can raise OnChange, so loading_ stays set until the text is in. The comments
  // are coloured after Reload because they belong to the new text, and the old selection and
  // scroll position are cleared before the pane is filled.
  loading_ = true;
  model_.Reload();
  model_.ColourComments();
  model_.SelStart = model_.SelLength = model_.FirstVisibleLine = 0;
  model_.LastTextLen = model_.Length();
  Editor->LoadFromModel();
  loading_ = false;
  Editor->document()->setModified(false);
  MakeReadOnly();
}

void TEquationForm::ResetForDocument() {
  EquationsTextRec& text = model_.Record();
  text.isReadOnly = false;
  text.Password.clear();
  // 0 means not asked yet, so the new document's first foreign link brings the question up again.
  link_answer_ = 0;
  MakeReadOnly();
}

// Brings the panes and the window background into line with isReadOnly. Nothing here watches that
// flag, so code that changes it must call this afterwards, as loading, resetting and
// ProtectItClick do.
void TEquationForm::MakeReadOnly() {
  const bool protect = model_.Record().isReadOnly;
  for (TOwnerDrawMemo* memo : {Editor, Editor2}) {
    if (memo == nullptr) continue;
    memo->setReadOnly(protect);
    QPalette p = memo->palette();
    p.setColor(QPalette::Base,
               protect ? EquationFormToQColor(kReadOnlyTint)
                       : QApplication::palette().color(QPalette::Base));
    memo->setPalette(p);
    memo->ContinueMarks();
  }
  QPalette p = palette();
  p.setColor(QPalette::Window,
             protect ? EquationFormToQColor(kReadOnlyTint) : QColor(Qt::white));
  setPalette(p);
}

void TEquationForm::ApplyTabStopsTo(TabStopsChange change) {
  if (change != TabStopsChange::Apply) return;
  QTextOption option = Editor->document()->defaultTextOption();
  QList<QTextOption::Tab> tabs;
  // Stops are kept in points and Qt wants pixels: at 96 dpi, 36 points become 48 pixels. The loop
  // reads TabWidthA from index 1 to 15 and leaves index 0 alone.
  const qreal pixels_per_point = logicalDpiX() / 72.0;
  for (std::size_t k = 1; k <= 15; ++k)
    tabs.append(QTextOption::Tab(
        TabStopPoints(TabStops.TabWidthA[k]) * pixels_per_point,
        QTextOption::LeftTab));
  option.setTabs(tabs);
  Editor->document()->setDefaultTextOption(option);
}

void TEquationForm::SetFontInfo() {
  if (WindowLinks().EditorUpdatesSuspended) return;
  Editor->ApplyWordWrap();
  if (Editor2 != nullptr) Editor2->ApplyWordWrap();
  // One document serves both panes: its stops are set once.
  TabStops.HoldTabWidth[1] = -1;
  ApplyTabStopsTo(ApplyTabStops(G().FormatInfo.TabWidth, TabStops));
  Editor->viewport()->update();
}

// did_hide_ makes repeated calls cheap: after the first one, the model is not asked again until an
// edit clears the flag. While updates are suspended the function leaves before setting it, so a
// later call still gets its turn.
void TEquationForm::HideSolution() {
  if (did_hide_ || WindowLinks().EditorUpdatesSuspended) return;
  did_hide_ = true;
  if (!model_.HideSolutionOnEdit()) return;
  if (HideSolutionWindows) HideSolutionWindows();
}

void TEquationForm::SetSelection(std::int32_t Start, std::int32_t Stop) {
  Editor->myScrollTo(Start, Stop + 1, 0);
}

void TEquationForm::ApplyEditorEffects(
    const std::vector<EditorEffect>& effects) {
  // A compile's colours replace the earlier ones; comments it did not
  // reach before an error keep theirs.
  const bool colours =
      std::any_of(effects.begin(), effects.end(), [](const EditorEffect& e) {
        return e.Kind == EditorEffectKind::Colour;
      });
  if (colours) {
    // Later steps paint over earlier ones: all text goes back to normal, comments get their
    // colour, and the compile's effects come last. Without a Colour effect the present colours
    // stay as they are.
    model_.SetNormalFont(0, -1);
    model_.ColourComments();
    Editor->ApplyEditorEffects(effects);
  }
  // Selections are applied in a pass of their own, after the colours. They act on the main pane,
  // so active_tag_ follows and the next command goes there.
  for (const EditorEffect& e : effects) {
    if (e.Kind != EditorEffectKind::Select) continue;
    Editor->myScrollTo(e.Start, e.Stop, e.Value);
    active_tag_ = 1;
  }
}

void TEquationForm::Undo() {
  TOwnerDrawMemo* memo = theEditor();
  memo->Undo();
}

void TEquationForm::Redo() {
  TOwnerDrawMemo* memo = theEditor();
  memo->Redo();
}

// ---------------------------------------------------------------------
// Status bar

void TEquationForm::SetStatusBar(const EditorStatusRec& r) {
  // A panel for which the record holds no value keeps its text. The complex panel is not taken
  // from the record but refreshed from the global state each time.
  for (int k = 0; k < kStatusPanels; ++k)
    if (r.Panels[static_cast<std::size_t>(k)])
      panels_[static_cast<std::size_t>(k)]->setText(
          ToQString(*r.Panels[static_cast<std::size_t>(k)]));
  panels_[kComplexPanel]->setText(ToQString(ComplexPanelText()));
  panels_[kComplexPanel]->update();
}

void TEquationForm::StatusBarClick(int x) {
  // The widths are measured at each click, because the panels shrink with the window and grow with
  // their text.
  std::array<int, kEquationStatusPanels> widths{};
  for (std::size_t k = 0; k < widths.size(); ++k) widths[k] = panels_[k]->width();
  const int panel = StatusPanelAt(x, widths);
  // Noted before the command runs, so that a change of word wrap can hand the focus back to the
  // widget that had it.
  QWidget* focus = QApplication::focusWidget();
  switch (kyv::StatusBarClick(panel)) {
    case StatusClick::Nothing:
      break;
    case StatusClick::ToggleStatus:
      StatusOn = !StatusOn;
      Editor->StatusOn = StatusOn;
      if (Editor2 != nullptr) Editor2->StatusOn = StatusOn;
      if (!StatusOn)
        for (QLabel* p : panels_) p->clear();
      break;
    case StatusClick::WrapChanged:
      SetFontInfo();
      if (focus != nullptr) focus->setFocus();
      break;
    case StatusClick::ToggleOverwrite:
      // The mode is flipped in one pane and copied to the other. Flipping both would preserve any
      // difference between them.
      Editor->setOverwriteMode(!Editor->overwriteMode());
      if (Editor2 != nullptr) Editor2->setOverwriteMode(Editor->overwriteMode());
      break;
    case StatusClick::UnitSystem:
      if (UnitSystemCommand) UnitSystemCommand();
      break;
    case StatusClick::Refresh:
      break;
  }
  Editor->SetStatusBar();
  // With the status display off, all panels were cleared above, and writing the complex text here
  // would bring one of them back.
  if (!StatusOn) return;
  panels_[kComplexPanel]->setText(ToQString(ComplexPanelText()));
  panels_[kComplexPanel]->update();
}

// ---------------------------------------------------------------------
// Edit commands

void TEquationForm::DeleteSelection() {
  if (!Editable()) return;
  TOwnerDrawMemo* memo = theEditor();
  // The snapshot comes before the change, so that undo can return to the text with the selection
  // still in it.
  memo->SaveSnapshot();
  // textCursor() returns a copy, so the pane's own cursor must be set from `c` after the removal.
  QTextCursor c = memo->textCursor();
  c.removeSelectedText();
  memo->setTextCursor(c);
}

void TEquationForm::CutSelection() {
  if (!Editable()) return;
  TOwnerDrawMemo* memo = theEditor();
  // Tested before the snapshot, so that a cut with nothing selected takes no place in the undo
  // history.
  if (!memo->textCursor().hasSelection()) return;
  memo->SaveSnapshot();
  memo->cut();
}

// Unlike the other edit commands, this one does not ask Editable(), so a protected document can
// still be copied from.
void TEquationForm::CopySelection() {
  TOwnerDrawMemo* memo = theEditor();
  std::int32_t start = 0, length = 0;
  Selection(memo, start, length);
  const std::int32_t kept = CopyLength(model_.Text(), start, length);
  // When fewer characters are kept, the visible selection shrinks with them: start 10, length 8
  // and 6 kept leave 10 up to 16 selected. The clipboard and the macro line get the same range.
  if (kept != length) {
    QTextCursor c = memo->textCursor();
    c.setPosition(start);
    c.setPosition(start + kept, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
  }
  memo->SaveSnapshot();
  QApplication::clipboard()->setText(
      ToQString(model_.Text().substr(static_cast<std::size_t>(start),
                                     static_cast<std::size_t>(kept))));
  if (G().MacroMemoAdd)  // set while a macro is recorded
    G().MacroMemoAdd(CopyMacroLine(model_, start, start + kept));
}

void TEquationForm::PasteText() {
  if (!Editable()) return;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // A clipboard without text, a picture for example, ends the command before a snapshot is taken.
  if (data == nullptr || !data->hasText()) return;
  TOwnerDrawMemo* memo = theEditor();
  memo->SaveSnapshot();
  memo->InsertText(data->text());
}

void TEquationForm::InsertAtCaret(const std::string& text) {
  if (!Editable()) return;
  TOwnerDrawMemo* memo = theEditor();
  memo->SaveSnapshot();
  memo->InsertText(ToQString(text));
}

void TEquationForm::PasteOverSelection() {
  if (!Editable()) return;
  TOwnerDrawMemo* memo = theEditor();
  QTextCursor c = memo->textCursor();
  if (c.hasSelection()) {
    c.removeSelectedText();
    memo->setTextCursor(c);
  }
  PasteText();
}

void TEquationForm::ToggleComment(char open, char close) {
  if (!Editable()) return;
  TOwnerDrawMemo* memo = theEditor();
  std::int32_t start = 0, length = 0;
  Selection(memo, start, length);
  if (length == 0) return;
  memo->SaveSnapshot();
  // The qualifier is needed because the member of the same name hides the free function. The edit
  // is made in the model and not in the document, so the pane must be reloaded from the model
  // afterwards.
  kyv::ToggleComment(model_, start, length, open, close);
  model_.SelStart = start;
  model_.SelLength = length;
  ShowModelEdit(memo);
}

// Shows an edit that was made directly in the model. did_hide_ must be cleared before
// HideSolution, which would otherwise return at once if an earlier edit had already set it. The
// document is marked as modified here explicitly, since the change did not come from typing.
void TEquationForm::ShowModelEdit(TOwnerDrawMemo* memo) {
  memo->LoadFromModel();
  const MemoChangeRec change = model_.MemoChange();
  did_hide_ = false;
  Editor->document()->setModified(true);
  if (change.HideSolution) HideSolution();
}

void TEquationForm::ShowTextEdit(std::int32_t caret) {
  // A caret past the end is pulled back: 120 in a text of 100 characters becomes 100, and a
  // negative one becomes 0.
  model_.SelStart = std::clamp(caret, 0, model_.Length());
  model_.SelLength = 0;
  ShowModelEdit(Editor);
}

void TEquationForm::CommentInBraces() { ToggleComment('{', '}'); }
void TEquationForm::CommentInQuotes() { ToggleComment('"', '"'); }

void TEquationForm::doHilite(std::int32_t colour) {
  TOwnerDrawMemo* memo = theEditor();
  std::int32_t start = 0, length = 0;
  Selection(memo, start, length);
  if (length > 0) {
    model_.SetHighlight(start, start + length, colour);
    // A highlight changes no characters, so a repaint is enough and the text is not reloaded.
    Editor->RepaintFormats();
  }
  QTextCursor c = memo->textCursor();
  c.clearSelection();
  memo->setTextCursor(c);
}

void TEquationForm::HighlightSelection() {
  TOwnerDrawMemo* memo = theEditor();
  if (!memo->textCursor().hasSelection()) return;
  if (memo->CheckUnhilite()) {
    // White stands for no highlight. The command thus works as a switch, and the colour chooser
    // does not appear when a highlight is being removed.
    doHilite(0xFFFFFF);
    return;
  }
  // The choice is kept in colour_ and offered as the initial colour next time. Without a chooser
  // the current colour is applied directly.
  colour_ = ChooseColour ? ChooseColour(colour_) : colour_;
  G().HighlightColor = colour_;
  doHilite(colour_);
}

void TEquationForm::OpenVariableInfo() {
  std::int32_t start = 0, length = 0;
  Selection(theEditor(), start, length);
  const std::string name = VariableInfoName(model_.Text().substr(
      static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
  // An empty name skips the lookup and leaves a hit of kind None. That case, like a hit with no
  // ShowVariableInfo set, falls through to the general variable command.
  const VariableInfoHit hit = name.empty() ? VariableInfoHit{}
                                           : LookUpVariableInfo(name, start);
  if (hit.What != VariableInfoHit::Kind::None && ShowVariableInfo) {
    ShowVariableInfo(hit);
    return;
  }
  if (VariableInformationCommand) VariableInformationCommand();
}

void TEquationForm::EnterUnitsAtCursor() {
  if (!Editable() || !ChooseUnits) return;
  const std::optional<std::string> units = ChooseUnits();
  // No value means that no units were chosen, and the text stays untouched.
  if (!units) return;
  TOwnerDrawMemo* memo = theEditor();
  const std::int32_t caret = memo->textCursor().position();
  memo->InsertText(ToQString(
      UnitsInsertion(model_.Text(), caret, *units, G().ArgSeparator)));
}

void TEquationForm::ProtectItClick() {
  EquationsTextRec& text = model_.Record();
  TPassWordDlg dialog(this);
  // The password is asked for twice only when protection is being switched on; switching it off
  // compares one entry with the stored password.
  dialog.Model.ConfirmIt = !text.isReadOnly;
  for (;;) {
    if (dialog.exec() != QDialog::Accepted) return;
    const std::string entry = dialog.Entry();
    const PasswordOutcome outcome =
        CheckPassword(text.isReadOnly, text.Password, entry);
    if (outcome == PasswordOutcome::Protect) {
      text.Password = NewPassword(entry);
      break;
    }
    // Only Protect and Unprotect leave the loop towards ToggleProtection. After a wrong password,
    // Yes shows the dialog again, and another answer returns with the protection unchanged.
    if (outcome == PasswordOutcome::Unprotect) break;
    if (ShowMessageDlg(GetMessageText(kErrWrongPassword), kYesNoErrorBox,
                       /*sound=*/true) != kResultYes)
      return;
  }
  model_.ToggleProtection();
  MakeReadOnly();
}

// ---------------------------------------------------------------------
// Links

bool TEquationForm::OtherLinkAllowed(const std::string& link) {
  // The first answer, yes or no, holds for later links until the document is reset. This relies on
  // kResultYes and kResultNo both differing from 0, the mark for not asked.
  if (link_answer_ == 0)
    link_answer_ = ShowMessageDlg(MessageWithArgs(kMsgOpenOtherLink, link),
                                  kEquationFormYesNoWarningBox,
                                  /*sound=*/false) == kResultYes
                       ? kResultYes
                       : kResultNo;
  return link_answer_ == kResultYes;
}

void TEquationForm::RichEditUrlClick(TOwnerDrawMemo*, const std::string& URL) {
  const LinkAction a = ClassifyEquationLink(
      URL, DescribeWindows ? DescribeWindows() : LinkWindowsRec{});
  switch (a.Kind) {
    case LinkKind::Command:
      // These tests are independent: one link can open the calculator, show a window and run a
      // command, in that order. A hook that is not set is skipped.
      if (a.Calculator && CalculatorCommand) CalculatorCommand();
      if (a.ShowSlot > 0 && ShowWindowSlot) ShowWindowSlot(a.ShowSlot, a.PlotTab);
      if (a.Command != LinkCommand::None && RunCommand) RunCommand(a.Command);
      break;
    case LinkKind::Open:
      // A refusal leaves the switch but not the function, so the selection is still cleared below.
      if (a.Ask && !OtherLinkAllowed(URL)) break;
      if (OpenUrl)
        OpenUrl(a.File.empty()
                    ? QUrl(ToQString(a.Url))
                    : QUrl::fromLocalFile(QString::fromStdString(a.File.string())));
      break;
    case LinkKind::Nothing:
      break;
  }
  QTextCursor c = Editor->textCursor();
  c.clearSelection();
  Editor->setTextCursor(c);
}

// ---------------------------------------------------------------------
// Find and replace

std::int32_t TEquationForm::SelStart() const {
  return Editor->textCursor().selectionStart();
}

std::int32_t TEquationForm::SelLength() const {
  const QTextCursor c = Editor->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void TEquationForm::SetSelStart(std::int32_t pos) {
  QTextCursor c = Editor->textCursor();
  // QTextCursor ignores a position outside the document and stays where it was; clamping moves it
  // to the nearer end instead.
  c.setPosition(std::clamp(pos, 0, model_.Length()));
  Editor->setTextCursor(c);
}

bool TEquationForm::Find(const std::string& text, std::uint32_t options) {
  TOwnerDrawMemo* memo = theCurrentEditor();
  const std::int32_t at = FindInText(
      model_.Text(), text, memo->textCursor().selectionStart(), options);
  if (at < 0) {
    // Sound numbers count from 1 and the array from 0, hence the - 1.
    PlaySoundNo(G().FormatInfo.Sounds[kSoundCompleted - 1]);
    return false;
  }
  memo->setFocus();
  QTextCursor c = memo->textCursor();
  c.setPosition(at);
  // The match is selected by the length of the search text: "abc" found at 40 selects 40 up to 43.
  c.setPosition(at + static_cast<std::int32_t>(text.size()),
                QTextCursor::KeepAnchor);
  memo->setTextCursor(c);
  return true;
}

void TEquationForm::Replace(const ReplaceModel& dialog) {
  if (!Editable()) return;
  std::int32_t start = 0, length = 0;
  Selection(Editor, start, length);
  // ReplaceInEditor changes the model directly, so the snapshot must be taken before it runs.
  Editor->SaveSnapshot();
  const ReplaceOutcome r =
      ReplaceInEditor(model_, start, length, dialog.FindText,
                      dialog.ReplaceText, dialog.RTOptions, dialog.doAll);
  if (r.Replaced > 0) {
    model_.SelStart = r.SelStart;
    model_.SelLength = r.SelLength;
    ShowModelEdit(Editor);
  }
  // Tested apart from the count, since a search can replace some matches and still end without
  // finding another.
  if (!r.LastSearchFound)
    PlaySoundNo(G().FormatInfo.Sounds[kSoundCompleted - 1]);
}

void TEquationForm::Repaint() { Editor->viewport()->update(); }

// ---------------------------------------------------------------------
// Main-window operations

void TEquationForm::FillSnapshot(CommandSnapshot& s, bool front) const {
  // When another window is in front, the snapshot's fields are left as the caller set them.
  if (!front) return;
  const TOwnerDrawMemo* memo = theEditor();
  const QTextCursor c = memo->textCursor();
  s.SelLength = c.selectionEnd() - c.selectionStart();
  s.CanUndo = memo->CanMUndo();
  s.CanRedo = memo->CanMRedo();
  std::int32_t start = 0, length = 0;
  Selection(memo, start, length);
  for (const HighlightRun& h : model_.Highlights()) {
    // The runs are sorted and disjoint, so the search ends at the first one that begins behind the
    // selection's start. Stop is exclusive: with runs 5..9 and 20..30, a start of 22 falls in the
    // second, while a start of 9 falls in neither.
    if (h.Start > start) break;
    if (h.Stop > start) s.SelectionHighlighted = h.Colour != 0 && h.Colour != 0xFFFFFF;
  }
}

void TEquationForm::DoEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Cut:
      CutSelection();
      break;
    case EditCommand::Copy:
      CopySelection();
      break;
    // Equations have no headers to copy, so the command does nothing here.
    case EditCommand::CopyWithHeaders:
      break;
    case EditCommand::Paste:
      PasteText();
      break;
    case EditCommand::Delete:
      DeleteSelection();
      break;
    case EditCommand::SelectAll:
      theEditor()->selectAll();
      theEditor()->setFocus();
      break;
    case EditCommand::Undo:
      Undo();
      break;
    case EditCommand::Redo:
      Redo();
      break;
  }
}

void TEquationForm::GoToBookmark(std::int32_t line) {
  Editor->doBookmark(line);
  Editor->setFocus();
}

}  // namespace kyv

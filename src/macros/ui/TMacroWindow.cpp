// TMacroWindow.cpp - the Macro window over its engine model.
#include "macros/ui/TMacroWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

#include "app/CommandSnapshot.h"
#include "app/MainMenus.h"
#include "app/ui/MainWindow.h"
#include "core/dialogs/HelpTopics.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/document/DocumentStatus.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/text/TextRoutines.h"
#include "macros/ui/DesktopMacroHost.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace {

// Edits, records and plays a macro through a text editor laid over model_, which owns the text.
// Typed edits pass from the editor to the model through textChanged. Recorded lines go the other
// way: they reach the model first, wait in recorded_, and ShowRecorded appends them in one batch,
// so methods that read or change the editor's text call it first. The showing_ flag marks fills
// that come from the model, so that they are not written back. Play hands the model's lines to the
// desktop host, which calls HoldOrStop while the run is going.
inline constexpr int kMacroHelpContext = 337;
inline constexpr int kPopupHelpContext = 396;
inline constexpr int kDockedHeight = 220;  // [px] of a new window
inline constexpr int kButtonSize = 26;     // [px]

// The button belongs to `parent`, which deletes it. Its size is fixed at 52 by 26 pixels, so the
// panel's size hint, and with it the editor's width in resizeEvent, does not depend on the
// captions.
QToolButton* RunButton(QWidget* parent, const char* name, const char* text,
                       const char* hint, bool checkable) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setCheckable(checkable);
  b->setFixedSize(kButtonSize * 2, kButtonSize);
  return b;
}

// Comments in blue; a locked text all gray. Each block is coloured when
// it changes, so a long recording stays linear.
class CommentHighlighter final : public QSyntaxHighlighter {
 public:
  CommentHighlighter(QTextDocument* document, const MacroEditorModel& model)
      : QSyntaxHighlighter(document), model_(model) {}

 protected:
  // Asks the model about the lock at the moment of colouring. A change of lock alone edits no
  // block, so it shows after a refill or ColourComments.
  void highlightBlock(const QString& text) override {
    if (model_.Locked()) {
      setFormat(0, static_cast<int>(text.size()), QColor(Qt::gray));
      return;
    }
    // The span is a start and a length, the two numbers setFormat takes, not a start and an end. A
    // line without a comment gives no span and keeps the default colour.
    if (const auto span = MacroCommentSpan(FromQString(text)))
      setFormat(static_cast<int>(span->first), static_cast<int>(span->second),
                QColor(Qt::blue));
  }

 private:
  const MacroEditorModel& model_;
};

}  // namespace

TMacroWindow::TMacroWindow(QMdiArea* area, MainWindow* main)
    : DocumentWindow(area, kWinMacro, QString()), main_(main) {
  editor_ = new QPlainTextEdit(this);
  editor_->setObjectName("MacroMemo");
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  editor_->setTabChangesFocus(false);
  editor_->setContextMenuPolicy(Qt::DefaultContextMenu);
  // The filter sees each event before the editor does, which lets waiting recorded lines appear
  // before a key, a click or a paint is handled.
  editor_->installEventFilter(this);
  // Made before any text is set, so the first fill is already coloured. The document is its parent
  // and deletes it.
  highlighter_ = new CommentHighlighter(editor_->document(), model_);
  panel_ = new QWidget(this);
  auto* grid = new QGridLayout(panel_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(1);
  play_ = RunButton(panel_, "PlayB", "Play", "Play Macro", true);
  pause_ = RunButton(panel_, "PauseB", "Pause", "Pause", true);
  stop_ = RunButton(panel_, "StopB", "Stop", "Stop", true);
  save_ = RunButton(panel_, "SaveB", "Save", "Save Macro File", false);
  lock_ = RunButton(panel_, "LockB", "Lock", "Lock/Unlock Macro Window", true);
  help_ = RunButton(panel_, "HelpB", "Help", "Show Macro Commands", false);
  grid->addWidget(play_, 0, 0);
  grid->addWidget(pause_, 0, 1);
  grid->addWidget(stop_, 0, 2);
  grid->addWidget(save_, 1, 0);
  grid->addWidget(lock_, 1, 1);
  grid->addWidget(help_, 1, 2);
  panel_->adjustSize();
  // The run buttons reach the run through the pause's input filter.
  for (QToolButton* b : {pause_, stop_}) b->setProperty("macroRunControl", true);

  // These connections use clicked, which setChecked does not emit. SetRunButton and Play can
  // therefore raise or lower buttons from code without starting a run or calling these handlers
  // again.
  connect(play_, &QToolButton::clicked, this, [this] { (void)Play(); });
  // Only a press lifts the other buttons. Releasing Pause needs no action here, because HoldOrStop
  // polls the button's state.
  connect(pause_, &QToolButton::clicked, this, [this](bool down) {
    if (down) SetRunButton(pause_);
  });
  connect(stop_, &QToolButton::clicked, this, [this](bool down) {
    if (down) SetRunButton(stop_);
  });
  connect(save_, &QToolButton::clicked, this, [this] { Save(); });
  connect(lock_, &QToolButton::clicked, this, [this] { ToggleLock(); });
  connect(help_, &QToolButton::clicked, this,
          [] { ShowHelpTopic(kMacroHelpContext); });
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    // An edit that came before the recorded lines were shown keeps them.
    ShowRecorded();
    // SetText replaces the whole model text by the editor's, so the editor must be complete by
    // now; a line still waiting in recorded_ would be dropped from the model.
    model_.SetText(FromQString(editor_->toPlainText()));
  });
  // The model holds the recorded lines at once; the editor shows them
  // once per turn of the event loop, or sooner when it is used.
  model_.LineAdded = [this](const std::string& line) {
    // Only the first waiting line starts a timer: 500 lines recorded in one turn make one timer
    // and one append. The test must come before the line is added, or no timer would ever start.
    // With `this` as context, the timer does not fire once the window is gone.
    if (recorded_.isEmpty())
      QTimer::singleShot(0, this, [this] { ShowRecorded(); });
    recorded_ << ToQString(line);
  };
}

void TMacroWindow::ShowRecorded() const {
  if (recorded_.isEmpty()) return;
  const QString lines = recorded_.join(QChar('\n'));
  // Emptied before the editor is touched, so a nested call made during the edit returns at once
  // instead of appending the same lines twice.
  recorded_.clear();
  // The earlier value is put back rather than false, so a call made during another fill does not
  // end that fill's protection.
  const bool was_showing = showing_;
  showing_ = true;
  // An empty text takes the lines as its first, not after an empty one.
  if (editor_->document()->isEmpty()) {
    editor_->setPlainText(lines);
  } else {
    editor_->appendPlainText(lines);
  }
  showing_ = was_showing;
}

// LineAdded holds a pointer to this window, so recording ends before the members it writes to are
// destroyed.
TMacroWindow::~TMacroWindow() { model_.StopRecording(); }

// Lifts the other run buttons but does not press `down` itself. Null lifts all three, as Play does
// at the end of a run.
void TMacroWindow::SetRunButton(QToolButton* down) {
  for (QToolButton* b : {play_, pause_, stop_})
    if (b != down) b->setChecked(false);
}

// Refills the editor from the model and brings its read-only state and the Lock button into line.
// setPlainText also clears the undo history and moves the cursor to the start.
void TMacroWindow::ShowModelText() {
  recorded_.clear();  // the model's text holds them
  showing_ = true;
  editor_->setPlainText(ToQString(model_.Text()));
  editor_->setReadOnly(model_.Locked());
  lock_->setChecked(model_.Locked());
  lock_->setText(model_.Locked() ? "Unlock" : "Lock");
  showing_ = false;
  ColourComments();
}

void TMacroWindow::ColourComments() { highlighter_->rehighlight(); }

// Reads the size preference anew at each call. It runs on opening and whenever the editor gains
// focus, so a changed preference shows at the next focus.
void TMacroWindow::ApplyFontSize() {
  QFont font = editor_->font();
  font.setPointSize(MacroFontPoints(G().FormatInfo.SFontSizeNo));
  editor_->setFont(font);
  ColourComments();
}

void TMacroWindow::OpenMacroFile(const std::string& file) {
  file_ = file;
  SetCaption(ToQString(MessageWithArgs(kMsgMacroWindowCaption, file)));
  // Zeros mean no stored placement. If Load leaves the width or height at zero, the window is
  // docked at the bottom further down.
  MacroWindowSize size{0, 0, 0, 0};
  QMdiSubWindow* sub = SubWindow();
  const int area_height = sub != nullptr && sub->mdiArea() != nullptr
                              ? sub->mdiArea()->viewport()->height()
                              : 0;
  // A new name starts an empty macro.
  if (!model_.Load(file, size, area_height)) model_.SetText("");
  // An empty macro counts as unmodified, so closing it straight away asks nothing.
  if (model_.Lines().empty()) model_.SetModified(false);
  ShowModelText();
  ApplyFontSize();
  Show();
  if (sub != nullptr && sub->mdiArea() != nullptr) {
    const QRect area = sub->mdiArea()->viewport()->rect();
    if (size.width > 0 && size.height > 0) {
      // The file holds the client size; the frame comes round it.
      const QSize frame = sub->size() - this->size();
      // With an outer size of 500 by 320 round a client of 490 by 290, the frame adds 10 by 30,
      // and a stored 600 by 200 becomes 610 by 230.
      sub->setGeometry(size.left, size.top, size.width + frame.width(),
                       size.height + frame.height());
    } else {
      // In an area 700 high the top is 700 - 220 = 480. An area lower than 220 gives top 0 rather
      // than a negative one that would hide the caption.
      sub->setGeometry(0, std::max(0, area.height() - kDockedHeight),
                       area.width(), kDockedHeight);
    }
  }
  Placed = true;
  model_.StartRecording();
  BringToFront();
}

bool TMacroWindow::CloseMacro() {
  if (model_.Modified()) {
    MessageBoxRequest ask;
    ask.text = "Save macro in file " + file_ + "?";
    ask.type = DialogType::Confirmation;
    ask.buttons = kButtonYes | kButtonNo;
    // The save is tried only after Yes; any other answer goes on to close without writing. If the
    // write fails, the return comes before StopRecording and Hide, so the window stays open with
    // its text.
    if (G().services->ShowMessageBox(ask) == kResultYes &&
        !model_.Save(Cp1252ToUtf8(file_), std::nullopt)) {
      (void)ShowMessageDlg(GetMessageText(kErrMacroFileNotWritten), 0, true);
      return false;
    }
  }
  model_.StopRecording();
  Hide();
  return true;
}

void TMacroWindow::Save() {
  FileOpenRequest request;
  request.file_name = file_;
  request.title = "Save Macro File";
  request.filters = "KYV macro file|*.EMF|";
  request.default_extension = "EMF";
  const std::filesystem::path chosen = G().services->ChooseFileToSave(request);
  // An empty path means the dialog was cancelled; name, caption and file stay as they were.
  if (chosen.empty()) return;
  file_ = MacroFileNameOf(Utf8ToCp1252(chosen.string()));
  SetCaption(ToQString(MessageWithArgs(kMsgMacroWindowCaption, file_)));
  MacroWindowSize size;
  const QWidget* frame = SubWindow() != nullptr
                            ? static_cast<const QWidget*>(SubWindow())
                            : this;
  // The position is the frame's but the size is the client's. OpenMacroFile adds the frame back,
  // so storing the outer size would make the window grow at each save and reopening.
  size.left = frame->x();
  size.top = frame->y();
  size.width = width();
  size.height = height();
  if (!model_.Save(Cp1252ToUtf8(file_), size))
    (void)ShowMessageDlg(GetMessageText(kErrMacroFileNotWritten), 0, true);
}

// The click has already flipped the checkable button; ShowModelText sets it again from the model,
// whose state is the one that counts.
void TMacroWindow::ToggleLock() {
  model_.ToggleLock();
  ShowModelText();
}

bool TMacroWindow::HoldOrStop() {
  // Events must be processed inside the loop, or the click that releases Pause or presses Stop
  // would never arrive. Stop also ends the hold, so a paused run can be ended directly.
  while (pause_->isChecked() && !stop_->isChecked())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return stop_->isChecked();
}

MacroOutcome TMacroWindow::Play() {
  // A run processes events, so Play can be called again while one is going. The click has already
  // put the button down, hence the reset before refusing.
  if (MacroRunInProgress() || main_ == nullptr) {
    BeepThrottled();
    play_->setChecked(false);
    MacroOutcome refused;
    refused.refused = true;
    return refused;
  }
  stop_->setChecked(false);
  // A Pause pressed before Play stays down, so the run holds when it first asks HoldOrStop.
  SetRunButton(pause_->isChecked() ? pause_ : play_);
  play_->setChecked(true);
  play_->setEnabled(false);
  model_.BeginPlay();
  ColourComments();
  // Every variable counts as not yet defined for the macro, and compiled
  // equations, which use InUse as positions, must be compiled anew.
  Globals& g = G();
  g.MacroVarList.clear();
  if (BlockRec* main = g.MainBlock; main != nullptr) {
    // Variables are numbered from 1 up to and including NVars.
    for (std::int32_t n = 1; n <= main->NVars; ++n)
      if (VariableRec* v = VariableAt(*main, n)) v->InUse = 0;
  }
  InvalidateCompile(StatusReason::RunStarted);
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  request.lines = model_.Lines();
  // A bare file name has no parent path and leaves the request's folder unset; a relative path
  // with a folder is made absolute first.
  if (const std::filesystem::path file = Cp1252ToUtf8(file_);
      file.has_parent_path())
    request.folder = std::filesystem::absolute(file).parent_path();
  const MacroOutcome outcome =
      RunMacroInDesktop(*main_, request, [this] { return HoldOrStop(); });
  // RunMacroInDesktop returns once the run is over, so the model and buttons are reset here for
  // every outcome, errors and stops included.
  model_.EndPlay();
  play_->setEnabled(true);
  SetRunButton(nullptr);
  play_->setChecked(false);
  stop_->setChecked(false);
  // A run stopped by the user keeps the cursor where it was. A negative line means the error
  // belongs to no line that could be selected.
  if (outcome.error != 0 && outcome.error != kErrUserStop &&
      outcome.error_line >= 0)
    SelectLine(outcome.error_line);
  return outcome;
}

void TMacroWindow::SelectLine(std::int32_t line) {
  ShowRecorded();
  const QTextBlock block = editor_->document()->findBlockByNumber(line);
  // A number beyond the last line gives an invalid block, and the selection stays unchanged.
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  editor_->setTextCursor(cursor);
}

void TMacroWindow::CommentOrUncomment() {
  ShowRecorded();
  const QTextCursor c = editor_->textCursor();
  const QTextDocument* doc = editor_->document();
  const int first = doc->findBlock(c.selectionStart()).blockNumber();
  // The selection's end is exclusive. With lines AB and CD, selecting 0 to 3 ends at the start of
  // CD; 3 - 1 = 2 still lies in the first line, so CD is left alone.
  const int end = c.hasSelection() ? c.selectionEnd() - 1 : c.selectionEnd();
  const int last = doc->findBlock(std::max(end, c.selectionStart())).blockNumber();
  model_.ToggleComments(static_cast<std::size_t>(first),
                        static_cast<std::size_t>(last));
  // The flag is taken after the comments are toggled and put back after the refill, so that
  // showing the text does not count as a change of its own.
  const bool modified = model_.Modified();
  ShowModelText();
  model_.SetModified(modified);
}

void TMacroWindow::FillSnapshot(CommandSnapshot& s, bool front) const {
  ShowRecorded();
  DocumentWindow::FillSnapshot(s, front);
  s.MacroExists = true;
  s.MacroVisible = IsVisible;
  // Selection and undo state are reported for the front window only; otherwise the snapshot just
  // tells that the window exists and whether it is visible.
  if (!front) return;
  s.MacroIsActiveForm = true;
  s.SelLength = editor_->textCursor().selectionEnd() -
                editor_->textCursor().selectionStart();
  s.CanUndo = editor_->document()->isUndoAvailable();
}

// Edits made here reach the model through textChanged, as typed ones do. A macro has no headers,
// so both copy commands do the same.
void TMacroWindow::DoEditCommand(EditCommand command) {
  ShowRecorded();
  switch (command) {
    case EditCommand::Cut: editor_->cut(); break;
    case EditCommand::Copy:
    case EditCommand::CopyWithHeaders: editor_->copy(); break;
    case EditCommand::Paste: editor_->paste(); break;
    case EditCommand::Delete: editor_->textCursor().removeSelectedText(); break;
    case EditCommand::SelectAll: editor_->selectAll(); break;
    case EditCommand::Undo: editor_->undo(); break;
    case EditCommand::Redo: editor_->redo(); break;
  }
}

std::int32_t TMacroWindow::SelStart() const {
  ShowRecorded();
  return editor_->textCursor().selectionStart();
}

std::int32_t TMacroWindow::SelLength() const {
  ShowRecorded();
  const QTextCursor c = editor_->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void TMacroWindow::SetSelStart(std::int32_t pos) {
  ShowRecorded();
  QTextCursor c = editor_->textCursor();
  // characterCount includes the final block's separator: "abc" counts 4 and allows positions 0 to
  // 3, and an empty text counts 1 and allows only 0.
  c.setPosition(std::clamp(pos, 0, editor_->document()->characterCount() - 1));
  editor_->setTextCursor(c);
}

bool TMacroWindow::Find(const std::string& text, std::uint32_t options) {
  ShowRecorded();
  const std::optional<std::size_t> at =
      model_.Find(text, static_cast<std::size_t>(SelStart()),
                  (options & stMatchCase) != 0, (options & stWholeWord) != 0);
  if (!at) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundCompleted - 1]);
    return false;
  }
  editor_->setFocus();
  QTextCursor c = editor_->textCursor();
  c.setPosition(static_cast<int>(*at));
  // The model's offset and the byte length of `text` serve directly as editor positions, which
  // needs one byte per character in the model's text.
  c.setPosition(static_cast<int>(*at + text.size()), QTextCursor::KeepAnchor);
  editor_->setTextCursor(c);
  return true;
}

void TMacroWindow::Replace(const ReplaceModel& dialog) {
  ShowRecorded();
  if (model_.Locked() || dialog.FindText.empty()) return;
  const bool match_case = (dialog.RTOptions & stMatchCase) != 0;
  const auto selected_matches = [&] {
    const std::string selected =
        FromQString(editor_->textCursor().selectedText());
    return match_case ? selected == dialog.FindText
                      : UpperAscii(selected) == UpperAscii(dialog.FindText);
  };
  // Each round replaces the selection if it matches, then selects the next match. A first Replace
  // with nothing matching selected therefore only finds. With doAll the rounds go on until Find
  // fails, which also plays the sound.
  do {
    if (selected_matches()) {
      // The insertion fires textChanged, so the model has the new text before Find searches it.
      // The cursor ends up behind the inserted text, where the next search starts.
      editor_->textCursor().insertText(ToQString(dialog.ReplaceText));
    }
    if (!Find(dialog.FindText, dialog.RTOptions)) return;
  } while (dialog.doAll);
}

bool TMacroWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_) ShowRecorded();
  if (watched == editor_ && event->type() == QEvent::ContextMenu) {
    auto* e = static_cast<QContextMenuEvent*>(event);
    const bool selected = editor_->textCursor().hasSelection();
    QMenu popup(editor_);
    popup.setObjectName("MacroPopup");
    popup.setProperty("helpContext", kPopupHelpContext);
    QAction* comment = popup.addAction("Comment or Uncomment",
                                       [this] { CommentOrUncomment(); });
    popup.addSeparator();
    QAction* cut = popup.addAction("Cut", [this] { editor_->cut(); });
    QAction* copy = popup.addAction("Copy", [this] { editor_->copy(); });
    QAction* paste = popup.addAction("Paste", [this] { editor_->paste(); });
    QAction* undo = popup.addAction("Undo", [this] { editor_->undo(); });
    popup.addSeparator();
    popup.addAction("Select All", [this] { editor_->selectAll(); });
    comment->setEnabled(selected && !model_.Locked());
    cut->setEnabled(selected && !model_.Locked());
    copy->setEnabled(selected);
    paste->setEnabled(!QApplication::clipboard()->text().isEmpty() &&
                      !model_.Locked());
    undo->setEnabled(editor_->document()->isUndoAvailable());
    // exec returns once the menu is closed, so the popup can live on the stack. The event is then
    // consumed, which keeps the editor's own menu from opening as well.
    popup.exec(e->globalPos());
    return true;
  }
  if (watched == editor_ && event->type() == QEvent::FocusIn) ApplyFontSize();
  return DocumentWindow::eventFilter(watched, event);
}

void TMacroWindow::resizeEvent(QResizeEvent* event) {
  DocumentWindow::resizeEvent(event);
  const QSize p = panel_->sizeHint();
  // The panel sits at the right with one pixel free on either side: at width 600 and a panel of
  // 158 it starts at 441, and the editor takes the first 440.
  panel_->setGeometry(width() - p.width() - 1, 1, p.width(), p.height());
  editor_->setGeometry(0, 0, std::max(0, width() - p.width() - 2), height());
}

void RegisterMacroWindow(MainWindow& main) {
  main.RegisterWindowMaker(kWinMacro, [&main](QMdiArea* area) {
    return new TMacroWindow(area, &main);  // owned by the area
  });
  // The window is looked up at each use instead of being kept. The cast relies on the maker above
  // being the one registered for this kind.
  auto macro_window = [&main] {
    return static_cast<TMacroWindow*>(main.WindowOfKind(kWinMacro));
  };
  main.RegisterMenuDialog(MenuDialog::MacroWindow, [macro_window] {
    TMacroWindow* window = macro_window();
    if (window == nullptr) return;
    // The same command closes an open macro, so it works as a switch.
    if (window->Model().Recording() || window->Model().Open()) {
      (void)window->CloseMacro();
      return;
    }
    FileOpenRequest request;
    request.title = "Open or Create Macro File";
    request.filters = "KYV macro file|*.EMF|";
    request.default_extension = "EMF";
    const std::filesystem::path chosen =
        G().services->ChooseFileToSave(request);
    if (chosen.empty()) return;
    window->OpenMacroFile(MacroFileNameOf(Utf8ToCp1252(chosen.string())));
  });
  if (QAction* play = main.findChild<QAction*>("PlayMacroButton")) {
    QObject::connect(play, &QAction::triggered, &main, [macro_window] {
      if (TMacroWindow* window = macro_window()) (void)window->Play();
    });
  }
  G().CompileHooks.OpenMacroFile = [macro_window](
                                       const std::filesystem::path& file) {
    TMacroWindow* window = macro_window();
    // A macro being played is not replaced while its run is going.
    if (window == nullptr || window->Model().Playing()) return;
    const std::string name = Utf8ToCp1252(file.string());
    // The file already open is only shown, not loaded again, so unsaved edits and recorded lines
    // survive.
    if (window->Model().Open() && window->MacroFile() == name) {
      window->Show();
      return;
    }
    // A failed save keeps the old macro open and the new file is not loaded.
    if (window->Model().Open() && !window->CloseMacro()) return;
    window->OpenMacroFile(name);
  };
}

}  // namespace kyv

// MainWindowRouting.cpp - the main window's command routing: the Edit,
// Search and Windows menus with their opening handlers, the shortcuts that
// run a menu's opening handler before its item, the tool bar, the idle
// pass that keeps buttons and caption current, and the message hook.
#include "app/ui/MainWindow.h"

#include "app/CalculationCommands.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/ProgramIcons.h"
#include "core/dialogs/HelpTopics.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/ui/ColourChooser.h"
#include "core/ui/THelpBrowser.h"
#include "core/ui/TPreviewDlg.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TDiagramForm.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "entry/EngineEntry.h"
#include "platform/FixedText.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/QtText.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/ui/TPlotForm.h"
#include "tables/TableClipboard.h"
#include "tables/TableForm.h"
#include "tables/TableWindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace kyv {

// Least time [ms] between two idle passes.
inline constexpr int kIdlePauseMs = 100;
// The Find and Replace dialogs take a selection of at most this many
// characters as their text.
inline constexpr int kMaxFindSelection = 99;
// OnFindNext cuts the find text to this limit before it searches. A selection taken over by
// FindSelection is shorter anyway, at most 99 characters, so the limit matters for text that came
// in another way.
inline constexpr std::size_t kFindTextCapacity = 255;

// Caption and shortcut are kept on the action as separate dynamic properties, because the visible
// text joins the two. Relabel rebuilds that text whenever either one changes.
static const char kCaptionProperty[] = "kyvCaption";
static const char kKeysProperty[] = "kyvKeys";
// Number of the picture a tool button shows now. SetButtonImage compares against it to skip
// needless work, and OnHiliteButtonPressed reads it back to learn which highlight picture is on
// the button.
static const char kImageProperty[] = "kyvImage";
// A second shortcut of an item, not shown in its caption.
static const char kMoreKeysProperty[] = "kyvMoreKeys";
// Name of the button's base icon, kept so that ButtonImage can draw the same icon again over
// another colour.
static const char kIconProperty[] = "kyvIcon";

// ---------------------------------------------------------------------
// Routed menu items

// An item's text: its caption and, after a tab, its shortcut.
static void Relabel(QAction* item) {
  const QString caption = item->property(kCaptionProperty).toString();
  const QKeySequence keys = item->property(kKeysProperty).value<QKeySequence>();
  // The part after the tab is display text and does not make the key work; that is the job of
  // AddRouteKeys. With "&Undo" and Ctrl+Z the item reads "&Undo", a tab, then the platform's
  // spelling of Ctrl+Z. Without keys no tab is added, so the shortcut column stays blank.
  item->setText(keys.isEmpty()
                    ? caption
                    : caption + QLatin1Char('\t') +
                          keys.toString(QKeySequence::NativeText));
}

// Captions that change at run time must go through here. Text put on the action with setText alone
// would drop the shortcut and be overwritten by the next Relabel.
static void SetCaption(QAction* item, const QString& caption) {
  item->setProperty(kCaptionProperty, caption);
  Relabel(item);
}

// Changes both the label and what ItemWithKeys matches, but registers nothing. The keys fire only
// if AddRouteKeys has also been called with them, which is why the moving shortcuts of the Windows
// menu are registered once, up front.
void MainWindow::SetItemKeys(QAction* item, const QKeySequence& keys) {
  item->setProperty(kKeysProperty, QVariant::fromValue(keys));
  Relabel(item);
}

// Ties a key sequence to a menu, not to an item; the item is looked up when the key is pressed.
// The first menu to claim a sequence keeps it and later claims are dropped. Two QShortcut objects
// on one sequence would be ambiguous to Qt, and neither would emit activated.
void MainWindow::AddRouteKeys(const QKeySequence& keys, QMenu* menu) {
  for (const auto& [k, m] : route_keys_)
    if (k == keys) return;
  route_keys_.emplace_back(keys, menu);
  // The menu items carry no shortcut of their own, so that the opening
  // handler always runs first.
  auto* shortcut = new QShortcut(keys, this);
  // The application-wide context lets the keys work when the focus is in another top-level window
  // of the program. The price is that RunShortcut has to rule out modal dialogs itself.
  shortcut->setContext(Qt::ApplicationShortcut);
  connect(shortcut, &QShortcut::activated, this,
          [this, keys] { RunShortcut(keys); });
}

// Builds one menu item and connects it to its command. The object name is the handle by which the
// state handlers find the item later, so it has to match the names used there. Empty keys register
// no route, and an empty `run` connects nothing; the caller may adjust the returned action
// further.
QAction* MainWindow::RouteItem(QMenu* menu, const char* name,
                               const char* caption, const QKeySequence& keys,
                               std::function<void()> run) {
  QAction* item = menu->addAction(QString());
  item->setObjectName(QString::fromLatin1(name));
  SetCaption(item, QString::fromLatin1(caption));
  SetItemKeys(item, keys);
  if (!keys.isEmpty()) AddRouteKeys(keys, menu);
  // A command may have compiled, or reported an error in an equation.
  if (run)
    connect(item, &QAction::triggered, this, [this, run] {
      // The command runs first, so that ApplyEditorEffects sees what it left behind. Entries made
      // by FillSubmenu and the tool buttons are connected directly and do not pass through this
      // step.
      run();
      ApplyEditorEffects();
    });
  return item;
}

// The enabled item of `menu` or its submenus that carries `keys`.
static QAction* ItemWithKeys(QMenu* menu, const QKeySequence& keys) {
  for (QAction* item : menu->actions()) {
    // Skipping disabled items lets a sequence that two items carry reach the one that is usable
    // now. It also closes off the whole submenu below a disabled item.
    if (!item->isEnabled() || !item->isVisible()) continue;
    // An item that owns a submenu is never matched itself, even if it carries the keys; the search
    // goes on among its entries. This is how a shortcut moves from an item to one of its entries
    // once the submenu exists.
    if (QMenu* sub = item->menu()) {
      if (QAction* found = ItemWithKeys(sub, keys)) return found;
      continue;
    }
    if (item->property(kKeysProperty).value<QKeySequence>() == keys ||
        item->property(kMoreKeysProperty).value<QKeySequence>() == keys)
      return item;
  }
  return nullptr;
}

// Runs a menu command from the keyboard in the same order as a mouse click would: opening handler
// first, then the item. The order matters because the handler refreshes enabled states and may
// rebuild submenus, so searching for the item earlier could find a stale one.
void MainWindow::RunShortcut(const QKeySequence& keys) {
  // Application shortcuts fire over modal dialogs too; the menus do not.
  if (QApplication::activeModalWidget() != nullptr) return;
  QMenu* menu = nullptr;
  for (const auto& [k, m] : route_keys_)
    if (k == keys) menu = m;
  // A menu that is switched off takes no shortcuts either. HoldCommandsForMacroRun and the Search
  // menu state in ApplyWindowsMenu rely on this to block the keys along with the menu.
  if (menu == nullptr || !menu->menuAction()->isEnabled()) return;
  // These three menus have their handlers called directly; others, such as Help, enter theirs in
  // openers_. A menu found in neither place goes straight to the item search.
  if (menu == edit_menu_) {
    PrepareEditMenu();
  } else if (menu == search_menu_) {
    PrepareSearchMenu();
  } else if (menu == windows_menu_) {
    PrepareWindowsMenu();
  } else if (const auto opener = openers_.find(menu);
             opener != openers_.end()) {
    opener->second();
  }
  // Triggering the action sends the command down the same connection as a click on it. When no
  // enabled item carries the keys at the moment, the shortcut does nothing.
  if (QAction* item = ItemWithKeys(menu, keys)) item->trigger();
}

// Searches the owner's descendants by object name, which reaches menu items and tool buttons
// alike. Callers use the result without a null test, so the name must belong to an item that
// already exists; renaming an item means changing its lookups as well.
static QAction* MainWindowRoutingItem(const QObject* owner, const char* name) {
  return owner->findChild<QAction*>(QString::fromLatin1(name));
}

// Setting the caption through SetCaption keeps the shortcut text of the item, so a state needs to
// bring nothing but the words.
static void Apply(QAction* item, const MenuItemState& state) {
  item->setEnabled(state.Enabled);
  SetCaption(item, ToQString(state.Caption));
}

// ---------------------------------------------------------------------
// Edit and Search menus

void MainWindow::CreateEditMenu() {
  edit_menu_ = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit_menu_->setObjectName(QStringLiteral("Edit1"));
  // A click on the menu prepares it here, while a shortcut prepares it in RunShortcut, so both
  // ways lead to fresh states.
  connect(edit_menu_, &QMenu::aboutToShow, this, [this] { PrepareEditMenu(); });
  // Builds the handler for one command. Only the command is fixed here; where it acts is decided
  // by EditCommandClick at the moment of the click.
  const auto command = [this](EditCommand c) {
    return [this, c] { EditCommandClick(c); };
  };
  QMenu* m = edit_menu_;
  RouteItem(m, "Undo1", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z),
            command(EditCommand::Undo));
  QAction* redo = RouteItem(m, "Redo1", "Redo",
                            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z),
                            command(EditCommand::Redo));
  // A second sequence needs two entries. The property lets ItemWithKeys find Redo by Ctrl+Y, and
  // the route makes the key fire at all; either one alone would have no effect.
  const QKeySequence redo_too(Qt::CTRL | Qt::Key_Y);
  redo->setProperty(kMoreKeysProperty, QVariant::fromValue(redo_too));
  AddRouteKeys(redo_too, m);
  m->addSeparator();
  RouteItem(m, "Cut1", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X),
            command(EditCommand::Cut));
  RouteItem(m, "Copy1", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C),
            command(EditCommand::Copy));
  RouteItem(m, "CopyWHeaders", "Copy Table with Headers",
            QKeySequence(Qt::CTRL | Qt::Key_H),
            command(EditCommand::CopyWithHeaders));
  RouteItem(m, "Paste1", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V),
            command(EditCommand::Paste));
  RouteItem(m, "Clear1", "&Delete", {}, command(EditCommand::Delete));
  m->addSeparator();
  RouteItem(m, "SelectAll1", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A),
            command(EditCommand::SelectAll));
  m->addSeparator();
  // Shown while a Diagram window is in front.
  RouteItem(m, "SaveDiagram1", "Save Diagram", {}, [this] {
    // With no window in front the cast yields null as well, so one test covers both a missing
    // window and one of another kind.
    if (auto* d = dynamic_cast<TDiagramForm*>(FrontWindow())) d->SaveasJPG();
  });
  DialogItem(m, "InsertModifyArray1", "Array Editor",
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A),
             MenuDialog::ArrayEditor);
}

void MainWindow::CreateSearchMenu() {
  search_menu_ = menuBar()->addMenu(QStringLiteral("&Search"));
  search_menu_->setObjectName(QStringLiteral("Search1"));
  connect(search_menu_, &QMenu::aboutToShow, this,
          [this] { PrepareSearchMenu(); });
  RouteItem(search_menu_, "Find1", "&Find", QKeySequence(Qt::CTRL | Qt::Key_F),
            [this] { OnFind(); });
  RouteItem(search_menu_, "Replace1", "&Replace",
            QKeySequence(Qt::CTRL | Qt::Key_R), [this] { OnReplace(); });
  RouteItem(search_menu_, "Next1", "&Next", QKeySequence(Qt::Key_F12),
            [this] { OnFindNext(); });
  // Counts the permanent items, three at this point. PrepareSearchMenu removes whatever stands at
  // or after this index, so a new permanent item has to be added above this line.
  fixed_search_items_ = static_cast<int>(search_menu_->actions().size());
}

void MainWindow::ApplyEditMenu(const EditMenuState& m) {
  Apply(MainWindowRoutingItem(this, "Undo1"), m.Undo);
  Apply(MainWindowRoutingItem(this, "Redo1"), m.Redo);
  Apply(MainWindowRoutingItem(this, "Cut1"), m.Cut);
  Apply(MainWindowRoutingItem(this, "Copy1"), m.Copy);
  Apply(MainWindowRoutingItem(this, "CopyWHeaders"), m.CopyWithHeaders);
  Apply(MainWindowRoutingItem(this, "Paste1"), m.Paste);
  Apply(MainWindowRoutingItem(this, "Clear1"), m.Delete);
  Apply(MainWindowRoutingItem(this, "SelectAll1"), m.SelectAll);
  // This item is hidden rather than greyed, going by the class of the window in front and not by
  // the computed states.
  MainWindowRoutingItem(this, "SaveDiagram1")
      ->setVisible(dynamic_cast<TDiagramForm*>(FrontWindow()) != nullptr);
  // The item stays off until a dialog has been entered in dialogs_ for it.
  MainWindowRoutingItem(this, "InsertModifyArray1")
      ->setEnabled(dialogs_.count(MenuDialog::ArrayEditor) > 0);
  // The tool buttons follow the menu states only when the state record asks for it; otherwise they
  // keep what the last idle pass gave them.
  if (!m.ButtonsFollow) return;
  MainWindowRoutingItem(this, "Cutbutton1")->setEnabled(m.Cut.Enabled);
  MainWindowRoutingItem(this, "CopyButton1")->setEnabled(m.Copy.Enabled);
  MainWindowRoutingItem(this, "PasteButton1")->setEnabled(m.Paste.Enabled);
}

void MainWindow::PrepareEditMenu() {
  // While the program is busy the items keep the states they had, because no new snapshot is
  // taken.
  if (RefuseWhileBusy()) return;
  ApplyEditMenu(EditMenuStates(TakeSnapshot()));
}

// Decides afresh on every call where the command goes, since the menu, its shortcuts and the tool
// buttons all end up here and the focus may have moved since the last snapshot. ChooseEditTarget
// makes the choice; this method only carries it out.
void MainWindow::EditCommandClick(EditCommand command) {
  const CommandSnapshot s = TakeSnapshot();
  switch (ChooseEditTarget(s, command)) {
    case EditTarget::None:
    case EditTarget::DialogNothing:
      return;
    case EditTarget::Calculator:
      // WindowOfKind can create the calculator if it does not exist yet, and yields null when no
      // maker is registered for it.
      if (DocumentWindow* calculator = WindowOfKind(kWinCalculator)) {
        calculator->DoEditCommand(command);
        // After a cut the focus is handed back to the calculator, while the other commands leave
        // it where it is.
        if (command == EditCommand::Cut) calculator->setFocus();
      }
      return;
    case EditTarget::DialogField: {
      // The field is whatever line edit has the focus now. Commands other than cut, copy and paste
      // fall through the three tests without any effect.
      auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (field == nullptr) return;
      if (command == EditCommand::Cut) field->cut();
      if (command == EditCommand::Copy) field->copy();
      if (command == EditCommand::Paste) field->paste();
      return;
    }
    case EditTarget::FrontWindow:
      // The window is used without a null test, so ChooseEditTarget may give this answer only for
      // a snapshot that had a window in front.
      FrontWindow()->DoEditCommand(command);
      return;
  }
}

void MainWindow::PrepareSearchMenu() {
  if (RefuseWhileBusy()) return;
  const SearchMenuState m =
      SearchMenuStates(TakeSnapshot(), G().BookmarkList);
  MainWindowRoutingItem(this, "Find1")->setEnabled(m.Find);
  MainWindowRoutingItem(this, "Replace1")->setEnabled(m.Replace);
  MainWindowRoutingItem(this, "Next1")->setEnabled(m.Next);
  // The list is a copy, so removing actions from the menu inside the loop does not shift the
  // indexes still to come.
  const QList<QAction*> items = search_menu_->actions();
  for (qsizetype i = fixed_search_items_; i < items.size(); ++i) {
    search_menu_->removeAction(items[i]);
    // Deletion waits for the event loop, because an old entry could still be in the middle of
    // delivering its own signal.
    items[i]->deleteLater();
  }
  if (m.Bookmarks.empty()) return;
  // The separator is added after the permanent items, so the next preparation removes it together
  // with the bookmarks. Without bookmarks the menu does not end in a stray line.
  search_menu_->addSeparator();
  for (const BookmarkItem& b : m.Bookmarks) {
    QAction* item = search_menu_->addAction(ToQString(b.Caption));
    item->setData(b.Tag);
    // The tag is copied because the state record is gone by the time the entry is clicked. The
    // front window is looked up at the click for the same reason: it may no longer be the one the
    // menu was built for.
    const std::int32_t line = b.Tag;
    connect(item, &QAction::triggered, this, [this, line] {
      if (DocumentWindow* front = FrontWindow()) front->GoToBookmark(line);
    });
  }
}

// The slot that holds a window of `kind`, 0 when kept outside the slots.
static int SlotOfKind(int kind) {
  // The calculator has a slot number that differs from its kind, and the other slotted kinds use
  // their own number. A kind that happens to equal the calculator's slot number gets 0, so that it
  // is not mistaken for the calculator. Callers take 0 as a sign to look in made_ alone.
  if (kind == kWinCalculator) return kSlotCalculator;
  if (kind >= 1 && kind < kSlotWarnings && kind != kSlotCalculator)
    return kind;
  return 0;
}

// The Equations window's selection when it is 1 to 99 characters long.
static std::optional<std::string> FindSelection(DocumentWindow* front) {
  auto* equations = dynamic_cast<TEquationForm*>(front);
  if (equations == nullptr) return std::nullopt;
  const QString text = equations->Editor->textCursor().selectedText();
  // A selection of 99 characters is taken and one of 100 is not. With no result the callers leave
  // the earlier find text in place instead of clearing it.
  if (text.isEmpty() || text.size() > kMaxFindSelection) return std::nullopt;
  return FromQString(text);
}

void MainWindow::OnFind() {
  DocumentWindow* front = FrontWindow();
  // The window gets the first chance to search in its own way. Only when it declines is the shared
  // find dialog considered.
  if (front != nullptr && front->FindInWindow()) return;
  if (front == nullptr || !ShowFindDialog) return;
  // A Diagram window goes straight to the dialog: it needs no search target, does not take over a
  // selection, and leaves last_search_ as it was, so a later Next still repeats the earlier kind
  // of search.
  if (front->Tag() != kWinDiagram) {
    if (front->SearchTarget() == nullptr) return;
    if (const auto text = FindSelection(front)) replace_.FindText = *text;
    last_search_ = SearchCommand::Find;
  }
  ShowFindDialog(front->Tag());
}

// Looks among existing windows only, first in the slots and then in made_. Unlike WindowOfKind it
// never creates one, so asking for a target has no visible side effect. The result is null both
// for a missing window and for one that cannot be searched.
ReplaceTarget* MainWindow::SearchTargetOf(int kind) const {
  const int slot = SlotOfKind(kind);
  DocumentWindow* form = slot > 0 ? slots_.At(slot) : nullptr;
  if (form == nullptr) {
    const auto made = made_.find(kind);
    if (made != made_.end()) form = made->second;
  }
  return form == nullptr ? nullptr : form->SearchTarget();
}

void MainWindow::OpenFindDialog(int tag) {
  if (SearchTargetOf(tag) == nullptr) return;
  // The dialog is made once and kept. It is given a lookup by window kind instead of a target, so
  // it can ask again for the target of whichever kind it was opened for.
  if (find_dialog_ == nullptr)
    find_dialog_ = new TFindDialog(
        find_, [this](std::int32_t kind) { return SearchTargetOf(kind); },
        this);
  find_dialog_->Open(tag);
}

void MainWindow::OnReplace() {
  // Set before the checks, so the mode changes to Replace even when no dialog opens. From then on
  // Next in the Equations window replaces instead of only finding.
  last_search_ = SearchCommand::Replace;
  DocumentWindow* front = FrontWindow();
  if (front == nullptr || front->SearchTarget() == nullptr) return;
  if (const auto text = FindSelection(front)) replace_.FindText = *text;
  OpenReplaceDialog();
}

void MainWindow::OpenReplaceDialog() {
  DocumentWindow* front = FrontWindow();
  if (front == nullptr || front->SearchTarget() == nullptr) return;
  if (replace_dialog_ == nullptr)
    replace_dialog_ = new TReplaceDialog(replace_, *front->SearchTarget(), this);
  // The dialog does not block, so it may already be open behind another window; raising and
  // activating it brings it back to the user.
  replace_dialog_->show();
  replace_dialog_->raise();
  replace_dialog_->activateWindow();
}

// Repeats the last search without a dialog. The window's own search comes first; after that only
// the Equations and Residuals windows are served, and last_search_ decides whether the match is
// merely found or also replaced.
void MainWindow::OnFindNext() {
  DocumentWindow* front = FrontWindow();
  if (front == nullptr || front->FindNextInWindow()) return;
  const int kind = front->Tag();
  ReplaceTarget* target = front->SearchTarget();
  if (target == nullptr || (kind != kWinEquations && kind != kWinResiduals))
    return;
  // Nothing to find yet: ask for it.
  if (replace_.FindText.empty()) {
    OnFind();
    return;
  }
  // Stepping one character on keeps a search from the selection start from hitting the same match
  // again: with a match selected at 10, the search begins at 11.
  target->SetSelStart(target->SelStart() + 1);
  const std::string text = CutText(replace_.FindText, kFindTextCapacity);
  // Find and Replace keep separate option sets, and a repeated search uses those of the dialog
  // that started it. A plain find ends here, for both window kinds.
  if (last_search_ == SearchCommand::Find) {
    (void)target->Find(text, find_.RTOptions);
    return;
  }
  // Repeating a replace: the next occurrence is replaced.
  if (last_search_ != SearchCommand::Replace || kind != kWinEquations) return;
  if (!target->Find(text, replace_.RTOptions)) return;
  // Clears a replace-all setting left over from the dialog, so that one press of the key changes a
  // single occurrence.
  replace_.doAll = false;
  target->Replace(replace_);
}

void MainWindow::OnHiliteButtonPressed(Qt::MouseButton button) {
  DocumentWindow* front = FrontWindow();
  Globals& g = G();
  // The picture on the button is part of the decision, so it is read back from the action. The
  // first highlight picture stands in while there is no tool button.
  const int image = hilite_button_ == nullptr
                        ? kHiliteFirstImage
                        : MainWindowRoutingItem(this, "doHiliteBtn")
                              ->property(kImageProperty)
                              .toInt();
  const int kind = front == nullptr ? kWinNone : front->Tag();
  // The cases below use the front window without a null test. They depend on HiliteButtonAction
  // answering Nothing when the kind is kWinNone.
  switch (HiliteButtonAction(kind, button == Qt::RightButton, image,
                             g.HighlightColor)) {
    case HiliteAction::Nothing:
      return;
    case HiliteAction::AskColour: {
      // A missing colour chooser is treated like a cancelled one: both give no colour, and neither
      // the text nor the stored colour changes.
      const std::optional<std::int32_t> colour =
          ChooseColour ? ChooseColour(g.HighlightColor) : std::nullopt;
      if (!colour) return;
      // The new colour is stored as well as applied, so the next plain click highlights with it
      // and does not ask again.
      g.HighlightColor = *colour;
      front->doHilite(*colour);
      return;
    }
    case HiliteAction::Remove:
      // Removing a highlight means painting the selection white; there is no separate command for
      // it.
      front->doHilite(kWhite);
      return;
    case HiliteAction::Apply:
      front->doHilite(g.HighlightColor);
      return;
  }
}

// ---------------------------------------------------------------------
// Windows menu

// Statements of the window commands, while a macro is recorded.
static void Record(const std::string& statement) {
  // While MacroMemoAdd is unset this does nothing, so callers can record without asking whether a
  // macro is being written.
  if (G().MacroMemoAdd) G().MacroMemoAdd(statement);
}

// Tells whether a window could be shown, without creating it. A registered maker is enough.
// Commands ask this before Record, so that a macro gets no statement for a window that cannot
// open.
bool MainWindow::KindAvailable(int kind) const {
  if (kind >= 1 && kind < kSlotWarnings && slots_.At(kind) != nullptr)
    return true;
  const auto made = made_.find(kind);
  if (made != made_.end() && made->second != nullptr) return true;
  return makers_.count(kind) > 0;
}

// Finds the window of a kind or creates it on first use, looking in the slots, then in made_, then
// among the makers. The result is null when no maker is registered or the maker returns nothing,
// so callers have to test it.
DocumentWindow* MainWindow::WindowOfKind(int kind) {
  const int slot = SlotOfKind(kind);
  if (slot > 0 && slots_.At(slot) != nullptr) return slots_.At(slot);
  const auto made = made_.find(kind);
  // An entry may be present but null; it then counts as missing and the maker is asked for a new
  // window.
  if (made != made_.end() && made->second != nullptr) return made->second;
  const auto maker = makers_.find(kind);
  if (maker == makers_.end()) return nullptr;
  DocumentWindow* form = maker->second(mdi_);
  if (form == nullptr) return nullptr;
  // A failed attempt is not stored, so the next call tries again. A new window with a slot is
  // entered in both places, which is why TakeSnapshot skips such windows when it walks made_.
  made_[kind] = form;
  if (slot > 0) slots_.Fill(slot, form);
  return form;
}

// Creates the window if necessary and brings it forward, but records nothing. Commands that belong
// in a macro call Record before this.
void MainWindow::ShowKind(int kind) {
  DocumentWindow* form = WindowOfKind(kind);
  if (form == nullptr) return;
  form->Show();
  form->BringToFront();
}

void MainWindow::RegisterWindowMaker(
    int kind, std::function<DocumentWindow*(QMdiArea*)> make) {
  makers_[kind] = std::move(make);
}

static QKeySequence ToKeys(const ShortcutRec& r) {
  // This test must come first: it leaves a key text from which the first character can be read
  // further down.
  if (r.Empty()) return {};
  Qt::KeyboardModifiers mods;
  if (r.Ctrl) mods |= Qt::ControlModifier;
  if (r.Shift) mods |= Qt::ShiftModifier;
  if (r.Alt) mods |= Qt::AltModifier;
  const char c = r.Key.front();
  // Only the first character counts, and anything that is not a digit is taken as a capital
  // letter. "3" becomes Key_0 + 3, which is Key_3, and "D" becomes Key_A + 3, which is Key_D; Qt
  // numbers both ranges without gaps.
  const Qt::Key key = c >= '0' && c <= '9'
                          ? static_cast<Qt::Key>(Qt::Key_0 + (c - '0'))
                          : static_cast<Qt::Key>(Qt::Key_A + (c - 'A'));
  return QKeySequence(QKeyCombination(mods, key));
}

// The Search menu must exist before this runs, because the preparation at the end switches that
// menu on or off. The tool bar may come later; ApplyWindowsMenu tests for it.
void MainWindow::CreateWindowsMenu() {
  windows_menu_ = menuBar()->addMenu(QStringLiteral("&Windows"));
  windows_menu_->setObjectName(QStringLiteral("Window1"));
  connect(windows_menu_, &QMenu::aboutToShow, this,
          [this] { PrepareWindowsMenu(); });
  QMenu* m = windows_menu_;
  const auto keys = [](QKeyCombination k) { return QKeySequence(k); };
  RouteItem(m, "Equations1", "&Equations", keys(Qt::CTRL | Qt::Key_E),
            [this] { OnShowEquations(); });
  RouteItem(m, "FormattedEquations1", "&Formatted Equations",
            keys(QKeyCombination(Qt::Key_F10)), [this] {
              // Availability is checked before recording, and the statement is recorded before the
              // window appears. Swapping the first two would put statements into the macro for
              // windows that never open.
              if (!KindAvailable(kWinFormatted)) return;
              Record(RecordShowFormatted());
              ShowFormatted();
            });
  RouteItem(m, "Solution1", "Sol&ution", keys(Qt::CTRL | Qt::Key_U),
            [this] { OnShowSolution(); });
  // Ctrl+Y is the Equations editor's Redo.
  RouteItem(m, "Arrays1", "Arra&ys", keys(Qt::CTRL | Qt::ALT | Qt::Key_Y),
            [this] {
              if (!KindAvailable(kWinArrays)) return;
              Record("ShowWindow Arrays");
              ShowKind(kWinArrays);
            });
  RouteItem(m, "Residuals1", "Residuals", keys(QKeyCombination(Qt::Key_F11)),
            [this] {
              if (!KindAvailable(kWinResiduals)) return;
              Record("ShowWindow Residuals");
              ShowKind(kWinResiduals);
            });
  RouteItem(m, "ComputationalFlow1", "Computational Flow",
            keys(Qt::CTRL | Qt::Key_F11), [this] { ShowKind(kWinCompFlow); });
  // The table, plot and diagram items get no fixed keys here. ApplyWindowsMenu assigns theirs at
  // each preparation, either to the item or to entries of its submenu.
  RouteItem(m, "ParametricTable1", "Parametric &Tables", {},
            [this] { ShowTableWindow(kTableParametric, 0); });
  RouteItem(m, "IntegralTable1", "&Integral Tables",
            keys(Qt::CTRL | Qt::Key_I), [this] {
              if (!KindAvailable(kWinIntegral)) return;
              Record("ShowWindow IntegralTable");
              ShowKind(kWinIntegral);
            });
  RouteItem(m, "PlotWindows1", "&Plot Windows", {},
            [this] { ShowPlotWindow(0); });
  RouteItem(m, "LookupTable1", "&Lookup Tables", {},
            [this] { ShowTableWindow(kTableLookup, 0); });
  RouteItem(m, "DiagramWindow1", "&Diagram Window", {},
            [this] { ShowDiagramWindow(-1); });
  RouteItem(m, "ReportWindow1", "Report Window",
            keys(Qt::SHIFT | Qt::CTRL | Qt::Key_R),
            [this] { ShowKind(kWinReport); });
  RouteItem(m, "MacroWindow1", "Macro Window", keys(Qt::CTRL | Qt::Key_M),
            [this] {
              if (KindAvailable(kWinMacro)) ShowKind(kWinMacro);
            });
  m->addSeparator();
  RouteItem(m, "DebugWindow1", "De&bug Window", keys(Qt::CTRL | Qt::Key_B),
            [this] {
              if (KindAvailable(kWinDebug)) ShowKind(kWinDebug);
            });
  // Ctrl+W closes the active sub-window.
  RouteItem(m, "Warnings1", "Warnings", keys(Qt::CTRL | Qt::ALT | Qt::Key_W),
            [this] { OnShowWarnings(); });
  m->addSeparator();
  RouteItem(m, "Tile1", "&Tile", keys(Qt::CTRL | Qt::ALT | Qt::Key_T),
            [this] { OnTile(); });
  RouteItem(m, "Cascade1", "&Cascade", keys(Qt::CTRL | Qt::ALT | Qt::Key_C),
            [this] { OnCascade(); });
  // Never shown: Shift+Ctrl+D belongs to the Options menu's item, which
  // also switches the status bar; this one leaves the status bars.
  RouteItem(m, "ShowHideToolbars1", "ShowHideToolbars", {}, [this] {
    if (FrontWindow() == nullptr) return;
    if (auto* d = dynamic_cast<TDiagramForm*>(slots_.At(kSlotDiagram)))
      d->SetToolBars(!DiagramFormState().Main.ToolBar.Visible);
  })->setVisible(false);
  m->addSeparator();
  RouteItem(m, "Calculator1", "Calculator",
            keys(Qt::SHIFT | Qt::CTRL | Qt::Key_C),
            [this] { ShowKind(kWinCalculator); });
  // Shortcuts that move between items and their submenus.
  for (int d = 1; d <= 9; ++d) {
    // For each digit three sequences are registered, 27 in all, without an item to go with them.
    // When one is pressed, RunShortcut prepares the menu and then looks for the item or entry that
    // carries it at that moment; if there is none, the key has no effect.
    const std::string digit = std::to_string(d);
    AddRouteKeys(ToKeys({true, false, false, digit}), m);
    AddRouteKeys(ToKeys({true, true, false, digit}), m);
    AddRouteKeys(ToKeys({true, false, true, digit}), m);
  }
  AddRouteKeys(ToKeys({true, false, true, "P"}), m);
  AddRouteKeys(ToKeys({true, false, false, "D"}), m);
  // Fills in states, submenus and moving shortcuts at once, so that the menu is right before it is
  // first opened.
  PrepareWindowsMenu();
}

// Replaces the submenu of an item with a new one built from `items`. `run` is copied into every
// entry and receives that entry's tag. The keys given to the entries are shown and can be matched,
// but they are not registered here.
void MainWindow::FillSubmenu(QAction* item,
                             const std::vector<SubmenuItem>& items,
                             std::function<void(int)> run) {
  if (QMenu* old = item->menu()) {
    // The old submenu is detached before it is scheduled for deletion, so the item never points to
    // a menu that is about to vanish.
    item->setMenu(static_cast<QMenu*>(nullptr));
    old->deleteLater();
  }
  // Without entries the item stays a plain one, which can be clicked and can answer its own
  // shortcut.
  if (items.empty()) return;
  auto* sub = new QMenu(this);
  for (const SubmenuItem& s : items) {
    QAction* a = sub->addAction(QString());
    // The caption is set as a bare property because SetItemKeys, two lines further on, builds the
    // visible text from both parts.
    a->setProperty(kCaptionProperty, ToQString(s.Caption));
    a->setData(s.Tag);
    SetItemKeys(a, ToKeys(s.Shortcut));
    // Copied because the vector belongs to a state record that does not outlive the preparation of
    // the menu.
    const int tag = s.Tag;
    connect(a, &QAction::triggered, this, [run, tag] { run(tag); });
  }
  item->setMenu(sub);
}

// Carries the computed states over to the Windows menu and to the controls that depend on them:
// the Search menu as a whole and some of the tool buttons. It is called on each opening and each
// shortcut, so it must give the same result when repeated.
void MainWindow::ApplyWindowsMenu(const WindowsMenuState& m,
                                  const CommandSnapshot& s) {
  // Returns the item so that the calls below can enable it and pass it on in one expression.
  const auto set = [this](const char* name, const WindowsMenuItem& state) {
    QAction* item = MainWindowRoutingItem(this, name);
    item->setEnabled(state.Enabled);
    return item;
  };
  set("Equations1", m.Equations);
  set("FormattedEquations1", m.Formatted);
  FillSubmenu(set("Solution1", m.Solution), m.Solution.Items,
              [this](int tag) { ShowSolutionWindow(tag); });
  set("Arrays1", m.Arrays);
  set("Residuals1", m.Residuals);
  set("ComputationalFlow1", m.CompFlow);
  // The shortcuts of these four depend on what is open, so both the item and its entries are given
  // new keys every time.
  const std::pair<const char*, const WindowsMenuItem*> moving[] = {
      {"ParametricTable1", &m.Parametric}, {"PlotWindows1", &m.Plots},
      {"LookupTable1", &m.Lookup}, {"DiagramWindow1", &m.Diagram}};
  for (const auto& [name, state] : moving)
    SetItemKeys(set(name, *state), ToKeys(state->Shortcut));
  FillSubmenu(MainWindowRoutingItem(this, "ParametricTable1"),
              m.Parametric.Items,
              [this](int tag) { ShowTableWindow(kTableParametric, tag); });
  FillSubmenu(MainWindowRoutingItem(this, "LookupTable1"), m.Lookup.Items,
              [this](int tag) { ShowTableWindow(kTableLookup, tag); });
  FillSubmenu(MainWindowRoutingItem(this, "PlotWindows1"), m.Plots.Items,
              [this](int tag) {
                // One entry of the plot submenu stands for the thumbnails and not for a plot, so
                // it is sorted out before the tag is used as a plot number.
                if (tag == kPlotThumbnailsTag) {
                  ShowPlotThumbnails();
                } else {
                  ShowPlotWindow(tag);
                }
              });
  FillSubmenu(MainWindowRoutingItem(this, "DiagramWindow1"), m.Diagram.Items,
              [this](int tag) { ShowDiagramWindow(tag); });
  set("IntegralTable1", m.Integral);
  set("ReportWindow1", m.Report);
  set("MacroWindow1", m.Macro);
  SetCaption(set("DebugWindow1", m.Debug), ToQString(m.DebugCaption));
  set("Warnings1", m.Warnings);
  set("Calculator1", m.Calculator);
  search_menu_->menuAction()->setEnabled(m.SearchMenuEnabled);
  // The menus can be prepared before CreateSpeedbar has run; the buttons looked up below do not
  // exist until then.
  if (speedbar_ == nullptr) return;
  MainWindowRoutingItem(this, "ResButton")->setEnabled(m.Residuals.Enabled);
  MainWindowRoutingItem(this, "CompFlowButton")->setEnabled(m.CompFlow.Enabled);
  MainWindowRoutingItem(this, "EqnWindowButton1")
      ->setEnabled(m.EqnWindowButton);
  // Two conditions have to hold, the computed state and a formatted window that exists or can be
  // made.
  MainWindowRoutingItem(this, "FmtEqnsWindowButton1")
      ->setEnabled(m.FmtEqnsWindowButton && KindAvailable(kWinFormatted));
  (void)s;
}

// Unlike the Edit and Search handlers this one does not ask RefuseWhileBusy, so the Windows menu
// is brought up to date even during a calculation.
void MainWindow::PrepareWindowsMenu() {
  const CommandSnapshot s = TakeSnapshot();
  ApplyWindowsMenu(WindowsMenuStates(s), s);
}

// Works on an existing Solution window and does not create one. Tags count from 1 and tabs from 0,
// so tag 3 selects tab 2; tag 0 leaves the current tab alone.
void MainWindow::ShowSolutionWindow(int tag) {
  DocumentWindow* form = slots_.At(kSlotSolution);
  if (form == nullptr) return;
  if (tag > 0) form->SelectTab(tag - 1);
  form->Show();
  form->BringToFront();
}

// The caption of the current or the `tag`th tab of a table kind.
static std::string TabCaption(const CommandSnapshot& s, int table_kind,
                              int tag) {
  const std::vector<std::string>& tabs = s.Tables[table_kind].Tabs;
  // Tag 0 reads the first caption and tag 2 the one at index 1. A tag beyond the last tab gives an
  // empty string instead of an access outside the vector.
  const int index = tag > 0 ? tag - 1 : 0;
  if (index < 0 || index >= static_cast<int>(tabs.size())) return {};
  return tabs[static_cast<std::size_t>(index)];
}

void MainWindow::ShowTableWindow(int table_kind, int tag) {
  // The kind is used directly as the slot number below, which works because these two table kinds
  // have slots of the same number.
  const int kind = table_kind == kTableParametric ? kWinParametric : kWinLookup;
  DocumentWindow* form = slots_.At(kind);
  if (form == nullptr) return;
  const CommandSnapshot s = TakeSnapshot();
  // The item itself serves only while the window holds at most one table.
  if (tag == 0 && s.Tables[table_kind].Tabs.size() > 1) return;
  const std::string caption = TabCaption(s, table_kind, tag);
  // The position starts out as the menu tag and is handed to ExistingName together with the
  // caption, so that the tab can be chosen by the table's name. The return value is not needed.
  // When the position ends up below 1, no tab is selected.
  std::int32_t position = tag;
  const TableFormRec* table_form =
      TableForms()[static_cast<std::size_t>(table_kind)].get();
  if (tag > 0 && table_form != nullptr)
    (void)ExistingName(*table_form, caption, position);
  if (position > 0) form->SelectTab(position - 1);
  Record(table_kind == kTableParametric ? RecordShowParametric(caption)
                                        : RecordShowLookup(caption, tag > 0));
  form->Show();
  form->BringToFront();
}

void MainWindow::ShowPlotWindow(int tag) {
  // Tested before WindowOfKind, because that call would otherwise create a plot window with
  // nothing in it.
  if (TakeSnapshot().PlotTabs.empty()) return;
  DocumentWindow* form = WindowOfKind(kWinPlot);
  if (form == nullptr) return;
  // With several plots the choice belongs to the submenu, so the bare item does nothing. With a
  // single plot it shows the window with its current tab.
  if (tag == 0 && TakeSnapshot().PlotTabs.size() > 1) return;
  if (tag > 0) form->SelectTab(tag - 1);
  Record(RecordShowPlot(tag));
  form->Show();
  form->BringToFront();
}

void MainWindow::RefreshPlotWindow() {
  // Refreshes a plot window that already sits in its slot and creates none, so it can be called
  // when no plot is open.
  const int slot = SlotOfKind(kWinPlot);
  if (auto* form = dynamic_cast<TPlotForm*>(slot > 0 ? slots_.At(slot)
                                                     : nullptr))
    form->Refresh();
}

void MainWindow::ShowPlotThumbnails() { ShowKind(kWinPlotThumbnails); }

// The tag says what was chosen: a negative one is the item itself, kMainDiagramTag the main
// diagram, and the others count the hot areas from 1. What happens also depends on the window in
// front, since choosing a diagram that is already there works its tool bar instead.
void MainWindow::ShowDiagramWindow(int tag) {
  DocumentWindow* front = FrontWindow();
  const CommandSnapshot s = TakeSnapshot();
  if (tag < 0) {  // the item itself
    // Once there are hot areas, the submenu does the choosing and the bare item is idle. It also
    // needs some document window in front.
    if (!s.HotAreas.empty() || front == nullptr) return;
    if (front->Tag() == kWinDiagram && front->IsVisible) {
      if (!s.Distributable) front->ToggleToolBar();
      return;
    }
    Record(RecordShowDiagram(""));
    ShowKind(kWinDiagram);
    return;
  }
  if (tag == kMainDiagramTag) {
    // In a distributable program this test fails and the diagram is simply brought forward,
    // whereas the bare item above does nothing in that case.
    if (front != nullptr && front->Tag() == kWinDiagram && !s.Distributable) {
      front->ToggleToolBar();
      return;
    }
    ShowKind(kWinDiagram);
    return;
  }
  // The Diagram window shows a hot area's child window in front.
  if (tag > static_cast<int>(s.HotAreas.size())) return;
  // Past the check above, tag - 1 is a valid index: with three hot areas, tags 1 to 3 read entries
  // 0 to 2.
  DocumentWindow* diagram = WindowOfKind(kWinDiagram);
  if (diagram == nullptr) return;
  Record(RecordShowDiagram(
      s.HotAreas[static_cast<std::size_t>(tag - 1)].ChildCaption));
  // SelectTab receives the child window's own number, not its place in the menu; the two need not
  // agree.
  diagram->SelectTab(s.HotAreas[static_cast<std::size_t>(tag - 1)].ChildWindowNo);
}

void MainWindow::OnShowWarnings() {
  if (G().WarningList.empty()) return;
  ShowWarningsDialog();
}

void MainWindow::OnTile() {
  mdi_->tileSubWindows();
  KeepOnScreen();
}

void MainWindow::KeepOnScreen() {
  // In these states the window system sets the size, so moving or resizing here would work against
  // it.
  if (isMaximized() || isFullScreen()) return;
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  const QRect frame = frameGeometry();
  if (room.contains(frame)) return;
  // The available room is compared with the outer frame, but resize() takes the size without it.
  // In a room of 1920 by 1040 with a border of 16 by 39, a window that is too large is cut to 1904
  // by 1001.
  const QSize border = frame.size() - size();
  resize(std::min(width(), room.width() - border.width()),
         std::min(height(), room.height() - border.height()));
  // Read again, because the resize above may have changed the frame that the move has to fit in.
  const QSize outer = frameGeometry().size();
  // The inner minimum pulls the right and bottom edges in, and the outer maximum then holds the
  // left and top edges. With 1920 of room from 0, a window 1200 wide at x = 900 moves to 720. If
  // the window is still too big, its top left corner wins and stays in view.
  move(std::max(room.left(),
                std::min(frame.x(), room.x() + room.width() - outer.width())),
       std::max(room.top(),
                std::min(frame.y(), room.y() + room.height() - outer.height())));
}

void MainWindow::OnCascade() {
  // Cascading changes the sizes of the sub-windows, so each form's size is noted beforehand and
  // restored as far as the area permits.
  struct Kept {
    DocumentWindow* form;
    QSize client;
  };
  std::vector<Kept> kept;
  // Hidden and floating windows are left out; they have no place in the cascade, and their size is
  // not touched.
  slots_.ForEachDocumentWindow([&kept](int, DocumentWindow& form) {
    if (form.IsVisible && !form.IsFloating() && form.SubWindow() != nullptr)
      kept.push_back({&form, form.size()});
  });
  const QSize main = mdi_->viewport()->size();
  const int frame = height() - main.height();
  mdi_->cascadeSubWindows();
  for (const Kept& k : kept) {
    QMdiSubWindow* sub = k.form->SubWindow();
    const QRect g = sub->geometry();
    // The position is the one the cascade has just given, the size the one from before it.
    // CascadeSizeOf settles width and height separately.
    const CascadeSize size = CascadeSizeOf(
        {g.x(), g.y(), k.client.width(), k.client.height()}, main.width(),
        main.height(), frame);
    // What the sub-window's frame adds around the form. It is added only where the result is a
    // client measure: a client width of 600 with a frame of 16 gives 616, while an outer measure
    // is used as it is.
    const int extra_w = sub->width() - k.form->width();
    const int extra_h = sub->height() - k.form->height();
    sub->resize(size.Width.Value + (size.Width.Client ? extra_w : 0),
                size.Height.Value + (size.Height.Client ? extra_h : 0));
  }
  if (DocumentWindow* front = FrontWindow()) front->update();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  DocumentWindow* equations = slots_.At(kSlotEquations);
  // A floating window does not lie in the main window's area, so resizing the main window does not
  // concern it.
  if (equations == nullptr || !equations->IsVisible ||
      equations->IsFloating())
    return;
  const QRect g = equations->SubWindow()->geometry();
  // The start's fit was made before the window had its final size.
  if (g == equations_fit_ && !equations->SubWindow()->isMaximized()) {
    FitEquationsWindow();
    return;
  }
  // An Equations window that reaches past the main window's edge has the whole set cascaded again,
  // not just itself.
  if (g.x() + g.width() > width() || g.y() + g.height() > height()) OnCascade();
}

// ---------------------------------------------------------------------
// Tool bar

// A button's picture: its own, the unit system's for the Unit System
// button, and for the highlight button the marker over the colour it
// applies.
static QIcon ButtonImage(int image, const QString& icon) {
  if (image == kUnitSystemSIImage) return ButtonIcon(QStringLiteral("unit-si"));
  if (image == kUnitSystemEnglishImage)
    return ButtonIcon(QStringLiteral("unit-en"));
  // Highlight pictures are numbered in a row, so the distance from the first is the index into the
  // palette. Numbers outside the palette fall through to the cases below.
  const int palette = image - kHiliteFirstImage;
  if (palette >= 0 && palette < static_cast<int>(kHighlightColours.size())) {
    // Colours are stored with red in the lowest byte, then green, then blue. 0x00FFFF therefore
    // gives red 255, green 255, blue 0, which is yellow, and not cyan as in the usual RGB
    // notation.
    const std::int32_t c = kHighlightColours[static_cast<std::size_t>(palette)];
    return ButtonIcon(icon,
                      QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  }
  if (image == kHiliteOtherImage) return ButtonIcon(icon, Qt::darkGray);
  return ButtonIcon(icon);
}

void MainWindow::SetButtonImage(QAction* button, int image) {
  // The idle pass calls this over and over with the same number; leaving early spares building the
  // icon and repainting the button.
  if (button->property(kImageProperty).toInt() == image) return;
  button->setProperty(kImageProperty, image);
  button->setIcon(
      ButtonImage(image, button->property(kIconProperty).toString()));
}

QAction* MainWindow::Button(const char* name, const char* hint,
                            const char* icon, std::function<void()> run,
                            bool guarded) {
  QAction* button = speedbar_->addAction(QString::fromLatin1(hint));
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(QString::fromLatin1(hint));
  button->setProperty(kIconProperty, QString::fromLatin1(icon));
  // Starting from -1 makes the following call see a change; with a starting value of 0 it would
  // return early and the button would have no icon.
  button->setProperty(kImageProperty, -1);
  SetButtonImage(button, 0);
  if (!run) {
    // Its command comes with a later window or dialog.
    button->setEnabled(false);
    // This mark keeps MainWindowRoutingEnable from switching the button on during a later idle
    // pass. Code that calls setEnabled directly does not look at it.
    button->setProperty("kyvUnbuilt", true);
    return button;
  }
  // A guarded button asks RefuseWhileBusy before its command. Unguarded ones, mostly those that
  // show windows, can be used while a calculation runs.
  connect(button, &QAction::triggered, this, [run, guarded] {
    if (guarded && RefuseWhileBusy()) return;
    run();
  });
  return button;
}

// Sets a button's state unless its command does not exist yet.
static void MainWindowRoutingEnable(QAction* button, bool enabled) {
  if (button->property("kyvUnbuilt").toBool()) return;
  button->setEnabled(enabled);
}

void MainWindow::CreateSpeedbar() {
  speedbar_ = addToolBar(QStringLiteral("Speedbar"));
  speedbar_->setObjectName(QStringLiteral("Speedbar"));
  speedbar_->setIconSize(QSize(24, 24));
  const auto edit = [this](EditCommand c) {
    return [this, c] { EditCommandClick(c); };
  };
  // Makes a handler that shows one kind of window, and does nothing when that kind neither exists
  // nor can be made.
  const auto show = [this](int kind) {
    return [this, kind] {
      if (KindAvailable(kind)) ShowKind(kind);
    };
  };
  Button(
      "OpenButton", "Open (Ctrl+O)", "open", [this] { OnOpen(); }, true);
  Button(
      "SaveButton1", "Save file (Ctrl+S)", "save", [this] { OnSave(); }, true);
  Button("Printbutton1", "Print (Ctrl+P)", "print",
         [this] { RunMenuDialog(MenuDialog::Print); }, true);
  speedbar_->addSeparator();
  Button("Cutbutton1", "Cut", "cut", edit(EditCommand::Cut), true);
  Button("CopyButton1", "Copy (Ctrl+C)", "copy", edit(EditCommand::Copy), true);
  Button("PasteButton1", "Paste (Ctrl+V)", "paste", edit(EditCommand::Paste),
         true);
  // The highlight button acts as the mouse button goes down (event filter).
  QAction* hilite = Button("doHiliteBtn", "Hilite text (Shift+Ctrl+H)",
                           "hilite", [] {}, false);
  // The empty handler given above keeps the button from being marked as unbuilt, so the idle pass
  // can enable it.
  SetButtonImage(hilite, kHiliteFirstImage);
  // The event filter recognises this button by comparing pointers with the widget the event was
  // sent to, so the widget is needed and not just its action.
  hilite_button_ =
      qobject_cast<QToolButton*>(speedbar_->widgetForAction(hilite));
  speedbar_->addSeparator();
  Button("VariableInfo1", "Variable Info (F9)", "variable-info",
         [this] { RunMenuDialog(MenuDialog::VariableInfo); }, true);
  Button("FunctionInfo", "Function Info (Ctrl+Alt+F)", "function-info",
         [this] { RunMenuDialog(MenuDialog::FunctionInfo); }, true);
  SetButtonImage(Button(
                     "UnitSystemButton1", "Unit System (Ctrl+Alt+U)", "unit-si",
                     [this] { OnUnitSystem(); }, true),
                 kUnitSystemSIImage);
  Button(
      "CheckButton1", "Check Equations (Ctrl+K)", "check",
      [this] { OnCheckFormat(); }, true);
  Button("CheckUnitsButton", "Check Units", "check-units",
         [this] { CheckUnitsClick(); }, false);
  Button(
      "SolveButton1", "Solve (F2)", "solve", [this] { OnSolve(); }, true);
  Button(
      "SolveTableButton1", "Solve Table (F3)", "solve-table",
      [this] { OnSolveTable(); }, true);
  Button("MinMaxButton1", "Min/Max (F4)", "min-max",
         [this] { RunMenuDialog(MenuDialog::MinMax); }, true);
  Button(
      "UpdateGuessesButton1", "Update Guesses (Ctrl+G)", "update-guesses",
      [this] { OnUpdateGuesses(); }, true);
  speedbar_->addSeparator();
  Button("NewTableButton1", "New Parametric Table", "new-table",
         [this] { RunMenuDialog(MenuDialog::NewTable); }, true);
  Button("NewPlotButton1", "New Plot Window", "new-plot", [this] {
    RunDialogItem(MenuDialog::PlotSetup, "NewPlotButton1");
  }, true);
  Button("OverlayPlotButton1", "Overlay Plot", "overlay-plot", [this] {
    RunDialogItem(MenuDialog::PlotSetup, "OverlayPlotButton1");
  }, true);
  Button("AddPlotTextButton1", "Show/Hide Tool Bar", "plot-text",
         [this] {
           bool points = false;
           // SelectPlot answers 1 when there is a plot to work on. It has then also brought the
           // plot window forward, so the tool bar toggled below belongs to a window the user sees.
           if (RefuseWhileBusy() || SelectPlot(points) != 1) return;
           MarkChanged(StatusReason::PlotsEdited);
           if (DocumentWindow* plot = WindowOfKind(kWinPlot))
             plot->ToggleToolBar();
         },
         true);
  Button("PropertyPlotButton1", "Property Plot", "property-plot",
         [this] { RunMenuDialog(MenuDialog::PropertyPlot); }, true);
  speedbar_->addSeparator();
  Button(
      "EqnWindowButton1", "Equations Window (Ctrl+E)", "equations",
      [this] { OnShowEquations(); }, false);
  // Going through the menu item shares its availability check and its macro statement, so the
  // button needs neither.
  Button(
      "FmtEqnsWindowButton1", "Formatted Equations (F10)", "formatted",
      [this] { MainWindowRoutingItem(this, "FormattedEquations1")->trigger(); },
      false);
  Button(
      "SolnWindowButton1", "Solution Window (Ctrl+U)", "solution",
      [this] { OnShowSolution(); }, false);
  Button("ResButton", "Residuals Window (F11)", "residuals",
         show(kWinResiduals), false);
  Button("CompFlowButton", "Computational Flow Window (Ctrl+F11)",
         "computational-flow", show(kWinCompFlow), false);
  Button(
      "ArraysButton", "Arrays Table (Ctrl+Alt+Y)", "arrays",
      [this] {
        // Unlike the menu item, the button asks for a window already in its slot and will not have
        // one made.
        if (slots_.At(kSlotArrays) != nullptr)
          MainWindowRoutingItem(this, "Arrays1")->trigger();
      },
      false);
  Button("ParametricWindowButton1", "Parametric Table (Ctrl+1)", "parametric",
         [this] {
           // With no parametric table yet, the button offers to create one. EnableWindowButtons
           // therefore keeps it on as long as either the table or that dialog is available.
           if (slots_.At(kSlotParametric) == nullptr) {
             RunMenuDialog(MenuDialog::NewTable);
             return;
           }
           Record("ShowWindow Parametric");
           ShowKind(kWinParametric);
         }, false);
  Button("IntegralButton", "Integral Table (Ctrl-I)", "integral", [this] {
    if (slots_.At(kSlotIntegral) != nullptr)
      MainWindowRoutingItem(this, "IntegralTable1")->trigger();
  }, false);
  QAction* plot = Button("PlotWindowButton", "Plot Window (Ctrl+alt+1)",
                         "plot", [] {}, false);
  // Like the highlight button, this one has an empty handler and acts from the event filter, which
  // can tell the mouse buttons and the Ctrl key apart.
  plot_button_ = qobject_cast<QToolButton*>(speedbar_->widgetForAction(plot));
  Button("LookupButton", "Lookup Table (Shift+Ctrl+1)", "lookup", [this] {
    if (slots_.At(kSlotLookup) != nullptr) ShowKind(kWinLookup);
  }, false);
  Button(
      "DiagramWindowButton1", "Diagram Window (Ctrl+D)", "diagram",
      [this] {
        DocumentWindow* front = FrontWindow();
        if (front != nullptr && front->Tag() == kWinDiagram &&
            front->IsVisible) {
          if (!DistributableProgram()) front->ToggleToolBar();
          return;
        }
        if (KindAvailable(kWinDiagram)) ShowKind(kWinDiagram);
      },
      true);
  Button("ReportButton", "Report Window (Shift+Ctrl+R)", "report",
         show(kWinReport), false);
  Button("MacrowW", "Macro Window (Ctrl+M)", "macro", show(kWinMacro), false);
  speedbar_->addSeparator();
  Button("HelpButton1", "Help Index", "help", [this] {
    bool call_help = true;
    (void)DoVistaHelp(0, 0, call_help);
  }, false);
  Button("CalcButton", "Calculator (Shift+Ctrl+C)", "calculator",
         show(kWinCalculator), false);
  QAction* play =
      Button("PlayMacroButton", "Play Macro", "play-macro", nullptr, false);
  play->setToolTip(QString());
  play->setVisible(false);
  // Looks buttons up by name, so it has to come after the last of them has been added.
  EnableWindowButtons();
  // The help table is read once: without a contents page the button is off.
  MainWindowRoutingItem(this, "HelpButton1")
      ->setEnabled(HelpPageFor(0).has_value());
  // Moving over the tool bar shows the plain arrow.
  speedbar_->setCursor(Qt::ArrowCursor);
}

void MainWindow::EnableWindowButtons() {
  MainWindowRoutingItem(this, "ParametricWindowButton1")
      ->setEnabled(slots_.At(kSlotParametric) != nullptr ||
                   dialogs_.count(MenuDialog::NewTable) > 0);
  MainWindowRoutingItem(this, "NewTableButton1")
      ->setEnabled(dialogs_.count(MenuDialog::NewTable) > 0);
  // These four depend on nothing but whether their window can be shown, so they need no snapshot.
  for (const auto& [name, kind] :
       {std::pair{"DiagramWindowButton1", kWinDiagram},
        std::pair{"ReportButton", kWinReport}, std::pair{"MacrowW", kWinMacro},
        std::pair{"CalcButton", kWinCalculator}})
    MainWindowRoutingItem(this, name)->setEnabled(KindAvailable(kind));
}

// Without plots nothing happens. Ctrl asks for the thumbnails; otherwise a plot window that is
// already in front toggles its tool bar, and one that is not comes forward.
void MainWindow::PlotWindowButtonClick(bool ctrl_held) {
  const CommandSnapshot s = TakeSnapshot();
  if (s.PlotTabs.empty()) return;
  if (ctrl_held) {
    ShowPlotThumbnails();
    return;
  }
  DocumentWindow* front = FrontWindow();
  if (front != nullptr && front->Tag() == kWinPlot) {
    front->ToggleToolBar();
    return;
  }
  ShowKind(kWinPlot);
}

// Makes sure that a current plot is chosen. Returns 2 when there are no plots, with CurrentPlot
// reset to 0, and 1 when a plot is selected; only then does the flag say anything about it.
int MainWindow::SelectPlot(bool& is3DPointsPlot) {
  is3DPointsPlot = false;
  PlotFormRec& plots = PlotFormState();
  if (plots.PlotList.empty()) {
    plots.CurrentPlot = 0;
    return 2;
  }
  DocumentWindow* form = WindowOfKind(kWinPlot);
  if (form != nullptr && FrontWindow() != form) {
    form->Show();
    form->BringToFront();
  }
  // CurrentPlot counts from 1 and TabIndex from 0, so tab 2 belongs to plot 3. If they disagree,
  // the tab change handler is run to bring them together, since the lookup below uses CurrentPlot
  // - 1 as its index and needs at least 1.
  if (plots.CurrentPlot != plots.TabIndex + 1) PlotTabControlChange(plots);
  is3DPointsPlot = Has3DPoints(
      *plots.PlotList[static_cast<std::size_t>(plots.CurrentPlot - 1)]);
  return 1;
}

void MainWindow::PlotWindowButtonRightDown() {
  // Thumbnails are offered only from two plots upward.
  if (TakeSnapshot().PlotTabs.size() > 1) ShowPlotThumbnails();
}

void MainWindow::CreateHelpMenu() {
  help_menu_ = menuBar()->addMenu(QStringLiteral("&Help"));
  help_menu_->setObjectName(QStringLiteral("Help1"));
  // Opening the menu while a calculation runs stops the calculation.
  openers_[help_menu_] = [this] { PrepareHelpMenu(); };
  // The handler is connected here for the mouse and entered in openers_ for the keyboard; without
  // that entry Ctrl+Alt+H would skip it.
  connect(help_menu_, &QMenu::aboutToShow, this,
          [this] { PrepareHelpMenu(); });
  RouteItem(help_menu_, "HelpIndex1", "Help &Index",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H),
            [this] { OnHelpIndex(); });
  CreateHelpItems();
  // Counted after the last fixed item is in place, so that entries added later can be told from
  // the permanent ones.
  help_fixed_items_ = static_cast<int>(help_menu_->actions().size());
}

void MainWindow::OnHelpIndex() { ShowHelpTopic(0); }

// The help context of a document window kind: its own where it has one,
// else that of the menu that works on it, else the main window's (which
// covers the Equations window).
static int WindowHelpContext(int kind) {
  switch (kind) {
    case kWinSolution:
      return 3;
    case kWinFormatted:
      return 10;
    case kWinDiagram:
      return 9;
    case kWinPlot:
      return 63;
    case kWinParametric:
    case kWinLookup:
    case kWinArrays:
    case kWinIntegral:
      return 50;
    default:
      return 81;
  }
}

void MainWindow::HelpKeyPressed() {
  const DocumentWindow* front = FrontWindow();
  // With no window in front, 0 is passed in place of a kind.
  ShowHelpTopic(WindowHelpContext(front != nullptr ? front->Tag() : 0));
}

bool MainWindow::ShowHelpPage(const QUrl& url) {
  // The browser is created on first use, and again if the pointer has become null. The plain cast
  // relies on this method being the one that fills help_browser_, with a THelpBrowser.
  auto* browser = static_cast<THelpBrowser*>(help_browser_.data());
  if (browser == nullptr) {
    browser = new THelpBrowser(this, G().ProgramFolder / kHelpFolder);
    help_browser_ = browser;
  }
  browser->Open(url);
  return true;
}

bool MainWindow::DoVistaHelp(int /*command*/, int data, bool& call_help) {
  // The command is ignored and the topic comes from `data` alone; 0 and negative values both lead
  // to topic 0. Clearing `call_help` tells the caller that the request has been dealt with.
  ShowHelpTopic(data < 1 ? 0 : data);
  call_help = false;
  return true;
}

// ---------------------------------------------------------------------
// Snapshot and idle pass

// The calculator is no document window: while it is active, the commands
// act on the document window in front below it.
DocumentWindow* MainWindow::FrontWindow() const {
  // currentSubWindow still names a window while another top-level window has the activation;
  // activeSubWindow would then give null, and a command issued from a modeless dialog would lose
  // its target.
  QMdiSubWindow* sub = mdi_->currentSubWindow();
  if (sub == nullptr || !sub->isVisible()) return nullptr;
  auto* form = dynamic_cast<DocumentWindow*>(sub->widget());
  if (form == nullptr) return nullptr;
  if (form->Tag() != kWinCalculator) return form;
  const QList<QMdiSubWindow*> order =
      mdi_->subWindowList(QMdiArea::StackingOrder);  // back to front
  // Walking the stacking order from its end gives the topmost window first. Minimized windows are
  // passed over here, so the commands reach one the user can see.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!(*it)->isVisible() || (*it)->isMinimized()) continue;
    auto* below = dynamic_cast<DocumentWindow*>((*it)->widget());
    if (below != nullptr && below->Tag() != kWinCalculator) return below;
  }
  return nullptr;
}

static ClipboardFormatsRec ClipboardFormats() {
  ClipboardFormatsRec c;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // With no clipboard data the record goes back in its default state.
  if (data == nullptr) return c;
  c.Text = data->hasText();
  c.Objects = data->hasFormat(QString::fromLatin1(kMimeObjects));
  c.DiagramItems = data->hasFormat(QString::fromLatin1(kMimeDiagramItems));
  c.TextItems = data->hasFormat(QString::fromLatin1(kMimeTextItems));
  c.DiagramObjects =
      data->hasFormat(QString::fromLatin1(kMimeDiagramObjects));
  c.DiagramButtons =
      data->hasFormat(QString::fromLatin1(kMimeDiagramButtons));
  c.TableData = data->hasFormat(QString::fromLatin1(kMimeTableData));
  c.Picture = data->hasFormat(QStringLiteral("image/svg+xml"));
  c.Bitmap = data->hasImage();
  c.Any = !data->formats().isEmpty();
  return c;
}

// Whether a dialog of the program is the active window.
static bool DialogIsActive() {
  // The first test covers modal dialogs, the second a modeless one, such as Find or Replace, while
  // it is the active window.
  if (QApplication::activeModalWidget() != nullptr) return true;
  return qobject_cast<QDialog*>(QApplication::activeWindow()) != nullptr;
}

// Collects in one record what the decision functions for menus, buttons and commands need, so that
// they work from a single consistent state. The record does not follow later changes, so callers
// take a new one for each decision.
CommandSnapshot MainWindow::TakeSnapshot() const {
  CommandSnapshot s;
  FillProgramState(s);
  s.DialogActive = DialogIsActive() || G().DialogOpen;
  DocumentWindow* front = FrontWindow();
  s.FrontKind = front == nullptr ? kWinNone : front->Tag();
  s.Clipboard = ClipboardFormats();
  s.FindText = replace_.FindText;
  s.FindDialogAvailable = static_cast<bool>(ShowFindDialog);
  // An open dialog is not enough; it must be the active window. Only then can its line edit be the
  // target of an Edit command.
  if (replace_dialog_ != nullptr && replace_dialog_->isActiveWindow()) {
    s.ReplaceDialogActive = true;
    s.DialogEditFocused =
        qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
  }
  if (find_dialog_ != nullptr && find_dialog_->isActiveWindow()) {
    s.FindDialogActive = true;
    s.DialogEditFocused =
        qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
  }
  // Adds one window's share to the snapshot. The range test keeps the bit index valid, and the
  // second argument tells the window whether it is the one in front.
  const auto fill = [&s, front](const DocumentWindow& form) {
    if (form.Tag() > 0 && form.Tag() <= kMaxWindowKind)
      s.Available.set(static_cast<std::size_t>(form.Tag()));
    form.FillSnapshot(s, &form == front);
  };
  slots_.ForEachDocumentWindow(
      [&fill](int, DocumentWindow& form) { fill(form); });
  // The loop above covers the document window slots; this one goes on through the slots between
  // them and the Warnings slot.
  for (int slot = kDocumentWindowSlots + 1; slot < kSlotWarnings; ++slot)
    if (const DocumentWindow* form = slots_.At(slot)) fill(*form);
  for (const auto& [kind, form] : made_) {
    // Windows with a slot were already handled above, and filling them a second time would let
    // them contribute twice.
    if (form == nullptr || SlotOfKind(kind) > 0) continue;
    fill(*form);
  }
  // A kind counts as available before its window exists, in line with KindAvailable.
  for (const auto& [kind, maker] : makers_)
    s.Available.set(static_cast<std::size_t>(kind));
  // The calculator is only looked up, since taking a snapshot must not open a window. It is active
  // when the focus lies on one of the widgets inside it.
  if (const DocumentWindow* calculator = made_.count(kWinCalculator) > 0
                                             ? made_.at(kWinCalculator).data()
                                             : nullptr) {
    s.CalculatorExists = true;
    const QWidget* focus = QApplication::focusWidget();
    s.CalculatorActive = focus != nullptr && calculator->isAncestorOf(focus);
  }
  return s;
}

// Carries the result of an idle pass over to the buttons and a few menu items. Most buttons go
// through MainWindowRoutingEnable, so that one without a command stays off whatever the computed
// state says.
void MainWindow::ApplyIdle(const IdleState& t) {
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "Cutbutton1"), t.Cut);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "CopyButton1"), t.Copy);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "PasteButton1"), t.Paste);
  QAction* hilite = MainWindowRoutingItem(this, "doHiliteBtn");
  MainWindowRoutingEnable(hilite, t.Hilite);
  SetButtonImage(hilite, t.HiliteImage);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "SaveButton1"), t.Save);
  SetButtonImage(MainWindowRoutingItem(this, "UnitSystemButton1"),
                 t.UnitSystemImage);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "SolveTableButton1"),
                          t.SolveTable);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "UpdateGuessesButton1"),
                          t.UpdateGuesses);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "NewPlotButton1"),
                          t.NewPlot);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "PropertyPlotButton1"),
                          t.PropertyPlot);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "OverlayPlotButton1"),
                          t.OverlayPlot);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "AddPlotTextButton1"),
                          t.AddPlotText);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "SolnWindowButton1"),
                          t.SolutionButton);
  // These menu items are also set when the Windows menu is prepared; setting them here keeps them
  // in step with their buttons between openings.
  MainWindowRoutingItem(this, "Solution1")->setEnabled(t.SolutionButton);
  MainWindowRoutingItem(this, "Residuals1")->setEnabled(t.ResidualsItem);
  MainWindowRoutingItem(this, "ComputationalFlow1")->setEnabled(t.FlowItem);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "ResButton"),
                          t.ResidualsItem);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "CompFlowButton"),
                          t.FlowItem);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "IntegralButton"),
                          t.IntegralButton);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "ArraysButton"),
                          t.ArraysButton);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "LookupButton"),
                          t.LookupButton);
  MainWindowRoutingEnable(MainWindowRoutingItem(this, "PlotWindowButton"),
                          t.PlotWindowButton);
  EnableWindowButtons();
  MainWindowRoutingItem(this, "MacrowW")->setVisible(t.MacroButtonVisible);
  MainWindowRoutingItem(this, "PlayMacroButton")
      ->setVisible(t.PlayMacroVisible);
  const QString caption = ToQString(t.Caption);
  // The idle pass runs often, so the title is set only when it differs, which avoids needless work
  // in the window system.
  if (caption != windowTitle()) setWindowTitle(caption);
}

void MainWindow::HoldCommandsForMacroRun(bool hold) {
  // Only the actions this method switched off come back on, so one that was already off before the
  // run is not enabled by mistake. Actions deleted in the meantime show up as null and are
  // skipped.
  if (!hold) {
    for (const QPointer<QAction>& item : held_)
      if (item) item->setEnabled(true);
    // The list has to be empty before the idle pass is asked for, since Idle returns early while
    // anything is held. That pass then corrects states that changed during the run.
    held_.clear();
    idle_pending_ = true;
    ScheduleIdle();
    return;
  }
  // A second hold changes nothing, so holds do not nest: the first release ends them all.
  if (!held_.empty()) return;
  const auto off = [this](QAction* item) {
    if (item == nullptr || !item->isEnabled()) return;
    held_.emplace_back(item);
    item->setEnabled(false);
  };
  // A menu that is off neither opens nor takes its shortcuts.
  for (QAction* menu : menuBar()->actions())
    if (menu->menu() != windows_menu_) off(menu);
  // The Windows menu stays usable during the run, so its calculator item has to be switched off
  // separately.
  off(MainWindowRoutingItem(this, "Calculator1"));
  if (speedbar_ == nullptr) return;
  // The window buttons stay with their Windows menu items.
  static const QStringList kWindowButtons = {
      QStringLiteral("EqnWindowButton1"), QStringLiteral("FmtEqnsWindowButton1"),
      QStringLiteral("SolnWindowButton1"), QStringLiteral("ResButton"),
      QStringLiteral("CompFlowButton"), QStringLiteral("ArraysButton"),
      QStringLiteral("ParametricWindowButton1"),
      QStringLiteral("IntegralButton"), QStringLiteral("LookupButton"),
      QStringLiteral("PlotWindowButton"),
      QStringLiteral("DiagramWindowButton1"), QStringLiteral("ReportButton")};
  for (QAction* button : speedbar_->actions())
    if (!kWindowButtons.contains(button->objectName())) off(button);
}

void MainWindow::Idle() {
  // Restarted before the early returns, so a pass that ends without applying anything still counts
  // towards the pause.
  idle_clock_.restart();
  // The held commands come back when the run ends, not from idle states.
  if (!held_.empty()) return;
  const CommandSnapshot s = TakeSnapshot();
  const IdleState t = IdleStates(s);
  // The decision function can ask for everything to be left as it is, and the value hint is then
  // not updated either.
  if (!t.Apply) return;
  ApplyIdle(t);
  if (s.FrontKind != kWinEquations || equations_form_ == nullptr) return;
  // The value hint of the selection.
  TOwnerDrawMemo* editor = equations_form_->theEditor();
  const QTextCursor cursor = editor->textCursor();
  const std::optional<std::string> hint = ValueHint(
      FromQString(cursor.selectedText()), cursor.position(),
      cursor.position() >= cursor.selectionStart() &&
          cursor.position() <= cursor.selectionEnd());
  // An empty text removes the hint of the previous selection, which would otherwise linger.
  editor->setToolTip(hint ? ToQString(*hint) : QString());
}

// Decides whether an idle pass may run now, must wait for the rest of the pause, or has to be put
// off. It is called each time the event loop is about to wait and again from the timer, so it has
// to be cheap when nothing is pending.
void MainWindow::ScheduleIdle() {
  if (!idle_pending_) return;
  // The request stays pending on these returns, so the pass is made up for once the calculation,
  // the animation or the nested event loop is over.
  if (G().CalcBusy || AnimationRuns()) return;
  if (QThread::currentThread()->loopLevel() > 1) return;
  // Before the first pass the clock is not valid, which counts as a full pause. With 40 ms gone
  // since the last pass, the timer is set for the remaining 60.
  const qint64 since = idle_clock_.isValid() ? idle_clock_.elapsed()
                                             : kIdlePauseMs;
  if (since >= kIdlePauseMs) {
    // Cleared before the pass, so that a change made while it runs can ask for another one.
    idle_pending_ = false;
    Idle();
    return;
  }
  if (!idle_timer_->isActive())
    idle_timer_->start(static_cast<int>(kIdlePauseMs - since));
}

void MainWindow::InstallHooks() {
  // The member of the same name hides the free function inside this class, so the namespace has to
  // be spelled out; otherwise the hook would call itself.
  ChooseColour = [this](std::int32_t colour) {
    return kyv::ChooseColour(this, colour);
  };
  idle_timer_ = new QTimer(this);
  idle_timer_->setSingleShot(true);
  connect(idle_timer_, &QTimer::timeout, this, [this] { ScheduleIdle(); });
  // The dispatcher gives this signal when it has no more events to handle and is about to sleep,
  // which is the moment meant by idle.
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
    connect(d, &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { ScheduleIdle(); });
  // Only marks the need for a pass; the Paste states are then worked out when the event loop next
  // comes to rest.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { idle_pending_ = true; });
  // A filter on the application object sees the events of every widget in the program before they
  // are delivered, so what eventFilter does for each of them has to be quick.
  qApp->installEventFilter(this);
}

// ---------------------------------------------------------------------
// Message hook

// Enter and Escape pressed in another window while the preview waits act
// in the preview, so that the user cannot leave the print job hanging.
static bool ForwardToPreview(QObject* watched, const QKeyEvent& key) {
  TPreviewDlg* preview = TPreviewDlg::Waiting();
  const auto* target = qobject_cast<QWidget*>(watched);
  if (preview == nullptr || target == nullptr) return false;
  // Keys pressed in the preview itself take their normal way; passing them on would deliver them
  // twice.
  if (target == preview || preview->isAncestorOf(target)) return false;
  return preview->ForwardKey(key.key());
}

// Decides whether a key press is used up here or goes on to its widget; true means it goes no
// further. The order of the checks is the order of precedence: print preview, dialogs and
// calculator, help, front window, stop key, keypad decimal.
bool MainWindow::HookKeyPress(QObject* watched, QKeyEvent* key) {
  if (ForwardToPreview(watched, *key)) return true;
  const auto calculator = made_.find(kWinCalculator);
  const QWidget* focus = QApplication::focusWidget();
  const bool calculator_active = calculator != made_.end() &&
                                 calculator->second != nullptr &&
                                 focus != nullptr &&
                                 calculator->second->isAncestorOf(focus);
  // Dialogs and the calculator keep their keys. The preview check has to stand above this line,
  // since it must work while a dialog is active.
  if (DialogIsActive() || calculator_active) return false;
  const int k = key->key();
  // F1 in a dialog is the dialog's; over the windows, the front one's.
  if (k == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
    HelpKeyPressed();
    return true;
  }
  DocumentWindow* front = FrontWindow();
  const bool window_key = k == Qt::Key_Tab || k == Qt::Key_Return ||
                          k == Qt::Key_Enter || k == Qt::Key_Left ||
                          k == Qt::Key_Right || k == Qt::Key_Up ||
                          k == Qt::Key_Down;
  // Tab, Enter and the arrows would otherwise move the focus or act on a widget. Diagram and Plot
  // windows are asked first, and when they decline, the key goes on to the checks below.
  if (window_key && front != nullptr &&
      (front->Tag() == kWinDiagram || front->Tag() == kWinPlot) &&
      front->HookKey(*key))
    return true;
  // Escape has this meaning only while the program is busy; at other times it goes on to the
  // widget with the focus.
  if (k == Qt::Key_Escape && RefuseWhileBusy()) {
    if (auto* services = dynamic_cast<QtServices*>(G().services.get()))
      services->RequestStop();
    return true;
  }
  const bool keypad_decimal =
      (k == Qt::Key_Period || k == Qt::Key_Comma) &&
      key->modifiers().testFlag(Qt::KeypadModifier);
  if (keypad_decimal && k == Qt::Key_Period && KeypadDecimalTypesComma()) {
    // The replacement drops the keypad modifier and carries its own text, so it reaches the widget
    // as an ordinary comma.
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma,
                    key->modifiers() & ~Qt::KeypadModifier,
                    QStringLiteral(","));
    // The new event passes through the same filter, but in_hook_ is still set, so it is not
    // examined here a second time. The original key is then used up and no period is typed as
    // well.
    QCoreApplication::sendEvent(watched, &comma);
    return true;
  }
  return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Catches the moment the Solution window's frame is first shown, while solution_placed_ is still
  // false; the event itself goes on as usual.
  if (type == QEvent::Show && !solution_placed_ &&
      slots_.At(kSlotSolution) != nullptr &&
      watched == slots_.At(kSlotSolution)->SubWindow())
    PlaceNewSolutionWindow();
  if ((watched == hilite_button_ || watched == plot_button_) &&
      type == QEvent::MouseButtonPress) {
    // Both buttons act on the press and use it up in every case, so the tool button does not go
    // down and its own handler, which is empty, is not needed.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == hilite_button_) {
      if (hilite_button_->isEnabled()) OnHiliteButtonPressed(mouse->button());
      return true;
    }
    // The right button is served before the enabled test, because PlotWindowButtonRightDown checks
    // for itself whether there are enough plots.
    if (mouse->button() == Qt::RightButton) {
      PlotWindowButtonRightDown();
      return true;
    }
    if (plot_button_->isEnabled())
      PlotWindowButtonClick(
          mouse->modifiers().testFlag(Qt::ControlModifier));
    return true;
  }
  switch (type) {
    case QEvent::KeyPress:
      idle_pending_ = true;
      // A key press sent from inside the hook, such as the replaced comma, arrives here again. The
      // flag lets it through untouched instead of starting a second round.
      if (!in_hook_) {
        in_hook_ = true;
        const bool handled =
            HookKeyPress(watched, static_cast<QKeyEvent*>(event));
        in_hook_ = false;
        if (handled) return true;
      }
      break;
    case QEvent::KeyRelease: {
      idle_pending_ = true;
      // The time is noted only for keys released over a Diagram window with no dialog active.
      const DocumentWindow* front = FrontWindow();
      if (front != nullptr && front->Tag() == kWinDiagram && !DialogIsActive())
        DiagramKeyUpTime = G().clock->TickCount();
      break;
    }
    // These events can change the focus, the selection or the front window, so they request an
    // idle pass and are otherwise left alone.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
      idle_pending_ = true;
      break;
    default:
      break;
  }
  if (TerminateRequested) {
    // The request is cleared before the exit is scheduled, so that it is scheduled once. The zero
    // timer puts OnExit off until the current event is finished, so the window is not closed from
    // within its own event filter.
    TerminateRequested = false;
    QTimer::singleShot(0, this, [this] { OnExit(); });
  }
  return false;
}

}  // namespace kyv

// TAboutBox.cpp - the start-up box and the textbook menu chooser.
#include "library/ui/TAboutBox.h"

#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/model/Globals.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace {

// Drives the start-up box through loading and a timed wait, and runs a small chooser for textbook
// menu files. ShowLoading puts the box up while the caller works; WaitEvent then blocks in a local
// event loop until a button, a key, the timer or closing the box ends it. These routes meet in
// EndWait, and `waiting_` decides whether they have any effect. The chooser is an ordinary modal
// dialog whose selected row is handed back as an index into the names it was given.
constexpr int kAboutBoxHelpContext = 83;
constexpr int kChooserWidth = 433;
constexpr int kChooserHeight = 147;
constexpr int kAboutBoxButtonWidth = 120;
constexpr int kAboutBoxButtonHeight = 30;
constexpr int kMargin = 24;

// The label belongs to `parent`, which deletes it, so the box's label pointers must not be deleted
// by hand.
QLabel* Line(QWidget* parent, const char* name, const std::string& text,
             int top) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setObjectName(name);
  label->setGeometry(kMargin, top, kStartupBoxWidth - 2 * kMargin, 20);
  return label;
}

// Uses the box's present size, so the size must be set before this is called. A chooser of 433 by
// 147 is placed 216 left of and 73 above the centre. Without a main window the position is left
// alone.
void CentreOn(QWidget& box, const QWidget* main_window) {
  if (main_window == nullptr) return;
  // A window just maximised has not got its new size from the window
  // manager yet: it will fill the screen's room.
  const QRect outer = main_window->isMaximized() && main_window->screen()
                          ? main_window->screen()->availableGeometry()
                          : main_window->frameGeometry();
  box.move(outer.center() - QPoint(box.width() / 2, box.height() / 2));
}

// The key code the wait reads: Enter 13, Esc 27, letters upper case.
int WaitKeyCode(const QKeyEvent& event) {
  // Qt's codes for Return, Enter and Escape lie above 255, so they are mapped by hand. Letter
  // codes are the upper case characters whatever Shift does, so P gives 80. Arrows, function keys
  // and the like give 0.
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    default:
      return event.key() < 256 ? event.key() : 0;
  }
}

}  // namespace

TAboutBox::TAboutBox(QWidget* main_window, const StartupBoxLines& lines)
    : TDlgForm(main_window, kAboutBoxHelpContext), main_window_(main_window) {
  setWindowTitle(QStringLiteral(" "));
  // CustomizeWindowHint drops the default title bar controls, and only the title itself is asked
  // for again, so no close button is requested.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  setFixedSize(kStartupBoxWidth, kStartupBoxHeight);
  setCursor(Qt::ArrowCursor);
  auto* product = new QLabel(QStringLiteral("KYV"), this);
  QFont big = product->font();
  big.setPointSize(big.pointSize() * 3);
  big.setBold(true);
  product->setFont(big);
  product->setGeometry(kMargin, 16, kStartupBoxWidth - 2 * kMargin, 60);
  VersionStr = Line(this, "VersionStr", "Version " + lines.VersionStr, 84);
  MemoryStr = Line(this, "MemoryStr", lines.MemoryStr, 112);
  ID1 = Line(this, "ID1", lines.ID[0], 140);
  ID2 = Line(this, "ID2", lines.ID[1], 160);
  ID3 = Line(this, "ID3", lines.ID[2], 180);
  OS = Line(this, "OS", lines.OS, 208);
  LV = Line(this, "LV", lines.LV, 236);
  Loading = Line(this, "Loading", "Loading files ... ", 264);
  const int button_top = kStartupBoxHeight - kAboutBoxButtonHeight - 16;
  SETUPPRFButton = new QPushButton(tr("  &Preferences"), this);
  SETUPPRFButton->setObjectName("SETUPPRFButton");
  SETUPPRFButton->setGeometry(kMargin, button_top, kAboutBoxButtonWidth,
                              kAboutBoxButtonHeight);
  OKButton = new QPushButton(tr("&Continue"), this);
  OKButton->setObjectName("OKButton");
  // Enter belongs to the wait, which ignores it with Ctrl held.
  OKButton->setAutoDefault(false);
  SETUPPRFButton->setAutoDefault(false);
  OKButton->setToolTip(tr("Start KYV with default settings"));
  OKButton->setGeometry(kStartupBoxWidth - kMargin - kAboutBoxButtonWidth,
                        button_top, kAboutBoxButtonWidth,
                        kAboutBoxButtonHeight);
  // Stays hidden while files load; WaitEvent shows it in place of the loading line.
  OKButton->hide();
  if (!lines.show_preferences) {
    SETUPPRFButton->hide();
    OKButton->move(CentredLeft(kStartupBoxWidth, kAboutBoxButtonWidth),
                   button_top);
  }
  // Both handlers return at once unless a wait is running, so a click on Preferences during
  // loading does nothing.
  connect(OKButton, &QPushButton::clicked, this, [this] { EndWait(); });
  connect(SETUPPRFButton, &QPushButton::clicked, this,
          [this] { RunPreferences(); });
}

void TAboutBox::ShowLoading() {
  Loading->show();
  CentreOn(*this, main_window_);
  show();
  raise();
  // The caller may load files without returning to an event loop, so the box is given its chance
  // to paint here. Input handled by this call finds `waiting_` false and cannot start or end a
  // wait.
  QCoreApplication::processEvents();
}

void TAboutBox::WaitEvent(std::uint32_t wait_ms) {
  Loading->hide();
  OKButton->show();
  OKButton->setFocus();
  // A box already put up by ShowLoading keeps its place, even if the user has moved it.
  if (!isVisible()) {
    CentreOn(*this, main_window_);
    show();
  }
  // The box is left on screen with `waiting_` false, so Continue and Preferences have no effect.
  if (wait_ms == 0) return;  // no wait at all
  waiting_ = true;
  wait_ms_ = wait_ms;
  wait_start_ = G().clock->TickCount();
  // Local to the call, so a wait that ends early takes its timer with it and no late timeout can
  // end a later wait.
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, this, [this] { EndWait(); });
  timer.start(static_cast<int>(wait_ms));
  // Queued, not called directly, so that it runs inside the loop below. Quitting a loop that has
  // not started would have no effect.
  if (OnWaitStarted)
    QTimer::singleShot(0, this, [this] { OnWaitStarted(*this); });
  if (waiting_) loop_.exec();
  // Needed when the loop stops by a way other than EndWait, such as the application exiting.
  waiting_ = false;
}

void TAboutBox::reject() {
  // Done first, so that WaitEvent returns too; outside a wait it changes nothing.
  EndWait();
  TDlgForm::reject();
}

void TAboutBox::EndWait() {
  // Timer, key, button and close can follow each other closely. The first one ends the wait and
  // the rest stop here.
  if (!waiting_) return;
  waiting_ = false;
  loop_.quit();
}

void TAboutBox::RunPreferences() {
  if (!waiting_) return;
  // The box stays on top of other windows, so it has to go before the preferences open.
  hide();
  preferences_opened_ = true;
  if (OpenPreferences) OpenPreferences();
  // The wait counts as running while the preferences are open, so the timer may end it meanwhile
  // and this call then does nothing. Even so, WaitEvent cannot return before OpenPreferences has,
  // since the loop is still inside this handler.
  EndWait();
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  if (!waiting_) {
    // Neither Esc nor Enter closes the box outside the wait.
    if (WaitKeyCode(*event) == 13 || WaitKeyCode(*event) == 27) return;
    TDlgForm::keyPressEvent(event);
    return;
  }
  // The time is tested whenever a key arrives as well.
  if (StartupWaitOver(wait_start_, G().clock->TickCount(), wait_ms_)) {
    EndWait();
    return;
  }
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  // Keys during the wait are not passed on to the base form, so Esc ends the wait here without
  // going through reject.
  switch (WaitKeyAction(WaitKeyCode(*event), ctrl)) {
    case WaitAction::End:
      EndWait();
      break;
    case WaitAction::Preferences:
      RunPreferences();
      break;
    case WaitAction::None:
      break;
  }
}

TSelTXB::TSelTXB(QWidget* main_window, const QStringList& names)
    : TDlgForm(main_window) {
  setWindowTitle(tr("Select .TXB file"));
  resize(kChooserWidth, kChooserHeight);
  auto* folder_label = new QLabel(
      tr("The following textbook menu (.txb) files are in the USERLIB folder."),
      this);
  folder_label->setObjectName("FolderLabel");
  auto* choice_label =
      new QLabel(tr("Select the file you wish to automatically load."), this);
  choice_label->setObjectName("ChoiceLabel");
  TextbookList = new QListWidget(this);
  TextbookList->setObjectName("TextbookList");
  // Rows keep the order of `names`, which is what lets a row number serve as an index into it.
  // With three names, row 2 starts out selected.
  TextbookList->addItems(names);
  if (!names.isEmpty())
    TextbookList->setCurrentRow(static_cast<int>(names.size()) - 1);
  OKBtn = new QPushButton(tr("OK"), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  CancelBtn->setObjectName("CancelBtn");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(TextbookList, 1);
  row->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(folder_label);
  layout->addWidget(choice_label);
  layout->addLayout(row);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // A double click selects its row first, so accepting at once returns the row that was clicked.
  connect(TextbookList, &QListWidget::itemDoubleClicked, this,
          &QDialog::accept);
  CentreOn(*this, main_window);
}

std::optional<std::size_t> TSelTXB::Choice() const {
  const int row = TextbookList->currentRow();
  // Qt gives -1 when there is no current row, as with an empty list, and a cast to size_t would
  // turn that into a huge index.
  if (row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

std::optional<std::size_t> ChooseTextbookFile(QWidget* main_window,
                                              const QStringList& names) {
  TSelTXB dialog(main_window, names);
  // The caller gets nullopt both for Cancel and for OK with nothing selected, and cannot tell them
  // apart.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace kyv

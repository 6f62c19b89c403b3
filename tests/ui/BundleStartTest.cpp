// BundleStartTest.cpp - a distributable program started from its bundle:
// its data folder beside it, its entry's document, no tool bar, the
// entry's read-only equations and Ctrl held at start.
#include "DesktopFixture.h"
#include "ModalPoll.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolBar>

#include "app/DistributableBuild.h"
#include "app/DistributableSetup.h"
#include "app/DocumentCommands.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TSAStartup.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/model/ProgramTablesArea.h"
#include "core/settings/DistributableRecord.h"
#include "editor/ui/TEquationForm.h"
#include "external/ExternalLoaders.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr char kPump[] = "head = 12\nflow = head * 3\n";
constexpr char kFan[] = "speed = 4\nair = speed * 2\n";

// The texts of `menu`'s items from `from` on, "-" for separators.
std::vector<std::string> ItemTexts(const QMenu& menu, qsizetype from) {
  std::vector<std::string> texts;
  const QList<QAction*> items = menu.actions();
  for (qsizetype i = from; i < items.size(); ++i)
    texts.push_back(items[i]->isSeparator() ? "-" : items[i]->text().toStdString());
  return texts;
}

QMenu* MenuNamed(MainWindow& w, const QString& caption) {
  for (QAction* menu : w.menuBar()->actions())
    if (menu->text() == caption) return menu->menu();
  return nullptr;
}

QAction* ItemNamed(const QMenu& menu, const QString& text) {
  for (QAction* item : menu.actions())
    if (item->text() == text) return item;
  return nullptr;
}

class BundleStartTest : public DesktopTest {
 protected:
  // A bundle whose bin/kyv holds one entry, Pump.KYV, with `flags`; its
  // data folder has the shipped files.
  // With `picture` (a file), the program shows it at start as `kind`.
  void MakeBundle(const EntryFlags& flags, const fs::path& picture = {},
                  int kind = kStartupNone) {
    MakeBundleWith(
        [&](DistributableSetup& setup) {
          Enter(setup, 1, "Pump.KYV", "Pump.KYV", flags);
          if (!picture.empty()) {
            setup.Startup = StartupChoice::Figure;
            setup.FigureName = picture.string();
          }
        },
        kind);
  }

  // Entry n of `setup`: a document of docs_ (or "-"), its menu text.
  void Enter(DistributableSetup& setup, int n, const std::string& file,
             const std::string& menu, const EntryFlags& flags,
             const std::string& help = {}) {
    setup.ShowEntry(n);
    setup.Shown.FileName = file == "-" ? file : (docs_.path() / file).string();
    setup.Shown.MenuText = menu;
    setup.Shown.Flags = flags;
    setup.Shown.HelpFile = help;
    setup.GetFileInfo(n);
  }

  // A bundle of what `fill` enters; the author saves Pump.KYV and
  // Fan.KYV first.
  void MakeBundleWith(const std::function<void(DistributableSetup&)>& fill,
                      int kind) {
    program_file_.clear();  // the author's own program
    DesktopProgram* author = Start({"/mult"});
    ASSERT_NE(author, nullptr);
    author->window->SetEquationsText(kFan);
    ASSERT_TRUE(SaveDocument((docs_.path() / "Fan.KYV").string(), false, false));
    author->window->SetEquationsText(kPump);
    ASSERT_TRUE(SaveDocument((docs_.path() / "Pump.KYV").string(), false, false));
    DistributableSetup setup;
    fill(setup);
    setup.FillRecord(kind);
    const fs::path bundle = docs_.path() / "pump";
    fs::create_directories(bundle / "bin");
    fs::create_directories(bundle / "data");
    for (const char* name : {"UNITS.TXT", "Constants.txt", "KYV.DFT"})
      fs::copy_file(data_.path() / name, bundle / "data" / name);
    const fs::path fake = docs_.path() / "program";
    std::ofstream(fake, std::ios::binary) << std::string(4096, '\x7f');
    ASSERT_EQ(WriteDistributableProgram(bundle / "bin" / "kyv", fake, setup.Rec,
                                        setup.FileRefs, kind),
              0);
    program_file_ = bundle / "bin" / "kyv";
    programs_.clear();  // one program at a time: the shared area is one
  }
};

TEST_F(BundleStartTest, StartsItsEntryWithoutAToolBar) {
  EntryFlags flags = DefaultEntryFlags();
  flags[kFlagEquationsReadOnly] = false;
  ASSERT_NO_FATAL_FAILURE(MakeBundle(flags));
  DesktopProgram* p = Start({"other.KYV"});
  ASSERT_NE(p, nullptr);
  MainWindow& w = *p->window;
  EXPECT_TRUE(DistributableProgram());
  EXPECT_EQ(fs::weakly_canonical(G().ProgramFolder),
            fs::weakly_canonical(docs_.path() / "pump" / "data"));
  EXPECT_EQ(w.EquationsEditor()->toPlainText().toStdString(), kPump);
  EXPECT_TRUE(G().CompiledOK);
  EXPECT_TRUE(w.Speedbar()->isHidden());
  EXPECT_FALSE(w.EquationsEditor()->isReadOnly());
  // The outside property library's procedure is there to be called.
  const auto& procedures = ProgramTables().External.Procedures;
  EXPECT_TRUE(
      std::any_of(procedures.begin(), procedures.end(),
                  [](const auto& r) { return r.UCName == "KYVREFP6"; }));
  // The Help menu: no more than the items it starts with, as the entry
  // names no help file and the program has no start-up message.
  QMenu* help = nullptr;
  for (QAction* menu : w.menuBar()->actions())
    if (menu->text() == "&Help") help = menu->menu();
  ASSERT_NE(help, nullptr);
  const QList<QAction*> items = help->actions();
  EXPECT_EQ(items.size(), w.HelpFixedItems());
  for (QAction* item : items) {
    // "Help for External Libraries" is a submenu of the menu's own.
    EXPECT_FALSE(item->text().startsWith("Help for ") && item->menu() == nullptr)
        << item->text().toStdString();
    EXPECT_NE(item->text(), "View startup message");
  }
}

// A new entry's equations are read-only.
TEST_F(BundleStartTest, ReadOnlyEntryAndCtrlHeld) {
  ASSERT_NO_FATAL_FAILURE(MakeBundle(DefaultEntryFlags()));
  DesktopProgram* p = Start({}, /*ctrl=*/true);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(DistributableProgram());
  EXPECT_EQ(p->window->EquationsEditor()->toPlainText().toStdString(), kPump);
  EXPECT_TRUE(p->window->EquationsEditor()->isReadOnly());
  EXPECT_TRUE(G().EquationsText.isReadOnly);
  EXPECT_FALSE(G().CompiledOK);  // Ctrl held: no start-up compile
}

// The start-up picture is read from the program file and decoded.
TEST_F(BundleStartTest, StartupPictureIsDecoded) {
  const struct {
    const char* file;
    const char* format;
    int kind;
  } cases[] = {{"logo.bmp", "BMP", kStartupBitmap},
               {"logo.jpg", "JPG", kStartupJpeg}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const fs::path file = docs_.path() / c.file;
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), c.format));
    fs::remove_all(docs_.path() / "pump");
    ASSERT_NO_FATAL_FAILURE(MakeBundle(DefaultEntryFlags(), file, c.kind));
    QSize shown;
    int top = -1;
    WhenModalOpens<TSAStartup>([&](TSAStartup& dialog) {
      shown = dialog.Image1->pixmap().size();
      top = dialog.y();
      dialog.accept();
    });
    ASSERT_NE(Start({}), nullptr);
    EXPECT_EQ(shown, QSize(40, 30));
    EXPECT_GE(top, 48);
    programs_.clear();
  }
}

// Two documents and a separator: the File menu lists them under the
// program's rule, the entry named on the command line opens with its own
// permissions, caption and Help items, and choosing the other entry
// re-reads it from the program file with its rules.
TEST_F(BundleStartTest, EntriesOfTheFileMenuWithTheirOwnRules) {
  const fs::path help = docs_.path() / "fan-help.txt";
  std::ofstream(help) << "How to run the fan.";
  EntryFlags fan = DefaultEntryFlags();
  fan[kFlagEquationsVisible] = false;
  fan[kFlagCalculateMenu] = false;
  fan[kFlagTableMenu] = false;
  fan[kFlagPlotMenu] = false;
  fan[kFlagLookupTables] = false;
  ASSERT_NO_FATAL_FAILURE(MakeBundleWith(
      [&](DistributableSetup& setup) {
        Enter(setup, 1, "Pump.KYV", "Pump.KYV", DefaultEntryFlags());
        Enter(setup, 2, "-", "-", DefaultEntryFlags());
        Enter(setup, 3, "Fan.KYV", "Fan", fan, help.string());
        setup.Startup = StartupChoice::Message;  // with an empty message
      },
      kStartupMessage));
  std::string message = "(none)";
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
    message = box.text().toStdString();
    icon = box.icon();
    box.accept();
  });
  DesktopProgram* p = Start({"/3", "other.KYV"});
  ASSERT_NE(p, nullptr);
  MainWindow& w = *p->window;
  w.Idle();
  EXPECT_EQ(message, "");
  EXPECT_EQ(icon, QMessageBox::Information);
  EXPECT_EQ(G().DistributableIndex, 3);
  EXPECT_EQ(w.EquationsEditor()->toPlainText().toStdString(), kFan);
  EXPECT_EQ(w.windowTitle().toStdString(), "KYV Distributable  kyv:  Fan");
  ASSERT_NE(w.EquationsForm(), nullptr);
  EXPECT_FALSE(w.EquationsForm()->isVisible());
  QMenu* file = MenuNamed(w, QStringLiteral("&File"));
  ASSERT_NE(file, nullptr);
  const std::vector<std::string> documents = ItemTexts(*file, w.FixedFileItems());
  EXPECT_EQ(documents,
            (std::vector<std::string>{"-", "1. Pump.KYV", "-", "2. Fan"}));
  const struct {
    const char* menu;
    bool on;
  } fan_menus[] = {{"&Calculate", false}, {"&Tables", false}, {"&Plots", false},
                   {"&File", true}, {"&Help", true}};
  for (const auto& m : fan_menus) {
    SCOPED_TRACE(m.menu);
    QMenu* menu = MenuNamed(w, QString::fromLatin1(m.menu));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuAction()->isEnabled(), m.on);
  }
  QMenu* windows = MenuNamed(w, QStringLiteral("&Windows"));
  ASSERT_NE(windows, nullptr);
  emit windows->aboutToShow();
  EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("Equations1"))->isEnabled());
  QMenu* help_menu = MenuNamed(w, QStringLiteral("&Help"));
  ASSERT_NE(help_menu, nullptr);
  EXPECT_EQ(ItemTexts(*help_menu, w.HelpFixedItems()),
            (std::vector<std::string>{"Help for Fan.KYV", "View startup message"}));

  // The help file gone: a warning naming it.
  fs::remove(help);
  std::string warning;
  WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
    warning = box.text().toStdString();
    icon = box.icon();
    box.accept();
  });
  ItemNamed(*help_menu, QStringLiteral("Help for Fan.KYV"))->trigger();
  EXPECT_EQ(warning, help.string() + " was not found.");
  EXPECT_EQ(icon, QMessageBox::Warning);

  // The first entry: its document, read-only, with every menu.
  ItemNamed(*file, QStringLiteral("1. Pump.KYV"))->trigger();
  w.Idle();
  EXPECT_EQ(G().DistributableIndex, 1);
  EXPECT_EQ(w.EquationsEditor()->toPlainText().toStdString(), kPump);
  EXPECT_TRUE(w.EquationsEditor()->isReadOnly());
  EXPECT_EQ(w.windowTitle().toStdString(), "KYV Distributable  kyv:  Pump");
  for (const char* name : {"&Calculate", "&Tables", "&Plots"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(MenuNamed(w, QString::fromLatin1(name))->menuAction()->isEnabled());
  }
  emit windows->aboutToShow();
  EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("Equations1"))->isEnabled());
  EXPECT_EQ(ItemTexts(*help_menu, w.HelpFixedItems()),
            std::vector<std::string>{"View startup message"});
  EXPECT_EQ(ItemTexts(*file, w.FixedFileItems()), documents);
}

// A program file whose document offset lies past its end: the
// input/output error, once, then an empty document.
TEST_F(BundleStartTest, DamagedProgramFileStartsEmpty) {
  ASSERT_NO_FATAL_FAILURE(MakeBundle(DefaultEntryFlags()));
  {
    std::fstream f(program_file_, std::ios::binary | std::ios::in | std::ios::out);
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    f.seekp(size - 4 - static_cast<std::streamoff>(kDistributableBlockBytes) +
            EntryDocumentPosOffset(1));
    const char past_end[4] = {0, 0, 0, 0x40};
    f.write(past_end, 4);
    ASSERT_TRUE(f.good());
  }
  // Every box of the start, answered; the poll ends with the test.
  auto boxes = std::make_shared<std::vector<QMessageBox::Icon>>();
  auto texts = std::make_shared<std::vector<std::string>>();
  WhenModalOpens<QMessageBox>(
      [boxes, texts](QMessageBox& box) {
        boxes->push_back(box.icon());
        texts->push_back(box.text().toStdString());
        box.accept();
        return false;
      },
      /*tries=*/500);
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(DistributableProgram());
  EXPECT_EQ(*boxes, std::vector<QMessageBox::Icon>{QMessageBox::Critical});
  EXPECT_EQ(*texts, std::vector<std::string>{"Unexpected I/O error: number 100"});
  EXPECT_TRUE(p->window->EquationsEditor()->toPlainText().isEmpty());
}

// The units are those stored at the build: a unit the data folder's
// UNITS.TXT gains later is unknown to the bundle, known to the author.
TEST_F(BundleStartTest, UnitsAddedAfterTheBuildAreUnknown) {
  ASSERT_NO_FATAL_FAILURE(MakeBundle(DefaultEntryFlags()));
  for (const fs::path& units :
       {docs_.path() / "pump" / "data" / "UNITS.TXT", data_.path() / "UNITS.TXT"})
    std::ofstream(units, std::ios::app) << "\nzorch 3.5\n";
  const auto known = [] {
    const auto& list = ProgramTables().UnitList;
    return std::any_of(list.begin(), list.end(),
                       [](const auto& u) { return u.Name == "zorch"; });
  };
  ASSERT_NE(Start({}), nullptr);
  EXPECT_TRUE(DistributableProgram());
  EXPECT_FALSE(known());
  programs_.clear();
  program_file_.clear();
  ASSERT_NE(Start({"/mult"}), nullptr);
  EXPECT_FALSE(DistributableProgram());
  EXPECT_TRUE(known());
}

// A picture kind that cannot be shown (no picture file at the build, a
// Windows metafile) shows no picture window; the document still opens.
TEST_F(BundleStartTest, StartupPictureThatCannotShow) {
  const fs::path metafile = docs_.path() / "logo.wmf";
  std::ofstream(metafile, std::ios::binary) << std::string("\xD7\xCD\xC6\x9A", 4);
  const struct {
    const char* what;
    fs::path picture;
    int kind;
  } cases[] = {{"no picture file", docs_.path() / "gone.bmp", kStartupBitmap},
               {"metafile", metafile, kStartupMetafile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(docs_.path() / "pump");
    ASSERT_NO_FATAL_FAILURE(MakeBundle(DefaultEntryFlags(), c.picture, c.kind));
    auto shown = std::make_shared<bool>(false);
    WhenModalOpens<TSAStartup>(
        [shown](TSAStartup& dialog) {
          *shown = true;
          dialog.reject();
        },
        /*tries=*/100);
    DesktopProgram* p = Start({});
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(*shown);
    EXPECT_EQ(p->window->EquationsEditor()->toPlainText().toStdString(), kPump);
    programs_.clear();
  }
}

// The bundle as the setup dialog's OK builds it from the desktop program
// of this build: started as its bin/kyv it is a distributable program
// whose data folder is its own; "/2" names an entry past the only one,
// which opens the nearest entry below it.
TEST_F(BundleStartTest, BuiltFromTheProgramOfTheBuild) {
  program_file_.clear();
  DesktopProgram* author = Start({"/mult"});
  ASSERT_NE(author, nullptr);
  author->window->SetEquationsText(kPump);
  const std::string doc = (docs_.path() / "Pump.KYV").string();
  ASSERT_TRUE(SaveDocument(doc, false, false));
  DistributableSetup setup;
  setup.Activate(doc, true);
  setup.ExeName = (docs_.path() / "pump").string();
  BuildHooks hooks;
  hooks.Sources.ProgramFile = KYV_DESKTOP_PATH;
  hooks.Sources.DataFolder = data_.path();
  hooks.ChooseLibraries = [](const std::string&) {
    return std::optional<LibraryChoice>(LibraryChoice{});
  };
  ASSERT_EQ(RunSetupOk(setup, hooks), SetupOutcome::Built);
  program_file_ = docs_.path() / "pump" / "bin" / "kyv";
  EXPECT_GT(fs::file_size(program_file_), fs::file_size(KYV_DESKTOP_PATH));
  programs_.clear();
  DesktopProgram* p = Start({"/2"});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(DistributableProgram());
  EXPECT_EQ(fs::weakly_canonical(G().ProgramFolder),
            fs::weakly_canonical(docs_.path() / "pump" / "data"));
  EXPECT_EQ(G().DistributableIndex, 1);
  EXPECT_EQ(p->window->EquationsEditor()->toPlainText().toStdString(), kPump);
  EXPECT_TRUE(G().CompiledOK);
  EXPECT_EQ(p->window->windowTitle().toStdString(), "KYV Distributable  kyv:  Pump");
}

// Locked to its documents, the program leaves the user's settings as
// they were: its start and exit write nothing into the settings folder.
TEST_F(BundleStartTest, WritesNothingToTheUsersSettings) {
  ASSERT_NO_FATAL_FAILURE(MakeBundle(DefaultEntryFlags()));
  fs::remove_all(ConfigFolder());
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(DistributableProgram());
  p->window->showNormal();
  p->window->close();
  std::vector<std::string> written;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(ConfigFolder(), ec))
    if (!e.is_directory()) written.push_back(e.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{});
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

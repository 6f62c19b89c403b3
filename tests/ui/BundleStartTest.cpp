// BundleStartTest.cpp - a distributable program started from its bundle:
// its data folder beside it, its entry's document, no tool bar, the
// entry's read-only equations and Ctrl held at start.
#include "DesktopFixture.h"
#include "ModalPoll.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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
#include "external/ExternalLoaders.h"

#include <algorithm>
#include <fstream>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr char kPump[] = "head = 12\nflow = head * 3\n";

class BundleStartTest : public DesktopTest {
 protected:
  // A bundle whose bin/kyv holds one entry, Pump.KYV, with `flags`; its
  // data folder has the shipped files.
  // With `picture` (a file), the program shows it at start as `kind`.
  void MakeBundle(const EntryFlags& flags, const fs::path& picture = {},
                  int kind = kStartupNone) {
    program_file_.clear();  // the author's own program
    DesktopProgram* author = Start({"/mult"});
    ASSERT_NE(author, nullptr);
    author->window->SetEquationsText(kPump);
    const std::string doc = (docs_.path() / "Pump.KYV").string();
    ASSERT_TRUE(SaveDocument(doc, false, false));
    DistributableSetup setup;
    setup.ShowEntry(1);
    setup.Shown.FileName = doc;
    setup.Shown.MenuText = "Pump.KYV";
    setup.Shown.Flags = flags;
    setup.GetFileInfo(1);
    if (!picture.empty()) {
      setup.Startup = StartupChoice::Figure;
      setup.FigureName = picture.string();
    }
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

}  // namespace KYV_TEST_UID
}  // namespace kyv

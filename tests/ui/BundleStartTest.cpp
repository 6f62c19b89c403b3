// BundleStartTest.cpp - a distributable program started from its bundle:
// its data folder beside it, its entry's document, no tool bar, the
// entry's read-only equations and Ctrl held at start.
#include "DesktopFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>

#include "app/DistributableBuild.h"
#include "app/DistributableSetup.h"
#include "app/DocumentCommands.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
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
  void MakeBundle(const EntryFlags& flags) {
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
    setup.FillRecord(kStartupNone);
    const fs::path bundle = docs_.path() / "pump";
    fs::create_directories(bundle / "bin");
    fs::create_directories(bundle / "data");
    for (const char* name : {"UNITS.TXT", "Constants.txt", "KYV.DFT"})
      fs::copy_file(data_.path() / name, bundle / "data" / name);
    const fs::path fake = docs_.path() / "program";
    std::ofstream(fake, std::ios::binary) << std::string(4096, '\x7f');
    ASSERT_EQ(WriteDistributableProgram(bundle / "bin" / "kyv", fake, setup.Rec,
                                        setup.FileRefs, kStartupNone),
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
  // The Help menu: no more than its first eight items, as the entry names no
  // help file and the program has no start-up message.
  QMenu* help = nullptr;
  for (QAction* menu : w.menuBar()->actions())
    if (menu->text() == "&Help") help = menu->menu();
  ASSERT_NE(help, nullptr);
  const QList<QAction*> items = help->actions();
  EXPECT_LE(items.size(), 8);
  for (QAction* item : items) {
    EXPECT_FALSE(item->text().startsWith("Help for "))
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

}  // namespace KYV_TEST_UID
}  // namespace kyv

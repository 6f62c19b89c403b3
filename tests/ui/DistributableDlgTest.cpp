// DistributableDlgTest.cpp - File > Make Distributable Program through the
// real main window: the agreement once per run, the setup dialog's pages,
// its refusals and a bundle built; and a bundle of this test program whose
// shared objects outside the base all resolve inside its lib folder.
#include "DesktopFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ModalPoll.h"
#include "app/ui/TStandAloneDlg.h"
#include "core/model/Globals.h"
#include "platform/LoadedObjects.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class DistributableDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
    doc_ = Write(docs_.path(), "pump.KYV", std::string(64, 'd')).string();
    Write(docs_.path(), "program", std::string(3000, 'p'));
  }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  // Fakes for what the bundle is made from, and no library folders.
  void UseFakes(TStandAloneDlg& d) {
    d.Hooks.Sources = BundleSources{};
    d.Hooks.Sources.ProgramFile = docs_.path() / "program";
    d.Hooks.ChooseLibraries = [](const std::string&) {
      return std::optional<LibraryChoice>(LibraryChoice{});
    };
  }
  std::string doc_;
};

// No thanks builds nothing and asks again next time; after I agree the
// setup dialog comes at once.
TEST_F(DistributableDlgTest, AgreementOncePerRun) {
  int agreements = 0;
  int setups = 0;
  auto answer = [&](bool agree) {
    WhenModalOpens<TIAgreeForm>([&agreements, agree](TIAgreeForm& f) {
      ++agreements;
      EXPECT_EQ(f.windowTitle(), QStringLiteral("Agreement "));
      (agree ? f.AgreeButton() : f.DeclineButton())->click();
    });
  };
  auto setup = [&] {
    WhenModalOpens<TStandAloneDlg>([&setups](TStandAloneDlg& d) {
      ++setups;
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Distributable Program Setup"));
      EXPECT_EQ(d.HelpContext(), 187);
      d.reject();
    });
  };
  answer(false);
  Item("StandAlone1")->trigger();
  EXPECT_EQ(agreements, 1);
  EXPECT_EQ(setups, 0);
  answer(true);
  setup();
  Item("StandAlone1")->trigger();
  EXPECT_EQ(agreements, 2);
  EXPECT_EQ(setups, 1);
  setup();
  Item("StandAlone1")->trigger();
  EXPECT_EQ(agreements, 2);
  EXPECT_EQ(setups, 2);
}

// The three pages over the model, OK on the third page, the name refused
// with the field selected, then a bundle built and the dialog accepted.
TEST_F(DistributableDlgTest, PagesRefusalsAndABuild) {
  TStandAloneDlg d(w_);
  UseFakes(d);
  d.Activate(doc_);
  d.show();
  ASSERT_EQ(d.TabSet()->count(), 3);
  EXPECT_EQ(d.TabSet()->tabText(0), QStringLiteral("Startup"));
  EXPECT_EQ(d.TabSet()->tabText(1), QStringLiteral("File Information"));
  EXPECT_EQ(d.TabSet()->tabText(2), QStringLiteral("View and Reorder Files"));
  EXPECT_EQ(d.EXEName()->text().toStdString(), (docs_.path() / "pump").string());
  EXPECT_EQ(d.TXBMenuName()->text(), QStringLiteral("Distributable Files"));
  EXPECT_EQ(d.TXBMenuName()->maxLength(), 75);

  d.TabSet()->setCurrentIndex(1);
  EXPECT_EQ(d.MN1()->text(), QStringLiteral("pump"));
  EXPECT_FALSE(d.CB(5)->isChecked());  // Maximize windows
  EXPECT_FALSE(d.CB(6)->isEnabled());  // Fit Screen follows it
  d.CB(5)->click();
  EXPECT_TRUE(d.CB(6)->isEnabled());
  EXPECT_FALSE(d.CB(13)->isVisibleTo(&d));
  d.FileSpin()->setValue(2);
  d.FN1()->setText(QStringLiteral("-"));
  d.FileSpin()->setValue(1);
  EXPECT_TRUE(d.CB(5)->isChecked());  // entry 1 kept its check

  d.TabSet()->setCurrentIndex(2);
  EXPECT_TRUE(d.DeleteBtn()->isEnabled());
  ASSERT_EQ(d.ListBox()->count(), 2);
  EXPECT_EQ(d.ListBox()->item(0)->text(), QStringLiteral("pump"));
  EXPECT_EQ(d.ListBox()->item(1)->text(), QStringLiteral("-"));
  d.ListBox()->setCurrentRow(1);
  d.ListBox()->Moved(1, 0);
  EXPECT_EQ(d.ListBox()->item(0)->text(), QStringLiteral("-"));
  // OK here applies the order and shows Startup without building.
  d.OkButton()->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.TabSet()->currentIndex(), 0);
  EXPECT_EQ(d.Model.Rec.FileName(1), "-");
  EXPECT_FALSE(d.DeleteBtn()->isEnabled());

  d.EXEName()->setText(QString::fromStdString((docs_.path() / "pump.bin").string()));
  d.OkButton()->click();
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_EQ(services_->boxes[0].text,
            "A distributable program's name must have no extension.");
  EXPECT_EQ(d.EXEName()->selectedText(), d.EXEName()->text());
  EXPECT_FALSE(fs::exists(docs_.path() / "pump"));

  d.EXEName()->setText(QString::fromStdString((docs_.path() / "pump.EXE").string()));
  d.OkButton()->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::is_regular_file(docs_.path() / "pump" / "bin" / "kyv"));
  EXPECT_TRUE(fs::is_regular_file(docs_.path() / "pump" / "pump"));
}

// The settings file saved from the dialog and loaded into a new one.
TEST_F(DistributableDlgTest, SettingsFileButtons) {
  const fs::path file = docs_.path() / "setup.MDI";
  {
    TStandAloneDlg d(w_);
    d.Activate(doc_);
    d.ShowMessageCB()->click();
    d.StartupMessage()->setPlainText(QStringLiteral("Welcome"));
    d.TXBMenuName()->setText(QStringLiteral("Pumps"));
    services_->chosen_files.push_back(file);
    d.SaveMDIFileClick();
  }
  ASSERT_TRUE(fs::exists(file));
  TStandAloneDlg d(w_);
  d.Activate(doc_);
  services_->chosen_files.push_back(file);
  d.OpenVarInfoFileClick();
  EXPECT_TRUE(d.ShowMessageCB()->isChecked());
  EXPECT_EQ(d.StartupMessage()->toPlainText(), QStringLiteral("Welcome"));
  EXPECT_EQ(d.TXBMenuName()->text(), QStringLiteral("Pumps"));
}

// A bundle of this very program: every shared object it needs that is not
// in the base list resolves inside the bundle's lib folder.
TEST_F(DistributableDlgTest, BundleOfTheRunningProgramResolvesInside) {
  DistributableSetup setup;
  setup.Activate(doc_, true);
  const fs::path bundle = docs_.path() / "self";
  BundleSources sources;
  sources.ProgramFile = fs::read_symlink("/proc/self/exe");
  sources.SharedObjects = LoadedSharedObjects();
  setup.FillRecord(0);
  ASSERT_EQ(BuildBundle(bundle, setup, LibraryChoice{}, sources, 0), 0);
  const std::string loader = "/lib64/ld-linux-x86-64.so.2";
  ASSERT_TRUE(fs::exists(loader));
  const std::string command = loader + " --library-path " +
                              (bundle / "lib").string() + " --list " +
                              (bundle / "bin" / "kyv").string();
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string listing;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) listing += buffer;
  ASSERT_EQ(WEXITSTATUS(pclose(pipe)), 0) << listing;
  int inside = 0;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.find("=> ");
    if (arrow == std::string::npos) continue;
    const std::string name = line.substr(line.find_first_not_of(" \t"));
    const std::string soname = name.substr(0, name.find(' '));
    if (IsBaseLibrary(soname)) continue;
    SCOPED_TRACE(line);
    EXPECT_NE(line.find((bundle / "lib").string()), std::string::npos);
    ++inside;
  }
  EXPECT_GT(inside, 3);  // Qt's libraries at least
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

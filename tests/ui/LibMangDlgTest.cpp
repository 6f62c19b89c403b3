// LibMangDlgTest.cpp - the library manager dialog driven as a user drives
// it: system libraries shown checked and not to be unchecked, None and
// OK writing the list, Help enabled by a help file beside the library.
#include "library/ui/TLibMangDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "platform/FileRead.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Runs the library manager dialog on a list file in a temporary folder and follows one user
// library and one system library from loading to the rewritten list. The list is read when the
// dialog is built, so the files must be written before that, and OK writes it back to the same
// path.
class LibMangDlgTest : public CoreTest {
 protected:
  // Binary mode keeps the "\r\n" line ends exactly as given, since the list is compared byte for
  // byte at the end.
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = dir_.path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  fs::path List() const { return dir_.path() / "LibraryManager.txt"; }
  TempDir dir_;
};

TEST_F(LibMangDlgTest, ChecksNoneOkAndHelp) {
  const fs::path lib = Write("mine.LIB", "x = 1");
  Write("mine.pdf", "%PDF");
  const std::string system = (dir_.path() / "KYV_SYSTEM" / "STEAM.LIB").string();
  // The system library is marked N and listed second; the dialog must show it checked all the
  // same, and first.
  Write("LibraryManager.txt",
        lib.string() + " Y\r\n" + system + " N\r\n");
  TLibMangDlg dlg(nullptr, List());
  std::vector<fs::path> shown;
  dlg.OnShowHelp = [&shown](const fs::path& help) { shown.push_back(help); };
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(),
            "Select Library Files that Load when KYV Starts");
  ASSERT_EQ(dlg.ListBox->count(), 2);  // by name: KYV_SYSTEM before mine
  QListWidgetItem* steam = dlg.ListBox->item(0);
  QListWidgetItem* mine = dlg.ListBox->item(1);
  EXPECT_EQ(steam->checkState(), Qt::Checked);
  EXPECT_FALSE(steam->flags() & Qt::ItemIsEnabled);
  EXPECT_FALSE(dlg.HelpBtn->isEnabled()) << "no help beside STEAM.LIB";
  dlg.ListBox->setCurrentRow(1);
  EXPECT_TRUE(dlg.HelpBtn->isEnabled()) << "mine.pdf beside mine.LIB";
  QTest::mouseClick(dlg.HelpBtn, Qt::LeftButton);
  EXPECT_EQ(shown, std::vector<fs::path>{dir_.path() / "mine.pdf"});
  QTest::mouseClick(dlg.NoneButton, Qt::LeftButton);
  EXPECT_EQ(mine->checkState(), Qt::Unchecked);
  EXPECT_EQ(steam->checkState(), Qt::Checked);
  QTest::mouseClick(dlg.AllButton, Qt::LeftButton);
  EXPECT_EQ(mine->checkState(), Qt::Checked);
  // Undoes All for this library, so the saved list has one Y and one N.
  mine->setCheckState(Qt::Unchecked);
  QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  std::string text;
  ASSERT_EQ(ReadWholeFile(List(), text), 0);
  // Saved in the shown order, with the system library's N turned into Y.
  EXPECT_EQ(text, system + " Y\r\n" + lib.string() + " N\r\n");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

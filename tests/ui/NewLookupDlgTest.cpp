// NewLookupDlgTest.cpp - the New Lookup Table dialog in the desktop
// program: the proposed title, refused titles keeping the dialog open,
// the limits of its fields, Cancel, and OK making, showing and recording
// the table.
#include "DesktopFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"
#include "tables/data/LookupTableFile.h"
#include "tables/ui/TNewLookupDlg.h"
#include "tables/ui/TTableForm.h"
#include "ModalPoll.h"

namespace kyv {
namespace KYV_TEST_UID {

class NewLookupDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    ScriptedWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }

  // Opens the dialog from the Tables menu and hands it to `act`.
  void WithDialog(const std::function<void(TNewLookupDlg&)>& act) {
    QAction* item = w_->findChild<QAction*>(QStringLiteral("NewLookupTable1"));
    ASSERT_NE(item, nullptr);
    w_->PrepareTablesMenu();
    ASSERT_TRUE(item->isEnabled());
    bool seen = false;
    WhenModalOpens<TNewLookupDlg>([&](TNewLookupDlg& dialog) {
      seen = true;
      act(dialog);
    });
    item->trigger();
    EXPECT_TRUE(seen);
  }

  std::vector<std::string> recorded_;
};

TEST_F(NewLookupDlgTest, OkMakesShowsAndRecordsTheTable) {
  for (const char* name : {"Lookup 1", "Lookup 2", "Lookup 4"}) {
    AddLookupTable(2, 2)->Name = name;
  }
  WithDialog([](TNewLookupDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("New Lookup Table"));
    EXPECT_EQ(dlg.TitleEdit->text(), QStringLiteral("Lookup 3"));
    EXPECT_EQ(dlg.RowsEdit->maximum(), 9000);
    EXPECT_EQ(dlg.ColumnsEdit->maximum(), 1500);
    dlg.RowsEdit->setValue(12);
    dlg.ColumnsEdit->setValue(3);
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  });
  const auto& list = G().TableLists[kLookupKind];
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.back()->Name, "Lookup 3");
  EXPECT_EQ(list.back()->NR, 12);
  EXPECT_EQ(list.back()->Links.size(), 3u);
  EXPECT_EQ(TableForms()[kLookupKind]->UndoCopy().RowCount, -1);
  auto* window = dynamic_cast<TTableForm*>(w_->WindowSlots().At(kSlotLookup));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible);
  EXPECT_EQ(recorded_,
            std::vector<std::string>{"NewLookup 'Lookup 3'  Rows=12  Cols=3"});
}

// A blank or taken title shows 641 and the dialog stays with the title
// selected; Cancel then makes nothing and drops the undo copy.
TEST_F(NewLookupDlgTest, RefusedTitlesKeepTheDialogAndCancelMakesNothing) {
  AddLookupTable(2, 2)->Name = "Data";
  WithDialog([this](TNewLookupDlg& dlg) {
    for (const char* bad : {"   ", "data"}) {
      services_->boxes.clear();
      dlg.TitleEdit->setText(QString::fromLatin1(bad));
      QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
      EXPECT_TRUE(dlg.isVisible()) << bad;
      ASSERT_EQ(services_->boxes.size(), 1u) << bad;
      EXPECT_NE(services_->boxes[0].text.find("Lookup Table name"),
                std::string::npos);
      EXPECT_EQ(dlg.TitleEdit->selectedText(), dlg.TitleEdit->text());
    }
    EXPECT_GE(TableForms()[kLookupKind]->UndoCopy().RowCount, 0);
    QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
  });
  EXPECT_EQ(G().TableLists[kLookupKind].size(), 1u);
  EXPECT_EQ(TableForms()[kLookupKind]->UndoCopy().RowCount, -1);
  EXPECT_TRUE(recorded_.empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

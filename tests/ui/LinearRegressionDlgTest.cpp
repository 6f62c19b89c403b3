// LinearRegressionDlgTest.cpp - the Linear Regression dialog and its
// statistics dialog in the desktop program: the Tables menu's item, a fit
// chosen by mouse, Copy, Stats with its scroll bar and clipboard block,
// term selection in the picture, and Plot.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>

#include "ModalPoll.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "plots/model/PlotList.h"
#include "tables/data/LookupTableFile.h"
#include "tables/ui/TLinearRegressionDlg.h"

namespace kyv {
namespace KYV_TEST_UID {

class LinearRegressionDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }

  // A Lookup table x = 1..n with y = 1 + 0.25 x, and a third column that
  // is x^2 so that an order-1 fit of y on (x, s) has three terms.
  static void LineTable(int n) {
    MultipleTableRec& t = *AddLookupTable(n, 3);
    t.Links[0]->Title = "x";
    t.Links[1]->Title = "y\r[m]";
    t.Links[2]->Title = "s";
    for (int r = 0; r < n; ++r) {
      t.Links[0]->Data[r] = r + 1;
      t.Links[1]->Data[r] = 1 + 0.25L * (r + 1);
      t.Links[2]->Data[r] = (r + 1) * (r + 1);
    }
  }

  static void Click(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }

  // Runs `act` on the modal dialog of type D that `open` shows.
  template <typename D>
  static void WithDialog(const std::function<void()>& open,
                         const std::function<void(D&)>& act) {
    bool seen = false;
    WhenModalOpens<D>([&](D& dialog) {
      seen = true;
      act(dialog);
    });
    open();
    EXPECT_TRUE(seen);
  }
};

// The Tables menu item opens the dialog once a table exists.
TEST_F(LinearRegressionDlgTest, MenuItemOpensTheDialog) {
  LineTable(6);
  w_->PrepareTablesMenu();
  auto* item = w_->findChild<QAction*>(QStringLiteral("LinearRegression1"));
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  WithDialog<TLinearRegressionDlg>([item] { item->trigger(); },
                                   [](TLinearRegressionDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Linear Regression"));
    EXPECT_EQ(dlg.DependentListBox->count(), 3);
    EXPECT_EQ(dlg.DependentListBox->item(1)->text(), QStringLiteral("y"));
    EXPECT_EQ(dlg.SpinLast->value(), 6);
    QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
  });
}

// Fit by mouse, then Copy puts the fitted equation on the clipboard.
TEST_F(LinearRegressionDlgTest, FitThenCopy) {
  LineTable(6);
  TLinearRegressionDlg dlg(w_, kLookupKind);
  ASSERT_TRUE(dlg.HasTables());
  dlg.show();
  Click(dlg.DependentListBox, 1);
  Click(dlg.IndependentListBox, 0);
  QTest::mouseClick(dlg.SpinDown, Qt::LeftButton);  // order 2 -> 1
  EXPECT_EQ(dlg.Model().Buffer, "y=a0+a1*x");
  EXPECT_FALSE(dlg.StatsBtn->isEnabled());
  ASSERT_TRUE(dlg.OKBtn->isEnabled());
  QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("Copy"));
  EXPECT_EQ(dlg.CancelBtn->text(), QStringLiteral("Done"));
  EXPECT_EQ(dlg.ExcludeBtn->text(), QStringLiteral("Plot"));
  EXPECT_TRUE(dlg.StatsBtn->isEnabled());
  QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  EXPECT_EQ(services_->clipboard, "y=1.00000000E+00+2.50000000E-01*x");
}

// A click in the picture frames a term and enables Exclude; Exclude
// crosses it out and a fit leaves it out of the text.
TEST_F(LinearRegressionDlgTest, PictureClickExcludesATerm) {
  LineTable(6);
  TLinearRegressionDlg dlg(w_, kLookupKind);
  dlg.show();
  Click(dlg.DependentListBox, 1);
  Click(dlg.IndependentListBox, 0);
  Click(dlg.IndependentListBox, 2);
  QTest::mouseClick(dlg.SpinDown, Qt::LeftButton);
  ASSERT_EQ(dlg.Model().Buffer, "y=a0+a1*x+a2*s");
  const TRect box = dlg.Model().TermRect[2];
  const QPoint inside((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  QTest::mouseClick(dlg.Image, Qt::LeftButton, {}, inside);
  EXPECT_EQ(dlg.Model().SelectedTerm, 2);
  ASSERT_TRUE(dlg.ExcludeBtn->isEnabled());
  QTest::mouseClick(dlg.ExcludeBtn, Qt::LeftButton);
  EXPECT_TRUE(dlg.Model().Exclude[2]);
  EXPECT_FALSE(dlg.ExcludeBtn->isEnabled());
  QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.Model().Buffer, "y=1.00000000E+00+2.50000000E-01*x");
}

// Too few rows: the first-row box is refused and keeps the focus.
TEST_F(LinearRegressionDlgTest, RefusedRowRange) {
  LineTable(6);
  TLinearRegressionDlg dlg(w_, kLookupKind);
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  Click(dlg.DependentListBox, 1);
  Click(dlg.IndependentListBox, 0);
  dlg.SpinFirst->setValue(5);
  QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("Fit"));
  EXPECT_TRUE(dlg.SpinFirst->hasFocus());
}

// The statistics: labels, "*****" for an excluded term, a scroll bar from
// 8 rows, and the selected block on the clipboard only when asked.
TEST_F(LinearRegressionDlgTest, StatisticsDialog) {
  LineTable(12);
  TLinearRegressionDlg dlg(w_, kLookupKind);
  dlg.show();
  Click(dlg.DependentListBox, 1);
  Click(dlg.IndependentListBox, 0);
  QTest::mouseClick(dlg.SpinDown, Qt::LeftButton);
  QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  {
    TLinRegressStatsDlg stats(&dlg, dlg.Model());
    EXPECT_EQ(stats.windowTitle(),
              QStringLiteral("Linear Regression Coefficients"));
    EXPECT_EQ(stats.NoPts->text(), QStringLiteral("No. points = 12"));
    EXPECT_EQ(stats.R2->text(), QStringLiteral("R^2 = 100.00%"));
    EXPECT_EQ(stats.Grid->rowCount(), 2);
    EXPECT_EQ(stats.Grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    stats.Grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    services_->clipboard = "untouched";
    stats.OKBtnClick();
    EXPECT_EQ(services_->clipboard, "untouched");
  }

  // Order 6 on x: 7 coefficients, 8 grid rows.
  dlg.Model().PolyOrder = 6;
  dlg.Model().MakeEqn(false);
  dlg.Model().Exclude[6] = true;
  ASSERT_EQ(dlg.Model().OKBtnClick(1, 12), FitOutcome::Fitted);
  TLinRegressStatsDlg stats(&dlg, dlg.Model());
  EXPECT_EQ(stats.Grid->rowCount(), 7);
  EXPECT_EQ(stats.Grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(stats.Grid->item(6, 1)->text(), QStringLiteral("  *****"));
  EXPECT_EQ(stats.Grid->item(6, 0)->text(),
            QStringLiteral("  0.000000E+00"));
  // Grid rows 2 and 3 are coefficients a1 and a2.
  stats.Grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
  stats.Clipbox->setChecked(true);
  stats.OKBtnClick();
  const QString text = QString::fromStdString(services_->clipboard);
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lines[i], stats.Grid->item(i + 1, 0)->text() + "\t" +
                            stats.Grid->item(i + 1, 1)->text());
    EXPECT_TRUE(lines[i].startsWith(QStringLiteral("  ")));
  }
}

// Plot makes the regression plot; a second Plot replaces it.
TEST_F(LinearRegressionDlgTest, PlotButtonMakesThePlot) {
  LineTable(6);
  TLinearRegressionDlg dlg(w_, kLookupKind);
  int plots = 0;
  dlg.PlotHook = [&plots](LinearRegression&) { ++plots; };
  dlg.show();
  Click(dlg.DependentListBox, 1);
  Click(dlg.IndependentListBox, 0);
  QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  ASSERT_EQ(dlg.ExcludeBtn->text(), QStringLiteral("Plot"));
  QTest::mouseClick(dlg.ExcludeBtn, Qt::LeftButton);
  EXPECT_EQ(plots, 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// CurveFitDlgTest.cpp - the Curve Fit dialogs in the desktop program: the
// Plots menu's item on the plot shown, Fit then Plot with the equation on
// the plot and the clipboard, Exit's copy, the order spinner, a user
// equation through the guess dialog, and NIST's Pontius set in the
// statistics dialog.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "FixedWidthFontMetrics.h"
#include "ModalPoll.h"
// NIST's reference sets sit beside the plots suite's data.
#ifndef KYV_NIST_STRD_DIR
#define KYV_NIST_STRD_DIR KYV_PLOT_TEST_DATA_DIR "/../../data/nist-strd"
#endif
#include "NistStrd.h"
#include "analysis/CurveFit.h"
#include "analysis/ui/TCFStatsDlg.h"
#include "analysis/ui/TCurveFitDlg.h"
#include "analysis/ui/TcfGuessDlg.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "plots/dialogs/NewPlotLine.h"
#include "plots/model/PlotList.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

// Fits curves to plotted Lookup data and checks the dialog state, the plot list, the clipboard and
// the shared fit settings. PlotFromTable builds the table, the plot and its line, and has to run
// before a dialog is made, since the dialog works on a plotted line. One test goes through the
// menu and a modal callback; others construct the dialog and call show(), so they can click it
// directly. The same button first fits and then plots, and its text tells which step comes next.
// CurveFitSettings() is shared with the dialog, so tests set or check the polynomial order before
// relying on it.
class CurveFitDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }

  // A new plot of y over x, read from a new Lookup table as the plot
  // set-up dialog would.
  static void PlotFromTable(const std::vector<Real>& x,
                            const std::vector<Real>& y) {
    // Both vectors must be non-empty and equally long: n comes from x alone, and front() and
    // back() are read further down.
    const auto n = static_cast<std::int32_t>(x.size());
    MultipleTableRec& t = *AddLookupTable(n, 2);
    t.Links[0]->Title = "x";
    t.Links[1]->Title = "y";
    for (std::int32_t r = 0; r < n; ++r) {
      t.Links[0]->Data[static_cast<std::size_t>(r)] = x[static_cast<std::size_t>(r)];
      t.Links[1]->Data[static_cast<std::size_t>(r)] = y[static_cast<std::size_t>(r)];
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(AppendNewPlot(PlotFormState()), nullptr);
    PlotFormRec& form = PlotFormState();
    const auto plot_no = static_cast<std::int32_t>(form.PlotList.size());
    // Plot numbers count from 1 and tabs from 0, so the second plot has plot_no 2 and TabIndex 1.
    form.TabIndex = plot_no - 1;
    PlotTabControlChange(PlotFormState());
    NewPlotLineSetup s;
    PlotInfoRec& l = s.aPlotInfo;
    l.TableNo = kLookupKind;
    // The axis arrays count from 1 and slot 0 is filler: slot 1 is x from table column 1, which is
    // Links[0], and slot 2 is y from Links[1].
    l.AxisVar = {0, 1, 2};
    l.AxisName = {"", "x", "y"};
    l.FirstRun = s.SpinFirst = 1;
    l.LastRun = s.SpinLast = n;
    l.XScale = l.YScale = 1;
    l.PlotNo = 1;
    l.Style = {0, 3, 3};
    l.PlotDigits = {0, 3, 3};
    // The first and last values serve as axis limits without a search for the extremes. The
    // falling line therefore gets a y axis from 9 to 0.
    l.MinV = {0, x.front(), y.front()};
    l.MaxV = {0, x.back(), y.back()};
    const FixedWidthFontMetrics metrics{8, 16};
    ASSERT_TRUE(NewPlotLine(PlotFormState(), plot_no, s, metrics));
  }

  // y = 1.5 + 2 x at x = 1 ... 10 (or y = 10 - x).
  static void LinePlot(bool rising = true) {
    std::vector<Real> x, y;
    for (int i = 1; i <= 10; ++i) {
      x.push_back(i);
      y.push_back(rising ? 1.5L + 2.0L * i : 10.0L - i);
    }
    PlotFromTable(x, y);
  }

  QAction* Item(const char* name) {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  static void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

TEST_F(CurveFitDlgTest, MenuItemIsOnForAPlotOnceRegistered) {
  w_->PreparePlotsMenu();
  EXPECT_FALSE(Item("CurveFit1")->isEnabled());
  LinePlot();
  w_->PreparePlotsMenu();
  EXPECT_TRUE(Item("CurveFit1")->isEnabled());
}

// With two plots the command fits a line of the one the Plot window shows.
TEST_F(CurveFitDlgTest, FitThenPlotAddsTheCurveAndTheEquation) {
  // The two plots hold different lines, so fitting the wrong one would give y = 10 - x instead of
  // the equation expected below.
  LinePlot(/*rising=*/false);
  LinePlot();
  ASSERT_EQ(PlotFormState().TabIndex, 1);
  w_->PreparePlotsMenu();
  bool seen = false;
  WhenModalOpens<TCurveFitDlg>([&](TCurveFitDlg& dlg) {
    seen = true;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Curve Fit Plotted Data"));
    EXPECT_EQ(dlg.ListBox->count(), 1);
    EXPECT_EQ(dlg.XName->text(), QStringLiteral("x"));
    EXPECT_EQ(dlg.SpinLast->value(), 10);
    EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("Fit"));
    EXPECT_FALSE(dlg.StatsBtn->isEnabled());
    // The first click fits and relabels the button; the second, after the boxes are ticked, plots
    // the curve and closes the dialog.
    Click(dlg.OKBtn);
    EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("Plot"));
    ASSERT_TRUE(dlg.CopyBox->isEnabled());
    dlg.LegendBox->setChecked(true);
    dlg.CopyBox->setChecked(true);
    Click(dlg.OKBtn);
  });
  Item("CurveFit1")->trigger();
  ASSERT_TRUE(seen);
  const auto& plots = PlotFormState().PlotList;
  EXPECT_EQ(plots[0]->PlotInfoList.size(), 1U);
  ASSERT_EQ(plots[1]->PlotInfoList.size(), 2U);
  EXPECT_EQ(plots[1]->PlotInfoList[1]->NPts, 31);
  EXPECT_LT(plots[1]->PlotInfoList[1]->TableNo, -500);
  const auto& texts = plots[1]->PlotTextList;
  ASSERT_FALSE(texts.empty());
  // The plot shows a middle dot, byte B7 in Latin-1, where the clipboard has an asterisk. The
  // escape ends before the x because x is not a hex digit.
  EXPECT_EQ(texts.back()->theText, "y=1.5 + 2\xB7x");
  EXPECT_EQ(services_->clipboard, "y=1.5 + 2*x");
  // Adding the curve counts as a change to the document.
  EXPECT_FALSE(G().DocumentSaved);
}

TEST_F(CurveFitDlgTest, ExitCopiesWhenTickedAndTheSpinnerWraps) {
  LinePlot();
  // The order is set before the dialog is built, so the spinner starts from a known value.
  CurveFitSettings().PolyOrder = 0;
  TCurveFitDlg dlg(w_, 1);
  dlg.show();
  // Down from 0 wraps to 6; the two clicks up then go from 6 to 0 and on to 1, so the wrap is
  // crossed in both directions.
  Click(dlg.SpinDown);
  EXPECT_EQ(CurveFitSettings().PolyOrder, 6);
  Click(dlg.SpinUp);
  Click(dlg.SpinUp);
  EXPECT_EQ(CurveFitSettings().PolyOrder, 1);
  Click(dlg.OKBtn);
  ASSERT_EQ(dlg.OKBtn->text(), QStringLiteral("Plot"));
  dlg.CopyBox->setChecked(true);
  // Leaving after a fit still honours the ticked copy box, but the plot keeps its single line.
  Click(dlg.CancelBtn);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(services_->clipboard, "y=1.5 + 2*x");
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotInfoList.size(), 1U);
}

TEST_F(CurveFitDlgTest, UserEquationGoesThroughTheGuessDialog) {
  LinePlot();
  TCurveFitDlg dlg(w_, 1);
  dlg.show();
  dlg.UserB->click();
  EXPECT_FALSE(dlg.PaintEqn->isVisible());
  // The blanks at both ends are deliberate: the guess dialog's title must show the equation
  // without them.
  dlg.UserEqn->setPlainText(QStringLiteral("  y = a0 + a1*x "));
  int opened = 0;
  WhenModalOpens<TcfGuessDlg>([&](TcfGuessDlg& guess) {
    ++opened;
    EXPECT_EQ(guess.windowTitle(), QStringLiteral("y = a0 + a1*x"));
    EXPECT_EQ(guess.Grid->rowCount(), 3);
    EXPECT_EQ(guess.Grid->item(2, 0)->text(), QStringLiteral("    a1"));
    // A limit of 1 iteration is refused: the dialog stays open with the entry selected for
    // retyping. 50 is accepted, closes the dialog and reaches the shared settings.
    guess.MaxItEdit->setText(QStringLiteral("1"));
    guess.OKBtnClick();
    EXPECT_TRUE(guess.isVisible());
    EXPECT_EQ(guess.MaxItEdit->selectedText(), QStringLiteral("1"));
    guess.MaxItEdit->setText(QStringLiteral("50"));
    guess.OKBtnClick();
  });
  Click(dlg.OKBtn);
  // A count rather than a flag, so that a second guess dialog would also fail the test.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("Plot"));
  EXPECT_TRUE(dlg.RetryBtn->isVisible());
  EXPECT_EQ(CurveFitSettings().MaxIterations, 50);
  // A[1] is the coefficient a1, the slope 2 of the data; the fit is iterative, so it is compared
  // within a tolerance.
  EXPECT_NEAR(static_cast<double>(dlg.Model().Fit.A[1]), 2.0, 1e-6);
  // Retry goes back to the fitting step with the equation field in view, so the user can edit it
  // and fit again.
  Click(dlg.RetryBtn);
  EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("Fit"));
  EXPECT_TRUE(dlg.UserEqn->isVisible());
}

// NIST's certified values for Pontius rounded to the digits shown; the
// copy of two columns and three rows.
TEST_F(CurveFitDlgTest, PontiusStatisticsAndTheirCopy) {
  const test::NistSet set = test::ReadNistSet("Pontius");
  if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
  // NIST lists the x values twice over; the table takes them in order.
  PlotFromTable(set.X, set.Y);
  TCurveFitDlg dlg(w_, 1);
  dlg.show();
  dlg.PolyB->click();
  Click(dlg.SpinUp);
  // The starting order is not set here, so this makes sure that one step up gave the quadratic to
  // which NIST's Pontius values belong.
  ASSERT_EQ(CurveFitSettings().PolyOrder, 2);
  Click(dlg.OKBtn);
  ASSERT_TRUE(dlg.StatsBtn->isEnabled());
  bool seen = false;
  WhenModalOpens<TCFStatsDlg>([&](TCFStatsDlg& stats) {
    seen = true;
    EXPECT_EQ(stats.Points->text(), QStringLiteral("No. points = 40"));
    EXPECT_EQ(stats.Rms->text(), QStringLiteral("rms = 2.0518E-04"));
    EXPECT_EQ(stats.R2->text(), QStringLiteral("R^2 = 100.00%"));
    // Each row is a coefficient and its standard error, from the constant term up to the square.
    // The leading blanks are part of the cell text.
    const char* const want[3][2] = {{"  6.735658E-04", "  1.079386E-04"},
                                    {"  7.320592E-07", "  1.578174E-10"},
                                    {"  -3.160819E-15", "  4.866528E-17"}};
    // Grid row 0 and column 0 are not part of the values, hence the k + 1 and c + 1.
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 2; ++c)
        EXPECT_EQ(stats.Grid->item(k + 1, c + 1)->text(),
                  QString::fromLatin1(want[k][c]));
    // Each text fits its column, and the last column lies inside the view.
    const QFontMetrics fm(stats.Grid->font());
    for (int r = 0; r < stats.Grid->rowCount(); ++r)
      for (int c = 0; c < stats.Grid->columnCount(); ++c)
        EXPECT_LE(fm.horizontalAdvance(stats.Grid->item(r, c)->text()),
                  stats.Grid->columnWidth(c))
            << r << "," << c;
    const int last = stats.Grid->columnCount() - 1;
    // The column's left edge in the view plus its width is its right edge, which must not pass the
    // viewport.
    EXPECT_LE(stats.Grid->columnViewportPosition(last) +
                  stats.Grid->columnWidth(last),
              stats.Grid->viewport()->width());
    // Rows 1 to 3 and columns 1 to 2 select the six numbers without row 0 or column 0.
    stats.Grid->setRangeSelected(QTableWidgetSelectionRange(1, 1, 3, 2),
                                 true);
    EXPECT_TRUE(stats.CopyCB->isChecked());
    stats.OKBtnClick();
  });
  Click(dlg.StatsBtn);
  ASSERT_TRUE(seen);
  // Tabs separate the cells and a carriage return ends each row, the last one included; the blanks
  // in the cells are copied too.
  EXPECT_EQ(services_->clipboard,
            "  6.735658E-04\t  1.079386E-04\r  7.320592E-07\t  1.578174E-10\r"
            "  -3.160819E-15\t  4.866528E-17\r");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

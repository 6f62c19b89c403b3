// PlotTextDialogUiTest.cpp - the Format Text Item dialog in the main
// window: opened by a double click on a text of the plot window, its
// edit drawn into the window, undone by Edit > Undo; the text tool's
// new text; the size box refused.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "ModalPoll.h"
#include "app/ui/PlotTextCommand.h"
#include "core/model/WindowLinksArea.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/SymbolGridPanel.h"
#include "plots/ui/TPlotTextDlg.h"

namespace kyv {
namespace KYV_TEST_UID {

// Opens the Format Text Item dialog on a plot with one legend and checks the result in the records
// and in what the window draws. SetUp builds the plot, its legend "old" and the plot window. The
// tests open the dialog by a double click, by EditPlotText or by NewPlotTextClick, always with a
// modal hook set beforehand, because these calls return only after the dialog closes. PaintedTexts
// repaints the view and Find picks an item out of the result, so an edit counts only when it
// reaches the drawing.
class PlotTextDialogUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = 1;
    line->YScale = 1;
    line->TableNo = 2;
    line->MinV = {0, 0, 0};
    line->MaxV = {0, 10, 10};
    line->Interval = {0, 2, 2};
    line->MajorTicks = {0, 5, 5};
    line->LineNo = 1;
    line->NPts = 2;
    line->XYData[1] = {0, 10};
    line->XYData[2] = {0, 10};
    line->AxisName = {"", "p", "q"};
    r.PlotInfoList.push_back(std::move(line));
    r.PlotWInfo.ShowToolBar = true;  // texts are edited in editing mode
    r.PlotWInfo.AxisSizeNo = {10, 10, 10, 10};
    auto legend = std::make_unique<PlotTextRec>();
    legend->theText = "old";
    // Ties the text to the plot's first line, which the dialog shows as entry 1 of its legend box.
    legend->LegendPlotNo = 1;
    legend->SizeNo = 16;
    // Only the left and top are real. The right and bottom are fillers until a paint measures the
    // text, so the rectangle must not be used for a click before that.
    legend->theRect = {300, 120, 999, 999};
    r.PlotTextList.push_back(std::move(legend));
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    w_->ShowPlotWindow(1);
    form_ = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
    ASSERT_NE(form_, nullptr);
  }

  // The texts of the plot view's last paint.
  std::vector<DisplayItem> PaintedTexts() {
    // grab() renders the view at once, so LastPainted() reflects the present state and not an
    // earlier paint.
    QWidget* view = form_->findChild<QWidget*>(QStringLiteral("PlotView"));
    (void)view->grab();
    std::vector<DisplayItem> texts;
    for (const DisplayItem& i : form_->LastPainted())
      if (i.Kind == DisplayItemKind::TextAt) texts.push_back(i);
    return texts;
  }

  // The result points into the vector passed in. Keep that vector in a variable when the item is
  // used later; a temporary will do only for a comparison with null.
  static const DisplayItem* Find(const std::vector<DisplayItem>& items,
                                 const std::string& text) {
    // The limits of a 16-bit coordinate serve as a rectangle that leaves out no position.
    return Find(items, text, {-32768, -32768, 32767, 32767});
  }
  // The first item showing `text` that starts inside `r` (the scales'
  // labels stand elsewhere).
  static const DisplayItem* Find(const std::vector<DisplayItem>& items,
                                 const std::string& text, const SmallRect& r) {
    // The text must match in full, and only the top left corner has to lie inside, edges included,
    // so a text wider than `r` is still found.
    for (const DisplayItem& i : items)
      if (i.Text == text && i.Box.Left >= r.Left && i.Box.Left <= r.Right &&
          i.Box.Top >= r.Top && i.Box.Top <= r.Bottom)
        return &i;
    return nullptr;
  }

  // Fetched anew on each call, so that a test sees the record as it stands after an edit or an
  // undo.
  static PlotTextRec& Legend() {
    return *PlotFormState().PlotList[0]->PlotTextList[0];
  }

  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  TPlotForm* form_ = nullptr;
};

TEST_F(PlotTextDialogUiTest, DoubleClickEditsALegendAndUndoGivesItBack) {
  // This paint also measures the legend, which the click position below depends on.
  ASSERT_NE(Find(PaintedTexts(), "old"), nullptr);
  // A copy of the old rectangle: it gives the point to click and later the area in which the new
  // text must start.
  const SmallRect r = Legend().theRect;
  ASSERT_NE(r.Bottom, 999);  // measured by the paint
  bool seen = false;
  WhenModalOpens<TPlotTextDlg>([&](TPlotTextDlg& dialog) {
    seen = true;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Format Text Item"));
    EXPECT_EQ(dialog.TextEdit->text(), QStringLiteral("old"));
    EXPECT_EQ(dialog.LegendBox->currentIndex(), 1);
    EXPECT_TRUE(dialog.DeleteBtn->isVisible());
    // An existing text offers Delete and no Apply; a new one is the other way round.
    EXPECT_FALSE(dialog.ApplyBtn->isVisible());
    dialog.TextEdit->selectAll();
    // Typed over the selected "old". The underscore makes the 1 a subscript, so the text is
    // painted as two items, "x" and "1".
    QTest::keyClicks(dialog.TextEdit, QStringLiteral("x_1"));
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  // The middle of the measured rectangle, to be sure of hitting the legend.
  form_->DoubleClickAt(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  ASSERT_TRUE(seen);
  EXPECT_EQ(Legend().theText, "x_1");
  const std::vector<DisplayItem> after = PaintedTexts();
  // Searched only inside the legend's old place, since the axis labels can also contain a "1".
  const DisplayItem* x = Find(after, "x", r);
  const DisplayItem* one = Find(after, "1", r);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(one, nullptr);
  // The subscript is smaller and its foot lower.
  EXPECT_LT(one->FontPx, x->FontPx);
  EXPECT_GT(one->Box.Top, x->Box.Top);
  EXPECT_GT(one->Box.Left, x->Box.Left);
  EXPECT_EQ(Find(after, "old"), nullptr);
  // Updates the enabled state of Undo, which matters because a disabled action ignores trigger().
  w_->PrepareEditMenu();
  ASSERT_TRUE(Item("Undo1")->isEnabled());
  Item("Undo1")->trigger();
  EXPECT_EQ(Legend().theText, "old");
  EXPECT_NE(Find(PaintedTexts(), "old"), nullptr);
}

TEST_F(PlotTextDialogUiTest, ARefusedSizeKeepsTheDialogOpenAndCancelRestores) {
  bool refused_shown = false;
  WhenModalOpens<TPlotTextDlg>([&](TPlotTextDlg& dialog) {
    // Changes the text as well, so that Cancel has an edit to throw away besides the bad size.
    QTest::keyClicks(dialog.TextEdit, QStringLiteral("er"));
    dialog.SizeV->setText(QStringLiteral("12a"));
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    // Read while the dialog is still up: a refused OK must leave it open with the size box focused
    // and the whole entry selected, ready to be typed over.
    refused_shown = dialog.isVisible() &&
                    dialog.focusWidget() == dialog.SizeV &&
                    dialog.SizeV->selectedText() == QStringLiteral("12a");
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
  });
  EditPlotText(*w_, 0);
  EXPECT_TRUE(refused_shown);
  EXPECT_EQ(Legend().theText, "old");
  EXPECT_EQ(Legend().SizeNo, 16);
  // A cancelled edit must leave nothing for Undo to take back.
  EXPECT_EQ(PlotFormState().Shown.UndoType, 0);
}

TEST_F(PlotTextDialogUiTest, TheTextToolAddsANewText) {
  WhenModalOpens<TPlotTextDlg>([&](TPlotTextDlg& dialog) {
    EXPECT_TRUE(dialog.ApplyBtn->isVisible());
    EXPECT_FALSE(dialog.DeleteBtn->isVisible());
    dialog.TextEdit->selectAll();
    QTest::keyClicks(dialog.TextEdit, QStringLiteral("fresh"));
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  NewPlotTextClick(*w_);
  // The legend from SetUp plus the new text.
  ASSERT_EQ(PlotFormState().PlotList[0]->PlotTextList.size(), 2u);
  EXPECT_NE(Find(PaintedTexts(), "fresh"), nullptr);
}

// The symbol buttons show their Greek letters and signs in a face that
// has every one of them (the face the name "Symbol" found drew boxes).
TEST_F(PlotTextDialogUiTest, SymbolButtonsShowTheirGlyphs) {
  // Set at the end of the hook, so the test fails if the dialog never opened and nothing was
  // looked at.
  bool checked = false;
  WhenModalOpens<TPlotTextDlg>([&](TPlotTextDlg& dialog) {
    for (QToolButton* b : {dialog.Symbol1B, dialog.Symbol2B, dialog.Symbol3B}) {
      const QFontMetrics fm(b->font());
      const QString text = b->text();
      EXPECT_FALSE(text.trimmed().isEmpty());
      // Goes through whole code points, so a sign outside the 16-bit range is not tested as two
      // halves.
      for (const char32_t c : text.toUcs4()) {
        // Blanks only separate the signs on the button.
        if (c == U' ') continue;
        // Asks whether the button's own font has the sign, which its text alone would not tell.
        EXPECT_TRUE(fm.inFontUcs4(c))
            << b->objectName().toStdString() << " U+" << std::hex
            << static_cast<unsigned>(c);
      }
    }
    checked = true;
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
  });
  NewPlotTextClick(*w_);
  EXPECT_TRUE(checked);
}

// The plot's grid is the Diagram's: its cells grow with the dpi (18
// pixels at 96), and a release over a cell inserts that cell's code.
TEST_F(PlotTextDialogUiTest, SymbolGridCellsFollowTheDpi) {
  bool checked = false;
  WhenModalOpens<TPlotTextDlg>([&](TPlotTextDlg& dialog) {
    SymbolGridPanel& panel = *dialog.SymbolPanel;
    // Worked out from the panel's own dpi, so the test holds on any screen setting.
    const int cell = SymbolGridCellSize(panel.logicalDpiX());
    EXPECT_EQ(panel.CellSize(), cell);
    // Six columns by four rows and 2 pixels more each way: with 18-pixel cells the panel is 110 by
    // 74.
    EXPECT_EQ(panel.width(), 6 * cell + 2);
    EXPECT_EQ(panel.height(), 4 * cell + 2);
    dialog.TextEdit->setText(QStringLiteral("ab"));
    // Between the two letters, so an insertion must leave the "b" in the text.
    dialog.TextEdit->setCursorPosition(1);
    // The grid is open only while the button is held down; the release picks a cell and closes it.
    QTest::mousePress(dialog.Symbol1B, Qt::LeftButton);
    EXPECT_TRUE(panel.isVisible());
    // The middle of the second cell in the first row: with 18-pixel cells that is x = 27, y = 9.
    const QPoint beta = panel.mapToGlobal(QPoint(cell + cell / 2, cell / 2));
    // The button that took the press also gets the release, so the cell's position goes through
    // screen coordinates into the button's own, where it may well lie outside the button.
    QTest::mouseRelease(dialog.Symbol1B, Qt::LeftButton, {},
                        dialog.Symbol1B->mapFromGlobal(beta));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_NE(dialog.TextEdit->text().indexOf(QStringLiteral("b")), -1);
    // Together with the line above: the text has changed and the "b" is still there. Which code
    // was inserted is not checked.
    EXPECT_NE(dialog.TextEdit->text(), QStringLiteral("ab"));
    checked = true;
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
  });
  NewPlotTextClick(*w_);
  EXPECT_TRUE(checked);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

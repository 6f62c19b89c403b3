// TableGridPaintTest.cpp - the table window's grid painted offscreen from
// the table presentation: a coloured cell with its border, a column
// header's green number and blue units, a bold row header, the top-left
// solve triangle; and Properties running the column format dialog.
#include "DesktopFixture.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/ui/MainWindow.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/TablePresentation.h"
#include "tables/TableTabs.h"
#include "tables/ui/TFormatTableDlg.h"
#include "tables/ui/TTableForm.h"

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Checks the painting of the table window by grabbing its grid into an image and reading pixel
// colours at places worked out from the grid's own geometry. The fixture solves two equations,
// makes a Parametric table of 4 runs with one column per variable and shows its window. A painting
// test may then change the table record before it takes the image and samples it. The image covers
// the whole grid with its headers, so rectangles must be in grid coordinates, not viewport ones.
// The last test drives a modal dialog instead.
class TableGridPaintTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    w_->EquationsEditor()->setPlainText(QStringLiteral("T_1 = 1\nP = 2\n"));
    w_->OnSolve();
    Globals& g = G();
    g.FormatInfo.ShowSubscripts = true;
    // Variable counts from 0 and ParametricColumnVars from 1, so these units belong to variable 2,
    // which column 2 shows.
    g.MainBlock->Variable[1]->Units = "m2";
    g.ParametricColumnVars = {1, 2};
    g.TableNR[kParametricKind] = 4;
    g.TableNC[kParametricKind] = 2;
    ASSERT_NE(CreateTableWindow(kParametricKind), nullptr);
    window_ = w_->findChild<TTableForm*>(QStringLiteral("TableForm1"));
    ASSERT_NE(window_, nullptr);
    window_->Show();
  }

  QImage Grab() {
    // Tests change the table record directly, so the window is synced with it first, and the event
    // pass handles pending events before the grab.
    window_->Sync();
    QTest::qWait(0);
    return window_->Grid->grab().toImage();
  }

  // Whether some pixel of `area` (grid coordinates) has colour `c`.
  static bool HasColour(const QImage& image, const QRect& area, QColor c) {
    // The bottom and right of a QRect are the last pixels inside it, hence <=. An area wholly
    // outside the image gives false.
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (image.rect().contains(x, y) && image.pixelColor(x, y) == c)
          return true;
    return false;
  }

  // The rectangle of cell (`row`, `col`) (0-based) in grid coordinates.
  QRect CellRect(int row, int col) const {
    QTableView* grid = window_->Grid;
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    // visualRect answers in viewport coordinates. With the viewport at (40, 50) in the grid, a
    // cell at (0, 0) moves to (40, 50) in the image.
    return r.translated(grid->viewport()->mapTo(grid, QPoint(0, 0)));
  }

  // Whether some pixel of `area` is mostly green (anti-aliased text is
  // seldom its exact colour).
  static bool HasGreenish(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        if (!image.rect().contains(x, y)) continue;
        const QColor c = image.pixelColor(x, y);
        // Green must lead both other channels by more than 40: (60, 160, 60) passes, while white
        // and yellow fail because their red is as high as their green.
        if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) return true;
      }
    return false;
  }

  TTableForm* window_ = nullptr;
};

TEST_F(TableGridPaintTest, CellBackgroundAndBorder) {
  MultipleTableRec& table = *CurrentTableOf(*window_->Form());
  // RowInfo counts from 0 like the model's rows, so entry 1 colours the row CellRect(1, 0) finds
  // and entry 2 borders the one below it.
  table.RowInfo.assign(6, TRowInfoItem{});
  table.RowInfo[1].ColorNo = 3;  // yellow row 2
  table.RowInfo[2].Border = true;
  const QImage image = Grab();
  const QRect yellow = CellRect(1, 0);
  EXPECT_EQ(image.pixelColor(yellow.left() + 3, yellow.center().y()),
            QColor(255, 255, 0));
  const QRect white = CellRect(0, 0);
  EXPECT_EQ(image.pixelColor(white.left() + 3, white.center().y()),
            QColor(255, 255, 255));
  const QRect bordered = CellRect(2, 1);
  EXPECT_EQ(image.pixelColor(bordered.center().x(), bordered.bottom()),
            QColor(0, 0, 0));
}

TEST_F(TableGridPaintTest, ColumnHeaderNumberAndUnits) {
  const QImage image = Grab();
  QHeaderView* header = window_->Grid->horizontalHeader();
  // Sections count from 0, so section 1 is column 2, the one whose variable was given units in
  // SetUp.
  const int left = header->mapTo(window_->Grid, QPoint(0, 0)).x() +
                   header->sectionViewportPosition(1);
  const QRect section(left, 0, header->sectionSize(1), header->height());
  const QRect number(section.left(), 0, 12, 14);
  EXPECT_TRUE(HasGreenish(image, number));
  const QRect units(section.left(), section.height() / 2, section.width(),
                    section.height() / 2);
  EXPECT_TRUE(HasColour(image, units, QColor(0, 0, 255)));
}

TEST_F(TableGridPaintTest, RowHeaderAndTopLeftCell) {
  const QImage image = Grab();
  QHeaderView* side = window_->Grid->verticalHeader();
  const QRect corner(0, 0, side->width(),
                     window_->Grid->horizontalHeader()->height());
  EXPECT_TRUE(HasColour(image, corner, QColor(0, 255, 0)));  // solve triangle
  // A corner 50 pixels high has its bottom at 49, so the first row header starts at 50.
  const QRect run(0, corner.bottom() + 1, side->width(),
                  side->sectionSize(0));
  EXPECT_TRUE(HasColour(image, run, QColor(0, 0, 0)));  // "Run 1"
}

TEST_F(TableGridPaintTest, PropertiesRunsTheColumnFormatDialog) {
  QString caption;
  // ColumnProperties blocks while its dialog is open, so the timer is set beforehand and fires
  // inside the dialog's event loop.
  QTimer::singleShot(0, [&caption] {
    auto* dialog =
        dynamic_cast<TFormatTableDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle();
    dialog->UnitsEdit->setText(QStringLiteral("kPa"));
    dialog->OKBtn->click();
  });
  window_->ColumnProperties(2);
  EXPECT_EQ(caption.toStdString(), "Format Parametric Table Column 2");
  EXPECT_EQ(G().MainBlock->Variable[1]->Units, "kPa");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// FormatTableDlgTest.cpp - the table column format dialog through its
// widgets, on table windows' records: captions and buttons per table kind,
// the style and digit boxes, the example, statistics, alternate units,
// several columns, Delete and OK.
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ui/QtText.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"
#include "tables/ui/TFormatTableDlg.h"

namespace kyv {
namespace KYV_TEST_UID {

// Opens the dialog on a ColumnFormatFields record and checks both the widgets and what OK writes
// back. MakeTable() has to run first, since the record names a table window by its kind in TN.
class FormatTableDlgTest : public ProgramTest {
 protected:
  // A window of `kind` whose one table has `values` in column 1 and an
  // empty column 2.
  static void MakeTable(std::int32_t kind, const std::vector<Real>& values) {
    // The window and its table are separate records joined by the number: MultipleTableID is 1
    // here and the table's ID is 1 below.
    auto form = std::make_unique<TableFormRec>();
    form->TN = kind;
    form->MultipleTableID() = 1;
    TableForms()[static_cast<std::size_t>(kind)] = std::move(form);
    auto table = std::make_unique<MultipleTableRec>();
    table->ID = 1;
    table->NR = static_cast<std::int32_t>(values.size());
    table->NC = 2;
    for (std::int32_t col = 1; col <= 2; ++col) {
      // The tags step by two per kind: kind 1 gets kParametricTag itself, and kind 2 gets
      // kParametricTag + 2.
      auto link = NewDataLink(table->NR, kParametricTag + 2 * (kind - 1));
      link->Column = col;
      link->VarNo = col;
      // Three fixed decimals, the form in which the statistics test expects its results.
      link->LForm = {DecStyle::FixedDecimal, 3};
      if (col == 1)
        std::copy(values.begin(), values.end(), link->Data.begin());
      table->Links.push_back(std::move(link));
    }
    auto& list = G().TableLists[static_cast<std::size_t>(kind)];
    // Emptied first, so that a second call for the same kind leaves one table and not two.
    list.clear();
    list.push_back(std::move(table));
  }

  // Describes column 1, 80 wide and in metres, with a selection of a single cell. The unit is what
  // the tests of alternate units rely on: "ft" agrees with it and "s" does not.
  static ColumnFormatFields Fields(std::int32_t kind, DecForm form) {
    ColumnFormatFields f;
    f.TN = kind;
    f.ColNo = 1;
    f.ColWidth = 80;
    f.UnitStr = "m";
    f.Form = form;
    f.SelRect = {1, 1, 1, 1};
    return f;
  }

  // Qt does not emit activated() when code sets the index, so it is emitted here as if a user had
  // picked the item.
  static void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
};

TEST_F(FormatTableDlgTest, CaptionsAndButtonsOfEachTableKind) {
  struct Case {
    std::int32_t kind;
    const char* caption;
    bool del;
    bool string;
    bool title;
  };
  const Case cases[] = {
      {kParametricKind, "Format Parametric Table Column 1", true, false,
       false},
      {kLookupKind, "Format Lookup Table Column 1", true, true, true},
      {kArraysKind, "Format Arrays Table Column 1", false, false, false},
      {kIntegralKind, "Format Integral Table Column 1", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    MakeTable(c.kind, {1, 2});
    // A fresh record for each kind, as the dialog works on the record it is given.
    ColumnFormatFields f = Fields(c.kind, {DecStyle::FixedDecimal, 3});
    TFormatTableDlg dlg(nullptr, f);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(FromQString(dlg.windowTitle()), c.caption);
    EXPECT_EQ(dlg.DeleteBtn->isVisible(), c.del);
    // Lookup tables offer String as a seventh style; the other kinds have six.
    EXPECT_EQ(dlg.StyleBox->count(), c.string ? 7 : 6);
    EXPECT_EQ(dlg.StyleBox->findText(QStringLiteral("String")) >= 0,
              c.string);
    EXPECT_EQ(dlg.TitleEdit->isEnabled(), c.title);
    // The title can be edited only in lookup tables. Elsewhere the units edit is the first field
    // to take the focus.
    EXPECT_EQ(dlg.focusWidget(), c.title ? dlg.TitleEdit : dlg.UnitsEdit);
    // The shown buttons stay together in the middle of the dialog.
    QList<QPushButton*> shown{dlg.OKBtn, dlg.CancelBtn};
    // A hidden Delete button must not count, or the middle would be worked out over a gap.
    if (c.del) shown.push_back(dlg.DeleteBtn);
    const int left = shown.front()->geometry().left();
    const int right = shown.back()->geometry().right();
    // Compares the middle of the button row with that of the dialog, allowing 3 pixels for
    // rounding and margins.
    EXPECT_NEAR((left + right) / 2, dlg.width() / 2, 3);
    EXPECT_LT(dlg.CancelBtn->x() - dlg.OKBtn->geometry().right(), 20);
  }
}

TEST_F(FormatTableDlgTest, StringColumnsOutsideLookupTablesKeepTheirStyle) {
  MakeTable(kParametricKind, {1, 2});
  ColumnFormatFields f = Fields(kParametricKind, {DecStyle::StrVar, 0});
  TFormatTableDlg dlg(nullptr, f);
  // The Parametric style list has no String to choose, but a column that already has that style
  // still shows it, locked so that it cannot be changed.
  EXPECT_EQ(dlg.StyleBox->currentText(), "String");
  EXPECT_FALSE(dlg.StyleBox->isEnabled());
  EXPECT_FALSE(dlg.DigitBox->isEnabled());
  EXPECT_EQ(dlg.FormatGroup->title(), "Format");
}

// Each colour of the open list: its fill, its name in black from 15
// pixels in, a white frame; the selected item is drawn the same way.
TEST_F(FormatTableDlgTest, ColourListItemsAreFramedInWhite) {
  MakeTable(kParametricKind, {1, 2});
  ColumnFormatFields f = Fields(kParametricKind, {DecStyle::FixedDecimal, 3});
  TFormatTableDlg dlg(nullptr, f);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // Makes item 4 the selected one, so that its colours can be compared with those of the
  // unselected items.
  dlg.ColorBox->setCurrentIndex(4);
  dlg.ColorBox->showPopup();
  QAbstractItemView* view = dlg.ColorBox->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  const QImage shot = view->viewport()->grab().toImage();
  const qreal dpr = shot.devicePixelRatio();
  // Converts widget coordinates to image pixels. On a screen with a ratio of 2 the point (10, 5)
  // is read at (20, 10).
  auto at = [&](int x, int y) {
    return shot.pixelColor(qRound(x * dpr), qRound(y * dpr));
  };
  struct ColourCase {
    int index;
    QColor fill;
  };
  const ColourCase cases[] = {{1, QColor(0, 255, 255)},
                              {4, QColor(0, 128, 128)},  // selected
                              {5, QColor(255, 0, 255)}};
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.index);
    const QRect r = view->visualRect(dlg.ColorBox->model()->index(c.index, 0));
    // The fill is read two pixels inside the corner, so the item must be tall enough to have an
    // inside.
    ASSERT_GT(r.height(), 4);
    EXPECT_EQ(at(r.left(), r.top()), QColor(Qt::white));
    EXPECT_EQ(at(r.right(), r.bottom()), QColor(Qt::white));
    EXPECT_EQ(at(r.left() + r.width() / 2, r.bottom()), QColor(Qt::white));
    EXPECT_EQ(at(r.left() + 2, r.top() + 2), c.fill);
    // Searches column by column from the left for the first dark pixel. The inner break ends one
    // column only, and the test of ink_from in the outer loop ends the search. If nothing is
    // found, -1 fails the check below.
    int ink_from = -1;
    for (int x = r.left() + 1; x < r.right() && ink_from < 0; ++x)
      for (int y = r.top() + 1; y < r.bottom(); ++y)
        if (at(x, y).lightness() < 40) {
          ink_from = x;
          break;
        }
    EXPECT_GE(ink_from, r.left() + 15) << "the name is written in black";
    EXPECT_LT(ink_from, r.left() + 25);
  }
  dlg.ColorBox->hidePopup();
}

TEST_F(FormatTableDlgTest, StyleBoxSetsTheDigitBox) {
  MakeTable(kLookupKind, {1, 2});
  ColumnFormatFields f = Fields(kLookupKind, {DecStyle::FixedDecimal, 2});
  // Without a value of its own the cell gives the example nothing to show, so the sample number
  // appears, here with two decimals as 987.65.
  f.V = kNoValue;
  TFormatTableDlg dlg(nullptr, f);
  EXPECT_EQ(dlg.FormatGroup->title(), "Format: 987.65");
  EXPECT_TRUE(dlg.DigitBox->isEnabled());
  EXPECT_EQ(dlg.DigitBox->currentText(), "2");
  // Time replaces the digit counts by two entries and starts at the first. Auto and String have no
  // digits, so they switch the box off, and Exponential switches it on again.
  Choose(dlg.StyleBox, 5);  // Time
  ASSERT_EQ(dlg.DigitBox->count(), 2);
  EXPECT_EQ(dlg.DigitBox->itemText(0), "M");
  EXPECT_EQ(dlg.DigitBox->itemText(1), "S");
  EXPECT_EQ(dlg.DigitBox->currentIndex(), 0);
  EXPECT_TRUE(dlg.DigitBox->isEnabled());
  Choose(dlg.StyleBox, 0);  // Auto
  EXPECT_FALSE(dlg.DigitBox->isEnabled());
  Choose(dlg.StyleBox, 6);  // String, a lookup column
  EXPECT_FALSE(dlg.DigitBox->isEnabled());
  Choose(dlg.StyleBox, 3);  // Exponential
  EXPECT_TRUE(dlg.DigitBox->isEnabled());
  Choose(dlg.DigitBox, 4);
  dlg.OKBtn->click();
  EXPECT_EQ(dlg.Result(), ColumnFormatResult::OK);
  // The choices are written back only by OK: the Exponential style is stored as FloatDecimal, and
  // index 4 as four digits.
  EXPECT_EQ(f.Form, (DecForm{DecStyle::FloatDecimal, 4}));
  // HoldForm has the form the column had when the dialog opened.
  EXPECT_EQ(f.HoldForm, (DecForm{DecStyle::FixedDecimal, 2}));
}

TEST_F(FormatTableDlgTest, StatisticsOfTheColumn) {
  // The two empty cells must be left out. The sum is 6 over three values, which gives 2; over five
  // rows it would be 1.2. The deviation is the root of (1 + 0 + 1) / 2, which is 1, so it divides
  // by one less than the number of values.
  MakeTable(kParametricKind, {1, kNoValue, 2, kNoValue, 3});
  ColumnFormatFields f = Fields(kParametricKind, {DecStyle::TimeForm, 1});
  TFormatTableDlg dlg(nullptr, f);
  EXPECT_EQ(dlg.SumText->text(), "6.000");
  EXPECT_EQ(dlg.AverageText->text(), "2.000");
  EXPECT_EQ(dlg.StdDevText->text(), "1.000");
  EXPECT_EQ(dlg.MinimumText->text(), "1.000");
  EXPECT_EQ(dlg.MaximumText->text(), "3.000");
}

TEST_F(FormatTableDlgTest, AlternateUnitsHideInComplexModeAndWithUncertainty) {
  MakeTable(kParametricKind, {1, 2});
  ColumnFormatFields f = Fields(kParametricKind, {DecStyle::FixedDecimal, 2});
  f.AltUnitStr = "ft";
  f.ShowAltUnits = true;
  {
    TFormatTableDlg dlg(nullptr, f);
    EXPECT_FALSE(dlg.AltUnitsEdit->isHidden());
    EXPECT_EQ(dlg.AltUnitsEdit->text(), "ft");
    EXPECT_TRUE(dlg.ShowAltBox->isChecked());
  }
  // The three dialogs share f. Complex mode hides the alternate units and empties the edit, so OK
  // also clears the unit and its flag in the record.
  G().MainBlock->doComplex = true;
  {
    TFormatTableDlg dlg(nullptr, f);
    EXPECT_TRUE(dlg.AltUnitsEdit->isHidden());
    EXPECT_TRUE(dlg.AltUnitsLabel->isHidden());
    EXPECT_TRUE(dlg.ShowAltBox->isHidden());
    EXPECT_EQ(dlg.AltUnitsEdit->text(), "");
    dlg.OKBtn->click();
    EXPECT_EQ(f.AltUnitStr, "");
    EXPECT_FALSE(f.ShowAltUnits);
  }
  // Switched off again, so that only the uncertainty setting can hide the alternate units in the
  // last dialog.
  G().MainBlock->doComplex = false;
  TableForms()[kParametricKind]->ShowUncertainty = true;
  TFormatTableDlg dlg(nullptr, f);
  EXPECT_TRUE(dlg.AltUnitsEdit->isHidden());
}

TEST_F(FormatTableDlgTest, TwoSelectedColumns) {
  MakeTable(kParametricKind, {1, 2});
  ColumnFormatFields f = Fields(kParametricKind, {DecStyle::FixedDecimal, 2});
  f.ColNo = 2;
  // The first and third numbers are the columns of the selection, 2 to 3, as the caption below
  // shows.
  f.SelRect = {2, 1, 3, 2};
  TFormatTableDlg dlg(nullptr, f);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.windowTitle(), "Format Columns 2 to 3");
  // The header, position and Delete controls are gone when several columns are selected, while the
  // format group stays.
  EXPECT_FALSE(dlg.HeaderGroup->isVisible());
  EXPECT_FALSE(dlg.PositionGroup->isVisible());
  EXPECT_FALSE(dlg.DeleteBtn->isVisible());
  EXPECT_TRUE(dlg.FormatGroup->isVisible());
  // The buttons move up under the format group instead of staying below the space of the hidden
  // groups.
  EXPECT_LT(dlg.OKBtn->y(), dlg.FormatGroup->geometry().bottom() + 40);
}

TEST_F(FormatTableDlgTest, DeleteClosesWithYesAfterTheUndoCopy) {
  MakeTable(kLookupKind, {1, 2});
  ColumnFormatFields f = Fields(kLookupKind, {DecStyle::FixedDecimal, 2});
  int undo_copies = 0;
  // Counts the calls through a reference, so undo_copies is declared before the dialog that may
  // use it.
  f.KeepUndoCopy = [&undo_copies] { ++undo_copies; };
  TFormatTableDlg dlg(nullptr, f);
  dlg.show();
  dlg.DeleteBtn->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Result(), ColumnFormatResult::Delete);
  EXPECT_EQ(undo_copies, 1);
}

TEST_F(FormatTableDlgTest, OKReturnsTheFieldsOrRefusesTheAlternateUnits) {
  MakeTable(kLookupKind, {1, 2});
  ColumnFormatFields f = Fields(kLookupKind, {DecStyle::FixedDecimal, 2});
  TFormatTableDlg dlg(nullptr, f);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  // The blanks around the title are there to be trimmed: "Speed" is expected in the record.
  dlg.TitleEdit->setText(QStringLiteral("  Speed "));
  // Seconds do not agree with the metres from Fields(), so the first OK must be refused.
  dlg.AltUnitsEdit->setText(QStringLiteral("s"));
  dlg.ShowAltBox->setChecked(true);
  dlg.PositionSpin->setValue(2);
  Choose(dlg.ColorBox, 7);
  const int beeps = services().beeps;
  dlg.OKBtn->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.focusWidget(), dlg.AltUnitsEdit);
  // The refused text is left selected, so typing replaces it.
  EXPECT_EQ(dlg.AltUnitsEdit->selectedText(), "s");
  EXPECT_EQ(services().beeps, beeps + 1);
  EXPECT_FALSE(HasErrorOrWarning());
  // The refusal comes before anything is stored as the alternate unit.
  EXPECT_EQ(f.AltUnitStr, "");

  dlg.AltUnitsEdit->setText(QStringLiteral("ft"));
  dlg.OKBtn->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.Result(), ColumnFormatResult::OK);
  EXPECT_EQ(f.AltUnitStr, "ft");
  EXPECT_TRUE(f.ShowAltUnits);
  // Nothing here edits the width, which was 80 in Fields(). OK has added 50 while storing an
  // alternate unit that is to be shown.
  EXPECT_EQ(f.ColWidth, 130);
  EXPECT_EQ(f.TitleStr, "Speed");
  // The value of the position box comes back as the column number.
  EXPECT_EQ(f.ColNo, 2);
  EXPECT_EQ(f.BackColorIndex, 7);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

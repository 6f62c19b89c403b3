// TableTextDialogsTest.cpp - the Sort, Paste Special and file-problem
// dialogs through their widgets: defaults on opening, what OK sorts or
// returns, the file shown, the delimiter chosen, the rows to skip.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Real.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"
#include "tables/ui/TFileErrDlg.h"
#include "tables/ui/TLookupTablePaste.h"
#include "tables/ui/TSortForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds the Sort, file-problem and Paste Special dialogs in memory, sets their fields, calls
// FormActivate as an opening would, and then works the widgets. No dialog is run modally: the OK
// and Cancel clicks set result() on a dialog that was never executed, and the test reads the
// outcome from its fields. The sort tests go through the global table lists, where MakeLookup puts
// a table that the dialog finds by its kind. Input fields such as theTN, Column and FileName have
// to be set before FormActivate, because the state expected on opening depends on them.
class TableTextDialogsTest : public ProgramTest {
 protected:
  // A Lookup window whose one table has the given columns.
  static MultipleTableRec& MakeLookup(
      const std::vector<std::vector<Real>>& columns) {
    // The form and the table share ID 1 and the kind kLookupKind, so the window's current table
    // and the list entry are the same table.
    auto form = std::make_unique<TableFormRec>();
    form->TN = kLookupKind;
    form->MultipleTableID() = 1;
    TableForms()[kLookupKind] = std::move(form);
    auto table = std::make_unique<MultipleTableRec>();
    table->ID = 1;
    // The row count comes from the first column. At least one column must therefore be given, and
    // no other may be longer, since each link is made for NR values.
    table->NR = static_cast<std::int32_t>(columns.front().size());
    table->NC = static_cast<std::int32_t>(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
      auto link = NewDataLink(table->NR, kLookupTag);
      // Column numbers start at 1 while the vector index starts at 0, so columns[0] becomes Column
      // 1.
      link->Column = static_cast<std::int32_t>(c + 1);
      std::copy(columns[c].begin(), columns[c].end(), link->Data.begin());
      table->Links.push_back(std::move(link));
    }
    // The list is emptied first so that front() is the table made here. The list owns it, and the
    // reference returned is valid only until the list is changed again.
    G().TableLists[kLookupKind].clear();
    G().TableLists[kLookupKind].push_back(std::move(table));
    // Row and column counts are also held per kind in the globals, so they are set to agree with
    // the table's NR and NC.
    G().TableNR[kLookupKind] = static_cast<std::int32_t>(columns.front().size());
    G().TableNC[kLookupKind] = static_cast<std::int32_t>(columns.size());
    return *G().TableLists[kLookupKind].front();
  }
  // Copies the first NR values, so the result does not change when a later sort moves the data,
  // and anything stored past NR stays out of the comparison.
  static std::vector<Real> Column(const MultipleTableRec& t, std::size_t c) {
    return {t.Links[c]->Data.begin(), t.Links[c]->Data.begin() + t.NR};
  }
};

// Opening: caption, Ascending, All Columns, rows 1..NR; OK with
// Descending over rows 2-4 sorts those rows of both columns.
TEST_F(TableTextDialogsTest, SortFormDefaultsAndOK) {
  MultipleTableRec& t = MakeLookup({{5, 1, 3, 2, 9}, {50, 10, 30, 20, 90}});
  // Set to true beforehand so that the false found at the end can only come from the sort.
  G().DocumentSaved = true;
  TSortForm dialog(nullptr);
  dialog.ColumnName = "Flow";
  dialog.theTN = kLookupKind;
  dialog.Column = 1;
  dialog.FormActivate();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Flow"));
  EXPECT_TRUE(dialog.Ascending->isChecked());
  EXPECT_TRUE(dialog.AllColumns->isChecked());
  EXPECT_FALSE(dialog.thisColumn->isChecked());
  EXPECT_EQ(dialog.TopSpin->value(), 1);
  EXPECT_EQ(dialog.BotSpin->value(), 5);
  dialog.Descending->setChecked(true);
  // Only rows 2 to 4 take part. In the first column 1, 3, 2 becomes 3, 2, 1, while the 5 above and
  // the 9 below stay. The second column moves by the same rows, so 10, 30, 20 becomes 30, 20, 10.
  dialog.TopSpin->setValue(2);
  dialog.BotSpin->setValue(4);
  QTest::mouseClick(dialog.OK, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Column(t, 0), (std::vector<Real>{5, 3, 2, 1, 9}));
  EXPECT_EQ(Column(t, 1), (std::vector<Real>{50, 30, 20, 10, 90}));
  EXPECT_FALSE(G().DocumentSaved);
}

// "This column " leaves the other column; Cancel changes nothing.
TEST_F(TableTextDialogsTest, SortFormThisColumnAndCancel) {
  MultipleTableRec& t = MakeLookup({{3, 1, 2}, {30, 10, 20}});
  {
    // The inner block ends this dialog before the second one is built over the same table.
    TSortForm dialog(nullptr);
    dialog.theTN = kLookupKind;
    // Column is not set here, and the sort is expected to fall on the table's first column.
    dialog.FormActivate();
    dialog.thisColumn->setChecked(true);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
  }
  EXPECT_EQ(Column(t, 0), (std::vector<Real>{1, 2, 3}));
  // The second column keeps 30, 10, 20, so its rows no longer match those of the sorted first
  // column. That is what sorting one column alone means.
  EXPECT_EQ(Column(t, 1), (std::vector<Real>{30, 10, 20}));
  TSortForm dialog(nullptr);
  dialog.theTN = kLookupKind;
  dialog.FormActivate();
  // Descending is chosen before Cancel so that a sort done by mistake would show as 3, 2, 1
  // instead of the 1, 2, 3 already there.
  dialog.Descending->setChecked(true);
  QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
  EXPECT_EQ(Column(t, 0), (std::vector<Real>{1, 2, 3}));
}

// The file is shown; the delimiter given is the item chosen; SpinRows
// stepped below 0 comes back to 0 and ticks its box; OK returns the rows
// to skip, the delimiter, headers and units.
TEST_F(TableTextDialogsTest, FileErrDlgShowsTheFileAndReturnsChoices) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "flow.csv";
  // The unnamed stream is closed at the end of this statement, so the whole file is on disk before
  // a dialog reads it. Binary mode keeps the line ends as written.
  std::ofstream(file, std::ios::binary) << "x,y\n1,2\n";
  struct Case {
    char delimiter;
    const char* item;
  };
  // The rows follow the order expected in DelimBox, where index 3 is the semicolon chosen further
  // down. The value 1 is no separator itself but selects the last item, "Any above".
  const Case cases[] = {{',', "Comma (,)"},   {'\t', "Tab"},
                        {' ', "Space"},       {';', "Semicolon (;)"},
                        {1, "Any above"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    TFileErrDlg dialog(nullptr);
    dialog.FileName = file.string();
    dialog.DelimChar = c.delimiter;
    dialog.FormActivate();
    EXPECT_EQ(dialog.DelimBox->currentText(), QString::fromLatin1(c.item));
  }
  TFileErrDlg dialog(nullptr);
  dialog.FileName = file.string();
  dialog.DelimChar = ',';
  dialog.FormActivate();
  EXPECT_EQ(dialog.REdit->toPlainText(), QStringLiteral("x,y\n1,2\n"));
  EXPECT_TRUE(dialog.REdit->isReadOnly());
  EXPECT_TRUE(dialog.windowTitle().endsWith(
      QString::fromStdString(" " + file.string())));
  EXPECT_EQ(dialog.FileL->text(), QString::fromStdString(file.string()));
  // Checked before the spin box is touched, so the tick seen after setValue(-1) is known to come
  // from the spin box.
  EXPECT_FALSE(dialog.SkipRowsCB->isChecked());
  dialog.SpinRows->setValue(-1);
  EXPECT_EQ(dialog.SpinRows->value(), 0);
  EXPECT_TRUE(dialog.SkipRowsCB->isChecked());
  dialog.SpinRows->setValue(1);
  // Index 3 is the semicolon item, so DelimChar must change from the comma given on opening to ';'
  // when OK is clicked.
  dialog.DelimBox->setCurrentIndex(3);
  dialog.ReadHeadersCB->setChecked(true);
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.SkipRows, 1);
  EXPECT_EQ(dialog.DelimChar, ';');
  EXPECT_TRUE(dialog.ReadHeaders);
  // ReadUnits was never ticked, so it has to come back false although ReadHeaders comes back true.
  // The two boxes are returned separately.
  EXPECT_FALSE(dialog.ReadUnits);
}

// The caret's line and column show in CaretPlaceLabel.
TEST_F(TableTextDialogsTest, FileErrDlgShowsTheCaretPlace) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "t.csv";
  std::ofstream(file, std::ios::binary) << "x,y\n1,2\n";
  TFileErrDlg dialog(nullptr);
  dialog.FileName = file.string();
  dialog.FormActivate();
  QTextCursor caret = dialog.REdit->textCursor();
  // "x,y" and its line end take positions 0 to 3, so the second line starts at 4 and position 6 is
  // its third character. Both numbers in the label count from 1.
  caret.setPosition(6);  // "2" on the second line
  dialog.REdit->setTextCursor(caret);
  EXPECT_EQ(dialog.CaretPlaceLabel->text(), QStringLiteral("Line:2   Col:3"));
}

// Paste Special opens on its first option and returns option and column.
TEST_F(TableTextDialogsTest, PasteSpecialReturnsOptionAndColumn) {
  TLookupTablePaste dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(),
            QStringLiteral("Paste Special into Lookup Table"));
  // The flag is already set by the constructor, before FormActivate is called.
  EXPECT_TRUE(G().DialogOpen);
  // A different option is ticked first, so finding kDataOnly afterwards shows that FormActivate
  // resets the choice and not merely that it was the initial one.
  dialog.OptionsRG->button(2)->setChecked(true);
  dialog.FormActivate();
  EXPECT_EQ(dialog.OptionIndex(), TLookupTablePaste::kDataOnly);
  dialog.OptionsRG->button(1)->setChecked(true);
  // RowEdit supplies the number that StartColumn returns, in spite of its name.
  dialog.RowEdit->setValue(3);
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.OptionIndex(), TLookupTablePaste::kNamesAndData);
  EXPECT_EQ(dialog.StartColumn(), 3);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// TablePrintUiTest.cpp - table output in the desktop program: a Parametric
// table printed through QPdfWriter, the tables as the Print dialog's parts,
// the grid's Print Selection item, and the Save Table dialog with its file
// dialog played by the test.
#include "DesktopFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/print/RecordingPrintDevice.h"
#include "core/ui/PaperPrintDevice.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/ui/TSaveTableDlg.h"
#include "tables/ui/TTableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Exercises the two ways a table leaves the program: printed through the shared print job, or
// saved through the Save Table dialog. Printing tests point the job's canvas at a device of their
// own, either a PDF writer or a recorder whose texts are searched afterwards. Saving tests replace
// the file dialog's run with a function that notes what was proposed, makes the user's choices and
// returns whether the user accepted. The tables come from one helper that fills them with known
// numbers. Since the print job outlives each test, its canvas has to be cleared at the end.
class TablePrintUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
  void TearDown() override {
    // The devices are locals of the test bodies and are gone by now, so the shared job must not
    // keep a pointer to one.
    PrintJob().PrintCanvas = nullptr;
    ScriptedWindowTest::TearDown();
  }

  // A window of `kind` with a table per name, `rows` x 2, the first
  // current, shown by the main window.
  TTableForm* Window(std::int32_t kind, const std::vector<std::string>& names,
                     std::int32_t rows = 3) {
    Globals& g = G();
    // The columns of a Parametric table stand for variables, so T and P have to exist through a
    // solve before ParametricColumnVars can name them as 1 and 2.
    if (kind == kParametricKind) {
      w_->EquationsEditor()->setPlainText(QStringLiteral("T = 1\nP = 2\n"));
      w_->EquationsEditor()->document()->setModified(true);
      w_->OnSolve();
      g.ParametricColumnVars = {1, 2};
    }
    // The size is set before CreateTableWindow, which makes the first table from it.
    g.TableNR[kind] = rows;
    g.TableNC[kind] = 2;
    TableFormRec* form = CreateTableWindow(kind);
    // The first table already exists here, so its record is named as well as the form. For later
    // tables the form's name is set before MultipleTableSetup makes the table.
    form->TableName() = names.front();
    CurrentTableOf(*form)->Name = names.front();
    for (std::size_t i = 1; i < names.size(); ++i) {
      form->TableName() = names[i];
      (void)MultipleTableSetup(*form);
    }
    // Tab indexes count from 0; this returns to the first table after the others were added.
    SwitchTableTab(*form, 0);
    // Row r, counted from 1, holds 1.25 r in every column: 1.25, 2.5, 3.75 for three rows.
    for (auto& table : g.TableLists[kind])
      for (auto& link : table->Links)
        for (std::size_t r = 0; r < link->Data.size(); ++r)
          link->Data[r] = 1.25L * static_cast<Real>(r + 1);
    QTest::qWait(0);
    return w_->findChild<TTableForm*>(QStringLiteral("TableForm%1").arg(kind));
  }
};

// Counts the page objects in the raw PDF bytes. The lookahead leaves out "/Type /Pages", the page
// tree's node, which would otherwise add to the count. A file that can't be opened gives -1, which
// fails a test for more than one page.
static int PdfPages(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString bytes = QString::fromLatin1(f.readAll());
  static const QRegularExpression page("/Type\\s*/Page(?!s)");
  return static_cast<int>(bytes.count(page));
}

TEST_F(TablePrintUiTest, LongTablePrintsToSeveralPdfPages) {
  TTableForm* window = Window(kLookupKind, {"Steel"}, 200);
  ASSERT_NE(window, nullptr);
  TempDir dir;
  const QString file = QString::fromStdString((dir.path() / "t.pdf").string());
  {
    // The inner block destroys the device and then the writer, so the PDF is finished before its
    // pages are counted.
    QPdfWriter writer(file);
    writer.setResolution(300);
    // A5 is 210 mm high, about 2480 dots at 300 dpi. To fit 200 rows on one page, each line could
    // be only some 12 dots, or 1 mm, high.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5),
                                     QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    PaperPrintDevice device(writer);
    PrintJob().PrintCanvas = &device;
    PrintJob().PrintPreview = false;
    PrintJob().Printing = true;
    ASSERT_TRUE(BeginPrintJob("tables", 1));
    window->Print(0);
    EndPrintJob(false);
    PrintJob().Printing = false;
  }
  for (const auto& box : services_->boxes) ADD_FAILURE() << box.text;
  // 200 rows of A5 lines at 300 dpi: more than one page.
  EXPECT_GT(PdfPages(file), 1);
}

TEST_F(TablePrintUiTest, TablesAreThePrintDialogsParts) {
  TTableForm* window = Window(kParametricKind, {"Table 1", "Run 2"});
  ASSERT_NE(window, nullptr);
  const PrintItem* item = PrintItems().Find(kPrintParametric);
  ASSERT_NE(item, nullptr);
  std::vector<std::string> captions;
  for (const PrintPart& p : item->Parts()) captions.push_back(p.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Table 1", "Run 2"}));
  EXPECT_EQ(item->CurrentPart(), 0);

  RecordingPrintDevice device;
  PrintJob().PrintCanvas = &device;
  PrintJob().Printing = true;
  ASSERT_TRUE(BeginPrintJob("tables", 1));
  // Parts count from 0, so part 1 is "Run 2", although part 0 is the current table.
  item->Print(PrintJob(), PrintRequest{1});
  EndPrintJob(false);
  PrintJob().Printing = false;
  std::vector<std::string> texts;
  for (const RecordedText& t : device.AllTexts()) texts.push_back(t.Text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Parametric Table: Run 2"),
            texts.end());
  // MultipleTableID counts from 1: printing another table's part leaves the first one current.
  EXPECT_EQ(TableForms()[kParametricKind]->MultipleTableID(), 1);
}

TEST_F(TablePrintUiTest, PrintSelectionItemPrintsTheSelectedBlock) {
  TTableForm* window = Window(kLookupKind, {"Steel"});
  ASSERT_NE(window, nullptr);
  window->SelectionPrinter = nullptr;  // the job's device below
  // The order is left, top, right, bottom, so only the cell in column 2 of row 3 is selected. Row
  // 3 must then be printed and row 2 must not.
  TableForms()[kLookupKind]->Selection = {2, 3, 2, 3};
  RecordingPrintDevice device;
  PrintJob().PrintCanvas = &device;
  QAction* item = nullptr;
  for (QAction* a : window->CellMenu->actions())
    if (a->text() == QStringLiteral("Print Selection")) item = a;
  ASSERT_NE(item, nullptr);
  // The item runs a whole job by itself: the test begins none, yet the device has a title and one
  // ended document, and Printing is off again afterwards.
  item->trigger();
  EXPECT_EQ(device.Title, "(Untitled)");
  EXPECT_EQ(device.DocumentsEnded, 1);
  std::vector<std::string> texts;
  for (const RecordedText& t : device.AllTexts()) texts.push_back(t.Text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Row 3"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Row 2"), texts.end());
  EXPECT_FALSE(PrintJob().Printing);
}

TEST_F(TablePrintUiTest, SaveTableOpensOnTheLookupKindAndWritesTheChosenType) {
  Window(kParametricKind, {"Table 1", "Run 2"});
  Window(kLookupKind, {"Steel", "Copper"});
  // The second Lookup table is made current, so finding "Copper" in the dialog shows that it
  // follows the current tab and not the first one.
  SwitchTableTab(*TableForms()[kLookupKind], 1);
  TSaveTableDlg dialog(w_, kLookupKind);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Table"));
  EXPECT_EQ(dialog.WhichTableBox->currentText(), QStringLiteral("Lookup Table"));
  EXPECT_EQ(dialog.TableIDBox->currentText(), QStringLiteral("Copper"));

  TempDir dir;
  const QString file = QString::fromStdString((dir.path() / "c.txt").string());
  QString title;
  QString preset;
  QString suffix;
  // What the dialog proposed is read before the filter is changed, so preset and suffix are the
  // Lookup defaults, not those of the chosen text type.
  dialog.RunFileDialog = [&](QFileDialog& d) {
    title = d.windowTitle();
    preset = d.selectedNameFilter();
    suffix = d.defaultSuffix();
    d.selectNameFilter(QStringLiteral("Column Names + Data (*.TXT)"));
    d.selectFile(file);
    return true;
  };
  EXPECT_TRUE(dialog.OKBtnClick());
  EXPECT_EQ(title, QStringLiteral("Save Lookup Table:Copper"));
  EXPECT_EQ(preset, QStringLiteral("KYV Lookup file (*.LKT)"));
  // A name typed without extension gets the one the filter shows.
  EXPECT_EQ(suffix, QStringLiteral("LKT"));
  // The flag follows from the filter picked in the file dialog; no box was ticked for it.
  EXPECT_TRUE(dialog.Model().Flags.doColumnNames);
  EXPECT_TRUE(fs::exists(dir.path() / "c.txt"));
  for (const auto& box : services_->boxes) ADD_FAILURE() << box.text;

  // Parametric: data only offered first; switching back to Lookup finds
  // the tab chosen before.
  dialog.WhichTableBox->setCurrentIndex(0);
  EXPECT_EQ(dialog.TableIDBox->currentText(), QStringLiteral("Table 1"));
  dialog.WhichTableBox->setCurrentIndex(1);
  EXPECT_EQ(dialog.TableIDBox->currentText(), QStringLiteral("Copper"));
}

// The dialog's box chooses the digits saved: unchecked every digit of
// 1/7 (read back by the C library), checked the two of the column's F2.
TEST_F(TablePrintUiTest, DisplayedDigitsBoxChoosesTheDigitsSaved) {
  Window(kLookupKind, {"Steel"});
  MultipleTableRec& table = *CurrentTableOf(*TableForms()[kLookupKind]);
  table.Links[0]->LForm = {DecStyle::FixedDecimal, 2};
  // As a long double, 1/7 has no exact decimal form, so the unchecked pass compares equal only if
  // enough digits were written to restore the same value. With two decimals it is 0.14.
  table.Links[0]->Data[0] = 1.0L / 7.0L;
  TSaveTableDlg dialog(w_, kLookupKind);
  ASSERT_NE(dialog.DisplayedDigitsCB, nullptr);
  EXPECT_FALSE(dialog.DisplayedDigitsCB->isChecked());
  TempDir dir;
  const fs::path file = dir.path() / "s.txt";
  dialog.RunFileDialog = [&](QFileDialog& d) {
    d.selectNameFilter(QStringLiteral("Data Only (*.TXT)"));
    d.selectFile(QString::fromStdString(file.string()));
    return true;
  };
  // Both passes write the same file. The stream closes at the end of each pass, before the next
  // save replaces the contents.
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked" : "unchecked");
    dialog.DisplayedDigitsCB->setChecked(checked);
    ASSERT_TRUE(dialog.OKBtnClick());
    std::ifstream in(file);
    std::string cell;
    // Cells are separated by tabs, so reading up to the first tab gives row 1 of column 1.
    std::getline(in, cell, '\t');
    if (checked) {
      EXPECT_EQ(cell, "0.14");
    } else {
      EXPECT_EQ(std::strtold(cell.c_str(), nullptr), 1.0L / 7.0L) << cell;
    }
  }
  for (const auto& box : services_->boxes) ADD_FAILURE() << box.text;
}

TEST_F(TablePrintUiTest, SaveTableOffersTheSpreadsheetType) {
  Window(kParametricKind, {"Table 1"});
  TSaveTableDlg dialog(w_, kParametricKind);
  TempDir dir;
  QStringList filters;
  QString suffix;
  dialog.RunFileDialog = [&](QFileDialog& d) {
    filters = d.nameFilters();
    // Chosen in the dialog's type list, as a user does.
    auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (types == nullptr) return false;
    // Changing the index in code doesn't emit activated or textActivated, which Qt keeps for a
    // user's choice, so both are emitted by hand. Index 6 is the seventh type.
    types->setCurrentIndex(6);
    emit types->activated(6);
    emit types->textActivated(types->itemText(6));
    // Read after the type was changed, so the default suffix must have followed the new filter.
    suffix = d.defaultSuffix();
    d.selectFile(QString::fromStdString((dir.path() / "t.xlsx").string()));
    return true;
  };
  EXPECT_TRUE(dialog.OKBtnClick());
  // value gives an empty string when the list is shorter than seven, so a missing type fails the
  // comparison instead of reading past the end.
  EXPECT_EQ(filters.value(6), QStringLiteral("Excel file (*.XLSX)"));
  EXPECT_EQ(suffix, QStringLiteral("XLSX"));
  EXPECT_GT(fs::file_size(dir.path() / "t.xlsx"), 0u);
  for (const auto& box : services_->boxes) ADD_FAILURE() << box.text;
}

TEST_F(TablePrintUiTest, CancelledFileDialogWritesNothing) {
  Window(kParametricKind, {"Table 1"});
  TSaveTableDlg dialog(w_, kParametricKind);
  TempDir dir;
  const QString file = QString::fromStdString((dir.path() / "p.txt").string());
  QString preset;
  dialog.RunFileDialog = [&](QFileDialog& d) {
    preset = d.selectedNameFilter();
    // A file is selected even though the dialog is then cancelled, so the empty folder shows that
    // the false result alone stops the save.
    d.selectFile(file);
    return false;
  };
  EXPECT_FALSE(dialog.OKBtnClick());
  EXPECT_EQ(preset, QStringLiteral("Data Only (*.TXT)"));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// PictureLibraryPagesTest.cpp - the picture catalogues of Options >
// Function Info over fixture libraries in the program's USERLIB: a picture
// library's page with its picture placed and its sub-menus, a picture that
// does not decode, and a table library's grid whose rows give examples.
#include "DesktopFixture.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>

#include <fstream>
#include <string>

#include "LktFixture.h"
#include "ModalPoll.h"
#include "app/LoadLibraryCommand.h"
#include "core/model/Globals.h"
#include "library/ui/TFuncInfoDlg.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Puts a picture library and a table library on disk, then drives the Function Info dialog over
// them. The files are written before StartScripted, so they are in place when the main window
// starts. Triggering the menu command blocks while the modal dialog is open, so each test first
// hands its steps to WhenModalOpens and then triggers the command. The first test walks the pages
// and checks what is shown or hidden; the second carries an example from the dialog into the
// equations and through Check.
class PictureLibraryPagesTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    const fs::path heat = data_.path() / "USERLIB" / "HEAT";
    fs::create_directories(heat);
    // One plain colour lets a single pixel tell the decoded picture from the placeholder.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString((heat / "FIN.BMP").string()),
                             "BMP"));
    std::ofstream(heat / "BAD.BMP", std::ios::binary) << "not a bitmap";
    // Lines starting with ">" open a sub-menu, so "Fins" holds two entries and "Plates" one. An
    // entry's fields are split by "|": the first is the title shown, the fourth the picture and
    // the last the example call. Binary mode keeps the line ends exactly as written.
    std::ofstream(heat / "FINS.TOC", std::ios::binary)
        << "Fins\r\n-1\r\nFins\r\nConvection\r\nby hand\r\nRef: 1\r\n"
           ">Fins\r\n"
           "Pin fin|FINS.LIB|FINS.CHM|FIN.BMP|h=PINFIN(L)\r\n"
           "Broken picture|FINS.LIB|FINS.CHM|BAD.BMP|h=BROKEN(L)\r\n"
           ">Plates\r\n"
           "Flat plate|FINS.LIB|FINS.CHM|FIN.BMP|h=HTC_FLAT(T1, T2)\r\n";
    const fs::path walls = data_.path() / "USERLIB" / "WALLS";
    WriteLktFile(walls / "RVALUES.LKT", {{"Material", {}, {"Brick", "Pine"}},
                                         {"R", {0.0002L, 0.0013L}},
                                         {"rho", {1920, 500}}});
    std::ofstream(walls / "Rvalues.TOC", std::ios::binary)
        << "Rvalues\r\n4\r\n-\r\n-\r\n-\r\n-\r\nRVALUES.LKT\r\n1\r\n2\r\n3\r\n";
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
};

TEST_F(PictureLibraryPagesTest, PicturePagesAndTableGridFollowTheModel) {
  QAction* command = w_->findChild<QAction*>(QStringLiteral("FunctionInfo1"));
  ASSERT_NE(command, nullptr);
  bool seen = false;
  WhenModalOpens<TFuncInfoDlg>([&](TFuncInfoDlg& d) {
    seen = true;
    // Radio 1 leads to the HEAT pictures and radio 4 to the WALLS table; the fixture has nothing
    // for 2 and 3.
    EXPECT_TRUE(d.PictureRadio(1)->isEnabled());
    EXPECT_FALSE(d.PictureRadio(2)->isEnabled());
    EXPECT_FALSE(d.PictureRadio(3)->isEnabled());
    EXPECT_TRUE(d.PictureRadio(4)->isEnabled());
    EXPECT_FALSE(d.PictureGroup()->isVisible());
    EXPECT_FALSE(d.GridGroup()->isVisible());

    d.PictureRadio(1)->click();
    EXPECT_TRUE(d.IndexButton()->isVisible());
    EXPECT_TRUE(d.PictureBox(1)->isVisible());
    EXPECT_FALSE(d.PictureBox(4)->isVisible());
    EXPECT_TRUE(d.PictureGroup()->isVisible());
    EXPECT_EQ(d.PictureGroup()->title(), QStringLiteral("Pin fin"));
    EXPECT_TRUE(d.SubMenuBox()->isVisible());
    EXPECT_EQ(d.SubMenuBox()->count(), 2);
    ASSERT_TRUE(d.PictureImage()->isVisible());
    // 300 x 200 at 96 dpi: 213 x 142, centred in the area below the title.
    ASSERT_EQ(d.logicalDpiX(), 96);  // the offscreen screen
    // Both sides shrink by the same 0.71 (300 to 213, 200 to 142), so the picture keeps its 3:2
    // shape.
    EXPECT_EQ(d.PictureImage()->geometry(), QRect(8, 28, 213, 142));
    EXPECT_EQ(d.PictureImage()->pixmap().toImage().pixel(5, 5),
              QColor(Qt::blue).rgb());
    // The catalogue names FINS.LIB, but this test neither writes nor loads it, so the notice
    // stands where the example call would.
    EXPECT_EQ(d.ExampleEdit()->text(),
              QStringLiteral("****  This function has not been loaded. ****"));

    // The second entry's picture does not decode: the labelled placeholder.
    d.PictureScroll()->setValue(1);
    EXPECT_EQ(d.PictureGroup()->title(), QStringLiteral("Broken picture"));
    ASSERT_TRUE(d.PictureImage()->isVisible());
    EXPECT_NE(d.PictureImage()->pixmap().toImage().pixel(5, 5),
              QColor(Qt::blue).rgb());

    // Sub-menu "Plates" holds one entry: no scroll bar.
    emit d.SubMenuBox()->activated(1);
    EXPECT_EQ(d.PictureGroup()->title(), QStringLiteral("Flat plate"));
    EXPECT_FALSE(d.PictureScroll()->isVisible());

    d.PictureRadio(4)->click();
    EXPECT_FALSE(d.PictureGroup()->isVisible());
    ASSERT_TRUE(d.GridGroup()->isVisible());
    EXPECT_EQ(d.GridGroup()->title(), QStringLiteral("Rvalues"));
    // One heading row and the two materials make three rows, so "Brick" is row 1.
    ASSERT_EQ(d.GridList()->rowCount(), 3);
    EXPECT_EQ(d.GridList()->item(1, 0)->text(), QStringLiteral("Brick"));
    d.GridList()->setCurrentCell(1, 0);
    // The chosen row's name becomes the quoted argument of the example.
    EXPECT_EQ(d.ExampleEdit()->text(), QStringLiteral("R=Rvalues('Brick')"));

    EXPECT_FALSE(d.GridHelpButton()->isVisible());  // no RVALUES.CHM

    // Changing to a catalogue without pictures must hide what the picture pages had shown.
    d.CatalogueButton(kMathCatalogue)->click();
    EXPECT_FALSE(d.IndexButton()->isVisible());
    EXPECT_FALSE(d.GridGroup()->isVisible());
    EXPECT_FALSE(d.PictureBox(4)->isVisible());
    // Closing the dialog ends its modal loop and lets trigger() below return.
    d.reject();
  });
  command->trigger();
  // Without this flag the test would pass with none of the checks above run if the dialog never
  // opened.
  EXPECT_TRUE(seen);
}

// A loaded routine's example pasted into the equations compiles: Check
// finds no error, where the same call to a routine not loaded fails.
TEST_F(PictureLibraryPagesTest, PastedExampleOfALoadedRoutinePassesCheck) {
  // This is the library file that the catalogue's "Flat plate" entry names, so loading it makes
  // that entry's example available.
  const fs::path lib = data_.path() / "USERLIB" / "HEAT" / "FINS.LIB";
  std::ofstream(lib, std::ios::binary)
      << "FUNCTION HTC_FLAT(T1, T2)\n  HTC_FLAT := (T2 - T1)/10\nEND\n";
  ASSERT_EQ(LoadLibraryFiles({lib}).loaded, 1u);
  w_->SetEquationsText("T1 = 300\nT2 = 350\n");
  // The text ends in a line break, so a cursor at the end makes the pasted call a third line of
  // its own.
  QTextCursor c = w_->EquationsEditor()->textCursor();
  c.movePosition(QTextCursor::End);
  w_->EquationsEditor()->setTextCursor(c);
  QAction* command = w_->findChild<QAction*>(QStringLiteral("FunctionInfo1"));
  ASSERT_NE(command, nullptr);
  WhenModalOpens<TFuncInfoDlg>([](TFuncInfoDlg& d) {
    d.PictureRadio(1)->click();
    // QComboBox sends activated for a user's choice and not for an index set from code, so the
    // signal is emitted by hand. Index 1 is "Plates", counting from 0.
    emit d.SubMenuBox()->activated(1);
    EXPECT_EQ(d.ExampleEdit()->text(), QStringLiteral("h=HTC_FLAT(T1, T2)"));
    QTest::mouseClick(d.PasteButton(), Qt::LeftButton);
  });
  command->trigger();
  const QString text = w_->EquationsEditor()->toPlainText();
  EXPECT_EQ(text.toStdString(), "T1 = 300\nT2 = 350\nh=HTC_FLAT(T1, T2)");
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnCheckFormat();
  EXPECT_TRUE(G().CompiledOK);
  ASSERT_EQ(services_->boxes.size(), 1u);
  // rfind with position 0 matches at the start alone, so text after this sentence is ignored. The
  // three equations are T1, T2 and the pasted h.
  EXPECT_EQ(services_->boxes[0].text.rfind(
                "There are 3 equations and 3 variables.  No syntax errors "
                "were detected.",
                0),
            0u)
      << services_->boxes[0].text;
  // Emptied so that the count of one box below belongs to the second check alone.
  services_->boxes.clear();

  // replace() changes the string it is called on, so it works on a copy of the const text. The
  // misspelt name matches no loaded routine, and the message must quote it.
  w_->SetEquationsText(
      QString(text).replace("HTC_FLAT", "HTC_FLT").toStdString());
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnCheckFormat();
  EXPECT_FALSE(G().CompiledOK);
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_NE(services_->boxes[0].text.find("HTC_FLT"), std::string::npos)
      << services_->boxes[0].text;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

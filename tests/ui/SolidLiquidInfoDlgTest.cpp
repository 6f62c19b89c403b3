// SolidLiquidInfoDlgTest.cpp - the incompressible catalogue of Options >
// Function Info over a fixture table in the program's USERLIB, and the
// information dialog its Property Info button opens, with References.
#include "DesktopFixture.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>

#include "LktFixture.h"
#include "ModalPoll.h"
#include "core/ui/TAddHelpDlg.h"
#include "library/ui/TFuncInfoDlg.h"
#include "library/ui/TSolidLiquidInfoDlg.h"

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Drives two nested dialogs and a text viewer from a single trigger of the FunctionInfo1 action. A
// callback queued with WhenModalOpens works the function dialog, its ShowSubstanceInfo hook builds
// the information dialog, and that dialog's ShowViewer hook reads the reference text. SetUp puts
// the fixture table on disk before the scripted window starts. What the hooks see is copied into
// locals of the test, so it can be compared once the dialogs are gone.
class SolidLiquidInfoDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    WriteLktFile(data_.path() / "USERLIB" / "KYV_SYSTEM" / "INCOMPRESSIBLE" /
                     "METALS" / "Aluminum.LKT",
                 {{"T", {300, 350, 400}},
                  {"K", {237, 240, 236}},
                  {"RHO", {2700, 2690, 2680}},
                  {"REFERENCE",
                   {},
                   {"Smith, J.:: Handbook of materials", "k paper",
                    "rho paper"}}});
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    G().UnitInfo.Units = SI;
    // The expected limit headings carry [K], so the units are fixed here instead of being left as
    // the start set them.
    G().UnitInfo.TUnits = KR;
  }

  // A cell without an item gives an empty string, so the list keeps one entry per column and its
  // indexes match the grid's.
  static QStringList Row(const QTableWidget* grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
      texts << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return texts;
  }
};

TEST_F(SolidLiquidInfoDlgTest, PropertyInfoShowsTheTableAndItsReferences) {
  QAction* command = w_->findChild<QAction*>(QStringLiteral("FunctionInfo1"));
  ASSERT_NE(command, nullptr);
  std::vector<std::string> viewer_lines;
  bool first_bold = false;
  QStringList heading;
  QStringList conductivity;
  QString caption;
  // Queued before the trigger, which does not return while the modal dialog is open; the reject()
  // at the end lets it go on.
  WhenModalOpens<TFuncInfoDlg>([&](TFuncInfoDlg& d) {
    d.CatalogueButton(kPropertyCatalogue)->click();
    d.KindButton(SubstanceKind::Incompressible)->click();
    EXPECT_EQ(d.Model().CurrentButton, kIncompressibleCatalogue);
    EXPECT_TRUE(d.CategoryBox()->isVisible());
    EXPECT_EQ(d.CategoryBox()->currentText(), QStringLiteral("All Data"));
    EXPECT_TRUE(d.FluidInfoButton()->isVisible());
    EXPECT_EQ(d.FluidInfoButton()->text(), QStringLiteral("Property Info"));
    // The " [" keeps out longer names that merely begin with Conductivity.
    const auto cp = d.ItemList()->findItems(QStringLiteral("Conductivity ["),
                                            Qt::MatchStartsWith);
    ASSERT_EQ(cp.size(), 1);
    d.ItemList()->setCurrentItem(cp[0]);
    ASSERT_EQ(d.GroupList()->count(), 1);
    EXPECT_EQ(d.GroupList()->item(0)->text(), QStringLiteral("Aluminum"));
    EXPECT_EQ(d.ExampleEdit()->text(),
              QStringLiteral("k=Conductivity(Aluminum, T=T)"));
    d.ShowSubstanceInfo = [&](const std::string& substance) {
      TSolidLiquidInfoDlg info(&d);
      info.PropertyName = substance;
      info.ShowViewer = [&](TAddHelpDlg& viewer) {
        caption = viewer.windowTitle();
        const QTextDocument* doc = viewer.HelpMemo->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
          viewer_lines.push_back(b.text().toStdString());
        first_bold =
            doc->begin().begin().fragment().charFormat().fontWeight() ==
            QFont::Bold;
      };
      // Called by hand because this dialog is never executed here; the title and the grid are read
      // after it.
      info.FormActivate();
      EXPECT_EQ(info.windowTitle(),
                QStringLiteral("Property Information for Aluminum"));
      heading = Row(info.Grid(), 0);
      conductivity = Row(info.Grid(), 1);
      // One heading row and one row each for K and RHO; T supplies the limits and gets no row.
      EXPECT_EQ(info.Grid()->rowCount(), 3);
      QTest::mouseClick(info.ReferenceBtn(), Qt::LeftButton);
    };
    QTest::mouseClick(d.FluidInfoButton(), Qt::LeftButton);
    d.reject();
  });
  command->trigger();
  EXPECT_EQ(heading, (QStringList{"Property", "Function\nName",
                                  "Lower Limit\n[K]", "Upper Limit\n[K]"}));
  EXPECT_EQ(conductivity[0], QStringLiteral("Thermal Conductivity"));
  EXPECT_EQ(conductivity[1], QStringLiteral("Conductivity"));
  EXPECT_EQ(caption, QStringLiteral("Reference Information for Aluminum"));
  // The "::" in the first reference ends the author part: "Smith, J.:: Handbook of materials"
  // gives "Smith, J.:" and "Handbook of materials". The later references go to K and RHO in column
  // order, and an empty block closes each group.
  EXPECT_EQ(viewer_lines,
            (std::vector<std::string>{
                "Smith, J.:", "Handbook of materials", "",
                "Reference for Thermal Conductivity data:", "k paper", "",
                "Reference for Density data:", "rho paper", ""}));
  EXPECT_TRUE(first_bold);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

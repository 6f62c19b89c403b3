// PreferencesDlgTest.cpp - the Preferences dialog driven with QTest: its
// pages, a rejected entry shown and focused, the unit page in English
// units, Store, the distributable program's buttons and the help pages.
#include "app/ui/TPreferencesDlg.h"

#include "ProgramFixture.h"
#include "core/model/Globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace kyv {
namespace KYV_TEST_UID {

// Builds TPreferencesDlg without a main window and works its pages through their controls. Find
// reaches a control by object name and Button by the label shown, and both report a missing one by
// name. The settings are read from G(), which a refused or cancelled dialog must leave as it was,
// while file choices and help pages go through the recording services() of the fixture. Settings
// that shape the dialog, such as DistributableMode, are put in G() before it is built.
class PreferencesDlgTest : public ProgramTest {
 protected:
  template <class W>
  static W* Find(const TPreferencesDlg& dlg, const char* name) {
    // The search covers all levels below the dialog, so a control is found on a page that is not
    // the current one.
    W* w = dlg.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static QPushButton* Button(const TPreferencesDlg& dlg, const char* text) {
    // The label must match exactly, and text() would include the ampersand of a shortcut letter.
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
      if (b->text() == QString::fromLatin1(text)) return b;
    ADD_FAILURE() << text;
    return nullptr;
  }
};

TEST_F(PreferencesDlgTest, HasTheElevenPages) {
  TPreferencesDlg dlg(nullptr, kPageStopCrit);
  QTabWidget* tabs = dlg.TabSet();
  ASSERT_EQ(tabs->count(), 11);
  // In tab order: the index of a name is also the index of its page.
  const char* names[] = {"Unit System", "Stop Crit", "Integration", "Options",
                         "Display",     "Equations", "Printer",     "Plots",
                         "Complex",     "Directories", "Sounds"};
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(names[i]));
  EXPECT_EQ(tabs->currentIndex(), kPageStopCrit);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Preferences"));
  // Shown, every tab carries its whole name ("Displa" was cut).
  dlg.show();
  // Lets the pending layout and show events run; the tab sizes measured below are not final before
  // that.
  QApplication::processEvents();
  const QTabBar* bar = tabs->tabBar();
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(names[i]);
    // The tab must be at least as wide as its text in the bar's own font, and its right edge must
    // not pass the end of the bar.
    EXPECT_GE(bar->tabRect(i).width(),
              bar->fontMetrics().horizontalAdvance(tabs->tabText(i)));
    EXPECT_LE(bar->tabRect(i).right(), bar->width());
  }
}

TEST_F(PreferencesDlgTest, RejectedEntryIsSelectedAndFocused) {
  struct EntryCase {
    const char* control;
    const char* text;
    int page;
    const char* reason;  // what the Stop Crit page says of it
  };
  // The numbers lie just outside or at the excluded end of their range: 32761 is one above the
  // highest count of iterations, and 0 is refused where the value must be above 0.
  const EntryCase cases[] = {
      {"Iters", "32761", kPageStopCrit,
       "The number of iterations must be a whole number from 1 to 32760."},
      {"RelResid", "0", kPageStopCrit,
       "The relative residuals must be a number above 0 and at most 1."},
      {"ChgVars", "2", kPageStopCrit,
       "The change in variables must be a number above 0 and at most 1."},
      {"Elapsed", "0", kPageStopCrit,
       "The elapsed time must be a whole number of seconds from 1 to "
       "2147483647."},
      {"TabStopsEdit", "1 x 2", kPageEquations, ""},
      {"PlotFontSize", "129", kPagePlots, ""}};
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.control);
    const StopCriteriaRec before = G().StopCriteria;
    // Opened on a page that none of the cases belongs to, so the page check below proves that the
    // refusal itself turned to the right one.
    TPreferencesDlg dlg(nullptr, kPageUnitSystem);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    // A control has the keyboard focus only in an active window, so without this wait the
    // hasFocus() check could fail for no fault of the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* edit = Find<QLineEdit>(dlg, c.control);
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromLatin1(c.text));
    dlg.OKBtnClick();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.TabSet()->currentIndex(), c.page);
    // The whole entry is selected, so that typing replaces it.
    EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.text));
    EXPECT_TRUE(edit->hasFocus());
    // A refused OK must not store part of the page: the criteria are compared as a whole with the
    // copy taken before the dialog was built.
    EXPECT_EQ(G().StopCriteria, before);
    auto* reason = Find<QLabel>(dlg, "RefusedReason");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->text().toStdString(), c.reason);
    dlg.CancelBtnClick();
  }
}

TEST_F(PreferencesDlgTest, EnglishUnitsRelabelTheUnitPage) {
  G().UnitInfo.Units = SI;
  G().UnitInfo.PUnits = Pa;
  TPreferencesDlg dlg;
  dlg.show();
  auto* eng = Find<QRadioButton>(dlg, "EngButton");
  // The radio buttons are reused and not swapped: the one named kPbutton now reads psia, and
  // baratmbutton reads atm.
  eng->click();
  auto* psia = Find<QRadioButton>(dlg, "kPbutton");
  EXPECT_EQ(psia->text(), QStringLiteral("psia"));
  // Pa was the chosen pressure unit and its button is hidden in English units, so the choice has
  // moved to psia.
  EXPECT_TRUE(psia->isChecked());
  EXPECT_EQ(Find<QRadioButton>(dlg, "baratmbutton")->text(),
            QStringLiteral("atm"));
  EXPECT_EQ(Find<QRadioButton>(dlg, "CFbutton")->text(),
            QStringLiteral("Fahrenheit"));
  EXPECT_EQ(Find<QRadioButton>(dlg, "KRbutton")->text(),
            QStringLiteral("Rankine"));
  EXPECT_FALSE(Find<QRadioButton>(dlg, "PaButton")->isVisible());
  EXPECT_FALSE(Find<QRadioButton>(dlg, "JouleButton")->isVisible());
  // Cancel gives the unit system back.
  dlg.CancelBtnClick();
  EXPECT_EQ(G().UnitInfo.Units, SI);
  EXPECT_EQ(G().UnitInfo.PUnits, Pa);
}

TEST_F(PreferencesDlgTest, StoreWritesTheChosenFile) {
  const std::filesystem::path file = temp_.path() / "stored.prf";
  // The answer the file dialog will give, set before the Store click that asks for it.
  services().chosen_files = {file};
  TPreferencesDlg dlg;
  dlg.show();
  QTest::mouseClick(Button(dlg, "Store"), Qt::LeftButton);
  // Store also closes the dialog as accepted; no separate OK is needed.
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(std::filesystem::exists(file));
  // The stored file becomes the current preferences file.
  EXPECT_EQ(G().PreferencesFileName, file.string());
  ASSERT_EQ(services().save_dialogs.size(), 1u);
  EXPECT_EQ(services().save_dialogs[0].title, "Store KYV Preferences");
  EXPECT_EQ(services().save_dialogs[0].default_extension, "prf");
}

TEST_F(PreferencesDlgTest, DistributableProgramKeepsItsSettingsFiles) {
  // Set before the dialog is built, as the buttons are checked straight after that, without
  // show().
  G().DistributableMode = true;
  TPreferencesDlg dlg;
  EXPECT_FALSE(Button(dlg, "Reset")->isEnabled());
  EXPECT_FALSE(Button(dlg, "Store")->isEnabled());
  EXPECT_FALSE(Button(dlg, "Load")->isEnabled());
  EXPECT_FALSE(Find<QWidget>(dlg, "AutosaveCB")->isEnabled());
  EXPECT_FALSE(Find<QWidget>(dlg, "FileListBox")->isEnabled());
}

TEST_F(PreferencesDlgTest, HelpOpensThePageOfTheTab) {
  struct TabCase {
    int tab;
    const char* anchor;
  };
  const TabCase cases[] = {{kPageUnitSystem, "unit-system"},
                           {kPageIntegration, "integration"},
                           {kPagePlots, "plots"},
                           {kPageDirectories, "directories"},
                           {kPageSounds, ""}};
  // One dialog serves all cases, so the help page must follow the current tab and not the one the
  // dialog opened with.
  TPreferencesDlg dlg;
  dlg.show();
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.tab);
    dlg.TabSet()->setCurrentIndex(c.tab);
    QTest::keyClick(&dlg, Qt::Key_F1);
    // Keeps back() from being called on an empty list. Neighbouring cases have different anchors,
    // so if F1 did nothing the entry left from the tab before would fail the check.
    ASSERT_FALSE(services().help_pages.empty());
    EXPECT_EQ(services().help_pages.back().page.filename(), "preferences.html");
    EXPECT_EQ(services().help_pages.back().anchor, c.anchor);
  }
}

}  // namespace
}  // namespace kyv

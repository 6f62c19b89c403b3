// FunctionInfoDlgTest.cpp - Options > Function Info in the main window: the
// dialog follows its model's catalogues, and Paste puts the example at the
// Equations window's caret as one undo step.
#include "DesktopFixture.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "DistributableFixture.h"
#include "ModalPoll.h"
#include "app/LoadLibraryCommand.h"
#include "app/ui/MainWindow.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "library/LibraryLists.h"
#include "library/LibraryManagerList.h"
#include "library/ui/TFuncInfoDlg.h"

#include <filesystem>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Drives the Function Information dialog from the running main window, through its menu command,
// its tool bar button and the remembered state that Preferences resets. A test that opens the
// dialog registers a callback first and triggers the command afterwards: the trigger returns only
// when the modal dialog has closed, so the checks run inside the callback, which must also close
// it. Flags such as `seen` are read after the trigger, because a callback that never ran would
// otherwise pass unnoticed.
class FunctionInfoDlgTest : public ScriptedWindowTest {
 protected:
  // A fatal assertion inside StartScripted leaves only that function, so the macro is needed to
  // stop SetUp before `w_` is used.
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    w_->OnShowEquations();
  }

  QAction* Command() const {
    return w_->findChild<QAction*>(QStringLiteral("FunctionInfo1"));
  }
  TOwnerDrawMemo* Editor() const { return w_->EquationsEditor(); }

  // Chooses the row of `list` whose text starts with `prefix`.
  static bool ChooseRow(QListWidget* list, const QString& prefix) {
    for (int r = 0; r < list->count(); ++r) {
      // The first match in row order wins. Callers end a prefix with a space, as in "Quality " or
      // "Enthalpy ", so that a longer word with the same beginning does not match.
      if (!list->item(r)->text().startsWith(prefix)) continue;
      list->setCurrentRow(r);
      return true;
    }
    return false;
  }
};

TEST_F(FunctionInfoDlgTest, TheCommandShowsTheCataloguesItsModelBuilds) {
  ASSERT_NE(Command(), nullptr);
  EXPECT_TRUE(Command()->isEnabled());
  EXPECT_EQ(Command()->property("kyvKeys").value<QKeySequence>(),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
  bool seen = false;
  // Registered before the trigger, which blocks until the dialog closes; that also keeps the
  // captured reference to `seen` valid.
  WhenModalOpens<TFuncInfoDlg>([&seen](TFuncInfoDlg& d) {
    seen = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Function Information"));
    EXPECT_TRUE(d.CatalogueButton(kMathCatalogue)->isChecked());
    EXPECT_EQ(d.GroupList()->count(), kNumFunctionClasses);
    EXPECT_EQ(d.GroupList()->currentItem()->text(),
              QStringLiteral("All Functions"));
    EXPECT_EQ(d.ExampleEdit()->text(), QStringLiteral("x=abs(Value)"));
    EXPECT_FALSE(d.FirstInputBox()->isVisible());

    d.CatalogueButton(kPropertyCatalogue)->click();
    EXPECT_EQ(d.Model().CurrentButton, kPropertyCatalogue);
    EXPECT_TRUE(d.KindButton(SubstanceKind::RealFluids)->isVisible());
    EXPECT_TRUE(ChooseRow(d.GroupList(), QStringLiteral("R134a")));
    EXPECT_TRUE(ChooseRow(d.ItemList(), QStringLiteral("Quality ")));
    EXPECT_EQ(d.FirstInputBox()->count(), 6);
    EXPECT_TRUE(d.SecondInputBox()->currentText().startsWith(
        QStringLiteral("Specific enthalpy")));
    d.SecondInputBox()->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test has
    // to emit it to reach a handler on that signal.
    emit d.SecondInputBox()->activated(0);  // as a user's choice
    EXPECT_EQ(d.ExampleEdit()->text(),
              QString::fromStdString(d.Model().Example));

    d.KindButton(SubstanceKind::Brines)->click();
    EXPECT_FALSE(d.FirstInputBox()->isVisible());
    d.reject();
  });
  Command()->trigger();
  EXPECT_TRUE(seen);
}

// The external catalogue's tree: the built-in CURVEFIT1D at the top; a
// click on an item chooses it in the model.
TEST_F(FunctionInfoDlgTest, TheExternalCatalogueShowsItsTree) {
  bool seen = false;
  WhenModalOpens<TFuncInfoDlg>([&seen](TFuncInfoDlg& d) {
    seen = true;
    d.CatalogueButton(kExternalCatalogue)->click();
    QTreeWidget* tree = d.RoutineTree();
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(d.ItemList()->isVisible());
    // Without Qt::MatchRecursive findItems searches only the top level, so a single result shows
    // both that the routine stands there and that it is listed once.
    const auto found = tree->findItems(QStringLiteral("CURVEFIT1D"),
                                       Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    tree->setCurrentItem(found[0]);
    // The item carries its index in the model under Qt::UserRole in column 0; the two agree only
    // if the change of current item reached the model.
    EXPECT_EQ(d.Model().RoutineTreeIndex,
              found[0]->data(0, Qt::UserRole).toInt());
    EXPECT_GT(d.Model().RoutineTreeData, 0);
    d.reject();
  });
  Command()->trigger();
  EXPECT_TRUE(seen);
}

// View Code shows a library routine's code only where the equations may
// be seen: a distributable entry that hides them hides the button.
TEST_F(FunctionInfoDlgTest, ViewCodeFollowsTheEquationsPermission) {
  const std::filesystem::path lib =
      Write(docs_.path(), "twice.LIB",
            "FUNCTION Twice(x)\n  Twice := 2*x\nEND\n");
  ASSERT_EQ(LoadLibraryFiles({lib}).loaded, 1u);
  // `equations_visible` counts only when `distributable` is true; the first case sets it to false
  // and still expects the button.
  const struct {
    const char* name;
    bool distributable, equations_visible, offered;
  } cases[] = {
      {"ordinary program", false, false, true},
      {"entry showing the equations", true, true, true},
      {"entry hiding the equations", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left the mode on, so each round starts from the ordinary program;
    // the reset after the loop does the same for later tests.
    G().DistributableMode = false;
    if (c.distributable) RunAsDistributable(c.equations_visible);
    bool seen = false;
    WhenModalOpens<TFuncInfoDlg>([&](TFuncInfoDlg& d) {
      d.CatalogueButton(kLibraryCatalogue)->click();
      // The search goes below the top level, and matching by prefix accepts a row that shows more
      // than the bare name.
      const auto found = d.RoutineTree()->findItems(
          QStringLiteral("Twice"),
          Qt::MatchStartsWith | Qt::MatchCaseSensitive | Qt::MatchRecursive);
      // A missing routine leaves `seen` false and fails after the trigger, instead of indexing an
      // empty result here.
      if (!found.isEmpty()) {
        seen = true;
        d.RoutineTree()->setCurrentItem(found[0]);
        // A hidden button and a disabled one both count as not offered. Visibility has to be read
        // while the dialog is on screen, since a child of a hidden window reports itself
        // invisible.
        EXPECT_EQ(d.ViewCodeButton()->isVisible() &&
                      d.ViewCodeButton()->isEnabled(),
                  c.offered);
      }
      d.reject();
    });
    Command()->trigger();
    EXPECT_TRUE(seen);
  }
  G().DistributableMode = false;
}

// Auto Load: after the library manager's OK its list is applied and the
// library tree rebuilt; after Cancel nothing changes.
TEST_F(FunctionInfoDlgTest, AutoLoadAppliesTheListAfterOk) {
  // `ok` is the library manager's result, and `kept` tells whether the routine is still in the
  // tree afterwards.
  const struct {
    const char* name;
    bool ok;
    bool kept;
  } cases[] = {{"OK", true, false}, {"Cancel", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file and routine, TwiceOK and then TwiceCancel, so a library left
    // from one round cannot satisfy the search in the other.
    const std::filesystem::path lib =
        Write(docs_.path(), std::string(c.name) + ".LIB",
              "FUNCTION Twice" + std::string(c.name) +
                  "(x)\n  Twice" + c.name + " := 2*x\nEND\n");
    ASSERT_EQ(LoadLibraryFiles({lib}).loaded, 1u);
    UserLibraries().UsesLibraryManager = true;
    // The list names the loaded library with both flags off. Applying it therefore takes the
    // routine away, which is what makes OK distinguishable from Cancel.
    ASSERT_TRUE(WriteLibraryManagerList(LibraryManagerFile(),
                                        {{lib.string(), false, false}}));
    bool seen = false;
    WhenModalOpens<TFuncInfoDlg>([&](TFuncInfoDlg& d) {
      seen = true;
      d.CatalogueButton(kLibraryCatalogue)->click();
      const QString routine = QStringLiteral("Twice") + c.name;
      // Searches the tree afresh at each call, because Auto Load may rebuild it and items found
      // earlier would not survive that.
      const auto listed = [&d, &routine] {
        return !d.RoutineTree()
                    ->findItems(routine, Qt::MatchStartsWith |
                                             Qt::MatchRecursive)
                    .isEmpty();
      };
      EXPECT_TRUE(listed());
      ASSERT_TRUE(d.AutoLoadButton()->isVisible());
      ASSERT_TRUE(d.AutoLoadButton()->isEnabled());
      // Stands in for the library manager dialog, so no second modal window opens and the case
      // alone decides between OK and Cancel.
      d.OpenLibraryManager = [&c] { return c.ok; };
      d.AutoLoadButton()->click();
      EXPECT_EQ(listed(), c.kept);
      EXPECT_EQ(d.Model().CurrentButton, kLibraryCatalogue);
      d.reject();
    });
    Command()->trigger();
    EXPECT_TRUE(seen);
  }
}

TEST_F(FunctionInfoDlgTest, TheToolBarButtonOpensTheDialog) {
  QAction* button = w_->findChild<QAction*>(QStringLiteral("FunctionInfo"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  bool seen = false;
  WhenModalOpens<TFuncInfoDlg>([&seen](TFuncInfoDlg& d) {
    seen = true;
    d.reject();
  });
  button->trigger();
  EXPECT_TRUE(seen);
}

TEST_F(FunctionInfoDlgTest, PasteInsertsTheExampleAtTheCaretAsOneUndoStep) {
  const std::string start = "a = 1\nb = 2\n";
  w_->SetEquationsText(start);
  QTextCursor c = Editor()->textCursor();
  // The first line fills positions 0 to 4 and its line break is 5, so 6 is just before the "b".
  c.setPosition(6);  // the start of the second line
  // textCursor returns a copy; the editor's caret moves only when the copy is set back.
  Editor()->setTextCursor(c);
  WhenModalOpens<TFuncInfoDlg>([](TFuncInfoDlg& d) {
    d.CatalogueButton(kPropertyCatalogue)->click();
    EXPECT_TRUE(ChooseRow(d.GroupList(), QStringLiteral("R134a")));
    EXPECT_TRUE(ChooseRow(d.ItemList(), QStringLiteral("Enthalpy ")));
    // No reject follows, so the Paste button has to close the dialog itself for the trigger to
    // return.
    QTest::mouseClick(d.PasteButton(), Qt::LeftButton);
  });
  Command()->trigger();
  // The example goes in without a line break, so the old second line continues right after its
  // closing bracket.
  EXPECT_EQ(Editor()->toPlainText().toStdString(),
            "a = 1\nh=Enthalpy(R134a,T=T,P=P)b = 2\n");
  Editor()->setFocus();
  // One Ctrl+Z must bring back the whole starting text; an insertion split into several undo steps
  // would leave a part of the example behind.
  QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Editor()->toPlainText().toStdString(), start);
}

TEST_F(FunctionInfoDlgTest, PreferencesOkSendsTheNextOpeningToTheMathCatalogue) {
  w_->RunPreferences = [](int) { return true; };  // the user's OK
  // A catalogue other than kNoCatalogue is set first, so that the reset can be seen. It is set
  // again before the Cancel half, since OK has just cleared it.
  FuncInfoRemembered().LastFuncInfoButton = kPropertyCatalogue;
  w_->OnPreferences();
  EXPECT_EQ(FuncInfoRemembered().LastFuncInfoButton, kNoCatalogue);
  w_->RunPreferences = [](int) { return false; };  // Cancel keeps it
  FuncInfoRemembered().LastFuncInfoButton = kPropertyCatalogue;
  w_->OnPreferences();
  EXPECT_EQ(FuncInfoRemembered().LastFuncInfoButton, kPropertyCatalogue);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

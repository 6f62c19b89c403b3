// VarInfoDlgTest.cpp - the Variable Information dialog in the desktop: F9
// on changed equations that were not solved, the grid's own drawing and
// widths for the main program and for a routine, its menus, fill drag,
// clipboard, unit list, and the Save and Open of files.
#include "DesktopFixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"

#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "varinfo/VarInfoModel.h"
#include "varinfo/ui/TVarInfoDlg.h"

namespace kyv {
namespace KYV_TEST_UID {

// Polls for the modal dialog at most this many times, 10 ms apart.
constexpr int kDialogPolls = 300;

class VarInfoDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
  }
  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
  }
  static VariableRec* Var(const char* name) {
    G().CurrentBlock = G().MainBlock;
    return VariableAt(*G().MainBlock, GetVarNo(name));
  }
  // Runs `inspect` on the dialog once it is shown modally, then cancels it.
  // The polls end with the test: one left running would inspect the next
  // test's dialog through references to this test's locals.
  void WhenShown(std::function<void(TVarInfoDlg&)> inspect,
                 int polls = kDialogPolls) {
    QTimer::singleShot(10, polls_.get(), [this, inspect, polls] {
      auto* dialog =
          dynamic_cast<TVarInfoDlg*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        if (polls > 0) WhenShown(inspect, polls - 1);
        return;
      }
      inspect(*dialog);
      dialog->reject();
    });
  }
  std::unique_ptr<QObject> polls_ = std::make_unique<QObject>();
  static std::vector<std::string> Names(VarInfoModel& m) {
    std::vector<std::string> names;
    for (std::int32_t r = 0; r < m.Entries(); ++r)
      names.push_back(m.Cell(r, kVarInfoName, false).Text);
    return names;
  }
};

// F9 after an edit: the equations compile first, the values stay, and the
// dialog lists the main program with its ten columns.
TEST_F(VarInfoDlgTest, F9CompilesChangedEquationsKeepingValues) {
  Type("x = y + 1\ny = 2\n");
  w_->OnCheckFormat();
  services_->boxes.clear();
  ASSERT_NE(Var("x"), nullptr);
  Var("x")->Value = 42.5L;
  G().CalcDone = false;
  Type("x = y + 1\ny = 2\nz = 3*x\n");
  w_->PrepareOptionsMenu();
  QAction* item =
      w_->findChild<QAction*>(QStringLiteral("VariableInformation1"));
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  std::vector<std::string> names;
  int columns = 0;
  std::string caption;
  std::string z_guess;
  WhenShown([&](TVarInfoDlg& d) {
    names = Names(d.Model());
    if (names.size() == 3)
      z_guess = d.Model().Cell(2, kVarInfoGuess, false).Text;
    columns = d.Grid->model()->columnCount();
    caption = d.Model()
                  .Items()[static_cast<std::size_t>(d.Model().SelectedItem())]
                  .Caption;
  });
  item->trigger();
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(columns, kVarInfoMainColumns);
  EXPECT_EQ(caption, "MAIN program");
  ASSERT_NE(Var("x"), nullptr);
  EXPECT_EQ(Var("x")->Value, 42.5L);
  // z is new to this compile: it shows what the compile gave it (3*x with
  // x = 3), not the no-value mark.
  EXPECT_EQ(z_guess, "9");
  EXPECT_FALSE(G().CalcDone);
}

// Equations that do not compile get their error, not the dialog.
TEST_F(VarInfoDlgTest, F9AfterACompileErrorOpensNothing) {
  Type("x = y + 1\ny = (2\n");
  bool shown = false;
  WhenShown([&](TVarInfoDlg&) { shown = true; }, /*polls=*/20);
  w_->PrepareOptionsMenu();
  w_->findChild<QAction*>(QStringLiteral("VariableInformation1"))->trigger();
  QTest::qWait(300);
  EXPECT_FALSE(shown);
  ASSERT_FALSE(services_->boxes.empty());
  EXPECT_EQ(services_->boxes.back().text,
            "This equation has unmatched parentheses.\nline 2: y = (2");
}

// Variable Info handed on by the Equations window with a name of a long
// list selected: the dialog knows where it came from and starts on that
// name's row, on top.
TEST_F(VarInfoDlgTest, FromTheEquationsWindowTheNamesRowIsOnTop) {
  std::string text;
  for (int i = 1; i <= 40; ++i)
    text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  Type(text.c_str());
  w_->OnCheckFormat();
  services_->boxes.clear();
  QTextCursor c = w_->EquationsEditor()->textCursor();
  const auto at = static_cast<int>(text.find("v2 = "));
  c.setPosition(at);
  c.setPosition(at + 2, QTextCursor::KeepAnchor);
  w_->EquationsEditor()->setTextCursor(c);
  bool from_equations = false;
  int current_row = -1, current_col = -1, top_row = -1, expected_row = -2;
  WhenShown([&](TVarInfoDlg& d) {
    from_equations = G().VarInfoFromEqnWindow;
    const std::vector<std::string> names = Names(d.Model());
    expected_row = static_cast<int>(
        std::find(names.begin(), names.end(), "v2") - names.begin());
    current_row = d.Grid->currentIndex().row();
    current_col = d.Grid->currentIndex().column();
    top_row = d.Grid->rowAt(0);
  });
  // A selected name of a variable opens its format dialog; the Equations
  // window hands the main window's command on with its selection when its
  // own lookup finds nothing.
  w_->EquationsForm()->VariableInformationCommand();
  EXPECT_TRUE(from_equations);
  EXPECT_FALSE(G().VarInfoFromEqnWindow);
  EXPECT_GT(expected_row, 0);
  EXPECT_EQ(current_row, expected_row);
  EXPECT_EQ(top_row, expected_row);
  EXPECT_EQ(current_col, kVarInfoGuess);
}

// A function's list: eight columns at the minimum width; the focused guess
// cell of the main program is a white box with the black fill handle.
TEST_F(VarInfoDlgTest, RoutineListIsNarrowAndFocusedCellHasAHandle) {
  Type("FUNCTION f(u)\n f = u*2\nEND\nx = f(3)\ny = 2\n");
  w_->OnCheckFormat();
  services_->boxes.clear();
  TVarInfoDlg d(w_);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  ASSERT_EQ(d.BlocksBox->count(), 2);
  EXPECT_TRUE(d.BlocksBox->isVisibleTo(&d));

  const QModelIndex guess = d.Grid->model()->index(0, kVarInfoGuess);
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.Grid->setFocus();
  d.Grid->setCurrentIndex(guess);
  QApplication::processEvents();
  const QRect cell = d.Grid->visualRect(guess);
  const QImage shot = d.Grid->viewport()->grab().toImage();
  const QPoint handle = cell.bottomRight() - QPoint(2, 2);
  const QPoint inside = cell.topLeft() + QPoint(3, 1);
  EXPECT_EQ(shot.pixelColor(handle), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(inside), QColor(Qt::white));

  d.BlocksBox->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(d.Grid->model()->columnCount(), kVarInfoOtherColumns);
  EXPECT_EQ(d.width(), VarInfoMinWidth(d.logicalDpiX()));
  EXPECT_EQ(d.Model().Cell(0, kVarInfoGuess, false).Text, "not appl.");
  d.reject();
}

// A dialog over forty variables v1..v40 in fixed style with 3 digits.
class VarInfoEditDlgTest : public VarInfoDlgTest {
 protected:
  void OpenDialog(int height) {
    std::string text;
    for (int i = 1; i <= 40; ++i)
      text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    Type(text.c_str());
    w_->OnCheckFormat();
    services_->boxes.clear();
    for (int i = 1; i <= 40; ++i)
      Var(("v" + std::to_string(i)).c_str())->DisplayF = {
          DecStyle::FixedDecimal, 3};
    d_ = std::make_unique<TVarInfoDlg>(w_);
    d_->resize(d_->width(), height);
    d_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d_.get()));
    d_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d_.get()));
    d_->Grid->setFocus();
  }
  void TearDown() override {
    if (d_) d_->reject();
    d_.reset();
    VarInfoDlgTest::TearDown();
  }
  QModelIndex Index(int row, int col) const {
    return d_->Grid->model()->index(row, col);
  }
  void Send(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QWidget* port = d_->Grid->viewport();
    QMouseEvent e(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(port, &e);
  }
  std::unique_ptr<TVarInfoDlg> d_;
};

// A press on the style, digits and highlight cells opens their menu with
// the row's setting checked.
TEST_F(VarInfoEditDlgTest, MenusOpenOnTheFormatColumns) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog(400));
  struct MenuCase {
    int col;
    int items;  // actions, separator included
    QString checked;
  };
  const MenuCase cases[] = {{kVarInfoStyle, 9, QStringLiteral("&Fixed decimal")},
                            {kVarInfoDigits, 12, QStringLiteral("3")},
                            {kVarInfoHilite, 7, QStringLiteral("Normal")}};
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.col);
    const QRect cell = d_->Grid->visualRect(Index(1, c.col));
    QTest::mouseClick(d_->Grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cell.center());
    QMenu* menu = d_->OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->actions().size(), c.items);
    QString checked;
    for (QAction* a : menu->actions())
      if (a->isChecked()) checked = a->text();
    EXPECT_EQ(checked, c.checked);
    menu->close();
  }
  // A choice of the menu goes into the row's variable.
  QTest::mouseClick(d_->Grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    d_->Grid->visualRect(Index(1, kVarInfoStyle)).center());
  for (QAction* a : d_->OpenMenu()->actions())
    if (a->text() == QStringLiteral("&Exponential")) a->trigger();
  EXPECT_EQ(d_->Model().RowVariable(1)->DisplayF.Style,
            DecStyle::FloatDecimal);
}

// The fill handle dragged below the grid scrolls it and fills down to the
// last row that came into view.
TEST_F(VarInfoEditDlgTest, FillDragScrollsPastTheGridEdge) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog(260));
  d_->Model().SetEditText(0, kVarInfoGuess, "7");
  d_->Grid->setCurrentIndex(Index(0, kVarInfoGuess));
  QApplication::processEvents();
  const int visible = d_->Grid->rowAt(d_->Grid->viewport()->height() - 1);
  ASSERT_GT(visible, 0);
  ASSERT_LT(visible, 30);
  const QRect cell = d_->Grid->visualRect(Index(0, kVarInfoGuess));
  Send(QEvent::MouseButtonPress, cell.bottomRight() - QPoint(2, 2),
       Qt::LeftButton);
  const QPoint below(cell.center().x(), d_->Grid->viewport()->height() + 4);
  Send(QEvent::MouseMove, below, Qt::LeftButton);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return d_->FillEndRow() >= visible + 3; }, 5000));
  // A black frame outlines the column's cells the drag has reached.
  const QRect framed =
      d_->Grid->visualRect(Index(d_->Grid->rowAt(0) + 1, kVarInfoGuess));
  const QImage shot = d_->Grid->viewport()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(framed.left(), framed.center().y()),
            QColor(Qt::black));
  Send(QEvent::MouseButtonRelease, below, Qt::NoButton);
  const int end = d_->FillEndRow();
  EXPECT_GE(end, visible + 3);
  EXPECT_GT(d_->Grid->verticalScrollBar()->value(), 0);
  for (int r = 0; r <= end; ++r)
    EXPECT_EQ(d_->Model().RowVariable(r)->Guess, 7) << r;
  EXPECT_NE(d_->Model().RowVariable(end + 1)->Guess, 7);
}

// Ctrl+C copies the current cell's editor text; Ctrl+V types the
// clipboard's text into the current cell.
TEST_F(VarInfoEditDlgTest, CopyAndPasteACell) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog(400));
  d_->Model().SetEditText(0, kVarInfoUpper, "12.5");
  d_->Grid->setCurrentIndex(Index(0, kVarInfoUpper));
  QTest::keyClick(d_->Grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            d_->Model().EditText(0, kVarInfoUpper));
  d_->Grid->setCurrentIndex(Index(2, kVarInfoLower));
  QTest::keyClick(d_->Grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(d_->Model().RowVariable(2)->Lower, 12.5L);
  QApplication::clipboard()->setText(QStringLiteral("v1"));
  QTest::keyClick(d_->Grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(d_->Model().RowVariable(2)->LowerVarNo, GetVarNo("v1"));
}

// A right-button press on a units cell opens the unit list beside the
// dialog; its choice goes into the units or, under the "(Units)" header,
// the display units. Nothing chosen changes nothing; other columns do not
// open it.
TEST_F(VarInfoEditDlgTest, UnitListOnARightPressInTheUnitsColumn) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog(400));
  int calls = 0;
  QPoint at;
  std::string answer = "kPa";
  d_->ChooseUnits = [&](const QPoint& where) -> std::optional<std::string> {
    ++calls;
    at = where;
    return answer;
  };
  const auto right_press = [this](int row, int col) {
    QTest::mouseClick(d_->Grid->viewport(), Qt::RightButton, Qt::NoModifier,
                      d_->Grid->visualRect(Index(row, col)).center());
  };
  VariableRec& v = *d_->Model().RowVariable(3);
  v.Units = "Pa";
  v.AltUnits = "bar";
  right_press(3, kVarInfoUnits);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(v.Units, "kPa");
  EXPECT_EQ(v.AltUnits, "bar");
  EXPECT_EQ(at, QPoint(d_->frameGeometry().right() + 1,
                       d_->frameGeometry().top() - 36));
  d_->UnitsBox->setCurrentIndex(1);
  answer = "psia";
  right_press(3, kVarInfoUnits);
  EXPECT_EQ(v.Units, "kPa");
  EXPECT_EQ(v.AltUnits, "psia");
  answer.clear();
  right_press(3, kVarInfoUnits);
  EXPECT_EQ(v.AltUnits, "psia");
  right_press(3, kVarInfoGuess);
  EXPECT_EQ(calls, 3);
}

// Save writes the listed variables under the document's name, sorted
// ignoring case; Open reads a file and repaints the grid.
TEST_F(VarInfoEditDlgTest, SaveAndOpenThroughTheFileChoosers) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog(400));
  G().DocumentFileName = "/home/user/Forty.kyv";
  const TempDir dir;
  const std::filesystem::path file = dir.path() / "forty.VAR";
  services_->chosen_files = {file};
  d_->SaveVarInfoFile->click();
  std::vector<std::string> lines;
  {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      ASSERT_TRUE(line.ends_with('\r')) << line;
      line.pop_back();
      lines.push_back(line);
    }
  }
  ASSERT_EQ(lines.size(), 41u);
  EXPECT_EQ(lines[0], "///home/user/Forty.kyv");
  EXPECT_TRUE(lines[1].starts_with("V1\t")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("V10\t")) << lines[2];
  EXPECT_TRUE(lines[40].starts_with("V9\t")) << lines[40];

  std::ofstream(file, std::ios::binary)
      << "//" << G().DocumentFileName << "\r\n"
      << "V5\t7.7E+01\t0\t100\tF1\t1\tm\t0\r\n";
  const std::vector<std::string> names = Names(d_->Model());
  const int row = static_cast<int>(
      std::find(names.begin(), names.end(), "v5") - names.begin());
  ASSERT_LT(row, static_cast<int>(names.size()));
  QSignalSpy repainted(d_->Grid->model(), &QAbstractItemModel::dataChanged);
  services_->chosen_files = {file};
  d_->OpenVarInfoFile->click();
  EXPECT_EQ(Var("v5")->Guess, 77.0L);
  EXPECT_EQ(Var("v5")->Units, "m");
  EXPECT_FALSE(repainted.isEmpty());
  EXPECT_EQ(d_->Grid->model()->data(Index(row, kVarInfoUnits)).toString(),
            QStringLiteral("m"));
}

// Leaving a cell whose text is no number, variable or expression returns
// to it; an expression is taken and the move goes on.
TEST_F(VarInfoEditDlgTest, LeavingANotedCellReturnsToIt) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog(400));
  struct LeaveCase {
    const char* text;
    int current_row;  // after the move to row 5
  };
  for (const LeaveCase& c : {LeaveCase{"abc", 2}, LeaveCase{"v3*2", 5}}) {
    SCOPED_TRACE(c.text);
    d_->Grid->setCurrentIndex(Index(2, kVarInfoGuess));
    d_->Grid->model()->setData(Index(2, kVarInfoGuess),
                               QString::fromLatin1(c.text), Qt::EditRole);
    QTest::keyClick(d_->Grid, Qt::Key_Down);
    QTest::keyClick(d_->Grid, Qt::Key_Down);
    QTest::keyClick(d_->Grid, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(d_->Grid->currentIndex().row(), c.current_row);
    EXPECT_EQ(d_->Model().NotedRow(), -1);
  }
}

// Typing into cells through the grid's editor, as a user does: each entry
// is committed once, Qt is never handed an editor it does not own, and the
// columns and their headers stay where they were.
TEST_F(VarInfoEditDlgTest, EditingCellsKeepsTheColumnsAndTheEditors) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog(400));
  static QStringList* warnings = nullptr;
  QStringList seen;
  warnings = &seen;
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (warnings != nullptr) warnings->append(text);
      });
  std::vector<int> widths;
  for (int c = 0; c < d_->Grid->model()->columnCount(); ++c)
    widths.push_back(d_->Grid->columnWidth(c));
  struct EditCase {
    int row;
    int col;
    const char* text;
  };
  const EditCase cases[] = {{1, kVarInfoGuess, "3.5"},
                            {2, kVarInfoLower, "2"},
                            {3, kVarInfoUpper, "40"},
                            {1, kVarInfoGuess, "4.5"},
                            {2, kVarInfoComment, "12"}};
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.text);
    d_->Grid->setCurrentIndex(Index(c.row, c.col));
    // The first key opens the editor, which takes the others.
    const QString text = QString::fromLatin1(c.text);
    QTest::keyClicks(d_->Grid, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, d_->Grid);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QString::fromStdString(d_->Model().EditText(c.row, c.col))
                  .toDouble(),
              text.toDouble());
    EXPECT_EQ(d_->Grid->columnViewportPosition(0), 0);
    for (int col = 0; col < static_cast<int>(widths.size()); ++col)
      EXPECT_EQ(d_->Grid->columnWidth(col), widths[static_cast<std::size_t>(col)])
          << "column " << col;
  }
  // Keys that leave the cell while its editor is open commit it too.
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Up}) {
    SCOPED_TRACE(key);
    const QModelIndex from = Index(5, kVarInfoLower);
    d_->Grid->setCurrentIndex(from);
    QTest::keyClicks(d_->Grid, QStringLiteral("8"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, d_->Grid);
    QTest::keyClick(editor, key);
    QApplication::processEvents();
    EXPECT_EQ(d_->Model().RowVariable(5)->Lower, 8.0L);
    EXPECT_EQ(d_->Grid->columnViewportPosition(0), 0);
  }
  // A click into another cell while an editor is open commits it too.
  d_->Grid->setCurrentIndex(Index(4, kVarInfoGuess));
  QTest::keyClicks(d_->Grid, QStringLiteral("7"));
  QTest::mouseClick(d_->Grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                    d_->Grid->visualRect(Index(6, kVarInfoGuess)).center());
  QApplication::processEvents();
  EXPECT_EQ(QString::fromStdString(d_->Model().EditText(4, kVarInfoGuess))
                .toDouble(),
            7.0);
  VariableRec* guessed = d_->Model().RowVariable(1);
  VariableRec* bounded = d_->Model().RowVariable(2);
  VariableRec* clicked = d_->Model().RowVariable(4);
  d_->ApplyBtn->click();
  QApplication::processEvents();
  qInstallMessageHandler(previous);
  warnings = nullptr;
  for (const QString& w : seen)
    EXPECT_FALSE(w.contains(QStringLiteral("does not belong"))) << w.toStdString();
  EXPECT_EQ(guessed->Guess, 4.5L);
  EXPECT_EQ(bounded->Lower, 2.0L);
  EXPECT_EQ(clicked->Guess, 7.0L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

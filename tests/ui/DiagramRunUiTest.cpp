// DiagramRunUiTest.cpp - a Diagram window in run mode in the desktop: the
// Solve Table dialog's "Use input from Diagram" box, the Computational
// Flow window's Diagram group, a calculate button clicked, Ctrl+D from the
// Plot window.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "ModalPoll.h"
#include "TempDir.h"
#include "analysis/ui/TSolveTableDlg.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/DiagramRunControls.h"
#include "diagram/ui/TDiagramForm.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"
#include "platform/ui/QtText.h"
#include "results/ui/TCompFlowForm.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramRunUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  // `equations` compiled, the main Diagram window in run mode with an
  // input field of x at (40, 40) into which 3 is typed.
  void TypeThreeIntoX(const char* equations) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(equations));
    w_->EquationsEditor()->document()->setModified(true);
    w_->OnCheckFormat();
    G().CurrentBlock = G().MainBlock;
    const std::int32_t x = GetVarNo("x");
    ASSERT_GT(x, 0);
    DiagramFormState().Main.ToolBar.Visible = false;
    auto input = std::make_unique<DiagramTextRec>();
    input->TextType = DiagTextType::inputvar;
    input->VarNo = x;
    input->theText = "1";
    input->theRect = {40, 40, 100, 60};
    DiagramFormState().TextList.push_back(std::move(input));
    w_->ShowDiagramWindow(-1);
    ASSERT_NE(Diagram(), nullptr);
    QApplication::processEvents();
    QTest::mouseClick(Diagram()->Canvas()->viewport(), Qt::LeftButton, {},
                      QPoint(42, 44));
    QLineEdit* editor = Diagram()->InputEditor();
    ASSERT_TRUE(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, "3");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_FALSE(editor->isVisible());
  }
  static Real ValueOf(const char* name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    return n > 0 ? VariableAt(*G().MainBlock, n)->Value : kNoValue;
  }
};

// With an input the box is enabled; ticked, every run takes x = 3
// (y = 2*3 + k by hand), clear, none can be solved.
TEST_F(DiagramRunUiTest, SolveTableBoxGivesEveryRunTheInput) {
  struct Case {
    bool tick;
    std::vector<Real> y;
  };
  const Case cases[] = {{true, {7.0L, 8.0L, 9.0L}},
                        {false, {kNoValue, kNoValue, kNoValue}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    DiagramFormState().TextList.clear();
    DisposeAll(kParametricKind);
    ASSERT_NO_FATAL_FAILURE(TypeThreeIntoX("y = 2*x + k\n"));
    Globals& g = G();
    g.ParametricColumnVars = {GetVarNo("k"), GetVarNo("y")};
    g.TableNR[kParametricKind] = 3;
    g.TableNC[kParametricKind] = 2;
    TableFormRec* form = CreateTableWindow(kParametricKind);
    form->TableName() = "Table 1";
    g.TableRunFirst = 1;
    g.TableRunLast = 3;
    MultipleTableRefresh(*form);
    for (std::int32_t run = 1; run <= 3; ++run)
      SetmyCell(*form, form->MultipleTableID(), run, 0, run, 1, 1);
    services_->answers.assign(6, kResultNo);
    bool enabled = false;
    WhenModalOpens<TSolveTableDlg>([&](TSolveTableDlg& dialog) {
      enabled = dialog.UseDiagramW->isEnabled();
      dialog.UseDiagramW->setChecked(c.tick);
      dialog.OKBtnClick();
    });
    w_->OnSolveTable();
    EXPECT_TRUE(enabled);
    const auto& data = CurrentTableOf(*form)->Links[1]->Data;
    EXPECT_EQ(std::vector<Real>(data.begin(), data.begin() + 3), c.y);
  }
}

TEST_F(DiagramRunUiTest, SolveTableBoxOffWithoutInputs) {
  w_->EquationsEditor()->setPlainText(QStringLiteral("y = 2*x\nx = 1\n"));
  w_->OnSolve();
  G().CurrentBlock = G().MainBlock;
  G().ParametricColumnVars = {GetVarNo("x"), GetVarNo("y")};
  G().TableNR[kParametricKind] = 2;
  G().TableNC[kParametricKind] = 2;
  TableFormRec* form = CreateTableWindow(kParametricKind);
  MultipleTableRefresh(*form);
  bool enabled = true;
  WhenModalOpens<TSolveTableDlg>([&](TSolveTableDlg& dialog) {
    enabled = dialog.UseDiagramW->isEnabled() || dialog.UseDiagramW->isChecked();
    dialog.reject();
  });
  w_->OnSolveTable();
  EXPECT_FALSE(enabled);
}

// After a Solve the Flow window's Diagram group lists the typed input.
TEST_F(DiagramRunUiTest, FlowWindowListsTheInput) {
  ASSERT_NO_FATAL_FAILURE(TypeThreeIntoX("y = 2*x\n"));
  w_->OnSolve();
  ASSERT_EQ(ValueOf("y"), 6.0L);
  w_->ShowKind(kWinCompFlow);
  auto* flow = dynamic_cast<TCompFlowForm*>(
      w_->WindowSlots().At(kSlotComputationalFlow));
  ASSERT_NE(flow, nullptr);
  QApplication::processEvents();
  bool group = false;
  bool input = false;
  for (QTreeWidgetItemIterator it(flow->FlowView); *it; ++it) {
    const std::string text = FromQString((*it)->text(0));
    if (text.starts_with("Diagram Window")) group = true;
    if (group && text.find("x=3") != std::string::npos) input = true;
  }
  EXPECT_TRUE(group);
  EXPECT_TRUE(input);
}

// A calculate button clicked in run mode solves with the typed input.
TEST_F(DiagramRunUiTest, CalculateButtonSolves) {
  ASSERT_NO_FATAL_FAILURE(TypeThreeIntoX("y = 2*x\n"));
  auto button = std::make_unique<TPlotButton>();
  button->ButtonType = TButtonType::CalcBButton;
  button->Tag = 0;
  button->Bounds = {200, 40, 80, 25, true};
  DiagramFormState().ButtonList.push_back(std::move(button));
  QTest::mouseClick(Diagram()->Canvas()->viewport(), Qt::LeftButton, {},
                    QPoint(220, 50));
  QApplication::processEvents();
  EXPECT_EQ(ValueOf("y"), 6.0L);
  EXPECT_FALSE(G().DiagramButtonRun);
}

// A button of `type` placed at (200, top), 80 x 25.
static TPlotButton& AddButton(TButtonType type, int top) {
  auto button = std::make_unique<TPlotButton>();
  button->ButtonType = type;
  button->Bounds = {200, top, 80, 25, true};
  DiagramFormState().ButtonList.push_back(std::move(button));
  return *DiagramFormState().ButtonList.back();
}

// Save the inputs, change the input and the radio group's choice, load
// the inputs: both come back and the calculation gives the first
// solution again (y = a*x = 2*3 by hand).
TEST_F(DiagramRunUiTest, LoadedInputsSolveAsBefore) {
  ASSERT_NO_FATAL_FAILURE(TypeThreeIntoX("y = a*x\n"));
  auto group = std::make_unique<TmyRadioGroup>();
  group->Items = {{"one", {"a = 1"}}, {"two", {"a = 2"}}};
  group->ItemIndex = 1;
  group->Bounds = {40, 120, 100, 60, true};
  DiagramFormState().RadioGroupList.push_back(std::move(group));
  AddButton(TButtonType::SaveBButton, 40);
  AddButton(TButtonType::LoadBButton, 80);
  w_->OnSolve();
  ASSERT_EQ(ValueOf("y"), 6.0L);

  TempDir dir;
  const std::filesystem::path file = dir.path() / "inputs.VAR";
  QWidget* canvas = Diagram()->Canvas()->viewport();
  services_->chosen_files = {file};
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(220, 50));
  ASSERT_TRUE(std::filesystem::exists(file));

  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(42, 44));
  QLineEdit* editor = Diagram()->InputEditor();
  ASSERT_TRUE(editor->isVisible());
  editor->selectAll();
  QTest::keyClicks(editor, "5");
  QTest::keyClick(editor, Qt::Key_Return);
  DiagramFormState().RadioGroupList[0]->ItemIndex = 0;
  w_->OnSolve();
  ASSERT_EQ(ValueOf("y"), 5.0L);

  services_->chosen_files = {file};
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(220, 90));
  EXPECT_EQ(DiagramFormState().RadioGroupList[0]->ItemIndex, 1);
  EXPECT_EQ(DiagramFormState().TextList[0]->theText, "3");
  w_->OnSolve();
  EXPECT_EQ(ValueOf("y"), 6.0L);
}

// A plot button brings plot 2 to the front; the Plot window's return
// button brings the diagram back.
TEST_F(DiagramRunUiTest, PlotButtonShowsThePlotAndReturns) {
  ASSERT_NO_FATAL_FAILURE(TypeThreeIntoX("y = 2*x\n"));
  for (int i = 0; i < 2; ++i) AppendNewPlot(PlotFormState());
  w_->RefreshPlotWindow();
  AddButton(TButtonType::PlotBButton, 40).Tag = 2;
  QTest::mouseClick(Diagram()->Canvas()->viewport(), Qt::LeftButton, {},
                    QPoint(220, 50));
  QApplication::processEvents();
  auto* plot = dynamic_cast<TPlotForm*>(w_->WindowOfKind(kWinPlot));
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(w_->FrontWindow(), plot);
  EXPECT_EQ(PlotFormState().TabIndex, 1);
  QPushButton* back = plot->ReturnToDiagramButton();
  ASSERT_TRUE(back->isVisible());
  QTest::mouseClick(back, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(back->isVisible());
  EXPECT_EQ(w_->FrontWindow(), Diagram());
}

// Ctrl+D brings the Diagram window up from the Plot window as the Windows
// menu's item does: the Plot window shown by the Diagram's plot button,
// and shown again by the Windows menu with its plot view clicked.
TEST_F(DiagramRunUiTest, CtrlDFromThePlotWindowBringsTheDiagram) {
  ASSERT_NO_FATAL_FAILURE(TypeThreeIntoX("y = 2*x\n"));
  AppendNewPlot(PlotFormState());
  w_->RefreshPlotWindow();
  AddButton(TButtonType::PlotBButton, 40).Tag = 1;
  QTest::mouseClick(Diagram()->Canvas()->viewport(), Qt::LeftButton, {},
                    QPoint(220, 50));
  QApplication::processEvents();
  auto* plot = dynamic_cast<TPlotForm*>(w_->WindowOfKind(kWinPlot));
  ASSERT_NE(plot, nullptr);
  const auto ctrl_d = [&] {
    ASSERT_EQ(w_->FrontWindow(), plot);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(plot->isAncestorOf(focus) || focus == plot);
    QTest::keyClick(focus, Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w_->FrontWindow(), Diagram());
    EXPECT_FALSE(DiagramFormState().Main.ToolBar.Visible) << "mode kept";
  };
  SCOPED_TRACE("shown by the plot button");
  ctrl_d();
  w_->ShowPlotWindow(1);
  QApplication::processEvents();
  QWidget* view = plot->findChild<QWidget*>(QStringLiteral("PlotView"));
  ASSERT_NE(view, nullptr);
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
  SCOPED_TRACE("shown by the Windows menu, its view clicked");
  ctrl_d();
}

// A box that acts on a change: ticked in run mode, the output of z = 2*y
// shows 2 x 5 = 10 at once, without Solve; unticked, y = 1 gives 2. The
// same holds for the box of a document saved and read back.
class TickedBoxTest : public DiagramRunUiTest,
                      public ::testing::WithParamInterface<bool> {};

TEST_P(TickedBoxTest, RefreshesItsOutputAtOnce) {
  const bool reopened = GetParam();
  w_->EquationsEditor()->setPlainText(QStringLiteral("z = 2*y\n"));
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnCheckFormat();
  G().CurrentBlock = G().MainBlock;
  DiagramFormState().Main.ToolBar.Visible = false;
  auto box = std::make_unique<TmyCheckBox>();
  box->Caption = "y = 5";
  box->DoWhenChecked = {"y=5"};
  box->DowhenNotChecked = {"y=1"};
  box->ExecuteonChange = true;
  box->HoldLeft = 40;
  box->HoldTop = 20;
  box->Bounds = {40, 20, 80, 20, true};
  DiagramFormState().CheckButtonList.push_back(std::move(box));
  TempDir dir;
  if (reopened) {
    const std::filesystem::path file = dir.path() / "box.KYV";
    services_->chosen_files = {file};
    services_->chosen_filters = {1};
    w_->OnSaveAs();
    w_->OnNew();
    ASSERT_TRUE(DiagramFormState().CheckButtonList.empty());
    services_->chosen_files = {file};
    w_->OnOpen();
    ASSERT_EQ(DiagramFormState().CheckButtonList.size(), 1U);
  }
  TmyCheckBox& ticked = *DiagramFormState().CheckButtonList.back();
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  QApplication::processEvents();
  struct Case {
    bool checked;
    Real z;
  };
  for (const Case c : {Case{true, 10}, Case{false, 2}}) {
    SCOPED_TRACE(c.checked);
    QTest::mouseClick(Diagram()->Canvas()->viewport(), Qt::LeftButton, {},
                      QPoint(45, 28));
    EXPECT_EQ(ticked.Checked, c.checked);
    EXPECT_EQ(ValueOf("z"), c.z);
    EXPECT_EQ(WindowLinks().DiagramCheckBoxStates,
              std::vector<bool>{c.checked});
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltOrReadBack, TickedBoxTest, ::testing::Bool());

// Run-mode drop-downs and sliders are widgets over their items; acting on
// one sets its statements or variable and refreshes the outputs at once.
class DiagramRunControlsUiTest : public DiagramRunUiTest {
 protected:
  DiagramTextRec& AddInput(const char* name, int top) {
    G().CurrentBlock = G().MainBlock;
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::inputvar;
    t->VarNo = GetVarNo(name);
    t->theRect = {40, static_cast<std::int16_t>(top), 140,
                  static_cast<std::int16_t>(top + 20)};
    DiagramFormState().TextList.push_back(std::move(t));
    return *DiagramFormState().TextList.back();
  }
  void Compile(const char* equations) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(equations));
    w_->EquationsEditor()->document()->setModified(true);
    w_->OnCheckFormat();
    DiagramFormState().Main.ToolBar.Visible = false;
  }
};

// The entries set p by their statements: z = 2*p, by hand.
TEST_F(DiagramRunControlsUiTest, ChosenEntryRefreshesTheOutput) {
  ASSERT_NO_FATAL_FAILURE(Compile("z = 2*p\nt$ = s$\n"));
  DiagramTextRec& item = AddInput("s$", 40);
  item.DropDown.emplace().Items = {"one // p=1", "three // p=3",
                                   "seven // p=7"};
  item.DropDown->ItemIndex = 0;
  item.theText = item.DropDown->Items[0];
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  QApplication::processEvents();
  QComboBox* box = Diagram()->RunControls()->DropDownOf(&item);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->itemText(1), QStringLiteral("three "));
  struct Case {
    Qt::Key key;
    std::int32_t index;
    Real z;
  };
  for (const Case c : {Case{Qt::Key_Down, 1, 6}, Case{Qt::Key_Down, 2, 14},
                       Case{Qt::Key_Up, 1, 6}}) {
    SCOPED_TRACE(c.index);
    QTest::keyClick(box, c.key);
    EXPECT_EQ(item.DropDown->ItemIndex, c.index);
    EXPECT_EQ(item.theText, item.DropDown->Items[static_cast<std::size_t>(c.index)]);
    EXPECT_EQ(ValueOf("z"), c.z);
  }
  // Development mode keeps the list in view, still, the window taking the
  // presses over it.
  DiagramFormState().Main.ToolBar.Visible = true;
  Diagram()->InvalidateAllWindows();
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(box->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(box->currentText(), QStringLiteral("three "));
}

// From the window's first paint a list stands right of its label
// "s$= ", whose width that paint measured, in either mode.
class FirstShownListTest : public DiagramRunControlsUiTest,
                           public ::testing::WithParamInterface<bool> {};

TEST_P(FirstShownListTest, StandsBesideItsLabel) {
  const bool run_mode = GetParam();
  ASSERT_NO_FATAL_FAILURE(Compile("t$ = s$\n"));
  DiagramFormState().Main.ToolBar.Visible = !run_mode;
  DiagramTextRec& item = AddInput("s$", 60);
  item.ShowVar = true;
  item.DropDown.emplace().Items = {"Water", "Air"};
  item.DropDown->ItemIndex = 1;
  item.theText = "Air";
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  QApplication::processEvents();
  QApplication::processEvents();
  QComboBox* box = Diagram()->RunControls()->DropDownOf(&item);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->isEnabled(), run_mode);
  EXPECT_GT(item.VarNameWidth, 0);
  EXPECT_EQ(box->x(), 40 + item.VarNameWidth);
  EXPECT_EQ(box->currentText(), QStringLiteral("Air"));
}

INSTANTIATE_TEST_SUITE_P(DevelopmentOrRunMode, FirstShownListTest,
                         ::testing::Bool());

// A slider over 0..10 sets x = (position + 100) / 20; z = 2*x, by hand.
TEST_F(DiagramRunControlsUiTest, MovedSliderRefreshesTheOutput) {
  ASSERT_NO_FATAL_FAILURE(Compile("z = 2*x\n"));
  DiagramTextRec& item = AddInput("x", 40);
  VariableRec& x = *VariableAt(*G().MainBlock, item.VarNo);
  x.Lower = 0;
  x.Upper = 10;
  TSlider& s = item.Slider.emplace();
  s.VarNo = item.VarNo;
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  QApplication::processEvents();
  QSlider* bar = Diagram()->RunControls()->SliderOf(&item);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->value(), 0);
  struct Case {
    Qt::Key key;
    std::int32_t position;
    Real z;
  };
  for (const Case c : {Case{Qt::Key_End, 100, 20}, Case{Qt::Key_Home, -100, 0},
                       Case{Qt::Key_PageUp, -90, 1}}) {
    SCOPED_TRACE(c.position);
    QTest::keyClick(bar, c.key);
    EXPECT_EQ(s.Position, c.position);
    EXPECT_EQ(ValueOf("z"), c.z);
  }
  // Development mode keeps it in view, still, at its place.
  DiagramFormState().Main.ToolBar.Visible = true;
  Diagram()->InvalidateAllWindows();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_FALSE(bar->isEnabled());
  EXPECT_EQ(bar->value(), -90);
  EXPECT_EQ(bar->pos(), QPoint(40, 40));
}

// The entries file is read again when the list takes the focus and the
// file changed since; an unchanged file is not read.
TEST_F(DiagramRunControlsUiTest, FocusReadsAChangedEntriesFileAgain) {
  ASSERT_NO_FATAL_FAILURE(Compile("t$ = s$\n"));
  TempDir dir;
  const auto file = dir.path() / "fluids.txt";
  std::ofstream(file, std::ios::binary) << "Water\nAir\n";
  DiagramTextRec& item = AddInput("s$", 40);
  item.DropDown.emplace().Items = {"old"};
  item.FileNo = StoreStringValue(file.string());
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  QApplication::processEvents();
  QComboBox* box = Diagram()->RunControls()->DropDownOf(&item);
  ASSERT_NE(box, nullptr);
  const auto focus = [box] {
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(box, &in);
  };
  focus();
  EXPECT_EQ(item.DropDown->Items, (std::vector<std::string>{"Water", "Air"}));
  EXPECT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(1), QStringLiteral("Air"));
  // Unchanged: what the list holds stays.
  item.DropDown->Items = {"kept"};
  focus();
  EXPECT_EQ(item.DropDown->Items, std::vector<std::string>{"kept"});
  // Changed: read again.
  std::ofstream(file, std::ios::binary) << "Steam\n";
  std::filesystem::last_write_time(
      file, item.DropDown->DateTime + std::chrono::seconds(5));
  focus();
  EXPECT_EQ(item.DropDown->Items, std::vector<std::string>{"Steam"});
  EXPECT_EQ(box->itemText(0), QStringLiteral("Steam"));
}

// A formatted list draws "x_2" with the 2 lowered below the plain "x2",
// and "'ab'" without its quotes, as wide as "ab".
TEST_F(DiagramRunControlsUiTest, FormattedEntriesAreDrawnAsNames) {
  ASSERT_NO_FATAL_FAILURE(Compile("t$ = s$\n"));
  DiagramTextRec& item = AddInput("s$", 40);
  item.DropDown.emplace().Items = {"x2", "x_2", "ab", "'ab'"};
  item.DropDown->ItemIndex = 0;
  item.FillColor = 0x00FFFFFF;
  item.SizeNo = 16;
  item.Justification = 1;
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  QApplication::processEvents();
  QComboBox* box = Diagram()->RunControls()->DropDownOf(&item);
  ASSERT_NE(box, nullptr);
  // Where entry `row` has ink, drawn by the list's delegate.
  const auto ink = [box](int row) {
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 40);
    option.palette = box->palette();
    box->itemDelegate()->paint(&painter, option, box->model()->index(row, 0));
    painter.end();
    QRect r;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
    return r;
  };
  const QRect plain = ink(0);
  ASSERT_FALSE(plain.isEmpty());
  EXPECT_GT(ink(1).bottom(), plain.bottom());
  const QRect ab = ink(2);
  ASSERT_FALSE(ab.isEmpty());
  EXPECT_EQ(ink(3), ab);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

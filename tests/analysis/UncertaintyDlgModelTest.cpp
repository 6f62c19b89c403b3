// UncertaintyDlgModelTest.cpp - the uncertainty dialog and the measured-
// uncertainty grid without their widgets: which variables each list
// takes, what OK, a drop and Include need, the .unc files, the grid's
// entry test, its kind switch, OK and Cancel.
#include "analysis/UncertaintyDlgModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RecordingReporter.h"
#include "SolveTableFixture.h"
#include "analysis/MeasuredUncertainties.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

using test::RecordingReporter;

constexpr Real kTolerance = 1e-9L;

class UncertaintyDlgModelTest : public SolveTableTest {
 protected:
  // Compiled for a propagation of one solution, the lists filled.
  UncertaintyDlgModel& Open(const std::string& equations) {
    SetEquations(equations);
    EXPECT_TRUE(CompileForUncertainty(&reporter_));
    model_ = std::make_unique<UncertaintyDlgModel>(/*table_mode=*/false);
    model_->Fill();
    return *model_;
  }

  static std::vector<std::string> Names(const std::vector<UncertListItem>& list,
                                        bool selected_only = false) {
    std::vector<std::string> names;
    for (const UncertListItem& item : list)
      if (!selected_only || item.Selected) names.push_back(item.Name);
    return names;
  }

  static std::int32_t IndexOf(const std::vector<UncertListItem>& list,
                              const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].Name == name) return static_cast<std::int32_t>(i);
    ADD_FAILURE() << name << " is not listed";
    return -1;
  }

  void Choose(const std::vector<std::string>& calculated,
              const std::vector<std::string>& measured) {
    for (const std::string& name : calculated)
      model_->SelectCalculated(IndexOf(model_->Calculated(), name), true);
    for (const std::string& name : measured)
      model_->SelectMeasured(IndexOf(model_->Measured(), name), true);
  }

  // The set-up's measured list as "Set uncertainties" leaves it.
  static void StoreMeasured(const std::vector<std::string>& names) {
    UncertaintySetupRec& setup = G().UncertaintySetup;
    setup.NMeasured = 0;
    for (const std::string& name : names)
      setup.MeasuredVarNo[static_cast<std::size_t>(++setup.NMeasured)] =
          GetVarNo(name);
  }

  std::unique_ptr<UncertaintyDlgModel> model_;
  RecordingReporter reporter_;
};

// Calculated: in the equations or not, unless marked for the measured
// list; measured: fixed by an equation of their own. A variable one
// equation determines from fixed ones is red: it may be moved.
TEST_F(UncertaintyDlgModelTest, ListsOfOneSolution) {
  struct Case {
    const char* name;
    const char* equations;
    std::vector<std::string> calculated;
    std::vector<std::string> measured;
    std::vector<std::string> red;
  };
  const Case cases[] = {
      {"chain from one input", "x = 5\ny = 2*x + 3\nz = y + 1\n",
       {"y", "z"}, {"x"}, {"y"}},
      {"two inputs, one product", "b = 4\na = 3\nc = a*b\n",
       {"c"}, {"a", "b"}, {"c"}},
      {"a pair solved together", "x = 1\ny + z = x\ny - z = 2\n",
       {"y", "z"}, {"x"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UncertaintyDlgModel& m = Open(c.equations);
    EXPECT_EQ(Names(m.Calculated()), c.calculated);
    EXPECT_EQ(Names(m.Measured()), c.measured);
    std::vector<std::string> red;
    for (std::size_t i = 0; i < m.Calculated().size(); ++i)
      if (m.IsRed(static_cast<std::int32_t>(i)))
        red.push_back(m.Calculated()[i].Name);
    EXPECT_EQ(red, c.red);
    EXPECT_EQ(m.MoveLabelsShown(), !c.red.empty());
    EXPECT_FALSE(m.OkEnabled());
    // What the lists offer as measured: the measured ones and the red.
    for (const UncertListItem& item : m.Calculated()) {
      const bool is_red = std::find(c.red.begin(), c.red.end(), item.Name) !=
                          c.red.end();
      EXPECT_EQ(m.MayBeMeasured(item.VarNo), is_red) << item.Name;
    }
    for (const UncertListItem& item : m.Measured())
      EXPECT_TRUE(m.MayBeMeasured(item.VarNo)) << item.Name;
  }
}

// OK needs an item of each list; a drop needs two calculated items and a
// red current one; Include moves only red selected items.
TEST_F(UncertaintyDlgModelTest, OkDropAndInclude) {
  UncertaintyDlgModel& m = Open("x = 5\ny = 2*x + 3\nz = y + 1\n");
  Choose({"z"}, {});
  EXPECT_FALSE(m.OkEnabled());
  EXPECT_FALSE(m.SetUncertEnabled());
  Choose({}, {"x"});
  EXPECT_TRUE(m.OkEnabled());
  EXPECT_TRUE(m.SetUncertEnabled());

  m.SetCurrentCalculated(IndexOf(m.Calculated(), "z"));
  EXPECT_FALSE(m.CanDrop()) << "z is not red";
  m.SetCurrentCalculated(IndexOf(m.Calculated(), "y"));
  EXPECT_TRUE(m.CanDrop());
  EXPECT_FALSE(m.IncludeEnabled()) << "y is not selected";
  m.SelectCalculated(IndexOf(m.Calculated(), "y"), true);
  EXPECT_TRUE(m.IncludeEnabled());
  m.Include();
  EXPECT_EQ(Names(m.Calculated()), std::vector<std::string>{"z"});
  EXPECT_EQ(Names(m.Measured(), true), (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(m.CanDrop()) << "one calculated item is left";

  UncertaintyDlgModel& again = Open("x = 5\ny = 2*x + 3\nz = y + 1\n");
  again.SetCurrentCalculated(IndexOf(again.Calculated(), "y"));
  again.Drop();
  EXPECT_EQ(Names(again.Calculated()), std::vector<std::string>{"z"});
  EXPECT_EQ(Names(again.Measured(), true), std::vector<std::string>{"y"});
}

// A drop of y onto the measured list propagates from y, which its
// equation then fixes: z = y + 1 carries y's uncertainty unchanged.
TEST_F(UncertaintyDlgModelTest, MovedVariableIsPropagatedFrom) {
  UncertaintyDlgModel& m = Open("x = 5\ny = 2*x + 3\nz = 3*y + 1\n");
  m.SetCurrentCalculated(IndexOf(m.Calculated(), "y"));
  m.Drop();
  Choose({"z"}, {});
  Var("y").Uncertainty = 0.5L;
  ASSERT_TRUE(m.Ok(&reporter_, [](std::string_view) { return false; }, {}));
  // dz/dy = 3 exactly: the model is linear.
  EXPECT_NEAR(Var("z").Uncertainty, 1.5L, kTolerance);
  EXPECT_NEAR(Var("z").Value, 40.0L, kTolerance);
  EXPECT_EQ(m.StatementItems(false), "z, y=A0.5");
  UncertaintyDlgModel::Close();
  EXPECT_EQ(Var("y").UCXTra, 0);
}

// The .unc text: calculated lines, then measured ones with their kind and
// uncertainty (a number or the variable giving it), CR LF ended.
TEST_F(UncertaintyDlgModelTest, UncFileWritten) {
  UncertaintyDlgModel& m = Open("x = 5\nw = 2\nsigma = 0.3\ny = 2*x*w\n");
  Choose({"y"}, {"x", "w"});
  Var("x").RelativeUC = true;
  Var("x").Uncertainty = 0.05L;
  Var("w").UncertaintyUVarNo = GetVarNo("sigma");
  EXPECT_EQ(m.UncText(), "y\tM\r\nw\tA\tsigma\r\nx\tR\t0.05\r\n");
  const std::filesystem::path file = temp_.path() / "setup.unc";
  ASSERT_TRUE(m.SaveUncFile(file));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, m.UncText());
  for (const auto& entry : std::filesystem::directory_iterator(temp_.path()))
    EXPECT_EQ(entry.path().extension(), ".unc") << "no temporary file left";
}

// Reading: kind letters in either case, a source only when the equations
// use it, lines without a TAB, unknown names and bad numbers skipped.
TEST_F(UncertaintyDlgModelTest, UncFileRead) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> calculated;  // selected
    std::vector<std::string> measured;    // selected
    bool relative;                        // x's mark afterwards
    Real uncertainty;                     // x's afterwards
    const char* source;                   // x's uncertainty variable
  };
  const Case cases[] = {
      {"relative in lower case", "x\tr\t0.05\r\n", {}, {"x"}, true, 0.05L, ""},
      {"calculated and absolute", "y\tM\r\nx\tA\t2.5\r\n", {"y"}, {"x"},
       false, 2.5L, ""},
      {"source in the equations", "x\tA\tsigma\r\n", {}, {"x"}, false, 7.0L,
       "sigma"},
      {"source not in the equations", "x\tA\tunused\r\n", {}, {"x"}, false,
       7.0L, ""},
      {"line without a tab", "x R 0.05\r\n", {}, {}, false, 7.0L, ""},
      {"unknown name", "nosuch\tA\t1\r\ny\tm\r\n", {"y"}, {}, false, 7.0L, ""},
      {"bad number", "x\tA\t1.2.3\r\n", {}, {"x"}, false, 7.0L, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UncertaintyDlgModel& m = Open("x = 5\nsigma = 0.3\ny = 2*x + sigma\n");
    AddVariable("unused");
    Var("x").Uncertainty = 7.0L;
    Var("x").RelativeUC = false;
    Var("x").UncertaintyUVarNo = 0;
    m.SelectCalculated(0, true);
    m.ApplyUncText(c.text);
    EXPECT_EQ(Names(m.Calculated(), true), c.calculated);
    EXPECT_EQ(Names(m.Measured(), true), c.measured);
    EXPECT_EQ(Var("x").RelativeUC, c.relative);
    EXPECT_EQ(Var("x").Uncertainty, c.uncertainty);
    EXPECT_EQ(Var("x").UncertaintyUVarNo, *c.source ? GetVarNo(c.source) : 0);
  }
}

// Saving right after opening a file writes the file's own choice, not
// the set-up stored before it was read.
TEST_F(UncertaintyDlgModelTest, SaveAfterOpenKeepsTheFilesMeasuredLines) {
  UncertaintyDlgModel& m = Open("x = 5\nw = 2\ny = x*w\n");
  StoreMeasured({"w"});
  const std::filesystem::path file = temp_.path() / "read.unc";
  {
    std::ofstream out(file, std::ios::binary);
    out << "y\tM\r\nx\tA\t0.25\r\n";
  }
  m.OpenUncFile(file);
  EXPECT_EQ(m.UncText(), "y\tM\r\nx\tA\t0.25\r\n");
  m.OpenUncFile(temp_.path() / "missing.unc");
  EXPECT_EQ(Names(m.Measured(), true), std::vector<std::string>{"x"});
}

// Table mode: the lists come from the first run's entered cells, and a
// range never set runs the whole table.
TEST_F(UncertaintyDlgModelTest, TableModeListsAndRange) {
  TableFormRec& form = MakeTable("y = x^2\n", {"x", "y"}, 4);
  EnterColumn(form, 1, {1.0L, 2.0L, 3.0L, 4.0L});
  G().TableRunFirst = 0;
  G().TableRunLast = 0;
  ASSERT_TRUE(CompileForUncertainty(&reporter_, /*table_mode=*/true));
  UncertaintyDlgModel m(/*table_mode=*/true);
  m.Fill();
  EXPECT_EQ(Names(m.Calculated()), std::vector<std::string>{"y"});
  EXPECT_EQ(Names(m.Measured()), std::vector<std::string>{"x"});
  EXPECT_FALSE(m.MoveLabelsShown());
  EXPECT_EQ(m.FirstRun, 1);
  EXPECT_EQ(m.LastRun, 4);
}

// What a .unc file's lines ask kyv-cli for.
TEST(UncLines, AsItems) {
  const std::vector<UncertaintyItem> items = UncLinesAsItems(ReadUncLines(
      "y\tM\r\nx\tr\t0.05\r\nz\tA\tsigma\r\nno tab\r\nq\tA\tx1\r\n"
      "w\tA\t1.2.3\r\nv\tQ\t1\r\n"));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].name, "y");
  EXPECT_FALSE(items[0].measured);
  EXPECT_TRUE(items[1].measured);
  EXPECT_TRUE(items[1].relative);
  EXPECT_EQ(items[1].value, 0.05L);
  EXPECT_EQ(items[2].variable, "SIGMA");
  EXPECT_EQ(items[3].variable, "X1");
}

// The grid over the set-up's measured variables.
class MeasuredGridTest : public UncertaintyDlgModelTest {
 protected:
  MeasuredUncertaintiesModel& Grid(bool table_mode = false) {
    grid_ = std::make_unique<MeasuredUncertaintiesModel>(table_mode);
    return *grid_;
  }
  std::unique_ptr<MeasuredUncertaintiesModel> grid_;
};

constexpr std::int32_t kAbs = static_cast<std::int32_t>(UncertColumn::Absolute);
constexpr std::int32_t kRel = static_cast<std::int32_t>(UncertColumn::Relative);

// The entry test of a typed uncertainty: its error and argument text.
TEST_F(MeasuredGridTest, EntryTest) {
  struct Case {
    const char* name;
    const char* typed;
    int error;         // 0: accepted
    const char* text;  // the message shown
  };
  const Case cases[] = {
      {"positive number", "0.2", 0, ""},
      {"zero", "0", kErrUncertaintyNotPositive,
       "The uncertainty must be greater than zero."},
      {"minus one is a number", "-1", kErrUncertaintyNotPositive,
       "The uncertainty must be greater than zero."},
      {"no such variable", "nosuch", kErrUnrecognizedVariable,
       "Unrecognized variable: nosuch"},
      {"variable not in the equations", "unused", kErrUncertaintyVarUnused,
       "unused must be set to a value if it is to be used as the "
       "uncertainty value."},
      {"variable in the equations", "sigma", 0, ""},
      {"not a number", "1.2.3", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("x = 5\nsigma = 0.3\ny = 2*x + sigma\n");
    AddVariable("unused");
    StoreMeasured({"x"});
    MeasuredUncertaintiesModel& grid = Grid();
    grid.SetEditText(1, kAbs, c.typed);
    const bool accepted = grid.CheckEntry();
    const bool unparsable = std::string(c.typed) == "1.2.3";
    EXPECT_EQ(accepted, c.error == 0 && !unparsable);
    EXPECT_EQ(ErrorNumber(G()), c.error);
    if (c.error != 0) {
      EXPECT_EQ(GetMessageText(c.error), c.text);
      EXPECT_EQ(grid.RefusedCell().Row, 1);
      EXPECT_EQ(grid.RefusedCell().Col, kAbs);
      EXPECT_EQ(grid.CellText(1, kAbs), c.typed) << "the refused text stays";
    }
    ClearError(G());
  }
}

// Table mode: a column entered in the first run, or one an equation
// determines from entered columns alone, may give an uncertainty; a
// column that needs another calculated one may not (598).
TEST_F(MeasuredGridTest, TableModeSources) {
  TableFormRec& form =
      MakeTable("u2 = 2*u\ny = x^2 + v\nw = y*u2\n",
                {"x", "u", "u2", "v", "y", "w"}, 3);
  EnterColumn(form, 1, {1.0L, 2.0L, 3.0L});
  EnterColumn(form, 2, {0.1L, 0.2L, 0.3L});
  EnterColumn(form, 4, {0.5L, 0.5L, 0.5L});
  ASSERT_TRUE(CompileForUncertainty(&reporter_, /*table_mode=*/true));
  StoreMeasured({"x"});
  struct Case {
    const char* typed;
    int error;
  };
  const Case cases[] = {
      {"u", 0}, {"u2", 0}, {"y", 0}, {"w", kErrUncertaintyNotInTable}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MeasuredUncertaintiesModel& grid = Grid(/*table_mode=*/true);
    grid.SetEditText(1, kAbs, c.typed);
    EXPECT_EQ(grid.CheckEntry(), c.error == 0);
    EXPECT_EQ(ErrorNumber(G()), c.error);
    if (c.error != 0) {
      EXPECT_EQ(GetMessageText(c.error),
                "w must appear in the Parametric table with its values "
                "specified (or determined by a Lookup equation) if its value "
                "is to be used as the uncertainty for x.");
    }
    ClearError(G());
  }
}

// Switching the kind divides by the value and multiplies back; the
// relative column shows three digits.
TEST_F(MeasuredGridTest, KindSwitch) {
  Open("x = 400\ny = 2*x\n");
  StoreMeasured({"x"});
  Var("x").Uncertainty = 2.0L;
  MeasuredUncertaintiesModel& grid = Grid();
  constexpr auto kValue = static_cast<std::int32_t>(UncertColumn::Value);
  EXPECT_EQ(grid.CellText(1, kValue), "400");
  Var("x").Value = kNoValue;
  EXPECT_EQ(grid.CellText(1, kValue), "") << "no value yet";
  Var("x").Value = 400.0L;
  EXPECT_EQ(grid.CellText(1, kAbs), "2");
  EXPECT_EQ(grid.CellText(1, kRel), "");
  grid.Click(1, kRel);
  EXPECT_TRUE(Var("x").RelativeUC);
  EXPECT_EQ(grid.CellText(1, kRel), "0.005");
  EXPECT_EQ(grid.CellText(1, kAbs), "");
  grid.Click(1, kAbs);
  EXPECT_FALSE(Var("x").RelativeUC);
  EXPECT_NEAR(Var("x").Uncertainty, 2.0L, kTolerance);
}

// OK keeps the grid while an uncertainty is unspecified and points at its
// cell; Cancel puts back uncertainties and relative marks, not units.
TEST_F(MeasuredGridTest, OkAndCancel) {
  Open("x = 5\nw = 2\ny = x*w\n");
  StoreMeasured({"x", "w"});
  Var("x").Uncertainty = 0.1L;
  Var("w").Uncertainty = kNoValue;
  Var("w").RelativeUC = true;
  MeasuredUncertaintiesModel& grid = Grid();
  EXPECT_EQ(grid.CellText(2, kRel), "unspecified");
  UncertCell unspecified;
  EXPECT_FALSE(grid.Ok(unspecified));
  EXPECT_EQ(unspecified.Row, 2);
  EXPECT_EQ(unspecified.Col, kRel);
  grid.SetEditText(1, kAbs, "0.4");
  grid.Click(1, kRel);
  grid.SetEditText(1, static_cast<std::int32_t>(UncertColumn::Units), "m");
  grid.Cancel();
  EXPECT_EQ(Var("x").Uncertainty, 0.1L);
  EXPECT_FALSE(Var("x").RelativeUC);
  EXPECT_EQ(Var("w").Uncertainty, kNoValue);
  EXPECT_EQ(Var("x").Units, "m");
  grid.SetEditText(2, kRel, "0.01");
  EXPECT_TRUE(grid.Ok(unspecified));
}

// "unspecified" is a placeholder, not text: an edit starts empty, so that
// typing replaces it.
TEST_F(MeasuredGridTest, PlaceholderIsNoEditText) {
  Open("x = 5\nw = 2\ny = x*w\n");
  StoreMeasured({"x", "w"});
  Var("x").Uncertainty = kNoValue;
  Var("w").Uncertainty = 0.25L;
  MeasuredUncertaintiesModel& grid = Grid();
  EXPECT_EQ(grid.CellText(1, kAbs), "unspecified");
  EXPECT_TRUE(grid.IsPlaceholder(1, kAbs));
  EXPECT_EQ(grid.EditText(1, kAbs), "");
  EXPECT_FALSE(grid.IsPlaceholder(2, kAbs));
  EXPECT_EQ(grid.EditText(2, kAbs), "0.25");
  EXPECT_EQ(grid.EditText(2, kRel), "") << "not the absolute value";
  grid.SetEditText(1, kAbs, "0.2");
  EXPECT_FALSE(grid.IsPlaceholder(1, kAbs));
  EXPECT_EQ(grid.EditText(1, kAbs), "0.2");
  EXPECT_EQ(Var("x").Uncertainty, 0.2L);
}

// An entry is tested once: a second test of the same refused text (the
// view leaving the cell twice for one move) refuses it without reporting
// it again; OK reports it once more; a new text is tested anew.
TEST_F(MeasuredGridTest, EntryReportedOnce) {
  Open("x = 5\ny = 2*x\n");
  StoreMeasured({"x"});
  MeasuredUncertaintiesModel& grid = Grid();
  grid.SetEditText(1, kAbs, "0");
  EXPECT_FALSE(grid.CheckEntry());
  EXPECT_EQ(ErrorNumber(G()), kErrUncertaintyNotPositive);
  ClearError(G());
  EXPECT_FALSE(grid.CheckEntry()) << "still refused";
  EXPECT_FALSE(HasError(G())) << "but not reported twice";
  UncertCell unspecified;
  EXPECT_FALSE(grid.Ok(unspecified));
  EXPECT_EQ(ErrorNumber(G()), kErrUncertaintyNotPositive) << "OK tests again";
  ClearError(G());
  grid.SetEditText(1, kAbs, "0.2");
  EXPECT_TRUE(grid.CheckEntry());
  EXPECT_TRUE(grid.Ok(unspecified));
  EXPECT_EQ(Var("x").Uncertainty, 0.2L);
}

// With 20 measured variables the grid shows the header and 12 rows.
TEST_F(MeasuredGridTest, ShownRows) {
  std::string equations;
  std::vector<std::string> names;
  for (int i = 1; i <= 20; ++i) {
    names.push_back("x" + std::to_string(i));
    equations += names.back() + " = " + std::to_string(i) + "\n";
  }
  Open(equations + "y = x1 + x20\n");
  StoreMeasured(names);
  EXPECT_EQ(Grid().RowCount(), 21);
  EXPECT_EQ(Grid().ShownRows(), 13);
  StoreMeasured({"x1", "x2"});
  EXPECT_EQ(Grid().ShownRows(), 3);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

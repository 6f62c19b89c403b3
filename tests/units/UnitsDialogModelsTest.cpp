// UnitsDialogModelsTest.cpp - the Unit Conversion Information dialog's model
// (dimensions, derived units, the two-unit factor and the third click), the
// Constants dialog's model (rows, header sorts, Add, Done, Store) and the
// Add New Constant dialog's OK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ConstantsFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/text/StringTable.h"
#include "units/ConstantsDlgModel.h"
#include "units/ConvertInfoModel.h"
#include "units/NewConstant.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Supplies a small unit table in which Length occurs in two separate runs, so the tests can tell
// the list of dimensions, which follows the runs, from the list of units, which gathers both.
class ConvertInfoModelTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    // The chosen dimension outlives the model that set it. Without this reset a test would open on
    // whatever dimension an earlier one had clicked.
    ResetConvertInfoDimension();
    const UnitDims length = Dims({{'L', 1}});
    const UnitDims area = Dims({{'L', 2}});
    AddUnit("m", 1.0L, length, "Length ");
    // Each factor converts one of the unit to the base unit of its dimension, so the factor
    // between two units is the quotient of theirs.
    AddUnit("ft", kFoot, length, "Length ");
    AddUnit("acre", 4046.8564224L, area, "Area ");
    AddUnit("%", 0.01L, UnitDims{}, "Dimensionless ");
    AddUnit("-", 1.0L, UnitDims{}, "Dimensionless ");
    AddUnit("s", 1.0L, Dims({{'T', 1}}), "Time ");
    // Length again, further down the file.
    AddUnit("yd", 0.9144L, length, "Length ");
  }

  static std::vector<std::string> UnitTexts(const ConvertInfoModel& m) {
    std::vector<std::string> texts;
    for (const ConvertInfoUnit& u : m.Units()) texts.push_back(u.Text);
    return texts;
  }
  // Selected runs parallel to Units, so the texts come out in list order and say nothing about the
  // order of the clicks.
  static std::vector<std::string> SelectedTexts(const ConvertInfoModel& m) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < m.Units().size(); ++i)
      if (m.Selected()[i]) texts.push_back(m.Units()[i].Text);
    return texts;
  }
  // Finds a unit by its text because row numbers shift with the dimension and its derived units. A
  // missing unit marks the test as failed but does not stop it, and the caller goes on with -1.
  static int Row(const ConvertInfoModel& m, const std::string& text) {
    for (std::size_t i = 0; i < m.Units().size(); ++i)
      if (m.Units()[i].Text == text) return static_cast<int>(i);
    ADD_FAILURE() << "no unit " << text;
    return -1;
  }
};

TEST_F(ConvertInfoModelTest, AnEmptyTableShowsItsMessageAndCloses) {
  // The fixture has already filled the table, so it must be emptied before the model is activated.
  G().UnitList.clear();
  ConvertInfoModel m;
  EXPECT_FALSE(m.Activate());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "A UNITS.TXT file was not found.  The Unit Conversions Info "
            "command and Convert function will be disabled.  The UNITS.TXT "
            "file should be in the KYV or the Default Startup directory.");
}

TEST_F(ConvertInfoModelTest, DimensionsFollowTheFileAndUnitsTheirDimension) {
  ConvertInfoModel m;
  // Activate fills the lists, so it has to succeed before anything is read from the model.
  ASSERT_TRUE(m.Activate());
  EXPECT_EQ(m.Dimensions(),
            (std::vector<std::string>{"Length ", "Area ", "Dimensionless ",
                                      "Time ", "Length "}));
  EXPECT_EQ(m.DimensionIndex(), 0);
  // Both places of Length under either entry.
  EXPECT_EQ(UnitTexts(m), (std::vector<std::string>{"m", "ft", "yd"}));
  EXPECT_EQ(m.DimensionLabel(), "(L)");
  EXPECT_EQ(m.ConvValue(),
            "Select 2 items from the list on the right to obtain conversion "
            "factor");
  EXPECT_FALSE(m.CopyEnabled());
  // "%" first gives way to the unit after it.
  m.ClickDimension(2);
  EXPECT_EQ(UnitTexts(m), (std::vector<std::string>{"-", "%"}));
  // Choosing a dimension replaces the opening hint with an empty text.
  EXPECT_EQ(m.ConvValue(), "");
}

// Follows one selection through its states: one unit offers Copy, two show the factor and its
// inverse, and a third click pushes out the oldest, so two at most stay selected.
TEST_F(ConvertInfoModelTest, TwoUnitsShowTheirFactorsBothWays) {
  ConvertInfoModel m;
  ASSERT_TRUE(m.Activate());
  m.ClickUnit(Row(m, "m"));
  EXPECT_TRUE(m.CopyEnabled());
  EXPECT_EQ(m.CopyText(), "m");
  m.ClickUnit(Row(m, "ft"));
  // Copy takes a single unit, so a second selection turns it off again.
  EXPECT_FALSE(m.CopyEnabled());
  // 1 / 0.3048 = 3.280839895 (international foot, exact).
  EXPECT_EQ(m.ConvValue(), "1 m = 3.2808399 ft");
  EXPECT_EQ(m.ConInvValue(), "1 ft = 0.3048 m");
  // A third unit lets go of the oldest click.
  m.ClickUnit(Row(m, "yd"));
  EXPECT_EQ(SelectedTexts(m), (std::vector<std::string>{"ft", "yd"}));
  // 0.9144 / 0.3048 = 3 exactly; 1/3 in the factor's nine decimals.
  EXPECT_EQ(m.ConvValue(), "1 ft = 0.333333333 yd");
  EXPECT_EQ(m.ConInvValue(), "1 yd = 3 ft");
  // A click on a selected unit lets it go: one left, Copy offered.
  m.ClickUnit(Row(m, "yd"));
  EXPECT_EQ(SelectedTexts(m), std::vector<std::string>{"ft"});
  EXPECT_TRUE(m.CopyEnabled());
  EXPECT_EQ(m.ConvValue(), "");
  EXPECT_EQ(m.CopyText(), "yd");  // the unit clicked last
}

TEST_F(ConvertInfoModelTest, DerivedUnitsComeWithAClickAndNotWithReopening) {
  {
    ConvertInfoModel m;
    ASSERT_TRUE(m.Activate());
    m.ClickDimension(1);
    // The file's own area unit comes first, followed by the square of each Length unit. All three
    // lengths take part, yd included, although it stands in the second run.
    EXPECT_EQ(UnitTexts(m),
              (std::vector<std::string>{"acre", "m^2", "ft^2", "yd^2"}));
    EXPECT_EQ(m.DimensionLabel(), "(L^2)");
    m.ClickUnit(Row(m, "m^2"));
    m.ClickUnit(Row(m, "ft^2"));
    // 1 / 0.3048^2 = 10.763910417 (hand calculation).
    EXPECT_TRUE(m.ConvValue().starts_with("1 m^2 = 10.76391")) << m.ConvValue();
    EXPECT_TRUE(m.ConvValue().ends_with(" ft^2")) << m.ConvValue();
    // The inverse is the square of the foot, 0.3048 * 0.3048 = 0.09290304.
    EXPECT_EQ(m.ConInvValue(), "1 ft^2 = 0.09290304 m^2");
  }
  ConvertInfoModel again;
  ASSERT_TRUE(again.Activate());
  // The new model opens on Area because the first one left that dimension behind.
  EXPECT_EQ(again.DimensionIndex(), 1);
  // Derived units are built by a click on a dimension, not by Activate, so a reopened dialog
  // starts with the file's units alone.
  EXPECT_EQ(UnitTexts(again), std::vector<std::string>{"acre"});
  again.ClickDimension(1);  // the same dimension: nothing changes
  EXPECT_EQ(UnitTexts(again), std::vector<std::string>{"acre"});
  // Leaving for Time and coming back counts as a change of dimension, unlike the repeated click
  // above, and brings the derived units back.
  again.ClickDimension(3);
  EXPECT_EQ(UnitTexts(again), std::vector<std::string>{"s"});
  again.ClickDimension(1);
  EXPECT_EQ(UnitTexts(again).size(), 4u);
}

TEST_F(ConvertInfoModelTest, InconsistentOrUnknownUnitsShowNoMessage) {
  // The power in this name is not a number, so no factor can be worked out for it. Its own
  // dimension name adds a sixth entry to the list, which is index 5 below.
  AddUnit("bogus^x", 1.0L, Dims({{'L', 1}}), "Broken ");
  ConvertInfoModel m;
  ASSERT_TRUE(m.Activate());
  m.ClickDimension(5);
  ASSERT_EQ(UnitTexts(m), std::vector<std::string>{"bogus^x"});
  // Two units of different dimensions shown side by side (a split table).
  G().UnitList.back().DimName = "Length ";
  m.ClickDimension(0);
  m.ClickUnit(Row(m, "m"));
  m.ClickUnit(Row(m, "bogus^x"));
  // With no factor to show, its place stays empty, leaving two blanks after the equals sign. The
  // failure must stay quiet: no message box, and no error number left for later code to find.
  EXPECT_EQ(m.ConvValue(), "1 m =  bogus^x");
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_EQ(G().ErrorNo, 0);
}

// Sets up four constants whose order matters, since the tests address them by row: the string
// constant is row 2, between numeric ones.
class ConstantsDlgModelTest : public ConstantsTest {
 protected:
  void SetUp() override {
    ConstantsTest::SetUp();
    UseExampleTable();
    // Both folders point into the test's own folder, so Store writes its file there.
    G().ProgramFolder = folder();
    G().ConfigFolder = folder() / "config";
    ConstantRec word;
    word.Name = "greeting#$";
    word.Description = "Words";
    // A string constant carries the number of its text in the string table, the same in both unit
    // systems; the text itself is kept in TextV.
    const auto n = static_cast<Real>(StoreStringValue("hello"));
    word.Value = {n, n};
    word.TextV = {"hello", ""};
    G().ConstantList = {
        NumericConstant("g#", 9.80665L, "m/s^2", 9.80665L / kFoot, "ft/s^2",
                        "Gravity"),
        NumericConstant("c#", kSpeedOfLight, "m/s", kSpeedOfLight / kFoot,
                        "ft/s", "Speed of light"),
        word,
        NumericConstant("h#", kPlanck, "J-s", kPlanck, "J-s", "Planck")};
  }

  static std::vector<std::string> Column(const ConstantsDlgModel& m, int c) {
    std::vector<std::string> cells;
    for (std::size_t r = 0; r < m.Rows(); ++r) cells.push_back(m.Cell(r, c));
    return cells;
  }
};

TEST_F(ConstantsDlgModelTest, RowsShowValuesInTheUserSystem) {
  ConstantsDlgModel m;
  EXPECT_EQ(Column(m, 0),
            (std::vector<std::string>{"g#", "c#", "greeting#$", "h#"}));
  EXPECT_EQ(m.Cell(0, 1), "Gravity");
  // The cell shows four significant digits, so 9.80665 reads 9.807. The constant itself is not
  // rounded.
  EXPECT_EQ(m.Cell(0, 2), "9.807");
  EXPECT_EQ(m.Cell(0, 3), "m/s^2");
  // A string constant: its text and no units.
  EXPECT_EQ(m.Cell(2, 2), "hello");
  EXPECT_EQ(m.Cell(2, 3), "");
  // The system is switched after the model was built and the cells follow, so they must look up
  // the current system each time they are read.
  G().UnitInfo.Units = Eng;
  // 9.80665 / 0.3048 = 32.174 ft/s^2.
  EXPECT_EQ(m.Cell(0, 2), "32.17");
  EXPECT_EQ(m.Cell(0, 3), "ft/s^2");
  // Paste is offered and Store hidden as long as nothing has been added; Add swaps the two.
  EXPECT_TRUE(m.PasteShown());
  EXPECT_FALSE(m.StoreShown());
  EXPECT_STREQ(m.DoneCaption(), "Done");
  EXPECT_EQ(m.PasteName(1), "c#");
}

TEST_F(ConstantsDlgModelTest, HeaderClicksSortAndReverse) {
  struct SortCase {
    int column;
    std::vector<std::string> names;
  };
  // The dialog opens as sorted by description: its first click reverses.
  const SortCase clicks[] = {
      {1, {"greeting#$", "c#", "h#", "g#"}},
      {2, {"h#", "greeting#$", "g#", "c#"}},
      {2, {"c#", "g#", "greeting#$", "h#"}},
      {0, {"c#", "g#", "greeting#$", "h#"}},
      {3, {"greeting#$", "h#", "c#", "g#"}},
  };
  // A string constant sorts by its string number.
  G().ConstantList[2].Value = {5.0L, 5.0L};
  ConstantsDlgModel m;
  // One model takes all the clicks, because the result depends on the one before: the same column
  // again reverses the order, another column starts ascending. By value, the string number 5 falls
  // between Planck's constant and 9.80665, so the first click on column 2 gives h#, greeting#$,
  // g#, c#. By units, the string constant's empty text comes first.
  for (const SortCase& c : clicks) {
    SCOPED_TRACE(c.column);
    m.ClickHeader(c.column);
    EXPECT_EQ(Column(m, 0), c.names);
  }
  // The list itself keeps its order: equations hold its positions.
  EXPECT_EQ(ListNames(),
            (std::vector<std::string>{"g#", "c#", "greeting#$", "h#"}));
}

TEST_F(ConstantsDlgModelTest, DoneUndoesAddAndSortAndStoreWritesTheFile) {
  NewConstantEntry entry;
  // The leading blanks are dropped; the row added below shows "L#".
  entry.Name = "  L#";
  entry.Description = "A length";
  // The values are the SI value, the English value, the SI unit and the English unit. The English
  // value is left blank and gets worked out from the units: 1 / 0.3048 = 3.28084.
  entry.Values = {"1", "", "m", "ft"};
  ConstantRec made;
  ASSERT_EQ(NewConstantOk(entry, made), NewConstantField::None);
  {
    ConstantsDlgModel m;
    // The sort comes before Add so that Cancel has two changes to undo.
    m.ClickHeader(0);
    // Add returns the row of the new constant. Four rows numbered from 0 were there, so it is 4,
    // at the end even though the rows are sorted.
    EXPECT_EQ(m.Add(made), 4u);
    EXPECT_EQ(m.Cell(4, 0), "L#");
    EXPECT_FALSE(m.PasteShown());
    EXPECT_TRUE(m.StoreShown());
    EXPECT_STREQ(m.DoneCaption(), "Cancel");
    // Cancel restores the rows and also takes the new constant out of the shared list, which is
    // why the same record can be added again below.
    m.Cancel();
    EXPECT_EQ(Column(m, 0),
              (std::vector<std::string>{"g#", "c#", "greeting#$", "h#"}));
    EXPECT_EQ(ListNames(),
              (std::vector<std::string>{"g#", "c#", "greeting#$", "h#"}));
  }
  ConstantsDlgModel m;
  m.Add(made);
  // The file is read back next, so a failed Store has to end the test here.
  ASSERT_TRUE(m.Store());
  std::ifstream in(folder() / "config" / "Constants.txt");
  std::stringstream text;
  text << in.rdbuf();
  const std::string written = text.str();
  EXPECT_TRUE(written.starts_with(
      "//Name\tDescription\tSIValue\tSIUnits\tEngValue\t, EngUnits\n"))
      << written;
  // 1 m / 0.3048 = 3.28084 ft in the six-digit float text the dialog shows;
  // the file keeps the value itself, 3.280839895013123...
  EXPECT_EQ(made.TextV[1], "3.280840E+00");
  // Only the leading digits of the English value are compared, enough to show that the full value
  // was written and not the rounded text of the dialog.
  EXPECT_NE(written.find("L#\tA length\t1\tm\t3.28083989501312"),
            std::string::npos)
      << written;
  // After Store the added constant stays in the list, unlike after Cancel.
  EXPECT_EQ(ListNames().back(), "L#");
}

TEST_F(ConstantsDlgModelTest, NewConstantNamesAreChecked) {
  const char* kBadName =
      "Numerical constant names must begin with a letter and end with the # "
      "character.  String constant names must end with #$.";
  struct NameCase {
    const char* name;
    bool is_string;
    const char* box;  // nullptr: refused without a message
  };
  // The ending has to suit the kind: "x#$" is refused for a number and "x#" for a string. "G#"
  // collides with the fixture's g#, so names are compared without regard to case.
  const NameCase cases[] = {
      {"   ", false, nullptr},
      {"x", false, kBadName},
      {"x#$", false, kBadName},
      {"x#", true, kBadName},
      {"1x#", false, kBadName},
      {"G#", false, "This constant name is already in use.  Choose another."},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes pile up over the cases, so they are cleared to let the count below speak for this case
    // alone.
    services().boxes.clear();
    NewConstantEntry entry;
    entry.Name = c.name;
    entry.IsString = c.is_string;
    // Text and values are both filled in properly, so only the name can be the reason for a
    // refusal.
    entry.StringText = "text";
    entry.Values = {"1", "", "m", "ft"};
    ConstantRec made;
    EXPECT_EQ(NewConstantOk(entry, made), NewConstantField::Name);
    if (c.box == nullptr) {
      EXPECT_TRUE(services().boxes.empty());
      continue;
    }
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.box);
  }
  NewConstantEntry text;
  text.Name = "word#$";
  text.IsString = true;
  text.StringText = "some words";
  ConstantRec made;
  ASSERT_EQ(NewConstantOk(text, made), NewConstantField::None);
  // The value is the string's number in the string table, so the text is read back through it. A
  // string constant has no units.
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(made.Value[0])),
            "some words");
  EXPECT_EQ(made.Units[0], "");
  // A refused value keeps its field.
  NewConstantEntry bad;
  // The name is valid here so that checking gets past it to the value. "1.2x" is refused as a
  // whole, not read as 1.2, and the result names the field at fault.
  bad.Name = "v#";
  bad.Values = {"1.2x", "", "m", "ft"};
  EXPECT_EQ(NewConstantOk(bad, made), NewConstantField::SIValue);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

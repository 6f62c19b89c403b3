// ArrayEditorModelTest.cpp - the Array Editor's model: the block it writes
// in both notations and both decimal conventions, where the block goes in
// the Equations text, the refusals of OK, reading an array back from the
// compiled variables, the list of arrays, and pasting.
#include "app/ArrayEditorModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

using Lines = std::vector<std::string>;
// Wide enough that no line in these tests wraps; only a test that passes a smaller limit sees a
// line break.
constexpr int kWide = 1000;

class ArrayEditorModelTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The sound number counts from 1 and the array from 0. The beep count in the pasting test
    // rests on this setting.
    G().FormatInfo.Sounds[kSoundError - 1] = 1;  // the error sound beeps
  }
  // A failed ASSERT leaves only this helper, before CurrentBlock is set; the calling test still
  // goes on.
  void Compile(const std::string& text) {
    SetEquations(text);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    G().CurrentBlock = G().MainBlock;
  }
  // Builds a one-column model. Cells count from 1 and the list from 0, so the third value lands in
  // cell (3, 1). The notation stays at its default, which is range notation.
  static ArrayEditorModel Column(const std::string& name, const Lines& values) {
    ArrayEditorModel m;
    m.Name = name;
    m.Resize(static_cast<int>(values.size()), 1);
    for (std::size_t i = 0; i < values.size(); ++i)
      m.SetCell(static_cast<int>(i) + 1, 1, values[i]);
    return m;
  }
  // The three separators change together: once the comma marks decimals, arguments need ';', and
  // lists then need ':' to stay distinct.
  static void UseDecimalComma() {
    G().DecimalSeparator = ',';
    G().ArgSeparator = ';';
    G().ListSeparator = ':';
  }
  // Carries out an edit on a copy of the text. Removed = 0 is a pure insertion, and Pos may equal
  // the text length to append; a Pos beyond that makes replace throw.
  static std::string Apply(const std::string& text, const TextEdit& e) {
    std::string out = text;
    out.replace(static_cast<std::size_t>(e.Pos),
                static_cast<std::size_t>(e.Removed), e.Inserted);
    return out;
  }
  int Beeps() { return services().beeps; }
};

TEST_F(ArrayEditorModelTest, BlockInBothNotationsAndBothDecimalConventions) {
  ArrayEditorModel x = Column("X", {"1", "2", "3"});
  EXPECT_EQ(x.BlockLines(kWide),
            (Lines{"{Array X}", "X[1..3]=[1,2,3]", "{Array X end}"}));
  x.RangeNotation = false;
  EXPECT_EQ(x.BlockLines(kWide),
            (Lines{"{Array X}", "X[1]=1;  X[2]=2;  X[3]=3", "{Array X end}"}));

  UseDecimalComma();
  x.SetCell(1, 1, "1,5");
  EXPECT_EQ(x.BlockLines(kWide)[1], "X[1]=1,5:  X[2]=2:  X[3]=3");
  x.RangeNotation = true;
  EXPECT_EQ(x.BlockLines(kWide)[1], "X[1..3]=[1,5;2;3]");

  // Each value spells its own row and column, so cell (3, 2) holds 32 and a swapped index would
  // show. Range notation writes a line per column, element notation goes row by row. The decimal
  // comma is still in force here.
  ArrayEditorModel m;
  m.Name = "M";
  m.Resize(3, 2);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) m.SetCell(i, j, std::to_string(10 * i + j));
  EXPECT_EQ(m.BlockLines(kWide),
            (Lines{"{Array M}", "M[1..3;1]=[11;21;31]", "M[1..3;2]=[12;22;32]",
                   "{Array M end}"}));
  m.RangeNotation = false;
  EXPECT_EQ(m.BlockLines(kWide)[1],
            "M[1;1]=11:  M[1;2]=12:  M[2;1]=21:  M[2;2]=22:  M[3;1]=31:  "
            "M[3;2]=32");
}

TEST_F(ArrayEditorModelTest, ElementNotationSkipsEmptyCellsAndWraps) {
  // A lone blank counts as empty, just like "". The cells that remain keep their own indices, so 2
  // and 5 are simply absent.
  ArrayEditorModel x = Column("X", {"1", " ", "3", "4", "", "6"});
  x.RangeNotation = false;
  EXPECT_EQ(x.BlockLines(kWide)[1], "X[1]=1;  X[3]=3;  X[4]=4;  X[6]=6");
  // A new line once the line is longer than 12 characters.
  EXPECT_EQ(x.BlockLines(12), (Lines{"{Array X}", "X[1]=1;  X[3]=3",
                                     "X[4]=4;  X[6]=6", "{Array X end}"}));
  // Without any data even the two marker lines are left out.
  EXPECT_TRUE(Column("X", {"", " "}).BlockLines(kWide).empty());
}

TEST_F(ArrayEditorModelTest, WritingPlacesTheBlock) {
  const ArrayEditorModel x = Column("X", {"1", "2"});
  const std::string block = "{Array X}\nX[1..2]=[1,2]\n{Array X end}\n";
  const struct {
    const char* what;
    std::string text, expected;
  } cases[] = {
      {"appended", "a=1\n", "a=1\n" + block},
      {"appended after a last line without end", "a=1", "a=1\n" + block},
      {"into empty text", "", block},
      {"over the old block, in place",
       "a=1\n{ARRAY x}\nX[1..2]=[7,8]\n{Array X END}\nb=2\n",
       "a=1\n" + block + "b=2\n"},
      {"above a begin marker without its end",
       "a=1\n{Array X}\nX[1]=7\nb=2\n", "a=1\n" + block + "{Array X}\nX[1]=7\nb=2\n"},
  };
  // Markers match in any letter case, so {ARRAY x} is found for X. A begin marker without its end
  // is not replaced: the new block goes above it and the old lines stay.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string once = Apply(c.text, x.WriteEdit(c.text, kWide));
    EXPECT_EQ(once, c.expected);
  }
  // Twice: one block where the first was.
  const std::string text = "a=1\n" + block + "b=2\n";
  EXPECT_EQ(Apply(text, x.WriteEdit(text, kWide)), text);
  // With no data the old block is only removed.
  const ArrayEditorModel empty = Column("X", {"", ""});
  // The line end after the end marker goes too, so no empty line is left between a=1 and b=2.
  EXPECT_EQ(Apply(text, empty.WriteEdit(text, kWide)), "a=1\nb=2\n");
}

TEST_F(ArrayEditorModelTest, OkRefusals) {
  ArrayEditorModel full = Column("X", {"1", "2"});
  // Only cell (2, 2) is left empty: column 1 is complete and column 2 stops after row 1. Range
  // notation refuses that with row 2 and " column 2", while element notation can skip the cell.
  ArrayEditorModel gap;
  gap.Resize(2, 2);
  gap.SetCell(1, 1, "1");
  gap.SetCell(2, 1, "2");
  gap.SetCell(1, 2, "3");
  const struct {
    const char* what;
    ArrayEditorModel model;
    std::string name;
    bool range;
    int message;
    std::string arg1, arg2;
  } cases[] = {
      {"the prompt", full, std::string(kArrayNamePrompt), true, 422, "", ""},
      {"no name", full, "", true, 422, "", ""},
      {"brackets", full, "X[1]", true, 423, "", ""},
      {"not a name", full, "X Y", true, 423, "", ""},
      {"good", full, "X", true, 0, "", ""},
      {"gap in one column", Column("Y", {"1", "", "3"}), "Y", true, 429, "2",
       ""},
      {"gap in the second column", gap, "M", true, 429, "2", " column 2"},
      {"gap in element notation", gap, "M", false, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ArrayEditorModel m = c.model;
    m.Name = c.name;
    m.RangeNotation = c.range;
    const ArrayEditorRefusal r = m.Check();
    EXPECT_EQ(r.Message, c.message);
    EXPECT_EQ(r.Arg1, c.arg1);
    EXPECT_EQ(r.Arg2, c.arg2);
    // A refusal comes back as a value only; the global error state stays untouched.
    EXPECT_FALSE(HasError());
  }
}

TEST_F(ArrayEditorModelTest, ReadingBackShowsSizesAndConstants) {
  Compile(
      "{Array M}\nM[1,1]=1.5\nM[2,1]=y*2\nM[3,2]=4\n{Array M end}\n"
      "{Array X}\nX[1..2]=[7,8]\n{Array X end}\n"
      "Z[1]=1\ny=1\n"
      "{Array Q}\nQ[1]=1\n");  // no end marker
  // The list comes from the markers in the text: Z has none and Q lacks its end, so neither
  // appears.
  EXPECT_EQ(ArrayEditorModel::ListArrays(G().EquationsText.Text),
            (Lines{"M", "X"}));
  ArrayEditorModel m;
  // The name matches in any letter case. The size follows the highest indices in use, here row 3
  // and column 2, though not every cell between has an element.
  ASSERT_TRUE(m.ReadArray("m"));
  EXPECT_EQ(m.Rows(), 3);
  EXPECT_EQ(m.Cols(), 2);
  EXPECT_EQ(m.Cell(1, 1), "1.5");
  EXPECT_EQ(m.Cell(2, 1), "");  // computed, not set
  EXPECT_EQ(m.Cell(3, 2), "4");
  EXPECT_EQ(m.Cell(1, 2), "");
  ASSERT_TRUE(m.ReadArray("X"));
  EXPECT_EQ(m.Rows(), 2);
  EXPECT_EQ(m.Cols(), 1);
  EXPECT_EQ(m.CopyText(1, 1, 2, 1), "7\r\n8");
  EXPECT_FALSE(m.ReadArray("W"));  // no elements
  // A failed read leaves the model as it was, still with the two rows of X.
  EXPECT_EQ(m.Rows(), 2);
}

TEST_F(ArrayEditorModelTest, PastingFillsFromTheCurrentCell) {
  ArrayEditorModel one = Column("X", {"", "", ""});
  EXPECT_TRUE(one.Paste("1\t2\n3\t4", 1, 1));
  // The pasted second column falls outside the model and is dropped. The last "\r\n" separates row
  // 2 from the empty row 3; it does not end the text.
  EXPECT_EQ(one.CopyText(1, 1, 3, 1), "1\r\n3\r\n");

  ArrayEditorModel two;
  two.Resize(2, 2);
  // Blanks around a number are dropped and both kinds of line end work. The third row lies outside
  // the model, so its stray ';' does no harm.
  EXPECT_TRUE(two.Paste(" 1\t2\r\n3\t4\n5\t6;", 1, 1));
  EXPECT_EQ(two.CopyText(1, 1, 2, 2), "1\t2\r\n3\t4");

  ArrayEditorModel bad = Column("X", {"", "", ""});
  // Pasting stops at the first entry that is not a number: the 1 before it stays, the 3 after it
  // is never written.
  EXPECT_FALSE(bad.Paste("1\nabc\n3", 1, 1));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(bad.CopyText(1, 1, 3, 1), "1\r\n\r\n");
  // Times are numbers.
  EXPECT_TRUE(bad.Paste("1:30:00", 3, 1));
  EXPECT_EQ(bad.Cell(3, 1), "1:30:00");
}

TEST_F(ArrayEditorModelTest, SizesStayWithinTheirRange) {
  ArrayEditorModel m;
  EXPECT_EQ(m.Rows(), 11);
  EXPECT_EQ(m.Cols(), 2);
  m.SetCell(1, 1, "5");
  // Both sizes are clamped, 0 up to 1 row and 500 down to 200 columns, and a cell still inside
  // keeps its text.
  m.Resize(0, 500);
  EXPECT_EQ(m.Rows(), 1);
  EXPECT_EQ(m.Cols(), 200);
  EXPECT_EQ(m.Cell(1, 1), "5");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

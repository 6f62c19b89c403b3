// VarInfoPrintTest.cpp - the Variable Information dialog's Print on the
// recording device: the job's title, the header and its rule, what each
// column of a row shows, the columns of a subprogram and of a routine, and
// a table longer than a page.
#include "varinfo/VarInfoModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingPrintFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr char kDocument[] =
    "SUBPROGRAM Sub(a : b)\n b = 2*a + c\n c = 3\nEND\n"
    "FUNCTION f(u)\n f = u*2\nEND\n"
    "x = y + 1\ny = 2\nz = f(x)\nCALL Sub(y : w)\n";

constexpr int kMargin = kRecordedMargin;
constexpr int kRightEdge = kRecordedRightEdge;
constexpr int kCw = kRecordedCharWidth;
constexpr int kLine = kRecordedLine;

class VarInfoPrintTest : public RecordingPrintTest {
 protected:
  void Compile(const std::string& text) {
    SetEquations(text);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber();
  }
  static VariableRec& Var(const char* name) {
    G().CurrentBlock = G().MainBlock;
    return *VariableAt(*G().MainBlock, GetVarNo(name));
  }
  static std::int32_t No(const char* name) {
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }
  // Opens the model on the list entry captioned `caption`.
  static void Show(VarInfoModel& m, const std::string& caption) {
    m.Open({});
    for (std::size_t i = 0; i < m.Items().size(); ++i)
      if (m.Items()[i].Caption == caption)
        m.SelectItem(static_cast<std::int32_t>(i));
  }
  // The recorded text `text`, or null.
  const RecordedText* Find(const std::string& text) const {
    for (const RecordedPage& p : device_.Pages)
      for (const RecordedText& t : p.Texts)
        if (t.Text == text) return &t;
    return nullptr;
  }
  // The row of the variable named `name`: its name at the margin.
  const RecordedText* Row(const std::string& name) const {
    for (const RecordedPage& p : device_.Pages)
      for (const RecordedText& t : p.Texts)
        if (t.Text == name && t.X == kMargin) return &t;
    return nullptr;
  }
  // The texts drawn on the line at `y`, left to right.
  std::vector<std::string> LineAt(int y) const {
    std::vector<const RecordedText*> on;
    for (const RecordedText& t : device_.Pages.back().Texts)
      if (t.Y == y && !t.Text.empty()) on.push_back(&t);
    std::stable_sort(on.begin(), on.end(),
                     [](auto* a, auto* b) { return a->X < b->X; });
    std::vector<std::string> texts;
    for (const RecordedText* t : on) texts.push_back(t->Text);
    return texts;
  }
};

TEST_F(VarInfoPrintTest, TitleIsTheDocumentsFileOrUntitled) {
  ASSERT_NO_FATAL_FAILURE(Compile(kDocument));
  struct Case {
    const char* name;
    const char* file;
    const char* title;
  };
  const Case cases[] = {
      {"no file name", "", "(Untitled)"},
      {"a file", "/home/u/Pump.kyv", "/home/u/Pump.kyv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().DocumentFileName = c.file;
    VarInfoModel m;
    m.Open({});
    m.Print();
    EXPECT_EQ(device_.Title, c.title);
    EXPECT_EQ(device_.DocumentsEnded, device_.DocumentsBegun);
    EXPECT_FALSE(PrintJob().Printing);
  }
}

// x: guess tied to y, lower bound tied to z, upper 1234.5 and a comment;
// y found directly by the compiler, so its value stands in the Guess
// column and its bounds are italic.
TEST_F(VarInfoPrintTest, MainProgramHeaderRuleAndRows) {
  ASSERT_NO_FATAL_FAILURE(Compile(kDocument));
  Var("x").GuessVarNo = No("y");
  Var("x").LowerVarNo = No("z");
  Var("x").Upper = 1234.5L;
  Var("x").Units = "kPa";
  G().KeyVarComments.resize(static_cast<std::size_t>(No("x")) + 1);
  G().KeyVarComments[static_cast<std::size_t>(No("x"))] = "inlet";
  Var("y").InUse = -1;
  Var("y").Value = 2.5L;
  Var("y").Guess = 7.25L;
  Var("y").DisplayF = {DecStyle::FixedDecimal, 2};
  Var("y").Lower = -0.125L;
  Var("y").Upper = 1e6L;
  VarInfoModel m;
  m.Open({});
  m.Print();
  ASSERT_EQ(device_.Pages.size(), 1u);

  const RecordedText* head = Find("Variable");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->X, kMargin);
  // Names are shorter than 9 characters: the Guess column starts 12 on.
  const int guess_x = kMargin + 12 * kCw;
  const std::pair<const char*, int> columns[] = {
      {"Guess", guess_x},
      {"Lower", guess_x + 15 * kCw},
      {"Upper", guess_x + 30 * kCw},
      {"Units", guess_x + 45 * kCw},
      // "kPa" is the longest units text: 3 + 3 characters.
      {"Comment", guess_x + 51 * kCw}};
  for (const auto& [title, x] : columns) {
    SCOPED_TRACE(title);
    const RecordedText* t = Find(title);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->X, x);
    EXPECT_EQ(t->Y, head->Y);
  }
  ASSERT_EQ(device_.Pages[0].Lines.size(), 1u);
  const RecordedLine& rule = device_.Pages[0].Lines[0];
  EXPECT_EQ(rule.X1, kMargin);
  EXPECT_EQ(rule.X2, kRightEdge);
  EXPECT_EQ(rule.Y1, head->Y + kLine - 1);
  EXPECT_EQ(rule.Y2, rule.Y1);

  const RecordedText* x = Row("x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(LineAt(x->Y), (std::vector<std::string>{"x", "y", "z",
                                                     "1.2345E+03", "kPa",
                                                     "inlet"}));
  const RecordedText* y = Row("y");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(LineAt(y->Y), (std::vector<std::string>{"y", "2.50", "-1.2500E-01",
                                                     "1.0000E+06"}));
  for (const RecordedText& t : device_.Pages[0].Texts) {
    if (t.Y != y->Y) continue;
    SCOPED_TRACE(t.Text);
    const bool bound = t.Text == "-1.2500E-01" || t.Text == "1.0000E+06";
    EXPECT_EQ(t.FontNo, bound ? kPrintFontItalic : kPrintFontNormal);
  }
  EXPECT_NE(Find("inlet"), nullptr);
}

TEST_F(VarInfoPrintTest, SubprogramAndRoutineTablesHaveNoCommentColumn) {
  ASSERT_NO_FATAL_FAILURE(Compile(kDocument));
  struct Case {
    const char* caption;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Subprogram SUB", {"a", "b", "c"}},
      {"Function f", {"u"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    device_.Pages.clear();
    VarInfoModel m;
    Show(m, c.caption);
    m.Print();
    EXPECT_NE(Find("Units"), nullptr);
    EXPECT_EQ(Find("Comment"), nullptr);
    for (const std::string& name : c.names) EXPECT_NE(Row(name), nullptr);
    for (const RecordedText& t : device_.AllTexts())
      EXPECT_NE(t.FontNo, kPrintFontItalic) << t.Text;
    m.Close();
  }
}

TEST_F(VarInfoPrintTest, LongTableGoesOnOverFurtherPages) {
  constexpr int kRows = 200;
  std::string text;
  for (int i = 1; i <= kRows; ++i)
    text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  ASSERT_NO_FATAL_FAILURE(Compile(text));
  VarInfoModel m;
  m.Open({});
  m.Print();
  ASSERT_GE(device_.Pages.size(), 2u);
  int rows = 0;
  for (const RecordedPage& p : device_.Pages) {
    int file_lines = 0;
    for (const RecordedText& t : p.Texts) {
      file_lines += t.Text.starts_with("File:");
      EXPECT_LE(t.Y + kLine, 6600) << t.Text;
      if (t.Text.size() > 1 && t.Text[0] == 'v' && t.X == kMargin) ++rows;
    }
    EXPECT_EQ(file_lines, 1);  // every page has its header
  }
  EXPECT_EQ(rows, kRows);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

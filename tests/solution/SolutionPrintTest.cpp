// SolutionPrintTest.cpp - Solution tabs on the recording device: the
// headings of the Main and Key Variables tabs, what paper leaves out,
// colours only when printing in colour, a solution longer than a page, and
// the Print dialog's run over chosen tabs.
#include "solution/SolutionPrint.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "RecordingPrintFixture.h"
#include "app/CalculationCommands.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solution/SolutionWindow.h"

namespace kyv {
namespace KYV_TEST_UID {

// The page header takes lines 1 to 3; the layout's line 0 stands 10
// pixels down.
constexpr int kMargin = kRecordedMargin;
constexpr int kLine = kRecordedLine;
constexpr int kHeaderLines = 4;
constexpr int kTopMargin = 10;
constexpr int kScreenCharWidth = 7;

constexpr RGBColour kBlack{0, 0, 0};
constexpr RGBColour kBlue{0, 0, 255};

class SolutionPrintTest : public RecordingPrintTest {
 protected:
  void Solve(const std::string& text) {
    SetEquations(text);
    (void)RunSolveCommand(CalcWindowsRec{});
    ASSERT_FALSE(HasError(ErrorState())) << text;
  }
  // A solved document with a function and a key variable, its window's
  // tabs "Main", "f" and "Key Variables".
  void SolveWithTabs() {
    G().FormatInfo.ShowLocal = true;
    ASSERT_NO_FATAL_FAILURE(
        Solve("FUNCTION f(u)\n f = u*2\nEND\nx = f(2)\ny = 3\n"));
    G().CurrentBlock = G().MainBlock;
    VariableAt(*G().MainBlock, GetVarNo("x"))->KeyVarNo = 1;
    window_.Activate();
    std::vector<std::string> captions;
    for (const SolutionTab& t : window_.Tabs) captions.push_back(t.Caption);
    ASSERT_EQ(captions,
              (std::vector<std::string>{"Main", "f", "Key Variables"}));
  }
  // Prints `tabs` in a job of its own.
  void Print(const std::vector<int>& tabs) {
    ASSERT_TRUE(RunPrintJob("solution", 1, [&] {
      JobPagePainter painter;
      PrintSolutionTabs(window_, tabs, kScreenCharWidth, painter);
    }));
  }
  const RecordedText* Find(std::string_view start) const {
    for (const RecordedPage& p : device_.Pages)
      for (const RecordedText& t : p.Texts)
        if (t.Text.starts_with(start)) return &t;
    return nullptr;
  }

  SolutionWindowModel window_;
};

TEST_F(SolutionPrintTest, TabsPrintedInTurnThenThePreviousTabAgain) {
  ASSERT_NO_FATAL_FAILURE(SolveWithTabs());
  G().WarningList.assign(2, "w");
  window_.TabControlChange(1);
  window_.FuncParTabHndlList.clear();
  ASSERT_NO_FATAL_FAILURE(Print({0, 2}));
  const RecordedText* main = Find("SOLUTION");
  const RecordedText* key = Find("KEY VARIABLES");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(main->FontNo, kPrintFontBold);
  EXPECT_EQ(key->FontNo, kPrintFontBold);
  EXPECT_EQ(main->X, kMargin);
  EXPECT_EQ(main->Y, (kHeaderLines + 1) * kLine + kTopMargin);
  EXPECT_GT(key->Y, main->Y);
  EXPECT_EQ(Find("Calculation time"), nullptr);
  EXPECT_EQ(Find("2 warnings"), nullptr);
  EXPECT_EQ(window_.SelectedTab, 1);
  EXPECT_FALSE(window_.FuncParTabHndlList.empty());  // f's tab change ran
}

TEST_F(SolutionPrintTest, KeyVariablesHeadingMovesDownWithoutUnitChecks) {
  ASSERT_NO_FATAL_FAILURE(SolveWithTabs());
  struct Case {
    const char* name;
    bool auto_check_units;
    int lines;  // below the page header
  };
  const Case cases[] = {{"unit checks", true, 1}, {"no unit checks", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_.Pages.clear();
    G().FormatInfo.AutoCheckUnits = c.auto_check_units;
    ASSERT_NO_FATAL_FAILURE(Print({2}));
    const RecordedText* key = Find("KEY VARIABLES");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Y, (kHeaderLines + c.lines) * kLine + kTopMargin);
    EXPECT_EQ(Find("SOLUTION"), nullptr);
  }
}

TEST_F(SolutionPrintTest, ColoursOnlyWhenPrintingInColour) {
  ASSERT_NO_FATAL_FAILURE(Solve("x = 2\n"));
  struct Case {
    bool print_color;
    RGBColour settings;  // of the bold blue unit settings line
  };
  for (const Case& c : {Case{false, kBlack}, Case{true, kBlue}}) {
    SCOPED_TRACE(c.print_color);
    device_.Pages.clear();
    G().FormatInfo.PrintColor = c.print_color;
    ASSERT_NO_FATAL_FAILURE(Print({}));
    const RecordedText* settings = Find("Unit Settings: ");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Colour, c.settings);
    EXPECT_EQ(settings->FontNo, kPrintFontBold);
  }
}

// 300 variables on pages of 1500 pixels: every variable once, on a page
// that is headed by the job and holds it whole, also when superscripts
// make the layout's lines a third taller than the job's.
TEST_F(SolutionPrintTest, LongSolutionGoesOnAfterThePageBreak) {
  constexpr int kVars = 300;
  const std::regex name("v[0-9]+");
  for (const bool superscripts : {false, true}) {
    SCOPED_TRACE(superscripts ? "superscripts" : "plain names");
    ASSERT_NO_FATAL_FAILURE(Solve("x = 1\n"));
    G().CurrentBlock = G().MainBlock;
    for (int i = 1; i <= kVars; ++i) {
      AddVariable("v" + std::to_string(i) + (superscripts ? "|a" : ""));
      const std::int32_t n = G().MainBlock->NVars;
      VariableAt(*G().MainBlock, n)->Value = i;
      MarkVarInUse(n, {});
    }
    device_.Pages.clear();
    device_.PixelsHigh = 1500;
    ASSERT_NO_FATAL_FAILURE(Print({}));
    ASSERT_GE(device_.Pages.size(), 2u);
    const int line = superscripts ? (kLine - 2) * 4 / 3 : kLine;
    std::multiset<std::string> names;
    for (const RecordedPage& p : device_.Pages) {
      int headers = 0;
      int entries = 0;
      for (const RecordedText& t : p.Texts) {
        headers += t.Text.starts_with("File:");
        EXPECT_LE(t.Y + line, device_.PixelsHigh) << t.Text;
        if (!std::regex_match(t.Text, name)) continue;
        ++entries;
        names.insert(t.Text);
        EXPECT_GE(t.Y, kHeaderLines * kLine) << t.Text;
      }
      EXPECT_EQ(headers, 1);
      EXPECT_GT(entries, 0);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kVars));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(),
              static_cast<std::size_t>(kVars));
    EXPECT_EQ(PrintJob().LinesPerPage, 1500 / kLine);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

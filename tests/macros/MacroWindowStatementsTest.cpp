// MacroWindowStatementsTest.cpp - SHOW and HIDE as the plans a recording
// host receives, COPY and PASTE through the services' clipboard on the
// table models and the Equations text, NEWLOOKUP and CHECK; the lines the
// menus and windows record replay to the same effect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "MacroFixture.h"
#include "app/MainMenus.h"
#include "app/WindowsMenu.h"
#include "core/document/DocumentStatus.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/TableDataArea.h"
#include "core/model/WindowLinksArea.h"
#include "macros/MacroWindowStatements.h"
#include "platform/Services.h"
#include "solution/SolutionText.h"
#include "tables/TableClipboard.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

using Lines = std::vector<std::string>;
using Steps = std::vector<std::pair<int, int>>;  // slot, tab

// Describes the windows it was given and keeps the plans it is handed.
class WindowHost final : public MacroHost {
 public:
  WindowSlotsRec windows;
  std::vector<MacroWindowPlan> shown;
  std::vector<MacroWindowPlan> hidden;
  std::vector<bool> progress_at_solve;
  // Every statement sees the windows as the test set them, because plans are only stored and never
  // change this description.
  void DescribeWindows(WindowSlotsRec& w) override { w = windows; }
  void ShowWindows(const MacroWindowPlan& plan) override {
    shown.push_back(plan);
  }
  void HideWindows(const MacroWindowPlan& plan) override {
    hidden.push_back(plan);
  }
  void Solve() override {
    // Nothing is solved. The flag is noted at the moment of the call, which shows whether SHOW
    // PROGRESS was in force for that SOLVE.
    progress_at_solve.push_back(G().ShowProgressInMacro);
  }
};

// Turns a plan into plain pairs that can be compared with a list in a test case. Tabs count from
// 0, and -1 means that no particular tab is asked for.
Steps StepsOf(const ShowWindowPlan& plan) {
  Steps steps;
  for (const ShowWindowStep& s : plan.Steps) steps.emplace_back(s.Slot, s.Tab);
  return steps;
}

class MacroWindows : public MacroTest {
 protected:
  void PlayOk(const Lines& lines, MacroHost* host = nullptr) {
    const MacroOutcome out = Play(lines, host);
    ASSERT_EQ(out.error, 0) << out.error_text;
  }
  static std::string Clipboard() { return G().services->ClipboardText(); }
  static MultipleTableRec* Lookup() { return CurrentTableOfKind(kLookupKind); }
  // A Lookup table `name` of `rows` rows whose cell (r, c) holds 10 r + c.
  void MakeLookup(const std::string& name, int rows, int columns) {
    // The new table becomes the current one, and the loops below rely on that when they fill it
    // through Lookup().
    PlayOk({"NEWLOOKUP '" + name + "' ROWS=" + std::to_string(rows) +
            " COLS=" + std::to_string(columns)});
    for (int c = 1; c <= columns; ++c)
      for (int r = 1; r <= rows; ++r)
        Lookup()
            ->Links[static_cast<std::size_t>(c - 1)]
            ->Data[static_cast<std::size_t>(r - 1)] = 10 * r + c;
  }
  // Row and column count from 1 in the current Lookup table. Nothing is checked, so the table and
  // the cell must exist.
  static Real Cell(int r, int c) {
    return Lookup()
        ->Links[static_cast<std::size_t>(c - 1)]
        ->Data[static_cast<std::size_t>(r - 1)];
  }
};

TEST_F(MacroWindows, ShowDecidesWhichWindowAndTab) {
  WindowHost host;
  WindowSlotsRec& w = host.windows;
  // Solution, Residuals and the computational flow window are left out here, so the first cases
  // can show that they give no plan.
  w.Filled[kSlotEquations] = w.Filled[kSlotFormatted] = true;
  w.Filled[kSlotParametric] = w.Filled[kSlotLookup] = true;
  w.Filled[kSlotPlot] = w.Filled[kSlotDiagram] = w.Filled[kSlotArrays] = true;
  w.Filled[kSlotIntegral] = true;
  w.TabCaptions[kSlotParametric] = {"Table 1"};
  w.TabCaptions[kSlotLookup] = {"Lookup 1", "T", "Data"};
  w.TabCaptions[kSlotPlot] = {"Plot 1", "Plot 2"};
  // Two captions differ only in case, so 'Pump' has to give a step for tab 1 and one for tab 3.
  // The tab called MAIN is not picked by SHOW DIAGRAM MAIN, which gives -1 like SHOW DIAGRAM
  // alone.
  w.TabCaptions[kSlotDiagram] = {"", "Pump", "MAIN", "pump"};
  w.TabCaptions[kSlotSolution] = {"Main", "Key A", "Other", "KEY B"};
  struct Case {
    const char* statement;
    Steps steps;  // empty: no plan
    bool forget = false;
  };
  // Numbers in a statement count from 1, so PLOT 2 is tab 1. Where nothing matches, the windows
  // differ: PLOT 3 and PARAMETRIC 'Table 2' still show the window without a tab, but DIAGRAM Valve
  // gives no plan. The front window is forgotten just for the Parametric and Lookup windows.
  const Case cases[] = {
      // Without a calculation there is no Solution or Residuals window.
      {"SHOW SOLUTION", {}},
      {"SHOW RESIDUALS", {}},
      {"SHOW COMP", {}},
      {"SHOW PLOT 3", {{kSlotPlot, -1}}},
      {"SHOW PLOT 2", {{kSlotPlot, 1}}},
      {"SHOW PLOT 'Plot 2'", {{kSlotPlot, 1}}},
      {"SHOW PARAMETRIC 'Table 2'", {{kSlotParametric, -1}}, true},
      {"SHOW LOOKUP 'data'", {{kSlotLookup, 2}}, true},
      {"SHOW LOOKUP 2", {{kSlotLookup, 1}}, true},
      {"SHOW DIAGRAM MAIN", {{kSlotDiagram, -1}}},
      {"SHOW DIAGRAM", {{kSlotDiagram, -1}}},
      {"SHOW DIAGRAM 'Pump'", {{kSlotDiagram, 1}, {kSlotDiagram, 3}}},
      {"SHOW DIAGRAM Valve", {}},
      {"SHOW NOTHING", {}},
      // The lines the menus record.
      {"ShowWindow EquationWindow", {{kSlotEquations, -1}}},
      {"ShowWindow Formatted", {{kSlotFormatted, -1}}},
      {"ShowWindow Arrays", {{kSlotArrays, -1}}},
      {"ShowWindow IntegralTable", {{kSlotIntegral, -1}}},
      {"ShowWindow Parametric", {{kSlotParametric, -1}}, true},
      {"ShowWindow Parametric 'Table 1'", {{kSlotParametric, -1}}, true},
      {"ShowWindow LookupTable 'T'", {{kSlotLookup, 1}}, true},
      {"Show LookupTable 'T'", {{kSlotLookup, 1}}, true},
      {"ShowWindow Plot 2", {{kSlotPlot, 1}}},
      {"Show Plot", {{kSlotPlot, -1}}},
      {"ShowWindow Diagram 'Pump'", {{kSlotDiagram, 1}, {kSlotDiagram, 3}}},
      {"ShowWindow Diagram", {{kSlotDiagram, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // The host keeps adding plans, so the list is emptied before each statement to make the count
    // of one meaningful.
    host.shown.clear();
    PlayOk({c.statement}, &host);
    if (c.steps.empty()) {
      EXPECT_TRUE(host.shown.empty());
      continue;
    }
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(StepsOf(host.shown[0].Show), c.steps);
    EXPECT_EQ(host.shown[0].ForgetFrontWindow, c.forget);
  }
  // The menus' recorded forms are among the lines read.
  for (const std::string& line :
       {RecordShowFormatted(), RecordShowParametric("Table 1"),
        RecordShowLookup("T", false), RecordShowLookup("T", true),
        RecordShowPlot(2), RecordShowPlot(0), RecordShowDiagram("Pump"),
        RecordShowDiagram("")}) {
    SCOPED_TRACE(line);
    host.shown.clear();
    PlayOk({line}, &host);
    EXPECT_EQ(host.shown.size(), 1u);
  }

  // Once there are results: the last Solution tab that begins with KEY.
  G().ResidualsCurrent = true;
  // The slots set at the top are unchanged; the current residuals are what now lets these windows
  // be shown. KEY fits the captions Key A and KEY B, and the later one, tab 3, is taken.
  host.shown.clear();
  PlayOk({"SHOW SOLUTION KEY", "SHOW COMP", "SHOW RESID", "SHOW KYV"}, &host);
  ASSERT_EQ(host.shown.size(), 4u);
  EXPECT_EQ(StepsOf(host.shown[0].Show), (Steps{{kSlotSolution, 3}}));
  EXPECT_EQ(StepsOf(host.shown[1].Show), (Steps{{kSlotComputationalFlow, -1}}));
  EXPECT_EQ(StepsOf(host.shown[2].Show), (Steps{{kSlotResiduals, -1}}));
  EXPECT_TRUE(host.shown[3].MainWindow);

  // A tab name with odd quotes is the statement's error.
  EXPECT_EQ(Play({"SHOW LOOKUP 'T"}, &host).error, kErrUnmatchedQuotes);

  // SHOW PROGRESS holds for the rest of the run only.
  PlayOk({"SOLVE", "SHOW PROGRESS", "SOLVE"}, &host);
  PlayOk({"SOLVE"}, &host);
  // The first run gives false and then true around SHOW PROGRESS, and the second run starts with
  // false again.
  EXPECT_EQ(host.progress_at_solve, (std::vector<bool>{false, true, false}));
}

TEST_F(MacroWindows, HideClosesWhatThereIs) {
  WindowHost host;
  // Every slot is filled so that a HIDE has something to close, and the integral window is then
  // taken out to show that hiding an absent window gives no plan.
  for (int slot = 1; slot <= kSlotComputationalFlow; ++slot)
    host.windows.Filled[static_cast<std::size_t>(slot)] = true;
  host.windows.Filled[kSlotIntegral] = false;
  // The plan lists slots without tabs, so HIDE PLOT 2 closes the whole plot window. HIDE KYV
  // closes no slot and sets the main window flag instead, which is why both are tested before a
  // case counts as having no plan.
  struct Case {
    const char* statement;
    std::vector<int> closed;
    bool main = false;
  };
  const Case cases[] = {
      {"HIDE EQUATIONS", {kSlotEquations}},
      {"HIDE FORMATTED", {kSlotFormatted}},
      {"HIDEWINDOW SOLUTION", {kSlotSolution}},
      {"HIDE RESIDUALS", {kSlotResiduals}},
      {"HIDE COMP", {kSlotComputationalFlow}},
      {"HIDE PARAMETRIC", {kSlotParametric}},
      {"HIDE LOOKUP", {kSlotLookup}},
      {"HIDE ARRAYS", {kSlotArrays}},
      {"HIDE INTEGRAL", {}},
      {"HIDE DIAGRAM", {kSlotDiagram}},
      {"HIDE PLOT 2", {kSlotPlot}},
      {"HIDE KYV", {}, true},
      {"HIDE PROGRESS", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    host.hidden.clear();
    PlayOk({c.statement}, &host);
    if (c.closed.empty() && !c.main) {
      EXPECT_TRUE(host.hidden.empty());
      continue;
    }
    ASSERT_EQ(host.hidden.size(), 1u);
    EXPECT_EQ(host.hidden[0].Hide.Close, c.closed);
    EXPECT_EQ(host.hidden[0].MainWindow, c.main);
  }
}

// The numbers of the clipboard's lines, after `skip` header lines.
std::vector<std::vector<double>> NumbersOf(const std::string& text,
                                           std::size_t skip) {
  std::vector<std::vector<double>> rows;
  std::size_t from = 0;
  // Text that ends in a line break, or an empty text, gives a last row with a single 0, because
  // from may equal the size. The callers' expected rows therefore also check that no line break
  // trails.
  for (std::size_t line = 0; from <= text.size(); ++line) {
    std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) end = text.size();
    if (line >= skip) {
      std::vector<double>& row = rows.emplace_back();
      std::size_t f = from;
      while (f <= end) {
        std::size_t tab = text.find('\t', f);
        // A tab found beyond this line belongs to a later one, so the field is cut at the line's
        // end. Setting f past end then stops the inner loop.
        if (tab == std::string::npos || tab > end) tab = end;
        // Text that is no number, an empty field included, counts as 0, so header lines have to be
        // skipped by the caller.
        row.push_back(std::strtod(text.substr(f, tab - f).c_str(), nullptr));
        f = tab + 1;
      }
    }
    from = end + 2;
  }
  return rows;
}

TEST_F(MacroWindows, CopyTableRanges) {
  MakeLookup("Data", 12, 4);
  // This second table is in front while most cases copy from 'Data', so the copy must go by the
  // name in the statement.
  MakeLookup("Other", 2, 2);
  struct Case {
    const char* statement;
    int r1, c1, r2, c2;  // the cells copied, each holding 10 r + c
    bool headers;
  };
  // A range is cut to the table: R0 C2 R99 C9 of 12 rows by 4 columns becomes R1 C2 to R12 C4.
  // With one corner alone the range runs to the last cell, so R11 gives rows 11 and 12 in full.
  const Case cases[] = {
      {"COPY /H LOOKUPTABLE 'Data' R2 C1 R10 C3", 2, 1, 10, 3, true},
      {"COPY /H LOOKUPTABLE 'Data' R2 C1:R10 C3", 2, 1, 10, 3, true},
      {"Copy LookupTable 'Data' R2 C1 R10 C3", 2, 1, 10, 3, false},
      // Cut to the table.
      {"COPY LOOKUPTABLE 'Data' R0 C2 R99 C9", 1, 2, 12, 4, false},
      {"COPY LOOKUPTABLE 'Data'", 1, 1, 12, 4, false},
      {"COPY LOOKUPTABLE 'Data' R11", 11, 1, 12, 4, false},
      {"COPY LOOKUPTABLE 'Other' R2 C2", 2, 2, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    G().services->SetClipboardText("");
    PlayOk({c.statement});
    std::vector<std::vector<double>> want;
    for (int r = c.r1; r <= c.r2; ++r) {
      std::vector<double>& row = want.emplace_back();
      for (int col = c.c1; col <= c.c2; ++col) row.push_back(10 * r + col);
    }
    // With /H two lines stand before the numbers, and the first of them holds the column names
    // checked below.
    EXPECT_EQ(NumbersOf(Clipboard(), c.headers ? 2 : 0), want) << Clipboard();
    if (c.headers) {
      EXPECT_TRUE(Clipboard().starts_with("Column1\tColumn2\tColumn3\r\n"));
    }
  }
  // A bad column number is an error of the statement, unlike a corner outside the table, which is
  // cut.
  EXPECT_EQ(Play({"COPY LOOKUPTABLE 'Data' R2 CX"}).error_text,
            "CX is not a valid whole number.");
  // No Parametric window: nothing, no error.
  G().services->SetClipboardText("kept");
  PlayOk({"COPY PARAMETRICTABLE 'Table 1' R1 C1 R2 C2"});
  EXPECT_EQ(Clipboard(), "kept");
}

// What the table window records for a copy (in exponent form, as its
// Copy Values makes it) and for a paste replays to the same clipboard text
// and the same cells.
TEST_F(MacroWindows, RecordedCopyAndPasteLinesReplay) {
  MakeLookup("Data", 6, 3);
  MakeLookup("Other", 2, 2);
  TableFormRec& form = *TableForms()[kLookupKind];
  Lines recorded;
  const auto record = [&recorded](const std::string& line) {
    recorded.push_back(line);
  };
  SwitchTableTab(form, 0);
  // The rectangle is left, top, right, bottom, so this is columns 1 to 3 and rows 2 to 5, recorded
  // as R2 C1 R5 C3.
  form.Selection = TRect{1, 2, 3, 5};
  G().MacroMemoAdd = record;
  CopyTtoClip(form, /*with_headers=*/false, /*eformat=*/true);
  G().MacroMemoAdd = nullptr;
  ASSERT_EQ(recorded, (Lines{"Copy LookupTable 'DATA' R2 C1 R5 C3"}));
  const std::string copied = Clipboard();
  // The other tab is put in front and the clipboard emptied, so the replayed line has to find its
  // table by name and fill the clipboard itself.
  SwitchTableTab(form, 1);
  G().services->SetClipboardText("");
  PlayOk({recorded[0]});
  EXPECT_EQ(Clipboard(), copied);

  SwitchTableTab(form, 1);
  G().services->SetClipboardText("5");
  form.Selection = TRect{2, 1, 2, 1};
  recorded.clear();
  G().MacroMemoAdd = record;
  Paste(form, PasteOptions{});
  G().MacroMemoAdd = nullptr;
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0], "Paste Lookup 'OTHER' R1 C2");
  // Row 1, column 2 gets back the 12 that MakeLookup gave it. The 5 found at the end must then
  // come from the replayed paste, which also has to bring the table to the front again.
  Lookup()->Links[1]->Data[0] = 12;
  SwitchTableTab(form, 0);
  PlayOk({recorded[0]});
  EXPECT_EQ(Lookup()->Name, "OTHER");
  EXPECT_EQ(Cell(1, 2), 5);
}

TEST_F(MacroWindows, CopyArraysTakesTheFirstTabForARangeWord) {
  G().FormatInfo.UseArrayWindow = true;  // the main program's arrays too
  SetEquations(
      "$ARRAYS ON\nX[1] = 1\nX[2] = 2\nX[3] = 3\nY[1] = 2\nY[2] = 4\nY[3] = "
      "6\n");
  PlayOk({"SOLVE"});
  ASSERT_NE(TableForms()[kArraysKind], nullptr);
  // Each array is a column and each index a row: X holds 1, 2, 3 and Y holds 2, 4, 6.
  const std::vector<std::vector<double>> want = {{1, 2}, {2, 4}, {3, 6}};
  // In the first line R1 stands where a tab name could, and it must be read as the start of the
  // range. The second names the tab, and both have to copy the same cells.
  for (const char* statement :
       {"COPY ARRAYSTABLE R1 C1 R3 C2", "Copy ArrayTable 'Main' R1 C1 R3 C2"}) {
    SCOPED_TRACE(statement);
    G().services->SetClipboardText("");
    PlayOk({statement});
    EXPECT_EQ(NumbersOf(Clipboard(), 0), want) << Clipboard();
  }
}

TEST_F(MacroWindows, CopyEquationsAndSolution) {
  SetEquations("a=1\nb=2\nc=3\nd=4\ne=5\nf=6\ng=7\nh=8\ni=9\nj=10\n");
  struct Case {
    const char* statement;
    const char* clipboard;
  };
  // Columns count from 1 and both ends are included, so L2 C2 L2 C3 of "b=2" gives "=2". C20 stops
  // at the end of its line, without the line break. A plain number is a position in the text:
  // "a=1" and its line break take 4 characters, so 5 starts at b.
  const Case cases[] = {
      {"COPY EQUATIONS", "a=1\nb=2\nc=3\nd=4\ne=5\nf=6\ng=7\nh=8\ni=9\nj=10\n"},
      {"COPY EQUATIONS L9", "i=9\nj=10\n"},
      {"COPY EQUATIONS L3 C1:L7 C20", "c=3\nd=4\ne=5\nf=6\ng=7"},
      {"COPY EQUATIONS L2 C2 L2 C3", "=2"},
      {"COPY Equations L1 C2:L2 C3", "=1\nb=2"},  // as the editor records
      {"COPY EQUATIONS 5", "b=2\nc=3\nd=4\ne=5\nf=6\ng=7\nh=8\ni=9\nj=10\n"},
      // Past the text: its end, never outside it.
      {"COPY EQUATIONS L99", ""},
      {"COPY EQUATIONS L2 C1:L99 C1",
       "b=2\nc=3\nd=4\ne=5\nf=6\ng=7\nh=8\ni=9\nj=10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // The clipboard starts with a mark, so the empty result for L99 shows that the statement wrote
    // to it and did not just leave it alone.
    G().services->SetClipboardText("x");
    PlayOk({c.statement});
    EXPECT_EQ(Clipboard(), c.clipboard);
  }

  // No results yet: nothing; then the Main tab's copy text.
  G().services->SetClipboardText("kept");
  PlayOk({"COPY SOLUTIONWINDOW"});
  EXPECT_EQ(Clipboard(), "kept");
  SetEquations("x = 2\ny = x^2\n");
  PlayOk({"SOLVE", "COPY SolutionWindow"});
  EXPECT_EQ(Clipboard(), SolutionCopyText());
  // y is 2 squared, so a 4 must appear. Without this check two empty texts would pass the
  // comparison above.
  EXPECT_NE(Clipboard().find('4'), std::string::npos) << Clipboard();

  // Pictures need the desktop.
  EXPECT_EQ(Play({"COPY PLOT 1"}).error, kErrNeedsDesktop);
  EXPECT_EQ(Play({"Copy PlotWindow 1"}).error, kErrNeedsDesktop);
  EXPECT_EQ(Play({"COPY DIAGRAM"}).error, kErrNeedsDesktop);
}

TEST_F(MacroWindows, PasteIntoALookupTable) {
  MakeLookup("Lookup 1", 2, 2);
  MakeLookup("T", 4, 3);
  G().services->SetClipboardText("7\t8\r\n9\t10");
  // No table is named, so the paste goes to T, the one made last. The 2 by 2 block starts at row
  // 3, column 2, and the 31 to its left has to stay.
  PlayOk({"PASTE LOOKUP R3 C2"});
  EXPECT_EQ(Cell(3, 2), 7);
  EXPECT_EQ(Cell(3, 3), 8);
  EXPECT_EQ(Cell(4, 2), 9);
  EXPECT_EQ(Cell(4, 3), 10);
  EXPECT_EQ(Cell(3, 1), 31);
  EXPECT_TRUE(Logged("PASTE LOOKUP R3 C2"));

  // Beyond the last row: left out, or added with /A.
  G().services->SetClipboardText("1\r\n2\r\n3");
  PlayOk({"PASTE LOOKUP 'T' R3 C1"});
  // Three values from row 3 on fill rows 3 and 4, and the third is dropped. With /A from row 4
  // they need rows 4 to 6, so the table grows to 6.
  EXPECT_EQ(Lookup()->NR, 4);
  EXPECT_EQ(Cell(4, 1), 2);
  PlayOk({"PASTE /A LOOKUP 'T' R4 C1"});
  EXPECT_EQ(Lookup()->NR, 6);
  EXPECT_EQ(Cell(6, 1), 3);

  // The table window's recorded line selects its tab.
  G().services->SetClipboardText("5");
  PlayOk({"Paste Lookup 'Lookup 1' R2 C2"});
  EXPECT_EQ(Lookup()->Name, "LOOKUP 1");
  EXPECT_EQ(Cell(2, 2), 5);

  // No Parametric table exists in this test: the statement ends without an error, and the missing
  // log line shows that it did nothing.
  PlayOk({"PASTE PARAMETRIC R1 C1"});
  EXPECT_FALSE(Logged("PASTE PARAMETRIC R1 C1"));
  EXPECT_EQ(Play({"PASTE LOOKUP R2x"}).error, kErrFreeText);
}

TEST_F(MacroWindows, NewLookupMakesANamedTable) {
  PlayOk({"NEWLOOKUP 'Data' ROWS=10"});
  ASSERT_NE(Lookup(), nullptr);
  EXPECT_EQ(Lookup()->Name, "DATA");
  EXPECT_EQ(Lookup()->NR, 10);
  // Without COLS the table has its rows but no columns.
  EXPECT_TRUE(Lookup()->Links.empty());
  EXPECT_TRUE(Logged("New Lookup Table 'DATA' with 10 rows and 0 columns."));
  const std::size_t tables = TableData().TableLists[kLookupKind].size();
  // Names are compared without regard to case, so this finds DATA. The statement is skipped with a
  // note in the log and the macro goes on.
  PlayOk({"NEWLOOKUP 'data' ROWS=3"});
  EXPECT_TRUE(
      Logged("A Lookup table with name DATA already exists.  This "
             "macro command was skipped."));
  EXPECT_EQ(TableData().TableLists[kLookupKind].size(), tables);

  // A count that is neither a number nor a variable with a value: 321,
  // and the table is made.
  const MacroOutcome out = Play({"NEWLOOKUP 'Q' ROWS=Q COLS=2"});
  EXPECT_EQ(out.error, kErrNotDefinedYet);
  EXPECT_EQ(Lookup()->Name, "Q");
  EXPECT_EQ(Lookup()->Links.size(), 2u);

  // The name comes from a string variable and keeps its case, where a quoted name is turned to
  // capitals. COLS is read without an equals sign too.
  PlayOk({"N = 4", "T$ = 'Named'", "NEWLOOKUP T$ ROWS=N COLS N"});
  EXPECT_EQ(Lookup()->Name, "Named");
  EXPECT_EQ(Lookup()->NR, 4);
  EXPECT_EQ(Lookup()->Links.size(), 4u);

  PlayOk({NewLookupMacroLine("Menu", 5, 3)});
  EXPECT_EQ(Lookup()->Name, "MENU");
  EXPECT_EQ(Lookup()->NR, 5);
  EXPECT_EQ(Lookup()->Links.size(), 3u);
}

TEST_F(MacroWindows, CheckCompilesOnlyAfterAnEdit) {
  int compiles = 0;
  // The compile calls this hook, so counting its calls counts the compiles. The counter is a local
  // held by reference, and the old hook must be put back before the test ends.
  auto& hook = G().CompileHooks.GatherDiagramInputs;
  const auto kept = hook;
  hook = [&compiles] {
    ++compiles;
    return std::vector<DiagramStatementRec>{};
  };
  SetEquations("x = 3\n");
  PlayOk({"CHECK"});
  EXPECT_EQ(compiles, 1);
  EXPECT_NE(Var("X"), nullptr);
  // The equations have not changed since the first CHECK, so neither line compiles again and the
  // count stays at 1.
  PlayOk({"CHECK", "check"});
  EXPECT_EQ(compiles, 1);
  SetEquations("x = 3\ny = \n");
  // Setting the new text is followed by the notice that an edit gives, which marks the last
  // compile as out of date, so the next CHECK has to do the work.
  InvalidateCompile(StatusReason::EquationsEdited);
  const MacroOutcome out = Play({"CHECK"});
  EXPECT_EQ(compiles, 2);
  EXPECT_GT(out.error, 0);  // the compile's error ends the run
  hook = kept;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

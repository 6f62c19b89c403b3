// EquationCommandsTest.cpp - the Equations window's commands without the
// window: find and replace, comments, tab stops, the Copy macro line,
// Variable Info, Units List, links, the status-bar switches and protection.
#include "editor/EquationCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/dialogs/ReplaceModel.h"
#include "core/document/VariableTable.h"
#include "core/model/DocumentHooks.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "editor/EquationEditor.h"
#include "editor/EquationLinks.h"
#include "editor/EquationSearch.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs the editor's commands on a text model and checks the text, ranges and outcomes they leave.
// Replacing and commenting change the model directly, from a selection given as a start and a
// length counted from 0. Variable lookup, the status bar and file links also depend on global
// state, so their tests first set up blocks, flags or a working folder. Helpers that need neither
// are called with plain values.
class EquationCommandsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInFormatInfo(G().FormatInfo);
    model_.emplace(WindowLinks().EquationsText);
  }
  void Load(const std::string& text) { model_->SetText(text); }

  std::optional<EquationEditorModel> model_;
};

TEST(EquationSearch, FindsFromTheStartWithWholeWordAndMatchCase) {
  // "\xC9" is E acute, "\xE9" e acute.
  const std::string text = "Tx = tx + x2 + x\n\xC9t = t*\xE9T";
  struct Case {
    const char* name;
    const char* find;
    std::int32_t from;
    std::uint32_t options;
    std::int32_t expected;
  };
  // The text in places: Tx at 0, tx at 5, x2 at 10, a lone x at 15, the line end at 16, E acute at
  // 17 and e acute at 24. Part of a word finds the x of tx at 6; whole word passes x2 and stops at
  // 15.
  const Case cases[] = {
      {"case blind from 0", "tx", 0, 0, 0},
      {"match case", "tx", 0, stMatchCase, 5},
      {"from the caret", "tx", 1, 0, 5},
      {"whole word skips tx and x2", "x", 2, stWholeWord, 15},
      {"part of a word", "x", 2, 0, 6},
      {"whole word at the text's end", "\xE9t", 18, stWholeWord, 24},
      {"1252 accents fold", "\xE9T", 0, 0, 17},
      {"1252 accents in case", "\xE9T", 0, stMatchCase, 24},
      {"none", "y", 0, 0, -1},
      {"empty text to find", "", 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindInText(text, c.find, c.from, c.options), c.expected);
  }
}

TEST_F(EquationCommandsTest, ReplaceAllTakesTheSelectionAndEveryLaterOne) {
  struct Case {
    const char* name;
    const char* text;
    std::int32_t sel_start, sel_length;
    const char* find;
    const char* with;
    std::uint32_t options;
    const char* expected;
    std::int32_t replaced;
  };
  // Replacing starts at the selection: with the x at 4 selected, the one at 0 stays and those at 4
  // and 8 go. The search goes on behind the inserted text; if it took in the new text, x to xx
  // would never end. A selection that does not match is passed over.
  const Case cases[] = {
      {"selected and later ones, not earlier", "x y x y X", 4, 1, "X", "z", 0,
       "x y z y z", 2},
      {"x to xx ends", "x+x\nx", 0, 0, "x", "xx", 0, "xx+xx\nxx", 3},
      {"whole words only", "a ab a", 0, 0, "a", "b", stWholeWord, "b ab b",
       2},
      {"match case leaves a selection of the other case", "X x", 0, 1, "x",
       "y", stMatchCase, "X y", 1},
      {"shorter text", "abcabc", 0, 0, "abc", "", 0, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text);
    const ReplaceOutcome r =
        ReplaceInEditor(*model_, c.sel_start, c.sel_length, c.find, c.with,
                        c.options, /*do_all=*/true);
    EXPECT_EQ(model_->Text(), c.expected);
    EXPECT_EQ(r.Replaced, c.replaced);
    // Replacing all goes on until a search fails, so the last search has found nothing even when
    // replacements were made.
    EXPECT_FALSE(r.LastSearchFound);
    EXPECT_EQ(model_->LineCount(), 1 + std::count(model_->Text().begin(),
                                                  model_->Text().end(), '\n'));
  }
}

TEST_F(EquationCommandsTest, ReplaceTakesOnlyAMatchingSelection) {
  Load("ab AB ab");
  ReplaceOutcome r = ReplaceInEditor(*model_, 3, 2, "ab", "c", 0, false);
  EXPECT_EQ(model_->Text(), "ab c ab");
  EXPECT_EQ(r.SelStart, 4);  // behind the inserted text
  EXPECT_TRUE(r.LastSearchFound);
  r = ReplaceInEditor(*model_, 0, 1, "ab", "c", 0, false);
  EXPECT_EQ(model_->Text(), "ab c ab");
  EXPECT_EQ(r.Replaced, 0);
}

TEST_F(EquationCommandsTest, ReplaceKeepsHighlightsOutsideTheMatches) {
  Load("x = 1\ny = x\n");
  // The y is at 6 and Stop is one past it. Turning the x before it into abc adds 2 characters, so
  // the range becomes 8 to 9; the replacement after it does not move it.
  model_->Record().Highlights = {{6, 7, 0x00FFFF}};  // the y
  (void)ReplaceInEditor(*model_, 0, 0, "x", "abc", 0, true);
  EXPECT_EQ(model_->Text(), "abc = 1\ny = abc\n");
  ASSERT_EQ(model_->Highlights().size(), 1u);
  EXPECT_EQ(model_->Highlights()[0].Start, 8);
  EXPECT_EQ(model_->Highlights()[0].Stop, 9);
}

TEST_F(EquationCommandsTest, CommentsAddAndRemoveTheirMarks) {
  struct Case {
    const char* name;
    const char* text;
    std::int32_t start, length;
    char open, close;
    const char* expected;
  };
  // A single quote mark is both the first and the last character of its selection, so a comment
  // needs at least two characters to count as one; the lone mark gets quotes around it instead. In
  // the first row the selection ends in a line feed, and the closing brace goes before it to stay
  // on the line it closes.
  const Case cases[] = {
      {"closing brace before the line end", "a\nb", 0, 2, '{', '}',
       "{a}\nb"},
      {"braces removed", "{a}\nb", 0, 3, '{', '}', "a\nb"},
      {"quotes", "x = 1", 4, 1, '"', '"', "x = \"1\""},
      {"quotes removed", "\"q\"", 0, 3, '"', '"', "q"},
      {"one quote is no comment", "\"ab", 0, 1, '"', '"', "\"\"\"ab"},
      {"empty selection", "abc", 1, 0, '{', '}', "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text);
    std::int32_t start = c.start, length = c.length;
    ToggleComment(*model_, start, length, c.open, c.close);
    EXPECT_EQ(model_->Text(), c.expected);
  }
}

TEST_F(EquationCommandsTest, CommentColoursItsRangeAndUndoMakesItPlain) {
  Load("a\nb");
  std::int32_t start = 0, length = 2;
  ToggleComment(*model_, start, length, '{', '}');
  // Comment colour of the built-in preferences: blue.
  for (std::int32_t p : {0, 1, 2}) EXPECT_NE(model_->FormatAt(p).Colour, 0);
  EXPECT_EQ(model_->FormatAt(3).Colour, 0);  // the line end
  EXPECT_EQ(length, 3);
  // The first call grew the length from 2 to 3 to cover {a} without the line end, so the same
  // variables now select a whole comment and the call takes the marks away again.
  ToggleComment(*model_, start, length, '{', '}');
  EXPECT_EQ(model_->Text(), "a\nb");
  EXPECT_TRUE(model_->Runs().empty());
}

TEST(EquationTabStops, FollowThePreference) {
  struct Case {
    const char* name;
    std::array<std::int32_t, 5> pref;
    TabStopsChange change;
    std::array<std::int32_t, 15> tabs;
  };
  // Preferences are divided by 100: 2000 gives a stop at 20. A lone first stop repeats its own
  // distance, 20, 40, 60; with 2000 and 3000 the last distance, 30 - 20 = 10, repeats, giving 40,
  // 50 and so on for 15 stops.
  const Case cases[] = {
      {"no first stop",
       {0, 0, 0, 0, 0},
       TabStopsChange::KeepEditor,
       {20, 40, 60, 80, 100}},
      {"first stop repeats",
       {2000, 0, 0, 0, 0},
       TabStopsChange::Apply,
       {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280,
        300}},
      {"last spacing repeats",
       {2000, 3000, 0, 0, 0},
       TabStopsChange::Apply,
       {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TabStopsRec t;
    // Makes the held value differ from the preference, so the first call reports Apply; the second
    // then finds the same values held and reports Unchanged.
    t.HoldTabWidth[1] = -1;
    EXPECT_EQ(ApplyTabStops(c.pref, t), c.change);
    for (std::size_t k = 1; k <= 15; ++k) {
      // A 0 ends the expected row: where the editor keeps its own stops, only the first five
      // entries are compared.
      if (c.tabs[k - 1] == 0) break;
      EXPECT_EQ(t.TabWidthA[k], c.tabs[k - 1]) << "entry " << k;
    }
    const bool applied = c.change == TabStopsChange::Apply;
    EXPECT_EQ(ApplyTabStops(c.pref, t), applied ? TabStopsChange::Unchanged
                                                : TabStopsChange::KeepEditor);
  }
  EXPECT_EQ(TabStopPoints(20), 17);  // (20 * 7) div 8
}

TEST_F(EquationCommandsTest, CopyRecordsLinesAndColumnsOfTheCurrentText) {
  Load("ab\ncdef");
  EXPECT_EQ(CopyMacroLine(*model_, 1, 6), "COPY Equations L1 C2:L2 C3");
  // A stale line table of the last compile plays no part.
  model_->Record().LineStarts = {0, 9, 9};
  Load("ab\ncdef");
  EXPECT_EQ(CopyMacroLine(*model_, 1, 6), "COPY Equations L1 C2:L2 C3");
  EXPECT_EQ(CopyLength("a\nb", 0, 2), 1);
  EXPECT_EQ(CopyLength("a\nb", 1, 1), 1);  // a line end alone stays
  EXPECT_EQ(CopyLength("a\nb", 0, 3), 3);
}

TEST_F(EquationCommandsTest, VariableInfoLooksUpTheNameWhereTheSelectionIs) {
  EXPECT_EQ(VariableInfoName("(x)"), "x");
  EXPECT_EQ(VariableInfoName("= y^"), "y");
  EXPECT_EQ(VariableInfoName("(("), "(");
  Globals& g = G();
  // The main block covers 0 to 10 and the subprogram 20 to 40, with a gap between them, so the
  // lookups at 5, 25 and 15 fall in the first, in the second and in neither.
  g.MainBlock->StartPos = 0;
  g.MainBlock->EndPos = 10;
  g.CurrentBlock = g.MainBlock;
  AddVariable("x");
  auto sub = std::make_unique<BlockRec>();
  InitBlockRec(*sub, /*is_main=*/false, g.UnitInfo);
  sub->Name = "Blk";
  sub->UCName = "BLK";
  sub->Tag = 1;
  sub->inUse = true;
  sub->isSubProgram = true;
  sub->StartPos = 20;
  sub->EndPos = 40;
  BlockRec* blk = sub.get();
  g.BlockList.push_back(std::move(sub));
  // AddVariable adds to the current block, so the block has to be switched for the second x and
  // switched back after it. The lookup at 25 then has to find its block without leaving
  // CurrentBlock changed.
  g.CurrentBlock = blk;
  AddVariable("x");
  g.CurrentBlock = g.MainBlock;

  VariableInfoHit hit = LookUpVariableInfo(VariableInfoName("(x)"), 5);
  EXPECT_EQ(hit.What, VariableInfoHit::Kind::Variable);
  EXPECT_EQ(hit.BlockIndex, 0);
  EXPECT_EQ(hit.Caption, "x");
  hit = LookUpVariableInfo("x", 25);
  EXPECT_EQ(hit.BlockIndex, 1);
  EXPECT_EQ(hit.Caption, "Blk: x");
  EXPECT_EQ(g.CurrentBlock, g.MainBlock);
  EXPECT_EQ(LookUpVariableInfo("x", 15).What, VariableInfoHit::Kind::None);
  // A position in an unused block finds nothing; the x of the main block is not taken in its
  // place.
  blk->inUse = false;
  EXPECT_EQ(LookUpVariableInfo("x", 25).What, VariableInfoHit::Kind::None);
}

TEST(EquationUnitsList, BracketsUnlessAnArgumentIsStarted) {
  struct Case {
    const char* name;
    const char* text;
    std::int32_t caret;
    const char* expected;
  };
  // Looking back from the caret, blanks are skipped; an opening bracket or the separator means an
  // argument is begun and the unit goes in bare. The look back covers six characters, so with six
  // blanks in between the bracket at 0 is one too far.
  const Case cases[] = {
      {"after (", "p=convert(", 10, "kPa"},
      {"after ( and blanks", "p=convert(  ", 12, "kPa"},
      {"after the separator", "convert(Pa, ", 12, "kPa"},
      {"after a number", "p=100 ", 6, "[kPa]"},
      {"( beyond six characters", "(      ", 7, "[kPa]"},
      {"start of the text", "", 0, "[kPa]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnitsInsertion(c.text, c.caret, "kPa", ','), c.expected);
  }
}

TEST(EquationStatusBar, PanelsByPosition) {
  // Panel 0 covers 1 < x < 17, panel 1 18 < x < 143.
  struct Case {
    int x, panel;
  };
  const Case cases[] = {{1, -1}, {2, 0}, {16, 0}, {17, -1}, {18, -1},
                        {19, 1}, {142, 1}, {143, -1}, {146, 2}, {2000, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(StatusPanelAt(c.x, kStatusPanelWidths), c.panel) << c.x;
}

TEST_F(EquationCommandsTest, ComplexPanelCyclesAndDiscardsTheCompile) {
  Globals& g = G();
  int hides = 0;
  RegisterDocumentHook(DocumentHook::HideSolution, [&hides] { ++hides; });
  const std::string texts[] = {"Complex: On (i)", "Complex: On (j)",
                               "Complex: Off"};
  for (int click = 0; click < 3; ++click) {
    SCOPED_TRACE(click);
    // Set again before each click, so that the check below shows this very click discarding the
    // compile.
    g.CompiledOK = true;
    EXPECT_EQ(StatusBarClick(8), StatusClick::Refresh);
    EXPECT_EQ(ComplexPanelText(), texts[click]);
    EXPECT_EQ(g.MainBlock->doComplex, click < 2);
    EXPECT_FALSE(g.CompiledOK);
    EXPECT_EQ(hides, click + 1);
  }
  EXPECT_FALSE(g.FormatInfo.doComplex);
  const bool warnings = g.WarningsEnabled;
  EXPECT_EQ(StatusBarClick(6), StatusClick::Refresh);
  EXPECT_NE(g.WarningsEnabled, warnings);
  EXPECT_EQ(StatusBarClick(4), StatusClick::Nothing);
}

TEST(EquationProtection, PasswordDecides) {
  // Without protection the typed text need not match and the answer is to protect; under
  // protection it has to match in letter case too.
  EXPECT_EQ(CheckPassword(false, "", "any"), PasswordOutcome::Protect);
  EXPECT_EQ(CheckPassword(true, "Secret", "Secret"),
            PasswordOutcome::Unprotect);
  EXPECT_EQ(CheckPassword(true, "Secret", "secret"), PasswordOutcome::Wrong);
  EXPECT_EQ(NewPassword(std::string(40, 'p')).size(), 30u);
}

TEST_F(EquationCommandsTest, CommandLinksShowWindowsAndRunCommands) {
  LinkWindowsRec none;
  LinkWindowsRec tables;
  tables.SlotExists[kSlotParametric] = true;
  LinkWindowsRec plots;
  plots.SlotExists[kSlotPlot] = true;
  plots.PlotTabs = 2;
  struct Case {
    const char* name;
    const char* link;
    const LinkWindowsRec* windows;
    int slot;
    int tab;
    LinkCommand command;
    bool calculator;
  };
  // A table command falls back to its plain form when no table window exists: Solve Table becomes
  // Solve. Plot tab 3 of 2 still shows the plot window but picks no tab, 0. A plot link without a
  // window stays a command but shows and runs nothing.
  const Case cases[] = {
      {"Solve Table without a table solves", "\\\\KYV_SOLVETABLE", &none, 0, 0,
       LinkCommand::Solve, false},
      {"Solve Table with a table", "\\\\kyv_SolveTable", &tables, 0, 0,
       LinkCommand::SolveTable, false},
      {"table window", "\\\\KYV_PARAMETRIC", &tables, kSlotParametric, 0,
       LinkCommand::None, false},
      {"Min/Max Table without a table", "\\\\KYV_MINMAXTABLE", &none, 0, 0,
       LinkCommand::MinMax, false},
      {"Min/Max Table", "\\\\KYV_MINMAXTABLE", &tables, 0, 0,
       LinkCommand::MinMaxTable, false},
      {"plot tab beyond the tabs", "\\\\KYV_PLOT3", &plots, kSlotPlot, 0,
       LinkCommand::None, false},
      {"plot tab 2", "\\\\KYV_PLOT2", &plots, kSlotPlot, 2, LinkCommand::None,
       false},
      {"plot without a window", "\\\\KYV_PLOT2", &none, 0, 0,
       LinkCommand::None, false},
      {"calculator", "\\\\KYV_CALCULATOR", &none, 0, 0, LinkCommand::None,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinkAction a = ClassifyEquationLink(c.link, *c.windows);
    EXPECT_EQ(a.Kind, LinkKind::Command);
    EXPECT_EQ(a.ShowSlot, c.slot);
    EXPECT_EQ(a.PlotTab, c.tab);
    EXPECT_EQ(a.Command, c.command);
    EXPECT_EQ(a.Calculator, c.calculator);
  }
}

TEST_F(EquationCommandsTest, OtherLinksOpenOutsideAndAskUnlessWebOrMail) {
  TempDir dir;
  std::ofstream(dir.path() / "Notes.txt") << "n";
  G().WorkingFolder = dir.path();
  const std::filesystem::path before = std::filesystem::current_path();
  struct Case {
    const char* link;
    LinkKind kind;
    bool ask;
    const char* url;
  };
  const Case cases[] = {
      {"https://example.org/a", LinkKind::Open, false, "https://example.org/a"},
      {"www.example.org", LinkKind::Open, false, "http://www.example.org"},
      {"mailto:a@b.c", LinkKind::Open, false, "mailto:a@b.c"},
      {"ftp://example.org", LinkKind::Open, true, "ftp://example.org"},
      {"file:NOTES.TXT", LinkKind::Open, true, ""},
      {"FILE:missing.txt", LinkKind::Nothing, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const LinkAction a = ClassifyEquationLink(c.link, {});
    EXPECT_EQ(a.Kind, c.kind);
    EXPECT_EQ(a.Ask, c.ask);
    EXPECT_EQ(a.Url, c.url);
  }
  EXPECT_EQ(ClassifyEquationLink("file:NOTES.TXT", {}).File,
            dir.path() / "Notes.txt");
  // Looking a file up in the working folder must not change the current folder of the process.
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace kyv

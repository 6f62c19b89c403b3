// SolutionTextTest.cpp - solution text of hand-made blocks: the solution
// file, the copy of a tab, units in brackets and the copy command.
#include "solution/SolutionText.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/Blocks.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds variables, blocks and routines by hand in the global state behind G(), without solving
// anything, and compares the text made from them with exact strings. The fixture's helpers work on
// CurrentBlock, so a test that makes a second block sets MainBlock current again before it asks
// for text. Three texts are told apart: the saved one, the plain list, and the copy of a tab with
// \r\n line ends and quoted strings. Other tests send the saved text to files and the copied one
// to the clipboard, including writes that have to fail.
constexpr DecForm kFixed0{DecStyle::FixedDecimal, 0};
constexpr DecForm kFixed3{DecStyle::FixedDecimal, 3};

// Binary mode keeps \r\n and the UTF-8 bytes as they are on disk. A file that can't be opened
// reads as an empty string, so a comparison with expected text fails instead of crashing.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SolutionTextTest : public CoreTest {
 protected:
  // Variable `name` of the current block, in use, with a value shown by
  // `form` and `units`; number returned.
  std::int32_t Var(const std::string& name, Real value, DecForm form = kFixed3,
                   const std::string& units = {}) {
    AddVariable(name);
    // The new variable is the last one of the block, so the count read right after AddVariable is
    // its number.
    const std::int32_t n = G().CurrentBlock->NVars;
    VariableRec& v = At(n);
    v.Value = value;
    v.DisplayF = form;
    v.Units = units;
    MarkVarInUse(n, {});
    return n;
  }

  // String variable `name` holding `text`.
  std::int32_t StringVar(const std::string& name, const std::string& text) {
    const std::int32_t n = Var(name, 0.0L);
    VariableRec& v = At(n);
    v.DisplayF = DecForm{DecStyle::StrVar, 0};
    // Replaces the 0 given to Var: a string variable's Value holds what StoreStringValue returns,
    // and the StrVar form has it shown as text.
    v.Value = StoreStringValue(text);
    return n;
  }

  // Variable numbers start at 1 and the list at 0. The number counts within the current block, so
  // look it up while the block it was made in is still current.
  VariableRec& At(std::int32_t n) { return *G().CurrentBlock->Variable[n - 1]; }

  // Orders the current block's alphabetical list as the compiler would:
  // `order` lists variable numbers.
  static void SetAlphaOrder(const std::vector<std::int32_t>& order) {
    BlockRec& b = *G().CurrentBlock;
    // AlphaVar is filled from index 1, unlike Variable: the order {4, 3, 2, 1} puts 4 into
    // AlphaVar[1]. Entries past the end of a shorter list stay as they were.
    for (std::size_t i = 0; i < order.size(); ++i) b.AlphaVar[i + 1] = order[i];
  }

  // A block of the block list, made current.
  static BlockRec& NewBlock(const std::string& name, bool subprogram) {
    BlockRec* b = NewBlockRec();
    b->Name = name;
    b->UCName = UpperAscii(name);
    b->isSubProgram = subprogram;
    b->inUse = true;
    // Variables added from here on go into this block. Tests that need main variables afterwards
    // must set MainBlock again.
    G().CurrentBlock = b;
    return *b;
  }

  // Main program made in reverse name order, so that the text can only be
  // alphabetical by following AlphaVar:
  //   Zeta 3.25 kPa, s$ 'hot', h 42 (no units), Alpha 1.5 m.
  void MakeSmallMain() {
    const std::int32_t zeta = Var("Zeta", 3.25L, kFixed3, "kPa");
    const std::int32_t s = StringVar("s$", "hot");
    const std::int32_t h = Var("h", 42.0L, kFixed0);
    const std::int32_t alpha = Var("Alpha", 1.5L, kFixed3, "m");
    // In a fresh main block the numbers are Zeta 1, s$ 2, h 3 and Alpha 4, so this order is {4, 3,
    // 2, 1}. Tests that call this helper rely on those numbers in At(1) to At(4).
    SetAlphaOrder({alpha, h, s, zeta});
  }
};

TEST_F(SolutionTextTest, SaveTextListsMainVariablesAlphabetically) {
  MakeSmallMain();
  // A value without units is followed by a blank, strings stand without quotes, and an empty line
  // closes the text.
  EXPECT_EQ(SaveSolutionText(),
            "Alpha=1.500 [m]\n"
            "h=42 \n"
            "s$=hot \n"
            "Zeta=3.250 [kPa]\n"
            "\n");
}

TEST_F(SolutionTextTest, SaveTextPassesOverHiddenArrayAndKeyItems) {
  const std::int32_t a = Var("A", 2.0L, kFixed0);
  const std::int32_t hidden = Var("B", 7.0L, kFixed0);
  At(hidden).Show = 10;  // yellow background, hidden
  const std::int32_t x1 = Var("X[1]", 5.0L, kFixed0);
  const std::int32_t key = Var("@KeyVar_0", 0.0L, kFixed0);
  At(key).isKeyVarComment = true;
  G().FormatInfo.UseArrayWindow = true;
  // The key item comes first in the order, so it would show up at the top of each text if it were
  // not passed over.
  SetAlphaOrder({key, a, hidden, x1});

  struct Case {
    const char* name;
    MacroRunKind macro;
    bool array_window;
    const char* text;
  };
  // The two settings work independently. B, which is hidden, appears as soon as a macro of either
  // kind runs; X[1] appears when the Arrays window is off, macro or not. The key item is absent
  // from all four texts.
  const Case cases[] = {
      {"interactive", MacroRunKind::None, true, "A=2 \n\n"},
      {"macro file or socket RUN shows hidden", MacroRunKind::FromFile, true,
       "A=2 \nB=7 \n\n"},
      {"macro window shows hidden", MacroRunKind::InWindow, false,
       "A=2 \nB=7 \nX[1]=5 \n\n"},
      {"arrays in the solution", MacroRunKind::None, false,
       "A=2 \nX[1]=5 \n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().MacroRunning = c.macro;
    G().FormatInfo.UseArrayWindow = c.array_window;
    EXPECT_EQ(SaveSolutionText(), c.text);
  }
}

// The list kyv-cli prints: no blank after a value without units, every
// array element whatever the Arrays window setting, after the other
// variables and by index value within each array.
TEST_F(SolutionTextTest, ListTextPutsArrayElementsLastByIndex) {
  const std::int32_t x10 = Var("x[10]", 10.0L, kFixed0);
  const std::int32_t b21 = Var("B[2,1]", 21.0L, kFixed0);
  const std::int32_t x2 = Var("x[2]", 2.0L, kFixed0, "m");
  const std::int32_t b110 = Var("B[1,10]", 110.0L, kFixed0);
  const std::int32_t z = Var("z", 4.0L, kFixed0);
  const std::int32_t b12 = Var("B[1,2]", 12.0L, kFixed0);
  const std::int32_t hidden = Var("h", 7.0L, kFixed0);
  At(hidden).Show = 10;  // yellow background, hidden
  const std::int32_t s = StringVar("s$", "hot");
  const std::int32_t a = Var("a", 1.5L, kFixed3, "kPa");
  // Alphabetical as text, as a list with other orders would give.
  SetAlphaOrder({a, b110, b12, b21, hidden, s, x10, x2, z});
  // As text, x[10] sorts before x[2] and B[1,10] before B[1,2]; by index value 2 comes before 10.
  // In B the first index decides before the second, so B[1,10] still precedes B[2,1]. The hidden h
  // is left out.
  const std::string expected =
      "a=1.500 [kPa]\ns$=hot\nz=4\n"
      "B[1,2]=12\nB[1,10]=110\nB[2,1]=21\nx[2]=2 [m]\nx[10]=10\n\n";
  for (const bool array_window : {true, false}) {
    SCOPED_TRACE(array_window ? "arrays window" : "arrays in the solution");
    G().FormatInfo.UseArrayWindow = array_window;
    EXPECT_EQ(SolutionListText(), expected);
  }
}

// After a calculation that left block 2 unsolved, every text marks the
// values the solve stopped at: the unknowns of blocks 2 and on. h was
// found in block 1; Alpha, known before the blocks (InUse below 0), stays
// unmarked though an equation of block 2 uses it.
TEST_F(SolutionTextTest, UnsolvedValuesAreMarkedInEveryText) {
  MakeSmallMain();
  At(1).DebugBlock = 2;  // Zeta
  At(2).DebugBlock = 3;  // s$
  At(3).DebugBlock = 1;  // h
  At(4).DebugBlock = 2;  // Alpha
  At(4).InUse = -1;
  // A value is marked when its DebugBlock is 2 or more: Zeta with 2 and s$ with 3 are, h with 1 is
  // not. Alpha has 2 as well, but its InUse of -1 exempts it.
  G().FirstUnsolvedBlock = 2;
  EXPECT_EQ(SolutionListText(),
            "Alpha=1.500 [m]\n"
            "h=42\n"
            "s$=hot (not solved)\n"
            "Zeta=3.250 [kPa] (not solved)\n"
            "\n");
  // The mark brings its own leading blank in place of the one that follows a value without units,
  // so s$=hot has one blank before the bracket, not two.
  EXPECT_EQ(SaveSolutionText(),
            "Alpha=1.500 [m]\n"
            "h=42 \n"
            "s$=hot (not solved)\n"
            "Zeta=3.250 [kPa] (not solved)\n"
            "\n");
  EXPECT_EQ(SolutionCopyText(),
            "Variables in Main\r\n"
            "Alpha=1.500 [m]\r\n"
            "h=42 \r\n"
            "s$='hot' (not solved)\r\n"
            "Zeta=3.250 [kPa] (not solved)\r\n");
  // The DebugBlock numbers stay as set above, which shows that the marks depend on
  // FirstUnsolvedBlock and vanish once it is 0.
  G().FirstUnsolvedBlock = 0;  // all solved
  EXPECT_EQ(SolutionListText(),
            "Alpha=1.500 [m]\nh=42\ns$=hot\nZeta=3.250 [kPa]\n\n");
}

TEST_F(SolutionTextTest, SaveTextShowsModuleVariablesByBlockName) {
  // Pump has to be the first block made after Main, because the 1 in the variable name below
  // refers to it by block number.
  NewBlock("Pump", /*subprogram=*/false);
  G().CurrentBlock = G().MainBlock;
  // The variable lives in Main and its name carries the origin: block 1, call 2, variable P. The
  // text turns this into the prefix Pump\2 and the short name P.
  Var("@1\\2.P", 3.0L, kFixed0, "bar");
  EXPECT_EQ(SaveSolutionText(), "Pump\\2: P=3 [bar]\n\n");
}

TEST_F(SolutionTextTest, SaveLineIsCutTo255Characters) {
  const std::string text(300, 'q');
  StringVar("t$", text);
  // "t$=" and the string table's 255 characters, cut to 255 in all.
  EXPECT_EQ(SaveSolutionText(), "t$=" + std::string(252, 'q') + "\n\n");
}

TEST_F(SolutionTextTest, BracketUnits) {
  StringVar("u$", "m/s");
  StringVar("long$", std::string(40, 'k'));
  struct Case {
    const char* units;
    std::string text;
  };
  // Units that name a string variable are replaced by its text, whatever the case of the name. A
  // name without such a variable, as none$, is bracketed as it stands. The 40 characters of long$
  // are cut to 30 before the brackets go round them, and empty units give no brackets at all.
  const Case cases[] = {
      {"", ""},
      {"-", "[-]"},
      {"kJ/kg", "[kJ/kg]"},
      {"u$", "[m/s]"},
      {"U$", "[m/s]"},
      {"none$", "[none$]"},
      {"long$", "[" + std::string(30, 'k') + "]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(BracketUnits(0, c.units), c.text);
  }
}

// One variable gives two different lines: the saved text looks up u$ and prints its content m/s,
// the copy prints the name u$.
TEST_F(SolutionTextTest, SaveResolvesStringUnitsButCopyKeepsThem) {
  StringVar("u$", "m/s");
  Var("v", 12.0L, kFixed0, "u$");
  EXPECT_EQ(SaveSolutionText(), "u$=m/s \nv=12 [m/s]\n\n");
  EXPECT_EQ(SolutionCopyText(),
            "Variables in Main\r\nu$='m/s'\r\nv=12 [u$]\r\n");
}

TEST_F(SolutionTextTest, SplitModuleVarName) {
  struct Case {
    const char* internal;
    const char* name;
    std::int32_t block, call;
  };
  // For @3\12.Flow_2 the digits before the backslash are the block and those up to the dot the
  // call; the _2 belongs to the name. Without a dot the call is 0. Without a backslash both
  // numbers are 0 and just the @ is removed.
  const Case cases[] = {
      {"@3\\12.Flow_2", "Flow_2", 3, 12},
      {"@3\\Flow", "Flow", 3, 0},
      {"@KeyVar_4", "KeyVar_4", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.internal);
    std::string name = c.internal;
    // Both start at -1, so a 0 in the results proves that the function wrote it. The name is
    // changed in place.
    std::int32_t block = -1, call = -1;
    SplitModuleVarName(name, block, call);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(block, c.block);
    EXPECT_EQ(call, c.call);
  }
}

TEST_F(SolutionTextTest, SaveSolutionWritesNewAppendsOrReplaces) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  G().WorkingFolder = dir.path();
  StringVar("c$", "caf\xE9");  // 1252 e-acute
  // The one byte E9 of code page 1252 becomes the two bytes C3 A9, because the file is written as
  // UTF-8.
  const std::string utf8 = "c$=caf\xC3\xA9 \n\n";
  const auto file = dir.path() / "out.txt";

  // The quotes are stripped and the bare name is looked up in WorkingFolder, so this call and the
  // two with the full path reach the same file.
  SaveSolution("'out.txt'", /*doAppend=*/true);  // absent: created
  EXPECT_EQ(ReadFile(file), utf8);
  SaveSolution(file.string(), /*doAppend=*/true);
  EXPECT_EQ(ReadFile(file), utf8 + utf8);
  SaveSolution(file.string(), /*doAppend=*/false);
  EXPECT_EQ(ReadFile(file), utf8);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(SolutionTextTest, SaveSolutionFailureIsReportedAndLosesNothing) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  G().WorkingFolder = dir.path();
  Var("A", 1.0L);
  const auto keep = dir.path() / "keep.txt";
  std::ofstream(keep, std::ios::binary) << "kept";
  const auto locked = dir.path() / "locked";
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_exec);
  struct Case {
    const char* name;
    std::string file;
    bool append;
    bool skip_as_root;  // root writes into read-only folders
  };
  const Case cases[] = {
      {"missing folder", (dir.path() / "no" / "out.txt").string(), false,
       false},
      {"folder is a file", (keep / "out.txt").string(), true, false},
      {"read-only folder", (locked / "out.txt").string(), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.skip_as_root && geteuid() == 0) continue;
    // Each case must raise the error itself; without the reset the number left by the case before
    // would satisfy the check.
    G().ErrorNo = 0;
    SaveSolution(c.file, c.append);
    EXPECT_EQ(G().ErrorNo, kErrCannotWrite);
    EXPECT_EQ(G().MessageArgs[0], c.file);
  }
  // A failed save doesn't create the missing folder, leaves nothing in the read-only one, and
  // doesn't touch the file that was used as a folder.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
  EXPECT_TRUE(std::filesystem::is_empty(locked));
  EXPECT_EQ(ReadFile(keep), "kept");
  // The checks above don't end the test when they fail, so this line is reached and the folder can
  // be emptied again.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// A write that runs out of room (the file size limit stands in for a full
// disk) leaves the old file whole and no temporary file behind.
TEST_F(SolutionTextTest, SaveSolutionFailedAppendKeepsOldContent) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  Var("A", 1.0L);
  const auto file = dir.path() / "out.txt";
  const std::string old(4000, 'o');
  std::ofstream(file, std::ios::binary) << old;
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  // The new text is A=1.000, a blank and two line ends, 10 bytes, so old and new need 4010 where
  // 4004 are allowed. The write breaks off part way; appending straight to the old file would
  // leave 4 stray bytes in it. Lowering just the soft limit lets the process raise it again.
  small.rlim_cur = old.size() + 4;
  // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it lets that
  // write fail with an error that SaveSolution can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveSolution(file.string(), /*doAppend=*/true);
  // The limit holds for the whole process, so it is lifted before the checks, whose own output
  // might go to a file.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(G().ErrorNo, kErrCannotWrite);
  EXPECT_EQ(ReadFile(file), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A name with an opening quote but no closing one is refused with its own error number, not the
// one for a failed write, and no file appears under any reading of the name.
TEST_F(SolutionTextTest, SaveSolutionWithUnbalancedQuoteWritesNothing) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  G().WorkingFolder = dir.path();
  Var("A", 1.0L);
  SaveSolution("'out.txt", false);
  EXPECT_EQ(G().ErrorNo, kErrUnmatchedQuotes);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Without a selection the copy takes hidden variables too, unlike the saved text, which passes
// over them outside macros.
TEST_F(SolutionTextTest, CopyOfMainTabWithoutSelection) {
  MakeSmallMain();
  At(4).Show = 10;  // Alpha hidden: copied all the same
  EXPECT_EQ(SolutionCopyText(),
            "Variables in Main\r\n"
            "Alpha=1.500 [m]\r\n"
            "h=42 \r\n"
            "s$='hot'\r\n"
            "Zeta=3.250 [kPa]\r\n");
}

TEST_F(SolutionTextTest, CopyOfSelectionLeavesOutHeadingAndHidden) {
  MakeSmallMain();
  // The sign of Show marks the selection and the absolute value keeps the look: -10 is selected
  // with the hidden look 10. Once something is selected, unselected lines such as s$ drop out
  // along with the heading, and the rest keeps its alphabetical order.
  At(1).Show = -1;    // Zeta selected
  At(3).Show = -231;  // h selected, underlined in red on silver
  At(4).Show = -10;   // Alpha selected but hidden
  EXPECT_EQ(SolutionCopyText(), "h=42 \r\nZeta=3.250 [kPa]\r\n");
}

TEST_F(SolutionTextTest, CopyOfMainTabLeavesOutModuleVariables) {
  NewBlock("Pump", false);
  G().CurrentBlock = G().MainBlock;
  Var("A", 1.0L, kFixed0);
  Var("@1\\1.P", 2.0L, kFixed0);
  // With local variables shown, a module's variables have a tab of their own, so P is left out of
  // Main although it is stored there.
  G().FormatInfo.ShowLocal = true;
  EXPECT_EQ(SolutionCopyText(), "Variables in Main\r\nA=1 \r\n");
}

TEST_F(SolutionTextTest, CopyOfSubprogramTab) {
  Var("A", 1.0L, kFixed0);
  NewBlock("Tank", /*subprogram=*/true);
  const std::int32_t v = Var("V", 0.25L, kFixed3, "m3");
  const std::int32_t d = Var("D", 2.0L, kFixed0, "m");
  // These numbers count within Tank, so the order must be set before MainBlock is made current
  // again.
  SetAlphaOrder({d, v});
  G().CurrentBlock = G().MainBlock;
  EXPECT_EQ(SolutionCopyText("Tank"),
            "Local variables in Tank\r\nD=2 [m]\r\nV=0.250 [m3]\r\n");
  // An unknown caption gives empty text and doesn't fall back to Main.
  EXPECT_EQ(SolutionCopyText("Nothing"), "");
}

TEST_F(SolutionTextTest, CopyOfModuleCalledTwice) {
  BlockRec& pump = NewBlock("Pump", /*subprogram=*/false);
  // The statements go with the calls by position: the first is quoted in the heading of Pump\1,
  // the second in that of Pump\2.
  pump.CallStatementList = {"CALL Pump(1:P1)", "CALL Pump(2:P2)"};
  G().CurrentBlock = G().MainBlock;
  Var("A", 9.0L, kFixed0);
  Var("@1\\1.P", 1.0L, kFixed0, "bar");
  Var("@1\\2.P", 2.0L, kFixed0, "bar");
  G().FormatInfo.ShowLocal = true;
  EXPECT_EQ(SolutionCopyText("Pump"),
            "Local variables in Pump\\1  (CALL Pump(1:P1))\r\n"
            "Pump\\1: P=1 [bar]\r\n"
            "\r\n"
            "Local variables in Pump\\2  (CALL Pump(2:P2))\r\n"
            "Pump\\2: P=2 [bar]\r\n");
  // Without local variables shown there is no text for the module's tab, not even a heading.
  G().FormatInfo.ShowLocal = false;
  EXPECT_EQ(SolutionCopyText("Pump"), "");
}

TEST_F(SolutionTextTest, CopyOfRoutineAndUncertaintyTabs) {
  G().FormatInfo.ShowLocal = true;
  // FUNCTION F: result F, input x, local s$; PROCEDURE P: its first record
  // is not listed, local q has no value.
  auto routine = [](std::int32_t slot, const char* name, bool procedure,
                    std::vector<ParRec*> chain) {
    auto r = std::make_unique<FuncProcRec>();
    r->Name = name;
    r->ColonPos = procedure ? 12 : -1;
    // Links the records through next in the order given. The chain needs at least one record,
    // since front() is taken below; the table then owns the routine.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
      chain[i]->next = chain[i + 1];
    r->FirstParHndl = chain.front();
    G().FuncProcTable[static_cast<std::size_t>(slot)] = std::move(r);
  };
  auto local = [](const char* name, Real value, DecForm form = kFixed0) {
    ParRec* p = NewParRecHandle();
    p->Name = name;
    p->Value = value;
    p->DisplayF = form;
    return p;
  };
  ParRec* f = local("F", 2.5L, kFixed3);
  ParRec* x = local("x", 4.0L);
  ParRec* s = local("s$", 0.0L);
  s->IsStringVar = true;
  s->Value = StoreStringValue("ok");
  routine(1, "F", false, {f, x, s});
  ParRec* head = local("P", 1.0L);
  ParRec* a = local("a", 7.0L);
  ParRec* q = local("q", kNotSet);
  // For a procedure the list starts after the first record, so P=1 is missing from the text; q is
  // missing because its value is kNotSet. A function's first record is its result and is listed.
  routine(2, "P", true, {head, a, q});
  G().NFuncProcs = 2;

  // Uncertainty results: Y calculated, X measured, Z neither.
  const std::int32_t y = Var("Y", 10.0L, kFixed3, "m");
  const std::int32_t xm = Var("X", 2.0L, kFixed3);
  const std::int32_t z = Var("Z", 1.0L, kFixed3);
  At(y).Uncertainty = 0.25L;
  At(xm).Uncertainty = 0.1L;
  SetAlphaOrder({xm, y, z});
  G().UncertaintyResults.Shown = true;
  G().UncertaintyResults.CalculatedVars = {y};
  G().UncertaintyResults.MeasuredVars = {xm};

  struct Case {
    const char* tab;
    std::string text;
  };
  // Routine locals have no blank after a value without units, unlike main variables. The literals
  // are split after \xB1 because a hex escape takes in every hex digit that follows, and the next
  // character is a 0. Z is in neither result list and has no line.
  const Case cases[] = {
      {"F", "Local variables in FUNCTION F\r\nF=2.500\r\nx=4\r\ns$='ok'\r\n"},
      {"P", "Local variables in PROCEDURE P\r\na=7\r\n"},
      {"Uncertainty Results",
       "Uncertainty Results\r\nX=2.000 \xB1"
       "0.100\r\n"
       "Y=10.000 [m]\xB1"
       "0.250\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    EXPECT_EQ(SolutionCopyText(c.tab), c.text);
  }

  // Two locals selected: only their lines, without the heading.
  x->Selected = true;
  // Routine locals carry their selection in Selected, while variables, as Y below, carry it in the
  // sign of Show.
  s->Selected = true;
  EXPECT_EQ(SolutionCopyText("F"), "x=4\r\ns$='ok'\r\n");
  At(y).Show = -1;
  EXPECT_EQ(SolutionCopyText("Uncertainty Results"),
            "Y=10.000 [m]\xB1"
            "0.250\r\n");
}

TEST_F(SolutionTextTest, CopyOfKeyVariablesTab) {
  const std::int32_t t = Var("T", 300.0L, kFixed0, "K");
  const std::int32_t p = Var("P", 101.0L, kFixed0, "kPa");
  const std::int32_t sep = Var("@KeyVar_0", 0.0L);
  const std::int32_t note = Var("@KeyVar_1", 0.0L);
  Var("Other", 5.0L, kFixed0);
  // KeyVarNo is the place in the tab, which here gives P, separator, T, note. Other gets no place
  // and is not listed.
  auto key = [&](std::int32_t n, std::int32_t pos, const char* comment) {
    At(n).KeyVarNo = pos;
    G().KeyVarComments[n] = comment;
  };
  key(t, 3, "inlet temperature");
  key(p, 1, "");
  key(sep, 2, "@**@");
  key(note, 4, "Outlet");
  At(sep).isKeyVarComment = true;
  At(note).isKeyVarComment = true;
  // The comment @**@ turns into a line of 42 underscores, and any other comment of a comment item
  // is its whole line. On a real variable the comment follows a tab character, which an empty
  // comment doesn't add.
  EXPECT_EQ(SolutionCopyText(kKeyVariablesTabCaption),
            "Key Variables\r\n"
            "P=101 [kPa]\r\n" +
                std::string(42, '_') +
                "\r\n"
                "T=300 [K]\tinlet temperature\r\n"
                "Outlet\r\n");
}

TEST_F(SolutionTextTest, CopytoClipFillsClipboard) {
  Var("A", 1.0L, kFixed0, "m");
  services().clipboard = "old";
  CopytoClip();
  EXPECT_EQ(services().clipboard, "Variables in Main\r\nA=1 [m]\r\n");
}

TEST_F(SolutionTextTest, CopytoClipWritesSolutionFileInWebBatchMode) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  G().BatchMode = kBatchSolveIW;
  G().BatchOutputFolder = dir.path();
  // Split because C is a hex digit too: written together, \xB0C would be read as one escape.
  StringVar("n$",
            "\xB0"
            "C");  // 1252 degree sign
  services().clipboard = "old";
  CopytoClip();
  // The copy goes to the file with its \r\n line ends, converted to UTF-8 and closed by an empty
  // line, while the clipboard keeps its old content.
  EXPECT_EQ(ReadFile(dir.path() / "IW_KYV_Solution.csv"),
            "Variables in Main\r\nn$='\xC2\xB0"
            "C'\r\n\r\n");
  EXPECT_EQ(services().clipboard, "old");
}

}  // namespace
}  // namespace kyv

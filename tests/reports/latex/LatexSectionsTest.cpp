// LatexSectionsTest.cpp - the LaTeX report's sections over hand-made
// records: the Solution tables and their cells, the table chunks, the
// figures with a stand-in picture writer, the Report text, user text that
// must not break the document, and real pdflatex over every construct.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "PdfLatexCheck.h"
#include "core/document/Blocks.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/UncertaintyAnalysis.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "plots/model/PlotRecs.h"
#include "plots/output/PlotPicture.h"
#include "reports/latex/LatexFigures.h"
#include "reports/latex/LatexReport.h"
#include "reports/latex/LatexSectionText.h"
#include "reports/latex/LatexSolution.h"
#include "reports/latex/LatexTables.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionWindow.h"
#include "typeset/latex/LatexPreamble.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr DecForm kFixed0{DecStyle::FixedDecimal, 0};
constexpr DecForm kFixed2{DecStyle::FixedDecimal, 2};
constexpr DecForm kFixed3{DecStyle::FixedDecimal, 3};
constexpr std::int32_t kPlain = 1;  // display code: shown, plain

// Lines of CR LF text.
static std::vector<std::string> LinesOf(const std::string& text) {
  // Splits at CR LF alone. A single LF, as translated report text contains, stays inside its line,
  // and text after the last CR LF is dropped: "a\r\nb" gives one line.
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos;
       from = end + 2)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

// The search moves on by one character, so overlapping finds count too: "aa" is found twice in
// "aaa".
static std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t p = text.find(piece); p != std::string::npos;
       p = text.find(piece, p + 1))
    ++n;
  return n;
}

// Gives the section writers a main program built by hand, without compiling or solving anything,
// and collects their lines in sink_. The derived fixtures add solution tabs, tables and a picture
// hook. Colour is off until a test turns it on.
class LatexSectionsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ctx_ = MakeLatexReportContext();
    ctx_.Sink = &sink_;
    ctx_.Options.Colour = false;
  }
  // The hook is global, and the figure tests store a lambda in it that captures the fixture. It
  // has to be cleared before the fixture is destroyed.
  void TearDown() override { LatexPictureHook() = nullptr; }

  // Variable `name` of `block`, in use, with `value` by `form`.
  static std::int32_t Var(BlockRec& block, const std::string& name, Real value,
                          DecForm form = kFixed0,
                          const std::string& units = {}) {
    AddVariable(block, name);
    // AddVariable appends, so NVars is now the number of the new variable. Numbers count from 1
    // and the Variable vector from 0, hence the n - 1.
    const std::int32_t n = block.NVars;
    VariableRec& v = *block.Variable[static_cast<std::size_t>(n - 1)];
    v.Value = value;
    v.DisplayF = form;
    v.Units = units;
    MarkVarInUse(block, n, {});
    return n;
  }
  std::int32_t Var(const std::string& name, Real value, DecForm form = kFixed0,
                   const std::string& units = {}) {
    return Var(*G().MainBlock, name, value, form, units);
  }
  // Takes the 1-based number that Var returned; without a block it looks in the main program. The
  // same number means a different variable in another block, so number and block must belong
  // together.
  static VariableRec& At(std::int32_t n, BlockRec* block = nullptr) {
    BlockRec& b = block ? *block : *G().MainBlock;
    return *b.Variable[static_cast<std::size_t>(n - 1)];
  }
  // The alphabetical list as the compiler leaves it.
  static void Alphabetical(const std::vector<std::int32_t>& order,
                           BlockRec* block = nullptr) {
    BlockRec& b = block ? *block : *G().MainBlock;
    // Slot 0 stays unused and the entries run from 1 to NAlphaVar, so two variables need three
    // slots. The order given here becomes the order of the cells.
    b.AlphaVar.assign(order.size() + 1, 0);
    for (std::size_t i = 0; i < order.size(); ++i) b.AlphaVar[i + 1] = order[i];
    b.NAlphaVar = static_cast<std::int32_t>(order.size());
  }
  // The new record ends up last in G().BlockList, which the tests rely on when they take size() -
  // 1 as its number.
  static BlockRec& NewBlock(const std::string& name, bool subprogram) {
    BlockRec* b = NewBlockRec();
    b->Name = name;
    b->UCName = UpperAscii(name);
    b->isSubProgram = subprogram;
    b->inUse = true;
    return *b;
  }

  std::string Cell(const LatexVariableCell& cell) {
    return VariableCellLatex(ctx_, cell);
  }
  // Makes a cell with no block or variable behind it, shown without decimals; tests change single
  // fields afterwards.
  static LatexVariableCell CellOf(const std::string& name, Real value,
                                  const std::string& units = {},
                                  std::int32_t show = kPlain) {
    LatexVariableCell c;
    c.Name = name;
    c.Value = value;
    c.DisplayF = kFixed0;
    c.Units = units;
    c.Show = show;
    return c;
  }

  // A preamble, `body` and the document's end, as the report writes them.
  std::string Document(const std::string& body) {
    MemoryLineSink preamble;
    // Works on a copy so that the preamble follows the test's options, colour included, while ctx_
    // keeps the sink that holds the body.
    LatexReportContext ctx = ctx_;
    ctx.Sink = &preamble;
    WritePreamble(ctx);
    return preamble.Text() + body + "\\end{document}\r\n";
  }

  LatexReportContext ctx_;
  MemoryLineSink sink_;
};

// ---- Solution --------------------------------------------------------

// Three to a row: hidden, internal and array entries pass, the held value
// stands for -9999, and a skipped last entry leaves its " & ".
TEST_F(LatexSectionsTest, VariablesTableHoldsWhatTheSolutionWindowShows) {
  const std::int32_t a = Var("a", 1);
  const std::int32_t b = Var("b", 2);
  At(b).Show = 0;
  const std::int32_t c = Var("c", 3);
  const std::int32_t internal = Var("@k", 4);
  const std::int32_t d = Var("d", 5);
  const std::int32_t x1 = Var("x[1]", 6);
  const std::int32_t e = Var("e", -9999);
  At(e).HoldValue = 7;
  const std::int32_t f = Var("f", 8);
  const std::int32_t g = Var("g", 9);
  At(g).Show = 0;
  G().MainBlock->UseArrayTable = true;
  Alphabetical({a, b, c, internal, d, x1, e, f, g});
  WriteSolutionSection(ctx_, {}, 3);
  EXPECT_EQ(sink_.Text(),
            "\\subsection*{Solution}\r\n"
            "\\setlength\\LTleft{0pt}\r\n"
            "\\setlength\\LTright{0pt}\r\n"
            "\\begin{longtable}{lll}\r\n"
            "${a=1 \\rm}$ & \r\n"
            "${c=3 \\rm}$ & \r\n"
            "${d=5 \\rm}$ \\\\\r\n"
            "${e=7 \\rm}$ & \r\n"
            "${f=8 \\rm}$ & \r\n"
            "\\end{longtable}\r\n");
}

TEST_F(LatexSectionsTest, ArrayElementsShowWhenTheSolutionShowsThem) {
  const std::int32_t x1 = Var("x[1]", 6);
  Alphabetical({x1});
  // With the array table switched off, the element that the test above passes over becomes a cell
  // of its own, its index kept in the name.
  G().MainBlock->UseArrayTable = false;
  WriteSolutionSection(ctx_, {}, 2);
  EXPECT_NE(sink_.Text().find("${x[1]=6 \\rm}$"), std::string::npos)
      << sink_.Text();
}

TEST_F(LatexSectionsTest, CellsByFormatUnitsColourAndFrame) {
  struct Case {
    const char* name;
    LatexVariableCell cell;
    bool colour;
    const char* latex;
  };
  // The second value comes as ready text with its own units, so 50 cm is followed by 0.5 m in
  // braces and nothing is converted here.
  LatexVariableCell alt = CellOf("x", 50, "cm");
  alt.AltUnits = "m";
  alt.AltValueText = "0.5";
  // For a string variable Value holds the number that StoreStringValue returns and not a quantity,
  // so isStringVar has to be set for the cell to show the text.
  LatexVariableCell text = CellOf("s", StoreStringValue("a_b"));
  text.isStringVar = true;
  LatexVariableCell specials =
      CellOf("s", StoreStringValue("50% & $5 {x} \\ y#~^"));
  specials.isStringVar = true;
  LatexVariableCell exponent = CellOf("p", 1.5e5L);
  // Two decimals in floating form turn 1.5e5 into 1.50 times 10 to the power of 5, set as a TeX
  // product.
  exponent.DisplayF = DecForm{DecStyle::FloatDecimal, 2};
  // Show codes 2, 3 and 4 underline the cell, set it bold or box it. PackFormatCode combines such
  // a code, its third argument, with a name colour as the first and a highlight as the second: (2,
  // 0, 1, 0) is a red name in a plain cell. Code 11 carries a highlight, which leaves no trace
  // while colour output is off.
  const Case cases[] = {
      {"units in brackets", CellOf("T", 300, "K"), false,
       "${T=300 \\rm\\left[K\\right]}$"},
      {"no units", CellOf("T", 300), false, "${T=300 \\rm}$"},
      {"a dash as a product", CellOf("c", 2, "kJ/kg-K"), false,
       "${c=2 \\rm\\left[kJ/kg \\mbox{-} K\\right]}$"},
      {"ohm as omega", CellOf("R", 5, "OHM"), false,
       "${R=5 \\rm\\left[\\Omega\\right]}$"},
      {"exponent grouped, letter-digit pairs kept", CellOf("A", 4, "m^2*s2"),
       false, "${A=4 \\rm\\left[m^{2} \\! \\cdot \\!s2\\right]}$"},
      {"units in blue", CellOf("T", 300, "K"), true,
       "${T=300 \\rm\\ {\\color{blue} \\left[K\\right]}}$"},
      {"underlined", CellOf("x", 1, "", 2), false, "$\\underline{x=1 \\rm}$"},
      {"bold", CellOf("x", 1, "", 3), false, "$\\bf{x=1 \\rm}$"},
      {"boxed", CellOf("x", 1, "", 4), false, "\\fbox{$x=1 \\rm$}"},
      {"boxed on yellow", CellOf("x", 1, "", PackFormatCode(0, 1, 4, 0)),
       true, "\\colorbox{yellow}{\\fbox{$x=1 \\rm$}}"},
      {"highlight without colour output", CellOf("x", 1, "", 11), false,
       "${x=1 \\rm}$"},
      {"red name", CellOf("x", 1, "", PackFormatCode(2, 0, 1, 0)), true,
       "${{\\color{red}x}=1 \\rm}$"},
      {"alternative units", alt, false,
       "${x=50 \\rm\\left[cm\\right] \\hspace{0.05in}"
       "{\\{0.5\\left[m\\right]\\}}}$"},
      {"string value", text, false, "${s=\\SC{a\\_b} \\rm}$"},
      {"string with TeX's characters", specials, false,
       "${s=\\SC{50\\% \\& \\$5 \\{x\\} \\textbackslash{} y\\#\\~{}\\^{}} "
       "\\rm}$"},
      {"E notation", exponent, false, "${p=1.50\\times 10^{5} \\rm}$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx_.Options.Colour = c.colour;
    EXPECT_EQ(Cell(c.cell), c.latex);
  }
}

// z in polar degrees: its parts are one cell named "z" with "\angle".
TEST_F(LatexSectionsTest, ComplexVariableIsOneCellInPolarDegrees) {
  BlockRec& main = *G().MainBlock;
  main.doComplex = true;
  // The magnitude is sqrt(9 + 16) = 5 and the angle atan(4 / 3) = 53.13 degrees, both with the two
  // decimals of the parts.
  const std::int32_t re = Var("z_r", 3, kFixed2);
  const std::int32_t im = Var("z_i", 4, kFixed2);
  At(re).EType = RealImagType::realPart;
  // PVarNo links each part to the other. The list below names the imaginary part first, so the
  // writer has to find the pair from either side and still write it once.
  At(re).PVarNo = im;
  At(im).EType = RealImagType::imagPart;
  At(im).PVarNo = re;
  // Both parts get the same display code; its last argument selects polar degrees here.
  At(re).Show = At(im).Show = PackFormatCode(0, 0, 1, 1);
  Alphabetical({im, re});
  WriteSolutionSection(ctx_, {}, 2);
  EXPECT_EQ(Count(sink_.Text(), "z="), 1u) << sink_.Text();
  EXPECT_NE(sink_.Text().find("${z=5.00\\angle53.13^{\\circ} \\rm}$"),
            std::string::npos)
      << sink_.Text();
}

TEST_F(LatexSectionsTest, KeyVariableCommentsAsRows) {
  struct Case {
    const char* name;
    const char* comment;
    bool colour;
    std::vector<std::string> lines;
  };
  // One comment can fill several cells or rows. A subscript runs to the next blank, so Heat_in
  // becomes Heat with the subscript "in". A bar ends the row, a tab moves to the next cell, and
  // "@**@" draws a rule in both columns. In colour the text is wrapped in \textcolor instead of
  // plain braces.
  const Case cases[] = {
      {"subscript to the blank", "Heat_in to the boiler", false,
       {"\\it {Heat$_{in}$ to the boiler} \\\\"}},
      {"in colour", "Heat_in to the boiler", true,
       {"\\it \\textcolor{brown}{Heat$_{in}$ to the boiler} \\\\"}},
      {"separator", "@**@", false,
       {"\\hrulefill", " & ", "\\hrulefill", " \\\\"}},
      {"a bar starts a row", "one|two", false,
       {"\\it {one} \\\\  \\it {two} \\\\"}},
      {"a tab goes to the next cell", "a\tb", false,
       {"\\it {a }& \\it {b} \\\\"}},
      {"TeX's characters as themselves", "50% of $5 & #1 {x} \\", false,
       {"\\it {50\\% of \\$5 \\& \\#1 \\{x\\} \\textbackslash{}} \\\\"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyVariableCommentLines(c.comment, c.colour), c.lines);
  }
}

// With ShowLocal on, WriteSolutionSection writes titled tables for the chosen tabs. The tests
// above pass an empty tab list and get the single variables table.
class LatexSolutionTabsTest : public LatexSectionsTest {
 protected:
  void SetUp() override {
    LatexSectionsTest::SetUp();
    G().FormatInfo.ShowLocal = true;
  }
  // The object number says what the tab shows: 0 is the main program, a BlockList index a
  // subprogram or module, and the two named constants the key variables and the uncertainty
  // results. The last field marks the tab as chosen.
  static LatexSolutionTab Tab(const char* caption, std::int32_t object) {
    return {caption, object, true};
  }
};

TEST_F(LatexSolutionTabsTest, KeyVariablesTableTakesCellAndComment) {
  const std::int32_t q = Var("Q", 12, kFixed0, "kW");
  At(q).KeyVarNo = 1;
  // Comments are looked up by the 1-based variable number, so the vector needs q + 1 entries and
  // slot 0 stays unused.
  G().KeyVarComments.assign(static_cast<std::size_t>(q) + 1, "");
  G().KeyVarComments[static_cast<std::size_t>(q)] = "Heat_in to the boiler";
  Alphabetical({q});
  WriteSolutionSection(
      ctx_, {Tab("Main", 0), Tab("Key Variables", kKeyVariablesTabObject)}, 2);
  const std::vector<std::string> lines = LinesOf(sink_.Text());
  // Counting from the end leaves out the main program's table: the last eight lines run from this
  // tab's heading to the closing \end{longtable}.
  const std::vector<std::string> key(lines.end() - 8, lines.end());
  EXPECT_EQ(key, (std::vector<std::string>{
                     "\\subsubsection*{Key Variables}", "\\vspace{-0.18 in}",
                     "\\setlength\\LTleft{0pt}", "\\setlength\\LTright{0pt}",
                     "\\begin{longtable}{ll}",
                     "${Q=12 \\rm\\left[kW\\right]}$ & ",
                     "\\it {Heat$_{in}$ to the boiler} \\\\",
                     "\\end{longtable}"}));
  EXPECT_EQ(lines[1], "\\subsubsection*{Variables in Main program}");
}

// The share of u_j that u_m causes through dj/dm, as the Solution window
// gives it: 100 (2 * 0.1)^2 / 0.25^2 = 64; 0 when u_j is 0; a relative
// uncertainty of 5 % on m = 2 is the same 0.1.
TEST_F(LatexSolutionTabsTest, UncertaintySharesAsTheSolutionWindowHasThem) {
  struct Case {
    const char* name;
    Real u_j;
    Real u_m;
    bool relative;
    const char* share;
  };
  const Case cases[] = {
      {"absolute", 0.25L, 0.1L, false, "64.00 \\% \\\\"},
      {"relative times the value", 0.25L, 0.05L, true, "64.00 \\% \\\\"},
      {"no calculated uncertainty", 0.0L, 0.1L, false, "0.00 \\% \\\\"},
  };
  const std::int32_t j = Var("j", 4, kFixed2);
  const std::int32_t m = Var("m", 2, kFixed2);
  Alphabetical({j, m});
  UncertaintyResultsRec& u = G().UncertaintyResults;
  u.Shown = true;
  u.CalculatedVars = {j};
  u.MeasuredVars = {m};
  u.UncertaintyVarNo = {0};
  // DerivativeIndex takes the positions of the two variables in their lists, counted from 1, and
  // the vector has to reach the index it returns. The entry is dj/dm = 2.
  u.PartialDerivatives.assign(DerivativeIndex(1, 1) + 1, 0.0L);
  u.PartialDerivatives[DerivativeIndex(1, 1)] = 2.0L;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    At(j).Uncertainty = c.u_j;
    // In the relative case 0.05 times the value 2 is 0.1, so both ways of entering it print as
    // 2.00 with 0.10 and lead to the same share.
    At(m).Uncertainty = c.u_m;
    At(m).RelativeUC = c.relative;
    // A new sink for each case keeps the searches below from finding text that an earlier case
    // wrote.
    MemoryLineSink sink;
    ctx_.Sink = &sink;
    WriteSolutionSection(
        ctx_, {Tab("Main", 0), Tab("Uncertainty Results", kUncertaintyTabObject)},
        2);
    const std::vector<std::string> lines = LinesOf(sink.Text());
    ASSERT_GE(lines.size(), 3u);
    // The last line closes the table, so the share stands second from the end and the cell with
    // the derivative just before it.
    EXPECT_EQ(lines[lines.size() - 2], c.share);
    EXPECT_EQ(lines[lines.size() - 3],
              "${{\\partial} j / {\\partial }m = 2.00 \\rm}$ & "
              "\\hspace{0.5in}");
    EXPECT_NE(sink.Text().find("${m=2.00\\pm 0.10 \\rm}$ & "),
              std::string::npos)
        << sink.Text();
  }
}

TEST_F(LatexSolutionTabsTest, OnlyChosenTabsAreWritten) {
  const std::int32_t a = Var("a", 1);
  Alphabetical({a});
  BlockRec& sub = NewBlock("Pump_1", /*subprogram=*/true);
  const std::int32_t w = Var(sub, "w", 3);
  Alphabetical({w}, &sub);
  const auto sub_no = static_cast<std::int32_t>(G().BlockList.size() - 1);
  LatexSolutionTab main_tab = Tab("Main", 0);
  // Main stays on the tab list but is not chosen: a=1 has to be missing while the subprogram's
  // table is still written.
  main_tab.PrintSelected = false;
  WriteSolutionSection(ctx_, {main_tab, Tab("Pump_1", sub_no)}, 2);
  EXPECT_EQ(sink_.Text().find("a=1"), std::string::npos);
  // In a title the underscore of the block's name is escaped, whereas in a variable's name it
  // would start a subscript.
  EXPECT_NE(sink_.Text().find(
                "\\subsubsection*{Variables in Subprogram Pump\\_1}\r\n"
                "\\vspace{-0.18 in}"),
            std::string::npos)
      << sink_.Text();
  EXPECT_NE(sink_.Text().find("${w=3 \\rm}$"), std::string::npos);
}

// A module's variables live in the main program as "@tag\\call.name":
// one table per call, titled with the call statement.
TEST_F(LatexSolutionTabsTest, ModuleTablesOnePerCall) {
  BlockRec& pump = NewBlock("Pump", /*subprogram=*/false);
  const auto pump_no = static_cast<std::int32_t>(G().BlockList.size() - 1);
  // The tag has to equal the number that is built into the variable names below, since it is what
  // connects the variables to their module.
  pump.Tag = pump_no;
  // Two call statements give two tables. The call number in a variable's name, 1 or 2, decides
  // which table it goes to, and the statement itself completes the title.
  pump.CallStatementList = {"CALL Pump(1: w)", "CALL Pump(2: w)"};
  const std::string tag = "@" + std::to_string(pump_no) + "\\";
  const std::int32_t a = Var(tag + "1.w", 3);
  const std::int32_t b = Var(tag + "2.w", 6);
  // This has the same local name but a foreign tag, so its value 9 must not appear in the tables
  // of Pump, nor as an internal name in the main one.
  const std::int32_t other = Var("@99\\1.w", 9);
  Alphabetical({a, b, other});
  WriteSolutionSection(ctx_, {Tab("Main", 0), Tab("Pump", pump_no)}, 2);
  const std::string& text = sink_.Text();
  EXPECT_NE(text.find("\\subsubsection*{Variables in Module Pump:1  (CALL "
                      "Pump(1: w))}\r\n\\vspace{-0.2in}"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Pump:2  (CALL Pump(2: w))}"), std::string::npos);
  EXPECT_EQ(text.find("Pump:3"), std::string::npos);
  // The prefix is stripped for display, so both variables print as w. A count of 1 shows that a
  // call's value does not turn up again in the other call's table or in the main program's.
  EXPECT_EQ(Count(text, "${w=3 \\rm}$"), 1u);
  EXPECT_EQ(Count(text, "${w=6 \\rm}$"), 1u);
  EXPECT_EQ(text.find("w=9"), std::string::npos);
}

// A called procedure's locals from its second record; a library routine
// or one not called has no table.
TEST_F(LatexSolutionTabsTest, RoutineTableOfACalledRoutine) {
  ParRec first, second, third;
  first.Name = "q";
  second.Name = "T_1";
  second.Value = 300;
  second.DisplayF = kFixed0;
  second.Units = "K";
  third.Name = "z";
  third.Value = 2;
  third.DisplayF = kFixed0;
  // The chain is q, T_1, z. Its head q is passed over, so the table expected below holds T_1 and
  // z.
  first.next = &second;
  second.next = &third;
  Globals& g = G();
  auto routine = std::make_unique<FuncProcRec>();
  routine->Name = "Heat_up";
  routine->ColonPos = 12;  // a procedure
  routine->FirstParHndl = &first;
  routine->CalledInCompile = true;
  // Routines are numbered from 1, so one routine needs a table of two slots.
  if (g.FuncProcTable.size() < 2) g.FuncProcTable.resize(2);
  g.FuncProcTable[1] = std::move(routine);
  g.NFuncProcs = 1;
  struct Case {
    const char* name;
    bool library;
    bool called;
    bool written;
  };
  const Case cases[] = {
      {"called", false, true, true},
      {"from a library", true, true, false},
      {"not called", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second and third case each change one flag of the first: a table needs a routine that
    // was called in the compile and does not come from a library.
    g.FuncProcTable[1]->FromLibrary = c.library;
    g.FuncProcTable[1]->CalledInCompile = c.called;
    MemoryLineSink sink;
    ctx_.Sink = &sink;
    WriteSolutionSection(ctx_, {Tab("Main", 0), Tab("Heat_up", -1)}, 2);
    const std::string expected =
        "\\subsubsection*{Variables in Procedure Heat\\_up}\r\n"
        "\\vspace{-0.2in}\r\n\\setlength\\LTleft{0pt}\r\n"
        "\\setlength\\LTright{0pt}\r\n\\begin{longtable}{ll}\r\n"
        "${T_{1}=300 \\rm\\left[K\\right]}$ & \r\n${z=2 \\rm}$\r\n"
        "\\end{longtable}\r\n";
    // The result of the search is compared with c.written, so one check covers the table that has
    // to be there and the ones that must not.
    EXPECT_EQ(sink.Text().find(expected) != std::string::npos, c.written)
        << sink.Text();
  }
  // The routine points to parameter records on this function's stack, so it is taken out of the
  // global table before they go out of scope.
  g.FuncProcTable[1].reset();
  g.NFuncProcs = 0;
}

// ---- Tables ----------------------------------------------------------

class LatexTablesTest : public LatexSectionsTest {
 protected:
  // A table of `kind` with `columns` columns of `rows` rows, cell (r, c)
  // = 10 r + c; parametric columns name main-program variables.
  std::unique_ptr<MultipleTableRec> Table(std::int32_t kind, int columns,
                                          int rows, const std::string& name) {
    auto t = std::make_unique<MultipleTableRec>();
    t->Name = name;
    t->NR = rows;
    t->NC = columns;
    t->PrintSelected = true;
    for (int c = 1; c <= columns; ++c) {
      auto link = std::make_unique<TDataLink>();
      link->Column = c;
      link->Title = "c" + std::to_string(c);
      link->LForm = kFixed0;
      for (int r = 1; r <= rows; ++r) {
        // The value tells its place, as row 2 of column 7 holds 27, so a lost or swapped cell
        // shows in the output. Cells start as calculated ones, with TableConst off.
        link->Data.push_back(10 * r + c);
        link->TableConst.push_back(false);
      }
      // These two kinds get a main-program variable for each column and store its number in the
      // link. The writer takes units or formats through that number, for an integral table
      // possibly from a subprogram's block.
      if (kind == kParametricKind || kind == kIntegralKind)
        link->VarNo = Var("c" + std::to_string(c), 0);
      t->Links.push_back(std::move(link));
    }
    return t;
  }
  // WriteTablesOfKind takes a list of tables, so the one table is moved into a list of its own.
  // The sink is local, and the returned text holds this table alone.
  std::string Write(std::int32_t kind,
                    std::unique_ptr<MultipleTableRec> table, int per_chunk) {
    std::vector<std::unique_ptr<MultipleTableRec>> tables;
    tables.push_back(std::move(table));
    MemoryLineSink sink;
    ctx_.Sink = &sink;
    WriteTablesOfKind(ctx_, kind, tables, per_chunk);
    return sink.Text();
  }
};

TEST_F(LatexTablesTest, WideTableIsCutIntoChunksThatRepeatTheRows) {
  const std::string text = Write(kParametricKind, Table(kParametricKind, 7, 2,
                                                        "Table 1"), 3);
  const std::vector<std::string> lines = LinesOf(text);
  EXPECT_EQ(lines[0], "\\subsection*{Parametric Table:\\;Table\\;1}");
  std::vector<std::string> heads, clines;
  for (const std::string& line : lines) {
    if (line.starts_with("\\begin{longtable}")) heads.push_back(line);
    if (line.starts_with("\\cline")) clines.push_back(line);
  }
  // Seven columns at three per chunk give chunks of 3, 3 and 1. The run numbers take one more
  // column in each, so the rules span 1-4, 1-4 and 1-2.
  EXPECT_EQ(heads, (std::vector<std::string>{"\\begin{longtable}{c|ccc}",
                                             "\\begin{longtable}{c|ccc}",
                                             "\\begin{longtable}{c|c}"}));
  EXPECT_EQ(clines, (std::vector<std::string>{"\\cline{1-4}", "\\cline{1-4}",
                                              "\\cline{1-2}"}));
  // The last chunk: heading, units, rule, both runs.
  const std::vector<std::string> last(lines.end() - 6, lines.end());
  EXPECT_EQ(last, (std::vector<std::string>{
                      "Run & $\\V{c7} $ \\\\", " & $\\rm $ \\\\", "\\cline{1-2}",
                      "1 & 17 \\\\", "2 & 27", "\\end{longtable}"}));
}

TEST_F(LatexTablesTest, HeadingsAndUnitsCells) {
  struct Case {
    const char* name;
    std::int32_t kind;
    const char* title;
    const char* units;  // of the column's variable (parametric)
    bool colour;
    const char* heading;
    const char* units_cell;
  };
  // A lookup title carries its units after a CR, while a parametric column takes them from its
  // variable; the units row is written even if there are none. A dash goes into an \mbox so that
  // math mode does not set it as a minus sign, and TeX's special characters are escaped.
  const Case cases[] = {
      {"lookup units after a CR", kLookupKind, "T_1\r[C]", "", false,
       "$T_{1}$", "$\\rm  \\left[C\\right] $"},
      {"lookup without a units line", kLookupKind, "x", "", false, "$x$",
       "$\\rm  $"},
      {"lookup units in blue", kLookupKind, "T_1\r[C]", "", true, "$T_{1}$",
       "$\\rm {\\color{blue} \\left[C\\right] }$"},
      {"variable without units", kParametricKind, "x", "", false, "$x$",
       "$\\rm $"},
      {"a dash in units", kParametricKind, "c", "kJ/kg-K", false, "$c$",
       "$\\rm \\left[kJ/kg \\mbox{-} K\\right] $"},
      {"ohm", kParametricKind, "R", "OHM", false, "$R$",
       "$\\rm \\left[\\Omega\\right] $"},
      {"TeX's characters in units", kLookupKind, "n\r[#&%$]", "", false,
       "$n$", "$\\rm  \\left[\\#\\&\\%\\$\\right] $"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = Table(c.kind, 1, 1, "");
    table->Links[0]->Title = c.title;
    if (c.kind == kParametricKind)
      At(table->Links[0]->VarNo).Units = c.units;
    ctx_.Options.Colour = c.colour;
    MemoryLineSink sink;
    ctx_.Sink = &sink;
    std::vector<std::unique_ptr<MultipleTableRec>> tables;
    tables.push_back(std::move(table));
    WriteTablesOfKind(ctx_, c.kind, tables, 8);
    const std::vector<std::string> lines = LinesOf(sink.Text());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4], std::string(c.kind == kParametricKind ? "Run & " : "Row & ") +
                            c.heading + " \\\\");
    EXPECT_EQ(lines[5], std::string(" & ") + c.units_cell + " \\\\");
  }
}

TEST_F(LatexTablesTest, SumRowCarriesTheSumUncertainty) {
  G().FormatInfo.ShowSum = true;
  auto table = Table(kParametricKind, 1, 2, "Runs");
  TDataLink& c = *table->Links[0];
  // The sum is an extra element after the last run. 33 differs from 11 + 21 = 32, so the expected
  // row shows that the stored sum is written and not one added up by the writer.
  c.Data.push_back(33);  // the sum element
  // UncertData holds one entry for each of the two runs; the uncertainty of the sum row is kept
  // apart in SumUncertainty.
  c.UncertaintyPos = 0;
  c.UncertData = {0.5L, 0.25L};
  c.SumUncertainty = 0.75L;
  // The column's own LForm has no decimals, so the two decimals expected below come from the
  // variable, whose format wins here.
  At(c.VarNo).DisplayF = kFixed2;
  table->ShowMTRUncertainty = true;
  const std::vector<std::string> lines =
      LinesOf(Write(kParametricKind, std::move(table), 8));
  const std::vector<std::string> rows(lines.end() - 4, lines.end() - 1);
  EXPECT_EQ(rows, (std::vector<std::string>{"1 & ${11.00\\pm 0.50}$ \\\\",
                                            "2 & ${21.00\\pm 0.25}$ \\\\",
                                            "Sum &${33.00\\pm 0.75}$"}));
}

TEST_F(LatexTablesTest, RowLabelsCellStylesAndColours) {
  // Arrays rows from the first index shown.
  auto arrays = Table(kArraysKind, 1, 2, "Arrays");
  // Row labels count from this index and not from 1, so the two rows become 0 and 1 while their
  // values stay 11 and 21.
  arrays->MinArrayNumber = 0;
  std::vector<std::string> lines = LinesOf(Write(kArraysKind, std::move(arrays), 8));
  EXPECT_EQ(lines[lines.size() - 3], "0 & 11 \\\\");
  EXPECT_EQ(lines[lines.size() - 2], "1 & 21");
  // Entered cells bold in their colour, on the row's colour.
  ctx_.Options.Colour = true;
  // As the expected rows show, slot 0 styles entered cells and slot 1 calculated ones: style 1 is
  // bold and 2 italic, colour 1 is blue and 2 red.
  G().FormatInfo.PrintHiliteTable = {1, 2, 0, 0};
  G().FormatInfo.HiliteTableColorNo = {1, 2, 0, 0};
  auto par = Table(kParametricKind, 1, 2, "");
  par->Links[0]->TableConst[0] = true;
  par->RowInfo.resize(2);
  // RowInfo counts from 0, so this colours the second run. The row's yellow box goes around the
  // cell's own colour and style.
  par->RowInfo[1].ColorNo = 3;
  lines = LinesOf(Write(kParametricKind, std::move(par), 8));
  // With an empty table name the heading ends at the colon, without the \; that would separate the
  // name.
  EXPECT_EQ(lines[0], "\\subsection*{Parametric Table:}");
  EXPECT_EQ(lines[lines.size() - 3], "1 & {\\color{blue} \\bf 11 \\rm} \\\\");
  EXPECT_EQ(lines[lines.size() - 2],
            "2 & \\colorbox{yellow}{{\\color{red} \\it 21 \\rm}}");
}

TEST_F(LatexTablesTest, IntegralTableTakesItsSubprogramsFormats) {
  auto table = Table(kIntegralKind, 1, 1, "Pump");
  // Variable 1 of the main program shows no decimals; the subprogram's
  // variable 1 shows three.
  BlockRec& pump = NewBlock("PUMP", /*subprogram=*/true);
  // Both variables are number 1 in their own block. The expected 11.000 shows that the number was
  // looked up in the block that matches the table's name, "Pump" against "PUMP", and not in the
  // main program.
  Var(pump, "c1", 0, kFixed3);
  const std::vector<std::string> lines =
      LinesOf(Write(kIntegralKind, std::move(table), 8));
  EXPECT_EQ(lines[lines.size() - 2], "1 & 11.000");
}

TEST_F(LatexTablesTest, UnchosenTablesAreLeftAndHeldSelectionsFollow) {
  std::vector<std::unique_ptr<MultipleTableRec>> tables;
  tables.push_back(Table(kLookupKind, 1, 1, "one"));
  tables.push_back(Table(kLookupKind, 1, 1, "two"));
  // The current and the held choice disagree for this table. The current one decides what is
  // written, and afterwards the held flag has taken over its value.
  tables[1]->PrintSelected = false;
  tables[1]->HoldPrintSelected = true;
  tables[0]->PrintDescription = true;
  // The line break inside the description becomes a \newline within one output line; a \newline on
  // a line of its own follows the text.
  tables[0]->Description = "line one\r\nline two";
  WriteTablesOfKind(ctx_, kLookupKind, tables, 8);
  EXPECT_EQ(Count(sink_.Text(), "\\subsection*"), 1u);
  EXPECT_NE(sink_.Text().find("line one \\newline line two\r\n\\newline\r\n"),
            std::string::npos)
      << sink_.Text();
  EXPECT_TRUE(tables[0]->HoldPrintSelected);
  EXPECT_FALSE(tables[1]->HoldPrintSelected);
}

// ---- Figures ---------------------------------------------------------

TEST(LatexPictureNames, FromTheTexFileName) {
  struct Case {
    const char* tex;
    std::int32_t n;
    const char* name;
  };
  // Number 0 is the diagram and gives _D; higher numbers are plots and give _P with the number.
  // The folder is removed whether it is written with backslashes or slashes. Hyphens, blanks and #
  // are dropped and a dot inside the name becomes an underscore, so "a.b c.tex" turns into a_bc.
  const Case cases[] = {
      {"C:\\work\\my-report.tex", 2, "myreport_P2.jpg"},
      {"C:\\work\\my-report.tex", 0, "myreport_D.jpg"},
      {"a.b c.tex", 2, "a_bc_P2.jpg"},
      {"a.b c.tex", 0, "a_bc_D.jpg"},
      {"/home/u/no#1.tex", 1, "no1_P1.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tex);
    EXPECT_EQ(LatexPictureName(c.tex, c.n), c.name);
  }
  // A decimal comma comes out as a point. Text that is not a number, or no text, falls back to
  // 6in.
  EXPECT_EQ(LatexPictureWidth("5.0", "in"), "5.0in");
  EXPECT_EQ(LatexPictureWidth("12,5", "cm"), "12.5cm");
  EXPECT_EQ(LatexPictureWidth("wide", "in"), "6in");
  EXPECT_EQ(LatexPictureWidth("", "in"), "6in");
}

class LatexFiguresTest : public LatexSectionsTest {
 protected:
  void SetUp() override {
    LatexSectionsTest::SetUp();
    options_.TexFile = "/out/r.tex";
    // Each job is recorded instead of drawn, so the tests see the file names and the order of the
    // pictures without any .jpg being made.
    LatexPictureHook() = [this](const LatexPictureJob& job) {
      jobs_.push_back(job);
      // The failing plot sets an error as well as returning false, so the caller has an error to
      // show and to clear.
      if (job.PlotNo == fail_plot_) {
        SetError(kErrJpegUnexpected, "broken");
        return false;
      }
      return true;
    };
  }
  LatexFigureOptions options_;
  std::vector<LatexPictureJob> jobs_;
  // The default -1 matches no job, since the diagram is number 0 and plots count from 1.
  std::int32_t fail_plot_ = -1;
};

TEST_F(LatexFiguresTest, ChosenPlotsWithCaptionDescriptionAndPicture) {
  std::vector<std::unique_ptr<MultiplePlotRec>> plots;
  for (int i = 0; i < 3; ++i) plots.push_back(std::make_unique<MultiplePlotRec>());
  plots[0]->PrintSelected = true;
  plots[0]->PlotWInfo.PrintDescription = true;
  plots[0]->PlotWInfo.Description = "first_line\r\n50% of $x";
  plots[1]->HoldPrintSelected = true;  // not chosen now
  plots[2]->PrintSelected = true;
  // Plot numbers go by position in the list, unchosen plots included, so 3 is plots[2].
  fail_plot_ = 3;
  options_.PlotWidth = "wide";
  LatexFiguresWritten written;
  WritePlotFigures(ctx_, options_, plots, {"Plot 1", "b", "T_1 & more"},
                   written);
  EXPECT_EQ(LinesOf(sink_.Text()),
            (std::vector<std::string>{
                "\\subsection*{Plot Window 1:\\;Plot\\;1}",
                "first\\_line \\newline 50\\% of \\$x", "\\newline",
                "{\\centerline{\\includegraphics[width=6in,keepaspectratio]"
                "{r_P1.jpg}}}",
                // Its picture failed: no include line.
                "\\subsection*{Plot Window 3:\\;T{$_{1}$}\\;\\&\\;more}"}));
  // Three plots give two jobs: no picture is asked for when a plot is not chosen, and the plots
  // after it keep their numbers.
  ASSERT_EQ(jobs_.size(), 2u);
  EXPECT_EQ(jobs_[0].File, "/out/r_P1.jpg");
  EXPECT_EQ(jobs_[1].PlotNo, 3);
  // The list takes the pictures that were asked for, the failed one included, so a path in it does
  // not prove that the file exists.
  EXPECT_EQ(written.Pictures,
            (std::vector<std::filesystem::path>{"/out/r_P1.jpg",
                                                "/out/r_P3.jpg"}));
  ASSERT_EQ(services().boxes.size(), 1u);  // the JPEG failure, shown
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_FALSE(plots[1]->HoldPrintSelected);
  EXPECT_TRUE(plots[2]->HoldPrintSelected);
}

TEST_F(LatexFiguresTest, DiagramOnlyReportHasItsThreeLinesAfterThePreamble) {
  // The equations, which a new request has chosen, are switched off, which leaves the diagram as
  // the one section with something to write.
  LatexReportRequest r;
  r.Values.doEquations = false;
  r.Values.DiagramWidth = "4";
  r.Values.DiagramUnit = "cm";
  r.doDiagram = true;
  LatexReportRun run;
  run.TexFile = "/out/my-report.tex";
  WriteLatexReport(ctx_, r, LatexSections(), run);
  // The preamble is written again from the same context, and its length marks where the report's
  // body begins.
  MemoryLineSink preamble;
  LatexReportContext ctx = ctx_;
  ctx.Sink = &preamble;
  WritePreamble(ctx);
  EXPECT_EQ(sink_.Text().substr(preamble.Text().size()),
            "\\begin{center}\r\n"
            "{\\includegraphics[width=4cm,keepaspectratio]{myreport_D.jpg}}\r\n"
            "\\end{center}\r\n"
            "\\end{document}\r\n");
  // The run keeps the full path beside the .tex, while the \includegraphics line names the bare
  // file, which pdflatex then looks for in its own folder.
  EXPECT_EQ(run.DiagramPicture, "/out/myreport_D.jpg");
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_EQ(jobs_[0].PlotNo, 0);
}

// ---- Report text -----------------------------------------------------

TEST_F(LatexSectionsTest, ReportTextTranslation) {
  struct Case {
    const char* text;
    const char* latex;
  };
  // A CR LF becomes \newline and an LF. LaTeX raises an error for \newline where no line has
  // begun, so blank lines at the start get an empty \mbox{} to end. The byte "\xB1" is written
  // apart from the "1" because a hex escape would otherwise take in the digit too.
  const Case cases[] = {
      {"Q_dot = 5 W", "$\\dot{Q}$ = 5 W"},
      {"x^2", "x$^{2}$"},
      {"T_1", "T$_{1}$"},
      {"a -> b", "a $\\rightarrow$ b"},
      {"a <-> b <- c < d > e", "a $\\leftrightarrow$ b $\\leftarrow$ c $<$ d "
                               "$>$ e"},
      {"50%", "50$\\%$"},
      {"beta", "$\\beta$"},
      {"a\\b {c} & #1 $2", "a$\\backslash$b $\\{$c$\\}$ $\\&$ $\\#$1 $\\$$2"},
      {"one\r\ntwo\r\n", "one\\newline\ntwo\\newline\n"},
      {"\r\n  \r\nthree", "\\mbox{}\\newline\n  \\mbox{}\\newline\nthree"},
      {"a\tb \xB1" "1", "a\\hspace{0.20in}b $\\pm$1"},
      {"[m] units stay text", "[m] units stay text"},
      {"T[K] = 300 opens with a units bracket", "T[K] = 300 opens with a units "
                                                "bracket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TranslateReportText(ctx_, c.text), c.latex);
  }
  WriteReportSection(ctx_, "");
  EXPECT_EQ(sink_.Text(), "");  // no "\subsection*{Report}"
  WriteReportSection(ctx_, "a\r\nb\r\n");
  EXPECT_EQ(sink_.Text(),
            "\\subsection*{Report}\r\na\\newline\nb\\newline\n\r\n\r\n");
}

// ---- Real TeX --------------------------------------------------------

// Every construct of the sections, with user text full of TeX's
// characters, compiles with -halt-on-error, in colour and without.
TEST_F(LatexSolutionTabsTest, EverySectionConstructCompiles) {
  if (!HasPdfLatex())
    GTEST_SKIP() << "pdflatex not installed (texlive-latex-base)";
  BlockRec& main = *G().MainBlock;
  const std::int32_t t = Var("T_1", 300, kFixed0, "K");
  const std::int32_t c = Var("c_p", 4.18, kFixed2, "kJ/kg-K");
  At(c).AltUnits = "J/kg-K";
  const std::int32_t r = Var("R", 5, kFixed0, "OHM");
  // Name colour, highlight and box come together in one cell, so the nesting of their commands is
  // compiled and not just each one alone.
  At(r).Show = PackFormatCode(2, 1, 4, 0);
  const std::int32_t p = Var("p", 1.5e5L, DecForm{DecStyle::FloatDecimal, 2},
                             "kPa^2");
  At(p).Show = PackFormatCode(3, 2, 2, 0);
  const std::int32_t b = Var("b", 2, kFixed0, "m*s");
  At(b).Show = 3;
  const std::int32_t s = Var("s$", 0);
  At(s).isStringVar = true;
  At(s).Value = StoreStringValue("50% & $5 {x} \\ y_z #~^");
  const std::int32_t q = Var("Q_dot", 12, kFixed0, "kW");
  At(q).KeyVarNo = 1;
  // This stands for a comment row without a variable to show. KeyVarNo places it after Q_dot, its
  // text "@**@" asks for the rule, and it is left out of the alphabetical list below.
  const std::int32_t sep = Var("@KeyVar_1", 0);
  At(sep).isKeyVarComment = true;
  At(sep).KeyVarNo = 2;
  // The separator was added last and has the highest number, so this size leaves room for the
  // comment of each variable made above.
  G().KeyVarComments.assign(static_cast<std::size_t>(sep) + 1, "");
  G().KeyVarComments[static_cast<std::size_t>(q)] =
      "Heat_in to the boiler|costs $5 & 10% #1 {x} \\ ~^\tnext";
  G().KeyVarComments[static_cast<std::size_t>(sep)] = "@**@";
  Alphabetical({b, c, p, q, r, s, t});
  UncertaintyResultsRec& u = G().UncertaintyResults;
  u.Shown = true;
  u.CalculatedVars = {q};
  u.MeasuredVars = {t};
  u.UncertaintyVarNo = {0};
  u.PartialDerivatives.assign(DerivativeIndex(1, 1) + 1, 0.0L);
  u.PartialDerivatives[DerivativeIndex(1, 1)] = 2.5e-7L;
  At(q).Uncertainty = 0.5L;
  At(t).Uncertainty = 1.0L;
  (void)main;

  std::vector<std::unique_ptr<MultipleTableRec>> tables;
  auto table = std::make_unique<MultipleTableRec>();
  table->Name = "Runs_1 (a) & 50% $x {y} \\z";
  table->NR = 2;
  table->NC = 3;
  table->PrintSelected = true;
  table->PrintDescription = true;
  table->Description = "about $5 & 10% #1 {x} \\ y_z ~^\r\nsecond line";
  table->ShowMTRUncertainty = true;
  table->RowInfo.resize(2);
  table->RowInfo[0].ColorNo = 3;
  for (const std::int32_t v : {t, c, s}) {
    auto link = std::make_unique<TDataLink>();
    // The size is read before this link is pushed, which numbers the columns 1, 2 and 3.
    link->Column = static_cast<std::int32_t>(table->Links.size() + 1);
    link->VarNo = v;
    link->Title = At(v).Name + "\r[" + At(v).Units + "]";
    // These are two runs and the sum element. kNoValue in the second run tries a cell without a
    // value beside a very small number.
    link->Data = {1.5e-9L, kNoValue, 7.0L};
    link->TableConst = {true, false, false};
    link->ShowAltUnits = v == c;
    link->BackColorIndex = v == t ? 7 : 0;
    if (v == t) {
      link->UncertaintyPos = 0;
      link->UncertData = {0.1L, kNoValue, 0.2L};
      link->SumUncertainty = 0.3L;
    }
    if (v == s) {
      // The data of a string column are numbers from StoreStringValue, so the plain numbers set
      // above are replaced before they could be taken for stored texts.
      link->isStrVar = true;
      link->Data = {static_cast<Real>(StoreStringValue("a_b & $ {c} \\")),
                    kNoValue, kNoValue};
    }
    table->Links.push_back(std::move(link));
  }
  tables.push_back(std::move(table));
  G().FormatInfo.ShowSum = true;
  G().FormatInfo.PrintHiliteTable = {1, 2, 0, 0};
  G().FormatInfo.HiliteTableColorNo = {1, 2, 0, 0};

  std::vector<std::unique_ptr<MultiplePlotRec>> plots;
  plots.push_back(std::make_unique<MultiplePlotRec>());
  plots[0]->PrintSelected = true;
  plots[0]->PlotWInfo.PrintDescription = true;
  plots[0]->PlotWInfo.Description = "costs $5 & 10% #1 {x} \\ y_z ~^";
  // Returning false keeps \includegraphics out of the document. No .jpg exists here, and with
  // -halt-on-error pdflatex would stop at the missing file. The plot's heading and description are
  // still compiled.
  LatexPictureHook() = [](const LatexPictureJob&) { return false; };

  // Both settings are compiled because colour adds commands, such as \colorbox, and changes how
  // cells are nested.
  for (const bool colour : {false, true}) {
    SCOPED_TRACE(colour ? "colour" : "black");
    MemoryLineSink sink;
    ctx_.Sink = &sink;
    ctx_.Options.Colour = colour;
    WriteSolutionSection(
        ctx_,
        {Tab("Main", 0), Tab("Key Variables", kKeyVariablesTabObject),
         Tab("Uncertainty Results", kUncertaintyTabObject)},
        3);
    // Three columns at two per chunk are cut into 2 and 1, so a divided table is compiled as well.
    WriteTablesOfKind(ctx_, kParametricKind, tables, 2);
    LatexFigureOptions o;
    o.TexFile = "/out/r.tex";
    LatexFiguresWritten written;
    WritePlotFigures(ctx_, o, plots, {"Plot_1 (a) & 50% $x {y} \\z ~^"},
                     written);
    WriteReportSection(
        ctx_, "\r\nQ_dot = 5 W, x^2, T_1, a -> b, 50%, beta, \\ {x} & #1 $\r\n"
              "x_infinity, \xB1" "1, T|star\tend ~^ <- <-> < >\r\n");
    // The picture hook returns false without setting an error, so a number here would come from
    // one of the section writers.
    EXPECT_EQ(G().ErrorNo, 0);
    // Document puts the preamble for the current colour option in front and the ending behind. An
    // empty result means that no errors were found in the run.
    EXPECT_EQ(PdfLatexErrors(Document(sink.Text())), "");
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// ResidualListingTest.cpp - the Residuals window's listing after a solve:
// the fields of an equation's line, the count, header, special and legend
// lines, which variables are bold or red, the rewritten equation texts,
// the status line and the line menu's unit-check commands.
#include "results/ResidualListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "app/DocumentCommands.h"
#include "compiler/IndexExpressions.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/model/VariableRec.h"
#include "files/DocumentReader.h"
#include "files/DocumentWriter.h"
#include "tables/TableForm.h"
#include "units/check/UnitCheck.h"

namespace kyv {
namespace KYV_TEST_UID {

// Solves small equation systems through the program's solve command, then checks the listing built
// from the global state G() that the solve leaves behind. Many tests overwrite record fields such
// as RelRes, Units or CountUse between solving and building, so that one condition shows up
// without a numerically awkward system. An equation's ResPVPos is the index of its line in the
// listing, so a listing has to be built before LineOf can look into it. Fields cuts a line at its
// tabs and Marked pulls out its highlighted pieces for comparison. Other tests call the text
// rewriting, unit check and jump functions directly.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    out.push_back(line.substr(from, tab - from));
    if (tab == std::string::npos) return out;
    from = tab + 1;
  }
}

// The texts of a line's bold (or red) spans.
std::vector<std::string> Marked(const ResidualListingLine& line, bool red) {
  // Texts come out in span order with repeats kept, so a test can compare the whole list and
  // notice an extra, missing or doubled span.
  std::vector<std::string> out;
  // stop lies one behind the last character: a span from 0 to 1 on a line starting "1\t" yields
  // "1".
  for (const ListingSpan& s : line.spans)
    if (s.red == red)
      out.push_back(
          line.text.substr(static_cast<std::size_t>(s.start),
                           static_cast<std::size_t>(s.stop - s.start)));
  return out;
}

// The helpers hand out live records of the main program, not copies, so whatever a test writes
// through them is what the next Build reads.
class ResidualListingTest : public ProgramTest {
 protected:
  void Solve(const std::string& text) {
    SetEquations(text);
    (void)RunSolveCommand(CalcWindowsRec{});
    // An ASSERT leaves only this helper. After a failed solve the calling test is marked as failed
    // but still runs on.
    ASSERT_FALSE(HasError(ErrorState())) << text;
  }

  static ResidualListing Build(bool units = false) {
    // The Units column follows this global flag and not an option, so it is written on each call;
    // a plain Build() after Build(true) takes the column away again.
    G().FormatInfo.AutoCheckUnits = units;
    ResidualListingOptions options;
    options.evaluate_subscript = ShownIndexValue;
    return BuildResidualListing(options);
  }

  // The main program's equation whose text starts with `start`; the
  // compiled texts keep no blanks.
  static EquationRec& Eqn(std::string start) {
    // Callers may write "x - y" as in the source; it is matched as "x-y". The first equation in
    // the chain with that prefix wins, so the prefix must tell the equations of a test apart.
    std::erase(start, ' ');
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
      if (std::string_view(e->PEqn).starts_with(start)) return *e;
    // ADD_FAILURE records the failure without leaving the function. A reference still has to be
    // returned, so the first equation stands in.
    ADD_FAILURE() << "no equation " << start;
    return *G().MainBlock->FirstEqnHndl;
  }

  static const ResidualListingLine& LineOf(const ResidualListing& l,
                                           const EquationRec& e) {
    // at() throws for a position outside the listing, and a negative ResPVPos becomes a huge index
    // in the cast, so a wrong position ends as a test failure instead of a stray read.
    return l.lines.at(static_cast<std::size_t>(e.ResPVPos));
  }

  static std::int32_t VarNo(std::string_view name) {
    BlockRec& b = *G().MainBlock;
    // Variable numbers run from 1 up to and including NVars, hence the fallback of 1 below.
    for (std::int32_t n = 1; n <= b.NVars; ++n)
      if (VariableAt(b, n)->Name == name) return n;
    ADD_FAILURE() << "no variable " << name;
    return 1;
  }

  static VariableRec& Var(std::string_view name) {
    return *VariableAt(*G().MainBlock, VarNo(name));
  }
};

TEST_F(ResidualListingTest, EquationFieldsShowResidualsCallsAndTime) {
  // The first four values go into the equation's record, the texts are the fields expected back.
  // In "absolute below", 2e-5 exceeds the tolerance but 5e-10 stays under 1e-9, so the block
  // number remains plain and keeps its leading blank. A count of 0 is shown as 1, while 999999 and
  // 2000000 no longer fit and give ">>".
  struct Case {
    const char* name;
    Real rel, res;
    std::int32_t count;
    std::uint32_t time_ms;
    const char *block, *rel_text, *abs_text, *calls, *time;
    bool bold;
  };
  // The tolerance is 1e-6: a bold block needs |RelRes| > 1e-6 and
  // |Res| > 1e-9.
  const Case cases[] = {
      {"both above", 2e-5L, 3e-9L, 4, 12, "1", "2.000E-05", " 3.000E-09", "4",
       "12", true},
      {"absolute below", 2e-5L, 5e-10L, 4, 12, " 1", "2.000E-05", " 5.000E-10",
       "4", "12", false},
      {"zero", 0.0L, 0.0L, 7, 0, " 1", " 0.000E+00", " 0.000E+00", "7", "0",
       false},
      {"negative absolute", 2e-8L, -4.5e-3L, 2, 3, " 1", "2.000E-08",
       "-4.500E-03", "2", "3", false},
      {"not a number", std::numeric_limits<Real>::quiet_NaN(), kNoValue, 999999,
       5, " 1", "    ******    ", "    ******    ", ">>", "5", false},
      {"never evaluated", 0.0L, 0.0L, 0, 0, " 1", " 0.000E+00", " 0.000E+00",
       "1", "0", false},
      {"count beyond", 0.0L, 0.0L, 2000000, 0, " 1", " 0.000E+00", " 0.000E+00",
       ">>", "0", false},
  };
  Solve("x + y = 3\nx - y = 1\n");
  // Set explicitly so that the bold cases don't depend on the default tolerance.
  G().StopCriteria.ResidTol = 1e-6L;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EquationRec& e = Eqn("x + y");
    // All four values are written in every case because the cases share one record and the build
    // itself can replace RelRes.
    e.RelRes = c.rel;
    e.Res = c.res;
    e.CountUse = c.count;
    e.TimeEqn = c.time_ms;
    const ResidualListing l = Build();
    const ResidualListingLine& line = LineOf(l, e);
    EXPECT_EQ(line.equation, &e);
    const std::vector<std::string> f = Fields(line.text);
    // Without units the fields are block, relative, absolute, calls, time and equation. A Units
    // field would come in at index 3 and push calls and time to 4 and 5.
    ASSERT_EQ(f.size(), 6u) << line.text;
    EXPECT_EQ(f[0], c.block);
    EXPECT_EQ(f[1], c.rel_text);
    EXPECT_EQ(f[2], c.abs_text);
    EXPECT_EQ(f[3], c.calls);
    EXPECT_EQ(f[4], c.time);
    EXPECT_EQ(f[5], "x+y=3");
    // x and y are bold on this line as well, so only the first span tells whether the block number
    // is bold. The empty() test guards front().
    EXPECT_EQ(
        !Marked(line, false).empty() && Marked(line, false).front() == "1",
        c.bold);
    EXPECT_EQ(l.bold_block, c.bold);
    // An invalid relative residual is replaced by the sentinel.
    if (std::isnan(c.rel)) {
      EXPECT_EQ(e.RelRes, kNoValue);
    }
  }
}

TEST_F(ResidualListingTest, CountHeaderAndLegendLines) {
  Solve("x + y = 3\nx - y = 1\n");
  ResidualListing l = Build();
  // Seven is the count line, the header, two equations and three closing lines: a blank, the
  // legend and another blank.
  ASSERT_GE(l.lines.size(), 7u);
  EXPECT_EQ(l.lines[0].text, "There are a total of 2 equations.");
  EXPECT_EQ(l.lines[0].colour, ListingColour::Blue);
  EXPECT_EQ(l.lines[1].text,
            "Block\tRel. Res. \tAbs. Res.\tCalls   Time(ms)"
            "\tEquations");
  EXPECT_EQ(l.lines[1].colour, ListingColour::Red);
  // The closing lines are addressed from the end, so the checks don't depend on how many lines
  // stand before them.
  const std::size_t n = l.lines.size();
  EXPECT_EQ(l.lines[n - 3].text, "");
  EXPECT_EQ(l.lines[n - 2].text,
            "Variables shown in bold font are determined by the equation(s) "
            "in each block.");
  EXPECT_EQ(l.lines[n - 1].text, "");
  EXPECT_FALSE(l.bold_block);

  l = Build(/*units=*/true);
  EXPECT_EQ(l.lines[1].text,
            "Block\tRel. Res. \tAbs. Res.\tUnits\tCalls"
            "   Time(ms)\tEquations");

  G().StopCriteria.ResidTol = 1e-6L;
  // 1e-3 exceeds both limits, 1e-6 for the relative and 1e-9 for the absolute residual, so this
  // block number turns bold and its legend appears ahead of the one about bold variables.
  Eqn("x - y").RelRes = 1e-3L;
  Eqn("x - y").Res = 1e-3L;
  l = Build();
  EXPECT_EQ(l.lines[l.lines.size() - 3].text,
            "A bold block number indicates that the equation was not solved "
            "to tolerance.");

  ResidualListingOptions print;
  print.for_print = true;
  // Called without Build, so AutoCheckUnits keeps the false set just above; that is why no Units
  // column is expected. On paper Calls and Time(ms) are separated by a tab instead of blanks.
  l = BuildResidualListing(print);
  EXPECT_EQ(l.lines[1].text,
            "Block\tRel. Res. \tAbs. Res.\tCalls\tTime(ms)\tEquations");
  EXPECT_EQ(l.lines.back().text, "") << "no legends on paper";
}

TEST_F(ResidualListingTest, CountLinesOfSubprogramsAndModules) {
  Solve(
      "SUBPROGRAM Twice(a : b)\n  b = 2 * a\nEND\n"
      "MODULE Half(c : d)\n  d = c / 2\nEND\n"
      "CALL Twice(3 : p)\nCALL Half(8 : q)\n");
  // Builds a new listing on every call, so changes made to the blocks between two calls show up in
  // the counts.
  auto counts = [] {
    const ResidualListing l = Build();
    std::vector<std::string> out;
    for (const ResidualListingLine& line : l.lines)
      if (line.text.starts_with("There are")) out.push_back(line.text);
    return out;
  };
  // The module's equations join the main program's: its input, its
  // equation and its output.
  EXPECT_EQ(counts(),
            (std::vector<std::string>{
                "There are a total of 1 equations in Subprogram Twice.",
                "There are a total of 4 equations in the Main program."}));
  BlockRec* half = nullptr;
  for (const auto& b : G().BlockList)
    if (b && b->Name == "Half") half = b.get();
  ASSERT_NE(half, nullptr);
  // These four fields turn Half from a module merged into the main program into one listed by
  // itself. Its count line then comes between those of Twice and the main program, at index 1.
  half->AppendtoMain = false;
  half->CanShowResiduals = true;
  half->inUse = true;
  half->CallNo = 1;
  const std::vector<std::string> with_module = counts();
  ASSERT_EQ(with_module.size(), 3u);
  // The expected number is counted from Half's own equation chain, so the test doesn't fix how
  // many equations the compiler makes for a module.
  EXPECT_EQ(with_module[1], "There are a total of " + std::to_string([&] {
                              int n = 0;
                              for (EquationRec* e = half->FirstEqnHndl; e;
                                   e = e->NextEqn)
                                ++n;
                              return n;
                            }()) +
                                " equations in Module Half.");
  // A subprogram never called is left out.
  G().BlockList[1]->CallNo = 0;
  // Of the three count lines Twice's is gone; those of Half and the main program remain.
  EXPECT_EQ(counts().size(), 2u);
}

TEST_F(ResidualListingTest, VariableIsBoldOnlyInTheFirstBlockThatUsesIt) {
  // x and y are determined together, then u and v from x.
  Solve("x + y = 3\nx - y = 1\nu + v = x\nu - v = 2 * x\n");
  const std::int32_t first = Eqn("x + y").Block;
  const std::int32_t second = Eqn("u + v").Block;
  // Two separate blocks in solving order are the precondition here. If all four equations fell
  // into one block, x would be determined there too and the checks below would mean nothing.
  ASSERT_GT(first, 0);
  ASSERT_GT(second, first);
  const ResidualListing l = Build();
  EXPECT_EQ(Marked(LineOf(l, Eqn("x + y")), false),
            (std::vector<std::string>{"x", "y"}));
  // x stands on the right of this equation and the next but was determined in the first block, so
  // it must be missing from both lists.
  EXPECT_EQ(Marked(LineOf(l, Eqn("u + v")), false),
            (std::vector<std::string>{"u", "v"}));
  EXPECT_EQ(Marked(LineOf(l, Eqn("u - v")), false),
            (std::vector<std::string>{"u", "v"}));
  // Listed by block: both equations of the first block come first.
  EXPECT_LT(Eqn("x - y").ResPVPos, Eqn("u + v").ResPVPos);
}

TEST_F(ResidualListingTest, SpecialLinesOfTheMainProgram) {
  Solve("x + y = 3\nx - y = 1\n");
  // The list holds variable numbers, not names.
  G().MacroVarList = {VarNo("x")};
  // The compiled list of the main program's variables, not one of our own.
  ASSERT_EQ(G().MainBlock->NAlphaVar, 2);
  Var("y").InUse = -5;  // read from a file
  const ResidualListing l = Build(/*units=*/true);
  std::vector<std::string> specials;
  for (const ResidualListingLine& line : l.lines)
    if (line.text.starts_with("Macro") || line.text.starts_with("Import"))
      specials.push_back(line.text);
  // Stops here on a wrong count, since both entries are indexed below; the message prints the
  // whole listing.
  ASSERT_EQ(specials.size(), 2u) << ListingText(l, 0, l.lines.size() - 1);
  // The system gives x = 2 and y = 1, the values shown. The two kinds of line differ in shape:
  // Macro has a further field between the unit mark and the text, Import has none.
  EXPECT_EQ(Fields(specials[0]),
            (std::vector<std::string>{"Macro", "0.000E+00", " 0.000E+00", " OK",
                                      "1", "x=2"}));
  EXPECT_EQ(Fields(specials[1]),
            (std::vector<std::string>{"Import", "0.000E+00", " 0.000E+00",
                                      " OK", "y=1"}));
}

TEST_F(ResidualListingTest, OptimisationTableRunAndDiagramInputLines) {
  Solve("x + y = 3\nx - y = 1\n");
  Globals& g = G();
  // Source of the M line: the independent variable with its solved value, y=1, and the 37
  // evaluations in the calls field.
  g.MinMaxMode = true;
  g.MinMaxState.IndependentVarNos = {VarNo("y")};
  g.MinMaxState.Evaluations = 37;
  // Run 2 of runs 2 to 6 of a Parametric table: x's cell of the run is an
  // input (4.5, not x's value), y's is not.
  auto form = std::make_unique<TableFormRec>();
  form->TN = kParametricKind;
  // The form refers to its table by this number, so it must equal the table's ID set below.
  form->MultipleTableID() = 1;
  TableForms()[kParametricKind] = std::move(form);
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = 1;
  table->NR = 6;
  for (const auto& [name, input] : {std::pair{"x", true}, {"y", false}}) {
    auto link = std::make_unique<TDataLink>();
    link->VarNo = VarNo(name);
    link->Data.assign(7, 0.0L);
    // Runs count from 1 but Data and TableConst from 0, so run 2 is found at index 1.
    link->Data[1] = 4.5L;
    link->TableConst.assign(7, false);
    // y gets the same 4.5 in its cell but isn't marked as an input. A T line for y would therefore
    // show that the mark was ignored.
    link->TableConst[1] = input;
    table->Links.push_back(std::move(link));
  }
  g.TableLists[kParametricKind].push_back(std::move(table));
  g.TableRunNo = 2;
  g.TableRunFirst = 2;
  // Runs 2 to 6 are five runs, the number the T rows expect in the time field.
  g.TableRunLast = 6;
  // One string in four pieces. The pieces must stay apart: in "\x01Fluid$" the F would be read as
  // a further hex digit of the escape. The two control characters enclose the name that is shown
  // bold and don't appear in the line themselves.
  g.DiagramStringInputs = {
      "\x01"
      "Fluid$"
      "\x02"
      "='Water'"};
  using Row = std::vector<std::string>;
  struct Case {
    bool units;
    std::vector<Row> rows;
  };
  // Both cases expect the same rows; with units the " OK" mark is added as the fourth field and
  // the rest moves one place on.
  const Case cases[] = {
      {true,
       {{"M", "0.000E+00", " 0.000E+00", " OK", "37", "0", "y=1"},
        {"T", "0.000E+00", " 0.000E+00", " OK", "0", "5", "x=4.5"},
        {"D ", " 0.000E+00", " 0.000E+00", " OK", "1", "0", "Fluid$='Water'"}}},
      {false,
       {{"M", "0.000E+00", " 0.000E+00", "37", "0", "y=1"},
        {"T", "0.000E+00", " 0.000E+00", "0", "5", "x=4.5"},
        {"D ", " 0.000E+00", " 0.000E+00", "1", "0", "Fluid$='Water'"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units ? "units" : "no units");
    const ResidualListing l = Build(c.units);
    // Behind the count and header lines, before the equations.
    ASSERT_GE(l.lines.size(), 5u);
    std::vector<std::string> bold;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const ResidualListingLine& line = l.lines[i + 2];
      EXPECT_EQ(Fields(line.text), c.rows[i]);
      // These lines have no equation record behind them, so code that works on a line's equation
      // must expect null here.
      EXPECT_EQ(line.equation, nullptr);
      for (const std::string& b : Marked(line, false)) bold.push_back(b);
    }
    // Collected over all three rows, so this also shows that nothing else in them is bold.
    EXPECT_EQ(bold, (std::vector<std::string>{"y", "x", "Fluid$"}));
    // Index 5 follows the count line, the header and the three input lines, so the first equation
    // must stand there.
    EXPECT_NE(l.lines[5].equation, nullptr) << l.lines[5].text;
  }
}

TEST_F(ResidualListingTest, IntegrationVariablesAreRedWithTheirLegend) {
  Solve("y = INTEGRAL(2*t, t, 0, 1, 0.1)\n");
  G().StopCriteria.ResidTol = 1e-6L;
  EquationRec& e = *G().MainBlock->FirstEqnHndl;
  // Residuals above both limits bring in the tolerance legend, so that the order of all three
  // legends can be checked.
  e.RelRes = 1e-3L;
  e.Res = 1e-3L;
  const ResidualListing l = Build();
  EXPECT_TRUE(l.has_integral);
  // Both places of t in "y=INTEGRAL(2*t,t,0,1,0.1)".
  EXPECT_EQ(Marked(LineOf(l, e), true), (std::vector<std::string>{"t", "t"}));
  const std::size_t n = l.lines.size();
  // Keeps n - 5 below from wrapping around, as n is unsigned.
  ASSERT_GE(n, 5u);
  const std::vector<std::pair<std::string, ListingColour>> legends = {
      {"A bold block number indicates that the equation was not solved to "
       "tolerance.",
       ListingColour::Blue},
      {"Variables shown in bold font are determined by the equation(s) in "
       "each block.",
       ListingColour::Blue},
      {"Red font identifies integration variables.", ListingColour::Red},
      {"", ListingColour::Black},
  };
  for (std::size_t i = 0; i < legends.size(); ++i) {
    EXPECT_EQ(l.lines[n - 4 + i].text, legends[i].first);
    EXPECT_EQ(l.lines[n - 4 + i].colour, legends[i].second);
  }
  EXPECT_EQ(l.lines[n - 5].text, "");
}

TEST_F(ResidualListingTest, UnitMarks) {
  Solve("x + y = 3\nx - y = 1\n");
  Var("x").Units = "m";
  Var("y").Units = "m";
  ResidualListing l = Build(/*units=*/true);
  // The sum of two lengths is compared with a plain 3, which leaves the units in doubt.
  EXPECT_EQ(Fields(LineOf(l, Eqn("x + y")).text)[3], " ? ") << "3 has no units";
  Var("y").Units = "s";
  // The units now clash, metres against seconds, yet the mark must be X: an equation excluded from
  // checking isn't judged at all.
  Eqn("x - y").DoCheckUnits = false;
  l = Build(/*units=*/true);
  EXPECT_EQ(Fields(LineOf(l, Eqn("x - y")).text)[3], " X ");
  l = Build(/*units=*/false);
  EXPECT_EQ(Fields(LineOf(l, Eqn("x - y")).text).size(), 6u);
}

TEST_F(ResidualListingTest, EquationTexts) {
  Solve("x + y = 3\nx - y = 1\n");
  struct Case {
    const char* name;
    const char* peqn;
    bool var_info;
    bool complex;
    RealImagType part;
    const char* shown;
  };
  const Case cases[] = {
      {"plain", "x + y = 3", false, false, RealImagType::realPart, "x + y = 3"},
      {"guess", "@1_x = 3", true, false, RealImagType::realPart, "Guess_x = 3"},
      {"lower", "@2_x = 3", true, false, RealImagType::realPart, "Lower_x = 3"},
      {"upper", "@3_x = 3", true, false, RealImagType::realPart, "Upper_x = 3"},
      {"lookup tilde", "~x + y = 3", false, false, RealImagType::realPart,
       "x + y = 3"},
      {"imaginary", "x + y = 3", false, true, RealImagType::imagPart,
       "(i)  x + y = 3"},
      {"real", "x + y = 3", false, true, RealImagType::realPart,
       "(r)  x + y = 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EquationRec& target = *G().MainBlock->FirstEqnHndl;
    // The compiled text is replaced directly, without another solve, so blanks the compiler would
    // have removed stay in and must come out unchanged.
    target.PEqn = c.peqn;
    target.isVarInfoEqn = c.var_info;
    // The part matters only when the block is complex: "plain" carries realPart as well but gets
    // no "(r)" prefix.
    target.EType = c.part;
    // Set for the whole block and written in every case, so a complex case can't affect the next
    // one.
    G().MainBlock->doComplex = c.complex;
    const ResidualListing l = Build();
    const std::vector<std::string> f = Fields(LineOf(l, target).text);
    // The equation text is the last field whatever columns precede it.
    EXPECT_EQ(f.back(), c.shown);
    EXPECT_EQ(f.front() == " V", c.var_info) << f.front();
  }
}

TEST_F(ResidualListingTest, AtSignsShowBlockNames) {
  Solve(
      "MODULE Half(c : d)\n  d = c / 2\nEND\n"
      "CALL Half(8 : q)\n");
  // The digits between the at sign and the backslash are an index into BlockList, so the cases
  // with "@1\" hold only while Half sits at 1.
  const std::size_t half = 1;
  ASSERT_GT(G().BlockList.size(), half);
  ASSERT_EQ(G().BlockList[half]->Name, "Half");
  struct Case {
    const char* name;
    const char* text;
    const char* shown;
  };
  // A number beyond the list loses its at sign and digits, leaving "\c". Where digits or backslash
  // are missing, the text isn't a block reference and stays as it is.
  const Case cases[] = {
      {"module variable", "@1\\1.d = 4", "Half\\1.d = 4"},
      {"two references", "@1\\c + @1\\d", "Half\\c + Half\\d"},
      {"beyond the block list", "@9\\c = 1", "\\c = 1"},
      {"no backslash", "a@b = 1", "a@b = 1"},
      {"not a number", "@x\\c = 1", "@x\\c = 1"},
      {"no at sign", "c = 1", "c = 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FixAtSigns(c.text), c.shown);
  }
}

TEST_F(ResidualListingTest, ExternalProcedureCallsShowTheirSource) {
  Solve("x + y = 3\nx - y = 1\n");
  G().EquationsText.Text = "x + y = 3\nx = 1;  call Counter(3 : y); z = 2\n";
  struct Case {
    const char* name;
    std::vector<std::int32_t> code;
    std::int32_t line;
    const char* shown;
  };
  // The source is shown only when the code contains the external procedure token and there is a
  // line number to look it up. If either is missing, the compiled text is kept.
  const Case cases[] = {
      {"procedure output", {kTokExternalProcOutput, kTokEnd}, 2,
       " call Counter(3 : y)"},
      {"other code", {kTokEnd}, 2, "y=Counter(' ',3,1,1,5,1)"},
      {"no line", {kTokExternalProcOutput, kTokEnd}, 0,
       "y=Counter(' ',3,1,1,5,1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A free-standing record suffices, since the cases vary only its code and line number.
    EquationRec e;
    e.PolArray = c.code;
    e.LineNo = c.line;
    EXPECT_EQ(FixCall("y=Counter(' ',3,1,1,5,1)", e), c.shown);
  }
}

TEST_F(ResidualListingTest, ModuleVariablesAreBoldByTheirShownNames) {
  Solve(
      "MODULE Half(c : d)\n  d = c / 2\nEND\n"
      "CALL Half(8 : q)\n");
  const ResidualListing l = Build();
  std::vector<std::vector<std::string>> bold;
  // The line is found by its shown text, so the test also fails if the name isn't rewritten. The
  // bold span has to fit the rewritten name, not the stored one.
  for (const ResidualListingLine& line : l.lines)
    if (line.equation && line.text.ends_with("Half\\1.c=8"))
      bold.push_back(Marked(line, false));
  // A list of lists, so that a second matching line would fail the test as well.
  EXPECT_EQ(bold, (std::vector<std::vector<std::string>>{{"Half\\1.c"}}));
}

TEST_F(ResidualListingTest, SubscriptsShowTheirValues) {
  // These solved values feed the subscripts: i+1 gives 3, k-1 gives 3. No j exists, so X[j] has
  // nothing to show and stays.
  Solve("i = 2\nk = 4\ndim = 7\n");
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  // With 250 blanks in front, the first X stands at position 251 and its bracket at 252, still
  // within 255. The second bracket is at 259 and is left alone.
  const std::string far(250, ' ');
  // In "first index shrinks", i+0+0+0 becomes 2 and the text loses six characters, yet the k
  // behind it and the one in X[k] must still be found at their new places.
  const Case cases[] = {
      {"index expression", "X[i+1] = 5", "X[3] = 5"},
      {"two indices", "A[i,k-1] = 1", "A[2,3] = 1"},
      {"range", "s = SUM(X[1..5])", "s = SUM(X[1..5])"},
      {"unknown index", "X[j] = 1", "X[j] = 1"},
      {"number prefix", "y = 1.5E[2]", "y = 1.5E[2]"},
      {"whole dimension", "X[-] = 1", "X[7] = 1"},
      {"first index shrinks", "A[i+0+0+0,k] = X[k]", "A[2,4] = X[4]"},
      {"beyond position 255", far + "X[i] + X[i] = 1", far + "X[2] + X[i] = 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpandSubscripts(c.text, ShownIndexValue), c.shown);
  }
}

TEST_F(ResidualListingTest, StatusLineListsEachVariableOnce) {
  Solve("x + y = 3\nx - y + x = 1.5\n");
  Var("x").Units = "m";
  Var("y").Units = "m";
  // Matches "x-y+x=1.5", in which x occurs twice; that is what the check for a single entry relies
  // on.
  EquationRec& e = Eqn("x - y");
  const std::string with = StatusLineText(*G().MainBlock, e, true);
  // One character precedes the first name, so x= is expected at index 1. The next search starts at
  // 2 to pass over this entry and find a repeated one.
  EXPECT_EQ(with.find("x="), 1u) << with;
  EXPECT_EQ(with.find("x=", 2), std::string::npos) << with;
  EXPECT_NE(with.find(" [m]   "), std::string::npos) << with;
  const std::string without = StatusLineText(*G().MainBlock, e, false);
  EXPECT_EQ(without.find('['), std::string::npos) << without;
  EXPECT_TRUE(without.ends_with("   "));
}

TEST_F(ResidualListingTest, CheckUnitsRewritesOnlyTheUnitsField) {
  Solve("x + y = 3\nx - y = 1\n");
  Var("x").Units = "m";
  Var("y").Units = "m";
  EquationRec& e = Eqn("x - y");
  // Unusual numbers, so that a rewrite that disturbs the neighbouring fields would show.
  e.CountUse = 17;
  e.TimeEqn = 23;
  ResidualListing l = Build(/*units=*/true);
  const std::string before = LineOf(l, e).text;
  ASSERT_EQ(Fields(before)[3], " ? ");
  Var("x").Units = "";
  Var("y").Units = "";
  // Works on the existing listing in place: only the mark in the equation's line changes and
  // nothing is rebuilt.
  const UnitCheckOnLine ok = CheckUnitsOnLine(l, *G().MainBlock, e);
  EXPECT_FALSE(ok.problem);
  std::vector<std::string> f = Fields(LineOf(l, e).text);
  // A rewritten mark is one character wider than a built one: " OK " against " OK", and "  ? "
  // against " ? ".
  EXPECT_EQ(f[3], " OK ");
  EXPECT_EQ(f[4], "17");
  EXPECT_EQ(f[5], "23");
  Var("x").Units = "m";
  Var("y").Units = "s";
  const UnitCheckOnLine bad = CheckUnitsOnLine(l, *G().MainBlock, e);
  EXPECT_TRUE(bad.problem);
  EXPECT_TRUE(bad.question.ends_with("  Show Variable Information?"));
  // The finding comes back in the result, and the global error state must be left without an error
  // or warning.
  EXPECT_FALSE(HasErrorOrWarning(ErrorState()));
  // Fields returns copies, so the line has to be split again after the second check.
  f = Fields(LineOf(l, e).text);
  EXPECT_EQ(f[3], "  ? ");
  EXPECT_EQ(f[4], "17");
}

TEST_F(ResidualListingTest, JumpSelectsTheEquationInTheEquationsText) {
  Solve("x + y = 3\nx - y = 1\n");
  EquationRec& e = Eqn("x - y");
  // Emptied first, so that the count below covers only what the jump adds.
  G().EditorEffects.clear();
  JumpToEquation(&e);
  ASSERT_EQ(G().EditorEffects.size(), 2u);
  // The order matters: the Equations window is shown first, then the text is selected in it.
  EXPECT_EQ(G().EditorEffects[0].Kind, EditorEffectKind::ShowEquations);
  const EditorEffect& select = G().EditorEffects[1];
  EXPECT_EQ(select.Kind, EditorEffectKind::Select);
  // The second line starts behind "x + y = 3\n" (10 characters).
  EXPECT_EQ(G().EquationsText.Text.substr(
                static_cast<std::size_t>(select.Start),
                static_cast<std::size_t>(select.Stop - select.Start)),
            "x - y = 1");
  EXPECT_EQ(select.Start, 10);
  EXPECT_EQ(select.Value, 2);
}

TEST_F(ResidualListingTest, DisablingUnitCheckingOutlivesACompile) {
  Solve("x + y = 3\nx - y = 1\n");
  ResidualListing l = Build(/*units=*/true);
  EquationRec& e = Eqn("x - y");
  ASSERT_TRUE(e.DoCheckUnits);
  ToggleUnitChecking(l, e);
  // The list keeps the compiled text without blanks, which doesn't depend on the equation record
  // and so can be matched again after the next compile.
  EXPECT_EQ(G().UncheckedEquationList, (std::vector<std::string>{"x-y=1"}));
  EXPECT_EQ(Fields(LineOf(l, e).text)[3], "  X ");
  ToggleUnitChecking(l, e);
  EXPECT_TRUE(G().UncheckedEquationList.empty());
  // A third toggle, because the second had switched checking on again; the equation must be
  // unchecked when the next solve compiles.
  ToggleUnitChecking(l, e);
  Solve("x + y = 3\nx - y = 1\n");
  // Looked up again by its text, since e refers to a record from before the second solve.
  EXPECT_FALSE(Eqn("x - y").DoCheckUnits);
  EXPECT_TRUE(Eqn("x + y").DoCheckUnits);
  l = Build(/*units=*/true);
  EXPECT_EQ(Fields(LineOf(l, Eqn("x - y")).text)[3], " X ");
}

TEST_F(ResidualListingTest, UncheckedEquationStaysUncheckedAfterSaveAndOpen) {
  Solve("x + y = 3\nx - y = 1\n");
  ResidualListing l = Build(/*units=*/true);
  ToggleUnitChecking(l, Eqn("x - y"));
  bool ok = false;
  const std::vector<std::uint8_t> bytes =
      BuildDocumentBytes(ProgramSectionTable(), /*compatible=*/false, ok);
  ASSERT_TRUE(ok);
  const std::filesystem::path file = temp_.path() / "Unchecked.KYV";
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before it is read below.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  // Replaces the whole program state, so the unchecked equation can come back only from the file.
  // The listing l still belongs to the old state and must not be used from here on.
  ResetGlobals(std::make_unique<ScriptedServices>(),
               std::make_unique<ManualClock>());
  G().ProgramFolder = SourceDataFolder();
  G().ConfigFolder = temp_.path();
  InitializeProgram();
  DocumentOpenRequest request;
  request.FileName = file.string();
  ASSERT_TRUE(ReadDocumentFile(ProgramSectionTable(), request));
  G().EquationsText.Modified = true;
  (void)RunSolveCommand(CalcWindowsRec{});
  ASSERT_FALSE(HasError(ErrorState()));
  EXPECT_FALSE(Eqn("x - y").DoCheckUnits);
  // The other equation must still be checked; otherwise a reader that switched off checking for
  // everything would pass.
  EXPECT_TRUE(Eqn("x + y").DoCheckUnits);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

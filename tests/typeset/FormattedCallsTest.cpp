// FormattedCallsTest.cpp - the typesetter on compiled calls: built-in
// functions, property functions, tables, integrals, sums, routine and
// block calls, CONVERT, and the errors of the call rules. Fonts as in the
// layout tests: a character is size div 2 wide, "Hg" size + size div 4
// high, at the base size 16.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FixedWidthFontMetrics.h"
#include "LktFixture.h"
#include "ProgramFixture.h"
#include "TableWindowFixture.h"
#include "TempDir.h"
#include "compiler/CompileDriver.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/ExternalRecs.h"
#include "core/model/Globals.h"
#include "core/model/PropertyObject.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "typeset/FormattedLayout.h"

namespace kyv {
namespace KYV_TEST_UID {

// A drawn item's text with its style and drawing kind.
struct Mark {
  // The defaults describe plain text, so a bare {"x"} in an expected list stands for an unstyled
  // item of kind kItemText.
  std::string S;
  int Style = kItemStylePlain;
  int Special = kItemText;
  // Compares text, style and kind only. Sizes and boxes are not part of a Mark; a test that
  // depends on them has to read the SItemRec itself.
  bool operator==(const Mark&) const = default;
};

// GoogleTest finds this operator through the namespace of Mark and uses it to print mismatches, so
// it has to stay in the same namespace as the struct.
std::ostream& operator<<(std::ostream& os, const Mark& m) {
  return os << "{\"" << m.S << "\", " << m.Style << ", " << m.Special << "}";
}

Mark Bold(std::string s) { return {std::move(s), kItemStyleBold, kItemText}; }
Mark Greek(std::string s) { return {std::move(s), kItemStyleGreek, kItemText}; }
// Looks the same as a plain separator but differs in Special, so Break(", ") never equals kComma.
// The expected lists use this to tell the arguments of routine calls from those of built-in
// functions.
Mark Break(std::string s) {
  return {std::move(s), kItemStylePlain, kItemBreakable};
}

// Flattens a chain into comparable values. Items of size 0 are dropped, but an item with a size
// and an empty text is kept, which is why some expected lists contain {""}. A null chain gives an
// empty list.
std::vector<Mark> Marks(const SItemRec* chain) {
  std::vector<Mark> out;
  // Each item owns the next one, so the raw pointer is valid only while the caller keeps the
  // chain. The marks hold copies and may outlive it.
  for (const SItemRec* p = chain; p; p = p->next.get())
    if (p->Size > 0) out.push_back({p->S, p->Style, p->SpecialChar});
  return out;
}

// Separates the sides of an equation, while kAssign is expected where a function or procedure body
// assigns with ":=".
const std::string kEq = "  =  ";
const std::string kAssign = " := ";
// The sign is a single byte, so the whole text is three chars long and not a UTF-8 sequence.
const std::string kTimes = std::string{' ', '\xB7', ' '};
const Mark kOpen{"("};
const Mark kClose{")"};
const Mark kComma{", "};

class FormattedCallsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().FormatInfo.ShowSubscripts = true;
    // The two font values must agree with the fixed-width metrics: at size 16 the height is 16 +
    // 16 / 4 = 20.
    ts_.FontSize = 16;
    ts_.FontHeight = 20;
    ts_.IndentIf = 24;
  }

  // Replaces the program text and compiles it, recording a non-fatal failure with the message and
  // the source. The result lets a caller choose between stopping the test and going on with its
  // next case.
  static bool Compile(const std::string& text) {
    SetEquations(text);
    // The report text is half of the failure check below. Left in place, a message from an earlier
    // compilation in the same test would count against this one.
    G().LastErrorReport.Text.clear();
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    // A failure can show up either as a set error state or as a report text, so both are looked
    // at.
    const bool failed = HasError() || !G().LastErrorReport.Text.empty();
    EXPECT_FALSE(failed) << ErrorNumber() << " " << G().LastErrorReport.Text
                         << " compiling " << text;
    // Done whether or not the compilation failed, so that the formatting that follows starts from
    // the main program as current block.
    G().CurrentBlock = G().MainBlock;
    return !failed;
  }

  // The main program's equation whose stored text (without the mark "~")
  // starts with `start`.
  static EquationRec* Eqn(std::string start) {
    // The match ignores case and runs against PEqn, not the source line: callers pass "v=" for a
    // source that reads "v = INTEGRAL(...)". Including the "=" keeps a longer name that begins
    // with v from matching.
    start = UpperAscii(start);
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn) {
      std::string text = UpperAscii(e->PEqn);
      if (!text.empty() && text.front() == '~') text.erase(0, 1);
      if (text.starts_with(start)) return e;
    }
    // Marks the test as failed without leaving it, so the caller still receives a null pointer
    // here.
    ADD_FAILURE() << "no equation " << start;
    return nullptr;
  }

  // The routine `name`'s equation whose text starts with `start`.
  static EquationRec* RoutineEqn(const std::string& name,
                                 const std::string& start, int& routine) {
    // Slot 0 is skipped and empty slots are tolerated. The index found is the routine number that
    // doFormatEqn takes as its third argument; equations of the main program are formatted with 0
    // there.
    for (std::size_t r = 1; r < G().FuncProcTable.size(); ++r) {
      FuncProcRec* p = G().FuncProcTable[r].get();
      if (!p || UpperAscii(p->Name) != UpperAscii(name)) continue;
      // Set as soon as the name matches, before any equation is found. If no routine has the name,
      // the caller's value stays as it was.
      routine = static_cast<int>(r);
      for (EquationRec* e = p->FirstEqnHndl; e; e = e->NextEqn) {
        std::string text = UpperAscii(e->PEqn);
        if (!text.empty() && text.front() == '~') text.erase(0, 1);
        if (text.starts_with(UpperAscii(start))) return e;
      }
    }
    ADD_FAILURE() << "no equation " << start << " in " << name;
    return nullptr;
  }

  // Every shown statement of the main program, in order.
  std::vector<std::vector<Mark>> Page() {
    // Rows are the shown statements, not the equations: hidden equations and those that give no
    // chain add nothing. An index into the page therefore need not be the equation's place in the
    // list.
    std::vector<std::vector<Mark>> page;
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn) {
      if (e->EHide) continue;
      SItemChain c = ts_.doFormatEqn(e, 0, 0);
      EXPECT_FALSE(HasError()) << ErrorNumber() << " in " << e->PEqn;
      // A null chain is accepted without complaint here because the error state was checked just
      // before; it means that the equation shows nothing of its own.
      if (c) page.push_back(Marks(c.get()));
    }
    return page;
  }

  // A table window of `kind` with one table per name, each with one
  // column per title.
  static void TableWindow(
      std::int32_t kind,
      const std::vector<std::pair<std::string, std::vector<std::string>>>&
          tables) {
    test::MakeTableWindow(kind, tables);
  }

  struct Case {
    const char* name;
    const char* equations;  // the first one is shown
    std::vector<Mark> shown;
  };

  // Typesets the head of the main program's equation list, so the statement under test has to be
  // the first equation of its case. A case that does not compile is skipped after its failure is
  // recorded, while a formatting error or a null chain ends the loop.
  void ExpectFirstShown(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (!Compile(c.equations)) continue;
      SItemChain chain = ts_.doFormatEqn(G().MainBlock->FirstEqnHndl, 0, 0);
      ASSERT_FALSE(HasError()) << ErrorNumber();
      // Checked before the comparison because Marks() would turn a null chain into an empty list
      // and report it merely as different contents.
      ASSERT_TRUE(chain);
      EXPECT_EQ(Marks(chain.get()), c.shown);
    }
  }

  // Declared ahead of the typesetter, which is given the metrics in its initializer: members are
  // constructed in declaration order and destroyed in reverse.
  FixedWidthTypesetMetrics metrics_;
  FormattedTypesetter ts_{metrics_};
};

TEST_F(FormattedCallsTest, ShowsEachFamilyOfCalls) {
  // The later equations of a case only give values to the names used in the first. In the CONVERT
  // case 1 kJ is 1000 J, so 1000 times J stands above the bar and kJ below it, between two convert
  // bars. SUM and PRODUCT put the lower limit, with its index, before the upper one.
  const std::vector<Case> cases = {
      {"property call with its inputs labelled",
       "h = Enthalpy(Water, T=300, P=100)",
       {{"h"},
        {kEq},
        Bold("h"),
        kOpen,
        {"Water"},
        {", T = "},
        {"300"},
        {", P = "},
        {"100"},
        kClose}},
      {"density as the Greek rho",
       "d = Density(Water, T=300, P=100)",
       {{"d"},
        {kEq},
        Greek("r"),
        kOpen,
        {"Water"},
        {", T = "},
        {"300"},
        {", P = "},
        {"100"},
        kClose}},
      {"fluid held in a string variable",
       "h = Enthalpy(F$, T=300, P=100)\nF$ = 'Water'",
       {{"h"},
        {kEq},
        Bold("h"),
        kOpen,
        {"F$"},
        {", T = "},
        {"300"},
        {", P = "},
        {"100"},
        kClose}},
      {"fluid constant",
       "m = MolarMass(Water)",
       {{"m"}, {kEq}, Bold("MolarMass"), kOpen, {"Water"}, kClose}},
      {"GAMMA as the bold Greek capital",
       "g = GAMMA_(x)\nx = 2",
       {{"g"}, {kEq}, {"G", kItemStyleBoldGreek}, kOpen, {"x"}, kClose}},
      {"CHI_SQUARE as chi and 2",
       "c = CHI_SQUARE(x, k)\nx = 2\nk = 3",
       {{"c"},
        {kEq},
        {"c2", kItemStyleBoldGreek},
        kOpen,
        {"x"},
        kComma,
        {"k"},
        kClose}},
      {"exponent on the name of a one-argument call",
       "s = sin(x)^2\nx = 2",
       {{"s"}, {kEq}, Bold("sin"), {"2"}, kOpen, {"x"}, kClose}},
      {"RANDOM without its seed: no trailing separator",
       "r = RANDOM(a, b)\na = 1\nb = 2",
       {{"r"},
        {kEq},
        Bold("RANDOM"),
        kOpen,
        {"a"},
        kComma,
        {"b"},
        {" "},
        {""},
        kClose}},
      {"list function",
       "m = MIN(a, b, c)\na = 1\nb = 2\nc = 3",
       {{"m"},
        {kEq},
        Bold("Min"),
        kOpen,
        {"a"},
        kComma,
        {"b"},
        kComma,
        {"c"},
        kClose}},
      {"list function over a range shows the range once",
       "m = MAX(v[1..3])\nv[1] = 1\nv[2] = 2\nv[3] = 3",
       {{"m"}, {kEq}, Bold("Max"), kOpen, {"v_1..3"}, {""}, {""}, kClose}},
      {"IF with its five arguments",
       "i = IF(a, b, c, d, e)\na=1\nb=2\nc=3\nd=4\ne=5",
       {{"i"},
        {kEq},
        Bold("If "),
        kOpen,
        {"a"},
        kComma,
        {"b"},
        kComma,
        {"c"},
        kComma,
        {"d"},
        kComma,
        {"e"},
        kClose}},
      {"UnitSystem",
       "u = UnitSystem('SI')",
       {{"u"}, {kEq}, Bold("UnitSystem('SI')")}},
      {"UncertaintyOf shows its one argument",
       "u = UncertaintyOf(x)\nx = 2",
       {{"u"}, {kEq}, Bold("UncertaintyOf"), kOpen, {"x"}, kClose}},
      {"INTEGRALVALUE names its variable",
       "v = IntegralValue(t, x)\nt = 1\nx = 2",
       {{"v"},
        {kEq},
        Bold("INTEGRALVALUE"),
        kOpen,
        {"t"},
        kComma,
        {"x"},
        kClose}},
      {"ConvertTemp shows its scales",
       "t = ConvertTemp(C, K, 300)",
       {{"t"},
        {kEq},
        Bold("ConvertTemp"),
        kOpen,
        {"C"},
        kComma,
        {"K"},
        kComma,
        {"300"},
        kClose}},
      {"CONVERT as a unit fraction in plain strokes",
       "y = CONVERT(kJ, J)",
       {{"y"},
        {kEq},
        {"", 0, kItemConvertBar},
        {"1000"},
        Break(kTimes),
        {"J"},
        {"", 0, kItemFractionBar},
        {"kJ"},
        {"", 0, kItemConvertBar}}},
      {"SUM as a sigma with its limits",
       "s = SUM(x[i], i=1, 10)\nDUPLICATE k=1,10\nx[k] = k\nEND",
       {{"s"},
        {kEq},
        {"S", kItemStyleGreek, kItemSum},
        {"i=1"},
        {"10"},
        kOpen,
        {"x_i\xA0"},
        kClose}},
      {"PRODUCT as a pi",
       "p = PRODUCT(x[i], i=1, 3)\nx[1] = 1\nx[2] = 2\nx[3] = 3",
       {{"p"},
        {kEq},
        {"P", kItemStyleGreek, kItemProduct},
        {"i=1"},
        {"3"},
        kOpen,
        {"x_i\xA0"},
        kClose}},
  };
  ExpectFirstShown(cases);
}

TEST_F(FormattedCallsTest, CallsWithSeveralOutputsShowOnceOnTheLast) {
  // pq and sp have two outputs each, mo has one, and fm is used inside an equation, so the four
  // kinds of user routine are covered in one program.
  ASSERT_TRUE(
      Compile("PROCEDURE pq(a, b : c, d)\n  c := a + b\n  d := a - b\nEND\n"
              "SUBPROGRAM sp(x : y, z)\n  y = 2*x\n  z = 3*x\nEND\n"
              "MODULE mo(x : y)\n  y = 2*x\nEND\n"
              "FUNCTION fm(a, b)\n  fm := a*b\nEND\n"
              "CALL pq(1, 2 : c1, d1)\n"
              "CALL sp(4 : y1, z1)\n"
              "CALL mo(5 : y2)\n"
              "w = fm(c1, 3)\n"));
  // One row per statement although pq and sp each yield two values. Inputs and outputs are parted
  // by " :", and the arguments by breakable separators, also in the function call fm(c1, 3).
  const std::vector<std::vector<Mark>> expected = {
      {{"Call  "},
       Bold("pq"),
       kOpen,
       {"1"},
       Break(", "),
       {"2"},
       {" :"},
       {"c1"},
       Break(", "),
       {"d1"},
       kClose},
      {{"Call  "},
       Bold("sp"),
       kOpen,
       {"4"},
       {" :"},
       {"y1"},
       Break(", "),
       {"z1"},
       kClose},
      {{"Call  "}, Bold("mo"), kOpen, {"5"}, {" :"}, {"y2"}, kClose},
      {{"w"}, {kEq}, Bold("fm"), kOpen, {"c1"}, Break(", "), {"3"}, kClose},
  };
  // The whole page is compared, so a second row for the same call would fail the test just as a
  // missing one would.
  EXPECT_EQ(Page(), expected);
}

TEST_F(FormattedCallsTest, ExternalRoutinesShowPlainSeparatorsAndTheirCall) {
  // The records are put straight into the global lists instead of being loaded from a library.
  // Name carries the spelling expected on the page, UCName its upper-case form.
  ExternalFunctionRec f;
  f.Name = "Friction";
  f.UCName = "FRICTION";
  f.RoutineNumber = 1;
  G().External.Functions.push_back(std::move(f));
  ExternalProcedureRec p;
  p.Name = "Counter";
  p.UCName = "COUNTER";
  // The next number: the program's own procedures are listed already.
  p.RoutineNumber = ++G().External.NExternalProcedures;
  G().External.Procedures.push_back(std::move(p));
  // Has to come after both records are registered, since the compiler must be able to resolve
  // Friction and Counter when it reads the text.
  ASSERT_TRUE(
      Compile("f = Friction(a, b)\nCALL Counter(3, 4 : s, d)\n"
              "a = 1\nb = 2\n"));
  const std::vector<std::vector<Mark>> page = Page();
  // A lower bound is enough: the equations for a and b are statements too and may follow the two
  // rows examined here.
  ASSERT_GE(page.size(), 2u);
  // The external function takes the plain kComma like a built-in one, while the procedure call
  // below it expects breakable separators.
  EXPECT_EQ(page[0], (std::vector<Mark>{{"f"},
                                        {kEq},
                                        Bold("Friction"),
                                        kOpen,
                                        {"a"},
                                        kComma,
                                        {"b"},
                                        kClose}));
  EXPECT_EQ(page[1], (std::vector<Mark>{{"Call  "},
                                        Bold("Counter"),
                                        kOpen,
                                        {"3"},
                                        Break(", "),
                                        {"4"},
                                        {" :"},
                                        {"s"},
                                        Break(", "),
                                        {"d"},
                                        kClose}));
}

TEST_F(FormattedCallsTest, StatementsOfRoutines) {
  ASSERT_TRUE(
      Compile("FUNCTION w(x, y)\n  PRINT 'out.txt', x, y\n  w := 2*x\nEND\n"
              "PROCEDURE q(a : b)\n"
              "  CALL ERROR('This message is forty characters long!!', a)\n"
              "  b := A[a+1, a-1, a]\nEND\n"
              "z = w(1, 2)\nCALL q(1 : s)\n"));
  // Unlike the fixture's Case, this one locates its statement by routine and beginning, because
  // the statements lie inside routine bodies and are not the first of the main program.
  struct Case {
    const char* routine;
    const char* start;
    std::vector<Mark> shown;
  };
  const std::string dash(1, kEnDash);
  // The ERROR message is longer than what is shown: its first 26 characters, up to "char", are
  // kept, followed by ".." and the closing quote. In the array element each index expression is
  // split into its own items, with a plain "," between indices and no brackets.
  const std::vector<Case> cases = {
      // The hidden left side keeps empty items.
      {"w",
       "print",
       {{""},
        {""},
        Bold("Print"),
        {"'out.txt'"},
        kComma,
        {"x"},
        kComma,
        {"y"}}},
      {"q",
       "ERROR",
       {Bold("Call ERROR"),
        kOpen,
        {"'This message is forty char..'"},
        kComma,
        {"a"},
        kClose}},
      {"q",
       "b",
       {{"b"},
        {kAssign},
        {" A"},
        {"a"},
        {"+"},
        {"1"},
        {","},
        {"a"},
        {dash},
        {"1"},
        {","},
        {"a"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    int routine = 0;
    EquationRec* e = RoutineEqn(c.routine, c.start, routine);
    ASSERT_TRUE(e);
    // The routine number has to be the one found together with the equation; the fixture's other
    // helpers pass 0 because they format the main program.
    SItemChain chain = ts_.doFormatEqn(e, 0, routine);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    ASSERT_TRUE(chain);
    EXPECT_EQ(Marks(chain.get()), c.shown);
  }
}

TEST_F(FormattedCallsTest, TablesByNameAndColumnsByTitle) {
  // The window must exist before the cases compile, as they refer to its tab and columns. The
  // third title has a second part after "\r", yet the first case names the column as 'Flow' alone
  // and expects just that back.
  TableWindow(kLookupKind, {{"Lookup 1", {"A", "B\r[m]", "Flow\r[kg/s]"}}});
  // Lookup and LookupCol put the table and its separator into a single item, whereas Interpolate1
  // has them as two. A string variable is shown bare as T$, a literal tab name in quotes.
  const std::vector<Case> cases = {
      {"a column of a tab by its title",
       "y = Lookup('Lookup 1', 2, 'Flow')",
       {{"y"},
        {kEq},
        Bold("Lookup"),
        kOpen,
        {"'Lookup 1', "},
        {"2"},
        kComma,
        {"'Flow'"},
        kClose}},
      {"a table named by a string variable",
       "y = LookupCol(T$, 2, 5)\nT$ = 'Lookup 1'",
       {{"y"},
        {kEq},
        Bold("LookupCol"),
        kOpen,
        {"T$, "},
        {"2"},
        kComma,
        {"5"},
        kClose}},
      {"interpolation over columns of a tab",
       "y = Interpolate1('Lookup 1', 'A', 'B', B=2)",
       {{"y"},
        {kEq},
        Bold("Interpolate1"),
        kOpen,
        {"'Lookup 1'"},
        kComma,
        {"'A'"},
        kComma,
        {"'B'"},
        kComma,
        {"B = "},
        {"2"},
        kClose}},
  };
  ExpectFirstShown(cases);
}

TEST_F(FormattedCallsTest, IntegralSignWithItsLimits) {
  ASSERT_TRUE(Compile("v = INTEGRAL(y, t, 0, 1)\ny = 2*t\n"));
  // Kept in a variable to the end of the test, because the raw pointers to the sign and its limits
  // below point into this chain.
  SItemChain with = ts_.doFormatEqn(Eqn("v="), 0, 0);
  ASSERT_TRUE(with);
  // Both limits follow the sign directly, ahead of the parenthesised integrand; the variable comes
  // last as "d" and "t" after a blank.
  const std::vector<Mark> limits = {{"v"}, {kEq},  {"\xBA", 0, kItemIntegral},
                                    {"0"}, {"1"},  kOpen,
                                    {"y"}, kClose, {" "},
                                    {"d"}, {"t"}};
  EXPECT_EQ(Marks(with.get()), limits);
  // The limits are 4 smaller and narrowed to 70 %: "0" is 3 + 8 = 11
  // wide, round(7.7) = 8; the lower one starts at the sign's left plus its
  // width, the upper one a pixel further.
  const SItemRec* sign = with.get();
  while (sign->SpecialChar != kItemIntegral) sign = sign->next.get();
  // Relies on the order checked above: the item after the sign is the lower limit, and the one
  // after that the upper limit.
  const SItemRec* low = sign->next.get();
  const SItemRec* high = low->next.get();
  // The base size of 16 less 4.
  EXPECT_EQ(low->Size, 12);
  EXPECT_EQ(high->Size, 12);
  EXPECT_EQ(low->Box.Right - low->Box.Left, 8);
  EXPECT_EQ(low->Box.Left, sign->Box.Left + sign->Width);
  EXPECT_EQ(high->Box.Left, sign->Box.Left + sign->Width + 1);
  // Vertical positions grow downwards, so this says that the upper limit ends above the point
  // where the lower one begins, without overlap.
  EXPECT_LT(high->Box.Bottom, low->Box.Top);

  ASSERT_TRUE(Compile("v = INTEGRAL(y, t)\ny = 2*t\n"));
  SItemChain without = ts_.doFormatEqn(Eqn("v="), 0, 0);
  ASSERT_TRUE(without);
  // The same list as with limits, less the two limit items; nothing empty is left in their place.
  const std::vector<Mark> bare = {{"v"}, {kEq}, {"\xBA", 0, kItemIntegral},
                                  kOpen, {"y"}, kClose,
                                  {" "}, {"d"}, {"t"}};
  EXPECT_EQ(Marks(without.get()), bare);
}

TEST_F(FormattedCallsTest, DividedIntegralLimitsWriteFractionsInline) {
  // A division after the second separator of an equation-based integral
  // writes the equation's fractions inline up to the last integral; later
  // ones and those of integrals without such a limit are stacked.
  struct Case {
    const char* equations;
    int inline_fractions;
    int stacked_fractions;
  };
  // In the second case y/z and a/b are both inline, giving 2 and 0. With a limit of 1 instead of
  // a/b, the same y/z is stacked, giving 0 and 1. In the fourth, a/b is inline but c/d stands
  // after the integral and is stacked, giving 1 and 1.
  const Case cases[] = {
      {"v = INTEGRAL(y, t, 0, a/b)\ny = 2*t\na=1\nb=3", 1, 0},
      {"v = INTEGRAL(y/z, t, 0, a/b)\ny = 2*t\nz=2\na=1\nb=3", 2, 0},
      {"v = INTEGRAL(y/z, t, 0, 1)\ny = 2*t\nz=2", 0, 1},
      {"v = INTEGRAL(y, t, 0, a/b) + c/d\ny = 2*t\na=1\nb=3\nc=4\nd=5",
       1, 1},
      {"v = a/b\na=1\nb=3", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equations);
    ASSERT_TRUE(Compile(c.equations));
    SItemChain shown = ts_.doFormatEqn(Eqn("v="), 0, 0);
    ASSERT_TRUE(shown);
    int inline_fractions = 0;
    int stacked_fractions = 0;
    for (const SItemRec* p = shown.get(); p; p = p->next.get()) {
      // An inline fraction leaves a " / " text in the chain and a stacked one leaves a bar item,
      // so the two counts do not overlap.
      if (p->S == " / ") ++inline_fractions;
      if (p->SpecialChar == kItemFractionBar) ++stacked_fractions;
    }
    EXPECT_EQ(inline_fractions, c.inline_fractions);
    EXPECT_EQ(stacked_fractions, c.stacked_fractions);
  }
}

TEST_F(FormattedCallsTest, ErrorsOfTheCallRules) {
  // Needed by the lookup case, whose equation must compile properly before its table code is
  // changed.
  TableWindow(kLookupKind, {{"Lookup 1", {"A", "B"}}});
  struct Case {
    const char* name;
    const char* equations;
    // Changes the compiled record in place. Working after compilation gives the typesetter states
    // that the source text alone does not lead to here; the lambdas capture nothing, so they
    // convert to plain function pointers.
    void (*spoil)(EquationRec&);
    int error;
    // The help context expected after the error; 0 means that the typesetter left it alone.
    int help;
  };
  const std::vector<Case> cases = {
      {"a member without a name", "g = GAMMA_(x)\nx = 2",
       [](EquationRec& e) { e.ConArray[0] = 99; }, kErrSyntaxNameBlank, 0},
      {"no property object of the call's code",
       "h = Enthalpy(Water, T=300, P=100)",
       [](EquationRec& e) { e.PropFuncs.clear(); }, kErrNestedPropertyCalls, 0},
      {"an integral number without record", "v = INTEGRAL(y, t, 0, 1)",
       [](EquationRec& e) { e.ConArray[2] = 88889; }, kErrIntegralsNested, 0},
      {"a lookup file that is not loaded", "y = Lookup('Lookup 1', 2, 1)",
       // The tab's code (1, negated, after the member) becomes file 5.
       [](EquationRec& e) { e.ConArray[1] = -5; }, kErrLookupTableMissing, 8},
      {"a fluid name with one quote", "h = Enthalpy(Water, T=300, P=100)",
       [](EquationRec& e) { e.StrArray[0] = StoreStringValue("Wat'er"); },
       kErrUnmatchedQuotes, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!Compile(c.equations)) continue;
    EquationRec* e = G().MainBlock->FirstEqnHndl;
    c.spoil(*e);
    // Reset for each case, so a value left by the lookup case cannot be taken for the result of
    // the next one.
    G().NextHelpContext = 0;
    // On an error the typesetter must hand back no chain at all, not the part built so far.
    EXPECT_FALSE(ts_.doFormatEqn(e, 0, 0));
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(G().NextHelpContext, c.help);
    // The next Compile() reads the error state as a sign of failure, so the error provoked on
    // purpose is removed first.
    ClearError();
  }
}

TEST_F(FormattedCallsTest, ConvertOfAnEmptyUnitShowsOne) {
  // Compiled with two proper units so that all the items of the call are in place; only then is
  // one unit's code exchanged. Such a code is kUnitTextCode plus the number of the stored string,
  // held as a Real like the rest of ConArray.
  ASSERT_TRUE(Compile("y = CONVERT(kJ, J)"));
  EquationRec* e = G().MainBlock->FirstEqnHndl;
  // The first unit's text emptied: 1 over nothing shows "1" below the bar.
  e->ConArray[1] = static_cast<Real>(kUnitTextCode + StoreStringValue(""));
  SItemChain c = ts_.doFormatEqn(e, 0, 0);
  ASSERT_TRUE(c);
  const std::vector<Mark> shown = {{"y"},
                                   {kEq},
                                   {"", 0, kItemConvertBar},
                                   {"1000"},
                                   Break(kTimes),
                                   {"J"},
                                   {"", 0, kItemFractionBar},
                                   {"1"},
                                   {"", 0, kItemConvertBar}};
  EXPECT_EQ(Marks(c.get()), shown);
}

TEST_F(FormattedCallsTest, GreekNamesOfPropertyMembers) {
  // A density call turned into another member of a family by its token
  // and sub-code: the name follows them.
  struct Case {
    std::int32_t token;
    Real member;
    Mark name;
  };
  // Token and member choose the name together: with the same brine token, member 9 gives a Greek
  // letter and member 1 the bold word FreezingPt.
  const std::vector<Case> cases = {
      {kTokSolidLiquidBrine, 9, Greek("e")},
      {kTokSolidLiquidBrine, 3, Greek("a")},
      {kTokSolidLiquidBrine, 1, Bold("FreezingPt")},
      {kTokStateFunction, 7, Greek("b")},
      {kTokStateFunction, 2, Bold("Visc")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.S);
    // Compiled afresh for each case, because the previous round overwrote the token and the member
    // in the record.
    ASSERT_TRUE(Compile("d = Density(Water, T=300, P=100)"));
    EquationRec* e = G().MainBlock->FirstEqnHndl;
    // The token is held twice, in the equation's PolArray and in its property object, and both are
    // changed so that they still agree when the call is typeset.
    for (std::int32_t& t : e->PolArray)
      if (t == kTokVolume) t = c.token;
    e->PropFuncs[0]->CodeCharNo = c.token;
    e->ConArray[0] = c.member;
    SItemChain chain = ts_.doFormatEqn(e, 0, 0);
    ASSERT_TRUE(chain) << ErrorNumber();
    const std::vector<Mark> marks = Marks(chain.get());
    // The name is the third mark, after "d" and the equals sign, so fewer than three marks must
    // stop the test before the access.
    ASSERT_GE(marks.size(), 3u);
    EXPECT_EQ(marks[2], c.name);
  }
}

TEST_F(FormattedCallsTest, CallsWithoutTheirRecordOrMember) {
  // A subprogram's statements without their call record show every
  // argument all the same; an array element of another member shows as
  // the first one.
  ASSERT_TRUE(
      Compile("SUBPROGRAM sp(x : y, z)\n  y = 2*x\n  z = 3*x\nEND\n"
              "PROCEDURE q(a : b)\n  b := A[a+1, a]\nEND\n"
              "CALL sp(4 : y1, z1)\nCALL q(1 : s)\n"));
  // Only equations with a positive CallBlockNo lose their record; other statements keep theirs.
  for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
    if (e->CallBlockNo > 0) e->FirstFuncRefHndl = nullptr;
  const std::vector<std::vector<Mark>> page = Page();
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0], (std::vector<Mark>{{"Call  "},
                                        Bold("sp"),
                                        kOpen,
                                        {"4"},
                                        {" :"},
                                        {"y1"},
                                        Break(", "),
                                        {"z1"},
                                        kClose}));
  int routine = 0;
  EquationRec* element = RoutineEqn("q", "b", routine);
  ASSERT_TRUE(element);
  ASSERT_FALSE(element->ConArray.empty());
  element->ConArray[0] = 2;  // the member below the name
  SItemChain c = ts_.doFormatEqn(element, 0, routine);
  ASSERT_TRUE(c) << ErrorNumber();
  // The element was written with A's own indices a+1 and a, and the changed member must alter
  // neither the name nor the indices.
  EXPECT_EQ(Marks(c.get()),
            (std::vector<Mark>{
                {"b"}, {kAssign}, {" A"}, {"a"}, {"+"}, {"1"}, {","}, {"a"}}));
}

// A solid or liquid stored as a table is named by its place in the list
// of such tables, whatever the case it was written in.
TEST_F(FormattedCallsTest, TableStoredSubstancesShowTheirListedName) {
  TempDir dir;
  // With an empty path the library below would be a relative one, and the files would land in the
  // working directory.
  ASSERT_FALSE(dir.path().empty());
  G().ProgramFolder = dir.path();
  G().ConfigFolder = dir.path() / "config";
  const auto library =
      dir.path() / "USERLIB" / "KYV_SYSTEM" / "INCOMPRESSIBLE";
  // These spellings, taken from the file names, are the ones the page is expected to show.
  for (const char* name : {"Copper", "Granite"})
    WriteLktFile(library / (std::string(name) + ".LKT"),
                 {{"T", {250, 350}}, {"c", {0.4L, 0.4L}}});
  // Has to follow the folder settings and the writing of both files, since the list is made from
  // what is there at the time.
  ListIncompressibleSubstances();
  struct Row {
    const char* equation;
    const char* shown;
  };
  // Neither equation uses the spelling of its file, one being all lower case and the other all
  // upper case, so echoing the source text would fail.
  const Row rows[] = {
      {"c = Cp(copper, T=300)", "Copper"},
      {"c = Cp(GRANITE, T=300)", "Granite"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.equation);
    if (!Compile(r.equation)) continue;
    SItemChain chain = ts_.doFormatEqn(G().MainBlock->FirstEqnHndl, 0, 0);
    ASSERT_TRUE(chain) << ErrorNumber();
    const std::vector<Mark> marks = Marks(chain.get());
    ASSERT_GE(marks.size(), 5u);
    EXPECT_EQ(marks[3], kOpen);
    EXPECT_EQ(marks[4], Mark{r.shown});
  }
  // The list is global and would otherwise still name these two substances in later tests.
  IncompressibleSubstances() = {};
}

TEST_F(FormattedCallsTest, TableNamedByAStringValueShowsItQuoted) {
  TableWindow(kLookupKind, {{"Lookup 1", {"A", "B"}}});
  ASSERT_TRUE(Compile("y = LookupCol('Lookup 1', 2, 5)"));
  EquationRec* e = G().MainBlock->FirstEqnHndl;
  // The tab's code (1, negated, after the member 1) becomes a string
  // value's code.
  ASSERT_GE(e->ConArray.size(), 2u);
  // Pins the layout that the next assignment relies on. If the table's code moved to another slot,
  // the test would stop here instead of overwriting a different argument.
  ASSERT_EQ(e->ConArray[1], 1);
  e->ConArray[1] = -static_cast<Real>(kUnitTextCode + StoreStringValue("T2"));
  SItemChain chain = ts_.doFormatEqn(e, 0, 0);
  ASSERT_TRUE(chain) << ErrorNumber();
  const std::vector<Mark> marks = Marks(chain.get());
  ASSERT_GE(marks.size(), 5u);
  // The string's value is shown in quotes like a literal tab name, in one item with its separator,
  // unlike the bare T$ of a string variable.
  EXPECT_EQ(marks[4], Mark{"'T2', "});
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

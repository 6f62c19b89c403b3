// UnitStringAlgebraTest.cpp - unit-term lists and normalisation, the text
// helpers of the unit check, string-variable unit texts and the exponent
// set tests.
#include "units/UnitStringAlgebra.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UnitsFixture.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/text/StringTable.h"

namespace kyv {
namespace KYV_TEST_UID {

using UnitStringAlgebraTest = UnitsTest;

using Terms = std::vector<std::pair<std::string, Real>>;

// Reduces the list to plain pairs so one comparison covers names, exponents and order together.
// The match is exact, with case significant, so a test also pins down which spelling of a merged
// name is kept.
Terms TermsOf(const UnitTermList& list) {
  Terms terms;
  for (const UnitTermRec& t : list) terms.emplace_back(t.Name, t.Exponent);
  return terms;
}

// The sign starts at the value given and turns at a slash, and each name takes its own power times
// that sign. In "kg*m/s^2" the slash makes the sign -1, so s with power 2 is entered as -2. A
// repeated name adds to the term already there: "m*M" gives 1 + 1 = 2 under the first spelling,
// and "m/m" leaves m in the list with exponent 0 instead of removing it.
TEST_F(UnitStringAlgebraTest, AddUnitTerms) {
  // The \xC0 literals are split in two because a hex escape takes in every hex digit that follows;
  // written in one piece, the digit of the exponent would become part of the character.
  const struct {
    const char* name;
    const char* text;
    // Sign given to the first term. With -1 the text "kg/m" comes out inverted, kg at -1 and m at
    // +1, which is how a group below a slash can be entered.
    Real sign;
    Terms expected;
  } cases[] = {
      {"product and quotient",
       "kg*m/s^2",
       1.0L,
       {{"kg", 1.0L}, {"m", 1.0L}, {"s", -2.0L}}},
      {"one over", "1/s", 1.0L, {{"1", 1.0L}, {"s", -1.0L}}},
      {"digit inside a name", "h2o", 1.0L, {{"h2o", 1.0L}}},
      {"digit closing a name",
       "lbm/ft3",
       1.0L,
       {{"lbm", 1.0L}, {"ft3", -1.0L}}},
      {"negative start", "kg/m", -1.0L, {{"kg", -1.0L}, {"m", 1.0L}}},
      {"names merge ignoring case", "m*M", 1.0L, {{"m", 2.0L}}},
      {"exponent sums to zero", "m/m", 1.0L, {{"m", 0.0L}}},
      {"fraction", "m^0.5", 1.0L, {{"m", 0.5L}}},
      {"hyphen separates", "N-m", 1.0L, {{"N", 1.0L}, {"m", 1.0L}}},
      {"marker minus negates the rest",
       "s^\xC0"
       "1*m",
       1.0L,
       {{"s", -1.0L}, {"m", -1.0L}}},
      {"digits before digits belong to no name",
       "m23",
       1.0L,
       {{"m", 1.0L}, {"3", 1.0L}}},
      {"exponent not a number counts 0", "m^.", 1.0L, {{"m", 0.0L}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnitTermList list;
    AddUnitTerms(c.text, c.sign, list);
    EXPECT_EQ(TermsOf(list), c.expected);
  }
  // A name is cut at 30 characters. The five left over must not start a second term, hence the
  // check on the size.
  UnitTermList long_name;
  AddUnitTerms(std::string(35, 'a'), 1.0L, long_name);
  ASSERT_EQ(long_name.size(), 1u);
  EXPECT_EQ(long_name[0].Name, std::string(30, 'a'));
}

// The lookup ignores case but needs the whole name: "KG" finds kg, while "K" matches neither kJ
// nor kg although both begin with it. A miss returns a null pointer, so callers must test the
// result before using it.
TEST_F(UnitStringAlgebraTest, FindUnitTerm) {
  UnitTermList list = {{"kJ", 1.0L}, {"kg", -1.0L}};
  ASSERT_NE(FindUnitTerm("KG", list), nullptr);
  EXPECT_EQ(FindUnitTerm("KG", list)->Exponent, -1.0L);
  EXPECT_EQ(FindUnitTerm("K", list), nullptr);
}

// Groups in parentheses are worked out on their own and then folded into the level around them,
// multiplied by the group's power and sign. For "(m/s)^2*kg" the group gives m 1 and s -1, the
// power makes them 2 and -2, and kg joins with 1. In "(kJ/kg)*(kg/K)" kg gets -1 + 1 and stays in
// the list with 0.
TEST_F(UnitStringAlgebraTest, ParseUnitTermLevels) {
  const struct {
    const char* name;
    const char* text;
    Terms expected;
  } cases[] = {
      {"denominator group",
       "kJ/(kg-K)",
       {{"kJ", 1.0L}, {"kg", -1.0L}, {"K", -1.0L}}},
      {"product of groups",
       "(kJ/kg)*(kg/K)",
       {{"kJ", 1.0L}, {"kg", 0.0L}, {"K", -1.0L}}},
      {"group power", "(m/s)^2*kg", {{"m", 2.0L}, {"s", -2.0L}, {"kg", 1.0L}}},
      {"power in parentheses", "(m/s)^(-1)", {{"m", -1.0L}, {"s", 1.0L}}},
      {"marker minus power",
       "(m/s)^(\xC0"
       "2)",
       {{"m", -2.0L}, {"s", 2.0L}}},
      {"nested groups keep their sign",
       "a/((b)*(c))",
       {{"a", 1.0L}, {"b", -1.0L}, {"c", -1.0L}}},
      {"star after a group restores the numerator",
       "1/(s)*(m)",
       {{"1", 1.0L}, {"s", -1.0L}, {"m", 1.0L}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<UnitTermList> lists;
    EXPECT_TRUE(ParseUnitTermLevels(c.text, 1, 1.0L, lists));
    // The lists are indexed by level and the parse starts at level 1, so the finished terms are in
    // lists[1]. The size must be asserted before that element is read.
    ASSERT_GE(lists.size(), 2u);
    EXPECT_EQ(TermsOf(lists[1]), c.expected);
  }
  std::vector<UnitTermList> lists;
  // A group that is never closed makes the parse return false. The lists are not examined after
  // that, so nothing is promised about their contents.
  EXPECT_FALSE(ParseUnitTermLevels("kg/(m", 1, 1.0L, lists));
}

// Positive exponents are written first, joined by hyphens in list order, then a slash and the
// negative ones without their minus. So m 2, s -2, kg 1 reads "m^2-kg/s^2", with kg moved ahead of
// s. A power of 1 is not written, a zero exponent drops the name, and "1" stands in when the
// numerator is empty.
TEST_F(UnitStringAlgebraTest, BuildUnitText) {
  const struct {
    const char* name;
    UnitTermList list;
    const char* expected;
  } cases[] = {
      {"numerator and denominator",
       {{"m", 2.0L}, {"s", -2.0L}, {"kg", 1.0L}},
       "m^2-kg/s^2"},
      {"denominator only", {{"s", -1.0L}}, "1/s"},
      {"zero left out", {{"kg", 0.0L}, {"K", -1.0L}, {"kJ", 1.0L}}, "kJ/K"},
      {"fractional power", {{"m", 0.5L}, {"s", -0.25L}}, "m^0.5/s^0.25"},
      {"four significant digits", {{"x", 1.0L / 3.0L}}, "x^0.3333"},
      {"nothing", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BuildUnitText(c.list), c.expected);
  }
}

TEST_F(UnitStringAlgebraTest, NormalizeUnitText) {
  // Normalising looks the names up in the unit table, so a table has to be in place first; a name
  // it lacks raises an error.
  UseExampleTable();
  // A hyphen after the slash still belongs to the denominator, which is why "kJ/(kg-K)" can lose
  // its parentheses and keep its meaning. When everything cancels, or only dim is left, the result
  // is "-" and not an empty text. An unclosed group also ends as "-", with no error left behind.
  const struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"already tidy", "kJ/kg-K", "kJ/kg-K"},
      {"group in the denominator", "kJ/(kg-K)", "kJ/kg-K"},
      {"product of quotients", "(kJ/kg)*(kg/K)", "kJ/K"},
      {"squared group", "(m/s)^2*kg", "m^2-kg/s^2"},
      {"cancelling", "m*m/m", "m"},
      {"dim factors", "dim*dim", "-"},
      {"dimensionless", "m/m", "-"},
      {"dim dropped from a product", "J/kg-dim", "J/kg"},
      {"negative group power", "(m/s)^(-1)", "s/m"},
      {"fractions add", "m^0.5*m", "m^1.5"},
      {"unclosed group", "(m", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The error is planted on purpose: without it the zero expected below would hold even if the
    // function never touched the number.
    G().ErrorNo = kErrSyntax;  // cleared by the normalisation
    EXPECT_EQ(NormalizeUnitText(c.text), c.expected);
    EXPECT_EQ(G().ErrorNo, 0);
  }
  // With the decimal comma in force, unit texts still read and write their exponents with a point:
  // 0.5 + 1 must give "m^1.5", not "m^1,5".
  UseDecimalComma();
  EXPECT_EQ(NormalizeUnitText("m^0.5*m"), "m^1.5");
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(UnitStringAlgebraTest, NormalizeLeavesParseErrorSet) {
  UseExampleTable();
  // The failed lookup leaves factor 1 and no exponents, which reads "-".
  EXPECT_EQ(NormalizeUnitText("furlong/s"), "-");
  // Only an error from before the call is cleared; one raised during it stays. Callers need this
  // number, since "-" is also the proper result for a dimensionless text such as "m/m".
  EXPECT_EQ(G().ErrorNo, kErrUnknownUnit);
  EXPECT_EQ(G().MessageArgs[0], "FURLONG");
}

// A text counts as compound if it has a slash, star or power, or starts with a minus; a hyphen
// further in does not count. "(kJ)/(kg)" begins and ends with parentheses that are not a pair, so
// it still has to be wrapped. RemoveDimFactors returns its text in capitals even when there is no
// factor to remove.
TEST_F(UnitStringAlgebraTest, Parenthesizing) {
  const struct {
    const char* name;
    std::string (*operation)(std::string_view);
    const char* text;
    const char* expected;
  } cases[] = {
      {"simple", ParenthesizeIfCompound, "kg", "kg"},
      {"quotient", ParenthesizeIfCompound, "kJ/kg", "(kJ/kg)"},
      {"leading minus", ParenthesizeIfCompound, "-5", "(-5)"},
      {"enclosed already", ParenthesizeIfCompound, "(kJ/kg)", "(kJ/kg)"},
      {"two groups", ParenthesizeIfCompound, "(kJ)/(kg)", "((kJ)/(kg))"},
      {"inner hyphen", ParenthesizeIfCompound, "N-m", "N-m"},
      {"power", ParenthesizeIfCompound, "m^2", "(m^2)"},
      {"star", ParenthesizeIfCompound, "a*b", "(a*b)"},
      {"empty", ParenthesizeIfCompound, "", ""},
      {"sum", ParenthesizeIfSum, "a+b", "(a+b)"},
      {"difference", ParenthesizeIfSum, "a-b", "(a-b)"},
      {"product", ParenthesizeIfSum, "a*b", "a*b"},
      {"always", Parenthesize, "kg", "(kg)"},
      {"dim for empty", DimIfEmpty, "", "dim"},
      {"text kept", DimIfEmpty, "kg", "kg"},
      {"dim factor first", RemoveDimFactors, "dim*kg", "KG"},
      {"dim factor last", RemoveDimFactors, "kg*Dim", "KG"},
      {"no dim factor", RemoveDimFactors, "kJ/kg", "KJ/KG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.operation(c.text), c.expected);
  }
}

TEST_F(UnitStringAlgebraTest, IsStandaloneName) {
  const struct {
    const char* text;
    // Positions count from 1. The character there must be a whole name by itself: in "W/K"
    // position 3 follows a slash and qualifies, in "degC" position 4 is the tail of a longer name.
    std::int32_t pos;
    bool expected;
  } cases[] = {
      {"kPa", 2, false},    {"1/K", 3, true},   {"K", 1, true},
      {"Btu", 1, false},    {"W/K", 3, true},   {"F-s", 1, true},
      {"kJ/kg-C", 7, true}, {"degC", 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pos));
    EXPECT_EQ(IsStandaloneName(c.text, c.pos), c.expected);
  }
}

// Items count from 1 and an empty item keeps its place, so in "C,,K" the K is item 3. An empty
// result can therefore mean an empty item or a number outside the list.
TEST_F(UnitStringAlgebraTest, NthListItem) {
  const struct {
    const char* list;
    std::int32_t n;
    const char* expected;
  } cases[] = {
      {"C,kPa,kJ/kg", 1, "C"},
      {"C,kPa,kJ/kg", 2, "kPa"},
      {"C,kPa,kJ/kg", 3, "kJ/kg"},
      {"C,kPa,kJ/kg", 4, ""},
      {"C,kPa,kJ/kg", 0, ""},
      {"", 1, ""},
      {"C,,K", 2, ""},
      {"C,,K", 3, "K"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " item " + std::to_string(c.n));
    EXPECT_EQ(NthListItem(c.list, c.n), c.expected);
  }
}

// Angle is passed over when two sets are compared, so an angle agrees with no dimension at all,
// yet it still makes IsDimensionless false. The two tests cannot replace each other. 'I' gets no
// such exception.
TEST_F(UnitStringAlgebraTest, DimensionSetTests) {
  const UnitDims none = Dims({});
  const UnitDims angle = Dims({{'A', 1}});
  const UnitDims length = Dims({{'L', 1}});
  EXPECT_TRUE(UnitDimsAgree(angle, none));
  EXPECT_TRUE(UnitDimsAgree(Dims({{'L', 1}, {'A', 2}}), length));
  EXPECT_FALSE(UnitDimsAgree(length, none));
  EXPECT_FALSE(UnitDimsAgree(Dims({{'I', 1}}), none));
  EXPECT_TRUE(IsDimensionless(none));
  EXPECT_FALSE(IsDimensionless(angle));
  EXPECT_FALSE(HasNonzeroDims(none));
  // A negative exponent counts too, so the test is for nonzero, not for greater than zero.
  EXPECT_TRUE(HasNonzeroDims(Dims({{'$', -1}})));
}

TEST_F(UnitStringAlgebraTest, AppendToFirstArgument) {
  SetError(kErrUnknownUnit, "FURLONG");
  EXPECT_EQ(AppendToFirstArgument(" appearing in variable X"),
            "FURLONG appearing in variable X is not a recognized unit.  If "
            "you wish, you can add this unit definition to the Units file.");
  EXPECT_EQ(G().MessageArgs[0], "FURLONG appearing in variable X");
  // The argument already holds 31 characters from the call above, since each call changes it for
  // good. Another 200 would make 231, and the result is cut to 120.
  AppendToFirstArgument(std::string(200, 'x'));
  EXPECT_EQ(G().MessageArgs[0].size(), 120u);
}

TEST_F(UnitStringAlgebraTest, StringUnitTextOfAVariable) {
  AddVariable("U$");
  AddVariable("N$");
  const std::int32_t u = GetVarNo("U$");
  const std::int32_t n = GetVarNo("N$");
  // Variable numbers start at 1 and are used less one as an index below, so a failed lookup has to
  // stop the test here.
  ASSERT_GT(u, 0);
  ASSERT_GT(n, 0);
  // A string variable's value is the number of its text in the string table. Zero is no such
  // number, so N$ cannot be resolved and its name is left as the unit text.
  G().CurrentBlock->Variable[u - 1]->Value = StoreStringValue("kJ/kg");
  G().CurrentBlock->Variable[n - 1]->Value = 0.0L;
  const struct {
    const char* name;
    const char* text;
    std::size_t capacity;
    const char* expected;
  } cases[] = {
      {"string variable", "u$", 30, "kJ/kg"},
      {"cut to the capacity", "u$", 3, "kJ/"},
      {"value not positive", "n$", 30, "n$"},
      {"no such variable", "w$", 30, "w$"},
      {"no dollar", "kg", 30, "kg"},
  };
  // The names resolve in the block given, whatever block is in hand.
  const BlockRec* block = G().CurrentBlock;
  G().CurrentBlock = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is replaced in place, so each case works on its own copy.
    std::string text = c.text;
    StringUnitText(text, c.capacity, 0, block);
    EXPECT_EQ(text, c.expected);
  }
  std::string text = "u$";
  StringUnitText(text, 30, 0, nullptr);
  EXPECT_EQ(text, "u$") << "no block: nothing to resolve";
}

// Parameters hold string numbers just as variables do. They are linked through next and also
// listed in ParArray, so that either way of reaching them finds the same two records.
TEST_F(UnitStringAlgebraTest, StringUnitTextsOfRoutineParameters) {
  ParRec first;
  first.Name = "T$";
  first.UCName = "T$";
  first.ParVarNo = 1;
  first.Value = StoreStringValue("C");
  ParRec second;
  second.Name = "P$";
  second.UCName = "P$";
  second.ParVarNo = 2;
  second.Value = StoreStringValue("kPa");
  first.next = &second;
  auto routine = std::make_unique<FuncProcRec>();
  routine->FirstParHndl = &first;
  routine->ParArray = {&first, &second};
  // Entry 1 is filled because routine numbers start at 1. With the count at 1, a reference to
  // routine 2 finds nothing.
  G().FuncProcTable[1] = std::move(routine);
  G().NFuncProcs = 1;

  std::string text = "p$";
  // No block is passed, so "p$" can only be resolved through the parameters of routine 1.
  StringUnitText(text, 30, 1, nullptr);
  EXPECT_EQ(text, "kPa");

  // Between the dollar and the underscore stands the routine number, negated, and after it the
  // parameter number: "$-1_2" is parameter 2 of routine 1, whose string is "kPa". If the reference
  // leads nowhere, what follows the underscore remains, so "$-1_3" becomes "3". Without an
  // underscore only the dollar is dropped.
  const struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"parameter 2 of routine 1", "$-1_2", "kPa"},
      {"parameter 1 of routine 1", "$-1_1", "C"},
      {"no such parameter", "$-1_3", "3"},
      {"no such routine", "$-2_1", "1"},
      {"routine reference not negative", "$4_7", "7"},
      {"no underscore", "$abc", "abc"},
      {"no dollar", "kPa", "kPa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reference = c.text;
    ResolveUnitReference(reference, 30);
    EXPECT_EQ(reference, c.expected);
  }
}

}  // namespace
}  // namespace kyv

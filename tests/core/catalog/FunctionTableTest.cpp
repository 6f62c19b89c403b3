// FunctionTableTest.cpp - the built-in function table, its first-letter
// index and lookup, the unit-system codes and the outside help files.
#include "core/catalog/FunctionTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CoreFixture.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"

namespace kyv {
namespace KYV_TEST_UID {

// The 144 names in their documented order.
constexpr std::array<std::string_view, 144> kNamesInOrder = {
    "ABS",
    "ANGLE",
    "ANGLEDEG",
    "ANGLERAD",
    "ARCCOS",
    "ARCCOSH",
    "ARCSIN",
    "ARCSINH",
    "ARCTAN",
    "ARCTANH",
    "ARRAYELMT",
    "AVERAGE",
    "AVGLOOKUP",
    "AVGPARAMETRIC",
    "BEEP",
    "BESSEL_I0",
    "BESSEL_I1",
    "BESSELI",
    "BESSELJ",
    "BESSELK",
    "BESSELY",
    "BESSEL_J0",
    "BESSEL_J1",
    "BESSEL_K0",
    "BESSEL_K1",
    "BESSEL_Y0",
    "BESSEL_Y1",
    "CEIL",
    "CHANGEFILEEXT$",
    "CHI_SQUARE",
    "CHR$",
    "CIS",
    "CONCAT$",
    "CONJ",
    "CONVERT",
    "CONVERTTEMP",
    "COPY$",
    "COS",
    "COSH",
    "DATE$",
    "DIAGRAMWIDTH#",
    "DIAGRAMHEIGHT#",
    "DIFFERENTIATE",
    "DIFFERENTIATE1",
    "DIFFERENTIATE2",
    "Duplicate",
    "ERF",
    "ERFC",
    "ERROR",
    "EXP",
    "FACTORIAL",
    "FILEEXISTS",
    "FLOOR",
    "GAMMA_",
    "IF",
    "IF$",
    "IMAG",
    "INTEGRAL",
    "INTEGRALVALUE",
    "INTERPOLATE",
    "INTERPOLATE1",
    "INTERPOLATE2",
    "INTERPOLATE2D",
    "INTERPOLATE2DM",
    "INTERPOLATE3",
    "KYVFileDir$",
    "KYVFileName$",
    "KYVProgramDir$",
    "LN",
    "LOG10",
    "LOOKUP",
    "LOOKUP$",
    "LOOKUP$ROW",
    "LOOKUPCELLEMPTY",
    "LOOKUPCOL",
    "LOOKUPCOL1",
    "LOOKUPCOLNAME$",
    "LOOKUPROW",
    "LOOKUPROW1",
    "LOOKUPTABNAME$",
    "LOOP#",
    "LOWERCASE$",
    "MAGNITUDE",
    "MAX",
    "MIN",
    "MAXLOOKUP",
    "MINLOOKUP",
    "MINPARAMETRIC",
    "MAXPARAMETRIC",
    "MOD",
    "NARRAYCOLUMNS",
    "NARRAYROWS",
    "NFILEROWS",
    "NLOOKUPCOLUMNS",
    "NLOOKUPROWS",
    "PI",
    "PIXELSPERINCH#",
    "PROBABILITY",
    "PRINT",
    "POLARTORECT",
    "PRODUCT",
    "P_1f",
    "P_2f",
    "PWF",
    "RANDG",
    "RANDOM",
    "REAL",
    "RGB",
    "ROUND",
    "SHORTFILENAME$",
    "SIGN",
    "SIN",
    "SINH",
    "SQRT",
    "STDDEV",
    "STDDEVLOOKUP",
    "STDDEVPARAMETRIC",
    "STEP",
    "STRINGLEN",
    "STRINGPOS",
    "STRINGVAL",
    "STRING$",
    "SUM",
    "SUMLOOKUP",
    "SUMPARAMETRIC",
    "TABLENAME$",
    "TABLERUN#",
    "TABLETABNAME$",
    "TABLEVALUE",
    "TAN",
    "TANH",
    "TIME$",
    "TIMESTAMP",
    "TIMESTAMP$",
    "TRIM$",
    "TRUNC",
    "UNCERT.PARDIF",
    "UNCERT.PERCENT",
    "UNCERTAINTYOF",
    "UNITSOF$",
    "UNITSYSTEM",
    "UNITSYSTEM$",
    "UPPERCASE$",
    "WARNING",
};

// Test-side upper case, independent of the code under test.
std::string Upper(std::string_view text) {
  // Changes a to z and nothing else, so digits, "$", "#", "_" and bytes above 127 pass through
  // whatever the locale is.
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Oracle: the first entry of the whole table whose upper-cased Name equals
// the upper-cased identifier, or nullptr.
const BuiltinFunctionRec* ScanWholeTable(std::string_view identifier) {
  // Goes through the table from its start without the letter index, so an error in the index
  // cannot hide in the expected result. If two names were equal apart from case, the first would
  // be returned.
  const std::string wanted = Upper(identifier);
  for (const BuiltinFunctionRec& e : BuiltinFunctionTable()) {
    if (Upper(e.Name) == wanted) return &e;
  }
  return nullptr;
}

TEST(FunctionTable, HoldsTheEntriesInTheirFixedOrder) {
  const auto table = BuiltinFunctionTable();
  ASSERT_EQ(table.size(), 144u);
  for (int n = 1; n <= 144; ++n) {
    SCOPED_TRACE(n);
    const BuiltinFunctionRec& e = BuiltinFunction(n);
    // Compares addresses: BuiltinFunction must return the table's own element, because other tests
    // identify entries by pointer. Entry numbers count from 1, the table from 0.
    EXPECT_EQ(&e, &table[n - 1]);
    EXPECT_EQ(e.Name, kNamesInOrder[n - 1]);
    // The upper-case name is stored beside the display name, and for a mixed-case entry such as
    // "Duplicate" the two differ. Deriving it here from the expected list catches a pair that has
    // drifted apart.
    EXPECT_EQ(e.UpperName, Upper(kNamesInOrder[n - 1]));
  }
}

TEST(FunctionTable, SpotEntriesCarryEveryField) {
  // One expected row, with its members in the order in which the loop below compares them.
  // `number` is the entry's place counted from 1, so inserting an entry into the table shifts the
  // numbers of all rows behind it.
  struct EntryCase {
    int number;
    std::string_view name;
    std::string_view upper_name;
    int args;
    int token;
    int sub_code;
    int help;
    int category;
    int category2;
    int latex;
    std::string_view example;
  };
  const EntryCase cases[] = {
      {1, "ABS", "ABS", 1, 232, 0, 85, 1, 3, 3, "x=abs(Value)"},
      {11, "ARRAYELMT", "ARRAYELMT", 2, 234, 1, 0, 12, 0, -1, ""},
      {12, "AVERAGE", "AVERAGE", 2, 233, 3, 230, 10, 1, 2,
       "x=Average(Value1,Value2,Value3,...)"},
      {18, "BESSELI", "BESSELI", 2, 249, 13, 511, 2, 0, 4,
       "x=BesselI(Order,Argument)"},
      // Carries the help topic of BESSEL_J0.
      {23, "BESSEL_J1", "BESSEL_J1", 1, 200, 4, 94, 2, 0, -4,
       "x=Bessel_J1(Value)"},
      {32, "CIS", "CIS", 1, 202, 8, 218, 3, 0, 2,
       "x=cis(Angle) {cos(angle)+i*sin(angle}"},
      {35, "CONVERT", "CONVERT", 2, 201, 0, 181, 14, 0, 0,
       "x=Convert(Btu/hr-ft^2-R,W/m^2-K)"},
      {46, "Duplicate", "DUPLICATE", 0, 0, 0, 102, 1, 0, 2, "Duplicate j=1,5"},
      {49, "ERROR", "ERROR", 1, 198, 1, 168, 15, 0, 2,
       "CALL ERROR('My error message XXXF1',X)"},
      {55, "IF", "IF", 5, 204, 0, 106, 4, 0, 2, "x=if(A,B,X,Y,Z)"},
      {58, "INTEGRAL", "INTEGRAL", 2, 251, 1, 107, 9, 0, 0,
       "x=integral(Integrand,VarName,[Low,High],[Step])"},
      {64, "INTERPOLATE2DM", "INTERPOLATE2DM", 0, 1, 1, 519, 12, 0, 2,
       "z=Interpolate2DM('myFile.lkt','x','y')"},
      {67, "KYVFileName$", "KYVFILENAME$", 0, 0, 1, 610, 11, 7, 2,
       "F$=KYVFileName$"},
      {81, "LOOP#", "LOOP#", 0, 0, 0, 468, 5, 0, 0, "N=Loop#"},
      {96, "PI", "PI", 0, 0, 0, 115, 1, 0, 0, "p=pi"},
      {98, "PROBABILITY", "PROBABILITY", 4, 243, 101, 521, 10, 0, 2,
       "p=probability(x_1, x_2, x_avg, sigma_x)"},
      {102, "P_1f", "P_1F", 5, 1, 0, -2, 6, 0, 2, "P1=P_1f(N, i, d, c, t_bar)"},
      // Two blanks after "N_D," are part of the example.
      {103, "P_2f", "P_2F", 5, 1, 0, -3, 6, 0, 2,
       "P2=P_2f(c, d, DD, i, m, M_s, N, N_L, N_D,  p, R_v, t_bar,V)"},
      {112, "SIN", "SIN", 1, 228, 0, 118, 13, 3, 1, "x=sin(Value)"},
      {123, "SUM", "SUM", -2, 195, 0, 122, 10, 1, 2,
       "s=sum(X[I],I=1,5) {or s=SUM(X[1..5])}"},
      {126, "TABLENAME$", "TABLENAME$", 0, 32, 0, 350, 11, 12, 2,
       "T$=TableName$"},
      {137, "UNCERT.PARDIF", "UNCERT.PARDIF", 2, 243, 21, 690, 1, 0, 2,
       "dX\\dY=UNCERT.PARDIF(X,Y)"},
      {141, "UNITSYSTEM", "UNITSYSTEM", 1, 248, 0, 128, 14, 0, 2,
       "X=UnitSystem('SI')"},
      {144, "WARNING", "WARNING", 1, 198, 20, 358, 15, 0, 2,
       "CALL WARNING('My warning message XXXF1',X)"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltinFunctionRec& e = BuiltinFunction(c.number);
    EXPECT_EQ(e.Name, c.name);
    EXPECT_EQ(e.UpperName, c.upper_name);
    EXPECT_EQ(e.NArgs, c.args);
    EXPECT_EQ(static_cast<int>(e.Token), c.token);
    EXPECT_EQ(e.SubCode, c.sub_code);
    EXPECT_EQ(e.HelpContext, c.help);
    EXPECT_EQ(e.Category, c.category);
    EXPECT_EQ(e.Category2, c.category2);
    EXPECT_EQ(e.LatexForm, c.latex);
    EXPECT_EQ(e.Example, c.example);
  }
}

// STDDEV's example is ours to write; it must at least call STDDEV.
TEST(FunctionTable, StdDevHasAnExampleCall) {
  const BuiltinFunctionRec& e = BuiltinFunction(115);
  ASSERT_EQ(e.Name, "STDDEV");
  EXPECT_NE(Upper(e.Example).find("STDDEV("), std::string::npos) << e.Example;
  // An example written by hand still has to fit the fixed capacity for examples.
  EXPECT_LE(e.Example.size(), kBuiltinExampleCapacity);
}

// Every field stays within the values the table's columns allow, so a
// value slipped into the wrong column shows up.
TEST(FunctionTable, FieldsStayInTheirDomains) {
  // The LaTeX codes that may occur. A new code has to be added here before an entry can use it.
  const std::set<int> latex_codes = {1, 2, 4, -4, 3, 0, -1};
  for (const BuiltinFunctionRec& e : BuiltinFunctionTable()) {
    SCOPED_TRACE(std::string(e.Name));
    EXPECT_GE(e.Category, 1);
    EXPECT_LE(e.Category, 15);
    // Category2 may be 0 but Category may not: an entry has a main category and, if Category2 is
    // above 0, a second one that must differ from it.
    EXPECT_GE(e.Category2, 0);
    EXPECT_LE(e.Category2, 15);
    EXPECT_NE(e.Category2, e.Category);
    EXPECT_TRUE(latex_codes.count(e.LatexForm)) << e.LatexForm;
    // Kind letter of BESSELI and siblings; subscript after "_".
    if (e.LatexForm == 4) {
      // Code 4 takes a letter of the name as the kind of Bessel function, so it fits names that
      // contain "BESSEL"; BESSELI is one of them.
      EXPECT_NE(e.Name.find("BESSEL"), e.Name.npos);
    }
    if (e.LatexForm == -4) {
      // Code -4 takes what stands behind the underscore as a subscript, as in BESSEL_J1, so a name
      // without "_" would leave it nothing to set.
      EXPECT_NE(e.Name.find('_'), e.Name.npos);
    }
    // -2 is not a count; SUM has it, whose example shows two call forms, X[I],I=1,5 and X[1..5].
    // Other entries have 0 to 6 arguments.
    EXPECT_TRUE(e.NArgs == -2 || (e.NArgs >= 0 && e.NArgs <= 6)) << e.NArgs;
    EXPECT_LE(e.Name.size(), kBuiltinNameCapacity);
    // PI is the one entry that may carry a constant; a value in another entry would point to a
    // shifted column.
    if (e.UpperName != "PI") {
      EXPECT_EQ(e.Value, 0.0L);
    }
  }
}

// Members of each token family, as the family table describes them.
TEST(FunctionTable, TokenFamiliesHaveTheirDocumentedMembers) {
  // Builds the sub-codes first to last, both included, and leaves out those in `without`. For
  // example, range(1, 15, {9, 10}) gives 1 to 8 and 11 to 15, 13 codes.
  auto range = [](int first, int last, std::set<int> without = {}) {
    std::vector<int> out;
    for (int s = first; s <= last; ++s) {
      if (!without.count(s)) out.push_back(s);
    }
    return out;
  };
  struct FamilyCase {
    const char* name;
    int token;
    // Repeated codes are kept, so the length is the number of entries with the token: IF and IF$
    // both have sub-code 0 and give {0, 0}.
    std::vector<int> sub_codes;  // sorted, one per entry
  };
  const FamilyCase cases[] = {
      {"Bessel orders 0 and 1", 200, range(1, 8)},
      {"complex", 202, range(1, 8)},
      {"one-argument family", 247, range(1, 35, {7})},
      {"two-argument family", 249, range(1, 15, {9, 10})},
      {"three-argument family", 250, range(1, 5)},
      {"list functions", 233, {1, 2, 3, 6, 9, 11}},
      {"ERROR and WARNING", 198, {1, 20}},
      {"SUM", 195, {0}},
      {"PRODUCT", 196, {0}},
      {"IF and IF$", 204, {0, 0}},
      {"library routines", 1, {0, 0, 0, 1}},
      {"TABLENAME$ and TABLERUN#", 32, {0, 0}},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> found;
    for (const BuiltinFunctionRec& e : BuiltinFunctionTable()) {
      // Collects from the whole table, so a family fails both when a member is missing and when an
      // entry has its token by mistake.
      if (e.Token == c.token) found.push_back(e.SubCode);
    }
    // Entries stand in table order, not in sub-code order, so they are sorted before the
    // comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.sub_codes);
  }
}

TEST(FunctionTable, LetterIndexMatchesTheGrouping) {
  // A to Z, then the element for "[".
  const std::array<std::uint8_t, 27> expected = {
      1,  15, 28,  40,  47,  51,  54,  55,  55,  66,  66,  69,  83, 91,
      96, 96, 105, 105, 110, 126, 137, 144, 144, 145, 145, 145, 0};
  EXPECT_EQ(BuiltinLetterIndex(), expected);

  // Each entry lies in the range of its own first letter.
  for (int n = 1; n <= 144; ++n) {
    // 0 for A to 25 for Z. The names are upper-cased first, as some entries are stored in mixed
    // case.
    const int letter = Upper(BuiltinFunction(n).Name)[0] - 'A';
    SCOPED_TRACE(BuiltinFunction(n).Name);
    EXPECT_GE(n, expected[letter]);
    // The element behind Z is 0 and cannot serve as an end, so Z takes 145. For other letters the
    // next element is the end: SIN is entry 112, and S runs from 110 up to but not including 126.
    const int next = letter == 25 ? 145 : expected[letter + 1];
    EXPECT_LT(n, next);
  }
}

TEST(FunctionTable, FindsCallsInAnyLetterCase) {
  struct FindCase {
    const char* name;
    std::string_view identifier;
    char next;
    // Counted from 1. It tells apart entries that share a token, such as the library routines,
    // which all have token 1.
    int number;  // expected entry
    int token;
  };
  // The second argument of the lookup is the character behind the identifier, '\0' at the end of
  // the text. PI is found without a parenthesis; the other names are looked up with "(".
  // INTERPOLATE must give entry 60 and not one of the longer names that begin with it.
  const FindCase cases[] = {
      {"sin lower", "sin", '(', 112, 228},
      {"SIN upper", "SIN", '(', 112, 228},
      {"Sin mixed", "sIn", '(', 112, 228},
      {"first entry", "abs", '(', 1, 232},
      {"last entry", "Warning", '(', 144, 198},
      {"PI without parentheses", "pi", ' ', 96, 0},
      {"PI at the end of the text", "Pi", '\0', 96, 0},
      {"mixed-case name", "DUPLICATE", '(', 46, 0},
      {"dollar sign", "kyvprogramdir$", '(', 68, 0},
      {"hash sign", "TableRun#", '(', 127, 32},
      {"dot in the name", "uncert.percent", '(', 138, 243},
      {"library routine", "p_1F", '(', 102, 1},
      {"library routine PWF", "pwf", '(', 104, 1},
      {"library routine INTERPOLATE2DM", "Interpolate2DM", '(', 64, 1},
      {"longest name", "StdDevParametric", '(', 117, 243},
      {"K group", "KYVFileDir$", '(', 66, 0},
      {"not a prefix match", "INTERPOLATE", '(', 60, 241},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltinFunctionRec* e = FindBuiltinFunction(c.identifier, c.next);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, &BuiltinFunction(c.number));
    EXPECT_EQ(static_cast<int>(e->Token), c.token);
  }
}

// INTERPOLATE and INTERPOLATE3 are distinct entries that compile alike.
TEST(FunctionTable, InterpolateAndInterpolate3CompileAlike) {
  const BuiltinFunctionRec* a = FindBuiltinFunction("Interpolate", '(');
  const BuiltinFunctionRec* b = FindBuiltinFunction("Interpolate3", '(');
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Two entries, not one entry under two names: the pointers differ, while token and sub-code
  // agree.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Token, 241);
  EXPECT_EQ(b->Token, 241);
  EXPECT_EQ(a->SubCode, 3);
  EXPECT_EQ(b->SubCode, 3);
}

TEST(FunctionTable, FindsNothingForOtherIdentifiers) {
  struct MissCase {
    const char* name;
    std::string_view identifier;
    char next;
  };
  // The rows cover a wrong character behind the name, letters whose range is empty, first
  // characters outside A to Z, and names that match in part. In a new row with a hex escape, the
  // letter behind it must not be A to F, or the compiler would read it as part of the escape.
  const MissCase cases[] = {
      {"not followed by (", "SIN", ' '},
      {"followed by =", "sin", '='},
      {"at the end of the text", "Sin", '\0'},
      {"followed by [", "sin", '['},
      {"letter H has no entries", "HYPOT", '('},
      {"letter J has no entries", "JN", '('},
      {"letter O has no entries", "OR", '('},
      {"letter Q has no entries", "QUAD", '('},
      {"letter V has no entries", "VALUE", '('},
      {"letter X has no entries", "XOR", '('},
      {"letter Y has no entries", "YN", '('},
      {"letter Z has no entries", "ZETA", '('},
      {"single letter Z", "z", '('},
      {"single letter W", "W", '('},
      {"at sign", "@SIN", '('},
      {"underscore", "_SIN", '('},
      {"digit", "1SIN", '('},
      {"byte above 127", "\xC9TA", '('},
      {"byte above 127 after a letter", "S\xC9N", '('},
      {"empty", "", '('},
      {"prefix of a name", "SI", '('},
      {"name with a tail", "SINX", '('},
      {"name with a blank", "SIN ", '('},
      {"PI with a tail", "PIE", ' '},
  };
  for (const MissCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A miss is an ordinary result and gives nullptr, so callers have to test for it before they
    // use the entry.
    EXPECT_EQ(FindBuiltinFunction(c.identifier, c.next), nullptr);
  }
}

// Brute force: every entry's name, in both cases and with its first letter
// replaced by each letter, finds what a scan of the whole table finds.
TEST(FunctionTable, IndexedLookupAgreesWithAFullScan) {
  for (const BuiltinFunctionRec& e : BuiltinFunctionTable()) {
    SCOPED_TRACE(std::string(e.Name));
    // Gives back this very entry, which also shows that no earlier entry has the same name apart
    // from case.
    EXPECT_EQ(FindBuiltinFunction(e.Name, '('), &e);
    EXPECT_EQ(FindBuiltinFunction(Lower(e.Name), '('), &e);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      // Keeps the tail and changes the first letter, which sends the lookup to another letter's
      // range. With the entry's own letter the probe is its name again; most other probes exist
      // nowhere, and then both sides must be nullptr.
      std::string probe(e.Name);
      probe[0] = letter;
      SCOPED_TRACE(probe);
      EXPECT_EQ(FindBuiltinFunction(probe, '('), ScanWholeTable(probe));
    }
  }
}

// PI compiles to pi to the precision of Real (21 digits here), not to a
// rounded decimal such as 3.14159265359.
TEST(FunctionTable, PiHoldsPiOfReal) {
  const BuiltinFunctionRec* pi = FindBuiltinFunction("PI", ' ');
  ASSERT_NE(pi, nullptr);
  // An exact comparison, without a tolerance. The L suffix matters: without it the literal would
  // be rounded to double first and would differ wherever long double is wider.
  EXPECT_EQ(pi->Value, 3.14159265358979323846L);
  const BuiltinFunctionRec* loop = FindBuiltinFunction("LOOP#", '(');
  ASSERT_NE(loop, nullptr);
  // The value of LOOP# is not a constant of the table, so its entry holds 0.
  EXPECT_EQ(loop->Value, 0.0L);
}

TEST(FunctionTable, UnitSystemCodesInTheirOrder) {
  const std::array<std::string_view, 18> expected = {
      "SI", "EN", "MA", "MO", "DE", "RA", "KP", "BA", "PS",
      "AT", "C",  "K",  "F",  "R",  "PA", "MP", "KJ", "J"};
  const auto codes = UnitSystemCodes();
  // Stops the test on a wrong size, because the loop below indexes `codes` by the expected length.
  ASSERT_EQ(codes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Shows the place counted from 1, so the first code, SI, is reported as 1.
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(codes[i], expected[i]);
  }
}

// The shared token constants name the same operations as the table.
TEST(FunctionTable, TokenConstantsAgreeWithTheTable) {
  struct TokenCase {
    const char* name;
    std::int32_t token;
  };
  // One entry stands for each constant, and for a family that is any of its members: DIFFERENTIATE
  // checks kTokInterpolate, and ROUND checks the one-argument family. A new shared constant needs
  // a row here, or it can drift from the table unnoticed.
  const TokenCase cases[] = {
      {"DATE$", kTokCompiledApart},
      {"PWF", kTokLibraryRoutine},
      {"TABLERUN#", kTokTableOperand},
      {"SUM", kTokSum},
      {"PRODUCT", kTokProduct},
      {"ERROR", kTokErrorWarning},
      {"BESSEL_K0", kTokBessel},
      {"CONVERT", kTokConvert},
      {"CONJ", kTokComplex},
      {"POLARTORECT", kTokPolarToRect},
      {"IF$", kTokIf},
      {"EXP", kTokExp},
      {"LOG10", kTokLog10},
      {"LN", kTokLn},
      {"SIN", kTokSin},
      {"COS", kTokCos},
      {"TAN", kTokTan},
      {"SQRT", kTokSqrt},
      {"ABS", kTokAbs},
      {"MIN", kTokListFunction},
      {"ARRAYELMT", kTokArrayElmt},
      {"ARCSIN", kTokArcSin},
      {"ARCCOS", kTokArcCos},
      {"ARCTAN", kTokArcTan},
      {"SINH", kTokSinh},
      {"COSH", kTokCosh},
      {"TANH", kTokTanh},
      {"DIFFERENTIATE", kTokInterpolate},
      {"INTERPOLATE2D", kTokInterpolate2D},
      {"AVGLOOKUP", kTokTableStatistics},
      {"LOOKUP$", kTokLookup},
      {"LOOKUPCOL1", kTokLookupCol},
      {"LOOKUP$ROW", kTokLookupRow},
      {"ROUND", kTokOneArgFamily},
      {"UNITSYSTEM", kTokUnitSystem},
      {"MOD", kTokTwoArgFamily},
      {"RGB", kTokThreeArgFamily},
      {"INTEGRAL", kTokIntegral},
      {"TABLEVALUE", kTokTableValue},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // "(" suits every row, since names used without parentheses, such as DATE$, are found with it
    // as well.
    const BuiltinFunctionRec* e = FindBuiltinFunction(c.name, '(');
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Token, c.token);
  }
  struct SubCodeCase {
    const char* name;
    std::int32_t sub_code;
  };
  // Where entries share a token, the sub-code alone tells them apart: ERROR and WARNING both have
  // token 198, with sub-codes 1 and 20.
  const SubCodeCase sub_cases[] = {
      {"ERROR", kSubError}, {"WARNING", kSubWarning}, {"MIN", kSubMin},
      {"MAX", kSubMax},     {"AVERAGE", kSubAverage}, {"STDDEV", kSubStdDev},
      {"PRINT", kSubPrint}, {"BEEP", kSubBeep},
  };
  for (const SubCodeCase& c : sub_cases) {
    SCOPED_TRACE(c.name);
    const BuiltinFunctionRec* e = FindBuiltinFunction(c.name, '(');
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->SubCode, c.sub_code);
  }
}

// Takes the core fixture because the help paths depend on the program folder in the globals; the
// tests above read the fixed table and need no set-up.
class FunctionTableHelpFiles : public CoreTest {};

TEST_F(FunctionTableHelpFiles, FollowTheProgramFolder) {
  // Set before the call, since the paths are built from this folder. It is put in front unchanged,
  // and the rest is joined with backslashes even when the folder itself uses slashes.
  G().ProgramFolder = "/opt/kyv";
  const auto files = FunctionHelpFiles();
  EXPECT_EQ(files[0], "/opt/kyv\\Userlib\\KYV_SYSTEM\\PWF.htm");
  EXPECT_EQ(files[1], "/opt/kyv\\Userlib\\KYV_SYSTEM\\P1P2.CHM");
  // The same help file as files[1] with "@20" appended, so P_1F and P_2F share one file but not
  // one reference.
  EXPECT_EQ(files[2], "/opt/kyv\\Userlib\\KYV_SYSTEM\\P1P2.CHM@20");

  // Entries documented by these files refer to them as -1, -2, -3.
  EXPECT_EQ(FindBuiltinFunction("PWF", '(')->HelpContext, -1);
  // A negative help number -n stands for files[n - 1]: -2 is files[1] and -3 is files[2]. Changing
  // the order of the files therefore means changing these entries too.
  EXPECT_EQ(FindBuiltinFunction("P_1F", '(')->HelpContext, -2);
  EXPECT_EQ(FindBuiltinFunction("P_2F", '(')->HelpContext, -3);
}

}  // namespace
}  // namespace kyv

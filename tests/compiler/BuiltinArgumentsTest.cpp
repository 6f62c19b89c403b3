// BuiltinArgumentsTest.cpp - the argument translators of CONVERT,
// CONVERTTEMP, UNITSYSTEM, INTEGRALVALUE, UNCERTAINTYOF, UNCERT.PARDIF,
// UNITSOF$, RANDOM and of ranges inside routines, each run on a call
// handed over as the built-in reader hands it: name and "(" located,
// arguments counted by the scanner, and the reader's count check done.
#include "compiler/BuiltinArguments.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "CompilerFixture.h"
#include "compiler/CallArguments.h"
#include "compiler/Compilation.h"
#include "compiler/EquationOperands.h"
#include "compiler/FinishEquation.h"
#include "compiler/VariableNames.h"
#include "core/catalog/FunctionTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "platform/SourceData.h"
#include "solver/Evaluator.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_TEST_UID {

using Translator = void (*)(BuiltinCallRec&);

// Codes of unit texts start above this.
constexpr std::int64_t kLastPlainNumber = 216005;

// Fixture for running one argument translator at a time. Run does the reader's share of the work
// on a call and then hands it to the translator, which rewrites the caller's string in place.
// Tests then compare the whole text, or split it with Arguments and turn unit codes back into unit
// texts with UnitOfCode.
class BuiltinArgumentsTest : public CompilerTest {
 protected:
  // CONVERT needs the units table to find units and factors, and the translators need a current
  // equation to mark. A test that calls FreshDocument has to make the equation again, and load the
  // units again where its cases convert units.
  void SetUp() override {
    CompilerTest::SetUp();
    LoadUnitsFile(std::filesystem::path(SourceDataFolder()));
    ASSERT_EQ(G().ErrorNo, 0);
    // The translators mark the equation in hand.
    ASSERT_FALSE(NewEquationRec("statement", 1));
  }

  // Runs `translate` on the call of `function` in `text`. As the reader
  // does, a count other than the table's (except for the statistics of
  // token 243, which check their own) leaves error 312 pending first.
  static void Run(std::string& text, std::string_view function,
                  Translator translate) {
    // Error number and help context are cleared first, so what a test finds in them afterwards was
    // left by this call. MessageArgs is not cleared here.
    Globals& g = G();
    g.ErrorNo = 0;
    g.NextHelpContext = 0;
    // The record refers to the caller's string and does not copy it; that is how the rewriting
    // reaches the test. The string must therefore live as long as the call record.
    BuiltinCallRec call = Call(text, function);
    call.count = ScanCallArguments(text, call.open, /*quoted_first=*/false,
                                   nullptr, call.scan);
    // An error of the scan ends the run before the translator is reached. The case with the
    // unclosed quote in CONVERT('kJ,Btu) gets its error here.
    if (g.ErrorNo != 0) return;
    const BuiltinFunctionRec& entry = call.entry;
    // A wrong count does not stop the run: the error is left pending and the translator decides.
    // RANDOM(0,1) has two arguments where the table wants three, and its translator clears the
    // error; INTEGRALVALUE(t) keeps it, with help context 322; UNITSYSTEM('SI','Eng') ends with
    // the translator's own error instead.
    if (entry.Token != kTokTableStatistics && call.count != entry.NArgs) {
      SetError(kErrFunctionArgCount);
      g.NextHelpContext = entry.HelpContext;
    }
    translate(call);
  }

  // The call state of the first call of `function` in `text`, not scanned.
  static BuiltinCallRec Call(std::string& text, std::string_view function) {
    // The search runs on an upper-case copy, so `function` must be given in upper case. Changing
    // case keeps the length, so the position holds for the original text too. In "(r)=(RANDOM(5))"
    // the name starts at 5 and its "(" is at 5 + 6 = 11.
    const std::size_t name_start = UpperAscii(text).find(function);
    EXPECT_NE(name_start, std::string::npos);
    const BuiltinFunctionRec* entry = FindBuiltinFunction(function, '(');
    EXPECT_NE(entry, nullptr);
    // Argument count and scan result start out empty. Run fills them in; a test that passes this
    // record straight to a translator has to set the count itself if the translator needs it.
    return BuiltinCallRec{
        text, *entry,        name_start, name_start + function.size(),
        0,    CallScanRec{}, 0,          0};
  }

  // Takes the text by value, so a literal can be passed, and returns the copy that Run has
  // rewritten.
  static std::string RunText(std::string text, std::string_view function,
                             Translator translate) {
    Run(text, function, translate);
    return text;
  }

  // The arguments between the call's "(" and ")" split at ",".
  static std::vector<std::string> Arguments(const std::string& text,
                                            std::string_view function) {
    // The list ends at the first ")" after the name and is cut at each comma, without regard to
    // nesting. An argument such as m*(1+a) or A[2,1] would be split wrongly, so calls with such
    // arguments are compared as whole texts instead.
    const std::size_t open = UpperAscii(text).find(function) + function.size();
    const std::size_t close = text.find(')', open);
    std::vector<std::string> args;
    std::size_t start = open + 1;
    // The loop includes the position of ")" itself, because the last argument is stored there.
    // "(9999,U$,7)" gives "9999" and "U$" at the commas and "7" at the bracket.
    for (std::size_t i = start; i <= close; ++i) {
      if (text[i] != ',' && i != close) continue;
      args.push_back(text.substr(start, i - start));
      start = i + 1;
    }
    return args;
  }

  // The whole text must be a number: "12x" parses as 12 but stops before the end and fails the
  // second check. The checks do not end the test, and n stays 0 when no digit can be read.
  static long long Whole(const std::string& text) {
    long long n = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), n);
    EXPECT_EQ(ec, std::errc()) << text;
    EXPECT_EQ(end, text.data() + text.size()) << text;
    return n;
  }

  // The text a unit code stands for; fails unless it is above 216005.
  static std::string UnitOfCode(const std::string& code) {
    // A unit code is the unit text's string table number plus kUnitTextCode, so subtracting the
    // constant gives the number to look up.
    const long long n = Whole(code);
    EXPECT_GT(n, kLastPlainNumber) << code;
    return StringTableText(static_cast<std::int32_t>(n - kUnitTextCode));
  }

  // Makes `name` a variable with a fixed string value, stored as the number of its text in the
  // string table. Variable numbers start at 1 and the vector at 0, hence the n - 1. It must run
  // before the translation that is to see the constant.
  static void SetStringConstant(const std::string& name,
                                std::string_view value) {
    const std::int32_t n = FindOrAddVariable(name, -1);
    ASSERT_GT(n, 0);
    VariableRec& v = *G().CurrentBlock->Variable[n - 1];
    v.InUse = kFixedInUse;
    v.Value = StoreStringValue(value);
  }

  // The mark is a "~" at the front of the current equation's text, so this speaks for the equation
  // made last.
  static bool NotReusable() { return G().CurrentEqn->PEqn.starts_with('~'); }
};

// A translation that fails: the error, its help context and argument 1.
struct ErrorCase {
  const char* name;
  const char* text;
  const char* function;
  Translator translate;
  std::int32_t error;
  // 0 means that the help context is not checked for this case.
  std::int32_t help;
  const char* arg1;
};

// clang-format off
const ErrorCase kErrorCases[] = {
    {"UnitSystem without quotes", "(y)=(UNITSYSTEM(SI))", "UNITSYSTEM",
     TranslateUnitSystemCall, kErrUnitSystemArgument, 128, ""},
    {"UnitSystem unknown word", "(y)=(UNITSYSTEM('xyz'))", "UNITSYSTEM",
     TranslateUnitSystemCall, kErrUnitSystemArgument, 128, ""},
    {"UnitSystem compares two letters exactly", "(y)=(UNITSYSTEM('Ca'))",
     "UNITSYSTEM", TranslateUnitSystemCall, kErrUnitSystemArgument, 128, ""},
    {"UnitSystem with two arguments", "(y)=(UNITSYSTEM('SI','Eng'))",
     "UNITSYSTEM", TranslateUnitSystemCall, kErrUnitSystemArgument, 128, ""},
    {"Convert with one argument", "(x)=(CONVERT(kJ))", "CONVERT",
     TranslateConvertCall, kErrConvertArguments, 181, ""},
    {"Convert with three arguments", "(x)=(CONVERT(kJ,Btu,J))", "CONVERT",
     TranslateConvertCall, kErrConvertArguments, 181, ""},
    {"Convert quote unclosed", "(x)=(CONVERT('kJ,Btu))", "CONVERT",
     TranslateConvertCall, kErrMissingQuote, 0, ""},
    {"Convert four quotes in a unit", "(x)=(CONVERT('k''J',Btu))", "CONVERT",
     TranslateConvertCall, kErrUnmatchedQuotes, 0, ""},
    {"Convert unknown unit", "(x)=(CONVERT(kJ,Bogus))", "CONVERT",
     TranslateConvertCall, kErrUnknownUnit, 182, "BOGUS"},
    {"Convert of different kinds", "(x)=(CONVERT(kJ,m))", "CONVERT",
     TranslateConvertCall, kErrInconsistentUnits, 181, "kJ"},
    {"ConvertTemp with two arguments", "(T)=(CONVERTTEMP(C,F))",
     "CONVERTTEMP", TranslateConvertTempCall, kErrConvertTempArguments, 323,
     ""},
    {"IntegralValue without its variable", "(v)=(INTEGRALVALUE(t,))",
     "INTEGRALVALUE", TranslateIntegralValueCall, kErrFunctionFormat, 0,
     "IntegralValue"},
    {"IntegralValue without its value", "(v)=(INTEGRALVALUE(,y))",
     "INTEGRALVALUE", TranslateIntegralValueCall, kErrFunctionFormat, 0,
     "IntegralValue"},
    // The reader's count error stands; nothing is looked up.
    {"IntegralValue with one argument", "(v)=(INTEGRALVALUE(t))",
     "INTEGRALVALUE", TranslateIntegralValueCall, kErrFunctionArgCount, 322,
     ""},
    {"UncertaintyOf of an expression", "(u)=(UNCERTAINTYOF(X+1))",
     "UNCERTAINTYOF", TranslateUncertaintyOfCall, kErrSyntax, 0, ""},
    {"Pardif of an expression", "(d)=(UNCERT.PARDIF(X,Y*2))", "UNCERT.PARDIF",
     TranslateUncertParDifCall, kErrSyntax, 0, ""},
    {"Percent with an expression first", "(p)=(UNCERT.PERCENT(X+1,Y))",
     "UNCERT.PERCENT", TranslateUncertParDifCall, kErrSyntax, 0, ""},
    {"Pardif with one name", "(d)=(UNCERT.PARDIF(X))", "UNCERT.PARDIF",
     TranslateUncertParDifCall, kErrSyntax, 0, ""},
    {"UnitsOf of an expression", "(U$)=(UNITSOF$(X*2))", "UNITSOF$",
     TranslateUnitsOfCall, kErrSyntax, 0, ""},
    {"Random with one argument", "(r)=(RANDOM(5))", "RANDOM",
     TranslateRandomCall, kErrFunctionArgCount, 329, ""},
};
// clang-format on

TEST_F(BuiltinArgumentsTest, ErrorsCarryTheirHelpContext) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new document, so the units and the equation that SetUp prepared have to be
    // made again before the call runs.
    FreshDocument();
    LoadUnitsFile(std::filesystem::path(SourceDataFolder()));
    ASSERT_FALSE(NewEquationRec("statement", 1));
    std::string text = c.text;
    Run(text, c.function, c.translate);
    EXPECT_EQ(G().ErrorNo, c.error) << text;
    if (c.help != 0) {
      EXPECT_EQ(G().NextHelpContext, c.help);
    }
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
  }
}

// A call rewritten without error into a text known in advance.
struct RewriteCase {
  const char* name;
  const char* text;
  const char* function;
  Translator translate;
  // Compared with the whole text, so whatever stands around the call has to survive unchanged, as
  // 2* and +1 do in the case inside an expression.
  const char* rewritten;
};

// clang-format off
const RewriteCase kRewriteCases[] = {
    // UnitSystem words, by their first two letters (code table order).
    {"UnitSystem SI", "(y)=(UNITSYSTEM('SI'))", "UNITSYSTEM",
     TranslateUnitSystemCall, "(y)=(UNITSYSTEM(1))"},
    {"UnitSystem Eng", "(y)=(UNITSYSTEM('Eng'))", "UNITSYSTEM",
     TranslateUnitSystemCall, "(y)=(UNITSYSTEM(2))"},
    {"UnitSystem Molar", "(y)=(UNITSYSTEM('Molar'))", "UNITSYSTEM",
     TranslateUnitSystemCall, "(y)=(UNITSYSTEM(4))"},
    {"UnitSystem kPa", "(y)=(UNITSYSTEM('kPa'))", "UNITSYSTEM",
     TranslateUnitSystemCall, "(y)=(UNITSYSTEM(7))"},
    {"UnitSystem psia", "(y)=(UNITSYSTEM('psia'))", "UNITSYSTEM",
     TranslateUnitSystemCall, "(y)=(UNITSYSTEM(9))"},
    {"UnitSystem C", "(y)=(UNITSYSTEM('C'))", "UNITSYSTEM",
     TranslateUnitSystemCall, "(y)=(UNITSYSTEM(11))"},
    {"UnitSystem Pa", "(y)=(UNITSYSTEM('Pa'))", "UNITSYSTEM",
     TranslateUnitSystemCall, "(y)=(UNITSYSTEM(15))"},
    {"UnitSystem MPa", "(y)=(UNITSYSTEM('MPa'))", "UNITSYSTEM",
     TranslateUnitSystemCall, "(y)=(UNITSYSTEM(16))"},
    {"UnitSystem J", "(y)=(UNITSYSTEM('J'))", "UNITSYSTEM",
     TranslateUnitSystemCall, "(y)=(UNITSYSTEM(18))"},
    {"UnitSystem inside an expression", "(y)=(2*UNITSYSTEM('Deg')+1)",
     "UNITSYSTEM", TranslateUnitSystemCall, "(y)=(2*UNITSYSTEM(5)+1)"},
    // A missing seed is 99999, a given one stays.
    {"Random without seed", "(r)=(RANDOM(0,1))", "RANDOM",
     TranslateRandomCall, "(r)=(RANDOM(0,1,99999))"},
    {"Random with seed", "(r)=(RANDOM(0,1,5))", "RANDOM",
     TranslateRandomCall, "(r)=(RANDOM(0,1,5))"},
    {"RandG of expressions", "(r)=(RANDG(m*(1+a),s))", "RANDG",
     TranslateRandomCall, "(r)=(RANDG(m*(1+a),s,99999))"},
};
// clang-format on

TEST_F(BuiltinArgumentsTest, RewritesKnownTexts) {
  // No units are loaded after FreshDocument, since none of these cases converts a unit. A new case
  // that does would need LoadUnitsFile here.
  for (const RewriteCase& c : kRewriteCases) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    ASSERT_FALSE(NewEquationRec("statement", 1));
    // For the calls without a seed this also shows that the pending count error was taken back:
    // Run sets it before the translator starts, and the next check wants 0.
    EXPECT_EQ(RunText(c.text, c.function, c.translate), c.rewritten);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(BuiltinArgumentsTest, QuoteMissingInUnitSystemIs182) {
  // The reader's scan stops an unclosed quote first (162), so the
  // translator is handed the call directly here.
  std::string text = "(y)=(UNITSYSTEM('SI)";
  BuiltinCallRec call = Call(text, "UNITSYSTEM");
  // The scan that would count the arguments is skipped, so the count is given by hand.
  call.count = 1;
  TranslateUnitSystemCall(call);
  EXPECT_EQ(G().ErrorNo, kErrQuoteMissing);
}

// 1 kJ = 1000 J and 1 Btu (International Table) = 1055.05585262 J exactly,
// so 1 kJ = 0.947817120 Btu (NIST SP 811, Appendix B.8).
constexpr Real kBtuPerKJ = 1000.0L / 1055.05585262L;
// The factor text carries 9 decimals: half a unit of the last one.
constexpr Real kFactorTextTolerance = 5e-10L;

// CONVERT(from,to) comes out with three arguments: the factor as text, then the codes of the two
// units.
TEST_F(BuiltinArgumentsTest, ConvertWritesFactorAndUnitCodes) {
  std::string text = "(x)=(CONVERT(kJ,Btu))";
  Run(text, "CONVERT", TranslateConvertCall);
  ASSERT_EQ(G().ErrorNo, 0);
  const std::vector<std::string> args = Arguments(text, "CONVERT");
  ASSERT_EQ(args.size(), 3u) << text;
  const Real factor = std::stold(args[0]);
  // EXPECT_NEAR works in double, which is far finer than the tolerance. The exact factor
  // 0.9478171203 is about 3e-10 away from its text 0.947817120, within the 5e-10 allowed.
  EXPECT_NEAR(static_cast<double>(factor), static_cast<double>(kBtuPerKJ),
              static_cast<double>(kFactorTextTolerance));
  EXPECT_EQ(UnitOfCode(args[1]), "kJ");
  EXPECT_EQ(UnitOfCode(args[2]), "Btu");
  // Units given by name do not tie the equation to a variable.
  EXPECT_FALSE(NotReusable());
}

TEST_F(BuiltinArgumentsTest, ConvertOfExactlyDefinedUnits) {
  // 1 ft = 0.3048 m by definition; quoted and compound units alike.
  struct FactorCase {
    const char* name;
    const char* text;
    // Compared as text, so the number of digits counts as well. 1 m is 1/0.3048 ft, so 1 m^2 is
    // 10.76391041... ft^2, written with nine significant digits as 10.7639104.
    const char* factor;
    const char* from;
    const char* to;
  };
  const FactorCase cases[] = {
      {"foot to metre", "(x)=(CONVERT(ft,m))", "0.3048", "ft", "m"},
      {"quoted units", "(x)=(CONVERT('ft','m'))", "0.3048", "ft", "m"},
      {"square feet", "(x)=(CONVERT(m^2,ft^2))", "10.7639104", "m^2", "ft^2"},
  };
  // The cases share one document. That does no harm, because Run clears the error state and the
  // unit codes are compared by the text they stand for, not by their number.
  for (const FactorCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    Run(text, "CONVERT", TranslateConvertCall);
    ASSERT_EQ(G().ErrorNo, 0);
    const std::vector<std::string> args = Arguments(text, "CONVERT");
    ASSERT_EQ(args.size(), 3u) << text;
    // 1/0.3048^2 = 10.76391041670972... m^2 per ft^2.
    EXPECT_EQ(args[0], c.factor);
    // The stored unit has no quotes, so 'ft' and ft lead to the same text.
    EXPECT_EQ(UnitOfCode(args[1]), c.from);
    EXPECT_EQ(UnitOfCode(args[2]), c.to);
  }
}

TEST_F(BuiltinArgumentsTest, ConvertLeavesAStringVariableToTheEvaluator) {
  std::string text = "(x)=(CONVERT(U$,J))";
  Run(text, "CONVERT", TranslateConvertCall);
  ASSERT_EQ(G().ErrorNo, 0);
  const std::vector<std::string> args = Arguments(text, "CONVERT");
  ASSERT_EQ(args.size(), 3u) << text;
  // U$ has no value that could be used yet, so 9999 fills the factor's place and the name stays as
  // the second argument. CompiledConvertReadsAStringVariable shows the true factor being found
  // from the variable's value at evaluation.
  EXPECT_EQ(args[0], "9999");
  EXPECT_EQ(args[1], "U$");
  EXPECT_EQ(UnitOfCode(args[2]), "J");
  EXPECT_TRUE(NotReusable());
  EXPECT_NE(Var("U$"), nullptr);
}

TEST_F(BuiltinArgumentsTest, ConvertTakesTheUnitOfAStringConstant) {
  // The constant has to exist before the translation, which takes its value then and there.
  // Without it the same call keeps U$ and the factor 9999, as in the test above.
  SetStringConstant("U$", "kJ");
  std::string text = "(x)=(CONVERT(U$,J))";
  Run(text, "CONVERT", TranslateConvertCall);
  ASSERT_EQ(G().ErrorNo, 0);
  const std::vector<std::string> args = Arguments(text, "CONVERT");
  ASSERT_EQ(args.size(), 3u) << text;
  EXPECT_EQ(args[0], "1000");
  EXPECT_EQ(UnitOfCode(args[1]), "kJ");
  EXPECT_EQ(UnitOfCode(args[2]), "J");
  // The text no longer names U$, yet its factor and code came from the value of U$, so the
  // equation must still be marked.
  EXPECT_TRUE(NotReusable());
}

TEST_F(BuiltinArgumentsTest, ConvertOfALoneDollarIsTheText) {
  std::string text = "(x)=(CONVERT(U$,$))";
  Run(text, "CONVERT", TranslateConvertCall);
  ASSERT_EQ(G().ErrorNo, 0);
  const std::vector<std::string> args = Arguments(text, "CONVERT");
  ASSERT_EQ(args.size(), 3u) << text;
  EXPECT_EQ(UnitOfCode(args[2]), "$");
  // U$ in the same call is read as a string variable, but "$" has no name in front of it and must
  // not create one.
  EXPECT_EQ(Var("$"), nullptr);
}

TEST_F(BuiltinArgumentsTest, ConvertInARoutineKeepsTheParameter) {
  AddRoutine("f", 1, 0, {"U$"});
  // Routine 1 is the f just added. With it set, U$ is found as f's parameter, so no variable of
  // that name may appear, which the last check confirms.
  CompilationState().CurrentRoutine = 1;
  std::string text = "(f)=(CONVERT(U$,kJ))";
  Run(text, "CONVERT", TranslateConvertCall);
  ASSERT_EQ(G().ErrorNo, 0);
  const std::vector<std::string> args = Arguments(text, "CONVERT");
  ASSERT_EQ(args.size(), 3u) << text;
  EXPECT_EQ(args[0], "9999");
  EXPECT_EQ(args[1], "U$");
  EXPECT_EQ(Var("U$"), nullptr);
}

TEST_F(BuiltinArgumentsTest, ConvertTempStoresScalesInUpperCase) {
  std::string text = "(T)=(CONVERTTEMP(c,'f',T_c+1))";
  Run(text, "CONVERTTEMP", TranslateConvertTempCall);
  ASSERT_EQ(G().ErrorNo, 0);
  const std::vector<std::string> args = Arguments(text, "CONVERTTEMP");
  ASSERT_EQ(args.size(), 3u) << text;
  EXPECT_EQ(UnitOfCode(args[0]), "C");
  EXPECT_EQ(UnitOfCode(args[1]), "F");
  // Case is changed in the two scale names alone; the temperature expression keeps its lower-case
  // letters.
  EXPECT_EQ(args[2], "T_c+1");
}

TEST_F(BuiltinArgumentsTest, ConvertTempRefersToARoutinesStringParameter) {
  // Parameter S$ is number 2 of f's chain: f itself, T, S$.
  AddRoutine("f", 2, 0, {"T", "S$"});
  CompilationState().CurrentRoutine = 1;
  std::string text = "(f)=(CONVERTTEMP(S$,K,T))";
  Run(text, "CONVERTTEMP", TranslateConvertTempCall);
  ASSERT_EQ(G().ErrorNo, 0);
  const std::vector<std::string> args = Arguments(text, "CONVERTTEMP");
  ASSERT_EQ(args.size(), 3u) << text;
  // Inside a routine the name is replaced by the code of a stored text that refers to the
  // parameter, and the 2 at its end is the place of S$ in the chain. CONVERT differs here: it
  // leaves the parameter's name in the call.
  EXPECT_EQ(UnitOfCode(args[0]), "$-1_2");
  EXPECT_EQ(UnitOfCode(args[1]), "K");
}

TEST_F(BuiltinArgumentsTest, ConvertTempKeepsAStringVariableOutsideRoutines) {
  std::string text = "(T)=(CONVERTTEMP(S$,K,T))";
  Run(text, "CONVERTTEMP", TranslateConvertTempCall);
  ASSERT_EQ(G().ErrorNo, 0);
  const std::vector<std::string> args = Arguments(text, "CONVERTTEMP");
  ASSERT_EQ(args.size(), 3u) << text;
  // Outside a routine the variable's name stays in the call, and the equation is marked because it
  // depends on that variable.
  EXPECT_EQ(args[0], "S$");
  EXPECT_EQ(UnitOfCode(args[1]), "K");
  EXPECT_TRUE(NotReusable());
}

TEST_F(BuiltinArgumentsTest, VariablesPassedByNumber) {
  struct NumberCase {
    const char* name;
    const char* text;
    const char* function;
    Translator translate;
    // The rewritten text with each "#name" replaced by its number.
    const char* rewritten;
  };
  const NumberCase cases[] = {
      {"IntegralValue", "(v)=(INTEGRALVALUE(t,y))", "INTEGRALVALUE",
       TranslateIntegralValueCall, "(v)=(INTEGRALVALUE(t,#y))"},
      {"IntegralValue quoted", "(v)=(INTEGRALVALUE(2*t,'y'))", "INTEGRALVALUE",
       TranslateIntegralValueCall, "(v)=(INTEGRALVALUE(2*t,#y))"},
      {"UncertaintyOf", "(u)=(UNCERTAINTYOF(X))", "UNCERTAINTYOF",
       TranslateUncertaintyOfCall, "(u)=(UNCERTAINTYOF(X,#X))"},
      {"UncertaintyOf quoted", "(u)=(UNCERTAINTYOF('X'))", "UNCERTAINTYOF",
       TranslateUncertaintyOfCall, "(u)=(UNCERTAINTYOF(X,#X))"},
      {"Pardif", "(d)=(UNCERT.PARDIF(X,Y))", "UNCERT.PARDIF",
       TranslateUncertParDifCall, "(d)=(UNCERT.PARDIF(X,Y,#X,#Y))"},
      {"Percent of an element", "(p)=(UNCERT.PERCENT(X[2],Y))",
       "UNCERT.PERCENT", TranslateUncertParDifCall,
       "(p)=(UNCERT.PERCENT(X[2],Y,#X[2],#Y))"},
      {"UnitsOf", "(U$)=(UNITSOF$(X))", "UNITSOF$", TranslateUnitsOfCall,
       "(U$)=(UNITSOF$(#X))"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    ASSERT_FALSE(NewEquationRec("statement", 1));
    // Numbers other than 1, so that a wrong variable shows.
    FindOrAddVariable("a", -1);
    // With a and b added first they hold numbers 1 and 2, so variables met during the call must
    // come out above 2, as the ASSERT_GT below demands.
    FindOrAddVariable("b", -1);
    std::string text = c.text;
    Run(text, c.function, c.translate);
    ASSERT_EQ(G().ErrorNo, 0);
    std::string expected = c.rewritten;
    // The numbers are known only after the translation, so the expected text is completed here. If
    // X is 3 and Y is 4, "(X,Y,#X,#Y)" becomes "(X,Y,3,4)". The digits put in contain no "#", so
    // the loop comes to an end.
    for (std::size_t hash = expected.find('#'); hash != std::string::npos;
         hash = expected.find('#')) {
      std::size_t end = hash + 1;
      // A name runs to the next "," or ")". That suits X[2], but an element with two indices would
      // be cut at its comma.
      while (end < expected.size() && expected[end] != ',' &&
             expected[end] != ')')
        ++end;
      const std::string name = expected.substr(hash + 1, end - hash - 1);
      const std::int32_t n = GetVarNo(name);
      ASSERT_GT(n, 2) << name;
      expected.replace(hash, end - hash, std::to_string(n));
    }
    EXPECT_EQ(text, expected);
  }
}

TEST_F(BuiltinArgumentsTest, IntegralValueMakesTheEquationNeedSolving) {
  // Set to true beforehand, so that finding false afterwards proves that the translator cleared
  // it.
  G().CurrentEqn->OneUnknown = true;
  std::string text = "(v)=(INTEGRALVALUE(t,y))";
  Run(text, "INTEGRALVALUE", TranslateIntegralValueCall);
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_FALSE(G().CurrentEqn->OneUnknown);
}

TEST_F(BuiltinArgumentsTest, UnitsOfInARoutineIsTheLocalsNumber) {
  // f's chain: f, a, b; b is number 2.
  AddRoutine("f", 2, 0, {"a", "b"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_EQ(RunText("(f)=(UNITSOF$(b))", "UNITSOF$", TranslateUnitsOfCall),
            "(f)=(UNITSOF$(2))");
  ASSERT_EQ(G().ErrorNo, 0);
  // In a routine the number is the local's place in the chain, not a variable number. A variable b
  // would mean that the name had been looked up outside f.
  EXPECT_EQ(Var("b"), nullptr);
}

TEST_F(BuiltinArgumentsTest, RandomAcceptsTwoArguments) {
  std::string text = "(r)=(RANDOM(0,1))";
  Run(text, "RANDOM", TranslateRandomCall);
  // The reader's count error for the optional seed is taken back.
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(G().NextHelpContext, 0);
  EXPECT_TRUE(G().UsesTableRun);
  EXPECT_TRUE(NotReusable());
}

TEST_F(BuiltinArgumentsTest, RandomInARoutineMarksTheRoutine) {
  // Kept as a reference, because the flag is set on the routine's own record and a copy would not
  // show it.
  FuncProcRec& f = AddRoutine("f", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  std::string text = "(f)=(RANDOM(0,x,3))";
  Run(text, "RANDOM", TranslateRandomCall);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(f.UsesTableRunNo);
  // The use of random numbers is noted on the routine and not on the document, the reverse of what
  // RandomAcceptsTwoArguments finds outside a routine.
  EXPECT_FALSE(G().UsesTableRun);
}

// Whole statements through the built-in reader and the translators, then
// evaluated. Each residual is left side minus right side, with every
// variable of the statement set to `lhs` first.
struct EvaluatedCase {
  const char* name;
  const char* statement;
  // Goes into all variables, not just the one on the left. For u = UncertaintyOf(X) + 3 both u and
  // X are 7, and the residual is 7 - (0 + 3) = 4.
  Real lhs;
  Real want;  // the residual
  Real tolerance;
};

// The factor text of CONVERT is rewritten by the evaluator's own factor,
// so the residuals hold to Real's precision; ConvertTemp's arithmetic
// leaves a few units of the last place.
constexpr Real kEvaluatedTolerance = 1e-15L;

const EvaluatedCase kEvaluatedCases[] = {
    {"kJ in Btu", "x = convert(kJ, Btu)", 0, -kBtuPerKJ, kEvaluatedTolerance},
    // 1 ft^2 = 0.09290304 m^2 exactly.
    {"area", "x = 2*Convert('ft^2', m^2)", 0, -2 * 0.09290304L,
     kEvaluatedTolerance},
    {"SI document", "y = UnitSystem('SI')", 0, -1, 0},
    {"SI is not English", "y = UnitSystem('Eng')", 0, 0, 0},
    // Water boils at 100 C = 212 F = 373.15 K.
    {"Celsius to Fahrenheit", "T = ConvertTemp(C, F, 100)", 0, -212, 1e-13L},
    {"Fahrenheit to kelvin", "T = ConvertTemp('F', 'K', 212)", 0, -373.15L,
     1e-13L},
    // Outside an uncertainty analysis the uncertainty is 0.
    {"uncertainty outside an analysis", "u = UncertaintyOf(X) + 3", 7, 4, 0},
};

TEST_F(BuiltinArgumentsTest, CompiledCallsEvaluate) {
  for (const EvaluatedCase& c : kEvaluatedCases) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    LoadUnitsFile(std::filesystem::path(SourceDataFolder()));
    Translate(c.statement);
    ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    // Entries of the list may be empty, so each is tested before its value is set.
    for (auto& v : G().CurrentBlock->Variable)
      if (v) v->Value = c.lhs;
    const Real r = EvaluateEquation(*G().CurrentEqn, 0);
    EXPECT_EQ(G().ErrorNo, 0) << TokenText(Tokens());
    EXPECT_NEAR(static_cast<double>(r), static_cast<double>(c.want),
                static_cast<double>(c.tolerance));
  }
}

TEST_F(BuiltinArgumentsTest, CompiledConvertReadsAStringVariable) {
  Translate("x = convert(U$, J)");
  ASSERT_EQ(G().ErrorNo, 0);
  const std::int32_t u = GetVarNo("U$");
  const std::int32_t x = GetVarNo("x");
  ASSERT_GT(u, 0);
  ASSERT_GT(x, 0);
  // The value is set after the statement was compiled, so the factor cannot come from the
  // translation and must be worked out by the evaluator. The residual is then 0 - 1000.
  G().CurrentBlock->Variable[u - 1]->Value = StoreStringValue("kJ");
  G().CurrentBlock->Variable[x - 1]->Value = 0;
  // 1 kJ = 1000 J.
  EXPECT_EQ(EvaluateEquation(*G().CurrentEqn, 0), -1000.0L);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(NotReusable());
}

TEST_F(BuiltinArgumentsTest, CompiledUnitSystemFollowsTheDocument) {
  // The main block's settings are the document's.
  G().CurrentBlock->UnitInfo.Units = Eng;
  G().CurrentBlock->UnitInfo.PUnits = baratm;
  // The weights 1, 2 and 4 give each combination of answers its own sum. English units and atm
  // hold and SI does not, so the sum is 1 + 2 + 0 = 3 and the residual -3; a wrong yes for SI
  // would give -7.
  Translate("y = UnitSystem('Eng') + 2*UnitSystem('atm') + 4*UnitSystem('SI')");
  ASSERT_EQ(G().ErrorNo, 0);
  G().CurrentBlock->Variable[GetVarNo("y") - 1]->Value = 0;
  EXPECT_EQ(EvaluateEquation(*G().CurrentEqn, 0), -3.0L);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(BuiltinArgumentsTest, CompiledRandomDrawsBetweenItsBounds) {
  Translate("r = Random(2, 3)");
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(G().UsesTableRun);
  G().CurrentBlock->Variable[GetVarNo("r") - 1]->Value = 0;
  // With r set to 0 the residual is 0 minus the number drawn, so the sign is turned back. The
  // lower bound may be drawn, the upper one may not.
  const Real r = -EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_GE(r, 2.0L);
  EXPECT_LT(r, 3.0L);
}

// Ranges in list functions inside routines. Expected texts name the
// element-name pattern as "#pattern", with "@" for the index mark.
struct RangeCase {
  const char* name;
  const char* text;
  const char* function;
  // The expected return value: true when a range was replaced by its pattern and bounds, false
  // when the text is left as it was.
  bool expanded;
  const char* rewritten;
};

// clang-format off
const RangeCase kRangeCases[] = {
    {"run-time upper bound", "(f)=(MAX(x[1..n]))", "MAX", true,
     "(f)=(MAX(#x[@],1,n))"},
    {"run-time lower bound", "(f)=(SUM(x[k..5]))", "SUM", true,
     "(f)=(SUM(#x[@],k,5))"},
    {"second index is the range", "(f)=(MIN(A[2,1..n-1]))", "MIN", true,
     "(f)=(MIN(#A[2,@],1,n-1))"},
    {"first index is the range", "(f)=(AVERAGE(A[i..j,3]))", "AVERAGE", true,
     "(f)=(AVERAGE(#A[@,3],i,j))"},
    {"range after a literal one", "(f)=(MAX(x[1..3],y[1..m]))", "MAX", true,
     "(f)=(MAX(x[1..3],#y[@],1,m))"},
    {"literal bounds are left alone", "(f)=(MAX(x[1..3]))", "MAX", false,
     "(f)=(MAX(x[1..3]))"},
    {"no range", "(f)=(MAX(x[1],n))", "MAX", false, "(f)=(MAX(x[1],n))"},
    {"range after the call", "(f)=(MAX(a,b)+x[1..n])", "MAX", false,
     "(f)=(MAX(a,b)+x[1..n])"},
};
// clang-format on

TEST_F(BuiltinArgumentsTest, RangesInRoutinesBecomePatternAndBounds) {
  for (const RangeCase& c : kRangeCases) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    AddRoutine("f", 1, 0, {"n"});
    CompilationState().CurrentRoutine = 1;
    std::string text = c.text;
    // The call is located but not scanned, so its argument count is still 0 when the range is
    // expanded.
    BuiltinCallRec call = Call(text, c.function);
    EXPECT_EQ(ExpandRangeArgInRoutine(call), c.expanded);
    ASSERT_EQ(G().ErrorNo, 0);
    std::string expected = c.rewritten;
    const std::size_t hash = expected.find('#');
    if (hash != std::string::npos) {
      const std::size_t end = expected.find(']', hash);
      // Takes the pattern without "#" but with its "]". In "(f)=(MIN(#A[2,@],1,n-1))" the "#" is
      // at 9 and the "]" at 15, so six characters from 10 on give "A[2,@]".
      std::string pattern = expected.substr(hash + 1, end - hash);
      pattern.replace(pattern.find('@'), 1, 1, kRangeElementMark);
      // Storing the same pattern again has to return the number the translator got for it; the
      // comparison below rests on that.
      const std::int32_t n = StoreStringValue(pattern);
      expected.replace(hash, end + 1 - hash, std::to_string(n));
    }
    EXPECT_EQ(text, expected);
  }
}

// The same kind of range that is expanded in a routine stays in the text when no routine is
// current, and the function reports false.
TEST_F(BuiltinArgumentsTest, RangesOutsideRoutinesAreLeftAlone) {
  std::string text = "(y)=(MAX(x[1..n]))";
  BuiltinCallRec call = Call(text, "MAX");
  EXPECT_FALSE(ExpandRangeArgInRoutine(call));
  EXPECT_EQ(text, "(y)=(MAX(x[1..n]))");
}

}  // namespace
}  // namespace kyv

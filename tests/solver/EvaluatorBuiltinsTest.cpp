// EvaluatorBuiltinsTest.cpp - the string functions, UNITSYSTEM, RANDOM and
// CONVERT on token code laid out as the compiler lays out calls: the
// sub-code slot (or CONVERT's result slot), the arguments in call order,
// then the function token.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EquationBuilder.h"
#include "RealNear.h"
#include "SolverFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "solver/Evaluator.h"
#include "units/UnitsTable.h"
#include "platform/SourceData.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t C = kTokConstant;
constexpr std::int32_t S = kTokString;

// One argument: a number, or a text stored as a string constant.
struct Arg {
  Arg(Real v) : value(v) {}        // NOLINT: numbers read naturally in tables
  Arg(const char* t) : text(t) {}  // NOLINT
  Real value = 0;
  const char* text = nullptr;
};

class EvaluatorBuiltinsTest : public SolverTest {
 protected:
  // Runs `token` on `head` (the sub-code or result slot) and `args`.
  Real Call(std::int32_t token, Real head, const std::vector<Arg>& args,
            std::int32_t routine_no = 0) {
    std::vector<std::int32_t> code{C};
    std::vector<Real> constants{head};
    std::vector<std::string> texts;
    for (const Arg& a : args) {
      if (a.text) {
        code.push_back(S);
        texts.push_back(a.text);
      } else {
        code.push_back(C);
        constants.push_back(a.value);
      }
    }
    code.push_back(token);
    eqn_ = BuildEquation(code, constants, {}, "call");
    for (const std::string& t : texts)
      eqn_->StrArray.push_back(StoreStringValue(t));
    G().ErrorNo = 0;
    return EvaluateEquation(*eqn_, routine_no);
  }

  static std::string Text(Real n) {
    const auto k = RoundToInt(n, 0, kMaxStringValues);
    return k ? StringTableText(static_cast<std::int32_t>(*k)) : "no string";
  }

  std::unique_ptr<EquationRec> eqn_;
};

struct StringCase {
  const char* name;
  std::int32_t token;
  Real sub;
  std::vector<Arg> args;
  const char* want_text;  // the result's text, or nullptr for a number
  Real want;
  int error;
  const char* error_arg = "";
};

constexpr std::int32_t k1 = kTokOneArgFamily;
constexpr std::int32_t k2 = kTokTwoArgFamily;
constexpr std::int32_t k3 = kTokThreeArgFamily;
// A string number past every table these tests fill.
constexpr Real kNoString = 30000;

const StringCase kStringCases[] = {
    {"STRINGVAL(' 3.5E2 ')", k1, 6, {" 3.5E2 "}, nullptr, 350, 0},
    {"STRINGVAL('-0.25')", k1, 6, {"-0.25"}, nullptr, -0.25L, 0},
    {"STRINGVAL('12abc')",
     k1,
     6,
     {"12abc"},
     nullptr,
     1,
     kErrStringValConvert,
     "12abc"},
    {"STRINGVAL of an empty text",
     k1,
     6,
     {""},
     nullptr,
     1,
     kErrStringValConvert},
    {"STRINGVAL past the table",
     k1,
     6,
     {kNoString},
     nullptr,
     1,
     kErrStringValSyntax},
    // The argument's text is in the table already: the result is a text
    // of its own, not the argument's entry.
    {"LOWERCASE$('AbC 1')", k1, 11, {"AbC 1"}, "abc 1", 0, 0},
    {"UPPERCASE$('AbC 1')", k1, 12, {"AbC 1"}, "ABC 1", 0, 0},
    {"UPPERCASE$ past the table", k1, 12, {kNoString}, "??", 0, 0},
    {"STRINGLEN('hello')", k1, 13, {"hello"}, nullptr, 5, 0},
    {"STRINGLEN past the table", k1, 13, {kNoString}, nullptr, 0, 0},
    {"TRIM$('  a b  ')", k1, 24, {"  a b  "}, "a b", 0, 0},
    {"CHR$(65)", k1, 25, {65}, "A", 0, 0},
    {"CONCAT$('ab', 'cd')", k2, 1, {"ab", "cd"}, "abcd", 0, 0},
    {"CONCAT$ past the table",
     k2,
     1,
     {"ab", kNoString},
     nullptr,
     1,
     kErrStringOperation},
    {"STRINGPOS('lo', 'hello')", k2, 2, {"lo", "hello"}, nullptr, 4, 0},
    {"STRINGPOS not found", k2, 2, {"xy", "hello"}, nullptr, 0, 0},
    {"STRINGPOS past the table",
     k2,
     2,
     {"lo", kNoString},
     nullptr,
     1,
     kErrStringIndexRange},
    {"STRING$(3.14159, 'F2')", k2, 8, {3.14159L, "F2"}, "3.14", 0, 0},
    {"COPY$('hello', 2, 3)", k3, 1, {"hello", 2, 3}, "ell", 0, 0},
    {"COPY$ from past the end", k3, 1, {"hello", 9, 3}, "", 0, 0},
};

TEST_F(EvaluatorBuiltinsTest, StringFunctions) {
  for (const StringCase& c : kStringCases) {
    SCOPED_TRACE(c.name);
    const Real r = Call(c.token, c.sub, c.args);
    EXPECT_EQ(G().ErrorNo, c.error);
    if (c.error != 0) {
      EXPECT_EQ(G().MessageArgs[0], c.error_arg);
      continue;
    }
    if (c.want_text) {
      EXPECT_EQ(Text(r), c.want_text);
    } else {
      EXPECT_EQ(r, c.want);
    }
  }
}

TEST_F(EvaluatorBuiltinsTest, OneArgumentStringsSkipTheTableColumnOffset) {
  // A string number from a table column carries 36001 on top.
  const Real n = StoreStringValue("Mixed");
  EXPECT_EQ(Text(Call(k1, 24, {n + 36001})), "Mixed");
  EXPECT_EQ(Call(k1, 13, {n + 36001}), 5.0L);
}

struct UnitSystemCase {
  const char* name;
  std::uint8_t units, specific, temperature, pressure, trig, energy;
  std::vector<Real> true_codes;  // every other code of 1..19 gives 0
};

const UnitSystemCase kUnitSystemCases[] = {
    {"SI mass C kPa degrees J",
     SI,
     Mass,
     CF,
     kP,
     Degrees,
     Joule,
     {1, 3, 5, 7, 11, 18}},
    {"SI molar K bar radians kJ",
     SI,
     Molar,
     KR,
     baratm,
     Radians,
     kJoule,
     {1, 4, 6, 8, 12, 17}},
    {"English mass F psia",
     Eng,
     Mass,
     CF,
     kP,
     Degrees,
     Joule,
     {2, 3, 5, 9, 13, 18}},
    {"English R atm",
     Eng,
     Mass,
     KR,
     baratm,
     Radians,
     Joule,
     {2, 3, 6, 10, 14, 18}},
    {"SI Pa", SI, Mass, CF, Pa, Degrees, Joule, {1, 3, 5, 11, 15, 18}},
    {"SI MPa", SI, Mass, CF, MPa, Degrees, Joule, {1, 3, 5, 11, 16, 18}},
};

TEST_F(EvaluatorBuiltinsTest, UnitSystemTestsTheBlocksSettings) {
  for (const UnitSystemCase& c : kUnitSystemCases) {
    UnitInfoRec& u = Main().UnitInfo;
    u.Units = c.units;
    u.Specific = c.specific;
    u.TUnits = c.temperature;
    u.PUnits = c.pressure;
    u.Trig = c.trig;
    u.EUnits = c.energy;
    for (std::int32_t code = 1; code <= 19; ++code) {
      SCOPED_TRACE(std::string(c.name) + ", code " + std::to_string(code));
      bool want = false;
      for (Real t : c.true_codes) want = want || t == code;
      // UNITSYSTEM works in place: code, token 248.
      eqn_ = BuildEquation({C, kTokUnitSystem}, {Real(code)});
      EXPECT_EQ(EvaluateEquation(*eqn_, 0), want ? 1.0L : 0.0L);
      EXPECT_EQ(G().ErrorNo, 0);
    }
  }
}

constexpr Real kNoSeed = 99999;

TEST_F(EvaluatorBuiltinsTest, RandomIsFixedWithinATableRun) {
  G().TableRunNo = 1;
  const Real first = Call(k3, 3, {10, 20, kNoSeed});
  EXPECT_EQ(G().ErrorNo, 0);
  // hi + (lo - hi) u with u in [0, 1).
  EXPECT_GT(first, 10.0L);
  EXPECT_LE(first, 20.0L);
  EXPECT_EQ(Call(k3, 3, {10, 20, kNoSeed}), first);
  G().TableRunNo = 2;
  const Real second = Call(k3, 3, {10, 20, kNoSeed});
  EXPECT_NE(second, first);
  EXPECT_EQ(Call(k3, 3, {10, 20, kNoSeed}), second);
  G().TableRunNo = 1;
  EXPECT_EQ(Call(k3, 3, {10, 20, kNoSeed}), first);
}

TEST_F(EvaluatorBuiltinsTest, RandomInARoutineDrawsAfreshUnlessSeedIsZero) {
  G().FuncProcTable.resize(2);
  G().FuncProcTable[1] = std::make_unique<FuncProcRec>();
  G().FuncProcTable[1]->Name = "F";
  G().NFuncProcs = 1;
  const Real a = Call(k3, 3, {0.0L, 1.0L, kNoSeed}, 1);
  const Real b = Call(k3, 3, {0.0L, 1.0L, kNoSeed}, 1);
  EXPECT_NE(a, b);
  // The same seed gives the same draw.
  const Real s1 = Call(k3, 3, {0.0L, 1.0L, 7.0L}, 1);
  const Real s2 = Call(k3, 3, {0.0L, 1.0L, 7.0L}, 1);
  EXPECT_EQ(s1, s2);
  // Seed 0: the remembered value.
  const Real z = Call(k3, 3, {0.0L, 1.0L, 0.0L}, 1);
  EXPECT_EQ(Call(k3, 3, {0.0L, 1.0L, 0.0L}, 1), z);
  EXPECT_EQ(G().ErrorNo, 0);
}

struct ConvertCase {
  const char* name;
  Arg from, to;
  Real want;
  int error;
  const char* error_arg = "";
};

// Factors from the definitions of the units: 1 ft = 0.3048 m, 1 in =
// 0.0254 m, 1 lb_m = 0.45359237 kg, 1 psi = 6894.757293168 Pa, 1 Btu =
// 1055.05585262 J.
const ConvertCase kConvertCases[] = {
    {"ft to m", "ft", "m", 0.3048L, 0},
    {"m to ft", "m", "ft", 1 / 0.3048L, 0},
    {"ft^2 to in^2", "ft^2", "in^2", 144, 0},
    {"psia to kPa", "psia", "kPa", 6.8947572931683613367L, 0},
    {"kJ/kg to Btu/lb_m", "kJ/kg", "Btu/lb_m",
     1000 * 0.45359237L / 1055.05585262L, 0},
    {"hr to s", "hr", "s", 3600, 0},
    {"m to kg", "m", "kg", 1, kErrUnexpectedEvaluating, "1"},
    {"unknown unit", "zz", "m", 1, kErrUnexpectedEvaluating, ""},
};

TEST_F(EvaluatorBuiltinsTest, ConvertUsesTheUnitsTable) {
  LoadUnitsFile(std::filesystem::path(SourceDataFolder()));
  ASSERT_FALSE(G().UnitList.empty());
  for (const ConvertCase& c : kConvertCases) {
    SCOPED_TRACE(c.name);
    // CONVERT(from, to): result slot, source text, target text, 201.
    const Real r = Call(kTokConvert, 0, {c.from, c.to});
    EXPECT_EQ(G().ErrorNo, c.error);
    if (c.error != 0) {
      EXPECT_EQ(G().MessageArgs[0], c.error_arg);
      continue;
    }
    EXPECT_REAL_NEAR(r, c.want, 1e-17L * std::fmax(1.0L, c.want));
  }
}

TEST_F(EvaluatorBuiltinsTest, ConvertReadsUnitTextsPastTheUnitOffset) {
  LoadUnitsFile(std::filesystem::path(SourceDataFolder()));
  // Unit texts of a units column carry 216006 on top.
  const Real ft = StoreStringValue("ft");
  const Real m = StoreStringValue("m");
  EXPECT_REAL_NEAR(Call(kTokConvert, 0, {ft + 216006, m + 216006}), 0.3048L,
                   1e-18L);
  EXPECT_EQ(G().ErrorNo, 0);
}

}  // namespace
}  // namespace kyv

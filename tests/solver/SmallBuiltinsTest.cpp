// SmallBuiltinsTest.cpp - guarded tangent and inverse sine and cosine, the
// AND/OR operand check and CONVERTTEMP.
#include "solver/SmallBuiltins.h"

#include "CoreFixture.h"
#include "RealNear.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace kyv {
namespace KYV_TEST_UID {

using SmallBuiltinsTest = CoreTest;

// The L suffix matters: without it the literal would first be rounded to double, and where Real is
// wider that error would exceed kTrigTol.
constexpr Real kPi = 3.14159265358979323846L;
// One library call and a subtraction: a few eps.
constexpr Real kTrigTol = 8 * std::numeric_limits<Real>::epsilon();
// Temperatures of a few hundred through two rounded operations each.
constexpr Real kTemperatureTol = 1e-15L;
// Offset that Code() adds to a stored string's number. ConvertTemperature must accept numbers with
// it and, in PlainStringNumbersWork, without it.
constexpr std::int32_t kUnitTextCode = 216006;

TEST_F(SmallBuiltinsTest, TangentPoleIsHalfPiOfReal) {
  // kPi / 2 is only a rounded pole, where a plain tangent would be large but finite. The exact
  // comparison shows that a fixed 1e3999 is returned instead.
  EXPECT_EQ(GuardedTan(kPi / 2), 1e3999L);
  EXPECT_REAL_NEAR(GuardedTan(0.5L), std::tan(0.5L), kTrigTol);
  // The tolerance is absolute, and the tangent here is about -2.57, so its rounding error is
  // larger than at 0.5.
  EXPECT_REAL_NEAR(GuardedTan(-1.2L), std::tan(-1.2L), 4 * kTrigTol);
  // Next to the pole the quotient is large but finite.
  EXPECT_GT(GuardedTan(1.5707963267L), 1e9L);
}

// Arguments outside [-1, 1] take the value at the nearer end, where the plain library functions
// would give NaN.
TEST_F(SmallBuiltinsTest, InverseSineAndCosineClampAtTheirEnds) {
  struct InverseCase {
    const char* name;
    Real x;
    Real arcsin;
    Real arccos;
  };
  const InverseCase cases[] = {
      {"just above 1", 1.0000001L, kPi / 2, 0.0L},
      {"exactly 1", 1.0L, kPi / 2, 0.0L},
      {"exactly -1", -1.0L, -kPi / 2, kPi},
      {"below -1", -2.0L, -kPi / 2, kPi},
      // arcsin(1/2) = pi/6, arccos(1/2) = pi/3.
      {"one half", 0.5L, kPi / 6, kPi / 3},
      {"minus one half", -0.5L, -kPi / 6, 2 * kPi / 3},
      {"zero", 0.0L, 0.0L, kPi / 2},
  };
  for (const InverseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_REAL_NEAR(ArcSinGuarded(c.x), c.arcsin, kTrigTol);
    EXPECT_REAL_NEAR(ArcCosGuarded(c.x), c.arccos, kTrigTol);
  }
  // Nothing in the loop resets ErrorNo, so one check here covers the clamped cases too: clamping
  // is not an error.
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(SmallBuiltinsTest, AndOrTakeRoundedZeroOrOne) {
  struct LogicalCase {
    const char* name;
    Real a;
    Real b;
    Real and_result;
    Real or_result;
  };
  // Operands are rounded to the nearest integer, ties to even, before the test: 0.9999 and 1.2
  // both become 1, while 0.5 becomes 0 and counts as false.
  const LogicalCase cases[] = {
      {"both false", 0.0L, 0.0L, 0.0L, 0.0L},
      {"one true", 1.0L, 0.0L, 0.0L, 1.0L},
      {"other true", 0.0L, 1.0L, 0.0L, 1.0L},
      {"both true", 1.0L, 1.0L, 1.0L, 1.0L},
      {"rounded to 1", 0.9999L, 1.2L, 1.0L, 1.0L},
      {"one half rounds to even 0", 0.5L, 1.0L, 0.0L, 1.0L},
  };
  for (const LogicalCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LogicalAnd(c.a, c.b), c.and_result);
    EXPECT_EQ(LogicalOr(c.a, c.b), c.or_result);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(SmallBuiltinsTest, AndOrRejectOtherOperands) {
  struct BadCase {
    const char* name;
    Real a;
    Real b;
  };
  // Both operands are checked even when one alone would settle the result: 1.5 AND 0 is still an
  // error, and so is 1 OR -1.
  const BadCase cases[] = {
      {"2 AND 1", 2.0L, 1.0L},
      {"1.5 rounds to 2", 1.5L, 0.0L},
      {"minus one", 1.0L, -1.0L},
      {"not a number", std::numeric_limits<Real>::quiet_NaN(), 1.0L},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, since an error left by the previous one would let a call that raised
    // nothing pass.
    G().ErrorNo = 0;
    G().NextHelpContext = 0;
    EXPECT_EQ(LogicalAnd(c.a, c.b), -999.0L);
    EXPECT_EQ(G().ErrorNo, kErrLogicalOperand);
    EXPECT_EQ(G().NextHelpContext, 176);
    // Cleared again so that the next check sees the error of LogicalOr and not that of LogicalAnd.
    G().ErrorNo = 0;
    EXPECT_EQ(LogicalOr(c.a, c.b), -999.0L);
    EXPECT_EQ(G().ErrorNo, kErrLogicalOperand);
  }
}

class ConvertTemperatureTest : public CoreTest {
 protected:
  // Stores the text and returns its number plus kUnitTextCode, as a Real because units are passed
  // to ConvertTemperature as numbers.
  Real Code(const char* text) {
    return static_cast<Real>(StoreStringValue(text) + kUnitTextCode);
  }
};

TEST_F(ConvertTemperatureTest, ConvertsBetweenTheFourScales) {
  // T[K] = T[C] + 273.15 = T[R] / 1.8 and T[F] = 1.8 T[C] + 32 exactly.
  struct TemperatureCase {
    const char* name;
    const char* from;
    const char* to;
    Real t;
    Real want;
  };
  const TemperatureCase cases[] = {
      {"boiling water C to F", "C", "F", 100.0L, 212.0L},
      {"freezing F to K", "F", "K", 32.0L, 273.15L},
      {"freezing R to K", "R", "K", 491.67L, 273.15L},
      {"absolute zero K to C", "K", "C", 0.0L, -273.15L},
      {"where C and F meet", "F", "C", -40.0L, -40.0L},
      {"lower-case letters", "c", "f", 37.0L, 98.6L},
      {"K to R", "K", "R", 300.0L, 540.0L},
      {"same scale", "R", "R", 12.5L, 12.5L},
  };
  for (const TemperatureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Real got = ConvertTemperature(Code(c.from), Code(c.to), c.t, 0);
    // The tolerance grows with the expected value, about 2.1e-13 for 212; the fixed 1e-15 is a
    // floor for small results.
    EXPECT_REAL_NEAR(got, c.want, kTemperatureTol * std::fabs(c.want) + 1e-15L);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(ConvertTemperatureTest, PlainStringNumbersWork) {
  const Real c = StoreStringValue("C");
  const Real k = StoreStringValue("K");
  EXPECT_REAL_NEAR(ConvertTemperature(c, k, 25.0L, 0), 298.15L,
                   kTemperatureTol * 300);
}

TEST_F(ConvertTemperatureTest, ReferencesReadStringVariables) {
  // Main block: variable 1 holds "F", so "$0_1" names the Fahrenheit scale.
  BlockRec& main = *G().MainBlock;
  auto var = std::make_unique<VariableRec>();
  var->isStringVar = true;
  var->Value = StoreStringValue("f");
  main.Variable.push_back(std::move(var));
  // The stored "f" is lower case and still selects Fahrenheit: (212 - 32) / 1.8 = 100.
  EXPECT_REAL_NEAR(ConvertTemperature(Code("$0_1"), Code("C"), 212.0L, 0),
                   100.0L, kTemperatureTol * 100);
  EXPECT_EQ(G().ErrorNo, 0);

  // Inside routine 1 the reference names its parameter 2, which holds "K".
  ParRec first;
  first.ParVarNo = 1;
  first.Value = StoreStringValue("C");
  ParRec second;
  second.ParVarNo = 2;
  second.Value = StoreStringValue("K");
  first.next = &second;
  G().FuncProcTable[1] = std::make_unique<FuncProcRec>();
  G().FuncProcTable[1]->FirstParHndl = &first;
  // Parameter 1 holds "C", so reading the wrong parameter would return 300 unchanged; the right
  // one gives 300 - 273.15 = 26.85.
  EXPECT_REAL_NEAR(ConvertTemperature(Code("$-1_2"), Code("C"), 300.0L, 1),
                   26.85L, kTemperatureTol * 300);
  EXPECT_EQ(G().ErrorNo, 0);
  // The parameter records are locals of this test, while the table entry outlives them, so the
  // pointer must be dropped before they go.
  G().FuncProcTable[1]->FirstParHndl = nullptr;
}

TEST_F(ConvertTemperatureTest, UnknownScalesAreError496) {
  struct BadScaleCase {
    const char* name;
    const char* from;
    const char* to;
  };
  // The bad unit appears on either side. "CC" starts with a valid letter, so the whole text has to
  // match.
  const BadScaleCase cases[] = {
      {"unknown letter", "X", "C"},
      {"two letters", "C", "CC"},
      {"empty text", "C", ""},
      {"reference to a missing variable", "$0_9", "C"},
      {"reference without an underscore", "$01", "C"},
  };
  for (const BadScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    G().NextHelpContext = 0;
    EXPECT_EQ(ConvertTemperature(Code(c.from), Code(c.to), 10.0L, 0), -999.0L);
    EXPECT_EQ(G().ErrorNo, kErrTemperatureScale);
    EXPECT_EQ(G().NextHelpContext, 323);
  }
  G().ErrorNo = 0;
  // A unit of plain 0, with no text stored for it, gives the same error and -999.
  EXPECT_EQ(ConvertTemperature(0.0L, Code("C"), 10.0L, 0), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrTemperatureScale);
}

}  // namespace
}  // namespace kyv

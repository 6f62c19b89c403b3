// ComplexModeTest.cpp - complex-number mode of the evaluator on hand-built
// token code: the complex arithmetic, the two stacks and their balancing,
// the equal sign of real-part and imaginary-part equations, the complex
// built-ins and the functions of complex arguments. Expected values are
// worked by hand or taken from python3's cmath, as each row says.
#include "solver/ComplexMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "EquationBuilder.h"
#include "RealNear.h"
#include "SolverFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "solver/Evaluator.h"

namespace kyv {
namespace KYV_TEST_UID {

// cmath's values are doubles: their last place is 2.2e-16 of the value.
constexpr Real kCmath = 1e-15L;
// Hand results computed in Real agree to a few ulps.
constexpr Real kTight = 64 * std::numeric_limits<Real>::epsilon();

constexpr std::int32_t C = kTokConstant;
constexpr std::int32_t I = kTokImagUnit;
constexpr std::int32_t V = kTokVariable;
constexpr std::int32_t IP = kTokImagPart;
constexpr std::int32_t kPlus = kTokPlus;
constexpr std::int32_t kMinus = kTokMinus;
constexpr std::int32_t kTimes = kTokTimes;
constexpr std::int32_t kDivide = kTokDivide;
constexpr std::int32_t kPower = kTokPower;
constexpr std::int32_t kNegate = kTokNegate;
constexpr std::int32_t kEquals = kTokEquals;

void ExpectComplexNear(ComplexValue got, ComplexValue want, Real tol) {
  EXPECT_REAL_NEAR(got.re, want.re, tol);
  EXPECT_REAL_NEAR(got.im, want.im, tol);
}

struct ArithmeticCase {
  const char* name;
  ComplexValue (*op)(ComplexValue, ComplexValue);
  ComplexValue a;
  ComplexValue b;
  ComplexValue want;
};

ComplexValue Exp(ComplexValue z, ComplexValue) { return ComplexExp(z); }
ComplexValue Ln(ComplexValue z, ComplexValue) { return ComplexLn(z); }
ComplexValue Sqrt(ComplexValue z, ComplexValue) { return ComplexSqrt(z); }
ComplexValue Sin(ComplexValue z, ComplexValue) { return ComplexSin(z); }
ComplexValue Cos(ComplexValue z, ComplexValue) { return ComplexCos(z); }

const ArithmeticCase kArithmetic[] = {
    // (1 + 2i)(3 - i) = 3 - i + 6i - 2i^2 = 5 + 5i, and back.
    {"multiply", ComplexMultiply, {1, 2}, {3, -1}, {5, 5}},
    {"divide", ComplexDivide, {5, 5}, {3, -1}, {1, 2}},
    // cmath.exp(1+2j), cmath.log(-3+4j) = ln 5 + i atan2(4, -3).
    {"exp", Exp, {1, 2}, {}, {-1.1312043837568135L, 2.4717266720048188L}},
    {"ln", Ln, {-3, 4}, {}, {1.6094379124341003L, 2.214297435588181L}},
    // (2 - i)^2 = 3 - 4i; the principal root has a positive real part.
    {"sqrt", Sqrt, {3, -4}, {}, {2, -1}},
    // cmath.sin(1+1j), cmath.cos(1+1j).
    {"sin", Sin, {1, 1}, {}, {1.2984575814159773L, 0.6349639147847361L}},
    {"cos", Cos, {1, 1}, {}, {0.8337300251311491L, -0.9888977057628651L}},
};

TEST(ComplexArithmetic, MatchesHandAndCmathValues) {
  for (const ArithmeticCase& c : kArithmetic) {
    SCOPED_TRACE(c.name);
    ExpectComplexNear(c.op(c.a, c.b), c.want, kCmath);
  }
}

class ComplexModeTest : public SolverTest {
 protected:
  void SetUp() override {
    SolverTest::SetUp();
    Main().doComplex = true;
    Main().UnitInfo.Trig = Radians;
  }

  Real Run(const std::vector<std::int32_t>& tokens,
           const std::vector<Real>& constants, RealImagType type,
           bool imag_on_left = false) {
    eqn_ = BuildEquation(tokens, constants);
    eqn_->EType = type;
    eqn_->ImagonLeft = imag_on_left;
    G().ErrorNo = 0;
    return EvaluateEquation(*eqn_, 0);
  }

  // The value of an expression: its real-part result, then its
  // imaginary-part result; `error` receives the first error.
  ComplexValue Value(const std::vector<std::int32_t>& tokens,
                     const std::vector<Real>& constants, int& error) {
    ComplexValue z;
    z.re = Run(tokens, constants, RealImagType::realPart);
    error = G().ErrorNo;
    z.im = Run(tokens, constants, RealImagType::imagPart);
    if (error == 0) error = G().ErrorNo;
    return z;
  }

  std::unique_ptr<EquationRec> eqn_;
};

struct ValueCase {
  const char* name;
  std::vector<std::int32_t> tokens;
  std::vector<Real> constants;
  ComplexValue want;
  int error;
  Real tolerance;
};

const ValueCase kOperatorCases[] = {
    // By hand as above.
    {"(1+2i)(3-i) = 5+5i",
     {C, C, I, kTimes, kPlus, C, C, I, kTimes, kMinus, kTimes},
     {1, 2, 3, 1},
     {5, 5},
     0,
     kTight},
    {"(5+5i)/(3-i) = 1+2i",
     {C, C, I, kTimes, kPlus, C, C, I, kTimes, kMinus, kDivide},
     {5, 5, 3, 1},
     {1, 2},
     0,
     kTight},
    {"i*i = -1", {I, I, kTimes}, {}, {-1, 0}, 0, kTight},
    {"-(2+3i)", {C, C, I, kTimes, kPlus, kNegate}, {2, 3}, {-2, -3}, 0, kTight},
    // (1 + i)^2 = 2i through exp(2 ln(1 + i)).
    {"(1+i)^2 = 2i", {C, I, kPlus, C, kPower}, {1, 2}, {0, 2}, 0, kCmath},
    // cmath: 2**1j.
    {"2^i",
     {C, I, kPower},
     {2},
     {0.7692389013639721L, 0.6389612763136348L},
     0,
     kCmath},
    // (-1)^0.5 = exp(0.5 i pi) = i.
    {"(-1)^0.5 = i", {C, kNegate, C, kPower}, {1, 0.5L}, {0, 1}, 0, kCmath},
    // 0 to any power is 0, without the logarithm's error.
    {"0^(2+i) = 0",
     {C, C, C, I, kTimes, kPlus, kPower},
     {0, 2, 1},
     {0, 0},
     0,
     kTight},
    {"1/(0+0i) is error 4",
     {C, C, I, kTimes, kDivide},
     {1, 0},
     {1, 1},
     kErrDivisionByZero,
     kTight},
};

TEST_F(ComplexModeTest, OperatorsWorkOnBothParts) {
  for (const ValueCase& c : kOperatorCases) {
    SCOPED_TRACE(c.name);
    int error = 0;
    const ComplexValue got = Value(c.tokens, c.constants, error);
    EXPECT_EQ(error, c.error);
    ExpectComplexNear(got, c.want, c.tolerance);
  }
}

// A variable's real part goes onto the value stack and its imaginary part
// onto the imaginary stack; the next operation levels them.
TEST_F(ComplexModeTest, StacksAreLevelledBeforeEachOperation) {
  const std::int32_t zr = Var("z_r", 3);
  const std::int32_t zi = Var("z_i", 4);
  int error = 0;
  // (3 + 4i) * 2 = 6 + 8i.
  ExpectComplexNear(Value({V, zr, IP, zi, C, kTimes}, {2}, error), {6, 8},
                    kTight);
  EXPECT_EQ(error, 0);
  // The imaginary part alone is i*4; the constant 1 pairs with it level by
  // level: 1 + 4i.
  ExpectComplexNear(Value({IP, zi, C, kPlus}, {1}, error), {1, 4}, kTight);
  EXPECT_EQ(error, 0);
}

TEST_F(ComplexModeTest, RealAndImaginaryPartEquations) {
  const std::int32_t zr = Var("z_r", 1);
  const std::int32_t zi = Var("z_i", 2);
  // z = 3 + 4i with z = 1 + 2i: real part 1 - 3 scaled by 3, imaginary
  // part 2 - 4 scaled by 4.
  const std::vector<std::int32_t> code = {V, zr, IP,     zi,    C,
                                          C, I,  kTimes, kPlus, kEquals};
  EXPECT_REAL_NEAR(Run(code, {3, 4}, RealImagType::realPart), -2, kTight);
  EXPECT_REAL_NEAR(eqn_->LHS, 3, kTight);
  EXPECT_REAL_NEAR(eqn_->RelRes, -2.0L / 3, kTight);
  EXPECT_REAL_NEAR(Run(code, {3, 4}, RealImagType::imagPart), -2, kTight);
  EXPECT_REAL_NEAR(eqn_->LHS, 4, kTight);
  EXPECT_REAL_NEAR(eqn_->RelRes, -0.5L, kTight);
  // z = 3: the imaginary right side is 0, no scale.
  EXPECT_REAL_NEAR(
      Run({V, zr, IP, zi, C, kEquals}, {3}, RealImagType::imagPart), 2, kTight);
  EXPECT_EQ(eqn_->LHS, kNoScaleLHS);
  EXPECT_EQ(G().ErrorNo, 0);
}

// z_i = 5 sets the imaginary part: the left side is a real value, 2 - 5,
// both as the imaginary-part equation it becomes and when it is solved at
// compile time, before it is marked so.
TEST_F(ComplexModeTest, ImaginaryPartAloneOnTheLeft) {
  const std::int32_t zi = Var("z_i", 2);
  for (const RealImagType type :
       {RealImagType::imagPart, RealImagType::realPart}) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_REAL_NEAR(Run({IP, zi, C, kEquals}, {5}, type, true), -3, kTight);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

struct PartCase {
  const char* name;
  std::int32_t sub;
  ComplexValue z;
  bool degrees;
  ComplexValue want;
  Real tolerance;
};

const PartCase kPartCases[] = {
    {"REAL", kSubReal, {3, 4}, false, {3, 0}, kTight},
    {"IMAG keeps the part on the imaginary stack",
     kSubImag,
     {3, 4},
     false,
     {0, 4},
     kTight},
    {"MAGNITUDE", kSubMagnitude, {3, 4}, false, {5, 0}, kTight},
    // cmath.phase(3+4j).
    {"ANGLE in radians",
     kSubAngle,
     {3, 4},
     false,
     {0.9272952180016122L, 0},
     kCmath},
    // pi radians is 180 degrees.
    {"ANGLE of -1 in degrees", kSubAngle, {-1, 0}, true, {180, 0}, kTight},
    {"ANGLEDEG of -1", kSubAngleDeg, {-1, 0}, false, {180, 0}, kTight},
    {"ANGLERAD of -1",
     kSubAngleRad,
     {-1, 0},
     true,
     {3.14159265358979323846L, 0},
     kTight},
    {"CONJ", kSubConj, {3, 4}, false, {3, -4}, kTight},
    // cos and sin of 30 degrees: sqrt(3)/2 and 1/2.
    {"CIS of 30 degrees",
     kSubCis,
     {30, 0},
     true,
     {0.8660254037844386468L, 0.5L},
     kCmath},
    {"CIS of 0.5 radians",
     kSubCis,
     {0.5L, 0},
     false,
     {0.8775825618903728L, 0.479425538604203L},
     kCmath},
};

TEST_F(ComplexModeTest, ComplexPartFunctions) {
  for (const PartCase& c : kPartCases) {
    SCOPED_TRACE(c.name);
    Main().UnitInfo.Trig = c.degrees ? Degrees : Radians;
    int error = 0;
    const ComplexValue got =
        Value({C, C, C, I, kTimes, kPlus, kTokComplex},
              {static_cast<Real>(c.sub), c.z.re, c.z.im}, error);
    EXPECT_EQ(error, 0);
    ExpectComplexNear(got, c.want, c.tolerance);
  }
}

TEST_F(ComplexModeTest, PolarToRectUsesTheAngleUnit) {
  Main().UnitInfo.Trig = Degrees;
  int error = 0;
  // 2 cos(30 degrees) = sqrt(3), 2 sin(30 degrees) = 1.
  ExpectComplexNear(Value({C, C, C, kTokPolarToRect}, {1, 2, 30}, error),
                    {1.7320508075688772935L, 1}, kCmath);
  EXPECT_EQ(error, 0);
}

TEST_F(ComplexModeTest, ComplexFunctionsNeedComplexMode) {
  Main().doComplex = false;
  for (const std::int32_t token : {kTokComplex, kTokPolarToRect}) {
    SCOPED_TRACE(token);
    EXPECT_EQ(Run({C, C, C, token}, {1, 2, 3}, RealImagType::realPart),
              -999.0L);
    EXPECT_EQ(G().ErrorNo, kErrComplexModeOnly);
  }
  Run({C, C, kTokComplex}, {1, 2}, RealImagType::realPart);
  EXPECT_EQ(G().NextHelpContext, 207);
}

struct FunctionCase {
  const char* name;
  std::int32_t token;
  ComplexValue z;
  ComplexValue want;
  Real tolerance;
};

const FunctionCase kFunctionCases[] = {
    // cmath values of the same argument unless said otherwise.
    {"EXP",
     kTokExp,
     {1, 2},
     {-1.1312043837568135L, 2.4717266720048188L},
     kCmath},
    {"LN", kTokLn, {-3, 4}, {1.6094379124341003L, 2.214297435588181L}, kCmath},
    // log10|z| with the angle pi left as it is (not divided by ln 10).
    {"LOG10 keeps the angle",
     kTokLog10,
     {-100, 0},
     {2, 3.14159265358979323846L},
     kCmath},
    {"SIN",
     kTokSin,
     {1, 1},
     {1.2984575814159773L, 0.6349639147847361L},
     kCmath},
    {"COS",
     kTokCos,
     {1, 1},
     {0.8337300251311491L, -0.9888977057628651L},
     kCmath},
    {"TAN",
     kTokTan,
     {1, 1},
     {0.2717525853195118L, 1.0839233273386946L},
     kCmath},
    // sqrt(-4) = 2i, without error 8.
    {"SQRT of -4", kTokSqrt, {-4, 0}, {0, 2}, kCmath},
    {"SQRT", kTokSqrt, {3, -4}, {2, -1}, kCmath},
    {"ABS", kTokAbs, {3, 4}, {5, 0}, kTight},
    {"ARCSIN",
     kTokArcSin,
     {0.5L, 1},
     {0.3494390628572133L, 0.9261330313501823L},
     kCmath},
    {"SINH",
     kTokSinh,
     {1, 2},
     {-0.4890562590412937L, 1.4031192506220405L},
     kCmath},
    {"COSH",
     kTokCosh,
     {1, 2},
     {-0.64214812471552L, 1.0686074213827783L},
     kCmath},
    {"TANH",
     kTokTanh,
     {1, 2},
     {1.16673625724092L, -0.24345820118572534L},
     kCmath},
};

TEST_F(ComplexModeTest, FunctionsOfComplexArguments) {
  for (const FunctionCase& c : kFunctionCases) {
    SCOPED_TRACE(c.name);
    int error = 0;
    const ComplexValue got =
        Value({C, C, I, kTimes, kPlus, c.token}, {c.z.re, c.z.im}, error);
    EXPECT_EQ(error, 0);
    ExpectComplexNear(got, c.want, c.tolerance);
  }
}

TEST_F(ComplexModeTest, TrigonometryConvertsTheRealPartInDegreeMode) {
  Main().UnitInfo.Trig = Degrees;
  int error = 0;
  // sin(90 degrees) = 1.
  ExpectComplexNear(Value({C, kTokSin}, {90}, error), {1, 0}, kCmath);
  EXPECT_EQ(error, 0);
}

TEST_F(ComplexModeTest, LogarithmOfZeroIsError6) {
  int error = 0;
  Value({C, kTokLn}, {0}, error);
  EXPECT_EQ(error, kErrLogDomain);
}

// 120 imaginary pushes fit; the 121st is error 267 and ends with -999.
TEST_F(ComplexModeTest, ImaginaryStackHolds120Values) {
  std::vector<std::int32_t> code(120, I);
  Run(code, {}, RealImagType::realPart);
  EXPECT_EQ(G().ErrorNo, kErrStackLeftOver);
  code.push_back(I);
  EXPECT_EQ(Run(code, {}, RealImagType::realPart), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrTooManyArguments);
}

// CONVERTTEMP converts a real temperature; an imaginary part is error 261.
// Its scales are string numbers compiled as constants.
TEST_F(ComplexModeTest, ConvertTempNeedsARealTemperature) {
  const std::vector<std::int32_t> code = {
      C, C, C, C, C, I, kTimes, kPlus, kTokThreeArgFamily};
  const Real from = StoreStringValue("C");
  const Real to = StoreStringValue("F");
  for (const Real im : {0.0L, 1.0L}) {
    SCOPED_TRACE(static_cast<double>(im));
    eqn_ = BuildEquation(code, {kSubConvertTemp, from, to, 100, im});
    G().ErrorNo = 0;
    const Real got = EvaluateEquation(*eqn_, 0);
    if (im == 0) {
      EXPECT_EQ(G().ErrorNo, 0);
      EXPECT_REAL_NEAR(got, 212, kTight);  // 100 C = 212 F
      continue;
    }
    EXPECT_EQ(got, -999.0L);
    EXPECT_EQ(G().ErrorNo, kErrNotForComplex);
    EXPECT_EQ(G().MessageArgs[0], "ConvertTemp");
  }
}

}  // namespace
}  // namespace kyv

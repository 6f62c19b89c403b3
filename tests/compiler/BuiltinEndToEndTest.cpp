// BuiltinEndToEndTest.cpp - every entry of the built-in function table,
// called in a small document that is compiled and solved as the Solve
// command does; the value is checked against a source outside the code
// (python3's math module, published tables, hand calculation). Functions
// whose evaluation is not built yet expect the error this version gives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "app/ProgramInit.h"
#include "compiler/Compilation.h"
#include "compiler/CompileDriver.h"
#include "core/catalog/FunctionTable.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "core/text/StringTable.h"
#include "entry/EngineEntry.h"
#include "platform/CheckedInt.h"
#include "platform/SourceData.h"
#include "units/UnitsTable.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_TEST_UID {

// Tolerances, relative to max(1, |want|).
// Whole numbers, texts and values copied without arithmetic.
constexpr Real kExact = 0.0L;
// A value computed in Real against python3's double: a few units of
// double's last place (2.2e-16) at most.
constexpr Real kDouble = 1e-14L;
// Results through pi, pi/2 and the degree factor in Real against python3's
// double: as kDouble.
constexpr Real kProgramPi = kDouble;
// An angle that is a multiple of pi/2 after the degree conversion: pi/180
// and the product carry a few units of Real's last place (1.1e-19 relative),
// so the sine or cosine that should be 0 is below this.
constexpr Real kRealAngleZero = 1e-18L;
// LOG10 divides by ln 10 rounded to 2.3025851, 3.1e-9 off.
constexpr Real kLog10Divisor = 4e-9L;
// The Abramowitz and Stegun polynomials of the Bessel functions of order 0
// and 1 are good to 1.6e-7 relative (9.8.1) at worst.
constexpr Real kPolynomialFit = 2e-7L;

// The column statistics other than MAXLOOKUP keep their equation from the
// one-unknown sweep, so Newton's method solves it to its tolerance.
constexpr Real kNewtonSolved = 1e-12L;
// A complex variable's two parts are unknowns of one block, which Newton's
// method solves to its tolerance.
constexpr Real kComplexSolved = kNewtonSolved;

// Warning 325 of a cubic interpolation on fewer than 5 rows.
constexpr const char* kCubicWarning =
    "The Interpolate function needs at least 5 rows for cubic interpolation; "
    "linear interpolation was used.";
constexpr const char* kCubicDerivativeWarning =
    "The Differentiate function needs at least 5 rows for cubic "
    "interpolation; linear interpolation was used.";

// Columns x, y and z of the lookup file the table functions name.
constexpr const char* kLookupFile =
    "-1 -3\n"
    "F2 x\n"
    "F2 y\n"
    "F2 z\n"
    "1 2 3\n"
    "2 4 8\n"
    "3 6 18\n";
// A file of three lines, dated 2021-03-04 05:06:08 UTC (1614834368).
constexpr const char* kDataFile = "data.txt";
constexpr std::time_t kDataFileTime = 1614834368;
// The clock's time: 2023-11-14 22:13:20 UTC.
constexpr std::int64_t kClockSeconds = 1700000000;

struct BuiltinRow {
  const char* function;  // the entry's Name in the built-in function table
  const char* document;  // the equations
  const char* variable = nullptr;   // the variable checked; none for errors
  Real want = 0.0L;                 // its value
  const char* want_text = nullptr;  // or the text a string variable holds
  Real tolerance = kExact;
  int error = 0;  // the error the run reports instead of a solution
  // Text the error report holds; for error 1222 by default "The <function>
  // function is not supported".
  const char* message = nullptr;
  const char* warning = nullptr;    // a warning the run adds
  const char* waits_for = nullptr;  // the part the row waits for
};

// The complex-number functions run in documents that switch complex mode
// on. The table functions read f.txt, where y = 2x over x = 1, 2, 3: every
// interpolation and derivative is exact (5 at x = 2.5, slope 2), the cubic
// forms falling back to linear on three rows with a warning; the statistics
// of y (2, 4, 6) are sum 12, mean 4, deviation 2. Headless there is no
// Parametric table window (error 304).
// clang-format off
const BuiltinRow kRows[] = {
    {.function = "ABS", .document = "x = ABS(-2.5)", .variable = "x",
     .want = 2.5L},
    // Complex mode, degrees: the angle pi/4 of 1+i is 45 degrees; i is at
    // 90 degrees, pi/2 radians.
    {.function = "ANGLE", .document = "$COMPLEX ON i\nx = ANGLE(1+i)",
     .variable = "x_r", .want = 45,
     .tolerance = kComplexSolved},
    {.function = "ANGLEDEG", .document = "$COMPLEX ON i\nx = ANGLEDEG(i)",
     .variable = "x_r", .want = 90,
     .tolerance = kComplexSolved},
    {.function = "ANGLERAD", .document = "$COMPLEX ON i\nx = ANGLERAD(i)",
     .variable = "x_r", .want = 1.5707963267948966L,
     .tolerance = kComplexSolved},
    // Degrees: acos(0.5) = 60 degrees, asin(0.5) = 30, atan(1) = 45.
    {.function = "ARCCOS", .document = "x = ARCCOS(0.5)", .variable = "x",
     .want = 60, .tolerance = kProgramPi},
    {.function = "ARCCOSH", .document = "x = ARCCOSH(2)", .variable = "x",
     .want = 1.3169578969248166L, .tolerance = kDouble},
    {.function = "ARCSIN", .document = "x = ARCSIN(0.5)", .variable = "x",
     .want = 30, .tolerance = kProgramPi},
    {.function = "ARCSINH", .document = "x = ARCSINH(1)", .variable = "x",
     .want = 0.881373587019543L, .tolerance = kDouble},
    {.function = "ARCTAN", .document = "x = ARCTAN(1)", .variable = "x",
     .want = 45, .tolerance = kProgramPi},
    {.function = "ARCTANH", .document = "x = ARCTANH(0.5)", .variable = "x",
     .want = 0.5493061443340548L, .tolerance = kDouble},
    // k is solved, so X[k] is looked up when the equation runs.
    {.function = "ARRAYELMT",
     .document = "X[1] = 4\nX[2] = 9\nk*3 = 6\ny = X[k]", .variable = "y",
     .want = 9},
    {.function = "ARRAYELMT",
     .document = "X[1] = 4\nX[2] = 9\ny = ARRAYELMT('!X', 2)", .variable = "y",
     .want = 9},
    {.function = "AVERAGE", .document = "x = AVERAGE(1, 2, 6)",
     .variable = "x", .want = 3},
    {.function = "AVGLOOKUP", .document = "x = AVGLOOKUP('f.txt', 'y', 1, 3)",
     .variable = "x", .want = 4,
     .tolerance = kNewtonSolved},
    {.function = "AVGPARAMETRIC",
     .document = "x = AVGPARAMETRIC('Table 1', 'y', 1, 3)",
     .error = kErrTableMustExist,
     .message = "A Parametric table must exist"},
    // BEEP is a statement of routine bodies; w(2.5) = 2 * 2.5.
    {.function = "BEEP",
     .document = "FUNCTION w(x)\n  BEEP 4\n  w := 2*x\nEND\ny = w(2.5)\n",
     .variable = "y", .want = 5},
    // Abramowitz and Stegun tables 9.1 and 9.8 at x = 1.
    {.function = "BESSEL_I0", .document = "x = BESSEL_I0(1)", .variable = "x",
     .want = 1.266065877752008335L, .tolerance = kPolynomialFit},
    {.function = "BESSEL_I1", .document = "x = BESSEL_I1(1)", .variable = "x",
     .want = 0.565159103992485027L, .tolerance = kPolynomialFit},
    // Order 1/2: I = sqrt(2/pi) sinh(1), J = sqrt(2/pi) sin(1),
    // K = sqrt(pi/2) e^-1, Y = -sqrt(2/pi) cos(1).
    {.function = "BESSELI", .document = "x = BESSELI(0.5, 1)", .variable = "x",
     .want = 0.9376748882454876L, .tolerance = kDouble},
    {.function = "BESSELJ", .document = "x = BESSELJ(0.5, 1)", .variable = "x",
     .want = 0.6713967071418031L, .tolerance = kDouble},
    {.function = "BESSELK", .document = "x = BESSELK(0.5, 1)", .variable = "x",
     .want = 0.46106850444789454L, .tolerance = kDouble},
    {.function = "BESSELY", .document = "x = BESSELY(0.5, 1)", .variable = "x",
     .want = -0.43109886801837616L, .tolerance = kDouble},
    {.function = "BESSEL_J0", .document = "x = BESSEL_J0(1)", .variable = "x",
     .want = 0.765197686557966551L, .tolerance = kPolynomialFit},
    {.function = "BESSEL_J1", .document = "x = BESSEL_J1(1)", .variable = "x",
     .want = 0.440050585744933516L, .tolerance = kPolynomialFit},
    {.function = "BESSEL_K0", .document = "x = BESSEL_K0(1)", .variable = "x",
     .want = 0.421024438240708333L, .tolerance = kPolynomialFit},
    {.function = "BESSEL_K1", .document = "x = BESSEL_K1(1)", .variable = "x",
     .want = 0.601907230197234575L, .tolerance = kPolynomialFit},
    {.function = "BESSEL_Y0", .document = "x = BESSEL_Y0(1)", .variable = "x",
     .want = 0.088256964215676958L, .tolerance = kPolynomialFit},
    {.function = "BESSEL_Y1", .document = "x = BESSEL_Y1(1)", .variable = "x",
     .want = -0.781212821300288717L, .tolerance = kPolynomialFit},
    {.function = "CEIL", .document = "x = CEIL(2.1)", .variable = "x",
     .want = 3},
    {.function = "CHANGEFILEEXT$",
     .document = "F$ = CHANGEFILEEXT$('data.txt', '.csv')", .variable = "F$",
     .want_text = "data.csv"},
    // P(1/2, 3.84/2) = erf(sqrt(1.92)).
    {.function = "CHI_SQUARE", .document = "x = CHI_SQUARE(3.84, 1)",
     .variable = "x", .want = 0.9499564787512949L, .tolerance = kDouble},
    {.function = "CHR$", .document = "C$ = CHR$(65)", .variable = "C$",
     .want_text = "A"},
    // cos(60 degrees), the degree conversion of CIS.
    {.function = "CIS", .document = "$COMPLEX ON i\nx = CIS(60)",
     .variable = "x_r", .want = 0.5L,
     .tolerance = kComplexSolved},
    {.function = "CONCAT$", .document = "C$ = CONCAT$('ab', 'cd')",
     .variable = "C$", .want_text = "abcd"},
    {.function = "CONJ", .document = "$COMPLEX ON i\nx = CONJ(3+4*i)",
     .variable = "x_i", .want = -4, .tolerance = kComplexSolved},
    // The foot is 0.3048 m by definition.
    {.function = "CONVERT", .document = "x = CONVERT(ft, m)", .variable = "x",
     .want = 0.3048L, .tolerance = kDouble},
    {.function = "CONVERTTEMP", .document = "T = CONVERTTEMP(C, F, 100)",
     .variable = "T", .want = 212, .tolerance = kDouble},
    {.function = "COPY$", .document = "C$ = COPY$('abcdef', 2, 3)",
     .variable = "C$", .want_text = "bcd"},
    {.function = "COS", .document = "x = COS(60)", .variable = "x",
     .want = 0.5L, .tolerance = kDouble},
    // Whole multiples of a right angle: 0, not the residue of a rounded
    // degree factor (-4.3e-8) or of a rounded pi (-2.1e-13).
    {.function = "COS", .document = "x = COS(90)", .variable = "x",
     .want = 0, .tolerance = kRealAngleZero},
    {.function = "COS", .document = "$UNITSYSTEM RAD\nx = COS(PI/2)",
     .variable = "x", .want = 0, .tolerance = kRealAngleZero},
    {.function = "COSH", .document = "x = COSH(1)", .variable = "x",
     .want = 1.5430806348152437L, .tolerance = kDouble},
    {.function = "DATE$", .document = "D$ = DATE$", .variable = "D$",
     .want_text = "2023-11-14"},
    // Headless there is no Diagram window: its size reads 0.
    {.function = "DIAGRAMWIDTH#", .document = "W = DIAGRAMWIDTH#('Main')",
     .variable = "W", .want = 0},
    {.function = "DIAGRAMHEIGHT#", .document = "H = DIAGRAMHEIGHT#('Main')",
     .variable = "H", .want = 0},
    {.function = "DIFFERENTIATE",
     .document = "d = DIFFERENTIATE('f.txt', 'y', 'x', x=2)",
     .variable = "d", .want = 2, .tolerance = kDouble,
     .warning = kCubicDerivativeWarning},
    {.function = "DIFFERENTIATE1",
     .document = "d = DIFFERENTIATE1('f.txt', 'y', 'x', x=2)",
     .variable = "d", .want = 2, .tolerance = kDouble},
    {.function = "DIFFERENTIATE2",
     .document = "d = DIFFERENTIATE2('f.txt', 'y', 'x', x=2)",
     .variable = "d", .want = 2, .tolerance = kDouble},
    // Unrolled into X[1] = 1 and X[2] = 2.
    {.function = "Duplicate", .document = "DUPLICATE i=1,2\nX[i] = i\nEND",
     .variable = "X[2]", .want = 2},
    {.function = "ERF", .document = "x = ERF(0.5)", .variable = "x",
     .want = 0.5204998778130465L, .tolerance = kProgramPi},
    {.function = "ERFC", .document = "x = ERFC(0.5)", .variable = "x",
     .want = 0.4795001221869535L, .tolerance = kProgramPi},
    {.function = "ERROR",
     .document = "x = 3.14159\ny = ERROR('Value is XXXF2', x)",
     .error = kErrFreeText, .message = "Value is 3.14"},
    {.function = "EXP", .document = "x = EXP(1)", .variable = "x",
     .want = 2.718281828459045L, .tolerance = kDouble},
    {.function = "FACTORIAL", .document = "x = FACTORIAL(5)", .variable = "x",
     .want = 120},
    {.function = "FILEEXISTS", .document = "x = FILEEXISTS('data.txt')",
     .variable = "x", .want = 1},
    {.function = "FILEEXISTS", .document = "x = FILEEXISTS('none.txt')",
     .variable = "x", .want = 0},
    {.function = "FLOOR", .document = "x = FLOOR(-2.1)", .variable = "x",
     .want = -3},
    // Gamma(1/2) = sqrt(pi).
    {.function = "GAMMA_", .document = "x = GAMMA_(0.5)", .variable = "x",
     .want = 1.7724538509055159L, .tolerance = kProgramPi},
    {.function = "IF", .document = "x = IF(1, 2, 10, 20, 30)", .variable = "x",
     .want = 10},
    {.function = "IF$",
     .document = "X$ = IF$(2, 2, 'less', 'equal', 'greater')",
     .variable = "X$", .want_text = "equal"},
    // IMAG keeps the imaginary part where it is: 3+4i gives 0+4i.
    {.function = "IMAG", .document = "$COMPLEX ON i\nx = IMAG(3+4*i)",
     .variable = "x_i", .want = 4, .tolerance = kComplexSolved},
    // The integral of t from 0 to 1 is 1/2; trapezoids are exact for a
    // linear integrand.
    {.function = "INTEGRAL", .document = "y = INTEGRAL(t, t, 0, 1)",
     .variable = "y", .want = 0.5L, .tolerance = kDouble},
    // Without an Integral table there is nothing to read (error 608).
    {.function = "INTEGRALVALUE",
     .document = "x = 2\ny = INTEGRALVALUE(0.5, x)",
     .error = kErrIntegralValueNoTable,
     .message = "The IntegralValue function can only be used"},
    {.function = "INTERPOLATE",
     .document = "v = INTERPOLATE('f.txt', 'y', 'x', x=2.5)",
     .variable = "v", .want = 5, .tolerance = kDouble,
     .warning = kCubicWarning},
    {.function = "INTERPOLATE1",
     .document = "v = INTERPOLATE1('f.txt', 'y', 'x', x=2.5)",
     .variable = "v", .want = 5, .tolerance = kDouble},
    {.function = "INTERPOLATE2",
     .document = "v = INTERPOLATE2('f.txt', 'y', 'x', x=2.5)",
     .variable = "v", .want = 5, .tolerance = kDouble},
    {.function = "INTERPOLATE2D",
     .document = "v = INTERPOLATE2D('f.txt', 'x', 'y', 'z', x=1.5, y=3)",
     .error = kErrTooFewRows,
     .message = "The Interpolate2D function requires at least 8 rows"},
    // A routine of the system library, which this document does not load:
    // the name is then an unknown function.
    {.function = "INTERPOLATE2DM",
     .document = "v = INTERPOLATE2DM('f.txt', 1.5, 3)",
     .error = kErrNotDefined},
    // INTERPOLATE3 has the token and sub-code of INTERPOLATE.
    {.function = "INTERPOLATE3",
     .document = "v = INTERPOLATE3('f.txt', 'y', 'x', x=2.5)",
     .variable = "v", .want = 5, .tolerance = kDouble},
    {.function = "KYVFileDir$", .document = "F$ = KYVFileDir$",
     .variable = "F$", .want_text = "C:\\work\\"},
    {.function = "KYVFileName$", .document = "F$ = KYVFileName$",
     .variable = "F$", .want_text = "C:\\work\\doc.kyv"},
    {.function = "KYVProgramDir$", .document = "D$ = KYVProgramDir$",
     .variable = "D$", .want_text = "/opt/kyv\\"},
    {.function = "LN", .document = "x = LN(10)", .variable = "x",
     .want = 2.302585092994046L, .tolerance = kDouble},
    {.function = "LOG10", .document = "x = LOG10(2)", .variable = "x",
     .want = 0.3010299956639812L, .tolerance = kLog10Divisor},
    {.function = "LOOKUP", .document = "v = LOOKUP('f.txt', 2, 'y')",
     .variable = "v", .want = 4},
    {.function = "LOOKUP$", .document = "v$ = LOOKUP$('f.txt', 2, 'y')",
     .error = kErrTableFormatMismatch},
    {.function = "LOOKUP$ROW", .document = "r = LOOKUP$ROW('f.txt', 'y', 4)",
     .error = kErrTableFormatMismatch},
    {.function = "LOOKUPCELLEMPTY",
     .document = "e = LOOKUPCELLEMPTY('f.txt', 2, 'y')",
     .variable = "e", .want = 1},
    {.function = "LOOKUPCOL", .document = "c = LOOKUPCOL('f.txt', 2, 4)",
     .variable = "c", .want = 2},
    {.function = "LOOKUPCOL1", .document = "c = LOOKUPCOL1('f.txt', 2, 4)",
     .variable = "c", .want = 2},
    {.function = "LOOKUPCOLNAME$",
     .document = "N$ = LOOKUPCOLNAME$('f.txt', 2)", .variable = "N$",
     .want_text = "y"},
    {.function = "LOOKUPROW", .document = "r = LOOKUPROW('f.txt', 'y', 4)",
     .variable = "r", .want = 2},
    {.function = "LOOKUPROW1", .document = "r = LOOKUPROW1('f.txt', 'y', 4)",
     .variable = "r", .want = 2},
    // Headless there is no Lookup table window: no tab has a caption.
    {.function = "LOOKUPTABNAME$", .document = "T$ = LOOKUPTABNAME$(1)",
     .variable = "T$", .want_text = ""},
    // Headless there is no Diagram window, whose loop count this is.
    {.function = "LOOP#", .document = "N = LOOP#", .variable = "N", .want = 0},
    {.function = "LOWERCASE$", .document = "L$ = LOWERCASE$('AbC')",
     .variable = "L$", .want_text = "abc"},
    {.function = "MAGNITUDE",
     .document = "$COMPLEX ON i\nx = MAGNITUDE(3+4*i)", .variable = "x_r",
     .want = 5, .tolerance = kComplexSolved},
    {.function = "MAX", .document = "x = MAX(3, 5, 4)", .variable = "x",
     .want = 5},
    {.function = "MIN", .document = "x = MIN(3, 5, 4)", .variable = "x",
     .want = 3},
    {.function = "MAXLOOKUP", .document = "x = MAXLOOKUP('f.txt', 'y', 1, 3)",
     .variable = "x", .want = 6},
    {.function = "MINLOOKUP", .document = "x = MINLOOKUP('f.txt', 'y', 1, 3)",
     .variable = "x", .want = 2,
     .tolerance = kNewtonSolved},
    {.function = "MINPARAMETRIC",
     .document = "x = MINPARAMETRIC('Table 1', 'y', 1, 3)",
     .error = kErrTableMustExist,
     .message = "A Parametric table must exist"},
    {.function = "MAXPARAMETRIC",
     .document = "x = MAXPARAMETRIC('Table 1', 'y', 1, 3)",
     .error = kErrTableMustExist,
     .message = "A Parametric table must exist"},
    {.function = "MOD", .document = "x = MOD(7, 3)", .variable = "x",
     .want = 1},
    // The remainder takes the sign of the dividend.
    {.function = "MOD", .document = "x = MOD(-7, 3)", .variable = "x",
     .want = -1},
    // Headless there is no Arrays table window.
    {.function = "NARRAYCOLUMNS", .document = "n = NARRAYCOLUMNS('Main')",
     .variable = "n", .want = 0},
    {.function = "NARRAYROWS", .document = "n = NARRAYROWS('Main')",
     .variable = "n", .want = 0},
    {.function = "NFILEROWS", .document = "n = NFILEROWS('data.txt')",
     .variable = "n", .want = 3},
    {.function = "NLOOKUPCOLUMNS", .document = "n = NLOOKUPCOLUMNS('f.txt')",
     .variable = "n", .want = 3},
    {.function = "NLOOKUPROWS", .document = "n = NLOOKUPROWS('f.txt')",
     .variable = "n", .want = 3},
    // PI is pi to the precision of Real (to 21 digits).
    {.function = "PI", .document = "p = PI", .variable = "p",
     .want = 3.14159265358979323846L, .tolerance = kRealAngleZero},
    // Headless there is no screen.
    {.function = "PIXELSPERINCH#", .document = "p = PIXELSPERINCH#",
     .variable = "p", .want = 0},
    // erf(1/sqrt 2): one standard deviation about the mean.
    {.function = "PROBABILITY", .document = "p = PROBABILITY(-1, 1, 0, 1)",
     .variable = "p", .want = 0.6826894921370859L, .tolerance = kProgramPi},
    // PRINT is a statement of routine bodies; w(2.5) = 2 * 2.5.
    {.function = "PRINT",
     .document = "FUNCTION w(x)\n  PRINT 'out.txt', x\n  w := 2*x\nEND\n"
                 "y = w(2.5)\n",
     .variable = "y", .want = 5},
    // 2 cos(30 degrees) = sqrt(3).
    {.function = "POLARTORECT",
     .document = "$COMPLEX ON i\nx = POLARTORECT(2, 30)", .variable = "x_r",
     .want = 1.7320508075688772935L, .tolerance = kComplexSolved},
    // 1*2*3*4 expanded, and the list form.
    {.function = "PRODUCT", .document = "p = PRODUCT(k, k=1, 4)",
     .variable = "p", .want = 24},
    {.function = "PRODUCT", .document = "p = PRODUCT(2, 3, 4)",
     .variable = "p", .want = 24},
    // Routines of the system library, which this document does not load.
    {.function = "P_1f", .document = "p = P_1f(5, 0.1, 0.05, 1, 0.3)",
     .error = kErrNotDefined},
    {.function = "P_2f", .document = "p = P_2f(5, 0.1, 0.05, 1, 0.3)",
     .error = kErrNotDefined},
    {.function = "PWF", .document = "p = PWF(5, 0.1, 0.05)",
     .error = kErrNotDefined},
    // A deviation of 0 leaves the mean, and a range of one value that value,
    // whatever number the generator draws.
    {.function = "RANDG", .document = "r = RANDG(10, 0)", .variable = "r",
     .want = 10},
    {.function = "RANDOM", .document = "r = RANDOM(3, 3)", .variable = "r",
     .want = 3},
    {.function = "REAL", .document = "$COMPLEX ON i\nx = REAL(3+4*i)",
     .variable = "x_r", .want = 3, .tolerance = kComplexSolved},
    {.function = "REAL", .document = "x = REAL(2)",
     .error = kErrComplexModeOnly,
     .message = "only available in complex number mode"},
    // 255 + 65536 * 255, the blue channel clipped to 255.
    {.function = "RGB", .document = "c = RGB(255, 0, 300)", .variable = "c",
     .want = 16711935},
    {.function = "ROUND", .document = "x = ROUND(-3.7)", .variable = "x",
     .want = -4},
    {.function = "SHORTFILENAME$",
     .document = "F$ = SHORTFILENAME$('C:\\data\\run1.txt')", .variable = "F$",
     .want_text = "run1.txt"},
    {.function = "SIGN", .document = "x = SIGN(-2)", .variable = "x",
     .want = -1},
    {.function = "SIN", .document = "x = SIN(30)", .variable = "x",
     .want = 0.5L, .tolerance = kDouble},
    {.function = "SIN", .document = "x = SIN(180)", .variable = "x",
     .want = 0, .tolerance = kRealAngleZero},
    {.function = "SIN", .document = "$UNITSYSTEM RAD\nx = SIN(PI)",
     .variable = "x", .want = 0, .tolerance = kRealAngleZero},
    {.function = "SINH", .document = "x = SINH(1)", .variable = "x",
     .want = 1.1752011936438014L, .tolerance = kDouble},
    {.function = "SQRT", .document = "x = SQRT(2)", .variable = "x",
     .want = 1.4142135623730951L, .tolerance = kDouble},
    // Mean 4, squares 4 + 0 + 4 over n - 1 = 2.
    {.function = "STDDEV", .document = "x = STDDEV(2, 4, 6)", .variable = "x",
     .want = 2, .tolerance = kDouble},
    {.function = "STDDEVLOOKUP",
     .document = "x = STDDEVLOOKUP('f.txt', 'y', 1, 3)",
     .variable = "x", .want = 2,
     .tolerance = kNewtonSolved},
    {.function = "STDDEVPARAMETRIC",
     .document = "x = STDDEVPARAMETRIC('Table 1', 'y', 1, 3)",
     .error = kErrTableMustExist,
     .message = "A Parametric table must exist"},
    {.function = "STEP", .document = "x = STEP(0)", .variable = "x", .want = 1},
    {.function = "STRINGLEN", .document = "n = STRINGLEN('abcde')",
     .variable = "n", .want = 5},
    {.function = "STRINGPOS", .document = "n = STRINGPOS('cd', 'abcdef')",
     .variable = "n", .want = 3},
    {.function = "STRINGVAL", .document = "x = STRINGVAL('3.5E2')",
     .variable = "x", .want = 350},
    {.function = "STRING$", .document = "S$ = STRING$(2.5, 'F2')",
     .variable = "S$", .want_text = "2.50"},
    // 1 + 4 + 9 expanded, and the list form.
    {.function = "SUM", .document = "s = SUM(k^2, k=1, 3)", .variable = "s",
     .want = 14, .tolerance = kDouble},
    {.function = "SUM", .document = "s = SUM(1, 2, 3)", .variable = "s",
     .want = 6},
    {.function = "SUMLOOKUP", .document = "x = SUMLOOKUP('f.txt', 'y', 1, 3)",
     .variable = "x", .want = 12,
     .tolerance = kNewtonSolved},
    {.function = "SUMPARAMETRIC",
     .document = "x = SUMPARAMETRIC('Table 1', 'y', 1, 3)",
     .error = kErrTableMustExist,
     .message = "A Parametric table must exist"},
    // Outside a table run: no table name (string number 0) and run 0.
    {.function = "TABLENAME$", .document = "T$ = TABLENAME$", .variable = "T$",
     .want = 0},
    {.function = "TABLERUN#", .document = "r = TABLERUN#", .variable = "r",
     .want = 0},
    // Headless there is no Parametric table window: no tab has a caption.
    {.function = "TABLETABNAME$", .document = "T$ = TABLETABNAME$(1)",
     .variable = "T$", .want_text = ""},
    {.function = "TABLEVALUE", .document = "v = TABLEVALUE('Table 1', 1, 2)",
     .error = kErrTableMustExist,
     .message = "A Parametric table must exist"},
    {.function = "TAN", .document = "x = TAN(45)", .variable = "x",
     .want = 1, .tolerance = kDouble},
    {.function = "TANH", .document = "x = TANH(0.5)", .variable = "x",
     .want = 0.46211715726000974L, .tolerance = kDouble},
    {.function = "TIME$", .document = "T$ = TIME$", .variable = "T$",
     .want_text = "22:13:20"},
    // (41 << 25) | (3 << 21) | (4 << 16) | (5 << 11) | (6 << 5) | 8/2.
    {.function = "TIMESTAMP", .document = "t = TIMESTAMP('data.txt')",
     .variable = "t", .want = 1382295748},
    {.function = "TIMESTAMP$", .document = "T$ = TIMESTAMP$('data.txt')",
     .variable = "T$", .want_text = "2021-03-04 05:06:08"},
    {.function = "TRIM$", .document = "T$ = TRIM$('  ab  ')", .variable = "T$",
     .want_text = "ab"},
    {.function = "TRUNC", .document = "x = TRUNC(-3.7)", .variable = "x",
     .want = -3},
    // Outside an uncertainty propagation.
    {.function = "UNCERT.PARDIF",
     .document = "y = 2\nx = 2*y\nd = UNCERT.PARDIF(x, y)",
     .error = kErrNotInUncertainty,
     .message = "The Uncert.ParDif function can only be used in an "
                "uncertainty analysis."},
    {.function = "UNCERT.PERCENT",
     .document = "y = 2\nx = 2*y\nd = UNCERT.PERCENT(x, y)",
     .error = kErrNotInUncertainty,
     .message = "The Uncert.Percent function can only be used in an "
                "uncertainty analysis."},
    // Outside an uncertainty propagation.
    {.function = "UNCERTAINTYOF", .document = "x = 5\nu = UNCERTAINTYOF(x)",
     .variable = "u", .want = 0},
    {.function = "UNITSOF$", .document = "p = 101.3 [kPa]\nU$ = UNITSOF$(p)",
     .variable = "U$", .want_text = "kPa"},
    // The built-in unit settings: SI, C, kPa, kJ, degrees, mass.
    {.function = "UNITSYSTEM", .document = "s = UNITSYSTEM('SI')",
     .variable = "s", .want = 1},
    {.function = "UNITSYSTEM", .document = "s = UNITSYSTEM('Eng')",
     .variable = "s", .want = 0},
    {.function = "UNITSYSTEM$", .document = "U$ = UNITSYSTEM$('Temp')",
     .variable = "U$", .want_text = "C"},
    {.function = "UPPERCASE$", .document = "U$ = UPPERCASE$('AbC')",
     .variable = "U$", .want_text = "ABC"},
    // The calculation goes on; the kind (20) stays as the call's value.
    {.function = "WARNING",
     .document = "x = 3.14159\ny = WARNING('Value is XXXF1', x)",
     .variable = "y", .want = 20, .warning = "Value is 3.1"},
};
// clang-format on

// A row shows as its document in failure messages.
void PrintTo(const BuiltinRow& row, std::ostream* out) {
  *out << '"' << row.document << '"';
}

// Sets TZ for the life of the object, so local times are UTC.
class UtcZone {
 public:
  UtcZone() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  ~UtcZone() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  UtcZone(const UtcZone&) = delete;
  UtcZone& operator=(const UtcZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

class BuiltinEndToEnd : public CoreTest,
                        public ::testing::WithParamInterface<BuiltinRow> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetSeparatorCharacterSets('.');
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
    G().DocumentFileName = "C:\\work\\doc.kyv";
    G().ProgramFolder = "/opt/kyv";
    clock().SetUnixSeconds(kClockSeconds);
    LoadUnitsFile(fs::path(SourceDataFolder()));
    std::ofstream(dir_.path() / "f.txt", std::ios::binary) << kLookupFile;
    const fs::path data = dir_.path() / kDataFile;
    std::ofstream(data, std::ios::binary) << "1\n2\n3\n";
    const struct timespec times[2] = {{kDataFileTime, 0}, {kDataFileTime, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, data.c_str(), times, 0), 0);
  }

  // Compiles and solves `text` as the Solve command does.
  static void Solve(const std::string& text) {
    G().EquationsText.Text = text;
    CompilationState().CompileForInfo = false;
    CompileAndSolve(false, true);
  }

  static const VariableRec* Variable(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    return n > 0 ? G().MainBlock->Variable[n - 1].get() : nullptr;
  }

  static std::string Text(Real n) {
    const auto k = RoundToInt(n, 0, kMaxStringValues);
    return k ? StringTableText(static_cast<std::int32_t>(*k)) : "no string";
  }

  TempDir dir_;
  UtcZone utc_;
};

TEST_P(BuiltinEndToEnd, Evaluates) {
  const BuiltinRow& row = GetParam();
  if (row.waits_for) GTEST_SKIP() << "waits for " << row.waits_for;
  Solve(row.document);
  const ErrorReportRec& report = G().LastErrorReport;
  if (row.error != 0) {
    EXPECT_EQ(report.Number, row.error) << report.Text;
    std::string message = row.message ? row.message : "";
    if (!row.message && row.error == kErrFunctionNotSupportedYet)
      message =
          std::string("The ") + row.function + " function is not supported";
    EXPECT_NE(report.Text.find(message), std::string::npos) << report.Text;
    return;
  }
  ASSERT_EQ(report.Number, 0) << report.Text;
  ASSERT_TRUE(G().CalcDone);
  const VariableRec* v = Variable(row.variable);
  ASSERT_NE(v, nullptr) << row.variable;
  if (row.warning) {
    const auto& warnings = G().WarningList;
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), row.warning),
              warnings.end());
  }
  if (row.want_text) {
    EXPECT_EQ(Text(v->Value), row.want_text);
    return;
  }
  const Real tolerance = row.tolerance * std::fmax(1.0L, std::fabs(row.want));
  EXPECT_LE(std::fabs(v->Value - row.want), tolerance)
      << static_cast<double>(v->Value) << " wanted "
      << static_cast<double>(row.want);
}

// The row's function name as a test name: letters and digits, with the
// row number that keeps several rows of one function apart.
std::string RowName(const ::testing::TestParamInfo<BuiltinRow>& info) {
  std::string name;
  for (const char c : std::string(info.param.function)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        (c >= '0' && c <= '9'))
      name += c;
    else if (c == '$')
      name += "Str";
    else if (c == '#')
      name += "Num";
  }
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(AllBuiltins, BuiltinEndToEnd,
                         ::testing::ValuesIn(kRows), RowName);

TEST(BuiltinEndToEndTable, EveryEntryHasARow) {
  std::set<std::string> covered;
  for (const BuiltinRow& row : kRows) covered.insert(row.function);
  for (const BuiltinFunctionRec& entry : BuiltinFunctionTable())
    EXPECT_TRUE(covered.count(std::string(entry.Name)))
        << entry.Name << " has no row";
  EXPECT_EQ(covered.size(), static_cast<std::size_t>(kNumBuiltinFunctions));
}

}  // namespace
}  // namespace kyv

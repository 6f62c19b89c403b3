// FunctionTable.cpp - the built-in function table, its first-letter index
// and the unit-system codes, all fixed at compile time.
#include "core/catalog/FunctionTable.h"

#include <cassert>
#include <iterator>
#include <numbers>

#include "core/model/SettingsArea.h"
#include "platform/FixedText.h"

namespace kyv {
namespace {

// One entry as the table is written.
struct FunctionTableRow {
  // The spelling as shown, which may be mixed case as in "KYVFileDir$". Comparisons use the
  // upper-case copy in kUpperNames instead.
  std::string_view name;
  // This is not an exact count of arguments. SUM and PRODUCT carry -2, and AVERAGE carries 2
  // although its example lists three values and more.
  std::int32_t args;
  // The numbers are those of the kTok constants in Tokens.h, written as literals: 232 for ABS is
  // kTokAbs. A token changed there must be changed here too, and it has to fit in a byte.
  std::uint8_t token;
  // Tells apart functions that share a token: MIN and MAX both have 233, with sub-codes 1 and 2.
  // The pair need not be unique, since INTERPOLATE and INTERPOLATE3 are both 241 with 3.
  std::int32_t sub_code;
  // Zero in some rows, such as ARRAYELMT. PWF, P_1f and P_2f hold -1, -2 and -3 instead of a
  // positive number, in step with the three entries of kHelpFilePaths.
  std::int32_t help;
  std::int32_t category;
  std::int32_t category2;  // 0 = none
  std::int32_t latex;
  // May be empty, as for ARRAYELMT; RowsFitCapacities limits only its length.
  std::string_view example;
};

}  // namespace

// PI: pi to the precision of Real.
static constexpr Real kPiValue = std::numbers::pi_v<Real>;

// Grouped by first letter; within a group the order is fixed, not sorted.
static constexpr FunctionTableRow kRows[] = {
    {"ABS", 1, 232, 0, 85, 1, 3, 3, "x=abs(Value)"},
    {"ANGLE", 1, 202, 4, 207, 3, 0, 2, "theta=angle(X)"},
    {"ANGLEDEG", 1, 202, 5, 207, 3, 0, 2, "theta=angleDeg(X)"},
    {"ANGLERAD", 1, 202, 6, 207, 3, 0, 2, "theta=angleRad(X)"},
    {"ARCCOS", 1, 236, 0, 86, 13, 0, 1, "x=arccos(Value)"},
    {"ARCCOSH", 1, 247, 3, 87, 8, 0, 1, "x=arccosh(Value)"},
    {"ARCSIN", 1, 235, 0, 88, 13, 0, 1, "x=arcsin(Value)"},
    {"ARCSINH", 1, 247, 4, 89, 8, 0, 1, "x=arcsinh(Value)"},
    {"ARCTAN", 1, 237, 0, 90, 13, 0, 1, "x=arctan(Value)"},
    {"ARCTANH", 1, 247, 5, 91, 8, 0, 1, "x=arctanh(Value)"},
    {"ARRAYELMT", 2, 234, 1, 0, 12, 0, -1, ""},
    {"AVERAGE", 2, 233, 3, 230, 10, 1, 2,
     "x=Average(Value1,Value2,Value3,...)"},
    {"AVGLOOKUP", 2, 243, 4, 422, 12, 0, 2,
     "x=AvgLookup('Lookup 1','Column Name',[StartRow,StopRow])"},
    {"AVGPARAMETRIC", 2, 243, 2, 420, 12, 0, 2,
     "x=AvgParametric('Table 1','Column Name',[StartRow,StopRow])"},
    {"BEEP", 2, 233, 11, 695, 15, 0, 2, "beep 4"},
    {"BESSEL_I0", 1, 200, 1, 92, 2, 0, -4, "x=Bessel_I0(Value)"},
    {"BESSEL_I1", 1, 200, 2, 93, 2, 0, -4, "x=Bessel_I1(Value)"},
    {"BESSELI", 2, 249, 13, 511, 2, 0, 4, "x=BesselI(Order,Argument)"},
    {"BESSELJ", 2, 249, 11, 512, 2, 0, 4, "x=BesselJ(Order,Argument)"},
    {"BESSELK", 2, 249, 14, 513, 2, 0, 4, "x=BesselK(Order,Argument)"},
    {"BESSELY", 2, 249, 12, 514, 2, 0, 4, "x=BesselY(Order,Argument)"},
    {"BESSEL_J0", 1, 200, 3, 94, 2, 0, -4, "x=Bessel_J0(Value)"},
    {"BESSEL_J1", 1, 200, 4, 94, 2, 0, -4, "x=Bessel_J1(Value)"},
    {"BESSEL_K0", 1, 200, 5, 96, 2, 0, -4, "x=Bessel_K0(Value)"},
    {"BESSEL_K1", 1, 200, 6, 97, 2, 0, -4, "x=Bessel_K1(Value)"},
    {"BESSEL_Y0", 1, 200, 7, 98, 2, 0, -4, "x=Bessel_Y0(Value)"},
    {"BESSEL_Y1", 1, 200, 8, 99, 2, 0, -4, "x=Bessel_Y1(Value)"},
    {"CEIL", 1, 247, 26, 530, 1, 0, 2, "x=Ceil(Value)"},
    {"CHANGEFILEEXT$", 2, 249, 15, 0, 11, 0, 2,
     "ChangeFileExt(FileName,'.KYV64')"},
    {"CHI_SQUARE", 2, 249, 7, 650, 10, 0, 1, "z=chi_square(x2,k)"},
    {"CHR$", 1, 247, 25, 523, 11, 0, 2, "chr$(39) {single quote}"},
    {"CIS", 1, 202, 8, 218, 3, 0, 2, "x=cis(Angle) {cos(angle)+i*sin(angle}"},
    {"CONCAT$", 2, 249, 1, 252, 11, 0, 2, "C$=CONCAT$(A$,B$)"},
    {"CONJ", 1, 202, 7, 217, 3, 0, 2, "Z=Conj(X)"},
    {"CONVERT", 2, 201, 0, 181, 14, 0, 0, "x=Convert(Btu/hr-ft^2-R,W/m^2-K)"},
    {"CONVERTTEMP", 3, 250, 2, 323, 14, 0, 2, "T=ConvertTEMP(C,F,Temp)"},
    {"COPY$", 3, 250, 1, 256, 11, 0, 2, "C$=COPY$(R$,1,2)"},
    {"COS", 1, 229, 0, 100, 13, 3, 2, "x=cos(Value)"},
    {"COSH", 1, 239, 0, 101, 8, 3, 1, "x=cosh(Value)"},
    {"DATE$", 0, 0, 1, 370, 11, 0, 2, "D$=DATE$"},
    {"DIAGRAMWIDTH#", 0, 247, 18, 472, 5, 0, 2, "W=DIAGRAMWIDTH#('Main')"},
    {"DIAGRAMHEIGHT#", 0, 247, 19, 471, 5, 0, 2, "H=DIAGRAMHEIGHT#('Main')"},
    {"DIFFERENTIATE", 3, 241, 6, 186, 12, 0, 2,
     "dydx=Differentiate('C:myFile.lkt','y','x',x=2.34)"},
    {"DIFFERENTIATE1", 3, 241, 4, 414, 12, 0, 2,
     "dydx=Differentiate1('C:myFile.lkt','y','x',x=2.34)"},
    {"DIFFERENTIATE2", 3, 241, 5, 415, 12, 0, 2,
     "dydx=Differentiate2('C:myFile.lkt','y','x',x=2.34)"},
    {"Duplicate", 0, 0, 0, 102, 1, 0, 2, "Duplicate j=1,5"},
    {"ERF", 1, 247, 8, 103, 10, 0, 2, "x=erf(Value)"},
    {"ERFC", 1, 247, 9, 219, 10, 0, 2, "x=erfc(Value)"},
    {"ERROR", 1, 198, 1, 168, 15, 0, 2,
     "CALL ERROR('My error message XXXF1',X)"},
    {"EXP", 1, 225, 0, 104, 1, 3, 1, "x=exp(Value)"},
    {"FACTORIAL", 1, 247, 21, 435, 10, 0, 2, "x=Factorial(N)"},
    {"FILEEXISTS", 1, 247, 33, 627, 7, 0, 2, "FE=FileExists(T$)"},
    {"FLOOR", 1, 247, 16, 436, 1, 0, 2, "x=Floor(Value)"},
    {"GAMMA_", 1, 247, 15, 413, 10, 0, 1, "x=GAMMA_(Value)"},
    {"IF", 5, 204, 0, 106, 4, 0, 2, "x=if(A,B,X,Y,Z)"},
    {"IF$", 5, 204, 0, 106, 4, 11, 2, "X$=if$(A,B,'less','equal','greater')"},
    {"IMAG", 1, 202, 2, 209, 3, 0, 2, "Z=imag(X)"},
    {"INTEGRAL", 2, 251, 1, 107, 9, 0, 0,
     "x=integral(Integrand,VarName,[Low,High],[Step])"},
    {"INTEGRALVALUE", 2, 249, 3, 322, 9, 0, 2,
     "x=IntegralValue(IntegrationVariable, VarName)"},
    {"INTERPOLATE", 2, 241, 3, 183, 12, 0, 2,
     "y=Interpolate('C:myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE1", 2, 241, 1, 184, 12, 0, 2,
     "y=Interpolate1('C:myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE2", 2, 241, 2, 185, 12, 0, 2,
     "y=Interpolate2('myFile.lkt','y','x',x=2.34)"},
    {"INTERPOLATE2D", 6, 242, 1, 399, 12, 0, 2,
     "z=Interpolate2D('myFile.lkt','x','y','z',x=2.34, y=4.5 [,N])"},
    {"INTERPOLATE2DM", 0, 1, 1, 519, 12, 0, 2,
     "z=Interpolate2DM('myFile.lkt','x','y')"},
    {"INTERPOLATE3", 2, 241, 3, 183, 12, 0, 2,
     "y=Interpolate3('C:myFile.lkt','y','x',x=2.34)"},
    {"KYVFileDir$", 0, 0, 1, 485, 11, 7, 2, "F$=KYVFileDir$"},
    {"KYVFileName$", 0, 0, 1, 610, 11, 7, 2, "F$=KYVFileName$"},
    {"KYVProgramDir$", 0, 0, 1, 486, 11, 7, 2, "D$=KYVProgramDir$"},
    {"LN", 1, 227, 0, 108, 1, 3, 1, "x=ln(Value)"},
    {"LOG10", 1, 226, 0, 109, 1, 3, 1, "x=log10(Value)"},
    {"LOOKUP", 2, 244, 1, 110, 12, 0, 2, "x=lookup('Lookup 1',Row,Column)"},
    {"LOOKUP$", 2, 244, 2, 234, 12, 11, 2, "X$=Lookup$('Lookup 1',Row,Column)"},
    {"LOOKUP$ROW", 2, 246, 2, 330, 12, 11, 2,
     "Row=Lookup$Row('Lookup 1',Column,Value)"},
    {"LOOKUPCELLEMPTY", 2, 244, 3, 398, 12, 0, 2,
     "x=LookupCellEmpty('Lookup 1',Row,Column)"},
    {"LOOKUPCOL", 2, 245, 1, 111, 12, 0, 2,
     "x=LookupCol('Lookup 1',Row,Value)"},
    {"LOOKUPCOL1", 2, 245, 3, 111, 12, 0, 2,
     "x=LookupCol1('Lookup 1',Row,Value)"},
    {"LOOKUPCOLNAME$", 2, 249, 6, 482, 12, 11, 2,
     "X$=LookupColName$('Lookup 1',Column)"},
    {"LOOKUPROW", 2, 246, 1, 112, 12, 0, 2,
     "x=LookupRow('Lookup 1',Column,Value)"},
    {"LOOKUPROW1", 2, 246, 3, 112, 12, 0, 2,
     "x=LookupRow1('Lookup 1',Column,Value)"},
    {"LOOKUPTABNAME$", 1, 247, 34, 633, 12, 11, 2, "X$=LookupTabName$(TabNo)"},
    {"LOOP#", 0, 0, 0, 468, 5, 0, 0, "N=Loop#"},
    {"LOWERCASE$", 1, 247, 11, 253, 11, 0, 2, "s$=Lowercase$(R$)"},
    {"MAGNITUDE", 1, 202, 3, 206, 3, 0, 2, "Z=magnitude(X)"},
    {"MAX", 2, 233, 2, 113, 10, 1, 1, "x=max(Value1,Value2)"},
    {"MIN", 2, 233, 1, 114, 10, 1, 1, "x=min(Value1,Value2)"},
    {"MAXLOOKUP", 2, 243, 10, 0, 12, 0, 2,
     "x=MaxLookup('Table 1','Column Name',[StartRow,StopRow])"},
    {"MINLOOKUP", 2, 243, 9, 0, 12, 0, 2,
     "x=MinLookup('Table 1','Column Name',[StartRow,StopRow])"},
    {"MINPARAMETRIC", 2, 243, 7, 0, 12, 0, 2,
     "x=MinParametric('Table 1','Column Name',[StartRow,StopRow])"},
    {"MAXPARAMETRIC", 2, 243, 8, 0, 12, 0, 2,
     "x=MaxParametric('Table 1','Column Name',[StartRow,StopRow])"},
    {"MOD", 2, 249, 4, 355, 1, 0, 2, "x=Mod(Value1,Value2)"},
    {"NARRAYCOLUMNS", 0, 247, 27, 0, 12, 0, 2, "NC=NArrayColumns('Main')"},
    {"NARRAYROWS", 0, 247, 28, 534, 12, 0, 2, "NR=NArrayRows('Main')"},
    {"NFILEROWS", 1, 247, 29, 536, 12, 0, 2, "NROWS=NFileRows('Lookup 1')"},
    {"NLOOKUPCOLUMNS", 1, 247, 20, 535, 12, 0, 2,
     "NC=NLookupColumns('Lookup 1')"},
    {"NLOOKUPROWS", 1, 247, 14, 310, 12, 0, 2, "NR=NLookupRows('Lookup 1')"},
    {"PI", 0, 0, 0, 115, 1, 0, 0, "p=pi"},
    {"PIXELSPERINCH#", 0, 0, 0, 470, 5, 0, 2, "p=PixelsperInch#"},
    {"PROBABILITY", 4, 243, 101, 521, 10, 0, 2,
     "p=probability(x_1, x_2, x_avg, sigma_x)"},
    {"PRINT", 2, 233, 9, 493, 15, 0, 2, "Print 'data.txt', x, y, z"},
    {"POLARTORECT", 2, 203, 1, 0, 3, 0, 2, "Z=POLARTORECT(X,Ang)"},
    {"PRODUCT", -2, 196, 0, 116, 10, 1, 2, "p=product(X[I],I=1,5)"},
    {"P_1f", 5, 1, 0, -2, 6, 0, 2, "P1=P_1f(N, i, d, c, t_bar)"},
    {"P_2f", 5, 1, 0, -3, 6, 0, 2,
     "P2=P_2f(c, d, DD, i, m, M_s, N, N_L, N_D,  p, R_v, t_bar,V)"},
    {"PWF", 3, 1, 0, -1, 6, 0, 2, "P=PWF(Periods,Interest,Discount)"},
    {"RANDG", 3, 250, 5, 655, 10, 0, 2, "r=RandG(mean,stddev,[optional seed])"},
    {"RANDOM", 3, 250, 3, 329, 10, 0, 2, "r=Random(0,5,[optional seed])"},
    {"REAL", 1, 202, 1, 208, 3, 0, 2, "R=real(X)"},
    {"RGB", 3, 250, 4, 467, 5, 0, 2, "Color=RGB(red,green,blue)"},
    {"ROUND", 1, 247, 1, 117, 1, 0, 2, "x=round(Value)"},
    {"SHORTFILENAME$", 1, 247, 22, 498, 11, 7, 2,
     "F$=shortFileName$(FileName$)"},
    {"SIGN", 1, 247, 17, 460, 4, 0, 2, "x=Sign(Value)"},
    {"SIN", 1, 228, 0, 118, 13, 3, 1, "x=sin(Value)"},
    {"SINH", 1, 238, 0, 119, 8, 3, 1, "x=Sinh(Value)"},
    {"SQRT", 1, 231, 0, 120, 1, 3, 1, "x=sqrt(Value)"},
    {"STDDEV", 2, 233, 6, 0, 10, 1, 2, "x=StdDev(Value1,Value2,Value3,...)"},
    {"STDDEVLOOKUP", 2, 243, 6, 506, 12, 10, 2,
     "sd=StdDevLookup('Lookup 1','Column Name',[StartRow,StopRow])"},
    {"STDDEVPARAMETRIC", 2, 243, 5, 507, 12, 10, 2,
     "sd=StdDevParametric('Table 1','Column Name',[StartRow,StopRow])"},
    {"STEP", 1, 247, 10, 121, 4, 0, 2, "x=step(Value)"},
    {"STRINGLEN", 1, 247, 13, 357, 11, 0, 2, "x=STRINGLEN('ABC')"},
    {"STRINGPOS", 2, 249, 2, 255, 11, 0, 2, "x=STRINGPOS('B',ALPHA$)"},
    {"STRINGVAL", 1, 247, 6, 257, 11, 0, 2, "x=STRINGVAL(R$)"},
    {"STRING$", 2, 249, 8, 254, 11, 0, 2, "S$=String$(31)"},
    {"SUM", -2, 195, 0, 122, 10, 1, 2, "s=sum(X[I],I=1,5) {or s=SUM(X[1..5])}"},
    {"SUMLOOKUP", 4, 243, 3, 423, 12, 0, 2,
     "s=SumLookup('Lookup 1','Column 1',[RowStart, Rowstop])"},
    {"SUMPARAMETRIC", 4, 243, 1, 421, 12, 0, 2,
     "s=SumParametric('Table 1','Column 1',[RowStart, Rowstop])"},
    {"TABLENAME$", 0, 32, 0, 350, 11, 12, 2, "T$=TableName$"},
    {"TABLERUN#", 0, 32, 0, 123, 12, 0, 2, "r=TableRUN#"},
    {"TABLETABNAME$", 1, 247, 35, 634, 12, 11, 2, "X$=TableTabName$(TabNo)"},
    {"TABLEVALUE", 3, 252, 0, 124, 12, 0, 2,
     "x=TableValue('TableName',Row,Column)"},
    {"TAN", 1, 230, 0, 125, 13, 3, 1, "x=tan(Value)"},
    {"TANH", 1, 240, 0, 126, 8, 3, 1, "x=tanh(Value)"},
    {"TIME$", 0, 0, 1, 371, 11, 0, 2, "T$=TIME$"},
    {"TIMESTAMP", 1, 247, 32, 625, 7, 0, 2, "Time=TIMESTAMP('FileName')"},
    {"TIMESTAMP$", 1, 247, 31, 624, 11, 7, 2, "T$=TIMESTAMP$('FileName')"},
    {"TRIM$", 1, 247, 24, 524, 11, 0, 2, "trim$(a$)"},
    {"TRUNC", 1, 247, 2, 127, 1, 0, 2, "x=Trunc(Value)"},
    {"UNCERT.PARDIF", 2, 243, 21, 690, 1, 0, 2, "dX\\dY=UNCERT.PARDIF(X,Y)"},
    {"UNCERT.PERCENT", 2, 243, 22, 690, 1, 0, 2, "PERCENT=UNCERT.PERCENT(X,Y)"},
    {"UNCERTAINTYOF", 1, 249, 5, 384, 10, 1, 2, "U=UNCERTAINTYOF(X)"},
    {"UNITSOF$", 1, 247, 23, 510, 11, 14, 2, "U$=UNITSOF$(X)"},
    {"UNITSYSTEM", 1, 248, 0, 128, 14, 0, 2, "X=UnitSystem('SI')"},
    {"UNITSYSTEM$", 1, 247, 30, 584, 11, 14, 2,
     "T$=UnitSystem$('Temperature')"},
    {"UPPERCASE$", 1, 247, 12, 258, 11, 0, 2, "S$=Uppercase$(R$)"},
    {"WARNING", 1, 198, 20, 358, 15, 0, 2,
     "CALL WARNING('My warning message XXXF1',X)"},
};
// The size of kRows is deduced from its rows, while the loops below run to kNumBuiltinFunctions.
// Adding or removing a row therefore means changing that constant as well, or the build stops
// here.
static_assert(std::size(kRows) == kNumBuiltinFunctions);

// Evaluated only by the static_assert after it, so a row that is too long stops the build and
// costs nothing at run time.
static constexpr bool RowsFitCapacities() {
  for (const FunctionTableRow& r : kRows) {
    // An empty name must be refused because the letter check and the letter index both read its
    // first character. The length limit matches the capacity kUpperNames is built with.
    if (r.name.empty() || r.name.size() > kBuiltinNameCapacity) return false;
    if (r.example.size() > kBuiltinExampleCapacity) return false;
  }
  return true;
}
static_assert(RowsFitCapacities());

// The letter index is only valid when every first letter is A to Z and the
// letters never go backwards.
static constexpr bool RowsGroupedByLetter() {
  // Starting from 'A' makes the first row obey the same test as the rest: a name that begins with
  // a digit sorts below 'A' and is refused.
  char previous = 'A';
  for (const FunctionTableRow& r : kRows) {
    const char first = UpperAscii(r.name.front());
    // Equal letters pass, so the order inside a group is free and MAX may stand before MIN. A B
    // name placed after a C name fails, because the index stores just one start for each letter.
    if (first < previous || first > 'Z') return false;
    previous = first;
  }
  return true;
}
static_assert(RowsGroupedByLetter());

// Storage behind the UpperName views.
static constexpr auto kUpperNames = UpperNamesOf<kBuiltinNameCapacity>(kRows);

// Joins each row with its upper-case name at compile time. Element i describes function number i +
// 1, the numbering that BuiltinFunction and the letter index use.
static constexpr auto kTable = [] {
  std::array<BuiltinFunctionRec, kNumBuiltinFunctions> table{};
  for (int i = 0; i < kNumBuiltinFunctions; ++i) {
    const FunctionTableRow& r = kRows[i];
    BuiltinFunctionRec& e = table[i];
    e.Name = r.name;
    // The view is cut to the length of the name because the storage behind it has a fixed
    // capacity; "ABS" must compare as 3 characters, without the unused rest. That storage is
    // static, so the view stays valid for the whole run.
    e.UpperName = std::string_view(kUpperNames[i].data(), r.name.size());
    e.NArgs = r.args;
    e.HelpContext = r.help;
    e.Token = r.token;
    e.SubCode = r.sub_code;
    e.Example = r.example;
    // PI is the only entry with a value of its own; the others hold zero, which says nothing about
    // their results.
    e.Value = e.UpperName == "PI" ? kPiValue : 0.0L;
    e.LatexForm = r.latex;
    e.Category = r.category;
    e.Category2 = r.category2;
  }
  return table;
}();

// One past the last function number, used as an exclusive end and as the start of letters that
// have no functions after the last group. It is stored in a byte of the index, so it must not
// exceed 255, which limits the table to 254 rows.
static constexpr int kNoEntryAfter = kNumBuiltinFunctions + 1;

// Element 0 belongs to A, and each letter's element is the number of its first function. With the
// present rows A starts at 1 and B at 15, so the A group is numbers 1 to 14. This depends on the
// grouping asserted above.
static constexpr auto kLetterIndex = [] {
  std::array<std::uint8_t, kBuiltinLetterIndexSize> index{};
  int letter = 0;  // first letter whose element is not yet set
  for (int number = 1; number <= kNumBuiltinFunctions; ++number) {
    const int first = kUpperNames[number - 1][0] - 'A';
    while (letter <= first) index[letter++] = number;
  }
  // The last row begins with W, so X, Y and Z are still unset here. Giving them the number past
  // the end makes a search under them stop at once.
  while (letter < kBuiltinLetterIndexSize - 1) {
    index[letter++] = kNoEntryAfter;
  }
  // The extra element after Z holds 0 and is no end of a group; a reader must not use it as the
  // limit for Z.
  index[kBuiltinLetterIndexSize - 1] = 0;
  return index;
}();

// The size comes from kNumUnitSystemCodes, not from the list. Too many texts fail to compile, but
// too few leave empty views at the end, so the constant must change together with the list.
static constexpr std::array<std::string_view, kNumUnitSystemCodes>
    kUnitSystemCodes = {"SI", "EN", "MA", "MO", "DE", "RA", "KP", "BA", "PS",
                        "AT", "C",  "K",  "F",  "R",  "PA", "MP", "KJ", "J"};

// Each path starts with a backslash because FunctionHelpFiles appends it directly to the folder.
// The "@20" is part of the third text and is passed on as it stands, so that entry is not a plain
// file name.
static constexpr std::array<std::string_view, kNumFunctionHelpFiles>
    kHelpFilePaths = {"\\Userlib\\KYV_SYSTEM\\PWF.htm",
                      "\\Userlib\\KYV_SYSTEM\\P1P2.CHM",
                      "\\Userlib\\KYV_SYSTEM\\P1P2.CHM@20"};

}  // namespace kyv

// A view of the static table, without a copy. Its element 0 is function number 1, so an index into
// the span is one less than the number BuiltinFunction takes.
std::span<const kyv::BuiltinFunctionRec, kyv::kNumBuiltinFunctions>
kyv::BuiltinFunctionTable() {
  return kTable;
}

// Numbers start at 1, and 0 is not accepted as "none". The caller must keep to the range, because
// the assert disappears in builds with NDEBUG.
const kyv::BuiltinFunctionRec& kyv::BuiltinFunction(int number) {
  assert(number >= 1 && number <= kNumBuiltinFunctions &&
         "built-in function number out of range");
  return kTable[number - 1];
}

// To walk a letter's group, start at its element and stop before the next letter's element. For Z,
// go to the end of the table instead, as FindBuiltinFunction does.
const std::array<std::uint8_t, kyv::kBuiltinLetterIndexSize>&
kyv::BuiltinLetterIndex() {
  return kLetterIndex;
}

// Finds the entry for an identifier in either letter case, where `next` is the character that
// follows it in the text. The result points into the static table, so it is not to be freed; null
// means that the identifier is no built-in function in this position.
const kyv::BuiltinFunctionRec* kyv::FindBuiltinFunction(
    std::string_view identifier, char next) {
  if (identifier.empty()) return nullptr;
  // A name counts as a function only when "(" follows at once, which leaves the same word usable
  // as a variable elsewhere. PI is the one exception. Other names without arguments, such as DATE$
  // and TABLERUN#, are therefore not found here unless a parenthesis follows.
  if (next != '(' && !EqualsNoCase(identifier, "PI")) return nullptr;
  const char first = UpperAscii(identifier.front());
  // Keeps the subscript below within the index: a name starting with "_" or a byte of 128 or more
  // would otherwise give an offset outside A to Z.
  if (first < 'A' || first > 'Z') return nullptr;
  const int letter = first - 'A';
  // The '[' element is 0, so Z's group runs to the end of the table.
  const int stop = letter == kBuiltinLetterIndexSize - 2
                       ? kNoEntryAfter
                       : kLetterIndex[letter + 1];
  // Only the group of the first letter is searched. For "besselk" the numbers run from 15 to 27
  // and the match comes at 20; for a name in H, start and stop are equal and the loop does not
  // run.
  for (int number = kLetterIndex[letter]; number < stop; ++number) {
    const BuiltinFunctionRec& e = kTable[number - 1];
    // The token is not examined, so PWF, whose token is kTokLibraryRoutine, is returned like any
    // other entry. A caller that treats such markers differently has to test Token itself.
    if (EqualsNoCase(identifier, e.UpperName)) return &e;
  }
  return nullptr;
}

std::span<const std::string_view, kyv::kNumUnitSystemCodes>
kyv::UnitSystemCodes() {
  return kUnitSystemCodes;
}

// The texts are built anew on each call from the program folder in force at that moment, so a
// result kept by the caller does not follow a later change of folder.
std::array<std::string, kyv::kNumFunctionHelpFiles> kyv::FunctionHelpFiles() {
  const std::string folder = SettingsState().ProgramFolder.string();
  std::array<std::string, kNumFunctionHelpFiles> files;
  for (int i = 0; i < kNumFunctionHelpFiles; ++i) {
    // A plain joining of texts, with no check that the file exists. The folder "D:\App" gives
    // "D:\App\Userlib\KYV_SYSTEM\PWF.htm" for the first entry; a folder that ends in a backslash
    // would give two in a row.
    files[i] = folder + std::string(kHelpFilePaths[i]);
  }
  return files;
}

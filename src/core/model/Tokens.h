// Tokens.h - the token code of compiled equations: operand, operator and
// function tokens, the marks the compiler writes into rewritten statement
// text, the sub-codes that select a member of a token family, the argument
// codes the evaluator decodes and the labels the compiler generates. Shared
// by the compiler, the evaluator, the unit check and the equation writers.
#pragma once

#include <cstdint>

namespace kyv {

// Operand tokens. Those marked "word" are followed by one operand word.
inline constexpr std::int32_t kTokConstant = -1;        // next ConArray entry
inline constexpr std::int32_t kTokVariable = -2;        // word: variable no.
inline constexpr std::int32_t kTokParameter = -3;       // word: ParVarNo
inline constexpr std::int32_t kTokGoto = -4;            // word: label
inline constexpr std::int32_t kTokString = -5;          // next StrArray entry
inline constexpr std::int32_t kTokTableRunNo = -6;      // TABLERUN#
inline constexpr std::int32_t kTokNamedConstant = -7;   // word: list position
inline constexpr std::int32_t kTokTableName = -8;       // TABLENAME$
inline constexpr std::int32_t kTokLoopCount = -9;       // LOOP#
inline constexpr std::int32_t kTokImagUnit = -10;       // i or j
inline constexpr std::int32_t kTokImagPart = -12;       // word: variable no.
inline constexpr std::int32_t kTokDegToRad = -13;       // after a DEG constant
inline constexpr std::int32_t kTokRadToDeg = -14;       // after a RAD constant
inline constexpr std::int32_t kTokEnd = -21;            // end of evaluable code
inline constexpr std::int32_t kTokModuleSeparator = -22;
inline constexpr std::int32_t kTokPixelsPerInch = -31;  // PIXELSPERINCH#

// Operator tokens: a character's 1-based position in OperatorChars, which
// is also its precedence.
inline constexpr std::int32_t kTokEndMark = 1;  // never emitted
inline constexpr std::int32_t kTokCloseParen = 2;
inline constexpr std::int32_t kTokOpenParen = 3;
inline constexpr std::int32_t kTokArgSeparator = 4;
inline constexpr std::int32_t kTokPlus = 5;
inline constexpr std::int32_t kTokMinus = 6;
inline constexpr std::int32_t kTokEquals = 7;  // pushes left minus right
inline constexpr std::int32_t kTokTimes = 8;
inline constexpr std::int32_t kTokDivide = 9;
inline constexpr std::int32_t kTokNegate = 10;  // unary minus
inline constexpr std::int32_t kTokPower = 11;
inline constexpr std::int32_t kTokColon = 12;  // never emitted

// Marks written into statement text by the compiler.
inline constexpr char kEmptyLiteralMark = '\x01';   // contents of ''
inline constexpr char kUnitsRewriteMark = '\x08';   // temporary, units rewrite
inline constexpr char kRangeElementMark = '\x02';   // range in a stored name
inline constexpr char kQuotedBlankMark = '\xA0';    // blank inside quotes
inline constexpr char kBracketBlankMark = '\xB7';   // blank inside brackets
inline constexpr char kUnaryMinusMark = '\xC0';     // 192
inline constexpr char kStatementEndMark = '\xC1';   // 193
inline constexpr char kContinuationMark = '\xC2';   // 194
inline constexpr char kRangeMark = '\xFF';          // ".." in argument names
inline constexpr std::int32_t kTokContinuation = 194;
inline constexpr std::int32_t kTokExpansionEnd = 197;  // written twice

// Markers of the built-in function table that never reach compiled code.
// The translator compiles these names its own way (string constants, LOOP#,
// PIXELSPERINCH#, Duplicate, PI).
inline constexpr std::int32_t kTokCompiledApart = 0;
// The name is a routine of the system library: the lookup gives way so the
// call resolves as a user routine.
inline constexpr std::int32_t kTokLibraryRoutine = 1;
// TABLENAME$ and TABLERUN#, compiled as operands.
inline constexpr std::int32_t kTokTableOperand = 32;

// Built-in function tokens.
inline constexpr std::int32_t kTokSum = 195;
inline constexpr std::int32_t kTokProduct = 196;
inline constexpr std::int32_t kTokErrorWarning = 198;
inline constexpr std::int32_t kTokCondition = 199;  // code, left, right
inline constexpr std::int32_t kTokBessel = 200;     // orders 0 and 1
inline constexpr std::int32_t kTokConvert = 201;
inline constexpr std::int32_t kTokComplex = 202;
inline constexpr std::int32_t kTokPolarToRect = 203;
inline constexpr std::int32_t kTokIf = 204;  // IF and IF$
inline constexpr std::int32_t kTokExp = 225;
inline constexpr std::int32_t kTokLog10 = 226;
inline constexpr std::int32_t kTokLn = 227;
inline constexpr std::int32_t kTokSin = 228;
inline constexpr std::int32_t kTokCos = 229;
inline constexpr std::int32_t kTokTan = 230;
inline constexpr std::int32_t kTokSqrt = 231;
inline constexpr std::int32_t kTokAbs = 232;
inline constexpr std::int32_t kTokListFunction = 233;
inline constexpr std::int32_t kTokArrayElmt = 234;
inline constexpr std::int32_t kTokArcSin = 235;
inline constexpr std::int32_t kTokArcCos = 236;
inline constexpr std::int32_t kTokArcTan = 237;
inline constexpr std::int32_t kTokSinh = 238;
inline constexpr std::int32_t kTokCosh = 239;
inline constexpr std::int32_t kTokTanh = 240;
// Interpolation and differentiation in lookup files and tables.
inline constexpr std::int32_t kTokInterpolate = 241;
inline constexpr std::int32_t kTokInterpolate2D = 242;
// Statistics of table and lookup columns, PROBABILITY, UNCERT.*.
inline constexpr std::int32_t kTokTableStatistics = 243;
inline constexpr std::int32_t kTokLookup = 244;
inline constexpr std::int32_t kTokLookupCol = 245;
inline constexpr std::int32_t kTokLookupRow = 246;
inline constexpr std::int32_t kTokOneArgFamily = 247;
inline constexpr std::int32_t kTokUnitSystem = 248;
inline constexpr std::int32_t kTokTwoArgFamily = 249;
inline constexpr std::int32_t kTokThreeArgFamily = 250;
inline constexpr std::int32_t kTokIntegral = 251;
inline constexpr std::int32_t kTokTableValue = 252;

// Tokens of calls of user routines and blocks.
inline constexpr std::int32_t kTokUserFunction = 208;  // consumes a FuncRef
inline constexpr std::int32_t kTokSubprogramOutput = 253;
inline constexpr std::int32_t kTokExternalProcOutput = 254;
inline constexpr std::int32_t kTokExternalFunction = 255;

// Sub-codes of kTokErrorWarning.
inline constexpr std::int32_t kSubError = 1;
inline constexpr std::int32_t kSubWarning = 20;

// Sub-codes of kTokListFunction.
inline constexpr std::int32_t kSubMin = 1;
inline constexpr std::int32_t kSubMax = 2;
inline constexpr std::int32_t kSubAverage = 3;
inline constexpr std::int32_t kSubListSum = 4;
inline constexpr std::int32_t kSubListProduct = 5;
inline constexpr std::int32_t kSubStdDev = 6;
inline constexpr std::int32_t kSubPrint = 9;
inline constexpr std::int32_t kSubBeep = 11;
// Added to a list function's sub-code when a range is known only at run
// time inside a routine.
inline constexpr std::int32_t kSubRunTimeRange = 40;

// Sub-codes of kTokThreeArgFamily.
inline constexpr std::int32_t kSubConvertTemp = 2;

// Token 243 sub-code of PROBABILITY, a plain four-argument function.
inline constexpr std::int32_t kSubProbability = 101;
// Token 243 sub-codes of UNCERT.PARDIF and UNCERT.PERCENT.
inline constexpr std::int32_t kSubUncertParDif = 21;
inline constexpr std::int32_t kSubUncertPercent = 22;

// Sub-codes of kTokComplex.
inline constexpr std::int32_t kSubReal = 1;
inline constexpr std::int32_t kSubImag = 2;
inline constexpr std::int32_t kSubMagnitude = 3;
inline constexpr std::int32_t kSubAngle = 4;
inline constexpr std::int32_t kSubAngleDeg = 5;
inline constexpr std::int32_t kSubAngleRad = 6;
inline constexpr std::int32_t kSubConj = 7;
inline constexpr std::int32_t kSubCis = 8;

// Comparison codes of kTokCondition.
inline constexpr std::int32_t kCondLess = 1;
inline constexpr std::int32_t kCondGreater = 2;
inline constexpr std::int32_t kCondLessEqual = 3;
inline constexpr std::int32_t kCondGreaterEqual = 4;
inline constexpr std::int32_t kCondEqual = 5;
inline constexpr std::int32_t kCondNotEqual = 6;
inline constexpr std::int32_t kCondAnd = 7;
inline constexpr std::int32_t kCondOr = 8;

// Argument codes written into rewritten call arguments for the evaluator.
inline constexpr std::int32_t kUnitTextCode = 216006;  // + string number
inline constexpr std::int32_t kColumnStringCode = 32766;    // + string no.
inline constexpr std::int32_t kColumnVariableCode = 65532;  // + variable no.
inline constexpr std::int32_t kTableStringVarCode = 36001;  // + variable no.
inline constexpr std::int32_t kAutoIntegralStep = 999;
inline constexpr std::int32_t kNoRandomSeed = 99999;
// Unit-system keywords are coded 1 to 18 (UnitSystemCodes).
// Record numbers of INTEGRAL calls.
inline constexpr std::int32_t kFirstIntegralRecordNo = 88881;
inline constexpr std::int32_t kLastIntegralRecordNo = 88889;

// Statement labels of FUNCTION and PROCEDURE bodies.
inline constexpr std::int32_t kFirstUserLabel = 1;
inline constexpr std::int32_t kLastUserLabel = 30000;
inline constexpr std::int32_t kDuplicateLabelBase = 28000;  // + loop n
inline constexpr std::int32_t kIfLabelBase = 30001;         // + 2n, + 2n + 1
inline constexpr std::int32_t kRepeatLabelBase = 32000;     // + REPEAT n
inline constexpr std::int32_t kReturnLabel = 32766;
inline constexpr std::int32_t kRoutineEndLabel = 99999;

// Property function tokens.
inline constexpr std::int32_t kTokTemperature = 209;
inline constexpr std::int32_t kTokPressure = 210;
inline constexpr std::int32_t kTokEnthalpy = 211;
inline constexpr std::int32_t kTokIntEnergy = 212;
inline constexpr std::int32_t kTokEntropy = 213;
inline constexpr std::int32_t kTokVolume = 214;  // Volume and Density
inline constexpr std::int32_t kTokQuality = 215;
inline constexpr std::int32_t kTokStateFunction = 216;      // sub-codes 1..15
inline constexpr std::int32_t kTokSubstanceConstant = 217;  // sub-codes 1..17
inline constexpr std::int32_t kTokSaturation = 218;         // T_sat, P_sat
inline constexpr std::int32_t kTokWetBulb = 219;
inline constexpr std::int32_t kTokDewPoint = 220;
inline constexpr std::int32_t kTokHumRat = 221;
inline constexpr std::int32_t kTokRelHum = 222;
// Solids, liquids and brines, sub-codes 1..13.
inline constexpr std::int32_t kTokSolidLiquidBrine = 223;

inline constexpr std::int32_t kFirstPropertyToken = kTokTemperature;
inline constexpr std::int32_t kLastPropertyToken = kTokSolidLiquidBrine;

// Sub-codes of kTokVolume.
inline constexpr std::int32_t kSubVolume = 1;
inline constexpr std::int32_t kSubDensity = 2;

// Sub-codes of kTokSaturation.
inline constexpr std::int32_t kSubTSat = 1;
inline constexpr std::int32_t kSubPSat = 2;

}  // namespace kyv

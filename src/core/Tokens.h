// Tokens.h - operation codes of built-in and property function calls, and
// the sub-codes that select a member of a token family. Shared by the
// compiler, the evaluator, the unit check and the equation writers.
#pragma once

#include <cstdint>

namespace kyv {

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
inline constexpr std::int32_t kTokBessel = 200;  // orders 0 and 1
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

// Sub-codes of kTokErrorWarning.
inline constexpr std::int32_t kSubError = 1;
inline constexpr std::int32_t kSubWarning = 20;

// Sub-codes of kTokListFunction.
inline constexpr std::int32_t kSubMin = 1;
inline constexpr std::int32_t kSubMax = 2;
inline constexpr std::int32_t kSubAverage = 3;
inline constexpr std::int32_t kSubStdDev = 6;
inline constexpr std::int32_t kSubPrint = 9;
inline constexpr std::int32_t kSubBeep = 11;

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

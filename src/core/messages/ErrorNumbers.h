// ErrorNumbers.h - named error numbers. An error number is also the number
// of its message text. Every number the code raises is listed here, so a
// test can check that each has a text.
#pragma once

#include <array>

namespace kyv {

// Holds one table of name and number pairs and expands it twice: once into integer constants, once
// into the array kAllErrorNumbers. The table takes the macro to apply as its parameter X, so a row
// added here reaches both the constants and the array with no second edit. Each row but the last
// must end in a backslash, and a // comment inside the table would swallow the rows after it,
// because lines are joined before comments are removed. Rows are not strictly in numeric order
// (238 follows 247), so code that searches the array must not assume it is sorted.
#define KYV_ERROR_NUMBERS(X)           \
  X(kErrUnmatchedParens, 1)            \
  X(kMsgCannotInterpret, 2)            \
  X(kErrSyntax, 3)                     \
  X(kErrDivisionByZero, 4)             \
  X(kErrNegativeBasePower, 5)          \
  X(kErrLogDomain, 6)                  \
  X(kErrArgumentCount, 7)              \
  X(kErrSqrtDomain, 8)                 \
  X(kErrSyntaxNameBlank, 9)            \
  X(kErrStackLeftOver, 10)             \
  X(kErrArcSinCosDomain, 11)           \
  X(kErrNoEqualSign, 12)               \
  X(kErrTwoEqualSigns, 13)             \
  X(kErrBadSubscript, 14)              \
  X(kErrFunctionNotYetKnown, 15)       \
  X(kErrIllegalName, 16)               \
  X(kErrUnmatchedComment, 17)          \
  X(kErrNameTooLong, 18)               \
  X(kErrBlockInconsistent, 19)         \
  X(kErrNoVariable, 21)                \
  X(kErrResetsVariable, 22)            \
  X(kErrNoConvergenceOneEqn, 23)       \
  X(kErrTooManyEquations, 26)          \
  X(kErrParameterNotSet, 37)           \
  X(kErrRecursion, 38)                 \
  X(kMsgShowDebug, 47)                 \
  X(kErrTimeLimit, 50)                 \
  X(kErrDiverged, 51)                  \
  X(kMsgGuessOutsideLimits, 52)        \
  X(kErrIllConditioned, 53)            \
  X(kErrConstrained, 54)               \
  X(kErrSingularEquation, 55)          \
  X(kMsgPossibleCauses, 56)            \
  X(kErrNoConvergence, 57)             \
  X(kErrUserStop, 58)                  \
  X(kErrTooManyVariables, 70)          \
  X(kErrNotEnoughMemory, 75)           \
  X(kErrUnmatchedBrackets, 76)         \
  X(kErrColumnIndicator, 78)           \
  X(kErrUnexpectedColon, 85)           \
  X(kErrBooleanOperator, 89)           \
  X(kErrColumnParameter, 93)           \
  X(kErrColumnNameExpected, 94)        \
  X(kErrFreeText, 100)                 \
  X(kErrCannotWrite, 105)              \
  X(kErrNegativeTemperature, 143)      \
  X(kErrNegativePressure, 144)         \
  X(kErrLookupRead, 153)               \
  X(kErrMissingQuote, 162)             \
  X(kErrLookupFormat, 164)             \
  X(kErrLookupColFormat, 165)          \
  X(kErrLookupRowFormat, 166)          \
  X(kErrUnitSystemArgument, 181)       \
  X(kErrQuoteMissing, 182)             \
  X(kErrDuplicateNoEnd, 222)           \
  X(kErrDuplicateIndexInSum, 224)      \
  X(kErrCrossedLimits, 225)            \
  X(kErrFunctionArgRange, 226)         \
  X(kErrLoopLimit, 227)                \
  X(kErrStackError, 229)               \
  X(kErrLoopLimitInBlock, 230)         \
  X(kErrNestedSumProduct, 231)         \
  X(kErrMathInListFunction, 232)       \
  X(kErrNoIndexSpecification, 233)     \
  X(kMsgCannotDetermine, 234)          \
  X(kErrSumLimitsReversed, 235)        \
  X(kErrParameterOutOfRange, 236)      \
  X(kErrIfOutsideRoutine, 244)         \
  X(kErrStringOperation, 245)          \
  X(kErrStringAssignment, 246)         \
  X(kErrTableFormatMismatch, 247)      \
  X(kErrIncludedDocument, 238)         \
  X(kErrBlockMismatch, 251)            \
  X(kErrBlockVariableName, 253)        \
  X(kMsgDiagramIncludeName, 257)       \
  X(kErrDiagramIncludeNotText, 258)    \
  X(kMsgDiagramIncludeError, 259)      \
  X(kErrNotForComplex, 261)            \
  X(kErrTooManyArguments, 267)         \
  X(kErrStringIndexRange, 302)         \
  X(kErrConvertArguments, 303)         \
  X(kErrTableMustExist, 304)           \
  X(kErrThreeColumnNames, 305)         \
  X(kErrColumnUsedTwice, 306)          \
  X(kErrInconsistentSet, 307)          \
  X(kErrIndependentVariable, 308)      \
  X(kErrIntegrationVarFixed, 309)      \
  X(kErrValueSetTwice, 310)            \
  X(kErrIntegralArguments, 311)        \
  X(kErrFunctionArgCount, 312)         \
  X(kErrFunctionInComplex, 313)        \
  X(kErrInvalidOperation, 317)         \
  X(kErrDivideByZeroFault, 318)        \
  X(kErrOverflowFault, 319)            \
  X(kErrNotDefinedYet, 321)            \
  X(kErrBlockStructure, 322)           \
  X(kErrExpTooLarge, 323)              \
  X(kErrUnexpectedEvaluating, 326)     \
  X(kErrArccoshRange, 329)             \
  X(kErrCommonNotInMain, 333)          \
  X(kErrUnmatchedQuotes, 343)          \
  X(kErrUnitsFileFormat, 344)          \
  X(kErrNotANumber, 345)               \
  X(kErrUnknownUnit, 346)              \
  X(kErrUnknownUnitStar, 347)          \
  X(kErrUnitDivisions, 348)            \
  X(kErrUnknownUnitText, 349)          \
  X(kErrUnitParentheses, 351)          \
  X(kErrInconsistentUnits, 352)        \
  X(kErrLookupNotFound, 354)           \
  X(kErrReadFileIO, 355)               \
  X(kErrColumnNotFound, 356)           \
  X(kErrIllegalCharInFile, 370)        \
  X(kErrFileNotFound, 374)             \
  X(kErrTooManySubstances, 375)        \
  X(kErrIllegalCharacter, 376)         \
  X(kErrFunctionFormat, 377)           \
  X(kErrNotDefined, 378)               \
  X(kErrLogicalOperand, 380)           \
  X(kErrExistingName, 387)             \
  X(kErrFileAccessDenied, 388)         \
  X(kErrUnexpectedIO, 389)             \
  X(kMsgBadDecimalSeparator, 396)      \
  X(kWarnFileError, 421)               \
  X(kMsgIncludeNotFound, 424)          \
  X(kErrTooManyStrings, 454)           \
  X(kErrUnknownConstant, 480)          \
  X(kErrSubscriptNotSet, 481)          \
  X(kMsgConstantChanged, 489)          \
  X(kErrConstantsFileFormat, 491)      \
  X(kErrConstantName, 492)             \
  X(kMsgInconsistentConstant, 494)     \
  X(kMsgEnterUnits, 495)               \
  X(kErrTemperatureScale, 496)         \
  X(kErrConvertTempArguments, 497)     \
  X(kErrMainBlockName, 506)            \
  X(kErrDefaultsFileUnreadable, 560)   \
  X(kErrStringValConvert, 562)         \
  X(kErrStringValSyntax, 563)          \
  X(kErrTableRowsArguments, 581)       \
  X(kErrLimitsEqual, 585)              \
  X(kErrDuplicateFluid, 651)           \
  X(kErrUncertaintyAverage, 660)       \
  X(kErrUncertaintyIndex, 661)         \
  X(kErrRoutineLoopLimit, 667)         \
  X(kMsgSmallChange, 679)              \
  X(kMsgResidualUnaffected, 680)       \
  X(kErrMissingEndIf, 683)             \
  X(kErrSharingViolation, 692)         \
  X(kErrChrRange, 693)                 \
  X(kErrMissingEndDoLast, 701)         \
  X(kErrWrongPassword, 732)            \
  X(kMsgMoreInformation, 733)          \
  X(kErrCannotEvaluate, 741)           \
  X(kErrTooFewValues, 751)             \
  X(kMsgExtraValues, 752)              \
  X(kErrArrayBraces, 753)              \
  X(kMsgDoubleMinus, 805)              \
  X(kErrConstantReset, 851)            \
  X(kErrFreeText900, 900)              \
  X(kErrWritten64Bit, 1202)            \
  X(kErrDefaultsFile64Bit, 1203)       \
  X(kErrInternalCompile, 1206)         \
  X(kErrNotPreferencesFile, 1207)      \
  X(kErrEmptyErrorText, 1220)          \
  X(kErrNotSupportedYet, 1221)         \
  X(kErrFunctionNotSupportedYet, 1222) \
  X(kErrIncludeCycle, 1230)            \
  X(kErrKeyVariablesFull, 1231)

// Turns a row such as X(kErrLogDomain, 6) into an inline constexpr int named kErrLogDomain with
// the value 6, the number SafeLn reports. Being inline, the constants can be included in many
// sources without clashing at link time. A name entered twice with this macro fails to compile as
// a redefinition, but a number entered twice under different names compiles without complaint and
// would appear twice in the array.
#define KYV_DECLARE_ERROR(name, number) inline constexpr int name = number;
// The helper macro is needed only for this expansion and is undefined right after it, so it does
// not leak into files that include this header. The second expansion further down emits just the
// number and a comma, giving 1, 2, 3, 4 and so on in table order; the comma after the last number
// is allowed in a braced list. The array's element type and length are deduced from that list, so
// no count has to be kept in step, but the numbers must all be literals of the same type.
KYV_ERROR_NUMBERS(KYV_DECLARE_ERROR)
#undef KYV_DECLARE_ERROR

#define KYV_LIST_ERROR(name, number) number,
inline constexpr std::array kAllErrorNumbers = {
    KYV_ERROR_NUMBERS(KYV_LIST_ERROR)};
#undef KYV_LIST_ERROR

}  // namespace kyv

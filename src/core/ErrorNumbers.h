// ErrorNumbers.h - named error numbers. An error number is also the number
// of its message text. Every number the code raises is listed here, so a
// test can check that each has a text.
#pragma once

#include <array>

namespace kyv {

// The list is an X-macro: KYV_ERROR_NUMBERS applies whatever macro it is given to each (name,
// number) row. It is expanded twice below, first into constants and then into the elements of
// kAllErrorNumbers, so one new row feeds both and they cannot drift apart. A repeated name fails
// to compile, but a repeated number does not. Each row except the last needs its trailing
// backslash, or the macro ends early.
#define KYV_ERROR_NUMBERS(X)         \
  X(kErrUnmatchedParens, 1)          \
  X(kErrSyntax, 3)                   \
  X(kErrLogDomain, 6)                \
  X(kErrSqrtDomain, 8)               \
  X(kErrUserStop, 58)                \
  X(kErrTooManyVariables, 70)        \
  X(kErrNotEnoughMemory, 75)         \
  X(kErrFreeText, 100)               \
  X(kErrCannotWrite, 105)            \
  X(kErrNegativeTemperature, 143)    \
  X(kErrNegativePressure, 144)       \
  X(kErrLookupRead, 153)             \
  X(kErrMissingQuote, 162)           \
  X(kErrTableFormatMismatch, 247)    \
  X(kErrBlockVariableName, 253)      \
  X(kErrTableMustExist, 304)         \
  X(kErrInvalidOperation, 317)       \
  X(kErrExpTooLarge, 323)            \
  X(kErrUnexpectedEvaluating, 326)   \
  X(kErrUnmatchedQuotes, 343)        \
  X(kErrUnitsFileFormat, 344)        \
  X(kErrNotANumber, 345)             \
  X(kErrUnknownUnit, 346)            \
  X(kErrUnknownUnitStar, 347)        \
  X(kErrUnitDivisions, 348)          \
  X(kErrUnknownUnitText, 349)        \
  X(kErrUnitParentheses, 351)        \
  X(kErrInconsistentUnits, 352)      \
  X(kErrLookupNotFound, 354)         \
  X(kErrReadFileIO, 355)             \
  X(kErrColumnNotFound, 356)         \
  X(kErrIllegalCharInFile, 370)      \
  X(kErrTooManySubstances, 375)      \
  X(kErrIllegalCharacter, 376)       \
  X(kErrFileAccessDenied, 388)       \
  X(kErrUnexpectedIO, 389)           \
  X(kMsgBadDecimalSeparator, 396)    \
  X(kErrTooManyStrings, 454)         \
  X(kErrSubscriptNotSet, 481)        \
  X(kErrMainBlockName, 506)          \
  X(kErrDefaultsFileUnreadable, 560) \
  X(kErrDuplicateFluid, 651)         \
  X(kErrSharingViolation, 692)       \
  X(kErrWrongPassword, 732)          \
  X(kErrFreeText900, 900)            \
  X(kErrWritten64Bit, 1202)          \
  X(kErrDefaultsFile64Bit, 1203)     \
  X(kErrNotPreferencesFile, 1207)

// The row X(kErrSyntax, 3) becomes inline constexpr int kErrSyntax = 3. The semicolon sits in the
// macro body because the list puts nothing between its rows.
#define KYV_DECLARE_ERROR(name, number) inline constexpr int name = number;
// The expansion happens inside the namespace, so the constants are kyv:: names although the macros
// themselves have no scope.
KYV_ERROR_NUMBERS(KYV_DECLARE_ERROR)
#undef KYV_DECLARE_ERROR

#define KYV_LIST_ERROR(name, number) number,
inline constexpr std::array kAllErrorNumbers = {
    KYV_ERROR_NUMBERS(KYV_LIST_ERROR)};
#undef KYV_LIST_ERROR

}  // namespace kyv

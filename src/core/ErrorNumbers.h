// ErrorNumbers.h - named error numbers. An error number is also the number
// of its message text. Every number the code raises is listed here, so a
// test can check that each has a text.
#pragma once

#include <array>

namespace kyv {

#define KYV_ERROR_NUMBERS(X)   \
  X(kErrLogDomain, 6)          \
  X(kErrSqrtDomain, 8)         \
  X(kErrUserStop, 58)          \
  X(kErrTooManyVariables, 70)  \
  X(kErrNotEnoughMemory, 75)   \
  X(kErrFreeText, 100)         \
  X(kErrCannotWrite, 105)      \
  X(kErrNegativeTemperature, 143) \
  X(kErrNegativePressure, 144) \
  X(kErrBlockVariableName, 253) \
  X(kErrInvalidOperation, 317) \
  X(kErrExpTooLarge, 323)      \
  X(kErrUnmatchedQuotes, 343)  \
  X(kErrReadFileIO, 355)      \
  X(kErrTooManySubstances, 375) \
  X(kErrFileAccessDenied, 388) \
  X(kErrUnexpectedIO, 389)     \
  X(kErrTooManyStrings, 454)   \
  X(kErrSubscriptNotSet, 481)  \
  X(kErrMainBlockName, 506)    \
  X(kErrDuplicateFluid, 651)   \
  X(kErrSharingViolation, 692) \
  X(kErrFreeText900, 900)

#define KYV_DECLARE_ERROR(name, number) inline constexpr int name = number;
KYV_ERROR_NUMBERS(KYV_DECLARE_ERROR)
#undef KYV_DECLARE_ERROR

#define KYV_LIST_ERROR(name, number) number,
inline constexpr std::array kAllErrorNumbers = {
    KYV_ERROR_NUMBERS(KYV_LIST_ERROR)};
#undef KYV_LIST_ERROR

}  // namespace kyv

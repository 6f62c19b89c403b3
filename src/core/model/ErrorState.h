// ErrorState.h - the error state of the shared area, and the one way to
// read and change its number: 0 none, positive stops the calculation at
// its next check, negative is a pending warning. SetError (core/errors)
// sets the number together with its message arguments.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kyv {

inline constexpr int kNumMessageArgs = 4;

struct ErrorStateRec {
  std::int32_t ErrorNo = 0;  // 0 none, > 0 stops, < 0 pending warning
  std::array<std::string, kNumMessageArgs> MessageArgs;  // %%1..%%4
  std::string ErrorText;             // free text of errors 100 and 900
  std::int32_t NextHelpContext = 0;  // help of the next box, 0 = none
  bool UserStop = false;
};

// The shared area's error state (G() is one).
ErrorStateRec& ErrorState();

// The forms taking a state serve loops that hold G() already.
[[nodiscard]] inline bool HasError(const ErrorStateRec& e) {
  return e.ErrorNo > 0;
}
[[nodiscard]] inline bool HasWarning(const ErrorStateRec& e) {
  return e.ErrorNo < 0;
}
[[nodiscard]] inline bool HasErrorOrWarning(const ErrorStateRec& e) {
  return e.ErrorNo != 0;
}
[[nodiscard]] inline bool IsError(const ErrorStateRec& e,
                                  std::int32_t number) {
  return e.ErrorNo == number;
}
// The number itself: to report it, or to put it back after a call that
// may change it.
[[nodiscard]] inline std::int32_t ErrorNumber(const ErrorStateRec& e) {
  return e.ErrorNo;
}
inline void ClearError(ErrorStateRec& e) { e.ErrorNo = 0; }
// Sets the number alone; the message arguments and free text stay.
inline void SetErrorNumber(ErrorStateRec& e, std::int32_t number) {
  e.ErrorNo = number;
}

[[nodiscard]] inline bool HasError() { return HasError(ErrorState()); }
[[nodiscard]] inline bool HasWarning() { return HasWarning(ErrorState()); }
[[nodiscard]] inline bool HasErrorOrWarning() {
  return HasErrorOrWarning(ErrorState());
}
[[nodiscard]] inline bool IsError(std::int32_t number) {
  return IsError(ErrorState(), number);
}
[[nodiscard]] inline std::int32_t ErrorNumber() {
  return ErrorNumber(ErrorState());
}
inline void ClearError() { ClearError(ErrorState()); }
inline void SetErrorNumber(std::int32_t number) {
  SetErrorNumber(ErrorState(), number);
}

}  // namespace kyv

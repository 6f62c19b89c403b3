// PassWordModel.h - the password dialog without its window: the entry is
// checked as a whole, confirmed by a second entry when asked, and refused
// with messages 731 and 734.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

inline constexpr std::string_view kPassWordCaption =
    "Enter Password (case-sensitive)";
inline constexpr std::string_view kPassWordConfirmCaption =
    "Re-enter Password for confirmation";

class PassWordModel {
 public:
  bool ConfirmIt = false;     // ask twice (a new password)
  bool FirstTime = true;      // the first of the two entries is expected
  std::string FirstPassWord;  // the first entry while confirming

  // The caption for the entry expected next.
  std::string_view Caption() const;

  // OK with `entry`: true when the dialog closes with OK; false when it
  // stays open (after a refusal, or to ask for the confirmation). The
  // view empties the edit whenever it stays open.
  [[nodiscard]] bool OKBtnClick(std::string_view entry);

  // A password holds no blank and no "}" anywhere: it is stored inside a
  // comment that "}" would end.
  static bool IsAllowed(std::string_view entry);
};

}  // namespace kyv

// PassWordModel.cpp - checking and confirming a password entry.
#include "core/dialogs/PassWordModel.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

// Handles one press of OK at a time: FirstTime says which entry is expected, FirstPassWord keeps
// the first until the second equals it, and either refusal goes back to the first entry.
static constexpr int kWarningBox = 4;

std::string_view PassWordModel::Caption() const {
  return FirstTime ? kPassWordCaption : kPassWordConfirmCaption;
}

bool PassWordModel::IsAllowed(std::string_view entry) {
  return entry.find_first_of(" }") == std::string_view::npos;
}

bool PassWordModel::OKBtnClick(std::string_view entry) {
  if (!IsAllowed(entry)) {
    ShowMessageDlg(GetMessageText(kErrPasswordCharacters), kWarningBox,
                   /*sound=*/true);
    // A forbidden character in the confirming entry also drops the accepted first one, so both
    // must be typed again.
    FirstTime = true;
    FirstPassWord.clear();
    return false;
  }
  if (!ConfirmIt) return true;
  if (FirstTime) {
    FirstTime = false;
    FirstPassWord = std::string(entry);
    return false;
  }
  if (entry == FirstPassWord) return true;
  ShowMessageDlg(GetMessageText(kErrPasswordsDiffer), kWarningBox,
                 /*sound=*/true);
  FirstTime = true;
  FirstPassWord.clear();
  return false;
}

}  // namespace kyv

// Reporter.cpp - the message-box and macro-log reporters.
#include "core/errors/Reporter.h"

#include "core/errors/Messages.h"

namespace kyv {

// Both reporters forward to the message routines; their result tells the caller whether the error
// is settled (box) or still pending (log).
bool MessageBoxReporter::Report(std::string_view text, bool information,
                                bool sound) {
  ShowMessageDlg(text, information ? 1 : 0, sound);
  return true;
}

bool MacroLogReporter::Report(std::string_view text, bool, bool) {
  WriteMacroLog(text);
  return false;
}

}  // namespace kyv

// MacroDialogStatements.cpp - MESSAGEDIALOG, PAUSE, BEEP and SAVEPLOT.
#include "macros/MacroDialogStatements.h"

#include <cmath>
#include <cstdint>

#include "compiler/VariableNames.h"
#include "core/document/Bookkeeping.h"
#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroRun.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "plots/model/PlotWindow.h"
#include "plots/output/PlotExportDirective.h"
#include "plots/output/PlotPicture.h"

namespace kyv {

namespace {

inline constexpr std::string_view kMessageDialog = "MessageDialog";
inline constexpr std::size_t kCaptionLength = 30;
inline constexpr std::size_t kResultNameLength = 30;
inline constexpr std::int32_t kJpegFormat = 2;  // PlotExportJob::Format
inline constexpr std::int32_t kSavePlotJpegQuality = 99;

// Callers return its void result directly, so a badly formed statement ends with this error before
// any box is shown.
void MessageDialogSyntax() {
  SetError(kErrMacroCommandSyntax, kMessageDialog);
}

// Sets the abort flag together with the error; the QUIT and STOP handlers and the stop check of
// ExecuteMacroStatement set the same pair.
void UserStop() {
  MacroState().user_abort = true;
  SetError(kErrUserStop);
}

// The variable `name` of the main program, added when new; 0 when it
// cannot be made.
std::int32_t ResultVariable(const std::string& name) {
  BlockRec& main = *G().MainBlock;
  const std::int32_t n = FindOrAddVariable(main, name, -1);
  // The error is cleared because the caller reports a syntax error of its own when it gets 0.
  if (HasError() || VariableAt(main, n) == nullptr) {
    ClearError();
    return 0;
  }
  return n;
}

// The button list's captions: its first word, its next, the remainder.
void ReadButtons(std::string list, MacroMessageRequest& box) {
  // Each GetNextToken call takes its word off `list`, so the order of these three lines decides
  // the places: "Yes No Maybe" gives left Yes, right No and middle Maybe.
  box.left = CutText(GetNextToken(list), kCaptionLength);
  box.right = CutText(GetNextToken(list), kCaptionLength);
  box.middle = CutText(TrimSpaces(list), kCaptionLength);
  // One caption stands in the middle place.
  if (box.right.empty() && box.middle.empty()) std::swap(box.left, box.middle);
}

}  // namespace

// The result variable is settled first, then the quotes are dropped, the button list and message
// are cut out of the parentheses, and the box is shown. The number of the button pressed is stored
// last, so a syntax error stores no value.
void MacroMessageDialog(std::string& statement, MacroStatementContext& c) {
  c.Handled = true;
  LogMacroText(statement, c);
  std::int32_t result_var = 0;
  const std::size_t keyword = c.UpperText.find("MESSAGEDIALOG");
  // Only an "=" ahead of the keyword names a result variable; one inside the message is plain
  // text. The position found in the upper-case text also fits `statement`, because both hold the
  // same characters up to the cut.
  const std::size_t equal = c.UpperText.find('=');
  if (equal != std::string::npos && equal < keyword) {
    const std::string name =
        CutText(TrimSpaces(std::string_view(statement).substr(0, equal)),
                kResultNameLength);
    result_var = ResultVariable(name);
    if (result_var == 0) return MessageDialogSyntax();
  }
  std::string text;
  for (char ch : statement)
    if (ch != '\'') text += ch;
  const std::size_t open = text.find('(');
  std::string argument =
      open == std::string::npos ? text : text.substr(open + 1);
  while (!argument.empty() && argument.back() == ' ') argument.pop_back();
  if (argument.ends_with(')')) argument.pop_back();

  MacroMessageRequest box{{}, "OK", "Cancel", {}};
  std::string message = argument;
  // A leading "[" opens the button list, which must be closed by "]". Without a list, or with a
  // blank one, the captions OK and Cancel stay.
  if (argument.starts_with('[')) {
    const std::size_t close = argument.find(']');
    if (close == std::string::npos) return MessageDialogSyntax();
    const std::string list = argument.substr(1, close - 1);
    // Skips the "]" and the one character after it: in "[Yes No] Go on?" the bracket is at 7 and
    // the message starts at 9. The size test keeps substr in range when "]" comes last; the
    // message is then empty and ends as a syntax error.
    message = close + 2 <= argument.size() ? argument.substr(close + 2) : "";
    if (!TrimSpaces(list).empty()) ReadButtons(list, box);
  }
  message = std::string(TrimSpaces(message));
  if (message.empty()) return MessageDialogSyntax();
  if (message.ends_with(')')) message.pop_back();
  // Holds when the first "$" is also the last character, as in Name$. The text is shown as it
  // stands when StringOfVariable returns no value.
  if (message.find('$') == message.size() - 1) {
    if (std::optional<std::string> value = StringOfVariable(message))
      message = *value;
  }
  box.text = message;
  // Buttons count from 1 here; 0 means that no box could be shown, and the result variable keeps
  // its value.
  const int pressed = G().services->ShowMacroMessage(box);
  if (pressed == 0) {
    SetError(kErrNeedsDesktop, "MESSAGEDIALOG");
    return;
  }
  if (result_var == 0) return;
  // No null check is needed, since ResultVariable returns a number other than 0 only after
  // VariableAt has found the variable.
  VariableRec* v = VariableAt(*G().MainBlock, result_var);
  v->Value = pressed;
  v->HoldValue = v->Value;
  v->InUse = -4;
  RemoveVarRefNo(result_var);
}

void MacroPause(std::string& statement, MacroStatementContext& c) {
  c.Handled = true;
  ClearError();
  std::string rest = TextAfter(statement, 5);
  const std::string word = GetNextToken(rest);
  std::int32_t error_pos = 0;
  const Real seconds = word.empty() ? 0 : ParseNumberText(word, error_pos);
  // A missing word, unreadable text and an infinite value all end in the same message. Any error
  // left by the parsing is cleared first so that this message takes its place.
  if (word.empty() || error_pos != 0 || !std::isfinite(seconds)) {
    ClearError();
    SetMacroError(GetMessageText(kMsgPauseNeedsSeconds));
    return;
  }
  // Seconds become whole milliseconds, so 2.5 gives 2500. The clamp must come before the cast,
  // which is undefined for values outside the range: a negative time becomes 0 and a huge one
  // stops at about 49.7 days.
  const Real ms = std::round(seconds * 1000);
  const auto wait = static_cast<std::uint32_t>(
      std::clamp<Real>(ms, 0, static_cast<Real>(UINT32_MAX)));
  MacroHost& host = RunHost();
  // The wait is handed a callback that asks the host for a stop request; a false result means that
  // the pause was broken off, and the macro ends as stopped by the user.
  if (!G().services->WaitMacroPause(wait,
                                    [&host] { return host.StopRequested(); }))
    UserStop();
}

void MacroBeep(std::string& statement, MacroStatementContext& c) {
  c.Handled = true;
  LogMacroText(statement, c);
  const std::string_view rest = TrimSpaces(std::string_view(c.UpperText).substr(4));
  std::int32_t n = 0;
  // The first digit alone is not enough: 12 begins with 1, so the number read is checked against 1
  // to 5 again. Anything else, including no number, gives the plain beep.
  if (!rest.empty() && rest[0] >= '1' && rest[0] <= '5' &&
      ReadWholeNumber(rest, n) && n >= 1 && n <= 5) {
    PlaySoundNo(G().FormatInfo.Sounds[static_cast<std::size_t>(n - 1)]);
  } else {
    BeepThrottled();
  }
}

void MacroSavePlot(std::string& statement, MacroStatementContext& c) {
  c.Handled = true;
  LogMacroText(statement, c);
  // The file keeps its letter case; the plot reference is compared without.
  std::string rest = TextAfter(statement, 9);
  const std::string reference = GetNextToken(rest);
  const std::int32_t tab = GetPlotTabNumber(UpperAscii(reference));
  // Tab numbers count from 1 here, so the upper limit is the number of tabs itself.
  if (tab < 1 || tab > static_cast<std::int32_t>(
                           PlotFormState().PlotTabs.size())) {
    std::string shown;
    for (char ch : UpperAscii(reference))
      if (ch != '\'') shown += ch;
    SetError(kErrNamedNotFound, "Plot " + shown);
    return;
  }
  std::string name = GetNextToken(rest);
  if (name.find('$') == name.size() - 1) {
    if (std::optional<std::string> value = StringOfVariable(name)) name = *value;
  }
  name = DeleteQuotes(name);
  if (HasError()) return;
  const PlotWindowHooks& hooks = PlotHooks();
  // Tested before the job is built, so without a usable export hook neither the shown tab nor a
  // file is touched.
  if (!hooks.ExportShownPlot || hooks.ExportOnlyWarns) {
    SetError(kErrNeedsDesktop, "SAVEPLOT");
    return;
  }
  PlotExportJob job = PlotExportJobFor(name, -1);
  if (job.Format == kJpegFormat) job.Quality = kSavePlotJpegQuality;
  job.File = ResolveForWriting(Cp1252ToUtf8(name), MacroWorkingFolder());
  const std::string written = PictureNameWritten(job);
  // Asked before the tab is switched, so a refusal leaves the shown plot as it was.
  if (!DocumentMayWrite(job.File, written)) return;
  // Must come before the export hook, which writes whichever plot is shown. The tab index counts
  // from 0, hence the minus 1.
  ShowPlotTabForExport(tab - 1);
  if (written != name) {
    const std::string warning =
        MessageWithArgs(kWarnPictureWrittenAsSvg, name, written);
    AddWarning(warning);
    LogMacroText(warning, c);
  }
  hooks.ExportShownPlot(job);
}

}  // namespace kyv

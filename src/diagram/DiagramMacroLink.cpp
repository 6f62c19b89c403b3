// DiagramMacroLink.cpp - a link button's macro file and its arguments.
#include "diagram/DiagramMacroLink.h"

#include <utility>

#include "core/document/DocumentFileAccess.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"

namespace kyv {

static constexpr int kDiagramMacroLinkErrorBox = 0;
static constexpr int kMacroExtensionHelpContext = 221;
// The arguments' text is kept to the length of a stored button text.
static constexpr std::size_t kMaxArgumentText = 255;

// A function-local static exists from the first call, even one made during the start-up of another
// source file. It holds an empty function until SetDiagramMacroRunner is called, and doRunMacro
// tests for that.
static DiagramMacroRunner& MacroRunner() {
  static DiagramMacroRunner runner;
  return runner;
}

// Capitals suffice because doRunMacro upper-cases the text first; an argument such as 12 or [A] is
// passed on without a variable lookup.
static bool BeginsName(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace kyv

void kyv::SetDiagramMacroRunner(DiagramMacroRunner runner) {
  MacroRunner() = std::move(runner);
}

// With a comma as the separator, "A[1,2],B" gives "A[1,2]" and leaves "B": the first comma stands
// at depth 1, the second at depth 0. A blank ends the argument at any depth.
std::string kyv::GetMacroArgument(std::string& text, std::size_t max_length) {
  const char separator = G().ArgSeparator;
  const std::size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  int depth = 0;
  std::string argument;
  bool ended = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (c == '(' || c == ')') {
      SetError(kErrIllegalName, std::string(1, c));
      ShowMessageDlg(GetMessageText(kErrIllegalName), kDiagramMacroLinkErrorBox,
                     /*sound=*/true);
      text.erase(0, i + 1);
      if (text.size() > max_length) text.resize(max_length);
      return {};
    }
    if (c == ' ' || (depth == 0 && (c == ',' || c == ';') && c == separator)) {
      ended = true;
      break;
    }
  }
  argument = text.substr(0, i);
  // The ending character goes too, so "A ,B" gives "A", then an empty argument for the leftover
  // comma, then "B".
  text.erase(0, ended ? i + 1 : text.size());
  if (text.size() > max_length) text.resize(max_length);
  return argument;
}

std::vector<std::string> kyv::MacroLinkArguments(std::string text) {
  std::vector<std::string> arguments;
  Globals& g = G();
  // Each pass takes at least one character off the text, so the loop ends. Empty arguments are
  // skipped, not passed on.
  while (!TrimSpaces(text).empty() && !HasError()) {
    const std::string argument = GetMacroArgument(text, kMaxArgumentText);
    if (argument.empty()) continue;
    g.CurrentBlock = g.MainBlock;
    const std::int32_t n =
        BeginsName(argument.front()) ? GetVarNo(*g.MainBlock, argument) : 0;
    const VariableRec* v = n > 0 ? VariableAt(*g.MainBlock, n) : nullptr;
    arguments.push_back(v != nullptr
                            ? FormatValueNoSeparator(v->DisplayF, v->Value)
                            : argument);
  }
  return arguments;
}

void kyv::doRunMacro(const TPlotButton& button) {
  const std::string text = UpperAscii(button.LinkButtonFileName);
  const std::size_t ext = text.find(".EMF");
  if (ext == std::string::npos) {
    G().NextHelpContext = kMacroExtensionHelpContext;
    SetError(kErrMacroExtension);
    ShowMessageDlg(GetMessageText(kErrMacroExtension),
                   kDiagramMacroLinkErrorBox, /*sound=*/true);
    return;
  }
  // For "plot.emf a,b" `ext` is 4, the name is "PLOT.EMF" and the rest, " A,B", becomes the
  // arguments.
  const std::string name(TrimSpaces(text.substr(0, ext + 4)));
  std::filesystem::path file;
  if (!LocateFile(name, file)) {
    SetError(kErrFileNotFound, name);
    ErrorState().ErrorText = GetMessageText(kErrFileNotFound);
    ShowMessageDlg(ErrorState().ErrorText, kDiagramMacroLinkErrorBox,
                   /*sound=*/true);
    return;
  }
  // Tested before the consent question, so nobody is asked about a macro that cannot be played.
  if (!MacroRunner()) {
    SetError(kErrNotSupportedYet, "macro link");
    ShowMessageDlg(GetMessageText(kErrNotSupportedYet),
                   kDiagramMacroLinkErrorBox, true);
    return;
  }
  if (!NativeCodeAllowed(kMsgDiagramMacroQuestion, kErrDiagramMacroRefused,
                         name)) {
    ShowMessageDlg(GetMessageText(ErrorNumber()), kDiagramMacroLinkErrorBox,
                   /*sound=*/true);
    return;
  }
  // An error left from earlier would stop MacroLinkArguments before its first argument, and the
  // macro would play with none.
  ClearError();
  const std::vector<std::string> arguments =
      MacroLinkArguments(std::string(TrimSpaces(text.substr(ext + 4))));
  // A parenthesis ends the collecting; the macro plays with what came.
  ClearError();
  MacroRunner()(file, arguments);
}

// DirectiveText.cpp - shared text helpers of the directive handlers.
#include "compiler/DirectiveText.h"

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

namespace kyv {

// Cuts the argument or switch word out of a directive's text, labels a queued request with the
// routine or block being compiled, and shows the message for a malformed directive.
std::string DirectiveArgument(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {};
  return std::string(TrimLeft(text.substr(blank + 1)));
}

std::optional<std::string> SwitchWord(std::string_view upper) {
  const std::size_t blank = upper.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::string word;
  // Blanks inside the word go too, so "$X O N" yields "ON"; a text whose sole blank is its last
  // character yields an empty word, not nullopt.
  for (char c : upper.substr(blank + 1))
    if (c != ' ') word += c;
  return word;
}

bool InRoutineBody() { return CompilationState().CurrentRoutine > 0; }

std::string OwnedRequest(std::string_view argument) {
  const Compilation& comp = CompilationState();
  const BlockRec* block = BlockBeingCompiled();
  // The routine wins over the block: slot 3 gives -3 whatever block is current. Without a routine
  // or a block the owner is 0.
  const std::int32_t owner =
      InRoutineBody() ? -comp.CurrentRoutine : (block ? block->Tag : 0);
  std::string entry = std::to_string(owner);
  entry += '\x01';
  entry += argument;
  return entry;
}

void ShowDirectiveSyntaxMessage(std::string_view what, int kind) {
  ShowMessageDlg(MessageWithArgs(kMsgDirectiveSyntax, what), kind,
                 /*sound=*/true);
}

}  // namespace kyv

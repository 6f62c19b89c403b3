// RemoteCommands.cpp - the command server's lines read and run.
#include "app/RemoteCommands.h"

#include <cctype>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/settings/SearchFolders.h"
#include "entry/EngineEntry.h"
#include "solution/SolutionText.h"

namespace kyv {

namespace {

// A command is a counted text of at most this many characters.
constexpr std::size_t kCommandChars = 255;

constexpr std::string_view kBlanks = " \t";

// The result is a view into `s`, not a copy, so it must not outlive the caller's text. Blank-only
// input gives an empty view.
std::string_view RemoteCommandsTrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

std::string_view TrimLeading(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  return first == std::string_view::npos ? std::string_view{}
                                         : s.substr(first);
}

// Cut to kCommandChars characters, never inside a UTF-8 sequence.
std::string_view Cut(std::string_view s) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    // UTF-8 continuation bytes (10xxxxxx) are passed over uncounted, so the return below can only
    // cut just before a lead byte. With 300 two-byte letters, the 256th starts at byte 510 and the
    // first 510 bytes are kept.
    if ((byte & 0xC0) == 0x80) continue;
    if (chars == kCommandChars) return s.substr(0, i);
    ++chars;
  }
  return s;
}

// Upper-casing of the 8-bit path: ASCII letters only, so that UTF-8
// sequences pass unchanged.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The match is exact, so the word must arrive trimmed and in upper case, as SplitCommand hands it
// over.
RemoteAction ActionOf(std::string_view word) {
  if (word == "PLAY") return RemoteAction::Play;
  if (word == "RUN") return RemoteAction::Run;
  if (word == "SOLVE") return RemoteAction::Solve;
  if (word == "QUIT") return RemoteAction::Quit;
  return RemoteAction::None;
}

// "[" macro line: the text without its first and last characters (the
// last one dropped whatever it is).
RemoteCommand MacroLineOf(std::string_view text) {
  RemoteCommand c;
  c.action = RemoteAction::MacroLine;
  // "[ABC]" gives "ABC". A lone "[" needs the size test: size() - 2 is unsigned and would wrap
  // round to a huge length.
  c.text = text.size() < 2 ? std::string{}
                           : std::string(text.substr(1, text.size() - 2));
  return c;
}

// The command word before the first blank and its argument after it.
// File names keep their case: the file system tells cases apart.
struct Split {
  std::string word;
  std::string_view argument;
};

// Only a space separates word and argument; a tab stays inside the word, which then matches no
// action. "play My File" gives "PLAY" and "My File". The argument is a view into `text` and may
// still begin with blanks, which the callers trim.
Split SplitCommand(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos)
    return {Upper(RemoteCommandsTrimBlanks(text)), {}};
  return {Upper(RemoteCommandsTrimBlanks(text.substr(0, blank))),
          text.substr(blank + 1)};
}

constexpr std::string_view kCalcsDone = "ACK CalcsDone";
constexpr std::string_view kError = "ACK Error";

// Reads the error the command left behind, which is meaningful only because Run clears the error
// before the command starts.
std::string StatusAnswer() {
  return std::string(ErrorNumber() > 0 ? kError : kCalcsDone);
}

}  // namespace

std::optional<std::string> InitiateAnswer(std::string_view args) {
  const std::string_view trimmed = RemoteCommandsTrimBlanks(args);
  // When no blank follows the application name, `end` is npos and substr takes the whole text, so
  // "kyv" alone is accepted too.
  const std::size_t end = trimmed.find_first_of(kBlanks);
  if (Upper(trimmed.substr(0, end)) != "KYV") return std::nullopt;
  return "ACK KYV DDE";
}

// Leading blanks are dropped before the "[" test. PLAY prefers the file written after its word and
// falls back to `second`, while RUN takes its file from `second` alone and ignores an argument in
// the item.
RemoteCommand ReadRequest(std::string_view item, std::string_view second) {
  const std::string_view text = TrimLeading(Cut(item));
  if (!text.empty() && text.front() == '[') return MacroLineOf(Upper(text));
  const Split split = SplitCommand(text);
  RemoteCommand c;
  c.action = ActionOf(split.word);
  const std::string_view argument = RemoteCommandsTrimBlanks(split.argument);
  const std::string_view name = RemoteCommandsTrimBlanks(Cut(second));
  if (c.action == RemoteAction::Play)
    c.text = std::string(argument.empty() ? name : argument);
  if (c.action == RemoteAction::Run) c.text = std::string(name);
  return c;
}

// Unlike ReadRequest, this does not trim the text first: with a leading space the command word
// comes out empty and the action is None. The uppercase copy serves only macro lines; command_text
// keeps the client's own letter case for PLAY's answer.
RemoteCommand ReadExecute(std::string_view text) {
  const std::string_view cut = Cut(text);
  RemoteCommand c;
  if (!cut.empty() && cut.front() == '[') {
    c = MacroLineOf(Upper(cut));
  } else {
    const Split split = SplitCommand(cut);
    c.action = ActionOf(split.word);
    if (c.action == RemoteAction::Play || c.action == RemoteAction::Run)
      c.text = std::string(TrimLeading(split.argument));
  }
  c.executed = true;
  c.command_text = std::string(cut);
  return c;
}

std::string RunSolutionFile(std::string_view document) {
  // Upper works byte by byte and keeps the length, so a position found in its result also fits
  // `document`. "plant.kyv" becomes "plant.TXT"; without a match `at` is npos and the whole name
  // is kept.
  const std::size_t at = Upper(document).find(".KYV");
  return std::string(document.substr(0, at)) + ".TXT";
}

RemoteReply RemoteCommandSession::HandleLine(std::string_view line,
                                             bool may_run) {
  // Lines ending in CR LF arrive with the CR still attached; left there, it would become part of
  // the last word or file name.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t blank = line.find(' ');
  // The verb is compared as sent, so "execute" in lower case is ignored, although the command
  // words after it may use either case.
  const std::string_view verb = line.substr(0, blank);
  const std::string_view rest =
      blank == std::string_view::npos ? std::string_view{}
                                      : line.substr(blank + 1);
  if (verb == "INITIATE") return {InitiateAnswer(rest), false};
  if (verb == "EXECUTE") return Run(ReadExecute(rest), may_run);
  if (verb == "REQUEST") {
    const std::size_t tab = rest.find('\t');
    return Run(ReadRequest(rest.substr(0, tab),
                           tab == std::string_view::npos
                               ? std::string_view{}
                               : rest.substr(tab + 1)),
               may_run);
  }
  return {};
}

// The order of the checks matters. None and Quit never wait, a PLAY inside a running PLAY only
// beeps, and the busy refusal comes before the deferral so that it answers even when `may_run` is
// false.
RemoteReply RemoteCommandSession::Run(const RemoteCommand& command,
                                      bool may_run) {
  RemoteReply reply;
  switch (command.action) {
    case RemoteAction::None:
      return reply;
    case RemoteAction::Quit:
      host_.Quit();
      return reply;
    case RemoteAction::Play:
      if (!playing_) break;
      BeepThrottled();
      return reply;
    default:
      break;
  }
  // A command during a calculation stops it, as a menu command would.
  if (RefuseWhileBusy()) {
    reply.answer = std::string(kError);
    return reply;
  }
  // Nothing has been changed at this point, so the caller can hand the same line in again. Testing
  // before ClearError also keeps the error of a command still running.
  if (running_ || !may_run) {
    reply.deferred = true;
    return reply;
  }
  // Stays set while the host works, so a line arriving through a nested event loop is deferred.
  // Cases below must leave by break, not return, or the flag would never be reset and later
  // commands would wait forever.
  running_ = true;
  ClearError();
  {
    const RemoteCommandScope scope;
    std::filesystem::path found;
    switch (command.action) {
      case RemoteAction::MacroLine:
        host_.ExecuteMacroLine(command.text);
        reply.answer = StatusAnswer();
        break;
      case RemoteAction::Play:
        if (!LocateFile(command.text, found)) {
          ShowMessageDlg(command.text + " was not found", 0, /*sound=*/true);
          break;
        }
        // Set only around the host call; a further PLAY arriving meanwhile meets the beep at the
        // top of Run.
        playing_ = true;
        host_.PlayMacro(found);
        playing_ = false;
        // An executed PLAY answers with its command, as its handle.
        reply.answer =
            command.executed ? "ACK " + command.command_text : StatusAnswer();
        break;
      case RemoteAction::Run:
        if (!LocateFile(command.text, found)) {
          // The error exists only while the message is built and shown. Clearing it and leaving by
          // break keeps the reply silent.
          SetError(kErrFileNotFound, command.text);
          ShowMessageDlg(GetMessageText(kErrFileNotFound), 0, /*sound=*/true);
          ClearError();
          break;
        }
        if (host_.OpenDocument(found)) {
          host_.Solve();
          // The solution is written even when the solve failed, as the
          // variables stand; the answer tells which.
          const std::int32_t solve_error = ErrorNumber();
          SaveSolution(RunSolutionFile(found.string()), /*doAppend=*/false);
          // Puts the solve's error back if saving left none, so that StatusAnswer still reports
          // the failure. An error from the save itself takes precedence.
          if (solve_error > 0 && ErrorNumber() <= 0)
            SetErrorNumber(solve_error);
        } else if (ErrorNumber() <= 0) {
          // A failed open that set no error of its own would otherwise be answered as "ACK
          // CalcsDone".
          SetErrorNumber(kErrFileNotFound);
        }
        reply.answer = StatusAnswer();
        break;
      case RemoteAction::Solve:
        host_.Solve();
        reply.answer = StatusAnswer();
        break;
      default:
        break;
    }
  }
  running_ = false;
  return reply;
}

}  // namespace kyv

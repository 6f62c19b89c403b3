// RemoteCommands.h - the local command server's line protocol and its
// acknowledgement rules, without a socket: a client's lines read into
// commands, each command run through a host (the main window, a fake in
// the tests) and answered by the error it left.
//
// One conversation per connection, lines of UTF-8:
//   INITIATE <app> <topic>     "ACK KYV DDE" when app is KYV in any case
//   REQUEST <item>[TAB<name>]  a command; <name> is the file of PLAY and RUN
//   EXECUTE <text>             a command; PLAY and RUN take the text's file
// A command is "[" macro line "]", PLAY file, RUN file, SOLVE or QUIT;
// anything else is ignored. Answers are "ACK CalcsDone" or "ACK Error",
// an executed PLAY "ACK " and its command text; QUIT and a missing file
// are not answered.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kyv {

enum class RemoteAction { None, MacroLine, Play, Run, Solve, Quit };

struct RemoteCommand {
  RemoteAction action = RemoteAction::None;
  std::string text;          // the macro line, or the file of PLAY and RUN
  bool executed = false;     // came by EXECUTE
  std::string command_text;  // the EXECUTE text as read, for PLAY's answer
};

// The answer to "INITIATE" with `args` (application and topic); none for
// another application. The topic is not looked at.
std::optional<std::string> InitiateAnswer(std::string_view args);

// A REQUEST's item and its second field; an EXECUTE's text.
RemoteCommand ReadRequest(std::string_view item, std::string_view second);
RemoteCommand ReadExecute(std::string_view text);

// The solution file RUN writes for `document`: the name up to its first
// ".KYV" (any case), else the whole name, with ".TXT" after it.
std::string RunSolutionFile(std::string_view document);

// What a command needs of the program.
class RemoteCommandHost {
 public:
  virtual ~RemoteCommandHost() = default;
  virtual void ExecuteMacroLine(const std::string& line) = 0;
  virtual void PlayMacro(const std::filesystem::path& file) = 0;
  // Replaces the document (no question: the command's mode allows it).
  virtual bool OpenDocument(const std::filesystem::path& file) = 0;
  virtual void Solve() = 0;
  // Ends the program without a question.
  virtual void Quit() = 0;
};

// The outcome of one line.
struct RemoteReply {
  std::optional<std::string> answer;  // the line sent back, none for silence
  bool deferred = false;  // may not run now (a command of ours runs, or a
                          // nested event loop): hand it in again later
};

// One server's conversations: commands run one at a time through `host`.
class RemoteCommandSession {
 public:
  explicit RemoteCommandSession(RemoteCommandHost& host) : host_(host) {}

  // `may_run` false: the caller is inside a nested event loop, where a
  // command that would run waits (deferred); refusals still answer.
  RemoteReply HandleLine(std::string_view line, bool may_run = true);
  // A command of ours runs (a later line came from a nested event loop).
  bool Running() const { return running_; }

 private:
  RemoteReply Run(const RemoteCommand& command, bool may_run);

  RemoteCommandHost& host_;
  bool running_ = false;
  bool playing_ = false;  // a PLAY's macro file runs
};

}  // namespace kyv

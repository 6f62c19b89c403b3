// ProgramRunner.cpp - the program runner: the words of a command text, the
// choice between program and document, the start by argument list and the
// wait with stop polling.
#include "core/host/ProgramRunner.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/errors/Messages.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/FileExtensions.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

extern char** environ;

namespace fs = std::filesystem;

namespace kyv {

inline constexpr int kMsgFileNotFound = 374;
inline constexpr int kMsgCannotCall = 635;
inline constexpr long kWaitSliceNs = 10'000'000;  // 10 ms between polls

static bool IsCommandBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string> SplitCommandLine(std::string_view text,
                                          bool single_quotes_group) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // also true for a group that is still empty
  char quote = 0;        // the quote that opened the group in hand
  for (const char c : text) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
      continue;
    }
    if (c == '"' || (single_quotes_group && c == '\'')) {
      quote = c;
      in_word = true;
      continue;
    }
    if (IsCommandBlank(c)) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    word += c;
    in_word = true;
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

static std::string TrimCommand(std::string_view text) {
  while (!text.empty() && IsCommandBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCommandBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

static bool IsExecutableFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

static bool HasFolderPart(std::string_view name) {
  return name.find_first_of("/\\") != std::string_view::npos;
}

static fs::path CurrentFolder() {
  std::error_code ec;
  fs::path folder = fs::current_path(ec);
  return ec ? fs::path("/") : folder;
}

std::optional<fs::path> FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty()) return std::nullopt;
  std::string_view rest(path);
  for (;;) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    const fs::path candidate =
        (folder.empty() ? fs::path(".") : fs::path(folder)) / std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

// What to hand to posix_spawnp: a name with a folder part is resolved like
// a stored path ("\" separators, any letter case) from the current folder;
// a bare name is left for the PATH search.
static std::string SpawnTarget(const std::string& program) {
  if (!HasFolderPart(program)) return program;
  if (auto found = ResolveExisting(program, CurrentFolder()))
    return found->string();
  return NormalizeSeparators(program);
}

bool NamesProgram(const std::vector<std::string>& words) {
  if (words.empty()) return false;
  // A Windows program name is never taken for a document.
  if (UpperAscii(GetFileExtension(words[0])) == ".EXE") return true;
  const std::string target = SpawnTarget(words[0]);
  if (HasFolderPart(target)) return IsExecutableFile(target);
  return FindOnPath(target).has_value();
}

static std::string_view WithoutEnclosingQuotes(std::string_view name) {
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
      name.back() == name.front())
    return name.substr(1, name.size() - 2);
  return name;
}

// The document the whole command text names, as an absolute path (so that
// the opener never takes it for an option).
static std::optional<fs::path> ExistingDocument(std::string_view command) {
  const std::string_view name = WithoutEnclosingQuotes(command);
  if (name.empty()) return std::nullopt;
  auto found = ResolveExisting(name, CurrentFolder());
  std::error_code ec;
  if (!found || !fs::is_regular_file(*found, ec)) return std::nullopt;
  return fs::absolute(*found, ec);
}

// Signals a started program must not inherit as blocked or ignored.
static void FillChildDefaultSignals(sigset_t& set) {
  sigemptyset(&set);
  for (const int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
    sigaddset(&set, sig);
}

// Runs `opener` on `document` in a grandchild, so that nothing is left to
// reap and the viewer outlives this program. Between fork and exec only
// async-signal-safe calls are made.
static bool OpenDetached(const fs::path& opener, const fs::path& document) {
  const std::string opener_path = opener.string();
  std::string opener_name = "xdg-open";
  std::string document_path = document.string();
  char* argv[] = {opener_name.data(), document_path.data(), nullptr};
  sigset_t defaults;
  FillChildDefaultSignals(defaults);
  sigset_t none;
  sigemptyset(&none);
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      struct sigaction dfl = {};
      dfl.sa_handler = SIG_DFL;
      for (int sig = 1; sig < NSIG; ++sig)
        if (sigismember(&defaults, sig) == 1) ::sigaction(sig, &dfl, nullptr);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execve(opener_path.c_str(), argv, environ);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts `words` as a process: 0 and the pid, or the errno of the failure.
static int SpawnProcess(const std::vector<std::string>& words, pid_t& pid) {
  if (words.empty()) return ENOENT;
  const std::string target = SpawnTarget(words[0]);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& w : words)
    argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  if (const int rc = posix_spawnattr_init(&attr); rc != 0) return rc;
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  FillChildDefaultSignals(defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const int rc =
      posix_spawnp(&pid, target.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc;
}

static void SleepWaitSlice() {
  timespec slice{0, kWaitSliceNs};
  while (::nanosleep(&slice, &slice) < 0 && errno == EINTR) {
  }
}

// One pass of the wait: pending events run, the stop poll looks.
static void PollWhileWaiting() {
  WindowLinks().services->ProcessPendingEvents();
  CheckUserAbort();
}

// Waits until the process has ended, whatever its exit code; a stop request
// does not end the wait.
static void WaitForProcess(pid_t pid) {
  for (;;) {
    PollWhileWaiting();
    int status = 0;
    const pid_t result = ::waitpid(pid, &status, WNOHANG);
    if (result == pid) return;
    // ECHILD: reaped elsewhere (SIGCHLD ignored), so it has ended too.
    if (result < 0 && errno != EINTR) return;
    SleepWaitSlice();
  }
}

static void ReportStartFailure(int error, std::string_view command_line) {
  ErrorStateRec& e = ErrorState();
  std::string text;
  if (error == ENOENT) {
    e.MessageArgs[0] = CutText(command_line, kMessageArgCapacity);
    text = GetMessageText(kMsgFileNotFound);
  } else {
    e.MessageArgs[0] = std::to_string(error);
    e.MessageArgs[1] = CutText(command_line, kMessageArgCapacity);
    text = GetMessageText(kMsgCannotCall);
  }
  ShowMessageDlg(text, 0, /*sound=*/true);
}

bool ExecuteAndWait(std::string_view command_line, bool /*show_after*/) {
  const std::string command = Cp1252ToUtf8(TrimCommand(command_line));
  const std::vector<std::string> words =
      SplitCommandLine(command, /*single_quotes_group=*/false);
  if (!NamesProgram(words)) {
    const auto document = ExistingDocument(command);
    const auto opener = FindOnPath("xdg-open");
    if (document && opener && OpenDetached(*opener, *document)) {
      PollWhileWaiting();
      return true;
    }
  }
  pid_t pid = 0;
  int error = SpawnProcess(words, pid);
  if (error != 0 && command.find('\'') != std::string::npos) {
    error = SpawnProcess(
        SplitCommandLine(command, /*single_quotes_group=*/true), pid);
  }
  if (error != 0) {
    ReportStartFailure(error, command_line);
    return false;
  }
  WaitForProcess(pid);
  return true;
}

bool ExecuteWordsAndWait(const std::vector<std::string>& words,
                         std::string_view shown) {
  pid_t pid = 0;
  if (const int error = SpawnProcess(words, pid); error != 0) {
    ReportStartFailure(error, shown);
    return false;
  }
  WaitForProcess(pid);
  return true;
}

// Our environment with `overrides` set on top, as "NAME=value" texts.
static std::vector<std::string> EnvironmentWith(
    const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> entries;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const auto& o : overrides) overridden = overridden || o.first == name;
    if (!overridden) entries.emplace_back(entry);
  }
  for (const auto& o : overrides) entries.push_back(o.first + "=" + o.second);
  return entries;
}

static std::vector<char*> NullEnded(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts the request in a new process group (its leader is the child):
// 0 and the pid, or the errno of the failure.
static int SpawnRequest(const ProgramRunRequest& request, pid_t& pid) {
  if (request.Argv.empty()) return ENOENT;
  std::vector<std::string> args = request.Argv;
  std::vector<std::string> env = EnvironmentWith(request.Environment);
  std::vector<char*> argv = NullEnded(args);
  std::vector<char*> envp = NullEnded(env);
  posix_spawn_file_actions_t actions;
  if (const int rc = posix_spawn_file_actions_init(&actions); rc != 0)
    return rc;
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null",
                                   O_RDONLY, 0);
  // Its chatter would mix into ours (kyv-cli's solution on stdout).
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const std::string folder = request.Folder.string();
  if (!folder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  FillChildDefaultSignals(defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK |
                                      POSIX_SPAWN_SETSIGDEF |
                                      POSIX_SPAWN_SETPGROUP);
  const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, &attr,
                              argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

static void KillGroupAndReap(pid_t pid) {
  ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

ProgramRunResult RunProgram(const ProgramRunRequest& request) {
  ProgramRunResult result;
  pid_t pid = 0;
  result.StartError = SpawnRequest(request, pid);
  if (result.StartError != 0) return result;
  result.Started = true;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      if (WIFEXITED(status)) result.ExitStatus = WEXITSTATUS(status);
      return result;
    }
    if (ended < 0 && errno != EINTR) return result;
    PollWhileWaiting();
    if (IsError(kErrUserStop)) {
      result.Stopped = true;
      KillGroupAndReap(pid);
      return result;
    }
    const bool limited = request.TimeLimit.count() > 0;
    if (limited && std::chrono::steady_clock::now() - start >=
                       request.TimeLimit) {
      result.TimedOut = true;
      KillGroupAndReap(pid);
      return result;
    }
    SleepWaitSlice();
  }
}

}  // namespace kyv

// CliRunner.cpp - running kyv-cli for the tests.
#include "CliRunner.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace kyv {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A line break ends a line rather than starting another, so "a\n\nb\n" gives "a", "" and "b", and
// a last line without a break is still kept.
std::vector<std::string> OutputLines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < out.size()) {
    std::size_t end = out.find('\n', from);
    if (end == std::string::npos) end = out.size();
    lines.push_back(out.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

// The "=" is part of the prefix, so "x" does not match a line "x2=5". The first match wins, and
// strtod stops at the units: "L=3 [ft]" gives 3.
double PrintedValue(const std::string& out, const std::string& name) {
  for (const std::string& line : OutputLines(out))
    if (line.rfind(name + "=", 0) == 0)
      return std::strtod(line.c_str() + name.size() + 1, nullptr);
  return std::nan("");
}

// In the child: point a standard stream at `file`.
static void Redirect(int fd, const fs::path& file, int flags) {
  const int f = open(file.c_str(), flags, 0600);
  if (f < 0) _exit(127);
  dup2(f, fd);
  close(f);
}

static constexpr int kWriteFlags = O_WRONLY | O_CREAT | O_TRUNC;

pid_t StartKyvCli(const std::vector<std::string>& args, const fs::path& work,
                  const CliStreams& streams) {
  const fs::path config = work / "config";
  fs::create_directories(config);
  std::vector<std::string> argv_text{KYV_CLI_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv_text, which must therefore be complete before
  // this loop and stay alive until execv.
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  // The parent leaves here, also with -1 when fork failed, which FinishKyvCli accepts. Everything
  // below runs in the child alone and ends in execv or _exit.
  if (pid != 0) return pid;
  if (!streams.in.empty()) Redirect(STDIN_FILENO, streams.in, O_RDONLY);
  // A path given by the caller is opened without O_CREAT or O_TRUNC, so it must already exist,
  // otherwise the child ends with 127.
  Redirect(STDOUT_FILENO, streams.out.empty() ? work / "cli.out" : streams.out,
           streams.out.empty() ? kWriteFlags : O_WRONLY);
  Redirect(STDERR_FILENO, work / "cli.err", kWriteFlags);
  // Results must not depend on the user's settings or locale.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("HOME", work.c_str(), 1);
  setenv("LC_ALL", "C", 1);
  // The private locale folder of the test run is for the in-process
  // locale tests; with it glibc keeps a search-path buffer that the leak
  // checker of the sanitizer build reports at exit.
  unsetenv("LOCPATH");
  // These come after the settings above and so can override them.
  for (const std::string& entry : streams.environment) {
    const std::size_t eq = entry.find('=');
    setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
  }
  // The limit outlasts execv and also covers the captured cli.out and cli.err.
  if (streams.file_size_limit != 0) {
    const rlimit limit{streams.file_size_limit, streams.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The folder changes only after the redirections, so relative stream paths still start from the
  // test's folder.
  if (!streams.folder.empty() && chdir(streams.folder.c_str()) != 0) _exit(127);
  execv(KYV_CLI_PATH, argv.data());
  // Reached only when execv fails; _exit keeps the child from running the test program's exit
  // handlers or flushing its copied stdio buffers.
  _exit(127);
}

CliResult FinishKyvCli(pid_t pid, const fs::path& work) {
  CliResult r;
  int wstatus = 0;
  // On failure the defaults stay: status -1, signal 0 and no output.
  if (pid < 0 || waitpid(pid, &wstatus, 0) != pid) return r;
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
  r.out = FileBytes(work / "cli.out");
  r.err = FileBytes(work / "cli.err");
  return r;
}

CliResult RunKyvCli(const std::vector<std::string>& args, const fs::path& work,
                    const CliStreams& streams) {
  return FinishKyvCli(StartKyvCli(args, work, streams), work);
}

// The caught-signal mask of process `pid` (the SigCgt line of its status),
// 0 when it cannot be read.
static std::uint64_t CaughtSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    std::uint64_t mask = 0;
    // Extraction skips the tab after the colon and reads the mask as hexadecimal.
    std::istringstream(line.substr(7)) >> std::hex >> mask;
    return mask;
  }
  return 0;
}

bool WaitUntilCatching(pid_t pid, int sig) {
  constexpr int kPolls = 10000;
  // Signal n is bit n - 1 of the mask: SIGTERM, 15, is 0x4000.
  const std::uint64_t bit = std::uint64_t{1} << (sig - 1);
  for (int i = 0; i < kPolls; ++i) {
    if (CaughtSignals(pid) & bit) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace kyv

// CliRunner.h - runs the kyv-cli program in a child process with its own
// settings folder and the C locale, and collects its output and status.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kyv {

struct CliResult {
  int status = -1;  // exit status; -1 when it did not exit normally
  int signal = 0;   // the signal that ended it, 0 when none
  std::string out;  // standard output
  std::string err;  // standard error
};

// Where the child's standard streams go besides the defaults: standard
// input is inherited and standard output captured when a path is empty;
// and what else the child runs under.
struct CliStreams {
  std::filesystem::path in;   // read standard input from this file
  std::filesystem::path out;  // send standard output here (not captured)
  std::vector<std::string> environment{};  // "NAME=VALUE" set in the child
  rlim_t file_size_limit = 0;  // [bytes] largest file it writes; 0: no limit
  std::filesystem::path folder{};  // its current folder; empty: the test's
};

// Runs kyv-cli with `args`; files of the run go to `work` (its settings
// folder and the captured output).
CliResult RunKyvCli(const std::vector<std::string>& args,
                    const std::filesystem::path& work,
                    const CliStreams& streams = {});

// Starts kyv-cli as RunKyvCli does without waiting; -1 when it cannot.
pid_t StartKyvCli(const std::vector<std::string>& args,
                  const std::filesystem::path& work,
                  const CliStreams& streams = {});

// Waits for the child `pid` that StartKyvCli started with `work`.
CliResult FinishKyvCli(pid_t pid, const std::filesystem::path& work);

// True once process `pid` catches signal `sig` (its handler is in place);
// false when that does not happen within about ten seconds.
bool WaitUntilCatching(pid_t pid, int sig);

// The bytes of `file`; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);

// Writes `bytes` to `file`.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// The lines of a program's output, without their line ends.
std::vector<std::string> OutputLines(const std::string& out);

// The value of the "name=V" line of `out`; NaN when there is none.
double PrintedValue(const std::string& out, const std::string& name);

}  // namespace kyv

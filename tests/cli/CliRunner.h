// CliRunner.h - runs the kyv-cli program in a child process with its own
// settings folder and the C locale, and collects its output and status.
#pragma once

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

// Runs kyv-cli with `args`; files of the run go to `work` (its settings
// folder and the captured output).
CliResult RunKyvCli(const std::vector<std::string>& args,
                    const std::filesystem::path& work);

// The bytes of `file`; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);

// Writes `bytes` to `file`.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace kyv

// ProcessWatch.h - whether a process a test started through a program
// under test still runs, and the pid such a program wrote to a file.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace kyv {

// The pid written to `file`, waited for at most `tries` times 10 ms; 0
// when none came.
inline pid_t PidWrittenTo(const std::filesystem::path& file, int tries) {
  std::error_code ec;
  for (int i = 0; i < tries && std::filesystem::file_size(file, ec) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  pid_t pid = 0;
  std::ifstream(file) >> pid;
  return pid;
}

// Whether `pid` runs (a zombie waiting for its reaper does not).
inline bool ProcessRuns(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() &&
         line[close + 2] != 'Z';
}

// A process of a killed group lingers only until the kernel delivers the
// signal; waited for at most 5 s.
inline bool ProcessGoneSoon(pid_t pid) {
  for (int i = 0; i < 500 && ProcessRuns(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !ProcessRuns(pid);
}

}  // namespace kyv

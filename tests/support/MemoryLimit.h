// MemoryLimit.h - runs part of a test in a child process whose address
// space may grow only a little: a reader that allocates for what a damaged
// file claims then fails at once, instead of taking the machine's memory
// before the test can say so.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>

namespace kyv {

// The address space of this process, in bytes; 0 when unknown.
inline std::uint64_t AddressSpaceBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Runs `body` in a child whose address space may grow by `extra_bytes`;
// true when it returned true. Running out of memory there ends in
// std::bad_alloc or a crash, and either is false.
inline bool PassesWithinMemory(std::uint64_t extra_bytes,
                               const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    rlimit limit{};
    limit.rlim_cur = AddressSpaceBytes() + extra_bytes;
    limit.rlim_max = limit.rlim_cur;
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
    bool passed = false;
    try {
      passed = body();
    } catch (...) {
      passed = false;
    }
    _exit(passed ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kyv

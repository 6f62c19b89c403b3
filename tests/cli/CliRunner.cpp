// CliRunner.cpp - running kyv-cli for the tests.
#include "CliRunner.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace kyv {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// In the child: point standard output or error at `file`.
static void Redirect(int fd, const fs::path& file) {
  const int f = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (f < 0) _exit(127);
  dup2(f, fd);
  close(f);
}

CliResult RunKyvCli(const std::vector<std::string>& args,
                    const fs::path& work) {
  const fs::path out_file = work / "cli.out";
  const fs::path err_file = work / "cli.err";
  const fs::path config = work / "config";
  fs::create_directories(config);
  std::vector<std::string> argv_text{KYV_CLI_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    Redirect(STDOUT_FILENO, out_file);
    Redirect(STDERR_FILENO, err_file);
    // Results must not depend on the user's settings or locale.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("HOME", work.c_str(), 1);
    setenv("LC_ALL", "C", 1);
    // The private locale folder of the test run is for the in-process
    // locale tests; with it glibc keeps a search-path buffer that the leak
    // checker of the sanitizer build reports at exit.
    unsetenv("LOCPATH");
    execv(KYV_CLI_PATH, argv.data());
    _exit(127);
  }
  CliResult r;
  int wstatus = 0;
  if (pid < 0 || waitpid(pid, &wstatus, 0) != pid) return r;
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
  r.out = FileBytes(out_file);
  r.err = FileBytes(err_file);
  return r;
}

}  // namespace kyv

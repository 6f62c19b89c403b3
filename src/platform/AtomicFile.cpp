// AtomicFile.cpp - write to a uniquely named temporary file beside the target,
// then rename it over the target; rename within one folder is atomic.
#include "platform/AtomicFile.h"

#include "platform/CompilerQuirks.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fs = std::filesystem;

namespace kyv {

// Name clashes need another process writing the same target at the same
// moment; a handful of fresh random names is plenty.
static constexpr int kMaxTempNameTries = 16;

// Signals that end the program by default; a save cleans up before them.
static constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// The temporary file of the save in progress, for a signal handler.
static std::atomic<const char*> g_temp_in_progress{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free,
              "a signal handler reads it");

// Removes the temporary file, then lets the signal end the program as it
// would have without this handler. Async-signal-safe calls only.
static void RemoveTempAndEnd(int sig) {
  if (const char* temp = g_temp_in_progress.load()) unlink(temp);
  signal(sig, SIG_DFL);
  raise(sig);
}

namespace {

// While a save runs: SIGXFSZ is ignored, so a write beyond the file-size
// limit fails with EFBIG instead of ending the program, and the ending
// signals remove the temporary file first. Only default dispositions are
// changed: a handler of the program's own (kyv-cli's Ctrl-C) stays.
class SaveSignals {
 public:
  SaveSignals() {
    Replace(SIGXFSZ, SIG_IGN);
    for (const int sig : kEndingSignals) Replace(sig, RemoveTempAndEnd);
  }
  ~SaveSignals() {
    for (int i = count_; i-- > 0;)
      sigaction(changed_[i].sig, &changed_[i].old, nullptr);
  }
  SaveSignals(const SaveSignals&) = delete;
  SaveSignals& operator=(const SaveSignals&) = delete;

 private:
  void Replace(int sig, void (*handler)(int)) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0) return;
    if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) return;
    struct sigaction now {};
    now.sa_handler = handler;
    sigemptyset(&now.sa_mask);
    for (const int ending : kEndingSignals) sigaddset(&now.sa_mask, ending);
    if (sigaction(sig, &now, nullptr) == 0) changed_[count_++] = {sig, old};
  }

  struct Changed {
    int sig;
    struct sigaction old;  // restored when the save ends
  };
  std::array<Changed, kEndingSignals.size() + 1> changed_{};
  int count_ = 0;
};

// Holds the ending signals back, so that none comes between the creation
// of the temporary file and its registration.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int sig : kEndingSignals) sigaddset(&held, sig);
    pthread_sigmask(SIG_BLOCK, &held, &old_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

}  // namespace

static std::uint64_t RandomBits(int attempt) {
  std::uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
  // No entropy yet (early boot): process id and attempt still differ.
  return (static_cast<std::uint64_t>(getpid()) << 8) ^
         static_cast<std::uint64_t>(attempt);
}

// Creates the temporary file with O_EXCL and registers it as the save in
// progress; mode 0666 lets the umask decide, as for any newly created
// file. -1 on failure. `temp` must stay unchanged while registered.
static int CreateTempFile(const fs::path& target, fs::path& temp) {
  const fs::path folder = target.parent_path();
  for (int attempt = 0; attempt < kMaxTempNameTries; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx",
                  static_cast<unsigned long long>(RandomBits(attempt)));
    KYV_GCC12_STRING_WARNINGS_OFF
    const std::string name =
        "." + target.filename().string() + "." + suffix + ".tmp";
    KYV_GCC12_STRING_WARNINGS_ON
    temp = folder / name;
    const EndingSignalsHeld held;
    const int fd =
        open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      g_temp_in_progress.store(temp.c_str());
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

static bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Replacing a file must not change who may read it.
static bool KeepModeOf(const fs::path& target, int fd) {
  struct stat st;
  if (stat(target.c_str(), &st) != 0) return errno == ENOENT;
  return fchmod(fd, st.st_mode & 07777) == 0;
}

// Writes `bytes` to a new file beside `target` and renames it over the
// name; the new file's descriptor, still open when `keep_open`, else 0;
// -1 on failure with errno saying why and no temporary file left.
static int ReplaceByNewFile(const fs::path& target, std::string_view bytes,
                            bool keep_open) {
  if (!target.has_filename()) return -1;
  // The rename would replace it whatever its permissions.
  if (IsReadOnlyFile(target)) {
    errno = EACCES;
    return -1;
  }
  const SaveSignals signals;
  fs::path temp;
  const int fd = CreateTempFile(target, temp);
  if (fd < 0) return -1;
  errno = 0;
  int error = 0;
  if (!KeepModeOf(target, fd) || !WriteAll(fd, bytes))
    error = errno != 0 ? errno : EIO;
  if (!keep_open && close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0) {
    unlink(temp.c_str());
    if (keep_open) close(fd);
  }
  g_temp_in_progress.store(nullptr);
  errno = error;
  if (error != 0) return -1;
  return keep_open ? fd : 0;
}

}  // namespace kyv

bool kyv::IsReadOnlyFile(const fs::path& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 &&
         errno == EACCES;
}

bool kyv::WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  return ReplaceByNewFile(target, bytes, /*keep_open=*/false) == 0;
}

int kyv::ReplaceWithOpenFile(const fs::path& target, std::string_view bytes) {
  return ReplaceByNewFile(target, bytes, /*keep_open=*/true);
}

// AtomicFile.cpp - write to a uniquely named temporary file beside the target,
// then rename it over the target; rename within one folder is atomic.
#include "platform/AtomicFile.h"

#include "platform/CompilerQuirks.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fs = std::filesystem;

namespace kyv {

// Name clashes need another process writing the same target at the same
// moment; a handful of fresh random names is plenty.
static constexpr int kMaxTempNameTries = 16;

static std::uint64_t RandomBits(int attempt) {
  std::uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == sizeof bits) return bits;
  // No entropy yet (early boot): process id and attempt still differ.
  return (static_cast<std::uint64_t>(getpid()) << 8) ^
         static_cast<std::uint64_t>(attempt);
}

// Creates the temporary file with O_EXCL; mode 0666 lets the umask decide,
// as for any newly created file. -1 on failure.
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
    const int fd =
        open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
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

}  // namespace kyv

bool kyv::WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  if (!target.has_filename()) return false;
  fs::path temp;
  const int fd = CreateTempFile(target, temp);
  if (fd < 0) return false;
  const bool written = KeepModeOf(target, fd) && WriteAll(fd, bytes);
  const bool closed = close(fd) == 0;
  if (written && closed && std::rename(temp.c_str(), target.c_str()) == 0) {
    return true;
  }
  unlink(temp.c_str());
  return false;
}

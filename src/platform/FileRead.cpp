// FileRead.cpp - whole-file reads and line splitting.
#include "platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kyv {

namespace {

class DescriptorGuard {
 public:
  explicit DescriptorGuard(int fd) : fd_(fd) {}
  ~DescriptorGuard() { ::close(fd_); }
  DescriptorGuard(const DescriptorGuard&) = delete;
  DescriptorGuard& operator=(const DescriptorGuard&) = delete;

 private:
  int fd_;
};

}  // namespace

int IoErrorFromErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return kIOFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kIOPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIOTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kIOAccessDenied;
    case EBUSY:
    case ETXTBSY:
      return kIOSharingViolation;
    // No room for the file: the disk, the user's quota or the file-size
    // limit.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kIODiskFull;
    default:
      return kIODiskRead;
  }
}

// Reads `fd` to its end; a file that grows past `max_bytes` while it is
// read is refused as one that was that large from the start.
template <class Bytes>
static int ReadToEnd(int fd, std::uintmax_t max_bytes, Bytes& bytes) {
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return kIODiskRead;
    if (got == 0) return 0;
    const auto n = static_cast<std::size_t>(got);
    if (n > max_bytes - bytes.size()) {
      bytes.clear();
      return kIOFileTooLarge;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
}

template <class Bytes>
static int ReadInto(const std::filesystem::path& file,
                    std::uintmax_t max_bytes, Bytes& bytes) {
  bytes.clear();
  // A device is not even opened (opening one can act on it). The file is
  // then opened without blocking, so that a FIFO put in its place after
  // this look is found out at once instead of waiting for a writer.
  struct stat status {};
  if (::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
      !S_ISDIR(status.st_mode)) {
    return kIONotRegularFile;
  }
  const int fd =
      ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return IoErrorFromErrno(errno);
  const DescriptorGuard guard(fd);
  if (::fstat(fd, &status) != 0) return IoErrorFromErrno(errno);
  if (S_ISDIR(status.st_mode)) return kIOAccessDenied;
  if (!S_ISREG(status.st_mode)) return kIONotRegularFile;
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size > max_bytes) return kIOFileTooLarge;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return IoErrorFromErrno(errno);
  }
  bytes.reserve(static_cast<std::size_t>(size));
  const int error = ReadToEnd(fd, max_bytes, bytes);
  if (error != 0) bytes.clear();
  return error;
}

int ReadWholeFile(const std::filesystem::path& file, std::string& bytes,
                  std::uintmax_t max_bytes) {
  return ReadInto(file, max_bytes, bytes);
}

int ReadWholeFile(const std::filesystem::path& file,
                  std::vector<std::uint8_t>& bytes, std::uintmax_t max_bytes) {
  return ReadInto(file, max_bytes, bytes);
}

int ReadStandardInput(std::string& bytes, std::uintmax_t max_bytes) {
  bytes.clear();
  const int error = ReadToEnd(STDIN_FILENO, max_bytes, bytes);
  if (error != 0) bytes.clear();
  return error;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace kyv

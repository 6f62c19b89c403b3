// FileRead.cpp - whole-file reads and line splitting.
#include "platform/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace kyv {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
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

template <class Bytes>
static int ReadInto(const std::filesystem::path& file, Bytes& bytes) {
  bytes.clear();
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return kIOAccessDenied;
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
  if (!stream) return IoErrorFromErrno(errno);
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  if (std::ferror(stream.get())) return kIODiskRead;
  return 0;
}

int ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
  return ReadInto(file, bytes);
}

int ReadWholeFile(const std::filesystem::path& file,
                  std::vector<std::uint8_t>& bytes) {
  return ReadInto(file, bytes);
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

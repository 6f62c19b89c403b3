// FileRead.h - reading whole files and splitting text into lines, with
// failures reported as the input/output error numbers KYV's messages use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// Input/output error numbers, as the messages know them.
inline constexpr int kIOFileNotFound = 2;
inline constexpr int kIOPathNotFound = 3;
inline constexpr int kIOTooManyOpenFiles = 4;
inline constexpr int kIOAccessDenied = 5;
inline constexpr int kIOSharingViolation = 32;
inline constexpr int kIODiskRead = 100;  // also: the bytes ran out
inline constexpr int kIODiskFull = 101;
inline constexpr int kIOCannotWrite = 105;

// The input/output error number of an errno value.
int IoErrorFromErrno(int errno_value);

// Reads all of `file` into `bytes`; 0, or the input/output error number
// (a folder is access denied).
[[nodiscard]] int ReadWholeFile(const std::filesystem::path& file,
                                std::string& bytes);
[[nodiscard]] int ReadWholeFile(const std::filesystem::path& file,
                                std::vector<std::uint8_t>& bytes);

// The lines of `text`; a line ends at CR, LF or CR LF, and a last line
// without an end is kept.
std::vector<std::string> SplitTextLines(std::string_view text);

}  // namespace kyv

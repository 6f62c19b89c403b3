// FileRead.h - reading whole files and splitting text into lines, with
// failures reported as the input/output error numbers KYV's messages use.
// Only regular files are read, and only up to the most a file of their
// kind may hold: a device, a FIFO or a huge file named by a document would
// otherwise be read until memory runs out, or block for ever.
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
// Reads refused before a byte is read; numbered as their messages.
inline constexpr int kIONotRegularFile = 1310;  // device, FIFO or socket
inline constexpr int kIOFileTooLarge = 1311;    // beyond its kind's limit

// The most a file of each kind may hold: many times what the largest real
// one needs, and far below what would exhaust memory once read.
inline constexpr std::uintmax_t kMiB = std::uintmax_t{1} << 20;
// Documents (.KYV, .KYZ and its unpacked entry, .LIB, .KYV_, .XPT).
inline constexpr std::uintmax_t kMaxDocumentFileBytes = 128 * kMiB;
// Equation texts: FILE, included and macro files, texts opened as documents.
inline constexpr std::uintmax_t kMaxEquationFileBytes = 16 * kMiB;
// Tables and data: $IMPORT, $IMPORTTEXT, lookup files, .LKT, .PAR.
inline constexpr std::uintmax_t kMaxTableFileBytes = 64 * kMiB;
// Every other file: settings, units, constants, help, property data.
inline constexpr std::uintmax_t kMaxOtherFileBytes = 16 * kMiB;

// The input/output error number of an errno value.
int IoErrorFromErrno(int errno_value);

// Reads all of `file` into `bytes`; 0, or the input/output error number:
// a folder is access denied, any other file that is not a regular one
// kIONotRegularFile (found without waiting: a FIFO is opened without
// blocking), one of more than `max_bytes` kIOFileTooLarge.
[[nodiscard]] int ReadWholeFile(const std::filesystem::path& file,
                                std::string& bytes,
                                std::uintmax_t max_bytes = kMaxOtherFileBytes);
[[nodiscard]] int ReadWholeFile(const std::filesystem::path& file,
                                std::vector<std::uint8_t>& bytes,
                                std::uintmax_t max_bytes = kMaxOtherFileBytes);

// Reads standard input to its end, which the user chose to give (a pipe or
// a terminal as well as a file); kIOFileTooLarge beyond `max_bytes`.
[[nodiscard]] int ReadStandardInput(std::string& bytes,
                                    std::uintmax_t max_bytes);

// The lines of `text`; a line ends at CR, LF or CR LF, and a last line
// without an end is kept.
std::vector<std::string> SplitTextLines(std::string_view text);

}  // namespace kyv

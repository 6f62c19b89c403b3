// ZipArchive.h - zip archives in memory (libzip): one-entry archives, the
// zipped form of a document, and named entries read from an archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kyv {

enum class UnzipResult {
  Unpacked,
  Damaged,   // not a zip archive, empty, inconsistent or failing to inflate
  TooLarge,  // the entry declares more than the limit
  Failed,    // the zip library could not start (no memory)
};

// The bytes of the first entry of the zip archive `archive`, whatever its
// name, in `entry` (empty unless unpacked). An entry that inflates to more
// or fewer bytes than it declares is damaged; memory grows with what
// inflates, never with what a damaged header declares.
[[nodiscard]] UnzipResult UnzipFirstEntry(
    std::span<const std::uint8_t> archive, std::size_t limit,
    std::vector<std::uint8_t>& entry);

// A zip archive holding `data` as its one deflated entry `entry_name`
// (UTF-8, no folder), dated 1980-01-01 so that equal data gives equal
// archives. False when libzip fails.
[[nodiscard]] bool ZipOneEntry(std::string_view entry_name,
                               std::span<const std::uint8_t> data,
                               std::vector<std::uint8_t>& archive);

// The entries of a zip archive held in memory (not copied: the bytes
// must outlive the reader), read by name.
class ZipEntryReader {
 public:
  explicit ZipEntryReader(std::span<const std::uint8_t> archive);
  ~ZipEntryReader();
  ZipEntryReader(const ZipEntryReader&) = delete;
  ZipEntryReader& operator=(const ZipEntryReader&) = delete;

  // Unpacked when the archive opened; Damaged or Failed otherwise.
  [[nodiscard]] UnzipResult status() const { return status_; }
  [[nodiscard]] bool Has(std::string_view name) const;
  // The bytes of entry `name` in `entry`, bounded as UnzipFirstEntry;
  // a missing entry is Damaged.
  [[nodiscard]] UnzipResult Read(std::string_view name, std::size_t limit,
                                 std::vector<std::uint8_t>& entry) const;

 private:
  struct Archive;
  std::unique_ptr<Archive> archive_;
  UnzipResult status_ = UnzipResult::Damaged;
};

}  // namespace kyv

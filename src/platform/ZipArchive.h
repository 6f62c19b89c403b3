// ZipArchive.h - zip archives of one entry, packed and unpacked in memory
// (libzip): the zipped form of a document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kyv {

// The bytes of the first entry of the zip archive `archive`, whatever its
// name. False when the archive is damaged or empty, or when the entry is
// larger than `limit` bytes, as declared or as inflated.
[[nodiscard]] bool UnzipFirstEntry(std::span<const std::uint8_t> archive,
                                   std::size_t limit,
                                   std::vector<std::uint8_t>& entry);

// A zip archive holding `data` as its one deflated entry `entry_name`
// (UTF-8, no folder), dated 1980-01-01 so that equal data gives equal
// archives. False when libzip fails.
[[nodiscard]] bool ZipOneEntry(std::string_view entry_name,
                               std::span<const std::uint8_t> data,
                               std::vector<std::uint8_t>& archive);

}  // namespace kyv

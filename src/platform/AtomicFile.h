// AtomicFile.h - writing a user's file through a temporary file in the same
// folder that is renamed over the target, so a failed write never leaves a
// truncated file.
#pragma once

#include <filesystem>
#include <string_view>

namespace kyv {

// Writes `bytes` to `target`; false (target untouched) on any failure.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target,
                                       std::string_view bytes);

}  // namespace kyv

// AtomicFile.h - writing a user's file through a temporary file in the same
// folder that is renamed over the target, so a failed write never leaves a
// truncated file.
#pragma once

#include <filesystem>
#include <string_view>

namespace kyv {

// Writes `bytes` to `target`; false on any failure, with errno saying why,
// the target untouched and no temporary file left. A read-only target is
// refused (EACCES). While it writes, a write beyond the file-size limit
// fails (EFBIG) instead of ending the program, and SIGTERM, SIGHUP and
// SIGINT, where they would end the program, remove the temporary file
// first.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target,
                                       std::string_view bytes);

// Puts a new file holding `bytes` at `target` as WriteFileAtomically does
// and returns its descriptor, open for writing at its end, for a log that
// grows while it is read: what was at the name (a hard link to a file
// elsewhere, say) is replaced, never written. -1 on failure with errno
// saying why and the target untouched. The caller closes it.
[[nodiscard]] int ReplaceWithOpenFile(const std::filesystem::path& target,
                                      std::string_view bytes);

// Whether `file` exists and is read-only: this process may not write it,
// or nobody may (no write permission bit, which alone does not stop the
// superuser).
[[nodiscard]] bool IsReadOnlyFile(const std::filesystem::path& file);

}  // namespace kyv

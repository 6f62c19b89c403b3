// DefaultVarInfoFile.h - the default variable information file (.DVI): an
// 11-byte head holding "DVI_1" as a counted string, then the 26 letter
// records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "core/model/SettingsArea.h"

namespace kyv {

inline constexpr std::size_t kDviHeadBytes = 11;
inline constexpr std::size_t kDviFileBytes = 1675;

using DefaultVarInfoTable = std::array<DefaultVarInfoRec, kLetterCount>;

// The bytes of a .DVI file holding `table`.
std::vector<std::uint8_t> DviFileBytes(const DefaultVarInfoTable& table);

// Reads a .DVI file's bytes into `table`; false, with `table` unchanged,
// when the head is not "DVI_1" or the length is not that of the file.
[[nodiscard]] bool ParseDviFile(std::span<const std::uint8_t> bytes,
                                DefaultVarInfoTable& table);

// Writes `table` to `file` through a temporary file; 0, or the
// input/output error number (the old file then stays).
[[nodiscard]] int StoreDviFile(const std::filesystem::path& file,
                               const DefaultVarInfoTable& table);

// Reads `file` into `table`; 0, or the input/output error number (a file
// that is not a .DVI file counts as a read error) with `table` unchanged.
[[nodiscard]] int LoadDviFile(const std::filesystem::path& file,
                              DefaultVarInfoTable& table);

}  // namespace kyv

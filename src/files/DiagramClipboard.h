// DiagramClipboard.h - the Diagram window's clipboard block of buttons: a
// signed 32-bit count, then one 850-byte record per button, little-endian.
// The glyph travels by its file name only, never as a reference into the
// copying program; bytes after the last record are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "diagram/DiagramRecs.h"

namespace kyv {

inline constexpr std::size_t kClipButtonRecBytes = 850;

std::vector<std::uint8_t> WriteDiagramButtonBlock(
    const std::vector<TPlotButton>& buttons);

// The buttons of `block`, checked whole before any is made: the count not
// negative and within the bytes left, known button kinds, counted strings
// within their capacity. False, with `buttons` left empty, when it fails.
[[nodiscard]] bool ReadDiagramButtonBlock(std::span<const std::uint8_t> block,
                                          std::vector<TPlotButton>& buttons);

}  // namespace kyv

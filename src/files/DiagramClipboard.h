// DiagramClipboard.h - the Diagram window's clipboard blocks, little-endian.
// Buttons: a signed 32-bit count, then one 850-byte record per button; the
// glyph travels by its file name only, never as a reference into the
// copying program; bytes after the last record are ignored. Text items: a
// count, then per item its 397-byte stored record whose drop-down and
// slider links are presence flags (0 or 1), the drop-down's string count,
// width and strings (a 32-bit length L, then a length byte and L
// characters), and the slider's width, variable and integers-only flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

std::vector<std::uint8_t> WriteDiagramTextBlock(
    const std::vector<std::unique_ptr<DiagramTextRec>>& items);

// The items of `block`, read into a list of their own and handed over only
// when the whole block reads: counts and lengths within the bytes left,
// known kinds, strings of at most 255 characters. False, with `items` left
// empty, otherwise.
[[nodiscard]] bool ReadDiagramTextBlock(
    std::span<const std::uint8_t> block,
    std::vector<std::unique_ptr<DiagramTextRec>>& items);

// Objects: a count, then per object its 165-byte stored record whose point,
// member-list and picture links are presence flags, a figure's member list
// as a nested block (its objects, a TextSeparator record, then text
// entries as above, all counted), a group's members as five sections
// (objects, text items, buttons, check boxes, radio groups), each a
// 32-bit count and as many 32-bit positions in the same copy's blocks,
// the picture as a 32-bit length and its
// bytes, and a polyline's 500 points.
std::vector<std::uint8_t> WriteDiagramObjectBlock(
    const std::vector<std::unique_ptr<DiagramObjectRec>>& objects);

// Checked as ReadDiagramTextBlock; figures nest at most four deep.
[[nodiscard]] bool ReadDiagramObjectBlock(
    std::span<const std::uint8_t> block,
    std::vector<std::unique_ptr<DiagramObjectRec>>& objects);

}  // namespace kyv

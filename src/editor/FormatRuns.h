// FormatRuns.h - the character formats the equation editor re-creates for
// display (comment colours and styles, the bold mark of an unmatched
// parenthesis) as sorted runs, and how runs follow an edit of the text.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/EquationsText.h"
#include "core/style/FontNumbers.h"

namespace kyv {

// Style bits of a character: those of a stored font (kStyleBold,
// kStyleItalic, kStyleUnderline), one definition for a file that sees both.
inline constexpr std::uint8_t kStylePlain = 0;

// Characters Start..Stop - 1 drawn in Colour (0x00BBGGRR) and Style. Black
// plain text has no run.
struct FormatRun {
  std::int32_t Start = 0;
  std::int32_t Stop = 0;  // exclusive
  std::int32_t Colour = 0;
  std::uint8_t Style = kStylePlain;
  bool operator==(const FormatRun&) const = default;
};

// Sets the colour and/or the style of Start..Stop - 1 (clamped to 0..length)
// in `runs`, which stay sorted, disjoint and merged.
void ApplyFormat(std::vector<FormatRun>& runs, std::int32_t start,
                 std::int32_t stop, std::int32_t length,
                 std::optional<std::int32_t> colour,
                 std::optional<std::uint8_t> style);

// The format of character `pos` (black plain when no run holds it).
FormatRun FormatAt(const std::vector<FormatRun>& runs, std::int32_t pos);

// Moves runs over the replacement of `removed` characters at `pos` by
// `inserted` ones: runs behind shift, removed parts vanish, and text
// inserted strictly inside a run takes its format.
void ShiftRuns(std::vector<FormatRun>& runs, std::int32_t pos,
               std::int32_t removed, std::int32_t inserted);
void ShiftRuns(std::vector<HighlightRun>& runs, std::int32_t pos,
               std::int32_t removed, std::int32_t inserted);

// The same as ShiftRuns for each of `positions` (ascending, not
// overlapping, each removing `removed` > 0 characters and inserting
// `inserted`), taken from the last to the first, in one pass.
void ShiftRunsAll(std::vector<FormatRun>& runs,
                  const std::vector<std::int32_t>& positions,
                  std::int32_t removed, std::int32_t inserted);
void ShiftRunsAll(std::vector<HighlightRun>& runs,
                  const std::vector<std::int32_t>& positions,
                  std::int32_t removed, std::int32_t inserted);

// Gives Start..Stop - 1 the highlight `colour` in `runs` (sorted,
// disjoint); white or 0 removes the highlight there.
void ApplyHighlight(std::vector<HighlightRun>& runs, std::int32_t start,
                    std::int32_t stop, std::int32_t colour);

}  // namespace kyv

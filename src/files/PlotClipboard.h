// PlotClipboard.h - the clipboard block of plot texts and drawing objects:
// the text count and object count (signed 32-bit), each text and object
// in its stored layout (files/PlotRecords.h), a polyline's point array
// after its object, and a picture object's bytes after it as a 32-bit
// length and the bytes. The text-items format carries the block up to the
// end of its texts, the objects format the whole block.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "plots/edit/PlotSelection.h"

namespace kyv {

struct PlotClipboardBlocks {
  std::vector<std::uint8_t> TextItems;  // empty when there is no text
  std::vector<std::uint8_t> Objects;    // empty when there is no object
};

PlotClipboardBlocks WritePlotClipboard(const PlotClipItems& items);

// The texts of `block`, and with `with_objects` its objects too. The whole
// block is checked before any record is made: counts not negative and
// within the bytes left, known object kinds, at most kPolyLinePoints
// points, whole pictures. False, with `items` left empty, when it fails.
[[nodiscard]] bool ReadPlotClipboard(std::span<const std::uint8_t> block,
                                     bool with_objects, PlotClipItems& items);

}  // namespace kyv

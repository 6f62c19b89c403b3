// ReopenWindows.h - the document windows after a read: which windows to
// show and in what order, as a plan that the desktop program applies.
#pragma once

#include <cstdint>

#include "core/model/DocumentWindows.h"
#include "files/SectionIO.h"

namespace kyv {

// The window settings a distributable program keeps for its document.
struct DistributableWindowSettings {
  bool DiagramForemost = false;  // "Diagram Window foremost at startup"
  bool MaximizeWindows = false;  // "Maximize windows"
  bool EquationsVisible = true;  // "Equations Window visible"
  bool FormattedVisible = true;  // "Formatted Equations Window visible"
};

// The slot 1..12 of the largest positive show state (the lowest slot on a
// tie), whose show state becomes 0; 0 when none is positive.
std::int32_t PickNextWindowSlot(DocumentReadContext& context);

// The plan after a read of `context`: a binary document (or a
// distributable's) reopens its windows by their show states, the smallest
// ending in front; a plain text file shows the Equations window. Nothing
// changes while a library loads. `distributable` is null outside a
// distributable program.
ReopenWindowsPlan ReopenDocumentWindows(
    DocumentReadContext& context, bool binary_document,
    const DistributableWindowSettings* distributable);

}  // namespace kyv

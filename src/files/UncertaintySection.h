// UncertaintySection.h - the uncertainty set-up of a document, which also
// carries the INTEGRAL function's automatic-step settings, and in the
// compatible form the main variables' uncertainties.
#pragma once

#include <cstdint>

#include "files/SectionIO.h"

namespace kyv {

// Stored array tops: the full set-up, and the short one of the compatible
// form with at most this many measured variables (and of older documents).
inline constexpr std::int32_t kFullUncertaintyTop = 200;
inline constexpr std::int32_t kShortUncertaintyTop = 30;

// Reads the set-up and the automatic-step settings it carries. Error 636
// (its text as the free text) for a record naming no main variable, a
// stored array top outside 30..200 or a section the file cannot hold.
void ReadUncertaintySetup(DocumentReadContext& context);

// Writes the set-up with the current automatic-step settings in its
// reserved slots.
void WriteUncertaintySetup(DocumentWriteContext& context);

}  // namespace kyv

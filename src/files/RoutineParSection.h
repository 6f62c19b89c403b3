// RoutineParSection.h - the settings of user routines' locals (units,
// display format, visibility) that a document keeps until the compiler
// makes the locals again.
#pragma once

#include <cstdint>

#include "files/SectionIO.h"

namespace kyv {

// Stored parameter record sizes: current (behind a size prefix) and
// compatible.
inline constexpr std::int32_t kStoredParBytes = 296;
inline constexpr std::int32_t kCompatibleParBytes = 170;

// Appends the stored records to KeptParSettings, which NewParRec takes
// them from; the list is emptied first unless an included library file is
// being read. Errors: 801 for a count or record the file cannot hold.
void ReadRoutineParRecs(DocumentReadContext& context);

// Writes the locals of the document's own routines whose units or format
// the user set; each record names its routine in UCName.
void WriteRoutineParRecs(DocumentWriteContext& context);

}  // namespace kyv

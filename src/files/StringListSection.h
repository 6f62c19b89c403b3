// StringListSection.h - the string-list section: texts of the writer's
// string-value table, to which string cells of older documents refer by
// line number.
#pragma once

#include "files/SectionIO.h"

namespace kyv {

// Adds the stored texts to the string-value table and renumbers the string
// cells of the shown Parametric and Lookup tables from the writer's line
// numbers to this program's string numbers.
void ReadStringListSection(DocumentReadContext& context);

// Writes an empty list: string cells travel with their tables.
void WriteStringListSection(DocumentWriteContext& context);

}  // namespace kyv

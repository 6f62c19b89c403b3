// TextListSections.h - the three list sections at the end of a document:
// the key-variable comments, the blocks' variable-information equations
// and the long texts, each followed by the marker that lets the reader go
// on to the next.
#pragma once

#include <cstdint>

#include "files/SectionIO.h"

namespace kyv {

// KeyVarComments gets NVars + 1 lines: the stored ones when the stored
// count is the main block's NVars, else empty ones (the stored text is
// skipped). Returns the marker that follows.
std::int32_t ReadKeyVarComments(DocumentReadContext& context);
void WriteKeyVarComments(DocumentWriteContext& context);

// Reads the blocks' VarInfoEqnList texts while context.Marker is 1. A list
// for a block that does not exist is skipped with a warning. Leaves -2 in
// the marker when the long texts follow, 0 at the end of the lists without
// them; a length the file cannot hold stops the reading with the marker as
// it was.
void ReadVarInfoEqnLists(DocumentReadContext& context);
void WriteVarInfoEqnLists(DocumentWriteContext& context);

// Replaces LongStringList by the stored UTF-16 texts (1252 bytes without
// the byte-order mark); the marker becomes the stored one.
void ReadLongStrings(DocumentReadContext& context);
void WriteLongStrings(DocumentWriteContext& context);

}  // namespace kyv

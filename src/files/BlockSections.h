// BlockSections.h - registers the sections of variables, blocks and
// routines (the main variables, the string list, the sub-blocks, the
// uncertainty set-up, the routine parameters and the three closing lists)
// in a document's section table.
#pragma once

namespace kyv {

class DocumentSectionTable;

void RegisterBlockSections(DocumentSectionTable& table);

}  // namespace kyv

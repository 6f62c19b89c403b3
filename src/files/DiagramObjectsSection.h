// DiagramObjectsSection.h - section 13 of a document: the diagram's
// drawing objects with their points, pictures, rich texts, figures and
// group members, the Report window's text, the check boxes and the radio
// groups; and the steps that end a read (group relinking, captions, old
// pictures).
#pragma once

#include "diagram/DiagramRecs.h"
#include "files/SectionIO.h"

namespace kyv {

class DocumentSectionTable;

void WriteDiagramObjectsSection(DocumentWriteContext& context);
// Sets the error number when the section is damaged.
void ReadDiagramObjectsSection(DocumentReadContext& context);

// Registers section 13 and the steps that run when a read ends.
void RegisterDiagramObjectsSection(DocumentSectionTable& table);

}  // namespace kyv

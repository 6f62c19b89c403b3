// DiagramSection.h - section 11 of a document: the main Diagram window's
// old background picture and settings, every text item with its drop-down
// entries, every hot area with its window, and every button; and the item
// writer and reader that the diagram objects section shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "diagram/DiagramRecs.h"
#include "files/SectionIO.h"

namespace kyv {

class DocumentSectionTable;

void WriteDiagramSection(DocumentWriteContext& context);
// Sets the error number when it fails; the read then ends.
void ReadDiagramSection(DocumentReadContext& context);

// Writes `item` with its text and drop-down string records; false when a
// write check failed.
[[nodiscard]] bool WriteDiagramItem(DocumentWriteContext& context,
                                    const DiagramTextRec& item);

// How the records of an items block are read.
struct DiagramItemReading {
  std::size_t Size = 0;       // bytes read of each record
  std::int32_t Excess = 0;    // bytes skipped behind each record
  DiagramWindowRec* Area = nullptr;  // window of the last area record
};

// Reads one record with its text and drop-down strings (each string raises
// `counter`) and acts on it by its kind. With `kept` given, a text item is
// handed back there instead of joining TextList. False (error set) when
// the file is damaged.
[[nodiscard]] bool ReadDiagramItem(DocumentReadContext& context,
                                   DiagramItemReading& reading,
                                   std::int32_t& counter,
                                   std::unique_ptr<DiagramTextRec>* kept);

// Registers section 11.
void RegisterDiagramSection(DocumentSectionTable& table);

}  // namespace kyv

// DocumentWriter.h - writing the current document as a binary document:
// header, equation text with its records, then the registered sections.
// The file is built in memory and stored in one atomic step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/DocumentSections.h"

namespace kyv {

struct DocumentSaveRequest {
  std::string FileName;     // Windows-1252; relative to WorkingFolder
  bool Compatible = false;  // the older layout without size prefixes
};

// The bytes of the current document; `ok` false when a write check of a
// section failed (the bytes end after the last good block).
std::vector<std::uint8_t> BuildDocumentBytes(const DocumentSectionTable& table,
                                             bool compatible, bool& ok);

// Writes the current document to `request.FileName`. A failure shows the
// input/output error once and leaves the old file as it was.
[[nodiscard]] bool WriteDocumentFile(const DocumentSectionTable& table,
                                     const DocumentSaveRequest& request);

}  // namespace kyv

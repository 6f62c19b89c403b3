// DocumentWriter.h - writing the current document as a binary document:
// header, equation text with its records, then the registered sections.
// The file is built in memory and stored in one atomic step.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

// The bytes of the current document as a library file: its header, the
// plain equation text, the sub-blocks and the routine parameters.
std::vector<std::uint8_t> BuildLibraryBytes(const DocumentSectionTable& table,
                                            bool compatible, bool& ok);

// The name of the one entry of the zipped document `archive_name`: its
// file name with ".KYV" for its extension, without folder, in UTF-8.
std::string ZippedEntryName(std::string_view archive_name);

// Writes the current document to `request.FileName`: a library file for
// the extension ".LIB", a zip archive of the binary document for ".KYZ". A failure shows the
// input/output error once and leaves the old file as it was.
[[nodiscard]] bool WriteDocumentFile(const DocumentSectionTable& table,
                                     const DocumentSaveRequest& request);

}  // namespace kyv

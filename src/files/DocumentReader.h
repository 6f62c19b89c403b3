// DocumentReader.h - opening a document: its header and version, its
// equation text with the records kept in it, and the walk over the
// section table. Errors reach the user as message boxes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/DocumentSections.h"
#include "files/ReopenWindows.h"

namespace kyv {

struct DocumentOpenRequest {
  std::string FileName;  // Windows-1252, as given; relative to WorkingFolder
  // Insert only the file's equation text at MergePosition (0-based, in
  // the Equations text) instead of replacing the document.
  bool Merge = false;
  std::int32_t MergePosition = 0;
  // Read only the equations, settings records, variables and tables of a
  // damaged document. The desktop program asks for it when Ctrl and Shift
  // are held as Open starts.
  bool Recovery = false;
  // Tables open with default column widths and no row borders or colours
  // (the desktop program asks for it when Ctrl alone is held).
  bool DefaultTableLayout = false;
  // A library load (LoadsLibrary()) takes the file's equation text here,
  // leaving the Equations text as it is.
  std::string* LibraryText = nullptr;
};

// A distributable program carries its documents inside its own file.
struct DistributableSource {
  std::span<const std::uint8_t> Bytes;  // the program file
  // Entry n - 1: where document n starts in Bytes; 0 when it is absent.
  std::vector<std::int64_t> DocumentOffsets;
  std::int32_t DocumentNo = 1;  // the document selected
  DistributableWindowSettings Windows;  // of the document selected
};

// Opens `request.FileName`: a binary document (extension ".KYV"), an
// exchange file (".KYV_") or text export (".XPT"), neither merged, a
// zipped document (".KYZ"), a library file or a plain text file. A refused or cancelled open leaves the current document
// as it was. True when the document was read to its end. A read leaves the
// plan of its windows in the document's window layout.
bool ReadDocumentFile(const DocumentSectionTable& table,
                      const DocumentOpenRequest& request);

// Opens document DocumentNo of a distributable program, or the nearest
// one below it that is present; its text is stored inverted.
bool ReadDistributableDocument(const DocumentSectionTable& table,
                               const DistributableSource& source);

// The document's short name for a file name: without folder, cut to 30
// characters, without a final ".KYV_" or ".KYV" in any case.
std::string DocumentShortNameOf(std::string_view file_name);

}  // namespace kyv

// StartupScan.h - the start-up load of the user libraries: every file of
// the user-library folders, as the library manager list allows, then the
// built-in CURVEFIT1D, the incompressible tables and the help list.
#pragma once

namespace kyv {

class Reporter;
class DocumentSectionTable;

struct LibraryScanRequest {
  const DocumentSectionTable* sections = nullptr;  // the program's table
  Reporter* reporter = nullptr;  // for library compiles; null: in force
  // Ctrl held at start-up: no user library at all.
  bool skip_libraries = false;
  // Files of external routines load only when allowed; the shipped
  // NH3H2O.DLP of the program's KYV_SYSTEM always does.
  bool native_allowed = false;
};

// Scans the program's USERLIB/KYV_SYSTEM, then each user-library folder
// with the folders below it (names without an extension, links followed,
// each folder once): per folder the first textbook menu file (.TXB), then
// its .DLL, .DLP, .DLF, .FDL and .LIB files, each in name order. With a
// library manager list (a config folder exists) files marked "N" are
// skipped, new ones added as "Y" in upper case, entries of vanished files
// dropped, and the list written back when that changed it (616 when it
// cannot be). The
// library routines are sorted by name; the document's saved state and its
// Equations text are not changed.
void ScanUserLibraries(const LibraryScanRequest& request);

}  // namespace kyv

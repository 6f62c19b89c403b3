// ExternalRemoval.h - taking loaded external routines out of the
// program-wide lists: the records of one routine file, or of one .DLL,
// or any chosen records. A library stays loaded while any record still
// uses it and goes with the last.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

namespace kyv {

struct ExternalRoutineBase;

// Removes every function and procedure record for which `leaves` is true;
// the built-in entries (no library) are never removed. A library owned by
// a removed record passes to a remaining record of the same library; the
// library is unloaded when none remains, and its name leaves DLLList.
// Returns the number of records removed. Compiled equations that name a
// removed routine are the caller's to dispose.
std::size_t RemoveExternalRecords(
    const std::function<bool(const ExternalRoutineBase&)>& leaves);

// Removes the records loaded from `file` (one routine of a .DLF, .DLP or
// .FDL file, or every routine of a .DLL); the name is compared in any
// case.
std::size_t RemoveExternalRoutineFile(const std::filesystem::path& file);

}  // namespace kyv

// FileQueries.h - built-ins and checks that read files: the time stamps of
// TIMESTAMP$ and TIMESTAMP, the read policy every file query asks, and the list
// of incompressible fluids in the library folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

// TIMESTAMP$: the modification time of `file_name` (relative names from the
// working folder, "\" separators and letter case as documents store them)
// in local time as "YYYY-MM-DD hh:mm:ss"; "File not found" when it cannot
// be opened for reading.
std::string TimeStampText(std::string_view file_name);

// TIMESTAMP: the modification time of `file_name` (found as for
// TIMESTAMP$) in local time as a packed file date, which orders as the
// times do: bits 25-31 the year from 1980, 21-24 the month, 16-20 the
// day, 11-15 the hour, 5-10 the minute, 0-4 the seconds halved. -1 when
// the file cannot be opened for reading or its year lies outside
// 1980-2107.
Real FileAgeStamp(std::string_view file_name);

// Whether the document may look at `file_name` (found as for TIMESTAMP$,
// else as named from the working folder) by the read policy: a query of
// whether a file exists or when it changed is a read. False with error
// 1293 when not.
[[nodiscard]] bool MayQueryFile(std::string_view file_name);

// Whether string number `string_no` names a fluid listed, one per line, in
// USERLIB\KYV_SYSTEM\INCOMPRESSIBLE\fluids.txt of the program folder
// (compared trimmed and in upper case). A listed name clears the pending
// error, which is the unknown-fluid error of the property call.
bool IsListedIncompressibleFluid(std::int32_t string_no);

}  // namespace kyv

// FileQueries.h - built-ins and checks that read files: the time stamp of
// TIMESTAMP$ and the list of incompressible fluids in the library folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kyv {

// TIMESTAMP$: the modification time of `file_name` (relative names from the
// working folder, "\" separators and letter case as documents store them)
// in local time as "YYYY-MM-DD hh:mm:ss"; "File not found" when it cannot
// be opened for reading.
std::string TimeStampText(std::string_view file_name);

// Whether string number `string_no` names a fluid listed, one per line, in
// USERLIB\KYV_SYSTEM\INCOMPRESSIBLE\fluids.txt of the program folder
// (compared trimmed and in upper case). A listed name clears the pending
// error, which is the unknown-fluid error of the property call.
bool IsListedIncompressibleFluid(std::int32_t string_no);

}  // namespace kyv

// NasaSpecies.h - the name index of the NASA ideal-gas data file
// USERLIB\KYV_SYSTEM\NASA.DAT of the program folder.
#pragma once

#include <cstdint>
#include <string_view>

namespace kyv {

// Size of one species record of the file; the name comes first as a
// counted string of capacity 20.
inline constexpr std::size_t kNasaRecordBytes = 497;
inline constexpr std::size_t kNasaNameCapacity = 20;
// Records beyond this number are not offered.
inline constexpr std::int32_t kMaxNasaSpecies = 1262;

// `index` := the 1-based record number of species `name` (any letter case)
// in the data file, -1 when the file does not hold it, 0 when there is no
// file or the record lies beyond kMaxNasaSpecies. The names are read once,
// on the first call, into NASASpeciesList. A read error (also a file that
// ends inside a record) sets error 100 with ErrorText "Error 100 while
// reading NASA.DAT", gives index 0 and keeps no list, so that the next
// call reads the file again.
void FindNASASpecies(std::string_view name, std::int32_t& index);

}  // namespace kyv

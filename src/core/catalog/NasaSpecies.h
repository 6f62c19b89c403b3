// NasaSpecies.h - the name index of the NASA ideal-gas data file
// USERLIB\KYV_SYSTEM\NASA.DAT of the program folder, and the layout of
// its species records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// Size of one species record of the file; the name comes first as a
// counted string of capacity 20.
inline constexpr std::size_t kNasaRecordBytes = 497;
inline constexpr std::size_t kNasaNameCapacity = 20;
// Records beyond this number are not offered.
inline constexpr std::int32_t kMaxNasaSpecies = 1262;
// The data file's path below the program folder.
inline constexpr std::string_view kNasaFile = "USERLIB\\KYV_SYSTEM\\NASA.DAT";
// Temperature ranges a record can hold, and terms of each range.
inline constexpr std::int32_t kNasaMaxRanges = 3;
inline constexpr std::size_t kNasaTerms = 7;
inline constexpr std::size_t kNasaExponents = 8;

// One species of the data file: NASA 9-coefficient polynomials (cp/R, H/RT
// and S/R in T) over up to three temperature ranges. On file every real is
// an IEEE double, the fields packed in this order.
struct NASARec {
  std::string Name;  // a formula, maybe followed by "," and more text
  std::int32_t NRanges = 0;
  Real MW = 0.0L;  // [kg/kmol]
  Real H0 = 0.0L;  // [kJ/kmol] enthalpy of formation at 298.15 K
  std::array<Real, kNasaMaxRanges> TMin{};  // [K]
  std::array<Real, kNasaMaxRanges> TMax{};  // [K]
  // Exponents of the cp/R terms; terms 1 to 7 are used.
  std::array<std::array<Real, kNasaExponents>, kNasaMaxRanges> N{};
  std::array<std::array<Real, kNasaTerms>, kNasaMaxRanges> A{};  // a1..a7
  std::array<std::array<Real, 2>, kNasaMaxRanges> B{};           // b1, b2
};

class ByteReader;
class ByteWriter;

// Appends `rec` as kNasaRecordBytes bytes, field by field.
void PutNASARec(ByteWriter& out, const NASARec& rec);
// Reads one record; a name longer than its field fails the reader.
NASARec GetNASARec(ByteReader& in);
// Why `rec` cannot be used (its range count, molar mass or temperature
// ranges are impossible), empty when it can.
std::string NASARecFault(const NASARec& rec);

// `index` := the 1-based record number of species `name` (any letter case)
// in the data file, -1 when the file does not hold it, 0 when there is no
// file or the record lies beyond kMaxNasaSpecies. The names are read once,
// on the first call, into NASASpeciesList. A read error (also a file that
// ends inside a record) sets error 100 with ErrorText "Error 100 while
// reading NASA.DAT", gives index 0 and keeps no list, so that the next
// call reads the file again.
void FindNASASpecies(std::string_view name, std::int32_t& index);

// The species names of the data file as stored, in file order, at most
// kMaxNasaSpecies; empty when there is no file or it cannot be read
// (nothing is reported: a catalogue then simply offers none).
std::vector<std::string> NASASpeciesNames();

}  // namespace kyv

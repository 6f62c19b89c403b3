// UnitsTable.h - the units table: loading it from UNITS.TXT, its stored
// form inside a distributable program, and the text form of a set of
// dimension exponents. The records live in G().UnitList, in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/model/UnitDefRec.h"

namespace kyv {

class ByteWriter;

// Longest unit or dimension name the table keeps.
inline constexpr std::size_t kUnitNameCapacity = 40;

// The dimension letters in exponent order.
inline constexpr char kUnitDimLetters[kNumUnitDims + 1] = "LMTDACN$I";

// Replaces the table by the units of "UNITS.TXT" in `folder` (name found
// without regard to case). A missing or unreadable file keeps the table.
// A unit line without a blank after its name (error 344) or with a factor
// that is no number (error 345) is shown in a message box and ends the
// loading; the units before it stay and the error stays set. Does nothing
// in a distributable program, which reads its stored block instead.
void LoadUnitsFile(const std::filesystem::path& folder);

// Empties the table.
void FreeUnitList();

// The exponents as a dimension formula: L 2, M 1, T -2 give "(L^2-M/T^2)".
// Exponents between 0 and 1 show the bare letter; larger ones are rounded.
std::string DimensionText(const UnitDims& dims);

// Size of one stored record: three counted 40-character strings, the factor
// and nine exponents as 10-byte extended values, and 8 unused bytes.
inline constexpr std::size_t kStoredUnitRecordSize = 231;

// Appends the units of a stored block (16-bit count, then the records) to
// the table. False, and nothing added, when the block is shorter than its
// count says or a record does not fit its fields.
[[nodiscard]] bool ReadStoredUnitList(std::span<const std::uint8_t> block);

// Writes the table as a stored block (at most 32767 records).
void WriteStoredUnitList(ByteWriter& out);

}  // namespace kyv

// ConstantsFile.h - the named constants of "Constants.txt": reading a folder's
// file into G().ConstantList, writing the list back, reading the constants a
// distributable program stores, and the reload of a new working folder's
// unit files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/BinaryIO.h"

namespace kyv {

inline constexpr char kConstantsFileName[] = "Constants.txt";

// The header line the file is written with.
inline constexpr char kConstantsFileHeader[] =
    "//Name\tDescription\tSIValue\tSIUnits\tEngValue\t, EngUnits";

// Replaces the list by the constants of "Constants.txt" in `folder` (found
// without regard to case; for the program folder the user's copy in the
// settings folder when there is one), sorted by upper-case description;
// compiled equations are disposed, since they refer to positions in the list.
// Tab separated lines: name, description, then the SI value (with a decimal
// point), SI units, English value ("?": the SI value converted) and English
// units, or for a "#$" name the string; "//" starts a comment line. A
// format error (491, the line as argument) or a bad name (492) is shown and
// ends the reading; the constants before it stay and the error stays set.
// An unreadable file is reported and keeps the list. False only when the
// file is not found (the list is then kept); does nothing in a
// distributable program, which reads its stored block.
bool ReadConstantsFile(const std::filesystem::path& folder);

// Writes the constants of the file, not those of the document, to
// "Constants.txt" in `folder` (for the program folder: in the settings
// folder) through a temporary file, so a failed write leaves the old file
// whole. Redefined file constants are written with their file values,
// every value so that it reads back exactly. False after showing the
// input/output error.
[[nodiscard]] bool WriteConstantsFile(const std::filesystem::path& folder);

// Size of one stored constant record: name 31, description 256, two value
// texts of 31, two 10-byte values, two units of 31, changed 1, order 4,
// global 1.
inline constexpr std::size_t kStoredConstantRecordSize = 437;

// Replaces the list by the constants of a distributable program's block (a
// 16-bit count, then the records). A block that ends early ends the reading
// quietly with the records read so far. String constants get their text
// stored anew, since the stored string numbers belong to another run.
void ReadStoredConstantList(std::span<const std::uint8_t> block);

// Appends the program's constants as such a block (those of a $CONSTANT
// belong to the document and are made anew when it compiles).
void WriteStoredConstantList(ByteWriter& out);

// Makes G().ReloadUnitFiles read the constants file and the units table of
// a folder that became the working folder. Called once at start-up.
void RegisterUnitFileReload();

}  // namespace kyv

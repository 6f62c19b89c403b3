// TableDataBlock.h - the one stored form of a table's columns, as the .LKT
// lookup file holds it: written from a table of any kind (stand-alone, at
// the .LKT version) and read into a Lookup table or into a lookup file
// that equations read. Every count is checked against the bytes that
// remain before anything is allocated.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Real.h"

namespace kyv {

class ByteReader;
class ByteWriter;
struct LookupFileRec;
struct MultipleTableRec;

// The version at which stand-alone blocks are written.
inline constexpr Real kLktWriteVersion = 9.369L;
// Added to a stored version text before it selects a block's variants.
inline constexpr Real kStoredVersionBias = 0.0001L;

// Writes the block of `table`, a table of `kind` (1..4), as a stand-alone
// file holds it at version 9.369: no variable-number list, 31-byte titles
// with the width byte, Parametric and Integral titles with the units of
// their main-block variable, string cells as texts.
void WriteTableDataBlock(ByteWriter& out, const MultipleTableRec& table,
                         std::int32_t kind);

// Reads one block at `version` into a new Lookup table (not yet listed).
// Null with the error set when the block is empty, damaged or truncated
// (801), or memory runs out (75).
std::unique_ptr<MultipleTableRec> ReadLookupTableBlock(ByteReader& in,
                                                       Real version);

// Reads one block at `version` into the lookup file `file` that equations
// read. Failures set the error as above and leave `file` without columns.
void ReadLookupFileBlock(ByteReader& in, LookupFileRec& file, Real version);

}  // namespace kyv

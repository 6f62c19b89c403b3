// TableDataBlock.h - the one stored form of a table's columns, as
// documents, .PAR files and .LKT lookup files hold it: written from a
// table of any kind at the caller's version, and read into a table of a
// kind, into a Lookup table of its own or into a lookup file that
// equations read. Every count is checked against the bytes that remain
// before anything is allocated.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Real.h"

namespace kyv {

class ByteReader;
class ByteWriter;
struct LookupFileRec;
struct MultipleTableRec;

// The version at which stand-alone blocks and compatible documents are
// written.
inline constexpr Real kLktWriteVersion = 9.369L;
// Added to a stored version text before it selects a block's variants.
inline constexpr Real kStoredVersionBias = 0.0001L;
// Read with -kParametricTag, a Parametric block matches its columns to the
// main block's variables by name (a stored .PAR table).
inline constexpr std::int32_t kParametricByNameTag = -4;

// Writes the block of `table`, a table of `kind` (1..4), at `version`.
// `stand_alone` is a .LKT file: no variable-number list and no Arrays
// index, Parametric columns store their format, and Parametric and
// Integral titles carry their variable's units. Column widths are stored
// at 96 pixels per inch.
void WriteTableData(ByteWriter& out, const MultipleTableRec& table,
                    std::int32_t kind, bool stand_alone, Real version);

// Writes the current table of the window with tag 4, 6, 8 or 10 (Arrays:
// its tab "Main"); a kind without a window or tab writes the empty block.
void WriteCurrentTableData(ByteWriter& out, std::int32_t tag,
                           bool stand_alone, Real version);

// WriteTableData as a stand-alone file at version 9.369.
void WriteTableDataBlock(ByteWriter& out, const MultipleTableRec& table,
                         std::int32_t kind);

// What a block read takes besides the bytes.
struct TableReadOptions {
  Real version = 0.0L;  // selects the block's variants
  // Default column widths and no row borders or colours, for a document
  // whose layout does not suit this screen.
  bool default_layout = false;
};

// Reads one block into a new table of the kind of `tag` (4, 6, 8, 10, or
// kParametricByNameTag, whose new column names become main-block
// variables), made in the kind's window: created when it has none, the
// Arrays window always anew. Returns the new table, current and last of
// its kind; null for a block without columns, or with the error set: 801
// for a damaged or truncated block, 1206 for a Parametric column without
// its variable, 75 or 405 when memory runs out.
MultipleTableRec* ReadTableData(ByteReader& in, std::int32_t tag,
                                const TableReadOptions& options);

// Reads a block of an old document's Integral section into the current
// table of the Integral window, whose columns the section's column heads
// made: the rows become the kind's, the window's first run is the first
// run of the run range, every column gets new values and input flags (no
// uncertainties, equation or undo copies) before the block's fill them,
// and the row information is taken as stored. Null when the block has no
// columns or the window no table; with the error set as ReadTableData
// sets it, and 801 for a block with more columns than the window.
MultipleTableRec* ReadLegacyIntegralBlock(ByteReader& in,
                                          const TableReadOptions& options);

// Reads one block at `version` into a new Lookup table (not yet listed).
// Null with the error set when the block is empty, damaged or truncated
// (801), or memory runs out (75).
std::unique_ptr<MultipleTableRec> ReadLookupTableBlock(ByteReader& in,
                                                       Real version);

// Reads one block at `version` into the lookup file `file` that equations
// read. Failures set the error as above and leave `file` without columns.
void ReadLookupFileBlock(ByteReader& in, LookupFileRec& file, Real version);

}  // namespace kyv

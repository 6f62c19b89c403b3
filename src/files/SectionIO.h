// SectionIO.h - what the document reader and writer share with each
// section: the reading and writing contexts, and the primitives every
// section uses for size-prefixed records and for checked writes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/model/VariableRec.h"
#include "core/settings/SettingRanges.h"
#include "core/style/DrawingGeometry.h"
#include "platform/BinaryIO.h"
#include "platform/Real.h"

namespace kyv {

// Window slots whose show state the window-placement section keeps.
inline constexpr int kPlacedWindowSlots = 12;

// One read of a document file; the section readers read from `In`.
struct DocumentReadContext {
  explicit DocumentReadContext(ByteReader in) : In(in) {}

  ByteReader In;          // the whole file, positioned at the next section
  Real V = 0.0L;          // version number of the header
  bool NewHeader = true;  // header letter, library or plain text
  bool Library = false;   // a library file is being read
  bool Recovery = false;  // read only up to the tables of a damaged file
  // Tables get default column widths and no row borders or colours.
  bool DefaultTableLayout = false;
  // Show state of slots 1..12 (0 = leave closed, else an order number),
  // set by the window-placement section; entry 0 unused.
  std::array<std::int32_t, kPlacedWindowSlots + 1> ShowState{0, 1};
  bool Maximised = false;
  std::int32_t ActiveSlot = 1;
  // Marker that the key-variable comments and the bound-equation texts
  // leave for the sections behind them.
  std::int32_t Marker = 0;
  bool LongStringsRead = false;  // the long-string list was read
  // The error that stopped the read was shown where it was met, with
  // where it happened; the reader does not show it again.
  bool ErrorShown = false;
  // Stored settings outside their ranges, shown when the read ends.
  SettingNotes Notes;
};

// One write of a document; the section writers append to `Out`.
struct DocumentWriteContext {
  ByteWriter Out;
  bool Compatible = false;  // the older layout without size prefixes
  bool Library = false;
  bool Binary = true;
  bool Failed = false;          // a write check failed; every writer stops
  std::size_t LastWritten = 0;  // bytes the last checked block reported
};

// Reads the Integer size S of a size-prefixed record whose size here is
// R: `to_read` = min(S, R), `excess` = S - R when S > R, else 0. S below
// `least_size`, the size the record had when the format began to store
// sizes (no writer since stored less), or beyond the bytes that remain, is
// error 801 (false): a count of such records then bounds what they cost.
[[nodiscard]] bool ReadSizePrefix(ByteReader& in, std::int32_t record_size,
                                  std::int32_t least_size,
                                  std::int32_t& to_read, std::int32_t& excess);

// A stored count or length runs past the bytes left: error 801, false.
[[nodiscard]] bool FileCorrupt();

// The next `count` bytes, which the caller has checked are there.
std::span<const std::uint8_t> TakeBytes(ByteReader& in, std::size_t count);

// Reads and drops `count` bytes; nothing for count <= 0.
void SkipBytes(ByteReader& in, std::int32_t count);

// A stored rectangle: Left, Top, Right, Bottom as SmallInts.
void PutSmallRect(ByteWriter& out, const SmallRect& r);
SmallRect GetSmallRect(ByteReader& in);

// Reads a size-prefixed record over `record`, the record's R bytes as it
// is now: the stored bytes replace its first min(S, R) bytes, so a shorter
// stored record leaves the tail as it was, and a longer one's excess is
// skipped. False (error 801) as ReadSizePrefix.
[[nodiscard]] bool ReadSizePrefixedRecord(ByteReader& in,
                                          std::vector<std::uint8_t>& record,
                                          std::size_t least_size);

// Called after each block a writer writes: true when `written` equals
// `expected`; otherwise reports error 389 once, sets the failure flag and
// returns false.
[[nodiscard]] bool CheckWrite(DocumentWriteContext& context,
                              std::size_t expected, std::size_t written);

}  // namespace kyv

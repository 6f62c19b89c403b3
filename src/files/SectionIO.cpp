// SectionIO.cpp - size-prefixed records and checked writes of document
// sections.
#include "files/SectionIO.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

// Reads and writes the pieces that document sections share: size-prefixed records, raw byte runs,
// rectangles and the check after a written block. ReadSizePrefix splits a stored size into the
// part to read and the excess to skip; ReadSizePrefixedRecord then does both, leaving the reader
// at the next item. Failures set the error state and return false, and a failed write also marks
// its context.
bool ReadSizePrefix(ByteReader& in, std::int32_t record_size,
                    std::int32_t least_size, std::int32_t& to_read,
                    std::int32_t& excess) {
  assert(least_size > 0 && least_size <= record_size &&
         "a stored record has a size of its own");
  to_read = 0;
  excess = 0;
  const std::int32_t stored = in.GetI32();
  // A negative size fails against least_size before the cast to an unsigned type could turn it
  // into a huge one.
  if (!in.ok() || stored < least_size ||
      static_cast<std::size_t>(stored) > in.remaining()) {
    SetError(kErrUnexpectedFileRead);
    return false;
  }
  // With a record size of 296, a stored 300 gives 296 and 4, a stored 170 gives 170 and 0.
  to_read = std::min(stored, record_size);
  excess = stored > record_size ? stored - record_size : 0;
  return true;
}

bool FileCorrupt() {
  SetError(kErrUnexpectedFileRead);
  return false;
}

std::span<const std::uint8_t> TakeBytes(ByteReader& in, std::size_t count) {
  // Taken before Skip, since Rest begins at the current position.
  const std::span<const std::uint8_t> bytes = in.Rest().first(count);
  in.Skip(count);
  return bytes;
}

void SkipBytes(ByteReader& in, std::int32_t count) {
  if (count <= 0) return;
  in.Skip(static_cast<std::size_t>(count));
}

bool ReadSizePrefixedRecord(ByteReader& in, std::vector<std::uint8_t>& record,
                            std::size_t least_size) {
  std::int32_t to_read = 0;
  std::int32_t excess = 0;
  // The vector's size on entry is the record size, so the caller must size and fill it first.
  if (!ReadSizePrefix(in, static_cast<std::int32_t>(record.size()),
                      static_cast<std::int32_t>(least_size), to_read,
                      excess)) {
    return false;
  }
  for (std::int32_t i = 0; i < to_read; ++i) record[i] = in.GetU8();
  SkipBytes(in, excess);
  return in.ok();
}

bool CheckWrite(DocumentWriteContext& context, std::size_t expected,
                std::size_t written) {
  context.LastWritten = written;
  if (written == expected) return true;
  context.Failed = true;
  SetError(kErrUnexpectedIO, std::to_string(0));
  ShowMessageDlg(GetMessageText(kErrUnexpectedIO), 0, /*sound=*/true);
  return false;
}

}  // namespace kyv

void kyv::PutSmallRect(ByteWriter& out, const SmallRect& r) {
  // GetSmallRect reads in this same order; change both together.
  for (const std::int16_t v : {r.Left, r.Top, r.Right, r.Bottom}) {
    out.PutI16(v);
  }
}

kyv::SmallRect kyv::GetSmallRect(ByteReader& in) {
  SmallRect r;
  for (std::int16_t* v : {&r.Left, &r.Top, &r.Right, &r.Bottom}) {
    *v = static_cast<std::int16_t>(in.GetI16());
  }
  return r;
}

// DocumentHeader.cpp - the 16-byte header of a binary document.
#include "files/DocumentHeader.h"

#include <algorithm>

#include "core/messages/ErrorNumbers.h"
#include "tables/data/TableDataBlock.h"

namespace kyv {

// Converts between the 16 header bytes, a length byte and up to 15 characters, and a header
// record. Parsing takes the format letter off the front and the marks off the back, and what
// remains must pass as a version number. Building joins the same pieces in the same order. A
// failed parse can leave the record partly filled.
static bool IsNewHeaderLetter(char c) {
  return c == 'W' || c == 'X' || c == 'C' || c == 'c';
}

static bool Is64BitLetter(char c) { return c == 'D' || c == 'K' || c == 'k'; }

bool VersionNumber(std::string_view text, Real& v) {
  Real whole = 0.0L;
  Real fraction = 0.0L;
  Real scale = 1.0L;
  int digits = 0;
  bool point = false;
  for (const char c : text) {
    // A second point falls through to the digit test and is refused; "5." and ".5" pass.
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    ++digits;
    if (point) {
      // For "9.36" scale is 0.1, then 0.01, so fraction becomes 0.3, then 0.36.
      scale /= 10.0L;
      fraction += scale * static_cast<Real>(c - '0');
    } else {
      whole = whole * 10.0L + static_cast<Real>(c - '0');
    }
  }
  if (digits == 0) return false;
  v = whole + fraction + kStoredVersionBias;
  return true;
}

int ParseDocumentHeader(std::span<const std::uint8_t> bytes,
                        DocumentHeaderRec& header) {
  header = DocumentHeaderRec{};
  const std::size_t length = bytes[0];
  if (length > kHeaderTextCapacity) return kErrUnexpectedFileRead;
  std::string text(reinterpret_cast<const char*>(bytes.data()) + 1, length);
  if (!text.empty() && Is64BitLetter(text[0])) return kErrWritten64Bit;
  if (!text.empty() && IsNewHeaderLetter(text[0])) {
    header.Letter = text[0];
    header.NewHeader = true;
    header.Complex = text[0] == 'C' || text[0] == 'c';
    header.Usingj = text[0] == 'c';
    text.erase(0, 1);
    // "L" stands last, so it must come off before the comma: "X9.369,L" leaves "9.369".
    if (!text.empty() && text.back() == 'L') {
      header.Landscape = true;
      text.pop_back();
    }
    if (!text.empty() && text.back() == ',') {
      header.DecimalComma = true;
      text.pop_back();
    }
  }
  if (!VersionNumber(text, header.V)) return kErrUnexpectedFileRead;
  header.VersionText = std::move(text);
  return 0;
}

std::array<std::uint8_t, kDocumentHeaderBytes> BuildDocumentHeader(
    const DocumentHeaderRec& header) {
  // Usingj counts only together with Complex; without it the letter is "X".
  std::string text(1, header.Usingj && header.Complex ? 'c'
                      : header.Complex                ? 'C'
                                                      : 'X');
  text += header.VersionText.substr(0, kHeaderTextCapacity);
  if (header.DecimalComma) text += ',';
  if (header.Landscape) text += 'L';
  // After the letter, a version text of 14 characters fills the field, so the cut drops any marks.
  text.resize(std::min(text.size(), kHeaderTextCapacity));
  std::array<std::uint8_t, kDocumentHeaderBytes> bytes{};
  bytes[0] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

}  // namespace kyv

// DocumentHeader.h - the 16-byte header of a binary document: its format
// letter, the writer's version text and the decimal-comma and landscape
// marks, and the version number V that every section's layout depends on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

inline constexpr std::size_t kDocumentHeaderBytes = 16;
inline constexpr std::size_t kHeaderTextCapacity = 15;
// The version text of a compatible save: V = 9.3691 stays below the first
// version with size prefixes.
inline constexpr std::string_view kCompatibleVersionText = "9.369";
// A library file starts with a string[30] header.
inline constexpr std::size_t kLibraryHeaderCapacity = 30;
inline constexpr std::size_t kLibraryHeaderBytes = kLibraryHeaderCapacity + 1;

struct DocumentHeaderRec {
  char Letter = 0;            // format letter; 0 for an old header
  bool NewHeader = false;     // a letter of "WXCc" led the text
  bool Complex = false;       // "C" or "c": complex equations
  bool Usingj = false;        // "c": written with j as the imaginary unit
  bool DecimalComma = false;  // the writer's decimal separator was ","
  bool Landscape = false;     // the writer's printer was landscape
  std::string VersionText;    // without letter, comma and "L"
  Real V = 0.0L;              // VersionText as a number + 0.0001
};

// Reads the header from the first 16 bytes of `bytes` (which must hold
// them). Returns 0, error 1202 for a document of the 64-bit program, or
// error 801 for a length above 15 or a version that is no number.
[[nodiscard]] int ParseDocumentHeader(std::span<const std::uint8_t> bytes,
                                      DocumentHeaderRec& header);

// The 16 header bytes for the letter, version text and marks of `header`
// (V is not used); the text is cut to 15 characters.
std::array<std::uint8_t, kDocumentHeaderBytes> BuildDocumentHeader(
    const DocumentHeaderRec& header);

// V of a version text: its number + 0.0001. False when the text is not
// digits with at most one "." between or around them.
[[nodiscard]] bool VersionNumber(std::string_view text, Real& v);

}  // namespace kyv

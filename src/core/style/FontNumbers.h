// FontNumbers.h - the font numbers, size numbers and style bits that
// documents and settings store, as font family names, points and flags.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

// Style bits of a stored font.
inline constexpr std::int16_t kStyleBold = 1;
inline constexpr std::int16_t kStyleItalic = 2;
inline constexpr std::int16_t kStyleUnderline = 4;

// Font number whose text is drawn as Greek letters and symbols.
inline constexpr int kSymbolFontNo = 8;

// Font number 0..8 as a family name; any other number leaves `Name` as it
// is. The Windows faces map to their metric-compatible Liberation faces;
// the Symbol font (4 and 8) to a face with Unicode Greek, the characters
// being mapped by SymbolCharToUnicode.
void FontNoToName(int FontNo, std::string& Name);

// True for the font numbers of the Symbol font (4 and 8).
bool IsSymbolFontNo(int FontNo);

// Size number 1..6 in points; 9 points for any other number.
int FontSizeToPoints(int SizeNo);

// Character height in pixels of a size number on a screen of
// `pixels_per_inch`, negative as font heights are given: -round(ppi * pt /
// 72), halves to even.
int FontSizeToHeight(int SizeNo, int pixels_per_inch);

// Style := bold + italic + underline bits.
void PackFontStyle(std::int16_t& Style, bool Bold, bool Italic, bool Underline);

// Decodes by subtraction: >= 4 underline, the rest >= 2 italic, the rest = 1
// bold (so 8 reads as underline and italic).
void UnpackFontStyle(std::int16_t Style, bool& Bold, bool& Italic,
                     bool& Underline);

}  // namespace kyv

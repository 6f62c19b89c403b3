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

// Screen font number (the text windows' SFontNo) 0..7 as a family name:
// Arial, MS Sans Serif, Times New Roman, Courier New, MS LineDraw, Century
// Schoolbook, Bookman Old Style on their Liberation faces; empty for 7
// (System) and any other number, meaning the desktop's own face.
std::string ScreenFontNoToName(int SFontNo);

// Screen size number (SFontSizeNo) in points: 0 and 2 are 10, 1 is 8, 3 is
// 12, 4 is 14, 5 is 18, 6 is 24; 10 for any other number.
int ScreenFontSizeToPoints(int SFontSizeNo);

// Character height in pixels, without internal leading, of a screen size
// number on a screen of `pixels_per_inch`: ppi * pt / 72 truncated.
int ScreenFontCharHeight(int SFontSizeNo, int pixels_per_inch);

// Style := bold + italic + underline bits.
void PackFontStyle(std::int16_t& Style, bool Bold, bool Italic, bool Underline);

// Decodes by subtraction: >= 4 underline, the rest >= 2 italic, the rest = 1
// bold (so 8 reads as underline and italic).
void UnpackFontStyle(std::int16_t Style, bool& Bold, bool& Italic,
                     bool& Underline);

}  // namespace kyv

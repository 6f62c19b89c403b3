// FontNumbers.cpp - font families, sizes and style bits of stored fonts.
#include "core/style/FontNumbers.h"

#include <array>
#include <cstdlib>

namespace kyv {

static constexpr int kPointsPerInch = 72;
static constexpr int kDefaultPoints = 9;

// By font number: Arial, Arial, Times New Roman, Courier New, Symbol,
// Century Schoolbook, Bookman Old Style, MS Sans Serif, Symbol. Liberation
// has no Century or Bookman face; the serif face stands in for both.
static constexpr std::array<const char*, 9> kFamilies = {
    "Liberation Sans",  "Liberation Sans",  "Liberation Serif",
    "Liberation Mono",  "Liberation Serif", "Liberation Serif",
    "Liberation Serif", "Liberation Sans",  "Liberation Serif",
};

// Size numbers 1..6; 2 is the default size.
static constexpr std::array<int, 6> kPoints = {8, 9, 10, 11, 12, 14};

// Screen font numbers 0..6 (7, System, is the desktop's face). MS Sans
// Serif is drawn as Arial; MS LineDraw, a Courier New with box-drawing
// characters, as the mono face.
static constexpr std::array<const char*, 7> kScreenFamilies = {
    "Liberation Sans",  "Liberation Sans", "Liberation Serif",
    "Liberation Mono",  "Liberation Mono", "Liberation Serif",
    "Liberation Serif",
};

// Screen size numbers 0..6; 0 is the default.
static constexpr std::array<int, 7> kScreenPoints = {10, 8, 10, 12, 14, 18, 24};
static constexpr int kDefaultScreenPoints = 10;

}  // namespace kyv

void kyv::FontNoToName(int FontNo, std::string& Name) {
  if (FontNo < 0 || FontNo >= static_cast<int>(kFamilies.size())) return;
  Name = kFamilies[FontNo];
}

bool kyv::IsSymbolFontNo(int FontNo) { return FontNo == 4 || FontNo == 8; }

int kyv::FontSizeToPoints(int SizeNo) {
  if (SizeNo < 1 || SizeNo > static_cast<int>(kPoints.size()))
    return kDefaultPoints;
  return kPoints[SizeNo - 1];
}

int kyv::FontSizeToHeight(int SizeNo, int pixels_per_inch) {
  // Exact rational rounding of ppi * pt / 72; screens have < 10^6 ppi.
  const long long product =
      static_cast<long long>(pixels_per_inch) * FontSizeToPoints(SizeNo);
  const long long whole = product / kPointsPerInch;
  const long long twice_rest = 2 * std::llabs(product % kPointsPerInch);
  long long rounded = whole;
  const bool round_away = twice_rest > kPointsPerInch ||
                          (twice_rest == kPointsPerInch && whole % 2 != 0);
  if (round_away) rounded += product < 0 ? -1 : 1;
  return static_cast<int>(-rounded);
}

std::string kyv::ScreenFontNoToName(int SFontNo) {
  if (SFontNo < 0 || SFontNo >= static_cast<int>(kScreenFamilies.size()))
    return {};
  return kScreenFamilies[SFontNo];
}

int kyv::ScreenFontSizeToPoints(int SFontSizeNo) {
  if (SFontSizeNo < 0 || SFontSizeNo >= static_cast<int>(kScreenPoints.size()))
    return kDefaultScreenPoints;
  return kScreenPoints[SFontSizeNo];
}

int kyv::ScreenFontCharHeight(int SFontSizeNo, int pixels_per_inch) {
  return static_cast<int>(static_cast<long long>(pixels_per_inch) *
                          ScreenFontSizeToPoints(SFontSizeNo) / kPointsPerInch);
}

void kyv::PackFontStyle(std::int16_t& Style, bool Bold, bool Italic,
                        bool Underline) {
  Style = static_cast<std::int16_t>((Bold ? kStyleBold : 0) +
                                    (Italic ? kStyleItalic : 0) +
                                    (Underline ? kStyleUnderline : 0));
}

void kyv::UnpackFontStyle(std::int16_t Style, bool& Bold, bool& Italic,
                          bool& Underline) {
  int rest = Style;
  Underline = rest >= kStyleUnderline;
  if (Underline) rest -= kStyleUnderline;
  Italic = rest >= kStyleItalic;
  if (Italic) rest -= kStyleItalic;
  Bold = rest == kStyleBold;
}

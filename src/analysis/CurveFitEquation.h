// CurveFitEquation.h - the fitted equation as text: the screen form with
// the middle dot and "\u" ... "\" superscripts, the clipboard form with
// "*" and "^", coefficients as names or values; and the screen form laid
// out character by character into the equation box (scripts, the en dash,
// wrapping at the right edge).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

class CurveFit;
class PlotTextMetrics;
struct CurveFitSettingsRec;

// The X name of a dialog that has not been given one yet.
inline constexpr std::string_view kUnsetXName = "?9";

// Colours of the equation box (0x00BBGGRR): the fitted equation red, its
// form without values blue.
inline constexpr std::int32_t kEqnValuesColour = 255;
inline constexpr std::int32_t kEqnFormColour = 16711680;

// Digits of the coefficients shown and copied.
inline constexpr int kScreenEqnDigits = 6;
inline constexpr int kClipEqnDigits = 9;

// What the equation is built for.
struct EqnRequest {
  bool WithValues = false;  // coefficient values, else a0, a1 ...
  bool ToClip = false;      // "*" and "^", 9 digits
  std::string XName;        // as the name boxes hold them
  std::string YName;
};

// The equation of the fit's form with the dialog's names; empty while the
// X name is still kUnsetXName. The user equation comes from `settings`.
std::string MakeEqn(const CurveFit& fit, const CurveFitSettingsRec& settings,
                    const EqnRequest& request);

// Two minus signs in a row become "+", "-+" and "+-" become "-", each until
// none is left.
std::string TidySigns(std::string text);

// One character of the equation box and where its top-left corner goes.
struct EqnGlyph {
  char Ch = ' ';     // Windows-1252
  int X = 0;         // [px] from the box's left edge
  int Y = 0;         // [px] from the box's top edge
  int PixelSize = 0; // em height [px]
};

// Font number and sizes of the equation box [pt].
inline constexpr int kEqnFontNo = 0;
inline constexpr int kEqnPoints = 10;
inline constexpr int kEqnScriptPoints = 8;
inline constexpr int kEqnInnerScriptPoints = 7;

// `text` laid out as the box draws it: every "-" an en dash; "\u" starts a
// superscript (8 pt, 2 px up), "\d" a subscript (8 pt and half the height
// of "8" down, or 7 pt and a quarter of it inside a superscript), a lone
// "\" ends the subscript or else the superscript. With less than 10 px
// left before `box_width` the next character starts a line at x = 15, one
// text height and 2 px lower. Sizes at `pixels_per_inch`.
std::vector<EqnGlyph> LayoutEqnText(std::string_view text, int box_width,
                                    int pixels_per_inch,
                                    const PlotTextMetrics& metrics);

}  // namespace kyv

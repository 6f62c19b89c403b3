// DiagramText.h - the text services of the Diagram window: the fonts of
// its text items, measuring, units as they are shown, the dot accents and
// the formatted drawing of names and units ("_" lowers, "^" and "|"
// raise, Greek names in the Symbol font, accent codes over a word), all
// recorded on a plot canvas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/style/Colours.h"
#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramRecs.h"
#include "platform/Real.h"

namespace kyv {

class PlotCanvas;
struct PlotFont;

// The font last set while drawing a picture for the clipboard, which
// measuring then uses.
struct ClipFontInfo {
  int FontNo = 0;
  int SizeNo = 0;
  int StyleNo = 0;
  int ColorNo = 0;
  OrientationType Orientation = OrientationType::Horizontal;
  int Angle = 0;
};

// A drop-down control's height when the view does not say [px].
inline constexpr std::int32_t kDropDownHeight = 21;
// The grey of stale values and of drop-down entries in development mode.
inline constexpr RGBColour kStaleGrey{128, 128, 128};
// The byte around a stale value's text: drawn grey.
inline constexpr char kStaleMarker = '\x01';
inline constexpr RGBColour kTextBlack{0, 0, 0};
// A text item's style that asks for the Symbol face.
inline constexpr int kSymbolStyleNo = 8;

// How and where the diagram's texts are drawn.
struct DiagramTextTarget {
  bool run_mode = false;
  PlotPoint scroll;   // the window's scroll position [px]
  Real scale = 1.0L;  // target pixels per screen pixel
  bool printing = false;
  bool print_preview = false;
  bool print_color = true;   // paper in colour
  bool to_clip = false;      // a picture for the clipboard
  bool to_picture = false;   // a picture file
  bool sizing_only = false;  // sizes are wanted, nothing is drawn
  // Paper: where variable-driven places land on the page.
  std::int32_t print_offset_x = 0;
  std::int32_t print_top = 0;
  PlotPoint diagram_offset;
  std::int32_t extent_top = 0;
  std::int32_t drop_down_height = kDropDownHeight;  // [px]
  DiagramWindowRec* window = nullptr;  // its extent grows; none: no extent
  ClipFontInfo* clip = nullptr;        // kept while `to_clip`
};

// Names and units are shown with their codes (the preference).
bool SubscriptsShown();

// The target a painting of window `window_no` draws its texts on.
DiagramTextTarget ScreenTextTarget(std::int32_t window_no);

// A stored colour 0x00BBGGRR; anything else black.
RGBColour TextColourOf(std::int32_t value);

// The font of a text item (font, size and style numbers out of range take
// the defaults; style 8 the Symbol face) in `colour`, black on paper
// without colour.
PlotFont ItemTextFont(const DiagramTextTarget& target, int FontNo, int SizeNo,
                      int StyleNo, OrientationType orientation, int Angle,
                      RGBColour colour);
// An item's text colour: in run mode its colour variable's value when it
// has one, else its own.
RGBColour ItemColour(const DiagramTextRec& item,
                     const DiagramTextTarget& target);

// Makes the item font (font, size and style numbers out of range take the
// defaults; style 8 the Symbol face) and sets it on the canvas in
// `colour`, black on paper without colour. Kept for measuring while
// drawing for the clipboard.
PlotFont SetTextStylePC(PlotCanvas& canvas, const DiagramTextTarget& target,
                        int FontNo, int SizeNo, int StyleNo,
                        OrientationType orientation, int Angle,
                        RGBColour colour);

// The pixel size an item's font is made in: `SizeNo` from 1 to 500, else
// the default 12.
int ItemFontSize(int SizeNo);
// The size of sub- and superscripts: 2 less below 16, else three quarters.
int ScriptSize(int SizeNo);

// With subscripts shown, `text` without "\^", "\_", "\." and every "_".
std::string StripFormatCodes(std::string_view text);
// Width of `text` less its format codes, height of `text` as it stands,
// in the canvas's font (the clipboard font while drawing for it); 0 for an
// empty text.
std::int16_t TextWidthP(const PlotCanvas& canvas,
                        const DiagramTextTarget& target, std::string_view text);
std::int16_t TextHeightP(const PlotCanvas& canvas,
                         const DiagramTextTarget& target,
                         std::string_view text);

// Units as a text item shows them: a string variable's text, and with
// subscripts shown exponents raised ("\u") and OHM and DELTA as Symbol
// letters ("\sW\", "\sD\").
std::string UnitsDisplayForm(std::string_view units);

// A filled dot of radius `r` centred on (x, y); two of them 2r either side.
void DrawDot(PlotCanvas& canvas, std::int32_t x, std::int32_t y,
             RGBColour colour, std::int32_t r);
void DrawDoubleDot(PlotCanvas& canvas, std::int32_t x, std::int32_t y,
                   RGBColour colour, std::int32_t r);
// A bar and a caret over `width` pixels from x at height y, lower over a
// `letter` that is not a capital.
void DrawOverbar(PlotCanvas& canvas, std::string_view letter, std::int32_t x,
                 Real size, std::int32_t width, std::int32_t y);
void DrawHat(PlotCanvas& canvas, std::string_view letter, std::int32_t x,
             Real size, std::int32_t width, std::int32_t y);

// What one drawing of a text item hands to the formatted drawing.
struct TextBox {
  Rect32 r;                // L, T, R, B
  std::int32_t x_off = 0;  // room taken by a Greek name drawn first
  RGBColour colour;
  bool grey = false;
  std::int32_t w = 0;  // the text's width and line height
  std::int32_t h = 0;
};

// A leading Greek name of `s` (before "=" or "_") drawn in the Symbol
// font; `s` keeps the rest and `box.x_off` the room taken.
void DrawGreekNamePart(PlotCanvas& canvas, const DiagramTextTarget& target,
                       const DiagramTextRec& item, std::string& s,
                       TextBox& box);

// `s` drawn by its codes in `item`'s font; box.r's Right (horizontal) or
// Top (vertical) becomes where the text ended. An "=" sets the item's
// VarNameWidth to where the typed value starts.
void DrawFormattedText(PlotCanvas& canvas, const DiagramTextTarget& target,
                       DiagramTextRec& item, std::string s, TextBox& box);

}  // namespace kyv

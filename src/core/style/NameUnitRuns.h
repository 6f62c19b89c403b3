// NameUnitRuns.h - variable names and units as text runs of a display
// list: subscripts, raised parts, accents and Greek letters of names,
// raised exponents and Greek unit letters of units. The Solution window
// and the table grid build theirs with these, on the screen and on paper;
// what differs between them (placement, colours, sizes) is a parameter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/style/Colours.h"
#include "core/style/DisplayList.h"
#include "core/style/TextMetrics.h"
#include "core/text/UnitsText.h"

namespace kyv {

// Brown of alternative units.
inline constexpr RGBColour kAltUnitsBrown{114, 56, 56};

// A name split for drawing: the base drawn in the line's font (Symbol when
// Greek) and the rest after its first "_" (subscripts, accents, raised
// parts), empty when the name is drawn whole.
struct DisplayName {
  std::string Base;
  std::string Rest;
  bool Greek = false;     // the base is a Symbol-font letter
  bool Pieces = false;    // Rest is drawn by AppendNamePieces
};

// An array element's "[i]" as a subscript, Greek names and accent codes
// translated, and, with `subscripts` on, split at the first "_" (prime
// suffixes drawn as quotes).
DisplayName SplitDisplayName(std::string name, bool subscripts);

// Sizes of the pieces after a name's base [pixels].
struct NameRunGeometry {
  int LineHeight = 16;        // of the normal font
  int SubscriptDivisor = 3;   // subscripts drop LineHeight / this
  int Pen = 1;                // accent lines
  int TildeRise = 10;         // a tilde stands this far above the top
  int DotRadius = 1;
  int DotGap = 1;             // between the two dots of ":"
};

// Appends a text item at (x, y) in `slot` and colour `c`; nothing for an
// empty text.
void AppendTextItem(std::vector<DisplayItem>& items, int x, int y,
                    std::string_view text, int slot, RGBColour c);

// Appends the pieces of `rest` after a base of width `w` drawn at `x` on
// the line whose top is `top`; `w` grows by their width. `base_first` is
// the base's first character (a bar stands lower over small letters).
void AppendNamePieces(std::vector<DisplayItem>& items,
                      const TextMetrics& metrics,
                      const NameRunGeometry& geometry, std::string rest, int x,
                      int top, int& w, char base_first, RGBColour colour);

// Appends units text prepared by UnitsRunText from (x, y): exponents
// `up` pixels higher, subscripts `down` lower, both in the small slot;
// from "{[" on in `brace_colour` when given. Returns the x after the last
// character.
int AppendUnitsRuns(std::vector<DisplayItem>& items,
                    const TextMetrics& metrics, std::string_view text,
                    int x, int y, RGBColour colour, int up, int down,
                    std::optional<RGBColour> brace_colour = std::nullopt);

}  // namespace kyv

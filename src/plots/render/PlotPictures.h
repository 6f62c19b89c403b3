// PlotPictures.h - the pictures that drawing objects carry: what kind of
// file their stored bytes are, told by signature, and the placeholder
// drawn for bytes nothing on this system draws (old metafiles) or that do
// not decode: a light grey box with a thin frame and a label.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/style/Colours.h"
#include "core/style/DrawingGeometry.h"

namespace kyv {

class PlotCanvas;

enum class PictureKind { Png, Jpeg, Svg, Emf, Wmf, Unknown };

// The kind of the picture file `bytes`. A PNG counts only when whole (its
// header chunk first, its end chunk last) and a JPEG when it ends with its
// end marker, so that cut bytes get the placeholder.
PictureKind PictureKindOf(std::span<const std::uint8_t> bytes);

// True for the kinds a painter decodes: PNG, JPEG and SVG.
bool IsDrawnPictureKind(PictureKind kind);

inline constexpr std::string_view kPicturePlaceholderLabel =
    "Picture (old format)";
inline constexpr RGBColour kPicturePlaceholderFill{224, 224, 224};
inline constexpr RGBColour kPicturePlaceholderFrame{128, 128, 128};
// Gap between the box's top left and its label [pixels].
inline constexpr int kPicturePlaceholderInset = 2;

// The placeholder in `box`, its label in the canvas's font.
void DrawPicturePlaceholder(PlotCanvas& canvas, const Rect32& box);

}  // namespace kyv

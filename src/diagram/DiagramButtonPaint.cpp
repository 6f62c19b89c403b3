// DiagramButtonPaint.cpp - buttons drawn, and their pictures loaded.
#include "diagram/DiagramButtonPaint.h"

#include <filesystem>

#include "core/settings/SearchFolders.h"
#include "core/text/FileExtensions.h"
#include "diagram/DiagramForm.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {

namespace {

// Draws a button record onto a plot canvas and loads the picture that a record names.
// AddButtonPainter hands PaintButton to the diagram's painters, and AssignGlyph fills the bytes it
// later draws. The two meet in GlyphBytes and Caption: painting reads no file, so a picture known
// only by its file name shows after AssignGlyph or AssignButtonGlyphs has run. Bytes win over the
// caption when a record has both.
constexpr RGBColour kFace{240, 240, 240};
constexpr RGBColour kLight{255, 255, 255};
constexpr RGBColour kShadow{160, 160, 160};
constexpr RGBColour kDarkShadow{64, 64, 64};
constexpr RGBColour kCaption{0, 0, 0};
constexpr RGBColour kGreyCaption{128, 128, 128};
constexpr RGBColour kUngroupedFrame{255, 0, 0};
constexpr RGBColour kGroupedFrame{0, 128, 0};
constexpr int kCaptionPixels = 13;

void Line(PlotCanvas& c, RGBColour colour, int width, Point32 a, Point32 b) {
  c.SetPen({colour, width, DisplayPenStyle::Solid});
  c.MoveTo(a);
  c.LineTo(b);
}

void PaintButton(PlotCanvas& c, const TPlotButton& b, const Rect32& r) {
  const Point32 face[] = {{r.Left, r.Top}, {r.Right, r.Top},
                          {r.Right, r.Bottom}, {r.Left, r.Bottom}};
  c.SetPen({kShadow, 1, DisplayPenStyle::Solid});
  c.SetBrush({kFace, DisplayBrushStyle::Solid});
  c.Polygon(face);
  // Light left and top edges against dark right and bottom ones make the face look raised. They
  // lie one pixel inside the outline: for a place of (10, 10) to (85, 35) the light line climbs
  // from (11, 33) to (11, 11), then runs to (84, 11).
  Line(c, kLight, 1, {r.Left + 1, r.Bottom - 2}, {r.Left + 1, r.Top + 1});
  Line(c, kLight, 1, {r.Left + 1, r.Top + 1}, {r.Right - 1, r.Top + 1});
  Line(c, kDarkShadow, 1, {r.Right - 1, r.Top + 1}, {r.Right - 1, r.Bottom - 1});
  Line(c, kDarkShadow, 1, {r.Right - 1, r.Bottom - 1}, {r.Left + 1, r.Bottom - 1});
  if (!b.GlyphBytes.empty()) {
    c.DrawPicture({r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2}, b.GlyphBytes);
  } else if (!b.Caption.empty()) {
    PlotFont font = c.Font();
    font.PixelSize = kCaptionPixels;
    font.Style = 0;
    font.Angle = 0;
    font.Colour = b.Enabled ? kCaption : kGreyCaption;
    c.SetFont(font);
    // Measured with the same font number and pixel size that were just set, otherwise the text
    // would sit off centre. Between 10 and 85 a text 41 wide starts at (95 - 41) / 2 = 27.
    const int w = c.Metrics().TextWidth(b.Caption, font.FontNo, font.PixelSize, 0);
    const int h = c.Metrics().TextHeight(b.Caption, font.FontNo, font.PixelSize, 0);
    c.TextOut({(r.Left + r.Right - w) / 2, (r.Top + r.Bottom - h) / 2}, b.Caption,
              /*opaque=*/false);
  }
  // The frame comes last so that neither picture nor caption covers it; its hollow brush leaves
  // both visible.
  if (!b.Selected) return;
  const RGBColour frame = b.inGroup != nullptr ? kGroupedFrame : kUngroupedFrame;
  c.SetPen({frame, 2, DisplayPenStyle::Solid});
  c.SetBrush({frame, DisplayBrushStyle::Hollow});
  const Point32 inner[] = {{r.Left + 2, r.Top + 2}, {r.Right - 2, r.Top + 2},
                           {r.Right - 2, r.Bottom - 2}, {r.Left + 2, r.Bottom - 2}};
  c.Polygon(inner);
}

}  // namespace

void AssignGlyph(TPlotButton& b) {
  // Dropped first, so an early return cannot leave the bytes of an earlier picture behind.
  b.GlyphBytes.clear();
  std::filesystem::path found;
  if (!FileFound(b.GlyphFileName, found)) {
    const std::string name =
        std::filesystem::path(Cp1252ToUtf8(b.GlyphFileName)).filename().string();
    if (name.empty() || !LocateFile(Utf8ToCp1252(name), found)) return;
  }
  // Four characters are compared, dot included, in upper case: ".jpg" matches, while ".jpeg"
  // becomes ".JPE" and loads nothing.
  const std::string ext = UpperAscii(GetFileExtension(b.GlyphFileName)).substr(0, 4);
  b.Caption.clear();  // a picture button shows no text
  if (ext != ".JPG" && ext != ".BMP") return;
  if (ReadWholeFile(found, b.GlyphBytes) != 0 || b.GlyphBytes.empty()) {
    b.GlyphBytes.clear();
    b.GlyphFileName.clear();
  }
}

void AssignButtonGlyphs() {
  for (auto& b : DiagramFormState().ButtonList)
    if (!b->GlyphFileName.empty() && b->ButtonType != TButtonType::MovieBButton)
      AssignGlyph(*b);
}

void AddButtonPainter(DiagramPainters& painters) {
  // The place comes from the look and not from the button's Bounds, so the caller decides where on
  // the canvas it lands.
  painters.Button = [](PlotCanvas& canvas, TPlotButton& b, const ControlLook& look) {
    PaintButton(canvas, b, look.Place);
  };
}

}  // namespace kyv

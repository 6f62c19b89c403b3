// PlotOutput.h - the output context every plot drawing routine is given:
// the scale of screen pixels on the target, what the target is (screen,
// paper, a copied picture, a bitmap), the colour preferences that decide
// monochrome output, the text alignment and the points of a smoothed
// curve; and a guard that gives a routine's changes back when it returns.
#pragma once

#include "platform/Real.h"

namespace kyv {

struct FormatInfoRec;

inline constexpr int kSmoothCurvePointsScreen = 200;
inline constexpr int kSmoothCurvePointsPrinted = 205;

struct PlotOutputContext {
  // Target pixels per screen pixel: 1 on the screen, the resolution ratio
  // on paper and in copied pictures.
  Real PlotScale = 1.0L;
  bool IsPrinting = false;       // a window is being printed
  bool PrintCanvasMode = false;  // output goes to the print job's page
  bool CopyingPlot = false;      // a picture for the clipboard or a file
  bool MakingPlotPicture = false;  // a bitmap or file picture is drawn
  bool doingBitMap = false;        // drawing into an off-screen bitmap
  bool ToClip = false;             // the picture goes to the clipboard
  bool PrintColor = false;         // paper in colour (preference)
  bool CopyPlotInColor = false;    // copied pictures in colour (preference)
  // Text alignment of OutTextxyP: 1 left, 2 centre, 3 right; 1 top,
  // 2 middle, 3 bottom.
  int TextAlignH = 1;
  int TextAlignV = 1;
  int SmoothCurvePoints = kSmoothCurvePointsScreen;
};

// The context of the screen with the colour preferences of `format`.
PlotOutputContext ScreenPlotOutput(const FormatInfoRec& format);

// Restores the context as it was made when it goes out of scope, so that a
// routine that changes the scale, the flags or the alignment gives them
// back on every way out.
class PlotOutputGuard {
 public:
  explicit PlotOutputGuard(PlotOutputContext& out) : out_(out), saved_(out) {}
  ~PlotOutputGuard() { out_ = saved_; }
  PlotOutputGuard(const PlotOutputGuard&) = delete;
  PlotOutputGuard& operator=(const PlotOutputGuard&) = delete;

 private:
  PlotOutputContext& out_;
  PlotOutputContext saved_;
};

// Colour number 0 (black) while paper or a copied picture is made without
// colour, else `ColorNo`.
int MonochromeColorNo(const PlotOutputContext& out, int ColorNo);

void SetTextAlignment(PlotOutputContext& out, int Horizontal, int Vertical);

}  // namespace kyv

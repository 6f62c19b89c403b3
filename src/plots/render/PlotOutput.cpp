// PlotOutput.cpp - the plot output context.
#include "plots/render/PlotOutput.h"

#include "core/model/SettingsRecs.h"

// Makes the context for the screen, where the scale and flags keep their struct defaults, and from
// such a context decides when a colour number must become 0; the text alignment is stored there
// for later text output.
kyv::PlotOutputContext kyv::ScreenPlotOutput(const FormatInfoRec& format) {
  PlotOutputContext out;
  out.PrintColor = format.PrintColor;
  out.CopyPlotInColor = format.CopyPlotInColor;
  return out;
}

int kyv::MonochromeColorNo(const PlotOutputContext& out, int ColorNo) {
  const bool mono_paper = out.IsPrinting && !out.PrintColor;
  const bool mono_copy = out.CopyingPlot && !out.CopyPlotInColor;
  return (mono_paper || mono_copy) ? 0 : ColorNo;
}

void kyv::SetTextAlignment(PlotOutputContext& out, int Horizontal,
                           int Vertical) {
  out.TextAlignH = Horizontal;
  out.TextAlignV = Vertical;
}

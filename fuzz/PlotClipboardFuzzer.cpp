// PlotClipboardFuzzer.cpp - a plot window's clipboard block of texts and
// drawing objects, as another program run may have left it: read as texts
// alone and as texts with objects, and what was read written back.
#include "FuzzTargets.h"

#include <cstdint>
#include <cstdlib>
#include <span>

#include "FuzzSupport.h"
#include "files/PlotClipboard.h"

void kyv::FuzzPlotClipboard(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  PlotClipItems texts;
  (void)ReadPlotClipboard(bytes, /*with_objects=*/false, texts);
  PlotClipItems items;
  if (!ReadPlotClipboard(bytes, /*with_objects=*/true, items)) return;
  const PlotClipboardBlocks blocks = WritePlotClipboard(items);
  PlotClipItems again;
  if (!blocks.Objects.empty() &&
      !ReadPlotClipboard(blocks.Objects, /*with_objects=*/true, again))
    std::abort();
}

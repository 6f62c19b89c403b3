// DiagramClipPicture.h - the pictures a Diagram window's Copy puts on the
// clipboard for other programs, as display lists: the copied items alone,
// moved so that their extent starts at the origin, or (nothing selected)
// the whole window as it is painted.
#pragma once

#include <cstdint>
#include <vector>

#include "core/style/DisplayList.h"
#include "diagram/DiagramClip.h"
#include "diagram/DiagramPaint.h"

namespace kyv {

class PlotTextMetrics;

struct DiagramPicture {
  std::vector<DisplayItem> Items;
  std::int32_t Width = 0;  // [px]
  std::int32_t Height = 0;
};

// The copied objects, then the copied texts, of `clip` drawn by
// `painters` with their extent's top left at (0, 0); the extent counts
// 9999 as 0 and no negative left or top. Empty (no size) when `clip` holds
// neither objects nor texts: buttons alone give no picture.
DiagramPicture SelectionPicture(const DiagramClipItems& clip,
                                const DiagramPainters& painters,
                                const PlotTextMetrics& metrics);

// Window `window_no` painted for the clipboard (no selection frames, no
// grid), `without_texts` (Ctrl held) leaving its text items out; 20 pixels
// beyond the far edges of what it holds.
DiagramPicture WholeWindowPicture(std::int32_t window_no,
                                  DiagramClientSize client,
                                  DiagramPainters painters, bool without_texts,
                                  const PlotTextMetrics& metrics);

}  // namespace kyv

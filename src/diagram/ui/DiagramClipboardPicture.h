// DiagramClipboardPicture.h - the pictures of a Diagram window's Copy as
// other programs read them: the display lists of diagram/DiagramClipPicture
// drawn with the window's own painters into PNG and SVG bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "diagram/DiagramClip.h"
#include "platform/Services.h"

namespace kyv {

// The picture of `selection` (its copied objects and texts), or of the
// whole window `window_no` when `selection` is null, `without_texts`
// (Ctrl held) leaving the window's texts out: an image/png and an
// image/svg+xml format; none when there is nothing to draw.
std::vector<ClipboardFormat> DiagramPictureFormats(
    std::int32_t window_no, const DiagramClipItems* selection,
    DiagramClientSize client, bool without_texts);

}  // namespace kyv

// DiagramFrameWriter.h - one animation frame of a Diagram window written
// as a picture file, drawn and written exactly as the window's pictures
// are (DiagramPictureFiles) at the window's client size.
#pragma once

#include <string>

#include "diagram/DiagramAnimationBar.h"
#include "diagram/DiagramPicture.h"

namespace kyv {

// The client area of `size` of window `window_no` (its visible part, on
// white) written to `path` as an SVG, a JPEG of quality 95 in colour or a
// BMP, through a temporary file so that a failed write keeps the old
// file. False with the error set: 616 naming the file, 614 or 615 for the
// JPEG encoder.
[[nodiscard]] bool WriteDiagramFrame(std::int32_t window_no,
                                     DiagramPictureSize size,
                                     const std::string& path,
                                     FrameFileType type);

}  // namespace kyv

// DiagramFrameWriter.h - one animation frame of a Diagram window written
// as a picture file: the window drawn offscreen from its records through
// the window's own painting, then written by the plot picture writers.
#pragma once

#include <string>

#include "diagram/DiagramAnimationBar.h"

namespace kyv {

class TDiagramForm;

// The client area of `form` (its visible part, on white) written to
// `path` as an SVG, a JPEG of quality 95 in colour or a BMP, through a
// temporary file so that a failed write keeps the old file. False with
// the error set: 616 naming the file, 614 or 615 for the JPEG encoder.
[[nodiscard]] bool WriteDiagramFrame(TDiagramForm& form,
                                     const std::string& path,
                                     FrameFileType type);

}  // namespace kyv
